/*
 * Reads the fixed-asset register and writes its movements, over either the register's own
 * connection or one of another file. A DbasRef carries the connection and the qualifier, and the
 * statements that run name their tables through DbasRef::table, so the same code serves both.
 * Dates go into the queries as day numbers made by day and come back through qx::dateOfDayNumber.
 * The queries for a single figure answer a failed read with a fixed value (0, -1 or an invalid
 * date), while the list and the writer report failure separately.
 */
#include "muh/core/mdlDemirbas.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/SqlDialect.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDateTime>

namespace mdlDemirbas {

using mdlMainLibrary::gf_dbl_round;

namespace {

const QString kHareket = QStringLiteral("DBS_Hareketler");
const QString kDemirbas = QStringLiteral("DBS_Demirbas");

double day(const QDate &d) { return qx::dayNumber(d); }

}  // namespace

// --- DbasRef -------------------------------------------------------------------

DbasRef::DbasRef(qx::DbConnectionPtr own) : cn(std::move(own))
{
    if (cn)
        path = cn->path();
}

DbasRef DbasRef::via(qx::DbConnectionPtr c, const QString &registerPath)
{
    DbasRef r;
    r.cn = std::move(c);
    r.path = registerPath;
    // The paths are compared by database key: if the connection already belongs to the register's
    // file, the qualifier stays empty and plain table names are used.
    if (r.cn && qx::DbConnection::databaseKey(r.cn->path()) != qx::DbConnection::databaseKey(registerPath))
        r.qualifier = qx::SqlDialect::qualifierFor(registerPath);
    return r;
}

QString DbasRef::table(const QString &name) const
{
    const QString t = QLatin1Char('[') + name + QLatin1Char(']');
    return qualifier.isEmpty() ? t : qualifier + QLatin1Char('.') + t;
}

// --- DbasTable -----------------------------------------------------------------

QVariant DbasTable::value(int row, const QString &field) const
{
    // An unknown field or a row out of range gives an invalid QVariant rather than an error, so a
    // misspelt field name reads like an empty cell.
    const int c = rows.column(field);
    if (row < 0 || row >= count() || c < 0)
        return QVariant();
    return rows.rows[size_t(row)].at(c);
}

QString DbasTable::text(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    return v.isNull() ? QString() : v.toString().trimmed();
}

double DbasTable::number(int row, const QString &field) const
{
    return mdlMainLibrary::gf_dbl_toDouble(value(row, field));
}

qint32 DbasTable::longValue(int row, const QString &field) const
{
    return mdlMainLibrary::gf_lng_toLong(value(row, field));
}

QDate DbasTable::date(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    if (v.isNull())
        return QDate();
    // A value that reads as a number is taken as a day number, and one below 1 means no date.
    // Other values, such as a date text, go to gf_dat_toDate.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d >= 1 ? qx::dateOfDayNumber(d) : QDate();
    return mdlMainLibrary::gf_dat_toDate(v);
}

bool DbasTable::flag(int row, const QString &field) const
{
    return mdlMainLibrary::gf_bln_toBoolean(value(row, field));
}

// --- the register --------------------------------------------------------------

QString puDmrbsTarihteSql_str(const QDate &date, const QString &codeList, const DbasRef &reg)
{
    // An unsold asset is held up to 50 years from today.
    const qint64 horizon = qint64(day(QDate::currentDate().addYears(50)));
    // A null sale date would make BETWEEN null and lose the asset, so the horizon stands in as the
    // upper end. An asset bought on 10 March 2020 and still unsold is thus found for 31 December
    // 2023; sold on 30 June 2023, it is not.
    QString sql = QStringLiteral("SELECT * FROM ") + (reg ? reg.table(kDemirbas) : kDemirbas) +
                  QStringLiteral(" WHERE ( ") + QString::number(qint64(day(date))) +
                  QStringLiteral(" BETWEEN [Alış Tarihi] AND IIF( ISNULL([Satış Tarihi]), ") + QString::number(horizon) +
                  QStringLiteral(", [Satış Tarihi] ) )");
    if (!codeList.trimmed().isEmpty())
        sql += QStringLiteral(" AND ( Kodu IN (") + codeList + QStringLiteral(") )");
    return sql;
}

DbasTable puDmrbsTarihteListe_cls(const DbasRef &reg, const QDate &date, const QString &codeList, bool *ok,
                                  QString *error)
{
    DbasTable t;
    qx::DbStatus st;
    const bool good = reg && MuhDb::rows(reg.cn, puDmrbsTarihteSql_str(date, codeList, reg) +
                                                     QStringLiteral(" ORDER BY Kodu"),
                                         {}, &t.rows, &st);
    if (ok)
        *ok = good;
    if (!good && error)
        *error = st.message;
    return t;
}

qint32 puDmrbsTarihteKayit_lng(const DbasRef &reg, const QDate &date)
{
    QVariant v;
    qx::DbStatus st;
    QString sql = puDmrbsTarihteSql_str(date, QString(), reg);
    // Depends on the exact opening text of puDmrbsTarihteSql_str. If that text changes, the
    // replace finds nothing and the query stays a row selection instead of a count.
    sql.replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT COUNT(*) FROM"));
    if (!reg || !MuhDb::scalar(reg.cn, sql, {}, &v, &st))
        return -1;
    return mdlMainLibrary::gf_lng_toLong(v);
}

double puDmrbsHrktTplm_dbl(const DbasRef &reg, const QString &code, int type, const QDate &endDate, int dayOffset,
                           const QDate &startDate)
{
    if (!reg)
        return 0;
    const QDate from = startDate.isValid() ? startDate : QDate(1950, 1, 1);
    // An offset of -1 with an end date of 1 January 2024 sums up to and including 31 December
    // 2023.
    const QDate to = endDate.addDays(dayOffset);
    QVariant v;
    qx::DbStatus st;
    // Whole kuruş summed as integers: no total drifts however many rows.
    if (!MuhDb::scalar(reg.cn,
                       QStringLiteral("SELECT ROUND( SUM( KURUS( Tutar ) ) / 100, 2 ) FROM ") + reg.table(kHareket) +
                           QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = ? AND Tarih BETWEEN ? AND ?"),
                       {code, type, day(from), day(to)}, &v, &st))
        return 0;
    return gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2);
}

