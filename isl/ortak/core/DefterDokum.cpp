/*
 * Gathers the database and date steps behind printing the income and expense books: stored
 * options, date ranges, reading the rows, filling a work table and recording the official print
 * date. The functions are independent and report failure through their return value. Only
 * resmiTarihYaz() changes shared state, the cached official date. The database side holds dates as
 * day numbers, while callers mostly work with QDate.
 */
#include "isl/ortak/core/DefterDokum.h"

#include "isl/ortak/core/RaporDb.h"

#include "common/data/DbSchema.h"
#include "common/data/DbStatements.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <cmath>

namespace DefterDokum {
namespace {
// Same order as defaults[] in PRMGet() and v[] in secenekYaz(). These are the stored parameter
// names, so a respelled one would lose the saved choice.
const char *const kSecenekler[] = {"Tipi", "Öncelik", "Aylik", "Harmanla"};
}  // namespace

Secenek PRMGet(const ServiceDb::Connection &cn)
{
    const Secenek def;
    const int defaults[] = {def.tipi, def.oncelik, def.aylik ? 1 : 0, def.harmanla ? 1 : 0};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const QVariant stored =
            MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Defter"), QString::fromUtf8(kSecenekler[i]),
                                    MdlQuxorGenel::PrmGivenDatabase, defaults[i], cn, &ok);
        bool number = false;
        const int n = stored.toString().trimmed().toInt(&number);
        // A failed read, a text such as "abc" or a number such as 2 falls back to the default, so
        // only 0 or 1 comes through.
        v[i] = ok && number && (n == 0 || n == 1) ? n : defaults[i];
    }
    return {v[0], v[1], v[2] != 0, v[3] != 0};
}

bool secenekYaz(const ServiceDb::Connection &cn, const Secenek &s)
{
    // Reduced to 0 or 1, the only values PRMGet() accepts back.
    const int v[] = {s.tipi != 0, s.oncelik != 0, s.aylik, s.harmanla};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("Defter"), QString::fromUtf8(kSecenekler[i]),
                                      MdlQuxorGenel::PrmGivenDatabase, v[i], cn, &ok);
        // One failure does not stop the loop; the remaining options are still written.
        all = all && ok;
    }
    return all;
}

// Starts the day after the last official print, but never before the period: with a period from 1
// January, 31 March gives 1 April, and a date in an earlier year gives 1 January.
QDate ilkTarih(qint32 donemIlk, qint32 resmi)
{
    const QDate ilk = qx::dateOfDayNumber(donemIlk);
    if (resmi <= 0)
        return ilk;
    const QDate sonraki = qx::dateOfDayNumber(resmi).addDays(1);
    return sonraki > ilk ? sonraki : ilk;
}

bool devirKdv(const ServiceDb::Connection &cn, double *kdv, QString *error)
{
    bool ok = false;
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"),
                                               MdlQuxorGenel::PrmGivenDatabase, 0, cn, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Dönem başı KDV tutarı okunamadı.");
        return false;
    }
    *kdv = mdlMainLibrary::gf_dbl_toDouble(v.toString());
    return true;
}

QList<QPair<QDate, QDate>> aralar(const QDate &ilk, const QDate &son, bool aylik)
{
    QList<QPair<QDate, QDate>> r;
    // The month loop works within one year, so a range across two years stays whole.
    if (!aylik || ilk.year() != son.year()) {
        r.append({ilk, son});
        return r;
    }
    for (int m = ilk.month(); m <= son.month(); ++m) {
        const QDate bas(ilk.year(), m, 1);
        // Split by month, 15 February to 10 April 2023 gives 15-28 February, 1-31 March and 1-10
        // April.
        r.append({m == ilk.month() ? ilk : bas, m == son.month() ? son : bas.addMonths(1).addDays(-1)});
    }
    return r;
}

bool defterleriOku(const ServiceDb::Connection &cn, const QString &giderSql, const QString &gelirSql, const QVariantList &params,
                   qx::DbRows *gider, qx::DbRows *gelir, QString *error)
{
    qx::DbStatus st;
    const auto fail = [&](const char *book) {
        if (error)
            *error = QString::fromUtf8(book) + QStringLiteral(" kayıtları okunamadı: ") + st.message;
        return false;
    };
    // Both queries get the same params, so their placeholders must agree in number and order.
    if (!DbStatements::rows(cn, giderSql, params, gider, &st))
        return fail("Gider");
    if (!DbStatements::rows(cn, gelirSql, params, gelir, &st))
        return fail("Gelir");
    return true;
}

bool altTabloYaz(const qx::DbConnectionPtr &work, const QString &table, const std::vector<QVariantList> &rows, qx::DbStatus *status)
{
    using RaporDb::kolon;
    // Each row in rows must hold its values in this order.
    const QStringList names{QStringLiteral("Tarih"),  QStringLiteral("Evrak No"), QStringLiteral("Açıklama"), QStringLiteral("Sutun1"),
                            QStringLiteral("Sutun2"), QStringLiteral("Kdv"),      QStringLiteral("Tip"),      QStringLiteral("AyGrup")};
    const char *const types[] = {"DATE", "TXT", "TXT", "DBL", "DBL", "DBL", "INT", "INT"};
    std::vector<qx::DbColumnInfo> cols;
    for (int i = 0; i < names.size(); ++i)
        cols.push_back(kolon(names.at(i), types[i], QByteArray(types[i]) == "TXT" ? 255 : 0));
    return qx::createTable(work, table, cols, status) && DbStatements::insertRows(work, table, names, rows, status);
}

int ayOf(const QVariant &tarih)
{
    // Empty or non-positive dates give 0; floor() drops a time of day.
    const double d = tarih.toDouble();
    return d > 0 ? qx::dateOfDayNumber(std::floor(d)).month() : 0;
}

QList<Ceyrek> donemler(int yil)
{
    QList<Ceyrek> q;
    for (int i = 1; i <= 4; ++i) {
        Ceyrek c;
        c.ay = i;
        c.ilk = QDate(yil, 1, 1);
        // The periods are cumulative, all starting on 1 January: i = 2 takes 1 June, adds a month,
        // steps back a day and ends on 30 June.
        c.son = QDate(yil, i * 3, 1).addMonths(1).addDays(-1);
        c.metin = c.ilk.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + c.son.toString(QStringLiteral("dd.MM.yyyy"));
        q << c;
    }
    return q;
}

bool resmiTarihYaz(const ServiceDb::Connection &cn, const QString &firmaTablo, const QDate &tarih, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("Resmi döküm tarihi yazılamadı: ") + why;
        return false;
    };
    qx::DbStatus st;
    if (!cn || !cn->begin(&st))
        return fail(st.message);
    if (!DbStatements::exec(cn, QStringLiteral("UPDATE [") + firmaTablo + QStringLiteral("] SET [Resmi Döküm Tarihi] = ?"),
                            {qx::dayNumber(tarih)}, &st) ||
        !cn->commit(&st)) {
        // Rolls back only while a transaction is open, and without &st, so the first error's text
        // is kept.
        if (cn->depth() > 0)
            cn->rollback();
        return fail(st.message);
    }
    // Updated only after the commit, so the cached date does not run ahead of the database.
    MdlQuxorGenel::MinMaxDate().officialDate = qint32(qx::dayNumber(tarih));
    return true;
}

}  // namespace DefterDokum
