#pragma once
// Rich text files of the notes editor and the petitions (the report engine
// reads them too): the subset the editor writes
// (paragraphs with alignment, bold, italic, underline, font, size, colour)
// written as RTF in code page 1254, and read back from RTF files of that
// subset or of other word processors (unknown groups and words are skipped).
// Turkish letters travel as \'xx; others as \uN.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QTextDocument;

namespace RtfText {

QByteArray write(const QTextDocument &doc);
// Replaces the document's content. False with a reason for what is not RTF
// (the document is then left as it was).
[[nodiscard]] bool read(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr);

}  // namespace RtfText
