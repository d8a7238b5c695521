// The fixed-asset windows of the single-entry ledgers as a user meets them:
// the tool's new card (rate from the life, VAT from the amount, the credit
// end clamped, the button's state, a code in use refused), the index pick,
// and the main window's movement labels, purchase and sale into the books,
// the sale movement's delete, a quarter's depreciation deleted for every
// asset, and the freelance build that posts nothing.

#include "IslFixture.h"

#include "isl/ortak/FrmQxrDemirbas.h"
#include "isl/ortak/FrmQxrDemirbasTool.h"
#include "isl/core/IslDemirbas.h"
#include "isl/IslRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "muh/core/mdlDemirbas_Defter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

// Drives the fixed-asset windows by keyboard and menu, then checks the grids, the messages and the
// rows written to two databases: the asset register and the year's books. The tool dialog is
// tested alone for its card rules and its index pick. The main window is then run twice over the
// same assets, first with no book callbacks and then with callbacks that post purchases and sales.
// Cards and earlier movements are written directly to the register, so the expected book values
// follow from the seeded figures.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Connection 4 is the register and connection 1 the books of the opened year, so openYear has to
// succeed before a helper uses either.
class IslFixedAssetWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
    }
    static qx::DbConnectionPtr reg() { return mdlQuxorDB::puCn_ado(4); }
    void regRun(const QString &sql, const QVariantList &params = {}) { run(reg(), sql, params); }
    // Name, VAT rate 18, life 5 and depreciation rate 20 are the same for every card; the caller
    // passes a VAT that fits the amount, as 180 for 1000.
    void card(const char *code, QDate bought, double amount, double vat)
    {
        regRun(u8("INSERT INTO DBS_Demirbas ( Kodu, [Adı], [Alış Tarihi], [Alış Tutarı], [Alış Kdv Oranı], [Alış Kdv Tutarı], [Ömrü], "
                  "[Amortisman Oranı] ) VALUES ( ?, 'Kamyonet', ?, ?, 18, ?, 5, 20 )"),
               {u8(code), qx::dayNumber(bought), amount, vat});
    }
    // The id is given by the caller because the last test lists the surviving movements in id
    // order. Type 3 marks depreciation in these tests.
    void move(int id, const char *code, QDate date, int type, double amount)
    {
        regRun(u8("INSERT INTO DBS_Hareketler ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
               {id, u8(code), qx::dayNumber(date), type, amount});
    }
    // Gives the window its way into the books. The connections are fetched when a callback runs,
    // not when it is made. A default-built Defter, with neither callback set, plays the freelance
    // ledger.
    static FrmQxrDemirbas::Defter books()
    {
        FrmQxrDemirbas::Defter d;
        d.alis = [](const QString &code, bool post, QString *e) {
            return IslDemirbas::alisKaydet(mdlQuxorDB::puCn_ado(1), reg()->path(), code, post, nullptr, e);
        };
        d.satis = [](const QString &code, const QVariantMap &sale, bool post, QString *e) {
            return IslDemirbas::satisKaydet(mdlQuxorDB::puCn_ado(1), reg()->path(), code, sale, post, nullptr, e);
        };
        return d;
    }
    // Calls open, which may block in a modal dialog, and runs act on the tool once it is up. The
    // result tells whether a tool appeared at all, so it can also prove that none did.
    static bool whenTool(const std::function<void()> &open, const std::function<void(FrmQxrDemirbasTool &)> &act)
    {
        return whenModal<FrmQxrDemirbasTool>(open, act);
    }
    static QString cell(FrmQxrDemirbasTool &t, const char *field) { return t.value(u8(field)).toString(); }
};

