#pragma once
// The fixed separators, markers and placeholders of the system's texts.

#include <QtCore/QString>

namespace qx {

inline const QString kPackFieldSep = QStringLiteral("©");   // field separator of packed texts
inline const QString kPackRecordSep = QStringLiteral("®");  // record separator of packed texts
inline const QString kTransferSep = QStringLiteral("¤");    // transfer format separator
inline const QString kWebSep = QStringLiteral("æ");         // web format separator; final letter of new-style names
inline const QString kPathSep = QStringLiteral("|");        // value paths, child paths, field lists, dialog filters
inline const QChar kRemovedChar30 = QChar(30);              // always removed from texts and JSON
inline const QString kQueryMarker = QStringLiteral(" ·");   // desktop-database query marker
inline const QString kPhYear = QStringLiteral("{year}");
inline const QString kPhOldDb = QStringLiteral("{olddb}");
inline const QString kPhNewDb = QStringLiteral("{newdb}");
inline const QString kFormulaOpen = QStringLiteral("[·");
inline const QString kFormulaClose = QStringLiteral("·]");
inline const QString kTemplateOpen = QStringLiteral("<%");
inline const QString kTemplateClose = QStringLiteral("%>");
inline const QString kVersionOpen = QStringLiteral("${·");
inline const QString kVersionClose = QStringLiteral("·}");
inline const QString kCipherHeaderOpen = QStringLiteral("<FHD>");
inline const QString kCipherHeaderClose = QStringLiteral("</FHD>");
inline const QString kZipContentMark = QStringLiteral("_zipContent");
inline const QString kZipTreeMark = QStringLiteral("_zipTree");
inline const QString kCryptoMark = QStringLiteral("_crypto");

}  // namespace qx
