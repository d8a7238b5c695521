// The record-entry pop-up over the real voucher editor, with real key events:
// lines typed on the card reach the line grid through the editor's own rules.

#include "MuhFixture.h"

#include "muh/FrmMuhFisDetay.h"
#include "qxrforms/FrmQxrKayitGirisi.h"

#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

namespace {

class KayitGirisi : public quxor::testing::OnEngines<MuhFixture>
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(voucherContext({{"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1},
                                                {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1}},
                                               QStringLiteral("Kırtasiye alımı")));
        FrmQxrKayitGirisi::bind();
    }
    void TearDown() override
    {
        MdlQuxorGenel::setRecordEntryHandler({});
        MuhFixture::TearDown();
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // The line of the card that shows the column.
    static int line(FrmQxrKayitGirisi &p, const QString &colKey)
    {
        return p.card()->viewIndexOf(p.card()->columns().item(colKey));
    }
    static void type(FrmQxrKayitGirisi &p, const QString &colKey, const QString &text)
    {
        typeCardLine(p.card()->cardView(), line(p, colKey), text);
    }
    static QString cardText(FrmQxrKayitGirisi &p, const QString &colKey)
    {
        return p.cardSource()->valueC(colKey).toString();
    }
    static QString lineText(FrmMuhFisDetay &w, int pos, const QString &colKey)
    {
        return w.lineGrid()->value(pos, w.lineGrid()->columns().item(colKey)).toString();
    }
};

// Two lines typed on the card: the account name comes from the editor's
// rule, "-" balances the voucher there too, F5 hands each line over and the
// card then shows the empty new line; the voucher saves with both lines.
TEST_P(KayitGirisi, LinesTypedOnTheCardAreTheEditorsLinesAndSave)
{
    qx::ScriptedMessages msgs;
    DialogScript script;
    QString caption, nameOnCard, afterFirst, afterSecond;
    bool kdvShown = false, closedByEsc = false;
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        script.then([&](QDialog *d) {
            auto *p = qobject_cast<FrmQxrKayitGirisi *>(d);
            ASSERT_NE(p, nullptr);
            caption = p->windowTitle();
            kdvShown = p->action(QStringLiteral("Kdv_Hesaplama"))->isVisible();
            // Typed where the keyboard is: the card opens on the account and
            // Enter walks its lines down to the amount.
            QApplication::setActiveWindow(p);
            QApplication::processEvents();
            const auto here = [] { return QApplication::focusWidget(); };
            ASSERT_TRUE(here());
            EXPECT_EQ(here()->window(), p);
            const auto typeHere = [&](const QString &text) {
                for (const QChar ch : text) {
                    QTest::keyClick(here(), char(ch.unicode()));
                    QApplication::processEvents();
                }
            };
            typeHere(QStringLiteral("770.01"));
            key(here(), Qt::Key_Return);
            nameOnCard = cardText(*p, QStringLiteral("Hesap Adı"));
            for (int i = 0; i < 5; ++i)
                key(here(), Qt::Key_Return);
            typeHere(QStringLiteral("250"));
            key(here(), Qt::Key_Return);
            saveScreenshot(p, QStringLiteral("kayit_girisi.png"));
            key(here(), Qt::Key_F5);
            afterFirst = cardText(*p, QStringLiteral("Hesap Kodu")) + QLatin1Char('|') + cardText(*p, QStringLiteral("Tutar"));
            type(*p, QStringLiteral("Hesap Kodu"), QStringLiteral("320.01"));
            type(*p, QStringLiteral("Tutar"), QStringLiteral("-"));
            // Enter in the last column hands the line over as F5 does.
            key(p->card()->cardView(), Qt::Key_End, Qt::ControlModifier);
            key(p->card()->cardView(), Qt::Key_Return);
            afterSecond = cardText(*p, QStringLiteral("Hesap Kodu"));
            key(p->card()->cardView(), Qt::Key_Escape);
            closedByEsc = !p->isVisible();
        });
        key(w.lineGrid()->tableView(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(script.count(), 1);
        ASSERT_EQ(w.lineGrid()->rowCount(), 2);
        EXPECT_EQ(lineText(w, 1, QStringLiteral("Hesap Kodu")), "770.01");
        EXPECT_EQ(lineText(w, 1, QStringLiteral("Hesap Adı")), "KIRTASİYE");
        EXPECT_EQ(w.lineGrid()->value(1, w.lineGrid()->columns().item(QStringLiteral("Borç"))).toDouble(), 250.0);
        EXPECT_EQ(lineText(w, 2, QStringLiteral("Hesap Kodu")), "320.01");
        EXPECT_EQ(w.lineGrid()->value(2, w.lineGrid()->columns().item(QStringLiteral("Alacak"))).toDouble(), 250.0);
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        key(w.lineGrid()->tableView(), Qt::Key_K, Qt::ControlModifier);
    }));
    EXPECT_EQ(caption, "Fiş Detay Girişi");
    EXPECT_TRUE(kdvShown);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(nameOnCard, "KIRTASİYE");
    EXPECT_EQ(afterFirst, "|");
    EXPECT_EQ(afterSecond, "");
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY BA")),
              "770.01|0|250;320.01|1|250");
    for (const auto &m : msgs.shown())
        ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
}

