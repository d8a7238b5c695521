// Staged documents and their posting run on both engines: the grouping into
// vouchers by interval, the descriptions, closed dates, stock lines, refused
// vouchers, and a document entry that does not balance.

#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_EvrakSih.h"

namespace {

using namespace MdlMuhasebe;

class EvrakMuh : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        account(QStringLiteral("770.901"), QStringLiteral("KIRTASİYE"), true);
        account(QStringLiteral("320.901"), QStringLiteral("SATICI A"), true);
        account(QStringLiteral("153.901"), QStringLiteral("TİCARİ MALLAR"), true, true);
    }
    // One staged document: its id, group, date, number and description, a
    // debit on 770.901 and the credit on 320.901.
    void stage(int doc, int group, const QDate &date, const char *desc, double amount = 100)
    {
        for (int side = 0; side < 2; ++side)
            run(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], [Açıklama], "
                               "[Evrak Tipi], Stok, BA, Tutar ) VALUES ( ?, ?, ?, ?, 0, ?, ?, ?, False, ?, ? )"),
                {doc * 10 + side, doc, qint32(qx::dayNumber(date)), side == 0 ? QStringLiteral("770.901") : QStringLiteral("320.901"),
                 QStringLiteral("E-%1").arg(doc), QString::fromUtf8(desc), group, side, amount});
    }
    static EvrakMuhGrup group(int ref, const char *desc) { return {ref, QString::fromUtf8(desc), QStringLiteral("G%1").arg(ref), {}, {}}; }
    // The run's vouchers: "date|description|lines|debit" by date and RowID.
    QString vouchers()
    {
        return rows(QStringLiteral("SELECT YA.Tarih, YA.[Açıklama], YA.[Özel Kod 1], (SELECT COUNT(*) FROM MUH_YevmiyeDetay YD WHERE "
                                   "YD.YevmiyeRowID = YA.RowID), YA.Borç FROM MUH_YevmiyeAna YA WHERE ( YA.[Kaynak Program] = 8 ) "
                                   "AND ( YA.[Fiş Tipi] = 4 ) ORDER BY YA.Tarih, YA.RowID"));
    }
    QString d(int m, int dd) { return QString::number(qint32(day(2024, m, dd))); }
};

TEST_P(EvrakMuh, TheIntervalGroupsTheDocumentsIntoVouchers)
{
    struct Case {
        const char *name;
        int aralik;
        bool evrakAciklama;
        QDate ilk;
        double resmi;  // the printed journal's last day, 0 none
        QStringList expected;
        int staged;    // staged rows left
    };
    const auto V = [&](int m, int dd, const char *desc, int lines, double debit, int g = 1) {
        return QStringLiteral("%1|%2|G%3|%4|%5").arg(d(m, dd), QString::fromUtf8(desc)).arg(g).arg(lines).arg(debit);
    };
    const QList<Case> cases{
        {"every document its voucher, the group's description", 0, false, QDate(2024, 1, 1), 0,
         {V(1, 2, "Alışlar", 2, 100), V(1, 9, "Alışlar", 2, 100), V(1, 16, "Alışlar", 2, 100), V(1, 23, "Alışlar", 2, 100),
          V(1, 30, "Alışlar", 2, 100), V(1, 30, "Satışlar", 2, 100, 2)},
         0},
        {"every document its voucher, the document's description", 0, true, QDate(2024, 1, 1), 0,
         {V(1, 2, "Evrak 1", 2, 100), V(1, 9, "Evrak 2", 2, 100), V(1, 16, "Evrak 3", 2, 100), V(1, 23, "Evrak 4", 2, 100),
          V(1, 30, "Evrak 5", 2, 100), V(1, 30, "Evrak 6", 2, 100, 2)},
         0},
        {"seven days over January", 7, false, QDate(2024, 1, 1), 0,
         {V(1, 7, "Alışlar", 2, 100), V(1, 14, "Alışlar", 2, 100), V(1, 21, "Alışlar", 2, 100), V(1, 28, "Alışlar", 2, 100),
          V(1, 31, "Alışlar", 2, 100), V(1, 31, "Satışlar", 2, 100, 2)},
         0},
        {"a first date inside a period leaves it out", 7, false, QDate(2024, 1, 9), 0,
         {V(1, 21, "Alışlar", 2, 100), V(1, 28, "Alışlar", 2, 100), V(1, 31, "Alışlar", 2, 100), V(1, 31, "Satışlar", 2, 100, 2)},
         4},
        {"periods up to the printed journal stay staged", 7, false, QDate(2024, 1, 1), day(2024, 1, 14),
         {V(1, 21, "Alışlar", 2, 100), V(1, 28, "Alışlar", 2, 100), V(1, 31, "Alışlar", 2, 100), V(1, 31, "Satışlar", 2, 100, 2)},
         4},
        {"a document up to the printed journal stays staged", 0, false, QDate(2024, 1, 1), day(2024, 1, 14),
         {V(1, 16, "Alışlar", 2, 100), V(1, 23, "Alışlar", 2, 100), V(1, 30, "Alışlar", 2, 100), V(1, 30, "Satışlar", 2, 100, 2)},
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM TMP_EvrakSih"));
        run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {c.resmi == 0 ? QVariant() : QVariant(c.resmi)});
        for (int i = 0; i < 5; ++i)
            stage(i + 1, 1, QDate(2024, 1, 2 + 7 * i), QStringLiteral("Evrak %1").arg(i + 1).toUtf8().constData());
        // The other group on the same last day never shares a voucher.
        stage(6, 2, QDate(2024, 1, 30), "Evrak 6");
        EvrakMuhSecim s;
        s.ilk = c.ilk;
        s.son = QDate(2024, 1, 31);
        s.aralik = c.aralik;
        s.evrakAciklama = c.evrakAciklama;
        s.gruplar = {group(1, "Alışlar"), group(2, "Satışlar")};
        EvrakMuhSonuc out;
        qx::DbStatus st;
        ASSERT_TRUE(puEvrakMuhasebelestir(year(), s, {}, {}, &out, &st)) << st.message.toStdString();
        EXPECT_EQ(vouchers().split(QLatin1Char(';'), Qt::SkipEmptyParts), c.expected);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), c.staged);
        EXPECT_EQ(out.fis, c.expected.size());
    }
}

