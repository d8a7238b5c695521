// The second VAT declaration's workbench: a period read and calculated
// through the buttons shows its kinds and totals on the first page and its
// sellers on the second; a line's kind list offers its group's kinds; the
// file item writes the month's declaration file, and nothing after a base
// typed on the first page leaves the pages apart; its VAT work database
// lives as long as the window and is gone once the window closes.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanGonderim.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

namespace {

// The fixture for the second VAT declaration, whose form type is 4. A test first registers its own
// reading and calculating steps with okumaKaydet, then okunmus opens the window and runs them
// through the menus, so the pages are filled by the same path a user takes. The steps share the
// work database with the window and write their results to the year database. Cells are found by
// the line's Ref and edited through the real editors.
class Kdv2WorkbenchTest : public qxrformstest::LedgerRootTest
{
protected:
    void TearDown() override
    {
        // The registered steps hold a pointer to this fixture, so they are removed before it goes.
        BeyanDongu::kaydiSil(4);
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // The reading of two purchases of one seller, through the workbench's work database.
    void okumaKaydet()
    {
        // Registering runs nothing. The reading and calculating steps are called later, from the
        // window's menus, with the chosen period.
        BeyanDongu::kaydet(4, {[this](int donem) {
                                   // The connection is fetched when the step runs, because the
                                   // window is opened only after the registration.
                                   const ServiceDb::Connection tmp = BeyanKdv2::isVeritabani();
                                   BeyanDongu::Sonuc r = BeyanKdv2::isTablosuHazirla(tmp);
                                   QList<BeyanKdv2::IsSatiri> satirlar;
                                   // The two purchases differ only in their base, so they share
                                   // one kind and one seller.
                                   for (const double m : {10000.0, 5000.0}) {
                                       BeyanKdv2::IsSatiri s;
                                       s.Tur = 1;
                                       s.TurKod = QStringLiteral("601");
                                       s.TurAck = QString::fromUtf8("Yapım işleri");
                                       s.Ack = QString::fromUtf8("YAPI İNŞAAT LTD");
                                       s.Mtrh = m;
                                       s.oKdv = 20;
                                       s.oTvk = 0.4;
                                       s.cTvk = QStringLiteral("4/10");
                                       // The withheld tax is the base times 20 percent times four
                                       // tenths: 10000 gives 800 and 5000 gives 400. oKdv is a
                                       // percentage while oTvk is a fraction.
                                       s.Vrg = m * 0.2 * 0.4;
                                       satirlar << s;
                                   }
                                   // Each step runs only if the one before it succeeded, so the
                                   // result returned is that of the first failure.
                                   if (r.ok)
                                       r = BeyanKdv2::isSatirlariEkle(tmp, satirlar);
                                   return r.ok ? BeyanKdv2::prKdv2Read(year, common, tmp, {}, donem) : r;
                               },
                               [this](int donem) { return BeyanKdv2::Kd2Calc(year, donem); }, {}});
    }
    // okumaKaydet must have been called before, as the two menu choices run its steps: first the
    // reading, then the calculation that builds on it.
    std::unique_ptr<FrmQxrBeyan> okunmus()
    {
        FrmQxrBeyan::Acilis a;
        // The module name becomes part of the declaration's file name.
        a.modulAdi = QStringLiteral("Muhasebe");
        auto w = std::make_unique<FrmQxrBeyan>(4, a);
        w->resize(1150, 720);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        beyantest::popupChoose(*w, 0, 0);
        beyantest::popupChoose(*w, 1, 0);
        return w;
    }
    // Opens the cell of line `ref` as a person does (click, F2) and gives its editor.
    static QWidget *hucreAc(GridControl *on, int ref, const QString &kolon)
    {
        QTableView *v = on->tableView();
        // Grid rows and columns are translated first, since the view's model has its own
        // numbering.
        const QModelIndex ix = on->model()->index(on->modelRowOf(satir(on, ref)), on->viewIndexOf(on->columns().item(kolon)));
        // A cell outside the visible part has no place to click, so it is scrolled in first.
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        // The click alone may already have opened the editor, and then F2 is not sent.
        if (on->editMode() == 0)
            QTest::keyClick(v, Qt::Key_F2);
        // The editor is a child of the viewport. The first visible combo box or line edit is
        // taken, and null comes back when the cell did not open.
        QWidget *ed = nullptr;
        for (QWidget *e : v->viewport()->findChildren<QWidget *>())
            if (e->isVisible() && (qobject_cast<QComboBox *>(e) || qobject_cast<QLineEdit *>(e)) && !ed)
                ed = e;
        return ed;
    }
    // Gives the row of the line with this Ref, or 0 when there is none.
    static int satir(GridControl *on, int ref)
    {
        for (int r = 1; r <= on->rowCount(); ++r)
            if (on->value(r, on->columns().item(QStringLiteral("Ref"))).toInt() == ref)
                return r;
        return 0;
    }
};

TEST_F(Kdv2WorkbenchTest, AReadAndCalculatedPeriodShowsItsKindsAndSellers)
{
    okumaKaydet();
    auto w = okunmus();
    GridControl *on = w->wrapper(QStringLiteral("Grid_Kdv2On"))->gridObject();
    ASSERT_EQ(on->rowCount(), 38);
    const auto satir = [on](int ref) { return Kdv2WorkbenchTest::satir(on, ref); };
    const GridColumn *vergi = on->columns().item(QStringLiteral("Vergi"));
    EXPECT_EQ(on->value(satir(14), vergi).toDouble(), 1200);
    EXPECT_EQ(on->value(satir(36), vergi).toDouble(), 1200);
    // The cell stores the kind's id but shows its text, which begins with the code.
    EXPECT_EQ(on->displayText(satir(14), on->columns().item(QStringLiteral("IslmRef"))).left(3), QStringLiteral("601"));
    EXPECT_EQ(on->displayText(satir(37), vergi), QString()) << "nothing to add shows empty";
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/FrmQxrBeyan-kdv2.png")));
    GridControl *arka = w->wrapper(QStringLiteral("Grid_Kdv2Arka"))->gridObject();
    // Two purchases of one seller make a single line, with 10000 + 5000 as its base.
    ASSERT_EQ(arka->rowCount(), 1);
    EXPECT_EQ(arka->value(1, arka->columns().item(QStringLiteral("Matrah"))).toDouble(), 15000);
    // The seller's name is one text, "YAPI İNŞAAT LTD", and its last word goes into this column.
    EXPECT_EQ(arka->value(1, arka->columns().item(QString::fromUtf8("Soyadı"))).toString(), QStringLiteral("LTD"));
}

TEST_F(Kdv2WorkbenchTest, ALinesKindListOffersItsGroupsKindsOnly)
{
    okumaKaydet();
    auto w = okunmus();
    GridControl *on = w->wrapper(QStringLiteral("Grid_Kdv2On"))->gridObject();
    // The kinds the list of a line offers, opened as a person opens it.
    const auto liste = [&](int ref) {
        QSet<int> turler;
        QString secili;
        // If no combo box opens, the set stays empty and the comparisons below fail.
        if (auto *c = qobject_cast<QComboBox *>(hucreAc(on, ref, QStringLiteral("IslmRef")))) {
            for (int i = 0; i < c->count(); ++i)
                turler.insert(c->itemData(i).toInt());
            secili = c->currentText();
            // Escape closes the editor without changing the line, so the next call opens a cell of
            // its own.
            QTest::keyClick(c, Qt::Key_Escape);
        }
        return std::pair{turler, secili};
    };
    const auto [tam, tamSecili] = liste(2);
    QSet<int> tamlar{0, 40};  // none, the services from abroad (250), then 801 to 825
    for (int id = 41; id <= 65; ++id)
        tamlar.insert(id);
    EXPECT_EQ(tam, tamlar) << "the full-withholding kinds and none";
    EXPECT_EQ(tamSecili, QString());
    const auto [kismi, kismiSecili] = liste(14);
    EXPECT_EQ(kismi.size(), 33) << "none, 601 to 627 and 650 at each share it takes";
    EXPECT_TRUE(kismi.contains(0) && kismi.contains(1) && kismi.contains(27) && kismi.contains(32) && !kismi.contains(40) &&
                !kismi.contains(41));
    EXPECT_EQ(kismiSecili.left(3), QStringLiteral("601")) << "the line's own kind stays chosen in the shorter list";
}

TEST_F(Kdv2WorkbenchTest, TheFileItemWritesTheMonthOnlyWhileThePagesAgree)
{
    // The firm's record is replaced whole, since its fields end up in the file name and the
    // document.
    exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
    exec(year, QString::fromUtf8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [TC Kimlik No], [Vergi Daire Kodu], "
                                 "[Telefon Kod], [Telefon No], [SM Adı], [SM Soyadı], [SM TC Kimlik No], [SM Telefon Kod], "
                                 "[SM Telefon No], [SM Kullanıcı Kodu] ) VALUES ( 'Ayşe', 'Yıldız', '1234567890', '', '034203', '212', "
                                 "'5551234', 'İlker', 'Öztürk', '10000000146', '216', '3334455', 'Çağ 1' )"));
    // Read after the insert, so the window works with the new record.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    okumaKaydet();
    auto w = okunmus();
    const auto dosyalar = [] { return QDir(BeyanGonderim::klasor()).entryList(QDir::Files, QDir::Name); };
    {
        MdlWQForm::ScriptedMsgBox box;
        // The file item's key, typed where the focus is.
        w->periodGrid()->tableView()->setFocus();
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_X, Qt::ControlModifier);
        // The user code "Çağ 1" is reduced to plain capitals without the space, and period 1
        // becomes the first and last day of January.
        const QString ad = QString::fromUtf8("CAG1-Muhasebe-ABC-034203-1234567890-KDV2_1-01.01.2024-31.01.2024.xml");
        // The whole folder is compared, so a second file would fail too.
        ASSERT_EQ(dosyalar(), QStringList{ad});
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QString::fromUtf8("Seçili döneme ait XML dosyası oluşturuldu."));
        // The schema is taken from the source tree. With QUXOR_SOURCE_DIR unset the path leads
        // nowhere and the open below fails.
        QFile f(BeyanGonderim::klasor() + ad), xsd(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/xsd/KDV2_1.xsd"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly) && xsd.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.contains("<islemTuru>601</islemTuru>")) << b.toStdString();
        EXPECT_TRUE(b.contains("<toplamTevkifat>1200.00</toplamTevkifat>")) << b.toStdString();
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(b, xsd.readAll());
        EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString();
        // The good file is removed so that the empty folder at the end proves the second attempt
        // wrote nothing.
        QFile::remove(BeyanGonderim::klasor() + ad);
    }
    // A base typed on the first page and calculated again is on no seller of the second.
    GridControl *on = w->wrapper(QStringLiteral("Grid_Kdv2On"))->gridObject();
    auto *le = qobject_cast<QLineEdit *>(hucreAc(on, 14, QStringLiteral("Matrah")));
    ASSERT_TRUE(le);
    // Selecting the old base lets the typed digits replace it instead of joining it.
    le->selectAll();
    QTest::keyClicks(le, QStringLiteral("16000"));
    QTest::keyClick(le, Qt::Key_Return);
    // Lets pending events finish before the calculation reads the line.
    QApplication::processEvents();
    beyantest::popupChoose(*w, 1, 0);
    ASSERT_EQ(ServiceDb::value(year, QString::fromUtf8("SELECT Vergi FROM Byn_Kdv2_On WHERE [Dönem] = 1 AND Ref = 35")).toDouble(), 16000);
    qx::ScriptedMessages m;
    w->periodGrid()->tableView()->setFocus();
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_X, Qt::ControlModifier);
    // The refusal arrives as a plain message, recorded by a different helper from the one that
    // caught the success notice.
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.lastText(), QString::fromUtf8("Sayfa Toplamları tutmuyor!.."));
    EXPECT_TRUE(dosyalar().isEmpty());
}

TEST_F(Kdv2WorkbenchTest, TheWorkDatabaseIsDeletedWhenTheWindowCloses)
{
    QString yol;
    {
        // Opened without registered steps, as the work database comes with the window and not with
        // a reading.
        auto w = std::make_unique<FrmQxrBeyan>(4, FrmQxrBeyan::Acilis{});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(w->kdvTmp());
        yol = w->kdvTmpYol();
        // An empty path would make the last check pass without proving anything.
        ASSERT_FALSE(yol.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(yol));
        // Esc closes the workbench as its user does.
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Escape);
        // Gives the close events time to run.
        QTest::qWait(50);
        // The window object still exists here, so it is the closing that lets go of the
        // connection, not the destructor.
        EXPECT_FALSE(w->kdvTmp()) << "closed with the window";
    }
    EXPECT_FALSE(QFileInfo::exists(yol)) << yol.toStdString();
}

}  // namespace
