/*
 * Prepares the books that the window tests run on and switches the main window to them. SmdFixture
 * writes a firm row into four year files; SmdYearFixture then calls beforeMain() and opens the
 * main window on 2017, so changes the switch must see belong in that hook. Statements reach a year
 * file through yearExec, and putRow builds on it for book rows. The year that a switch picks comes
 * from the handler listChooses installs, which resetModuleState clears again.
 */
#include "SmdFixture.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QWidget>

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void SmdFixture::SetUp()
{
    EngineTest::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    MdlCtlForm::bindThemeReceiver();
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    // The same years as in taxpayers(); a year added there needs its firm row here. Dates are
    // stored as day numbers.
    for (const int y : {2017, 2018, 2019, 2021})
        yearExec(y, QStringLiteral("INSERT INTO SMD_Firma ( [Adı], [Soyadı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) "
                                   "VALUES ( ?, ?, '692001', ?, ? )"),
                 {QStringLiteral("Örnek"), QStringLiteral("Serbest"), qx::dayNumber(QDate(y, 1, 1)),
                  qx::dayNumber(QDate(y, 12, 31))});
}

void SmdFixture::resetModuleState()
{
    quxor::setTaxpayerListHandler({});
    SmdRun::reset();
}

// Ends with a slash because callers append the file name directly.
QString SmdFixture::mukDir() const { return QFileInfo(yearFile(5, taxpayer(), 2017)).absolutePath() + QLatin1Char('/'); }

void SmdFixture::yearExec(int year, const QString &sql, const QVariantList &params)
{
    runOnFile(mukDir() + yearFileName(year), sql, params);
}

void SmdFixture::listChooses(int year)
{
    quxor::setTaxpayerListHandler(quxor::choosesTaxpayer(mukDir(), yearFileName(year), year, taxpayer()));
}

void SmdFixture::openMain(int year)
{
    SmdRun::setRights(8, 1);
    main_ = std::make_unique<FrmSmd_Ana>();
    // The list must have its answer before gMukSecim asks for the taxpayer.
    listChooses(year);
    ASSERT_TRUE(SmdGiris::gMukSecim(main_.get()));
}

void SmdFixture::TearDown()
{
    main_.reset();
    EngineTest::TearDown();
}

void SmdYearFixture::SetUp()
{
    SmdFixture::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    beforeMain();
    openMain(2017);
}

void SmdYearFixture::putRow(const char *table, std::initializer_list<std::pair<const char *, QVariant>> columns)
{
    QStringList names{QStringLiteral("RowID")};
    // The first row gets RowID 1. Until this increment id_ still holds the previous number, so
    // callers write id_ + 1 to name the row they are adding.
    QVariantList values{++id_};
    bool kontrol = false, number = false;
    for (const auto &[name, value] : columns) {
        const QString n = QString::fromUtf8(name);
        kontrol = kontrol || n == QLatin1String("Kontrol");
        number = number || n == QLatin1String("Evrak No");
        names << QLatin1Char('[') + n + QLatin1Char(']');
        values << (value.typeId() == QMetaType::QDate ? QVariant(qx::dayNumber(value.toDate())) : value);
    }
    if (!kontrol)
        names << QStringLiteral("Kontrol"), values << -1;
    if (!number)
        names << QStringLiteral("[Evrak No]"), values << QStringLiteral("E%1").arg(id_);
    // One placeholder per name: Tarih and Evrak Tipi alone give five, with RowID, Kontrol and
    // Evrak No added.
    yearExec(2017,
             QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                 .arg(QString::fromUtf8(table), names.join(QStringLiteral(", ")),
                      QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             values);
}
