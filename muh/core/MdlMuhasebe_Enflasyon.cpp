/*
 * Works out price-index ratios between a period end and a start date that each function finds in
 * its own way. The previous-quarter, last-record and manual variants settle the start and hand
 * over to puEnfKatsayi_dbl; the two stock variants form their own ratio and turn a 0 into 1. On
 * the way a missing index is told through enfEksik and the figures used go to the process list
 * through enfRecord. No state is kept between calls.
 */
#include "muh/core/MdlMuhasebe_Enflasyon.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/mdlDemirbas.h"

#include <QtSql/QSqlQuery>

#include <cmath>

namespace MdlMuhasebe {

namespace {

QDate enfDateOf(const QVariant &v) { return mdlMainLibrary::gf_dat_toDate(v); }

double enfIndex(const QDate &d) { return mdlDemirbas::puUfeEndeksTarih_dbl(d); }

// The first of the dates whose index is missing, told once into `eksik`.
void enfEksik(QString *eksik, std::initializer_list<QDate> dates)
{
    // A message already there stays, so the first missing index of a run is the one reported, even
    // when the same text is passed through several calculations.
    if (!eksik || !eksik->isEmpty())
        return;
    for (const QDate &d : dates)
        if (const QString m = mdlDemirbas::puUfeEksik_str(d); !m.isEmpty()) {
            *eksik = m;
            return;
        }
}

void enfRecord(clsEnfProcessList *list, const QDate &start, double i1, const QDate &end, double i2, double k)
{
    if (list)
        list->puSatirEkle(false, {{QStringLiteral("tarih1"), start},
                                  {QStringLiteral("oran1"), i1},
                                  {QStringLiteral("tarih2"), end},
                                  {QStringLiteral("oran2"), i2},
                                  {QStringLiteral("katsayı"), k}});
}

}  // namespace

QDate puEnfOncekiDonemTarihi_dat(const QDate &end)
{
    // The day is set to 1 before going back, so the month's length cannot disturb the step:
    // 31.03.2024 becomes 01.03.2024, then 01.12.2023, and the result is 31.12.2023.
    const QDate m = QDate(end.year(), end.month(), 1).addMonths(-3);
    return QDate(m.year(), m.month(), m.daysInMonth());
}

double puEnfKatsayi_dbl(const QVariant &start, const QVariant &end, clsEnfProcessList *list, QString *eksik)
{
    const QDate s = enfDateOf(start), e = enfDateOf(end);
    enfEksik(eksik, {s, e});
    const double i1 = enfIndex(s), i2 = enfIndex(e);
    const double k = i1 != 0 ? i2 / i1 : 0;
    // The list receives the unrounded ratio, while the caller gets it rounded to 5 decimals. The
    // stock variants record the rounded figure.
    enfRecord(list, s, i1, e, i2, k);
    return mdlMainLibrary::gf_dbl_round(k, 5);
}

double puEnfKatsayiOncekiDonem_dbl(const QVariant &end, clsEnfProcessList *list, QString *eksik)
{
    const QDate e = enfDateOf(end);
    return puEnfKatsayi_dbl(puEnfOncekiDonemTarihi_dat(e), e, list, eksik);
}

QDate puEnfSonKayitTarihi_dat(const QVariant &date, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE("MdlMuhasebe", "puEnfSonKayitTarihi_dat");
    const QDate d = enfDateOf(date);
    bool opened = false;
    // With neither a connection nor a text given, the program's own connection is used and
    // `opened` stays false. It is closed below only when DBCNFromVar reports having opened it, so
    // a caller's connection stays open.
    const qx::DbConnectionPtr c =
        !cn.cn && !cn.isText ? mdlQuxorDB::puCn_ado(1) : mdlDatabaseAdo::DBCNFromVar(cn, opened);
    if (!c || !c->isOpen())
        return QDate();
    QSqlQuery q;
    qx::DbStatus st;
    const bool ok = c->exec(QStringLiteral("SELECT MAX(YA.Tarih) FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD "
                                           "ON YA.RowID = YD.YevmiyeRowID WHERE YA.Kontrol = True AND YA.[Fiş Tipi] <> 1 "
                                           "AND YA.Tarih < ? AND YD.[Özel Kod 2] LIKE ?"),
                            {qx::dayNumber(d), QStringLiteral("%") + kEnfEtiket + QStringLiteral("%")}, &st,
                            qx::ErrorPolicy::Report, &q);
    QDate out;
    // MAX over no matching lines still returns one row, holding Null, and that leads to the
    // year-end fallback: for 31.03.2024 it gives 31.12.2023. A failed query leaves `out` invalid
    // instead, which callers can tell apart.
    if (ok)
        out = q.next() && !q.value(0).isNull() ? enfDateOf(q.value(0)) : QDate(d.year() - 1, 12, 31);
    if (opened)
        mdlDatabaseAdo::DBCNClose(c);
    return out;
}

double puEnfKatsayiSonKayit_dbl(const QVariant &end, const mdlDatabaseAdo::CnArg &cn, clsEnfProcessList *list, QString *eksik)
{
    const QDate e = enfDateOf(end);
    const QDate s = puEnfSonKayitTarihi_dat(e, cn);
    if (!s.isValid()) {
        if (eksik && eksik->isEmpty())
            *eksik = QString::fromUtf8("Son düzeltme kaydının tarihi okunamadı.");
        return 0;
    }
    return puEnfKatsayi_dbl(s, e, list, eksik);
}

double puEnfKatsayiManuel_dbl(const QString &aciklama, const QVariant &end, clsEnfProcessList *list, QString *eksik)
{
    const QDate e = enfDateOf(end);
    QDate start = puEnfOncekiDonemTarihi_dat(e);
    QDate picked = start;
    // `picked` goes in holding the default start and counts only when the window returns a
    // non-zero rate. A pick of 17.05.2023 starts the ratio at 01.05.2023.
    if (mdlDemirbas::puDmrbsUfeOranTablosu_dbl(aciklama, &picked) != 0 && picked.isValid())
        start = QDate(picked.year(), picked.month(), 1);
    return puEnfKatsayi_dbl(start, e, list, eksik);
}

double puEnfKatsayiStokBasitOrtalama_dbl(const QVariant &end, clsEnfProcessList *list, bool sonKayit,
                                         const mdlDatabaseAdo::CnArg &cn, QString *eksik)
{
    const QDate e = enfDateOf(end);
    QDate s = sonKayit ? puEnfSonKayitTarihi_dat(e, cn) : puEnfOncekiDonemTarihi_dat(e);
    // An unreadable ledger does not end the calculation here as it does in
    // puEnfKatsayiSonKayit_dbl; the previous quarter takes its place.
    if (!s.isValid())
        s = puEnfOncekiDonemTarihi_dat(e);
    enfEksik(eksik, {s, e});
    const double i2 = enfIndex(e), i1 = enfIndex(s);
    // With indices 100 at the start and 150 at the end the average is 125 and the coefficient 150
    // / 125 = 1.2.
    double k = i1 != 0 ? mdlMainLibrary::gf_dbl_round(i2 / ((i2 + i1) / 2), 5) : 0;
    if (k == 0)
        k = 1;
    enfRecord(list, s, i1, e, i2, k);
    return k;
}

double puEnfKatsayiStokDevirHizi_dbl(const QVariant &end, double a, double b, double c, clsEnfProcessList *list, QString *eksik)
{
    const QDate d = enfDateOf(end);
    const double i2 = enfIndex(d);
    const double avg = (a + b) / 2;
    const double f = avg != 0 ? mdlMainLibrary::gf_dbl_round(c / avg, 2) : 0;
    // Example: a = 100, b = 300 and c = 800 give an average of 200 and a rate of 4. For
    // 30.06.2023, day 181 of the year, 181 / 4 rounds to 45 days, so the start is 16.05.2023. A
    // rate of 0 or below moves nothing back.
    const long g = f > 0 ? long(mdlMainLibrary::gf_dbl_round(d.dayOfYear() / f, 0)) : 0;
    const QDate start = d.addDays(-g);
    enfEksik(eksik, {start, d});
    const double i1 = enfIndex(start);
    double k = i1 != 0 ? mdlMainLibrary::gf_dbl_round(i2 / i1, 5) : 0;
    if (k == 0)
        k = 1;
    enfRecord(list, start, i1, d, i2, k);
    return k;
}

}  // namespace MdlMuhasebe
