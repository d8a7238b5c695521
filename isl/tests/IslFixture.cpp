#include "IslFixture.h"

#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtWidgets/QWidget>

std::string islEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void IslFixture::SetUp()
{
    TempDirTest::SetUp();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(2);
    mdlQuxorDB::setModuleKind(2);
    mdlDBVersion::setEngine(engine());
    ServiceDb::setEngine(engine());
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    IslRun::reset();
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    MdlCtlForm::bindThemeReceiver();
    MdlQuxorGenel::Theme_Load(false);
    if (pg()) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxislwin"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{2, taxpayer(), 2018}, {2, taxpayer(), 2024}}, &err))
        << err.toStdString();
    for (const int y : {2018, 2024})
        yearExec(y, QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Soyadı], [İlk Tarih], [Son Tarih] ) VALUES ( ?, ?, ?, ? )"),
                 {QStringLiteral("Örnek"), QStringLiteral("İşletme"), qx::dayNumber(QDate(y, 1, 1)),
                  qx::dayNumber(QDate(y, 12, 31))});
}

void IslFixture::TearDown()
{
    IslMukellef::setListHandler({});
    IslRun::reset();
    MdlQuxorGenel::setFirmValues(nullptr);
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    ServiceDb::setEngine(qx::DbEngine::Sqlite);
    TempDirTest::TearDown();
}

QString IslFixture::mukDir() const
{
    const QString saved = mdlQuxorDB::puDataRoot_str();
    mdlQuxorDB::puDataRootSet(root());
    const QString d = mdlQuxorDB::puMukDirOf_str(2, taxpayer());
    mdlQuxorDB::puDataRootSet(saved);
    return d;
}

void IslFixture::yearExec(int year, const QString &sql, const QVariantList &params)
{
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(year), engine());
    ASSERT_TRUE(cn);
    QString e;
    ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << sql.toStdString() << ": " << e.toStdString();
    cn->close();
}

void IslFixture::choose(int year)
{
    IslMukellef::setListHandler([this, year]() {
        IslMukellef::ListChoice c;
        c.tag = QStringLiteral("Mükellef Seçildi");
        c.mukDir = mukDir();
        c.mukDos = yearFileName(year);
        c.year = year;
        c.aktifMuk = taxpayer();
        return c;
    });
}
