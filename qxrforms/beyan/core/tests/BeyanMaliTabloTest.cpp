// The financial statements attached to the provisional and annual
// declarations, on both engines: the balance sheet's rules for the previous,
// current and inflation columns of group, detail and total rows, the income
// statement's subtotals and absent previous year, the notes of both
// statements, the provisional attachments (signed result codes, the balance
// sheet only when its column has values, the non-deductible expenses, the
// cut note text, the exemptions), and whole documents against our schemas.
#include "qxrforms/beyan/core/BeyanGeciciXml.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"
#include "qxrforms/beyan/core/BeyanYillikXml.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlXML.h"
#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>

namespace {

// The literals hold Turkish letters in UTF-8, in table column names such as [Dönem 1] as well as
// in the expected XML, so they must be decoded explicitly before they are used in SQL or compared.
QString mtt(const char *s) { return QString::fromUtf8(s); }

// The writer's text without its layout, so that rows read as one line.
QString duz(QString s)
{
    // Only tabs and CRLF pairs go. Blanks inside a value stay, so an expected text must repeat
    // them exactly; a single line feed would stay too.
    s.remove(QLatin1Char('\t'));
    s.remove(QStringLiteral("\r\n"));
    return s;
}

// Works on three connections: year and common come from the base, tablolar is opened here for the
// statement tables. The tests fill single cells, run one writer through yaz and compare the XML as
// text. Statement totals are stored values like any other, so a test that needs a class, group or
// side total must write it itself.
class MaliTablo : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        // A fatal assertion or a skip in the base SetUp returns only from that function. Without
        // this check the code below would go on with connections that may not have been opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        beyanFirmasi();
        tablolar = mdlQuxorDB::puCn_ado(6);
        ASSERT_TRUE(tablolar && tablolar->isOpen());
        // Both years are zeroed, since the writers read the previous year as well. Every test can
        // then assume that a cell it did not write is 0, which is what the expected absence of
        // rows rests on.
        for (int y : {2023, 2024}) {
            exec(tablolar, mtt("UPDATE [%1_Bilanco] SET [Dönem 1] = 0, [Dönem 2] = 0, [Dönem 3] = 0, [Dönem 4] = 0, "
                               "fld_00_enflasyonæ = 0").arg(y));
            exec(tablolar, mtt("UPDATE [%1_GelirTablosu] SET [Dönem 1] = 0, [Dönem 2] = 0, [Dönem 3] = 0, [Dönem 4] = 0").arg(y));
        }
        // Notes and provisional lines live in the year's database. The amounts go to NULL, not 0,
        // so a line counts as filled only when a test sets it.
        exec(year, QStringLiteral("DELETE FROM MUH_Dipnot"));
        exec(year, QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL, [Faaliyet Kodu] = NULL"));
    }
    void TearDown() override
    {
        // The registered source holds lambdas that capture locals of the test body by reference.
        // Those locals are gone by now, so the source must be removed before a later test can
        // reach it.
        BeyanYillik::maliTabloKaynagiSil();
        MdlQuxorGenel::setFirmValues(nullptr);
        tablolar.reset();
        YearTest::TearDown();
    }
    // Writes one stored cell, sign included. The inflation column has no quarter of its own and is
    // written on every call, so a later call for the same code without enf sets it back to 0. It
    // is an UPDATE: a code the table does not hold changes no row.
    void bilanco(int yil, const char *kod, double v, double enf = 0, int donem = 4)
    {
        exec(tablolar, mtt("UPDATE [%1_Bilanco] SET [Dönem %2] = ?, fld_00_enflasyonæ = ? WHERE XMLKod = ?").arg(yil).arg(donem),
             {v, enf, mtt(kod)});
    }
    void gelir(int yil, const char *kod, double v, int donem = 4)
    {
        exec(tablolar, mtt("UPDATE [%1_GelirTablosu] SET [Dönem %2] = ? WHERE XMLKod = ?").arg(yil).arg(donem), {v, mtt(kod)});
    }
    // The trailing underscore is needed because "not" is an operator word in C++. gb is 2 for
    // notes of the balance sheet and 1 for those of the income statement. The values are bound in
    // column order, so kodu comes before tipi, the reverse of the parameters. A null QString makes
    // a note without a value.
    void not_(int gb, int donem, const char *tipi, const char *kodu, const QString &values, int sira)
    {
        exec(year, mtt("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) VALUES ( ?, ?, ?, ?, ?, 'Grid01', ? )"),
             {sira, donem, gb, mtt(kodu), mtt(tipi), values});
    }
    // The default quarter is 1 here but 4 in bilanco and gelir, because this table belongs to the
    // provisional declaration. Without the quarter in the WHERE the same line of the other
    // quarters would change too.
    void tutar(long ref, double v, int donem = 1)
    {
        exec(year, mtt("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = ? AND [Dönem] = ?"), {v, qlonglong(ref), donem});
    }
    // One writer's text into a fresh document.
    template <typename F>
    QString yaz(F f)
    {
        // The writer keeps one document in static state, so it is reset first and calls of yaz
        // cannot be nested. The root "kok" is added here; a function that writes nothing therefore
        // gives exactly "<kok></kok>", which several tests compare with.
        MdlXML::XML_Reset();
        MdlXML::XML_Begin(QStringLiteral("kok"));
        f();
        MdlXML::XML_End();
        return duz(MdlXML::XML_Result());
    }
    // Takes the writer's text with its layout and checks it as ISO-8859-9 bytes. The schema is
    // found through QUXOR_SOURCE_DIR; if that is not set, the open fails and so does the test. The
    // fatal assertion leaves only this helper, so the caller goes on.
    void gecerli(const QString &out, const char *xsd)
    {
        QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + mtt("/data/xsd/") + mtt(xsd));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), f.readAll());
        EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString() << "\n" << out.toStdString();
    }

    ServiceDb::Connection tablolar;
};

