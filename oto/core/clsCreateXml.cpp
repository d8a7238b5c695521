#include "oto/core/clsCreateXml.h"

#include "common/formats/mdlChlString.h"

#include <QtCore/QSaveFile>
#include <QtCore/QStringList>

#include <cmath>

using qx::formats::XmlNode;

clsCreateXml::clsCreateXml() : doc_(QStringLiteral("root")) {}

void clsCreateXml::puTag(const QString &tag) { doc_.setTag(tag); }

void clsCreateXml::pf_xxx_nameValue(const QString &text, QString &name, QString &value)
{
    const QStringList parts = text.split(u'=');
    name = text;
    value.clear();
    if (parts.size() == 2) {
        name = parts[0];
        value = parts[1];
        value.remove(u'\'');
    }
}

bool clsCreateXml::pf_bln_isMultiple(const QVariant &value, int n)
{
    bool numeric = false;
    const double v = value.toString().trimmed().toDouble(&numeric);
    if (!numeric || n <= 0)
        return false;
    // The integer division rounds its dividend to a whole number first, half to even.
    const double whole = std::nearbyint(v);
    return double(qint64(whole) / n) == v / double(n);
}

QString clsCreateXml::pf_str_noGroups(const QString &text)
{
    return pf_str_removeBetween(text, QStringLiteral("("), QStringLiteral(")"), QString(), 0);
}

QString clsCreateXml::pf_str_noValues(const QString &text)
{
    return pf_str_removeBetween(text, QStringLiteral("='"), QStringLiteral("'"), QString(), 0);
}

QString clsCreateXml::pf_str_removeBetween(const QString &text, const QString &open, const QString &close,
                                           const QString &replacement, int count)
{
    if (text.isEmpty() || open.isEmpty())
        return QString();
    const auto pass = [&](const QString &in) {
        QString out;
        qsizetype from = 0;
        while (true) {
            const qsizetype a = in.indexOf(open, from);
            const qsizetype b = a < 0 ? -1 : in.indexOf(close, a + open.size());
            if (a < 0 || b < 0 || close.isEmpty()) {
                out += in.mid(from);
                return out;
            }
            out += in.mid(from, a - from) + replacement;
            from = b + close.size();
        }
    };
    QString s = text;
    int passes = 0;
    while (true) {
        const QString next = pass(s);
        ++passes;
        const bool changed = next != s;
        s = next;
        if (count == 1 || !changed || (count > 0 && passes >= count) || !s.contains(open) || !s.contains(close))
            return s;
    }
}

QString clsCreateXml::pf_str_cutMarked(const QString &text, const QString &prefix, const QString &open, const QString &close,
                                       QString &rest)
{
    const auto after = [](const QString &t, const QString &mark) {
        const qsizetype i = t.indexOf(mark);
        return i < 0 ? QString() : t.mid(i + mark.size());
    };
    const auto before = [](const QString &t, const QString &mark) {
        const qsizetype i = t.indexOf(mark);
        return i < 0 ? t : t.left(i);
    };
    const auto between = [&](const QString &t, const QString &a, const QString &b) {
        const QString tail = a.isEmpty() ? t : after(t, a);
        if (!a.isEmpty() && !t.contains(a))
            return QString();
        const qsizetype j = tail.indexOf(b);
        return j < 0 ? QString() : tail.left(j);
    };
    QString part;
    const bool p = !prefix.isEmpty(), o = !open.isEmpty(), c = !close.isEmpty();
    if (!p && !o && !c)
        part = text;
    else if (!p && !o)
        part = before(text, close);
    else if (!p && !c)
        part = after(text, open);
    else if (!p)
        part = between(text, open, close);
    else if (!o && !c)
        part = after(text, prefix);
    else if (!o)
        part = between(text, QString(), close);
    else if (!c)
        part = after(after(text, prefix), open);
    else
        part = between(after(text, prefix), open, close);
    rest = text;
    const QString marked = open + part + close;
    if (const qsizetype i = rest.indexOf(marked); i >= 0 && !marked.isEmpty())
        rest.remove(i, marked.size());
    return part;
}

