/*
 * Builds a user-defined report: it picks a report type's table tree and fields from the KulTnmRpr
 * catalogue, turns the chosen fields into one SELECT, and evaluates the formulas of virtual fields
 * row by row. Loading a type fills agac_ and mevcut_, and fields then move between mevcut_ and
 * kullan_, whose order is the column order. buildQuery works from kullan_ through tablolar_,
 * linkClause_ and kosul_, so its steps depend on each other's results. prTabloKopyala copies the
 * tables of such a query into a temporary work database, which Del_RprMukFile removes. The layout
 * travels to and from a JSON file by way of UserReportFile.
 */
#include "reports/data/UserReportModel.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlQuery>

#include <cmath>

namespace {

// Written into each report file and compared exactly by readFile, so changing this text makes
// files saved earlier unreadable.
const QString kUrmFormat = QStringLiteral("QUXOR Kullanıcı Tanımlı Rapor");

// Removes one outer pair of brackets, so "[Stok Adı]" gives "Stok Adı". Text with just one of the
// two brackets is merely trimmed.
QString urmUnbracket(QString s)
{
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// Formats a result so that it can go back into an expression: up to 15 significant digits, a point
// as decimal mark and a capital E, so 1e+20 becomes "1E+20".
QString urmNumberText(double v)
{
    // Negative zero compares equal to 0 too, so it comes out as "0" and not "-0".
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// The number a text starts with ("" gives 0); false when it starts with none.
bool urmLeadingNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    bool digits = false;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.'))) {
        digits = digits || t.at(end).isDigit();
        ++end;
    }
    // The exponent counts only if a digit follows it. "3E+2" is read whole and gives 300, while
    // "3E" or "3E+" stops before the E and gives 3.
    if (digits && end < t.size() && (t.at(end) == QLatin1Char('E') || t.at(end) == QLatin1Char('e'))) {
        int e = end + 1;
        if (e < t.size() && (t.at(e) == QLatin1Char('-') || t.at(e) == QLatin1Char('+')))
            ++e;
        if (e < t.size() && t.at(e).isDigit()) {
            while (e < t.size() && t.at(e).isDigit())
                ++e;
            end = e;
        }
    }
    if (!digits)
        return false;
    bool ok = false;
    *value = t.left(end).toDouble(&ok);
    return ok;
}

QStringList urmTexts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

}  // namespace

UserReportModel::UserReportModel(const QString &moduleName) : module_(moduleName) {}

UserReportModel::~UserReportModel() { Del_RprMukFile(); }

// A connection held in catalogue_ takes precedence; without one the lookup falls back to
// connection 2 of mdlQuxorDB. The result can be null, which is why the callers test it before use.
qx::DbConnectionPtr UserReportModel::catalogue() const
{
    return catalogue_ ? catalogue_ : mdlQuxorDB::puCn_ado(2);
}

// ================================================================ report types and fields

QStringList UserReportModel::KokTabloDoldur()
{
    // Reloads types_ and returns the same names in the same order. If the catalogue cannot be
    // read, both stay empty, so a caller cannot tell this from a catalogue without types.
    QX_TRACE("FrmQxrKulTnmRapor", "KokTabloDoldur");
    types_.clear();
    QStringList names;
    qx::DbConnectionPtr cn = catalogue();
    QSqlQuery q;
    qx::DbStatus st;
    // Grouping gives one row per type, and sorting by the lowest RowID keeps the order in which
    // the types were entered rather than an alphabetical one.
    if (!cn || !cn->exec(QStringLiteral("SELECT [Kök], MIN(RowID) AS ilk FROM KulTnmRpr WHERE [Modül] = ? AND Tip = ? "
                                        "GROUP BY [Kök] ORDER BY 2"),
                         {module_, QStringLiteral("Ağaç")}, &st, qx::ErrorPolicy::Swallow, &q))
        return names;
    while (q.next()) {
        names << q.value(0).toString();
        KokTabloEkle(names.last());
    }
    return names;
}

void UserReportModel::KokTabloEkle(const QString &type)
{
    ClsItemGenel item;
    item.setKokTablo_Adi(type);
    types_.append(item);
}

// Makes type the current report type and loads its tables into agac_. The old tree and both field
// lists are dropped even when the query fails. An empty type leaves everything empty and counts as
// success.
bool UserReportModel::AgacDoldur(const QString &type)
{
    QX_TRACE("FrmQxrKulTnmRapor", "AgacDoldur");
    type_ = type;
    agac_.clear();
    bool ok = true;
    if (!type.isEmpty()) {
        qx::DbConnectionPtr cn = catalogue();
        QSqlQuery q;
        qx::DbStatus st;
        // The RowID order carries meaning: ParentIndex refers to a node by its 1-based position in
        // this result, so another order would attach tables to the wrong parents.
        ok = cn && cn->exec(QStringLiteral("SELECT [Tablo Adı], ParentIndex, DirectLink, [Özel Koşul] FROM KulTnmRpr "
                                           "WHERE [Modül] = ? AND Tip = ? AND [Kök] = ? ORDER BY RowID"),
                            {module_, QStringLiteral("Ağaç"), type}, &st, qx::ErrorPolicy::Swallow, &q);
        while (ok && q.next())
            agac_.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    }
    // Must come after the tree is filled, because the field query is limited to the tables found
    // in agac_.
    AlanlariYenile();
    return ok;
}

void UserReportModel::AlanlariYenile()
{
    // Both lists go together, since a field sits in one or the other. Virtual fields in kullan_
    // are lost here as well.
    mevcut_.clear();
    kullan_.clear();
    if (!type_.isEmpty())
        MevcutAlanlariDoldur();
}