// A piece of XML and whether the output must contain it. A piece that spans several elements also
// fixes their order and that nothing stands between them.
struct Satir {
    const char *text;
    bool in;
};

// Each piece is searched on its own, so the order of the cases proves nothing about the order in
// the document. EXPECT rather than ASSERT lets one run report every piece that differs.
void bak(const QString &out, std::initializer_list<Satir> cases)
{
    for (const Satir &c : cases)
        EXPECT_EQ(out.contains(mtt(c.text)), c.in) << c.text << "\n" << out.toStdString();
}

TEST_P(MaliTablo, BalanceSheetRowsByTheirLevel)
{
    // The previous year: cash 10 under its group and class; one security of 5.
    bilanco(2023, "1003", 10);
    // The previous year adds up by hand: cash 10 in group 1002 and the security 5 in group 1008
    // make 15 for class 1001 and for the side total 1122.
    bilanco(2023, "1002", 10);
    bilanco(2023, "1009", 5);
    bilanco(2023, "1008", 5);
    bilanco(2023, "1001", 15);
    bilanco(2023, "1122", 15);
    // This year: only the bank, negative on its line; the totals left at 0
    // except the side's; inflation values that 2024 never writes.
    bilanco(2024, "1005", -250, 7);
    // Group 1002 is stored as 0 although its detail 1005 holds -250. The group must still write cd
    // 0.00, because a detail below it has a value, and the detail itself is written without its
    // sign, as 250.00.
    bilanco(2024, "1002", 0, 7);
    bilanco(2024, "1122", 250, 7);
    QStringList m;
    // The second argument asks for the previous year's column and the third is the quarter.
    // Messages of the writer are collected in m, which must stay empty for a good run.
    QString out = yaz([&] { BeyanYillik::Yil_XML_Gelir_Bilanco(2024, true, 4, m); });
    EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
    const QString r = mtt("<ABsatiri><unvani>Ayşe Yıldız</unvani><tip>1</tip>");
    bak(out, {
                 // The class and the group: od from the previous year's cash, cd 0.00 since the bank has a value.
                 {"<kod>1001</kod><od>15.00</od><cd>0.00</cd></ABsatiri>", true},
                 {"<kod>1002</kod><od>10.00</od><cd>0.00</cd></ABsatiri>", true},
                 // Details of the group all 0 this year: the previous year's value alone.
                 {"<kod>1008</kod><od>5.00</od></ABsatiri>", true},
                 {"<kod>1003</kod><od>10.00</od></ABsatiri>", true},
                 {"<kod>1005</kod><cd>250.00</cd></ABsatiri>", true},
                 {"<kod>1004</kod>", false},
                 {"<kod>1122</kod><od>15.00</od><cd>250.00</cd></ABsatiri>", true},
                 {"<ed>", false},
                 {"<tip>2</tip>", false},  // the liabilities are all 0: neither rows nor their total
                 {"<vkn>", false},
                 {"<dipnot", false},  // no notes of the period
             });
    EXPECT_TRUE(out.contains(r + QStringLiteral("<kod>1001</kod>")));
    // Assets in the template's order, the total last.
    EXPECT_LT(out.indexOf(QStringLiteral("<kod>1001</kod>")), out.indexOf(QStringLiteral("<kod>1003</kod>")));
    // indexOf gives -1 for a missing text, which would satisfy this comparison on the left side.
    // The check has meaning only because the cases above have already required these rows.
    EXPECT_LT(out.indexOf(QStringLiteral("<kod>1005</kod>")), out.indexOf(QStringLiteral("<kod>1122</kod>")));

    // Without the previous year no od; the provisional form names the firm's number.
    out = yaz([&] { BeyanYillik::Yil_XML_Gelir_Bilanco(2024, false, 4, m, true); });
    // 1003 has a value in 2023 only, so without the od column its row disappears. Group 1002 stays
    // with 0.00, since that comes from this year's bank line.
    bak(out, {
                 {"<od>", false},
                 {"<vkn>1234567890</vkn><tip>1</tip><kod>1002</kod><cd>0.00</cd></ABsatiri>", true},
                 {"<kod>1003</kod>", false},
             });

    // The year-end of 2023 carries the inflation column: on the detail, and
    // on the group whose detail has one.
    bilanco(2023, "1003", 10, 12);
    bilanco(2023, "1002", 10, 12);
    // 2023 is now the current year, so the 10 that was od above appears as cd. Code 1009 keeps an
    // inflation value of 0 and gets no ed.
    out = yaz([&] { BeyanYillik::Yil_XML_Gelir_Bilanco(2023, false, 4, m); });
    bak(out, {
                 {"<kod>1003</kod><cd>10.00</cd><ed>12.00</ed></ABsatiri>", true},
                 {"<kod>1002</kod><cd>10.00</cd><ed>12.00</ed></ABsatiri>", true},
                 {"<kod>1009</kod><cd>5.00</cd></ABsatiri>", true},
             });
    // Another period of 2023 never writes it.
    bilanco(2023, "1003", 10, 12, 3);
    // The inflation column still holds 12 for 1003 and 1002. That ed is missing here is therefore
    // due to the quarter alone and not to the data.
    out = yaz([&] { BeyanYillik::Yil_XML_Gelir_Bilanco(2023, false, 3, m); });
    bak(out, {{"<kod>1003</kod><cd>10.00</cd></ABsatiri>", true}, {"<ed>", false}});
}

