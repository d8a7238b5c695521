// The attendance import of March 2025 (February for its day check) on both
// engines: the definition's errors, the text layouts (separated and fixed
// width, repeated codes adding up), the file's checks against the employees
// active in the period, the questions, the XML file's header and mark, the
// rebuild of the imported timesheet number alone, a locked month, a failing
// employee, and bad input (code page, short lines, numbers, days, times)
// that changes no timesheet.
#include "PrsTestSupport.h"

#include "prs/core/ClsPdks.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QFile>

namespace {

using namespace MdlPersonel;

// Fixture of the import tests. A test stores a definition, writes an import file and runs it
// through import(), then compares the month's rows as one text from sheets(). ClsPdks itself is
// created anew in import(), so nothing passes from one run to the next except through the database
// and the file.
class Pdks : public PrsDbTest
{
protected:
    // Leaves three active employees, one who left on 31 January, and March rows for P1 alone. P2
    // and P3 have no row, so a row of theirs after an import must have been built by it.
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function; without this
        // check the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        window(3);
        for (const char *c : {"P1", "P2", "P3"})
            employee(c, day(2020, 1, 1));
        employee("OLD", day(2020, 1, 1), day(2025, 1, 31));  // left before March
        // Has to follow the inserts. Tests that add an employee later call it again before they
        // import.
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
        // A stored March row of each of the three timesheet numbers.
        for (int n = 1; n <= 3; ++n)
            sheet("P1", 3, n);
    }
    // Sets the shared active period directly to a whole month of 2025, for February from the 1st
    // to the 28th.
    void window(int m)
    {
        auto &w = MdlQuxorGenel::MinMaxDate();
        w.month = qint16(m);
        w.minDate = qint32(day(2025, m, 1));
        w.maxDate = qint32(day(2025, m, QDate(2025, m, 1).daysInMonth()));
    }
    // Creates everything an import needs to find for a person: one row in each of four employee
    // tables and six PRS_PuanDef rows, for February and March with three timesheet numbers each.
    // An exit of 0 is stored as NULL, meaning still employed.
    void employee(const char *code, double entry, double exit = 0, const QVariant &tc = QVariant())
    {
        const QString c = QString::fromUtf8(code);
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi], [Meslek Kodu (İşkur)] ) "
                           "VALUES ( ?, ?, 'Kaya', ?, ?, 241101 )"),
            {c, c + QStringLiteral("-ad"), entry, exit > 0 ? QVariant(exit) : QVariant()});
        // An invalid tc asks for the default "T-" plus the code, so a NULL number cannot be
        // requested here; the test that needs one sets it with an UPDATE.
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, ? )"),
            {c, tc.isValid() ? tc : QVariant(QStringLiteral("T-") + c)});
        // Table names cannot be bound as parameters, so they are put into the text.
        for (const char *t : {"PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {c});
        for (int m : {2, 3})
            for (int n = 1; n <= 3; ++n)
                run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                                   "VALUES ( ?, ?, ?, '1', 30000, 4, 30 )"),
                    {c, m, n});
    }
    void sheet(const char *code, int month, int n)
    {
        // The RowID is made of the month and the number, e.g. 1032 for March and number 2. The
        // employee is not part of it, so two employees given the same month and number here would
        // share a RowID.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Normal Gün] ) "
                           "VALUES ( ?, ?, ?, ?, 1 )"),
            {1000 + month * 10 + n, QString::fromLatin1(code), month, n});
    }
    // Stores the import definition, which has two halves around a bar. Before it stand the match
    // field, the file kind and its layout; after it the fields, divided by ® with their items
    // divided by ©. In the tests kind 0 goes with XML and kind 1 with text, where 203 goes with
    // semicolons, 202 with commas and 301 with fixed width.
    void definition(const QString &value)
    {
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                      MdlQuxorGenel::PrmTaxpayerYear, value, ServiceDb::DbRef(), &ok);
        ASSERT_TRUE(ok);
    }
    // Writes the bytes untouched, so a test controls the code page and the line ends. The QFile is
    // closed on return, which puts the content on disk before an import reads it. The default name
    // is the one the error messages quote.
    QString file(const QByteArray &bytes, const QString &name = QStringLiteral("pdks.txt"))
    {
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // Copy of the outcome, because the ClsPdks object is gone once import() returns.
    struct Run {
        qint16 status = 0;
        bool cancelled = false;
        QStringList messages;
        QString title;
        QStringList built;
    };
    // Keeps the order the class needs: PdksStart checks the definition first, then the file is
    // named and processed. After a failed start the file is not touched, and the messages are
    // those of the definition.
    Run import(const QString &path, int n = 1, int month = 3)
    {
        ClsPdks p;
        p.PdksStart(year(), day(2025, month, 1), day(2025, month, QDate(2025, month, 1).daysInMonth()), n);
        if (p.PdksStatus() == 0) {
            p.PdksFileName(path);
            p.PdksProcess();
        }
        // The values are matched to the members of Run by position, so a new member must be added
        // at the same place in both.
        return {p.PdksStatus(), p.PdksCancelled(), p.messages(), p.messageTitle(), p.built()};
    }
    // "code:number:normal days" of the month's rows.
    QString sheets(int month = 3)
    {
        // Sorted by employee and number, so that the joined text has a fixed order and can be
        // compared whole.
        return rows(QStringLiteral("SELECT [Personel Kodu], [Puantaj No], [Normal Gün] FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = ? "
                                   "ORDER BY [Personel Kodu], [Puantaj No]"),
                    {month});
    }
    // The March rows as SetUp leaves them. A test that finds this text again knows that the import
    // changed, added and removed nothing.
    static constexpr const char *kBefore = "P1|1|1;P1|2|1;P1|3|1";
};

