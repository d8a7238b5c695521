/*
 * Posts rent contracts to the ledger, one voucher per contract and month. KIRA_Islem walks the
 * months and contracts, uses KIRA_KayitVarMi to pass over those already posted, and hands the rest
 * to kiraDetay. That function fixes the date, gets the rent from KIRA_Tutar, checks the accounts
 * and saves the voucher through ClsMUH. When no contract period covers the date, KIRA_Tutar has
 * KIRA_Save add one neighbouring period, shows it to the user and looks once more. Reasons for
 * skipped or failed months gather in the caller's KiraSonuc.
 */
#include "muh/core/MdlMuhasebe_Kira.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MuhDb.h"

#include <algorithm>
#include <cmath>

namespace MdlMuhasebe {

namespace {

// What became of one contract-month.
enum class KiraDurum { Yapildi, Atlandi, Hata };

// A contract as posting needs it. `gider` and `karsilik` must be accounts that can take lines;
// `kdv` and `stopaj` may be empty. Both rates are percentages of the rent.
struct KiraKontrat
{
    qint32 id = 0;
    QString aciklama, gider, kdv, stopaj, karsilik;
    QString ozelKod[3];
    int gun = 1, evrakTuru = 0;
    double kdvOran = 0, stpOran = 0;
};

// Both days are whole day numbers and belong to the period; `artis` is the percentage by which the
// rent changes from one period to the next.
struct KiraDonem
{
    double ilk = 0, son = 0, artis = 0, tutar = 0;
};

qx::DbConnectionPtr kiraYil(const qx::DbConnectionPtr &year) { return year ? year : mdlQuxorDB::puCn_ado(1); }

double kiraGun(const QDate &d) { return qx::dayNumber(d); }

// Gives false, with *k untouched, both when the read fails and when the contract does not exist.
bool kiraKontratOku(const qx::DbConnectionPtr &year, qint32 id, KiraKontrat *k)
{
    qx::DbRows r;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT rowId, [Açıklama], [Kayıt Günü], [Kdv Oran], [Stp Oran], [Gider Hesabı (B)], "
                                    "[Kdv Hesabı (B)], [Öd Stopaj Hesabı (A)], [Karşılık Hesabı (A)], [Evrak Türü], "
                                    "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_KiraAna WHERE ( rowId = ? )"),
                     {id}, &r, nullptr) ||
        r.rows.empty())
        return false;
    const auto &v = r.rows.front();
    k->id = id;
    k->aciklama = v.value(1).toString();
    // An empty or 0 posting day is the first of the month, as a new contract starts.
    k->gun = std::max(1, v.value(2).toInt());
    k->kdvOran = v.value(3).toDouble();
    k->stpOran = v.value(4).toDouble();
    k->gider = v.value(5).toString().trimmed();
    k->kdv = v.value(6).toString().trimmed();
    k->stopaj = v.value(7).toString().trimmed();
    k->karsilik = v.value(8).toString().trimmed();
    k->evrakTuru = v.value(9).toInt();
    for (int i = 0; i < 3; ++i)
        k->ozelKod[i] = v.value(10 + i).toString();
    return true;
}

// The contract's periods, latest first; false (with `error`) when they could not be read.
bool kiraDonemler(const qx::DbConnectionPtr &year, qint32 id, QList<KiraDonem> *out, QString *error)
{
    out->clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT [İlk Tarih], [Son Tarih], [Artış Oranı], Tutar FROM MUH_KiraDetay WHERE ( KiraID = ? ) "
                                    "ORDER BY [İlk Tarih] DESC"),
                     {id}, &r, &st))
        return !error || (*error = QStringLiteral("Kira dönemleri okunamadı: ") + st.message, false);
    // The days are cut to whole numbers so that kiraKapsayan can compare them inclusively at both
    // ends.
    for (const auto &v : r.rows)
        *out << KiraDonem{std::floor(v.value(0).toDouble()), std::floor(v.value(1).toDouble()), v.value(2).toDouble(),
                          v.value(3).toDouble()};
    return true;
}

// The list runs latest first, so the latest period wins if two cover the day. The pointer leads
// into the list and is valid only until the list is loaded again.
const KiraDonem *kiraKapsayan(const QList<KiraDonem> &list, double d)
{
    for (const KiraDonem &p : list)
        if (d >= p.ilk && d <= p.son)
            return &p;
    return nullptr;
}

