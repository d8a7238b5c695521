// The template exporter on both engines: its edge cases as one table of
// templates and what each writes, the manual entries, and values that hold
// quotes or markup changing neither the queries nor the output's markup.
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"
#include "testing/fixtures/TestTables.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

// Each test stores one or more templates in the common database with sablon(), has run() export
// them over the year database, and compares the text and the messages that come back. DenemeSatir
// is the table the queries of the templates read; its three rows are fixed, so the counts and sums
// expected below depend on them.
class BeyanExport : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        // A fatal assertion or a skip in the base SetUp only leaves that function, so it has to be
        // asked for here; without this the table would be created on a year database that may not
        // be open.
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::createTestTable(year, QStringLiteral("DenemeSatir"),
                                                    QStringLiteral("Kod TXT(10), Tutar DBL, Tarih DATE"), &err))
            << err.toStdString();
        // The values are chosen for later checks: B has amount 0, so two of three rows satisfy
        // Tutar > 0, and A's day number 45300 is the date 2024-01-09 expected in the JSON case.
        for (const auto &[k, t, d] : {std::tuple{"A", 10.5, 45300}, std::tuple{"B", 0.0, 45301}, std::tuple{"C", 7.0, 45302}})
            exec(year, QStringLiteral("INSERT INTO DenemeSatir ( Kod, Tutar, Tarih ) VALUES ( ?, ?, ? )"),
                 {QString::fromUtf8(k), t, d});
    }
    void TearDown() override
    {
        // The three callbacks are static and outlive the test. The one set for manual entries
        // captures a local list by reference, so if it were left in place a later export would
        // call into a list that is gone.
        clsBeyanExport::setGirisKutusu({});
        clsBeyanExport::setMesajGoster({});
        clsBeyanExport::setPano({});
        YearTest::TearDown();
    }
    // Replaces the template stored under a key. Deleting first lets a test call it again with the
    // same key, as the loops below do, and the exporter then finds one row for it.
    void sablon(const QString &key, const QString &text)
    {
        exec(common, QString::fromUtf8("DELETE FROM tbl_wq_parametersæ WHERE fld_00_sectionæ = 'beyanname' AND fld_00_keyæ = ?"),
             {key});
        exec(common, QString::fromUtf8("INSERT INTO tbl_wq_parametersæ ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) VALUES "
                                       "( 'beyanname', ?, ? )"),
             {key, text});
    }
    // Exports with a new exporter each time, so the message history holds only what this export
    // reported. The caller's list is assigned, not appended to: after a clean export it is empty
    // even if an earlier one had filled it. A failed connection is recorded as a failure, but the
    // export is still tried.
    QString run(int tip, int hedef, const clsBeyanExport::Parametreler &p = {}, QStringList *messages = nullptr)
    {
        clsBeyanExport e;
        EXPECT_TRUE(e.pupConnection(year));
        const QString out = e.export_str(tip, hedef, p);
        if (messages)
            *messages = e.pupMssgHstry();
        return out;
    }
    // Drops line breaks and tabs, then blanks that stand between two tags, so the expected texts
    // need not follow the writer's indentation. Blanks inside a value or between attributes stay.
    static QString compact(QString s)
    {
        s.remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
        return s.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    }
};

// The first line of every CSV block, giving the order of its cells: tag path, field, value, type,
// required. The row ';tutar;1234,5;dbl;0' therefore has no path of its own, field tutar, value
// 1234,5, type dbl, and is not required.
const QString kHeader = QString::fromUtf8("clmn_str_tagPathæ;clmn_str_fieldæ;clmn_var_valueæ;clmn_str_typeæ;clmn_int_requiredæ");

