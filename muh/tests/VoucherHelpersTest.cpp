// The voucher editor's own line writers on both engines, through the real
// window with real key events: the VAT split, the cash twins of collection
// and payment vouchers, stock lines, the balance closing with its two dialogs,
// and the closing and opening voucher lines.

#include "MuhFixture.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhStkHareket.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <functional>

using namespace MdlMuhasebe;

namespace {

class VoucherHelpers : public quxor::testing::OnEngines<MuhFixture>
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(voucherContext(
            {{"100", "KASA", 0}, {"100.01", "TL KASASI", -1}, {"100.02", "EURO KASASI", -1}, {"191", "İNDİRİLECEK KDV", 0},
             {"191.01", "KDV %20", -1}, {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1}, {"320.02", "SATICI B", -1},
             {"340", "ALINAN AVANSLAR", 0}, {"340.01", "AVANS A", -1}, {"600", "YURT İÇİ SATIŞLAR", -1},
             {"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1}},
            QStringLiteral("Deneme")));
    }
    void TearDown() override
    {
        setFisBaslikHandler({});
        setFisEditorHandler({});
        MuhFixture::TearDown();
    }
    static void exec(const QString &sql, const QVariantList &params = {}) { yearExec(sql, params); }
    // A stored voucher: lines of (code, side, amount, tag); ids above what the counters hand out.
    void voucher(qint32 id, int type, const QDate &date, const QList<std::tuple<QString, int, double, QString>> &lines)
    {
        double b = 0, a = 0;
        for (const auto &[code, ba, t, tag] : lines)
            (ba == 0 ? b : a) += t;
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Kaynak Program], Tarih, [Açıklama], [Fiş Tipi], "
                            "[Borç], [Alacak] ) VALUES ( ?, -1, 1, ?, 'x', ?, ?, ? )"),
             {id, qx::dayNumber(date), type, b, a});
        int n = 0;
        for (const auto &[code, ba, t, tag] : lines)
            exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak Türü], "
                                "Stok, SpclTag ) VALUES ( ?, ?, ?, ?, ?, 0, 0, ? )"),
                 {id * 100 + ++n, id, code, ba, t, tag});
    }
    static QString rows(const QString &sql, const QVariantList &params = {}) { return yearRows(sql, params); }
    // Opens voucher `id` (0 new) of the kind in the real editor and runs the steps on it.
    void edit(qint32 id, int kind, const std::function<void(FrmMuhFisDetay &)> &steps)
    {
        ASSERT_TRUE(editVoucher(id, kind, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &work) {
            work_ = work;
            steps(w);
            work_.reset();
        }));
    }
    // "code|side|amount|visible" of the work copy's living lines, in RowID order.
    QString work(const QString &extra = QString()) const
    {
        const ServiceDb::Rows r = ServiceDb::query(
            work_, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, RowVisible%1 FROM MUH_YevmiyeDetay WHERE ( RowState <> 3 ) "
                                  "ORDER BY RowID")
                       .arg(extra));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    // Back from a scripted dialog (shown without its own loop): the editor is the active window again.
    static void back(FrmMuhFisDetay &w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    static void atFocus(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        key(f, k, m);
    }
    // A line typed on the new-row line; written by F5 when `write`.
    static void line(FrmMuhFisDetay &w, const QString &code, const QString &amount, bool write = true)
    {
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), code);
        if (amount == QLatin1String("-")) {
            // The key that balances the voucher.
            selectCell(g, g.newRowPosition(), QStringLiteral("Tutar"));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
            QApplication::sendEvent(g.tableView(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
            QApplication::sendEvent(g.tableView(), &release);
            QApplication::processEvents();
        } else {
            typeInto(g, g.newRowPosition(), QStringLiteral("Tutar"), amount);
        }
        if (write)
            key(g.tableView(), Qt::Key_F5);
    }
    static void selectCell(GridControl &g, int pos, const QString &colKey)
    {
        QTableView *v = g.tableView();
        const QModelIndex ix = cellIndex(g, pos, colKey);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
    }
    static void typeCard(FrmMuhToolGrid &t, const QString &key, const QString &text)
    {
        GridColumn *c = t.grid()->columns().item(key);
        ASSERT_TRUE(c) << key.toStdString();
        int line = 0;
        for (int i = 1; i < c->index(); ++i)
            line += t.grid()->columns().item(i)->visible() ? 1 : 0;
        typeCardLine(t.grid()->cardView(), line, text);
    }
    static void vatDialog(DialogScript &script, const QString &account, const QString &rate, const QString &kind)
    {
        script.then([=](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->FormTip(), 5);
            typeCard(*t, QStringLiteral("Kdv Hesap Kodu"), account);
            typeCard(*t, QStringLiteral("Kdv Oranı (%)"), rate);
            typeCard(*t, QStringLiteral("İşlem Tipi"), kind);
            QTest::keyClick(t->grid()->cardView(), Qt::Key_K, Qt::ControlModifier);
        });
    }

    qx::DbConnectionPtr work_;
};

