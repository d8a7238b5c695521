// The obligation stages on both engines: what completing each stage writes
// by the tax type's Tipi, the collection and payment postings into the cash
// year's current account with their cash twins, the debit without money,
// cancellation with its reset order and the movements it deletes, a failed
// posting leaving every file as it was, and the window's enabling and
// statistics rules.
#include "oto/core/OtoCari.h"
#include "oto/core/OtoVergiTakip.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <gtest/gtest.h>

namespace {

using namespace MdlOto;

// Handed to the rules as the day of the work, so results do not depend on the clock. It differs
// from the dates typed on the cards (15 and 18 April), which shows which of the two a field was
// given.
const QDate kStageDay(2024, 4, 20);
const DonemMetni kPeriod{QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024")};

// A tax type built in memory, with only Tipi varying. The code and name are those of the row the
// database fixture inserts, so the same helper serves both groups of tests.
VergiTuru taxOf(int tipi)
{
    VergiTuru t;
    t.kodu = QStringLiteral("KDV");
    t.adi = QStringLiteral("Katma Değer");
    t.tipi = tipi;
    return t;
}

// Builds the values of a stage card, keyed by their labels. Labels are read as UTF-8, and a label
// given twice keeps its last value.
QHash<QString, QVariant> card(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QHash<QString, QVariant> out;
    for (const auto &v : values)
        out.insert(QString::fromUtf8(v.first), v.second);
    return out;
}

TEST(OtoStagesRules, CompletingTheDeclarationWritesTheAccrualAndSelfPaymentByTipi)
{
    const auto declare = card({{"Tutar", 100.0}, {"1047 - Damga Vergisi", 18.55}, {"Tahsilat Farkı", 4.0}});
    // One case per Tipi: 1 writes the declaration alone, 2 adds the accrual, 3 adds the accrual
    // and the client's own payment, 4 adds only the payment. In these cases closed is the opposite
    // of officeCollects, since a client who pays for himself leaves the office nothing to collect.
    const struct {
        int tipi;
        bool officeCollects;
        bool accrued, closed;
    } cases[] = {{1, true, false, false}, {2, true, true, false}, {3, false, true, true}, {4, false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipi);
        // Yes/no fields hold -1 for yes and 0 for no, in the rows read as well as in the fields
        // written.
        const QVariantMap row{{QStringLiteral("ISTahsilat_Odeme"), c.officeCollects ? -1 : 0}};
        const IslemYazimi w = Islem_Tamam(1, row, declare, taxOf(c.tipi), kPeriod, kStageDay);
        EXPECT_EQ(w.alanlar.value(QStringLiteral("ISBeyan")).toInt(), -1);
        // The card's label carries the number and name of the item, while the field written is the
        // stage's amount name followed by the number alone.
        EXPECT_DOUBLE_EQ(w.alanlar.value(QStringLiteral("Beyan Tutar 1047")).toDouble(), 18.55);
        EXPECT_EQ(w.alanlar.contains(QStringLiteral("ISTahakkuk")), c.accrued);
        if (c.accrued) {
            EXPECT_EQ(w.alanlar.value(QStringLiteral("Tahakkuk Açıklama")).toString(), QStringLiteral("İlgili Vergi Tahakkuku Yok"));
            EXPECT_EQ(w.alanlar.value(QStringLiteral("Tahakkuk Tarihi")).toDouble(), qx::dayNumber(kStageDay));
        }
        // A field missing from the writes reads as an invalid QVariant, which toInt() makes 0.
        // Tipi 1 and 2 therefore pass whether the payment flag is left out or written as 0.
        EXPECT_EQ(w.alanlar.value(QStringLiteral("ISÖdeme")).toInt(), c.closed ? -1 : 0);
        EXPECT_EQ(w.alanlar.value(QStringLiteral("Ödeme Açıklama")).toString(),
                  c.closed ? QStringLiteral("Ödemesini Mükellef Yapıyor") : QString());
        EXPECT_EQ(w.alanlar.contains(QStringLiteral("Tahsilat Tutar Fark")), !c.closed) << "the difference only when collected";
        // A declaration moves no money: it writes fields of the obligation row and posts nothing
        // to the current account.
        EXPECT_TRUE(w.kayitlar.isEmpty());
    }
}

TEST(OtoStagesRules, CollectionAndPaymentPostTheirCounterpartAndMoneyMovements)
{
    // The accrued amount 118.55 is deliberately not the sum of the paid amounts, 103.5 + 19.2 =
    // 122.7, so a movement that takes the wrong one of the two shows.
    const auto values = card({{"Tarih", QStringLiteral("15.04.2024")}, {"No", QStringLiteral("T-1")},
                              {"Tahakkuk Tutar", 118.55}, {"Tutar", 103.5}, {"1047 - Damga Vergisi", 19.2},
                              {"Tahsilat Farkı", 4.0}, {"Özel Kod 1", QStringLiteral("03. Ay")}});
    // The row's stored difference (6) also differs from the one on the card (4). The collection
    // must use the card's and the payment the row's.
    const QVariantMap row{{QStringLiteral("Tahsilat Tutar Fark"), 6.0}};
    const struct {
        int stage;
        const char *ids[2];
        int ba[2];
        double cari[2], kasa[2];
        // Collection: the counterpart is the accrued 118.55, the money 103.5 + 19.2 + 4 = 126.7 in
        // both the current account and the cash. Payment: the cash is 103.5 + 19.2 = 122.7 and the
        // current account adds the stored 6 to make 128.7. The sides (ba) of the two stages mirror
        // each other.
        const char *text;
    } cases[] = {
        {3, {"Tahsilat Cari Karşılık Id", "Tahsilat Cari Hareket Id"}, {0, 1}, {118.55, 126.7}, {0, 126.7},
         "01.03.2024-31.03.2024 Katma Değer Tahsilatı"},
        // the payment's money adds the row's stored difference; its cash does not
        {4, {"Ödeme Cari Karşılık Id", "Ödeme Cari Hareket Id"}, {1, 0}, {118.55, 128.7}, {0, 122.7},
         "01.03.2024-31.03.2024 Katma Değer Ödemesi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        const IslemYazimi w = Islem_Tamam(c.stage, row, values, taxOf(1), kPeriod, kStageDay);
        ASSERT_EQ(w.kayitlar.size(), 2);
        // The order is fixed: the counterpart comes first, without cash (kasaTutar 0), and the
        // money movement second. idAlani names the field of the obligation row that is to receive
        // the id of the posted movement.
        for (int i = 0; i < 2; ++i) {
            const CariKayit &k = w.kayitlar[i];
            EXPECT_EQ(k.idAlani, QString::fromUtf8(c.ids[i]));
            EXPECT_EQ(k.tipi, i == 0 ? 2 : 4);
            EXPECT_EQ(k.karsilik, i == 0 ? 3 : 2);
            EXPECT_EQ(k.ba, c.ba[i]);
            EXPECT_DOUBLE_EQ(k.cariTutar, c.cari[i]);
            EXPECT_DOUBLE_EQ(k.kasaTutar, c.kasa[i]);
            EXPECT_EQ(k.aciklama, QString::fromUtf8(c.text));
            EXPECT_EQ(k.ozelKod1, QStringLiteral("03. Ay"));
            // The movements carry the date typed on the card, not the day of the work.
            EXPECT_EQ(k.tarih.toDouble(), qx::dayNumber(QDate(2024, 4, 15)));
        }
    }
}

TEST(OtoStagesRules, EnablingFollowsTheStageFlagAndTheWorkingYearsDates)
{
    // Has to come first: whether a stage can be cancelled depends on the working year's dates, so
    // they must be set before the rules are asked.
    workingYearWindow();
    // An empty row stands for a group line of the list: nothing is enabled and the popup title
    // falls back to a general word.
    const IslemDurumu none = Enabled_Kontrol(1, {});
    EXPECT_EQ(none.popupBaslik, QStringLiteral("Mükellef"));
    EXPECT_FALSE(none.tamam || none.borclandir || none.iptal || none.guncelle || none.popup) << "a group row";

    // A title longer than 50 characters is cut, here from 60 to 50.
    const QString longTitle(60, u'X');
    const IslemDurumu open = Enabled_Kontrol(3, {{QStringLiteral("Mükellef Kodu"), QStringLiteral("M1")},
                                                 {QStringLiteral("Ünvanı"), longTitle}, {QStringLiteral("ISTahsilat"), 0}});
    EXPECT_EQ(open.popupBaslik.size(), 50);
    EXPECT_TRUE(open.tamam && open.borclandir && open.guncelle && open.popup);
    EXPECT_FALSE(open.iptal);

    // A payment that is already done, with only its date varying, so a difference between the
    // answers can come from the date alone.
    const auto done = [](const QVariant &paidOn) {
        return Enabled_Kontrol(4, {{QStringLiteral("Mükellef Kodu"), QStringLiteral("M1")}, {QStringLiteral("ISÖdeme"), -1},
                                   {QStringLiteral("Ödeme Tarihi"), paidOn}});
    };
    EXPECT_FALSE(done(QVariant()).tamam) << "a done row cannot be completed again";
    // A done row without a date can still be cancelled; only a date that lies outside the working
    // year blocks it.
    EXPECT_TRUE(done(QVariant()).iptal);
    EXPECT_FALSE(done(qx::dayNumber(QDate(2023, 12, 29))).iptal) << "paid outside the working year";
}

TEST(OtoStagesRules, TheStageItemsByTipiAndTheFallBackToTheDeclaration)
{
    const QList<bool> all{true, true, true, true, true};
    const struct {
        int tipi;
        QList<bool> enabled;
        // Positions count from 0. An enabled position is kept; a disabled one falls back to
        // position 1. With Tipi 2, position 2 is off, so 2 becomes 1; with Tipi 3, position 4 is
        // off, so 4 becomes 1.
        int from, to;
    } cases[] = {{1, {true, true, true, true, true}, 2, 2},
                 {2, {true, true, false, true, true}, 2, 1},
                 {3, {true, true, false, true, false}, 4, 1},
                 {9, {true, true, true, true, true}, 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipi);
        const QList<bool> e = asamaEtkin(c.tipi, all);
        EXPECT_EQ(e, c.enabled);
        EXPECT_EQ(asamaGeriDonus(c.from, e), c.to);
    }
    // An unknown Tipi hands back the list it was given instead of enabling everything. The case of
    // 9 in the table cannot show this, because its list is all true.
    EXPECT_EQ(asamaEtkin(9, {true, true, false, true, false}), (QList<bool>{true, true, false, true, false})) << "left as it was";
}

TEST(OtoStagesRules, StatisticsTextsAndTheUsersFilter)
{
    const struct {
        qint64 total, waiting;
        const char *done, *percent;
    } cases[] = {{0, 0, "0", "% 0"}, {3, 1, "2", "% 66"}, {12345, 0, "12.345", "% 100"}, {7, 7, "0", "% 0"}};
    for (const auto &c : cases) {
        const Istatistik s = istatistik(c.total, c.waiting);
        EXPECT_EQ(sayiMetni(s.islenen), QString::fromUtf8(c.done));
        EXPECT_EQ(s.yuzde, QString::fromUtf8(c.percent));
    }
    // The user's filter is what the current text has beyond the base text. The mark and blanks
    // ending the base do not hinder the match, and a closing semicolon is dropped from the result.
    const QString base = QStringLiteral("SELECT * FROM X WHERE ( A = 1 ) · ");
    EXPECT_EQ(Islem_Istatistik_FLT(base, base), QString());
    EXPECT_EQ(Islem_Istatistik_FLT(QStringLiteral("SELECT * FROM X WHERE ( A = 1 ) AND ( B = 2 ) ;"), base),
              QStringLiteral("AND ( B = 2 )"));
    // The preview ends each line with CR LF and shows the month as two digits and its name, so
    // month 3 becomes "03 - Mart".
    EXPECT_EQ(Islem_OnIzle(QStringLiteral("Yazılacak"), durumMetni(QStringLiteral("KDV"), QStringLiteral("Katma"), 3)),
              QStringLiteral("İşlem : Yazılacak\r\nVergi : KDV - Katma\r\nDönem : 03 - Mart\r\n"));
}

// --- the writes on the tax file and the cash year's current account -------------

class OtoStages : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Both the dates allowed for a stage and the year into which its money is posted depend on
        // this, so it precedes the other steps.
        workingYearWindow();
        // The tests work on one obligation only: row() reads it by its key, and some updates below
        // have no WHERE.
        run(QStringLiteral("DELETE FROM Vergi_Hareketleri"));
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi ) VALUES ( 'KDV', 'Katma Değer', 1 )"));
        client(QStringLiteral("M1"), QStringLiteral("Demir"));
        // The starting point is an obligation declared and accrued but not yet collected, with 100
        // and 18.55 declared and a stored difference of 4. The sums expected in the tests follow
        // from these: 118.55 without the difference, 122.55 with it.
        run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISTahsilat_Odeme, ISBeyan, "
                           "ISTahakkuk, [Beyan Tutar], [Beyan Tutar 1047], [Tahsilat Tutar Fark] ) "
                           "VALUES ( 'M1', 'KDV', 3, -1, -1, -1, -1, 100, 18.55, 4 )"));
        messages_ = std::make_unique<qx::ScriptedMessages>();
        // Sets the handler that copies deleted movements to the log. It is held outside the
        // fixture, so TearDown clears it again to keep it from reaching later tests.
        MdlOto::bindLogSave();
    }
    // Runs even if SetUp stopped early; messages_ is then still empty and resetting it does
    // nothing. What this class added is undone before the base class takes down its own part.
    void TearDown() override
    {
        messages_.reset();
        MdlQuxorGenel::setOtoLogSaveHandler({});
        OtoDbTest::TearDown();
    }
    // Reads the obligation afresh at each call, so comparing two of these maps shows whether any
    // of its fields changed on disk. If nothing is found the test fails but goes on with an empty
    // map.
    QVariantMap row()
    {
        QString error;
        const QVariantMap r = yukumlulukOku(QStringLiteral("KDV"), QStringLiteral("M1"), 3, year(), &error);
        EXPECT_FALSE(r.isEmpty()) << error.toStdString();
        return r;
    }
    // "type|side|amount|cash twin" of each movement, by id.
    QString money()
    {
        // Writes all movements as one text, so a single comparison covers count, order and values.
        // For example "2:4/1/122.55/k2/a3 kasa 0/122.55/2" is movement 2 with Tipi 4, side 1,
        // 122.55, Karşılık 2 and Otomatik 3, and its cash twin with side 0, 122.55 and Tipi 2.
        const ServiceDb::Connection cari = mdlQuxorDB::puCn_ado(7);
        const ServiceDb::Rows c = ServiceDb::query(
            cari, QStringLiteral("SELECT C.RowID, C.Tipi, C.BA, C.Tutar, C.[Karşılık], C.Otomatik, K.BA, K.Tutar, K.Tipi "
                                 "FROM Cari_Hareket C LEFT JOIN Kasa_Hareket K ON K.RowID = C.KasaRowId AND C.KasaRowId <> 0 "
                                 "ORDER BY C.RowID"));
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        QStringList out;
        for (const QVariantList &r : c.rows)
            out << QStringLiteral("%1:%2/%3/%4/k%5/a%6").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt()).arg(r[3].toDouble())
                       .arg(r[4].toInt()).arg(r[5].toInt()) +
                       (r[6].isNull() ? QString() : QStringLiteral(" kasa %1/%2/%3").arg(r[6].toInt()).arg(r[7].toDouble()).arg(r[8].toInt()));
        // Cash rows that no movement points to would be missed by the join above, so they are
        // counted apart; a deletion that left a cash twin behind shows up here.
        const QVariant orphans = ServiceDb::value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket WHERE RowID NOT IN "
                                                                       "( SELECT KasaRowId FROM Cari_Hareket )"));
        if (orphans.toInt() != 0)
            out << QStringLiteral("orphan cash %1").arg(orphans.toInt());
        const ServiceDb::Connection log = mdlQuxorDB::puCn_ado(8);
        // The log copies are mentioned only when there are some, so a test without a cancellation
        // compares movements alone, and files without any movement give an empty text.
        const int logged = ServiceDb::value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt(),
                  loggedCash = ServiceDb::value(log, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket_Log")).toInt();
        if (logged + loggedCash > 0)
            out << QStringLiteral("log %1/%2").arg(logged).arg(loggedCash);
        return out.join(QStringLiteral("; "));
    }
    // The two ids the obligation keeps for a stage, as counterpart/money. A Null or missing id
    // reads as 0, which also stands for "nothing posted".
    QString ids(const QVariantMap &r, const char *stage)
    {
        const QString p = QString::fromUtf8(stage);
        return QStringLiteral("%1/%2").arg(r.value(p + QStringLiteral(" Cari Karşılık Id")).toInt())
            .arg(r.value(p + QStringLiteral(" Cari Hareket Id")).toInt());
    }
    // Completes the collection through the same two steps as the other writes: Islem_Tamam works
    // out the fields and movements, islemYaz stores them. With zero set, the same card carries
    // only zero amounts.
    void collect(bool zero = false)
    {
        const double a = zero ? 0.0 : 1.0;
        const auto values = card({{"Tarih", QStringLiteral("15.04.2024")}, {"No", QStringLiteral("T-1")},
                                  {"Tahakkuk Tutar", 118.55 * a}, {"Tutar", 100.0 * a}, {"1047 - Damga Vergisi", 18.55 * a},
                                  {"Tahsilat Farkı", 4.0 * a}});
        QString error;
        ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Tamam(3, row(), values, taxOf(1), kPeriod, kStageDay),
                             &error))
            << error.toStdString();
    }
    // Expects a collection to have been made before. The card gives no difference, so the 4 in the
    // current account can only come from the obligation row.
    void pay()
    {
        const auto values = card({{"Tarih", QStringLiteral("18.04.2024")}, {"Tahakkuk Tutar", 118.55}, {"Tutar", 100.0},
                                  {"1047 - Damga Vergisi", 18.55}});
        QString error;
        ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Tamam(4, row(), values, taxOf(1), kPeriod, kStageDay),
                             &error))
            << error.toStdString();
    }
    std::unique_ptr<qx::ScriptedMessages> messages_;
};

