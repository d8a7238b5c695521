// Filter conditions: the alias map, the normalised display text, the
// predicates with bound values, the sub-selects, and the SQL run on both
// engines against a small table with the rows it must give.

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridFilter.h"
#include "ui/grid/clsGridEX.h"

#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

using namespace GridFilter;

namespace {

std::string show(const Sql &s)
{
    QStringList p;
    for (const QVariant &v : s.params)
        p << (v.typeId() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'') : v.toString());
    return (s.text + QStringLiteral(" | ") + p.join(QLatin1Char(','))).toStdString();
}

Row textRow(const QString &field, const QString &cond, const QString &type = QStringLiteral("TEXT"))
{
    Row r;
    r.used = true;
    r.table = QStringLiteral("[p]");
    r.field = field;
    r.dataType = type;
    r.condition = cond;
    return r;
}

}  // namespace

TEST(GridFilterTest, AliasMapTakesTablesAndAliasesFromTheFromClause)
{
    struct Case { const char *sql; const char *want; };
    const Case cases[] = {
        {"SELECT p.Adi FROM prs_personel p WHERE p.Kod > 1", "prs_personel=p"},
        {"SELECT * FROM prs_personel AS p ORDER BY p.Adi", "prs_personel=p"},
        {"SELECT * FROM [dbo].[Cari Hesap] AS ch INNER JOIN Hareket h ON ch.Kod = h.Kod WHERE h.Tutar > 0",
         "cari hesap=ch;hareket=h"},
        {"SELECT * FROM (Stok S LEFT JOIN Birim B ON S.Birim = B.Kod), Depo GROUP BY S.Kod", "stok=s;birim=b;depo=depo"},
        // Words inside longer names are no keywords.
        {"SELECT * FROM fromage_orders fo, wherehouse WHERE fo.x = 1", "fromage_orders=fo;wherehouse=wherehouse"},
        {"SELECT * FROM groupon ORDER BY 1", "groupon=groupon"},
        {"SELECT 1", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        QStringList got;
        const AliasMap map = AliasMap::fromSql(QString::fromUtf8(c.sql));
        for (const auto &it : map.items())
            got << it.first + QLatin1Char('=') + it.second;
        EXPECT_EQ(got.join(QLatin1Char(';')).toStdString(), c.want) << c.sql;
    }
    EXPECT_EQ(AliasMap::fromSql(QStringLiteral("SELECT * FROM Cari c")).alias(QStringLiteral("[CARI]")),
              QStringLiteral("c"));
}

TEST(GridFilterTest, BracketedNamesAndDescriptors)
{
    EXPECT_EQ(bracketName(QStringLiteral(" p.Adi ")), QStringLiteral("[p].[Adi]"));
    EXPECT_EQ(bracketName(QStringLiteral("[p].[Adı Soyadı]")), QStringLiteral("[p].[Adı Soyadı]"));
    EXPECT_EQ(bracketName(QStringLiteral("Tutar")), QStringLiteral("[Tutar]"));
    EXPECT_EQ(bracketName(QStringLiteral("  ")), QString());
    const Descriptor d = Descriptor::parse(QStringLiteral(" Banka , Adi, TEXT , Kod , CariKod"));
    EXPECT_EQ(d.table, QStringLiteral("Banka"));
    EXPECT_EQ(d.dataType, QStringLiteral("TEXT"));
    EXPECT_EQ(d.innerKey, QStringLiteral("CariKod"));
}

TEST(GridFilterTest, TypedConditionsReadBackNormalised)
{
    struct Case { const char *typed; int kind; const char *want; };
    const Case cases[] = {
        {">=5,10-20", KindNumber, ">=5 , 10 - 20"},
        {"=>1,5 ,, 7x", KindNumber, ">=1 , 5 , 7"},
        {"=<3-9", KindNumber, "<=3 , 9"},     // an item with an operator opens no range
        {"1-<5", KindNumber, "1 - 5"},         // the end of a range drops its operator
        {"a ,  b-c", KindText, "a , b - c"},
        {"abc", KindNumber, "0"},
        {"   ", KindText, ""},
        {"1.3.2024-31.03.2024", KindDate, "01.03.2024 - 31.03.2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalise(QString::fromUtf8(c.typed), c.kind).toStdString(), c.want) << c.typed;
}

TEST(GridFilterTest, PredicatesBindEveryValue)
{
    struct Case { const char *cond; int kind; const char *want; };
    const Case cases[] = {
        {"A*,B-D", KindText, "( [p].[Adi] LIKE ? OR ([p].[Adi] BETWEEN ? AND ?) ) | 'A%','B','D'"},
        {"Ah?et", KindText, "( [p].[Adi] LIKE ? ) | 'Ah_et'"},
        {"O'Brien", KindText, "( [p].[Adi] = ? ) | 'O'Brien'"},           // no wildcard: plain equality
        {"%5*", KindText, "( [p].[Adi] LIKE ? ) | '[%]5%'"},               // the user's % is a percent sign
        {">=M", KindText, "( [p].[Adi] >= ? ) | 'M'"},
        {"<>5", KindNumber, "( [p].[Adi] <> ? ) | 5"},
        {">=5 , 10 - 20", KindNumber, "( [p].[Adi] >= ? OR ([p].[Adi] BETWEEN ? AND ?) ) | 5,10,20"},
        {"01.03.2024 - 31.03.2024", KindDate, "( ([p].[Adi] BETWEEN ? AND ?) ) | 45352,45382"},
        {"", KindText, " | "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(show(predicate(QString::fromUtf8(c.cond), QStringLiteral("[p].[Adi]"), c.kind)), c.want) << c.cond;
}

TEST(GridFilterTest, RowsAndSubSelectsGoToTheMarkers)
{
    Row flag = textRow(QStringLiteral("[Aktif]"), QStringLiteral("       Yok"), QStringLiteral("BOOLEAN"));
    EXPECT_EQ(show(rowPredicate(flag)), "( [p].[Aktif] = False ) | ");  // untouched: filters on false
    flag.condition = QStringLiteral(" Var");
    EXPECT_EQ(show(rowPredicate(flag)), "( [p].[Aktif] = True ) | ");

    Row list = textRow(QStringLiteral("[Tur]"), QStringLiteral("A , C"), QStringLiteral("VALUELIST_TEXT"));
    list.picked = {QStringLiteral("A"), QStringLiteral("C-D")};
    EXPECT_EQ(show(rowPredicate(list)), "( [p].[Tur] = ? OR [p].[Tur] = ? ) | 'A','C-D'");
    list.allPicked = true;
    EXPECT_TRUE(rowPredicate(list).isEmpty());

    // Two columns of one other table share a sub-select; a second table gets its own.
    auto sub = [](const QString &tip, const QString &cond) {
        Row r;
        r.used = true;
        r.hasDataField = false;
        r.descriptor = Descriptor::parse(tip);
        r.table = bracketName(r.descriptor.table);
        r.field = bracketName(r.descriptor.field);
        r.dataType = r.descriptor.dataType;
        r.condition = cond;
        return r;
    };
    const QList<Row> rows = {
        textRow(QStringLiteral("[Adi]"), QStringLiteral("A*")),
        sub(QStringLiteral("Banka,Sube,TEXT,p.Kod,CariKod"), QStringLiteral("Merkez")),
        sub(QStringLiteral("Adres,Il,TEXT,p.Kod,CariKod"), QStringLiteral("İzmir")),
        sub(QStringLiteral("Banka,Bakiye,NUMERIC,p.Kod,CariKod"), QStringLiteral(">100")),
        textRow(QStringLiteral("[Soyadi]"), QStringLiteral("X")),
    };
    QList<Row> off = rows;
    off[4].used = false;  // an unmarked row is ignored whatever it holds
    EXPECT_EQ(show(apply(QStringLiteral("SELECT * FROM Cari p \u00B7ORDER BY p.Adi"), off)),
              "SELECT * FROM Cari p  WHERE ( [p].[Adi] LIKE ? ) AND ( [p].[Kod] IN ( SELECT [CariKod] FROM [Banka] "
              "WHERE ( [Banka].[Sube] = ? ) AND ( [Banka].[Bakiye] > ? ) ) ) AND ( [p].[Kod] IN ( SELECT [CariKod] "
              "FROM [Adres] WHERE ( [Adres].[Il] = ? ) ) ) ORDER BY p.Adi | 'A%','Merkez',100,'İzmir'");
    // A WHERE already there gets AND; no counted row removes the markers.
    EXPECT_EQ(show(apply(QStringLiteral("SELECT * FROM Cari p WHERE p.Kod > 0 \u00B7"), {rows[0]})),
              "SELECT * FROM Cari p WHERE p.Kod > 0  AND ( [p].[Adi] LIKE ? ) | 'A%'");
    EXPECT_EQ(show(apply(QStringLiteral("SELECT * FROM Cari p \u00B7ORDER BY p.Adi;"), {})),
              "SELECT * FROM Cari p ORDER BY p.Adi | ");
}

// ---------------------------------------------------------------- both engines

class GridFilterSqlTest : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::None; }
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        qx::DbConnection::setDataRoot(path());
        qx::DbStatus st;
        cn = qx::DbConnection::create(path(QStringLiteral("f.wdb")), GetParam(), &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Cari"),
                                                  QStringLiteral("Kod,TXT,10|Adi,TXT,50|Bakiye,DBL|Tarih,DATE|Aktif,BOOLEAN")));
        ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Banka"), QStringLiteral("CariKod,TXT,10|Sube,TXT,30")));
        struct R { const char *kod, *adi; double bakiye; int day; bool aktif; };
        const R rows[] = {
            {"C1", "ÖRNEK Ltd", 150, 45352, true},
            {"C2", "Ahmet", 50, 45360, false},
            {"C3", "O'Brien", 20, 45400, true},
            {"C4", "%50 İndirim", 300, 45382, false},
            {"C5", "Çiçek", 100, 45300, true},
        };
        for (const R &r : rows)
            ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO Cari (Kod, Adi, Bakiye, Tarih, Aktif) VALUES (?, ?, ?, ?, ?)"),
                                 {QString::fromUtf8(r.kod), QString::fromUtf8(r.adi), r.bakiye, double(r.day),
                                  r.aktif ? -1 : 0},
                                 &st))
                << st.message.toStdString();
        for (const char *const *b : {std::array<const char *, 2>{"C1", "Merkez"}.data(),
                                     std::array<const char *, 2>{"C3", "Merkez"}.data(),
                                     std::array<const char *, 2>{"C4", "Şube"}.data()})
            ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO Banka (CariKod, Sube) VALUES (?, ?)"),
                                 {QString::fromUtf8(b[0]), QString::fromUtf8(b[1])}, &st));
    }
    QString kods(const QList<Row> &rows)
    {
        const Sql s = apply(QStringLiteral("SELECT p.Kod FROM Cari AS p \u00B7ORDER BY p.Kod"), rows);
        qx::DbStatus st;
        QSqlQuery q;
        if (!cn->exec(s.text, s.params, &st, qx::ErrorPolicy::Report, &q))
            return QStringLiteral("error: ") + st.message + QStringLiteral(" in ") + s.text;
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(';'));
    }
    qx::DbConnectionPtr cn;
};

