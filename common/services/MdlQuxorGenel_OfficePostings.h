#pragma once
// Postings into the office automation: a filed declaration of a ledger (or
// the payroll's monthly social-security file) marks the client's obligation
// of the month it falls due in; the office's current-account movements and
// their cash twins are written and deleted together. Codes, keys and values
// travel as bound parameters.

#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"

#include "common/data/DbUnitOfWork.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlQuxorGenel {

// Integration ids of the declarations that post into the office.
enum OtoEntegrasyon {
    OtoKdv1 = 1, OtoMuhSgk = 2, OtoGecici = 3, OtoYillikGelir = 4, OtoKurumlar = 5, OtoAphb = 6, OtoKdv2 = 7
};

// The due date of a declaration (the 15th of its last month): the days of
// its integration id added; an invalid date for an id without a shift.
QDate otoVadeTarihi(qint32 integrationId, const QDate &declarationDate);
// The office's tax file of a year: <data>/_otomasyon/<folder>/<year>vergioto.wdb;
// empty for a folder name that is no plain name (separators, "..").
QString otoVergiDosyasi(const QString &folder, int year);

// Marks the client's obligation of the tax kind as declared with the amount
// (and the stamp duties) in the month the declaration falls due; every
// refusal is told to `history` (when given) and leaves the row unchanged.
[[nodiscard]] bool OTOVergiIslemYaz(const QString &otoFolder, const QString &otoMukKod, const QString &vergiKod, qint32 integrationId,
                      const QDate &declarationDate, double amount, quxor::MessageHistory *history,
                      double stampDuty = 0);

// The tax-kind code of an integration id in the office file of the
// declaration's due year (folder: the firm value OTO_Dizin); empty when none.
QString BYN_VrgEnt_IdToCode(qint32 xValue, const QDate &xDate);

// The payroll's tax-kind code of the monthly social-security file; the
// employer's automation link comes from the payroll library (bound there),
// so that other libraries get an empty text.
using OtoEntInfo = std::function<long(const FirmValues &employer, QString &folder, QString &code,
                                      quxor::MessageHistory *history)>;
void setOtoEntInfoHandler(OtoEntInfo handler);
QString gsOtoVergiKodu_str(const FirmValues &employer, QString &folder, QString &code, quxor::MessageHistory *history);

// The default stamp duty of a tax kind: type 0 the 1047 duty, 1 the 1048
// duty; with `xDamgaVarsa` only when the duty applies. 0 when none.
double OTO_VergiDamgaVergisi(const ServiceDb::DbRef &xDB, int xVergiType, const QString &xVergiKod, bool xDamgaVarsa);

// Whether the client exists in the office file; `xr_str_entPath` is then the
// folder of its linked ledger taxpayer (with a trailing separator).
[[nodiscard]] bool OTO_IsMukKodVar(const ServiceDb::DbRef &xv_var_db, const QString &xv_str_mukKod, QString &xr_str_entPath);
// A field of the client's Mukellef row in the module year database.
QVariant gf_var_getOtoField(const QString &xv_str_mukKod, const QString &xv_str_fieldName);

// Where a posting reaches the office's money files: the connection its
// statements run on and the tables' names as they write them (qualified
// inside a unit of work). `mukellef` and `vergiTurleri` name the tax file's
// tables when the unit holds that file, else "" (the tax file of the working
// year is read on its own).
struct OtoMoneyFiles {
    ServiceDb::Connection cn;
    QString cari, kasa, cariLog, kasaLog;
    QString mukellef, vergiTurleri;
};
// The names inside `unit`: file `cariFile` holds the current accounts and
// the cash, `logFile` the log, `taxFile` the tax file (-1: not in the unit).
OtoMoneyFiles otoMoneyFiles(const qx::DbUnitOfWork &unit, int cariFile, int logFile, int taxFile = -1);