TEST_P(MaliTablo, CorporateBalanceSheetSidesAndAssetNotes)
{
    bilanco(2023, "1003", 10);
    bilanco(2023, "1122", 10);
    bilanco(2024, "3003", -40);
    bilanco(2024, "3111", 40);
    BeyanYillik::MaliTabloKaynak k;
    // One text goes in and is cut at CRLF into one deger element per line. The line of blanks is
    // dropped, and the "|" inside the second line stays, so the text is not split into fields.
    k.bilancoDipNot = [](int donem, const QString &ayrac, const QString &dolgu) {
        EXPECT_EQ(donem, 4);
        EXPECT_EQ(ayrac, QStringLiteral("|"));
        EXPECT_EQ(dolgu, QStringLiteral("-"));
        return mtt("Sigorta : 500\r\n   \r\nKasa | 10 |\r\n");
    };
    int hesap = 0;
    // The balance sheet is computed by one call that receives both years, while the income
    // statement's hook is called once per year. The counter shows that the writer asks exactly
    // once.
    k.bilancoHesapla = [&](int onceki, int yil, int donem, QString *) {
        EXPECT_EQ(onceki, 2023);
        EXPECT_EQ(yil, 2024);
        EXPECT_EQ(donem, 4);
        ++hesap;
        return true;
    };
    BeyanYillik::maliTabloKaynagiKaydet(k);
    QStringList m;
    const QString out = yaz([&] { BeyanYillik::Yil_XML_Kurum_Bilanco(2024, true, 4, m); });
    EXPECT_EQ(hesap, 1);
    bak(out, {
                 // The class: od of 0.00 since the previous year's cash has a value; no detail this year.
                 {"<tdhpAktif><tdhpAktifSatiri><kod>1001</kod><od>0.00</od></tdhpAktifSatiri>", true},
                 {"<tdhpAktifSatiri><kod>1003</kod><od>10.00</od></tdhpAktifSatiri>", true},
                 // A total of 0 writes no cd in this form.
                 {"<tdhpAktifSatiri><kod>1122</kod><od>10.00</od></tdhpAktifSatiri></tdhpAktif>", true},
                 {"<tdhpAktifDipnot><tdhpAktifDipnotSatiri><deger>Sigorta : 500</deger></tdhpAktifDipnotSatiri>"
                  "<tdhpAktifDipnotSatiri><deger>Kasa | 10 |</deger></tdhpAktifDipnotSatiri></tdhpAktifDipnot><tdhpPasif>",
                  true},
                 {"<tdhpPasifSatiri><kod>3003</kod><cd>40.00</cd></tdhpPasifSatiri>", true},
                 {"<tdhpPasifSatiri><kod>3111</kod><cd>40.00</cd></tdhpPasifSatiri></tdhpPasif>", true},
             });
    // A failed computation is the declaration's message, and nothing is written.
    k.bilancoHesapla = [](int, int, int, QString *hata) {
        *hata = QStringLiteral("disk dolu");
        // False together with a text in hata is how a computation reports failure. The text ends
        // up after the colon of the declaration's message.
        return false;
    };
    // Registered again after the change, so that the writer works with the failing hook. The note
    // function is still set, yet the result below is the empty root: a failure also stops the
    // notes.
    BeyanYillik::maliTabloKaynagiKaydet(k);
    EXPECT_EQ(yaz([&] { BeyanYillik::Yil_XML_Kurum_Bilanco(2024, true, 4, m); }), QStringLiteral("<kok></kok>"));
    // The list is the same one the successful run used, so equality with a single message also
    // shows that the first run added none.
    EXPECT_EQ(m, QStringList{mtt("2024 yılı bilançosu hesaplanamadı: disk dolu")});
}

