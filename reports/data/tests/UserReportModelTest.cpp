/*
 * Checks the user report model from the choice of fields to the finished query, its files and its
 * formulas. The first suite works on the shipped catalogue: fields are moved into a report,
 * buildQuery joins their tables along the tree, prTabloKopyala copies those tables into a work
 * database, and the query runs there. The plain tests need no database; they set up a small tree
 * or add fields directly and look at the clauses, formula results, names and placeholders. In
 * both, buildQuery has to run before the link and condition clauses are read, since it fills them.
 */
#include "ReportDataSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/services/MdlQuxorGenel_Expression.h"
#include "reports/data/UserReportModel.h"

#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {

// ---------------------------------------------------------------- on the shipped catalogue

class UserReportQuery : public ReportDataTest
{
protected:
    // Moves the fields of these keys into the report, in this order.
    void use(UserReportModel &m, const QStringList &keys)
    {
        // All positions are looked up before anything moves, because a field that enters the
        // report leaves the available list and would shift the ones after it. The 0 passed below
        // is the direction into the report.
        QList<int> rows;
        for (const QString &k : keys) {
            const int i = m.availableIndex(k);
            // An ASSERT here ends only this helper; the calling test goes on with its next line.
            ASSERT_GE(i, 0) << k.toStdString();
            rows << i;
        }
        ASSERT_EQ(m.MoveSelectedItems(0, rows), int(keys.size()));
    }
    // Gives each row as one string with its cells joined by a bar, for example 120|Borç. Rows come
    // in the order the query returns them.
    QStringList rowsOf(const qx::DbConnectionPtr &cn, const QString &sql)
    {
        QSqlQuery q;
        qx::DbStatus st;
        EXPECT_TRUE(cn->exec(sql, {}, &st, qx::ErrorPolicy::Report, &q)) << st.message.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Three vouchers, of which one is complete: 1 is in force, 2 has Kontrol False, and 0 has the
    // row number 0.
    void vouchers()
    {
        run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '100.01', 'Merkez Kasa' ), "
                           "( '600.01', 'Yurtiçi Satışlar' )"));
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES "
                           "( 1, True, ?, 'Satış' ), ( 2, False, ?, 'İptal' ), ( 0, True, ?, 'Sıfır' )"),
            {day(2024, 3, 5), day(2024, 3, 6), day(2024, 1, 1)});
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                           "( 1, 1, '100.01', 0, 120 ), ( 2, 1, '600.01', 1, 120 ), ( 3, 2, '100.01', 0, 99 ), "
                           "( 4, 0, '100.01', 0, 5 )"));
    }
};