void UserReportModel::MevcutAlanlariDoldur()
{
    // Without tables the IN list below would be empty, which is not valid SQL.
    if (agac_.isEmpty())
        return;
    // One placeholder is made for each tree table: three tables give "?, ?, ?" and five
    // parameters, the module and the "Alan" type coming first to match the order in the WHERE
    // clause.
    QStringList marks;
    QVariantList params{module_, QStringLiteral("Alan")};
    for (const AgacDugum &n : agac_) {
        marks << QStringLiteral("?");
        params << n.TabloAdi;
    }
    qx::DbConnectionPtr cn = catalogue();
    QSqlQuery q;
    qx::DbStatus st;
    if (!cn || !cn->exec(QStringLiteral("SELECT [Tablo Adı], [Tablo Caption], [Alan Adı], [Yardımcı Tablo], "
                                        "[Yardımcı Tablo Alanı], DirectLink FROM KulTnmRpr WHERE [Modül] = ? AND "
                                        "Tip = ? AND [Tablo Adı] IN ( ") +
                             marks.join(QStringLiteral(", ")) + QStringLiteral(" ) ORDER BY RowID"),
                         params, &st, qx::ErrorPolicy::Swallow, &q))
        return;
    while (q.next()) {
        const QString table = q.value(0).toString(), caption = q.value(1).toString(), name = q.value(2).toString();
        const QString lookup = q.value(3).toString().trimmed(), lookupCol = q.value(4).toString();
        const QString link = q.value(5).toString();
        // A field with a lookup table is read from that table, so its SQL and key are
        // lookup.column while name and source table stay its own. Its caption is the field name
        // without the first and last character, so "[Cari]" gives "Cari".
        if (!lookup.isEmpty())
            MevcutAlanEkle(name, table, caption, lookup + QLatin1Char('.') + lookupCol, lookup, lookupCol, link,
                           name.mid(1, name.size() - 2), true);
        else
            MevcutAlanEkle(name, table, caption, table + QLatin1Char('.') + name, QString(), QString(), link,
                           QString(), true);
    }
}

// The SQL text doubles as the key, compared without regard to case. When two catalogue rows lead
// to the same expression, the one with the lower RowID stays.
void UserReportModel::MevcutAlanEkle(const QString &fieldName, const QString &table, const QString &tableCaption,
                                     const QString &fieldSql, const QString &lookupTable, const QString &lookupColumn,
                                     const QString &lookupLink, const QString &caption, bool visible)
{
    // The collection refuses a repeated key.
    if (availableIndex(fieldSql) >= 0)
        return;
    AlanEkle(mevcut_, fieldSql, fieldName, table, tableCaption, fieldSql, lookupTable, lookupColumn, lookupLink,
             caption, visible, false, QString());
}

// Puts brackets round a plain name for display, "Adı" becoming "[Adı]". Text that already holds an
// opening bracket or an " AS " is taken as finished SQL and returned unchanged.
QString UserReportModel::bracketed(const QString &text)
{
    if (text.contains(QLatin1Char('[')) || text.contains(QLatin1String(" AS "), Qt::CaseInsensitive))
        return text;
    QString s = text;
    if (!s.startsWith(QLatin1Char('[')))
        s.prepend(QLatin1Char('['));
    if (!s.endsWith(QLatin1Char(']')))
        s.append(QLatin1Char(']'));
    return s;
}

// Common constructor for catalogue and virtual fields. The caller deals with duplicates, as
// nothing is checked here.
void UserReportModel::AlanEkle(QList<ClsItemGenel> &collection, const QString &key, const QString &fieldName,
                               const QString &sourceTable, const QString &tableCaption, const QString &fieldSql,
                               const QString &lookupTable, const QString &lookupColumn, const QString &lookupLink,
                               const QString &caption, bool visible, bool isVirtual, const QString &formula)
{
    ClsItemGenel f;
    f.setAlan_Key(key);
    f.setAlan_Adi(fieldName);
    f.setAlan_KaynakTablo(sourceTable);
    f.setAlan_TabloCaption(tableCaption);
    f.setAlan_FieldSql(fieldSql);
    f.setAlan_YardimciTablo(lookupTable);
    f.setAlan_YardimciTabloAlani(lookupColumn);
    f.setAlan_YardimciTabloLinki(lookupLink);
    f.setAlan_KullaniciTanimi(caption);
    f.setAlan_Visible(visible);
    f.setAlan_Sanal(isVirtual);
    f.setAlan_Formul(formula);
    // This "caption.field" name is what formulas write between braces, as in {Stok.Miktar}.
    // FormulIsle and Sanal_Alanda_Kullanilmissa both match against it, so its form has to stay the
    // same in all three places.
    f.setAlan_SanalAlanAdi(tableCaption + QLatin1Char('.') + urmUnbracket(fieldName));
    f.setAlan_UnboundCaption(bracketed(tableCaption) + QStringLiteral(" . ") + bracketed(fieldName));
    collection.append(f);
    // The 1-based position at creation travels with the field when it moves, and MoveSelectedItems
    // later sorts by it to restore the catalogue order.
    collection.last().setAlan_Siralama(qint32(collection.size()));
}

