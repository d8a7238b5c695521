/*
 * Checks the payroll report data: the key and value bags filled for an employee, a month, a
 * relative and the firm, the payslip page built from them, the choice of its template file and the
 * small text and date helpers. The fixture writes one firm, three employees and four timesheet
 * rows, and the expected counts and orders rest on exactly these rows. Names holding markup and
 * password columns with a common prefix run through it, so that the tests can look for them in the
 * bags and the finished page. The helpers are tested last, without a database.
 */
#include "ReportDataSupport.h"

#include "common/data/RecordSet.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/services/MdlQuxorGenel_Pictures.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

namespace {

using namespace MdlQuxorOrtakRapor;

// A double quote, closing and opening script tags, an ampersand and a non-ASCII letter in one
// value: it must come out of the page's JSON unchanged and still not end the script it stands in.
const QString kHostileFirm = QStringLiteral("Acme \"Ltd\" </script><script>alert(1)</script> & Ortakları");
const QString kHostileName = QStringLiteral("Ali</script><b>");

class PayrollReportData : public ReportDataTest
{
protected:
    PayrollReportData() : ReportDataTest(4) {}
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the first insert.
        ReportDataTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The three password values share the prefix "gizli", which the tests search for. A new
        // secret column should get a value with the same prefix to be covered.
        run(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Vergi Sicil No], [Sistem Şifresi], [İşyeri Şifresi], [İşkur Şifre] ) "
                           "VALUES ( ?, '1234567890', 'gizli1', 'gizli2', 'gizli3' )"),
            {kHostileFirm});
        // P001 is still employed, P002 has left with reason 3, and P003 has no timesheet, so it
        // shows up only where employees are read without a month.
        employee("P001", kHostileName, "Yılmaz", QDate(2020, 2, 1), QDate(), 0);
        employee("P002", "Ayşe", "Demir", QDate(2021, 5, 3), QDate(2024, 3, 31), 3);
        employee("P003", "Can", "Öz", QDate(2022, 1, 1), QDate(), 0);
        // March gets three rows for two employees, as P001 has timesheet numbers 1 and 2. April
        // has a single row, which makes it the last month with rows. Adding a row here changes the
        // counts the tests expect.
        timesheet(1, "P001", 3, 1, 1);
        timesheet(2, "P002", 3, 1, 3);
        timesheet(3, "P001", 3, 2, 1);
        timesheet(4, "P001", 4, 1, 1);
        run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [Adı], [YakınTip], [Doğum Tarihi] ) "
                           "VALUES ( 7, 'P001', 'Zeynep', 2, ? )"),
            {day(1990, 4, 5)});
    }
    void employee(const char *kod, const QString &ad, const QString &soyad, const QDate &giris, const QDate &cikis,
                  int neden)
    {
        // An invalid exit date is bound as a null of type double, the type the day numbers have,
        // and not as day zero.
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi], "
                           "[İşten Çıkış Nedeni] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
            {QString::fromUtf8(kod), ad, soyad, qx::dayNumber(giris),
             cikis.isValid() ? QVariant(qx::dayNumber(cikis)) : QVariant(QMetaType(QMetaType::Double)), neden});
        // An employee is a card only with its row in each of the four tables.
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {QString::fromUtf8(kod)});
    }
    void timesheet(int id, const char *kod, int ay, int no, int ucret)
    {
        // Ids are given by the caller, while month and timesheet number together tell the rows of
        // one employee apart.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Ücret Tipi] ) "
                           "VALUES ( ?, ?, ?, ?, ? )"),
            {id, QString::fromUtf8(kod), ay, no, ucret});
    }
    QString htmlFolder() const { return root() + QStringLiteral("_data/_rapor/_personel/_html/"); }
};