// A group not chosen stays staged; a voucher whose account the chart lacks
// is refused and stays staged while the others are written; a stock line
// takes its staged movements into the new line.
TEST_P(EvrakMuh, RefusedAndUnchosenDocumentsStayAndStockLinesMove)
{
    stage(1, 1, QDate(2024, 1, 5), "Tamam");
    stage(2, 1, QDate(2024, 1, 6), "Hesabı yok");
    run(QStringLiteral("UPDATE TMP_EvrakSih SET [Hesap Kodu] = '770.999' WHERE ( RowID = 20 )"));
    stage(3, 2, QDate(2024, 1, 7), "Seçilmeyen");
    run(QStringLiteral("UPDATE TMP_EvrakSih SET [Hesap Kodu] = '153.901', Stok = True WHERE ( RowID = 10 )"));
    run(QStringLiteral("INSERT INTO TMP_StkHareket ( RowID, [KayıtId], Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], Miktar, [İade] ) "
                       "VALUES ( 1, 10, 'KALEM', 0, 2.5, 1, 100, 40, False )"));
    EvrakMuhSecim s;
    s.ilk = QDate(2024, 1, 1);
    s.son = QDate(2024, 1, 31);
    s.gruplar = {group(1, "Alışlar")};
    EvrakMuhSonuc out;
    qx::DbStatus st;
    ASSERT_TRUE(puEvrakMuhasebelestir(year(), s, {}, {}, &out, &st)) << st.message.toStdString();
    EXPECT_EQ(out.fis, 1);
    EXPECT_EQ(out.reddedilen, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT EvrakID FROM TMP_EvrakSih GROUP BY EvrakID ORDER BY EvrakID")), "2;3");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_StkHareket")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SH.Kod, SH.Miktar, SH.[Toplam Tutar] FROM STK_Hareket SH INNER JOIN MUH_YevmiyeDetay YD ON "
                                  "SH.[KayıtId] = YD.RowID WHERE ( YD.[Hesap Kodu] = '153.901' )")),
              "KALEM|40|100");
}

// One entry is all its lines or none: an entry that does not balance writes
// nothing and says so; a balanced one shares one document id.
TEST_P(EvrakMuh, ADocumentEntryIsWrittenWholeOnlyWhenItBalances)
{
    EvrakSihGiris g;
    g.evrakTipi = 1;
    FisUretSatir a;
    a.hesapKodu = QStringLiteral("770.901");
    a.tutar = 100;
    a.evrakNo = QStringLiteral("F-1");
    a.evrakTarihi = day(2024, 1, 5);
    FisUretSatir b = a;
    b.hesapKodu = QStringLiteral("320.901");
    b.ba = 1;
    b.tutar = 90;
    g.satirlar = {a, b};
    bool unbalanced = false;
    qint32 doc = 0;
    EXPECT_FALSE(evrakSihYaz(year(), nullptr, g, &doc, &unbalanced));
    EXPECT_TRUE(unbalanced);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), 0);
    g.satirlar[1].tutar = 100;
    qx::DbStatus st;
    ASSERT_TRUE(evrakSihYaz(year(), nullptr, g, &doc, &unbalanced, &st)) << st.message.toStdString();
    EXPECT_GT(doc, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak Tipi], Tarih FROM TMP_EvrakSih WHERE ( EvrakID = ? ) "
                                  "ORDER BY RowID"),
                   {doc}),
              QStringLiteral("770.901|0|100|1|%1;320.901|1|100|1|%1").arg(d(1, 5)));
}

