// The integration settings window as a user meets it: the availability
// messages of the office list's item, a client's general-ledger accounts
// typed into its card (a group account refused with its two-line text, a
// detail account taken), "Kaydet" ruled by the values and saving, the
// clients' receivable list with its copy, and a close without changes.
#include "OtoFixture.h"

#include "oto/MdlOto_Mukellef.h"
#include "oto/core/MdlOto.h"
#include "oto/frmotoEntegrasyon.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QPushButton>

namespace {

// Three clients cover the cases. M1 is linked to the general ledger MUHF, M2 has no link and no
// account, and M3 has no link but already has a receivable account. chart_ is MUHF's 2024 file,
// filled here with the accounts that the window checks typed codes against.
class OtoIntegrationSettingsWindow : public OtoFixture
{
protected:
    // Repeats the base's offices and adds MUHF, so that the ledger file M1 points to exists.
    Taxpayers taxpayers() const override
    {
        return {{6, office(), 2024}, {6, office(), 2025}, {6, other(), 2024}, {3, QStringLiteral("MUHF"), 2024}};
    }
    void SetUp() override
    {
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        listChooses(2024);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        run(year(), QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Entegrasyon, [MUH Data Kaynağı] ) "
                                   "VALUES ( 'M1', 'Akdeniz Gıda', 3, 'MUHF.muh' ), ( 'M2', 'Beta', 0, NULL ), ( 'M3', 'Çınar', 0, NULL )"));
        // An account that differs from the one copied later, so the copy test can tell whether it
        // was overwritten.
        run(year(), QStringLiteral("UPDATE Mukellef SET [MuhKod Ftr Müşavir Karşılık (B)] = '120.09' WHERE [Mükellef Kodu] = 'M3'"));
        QString error;
        // The chart is reached through M1's own record, so the two statements above must have run;
        // it also proves that the link resolves.
        chart_ = MdlOto::CodeToMukCN(QStringLiteral("M1"), 2024, year(), &error);
        ASSERT_TRUE(chart_) << error.toStdString();
        // 0 marks a group account and -1 a detail account: 120 and 770 must be refused, 120.01 and
        // 770.01 accepted.
        for (const auto &[code, detail] : {std::pair{"120", 0}, std::pair{"120.01", -1}, std::pair{"770", 0}, std::pair{"770.01", -1},
                                           std::pair{"191.01", -1}, std::pair{"360.01", -1}, std::pair{"320.01", -1}})
            run(chart_, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', ? )"),
                {QString::fromUtf8(code), detail});
    }
    void TearDown() override
    {
        // chart_ is null when SetUp stopped early. It is closed before the base removes the data.
        if (chart_)
            chart_->close();
        OtoFixture::TearDown();
    }
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    // Returns false when the window refuses the value, so the tests use it for refused and
    // accepted codes alike. The row counts from 0.
    static bool type(frmotoEntegrasyon &w, const QString &key, const QVariant &v, int row = 0)
    {
        const GridColumn *c = w.grid()->columns().item(key);
        EXPECT_TRUE(c) << key.toStdString();
        return c && w.grid()->editCell(row, w.grid()->viewIndexOf(c), v);
    }
    qx::DbConnectionPtr chart_;
};

TEST_P(OtoIntegrationSettingsWindow, TheListsItemSaysWhichLinkedFilesAreMissing)
{
    qx::ScriptedMessages told;
    // M2 has Entegrasyon 0 and no ledger source; one message must cover the adviser's and the
    // client's files together.
    frmotoEntegrasyon::ac(nullptr, QStringLiteral("M2"));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.lastText(), QStringLiteral("Müşavir ve Mükellef entegrasyon dosyaları bulunamadı!"));
}

TEST_P(OtoIntegrationSettingsWindow, AClientsAccountsAreCheckedOnItsChartAndSaved)
{
    frmotoEntegrasyon w;
    // The code and year must be set before load(), which reads them.
    w.entKod = QStringLiteral("M1");
    w.entYear = 2024;
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Entegrasyon İşlemleri"));
    EXPECT_EQ(w.grid()->objectName(), QStringLiteral("gridMukellefMuh"));
    EXPECT_FALSE(w.saveEnabled()) << "every account wanted";
    EXPECT_FALSE(w.action(QStringLiteral("mnu_cari"))->isVisible()) << "only the office's general-ledger record";
    {
        qx::ScriptedMessages told;
        // 770 is in the chart but is a group account, while 999 below is not there at all; the two
        // get different messages.
        EXPECT_FALSE(type(w, QStringLiteral("MuhKod Ftr Gider (B)"), QStringLiteral("770")));
        EXPECT_EQ(told.lastText(), QStringLiteral("Yazdığınız Hesap Kodu Kebir Düzeyinde.\nLütfen Bir Muavin Hesap Seçiniz."));
        EXPECT_FALSE(type(w, QStringLiteral("MuhKod Ftr Kdv (B)"), QStringLiteral("999")));
        EXPECT_EQ(told.lastText(), QStringLiteral("Yazdığınız Hesap Kodu Bulunamadı.\nLütfen Listeden Bir Hesap Seçiniz."));
    }
    EXPECT_TRUE(w.gridWrapper()->valueC(QStringLiteral("MuhKod Ftr Gider (B)")).toString().isEmpty()) << "the refused edit is cancelled";
    // Four detail accounts, one for each field the client's card wants; saving is allowed once all
    // are filled.
    for (const auto &[key, code] : {std::pair{"MuhKod Ftr Gider (B)", "770.01"}, std::pair{"MuhKod Ftr Kdv (B)", "191.01"},
                                    std::pair{"MuhKod Ftr Stopaj (A)", "360.01"}, std::pair{"MuhKod Ftr Karşılık (A)", "320.01"}})
        EXPECT_TRUE(type(w, QString::fromUtf8(key), QString::fromUtf8(code))) << key;
    EXPECT_TRUE(w.saveEnabled());
    saveScreenshot(&w, QStringLiteral("frmotoEntegrasyon"));
    w.menuClick(QStringLiteral("mnu_save"));
    EXPECT_FALSE(w.isVisible()) << "the save closes";
    // Read back from the year file, since the window has already closed itself.
    EXPECT_EQ(rows(year(), QStringLiteral("SELECT [MuhKod Ftr Gider (B)], [MuhKod Ftr Kdv (B)], [MuhKod Ftr Stopaj (A)], [MuhKod Ftr Karşılık (A)] "
                                          "FROM Mukellef WHERE [Mükellef Kodu] = 'M1'")),
              QStringLiteral("770.01|191.01|360.01|320.01"));
}

