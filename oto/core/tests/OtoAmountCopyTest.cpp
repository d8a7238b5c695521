// The copy of declared amounts from one month to another on both engines:
// the preset months and the OK rule, the declaration and accrual updates by
// the tax type's Tipi and the "Verildi" tick, self-paying clients, an
// apostrophe in a copied note, and target rows already collected or paid
// left as they are.
#include "oto/core/OtoVergiTakip.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/QxCore.h"

#include <gtest/gtest.h>

namespace {

using namespace MdlOto;

// Passed to the copy as today, so an automatic accrual must carry 06.05 in the expected texts
// below.
const QDate kCopyDay(2024, 5, 6);

TEST(OtoAmountCopyRules, ThePresetMonthsAndTheOkRule)
{
    // April copies from 2 to 3, the two months before it, and January wraps to 11 and 12. February
    // gives 1 and 2, the same pair as March, where counting back would give 12 and 1.
    const struct {
        int month, source, target;
    } months[] = {{1, 11, 12}, {2, 1, 2}, {3, 1, 2}, {4, 2, 3}, {12, 10, 11}};
    for (const auto &m : months) {
        const KopyaAylari k = kopyaAylari(QDate(2024, m.month, 10));
        EXPECT_EQ(k.kaynak, m.source) << m.month;
        EXPECT_EQ(k.hedef, m.target) << m.month;
    }
    // Both ticks are passed by pointer and may be changed by the call. The last argument names the
    // box just clicked, which decides the one that follows the other.
    bool yaz = false, ver = true;
    EXPECT_TRUE(kopyaOnay(QStringLiteral("KDV"), 1, 2, &yaz, &ver, QStringLiteral("Ver")));
    EXPECT_TRUE(yaz) << "Verildi ticks Yazıldı";
    // Plays the user clearing Yazıldı while Verildi is still ticked from the call before.
    yaz = false;
    EXPECT_FALSE(kopyaOnay(QStringLiteral("KDV"), 1, 2, &yaz, &ver, QStringLiteral("Yaz")));
    EXPECT_FALSE(ver) << "clearing Yazıldı clears Verildi";
    // Ticked again so that the two refusals below come from the equal months and the empty tax
    // type, not from a cleared tick.
    yaz = true;
    EXPECT_FALSE(kopyaOnay(QStringLiteral("KDV"), 2, 2, &yaz, &ver)) << "the same month";
    EXPECT_FALSE(kopyaOnay(QString(), 1, 2, &yaz, &ver)) << "no tax type";
}

// Four clients under two tax types, one for each path of the copy: DECL is declared and accrued,
// SELF pays for itself, NONE was not declared in the source month, and LOCK has a target row
// already collected.
class OtoAmountCopy : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only, so the
        // inserts below would go on without a usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("DELETE FROM Vergi_Hareketleri"));
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi ) VALUES ( 'T1', 'Bir', 1 ), ( 'T2', 'İki', 2 )"));
        // source February, target March
        for (const char *tax : {"T1", "T2"}) {
            const QString t = QString::fromUtf8(tax);
            // The only source row with an accrual. Its number and note hold apostrophes, which
            // must arrive unchanged.
            row("DECL", t, 2, -1, 100, -1, -1, QStringLiteral("A'1"), QStringLiteral("Not 'tırnak'"));
            row("SELF", t, 2, -1, 50, 0, 0, QString(), QString());
            row("NONE", t, 2, 0, 0, -1, 0, QString(), QString());
            row("LOCK", t, 2, -1, 70, -1, 0, QString(), QString());
            // The empty March rows that the copy fills. SELF alone has ISTahsilat_Odeme at 0,
            // which marks the client as paying its own tax.
            for (const char *c : {"DECL", "SELF", "NONE", "LOCK"})
                row(c, t, 3, 0, 0, QString::fromUtf8(c) == QLatin1String("SELF") ? 0 : -1, 0, QString(), QString());
        }
        // The amount 9 differs from the 70 of LOCK's February row, so an overwrite would show.
        run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISTahsilat = -1, [Beyan Tutar] = 9 WHERE [Mükellef Kodu] = 'LOCK' AND Ay = 3"));
        // Set on the February rows of all clients, yet SELF is expected to end with a difference
        // of 0: the 1047 amount is copied for it and the difference is not.
        run(QStringLiteral("UPDATE Vergi_Hareketleri SET [Tahsilat Tutar Fark] = 2.5, [Beyan Tutar 1047] = 18.55 WHERE Ay = 2"));
    }
    // Flags are given as -1 for true and 0 for false. The accrual date is 26 March 2024 for an
    // accrued row and Null otherwise.
    void row(const char *client, const QString &tax, int month, int declared, double amount, int officeCollects, int accrued,
             const QString &accrualNo, const QString &note)
    {
        run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, [Beyan Tutar], "
                           "ISTahsilat_Odeme, ISTahakkuk, [Tahakkuk Tarihi], [Tahakkuk No], [Tahakkuk Açıklama] ) "
                           "VALUES ( ?, ?, ?, -1, ?, ?, ?, ?, ?, ?, ? )"),
            {QString::fromUtf8(client), tax, month, declared, amount, officeCollects, accrued,
             accrued ? QVariant(qx::dayNumber(QDate(2024, 3, 26))) : QVariant(), accrualNo, note});
    }
    // "declared amount 1047 fark | accrued no note | collected paid text" of a target row.
    QString target(const char *client, const char *tax)
    {
        const ServiceDb::Rows r = ServiceDb::query(
            year(), QStringLiteral("SELECT ISBeyan, [Beyan Tutar], [Beyan Tutar 1047], [Tahsilat Tutar Fark], ISTahakkuk, "
                                   "[Tahakkuk No], [Tahakkuk Açıklama], ISTahsilat, [ISÖdeme], [Ödeme Açıklama], [Tahakkuk Tarihi] "
                                   "FROM Vergi_Hareketleri WHERE [Mükellef Kodu] = ? AND [Vergi Kodu] = ? AND Ay = 3"),
            {QString::fromUtf8(client), QString::fromUtf8(tax)});
        EXPECT_TRUE(r.ok && r.rows.size() == 1) << r.error.toStdString();
        // EXPECT_TRUE does not stop the function, so this return keeps front() from being called
        // on an empty list.
        if (r.rows.isEmpty())
            return QString();
        const QVariantList &v = r.rows.front();
        const QDate accrualDay = v[10].isNull() ? QDate() : qx::dateOfDayNumber(v[10].toDouble());
        // A Null accrual date prints as nothing, which gives the bare "//". An empty last text
        // leaves a trailing space that the expected strings must keep.
        return QStringLiteral("%1 %2 %3 %4 | %5 %6/%7/%8 | %9 %10 %11")
            .arg(v[0].toInt()).arg(v[1].toDouble()).arg(v[2].toDouble()).arg(v[3].toDouble()).arg(v[4].toInt())
            .arg(v[5].toString(), v[6].toString(), accrualDay.toString(QStringLiteral("dd.MM")))
            .arg(v[7].toInt()).arg(v[8].toInt()).arg(v[9].toString());
    }
};

