// The taxpayer switch: what a choice takes over and reloads, what closing
// the list without a choice keeps, when the counter files go, the reduced
// form of the account picker, the copy-target picker and the module's own
// taxpayer list answered with keys.
#include "ui/forms/MdlCtlForm.h"
#include "MuhFixture.h"

#include "muh/FrmMuhOrnekHesap.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/frmMuhMukUpdate.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrYeniMukellef.h"
#include "ui/grid/GridControl.h"

#include <gtest/gtest.h>

namespace {

class TaxpayerSwitchTest : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        MuhRun::setRights(31, 1);
        w_ = std::make_unique<FrmMuh_Ana>();
    }
    void TearDown() override
    {
        w_.reset();
        MuhFixture::TearDown();
    }
    QString counterFile() const { return mukDir() + QStringLiteral("2024MUH_YevmiyeAna.inc"); }
    void writeCounter()
    {
        QFile f(counterFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4, '\x07'));
    }
    QString switchTo(bool &changed)
    {
        MdlWQForm::ScriptedMsgBox box;
        return MuhMukellef::gsMukellef_Degistir(changed, 0, w_.get());
    }
    std::unique_ptr<FrmMuh_Ana> w_;
};

TEST_F(TaxpayerSwitchTest, AChoiceIsTakenOverAndTheCounterFilesGoOnlyOnAChange)
{
    bool changed = false;
    choose(2024);
    EXPECT_EQ(switchTo(changed), taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_TRUE(changed);
    EXPECT_EQ(mdlQuxorDB::puMukDir_str(), mukDir());
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2024);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, qint32(qx::dayNumber(QDate(2024, 1, 1))));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), taxpayer());

    // The same taxpayer and year again: reloaded, but nothing changed.
    writeCounter();
    setFirm(2024, QStringLiteral("Stopaj Dönem"), 9);
    EXPECT_TRUE(w_->keyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi")));
    EXPECT_EQ(switchTo(changed), taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(QFile::exists(counterFile()));
    EXPECT_FALSE(w_->keyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi")));
    EXPECT_FALSE(w_->keyEnabled(QStringLiteral("Otomatik_Kira_Kayıtları")));  // no rent records

    // Another year is a change: the counters must come from the tables again.
    choose(2019);
    EXPECT_EQ(switchTo(changed), taxpayer() + QStringLiteral(" [2019]"));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(QFile::exists(counterFile()));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(2019, 12, 31))));
    EXPECT_TRUE(w_->keyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi")));
}

TEST_F(TaxpayerSwitchTest, ClosingTheListKeepsTheTaxpayerAndTheWorkingMonth)
{
    bool changed = false;
    choose(2024);
    switchTo(changed);
    w_->setStatusCaption(taxpayer() + QStringLiteral(" [2024]"));
    writeCounter();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(5);
    quxor::setTaxpayerListHandler([](bool, const QString &) { return quxor::TaxpayerChoice{}; });
    EXPECT_EQ(MuhMukellef::gMukSecim(w_.get()), false);
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
    EXPECT_TRUE(QFile::exists(counterFile()));
    // A list that was told to end gives nothing and keeps the month at 0.
    quxor::setTaxpayerListHandler(
        [](bool, const QString &) { return quxor::TaxpayerChoice{QStringLiteral("Sonlandır"), {}, {}, 0, {}}; });
    EXPECT_EQ(switchTo(changed), QString());
    EXPECT_FALSE(changed);
    EXPECT_EQ(mdlOlmazsaOlmaz::giTrhOnarAy(), 0);
    // The quit flag raised while the list was up: nothing is taken over.
    quxor::setTaxpayerListHandler([this](bool, const QString &) {
        MdlCtlForm::puQuitAta(true);
        return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), mukDir(), yearFileName(2019), 2019,
                                       taxpayer()};
    });
    EXPECT_EQ(switchTo(changed), QString());
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
}

TEST_F(TaxpayerSwitchTest, PickerFormShowsNoListAndAlwaysDeletesTheCounters)
{
    EXPECT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
    EXPECT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
    writeCounter();
    int shown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++shown;
        return quxor::TaxpayerChoice{};
    });
    bool changed = false;
    EXPECT_EQ(MuhMukellef::gsMukellef_Degistir(changed, -1), QString());
    EXPECT_TRUE(changed);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(QFile::exists(counterFile()));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, qint32(qx::dayNumber(QDate(2024, 1, 1))));
}

