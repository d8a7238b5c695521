#pragma once
// The settings store. Registry values become INI files under the organisation
// folder "QUXOR": one per hive, the program's values under the settings root.
// Hive 0 is the per-user layout file, an XML document cached in memory until
// RegXmlSave writes it. Reads of missing values give the caller's default, or
// the sentinel "·Bulunamadi·" when none is given. No error reaches the caller.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlReg {

inline const QString kRegNotFound = QStringLiteral("·Bulunamadi·");

// Hive numbers as the callers pass them (the Windows predefined keys).
constexpr qint32 HKEY_CLASSES_ROOT = qint32(0x80000000u);
constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001u);
constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002u);
constexpr qint32 HKEY_USERS = qint32(0x80000003u);

enum RegOperation { RegRead = 0, RegWrite = 1, RegDelete = 2 };
// Value types of RegApiValue.
enum RegType { REG_SZ = 1, REG_DWORD = 4 };

// op 0 read / 1 write / 2 delete. Read: the stored text, or `value` as the
// default (the sentinel when `value` is Empty). Write: stores the value as text;
// an empty value is ignored; returns the value, or Empty when the file could
// not be written. Delete: removes the key, or the
// whole section when `key` is empty; returns Empty.
QVariant RegValue(int op, const QString &section, const QString &key,
                  const QVariant &value = QVariant(), qint32 hive = 0);

// Raw access by full key path. A REG_DWORD value is kept as a 32-bit number and
// read back as its number text; other values as text. A failed read gives
// `defaultValue`; a write creates the key and returns the value written as text
// ("" on failure).
QString RegApiValue(qint32 hive, const QString &keyPath, const QString &valueName, int type,
                    const QVariant &value, int op, const QString &defaultValue = QString());

// A counter kept in a setting: adds delta under a file lock shared by every
// process, so no count is lost when two count at once. Returns the new value,
// -1 when the lock or the write failed. Hive 0 counts in the user's hive.
qint64 RegCountAdd(const QString &section, const QString &key, qint64 delta = 1, qint32 hive = 0);

// True when <settings root>\<section> (the section alone when the root is
// empty) exists. Hive 0 asks the layout document.
[[nodiscard]] bool RegKeyExist(qint32 hive, const QString &section);

// The value names stored directly under <settings root>\<section> of a
// registry hive (not the layout file), in the store's order.
QStringList RegValueNames(qint32 hive, const QString &section);

// Writes the per-user layout document (when changed) and drops the cached copy,
// so the next access reads the file again.
void RegXmlSave();

// --- Store locations (tests and portable installs point them elsewhere) ------
// Folder that holds the "QUXOR" settings folder; default the user's config folder.
void setStoreFolder(const QString &folder);
QString storeFolder();
// Settings root under which RegValue keeps the program's sections ("QUXOR").
void setSettingsRoot(const QString &root);
QString settingsRoot();
// Files behind the hives.
QString hiveFile(qint32 hive);
QString layoutFile();

}  // namespace MdlReg
