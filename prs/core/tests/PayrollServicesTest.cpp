// The payroll module's services without windows: the employer switch's
// bookkeeping, the department switch, the workplace number, the attendance
// definition, the branch list of the month, the settings and the secrets.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

using namespace MdlPersonel;

// Fixture of the service tests. Its one helper builds the choice that is handed to the employer
// switch, so a test can run the switch without the list window.
class PayrollServices : public PrsDbTest
{
protected:
    // Fills in a completed choice for the year 2025. The folder is derived from the employer's
    // name, and the caption has the form "ABC (2025/4)", which the switch is expected to hand back
    // unchanged.
    EmployerChoice chosen(const QString &name, qint16 month)
    {
        EmployerChoice c;
        c.tag = QStringLiteral("Mükellef Seçildi");
        c.year = 2025;
        c.mukDir = mdlQuxorDB::puMukDirOf_str(4, name);
        c.mukDos = QStringLiteral("2025prs.wdb");
        c.month = month;
        c.statusText = name + QStringLiteral(" (2025/") + QString::number(month) + u')';
        return c;
    }
};

TEST_P(PayrollServices, EmployerSwitch)
{
    const QString xyzDir = mdlQuxorDB::puMukDirOf_str(4, QStringLiteral("XYZ"));
    const QString abcDir = mdlQuxorDB::puMukDirOf_str(4, QStringLiteral("ABC"));
    // Only the existence of the two counter files matters. The temporary QFile closes at the end
    // of its statement, so nothing keeps the file open when the switch wants to delete it.
    QFile(xyzDir + QStringLiteral("7.inc")).open(QIODevice::WriteOnly);
    QFile(abcDir + QStringLiteral("7.inc")).open(QIODevice::WriteOnly);
    // Removed beforehand, so that finding the folder after the call proves that the switch made
    // it.
    QDir(abcDir + QStringLiteral("_pdf")).removeRecursively();

    // The same employer again: nothing changed, the caption still comes back.
    EmployerSwitch s = puIsverenSecimUygula(chosen(QStringLiteral("ABC"), 4), puIsverenAnahtar_str(), 2);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // The key of the current employer matches the choice, so changed stays false and the counter
    // file survives. The PDF folder and the active month are still brought up to date.
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.statusText, QStringLiteral("ABC (2025/4)"));
    EXPECT_TRUE(QFileInfo::exists(abcDir + QStringLiteral("7.inc")));
    EXPECT_TRUE(QFileInfo(abcDir + QStringLiteral("_pdf")).isDir());
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 4);

    // Another employer: its counters go, its PDF folder is made.
    s = puIsverenSecimUygula(chosen(QStringLiteral("XYZ"), 6), puIsverenAnahtar_str(), 4);
    // After a real change the shared state must follow as a whole: the current folder, the loaded
    // firm values and the active month all belong to XYZ now.
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_TRUE(s.changed);
    EXPECT_FALSE(QFileInfo::exists(xyzDir + QStringLiteral("7.inc")));
    EXPECT_TRUE(QFileInfo(xyzDir + QStringLiteral("_pdf")).isDir());
    EXPECT_EQ(mdlQuxorDB::puMukDir_str(), xyzDir);
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("XYZ"));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 6);

    // "Sonlandır" and a list closed without choice on the same employer change nothing.
    EmployerChoice end;
    // Only the tag is filled in; the other members keep their defaults. No caption comes back for
    // such a choice, unlike choosing the same employer again.
    end.tag = QStringLiteral("Sonlandır");
    s = puIsverenSecimUygula(end, puIsverenAnahtar_str(), 6);
    EXPECT_TRUE(s.ok && !s.changed && s.statusText.isEmpty());
    s = puIsverenSecimUygula(EmployerChoice(), puIsverenAnahtar_str(), 6);
    // An entirely default choice is the list closed without choosing. With the same employer still
    // open, the firm values need no reloading.
    EXPECT_TRUE(s.ok && !s.changed && !s.firmLoaded);

    // An employer whose year file holds no PRS_Firma row: said so, no firm values.
    const qx::DbConnectionPtr abc = [&] {
        // The folder is set before the connection is asked for, because connection 1 has to be
        // opened on ABC's year file. EXPECT is used since ASSERT cannot return from a lambda that
        // yields a value.
        EXPECT_TRUE(mdlQuxorDB::puMukDirSet(abcDir));
        return mdlQuxorDB::puCn_ado(1);
    }();
    run(abc, QStringLiteral("DELETE FROM PRS_Firma"));
    // The key is a folder followed by the year file's name. It is written out by hand here because
    // the current folder was just moved to ABC; passing XYZ's key makes the call a switch from XYZ
    // to ABC.
    s = puIsverenSecimUygula(chosen(QStringLiteral("ABC"), 3), xyzDir + QStringLiteral("2025prs.wdb"), 6);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.error.startsWith(QStringLiteral("İşveren bilgileri (PRS_Firma) okunamadı"))) << s.error.toStdString();
    // After the failure no firm values are loaded, so the previous employer's values cannot be
    // mistaken for those of ABC.
    EXPECT_EQ(MdlQuxorGenel::firmValues(), nullptr);
    // The failed switch must not fill the gap by inserting a row of its own.
    EXPECT_EQ(value(abc, QStringLiteral("SELECT COUNT(*) FROM PRS_Firma")).toInt(), 0);
}

