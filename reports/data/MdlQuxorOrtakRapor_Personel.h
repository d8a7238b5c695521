#pragma once
// Payroll records as named values for report templates: an employee's card,
// the employees and timesheet rows of a month, a relative and the firm's
// card go into a value bag under keys made of the identifier-safe field
// names ("Isci_ADI", "Isci_ADI(2)", "IsciPuan1_BRUTUCRET(2)", "Mkl_ADI").
// The HTML payslip is built on them from a template with comment markers,
// the bag written into its script as JSON values.

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/ClsVals.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace MdlQuxorOrtakRapor {

// A count of rows with the status of the reads that made it. A repeated key
// (the bag keeps keys unique) or a failed query is a failure, not a count.
struct PrsSayim
{
    long sayi = 0;
    qx::DbStatus status;
    [[nodiscard]] bool ok() const { return status.ok(); }
};

// Connections default to the current taxpayer's year file (kind 1); a path
// is opened for the call and closed at its end.

// One employee of QUERY_Isci by code: "Isci_" + field for every field but
// the picture, and "Isci_IstenCikisNedeni_Txt". The picture is saved to
// `resimYolu` as a bitmap when that is not empty; an employee without one
// empties it. No such employee changes nothing.
[[nodiscard]] qx::DbStatus gPersonel_Bilgi_Al(ClsVals &bag, const QString &kod, QDate *girisTarihi, QDate *cikisTarihi,
                                              QString &resimYolu, const mdlDatabaseAdo::CnArg &cn = {});
// The employees (month 0), or one row per timesheet row of the month,
// optionally of one code, in code order: "Isci_" + field + "(n)".
[[nodiscard]] PrsSayim gPersonel_Bilgi_Al_Dizili(ClsVals &bag, int ay, const QString &kod = QString(),
                                                 const mdlDatabaseAdo::CnArg &cn = {});
// The timesheet rows of the month (0: the last month with rows), optionally
// of one code, by timesheet number and code: "IsciPuan" + number + "_" +
// field + "(n)", n counting the changes of employee; the wage type by name.
[[nodiscard]] PrsSayim gPuantaj_Bilgi_Al_Dizili(ClsVals &bag, int ay, const QString &kod = QString(),
                                                const mdlDatabaseAdo::CnArg &cn = {});
// One relative of PRS_Personel_Aile: "IsciYakini_" + field.
[[nodiscard]] qx::DbStatus gPrsYakin_Bilgi_Al(ClsVals &bag, long rowId, const mdlDatabaseAdo::CnArg &cn = {});
// The firm's card: "Mkl_" + field, the three password fields left out.
[[nodiscard]] qx::DbStatus prFirmaField(ClsVals &bag, const mdlDatabaseAdo::CnArg &cn = {});

// Names from the code lists of the common database: the exit reason; a
// list's [Adı] by RowId, taken only when exactly one row answers. "" else.
QString CikisNedenText(long rowId);
QString IdToText(const QString &table, long rowId);

// The date `years`, `months` and `days` on, each part carried into the next
// (31 August + 6 months is 3 March of a common year).
QDate SonTarihHesapla(const QDate &date, int days, int months, int years);

// The text between the first begin marker and the first end marker (found
// without case from the start); "" when the end does not come after the begin.
QString gBlok_Oku(const QString &text, const QString &baslangic, const QString &bitis);
// The value of `$name = "value"` in a template text; "" when not found.
QString gDegiskenOku(const QString &text, const QString &ad);

// The payroll HTML template of a file extension ("UCRET_PUSULA") in
// <data root>_data/_rapor/_personel/_html/: the only one, else the default
// of PRS_RprDefFile, else the first. False when there is none.
[[nodiscard]] bool prKestraneRaporDosya_str(const QString &uzanti, QString &dosyaAdi);
// The payslips of a month (optionally of one employee) on the template:
// the block between "<!-- Pusula_Basla -->" and "<!-- Pusula_Bitir -->"
// repeated at "<!-- Pusula_Cogalt -->" once per employee, the values at
// "<!-- Degiskenler -->". "" without a template or timesheet rows.
QString Kestrane_Pusula_HTML_Text(const mdlDatabaseAdo::CnArg &cn, int ay, const QString &kod = QString(),
                                  qx::DbStatus *status = nullptr);
// The bag as script: "var" declarations (arrays for indexed keys, bound
// `ustSinir`), then one assignment a value, every value JSON with "<", ">"
// and "&" escaped, so that no value can end the script or add markup.
QString pusulaDegiskenleri(const ClsVals &bag, int ustSinir);

// The payroll option to open the last chosen report template directly.
[[nodiscard]] bool gSonSecileniDirektAc_bln();
void gSonSecileniDirektAcSet(bool value);

}  // namespace MdlQuxorOrtakRapor
