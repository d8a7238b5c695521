#include "common/helpers/MdlReg.h"
#include "testing/TempDirTest.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlQuxorForm_Dpane.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace {

TEST(DockLayoutRecord, StoredVersionAgainstTheDesignedOne)
{
    const QString state = QStringLiteral("AAAA-durum-ÇĞŞ");
    struct Case {
        QString stored, tag;
        bool applied;
    } cases[] = {
        {QStringLiteral("3"), QStringLiteral("3"), true},  {QStringLiteral("3"), QStringLiteral("2"), true},
        {QStringLiteral("3"), QStringLiteral("4"), false}, {QStringLiteral("9"), QStringLiteral("10"), true},  // as text
        {QString(), QStringLiteral("99"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MdlQuxorForm::dpaneStateOf(MdlQuxorForm::dpaneRecord(c.stored, state), c.tag),
                  c.applied ? state : QString())
            << qPrintable(c.stored + QLatin1Char('/') + c.tag);
    EXPECT_EQ(MdlQuxorForm::dpaneStateOf(QStringLiteral("{\"dpane\":"), QString()), QString());
    EXPECT_EQ(MdlQuxorForm::dpaneStateOf(QString(), QString()), QString());
    // Long states are kept as MIME Base64, in lines.
    EXPECT_TRUE(MdlQuxorForm::dpaneRecord(QString(), QString(200, QLatin1Char('x'))).contains(QStringLiteral("\\r\\n")));
}

class DockLayout : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
    }
    void TearDown() override
    {
        MdlReg::RegXmlSave();
        MdlReg::setStoreFolder(QString());
    }
    struct Window {
        QWidget w;
        DockingPane *dp;
        QDockWidget *a, *b;
        Window()
        {
            w.resize(800, 600);
            dp = new DockingPane(&w);
            dp->setGeometry(0, 0, 800, 600);
            dp->setTag(QStringLiteral("2"));
            a = dPaneCreate(dp, DockingPane::DockLeft, new QLabel(QStringLiteral("Rapor")), 0, QStringLiteral("Rapor"),
                            nullptr, 11, 150);
            b = dPaneCreate(dp, DockingPane::DockBottom, new QLabel(QStringLiteral("Formül")), 0,
                            QStringLiteral("Formül"), nullptr, 12);
            w.show();
        }
    };
};

TEST_F(DockLayout, LayoutSavedPerUserComesBack)
{
    const QString section = QStringLiteral("Muhasebe\\FrmDeneme\\dpane");
    {
        Window one;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&one.w));
        one.dp->addDockWidget(Qt::RightDockWidgetArea, one.a);
        one.b->setFloating(false);
        one.b->hide();
        MdlQuxorForm::gs_xxx_dpaneSave(section, QStringLiteral("LayoutFile"), one.dp);
        MdlQuxorForm::gs_xxx_dpaneSave(QString(), QStringLiteral("LayoutFile"), one.dp);  // no section: nothing
    }
    MdlReg::RegXmlSave();
    Window two;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&two.w));
    EXPECT_EQ(two.dp->dockWidgetArea(two.a), Qt::LeftDockWidgetArea);
    const QString state = MdlQuxorForm::gf_str_dpaneRead(section, QStringLiteral("LayoutFile"), two.dp);
    ASSERT_FALSE(state.isEmpty());
    ASSERT_TRUE(two.dp->loadStateFromString(state));
    EXPECT_EQ(two.dp->dockWidgetArea(two.a), Qt::RightDockWidgetArea);
    EXPECT_TRUE(two.b->isHidden());
    // A newer designed layout keeps its own.
    two.dp->setTag(QStringLiteral("3"));
    EXPECT_EQ(MdlQuxorForm::gf_str_dpaneRead(section, QStringLiteral("LayoutFile"), two.dp), QString());
    EXPECT_FALSE(two.dp->loadStateFromString(QStringLiteral("bozuk!")));
}

TEST(DockPaneCreate, GridDocksItsContainerAndSizesOnlyWhereGiven)
{
    QWidget holder;
    auto *dp = new DockingPane(&holder);
    auto *gridBox = new QWidget;
    auto *grid = new QWidget(gridBox);
    grid->setProperty("quxorType", QStringLiteral("GridEX"));
    QDockWidget *p = dPaneCreate(dp, DockingPane::DockTop, grid, DockingPane::NoCloseable, QStringLiteral("Liste"));
    EXPECT_EQ(p->widget(), gridBox);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Liste"));
    EXPECT_FALSE(p->features() & QDockWidget::DockWidgetClosable);
    const int madeId = DockingPane::paneId(p);
    EXPECT_GT(madeId, 0) << "identifier 0 keeps the one the manager made";
    EXPECT_EQ(p->minimumWidth(), QDockWidget().minimumWidth());
    auto *label = new QLabel;
    QDockWidget *q = dPaneCreate(dp, DockingPane::DockLeft, label, 0, QStringLiteral("Rapor"), nullptr, 7, 150, 0, 0, 400);
    EXPECT_EQ(q->widget(), label);
    EXPECT_EQ(DockingPane::paneId(q), 7);
    EXPECT_EQ(dp->findPane(7), q);
    EXPECT_EQ(q->minimumWidth(), 150);
    EXPECT_EQ(q->maximumHeight(), 400);
    EXPECT_EQ(dPaneCreate(dp, DockingPane::DockLeft, nullptr, 0, QStringLiteral("Boş"))->widget(), nullptr);
}

}  // namespace
