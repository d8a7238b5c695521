#pragma once
// The clients' current accounts without windows: the start values of the
// current-account and cash movement cards and their writes, the monthly
// accounting-fee accrual as one unit of work, the current-account window's
// enabling and balance texts, the balance list by movement type, and the
// statements of a period and of a year. Every write runs in one unit over
// the cash year's money and log files and the office's tax file; codes and
// dates travel as bound values.

#include "oto/core/OtoCari.h"
#include "oto/core/OtoRapor.h"

#include "common/services/MdlQuxorGenel_OfficePostings.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlOto {

// --- the movement cards ------------------------------------------------------------

// The card's modes: 1 a general collection (type 1), 2 an accounting-fee
// collection (type 3, fixed), anything else no preset type.
enum CariKartModu { KartTahsilat = 1, KartUcretTahsilati = 2, KartSerbest = 3 };

// A day moved into the cash year's date window.
QDate kasaDonemineOnar(const QDate &day, const KasaDonemi &window);

// How a card opens: its caption, the preset values (invalid: none) and
// which of them stay changeable, and a new row's date.
struct HareketKartAcilisi {
    QString baslik;
    bool mevcut = false;
    QVariant tipi, karsilik, ba;
    bool tipiSecilir = true, karsilikSecilir = true, baSecilir = true;
    QDate tarih;  // a new row's: today in the window; invalid for an existing row
};
// The current-account card: mode, free choice, whether the row exists.
HareketKartAcilisi cariKartAcilisi(int mode, bool serbest, bool mevcut, const QDate &today, const KasaDonemi &window);
// The cash card: its movements are always of type 1.
HareketKartAcilisi kasaKartAcilisi(bool mevcut, const QDate &today, const KasaDonemi &window);

// A movement row of the money file by its id (field → value); empty when
// it does not exist (a row id of 0 included). False with `error` on a failed read.
[[nodiscard]] bool hareketOku(bool kasa, qint32 rowId, QVariantMap *row, QString *error,
                              const ServiceDb::Connection &cn = {});

// The card's write of a current-account movement with its cash twin (the
// cash amount is the movement's: counterpart 2 enters the cash, 3 stays
// outside) in one unit over the money, log and tax files. `rowId` 0 or a
// missing row adds; the id comes back. False with the Turkish reason when
// nothing was written (an amount of 0 or less, no client, a failed write).
[[nodiscard]] bool cariKartYaz(qint32 &rowId, const MdlQuxorGenel::OtoCariHareket &m, QString *error);
// The cash card's write: type 1, origin 0, an existing row logged first.
struct KasaKartDegerleri {
    QString mukKod, vrgKod, evrakNo, aciklama, o1, o2, o3;
    QVariant tarih;
    qint32 ba = 0;
    double tutar = 0;
};
[[nodiscard]] bool kasaKartYaz(qint32 &rowId, const KasaKartDegerleri &v, QString *error);

// --- the monthly accounting-fee accrual ---------------------------------------------

// The accrual date of month `month` of `year`: the stored day when it lies
// in the month, else the month's last day (a day of 0 included).
QDate tahakkukTarihi(int day, int month, int year);
// The run's two questions (month name written out).
QString tahakkukSorusu(int month);
QString tahakkukSilmeSorusu(int month);
// The stored accrual day ("Otomasyon\Cari" / "Muh Tahakkuk Gun" of the
// common definitions database, default 1) and its change.
int tahakkukGunu();
[[nodiscard]] bool tahakkukGunuYaz(int day);

struct TahakkukSonucu {
    int silinen = 0, yazilan = 0;
};
// The accrual of `month`: every earlier accrual of the month (type 3, debit,
// origin 2) deleted with its cash counterpart and its log copy, then for
// every client with an accounting card and a fee above 0 the posting
// "Muhasebe Ücreti" / "<mm>. Ay Tahakkuk" (type 3, debit, outside the cash,
// origin 2) on `date`, all in one unit: any failure leaves everything as it
// was (false with the Turkish reason). `step` is called after each client
// with the count done and the total.
[[nodiscard]] bool muhTahakkukYap(int month, const QDate &date, TahakkukSonucu *out, QString *error,
                                  const std::function<void(int done, int total)> &step = {});

// --- the current-account window ------------------------------------------------------

// A movement can be changed or deleted here unless it is a tax obligation's
// (type 2) or dated outside the cash year's window.
bool hareketDegisebilir(const QVariant &tipi, const QVariant &tarih, const KasaDonemi &window);
// An amount of the balance panes: "#,##0.00" the Turkish way, a negative in
// parentheses without its sign.
QString bakiyeMetni(double amount);
// The movement grid's statement over the clients' codes (none matches
// nothing): Borç and Alacak by BA, Otomatik, ordered by date.
WhereKosul hareketSorgusu(const QStringList &codes);

// --- the balance list (report kind 14) ---------------------------------------------

// The fields of the work table "Cari Durum Raporu" in the layer's field-list form.
QStringList cariDurumAlanlari();
// Per client the net (debit minus credit) of each movement type 1..4 from
// one grouped query pivoted by type; rows in code order.
struct CariTipBakiyesi {
    QString kod;
    double tip[4] = {0, 0, 0, 0};
    double bakiye() const { return tip[0] + tip[1] + tip[2] + tip[3]; }
};
[[nodiscard]] bool cariTipBakiyeleri(QList<CariTipBakiyesi> *out, QString *error, const ServiceDb::Connection &cari = {});
// The work table filled: every client of the crosstab with its record's
// fields (Null as empty) and the four type columns and Bakiye.
[[nodiscard]] bool cariBakiyeListesiHazirla(const RaporDb &db, QString *error, const ServiceDb::Connection &cari = {},
                                            const ServiceDb::Connection &tax = {});
// What the report window lists of it: the clients with a balance above 0.
QString cariBakiyeListesiSQL();

// --- the statements ----------------------------------------------------------------

// The statement of the clients from `ilk` to `son`: for each client one
// "Devreden" row over the movements before `ilk` (no date, its debit and
// credit sums), then the range's movements; ordered by client, the carried
// row first, then by date. Columns: Mükellef Kodu, Mükellef, Sira (0 the
// carried row), Tarih, Evrak No, Açıklama, Tipi, Borç, Alacak, Özel Kod 1..3.
// `mukellef` and `cari` name the tables as the connection reaches them.
struct EkstreSorgusu {
    QString sql;
    QVariantList params;
};
EkstreSorgusu ekstreSorgusu(const QStringList &codes, const QDate &ilk, const QDate &son, const QString &mukellef = QStringLiteral("[Mukellef]"),
                            const QString &cari = QStringLiteral("[Cari_Hareket]"));
// The statement's rows in the work table "CariEkstre" (Tipi by its name),
// read in one unit over the tax file and the money file.
[[nodiscard]] bool ekstreHazirla(const QStringList &codes, const QDate &ilk, const QDate &son, const RaporDb &db, QString *error);
// The query of the template's "RS1" over that table.
QString ekstreRaporSQL();

// The yearly statement: the movements of `year` joined to their clients
// (Grup, Mükellef Kodu, Tarih, Evrak No, Açıklama, Tipi, Borç, Alacak and
// the signed Bakiye), the one client when `code` is given, by date, from
// the year's own files of the office folder into the work table
// "CariYillik". False without `error` when the year has no current-account
// file (no report, no message); false with `error` on a failed read.
[[nodiscard]] bool yillikEkstreHazirla(const QString &officeDir, int year, const QString &code, const RaporDb &db,
                                       QString *error);
QString yillikEkstreRaporSQL();

}  // namespace MdlOto
