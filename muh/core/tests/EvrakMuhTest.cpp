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

MUH_ENGINES(EvrakMuh);

}  // namespace
