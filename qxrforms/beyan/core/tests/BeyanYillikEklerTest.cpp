// The attachments of the annual declaration from the firm's records, on both
// engines: the partners with their numbers, the non-deductible expenses with
// the total row, the beneficiaries with the workbench's switch and their
// dates, the workplace with the rent period clamped to the year; each block
// checked against our schema of its declaration.
#include "qxrforms/beyan/core/BeyanYillikEkler.h"

#include "common/data/broker/DbSchemaTarget.h"
#include "common/data/broker/MasterSchema.h"
#include "common/formats/MdlXML.h"
#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QDate>
#include <QtCore/QFile>

#include <functional>
#include <tuple>

namespace {

QString ye(const char *s) { return QString::fromUtf8(s); }

class YillikEkler : public beyantest::YearTest
{
protected:
    // One block as a document of its own, checked against the schema that
    // declares it (our schemas declare the attachments as global elements).
    QString blok(const char *xsd, const std::function<void()> &yaz)
    {
        // The writer collects its text in a state shared by all calls, so it is emptied before
        // each block. The order is fixed: reset, header, block, result.
        MdlXML::XML_Reset();
        MdlXML::XML_Header(QStringLiteral("?xml version=\"1.0\" encoding=\"ISO-8859-9\"?"));
        yaz();
        const QString out = MdlXML::XML_Result();
        // With nothing written by the block, the text is just the header line. That is no complete
        // document and could not validate, so a closing tag is looked for first. A null `xsd`
        // skips the schema as well.
        if (xsd && out.contains(QStringLiteral("</"))) {
            QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/xsd/") + ye(xsd));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            // The bytes must be in the encoding that the header names, or Turkish letters would be
            // read wrongly.
            const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), f.readAll());
            EXPECT_TRUE(v.ok) << xsd << " " << v.satir << " " << v.neden.toStdString() << "\n" << out.toStdString();
        }
        return out;
    }
    // Takes out tabs and line ends only. Blanks stay, since they can belong to a value such as an
    // address.
    static QString sade(QString s) { return s.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }
    // Enters one partner. A manager flag that is not given becomes False, while a residence that
    // is not given becomes a Null of integer type, because the block has to deal with a missing
    // residence.
    void ortak(const char *unvan, const char *tckn, const char *vkn, const QVariant &genelMudur = QVariant(),
               const QVariant &mukim = QVariant(), double hisse = 0, const char *tel = "212 555 12")
    {
        exec(year,
             ye("INSERT INTO MUH_Ortaklar ( [Soyadı Ünvanı], [Adı / Ünvanın Devamı], [TC Kimlik No], [Vergi Sicil No], "
                "[Hisse Oranı], [İkametgah Adresi], [İrtibat Telefon No], [Genel Müdür], Ortak, mukim ) "
                "VALUES ( ?, 'Ad', ?, ?, ?, 'Kadıköy İstanbul', ?, ?, True, ? )"),
             {ye(unvan), ye(tckn), ye(vkn), hisse, ye(tel), genelMudur.isValid() ? genelMudur : QVariant(false),
              mukim.isValid() ? mukim : QVariant(QMetaType(QMetaType::Int))});
    }
    // Changes an existing row only; a Ref without a row in the year would pass unnoticed, which is
    // why a test below checks that the rows exist. The cast is there because QVariant has no
    // constructor for long.
    void tutar(long ref, double v) { exec(year, ye("UPDATE Byn_Yillik_20 SET Tutar = ? WHERE Ref = ?"), {v, qlonglong(ref)}); }
};

