// The bulk employment-start and employment-end batches of an employer on both
// engines: who is due, the documents byte for byte against golden files, the
// refusals (workplace, missing values, several groups in a period), the end
// batch's periods (the previous year's file, the exit month's timesheet made
// on request) and the flags cleared only for the batch's employees.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_XmlBildirge.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

using namespace MdlPersonel;

// The tests follow the path of a real batch: employee() and sheet() store the input, due() picks
// the employees, build() makes the document and saved() writes it and reads it back for comparison
// with golden(). The firm values and the active month are shared application state that SetUp()
// sets and some tests change.
class XmlBildirge : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here before the database is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        // These fields give the employer a complete workplace registration. Without one the batch
        // is refused, as the cases with an empty intermediary code show, and no document would
        // come out to compare.
        run(QStringLiteral("UPDATE PRS_Firma SET [Adres] = 'Liman Cad. 7 Konak/İzmir', [( SSK SİCİL NO ) M] = '2', "
                           "[( SSK SİCİL NO ) İş Kolu] = '1071', [( SSK SİCİL NO ) Yeni] = '01', [( SSK SİCİL NO ) Eski] = '01', "
                           "[( SSK SİCİL NO ) Sıra No] = '1234567', [( SSK SİCİL NO ) İl] = '035', [( SSK SİCİL NO ) İlçe] = '01', "
                           "[( SSK SİCİL NO ) Kontrol] = '41', [( SSK SİCİL NO ) Aracı Kodu] = '000', [CSGBIskolu] = 9"));
        choose(QStringLiteral("ABC"));
        // MinMaxDate() hands out the shared active period by reference, so this assignment sets
        // the active month for the code under test as well.
        MdlQuxorGenel::MinMaxDate().month = 3;
    }
    // Stores an employee across the four PRS_Isci tables along with a timesheet definition. An
    // exit of 0 is stored as NULL, meaning no exit date. The code must have a digit as its second
    // character, since the identity number is built from it.
    void employee(const char *code, const char *name, double entry, int startFlag, double exit = 0, int endFlag = 0,
                  qint64 job = 241101, const QString &department = QStringLiteral("Muhasebe"))
    {
        const QString c = QString::fromLatin1(code);
        // Code G4 alone gets disability type 2, which gives the start batch one employee who
        // differs from the rest in that value.
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [E-Giriş], [Çıkış Tarihi], [E-Çıkış], "
                           "[İşten Çıkış Nedeni], [Meslek Kodu (İşkur)], [Görevi], [Sakatlık İndirim Tipi] ) "
                           "VALUES ( ?, ?, 'Şahin', ?, ?, ?, ?, 4, ?, 2, ? )"),
            {c, QString::fromUtf8(name), entry, startFlag, exit > 0 ? QVariant(exit) : QVariant(), endFlag, job,
             c == QStringLiteral("G4") ? 2 : 0});
        // The digit of the code completes an 11-digit number: G1 gets 10000000141 and G4 gets
        // 10000000144.
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No], [Öğrenim Durumu], [Mezuniyet Yılı], [Mezuniyet Bölümü] ) "
                           "VALUES ( ?, ?, 4, '2015', ? )"),
            {c, QStringLiteral("1000000014") + QString::number(int(c.at(1).digitValue())), department});
        for (const char *t : {"PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {c});
        // Dates are day counts from 30 December 1899, and the definition goes into the month of
        // entry. An employee who entered on 1 January 2020 therefore has a definition for January
        // and none for a March exit.
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                           "VALUES ( ?, ?, 1, '1', 30000, 4, 30 )"),
            {c, int(QDate(1899, 12, 30).addDays(qint64(entry)).month())});
        // An ASSERT in a helper leaves the helper, not the test that called it, so the test would
        // run on after a failure here.
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    }
    // Adds a stored timesheet with puantaj number 1. Branch and reason together form the group
    // that decides whether several sheets of a month can be added up.
    void sheet(const char *code, int month, int branch, int reason, int missing, double wage,
               double bonus)
    {
        // The counter is static, so row ids run on from 101 across tests and two sheets of the
        // same employee and month never collide.
        static int id = 100;
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                           "[Eksik Gün Nedeni], [Eksik Gün], [SSK Yalın Ücret], [SSK Prim İkramiye] ) VALUES ( ?, ?, ?, 1, ?, ?, ?, ?, ? )"),
            {++id, QString::fromLatin1(code), month, branch, reason, missing, wage, bonus});
    }
    // The reference day is a parameter, which keeps the choice of employees independent of the
    // system clock.
    QList<XmlBildirgeSatir> due(int type, double today)
    {
        QList<XmlBildirgeSatir> rows;
        QString why;
        EXPECT_TRUE(puXmlBildirgeSatirlari(year(), type, MdlQuxorGenel::firmValues().get(), today, &rows, &why))
            << why.toStdString();
        return rows;
    }
    // The call is expected to return true even for a batch that is refused. A refusal shows as
    // entries in messages and an empty xml, so tests have to look at both.
    XmlBildirgeSonuc build(int type, const QList<XmlBildirgeSatir> &rows, bool timesheets = false)
    {
        XmlBildirgeSonuc out;
        QString why;
        EXPECT_TRUE(puXmlBildirgeOlustur(type, MdlQuxorGenel::firmValues().get(), rows, year(), 2025, mdlQuxorDB::puMukDir_str(),
                                         timesheets, &out, &why))
            << why.toStdString();
        return out;
    }
    static QStringList codes(const QList<XmlBildirgeSatir> &rows)
    {
        QStringList c;
        for (const XmlBildirgeSatir &r : rows)
            c << r.value(QStringLiteral("KODU")).toString();
        return c;
    }
    // The file is opened without text translation, so encoding and line endings count in the
    // comparison.
    static QByteArray golden(const char *name)
    {
        QFile f(QStringLiteral(QUXOR_SOURCE_DIR "/prs/core/tests/golden/") + QString::fromLatin1(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes the document through the production save routine and returns the bytes on disk, so
    // the golden comparison covers the file's encoding as well as its text.
    QByteArray saved(int type, const QString &xml)
    {
        QString file, why;
        EXPECT_EQ(puXmlBildirgeKaydet(MdlQuxorGenel::firmValues().get(), QStringLiteral("ABC"), path(QStringLiteral("out")), type,
                                      xml, {}, &file, &why),
                  XmlKaydedildi)
            << why.toStdString();
        // The file name carries the real current date, unlike due(), which is given its day. A
        // start batch is named ABCLTD_EGRS_, the date as yyyyMMdd, then _ABC.xml.
        const QString stamp = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        EXPECT_EQ(QFileInfo(file).fileName(),
                  QStringLiteral("ABCLTD_%1_%2_ABC.xml").arg(type == kXmlCikis ? QStringLiteral("ECKS") : QStringLiteral("EGRS"), stamp));
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds the fixed-width prefix of a message about an employee: 16 characters for the
    // employer, 10 blanks and 21 for the employee. Messages about the workplace carry the employer
    // part alone.
    static QString label(const char *name)
    {
        // The employer laid out to 15 and a blank, 10 blanks, the employee to 20 and a blank.
        return QStringLiteral("ABC LTD         ") + QString(10, u' ') + QString::fromUtf8(name).leftJustified(20) + u' ';
    }
};

TEST_P(XmlBildirge, TheStartBatchOfTheEmployeesDueMatchesItsGoldenFile)
{
    employee("G1", "Ayşe", day(2025, 3, 12), 1);
    employee("G2", "Berk", day(2025, 3, 1), 1);                 // entry before today: not due
    employee("G3", "Cem", day(2025, 3, 20), 0);                 // notice already made
    // The different occupation code and the Turkish letters in the department make this second
    // record exercise values that the first one leaves at their defaults.
    employee("G4", "Deniz", day(2025, 3, 14), 1, 0, 0, 241103, QStringLiteral("İşletme"));
    const QList<XmlBildirgeSatir> rows = due(kXmlGiris, day(2025, 3, 10));
    ASSERT_EQ(codes(rows), (QStringList{QStringLiteral("G1"), QStringLiteral("G4")}));
    const XmlBildirgeSonuc out = build(kXmlGiris, rows);
    ASSERT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
    EXPECT_EQ(out.codes, codes(rows));
    const QByteArray bytes = saved(kXmlGiris, out.xml);
    EXPECT_EQ(bytes, golden("xml-giris.xml")) << bytes.toStdString();
    // A department longer than the batch takes is cut to its 100 characters.
    QList<XmlBildirgeSatir> one{rows.first()};
    // The 120 characters are cut to 60 Ç and 40 x. Ç takes two bytes in UTF-8, so a limit counted
    // in bytes would stop after 50 letters and fail here.
    const QString longDept = QString(60, u'Ç') + QString(60, u'x');
    one.first().insert(QStringLiteral("MEZUNIYETBOLUMU"), longDept);
    // The closing quote is part of the expected text; without it an uncut department would match
    // too.
    EXPECT_TRUE(build(kXmlGiris, one).xml.contains(QStringLiteral("MEZUNIYETBOLUMU=\"") + longDept.left(100) + u'"'));
    // Building touches no flag: the list clears them once the file is written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci01 WHERE [E-Giriş] = 1")), 3);
}

TEST_P(XmlBildirge, TheEndBatchCarriesThePreviousAndTheExitMonthAndMatchesItsGoldenFile)
{
    employee("C1", "Ayşe", day(2020, 1, 1), 0, day(2025, 3, 10), 1);
    employee("C2", "Berk", day(2020, 1, 1), 0, day(2025, 3, 5), 1);    // no timesheets: zeros
    employee("C3", "Cem", day(2020, 1, 1), 0, day(2025, 2, 20), 1);    // more than ten days ago: not due
    employee("C4", "Deniz", day(2020, 1, 1), 0, day(2025, 3, 11), 0);  // notice already made
    sheet("C1", 2, 1, 0, 0, 30000.5, 0);
    // This sheet and the next share branch 1 and reason 13, so they are one group and their wages
    // come to 10,000 + 500 = 10,500. Different reasons in one month would refuse the batch
    // instead.
    sheet("C1", 3, 1, 13, 20, 10000, 250.25);
    sheet("C1", 3, 1, 13, 1, 500, 0);  // a second timesheet of the same group adds up
    const QList<XmlBildirgeSatir> rows = due(kXmlCikis, day(2025, 3, 12));
    ASSERT_EQ(codes(rows), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
    const XmlBildirgeSonuc out = build(kXmlCikis, rows);
    ASSERT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
    const QByteArray bytes = saved(kXmlCikis, out.xml);
    EXPECT_EQ(bytes, golden("xml-cikis.xml")) << bytes.toStdString();
}

// A1 and A2 are due in both batches, so the same data can be run as a start and as an end. The
// start batch reports nothing about A1, because several timesheet groups matter only where periods
// are reported.
TEST_P(XmlBildirge, MissingValuesAndSeveralGroupsRefuseTheBatchWithOneMessageEach)
{
    employee("A1", "Ayşe", day(2025, 3, 12), 1, day(2025, 3, 10), 1);
    employee("A2", "Berk", day(2025, 3, 13), 1, day(2025, 3, 11), 1, 0);  // no occupation code
    sheet("A1", 3, 1, 0, 0, 1000, 0);
    sheet("A1", 3, 1, 13, 5, 200, 0);  // a second (branch, reason) group in the exit month
    struct Case {
        const char *what;
        int type;
        const char *intermediary;
        QStringList messages;
    } cases[] = {
        {"start, no intermediary code", kXmlGiris, "",
         {QStringLiteral("ABC LTD         İşyeri aracı hatalı!..."), label("Berk Şahin") + QStringLiteral("Meslek Kodu hatalı!...")}},
        {"end, no intermediary code", kXmlCikis, "",
         {QStringLiteral("ABC LTD         İşyeri aracıno hatalı!..."),
          label("Ayşe Şahin") + QStringLiteral("Mart 2025 döneminde birden fazla belge türü / eksik gün nedeni var; bildirge eksik olur!..."),
          label("Berk Şahin") + QStringLiteral("Meslek Kodu hatalı!...")}},
        {"start, the workplace whole", kXmlGiris, "000", {label("Berk Şahin") + QStringLiteral("Meslek Kodu hatalı!...")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This changes the firm values in memory, not the table, and must come before due() and
        // build(), which both receive them. An empty code is refused while 000 is a valid one.
        MdlQuxorGenel::firmValues()->setValue(QStringLiteral("( SSK SİCİL NO ) Aracı Kodu"), QString::fromLatin1(c.intermediary));
        // With 12 March as the day, A1's entry on that same day still counts as due.
        const QList<XmlBildirgeSatir> rows = due(c.type, day(2025, 3, 12));
        ASSERT_EQ(rows.size(), 2);
        const XmlBildirgeSonuc out = build(c.type, rows);
        // The order is part of the check: the workplace message comes first, then those of the
        // employees in row order.
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_TRUE(out.xml.isEmpty());
        // The codes are filled even for a refused batch, so they do not show that a document was
        // made; a non-empty xml does.
        EXPECT_EQ(out.codes, codes(rows)) << "every row is still gone through";
    }
    // The last case has restored the code 000, so the empty document here comes from the empty
    // batch and not from a workplace refusal.
    EXPECT_TRUE(build(kXmlGiris, {}).xml.isEmpty());
    EXPECT_TRUE(build(kXmlGiris, {}).codes.isEmpty());
}

TEST_P(XmlBildirge, AJanuaryExitReadsDecemberFromThePreviousYearsFileOrZerosWithoutIt)
{
    employee("J1", "Ayşe", day(2020, 1, 1), 0, day(2025, 1, 15), 1);
    sheet("J1", 1, 1, 0, 0, 15000, 0);
    // Each call picks and builds the batch again, so the same lambda can be used before and after
    // the previous year's file appears. It cuts out the element from its opening bracket up to and
    // including the next closing one.
    const auto previous = [&] {
        const XmlBildirgeSonuc out = build(kXmlCikis, due(kXmlCikis, day(2025, 1, 20)));
        EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
        const qsizetype at = out.xml.indexOf(QStringLiteral("<ONCEKIDONEM "));
        return out.xml.mid(at, out.xml.indexOf(u'>', at) - at + 1);
    };
    // No 2024 file exists yet. The missing year gives zeros and no message, so it does not stop
    // the batch.
    EXPECT_EQ(previous(), QStringLiteral("<ONCEKIDONEM BELGETURU=\"0\" EKSIKGUNNEDENI=\"0\" EKSIKGUNSAYISI=\"0\" "
                                         "HAKEDILENUCRET=\"0.00\" PRIMIKRAMIYE=\"0.00\"/>"));
    const QString last = mdlQuxorDB::puMukDir_str() + QStringLiteral("2024prs.wdb");
    // Copying the current data file gives the 2024 file the same tables. It must happen after the
    // first check, which depends on the file being absent.
    ASSERT_TRUE(DbFiles::copy(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(), last).ok());
    // The copy brought J1's January sheet with it. Emptying the table leaves the December row
    // below as the only one and frees row id 1.
    runOnFile(last, QStringLiteral("DELETE FROM PRS_Puantaj"));
    runOnFile(last, QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                                   "[Eksik Gün Nedeni], [Eksik Gün], [SSK Yalın Ücret], [SSK Prim İkramiye] ) "
                                   "VALUES ( 1, 'J1', 12, 1, 7, 15, 3, 27000.75, 1000 )"));
    // The branch, reason, missing days and amounts all differ from those of the January sheet, so
    // they can only have been read from the 2024 file.
    EXPECT_EQ(previous(), QStringLiteral("<ONCEKIDONEM BELGETURU=\"7\" EKSIKGUNNEDENI=\"15\" EKSIKGUNSAYISI=\"3\" "
                                         "HAKEDILENUCRET=\"27000.75\" PRIMIKRAMIYE=\"1000.00\"/>"));
}

TEST_P(XmlBildirge, AnExitMonthWithoutATimesheetGetsOneOnYesAndZerosOnNo)
{
    employee("M1", "Ayşe", day(2020, 1, 1), 0, day(2025, 3, 10), 1);
    // employee() stored a definition for January, the month of entry. The exit month needs its
    // own, or there would be nothing to make the March timesheet from.
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                       "VALUES ( 'M1', 3, 1, '1', 30000, 4, 30 )"));
    const QList<XmlBildirgeSatir> rows = due(kXmlCikis, day(2025, 3, 12));
    const auto current = [](const XmlBildirgeSonuc &out) {
        const qsizetype at = out.xml.indexOf(QStringLiteral("<BULUNDUGUMUZDONEM "));
        return out.xml.mid(at, out.xml.indexOf(u'>', at) - at + 1);
    };
    EXPECT_EQ(current(build(kXmlCikis, rows, false)),
              QStringLiteral("<BULUNDUGUMUZDONEM BELGETURU=\"0\" EKSIKGUNNEDENI=\"0\" EKSIKGUNSAYISI=\"0\" "
                             "HAKEDILENUCRET=\"0.00\" PRIMIKRAMIYE=\"0.00\"/>"));
    // Answering no must leave the table untouched as well as report zeros.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")), 0);
    // The active month is moved away from the exit month on purpose. Making the sheet for March
    // then needs a switch of the shared month, and a value left at 3 would show in the last check.
    MdlQuxorGenel::MinMaxDate().month = 5;
    const XmlBildirgeSonuc out = build(kXmlCikis, rows, true);
    ASSERT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE [Personel Kodu] = 'M1' AND [Ait Olduğu Ay] = 3 "
                                   "AND [Puantaj No] = 1")),
              1);
    // The wage is calculated when the sheet is made, so the document is compared with the stored
    // value, at two decimals, instead of a fixed figure.
    const double wage = value(QStringLiteral("SELECT [SSK Yalın Ücret] FROM PRS_Puantaj")).toDouble();
    EXPECT_GT(wage, 0);
    EXPECT_TRUE(current(out).contains(QStringLiteral("BELGETURU=\"1\"")));
    EXPECT_TRUE(current(out).contains(QStringLiteral("HAKEDILENUCRET=\"%1\"").arg(wage, 0, 'f', 2))) << current(out).toStdString();
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 5) << "the active month is put back";
}

TEST_P(XmlBildirge, TheFlagsOfTheBatchAloneAreCleared)
{
    // Both employees start with both flags on. Clearing one flag of each shows that neither the
    // other employee nor the other flag is affected.
    employee("F1", "Ayşe", day(2025, 3, 12), 1, day(2025, 3, 12), 1);
    employee("F2", "Berk", day(2025, 3, 12), 1, day(2025, 3, 12), 1);
    QString why;
    ASSERT_TRUE(puXmlBildirgeBayrakSifirla(year(), kXmlGiris, {QStringLiteral("F1")}, &why)) << why.toStdString();
    ASSERT_TRUE(puXmlBildirgeBayrakSifirla(year(), kXmlCikis, {QStringLiteral("F2")}, &why)) << why.toStdString();
    // Each group reads code, start flag, end flag: F1 has lost its start flag and F2 its end flag.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [E-Giriş], [E-Çıkış] FROM PRS_Isci01 ORDER BY Kodu")), QStringLiteral("F1|0|1;F2|1|0"));
}

QUXOR_ENGINE_SUITE(XmlBildirge);

}  // namespace