// Movement kinds of the log copy.
enum OtoLogKind { OtoLogCari = 0, OtoLogKasa = 1 };
// Copies a movement's present state into its log table before it is
// rewritten or deleted; nothing when the row does not exist. Bound by the
// office library at module start; unbound, no copy is made. False with
// `error` when the copy could not be written (the posting then fails).
using OtoLogSave = std::function<bool(const OtoMoneyFiles &files, qint32 rowId, int kind, bool deleted, QString *error)>;
void setOtoLogSaveHandler(OtoLogSave handler);
bool otoLogSaveBound();

// A current-account movement (amount above 0, a registered client) with its
// cash twin when a cash amount is given, in one unit of work over the
// money and the log file (`cn` the money file, default the cash year's).
// `rowId` 0 adds, otherwise updates (its earlier state logged first); the id
// comes back. False (told) when refused or nothing was written.
[[nodiscard]] bool OTO_CariHareketKayit(qint32 &xr_lng_rowId, const QString &xv_str_mukKod, const QString &xv_str_vrgKod,
                          const QVariant &xv_var_tarih, qint32 xv_enm_tipi, qint32 xv_enm_ba, double xv_dbl_cariTutar,
                          double xv_dbl_kasaTutar, qint32 xv_enm_kasaHrktTip, const QString &xv_str_evrakNo,
                          const QString &xv_str_aciklama, const QString &xv_str_oKod1, const QString &xv_str_oKod2,
                          const QString &xv_str_oKod3, qint32 xv_enm_auto,
                          const ServiceDb::Connection &xv_ado_cn = ServiceDb::Connection());
// A cash movement (amount above 0); an existing one is logged first when
// `xLOGSave` is set.
[[nodiscard]] bool OTO_KasaHareketKayit(qint32 &xRowId, const QString &xMukKod, const QString &xVrgKod, const QVariant &xTarih,
                          qint32 xBA, double xTutar, qint32 xTipi, const QString &xEvrakNo, const QString &xAciklama,
                          const QString &xOzelKod1, const QString &xOzelKod2, const QString &xOzelKod3,
                          qint32 xOtomatik, bool xLOGSave, const ServiceDb::Connection &cn = ServiceDb::Connection());
// Deletes a current-account movement and its cash twin together (each
// logged first with `xLOGSave`); a failure leaves both and is told (false).
[[nodiscard]] bool OTO_CariHareketSil(qint32 xRowId, const ServiceDb::Connection &xCN, bool xLOGSave);
[[nodiscard]] bool OTO_KasaHareketSil(qint32 xRowId, const ServiceDb::Connection &xCN, bool xLOGSave);

// The same inside the caller's unit of work: nothing is told, the reason
// comes back in `error` and the caller rolls its unit back.
struct OtoCariHareket {
    QString mukKod, vrgKod;
    QVariant tarih;
    qint32 tipi = 1, ba = 0;
    double cariTutar = 0, kasaTutar = 0;
    qint32 kasaHrktTip = 2;
    QString evrakNo, aciklama, oKod1, oKod2, oKod3;
    qint32 otomatik = 0;
};
[[nodiscard]] bool OTO_CariHareketKayit(const OtoMoneyFiles &files, qint32 &rowId, const OtoCariHareket &m, QString *error);
[[nodiscard]] bool OTO_KasaHareketKayit(const OtoMoneyFiles &files, qint32 &rowId, const QString &mukKod, const QString &vrgKod,
                                        const QVariant &tarih, qint32 ba, double tutar, qint32 tipi, const QString &evrakNo,
                                        const QString &aciklama, const QString &o1, const QString &o2, const QString &o3,
                                        qint32 otomatik, bool log, QString *error);
[[nodiscard]] bool OTO_CariHareketSil(const OtoMoneyFiles &files, qint32 rowId, bool log, QString *error);
[[nodiscard]] bool OTO_KasaHareketSil(const OtoMoneyFiles &files, qint32 rowId, bool log, QString *error);

}  // namespace MdlQuxorGenel