int UserReportModel::availableIndex(const QString &key) const
{
    for (int i = 0; i < mevcut_.size(); ++i)
        if (mevcut_.at(i).Alan_Key().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Direction 0 takes fields into the report and 1 puts them back. Returns how many moved; invalid
// and repeated rows are passed over. Fields still needed by a formula stay, with a message added
// to refused when the caller supplies it.
int UserReportModel::MoveSelectedItems(int direction, const QList<int> &rows, QStringList *refused)
{
    QX_TRACE("FrmQxrKulTnmRapor", "MoveSelectedItems");
    QList<ClsItemGenel> &source = direction == 0 ? mevcut_ : kullan_;
    QList<ClsItemGenel> &target = direction == 0 ? kullan_ : mevcut_;
    QList<int> moved;
    for (int r : rows) {
        if (r < 0 || r >= source.size() || moved.contains(r))
            continue;
        if (direction == 1) {
            // A virtual field does not come from the catalogue, so it has no place in mevcut_. It
            // stays where it is, without a message.
            if (source.at(r).Alan_Sanal())
                continue;
            // The row number is still valid for kullan_ because nothing is removed until the loop
            // has ended.
            const QString user = Sanal_Alanda_Kullanilmissa(r);
            if (!user.isEmpty()) {
                if (refused)
                    *refused << source.at(r).Alan_UnboundCaption() + QStringLiteral("   Adlı Alan   ") + user +
                                    QStringLiteral("   Alanının İçinde Kullanılmış!..");
                continue;
            }
        }
        // Fields are appended in the order the caller lists the rows, so rows 4, 1 put field 4
        // before field 1 in the report.
        target.append(source.at(r));
        moved << r;
    }
    // Removal runs from the highest row down, so that taking one out does not shift the rows still
    // to be removed.
    std::sort(moved.begin(), moved.end(), std::greater<int>());
    for (int r : moved)
        source.removeAt(r);
    if (direction == 1) {
        // Back in the catalogue's order.
        std::stable_sort(mevcut_.begin(), mevcut_.end(), [](const ClsItemGenel &a, const ClsItemGenel &b) {
            return a.Alan_Siralama() < b.Alan_Siralama();
        });
    }
    return int(moved.size());
}

// ================================================================ join paths

QVariant UserReportModel::YolBul(int source, int target, int cameFrom)
{
    // A cameFrom of 0 marks the outer call, as no node has that number. It resets path_ and
    // found_, which the nested calls share.
    if (cameFrom == 0) {
        path_.clear();
        found_ = false;
    }
    if (found_)
        return path_;
    const int n = int(agac_.size());
    if (source < 1 || source > n)
        return QVariant();
    const int p = agac_.at(source - 1).ParentIndex;
    // Tries the step up to the parent first. A root has parent 0 and fails the test, and so does
    // the node the search has just left.
    if (p > 0 && p <= n && p != cameFrom) {
        YolEkle(path_, source, p);
        if (p == target) {
            found_ = true;
            return path_;
        }
        YolBul(p, target, source);
        if (found_)
            return path_;
        // The branch led nowhere, so its edge is taken off again; path_ then holds just the steps
        // up to source.
        YolKaldir(path_);
    }
    // Then tries the steps down, to the nodes that name source as their parent.
    for (int i = 1; i <= n; ++i) {
        if (i == cameFrom || i == source || agac_.at(i - 1).ParentIndex != source)
            continue;
        YolEkle(path_, source, i);
        if (i == target) {
            found_ = true;
            return path_;
        }
        YolBul(i, target, source);
        if (found_)
            return path_;
        YolKaldir(path_);
    }
    return QVariant();
}

void UserReportModel::YolEkle(QString &path, int from, int to)
{
    const QString edge = QString::number(from) + QLatin1Char('-') + QString::number(to);
    path = path.isEmpty() ? edge : path + QLatin1Char(',') + edge;
}

void UserReportModel::YolKaldir(QString &path)
{
    // Drops the last edge, the reverse of YolEkle: "2-1,1-3" becomes "2-1", and a single edge
    // becomes an empty path.
    const int at = int(path.lastIndexOf(QLatin1Char(',')));
    path = at < 0 ? QString() : path.left(at);
}

// Returns the join condition for an edge such as "2-1". The condition is stored on the child node,
// and the path may cross the edge either way, so the parent link decides which end to read. An
// edge outside the tree gives an empty text.
QString UserReportModel::LinkBul(const QString &edge) const
{
    const int a = edge.section(QLatin1Char('-'), 0, 0).toInt(), b = edge.section(QLatin1Char('-'), 1, 1).toInt();
    const int n = int(agac_.size());
    if (a < 1 || a > n || b < 1 || b > n)
        return QString();
    return agac_.at(a - 1).ParentIndex == b ? agac_.at(a - 1).DirectLink : agac_.at(b - 1).DirectLink;
}

// Returns the 1-based position that ParentIndex and YolBul use, or 0 for a table outside the tree.
// The comparison is case-sensitive.
int UserReportModel::AgacTablo_Index(const QString &table) const
{
    for (int i = 0; i < agac_.size(); ++i)
        if (agac_.at(i).TabloAdi == table)
            return i + 1;
    return 0;
}

QString UserReportModel::AgacTablo_OzelKosul(const QString &table) const
{
    const int i = AgacTablo_Index(table);
    return i > 0 ? agac_.at(i - 1).OzelKosul : QString();
}

// ================================================================ the query

void UserReportModel::KullanilanTablolariBul()
{
    tablolar_.clear();
    for (const ClsItemGenel &f : kullan_) {
        if (f.Alan_Sanal())
            continue;
        bool have = false;
        for (const KullanilanTablo &t : tablolar_)
            have = have || t.TabloAdi == f.Alan_KaynakTablo();
        if (!have)
            tablolar_.append({AgacTablo_Index(f.Alan_KaynakTablo()), f.Alan_KaynakTablo(),
                              AgacTablo_OzelKosul(f.Alan_KaynakTablo())});
    }
}

void UserReportModel::DirectLinks_Olustur()
{
    linkClause_.clear();
    QString work;
    const QString sep = QStringLiteral(") AND (");
    // Collects a condition once: a link whose text already occurs in work, whatever its case, is
    // not added again. Several paths often run over the same edge.
    auto add = [&](const QString &link) {
        if (!link.isEmpty() && !work.contains(link, Qt::CaseInsensitive))
            work += link + sep;
    };
    // Connecting each table with the next one is enough to tie them all together: for A, B, C the
    // paths A to B and B to C are joined. A pair without a path adds no condition.
    for (int i = 0; i + 1 < tablolar_.size(); ++i) {
        const QVariant path = YolBul(tablolar_.at(i).Index, tablolar_.at(i + 1).Index, 0);
        if (!path.isValid())
            continue;
        for (const QString &edge : path.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            add(LinkBul(edge));
    }
    // Lookup tables are not found by the path search, so their join condition comes from the field
    // itself.
    for (const ClsItemGenel &f : kullan_)
        add(f.Alan_YardimciTabloLinki().trimmed());
    // The separator has seven characters and six are cut, which leaves its closing bracket in
    // place: "a) AND (b) AND (" ends as "(a) AND (b)".
    if (!work.isEmpty())
        linkClause_ = QLatin1Char('(') + work.left(work.size() - 6);
}

// Adds the tables that the conditions mention but no field comes from, such as a parent between
// two chosen tables; without them in FROM the WHERE clause would name unknown tables. Has to
// follow DirectLinks_Olustur, because it searches linkClause_ and its entries carry index 0, which
// is no starting point for a path.
void UserReportModel::SqlTablolariBul()
{
    auto have = [this](const QString &t) {
        for (const KullanilanTablo &k : tablolar_)
            if (k.TabloAdi == t)
                return true;
        return false;
    };
    for (const AgacDugum &n : agac_)
        if (linkClause_.contains(n.TabloAdi, Qt::CaseInsensitive) && !have(n.TabloAdi))
            tablolar_.append({0, n.TabloAdi, n.OzelKosul});
    for (const ClsItemGenel &f : kullan_) {
        const QString t = f.Alan_YardimciTablo().trimmed();
        if (!t.isEmpty() && !have(t))
            tablolar_.append({0, t, AgacTablo_OzelKosul(t)});
    }
}

// Adds a RowID condition to the ledger tables listed below. A query that uses STK_Hareket is left
// as it is. Runs before KosulSqlOlustur, which reads the conditions changed here.
void UserReportModel::OzelKosul_AraziDurum_Hallet()
{
    for (const KullanilanTablo &t : tablolar_)
        if (QStringLiteral("STK_Hareket").contains(urmUnbracket(t.TabloAdi), Qt::CaseInsensitive))
            return;
    static const QStringList ledgers{QStringLiteral("ISL_Gider"), QStringLiteral("ISL_Gelir"),
                                     QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("MUH_YevmiyeAna")};
    for (KullanilanTablo &t : tablolar_) {
        const QString name = urmUnbracket(t.TabloAdi);
        if (!ledgers.contains(name))
            continue;
        const QString cond = QLatin1Char('[') + name + QStringLiteral("].[RowID]>0");
        // An existing condition is bracketed first, so that an OR inside it cannot swallow the new
        // part: "x" on ISL_Gider becomes "(x) AND ([ISL_Gider].[RowID]>0)".
        t.OzelKosul = t.OzelKosul.isEmpty() ? cond : QLatin1Char('(') + t.OzelKosul + QStringLiteral(") AND (") + cond +
                                                         QLatin1Char(')');
    }
}

void UserReportModel::KosulSqlOlustur()
{
    QString text;
    for (const KullanilanTablo &t : tablolar_)
        if (!t.OzelKosul.isEmpty())
            text += t.OzelKosul + QStringLiteral(") AND (");
    // Here the whole seven-character separator goes, since the closing bracket is supplied
    // afterwards: conditions x and y become "( x) AND (y ) ".
    if (!text.isEmpty())
        text = QStringLiteral("( ") + text.left(text.size() - 7) + QStringLiteral(" ) ");
    if (text.isEmpty())
        kosul_ = linkClause_;
    else
        kosul_ = linkClause_.isEmpty() ? text : linkClause_ + QStringLiteral(" AND ") + text;
}

// Gives the alias of column i, which must be unique within the SELECT. It names the columns from
// the first up to i again on each call, because a suffix depends on what came before: three fields
// called Adı become Adı, Adı_2 and Adı_3. A row outside kullan_ gives an empty text.
QString UserReportModel::columnName(int i) const
{
    QStringList taken;
    for (int j = 0; j <= i && j < kullan_.size(); ++j) {
        const ClsItemGenel &f = kullan_.at(j);
        // A virtual field is named after its position, so the third column becomes K3. A lookup
        // field takes the name of the lookup column, as that is the value shown.
        QString base = f.Alan_Sanal() ? QStringLiteral("K") + QString::number(j + 1)
                       : urmUnbracket(f.Alan_YardimciTablo().trimmed().isEmpty() ? f.Alan_Adi()
                                                                                 : f.Alan_YardimciTabloAlani());
        // The alias is placed between brackets in the SELECT, so brackets inside it would break
        // the statement.
        base.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        QString alias = base;
        for (int n = 2; taken.contains(alias, Qt::CaseInsensitive); ++n)
            alias = base + QLatin1Char('_') + QString::number(n);
        taken << alias;
    }
    return taken.value(i);
}

// Recomputes the whole query from kullan_, so call it again after the chosen fields change. The
// order of the steps is fixed: tables, links, tables needed by the links, their conditions, and
// last the WHERE text.
QString UserReportModel::buildQuery()
{
    QX_TRACE("FrmQxrKulTnmRapor", "buildQuery");
    KullanilanTablolariBul();
    DirectLinks_Olustur();
    SqlTablolariBul();
    OzelKosul_AraziDurum_Hallet();
    KosulSqlOlustur();
    return prQuery_str();
}

QString UserReportModel::prQuery_str() const
{
    // With no real field chosen there is no table to select from, so the result is empty, even if
    // virtual fields exist.
    if (tablolar_.isEmpty())
        return QString();
    QStringList cols, tables;
    // A virtual field is selected as the constant 1. It holds the place, so that result column i
    // stays the field at row i of kullan_.
    for (int i = 0; i < kullan_.size(); ++i)
        cols << (kullan_.at(i).Alan_Sanal() ? QStringLiteral("1") : kullan_.at(i).Alan_FieldSql()) +
                    QStringLiteral(" AS [") + columnName(i) + QLatin1Char(']');
    for (const KullanilanTablo &t : tablolar_)
        tables << t.TabloAdi;
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  tables.join(QStringLiteral(", "));
    if (!kosul_.isEmpty())
        sql += QStringLiteral(" WHERE ") + kosul_;
    return sql + QStringLiteral(" ") + QChar(0x00B7) + QStringLiteral(" ");
}

// ================================================================ the work database

bool UserReportModel::prTabloKopyala(const QString &query, QString *error)
{
    QX_TRACE("FrmQxrKulTnmRapor", "prTabloKopyala");
    const int from = int(query.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive));
    if (from < 0)
        return true;
    int to = int(query.indexOf(QLatin1String("where"), from + 4, Qt::CaseInsensitive));
    // Cuts out the text between FROM and WHERE, or up to the end if there is no WHERE. In that
    // case the closing "·" from prQuery_str is part of the list, hence its removal next.
    QString list = query.mid(from + 4, to < 0 ? -1 : to - from - 4);
    list.remove(QLatin1Char(';')).remove(QChar(0x00B7));
    if (!work_) {
        workPath_.clear();
        work_ = mdlDatabaseAdo::DBTempCreate(workPath_);
        // A new work database is empty, so the list of copied tables has to start empty with it.
        copied_.clear();
        if (!work_) {
            if (error)
                *error = mdlDatabaseAdo::DBLastError();
            return false;
        }
    }
    for (QString entry : list.split(QLatin1Char(','))) {
        entry = entry.trimmed();
        QString table = entry;
        table.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // Cuts a trailing alias, so "[ISL_Gider] G" leaves ISL_Gider.
        const int blank = int(table.lastIndexOf(QLatin1Char(' ')));
        if (blank > 0)
            table = table.left(blank).trimmed();
        if (table.isEmpty() || copied_.contains(table, Qt::CaseInsensitive))
            continue;
        // The connections are tried in this order, and the first one that has the table supplies
        // it.
        for (int kind : {1, 2, 3}) {
            qx::DbConnectionPtr src = mdlQuxorDB::puCn_ado(kind);
            if (!src || !src->tableExists(table))
                continue;
            // The table's shape through the layer, its rows in one statement
            // inside the engine (a cross-file reference); the whole copy through
            // the layer only when that statement is refused.
            const QString quoted = qx::SqlDialect::quoteName(table);
            const bool made = mdlDatabaseAdo::DBQueryToTable(src, work_, table,
                                                             QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 = 0"), 0);
            qx::DbStatus st;
            const bool filled = made && work_->exec(QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" SELECT * FROM ") +
                                                        mdlDatabaseAdo::DBExtTableRef(src, table),
                                                    {}, &st, qx::ErrorPolicy::Swallow);
            if (!filled) {
                // The copy below makes the table again (and fails, saying so, when it cannot).
                if (made)
                    (void)mdlDatabaseAdo::DBDropTable(work_, table);
                if (!mdlDatabaseAdo::DBQueryToTable(src, work_, table, QStringLiteral("SELECT * FROM ") + quoted, 0)) {
                    if (error)
                        *error = mdlDatabaseAdo::DBLastError();
                    return false;
                }
            }
            // Noted only after a successful copy, so a table that failed is tried again on the
            // next call.
            copied_ << table;
            break;
        }
    }
    return true;
}

// Closes the work database and deletes its file. The connection is released before the removal,
// since an open file may not be deletable. Calling it again does nothing, which lets the
// destructor call it in any state.
void UserReportModel::Del_RprMukFile()
{
    if (!work_ && workPath_.isEmpty())
        return;
    if (work_)
        work_->close();
    work_.reset();
    // A work copy left behind is replaced when the report is prepared again.
    if (!workPath_.isEmpty())
        (void)qx::DbConnection::remove(workPath_, mdlDBVersion::engine());
    workPath_.clear();
    copied_.clear();
}

// ================================================================ virtual fields

bool UserReportModel::SanalAlan_Ekle(const QString &name, const QString &formula)
{
    const QString n = name.trimmed();
    for (const ClsItemGenel &f : kullan_)
        if (f.Alan_Sanal() && qx::upperTr(f.Alan_Adi()) == qx::upperTr(n))
            return false;
    SanalAlan_ItemEkle(n, formula, QString(), true);
    return true;
}

void UserReportModel::SanalAlan_ItemEkle(const QString &name, const QString &formula, const QString &caption,
                                         bool visible)
{
    // The name serves as key as well, and the caption "Sanal" makes the display name "[Sanal] .
    // [name]". No duplicate check happens here; SanalAlan_Ekle and applyFile make it beforehand.
    AlanEkle(kullan_, name, name, QString(), QStringLiteral("Sanal"), QStringLiteral("1 AS [") + name + QLatin1Char(']'),
             QString(), QString(), QString(), caption, visible, true, formula);
}

// Replaces the formula of the virtual field with exactly this name and returns its row, or -1 if
// there is none. The trimmed name goes back to the caller through the reference.
int UserReportModel::SanalAlan_Guncelle(QString &name, QString &formula)
{
    name = name.trimmed();
    for (int i = 0; i < kullan_.size(); ++i)
        if (kullan_.at(i).Alan_Sanal() && kullan_.at(i).Alan_Adi() == name) {
            kullan_[i].setAlan_Formul(formula);
            return i;
        }
    return -1;
}

// Takes the field out without returning it to mevcut_, which suits a virtual field because it did
// not come from there. Real fields go back through MoveSelectedItems.
void UserReportModel::SanalAlan_Sil(int row)
{
    if (row >= 0 && row < kullan_.size())
        kullan_.removeAt(row);
}

// Returns the display name of the first virtual field whose formula refers to this row, or an
// empty text when none does. MoveSelectedItems uses it to keep fields that formulas need.
QString UserReportModel::Sanal_Alanda_Kullanilmissa(int row) const
{
    if (row < 0 || row >= kullan_.size())
        return QString();
    const QString ref = QLatin1Char('{') + kullan_.at(row).Alan_SanalAlanAdi() + QLatin1Char('}');
    for (const ClsItemGenel &f : kullan_)
        if (f.Alan_Sanal() && f.Alan_Formul().contains(ref, Qt::CaseInsensitive))
            return f.Alan_UnboundCaption();
    return QString();
}

// ================================================================ formulas

QString UserReportModel::FormulIsle(const QString &formula, const RowValue &value) const
{
    QString f = formula;
    int at = 0;
    while (at < f.size()) {
        const int open = int(f.indexOf(QLatin1Char('{'), at));
        if (open < 0)
            break;
        const int close = int(f.indexOf(QLatin1Char('}'), open + 1));
        if (close < 0)
            break;
        const QString ref = f.mid(open + 1, close - open - 1).trimmed();
        int column = -1;
        // Virtual fields are skipped, so a formula cannot build on another virtual field's result.
        for (int i = 0; i < kullan_.size() && column < 0; ++i)
            if (!kullan_.at(i).Alan_Sanal() && kullan_.at(i).Alan_SanalAlanAdi().compare(ref, Qt::CaseInsensitive) == 0)
                column = i;
        QString text;
        if (column >= 0 && value) {
            // Literals follow the expression syntax: null counts as 0, true is -1, text is quoted
            // with its own quotes removed so that it cannot end early, and a decimal comma becomes
            // a point.
            const QVariant v = value(column);
            if (v.isNull() || !v.isValid())
                text = QStringLiteral("0");
            else if (v.typeId() == QMetaType::QString)
                text = QLatin1Char('"') + v.toString().remove(QLatin1Char('"')) + QLatin1Char('"');
            else if (v.typeId() == QMetaType::Bool)
                text = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            else
                text = v.toString().replace(QLatin1Char(','), QLatin1Char('.'));
        }
        f.replace(open, close - open + 1, text);
        // Continues behind the inserted value, so braces inside a text value are not taken for
        // references.
        at = open + int(text.size());
    }
    return f;
}

// Computes one formula function from its comma-separated arguments. Failure is reported through
// fnFailed_, because the returned text has no room for it; evaluateCell clears the flag beforehand
// and checks it afterwards. An unknown function gives an empty text without setting the flag.
QString UserReportModel::FonksiyonHesapla(const QString &name, const QString &arguments)
{
    QStringList parts = arguments.split(QLatin1Char(','));
    for (QString &p : parts)
        p = p.trimmed();
    const QString fn = qx::upperTr(name);
    auto eval = [this](QString text) {
        bool ok = true;
        const QString v = MdlQuxorGenel::gIfadeHesapla(text, &ok);
        if (!ok)
            fnFailed_ = true;
        return v;
    };
    if (fn == QStringLiteral("MUTLAK") || fn == QStringLiteral("KAREKÖK") || fn == QStringLiteral("UZUNLUK")) {
        // Splitting an empty argument text still yields one empty part, so the test on the first
        // part is what catches a call without arguments.
        if (parts.isEmpty() || parts.first().isEmpty()) {
            fnFailed_ = true;
            return QString();
        }
        const QString v = eval(parts.first());
        if (fn == QStringLiteral("UZUNLUK"))
            return QString::number(QString(v).remove(QLatin1Char('"')).size());
        double d = 0;
        const bool numeric = !v.contains(QLatin1Char('"')) && urmLeadingNumber(v, &d);
        // MUTLAK gives 0 for a text argument, whereas KAREKÖK treats text and negative numbers as
        // a failure.
        if (fn == QStringLiteral("MUTLAK"))
            return urmNumberText(numeric ? std::fabs(d) : 0.0);
        if (!numeric || d < 0) {
            fnFailed_ = true;
            return QString();
        }
        return urmNumberText(std::pow(d, 0.5));
    }
    if (fn == QStringLiteral("EĞER")) {
        if (parts.size() < 3) {
            fnFailed_ = true;
            return QString();
        }
        double c = 0;
        const QString cond = eval(parts.at(0));
        // The blank test is needed in addition, because urmLeadingNumber reads an empty text as 0
        // and the condition would pass for false.
        if (cond.contains(QLatin1Char('"')) || !urmLeadingNumber(cond, &c) || cond.trimmed().isEmpty()) {
            fnFailed_ = true;
            return QString();
        }
        // Only the chosen branch is evaluated, so a fault in the other one does not spoil the
        // cell. Arguments 1, 5, 8 pick the 5, and 0, 5, 8 pick the 8.
        return c != 0 ? eval(parts.at(1)) : eval(parts.at(2));
    }
    if (fn == QStringLiteral("SIRA_NO"))
        return QString::number(sanalRow_);
    return QString();
}

// Computes a virtual field for one row, giving a text, a number or an invalid QVariant. An invalid
// result with failed still false means an empty cell, from a blank formula or one whose references
// left nothing; with failed true the formula could not be computed.
QVariant UserReportModel::evaluateCell(const QString &formula, int rowNumber, const RowValue &value, bool *failed)
{
    if (failed)
        *failed = false;
    if (formula.trimmed().isEmpty())
        return QVariant();
    // Kept in members because FonksiyonHesapla has no parameter for them: SIRA_NO returns this row
    // number. The flag is cleared so that a failure in an earlier cell does not carry over.
    sanalRow_ = rowNumber;
    fnFailed_ = false;
    QString text = FormulIsle(formula, value);
    if (text.trimmed().isEmpty())
        return QVariant();
    bool ok = true;
    const QString result = MdlQuxorGenel::gParantezli_IfadeHesapla(text, this, &ok);
    if (!ok || fnFailed_) {
        if (failed)
            *failed = true;
        return QVariant();
    }
    // A quote in the result marks it as text. This is tested before the number, otherwise a text
    // such as "12 adet" would be cut down to 12.
    if (result.contains(QLatin1Char('"')))
        return QString(result).remove(QLatin1Char('"'));
    double d = 0;
    if (!urmLeadingNumber(result, &d)) {
        if (failed)
            *failed = true;
        return QVariant();
    }
    return d;
}

// ================================================================ page texts

void UserReportModel::TextIsle_BilgiAl()
{
    setPlaceholderValues(QString::number(mdlQuxorDB::puYil_int()),
                         MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(),
                         MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString(),
                         MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire")).toString(),
                         MdlQuxorGenel::firmValue(QStringLiteral("Vergi Sicil No")).toString());
}

void UserReportModel::setPlaceholderValues(const QString &year, const QString &name, const QString &surname,
                                           const QString &taxOffice, const QString &taxNumber)
{
    year_ = year;
    adi_ = name;
    soyadi_ = surname;
    vergiDaire_ = taxOffice;
    vergiNo_ = taxNumber;
}

// Fills in the marks between ¥ signs; with 2024 as year, "Yıl: ¥Aktif Yıl¥" becomes "Yıl: 2024". A
// mark not listed here stays in the text.
QString UserReportModel::TextIsle(const QString &text) const
{
    QString s = text;
    s.replace(QStringLiteral("¥Aktif Yıl¥"), year_);
    s.replace(QStringLiteral("¥İşveren Adı¥"), adi_);
    s.replace(QStringLiteral("¥İşveren Soyadı¥"), soyadi_);
    s.replace(QStringLiteral("¥Vergi Daire Adı¥"), vergiDaire_);
    s.replace(QStringLiteral("¥Vergi Sicil No¥"), vergiNo_);
    return s;
}

// ================================================================ report files

bool UserReportModel::validReportName(const QString &name, QString *messageKey)
{
    const QString n = name.trimmed();
    QString key;
    if (n.isEmpty())
        key = QStringLiteral("kulRpr_adBos");
    else if (n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('.')))
        key = QStringLiteral("kulRpr_adHatali");
    if (messageKey)
        *messageKey = key;
    return key.isEmpty();
}

// Collects the type, columns, headers and footers held by the model. Widths, groups, sort keys and
// the query are not known here and are left for the caller to fill in.
UserReportFile UserReportModel::fileContent() const
{
    UserReportFile file;
    file.reportType = type_;
    for (const ClsItemGenel &f : kullan_) {
        UserReportColumn c;
        // The key has to be what applyFile searches for later: the name for a virtual field, the
        // SQL expression for a catalogue field.
        c.key = f.Alan_Sanal() ? f.Alan_Adi() : f.Alan_Key();
        c.virtualField = f.Alan_Sanal();
        c.formula = f.Alan_Formul();
        c.caption = f.Alan_KullaniciTanimi();
        c.visible = f.Alan_Visible();
        file.columns << c;
    }
    for (int i = 1; i <= 3; ++i) {
        file.header[i] = header[i];
        file.footer[i] = footer[i];
    }
    return file;
}

bool UserReportModel::writeFile(const QString &path, const UserReportFile &file, QString *error)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), kUrmFormat);
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("reportType"), file.reportType);
    QJsonArray cols;
    for (const UserReportColumn &c : file.columns) {
        QJsonObject o;
        o.insert(QStringLiteral("key"), c.key);
        if (c.virtualField) {
            o.insert(QStringLiteral("virtual"), true);
            o.insert(QStringLiteral("formula"), c.formula);
        }
        o.insert(QStringLiteral("caption"), c.caption);
        o.insert(QStringLiteral("visible"), c.visible);
        // A width of 0 means none was set. It is left out, and readFile turns the absent entry
        // back into 0.
        if (c.width > 0)
            o.insert(QStringLiteral("width"), c.width);
        cols.append(o);
    }
    root.insert(QStringLiteral("columns"), cols);
    auto pairs = [](const QList<QPair<QString, int>> &list) {
        QJsonArray a;
        for (const auto &p : list)
            a.append(QJsonArray{p.first, p.second});
        return a;
    };
    root.insert(QStringLiteral("groups"), pairs(file.groups));
    root.insert(QStringLiteral("sortKeys"), pairs(file.sortKeys));
    // The arrays in memory are used from 1 to 3 and the JSON arrays start at 0; readFile shifts
    // them back.
    root.insert(QStringLiteral("header"), QJsonArray{file.header[1], file.header[2], file.header[3]});
    root.insert(QStringLiteral("footer"), QJsonArray{file.footer[1], file.footer[2], file.footer[3]});
    root.insert(QStringLiteral("query"), file.query);
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier report
    // file intact.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