TEST_P(PayrollServices, DepartmentSwitchNeedsTheLinkedLedgerYear)
{
    // The switch is on only if three things hold together: the integration value is 3, a linked
    // company is named, and that company has a file for the asked year. The cases after the first
    // break one of them at a time; a value of 2 is refused although ABC.muh has its 2025 file.
    struct Case {
        const char *what;
        int entegrasyon;
        const char *linked;
        int year;
        bool enabled;
    } cases[] = {
        {"linked general ledger with its year file", 3, "ABC.muh", 2025, true},
        {"linked year file missing", 3, "ABC.muh", 2026, false},
        {"linked company missing", 3, "YOK.muh", 2025, false},
        {"no linked company", 3, "", 2025, false},
        {"business-ledger link", 2, "ABC.muh", 2025, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The firm values are built in memory, so the cases need no changes to PRS_Firma.
        ClsVals firm;
        firm.setValue(QStringLiteral("Entegrasyon"), c.entegrasyon);
        firm.setValue(QStringLiteral("Bağlantılı Firma"), QString::fromUtf8(c.linked));
        EXPECT_EQ(puDepEnable_bln(&firm, c.year), c.enabled);
    }
    // Without firm values the answer is no, not a crash.
    EXPECT_FALSE(puDepEnable_bln(nullptr, 2025));
}

TEST_P(PayrollServices, WorkplaceRegistrationNumber)
{
    ClsVals firm;
    // The parts are stored without leading zeros, and the function pads them to fixed widths: "1"
    // becomes 01, "34" becomes 034 and "0" becomes 000. The widths are 1, 4, 2, 2, 7, 3, 2, 2 and
    // 3, which makes 26 digits.
    const char *parts[][2] = {{"( SSK SİCİL NO ) M", "4"},        {"( SSK SİCİL NO ) İş Kolu", "7110"},
                              {"( SSK SİCİL NO ) Yeni", "1"},     {"( SSK SİCİL NO ) Eski", "2"},
                              {"( SSK SİCİL NO ) Sıra No", "1234567"}, {"( SSK SİCİL NO ) İl", "34"},
                              {"( SSK SİCİL NO ) İlçe", "5"},     {"( SSK SİCİL NO ) Kontrol", "12"},
                              {"( SSK SİCİL NO ) Aracı Kodu", "0"}};
    for (const auto &p : parts)
        firm.setValue(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    // The three flags choose sections of the number: main covers the first seven parts (21
    // digits), check the two control digits, intermediary the last three. Separators stand only
    // between parts that are written, so no section means an empty text and no stray dashes.
    struct Case {
        const char *sep;
        bool main, check, intermediary;
        const char *expected;
    } cases[] = {
        {"-", true, true, true, "4-7110-01-02-1234567-034-05-12-000"},
        {"", true, true, true, "47110010212345670340512000"},
        {"", true, false, false, "471100102123456703405"},
        {"", false, true, false, "12"},
        {"", false, false, true, "000"},
        {"-", false, false, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(puIsverenSicilno_str(&firm, QString::fromLatin1(c.sep), c.main, c.check, c.intermediary),
                  QString::fromLatin1(c.expected));
    // Missing parts are zeros.
    EXPECT_EQ(puIsverenSicilno_str(nullptr, QString(), true, true, true), QString(26, u'0'));
}

TEST_P(PayrollServices, SettingsAndAttendanceDefinition)
{
    // An empty text alone could mean an absent definition or a failed read; ok tells them apart.
    // An absent definition is not a failure.
    bool ok = false;
    EXPECT_EQ(puPdksTnmValue_str(year(), true, &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(puPdksTnmValue_str(year(), false, &ok), QString());
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                  MdlQuxorGenel::PrmGivenDatabase, QStringLiteral("a;b|c;d"), year(), &ok);
    ASSERT_TRUE(ok);
    // The stored text is split at the bar: true asks for the part before it, false for the part
    // after it.
    EXPECT_EQ(puPdksTnmValue_str(year(), true, &ok), QStringLiteral("a;b"));
    EXPECT_EQ(puPdksTnmValue_str(year(), false, &ok), QStringLiteral("c;d"));

    // Nothing has been saved yet, so this is the default.
    EXPECT_EQ(puNetBrutBes_str(), QStringLiteral("dahil"));
    // Saving and reading are checked as a pair. A stored text that is not recognised, such as
    // "başka", reads as "haric", whereas a missing setting reads as "dahil", so the two situations
    // must not be merged.
    for (const auto &c : {std::pair{"BES haric", "haric"}, {"dahil", "dahil"}, {"başka", "haric"}}) {
        ASSERT_TRUE(puNetBrutBesKaydet(QString::fromUtf8(c.first)));
        EXPECT_EQ(puNetBrutBes_str(), QString::fromUtf8(c.second));
    }
    // Read back through PRMValue to pin down where the number is kept: in the common definitions,
    // as text.
    ASSERT_TRUE(puIstirahatCalistiKaydet(3));
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PERSONEL"), QStringLiteral("istirahatCalisti"),
                                      MdlQuxorGenel::PrmCommonDefinitions)
                  .toString(),
              QStringLiteral("3"));
    EXPECT_EQ(puEGirisCikisCheck_int(), 1);
}

TEST_P(PayrollServices, BranchListOfTheMonth)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    ASSERT_TRUE(common);
    // One branch for each side of the reform; together with the months 9 and 10 of 2008 they show
    // both halves of the filter.
    run(common, QStringLiteral("INSERT INTO PRS_XXSigortaKolTip ( RowId, [Adı], fld_00_5510æ ) VALUES ( 901, 'Yalnız sonrası', 'after' )"));
    run(common, QStringLiteral("INSERT INTO PRS_XXSigortaKolTip ( RowId, [Adı], fld_00_5510æ ) VALUES ( 902, 'Yalnız öncesi', 'before' )"));
    mdlQuxorDB::puYilSet(2008);
    MdlQuxorGenel::MinMaxDate().month = 9;
    // The visible branches come back as one text of ids in braces, such as {0}{1}. The braces keep
    // the ids apart, so that 1 is not confused with a part of 901.
    BranchList before = puVlistRestoreSKol_str();
    ASSERT_TRUE(before.ok) << before.error.toStdString();
    EXPECT_TRUE(before.text.startsWith(QStringLiteral("{0}{1}")));
    EXPECT_TRUE(puVlistSKolVisible(before.text, 0));
    EXPECT_TRUE(puVlistSKolVisible(before.text, 902));
    EXPECT_FALSE(puVlistSKolVisible(before.text, 901));
    // Only the shared month changes. The text has to be built again, as the earlier one still
    // describes September.
    MdlQuxorGenel::MinMaxDate().month = 10;
    const BranchList after = puVlistRestoreSKol_str();
    EXPECT_TRUE(puVlistSKolVisible(after.text, 901));
    EXPECT_FALSE(puVlistSKolVisible(after.text, 902));
    EXPECT_TRUE(puVlistSKolVisible(after.text, 13));
    // The list form of the same filter: it sets the visible flag of the items in place, judged for
    // the month still active, October 2008.
    QList<BranchItem> column = {{0}, {1}, {901}, {902}};
    ASSERT_TRUE(puVlistRestoreSKol(column));
    EXPECT_TRUE(column[0].visible && column[1].visible && column[2].visible);
    EXPECT_FALSE(column[3].visible);
}

TEST_P(PayrollServices, DeclarationCountAndFolderKey)
{
    MdlQuxorGenel::MinMaxDate().month = 3;
    // A month without timesheets counts 0.
    EXPECT_EQ(prDvCarpan_dbl(year()), 0);
    int id = 1;
    // The tuples hold month, insurance branch and law number. March has three different pairs with
    // a branch, 1/5510, 1/6111 and 2/5510. The repeated pair adds nothing, the row with branch 0
    // is left out, and the April row belongs to another month, so the count is 3.
    for (const auto &r : {std::tuple{3, 1, 5510}, {3, 1, 5510}, {3, 1, 6111}, {3, 2, 5510}, {3, 0, 5510}, {4, 1, 7103}})
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Sigorta Kolu], [İndirim Kanunu] ) "
                           "VALUES ( ?, 'P1', ?, ?, ? )"),
            {id++, std::get<0>(r), std::get<1>(r), std::get<2>(r)});
    EXPECT_EQ(prDvCarpan_dbl(year()), 3);
    // The second argument decides whether the employer's folder name keeps its extension.
    EXPECT_EQ(puDbYolParca_str(year(), 0), QStringLiteral("ABC.prs"));
    EXPECT_EQ(puDbYolParca_str(year(), 1), QStringLiteral("ABC"));
}

