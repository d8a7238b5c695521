// The e-ledger document registration report of both ledgers: one row per
// document line with its document's fields and month (a document without
// lines shows nothing), the record sub-types of the income lines listing the
// taxpayer's goods sub-types only in the business ledger, and the columns
// shown by the running ledger's tag whatever the stored layout says.

#include "isl/ortak/frmdftbynRprEvrkayit.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtWidgets/QTabWidget>

namespace {

// Table, field and message literals hold UTF-8 letters such as "æ" and "ı", so they are decoded as
// UTF-8 to match the names in the database.
QString r8(const char *s) { return QString::fromUtf8(s); }

// Seeds the expense and income sides with the same two documents, then opens the report over them.
// The derived fixture reuses all of this by changing kind() alone, so the seeding must stay free
// of ledger-specific names.
class ERprEvrakKayit : public quxor::testing::EngineTest
{
protected:
    // Picks the ledger for the whole fixture: taxpayers() passes it on and t() turns it into the
    // table prefix.
    virtual int kind() const { return 2; }
    Taxpayers taxpayers() const override { return {{kind(), QStringLiteral("ABC"), 2024}}; }
    // With kind 2, t("gider", "Macæ") gives tbl_isl_giderMacæ; with kind 5 it gives
    // tbl_smd_giderMacæ.
    QString t(const char *side, const char *part) const
    {
        return QStringLiteral("tbl_") + (kind() == 5 ? QStringLiteral("smd_") : QStringLiteral("isl_")) + r8(side) + r8(part);
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure or a skip in the base SetUp() returns from that function alone, so this
        // one has to stop by itself before it touches a database.
        if (HasFatalFailure() || IsSkipped())
            return;
        const double march5 = qx::dayNumber(QDate(2024, 3, 5)), april9 = qx::dayNumber(QDate(2024, 4, 9));
        // Document 1 of 5 March with three lines, document 2 without any.
        for (const char *side : {"gider", "gelir"}) {
            run(QStringLiteral("INSERT INTO [%1] ( [fld_00_refæ], [fld_02_belgeTarihiæ], [fld_02_belgeSiraNoæ], [fld_02_soyadæ] ) "
                               "VALUES ( 1, ?, 'B-1', 'Yılmaz' )").arg(t(side, "Macæ")),
                {march5});
            // This document falls in April and gets no lines. If the report listed documents
            // instead of lines, it would appear as a fourth row with month 4.
            run(QStringLiteral("INSERT INTO [%1] ( [fld_00_refæ], [fld_02_belgeTarihiæ], [fld_02_belgeSiraNoæ] ) "
                               "VALUES ( 2, ?, 'B-2' )").arg(t(side, "Macæ")),
                {april9});
            // Each line points to document 1 through its second column; the amounts 100, 200 and
            // 300 give the total of 600 checked below.
            for (int line = 1; line <= 3; ++line)
                run(QStringLiteral("INSERT INTO [%1] ( [fld_00_refæ], [fld_01_refæ], [fld_02_tutaræ], [fld_02_aciklamaæ] ) "
                                   "VALUES ( ?, 1, ?, ? )").arg(t(side, "Dacæ")),
                    {line, line * 100.0, QStringLiteral("Satır %1").arg(line)});
        }
        // The taxpayer's own sub-types are stored before the window loads, because the tests read
        // its value lists as load() left them.
        const qx::DbConnectionPtr own = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(own);
        ASSERT_TRUE(ServiceDb::exec(own, r8("INSERT INTO [tbl_ticariMalAltTuruæ] ( [fld_02_kodæ], [fld_02_kayitTuruæ] ) "
                                            "VALUES ( 'M1', 'Kendi Malım' )")));
        ASSERT_TRUE(ServiceDb::exec(own, r8("INSERT INTO [tbl_hizmetSatisiAltTuruæ] ( [fld_02_kodæ], [fld_02_kayitTuruæ] ) "
                                            "VALUES ( 'H1', 'Kendi Hizmetim' )")));
        w_ = std::make_unique<frmdftbynRprEvrkayit>();
        ASSERT_TRUE(w_->load()) << messages_.lastText().toStdString();
    }
    void TearDown() override
    {
        // The window goes before the base cleans up; left to the fixture's destructor it would
        // outlive that step.
        w_.reset();
        EngineTest::TearDown();
    }
    // Reads one column from top to bottom as text. Row positions start at 1, so the loop includes
    // itemCount().
    QStringList column(int tab, const char *key) const
    {
        GridControl *g = w_->grid(tab);
        QStringList out;
        for (int pos = 1; pos <= g->itemCount(); ++pos)
            out << g->value(pos, g->columns().item(r8(key))).toString();
        return out;
    }
    // Returns the texts a column offers for choice; unlike grid rows, value list items are counted
    // from 0.
    QStringList listTexts(int tab, const char *key) const
    {
        const GridColumn *c = w_->grid(tab)->columns().item(r8(key));
        QStringList out;
        for (int i = 0; i < c->valueList().count(); ++i)
            out << c->valueList().item(i).text;
        return out;
    }
    // Declared ahead of the window, so it already exists while the window loads and is destroyed
    // after it.
    qx::ScriptedMessages messages_;
    std::unique_ptr<frmdftbynRprEvrkayit> w_;
};

// Tests bound to the base fixture do not run again for this one; a case meant for both ledgers has
// to be written under each name.
class ERprEvrakKayitSmd : public ERprEvrakKayit
{
protected:
    int kind() const override { return 5; }
};

TEST_P(ERprEvrakKayit, EachLineIsARowWithItsDocumentAndMonthAndADocumentWithoutLinesNone)
{
    // Tab 0 holds the expenses and tab 1 the income; both were seeded alike, so one set of
    // expectations serves both.
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(column(tab, "fld_02_aciklamaæ"), (QStringList{"Satır 1", "Satır 2", "Satır 3"}));
        // The number and surname belong to the document and are therefore repeated on each of its
        // three lines.
        EXPECT_EQ(column(tab, "fld_02_belgeSiraNoæ"), (QStringList{"B-1", "B-1", "B-1"}));
        EXPECT_EQ(column(tab, "fld_02_soyadæ"), (QStringList{"Yılmaz", "Yılmaz", "Yılmaz"}));
        EXPECT_EQ(column(tab, "fld_02_monthæ"), (QStringList{"3", "3", "3"}));
        EXPECT_DOUBLE_EQ(w_->grid(tab)->totalOf(w_->grid(tab)->columns().item(r8("fld_02_tutaræ"))), 600);
    }
    EXPECT_TRUE(w_->grid(0)->tag().endsWith(QStringLiteral(" ·")));
}

