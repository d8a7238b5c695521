// The bulk employment-start and employment-end windows (FrmPrsForms types 2
// and 3) and the employee list's "Giriş XML'i oluştur": the employees due
// ticked, OK with none ticked building nothing, the file written under
// _data/_e-giris/ with the batch's flags cleared only then, and a declined
// overwrite keeping both the old file and the flags.
#include "PrsFixture.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsSicilKart.h"
#include "prs/FrmPrs_Ana.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

// Seeds the linked year database with one firm's registration fields and five employees, so the
// tests can compare what the windows list with what the flags say afterwards. The helpers read
// state back as short strings (flags() from the table, ticks() from a grid) and work the windows
// as a user would, by key press and mouse click.
class XmlBildirgeWindow : public PrsFixture
{
protected:
    void SetUp() override
    {
        PrsFixture::SetUp();
        // GoogleTest does not end this function when the base SetUp fails or skips, it only
        // records the fact. Without this return the seeding below would run against a database
        // that was not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // There is no WHERE, so the values land on every row of PRS_Firma.
        yearExec(linked(), QStringLiteral("UPDATE PRS_Firma SET [( SSK SİCİL NO ) M] = '2', [( SSK SİCİL NO ) İş Kolu] = '1071', "
                                          "[( SSK SİCİL NO ) Sıra No] = '1234567', [( SSK SİCİL NO ) İl] = '007', "
                                          "[( SSK SİCİL NO ) Aracı Kodu] = '000', [Adres] = 'Liman Cad. 7', [CSGBIskolu] = 2"));
        // Read once, so the five employees are placed around the same day even if midnight passes
        // during the seeding. All dates are offsets from it, which keeps the expected lists the
        // same whenever the test runs.
        const double today = double(qx::dayNumber(QDate::currentDate()));
        // Two starts due (one in the days to come), one made; two exits due.
        employee(QStringLiteral("G1"), today + 2, 1, 0, 0);
        employee(QStringLiteral("G2"), today + 5, 1, 0, 0);
        // Same entry date as G2 but with the start flag at 0, so only the flag can explain why G3
        // is missing from the start list.
        employee(QStringLiteral("G3"), today + 5, 0, 0, 0);
        // C1 and C2 started 400 days ago with the start flag already 0 and the exit flag at 1.
        // They belong to the exit list and must stay out of the start list.
        employee(QStringLiteral("C1"), today - 400, 0, today - 1, 1);
        employee(QStringLiteral("C2"), today - 400, 0, today - 3, 1);
    }
    void TearDown() override
    {
        // The card window was built on w_, so it goes before the base class tears down. If a
        // parent widget were destroyed first it would delete its children, and this unique_ptr
        // would be left holding a dead pointer.
        sw_.reset();
        PrsFixture::TearDown();
    }
    // Writes one employee as sixteen rows: one in PRS_Isci01, one in PRS_Isci02, one each in
    // PRS_Isci03 and PRS_Isci04, and twelve monthly rows in PRS_PuanDef. An exit of 0 means the
    // employee has not left.
    void employee(const QString &code, double entry, int startFlag, double exit, int endFlag)
    {
        // An exit of 0 is bound as an empty QVariant, so the column holds NULL and not day 0. The
        // first name is the code plus "-ad", which is how the start file test finds G1 again as
        // AD="G1-ad".
        yearExec(linked(),
                 QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [E-Giriş], [Çıkış Tarihi], [E-Çıkış], "
                                "[İşten Çıkış Nedeni], [Meslek Kodu (İşkur)] ) VALUES ( ?, ?, 'Kaya', ?, ?, ?, ?, 4, 241101 )"),
                 {code, code + QStringLiteral("-ad"), entry, startFlag, exit > 0 ? QVariant(exit) : QVariant(), endFlag});
        yearExec(linked(), QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, '10000000146' )"), {code});
        for (const char *t : {"PRS_Isci03", "PRS_Isci04"})
            yearExec(linked(), QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
        for (int m = 1; m <= 12; ++m)
            yearExec(linked(), QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu] ) VALUES ( ?, ?, 1, '1' )"),
                     {code, m});
    }
    // Gives the flags of all employees as one string in code order, such as "C1|0|1;G1|1|0" for
    // code, start flag and exit flag. One comparison then also catches a change to an employee who
    // should not have been touched. A NULL flag reads as 0.
    QString flags()
    {
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(1),
                                                   QStringLiteral("SELECT Kodu, [E-Giriş], [E-Çıkış] FROM PRS_Isci01 ORDER BY Kodu"));
        QStringList out;
        for (const QVariantList &v : r.rows)
            out << v.at(0).toString() + u'|' + QString::number(v.at(1).toInt()) + u'|' + QString::number(v.at(2).toInt());
        return out.join(u';');
    }
    // One character per grid row, x for ticked and a dot for not ticked, so two rows with the
    // second one cleared read "x.". Grid rows count from 1.
    static QString ticks(FrmPrsForms &f)
    {
        QString s;
        for (int r = 1; r <= f.cGrid11()->itemCount(); ++r)
            s += mdlMainLibrary::gf_bln_toBoolean(f.cGrid11()->ubValues(QStringLiteral("Checked"), r)) ? u'x' : u'.';
        return s;
    }
    // Flips the tick of a row through the keyboard. The current cell has to be on the Checked
    // column before the key is sent, and the pending events are run afterwards so that the grid
    // has taken the change when the caller reads it.
    static void space(GridControl *g, int row)
    {
        g->setRow(row);
        g->setCol(g->columns().item(QStringLiteral("Checked"))->index());
        QTest::keyClick(g->tableView(), Qt::Key_Space);
        QApplication::processEvents();
    }
    // Runs `act` on the modal batch window once it is the active one.
    static void onForms(const std::function<void(FrmPrsForms &)> &act)
    {
        // Must be called before the click that opens the window: the modal loop holds the caller
        // there, and this timer is what still gets to run inside it.
        auto *t = new QTimer;
        QObject::connect(t, &QTimer::timeout, t, [t, act] {
            auto *f = qobject_cast<FrmPrsForms *>(QApplication::activeModalWidget());
            // Being modal is not enough. The key presses and clicks in `act` are sent only when
            // the window is also the active one, otherwise the next tick tries again.
            if (!f || !f->isActiveWindow())
                return;
            // Stopped before `act` runs, because space() processes events and a timer still
            // running could start `act` a second time. deleteLater leaves the timer, and the
            // lambda with its captured `act`, alive until this call is over.
            t->stop();
            t->deleteLater();
            act(*f);
        });
        t->start(20);
    }
    std::unique_ptr<FrmPrsSicilKart> sw_;
};

