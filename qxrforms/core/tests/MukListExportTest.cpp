/*
 * Checks the export of a module's taxpayer list, from the year databases to the finished text
 * file. The fixture builds taxpayer folders, writes firm rows into some of the 2024 files and then
 * hides one taxpayer. The first test follows the data through all the steps: prMukListTablo()
 * gathers the visible taxpayers of a year into a table, prMukListDosya() turns that table into
 * bytes, and dosyaYaz() puts them on disk. The second reads the same taxpayers for other years and
 * checks how fields and columns are named.
 */
#include "QxrCoreTestSupport.h"

#include "qxrforms/core/MukListExport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include <QtCore/QFile>

namespace {

// Four general-ledger taxpayers whose list names sort apart with and without
// case: "alfa" and "Beta" with a 2024 year, "Zeta" only 2023, "Gizli" hidden.
class TaxpayerListExport : public qxrtest::EngineRootTest
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(
            root, {{3, "Beta", 2024}, {3, "alfa", 2024}, {3, "Zeta", 2023}, {3, "Gizli", 2024}, {3, "çam", 2024}}, &err))
            << err.toStdString();
        MdlQuxorGenel::MKLProcess(3, 0, 0);
        firm("Beta", "BETA TİCARET", "1111111111", "46.90");
        firm("alfa", "Alfa \"Ltd\"; Şti.", "2222222222", "62.01");
        firm("Gizli", "GİZLİ", "3333333333", "");
        // Gizli has a 2024 year and a firm row like the others, so only this move can keep it out
        // of the list.
        ASSERT_TRUE(TaxpayerMaintenance::moveTaxpayer(3, QStringLiteral("Gizli.muh"), 1).ok());
    }
    void TearDown() override
    {
        RootFixture::TearDown();
    }
    // Adds the firm row to a taxpayer's 2024 file. çam is never given one, which is what later
    // yields its row of empty cells.
    void firm(const char *folder, const QString &name, const char *vkn, const char *nace)
    {
        const QString path = mdlQuxorDB::puMukDirOf_str(3, QString::fromUtf8(folder)) + QStringLiteral("2024muh.wdb");
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::open(path, GetParam(), &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [Vergi Sicil No], [Faaliyet Kodu] ) VALUES ( ?, ?, ? )"),
                             {name, QString::fromUtf8(vkn), QString::fromUtf8(nace)}, &st))
            << st.message.toStdString();
        cn->close();
    }
};

TEST_P(TaxpayerListExport, TheYearsVisibleTaxpayersWithTheChosenFieldsSortedWithoutCase)
{
    int maximum = -1, last = -1;
    // The callback gets the position and the total. Three of the 2024 taxpayers are visible, so it
    // must end at 3 of 3; a -1 left in either variable would show that it never ran.
    const auto t = MukListExport::prMukListTablo(3, 2024,
                                                 {QStringLiteral("Adı"), QStringLiteral("Vergi Sicil No"),
                                                  QStringLiteral("adres"), QStringLiteral("Faaliyet Kodu")},
                                                 [&](int v, int m) {
                                                     maximum = m;
                                                     last = v;
                                                 });
    ASSERT_TRUE(t);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(last, 3);
    ASSERT_EQ(t->columnCount(), 5);
    EXPECT_EQ(t->columnName(0), "Açıklama");
    EXPECT_EQ(t->columnName(3), "Adres");
    EXPECT_EQ(t->columnName(4), "Faaliyet Kodu");
    ASSERT_EQ(t->rowCount(), 3);
    // By plain character codes Beta would come first, as B is 66 and a is 97; ignoring case puts
    // alfa before it.
    EXPECT_EQ(t->row(0), QStringList({"alfa", "Alfa \"Ltd\"; Şti.", "2222222222", "", "62.01"}));
    EXPECT_EQ(t->row(1), QStringList({"Beta", "BETA TİCARET", "1111111111", "", "46.90"}));
    // A year file without a firm row gives empty cells.
    EXPECT_EQ(t->row(2), QStringList({"çam", "", "", "", ""}));

    const QByteArray bytes = MukListExport::prMukListDosya(*t, QStringLiteral("Ayşe Demir"), 3, 2024);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), "kullanıcı : Ayşe Demir");
    EXPECT_EQ(lines.at(1), "modül     : Genel Muhasebe");
    EXPECT_EQ(lines.at(2), "Yıl       : 2024");
    EXPECT_EQ(lines.at(3), "");
    EXPECT_EQ(lines.at(4), "Açıklama;Adı;Vergi Sicil No;Adres;Faaliyet Kodu");
    // This name holds both the separator and quotes, so the cell is wrapped in quotes and its
    // inner ones are doubled. The empty address leaves two separators side by side.
    EXPECT_EQ(lines.at(5), "alfa;\"Alfa \"\"Ltd\"\"; Şti.\";2222222222;;62.01");
    EXPECT_FALSE(text.contains(QLatin1Char('\n') + QStringLiteral("kullanıcı")));
    EXPECT_EQ(text.count(QStringLiteral("\n")), text.count(QStringLiteral("\r\n")));

    // Written under a temporary name and renamed over an older file.
    const QString file = path(QStringLiteral("liste/2024.csv"));
    QString error;
    ASSERT_TRUE(MukListExport::dosyaYaz(file, "eski", &error)) << error.toStdString();
    ASSERT_TRUE(MukListExport::dosyaYaz(file, bytes, &error)) << error.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("liste/2024.csv")), bytes);
    // 2024.csv is a file, so nothing can be created below it, and the write must fail with a
    // message.
    EXPECT_FALSE(MukListExport::dosyaYaz(path(QStringLiteral("liste/2024.csv/alt.csv")), bytes, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("yazılamadı"))) << error.toStdString();
}

TEST_P(TaxpayerListExport, AnotherYearAndNoChoiceGiveTheNamesAlone)
{
    const auto t = MukListExport::prMukListTablo(3, 2023, {});
    ASSERT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->columnCount(), 1);
    EXPECT_EQ(t->row(0), QStringList({"Zeta"}));
    // A year that no taxpayer has still gives a table, one with no rows, and not a null result.
    EXPECT_EQ(MukListExport::prMukListTablo(3, 2031, {QStringLiteral("Adı")})->rowCount(), 0);
    // Payroll reads the activity code from its NACE field, under the same column.
    EXPECT_EQ(MukListExport::firmaAlani(QStringLiteral("Faaliyet Kodu"), 4), "Faaliyet Kodu(NACE Kodu)");
    EXPECT_EQ(MukListExport::firmaAlani(QStringLiteral("Faaliyet Kodu"), 2), "Faaliyet Kodu");
    EXPECT_EQ(MukListExport::kolonAdi(QStringLiteral("adres")), "Adres");
}

QUXOR_ENGINE_SUITE(TaxpayerListExport);

}  // namespace
