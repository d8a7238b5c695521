// The office lists' rules: what a card's controlled columns let OK do, a
// used key found whatever its quotes, the lookup fill, the surcharge columns
// of a stage card, and deleting a list row: each refusal with its text, the
// question for a tax type or client and their obligation rows going in one
// transaction, the office's own record kept without a word.
#include "oto/core/MdlOto.h"
#include "oto/core/OtoKurallar.h"
#include "oto/core/tests/OtoTestSupport.h"

#include <gtest/gtest.h>

using MdlOto::SilmeKarari;

namespace {

TEST(OtoToolGridRules, ControlledColumnsLetOkOnlyWhenEveryOneHoldsAValue)
{
    const struct {
        const char *name;
        QVariant value;
        bool date, passes;
    } cases[] = {
        {"a text", QStringLiteral("A"), false, true},
        {"blanks count as filled", QStringLiteral("   "), false, true},
        {"an empty text", QString(), false, false},
        {"a number above 0", 12.5, false, true},
        {"a 0", 0, false, false},
        {"a negative number", -3, false, false},
        {"Empty", QVariant(), false, false},
        {"Null", QVariant(QMetaType::fromType<QString>()), false, false},
        {"a date", QDate(2024, 3, 1), true, true},
        {"a date typed in ten characters", QStringLiteral("01.03.2024"), true, true},
        {"a date typed short", QStringLiteral("1.3.2024"), true, false},
        {"a flag", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MdlOto::kontrolDegeriGecerli(c.value, c.date), c.passes);
    }
    EXPECT_TRUE(MdlOto::KmtEnabled_Kontrol({QStringLiteral("K"), 1}));
    EXPECT_FALSE(MdlOto::KmtEnabled_Kontrol({QStringLiteral("K"), 0}));
    // The second list marks the date columns. The same short text would pass as plain text; it
    // fails only because its column is marked as a date.
    EXPECT_FALSE(MdlOto::KmtEnabled_Kontrol({QStringLiteral("K"), QStringLiteral("1.3.2024")}, {false, true}));
}

// Only columns found both in the list and among the card's fields are written. The typed name
// gives way to the list's, the address is not added, and the phone number stays because the list
// has no such column.
TEST(OtoToolGridRules, ACodeFoundInItsListFillsTheSameNamedColumns)
{
    const QStringList columns = {"Kodu", "Adı", "Adresi"};
    const QList<QVariantList> rows = {{"001", "Adana", "Merkez"}, {"034", "İstanbul", "Fatih"}};
    QHash<QString, QVariant> card{{"Kodu", "034"}, {"Adı", "yazılan"}, {"Telefon No", "555"}};
    EXPECT_TRUE(MdlOto::listedenDoldur(columns, rows, "Kodu", "034", {"Kodu", "Adı", "Telefon No"}, &card));
    EXPECT_EQ(card.value("Adı"), QVariant("İstanbul"));
    EXPECT_FALSE(card.contains("Adresi")) << "a list field the card lacks stays out";
    EXPECT_EQ(card.value("Telefon No"), QVariant("555"));
    // A full copy, so the check below notices a change to any field and not just to the name.
    const auto before = card;
    EXPECT_FALSE(MdlOto::listedenDoldur(columns, rows, "Kodu", "999", {"Kodu", "Adı"}, &card));
    EXPECT_EQ(card, before) << "a code not found leaves the card as typed";
    EXPECT_FALSE(MdlOto::listedenDoldur(columns, rows, "Kodu", QString(), {"Kodu", "Adı"}, &card));
}

// From 26 February to 26 April is exactly two months, so at 2 percent a month the surcharge is 4
// percent and the daily rate adds nothing: 1000 becomes 1040 and 100 becomes 104. Each result goes
// into a column of its own, and an amount the card lacks gets none.
TEST(OtoToolGridRules, AStageCardsPaymentDayAddsTheSurchargeToItsAmounts)
{
    MdlOto::GecikmeOrani r;
    r.from = dmy("01.01.2000");
    r.monthly = 2;
    r.daily = 0.0667;
    auto table = std::make_shared<MdlOto::GecikmeTablosu>();
    ASSERT_TRUE(table->setRows({r}));
    const MdlOto::MdlOtoGecikme calc(table);
    QHash<QString, QVariant> card{{"Tutar1", 1000.0}, {"Tutar2", 100.0}, {"Tarih", "26.04.2024"}};
    // An empty due day leaves no span to charge for, so the total column must not even be created.
    MdlOto::gecikmeSutunlari(calc, QString(), QStringLiteral("26.04.2024"), &card);
    EXPECT_FALSE(card.contains("Tutar")) << "no due day, nothing changes";
    MdlOto::gecikmeSutunlari(calc, QStringLiteral("26.02.2024"), QStringLiteral("26.04.2024"), &card);
    EXPECT_DOUBLE_EQ(card.value("Tutar").toDouble(), 1040.0);
    EXPECT_DOUBLE_EQ(card.value("1047 - Damga Vergisi").toDouble(), 104.0);
    EXPECT_FALSE(card.contains("1048 - Damga Vergisi")) << "no Tutar3";
}

class OtoLists : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Each list gets one row the client below uses and one nobody uses, so both the refusal
        // and the plain delete can be tried.
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', 'ÇAPA' ), ( 'BOŞ', 'Boş' )"));
        run(QStringLiteral("INSERT INTO SSK_Mudurlukleri ( Kodu, [Adı] ) VALUES ( '034', 'İstanbul' ), ( '006', 'Ankara' )"));
        // The doubled quote stores the key B'. Such keys appear in several tables here to show
        // that codes are bound as values and not pasted into a statement.
        run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'A', 'Ticari' ), ( 'B''', 'Serbest' )"));
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı] ) VALUES ( 'KDV', 'KDV' ), ( 'MUH''TASAR', 'Muhtasar' )"));
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Vergi Dairesi], [SSK Müdürlüğü], [Grup] ) "
                           "VALUES ( 'M''1', 'Bir', '034250', '034', 'A' ), ( ?, 'Ofis', NULL, NULL, NULL )"),
            {MdlOto::maliMusavirKodu()});
        // Two clients, two tax types and two months make eight obligation rows: four for each type
        // and four for each client. The counts in the delete tests rest on this.
        for (const char *c : {"M'1", "( MALİ MÜŞAVİR )"})
            for (const char *t : {"KDV", "MUH'TASAR"})
                run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay ) VALUES ( ?, ?, 1 ), ( ?, ?, 2 )"),
                    {QString::fromUtf8(c), QString::fromUtf8(t), QString::fromUtf8(c), QString::fromUtf8(t)});
    }
    // The current-account file's table of movements, here in the tax file.
    void cariTable()
    {
        qx::DbStatus st;
        // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(year()->execEngine(QStringLiteral("CREATE TABLE \"Cari_Hareket\" ( \"RowID\" INTEGER, \"Mükellef Kodu\" VARCHAR(20) )"),
                                       {}, &st))
            << st.message.toStdString();
        // The table was created by a direct statement, so the connection has to be told that its
        // tables have changed.
        year()->schemaChanged();
    }
    // The table and column are put into the statement as written, while the code is bound and may
    // hold a quote. The count comes back as text, hence the comparisons with "0" and "4".
    QString count(const QString &table, const QString &where, const QString &code)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ( ") + where + QStringLiteral(" = ? )"), {code});
    }
};

