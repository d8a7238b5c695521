// The office's client grids: the value lists of their office and linked-module
// columns from the tax file and the common database, the integration columns
// hidden, and the column defaults and current row as one array.
#include "OtoFixture.h"

#include "oto/MdlOto_Grid.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

namespace {

// Builds a bare grid holding nine of the client columns, without rows, so that the list, hiding
// and default rules can be checked apart from a window.
class OtoModuleGrid : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        choose(6, office(), 2024);
        // The order matters: the defaults come back by position, and "Muhasebe Ücreti 1" is index
        // 7 counted from 0.
        for (const char *key : {"Mükellef Kodu", "Vergi Dairesi", "SSK Müdürlüğü", "Entegrasyon", "Bağlantılı Firma",
                                "MuhKod Ftr Gider (B)", "SepEntegrasyon", "Muhasebe Ücreti 1", "Cari Hesap Kartı"}) {
            GridColumn *c = grid_.columns().add(QString::fromUtf8(key));
            c->setCaption(c->key());
            c->setDataField(c->key());
            // Each column starts with a tag, so that the test can see it emptied on the hidden
            // ones.
            c->setTag(QStringLiteral("000000700000"));
        }
        // Given as text with a decimal comma, as a default may be written, to test its conversion
        // to a number.
        grid_.columns().item(QStringLiteral("Muhasebe Ücreti 1"))->setDefaultValue(QStringLiteral("1250,50"));
        gx_.init(&grid_);
    }
    // Writes each list entry as value=text, so order, codes and names are compared together.
    QStringList items(const QString &column) const
    {
        QStringList out;
        const GridValueList &list = grid_.columns().item(column)->valueList();
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i).value.toString() + u'=' + list.item(i).text;
        return out;
    }
    // Declared before its wrapper, so it is destroyed after it.
    GridControl grid_;
    clsGridEX gx_;
};

TEST_P(OtoModuleGrid, TheOfficeAndModuleColumnsGetTheirListsAndTheIntegrationColumnsHide)
{
    // Inserted out of order on purpose: the expected list is sorted by name with Ç between A and
    // P, which neither the codes nor plain character order would give.
    run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', 'ÇAPA' ), ( '006205', 'POLATLI' ), "
                       "( '034251', 'ALEMDAĞ' )"));
    run(QStringLiteral("INSERT INTO SSK_Mudurlukleri ( Kodu, [Adı] ) VALUES ( '034', 'İstanbul Sosyal Güvenlik İl Müdürlüğü' )"));
    MdlOtoGrid::VListRead_Muk(&gx_);
    // The first entry has an empty value and stands for no office; the rows of the table follow
    // it.
    EXPECT_EQ(items(QStringLiteral("Vergi Dairesi")),
              (QStringList{QStringLiteral("=(Yok)"), QStringLiteral("034251=ALEMDAĞ"), QStringLiteral("034250=ÇAPA"),
                           QStringLiteral("006205=POLATLI")}));
    EXPECT_EQ(items(QStringLiteral("SSK Müdürlüğü")),
              (QStringList{QStringLiteral("=(Yok)"), QStringLiteral("034=İstanbul Sosyal Güvenlik İl Müdürlüğü")}));
    EXPECT_EQ(items(QStringLiteral("Entegrasyon")),
              (QStringList{QStringLiteral("0=Yok"), QStringLiteral("2=İşletme"), QStringLiteral("3=Genel Muhasebe"),
                           QStringLiteral("5=S. M. Defteri")}));

    // Hiding comes after the lists are read, and covers columns of three sorts: the link to a
    // module, an account code and the current-account flag.
    MdlOtoGrid::OTO_Mukellef_GridDuzenle(&gx_);
    for (const char *key : {"Entegrasyon", "Bağlantılı Firma", "MuhKod Ftr Gider (B)", "SepEntegrasyon", "Cari Hesap Kartı"}) {
        SCOPED_TRACE(key);
        const GridColumn *c = grid_.columns().item(QString::fromUtf8(key));
        EXPECT_FALSE(c->visible());
        EXPECT_TRUE(c->tag().isEmpty());
    }
    // An office column and a fee column must survive, so hiding everything would not pass.
    for (const char *key : {"Mükellef Kodu", "Vergi Dairesi", "Muhasebe Ücreti 1"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(grid_.columns().item(QString::fromUtf8(key))->visible());
    }
}

// Checks one value per column even when there are no rows, and an empty array when there are no
// columns.
TEST_P(OtoModuleGrid, TheDefaultsComeAsOneArrayANumberColumnsAsANumber)
{
    const QVariantList values = MdlOtoGrid::SetGridtoVariant(&gx_, true);
    ASSERT_EQ(values.size(), 9);
    // The text "1250,50" must arrive as 1250.5; read without regard to the comma it would be a
    // different amount.
    EXPECT_EQ(values.at(7).toDouble(), 1250.5) << "a number column's default text";
    EXPECT_FALSE(values.at(0).isValid()) << "no rows: the defaults alone";
    GridControl empty;
    clsGridEX none;
    none.init(&empty);
    EXPECT_TRUE(MdlOtoGrid::SetGridtoVariant(&none, false).isEmpty());
}

QUXOR_ENGINE_SUITE(OtoModuleGrid);

}  // namespace
