/*
 * Evaluates the VAT template in a work database and posts its positive recorded lines as one
 * voucher per ticked period. KDV_Islem first makes sure that the template exists, that its
 * recorded accounts can take lines and that the year's date window is loaded. Then, for each
 * period, it checks for an existing offset voucher, has prKdvTempCn_ado compute the results, reads
 * them back, closes the work database and posts through ClsMUH. Each voucher is saved on its own,
 * so a stop leaves the earlier ones in place. The other public functions supply the period rows,
 * the rule for ticking them and the query that lists their vouchers.
 */
#include "muh/core/MdlMuhasebe_KdvMahsup.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MuhDb.h"

#include <cmath>
#include <vector>

namespace MdlMuhasebe {

namespace {

const QString kKdvAck = QStringLiteral("Kdv Mahsubumuz");

// Drops any time part, so that periods and window limits are compared as whole days.
double kdvGun(const QDate &d) { return std::floor(qx::dayNumber(d)); }

bool kdvFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Accepts a true Boolean as well as any non-zero integer, such as -1.
bool kdvFlag(const QVariant &v) { return v.toBool() || v.toInt() != 0; }

// The number of the VAT template's lines; false when it could not be read.
bool kdvSatirSayisi(const qx::DbConnectionPtr &year, qint64 *count)
{
    QVariant n;
    if (!MuhDb::scalar(year, QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = -1 )"), {}, &n, nullptr))
        return false;
    *count = n.toLongLong();
    return true;
}

// The first recorded line whose account is a group or missing: the message
// that stops the run, "" when every account can take a line.
QString kdvHesapKontrol(const qx::DbConnectionPtr &year)
{
    qx::DbRows r;
    if (!MuhDb::rows(year, QStringLiteral("SELECT [Kayıt], [Hesap Kodu] FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = -1 ) ORDER BY RowID"),
                     {}, &r, nullptr))
        return QStringLiteral("KDV sihirbazınız okunamadı.");
    for (const auto &v : r.rows) {
        // Lines without the record flag are evaluated but not posted, so their account may be a
        // group or missing.
        if (!kdvFlag(v.value(0)))
            continue;
        const QString code = v.value(1).toString().trimmed();
        QString why;
        // The check gives 0 for an unknown account and 1 for one with sub-accounts; a failed read
        // brings its own text, so that it is not reported as a wrong account.
        switch (MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(year), &why)) {
        case MdlQuxorGenel::kHesapOkunamadi:
            return why;
        case 0:
            return QStringLiteral("KDV sihirbazınızda, hesap planınızda olmayan '%1' kodlu hesaba rastlandı!\r\nSihirbazınızı kontrol edin.")
                .arg(code);
        case 1:
            return QStringLiteral("KDV sihirbazınızda '%1' kodlu hesabın alt hesap(lar)ı var!\r\nSihirbazınızı kontrol edin.").arg(code);
        default:
            break;
        }
    }
    return QString();
}

// An active offset voucher dated inside the period.
bool kdvMahsupVar(const qx::DbConnectionPtr &year, const QDate &ilk, const QDate &son, bool *var)
{
    QVariant n;
    qx::DbStatus st;
    // The upper bound is the day after `son`, exclusive, so a voucher stored with a time on the
    // last day still counts. For a period of days 100 to 130 the test is >= 100 and < 131.
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND ( [Kaynak Program] = 3 ) AND "
                                      "( Tarih >= ? ) AND ( Tarih < ? )"),
                       {kdvGun(ilk), kdvGun(son) + 1}, &n, &st))
        return false;
    *var = n.toLongLong() > 0;
    return true;
}

// Stores the text and icon in the result as well as showing them, so the caller can see what the
// user was told.
void kdvGoster(KdvSonuc &res, const QString &text, int icon)
{
    res.mesaj = text;
    res.ikon = icon;
    qx::MessageRequest m;
    m.text = text;
    m.icon = icon;
    m.source = QStringLiteral("MdlMuhasebe.KDV_Islem");
    qx::showMessage(m);
}

}  // namespace

QList<KdvDonem> kdvDonemSatirlari(int yil, int kdvDonem)
{
    QList<KdvDonem> out;
    if (kdvDonem != 0 && kdvDonem != 1)
        return out;
    const int n = kdvDonem == 0 ? 12 : 4;
    for (int i = 1; i <= n; ++i) {
        KdvDonem d;
        d.Ay = i;
        // Row i covers one month, or the three months ending at 3 * i: quarter 2 runs from month 4
        // to month 6, 1 April to 30 June.
        const int first = kdvDonem == 0 ? i : 3 * i - 2, last = kdvDonem == 0 ? i : 3 * i;
        d.IlkTarih = QDate(yil, first, 1);
        // One month on from the first of the last month, less a day, gives the right month end for
        // 28 to 31 days, leap years included.
        d.SonTarih = QDate(yil, last, 1).addMonths(1).addDays(-1);
        d.Adi = kdvDonem == 0 ? mdlMainLibrary::monthNameTr(first)
                              : mdlMainLibrary::monthNameTr(first) + QStringLiteral(" - ") + mdlMainLibrary::monthNameTr(last);
        out << d;
    }
    return out;
}

