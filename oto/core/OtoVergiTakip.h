#pragma once
// The month's tax work of the office without windows: the tracking query of
// a tax type, month and stage with its WHERE text (also the statistics'), the
// client restriction by client or group codes, the stage card's columns and
// values, what completing, debiting or cancelling a stage writes into the
// obligation row and which current-account movements it posts, the window's
// enabling and statistics rules, and the copy of declared amounts from one
// month to another. Texts inside these SQL texts are quoted with their quotes
// doubled (they travel to the grid and its filter, so they cannot be bound).

#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/ServiceDb.h"
#include "oto/core/OtoGridSablon.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

namespace MdlOto {

// The four stages of an obligation.
enum VergiAsama { AsamaYaz = 1, AsamaVer = 2, AsamaTah = 3, AsamaOde = 4 };
// The stage's menu key and caption ("Islem_Yaz" / "Yazılacak" …); "" for another.
QString asamaAnahtari(int stage);
QString asamaBasligi(int stage);
// The stage's done flag (ISBeyan, ISTahakkuk, ISTahsilat, ISÖdeme).
QString asamaBayragi(int stage);
// "Otomasyon\VergiTakipIslemleri\Giris\Beyan" … "\Odeme".
QString asamaAyarBolumu(int stage);

// What the tracking needs of a tax type (Vergi_Turleri).
struct VergiTuru {
    QString kodu, adi;
    int tipi = 1;  // an empty Tipi counts as 1
    bool damga1047 = false, damga1048 = false, gecikmeZammi = false;
    double varsayilan1047 = 0, varsayilan1048 = 0;
};
// The tax type of `code`; false with `error` (Turkish) when it is missing or
// cannot be read. `cn` empty: the broker's tax file.
[[nodiscard]] bool vergiTuruOku(const QString &code, VergiTuru *out, const ServiceDb::Connection &cn = {},
                                QString *error = nullptr);

// The tracking WHERE text, ending with the filter marker " · ". The cut-off
// is a "dd.mm.yyyy" text: a client registered after it is left out; "" when
// the text is no date (the caller says so, nothing is listed).
[[nodiscard]] QString VergiTakipWhereKosul(const QString &taxCode, int month, int stage, const QString &cutOffDate,
                                           bool allRows, int taxTipi = 1);
// The tracking SELECT of the window (`report` false) or of a stage's report
// form; "" when the cut-off is no date.
[[nodiscard]] QString VergiTakipSQL(const VergiTuru &tax, int month, int stage, const QString &cutOffDate, bool allRows,
                                    bool report);
// The clients of a code list (mode 0 client codes, 1 group codes) as a WHERE
// text on `alias`; an empty list, or groups without clients, match no client.
// Mode 1 reads the group's clients from `cn`; "" with `error` when it cannot.
[[nodiscard]] QString MukWhereClause(const QString &codes, int mode, const QString &alias,
                                     const ServiceDb::Connection &cn = {}, QString *error = nullptr);

// --- the stage card ---------------------------------------------------------

struct KartKolonu {
    OtoGrid::Kolon kolon;
    bool duzenlenir = false;  // editable; the rest is read-only
    QVariant deger;           // the default value
};
struct IslemKarti {
    QList<KartKolonu> kolonlar;
    bool gecikmeZammi = false;  // the tax type's Gecikme Zammı
    QString vadeTarih;          // the payment due date ("dd.mm.yyyy") when the surcharge follows the date
    QVariantList degerler() const;
    QList<OtoGrid::Kolon> sablon() const;
};
// The stage card of the client's obligation (columns, values, the surcharge
// already raised to the default date for stages 3 and 4); false with `error`
// when the obligation, the tax type or the surcharge rates cannot be read.
// `today` is the default date before its repair into the working year.
[[nodiscard]] bool Islem_FormGridAyarla(int stage, const QString &clientCode, int month, const QString &taxCode,
                                        const QDate &today, IslemKarti *out, const ServiceDb::Connection &cn = {},
                                        QString *error = nullptr);
// The card's "Toplam" after an edit: the amount and both stamp duties, and in
// stage 3 the collection difference.
double islemToplam(int stage, const QHash<QString, QVariant> &card);
// The stage card's settings key (asamaAyarBolumu) .

// --- completing, debiting and cancelling -------------------------------------

// One current-account movement a stage posts.
struct CariKayit {
    QString idAlani;  // the obligation field its new id goes to
    int tipi = 0;     // 2 tax obligation, 4 money held for the client's taxes
    int ba = 0;       // 0 debit, 1 credit
    double cariTutar = 0, kasaTutar = 0;
    int karsilik = 0;  // 3 accrual outside the cash, 2 money through the cash
    QVariant tarih;
    QString evrakNo, aciklama, ozelKod1, ozelKod2, ozelKod3;
};
// What a command writes: the obligation's fields and the movements to post
// (their ids then stored in their fields); movements to delete first.
struct IslemYazimi {
    QVariantMap alanlar;
    QList<CariKayit> kayitlar;
    QList<qint32> silinecek;
};
// The period texts of the explanation ("dd.mm.yyyy").
struct DonemMetni {
    QString baslangic, bitis;
};

// Completing the stage of `row` (the obligation's fields) from the card's
// values by caption.
IslemYazimi Islem_Tamam(int stage, const QVariantMap &row, const QHash<QString, QVariant> &card, const VergiTuru &tax,
                        const DonemMetni &period, const QDate &today);
// "Borçlandır": the collection debited to the client without money.
IslemYazimi TahsilBorclandir(const QVariantMap &row, const VergiTuru &tax, const DonemMetni &period, const QDate &today);
// The stages a cancellation from the shown stage resets, in order.
QList<int> iptalSirasi(int shownStage);
// Resetting one stage (its fields into `out`, its movements to delete).
void Islem_Iptal_Asama(int stage, const QVariantMap &row, IslemYazimi *out);
IslemYazimi Islem_Iptal(int shownStage, const QVariantMap &row);

// The postings behind the commands, inside the command's unit: the shared
// routines by default; a test puts its own in place (a failure injected).
struct HareketYazici {
    std::function<bool(qint32 &id, const MdlQuxorGenel::OtoCariHareket &m, const MdlQuxorGenel::OtoMoneyFiles &files,
                       QString *error)>
        kayit;
    std::function<bool(qint32 id, const MdlQuxorGenel::OtoMoneyFiles &files, QString *error)> sil;
};
HareketYazici varsayilanHareketYazici();

// The obligation row of the client, tax type and month from the tax file;
// empty map with `error` when it is missing or cannot be read.
[[nodiscard]] QVariantMap yukumlulukOku(const QString &taxCode, const QString &clientCode, int month,
                                        const ServiceDb::Connection &cn = {}, QString *error = nullptr);
// Writes a command into one unit over the tax file, the cash year's current
// account and its log: the movements deleted (their log copies made), the new
// ones posted with their ids into the row, the row updated; all or nothing.
// A posting of an amount of 0 or less writes nothing and keeps id 0. False
// with `error` saying why (a client missing from the cash year's office
// file, a money file that cannot be opened): then nothing is set.
[[nodiscard]] bool islemYaz(const QString &taxCode, const QString &clientCode, int month, IslemYazimi work,
                            QString *error, const HareketYazici &writer = varsayilanHareketYazici());

// --- the window's rules --------------------------------------------------------

// A stage date may still change: empty, or inside the working year's window.
bool tarihAcik(const QVariant &date);
struct IslemDurumu {
    QString popupBaslik;
    bool tamam = false, borclandir = false, guncelle = false, iptal = false, popup = false;
};
// The enabling of the current row (`row` empty: no data row).
IslemDurumu Enabled_Kontrol(int stage, const QVariantMap &row);
// Which stage items the tax type's Tipi enables (index 1..4; 0 unused), and
// the stage the window falls back to when the shown one is disabled.
QList<bool> asamaEtkin(int tipi, const QList<bool> &current);
int asamaGeriDonus(int stage, const QList<bool> &enabled);

struct Istatistik {
    qint64 toplam = 0, islenen = 0, islenecek = 0;
    QString yuzde;  // "% 40"
};
Istatistik istatistik(qint64 total, qint64 waiting);
// "#,##0" of a count ("1.234").
QString sayiMetni(qint64 n);
// The counts of a stage (all rows, the waiting ones) on the tax file; the
// user's filter `filter` appended; false with `error`.
[[nodiscard]] bool Islem_Istatistik_GNL(const VergiTuru &tax, int month, int stage, const QString &cutOffDate,
                                        const QString &filter, Istatistik *out, const ServiceDb::Connection &cn = {},
                                        QString *error = nullptr);
// The user's filter: the record source without ";" and without the base
// SQL's "·"-separated parts.
QString Islem_Istatistik_FLT(const QString &recordSource, const QString &baseSql);
// The preview's header text from the stage caption and the status-bar text.
QString Islem_OnIzle(const QString &stageCaption, const QString &statusText);
// "[ Vergi : <code> - <name> ] - [ Dönem : mm - <month> ]".
QString durumMetni(const QString &code, const QString &name, int month);

// --- copying declared amounts -------------------------------------------------

struct KopyaAylari {
    int kaynak = 0, hedef = 0;
};
// The preset months of a day.
KopyaAylari kopyaAylari(const QDate &today);
// The input box's rule: Verildi ticks Yazıldı, clearing Yazıldı clears
// Verildi (`changed` names the box changed); OK when a tax is chosen, the
// months differ and one is ticked.
bool kopyaOnay(const QString &taxCode, int source, int target, bool *yaz, bool *ver, const QString &changed = {});
struct KopyaSonucu {
    int guncellenen = 0;  // target rows written
    int atlanan = 0;      // target rows left because they were collected or paid
};
// Copies the tax type's declarations of every client from `source` to
// `target` in one transaction, with bound values; a target row already
// collected or paid is left as it is and counted. `progress` a row at a time.
[[nodiscard]] bool OTO_VergiTutarKopyala(const QString &taxCode, int source, int target, bool verildi, const QDate &today,
                                         KopyaSonucu *out, const ServiceDb::Connection &cn = {}, QString *error = nullptr,
                                         const std::function<void(int done, int total)> &progress = {});

}  // namespace MdlOto
