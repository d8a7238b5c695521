#pragma once
// Text, CSV, JSON, XML and field-cipher helpers shared by every module.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

#include "common/formats/CsvTable.h"
#include "common/formats/JsonObject.h"
#include "common/formats/XmlNode.h"

namespace mdlChlString {

// ---- text ----
QString puStrBetween_str(const QString &text, const QString &beginMarker, const QString &endMarker);
QString puStrAfterBetween_str(const QString &text, const QString &after, const QString &beginMarker,
                              const QString &endMarker);
// The part after the first marker ("" when absent); with ignoreCase the
// marker is found without regard to letter case.
QString puStrAfter_str(const QString &text, const QString &marker, bool ignoreCase = false);
// Values between the markers replaced: every value for name "*", otherwise
// only the value equal to name.
QString puReplaceBetween_str(const QString &text, const QString &beginMarker, const QString &endMarker,
                             const QString &name, const QString &newValue);
[[nodiscard]] bool puIsMarkup_bln(const QString &text, bool fromFile = false);
// Mode "L" lower, "U" upper, "P" proper case.
QString puIdentifierText_str(const QString &text, const QString &caseMode = QStringLiteral("L"));
// "." decimal point, no grouping; decimals < 0 keeps the value's own digits.
QString puNumberText_str(const QVariant &value, int decimals = -1);
// Flags: 0 lower case with dashes, 1 upper case, 2 no dashes, 4 braces.
QString puNewGuid_str(int flags = 0);
// "%tmp%" is the user's temporary folder; the file is not created.
QString puTempFileName_str(const QString &folder, const QString &prefix, const QString &extension);
// 1 when written in that charset without byte-order mark, else 0.
long puTextFileWrite_lng(const QString &path, const QString &text, bool createFolder = false,
                         const QString &charset = QStringLiteral("UTF-8"));

// ---- CSV ----
std::shared_ptr<qx::formats::CsvTable> puCsvLoad_obj(const QString &source, bool fromFile = false,
                                                     bool hasColumnNames = true,
                                                     const QString &delimiter = QStringLiteral(";"));

// ---- JSON ----
qx::formats::JsonObject puJsonLoad_obj(const QString &source, bool fromFile = false);
// numberFormat ("0.00", or a decimal count such as "2") fixes the decimals of
// non-whole numbers; empty writes them as they are.
void puJsonSetValue(const QString &path, const QVariant &value, qx::formats::JsonObject &json,
                    const QString &numberFormat = QString());
// 1 when the member was set, 0 otherwise. dateFormat uses the format codes
// yyyy yy mm dd hh nn ss (case-insensitive; "mm" after "hh" is minutes).
long puJsonAdd_lng(qx::formats::JsonObject &json, const QString &name, const QVariant &value, int decimals = 2,
                   const QString &dateFormat = QStringLiteral("yyyy-mm-dd"));
// Kind 1 text, 2 and 10 integer, 3 object, 5 Boolean, other kinds the value
// as it is. Empty when the text does not parse or the member is missing.
QVariant puJsonValue_var(const QString &jsonText, const QString &member, int kind);
qx::formats::JsonObject puJsonArrayOf_obj(qx::formats::JsonObject &json, const QString &name);
qx::formats::JsonObject puJsonArrayAddObject_obj(qx::formats::JsonObject &array);
// ADO column type → JSON kind (10, 2, 1, 5, or 0).
int puAdoTypeToJsonKind_int(int adoType);
// JSON over HTTP. "" for a failed call (network, non-2xx, a reply that is
// not JSON); the header name is then left unchanged, else replaced by that
// reply header's value. headerPairs: name, value, name, value ...
QString puHttpJson_str(const QString &method, const QString &address, const QString &jsonBody,
                       QString &replyHeaderName, const QStringList &headerPairs = {}, int timeoutSeconds = 30,
                       int *httpStatus = nullptr);

// Date text by the format codes above.
QString puDateText_str(const QDateTime &dt, const QString &format);

// ---- XML ----
qx::formats::XmlNode puXmlLoad_obj(const QString &source, bool fromFile = false);
// Undoes "_crypto", "_zipContent" and "_zipTree" on the node and below it.
// False when a marked content cannot be opened (it is left as it was).
[[nodiscard]] bool puXmlUnpack(qx::formats::XmlNode node);
// "" when the source is not XML.
QString puXmlFormat_str(const QString &source, bool fromFile = false, bool compact = false);
// Packing of node content: deflated and Base64; enciphered with the XML
// content password.
QString puXmlZipText_str(const QString &text);
[[nodiscard]] bool puXmlUnzipText(const QString &packed, QString *text);
QString puXmlCipherText_str(const QString &text);
[[nodiscard]] bool puXmlDecipherText(const QString &enciphered, QString *text);

// ---- field cipher ----
// "E" enciphers (text already enciphered stays as it is), "D" deciphers.
// An empty pass phrase means the installation's default phrase. "E" gives
// "" when enciphering fails, never the plain text; "D" of a text that is not
// enciphered, or that fails to open, gives it back unchanged.
QString puFieldCrypto_str(const QString &text, const QString &passPhrase, const QString &mode);
[[nodiscard]] bool puIsFieldCipher_bln(const QString &text);

}  // namespace mdlChlString
