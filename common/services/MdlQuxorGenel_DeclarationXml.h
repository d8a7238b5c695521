#pragma once
// The common start of every declaration XML: the XML declaration, the root
// element with the schema code and the validated general block built from the
// module's firm values. Written into the shared XML text writer.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace MdlQuxorGenel {

// Resets the XML writer and writes the declaration line and the opening root.
void Byn_XML_Basla(const QString &kodVer, const QString &paraBirimi = QString());
// Validates the firm values; every problem is appended to `messages`. Only
// when `messages` is empty afterwards (also of earlier steps) the general
// block is written. Period kind 0 monthly, 1 quarterly, 2 yearly, 3 provisional.
void Byn_XML_Genel_Hallet(qint32 periodKind, bool sender, QStringList &messages, qint32 month);
// The writer's text in the declaration charset, ISO-8859-9.
QByteArray bynXmlBytes();

// The version text ("Versiyon=\"…\"") of an exported file; an enciphered file
// is deciphered into a temporary ".tmp" copy first, and `path` then names that
// copy (the caller removes it). "" when none is found.
QString pf_str_XMLVersion(QString &path);
// The deciphered content of a patch file (the part after its first line).
QString GetPatch_XML(const QString &path);

}  // namespace MdlQuxorGenel
