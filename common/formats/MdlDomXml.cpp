/*
 * Builds an XML tree from begin, attribute, text and end calls, keeping the open elements on a
 * stack. Attributes and text go to the top of the stack; closing an element copies it into the one
 * below, or makes it the document when none is left. The state is shared by all callers and
 * reading the result does not clear it, so XML_DOM_Reset must come before the next document.
 */
#include "common/formats/MdlDomXml.h"

#include "common/formats/XmlNode.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

using qx::formats::XmlNode;

namespace MdlDomXml {

namespace {

struct MdState {
    QString header;
    QList<XmlNode> stack;
    XmlNode document = XmlNode::null();
};

MdState &mdState()
{
    static MdState s;
    return s;
}

}  // namespace

void XML_DOM_Reset()
{
    QX_TRACE("MdlDomXml", "XML_DOM_Reset");
    mdState() = MdState();
}

void XML_DOM_Header(const QString &declaration)
{
    QX_TRACE("MdlDomXml", "XML_DOM_Header");
    const QString d = declaration.isEmpty() ? QStringLiteral("?xml version='1.0' encoding='ISO-8859-9'?") : declaration;
    mdState().header += QLatin1Char('<') + d + QLatin1Char('>') + QStringLiteral("\r\n");
}

void XML_DOM_Begin(const QString &name)
{
    QX_TRACE("MdlDomXml", "XML_DOM_Begin");
    // Detached until closed, so a dropped element never reaches the parent.
    mdState().stack.append(XmlNode(name));
}

void XML_DOM_Attribute(const QString &name, const QVariant &value)
{
    QX_TRACE("MdlDomXml", "XML_DOM_Attribute");
    MdState &s = mdState();
    // With no element open the call is ignored.
    if (s.stack.isEmpty())
        return;
    QString text;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: text = QString::number(value.toLongLong()); break;
    case QMetaType::Double:
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as "0.3". Large values
    // turn to exponent form, 1e15 as "1e+15".
    case QMetaType::Float: text = QString::number(value.toDouble(), 'g', 15); break;
    // Spelled out because QVariant's own text for a bool is in lower case.
    case QMetaType::Bool: text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
    default: text = qx::isEmptyOrNull(value) ? QString() : value.toString();
    }
    s.stack.last().setAttr(name, text);
}

void XML_DOM_Text(const QString &text)
{
    QX_TRACE("MdlDomXml", "XML_DOM_Text");
    MdState &s = mdState();
    if (!s.stack.isEmpty())
        s.stack.last().setContent(text);
}

void XML_DOM_End(int discard)
{
    QX_TRACE("MdlDomXml", "XML_DOM_End");
    MdState &s = mdState();
    if (s.stack.isEmpty())
        return;
    // The element leaves the stack in both cases, so a discard also drops the children already
    // copied into it.
    XmlNode el = s.stack.takeLast();
    if (discard != 0)
        return;
    // A second outermost element replaces the first as the document.
    if (s.stack.isEmpty())
        s.document = el;
    else
        s.stack.last().appendCopy(el);
}

QString XML_DOM_Result()
{
    QX_TRACE("MdlDomXml", "XML_DOM_Result");
    MdState &s = mdState();
    // The document is set only when the outermost element closes; until then a header alone gives
    // no result.
    if (s.document.isNull())
        return {};
    return s.header + s.document.toXml(false);
}

}  // namespace MdlDomXml
