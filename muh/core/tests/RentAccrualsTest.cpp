// The month-end rent run on both engines over ABC 2024: one voucher per
// contract and month with its VAT and withholding lines, the 29th in a
// leap February, no second voucher for a month already posted unless that
// one was cancelled, periods added forwards and backwards by the yearly
// increase, and the contract-months it must skip: inside the printed
// journal, no period after one extension, a wrong account.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Kira.h"

namespace {

using namespace MdlMuhasebe;

// Fixture that seeds contracts and periods with plain INSERTs, so a test controls every input of
// the run, and reads the outcome back as short strings. An expected journal or period list then
// fits on one line of a case table.
class RentAccruals : public MuhDbTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because account() writes to the database it prepares. A
        // fatal failure or skip inside it only leaves that function, not this one, so both are
        // checked before any insert.
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The last value tells a detail account (true) from a group (false). 191 and 770 are there
        // as groups so that tests can point a contract at an account that takes no postings.
        for (const auto &[code, name, detail] :
             {std::tuple{"191", "İNDİRİLECEK KDV", false}, std::tuple{"191.01", "İNDİRİLECEK KDV %18", true},
              std::tuple{"360.01", "ÖDENECEK STOPAJ", true}, std::tuple{"770", "GENEL YÖNETİM GİDERLERİ", false},
              std::tuple{"770.01", "KİRA GİDERİ", true}})
            account(QString::fromUtf8(code), QString::fromUtf8(name), detail);
        messages = std::make_unique<qx::ScriptedMessages>();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        messages.reset();
        MuhDbTest::TearDown();
    }
    // The rates are fixed at 18 and 20, so a rent of 1000 gives 180 VAT, 200 withholding and 980
    // for the counter account 320.01. `day` is the wished day of the month and may exceed the
    // month's length. An empty `kdv` is stored as an empty text and means no VAT line.
    void contract(qint32 id, const char *text, int day, const char *kdv = "191.01", const char *gider = "770.01")
    {
        run(QStringLiteral("INSERT INTO MUH_KiraAna ( rowId, [Evrak Türü], [Açıklama], [Kayıt Günü], [Özel Kod 1], [Kdv Oran], "
                           "[Stp Oran], [Gider Hesabı (B)], [Kdv Hesabı (B)], [Öd Stopaj Hesabı (A)], [Karşılık Hesabı (A)] ) "
                           "VALUES ( ?, 3, ?, ?, 'KİRA', 18, 20, ?, ?, '360.01', '320.01' )"),
            {id, QString::fromUtf8(text), day, QString::fromUtf8(gider), QString::fromUtf8(kdv)});
    }
    // Both dates are stored as day numbers and both belong to the period. `increase` is a
    // percentage: 10 turns 1000 into 1100 for the next period.
    void period(qint32 row, qint32 id, const QDate &first, const QDate &last, double amount, double increase = 10)
    {
        run(QStringLiteral("INSERT INTO MUH_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], [Artış Oranı], Tutar ) "
                           "VALUES ( ?, ?, ?, ?, ?, ? )"),
            {row, id, qx::dayNumber(first), qx::dayNumber(last), increase, amount});
    }
    // Periods of a contract in date order as "first-last=amount", separated by blanks; an empty
    // string when it has none. The amount is taken over as the text rows() returns, so expected
    // strings write 1100, not 1100.00.
    QString periods(qint32 id)
    {
        QStringList out;
        // rows() parts records with ';' and fields with '|'. SkipEmptyParts matters for an empty
        // result, which would otherwise give one empty record and make f[1] and f[2] invalid.
        for (const QString &r : rows(QStringLiteral("SELECT [İlk Tarih], [Son Tarih], Tutar FROM MUH_KiraDetay WHERE KiraID = ? "
                                                    "ORDER BY [İlk Tarih]"),
                                     {id})
                                    .split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = r.split(u'|');
            out << qx::dateOfDayNumber(f[0].toDouble()).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') +
                       qx::dateOfDayNumber(f[1].toDouble()).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('=') + f[2];
        }
        return out.join(u' ');
    }
    // "dd.MM.yyyy" of each rent voucher of the contract, in date order.
    QString dates(qint32 id)
    {
        // Only the tag and source 2 are filtered, not Kontrol, so a cancelled voucher is listed
        // too and its date can appear twice.
        QStringList out;
        for (const QString &d : rows(QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE SpclTag = ? AND [Kaynak Program] = 2 "
                                                    "ORDER BY Tarih"),
                                     {QStringLiteral("[KR:%1]").arg(id)})
                                    .split(u';', Qt::SkipEmptyParts))
            out << qx::dateOfDayNumber(d.toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
        return out.join(u' ');
    }
    // Expects KIRA_Islem to return true even when contract-months are skipped; those show up in
    // `mesajlar`, in the recorded messages or as a lower `yapilan`. The callback notes each
    // contract the run wants shown as "id caption".
    KiraSonuc runMonths(const QList<int> &months, const QList<qint32> &contracts)
    {
        KiraIstek r;
        r.aylar = months;
        r.kiralar = contracts;
        r.kontratGoster = [this](qint32 id, const QString &caption) { shown << QStringLiteral("%1 %2").arg(id).arg(caption); };
        KiraSonuc res;
        EXPECT_TRUE(KIRA_Islem(r, &res));
        return res;
    }
    // Compares the whole text, so a message that differs by one dot does not count.
    bool told(const QString &text) const
    {
        for (const auto &m : messages->shown())
            if (m.text == text)
                return true;
        return false;
    }

    std::unique_ptr<qx::ScriptedMessages> messages;
    // Grows over all runs of a test, as runMonths() does not empty it; clear it before checking a
    // later run.
    QStringList shown;
};

