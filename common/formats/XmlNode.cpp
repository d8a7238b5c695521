#include "common/formats/XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>
#include <vector>

#include "common/formats/FormatsSettings.h"
#include "common/helpers/TextCodec.h"

namespace qx::formats {

struct XmlElement : std::enable_shared_from_this<XmlElement> {
    QString tag;
    QString content;
    QList<QPair<QString, QString>> attrs;
    std::vector<std::shared_ptr<XmlElement>> children;
    std::weak_ptr<XmlElement> parent;
    QString encoding;  // root only
    QString error;     // root only

    // Freed without recursion, however deep the tree; a subtree someone still
    // holds a handle to stays whole.
    ~XmlElement()
    {
        std::vector<std::shared_ptr<XmlElement>> pending;
        auto take = [&pending](std::vector<std::shared_ptr<XmlElement>> &list) {
            for (auto &c : list)
                if (c.use_count() == 1)
                    pending.push_back(std::move(c));
            list.clear();
        };
        take(children);
        while (!pending.empty()) {
            std::shared_ptr<XmlElement> e = std::move(pending.back());
            pending.pop_back();
            take(e->children);
        }
    }
};

namespace {

std::shared_ptr<XmlElement> xnRoot(std::shared_ptr<XmlElement> e)
{
    while (e) {
        auto p = e->parent.lock();
        if (!p)
            break;
        e = p;
    }
    return e;
}

// Copy and write walk the tree with a stack of their own, so no depth of
// nesting can exhaust the call stack.
std::shared_ptr<XmlElement> xnCopy(const XmlElement &src)
{
    auto shallow = [](const XmlElement &from) {
        auto e = std::make_shared<XmlElement>();
        e->tag = from.tag;
        e->content = from.content;
        e->attrs = from.attrs;
        return e;
    };
    auto top = shallow(src);
    std::vector<std::pair<const XmlElement *, XmlElement *>> todo{{&src, top.get()}};
    while (!todo.empty()) {
        const auto [from, to] = todo.back();
        todo.pop_back();
        to->children.reserve(from->children.size());
        for (const auto &c : from->children) {
            auto cc = shallow(*c);
            cc->parent = to->weak_from_this();
            to->children.push_back(cc);
            todo.push_back({c.get(), cc.get()});
        }
    }
    return top;
}

void xnWrite(QString &out, const XmlElement &top, bool compact, int depth0)
{
    // Opens an element; true when its children follow (and its end tag later).
    auto open = [&out](const XmlElement &e) {
        out += QLatin1Char('<') + e.tag;
        for (const auto &a : e.attrs)
            out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + xmlEscapeAttr(a.second) + QLatin1Char('"');
        if (e.children.empty() && e.content.isEmpty()) {
            out += QStringLiteral("/>");
            return false;
        }
        out += QLatin1Char('>');
        out += xmlEscapeText(e.content);
        if (e.children.empty()) {
            out += QStringLiteral("</") + e.tag + QLatin1Char('>');
            return false;
        }
        return true;
    };
    struct Frame {
        const XmlElement *e;
        size_t next;
        int depth;
        bool compact;
    };
    // Text mixed with elements is written without indentation: added
    // whitespace would become part of the text on the next read.
    std::vector<Frame> stack;
    if (open(top))
        stack.push_back({&top, 0, depth0, compact || !top.content.isEmpty()});
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next < f.e->children.size()) {
            const XmlElement &c = *f.e->children[f.next++];
            const int depth = f.depth + 1;
            const bool flat = f.compact;
            if (!flat)
                out += QStringLiteral("\r\n") + QString(depth, QLatin1Char('\t'));
            if (open(c))
                stack.push_back({&c, 0, depth, flat || !c.content.isEmpty()});
            continue;
        }
        if (!f.compact)
            out += QStringLiteral("\r\n") + QString(f.depth, QLatin1Char('\t'));
        out += QStringLiteral("</") + f.e->tag + QLatin1Char('>');
        stack.pop_back();
    }
}

const QRegularExpression &xnDeclRe()
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    return re;
}

}  // namespace

namespace {
// Characters XML 1.0 cannot carry at all (controls other than tab, LF, CR;
// U+FFFE, U+FFFF; halves of a surrogate pair standing alone) are left out, so
// that whatever is written reads back.
template <typename Esc>
QString xnEscape(const QString &s, Esc esc)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                out += s[i];
                out += s[++i];
            }
            continue;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF
            || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            continue;
        esc(out, c, s[i]);
    }
    return out;
}
}  // namespace

