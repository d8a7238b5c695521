// Reading front-office transfer files into their staging database.

#include "muh/core/MdlXmlImport.h"
#include "muh/core/tests/MuhTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/fixtures/TransferFiles.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

using quxor::testing::TransferFileSpec;

// A file that cannot be opened gives an empty array, the same as an empty file, so the
// before-and-after comparisons rely on write() having checked that the file was written.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parameter from GetParam() goes to the DbConnection calls, so a staging database is opened
// and removed with the engine under test. A test writes a transfer file with write(), reads it
// into a staging database with read(), and looks at the rows through staged() or all(). The
// databases stay on disk until TearDown().
class XmlImport : public MuhDbTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because root(), where the schemas are installed, belongs to
        // its test environment. A fatal failure in SetUp() makes gtest skip the test body, so no
        // read runs without schemas.
        MuhDbTest::SetUp();
        ASSERT_TRUE(quxor::testing::installTransferSchemas(root()));
    }
    void TearDown() override
    {
        // read() collected these paths. They go before the base class takes down its own
        // environment.
        for (const QString &p : staged_)
            // tidying up after the test
            (void)qx::DbConnection::remove(p, GetParam());
        MuhDbTest::TearDown();
    }

    // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros need a function
    // returning void. Tests use the same name again in a loop, so a later call has to replace the
    // earlier file.
    QString write(const QString &name, const QByteArray &xml, bool enciphered)
    {
        const QString p = path(name);
        EXPECT_TRUE(quxor::testing::writeTransferFile(p, xml, enciphered));
        return p;
    }
    // Reads the file; the staging path ("" on failure) and the error text.
    QString read(int formType, const QString &file, QString *error = nullptr,
                 MdlXmlImport::GenelBilgiOzet *summary = nullptr, MdlXmlImport::FirmaPanel *panel = nullptr)
    {
        // XML_Quxor_Other takes the text by reference, so a local one lets callers leave out the
        // error argument.
        QString err;
        const QString db = MdlXmlImport::XML_Quxor_Other(formType, file, summary, panel, err, year());
        // A refused read gives an empty path, which must not reach the removal in TearDown().
        if (!db.isEmpty())
            staged_ << db;
        // Copied after a success as well, so a text from an earlier read does not survive in the
        // caller's variable.
        if (error)
            *error = err;
        return db;
    }
    // Opens and closes its own connection per query, so no handle is left on the staging database
    // when TearDown() removes it.
    QString staged(const QString &db, const QString &sql)
    {
        qx::DbConnectionPtr cn = qx::DbConnection::open(db, GetParam());
        EXPECT_TRUE(cn);
        // Columns are joined by '|' and rows by ';', so "3|S1|2|0|200.51;3|S2|3|0|0" is two rows
        // of five columns. A connection that did not open fails the check above and yields a null
        // string instead of being dereferenced.
        const QString out = cn ? mdlDatabaseAdo::DBQueryToText(cn, sql, -1, QStringLiteral("|"), QStringLiteral(";"))
                               : QString();
        if (cn)
            cn->close();
        return out;
    }
    // One text for the whole content of the four staging tables, parted by '#'. SELECT * brings
    // new columns into the comparison by itself. The ORDER BY clauses are needed because SQL
    // promises no row order without them.
    QString all(const QString &db)
    {
        return staged(db, QStringLiteral("SELECT * FROM XML_Hareket_Ana ORDER BY RowId")) + u'#'
            + staged(db, QStringLiteral("SELECT * FROM XML_Hareket_Detay ORDER BY HareketAnaRowId, [Stok Kodu]"))
            + u'#' + staged(db, QStringLiteral("SELECT * FROM XML_SairHareket_Ana ORDER BY RowId")) + u'#'
            + staged(db, QStringLiteral("SELECT * FROM XML_SairHareket_Detay ORDER BY HareketAnaRowId, [Stok Kodu]"));
    }
    // Counts what a refused read left in the tmp folder. read() returns no path for such a read,
    // so TearDown() could not remove it. A folder that does not exist counts as 0.
    int stagingFilesLeft() const
    {
        return int(QDir(path(QStringLiteral("tmp"))).entryList({QStringLiteral("wq*")}, QDir::Files).size());
    }

    QStringList staged_;
};

