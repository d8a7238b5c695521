// A client's linked ledger company made from its card: the folder from the
// code (Turkish letters to ASCII, a counter while taken), the company of the
// kind with its year file and firm record from the card, the module's list
// holding it, and the firm data copied back into the card.
#include "oto/core/OtoEntegreFirma.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/core/ModelFirms.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace {

using MdlOto::KartVergisi;

// Builds one tax row of a card. Months are given as 1 to 12 and stored from 0, so March lands in
// aylar[2]; a month 0 would turn into a huge index through the size_t cast.
KartVergisi tax(int integration, std::initializer_list<int> months)
{
    KartVergisi v;
    v.entegrasyon = integration;
    for (int m : months)
        v.aylar[size_t(m - 1)] = true;
    return v;
}

// The second argument of ucAylikDonem() picks the tax row by its integration number, 1 for VAT and
// 2 for withholding. The flag is 0 when the row has January, February and March and 1 when one is
// missing: {1, 2} lacks March and {2, 3} lacks January, so both count as quarterly.
TEST(OtoLinkedCompanyRules, TheQuarterFlagAndTheFirmRecordsDates)
{
    const struct {
        QList<KartVergisi> taxes;
        int vat, withholding;
    } cases[] = {
        {{tax(1, {1, 2, 3}), tax(2, {1, 2, 3, 4})}, 0, 0},
        {{tax(1, {1, 2}), tax(2, {2, 3})}, 1, 1},
        {{tax(4, {})}, 0, 0},  // no VAT row: 0
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MdlOto::ucAylikDonem(c.taxes, 1), c.vat);
        EXPECT_EQ(MdlOto::ucAylikDonem(c.taxes, 2), c.withholding);
    }
    // The first date is the opening day only if it falls in the working year. An opening in 2023,
    // or none at all, gives 1 January 2024.
    const struct {
        QVariant opened;
        QDate first;
    } dates[] = {
        {QDate(2024, 3, 5), QDate(2024, 3, 5)},
        {QDate(2023, 3, 5), QDate(2024, 1, 1)},
        {QVariant(), QDate(2024, 1, 1)},
    };
    for (const auto &d : dates) {
        // Kind 2 is used here, which is why the tax kind must be absent from the record and not
        // merely empty.
        const QVariantMap f = MdlOto::firmaKaydi({{QStringLiteral("Açılış Tarihi"), d.opened}}, {}, 2, {}, 2024, {});
        EXPECT_EQ(f.value(QStringLiteral("İlk Tarih")).toDate(), d.first) << d.opened.toString().toStdString();
        EXPECT_EQ(f.value(QStringLiteral("Son Tarih")).toDate(), QDate(2024, 12, 31));
        EXPECT_FALSE(f.contains(QStringLiteral("Vergi Türü"))) << "only a general-ledger company has a tax kind";
    }
}

class OtoLinkedCompany : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The card holds only the office's code, so the name in the firm record has to come from
        // this row. It is longer than 25 characters, which lets the tests see where it is cut.
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', ? )"),
            {QStringLiteral("BÜYÜK MÜKELLEFLER VERGİ DAİRESİ BAŞKANLIĞI")});
        QString error;
        ASSERT_TRUE(ModelFirms::ensureShipped(&error)) << error.toStdString();
        // front() on an empty list is undefined, so an empty set of chart templates has to stop
        // the setup here.
        ASSERT_FALSE(ModelFirms::list().isEmpty());
        // The chart is handed on as a path relative to the template root, not as a full path.
        chart = QDir(ModelFirms::root()).relativeFilePath(ModelFirms::list().front().path);
    }
    // A card as a map from column name to value; only the code varies. The opening in 2019 lies
    // before the working year, so the firm record must start on 1 January 2024.
    QVariantMap card(const char *code) const
    {
        return {{QStringLiteral("Mükellef Kodu"), QString::fromUtf8(code)},
                {QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("Çağ Gıda")},
                {QStringLiteral("Adı"), QStringLiteral("Ltd.")},
                {QStringLiteral("Vergi Dairesi"), QStringLiteral("034250")},
                {QStringLiteral("Mesleki Kuruluş Sicil No"), QStringLiteral("TS-77")},
                {QStringLiteral("Açılış Tarihi"), QDate(2019, 6, 1)}};
    }
    // Reads the firm record of the 2024 file as text, its fields joined with a bar. The field list
    // goes into the statement as written, so it must be valid SQL. A file that does not open gives
    // a marker text, which makes the comparison fail readably instead of crashing.
    QString firm(int kind, const QString &folder, const QString &fields)
    {
        const QString path = mdlQuxorDB::puModulDir_str(kind) + folder + QStringLiteral("/2024") + mdlQuxorDB::puModulDbFile_str(kind);
        qx::DbConnectionPtr cn = qx::DbConnection::open(path, engine());
        if (!cn)
            return QStringLiteral("<no file>");
        const QString out = rows(cn, QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM [") +
                                         MdlOto::entegrasyonFirmaTablosu(kind) + u']');
        cn->close();
        return out;
    }
    // The folder name is the fourth value of a list row and must match exactly, ending included.
    bool listed(int kind, const QString &folder)
    {
        for (const QVariantList &r : MdlQuxorGenel::MKLListEX(kind))
            if (r.value(3).toString() == folder)
                return true;
        return false;
    }
    // Set in SetUp(); a general-ledger company cannot be made without it.
    QString chart;
};

