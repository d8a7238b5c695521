#pragma once
// The office's tax reports and payment plans without windows: the lists of
// the criteria boxes, the SQL of the reports read straight from the tax and
// money files, the work databases of the reports that compute their rows
// (accrual / collection / payment of a client, the stage state by client and
// tax, the general state by tax, the amounts to collect, the monthly and the
// yearly payment plan), and what the report window does by report kind (its
// column setup and its print header). Each cross table is one grouped read
// of the tax file pivoted here; month texts come from the Turkish month
// names, never from the engine's or the machine's locale.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlOto {

// --- the criteria lists -------------------------------------------------------

// A two-column list of an input box: values and their texts.
struct DiziListe {
    QVariantList degerler, metinler;
};
// The tax types (Kodu, "Kodu - Adı", by Kodu); false with `error`.
[[nodiscard]] bool VergiDiziAl(DiziListe *out, const ServiceDb::Connection &tax = {}, QString *error = nullptr);
// The four stages of the tracking report.
DiziListe VergiAsamaDiziAl();
// The clients ("code - title name", by code); false with `error`.
[[nodiscard]] bool MukellefDiziAl(DiziListe *out, const ServiceDb::Connection &tax = {}, QString *error = nullptr);
// "01 - Ocak" … "12 - Aralık" for 1..12.
DiziListe ayDizisi();

// --- the work database of a report ----------------------------------------------

// A new temporary database for one report run; closed and its file deleted
// when the object goes (every path, also a failed preparation).
class RaporDb
{
public:
    RaporDb() = default;
    ~RaporDb() { kapat(); }
    RaporDb(const RaporDb &) = delete;
    RaporDb &operator=(const RaporDb &) = delete;
    // Makes the database (an open one is emptied of nothing: it is kept).
    [[nodiscard]] bool ac(QString *error);
    // The connection while open, else null; its path ("" while closed).
    const qx::DbConnectionPtr &cn() const { return cn_; }
    const QString &yol() const { return path_; }
    bool acik() const { return cn_ != nullptr; }
    // Closes the connection and deletes the database.
    void kapat();

private:
    qx::DbConnectionPtr cn_;
    QString path_;
};

// A table of the work database from the data layer's field list.
[[nodiscard]] bool raporTablosu(const RaporDb &db, const QString &table, const QStringList &fields, QString *error);
// Rows into a work table (`fields` its column names, in the rows' order), in one transaction.
[[nodiscard]] bool raporSatirEkle(const RaporDb &db, const QString &table, const QStringList &fields, const QList<QVariantList> &rows,
                                  QString *error);

// --- reports straight from the files --------------------------------------------

// Kind 5: the obligations of a tax and month with the client's name.
QString VergiDurumSQL(const QString &taxCode, int month);
// Kind 10: the accruals outside the cash (cash rows of type 3).
QString kasaTahakkukSQL();
// Kinds 12 and 13: the log of the current account and of the cash.
QString silDegisCariSQL();
QString silDegisKasaSQL();

// --- work-table reports ---------------------------------------------------------

// Kind 2: every active obligation of the client with its accrued, collected
// and paid amounts, and for an unpaid one the surcharge from its payment due
// date to `paymentDate` (rates of the common database, read once), into
// table TahTahOde. False with `error` (a missing rate table stops the run).
[[nodiscard]] bool TahTahOde_Hazirla(const QString &clientCode, const QDate &paymentDate, const RaporDb &db,
                                     const ServiceDb::Connection &tax = {}, QString *error = nullptr);
// Kind 6: per client, for each chosen tax ("," separated, trimmed) its
// accrued sum of `month` ("Ttr_<code>") and whether a row of it had each
// stage done ("Yaz_", "Ver_", "Tah_", "Ode_"), into table Aylik_Durum; a
// code without a client row gets no row.
[[nodiscard]] bool AylikDurumCn(const QString &taxCodes, int month, const RaporDb &db, const ServiceDb::Connection &tax = {},
                                QString *error = nullptr);
// Kind 7: the view SQL of part 0..5 (Toplam, Yaz, Ver, Tah, Ode, Tutar) of a month.
QString Genel_Durum_TmpTable(int month, int part);
// Kind 7: by tax of the month, the active obligations, the counts waiting in
// each stage (0 when none) and the money held, into table Durum; a tax type
// shows only with active obligations in the month.
[[nodiscard]] bool Genel_Durum_RaporuCn(int month, const RaporDb &db, const ServiceDb::Connection &tax = {},
                                        QString *error = nullptr);
// Kind 8: the declared and not yet collected amounts of `month` by client
// and chosen tax, with `balances` the client's positive current-account and
// fee balances (also for clients without open taxes), into table
// TopluTahsilRaporu. `cari` empty: the cash year's file.
[[nodiscard]] bool xxTplThslCN(const QString &taxCodes, int month, bool balances, const RaporDb &db,
                               const ServiceDb::Connection &tax = {}, const ServiceDb::Connection &cari = {},
                               QString *error = nullptr);
// The report window's SQL of kind 8 over its work table.
QString topluTahsilSQL();