// The split of a typed amount: a net line and a VAT line on the typed side,
// rounded to 2, or the net line alone at a rate of 0; the next new line starts
// from the typed one without an amount.
TEST_P(VoucherHelpers, TheVatSplitWritesTheNetAndVatLinesOfATableOfCases)
{
    const struct {
        const char *amount, *rate, *kind;
        const char *lines;
    } cases[] = {
        {"118", "18", "Dahil (Kdv)", "770.01|0|100.00|1;191.01|0|18.00|1"},
        {"100", "18", "Hariç (Kdv)", "770.01|0|100.00|1;191.01|0|18.00|1"},
        {"100", "0", "Dahil (Kdv)", "770.01|0|100.00|1"},
        {"10", "18", "Dahil (Kdv)", "770.01|0|8.47|1;191.01|0|1.53|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount + std::string(" ") + c.rate + " " + c.kind);
        qx::ScriptedMessages msgs;
        DialogScript script;
        edit(0, 4, [&](FrmMuhFisDetay &w) {
            QAction *vat = w.action(QStringLiteral("Kdv_Hesaplama"));
            EXPECT_FALSE(vat->isEnabled()) << "no amount typed yet";
            line(w, QStringLiteral("770.01"), QString::fromUtf8(c.amount), false);
            EXPECT_TRUE(vat->isEnabled());
            vatDialog(script, QStringLiteral("191.01"), QString::fromUtf8(c.rate), QString::fromUtf8(c.kind));
            atFocus(Qt::Key_H, Qt::ControlModifier);
            EXPECT_EQ(script.count(), 1);
            EXPECT_EQ(work(), QString::fromUtf8(c.lines));
            GridControl &g = *w.lineGrid();
            EXPECT_TRUE(g.isNewRowPosition(g.row())) << "the cursor waits on the new line";
            EXPECT_FALSE(g.dataChanged()) << "the typed row itself is not written";
        });
    }
}

// The settings chosen once are offered again in the same window; a
// duplicate-check refusal writes nothing.
TEST_P(VoucherHelpers, TheVatSettingsAreOfferedAgainAndADuplicateRefusalWritesNothing)
{
    using namespace MdlQuxorGenel;
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, 1);
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"), PrmTaxpayerYear, QStringLiteral("770"));
    qx::ScriptedMessages msgs;
    DialogScript script;
    edit(0, 4, [&](FrmMuhFisDetay &w) {
        line(w, QStringLiteral("770.01"), QStringLiteral("118"), false);
        vatDialog(script, QStringLiteral("191.01"), QStringLiteral("18"), QStringLiteral("Dahil (Kdv)"));
        atFocus(Qt::Key_H, Qt::ControlModifier);
        ASSERT_EQ(work(), "770.01|0|100.00|1;191.01|0|18.00|1");
        EXPECT_EQ(msgs.count(), 0) << "nothing equal yet";
        // Offered again: the dialog shows the last settings and is confirmed as it is.
        script.then([](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->value(QStringLiteral("Kdv Hesap Kodu")).toString(), "191.01");
            EXPECT_DOUBLE_EQ(t->value(QStringLiteral("Kdv Oranı (%)")).toDouble(), 18);
            QTest::keyClick(t->grid()->cardView(), Qt::Key_K, Qt::ControlModifier);
        });
        // The amount still in the cell's editor: Ctrl+H takes it as typed.
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("770.01"));
        selectCell(g, g.newRowPosition(), QStringLiteral("Tutar"));
        QTest::keyClicks(g.tableView(), QStringLiteral("1"));
        QApplication::processEvents();
        ASSERT_TRUE(g.cellEditor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("18"));
        QApplication::processEvents();
        EXPECT_TRUE(w.action(QStringLiteral("Kdv_Hesaplama"))->isEnabled()) << "the typed amount enables the split";
        msgs.answer(qx::ResNo);  // the net line equals the first split's: not written
        atFocus(Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(script.count(), 2);
        EXPECT_EQ(msgs.count(), 1);
        EXPECT_EQ(work(), "770.01|0|100.00|1;191.01|0|18.00|1");
    });
}