TEST_P(Pdks, TheDefinitionIsCheckedBeforeAnyFile)
{
    // The first message answers a missing definition, the second a wrong part before the bar, the
    // third a wrong field list. A list needs the identifier 000, the days 001, only known codes,
    // and exactly two items an entry when the text is separated; three items belong to fixed
    // width.
    struct Case {
        const char *what, *value, *message;
    } cases[] = {
        {"none", nullptr, "Servis/P.D.K.S. bağlantı tanımları yapılmalı!"},
        {"two items", "Kodu©1|000©1®001©2", "P.D.K.S. bağlantı tanım hatası! "},
        {"an unknown match field", "Adı©1©203|000©1®001©2", "P.D.K.S. bağlantı tanım hatası! "},
        {"only the identifier", "Kodu©1©203|000©1", "Tanım dosyasında hata!"},
        {"no days field", "Kodu©1©203|000©1®007©2", "Tanım dosyasında hata!"},
        {"a separated entry of three items", "Kodu©1©203|000©1©3®001©2", "Tanım dosyasında hata!"},
        {"an unknown code", "Kodu©1©203|000©1®001©2®099©3", "Tanım dosyasında hata!"},
    };
    // The file itself is correct and complete, so an error can only come from the definition.
    const QString f = file("P1;20\r\nP2;21\r\nP3;22\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The empty text takes the place of a definition that was not made.
        definition(c.value ? QString::fromUtf8(c.value) : QString());
        const Run r = import(f);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(sheets(), QString::fromLatin1(kBefore));
    }
    // The filter follows the file type.
    definition(QStringLiteral("Kodu©0©|"));
    // Only PdksStart is called: the filter has to be known before the user picks a file.
    ClsPdks p;
    p.PdksStart(year(), day(2025, 3, 1), day(2025, 3, 31), 1);
    EXPECT_EQ(p.PdksStatus(), 0);
    EXPECT_EQ(p.PdksFileFilter(), QStringLiteral("PDKS (*.xml)|*.xml"));
}