// The month is padded to two digits, so March reads "03. ay".
QString kiraEtiket(const QString &aciklama, int month)
{
    return QStringLiteral("'%1' kirası, %2. ay: ").arg(aciklama).arg(month, 2, 10, QLatin1Char('0'));
}

void kiraHata(const QString &text)
{
    qx::Messages(QStringLiteral("MdlMuhasebe.KIRA_Detay")).say(text, qx::IconCritical, qx::MsgOk, 0, 2);
}

// Runs every check before a voucher is opened: date, printed journal, rent, accounts. Atlandi and
// Hata each leave a message in `res`; only Hata makes KIRA_Detay return false.
KiraDurum kiraDetay(const qx::DbConnectionPtr &year, qint32 id, int day, int month, const KiraIstek &r, KiraSonuc &res)
{
    KiraKontrat k;
    if (!kiraKontratOku(year, id, &k))
        return KiraDurum::Yapildi;
    const int Y = mdlQuxorDB::puYil_int();
    // A posting day beyond the month's end falls back to its last day: day 31 becomes 30 in April
    // and 28 or 29 in February.
    const QDate date(Y, month, std::clamp(day, 1, QDate(Y, month, 1).daysInMonth()));
    // Nothing is dated inside the printed journal: the posting class would
    // move the voucher past it, into a day the contract never named.
    const qint32 printed = MdlQuxorGenel::MinMaxDate().officialDate;
    if (printed > 0 && kiraGun(date) <= printed) {
        res.mesajlar << kiraEtiket(k.aciklama, month) +
                            QStringLiteral("%1 tarihi resmi döküm tarihi (%2) içinde, kayıt yapılmadı.")
                                .arg(date.toString(QStringLiteral("dd.MM.yyyy")),
                                     qx::dateOfDayNumber(printed).toString(QStringLiteral("dd.MM.yyyy")));
        return KiraDurum::Atlandi;
    }
    // A negative result means that KIRA_Tutar has already added its message to `res`; 0 means
    // there is nothing to post, so no voucher is opened.
    const double R = KIRA_Tutar(id, month, date, k.aciklama, r, &res);
    if (R < 0)
        return KiraDurum::Atlandi;
    if (R == 0)
        return KiraDurum::Yapildi;
    QString stop, why;
    // 2 is the answer for an account that can take a line. `karsilik` is looked up only once
    // `gider` has passed and otherwise counts as 2, so the first wrong account is the one named.
    const qint8 gider = MdlQuxorGenel::MUH_HesapKontrol(k.gider, ServiceDb::DbRef(year), &why);
    const qint8 karsilik = gider == 2 ? MdlQuxorGenel::MUH_HesapKontrol(k.karsilik, ServiceDb::DbRef(year), &why) : 2;
    // A chart that could not be read names the read, never the account.
    for (const qint8 kd : {k.kdv.isEmpty() || k.kdvOran == 0 ? qint8(2) : MdlQuxorGenel::MUH_HesapKontrol(k.kdv, ServiceDb::DbRef(year), &why),
                           k.stopaj.isEmpty() || k.stpOran == 0 ? qint8(2) : MdlQuxorGenel::MUH_HesapKontrol(k.stopaj, ServiceDb::DbRef(year), &why)})
        if (kd == MdlQuxorGenel::kHesapOkunamadi)
            stop = why;
    if (gider == MdlQuxorGenel::kHesapOkunamadi || karsilik == MdlQuxorGenel::kHesapOkunamadi)
        stop = why;
    else if (gider != 2)
        stop = QStringLiteral("Gider hesabını kontrol edin!...");
    else if (karsilik != 2)
        stop = QStringLiteral("Karşılık hesabı kontrol edin!...");
    // Stopping here, before ClsMUH is set up, leaves no voucher to cancel.
    if (!stop.isEmpty()) {
        kiraHata(stop);
        res.mesajlar << kiraEtiket(k.aciklama, month) + stop;
        return KiraDurum::Hata;
    }
    ClsMUH m;
    m.setInteractive(false);
    m.setCN(year);
    m.setCNHsp(year);
    m.setYA_fTip(4);
    // Source 2 and the tag set below are how KIRA_KayitVarMi recognises the voucher; contract 12
    // is tagged "[KR:12]". Without either, the next run would post the same month again.
    m.setYA_kaynak(2);
    m.setYA_tarih(date);
    m.setYA_ack(QStringLiteral("KİRA BEDELİ (") + k.aciklama + QStringLiteral(")"));
    m.setYA_oKod1(k.ozelKod[0]);
    m.setYA_oKod2(k.ozelKod[1]);
    m.setYA_oKod3(k.ozelKod[2]);
    m.setYA_spclTag(QStringLiteral("[KR:%1]").arg(id));
    bool ok = m.YA_saveStart(0, false, true) != 0;
    // `ok` is shared by all lines: after the first failure the remaining calls do nothing, and
    // YA_saveEnd is not reached.
    const auto line = [&](const QString &code, int ba, double amount) {
        if (!ok)
            return;
        m.setYD_tur(k.evrakTuru);
        m.setYD_no(QString::number(month));
        m.setYD_ack(k.aciklama);
        m.setYD_oKod1(k.ozelKod[0]);
        m.setYD_oKod2(k.ozelKod[1]);
        m.setYD_oKod3(k.ozelKod[2]);
        m.setYD_tarih(date);
        m.setYD_hKod(code);
        m.setYD_ba(ba);
        m.setYD_tutar(amount);
        m.setYD_Ref(0);
        ok = m.YD_save(0) >= 0;
    };
    // An optional line needs an account, a rate other than 0 and an account that can take lines;
    // otherwise it is left out and the voucher goes on without it.
    const auto optional = [&](const QString &code, double rate) {
        return !code.isEmpty() && rate != 0 && MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(year)) == 2;
    };
    line(k.gider, 0, R);
    if (optional(k.kdv, k.kdvOran))
        line(k.kdv, 0, mdlMainLibrary::gf_dbl_round(R * k.kdvOran / 100.0, 2));
    if (optional(k.stopaj, k.stpOran))
        line(k.stopaj, 1, mdlMainLibrary::gf_dbl_round(R * k.stpOran / 100.0, 2));
    // Must come last, because it takes whatever balances the lines before it. With a rent of 1000,
    // VAT at 20 and withholding at 10, the debits are 1000 and 200 and the credit 100, which
    // leaves 1100 for this line. It balances in the same way when an optional line was left out.
    line(k.karsilik, 1, mdlMainLibrary::gf_dbl_round(m.YA_tutarB() - m.YA_tutarA(), 2));
    const qint32 fis = ok ? m.YA_saveEnd() : 0;
    if (fis == 0) {
        // Read before the cancel, so that the message tells why the save failed.
        const QString why = m.lastStatus().message;
        m.YA_saveCancel();
        res.mesajlar << kiraEtiket(k.aciklama, month) + QStringLiteral("Kira fişi kaydedilemedi: ") + why;
        return KiraDurum::Hata;
    }
    res.fisler << fis;
    return KiraDurum::Yapildi;
}

}  // namespace