// A collection voucher: every visible credit line has its hidden debit twin on
// the chosen cash account; twins follow edits, deletes and a change of the
// cash account, and the voucher saves only while both sides balance.
TEST_P(VoucherHelpers, CashTwinsFollowTheirLinesAndTheCashAccount)
{
    qx::ScriptedMessages msgs;
    DialogScript script;
    const qint32 id = 0;
    edit(id, 2, [&](FrmMuhFisDetay &w) {
        ASSERT_TRUE(w.kasaGrid());
        EXPECT_EQ(w.kasaGrid()->rowCount(), 2) << "the leaf accounts under 100";
        // Ctrl+Up from the header to the cash accounts, Enter back to the header.
        w.headerGrid()->cardView()->setFocus();
        atFocus(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.kasaGrid()->tableView());
        atFocus(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.headerGrid()->cardView());
        // Ctrl+Down to the lines, Ctrl+Up back to the header's card.
        atFocus(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.lineGrid()->tableView());
        atFocus(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.headerGrid()->cardView());
        w.lineGrid()->tableView()->setFocus();
        line(w, QStringLiteral("600"), QStringLiteral("500"));
        EXPECT_EQ(work(), "600|1|500.00|1;100.01|0|500.00|0");
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        // The VAT split of a collection line writes two twins of its own.
        line(w, QStringLiteral("600"), QStringLiteral("120"), false);
        vatDialog(script, QStringLiteral("191.01"), QStringLiteral("20"), QStringLiteral("Dahil (Kdv)"));
        atFocus(Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(work(), "600|1|500.00|1;100.01|0|500.00|0;600|1|100.00|1;100.01|0|100.00|0;191.01|1|20.00|1;100.01|0|20.00|0");
        // Another cash account: every twin moves to it.
        selectCell(*w.kasaGrid(), 2, QStringLiteral("Hesap Kodu"));
        EXPECT_EQ(w.kasaHesap(), "100.02");
        EXPECT_EQ(work(), "600|1|500.00|1;100.02|0|500.00|0;600|1|100.00|1;100.02|0|100.00|0;191.01|1|20.00|1;100.02|0|20.00|0");
        // An edit of the first line: its twin follows.
        GridControl &g = *w.lineGrid();
        typeInto(g, 1, QStringLiteral("Tutar"), QStringLiteral("450"));
        key(g.tableView(), Qt::Key_F5);
        EXPECT_EQ(work(), "600|1|450.00|1;100.02|0|450.00|0;600|1|100.00|1;100.02|0|100.00|0;191.01|1|20.00|1;100.02|0|20.00|0");
        // Deleting a new line removes its twin; the question comes first.
        selectCell(g, 3, QStringLiteral("Hesap Kodu"));
        msgs.answer(qx::ResNo);
        key(g.tableView(), Qt::Key_Delete);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), "Bu kayıt(lar) silinecek. Emin misiniz?");
        EXPECT_EQ(g.rowCount(), 3) << "No keeps the line";
        msgs.answer(qx::ResYes);
        key(g.tableView(), Qt::Key_Delete);
        EXPECT_EQ(work(), "600|1|450.00|1;100.02|0|450.00|0;600|1|100.00|1;100.02|0|100.00|0");
        atFocus(Qt::Key_K, Qt::ControlModifier);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu], Tutar")),
              "100.02|0|100;100.02|0|450;600|1|100;600|1|450");
    // Reopened: the stored twins are bound again; deleting a stored line marks its twin deleted.
    const qint32 stored = rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna")).toInt();
    edit(stored, 2, [&](FrmMuhFisDetay &w) {
        EXPECT_EQ(w.kasaHesap(), "100.01") << "two cash lines: the first account";
        GridControl &g = *w.lineGrid();
        selectCell(g, 1, QStringLiteral("Hesap Kodu"));
        msgs.answer(qx::ResYes);
        key(g.tableView(), Qt::Key_Delete);
        EXPECT_EQ(work(), "600|1|100.00|1;100.02|0|100.00|0");
        atFocus(Qt::Key_K, Qt::ControlModifier);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")),
              "100.02|0|100;600|1|100");
}

