/*
 * Checks and repairs a chart of accounts against the voucher lines, and widens or renumbers its
 * detail codes. The check works in stages: letter case in a transaction of its own, then empty
 * codes and detail flags in a second one, and last a read of the lines whose account is missing.
 * Its findings gather in one history list without repeats, which HSPOnarSub also appends to. The
 * reformatting keeps the chart's codes in a set that follows each rename, so a new code is tested
 * against the chart as it stands at that moment.
 */
#include "muh/core/MdlMuhasebe_HesapOnarim.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace MdlMuhasebe {

namespace {

// Up to 15 significant digits without trailing zeros, so 1250.50 reads 1250.5.
QString hoNumber(const QVariant &v)
{
    return QString::number(mdlMainLibrary::gf_dbl_toDouble(v), 'g', 15);
}

// An empty date gives an empty text, so its message still prints, with nothing after "TRH :".
QString hoDate(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    return qx::dateOfDayNumber(v.toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
}

// The key two codes share when the database takes them as one.
QString hoKey(const QString &code) { return qx::upperTr(code.trimmed()); }

}  // namespace

// The inner join to the voucher header leaves out lines whose header is gone. With a code the
// lines are matched by equality, so lines of accounts below it are not listed. The history is
// appended to, not cleared, and stays as it was when the read fails.
bool HSPOnarSub(const DbRef &cnRef, QStringList &history, const QString &code, const QString &suffix)
{
    QX_TRACE("MdlMuhasebe", "HSPOnarSub");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    const QString head = QStringLiteral(
        "SELECT YA.[Referans No], YA.Tarih, YD.[Hesap Kodu], YD.[Evrak No], YD.[Açıklama], YD.BA, YD.Tutar "
        "FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID ");
    qx::DbRows r;
    // The left join finds no chart row for a missing account, so its HP code is Null; a line with
    // a Null code is caught the same way.
    const bool read =
        code.isEmpty()
            ? MuhDb::rows(cn,
                          head + QStringLiteral("LEFT JOIN MUH_HesapPlani AS HP ON YD.[Hesap Kodu] = HP.[Hesap Kodu] "
                                                "WHERE ( HP.[Hesap Kodu] IS NULL ) ORDER BY YA.Tarih, YD.RowID"),
                          {}, &r, nullptr)
            : MuhDb::rows(cn, head + QStringLiteral("WHERE ( YD.[Hesap Kodu] = ? ) ORDER BY YA.Tarih, YD.RowID"), {code},
                          &r, nullptr);
    if (!read)
        return false;
    for (const auto &row : r.rows) {
        const QString text = QStringLiteral("[RNo : ") + row.value(0).toString() + QStringLiteral("] ") +
                             QStringLiteral("[TRH : ") + hoDate(row.value(1)) + QStringLiteral("] ") +
                             QStringLiteral("[HSP : ") + row.value(2).toString() + QStringLiteral("] ") +
                             QStringLiteral("[ENO : ") + row.value(3).toString() + QStringLiteral("] ") +
                             QStringLiteral("[AÇK : ") + row.value(4).toString() + QStringLiteral("] ") +
                             (row.value(5).toInt() == 1 ? QStringLiteral("Alacak ") : QStringLiteral("Borç ")) +
                             hoNumber(row.value(6)) + QLatin1Char(' ') + suffix;
        // The text is the identity: two lines alike in every printed field appear once, and a
        // second call with the same suffix adds nothing.
        if (!history.contains(text))
            history << text;
    }
    return true;
}

// False has several meanings: a failure, a run without a view, or a run with a view that found
// nothing. A caller tells a failure by `error`, which is written on failure and not cleared on
// success, so it should be passed in empty. `messagesOut` is filled when all stages have passed.
// The case change commits before the second transaction starts, so a later failure leaves it in
// place.
bool puHesapOnarim_bln(const DbRef &cnRef, const HesapOnarimGorunum *view, QStringList *messagesOut, QString *error)
{
    QX_TRACE("MdlMuhasebe", "puHesapOnarim_bln");
    QStringList history;
    // Every failure after this point leaves through here, so the progress display is closed on
    // each of those paths. Inside the second block the return also ends the open transaction
    // without a commit.
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        if (view && view->progressEnd)
            view->progressEnd();
        return false;
    };
    auto add = [&](const QString &m) {
        if (!history.contains(m))
            history << m;
    };
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn)
        return fail(QStringLiteral("Hesap planı açılamadı."));
    if (view && view->progressStart)
        view->progressStart(0);
    // What a caller left open would otherwise be rolled into this repair.
    if (!cn->commitAll())
        return fail(QStringLiteral("Hesap planında açık kalan işlem kaydedilemedi; onarım yapılmadı."));
    qx::DbStatus st;

    // Case: codes with letters are taken in upper case, in the chart and the lines alike.
    // (read here, not compared in SQL: the database compares codes without regard to case)
    qx::DbRows codes;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani"), {}, &codes, &st))
        return fail(st.message);
    // One ASCII letter anywhere in the chart is enough, and a capital counts too: the chart may
    // hold 120.A while a line holds 120.a. A chart of digits and dots skips both updates.
    bool lettered = false;
    for (const auto &row : codes.rows)
        for (const QChar c : row.value(0).toString())
            lettered = lettered || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    if (lettered) {
        // Chart and lines change together, so a failure between the two updates can't leave them
        // in different case.
        ServiceDb::Transaction tx(cn);
        if (!tx.isActive() ||
            !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Kodu] = UPPER( [Hesap Kodu] )"), {}, &st) ||
            !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = UPPER( [Hesap Kodu] )"), {}, &st) ||
            !tx.commit())
            return fail(st.message);
    }

    // Codes defined twice are only reported.
    qx::DbRows dup;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT [Hesap Kodu], COUNT(*) FROM MUH_HesapPlani GROUP BY [Hesap Kodu] "
                                    "HAVING COUNT(*) > 1 ORDER BY [Hesap Kodu]"),
                     {}, &dup, &st))
        return fail(st.message);
    for (const auto &row : dup.rows)
        add(row.value(0).toString() + QStringLiteral(" kodlu hesap ") + row.value(1).toString() +
            QStringLiteral(" kez tanımlanmış!"));

    {
        ServiceDb::Transaction tx(cn);
        if (!tx.isActive())
            return fail(QStringLiteral("İşlem başlatılamadı."));
        // Goes before the reads below, so that no row without a code takes part in the flag check.
        if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_HesapPlani WHERE ( [Hesap Kodu] IS NULL ) OR ( [Hesap Kodu] = '' )"),
                         {}, &st))
            return fail(st.message);
        qx::DbRows used;
        if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu], COUNT(*) FROM MUH_YevmiyeDetay GROUP BY [Hesap Kodu]"), {},
                         &used, &st))
            return fail(st.message);
        // The count is used further down as a plain yes or no. Should two groups fall on one key,
        // the later replaces the earlier and the answer stays the same.
        QHash<QString, qint64> lines;
        for (const auto &row : used.rows)
            lines.insert(hoKey(row.value(0).toString()), row.value(1).toLongLong());
        qx::DbRows chart;
        if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu], [Muavin Hesap] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"),
                         {}, &chart, &st))
            return fail(st.message);
        // A code has sub-accounts when another code begins with it and ".".
        QSet<QString> parents;
        for (const auto &row : chart.rows) {
            const QString k = hoKey(row.value(0).toString());
            // Each dot closes one ancestor: 120.01.005 adds 120 and 120.01. The ancestors need not
            // be in the chart themselves. A code that begins with a dot adds nothing, since the
            // search stops at position 0.
            for (qsizetype dot = k.indexOf(QLatin1Char('.')); dot > 0; dot = k.indexOf(QLatin1Char('.'), dot + 1))
                parents.insert(k.left(dot));
        }
        // The second start gives the real maximum; the first, with 0, ran before the number of
        // accounts was known.
        if (view && view->progressStart)
            view->progressStart(int(chart.rows.size()));
        int i = 0;
        for (const auto &row : chart.rows) {
            const QString code = row.value(0).toString();
            // A Null flag counts as a group account. `right` is the flag the account should have:
            // True when no other code lies below it.
            const bool stored = !row.value(1).isNull() && mdlMainLibrary::gf_bln_toBoolean(row.value(1));
            const bool right = !parents.contains(hoKey(code));
            const bool hasLines = lines.value(hoKey(code)) > 0;
            if (stored != right) {
                add(code + QStringLiteral(" Muavin ---> Kebir"));
                // Posting is meant for detail accounts, so when one turns out to have accounts
                // below it, its lines are listed for the user to move. The lines themselves are
                // not changed here.
                if (stored && hasLines && !HSPOnarSub(cn, history, code, QStringLiteral("Muavin ---> Kebir")))
                    return fail(QStringLiteral("Fiş satırları okunamadı."));
                if (!MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = ? WHERE ( [Hesap Kodu] = ? )"),
                                 {MuhDb::flag(right), code}, &st))
                    return fail(st.message);
            }
            // Tests the flag as it was read, not as the update above may have left it, so lines on
            // an account stored as a group are listed either way.
            if (!stored && hasLines && !HSPOnarSub(cn, history, code, QStringLiteral("Muavin ---> Kebir ")))
                return fail(QStringLiteral("Fiş satırları okunamadı."));
            if (view && view->progressStep)
                view->progressStep(++i);
        }
        if (!tx.commit())
            return fail(QStringLiteral("Hesap planı düzeltmeleri kaydedilemedi."));
    }
    // Runs after the commit, so that lines with an empty code are found too: until the delete
    // above, an empty chart row could still match them. A failure here no longer undoes the flag
    // repair.
    if (!HSPOnarSub(cn, history, QString(), QStringLiteral("Hesap kodu bulunamadı!")))
        return fail(QStringLiteral("Fiş satırları okunamadı."));
    if (messagesOut)
        *messagesOut = history;
    if (!view)
        return false;
    if (view->progressEnd)
        view->progressEnd();
    if (history.isEmpty())
        return false;
    if (view->show)
        view->show(history);
    return true;
}

