#include "common/formats/clsWebApi.h"

#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"

using namespace qx::formats;

clsWebApi::clsWebApi() : request_(QStringLiteral("webApi")), replyXml_(XmlNode::null())
{
    request_.setEncoding(QStringLiteral("utf-8"));
}

QString clsWebApi::path(const QString &p) const
{
    if (!normalize_)
        return p;
    QStringList parts = p.split(QLatin1Char('|'));
    for (auto &s : parts)
        s = s.trimmed().toLower();
    return parts.join(QLatin1Char('|'));
}

int clsWebApi::puLoad_lng(const QString &text)
{
    const QString t = text.trimmed();
    format_ = FormatNone;
    replyXml_ = XmlNode::null();
    replyJson_ = JsonObject();
    if (t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'))) {
        XmlNode x{QString()};
        if (x.loadXml(t)) {
            replyXml_ = x;
            format_ = FormatXml;
        }
    } else if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'))) {
        JsonObject j;
        if (j.load(t) && j.isObject()) {
            replyJson_ = j;
            format_ = FormatJson;
        }
    }
    return format_;
}

QString clsWebApi::textOf(const XmlNode &n, bool asMarkup) const
{
    XmlNode copy = n.clone();
    (void)mdlChlString::puXmlUnpack(copy); // a node that does not unpack stays as it came: its fields then read empty
    if (!asMarkup || copy.childCount() == 0)
        return copy.content();
    QString inner;
    for (int i = 0; i < copy.childCount(); ++i)
        inner += copy.child(i).toXml(true);
    return inner;
}

QVariant clsWebApi::puGetValue_var(const QString &p, bool asMarkup) const
{
    const QString key = path(p);
    if (format_ == FormatXml) {
        XmlNode n = replyXml_.childByPath(key);
        if (n.isNull()) {
            // A path may name the root element too.
            const QStringList parts = key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            if (!parts.isEmpty() && parts.first() == replyXml_.tag())
                n = parts.size() == 1 ? replyXml_ : replyXml_.childByPath(parts.mid(1).join(QLatin1Char('|')));
        }
        if (n.isNull())
            return QVariant();
        return textOf(n, asMarkup);
    }
    if (format_ == FormatJson) {
        QString dotted = key;
        dotted.replace(QLatin1Char('|'), QLatin1Char('.'));
        if (!replyJson_.has(dotted))
            return QVariant();
        const JsonObject member = replyJson_.at(dotted);
        if (member.isObject() || member.isArray())
            return member.toText(true);
        return replyJson_.text(dotted);
    }
    return QVariant();
}

long clsWebApi::puSet_lng(const QString &p, const QVariant &value, int crypto)
{
    const QString key = path(p);
    if (key.split(QLatin1Char('|'), Qt::SkipEmptyParts).isEmpty())
        return 0;
    QString text;
    if (!qx::isEmptyOrNull(value)) {
        switch (value.typeId()) {
        case QMetaType::Bool: text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
        case QMetaType::Double:
        case QMetaType::Float: text = mdlChlString::puNumberText_str(value, -1); break;
        case QMetaType::QDate: text = value.toDate().toString(QStringLiteral("yyyyMMdd")); break;
        default: text = value.toString();
        }
    }
    // Reuse the elements along the path; the last one is set or created.
    XmlNode n = request_;
    const QStringList parts = key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        XmlNode next = n.childByTag(part);
        n = next.isNull() ? n.newChild(part) : next;
    }
    if (crypto) {
        const QString enc = mdlChlString::puXmlCipherText_str(text);
        if (enc.isEmpty() && !text.isEmpty()) {
            n.setContent(QString());
            return 0;  // never send the plain value marked as enciphered
        }
        n.setContent(enc);
        n.setAttr(QStringLiteral("_crypto"), QStringLiteral("1"));
    } else {
        n.setContent(text);
        n.removeAttr(QStringLiteral("_crypto"));
    }
    return 1;
}

QString clsWebApi::puToString_str(int format) const
{
    (void)format;
    return request_.documentText(true);
}

int clsWebApi::replyStatus() const
{
    const QVariant st = puGetValue_var(QStringLiteral("status"));
    if (!qx::isEmpty(st)) {
        bool ok = false;
        const int v = st.toString().trimmed().toInt(&ok);
        if (ok)
            return v;
    }
    const QString s = puGetValue_var(QStringLiteral("issucceded")).toString().trimmed().toLower();
    return (s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("-1")) ? 1 : 0;
}

bool clsWebApi::hasOutcome() const
{
    return puGetValue_var(QStringLiteral("status")).isValid() || puGetValue_var(QStringLiteral("issucceded")).isValid();
}