TEST_P(OtoStages, ACollectionAndItsPaymentPostFourMovementsWithTheirCashTwins)
{
    collect();
    QVariantMap r = row();
    EXPECT_EQ(r.value(QStringLiteral("ISTahsilat")).toInt(), -1);
    EXPECT_EQ(r.value(QStringLiteral("Tahsilat No")).toString(), QStringLiteral("T-1"));
    EXPECT_EQ(ids(r, "Tahsilat"), QStringLiteral("1/2"));
    // The counterpart is the accrued 118.55 and has no cash; the money movement is 100 + 18.55 + 4
    // = 122.55, with the same amount in the cash.
    EXPECT_EQ(money(), QStringLiteral("1:2/0/118.55/k3/a3; 2:4/1/122.55/k2/a3 kasa 0/122.55/2"));
    pay();
    r = row();
    EXPECT_EQ(r.value(QStringLiteral("ISÖdeme")).toInt(), -1);
    EXPECT_EQ(ids(r, "Ödeme"), QStringLiteral("3/4"));
    // The payment's movements have the opposite sides. Its current account amount includes the
    // stored difference (122.55), but only 118.55 leaves the cash.
    EXPECT_EQ(money(), QStringLiteral("1:2/0/118.55/k3/a3; 2:4/1/122.55/k2/a3 kasa 0/122.55/2; "
                                      "3:2/1/118.55/k3/a3; 4:4/0/122.55/k2/a3 kasa 1/118.55/2"));

    // cancelling the collection takes the payment and all four movements back
    QString error;
    // The cancellation is given the row as read after the payment, which holds the ids of all four
    // movements, 1/2 and 3/4.
    ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Iptal(3, r), &error)) << error.toStdString();
    r = row();
    // No movement and no orphan cash row is left; the log counts are four current account rows and
    // two cash rows.
    EXPECT_EQ(money(), QStringLiteral("log 4/2")) << "the four movements and their cash twins copied to the log";
    EXPECT_EQ(r.value(QStringLiteral("ISTahsilat")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("ISÖdeme")).toInt(), 0);
    EXPECT_TRUE(r.value(QStringLiteral("Tahsilat Tarihi")).isNull());
    // Two "0/0" texts joined without a separator, so both ids of both stages are back to 0.
    EXPECT_EQ(ids(r, "Tahsilat") + ids(r, "Ödeme"), QStringLiteral("0/00/0"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Tahsilat Tutar Fark")).toDouble(), 4) << "the difference is kept";
    EXPECT_EQ(r.value(QStringLiteral("ISBeyan")).toInt(), -1) << "the declaration stays";
}

TEST_P(OtoStages, TheResetOrderOfACancellationFromEachStage)
{
    const struct {
        int stage;
        // Read the digits in the order of the loop below. Cancelling the declaration clears all
        // four, the collection takes the payment with it, and the payment clears only itself.
        // Cancelling the accrual clears the accrual and the payment but leaves the collection,
        // hence "1010".
        const char *flags;  // declared accrued collected paid after it (2 keeps the collection)
    } cases[] = {{1, "0000"}, {2, "1010"}, {3, "1100"}, {4, "1110"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        // Sets all four flags again for each round, because the round before cleared some. The ids
        // stay empty, so these cancellations have no movements to delete and only the flags are
        // tested.
        run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = -1, ISTahakkuk = -1, ISTahsilat = -1, [ISÖdeme] = -1"));
        QString error;
        ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Iptal(c.stage, row()), &error))
            << error.toStdString();
        const QVariantMap r = row();
        QString flags;
        for (const char *f : {"ISBeyan", "ISTahakkuk", "ISTahsilat", "ISÖdeme"})
            flags += r.value(QString::fromUtf8(f)).toInt() != 0 ? u'1' : u'0';
        EXPECT_EQ(flags, QString::fromUtf8(c.flags));
    }
}

