// A client's linked ledger company (its folder, its year file, whether the
// ledger's taxpayer list holds it in the working year), the office's years,
// the date window, the report templates and the main window's enabling rule.
#include "oto/core/MdlOto.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// The first two columns decide whether the menu is open and the third only the caption. A working
// year up to the cash year opens it, so 2024 against 2025 passes, while 2025 against 2024 closes
// both flags and brings the warning. Integration 5 captions it as receipts and 3 as invoices; 0
// and 2 give the neutral caption and keep the invoice flag off even in an open year.
TEST(OtoHelpersMenu, TheCashYearAndTheOfficesLedgerRuleTheMenu)
{
    // The whole text is compared, with the working year 2025 filled in and the \r\n break, so a
    // change of wording or line ending in the rule must be repeated here.
    const QString warning = QStringLiteral(
        "'2025' yılına 'Makbuz/Fatura', para ile ilgili herhangi bir işlem yapılamaz!\r\nÖncelikle 'Kasa Devri' yapılmalı...");
    struct Case {
        int year, cashYear, integration;
        bool genel, fatura;
        const char *caption;
        QString warning;
    } const cases[] = {
        {2024, 2024, 5, true, true, "Makbuz İşlemleri", {}},
        {2024, 2025, 3, true, true, "Fatura İşlemleri", {}},
        {2024, 2024, 0, true, false, "Fatura / Makbuz", {}},
        {2024, 2024, 2, true, false, "Fatura / Makbuz", {}},
        {2025, 2024, 5, false, false, "Makbuz İşlemleri", warning},
        {2025, 2024, 0, false, false, "Fatura / Makbuz", warning},
    };
    for (const Case &c : cases) {
        // The rows share the same four checks, so the trace is what tells which one failed.
        SCOPED_TRACE(testing::Message() << c.year << " against " << c.cashYear << ", integration " << c.integration);
        const MdlOto::MenuDurumu d = MdlOto::menuDurumu(c.year, c.cashYear, c.integration);
        EXPECT_EQ(d.genel, c.genel);
        EXPECT_EQ(d.fatura, c.fatura);
        EXPECT_EQ(d.faturaCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(d.uyari, c.warning);
    }
}

// The expected values fit the year of the day after the closing: 31 December 2023 opens 2024,
// while a closing on 30 June 2024 stays in 2024.
TEST(OtoHelpersMenu, TheCashYearFollowsTheLastClosingDay)
{
    EXPECT_EQ(MdlOto::kasaYili(qint32(qx::dayNumber(QDate(2023, 12, 31)))), 2024);
    EXPECT_EQ(MdlOto::kasaYili(qint32(qx::dayNumber(QDate(2024, 6, 30)))), 2024);
    // Day number 0 falls at the end of 1899. As menuDurumu() closes the menu for a year above the
    // cash year, 1899 closes it for every year in real use.
    EXPECT_EQ(MdlOto::kasaYili(0), 1899) << "no 'kasa.oto' allows no real working year";
}

// The office OFIS with clients linked to the general-ledger taxpayer ABC
// (listed in 2024) and to the freelance-ledger taxpayer SMD (listed in 2023
// only), both beside it in the data root.
class OtoHelpersLink : public OtoDbTest
{
protected:
    // Each entry is module kind, name and year. SMD has 2023 only, so a link to it exists on the
    // card but does not count in the working year 2024.
    Taxpayers taxpayers() const override
    {
        return {{6, QStringLiteral("OFIS"), 2024}, {3, QStringLiteral("ABC"), 2024}, {5, QStringLiteral("SMD"), 2023}};
    }
    // The date test applies a window that lives in the module and not in the fixture, so it would
    // carry over into later tests if it were not cleared.
    void resetModuleState() override { MdlQuxorGenel::MinMaxDateClear(); }
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure or a skip inside the base SetUp() returns only from that function.
        // Without this check the lists would be read from a data root that may not have been set
        // up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The lists as the taxpayer list window leaves them, read from the folders.
        for (int kind : {3, 5, 6})
            MdlQuxorGenel::MKLProcess(kind, 0, 0);
    }
};

