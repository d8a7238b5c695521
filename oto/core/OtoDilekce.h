#pragma once
// The office's papers without windows: petitions (RTF letters with client
// placeholders kept in the office's user report folder), the notary records
// and the book card of a certification run, and the page-number settings.
// The print runs' work databases hold copies of the rows they print.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace MdlOto {

// --- petitions -------------------------------------------------------------------

// "[Yeni Dilekçe]": the name of a petition never saved.
QString yeniDilekceAdi();
// <data root>_data/_rapor/_otomasyon/_kullanici/
QString dilekceKlasoru();
// <data root>_data/_rapor/_otomasyon/_normal/ (the shipped templates)
QString otoRaporKlasoru();
// A petition's name as it is kept: the data root and the petition folder
// taken out, a final ".rtf" cut, then "[", "]", "/", "\", ".", ",", ":",
// ";", "*", "?" and "%" removed.
QString dilekceAdi(const QString &given);
// Whether a chosen path lies in the petition folder (case-insensitive).
[[nodiscard]] bool dilekceKlasorunde(const QString &path);
// The petition files of the folder ("*.rtf"), by name.
QStringList dilekceDosyalari();
// The main window's entry of a petition file: caption (up to its last ".")
// and key ("KulRpr_" + the file name).
struct DilekceGirisi {
    QString caption, key;
};
DilekceGirisi dilekceGirisi(const QString &fileName);

// The placeholder a caret stands in: with the caret after the 1-based
// position `caret` of the plain text, the range (0-based start, length) of
// the "[" … "]" around it; none when a "]" or the start comes first on the
// left, or a "[" or the end on the right.
struct Aralik {
    int start = 0, length = 0;
};
std::optional<Aralik> yerTutucuSecimi(const QString &plain, int caret);

// The "Alanlar" items: caption, the field of RPR_Dilekce it inserts and its
// group (0 "Firma Bilgileri", 1 "Diğer Bilgiler"). Key: "DLK_" + ifade().
struct DilekceAlani {
    QString caption, field;
    int group = 0;
    QString ifade() const { return QStringLiteral("MK.\"") + field + u'"'; }
};
const QList<DilekceAlani> &dilekceAlanlari();
// What a "DLK_" key inserts: "[" + the key without "DLK_" + "]".
QString yerTutucu(const QString &key);

// Codes as "'a', 'b'" with every single quote inside doubled.
QString kodListesi(const QStringList &codes);

// The SELECT of the petition view over the copied tables.
QString dilekceViewSql(const QString &codeList);
// The petition run's work database (a new temporary file): Dilekce_File with
// the petition text as its one Dosya row, copies of the ticked clients, the
// tax offices, social-security directorates and activity names, the view
// RPR_Dilekce. False with the reason; `path` names a file made even then.
[[nodiscard]] bool dilekceVeritabani(const QByteArray &petition, const QStringList &codes, QString *path,
                                     QString *error, const ServiceDb::Connection &office = {},
                                     const ServiceDb::Connection &common = {});

// Removes a print run's work database (a file, or a server database).
void calismaVeritabaniSil(const QString &path);

// --- notary forms ---------------------------------------------------------------------

// The book card of a certification run.
struct DefterKarti {
    QDate ilk, son;
    QVariant sayfaAdedi = 99;
    QString sayfaTipi = QStringLiteral("Tek");
    QString cinsi;
};
DefterKarti defterKarti(int year);
// "Sayfa Adedi" as the whole number the template gets ("120,6" → 121);
// none for a text that is no number.
std::optional<int> sayfaAdedi(const QVariant &typed);

// A notary written from its card: the row `rowId` updated, or a new row with
// the next row id when it is 0 or no longer there; one unit. The row id
// written, 0 with the reason.
qint32 noterKaydet(qint32 rowId, const QVariantList &values, const QStringList &fields, QString *error,
                   const ServiceDb::Connection &office = {});
// The notary run's work database: copies of the ticked clients, tax offices,
// the notary and the activity names, the views RPR_Mukellef and RPR_Noter.
[[nodiscard]] bool noterVeritabani(const QStringList &codes, qint32 noterRowId, QString *path, QString *error,
                                   const ServiceDb::Connection &office = {}, const ServiceDb::Connection &common = {});

// --- page numbers --------------------------------------------------------------------

struct SayfaNumarasi {
    int sol = 10, ust = 10;
    QString aciklama = QStringLiteral("Sayfa No : ");
    int yaziBoyu = 10;
    bool koyu = false;
    int ilk = 1, son = 25;  // never stored
};
// The settings of "Servis\Sayfa Numaralama" (the range always 1 to 25).
SayfaNumarasi sayfaNumarasiAyari();
void sayfaNumarasiAyariYaz(const SayfaNumarasi &s);
// The refusal of a range ("" when it may print).
QString sayfaNumarasiDenetimi(const SayfaNumarasi &s);

}  // namespace MdlOto
