/*
 * Books rent contracts as expense rows, one per contract and month, and adds a contract period
 * when none covers the booking day. KiraIslem drives the run: it reads the firm's date window,
 * loops over months and contracts, finds the covering period with kapsayan, calls
 * KIRA_KontratKayit when there is none, and writes through one ClsISL object. The whole run is one
 * unit of work, with the module's shared date window changed for its length and put back
 * afterwards. Periods are held as rows keyed by column name, and days are compared as whole day
 * numbers.
 */
#include "isl/core/IslKira.h"

#include "isl/core/ClsISL.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/DbUnitOfWork.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace IslKira {
namespace {

double num(const QVariant &v) { return mdlMainLibrary::gf_dbl_toDouble(v); }
// Drops a time part by rounding down: 45292.75 becomes 45292, so comparisons of days are not upset
// by the hour.
qint32 gun(const QVariant &v) { return qint32(std::floor(num(v))); }

// The amounts a renewal recalculates by the increase rate. VAT rates and codes are not among them;
// those are copied as they are.
const QStringList &tutarlar()
{
    static const QStringList k{QStringLiteral("Giderler"),   QStringLiteral("Kdv Tutar1"),
                               QStringLiteral("Mal Alış"),   QStringLiteral("Kdv Tutar2"),
                               QStringLiteral("Stopaj (Gelir Vergisi)"), QStringLiteral("Stopaj (Damga Vergisi)")};
    return k;
}

using Satir = QHash<QString, QVariant>;

// The periods of a contract by their first day.
bool donemler(const ServiceDb::Connection &cn, qint32 kiraId, QList<Satir> *out, qx::DbStatus *status)
{
    // The order is relied on: KIRA_KontratKayit takes the last row as the latest period, and RowID
    // settles equal first days.
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT * FROM [ISL_KiraDetay] WHERE ( [KiraID] = ? ) ORDER BY [İlk Tarih], [RowID]"), {kiraId});
    if (!r.ok) {
        if (status)
            status->message = r.error;
        return false;
    }
    // Emptied after a good read, so a failed one leaves the caller's list as it was.
    out->clear();
    for (const QVariantList &row : r.rows) {
        Satir s;
        for (int c = 0; c < r.columns.size(); ++c)
            s.insert(r.columns.at(c), row.value(c));
        *out << s;
    }
    return true;
}

// Both end days belong to the period, and the first match in list order wins. The pointer leads
// into ds, so it must be looked up again once the list is refilled, as KiraIslem does after a
// renewal.
const Satir *kapsayan(const QList<Satir> &ds, qint32 day)
{
    for (const Satir &d : ds)
        if (gun(d.value(QStringLiteral("İlk Tarih"))) <= day && day <= gun(d.value(QStringLiteral("Son Tarih"))))
            return &d;
    return nullptr;
}

}  // namespace

// Returns the new period's number, 0 when the contract has no period to start from, and -1 on
// failure. KiraIslem calls it while its own unit of work is open on the same connection, so the
// unit begun here has to work nested.
qint32 KIRA_KontratKayit(const ServiceDb::Connection &cn, qint32 kiraId, Yon yon, qx::DbStatus *status)
{
    QX_TRACE("FrmIslKira", "KIRA_KontratKayit");
    QList<Satir> ds;
    if (!donemler(cn, kiraId, &ds, status))
        return -1;
    if (ds.isEmpty())
        return 0;
    // The period with the latest first day (the list is ordered by it).
    const Satir &L = ds.last();
    const qint32 ilk = gun(L.value(QStringLiteral("İlk Tarih"))), son = gun(L.value(QStringLiteral("Son Tarih")));
    // One less than the number of days, as both ends count. A period 1000 to 1364 has len 364;
    // forwards the new one is 1365 to 1729, backwards 635 to 999, each 365 days long and adjoining
    // the old one without a gap.
    const qint32 len = son - ilk;
    const double r = num(L.value(QStringLiteral("Artış Oranı")));
    const qint32 yeniIlk = yon == Ileri ? son + 1 : ilk - 1 - len;
    const qint32 yeniSon = yon == Ileri ? son + 1 + len : ilk - 1;
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(status))
        return -1;
    const MdlQuxorGenel::RowId next = MdlQuxorGenel::glYeniRowID(7, ServiceDb::DbRef(cn));
    if (!next.ok()) {
        if (status)
            status->message = next.error;
        return -1;
    }
    const qint32 id = next.id;
    QStringList names{QStringLiteral("RowID"), QStringLiteral("KiraID"), QStringLiteral("İlk Tarih"), QStringLiteral("Son Tarih"),
                      QStringLiteral("Artış Oranı")};
    QVariantList values{id, kiraId, double(yeniIlk), double(yeniSon), r};
    for (const QString &k : tutarlar()) {
        const double v = num(L.value(k));
        if (v <= 0)
            continue;  // stays unset
        // Backwards undoes the increase and does not subtract the percentage: at a rate of 25,
        // 1000 becomes 1250 forwards, and 1250 * 100 / 125 gives 1000 again. Giderler keeps its
        // decimals, the other amounts are rounded.
        const double renewed = yon == Ileri ? v + v * r / 100 : v * 100 / (100 + r);
        names << k;
        values << (k == QLatin1String("Giderler") ? renewed : ClsISL::Round(renewed));
    }
    // Copied unchanged, empty values included. Names and values must grow in step, since the
    // INSERT matches them by position.
    for (const char *k : {"Kdv Oran1", "Kdv Oran2", "Evrak Tipi", "Grup", "Stopaj", "Kaynak Modül", "Özel Kod 1", "Özel Kod 2", "Özel Kod 3"}) {
        names << QString::fromUtf8(k);
        values << L.value(QString::fromUtf8(k));
    }
    QStringList cols, marks;
    for (const QString &n : names) {
        cols << QLatin1Char('[') + n + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    QString e;
    if (!ServiceDb::exec(cn, QStringLiteral("INSERT INTO [ISL_KiraDetay] ( %1 ) VALUES ( %2 )").arg(cols.join(QStringLiteral(", ")),
                                                                                                   marks.join(QStringLiteral(", "))),
                         values, &e)) {
        if (status)
            status->message = e;
        return -1;
    }
    if (!unit.commit(status))
        return -1;
    return id;
}