// Both versions, plain and sealed: the same rows, the input untouched.
TEST_P(XmlImport, PlainAndEncipheredFilesStageTheSameRowsAndStayByteForByte)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        TransferFileSpec spec;
        spec.version = version;
        const QByteArray xml = quxor::testing::transferXml(spec);
        const QString plain = write(QStringLiteral("plain%1.xml").arg(version), xml, false);
        const QString sealed = write(QStringLiteral("sealed%1.wqt").arg(version), xml, true);
        const QByteArray plainBefore = bytesOf(plain), sealedBefore = bytesOf(sealed);
        // Form type 0 goes with version 1 and form type 1 with version 2. The wrong pairing is
        // refused, as the refusal cases show.
        const int formType = version - 1;
        QString error;
        const QString a = read(formType, plain, &error);
        ASSERT_FALSE(a.isEmpty()) << error.toStdString();
        const QString b = read(formType, sealed, &error);
        ASSERT_FALSE(b.isEmpty()) << error.toStdString();
        // Two separate databases are compared by their text, so row numbers and order must agree
        // as well as the values.
        EXPECT_EQ(all(a), all(b));
        EXPECT_EQ(bytesOf(plain), plainBefore);
        EXPECT_EQ(bytesOf(sealed), sealedBefore);
        // Shows that the second file really was enciphered; with two plain inputs the comparisons
        // above would say nothing about sealed files.
        EXPECT_TRUE(sealedBefore.startsWith("<FHD>"));
    }
}