TEST_P(IslFixedAssetWindow, TheNewCardToolWorksOutRateVatAndCreditEndAndRefusesACodeInUse)
{
    // This card exists only so that the code D1 is already taken when the new card is confirmed.
    card("D1", QDate(2018, 2, 10), 1000, 180);
    qx::ScriptedMessages messages;
    FrmQxrDemirbasTool t;
    t.setGridCN(reg());
    ASSERT_TRUE(t.setTool(FrmQxrDemirbasTool::YeniKart));
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    EXPECT_EQ(t.windowTitle(), u8("Yeni Demirbaş Kartı"));
    GridControl &g = *t.grid();
    // The life gives the rate; the button waits for code, name, date and amount.
    for (const auto &[life, rate] : {std::pair<const char *, double>{"5", 20}, {"3", 33.33}, {"4", 25}}) {
        // The rate is 100 divided by the life, to two decimals: 100 / 3 gives 33.33.
        ASSERT_TRUE(gridtest::typeIntoCard(g, u8("Ömrü"), u8(life)));
        EXPECT_DOUBLE_EQ(t.value(u8("Amortisman Oranı")).toDouble(), rate) << life;
    }
    const struct {
        const char *field, *text;
        bool enabledAfter;
    } steps[] = {{"Kodu", "D1", false}, {"Adı", "Forklift", false}, {"Alış Tarihi", "15.03.2018", false}, {"Alış Tutarı", "1000", true}};
    for (const auto &s : steps) {
        // Checked before and after each entry, so the button may turn on only with the fourth
        // field. D1 does not hold it back: a code in use is noticed on confirming, not while
        // typing.
        EXPECT_FALSE(t.kayit()->isEnabled()) << "before " << s.field;
        ASSERT_TRUE(gridtest::typeIntoCard(g, u8(s.field), u8(s.text))) << s.field;
        EXPECT_EQ(t.kayit()->isEnabled(), s.enabledAfter) << s.field;
    }
    ASSERT_TRUE(gridtest::typeIntoCard(g, u8("Alış Kdv Oranı"), u8("18")));
    // 1000 * 18 / 100 = 180.
    EXPECT_DOUBLE_EQ(t.value(u8("Alış Kdv Tutarı")).toDouble(), 180);
    ASSERT_TRUE(gridtest::typeIntoCard(g, u8("Alış Kdv Tutarı"), u8("200")));
    EXPECT_DOUBLE_EQ(t.value(u8("Alış Kdv Tutarı")).toDouble(), 180) << "a typed VAT gives way";
    // The credit end is kept between the purchase date, 15 March 2018, and 31 December 2018. A
    // date before that range moves up to the purchase, one after it moves down to the year end,
    // and 1 July stays as typed.
    const struct {
        const char *typed;
        QDate kept;
    } credit[] = {{"01.01.2018", QDate(2018, 3, 15)}, {"10.05.2020", QDate(2018, 12, 31)}, {"01.07.2018", QDate(2018, 7, 1)}};
    for (const auto &c : credit) {
        ASSERT_TRUE(gridtest::typeIntoCard(g, u8("Kredi Son Tarihi"), u8(c.typed)));
        EXPECT_EQ(mdlDemirbas::puDmrbsTarih_dat(t.value(u8("Kredi Son Tarihi"))), c.kept) << c.typed;
    }
    if (!pg())
        saveScreenshot(&t, QStringLiteral("FrmQxrDemirbasTool-2"));
    // Ctrl+K confirms the dialog, as its save button would; here the duplicate code makes it
    // refuse.
    QTest::keyClick(&t, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(t.isVisible()) << "a code in use keeps the dialog open";
    EXPECT_EQ(messages.lastText(), u8("Aynı koda sahip başka bir kayıt var."));
    EXPECT_FALSE(t.isOK());
    // Only the code is typed again. The refusal must have left the other fields as they were,
    // which the values read below confirm.
    ASSERT_TRUE(gridtest::typeIntoCard(g, u8("Kodu"), u8("D2")));
    QTest::keyClick(&t, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(t.isOK());
    const QVariantMap out = t.csvValues();
    EXPECT_EQ(out.value(u8("Kodu")).toString(), u8("D2"));
    EXPECT_EQ(mdlDemirbas::puDmrbsTarih_dat(out.value(u8("Alış Tarihi"))), QDate(2018, 3, 15));
    EXPECT_DOUBLE_EQ(out.value(u8("Alış Kdv Tutarı")).toDouble(), 180);
}

TEST_P(IslFixedAssetWindow, TheIndexPickStandsOnTheDatesMonthAndHandsBackItsValue)
{
    QString csv = u8("YIL;Ocak;Şubat;Mart;Nisan;Mayıs;Haziran;Temmuz;Ağustos;Eylül;Ekim;Kasım;Aralık\n");
    // Each year from 2003 to 2021 has 3 under March except 2021, which has 1501,43 with a decimal
    // comma. A pick from the wrong row or month therefore cannot give the expected value.
    for (int y = 2003; y <= 2021; ++y)
        csv += QString::number(y) + QStringLiteral(";1;2;%1;4;5;6;7;8;9;10;11;12\n").arg(y == 2021 ? u8("1501,43") : u8("3"));
    mdlDemirbas::puUfeTabloYukle(csv);
    // The index table outlives this test, so it is restored by a destructor, which runs even when
    // a failed ASSERT leaves the function early.
    struct Reset { ~Reset() { mdlDemirbas::puUfeTabloSifirla(); } } reset;
    FrmQxrDemirbasTool t;
    t.setUfeSelect(true);
    t.setTarih(QDate(2021, 3, 15));
    ASSERT_TRUE(t.setTool(FrmQxrDemirbasTool::Ufe));
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    // Nothing is clicked: 15 March 2021 alone puts the grid on the row of 2021 and the column of
    // March.
    EXPECT_EQ(t.gridWrapper()->valueC(u8("YIL")).toInt(), 2021);
    EXPECT_EQ(t.grid()->columns().item(t.grid()->col())->caption(), u8("Mart"));
    EXPECT_TRUE(t.periodLabel()->text().contains(u8("2021.03"))) << t.periodLabel()->text().toStdString();
    QTest::keyClick(&t, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(t.isOK());
    EXPECT_DOUBLE_EQ(t.ufeKatsayi(), 1501.43);
}

// Both builds: the business ledger posts its purchase and sale, the
// freelance ledger's "Alış" writes nothing and "Satış" does nothing.
TEST_P(IslFixedAssetWindow, PurchaseSaleAndDeletesFromTheMainWindow)
{
    card("D1", QDate(2018, 2, 10), 1000, 180);
    card("D2", QDate(2018, 1, 5), 500, 90);
    // D1 has 100 + 50 + 50 = 200 of depreciation before its sale. D2's June movement has a higher
    // id than its September one, so id order and date order differ.
    move(1, "D1", QDate(2018, 2, 10), 3, 100);
    move(2, "D1", QDate(2018, 5, 15), 3, 50);
    move(3, "D1", QDate(2018, 9, 30), 3, 50);
    move(4, "D2", QDate(2018, 9, 30), 3, 25);
    move(5, "D2", QDate(2018, 6, 30), 3, 25);
    // The freelance pass must come first. It leaves the register and the books as seeded, while
    // the business pass adds movements that would break its count of zero.
    for (const bool business : {false, true}) {
        SCOPED_TRACE(business ? "business" : "freelance");
        qx::ScriptedMessages messages;
        FrmQxrDemirbas w(nullptr, IslRun::modul(), business ? books() : FrmQxrDemirbas::Defter());
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.setCurrentCode(u8("D1"));
        EXPECT_EQ(w.movementTitle(), u8("Hareketler ( D1 - Kamyonet ) "));
        // A depreciation dated on the purchase day is shown as accumulated; the one of 15 May is
        // shown under its quarter, period 2.
        EXPECT_EQ(w.movementRows().mid(0, 2), (QStringList{u8("10.02.2018|3|100|Birikmiş Amortisman"), u8("15.05.2018|3|50|Dönem 2")}));
        EXPECT_FALSE(w.cardGrid()->columns().item(u8("Alış Tutarı"))->selectable()) << "locked by its depreciation";
        // Integration is switched on in both passes, so the different outcome comes from the
        // callbacks alone.
        w.action(u8("Entegrasyon"))->setChecked(true);
        w.menuClick(u8("Alış"));
        if (!business) {
            EXPECT_EQ(messages.lastText(), u8("Defter-Beyan Sistemi için Entegrasyon yapılamıyor!.."));
            EXPECT_EQ(value(reg(), u8("SELECT COUNT(*) FROM DBS_Hareketler WHERE Tipi = 1")).toLongLong(), 0);
            // The handler closes the tool should one open after all, so that a failure here does
            // not leave the test waiting in a modal dialog.
            bool opened = whenTool([&] { w.menuClick(u8("Satış")); }, [](FrmQxrDemirbasTool &t) { t.close(); });
            EXPECT_FALSE(opened) << "the freelance sale does nothing";
            w.close();
            continue;
        }
        EXPECT_EQ(w.action(u8("Alış"))->text(), u8("Alış Hareketi Güncelle"));
        // The purchase reaches the books as one expense row with the card's VAT of 180 and
        // document type 10.
        EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(1), u8("SELECT [Kdv Tutar1], [Evrak Tipi], [Kaynak Modül] FROM ISL_Gider WHERE RowID > 0")),
                  u8("180|10|21"));
        // The sale through the tool's card, typed and confirmed with Enter in its last line.
        ASSERT_TRUE(whenTool([&] { w.menuClick(u8("Satış")); }, [](FrmQxrDemirbasTool &t) {
            EXPECT_EQ(t.windowTitle(), u8("Demirbaş Satış İşlemi"));
            GridControl &g = *t.grid();
            EXPECT_TRUE(gridtest::typeIntoCard(g, u8("Satış Tarihi"), u8("20.10.2018")));
            EXPECT_TRUE(gridtest::typeIntoCard(g, u8("Satış Tutarı"), u8("1500")));
            EXPECT_TRUE(gridtest::typeIntoCard(g, u8("Satış Kdv Oranı"), u8("18")));
            // The VAT follows from the two typed values: 1500 * 18 / 100 = 270.
            EXPECT_DOUBLE_EQ(t.value(u8("Satış Kdv Tutarı")).toDouble(), 270);
            // Ctrl+K accepts the card, and the sale is then posted through the satis callback.
            QTest::keyClick(&t, Qt::Key_K, Qt::ControlModifier);
        }));
        EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(1), u8("SELECT [Diğer Gelirler], [Kdv Tutar1], [Evrak Tipi] FROM ISL_Gelir WHERE RowID > 0")),
                  u8("1500|270|17"));
        // The sale also writes off what is left of the asset as an expense: 1000 less the 200
        // already depreciated is 800.
        EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(1), u8("SELECT Giderler FROM ISL_Gider WHERE [Evrak Tipi] = 11")), u8("800"));
        EXPECT_EQ(w.action(u8("Satış"))->text(), u8("Satış Hareketi Güncelle"));
        if (!pg())
            saveScreenshot(&w, QStringLiteral("FrmQxrDemirbas"));
        // Deleting the sale movement undoes the sale and keeps the book rows.
        w.movementGrid()->setRow(w.movementGrid()->itemCount());
        // The answer is queued before the key is sent, because the question comes up while the key
        // is being handled.
        messages.answer(qx::ResYes);
        w.movementGrid()->setFocus();
        QTest::keyClick(w.movementGrid(), Qt::Key_Delete);
        // The last message is the notice after the deletion, which tells the user that the entry
        // in the books is still there.
        EXPECT_EQ(messages.lastText(), u8("Entegre muhasebe fişi silinmemiştir.\r\nLütfen kayıtlarınızı kontrol ediniz."));
        EXPECT_EQ(rows(reg(), u8("SELECT [Satıldı] FROM DBS_Demirbas WHERE Kodu = 'D1'")), u8("0"));
        // The income row of the sale stays in the books although the register no longer counts D1
        // as sold.
        EXPECT_EQ(value(mdlQuxorDB::puCn_ado(1), u8("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID > 0")).toLongLong(), 1);
        // The third quarter's depreciation of every asset.
        w.setPeriod(3);
        messages.answer(qx::ResYes);
        w.menuClick(u8("xxDeleteAmort"));
        // Movements 3 and 4, both of 30 September, are gone, although D1 was the card chosen at
        // the start. Movements 1, 2 and 5 lie in earlier quarters and remain.
        EXPECT_EQ(rows(reg(), u8("SELECT [DemirbaşKodu], Tarih FROM DBS_Hareketler WHERE Tipi = 3 ORDER BY RowID")),
                  QStringLiteral("D1|%1;D1|%2;D2|%3").arg(qx::dayNumber(QDate(2018, 2, 10))).arg(qx::dayNumber(QDate(2018, 5, 15))).arg(qx::dayNumber(QDate(2018, 6, 30))));
        w.close();
    }
}

}  // namespace

QUXOR_ENGINE_SUITE(IslFixedAssetWindow);
