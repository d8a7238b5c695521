#pragma once
// The notes of the statements (MUH_Dipnot of the taxpayer year): their
// plain texts for the annual declarations and the balance-sheet report, the
// catalogue's names, and what the notes window writes: a note added or
// deleted with its table rows, the heading rows of a statement, a table row
// packed into its Values and checked. Every write is one transaction with
// bound values; a failure leaves the table as it was and says why.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The catalogue's name of a note code (MUH_XX_DipNot of the common
// database) into `name`, empty when there is none; false (with `error`) when
// the catalogue could not be read.
[[nodiscard]] bool DipNot_CodeToName(const QString &code, QString *name, QString *error = nullptr);

// The income-statement notes of the period, one line a note: the name
// fitted left to width - c - 1, ":", the value fitted right to c, with
// c = (width - 1) / 3 rounded half to even; each line ends in CR LF.
QString GelirTablo_DipNotText(int period, int width);

// The balance-sheet notes of the period: single values as "name : value",
// a table note as its name, a fill line and its heading, then its rows,
// the cells fitted to columns of (95 - n) / n and each followed by `sep`.
QString Bilanco_DipNotText(int period, const QString &sep, const QString &fill);

// A text padded to `width` (0 left, 1 right, 2 centred), or cut and ended
// with "..." when longer.
QString dipNotSigdir(const QString &text, int width, int alignment);

// The kind's number (1..5) of "dipnot1".."dipnot5", 0 for anything else.
int dipNotTur(const QString &tipi);
// The number of cells of a table kind's rows (4, 5, 3, 4), 0 for others.
int dipNotHucreSayisi(int tur);
// Whether a cell of a table kind holds an amount (written with ".").
[[nodiscard]] bool dipNotTutarHucresi(int tur, int cell);
// The column captions of a table kind as the notes window shows them.
QStringList dipNotBasliklari(int tur);

// A table row's cells as its Values: amounts with "." as decimal
// separator, the other cells as they are, joined by "|".
QString dipNotSatirPaketle(int tur, const QVariantList &cells);
// The cells of a stored Values: amounts as numbers, the others as texts.
// Empty when the text has not exactly the kind's number of cells.
QVariantList dipNotSatirAc(int tur, const QString &values);

enum class DipNotSonuc { Tamam, Kullanilmis, Sifir, DovizKullanilmis, Hata };

// A catalogue note added to the statement's period ("Bu dipnot daha önce
// kullanılmış!" when the period has it already).
struct DipNotKatalog
{
    QString kodu, adi, tipi;
    int siraNo = 0;
};
DipNotSonuc dipNotEkle(const qx::DbConnectionPtr &cn, int gb, int donem, const DipNotKatalog &k,
                       QString *error = nullptr);
// Whether the period's statement has the note; false (with `error`) when
// the notes could not be read.
[[nodiscard]] bool dipNotKullanilmis(const qx::DbConnectionPtr &cn, const QString &kodu, int gb, int donem, bool *used,
                                     QString *error = nullptr);

// Deletes a note row with its table rows of the same period and statement;
// the heading rows (period 0) stay.
[[nodiscard]] bool dipNotSil(const qx::DbConnectionPtr &cn, qint64 rowId, QString *error = nullptr);

// The value of a single-value note row, in a transaction.
[[nodiscard]] bool dipNotDegerYaz(const qx::DbConnectionPtr &cn, qint64 rowId, const QString &value, QString *error = nullptr);

// Rewrites the four heading rows of a statement: the captions of kinds 2..5
// (index 0 for kind 2), each joined by "|".
[[nodiscard]] bool dipNotBasliklariYaz(const qx::DbConnectionPtr &cn, int gb, const QList<QStringList> &captions,
                         QString *error = nullptr);

// A table row of a note as the window saves it; `rowId` 0 for a new row.
struct DipNotSatir
{
    qint64 rowId = 0;
    QString kodu, tipi;
    int gb = 0, donem = 0, siraNo = 0;
    QVariantList cells;
};
// Packs and writes the row. A currency row's total is its amount times its
// rate rounded to 2 decimals: a total of 0 gives Sifir and writes nothing;
// a currency the note's period has in another row gives DovizKullanilmis.
DipNotSonuc dipNotSatirKaydet(const qx::DbConnectionPtr &cn, DipNotSatir &row, QString *error = nullptr);

}  // namespace MdlMuhasebe
