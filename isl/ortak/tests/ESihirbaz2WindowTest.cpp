// The template window of an expense entry window: the list of the taxpayer's
// templates (only those of the document's type once it has lines), the
// "{sel}" columns locked by "Sihirbaz Alanları (Aktif)", a transfer refused without a template or an amount (the header
// taking the card's values all the same), a template's line with its month
// words transferred twice and saved as one document through the entry
// window, which then holds a new one, and the card emptied for the next.

#include "isl/ortak/core/DftrBynSihirbaz.h"
#include "isl/ortak/frmdftbynekayitGiris.h"
#include "isl/ortak/frmdftbynwizard02.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "testing/fixtures/DemoDftrByn.h"
#include "EDemoFirmTest.h"
#include "testing/fixtures/EngineTest.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtWidgets/QApplication>

namespace esihirbaz2_test {

QString u8(const char *s) { return QString::fromUtf8(s); }

class ESihirbaz2Window : public quxor::testing::EDemoFirmTest
{
protected:
    void SetUp() override
    {
        EDemoFirmTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        loadTheme();
        openDemoFirm();
    }
    static void click(ModuleWindow &w, const char *key)
    {
        QAction *a = w.action(u8(key));
        ASSERT_TRUE(a) << key;
        w.chrome()->clickItem(a);
    }
};

TEST_P(ESihirbaz2Window, ASeriesOfLinesFromOneCardIsSavedAsOneDocumentAndTheCardMovesOn)
{
    QString err;
    const qint64 ref = DftrBynSihirbaz::kaydet(mdlQuxorDB::puCn_ado(4), 49, 0,
                                               {{u8("fld_00_aciklamaæ"), QStringLiteral("Kira")},
                                                {u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("8")},
                                                {u8("fld_02_alisTuruKoduæ"), QStringLiteral("1")},
                                                {u8("fld_02_giderKayitTuruKoduæ"), QStringLiteral("4")},
                                                {u8("fld_02_giderKayitAltTuruKoduæ"), QStringLiteral("165")},
                                                {u8("fld_02_aciklamaæ"), QStringLiteral("Kira {{AY02}} {{ay01}}")}},
                                               &err);
    ASSERT_GT(ref, 0) << err.toStdString();
    ASSERT_GT(DftrBynSihirbaz::kaydet(mdlQuxorDB::puCn_ado(4), 49, 0,
                                      {{u8("fld_00_aciklamaæ"), QStringLiteral("Fatura")}, {u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("1")}},
                                      &err),
              0)
        << err.toStdString();
    const qint64 before = count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ"));

    MdlWQForm::ScriptedMsgBox notices;
    qx::ScriptedMessages msgs;
    frmdftbynekayitGdr w(nullptr);
    ASSERT_TRUE(w.load());
    w.show();
    bool ran = false;
    w.setWizardHook([&](frmdftbynwizard02 &z) {
        ran = true;
        EXPECT_TRUE(w.wizardRunning());
        ASSERT_TRUE(z.load());
        z.show();
        EXPECT_EQ(z.windowTitle(), u8("Gider Sihirbazı"));
        EXPECT_EQ(z.sablonlar().size(), 2) << "a document without lines is offered every template";
        EXPECT_FALSE(z.action(QStringLiteral("wzrdBelgeNoArttir"))->isVisible());
        clsGridEX *card = z.gridnumCard();
        const GridColumn *desc = z.kart()->columns().item(u8("fld_02_aciklamaæ"));
        EXPECT_FALSE(desc->selectable()) << "waits for a template";

        // Neither without a template nor without an amount is a line written; the header takes the card.
        card->setValueC(u8("fld_02_soyadæ"), QStringLiteral("Demir"));
        card->setValueC(u8("fld_02_belgeTarihiæ"), QDate(2024, 3, 15));
        click(z, "wzrdAddRow");
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.calls().last().content, u8("Bir sihirbaz seçilmeli."));
        z.sablonSec(ref);
        EXPECT_TRUE(desc->selectable());
        EXPECT_EQ(card->valueC(u8("fld_02_giderKayitAltTuruKoduæ")).toString(), QStringLiteral("165"));
        click(z, "wzrdAddRow");
        ASSERT_EQ(notices.count(), 2);
        EXPECT_EQ(notices.calls().last().content, u8("Tutar girilmeli."));
        EXPECT_EQ(w.lineCount(), 0);
        EXPECT_EQ(w.headerText(u8("fld_02_soyadæ")), QStringLiteral("Demir"));

        card->setValueC(u8("fld_02_tutaræ"), 1000.0);
        click(z, "wzrdAddRow");
        click(z, "wzrdAddRow");
        EXPECT_EQ(notices.count(), 2) << notices.calls().last().content.toStdString();
        EXPECT_EQ(w.lineCount(), 2);
        // A document with lines: only the templates of its type, and the type fixed.
        ASSERT_EQ(z.sablonlar().size(), 1);
        EXPECT_EQ(z.sablonlar().first().second, QStringLiteral("Kira"));
        EXPECT_FALSE(z.kart()->columns().item(u8("fld_02_giderBelgeTuruKoduæ"))->selectable());
        // "Sihirbaz Alanları (Aktif)" unticked locks every "{sel}" column.
        const GridColumn *kind = z.kart()->columns().item(u8("fld_02_alisTuruKoduæ"));
        EXPECT_TRUE(kind->selectable());
        z.action(QStringLiteral("wzrdSelectable"))->setChecked(false);
        z.menuClick(QStringLiteral("wzrdSelectable"));
        EXPECT_FALSE(kind->selectable());
        z.action(QStringLiteral("wzrdSelectable"))->setChecked(true);
        z.menuClick(QStringLiteral("wzrdSelectable"));
        if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR)))
            EXPECT_TRUE(z.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynwizard02.png")));

        z.action(QStringLiteral("wzrdMacClear"))->setChecked(true);
        click(z, "wzrdSave");
        EXPECT_EQ(w.lineCount(), 0) << "the entry window holds the next document";
        EXPECT_TRUE(card->valueC(u8("fld_02_soyadæ")).toString().isEmpty());
        EXPECT_EQ(card->valueC(u8("fld_00_refæ")).toLongLong(), ref) << "the template stays chosen";
        z.close();
    });
    click(w, "wizard");
    ASSERT_TRUE(ran);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), before + 1);
    EXPECT_EQ(rows(u8("SELECT D.fld_02_aciklamaæ, D.fld_02_tutaræ FROM tbl_isl_giderDacæ D INNER JOIN tbl_isl_giderMacæ M "
                      "ON D.fld_01_refæ = M.fld_00_refæ WHERE M.fld_02_soyadæ = 'Demir' ORDER BY D.fld_00_refæ")),
              QStringLiteral("Kira Mart 03|1000;Kira Mart 03|1000"));
    w.close();
}

QUXOR_ENGINE_SUITE(ESihirbaz2Window);

}  // namespace esihirbaz2_test
