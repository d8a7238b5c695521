#include "common/helpers/ClsItemGenel.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/Dictionary.h"
#include "common/helpers/clsTimer.h"
#include "common/helpers/mdldftrbynconst.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

TEST(ValueBag, AddItemAndMissingNames)
{
    ClsVals vals;
    EXPECT_EQ(vals.Add(QStringLiteral("Adı"), QStringLiteral("Ayşe")), 0);
    EXPECT_EQ(vals.Add(QStringLiteral("Vergi Türü"), 0), 0);
    EXPECT_EQ(vals.Add(QStringLiteral("ADI"), QStringLiteral("x")), ClsVals::kErrDuplicateKey);
    EXPECT_EQ(vals.Add(QStringLiteral("adı"), QStringLiteral("x"), true), 0);
    EXPECT_EQ(vals.Count(), 2);
    ASSERT_NE(vals.Item(QStringLiteral("ADI")), nullptr);
    EXPECT_EQ(vals.Item(QStringLiteral("ADI"))->value().toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(vals.Item(QStringLiteral("SM apiKey")), nullptr);
    EXPECT_FALSE(vals.value(QStringLiteral("SM apiKey")).isValid());
    EXPECT_FALSE(vals.value(QString()).isValid());
    EXPECT_TRUE(vals.Remove(QStringLiteral("adı")));
    EXPECT_EQ(vals.value(QStringLiteral("Vergi Türü")).toInt(), 0);
    EXPECT_FALSE(vals.Remove(QStringLiteral("adı")));
}

TEST(ValueBag, ListeAndTanimlar)
{
    ClsVals vals;
    vals.Add(QStringLiteral("Unvan"), QStringLiteral("Ak Ltd"));
    vals.Add(QStringLiteral("Oran"), 0.18);
    vals.Add(QStringLiteral("Bos"), QString());
    vals.Add(QStringLiteral("Yok"), QVariant());
    vals.Add(QStringLiteral("Tarih"), QDate(2024, 3, 5));
    vals.Add(QStringLiteral("Tutar(1)"), 5);
    vals.Add(QStringLiteral("Tutar(2)"), 6);
    EXPECT_EQ(vals.Liste(), QStringLiteral("Unvan=\"Ak&nbsp;Ltd\"\r\nOran=0.18\r\nTarih=\"05.03.2024\"\r\n"
                                           "Tutar(1)=5\r\nTutar(2)=6\r\n"));
    EXPECT_EQ(vals.Tanimlar(12), QStringLiteral("Dim Unvan\r\nDim Oran\r\nDim Bos\r\nDim Yok\r\nDim Tarih\r\n"
                                                "Dim Tutar(12)\r\n"));
}

TEST(OrderedDictionary, CompareModesAndOrder)
{
    qx::Dictionary text(qx::Dictionary::TextCompare);
    EXPECT_TRUE(text.add(QStringLiteral("İl"), 1));
    EXPECT_FALSE(text.add(QStringLiteral("il"), 2));
    EXPECT_TRUE(text.add(QStringLiteral("Il"), 3));  // dotless I is another letter
    EXPECT_EQ(text.storedKey(QStringLiteral("İL")), QStringLiteral("İl"));
    text.setItem(QStringLiteral("a"), 4);
    EXPECT_EQ(text.keys(), (QStringList{QStringLiteral("İl"), QStringLiteral("Il"), QStringLiteral("a")}));
    EXPECT_TRUE(text.remove(QStringLiteral("ıl")));
    EXPECT_EQ(text.indexOf(QStringLiteral("A")), 1);
    EXPECT_FALSE(text.setCompareMode(0));
    EXPECT_TRUE(text.rename(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(text.item(QStringLiteral("B")).toInt(), 4);

    qx::Dictionary bin;
    EXPECT_TRUE(bin.add(QStringLiteral("a"), 1));
    EXPECT_TRUE(bin.add(QStringLiteral("A"), 2));
    EXPECT_FALSE(bin.item(QStringLiteral("b")).isValid());
    EXPECT_EQ(bin.count(), 2);
}

TEST(ReportItem, SharedCaptionStorage)
{
    ClsItemGenel item;
    item.setKokTablo_Adi(QStringLiteral("MUH_Fis"));
    EXPECT_EQ(item.Alan_UnboundCaption(), QStringLiteral("MUH_Fis"));
    EXPECT_FALSE(item.Alan_Visible());
}

TEST(ModuleConstants, KindsNamesAndCodes)
{
    EXPECT_EQ(mdldftrbynconst::gf_int_moduleKind(), 1);
    EXPECT_EQ(mdldftrbynconst::gf_str_moduleName(), QString());
    mdldftrbynconst::setModuleKind(3);
    EXPECT_EQ(mdldftrbynconst::gf_str_moduleName(), QStringLiteral("Muhasebe"));
    mdldftrbynconst::setModuleKind(9);  // ignored
    EXPECT_EQ(mdldftrbynconst::gf_int_moduleKind(), 3);
    mdldftrbynconst::setModuleKind(1);
    EXPECT_EQ(mdldftrbynconst::moduleInfo(6).dbFile, QStringLiteral("vergioto.wdb"));
    EXPECT_EQ(mdldftrbynconst::moduleInfo(2).folder, QStringLiteral("_data/_isletme/"));
    EXPECT_EQ(mdldftrbynconst::moduleInfo(5).rightBit, 8);
    EXPECT_EQ(mdldftrbynconst::gf_str_tableName(51, true), QStringLiteral("[ISL_firma]"));
    EXPECT_EQ(mdldftrbynconst::gf_str_tableName(22), QStringLiteral("tbl_smd_gelirMacæ"));
    EXPECT_EQ(mdldftrbynconst::gf_str_tableName(26), QString());
    EXPECT_EQ(mdldftrbynconst::gf_str_fieldName(7), QStringLiteral("fld_02_versiyonæ"));
    EXPECT_EQ(mdldftrbynconst::gf_str_fieldName(-1, true), QString());
    EXPECT_EQ(mdldftrbynconst::gf_int_yearVs2018(2017), -1);
    EXPECT_EQ(mdldftrbynconst::gf_int_yearVs2018(2018), 0);
    mdldftrbynconst::setWorkingYearProvider([] { return 2016; });
    EXPECT_EQ(mdldftrbynconst::gf_int_yearVs2018(0), -1);
    mdldftrbynconst::setWorkingYearProvider({});
    EXPECT_EQ(mdldftrbynconst::gf_int_smUserExists(), 0);
}

TEST(IntervalTimer, IntervalAndEnabledRules)
{
    clsTimer t;
    EXPECT_EQ(t.interval(), 0);
    EXPECT_FALSE(t.enabled());
    EXPECT_FALSE(t.isRunning());
    t.setEnabled(true);
    EXPECT_FALSE(t.isRunning());  // no interval yet
    t.setInterval(10);
    EXPECT_TRUE(t.isRunning());
    t.setInterval(-5);
    EXPECT_EQ(t.interval(), 10);
    int ticks = 0;
    qint64 lastElapsed = -1;
    QObject::connect(&t, &clsTimer::timer, [&](qint64 e) {
        ++ticks;
        lastElapsed = e;
    });
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QObject::connect(&t, &clsTimer::timer, &loop, [&] {
        if (ticks >= 2)
            loop.quit();
    });
    loop.exec();
    EXPECT_GE(ticks, 2);
    EXPECT_GE(lastElapsed, 10);
    t.setInterval(0);
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(t.enabled());
    t.setInterval(10);
    t.setEnabled(false);
    EXPECT_FALSE(t.isRunning());
}
