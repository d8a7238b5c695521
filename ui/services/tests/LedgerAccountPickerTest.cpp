// The general ledger's account picker as other modules open it: the
// caller's messages for a missing company or year file, the ledger's entry
// called with the company and the current code while the caller's chrome
// ignores activation, and a library that offers no picker said.

#include "common/services/ModuleEntry.h"
#include "testing/PrintQt.h"
#include "testing/TempDirTest.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/LedgerAccountPicker.h"

#include <QtCore/QDir>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// Stands in for the ledger module: it records how the picker was called and returns a prepared
// answer, so the tests need no real ledger library.
struct FakeLedger : quxor::ModuleEntry {
    int moduleEntry(const QString &, const QVariantList &) override { return 0; }
    [[nodiscard]] bool offersAccountPicker() const override { return offers; }
    QString accountPicker(const QString &, qint16, const QString &, const QString &mukDir, const QString &mukDos,
                          const QString &hKod) override
    {
        // The first three arguments are ignored. Folder, file and current code are joined with
        // bars, so one comparison checks all three and their order.
        calls.append(mukDir + u'|' + mukDos + u'|' + hKod);
        // The chrome is asked during the call, because the picker puts the flag back before it
        // returns and a later look would miss the change. Without a chrome the value stays true.
        activeDuringCall = chrome ? chrome->FormActivate() : true;
        return answer;
    }
    bool offers = true;
    QString answer;
    QStringList calls;
    CtlForm *chrome = nullptr;
    bool activeDuringCall = true;
};

class LedgerAccountPickerTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("firma"))));
        writeFile(QStringLiteral("firma/2024muh.wdb"), "x");
        // The finder holds this fixture's address and is kept outside the fixture, so TearDown has
        // to replace it before the ledger member is gone.
        LedgerAccountPicker::setEntryFinder([this] { return &ledger; });
    }
    void TearDown() override { LedgerAccountPicker::setEntryFinder({}); }

    // The current code is fixed at 320, and the two message texts differ, so a test can tell which
    // of the two checks refused.
    QString pick(const QString &folder, const QString &file, CtlForm *chrome = nullptr)
    {
        return LedgerAccountPicker::pick(QStringLiteral("320"), folder, file, chrome,
                                         {QStringLiteral("klasör yok"), QStringLiteral("dosya yok"), QStringLiteral("T")});
    }

    FakeLedger ledger;
    MdlWQForm::ScriptedMsgBox box;
};

TEST_F(LedgerAccountPickerTest, AMissingCompanyOrYearFileIsSaidWithTheCallersTextAndNothingIsPicked)
{
    struct Case {
        QString folder, file, said;
    };
    // An empty folder counts as a missing one. In the last row the joined path
    // firma/../firma/2024muh.wdb leads to the file SetUp wrote, so the refusal must come from the
    // folder part in the name and not from a missing file.
    const Case cases[] = {
        {path(QStringLiteral("yok")), QStringLiteral("2024muh.wdb"), QStringLiteral("klasör yok")},
        {QString(), QStringLiteral("2024muh.wdb"), QStringLiteral("klasör yok")},
        {path(QStringLiteral("firma")), QStringLiteral("2023muh.wdb"), QStringLiteral("dosya yok")},
        {path(QStringLiteral("firma")), QStringLiteral("../firma/2024muh.wdb"), QStringLiteral("dosya yok")},
    };
    // With an answer ready, a ledger called by mistake would return 320.01 and fail the comparison
    // with the empty result.
    ledger.answer = QStringLiteral("320.01");
    for (const Case &c : cases) {
        // The box keeps its calls over the whole loop, so each case is measured against the count
        // before it.
        const int before = box.count();
        EXPECT_EQ(pick(c.folder, c.file), QString()) << c.folder.toStdString() << ' ' << c.file.toStdString();
        ASSERT_EQ(box.count(), before + 1);
        EXPECT_EQ(box.calls().last().content, c.said);
        EXPECT_EQ(box.calls().last().icons, 16);
    }
    EXPECT_TRUE(ledger.calls.isEmpty());
}

TEST_F(LedgerAccountPickerTest, TheLedgerPicksOnTheCompanyWithTheCurrentCodeWhileTheChromeIgnoresActivation)
{
    QWidget owner;
    CtlForm chrome(&owner);
    chrome.setFormActivate(true);
    ledger.chrome = &chrome;
    ledger.answer = QStringLiteral("320.01.001");
    EXPECT_EQ(pick(path(QStringLiteral("firma")), QStringLiteral("2024muh.wdb"), &chrome), QStringLiteral("320.01.001"));
    ASSERT_EQ(ledger.calls.size(), 1);
    // The folder reaches the ledger with a slash added at its end, the file name without any
    // folder.
    EXPECT_EQ(ledger.calls[0], path(QStringLiteral("firma")) + QStringLiteral("/|2024muh.wdb|320"));
    EXPECT_FALSE(ledger.activeDuringCall);
    EXPECT_TRUE(chrome.FormActivate());
    EXPECT_EQ(box.count(), 0);
}

TEST_F(LedgerAccountPickerTest, ALedgerLibraryWithoutThePickerIsSaidNotTakenAsNothingChosen)
{
    ledger.offers = false;
    EXPECT_EQ(pick(path(QStringLiteral("firma")), QStringLiteral("2024muh.wdb")), QString());
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls()[0].content.startsWith(QStringLiteral("Genel muhasebe modülünün hesap planı açılamadı")));
    // A finder that returns null must be reported like a ledger without a picker, which makes this
    // the second message.
    LedgerAccountPicker::setEntryFinder([] { return static_cast<quxor::ModuleEntry *>(nullptr); });
    EXPECT_EQ(pick(path(QStringLiteral("firma")), QStringLiteral("2024muh.wdb")), QString());
    EXPECT_EQ(box.count(), 2);
}

}  // namespace
