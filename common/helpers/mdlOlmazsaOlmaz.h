#pragma once
// Files, folders, paths, the tolerant date and time readers, text splitting and
// replacing, colours and the system services of the original's everyday module.
// Paths use "/"; folders handed out end with "/". Nothing here throws.

#include "common/helpers/Dictionary.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

namespace mdlOlmazsaOlmaz {

// --- Files and folders -------------------------------------------------------
// 0 read, 1 missing, else an error number (the text stays empty). Mode 0 the
// whole file (UTF-8, or windows-1254 when it is not valid UTF-8); mode 1 the
// first line.
int FileRead(const QString &path, QString &text, int mode = 0);
// 0 or an error number. The file is written to a temporary name and renamed
// over the old one. Mode 0 writes the text as UTF-8 unchanged; mode 1 writes the
// text and CR LF in the single-byte code page windows-1254.
int FileSave(const QString &path, const QString &text, int mode = 0);
// Deletes the file, or the files matching a wildcard name; false on any error.
[[nodiscard]] bool FileDelete(const QString &path);
// Deletes every file of the folder matching the name pattern; true only when all went.
[[nodiscard]] bool FileDeleteEX(const QString &path);
// Byte copy through a temporary name; with the flag the target folder is created first.
[[nodiscard]] bool gFileCopy(const QString &source, const QString &target, bool createFolder = false);
// Creates every missing level; with the flag the last element (a file name) is dropped first.
[[nodiscard]] bool gFolderCreate(const QString &path, bool pathIsFile = false);
[[nodiscard]] bool gFolderCreateFSO(const QString &path, bool pathIsFile = false);
// A folder with its content, or the files (flag 0x80) matching a wildcard.
[[nodiscard]] bool gFileFolderDelete(const QString &path, int flags = 1044);
// True when the file opens for reading (and, with the flag, is not empty).
[[nodiscard]] bool IsFileExist(const QString &path, bool requireContent = false);
// True when the path exists as a file or folder; one trailing separator ignored.
[[nodiscard]] bool IsFolderExist(const QString &path);
// Full path → file name of the files whose names are Like one of the patterns
// (without case), in folder order (sorted by name), optionally recursing.
qx::Dictionary SCR_Files(const QString &folder, bool recurse, const QStringList &patterns);

struct FileListEntry
{
    QString folder;  // without trailing separator
    QString name;
};
// Collects the files of the folder whose names are Like the pattern.
void gFileList_Add(const QString &folder, const QString &pattern, int flags = 0, bool recurse = false);
// The collected list, cleared; empty when nothing was collected.
QList<FileListEntry> gFileList_Result();
// Number of files whose names are Like the pattern; 0 when the folder is missing.
long FSO_FileCount(const QString &folder, const QString &pattern);
// Copies the source tree into the target tree (or only counts); returns the
// number of files met, -1 when a file could not be copied (the copy stops
// there). `progress` gets (files done, current file).
long FolderProcess(bool countOnly, const QString &sourceFolder, const QString &targetFolder,
                   const std::function<void(long, const QString &)> &progress = {},
                   bool overwrite = true, bool newerOnly = false);
// First free "<path>.NNN" (000..999); the last one tried when all exist.
QString gsBackupFileName(const QString &path);
// Writes the folder's files into a zip file (an empty archive for an empty folder).
[[nodiscard]] bool gZipFolder(const QString &folder, const QString &zipFile);

// --- Paths and system folders --------------------------------------------------
QString gsFileName_From_Path(const QString &text, const QString &separator = QStringLiteral("/"));
QString gsLastPathPart(const QString &text, const QString &separator = QStringLiteral("/"));
QString gsFileDir_From_Path(const QString &text, const QString &separator = QStringLiteral("/"));
QString gsGetSepLeft(const QString &text, const QString &separator = QStringLiteral("/"), bool include = false);
QString gsParentPath(const QString &path, const QString &separator = QStringLiteral("/"), bool addSeparator = false);
QString API_GetTempPath();
QString FSO_GetTempPath();
// The system folder where the desktop's programs live ("/usr/bin/").
QString FSO_GetWindowsDir();

// --- Dates and times -----------------------------------------------------------
// The tolerant date reader: a QDate, or Empty for an empty text or an
// unreadable one. See the rules at the definition.
QVariant gdtTrhOnar(const QVariant &value, bool forceWorkingYear = false);
void gTrhOnarAy_Set(int month);
int giTrhOnarAy();
void gTrhOnarYil_Set(int year);
int giTrhOnarYil();
// The chosen parts of "hh:mm:ss"; "" for a blank value.
QString gsSaatOnar(const QVariant &value, bool withHours = true, bool withMinutes = true, bool withSeconds = false);
// "hh:mm" → hours + minutes / 60, rounded to 2 decimals; 0 when blank.
double gTime_To_Double(const QString &text);
double gDownRound(double number, int decimals);
double gUpRound(double number);
QVariant gMax(const QVariant &a, const QVariant &b);
QString GetNumberFormat();
// True when the two differ in a text comparison; Null counts as "", Empty
// against a numeric 0 counts as different.
[[nodiscard]] bool gbValueChanged(const QVariant &oldValue, const QVariant &newValue);

// --- Strings ---------------------------------------------------------------------
// compare 0 binary, 1 text.
QString gsChrChange(const QString &text, const QString &find, const QString &replacement,
                    bool continueAfter = true, int compare = 0);
QString gsConvert(const QString &text, const QString &replacement, const QStringList &list);
QString gsConv_Turkish_English(const QString &text, bool upper = false);
void gStrAyir(const QString &text, QStringList &out, const QString &separator, int trimMode = 3);
QStringList SplitEX(const QString &text, const QString &separator, int maxIndex = -1, int compare = 0);
void gSortArray(QStringList &list, bool descending = false);
void gSortArray(QVariantList &list, bool descending = false);

// --- Colours ---------------------------------------------------------------------
qint64 gAdjustRGB(qint64 colour, int delta);
qint32 gGetColor(const QString &sectionName, const QString &key, const QString &colourText);
QVariant gGetSysColor(int index, int flag = 0);
QString Color_LongToHex(qint64 colour, int &red, int &green, int &blue);
QString Color_LongToHex(qint64 colour);

// --- System ----------------------------------------------------------------------
long API_GetSessionId();
QString API_GetWTSInfo(long sessionId, int infoClass);
QString API_GetModuleFileName();
[[nodiscard]] bool API_IsWindowVisible(const QObject *window);
void API_SetFocus(QObject *window);
// 0 on success; -1 when the address is not a web address; other non-zero on failure.
long API_DownloadFile(const QString &address, const QString &localFile, bool checkOnline = false);
// A registered object factory by identifier; Nothing (nullptr) on failure. A
// missing library file shows "'" + path + "' bulunamıyor!...".
QObject *gCreateObject(const QString &progId, const QString &libraryPath = QString());
void registerObjectFactory(const QString &progId, std::function<QObject *()> factory);
QString gsOSInfo();
void gSysTry_Start(QObject *window, const QVariant &icon, const QString &tip);
void gSysTry_Stop(QObject *window);
void gSet_Foreground_Window(QObject *window);
void gWindowZOrder(QObject *window, qint64 insertAfter);

}  // namespace mdlOlmazsaOlmaz

namespace mdlOlmazsaOlmaz {

// True when a temporary file can be created and deleted in the folder.
[[nodiscard]] bool IsFolderWritable(const QString &folder);
// The path with "." and the extension appended, unless it already ends so (without case).
QString FileExtensionSet(const QString &path, const QString &extension);
// The text after the last separator (with it when asked); the whole text when there is none.
QString gsGetSepRight(const QString &text, const QString &separator, bool include = false);

}  // namespace mdlOlmazsaOlmaz
