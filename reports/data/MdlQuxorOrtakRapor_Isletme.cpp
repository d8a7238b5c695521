/*
 * Works out the business ledger's result up to a date from one query on each of three tables.
 * ISLHesapOzet reads the raw sums into three small arrays, derives the net figures and the
 * balancing profit or loss, and then fills the caller's table or, on request, stores the result
 * for the quarter. The ledger queries are finished before any figure is derived, while storing
 * runs on the taxpayer-year connection in a transaction of its own. A failure leaves its reason in
 * the result's status and ends the work at that step.
 */
#include "reports/data/MdlQuxorOrtakRapor_Isletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDate>
#include <QtSql/QSqlQuery>

#include <vector>

namespace MdlQuxorOrtakRapor {

namespace {

// One pass over each table: every figure of a table is its own rounded
// conditional sum, so that a figure without rows is 0 as a query of its own
// would give it.
QString sum(const QString &condition, const QString &amount)
{
    // Rounding comes after the sum, so single rows are not rounded one by one; a row that fails
    // the condition adds 0.
    return QStringLiteral("ROUND( SUM( IIF( %1, %2, 0 ) ), 2 )").arg(condition, amount);
}

bool readRow(const qx::DbConnectionPtr &cn, const QString &sql, std::vector<double> *out, qx::DbStatus *st)
{
    QSqlQuery q;
    if (!cn->exec(sql, {}, st, qx::ErrorPolicy::Report, &q))
        return false;
    // Columns are read by position, so the size of `out` must match the select list; a NULL sum
    // over an empty table reads as 0.
    const bool row = q.next();
    for (size_t i = 0; i < out->size(); ++i)
        (*out)[i] = row ? q.value(int(i)).toDouble() : 0.0;
    return true;
}

void put(IslOzetDizi *dizi, int row, int col, double v)
{
    if (dizi->size() <= row)
        dizi->resize(row + 1);
    QVector<QVariant> &r = (*dizi)[row];
    if (r.size() <= col)
        r.resize(col + 1);
    r[col] = v;
}

// The provisional-tax amount of quarter q in the taxpayer-year file.
bool storeQuarter(int q, double amount, qx::DbStatus *st)
{
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!year || !year->isOpen()) {
        *st = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Mükellef yılı veritabanı açılamadı."));
        return false;
    }
    if (!year->begin(st))
        return false;
    QSqlQuery u;
    bool ok = year->exec(QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = 31 AND [Dönem] = ?"),
                         {amount, q}, st, qx::ErrorPolicy::Report, &u);
    // A year whose declaration lines were never made still keeps the amount.
    if (ok && u.numRowsAffected() == 0)
        ok = year->exec(QStringLiteral("INSERT INTO Byn_Gec_On_20 ( Ref, [Dönem], Tutar ) VALUES ( 31, ?, ? )"),
                        {q, amount}, st);
    if (!ok) {
        // The rollback's own outcome goes to a separate status, so that `st` keeps the reason of
        // the failed statement.
        qx::DbStatus ignored;
        year->rollback(&ignored);
        return false;
    }
    return year->commit(st);
}

}  // namespace

