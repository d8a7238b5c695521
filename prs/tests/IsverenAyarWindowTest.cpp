// The employer's settings windows as a user meets them: the weekly rest days
// picker, the month locks, the extra payment and deduction definitions, the
// incentive-law conversion, the e-government options and the new-employer
// card, over the first employer's 2024 file.
#include "PrsFixture.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsToolGrid.h"
#include "prs/MdlPersonel_Ayar.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Isveren.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlPopUp.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

bool ticked(clsGridEX *gx, const QString &key, int row) { return mdlMainLibrary::gf_bln_toBoolean(gx->ubValues(key, row)); }

// The ticks of an unbound grid's column as "x" and ".".
QString ticks(clsGridEX *gx, const QString &key)
{
    QString s;
    for (int r = 1; r <= gx->ubItemCount(); ++r)
        s += ticked(gx, key, r) ? u'x' : u'.';
    return s;
}

// A tick cell toggled by Space, as the user does on the focused row.
void space(GridControl *g, int pos, const QString &key)
{
    if (!g->window()->isActiveWindow()) {
        g->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(g->window());
    }
    g->tableView()->setFocus();
    g->tableView()->setCurrentIndex(gridtest::cellIndex(*g, pos, key));
    QTest::keyClick(g->tableView(), Qt::Key_Space);
    QApplication::processEvents();
}

class IsverenAyarWindow : public PrsEmployerFixture
{
protected:
    QString rows(const QString &sql)
    {
        const ServiceDb::Rows r = ServiceDb::query(cn(), sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                // A stored tick reads as 1 whether the engine keeps it as -1 or true.
                f << (v.typeId() == QMetaType::Bool || v.toString() == QStringLiteral("-1") ? QString::number(int(mdlMainLibrary::gf_bln_toBoolean(v)))
                                                                                              : v.toString());
            out << f.join(u'|');
        }
        return out.join(u';');
    }
    void open(int mode)
    {
        w_ = std::make_unique<FrmPrsToolGrid>();
        w_->FormTip = mode;
        w_->CNMuk = cn();
        ASSERT_TRUE(w_->load());
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    }
    // A card line emptied as the user does: the text selected, Backspace, Enter.
    void empty(const QString &key)
    {
        GridCardView *card = w_->grid()->cardView();
        QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(gridtest::cardLineOf(*w_->grid(), key)).center());
        auto *le = qobject_cast<QLineEdit *>(card->editor());
        ASSERT_TRUE(le);
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Backspace);
        QTest::keyClick(le, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::unique_ptr<FrmPrsToolGrid> w_;
    MdlWQForm::ScriptedMsgBox box_;
};

// The windows' data paths on both engines.
class IsverenAyarWindowDb : public quxor::testing::OnEngines<IsverenAyarWindow>
{
};

