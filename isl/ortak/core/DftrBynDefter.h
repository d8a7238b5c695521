#pragma once
// The book rules the business and freelance ledgers share, over a plain row
// (column key → value): which rows and cells of a book grid may change, be
// added or deleted; the VAT-inclusive split of the VAT buttons; the next
// document number; the withholding of an amount at a kind's rates; the
// month a row belongs to; and the list texts of the withholding kinds.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace DftrBynDefter {

using Satir = QHash<QString, QVariant>;

// The document kind of the partial VAT withholding, the only income kind
// whose rows may carry a VAT-withholding code.
constexpr int kKismiTevkifatTipi = 18;

// Grid row types as the grid reports them: 0 a data row, 2 the new row;
// anything else (a group row, no row) edits nothing.
constexpr int kVeriSatiri = 0;
constexpr int kYeniSatir = 2;

// What the grid rules allow on the current row.
struct GridKurallari {
    bool duzenlenebilir = false;  // the row may be changed
    bool silinebilir = false;     // the grid's delete (and the window's "Kayıt Sil")
    bool eklenebilir = false;     // the grid's new row
    bool kontrol = false;         // the row counts (Kontrol True)
    bool stopajVar = false;       // a withholding kind is chosen (expense book)
    bool tevkifatli = false;      // the kind of partial VAT withholding
    // The columns never typed into (computed or set by their own window).
    QStringList hesaplanan{QStringLiteral("Aylar")};
    // Whether the column of that key can be selected on the row.
    bool secilebilir(const QString &key) const;
};
// The rules for a row of type `rowType`: a data row may change when its
// date (a whole day) lies after the official print date, the new row
// always; only a counted row may be deleted; rows may be added while the
// official print date lies before the window's last day. Dates as day
// numbers (0: none).
GridKurallari gridKontrol(int rowType, const Satir &row, qint32 resmiDokumTarihi, qint32 donemSonTarihi);

// A date value (date, day number, text of a day number) as a whole day
// number; 0 without one.
qint32 gunNo(const QVariant &v);

// The split of a VAT button: the amount taken as including VAT at
// `kdvOran`, its net and its VAT, and the withholding at `stopajOran` on
// the net (0 for none).
struct KdvDahil {
    double net = 0;
    double kdv = 0;
    double stopaj = 0;
};
KdvDahil kdvDahilAyir(double tutar, double kdvOran, double stopajOran = 0);

// The document number the "Evrak No" button (and the next new row after a
// saved income row) gives: the numeric value of the text's leading number
// plus one ("0041" 42, "A-17" 1, "" 1).
QString evrakNoArtir(const QVariant &evrakNo);
// The leading number of a text as a number (VB's Val): "12/a" 12, "x" 0.
double sayiDegeri(const QVariant &text);

// Whether the withholding share of a row's VAT applies: kind 18 with a code above 0.
bool tevkifatUygulanir(const QVariant &evrakTipi, const QVariant &tevkifat);

// The withholding of an expense: kind 0 none; otherwise the base at the
// kind's rates (nullopt: the kind is unknown, the amounts stay as they are).
struct StopajOranlari {
    double gelirVergisi = 0;
    double damgaVergisi = 0;
};
struct StopajTutarlari {
    double gelirVergisi = 0;
    double damgaVergisi = 0;
};
std::optional<StopajTutarlari> stopajHesapla(double matrah, qint32 stopaj, const std::optional<StopajOranlari> &oranlar);

// The month a row belongs to, "01-Ocak" … "12-Aralık"; "" without a date.
QString aylarMetni(const QVariant &tarih);

// The withholding kinds' list text: "021 - Serbest Meslek …".
QString stopajMetni(qint32 rowId, const QString &adi);
// A VAT-withholding code's list text: "" for 0, else "601 (4/10)" and, with a
// description, " " and the description.
QString tevkifatMetni(qint32 rowId, const QString &kod, const QString &kesir, const QString &aciklama = QString());

// The VAT-withholding lists of the books (BYN_Tevkifat, common database):
// every kind by its VAT-2 code (RowId, Kdv2_Kod, Kesir, Açıklama), and the
// kinds of Tip 0 or 2 but the 250 code (RowId, Kod, Kesir, Açıklama).
QString kdv2ListeSql();
QString tevkifatListeSql();

}  // namespace DftrBynDefter
