/*
 * Checks how saved sort orders become rows to tick and go back to storage, and how the order of
 * the voucher types is kept. A stored comma list is turned into rows by siralamaSatirlari,
 * siralamaKaydet writes the ticked ones back and siralamaOku reads the text again, falling back to
 * a default. puYevmiyeIcerikSirala_str turns the list for mode 6 into the column list the journal
 * sorts by. The row test works without a database, while the OrderSettings cases run per engine
 * and look into the definitions database directly.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Sirala.h"

namespace {

using namespace MdlMuhasebe;

// "key+" ticked, "key-" not, "!" after a locked row; rows by " ".
QString shape(const QList<SiralamaSatir> &rows)
{
    // A row without a name gets a trailing "?", so "Foo+?" is a ticked key that has no display
    // name.
    QStringList out;
    for (const SiralamaSatir &r : rows)
        out << r.key + (r.checked ? u'+' : u'-') + (r.locked ? QStringLiteral("!") : QString()) +
                   (r.name.isEmpty() ? QStringLiteral("?") : QString());
    return out.join(u' ');
}

TEST(OrderRows, FromStoredValues)
{
    const struct
    {
        // The modes treat unknown keys differently: 6 removes them and reports them through
        // dropped, 9 keeps them as ticked rows without a name.
        int tip;
        // Stored keys come first, ticked and in stored order, and the remaining known keys follow
        // unticked. Blanks around a key and a trailing comma do no harm.
        const char *stored, *rows, *dropped;
    } cases[] = {
        {6, "", "YD_Tip- YD_Tarih- YD_EvrNo- YD_Ack- YD_Tutar- YD_OKod1- YD_OKod2- YD_OKod3-", ""},
        {6, " YD_Tutar , YD_Tip,", "YD_Tutar+ YD_Tip+ YD_Tarih- YD_EvrNo- YD_Ack- YD_OKod1- YD_OKod2- YD_OKod3-", ""},
        // What would reach the journal's ORDER BY is never an unknown key.
        {6, "YD_Ack,1; DROP TABLE MUH_FisTipi,YD_Ack", "YD_Ack+ YD_Tip- YD_Tarih- YD_EvrNo- YD_Tutar- YD_OKod1- YD_OKod2- YD_OKod3-",
         "1; DROP TABLE MUH_FisTipi"},
        {9, siralamaVarsayilan(9).toUtf8().constData(),
         "Evrak Tarihi+ Evrak Türü+ Evrak No+ Açıklama+ {Manuel (SIH)}+! Özel Kod 1+ Özel Kod 2+ Özel Kod 3+ Evrak Tipi+", ""},
        {9, "Evrak No,Foo",
         "Evrak No+ Foo+? Evrak Tarihi- Evrak Türü- Açıklama- {Manuel (SIH)}-! Özel Kod 1- Özel Kod 2- Özel Kod 3- Evrak Tipi-", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Only unknown keys land here. The repeated YD_Ack in the third case is neither listed
        // twice nor reported.
        QStringList dropped;
        EXPECT_EQ(shape(siralamaSatirlari(c.tip, QString::fromUtf8(c.stored), &dropped)), QString::fromUtf8(c.rows));
        EXPECT_EQ(dropped.join(u'|'), QString::fromUtf8(c.dropped));
    }
}

class OrderSettings : public MuhDbTest
{
};

TEST_P(OrderSettings, ContentOrdersRoundTrip)
{
    QString v;
    // With nothing saved yet, mode 6 reads as empty and mode 9 as its default list.
    ASSERT_TRUE(siralamaOku(6, &v));
    EXPECT_EQ(v, QString());
    ASSERT_TRUE(siralamaOku(9, &v));
    EXPECT_EQ(v, siralamaVarsayilan(9));

    QList<SiralamaSatir> rows = siralamaSatirlari(6, QString());
    // The ticks are set by index before the move, because moving row 4 to the front shifts the
    // others. Position decides the saved order, so YD_Tutar comes before YD_Tip, and unticked rows
    // are not stored.
    rows[4].checked = true;  // YD_Tutar
    rows[0].checked = true;  // YD_Tip
    rows.move(4, 0);
    ASSERT_TRUE(siralamaKaydet(6, rows));
    ASSERT_TRUE(siralamaOku(6, &v));
    EXPECT_EQ(v, QStringLiteral("YD_Tutar,YD_Tip"));
    EXPECT_EQ(puYevmiyeIcerikSirala_str(), QStringLiteral("YD_Tutar, YD_Tip"));

    // Nothing ticked deletes the parameter: each mode reads its default again.
    for (int tip : {6, 9}) {
        QList<SiralamaSatir> none = siralamaSatirlari(tip, QString());
        for (SiralamaSatir &r : none)
            r.checked = false;
        ASSERT_TRUE(siralamaKaydet(tip, none));
        ASSERT_TRUE(siralamaOku(tip, &v));
        EXPECT_EQ(v, siralamaVarsayilan(tip)) << tip;
    }
    // Looks at the table itself, since reading back a default cannot tell a deleted parameter from
    // one saved with the default's text.
    EXPECT_EQ(value(mdlQuxorDB::puCn_ado(3), QStringLiteral("SELECT COUNT(*) FROM PRM_Values WHERE Section = 'Muhasebe'"))
                  .toInt(),
              0);
}

TEST_P(OrderSettings, UnknownJournalKeysAreDroppedWithAMessage)
{
    bool ok = false;
    // Writes the parameter directly instead of through siralamaKaydet, to get a key into storage
    // that the mode does not know. The filter on reading then has to catch it.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("Muhasebe"), QStringLiteral("Yevmiye İçeriği Sırala"),
                            MdlQuxorGenel::PrmCommonDefinitions, QStringLiteral("YD_Tarih,(SELECT 1),YD_EvrNo"), {}, &ok);
    ASSERT_TRUE(ok);
    // Has to exist before the read, because the message about the dropped key is shown during that
    // call.
    qx::ScriptedMessages msgs;
    EXPECT_EQ(puYevmiyeIcerikSirala_str(), QStringLiteral("YD_Tarih, YD_EvrNo"));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("(SELECT 1)")));
}

TEST_P(OrderSettings, VoucherTypeOrderStartsAtTwo)
{
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    QList<FisTipiSatir> types;
    ASSERT_TRUE(fisTipleriOku(defs, &types));
    QStringList names;
    for (const FisTipiSatir &t : types)
        names << QString::number(t.rowId) + u' ' + t.adi;
    EXPECT_EQ(names, QStringList({QStringLiteral("2 Tahsil Fişi"), QStringLiteral("3 Tediye Fişi"),
                                  QStringLiteral("4 Mahsup Fişi")}));
    // The position in the list plus 2 becomes the stored order: type 4 gets 2, type 2 gets 3 and
    // type 3 gets 4. Place 1 stays with type 1, which the list does not offer.
    ASSERT_TRUE(fisTipSiralamaKaydet(defs, {4, 2, 3}));
    ASSERT_TRUE(fisTipleriOku(defs, &types));
    EXPECT_EQ(types.first().rowId, 4);
    EXPECT_EQ(value(defs, QStringLiteral("SELECT [Sıralama] FROM MUH_FisTipi WHERE RowID = 4")).toInt(), 2);
    EXPECT_EQ(value(defs, QStringLiteral("SELECT [Sıralama] FROM MUH_FisTipi WHERE RowID = 3")).toInt(), 4);
    // The types templates never post keep their place.
    EXPECT_EQ(value(defs, QStringLiteral("SELECT [Sıralama] FROM MUH_FisTipi WHERE RowID = 1")).toInt(), 1);
}

QUXOR_ENGINE_SUITE(OrderSettings);

}  // namespace
