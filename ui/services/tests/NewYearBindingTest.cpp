/*
 * Checks that a message added twice through the run's history interface is kept once in the
 * framework history: three adds leave two entries.
 */
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

#include "ui/dialogs/ClsMssgHstry.h"

#include <gtest/gtest.h>

TEST(NewYearBinding, BulkRunMessagesGoToTheFrameworkHistoryOnce)
{
    ClsMssgHstry history;
    MdlQuxorGenel::MssgHstrySink sink(history);
    quxor::MessageHistory &runHistory = sink;
    runHistory.add("ABC Ltd(2025)");
    runHistory.add("ABC Ltd(2025)");
    runHistory.add("XYZ(2025)");
    EXPECT_EQ(history.mssgCount(), 2);
    EXPECT_EQ(history.messages().size(), 2);
}