bool KIRA_KayitVarMi(int month, qint32 kiraId, const qx::DbConnectionPtr &year, bool *exists, QString *error)
{
    *exists = false;
    const qx::DbConnectionPtr cn = kiraYil(year);
    const int Y = mdlQuxorDB::puYil_int();
    if (!cn)
        return !error || (*error = QStringLiteral("Mükellef yılı açık değil."), false);
    // A month outside 1 to 12 can hold no voucher, so the answer is "not posted" without an error.
    if (month < 1 || month > 12)
        return true;
    const QDate first(Y, month, 1);
    QVariant n;
    qx::DbStatus st;
    // Any day of the month counts, up to but not including the first of the next, so changing the
    // contract's posting day does not lead to a second voucher for that month.
    if (!MuhDb::scalar(cn,
                       QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND ( [Kaynak Program] = 2 ) "
                                      "AND ( Tarih >= ? ) AND ( Tarih < ? ) AND ( SpclTag = ? )"),
                       {kiraGun(first), kiraGun(first.addMonths(1)), QStringLiteral("[KR:%1]").arg(kiraId)}, &n, &st))
        return !error || (*error = QStringLiteral("Kira fişleri okunamadı: ") + st.message, false);
    *exists = n.toLongLong() != 0;
    return true;
}

bool KIRA_Detay(qint32 kiraId, int day, int month, const KiraIstek &r, KiraSonuc *out)
{
    KiraSonuc local;
    // Without `out` the messages and the voucher number go to a local object and are dropped.
    return kiraDetay(kiraYil(nullptr), kiraId, day, month, r, out ? *out : local) != KiraDurum::Hata;
}

