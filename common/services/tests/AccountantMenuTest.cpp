// The accountant items the main program puts in front of its menu, on both
// engines.

#include "ServicesDbSupport.h"
#include "common/services/MdlQuxorGenel_Utilities.h"

using namespace MdlQuxorGenel;

namespace {

class AccountantMenu : public ServicesDbTest
{
};

// Calls gf_str_MenuRestore on an empty table and again with one accountant, comparing the whole
// text so that order, flags and separators are all pinned down.
TEST_P(AccountantMenu, EntriesComeBeforeTheGivenMenu)
{
    const ServiceDb::Connection db = scratchDb(QStringLiteral("tanimlar"));
    ASSERT_TRUE(db);
    table(db, QStringLiteral("SMM_Bilgileri"),
          QStringLiteral("[SM Adı] TXT(50), [SM Soyadı] TXT(50), [SM Kullanıcı Kodu] TXT(10)"));
    // Starts as true, so the false expected below proves that the call wrote it.
    bool found = true;
    const QString head = QStringLiteral("S.M./S.M.M.M. Bilgileri,SMX,,0,0,-1,-1,-1,0,0,"
                                        "S.M./S.M.M.M. Bilgi İşlemleri,SM_Islem,,1,0,0,1,1,0,0,"
                                        "-,Sep-,,1,0,0,1,1,0,0,");
    EXPECT_EQ(gf_str_MenuRestore(QStringLiteral("Dosya,Dosya,,0,0,0,-1,-1,0,0,"), found, db),
              head + QStringLiteral("Dosya,Dosya,,0,0,0,-1,-1,0,0,"));
    EXPECT_FALSE(found);
    // The comma in the first name would split the caption into two fields; the expected menu has
    // it removed. Code 07 becomes the key SM07.
    run(db, QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Adı], [SM Soyadı], [SM Kullanıcı Kodu] ) VALUES ( ?, ?, ? )"),
        {QStringLiteral("Ayşe, Nur"), QStringLiteral("Işık"), QStringLiteral("07")});
    const QString menu = gf_str_MenuRestore(QString(), found, db);
    EXPECT_TRUE(found);
    EXPECT_EQ(menu, head + QStringLiteral("Ayşe Nur Işık,SM07,,1,0,0,1,1,0,0,"));
    // Three head items and the accountant's make 40 commas; one left in the name would make 41.
    EXPECT_EQ(menu.count(QLatin1Char(',')) % 10, 0);  // ten fields an item, each closed by a comma
}

QUXOR_ENGINE_SUITE(AccountantMenu);

}  // namespace
