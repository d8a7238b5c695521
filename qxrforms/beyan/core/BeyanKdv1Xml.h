#pragma once
// The first VAT declaration's XML written element by element from Byn_Kdv,
// the partial-withholding list and the two packed pages. No command writes
// files with it (they go through the export template); it is the document
// the template is held to.

#include "common/formats/CsvTable.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include <QtCore/QDate>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace BeyanKdv1 {

struct XmlGirdi {
    int donem = 0;          // the period number of Byn_Kdv
    int donemTipi = 0;      // 0 monthly, 1 quarterly
    int ay = 0;             // month of the period's first day
    bool beyanYok = false;  // "Bu döneme ait beyanım yok"
    bool gonderen = false;  // "XML Gönderen": the sender block
    QString ozelMatrahCsv;  // the special-base page as ";" text with its column names
    QString kdv109Csv;      // the 109 page likewise
};

// The document with the schema code `kodVer`, or "" when a check of the
// general block or of the attachments added to `mesajlar`.
QString prKdv1Xml_str(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const XmlGirdi &g,
                      const QString &kodVer, QStringList &mesajlar);

// The export's temporary database of the two pages (tables tbl_ozelMatrahæ
// and tbl_kdv109æ from their CSV texts) and of the withholding kinds
// (tbl_tevkifatæ: fld_int_turæ, fld_str_kodæ): its qualifier for SQL, "" when it
// could not be made; `path` names the file either way it was created.
QString kdv1GeciciDb(const QString &ozelMatrahCsv, const QString &kdv109Csv, QString *path);

// A month's name in capitals with its Turkish letters in plain Latin and no
// blanks ("ŞUBAT" as "SUBAT"), as the declarations name the months.
QString ayAdi(int ay);

// The parameters every period declaration's templates take: the schema
// version of the kind `surum` ("KDV2"), the period, its first and last day
// and their months, the two ticks, the common database's qualifier, the
// firm table and the working year.
clsBeyanExport::Parametreler donemParametreleri(const QString &surum, int donem, const QDate &ilk, const QDate &son,
                                                int beyanimYok, bool duzeltme);

// The parameters the templates of the first VAT declaration take: the
// period's, and the qualifier of the pages' database.
clsBeyanExport::Parametreler kdv1Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme,
                                               const QString &geciciDb);

// A page's ";" text with its column names as a table, and a cell's amount
// ("," read as the decimal point when no "." is there).
qx::formats::CsvTable sayfaTablosu(const QString &csv);
double sayfaTutari(const QString &text);
// Table 9's codes: the refunds of partial withholding, and the other refunds.
[[nodiscard]] bool kismiTevkifatIadeKodu(int kod);
[[nodiscard]] bool digerIadeKodu(int kod);

// The 109 page's column key → element of the attachment, in page order.
const QList<std::pair<QString, QString>> &kdv109Elemanlari();

}  // namespace BeyanKdv1
