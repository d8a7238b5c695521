// Packed report tables of the report service and the client lookup.
#include "quxor/core/MdlQuxorRprSrv.h"
#include "quxor/core/tests/EngineRoot.h"

#include "common/helpers/QxCore.h"

namespace {

using namespace MdlQuxorRprSrv;

// One firm's 2024 file with six accounts and three vouchers, written directly into the tables the
// report and the client lookup read.
class ReportServer : public EngineRoot
{
protected:
    void SetUp() override
    {
        SetUpRoot({{3, QStringLiteral("ABC"), 2024}});
        if (IsSkipped() || HasFatalFailure())
            return;
        yearDb_ = quxor::testing::DataRootBuilder::yearFile(root_, {3, QStringLiteral("ABC"), 2024});
        cn_ = open(yearDb_);
        ASSERT_TRUE(cn_);
        // The last value is the sub-ledger mark, -1 or 0. Account 770 has 0 and gets no voucher
        // line, which is the case the trial balance leaves out.
        for (const auto &a : {std::make_tuple("100", "KASA", 0), std::make_tuple("100.01", "TL KASASI", -1),
                              std::make_tuple("320", "SATICILAR", 0), std::make_tuple("320.01", "SATICI A", -1),
                              std::make_tuple("600", "YURT İÇİ SATIŞLAR", -1), std::make_tuple("770", "GENEL YÖNETİM", 0)})
            run(cn_, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                {QString::fromUtf8(std::get<0>(a)), QString::fromUtf8(std::get<1>(a)), std::get<2>(a)});
        voucher(1, QDate(2024, 1, 1), {{"100.01", 0, 1234.5}, {"320.01", 1, 1234.5}});
        voucher(2, QDate(2024, 6, 1), {{"100.01", 0, 1000000}, {"600", 1, 1000000}});
        voucher(3, QDate(2025, 1, 2), {{"100.01", 0, 7}, {"600", 1, 7}});  // outside the dates
    }
    void TearDown() override
    {
        // Released first, so this fixture holds no connection while the base class tears down.
        cn_.reset();
        EngineRoot::TearDown();
    }
    // A ba of 0 is a debit and 1 a credit.
    struct L { const char *code; int ba; double amount; };
    // The debit sum is stored as both totals, so the lines passed in have to balance: voucher 1
    // has 1234.5 on each side.
    void voucher(qint64 id, const QDate &date, const QList<L> &lines)
    {
        double sum = 0;
        for (const L &l : lines)
            sum += l.ba == 0 ? l.amount : 0;
        // The date goes in as a day number, and id serves as row id, reference number and journal
        // number at once.
        run(cn_, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Borç], [Alacak], "
                                "[Fiş Tipi], [Kaynak Program] ) VALUES ( ?, -1, ?, ?, ?, ?, ?, 3, 1 )"),
            {id, id, id, qx::dayNumber(date), sum, sum});
        // Static, so line ids keep rising over all vouchers and tests of the run; the first one is
        // 5001.
        static qint64 lineId = 5000;
        for (const L &l : lines)
            run(cn_, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                {++lineId, id, QString::fromUtf8(l.code), l.ba, l.amount});
    }
    QString yearDb_;
    qx::DbConnectionPtr cn_;
};

