#include "common/formats/JsonObject.h"

#include <QtCore/QFile>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"

namespace qx::formats {

namespace {

constexpr std::uint64_t kJoFixedSubtype = 0x51;

struct JoStep {
    std::string key;  // empty for a pure index step
    int index = -1;
};

// "a.b[2].c" → steps; false for a malformed path.
bool joParsePath(const QString &path, std::vector<JoStep> &steps)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return true;
    for (const QString &part : p.split(QLatin1Char('.'))) {
        QString rest = part;
        const int br = rest.indexOf(QLatin1Char('['));
        const QString name = br < 0 ? rest : rest.left(br);
        if (!name.isEmpty())
            steps.push_back({name.toStdString(), -1});
        if (br < 0) {
            if (name.isEmpty())
                return false;
            continue;
        }
        rest = rest.mid(br);
        while (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char('[')))
                return false;
            const int close = rest.indexOf(QLatin1Char(']'));
            if (close < 0)
                return false;
            bool ok = false;
            const int idx = rest.mid(1, close - 1).trimmed().toInt(&ok);
            if (!ok || idx < 0)
                return false;
            steps.push_back({std::string(), idx});
            rest = rest.mid(close + 1);
        }
    }
    return true;
}

void joWriteString(std::string &out, const std::string &s)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void joWriteDouble(std::string &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, r.ptr);
}

void joWrite(std::string &out, const ojson &v, bool compact, int depth)
{
    auto newline = [&](int d) {
        if (compact)
            return;
        out += '\n';
        out.append(size_t(d), '\t');
    };
    switch (v.type()) {
    case ojson::value_t::object: {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            newline(depth + 1);
            joWriteString(out, it.key());
            out += compact ? ":" : ": ";
            joWrite(out, it.value(), compact, depth + 1);
        }
        newline(depth);
        out += '}';
        return;
    }
    case ojson::value_t::array: {
        if (v.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto &e : v) {
            if (!first)
                out += ',';
            first = false;
            newline(depth + 1);
            joWrite(out, e, compact, depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    }
    case ojson::value_t::string: joWriteString(out, v.get_ref<const std::string &>()); return;
    case ojson::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case ojson::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); return;
    case ojson::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); return;
    case ojson::value_t::number_float: joWriteDouble(out, v.get<double>()); return;
    case ojson::value_t::binary: {
        const auto &b = v.get_binary();
        if (b.has_subtype() && b.subtype() == kJoFixedSubtype)
            out.append(b.begin(), b.end());
        else
            out += "null";
        return;
    }
    default: out += "null"; return;
    }
}

}  // namespace

std::string jsonWrite(const ojson &v, bool compact)
{
    std::string out;
    joWrite(out, v, compact, 0);
    return out;
}

ojson jsonFixedNumber(double v, int decimals)
{
    if (!std::isfinite(v))
        return nullptr;
    double r = qx::roundApp(v, decimals);
    if (r == 0)
        r = 0.0;  // never "-0.00"
    const std::string text = QString::number(r, 'f', decimals).toStdString();
    return ojson::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kJoFixedSubtype);
}

bool jsonNumberValue(const ojson &v, double *out)
{
    if (v.is_number()) {
        *out = v.get<double>();
        return true;
    }
    if (v.is_binary() && v.get_binary().has_subtype() && v.get_binary().subtype() == kJoFixedSubtype) {
        const auto &b = v.get_binary();
        *out = QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())).toDouble();
        return true;
    }
    return false;
}

JsonObject::JsonObject() : doc_(std::make_shared<ojson>(ojson::object())) {}

JsonObject::JsonObject(std::shared_ptr<ojson> doc, ojson::json_pointer ptr)
    : doc_(std::move(doc)), ptr_(std::move(ptr))
{
}

JsonObject JsonObject::newArray()
{
    return JsonObject(std::make_shared<ojson>(ojson::array()), ojson::json_pointer());
}

ojson *JsonObject::node() const
{
    if (!doc_)
        return nullptr;
    try {
        return doc_->contains(ptr_) ? &(*doc_)[ptr_] : nullptr;
    } catch (...) {
        return nullptr;
    }
}