TEST_P(PayrollReportData, KeysOfAnEmployeeAMonthARelativeAndTheFirm)
{
    // A photo on the card is saved as a bitmap beside the report.
    {
        // Written through an updatable record set because the picture helper works on the current
        // row. It returns 0 on success.
        qx::DbStatus st;
        qx::RecordSetPtr rs = qx::RecordSet::open(year(), QStringLiteral("SELECT * FROM PRS_Isci04 WHERE Kodu = 'P002'"),
                                                  qx::RecordSet::Mode::Updatable, &st);
        ASSERT_TRUE(rs) << st.message.toStdString();
        // The sides differ, so the size read back below would show swapped dimensions. The fill is
        // needed because a new QImage has undefined pixels.
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_EQ(MdlQuxorGenel::fnPictureSetToDB(rs, QStringLiteral("Resim"), img), 0);
    }
    ClsVals bag;
    QDate giris, cikis;
    // Both input and output: it names the bitmap to write, and the call empties it when the
    // employee has no photo.
    QString resim = path(QStringLiteral("foto.bmp"));
    ASSERT_TRUE(gPersonel_Bilgi_Al(bag, QStringLiteral("P002"), &giris, &cikis, resim).ok());
    EXPECT_EQ(bag.value("Isci_KODU").toString(), "P002");
    EXPECT_EQ(bag.value("Isci_ADI").toString(), "Ayşe");
    EXPECT_EQ(bag.value("Isci_GIRISTARIHI").toDate(), QDate(2021, 5, 3));
    EXPECT_EQ(bag.value("Isci_ISTENCIKISNEDENI").toInt(), 3);
    EXPECT_EQ(bag.value("Isci_IstenCikisNedeni_Txt").toString(), "Belirsiz süreli iş sözleşmesinin işçi tarafından feshi (istifa)");
    // The photo leaves only as the file. Its column must not become a key of the bag.
    EXPECT_FALSE(bag.Exists("Isci_RESIM"));
    EXPECT_EQ(giris, QDate(2021, 5, 3));
    EXPECT_EQ(cikis, QDate(2024, 3, 31));
    EXPECT_EQ(QImage(resim, "BMP").size(), QSize(8, 6));
    // An employee without a photo empties the path; an unknown code changes nothing.
    ClsVals other;
    ASSERT_TRUE(gPersonel_Bilgi_Al(other, QStringLiteral("P001"), &giris, &cikis, resim).ok());
    EXPECT_TRUE(resim.isEmpty());
    // A missing exit date comes back as day zero and not as an invalid date, so callers have to
    // compare with dayZero().
    EXPECT_EQ(cikis, qx::dayZero());
    const int before = other.Count();
    ASSERT_TRUE(gPersonel_Bilgi_Al(other, QStringLiteral("YOK"), &giris, &cikis, resim).ok());
    // An unknown code is a success that adds nothing, so a caller can notice it only by the bag.
    EXPECT_EQ(other.Count(), before);
    // The same employee twice into one bag repeats its keys.
    EXPECT_FALSE(gPersonel_Bilgi_Al(other, QStringLiteral("P001"), &giris, &cikis, resim).ok());

    // A month: one number per timesheet row, in code order.
    ClsVals month;
    PrsSayim n = gPersonel_Bilgi_Al_Dizili(month, 3);
    ASSERT_TRUE(n.ok()) << n.status.message.toStdString();
    EXPECT_EQ(n.sayi, 3);
    // P001 appears twice because it has two timesheets in March, and sorting by code puts both
    // before P002.
    EXPECT_EQ(month.value("Isci_KODU(1)").toString(), "P001");
    EXPECT_EQ(month.value("Isci_KODU(2)").toString(), "P001");
    EXPECT_EQ(month.value("Isci_KODU(3)").toString(), "P002");
    ClsVals all;
    // Month 0 reads the employees themselves, each once, so P003 is the third although it has no
    // timesheet.
    EXPECT_EQ(gPersonel_Bilgi_Al_Dizili(all, 0).sayi, 3);
    EXPECT_EQ(all.value("Isci_ADI(3)").toString(), "Can");
    ClsVals one;
    EXPECT_EQ(gPersonel_Bilgi_Al_Dizili(one, 3, QStringLiteral("P002")).sayi, 1);

    // Timesheet rows by number, then code; n counts the changes of employee.
    ClsVals puan;
    // The key carries the timesheet number after IsciPuan and the running number in brackets.
    // Sorted by number first, the rows are P001 and P002 with number 1, then P001 with number 2,
    // which gives IsciPuan2_PERSONELKODU(3).
    n = gPuantaj_Bilgi_Al_Dizili(puan, 3);
    ASSERT_TRUE(n.ok()) << n.status.message.toStdString();
    EXPECT_EQ(n.sayi, 3);
    EXPECT_EQ(puan.value("IsciPuan1_PERSONELKODU(1)").toString(), "P001");
    EXPECT_EQ(puan.value("IsciPuan1_PERSONELKODU(2)").toString(), "P002");
    EXPECT_EQ(puan.value("IsciPuan2_PERSONELKODU(3)").toString(), "P001");
    // The wage unit by its name: 3 is weekly.
    EXPECT_EQ(puan.value("IsciPuan1_UCRETTIPI(2)").toString(), "Haftalık");
    ClsVals last;
    // Zero means something else here than for the employees above: one month is picked, April with
    // its single row, and not all of them.
    EXPECT_EQ(gPuantaj_Bilgi_Al_Dizili(last, 0).sayi, 1);  // month 0: the last month with rows
    EXPECT_EQ(last.value("IsciPuan1_AITOLDUGUAY(1)").toInt(), 4);

    ClsVals rel;
    ASSERT_TRUE(gPrsYakin_Bilgi_Al(rel, 7).ok());
    EXPECT_EQ(rel.value("IsciYakini_ADI").toString(), "Zeynep");
    EXPECT_EQ(rel.value("IsciYakini_YAKINTIP").toInt(), 2);
    EXPECT_EQ(rel.value("IsciYakini_DOGUMTARIHI").toDate(), QDate(1990, 4, 5));

    ClsVals firm;
    ASSERT_TRUE(prFirmaField(firm).ok());
    EXPECT_EQ(firm.value("Mkl_ADI").toString(), kHostileFirm);
    EXPECT_EQ(firm.value("Mkl_VERGISICILNO").toString(), "1234567890");
    // Looks at the values and not at the key names, so a password stored under any key is found.
    for (const ClsVal &v : firm.items())
        EXPECT_FALSE(v.value().toString().startsWith("gizli")) << v.key().toStdString();
}