// Parses a report file into file, which must not be null. The content is gathered in a local
// first, so on failure the caller's object stays unchanged.
bool UserReportModel::readFile(const QString &path, UserReportFile *file, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QJsonParseError pe;
    // Reads at most 4 MiB (4194304 bytes). The rest of a longer file is cut off, and JSON broken
    // off in the middle does not parse.
    const QJsonDocument doc = QJsonDocument::fromJson(in.read(4 * 1024 * 1024), &pe);
    const QJsonObject root = doc.object();
    if (pe.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kUrmFormat) {
        if (error)
            *error = pe.errorString();
        return false;
    }
    UserReportFile f;
    f.reportType = root.value(QStringLiteral("reportType")).toString();
    for (const QJsonValue &v : root.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = v.toObject();
        UserReportColumn c;
        c.key = o.value(QStringLiteral("key")).toString();
        c.virtualField = o.value(QStringLiteral("virtual")).toBool();
        c.formula = o.value(QStringLiteral("formula")).toString();
        c.caption = o.value(QStringLiteral("caption")).toString();
        // A column without this entry counts as visible.
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        c.width = o.value(QStringLiteral("width")).toInt();
        // A column without a key could not be matched to any field, so it is dropped.
        if (!c.key.trimmed().isEmpty())
            f.columns << c;
    }
    // Reads [name, direction] entries and reduces the direction to -1 or 1, so 0 or a value that
    // is not a number becomes 1. Entries without exactly two parts are ignored.
    auto pairs = [](const QJsonArray &a) {
        QList<QPair<QString, int>> out;
        for (const QJsonValue &v : a) {
            const QJsonArray p = v.toArray();
            if (p.size() == 2)
                out.append({p.at(0).toString(), p.at(1).toInt() < 0 ? -1 : 1});
        }
        return out;
    };
    f.groups = pairs(root.value(QStringLiteral("groups")).toArray());
    f.sortKeys = pairs(root.value(QStringLiteral("sortKeys")).toArray());
    const QStringList h = urmTexts(root.value(QStringLiteral("header")).toArray());
    const QStringList ft = urmTexts(root.value(QStringLiteral("footer")).toArray());
    for (int i = 1; i <= 3; ++i) {
        // value() returns an empty text beyond the end, so a file with fewer than three lines
        // still loads.
        f.header[i] = h.value(i - 1);
        f.footer[i] = ft.value(i - 1);
    }
    f.query = root.value(QStringLiteral("query")).toString();
    *file = f;
    return true;
}