TEST_P(MaliTablo, IncomeStatementSubtotalsKeepTheirSign)
{
    QStringList m;
    gelir(2024, "5001", 1000);
    // A plain line loses its sign: -30 is written as 30.00. The subtotals below keep theirs, as
    // with -400 in 5014.
    gelir(2024, "5005", -30);
    // Every subtotal 0: none is written, and no previous year gives no od.
    QString out = yaz([&] { BeyanYillik::Yil_XML_Gelir_GelirTablosu(2024, m); });
    bak(out, {
                 {"<AGTsatiri><unvani>Ayşe Yıldız</unvani><kod>5001</kod><cd>1000.00</cd></AGTsatiri>", true},
                 {"<kod>5005</kod><cd>30.00</cd>", true},
                 {"<kod>5050</kod>", false},
                 {"<kod>5014</kod>", false},
                 {"<od>", false},
             });
    // After a non-zero gross result, the later subtotals write their cd even at 0.
    gelir(2024, "5014", -400);
    // One value in 2023 gives od to 5001 only. 5014 has 0 in that year, so its cd follows the code
    // directly.
    gelir(2023, "5001", 800);
    out = yaz([&] { BeyanYillik::Yil_XML_Kurum_GelirTablosu(2024, m); });
    bak(out, {
                 {"<tdhpGelirTablosuSatiri><kod>5001</kod><od>800.00</od><cd>1000.00</cd></tdhpGelirTablosuSatiri>", true},
                 {"<kod>5014</kod><cd>-400.00</cd>", true},
                 {"<kod>5019</kod><cd>0.00</cd>", true},
                 {"<kod>5050</kod><cd>0.00</cd>", true},
                 {"<kod>5052</kod><cd>0.00</cd>", true},
                 {"<kod>5008</kod>", false},  // a main line that is not a subtotal: 0 is left out
                 {"<tdhpGelirTablosuDipnot>", false},
             });
    EXPECT_TRUE(m.isEmpty());
    // A subtotal that is 0 before any non-zero one writes nothing.
    gelir(2024, "5014", 0);
    // With 5014 back at 0, the first subtotal that is not 0 is 5050. 5014 and 5019 come before it
    // and stay out; 5052 comes after it and is written as 0.00.
    gelir(2024, "5050", 250);
    out = yaz([&] { BeyanYillik::Yil_XML_Kurum_GelirTablosu(2024, m); });
    bak(out, {{"<kod>5014</kod>", false}, {"<kod>5019</kod>", false}, {"<kod>5050</kod><cd>250.00</cd>", true},
              {"<kod>5052</kod><cd>0.00</cd>", true}});
    // The previous year's values are those of its year end, computed first.
    QList<std::pair<int, int>> hesap;
    BeyanYillik::MaliTabloKaynak k;
    // Called once for each year, each time for quarter 4. The list compared below fixes the order
    // as well: 2023 before 2024.
    k.gelirHesapla = [&](int yil, int donem, QString *) {
        hesap << std::pair{yil, donem};
        return true;
    };
    k.gelirDipNot = [](int donem, int genislik) {
        EXPECT_EQ(donem, 4);
        EXPECT_EQ(genislik, 94);
        return mtt("Not : 1\r\n");
    };
    BeyanYillik::maliTabloKaynagiKaydet(k);
    out = yaz([&] { BeyanYillik::Yil_XML_Kurum_GelirTablosu(2024, m); });
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas,
    // and braces do not protect them.
    EXPECT_EQ(hesap, (QList<std::pair<int, int>>{{2023, 4}, {2024, 4}}));
    // endsWith, not contains: the notes must follow the closed statement and be the last thing
    // written.
    EXPECT_TRUE(out.endsWith(mtt("</tdhpGelirTablosu><tdhpGelirTablosuDipnot><tdhpGelirTablosuDipnotSatiri><deger>Not : 1</deger>"
                                 "</tdhpGelirTablosuDipnotSatiri></tdhpGelirTablosuDipnot></kok>")))
        << out.toStdString();
}

TEST_P(MaliTablo, NotesOfTheIncomeTaxForm)
{
    // The rows are inserted out of order on purpose of the check below, where the blocks come as
    // dipnot1, dipnot3, dipnot4. The value is split at "|" into the fields of its table: "Ali
    // Veli|25.5|1000" becomes adi, payOrani 25.50 and payTutari 1000.00.
    not_(2, 4, "dipnot4", "15", mtt("Ali Veli|25.5|1000"), 152);
    not_(2, 4, "dipnot4", "15", QString(), 150);  // the note row of a table has no value
    not_(2, 4, "dipnot1", "3", mtt("1500.00"), 30);
    not_(2, 4, "dipnot3", "13", mtt("Nama|A|100|Yok|2500.5"), 132);
    // A note of quarter 3. The whole output is compared for quarter 4, so this one showing up
    // would fail the test.
    not_(2, 3, "dipnot1", "4", mtt("9"), 40);
    not_(1, 4, "dipnot1", "7001", mtt("Satış iadesi"), 10);
    // Has a value and the right quarter, yet it must not appear among the income statement's
    // notes. 7002 below is left out for a different reason: it has no value.
    not_(1, 4, "dipnot1", "7021", mtt("dışarıda"), 20);
    not_(1, 4, "dipnot1", "7002", QString(), 30);
    QString out = yaz([] { BeyanYillik::prXmlBilancoGelirDipNot(4); });
    EXPECT_EQ(out, mtt("<kok><dipnot1><dipnot1Satiri><unvani>Ayşe Yıldız</unvani><aciklama>3</aciklama><deger>1500.00</deger>"
                       "</dipnot1Satiri></dipnot1><dipnot3><dipnot3Satiri><unvani>Ayşe Yıldız</unvani><turu>Nama</turu>"
                       "<tertibi>A</tertibi><adedi>100.00</adedi><usleri>Yok</usleri><toplamTutar>2500.50</toplamTutar>"
                       "</dipnot3Satiri></dipnot3><dipnot4><dipnot4Satiri><unvani>Ayşe Yıldız</unvani><adi>Ali Veli</adi>"
                       "<payOrani>25.50</payOrani><payTutari>1000.00</payTutari></dipnot4Satiri></dipnot4></kok>"));
    // With no note in the quarter, not even empty dipnot blocks are written.
    EXPECT_EQ(yaz([] { BeyanYillik::prXmlBilancoGelirDipNot(2); }), QStringLiteral("<kok></kok>"));
    out = yaz([] { BeyanYillik::Yil_XML_MUH_Gelir_Ekler_GTdipNot(); });
    EXPECT_EQ(out, mtt("<kok><AGTDipnot><AGTDipnotSatiri><unvani>Ayşe Yıldız</unvani><aciklama>7001</aciklama>"
                       "<deger>Satış iadesi</deger></AGTDipnotSatiri></AGTDipnot></kok>"));
}