TEST_P(Pdks, TextFilesRebuildOnlyTheImportedTimesheetNumber)
{
    // In the first case the definition picks the positions 1, 3 and 5, the number has a decimal
    // comma, and the blank line is passed over. In the second an entry gives start and length: in
    // "P1  1005" the code is at 1 to 4, the days are 10 and 05, and because both carry the code
    // 001 they add up to 15. The blanks after the code do not hinder the match.
    struct Case {
        const char *what, *definition;
        QByteArray bytes;
        int number;
        const char *after;
    } cases[] = {
        {"semicolons, the days third", "Kodu©1©203|000©1®001©3®007©5", "P1;x;20;y;2,5\r\nP2;x;21;y;0\r\n\r\nP3;x;22;y;1\r\n", 1,
         "P1|1|20;P1|2|1;P1|3|1;P2|1|21;P3|1|22"},
        {"fixed width, two day fields add up", "Kodu©1©301|000©1©4®001©5©2®001©7©2", "P1  1005\r\nP2  1010\r\nP3  0203\r\n", 1,
         "P1|1|15;P1|2|1;P1|3|1;P2|1|20;P3|1|5"},
        {"into timesheet 2", "Kodu©1©202|000©1®001©2", "P1,19\r\nP2,18\r\nP3,17\r\n", 2,
         "P1|1|1;P1|2|19;P1|3|1;P2|2|18;P3|2|17"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases import into different numbers, so the rows are reset to the same starting
        // point before each one.
        run(QStringLiteral("DELETE FROM PRS_Puantaj"));
        for (int n = 1; n <= 3; ++n)
            sheet("P1", 3, n);
        // A row of another month with the number that two of the cases import. It must still be
        // there with its one day afterwards.
        sheet("P2", 2, 1);  // February stays
        definition(QString::fromUtf8(c.definition));
        const Run r = import(file(c.bytes), c.number);
        EXPECT_EQ(r.status, 0) << r.messages.join(u'\n').toStdString();
        // Rows of the imported number are replaced or added, while P1's other two numbers keep
        // their single day.
        EXPECT_EQ(sheets(), QString::fromLatin1(c.after));
        EXPECT_EQ(sheets(2), QStringLiteral("P2|1|1"));
    }
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Mesai Normal] FROM PRS_Puantaj WHERE [Personel Kodu] = 'P1' AND [Puantaj No] = 1 "
                                          "AND [Ait Olduğu Ay] = 3"))
                         .toDouble(),
                     0) << "the last case's file has no overtime field";
}

TEST_P(Pdks, TheFileIsCheckedAgainstTheEmployeesOfThePeriod)
{
    definition(QStringLiteral("Kodu©1©203|000©1®001©2"));
    // Three outcomes are told apart. A repeated code or an unknown person stops the import without
    // a question. An employee missing from the file is only asked about, and Yes builds the
    // others: P3 then gets no row. OLD counts as unknown because he left on 31 January.
    struct Case {
        const char *what;
        QByteArray bytes;
        int answer;  // to "Devam etmek istiyor musunuz?", 0 none asked
        qint16 status;
        const char *title;
        QStringList messages;
        const char *after;
    } cases[] = {
        {"a line twice", "P1;20\r\nP2;21\r\nP1;22\r\nP3;1\r\n", 0, -1, "", {QStringLiteral("Pdks dosyasında tekrarlanan kayıt var.")}, kBefore},
        {"one who left before the month", "P1;20\r\nP2;21\r\nP3;22\r\nOLD;5\r\n", 0, -1, "Quxor'da bulunmayan personel(ler)",
         {QStringLiteral("OLD")}, kBefore},
        {"one missing, No", "P1;20\r\nP2;21\r\n", qx::ResNo, -1, "Pdks'de bulunmayan personel var.",
         {QStringLiteral("Pdks kayıtlarınızı kontrol edin!")}, kBefore},
        {"one missing, Yes", "P1;20\r\nP2;21\r\n", qx::ResYes, 0, "", {}, "P1|1|20;P1|2|1;P1|3|1;P2|1|21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A recorder for each case, so the count below belongs to that case alone.
        qx::ScriptedMessages box;
        // The answer is laid ready before the import, since the question comes up in the middle of
        // it.
        if (c.answer)
            box.answer(c.answer);
        const Run r = import(file(c.bytes));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(box.count(), c.answer ? 1 : 0);
        EXPECT_EQ(sheets(), QString::fromUtf8(c.after));
    }
}

TEST_P(Pdks, AMatchFieldOtherThanTheCodeMustBeFilledAndUnique)
{
    // The file names the people by the number that employee() derives from the code, while the
    // rows built must carry the code.
    definition(QStringLiteral("TC Kimlik No©1©203|000©1®001©2"));
    const QString f = file("T-P1;20\r\nT-P2;21\r\nT-P3;22\r\n");
    Run r = import(f);
    ASSERT_EQ(r.status, 0) << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(sheets(), QStringLiteral("P1|1|20;P1|2|1;P1|3|1;P2|1|21;P3|1|22"));
    // P4 shares the number of P1, so a line with T-P1 could mean either of them. The import stops
    // instead of picking one.
    employee("P4", day(2020, 1, 1), 0, QStringLiteral("T-P1"));
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    r = import(f);
    EXPECT_EQ(r.messages,
              QStringList{QStringLiteral("Eşleştirme alanında (TC Kimlik No) tekrarlanan kayıtlar var veya dosya tanımlara uymuyor!")});
    // Without a number P4 could never be matched, and this is reported with a message of its own.
    run(QStringLiteral("UPDATE PRS_Isci02 SET [TC Kimlik No] = NULL WHERE Kodu = 'P4'"));
    r = import(f);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("Eşleştirme alanında (TC Kimlik No) boş olanlar var veya dosya tanımlara uymuyor!")});
    EXPECT_EQ(value(QStringLiteral("SELECT [TC Kimlik No] FROM PRS_Isci02 WHERE Kodu = 'P4'")).toString(), QString())
        << "the null became the empty text";
    // A NULL also reads as an empty text, so the check before this one cannot tell them apart;
    // isNull() does.
    EXPECT_FALSE(value(QStringLiteral("SELECT [TC Kimlik No] FROM PRS_Isci02 WHERE Kodu = 'P4'")).isNull());
}

