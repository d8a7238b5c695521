/*
 * Implements the report object tree and the lookups a report offers over it: variables, functions,
 * data sets and language texts. Names are matched by linear scans that ignore case, while the
 * spelling first given is kept. Query and table components become record sets on first request and
 * are cached by the report; each finds its database component through a callback, which opens the
 * connection or reuses an open one. Resetting closes the cached sets first and then the
 * connections they read through, and clearing a report starts with that reset.
 */
#include "reports/engine/ReportObjects.h"

#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>

namespace qxr {

QString ReportObject::className() const
{
    // The band case downcasts, so an object of kind Band must really be a ReportBand. A value
    // outside either enum falls through to the empty string.
    switch (kind_) {
    case ObjectKind::Report: return QStringLiteral("TfrxReport");
    case ObjectKind::Page: return QStringLiteral("TfrxPage");
    case ObjectKind::Memo: return QStringLiteral("TfrxMemoView");
    case ObjectKind::CheckBox: return QStringLiteral("TfrxCheckBoxView");
    case ObjectKind::Picture: return QStringLiteral("TfrxPictureView");
    case ObjectKind::Line: return QStringLiteral("TfrxLineView");
    case ObjectKind::Database: return QStringLiteral("TfrxADODatabase");
    case ObjectKind::Query: return QStringLiteral("TfrxADOQuery");
    case ObjectKind::Table: return QStringLiteral("TfrxADOTable");
    case ObjectKind::UserData: return QStringLiteral("TfrxUserDataSet");
    case ObjectKind::Band:
        switch (static_cast<const ReportBand *>(this)->bandKind) {
        case BandKind::Title: return QStringLiteral("TfrxReportTitle");
        case BandKind::PageHeader: return QStringLiteral("TfrxPageHeader");
        case BandKind::Header: return QStringLiteral("TfrxHeader");
        case BandKind::MasterData: return QStringLiteral("TfrxMasterData");
        case BandKind::GroupHeader: return QStringLiteral("TfrxGroupHeader");
        case BandKind::GroupFooter: return QStringLiteral("TfrxGroupFooter");
        case BandKind::Footer: return QStringLiteral("TfrxFooter");
        case BandKind::PageFooter: return QStringLiteral("TfrxPageFooter");
        case BandKind::Summary: return QStringLiteral("TfrxReportSummary");
        }
    }
    return {};
}

bool ReportObject::remove(ReportObject *child)
{
    // Only direct children are compared, not deeper descendants. Erasing the owning pointer
    // destroys the child with its whole subtree, so the caller's pointer dangles after true is
    // returned.
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            children_.erase(it);
            return true;
        }
    return false;
}

ReportObject *ReportObject::find(const QString &objectName)
{
    // The object itself is tested before its children, and with duplicate names the first in
    // depth-first order wins. On a report, its own name therefore hides a child of the same name.
    if (name.compare(objectName, Qt::CaseInsensitive) == 0)
        return this;
    for (auto &c : children_)
        if (ReportObject *f = c->find(objectName))
            return f;
    return nullptr;
}

qx::DbConnectionPtr DatabaseComponent::connect(QString *error)
{
    // An open connection is used as it is, whoever supplied it, and openedHere_ stays unchanged. A
    // closed one is replaced by a connection opened from the text.
    if (connection && connection->isOpen())
        return connection;
    if (connectionString.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("'%1' veri tabanı bileşenine bağlantı verilmemiş").arg(name);
        return nullptr;
    }
    connection = mdlDatabaseAdo::DBCNOpen(connectionString);
    if (!connection) {
        if (error)
            *error = QStringLiteral("'%1' veri tabanı açılamadı: %2").arg(name, mdlDatabaseAdo::DBLastError());
        return nullptr;
    }
    // Marks the connection as owned by this component; disconnect() closes and drops it only when
    // this is set, so a caller's open connection survives a reset.
    openedHere_ = true;
    connected = true;
    return connection;
}

void DatabaseComponent::disconnect()
{
    if (connection && openedHere_)
        mdlDatabaseAdo::DBCNClose(connection);
    if (openedHere_)
        connection.reset();
    openedHere_ = false;
}

void Report::clear()
{
    // Must run before the children go: it disconnects the database components, which it finds
    // among them.
    resetDataSets();
    while (!children().empty())
        (void)remove(children().front().get());  // each is a child
    variables.clear();
    functions.clear();
    // Attached sets are released here, not closed, since others may share them.
    attached_.clear();
    built_.clear();
}

std::vector<ReportPage *> Report::pages() const
{
    std::vector<ReportPage *> out;
    for (auto &c : children())
        if (c->kind() == ObjectKind::Page)
            out.push_back(static_cast<ReportPage *>(c.get()));
    return out;
}

ReportPage *Report::addPage(const QString &pageName)
{
    return add(std::make_unique<ReportPage>(pageName));
}

