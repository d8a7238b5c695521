/*
 * Writes XML directly into one text buffer, with a stack of the open elements beside it. XML_Begin
 * notes where its block starts, and XML_End either adds the closing tag or cuts the buffer back to
 * that point. The state is shared by all callers, so XML_Reset must come before a new text.
 * XML_Result returns the buffer as it stands, so elements still open lack their closing tags.
 */
#include "common/formats/MdlXML.h"

#include <QtCore/QList>
#include <QtCore/QPair>

#include "common/formats/XmlNode.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

namespace MdlXML {

namespace {

struct MxState {
    QString buffer;
    QList<QPair<QString, qsizetype>> open;  // name, buffer length before its opening tag
};

MxState &mxState()
{
    static MxState s;
    return s;
}

// Depth is the number of open elements. XML_Begin calls this before pushing and XML_End after
// popping, so both tags of an element get the same indent.
QString mxIndent()
{
    return QString(mxState().open.size(), QLatin1Char('\t'));
}

QString mxValueText(const QVariant &value, int decimals)
{
    if (qx::isEmptyOrNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A negative count is taken as 0, so the value is written without a decimal point.
        const int n = decimals < 0 ? 0 : decimals;
        // Rounded first, so that roundApp decides the last digit and the formatting below only
        // pads: 12.5 with two decimals gives "12.50".
        double r = qx::roundApp(value.toDouble(), n);
        if (r == 0)
            r = 0.0;  // never "-0.00"
        return QString::number(r, 'f', n);
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default: return value.toString().trimmed();
    }
}

}  // namespace

void XML_Reset()
{
    QX_TRACE("MdlXML", "XML_Reset");
    mxState() = MxState();
}

void XML_Header(const QString &declaration)
{
    QX_TRACE("MdlXML", "XML_Header");
    mxState().buffer += QLatin1Char('<') + declaration + QLatin1Char('>') + QStringLiteral("\r\n");
}

void XML_Begin(const QString &name, const QString &attributes, bool closeNow)
{
    QX_TRACE("MdlXML", "XML_Begin");
    MxState &s = mxState();
    // Taken before the indent is added, so that a discard removes the opening line with its tabs.
    const qsizetype start = s.buffer.size();
    const QString attrs = attributes.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + attributes.trimmed();
    s.buffer += mxIndent() + QLatin1Char('<') + name + attrs + (closeNow ? QStringLiteral("/>") : QStringLiteral(">"))
        + QStringLiteral("\r\n");
    // An element closed at once is not on the stack; an XML_End after it would close its parent
    // instead.
    if (!closeNow)
        s.open.append({name, start});
}

void XML_Set(const QString &name, const QVariant &value, int decimals)
{
    QX_TRACE("MdlXML", "XML_Set");
    // Text of blanks only is trimmed to nothing and so also takes the short empty form.
    const QString text = mxValueText(value, decimals);
    MxState &s = mxState();
    if (text.isEmpty())
        s.buffer += mxIndent() + QLatin1Char('<') + name + QStringLiteral("/>\r\n");
    else
        s.buffer += mxIndent() + QLatin1Char('<') + name + QLatin1Char('>') + qx::formats::xmlEscapeText(text)
            + QStringLiteral("</") + name + QStringLiteral(">\r\n");
}

void XML_End(bool discard)
{
    QX_TRACE("MdlXML", "XML_End");
    MxState &s = mxState();
    // A surplus XML_End is ignored.
    if (s.open.isEmpty())
        return;
    const auto top = s.open.takeLast();
    if (discard) {
        // If the buffer held 120 characters when the block began and holds 300 now, it goes back
        // to 120, which takes nested blocks and leaves along.
        s.buffer.truncate(top.second);
        return;
    }
    s.buffer += mxIndent() + QStringLiteral("</") + top.first + QStringLiteral(">\r\n");
}

QString XML_Result()
{
    QX_TRACE("MdlXML", "XML_Result");
    return mxState().buffer;
}

int XML_Depth()
{
    QX_TRACE("MdlXML", "XML_Depth");
    return int(mxState().open.size());
}

QString XML_Attr(const QString &name, const QString &value)
{
    QX_TRACE("MdlXML", "XML_Attr");
    // Only the value is escaped, the name goes in as given. XML_Begin does no escaping, so
    // attribute values must get it here.
    return name + QStringLiteral("=\"") + qx::formats::xmlEscapeAttr(value) + QLatin1Char('"');
}

}  // namespace MdlXML