// A twin that does not follow (changed behind the editor) leaves the voucher unsavable.
TEST_P(VoucherHelpers, AnUnbalancedCashSideKeepsTheSaveDisabled)
{
    edit(0, 3, [&](FrmMuhFisDetay &w) {
        line(w, QStringLiteral("320.01"), QStringLiteral("250"));
        EXPECT_EQ(work(), "320.01|0|250.00|1;100.01|1|250.00|0");
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        qx::DbStatus st;
        ASSERT_TRUE(work_->exec(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 200 WHERE ( RowVisible = 0 )"), {}, &st));
        w.chckSvEnbld();
        EXPECT_FALSE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        EXPECT_EQ(w.statusText(QStringLiteral("Bakiye")), "50,00");
    });
}

// A stored collection voucher whose cash line matches no visible line: an
// edit makes no second cash line, and the difference keeps the save disabled.
TEST_P(VoucherHelpers, AStoredLineWithoutATwinGetsNoNewOneAndTheDifferenceBlocksTheSave)
{
    voucher(950, 2, QDate(2024, 5, 2), {{QStringLiteral("600"), 1, 300, QString()}, {QStringLiteral("100.01"), 0, 300.5, QString()}});
    edit(950, 2, [&](FrmMuhFisDetay &w) {
        EXPECT_EQ(work(), "600|1|300.00|1;100.01|0|300.50|0");
        GridControl &g = *w.lineGrid();
        typeInto(g, 1, QStringLiteral("Tutar"), QStringLiteral("250"));
        key(g.tableView(), Qt::Key_F5);
        EXPECT_EQ(work(), "600|1|250.00|1;100.01|0|300.50|0");
        EXPECT_FALSE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        EXPECT_EQ(w.statusText(QStringLiteral("Bakiye")), "50,50");
    });
}

// Balance closing on a group with a target: each closed balance and its
// counter line, appended to the voucher's own lines; saved twice, each line
// is stored once.
TEST_P(VoucherHelpers, BalanceClosingOfAGroupAppendsItsLinesAndASecondSaveDoublesNothing)
{
    voucher(901, 4, QDate(2024, 3, 1), {{QStringLiteral("770.01"), 0, 200, QString()}, {QStringLiteral("320.01"), 1, 1000, QString()},
                                      {QStringLiteral("320.02"), 0, 200, QString()}, {QStringLiteral("770.01"), 0, 600, QString()}});
    voucher(902, 4, QDate(2024, 6, 1), {{QStringLiteral("320.01"), 1, 50, QString()}, {QStringLiteral("770.01"), 0, 50, QString()}});
    qx::ScriptedMessages msgs;
    DialogScript script;
    edit(0, 4, [&](FrmMuhFisDetay &w) {
        line(w, QStringLiteral("770.01"), QStringLiteral("10"));
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), "Bakiye Kapama İşlemleri");
            EXPECT_EQ(FrmMuhToolGrid::asDate(t->value(QStringLiteral("Son Tarih"))), QDate(2024, 5, 15));
            EXPECT_EQ(t->value(QStringLiteral("Açıklama")).toString(), "Bakiye Kapama Sihirbazı");
            EXPECT_FALSE(t->Kmt(1)->isEnabled()) << "no source account yet";
            typeCard(*t, QStringLiteral("Kaynak Hesap"), QStringLiteral("320"));
            EXPECT_TRUE(t->Kmt(1)->isEnabled());
            typeCard(*t, QStringLiteral("Hedef Hesap"), QStringLiteral("340.01"));
            saveScreenshot(t, QStringLiteral("muh_fis_detay_bakiye_kapama.png"));
            QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
        });
        atFocus(Qt::Key_B, Qt::ControlModifier);
        back(w);
        ASSERT_EQ(script.count(), 1);
        // Only the March voucher is dated up to 15 May.
        EXPECT_EQ(work(QStringLiteral(", SpclTag")),
                  "770.01|0|10.00|1|;320.01|0|1000.00|1|bakiyeKapama{15.05.2024};340.01|1|1000.00|1|bakiyeKapama{15.05.2024};"
                  "320.02|1|200.00|1|bakiyeKapama{15.05.2024};340.01|0|200.00|1|bakiyeKapama{15.05.2024}");
        EXPECT_FALSE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled()) << "the typed line leaves it unbalanced";
        line(w, QStringLiteral("320.01"), QStringLiteral("-"));
        w.action(QStringLiteral("Save0"))->setChecked(true);
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled()) << "balanced again";
        atFocus(Qt::Key_K, Qt::ControlModifier);
        ASSERT_FALSE(w.changed()) << msgs.lastText().toStdString() << " " << work().toStdString() << " "
                                  << w.statusText(QStringLiteral("Bakiye")).toStdString();
        // A second save after another closing run on a leaf: nothing stored twice.
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            typeCard(*t, QStringLiteral("Kaynak Hesap"), QStringLiteral("770.01"));
            typeCard(*t, QStringLiteral("Hedef Hesap"), QStringLiteral("320.02"));
            QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
        });
        atFocus(Qt::Key_B, Qt::ControlModifier);
        back(w);
        atFocus(Qt::Key_K, Qt::ControlModifier);
        atFocus(Qt::Key_K, Qt::ControlModifier);
    });
    const QString id = rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE ( RowID < 900 )"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) ORDER BY RowID"),
                   {id.toInt()}),
              "770.01|0|10;320.01|0|1000;340.01|1|1000;320.02|1|200;340.01|0|200;320.01|1|10;770.01|1|810;320.02|0|810")
        << "the second run counts this voucher's stored line too";
}