TEST_F(IsverenAyarWindow, TheRestDaysPickerTicksTheStoredDaysAndConfirmsTheTickedOnesInOrder)
{
    struct Case {
        const char *in;
        QList<int> toggle;  // rows toggled by Space
        bool enter;         // confirmed by Enter in the grid, else by OK
        const char *shown, *out;
    };
    const Case cases[] = {
        {"17", {}, false, "x.....x", "17"},
        {"17", {1, 7}, true, "x.....x", ""},
        {"8", {2}, false, ".......", "2"},
        {"71", {4}, true, "x.....x", "147"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        FrmPrsForms f;
        f.FormsType = 1;
        f.FormsValue = QString::fromUtf8(c.in);
        ASSERT_TRUE(f.load());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Haftasonu Tatil Günleri"));
        EXPECT_EQ(ticks(f.cGrid11(), QStringLiteral("Checked")), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.cGrid11()->ubValues(QStringLiteral("Info"), 1).toString(), QStringLiteral("Pazar"));
        if (QString::fromUtf8(c.in) == QStringLiteral("71"))
            saveScreenshot(&f, QStringLiteral("FrmPrsForms-tatilgun.png"));
        for (int r : c.toggle)
            space(f.grid(), r, QStringLiteral("Checked"));
        if (c.enter)
            QTest::keyClick(f.grid()->tableView(), Qt::Key_Return);
        else
            QTest::mouseClick(f.okButton(), Qt::LeftButton);
        EXPECT_TRUE(f.FormsPressOk());
        EXPECT_EQ(f.FormsValue.toString(), QString::fromUtf8(c.out));
    }
    // Cancel keeps the caller's text.
    QString days = QStringLiteral("17");
    FrmPrsForms f;
    f.FormsType = 1;
    f.FormsValue = days;
    ASSERT_TRUE(f.load());
    f.show();
    space(f.grid(), 2, QStringLiteral("Checked"));
    QTest::mouseClick(f.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(f.FormsPressOk());
}

TEST_P(IsverenAyarWindowDb, ALockClickLocksUpToItsMonthADoubleClickTogglesOneAndEscSavesBoth)
{
    // A digit other than 1 is open and goes back as 0.
    ASSERT_TRUE(MdlPersonel::puPuanKilit(2, 2024, QStringLiteral("200010000009")));
    ASSERT_TRUE(MdlPersonel::puPuanKilit(1, 2024, QStringLiteral("000000000000"), ServiceDb::DbRef(cn())));
    open(2);
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Puantaj Kilit"));
    // The status bar names the chosen employer by its list name.
    EXPECT_TRUE(w_->chrome()->form()->SBarVisible());
    EXPECT_EQ(w_->chrome()->form()->SBarCaption(), QStringLiteral("Kilit : ") + linked());
    clsGridEX *all = w_->cGridGET();
    clsGridEX *own = w_->cGridGET2();
    EXPECT_EQ(ticks(all, QStringLiteral("Check")), QStringLiteral("....x......."));
    EXPECT_EQ(all->ubValues(QStringLiteral("Ay"), 5).toString(), QStringLiteral("Mayıs"));
    // The locked May of the office is drawn struck through.
    const GridFormatStyle *style = w_->grid()->formatStyles().item(QStringLiteral("Kilitli"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->fontStrikeout, 1);

    space(w_->grid2(), 5, QStringLiteral("Check"));
    EXPECT_EQ(ticks(own, QStringLiteral("Check")), QStringLiteral("xxxxx......."));
    space(w_->grid2(), 1, QStringLiteral("Check"));
    EXPECT_EQ(ticks(own, QStringLiteral("Check")), QStringLiteral("x..........."));
    // A double click in "Kilit (Tümü)" toggles March alone.
    const QModelIndex march = gridtest::cellIndex(*w_->grid(), 3, QStringLiteral("Ay"));
    QTest::mouseDClick(w_->grid()->tableView()->viewport(), Qt::LeftButton, {},
                       w_->grid()->tableView()->visualRect(march).center());
    EXPECT_EQ(ticks(all, QStringLiteral("Check")).at(2), u'x');
    EXPECT_EQ(ticks(all, QStringLiteral("Check")).mid(3, 2), QStringLiteral(".x"));
    const QString officeShown = ticks(all, QStringLiteral("Check"));
    saveScreenshot(w_.get(), QStringLiteral("FrmPrsToolGrid-kilit.png"));
    QTest::keyClick(w_->grid()->tableView(), Qt::Key_Escape);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(MdlPersonel::puPuanKilit_str(1, 2024, ServiceDb::DbRef(cn())).value, QStringLiteral("100000000000"));
    EXPECT_EQ(MdlPersonel::puPuanKilit_str(2, 2024).value, QString(officeShown).replace(u'x', u'1').replace(u'.', u'0'));
}

TEST_P(IsverenAyarWindowDb, AUsedDefinitionCannotBeSwitchedOffAndOnlyPaymentsLockTheirBases)
{
    for (const char *table : {"PRS_EkOdeme", "PRS_EkKesinti"}) {
        const QString t = QString::fromLatin1(table);
        if (ServiceDb::value(cn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt() == 0)
            for (int i = 1; i <= 15; ++i)
                exec(QStringLiteral("INSERT INTO %1 ( RowId ) VALUES ( ? )").arg(t), {i});
        exec(QStringLiteral("UPDATE %1 SET [Uygula] = ?, [Adı] = 'Prim', [SSK Matrah] = ?, [GV Matrah] = ? WHERE RowId IN ( 3, 4 )").arg(t),
             {true, true, true});
    }
    exec(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], EkOdeme_03, EkKesinti_03 ) "
                        "VALUES ( 1, 'K1', 3, 250, 40 )"));
    struct Case {
        int mode;
        const char *table;
        bool usedBasesEditable;
    };
    for (const Case &c : {Case{5, "PRS_EkOdeme", false}, Case{6, "PRS_EkKesinti", true}}) {
        SCOPED_TRACE(c.mode);
        open(c.mode);
        GridControl *g = w_->grid();
        clsGridEX *gx = w_->cGridGET();
        ASSERT_EQ(gx->rowCount(), 15);
        CtlForm *f = w_->chrome()->form();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return g->geometry() == QRect(f->FrameLeft() + 3, f->FrameTop() + 3, f->FrameWidth() - 6, f->FrameHeight() - 6);
        }, 2000)) << "the grid fills the chrome's client area";
        g->setRow(3);
        QApplication::processEvents();
        EXPECT_FALSE(gx->colSelectable(QStringLiteral("Adı"))) << "a used definition keeps its name";
        EXPECT_EQ(gx->colSelectable(QStringLiteral("SSK Matrah")), c.usedBasesEditable);
        if (c.mode == 5) {
            // The help table of the payment kinds shows at once.
            auto *help = w_->findChild<CtlPopUp *>(QStringLiteral("CtlPopUp1"));
            ASSERT_TRUE(help);
            EXPECT_TRUE(help->markUp().contains(QStringLiteral("Jübile İkramiyesi")));
            EXPECT_TRUE(MarkupRenderer::isWellFormed(help->markUp()));
            saveScreenshot(w_.get(), QStringLiteral("FrmPrsToolGrid-ekodeme.png"));
        } else {
            EXPECT_FALSE(w_->findChild<QWidget *>(QStringLiteral("CtlPopUp1")));
        }
        space(g, 3, QStringLiteral("Uygula"));
        EXPECT_TRUE(mdlMainLibrary::gf_bln_toBoolean(gx->valueRC(3, QStringLiteral("Uygula")))) << "ticked again";
        // The unused fourth is switched off and cleared, and written as the row is left.
        space(g, 4, QStringLiteral("Uygula"));
        EXPECT_FALSE(mdlMainLibrary::gf_bln_toBoolean(gx->valueRC(4, QStringLiteral("Uygula"))));
        EXPECT_TRUE(gx->valueRC(4, QStringLiteral("Adı")).toString().isEmpty());
        g->setRow(5);
        QApplication::processEvents();
        QTest::keyClick(g->tableView(), Qt::Key_Escape);
        EXPECT_FALSE(w_->isVisible());
        EXPECT_EQ(rows(QStringLiteral("SELECT RowId, [Uygula], COALESCE([Adı], ''), [SSK Matrah] FROM %1 WHERE RowId IN ( 3, 4 ) "
                                      "ORDER BY RowId")
                           .arg(QString::fromLatin1(c.table))),
                  QStringLiteral("3|1|Prim|1;4|0||0"));
        w_.reset();
    }
}

