// The firm card's checks, the main window's command rules and the dates its
// reports propose.

#include "IslTestSupport.h"

#include "isl/core/ClsISL.h"
#include "isl/core/IslRules.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"

#include <QtCore/QHash>

namespace {

// The check never refuses a date here: it returns the one to store, moved into the year or to the
// nearest bound.
TEST(IslPeriodCheck, MovesTheDatesIntoTheYearAndTheirBounds)
{
    using IslRules::DonemAlani;
    // The book dates stay invalid in this set, which stands for a firm without records; they then
    // set no limit.
    IslRules::DonemDegerleri base;
    base.ilkTarih = QDate(2024, 1, 1);
    base.sonTarih = QDate(2024, 12, 31);
    base.resmiDokumTarihi = QDate(2024, 6, 30);
    IslRules::DonemDegerleri books = base;
    books.ilkKayit = QDate(2024, 2, 10);
    books.sonKayit = QDate(2024, 10, 5);
    IslRules::DonemDegerleri shortYear = base;
    shortYear.sonTarih = QDate(2024, 8, 31);
    // The bounds keep the official date and the recorded entries inside the period: with a first
    // entry on 10 February, 1 March is pulled back to that day, while 1 February may stay. The
    // first and last dates keep day and month and change year, so 5 March 2023 becomes 5 March
    // 2024. The official date is cut off instead: 5 January 2025 becomes 31 December 2024, not 5
    // January 2024.
    const struct {
        const char *name;
        DonemAlani field;
        QDate typed;
        IslRules::DonemDegerleri values;
        QDate stored;
    } cases[] = {
        {"first date of another year", DonemAlani::IlkTarih, QDate(2023, 3, 5), base, QDate(2024, 3, 5)},
        {"first date after the last", DonemAlani::IlkTarih, QDate(2024, 10, 1), shortYear, QDate(2024, 8, 31)},
        {"first date after the first book date", DonemAlani::IlkTarih, QDate(2024, 3, 1), books, QDate(2024, 2, 10)},
        {"first date before the books", DonemAlani::IlkTarih, QDate(2024, 2, 1), books, QDate(2024, 2, 1)},
        {"last date before the official date", DonemAlani::SonTarih, QDate(2024, 5, 1), base, QDate(2024, 6, 30)},
        {"last date before the last book date", DonemAlani::SonTarih, QDate(2024, 9, 1), books, QDate(2024, 10, 5)},
        {"last date of another year", DonemAlani::SonTarih, QDate(2025, 11, 30), base, QDate(2024, 11, 30)},
        {"29 February into a common year", DonemAlani::SonTarih, QDate(2024, 2, 29),
         IslRules::DonemDegerleri{QDate(2023, 1, 1), QDate(2023, 12, 31), QDate(), {}, {}}, QDate(2023, 2, 28)},
        {"official date after the last", DonemAlani::ResmiDokumTarihi, QDate(2025, 1, 5), base, QDate(2024, 12, 31)},
        {"official date inside", DonemAlani::ResmiDokumTarihi, QDate(2024, 4, 1), base, QDate(2024, 4, 1)},
    };
    for (const auto &c : cases) {
        // The year comes from the case's own first date, so the 29 February case runs in 2023 and
        // must land on 28 February.
        const int year = c.values.ilkTarih.year();
        EXPECT_EQ(IslRules::donemKontrol(c.field, c.typed, year, c.values), c.stored) << c.name;
    }
}

TEST(IslCommandRules, FollowTheYearAndTheFirm)
{
    // The states the rules leave, applied in order as the shared routine does.
    const auto apply = [](const QVariantList &t) {
        // The rules arrive as one flat list, three entries to a rule. Writing into the hash in
        // list order lets a later rule for the same pattern replace an earlier one. Patterns are
        // compared as plain text here, so a wildcard does not match the names it covers.
        QHash<QString, QPair<int, int>> out;  // pattern → (mode, flag) of its last rule
        for (int i = 0; i + 2 < t.size(); i += 3)
            out[t[i].toString()] = {t[i + 1].toInt(), t[i + 2].toInt()};
        return out;
    };
    QHash<QString, QVariant> firm{{QStringLiteral("Kullanıcı Kodu"), QStringLiteral("u")},
                                  {QStringLiteral("Parola"), QStringLiteral("p")},
                                  {QStringLiteral("Şifre"), QStringLiteral("s")},
                                  {QStringLiteral("Stopaj Dönem"), 0},
                                  {QStringLiteral("Stok Maliyet Yöntemi"), 1}};
    // The lambda holds firm by reference, so the changes made to it near the end of the test reach
    // the rules without a new lambda.
    const auto values = [&](const QString &k) { return firm.value(k); };

    // 2018 is the last year of the _old commands; the same firm asked for 2019 below gets the two
    // pairs swapped.
    auto r = apply(IslRules::komutDurumlari(2018, values, 0).triples);
    EXPECT_EQ(r.value("*_old"), qMakePair(2, 1));
    EXPECT_EQ(r.value("*_new"), qMakePair(1, 0));
    EXPECT_EQ(r.value("menu_stokMaliyetDetay"), qMakePair(2, 1));
    EXPECT_EQ(r.value("menu_pos"), qMakePair(2, 1));
    EXPECT_EQ(r.value("menu_rprstp"), qMakePair(2, 1));
    EXPECT_EQ(IslRules::komutDurumlari(2018, values, 0).stopajCaption, "Gelir Stopaj Beyannamesi");

    r = apply(IslRules::komutDurumlari(2019, values, 0).triples);
    EXPECT_EQ(r.value("*_old"), qMakePair(1, 0));
    EXPECT_EQ(r.value("*_new"), qMakePair(2, 1));
    // The third argument decides this flag alone among the values checked: 0 gives 0 here, 1 gives
    // 1 in the call further down.
    EXPECT_EQ(r.value("menu_rprWeb*_new"), qMakePair(2, 0));
    EXPECT_EQ(r.value("menu_giderGelir_new"), qMakePair(2, 1));
    // Absence is tested with contains(), because value() would return a default pair of zeros and
    // hide the difference between no rule and a rule with flag 0.
    EXPECT_FALSE(r.contains("menu_stokMaliyetDetay"));
    EXPECT_EQ(IslRules::komutDurumlari(2019, values, 0).stopajCaption, "Gelir Stopaj Beyannamesi");
    EXPECT_EQ(apply(IslRules::komutDurumlari(2019, values, 1).triples).value("menu_rprWeb*_new"), qMakePair(2, 1));

    // The withholding caption changes a year later than the commands do: 2019 still has the old
    // text.
    const IslRules::KomutDurumlari y2020 = IslRules::komutDurumlari(2020, values, 1);
    EXPECT_EQ(y2020.stopajCaption, "Muhtasar ve Prim Hizmet Beyannamesi");
    EXPECT_TRUE(y2020.stopajTooltip.startsWith("Muhtasar ve Prim Hizmet (MuhSgk)"));

    // Each of the three portal credentials is needed; "Stopaj Dönem" 9 files no withholding return.
    for (const char *missing : {"Kullanıcı Kodu", "Parola", "Şifre"}) {
        // A fresh copy in each round keeps the other two credentials present, so a failure names
        // the one that is not checked.
        QHash<QString, QVariant> f = firm;
        f.remove(QString::fromUtf8(missing));
        const auto rr = apply(IslRules::komutDurumlari(2024, [&](const QString &k) { return f.value(k); }, 0).triples);
        EXPECT_EQ(rr.value("menu_pos"), qMakePair(2, 0)) << missing;
        EXPECT_EQ(rr.value("menu_eArsiv"), qMakePair(2, 0)) << missing;
    }
    firm[QStringLiteral("Stopaj Dönem")] = 9;
    firm[QStringLiteral("Stok Maliyet Yöntemi")] = 0;
    // Back to 2018, because the stock cost command has a rule in that year and none in 2019. Cost
    // method 0 now turns its flag off, where method 1 had turned it on.
    r = apply(IslRules::komutDurumlari(2018, values, 0).triples);
    EXPECT_EQ(r.value("menu_rprstp"), qMakePair(2, 0));
    EXPECT_EQ(r.value("menu_stokMaliyetDetay"), qMakePair(2, 0));
}

TEST(IslDateProposals, StayInsideThePeriod)
{
    const QDate jan1(2024, 1, 1), dec31(2024, 12, 31);
    // A date inside the period is kept, and one outside goes to the nearer bound: 15 March becomes
    // 31 January when the period ends there, and 15 December 2023 becomes 1 January 2024.
    EXPECT_EQ(IslRules::stokRaporTarihi(QDate(2024, 3, 15), jan1, dec31), QDate(2024, 3, 15));
    EXPECT_EQ(IslRules::stokRaporTarihi(QDate(2024, 3, 15), jan1, QDate(2024, 1, 31)), QDate(2024, 1, 31));
    EXPECT_EQ(IslRules::stokRaporTarihi(QDate(2023, 12, 15), jan1, dec31), jan1);
    QDate from, to;
    // Only the month is taken from the given day; the year is that of the books. The range is the
    // whole month, so February 2026 asked for 2024 ends on the 29th, a day that 2026 does not
    // have.
    IslRules::indKdvListeAraligi(QDate(2026, 12, 28), 2024, &from, &to);
    EXPECT_EQ(from, QDate(2024, 12, 1));
    EXPECT_EQ(to, QDate(2024, 12, 31));
    IslRules::indKdvListeAraligi(QDate(2026, 2, 3), 2024, &from, &to);
    EXPECT_EQ(to, QDate(2024, 2, 29));
}

TEST(IslValueLists, ExemptionsShowTheirArticle)
{
    EXPECT_EQ(MdlIsletme::istisnaText(3, QStringLiteral("İhraç Kaydıyla Teslimler"), QStringLiteral("11/1-c")),
              "3 (11/1-c) - İhraç Kaydıyla Teslimler");
    EXPECT_EQ(MdlIsletme::istisnaText(9, QStringLiteral("İthalat"), QString()), "9 - İthalat");
    // Kind 0 limits the list to the expense groups, while 5 adds no condition and lists all
    // groups. The comparison is exact, trailing space included.
    EXPECT_EQ(MdlIsletme::VListSql_Grp(0), "SELECT RowId, [Grup Adı], 0 FROM ISL_Grup WHERE ( Gider = True ) ");
    EXPECT_EQ(MdlIsletme::VListSql_Grp(5), "SELECT RowId, [Grup Adı], 0 FROM ISL_Grup ");
}

// Adds nothing to its base; it gives these tests a suite name of their own to be run once per
// engine.
class IslBookDates : public IslDbTest
{
};

TEST_P(IslBookDates, AreTheEarliestAndLatestOfBothBooks)
{
    QDate first, last;
    QString error;
    // Asked before any entry is saved: the call must succeed and leave both dates invalid rather
    // than report an error.
    ASSERT_TRUE(IslRules::kayitTarihAraligi(year(), &first, &last, &error)) << error.toStdString();
    EXPECT_FALSE(first.isValid()) << "the opening row is no book date";
    EXPECT_FALSE(last.isValid());
    ClsISL w;
    // The dates are saved out of order, so taking the first or last row saved would fail. The
    // latest date comes from this loop and the earliest from the next, so reading one book alone
    // would fail too.
    for (const QDate &d : {QDate(2024, 5, 5), QDate(2024, 2, 2), QDate(2024, 9, 9)}) {
        w.setGD_Tarih(d);
        ASSERT_GT(w.GD_Save(0, false), 0);
    }
    for (const QDate &d : {QDate(2024, 7, 1), QDate(2024, 1, 20), QDate(2024, 3, 3)}) {
        w.setGL_Tarih(d);
        ASSERT_GT(w.GL_Save(0, false), 0);
    }
    ASSERT_TRUE(IslRules::kayitTarihAraligi(year(), &first, &last, &error)) << error.toStdString();
    EXPECT_EQ(first, QDate(2024, 1, 20));
    EXPECT_EQ(last, QDate(2024, 9, 9));
    // Read through the firm card's check, the books bound the period.
    IslRules::DonemDegerleri d{QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(), first, last};
    // The same 1 April is pulled in both directions: back to 20 January as a first date, on to 9
    // September as a last date.
    EXPECT_EQ(IslRules::donemKontrol(IslRules::DonemAlani::IlkTarih, QDate(2024, 4, 1), 2024, d), first);
    EXPECT_EQ(IslRules::donemKontrol(IslRules::DonemAlani::SonTarih, QDate(2024, 4, 1), 2024, d), last);
}

TEST_P(IslBookDates, ValueListsOfGroupsKindsAndExemptions)
{
    QHash<QString, QStringList> lists;
    // The handler is shared by the whole program and writes into the local hash, so it has to be
    // cleared before the test returns. No ASSERT stands between the two calls, as a failing one
    // would leave the test early with the handler still set.
    mdlQuxorDB::setValueListHandler([&](QObject *, const QString &key, const QList<mdlQuxorDB::ValueListItem> &items) {
        QStringList l;
        for (const auto &it : items)
            l << it.value.toString() + QLatin1Char('=') + it.text;
        lists[key] = l;
    });
    // The added group is for expenses only, so it must appear in the list of kind 0 and be missing
    // from that of kind 1.
    run("INSERT INTO ISL_Grup ( RowId, [Grup Adı], Gelir, Gider ) VALUES ( 2, 'Kira', False, True )");
    MdlIsletme::VListRead_Grp(nullptr, 0, QStringLiteral("gider"));
    MdlIsletme::VListRead_Grp(nullptr, 1, QStringLiteral("gelir"));
    MdlIsletme::VListRead_ETip(nullptr, 1, QStringLiteral("tip"));
    MdlIsletme::VListRead_Istsn(nullptr, QStringLiteral("istisna"));
    mdlQuxorDB::setValueListHandler({});
    EXPECT_EQ(lists.value("gider"), (QStringList{"1=Genel", "2=Kira"}));
    EXPECT_EQ(lists.value("gelir"), (QStringList{"1=Genel"}));
    EXPECT_EQ(lists.value("tip").size(), 4);
    EXPECT_EQ(lists.value("tip").value(0), "14=Fatura");
    // first() may not be called on an empty list, so an empty one has to end the test here.
    ASSERT_FALSE(lists.value("istisna").isEmpty());
    EXPECT_EQ(lists.value("istisna").first(), "1=1 (11/1-a) - İhracat Teslimleri ve Bu Teslimlere İlişkin Hizmetler");
}

QUXOR_ENGINE_SUITE(IslBookDates);

}  // namespace