void Report::setVariable(const QString &varName, const QVariant &value)
{
    // The map's own lookup is case-sensitive, so the keys are scanned. Setting "FIRMA" when
    // "Firma" exists replaces the value under "Firma" and adds no second key.
    for (auto it = variables.begin(); it != variables.end(); ++it)
        if (it.key().compare(varName, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    variables.insert(varName, value);
}

bool Report::hasVariable(const QString &varName) const
{
    for (auto it = variables.begin(); it != variables.end(); ++it)
        if (it.key().compare(varName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant Report::variable(const QString &varName) const
{
    for (auto it = variables.begin(); it != variables.end(); ++it)
        if (it.key().compare(varName, Qt::CaseInsensitive) == 0)
            return it.value();
    // An unknown name gives an invalid QVariant, as a variable holding one does; hasVariable()
    // tells the two apart.
    return {};
}

ReportFunction *Report::addFunction(const QString &declaration, const QString &description, const QString &category,
                                    std::function<QVariant(const QVariantList &)> call)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:function|procedure)?\s*([A-Za-z_][A-Za-z0-9_]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declaration);
    // "function Topla(a: Integer): Integer" and "Topla(a)" both yield "Topla". If the pattern
    // finds no name at the start, the text before the first "(" is taken, trimmed.
    const QString fname = m.hasMatch() ? m.captured(1) : declaration.section(QLatin1Char('('), 0, 0).trimmed();
    for (ReportFunction &f : functions)
        if (f.name.compare(fname, Qt::CaseInsensitive) == 0) {
            f.declaration = declaration;
            f.description = description;
            f.category = category;
            // Registering a known name again without a callable updates its texts but keeps the
            // earlier callable.
            if (call)
                f.call = std::move(call);
            return &f;
        }
    functions.push_back(ReportFunction{fname, declaration, description, category, std::move(call)});
    // The pointer leads into the functions vector, so a later registration that grows the vector
    // can invalidate it.
    return &functions.back();
}

const ReportFunction *Report::function(const QString &fname) const
{
    for (const ReportFunction &f : functions)
        if (f.name.compare(fname, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void Report::attachDataSet(const QString &dsName, std::shared_ptr<ReportDataSet> ds)
{
    // Dropping the old entry first keeps each name unique in the list; otherwise dataSet() would
    // go on finding the older set.
    detachDataSet(dsName);
    attached_.push_back(Attached{dsName, std::move(ds)});
}

void Report::detachDataSet(const QString &dsName)
{
    for (auto it = attached_.begin(); it != attached_.end(); ++it)
        if (it->name.compare(dsName, Qt::CaseInsensitive) == 0) {
            attached_.erase(it);
            return;
        }
}

std::shared_ptr<ReportDataSet> Report::dataSet(const QString &dsName)
{
    // Attached sets take precedence over components of the same name. An entry attached with a
    // null set also ends the search, with nullptr.
    for (const Attached &a : attached_)
        if (a.name.compare(dsName, Qt::CaseInsensitive) == 0)
            return a.ds;
    ReportObject *o = nullptr;
    // The loop doesn't stop at a match, so among components with equal names the last one wins.
    for (auto &c : children())
        if (c->kind() != ObjectKind::Page && c->name.compare(dsName, Qt::CaseInsensitive) == 0)
            o = c.get();
    if (!o)
        return nullptr;
    if (o->kind() == ObjectKind::UserData)
        return static_cast<UserDataComponent *>(o)->dataSet;
    if (o->kind() != ObjectKind::Query && o->kind() != ObjectKind::Table)
        return nullptr;
    // The cache key is the lower-case name, so "RS1" and "rs1" share one set. A cached set keeps
    // the SQL and database name it was built with until resetDataSets() is called.
    const QString key = o->name.toLower();
    if (auto it = built_.find(key); it != built_.end())
        return it.value();
    auto *q = static_cast<QueryComponent *>(o);
    const QString source = o->kind() == ObjectKind::Query
                               ? q->sql
                               : QStringLiteral("SELECT * FROM [%1]").arg(q->tableName);
    const QString dbName = q->databaseName;
    auto ds = std::make_shared<RecordSetDataSet>(
        [this, dbName](QString *error) -> qx::DbConnectionPtr {
            ReportObject *db = find(dbName);
            // find() searches the whole tree, so the name may belong to a page or view; the kind
            // is checked before the downcast.
            if (!db || db->kind() != ObjectKind::Database) {
                if (error)
                    *error = QStringLiteral("'%1' veri tabanı bileşeni yok").arg(dbName);
                return nullptr;
            }
            return static_cast<DatabaseComponent *>(db)->connect(error);
        },
        source);
    built_.insert(key, ds);
    return ds;
}

void Report::resetDataSets()
{
    // The sets are closed explicitly because a caller may still hold a shared pointer, in which
    // case emptying the cache would not destroy them.
    for (auto &ds : built_)
        ds->close();
    built_.clear();
    for (auto &c : children())
        if (c->kind() == ObjectKind::Database)
            static_cast<DatabaseComponent *>(c.get())->disconnect();
}

QStringList Report::dataSetNames() const
{
    // A name that is both attached and a component is listed twice; dataSet() answers it with the
    // attached set.
    QStringList out;
    for (const Attached &a : attached_)
        out << a.name;
    for (auto &c : children())
        if (c->kind() == ObjectKind::Query || c->kind() == ObjectKind::Table || c->kind() == ObjectKind::UserData)
            out << c->name;
    return out;
}

bool Report::loadLanguageFile(const QString &path)
{
    languageFile = path;
    // Cleared before the file is opened, so texts of a previous language never remain, even when
    // opening fails.
    languageTexts.clear();
    QFile f(path);
    // An empty path or a file that can't be opened counts as success with no texts.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return true;
    QXmlStreamReader xml(&f);
    // atEnd() also turns true on a parse error, which ends the loop. Entries read before the error
    // stay in the map although false is returned.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            // Elements at any depth count, whatever their tag; a repeated name takes the later
            // text.
            if (a.hasAttribute(QStringLiteral("name")) && a.hasAttribute(QStringLiteral("text")))
                languageTexts.insert(a.value(QStringLiteral("name")).toString(),
                                     a.value(QStringLiteral("text")).toString());
        }
    }
    return !xml.hasError();
}

}  // namespace qxr