TEST_P(RentAccruals, PostsTheMonthsVoucherWithItsLinesOnTheDayTheMonthHas)
{
    // `lines` holds account|BA|amount|document number per line, with BA 0 for debit and 1 for
    // credit; the document number is the month. Both sides must agree: 1000 + 180 = 200 + 980 with
    // VAT, 1000 = 200 + 800 without.
    const struct
    {
        const char *kdv;
        int month;
        const char *date;
        const char *lines;
    } cases[] = {
        // Day 31 in the leap February is the 29th; rent 1000, VAT 18 %, withholding 20 %.
        {"191.01", 2, "29.02.2024", "770.01|0|1000|2;191.01|0|180|2;360.01|1|200|2;320.01|1|980|2"},
        {"191.01", 4, "30.04.2024", "770.01|0|1000|4;191.01|0|180|4;360.01|1|200|4;320.01|1|980|4"},
        // No VAT account, or a group: only that line is left out.
        {"", 1, "31.01.2024", "770.01|0|1000|1;360.01|1|200|1;320.01|1|800|1"},
        {"191", 1, "31.01.2024", "770.01|0|1000|1;360.01|1|200|1;320.01|1|800|1"},
    };
    EXPECT_FALSE(MUH_KiraVarMi());
    // Each case gets a contract of its own, so dates(id) sees one voucher and the two January
    // cases cannot block each other as already posted.
    qint32 id = 0;
    for (const auto &c : cases) {
        ++id;
        contract(id, "Depo", 31, c.kdv);
        period(id, id, QDate(2024, 1, 1), QDate(2024, 12, 31), 1000);
        EXPECT_TRUE(MUH_KiraVarMi());
        const KiraSonuc res = runMonths({c.month}, {id});
        EXPECT_EQ(res.yapilan, 1) << c.date;
        // A left-out VAT line is no error: the month counts as done and nothing is reported.
        EXPECT_TRUE(res.mesajlar.isEmpty()) << res.mesajlar.join(u'\n').toStdString();
        // Asserted, not just expected, because fisler[0] is read below.
        ASSERT_EQ(res.fisler.size(), 1) << c.date;
        EXPECT_EQ(dates(id), QString::fromUtf8(c.date));
        EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak No] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? "
                                      "ORDER BY RowID"),
                       {res.fisler[0]}),
                  QString::fromUtf8(c.lines))
            << c.kdv << " " << c.date;
    }
    // Contract 1 is the February case: the header totals are 1000 + 180 debit and 200 + 980
    // credit, both 1180.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], SpclTag, [Açıklama], [Özel Kod 1], Kontrol, [Borç], [Alacak] "
                                  "FROM MUH_YevmiyeAna WHERE SpclTag = '[KR:1]'")),
              QStringLiteral("4|2|[KR:1]|KİRA BEDELİ (Depo)|KİRA|-1|1180|1180"));
    // DISTINCT over the lines of all four vouchers gives one row only if every line carries the
    // contract's document type, text and code.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Evrak Türü], [Açıklama], [Özel Kod 1] FROM MUH_YevmiyeDetay")),
              QStringLiteral("3|Depo|KİRA"));
    EXPECT_TRUE(told(QStringLiteral("Seçilen ay(lar)a kira kayıtları yapıldı.")));
}