TEST_P(UserReportQuery, RootChildAndGrandchildBuildThePathAndTheQuery)
{
    UserReportModel m;
    ASSERT_TRUE(m.KokTabloDoldur().contains(QStringLiteral("Yevmiye Fişleri")));
    ASSERT_TRUE(m.AgacDoldur(QStringLiteral("Yevmiye Fişleri")));
    // Each pair is one step between two table numbers, so 1-2,2-3 goes from table 1 through 2 to
    // 3.
    EXPECT_EQ(m.YolBul(1, 3, 0).toString(), QStringLiteral("1-2,2-3"));
    EXPECT_EQ(m.YolBul(3, 5, 0).toString(), QStringLiteral("3-2,2-4,4-5")) << "up to the parent, down the siblings";
    use(m, {QStringLiteral("MUH_YevmiyeAna.Tarih"), QStringLiteral("MUH_HesapPlani.[Hesap Adı]"),
            QStringLiteral("MUH_YevmiyeDetay.Tutar")});
    // The virtual field has no column in any table. In the query it becomes the constant 1 under
    // the name K4, as the fourth field, and its formula is worked out apart from the SQL.
    ASSERT_TRUE(m.SanalAlan_Ekle(QStringLiteral("İki Kat"), QStringLiteral("{Yevmiye Detay.Tutar} * 2")));
    const QString sql = m.buildQuery();
    // The tables in FROM follow the order of the fields, so MUH_HesapPlani stands before the
    // detail table it is linked through. The spaces and the closing middle dot belong to the
    // expected text.
    EXPECT_EQ(sql, QStringLiteral("SELECT MUH_YevmiyeAna.Tarih AS [Tarih], MUH_HesapPlani.[Hesap Adı] AS [Hesap Adı], "
                                  "MUH_YevmiyeDetay.Tutar AS [Tutar], 1 AS [K4] "
                                  "FROM MUH_YevmiyeAna, MUH_HesapPlani, MUH_YevmiyeDetay "
                                  "WHERE (MUH_YevmiyeDetay.YevmiyeRowID = MUH_YevmiyeAna.RowID) AND "
                                  "(MUH_HesapPlani.[Hesap Kodu] = MUH_YevmiyeDetay.[Hesap Kodu]) AND "
                                  "( (MUH_YevmiyeAna.Kontrol = True) AND ([MUH_YevmiyeAna].[RowID]>0)) AND "
                                  "([MUH_YevmiyeDetay].[RowID]>0 )  ") +
                       QChar(0x00B7) + QLatin1Char(' '));

    vouchers();
    QString err;
    ASSERT_TRUE(m.prTabloKopyala(sql, &err)) << err.toStdString();
    ASSERT_TRUE(m.workDb());
    // The query runs on the copies in the work database, after DBSQLPrepare has turned the stored
    // text into runnable SQL. The last cell is the constant 1 of the virtual field, not its
    // result.
    EXPECT_EQ(rowsOf(m.workDb(), mdlDatabaseAdo::DBSQLPrepare(sql) + QStringLiteral(" ORDER BY Tutar")),
              QStringList({QStringLiteral("%1|Merkez Kasa|120|1").arg(day(2024, 3, 5)),
                           QStringLiteral("%1|Yurtiçi Satışlar|120|1").arg(day(2024, 3, 5))}))
        << "the cancelled voucher and the row-number 0 lines stay out";
    // Later runs take the copies already made: a row added since is not seen.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                       "( 9, 1, '100.01', 0, 1 )"));
    ASSERT_TRUE(m.prTabloKopyala(sql, &err));
    EXPECT_EQ(rowsOf(m.workDb(), mdlDatabaseAdo::DBSQLPrepare(sql)).size(), 2);
    // Kept before the work database is deleted, so the check afterwards does not depend on what
    // the model still knows.
    const QString work = m.workDbPath();
    m.Del_RprMukFile();
    EXPECT_FALSE(qx::DbConnection::exists(work, GetParam()));
}

TEST_P(UserReportQuery, LookupFieldsJoinTheirTableAndStockDropsTheRowNumberCondition)
{
    UserReportModel m;
    ASSERT_TRUE(m.AgacDoldur(QStringLiteral("Yevmiye Fişleri")));
    use(m, {QStringLiteral("MUH_YevmiyeDetay.Tutar"), QStringLiteral("MUH_XX_BA.[Adı]")});
    const QString sql = m.buildQuery();
    // The lookup table joins through its own link, from its RowId to the BA of the detail line.
    EXPECT_EQ(m.linkClause(), QStringLiteral("(MUH_XX_BA.RowId = MUH_YevmiyeDetay.BA)"));
    vouchers();
    QString err;
    ASSERT_TRUE(m.prTabloKopyala(sql, &err)) << err.toStdString();
    // All four lines come back, also those of vouchers 2 and 0, because MUH_YevmiyeAna is not in
    // the query and its conditions are not either. BA 0 finds Borç and 1 finds Alacak, and the
    // second sort key settles the order of the two lines of 120.
    EXPECT_EQ(rowsOf(m.workDb(), mdlDatabaseAdo::DBSQLPrepare(sql) + QStringLiteral(" ORDER BY Tutar, [Adı]")),
              QStringList({QStringLiteral("5|Borç"), QStringLiteral("99|Borç"), QStringLiteral("120|Alacak"),
                           QStringLiteral("120|Borç")}))
        << "lines without the root keep no condition of the root";

    UserReportModel s;
    ASSERT_TRUE(s.AgacDoldur(QStringLiteral("Yevmiye Fişleri")));
    // With STK_Hareket in the report the conditions on RowID are left out, while the root's own
    // Kontrol condition stays.
    use(s, {QStringLiteral("MUH_YevmiyeAna.Tarih"), QStringLiteral("STK_Hareket.Miktar")});
    // The returned text is not needed here; the call fills the condition clause read below.
    s.buildQuery();
    EXPECT_FALSE(s.conditionClause().contains(QLatin1String("[RowID]>0")));
    EXPECT_TRUE(s.conditionClause().contains(QLatin1String("MUH_YevmiyeAna.Kontrol = True")));
}