TEST_P(OtoStages, ADebitPostsOneAccrualOfTheFourValuesAndAZeroCollectionPostsNothing)
{
    QString error;
    // The debit takes its amounts from the obligation row, not from a card: 100 + 18.55 + 4 =
    // 122.55.
    ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, TahsilBorclandir(row(), taxOf(1), kPeriod, kStageDay), &error))
        << error.toStdString();
    QVariantMap r = row();
    EXPECT_EQ(r.value(QStringLiteral("Tahsilat Açıklama")).toString(), QStringLiteral("Borçlandırıldı"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Tahsilat Tutar 1047")).toDouble(), 18.55);
    // Only the counterpart is posted. No money has changed hands, so the money id stays 0 and
    // there is no cash twin.
    EXPECT_EQ(ids(r, "Tahsilat"), QStringLiteral("1/0"));
    EXPECT_EQ(money(), QStringLiteral("1:2/0/122.55/k3/a3"));

    ASSERT_TRUE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Iptal(3, r), &error)) << error.toStdString();
    // The debit is cancelled first and the declared amounts are set to 0, so the zero collection
    // starts from an open row with nothing due.
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET [Beyan Tutar] = 0, [Beyan Tutar 1047] = 0"));
    collect(true);
    r = row();
    // A collection of 0 still counts as done, although nothing is posted for it.
    EXPECT_EQ(r.value(QStringLiteral("ISTahsilat")).toInt(), -1);
    EXPECT_EQ(ids(r, "Tahsilat"), QStringLiteral("0/0")) << "nothing to post, ids 0";
    EXPECT_EQ(money(), QStringLiteral("log 1/0")) << "only the cancelled debit's log copy";
}

