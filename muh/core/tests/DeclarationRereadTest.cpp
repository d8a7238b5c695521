// A period read again after a voucher is cancelled equals a first reading of
// the same vouchers, in every kind the ledger reads: the kind's screen clear
// runs, then its reader and calculation, as the workbench's cycle does. One
// voucher feeds a line of each kind; the pages of the period are compared
// whole (null and empty text alike, as the screens show them).
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MdlMuhasebe_Kdv1.h"
#include "muh/core/MdlMuhasebe_Kdv2.h"
#include "muh/core/MdlMuhasebe_Muhsgk.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"

#include <functional>

namespace {

using namespace MdlMuhasebe;

// Literals below carry Turkish names such as [İşlemTür] and [Açıklama], so they are decoded as
// UTF-8; read as Latin-1 they would name columns that do not exist.
QString u(const char *s) { return QString::fromUtf8(s); }

// Holds one method for the read and calculation of a kind, each returning BeyanDongu::Sonuc so the
// test can keep them in one table and run them after the same screen clear. A failing step's
// result is handed back and the steps after it are left out.
class DeclarationReread : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure in the base set-up ends just that function, so it has to be
        // asked for here; otherwise the statements below would run without a ledger.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 600 stops being a detail account because the voucher posts to 600.01 and 600.03 below
        // it.
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = 0 WHERE [Hesap Kodu] = '600'"));
        // Parents go in before the detail accounts under them. The count keeps an account the
        // chart already has from being inserted twice.
        for (const char *c : {"191", "360", "602", "770"})
            if (count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {u(c)}) == 0)
                account(u(c), QStringLiteral("ANA"), false);
        for (const char *c : {"600.01", "600.03", "602.01", "191.01", "770.01", "360.01", "120.01"})
            if (count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {u(c)}) == 0)
                account(u(c), QStringLiteral("MUAVİN"), true);
    }

    // "a|b;c|d" with null and empty fields alike.
    QString page(const QString &sql)
    {
        // The single ? of a page query is bound to 1, the period. Rows are parted by ';' and
        // fields by '|', so "5|null;6|" becomes "5|;6|". A text holding a separator is split and
        // joined again with the same sign, so nothing drops out of the comparison.
        QStringList out;
        for (const QString &r : rows(sql, {1}).split(QLatin1Char(';'))) {
            QStringList f = r.split(QLatin1Char('|'));
            for (QString &x : f)
                if (x == QLatin1String("null"))
                    x.clear();
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    BeyanDongu::Sonuc kdv1()
    {
        // KdvCalc gets no result of the read, just the year and period, so the read has to succeed
        // first. The values in d are not looked at: the test compares the stored tables.
        const Kdv1Baglam b{year(), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)};
        const Kdv1Sonuc r = prKdv1Read(b, 1, qint32(day(2024, 1, 1)), qint32(day(2024, 1, 31)), nullptr);
        if (!r.ok)
            return BeyanDongu::Sonuc::basarisiz(r.hata);
        BeyanKdv1::Degerler d;
        return BeyanKdv1::KdvCalc(year(), 1, 0, {}, &d);
    }

    BeyanDongu::Sonuc kdv2()
    {
        // Goes through a work database asked for on each call: its tables are prepared, January's
        // ledger lines are put in, prKdv2Read takes them from there, and Kd2Calc comes last. The
        // order matters, as each step needs what the one before it left.
        QString yol;
        const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(yol);
        if (!tmp)
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("no work database"));
        BeyanDongu::Sonuc r = BeyanKdv2::isTablosuHazirla(tmp);
        if (r.ok)
            r = Kd2_Muh_Tmp(year(), mdlQuxorDB::puCn_ado(2), tmp, qint32(day(2024, 1, 1)), qint32(day(2024, 1, 31)));
        if (r.ok)
            r = BeyanKdv2::prKdv2Read(year(), mdlQuxorDB::puCn_ado(2), tmp, mdlQuxorDB::puCn_ado(4), 1);
        return r.ok ? BeyanKdv2::Kd2Calc(year(), 1) : r;
    }

    BeyanDongu::Sonuc muhsgk()
    {
        const BeyanMuhsgk::Donem d{1, QDate(2024, 1, 1), QDate(2024, 1, 31), true};
        BeyanDongu::Sonuc r =
            prStpRead({year(), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)}, d);
        BeyanKdv1::Degerler v;
        return r.ok ? BeyanMuhsgk::StpCalc(year(), 1, 0, &v) : r;
    }

    BeyanDongu::Sonuc yillik()
    {
        // Wraps the ledger sum in the callback type prYilRead takes, passing ok and error on so
        // that a failed query is not taken for an amount of 0. The second callback answers 0 with
        // success. Unlike the other kinds, the dates span the whole year and the period is 0.
        const BeyanGecici::HesapTutar hesap = [](const QString &ifade, int ba, const QString &o1, const QString &o2,
                                                 const QString &o3, int flags, qint32 ilk, qint32 son) {
            const BynTutar t = puBynHesapTutar_dbl(ifade, ba, o1, o2, o3, flags, ilk, son);
            return BeyanGecici::Tutar{t.value, t.ok, t.error};
        };
        return BeyanYillik::prYilRead(year(), 0, qint32(day(2024, 1, 1)), qint32(day(2024, 12, 31)), hesap,
                                      [](int, const QString &) { return BeyanGecici::Tutar{0, true, {}}; });
    }
};