TEST_P(PayrollReportData, ThePayslipCarriesEveryValueAsTextOfItsScript)
{
    QString name;
    ASSERT_TRUE(prKestraneRaporDosya_str(QStringLiteral("UCRET_PUSULA"), name));
    EXPECT_EQ(name, "Ucret_Pusulasi.UCRET_PUSULA");
    qx::DbStatus st;
    // An empty employee code takes the whole month.
    const QString html = Kestrane_Pusula_HTML_Text({}, 3, QString(), &st);
    ASSERT_FALSE(html.isEmpty()) << st.message.toStdString();
    // March has three timesheet rows (two of one employee): three payslips,
    // the marker of the last copy left.
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"pusula\">")), 3);
    // Each copy is put in at the marker, so the marker has to survive the copying, once. The
    // marker of the variables is replaced and must be gone.
    EXPECT_EQ(html.count(QStringLiteral("<!-- Pusula_Cogalt -->")), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("<!-- Degiskenler -->")));
    // The hostile names end no script and open no tag: the page keeps the
    // template's own two scripts.
    EXPECT_EQ(html.count(QStringLiteral("</script>")), 2);
    EXPECT_EQ(html.count(QStringLiteral("<script")), 2);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    // Every assignment's value is JSON that reads back as it was given.
    const QString script = html.section(QStringLiteral("<script>"), 1, 1).section(QStringLiteral("</script>"), 0, 0);
    QHash<QString, QJsonValue> values;
    // Matches a name with an optional index, then everything up to the last semicolon. The
    // optional \r is for templates with Windows line ends, since the split is on \n alone.
    // Declarations such as "var Isci_ADI = new Array(4);" do not match because of the space after
    // var.
    static const QRegularExpression line(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*(?:\\[\\d+\\])?) = (.*);\\r?$"));
    for (const QString &l : script.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        QJsonParseError err;
        // QJsonDocument takes only an array or an object at the top, so the single value is
        // wrapped in brackets and read back as element 0.
        const QJsonDocument d = QJsonDocument::fromJson(("[" + m.captured(2) + "]").toUtf8(), &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << l.toStdString();
        values.insert(m.captured(1), d.array().at(0));
    }
    EXPECT_EQ(values.value("Mkl_ADI").toString(), kHostileFirm);
    // Payslips are indexed from 1. This is why three of them need an array of 4, with slot 0
    // unused.
    EXPECT_EQ(values.value("Isci_ADI[1]").toString(), kHostileName);
    EXPECT_EQ(values.value("Isci_GIRISTARIHI[1]").toString(), "01.02.2020");
    EXPECT_EQ(values.value("AitYil").toInt(), 2024);
    EXPECT_EQ(values.value("PersSayi").toInt(), 3);
    EXPECT_FALSE(values.contains("Mkl_SISTEMSIFRESI"));
    EXPECT_FALSE(html.contains(QStringLiteral("gizli")));
    EXPECT_TRUE(script.contains(QStringLiteral("var Isci_ADI = new Array(4);")));

    // A month without timesheet rows gives no page, employees or not.
    EXPECT_TRUE(Kestrane_Pusula_HTML_Text({}, 7, QString(), &st).isEmpty());
    // One employee of the month.
    const QString single = Kestrane_Pusula_HTML_Text({}, 3, QStringLiteral("P002"), &st);
    EXPECT_EQ(single.count(QStringLiteral("<div class=\"pusula\">")), 1);
}