TEST_P(YillikEkler, PartnersWithTheirNumbers)
{
    QStringList m;
    // No partner at all: the block stays out and the declaration is stopped.
    EXPECT_EQ(blok("KURUMLAR_1.xsd", [&] { BeyanYillik::Yil_XML_MUH_Kurum_Ekler_Ortk(year, m); }).count(QLatin1Char('<')), 1);
    EXPECT_EQ(m, QStringList{ye("Ortak Bilgileri Girilmeli!.")});

    // The identity number is a single blank and must count as none. The share of 0 gives no
    // hisseOrani element, and the phone number loses its blanks: "212 555 12" becomes 21255512.
    ortak("Yıldız Ltd", " ", "1234567890", true, QVariant(), 0);
    ortak("Numarasız", "", "");
    // The counterpart with an identity number only, residence 2 and a share of 35.5, which is
    // written with two decimals as 35.50.
    ortak("Kaya", "10000000146", "", false, 2, 35.5);
    // The list still holds the message of the first call and would hide whether the second one
    // adds any.
    m.clear();
    const QString out = sade(blok("KURUMLAR_1.xsd", [&] { BeyanYillik::Yil_XML_MUH_Kurum_Ekler_Ortk(year, m); }));
    EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
    const struct {
        const char *text;
        bool in;
    } durum[] = {
        // Only a tax number: "vkno" without blanks, no identity number; roles, residence 1 for a Null.
        {"<kurumOrtagi><genelMudur>1</genelMudur><ortak>1</ortak><yurtIciYurtDisiMukimi>1</yurtIciYurtDisiMukimi>"
         "<vkno>1234567890</vkno><unvani>Yıldız Ltd</unvani><adi>Ad</adi><adresi>Kadıköy İstanbul</adresi>"
         "<irtibatTelNo>21255512</irtibatTelNo></kurumOrtagi>",
         true},
        // Only an identity number, abroad, with its share.
        {"<yurtIciYurtDisiMukimi>2</yurtIciYurtDisiMukimi><unvani>Kaya</unvani><adi>Ad</adi><adresi>Kadıköy İstanbul</adresi>"
         "<tcKimlikNo>10000000146</tcKimlikNo><irtibatTelNo>21255512</irtibatTelNo><hisseOrani>35.50</hisseOrani>",
         true},
        // Neither number: left out without a message.
        {"Numarasız", false},
        {"<tcKimlikNo></tcKimlikNo>", false},
        {"<yonetimKuruluUyesi>", false}};
    for (const auto &c : durum)
        EXPECT_EQ(out.contains(ye(c.text)), c.in) << c.text << "\n" << out.toStdString();
}