IslHesapOzetSonuc ISLHesapOzet(int mode, const QString &tarih, const mdlDatabaseAdo::CnArg &cn, IslOzetDizi *dizi,
                               bool kaydet)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "ISLHesapOzet", gf_str_traceParam("mode", mode),
                  gf_str_traceParam("tarih", tarih), gf_str_traceParam("kaydet", kaydet));
    IslHesapOzetSonuc res;
    const QDate date = mdlMainLibrary::gf_dat_toDate(tarih);
    // An unreadable text comes back as the zero date.
    if (!date.isValid() || date == qx::dayZero()) {
        res.status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' geçerli bir tarih değil.").arg(tarih));
        return res;
    }
    bool openedHere = false;
    const qx::DbConnectionPtr c = mdlDatabaseAdo::DBCNFromVar(cn, openedHere);
    if (!c || !c->isOpen()) {
        res.status = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("İşletme defteri veritabanı açılamadı."));
        return res;
    }
    const QString day = QString::number(qx::dayNumber(date), 'f', 0);
    // January to March give 1, April (4 + 2) / 3 = 2, December 14 / 3 = 4. The number also picks
    // the closing stock column, [Dönem Sonu 2 Sütun2] for a date in May.
    const int quarter = (date.month() + 2) / 3;
    std::vector<double> grup(3), gider(5), gelir(3);
    const bool read =
        readRow(c,
                QStringLiteral("SELECT ROUND( SUM( [Dönem Başı Sütun1] ), 2 ), ROUND( SUM( [Dönem Başı Sütun2] ), 2 ), "
                               "ROUND( SUM( [Dönem Sonu %1 Sütun2] ), 2 ) FROM ISL_Grup")
                    .arg(quarter),
                &grup, &res.status) &&
        readRow(c,
                QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM ISL_Gider WHERE [Kontrol] = True AND RowID <> 0 "
                               "AND Tarih <= %6")
                    .arg(sum(QStringLiteral("[Evrak Tipi] IN (1, 5, 6)"), QStringLiteral("[Mal Alış]")),
                         sum(QStringLiteral("[Evrak Tipi] IN (1, 3, 5, 6, 10, 13, 11)"), QStringLiteral("Giderler")),
                         sum(QStringLiteral("[Evrak Tipi] = 13"), QStringLiteral("Giderler")),
                         sum(QStringLiteral("[Evrak Tipi] = 12"), QStringLiteral("Giderler")),
                         sum(QStringLiteral("[Evrak Tipi] = 2"), QStringLiteral("[Mal Alış] + Giderler")), day),
                &gider, &res.status) &&
        readRow(c,
                QStringLiteral("SELECT %1, %2, %3 FROM ISL_Gelir WHERE [Kontrol] = True AND Tarih <= %4")
                    .arg(sum(QStringLiteral("[Evrak Tipi] = 15"), QStringLiteral("[Mal Satışları] + [Diğer Gelirler]")),
                         sum(QStringLiteral("[Evrak Tipi] <> 15"), QStringLiteral("[Mal Satışları]")),
                         sum(QStringLiteral("[Evrak Tipi] <> 15"), QStringLiteral("[Diğer Gelirler]")), day),
                &gelir, &res.status);
    // Runs after a failed query too; a connection that was already open when passed in is left
    // open.
    if (openedHere)
        mdlDatabaseAdo::DBCNClose(c);
    if (!read)
        return res;

    IslHesapOzet &o = res.ozet;
    const double o1 = grup[0];
    o.O2 = grup[1];
    o.C = grup[2];
    o.P = gider[0];
    // Returns are held as negative figures, so the nets below are plain additions; a net below
    // zero counts as 0.
    o.PR = -gelir[0];
    o.NP = std::max(0.0, o.P + o.PR);
    const double e = gider[1];
    // Type 13 lies in the sum of gider[1] as well and is taken off again through ER: o1 at 100,
    // expenses of 500 with 50 of them type 13, and type 12 at 20 give G 600 and NE 600 - 50 + 20 =
    // 570.
    o.G = o1 + e;
    o.ER = -gider[2];
    o.X = gider[3];
    o.NE = std::max(0.0, o.G + o.ER + o.X);
    o.S = gelir[1];
    o.SR = -gider[4];
    o.NS = std::max(0.0, o.S + o.SR);
    o.OI = gelir[2];
    const double u = o.O2 + o.NP + o.NE;
    const double r = o.NS + o.OI + o.C;
    // Costs u of 800 against incomes r of 1000 give K 200 and Z 0; with the two swapped Z is 200.
    // Either way u + K equals r + Z, the totals of row 11.
    o.K = r >= u ? r - u : 0.0;
    o.Z = u > r ? u - r : 0.0;

    if (mode == 2) {
        res.tutar = mdlMainLibrary::gf_dbl_round(r - u, 2);
        // The result is already in `tutar` when storing fails, so the caller must look at the
        // status before using it as stored.
        if (kaydet) {
            if (!storeQuarter(quarter, res.tutar, &res.status))
                return res;
            qx::showMessage(QStringLiteral("Geçici Vergi İçin Bulunan Tutarlar %1. Döneme Kaydedildi").arg(quarter));
        }
    } else if (mode == 0 && dizi) {
        // An entry is the row, its column 2 and its column 5. Rows 6 to 8 get a cost figure only,
        // and row 10 is not written.
        const double cells[][3] = {{1, o.O2, o.NS}, {2, o.NP, o.S},  {3, o.P, o.SR}, {4, o.PR, o.OI},
                                   {5, o.NE, o.C},  {9, o.K, o.Z},   {11, u + o.K, r + o.Z}};
        for (const auto &c3 : cells) {
            put(dizi, int(c3[0]), 2, c3[1]);
            put(dizi, int(c3[0]), 5, c3[2]);
        }
        put(dizi, 6, 2, o.G);
        put(dizi, 7, 2, o.ER);
        put(dizi, 8, 2, o.X);
    }
    return res;
}

}  // namespace MdlQuxorOrtakRapor