TEST_P(MaliTablo, ProvisionalIncomeStatementAndNotes)
{
    // 5020 and 5001 get the same -1500 to show the difference in one run: the result code keeps
    // its sign, the plain line is written as 1500.00.
    gelir(2024, "5020", -1500, 1);
    gelir(2024, "5001", -1500, 1);
    // A 0 stays out here even though 5014 is not 0. In the annual statement the same situation
    // writes 5050 with 0.00.
    gelir(2024, "5050", 0, 1);
    gelir(2024, "5014", -400, 1);  // the gross result (account key 6299)
    qx::ScriptedMessages msgs;
    QStringList m;
    // The third argument picks the form: 0 for income tax, 1 for corporate tax. The result is true
    // only when the statement has no line, hence false here.
    QString out = yaz([&] { EXPECT_FALSE(BeyanGecici::Gec_XML_GelirTablosu(2024, 1, 0, m)); });
    bak(out, {
                 {"<AGTsatiri><unvani>Ayşe Yıldız</unvani><vkn>1234567890</vkn><kod>5001</kod><cd>1500.00</cd></AGTsatiri>", true},
                 {"<kod>5020</kod><cd>-1500.00</cd>", true},
                 {"<kod>5014</kod><cd>-400.00</cd>", true},
                 {"<kod>5050</kod>", false},
                 {"Dipnot", false},
             });
    // No notes: the three-second notice; the lines were there.
    ASSERT_EQ(msgs.count(), 1);
    // Missing notes are only a notice shown to the user. They do not go into m, which is still
    // empty at the end of the test.
    EXPECT_EQ(msgs.shown().at(0).text, mtt("Gelir tablosu 'DİPNOT' bilgileri girilmemiş."));
    EXPECT_EQ(msgs.shown().at(0).timeoutSeconds, 3);

    // A long note is cut: the value to 152 characters, the title to what is left of 252.
    exec(common, mtt("DELETE FROM MUH_XX_DipNot WHERE Kodu = '7001'"));
    // The old title of 7001 was deleted first, so this one of 120 letters is the one found. The
    // value is cut to 152, which leaves 252 - 152 = 100 letters for the title.
    exec(common, mtt("INSERT INTO MUH_XX_DipNot ( GB, [SıraNo], Kodu, [Adı], BlTipi ) VALUES ( 1, 10, '7001', ?, 'AGTDipnot' )"),
         {QString(120, QLatin1Char('T'))});
    not_(1, 1, "dipnot1", "7001", QStringLiteral("  ") + QString(200, QLatin1Char('v')), 10);
    // The stored note starts with two blanks and this text with one. Both must give the same
    // result, so blanks in front are removed before the cut and do not use up any of the 152
    // characters.
    const QString deger = BeyanGecici::Gec_DipnotDeger_str(QStringLiteral("7001"), QStringLiteral(" ") + QString(200, QLatin1Char('v')));
    EXPECT_EQ(deger, QString(100, QLatin1Char('T')) + QStringLiteral(" : ") + QString(152, QLatin1Char('v')));
    // A code without a title does not fail: the title is empty and the separator stays.
    EXPECT_EQ(BeyanGecici::Gec_DipnotDeger_str(QStringLiteral("yok"), QStringLiteral("5")), QStringLiteral(" : 5"));
    // Cleared so that the count of 0 after the next run speaks for that run alone. It also lets
    // the last part of the test expect a count of exactly 1.
    msgs.clear();
    out = yaz([&] { BeyanGecici::Gec_XML_GelirTablosu(2024, 1, 1, m); });
    EXPECT_TRUE(out.contains(mtt("<tdhpGelirTablosuDipnot><tdhpGelirTablosuDipnotSatiri><deger>") + deger +
                             mtt("</deger></tdhpGelirTablosuDipnotSatiri></tdhpGelirTablosuDipnot>")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(mtt("<tdhpGelirTablosu><tdhpGelirTablosuSatiri><kod>5001</kod><cd>1500.00</cd>")));
    EXPECT_EQ(msgs.count(), 0);

    // No statement line: the two-second notice, and true.
    gelir(2024, "5020", 0, 1);
    gelir(2024, "5001", 0, 1);
    gelir(2024, "5014", 0, 1);
    out = yaz([&] { EXPECT_TRUE(BeyanGecici::Gec_XML_GelirTablosu(2024, 1, 0, m)); });
    // The closing bracket is part of the search. Without it the text would also match
    // ayrintiliGelirTablosuDipnot, which is written here because the note is still there.
    EXPECT_FALSE(out.contains(QStringLiteral("ayrintiliGelirTablosu>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<agtDipnotSatiri><unvani>")));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.shown().at(0).text, mtt("Gelir Tablosu Bilgileri Girilmemiş.\nXML Dosyasında Bu Bilgi Eksik Kalacak."));
    EXPECT_EQ(msgs.shown().at(0).timeoutSeconds, 2);
    EXPECT_TRUE(m.isEmpty());
}