TEST_P(YillikEkler, NonDeductibleExpensesWithTheirTotalRow)
{
    // Every amount of the year is emptied, so the first call shows that no expense means no
    // element at all.
    exec(year, QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = NULL"));
    QStringList m;
    const auto yaz = [&] { return sade(blok("KURUMLAR_1.xsd", [&] { BeyanYillik::Yil_XML_MUH_Kurum_Ekler_KKEG(year, m); })); };
    EXPECT_FALSE(yaz().contains(ye("kanunenKabul")));
    const struct {
        std::initializer_list<std::pair<long, double>> tutarlar;
        const char *beklenen;
    } durum[] = {
        {{{5145, -100}, {5047, 250}},
         "<kanunenKabulEdilmeyenGiderler><kanunenKabulEdilmeyenGiderlerSatiri><kod>1</kod><tutar>100.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri><kanunenKabulEdilmeyenGiderlerSatiri><kod>21</kod><tutar>250.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri><kanunenKabulEdilmeyenGiderlerSatiri><kod>14</kod><tutar>350.00</tutar>"
         "</kanunenKabulEdilmeyenGiderlerSatiri></kanunenKabulEdilmeyenGiderler>"},
        // The other expenses alone: their own block, no list and no total.
        {{{5157, -40.5}},
         "<kanunenKabulEdilmeyenGiderlerDiger><kanunenKabulEdilmeyenGiderDiger><diger>13</diger><digerAciklama>DİĞER"
         "</digerAciklama><digerGiderinTutari>40.50</digerGiderinTutari></kanunenKabulEdilmeyenGiderDiger>"
         "</kanunenKabulEdilmeyenGiderlerDiger>"},
        // A row of the year outside the table is no expense line.
        {{{5015, 900}, {5173, 10}}, "<kod>23</kod><tutar>10.00</tutar></kanunenKabulEdilmeyenGiderlerSatiri>"
                                    "<kanunenKabulEdilmeyenGiderlerSatiri><kod>14</kod><tutar>10.00</tutar>"},
    };
    for (const auto &c : durum) {
        // The amounts of the case before would otherwise enter the total of this one.
        exec(year, QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = NULL"));
        for (const auto &[ref, v] : c.tutarlar)
            tutar(ref, v);
        const QString out = yaz();
        EXPECT_TRUE(out.contains(ye(c.beklenen))) << out.toStdString();
        // The list must be there exactly when the expected text has a <kod>. The closing bracket
        // in the search text matters: without it the block of the other expenses, whose name
        // begins the same way, would match too.
        EXPECT_EQ(out.contains(ye("<kanunenKabulEdilmeyenGiderler>")), QString::fromUtf8(c.beklenen).contains(ye("<kod>")));
    }
    EXPECT_TRUE(m.isEmpty());
}

TEST_P(YillikEkler, TheExpenseRowsHaveVisibleCorporateDefinitions)
{
    // Each Ref that the expense block reads needs exactly one visible corporate definition and one
    // row in the year's table. None would lose the expense, and two would leave it unclear which
    // one holds.
    for (long ref : BeyanYillik::yilEklerSatirlari()) {
        EXPECT_EQ(ServiceDb::value(year, ye("SELECT COUNT(*) FROM Byn_Yil_Tanim_20 WHERE Ref = ? AND Kurum_Gelir = 'Kurum' AND "
                                            "ISVisible = True"),
                                   {qlonglong(ref)})
                      .toInt(),
                  1)
            << ref;
        EXPECT_EQ(ServiceDb::value(year, ye("SELECT COUNT(*) FROM Byn_Yillik_20 WHERE Ref = ?"), {qlonglong(ref)}).toInt(), 1) << ref;
    }
}

TEST_P(YillikEkler, BeneficiariesByTheWorkbenchSwitch)
{
    // Set up before the first call, since the block shows its notice through the message seam and
    // not through the list `m`.
    qx::ScriptedMessages sm;
    QStringList m;
    // The switch says that the previous declaration's beneficiaries still hold. It is written as 1
    // or 0 in oncekiniKapsar, and with 1 the table is not read.
    const auto yaz = [&](bool kapsar) {
        return sade(blok("KURUMLAR_1.xsd", [&] { BeyanYillik::Yil_XML_Faydalanici(year, kapsar, m); }));
    };
    // None entered: the self-closing notice, and the block says only "0".
    EXPECT_EQ(yaz(false), ye("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><gercekFaydalaniciBilgiler><oncekiniKapsar>0"
                             "</oncekiniKapsar></gercekFaydalaniciBilgiler>"));
    // No beneficiary is a notice that closes after three seconds and does not stop the
    // declaration: `m` is still empty at the end.
    ASSERT_EQ(sm.count(), 1);
    EXPECT_EQ(sm.lastText(), ye("Faydalanıcı bilgi(ler)i girilmelidir."));
    EXPECT_EQ(sm.shown().first().timeoutSeconds, 3);

    // The empty digerKimlik must give no element, and the title loses the blanks around it.
    exec(year, ye("INSERT INTO tbl_bynFaydalaniciæ ( kimlikTur, tckn, digerKimlik, ulke, ilIlce, uyruk, ortaklikTur, "
                  "faydalaniciTur, unvan ) VALUES ( '1', '10000000146', '', '229', '34', '229', '1', '2', ' Ortak Yönetici ' )"));
    // The second row leaves most columns Null; only the four that are set may appear.
    exec(year, ye("INSERT INTO tbl_bynFaydalaniciæ ( kimlikTur, digerKimlik, ulke, verilenUlke ) VALUES ( '2', 'P123', '052', '052' )"));
    // Empties the record, so the count below covers the next two calls and must be 0: neither the
    // switch nor existing beneficiaries call for the notice.
    sm.clear();
    // The previous declaration's beneficiaries still hold: nothing read.
    EXPECT_TRUE(yaz(true).endsWith(ye("<gercekFaydalaniciBilgiler><oncekiniKapsar>1</oncekiniKapsar></gercekFaydalaniciBilgiler>")));
    const QString out = yaz(false);
    EXPECT_EQ(sm.count(), 0);
    EXPECT_TRUE(out.contains(ye("<oncekiniKapsar>0</oncekiniKapsar><gercekFaydalaniciBilgi><gercekFaydalanici><kimlikTur>1</kimlikTur>"
                                "<tckn>10000000146</tckn><ulke>229</ulke><ilIlce>34</ilIlce><uyruk>229</uyruk><ortaklikTur>1"
                                "</ortaklikTur><faydalaniciTur>2</faydalaniciTur><unvan>Ortak Yönetici</unvan></gercekFaydalanici>"
                                "<gercekFaydalanici><kimlikTur>2</kimlikTur><digerKimlik>P123</digerKimlik><ulke>052</ulke>"
                                "<verilenUlke>052</verilenUlke></gercekFaydalanici></gercekFaydalaniciBilgi>")))
        << out.toStdString();
    // The table's own key column must not be written as an element.
    EXPECT_FALSE(out.contains(ye("fld_00_ref")));
    EXPECT_TRUE(m.isEmpty());
}

TEST_P(YillikEkler, ABeneficiarysDateIsWrittenAsDayMonthYearAndAMissingOneLeftOut)
{
    QString err;
    // The date column is added to the table first, so the INSERT below can fill it and the block
    // meets a column of type date.
    MasterField tarih{ye("dogumTarihi"), QStringLiteral("DATE"), 0, QString(), false, 0};
    ASSERT_TRUE(DbSchemaTarget(year, nullptr).addField(ye("tbl_bynFaydalaniciæ"), tarih, &err)) << err.toStdString();
    // The date goes in as a day number and must come out as eight digits, day first: 29 February
    // 1980 is 29021980.
    exec(year, ye("INSERT INTO tbl_bynFaydalaniciæ ( kimlikTur, tckn, dogumTarihi ) VALUES ( '1', '10000000146', ? )"),
         {qx::dayNumber(QDate(1980, 2, 29))});
    exec(year, ye("INSERT INTO tbl_bynFaydalaniciæ ( kimlikTur, tckn ) VALUES ( '1', '10000000147' )"));
    QStringList m;
    // No schema is given, so only the text is checked here.
    const QString out = sade(blok(nullptr, [&] { BeyanYillik::Yil_XML_Faydalanici(year, false, m); }));
    EXPECT_TRUE(out.contains(ye("<tckn>10000000146</tckn><dogumTarihi>29021980</dogumTarihi></gercekFaydalanici>"))) << out.toStdString();
    // No made-up date for the one without.
    EXPECT_TRUE(out.contains(ye("<tckn>10000000147</tckn></gercekFaydalanici>"))) << out.toStdString();
    EXPECT_EQ(out.count(ye("<dogumTarihi>")), 1);
}

// Rents need a second database: the contracts and vouchers are in the year, while the landlords'
// register is in the database behind `demirbas`.
class YillikKira : public YillikEkler
{
protected:
    void SetUp() override
    {
        YillikEkler::SetUp();
        // A failed ASSERT or a skip in the base's SetUp() only returns from there. Without this
        // line the code would go on without an opened year.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Opened by the current folder and module kind, so it comes after the base's SetUp().
        demirbas = mdlQuxorDB::puDemirbas_ado(mdlQuxorDB::puMukDir_str(), mdlQuxorDB::moduleKind());
        ASSERT_TRUE(demirbas);
        // The register starts empty, so a landlord is found only if the test entered one with
        // sahip().
        exec(demirbas, ye("DELETE FROM GNL_Aciklama"));
    }
    void TearDown() override
    {
        // Released before the base is torn down, so that this connection is not still open while
        // the fixture clears up.
        demirbas.reset();
        YillikEkler::TearDown();
    }
    // A rent on 770.01 to `landlord`, its contract periods and one posted
    // month of `paid` by the rent run (the voucher carries the rent's tag).
    void kira(int id, const char *landlord, std::initializer_list<std::pair<QDate, QDate>> donemler, double paid)
    {
        exec(year, ye("INSERT INTO MUH_KiraAna ( rowId, [Açıklama], [Gider Hesabı (B)], [Karşılık Hesabı (A)] ) "
                      "VALUES ( ?, ?, '770.01', '336.01' )"),
             {id, ye(landlord)});
        // The counter runs on from the periods to the voucher lines. With id * 10 in front, the
        // numbers of two rents do not meet as long as one rent uses fewer than ten.
        int n = 0;
        for (const auto &[a, b] : donemler)
            exec(year, ye("INSERT INTO MUH_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], Tutar ) VALUES ( ?, ?, ?, ?, 100 )"),
                 {id * 10 + ++n, id, qx::dayNumber(a), qx::dayNumber(b)});
        // The tag ties the voucher to its rent: rent 3 posts with [KR:3]. Tag and id must agree,
        // or the payment would not be counted for this rent.
        exec(year, ye("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Kaynak Program], SpclTag ) VALUES ( ?, True, ?, 2, ? )"),
             {id, qx::dayNumber(QDate(2024, 5, 1)), QStringLiteral("[KR:%1]").arg(id)});
        // The expense line counts; the counter line and another account do not.
        const std::tuple<const char *, int, double> satirlar[] = {{"770.01", 0, paid}, {"336.01", 1, paid}, {"770.02", 0, 1}};
        for (const auto &[hesap, ba, t] : satirlar)
            exec(year, ye("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                 {id * 10 + ++n, id, ye(hesap), ba, t});
    }
    // Enters a landlord. The title must equal the text given to kira(), as the name is the only
    // link between a rent and the register.
    void sahip(const char *unvan, const char *tckn, const char *vkn, const char *adres)
    {
        exec(demirbas, ye("INSERT INTO GNL_Aciklama ( [Ünvanı], [TC Kimlik No], [Vergi Sicil No], Adres ) VALUES ( ?, ?, ?, ? )"),
             {ye(unvan), ye(tckn), ye(vkn), ye(adres)});
    }
    QString yaz(QStringList &m)
    {
        // The workplace block belongs to the income tax declaration, hence another schema than in
        // the tests above. 2024 is the year to which the rent periods are clamped.
        return sade(blok("YGELIR_1.xsd", [&] { BeyanYillik::Yil_XML_IsyeriBilgileri(year, 2024, m); }));
    }
    ServiceDb::Connection demirbas;
};

TEST_P(YillikKira, AnOwnedWorkplaceHasNoRentDetails)
{
    // Neither a rent nor a landlord is entered. That is no error: the workplace is written with
    // ownership 0, and the element with the rent details is missing altogether.
    QStringList m;
    const QString out = yaz(m);
    EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(out.endsWith(ye("<isyeriBilgileri><isyeriBilgiler><isyeriBilgi><sabitIsyeriFaaliyet>1</sabitIsyeriFaaliyet>"
                                "<ticariAracFaaliyet>0</ticariAracFaaliyet><sabitIsyeriOlmadanFaaliyet>0</sabitIsyeriOlmadanFaaliyet>"
                                "<isyeriSahiplikDurumu>0</isyeriSahiplikDurumu></isyeriBilgi></isyeriBilgiler></isyeriBilgileri>")))
        << out.toStdString();
}

TEST_P(YillikKira, TheRentPeriodIsClampedToTheYear)
{
    // The start is the later of contract start and 1 January, the end the earlier of contract end
    // and 31 December. For 15.03.2024 to 14.03.2026 the start stays and the end becomes 31122024.
    // Two periods from 01.09.2023 to 30.11.2024 give one span from 01012024 to 30112024.
    const struct {
        std::initializer_list<std::pair<QDate, QDate>> donemler;
        const char *bas, *son;
    } durum[] = {
        {{{QDate(2024, 3, 15), QDate(2026, 3, 14)}}, "15032024", "31122024"},
        {{{QDate(2023, 6, 1), QDate(2024, 5, 31)}}, "01012024", "31052024"},
        {{{QDate(2022, 1, 1), QDate(2030, 12, 31)}}, "01012024", "31122024"},
        // Two periods of one contract make one span.
        {{{QDate(2023, 9, 1), QDate(2024, 8, 31)}, {QDate(2024, 9, 1), QDate(2024, 11, 30)}}, "01012024", "30112024"},
    };
    // Entered once for all cases, since the loop clears only the year's tables and not the
    // register.
    sahip("Ali Veli", "10000000146", "", "Moda Cad. 5");
    int id = 0;
    for (const auto &c : durum) {
        // Rent, periods and vouchers of the case before are all removed; an old contract left
        // behind would add a second landlord line or widen the span.
        exec(year, QStringLiteral("DELETE FROM MUH_KiraAna"));
        exec(year, QStringLiteral("DELETE FROM MUH_KiraDetay"));
        exec(year, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        exec(year, QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        // Each case takes a new id and with it a new tag on the voucher.
        kira(++id, "Ali Veli", c.donemler, 1250);
        QStringList m;
        const QString out = yaz(m);
        EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(out.contains(ye("<isyeriSahiplikDurumu>1</isyeriSahiplikDurumu><isyeriBilgiAyrintilar><isyeriBilgiAyrinti>"
                                    "<tckn>10000000146</tckn><adres>Moda Cad. 5</adres><odenen>1250.00</odenen><baslangicTarihi>") +
                                 ye(c.bas) + ye("</baslangicTarihi><bitisTarihi>") + ye(c.son) +
                                 ye("</bitisTarihi></isyeriBilgiAyrinti></isyeriBilgiAyrintilar>")))
            << c.bas << " " << out.toStdString();
    }
}

TEST_P(YillikKira, ALandlordWithoutAPeriodRowIsLeftOut)
{
    sahip("Ali Veli", "10000000146", "", "Moda Cad. 5");
    sahip("Kaya A.Ş.", "", "1234567890", "Levent");
    // The rent has a known landlord and a payment of 900 but no period, so there are no dates to
    // write. The landlord is left out without a message.
    kira(1, "Ali Veli", {}, 900);
    kira(2, "Kaya A.Ş.", {{QDate(2024, 1, 1), QDate(2024, 12, 31)}}, 3000);
    // A rent whose text names no one in the register has no landlord.
    kira(3, "Kira Bedeli", {{QDate(2024, 1, 1), QDate(2024, 12, 31)}}, 10);
    QStringList m;
    const QString out = yaz(m);
    EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
    // Of three rents only the second has both a landlord in the register and a period.
    EXPECT_EQ(out.count(ye("<isyeriBilgiAyrinti>")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(ye("<isyeriBilgiAyrinti><vkn>1234567890</vkn><adres>Levent</adres><odenen>3000.00</odenen>"
                                "<baslangicTarihi>01012024</baslangicTarihi><bitisTarihi>31122024</bitisTarihi>")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(ye("10000000146")));
    // With the only landlord left out, the details go too; the workplace stays rented.
    exec(year, QStringLiteral("DELETE FROM MUH_KiraAna WHERE rowId <> 1"));
    const QString yalniz = yaz(m);
    // The ownership element is followed directly by the end of the workplace, so no empty details
    // element is left. Ownership stays 1 because the rent itself still exists.
    EXPECT_TRUE(yalniz.contains(ye("<isyeriSahiplikDurumu>1</isyeriSahiplikDurumu></isyeriBilgi>"))) << yalniz.toStdString();
}

QUXOR_ENGINE_SUITE(YillikEkler);
// The derived fixture needs its own instantiation. It inherits the helpers of YillikEkler but not
// its tests, so those do not run a second time here.
QUXOR_ENGINE_SUITE(YillikKira);

}  // namespace
