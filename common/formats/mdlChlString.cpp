#include "common/formats/mdlChlString.h"

#include <vector>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <cmath>

#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/HttpClient.h"
#include "common/helpers/TextCodec.h"
#include "common/formats/clsHttpEvents.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

using namespace qx::formats;
using qx::decodeText;
using qx::encodeText;
using qx::isKnownCharset;
using qx::Unmappable;

namespace {

const QString kCsFieldPrefix = QStringLiteral("QXF1");

QString csAscii(const QString &s)
{
    static const QString from = QStringLiteral("çÇğĞıİöÖşŞüÜâÂîÎûÛ");
    static const QString to = QStringLiteral("cCgGiIoOsSuUaAiIuU");
    QString out = s;
    for (auto &c : out) {
        const int i = int(from.indexOf(c));
        if (i >= 0)
            c = to[i];
    }
    return out;
}

bool csIsWhole(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

bool csIsFloat(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

int csDecimalsOf(const QString &format)
{
    bool isCount = false;
    const int count = format.trimmed().toInt(&isCount);
    if (isCount && format.trimmed().size() <= 2)
        return std::clamp(count, 0, 15);  // a plain decimal count such as "2"
    const int dot = int(format.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return format.trimmed().isEmpty() ? -1 : 0;
    int n = 0;
    for (int i = dot + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

QByteArray csXmlKey()
{
    const QString phrase = installSecret(kXmlContentPassword);
    return phrase.isEmpty() ? QByteArray() : deriveKey(phrase, "xml");
}

}  // namespace

namespace mdlChlString {

QString puStrBetween_str(const QString &text, const QString &beginMarker, const QString &endMarker)
{
    QX_TRACE("mdlChlString", "puStrBetween_str");
    const qsizetype b = text.indexOf(beginMarker);
    if (b < 0 || beginMarker.isEmpty())
        return {};
    const qsizetype start = b + beginMarker.size();
    const qsizetype e = text.indexOf(endMarker, start);
    if (e < 0 || endMarker.isEmpty())
        return {};
    return text.mid(start, e - start);
}

QString puStrAfterBetween_str(const QString &text, const QString &after, const QString &beginMarker,
                              const QString &endMarker)
{
    QX_TRACE("mdlChlString", "puStrAfterBetween_str");
    const qsizetype a = after.isEmpty() ? 0 : text.indexOf(after);
    if (a < 0)
        return {};
    return puStrBetween_str(text.mid(a + after.size()), beginMarker, endMarker);
}

QString puStrAfter_str(const QString &text, const QString &marker, bool ignoreCase)
{
    QX_TRACE("mdlChlString", "puStrAfter_str");
    const qsizetype a = text.indexOf(marker, 0, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (a < 0 || marker.isEmpty())
        return {};
    return text.mid(a + marker.size());
}

QString puReplaceBetween_str(const QString &text, const QString &beginMarker, const QString &endMarker,
                             const QString &name, const QString &newValue)
{
    QX_TRACE("mdlChlString", "puReplaceBetween_str");
    if (beginMarker.isEmpty() || endMarker.isEmpty())
        return text;
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype b = text.indexOf(beginMarker, pos);
        if (b < 0)
            break;
        const qsizetype vs = b + beginMarker.size();
        const qsizetype e = text.indexOf(endMarker, vs);
        if (e < 0)
            break;
        const QString value = text.mid(vs, e - vs);
        out += text.mid(pos, vs - pos);
        out += (name == QLatin1String("*") || value == name) ? newValue : value;
        out += endMarker;
        pos = e + endMarker.size();
    }
    out += text.mid(pos);
    return out;
}

bool puIsMarkup_bln(const QString &text, bool fromFile)
{
    QX_TRACE("mdlChlString", "puIsMarkup_bln");
    QString t = text;
    if (fromFile) {
        QFile f(text);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        t = QString::fromUtf8(f.readAll());
    }
    QString s;
    s.reserve(t.size());
    for (const QChar c : t)
        if (!c.isSpace())
            s += c;
    return s.startsWith(QLatin1Char('<')) && s.endsWith(QLatin1Char('>'))
        && s.count(QLatin1Char('<')) == s.count(QLatin1Char('>'));
}

QString puIdentifierText_str(const QString &text, const QString &caseMode)
{
    QX_TRACE("mdlChlString", "puIdentifierText_str");
    QString t = text;
    for (const char *c : {"(", ")", "[", "]"})
        t.remove(QLatin1String(c));
    t.replace(QLatin1Char('-'), QLatin1Char(' '));
    t = csAscii(t);
    const QString mode = caseMode.trimmed().toUpper();
    if (mode == QLatin1String("U")) {
        t = t.toUpper();
    } else if (mode == QLatin1String("P")) {
        QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto &w : words)
            w = w.left(1).toUpper() + w.mid(1).toLower();
        t = words.join(QString());
    } else {
        t = t.toLower();
    }
    t.remove(QLatin1Char(' '));
    return t;
}

QString puNumberText_str(const QVariant &value, int decimals)
{
    QX_TRACE("mdlChlString", "puNumberText_str");
    if (qx::isEmptyOrNull(value))
        return QStringLiteral("0");
    bool ok = false;
    double v = value.toDouble(&ok);
    if (!ok) {
        QString t = value.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = t.toDouble(&ok);
        if (!ok)
            v = 0;
    }
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (decimals >= 0) {
        double r = qx::roundApp(v, decimals);
        if (r == 0)
            r = 0.0;
        return QString::number(r, 'f', decimals);
    }
    if (v == 0)
        return QStringLiteral("0");
    return QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
}

QString puNewGuid_str(int flags)
{
    QX_TRACE("mdlChlString", "puNewGuid_str");
    QString g = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (flags & 1)
        g = g.toUpper();
    if (flags & 2)
        g.remove(QLatin1Char('-'));
    if (flags & 4)
        g = QLatin1Char('{') + g + QLatin1Char('}');
    return g;
}

QString puTempFileName_str(const QString &folder, const QString &prefix, const QString &extension)
{
    QX_TRACE("mdlChlString", "puTempFileName_str");
    QString dir = folder.trimmed();
    if (dir.isEmpty() || dir.compare(QLatin1String("%tmp%"), Qt::CaseInsensitive) == 0)
        dir = QDir::tempPath();
    QString ext = extension.trimmed();
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    for (;;) {
        const QString name = prefix + QUuid::createUuid().toString(QUuid::Id128).left(12) + ext;
        const QString path = QDir(dir).filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

long puTextFileWrite_lng(const QString &path, const QString &text, bool createFolder, const QString &charset)
{
    QX_TRACE("mdlChlString", "puTextFileWrite_lng");
    if (path.trimmed().isEmpty() || !isKnownCharset(charset))
        return 0;
    if (createFolder && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return 0;
    bool ok = true;
    const QByteArray bytes = encodeText(text, charset,
                                        puIsMarkup_bln(text) ? Unmappable::CharRef : Unmappable::Question, &ok);
    if (!ok)
        return 0;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return 0;
    }
    return f.commit() ? 1 : 0;
}

std::shared_ptr<CsvTable> puCsvLoad_obj(const QString &source, bool fromFile, bool hasColumnNames,
                                        const QString &delimiter)
{
    QX_TRACE("mdlChlString", "puCsvLoad_obj");
    auto t = std::make_shared<CsvTable>();
    t->setDelimiter(delimiter.isEmpty() ? QLatin1Char(',') : delimiter.at(0));
    t->setHasColumnNames(hasColumnNames);
    if (!source.isEmpty()) {
        if (fromFile)
            t->loadFile(source, QStringLiteral("auto"));
        else
            t->loadText(source);
    }
    return t;
}

JsonObject puJsonLoad_obj(const QString &source, bool fromFile)
{
    QX_TRACE("mdlChlString", "puJsonLoad_obj");
    JsonObject j;
    if (source.isEmpty())
        return j;
    if (fromFile)
        (void)j.loadFile(source); // an object that did not load is empty, which its callers test
    else
        (void)j.load(source);
    return j;
}

void puJsonSetValue(const QString &path, const QVariant &value, JsonObject &json, const QString &numberFormat)
{
    QX_TRACE("mdlChlString", "puJsonSetValue");
    if (qx::isEmptyOrNull(value))
        return;
    if (value.typeId() == QMetaType::Bool) {
        json.setBool(path, value.toBool());
    } else if (csIsWhole(value)) {
        json.setInteger(path, value.toLongLong());
    } else if (csIsFloat(value)) {
        json.setNumber(path, value.toDouble(), csDecimalsOf(numberFormat));
    } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        json.setText(path, d.toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        QString t = value.toString();
        for (const QChar c : {QChar(10), QChar(13), QChar(9), QChar(30), QChar('*'), QChar('['), QChar('\''),
                              QChar('%'), QChar('?'), QChar('~'), QChar('!'), QChar('^'), QChar('"')})
            t.remove(c);
        t = t.simplified();
        if (!t.isEmpty())
            json.setText(path, t);
    }
}

QString puDateText_str(const QDateTime &dt, const QString &format)
{
    QX_TRACE("mdlChlString", "puDateText_str");
    QString out;
    const QString f = format;
    bool lastWasHour = false;
    for (int i = 0; i < f.size();) {
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < f.size() && f[i + n].toLower() == c)
                ++n;
            return n;
        };
        const QChar c = f[i].toLower();
        if (c == QLatin1Char('y')) {
            const int n = run(c);
            out += n >= 3 ? QString::number(dt.date().year()).rightJustified(4, QLatin1Char('0'))
                          : QString::number(dt.date().year() % 100).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            const int n = run(c);
            const int v = lastWasHour ? dt.time().minute() : dt.date().month();
            out += n >= 2 ? QString::number(v).rightJustified(2, QLatin1Char('0')) : QString::number(v);
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('d')) {
            const int n = run(c);
            out += n >= 2 ? QString::number(dt.date().day()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(dt.date().day());
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            const int n = run(c);
            out += n >= 2 ? QString::number(dt.time().hour()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(dt.time().hour());
            i += n;
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            const int n = run(c);
            out += QString::number(dt.time().minute()).rightJustified(n >= 2 ? 2 : 1, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else if (c == QLatin1Char('s')) {
            const int n = run(c);
            out += QString::number(dt.time().second()).rightJustified(n >= 2 ? 2 : 1, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else {
            out += f[i];
            ++i;
            // "hh:mm" keeps the minute meaning across the separator
        }
    }
    return out;
}

long puJsonAdd_lng(JsonObject &json, const QString &name, const QVariant &value, int decimals,
                   const QString &dateFormat)
{
    QX_TRACE("mdlChlString", "puJsonAdd_lng");
    if (name.trimmed().isEmpty())
        return 0;
    bool ok = false;
    if (value.canConvert<JsonObject>() && value.typeId() == qMetaTypeId<JsonObject>()) {
        const JsonObject v = value.value<JsonObject>();
        ok = !(v.isArray() ? json.setArray(name) : json.setObject(name)).isNull();
    } else if (qx::isEmptyOrNull(value)) {
        ok = json.setNull(name);
    } else if (value.typeId() == QMetaType::Bool) {
        ok = json.setBool(name, value.toBool());
    } else if (csIsWhole(value)) {
        ok = json.setInteger(name, value.toLongLong());
    } else if (csIsFloat(value)) {
        ok = json.setNumber(name, value.toDouble(), decimals);
    } else if (value.typeId() == QMetaType::QDate) {
        ok = json.setText(name, puDateText_str(QDateTime(value.toDate(), QTime(0, 0)), dateFormat));
    } else if (value.typeId() == QMetaType::QDateTime) {
        ok = json.setText(name, puDateText_str(value.toDateTime(), dateFormat));
    } else {
        ok = json.setText(name, value.toString());
    }
    return ok ? 1 : 0;
}

QVariant puJsonValue_var(const QString &jsonText, const QString &member, int kind)
{
    QX_TRACE("mdlChlString", "puJsonValue_var");
    JsonObject j;
    if (!j.load(jsonText) || !j.has(member))
        return QVariant();
    switch (kind) {
    case 1: return j.text(member);
    case 2:
    case 10: return qlonglong(j.integer(member));
    case 3: return QVariant::fromValue(j.at(member));
    case 5: return j.boolean(member);
    default: return j.value(member);
    }
}

JsonObject puJsonArrayOf_obj(JsonObject &json, const QString &name)
{
    QX_TRACE("mdlChlString", "puJsonArrayOf_obj");
    return json.setArray(name);
}

JsonObject puJsonArrayAddObject_obj(JsonObject &array)
{
    QX_TRACE("mdlChlString", "puJsonArrayAddObject_obj");
    return array.appendObject();
}

int puAdoTypeToJsonKind_int(int adoType)
{
    QX_TRACE("mdlChlString", "puAdoTypeToJsonKind_int");
    switch (adoType) {
    case 2:    // small integer
    case 3:    // integer
    case 17:   // unsigned tiny integer
        return 10;
    case 4:    // single
    case 5:    // double
    case 6:    // currency
        return 2;
    case 7:    // date
    case 133:  // database date
    case 135:  // database time stamp
    case 8:    // BSTR
    case 129:  // char
    case 130:  // wide char
    case 200:  // varchar
    case 201:  // long varchar
    case 202:  // wide varchar
    case 203:  // long wide varchar
        return 1;
    case 11:   // Boolean
        return 5;
    default: return 0;
    }
}

QString puHttpJson_str(const QString &method, const QString &address, const QString &jsonBody,
                       QString &replyHeaderName, const QStringList &headerPairs, int timeoutSeconds, int *httpStatus)
{
    QX_TRACE("mdlChlString", "puHttpJson_str");
    HttpRequest req;
    const QString m = method.trimmed().toUpper();
    req.method = m.isEmpty() ? QByteArray("GET") : m.toLatin1();
    req.url = address.trimmed();
    req.timeoutMs = std::max(1, timeoutSeconds) * 1000;
    if (req.method != "GET") {
        req.body = jsonBody.toUtf8();
        req.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")});
    }
    req.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    for (int i = 0; i + 1 < headerPairs.size(); i += 2)
        if (!headerPairs[i].trimmed().isEmpty())
            req.headers.append({headerPairs[i].trimmed().toLatin1(), headerPairs[i + 1].toUtf8()});
    HttpClient local;
    HttpClient *http = clsHttpEvents::registered() ? clsHttpEvents::registered()->httpObject() : &local;
    const HttpResult res = http->send(req);
    if (httpStatus)
        *httpStatus = res.status;
    if (!res.ok() || res.body.trimmed().isEmpty())
        return {};
    const QString body = QString::fromUtf8(res.body);
    JsonObject probe;
    if (!probe.load(body))
        return {};
    if (!replyHeaderName.isEmpty())
        replyHeaderName = QString::fromUtf8(res.header(replyHeaderName.toLatin1()));
    return body;
}

XmlNode puXmlLoad_obj(const QString &source, bool fromFile)
{
    QX_TRACE("mdlChlString", "puXmlLoad_obj");
    XmlNode x{QString()};
    if (source.isEmpty())
        return x;
    if (fromFile)
        (void)x.loadFile(source); // an object that did not load is empty, which its callers test
    else
        (void)x.loadXml(source);
    return x;
}

QString puXmlZipText_str(const QString &text)
{
    QX_TRACE("mdlChlString", "puXmlZipText_str");
    return XmlNode::packText(text);
}

bool puXmlUnzipText(const QString &packed, QString *text)
{
    QX_TRACE("mdlChlString", "puXmlUnzipText");
    return XmlNode::unpackText(packed, text);
}

QString puXmlCipherText_str(const QString &text)
{
    QX_TRACE("mdlChlString", "puXmlCipherText_str");
    const QByteArray key = csXmlKey();
    const QByteArray sealed = key.isEmpty() ? QByteArray() : sealBytes(text.toUtf8(), key);
    return sealed.isEmpty() ? QString() : QString::fromLatin1(sealed.toBase64());
}

bool puXmlDecipherText(const QString &enciphered, QString *text)
{
    QX_TRACE("mdlChlString", "puXmlDecipherText");
    const auto raw = QByteArray::fromBase64Encoding(enciphered.trimmed().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray key = csXmlKey();
    QByteArray plain;
    if (!raw || key.isEmpty() || !openBytes(*raw, key, &plain))
        return false;
    *text = QString::fromUtf8(plain);
    return true;
}

bool puXmlUnpack(XmlNode node)
{
    QX_TRACE("mdlChlString", "puXmlUnpack");
    if (node.isNull())
        return false;
    // A stack of our own rather than recursion: nesting depth is the sender's.
    bool all = true;
    std::vector<XmlNode> todo{node};
    while (!todo.empty()) {
        XmlNode node = todo.back();
        todo.pop_back();
        bool ok = true;
        if (node.attr(QStringLiteral("_crypto")) == QLatin1String("1")) {
            QString plain;
            if (puXmlDecipherText(node.content(), &plain)) {
                node.setContent(plain);
                node.removeAttr(QStringLiteral("_crypto"));
            } else {
                ok = false;
            }
        }
        if (ok && node.attr(QStringLiteral("_zipContent")) == QLatin1String("1")) {
            if (node.unzipContent())
                node.removeAttr(QStringLiteral("_zipContent"));
            else
                ok = false;
        }
        if (ok && node.attr(QStringLiteral("_zipTree")) == QLatin1String("1")) {
            if (node.unzipTree())
                node.removeAttr(QStringLiteral("_zipTree"));
            else
                ok = false;
        }
        for (int i = node.childCount() - 1; i >= 0; --i)
            todo.push_back(node.child(i));
        all = all && ok;
    }
    return all;
}

QString puXmlFormat_str(const QString &source, bool fromFile, bool compact)
{
    QX_TRACE("mdlChlString", "puXmlFormat_str");
    XmlNode x{QString()};
    if (source.isEmpty())
        return {};
    const bool ok = fromFile ? x.loadFile(source) : x.loadXml(source);
    return ok ? x.documentText(compact) : QString();
}

bool puIsFieldCipher_bln(const QString &text)
{
    QX_TRACE("mdlChlString", "puIsFieldCipher_bln");
    if (!text.startsWith(kCsFieldPrefix))
        return false;
    const QString hex = text.mid(kCsFieldPrefix.size());
    if (hex.size() < 2 * (1 + 12 + 16) || hex.size() % 2)
        return false;
    for (const QChar c : hex)
        if (!c.isDigit() && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}

QString puFieldCrypto_str(const QString &text, const QString &passPhrase, const QString &mode)
{
    QX_TRACE("mdlChlString", "puFieldCrypto_str");
    const QString m = mode.trimmed().toUpper();
    if (text.isEmpty() || (m != QLatin1String("E") && m != QLatin1String("D")))
        return text;
    const QString phrase = passPhrase.isEmpty() ? installSecret(kFieldPassPhrase) : passPhrase;
    const QByteArray key = phrase.isEmpty() ? QByteArray() : deriveKey(phrase, "field");
    if (m == QLatin1String("E")) {
        if (puIsFieldCipher_bln(text))
            return text;
        const QByteArray sealed = key.isEmpty() ? QByteArray() : sealBytes(text.toUtf8(), key);
        if (sealed.isEmpty())
            return {};  // never hand back the plain text as if enciphered
        return kCsFieldPrefix + QString::fromLatin1(sealed.toHex().toUpper());
    }
    if (!puIsFieldCipher_bln(text) || key.isEmpty())
        return text;
    QByteArray plain;
    if (!openBytes(QByteArray::fromHex(text.mid(kCsFieldPrefix.size()).toLatin1()), key, &plain))
        return text;
    return QString::fromUtf8(plain);
}

}  // namespace mdlChlString