TEST_P(MaliTablo, ProvisionalExpensesAndExemptions)
{
    const struct {
        std::initializer_list<std::pair<long, double>> lines;
        bool bos;
        const char *beklenen;
    } kkeg[] = {
        {{{111, 100}, {166, -50}},
         false,
         "<kok><kanunenKabulEdilmeyenGiderler><kanunenKabulEdilmeyenGiderlerSatiri><kod>1</kod><tutar>100.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri><kanunenKabulEdilmeyenGiderlerSatiri><kod>15</kod><tutar>50.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri><kanunenKabulEdilmeyenGiderlerSatiri><kod>14</kod><tutar>150.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri></kanunenKabulEdilmeyenGiderler></kok>"},
        // Line 123 alone is no row, but the "other" block.
        {{{123, -75.5}},
         true,
         "<kok><kanunenKabulEdilmeyenGiderlerDiger><kanunenKabulEdilmeyenGiderDiger><giderTur>13</giderTur>"
         "<aciklama>KKEG diğer</aciklama><tutar>75.50</tutar></kanunenKabulEdilmeyenGiderDiger>"
         "</kanunenKabulEdilmeyenGiderlerDiger></kok>"},
        {{{2, 500}}, true, "<kok></kok>"},
    };
    for (const auto &c : kkeg) {
        // Cleared for all quarters, since a line left from the case before would add a row and
        // change the sum.
        exec(year, QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL"));
        for (const auto &[ref, v] : c.lines)
            tutar(ref, v);
        tutar(111, 999, 2);  // another quarter
        bool bos = false;
        EXPECT_EQ(yaz([&] { bos = BeyanGecici::Gec_XML_MUH_Ekler_Kurum_KKEG(year, 1); }), mtt(c.beklenen));
        EXPECT_EQ(bos, c.bos) << c.beklenen;
    }
    // Each line number maps to its own exemption code, and the sign picks the element: -20 is
    // written as zarar 20.00, 35 as kar 35.00.
    const struct {
        long line;
        double v;
        const char *beklenen;
    } istisna[] = {
        {190, -20, "<istisna><istisnaTuru>211</istisnaTuru><zarar>20.00</zarar></istisna>"},
        {58, 35, "<istisna><istisnaTuru>201</istisnaTuru><kar>35.00</kar></istisna>"},
        {106, 1, "<istisnaTuru>290</istisnaTuru>"},
        {231, 2, "<istisnaTuru>222</istisnaTuru>"},
    };
    QHash<long, double> d;
    // An empty set of lines writes no surrounding istisnalar element either, and the function
    // returns true.
    EXPECT_EQ(yaz([&] { EXPECT_TRUE(BeyanGecici::Gec_XML_XXX_Ekler_Gelir_Istisna(d)); }), QStringLiteral("<kok></kok>"));
    for (const auto &c : istisna) {
        d = {{c.line, c.v}, {59, 0}};
        const QString out = yaz([&] { EXPECT_FALSE(BeyanGecici::Gec_XML_XXX_Ekler_Gelir_Istisna(d)); });
        EXPECT_TRUE(out.startsWith(QStringLiteral("<kok><istisnalar><istisna>"))) << out.toStdString();
        EXPECT_TRUE(out.contains(mtt(c.beklenen))) << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("<istisna>")), 1);
    }
}

