// What the printed declarations take: the period's month variables by
// setting, the tax office code's five digits, the template choice among
// none, one or several files of a pane's tag, and on both engines the
// provisional page's amounts by sign rule, the withholding front page's
// variables and the second VAT declaration's print database (the period's
// rows only, nothing left behind when it cannot be made).
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "qxrforms/beyan/core/BeyanYazdir.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

QString byt(const char *s) { return QString::fromUtf8(s); }

// Makes the variable list searchable by name. A name that occurs twice keeps its last value, so
// the size of the map is the number of different names.
QMap<QString, QVariant> bytHarita(const BeyanYazdir::Degiskenler &d)
{
    QMap<QString, QVariant> m;
    for (const auto &[k, v] : d)
        m.insert(k, v);
    return m;
}

TEST(BeyanYazdirDonem, TheMonthsOfThePeriodByItsSetting)
{
    // An invalid `tip` stands for a setting that knows no months; value() gives the same invalid
    // variant for a missing name, so one comparison covers both kinds of case.
    struct Case {
        int ayar, donem;
        QVariant tip;  // invalid: not set
        QList<int> aylar;
    };
    // Setting 0 takes the period as the month itself. Settings 1 and 4 take it as a quarter:
    // period 2 begins at month (2 - 1) * 3 + 1 = 4 and covers 4 to 6, and period 4 covers 10 to
    // 12.
    const Case cases[] = {
        {0, 5, 0, {5}},
        {1, 2, 1, {4, 5, 6}},
        {4, 4, 1, {10, 11, 12}},
        {2, 1, QVariant(), {}},  // other settings give only the year
    };
    for (const Case &c : cases) {
        const QMap<QString, QVariant> m = bytHarita(BeyanYazdir::donemDegiskenleri(2024, c.ayar, c.donem));
        EXPECT_EQ(m.value(QStringLiteral("Byn_Yil")).toInt(), 2024);
        EXPECT_EQ(m.value(QStringLiteral("Byn_Tip_Ay")), c.tip) << c.ayar;
        for (int ay = 1; ay <= 12; ++ay) {
            // The month has two digits in the name, so May is Byn_Ay_05.
            const QString ad = QStringLiteral("Byn_Ay_%1").arg(ay, 2, 10, QLatin1Char('0'));
            // Without months the names must be missing altogether, not merely false.
            if (!c.tip.isValid())
                EXPECT_FALSE(m.contains(ad)) << c.ayar;
            else
                EXPECT_EQ(m.value(ad).toBool(), c.aylar.contains(ay)) << c.ayar << " " << ad.toStdString();
        }
    }
}

TEST(BeyanYazdirFirma, TheTaxOfficeCodeHasFiveDigits)
{
    // Only three of the firm's fields have a value; the lookup below returns an empty text for the
    // others.
    const QMap<QString, QString> firma = {{byt("Vergi Daire Kodu"), QStringLiteral("345")}, {byt("Adı"), byt("Ayşe")},
                                          {byt("İl İlçe"), byt("İstanbul / Kadıköy")}};
    const QMap<QString, QVariant> m =
        bytHarita(BeyanYazdir::firmaDegiskenleri([&](const QString &a) { return QVariant(firma.value(a)); }, 1));
    // A code shorter than five digits is filled with zeros from the left, so 345 becomes 00345.
    EXPECT_EQ(m.value(QStringLiteral("Mkl_VDKod")).toString(), QStringLiteral("00345"));
    EXPECT_EQ(m.value(QStringLiteral("Mkl_Adi")).toString(), byt("Ayşe"));
    EXPECT_EQ(m.value(QStringLiteral("Mkl_IlIlce")).toString(), byt("İstanbul / Kadıköy"));
    EXPECT_EQ(m.value(QStringLiteral("Mkl_VergiTip")).toInt(), 1);
    // Eleven variables come out although only three fields were filled: an empty field still gives
    // its variable.
    EXPECT_EQ(m.size(), 11);
}

