/*
 * Builds the parameterised query that lists employees for a month, deletes a chosen set of them,
 * and counts a month's timesheets with missing occupation codes. Exit dates are sorted into none,
 * inside the period or outside it, once in SQL for the list and once in C++ for a single value, so
 * both must change together. Database failures come back through an error text.
 */
#include "prs/core/MdlPersonel_SicilListe.h"

#include <QtCore/QDate>

namespace MdlPersonel {

namespace {

// Turns a date into days since 30 December 1899, so 1 January 1900 gives 2; a time of day is
// dropped. Null gives 0, which the caller reads as no date.
double gunOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return double(QDate(1899, 12, 30).daysTo(v.toDate()));
    return v.toDouble();
}

}  // namespace

int prSicilFetch_int(const QVariant &exitDate, double firstDay, double lastDay)
{
    const double out = gunOf(exitDate);
    if (out == 0)
        return FetchYok;
    return out >= firstDay && out <= lastDay ? FetchBuDonem : FetchFarkliDonem;
}

void prSicilListeSorgu(const SicilSorgu &ask, QString *sql, QVariantList *params)
{
    // The month's first-timesheet default decides who is listed: an employee
    // without one is not (the join's condition stands in the WHERE part).
    QString s = QStringLiteral(
        "SELECT CASE WHEN q.[Çıkış Tarihi] IS NULL THEN 0 "
        "WHEN q.[Çıkış Tarihi] >= ? AND q.[Çıkış Tarihi] <= ? THEN 1 ELSE 2 END AS Fetch, "
        "q.*, PD.[Ücret Tipi] AS [PD.Ücret Tipi] "
        "FROM QUERY_Isci q LEFT JOIN PRS_PuanDef PD ON PD.Kodu = q.Kodu "
        "WHERE ( PD.Ay = ? ) AND ( PD.fld_00_puanNoæ = 1 )");
    // Values bind by position: the two CASE bounds come first, then the month.
    QVariantList p{ask.firstDay, ask.lastDay, ask.month};
    if (ask.onlyJob) {
        // With a period of days 100 to 130, an exit on 100 is still listed and one on 99 is not.
        s += QStringLiteral(" AND ( q.[Giriş Tarihi] <= ? ) AND ( ( q.[Çıkış Tarihi] IS NULL ) OR ( q.[Çıkış Tarihi] >= ? ) )");
        p << ask.lastDay << ask.firstDay;
    }
    s += QStringLiteral(" ORDER BY q.Kodu");
    *sql = s;
    *params = p;
}

// Stops at the first failure; `deleted` then holds how many codes succeeded before it.
bool puPersonelSilListe(const ServiceDb::Connection &cn, const QStringList &codes, int *deleted, QString *error)
{
    int n = 0;
    for (const QString &code : codes) {
        if (!puPersonelSil(cn, code, error)) {
            if (deleted)
                *deleted = n;
            return false;
        }
        ++n;
    }
    if (deleted)
        *deleted = n;
    return true;
}

QString puIsgucuPuantajYok_str() { return QStringLiteral("İlgili dönem puantajı yapılmamış!"); }

QString puIsgucuMeslekKodu_str()
{
    return QStringLiteral("Meslek kodu girilmemiş personeller var.\r\nLütfen 'Meslek Kodu' bilgilerini tamamlayınız.");
}

IsgucuSayim prIsgucuSayim(const ServiceDb::Connection &cn, int month)
{
    IsgucuSayim r;
    const ServiceDb::Rows rows = ServiceDb::query(
        cn,
        QStringLiteral("SELECT COUNT(*), SUM( CASE WHEN COALESCE( i.[Meslek Kodu (İşkur)], 0 ) = 0 "
                       "AND COALESCE( p.[Sigorta Kolu], 0 ) > 0 THEN 1 ELSE 0 END ) "
                       "FROM PRS_Puantaj p LEFT JOIN PRS_Isci01 i ON i.Kodu = p.[Personel Kodu] "
                       "WHERE p.[Ait Olduğu Ay] = ?"),
        {month});
    if (!rows.ok || rows.rows.isEmpty()) {
        r.error = QStringLiteral("Dönemin puantajları okunamadı: ") + rows.error;
        return r;
    }
    r.ok = true;
    r.puantaj = rows.rows.first().value(0).toLongLong();
    // A timesheet without a matching employee row also counts as lacking a code if insured. With
    // no timesheets SUM is NULL, which reads as 0.
    r.meslekKoduYok = rows.rows.first().value(1).toLongLong();
    return r;
}

}  // namespace MdlPersonel