TEST_P(MaliTablo, ProvisionalDocumentsWithTheirAttachments)
{
    qx::ScriptedMessages msgs;
    exec(year, mtt("UPDATE Byn_Gec_On_20 SET [Faaliyet Kodu] = '471101', Tutar = 900 WHERE Ref = 150 AND [Dönem] = 1"));
    gelir(2024, "5001", 900, 1);
    gelir(2024, "5050", 300, 1);
    // Detail, group and side total are set, but class 1001 is left at 0. It still appears as 0.00
    // in the document because a detail under it has a value.
    bilanco(2024, "1003", 120, 0, 1);
    bilanco(2024, "1002", 120, 0, 1);
    bilanco(2024, "1122", 120, 0, 1);
    not_(1, 1, "dipnot1", "7001", mtt("Açıklama"), 10);
    not_(2, 1, "dipnot1", "3", mtt("400"), 30);
    // Each form uses its own part of these lines: 190 is an exemption of the income tax form,
    // while 111 and 123 are expenses of the corporate form. The same data thus also shows that
    // neither form writes the other's block.
    tutar(190, -20);
    tutar(111, 100);
    tutar(123, 10);
    QList<std::pair<int, int>> hesap;
    BeyanYillik::MaliTabloKaynak k;
    k.gelirHesapla = [&](int yil, int donem, QString *) {
        hesap << std::pair{yil, donem};
        return true;
    };
    BeyanYillik::maliTabloKaynagiKaydet(k);
    // Builds a whole document for quarter 1, requires that no message came up and checks it
    // against the schema of its form. The schema gets the text with its layout; only the returned
    // copy is stripped for the comparisons.
    const auto belge = [&](int varyant, bool bilancoEk) {
        BeyanGecici::GecXmlGirdi g;
        g.donem = 1;
        g.varyant = varyant;
        g.ay = 3;
        g.yil = 2024;
        g.bilancoEk = bilancoEk;
        QStringList m;
        const QString out = BeyanGecici::prGecXml_str(year, g, varyant == 1 ? mtt("KGECICI_1") : mtt("GGECICI_1"), m);
        EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
        gecerli(out, varyant == 1 ? "KGECICI_1.xsd" : "GGECICI_1.xsd");
        return duz(out);
    };
    QString out = belge(0, true);
    // The income statements of both years' quarter 4 before the values, then the quarter's own.
    EXPECT_EQ(hesap, (QList<std::pair<int, int>>{{2023, 4}, {2024, 4}, {2024, 1}}));
    bak(out, {
                 {"<ekler><ayrintiliBilancoGelirTablosu><ayrintiliBilanco><ABsatiri><unvani>Ayşe Yıldız</unvani>"
                  "<vkn>1234567890</vkn><tip>1</tip><kod>1001</kod><cd>0.00</cd></ABsatiri>",
                  true},
                 {"</ayrintiliBilanco><dipnot1><dipnot1Satiri><unvani>Ayşe Yıldız</unvani><aciklama>3</aciklama><deger>400</deger>"
                  "</dipnot1Satiri></dipnot1></ayrintiliBilancoGelirTablosu><ayrintiliGelirTablosu>",
                  true},
                 {"<kod>5050</kod><cd>300.00</cd></AGTsatiri></ayrintiliGelirTablosu><ayrintiliGelirTablosuDipnot><agtDipnotSatiri>",
                  true},
                 {"</ayrintiliGelirTablosuDipnot><istisnalar><istisna><istisnaTuru>211</istisnaTuru><zarar>20.00</zarar></istisna>"
                  "</istisnalar></ekler></ozel>",
                  true},
             });
    // Not ticked, or ticked with a column that sums to 0: no balance sheet.
    EXPECT_FALSE(belge(0, false).contains(QStringLiteral("ayrintiliBilanco")));
    // First all values are taken away, then two details that cancel out are set: 50 - 50 = 0. The
    // sheet is left out although rows with values exist, since the test is on the signed sum of
    // the column.
    for (const char *kod : {"1003", "1002", "1122"})
        bilanco(2024, kod, 0, 0, 1);
    bilanco(2024, "1005", 50, 0, 1);
    bilanco(2024, "1004", -50, 0, 1);
    EXPECT_FALSE(BeyanGecici::Gec_BilancoVar_bln(2024, 1));
    EXPECT_FALSE(belge(0, true).contains(QStringLiteral("ayrintiliBilanco")));
    // A year that SetUp does not prepare answers false as well.
    EXPECT_FALSE(BeyanGecici::Gec_BilancoVar_bln(2030, 1));
    // Now 60 - 50 = 10, so the column counts as filled. The corporate document below needs this
    // for its tdhpAktif block.
    bilanco(2024, "1005", 60, 0, 1);
    EXPECT_TRUE(BeyanGecici::Gec_BilancoVar_bln(2024, 1));

    out = belge(1, true);
    bak(out, {
                 {"</bilancoTip><ekler><tdhpGelirTablosu><tdhpGelirTablosuSatiri><kod>5001</kod>", true},
                 {"</tdhpGelirTablosuDipnot><tdhpAktif><tdhpAktifSatiri>", true},
                 {"</tdhpPasif><kanunenKabulEdilmeyenGiderler>", false},  // no liabilities this quarter
                 {"</tdhpAktif><kanunenKabulEdilmeyenGiderler><kanunenKabulEdilmeyenGiderlerSatiri><kod>1</kod>", true},
                 {"<kod>14</kod><tutar>100.00</tutar></kanunenKabulEdilmeyenGiderlerSatiri></kanunenKabulEdilmeyenGiderler>"
                  "<kanunenKabulEdilmeyenGiderlerDiger>",
                  true},
                 {"<istisnalar>", false},
             });
}