// Only debit balances when only "Borç Bakiye" is ticked; without a target the
// voucher stays unbalanced.
TEST_P(VoucherHelpers, BalanceClosingOfOneKindAndWithoutTargetLeavesTheVoucherUnbalanced)
{
    voucher(901, 4, QDate(2024, 3, 1), {{QStringLiteral("320.01"), 1, 1000, QString()}, {QStringLiteral("320.02"), 0, 200, QString()},
                                      {QStringLiteral("770.01"), 0, 800, QString()}});
    DialogScript script;
    edit(0, 4, [&](FrmMuhFisDetay &w) {
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            typeCard(*t, QStringLiteral("Kaynak Hesap"), QStringLiteral("320"));
            // "Alacak Bakiye" cleared by a double click.
            GridColumn *c = t->grid()->columns().item(QStringLiteral("Alacak Bakiye"));
            int line = 0;
            for (int i = 1; i < c->index(); ++i)
                line += t->grid()->columns().item(i)->visible() ? 1 : 0;
            QTest::mouseDClick(t->grid()->cardView(), Qt::LeftButton, {}, t->grid()->cardView()->valueRect(line).center());
            QApplication::processEvents();
            EXPECT_FALSE(t->value(QStringLiteral("Alacak Bakiye")).toBool());
            EXPECT_TRUE(t->Kmt(1)->isEnabled());
            QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
        });
        atFocus(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(work(), "320.02|1|200.00|1");
        EXPECT_FALSE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
    });
}

// The correction dialog lists the closing runs of the chosen year ("(YOK)"
// first, which cannot be confirmed); the correction mirrors the run's lines.
TEST_P(VoucherHelpers, TheCorrectionRunMirrorsAnEarlierClosingRunChosenInItsDialog)
{
    QString e;
    ASSERT_EQ(MdlQuxorGenel::MKLNodeInsert(mdlQuxorDB::puMukFolder_str(), taxpayer(), 2024, yearFileName(2024), QString()), 1);
    voucher(901, 4, QDate(2024, 3, 1), {{QStringLiteral("320.01"), 0, 300, QStringLiteral("bakiyeKapama{01.03.2024}")},
                                      {QStringLiteral("340.01"), 1, 300, QStringLiteral("bakiyeKapama{01.03.2024}")}});
    DialogScript script;
    edit(0, 4, [&](FrmMuhFisDetay &w) {
        script.then([&](QDialog *d) {
            auto *t = qobject_cast<FrmMuhToolGrid *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), "Bakiye Kapama (Düzeltme) İşlemleri");
            EXPECT_EQ(t->value(QStringLiteral("Yil")).toString(), yearFileName(2024));
            QStringList fis;
            for (const GridValueListItem &it : t->grid()->columns().item(QStringLiteral("Fis"))->valueList().items())
                fis << it.text;
            EXPECT_EQ(fis, QStringList({QStringLiteral("(YOK)"), QStringLiteral("01.03.2024")}));
            EXPECT_FALSE(t->Kmt(1)->isEnabled()) << "(YOK) is chosen";
            typeCard(*t, QStringLiteral("Fis"), QStringLiteral("01.03.2024"));
            EXPECT_EQ(t->value(QStringLiteral("Fis")).toString(), "bakiyeKapama{01.03.2024}");
            EXPECT_TRUE(t->Kmt(1)->isEnabled());
            saveScreenshot(t, QStringLiteral("muh_fis_detay_bakiye_kapama_duzeltme.png"));
            QTest::keyClick(t->grid()->cardView(), Qt::Key_T, Qt::ControlModifier);
        });
        w.action(QStringLiteral("Bakiye_Kapama_Düzeltme"))->trigger();
        ASSERT_EQ(script.count(), 1);
        EXPECT_EQ(work(QStringLiteral(", SpclTag")), "320.01|1|300.00|1|;340.01|0|300.00|1|");
    });
}

