/*
 * Builds the rows of the period list for one year. DonemDoldur picks a filler from the kind and
 * its period setting, and each filler makes its rows through satir(), whose default dates and text
 * some of them then override. Rows are numbered from 1 in calendar order, and nothing is kept
 * between calls.
 */
#include "qxrforms/beyan/core/BeyanDonem.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace BeyanDonem {

// Goes to the first of the next month and back one day, so QDate settles month lengths and leap
// years: for 2024 and 2 that is 1 March, then 29 February.
QDate aySonu(int yil, int ay) { return QDate(yil, ay, 1).addMonths(1).addDays(-1); }

QString aralik(const QDate &ilk, const QDate &son, const QString &ayrac)
{
    return ilk.toString(QStringLiteral("dd.MM.yyyy")) + ayrac + son.toString(QStringLiteral("dd.MM.yyyy"));
}

int donemAyari(int tip)
{
    qint32 t = tip;
    return MdlQuxorGenel::BynDnmGet(t);
}

namespace {

// Starts with the declared span equal to the row's own span; xxIlk stays a null date and readType
// 1 unless the filler sets them afterwards.
Satir satir(int no, const QString &adi, const QDate &ilk, const QDate &son)
{
    Satir s;
    s.no = no;
    s.adi = adi;
    s.ilk = s.ilk3 = ilk;
    s.son = s.son3 = son;
    s.bilgi = aralik(ilk, son);
    return s;
}

// Quarter q covers months 3q-2 to 3q: quarter 3 runs from 1 July to 30 September.
QString ceyrekAylari(int yil, int ceyrek, const QString &ayrac)
{
    return mdlTool::MonthNamesText(QDate(yil, 3 * ceyrek - 2, 1), aySonu(yil, 3 * ceyrek), ayrac, true);
}

}  // namespace

QList<Satir> DonemDoldurAylik(int yil)
{
    QList<Satir> out;
    for (int i = 1; i <= 12; ++i)
        out << satir(i, mdlMainLibrary::monthNameTr(i), QDate(yil, i, 1), aySonu(yil, i));
    return out;
}

QList<Satir> DonemDoldurUcAylikDiger(int yil)
{
    QList<Satir> out;
    for (int i = 1; i <= 4; ++i)
        out << satir(i, ceyrekAylari(yil, i, QStringLiteral(" ")), QDate(yil, 3 * i - 2, 1), aySonu(yil, 3 * i));
    return out;
}

QList<Satir> DonemDoldurUcAylikGecici(int yil)
{
    QList<Satir> out;
    for (int i = 1; i <= 4; ++i) {
        // Provisional periods are cumulative from 1 January.
        Satir s = satir(i, mdlMainLibrary::monthNameTr(1) + QStringLiteral(" - ") + mdlMainLibrary::monthNameTr(3 * i),
                        QDate(yil, 1, 1), aySonu(yil, 3 * i));
        // The cumulative start hides where the quarter begins, so it is kept apart: row 3 has 1
        // January in ilk and 1 July here.
        s.xxIlk = QDate(yil, 3 * i - 2, 1);
        out << s;
    }
    return out;
}

QList<Satir> DonemDoldurYillik(int yil)
{
    return {satir(1, QStringLiteral(".Dönem (") + QString::number(yil) + QStringLiteral(" Yılı)"), QDate(yil, 1, 1),
                  QDate(yil, 12, 31))};
}

QList<Satir> DonemDoldurMuhtasarAylik(int yil) { return DonemDoldurAylik(yil); }

QList<Satir> donemDoldurMuhtasar3Aylik(int yil)
{
    QList<Satir> out;
    for (int i = 1; i <= 4; ++i)
        out << satir(i, ceyrekAylari(yil, i, QStringLiteral(", ")), QDate(yil, 3 * i - 2, 1), aySonu(yil, 3 * i));
    return out;
}

QList<Satir> donemDoldurMuhtasar3AylikIsci(int yil)
{
    QList<Satir> out;
    for (int i = 1; i <= 12; ++i) {
        // Months 3, 6, 9 and 12 carry the quarter's declaration; the other months are worker
        // notices only, with readType 0.
        const bool ceyrekSonu = i % 3 == 0;
        Satir s = satir(i,
                        ceyrekSonu ? ceyrekAylari(yil, i / 3, QStringLiteral(", "))
                                   : mdlMainLibrary::monthNameTr(i) + QStringLiteral(" (İşçi Bildirimi)"),
                        QDate(yil, i, 1), aySonu(yil, i));
        // Only the declared span widens: row 6 keeps 1 June in ilk, while ilk3 becomes 1 April (6
        // - 2 = 4).
        if (ceyrekSonu)
            s.ilk3 = QDate(yil, i - 2, 1);
        // Has to follow the change of ilk3, because satir() made its text from the single month.
        s.bilgi = aralik(s.ilk3, s.son3, QStringLiteral("-"));
        s.readType = ceyrekSonu ? 1 : 0;
        out << s;
    }
    return out;
}

// The setting counts for kinds 0, 1 and 4 only; kinds 2, 3 and 5 have one list each and ignore it.
std::optional<QList<Satir>> DonemDoldur(int tip, int ayar, int yil)
{
    switch (tip) {
    case 0:
    case 4:
        if (ayar == 0)
            return DonemDoldurAylik(yil);
        if (ayar == 1)
            return DonemDoldurUcAylikDiger(yil);
        return std::nullopt;
    case 1:
        if (ayar == 0)
            return DonemDoldurMuhtasarAylik(yil);
        if (ayar == 1)
            return donemDoldurMuhtasar3Aylik(yil);
        if (ayar == 4)
            return donemDoldurMuhtasar3AylikIsci(yil);
        return std::nullopt;
    case 2:
        return DonemDoldurUcAylikGecici(yil);
    case 3:
        return DonemDoldurYillik(yil);
    case 5:
        // Always monthly, whatever the firm's VAT period.
        return DonemDoldurAylik(yil);
    default:
        return std::nullopt;
    }
}

int AyDonemSayisi(int tip, int ayar)
{
    switch (tip) {
    case 0:
    case 1:
    case 4:
        return ayar == 0 ? 12 : 4;
    case 2:
        return 4;
    case 3:
        return 1;
    default:
        return 0;
    }
}

}  // namespace BeyanDonem