TEST_P(UserReportQuery, FilesRoundTripAndACraftedFileReadsNothingOutsideTheCatalogue)
{
    UserReportModel m;
    ASSERT_TRUE(m.AgacDoldur(QStringLiteral("Hesap Planı")));
    use(m, {QStringLiteral("MUH_HesapPlani.[Hesap Kodu]"), QStringLiteral("MUH_YevmiyeDetay.Tutar")});
    // A changed caption and a hidden field differ from what the catalogue gives, so they can only
    // come back through the file.
    m.used()[1].setAlan_KullaniciTanimi(QStringLiteral("Satır Tutarı"));
    m.used()[0].setAlan_Visible(false);
    ASSERT_TRUE(m.SanalAlan_Ekle(QStringLiteral("Mutlak"), QStringLiteral("MUTLAK({Yevmiye Detay.Tutar})")));
    m.header[2] = QStringLiteral("¥Aktif Yıl¥ yılı ¥İşveren Adı¥");
    m.footer[3] = QStringLiteral("¥Vergi Sicil No¥");
    UserReportFile file = m.fileContent();
    file.groups = {{QStringLiteral("MUH_HesapPlani.[Hesap Kodu]"), -1}};
    // The sort key names a virtual field, which has no table in front of its name.
    file.sortKeys = {{QStringLiteral("Mutlak"), 1}};
    file.query = m.buildQuery();
    // The local variable hides the fixture's path(), hence the this->.
    const QString path = this->path(QStringLiteral("hesap.rpr"));
    ASSERT_TRUE(UserReportModel::writeFile(path, file));

    UserReportFile back;
    ASSERT_TRUE(UserReportModel::readFile(path, &back));
    EXPECT_EQ(back.groups, file.groups);
    EXPECT_EQ(back.sortKeys, file.sortKeys);
    UserReportModel r;
    QStringList missing;
    // The new model has no tree yet; applyFile loads it by the report type in the file and then
    // takes the columns over.
    ASSERT_TRUE(r.applyFile(back, &missing));
    EXPECT_TRUE(missing.isEmpty());
    ASSERT_EQ(r.used().size(), 3);
    EXPECT_EQ(r.used()[0].Alan_Key(), QStringLiteral("MUH_HesapPlani.[Hesap Kodu]"));
    EXPECT_FALSE(r.used()[0].Alan_Visible());
    EXPECT_EQ(r.used()[1].Alan_KullaniciTanimi(), QStringLiteral("Satır Tutarı"));
    EXPECT_TRUE(r.used()[2].Alan_Sanal());
    EXPECT_EQ(r.used()[2].Alan_Formul(), QStringLiteral("MUTLAK({Yevmiye Detay.Tutar})"));
    EXPECT_EQ(r.header[2], QStringLiteral("¥Aktif Yıl¥ yılı ¥İşveren Adı¥")) << "placeholders stay as written";
    EXPECT_EQ(r.footer[3], QStringLiteral("¥Vergi Sicil No¥"));
    EXPECT_EQ(r.availableIndex(QStringLiteral("MUH_YevmiyeDetay.Tutar")), -1) << "a used field is no longer offered";
    // The query is built again from the restored fields and must match the saved text letter for
    // letter.
    EXPECT_EQ(r.buildQuery(), file.query);

    // A file naming a table outside the catalogue and carrying SQL of its own.
    UserReportFile crafted = back;
    crafted.columns.insert(0, UserReportColumn{QStringLiteral("MUH_Firma.[Şifre]"), false, {}, {}, true, 0});
    crafted.query = QStringLiteral("DELETE FROM MUH_HesapPlani ·");
    // This is the row the DELETE in the file would remove; the count of 1 at the end shows that
    // the statement was not run.
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '100', 'Kasa' )"));
    UserReportModel c;
    missing.clear();
    // An unknown column does not stop the file from loading: it is left out and its key is put in
    // missing, while the other columns are taken over.
    ASSERT_TRUE(c.applyFile(crafted, &missing));
    EXPECT_EQ(missing, QStringList{QStringLiteral("MUH_Firma.[Şifre]")});
    // buildQuery works from the model's fields alone, so the query text carried by the file plays
    // no part.
    const QString sql = c.buildQuery();
    EXPECT_FALSE(sql.contains(QLatin1String("MUH_Firma")));
    ASSERT_TRUE(c.prTabloKopyala(sql));
    EXPECT_FALSE(c.workDb()->tableExists(QStringLiteral("MUH_Firma")));
    EXPECT_EQ(value(year(), QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani")).toInt(), 1);

    // An unknown report type loads no catalogue field at all.
    crafted.reportType = QStringLiteral("MUH_Firma");
    UserReportModel u;
    missing.clear();
    EXPECT_FALSE(u.applyFile(crafted, &missing));
    // The three are the added MUH_Firma column and the two catalogue fields, which cannot be found
    // without a tree. The virtual field is not counted as missing.
    EXPECT_EQ(missing.size(), 3);
    EXPECT_EQ(u.buildQuery(), QString()) << "only the virtual field is left, which needs no table";
}

QUXOR_ENGINE_SUITE(UserReportQuery);

// ---------------------------------------------------------------- trees without a database

// Kok 1 the root; Cocuk 2 its child; Torun 3 the child's child; Kardes 4
// another child of the root, whose link names Torun too.
UserReportModel *treeModel()
{
    // Each entry holds the table, the number of its parent counted from 1 (0 for the root), the
    // link to other tables and the table's own condition. The caller owns the model.
    auto *m = new UserReportModel;
    m->setTree({{QStringLiteral("Kok"), 0, QString(), QStringLiteral("Kok.x = 1")},
                {QStringLiteral("Cocuk"), 1, QStringLiteral("Cocuk.k = Kok.id"), QString()},
                {QStringLiteral("Torun"), 2, QStringLiteral("Torun.c = Cocuk.id"), QStringLiteral("Torun.y = 2")},
                {QStringLiteral("Kardes"), 1, QStringLiteral("Kardes.k = Kok.id AND Kardes.t = Torun.id"), QString()}});
    return m;
}

// Puts a field straight into the used list without a catalogue, so the made-up tables of these
// tests will do. The key is table and column joined by a dot, such as Kok.v.
void addField(UserReportModel &m, const QString &table, const QString &column)
{
    UserReportModel::AlanEkle(m.used(), QString(), column, table, table, table + QLatin1Char('.') + column, QString(),
                              QString(), QString(), QString(), true, false, QString());
}

TEST(UserReportPaths, TablesJoinAlongTheTree)
{
    // FROM lists the tables of the fields first and then those the path adds: Kok and Torun are
    // used, so Cocuk comes last. In the sibling case the path leads up to Kok and down to Kardes.
    // Torun comes in only because the link of Kardes names it, and its own link to Cocuk is not
    // added.
    struct Case {
        const char *name;
        QStringList tables;
        const char *links;
        const char *from;
    } cases[] = {
        {"OneTableNeedsNoPath", {"Cocuk"}, "", "Cocuk"},
        {"GrandchildJoinsThroughTheChild", {"Kok", "Torun"}, "(Cocuk.k = Kok.id) AND (Torun.c = Cocuk.id)", "Kok, Torun, Cocuk"},
        {"SiblingsGoUpAndDown", {"Cocuk", "Kardes"}, "(Cocuk.k = Kok.id) AND (Kardes.k = Kok.id AND Kardes.t = Torun.id)",
         "Cocuk, Kardes, Kok, Torun"},
    };
    for (const Case &c : cases) {
        // A new model for each case, since the fields of the case before would otherwise stay in
        // the report.
        std::unique_ptr<UserReportModel> m(treeModel());
        for (const QString &t : c.tables)
            addField(*m, t, QStringLiteral("v"));
        m->buildQuery();
        EXPECT_EQ(m->linkClause().toStdString(), c.links) << c.name;
        QStringList from;
        for (const KullanilanTablo &t : m->queryTables())
            from << t.TabloAdi;
        EXPECT_EQ(from.join(QStringLiteral(", ")).toStdString(), c.from)
            << c.name << ": a table named inside a link joins as well";
    }
}

TEST(UserReportPaths, ConditionsAndRepeatedLinks)
{
    std::unique_ptr<UserReportModel> m(treeModel());
    addField(*m, QStringLiteral("Kok"), QStringLiteral("v"));
    addField(*m, QStringLiteral("Torun"), QStringLiteral("v"));
    // A lookup whose link repeats a tree link in other letter case adds nothing.
    m->used()[1].setAlan_YardimciTabloLinki(QStringLiteral("torun.C = cocuk.ID"));
    m->buildQuery();
    EXPECT_EQ(m->linkClause(), QStringLiteral("(Cocuk.k = Kok.id) AND (Torun.c = Cocuk.id)"));
    // The condition clause starts with the links and goes on with the tables' own conditions.
    // Cocuk has none and adds nothing, not even an empty pair of brackets.
    EXPECT_EQ(m->conditionClause(),
              QStringLiteral("(Cocuk.k = Kok.id) AND (Torun.c = Cocuk.id) AND ( Kok.x = 1) AND (Torun.y = 2 ) "));
    // Two fields of one name get result columns of their own.
    EXPECT_EQ(m->columnName(0), QStringLiteral("v"));
    EXPECT_EQ(m->columnName(1), QStringLiteral("v_2"));
    EXPECT_TRUE(m->prQuery_str().startsWith(QStringLiteral("SELECT Kok.v AS [v], Torun.v AS [v_2] FROM ")));
    // Without a tree there is no path and no table, so the path is an invalid value and the query
    // is empty; neither call may fail on it.
    UserReportModel none;
    EXPECT_FALSE(none.YolBul(1, 2, 0).isValid());
    EXPECT_EQ(none.buildQuery(), QString());
}

// ---------------------------------------------------------------- formulas

struct FormulaCase {
    const char *name;
    const char *formula;
    QVariant expected;   // invalid: the cell fails
};

TEST(UserReportFormulas, EvaluateAsTheSharedCheckerWritesThem)
{
    UserReportModel m;
    addField(m, QStringLiteral("T"), QStringLiteral("Tutar"));
    addField(m, QStringLiteral("T"), QStringLiteral("Ad"));
    addField(m, QStringLiteral("T"), QStringLiteral("Eksi"));
    // The values stand in the order of the fields above: the callback gets the field's position,
    // so column 2 is Eksi with -9.
    const QVariantList row{12.5, QStringLiteral("Ka\"sa"), -9.0};
    // Some results traced: 2 + 3 * 2 ^ 2 is 2 + 3 * 4 = 14. In 10 - 2 ^ 2 the power comes first,
    // giving 10 - 4 = 6; a sign taken along with the 2 would give 14. Ka"sa has five characters,
    // and the length without its quote is 4. SIRA_NO() is the row number, 3 in the loop below, so
    // times 10 it gives 30.
    const FormulaCase cases[] = {
        {"ReferenceTimesTwo", "{T.Tutar} * 2", 25.0},
        {"Precedence", "2 + 3 * 2 ^ 2", 14.0},
        {"Parentheses", "(2 + 3) * 2", 10.0},
        {"SubtractionBindsTheSign", "10 - 2 ^ 2", 6.0},
        {"Mutlak", "MUTLAK({T.Eksi})", 9.0},
        {"MutlakOfTextIsZero", "MUTLAK({T.Ad})", 0.0},
        {"Karekok", "KAREKÖK(MUTLAK({T.Eksi}))", 3.0},
        {"UzunlukCountsWithoutQuotes", "UZUNLUK({ T.Ad })", 4.0},
        {"UzunlukOfAText", "UZUNLUK(\"abcd\")", 4.0},
        {"EgerGivesAText", "EĞER({T.Tutar} > 0, \"Borç\", \"Alacak\")", QStringLiteral("Borç")},
        {"EgerFalseBranch", "EĞER({T.Eksi} > 0, 1, 2)", 2.0},
        {"SiraNo", "SIRA_NO() * 10", 30.0},
        {"LowerCaseName", "mutlak(0 - 4)", 4.0},
        {"UnknownReferenceLeavesAGapAndFails", "{Yok.Alan} + 1", QVariant()},
        {"KarekokOfANegativeFails", "KAREKÖK({T.Eksi})", QVariant()},
        {"EgerWithTwoPartsFails", "EĞER(1, 2)", QVariant()},
        {"EgerOnATextFails", "EĞER(\"a\", 1, 2)", QVariant()},
    };
    for (const FormulaCase &c : cases) {
        QString f = QString::fromUtf8(c.formula);
        // Rewrites the formula in place into the form that evaluateCell takes, so the two must run
        // in this order.
        ASSERT_TRUE(MdlQuxorGenel::gf_bln_syntaxModifier(f)) << c.name;
        bool failed = false;
        const QVariant v = m.evaluateCell(f, 3, [&](int col) { return row.value(col); }, &failed);
        if (!c.expected.isValid()) {
            EXPECT_TRUE(failed) << c.name << " gave " << v.toString().toStdString();
            // For a cell that fails only the flag counts; its value is not compared.
            continue;
        }
        EXPECT_FALSE(failed) << c.name;
        EXPECT_EQ(v, c.expected) << c.name << " gave " << v.toString().toStdString();
    }
    // Starts as true to show that evaluateCell clears the flag itself. A blank formula is no
    // failure, but its value is invalid.
    bool failed = true;
    EXPECT_FALSE(m.evaluateCell(QStringLiteral("  "), 1, {}, &failed).isValid()) << "an empty formula sets nothing";
    EXPECT_FALSE(failed);
}

TEST(UserReportFormulas, ReferencesAreReplacedEvenWhenValuesAreLonger)
{
    UserReportModel m;
    addField(m, QStringLiteral("T"), QStringLiteral("A"));
    // Each reference is shorter than the number that replaces it, so the later ones move to the
    // right during the work and must still be found. Spaces and letter case inside the braces do
    // not matter. The number keeps all its digits, where six significant ones would give
    // 1.23457e+06.
    const QString text = m.FormulIsle(QStringLiteral("{T.A}+{T.A}+{ t.a }"), [](int) { return 1234567.25; });
    EXPECT_EQ(text, QStringLiteral("1234567.25+1234567.25+1234567.25"));
}

TEST(UserReportFields, VirtualFieldsAndMovesBack)
{
    UserReportModel m;
    addField(m, QStringLiteral("T"), QStringLiteral("A"));
    addField(m, QStringLiteral("T"), QStringLiteral("B"));
    addField(m, QStringLiteral("T"), QStringLiteral("C"));
    // The spaces around the name are cut off before it is stored, as the checks below show.
    ASSERT_TRUE(m.SanalAlan_Ekle(QStringLiteral(" Fark "), QStringLiteral("{T.B} - 1")));
    EXPECT_FALSE(m.SanalAlan_Ekle(QStringLiteral("FARK"), QStringLiteral("1"))) << "names ignore letter case";
    EXPECT_EQ(m.used().last().Alan_Adi(), QStringLiteral("Fark"));
    EXPECT_EQ(m.used().last().Alan_SanalAlanAdi(), QStringLiteral("Sanal.Fark"));
    EXPECT_EQ(m.used().last().Alan_UnboundCaption(), QStringLiteral("[Sanal] . [Fark]"));
    QStringList refused;
    // Direction 1 takes fields out of the report. A and C go; B stays because the formula of Fark
    // uses it, and only B is reported as refused. Fark itself stays without a message, which
    // leaves two fields.
    EXPECT_EQ(m.MoveSelectedItems(1, {0, 1, 2, 3}, &refused), 2) << "the used field and the virtual field stay";
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(), QStringLiteral("[T] . [B]   Adlı Alan   [Sanal] . [Fark]   Alanının İçinde Kullanılmış!.."));
    EXPECT_EQ(m.used().size(), 2);
    QString name = QStringLiteral("Fark"), formula = QStringLiteral("2");
    // Fark now stands at position 1, behind B, and keeps its name while the formula changes.
    EXPECT_EQ(m.SanalAlan_Guncelle(name, formula), 1);
    EXPECT_EQ(m.used()[1].Alan_Formul(), QStringLiteral("2"));
    m.SanalAlan_Sil(1);
    EXPECT_EQ(m.used().size(), 1);
}