TEST_P(Pdks, ALockedMonthAndBadInputChangeNoTimesheet)
{
    definition(QStringLiteral("Kodu©1©203|000©1®001©2®007©3"));
    // Each file has a single fault among good lines, and the message must name the line and field
    // where it sits. The byte 0x81 is neither valid UTF-8 nor assigned in Windows-1254. In the
    // last case the extra semicolon moves DROP into the third field, so field 007 is the one
    // reported, with the blank trimmed off.
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"a byte the Turkish code page lacks", "P1;20;0\r\nP2;2\x81;0\r\nP3;1;0\r\n",
         "'pdks.txt' dosyasının 2. satırı metin değil ya da Türkçe (Windows-1254) kod sayfasında değil."},
        {"a short line", "P1;20;0\r\nP2;21\r\nP3;1;0\r\n", "'pdks.txt' dosyasının 2. satırında 3. alan yok."},
        {"a word for a number", "P1;20;0\r\nP2;21;üç\r\nP3;1;0\r\n", "'pdks.txt' dosyasının 2. satırındaki 'üç' değeri sayı değil (alan 007)."},
        {"a day of '3; DROP'", "P1;3; DROP;0\r\nP2;21;0\r\nP3;1;0\r\n", "'pdks.txt' dosyasının 1. satırındaki 'DROP' değeri sayı değil (alan 007)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = import(file(QByteArray(c.bytes)));
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        // The good lines before and after the fault must not have been imported either.
        EXPECT_EQ(sheets(), QString::fromLatin1(kBefore));
    }
    // A Windows-1254 file reads its Turkish letters.
    employee("Ş1", day(2020, 1, 1));
    // Repeated because an employee was added after SetUp.
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    // 0xDE is Ş in Windows-1254. The literal is split after it because a hex escape takes all the
    // hex digits that follow, and would otherwise swallow the 1 of the code.
    Run r = import(file("P1;20;0\r\nP2;21;0\r\nP3;1;0\r\n\xDE" "1;9;0\r\n"));
    EXPECT_EQ(r.status, 0) << r.messages.join(u'\n').toStdString();
    EXPECT_TRUE(sheets().contains(QStringLiteral("Ş1|1|9"))) << sheets().toStdString();
    // March locked for the employer: refused before any change.
    ASSERT_TRUE(puPuanKilit(1, 2025, QStringLiteral("001000000000")));
    // The import before this one succeeded, so kBefore no longer describes the rows and the
    // present state is taken instead.
    const QString before = sheets();
    // Ş1 stands here in UTF-8, unlike in the file above. All active employees are listed, so the
    // lock is the only reason left to refuse.
    r = import(file("P1;2;0\r\nP2;2;0\r\nP3;2;0\r\nŞ1;2;0\r\n"));
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("puantaj izni yok!")});
    EXPECT_EQ(sheets(), before);
}