bool KiraIslem(const ServiceDb::Connection &cn, int year, const QList<int> &months, const QList<qint32> &kiraIds, Sonuc *out,
               qx::DbStatus *status, const std::function<void(qint32, const QString &)> &yenilendi)
{
    QX_TRACE("FrmIslKira", "KiraIslem");
    *out = {};
    // Fills in the text only when status has none, so the more exact reason of an inner call
    // survives. A message already there on entry would survive too, so status should come in
    // empty.
    const auto failed = [status](const QString &text) {
        if (status && status->message.isEmpty())
            status->message = text;
        return false;
    };
    if (!cn)
        return failed(QStringLiteral("Mükellef yıl dosyası açık değil."));
    const ServiceDb::Rows firm =
        ServiceDb::query(cn, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM [ISL_Firma]"));
    if (!firm.ok || firm.rows.isEmpty() || gun(firm.rows.front().value(0)) <= 0)
        return failed(QStringLiteral("İşletme Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"));
    const qint32 first = gun(firm.rows.front().value(0)), last = gun(firm.rows.front().value(1));
    const qint32 official = gun(firm.rows.front().value(2));
    // The earliest day that may be booked: with the window starting on 1 January and an official
    // print day of 31 March, it is 1 April.
    const qint32 lowest = std::max(first, official > 0 ? official + 1 : first);
    const int firstMonth = qx::dateOfDayNumber(first).month(), lastMonth = qx::dateOfDayNumber(last).month();
    const ServiceDb::Rows contracts = ServiceDb::query(cn, QStringLiteral("SELECT [RowId], [Açıklama], [Kayıt Günü] FROM [ISL_KiraAna]"));
    if (!contracts.ok)
        return failed(contracts.error);
    // The writer repairs each day into the module's window: the year file's
    // for the run, the module's own again after it.
    const MdlQuxorGenel::MinMaxDateRecord kept = MdlQuxorGenel::MinMaxDate();
    // Puts the shared window back on each way out, the failing returns included. The copy is taken
    // before the window is changed below; taken later, it would keep the run's values.
    struct Restore {
        MdlQuxorGenel::MinMaxDateRecord kept;
        ~Restore() { MdlQuxorGenel::MinMaxDate() = kept; }
    } restore{kept};
    MdlQuxorGenel::MinMaxDate().month = 0;
    MdlQuxorGenel::MinMaxDateApply(double(first), double(last), double(official));
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(status))
        return failed(QStringLiteral("Kira kayıtları için işlem başlatılamadı."));
    ClsISL w;
    w.setCN(ServiceDb::DbRef(cn));
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // A contract one renewal could not cover is renewed no more in this run:
    // each month would add the same period again.
    QList<qint32> givenUp;
    for (const int n : months) {
        const QDate monthStart(year, n, 1);
        const qint32 m0 = qint32(qx::dayNumber(monthStart)), m1 = qint32(qx::dayNumber(monthStart.addMonths(1).addDays(-1)));
        for (const qint32 kira : kiraIds) {
            const auto it = std::find_if(contracts.rows.cbegin(), contracts.rows.cend(),
                                         [kira](const QVariantList &r) { return r.value(0).toInt() == kira; });
            if (it == contracts.rows.cend())
                continue;
            const QString aciklama = it->value(1).toString();
            // The booking day is fitted to the month: 31 becomes 30 in April, and 0 or an empty
            // value becomes 1.
            const int d = std::clamp(it->value(2).toInt(), 1, monthStart.daysInMonth());
            // The booking day repaired into the window after the official print day.
            const qint32 t = std::clamp(qint32(qx::dayNumber(QDate(year, n, d))), lowest, last);
            // The repair can push the day into a later month, which means month n is closed: with
            // an earliest day of 1 April, February's rent would land in April, so it is skipped.
            if (qx::dateOfDayNumber(t).month() > n || qx::dateOfDayNumber(t).year() != year)
                continue;
            QList<Satir> ds;
            if (!donemler(cn, kira, &ds, status))
                return failed(QStringLiteral("Kira kontratı okunamadı."));
            const Satir *p = kapsayan(ds, t);
            // With a period covering all of 2023, a day in January 2024 renews forwards and is
            // then covered. A day in 2025 is not reached by that one step, so the contract is
            // reported and given up, though the added period stays.
            if (!p) {
                // Backwards when no period ends before the day, else forwards; once.
                const bool before = std::any_of(ds.cbegin(), ds.cend(),
                                                [t](const Satir &s) { return gun(s.value(QStringLiteral("Son Tarih"))) < t; });
                const qint32 added =
                    ds.isEmpty() || givenUp.contains(kira) ? 0 : KIRA_KontratKayit(cn, kira, before ? Ileri : Geri, status);
                if (added < 0)
                    return failed(QStringLiteral("Kira kontratı yenilenemedi."));
                if (added > 0) {
                    out->yenilenen << kira;
                    // Called before the commit, so a failure later in the run can still undo the
                    // renewal just announced.
                    if (yenilendi)
                        yenilendi(kira, aciklama);
                    if (!donemler(cn, kira, &ds, status))
                        return failed(QStringLiteral("Kira kontratı okunamadı."));
                    p = kapsayan(ds, t);
                }
                if (!p) {
                    // Giving up stops further renewals, not bookings: a later month still books
                    // when an existing period covers its day, and otherwise is reported again
                    // under its own month name.
                    givenUp << kira;
                    out->kapsanmayan << aciklama + QStringLiteral(" (") + tr.standaloneMonthName(n) + QLatin1Char(')');
                    continue;
                }
            }
            // Comes after the renewal step: for a month past the window's last one the day was
            // pulled back to the last day, so its contract may be renewed although nothing is
            // booked.
            if (n < firstMonth || n > lastMonth)
                continue;
            // Looks for the marks that setGD_Kaynak(1) and setGD_Kira write below, so a second
            // run, or a month given twice, does not book the rent again. The whole month is
            // searched, so a changed booking day makes no difference.
            const ServiceDb::Rows booked = ServiceDb::query(
                cn, QStringLiteral("SELECT COUNT(*) FROM [ISL_Gider] WHERE ( [KiraID] = ? ) AND ( [Tarih] BETWEEN ? AND ? ) AND "
                                   "( [RowID] > 0 ) AND ( [Kaynak Modül] = 1 )"),
                {kira, double(m0), double(m1)});
            if (!booked.ok)
                return failed(booked.error);
            if (!booked.rows.isEmpty() && booked.rows.front().value(0).toInt() > 0)
                continue;
            const Satir &P = *p;
            // The one writer object serves all bookings, so these fields are set again each time;
            // a setter left out would let the previous contract's value through.
            w.setGD_Ref(0);
            w.setGD_Tarih(double(t));
            w.setGD_Tur(P.value(QStringLiteral("Evrak Türü")));
            w.setGD_Tutar1(P.value(QStringLiteral("Giderler")));
            w.setGD_Oran1(P.value(QStringLiteral("Kdv Oran1")));
            w.setGD_Kdv1(P.value(QStringLiteral("Kdv Tutar1")));
            w.setGD_Tutar2(P.value(QStringLiteral("Mal Alış")));
            w.setGD_Oran2(P.value(QStringLiteral("Kdv Oran2")));
            w.setGD_Kdv2(P.value(QStringLiteral("Kdv Tutar2")));
            w.setGD_ETip(P.value(QStringLiteral("Evrak Tipi")));
            w.setGD_OKod1(P.value(QStringLiteral("Özel Kod 1")));
            w.setGD_OKod2(P.value(QStringLiteral("Özel Kod 2")));
            w.setGD_OKod3(P.value(QStringLiteral("Özel Kod 3")));
            w.setGD_Grup(P.value(QStringLiteral("Grup")));
            w.setGD_Stp(P.value(QStringLiteral("Stopaj")));
            w.setGD_StpGV(P.value(QStringLiteral("Stopaj (Gelir Vergisi)")));
            w.setGD_StpDV(P.value(QStringLiteral("Stopaj (Damga Vergisi)")));
            // Two digits with a leading zero: March gives "03. Ay".
            w.setGD_No(QStringLiteral("%1. Ay").arg(n, 2, 10, QLatin1Char('0')));
            w.setGD_Ack(aciklama);
            w.setGD_Kaynak(1);
            w.setGD_Kira(kira);
            // One failed booking ends the run before the commit, so yazilan and the lists in out
            // hold as results only when true is returned.
            if (w.GD_Save(0, false) <= 0)
                return failed(w.lastStatus().message.isEmpty() ? QStringLiteral("Kira kaydı yazılamadı.") : w.lastStatus().message);
            ++out->yazilan;
        }
    }
    if (!unit.commit(status))
        return failed(QStringLiteral("Kira kayıtları yazılamadı."));
    return true;
}

}  // namespace IslKira