TEST_P(OtoAmountCopy, DeclarationsAndAccrualsCopyByTipiAndTheVerildiTick)
{
    // SELF is marked collected and paid with a fixed text in each case. With Verildi it gets no
    // accrual, as its source row has none, while Tipi 2 without Verildi gives it the automatic
    // one.
    const struct {
        const char *tax;
        bool verildi;
        const char *decl, *self;
    } cases[] = {
        // Tipi 1 without Verildi: declared only, the accrual stays open
        {"T1", false, "-1 100 18.55 2.5 | 0 // | 0 0 ", "-1 50 18.55 0 | 0 // | -1 -1 Ödemesini Mükellef Yapıyor"},
        // Tipi 2 without Verildi: the automatic accrual of today
        {"T2", false, "-1 100 18.55 2.5 | -1 /İlgili Vergi Tahakkuku Yok/06.05 | 0 0 ",
         "-1 50 18.55 0 | -1 /İlgili Vergi Tahakkuku Yok/06.05 | -1 -1 Ödemesini Mükellef Yapıyor"},
        // Verildi: the source's accrual with its note copied unchanged
        {"T1", true, "-1 100 18.55 2.5 | -1 A'1/Not 'tırnak'/26.03 | 0 0 ", "-1 50 18.55 0 | 0 // | -1 -1 Ödemesini Mükellef Yapıyor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tax) + (c.verildi ? " verildi" : ""));
        // Puts the March rows back to their starting state, since T1 is run twice and would
        // otherwise begin with the first run's values. LOCK is left out because its values must
        // survive every run.
        run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = 0, [Beyan Tutar] = 0, [Beyan Tutar 1047] = 0, "
                           "[Tahsilat Tutar Fark] = 0, ISTahakkuk = 0, [Tahakkuk Tarihi] = NULL, [Tahakkuk No] = '', "
                           "[Tahakkuk Açıklama] = '', [ISÖdeme] = 0, [Ödeme Açıklama] = '', "
                           "ISTahsilat = 0 WHERE Ay = 3 AND [Mükellef Kodu] <> 'LOCK'"));
        KopyaSonucu result;
        QString error;
        int steps = 0;
        ASSERT_TRUE(OTO_VergiTutarKopyala(QString::fromUtf8(c.tax), 2, 3, c.verildi, kCopyDay, &result, year(), &error,
                                          [&](int, int) { ++steps; }))
            << error.toStdString();
        EXPECT_EQ(target("DECL", c.tax), QString::fromUtf8(c.decl));
        EXPECT_EQ(target("SELF", c.tax), QString::fromUtf8(c.self));
        EXPECT_EQ(target("NONE", c.tax), QStringLiteral("0 0 0 0 | 0 // | 0 0 ")) << "not declared in the source: untouched";
        EXPECT_EQ(target("LOCK", c.tax), QStringLiteral("0 9 0 0 | 0 // | -1 0 ")) << "a collected row is left as it is";
        // DECL and SELF are the two updated rows. Of the two left alone only one is counted as
        // skipped, while the progress callback runs four times, once for each February row of the
        // tax type.
        EXPECT_EQ(result.guncellenen, 2);
        EXPECT_EQ(result.atlanan, 1);
        EXPECT_EQ(steps, 4);
    }
}

TEST_P(OtoAmountCopy, AMissingTaxTypeCopiesNothing)
{
    KopyaSonucu result;
    QString error;
    EXPECT_FALSE(OTO_VergiTutarKopyala(QStringLiteral("YOK"), 2, 3, true, kCopyDay, &result, year(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("YOK"))) << error.toStdString();
    // A row of another tax type is read to show that the failed call did not touch it.
    EXPECT_EQ(target("DECL", "T1"), QStringLiteral("0 0 0 0 | 0 // | 0 0 "));
}

// TEST_P bodies run only through an instantiation. The rules test at the top is a plain TEST and
// needs no database.
QUXOR_ENGINE_SUITE(OtoAmountCopy);

}  // namespace