TEST_P(IsverenAyarWindowDb, ConvertingTheTickedLawsMovesTheirEmployeesAndRefillsTheUsedList)
{
    for (const auto &[code, law] : {std::pair{"A1", 3}, std::pair{"B1", 5}, std::pair{"C1", 4}}) {
        exec(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Giriş Tarihi], [İndirim Kanunu] ) VALUES ( ?, 'Ali', 40000, ? )"),
             {QString::fromLatin1(code), law});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            exec(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {QString::fromLatin1(code)});
    }
    open(4);
    clsGridEX *used = w_->cGridGET();
    ASSERT_EQ(used->ubItemCount(), 3);
    QPushButton *apply = w_->button(1);
    EXPECT_EQ(apply->text(), QStringLiteral("Uygula [Ctrl+U]"));
    EXPECT_FALSE(apply->isEnabled());
    space(w_->grid(), 1, QStringLiteral("Seçildi"));  // law 3
    space(w_->grid(), 3, QStringLiteral("Seçildi"));  // law 5
    EXPECT_TRUE(apply->isEnabled());
    // The target: the law with RowId 2 of the valid list.
    clsGridEX *target = w_->cGridGET2();
    int at = 0;
    for (int r = 1; r <= target->ubItemCount(); ++r)
        if (target->ubValues(QStringLiteral("RowId"), r).toInt() == 2)
            at = r;
    ASSERT_GT(at, 0);
    w_->grid2()->setRow(at);
    box_.answer(6);
    QTest::keyClick(w_.get(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(box_.count(), 1);
    EXPECT_TRUE(box_.calls().first().content.contains(QStringLiteral("kanuna dönüştürülecek")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [İndirim Kanunu] FROM PRS_Isci01 ORDER BY Kodu")), QStringLiteral("A1|2;B1|2;C1|4"));
    EXPECT_TRUE(w_->isVisible()) << "the window stays open for further conversions";
    EXPECT_EQ(used->ubItemCount(), 2);
    EXPECT_FALSE(apply->isEnabled());
}

TEST_P(IsverenAyarWindowDb, TheOptionsCardShowsItsDefaultsAndStoresThemOnConfirm)
{
    open(7);
    clsGridEX *gx = w_->cGridGET();
    QStringList shown;
    for (const char *k : {"SGK01", "SGK02", "ISKUR01", "ISKUR02", "ISKUR03"})
        shown << QString::number(MdlPersonel::eDevletDegeri(gx->valueC(QString::fromLatin1(k)), QByteArray(k).endsWith("02") == false));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(w_->button(1)->text(), QStringLiteral("Tamam"));
    // Closed without confirming: nothing stored.
    QTest::mouseClick(w_->button(0), Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PRM_Values WHERE [Key] = 'ISKUR03'")), QStringLiteral("0"));
    open(7);
    QTest::mouseClick(w_->button(1), Qt::LeftButton);
    EXPECT_EQ(w_->tag(), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Section] = 'Personel' AND [Key] = 'ISKUR03'")),
              QStringLiteral("0"));
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Personel"), QStringLiteral("SGK02"),
                                      MdlQuxorGenel::PrmCommonDefinitions, QStringLiteral("yok"))
                  .toString(),
              QStringLiteral("1"));
}

TEST_P(IsverenAyarWindowDb, TheNewEmployerFolderFollowsTheListNameAndAFolderInUseOrOutsideIsRefused)
{
    open(0);
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Yeni İşveren"));
    clsGridEX *gx = w_->cGridGET();
    EXPECT_EQ(gx->valueC(QStringLiteral("Yıl")).toInt(), QDate::currentDate().year());
    GridColumn *years = w_->grid()->columns().item(QStringLiteral("Yıl"));
    ASSERT_EQ(years->valueList().count(), 20);
    EXPECT_FALSE(w_->button(1)->isEnabled());
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Liste Adı"), QStringLiteral("Çınar Yapı")));
    EXPECT_EQ(gx->valueC(QStringLiteral("Kayıt Bölümü")).toString(), QStringLiteral("Çınar Yapı"));
    // Refused at the cell: a folder outside the module folder.
    const int before = box_.count();
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Kayıt Bölümü"), QStringLiteral("../dışarı")));
    EXPECT_EQ(box_.count(), before + 1);
    EXPECT_EQ(gx->valueC(QStringLiteral("Kayıt Bölümü")).toString(), QStringLiteral("Çınar Yapı"));
    // The folder of an existing employer is refused on confirm and the card stays.
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Kayıt Bölümü"), other()));
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Liste Adı"), QStringLiteral("Çınar")));
    EXPECT_EQ(gx->valueC(QStringLiteral("Kayıt Bölümü")).toString(), other()) << "typed folder names stay";
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Parametre Kodu"), QStringLiteral("GENEL")));
    EXPECT_EQ(gx->valueC(QStringLiteral("Parametre Kodu")).toString(), QStringLiteral("GENEL"));
    EXPECT_TRUE(w_->button(1)->isEnabled());
    QTest::mouseClick(w_->button(1), Qt::LeftButton);
    ASSERT_FALSE(box_.calls().isEmpty());
    EXPECT_EQ(box_.calls().last().content, QStringLiteral("Bu Kayıt Bölümü Daha Önce Kullanılmış!"));
    EXPECT_TRUE(w_->isVisible());
    empty(QStringLiteral("Kayıt Bölümü"));
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Liste Adı"), QStringLiteral("Çınar Yapı")));
    EXPECT_EQ(gx->valueC(QStringLiteral("Kayıt Bölümü")).toString(), QStringLiteral("Çınar Yapı")) << "follows again once emptied";
    QTest::mouseClick(w_->button(1), Qt::LeftButton);
    EXPECT_EQ(w_->tag(), QStringLiteral("1"));
}

TEST_P(IsverenAyarWindowDb, TheDepartmentCardKeepsTheGeneralNameAndTakesOnlyDetailAccountsOfTheLinkedLedger)
{
    {
        const ServiceDb::Connection muh =
            ServiceDb::resolve(ServiceDb::DbRef(mdlQuxorDB::puModulDir_str(3) + linked() + QStringLiteral(".muh/2024muh.wdb")));
        ASSERT_TRUE(muh);
        QString e;
        ASSERT_TRUE(ServiceDb::exec(muh,
                                    QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES "
                                                   "( '770.01', 'GENEL YÖNETİM', True ), ( '770', 'GENEL YÖNETİM', False )"),
                                    {}, &e))
            << e.toStdString();
    }
    const QString account = QStringLiteral("HKod Brüt Ücret (B)");
    const auto openCard = [&](int rowId, const QString &name) {
        w_ = std::make_unique<FrmPrsToolGrid>();
        w_->FormTip = 3;
        w_->CNMuk = cn();
        w_->defValues = {{QStringLiteral("RowId"), rowId}, {QStringLiteral("Adı"), name}, {account, QStringLiteral("770.01")}};
        w_->setParams(1, QStringLiteral("Departman (Yeni)"));
        w_->setParams(2, linked() + QStringLiteral(".muh\\"));
        ASSERT_TRUE(w_->load());
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    };
    // Department 1 keeps its name; another one takes a new one.
    openCard(1, QStringLiteral("(Genel)"));
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Departman İşlemleri"));
    EXPECT_EQ(w_->chrome()->form()->SBarCaption(), QStringLiteral("Departman (Yeni)"));
    EXPECT_FALSE(w_->cGridGET()->colSelectable(QStringLiteral("Adı")));
    openCard(2, QStringLiteral("Muhasebe"));
    EXPECT_TRUE(w_->cGridGET()->colSelectable(QStringLiteral("Adı")));
    ASSERT_TRUE(gridtest::typeIntoCard(*w_->grid(), QStringLiteral("Adı"), QStringLiteral("Satış")));
    // An unknown or a group account is refused with its message and the code
    // before stays; a detail account and an emptied code are taken.
    const struct {
        const char *typed, *message, *kept;
    } cases[] = {{"999.99", "'999.99' kodu bulunamadı!...", "770.01"},
                 {"770", "'770' koda ait alt hesap var!...", "770.01"},
                 {"", "", ""},
                 {"770.01", "", "770.01"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        qx::ScriptedMessages box;
        if (*k.typed)
            (void)gridtest::typeIntoCard(*w_->grid(), account, QString::fromUtf8(k.typed));
        else
            empty(account);
        // A refused code keeps its editor open: Esc leaves it, as the user does.
        if (QWidget *ed = w_->grid()->cardView()->editor())
            QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(box.count() > 0 ? box.shown().first().text : QString(), QString::fromUtf8(k.message));
        EXPECT_EQ(w_->cGridGET()->valueC(account).toString(), QString::fromUtf8(k.kept));
    }
    QTest::mouseClick(w_->button(1), Qt::LeftButton);
    EXPECT_EQ(w_->tag(), QStringLiteral("1"));
    EXPECT_EQ(w_->value(QStringLiteral("Adı")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(w_->value(account).toString(), QStringLiteral("770.01"));
}

QUXOR_ENGINE_SUITE(IsverenAyarWindowDb);

}  // namespace
