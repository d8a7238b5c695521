#pragma once
// The fixed-asset register of a taxpayer (DBS_Demirbas, DBS_Hareketler in
// its demirbas.wdb, every year in one file): held-on-date selections,
// movement totals, the movement writer, the depreciation and inflation
// adjustment of an asset, the period run over all assets, and the vouchers
// of movements, purchases and sales posted through ClsMUH.
//
// Every operation takes the register as a DbasRef: its own connection, or a
// connection of another file (the taxpayer-year file, in a unit of work)
// that reaches the register by its qualifier. A posted movement is written
// on the voucher's connection, so a movement and its voucher land together
// or not at all.

#include "common/data/DbConnection.h"
#include "muh/core/clsEnfProcessList.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace mdlDemirbas {

// Movement types of DBS_Hareketler.
enum HareketTipi : int {
    Alis = 1,
    DuzeltmeDemirbas = 2,
    Amortisman = 3,
    Satis = 4,
    YenidenDegerleme = 5,
    DuzeltmeAmortisman = 6,
};

struct DbasRef
{
    qx::DbConnectionPtr cn;
    QString path;       // the register file
    QString qualifier;  // "" on the register's own connection

    DbasRef() = default;
    DbasRef(qx::DbConnectionPtr own);  // NOLINT: the register's own connection
    // The register reached through a connection of another file.
    static DbasRef via(qx::DbConnectionPtr cn, const QString &registerPath);
    // "[DBS_Hareketler]" or "<qualifier>.[DBS_Hareketler]"
    QString table(const QString &name) const;
    explicit operator bool() const { return bool(cn); }
};

// --- the register ------------------------------------------------------------
// "SELECT * FROM <DBS_Demirbas> WHERE ( <day> BETWEEN [Alış Tarihi] AND ... )":
// held from the purchase date up to and including the sale date, unsold ones
// up to 50 years from now. `codeList`: codes quoted and joined by commas.
QString puDmrbsTarihteSql_str(const QDate &date, const QString &codeList, const DbasRef &reg = DbasRef());
// The held rows, addressed by row and field name.
struct DbasTable
{
    qx::DbRows rows;
    int count() const { return int(rows.rows.size()); }
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const;
    double number(int row, const QString &field) const;
    qint32 longValue(int row, const QString &field) const;
    QDate date(int row, const QString &field) const;
    [[nodiscard]] bool flag(int row, const QString &field) const;
};
// ok false (and *error) when the selection could not be read.
DbasTable puDmrbsTarihteListe_cls(const DbasRef &reg, const QDate &date, const QString &codeList, bool *ok = nullptr,
                                  QString *error = nullptr);
// Assets held on the date; -1 when the register could not be read.
qint32 puDmrbsTarihteKayit_lng(const DbasRef &reg, const QDate &date);
// Sum of one type's amounts between the start (empty: 1 January 1950) and the
// end date moved by the day offset, both inclusive, to 2 decimals.
double puDmrbsHrktTplm_dbl(const DbasRef &reg, const QString &code, int type, const QDate &endDate, int dayOffset = 0,
                           const QDate &startDate = QDate());
// The latest movement date of any type but a sale; invalid when none.
QDate puDmrbsHrktSonTarih_dat(const QString &code, const DbasRef &reg);
// The latest date strictly before `date`: kind 3 purchase or depreciation,
// kind 2 purchase, adjustment or revaluation.
QDate puDmrbsHrktOncekiTarih_dat(const QString &code, const QDate &date, int kind, const DbasRef &reg);
// The number of year-end (December) depreciation movements.
int puDmrbsAmortYilSayisi_int(const DbasRef &reg, const QString &code);
// The movement writer: updates the asset's movement of that type and date,
// or adds one with a new RowId; amount to 2 decimals. In one transaction of
// its own (a savepoint inside the caller's); false, with nothing written and
// the reason in *error, when a statement failed.
[[nodiscard]] bool puDmrbsHrktKayit(const DbasRef &reg, const QString &code, const QDate &date, double amount, int type,
                                    qint32 link, QString *error = nullptr);
// The link of the asset's movement of that type and date; 0 when none.
qint32 puDmrbsHrktLink_lng(const DbasRef &reg, const QString &code, const QDate &date, int type);
// The last day of the date's calendar quarter.
QDate puCastPeriod_dat(const QDate &date);

// --- depreciation and the period run -----------------------------------------
struct RunProgress
{
    std::function<void(int count)> start;
    std::function<void()> step;
    std::function<void()> finish;
};

// The period run over the assets held on the end date: type 3 depreciation,
// type 2 inflation adjustment (into `process`), any other type walks the
// list. `messages` collects what the user is told at the end. Each asset's
// movements and vouchers are one unit of work on the taxpayer-year
// connection (the register reached through it); an asset whose unit fails
// is left as it was and named in the messages. The count of assets walked,
// -1 when the register could not be read.
int puDmrbsDonemIslem(const DbasRef &reg, int type, const QDate &startDate, const QDate &endDate, bool post,
                      QStringList &messages, clsEnfProcessList *process = nullptr, const RunProgress &progress = {},
                      const QString &codeList = QString(), bool finalYear = false);
