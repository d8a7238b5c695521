// The departments and the employee list without their windows, on both
// engines: the department write and its name test, the delete that moves the
// employees to department 1, the copy into another employer, the account
// codes handed to the employees, the list's statement with its exit mark and
// conditions, and the workforce check's counts. Employer ABC, March 2025.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Departman.h"
#include "prs/core/MdlPersonel_SicilListe.h"

#include "common/data/broker/mdlQuxorDB.h"

namespace {

using namespace MdlPersonel;

// Two of the account code columns that departments and employees share by name. The tests put
// codes into this one and leave kNet null on the departments, so one shows a code being carried
// over and the other what becomes of a null.
const QString kBrut = QStringLiteral("HKod Brüt Ücret (B)");
const QString kNet = QStringLiteral("HKod Net Ücret (A)");

// Each test writes departments and employees straight into the tables, calls one function of the
// department or list code, and compares the tables as text, '|' between columns and ';' between
// rows. ABC is the employer worked on; XYZ serves as the target of copies.
class Departman : public PrsDbTest
{
protected:
    // Takes the connection so that it can fill either employer. Id 1 is already taken by the
    // general department, so tests number theirs from 2.
    void addDep(const qx::DbConnectionPtr &cn, qint64 id, const QString &name, const QVariant &brut = QVariant())
    {
        run(cn, QStringLiteral("INSERT INTO PRS_Departman ( RowId, [Adı], [HKod Brüt Ücret (B)] ) VALUES ( ?, ?, ? )"),
            {id, name, brut});
    }
    // An employee of every table but the timesheets; dates as day numbers.
    void addEmployee(const QString &code, qint64 dep, const QVariant &entry = QVariant(), const QVariant &exit = QVariant(),
                     bool withMarch = true)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Giriş Tarihi], [Çıkış Tarihi] ) VALUES ( ?, ?, ?, ? )"),
            {code, code + QStringLiteral("-ad"), entry, exit});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        // The net account code 'eski' is a marker: whether it survives tells if the employee was
        // touched by the handing out of codes.
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman], [HKod Net Ücret (A)] ) VALUES ( ?, ?, 'eski' )"),
            {code, dep});
        // Defaults for February and March, timesheets 1 and 2. The wage unit encodes its own row,
        // month * 10 + number, so March's first is 31 and a join that picks another row shows 21,
        // 22 or 32. Without `withMarch` only that first March row is missing; timesheet 2 of March
        // is still there.
        for (int month : {2, 3})
            for (int no : {1, 2})
                if (withMarch || month != 3 || no != 1)
                    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Ücret Tipi] ) VALUES ( ?, ?, ?, ? )"),
                        {code, month, no, month * 10 + no});
    }
    QString deps(const qx::DbConnectionPtr &cn)
    {
        return rows(cn, QStringLiteral("SELECT RowId, [Adı], [HKod Brüt Ücret (B)] FROM PRS_Departman ORDER BY RowId"));
    }
    // Opens XYZ's file directly, leaving ABC as the chosen employer.
    qx::DbConnectionPtr xyz()
    {
        QString why;
        const auto cn = ServiceDb::resolve(ServiceDb::DbRef(yearFile(4, QStringLiteral("XYZ"), 2025)), nullptr, &why);
        EXPECT_TRUE(cn) << why.toStdString();
        return cn;
    }
    // Takes a table away for a moment so that a statement in the middle of an operation fails. The
    // test has to rename it back before it reads the table again.
    void renameTable(const char *from, const char *to)
    {
        QString err;
        ASSERT_TRUE(ServiceDb::execEngine(year(), QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"")
                                                      .arg(QString::fromLatin1(from), QString::fromLatin1(to)),
                                          {}, &err))
            << err.toStdString();
        year()->schemaChanged();
    }
};

TEST_P(Departman, EveryEmployerYearComesWithTheGeneralDepartment)
{
    EXPECT_EQ(deps(year()), QStringLiteral("1|(Genel)|null"));
    EXPECT_EQ(deps(xyz()), QStringLiteral("1|(Genel)|null"));
}