namespace {
// The deepest nesting of objects and arrays in the text (strings skipped).
int joDepth(const std::string &t)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

bool JsonObject::load(const QString &text, QString *error)
{
    const std::string utf8 = text.toStdString();
    // Writing and copying a document walk it recursively: deeper nesting than
    // any real document has is refused before it is parsed.
    if (joDepth(utf8) > kJsonMaxDepth) {
        if (error)
            *error = QStringLiteral("JSON metni %1 düzeyden derin iç içe öğeler içeriyor; okunmadı.").arg(kJsonMaxDepth);
        return false;
    }
    ojson parsed = ojson::parse(utf8, nullptr, false);
    if (parsed.is_discarded()) {
        if (error)
            *error = QStringLiteral("JSON metni çözümlenemedi.");
        return false;
    }
    ojson *n = node();
    if (!n)
        return false;
    *n = std::move(parsed);
    return true;
}

bool JsonObject::loadFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("'%1' dosyası okunamadı.").arg(path);
        return false;
    }
    // The rule of the text files: UTF-8 when valid, windows-1254 otherwise.
    return load(qx::decodeTextAuto(f.readAll()), error);
}

bool JsonObject::isNull() const
{
    return node() == nullptr;
}

bool JsonObject::isObject() const
{
    const ojson *n = node();
    return n && n->is_object();
}

bool JsonObject::isArray() const
{
    const ojson *n = node();
    return n && n->is_array();
}

int JsonObject::size() const
{
    const ojson *n = node();
    return n && (n->is_object() || n->is_array()) ? int(n->size()) : 0;
}

QStringList JsonObject::keys() const
{
    QStringList out;
    const ojson *n = node();
    if (n && n->is_object())
        for (auto it = n->begin(); it != n->end(); ++it)
            out << QString::fromStdString(it.key());
    return out;
}

ojson *JsonObject::resolve(const QString &path, bool create) const
{
    ojson *n = node();
    if (!n)
        return nullptr;
    std::vector<JoStep> steps;
    if (!joParsePath(path, steps))
        return nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        const JoStep &s = steps[i];
        const bool nextIsIndex = i + 1 < steps.size() && steps[i + 1].key.empty();
        if (!s.key.empty()) {
            if (!n->is_object()) {
                if (!create || !n->is_null())
                    return nullptr;
                *n = ojson::object();
            }
            auto it = n->find(s.key);
            if (it == n->end()) {
                if (!create)
                    return nullptr;
                (*n)[s.key] = nextIsIndex ? ojson::array() : (i + 1 < steps.size() ? ojson::object() : ojson());
            }
            n = &(*n)[s.key];
        } else {
            if (!n->is_array()) {
                if (!create || !n->is_null())
                    return nullptr;
                *n = ojson::array();
            }
            if (size_t(s.index) >= n->size()) {
                if (!create)
                    return nullptr;
                while (n->size() <= size_t(s.index))
                    n->push_back(nullptr);
            }
            n = &(*n)[size_t(s.index)];
        }
    }
    return n;
}

bool JsonObject::has(const QString &path) const
{
    return resolve(path, false) != nullptr;
}

JsonObject JsonObject::at(const QString &path) const
{
    ojson *target = resolve(path, false);
    if (!target)
        return JsonObject(nullptr, ojson::json_pointer());
    std::vector<JoStep> steps;
    joParsePath(path, steps);
    ojson::json_pointer p = ptr_;
    for (const auto &s : steps)
        p = s.key.empty() ? p / size_t(s.index) : p / s.key;
    return JsonObject(doc_, p);
}

JsonObject JsonObject::at(int index) const
{
    const ojson *n = node();
    if (!n || !n->is_array() || index < 0 || size_t(index) >= n->size())
        return JsonObject(nullptr, ojson::json_pointer());
    return JsonObject(doc_, ptr_ / size_t(index));
}

QVariant JsonObject::value(const QString &path) const
{
    const ojson *n = resolve(path, false);
    if (!n)
        return QVariant();
    switch (n->type()) {
    case ojson::value_t::null: return qx::vbNull();
    case ojson::value_t::string: return QString::fromStdString(n->get<std::string>());
    case ojson::value_t::boolean: return n->get<bool>();
    case ojson::value_t::number_integer: return qlonglong(n->get<std::int64_t>());
    case ojson::value_t::number_unsigned: return qulonglong(n->get<std::uint64_t>());
    case ojson::value_t::number_float: return n->get<double>();
    case ojson::value_t::binary: {
        double d = 0;
        return jsonNumberValue(*n, &d) ? QVariant(d) : QVariant();
    }
    default: return QVariant::fromValue(at(path));
    }
}

QString JsonObject::text(const QString &path) const
{
    const ojson *n = resolve(path, false);
    if (!n || n->is_null())
        return {};
    if (n->is_string())
        return QString::fromStdString(n->get<std::string>());
    return QString::fromStdString(jsonWrite(*n, true));
}