TEST(UserReportFiles, NamesAndPlaceholders)
{
    // The second text is the message key expected for a refused name; an empty key marks a valid
    // one. A blank name has a key of its own, while path parts and the .rpr ending share another.
    struct { const char *name; const char *key; } cases[] = {
        {"Aylık Satışlar", ""}, {"  ", "kulRpr_adBos"}, {"a\\b", "kulRpr_adHatali"},
        {"../x", "kulRpr_adHatali"}, {"rapor.rpr", "kulRpr_adHatali"},
    };
    for (const auto &c : cases) {
        // Declared inside the loop, so a valid name is seen to leave the key empty.
        QString key;
        EXPECT_EQ(UserReportModel::validReportName(QString::fromUtf8(c.name), &key), !*c.key) << c.name;
        EXPECT_EQ(key.toStdString(), c.key) << c.name;
    }
    UserReportModel m;
    m.setPlaceholderValues(QStringLiteral("2024"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                           QStringLiteral("Kadıköy"), QStringLiteral("1234567890"));
    // Placeholders are matched with their letter case: ¥aktif yıl¥ stays as it is, and so does the
    // unknown ¥Aktif Ay¥.
    EXPECT_EQ(m.TextIsle(QStringLiteral("¥Aktif Yıl¥ - ¥İşveren Adı¥ ¥İşveren Soyadı¥ / ¥Vergi Daire Adı¥ "
                                        "¥Vergi Sicil No¥ ¥aktif yıl¥ ¥Aktif Ay¥")),
              QStringLiteral("2024 - Ayşe Yılmaz / Kadıköy 1234567890 ¥aktif yıl¥ ¥Aktif Ay¥"));
    UserReportFile f;
    EXPECT_FALSE(UserReportModel::readFile(QStringLiteral("/nonexistent/x.rpr"), &f));
}

}  // namespace