// What each version stages from the edge rows of the fixture.
TEST_P(XmlImport, EachVersionStagesItsRowsByItsRules)
{
    // Version 1 stages all seven documents, even number 7, which has no lines, and keeps the
    // description "Tahsilat *[50]%" as written. Version 2 stores "Tahsilat 50" and leaves out 7.
    // Its A2 lines of documents 4 and 5 and S3 of document 6 move to the other movements, which
    // leaves 5 without an invoice row. S2 of sale 3 also has a total of 0 but stays an invoice
    // line.
    struct Case {
        int version;
        const char *ana;     // RowId|kind|Kasa|Açıklama|Tutar|Checked
        const char *detay;   // HareketAnaRowId|Stok|Miktar|İskonto|Tutar
        const char *sair;    // HareketAnaRowId|Stok|BA|Miktar|İade
    } cases[] = {
        {1,
         "1|Tahsil|K01|Tahsilat *[50]%|1250.5|1;2|Tediye|B02||300|1;3|Satis||Mal satışı|0|1;4|Alis||Mal alışı|0|1;"
         "5|AlisIade||Alıştan iade|0|1;6|SatisIade||Satıştan iade|0|1;7|Alis||Satırsız|0|1",
         "3|S1|2|0|200.51;3|S2|3|0|0;4|A1|5|0|200;4|A2|1|0|0;5|A2|1|0|0;6|S1|1|0|100;6|S3|2|0|0", ""},
        {2,
         "1|Tahsil|K01|Tahsilat 50|1250.5|1;2|Tediye|B02||300|1;3|Satis||Mal satışı|0|1;4|Alis||Mal alışı|0|1;"
         "6|SatisIade||Satıştan iade|0|1",
         "3|S1|2|10|200.51;3|S2|3|0|0;4|A1|5|0|200;6|S1|1|0|100", "4|A2|0|1|0;5|A2|1|1|1;6|S3|0|2|1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        TransferFileSpec spec;
        spec.version = c.version;
        MdlXmlImport::GenelBilgiOzet summary;
        MdlXmlImport::FirmaPanel panel;
        QString error;
        // Both rounds write to the same name, so the second file replaces the first. Summary and
        // panel are declared inside the loop, so nothing from version 1 can pass for version 2's.
        const QString db = read(c.version - 1, write(QStringLiteral("f.xml"), quxor::testing::transferXml(spec), false),
                                &error, &summary, &panel);
        ASSERT_FALSE(db.isEmpty()) << error.toStdString();
        // IIF turns the tick into 1 or 0, so the expected text does not depend on how an engine
        // prints a boolean.
        EXPECT_EQ(staged(db, QStringLiteral("SELECT RowId, TahTed_AlsSts, [Kasa Kodu], [Açıklama], Tutar, "
                                            "IIF(Checked, 1, 0) FROM XML_Hareket_Ana ORDER BY RowId")),
                  QString::fromUtf8(c.ana));
        EXPECT_EQ(staged(db, QStringLiteral("SELECT HareketAnaRowId, [Stok Kodu], Miktar, [İskonto], Tutar FROM "
                                            "XML_Hareket_Detay ORDER BY HareketAnaRowId, [Stok Kodu]")),
                  QString::fromUtf8(c.detay));
        EXPECT_EQ(staged(db, QStringLiteral("SELECT HareketAnaRowId, [Stok Kodu], BA, Miktar, IIF([İade], 1, 0) FROM "
                                            "XML_SairHareket_Detay ORDER BY HareketAnaRowId, [Stok Kodu]")),
                  QString::fromUtf8(c.sair));
        // A version-1 read builds no table of approved documents.
        qx::DbConnectionPtr cn = qx::DbConnection::open(db, GetParam());
        EXPECT_EQ(cn->tableExists(QStringLiteral("tbl_evrakæ")), c.version == 2);
        cn->close();
        // The totals are equal for both versions, although version 2 stages five invoice and cash
        // rows instead of seven. The last element is the sum 1+1+2+1+1+1 = 7, and the 2 stands for
        // purchases 4 and 7. The extra parentheses keep the commas of the template arguments from
        // splitting the macro's arguments.
        EXPECT_EQ((std::array<int, 7>(summary.total)), (std::array<int, 7>{1, 1, 2, 1, 1, 1, 7}));
        // This function and the next take no argument: they answer for the file read last, so they
        // must be asked before another read.
        EXPECT_EQ(MdlXmlImport::XmlProgramSeriNo(), QStringLiteral("PSN-0001"));
        EXPECT_EQ(MdlXmlImport::XmlOlusturulmaTarihi(), QStringLiteral("31.01.2024 18:30"));
        EXPECT_EQ(panel.valueOf(QStringLiteral("Unvanı")), QStringLiteral("Örnek Ticaret Ltd."));
        // Empty because this file was not posted; the posted-stamp test below sees the same field
        // filled.
        EXPECT_EQ(panel.valueOf(QStringLiteral("Transfer Tarihi")), QString());
    }
}

TEST_P(XmlImport, AFileWithoutCashNumbersItsFirstInvoiceOne)
{
    TransferFileSpec spec;
    spec.version = 2;
    // With the cash rows present, the collection and the payment take RowId 1 and 2 and the first
    // invoice gets 3. Without them the invoice must start at 1, not leave a gap.
    spec.withCash = false;
    const QString db = read(1, write(QStringLiteral("f.wqt"), quxor::testing::transferXml(spec), true));
    ASSERT_FALSE(db.isEmpty());
    EXPECT_EQ(staged(db, QStringLiteral("SELECT MIN(RowId) FROM XML_Hareket_Ana")), QStringLiteral("1"));
}

// Each refusal of a read: its Turkish text (and source line), no staging database left.
TEST_P(XmlImport, RefusalsGiveTheirTextsAndLeaveNoStagingDatabase)
{
    struct Case {
        const char *name;
        int version, formType;
        const char *from, *to;  // a change of the fixture's text
        const char *text;
    } cases[] = {
        {"version 1 file, form type 1", 1, 1, "", "", "Hatalı XML Dosyası."},
        {"version 2 file, form type 0", 2, 0, "", "", "Hatalı XML Dosyası."},
        {"unknown element", 1, 0, "<KasaKodu>K01</KasaKodu>", "<KasaKodu>K01</KasaKodu><Fazla>1</Fazla>",
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <Fazla>1</Fazla>\r\nHata   : Yapıya uymayan bir alan var."},
        {"value refused", 1, 0, "<Tarih>06.01.2024</Tarih>", "<Tarih>2024/01/06</Tarih>",
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <Tarih>2024/01/06</Tarih>\r\nHata   : 'Tarih' alanının "
         "kabul etmediği bir değer girilmiş."},
        {"required element", 2, 1, "<Tediye><KasaKodu>B02</KasaKodu>", "<Tediye>",
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <Tediye>\r\nHata   : 'KasaKodu' girilmesi zorunludur."},
        {"required attribute", 1, 0, " ProgramSeriNo=\"PSN-0001\"", "",
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <Transfer Versiyon=\"01.00.0001\" Kaynak=\"OnMuhasebe\" "
         "OlusturulmaTarihi=\"31.01.2024 18:30\">\r\nHata   : 'ProgramSeriNo' girilmesi zorunludur."},
        {"a DTD", 1, 0, "?><Transfer ", "?><!DOCTYPE Transfer [<!ENTITY x \"y\">]><Transfer ",
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <!DOCTYPE Transfer [<!ENTITY x \"y\">]>\r\n"
         "Hata   : Dosyada DTD bulunamaz."},
        {"negative quantity", 2, 1, "<Miktar>2</Miktar>", "<Miktar>-2</Miktar>",
         "'Birim Fiyat', 'Miktar' veya 'Kdv Oran' alanlarında 1 hataya rastlandı.."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TransferFileSpec spec;
        spec.version = c.version;
        QByteArray xml = quxor::testing::transferXml(spec);
        // An empty "from" marks the cases that send the fixture's text unchanged and are refused
        // for their form type alone. A "from" that no longer occurs in the fixture would also
        // leave the file unchanged; the read would then succeed and the next check fail.
        if (*c.from)
            xml.replace(QByteArray(c.from), QByteArray(c.to));
        QString error;
        EXPECT_TRUE(read(c.formType, write(QStringLiteral("bad.xml"), xml, false), &error).isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(c.text));
        // read() got no path back, so the import itself has to have removed whatever it began to
        // build.
        EXPECT_EQ(stagingFilesLeft(), 0);
    }
}

TEST_P(XmlImport, EmptyLinesAndBrokenFilesHaveTheirOwnTexts)
{
    TransferFileSpec spec;
    QByteArray xml = quxor::testing::transferXml(spec);
    QByteArray empty = xml;
    // A document without the Detaylar element is accepted, as row 7 of version 1 shows. The same
    // document with an empty one is refused, so a missing group and an empty group are different
    // cases.
    empty.replace("<Aciklama>Satırsız</Aciklama>", "<Aciklama>Satırsız</Aciklama><Detaylar></Detaylar>");
    QString error;
    EXPECT_TRUE(read(0, write(QStringLiteral("e.xml"), empty, false), &error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral("Hata   : Yapıda kırılım boş olamaz"))) << error.toStdString();

    QByteArray broken = xml;
    // Without its end tag the file is no longer XML at all, so the parser refuses it and not the
    // schema.
    broken.replace("</Tediye>", "");
    EXPECT_TRUE(read(0, write(QStringLiteral("b.xml"), broken, false), &error).isEmpty());
    // Not well formed: the parser's reason and its code on a line of their own.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Dosyada Hata!..\r\n"))) << error.toStdString();
    // Just the form of the code is checked, a last line of digits with an optional minus sign.
    EXPECT_TRUE(error.contains(QRegularExpression(QStringLiteral("\r\n-?[0-9]+$")))) << error.toStdString();
}

TEST_P(XmlImport, AFilePastTheSizeLimitIsRefusedByItsSizeAlone)
{
    const QString huge = path(QStringLiteral("huge.xml"));
    // 80 << 20 is 83886080 bytes, above the limit of 64 MB. The file is sparse, so the test need
    // not write that much data.
    ASSERT_TRUE(makeSparseFile(huge, qint64(80) << 20));
    // The peak is reset here and read again after the refusal; it may grow by less than 200 << 20
    // = 209715200 bytes in between.
    const qint64 before = peakResidentSinceReset(true);
    QString error;
    EXPECT_TRUE(read(1, huge, &error).isEmpty());
    EXPECT_LT(peakResidentSinceReset(false) - before, qint64(200) << 20);
    // The message counts a megabyte as 1048576 bytes: 83886080 / 1048576 = 80.0.
    EXPECT_TRUE(error.contains(QStringLiteral("'huge.xml' dosyası çok büyük (80.0 MB); en çok 64 MB okunur"))) << error.toStdString();
    EXPECT_EQ(stagingFilesLeft(), 0);
}

TEST_P(XmlImport, AMissingSchemaIsReported)
{
    for (int version : {1, 2}) {
        // For version 1 the name becomes Transfer_01000001.xsd. The assertion also proves that
        // SetUp() had installed the schema, so the refusal comes from this removal.
        ASSERT_TRUE(QFile::remove(root() + QStringLiteral("_data/_xml_transfer/Transfer_0100000%1.xsd").arg(version)));
        TransferFileSpec spec;
        spec.version = version;
        QString error;
        EXPECT_TRUE(read(version - 1, write(QStringLiteral("s.xml"), quxor::testing::transferXml(spec), false), &error)
                        .isEmpty());
        EXPECT_EQ(error, QStringLiteral("İlgili Versiyon Şema Dosyası Bulunamadı."));
    }
    EXPECT_EQ(stagingFilesLeft(), 0);
}

// Documents of approved vouchers stage their invoice unticked; the line's own
// document date wins over the voucher's; unapproved vouchers do not count.
TEST_P(XmlImport, DocumentsOfApprovedVouchersStageUnticked)
{
    // The vouchers must be in the books before the read, because the ticks are set while the file
    // is staged. Vouchers 1 and 3 are approved, 2 is not.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih ) VALUES ( 1, True, ? ), ( 2, False, ? ), "
                       "( 3, True, ? )"),
        {QDate(2024, 1, 5), QDate(2024, 1, 6), QDate(2024, 1, 31)});
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Evrak No], [Evrak Tarihi], [Açıklama] ) "
                       "VALUES ( 1, 1, 'S-001', NULL, 'Mal satışı' ), ( 2, 1, 'S-001', NULL, 'Mal satışı' ), "
                       "( 3, 2, 'A-001', NULL, 'Mal alışı' ), ( 4, 3, 'SI-001', ?, 'Satıştan iade' ), "
                       "( 5, 3, NULL, NULL, NULL )"),
        {QDate(2024, 1, 8)});
    TransferFileSpec spec;
    spec.version = 2;
    QString error;
    const QString db = read(1, write(QStringLiteral("f.wqt"), quxor::testing::transferXml(spec), true), &error);
    ASSERT_FALSE(db.isEmpty()) << error.toStdString();
    // Sale 3 is found through voucher 1 and sales return 6 through voucher 3. Purchase 4 stays
    // ticked because its voucher 2 is unapproved. RowId 1 and 2 are the cash rows.
    EXPECT_EQ(staged(db, QStringLiteral("SELECT RowId, IIF(Checked, 1, 0) FROM XML_Hareket_Ana WHERE RowId > 2 "
                                        "ORDER BY RowId")),
              QStringLiteral("3|0;4|1;6|0"));
    // Document 6 has rows in both tables, and both lose the tick.
    EXPECT_EQ(staged(db, QStringLiteral("SELECT RowId, IIF(Checked, 1, 0) FROM XML_SairHareket_Ana ORDER BY RowId")),
              QStringLiteral("4|1;5|1;6|0"));
    // The two lines of voucher 1 give one document.
    EXPECT_EQ(staged(db, QStringLiteral("SELECT COUNT(*) FROM [tbl_evrakæ] WHERE [fld_str_evrakNoæ] = 'S-001'")),
              QStringLiteral("1"));
}

