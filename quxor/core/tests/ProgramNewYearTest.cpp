/*
 * Checks the carry-over of a program's data into a new working year, on a data root built for the
 * test. Every test starts from a 2024 file seeded with one employee and three timesheet default
 * rows. Two tests run the whole year creation for 2025, and the third calls the row step alone on
 * the open 2024 file. That step is driven by two stored SQL texts, one selecting rows and one run
 * per row, which tests overwrite to force a failure or an awkward text.
 */
#include "quxor/core/MdlQuxorGenel_ProgramNewYear.h"
#include "quxor/core/tests/EngineRoot.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/TestTables.h"

#include <QtCore/QFile>

using namespace MdlQuxorGenel;

namespace {

class ProgramNewYear : public EngineRoot
{
protected:
    void SetUp() override
    {
        SetUpRoot({{4, "PER", 2024}});
        // A skip or fatal failure inside SetUpRoot ends only that function, so it has to be tested
        // here before the root is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both namespaces get the same 4 that the root entry, folder_ and suffix_ use.
        mdldftrbynconst::setModuleKind(4);
        mdlQuxorDB::setModuleKind(4);
        folder_ = mdlQuxorDB::puMukDirOf_str(4, QStringLiteral("PER"));
        suffix_ = mdlQuxorDB::puModulDbFile_str(4);
        auto old = open(yearFile(2024));
        ASSERT_TRUE(old);
        run(old, "INSERT INTO PRS_Isci01 ( Kodu, [Adı], fld_00_hizmetIndirimiæ ) VALUES ( 'P1', 'Ali', 750 )");
        run(old, "INSERT INTO PRS_PuanDef ( Ay, fld_00_puanNoæ, [Sigorta Kolu], [Günlük Saat] ) VALUES ( 1, 1, '4A', 7.5 )");
        // Bound as a parameter, so the quote reaches the table unchanged and later tries the
        // quoting of the carry, not of this insert.
        run(old, "INSERT INTO PRS_PuanDef ( Ay, fld_00_puanNoæ, [Sigorta Kolu], [Günlük Saat] ) VALUES ( 2, 1, ?, 6 )",
            {QStringLiteral("4'B")});
        // Empty text and NULL in one row: both have to come through the carry as they are.
        run(old, "INSERT INTO PRS_PuanDef ( Ay, fld_00_puanNoæ, [Sigorta Kolu], [Günlük Saat] ) VALUES ( 3, 2, '', NULL )");
        old->close();
    }
    // Nothing is put between the parts, so folder_ has to end in a separator.
    QString yearFile(int year) const { return folder_ + QString::number(year) + suffix_; }
    // An unreadable list file also gives false.
    bool listed(int year)
    {
        QFile f(mdlQuxorDB::puMukListeFile_str(4));
        return f.open(QIODevice::ReadOnly) &&
               f.readAll().contains(QStringLiteral("Yil=\"%1\"").arg(year).toUtf8());
    }
    // Only the hours column tells NULL from empty text. The last two values share one arg() call,
    // so a percent mark in the first is not taken for a placeholder.
    QStringList defaults(const qx::DbConnectionPtr &cn)
    {
        const ServiceDb::Rows rows = ServiceDb::query(
            cn, QStringLiteral("SELECT Ay, fld_00_puanNoæ, [Sigorta Kolu], [Günlük Saat] FROM PRS_PuanDef ORDER BY Ay"));
        EXPECT_TRUE(rows.ok) << rows.error.toStdString();
        QStringList out;
        for (const QVariantList &r : rows.rows)
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(r.at(0).toInt())
                       .arg(r.at(1).toInt())
                       .arg(r.at(2).toString(), r.at(3).isNull() ? QStringLiteral("null") : r.at(3).toString());
        return out;
    }
    QVariant one(const qx::DbConnectionPtr &cn, const QString &sql)
    {
        bool ok = false;
        const QVariant v = ServiceDb::value(cn, sql, {}, 1, 0, &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return v;
    }
    // An UPDATE only: the key must already exist, or nothing changes.
    void storeText(const char *key, const QString &sql)
    {
        run(mdlQuxorDB::puCn_ado(2), "UPDATE tbl_wq_queriesæ SET fld_00_commandæ = ? WHERE fld_00_keyæ = ?",
            {sql, QString::fromUtf8(key)});
    }
    QString folder_;
    QString suffix_;
};

TEST_P(ProgramNewYear, InteractiveRunCarriesTheTimesheetDefaultsRowByRow)
{
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResOk);
    // With 0 as first argument the run asks and reports through messages; the failing test passes
    // 1 and gets its text in the history instead.
    ASSERT_EQ(gs_xxx_yeniCalismaYili(0, QString(), 2024, 2025, folder_), NewYearResult::Created);
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_EQ(msgs.shown().at(0).text, "2025 yılı oluşturulacak. Emin misiniz?");
    EXPECT_EQ(msgs.lastText(), "2025 yılı oluşturuldu.\nYeni yılda iyi çalışmalar.");
    EXPECT_TRUE(listed(2025));

