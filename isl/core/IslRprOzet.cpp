/*
 * Describes the account summary as a grid: its labels, the statement that lists the rows behind a
 * figure, and the template variables read from it. The three functions share one numbering, with
 * labels in columns 1 and 4 and figures in columns 2 and 5, so moving a row in one means changing
 * the other two. Nothing here runs a statement; detay returns the text and its bound values to the
 * caller.
 */
#include "isl/core/IslRprOzet.h"

namespace IslRprOzet {

// Row 0 and column 0 are allocated but left unused, so that the indexes are the window's own,
// counted from 1. The label list starts at 0: its ninth pair, Kar and Zarar, lands in row 9.
Dizi etiketler()
{
    static const char *const labels[][2] = {
        {"Dönembaşı Stok", "Net Satışlar"},
        {"Net Alışlar", "   Satışlar"},
        {"   Alışlar", "   Satış İadeleri (-)"},
        {"   Alış İadeleri (-)", "Diğer Gelirler"},
        {"Giderler", "Dönemsonu Stok"},
        {"   Genel Giderler", ""},
        {"   K. K. Edilm. Giderler (-)", ""},
        {"   Amortisman Giderleri", ""},
        {"Kar", "Zarar"},
        {"", ""},
        {"TOPLAM", ""},
    };
    Dizi d(kSatir + 1, QVector<QVariant>(kSutun + 1));
    for (int r = 1; r <= kSatir; ++r) {
        d[r][1] = QString::fromUtf8(labels[r - 1][0]);
        d[r][4] = QString::fromUtf8(labels[r - 1][1]);
    }
    return d;
}

// Looks the cell up in a fixed table, so that just the label and the two days come from the
// caller. A cell missing there, such as a total at (2, 2), gives nullopt.
std::optional<DefterDokum::OzetDetay> detay(int satir, int sutun, const QString &etiket, qint32 ilk, qint32 son)
{
    // `tutar2` is null where the figure comes from one amount column; otherwise the list gets an
    // extra column Tutar2.
    struct Hucre {
        int satir, sutun;
        const char *tablo, *kosul, *tutar, *tutar2;
    };
    // Returns stand in the opposite book: purchase returns (4, 2) are income rows of kind 15,
    // sales returns (3, 5) are expense rows of kind 2.
    static const Hucre hucreler[] = {
        {3, 2, "ISL_Gider", "[Evrak Tipi] IN ( 1, 5, 6 ) AND [Mal Alış] > 0", "Mal Alış", nullptr},
        {4, 2, "ISL_Gelir", "[Evrak Tipi] = 15", "Diğer Gelirler", "Mal Satışları"},
        // The figure's own kinds, so that the list adds up to it with the openings.
        {6, 2, "ISL_Gider", "[Evrak Tipi] IN ( 1, 3, 5, 6, 10, 11, 13 ) AND Giderler <> 0", "Giderler", nullptr},
        {7, 2, "ISL_Gider", "[Evrak Tipi] = 13 AND Giderler > 0", "Giderler", nullptr},
        {8, 2, "ISL_Gider", "[Evrak Tipi] = 12 AND Giderler > 0", "Giderler", nullptr},
        {2, 5, "ISL_Gelir", "[Evrak Tipi] <> 15 AND [Mal Satışları] > 0", "Mal Satışları", nullptr},
        {3, 5, "ISL_Gider", "[Evrak Tipi] = 2", "Giderler", "Mal Alış"},
        {4, 5, "ISL_Gelir", "[Evrak Tipi] <> 15 AND [Diğer Gelirler] > 0", "Diğer Gelirler", nullptr},
    };
    for (const Hucre &h : hucreler) {
        if (h.satir != satir || h.sutun != sutun)
            continue;
        DefterDokum::OzetDetay d;
        d.etiket = etiket.trimmed();
        d.kaynak = QString::fromUtf8(h.tutar);
        d.kaynak2 = h.tutar2 ? QString::fromUtf8(h.tutar2) : QString();
        // The label is one of the array's own texts; the dates travel bound.
        QString label = d.etiket;
        // The label stands inside a quoted SQL text, so a quote in it has to be doubled.
        label.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString second = h.tutar2 ? QStringLiteral(", [%1] AS Tutar2").arg(d.kaynak2) : QString();
        d.sql = QStringLiteral("SELECT '%1' AS Toplam, Tarih, [Evrak No], [Açıklama], [%2] AS Tutar%3, 1 AS Sira FROM %4 "
                               "WHERE ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? ) AND ( RowID > 0 ) AND ( %5 )")
                    .arg(label, d.kaynak, second, QString::fromUtf8(h.tablo), QString::fromUtf8(h.kosul));
        // In the order of the two question marks, first day before last; the union part below adds
        // no mark.
        d.degerler = {double(ilk), double(son)};
        // The union needs the same six columns on both sides, which holds because this cell has no
        // second amount.
        if (satir == 6) {
            // The groups' opening expenses are part of the figure: its first line.
            // (the day a number of our own: a bound one has no type in a union on the server)
            d.sql += QStringLiteral(" UNION ALL SELECT '%1', %2, '', 'Dönem Başı Grup Giderleri', SUM([Dönem Başı Sütun1]), 0 "
                                    "FROM ISL_Grup")
                         .arg(label)
                         .arg(ilk);
        }
        // Sira is 0 for the opening line and 1 for the book rows, so the opening stays on top even
        // beside rows of the same day.
        d.sql += QStringLiteral(" ORDER BY Sira, Tarih");
        return d;
    }
    return std::nullopt;
}

// The tens digit in a variable's name stands for a main line and the units digit for a line below
// it: _Gider20 is row 2, _Gider22 is row 4. value() gives an empty variant for a cell outside the
// array.
QList<QPair<QString, QVariant>> degiskenler(const Dizi &d, const QString &donem, const Firma &f)
{
    const auto at = [&d](int r, int c) { return d.value(r).value(c); };
    return {{QStringLiteral("_Firma1"), f.adi},          {QStringLiteral("_Firma2"), f.soyadi},
            {QStringLiteral("_Vergi1"), f.vergiDaire},   {QStringLiteral("_Vergi2"), f.vergiNo},
            {QStringLiteral("_Donem"), donem},           {QStringLiteral("_Gider10"), at(1, 2)},
            {QStringLiteral("_Gider20"), at(2, 2)},      {QStringLiteral("_Gider21"), at(3, 2)},
            {QStringLiteral("_Gider22"), at(4, 2)},      {QStringLiteral("_Gider30"), at(5, 2)},
            {QStringLiteral("_Gider31"), at(6, 2)},      {QStringLiteral("_Gider32"), at(7, 2)},
            {QStringLiteral("_Gider33"), at(8, 2)},      {QStringLiteral("_Kar"), at(9, 2)},
            {QStringLiteral("_Gelir10"), at(1, 5)},      {QStringLiteral("_Gelir11"), at(2, 5)},
            {QStringLiteral("_Gelir12"), at(3, 5)},      {QStringLiteral("_Gelir20"), at(4, 5)},
            {QStringLiteral("_Gelir30"), at(5, 5)},      {QStringLiteral("_Zarar"), at(9, 5)}};
}

}  // namespace IslRprOzet