TEST_P(PayrollReportData, TheTemplateIsTheStoredDefaultOfItsFolderOnly)
{
    // "Ikinci" sorts before "Ucret_Pusulasi", so the choice by name would differ from the one the
    // first test saw with a single template.
    QFile b(htmlFolder() + QStringLiteral("Ikinci.UCRET_PUSULA"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("<html></html>");
    b.close();
    QString name;
    ASSERT_TRUE(prKestraneRaporDosya_str(QStringLiteral("UCRET_PUSULA"), name));
    EXPECT_EQ(name, "Ikinci.UCRET_PUSULA");  // the first by name without a default
    // The stored default belongs to this connection, so the run calls below are given it
    // explicitly.
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    ASSERT_TRUE(prs);
    run(prs, QStringLiteral("INSERT INTO PRS_RprDefFile ( [DosyaUzantı], [Default] ) VALUES ( 'UCRET_PUSULA', "
                            "'Ucret_Pusulasi.UCRET_PUSULA' )"));
    ASSERT_TRUE(prKestraneRaporDosya_str(QStringLiteral("UCRET_PUSULA"), name));
    EXPECT_EQ(name, "Ucret_Pusulasi.UCRET_PUSULA");
    // A default that leads out of the template folder is refused as a failure. There is no fall
    // back to the first file by name, although two templates are there.
    run(prs, QStringLiteral("UPDATE PRS_RprDefFile SET [Default] = '../../ortak.wdb'"));
    // Cleared because the name still holds the earlier answer, which would hide whether the failed
    // call gave one.
    name.clear();
    EXPECT_FALSE(prKestraneRaporDosya_str(QStringLiteral("UCRET_PUSULA"), name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(prKestraneRaporDosya_str(QStringLiteral("YOK_UZANTI"), name));
}

QUXOR_ENGINE_SUITE(PayrollReportData);

// One call of SonTarihHesapla: the start date, the days, months and years to add, and the date it
// must give.
struct DateCase
{
    QDate from;
    int days, months, years;
    QDate expected;
};

// A plain TEST and not a TEST_P: these helpers need no database, so one run is enough for all
// engines.
TEST(PayrollTemplateText, DatesCarryAndMarkersAndVariablesAreRead)
{
    // A day the target month lacks runs over into the next one, where QDate::addMonths would stop
    // at the month's last day. 31 August 2022 plus six months is 31 February 2023, three days past
    // the 28th, so 3 March. The last two rows cross a year: month 13 of 2025 becomes January 2026,
    // and day 0 of January becomes 31 December.
    const DateCase dates[] = {
        {QDate(2023, 8, 31), 0, 6, 0, QDate(2024, 3, 2)},   // leap year: 31 February is 2 March
        {QDate(2022, 8, 31), 0, 6, 0, QDate(2023, 3, 3)},
        {QDate(2024, 4, 30), 1, 0, 0, QDate(2024, 5, 1)},
        {QDate(2024, 11, 15), 0, 2, 1, QDate(2026, 1, 15)},
        {QDate(2024, 1, 31), -31, 0, 0, QDate(2023, 12, 31)},
    };
    for (const DateCase &c : dates)
        EXPECT_EQ(SonTarihHesapla(c.from, c.days, c.months, c.years), c.expected) << c.from.toString().toStdString();

    // Markers are matched without regard to case, and the text between them is returned as it
    // stands.
    EXPECT_EQ(gBlok_Oku(QStringLiteral("a<!-- b -->XY<!-- E -->z"), QStringLiteral("<!-- B -->"), QStringLiteral("<!-- e -->")),
              "XY");
    // An end marker that comes before the start, or is missing as in the next check, gives an
    // empty text and not the rest of the page.
    EXPECT_EQ(gBlok_Oku(QStringLiteral("<e>x<b>"), QStringLiteral("<b>"), QStringLiteral("<e>")), "");
    EXPECT_EQ(gBlok_Oku(QStringLiteral("<b>x"), QStringLiteral("<b>"), QStringLiteral("<e>")), "");

    // The name is trimmed and compared without regard to case, so both first assignments fit "
    // BASLIK " and the first one wins. A value without quotes, as in the last check, reads as
    // empty.
    const QString t = QStringLiteral("$Baslik   =   \"Ücret Pusulası\" ; $baslik = \"ikinci\"; $Bos = ;");
    EXPECT_EQ(gDegiskenOku(t, QStringLiteral(" BASLIK ")), "Ücret Pusulası");
    EXPECT_EQ(gDegiskenOku(t, QStringLiteral("Yok")), "");
    EXPECT_EQ(gDegiskenOku(QStringLiteral("$x = 5"), QStringLiteral("x")), "");

    // Both states are read back, so a getter with a fixed answer would fail one of the two.
    gSonSecileniDirektAcSet(true);
    EXPECT_TRUE(gSonSecileniDirektAc_bln());
    gSonSecileniDirektAcSet(false);
    EXPECT_FALSE(gSonSecileniDirektAc_bln());
}

}  // namespace
