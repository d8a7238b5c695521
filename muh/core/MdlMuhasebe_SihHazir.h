#pragma once
// Preparing posting templates: the rules of a template's cells and the
// writes of its headers and lines, the copies within a year file and into
// another taxpayer's or year's file, the order of period-end templates, the
// removal of generated inflation templates and of empty headers, and the
// ready-made period-end templates of the quick wizard. Every change of more
// than one row runs in one transaction on the database it writes.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace MdlMuhasebe {

// Template kinds of the preparation window.
enum SihTur { SihMahsup = 1, SihKdv = 3, SihDonemSonu = 4 };

struct SihBaslik
{
    qint32 rowId = 0;
    QString adi = QStringLiteral("(Boş)");
    int tip = SihMahsup, grup = 0, siralama = 0, evrakTipi = 1, evrakTuru = 0, enflasyonTipi = 0, diger = 0;
};

struct SihSatir
{
    qint32 rowId = 0, sihirbazRowId = 0;
    bool kayit = false, stok = false;
    QString hesapKodu;
    int tutarTipi = 1, katsayiTipi = 0, ba = 2;
    QString deger, ozelKod1, ozelKod2, ozelKod3;
    int kaynak = 0;  // 0 "Manuel", 1 "Otomatik"
};

// Captions of the amount kinds, coefficient kinds and sides; "" for others.
QString sihTutarTipiAdi(int tutarTipi);
QString sihKatsayiTipiAdi(int katsayiTipi);
// The amount kinds a kind's line grid lists (value, caption), and the ones it
// offers for choosing (22 and 23 are listed in period-end templates only to
// show what the quick wizard wrote).
QList<QPair<int, QString>> sihTutarTipleri(int formType);
[[nodiscard]] bool sihTutarTipiSecilir(int formType, int tutarTipi);
QList<QPair<int, QString>> sihKatsayiTipleri();
// A new line's amount kind and value text in a kind.
int sihYeniTutarTipi(int formType);
QString sihYeniDeger(int formType);

// The value text after an amount kind is chosen (kinds 3 and 4): the kind's
// caption in braces, empty for "Formül", the period tokens for kinds 2..5
// of period-end templates.
QString prListSetValue_str(int formType, int tutarTipi);
// The value text after a coefficient kind is chosen: its caption in braces,
// empty for "(YOK)".
QString sihKatsayiDeger(int katsayiTipi);
// A value as typed: decimal commas become points, and the characters the
// line grid never takes are dropped.
QString sihDegerYazildi(const QString &typed);
QString sihHucreTemizle(const QString &typed);
// The account list of a journal line after a code is picked: the code
// appended with "|" (empty parts and blanks dropped), and the list without
// its last code (the Delete key).
QString sihHesapEkle(const QString &list, const QString &code);
QString sihHesapSonSil(const QString &list);
// The names of the line's accounts joined by "|", "·(Bulunamadı)·" when none
// has one; false (with `error`) when the chart could not be read.
[[nodiscard]] bool sihHesapAdlari(const qx::DbConnectionPtr &cn, const QString &codes, QString *names, QString *error = nullptr);

// The rules of saving a line: an empty account unposts it, a posted line
// without a side debits, a period-end formula line posted on a group account
// is refused, a line without a value is refused (unless the module is
// closing), and a formula line of kinds 3 and 4 starts with "=". False with
// the message when refused; `line` carries the stored form.
[[nodiscard]] bool sihSatirKurali(const qx::DbConnectionPtr &cn, int formType, SihSatir &line, bool isNew, bool quitting,
                    QString *error);
// Applies the rules and writes the line: a new one as the template's next
// line number.
[[nodiscard]] bool sihSatirKaydet(const qx::DbConnectionPtr &cn, int formType, SihSatir &line, bool isNew, bool quitting,
                    QString *error);
// Deletes a line; only the template's last line goes, so numbers keep no gaps.
[[nodiscard]] bool sihSatirSil(const qx::DbConnectionPtr &cn, qint32 sihirbazRowId, qint32 rowId, QString *error);
QList<SihSatir> sihSatirlar(const qx::DbConnectionPtr &cn, qint32 sihirbazRowId, bool *ok = nullptr);