// The duplicate check's codes: "-", "+", "*," and ",*" part codes as "," does,
// each code a prefix; no code never checks.
TEST(EvrakSihDblRecKodlar, SeparatorsPartTheCodesIntoPrefixes)
{
    struct Case {
        const char *text;
        QStringList HKods;
        QStringList matches, misses;
    };
    for (const Case &c : {
             Case{"", {}, {}, {"120.01", ""}},
             Case{"120", {"120*"}, {"120", "120.01.003"}, {"12", "320.01"}},
             Case{"120-320", {"120*", "320*"}, {"120.01", "320.05"}, {"32", "600"}},
             Case{"120+320,600*", {"120*", "320*", "600*"}, {"600.01", "320"}, {"100"}},
             Case{"153*,320,*", {"153*", "320*"}, {"153.01", "320.01"}, {"100", "770"}},
             Case{" 120 , 120", {"120*"}, {"120.01"}, {"320"}},
         }) {
        SCOPED_TRACE(c.text);
        const EvrakSihDblRec d = evrakSihDblRecHazirla(QString::fromUtf8(c.text));
        EXPECT_EQ(d.HKods, c.HKods);
        EXPECT_EQ(d.params.size(), c.HKods.size());
        EXPECT_EQ(d.HKodQuery.count(QStringLiteral("LIKE ?")), c.HKods.size());
        EXPECT_EQ(d.HKodQuery.isEmpty(), c.HKods.isEmpty());
        for (const QString &m : c.matches)
            EXPECT_TRUE(evrakSihDblRecEslesir(d.HKods, m)) << m.toStdString();
        for (const QString &m : c.misses)
            EXPECT_FALSE(evrakSihDblRecEslesir(d.HKods, m)) << m.toStdString();
    }
}

// Equal staged lines (number, description, side, amount) of a checked account
// are counted over every staged document; a code reaches the statement only
// as a bound pattern, so a quote in it is a character of the code.
TEST_P(EvrakMuh, TheDuplicateCountBindsTheCodesAsPatterns)
{
    stage(1, 1, QDate(2024, 1, 5), "Kırtasiye");
    stage(2, 1, QDate(2024, 1, 9), "Kırtasiye");
    run(QStringLiteral("UPDATE TMP_EvrakSih SET [Evrak No] = 'E-1'"));
    FisUretSatir s;
    s.hesapKodu = QStringLiteral("770.901");
    s.evrakNo = QStringLiteral("E-1");
    s.aciklama = QStringLiteral("Kırtasiye");
    s.tutar = 100;
    struct Case {
        const char *codes;
        const char *account;
        int ba;
        int count;
    };
    for (const Case &c : {Case{"770", "770.901", 0, 2}, Case{"153-770", "770.901", 0, 2}, Case{"320", "770.901", 0, 0},
                          Case{"770", "770.901", 1, 0}, Case{"", "770.901", 0, 0},
                          Case{"770' OR '1'='1", "770' OR '1'='1", 0, 0}, Case{"770'", "770'9", 0, 0}}) {
        SCOPED_TRACE(c.codes);
        s.hesapKodu = QString::fromUtf8(c.account);
        s.ba = c.ba;
        qx::DbStatus st;
        EXPECT_EQ(evrakSihDblRecSay(year(), evrakSihDblRecHazirla(QString::fromUtf8(c.codes)), s, &st), c.count)
            << st.message.toStdString();
    }
}