TEST_P(Pdks, AnEmployeeWhoseRowFailsIsNamedAndTheOthersAreKept)
{
    definition(QStringLiteral("Kodu©1©203|000©1®001©2"));
    // P2 without an occupation code cannot be calculated.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Meslek Kodu (İşkur)] = 0 WHERE Kodu = 'P2'"));
    // The file has no fault, so the checks pass and the failure comes up only while P2's row is
    // being built.
    const Run r = import(file("P1;20\r\nP2;21\r\nP3;22\r\n"));
    // One failed employee makes the status -1 although other rows were written, so a caller must
    // not take -1 for "nothing changed". built() tells who was done.
    EXPECT_EQ(r.status, -1);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages.first().startsWith(QStringLiteral("'P2' kodlu personelin puantajı yapılamadı: "))) << r.messages.first().toStdString();
    EXPECT_EQ(r.built, (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}));
    // P2 has no row, not a half-filled one, and the rows of P1 before and P3 after the failure
    // remain.
    EXPECT_EQ(sheets(), QStringLiteral("P1|1|20;P1|2|1;P1|3|1;P3|1|22"));
}

// A text import's preparation whose staged values cannot be read stops
// instead of building the row from the month's defaults.
TEST_P(Pdks, APreparationWithoutItsStagedValuesStops)
{
    QString path;
    // A new temporary database without the staged values of an import. P1 and the definitions of
    // the month exist, so the values are what the preparation misses.
    const qx::DbConnectionPtr empty = mdlDatabaseAdo::DBTempCreate(path);
    ASSERT_TRUE(empty);
    Record row;
    QString why;
    // The failure must be visible in three ways: the return value, the reason in why, and a row
    // that stays empty so that nobody can store it by mistake.
    EXPECT_FALSE(puPuanRsHazirla_bln(QStringLiteral("P1"), 4, false, &row, 1, year(), 0, empty, nullptr, &why));
    EXPECT_EQ(why, QStringLiteral("'P1' kodlu personelin P.D.K.S. değerleri okunamadı."));
    EXPECT_TRUE(row.isEmpty()) << "no row is handed back";
}

