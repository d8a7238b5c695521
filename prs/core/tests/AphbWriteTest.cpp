// The month's declaration written from an employer's timesheets on both
// engines: a block per branch and law with the law's XML number, the file
// saved only when a block has persons, an earlier file kept when the checks
// fail or the overwrite is refused.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_OtoEnt.h"
#include "prs/core/MdlPrsAphb.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>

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

// The saved declaration marks the linked office client's premium obligation:
// employer -> linked general-ledger company -> its office folder and client.
TEST_P(PrsAphbWrite, TheSavedFileMarksTheLinkedOfficeClientsPremiumObligation)
{
    MdlPersonel::puOtoEntInfoBind();
    struct Unbind {
        ~Unbind() { MdlQuxorGenel::setOtoEntInfoHandler({}); }
    } unbind;
    const QString gl = QDir(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))).dirName();
    const QString glFile = mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC")) + QStringLiteral("2025muh.wdb");
    const qx::DbConnectionPtr glCn = qx::DbConnection::open(glFile, GetParam());
    ASSERT_TRUE(glCn);
    QString why;
    ASSERT_TRUE(ServiceDb::exec(glCn, QStringLiteral("DELETE FROM MUH_Firma"), {}, &why)
                && ServiceDb::exec(glCn, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [OTO_Dizin], [OTO_MukKod] ) "
                                                        "VALUES ( 'ABC', 'OFIS.oto', 'M01' )"),
                                   {}, &why))
        << why.toStdString();
    // The office's 2025 tax file: client M01 with the premium kind SGK-0001 every month.
    const QString officeDir = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("OFIS.oto/");
    ASSERT_TRUE(QDir().mkpath(officeDir));
    const QString taxPath = officeDir + QStringLiteral("2025vergioto.wdb");
    ASSERT_TRUE(qx::DbConnection::create(taxPath, GetParam()));
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(6, 2, taxPath, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
    const qx::DbConnectionPtr tax = qx::DbConnection::open(taxPath, GetParam());
    ASSERT_TRUE(tax);
    const auto taxRun = [&](const QString &sql, const QVariantList &values = {}) {
        QString e;
        EXPECT_TRUE(ServiceDb::exec(tax, sql, values, &e)) << e.toStdString();
    };
    taxRun(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Adı], Entegrasyon, [MUH Data Kaynağı], [Yıl] ) "
                          "VALUES ( 'M01', 'ABC', 3, ?, 2025 )"),
           {gl});
    taxRun(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, Entegrasyon ) VALUES ( 'SGK-0001', 6 )"));
    for (int m = 1; m <= 12; ++m)
        taxRun(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem ) "
                              "VALUES ( 'M01', 'SGK-0001', ?, True )"),
               {m});
    const auto declared = [&](int month) {
        const ServiceDb::Rows r = ServiceDb::query(
            tax, QStringLiteral("SELECT ISBeyan, [Beyan Tutar] FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'SGK-0001' ) AND ( Ay = ? )"),
            {month});
        return r.rows.isEmpty() ? QString()
                                : QString::number(r.rows.front().value(0).toBool()) + u'|' + r.rows.front().value(1).toString();
    };
    sheet(1, "A1", 3, 1, 0);
    sheet(2, "A2", 3, 1, 0);
    // Premiums of a row 100 + 200,5 + 10 + 20, less the incentive's 50: 280,50.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [SSK İşçi Payı] = 100, [SSK İşveren Payı] = 200.5, [İşsizlik İşçi Payı] = 10, "
                       "[İşsizlik İşveren Payı] = 20, [SSK Terkin Tutar] = 50"));
    const auto writeWith = [&](int integration, QStringList &history) {
        QString file, e;
        const AphbSonuc r = ps_xxx_aphb_new(year(), MdlQuxorGenel::firmValues().get(), 2025, 3, QStringLiteral("ABC"), folder_, {},
                                            history, &file, &e, integration);
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        return r;
    };
    QStringList history;
    // Not linked: the file alone, whatever the menu's tick.
    ASSERT_EQ(writeWith(1, history), AphbYazildi);
    EXPECT_EQ(declared(4), QStringLiteral("0|0"));
    run(QStringLiteral("UPDATE PRS_Firma SET Entegrasyon = 3, [Bağlantılı Firma] = ?"), {gl});
    choose(QStringLiteral("ABC"));
    // Linked, the tick off: still nothing in the office.
    ASSERT_EQ(writeWith(0, history), AphbYazildi);
    EXPECT_EQ(declared(4), QStringLiteral("0|0"));
    // Ticked: declared 15.03.2025, due (and marked) in April, with the month's premiums.
    ASSERT_EQ(writeWith(1, history), AphbYazildi);
    EXPECT_TRUE(history.isEmpty()) << history.join(u'\n').toStdString();
    EXPECT_EQ(declared(4), QStringLiteral("1|561"));
    EXPECT_EQ(declared(3), QStringLiteral("0|0")) << "the declaration's own month stays";
    // A client the office does not know: said in the history, the file still written.
    ASSERT_TRUE(ServiceDb::exec(glCn, QStringLiteral("UPDATE MUH_Firma SET [OTO_MukKod] = 'YOK'"), {}, &why));
    history.clear();
    EXPECT_EQ(writeWith(1, history), AphbYazildi);
    EXPECT_EQ(history, QStringList{QStringLiteral("OTOMASYON ilgili mükellef kaydı bulunamıyor!")});
    // The linked company's year file gone: its folder and file named.
    glCn->close();
    ASSERT_TRUE(DbFiles::rename(glFile, glFile + QStringLiteral(".eski")).ok());
    history.clear();
    EXPECT_EQ(writeWith(1, history), AphbYazildi);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history.front().endsWith(QStringLiteral(".muh/ dizininde '2025muh.wdb' dosyası bulunamıyor!..")))
        << history.front().toStdString();
    // The fixture's root back in its shape for the next test.
    EXPECT_TRUE(DbFiles::rename(glFile + QStringLiteral(".eski"), glFile).ok());
}

QUXOR_ENGINE_SUITE(PrsAphbWrite);

}  // namespace