// The closing voucher closes every balance but those of earlier closing
// vouchers; generated again, the first set is replaced.
TEST_P(VoucherHelpers, TheClosingVoucherLinesCloseEveryBalanceAndReplaceTheFirstSet)
{
    voucher(901, 4, QDate(2024, 3, 1), {{QStringLiteral("770.01"), 0, 800, QString()}, {QStringLiteral("320.01"), 1, 800, QString()}});
    voucher(902, 5, QDate(2024, 12, 31), {{QStringLiteral("770.01"), 1, 50, QString()}, {QStringLiteral("320.01"), 0, 50, QString()}});
    qx::ScriptedMessages msgs;
    edit(0, 5, [&](FrmMuhFisDetay &w) {
        QAction *a = w.action(QStringLiteral("Kapanış_Fişi_Oluştur"));
        ASSERT_TRUE(a->isVisible());
        EXPECT_FALSE(w.action(QStringLiteral("Açılış_Fişi_Oluştur"))->isVisible());
        a->trigger();
        EXPECT_EQ(msgs.lastText(), "Kapanış fişi tamamlandı.");
        EXPECT_EQ(work(), "320.01|0|800.00|1;770.01|1|800.00|1");
        msgs.answer(qx::ResYes);
        a->trigger();
        EXPECT_EQ(msgs.shown().at(1).text, "Eski kayıtlar silinecek eminmisiniz?");
        EXPECT_EQ(work(), "320.01|0|800.00|1;770.01|1|800.00|1");
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
    });
}

// Opening lines from the previous year's closing voucher, across two year
// files; without that year's file a message and no lines.
TEST_P(VoucherHelpers, TheOpeningVoucherReopensThePreviousYearsClosingVoucher)
{
    qx::ScriptedMessages msgs;
    edit(0, 1, [&](FrmMuhFisDetay &w) {
        w.action(QStringLiteral("Açılış_Fişi_Oluştur"))->trigger();
        EXPECT_EQ(msgs.lastText(), "'2023' yılı bulunamadı!..");
        EXPECT_EQ(work(), "");
    });
    // The previous year: a file of the master schema with its closing voucher.
    const QString prev = mukDir() + yearFileName(2023);
    {
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::create(prev, engine(), &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(3, 2, cn, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
        QString e;
        for (const auto &[code, name, detail] : {std::tuple{"320", "SATICILAR", 0}, std::tuple{"320.01", "SATICI A", -1},
                                                 std::tuple{"153", "TİCARİ MALLAR", 0}, std::tuple{"153.05", "ESKİ MAL", -1}})
            ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) "
                                                           "VALUES ( ?, ?, ? )"),
                                        {QString::fromUtf8(code), QString::fromUtf8(name), detail}, &e))
                << e.toStdString();
        ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 7, -1, ?, 5 )"),
                                    {qx::dayNumber(QDate(2023, 12, 31))}, &e));
        for (const auto &[id, code, ba, t] : {std::tuple{1, "320.01", 0, 400.0}, std::tuple{2, "153.05", 1, 400.0}})
            ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) "
                                                           "VALUES ( ?, 7, ?, ?, ? )"),
                                        {id, QString::fromUtf8(code), ba, t}, &e));
        cn->close();
    }
    msgs.clear();
    edit(0, 1, [&](FrmMuhFisDetay &w) {
        w.action(QStringLiteral("Açılış_Fişi_Oluştur"))->trigger();
        EXPECT_EQ(msgs.lastText(), "Açılış fişi tamamlandı.");
        // Every side reversed; the account missing this year copied from the old chart.
        EXPECT_EQ(work(QStringLiteral(", [Açıklama]")), "320.01|1|400.00|1|AÇILIŞ FİŞİMİZ;153.05|0|400.00|1|AÇILIŞ FİŞİMİZ");
        EXPECT_EQ(MUH_HesapADI(QStringLiteral("153.05"), nullptr, mdlQuxorDB::puCn_ado(1)), "ESKİ MAL");
    });
}