// The positive-or-zero balances of every client of the current account in
// one grouped read: general (types 1, 2, 4) and fee (type 3), debit minus
// credit, rounded to 2.
struct IkiBakiye {
    double genel = 0, ucret = 0;
};
[[nodiscard]] bool cariBakiyeleri(QHash<QString, IkiBakiye> *out, const ServiceDb::Connection &cari = {},
                                  QString *error = nullptr);

// --- payment plans ---------------------------------------------------------------

// The monthly plan note (PRM_Values "OTO"/"AylikPlanNot" of the tax file).
QString aylikPlanNotu(const ServiceDb::Connection &tax = {});
[[nodiscard]] bool aylikPlanNotuYaz(const QString &note, const ServiceDb::Connection &tax = {}, QString *error = nullptr);
// The monthly plan of the clients (type 0) or groups (type 1) of `codes`:
// the declared taxes of `month` with their due dates and amounts to collect
// (Aylik_Odeme), the positive current-account and fee balances of the
// clients with a current-account card (Aylik_Odeme_Cari) and the note
// (Aylik_Odeme_Not). An open `db` is emptied and filled again (the box's
// next plan), a closed one made.
// `notMetni` turns the stored note into the printed text (the window layer
// reads the editor's rich text); none stores it as it is.
[[nodiscard]] bool pf_str_AylkOdmDB(int type, const QString &codes, int month, RaporDb &db,
                                    const ServiceDb::Connection &tax = {}, const ServiceDb::Connection &cari = {},
                                    QString *error = nullptr,
                                    const std::function<QString(const QString &)> &notMetni = {});
// The yearly plan (Yillik_Ödeme_Plani_Hazirla) of the clients or groups of
// `codes`: per client and tax the accrued amount and paid state of each
// month and the row's totals, then the client's two total rows
// (RowFormat) with the month totals accrued and to pay, into table
// YillikOdemePlan.
[[nodiscard]] bool Yillik_Odeme_Plani_Hazirla(int type, const QString &codes, const RaporDb &db,
                                              const ServiceDb::Connection &tax = {}, QString *error = nullptr);

// --- the report window by kind -------------------------------------------------------

// One column rule of a kind's setup: the fields it applies to (`alanlar`
// names, or `onek` a prefix of the field name), what it sets.
struct RaporKolonu {
    QStringList alanlar;
    QString onek;
    QString baslik;           // caption ("" keeps it)
    int genislik = -1;        // width in twips (-1 keeps it)
    QString bicim;            // format ("" keeps it)
    QString secenek;          // the column's option text ("" keeps it)
    int gorunur = -1;         // 0 hidden, 1 shown, -1 kept
    bool toplam = false;      // summed in the total row
    QString hucreStili;       // cell style
    QString grupOneki;        // group prefix
    QString grupBicimi;       // group format
};
struct RaporAyari {
    bool var = false;          // the kind has a setup routine
    bool ucOgeGizli = false;   // "Alanlar ve Özellikler", Sep1 and "Filtre" hidden
    bool aramaGizli = false;   // "Arama" hidden
    bool grupKutusuKapali = false, surukleKapali = false, satirBasligiKapali = false;
    bool otomatikSirala = false, aramaTusu = false;
    bool yatay = false;        // landscape, side margins 500
    int donukKolon = 0;
    QStringList gruplar;       // grouped by, in order; "-" prefix descending
    QStringList siralar;       // sorted by; "-" prefix descending
    QString kalinSatirAlani;   // rows whose Boolean field is True are bold
    QString digerSecenek;      // the option text of columns no rule names
    bool oncekiSecenek = false;
    bool vergiKolonlari = false;
    bool toplamSatiriYok = false;  // the rows carry their own totals: no total row  // unnamed columns are tax codes: "code - name", width 1100  // unnamed columns take the option text of the one before
    QStringList degerListeleri;  // value lists: "Mükellef Kodu", "Vergi Kodu", "KasaTipi", "CariTipi", "Grup"
    QString yerlesim;          // a grid layout to load ("Otomasyon\cariDurum")
    QList<RaporKolonu> kolonlar;
};
RaporAyari raporAyari(int kind, const QString &extra, int workingYear);
// The caption of a kind-6 field ("Ttr_<code>" the tax's name, "Yaz_…" "Y"…),
// or "" for a field the kind leaves.
QString aylikDurumBasligi(const QString &field, const std::function<QString(const QString &code)> &taxName);
// A kind-4 month field's caption ("Tutar_12" → "Aralık", "Odeme_3" → "Ö").
QString yillikPlanBasligi(const QString &field);

// What the report window hands to the print header.
struct RaporOzellik {
    int tip = 0;
    QString mukKod, vrgKod, aitAy, extra;
    int asama = 0;
    int calismaYili = 0;
};
struct RaporBasligi {
    QString baslik, altBaslik;
    bool tarih = false;  // header text 3 carries the date and time
    bool sayfayaSigdir = false;
};
// The title and subtitle of a kind (GridBaslikAta); `taxName` and
// `clientName` the names of a code.
RaporBasligi GridBaslikAta(const RaporOzellik &p, const std::function<QString(const QString &)> &taxName,
                           const std::function<QString(const QString &)> &clientName);

}  // namespace MdlOto