TEST_P(PayrollServices, SecretsAreStoredEnciphered)
{
    // Taking the names from the function itself extends the test to any field added to its list.
    for (const QString &field : puFirmaSifreAlanlari()) {
        SCOPED_TRACE(field.toStdString());
        ASSERT_TRUE(puFirmaSifreYaz(year(), field, QStringLiteral("gizli-Şifre1")));
        // Read with plain SQL, past the deciphering function, to see what is really in the column.
        const QString stored = value(QStringLiteral("SELECT [") + field + QStringLiteral("] FROM PRS_Firma")).toString();
        // An empty column would also pass the search for the clear text below, so it is excluded
        // first.
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_FALSE(stored.contains(QStringLiteral("gizli")));
        bool ok = false;
        // The secret contains Ş, so a conversion that loses Turkish letters would show up here.
        EXPECT_EQ(puFirmaSifreOku(year(), field, &ok), QStringLiteral("gizli-Şifre1"));
        EXPECT_TRUE(ok);
    }
    // A column outside the list is refused, so the function cannot overwrite ordinary fields such
    // as the employer's name.
    EXPECT_FALSE(puFirmaSifreYaz(year(), QStringLiteral("Adı"), QStringLiteral("x")));
}

QUXOR_ENGINE_SUITE(PayrollServices);

}  // namespace