QList<KdvDonem> kdvDonemSatirlari()
{
    qint32 kind = 0;
    return kdvDonemSatirlari(mdlQuxorDB::puYil_int(), MdlQuxorGenel::BynDnmGet(kind));
}

bool kdvDonemDuzenlenebilir(const KdvDonem &row, const qx::DbConnectionPtr &year)
{
    const qx::DbConnectionPtr cn = year ? year : mdlQuxorDB::puCn_ado(1);
    // The check has to come before MinMaxDate() is read, because it loads the window for this
    // connection.
    if (!cn || !MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn), true))
        return false;
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // An official date of 0 sets no limit. With a window from day 100 and a journal printed up to
    // day 130, the first day allowed is 131.
    const double from = std::max<double>(w.minDate, w.officialDate > 0 ? w.officialDate + 1 : 0);
    return kdvGun(row.IlkTarih) >= from && w.maxDate >= kdvGun(row.SonTarih);
}

QString kdvMahsupFisleri_sql(const QList<KdvDonem> &rows)
{
    QStringList parts;
    // The days are written into the text as whole numbers, since the returned statement has no
    // parameters for the caller to bind.
    for (const KdvDonem &d : rows)
        if (d.Check)
            parts << QStringLiteral("( YA.Tarih BETWEEN %1 AND %2 )").arg(qint64(kdvGun(d.IlkTarih))).arg(qint64(kdvGun(d.SonTarih)));
    // Without a ticked period the condition becomes 1 = 0, which keeps the statement valid and
    // returns no rows.
    return QStringLiteral("SELECT * FROM [MUH_YevmiyeAna] YA WHERE ( YA.[Kontrol] = True ) AND ( YA.[Kaynak Program] = 3 ) AND ( %1 ) "
                          "ORDER BY YA.Tarih")
        .arg(parts.isEmpty() ? QStringLiteral("1 = 0") : parts.join(QStringLiteral(" OR ")));
}