namespace {

QDate maxDate(const DbasRef &reg, const QString &where, const QVariantList &params)
{
    QVariant v;
    qx::DbStatus st;
    if (!reg || !MuhDb::scalar(reg.cn, QStringLiteral("SELECT MAX( Tarih ) FROM ") + reg.table(kHareket) +
                                           QStringLiteral(" WHERE ") + where,
                               params, &v, &st))
        return QDate();
    const double d = mdlMainLibrary::gf_dbl_toDouble(v);
    // MAX over no rows yields null, not an empty result; the test against 1 turns that into an
    // invalid date.
    return d >= 1 ? qx::dateOfDayNumber(d) : QDate();
}

}  // namespace

QDate puDmrbsHrktSonTarih_dat(const QString &code, const DbasRef &reg)
{
    return maxDate(reg, QStringLiteral("[DemirbaşKodu] = ? AND Tipi <> 4"), {code});
}

QDate puDmrbsHrktOncekiTarih_dat(const QString &code, const QDate &date, int kind, const DbasRef &reg)
{
    // The purchase is in both lists, so an asset without earlier depreciation or adjustment goes
    // back to its purchase date. The date is compared with <, so a movement already written on
    // that day is not its own predecessor.
    const QString types = kind == 3 ? QStringLiteral("1, 3") : QStringLiteral("1, 2, 5");
    return maxDate(reg, QStringLiteral("[DemirbaşKodu] = ? AND Tarih < ? AND Tipi IN (") + types + QLatin1Char(')'),
                   {code, day(date)});
}

int puDmrbsAmortYilSayisi_int(const DbasRef &reg, const QString &code)
{
    QVariant v;
    qx::DbStatus st;
    // Only December rows count: depreciation on 31 March, 30 June, 30 September and 31 December of
    // one year adds 1, not 4.
    if (!reg || !MuhDb::scalar(reg.cn, QStringLiteral("SELECT COUNT(*) FROM ") + reg.table(kHareket) +
                                           QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = 3 AND MONTH(Tarih) = 12"),
                               {code}, &v, &st))
        return 0;
    return mdlMainLibrary::gf_lng_toLong(v);
}