// Both codes are different on the cards but become CAG-1 once the Turkish letters are replaced.
// The first takes CAG-1.muh and the second has to move on to CAG-1_000.muh instead of writing into
// the first one's folder.
TEST_P(OtoLinkedCompany, AGeneralLedgerCompanyIsMadeFromTheCardAndCopiedBack)
{
    MdlOto::EntegrasyonBilgileri b;
    b.hesapPlani = chart;
    b.vergiTuru = 1;
    b.geciciOran = 25;
    QString first, second, error;
    // The VAT row has January and February only, which is what puts the 1 for quarterly into the
    // firm record.
    const QList<KartVergisi> taxes{tax(1, {1, 2})};
    ASSERT_TRUE(MdlOto::ps_xxx_mukellefKayitNew(card("ÇAĞ-1"), taxes, 3, b, 2024, &first, &error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::ps_xxx_mukellefKayitNew(card("CAG-1"), taxes, 3, b, 2024, &second, &error)) << error.toStdString();
    EXPECT_EQ(first, QStringLiteral("CAG-1.muh"));
    EXPECT_EQ(second, QStringLiteral("CAG-1_000.muh"));
    EXPECT_EQ(firm(3, first, QStringLiteral("[Soyadı], [Vergi Daire Kodu], [Vergi Daire], [Kdv Dönem], [Vergi Türü], "
                                            "[Geçici Vergi Oranı], [İlk Tarih]")),
              QStringLiteral("Çağ Gıda|034250|BÜYÜK MÜKELLEFLER VERGİ D|1|1|25|%1").arg(qx::dayNumber(QDate(2024, 1, 1))))
        << "the tax office's name cut to 25, the VAT row without March quarterly, an opening of 2019 dated 1 January";
    EXPECT_TRUE(listed(3, first) && listed(3, second)) << "the ledger's taxpayer list holds both";

    QVariantMap back;
    // The copy returns the values under the card's column names, not the ledger's. The tax office
    // comes back as its code, so the name cut in the ledger does no harm to the card.
    ASSERT_TRUE(MdlOto::MNU_EntFirmaBilgiKopyala(3, first, 2024, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.value(QStringLiteral("Vergi Dairesi")).toString(), QStringLiteral("034250"));
    EXPECT_EQ(back.value(QStringLiteral("Soyadı (Ünvanı)")).toString(), QStringLiteral("Çağ Gıda"));
    EXPECT_EQ(back.value(QStringLiteral("Mesleki Kuruluş Sicil No")).toString(), QStringLiteral("TS-77"));
    // There is no 2025 file. The map is still full from the call before, and it must come back
    // empty so that a caller cannot take over old values after a failure.
    EXPECT_FALSE(MdlOto::MNU_EntFirmaBilgiKopyala(3, first, 2025, &back, &error));
    EXPECT_EQ(error, QStringLiteral("Entegrasyon Yapılan 2025muh.wdb Dosyası Bulunamıyor."));
    EXPECT_TRUE(back.isEmpty());

    // Without a chart template nothing is made.
    b.hesapPlani.clear();
    QString none;
    EXPECT_FALSE(MdlOto::ps_xxx_mukellefKayitNew(card("YENİ"), taxes, 3, b, 2024, &none, &error));
    EXPECT_TRUE(none.isEmpty());
    // YENİ would become YENI.muh. The folder must be missing too, since a refusal that left it
    // behind would make the next attempt take a counter.
    EXPECT_FALSE(QDir(mdlQuxorDB::puModulDir_str(3) + QStringLiteral("YENI.muh")).exists());
}

// These kinds need neither a chart template nor tax rows. Unlike the general ledger, their firm
// record keeps the tax office's full name.
TEST_P(OtoLinkedCompany, BusinessAndFreelanceCompaniesAreMadeEmptyRepairedAndGetTheirFirmRecord)
{
    const struct {
        int kind, year;
        const char *folder;
    } cases[] = {{5, 2024, "SMD-1.smd"}, {2, 2024, "ISL-1.isl"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        MdlOto::EntegrasyonBilgileri b;
        b.stokYontemi = 1;
        b.geciciOran = 15;
        QString folder, error;
        QVariantMap values = card("x");
        // The code is the expected folder name up to the first dot, so SMD-1.smd gives SMD-1 and
        // the folder made from it must come out the same.
        values.insert(QStringLiteral("Mükellef Kodu"), QString::fromLatin1(c.folder).section(u'.', 0, 0));
        ASSERT_TRUE(MdlOto::ps_xxx_mukellefKayitNew(values, {}, c.kind, b, c.year, &folder, &error)) << error.toStdString();
        EXPECT_EQ(folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(firm(c.kind, folder, QStringLiteral("[Soyadı], [Vergi Daire], [Ticaret Sicil No]")),
                  QStringLiteral("Çağ Gıda|BÜYÜK MÜKELLEFLER VERGİ DAİRESİ BAŞKANLIĞI|TS-77"));
        EXPECT_TRUE(listed(c.kind, folder));
    }
}

QUXOR_ENGINE_SUITE(OtoLinkedCompany);

}  // namespace