// The list holds one row per document; a header change reaches every line
// of it; a line keeps its account, side and amount while its special codes
// change; a document goes with its stock lines.
TEST_P(EvrakMuh, TheListAndItsEditsKeepTheDocumentWhole)
{
    stage(1, 1, QDate(2024, 1, 5), "Birinci");
    stage(2, 2, QDate(2024, 1, 6), "İkinci");
    run(QStringLiteral("UPDATE TMP_EvrakSih SET Stok = True WHERE ( RowID = 20 )"));
    run(QStringLiteral("INSERT INTO TMP_StkHareket ( RowID, [KayıtId], Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], Miktar, [İade] ) "
                       "VALUES ( 1, 20, 'KALEM', 0, 2.5, 1, 100, 40, False )"));
    QList<EvrakSihBelge> docs;
    ASSERT_TRUE(evrakSihListe(year(), &docs));
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[1].evrakId, 2);
    EXPECT_EQ(docs[1].evrakTipi, 2);
    EXPECT_EQ(docs[1].aciklama, "İkinci");

    EvrakSihBelge b = docs[0];
    b.tarih = day(2024, 2, 1);
    b.evrakNo = QStringLiteral("Y-9");
    b.evrakTipi = 3;
    ASSERT_TRUE(evrakSihBelgeGuncelle(year(), b));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Evrak No], [Evrak Tipi] FROM TMP_EvrakSih WHERE ( EvrakID = 1 ) ORDER BY RowID")),
              QStringLiteral("%1|Y-9|3;%1|Y-9|3").arg(d(2, 1)));

    ASSERT_TRUE(evrakSihSatirKodlari(year(), 10, QStringLiteral("A"), QString(), QStringLiteral("C")));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Özel Kod 1], [Özel Kod 3] FROM TMP_EvrakSih WHERE ( RowID = 10 )")),
              "770.901|0|100|A|C");

    qx::DbRows lines;
    ASSERT_TRUE(evrakSihSatirlar(year(), 2, &lines));
    ASSERT_EQ(lines.rows.size(), 2u);
    EXPECT_EQ(lines.rows[0].at(1).toInt(), -1) << "the line with stock lines";
    EXPECT_EQ(lines.rows[0].at(3).toString(), "KIRTASİYE");
    EXPECT_EQ(lines.rows[1].at(1).toInt(), 0);

    ASSERT_TRUE(evrakSihBelgeSil(year(), 2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih WHERE ( EvrakID = 2 )")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_StkHareket")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), 2);
}

// The selection's stored choices: the interval and each group's tick, read
// back as the dialog's defaults (0 for a group never stored).
TEST_P(EvrakMuh, TheChoicesOfARunComeBackAsDefaults)
{
    EvrakMuhVarsayilan none = evrakMuhVarsayilanOku(year(), {1, 2});
    EXPECT_EQ(none.gun, 0);
    EXPECT_EQ(none.secili, (QList<int>{0, 0}));
    ASSERT_TRUE(evrakMuhSecimKaydet(year(), 7, {{1, false}, {2, true}}));
    const EvrakMuhVarsayilan v = evrakMuhVarsayilanOku(year(), {1, 2, 5});
    EXPECT_EQ(v.gun, 7);
    EXPECT_EQ(v.secili, (QList<int>{0, 1, 0}));
    EXPECT_EQ(evrakMuhDefVal1(QDate(2024, 1, 1), QDate(2024, 12, 31), v.gun), "01.01.2024|31.12.2024|7");
    EXPECT_EQ(evrakMuhDefVal2(v.secili), "0|1|0");
    EXPECT_EQ(evrakMuhDefVal2({}), "");
}

// A stop asked after a staged line takes the whole entry back, its stock
// lines too; a balanced entry takes the movements of its stock line along.
TEST_P(EvrakMuh, AStoppedEntryLeavesNothingAndStockLinesGoAlong)
{
    // The year file stands in for the work database: its STK_Hareket holds the input's movements under -1.
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], Miktar, [İade] ) "
                       "VALUES ( 900, -1, 'KALEM', 0, 2.5, 1, 100, 40, False )"));
    EvrakSihGiris g;
    g.evrakTipi = 1;
    FisUretSatir a;
    a.hesapKodu = QStringLiteral("153.901");
    a.tutar = 100;
    a.stok = true;
    a.evrakTarihi = day(2024, 1, 5);
    FisUretSatir b = a;
    b.hesapKodu = QStringLiteral("320.901");
    b.ba = 1;
    b.stok = false;
    g.satirlar = {a, b};
    g.stokBag = {-1, 0};
    int asked = 0;
    g.devam = [&](int i, qint32) {
        ++asked;
        return i == 0;
    };
    bool unbalanced = false, stopped = false;
    qint32 doc = 0;
    EXPECT_FALSE(evrakSihYaz(year(), year(), g, &doc, &unbalanced, nullptr, &stopped));
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(unbalanced);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_StkHareket")), 0);

    g.devam = [](int, qint32) { return true; };
    qx::DbStatus st;
    ASSERT_TRUE(evrakSihYaz(year(), year(), g, &doc, &unbalanced, &st, &stopped)) << st.message.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT SH.Kod, SH.Miktar, ES.[Hesap Kodu] FROM TMP_StkHareket SH INNER JOIN TMP_EvrakSih ES ON "
                                  "SH.[KayıtId] = ES.RowID")),
              "KALEM|40|153.901");
    // The unbalanced entry is refused after the questions, without a row left.
    g.satirlar[1].tutar = 90;
    EXPECT_FALSE(evrakSihYaz(year(), year(), g, &doc, &unbalanced, nullptr, &stopped));
    EXPECT_TRUE(unbalanced);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih")), 2);
}

QUXOR_ENGINE_SUITE(EvrakMuh);

}  // namespace