// On success the caller owns the open work database and must close it; every failure path closes
// it here before returning null.
qx::DbConnectionPtr prKdvTempCn_ado(const QDate &gun, const qx::DbConnectionPtr &year, QString *error)
{
    QX_TRACE_ARGS("MdlMuhasebe", "prKdvTempCn_ado", gf_str_traceParam("gun", gun.toString(Qt::ISODate)));
    const qx::DbConnectionPtr src = year ? year : mdlQuxorDB::puCn_ado(1);
    qx::DbConnectionPtr work = mdlQuxorDB::puMuhFisTmp_ado(0);
    if (!src || !work) {
        if (work)
            mdlQuxorDB::puMuhFisTmpClose_obj(work);
        kdvFail(error, QStringLiteral("Fiş çalışma veritabanı açılamadı."));
        return nullptr;
    }
    qx::DbRows r;
    qx::DbStatus st;
    // Rolls back only when a transaction is open, and does so before closing the work database.
    const auto fail = [&](const QString &why) {
        if (work->depth() > 0)
            work->rollback();
        mdlQuxorDB::puMuhFisTmpClose_obj(work);
        kdvFail(error, why);
        return nullptr;
    };
    if (!MuhDb::rows(src,
                     QStringLiteral("SELECT RowID, [Kayıt], [Hesap Kodu], BA, [Değer], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                    "[Tutar Tipi] FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = -1 ) ORDER BY RowID"),
                     {}, &r, &st))
        return fail(QStringLiteral("KDV sihirbazı okunamadı: %1").arg(st.message));
    // These rows feed both the insert and the evaluation below, where index 0 is the RowID, 2 the
    // account, 4 the formula text and 9 the amount kind. A line without a kind counts as kind 4,
    // and each result starts at 0. Keeping the template's RowID lets the later UPDATE find its
    // line.
    std::vector<QVariantList> rows;
    rows.reserve(r.rows.size());
    for (const auto &v : r.rows)
        rows.push_back({v.value(0).isNull() ? 0 : v.value(0).toLongLong(), MuhDb::flag(kdvFlag(v.value(1))), v.value(2).toString(),
                        v.value(3).isNull() ? 0 : v.value(3).toInt(), v.value(4).toString(), v.value(5).toString(),
                        v.value(6).toString(), v.value(7).toString(), 0.0, v.value(8).isNull() ? 4 : v.value(8).toInt()});
    // Clearing and refilling share one transaction, so the table holds exactly this template's
    // lines or the run fails.
    if (!work->begin(&st) || !MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_SihirbazHesap"), {}, &st) ||
        !MuhDb::insertRows(work, QStringLiteral("MUH_SihirbazHesap"),
                           {QStringLiteral("RowID"), QStringLiteral("Kayıt"), QStringLiteral("Hesap Kodu"), QStringLiteral("BA"),
                            QStringLiteral("Değer"), QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),
                            QStringLiteral("Özel Kod 3"), QStringLiteral("Sonuç"), QStringLiteral("Tutar Tipi")},
                           rows, &st) ||
        !work->commit(&st))
        return fail(QStringLiteral("KDV sihirbazı çalışma veritabanına kopyalanamadı: %1").arg(st.message));
    // Balances before formulas, so a formula sees every balance whatever its line.
    if (!work->begin(&st))
        return fail(st.message);
    for (int pass = 0; pass < 2; ++pass) {
        for (const QVariantList &l : rows) {
            const int kind = l.value(9).toInt();
            if ((kind == 1) != (pass == 1))
                continue;
            double v = 0;
            if (kind == 1) {
                // The formula is evaluated on the work database, where the results written so far
                // already stand, although their transaction is still open.
                const MdlQuxorGenel::FormulSonuc f =
                    puWizardValue_dbl(l.value(4).toString(), work, QVariant(), nullptr, QStringLiteral("KDV Mahsup"), long(l.value(0).toLongLong()));
                if (!f.ok)
                    return fail(f.error);
                v = f.value;
            } else {
                QString why;
                if (!prTutarToplam_dbl(l.value(2).toString().trimmed(), gun, kind, 3, src, &v, &why))
                    return fail(why);
            }
            // Rounding comes before the test, so 0.004 becomes 0 and is not written, while 0.006
            // is stored as 0.01.
            v = mdlMainLibrary::gf_dbl_round(v, 2);
            if (v > 0 &&
                !MuhDb::exec(work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = ? WHERE ( RowID = ? )"), {v, l.value(0)}, &st))
                return fail(st.message);
        }
    }
    if (!work->commit(&st))
        return fail(st.message);
    return work;
}

bool KDV_Islem(KdvIstek &r, KdvSonuc *out)
{
    QX_TRACE("MdlMuhasebe", "KDV_Islem");
    KdvSonuc local;
    KdvSonuc &res = out ? *out : local;
    // Clears what an earlier run may have left in the caller's object, so the voucher list and
    // flags describe this run only.
    res = KdvSonuc();
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!year) {
        kdvGoster(res, QStringLiteral("Mükellef yılı açık değil."), qx::IconCritical);
        return false;
    }
    const auto quitting = [&] { return r.cikis && r.cikis(); };
    // Counts again after each preparation, because the user may close it without adding a line.
    // The loop ends with at least one line, or the run ends when the user declines, no callback is
    // set or the module is quitting.
    for (;;) {
        qint64 count = 0;
        if (!kdvSatirSayisi(year, &count)) {
            kdvGoster(res, QStringLiteral("KDV sihirbazınız okunamadı."), qx::IconCritical);
            return false;
        }
        if (count > 0)
            break;
        qx::MessageRequest q;
        q.text = QStringLiteral("Kdv sihirbazınız hazırlanmamış!\r\nHazırlamak ister misiniz?");
        q.buttons = qx::MsgYesNo;
        q.icon = qx::IconQuestion;
        q.defaultButton = 1;
        q.source = QStringLiteral("MdlMuhasebe.KDV_Islem");
        if (qx::showMessage(q) != qx::ResYes || !r.sihirbazHazirla || quitting())
            return false;
        r.sihirbazHazirla();
    }
    // Checked once before the periods, so a wrong account stops the run before anything is posted.
    const QString wrong = kdvHesapKontrol(year);
    if (!wrong.isEmpty()) {
        kdvGoster(res, wrong, qx::IconExclamation);
        return false;
    }
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year), true)) {  // it said what failed
        res.mesaj = QStringLiteral("Çalışma dönemi tarihleri okunamadı.");
        res.ikon = qx::IconCritical;
        return false;
    }
    // A copy, so every period is tested against the window loaded here even if a later call loads
    // it again.
    const MdlQuxorGenel::MinMaxDateRecord w = MdlQuxorGenel::MinMaxDate();
    QString stop;
    for (const KdvDonem &d : r.donemler) {
        if (!d.Check)
            continue;
        // Quitting leaves `stop` empty, so the run still counts as finished and the vouchers
        // posted so far are reported.
        if (quitting())
            break;
        // The last day is the one tested because the voucher is dated on it. With a journal
        // printed up to day 130, a period ending on day 130 is skipped and one ending on day 131
        // goes on.
        const double S = kdvGun(d.SonTarih);
        // Outside the year's window or inside the printed journal: skipped.
        if (S < w.minDate || (w.officialDate > 0 && S <= w.officialDate) || S > w.maxDate)
            continue;
        bool var = false;
        if (!kdvMahsupVar(year, d.IlkTarih, d.SonTarih, &var)) {
            stop = QStringLiteral("Kdv mahsup fişleri okunamadı.");
            break;
        }
        if (var)
            continue;  // offset already, nothing is asked
        QString err;
        qx::DbConnectionPtr work = prKdvTempCn_ado(d.SonTarih, year, &err);
        if (!work) {
            stop = err;
            break;
        }
        qx::DbRows lines;
        qx::DbStatus st;
        const bool read = MuhDb::rows(work,
                                      QStringLiteral("SELECT [Hesap Kodu], BA, [Sonuç], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM "
                                                     "MUH_SihirbazHesap WHERE ( [Kayıt] = True ) AND ( [Sonuç] > 0 ) ORDER BY RowID"),
                                      {}, &lines, &st);
        // Closed before the read is judged, so neither outcome leaves the work database open.
        mdlQuxorDB::puMuhFisTmpClose_obj(work);
        if (!read) {
            stop = st.message;
            break;
        }
        // No recorded line came out above 0, so there is nothing to offset; the next period still
        // runs.
        if (lines.rows.empty())
            continue;
        ClsMUH m;
        m.setInteractive(false);
        m.setCN(year);
        m.setCNHsp(year);
        // An active voucher of source 3 is what kdvMahsupVar counts and kdvMahsupFisleri_sql
        // lists. Change either value here and a second run would no longer recognise the period as
        // offset.
        m.setYA_kontrol(true);
        m.setYA_fTip(4);
        m.setYA_kaynak(3);
        m.setYA_tarih(d.SonTarih);
        m.setYA_ack(kKdvAck);
        m.setYA_oKod1(QStringLiteral("Kdv Mahsup"));
        if (m.YA_saveStart(0, false, true) == 0) {
            stop = m.lastStatus().message;
            break;
        }
        // The document number names the month in which the period ends: the first quarter gives
        // "3. Ay".
        const QString evrak = QString::number(d.SonTarih.month()) + QStringLiteral(". Ay");
        bool saved = true;
        for (const auto &l : lines.rows) {
            m.setYD_no(evrak);
            m.setYD_ack(kKdvAck);
            m.setYD_hKod(l.value(0));
            m.setYD_ba(l.value(1));
            m.setYD_tutar(l.value(2));
            m.setYD_oKod1(l.value(3));
            m.setYD_oKod2(l.value(4));
            m.setYD_oKod3(l.value(5));
            m.setYD_Ref(0);
            if (m.YD_save(0) < 0) {
                saved = false;
                break;
            }
        }
        // The reason is taken before the cancel, so the cancel cannot replace it.
        if (!saved) {
            stop = m.lastStatus().message;
            m.YA_saveCancel();
            break;
        }
        // Both sides must be above 0 and equal: 500 against 500 is saved, 500 against 499.99 is
        // cancelled. An unbalanced voucher also ends the run, leaving later periods untouched.
        if (!(m.YA_tutarA() > 0 && m.YA_tutarA() == m.YA_tutarB())) {
            m.YA_saveCancel();
            res.dengesiz = true;
            break;
        }
        const qint32 id = m.YA_saveEnd();
        if (id == 0) {
            stop = m.lastStatus().message;
            break;
        }
        res.fisler << id;
    }
    if (res.dengesiz) {
        kdvGoster(res,
                  QStringLiteral("Fiş bakiyesi tutmuyor.\r\nKDV Mahsup Sihirbazınızı ve(ya) ilgili dönem kayıtlarınızı kontrol edin."),
                  qx::IconCritical);
        return false;
    }
    // Set before the failure test, since periods ahead of the failed one may have added vouchers.
    res.yenile = true;
    if (!stop.isEmpty()) {
        // A failure of the files themselves: the vouchers before it stay.
        kdvGoster(res, QStringLiteral("Kdv mahsup kaydı yapılamadı: %1").arg(stop), qx::IconCritical);
        return false;
    }
    // When every ticked period was skipped or had nothing to post, no message appears and the run
    // still succeeds.
    if (!res.fisler.isEmpty())
        kdvGoster(res, QStringLiteral("Seçilen ay/dönem(ler)e KDV kayıtları yapıldı."), qx::IconExclamation);
    return true;
}

}  // namespace MdlMuhasebe