// One window is closed twice with a pending change, first with Cancel and then with No; a second,
// untouched window must close without a question.
TEST_P(OtoIntegrationSettingsWindow, AClosingWithoutChangesAsksNothingAndWithChangesAsks)
{
    frmotoEntegrasyon w;
    w.entKod = QStringLiteral("M1");
    w.entYear = 2024;
    ASSERT_TRUE(w.load());
    w.show();
    {
        qx::ScriptedMessages told;
        ASSERT_TRUE(type(w, QStringLiteral("MuhKod Ftr Gider (B)"), QStringLiteral("770.01")));
        // The answer has to be waiting before close(), which asks the question while it runs.
        told.answer(qx::ResCancel);
        w.close();
        EXPECT_EQ(told.count(), 1);
        EXPECT_EQ(told.lastText(), QStringLiteral("Değişiklikler kayıt edilecek emin misiniz?"));
        EXPECT_TRUE(w.isVisible()) << "Cancel stays";
        told.answer(qx::ResNo);
        w.close();
        EXPECT_FALSE(w.isVisible());
    }
    // The client had no account before, so null shows that No wrote nothing.
    EXPECT_EQ(rows(year(), QStringLiteral("SELECT [MuhKod Ftr Gider (B)] FROM Mukellef WHERE [Mükellef Kodu] = 'M1'")), QStringLiteral("null"));
    // A fresh window, so no pending change is left over from the first.
    frmotoEntegrasyon again;
    again.entKod = QStringLiteral("M1");
    again.entYear = 2024;
    ASSERT_TRUE(again.load());
    again.show();
    qx::ScriptedMessages told;
    again.close();
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(again.isVisible());
}

TEST_P(OtoIntegrationSettingsWindow, TheReceivableListCopiesAnAccountToTheClientsWithoutOne)
{
    // The office keeps a general ledger: the clients' receivable accounts are checked on its chart.
    run(year(), QStringLiteral("UPDATE Mukellef SET Entegrasyon = 3, [MUH Data Kaynağı] = 'MUHF.muh' WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'"));
    frmotoEntegrasyon w;
    // Chooses the second form, the list of clients, and like the code and year must be set before
    // load().
    w.entType = 1;
    w.entKod = MdlOto::maliMusavirKodu();
    w.entYear = 2024;
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.grid()->objectName(), QStringLiteral("gridMusavirCari"));
    ASSERT_EQ(w.gridWrapper()->rowCount(), 3) << "every client but the office's own record";
    // Position 1 is M1's row, the same one that type() reaches as row 0, because setRow counts
    // from 1.
    w.grid()->setRow(1);
    EXPECT_FALSE(w.action(QStringLiteral("mnu_copy"))->isEnabled()) << "M1 has no account yet";
    ASSERT_TRUE(type(w, QStringLiteral("MuhKod Ftr Müşavir Karşılık (B)"), QStringLiteral("120.01"), 0));
    {
        qx::ScriptedMessages told;
        // Yes is queued for the copy question, which menuClick asks before it writes to the other
        // rows.
        told.answer(qx::ResYes);
        // The copy takes its account from the current row, so M1 is made current again after the
        // edit.
        w.grid()->setRow(1);
        w.menuClick(QStringLiteral("mnu_copy"));
        EXPECT_EQ(told.lastText(), QStringLiteral("Tüm kod tanımlanmamış mukelleflere kopyalanacak emin misiniz?"));
    }
    w.menuClick(QStringLiteral("mnu_save"));
    // M2 had no account and receives 120.01; M3 keeps its own 120.09, so the copy fills gaps and
    // does not overwrite.
    EXPECT_EQ(rows(year(), QStringLiteral("SELECT [Mükellef Kodu], [MuhKod Ftr Müşavir Karşılık (B)] FROM Mukellef "
                                          "WHERE [Mükellef Kodu] <> '( MALİ MÜŞAVİR )' ORDER BY [Mükellef Kodu]")),
              QStringLiteral("M1|120.01;M2|120.01;M3|120.09"));
}

QUXOR_ENGINE_SUITE(OtoIntegrationSettingsWindow);

}  // namespace