TEST_P(RentAccruals, AMonthAlreadyPostedIsLeftAloneUnlessItsVoucherWasCancelled)
{
    contract(1, "Depo", 5);
    contract(2, "Ofis", 10);
    period(1, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), 1000);
    period(2, 2, QDate(2024, 1, 1), QDate(2024, 12, 31), 2000);
    // Two months times two contracts.
    EXPECT_EQ(runMonths({1, 2}, {1, 2}).yapilan, 4);
    // Drops the first run's closing message, so the count below belongs to the second run alone.
    messages->clear();
    const KiraSonuc again = runMonths({1, 2}, {1, 2});
    EXPECT_EQ(again.yapilan, 0);
    EXPECT_EQ(messages->count(), 0) << "nothing done, nothing said";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 2")), 4);
    // A temporarily cancelled voucher no longer counts; another contract's or another source's never did.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE SpclTag = '[KR:1]' AND Tarih = ?"), {day(2024, 2, 5)});
    // Dated on the contract's own March day and then given its tag, so the source is what keeps it
    // from passing for the March rent.
    voucher(9001, QDate(2024, 3, 5), 4, {{QStringLiteral("770.01"), 0, 1}, {QStringLiteral("320.01"), 1, 1}});
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET SpclTag = '[KR:1]' WHERE RowID = 9001"));
    // February is posted again because its voucher was cancelled, March because 9001 does not
    // count.
    EXPECT_EQ(runMonths({2, 3}, {1}).yapilan, 2);
    // The cancelled February voucher stays beside its replacement, hence the date twice.
    EXPECT_EQ(dates(1), QStringLiteral("05.01.2024 05.02.2024 05.02.2024 05.03.2024"));
    // January, the new February and March; the cancelled one falls out by Kontrol, 9001 by its
    // source.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE SpclTag = '[KR:1]' AND Kontrol = True AND "
                                   "[Kaynak Program] = 2")),
              3);
}