class BeyanYazdirSecim : public quxor::testing::TempDirTest
{
protected:
    // Puts a small template file into the test's own folder. The folder is made before the file is
    // opened, since opening a file for writing does not create its folder; mkpath() also succeeds
    // when it is already there.
    void dosya(const char *ad)
    {
        QFile f(path(QStringLiteral("sablon/")) + QString::fromUtf8(ad));
        QDir().mkpath(path(QStringLiteral("sablon")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report version=\"1\"/>");
    }
};

TEST_F(BeyanYazdirSecim, NoneOneOrSeveralTemplatesOfThePanesTag)
{
    // The folder ends with a slash, because the expected paths are made by joining folder and file
    // name directly.
    const QString klasor = path(QStringLiteral("sablon/"));
    int sorulan = 0;
    QString sorulanDesen;
    QString cevap;
    // Stands in for the selection list: it counts the calls, keeps what it was asked with and
    // returns `cevap`. That is captured by reference, so each change below is the next answer.
    const BeyanYazdir::Secici secici = [&](const QString &k, const QString &d, const QString &b) {
        ++sorulan;
        sorulanDesen = k + QLatin1Char('|') + d + QLatin1Char('|') + b;
        return cevap;
    };
    const QString desen = BeyanYazdir::sablonDeseni(QStringLiteral("kdv2_on"));
    ASSERT_EQ(desen, QStringLiteral("kdv2_on*.qxr"));
    {
        // The recorder lives only in this block, so its count belongs to the single call that
        // finds nothing.
        qx::ScriptedMessages msgs;
        // The folder is not empty, but kdv2_arka.qxr does not fit the pattern kdv2_on*.qxr. The
        // ASSERT inside dosya() only leaves that helper, so the macro is needed to stop the test
        // as well.
        ASSERT_NO_FATAL_FAILURE(dosya("kdv2_arka.qxr"));
        EXPECT_EQ(BeyanYazdir::sablonSec(klasor, desen, QStringLiteral("Kdv2"), secici), QString());
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), byt("Dosya Bulunamadı!.."));
        EXPECT_EQ(msgs.shown().first().icon, qx::IconCritical);
    }
    ASSERT_NO_FATAL_FAILURE(dosya("kdv2_on.qxr"));
    // Two files lie in the folder and one fits the pattern, so it is taken without asking.
    EXPECT_EQ(BeyanYazdir::sablonSec(klasor, desen, QStringLiteral("Kdv2"), secici), klasor + QStringLiteral("kdv2_on.qxr"));
    EXPECT_EQ(sorulan, 0) << "one template opens no list";
    // The star also matches "_ozet", which makes this the second template of the same tag and
    // brings up the list.
    ASSERT_NO_FATAL_FAILURE(dosya("kdv2_on_ozet.qxr"));
    cevap = QStringLiteral("kdv2_on_ozet");
    // The list answers with the bare name; folder and extension are added to it.
    EXPECT_EQ(BeyanYazdir::sablonSec(klasor, desen, QStringLiteral("Kdv2"), secici), klasor + QStringLiteral("kdv2_on_ozet.qxr"));
    EXPECT_EQ(sorulan, 1);
    EXPECT_EQ(sorulanDesen, klasor + QStringLiteral("|kdv2_on*.qxr|Kdv2"));
    // An empty answer means that the user chose nothing, and it must not fall back to the first
    // template.
    cevap.clear();
    EXPECT_EQ(BeyanYazdir::sablonSec(klasor, desen, QStringLiteral("Kdv2"), secici), QString()) << "cancelled";
    EXPECT_EQ(BeyanYazdir::secimBasligi(2, 1), byt("G.Vergi (K.V.Mük.)"));
    EXPECT_EQ(BeyanYazdir::secimBasligi(3, 0), QString());
}

class BeyanYazdirVeri : public beyantest::YearTest
{
};