// Returns the rent of the period covering the date, 0 when the date lies outside what may be
// posted, or -1 when no rent could be found, with the reason in `out` if given. It may add a
// period to the contract and open the contract for the user on the way.
double KIRA_Tutar(qint32 kiraId, int month, const QDate &date, const QString &aciklama, const KiraIstek &r, KiraSonuc *out)
{
    const qx::DbConnectionPtr year = kiraYil(nullptr);
    const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(date, true, ServiceDb::DbRef(year));
    // The adjusted date may have moved forward. If a date in March comes back as 1 April, April is
    // past the requested month and nothing is posted for March.
    if (!d.isValid() || d.month() > month)
        return 0;  // before the year's window or inside the printed journal
    const double day = kiraGun(d);
    QList<KiraDonem> list;
    QString err;
    if (!kiraDonemler(year, kiraId, &list, &err)) {
        if (out)
            out->mesajlar << kiraEtiket(aciklama, month) + err;
        return -1;
    }
    if (const KiraDonem *p = kiraKapsayan(list, day))
        return p->tutar;
    // Any period that ended before the day calls for a step forward, otherwise for one backward.
    // With a single period of days 100 to 199, day 250 extends it forward and day 50 backward.
    const bool forward = std::any_of(list.cbegin(), list.cend(), [day](const KiraDonem &p) { return p.son < day; });
    // One step only: a date the step does not reach (a gap between periods,
    // a contract without a period or amount) is left to the user.
    if (KIRA_Save(year, kiraId, !forward, &err)) {
        // Shown before the list is read again, so a correction the user makes to the new period is
        // already in the amount used.
        KIRA_View(kiraId, aciklama, r);
        if (!kiraDonemler(year, kiraId, &list, &err)) {
            if (out)
                out->mesajlar << kiraEtiket(aciklama, month) + err;
            return -1;
        }
        if (const KiraDonem *p = kiraKapsayan(list, day))
            return p->tutar;
    }
    // `err` holds text only when adding the period failed with an error; a contract without a
    // period or amount leaves it empty and gets the plain message.
    if (out)
        out->mesajlar << kiraEtiket(aciklama, month) +
                             QStringLiteral("%1 tarihini kapsayan kira dönemi bulunamadı, kayıt yapılmadı.")
                                 .arg(d.toString(QStringLiteral("dd.MM.yyyy"))) +
                             (err.isEmpty() ? QString() : QStringLiteral(" ") + err);
    return -1;
}