TEST_P(BeyanExport, TemplateCases)
{
    // In the first case 'sifir' and 'zorunlu' both hold 0 and differ only in the last cell: the
    // one marked 1 is written as 0.00, the other is left out. The decimal comma of 1234,5 comes
    // out as a point, 1234.50.
    const struct {
        const char *name;
        // Selects the template key: 0 reads byn_kdv1_exportXml, 1 reads byn_kdv1_exportJsonPortal.
        int hedef;
        QString actions;
        const char *contains;   // in the compact output
        // Looked for in the raw output, not the compact one; an empty string means the case has
        // nothing to exclude.
        const char *absent;
    } cases[] = {
        {"dbl 0 not required writes nothing", 0,
         QStringLiteral("<action name='a' type='csv' tagPath='govde'><csv>") + kHeader +
             QStringLiteral("\n;sifir;0;dbl;0\n;zorunlu;0;dbl;1\n;tutar;1234,5;dbl;0</csv></action>"),
         "<govde><zorunlu>0.00</zorunlu><tutar>1234.50</tutar></govde>", "<sifir>"},
        {"rows of a query under []", 0,
         QString::fromUtf8("<action name='b' type='sql' tagPath='liste'><sql>SELECT 'satir[]' AS clmn_str_tagPathæ, 'kod' "
                           "AS clmn_str_fieldæ, Kod AS clmn_var_valueæ FROM DenemeSatir ORDER BY Kod</sql></action>"),
         "<liste><satir><kod>A</kod></satir><satir><kod>B</kod></satir><satir><kod>C</kod></satir></liste>", ""},
        {"joined columns pair by position", 0,
         QStringLiteral("<action name='c' type='sql csv' tagPath='j|r[]'><sql>SELECT Kod AS A, Tutar AS B FROM DenemeSatir "
                        "WHERE Kod = 'A'</sql><csv>") +
             kHeader + QStringLiteral("\n;B;;str;1\n;A;;dbl;1</csv></action>"),
         "<j><r><B>A</B><A>10.50</A></r></j>", ""},
        {"interrupt 2 lets attr actions run, the first back to 1", 0,
         QStringLiteral("<action name='i' type='interrupt' tagPath='x'><sql>SELECT 2 AS retValue_int</sql><csv>") + kHeader +
             QStringLiteral("\n;r;;int;0</csv></action>"
                            "<action name='skip' type='csv' tagPath='atla'><csv>") +
             kHeader + QStringLiteral("\n;n;1;int;1</csv></action>"
                                      "<action name='at' type='attr'><csv>") +
             kHeader + QStringLiteral("\nbas;surum;3;str;0</csv></action>"
                                      "<action name='after' type='csv' tagPath='son'><csv>") +
             kHeader + QStringLiteral("\n;n;5;int;1</csv></action>"),
         "<bas surum=\"3\"/><son><n>5</n></son>", "<atla>"},
        {"a date in XML is its day number", 0,
         QString::fromUtf8("<action name='d' type='sql' tagPath='t'><sql>SELECT 'gun' AS clmn_str_fieldæ, Tarih AS "
                           "clmn_var_valueæ, 'dat' AS clmn_str_typeæ FROM DenemeSatir WHERE Kod = 'A'</sql></action>"),
         "<t><gun>45300</gun></t>", ""},
        {"a date in JSON is yyyy-mm-dd, numbers with 2 decimals", 1,
         QString::fromUtf8("<action name='d' type='sql' tagPath='t'><sql>SELECT 'gun' AS clmn_str_fieldæ, Tarih AS "
                           "clmn_var_valueæ, 'dat' AS clmn_str_typeæ FROM DenemeSatir WHERE Kod = 'A'</sql></action>"
                           "<action name='e' type='csv' tagPath='t'><csv>") +
             kHeader + QStringLiteral("\n;tutar;12,5;dbl;0\n;liste;;ary;0</csv></action>"),
         "\"gun\": \"2024-01-09\"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both targets get the same actions before each run, and hedef decides which of the two is
        // used. The XML template names its root through tag; the portal template has none.
        sablon(QStringLiteral("byn_kdv1_exportXml"), QStringLiteral("<sablon tag='beyanname'>") + c.actions + QStringLiteral("</sablon>"));
        sablon(QStringLiteral("byn_kdv1_exportJsonPortal"), QStringLiteral("<sablon>") + c.actions + QStringLiteral("</sablon>"));
        QStringList messages;
        const QString out = run(0, c.hedef, {}, &messages);
        // Each case must also end without a message, so a step that fails while the expected
        // fragment is still written is noticed.
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(compact(out).contains(QString::fromUtf8(c.contains))) << compact(out).toStdString();
        if (*c.absent)
            EXPECT_FALSE(out.contains(QString::fromUtf8(c.absent))) << out.toStdString();
    }
    // XML is declared in the Turkish code page.
    EXPECT_TRUE(run(0, 0).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>")));
}

// Follows three results of a failed export: the returned text is empty, the history of the
// exporter lists the message, and the error callback is raised.
TEST_P(BeyanExport, FailuresGiveNoOutputAndOneMessageEach)
{
    QStringList messages;
    // Target 2 has no template in this test, nor has declaration type 2 further down; both end
    // with one message about the missing parameter.
    EXPECT_EQ(run(0, 2, {}, &messages), QString());
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("ortak.wdb -> parametrelerde bulunamıyor!")));
    // Still one message after a second failure, since run() replaced the list with that of a new
    // exporter.
    EXPECT_EQ(run(2, 0, {}, &messages), QString());
    EXPECT_EQ(messages.size(), 1);
    // A name mismatch of a joined step.
    sablon(QStringLiteral("byn_kdv1_exportXml"),
           QStringLiteral("<s tag='b'><action name='m' type='sqlcsv' tagPath='x'><sql>SELECT Kod AS A FROM DenemeSatir</sql>"
                          "<csv>") +
               kHeader + QStringLiteral("\n;A;;str;0\n;Z;;str;0</csv></action></s>"));
    // The query delivers the single column A while the CSV rows name A and Z. Z has no column to
    // take its value from, and the message names it as the surplus one.
    EXPECT_EQ(run(0, 0, {}, &messages), QString());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("SQL ile CSV arasında uyuşmazlık. ( 'Z' fazladan )"))) << messages.first().toStdString();
    // The same failing query twice is listed once.
    sablon(QStringLiteral("byn_kdv1_exportXml"),
           QStringLiteral("<s tag='b'><action name='q' type='sql' tagPath='x'><sql>SELECT * FROM YokTablo</sql></action></s>"));
    // Built by hand instead of through run(), because both exports have to share one history.
    clsBeyanExport e;
    ASSERT_TRUE(e.pupConnection(year));
    int raised = 0;
    e.error = [&](const QString &) { ++raised; };
    EXPECT_EQ(e.export_str(0, 0, {}), QString());
    EXPECT_EQ(e.export_str(0, 0, {}), QString());
    EXPECT_EQ(e.pupMssgHstry().size(), 1);
    // The callback fires on both failures while the history keeps one entry, so the number of
    // calls can't be read from the history.
    EXPECT_EQ(raised, 2);
    // An action without sources and a template that does not parse end without output and message.
    sablon(QStringLiteral("byn_kdv1_exportXml"), QStringLiteral("<s tag='b'><action name='n' type='sql'/></s>"));
    EXPECT_EQ(run(0, 0, {}, &messages), QString());
    EXPECT_TRUE(messages.isEmpty());
    sablon(QStringLiteral("byn_kdv1_exportXml"), QStringLiteral("<s tag='b'><action"));
    EXPECT_EQ(run(0, 0, {}, &messages), QString());
    EXPECT_TRUE(messages.isEmpty());
}