TEST_P(OtoStages, AFailedSecondPostingLeavesTheRowTheMovementsAndTheCashAsTheyWere)
{
    collect();
    const QVariantMap before = row();
    const QString moneyBefore = money();
    HareketYazici failing = varsayilanHareketYazici();
    int calls = 0;
    // A copy of the real posting function, taken before the member is replaced; the lambda below
    // would otherwise end up calling itself.
    const auto post = failing.kayit;
    // The first movement is really posted and the second refused, so the test fails unless
    // islemYaz takes back a movement already written.
    failing.kayit = [&](qint32 &id, const MdlQuxorGenel::OtoCariHareket &m, const MdlQuxorGenel::OtoMoneyFiles &f,
                        QString *why) { return ++calls < 2 && post(id, m, f, why); };
    const auto values = card({{"Tarih", QStringLiteral("18.04.2024")}, {"Tahakkuk Tutar", 118.55}, {"Tutar", 100.0}});
    QString error;
    EXPECT_FALSE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Tamam(4, before, values, taxOf(1), kPeriod, kStageDay),
                          &error, failing));
    EXPECT_EQ(calls, 2);
    // The refusing lambda fills in no reason, so this text has to come from islemYaz itself.
    EXPECT_FALSE(error.isEmpty());
    // The whole row is compared, not just the payment flag: neither a date nor an id of the
    // half-made payment may stay behind.
    EXPECT_EQ(row(), before);
    EXPECT_EQ(money(), moneyBefore);

    // a failed deletion in a cancellation keeps the collection whole
    failing.sil = [](qint32, const MdlQuxorGenel::OtoMoneyFiles &, QString *) { return false; };
    // The cancellation now meets a deletion that fails. Clearing the row all the same would leave
    // movements 1 and 2 with no obligation pointing to them.
    EXPECT_FALSE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Iptal(3, before), &error, failing));
    EXPECT_EQ(row(), before);
    EXPECT_EQ(money(), moneyBefore);
}