// Goes through both window types with the same steps: both due rows start ticked, each is cleared
// with the space bar, then OK is clicked. The closing flags() check covers both rounds, since
// neither may change the table.
TEST_F(XmlBildirgeWindow, TheFormsListTheEmployeesDueTickedAndOkWithNoneTickedBuildsNothing)
{
    openMain(linked(), 3);
    struct Case {
        int type;
        const char *caption, *grid;
        int rows;
    } cases[] = {{2, "Toplu giriş XML işlemleri", "XmlGrsGrid", 2}, {3, "Toplu çıkış XML işlemleri", "XmlCksGrid", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Shown without a modal loop, so the test can drive it directly and needs no onForms(). It
        // is a fresh window in each round.
        FrmPrsForms f(w_.get());
        f.FormsType = c.type;
        ASSERT_TRUE(f.load());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.grid()->objectName(), QString::fromLatin1(c.grid));
        // For two rows this compares with "xx", which checks the number of rows and their ticks
        // together.
        EXPECT_EQ(ticks(f), QString(c.rows, u'x'));
        if (c.type == 2)
            saveScreenshot(&f, QStringLiteral("FrmPrsForms-xmlgiris.png"));
        for (int r = 1; r <= c.rows; ++r)
            space(f.grid(), r);
        EXPECT_EQ(ticks(f), QString(c.rows, u'.'));
        // In place before the click so that a message box raised by OK is counted here.
        qx::ScriptedMessages box;
        QTest::mouseClick(f.okButton(), Qt::LeftButton);
        // OK still counts as pressed; what shows that no batch was built is the empty value and
        // the empty code list.
        EXPECT_TRUE(f.FormsPressOk());
        EXPECT_TRUE(f.FormsValue.toString().isEmpty());
        EXPECT_TRUE(f.FormsCodes.isEmpty());
        EXPECT_EQ(box.count(), 0) << "nothing asked or said";
    }
    EXPECT_EQ(flags(), QStringLiteral("C1|0|1;C2|0|1;G1|1|0;G2|1|0;G3|0|0"));
}