// Rebuilds the model from a loaded file, discarding the current selection. Returns false if the
// report type is unknown or its tree cannot be read. Catalogue keys that cannot be placed are
// added to missing when it is given. Widths, groups, sort keys and the query are not applied here.
bool UserReportModel::applyFile(const UserReportFile &file, QStringList *missing)
{
    QX_TRACE("FrmQxrKulTnmRapor", "applyFile");
    // The type list is loaded on demand, so this also works on a model that has not shown its
    // types yet.
    if (types_.isEmpty())
        KokTabloDoldur();
    bool known = false;
    for (const ClsItemGenel &t : types_)
        known = known || t.KokTablo_Adi() == file.reportType;
    // A catalogue that cannot be read leaves no tree to put the columns on.
    if (!known) {
        if (!AgacDoldur(QString()))
            return false;
        if (missing)
            for (const UserReportColumn &c : file.columns)
                if (!c.virtualField)
                    *missing << c.key;
    } else if (!AgacDoldur(file.reportType)) {
        return false;
    }
    // Follows the file's order, because the order of kullan_ becomes the column order. For an
    // unknown type the virtual fields are still restored.
    for (const UserReportColumn &c : file.columns) {
        if (c.virtualField) {
            bool dup = false;
            for (const ClsItemGenel &f : kullan_)
                dup = dup || (f.Alan_Sanal() && qx::upperTr(f.Alan_Adi()) == qx::upperTr(c.key.trimmed()));
            // Adding goes past SanalAlan_Ekle, which would lose the stored caption and visibility;
            // the loop above makes the same duplicate check. A repeated name is dropped without
            // entering missing.
            if (!dup)
                SanalAlan_ItemEkle(c.key.trimmed(), c.formula, c.caption, c.visible);
            continue;
        }
        if (!known)
            continue;
        const int i = availableIndex(c.key);
        if (i < 0) {
            if (missing)
                *missing << c.key;
            continue;
        }
        // The field moves out of mevcut_, so a key that occurs twice in the file is found once and
        // reported as missing the second time. Its order number is kept, so it can later return to
        // its old place.
        ClsItemGenel f = mevcut_.takeAt(i);
        f.setAlan_KullaniciTanimi(c.caption);
        f.setAlan_Visible(c.visible);
        kullan_.append(f);
    }
    for (int i = 1; i <= 3; ++i) {
        header[i] = file.header[i];
        footer[i] = file.footer[i];
    }
    return known;
}