// True once the last run produced an amount above 0.
[[nodiscard]] bool puDmrbsIslemYapildi_bln();

// The depreciation of the asset in `row` for the period; false when its
// movement or voucher could not be written (the reason in `messages`).
[[nodiscard]] bool puDmrbsAmortisman(const DbasRef &reg, const DbasTable &assets, int row, const QDate &startDate,
                       const QDate &endDate, bool post, QStringList &messages, bool finalYear);
// The period amount alone, without writing (also used by the depreciation).
double puDmrbsAmortismanTutar_dbl(const DbasRef &reg, const DbasTable &assets, int row, const QDate &startDate,
                                  const QDate &endDate, QStringList &messages, bool finalYear);
// The purchase amount corrected for credit interest.
double prDmrbsDzltmTtr_dbl(double amount, const QDate &purchase, const QDate &periodEnd, const QDate &creditEnd,
                           double interest);
// True when every named account field of the row holds a detail account of
// the taxpayer-year chart; otherwise one message naming the failing fields.
[[nodiscard]] bool prDmrbsHesapKontrol_bln(const DbasTable &assets, QStringList &messages, int row, const QStringList &fields);

// --- price index and inflation adjustment ------------------------------------
// The index table from the common parameter ("tcmb", "yi-üfe ratio"): read
// once, kept until reset. Tests and a changed parameter call the reset.
void puUfeTabloSifirla();
void puUfeTabloYukle(const QString &csvText);  // replaces the table (tests, the index window)
// The shipped month, else the office's typed one; 0 when neither.
double prUfeEndeksOku_dbl(int year, int month);
// Whether the month comes with the program (its cell cannot be typed).
[[nodiscard]] bool puUfeEndeksGonderildi(int year, int month);
// Keeps a month the program does not ship as the office typed it ("" takes
// it away); a shipped month, a value not above 0 or a failed write is a
// failure with its Turkish message.
[[nodiscard]] bool puUfeEndeksYaz(int year, int month, const QString &value, QString *hata);
double puUfeEndeks_dbl(int year, int month);
double puUfeEndeksTarih_dbl(const QDate &date);
// "<ay/yıl> Yİ-ÜFE endeksi tanımlı değil" when the table holds no index for
// the date's month (an invalid date too), "" when it does: a run that needs
// the month stops with it instead of computing with 0.
QString puUfeEksik_str(const QDate &date);
// The carrying coefficient between two dates to 5 decimals; 1 when an index
// is missing. Writes the five coefficient cells into the process list.
double prDmrbsTasimaKatsayi_dbl(const QDate &lastDate, const QDate &periodDate, clsEnfProcessList *process);
// The adjustment of the asset in `row` for the period end: one voucher of
// four lines. False when a movement or the voucher could not be written.
[[nodiscard]] bool puDmrbsDuzeltme(const DbasRef &reg, const DbasTable &assets, int row, const QDate &periodEnd, bool post,
                     QStringList &messages, clsEnfProcessList *process);
int puEnf2023Karsilastir_int(const QDate &date);
// The price-index window: bound by the general-ledger library. In pick mode
// (a date given) the picked coefficient, with the date written back; 0 when
// cancelled or when no window is bound.
using UfeWindowHandler = std::function<double(const QString &description, QDate *date)>;
UfeWindowHandler setUfeWindowHandler(UfeWindowHandler handler);
double puDmrbsUfeOranTablosu_dbl(const QString &description, QDate *date = nullptr);

// --- postings -----------------------------------------------------------------
enum EntegreFlag : int { FisAc = 1, FisKapat = 4, FisAcKapat = 5 };
// One movement and, when it is posted, its debit and credit line in the
// voucher opened by flag 1 and closed by flag 4. A movement rewritten
// without posting keeps the voucher it had and brings the voucher's lines of
// that movement to the new amount. False when anything failed: with flag 4
// the whole sequence is then rolled back.
[[nodiscard]] bool puDmrbsHrktEntegre(const DbasRef &reg, const QString &code, const QDate &date, int type, double amount,
                        bool post, const QString &debit, const QString &credit, const QString &code1,
                        const QString &code2, const QString &code3, int flags, QString *error = nullptr);
// The line and header texts of a movement type's voucher.
QString puHareketSatirAck_str(int type, const QString &code);
QString puHareketBaslikAck_str(int type, const QString &code);

struct AlisFisi
{
    QString code, header, line;
    QDate date;
    QString code1, code2, code3, documentNo;
    double amount = 0, vat = 0;
    QString assetAccount, vatAccount, counterAccount;
};
// The purchase voucher's RowID; 0 when none was written (the user told why).
qint32 puDmrbsAlisMuh_lng(const AlisFisi &f);

struct SatisFisi
{
    QString code, header;
    QDate date;
    QString code1, code2, code3, documentNo;
    double purchaseAmount = 0, amount = 0, vat = 0;
    QString saleAccount, vatAccount, receivableAccount, depreciationAccount, assetAccount, gainAccount, lossAccount;
};
qint32 puDmrbsSatisMuh_lng(const DbasRef &reg, const SatisFisi &f);

}  // namespace mdlDemirbas