// The posted stamp: the only change a read's file ever gets, in both versions.
TEST_P(XmlImport, PostedStampIsReadBackAndShownAfterTheNextRead)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        TransferFileSpec spec;
        spec.version = version;
        const QString file = write(QStringLiteral("p%1.xml").arg(version), quxor::testing::transferXml(spec), false);
        // The file has no stamp yet, so the date found after XML_Transfer_Ok must come from that
        // call.
        EXPECT_EQ(MdlXmlImport::XML_Transfer_Kontrol(file), QString());
        ASSERT_FALSE(read(version - 1, file).isEmpty());
        MdlXmlImport::FirmaPanel panel;
        ASSERT_TRUE(MdlXmlImport::XML_Transfer_Ok(version - 1, file, &panel));
        EXPECT_EQ(panel.valueOf(QStringLiteral("Transfer Tarihi")), today);
        EXPECT_EQ(MdlXmlImport::XML_Transfer_Kontrol(file), today);
        // Form type 1 seals the file, also when it was plain.
        EXPECT_EQ(bytesOf(file).startsWith("<FHD>"), version == 2);
        QString error;
        MdlXmlImport::FirmaPanel again;
        // The stamped file has to pass the schema check again, and in version 2 it is now read as
        // a sealed file although it was written plain.
        ASSERT_FALSE(read(version - 1, file, &error, nullptr, &again).isEmpty()) << error.toStdString();
        EXPECT_EQ(again.valueOf(QStringLiteral("Transfer Tarihi")), today);
    }
}

TEST(XmlImportValues, TextsAreCleanedAndNumbersReadFromTheirStart)
{
    // The letters A to L stand between the characters to be removed, so a letter lost along with
    // its neighbour would show.
    EXPECT_EQ(MdlXmlImport::cleanText(QStringLiteral("A*[B]'C%D?E~F!G^H\"I\tJ\r\nK\x1e" "L")),
              QStringLiteral("ABCDEFGHIJKL"));
    // Reading stops at the first character that cannot continue the number. A comma is no decimal
    // sign, so "12,50" gives 12, and a text with no number at its start gives 0 and not an error.
    struct {
        const char *text;
        double value;
    } numbers[] = {{"12.50", 12.5}, {"12,50", 12}, {"-3", -3}, {"7kg", 7}, {"abc", 0}, {"", 0}, {".5", 0.5}};
    for (const auto &n : numbers)
        EXPECT_DOUBLE_EQ(MdlXmlImport::leadingNumber(QLatin1String(n.text)), n.value) << n.text;
}

// Supplies the engines behind GetParam(); gtest runs TEST_P bodies only for an instantiated suite.
// The plain TEST above needs none.
QUXOR_ENGINE_SUITE(XmlImport);

}  // namespace
