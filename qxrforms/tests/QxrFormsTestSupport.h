#pragma once
// A general-ledger data root for the window tests of the code lists and the
// party register: taxpayer ABC with the years 2023 and 2024, 2024 current.

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <functional>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace qxrformstest {

inline void shot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

// Runs `step` on the first shown window of type T (that `accept` takes)
// once a modal loop runs.
template <class T>
void whenVisible(std::function<void(T *)> step, std::function<bool(T *)> accept = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step, accept] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && (!accept || accept(t))) {
                timer->stop();
                timer->deleteLater();
                step(t);
                return;
            }
        }
    });
    timer->start();
}

// The ledger taxpayer ABC with the windows' theme; SQLite unless a suite
// runs on both engines (quxor::testing::OnEngines).
class LedgerRootTest : public qxrtest::LedgerAbcFixture
{
protected:
    void SetUp() override
    {
        LedgerAbcFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        MdlCtlForm::bindThemeReceiver();
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    }
    void exec(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {})
    {
        QString error;
        ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &error)) << sql.toStdString() << ": " << error.toStdString();
    }
    qint64 count(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {})
    {
        return ServiceDb::value(cn, sql, params).toLongLong();
    }
};

}  // namespace qxrformstest