TEST_P(MaliTablo, AnnualDocumentsWithTheirAttachments)
{
    exec(year, QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = NULL"));
    // Class 1001 is left at 0 for 2023 while its detail holds 80, which is why both forms are
    // expected to write od 0.00 beside cd 100.00.
    bilanco(2023, "1003", 80);
    bilanco(2023, "1122", 80);
    bilanco(2024, "1003", 100);
    bilanco(2024, "1002", 100);
    bilanco(2024, "1001", 100);
    bilanco(2024, "1122", 100);
    bilanco(2024, "3109", 100);
    bilanco(2024, "3111", 100);
    gelir(2024, "5001", 900);
    gelir(2024, "5014", 900);
    gelir(2024, "5050", 100);
    // The fields of dipnot2 are written as stored, so 30.5 stays 30.5. Those of dipnot5 are
    // formatted with two decimals, so 20 becomes 20.00.
    not_(2, 4, "dipnot2", "7", mtt("1|100|30.5|3050"), 72);
    not_(2, 4, "dipnot5", "16", mtt("İştirak A.Ş.|20|50000|1200"), 162);
    not_(1, 4, "dipnot1", "7001", mtt("Not"), 10);
    BeyanYillik::MaliTabloKaynak k;
    // These two texts feed the corporate form only. The income tax form takes its notes from the
    // MUH_Dipnot rows inserted above, so each form shows its own source in the output.
    k.bilancoDipNot = [](int, const QString &, const QString &) { return mtt("Döviz : 3050\r\n"); };
    k.gelirDipNot = [](int, int) { return mtt("Not : 1\r\n"); };
    BeyanYillik::maliTabloKaynagiKaydet(k);
    // Both forms are built from the same data, so the differences in the expected text come from
    // the form alone.
    for (int varyant : {0, 1}) {
        BeyanYillik::YilXmlGirdi g;
        g.varyant = varyant;
        g.yil = 2024;
        g.faaliyetKodlari = QStringLiteral("471101");
        QStringList m;
        const QString out = BeyanYillik::prYilXml_str(year, g, varyant == 1 ? mtt("KURUMLAR_1") : mtt("YGELIR_1"), m);
        // Fatal, because an empty document would make every later check fail without saying why.
        // The collected messages are printed instead.
        ASSERT_FALSE(out.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
        gecerli(out, varyant == 1 ? "KURUMLAR_1.xsd" : "YGELIR_1.xsd");
        const QString d = duz(out);
        // In the annual corporate form the balance sheet comes first, with the asset notes between
        // its two sides. In the income tax form the notes, the statement and its AGTDipnot all
        // stand inside ayrintiliBilancoGelirTablosu, whereas the provisional form closes that
        // element before the income statement.
        if (varyant == 1)
            bak(d, {
                       {"<ekler><tdhpAktif><tdhpAktifSatiri><kod>1001</kod><od>0.00</od><cd>100.00</cd></tdhpAktifSatiri>", true},
                       {"<tdhpAktifSatiri><kod>1122</kod><od>80.00</od><cd>100.00</cd></tdhpAktifSatiri></tdhpAktif>"
                        "<tdhpAktifDipnot><tdhpAktifDipnotSatiri><deger>Döviz : 3050</deger>",
                        true},
                       {"<tdhpPasifSatiri><kod>3109</kod><cd>100.00</cd></tdhpPasifSatiri>", true},
                       {"</tdhpPasif><tdhpGelirTablosu><tdhpGelirTablosuSatiri><kod>5001</kod><cd>900.00</cd>", true},
                       {"</tdhpGelirTablosu><tdhpGelirTablosuDipnot>", true},
                       // Then the blocks of the firm's records.
                       {"</tdhpGelirTablosuDipnot><kurumOrtaklariYKuruluUyeleri>", true},
                       {"<gercekFaydalaniciBilgiler><oncekiniKapsar>0</oncekiniKapsar></gercekFaydalaniciBilgiler></ekler>", true},
                   });
        else
            bak(d, {
                       {"<ekler><ayrintiliBilancoGelirTablosu><ayrintiliBilanco><ABsatiri><unvani>Ayşe Yıldız</unvani><tip>1</tip>"
                        "<kod>1001</kod><od>0.00</od><cd>100.00</cd>",
                        true},
                       {"</ayrintiliBilanco><dipnot2><dipnot2Satiri><unvani>Ayşe Yıldız</unvani><aciklama>7</aciklama>"
                        "<dovizCinsi>1</dovizCinsi><miktar>100</miktar><tlKuru>30.5</tlKuru><toplamTutar>3050</toplamTutar>",
                        true},
                       {"<dipnot5Satiri><unvani>Ayşe Yıldız</unvani><adi>İştirak A.Ş.</adi><payOrani>20.00</payOrani>"
                        "<toplamSermayesi>50000.00</toplamSermayesi><sonDonemKari>1200.00</sonDonemKari></dipnot5Satiri></dipnot5>"
                        "<ayrintiliGelirTablosu><AGTsatiri>",
                        true},
                       {"</ayrintiliGelirTablosu><AGTDipnot><AGTDipnotSatiri><unvani>Ayşe Yıldız</unvani><aciklama>7001</aciklama>"
                        "<deger>Not</deger></AGTDipnotSatiri></AGTDipnot></ayrintiliBilancoGelirTablosu><isyeriBilgileri>",
                        true},
                   });
    }
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// none of the tests above would run.
QUXOR_ENGINE_SUITE(MaliTablo);

}  // namespace
