// The month's declaration written from an employer's timesheets on both
// engines: a block per branch and law with the law's XML number, the file
// saved only when a block has persons, an earlier file kept when the checks
// fail or the overwrite is refused.
#include "PrsTestSupport.h"

#include "prs/core/MdlPrsAphb.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include <QtCore/QFile>

namespace {

using namespace MdlPrsRapor;

class PrsAphbWrite : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("UPDATE PRS_Firma SET [Adres] = 'Liman Cad. 7', [TC Kimlik No] = '10000000146', "
                           "[( SSK SİCİL NO ) M] = '2', [( SSK SİCİL NO ) İş Kolu] = '1071', [( SSK SİCİL NO ) Sıra No] = '1234567', "
                           "[( SSK SİCİL NO ) Kontrol] = '41'"));
        choose(QStringLiteral("ABC"));  // the firm values again, with the workplace
        for (const char *c : {"A1", "A2", "A3"}) {
            run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Meslek Kodu (İşkur)] ) "
                               "VALUES ( ?, 'Ayşe', ?, ?, 7411 )"),
                {QString::fromLatin1(c), QStringLiteral("Kaya") + QString::fromLatin1(c), day(2020, 1, 1)});
            run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, '10000000146' )"), {QString::fromLatin1(c)});
        }
        folder_ = path(QStringLiteral("_e-bildirge"));
    }
    void sheet(int id, const char *code, int month, int branch, int law)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                           "[İndirim Kanunu], [SSK Gün], [SSK Matrahı] ) VALUES ( ?, ?, ?, 1, ?, ?, 30, 1234.5 )"),
            {id, QString::fromLatin1(code), month, branch, law});
    }
    AphbSonuc write(QStringList &history, QString *file, const std::function<bool(const QString &)> &overwrite = {})
    {
        QString why;
        const AphbSonuc r = ps_xxx_aphb_new(year(), MdlQuxorGenel::firmValues().get(), 2025, 3, QStringLiteral("ABC"), folder_,
                                            overwrite, history, file, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        return r;
    }
    static QString read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? qx::decodeIso88599(f.readAll()) : QString();
    }
    QString folder_;
};

TEST_P(PrsAphbWrite, EachBranchAndLawOfTheMonthIsABlockAndTheFileIsSavedWhenOneHasPersons)
{
    // Branch 1 under no law and under law row 5 (5510); April is not March.
    sheet(1, "A1", 3, 1, 0);
    sheet(2, "A2", 3, 1, 5);
    sheet(3, "A3", 3, 1, 5);
    sheet(4, "A3", 4, 1, 0);
    QStringList history;
    QString file;
    ASSERT_EQ(write(history, &file), AphbYazildi) << history.join(u'\n').toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/ABCLTD_APHB_202503_ABC.xml"))) << file.toStdString();
    const QString xml = read(file);
    EXPECT_EQ(xml.count(QStringLiteral("<BILDIRGELER ")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("<BILDIRGELER BELGETURU=\"01\" KANUN=\"05510\">"))) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("SIRA=\"1\"")), 2) << "each block numbers its persons from 1";
    EXPECT_EQ(xml.count(QStringLiteral("PEK=\"1234.50\"")), 3);
    EXPECT_TRUE(history.isEmpty());
}

TEST_P(PrsAphbWrite, NoPersonsNoFileAndAFailedCheckOrARefusedOverwriteKeepTheEarlierFile)
{
    QStringList history;
    QString file;
    EXPECT_EQ(write(history, &file), AphbPersonelYok);
    EXPECT_FALSE(QFile::exists(file));
    sheet(1, "A1", 3, 1, 0);
    ASSERT_EQ(write(history, &file), AphbYazildi);
    const QString before = read(file);
    sheet(2, "A2", 3, 2, 0);
    int asked = 0;
    EXPECT_EQ(write(history, &file, [&](const QString &) { ++asked; return false; }), AphbUzerineYazma);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(read(file), before);
    // A person without identity and registration numbers: the checks say so, nothing is written.
    run(QStringLiteral("UPDATE PRS_Isci02 SET [TC Kimlik No] = '12345678901' WHERE Kodu = 'A2'"));
    history.clear();
    EXPECT_EQ(write(history, &file), AphbKontrolHatasi);
    EXPECT_EQ(history, QStringList({QStringLiteral("işveren:ABC LTD"), QStringLiteral(" kod:A2-> 'TckNo' veya 'Sicil No' zorunlu!.")}));
    EXPECT_EQ(read(file), before);
}

QUXOR_ENGINE_SUITE(PrsAphbWrite);

}  // namespace