// With `renumber` off, level 5 at width 3 becomes 005 and a level already that wide stays. With it
// on, 1, 2 and 3 below one parent become 000, 001 and 002. The report starts as Hata, so the early
// returns need to set little more than a text. Tamam can come with messages about accounts that
// kept their code.
BicimRapor HesapKod_ReOrganize(const DbRef &cnRef, const QString &codeIn, int width, bool renumber,
                               const std::function<void(int)> &progressStart, const std::function<void(int)> &progressStep)
{
    QX_TRACE("MdlMuhasebe", "HesapKod_ReOrganize");
    BicimRapor rep;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    const QString code = mdlTool::gsHesapKodOnar(codeIn);
    if (!cn || width < 1 || width > 24) {
        rep.hata = QStringLiteral("Geçersiz biçim.");
        return rep;
    }
    qx::DbStatus st;
    QVariant detail;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code},
                       &detail, &st)) {
        rep.hata = st.message;
        return rep;
    }
    // An empty code, one without a usable flag and a detail account end alike: there is no group
    // to work below.
    if (code.isEmpty() || !detail.isValid() || mdlMainLibrary::gf_bln_toBoolean(detail)) {
        rep.sonuc = BicimSonuc::KebirDegil;
        return rep;
    }
    // Below the group by level: 320.1 covers 320.1.x, never 320.10.x.
    const QString prefix = code + QLatin1Char('.');
    qx::DbRows below, all;
    // The length goes into the text and the prefix is bound: 320.1 gives LEFT(code, 6) = "320.1.".
    // The second read takes the whole chart, because a new code must not meet a group account
    // either.
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND "
                                    "( LEFT( [Hesap Kodu], %1 ) = ? ) ORDER BY [Hesap Kodu]")
                         .arg(prefix.size()),
                     {prefix}, &below, &st) ||
        !MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani"), {}, &all, &st)) {
        rep.hata = st.message;
        return rep;
    }
    QSet<QString> chart;
    for (const auto &row : all.rows)
        chart.insert(hoKey(row.value(0).toString()));
    if (progressStart && !below.rows.empty())
        progressStart(int(below.rows.size()));
    const QString pattern(width, QLatin1Char('0'));
    const bool hasWizardRows = cn->tableExists(QStringLiteral("TMP_EvrakSih"));
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        rep.hata = QStringLiteral("İşlem başlatılamadı.");
        return rep;
    }
    QString lastParent;
    int counter = 0, step = 0;
    for (const auto &row : below.rows) {
        const QString old = row.value(0).toString();
        // The prefix ends in a dot, so each code read here has one and the split can't fail.
        const qsizetype dot = old.lastIndexOf(QLatin1Char('.'));
        const QString parent = old.left(dot);
        const QString level = old.mid(dot + 1);
        QString candidate;
        if (renumber) {
            // Codes come sorted as text, so a parent can return after a deeper branch. Counting
            // then restarts at 0 and still ends on a free code, because taken ones are passed
            // over.
            if (parent != lastParent)
                counter = 0;
            lastParent = parent;
            auto form = [&] { return parent + QLatin1Char('.') + QString::number(counter).rightJustified(width, QLatin1Char('0')); };
            candidate = form();
            // The counter isn't advanced after a success; the code just given is in the set by
            // then, and the next row steps over it. Padding doesn't cut: number 1000 at width 3
            // keeps four digits.
            while (chart.contains(hoKey(candidate))) {
                ++counter;
                candidate = form();
            }
        } else if (level.size() < width) {
            candidate = parent + QLatin1Char('.') + pattern.left(width - level.size()) + level;
            // A taken code is reported and the account keeps its old one. Clearing the candidate
            // skips the updates, and the run goes on.
            if (chart.contains(hoKey(candidate))) {
                rep.mesajlar << QStringLiteral("'") + candidate + QStringLiteral("' kod zaten var!. '") + old +
                                    QStringLiteral("' işlemi yapılamadı.");
                candidate.clear();
            }
        }
        if (!candidate.isEmpty() && candidate != old) {
            // Every line of the old code moves, a line whose header is lost too:
            // left behind it would name an account that no longer exists.
            if (!MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? )"),
                             {candidate, old}, &st) ||
                !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? )"),
                             {candidate, old}, &st) ||
                (hasWizardRows &&
                 !MuhDb::exec(cn, QStringLiteral("UPDATE TMP_EvrakSih SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? )"),
                              {candidate, old}, &st))) {
                rep.hata = st.message;
                rep.degisen = 0;
                return rep;  // the transaction rolls back: the old codes stay everywhere
            }
            // Keeps the set equal to the chart inside the transaction: the old code is free for
            // later rows and the new one taken.
            chart.remove(hoKey(old));
            chart.insert(hoKey(candidate));
            ++rep.degisen;
        }
        if (progressStep)
            progressStep(++step);
    }
    if (!tx.commit()) {
        rep.hata = QStringLiteral("Hesap kodları kaydedilemedi.");
        // Nothing was kept, so the count goes back to 0.
        rep.degisen = 0;
        return rep;
    }
    rep.sonuc = BicimSonuc::Tamam;
    return rep;
}

}  // namespace MdlMuhasebe