qint64 JsonObject::integer(const QString &path) const
{
    const ojson *n = resolve(path, false);
    if (!n)
        return 0;
    if (n->is_number_integer())
        return n->get<std::int64_t>();
    double d = 0;
    if (jsonNumberValue(*n, &d)) {
        d = std::trunc(d);
        // Out of range is no whole number: 0, as for a non-numeric member.
        return std::isfinite(d) && d < 9223372036854775808.0 && d >= -9223372036854775808.0 ? qint64(d) : 0;
    }
    if (n->is_boolean())
        return n->get<bool>() ? -1 : 0;
    if (n->is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(n->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

bool JsonObject::boolean(const QString &path) const
{
    const ojson *n = resolve(path, false);
    if (!n)
        return false;
    if (n->is_boolean())
        return n->get<bool>();
    double d = 0;
    if (jsonNumberValue(*n, &d))
        return d != 0;
    if (n->is_string()) {
        const QString s = QString::fromStdString(n->get<std::string>()).trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || (s.toDouble() != 0);
    }
    return false;
}

bool JsonObject::setText(const QString &path, const QString &v)
{
    ojson *n = resolve(path, true);
    if (!n)
        return false;
    *n = v.toStdString();
    return true;
}

bool JsonObject::setInteger(const QString &path, qint64 v)
{
    ojson *n = resolve(path, true);
    if (!n)
        return false;
    *n = std::int64_t(v);
    return true;
}

bool JsonObject::setNumber(const QString &path, double v, int decimals)
{
    ojson *n = resolve(path, true);
    if (!n)
        return false;
    *n = decimals >= 0 ? jsonFixedNumber(v, decimals) : ojson(v);
    return true;
}

bool JsonObject::setBool(const QString &path, bool v)
{
    ojson *n = resolve(path, true);
    if (!n)
        return false;
    *n = v;
    return true;
}

bool JsonObject::setNull(const QString &path)
{
    ojson *n = resolve(path, true);
    if (!n)
        return false;
    *n = nullptr;
    return true;
}

JsonObject JsonObject::setObject(const QString &path)
{
    ojson *n = resolve(path, true);
    if (!n)
        return JsonObject(nullptr, ojson::json_pointer());
    *n = ojson::object();
    return at(path);
}

JsonObject JsonObject::setArray(const QString &path)
{
    ojson *n = resolve(path, true);
    if (!n)
        return JsonObject(nullptr, ojson::json_pointer());
    *n = ojson::array();
    return at(path);
}

bool JsonObject::remove(const QString &path)
{
    std::vector<JoStep> steps;
    if (!joParsePath(path, steps) || steps.empty() || !resolve(path, false))
        return false;
    const JoStep last = steps.back();
    ojson::json_pointer p = ptr_;
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        p = steps[i].key.empty() ? p / size_t(steps[i].index) : p / steps[i].key;
    ojson &parent = (*doc_)[p];
    if (last.key.empty())
        parent.erase(size_t(last.index));
    else
        parent.erase(last.key);
    return true;
}

JsonObject JsonObject::appendObject()
{
    ojson *n = node();
    if (!n || !(n->is_array() || n->is_null()))
        return JsonObject(nullptr, ojson::json_pointer());
    n->push_back(ojson::object());
    return JsonObject(doc_, ptr_ / (n->size() - 1));
}

JsonObject JsonObject::appendArray()
{
    ojson *n = node();
    if (!n || !(n->is_array() || n->is_null()))
        return JsonObject(nullptr, ojson::json_pointer());
    n->push_back(ojson::array());
    return JsonObject(doc_, ptr_ / (n->size() - 1));
}

bool JsonObject::appendText(const QString &v)
{
    ojson *n = node();
    if (!n || !(n->is_array() || n->is_null()))
        return false;
    n->push_back(v.toStdString());
    return true;
}

bool JsonObject::appendInteger(qint64 v)
{
    ojson *n = node();
    if (!n || !(n->is_array() || n->is_null()))
        return false;
    n->push_back(std::int64_t(v));
    return true;
}

bool JsonObject::appendNumber(double v, int decimals)
{
    ojson *n = node();
    if (!n || !(n->is_array() || n->is_null()))
        return false;
    n->push_back(decimals >= 0 ? jsonFixedNumber(v, decimals) : ojson(v));
    return true;
}

QString JsonObject::toText(bool compact) const
{
    const ojson *n = node();
    return n ? QString::fromStdString(jsonWrite(*n, compact)) : QString();
}

JsonObject JsonObject::root() const
{
    return JsonObject(doc_, ojson::json_pointer());
}

}  // namespace qx::formats