QString xmlEscapeText(const QString &s)
{
    return xnEscape(s, [](QString &out, char16_t c, QChar ch) {
        switch (c) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        // A reader turns a raw CR into LF; the reference keeps it.
        case '\r': out += QStringLiteral("&#13;"); break;
        default: out += ch;
        }
    });
}

QString xmlEscapeAttr(const QString &s)
{
    return xnEscape(s, [](QString &out, char16_t c, QChar ch) {
        switch (c) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\t': out += QStringLiteral("&#9;"); break;
        default: out += ch;
        }
    });
}

QString xmlDeclaredEncoding(const QByteArray &head)
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QString h = QString::fromLatin1(head.left(200));
    const auto m = re.match(h);
    return m.hasMatch() ? m.captured(1) : QString();
}

XmlNode::XmlNode(const QString &tag) : e_(std::make_shared<XmlElement>())
{
    e_->tag = tag;
}

bool XmlNode::loadXml(const QString &text)
{
    if (!e_)
        return false;
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QString declared;
    if (const auto m = xnDeclRe().match(body); m.hasMatch()) {
        static const QRegularExpression enc(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        const auto em = enc.match(m.captured(0));
        if (em.hasMatch())
            declared = em.captured(1);
        body = body.mid(m.capturedEnd());
    }
    if (!declared.isEmpty() && !isKnownCharset(declared)) {
        // Such a document could not be written back at all.
        xnRoot(e_)->error = QStringLiteral("XML belgesinin bildirdiği karakter kümesi tanınmıyor: %1").arg(declared);
        return false;
    }
    QXmlStreamReader r(body);
    r.setNamespaceProcessing(false);
    std::shared_ptr<XmlElement> top;
    std::vector<std::shared_ptr<XmlElement>> stack;
    bool tooDeep = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (stack.size() >= size_t(kXmlMaxDepth)) {
                tooDeep = true;
                break;
            }
            auto el = std::make_shared<XmlElement>();
            el->tag = r.qualifiedName().toString();
            for (const auto &a : r.attributes())
                el->attrs.append({a.qualifiedName().toString(), a.value().toString()});
            if (stack.empty()) {
                if (top)
                    break;  // a second root: the reader reports it below
                top = el;
            } else {
                el->parent = stack.back();
                stack.back()->children.push_back(el);
            }
            stack.push_back(el);
        } else if (r.isCharacters()) {
            if (!stack.empty())
                stack.back()->content += r.text();
        } else if (r.isEndElement()) {
            auto el = stack.back();
            if (!el->children.empty() && el->content.trimmed().isEmpty())
                el->content.clear();
            stack.pop_back();
        }
    }
    auto root = xnRoot(e_);
    if (tooDeep) {
        root->error = QStringLiteral("XML belgesi %1 düzeyden derin iç içe öğeler içeriyor; okunmadı (satır %2).")
                          .arg(kXmlMaxDepth).arg(r.lineNumber());
        return false;
    }
    if (r.hasError() || !top) {
        root->error = r.hasError() ? QStringLiteral("XML hatası, satır %1 sütun %2: %3")
                                         .arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString())
                                   : QStringLiteral("XML belgesinde kök eleman yok.");
        return false;
    }
    root->error.clear();
    e_->tag = top->tag;
    e_->content = top->content;
    e_->attrs = top->attrs;
    e_->children = top->children;
    for (auto &c : e_->children)
        c->parent = e_;
    if (!declared.isEmpty())
        root->encoding = declared;
    return true;
}

bool XmlNode::loadBytes(const QByteArray &bytes)
{
    const QString enc = xmlDeclaredEncoding(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (!enc.isEmpty() && !isKnownCharset(enc)) {
        if (e_)
            xnRoot(e_)->error = QStringLiteral("Tanınmayan karakter kümesi: %1").arg(enc);
        return false;
    }
    QString text;
    const bool utf8 = enc.isEmpty() || enc.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || enc.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
    if (utf8) {
        // No declaration, or UTF-8 declared over bytes that are not: the rule
        // of the text files, UTF-8 when valid and windows-1254 otherwise, so
        // that "Ş" of an old file is never read as U+FFFD.
        text = decodeTextAuto(bytes);
    } else {
        bool ok = true;
        text = decodeText(bytes, enc, &ok);
        if (!ok) {
            if (e_)
                xnRoot(e_)->error = QStringLiteral("XML belgesi bildirdiği %1 karakter kümesine uymuyor.").arg(enc);
            return false;
        }
    }
    return loadXml(text);
}

bool XmlNode::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (e_)
            xnRoot(e_)->error = QStringLiteral("'%1' dosyası okunamadı.").arg(path);
        return false;
    }
    return loadBytes(f.readAll());
}