// Finding the folder and opening the year file are separate steps. The folder is worked out from
// the card alone, so M5 gets a path although no YOK.muh was made, while opening needs the year
// file to be there.
TEST_P(OtoHelpersLink, TheLinkedCompanysFolderAndYearFile)
{
    client(QStringLiteral("M1"), QStringLiteral("Bir"), 3, QStringLiteral("ABC.muh"));
    client(QStringLiteral("M2"), QStringLiteral("İki"), 5, QStringLiteral("SMD.smd"));
    // Kind 0 means no link, and it wins over the folder name still on the card: M3 gets an empty
    // path.
    client(QStringLiteral("M3"), QStringLiteral("Üç"), 0, QStringLiteral("ABC.muh"));
    // A folder name that steps out of the module's folder gives no path at all, rather than a
    // shortened or corrected one.
    client(QStringLiteral("M4"), QStringLiteral("Dört"), 3, QStringLiteral("../ABC.muh"));
    client(QStringLiteral("M5"), QStringLiteral("Beş"), 3, QStringLiteral("YOK.muh"));
    const QString muh = mdlQuxorDB::puModulDir_str(3) + QStringLiteral("ABC.muh/");
    struct Case {
        const char *code;
        QString folder;
    } const cases[] = {
        {"M1", muh},
        {"M2", mdlQuxorDB::puModulDir_str(5) + QStringLiteral("SMD.smd/")},
        {"M3", {}},
        {"M4", {}},
        {"M5", mdlQuxorDB::puModulDir_str(3) + QStringLiteral("YOK.muh/")},
        {"YOK", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MdlOto::puMukDataDizin_str(QString::fromUtf8(c.code)), c.folder);
    }

    QString error;
    // The result is an empty pointer on failure, with the reason in error, so the pointer has to
    // be tested before linked->path() is used.
    qx::DbConnectionPtr linked = MdlOto::CodeToMukCN(QStringLiteral("M1"), 2024, {}, &error);
    ASSERT_TRUE(linked) << error.toStdString();
    // Both sides are normalised first, so only the place counts and not the way separators are
    // written. The file name is the year followed by the module's ending: 2024 gives 2024muh.wdb.
    EXPECT_EQ(QDir::cleanPath(linked->path()), QDir::cleanPath(muh + QStringLiteral("2024muh.wdb")));
    EXPECT_TRUE(linked->tableExists(QStringLiteral("MUH_Firma"))) << "the file is the ledger's, repaired to its schema";
    linked->close();

    // ABC is set up for 2024 only, so the link and the folder are good here and just the year is
    // missing.
    EXPECT_FALSE(MdlOto::CodeToMukCN(QStringLiteral("M1"), 2023, {}, &error));
    EXPECT_EQ(error, QStringLiteral("İlgili Mükellefin yıl dosyası bulunamadı!"));
    EXPECT_FALSE(DbFiles::exists(muh + QStringLiteral("2023muh.wdb"))) << "a missing year is not made";
    for (const char *code : {"M3", "M4", "YOK"}) {
        SCOPED_TRACE(code);
        // The text of the 2023 attempt is still in error. Unless it is emptied, the check for a
        // message below would pass even if the call wrote nothing.
        error.clear();
        EXPECT_FALSE(MdlOto::CodeToMukCN(QString::fromUtf8(code), 2024, {}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// The expected number is a sum: 1 when the office's own link is on the ledger's list in the
// working year, 2 when the client's is. Both give 3 and neither gives 0. The office's own code
// always earns the 2 in these cases, even with kind 0 on its card, so it gives 2 unlinked and 3
// when listed.
TEST_P(OtoHelpersLink, TheIntegrationStateOfTheOfficeAndAClient)
{
    const QString office = MdlOto::maliMusavirKodu();
    client(QStringLiteral("LISTED"), QStringLiteral("Bir"), 3, QStringLiteral("ABC.muh"));
    client(QStringLiteral("OTHERYEAR"), QStringLiteral("İki"), 5, QStringLiteral("SMD.smd"));
    client(QStringLiteral("NONE"), QStringLiteral("Üç"), 0);
    struct Case {
        const char *name;
        int officeKind;
        const char *officeFolder;
        const char *code;
        int expected;
    } const cases[] = {
        {"office listed, client not linked", 3, "ABC.muh", "NONE", 1},
        {"office listed, client listed", 3, "ABC.muh", "LISTED", 3},
        {"office not linked, client listed", 0, "", "LISTED", 2},
        {"office linked to a year the list lacks", 5, "SMD.smd", "OTHERYEAR", 0},
        {"office not linked, the office's own code", 0, "", nullptr, 2},
        {"office listed, the office's own code", 3, "ABC.muh", nullptr, 3},
        {"office on a folder the list lacks", 3, "XYZ.muh", "NONE", 0},
    };
    // The office's card is made once and then changed by each case, so a case must set both kind
    // and folder or it would inherit those of the case before.
    client(office, QStringLiteral("Büro"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("UPDATE Mukellef SET Entegrasyon = ?, [MUH Data Kaynağı] = ? WHERE ( [Mükellef Kodu] = ? )"),
            {c.officeKind, QString::fromUtf8(c.officeFolder), office});
        // A null code in the table stands for the office itself, whose code is known only at run
        // time.
        EXPECT_EQ(MdlOto::puEntegrasyonDurum_int(c.code ? QString::fromUtf8(c.code) : office), c.expected);
    }
}

TEST_P(OtoHelpersLink, TheOfficesYearsFromItsList)
{
    // Starts at a value that is no year, so the 2024 expected below can only have been written by
    // the call.
    int last = -1;
    const QList<QVariantList> years = MdlOto::puMukYilListe_var(last);
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.front(), (QVariantList{2024, 2024}));
    EXPECT_EQ(last, 2024);
}

// The answer is true for a date outside the window, not for a good one. Both end days belong to
// the window, and a date may come as a QDate, as dd.MM.yyyy text or as a day number.
TEST_P(OtoHelpersLink, ADateOutsideTheWorkingYear)
{
    // OTO_DateCheck() gets only the date and reads the window from the module, so the window must
    // be applied before the first check.
    MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31)), QVariant());
    struct Case {
        QVariant date;
        bool outside;
    } const cases[] = {
        {QDate(2024, 1, 1), false},
        {QDate(2024, 12, 31), false},
        {QStringLiteral("15.06.2024"), false},
        {qx::dayNumber(QDate(2024, 3, 1)), false},
        {QDate(2023, 12, 31), true},
        {QDate(2025, 1, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        EXPECT_EQ(MdlOto::OTO_DateCheck(c.date), c.outside);
    }
}

// Report templates: the office folder, the template source folder of the data root.
class OtoHelpersReport : public OtoDbTest
{
protected:
    // The tests install choosers that capture their local variables by reference. One left in
    // place would refer to variables that ended with the test.
    void resetModuleState() override { (void)MdlOto::setRaporSecici({}); }
    QString office() const { return mdlQuxorDB::puMukDir_str(); }
    QString source() const { return mdlQuxorDB::puModulDir_str(6) + QStringLiteral("_otokaynak/"); }
    // The folder and the name are joined as they are, so the folder must end in a slash. The file
    // holds its own name as content; these tests look only at names and places.
    void put(const QString &folder, const QString &name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
};

// The star stands for the start of the name, so only the monthly plan matches; the yearly one ends
// differently. With one match the chooser must not be called, which the counter proves.
TEST_P(OtoHelpersReport, OneTemplateIsTakenWithoutAsking)
{
    put(office(), QStringLiteral("oto.aylikodemeplani.qxr"));
    put(office(), QStringLiteral("oto.yillikodemeplani.qxr"));
    int asked = 0;
    (void)MdlOto::setRaporSecici([&asked](const QStringList &) { return ++asked, 0; });
    QString path;
    EXPECT_TRUE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("*aylikodemeplani"), path));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(path, office() + QStringLiteral("oto.aylikodemeplani.qxr"));
}

// The files are written in the wrong order, yet they are offered sorted and without their ending.
// The .fr3 file is left out; otherwise oto.mkb1 would appear twice. The answer is an index into
// the offered names, so 1 picks oto.mkb2, and -1 is a cancel.
TEST_P(OtoHelpersReport, SeveralAreOfferedByNameAndCancelChoosesNone)
{
    put(office(), QStringLiteral("oto.mkb2.qxr"));
    put(office(), QStringLiteral("oto.mkb1.qxr"));
    put(office(), QStringLiteral("oto.mkb1.fr3"));
    QStringList offered;
    int answer = 1;
    (void)MdlOto::setRaporSecici([&](const QStringList &names) { return offered = names, answer; });
    QString path;
    EXPECT_TRUE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("oto.mkb"), path));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("oto.mkb1"), QStringLiteral("oto.mkb2")}));
    EXPECT_EQ(path, office() + QStringLiteral("oto.mkb2.qxr"));
    answer = -1;
    // The path still holds the first choice. Emptying it lets the last check show that a cancel
    // writes nothing there.
    path.clear();
    EXPECT_FALSE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("oto.mkb"), path));
    EXPECT_TRUE(path.isEmpty());
}

