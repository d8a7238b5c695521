#pragma once
// The element-stack XML writer: elements are opened and closed in order and
// attached to their parent on closing; the result is the header text and the
// document, one element a line with tabs per level.

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlDomXml {

void XML_DOM_Reset();
// Appends "<" + declaration + ">" and CR LF to the header text; an empty
// declaration gives ?xml version='1.0' encoding='ISO-8859-9'?
void XML_DOM_Header(const QString &declaration = QString());
void XML_DOM_Begin(const QString &name);
// On the innermost open element; integers as decimal text.
void XML_DOM_Attribute(const QString &name, const QVariant &value);
// Character data of the innermost open element.
void XML_DOM_Text(const QString &text);
// discard -1 (True) drops the element; 0 closes it into its parent.
void XML_DOM_End(int discard = 0);
// Header text and document; "" when the document is empty.
QString XML_DOM_Result();

}  // namespace MdlDomXml