QString XmlNode::error() const
{
    return e_ ? xnRoot(e_)->error : QString();
}

QString XmlNode::tag() const
{
    return e_ ? e_->tag : QString();
}

void XmlNode::setTag(const QString &tag)
{
    if (e_)
        e_->tag = tag;
}

QString XmlNode::content() const
{
    return e_ ? e_->content : QString();
}

void XmlNode::setContent(const QString &text)
{
    if (e_)
        e_->content = text;
}

QString XmlNode::encoding() const
{
    if (!e_)
        return {};
    const QString enc = xnRoot(e_)->encoding;
    return enc.isEmpty() ? QStringLiteral("utf-8") : enc;
}

void XmlNode::setEncoding(const QString &charset)
{
    if (e_)
        xnRoot(e_)->encoding = charset;
}

int XmlNode::attributeCount() const
{
    return e_ ? int(e_->attrs.size()) : 0;
}

QString XmlNode::attributeName(int i) const
{
    return e_ && i >= 0 && i < e_->attrs.size() ? e_->attrs[i].first : QString();
}

bool XmlNode::hasAttribute(const QString &name) const
{
    if (!e_)
        return false;
    for (const auto &a : e_->attrs)
        if (a.first == name)
            return true;
    return false;
}

QString XmlNode::attr(const QString &name) const
{
    if (!e_)
        return {};
    for (const auto &a : e_->attrs)
        if (a.first == name)
            return a.second;
    return {};
}

int XmlNode::attrInt(const QString &name, int def) const
{
    bool ok = false;
    const int v = attr(name).trimmed().toInt(&ok);
    return ok ? v : def;
}

void XmlNode::setAttr(const QString &name, const QString &value)
{
    if (!e_)
        return;
    for (auto &a : e_->attrs)
        if (a.first == name) {
            a.second = value;
            return;
        }
    e_->attrs.append({name, value});
}

void XmlNode::removeAttr(const QString &name)
{
    if (e_)
        e_->attrs.removeIf([&](const QPair<QString, QString> &a) { return a.first == name; });
}

int XmlNode::childCount() const
{
    return e_ ? int(e_->children.size()) : 0;
}

XmlNode XmlNode::child(int i) const
{
    if (!e_ || i < 0 || size_t(i) >= e_->children.size())
        return null();
    return XmlNode(e_->children[size_t(i)]);
}

XmlNode XmlNode::childByTag(const QString &tag) const
{
    if (!e_)
        return null();
    for (const auto &c : e_->children)
        if (c->tag == tag)
            return XmlNode(c);
    return null();
}

XmlNode XmlNode::childByPath(const QString &path) const
{
    XmlNode n = *this;
    for (const QString &part : path.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        n = n.childByTag(part.trimmed());
        if (n.isNull())
            return n;
    }
    return n;
}

QString XmlNode::childContent(const QString &path) const
{
    return childByPath(path).content();
}

XmlNode XmlNode::newChild(const QString &tag, const QString &content)
{
    if (!e_)
        return null();
    auto c = std::make_shared<XmlElement>();
    c->tag = tag;
    c->content = content;
    c->parent = e_;
    e_->children.push_back(c);
    return XmlNode(c);
}

XmlNode XmlNode::newChildPath(const QString &path, const QString &content)
{
    const QStringList parts = path.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || !e_)
        return null();
    XmlNode n = *this;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        XmlNode next = n.childByTag(parts[i].trimmed());
        n = next.isNull() ? n.newChild(parts[i].trimmed()) : next;
    }
    return n.newChild(parts.last().trimmed(), content);
}

bool XmlNode::removeChild(int i)
{
    if (!e_ || i < 0 || size_t(i) >= e_->children.size())
        return false;
    e_->children[size_t(i)]->parent.reset();
    e_->children.erase(e_->children.begin() + i);
    return true;
}

void XmlNode::removeChildren()
{
    if (!e_)
        return;
    for (auto &c : e_->children)
        c->parent.reset();
    e_->children.clear();
}