TEST_P(BeyanYazdirVeri, TheProvisionalPageByTheLinesSignRules)
{
    // All amounts are emptied first, so each value checked below comes from the lines that follow
    // or from an empty line.
    exec(year, QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL"));
    const auto tutar = [this](int ref, const QVariant &v, int donem) {
        exec(year, byt("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = ? AND [Dönem] = ?"), {v, ref, donem});
    };
    tutar(64, -1500.5, 2);  // either side: a loss
    tutar(34, 2500, 2);     // either side: a profit
    tutar(36, -200, 2);     // a loss line: printed without its sign
    // Three decimals in the table, two on the page: 125.255 must come out as 125.26.
    tutar(50, 125.255, 2);
    tutar(64, 999, 1);      // another quarter
    tutar(1, 7777, 2);      // the corporate variant's
    BeyanYazdir::Degiskenler d;
    QString hata;
    // The variant 0 is the income tax page, 1 the corporate one; each takes only its own lines
    // from the same table.
    ASSERT_TRUE(BeyanYazdir::geciciDegiskenleri(year, 2, 0, &d, &hata)) << hata.toStdString();
    const QMap<QString, QVariant> m = bytHarita(d);
    struct Case {
        const char *ad;
        double deger;
    };
    for (const Case &c : {Case{"GEC_64_Tutar1", 1500.5}, Case{"GEC_64_Tutar2", 0}, Case{"GEC_34_Tutar1", 0}, Case{"GEC_34_Tutar2", 2500},
                          Case{"GEC_33_Tutar1", 0}, Case{"GEC_33_Tutar2", 0}, Case{"GEC_36_Tutar", 200}, Case{"GEC_50_Tutar", 125.26},
                          Case{"GEC_57_Tutar", 0}}) {
        // Checked on its own, because a missing name would also read as 0 and pass the comparison.
        ASSERT_TRUE(m.contains(byt(c.ad))) << c.ad;
        EXPECT_DOUBLE_EQ(m.value(byt(c.ad)).toDouble(), c.deger) << c.ad;
    }
    EXPECT_FALSE(m.contains(QStringLiteral("GEC_64_Tutar"))) << "an either-side line has no single amount";
    EXPECT_FALSE(m.contains(QStringLiteral("GEC_01_Tutar1"))) << "not the income variant's";
    ASSERT_TRUE(BeyanYazdir::geciciDegiskenleri(year, 2, 1, &d, &hata));
    EXPECT_DOUBLE_EQ(bytHarita(d).value(QStringLiteral("GEC_01_Tutar2")).toDouble(), 7777);
}

TEST_P(BeyanYazdirVeri, TheWithholdingFrontPageByItsTables)
{
    // No calculation runs in this test. The amounts are written straight into the rows, and the
    // page has to show them as they stand.
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Kod = '41', Matrah = 1000, Vergi = 200 WHERE [Dönem] = 3 AND [No] = 8"));
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Matrah = 1000, Vergi = 200 WHERE [Dönem] = 3 AND [No] = 17"));
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Vergi = 15 WHERE [Dönem] = 3 AND [No] = 20"));
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Matrah = 200 WHERE [Dönem] = 3 AND [No] = 201"));
    exec(year, QStringLiteral("UPDATE Byn_Stp_On SET Matrah = 185 WHERE [Dönem] = 3 AND [No] = 204"));
    BeyanYazdir::Degiskenler d;
    QString hata;
    // The flag true comes back as Byn_VarYok.
    ASSERT_TRUE(BeyanYazdir::stopajOnDegiskenleri(year, 3, true, &d, &hata)) << hata.toStdString();
    const QMap<QString, QVariant> m = bytHarita(d);
    EXPECT_EQ(m.value(QStringLiteral("Stp_Tablo1_08_Kod")).toString(), QStringLiteral("41"));
    // A table 1 slot gives code, base (Tutar1) and tax (Tutar2); rows with a tax alone, such as 20
    // and 22, give a single Tutar.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_08_Tutar1")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_08_Tutar2")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_09_Tutar1")).toDouble(), 0) << "an empty amount is 0";
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_17_Tutar2")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_20_Tutar")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo1_22_Tutar")).toDouble(), 0);
    // Table 2 by its running count in screen order.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo2_Tutar1")).toDouble(), 200);
    // Row 204 is the fourth of table 2, so its 185 is Tutar4. The table ends with 207, which is
    // Tutar7, and there is no eighth.
    EXPECT_DOUBLE_EQ(m.value(QStringLiteral("Stp_Tablo2_Tutar4")).toDouble(), 185);
    EXPECT_TRUE(m.contains(QStringLiteral("Stp_Tablo2_Tutar7")));
    EXPECT_FALSE(m.contains(QStringLiteral("Stp_Tablo2_Tutar8")));
    EXPECT_EQ(m.value(QStringLiteral("Stp_Isci_Asgari_0")).toString(), QString());
    EXPECT_TRUE(m.value(QStringLiteral("Byn_VarYok")).toBool());
    // The front page holds the code as 41 but the documents store "041", so the detail query must
    // fill it up to three digits or it would find no row.
    EXPECT_TRUE(BeyanYazdir::stopajDetaySql(41, 45300, 45330).contains(QStringLiteral("= '041'")));
}