// Runs the menu command twice on the same day. The first run writes a file for G1 alone; the
// second meets that file, is told No, and must leave both the file and G2's flag as the first run
// left them.
TEST_F(XmlBildirgeWindow, TheListWritesTheStartFileAndClearsTheFlagsOnlyOnceItIsWritten)
{
    openMain(linked(), 3);
    sw_ = std::make_unique<FrmPrsSicilKart>(w_.get());
    ASSERT_TRUE(sw_->load());
    sw_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sw_.get()));
    const QString folder = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_e-giris/");
    // A lambda and not a stored list, so each call reads the folder again.
    const auto files = [&] { return QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files); };
    // G2 unticked: the batch holds G1 alone, whose flag goes once the file is there.
    {
        qx::ScriptedMessages box;
        onForms([](FrmPrsForms &f) {
            space(f.grid(), 2);
            QTest::mouseClick(f.okButton(), Qt::LeftButton);
        });
        sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Giris_XML"));
        ASSERT_EQ(box.count(), 1) << box.lastText().toStdString();
        EXPECT_EQ(box.lastText(), QStringLiteral("XML dosyası başarıyla kaydedildi."));
    }
    // An assertion and not an expectation, because files().first() below needs a list that is not
    // empty.
    ASSERT_EQ(files().size(), 1);
    const QString file = folder + files().first();
    EXPECT_TRUE(files().first().startsWith(QStringLiteral("AKDENIZGIDALTD_EGRS_"))) << files().first().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Decoded as ISO-8859-9, the encoding the file's own first line declares.
    const QString xml = qx::decodeIso88599(f.readAll());
    // The same QFile object is opened again after the second run, and open() fails on a file that
    // is already open.
    f.close();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n<SGK4AISEGIRIS>")));
    // The space after the tag name keeps a longer tag that starts the same way from being counted.
    EXPECT_EQ(xml.count(QStringLiteral("<SIGORTALI ")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("AD=\"G1-ad\"")));
    // Compared with the seeded state only G1 has moved, from 1 to 0. G2 was unticked and keeps its
    // 1.
    EXPECT_EQ(flags(), QStringLiteral("C1|0|1;C2|0|1;G1|0|0;G2|1|0;G3|0|0"));

    // Today's file again: No to the overwrite keeps the file and G2's flag.
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResNo);
        // Nothing is unticked this time. G1's flag is already cleared, so G2 is the employee left
        // for this batch, and a file written now would differ from the first one.
        onForms([](FrmPrsForms &f) { QTest::mouseClick(f.okButton(), Qt::LeftButton); });
        sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Giris_XML"));
        // Exactly one message: the overwrite question, with no success message after it.
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.shown().first().text,
                  QStringLiteral("Böyle bir dosya zaten var.\r\nDevam ederseniz üzerine yazılacak. Emin misiniz?"));
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole text is compared, so even a partial rewrite would show.
    EXPECT_EQ(qx::decodeIso88599(f.readAll()), xml);
    EXPECT_EQ(flags(), QStringLiteral("C1|0|1;C2|0|1;G1|0|0;G2|1|0;G3|0|0"));
}

}  // namespace