// The headers a window lists: journal templates by name, the VAT template,
// or the period-end templates of a group by their order.
QList<SihBaslik> sihBasliklar(const qx::DbConnectionPtr &cn, int formType, int grup, bool *ok = nullptr);
// Writes a header; a new one takes the next number and, in period-end
// templates, that number as its order and the group given.
[[nodiscard]] bool sihBaslikKaydet(const qx::DbConnectionPtr &cn, int formType, int grup, SihBaslik &h, bool isNew, QString *error);
// Deletes headers with their lines (never the VAT header).
[[nodiscard]] bool sihBaslikSil(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, QString *error);
// Writes the same other operation into the given period-end templates.
[[nodiscard]] bool sihDigerYaz(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, int diger, QString *error);

// Copies templates with their lines into the target (the same file or
// another): new header numbers, "Kopya " names cut to 50 characters, lines
// renumbered 1, 2, 3 … in their order, formulas copied as text. The new
// headers' numbers in `yeni`.
[[nodiscard]] bool sihKopyala(const qx::DbConnectionPtr &source, const QList<qint32> &rowIds, const qx::DbConnectionPtr &target,
                QList<qint32> *yeni, QString *error);
// Replaces the target's VAT lines by the source's, unchanged.
[[nodiscard]] bool sihKdvKopyala(const qx::DbConnectionPtr &source, const qx::DbConnectionPtr &target, QString *error);
// Replaces every period-end template of the target by the source's.
[[nodiscard]] bool sihDonemSonuKopyala(const qx::DbConnectionPtr &source, const qx::DbConnectionPtr &target, QString *error);
// Opens another general-ledger year file (another taxpayer's or year's, a
// model firm's), brought to the master schema first when asked; null with
// the reason when it cannot be opened.
qx::DbConnectionPtr sihHedefAc(const QString &path, bool repair, QString *error);

// Swaps the order of two period-end templates.
[[nodiscard]] bool sihSiraDegistir(const qx::DbConnectionPtr &cn, qint32 a, qint32 b, QString *error);
// Deletes every period-end template the quick wizard wrote for inflation
// (inflation types 1 to 4) with its lines; the others stay.
[[nodiscard]] bool sihEnflasyonSil(const qx::DbConnectionPtr &cn, QString *error);
// Deletes every header but the VAT one that has no lines.
[[nodiscard]] bool sihBosBaslikSil(const qx::DbConnectionPtr &cn, QString *error);

// The quick wizard's entries of one page.
struct SihHizliGiris
{
    int tip = 0;       // 0 transfer, 1 fixed assets, 2 stock, 3 other by account, 4 other by document
    QString hesap1;    // source / account read / the account / fixed-asset account
    QString hesap2;    // target / account written / depreciation account
    QString enfHesap;  // inflation account (fixed-asset inflation account for type 1)
    QString enfHesap2; // depreciation inflation account (type 1)
    int ba = 0, tutarTipi = 3, katsayiTipi = 0;
    QString ozelKod1, ozelKod2;
};
// The template types of the first page in their order (type, caption,
// short name) for a period-end group: the inflation types only in 100 and 200.
struct SihHizliTip
{
    int tip;
    QString baslik, kisa;
};
QList<SihHizliTip> sihHizliTipler(int grup);
// The caption of a coefficient kind as the wizard's pages list it.
QString sihHizliKatsayiAdi(int tip, int katsayiTipi);
// The amount kinds a page offers for a side, and the kind a side change
// leaves: a kind of the other side switches to its counterpart (2 and 3,
// 4 and 5); on the document page the side sets the movement kind.
QList<int> sihHizliTutarlar(int tip, int ba);
int sihHizliTutarUyar(int tip, int ba, int tutarTipi);
// The name proposed for a type (and, for stock, its coefficient kind).
QString sihHizliAdOner(int tip, int katsayiTipi);
// The template name: "Adı - [first-second]".
QString sihHizliAd(const QString &adi, const SihHizliGiris &g);
// The lines of a type, numbered from 1.
QList<SihSatir> sihHizliSatirlar(const SihHizliGiris &g);
// Writes the header (kind 4, the group, order after every template of the
// table) and its lines in one transaction; the new header's number.
qint32 sihHizliYaz(const qx::DbConnectionPtr &cn, const SihHizliGiris &g, const QString &adi, int grup, QString *error);

}  // namespace MdlMuhasebe