QUXOR_ENGINE_SUITE(GridFilterSqlTest);

TEST_P(GridFilterSqlTest, ConditionsGiveTheirRowsOnTheEngine)
{
    auto row = [](const char *field, const char *type, const char *cond) {
        Row r = textRow(QString::fromUtf8(field), QString::fromUtf8(cond), QString::fromUtf8(type));
        return r;
    };
    struct Case { const char *what; QList<Row> rows; const char *want; };
    const Case cases[] = {
        {"prefix in lower case, Turkish letters", {row("[Adi]", "TEXT", "ör*")}, "C1"},
        {"a quote matches itself", {row("[Adi]", "TEXT", "O'Brien")}, "C3"},
        {"a percent sign matches itself", {row("[Adi]", "TEXT", "%50*")}, "C4"},
        {"a percent sign is no wildcard", {row("[Adi]", "TEXT", "%*")}, "C4"},
        {"Ç sorts after C in a range", {row("[Adi]", "TEXT", "A-D")}, "C2;C5"},
        {"a prefix or a range", {row("[Adi]", "TEXT", "A*,B-D")}, "C2;C5"},
        {"a prefix or a range of numbers", {row("[Bakiye]", "NUMERIC", ">=150,10-20")}, "C1;C3;C4"},
        {"numbers", {row("[Bakiye]", "NUMERIC", ">=100 , 20")}, "C1;C3;C4;C5"},
        {"not equal", {row("[Bakiye]", "NUMERIC", "<>50")}, "C1;C3;C4;C5"},
        {"dates as day numbers", {row("[Tarih]", "DATE", "01.03.2024 - 31.03.2024")}, "C1;C2;C4"},
        {"a flag", {row("[Aktif]", "BOOLEAN", " Var")}, "C1;C3;C5"},
        {"an untouched flag filters on false", {row("[Aktif]", "BOOLEAN", "       Yok")}, "C2;C4"},
        {"two rows", {row("[Aktif]", "BOOLEAN", " Var"), row("[Bakiye]", "NUMERIC", "<100")}, "C3"},
        {"nothing counted", {}, "C1;C2;C3;C4;C5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kods(c.rows).toStdString(), c.want) << c.what;

    // A column of another table, through its sub-select; a drop-down value with a quote.
    Row sube;
    sube.used = true;
    sube.hasDataField = false;
    sube.descriptor = Descriptor::parse(QStringLiteral("Banka,Sube,TEXT,p.Kod,CariKod"));
    sube.table = bracketName(sube.descriptor.table);
    sube.field = bracketName(sube.descriptor.field);
    sube.dataType = QStringLiteral("TEXT");
    sube.condition = QStringLiteral("merkez");
    EXPECT_EQ(kods({sube}), QStringLiteral("C1;C3"));
    Row drop = row("[Adi]", "DROPDOWN_TEXT", "O'Brien , %50 İndirim");
    drop.picked = {QStringLiteral("O'Brien"), QStringLiteral("%50 İndirim")};
    EXPECT_EQ(kods({drop, sube}), QStringLiteral("C3"));
}

TEST_P(GridFilterSqlTest, ApplyReReadsTheGridFromItsTagAndCancelShowsAllAgain)
{
    GridControl grid;
    for (const char *f : {"Kod", "Adi", "Bakiye"}) {
        GridColumn *c = grid.columns().add(QString::fromLatin1(f).toLower());
        c->setDataField(QString::fromLatin1(f));
        c->setCaption(QString::fromLatin1(f));
    }
    grid.setDataMode(1);
    grid.setTag(QStringLiteral("SELECT Kod, Adi, Bakiye FROM Cari \u00B7ORDER BY Kod"));
    grid.resize(400, 200);
    grid.show();
    clsGridEX gx;
    gx.init(&grid);
    DbGridConnection db(cn);
    ASSERT_TRUE(gx.rebindEX(&db, QStringLiteral("SELECT Kod, Adi, Bakiye FROM Cari ORDER BY Kod")));
    ASSERT_EQ(gx.itemCount(), 5);
    const AliasMap map = AliasMap::fromSql(grid.tag());
    Row r = textRow(columnFieldName(gx, 3), QStringLiteral(">=100"), columnDataType(gx, 3));
    r.table = columnQualifier(gx, map, 3);
    EXPECT_EQ(r.table, QStringLiteral("[cari]"));
    EXPECT_EQ(r.dataType, QStringLiteral("NUMERIC"));
    ASSERT_TRUE(gx.filterApply({r}));
    ASSERT_EQ(gx.itemCount(), 3);
    EXPECT_EQ(gx.valueRC(1, QStringLiteral("kod")), QVariant(QStringLiteral("C1")));
    gx.rebind(true);  // the bound values are kept for a re-read
    EXPECT_EQ(gx.itemCount(), 3);
    ASSERT_TRUE(gx.filterCancel());
    EXPECT_EQ(gx.itemCount(), 5);
}