TEST_P(OtoLists, ARowInUseIsRefusedWithItsText)
{
    const struct {
        int kind;
        const char *code, *text, *title;
    } cases[] = {
        {MdlOto::VergiDaireleri, "034250", "'034250' Kodlu Vergi Dairesine Kayıtlı Mükellef Bulunuyor.İlgili Kayıt Silinemiyor.", "Kayıt Sil"},
        {MdlOto::SskMudurlukleri, "034", "'034' Kodlu SGK Müdürlüğüne kayıtlı mükellef bulunuyor.\nİlgili kayıt silinemiyor.", "Kayıt Sil"},
        {MdlOto::Gruplar, "A", "'A' grubuna kayıtlı mükellef bulunuyor.\nİlgili kayıt silinemiyor.", "Kayıt Sil"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // silmeKarari() only decides and words the answer; the row itself goes in kaydiSil().
        // Nothing is deleted in this test, so the cases do not affect each other.
        const SilmeKarari k = MdlOto::silmeKarari(c.kind, QString::fromUtf8(c.code), 2024, year());
        EXPECT_EQ(k.tur, SilmeKarari::Reddet);
        EXPECT_EQ(k.metin, QString::fromUtf8(c.text));
        EXPECT_EQ(k.baslik, QString::fromUtf8(c.title));
    }
    // With no client using them these rows may go at once: the decision is Sil, without a
    // question.
    for (const auto &[kind, code] : {std::pair{int(MdlOto::VergiDaireleri), "BOŞ"}, std::pair{int(MdlOto::SskMudurlukleri), "006"},
                                     std::pair{int(MdlOto::Gruplar), "B'"}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(MdlOto::silmeKarari(kind, QString::fromUtf8(code), 2024, year()).tur, SilmeKarari::Sil);
    }
    // Marks only the February rows of this type. One obligation that has produced a
    // current-account movement is enough to turn the question for the whole type into a refusal.
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET [Tahsilat Cari Karşılık Id] = 7 WHERE ( [Vergi Kodu] = 'KDV' ) AND ( Ay = 2 )"));
    const SilmeKarari used = MdlOto::silmeKarari(MdlOto::VergiTurleri, QStringLiteral("KDV"), 2024, year());
    EXPECT_EQ(used.tur, SilmeKarari::Reddet);
    EXPECT_EQ(used.metin, QStringLiteral("Cari Hareket Üretmiş bir Vergi Silinemez!.."));
    EXPECT_TRUE(used.kendiKapanir);
}

// The order matters: the type is deleted first, so the client has only its two KDV rows left when
// its turn comes.
TEST_P(OtoLists, ATaxTypeOrClientAsksThenGoesWithItsObligationRows)
{
    const SilmeKarari type = MdlOto::silmeKarari(MdlOto::VergiTurleri, QStringLiteral("MUH'TASAR"), 2024, year());
    EXPECT_EQ(type.tur, SilmeKarari::Sor);
    // The code appears in the question as it is stored, its quote neither doubled nor removed.
    EXPECT_EQ(type.metin, QStringLiteral("'MUH'TASAR' Koda '2024' Yılına ait Tüm Kayıtlar\nSilinecek emin misiniz?"));
    EXPECT_EQ(type.baslik, QStringLiteral("Vergi Türleri"));
    QString error;
    ASSERT_TRUE(MdlOto::kaydiSil(MdlOto::VergiTurleri, QStringLiteral("MUH'TASAR"), year(), &error)) << error.toStdString();
    EXPECT_EQ(count("Vergi_Turleri", "Kodu", "MUH'TASAR"), "0");
    EXPECT_EQ(count("Vergi_Hareketleri", "[Vergi Kodu]", "MUH'TASAR"), "0");
    // Two clients with two months each. A delete that matched too much would lower this number.
    EXPECT_EQ(count("Vergi_Hareketleri", "[Vergi Kodu]", "KDV"), "4") << "the other type's rows stay";

    // The decision about a client also looks into the current-account file, so its table must
    // exist. Left empty, it means no movements, and the answer is a question rather than a
    // refusal.
    ASSERT_NO_FATAL_FAILURE(cariTable());
    // The tax file and the current-account file are separate arguments; here one connection serves
    // as both.
    const SilmeKarari client = MdlOto::silmeKarari(MdlOto::Mukellefler, QStringLiteral("M'1"), 2024, year(), year());
    EXPECT_EQ(client.tur, SilmeKarari::Sor);
    EXPECT_EQ(client.metin, QStringLiteral("'M'1' koda ait '2024' yılına ait tüm kayıtlar\nSilinecek emin misiniz?"));
    EXPECT_EQ(client.baslik, QStringLiteral("Mükellef Kayıtları"));
    ASSERT_TRUE(MdlOto::kaydiSil(MdlOto::Mukellefler, QStringLiteral("M'1"), year(), &error)) << error.toStdString();
    EXPECT_EQ(count("Mukellef", "[Mükellef Kodu]", "M'1"), "0");
    EXPECT_EQ(count("Vergi_Hareketleri", "[Mükellef Kodu]", "M'1"), "0");

    // The office's own record: kept, without a word.
    EXPECT_EQ(MdlOto::silmeKarari(MdlOto::Mukellefler, MdlOto::maliMusavirKodu(), 2024, year(), year()).tur,
              SilmeKarari::SessizKalsin);
    // The delete refuses the office's record by itself, so the record stays even when a caller has
    // not asked silmeKarari() first.
    EXPECT_FALSE(MdlOto::kaydiSil(MdlOto::Mukellefler, MdlOto::maliMusavirKodu(), year(), &error));
    EXPECT_EQ(count("Mukellef", "[Mükellef Kodu]", MdlOto::maliMusavirKodu()), "1");
}

// The setup is that of the delete test plus one movement for M'1, and this alone changes the
// decision from Sor to Reddet.
TEST_P(OtoLists, AClientWithCurrentAccountMovementsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(cariTable());
    run(QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu] ) VALUES ( 1, 'M''1' )"));
    const SilmeKarari k = MdlOto::silmeKarari(MdlOto::Mukellefler, QStringLiteral("M'1"), 2024, year(), year());
    EXPECT_EQ(k.tur, SilmeKarari::Reddet);
    EXPECT_EQ(k.metin, QStringLiteral("'M'1' Koda ait cari hareket(ler) var.\nİlgili kayıt silinemiyor."));
    // Without a connection it is unknown whether there are movements. That must give Hata and not
    // be taken for none, or a client with movements could be deleted.
    EXPECT_EQ(MdlOto::silmeKarari(MdlOto::Mukellefler, QStringLiteral("M'1"), 2024, year(), nullptr).tur, SilmeKarari::Hata)
        << "a current-account file that cannot be read refuses too";
}

// The answer has three values: 1 for found, 0 for not found and -1 for a failed question, so a
// caller must not treat it as a plain yes or no. The source may be a table name or a whole SELECT,
// with or without its semicolon, and the field may come with or without brackets.
TEST_P(OtoLists, AUsedKeyIsFoundWhateverItHolds)
{
    QString error;
    EXPECT_EQ(MdlOto::ISKodVar(year(), QStringLiteral("Vergi_Turleri"), QStringLiteral("[Kodu]"), QStringLiteral("MUH'TASAR"), &error), 1);
    EXPECT_EQ(MdlOto::ISKodVar(year(), QStringLiteral("SELECT * FROM Vergi_Turleri;"), QStringLiteral("Kodu"), QStringLiteral("YOK"), &error), 0);
    EXPECT_EQ(MdlOto::ISKodVar(year(), QStringLiteral("SELECT * FROM Mukellef_Grup"), QStringLiteral("Kodu"), QStringLiteral("B'"), &error), 1);
    // The bracket inside the name would end the quoted field and add a condition that is true for
    // every row. The expected -1 shows that the name is refused, where a 1 would mean the
    // condition had run.
    EXPECT_EQ(MdlOto::ISKodVar(year(), QStringLiteral("Vergi_Turleri"), QStringLiteral("Kodu] = Kodu OR [Kodu"), QStringLiteral("x"), &error), -1)
        << "a field name never brings text of its own";
    EXPECT_EQ(MdlOto::kullanilmisMesaji(QStringLiteral("Kodu")), QStringLiteral("Kodu Alanı Daha Önce Kullanılmış!."));
}

QUXOR_ENGINE_SUITE(OtoLists);

}  // namespace