// A line's stock movements entered on the new row move to its RowID when it
// is written and reach the year file's STK_Hareket at the save.
TEST_P(VoucherHelpers, StockMovementsOfANewLineReachTheYearFileAtTheSave)
{
    exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                        "VALUES ( '153', 'TİCARİ MALLAR', 0, -1 )"));
    exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                        "VALUES ( '153.01', 'MALLAR', -1, -1 )"));
    exec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı] ) VALUES ( '01', 'VİDA', 'ADET', 2.5, 4 )"));
    qx::ScriptedMessages msgs;
    DialogScript script;
    edit(0, 4, [&](FrmMuhFisDetay &w) {
        GridControl &g = *w.lineGrid();
        typeInto(g, g.newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("153.01"));
        EXPECT_EQ(g.columns().item(QStringLiteral("Tutar"))->buttonStyle(), 1) << "a stock account's amount has the button";
        script.then([&](QDialog *d) {
            auto *s = qobject_cast<FrmMuhStkHareket *>(d);
            ASSERT_NE(s, nullptr) << (d ? d->metaObject()->className() : "none");
            EXPECT_EQ(s->StokHareketTip(), 1) << "a debit line of a journal voucher brings stock in";
            GridControl &sg = *s->grid();
            typeInto(sg, sg.newRowPosition(), QStringLiteral("Kod"), QStringLiteral("01"));
            typeInto(sg, sg.newRowPosition(), QStringLiteral("Miktar"), QStringLiteral("40"));
            key(sg.tableView(), Qt::Key_F5);
            key(sg.tableView(), Qt::Key_K, Qt::ControlModifier);
        });
        selectCell(g, g.newRowPosition(), QStringLiteral("Tutar"));
        key(g.tableView(), Qt::Key_F8);
        ASSERT_EQ(script.count(), 1);
        back(w);
        EXPECT_DOUBLE_EQ(w.clsGridSource()->valueC(QStringLiteral("Tutar")).toDouble(), 100);
        w.stokPaneButton()->click();
        EXPECT_EQ(w.stokGrid()->rowCount(), 1) << "the preview of the new line's movements";
        saveScreenshot(&w, QStringLiteral("muh_fis_detay_stok.png"));
        key(g.tableView(), Qt::Key_F5);
        line(w, QStringLiteral("320.01"), QStringLiteral("-"));
        w.action(QStringLiteral("Save0"))->setChecked(true);
        atFocus(Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(w.changed()) << msgs.lastText().toStdString();
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT S.Kod, S.Miktar, D.[Hesap Kodu], D.Stok FROM STK_Hareket AS S INNER JOIN MUH_YevmiyeDetay AS D "
                                  "ON S.[KayıtId] = D.RowID")),
              "01|40|153.01|-1");
}

// The cash and stock panes of a collection voucher, as the user sees them.
TEST_P(VoucherHelpers, TheCollectionVoucherShowsItsCashAndStockPanes)
{
    if (pg())
        GTEST_SKIP() << "one picture is enough";
    edit(0, 2, [&](FrmMuhFisDetay &w) {
        line(w, QStringLiteral("600"), QStringLiteral("500"));
        w.stokPaneButton()->click();
        EXPECT_TRUE(w.stokGrid()->isVisible());
        EXPECT_TRUE(w.kasaGrid()->isVisible());
        saveScreenshot(&w, QStringLiteral("muh_fis_detay_tahsil_kasa.png"));
    });
}

}  // namespace

QUXOR_ENGINE_SUITE(VoucherHelpers);
