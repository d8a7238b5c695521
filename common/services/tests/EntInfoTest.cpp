#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ServicesDbSupport.h"

#include <QtCore/QFileInfo>

namespace {

class EntInfo : public ServicesDbTest
{
};

// The office-automation link of a ledger taxpayer: each combination of the
// two link fields has its result, and the set field comes back either way.
TEST_P(EntInfo, LinkFieldsGiveTheirResult)
{
    const quint8 dbKind = GetParam() == qx::DbEngine::Postgres ? 1 : 0;
    choose(3, QStringLiteral("ABC"), 2024);
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(cn->tableExists(QStringLiteral("MUH_Firma"))) << "the year file's firm record";
    const QString file = yearFile(3, QStringLiteral("ABC"), 2024);
    const QString folder = QFileInfo(file).path();
    const QString name = QFileInfo(file).fileName();
    struct Case {
        bool row;
        QVariant dir, code;
        int result;
    } cases[] = {
        {false, {}, {}, 2},
        {true, qx::vbNull(), qx::vbNull(), 3},
        {true, QStringLiteral("D:/oto/ABC.oto"), qx::vbNull(), 4},
        {true, QString(), QStringLiteral("K-7"), 5},
        {true, QStringLiteral("D:/oto/ABC.oto"), QStringLiteral("K-7"), 0},
    };
    for (const Case &c : cases) {
        run(cn, QStringLiteral("DELETE FROM MUH_Firma"));
        if (c.row)
            run(cn, QStringLiteral("INSERT INTO MUH_Firma ( [OTO_Dizin], [OTO_MukKod] ) VALUES ( ?, ? )"), {c.dir, c.code});
        QString dir = QStringLiteral("önce"), code = QStringLiteral("önce");
        // Blanks round the folder and a trailing separator are trimmed.
        EXPECT_EQ(MdlQuxorGenel::EntInfoSub(dbKind, QStringLiteral("  ") + folder + QStringLiteral("/ "), name, dir, code),
                  c.result);
        if (!c.row) {
            EXPECT_EQ(dir, QStringLiteral("önce")) << "no row leaves the out values";
            continue;
        }
        EXPECT_EQ(dir, c.dir.toString()) << c.result;
        EXPECT_EQ(code, c.code.toString()) << c.result;
    }
    QString dir, code;
    EXPECT_EQ(MdlQuxorGenel::EntInfoSub(dbKind, folder, QStringLiteral("2030muh.wdb"), dir, code), 1);
}

QUXOR_ENGINE_SUITE(EntInfo);

}  // namespace