TEST_P(Departman, DeletingMovesTheEmployeesToTheGeneralDepartmentInOneTransaction)
{
    addDep(year(), 2, QStringLiteral("Muhasebe"));
    addDep(year(), 3, QStringLiteral("Satış"));
    for (const char *code : {"P1", "P2", "P3"})
        addEmployee(QString::fromLatin1(code), 2);
    addEmployee(QStringLiteral("P4"), 3);
    // P4 belongs to department 3 and must not be counted.
    const Count three = puDepPersonelSayisi(year(), 2);
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(three.value, 3);

    // Department 1 is refused; a failing move deletes no department.
    QString why;
    int moved = -1;
    EXPECT_FALSE(prDepDelete(year(), kGenelDepartman, &moved, &why));
    EXPECT_EQ(why, QStringLiteral("'(Genel)' departmanı silinemez."));
    // With the employees' table gone the move cannot succeed, and the department has to survive
    // that.
    renameTable("PRS_Isci04", "PRS_Isci04_x");
    EXPECT_FALSE(prDepDelete(year(), 2, &moved, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Departman silinemedi: "))) << why.toStdString();
    renameTable("PRS_Isci04_x", "PRS_Isci04");
    // Department 2 is still listed and P1 to P3 still point to it: the failed delete left neither
    // half of its work behind.
    EXPECT_EQ(deps(year()), QStringLiteral("1|(Genel)|null;2|Muhasebe|null;3|Satış|null"));
    EXPECT_EQ(rows("SELECT Kodu, [Departman] FROM PRS_Isci04 ORDER BY Kodu"), QStringLiteral("P1|2;P2|2;P3|2;P4|3"));

    ASSERT_TRUE(prDepDelete(year(), 2, &moved, &why)) << why.toStdString();
    // The number moved equals the count taken at the start, and P4 keeps its department.
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(deps(year()), QStringLiteral("1|(Genel)|null;3|Satış|null"));
    EXPECT_EQ(rows("SELECT Kodu, [Departman] FROM PRS_Isci04 ORDER BY Kodu"), QStringLiteral("P1|1;P2|1;P3|1;P4|3"));
}

TEST_P(Departman, TheWriteTestsTheNameAndTakesAFreeCode)
{
    addDep(year(), 2, QStringLiteral("Muhasebe"), QStringLiteral("770.01"));
    addDep(year(), 5, QStringLiteral("Muhasebe-1"));
    // The cases build on one another: each `after` starts from what the previous one left, so
    // their order cannot be changed. The new department gets 6, one past the highest code,
    // although 3 and 4 are free. Keeping its own name is no clash for an update. Department 1
    // silently keeps "(Genel)" while its account code is still written, and a blank name is
    // refused with the same result as a used one.
    struct Case {
        const char *what;
        DepIslem islem;
        qint64 code;
        const char *name;
        DepYazSonuc::Kind kind;
        qint64 written;
        const char *after;  // the departments afterwards
    } cases[] = {
        {"a new name", DepIslem::New, 0, "O'Neil Satış", DepYazSonuc::Written, 6,
         "1|(Genel)|null;2|Muhasebe|770.01;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"a new department under a used name", DepIslem::New, 0, "Muhasebe", DepYazSonuc::NameUsed, 0,
         "1|(Genel)|null;2|Muhasebe|770.01;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"a copy under a used name", DepIslem::Copy, 2, "Muhasebe-1", DepYazSonuc::NameUsed, 0,
         "1|(Genel)|null;2|Muhasebe|770.01;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"an update to another's name", DepIslem::Update, 5, "Muhasebe", DepYazSonuc::NameUsed, 0,
         "1|(Genel)|null;2|Muhasebe|770.01;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"an update keeping its own name", DepIslem::Update, 2, "Muhasebe", DepYazSonuc::Written, 2,
         "1|(Genel)|null;2|Muhasebe|120;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"department 1 keeps its name", DepIslem::Update, 1, "Genel Müdürlük", DepYazSonuc::Written, 1,
         "1|(Genel)|120;2|Muhasebe|120;5|Muhasebe-1|null;6|O'Neil Satış|120"},
        {"a blank name", DepIslem::New, 0, "  ", DepYazSonuc::NameUsed, 0,
         "1|(Genel)|120;2|Muhasebe|120;5|Muhasebe-1|null;6|O'Neil Satış|120"},
    };
    for (const Case &k : cases) {
        // A card column that is no column of the table is never written.
        const Record values{{QStringLiteral("RowId"), 0}, {QStringLiteral("Adı"), QString::fromUtf8(k.name)},
                            {kBrut, QStringLiteral("120")}, {QStringLiteral("borc-Tag"), QStringLiteral("x")}};
        const DepYazSonuc r = prDepYaz(year(), k.islem, k.code, values);
        EXPECT_EQ(r.kind, k.kind) << k.what << ": " << r.error.toStdString();
        // The code is compared only after a write; a refusal is judged by its kind and the
        // unchanged table.
        if (k.kind == DepYazSonuc::Written) {
            EXPECT_EQ(r.code, k.written) << k.what;
        }
        EXPECT_EQ(deps(year()), QString::fromUtf8(k.after)) << k.what;
    }
    EXPECT_EQ(puDepGirisHata_str(), QStringLiteral("Giriş değerlerini kontrol edin!"));
}

TEST_P(Departman, AFreeNameCountsOnPastTheUsedSuffixes)
{
    addDep(year(), 2, QStringLiteral("Muhasebe"));
    addDep(year(), 3, QStringLiteral("Muhasebe-1"));
    addDep(year(), 4, QStringLiteral("Depo-1"));
    // "Muhasebe" finds -1 taken and moves on to -2. "Depo" is returned as it is, since only
    // "Depo-1" is used. "Muhasebe-1" is treated as a whole name, so its suffix is added and not
    // counted up.
    for (const auto &[from, to] : {std::pair{"Muhasebe", "Muhasebe-2"}, {"Depo", "Depo"}, {"Muhasebe-1", "Muhasebe-1-1"}}) {
        const Text t = prNewName_str(QString::fromUtf8(from), year());
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_EQ(t.value, QString::fromUtf8(to)) << from;
    }
}

TEST_P(Departman, ACopyIntoAnotherEmployerTakesAFreeCodeAndNameOrOverwritesItsGeneralDepartment)
{
    const qx::DbConnectionPtr target = xyz();
    addDep(year(), 4, QStringLiteral("Muhasebe"), QStringLiteral("770.04"));
    run(QStringLiteral("UPDATE PRS_Departman SET [HKod Brüt Ücret (B)] = '770.01' WHERE RowId = 1"));
    addDep(target, 2, QStringLiteral("Muhasebe"));
    addDep(target, 3, QStringLiteral("Muhasebe-1"));
    QString why;
    qint64 code = 0;
    // The target holds 1 to 3, so the copy gets 4; that this equals the source's code is a
    // coincidence of the numbers. Its name passes "Muhasebe" and "Muhasebe-1" and ends as
    // "Muhasebe-2".
    ASSERT_TRUE(prDepIsvCopy(year(), 4, target, QStringLiteral("XYZ"), &code, &why)) << why.toStdString();
    EXPECT_EQ(code, 4);
    // The general department is not added a second time: its values overwrite row 1 of the target,
    // whose account code turns from null into 770.01.
    ASSERT_TRUE(prDepIsvCopy(year(), kGenelDepartman, target, QStringLiteral("XYZ"), &code, &why)) << why.toStdString();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(deps(target), QStringLiteral("1|(Genel)|770.01;2|Muhasebe|null;3|Muhasebe-1|null;4|Muhasebe-2|770.04"));
    // The source is left as it was.
    EXPECT_EQ(deps(year()), QStringLiteral("1|(Genel)|770.01;4|Muhasebe|770.04"));

    // A target without department 1 gets nothing.
    run(target, QStringLiteral("DELETE FROM PRS_Departman WHERE RowId = 1"));
    // The general department can only be overwritten, so without row 1 in the target the copy
    // fails and does not insert one.
    EXPECT_FALSE(prDepIsvCopy(year(), kGenelDepartman, target, QStringLiteral("XYZ"), &code, &why));
    EXPECT_EQ(why, QStringLiteral("'XYZ' işvereninde '(Genel)' departmanı bulunamadı; hiçbir şey kopyalanmadı."));
    EXPECT_EQ(deps(target), QStringLiteral("2|Muhasebe|null;3|Muhasebe-1|null;4|Muhasebe-2|770.04"));
}

TEST_P(Departman, AccountCodesReachTheEmployeesOfExistingDepartmentsOnly)
{
    addDep(year(), 2, QStringLiteral("Üretim"), QStringLiteral("720.01"));
    addEmployee(QStringLiteral("P1"), 2);
    addEmployee(QStringLiteral("P2"), 1);
    addEmployee(QStringLiteral("P3"), 9);  // its department is gone
    // P3 gets a code of its own because addEmployee marks only the net column; now both columns
    // can show that P3 was left alone.
    run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Brüt Ücret (B)] = 'kendi' WHERE Kodu = 'P3'"));
    QStringList fields;
    QString why;
    ASSERT_TRUE(prDepHesapAlanlari(year(), &fields, &why)) << why.toStdString();
    EXPECT_EQ(fields.size(), 53);
    EXPECT_TRUE(fields.contains(kBrut) && fields.contains(kNet));
    int n = 0;
    ASSERT_TRUE(puDepHesapKodAta(year(), &n, &why)) << why.toStdString();
    // P1 and P2 are counted, P3 is not, as department 9 does not exist.
    EXPECT_EQ(n, 2);
    // A department's null code becomes empty text on its employees.
    EXPECT_EQ(rows("SELECT Kodu, [HKod Brüt Ücret (B)], [HKod Net Ücret (A)] FROM PRS_Isci04 ORDER BY Kodu"),
              QStringLiteral("P1|720.01|;P2||;P3|kendi|eski"));
}

TEST_P(Departman, TheListShowsTheMonthsFirstTimesheetEmployeesWithTheirExitMark)
{
    const double first = day(2025, 3, 1), last = day(2025, 3, 31);
    addEmployee(QStringLiteral("A"), 1, day(2024, 1, 1));                      // employed
    addEmployee(QStringLiteral("B"), 1, day(2024, 1, 1), day(2025, 3, 15));    // left this month
    addEmployee(QStringLiteral("C"), 1, day(2024, 1, 1), day(2025, 2, 28));    // left before the month
    addEmployee(QStringLiteral("D"), 1, day(2025, 4, 2));                      // enters after the month
    addEmployee(QStringLiteral("E"), 1, day(2024, 1, 1), QVariant(), false);  // no March default of timesheet 1
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    // The mark looks at the exit date only: B left within March and gets 1, C before it and gets
    // 2, while D has no exit and gets 0 although it starts in April. E is absent from both lists
    // for want of the March default, despite its default for timesheet 2. `onlyJob` also drops C
    // and D, who do not work in March.
    struct Case {
        bool onlyJob;
        const char *listed;  // code, Fetch, the default's wage unit
    } cases[] = {
        {false, "A|0|31;B|1|31;C|2|31;D|0|31"},
        {true, "A|0|31;B|1|31"},
    };
    for (const Case &k : cases) {
        QString sql;
        QVariantList params;
        prSicilListeSorgu({3, first, last, k.onlyJob}, &sql, &params);
        const ServiceDb::Rows r = ServiceDb::query(year(), sql, params);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Columns are found by name, so the test does not depend on their order in the statement.
        // A missing one gives -1, which the ASSERT below stops before it is used as an index.
        const int kodu = int(r.columns.indexOf(QStringLiteral("Kodu")));
        const int fetch = int(r.columns.indexOf(QStringLiteral("Fetch")));
        const int unit = int(r.columns.indexOf(QStringLiteral("PD.Ücret Tipi")));
        ASSERT_TRUE(kodu >= 0 && fetch >= 0 && unit >= 0) << r.columns.join(QLatin1Char(',')).toStdString();
        QStringList got;
        for (const QVariantList &row : r.rows)
            got << QStringLiteral("%1|%2|%3").arg(row.at(kodu).toString(), row.at(fetch).toString(), row.at(unit).toString());
        EXPECT_EQ(got.join(QLatin1Char(';')), QString::fromUtf8(k.listed)) << "onlyJob " << k.onlyJob;
    }
    // The mark itself on both sides of the month's edges.
    EXPECT_EQ(prSicilFetch_int(QVariant(), first, last), FetchYok);
    // Both edges belong to the month: an exit on 1 or 31 March counts as this period, and one day
    // later, 1 April, no longer does.
    EXPECT_EQ(prSicilFetch_int(first, first, last), FetchBuDonem);
    EXPECT_EQ(prSicilFetch_int(last, first, last), FetchBuDonem);
    EXPECT_EQ(prSicilFetch_int(last + 1, first, last), FetchFarkliDonem);
}

TEST_P(Departman, TheWorkforceCheckCountsTheMonthsTimesheetsAndTheInsuredWithoutOccupation)
{
    addEmployee(QStringLiteral("A"), 1);
    addEmployee(QStringLiteral("B"), 1);
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Meslek Kodu (İşkur)] = 2411 WHERE Kodu = 'A'"));
    // Assigns the next free row id in the statement itself. MAX over an empty table is null, and
    // COALESCE turns that into 0, so the first sheet gets 1.
    const auto sheet = [this](const char *code, int month, int branch) {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Sigorta Kolu] ) "
                           "SELECT COALESCE( MAX( RowID ), 0 ) + 1, ?, ?, ? FROM PRS_Puantaj"),
            {QString::fromLatin1(code), month, branch});
    };
    // The sheets add up from case to case, so each expected count includes the earlier ones. B's
    // February sheet never counts. B's uninsured sheet raises the total but not the missing
    // occupations; only the last case, with B insured and no occupation, does both.
    struct Case {
        const char *what;
        std::function<void()> add;
        qint64 puantaj, missing;
    } cases[] = {
        {"no timesheet of the month", [&] { sheet("B", 2, 1); }, 0, 0},
        {"an uninsured employee without occupation", [&] { sheet("B", 3, 0); }, 1, 0},
        {"an insured employee with occupation", [&] { sheet("A", 3, 1); }, 2, 0},
        {"an insured employee without occupation", [&] { sheet("B", 3, 1); }, 3, 1},
    };
    for (const Case &k : cases) {
        // Adds this case's sheet before counting; the table is not emptied in between.
        k.add();
        const IsgucuSayim s = prIsgucuSayim(year(), 3);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(s.puantaj, k.puantaj) << k.what;
        EXPECT_EQ(s.meslekKoduYok, k.missing) << k.what;
    }
}

QUXOR_ENGINE_SUITE(Departman);

}  // namespace