TEST_P(Pdks, XmlFilesAreCheckedMarkedAndNotImportedTwiceUnasked)
{
    definition(QStringLiteral("Kodu©0©|"));
    // Puts head into the opening tag of pdks and shifts inside personeller, so a case can spoil
    // one of the two and keep the other good.
    const auto xml = [](const char *head, const char *shifts) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<pdks ") + head + "><personeller>" + shifts
               + "</personeller></pdks>";
    };
    // Fifteen records: the days 3 to 7 for three employees, each from 08:00 to 15:30, which is 7.5
    // hours.
    QByteArray shifts;
    for (const char *c : {"P1", "P2", "P3"})
        for (int d = 3; d <= 7; ++d)
            shifts += QByteArray("<v kod=\"") + c + "\" gun=\"" + QByteArray::number(d) + "\" baslama=\"08:00\" bitis=\"15:30\"/>";
    // The employer is written in small letters and must still match ABC. islem="0" says that the
    // file has not been processed yet.
    const QByteArray ok = xml("islem=\"0\" surum=\"1\" yil=\"2025\" ay=\"3\" firma=\"abc\"", shifts.constData());
    // The header is checked for month, employer and version, and the records for day and time. A
    // faulty record is reported with its parent element, its position and its name, since an XML
    // file gives the user no line to look for.
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *title;
        const char *message;
    } cases[] = {
        {"another month", xml("surum=\"1\" yil=\"2025\" ay=\"4\" firma=\"ABC\"", shifts.constData()), "Tarih Kontrolü", "Hatalı ay"},
        {"another employer", xml("surum=\"1\" yil=\"2025\" ay=\"3\" firma=\"XYZ\"", shifts.constData()), "", "Hatalı firma"},
        {"version 2", xml("surum=\"2\" yil=\"2025\" ay=\"3\" firma=\"ABC\"", shifts.constData()), "",
         "'pdks.xml' dosyasının sürümü (2) desteklenmiyor."},
        {"no pdks root", "<?xml version=\"1.0\"?><puantaj/>", "", "'pdks.xml' bir P.D.K.S. dosyası değil ('pdks' kök öğesi yok)."},
        {"a day of '3; DROP'",
         xml("surum=\"1\" yil=\"2025\" ay=\"3\" firma=\"ABC\"", "<v kod=\"P1\" gun=\"3; DROP\" baslama=\"08:00\" bitis=\"15:30\"/>"), "",
         "'pdks.xml' dosyasında 'personeller' altındaki 1. kayıt (v): gün '3; DROP' geçersiz (1-31 arası bir tam sayı olmalı)."},
        {"a time of 25:70",
         xml("surum=\"1\" yil=\"2025\" ay=\"3\" firma=\"ABC\"", "<v kod=\"P1\" gun=\"3\" baslama=\"25:70\" bitis=\"15:30\"/>"), "",
         "'pdks.xml' dosyasında 'personeller' altındaki 1. kayıt (v): saat '25:70' geçersiz (ss:dd olmalı)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString f = file(c.bytes, QStringLiteral("pdks.xml"));
        const Run r = import(f);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(sheets(), QString::fromLatin1(kBefore));
        // Compared byte for byte: a refused file must stay as it was, or the corrected import
        // would ask whether to process it again.
        QFile back(f);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), c.bytes) << "the file is not marked";
    }
    // The elements are left open, so the file already fails as XML, before its header can be
    // judged.
    const Run broken = import(file("<pdks surum=\"1\"><personeller>", QStringLiteral("pdks.xml")));
    EXPECT_EQ(broken.title, QStringLiteral("XML Dosya okunamadı."));
    EXPECT_EQ(broken.status, -1);

    // Five shifts of 7.5 hours a day: five days each; the file is marked.
    const QString f = file(ok, QStringLiteral("pdks.xml"));
    Run r = import(f);
    ASSERT_EQ(r.status, 0) << r.messages.join(u'\n').toStdString();
    // Five shifts of 7.5 hours are 37.5 hours, or five days of 7.5. P1's rows for the numbers 2
    // and 3 are left alone here too.
    EXPECT_EQ(sheets(), QStringLiteral("P1|1|5;P1|2|1;P1|3|1;P2|1|5;P3|1|5"));
    QFile marked(f);
    ASSERT_TRUE(marked.open(QIODevice::ReadOnly));
    // The mark is kept in the file itself: islem goes from 0 to 1 after a successful import.
    EXPECT_TRUE(marked.readAll().contains("islem=\"1\""));
    // Closed so that this handle does not keep the file open during the next import.
    marked.close();
    // Again: asked, and No does nothing.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Normal Gün] = 2"));
    {
        // All rows were set to 2 days just before, so a second import would show as a 5 in the
        // text compared below.
        qx::ScriptedMessages box;
        box.answer(qx::ResNo);
        r = import(f);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.shown().first().text, QStringLiteral("İlgili dosya daha önce işlenmiş.\r\nDevam etmek istiyor musunuz?"));
    }
    // Saying No is not an error: the status stays 0 and only the cancelled flag tells that nothing
    // was done. A caller has to look at both.
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(sheets(), QStringLiteral("P1|1|2;P1|2|2;P1|3|2;P2|1|2;P3|1|2"));
}

TEST_P(Pdks, TheLastDayOfTheFileMustBeInTheMonth)
{
    definition(QStringLiteral("Kodu©0©|"));
    // The active period has to move to February as well, because SetUp set it to March.
    window(2);
    // Day 31 is within the general limits of 1 to 31 and passes as a number, but February 2025 has
    // 28 days, so it takes the check against the file's own month to refuse it.
    const QString f = file("<pdks surum=\"1\" yil=\"2025\" ay=\"2\" firma=\"ABC\"><personeller>"
                           "<v kod=\"P1\" gun=\"31\" baslama=\"08:00\" bitis=\"16:00\"/></personeller></pdks>",
                           QStringLiteral("pdks.xml"));
    const Run r = import(f, 1, 2);
    EXPECT_EQ(r.title, QStringLiteral("Tarih Kontrolü"));
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("Dosyadaki 31. gün 'Şubat' ayında yok!")});
}

QUXOR_ENGINE_SUITE(Pdks);

}  // namespace
