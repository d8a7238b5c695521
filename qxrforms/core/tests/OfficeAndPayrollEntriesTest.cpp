// New office and payroll entries of the taxpayer list: the office's first
// tax file seeded with the tax calendar, the seed reader that takes only
// literals, the cash-closing file, and the payroll parameter checks.
#include "qxrforms/core/TaxpayerMaintenance.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

#include "testing/PrintQt.h"

namespace {

// Each test works in a newly built root without taxpayers, on the engine named by GetParam(), and
// opens the written databases itself to check them instead of relying on the returned status
// alone.
class OfficeAndPayrollEntries : public qxrtest::EngineRootTest
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {}, &err)) << err.toStdString();
    }
    void TearDown() override
    {
        RootFixture::TearDown();
    }
    qx::DbConnectionPtr open(const QString &path) { return qx::DbConnection::open(path, GetParam()); }
    // Flattens a query into one string, cells joined by | and rows by ;, so that a whole result is
    // compared at once. A null cell comes out as empty text, and a yes/no field that is set as -1.
    QString rows(const qx::DbConnectionPtr &cn, const QString &sql)
    {
        const ServiceDb::Rows r = ServiceDb::query(cn, sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out.join(u';');
    }
    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << e.toStdString();
    }
};

TEST_P(OfficeAndPayrollEntries, ANewOfficeHoldsTheSeededCalendar)
{
    // The kind is set to 6 before the office is made, the same module number that gives its folder
    // below.
    qxrtest::setKind(6);
    const TaxpayerMaintenance::Result r = TaxpayerMaintenance::newOffice(QStringLiteral("Mali Müşavirlik"), QStringLiteral("OFIS"), 2025);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.folder, QStringLiteral("OFIS.oto"));
    const QString dir = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("OFIS.oto/");
    for (const char *f : {"2025vergioto.wdb", "2025carioto.wdb", "2025logoto.wdb"})
        EXPECT_TRUE(DbFiles::exists(dir + QString::fromUtf8(f))) << f;
    const qx::DbConnectionPtr tax = open(dir + QStringLiteral("2025vergioto.wdb"));
    ASSERT_TRUE(tax);
    EXPECT_EQ(rows(tax, QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri")), QStringLiteral("9"));
    // Nine tax types times twelve months give 108 rows, all under one taxpayer code.
    EXPECT_EQ(rows(tax, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT [Mükellef Kodu]), MIN([Mükellef Kodu]) FROM Vergi_Hareketleri")),
              QStringLiteral("108|1|( MALİ MÜŞAVİR )"));
    EXPECT_EQ(rows(tax, QStringLiteral("SELECT Kodu, [Adı], [1047 - Varsayılan Tutar], [1048 - Varsayılan Tutar], Entegrasyon, "
                                       "[1047 - Damga Vergisi], [07 - Temmuz] FROM Vergi_Turleri "
                                       "WHERE Kodu IN ('GIB-0001', 'GIB-0010', 'GIB-0015') ORDER BY Kodu")),
              QStringLiteral("GIB-0001|YILLIK GELİR VERGİSİ|27.9|0|4|-1|-1;GIB-0010|KURUMLAR VERGİSİ|37.25|32.1|5|-1|0;"
                             "GIB-0015|K.D.V.  (GERÇEK USULDE)|18.55|0|1|-1|-1"));
    // Eight of the nine types show up, because a code with no row switched on forms no group. The
    // counts add up to 66 of the 108 rows.
    EXPECT_EQ(rows(tax, QStringLiteral("SELECT [Vergi Kodu], COUNT(*) FROM Vergi_Hareketleri WHERE ( ISIslem = True ) "
                                       "GROUP BY [Vergi Kodu] ORDER BY [Vergi Kodu]")),
              QStringLiteral("GIB-0000|12;GIB-0001|1;GIB-0010|1;GIB-0015|12;GIB-0032|4;SGK-0001|12;SGK-0002|12;SGK-0003|12"))
        << "July of the annual income tax and every month of the withholding are off";
    tax->close();
    // The office begins in 2025, so its cash is closed up to the day before, 31 December 2024; the
    // date is kept as a day number.
    EXPECT_EQ(TaxpayerMaintenance::ofisKasaTarihi(dir), qint32(qx::dayNumber(QDate(2024, 12, 31))));
    bool found = false;
    const QList<TaxpayerMaintenance::Year> years = TaxpayerMaintenance::yearsOf(6, QStringLiteral("OFIS.oto"), &found);
    ASSERT_TRUE(found);
    // Three files carry 2025 in their names, but they make one year, reported by its tax file.
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.front().file, QStringLiteral("2025vergioto.wdb"));
}