TEST_P(RentAccruals, AMonthOutsideThePeriodsAddsOnePeriodByTheIncreaseAndPostsItsRent)
{
    // Every case asks for 15.03.2024, which no period in `have` covers. Forwards multiplies, 1000
    // x 1.10 = 1100; backwards divides, 1100 / 1.10 = 1000. In the third case 15.12.2023 to
    // 14.02.2024 is 62 days, and so is 15.02 to 16.04.2024. In the last the earliest period has
    // six months, so six are put before it.
    const struct
    {
        QList<std::tuple<QDate, QDate, double>> have;
        double increase;
        const char *after;
        double rent;
    } cases[] = {
        // Forwards after a year: the next calendar year, although it is a leap year.
        {{{QDate(2023, 1, 1), QDate(2023, 12, 31), 1000}}, 10, "01.01.2023-31.12.2023=1000 01.01.2024-31.12.2024=1100", 1100},
        // Backwards before the only year: the increase taken back.
        {{{QDate(2025, 1, 1), QDate(2025, 12, 31), 1100}}, 10, "01.01.2024-31.12.2024=1000 01.01.2025-31.12.2025=1100", 1000},
        // A period not of whole months is followed by as many days.
        {{{QDate(2023, 12, 15), QDate(2024, 2, 14), 1000}}, 5, "15.12.2023-14.02.2024=1000 15.02.2024-16.04.2024=1050", 1050},
        // Backwards before several: from the earliest, never over one of them.
        {{{QDate(2024, 7, 1), QDate(2024, 12, 31), 1100}, {QDate(2025, 1, 1), QDate(2025, 12, 31), 1210}},
         10,
         "01.01.2024-30.06.2024=1000 01.07.2024-31.12.2024=1100 01.01.2025-31.12.2025=1210",
         1000},
    };
    qint32 id = 0, row = 0;
    for (const auto &c : cases) {
        ++id;
        // Without a VAT account the debit side is the rent alone, which lets the header's [Borç]
        // be compared with `rent`.
        contract(id, "Depo", 15, "");
        // `row` is not reset between cases, giving the row numbers 101, 202, 303, then 404 and
        // 405.
        for (const auto &[first, last, amount] : c.have)
            period(100 * id + ++row, id, first, last, amount, c.increase);  // clear of the numbers the run takes
        shown.clear();
        messages->clear();
        const KiraSonuc res = runMonths({3}, {id});
        EXPECT_EQ(periods(id), QString::fromUtf8(c.after));
        // Comparing the whole list also proves that no second call was made.
        EXPECT_EQ(shown, QStringList{QStringLiteral("%1 Depo").arg(id)}) << "the periods shown once for checking";
        EXPECT_TRUE(told(QStringLiteral("Kira kontratı ile ilgili yeni kaydı kontrol edin!...")));
        ASSERT_EQ(res.fisler.size(), 1) << c.after;
        EXPECT_EQ(value(QStringLiteral("SELECT [Borç] FROM MUH_YevmiyeAna WHERE RowID = ?"), {res.fisler[0]}).toDouble(), c.rent);
    }
}

TEST_P(RentAccruals, AMonthNoExtensionCoversStopsWithAMessageAndTheRunGoesOn)
{
    // The periods leave January to June 2024 open, and 15.03.2024 lies in that gap.
    contract(1, "Depo", 15);
    period(1, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 1000);
    period(2, 1, QDate(2024, 7, 1), QDate(2024, 12, 31), 1100);
    // With no period at all there is nothing to extend from, so none is added and the contract is
    // not shown.
    contract(2, "Dönemsiz", 15);
    // Stands last so that its voucher proves the run went on after two failures.
    contract(3, "Ofis", 15);
    period(3, 3, QDate(2024, 1, 1), QDate(2024, 12, 31), 500);
    const KiraSonuc res = runMonths({3}, {1, 2, 3});
    // One step forwards from the latest period, which does not reach March; no second try.
    EXPECT_EQ(periods(1), QStringLiteral("01.01.2023-31.12.2023=1000 01.07.2024-31.12.2024=1100 01.01.2025-30.06.2025=1210"));
    // The added period stays in the table and is shown for checking, although the month could not
    // be posted.
    EXPECT_EQ(shown, QStringList{QStringLiteral("1 Depo")});
    EXPECT_EQ(periods(2), QString());
    // The size is asserted before indexing. Only the start of each message is compared.
    ASSERT_EQ(res.mesajlar.size(), 2) << res.mesajlar.join(u'\n').toStdString();
    EXPECT_TRUE(res.mesajlar[0].startsWith(QStringLiteral("'Depo' kirası, 03. ay: 15.03.2024 tarihini kapsayan kira dönemi bulunamadı")))
        << res.mesajlar[0].toStdString();
    EXPECT_TRUE(res.mesajlar[1].startsWith(QStringLiteral("'Dönemsiz' kirası, 03. ay:"))) << res.mesajlar[1].toStdString();
    EXPECT_EQ(dates(1) + dates(2), QString());
    EXPECT_EQ(dates(3), QStringLiteral("15.03.2024"));
    EXPECT_EQ(res.yapilan, 1);
}