QVariantList clsCreateXml::pf_var_params(const QVariantList &list)
{
    if (!list.isEmpty()) {
        const QVariant &first = list.front();
        if (first.typeId() == QMetaType::QVariantList && !first.toList().isEmpty())
            return first.toList();
        if (first.typeId() == QMetaType::QStringList && !first.toStringList().isEmpty()) {
            QVariantList out;
            for (const QString &s : first.toStringList())
                out << s;
            return out;
        }
    }
    return list;
}

long clsCreateXml::pf_lng_attributes(XmlNode node, const QVariantList &pairs)
{
    const QVariantList list = pf_var_params(pairs);
    if (node.isNull() || list.size() % 2 != 0)
        return 0;
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        node.setAttr(list[i].toString(), list[i + 1].toString());
    return 0;
}

long clsCreateXml::pf_lng_attributes(const QString &path, const QVariantList &pairs)
{
    return pf_lng_attributes(doc_.childByPath(path), pairs);
}

void clsCreateXml::puAddPath(const QString &tagPath, const QString &content)
{
    // The bare tags first, the last with its content.
    (void)doc_.newChildPath(pf_str_noValues(pf_str_noGroups(tagPath)), content);
    // Contents written in the path.
    QString running;
    for (const QString &element : pf_str_noGroups(tagPath).split(u'|')) {
        QString tag, value;
        pf_xxx_nameValue(element, tag, value);
        running += (running.isEmpty() ? QString() : QStringLiteral("|")) + tag;
        if (!value.isEmpty())
            if (XmlNode n = doc_.childByPath(running); !n.isNull())
                n.setContent(value);
    }
    // Attributes written in the path.
    running.clear();
    for (const QString &element : tagPath.split(u'|')) {
        QString rest;
        const QString list = element.contains(u'(') ? pf_str_cutMarked(element, QString(), QStringLiteral("("), QStringLiteral(")"), rest)
                                                    : QString();
        running += (running.isEmpty() ? QString() : QStringLiteral("|")) + pf_str_noValues(pf_str_noGroups(element));
        XmlNode n = doc_.childByPath(running);
        if (n.isNull() || list.isEmpty())
            continue;
        for (const QString &entry : list.split(u';')) {
            QString name, value;
            pf_xxx_nameValue(entry, name, value);
            if (!name.trimmed().isEmpty())
                n.setAttr(name.trimmed(), value);
        }
    }
}

QString clsCreateXml::puXml_str(bool compact)
{
    compact_ = compact;
    return xmlDecl_ ? doc_.documentText(compact_) : doc_.toXml(compact_);
}

bool clsCreateXml::puLoadXml_lng(const QString &text) { return doc_.loadXml(text); }

bool clsCreateXml::puLoadXmlFile_lng(const QString &path) { return doc_.loadFile(path); }

XmlNode clsCreateXml::addChild(const QString &tag, const QString &content, int cipher, const QVariantList &pairs, bool *ok)
{
    *ok = true;
    XmlNode child = doc_.newChild(tag, cipher == 1 ? QString() : content);
    if (child.isNull()) {
        *ok = false;
        return child;
    }
    if (cipher == 1) {
        const QString sealed = mdlChlString::puXmlCipherText_str(content);
        if (sealed.isEmpty()) {
            *ok = false;  // no password: the content is not written in the clear
        } else {
            child.setContent(sealed);
            child.setAttr(QStringLiteral("_crypto"), QStringLiteral("1"));
        }
    }
    (void)pf_lng_attributes(child, pairs);
    return child;
}

XmlNode clsCreateXml::puAddChild_obj(const QString &tag, const QString &content, int cipher, const QVariantList &pairs)
{
    bool ok = false;
    return addChild(tag, content, cipher, pairs, &ok);
}

long clsCreateXml::puAddChild_lng(const QString &tag, const QString &content, int cipher, const QVariantList &pairs)
{
    bool ok = false;
    (void)addChild(tag, content, cipher, pairs, &ok);
    return ok ? 1 : 0;
}

bool clsCreateXml::puSaveXml_lng(const QString &path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = xmlDecl_ ? doc_.documentBytes(compact_) : doc_.toXml(compact_).toUtf8();
    return f.write(bytes) == bytes.size() && f.commit();
}