// Ctrl+Up and Ctrl+Down walk the editor's lines and drop what was not handed
// over; F5 on a line without changes writes nothing and still moves on.
TEST_P(KayitGirisi, LineMovesDropEditsAndATransferWithoutChangesOnlyMovesOn)
{
    qx::ScriptedMessages msgs;
    DialogScript script;
    QStringList seen;
    int commits = -1;
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        script.then([&](QDialog *d) {
            auto *p = qobject_cast<FrmQxrKayitGirisi *>(d);
            ASSERT_NE(p, nullptr);
            for (const char *code : {"770.01", "320.01"}) {
                type(*p, QStringLiteral("Hesap Kodu"), QString::fromUtf8(code));
                type(*p, QStringLiteral("Açıklama"), QStringLiteral("KALEM ") + QString::fromUtf8(code));
                type(*p, QStringLiteral("Tutar"), QStringLiteral("100"));
                key(p->card()->cardView(), Qt::Key_F5);
            }
            QWidget *cv = p->card()->cardView();
            const auto shows = [&] { seen << cardText(*p, QStringLiteral("Hesap Kodu")); };
            key(cv, Qt::Key_Up, Qt::ControlModifier);
            shows();  // 320.01
            key(cv, Qt::Key_Up, Qt::ControlModifier);
            shows();  // 770.01
            key(cv, Qt::Key_Up, Qt::ControlModifier);
            shows();  // still the first line
            type(*p, QStringLiteral("Açıklama"), QStringLiteral("DEGISTI"));
            key(cv, Qt::Key_Down, Qt::ControlModifier);
            shows();  // 320.01, the edit gone
            key(cv, Qt::Key_Up, Qt::ControlModifier);
            seen << cardText(*p, QStringLiteral("Açıklama"));
            commits = 0;
            QObject::connect(w.lineGrid(), &GridControl::rowCommitted, p, [&](int) { ++commits; });
            key(cv, Qt::Key_F5);
            shows();  // moved on to 320.01 without writing
            key(cv, Qt::Key_Down, Qt::ControlModifier);
            shows();  // the new line
            key(cv, Qt::Key_Escape);
        });
        key(w.lineGrid()->tableView(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(lineText(w, 1, QStringLiteral("Açıklama")), "KALEM 770.01");
    }));
    EXPECT_EQ(seen, (QStringList{"320.01", "770.01", "770.01", "320.01", "KALEM 770.01", "320.01", ""}));
    EXPECT_EQ(commits, 0);
}

// A second pop-up does not open while one is open.
TEST_P(KayitGirisi, ASecondPopUpDoesNotOpenWhileOneIsOpen)
{
    DialogScript script;
    int opened = 0;
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        script.then([&](QDialog *) {
            ++opened;
            MdlQuxorGenel::gKayitGir(0, &w);
        });
        script.then([&](QDialog *) { ++opened; });
        key(w.lineGrid()->tableView(), Qt::Key_R, Qt::ControlModifier);
    }));
    EXPECT_EQ(opened, 1);
}

QUXOR_ENGINE_SUITE(KayitGirisi);

}  // namespace