TEST_P(ERprEvrakKayit, TheBusinessLedgerListsTheTaxpayersGoodsAndServiceSubTypesAndShowsItsOwnColumns)
{
    // An entry's text is its code, a hyphen and its name: 'M1' and 'Kendi Malım' become "M1-Kendi
    // Malım".
    const QStringList income = listTexts(1, "fld_02_gelirKayitAltTuruKoduæ");
    EXPECT_TRUE(income.contains(QStringLiteral("M1-Kendi Malım"))) << income.join(u'|').toStdString();
    EXPECT_TRUE(income.contains(QStringLiteral("H1-Kendi Hizmetim"))) << income.join(u'|').toStdString();
    EXPECT_TRUE(listTexts(0, "fld_02_giderKayitAltTuruKoduæ").contains(QStringLiteral("M1-Kendi Malım")));
    // Shown, then kept so by the layout stored when the grids are read again.
    w_->grid(1)->columns().item(r8("fld_02_idæ"))->setVisible(true);
    ASSERT_TRUE(w_->ps_xxx_readGrids());
    EXPECT_FALSE(w_->grid(1)->columns().item(r8("fld_02_idæ"))->visible()) << "a column without the ledger's tag";
    EXPECT_TRUE(w_->grid(1)->columns().item(r8("fld_02_nihaiTuketiciæ"))->visible());
}

TEST_P(ERprEvrakKayitSmd, TheFreelanceLedgerListsServiceSubTypesButNoGoodsAndHidesTheBusinessColumns)
{
    const QStringList income = listTexts(1, "fld_02_gelirKayitAltTuruKoduæ");
    EXPECT_FALSE(income.contains(QStringLiteral("M1-Kendi Malım"))) << income.join(u'|').toStdString();
    // Finding the service entry also shows that the list was filled, so the missing goods entry
    // above is not just the result of an empty list.
    EXPECT_TRUE(income.contains(QStringLiteral("H1-Kendi Hizmetim"))) << income.join(u'|').toStdString();
    // Made visible first, so that the reading of the grids has to hide it again for the check to
    // pass.
    w_->grid(1)->columns().item(r8("fld_02_nihaiTuketiciæ"))->setVisible(true);
    ASSERT_TRUE(w_->ps_xxx_readGrids());
    EXPECT_FALSE(w_->grid(1)->columns().item(r8("fld_02_nihaiTuketiciæ"))->visible());
    // The grid still has its three lines after being read again.
    EXPECT_EQ(column(1, "fld_02_aciklamaæ").size(), 3);
}

}  // namespace

QUXOR_ENGINE_SUITE(ERprEvrakKayit);
QUXOR_ENGINE_SUITE(ERprEvrakKayitSmd);