TEST_P(OfficeAndPayrollEntries, TheSeedReaderTakesLiteralsOnly)
{
    const QString path = root + QStringLiteral("seed.wdb");
    ASSERT_TRUE(qx::DbConnection::create(path, GetParam()));
    // The new file gets its tables from the repair, which returns 0 on success; without this step
    // there would be no Vergi_Hareketleri to fill.
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(6, 2, path, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
    const qx::DbConnectionPtr cn = open(path);
    ASSERT_TRUE(cn);
    const QString head = QStringLiteral("Mükellef Kodu\tVergi Kodu\tAy\tISIslem\r\n");
    // A good text returns its number of rows, here 2 with the empty last line not counted, and a
    // refused one returns -1. In the first case the doubled quote of 'O''Brien' is read as one; in
    // the last, three cells stand under four column names.
    struct Case {
        const char *name;
        QString body;
        int result;
    } const cases[] = {
        {"quotes and numbers", QStringLiteral("'O''Brien'\t'K-1'\t1\t1\r\n'X'\t'K-2'\t12\t0\r\n\r\n"), 2},
        {"pasted SQL", QStringLiteral("'A'\t'B'\t1); DROP TABLE Mukellef; --\t1\r\n"), -1},
        {"a lone quote", QStringLiteral("'A'B'\t'C'\t1\t1\r\n"), -1},
        {"a missing cell", QStringLiteral("'A'\t'B'\t1\r\n"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(TaxpayerMaintenance::prTabloDoldur(cn, QStringLiteral("[Vergi_Hareketleri]"), head + c.body, &error), c.result);
        EXPECT_EQ(error.isEmpty(), c.result >= 0) << error.toStdString();
    }
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Mükellef Kodu], Ay, ISIslem FROM Vergi_Hareketleri ORDER BY Ay")),
              QStringLiteral("O'Brien|1|-1;X|12|0"))
        << "a refused text writes none of its rows";
    // This also shows that the Mukellef table still exists, so the pasted DROP never ran: rows()
    // would report a failed query.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef")), QStringLiteral("0"));
    QString error;
    // A column that the table doesn't have refuses the text too, and the message names it.
    EXPECT_EQ(TaxpayerMaintenance::prTabloDoldur(cn, QStringLiteral("[Vergi_Hareketleri]"),
                                                 QStringLiteral("Yok Alan\r\n1\r\n"), &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("Yok Alan")));
}

TEST_P(OfficeAndPayrollEntries, APayrollFolderNameGetsTheLedgerChecks)
{
    qxrtest::setKind(4);
    for (const char *bad : {"../DIS", "A/B", "A\\B", ".."}) {
        SCOPED_TRACE(bad);
        const TaxpayerMaintenance::Result r =
            TaxpayerMaintenance::newPayroll(QStringLiteral("İşveren"), QString::fromUtf8(bad), 2024, QVariant());
        EXPECT_EQ(r.status, TaxpayerMaintenance::BadName);
    }
    // The apostrophe in P'1 must reach the database unchanged. The parameter set added further
    // down has another code, which the period checks depend on.
    const TaxpayerMaintenance::Result r =
        TaxpayerMaintenance::newPayroll(QStringLiteral("İşveren A.Ş."), QStringLiteral("ISV"), 2024, QStringLiteral("P'1"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QString file = mdlQuxorDB::puModulDir_str(4) + QStringLiteral("ISV.prs/2024prs.wdb");
    const qx::DbConnectionPtr cn = open(file);
    ASSERT_TRUE(cn);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Parametre Kodu] FROM PRS_Firma")), QStringLiteral("P'1"));
    cn->close();

    // The payroll parameters: none (the shipped set removed), a set without
    // a range, a set with one.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(9);
    ASSERT_TRUE(common);
    run(common, QStringLiteral("DELETE FROM PRS_ParametreDetay"));
    run(common, QStringLiteral("DELETE FROM PRS_ParametreAna"));
    // payrollParameters() answers 1 for no set, 2 for a set without a range and 0 when both are
    // there.
    EXPECT_EQ(TaxpayerMaintenance::payrollParameters(), 1);
    run(common, QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'GENEL' )"));
    EXPECT_EQ(TaxpayerMaintenance::payrollParameters(), 2);
    // Set GENEL gets two ranges, January to June for PuanNo 1 and July to December for PuanNo 2;
    // the different numbers matter to the cases at the end.
    run(common, QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, PuanNo, [İlk Tarih], [Son Tarih] ) "
                               "VALUES ( 1, 'GENEL', 1, ?, ? ), ( 1, 'GENEL', 2, ?, ? )"),
        {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 6, 30)), qx::dayNumber(QDate(2024, 7, 1)),
         qx::dayNumber(QDate(2024, 12, 31))});
    EXPECT_EQ(TaxpayerMaintenance::payrollParameters(), 0);

    // The employer's code was deleted from the sets: it gets the first set's.
    EXPECT_FALSE(TaxpayerMaintenance::payrollPeriodCovered(file, qint32(qx::dayNumber(QDate(2024, 3, 1)))));
    // March 2024 lies in a range of GENEL but wasn't covered while the file still held P'1, which
    // matches no set. After this call the file points to GENEL.
    ASSERT_TRUE(TaxpayerMaintenance::payrollFixParameterCode(file));
    // 1 January and 1 June fall in the PuanNo 1 range. 1 July 2024 lies only in the PuanNo 2 range
    // and so isn't covered, and 1 December 2023 comes before both.
    struct Case {
        QDate day;
        bool covered;
    } const cases[] = {{QDate(2024, 1, 1), true}, {QDate(2024, 6, 1), true}, {QDate(2024, 7, 1), false},
                       {QDate(2023, 12, 1), false}};
    for (const Case &c : cases)
        EXPECT_EQ(TaxpayerMaintenance::payrollPeriodCovered(file, qint32(qx::dayNumber(c.day))), c.covered)
            << c.day.toString().toStdString() << " (only the main timesheet's ranges count)";
}

QUXOR_ENGINE_SUITE(OfficeAndPayrollEntries);

}  // namespace