TEST_P(OtoHelpersReport, MissingTemplatesComeFromTheSourceFolderOrAreReported)
{
    // Neither folder holds a form at first (the shipped ones taken away).
    for (const QString &dir : {source(), office()})
        for (const QString &f : QDir(dir).entryList({QStringLiteral("oto.*.qxr")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dir + u'/' + f));
    // Must exist before the first call, so that the message box is recorded here instead of being
    // shown.
    qx::ScriptedMessages messages;
    QString path;
    EXPECT_FALSE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("oto.ftr"), path));
    // Fatal on purpose: the lines below read the last message, which needs at least one in the
    // list.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Rapor Dosyası Bulunamadı"));
    EXPECT_EQ(messages.shown().last().icon, qx::IconCritical);

    put(source(), QStringLiteral("oto.ftr1.qxr"));
    put(source(), QStringLiteral("oto.mkb1.qxr"));
    // The office folder still has no such form, so the call copies it from the source folder and
    // returns the path of the copy, not of the source.
    EXPECT_TRUE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("oto.ftr"), path));
    EXPECT_EQ(path, office() + QStringLiteral("oto.ftr1.qxr"));
    EXPECT_TRUE(QFile::exists(path)) << "copied into the office folder";
    EXPECT_FALSE(QFile::exists(office() + QStringLiteral("oto.mkb1.qxr"))) << "only the kind's templates are copied";
    // Still the one message from the first call: finding the form in the source folder is a normal
    // success and says nothing.
    EXPECT_EQ(messages.count(), 1);

    EXPECT_FALSE(MdlOto::Oto_RaporDosyaSec(QStringLiteral("../oto.ftr"), path)) << "a kind is no path";
}

QUXOR_ENGINE_SUITE(OtoHelpersLink);
// These tests work on template files and not on tables, so a single engine is enough.
QUXOR_ENGINE_SUITE_ON(OtoHelpersReport, qx::DbEngine::Sqlite);

}  // namespace