XmlNode XmlNode::parent() const
{
    return e_ ? XmlNode(e_->parent.lock()) : null();
}

XmlNode XmlNode::root() const
{
    return XmlNode(xnRoot(e_));
}

XmlNode XmlNode::clone() const
{
    if (!e_)
        return null();
    auto c = xnCopy(*e_);
    c->encoding = xnRoot(e_)->encoding;
    return XmlNode(c);
}

XmlNode XmlNode::appendCopy(const XmlNode &other)
{
    if (!e_ || !other.e_)
        return null();
    auto c = xnCopy(*other.e_);
    c->parent = e_;
    e_->children.push_back(c);
    return XmlNode(c);
}

QString XmlNode::toXml(bool compact) const
{
    QString out;
    if (e_)
        xnWrite(out, *e_, compact, 0);
    return out;
}

QString XmlNode::documentText(bool compact) const
{
    if (!e_)
        return {};
    const XmlNode r = root();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"") + r.encoding() + QStringLiteral("\"?>")
        + (compact ? QString() : QStringLiteral("\r\n")) + r.toXml(compact);
}

QByteArray XmlNode::documentBytes(bool compact) const
{
    if (!e_)
        return {};
    const QString enc = encoding();
    // Names cannot be written as character references: a document whose
    // names its code page cannot hold, or whose code page is unknown, goes
    // out in UTF-8 (and says so) rather than unreadable or empty.
    bool fits = isKnownCharset(enc);
    std::vector<const XmlElement *> todo{xnRoot(e_).get()};
    while (fits && !todo.empty()) {
        const XmlElement *e = todo.back();
        todo.pop_back();
        bool ok = true;
        encodeText(e->tag, enc, Unmappable::Fail, &ok);
        for (const auto &a : e->attrs)
            if (ok)
                encodeText(a.first, enc, Unmappable::Fail, &ok);
        fits = ok;
        for (const auto &c : e->children)
            todo.push_back(c.get());
    }
    if (!fits)
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + (compact ? QString() : QStringLiteral("\r\n"))
                + root().toXml(compact))
            .toUtf8();
    return encodeText(documentText(compact), enc, Unmappable::CharRef);
}

QString XmlNode::packText(const QString &text)
{
    return QString::fromLatin1(qCompress(text.toUtf8(), 9).toBase64());
}

bool XmlNode::unpackText(const QString &packed, QString *text)
{
    const auto raw = QByteArray::fromBase64Encoding(packed.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!raw || raw.decoded.size() < 4)
        return false;
    // The first four bytes give the unpacked size; deflate never grows data
    // more than about 1:1032, so a larger claim is no packing of ours.
    const auto *b = reinterpret_cast<const uchar *>(raw.decoded.constData());
    const quint64 claimed = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | quint64(b[3]);
    if (claimed > quint64(raw.decoded.size()) * 1100 + 1024)
        return false;
    // Within the deflate ratio a small packing can still claim hundreds of
    // megabytes; past the installation's cap it is refused unread.
    if (claimed > quint64(maxUnpackBytes()))
        return false;
    const QByteArray plain = qUncompress(raw.decoded);
    if (plain.isEmpty() && raw.decoded.left(4) != QByteArray(4, '\0'))
        return false;
    *text = QString::fromUtf8(plain);
    return true;
}

bool XmlNode::zipContent()
{
    if (!e_)
        return false;
    e_->content = packText(e_->content);
    return true;
}

bool XmlNode::unzipContent()
{
    QString plain;
    if (!e_ || !unpackText(e_->content, &plain))
        return false;
    e_->content = plain;
    return true;
}

bool XmlNode::zipTree()
{
    if (!e_)
        return false;
    QString inner;
    for (const auto &c : e_->children)
        xnWrite(inner, *c, true, 0);
    removeChildren();
    e_->content = packText(inner);
    return true;
}

bool XmlNode::unzipTree()
{
    QString xml;
    XmlNode holder(QStringLiteral("t"));
    if (!e_ || !unpackText(e_->content, &xml) || !holder.loadXml(QStringLiteral("<t>") + xml + QStringLiteral("</t>")))
        return false;
    removeChildren();
    e_->content.clear();
    for (int i = 0; i < holder.childCount(); ++i)
        appendCopy(holder.child(i));
    return true;
}

}  // namespace qx::formats