// With the journal printed up to 15.03.2024, Depo on the 10th loses February and March, while Ofis
// on the 20th loses only February. Three of the six contract-months remain.
TEST_P(RentAccruals, NoVoucherIsDatedInsideThePrintedJournal)
{
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 3, 15)});
    contract(1, "Depo", 10);
    contract(2, "Ofis", 20);
    period(1, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), 1000);
    period(2, 2, QDate(2024, 1, 1), QDate(2024, 12, 31), 2000);
    const KiraSonuc res = runMonths({2, 3, 4}, {1, 2});
    EXPECT_EQ(dates(1), QStringLiteral("10.04.2024"));
    EXPECT_EQ(dates(2), QStringLiteral("20.03.2024 20.04.2024"));
    // Counts vouchers of any tag or source, so one posted inside the printed range under another
    // mark would show as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Tarih <= ?"), {day(2024, 3, 15)}), 0);
    // The order is part of the check: the run takes the months outside and the contracts inside,
    // so both February messages come before Depo's March.
    EXPECT_EQ(res.mesajlar,
              (QStringList{QStringLiteral("'Depo' kirası, 02. ay: 10.02.2024 tarihi resmi döküm tarihi (15.03.2024) içinde, kayıt yapılmadı."),
                           QStringLiteral("'Ofis' kirası, 02. ay: 20.02.2024 tarihi resmi döküm tarihi (15.03.2024) içinde, kayıt yapılmadı."),
                           QStringLiteral("'Depo' kirası, 03. ay: 10.03.2024 tarihi resmi döküm tarihi (15.03.2024) içinde, kayıt yapılmadı.")}));
    EXPECT_EQ(res.yapilan, 3);
}

TEST_P(RentAccruals, AWrongExpenseOrCounterAccountStopsOnlyThatContractMonth)
{
    // 770 is a group and 999 is not in the chart; both must end in the same expense account
    // message.
    contract(1, "Grup gider", 15, "191.01", "770");
    contract(2, "Yok gider", 15, "191.01", "999");
    contract(3, "Grup karşılık", 15);
    // contract() always writes 320.01, so the counter account is changed afterwards.
    run(QStringLiteral("UPDATE MUH_KiraAna SET [Karşılık Hesabı (A)] = '320' WHERE rowId = 3"));
    contract(4, "Doğru", 15);
    for (qint32 id = 1; id <= 4; ++id)
        period(id, id, QDate(2024, 1, 1), QDate(2024, 12, 31), 1000);
    const KiraSonuc res = runMonths({6}, {1, 2, 3, 4});
    QStringList errors;
    // The closing message is recorded in the same list; the critical icon picks out the errors,
    // which come in contract order.
    for (const auto &m : messages->shown())
        if (m.icon == qx::IconCritical) {
            errors << m.text;
            EXPECT_EQ(m.timeoutSeconds, 2);
        }
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Gider hesabını kontrol edin!..."), QStringLiteral("Gider hesabını kontrol edin!..."),
                                   QStringLiteral("Karşılık hesabı kontrol edin!...")}));
    EXPECT_EQ(res.yapilan, 1);
    // Nothing of the stopped vouchers is kept: only the good contract's four lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 1);
    // Expense, VAT, withholding and counter account of contract 4. More would mean that lines of a
    // stopped voucher were left without their header.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 4);
    EXPECT_EQ(dates(4), QStringLiteral("15.06.2024"));
    // One posted month is enough for the closing message, even after three errors.
    EXPECT_TRUE(told(QStringLiteral("Seçilen ay(lar)a kira kayıtları yapıldı.")));
}

QUXOR_ENGINE_SUITE(RentAccruals);

}  // namespace
