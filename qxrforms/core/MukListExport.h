#pragma once
// The taxpayer-list export without its window: the list of one working
// year's taxpayers of a module with the firm fields the user chose, and the
// UTF-8 file with its short heading that the export page writes.

#include "common/formats/CsvTable.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace MukListExport {

// A firm field the card offers: its key (the column's name), caption and
// whether it starts ticked.
struct Secim
{
    QString key;
    QString caption;
    bool ticked = false;
};
// The card's check rows in their order.
const QList<Secim> &secimler();

// The column a choice gives and the firm field it reads in a module: the
// activity code of payroll is its NACE field; "adres" makes "Adres".
QString kolonAdi(const QString &key);
QString firmaAlani(const QString &key, int moduleKind);

// The export table (";" delimited, with a name line): "Açıklama" (the list
// name) and one column per chosen key, one row per visible taxpayer of the
// module that has a year file for `year`, sorted by list name without case.
// `ilerleme` is told the row count first (value 0), then each row done.
std::shared_ptr<qx::formats::CsvTable> prMukListTablo(int moduleKind, int year, const QStringList &keys,
                                                      const std::function<void(int value, int maximum)> &ilerleme = {});

// The file's text: the user, the module's long name and the year, an empty
// line, then the table, every line ending in CR LF, UTF-8 with a BOM.
QByteArray prMukListDosya(const qx::formats::CsvTable &table, const QString &user, int moduleKind, int year);

// Writes the bytes under a temporary name and renames it over `path`.
// False with a Turkish reason.
[[nodiscard]] bool dosyaYaz(const QString &path, const QByteArray &bytes, QString *error);

}  // namespace MukListExport
