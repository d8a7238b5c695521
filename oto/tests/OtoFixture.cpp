/*
 * Prepares the office module for a test and puts its global state back afterwards. SetUp installs
 * the user's rights, lets the engine fixture create the year files, then writes each office's own
 * record and cash closing day and leaves no office chosen. A test then calls listChooses or
 * listAnswers, which replace the office list with a handler that replies at once and counts its
 * calls in listShown_. That handler, the rights reader and the OtoRun state are global, so
 * resetModuleState and TearDown clear them.
 */
#include "OtoFixture.h"

#include "oto/MdlOto_Mukellef.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QWidget>

namespace {

// The user's rights as the installation document gives them: every module
// and the office's three sub-module bits (general, current accounts, cash).
class OtoFixtureRights : public MdlNewWQKur::UsersDocumentReader
{
public:
    QString user(int, const QString &, const QString &) override { return QString(); }
    // 31 is 1 + 2 + 4 + 8 + 16, five bits set; the 7 below sets three.
    qint32 userModules(const QString &, const QString &) override { return 31; }
    qint32 userSubModules(int, const QString &, const QString &) override { return 7; }
};

}  // namespace

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void OtoFixture::SetUp()
{
    // Installed before the engine fixture starts, so the rights are already answered while it sets
    // up.
    MdlNewWQKur::setUsersDocumentReader(std::make_shared<OtoFixtureRights>());
    EngineTest::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    MdlCtlForm::bindThemeReceiver();
    // Theme_Load returns true on failure, hence the inverted check.
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    OtoRun::reset();
    // Must follow the reset, which would otherwise come after the rights had been set.
    OtoRun::setRights(31, 7);
    for (const auto &[name, year] : {std::pair{office(), 2024}, std::pair{office(), 2025}, std::pair{other(), 2024}})
        yearExec(name, year,
                 QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Entegrasyon, [Yıl] ) "
                                "VALUES ( ?, ?, 5, ? )"),
                 {MdlOto::maliMusavirKodu(), name, year});
    // With the closing day at 31 December 2023, movements dated in 2024 are still open.
    for (const QString &name : {office(), other()})
        ASSERT_TRUE(MdlQuxorGenel::FileSaveLngNumber(officeDir(name) + QStringLiteral("kasa.oto"),
                                                     qint32(qx::dayNumber(QDate(2023, 12, 31)))));
    // No office chosen yet, as at a module start.
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QString()) && mdlQuxorDB::puMukDirSet(QString()));
}

void OtoFixture::TearDown()
{
    EngineTest::TearDown();
    MdlNewWQKur::setUsersDocumentReader(nullptr);
}

void OtoFixture::resetModuleState()
{
    quxor::setTaxpayerListHandler({});
    quxor::closeTaxpayerList();
    OtoRun::reset();
    mdlQuxorDB::setCashYearProvider({});
}

QString OtoFixture::officeDir(const QString &name) const
{
    // The 2024 file serves to find the folder because both offices have that year.
    return QFileInfo(yearFile(6, name, 2024)).absolutePath() + QLatin1Char('/');
}

void OtoFixture::yearExec(const QString &name, int year, const QString &sql, const QVariantList &params)
{
    // Uses a connection of its own, so it works before any office has been chosen.
    qx::DbConnectionPtr cn = qx::DbConnection::open(officeDir(name) + yearFileName(year), engine());
    ASSERT_TRUE(cn);
    QString e;
    ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << sql.toStdString() << ": " << e.toStdString();
    cn->close();
}

void OtoFixture::listChooses(int year, const QString &name)
{
    const quxor::TaxpayerListHandler chooses = quxor::choosesTaxpayer(officeDir(name), yearFileName(year), year, name);
    // The handler captures this for the counter, so it must be removed before the fixture dies;
    // resetModuleState does that.
    quxor::setTaxpayerListHandler([this, chooses](bool copy, const QString &caption) {
        ++listShown_;
        return chooses(copy, caption);
    });
}

void OtoFixture::listAnswers(const QString &tag)
{
    quxor::setTaxpayerListHandler([this, tag](bool, const QString &) {
        ++listShown_;
        // Only the tag is filled in and the year is 0, so this reply names no office, unlike that
        // of listChooses.
        return quxor::TaxpayerChoice{tag, {}, {}, 0, {}, 0};
    });
}