TEST_P(OtoStages, AClientMissingFromTheCashYearsOfficeFileSetsNothing)
{
    // The obligation itself stays and can still be read; only the client record is gone, which the
    // posting needs.
    run(QStringLiteral("DELETE FROM Mukellef WHERE [Mükellef Kodu] = 'M1'"));
    const QVariantMap before = row();
    const auto values = card({{"Tarih", QStringLiteral("15.04.2024")}, {"Tahakkuk Tutar", 118.55}, {"Tutar", 100.0}});
    QString error;
    EXPECT_FALSE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Tamam(3, before, values, taxOf(1), kPeriod, kStageDay),
                          &error));
    EXPECT_EQ(row(), before) << "not set as collected";
    // Empty means no movement, no orphan cash row and no log copy.
    EXPECT_EQ(money(), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("M1"))) << "the posting says why: " << error.toStdString();
}

TEST_P(OtoStages, AMissingCashYearFileSetsNothingAndSaysSo)
{
    // No current-account file of the cash year, and no template to make one from.
    mdlQuxorDB::shutdown();
    // Both files must go: with the template still there, a new current account file could be made
    // and the posting would succeed. The connections were shut down above, before the files are
    // removed.
    for (const QString &path : {mdlQuxorDB::puMukDir_str() + QStringLiteral("2024carioto.wdb"), mdlQuxorDB::puCariOtoTemplate_str()})
        if (DbFiles::exists(path))
            ASSERT_TRUE(DbFiles::remove(path).ok()) << path.toStdString();
    const QVariantMap before = row();
    const auto values = card({{"Tarih", QStringLiteral("15.04.2024")}, {"Tahakkuk Tutar", 118.55}, {"Tutar", 100.0}});
    QString error;
    EXPECT_FALSE(islemYaz(QStringLiteral("KDV"), QStringLiteral("M1"), 3, Islem_Tamam(3, before, values, taxOf(1), kPeriod, kStageDay),
                          &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cari hesap dosyası açılamadı"))) << error.toStdString();
    // Only the obligation row is compared; money() would need the file that has just been removed.
    EXPECT_EQ(row(), before) << "not set as collected";
}

QUXOR_ENGINE_SUITE(OtoStages);

}  // namespace