// Adds one period next to the contract's latest or earliest one, with the same length and increase
// rate. It needs a period with an amount above 0 to copy from and otherwise returns false without
// writing.
bool KIRA_Save(const qx::DbConnectionPtr &year, qint32 kiraId, bool backward, QString *error)
{
    QX_TRACE("MdlMuhasebe", "KIRA_Save");
    const qx::DbConnectionPtr cn = kiraYil(year);
    QList<KiraDonem> list;
    if (!cn || !kiraDonemler(cn, kiraId, &list, error) || list.isEmpty())
        return false;
    // Forward from the latest period; backward from the earliest, so the
    // new period never lies over one the contract already has.
    const KiraDonem p = backward ? list.last() : list.first();
    if (p.tutar <= 0)
        return false;
    // The distance between first and last day, one less than the number of days: days 100 to 199
    // give 99, so the next period is 200 to 299. It serves only periods that are not whole months.
    const double L = p.son - p.ilk;
    const QDate s = qx::dateOfDayNumber(p.ilk), e = qx::dateOfDayNumber(p.son);
    // A period of whole months is followed by as many whole months: a year
    // counted in days would end a day early after a leap year (or a day
    // late before one), and the last day would need a second increase.
    const int months = s.day() == 1 && e.day() == e.daysInMonth() ? (e.year() - s.year()) * 12 + e.month() - s.month() + 1 : 0;
    KiraDonem n;
    n.artis = p.artis;
    if (backward) {
        n.son = p.ilk - 1;
        // Going back from 1 January 2023 to 31 December 2023, a period of 12 months, the new one
        // starts on 1 January 2022 and ends the day before the old one.
        n.ilk = months > 0 ? kiraGun(s.addMonths(-months)) : n.son - L;
        // Takes the increase back out: 1200 at 20 percent gives 1200 * 100 / 120 = 1000.
        n.tutar = mdlMainLibrary::gf_dbl_round(p.tutar * 100.0 / (100.0 + p.artis), 2);
    } else {
        n.ilk = p.son + 1;
        // Counted from the old start, hence twice the months: 1 January 2023 plus 24 months less a
        // day is 31 December 2024, the full leap year.
        n.son = months > 0 ? kiraGun(s.addMonths(2 * months).addDays(-1)) : n.ilk + L;
        n.tutar = mdlMainLibrary::gf_dbl_round(p.tutar + p.tutar * p.artis / 100.0, 2);
    }
    qx::DbStatus st;
    bool ok = cn->begin(&st);
    if (ok) {
        // The row number is requested after `begin` on the same connection, and a failure to get
        // one skips the insert.
        const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(1, ServiceDb::DbRef(cn));
        ok = id.ok();
        if (!ok)
            st.message = id.error;
        ok = ok && MuhDb::exec(cn,
                               QStringLiteral("INSERT INTO MUH_KiraDetay ( RowID, KiraID, [Artış Oranı], [İlk Tarih], [Son Tarih], "
                                              "Tutar ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                               {id.id, kiraId, n.artis, n.ilk, n.son, n.tutar}, &st) &&
             cn->commit(&st);
    }
    if (!ok) {
        // If `begin` itself failed there may be no transaction to roll back, hence the test.
        if (cn->depth() > 0)
            cn->rollback();
        if (error)
            *error = QStringLiteral("Kira dönemi eklenemedi: ") + st.message;
    }
    return ok;
}

// The notice comes first and the contract opens afterwards; once the module is quitting, only the
// notice appears.
void KIRA_View(qint32 kiraId, const QString &caption, const KiraIstek &r)
{
    qx::MessageRequest m;
    m.text = QStringLiteral("Kira kontratı ile ilgili yeni kaydı kontrol edin!...");
    m.icon = qx::IconNone;
    m.source = QStringLiteral("MdlMuhasebe.KIRA_View");
    qx::showMessage(m);
    if (r.kontratGoster && !(r.cikis && r.cikis()))
        r.kontratGoster(kiraId, caption);
}

bool KIRA_Islem(const KiraIstek &r, KiraSonuc *out)
{
    QX_TRACE("MdlMuhasebe", "KIRA_Islem");
    KiraSonuc local;
    KiraSonuc &res = out ? *out : local;
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!year)
        return false;
    // kiraDetay reads the official print date from MinMaxDate(), so the window must be loaded
    // before the first contract.
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year), true)) {  // it said what failed
        res.durdu = true;
        res.mesajlar << QStringLiteral("Çalışma dönemi tarihleri okunamadı.");
        return false;
    }
    // Ascending order without repeats: a month given twice runs once, and a period added for an
    // early month is there for the later ones.
    QList<int> months = r.aylar;
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    for (int j : months) {
        if (j < 1 || j > 12)
            continue;
        for (qint32 id : r.kiralar) {
            // Asked before every contract, so quitting never interrupts a voucher halfway; those
            // already saved stay, and no closing message is shown.
            if (r.cikis && r.cikis()) {
                res.durdu = true;
                return false;
            }
            bool posted = false;
            QString why;
            if (!KIRA_KayitVarMi(j, id, year, &posted, &why)) {
                // Not knowing whether the month is posted, posting it could post it twice.
                res.mesajlar << why;
                return false;
            }
            if (posted)
                continue;
            KiraKontrat k;
            if (!kiraKontratOku(year, id, &k))
                continue;
            // A skipped or failed contract only leaves its message; the run goes on with the next
            // one.
            if (kiraDetay(year, id, k.gun, j, r, res) == KiraDurum::Yapildi)
                ++res.yapilan;
        }
        // Reported once per valid month, after all its contracts, including months in which
        // nothing was posted.
        if (r.ilerleme)
            r.ilerleme(j);
    }
    if (res.yapilan > 0) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Seçilen ay(lar)a kira kayıtları yapıldı.");
        m.icon = qx::IconNone;
        m.source = QStringLiteral("MdlMuhasebe.KIRA_Islem");
        qx::showMessage(m);
    }
    return true;
}

// Gives false for a closed year or a failed read as well as for an empty contract table.
bool MUH_KiraVarMi()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    QVariant n;
    return cn && MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM [MUH_KiraAna]"), {}, &n, nullptr) && n.toLongLong() > 0;
}

}  // namespace MdlMuhasebe
