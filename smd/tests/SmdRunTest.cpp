// The freelance ledger's run as the program hands it over: the wrong start
// key and the chosen year without a firm record end it with their message
// and write nothing; a workstation's run on the real client socket,
// connected to the loopback main machine, goes back to the launcher at Esc
// and ends with 0 at the close order and when the link is lost.

#include "SmdFixture.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ModuleEntry.h"
#include "istemci/ClsSMTP.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "testing/ModuleTests.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>

namespace {

class SmdRunTest : public SmdFixture
{
protected:
    void SetUp() override
    {
        SmdFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    QVariantList params(int usageMode, QObject *socket = nullptr) const
    {
        return quxor::testing::moduleParams(pg(), root(), usageMode, socket);
    }
    int runWith(const QString &key, const QVariantList &p, const std::function<void(FrmSmd_Ana *)> &onMain)
    {
        return quxor::testing::runWhenShown(
            QStringLiteral("FrmSmd_Ana"), [&] { return SmdGiris::QUXOR_MDLSMDefter(key, p); },
            [&](QWidget *w) { onMain(static_cast<FrmSmd_Ana *>(w)); }, &hung_);
    }
    bool hung_ = false;
};

TEST_P(SmdRunTest, AWrongKeyOrAYearWithoutItsFirmRecordEndsTheRunWithItsMessage)
{
    int listShown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++listShown;
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    bool mainShown = false;
    // A wrong start key: the start contract refuses it (its message is the
    // contract's own, tested with the launcher's parameters) before any list.
    EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmSmd_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown, 0);
    EXPECT_FALSE(mainShown);
    // The chosen year holds no firm record: said, and its books stay empty.
    yearExec(2017, "DELETE FROM SMD_Firma");
    listChooses(2017);
    qx::ScriptedMessages shown;
    MdlWQForm::ScriptedMsgBox box;
    (void)runWith(quxor::moduleStartKey(), params(1), [&](FrmSmd_Ana *main) {
        mainShown = true;
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_FALSE(hung_);
    EXPECT_TRUE(quxor::testing::shownTexts(shown, box).join(u'|').contains(QStringLiteral("firma bilgileri bölümünde hata var!")))
        << quxor::testing::shownTexts(shown, box).join(u'|').toStdString();
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(2017), engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(value(cn, "SELECT COUNT(*) FROM SMD_Gelir").toInt() + value(cn, "SELECT COUNT(*) FROM SMD_Gider").toInt(), 0);
    EXPECT_EQ(value(cn, "SELECT COUNT(*) FROM SMD_Firma").toInt(), 0);
    cn->close();
}

TEST_P(SmdRunTest, TheMainMachineEndsAWorkstationsRunWithZero)
{
    ClsSMTP sock;
    quxor::testing::expectLoopbackEndings(sock, [&](QObject *s, const std::function<void(QWidget *)> &act) {
        listChooses(2017);
        const int code = runWith(quxor::moduleStartKey(), params(0, s), [&](FrmSmd_Ana *w) { act(w); });
        EXPECT_FALSE(hung_);
        return code;
    });
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdRunTest);
