#pragma once
// File, CSV, XML, zip, hash and text wrappers. Paths may use "/" or "\".

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

#include "common/formats/CsvTable.h"
#include "common/formats/XmlNode.h"

namespace mdlChilkat {

// ---- files and folders ----
long puFileCopy_lng(const QString &source, const QString &target);
long puFileDelete_lng(const QString &path);
// 1 exists, 0 does not, -1 the test failed.
long puFileExists_lng(const QString &path);
// Creates every missing level (of the file's folder with pathIsFile); 1 or 0.
QVariant puFolderCreate_var(const QString &path, bool pathIsFile = false);
QString puFileName_str(const QString &path);
QString puFileBaseName_str(const QString &path);
QString puFolderName_str(const QString &path, bool withSeparator = true);
// Full path → path relative to its searched folder; patterns match the full
// path without regard to case ("*", "?", "#" a digit, [set]).
QMap<QString, QString> puFileList_dic(const QStringList &folders, bool recurse, const QStringList &patterns);
QMap<QString, QString> puFolderList_dic(const QStringList &folders, bool recurse, const QStringList &patterns);

// ---- CSV ----
std::shared_ptr<qx::formats::CsvTable> puCsvLoad_obj(const QString &source, bool fromFile = false,
                                                     const QString &charset = QStringLiteral("utf-8"),
                                                     int option = 0, const QString &delimiter = QStringLiteral(";"),
                                                     bool hasColumnNames = true);
// The table re-read with the new delimiter (the same object is returned).
std::shared_ptr<qx::formats::CsvTable> puCsvDelimiterChange_obj(std::shared_ptr<qx::formats::CsvTable> &table,
                                                                const QString &delimiter);
int puCsvColumnIndex_int(const qx::formats::CsvTable &table, const QString &name);
QList<int> puCsvFilter_var(const qx::formats::CsvTable &table, const QStringList &conditions);

// ---- XML ----
// An empty source gives a new node with encoding "ISO-8859-9" and the tag.
qx::formats::XmlNode puXmlLoadUnpack_obj(const QString &source, bool fromFile = false,
                                         const QString &rootTag = QString());
// zipMode 1 packs the content, 2 the subtree; crypto enciphers the content.
qx::formats::XmlNode puXmlNode_obj(qx::formats::XmlNode parent, int zipMode, bool crypto, bool createNew,
                                   const QString &tag, const QString &content,
                                   const QStringList &attributePairs = {});
// 1 when the child was added, 0 otherwise.
long puXmlNewChild_lng(qx::formats::XmlNode node, const QString &tagPath, const QString &content, int zipMode = 0,
                       bool crypto = false, const QStringList &attributePairs = {});

// ---- zip ----
// 1 only when the archive was written completely; 0 when the folder is
// missing or a step fails (an existing zip file is then left as it was).
long puZipFolder_lng(const QString &zipFile, const QString &folder, const QString &password = QString());
// Adds the listed files that exist (flag non-zero keeps what the archive held
// before); the number added, 0 or less when nothing was zipped.
int puZipFiles_int(const QString &zipPath, int flag, const QStringList &files);
long puUnzip_lng(const QString &zipFile, const QString &folder, const QString &password = QString());
QStringList puZipList_var(const QString &zipFile);

// ---- hash and text ----
// Upper-case hex MD5 of the UTF-8 text (or the named file); "" on failure.
QString puMd5Hex_str(const QString &value, bool isFile = false);
QString puSha256Hex_str(const QString &value, bool isFile = false);
// "e" encodes, "d" decodes the UTF-8 text; mimeForm breaks lines at 76.
QString puBase64_str(const QString &text, const QString &mode, bool mimeForm = false);
QString puTextBetween_str(const QString &text, const QString &after, const QString &beginMarker,
                          const QString &endMarker);
QString puTrimInsideSpaces_str(const QString &text);

}  // namespace mdlChilkat
