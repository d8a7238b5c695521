#pragma once
// The rules of the declaration definitions editor, without a window: per
// declaration kind the caption, the layout key, the definition table and its
// rows of a chosen table, which columns are shown and editable (by table and
// by the row's code), how a typed cell is stored, the check of an account
// expression against the chart, the KDV2 duplicate rule and the year
// placeholder of the annual descriptions.
//
// Kinds (`BeyanTip`): 0 KDV1, 1 withholding, 2 provisional tax, 3 annual tax,
// 4 KDV2, 5 KDV4; sub-kind (`GeciciTip`) of 2 and 3: 0 income, 1 corporate.

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

enum BeyanTip { BynKdv1 = 0, BynStopaj = 1, BynGecici = 2, BynYillik = 3, BynKdv2 = 4, BynKdv4 = 5 };

// The window's caption, its layout key under "Muhasebe", its help topic (0 none).
QString bynTanimBaslik(int beyanTip, int geciciTip);
QString bynTanimLayoutKey(int beyanTip);
int bynTanimYardim(int beyanTip);
// "Gelir" or "Kurum".
QString bynTanimAltTurKelime(int geciciTip);
// The definition table of the kind and the column that keys its rows.
QString bynTanimTablo(int beyanTip);
QString bynTanimAnahtar(int beyanTip);
// Whether the kind has a table list (KDV2 and KDV4 have none).
[[nodiscard]] bool bynTanimTabloListesi(int beyanTip);

struct BynTablo {
    qint32 rowId = 0;
    QString adi;
};
// The tables of the kind: the catalogue rows (common database `common`) of
// its type; withholding, provisional and annual only those whose number the
// definitions of `cn` use (corporate provisional at most 1, 2 and 4).
[[nodiscard]] bool bynTanimTablolari(int beyanTip, int geciciTip, const qx::DbConnectionPtr &common, const qx::DbConnectionPtr &cn,
                       QList<BynTablo> *out, QString *error = nullptr);
// The statement of the definition rows of a table (KDV2 and KDV4: all of theirs).
QString bynTanimSql(int beyanTip, int geciciTip, qint32 table);

// A column's state after the rules.
struct BynKolon {
    bool visible = true;
    bool editable = false;
    QString caption;  // "" keeps the column's own
};
using BynKolonlar = QHash<QString, BynKolon>;
// The columns' states on choosing a table.
BynKolonlar bynTanimTabloKurali(int beyanTip, qint32 table);
// Applied on entering a row (its values by column): the states after the table's.
BynKolonlar bynTanimSatirKurali(int beyanTip, qint32 table, const BynKolonlar &tableRule,
                                const QHash<QString, QVariant> &row);
// Tables 1 to 6, 10 and 11 of KDV1 draw the code empty.
[[nodiscard]] bool bynTanimKodBos(int beyanTip, qint32 table);

// The account-expression columns of the kind (the picker's and the check's).
QStringList bynTanimIfadeKolonlari(int beyanTip);
// A typed cell as stored: a "," becomes "." in the expression columns of
// KDV1, withholding, provisional and annual definitions.
QString bynTanimHucre(int beyanTip, const QString &column, const QString &text);
// The codes of an expression cell that match nothing in the chart of `cn`;
// empty for a cell that holds no account expression (a number row, a
// special expression of the annual definitions).
QStringList bynTanimIfadeHatali(int beyanTip, const QString &column, const QString &text,
                                const QHash<QString, QVariant> &row, const qx::DbConnectionPtr &cn);
// The warning naming the row and the column of an unreadable expression.
QString bynTanimIfadeUyari(const QString &rowName, const QString &columnCaption, const QStringList &codes);
// A picked account appended to an expression cell: alone into an empty
// cell, directly behind a closing "+" or "-", else behind a "+".
QString bynTanimHesapEkle(const QString &cell, const QString &code);

// True when another KDV2 row (Ref other than `ref`) has the same kind and rate.
[[nodiscard]] bool kdv2Tekrar(const qx::DbConnectionPtr &cn, const QVariant &ref, const QVariant &islemTur, double kdvOran,
                bool *failed = nullptr);
QString kdv2TekrarMesaj();  // "Bu işlem tipi ve oran daha önce kullanılmış!."

// The annual description with "[Year" n "]" shown as the working year less
// n, n being the number of all the digits of the text.
QString bynYilYerTutucu(const QString &text, int year);

}  // namespace MdlMuhasebe