TEST_P(BeyanYazdirVeri, TheVat2PrintDatabaseHoldsThePeriodAndGoesAway)
{
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET IslmRef = 1, IslmKod = '601', Matrah = 10000, Oran = 20, Vergi = 800 WHERE [Dönem] = 3 "
                              "AND Ref = 14"));
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 12.5 WHERE [Dönem] = 3 AND Ref = 37"));
    // The same line in period 4, with another amount: if the copy were not limited to the period,
    // this 99 could show up in the print database.
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 99 WHERE [Dönem] = 4 AND Ref = 37"));
    exec(year, byt("INSERT INTO Byn_Kdv2_Arka ( RowID, [Dönem], [Soyadı], [Adı], Matrah, [Tevkifat KDV], [Ödeme Türü], fld_str_islemTuruæ ) "
                   "VALUES ( 1, 3, 'YAPI', 'A.Ş.', 10000, 800, 102, '601' )"));
    exec(year, byt("INSERT INTO Byn_Kdv2_Arka ( RowID, [Dönem], [Soyadı], Matrah ) VALUES ( 2, 4, 'BAŞKA', 5 )"));

    // The last argument chooses the page: 1 makes the database of the front page, 2 that of the
    // back page.
    BeyanYazdir::BaskiDb on = BeyanYazdir::kdv2BaskiDb(year, common, 3, 1);
    ASSERT_TRUE(on.ok) << on.hata.toStdString();
    EXPECT_TRUE(qx::DbConnection::exists(on.yol, GetParam()));
    // The two counts work together: 38 rows for period 3 and 38 rows in all mean that period 3 is
    // complete and no other period came along.
    EXPECT_EQ(ServiceDb::value(on.cn, byt("SELECT COUNT(*) FROM Byn_Kdv2_On WHERE [Dönem] = 3")).toInt(), 38);
    EXPECT_EQ(ServiceDb::value(on.cn, QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv2_On")).toInt(), 38) << "only the period";
    EXPECT_EQ(ServiceDb::value(on.cn, QStringLiteral("SELECT COUNT(*) FROM BYN_Kdv2_Sablon")).toInt(), 38);
    EXPECT_DOUBLE_EQ(ServiceDb::value(on.cn, QStringLiteral("SELECT Vergi FROM Byn_Kdv2_On WHERE Ref = 14")).toDouble(), 800);
    EXPECT_DOUBLE_EQ(on.ilaveKdv, 12.5);
    // The path is copied first, because the object itself goes to the delete function and the
    // check afterwards still needs the name.
    const QString yol = on.yol;
    BeyanYazdir::kdv2BaskiDbSil(on);
    EXPECT_FALSE(qx::DbConnection::exists(yol, GetParam()));

    BeyanYazdir::BaskiDb arka = BeyanYazdir::kdv2BaskiDb(year, common, 3, 2);
    ASSERT_TRUE(arka.ok) << arka.hata.toStdString();
    // The join must work inside the print database alone, so the payment kinds have to be copied
    // there too: kind 102 gives its name. The single row also shows that period 4's entry stayed
    // out.
    const ServiceDb::Rows r = ServiceDb::query(
        arka.cn, byt("SELECT A.[Soyadı], O.[Adı] FROM Byn_Kdv2_Arka AS A LEFT JOIN BYN_Kdv2_OdemeTur AS O ON O.RowId = A.[Ödeme Türü]"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.first().value(0).toString(), QStringLiteral("YAPI"));
    EXPECT_EQ(r.rows.first().value(1).toString(), byt("Diğer"));
    BeyanYazdir::kdv2BaskiDbSil(arka);

    // A page whose payment kinds cannot be read leaves no database behind.
    BeyanYazdir::BaskiDb bozuk = BeyanYazdir::kdv2BaskiDb(year, ServiceDb::Connection(), 3, 2);
    // The path is still reported after the failure, which allows the check that nothing exists
    // there. Nothing is deleted here by the test: the function must have cleared away its own
    // database.
    EXPECT_FALSE(bozuk.ok);
    EXPECT_FALSE(bozuk.hata.isEmpty());
    EXPECT_FALSE(bozuk.cn);
    ASSERT_FALSE(bozuk.yol.isEmpty());
    EXPECT_FALSE(qx::DbConnection::exists(bozuk.yol, GetParam())) << bozuk.yol.toStdString();
}

QUXOR_ENGINE_SUITE(BeyanYazdirVeri);

}  // namespace