TEST_P(ReportServer, TrialBalanceIsPackedWithTitleColumnsAndStyledRows)
{
    const QString packed = gsMUH_MizanHallet(yearDb_, 2024, QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024"));
    ASSERT_FALSE(packed.isEmpty());
    // The title ends at ø. Six column entries follow, split by © and closed by ®, one for each
    // field of a row; the first, untitled one belongs to the B or N mark.
    const QString head = QStringLiteral("T©'01.01.2024 31.12.2024' TARİHLERİ ARASI MİZAN©90ø"
                                        "L, 00, ©L, 20, Hesap Kodu©L, 00, Hesap Adı©R, 15, Borç©R, 15, Alacak©R, 15, Bakiye®");
    ASSERT_TRUE(packed.startsWith(head)) << packed.toStdString();
    const QStringList rows = packed.mid(head.size()).split(QStringLiteral("®"));
    // 770 has no movement and no sub-ledger mark: left out; detail accounts
    // without movement would stay. Three-character codes are bold.
    EXPECT_EQ(rows.value(0), QStringLiteral("B©100©KASA©1.001.234,50©0,00©1.001.234,50"));
    // 1.234,50 from voucher 1 plus 1.000.000,00 from voucher 2; the 7 of voucher 3 is missing. Row
    // 100 shows the same sums although no line is booked on it directly.
    EXPECT_EQ(rows.value(1), QStringLiteral("N©100.01©TL KASASI©1.001.234,50©0,00©1.001.234,50"));
    // The balance is debit minus credit, hence negative here.
    EXPECT_EQ(rows.value(2), QStringLiteral("B©320©SATICILAR©0,00©1.234,50©-1.234,50"));
    EXPECT_EQ(rows.value(3), QStringLiteral("N©320.01©SATICI A©0,00©1.234,50©-1.234,50"));
    // Bold by its three-character code, although it is marked as a detail account.
    EXPECT_EQ(rows.value(4), QStringLiteral("B©600©YURT İÇİ SATIŞLAR©0,00©1.000.000,00©-1.000.000,00"));
    // The © on both sides limits the match to a whole field.
    EXPECT_FALSE(packed.contains(QStringLiteral("©770©")));
    EXPECT_FALSE(packed.endsWith(QStringLiteral("®")));
    EXPECT_EQ(gsMUH_MizanHallet(QString(), 2024, QString(), QString()), QString());
}

TEST_P(ReportServer, ClientLookupFindsTheYearFileAndHonoursTheFirmSwitch)
{
    QString out;
    const QString advice = QStringLiteral("Muhasebeciniz ile irtibata geçip ayarlarınızı kontrol ediniz.");
    // The out argument holds the path on success and a text for the user otherwise, so only the
    // return value tells which it is.
    EXPECT_FALSE(gsQuxSeriNo_To_QuxorPath(QStringLiteral("C-1"), 2024, RprMuhasebe, out));
    EXPECT_EQ(out, advice);  // no client listed anywhere

    // The quote in the client number checks that the lookup copes with it inside a query.
    run(cn_, QStringLiteral("INSERT INTO [Qux_Seri_No] ( [RowId] ) VALUES ( ? )"), {QStringLiteral("C'1")});
    run(cn_, QStringLiteral("ALTER TABLE [MUH_Firma] ADD COLUMN [Qux Rapor Gönder] INTEGER"));
    run(cn_, QStringLiteral("ALTER TABLE [MUH_Firma] ADD COLUMN [Qux Rapor Mesaj] TEXT"));
    run(cn_, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [Qux Rapor Gönder], [Qux Rapor Mesaj] ) VALUES ( 'ABC', 0, 'Kapalı' )"));
    // Closed before each lookup, which opens the year file by itself, and opened again for the
    // next change.
    cn_->close();
    EXPECT_FALSE(gsQuxSeriNo_To_QuxorPath(QStringLiteral("C'1"), 2024, RprMuhasebe, out));
    EXPECT_EQ(out, QStringLiteral("Kapalı"));
    cn_ = open(yearDb_);
    run(cn_, QStringLiteral("UPDATE MUH_Firma SET [Qux Rapor Gönder] = -1"));
    cn_->close();
    EXPECT_TRUE(gsQuxSeriNo_To_QuxorPath(QStringLiteral("C'1"), 2024, RprMuhasebe, out));
    EXPECT_EQ(out, yearDb_);
    // The client is known, but the root has no 2023 file, so the general advice comes back and not
    // the firm's own message.
    EXPECT_FALSE(gsQuxSeriNo_To_QuxorPath(QStringLiteral("C'1"), 2023, RprMuhasebe, out));
    EXPECT_EQ(out, advice);
    EXPECT_FALSE(gsQuxSeriNo_To_QuxorPath(QStringLiteral("C-2"), 2024, RprMuhasebe, out));
}

QUXOR_ENGINE_SUITE(ReportServer);

TEST(ReportServerText, SpacesAndStandardNumbers)
{
    EXPECT_EQ(Html_Space(3), QStringLiteral("&nbsp;&nbsp;&nbsp;"));
    EXPECT_EQ(Html_Space(0), QString());
    EXPECT_EQ(standardNumber(1234567.891), QStringLiteral("1.234.567,89"));
    // Rounds to zero and must lose its minus sign.
    EXPECT_EQ(standardNumber(-0.001), QStringLiteral("0,00"));
    EXPECT_EQ(standardNumber(-12.5), QStringLiteral("-12,50"));
}

}  // namespace
