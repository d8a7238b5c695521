/*
 * Exports a year's journal to a sealed XML file, validates it and imports it into another year,
 * checking the text written, the rows posted and the messages given. Most tests post vouchers
 * through post, write them with exportAll, switch the current taxpayer with openSecondTaxpayer and
 * read the file back with importFile; others write a document by hand with plainFile to reach
 * input the exporter would not make. Validation comes before import and hands it the document
 * object, yet the import reads the file itself again. The current taxpayer, the import switch and
 * the settings are shared by the whole process, so their order and their reset matter.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cstdio>

namespace {

namespace J = MdlMuhYevmiye_EXP_IMP;

// One voucher line for post. The side ba is 0 or 1, and a voucher's two sides are given so that
// they agree once rounded to two decimals, such as 12.3456 against 12.35.
struct JtLine {
    const char *code;
    int ba;
    double amount;
    const char *ack = "";
    const char *evrakNo = "";
    QList<std::pair<const char *, std::pair<double, double>>> moves = {};  // code, (qty, price)
    // Marks a stock line that has no movements. A line with moves is marked by post whatever this
    // says.
    bool stok = false;
};

class JournalTransfer : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A fatal failure here ends SetUp, and GoogleTest then does not run the test body.
        QString err;
        ASSERT_TRUE(J::puSemaKur(&err)) << err.toStdString();
        // Set through a free function, so it outlives this fixture; TearDown turns it off again.
        J::XML_Al_AciklamaKayitSet(true);
        account(QStringLiteral("120.01"), QStringLiteral("ALICILAR TL"), false);
        // 120 becomes a group account because 120.01 and 120.01.005 are put under it. The three
        // levels let the tests check that the export writes the parents of a line's account and
        // that the import restores them as groups.
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '120'"));
        account(QStringLiteral("120.01.005"), QStringLiteral("ALICI 5"), true);
    }
    void TearDown() override
    {
        J::XML_Al_AciklamaKayitSet(false);
        MuhDbTest::TearDown();
    }

    // Asked for anew at each call instead of being kept, since the register belongs to the current
    // taxpayer: after openSecondTaxpayer the same number 4 gives the second one's.
    qx::DbConnectionPtr parties() { return mdlQuxorDB::puCn_ado(4); }
    QString rowsOn(const qx::DbConnectionPtr &cn, const QString &sql)
    {
        // Fields are joined by "|" and rows by ";". A null is spelled out so that it cannot be
        // mistaken for an empty text.
        QSqlQuery q;
        qx::DbStatus st;
        EXPECT_TRUE(cn->exec(sql, {}, &st, qx::ErrorPolicy::Report, &q)) << st.message.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    // Posts one voucher as the program does: header first, then each line, then the stock
    // movements of that line, and YA_saveEnd to finish, which must give back the id YA_saveStart
    // gave. The checks are EXPECT because GoogleTest's ASSERT cannot be used in a function that
    // returns a value.
    qint32 post(const QDate &date, int type, const QString &ack, const QList<JtLine> &lines)
    {
        ClsMUH m;
        m.setCN(year());
        m.setCNHsp(year());
        m.setInteractive(false);
        m.setYA_tarih(date);
        m.setYA_fTip(type);
        m.setYA_ack(ack);
        m.setYA_oKod1(QStringLiteral("K1"));
        const qint32 id = m.YA_saveStart(0, false, false);
        EXPECT_GT(id, 0);
        for (const JtLine &l : lines) {
            // The same object serves all lines of the voucher, so every field is set each time,
            // empty ones too; otherwise a document number or date could stay from the line before.
            m.setYD_hKod(QString::fromUtf8(l.code));
            m.setYD_ba(l.ba);
            m.setYD_tutar(l.amount);
            m.setYD_ack(QString::fromUtf8(l.ack));
            m.setYD_no(QString::fromUtf8(l.evrakNo));
            // A line has a document date only together with a document number. Without one the
            // date is stored as null, which journal then shows as such.
            m.setYD_tarih(QString::fromUtf8(l.evrakNo).isEmpty() ? QVariant() : QVariant(date));
            m.setYD_stok(l.stok || !l.moves.isEmpty());
            const qint32 line = m.YD_save(0);
            EXPECT_GT(line, 0) << l.code;
            for (const auto &mv : l.moves) {
                // The movement is tied to its line by the id YD_save has just returned, so the
                // line must be saved first.
                m.STK()->setYD_Ref(line);
                m.STK()->setKod(QString::fromUtf8(mv.first));
                m.STK()->setMiktar(mv.second.first);
                m.STK()->setBFiyat(mv.second.second);
                // The movement total is quantity times price: 2.5 x 4 = 10 and 1 x 170 = 170 make
                // up the 180 of the stock line in the round trip test.
                m.STK()->setTutarT(mv.second.first * mv.second.second);
                EXPECT_GT(m.STK()->Save(), 0);
            }
        }
        EXPECT_EQ(m.YA_saveEnd(), id);
        return id;
    }

    // Registers a party in the current taxpayer's register. babs may be null or 0, both of which
    // end up as 2 after an export. The fixed telephone is there to be found again as Tel="0212" in
    // the written file.
    void party(const QString &title, const QVariant &babs, const QString &taxNo, const QVariant &country = 52)
    {
        run(parties(),
            QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [BA BS], [Vergi Sicil No], [Ülkesi], Telefon ) "
                           "VALUES ( ?, ?, ?, ?, '0212' )"),
            {title, babs, taxNo, country});
    }

    // Selects the whole of 2024 and the voucher types 1 to 5, so whatever a test has posted is in
    // the file. The path is returned for an Empty result too, which lets the caller check that no
    // file was left there.
    QString exportAll(const QString &name, J::ExportResult expect = J::ExportResult::Written)
    {
        J::ExportFilter f;
        f.first = QDate(2024, 1, 1);
        f.last = QDate(2024, 12, 31);
        f.types = {1, 2, 3, 4, 5};
        const QString target = path(name);
        QString err;
        EXPECT_EQ(J::XML_Ver_Quxor(J::prWqlExpSql_str(f), QStringLiteral("ABC LTD"), QStringLiteral("01.01.2024"),
                                   QStringLiteral("31.12.2024"), target, &err),
                  expect)
            << err.toStdString();
        return target;
    }

    QString plainOf(const QString &file)
    {
        QByteArray raw;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        raw = f.readAll();
        // The file must start with the cipher header and not with XML, or the export wrote its
        // text in the clear.
        EXPECT_TRUE(raw.startsWith("<FHD>")) << "the file is enciphered";
        // ISO-8859-9 is the encoding the XML declaration names. Decoding by another one would
        // spoil the Turkish letters that the tests look for.
        return qx::decodeText(plainBytesOf(raw), QStringLiteral("ISO-8859-9"));
    }

    // The deciphered bytes of a written file.
    static QByteArray plainBytesOf(const QByteArray &raw)
    {
        QByteArray plain;
        CryptoFileHeader header;
        EXPECT_TRUE(mdlCrypto::puBytesDecrypt(raw, plain, QString(), header));
        EXPECT_EQ(header.type, QStringLiteral("API"));
        return plain;
    }

    // A document of the newest version, written plain.
    QString plainFile(const QString &name, const QString &body, const QString &version = QStringLiteral("01.00.00.0003"),
                      const QString &doctype = {})
    {
        // The doctype goes between the declaration and the root element, the one place where XML
        // allows it. The title X and the two dates are what the summary test reads back.
        const QString text = QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n") + doctype
            + QStringLiteral("<QuxorMuhasebe Unvan=\"X\" "
                                            "Versiyon=\"%1\" IlkTarih=\"01.01.2024\" SonTarih=\"31.12.2024\">")
                                 .arg(version)
            + body + QStringLiteral("</QuxorMuhasebe>");
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes must match the encoding declared in the text. The QFile closes when the
        // function returns, so the file is complete before a caller validates it.
        f.write(qx::encodeText(text, QStringLiteral("ISO-8859-9")));
        return p;
    }

    // The two steps of an import: the validated document goes to XML_Al_Quxor along with the path,
    // since the content is read from the file again. A refused file gives a default result, and
    // the failed EXPECT has already marked the test.
    J::ImportResult importFile(const QString &file)
    {
        QString err;
        const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(file, err);
        EXPECT_TRUE(doc) << err.toStdString();
        if (!doc)
            return {};
        return J::XML_Al_Quxor(file, doc);
    }

    // Switches to a second, empty taxpayer year XYZ 2024.
    void openSecondTaxpayer()
    {
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "XYZ", 2024}}, &err)) << err.toStdString();
        // The taxpayer folder is chosen before the year file in it, and the connection is asked
        // for only after both, because puCn_ado goes by the current choice. year() still means the
        // first taxpayer's year, so a test can compare the two.
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("XYZ"))));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
        second_ = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(second_);
        // Guards against getting the first year's connection again, in which case an import would
        // be compared with its own source.
        ASSERT_NE(second_->path(), yearPath());
        // The new year has no company row yet. Its period must be stored before MinMaxDateCheck
        // reads the limits, as the import skips vouchers outside them.
        run(second_, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'XYZ', ?, ?, 1 )"),
            {day(2024, 1, 1), day(2024, 12, 31)});
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(second_, true));
    }

    // The journal as text, independent of row ids.
    QString journal(const qx::DbConnectionPtr &cn)
    {
        // Row ids differ between two years, so the sort goes by date, text, side, account and
        // amount. Movements are folded into a count and a sum per line; a line without any gives 0
        // and null. The inner join leaves out vouchers that have no lines.
        QSqlQuery q;
        qx::DbStatus st;
        EXPECT_TRUE(cn->exec(QStringLiteral(
                                 "SELECT A.Tarih, A.[Fiş Tipi], A.[Açıklama], A.[Özel Kod 1], A.[Borç], A.[Alacak], D.[Hesap Kodu], "
                                 "D.BA, D.Tutar, D.[Açıklama], D.[Evrak No], D.[Evrak Tarihi], D.Stok, "
                                 "( SELECT COUNT(*) FROM STK_Hareket AS H WHERE H.[KayıtId] = D.RowID ), "
                                 "( SELECT SUM(H.[Toplam Tutar]) FROM STK_Hareket AS H WHERE H.[KayıtId] = D.RowID ) "
                                 "FROM MUH_YevmiyeAna AS A INNER JOIN MUH_YevmiyeDetay AS D ON D.YevmiyeRowID = A.RowID "
                                 "ORDER BY A.Tarih, A.[Açıklama], D.BA, D.[Hesap Kodu], D.Tutar"),
                             {}, &st, qx::ErrorPolicy::Report, &q))
            << st.message.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList f;
            // Must equal the number of selected columns: 13 fields and the 2 subqueries.
            for (int i = 0; i < 15; ++i)
                f << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }

    // Null until openSecondTaxpayer has run.
    qx::DbConnectionPtr second_;
};

TEST_P(JournalTransfer, ExportThenImportIntoAnEmptyYearGivesAnEqualJournal)
{
    party(QStringLiteral("Ayşe Dükkânı"), 1, QStringLiteral("1234567890"));
    party(QStringLiteral("Beta A.Ş."), QVariant(), QStringLiteral("3333333333"), 90);
    post(QDate(2024, 1, 2), 1, QStringLiteral("Açılış"), {{"100.01", 0, 1000}, {"320.01", 1, 1000}});
    post(QDate(2024, 3, 5), 4, QStringLiteral("Satış & iade <1>"),
         {{"120.01.005", 0, 1180, "Ayşe Dükkânı", "F-1"},
          {"600", 1, 1000, "Beta A.Ş.", "F-1"},
          {"153", 1, 180, "", "F-1", {{"MAL/1", {2.5, 4}}, {"MAL2", {1, 170}}}}});
    // The export writes amounts with two decimals, so the two journals can only agree if 12.3456
    // is already stored as 12.35 when the voucher is posted.
    post(QDate(2024, 6, 30), 3, QStringLiteral("Tediye"), {{"320.02", 0, 12.3456}, {"100.01", 1, 12.35}});
    // Three cards, of which the movements use two. MAL3 must be missing from the file, and the
    // import must report two cards added.
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı] ) VALUES ( 'MAL/1', 'Mal bir', 'AD', 3.5, 5 )"));
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( 'MAL2', 'Mal iki', 'KG' )"));
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( 'MAL3', 'kullanılmayan' )"));
    // Taken before the export and the switch, as the state that the second year has to reproduce.
    const QString before = journal(year());

    const QString file = exportAll(QStringLiteral("yedek.WQL"));
    const QString text = plainOf(file);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n<QuxorMuhasebe ")));
    EXPECT_FALSE(text.contains(QStringLiteral("MAL3")));
    // Fixes the line breaks, the tabs and the day.month.year form of the date, which a comparison
    // of journals after import would not notice.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\t\t<Yevmiye FisTipi=\"4\" FisTarihi=\"05.03.2024\"")));

    openSecondTaxpayer();
    const J::ImportResult r = importFile(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.cardsAdded, 2);
    EXPECT_EQ(r.partiesAdded, 2);
    EXPECT_EQ(journal(second_), before);
    // Imported vouchers carry source program 201 and have no journal number yet. journal does not
    // select these two columns, so they are checked here.
    EXPECT_EQ(value(second_, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201 AND [Yevmiye No] = 0"))
                  .toInt(),
              3);
    // The chart holds the accounts of the lines with their levels, groups as groups.
    EXPECT_EQ(value(second_, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120.01'")).toInt(), 0);
    EXPECT_EQ(value(second_, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120.01.005'")).toString(),
              QStringLiteral("ALICI 5"));
    EXPECT_EQ(value(second_, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] IN ( '120', '120.01', '320' )")).toInt(), 3);
    EXPECT_EQ(value(second_, QStringLiteral("SELECT [Birim] FROM STK_Stok WHERE Kodu = 'MAL/1'")).toString(), QStringLiteral("AD"));
    // The parties travel with their details.
    const qx::DbConnectionPtr p2 = mdlQuxorDB::puCn_ado(4);
    EXPECT_EQ(value(p2, QStringLiteral("SELECT [Vergi Sicil No] FROM GNL_Aciklama WHERE [Ünvanı] = 'Ayşe Dükkânı'")).toString(),
              QStringLiteral("1234567890"));
    // Beta was registered with a null here; the file and the import turn it into 2.
    EXPECT_EQ(value(p2, QStringLiteral("SELECT [BA BS] FROM GNL_Aciklama WHERE [Ünvanı] = 'Beta A.Ş.'")).toInt(), 2);
    EXPECT_EQ(value(p2, QStringLiteral("SELECT [Ülkesi] FROM GNL_Aciklama WHERE [Ünvanı] = 'Beta A.Ş.'")).toInt(), 90);
}

// The import reads the file again as a stream: a sealed file changed after
// its validation fails at its tag, and nothing of it is written, neither the
// vouchers nor the chart or cards (taken only once the whole file held).
TEST_P(JournalTransfer, ASealedFileChangedAfterItsValidationImportsNothing)
{
    post(QDate(2024, 3, 5), 4, QStringLiteral("Satış"),
         {{"120.01.005", 0, 50}, {"600", 1, 40}, {"153", 1, 10, "", "F-1", {{"MAL/1", {2.5, 4}}}}});
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( 'MAL/1', 'Mal bir', 'AD' )"));
    const QString file = exportAll(QStringLiteral("degisen.WQL"));
    openSecondTaxpayer();
    QString err;
    // Validated while the file is still intact, so the document is good and only the second
    // reading, inside the import, can find the change.
    const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(file, err);
    ASSERT_TRUE(doc) << err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // One flipped bit, 20 bytes before the end, written back in place. The length stays the same,
    // so a comparison of sizes would not reveal it, and most of the file has been read by the time
    // the reader gets there.
    bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 0x01);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    // The chart of the new year is compared with its own count and not with 0, as it may already
    // hold accounts. Vouchers and cards start from none.
    const int accounts = value(second_, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).toInt();
    const J::ImportResult r = J::XML_Al_Quxor(file, doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.posted, 0);
    EXPECT_TRUE(J::importResultText(r).endsWith(QStringLiteral("Hiçbir fiş aktarılmadı."))) << J::importResultText(r).toStdString();
    EXPECT_EQ(value(second_, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
    EXPECT_EQ(value(second_, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).toInt(), accounts);
    EXPECT_EQ(value(second_, QStringLiteral("SELECT COUNT(*) FROM STK_Stok")).toInt(), 0);
}

TEST_P(JournalTransfer, TheWriterFollowsTheFormatAtItsEdges)
{
    party(QStringLiteral("Sıfır BaBs"), 0, QString());
    // Three edges in one voucher: a registered party with BA BS 0, a title that is in no register
    // and a stock line without movements. As written, 12.35 + 237.65 = 250, so the sides balance
    // in the file.
    post(QDate(2024, 2, 1), 4, QString(),
         {{"120.01.005", 0, 250, "Sıfır BaBs"}, {"600", 1, 12.3456, "Kayıtsız Taraf"}, {"153", 1, 237.65, "", "", {}, true}});
    // The price 3.14159 has to come out as 3.1416 although the line amount has two decimals. There
    // is no card for M1, which is why the last check finds no card section.
    post(QDate(2024, 2, 2), 4, QString(), {{"153", 0, 3.14, "", "", {{"M1", {1, 3.14159}}}}, {"600", 1, 3.14}});
    // Inserted by SQL because this voucher has no lines at all, a state that post is not meant to
    // make.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 777, True, ?, 2 )"),
        {day(2024, 2, 3)});
    const QString t = plainOf(exportAll(QStringLiteral("kenar.WQL")));
    const struct {
        const char *name;
        const char *text;
    } cases[] = {
        {"a voucher without lines is an empty element", "\t\t<Yevmiye FisTipi=\"2\" FisTarihi=\"03.02.2024\"/>"},
        {"a whole amount has no decimals", "Tutar=\"250\""},
        {"an amount is rounded to 2 decimals", "Tutar=\"12.35\""},
        {"a unit price is rounded to 4 decimals", "BirimFiyati=\"3.1416\""},
        {"a party with BA BS 0 is written as 2", "<Aciklama Unvan=\"Sıfır BaBs\" BaBs=\"2\" Ulke=\"52\" Mutabakat=\"0\" Tel=\"0212\"/>"},
        {"a description without a party has the title alone", "<Aciklama Unvan=\"Kayıtsız Taraf\"/>"},
        {"a stock line without movements keeps its flag alone", "Tutar=\"237.65\" EvrakTuru=\"5\" Stoklu=\"1\"/>"},
        {"the parent levels of a line's account are in the chart", "<Hesap HesapKodu=\"120.01\" HesapAdi=\"ALICILAR TL\"/>"},
        {"the main account too", "<Hesap HesapKodu=\"120\" HesapAdi=\"ALICILAR\"/>"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.text))) << c.name << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("StokKartlari"))) << "no card of the movements exists";
}

// The file is written as its text is made, in pieces, and sealed a piece at a
// time: its text is byte for byte the one the writer made whole before (the
// digest below is of that writer's text of this year), and its seal the one
// of the whole text (checked where the seal is made).
TEST_P(JournalTransfer, TheFileWrittenInPiecesIsTheWholeWritersText)
{
    // The data is the input of the fixed size and digest at the end: any change to a name, an
    // amount or a condition in the loop changes both.
    party(QStringLiteral("Ayşe Dükkânı"), 1, QStringLiteral("1234567890"));
    party(QStringLiteral("Beta <&> \"Ş\""), QVariant(), QStringLiteral("3333333333"), 90);
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı] ) VALUES ( 'MAL/1', 'Mal bir', 'AD', 3.5, 5 )"));
    for (int v = 0; v < 240; ++v) {
        // Integer division spreads the 240 vouchers over the year in rising order: v = 0 gives 1
        // January and v = 239 gives day 363 after it, 29 December.
        const QDate d = QDate(2024, 1, 1).addDays(v * 365 / 240);
        // Turkish letters, a tab and, at each multiple of 7, markup characters, so encoding and
        // escaping are covered as well as plain text.
        const QString ack = QStringLiteral("Fiş %1 çğıöşü İĞ\t%2").arg(v).arg(v % 7 ? QString() : QStringLiteral("<&>"));
        QList<JtLine> lines = {{"120.01.005", 0, 100.0 + v * 0.37, v % 3 ? "Ayşe Dükkânı" : "Beta <&> \"Ş\"", "F-1"},
                               {"600", 1, 100.0 + v * 0.37, "", v % 2 ? "E-2" : ""}};
        // Six of the vouchers (v = 0, 40, 80, 120, 160, 200) get a stock line of 10 with one
        // movement. The 10 on 100.01 added below keeps their sides equal.
        if (v % 40 == 0)
            lines.append({"153", 0, 10, "", "", {{"MAL/1", {2.5, 4}}}});
        if (v % 40 == 0)
            lines.append({"100.01", 1, 10});
        post(d, v % 50 == 0 ? 1 : 2 + v % 3, ack, lines);
    }
    QFile f(exportAll(QStringLiteral("parca.WQL")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray plain = plainBytesOf(f.readAll());
    // Several pieces: the text is far larger than one.
    EXPECT_GT(plain.size(), 3 * J::kWritePieceBytes);
    // The size is checked before the digest because it says more when it fails: a different size
    // means text was added or lost, while an equal size with another digest means text was
    // changed.
    EXPECT_EQ(plain.size(), 105531);
    EXPECT_EQ(QCryptographicHash::hash(plain, QCryptographicHash::Sha256).toHex().toStdString(),
              "842995ddf824c6a733a0f6ccd1cddc6cd0872e0c76f8a2b1fcef88a23927e9d4");
}

TEST_P(JournalTransfer, AnEmptySelectionWritesNoFile)
{
    // Nothing has been posted, so the filter selects no voucher. The result must be Empty, not an
    // error and not a file with an empty journal.
    const QString file = exportAll(QStringLiteral("bos.WQL"), J::ExportResult::Empty);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(JournalTransfer, ValidationByTheFilesVersion)
{
    post(QDate(2024, 1, 2), 4, QStringLiteral("x"), {{"100.01", 0, 5}, {"600", 1, 5}});
    const QString sealed = exportAll(QStringLiteral("a.WQL"));
    const QString plain = plainFile(QStringLiteral("plain.WQL"), QStringLiteral("<Yevmiyeler/>"));
    // Bytes and time are kept from before the validations and compared after them: validating a
    // plain file must leave it as it was on disk.
    const QByteArray plainBytes = [&] {
        QFile f(plain);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QDateTime plainTime = QFileInfo(plain).lastModified();
    // The refusals name the element at fault with its attributes, then the reason. Stock cards are
    // refused under version 1, so a file is held to the structure of the version it states and not
    // to the newest one.
    const struct {
        const char *name;
        QString file;
        const char *error;  // "" valid
    } cases[] = {
        {"the enciphered file we wrote", sealed, ""},
        {"a plain file of a known version", plain, ""},
        {"version 1", plainFile(QStringLiteral("v1.WQL"), QStringLiteral("<Yevmiyeler/>"), QStringLiteral("01.00.00.0001")), ""},
        {"an unknown version", plainFile(QStringLiteral("v4.WQL"), QStringLiteral("<Yevmiyeler/>"), QStringLiteral("01.00.00.0004")),
         "Hatalı XML Dosyası."},
        {"stock in version 1", plainFile(QStringLiteral("v1s.WQL"), QStringLiteral("<Yevmiyeler/><StokKartlari><Stok StokKodu=\"A\"/></StokKartlari>"),
                                         QStringLiteral("01.00.00.0001")),
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <StokKartlari>\r\nHata   : Yapıya uymayan bir alan var."},
        {"a wrong side", plainFile(QStringLiteral("ba.WQL"), QStringLiteral("<Yevmiyeler><Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\">"
                                                                           "<YevmiyeDetay HesapKodu=\"100\" BA=\"3\" Tutar=\"1\" EvrakTuru=\"5\"/>"
                                                                           "</Yevmiye></Yevmiyeler>")),
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <YevmiyeDetay HesapKodu=\"100\" BA=\"3\" Tutar=\"1\" EvrakTuru=\"5\"/>\r\n"
         "Hata   : 'BA' alanının kabul etmediği bir değer girilmiş."},
        {"a DTD", plainFile(QStringLiteral("dtd.WQL"), QStringLiteral("<Yevmiyeler/>"), QStringLiteral("01.00.00.0003"),
                            QStringLiteral("<!DOCTYPE QuxorMuhasebe [<!ENTITY x \"y\">]>\r\n")),
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <!DOCTYPE QuxorMuhasebe [<!ENTITY x \"y\">]>\r\n"
         "Hata   : Dosyada DTD bulunamaz."},
        {"a missing amount", plainFile(QStringLiteral("tt.WQL"), QStringLiteral("<Yevmiyeler><Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\">"
                                                                               "<YevmiyeDetay HesapKodu=\"100\" BA=\"0\" EvrakTuru=\"5\"/>"
                                                                               "</Yevmiye></Yevmiyeler>")),
         "Dosyada Hata!..\r\n=====================\r\nKaynak : <YevmiyeDetay HesapKodu=\"100\" BA=\"0\" EvrakTuru=\"5\"/>\r\n"
         "Hata   : 'Tutar' girilmesi zorunludur."},
    };
    for (const auto &c : cases) {
        QString err;
        const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(c.file, err);
        // An empty error text stands for a file that must validate, so a document is expected
        // exactly when no message is.
        EXPECT_EQ(bool(doc), *c.error == 0) << c.name;
        EXPECT_EQ(err, QString::fromUtf8(c.error)) << c.name;
    }
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), plainBytes);
    EXPECT_EQ(QFileInfo(plain).lastModified(), plainTime);

    // Without the schema of its version the file cannot be read.
    ASSERT_TRUE(QFile::remove(J::schemaFolder() + QStringLiteral("QuxorMuhasebe_02100002.xsd")));
    QString err;
    EXPECT_FALSE(J::SET_DOMDoc_Validate(sealed, err));
    EXPECT_EQ(err, QStringLiteral("İlgili versiyon şema dosyası bulunamadı!"));
}

TEST_P(JournalTransfer, EntityBombsAreRefusedAtTheirDoctypeAndLargeFilesStillRead)
{
    // Each entity repeats the one before it ten times, so l10 stands for 10^10 times "ha", 20
    // billion characters, from a file of a few kilobytes. Expanding it even once would exhaust
    // time and memory.
    QString laughs = QStringLiteral("<!DOCTYPE QuxorMuhasebe [<!ENTITY l0 \"ha\">");
    for (int i = 1; i <= 10; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    laughs += QStringLiteral("]>\r\n");
    const QString bomb = plainFile(QStringLiteral("bomb.WQL"),
                                   QStringLiteral("<Yevmiyeler><Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\" YevmiyeAciklama=\"&l10;\">"
                                                  "<YevmiyeDetay HesapKodu=\"100\" BA=\"0\" Tutar=\"1\" EvrakTuru=\"5\" EvrakNo=\"&l10;\"/>"
                                                  "</Yevmiye></Yevmiyeler>"),
                                   QStringLiteral("01.00.00.0003"), laughs);
    // The call with true starts a new peak measurement and the one with false reads it, so only
    // the validation between them is counted.
    const qint64 before = peakResidentSinceReset(true);
    QElapsedTimer t;
    t.start();
    QString err;
    EXPECT_FALSE(J::SET_DOMDoc_Validate(bomb, err));
    // One second and 50 MiB are far below what expansion would take, so passing them shows that
    // the entities were not expanded. The message must be the DTD refusal and not some later
    // error.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_LT(peakResidentSinceReset(false) - before, qint64(50) << 20);
    EXPECT_TRUE(err.endsWith(QStringLiteral("Hata   : Dosyada DTD bulunamaz."))) << err.toStdString();

    // A planted schema brings no entities either: it is not a schema.
    const QString schema = J::schemaFolder() + QStringLiteral("QuxorMuhasebe_02100002.xsd");
    QFile s(schema);
    // Overwrites the installed schema with one that has the same entities in front. The journal
    // file validated next is a good one, so the refusal comes from the schema, with the same
    // message as for a missing one.
    ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
    s.write(laughs.toUtf8() + "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"QuxorMuhasebe\"/></xs:schema>");
    s.close();
    t.restart();
    EXPECT_FALSE(J::SET_DOMDoc_Validate(plainFile(QStringLiteral("ok.WQL"), QStringLiteral("<Yevmiyeler/>")), err));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(err, QStringLiteral("İlgili versiyon şema dosyası bulunamadı!"));
}

TEST_P(JournalTransfer, AFilePastTheSizeLimitIsRefusedByItsSizeAlone)
{
    const QString huge = path(QStringLiteral("huge.WQL"));
    // Sparse, so 80 MiB of length takes hardly any disk. The length is what counts: 80 x 1,048,576
    // bytes is told as 80.0 MB against the limit of 64.
    ASSERT_TRUE(makeSparseFile(huge, qint64(80) << 20));
    const qint64 before = peakResidentSinceReset(true);
    QString err;
    EXPECT_FALSE(J::SET_DOMDoc_Validate(huge, err));
    EXPECT_LT(peakResidentSinceReset(false) - before, qint64(200) << 20);
    // The message must give the file's name, its size, the limit and, below, the setting that
    // holds the limit, so that a user knows what to change.
    EXPECT_TRUE(err.contains(QStringLiteral("'huge.WQL' dosyası çok büyük (80.0 MB); en çok 64 MB okunur"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Limits/MaxInputFileBytes"))) << err.toStdString();
}

// The validation and the import stream the file, so the read limit holds
// only for the whole-text reading of a file the stream does not accept.
TEST_P(JournalTransfer, AFilePastTheReadLimitImportsStreamedAndOnlyARejectedOneIsToldTheLimit)
{
    // The setting outlives the test, so the destructor clears it, also when an ASSERT leaves the
    // body early.
    struct Limit {
        Limit() { qx::formats::setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxInputFileBytes"), QStringLiteral("12000")); }
        ~Limit() { qx::formats::setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxInputFileBytes"), QString()); }
    } limit;
    // Past the limit, the schema file (read whole) within it.
    for (int i = 0; i < 60; ++i)
        post(QDate(2024, 2, 1).addDays(i), 4, QStringLiteral("Satış %1").arg(i), {{"120.01.005", 0, 100.0 + i}, {"600", 1, 100.0 + i}});
    const QString before = journal(year());
    const QString file = exportAll(QStringLiteral("buyuk.WQL"));
    // With a file within the limit the import below would succeed without showing anything about
    // streaming. The same check is made on the rejected file further down.
    ASSERT_GT(QFileInfo(file).size(), 12000);
    openSecondTaxpayer();
    const J::ImportResult r = importFile(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.posted, 60);
    EXPECT_EQ(journal(second_), before);

    // Side 3 is not accepted, so the stream refuses the file. The whole text is then wanted for
    // the message, and since it is over 12000 bytes the user is told of the limit instead of the
    // wrong side.
    QString body;
    for (int i = 0; i < 150; ++i)
        body += QStringLiteral("<Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\">"
                               "<YevmiyeDetay HesapKodu=\"100\" BA=\"3\" Tutar=\"1\" EvrakTuru=\"5\"/></Yevmiye>");
    const QString bad = plainFile(QStringLiteral("bozuk.WQL"), QStringLiteral("<Yevmiyeler>") + body + QStringLiteral("</Yevmiyeler>"));
    ASSERT_GT(QFileInfo(bad).size(), 12000);
    QString err;
    EXPECT_FALSE(J::SET_DOMDoc_Validate(bad, err));
    EXPECT_TRUE(err.contains(QStringLiteral("'bozuk.WQL' dosyası çok büyük"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Limits/MaxInputFileBytes"))) << err.toStdString();
}

TEST_P(JournalTransfer, AFileBeyondTheParsersDefaultLookupLimitStillValidates)
{
    // 60,000 vouchers, some 13 MB: past the 10 MB that libxml2's guards watch.
    QString body = QStringLiteral("<Yevmiyeler>");
    const QString voucher = QStringLiteral("<Yevmiye FisTipi=\"4\" FisTarihi=\"01.02.2024\" YevmiyeAciklama=\"AÇIKLAMA ŞĞÜ\">"
                                           "<YevmiyeDetay HesapKodu=\"100\" BA=\"0\" Tutar=\"1\" EvrakTuru=\"5\"/>"
                                           "<YevmiyeDetay HesapKodu=\"120.01.005\" BA=\"1\" Tutar=\"1\" EvrakTuru=\"5\"/></Yevmiye>");
    // Room for all 60,000 vouchers at once, so the text is not copied over and over while it
    // grows.
    body.reserve(voucher.size() * 60000 + 64);
    for (int i = 0; i < 60000; ++i)
        body += voucher;
    body += QStringLiteral("</Yevmiyeler>");
    const QString big = plainFile(QStringLiteral("big.WQL"), body);
    // The test's own text, two bytes a character in memory and so larger than the file, is given
    // back before the measurement begins.
    body.clear();
    body.squeeze();
    const qint64 size = QFileInfo(big).size();
    ASSERT_GT(size, qint64(10) << 20);
    // Read as a stream: neither the text nor a tree of its 180,000 elements
    // (some twenty times the text) is held.
    const qint64 before = peakResidentSinceReset(true);
    QString err;
    const J::JournalDocPtr doc = J::SET_DOMDoc_Validate(big, err);
    EXPECT_TRUE(doc) << err.toStdString();
    const qint64 rise = peakResidentSinceReset(false) - before;
    std::printf("validation of %lld bytes: peak rise %lld bytes\n", (long long)size, (long long)rise);
    // Half the file's size leaves no room for holding the text even at one byte a character; a
    // reader that loads the file whole fails here.
    EXPECT_LT(rise, size / 2);
}

TEST_P(JournalTransfer, ImportEdges)
{
    account(QStringLiteral("159"), QStringLiteral("AVANS"), true);
    // Of the five vouchers the first and the last are posted, while the one with only a zero line,
    // the one without lines and the one of 2023 are skipped. Two zero lines are counted as left
    // out, one in the first voucher and one in the second; the line of the 2023 voucher does not
    // count, as it goes with its voucher.
    const QString doc = plainFile(
        QStringLiteral("kenar.WQL"),
        QStringLiteral(
            "<Yevmiyeler>"
            // a zero line is left out, the rest posted
            "<Yevmiye FisTipi=\"4\" FisTarihi=\"10.01.2024\" YevmiyeAciklama=\"sifir satir\">"
            "<YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"0\" EvrakTuru=\"5\"/>"
            "<YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"10\" EvrakTuru=\"5\"/>"
            "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"10\" EvrakTuru=\"5\"/></Yevmiye>"
            // only zero lines: nothing posted
            "<Yevmiye FisTipi=\"4\" FisTarihi=\"11.01.2024\"><YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"0\" EvrakTuru=\"5\"/></Yevmiye>"
            // no lines: nothing posted
            "<Yevmiye FisTipi=\"4\" FisTarihi=\"12.01.2024\"/>"
            // outside the year: skipped
            "<Yevmiye FisTipi=\"4\" FisTarihi=\"31.12.2023\"><YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"7\" EvrakTuru=\"5\"/></Yevmiye>"
            // stock and party details, codes with "/" and ","
            "<Yevmiye FisTipi=\"2\" FisTarihi=\"13.01.2024\" YevmiyeAciklama=\"stok\">"
            "<YevmiyeDetay HesapKodu=\"153/1,2\" BA=\"0\" Tutar=\"10\" EvrakTuru=\"4\" EvrakNo=\"A1\" EvrakTarihi=\"12.01.2024\" Stoklu=\"1\">"
            "<Aciklama Unvan=\"Yüzde %50 'indirim'\" VergiSicilNo=\"1234567890\"/>"
            "<StokHareketleri><StokHareket StokKodu=\"A/B\" BirimFiyati=\"4\" StokMiktar=\"2.5\"/></StokHareketleri></YevmiyeDetay>"
            "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"10\" EvrakTuru=\"4\">"
            "<Aciklama Unvan=\"Başka Ünvan\" VergiSicilNo=\"1234567890\" BaBs=\"1\"/></YevmiyeDetay></Yevmiye>"
            "</Yevmiyeler>"
            // the chart after the vouchers still goes in first
            "<HesapPlani><Hesap HesapKodu=\"153/1,2\" HesapAdi=\"Mal [x]\" StokGirisi=\"1\"/></HesapPlani>"
            "<StokKartlari><Stok StokKodu=\"A/B\" StokAdi=\"Kart\" AlisFiyati=\"1.5\"/></StokKartlari>"));
    const J::ImportResult r = importFile(doc);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.skippedLines, 2);
    // Only the account listed in the file counts as added. Its code 153/1,2 becomes 153.1.2, and
    // the level 153.1 that it needs is made as well, but not counted.
    EXPECT_EQ(r.accountsAdded, 1);
    EXPECT_EQ(J::importResultText(r),
              QStringLiteral("2 fiş aktarıldı.\r\n3 fiş aktarılmadı (dönem dışı veya tutarsız).\r\n"
                             "2 satır tutarı veya hesabı olmadığı için alınmadı."));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Borç], [Alacak], [Kaynak Program], [Fiş Tipi] FROM MUH_YevmiyeAna ORDER BY Tarih")),
              QStringLiteral("sifir satir|10|10|201|4;stok|10|10|201|2"));
    // One form of the code in the chart and on the line.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Stok Girişi] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '153.%'")),
              QStringLiteral("153.1|_TİCARİ MALLAR|0;153.1.2|Mal x|-1"));
    // The file gives no total for the movement, so 2.5 x 4 = 10 is worked out on import. In the
    // title the percent sign and the quotes turn into spaces and the end is trimmed, hence the
    // double spaces.
    EXPECT_EQ(rows(QStringLiteral("SELECT D.[Hesap Kodu], D.Stok, D.[Açıklama], D.[Evrak No], H.Kod, H.Miktar, H.[Birim Fiyat], "
                                  "H.[Toplam Tutar] FROM MUH_YevmiyeDetay AS D INNER JOIN STK_Hareket AS H ON H.[KayıtId] = D.RowID")),
              QStringLiteral("153.1.2|-1|Yüzde  50  indirim|A1|A/B|2.5|4|10"));
    // The item code keeps its "/", unlike the account code, and the rate missing from the file is
    // stored as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [Adı], [Alış Fiyatı], [Kdv Oranı (%)] FROM STK_Stok")), QStringLiteral("A/B|Kart|1.5|0"));
    // The register's rule: a second title with the same tax number is not a new party.
    EXPECT_EQ(rowsOn(parties(), QStringLiteral("SELECT [Ünvanı], [Ülkesi], [BA BS] FROM GNL_Aciklama")),
              QStringLiteral("Yüzde  50  indirim|52|2"));

    // The same file again posts its vouchers again.
    const J::ImportResult again = importFile(doc);
    EXPECT_EQ(again.posted, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 4);
}

TEST_P(JournalTransfer, TheSummaryRefusesAFileOutsideTheYear)
{
    const QString inside = plainFile(QStringLiteral("in.WQL"), QStringLiteral("<Yevmiyeler/>"));
    QString err;
    // A file without vouchers is enough, since the summary takes the title and the period from the
    // attributes of the root element.
    J::ImportSummary s = J::importSummary(J::SET_DOMDoc_Validate(inside, err), err);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.firma, QStringLiteral("X"));
    EXPECT_EQ(s.mukTarih1, QStringLiteral("01.01.2024"));
    EXPECT_EQ(s.mukTarih2, QStringLiteral("31.12.2024"));

    const QString early = path(QStringLiteral("early.WQL"));
    QFile::copy(inside, early);
    QFile f(early);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Only the first date moves out of the year; the last stays inside. The file is still refused,
    // so both ends of the stated period have to lie within the year.
    b.replace("IlkTarih=\"01.01.2024\"", "IlkTarih=\"01.12.2023\"");
    // Cutting the open file to nothing also takes the position, left at the end by readAll, back
    // to 0, so the new content starts there.
    f.resize(0);
    f.write(b);
    f.close();
    s = J::importSummary(J::SET_DOMDoc_Validate(early, err), err);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.hata, QStringLiteral("Tüm fişler kayıt tarih aralığı dışında!"));

    // Without a document the summary shows placeholders, and hata holds a general text, not the
    // message passed in.
    s = J::importSummary(nullptr, QStringLiteral("Hatalı XML Dosyası."));
    EXPECT_EQ(s.firma, QStringLiteral("(Yok)"));
    EXPECT_EQ(s.hata, QStringLiteral("HATA!..."));
}

// A voucher the database refuses is told from one outside the period: the
// import fails naming it and posts nothing, so the file goes in once, whole,
// after the cause is gone.
TEST_P(JournalTransfer, AVoucherTheDatabaseRefusesFailsTheImportAndPostsNothing)
{
    // Four vouchers: a good one, one outside the year, the one to be refused and another good one.
    // The refusal thus comes after one posting and before another, and both must be missing
    // afterwards.
    const QString file = plainFile(
        QStringLiteral("red.WQL"),
        QStringLiteral("<Yevmiyeler>"
                       "<Yevmiye FisTipi=\"4\" FisTarihi=\"10.01.2024\" YevmiyeAciklama=\"birinci\">"
                       "<YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"10\" EvrakTuru=\"5\"/>"
                       "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"10\" EvrakTuru=\"5\"/></Yevmiye>"
                       "<Yevmiye FisTipi=\"4\" FisTarihi=\"31.12.2023\" YevmiyeAciklama=\"dışarıda\">"
                       "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"7\" EvrakTuru=\"5\"/></Yevmiye>"
                       "<Yevmiye FisTipi=\"4\" FisTarihi=\"11.01.2024\" YevmiyeAciklama=\"reddedilen\">"
                       "<YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"20\" EvrakTuru=\"5\"/>"
                       "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"20\" EvrakTuru=\"5\"/></Yevmiye>"
                       "<Yevmiye FisTipi=\"4\" FisTarihi=\"12.01.2024\" YevmiyeAciklama=\"sonuncu\">"
                       "<YevmiyeDetay HesapKodu=\"100.01\" BA=\"0\" Tutar=\"30\" EvrakTuru=\"5\"/>"
                       "<YevmiyeDetay HesapKodu=\"600\" BA=\"1\" Tutar=\"30\" EvrakTuru=\"5\"/></Yevmiye>"
                       "</Yevmiyeler>"));
    // Refused on the header and, after that, on a line: both are the database's refusals.
    for (const char *table : {"MUH_YevmiyeAna", "MUH_YevmiyeDetay"}) {
        SCOPED_TRACE(table);
        // Each condition fits the third voucher alone, by its text or by its amount of 20. In the
        // second round its header is already written when the line is refused, so the header has
        // to be undone too.
        const QString where = QString::fromUtf8(table) == QLatin1String("MUH_YevmiyeAna")
                                  ? QStringLiteral("NEW.\"Açıklama\" = 'reddedilen'")
                                  : QStringLiteral("NEW.\"Tutar\" = 20");
        refuseInsert(year(), QString::fromUtf8(table), where);
        const J::ImportResult r = importFile(file);
        // Lifted before the checks, so that neither the next round nor the last import meets it.
        dropRefusal(year(), QString::fromUtf8(table));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.refused, 1);
        EXPECT_EQ(r.posted, 0);
        // The number is the voucher's place in the file: it is the 3rd although the 2nd was
        // skipped, so the user can find it there. Date and description follow.
        EXPECT_TRUE(J::importResultText(r).startsWith(QStringLiteral("3. fiş (11.01.2024 reddedilen) veritabanına yazılamadı: ")))
            << J::importResultText(r).toStdString();
        EXPECT_TRUE(J::importResultText(r).endsWith(QStringLiteral("Hiçbir fiş aktarılmadı."))) << J::importResultText(r).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 0);
    }
    // The same file with the cause gone. All 3 vouchers inside the year go in once, which also
    // shows that the failed runs left nothing behind to collide with.
    const J::ImportResult r = importFile(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Borç] FROM MUH_YevmiyeAna ORDER BY Tarih")),
              QStringLiteral("birinci|10;reddedilen|20;sonuncu|30"));
}

QUXOR_ENGINE_SUITE(JournalTransfer);

}  // namespace
