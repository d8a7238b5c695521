#pragma once
// The office's receipts and invoices without windows: the card's amount
// rules, a new document's values, the office defaults, the list's menu
// enabling, what deleting a document may do (normally and forced) and the
// selection and temporary database of a print run.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlOto {

// --- the card's amounts (receipt rule at integration 5, invoice rule at 3) ---

struct TutarSonucu {
    bool yazildi = false;    // the card's amounts were written
    bool reddedildi = false; // the edit cannot give a gross amount: keep the typed cell as it was
    QString metin;           // the refusal's text
};
QString oranSifirMetni();  // "Oran sıfırken tutardan brüt hesaplanamaz."
// Keeps "Brüt Tutar", "Kdv Tutar", "Stopaj Tutar" and "Toplam" of `card` in
// step after `column` was edited; the rates are taken as fractions rounded
// to 2 first, every amount written rounded to 2. A gross amount that would
// come from a zero rate or divisor is refused and the card left untouched.
TutarSonucu makbuzTutarKurali(int entegrasyon, const QString &column, QHash<QString, QVariant> *card);

// --- the office's defaults (first row of OTO_Firma) --------------------------

struct MakbuzVarsayilanlari {
    double kdvOrani = 20;
    double stopajOrani = 20;
    QString stopajKodu = QStringLiteral("021");
    QString matrahHesabi, kdvHesabi;
    QString gelirBelgeTuru, satisTuru, gelirKayitTuru, gelirKayitAltTuru;
};
// Null fields (or no row) keep the defaults; false with `error` on a failed read.
[[nodiscard]] bool prGetIntegrationCode(const ServiceDb::Connection &cn, MakbuzVarsayilanlari *out, QString *error = nullptr);

// --- a new document -----------------------------------------------------

struct YeniBelge {
    qint32 rowId = 0;
    QDate tarih;
    QString evrakNo;
    QString esmmId;
    int state = 0;
    QString aciklama;
};
// The new document's values: its RowId from counter 17, today repaired into
// the working period, the number after the stored "MAKBUZ"/"FATURA NO", a
// new e-SMM id, state 0, the description given. False with `error` when a
// number cannot be had.
[[nodiscard]] bool yeniBelge(const ServiceDb::Connection &cn, const QString &aciklama, YeniBelge *out, QString *error);
// Stores `evrakNo` as the last document number, on `cn` (inside the card's
// transaction).
[[nodiscard]] bool sonBelgeNoYaz(const ServiceDb::Connection &cn, const QString &evrakNo);

// The fields of Musavir_Gelir_Hareket a card writes (RowId first).
QStringList belgeAlanlari();
// Writes the card's values of those fields: a new row (and its number as
// the last one) or the row of its RowId, on `cn` in one transaction. False
// with `error`, nothing written.
[[nodiscard]] bool belgeYaz(const ServiceDb::Connection &cn, const QHash<QString, QVariant> &values, bool yeni, QString *error);

// --- the list's menu --------------------------------------------------------

struct MakbuzMenu {
    bool dokum = false, guncelle = false, sil = false;
    bool upload = false, getStatus = false, downloadPdf = false, previewPdf = false, cancel = false;
};
// On a data row: Döküm; update, delete and upload only in state 0; the state
// query in 1; download, preview and cancel in 2. Invoices count as state 0.
// A group row or an empty list disables all.
MakbuzMenu prMenuEnabled(bool dataRow, int state, bool makbuz);

// --- deleting a document ------------------------------------------------------

// Whether a posting into the ledger of `code` may still be undone on `date`.
using TarihTesti = std::function<bool(const QString &code, const QDate &date)>;
// The test against the client's (or the office's) linked ledger of the
// document's year: OTO_EntTarihKontrol leaves the date unchanged.
TarihTesti entegrasyonTarihTesti();

struct BelgeSilmeKarari {
    enum Tur { Sil, Reddet, Hata } tur = Sil;
    QString metin;
};
// prVoucherBeforeDelete_bln: a document with an office posting needs the
// office's test to pass, one with a client posting the client's; failing
// ones refuse with their two-line text. A failed read is Hata.
BelgeSilmeKarari prVoucherBeforeDelete_bln(const ServiceDb::Connection &cn, qint32 rowId, const TarihTesti &test);
// The refusal text of the two tests.
QString silmeRetMetni(bool musavirGecti, bool mukellefGecti);
// Deletes the document row (its postings are not kept by this version, so a
// document that has one is refused); false with `error`, nothing deleted.
[[nodiscard]] bool belgeSil(const ServiceDb::Connection &cn, qint32 rowId, QString *error);

// The forced deletion of a sent receipt: only a user holding the deletion
// right, then the answers Yes and No to the two questions.
constexpr int otoSilmeYetkisi = 2;  // the office's sub-module bit of the users document
QString yetkiYokMetni();            // "Bu işlem için yetkiniz yok."
bool zorlaSilmeYetkisi(int subModuleRights);
bool zorlaSilmeCevaplari(int firstAnswer, int secondAnswer);  // qx::MsgYes / qx::MsgNo
// The audit line of a forced deletion into the office's log (OTO_Silme_Log).
[[nodiscard]] bool zorlaSilmeKaydi(const ServiceDb::Connection &cn, const QString &user, const QString &evrakNo, qint32 rowId,
                                   int state, QString *error);

// --- printing ---------------------------------------------------------------

struct DokumSatiri {
    bool grup = false;  // a group row
    qint32 rowId = 0;
    QString kod;
    bool yazildi = false;
};
struct DokumSecimi {
    QList<qint32> ids;      // in selection order
    QStringList kodlar;     // each client once
    QString idListesi() const;   // "1, 2, 3"
    QString kodListesi() const;  // "'A', 'B'"
};
// The rows a print run takes: Yes reprints printed ones, No skips them.
DokumSecimi dokumSecimi(const QList<DokumSatiri> &selected, bool yenidenYazdir);
// The temporary database of a print: the three tables with the selected
// documents, their clients and their tax offices, and the view Makbuz. The
// file path in `path` (created here); false with `error`.
[[nodiscard]] bool dokumVeritabani(const ServiceDb::Connection &office, const DokumSecimi &secim, QString *path,
                                   QString *error);
QString makbuzViewSql();
// The issuer's fields of the forms, from the office's own record: _Firma1
// (its title), _Firma2 (its name), _Adres, _Vergi1 (tax office), _Vergi2
// (tax number).
QList<QPair<QString, QVariant>> dokumDegiskenleri(const ServiceDb::Connection &cn);
// Marks the documents printed.
[[nodiscard]] bool yazildiIsaretle(const ServiceDb::Connection &cn, const QList<qint32> &ids, QString *error);

}  // namespace MdlOto
