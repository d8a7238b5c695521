/*
 * Builds two employers' files, leaves "ABC" chosen with its firm values loaded, and gives the
 * module's reset hook for the engine fixture.
 */
#include "PrsTestSupport.h"

#include "common/services/MdlQuxorGenel_Firm.h"
#include "prs/core/MdlPersonel_Hizmet.h"

void PrsDbTest::resetModuleState() { MdlPersonel::setYonlendirKodu(0); }

void PrsDbTest::SetUp()
{
    EngineTest::SetUp();
    // A fatal failure or skip in the base returns only from the base, so it is checked again here.
    if (HasFatalFailure() || IsSkipped())
        return;
    for (const char *name : {"XYZ", "ABC"}) {
        EngineFixture::choose(4, QString::fromUtf8(name), 2025);
        run(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi], [İş Kazaları] ) "
                           "VALUES ( ?, 'LTD', 'GENEL', ?, 2 )"),
            {QString::fromUtf8(name), day(2020, 1, 1)});
    }
    choose(QStringLiteral("ABC"));
}

void PrsDbTest::choose(const QString &name)
{
    EngineFixture::choose(4, name, 2025);
    bool ok = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &ok);
    ASSERT_TRUE(ok && firm);
    MdlQuxorGenel::setFirmValues(firm);
}
