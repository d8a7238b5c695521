#pragma once
// The vouchers of the period-end run: built line by line in the voucher work
// database (kind 0, with a copy of the year's chart) and saved as one voucher
// into a year file through the posting class; the closing lines that reverse
// every balance of the year; the next year's opening lines from the year
// before's closing voucher (puAcilisSatirlari_obj, MdlMuhasebe_FisUret.h); the
// guard against an opening voucher inside the next year's official print
// date; the cancel of a period's vouchers. No widgets: messages go through
// the program's message seam.

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class clsEnfProcessList;

namespace MdlMuhasebe {

// The work database of the run with the chart of `year` (the open year
// file when null) copied into it, its work lines emptied; null with the
// reason in *error.
qx::DbConnectionPtr DSONU_TmpfileOpen(const qx::DbConnectionPtr &year = nullptr, QString *error = nullptr);
// Closes the work database and deletes its file.
void DSONU_TmpfileClose(qx::DbConnectionPtr &work);

// One work line: the absolute amount to 2 decimals (0 writes nothing) on the
// given side, on the other side when the amount is negative. An empty
// document number becomes "KPN-GRP:" and the group.
[[nodiscard]] bool DSONU_TmpYDRecord(const qx::DbConnectionPtr &work, const QString &code, double amount, int ba, const QString &ozelKod1,
                       const QString &ozelKod2, const QString &ozelKod3, const QString &evrakNo, int grup = 0,
                       QString *error = nullptr);

struct FisUretSatir;
// Replaces the work lines by the lines (account, side, amount) in one
// transaction, each with the description and Özel Kod 1 `text`; amounts
// that round to 0 and lines without an account are left out.
[[nodiscard]] bool DSONU_TmpYDYaz(const qx::DbConnectionPtr &work, const QList<FisUretSatir> &lines, const QString &text,
                    QString *error = nullptr);

// A voucher the run saved with an after-action (kind 1 correction, 2
// temporary cancel, 3 delete with a backup).
struct DsonuDigerSatir
{
    qint32 rowId = 0;
    QDate tarih;
    QString aciklama, ozelKod1;
    int digerTip = 0;
};

// Saves the work lines as one voucher of the type into the target year
// file. Types 1 and 5 rewrite the file's single voucher of that type in
// place (its lines replaced, its journal number reset to 0); other types
// start a new voucher. The voucher's RowID; 0 when nothing was kept (no
// line, both totals 0); -1 on a failure (*error says why; nothing is
// half-written).
[[nodiscard]] qint32 DSONU_SaveMainFile(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &target, const QString &aciklama,
                          const QDate &tarih, int fisTipi, int kaynak, int digerTip = 0,
                          QList<DsonuDigerSatir> *diger = nullptr, QString *error = nullptr);

// The closing lines of the year into the work lines: every account's
// balance over the active vouchers other than closing ones, reversed.
[[nodiscard]] bool DSONU_FisKpns(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &year, QString *error = nullptr);

// The opening lines of the working year into the work lines, from the year
// file of the year before ("'2023' yılı bulunamadı!..", "'2023' yılı kapanış
// fişi bulunamadı!.." when it has none); false when nothing was written.
[[nodiscard]] bool MUH_FisAcls(const qx::DbConnectionPtr &work, QString *error = nullptr);

// Whether the opening voucher of a year file (the next year's) may be
// written on `date`: refused when the date lies on or before the file's
// official print date, or when the file holds more than one active opening
// voucher. "" when allowed, else the Turkish reason.
QString DSONU_AcilisKontrol(const qx::DbConnectionPtr &nextYear, const QDate &date);

// Deletes the active vouchers of a period's source (Ay + 3, 4..7) with their
// lines in one transaction; the number of vouchers deleted, -1 on a failure.
int DSonu_IslemSil(const qx::DbConnectionPtr &year, int ay, QString *error = nullptr);

// --- template evaluation -----------------------------------------------------------

// A value of the manual closing-values list: an account and what the run takes.
struct DsonuManuelDeger
{
    QString kodu;
    double deger = 0;
};

// What a template's evaluation needs of its run: the work database, the
// period's end E, the group row's number (balances of a group above 240 run
// to E + 2 days, so a next-year template sees the opening voucher), the
// "DSMsor" option, the inflation process list, the message history (each
// message begins with the template's label) and the questions it asks.
struct DsonuSihBaglam
{
    qx::DbConnectionPtr work;
    QDate E;
    int grup = 100;
    bool dsmSor = false;
    clsEnfProcessList *liste = nullptr;
    QStringList *mesajlar = nullptr;
    QString sablonAdi;
    // One detail account for a group ("" cancels); unset: the account picker.
    std::function<QString(const QString &grup, const QString &aciklama)> hesapSec;
    // A number for a manual line without an account; false when cancelled.
    std::function<bool(const QString &soru, const QString &baslik, double *deger)> sayiSor;
    // The manual closing values of an account pattern up to E (the tool
    // frame's manual closing-values mode in the program).
    std::function<QList<DsonuManuelDeger>(const QString &desen, const QDate &E, bool chSorma)> manuelDegerler;
    // The first read or write of the evaluation that failed, in Turkish: the
    // template stops at its line instead of taking the figure for 0.
    QString hata;
};

// The manual closing values when a run gives no question of its own; the
// module binds the tool frame's mode at its start.
using DsonuManuelHandler = std::function<QList<DsonuManuelDeger>(const QString &desen, const QDate &E, bool chSorma)>;
void setDsonuManuelHandler(DsonuManuelHandler handler);

// "<name> sihirbazında" padded to 70 characters, or cut to 67 and "...".
QString dsonuSihirbazEtiketi(const QString &name);

// An account's total up to the day over the voucher types of the set (1
// opening, 2 the period's collection, payment and journal vouchers; closing
// vouchers never count): kind 2 debit balance, 3 credit balance, 4 debit
// total, 5 credit total, others 0.
// False (with `error`) when the journal could not be read.
[[nodiscard]] bool prTutarToplam_dbl(const QString &code, const QDate &date, int kind, int set, const qx::DbConnectionPtr &cn,
                                     double *total, QString *error = nullptr);

// The template's lines copied into the working table MUH_SihirbazHesap.
[[nodiscard]] bool DSONU_SihirbazYukle(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, long rowId, QString *error = nullptr);

// Evaluates template `rowId` of the year file for date D into the work lines
// (emptied first); an inflation template whose base account is a group runs
// once for each of its detail accounts with a balance on D, into the same
// lines. Account problems go to the message history; false on a database
// failure.
[[nodiscard]] bool DSONU_IslemSIH(const qx::DbConnectionPtr &year, long rowId, const QDate &D, DsonuSihBaglam &b, QString *error = nullptr);

// The stock's moving-average coefficient of an account up to E (kind 500):
// the opening restated from the year before's end and each month's debits
// from their month, over their plain sum, to 5 decimals; 1 when that is 0.
// Its dates go into the current row of the process list; a missing index
// goes into `eksik`. False (with `error`) when the journal could not be read.
[[nodiscard]] bool DSONU_IslemSIH_StokHrkOrt(const QString &base, const QDate &E, const qx::DbConnectionPtr &year, double *k,
                                             clsEnfProcessList *list = nullptr, QString *eksik = nullptr,
                                             QString *error = nullptr);

// The movement-by-movement adjustment of a template's base detail account up
// to D into the work lines: each movement the stored query
// "muh_enf_digerHrktLoop" gives, restated from its day to D; differences
// above 0 on the base account, their sum on the counter account, both with
// "{ENF}". Account problems go to the message history.
[[nodiscard]] bool DSONU_IslemSIH_HrktLoop(const qx::DbConnectionPtr &year, long rowId, const QDate &D, DsonuSihBaglam &b,
                             QString *error = nullptr);

}  // namespace MdlMuhasebe