// Outside text reaches a template in two ways: as a parameter such as {firma_str}, and as the
// answer to a manual entry, written _#not#_. Each is used here both inside an SQL literal and in a
// CSV value, so quoting for the query and escaping for the markup are checked separately.
TEST_P(BeyanExport, ValuesWithQuotesAndMarkupChangeNeitherQueriesNorMarkup)
{
    // The apostrophe would end the SQL literal it is put into, and <, > and & would be read as
    // markup if they were written as they stand.
    const QString firma = QStringLiteral("Ali'nin <Ticaret> & Oğulları");
    QStringList asked;
    // Takes the place of the input box: notes which entry was asked and with which type, then
    // gives the same answer to all.
    clsBeyanExport::setGirisKutusu([&](const QString &prompt, const QString &, const QString &, const QString &type) {
        asked << prompt + QLatin1Char('/') + type;
        return std::optional<QString>(QStringLiteral("x' OR '1'='1"));
    });
    // Only 'kosul' has condition='sql', so its query decides whether it is asked, and SELECT 0
    // says no. 'gizli' carries the same query without that attribute and is asked all the same.
    sablon(QStringLiteral("byn_kdv1_exportXml"),
           QString::fromUtf8("<s tag='beyan'><manualEntry>"
                             "<entry name='not' prompt='Not' type='str'/>"
                             "<entry name='gizli' prompt='Gizli' type='dbl' default='7'><sql>SELECT 0</sql></entry>"
                             "<entry name='kosul' condition='sql' prompt='Koşul' type='dbl' default='7'><sql>SELECT 0</sql></entry>"
                             "</manualEntry>"
                             "<action name='f' type='sql' tagPath='firma'><sql>SELECT 'unvan' AS clmn_str_fieldæ, '{firma_str}' "
                             "AS clmn_var_valueæ</sql></action>"
                             "<action name='g' type='sql' tagPath='say'><sql>SELECT 'n' AS clmn_str_fieldæ, COUNT(*) AS "
                             "clmn_var_valueæ, 'int' AS clmn_str_typeæ, 1 AS clmn_int_requiredæ FROM DenemeSatir WHERE Kod = "
                             "'_#not#_'</sql></action>"
                             "<action name='h' type='csv' tagPath='not'><csv>") +
               kHeader + QStringLiteral("\n;metin;_#not#_;str;0\n;kosul;_#kosul#_;str;1\n;ad;{firma_str};str;0</csv></action></s>"));
    const QString out = run(0, 0, {{QStringLiteral("{firma_str}"), firma}});
    // Exact comparison: it fixes the order of the entries as well as the absence of 'Koşul'.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Not/str"), QStringLiteral("Gizli/dbl")}));
    const QString c = compact(out);
    // An apostrophe in XML text may be written plainly or as an entity, and both mean the same, so
    // either form passes.
    EXPECT_TRUE(c.contains(QStringLiteral("<firma><unvan>Ali'nin &lt;Ticaret&gt; &amp; Oğulları</unvan></firma>")) ||
                c.contains(QStringLiteral("<firma><unvan>Ali&apos;nin &lt;Ticaret&gt; &amp; Oğulları</unvan></firma>")))
        << c.toStdString();
    // The typed answer was a value: no row has it as its code.
    EXPECT_TRUE(c.contains(QStringLiteral("<say><n>0</n></say>"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("<metin>x' OR '1'='1</metin>")) || c.contains(QStringLiteral("<metin>x&apos; OR &apos;1&apos;=&apos;1</metin>")))
        << c.toStdString();
    // An entry its condition did not ask for is empty, converted as its type: 0.
    EXPECT_TRUE(c.contains(QStringLiteral("<kosul>0</kosul>"))) << c.toStdString();
    // The table still has its three rows after the export. Had the answer been pasted in unquoted,
    // the condition would read Kod = 'x' OR '1'='1' and the count above would have been 3 instead
    // of 0.
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM DenemeSatir")).toInt(), 3);
}

// Each statement that would change something must fail with one message, and afterwards the year
// database is compared with its state before the loop. The templates themselves are stored in the
// common database, so saving them does not alter the year file.
TEST_P(BeyanExport, ATemplatesSqlOnlyReads)
{
    const QString attached = path(QStringLiteral("disari.db"));
    // Hashes the whole year file on SQLite. On another engine it returns an empty array both
    // times, and there the row counts and the table check below carry the test.
    const auto fileHash = [&] {
        QFile f(year->path());
        return year->engine() == qx::DbEngine::Sqlite && f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    // Taken after SetUp has created and filled DenemeSatir, so that only the templates could make
    // a difference.
    const QByteArray before = fileHash();
    // The last entry begins with a harmless read and puts the DELETE behind a semicolon; looking
    // at the first word alone would let it through.
    const QString writes[] = {
        QStringLiteral("DELETE FROM DenemeSatir"),
        QStringLiteral("UPDATE DenemeSatir SET Tutar = 0"),
        QStringLiteral("INSERT INTO DenemeSatir ( Kod ) VALUES ( 'X' )"),
        QStringLiteral("DROP TABLE DenemeSatir"),
        QStringLiteral("CREATE TABLE Yeni ( a INT )"),
        QStringLiteral("ATTACH DATABASE '") + attached + QStringLiteral("' AS disari"),
        QStringLiteral("SELECT 1; DELETE FROM DenemeSatir"),
    };
    for (const QString &w : writes) {
        SCOPED_TRACE(w.toStdString());
        sablon(QStringLiteral("byn_kdv1_exportXml"),
               QStringLiteral("<s tag='b'><action name='yaz' type='sql' tagPath='x'><sql>") + w + QStringLiteral("</sql></action></s>"));
        QStringList messages;
        EXPECT_EQ(run(0, 0, {}, &messages), QString());
        ASSERT_EQ(messages.size(), 1);
        // The message has to name the template key and the action, which is how a user finds the
        // step to correct.
        EXPECT_TRUE(messages.first().contains(QStringLiteral("key:'byn_kdv1_exportXml'"))) << messages.first().toStdString();
        EXPECT_TRUE(messages.first().contains(QStringLiteral("action : yaz"))) << messages.first().toStdString();
    }
    // Amounts 10.5, 0 and 7 give 2; after the DELETE or the UPDATE it would be 0. An inserted row
    // 'X' has no amount and would not show here, but the count of 3 in the last read covers it.
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM DenemeSatir WHERE Tutar > 0")).toInt(), 2);
    EXPECT_FALSE(year->tableExists(QStringLiteral("Yeni")));
    EXPECT_FALSE(QFile::exists(attached));
    EXPECT_EQ(fileHash(), before);
    // A read still reads.
    sablon(QStringLiteral("byn_kdv1_exportXml"),
           QString::fromUtf8("<s tag='b'><action name='oku' type='sql' tagPath='x'><sql>SELECT 'n' AS clmn_str_fieldæ, "
                             "COUNT(*) AS clmn_var_valueæ, 'int' AS clmn_str_typeæ FROM DenemeSatir</sql></action></s>"));
    EXPECT_TRUE(compact(run(0, 0)).contains(QStringLiteral("<x><n>3</n></x>")));
}

// TEST_P only describes the tests; they run through the instantiation for the fixture made here.
QUXOR_ENGINE_SUITE(BeyanExport);

}  // namespace