TEST_F(TaxpayerSwitchTest, CopyTargetPickerLeavesTheModuleOnItsTaxpayer)
{
    EXPECT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
    EXPECT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
    QString seenCaption;
    quxor::setTaxpayerListHandler([&](bool copy, const QString &caption) {
        seenCaption = copy ? caption : QString();
        return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), QStringLiteral("/x/B.muh/"),
                                       QStringLiteral("2019muh.wdb"), 2019, QStringLiteral("B Ltd")};
    });
    QString folder = QStringLiteral("keep"), file = QStringLiteral("keep");
    EXPECT_EQ(MuhMukellef::gf_str_mukCopySelect(folder, file, QStringLiteral("Kopyalanacak Mükellef")),
              QStringLiteral("B Ltd"));
    EXPECT_EQ(seenCaption, QStringLiteral("Kopyalanacak Mükellef"));
    EXPECT_EQ(folder, QStringLiteral("/x/B.muh/"));
    EXPECT_EQ(file, QStringLiteral("2019muh.wdb"));
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2024));
    quxor::setTaxpayerListHandler([](bool, const QString &) { return quxor::TaxpayerChoice{}; });
    folder = file = QStringLiteral("keep");
    EXPECT_EQ(MuhMukellef::gf_str_mukCopySelect(folder, file, QStringLiteral("Transfer edilecek mükellef")), QString());
    EXPECT_EQ(folder, QStringLiteral("keep"));
    EXPECT_EQ(file, QStringLiteral("keep"));
}

TEST_F(TaxpayerSwitchTest, TheModulesOwnListIsAnsweredWithKeys)
{
    const auto answer = [](std::function<void(FrmQxrMukListe *)> keys) {
        QTimer::singleShot(0, [keys]() {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *list = qobject_cast<FrmQxrMukListe *>(w); list && list->isVisible()) {
                    keys(list);
                    return;
                }
        });
    };
    answer([](FrmQxrMukListe *list) {
        QWidget *years = list->GridYil()->tableView();
        years->setFocus();
        QTest::keyClick(years, Qt::Key_Up);  // the newest year is current: up to the older one
        QTest::keyClick(years, Qt::Key_Return);
    });
    bool changed = false;
    EXPECT_EQ(switchTo(changed), taxpayer() + QStringLiteral(" [2019]"));
    EXPECT_TRUE(changed);
    // Esc while a taxpayer is open: the list keeps its earlier choice, so the
    // same taxpayer and year stay and nothing changed.
    answer([](FrmQxrMukListe *list) { QTest::keyClick(list, Qt::Key_Escape); });
    EXPECT_EQ(switchTo(changed), taxpayer() + QStringLiteral(" [2019]"));
    EXPECT_FALSE(changed);
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2019);
    // No taxpayer at all: the list ends the module.
    EXPECT_TRUE(mdlQuxorDB::puMukDirSet(QString()));
    QDir(mukDir()).removeRecursively();
    answer([](FrmQxrMukListe *list) { QTest::keyClick(list, Qt::Key_Escape); });
    EXPECT_EQ(switchTo(changed), QString());
    EXPECT_FALSE(changed);
}

}  // namespace

namespace {

// Closes the first shown window of type W once its own modal loop runs; *seen
// tells that it came.
template <class W>
void closeWhenShown(QObject *owner, bool *seen)
{
    auto *poll = new QTimer(owner);
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(poll, &QTimer::timeout, poll, [seen, poll, level]() {
        if (QThread::currentThread()->loopLevel() <= level)
            return;
        for (QWidget *m : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<W *>(m); w && w->isVisible()) {
                *seen = true;
                poll->stop();
                QMetaObject::invokeMethod(w, "reject");
            }
    });
    poll->start(10);
}

// Bound by the module's start: the card key of the list opens the taxpayer's
// ledger card, and the model-firms button of the new-taxpayer card opens the
// model firms window, instead of doing nothing or hiding.
TEST_F(TaxpayerSwitchTest, TheCardKeyAndTheModelFirmsButtonAreBound)
{
    LedgerSeams::bind();
    FrmQxrMukListe::setRightsProvider([](int) { return 1; });  // the list-maintenance right
    MdlWQForm::ScriptedMsgBox box;
    bool modelsShown = false, modelsWindow = false, cardWindow = false;
    QTimer::singleShot(0, [&]() {
        FrmQxrMukListe *list = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<FrmQxrMukListe *>(w); l && l->isVisible())
                list = l;
        ASSERT_NE(list, nullptr);
        // The shortcuts, where the keyboard is.
        const auto focus = [list]() { return list->focusWidget() ? list->focusWidget() : static_cast<QWidget *>(list); };
        closeWhenShown<frmMuhMukUpdate>(list, &cardWindow);
        QTest::keyClick(focus(), Qt::Key_G, Qt::ControlModifier);
        QTimer::singleShot(0, [&]() {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *card = qobject_cast<FrmQxrYeniMukellef *>(w); card && card->isVisible()) {
                    auto *models = card->findChild<QPushButton *>(QStringLiteral("KmtOnIzle"));
                    modelsShown = models && models->isVisible();
                    if (modelsShown) {
                        closeWhenShown<FrmMuhOrnekHesap>(card, &modelsWindow);
                        QTest::mouseClick(models, Qt::LeftButton);
                    }
                    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
                }
        });
        QTest::keyClick(focus(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Escape);
    });
    bool changed = false;
    MuhMukellef::gsMukellef_Degistir(changed, 0, w_.get());
    FrmQxrMukListe::setRightsProvider(nullptr);
    EXPECT_TRUE(modelsShown);
    QStringList said;
    for (const auto &c : box.calls())
        said << c.content;
    EXPECT_TRUE(cardWindow) << said.join('|').toStdString();
    EXPECT_TRUE(modelsWindow);
}

}  // namespace
