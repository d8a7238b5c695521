#pragma once
// What the ledger books need besides their report data, without windows:
// the template files of a report, the card defaults of the trial balance,
// the journal book and the ledger books, the report titles and variables,
// the carried-forward totals, the official print date, and the report data
// of the general and subsidiary ledger books and of one account's
// subsidiary ledger, each in a new temporary database.

#include "common/data/DbConnection.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace MdlMuhasebe {

// --- templates ---------------------------------------------------------------------
// The general ledger's standard template folder under the data root.
QString muhRaporKlasoru();
// Template files of a report, sorted: names beginning with `reportName` and
// ending in ".qxr", or in ".DMX.qxr" for the dot-matrix variant.
QStringList muhRaporSablonlari(const QString &reportName, bool dmx);

// --- trial balance -------------------------------------------------------------------
struct MizanKart
{
    QDate ilkTarih, sonTarih;
    QString ilkKod, sonKod;
    bool sadeceAna = false, bakiyesiz = false, calismayan = false;
    bool acilis = true, kapanis = true;
    MdlQuxorOrtakRapor::MizanOzelKod ozelKod;
    // 2 always, 1 with opening vouchers, 4 with closing vouchers.
    long fisTipMask() const { return 2 | (acilis ? 1 : 0) | (kapanis ? 4 : 0); }
};
// The card as it opens: the code and date extremes of the year file (the
// year's first and last day without vouchers), the type checks on.
MizanKart mizanKartOku(const qx::DbConnectionPtr &cn, int yil);
// Month item 0 the whole year, 1..12 that month.
std::pair<QDate, QDate> mizanAyAraligi(int ay, int yil);
// The report title.
QString MizanAck_Hazirla(const MizanKart &kart, bool dmx);
// The code column's width in characters over RPR_Mizan of the work database.
int mizanKodGenisligi(const qx::DbConnectionPtr &work, bool seviye, bool dmx);
// Three blanks per "." of the code before the text (the levelled view).
QString mizanSeviyeli(const QString &text, const QString &code);

// --- journal book ----------------------------------------------------------------------
struct YevmiyeKart
{
    bool tarihAraligi = true;  // "Tarih", else "Yevmiye No"
    QDate ilkTarih, sonTarih;
    qint64 ilkNo = 0, sonNo = 0;
    bool araHesap = true, muavinHesap = true, birlestirilmis = false;
    QString aciklama = QStringLiteral("1 No Ack");
    int hkodBirlestir = 0;
    bool tekrarla = true, araToplam = false, aylik = false;
};
// The saved options of the year file and the range defaults.
YevmiyeKart yevmiyeKartOku(const qx::DbConnectionPtr &cn);
void yevmiyeKartYaz(const YevmiyeKart &kart);
// The extra condition of the report data.
QString yevmiyeAralikKosulu(const YevmiyeKart &kart);
// The date of the voucher with that journal number (active or not); an
// invalid date when there is none.
QDate puYevNoTarih_dat(const qx::DbConnectionPtr &cn, qint64 yevNo);
// The debit and credit totals of every active voucher before the range.
[[nodiscard]] bool GetDevirTutar(const qx::DbConnectionPtr &cn, const YevmiyeKart &kart, double *borc, double *alacak,
                   qx::DbStatus *status = nullptr);
// The template's query over the report table.
QString yevmiyeRaporSql(const YevmiyeKart &kart, const QString &table, const QString &orderTail);
// Records the official print date in the firm row and the period window.
[[nodiscard]] bool resmiDokumTarihiYaz(const qx::DbConnectionPtr &cn, const QDate &date, qx::DbStatus *status = nullptr);

// --- general and subsidiary ledger books ---------------------------------------------
enum KebirMuavinMod { MuavinDefteri = 0, KebirDefteri = 1 };
// Builds tbl_kebiræ and tbl_kebirGroupæ (mode 1; `ana`: one row per voucher
// and main account) or tbl_muavinæ and tbl_muavinGroupæ (mode 0, every
// account of `ilkKod`: the account itself and those under it after a ".")
// with carried-forward rows and running balances. "" on a database error.
QString prReportTempFile_str(const qx::DbConnectionPtr &cn, int mod, const QDate &ilkTarih, const QDate &sonTarih,
                             const QString &ilkKod, const QString &sonKod, bool ana, qx::DbStatus *status = nullptr);
// The carried-forward text of a first date.
QString devredenMetni(const QDate &ilkTarih);

// --- subsidiary ledger of one account ----------------------------------------------------
// Builds RPR_Muavin for one account (a detail account, or every account
// under a group code) between two dates (empty: the working year), of the
// voucher types of the bits (0: every type), with the nine patterns (chart,
// header, line). "" with `found` false when the account does not exist; ""
// with a status on a database error.
QString muavinRaporVerisi(const qx::DbConnectionPtr &cn, const QString &hesapKodu, const QString &ilkTarih,
                          const QString &sonTarih, int yil, long fisTipBits,
                          const MdlQuxorOrtakRapor::MizanOzelKod &ozelKod, bool *found, qx::DbStatus *status = nullptr);

}  // namespace MdlMuhasebe
