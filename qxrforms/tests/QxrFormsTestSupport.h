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
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include "testing/pg/PgTestServer.h"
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

// The engine is SQLite unless a derived fixture runs on both.
class LedgerRootTest : public quxor::testing::TempDirTest
{
protected:
    virtual qx::DbEngine engine() const { return qx::DbEngine::Sqlite; }
    void SetUp() override
    {
        TempDirTest::SetUp();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        root = path(QStringLiteral("root")) + QLatin1Char('/');
        qxrtest::pointAtRoot(root, path(QStringLiteral("tmp")), engine());
        if (engine() == qx::DbEngine::Postgres)
            QUXOR_USE_PG_DATABASE(QStringLiteral("qxforms"));
        qxrtest::openLedgerTaxpayerAbc(root, &dir);
        if (HasFatalFailure())
            return;
        common = mdlQuxorDB::puCn_ado(2);
        year = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(common && year);
        MdlCtlForm::bindThemeReceiver();
        MdlQuxorGenel::Theme_Load(false);
    }
    void TearDown() override
    {
        common.reset();
        year.reset();
        mdlQuxorDB::shutdown();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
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

    QString root, dir;
    ServiceDb::Connection common, year;
};

inline std::string engineName(const ::testing::TestParamInfo<qx::DbEngine> &i)
{
    return i.param == qx::DbEngine::Postgres ? std::string("Pg") : std::string("Sqlite");
}

}  // namespace qxrformstest