qint32 puDmrbsHrktLink_lng(const DbasRef &reg, const QString &code, const QDate &date, int type)
{
    QVariant v;
    qx::DbStatus st;
    if (!reg || !MuhDb::scalar(reg.cn, QStringLiteral("SELECT EntegRowID FROM ") + reg.table(kHareket) +
                                           QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = ? AND Tarih = ?"),
                               {code, type, day(date)}, &v, &st))
        return 0;
    return mdlMainLibrary::gf_lng_toLong(v);
}

// Asset code, type and date act as the movement's key. Writing 100 and then 120 for the same key
// leaves one movement of 120, so repeating a write does not double the amount.
bool puDmrbsHrktKayit(const DbasRef &reg, const QString &code, const QDate &date, double amount, int type, qint32 link,
                      QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!reg)
        return failed(QStringLiteral("Demirbaş veritabanına ulaşılamadı."));
    if (code.trimmed().isEmpty() || !date.isValid())
        return failed(QStringLiteral("Demirbaş hareketinin kodu veya tarihi yok."));
    // Through a qualifier the write reaches a second file, so the unit is given both paths; on the
    // register's own connection the list stays empty.
    QStringList files;
    if (!reg.qualifier.isEmpty())
        files << reg.cn->path() << reg.path;
    qx::DbUnitOfWork unit(reg.cn, files);
    qx::DbStatus st;
    // From here on a failure returns before commit, and the unit goes out of scope uncommitted.
    if (!unit.begin(&st))
        return failed(st.message);
    const QString t = reg.table(kHareket);
    const double now = qx::dayNumber(QDateTime::currentDateTime());
    const double amt = gf_dbl_round(amount, 2);
    QVariant existing;
    if (!MuhDb::scalar(reg.cn, QStringLiteral("SELECT RowID FROM ") + t +
                                   QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = ? AND Tarih = ?"),
                       {code, type, day(date)}, &existing, &st))
        return failed(st.message);
    if (existing.isValid() && !existing.isNull()) {
        // The update leaves EntegRowID_Glr as it is, while a new movement starts with 0 there.
        if (!MuhDb::exec(reg.cn, QStringLiteral("UPDATE ") + t +
                                     QStringLiteral(" SET Tutar = ?, EntegRowID = ?, [fld_00_recordTimeæ] = ? "
                                                    "WHERE [DemirbaşKodu] = ? AND Tipi = ? AND Tarih = ?"),
                         {amt, link, now, code, type, day(date)}, &st))
            return failed(st.message);
    } else {
        // The next number is taken inside the write's own transaction, so a
        // run of many movements on one unit never hands one out twice.
        QVariant maxId;
        if (!MuhDb::scalar(reg.cn, QStringLiteral("SELECT MAX( RowID ) FROM ") + t, {}, &maxId, &st))
            return failed(st.message);
        const qint32 id = mdlMainLibrary::gf_lng_toLong(maxId) + 1;
        if (!MuhDb::exec(reg.cn, QStringLiteral("INSERT INTO ") + t +
                                     QStringLiteral(" ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar, EntegRowID, "
                                                    "EntegRowID_Glr, [fld_00_recordTimeæ] ) VALUES ( ?, ?, ?, ?, ?, ?, 0, ? )"),
                         {id, code, day(date), type, amt, link, now}, &st))
            return failed(st.message);
    }
    if (!unit.commit(&st))
        return failed(st.message);
    return true;
}

QDate puCastPeriod_dat(const QDate &date)
{
    if (!date.isValid())
        return QDate();
    // Integer division numbers the quarters 0 to 3: May has (5 - 1) / 3 = 1, so the month is 1 * 3
    // + 3 = 6 and the result 30 June.
    const int q = (date.month() - 1) / 3;
    const QDate first(date.year(), q * 3 + 3, 1);
    return QDate(date.year(), q * 3 + 3, first.daysInMonth());
}

int puEnf2023Karsilastir_int(const QDate &date)
{
    const QDate ref(2023, 12, 31);
    // 30 September 2023 gives -1, 31 December 2023 gives 0 and 31 March 2024 gives 1.
    if (date < ref)
        return -1;
    return date == ref ? 0 : 1;
}

}  // namespace mdlDemirbas
