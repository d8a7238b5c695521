#pragma once
// The XML text writer of the declaration files: one element a line, one tab
// per level, CR LF after each line. A block closed with discard leaves no
// trace, so optional blocks are written only when they got items.

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlXML {

void XML_Reset();
// "<" + declaration + ">" and a line break, e.g. ?xml version="1.0" encoding="ISO-8859-9"?
void XML_Header(const QString &declaration);
// Opening tag with the attributes text as given (build it with XML_Attr).
// With closeNow an empty element is written and nothing is opened.
void XML_Begin(const QString &name, const QString &attributes = QString(), bool closeNow = false);
// Leaf element: Double/Float values rounded to `decimals` and written with
// "." and exactly that many decimals; other values as their trimmed text;
// Null/Empty or an empty text give an empty element.
void XML_Set(const QString &name, const QVariant &value, int decimals = 2);
// Closes the innermost element; with discard removes it and all inside it.
void XML_End(bool discard = false);
QString XML_Result();
int XML_Depth();

// name="value" with the value escaped, for the attributes text of XML_Begin.
QString XML_Attr(const QString &name, const QString &value);

}  // namespace MdlXML