// Each kind is read three times: voucher cancelled, active, cancelled again. A line that the clear
// or the reader leaves behind from the second reading makes the third differ from the first.
TEST_P(DeclarationReread, ACancelledVoucherLeavesNothingOfItsLines)
{
    // Table 1 at 20 %, a partial withholding of table 2 (kind 4), an exempt
    // delivery of table 7, all of January's sales.
    run(QStringLiteral("DELETE FROM Byn_Kdv_Tanim"));
    // Seven parameters for eight columns: [BA Matrah] is fixed at 1, the credit side, where the
    // voucher posts its sales.
    const char *kdvTanim = "INSERT INTO Byn_Kdv_Tanim ( RowId, [Tablo No], [Sırala], Kod, [Madde No], [HKod Matrah], [BA Matrah], "
                           "[Oran Kdv] ) VALUES ( ?, ?, ?, ?, ?, ?, 1, ? )";
    run(u(kdvTanim), {1, 1, 1, 1, QString(), u("+600.01"), 20});
    run(u(kdvTanim), {2, 2, 2, 1, u("4"), u("+600.03"), 20});
    run(u(kdvTanim), {3, 7, 3, 301, u("13/a"), u("+602.01"), 0});
    run(QStringLiteral("DELETE FROM Byn_Kdv2_Tanim"));
    // Base 770.01 and tax 191.01 match the voucher's 800 and 160, which is 20 % of 800.
    run(u("INSERT INTO Byn_Kdv2_Tanim ( [İşlemTür], HKod_Mtrh, HKod_Vrg, KdvOran ) VALUES ( 2, '+770.01', '+191.01', 20 )"));
    run(QStringLiteral("DELETE FROM Byn_Stp_Tanim"));
    run(u("INSERT INTO Byn_Stp_Tanim ( RowId, [Tablo No], Kod, [HKod Matrah], [BA Matrah], [HKod Vergi], [BA Vergi] ) "
          "VALUES ( 1, 11, 41, '+770.01', 0, '+360.01', 1 )"));
    // Accounts are cleared from the 'Oku' rows first and set on Ref 1 afterwards; in the other
    // order the clear could wipe the code just set. Ref 1 then takes the 1000 credited to 600.01.
    run(u("UPDATE Byn_Yil_Tanim_20 SET HKod = '' WHERE [İşlem] = 'Oku'"));
    run(u("UPDATE Byn_Yil_Tanim_20 SET HKod = '+600.01', BA_Vergi = 1, AfterColUpdate_Tutar = 0 WHERE Ref = 1"));

    // tip is the kind's number for the screen clear. A reader that fills two tables has two cases,
    // one for each table. The annual table is not filtered by period, so its query spends the
    // parameter on "? = 1".
    const struct {
        const char *kind;
        int tip;
        std::function<BeyanDongu::Sonuc()> read;
        const char *pages;
        const char *line;  // a line the voucher fills
    } cases[] = {
        {"KDV1", 0, [&] { return kdv1(); },
         "SELECT Id, Matrah, [Oran Kdv], Vergi, [Oran Tevk], KodNo, MaddeNo, [YükVergi] FROM Byn_Kdv WHERE [Dönem] = ? "
         "ORDER BY Id",
         "SELECT SUM( Matrah ) FROM Byn_Kdv WHERE [Dönem] = 1"},
        {"KDV1 partial withholding list", 0, [&] { return kdv1(); },
         "SELECT [Dönem], Tutar, Kdv, [Tvk Tutar] FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = ? ORDER BY Tutar",
         "SELECT SUM( Tutar ) FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = 1"},
        {"KDV2", 4, [&] { return kdv2(); },
         "SELECT Ref, IslmRef, IslmKod, IslmAck, Matrah, Oran, Vergi, Tvkft_Oran, Tvkft_XML FROM Byn_Kdv2_On WHERE [Dönem] = ? "
         "ORDER BY Ref",
         "SELECT SUM( Vergi ) FROM Byn_Kdv2_On WHERE [Dönem] = 1"},
        {"KDV2 sellers", 4, [&] { return kdv2(); },
         "SELECT Matrah, [Tevkifat KDV] FROM Byn_Kdv2_Arka WHERE [Dönem] = ? ORDER BY Matrah",
         "SELECT SUM( Matrah ) FROM Byn_Kdv2_Arka WHERE [Dönem] = 1"},
        {"MUHSGK", 1, [&] { return muhsgk(); },
         "SELECT [No], Level, Kod, [Açıklama], Matrah, Vergi FROM Byn_Stp_On WHERE [Dönem] = ? ORDER BY SCR_Sort, [No], Level",
         "SELECT SUM( Matrah ) FROM Byn_Stp_On WHERE [Dönem] = 1"},
        {"MUHSGK back page", 1, [&] { return muhsgk(); },
         "SELECT [Tür Kodu], [Gayrı Safi Tutar], [Gelir Vergisi] FROM Byn_Stp_Arka WHERE [Dönem] = ? ORDER BY [Tür Kodu]",
         "SELECT SUM( [Gayrı Safi Tutar] ) FROM Byn_Stp_Arka WHERE [Dönem] = 1"},
        {"annual", 3, [&] { return yillik(); }, "SELECT Ref, Tutar FROM Byn_Yillik_20 WHERE ? = 1 ORDER BY Ref",
         "SELECT SUM( Tutar ) FROM Byn_Yillik_20"},
    };
    // The voucher: one line for each kind's definitions.
    voucher(7, QDate(2024, 1, 15), 4,
            {{"120.01", 0, 3360}, {"600.01", 1, 1000}, {"600.03", 1, 500}, {"602.01", 1, 300}, {"770.01", 0, 800},
             {"191.01", 0, 160}, {"360.01", 1, 80}, {"120.01", 1, 880}, {"120.01", 1, 2480}});
    // The partial withholding list takes sales of an invoice.
    run(u("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = 1, [Açıklama] = 'ANADOLU MARKET', [Evrak No] = 'A-1' "
          "WHERE YevmiyeRowID = 7 AND [Hesap Kodu] = '600.03'"));
    // Flips just the voucher's Kontrol flag; its lines stay as they are, so both cancelled
    // readings see the same ledger.
    const auto iptal = [&](bool iptalEt) {
        run(iptalEt ? QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 7")
                    : QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = True WHERE RowID = 7"));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // ASSERT_TRUE needs a function returning void, hence no return value; a failure ends this
        // lambda and is reported under the kind's name.
        const auto dongu = [&] {
            BeyanDongu::Sonuc r = BeyanDongu::ps_xxx_screenClear(year(), c.tip, 1);
            if (r.ok)
                r = c.read();
            ASSERT_TRUE(r.ok) << r.hata.toStdString();
        };
        iptal(true);
        dongu();
        const QString ilk = page(u(c.pages));
        iptal(false);
        dongu();
        // Without this check and the next, a kind that reads nothing at all would pass, its three
        // pages being equally empty.
        EXPECT_GT(value(u(c.line)).toDouble(), 0) << "the voucher feeds the kind";
        EXPECT_NE(page(u(c.pages)), ilk);
        iptal(true);
        dongu();
        EXPECT_EQ(page(u(c.pages)), ilk);
    }
}

QUXOR_ENGINE_SUITE(DeclarationReread);

}  // namespace