    auto cn = open(yearFile(2025));
    ASSERT_TRUE(cn);
    EXPECT_EQ(defaults(cn), (QStringList{"1/1/4A/7.5", "2/1/4'B/6", "3/2//null"}));
    // This build carries no remaining service deduction.
    EXPECT_EQ(one(cn, "SELECT fld_00_hizmetIndirimiæ FROM PRS_Isci01 WHERE Kodu = 'P1'").toDouble(), 0.0);
    cn->close();
}

TEST_P(ProgramNewYear, FailingRowStatementListsNoYearAndKeepsTheExistingFile)
{
    // A new-year file made earlier by hand, with a row of its own.
    {
        qx::DbStatus st;
        auto made = qx::DbConnection::create(yearFile(2025), GetParam(), &st);
        ASSERT_TRUE(made) << st.message.toStdString();
        QString err;
        ASSERT_TRUE(quxor::testing::createTestTable(made, "Eski", "Kod TXT(20)", &err)) << err.toStdString();
        run(made, "INSERT INTO Eski ( Kod ) VALUES ( 'kalsın' )");
        made->close();
    }
    // The column Yok makes the row statement fail.
    storeText("prs_yilDevirPuanDefDeger_update", "INSERT INTO PRS_PuanDef ( Ay, Yok ) VALUES ( {Ay}, 1 )");

    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    EXPECT_EQ(gs_xxx_yeniCalismaYili(1, "Personel", 2024, 2025, folder_, nullptr, &history), NewYearResult::Failed);
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_EQ(history.texts, QStringList{"Personel(2025)"});
    EXPECT_FALSE(listed(2025));
    // The half-made file must not stay beside the real one.
    EXPECT_FALSE(DbFiles::exists(yearFile(2025) + ".part"));
    auto kept = open(yearFile(2025));
    ASSERT_TRUE(kept);
    EXPECT_EQ(one(kept, "SELECT Kod FROM Eski").toString(), "kalsın");
    kept->close();
}

TEST_P(ProgramNewYear, RowStatementsRunAllOrNone)
{
    auto cn = open(yearFile(2024));
    ASSERT_TRUE(cn);
    // Every row adds the same employee: the second one breaks the key.
    storeText("prs_yilDevirPuanDefDeger_loop", "SELECT Ay, [Sigorta Kolu] FROM PRS_PuanDef ORDER BY Ay");
    storeText("prs_yilDevirPuanDefDeger_update", "INSERT INTO PRS_Isci01 ( Kodu, [Adı] ) VALUES ( 'P2', '{Sigorta Kolu}' )");
    qx::ScriptedMessages msgs;
    EXPECT_FALSE(ps_xxx_yenicalismaYiliPrs(cn));
    // Zero, not one: the insert for month 1 is undone when month 2 fails.
    EXPECT_EQ(one(cn, "SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = 'P2'").toInt(), 0);

    // A text with a quote inside a longer literal stays inside it.
    storeText("prs_yilDevirPuanDefDeger_loop", "SELECT [Sigorta Kolu] FROM PRS_PuanDef WHERE Ay = 2");
    // Put in raw, the quote of 4'B would end the literal early.
    storeText("prs_yilDevirPuanDefDeger_update", "UPDATE PRS_Isci01 SET [Adı] = 'kol {Sigorta Kolu}' WHERE Kodu = 'P1'");
    EXPECT_TRUE(ps_xxx_yenicalismaYiliPrs(cn));
    EXPECT_EQ(one(cn, "SELECT [Adı] FROM PRS_Isci01 WHERE Kodu = 'P1'").toString(), "kol 4'B");
    EXPECT_EQ(one(cn, "SELECT COUNT(*) FROM PRS_Isci01").toInt(), 1);
    cn->close();
}

QUXOR_ENGINE_SUITE(ProgramNewYear);

}  // namespace
