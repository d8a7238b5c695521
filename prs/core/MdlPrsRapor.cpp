/*
 * Builds the data of the payroll reports and runs them through a report engine supplied by the
 * caller. prsRaporCalistir drives one run: it settles the template, calls the member's prepare
 * function to fill a RaporIsi, then hands that job to the engine. A prepare function answers 0 for
 * ready, 3 for no rows and -1 for a failure with its reason. It either builds a database for this
 * run from copied tables and views, or points the job at the employer's own year file with a
 * SELECT. The path of a run database travels in the job's tempPath, so the runner can remove it on
 * each way out. The functions ending in Uye tie a template kind and a label to a prepare function.
 */
#include "prs/core/MdlPrsRapor.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

namespace MdlPersonel {

// Returns 0 with `path` set, 1 when the chooser gave no usable answer, and 2 when the kind is not
// a plain name or no template matches. A 0 can still come with `error` filled: the template is
// usable but could not be stored as the default.
long prRprtFileSelect_lng(QString &path, const QString &folder, const QString &kind, bool useDefault, const RprChooser &chooser,
                          QString *error)
{
    QX_TRACE("MdlPersonel", "prRprtFileSelect_lng");
    // The kind is a plain name: no folder or wildcard of its own.
    if (kind.isEmpty() || kind.contains(u'/') || kind.contains(u'\\') || kind.contains(QStringLiteral("..")) || kind.contains(u'*')
        || kind.contains(u'?'))
        return 2;
    QString dir = folder;
    // Trailing separators go first so that exactly one slash joins the folder and the file name:
    // "rpr//" becomes "rpr/".
    while (dir.endsWith(u'/') || dir.endsWith(u'\\'))
        dir.chop(1);
    dir += u'/';
    // The kind may stand anywhere in the name and letter case is ignored, so "pusula" finds both
    // "pusula.qxr" and "A_Pusula2.qxr". A new kind must therefore not be contained in the template
    // names of another one.
    const QStringList files = QDir(dir).entryList({QLatin1Char('*') + kind + QStringLiteral("*.qxr")}, QDir::Files,
                                                  QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return 2;
    // A single match needs no question and no database, and the stored default is left as it is.
    if (files.size() == 1) {
        path = dir + files.first();
        return 0;
    }
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(9);
    // Without the table the stored name stays empty, so the chooser is asked even when
    // `useDefault` is set.
    const bool table = cn && cn->tableExists(QStringLiteral("PRS_RprDefFile"));
    const QString stored =
        table ? ServiceDb::value(cn, QStringLiteral("SELECT [Default] FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"), {kind}, 0).toString()
              : QString();
    // The stored name counts only while its file is still in the folder; after a template was
    // deleted or renamed the run falls through to the chooser.
    if (useDefault && !stored.isEmpty() && files.contains(stored)) {
        path = dir + stored;
        return 0;
    }
    QString chosen;
    // The answer must be one of the offered names, and `path` is not touched before that is known.
    // A missing chooser ends the same way as a cancelled one.
    if (!chooser || !chooser(files, stored, chosen) || !files.contains(chosen))
        return 1;
    path = dir + chosen;
    QString why;
    bool kept = false;
    if (table) {
        // Deleting before inserting leaves one row for the kind. The chain stops at the first
        // failure, so the commit is reached only when both statements succeeded, and a half-done
        // change is never committed.
        ServiceDb::Transaction t(cn);
        kept = t.isActive() && ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"), {kind}, &why)
               && ServiceDb::exec(cn, QStringLiteral("INSERT INTO PRS_RprDefFile ( [DosyaUzantı], [Default] ) VALUES ( ?, ? )"),
                                  {kind, chosen}, &why)
               && t.commit();
        // Only the two statements write `why`. When it is still empty, the start or the commit of
        // the transaction failed, and the reason comes from the transaction.
        if (!kept && why.isEmpty())
            why = t.error();
    } else {
        why = QStringLiteral("PRS_RprDefFile tablosu yok.");
    }
    // A default that could not be stored does not spoil the choice: the caller gets the reason,
    // yet the result stays 0 and the report can run.
    if (!kept && error)
        *error = QStringLiteral("Seçilen rapor dosyası varsayılan olarak kaydedilemedi: ") + why;
    return 0;
}

}  // namespace MdlPersonel

namespace MdlPrsRapor {

namespace {

// A null employer reads as empty text, so the callers need no check of their own. The key is
// decoded from UTF-8 because the field names hold Turkish letters.
QString rpFirm(const ClsVals *firm, const char *key)
{
    return firm ? firm->value(QString::fromUtf8(key)).toString() : QString();
}

// The constant -1 lets a prepare function fail in one return statement. Functions returning bool
// write `rpFail(...) == 0`, which is always false, for the same purpose.
int rpFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return -1;
}

// Removes the run's own database however the run ends.
struct RpTempGuard {
    // Empty until the prepare function has returned; with an empty path the destructor removes
    // nothing, as for reports that read the employer's own file.
    QString path;
    ~RpTempGuard()
    {
        // The engine has to match the one the run database was made with, so it is taken from the
        // same setting: 1 is Postgres, anything else SQLite. The result is dropped because a
        // destructor has no one to report it to.
        if (!path.isEmpty())
            (void)qx::DbConnection::remove(path, mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    }
};

}  // namespace

// Builds the text for an SQL IN list, doubling quotes inside a code: A1 and O'B become 'A1',
// 'O''B'. An empty list gives empty text, which the period filters take as no restriction on
// employees.
QString prsKodlar_str(const QStringList &codes)
{
    QStringList quoted;
    // Taken by value because replace() changes the string in place; the caller's list stays as it
    // was.
    for (QString c : codes)
        quoted << u'\'' + c.replace(u'\'', QStringLiteral("''")) + u'\'';
    return quoted.join(QStringLiteral(", "));
}

// The label is formatted with width 20 and the employer's name with width 25, then 25 blanks come
// before the message, so that the lines of a bulk run line up in the history.
QString prsTopluSatir_str(const QString &label, const ClsVals *firm, const QString &text)
{
    const QString title = rpFirm(firm, "Adı") + u' ' + rpFirm(firm, "Soyadı");
    return mdlTool::TxtSpecialFormat(label, 20) + u' ' + mdlTool::TxtSpecialFormat(title, 25) + u' ' + QString(25, u' ') + text;
}

// A template path in the request means a bulk run, where messages go to the history and no box is
// shown; otherwise the user picks the template. Returns 1 for a cancelled choice, 2 for no
// template, 3 for no data and -1 for a failure. After a successful load, a bulk run returns the
// engine's own result and a single run 0.
int prsRaporCalistir(const RaporUye &member, const RaporIstek &request, const RaporOrtam &env)
{
    QX_TRACE("MdlPrsRapor", member.kind.toUtf8().constData());
    const bool bulk = !request.templatePath.isEmpty();
    const auto tell = [&](const QString &text) {
        if (text.isEmpty())
            return;  // a member that ends silently there
        if (bulk) {
            if (request.history)
                request.history->add(prsTopluSatir_str(member.label, request.firm, text));
        } else if (env.errorBox) {
            env.errorBox(text);
        }
    };
    QString path = request.templatePath;
    if (!bulk) {
        // Without a chooser the run ends as if no template had been found.
        const long chosen = env.chooseTemplate ? env.chooseTemplate(path, member.kind) : 2;
        if (chosen == 1)
            return 1;
        // Any answer other than 0 and 1 counts as a missing template and is returned as 2.
        if (chosen != 0) {
            tell(member.noTemplate);
            return 2;
        }
    }
    RaporIsi job;
    // Declared before the prepare step so that each return below it passes through the destructor.
    // The engine must be done with the run database when it returns, since the file goes away with
    // this object.
    RpTempGuard temp;
    QString why;
    const int ready = member.prepare ? member.prepare(request, job, &why) : -1;
    // Taken over before `ready` is looked at: a prepare function can fail after it created the
    // database, and that leftover has to be removed too.
    temp.path = job.tempPath;
    if (ready == 3) {
        tell(member.noData);
        return 3;
    }
    // Covers -1 and also a member without a prepare function; the latter leaves no reason, hence
    // the general text.
    if (ready != 0) {
        tell(why.isEmpty() ? QStringLiteral("Rapor verisi hazırlanamadı.") : why);
        return -1;
    }
    job.templatePath = path;
    if (!env.engine) {
        tell(QStringLiteral("Rapor motoru bulunamadı."));
        return -1;
    }
    // The mode applies to bulk runs only; a single run always passes 0.
    const MotorSonuc s = env.engine(job, bulk ? request.mode : 0, request.pdfPath);
    // A load result of -1 has its own text, set by the member, and stays silent when that is
    // empty. Other non-zero results show the engine's reason or a general text.
    if (s.load == -1) {
        tell(member.loadMissing);
        return -1;
    }
    if (s.load != 0) {
        tell(s.loadError.isEmpty() ? QStringLiteral("Rapor dosyası yüklenemedi.") : s.loadError);
        return -1;
    }
    return bulk ? s.result : 0;
}

namespace {

// A new database for the run with the tables copied from `source`.
qx::DbConnectionPtr rpTempWith(const qx::DbConnectionPtr &source, const QStringList &tables, RaporIsi &job, QString *error)
{
    QString path;
    const qx::DbConnectionPtr temp = mdlDatabaseAdo::DBTempCreate(path);
    if (!temp) {
        (void)rpFail(error, QStringLiteral("Rapor çalışma veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
        return nullptr;
    }
    // Recorded before the first table is copied, so the runner can remove the database even when a
    // copy fails. `tempPath` marks what to delete and `database` what the engine reads; for a
    // report on the employer's own file only the second is set.
    job.tempPath = path;
    job.database = path;
    // The first table that fails ends the work. An empty list is allowed and gives a database
    // without copied tables, as the Vizite report wants it.
    for (const QString &t : tables)
        if (!mdlDatabaseAdo::DBTableCopy(source, t, temp)) {
            (void)rpFail(error, QStringLiteral("'%1' tablosu rapor için kopyalanamadı: %2").arg(t, mdlDatabaseAdo::DBLastStatus().message));
            return nullptr;
        }
    return temp;
}

// Creates a view from a stored query. `pairs` alternates placeholder and value, such as "{month}"
// followed by "3". An empty query text is reported as not found, before any view is attempted.
bool rpView(const qx::DbConnectionPtr &temp, const QString &view, const QString &key, const QStringList &pairs, QString *error)
{
    const QString sql = MdlQuxorGenel::APP_query(key, pairs);
    if (sql.isEmpty())
        return rpFail(error, QStringLiteral("'%1' sorgusu bulunamadı.").arg(key)) == 0;
    if (mdlDatabaseAdo::DBCreateView(temp, view, sql) != 0)
        return rpFail(error, QStringLiteral("'%1' görünümü oluşturulamadı: %2").arg(view, mdlDatabaseAdo::DBLastStatus().message)) == 0;
    return true;
}

// The employees' view the broker builds over the four card tables.
bool rpEmployeeView(const qx::DbConnectionPtr &cn, QString *error)
{
    // An existing view is used as it is; the broker is asked to build it only when it is missing.
    // This must come before QUERY_Isci is copied into a run database.
    if (cn->tableExists(QStringLiteral("QUERY_Isci")) || mdlQuxorDB::prPrsROquery(cn) == 0)
        return true;
    return rpFail(error, QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı.")) == 0;
}

// Gives 0 both for an empty view and for a failed query, so a caller must look at `ok` before it
// reports that there is no data.
qint64 rpCount(const qx::DbConnectionPtr &cn, const QString &view, bool *ok)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT COUNT(*) FROM ") + view);
    *ok = r.ok && !r.rows.isEmpty();
    return *ok ? r.rows.front().value(0).toLongLong() : 0;
}

}  // namespace

// Prepares the payslips. The employee view has to exist before the copy, and the copied tables
// before the views that are created in the run database.
int FRP_Pusula_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    const qx::DbConnectionPtr temp =
        rpTempWith(r.cn, {QStringLiteral("PRS_Puantaj"), QStringLiteral("QUERY_Isci"), QStringLiteral("PRS_EkOdeme"),
                          QStringLiteral("PRS_EkKesinti"), QStringLiteral("PRS_Departman")},
                   job, error);
    if (!temp)
        return -1;
    const QString month = QString::number(r.month), year = QString::number(r.year);
    // Blank codes mean all employees and select the stored queries without a filter; otherwise the
    // whereSelect variants take the codes through {prsKods}.
    const bool some = !r.codes.trimmed().isEmpty();
    const bool views =
        (some ? rpView(temp, QStringLiteral("rpr_pusula_isci"), QStringLiteral("prs_rprPusulaIsci_whereSelect"),
                       {QStringLiteral("{prsKods}"), r.codes}, error)
              : rpView(temp, QStringLiteral("rpr_pusula_isci"), QStringLiteral("prs_rprPusulaIsci_select"), {}, error))
        && (some ? rpView(temp, QStringLiteral("rpr_pusula_puan"), QStringLiteral("prs_rprPusulaPuan_whereSelect"),
                          {QStringLiteral("{month}"), month, QStringLiteral("{year}"), year, QStringLiteral("{prsKods}"), r.codes},
                          error)
                 : rpView(temp, QStringLiteral("rpr_pusula_puan"), QStringLiteral("prs_rprPusulaPuan_select"),
                          {QStringLiteral("{month}"), month, QStringLiteral("{year}"), year}, error))
        && rpView(temp, QStringLiteral("rpr_pusula"), QStringLiteral("prs_rprPusula"), {}, error);
    if (!views)
        return -1;
    bool ok = false;
    const qint64 rows = rpCount(temp, QStringLiteral("rpr_pusula"), &ok);
    // Closed as soon as the count is read, because from here on the database is used through its
    // path, by the engine and then by the removal.
    temp->close();
    if (!ok)
        return rpFail(error, QStringLiteral("Ücret pusulası verisi okunamadı."));
    if (rows == 0)
        return 3;
    // Read only after rows were found, so a month without payslips ends with 3 and not with a
    // complaint about a missing parameter row. The row is needed for the daily hours passed as
    // _GunSaat.
    const MdlPersonel::ParamRow p = MdlPersonel::puParamRsOpen_ado(r.minDate, rpFirm(r.firm, "Parametre Kodu"), ServiceDb::DbRef(r.cn), 1);
    // A row that does not exist gets the message naming employer, year and month; any other status
    // carries its own error text.
    if (p.status != MdlPersonel::ParamRow::Found)
        return rpFail(error, p.status == MdlPersonel::ParamRow::None
                                 ? MdlPersonel::puParamYokMesaj_str(rpFirm(r.firm, "Adı") + u' ' + rpFirm(r.firm, "Soyadı"), r.year, r.month)
                                 : p.error);
    job.outline = 200;
    job.component = QStringLiteral("CN1");
    job.variables = {
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},
        {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_IsverenSicilNo"), MdlPersonel::puIsverenSicilno_str(r.firm, QStringLiteral("-"), true, true, true)},
        {QStringLiteral("_Adres"), rpFirm(r.firm, "Adres")},
        {QStringLiteral("_TicaretSicilNo"), rpFirm(r.firm, "Ticaret Sicil No")},
        {QStringLiteral("_MersisNo"), rpFirm(r.firm, "Mersis No")},
        {QStringLiteral("_VrgDaire"), rpFirm(r.firm, "Vergi Daire")},
        {QStringLiteral("_VrgSicilNo"), rpFirm(r.firm, "Vergi Sicil No")},
        {QStringLiteral("_WebAdres"), rpFirm(r.firm, "Web Adresi")},
        {QStringLiteral("_SubeAdres"), rpFirm(r.firm, "Şube Adresi")},
        {QStringLiteral("_GunSaat"), p.dailyHours},
        {QStringLiteral("_Year"), r.year},
        {QStringLiteral("_Month"), r.month},
    };
    return 0;
}

namespace {

// Dates are compared as day numbers. Going through an integer drops a fraction and keeps an
// exponent out of the SQL: 45292.0 becomes "45292".
QString rpNum(double v) { return QString::number(qint64(v)); }

// The period's window on a date column, with the codes when given.
QString rpWindow(const QString &column, double from, double to, const QString &codes, const QString &codeColumn = QStringLiteral("Kodu"))
{
    // Both ends belong to the window. With 45292 and 45322 on [Çıkış Tarihi] the text is "( [Çıkış
    // Tarihi] BETWEEN 45292 AND 45322 )".
    QString w = QStringLiteral("( ") + column + QStringLiteral(" BETWEEN ") + rpNum(from) + QStringLiteral(" AND ") + rpNum(to)
                + QStringLiteral(" )");
    // The codes must already be a quoted list as prsKodlar_str makes it, since they are placed
    // inside IN ( ) unchanged. A query that joins tables passes a qualified code column to keep
    // the name unambiguous.
    if (!codes.trimmed().isEmpty())
        w += QStringLiteral(" AND ( ") + codeColumn + QStringLiteral(" IN ( ") + codes + QStringLiteral(" ) )");
    return w;
}

// The counterpart of rpView for SQL put together in the code, with the same message on failure.
bool rpCreateView(const qx::DbConnectionPtr &temp, const QString &view, const QString &sql, QString *error)
{
    if (mdlDatabaseAdo::DBCreateView(temp, view, sql) != 0)
        return rpFail(error, QStringLiteral("'%1' görünümü oluşturulamadı: %2").arg(view, mdlDatabaseAdo::DBLastStatus().message)) == 0;
    return true;
}

// Copies a common-database list into the run's database under `as`.
bool rpCopyCommon(int kind, const QString &table, const qx::DbConnectionPtr &temp, const QString &as, QString *error)
{
    // `kind` picks the shared connection. The table may get another name in the run database:
    // PRS_XXGorevTip arrives as ORT_Gorev, for example.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(kind);
    if (!common || !mdlDatabaseAdo::DBTableCopy(common, table, temp, as))
        return rpFail(error, QStringLiteral("'%1' tablosu rapor için kopyalanamadı: %2").arg(table, mdlDatabaseAdo::DBLastStatus().message)) == 0;
    return true;
}

// The monthly history of the employer's year files from `first` to `last`
// that exist: one row per month, employee (and with `byReason` missing-day
// reason), the first existing year creating the table. `codes` narrows it.
bool rpHistory(const qx::DbConnectionPtr &temp, const QString &table, int first, int last, bool byReason, const QString &codes,
               QString *error)
{
    const qx::DbEngine engine = mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    // Turns true after the first year that was read. Until then the table is created, afterwards
    // rows are added, so the starting year may be missing. When none of the years has a file, the
    // result is still true and no table is made.
    bool made = false;
    for (int y = first; y <= last; ++y) {
        // The year leads the file name: 2023 gives "2023prs.wdb" in the employer's folder.
        const QString file = mdlQuxorDB::puMukDir_str() + QString::number(y) + QStringLiteral("prs.wdb");
        if (!qx::DbConnection::exists(file, engine))
            continue;  // a missing year is left out
        const qx::DbConnectionPtr cn = qx::DbConnection::open(file, engine);
        // Unlike a missing file, one that exists but does not open stops the report, so the
        // history is not silently short of a year.
        if (!cn)
            return rpFail(error, QStringLiteral("'%1' yılı dosyası açılamadı.").arg(y)) == 0;
        // The timesheets hold only the month number. The CASE turns it into the day number of the
        // first of that month in year `y`, so March 2023 and March 2024 stay apart in the joint
        // table.
        QString when = QStringLiteral("CASE p.[Ait Olduğu Ay]");
        for (int m = 1; m <= 12; ++m)
            when += QStringLiteral(" WHEN %1 THEN %2").arg(m).arg(qx::dayNumber(QDate(y, m, 1)));
        when += QStringLiteral(" END");
        QString sql = QStringLiteral("SELECT ") + when + QStringLiteral(" AS Tarih, p.[Personel Kodu] AS Kodu, ");
        // The two forms give different columns: by reason there are EGN and the net pay, otherwise
        // the paid leave days. All years of one call use the same form, so their rows fit the same
        // table.
        sql += byReason ? QStringLiteral("p.[Eksik Gün Nedeni] AS EGN, SUM( p.[SSK Matrahı] ) AS Matrah, SUM( p.[Net Ücret] ) AS Net, ")
                        : QStringLiteral("SUM( p.[SSK Matrahı] ) AS Matrah, SUM( p.[Ücretli İzin Gün] ) AS [ÜİG], ");
        sql += QStringLiteral("SUM( p.[SSK Gün] ) AS [Gün] FROM PRS_Puantaj p");
        if (!codes.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ( p.[Personel Kodu] IN ( ") + codes + QStringLiteral(" ) )");
        // Several timesheet rows of an employee in one month are summed: 10 and 20 days become one
        // row with 30. By reason they stay two rows if the reasons differ. EGN has to be grouped
        // here because it is selected without a sum.
        sql += QStringLiteral(" GROUP BY p.[Ait Olduğu Ay], p.[Personel Kodu]") + (byReason ? QStringLiteral(", p.[Eksik Gün Nedeni]") : QString());
        if (!mdlDatabaseAdo::DBQueryToTable(cn, temp, table, sql, made ? 1 : 0))
            return rpFail(error, QStringLiteral("'%1' geçmişi (%2) okunamadı: %3").arg(table).arg(y).arg(mdlDatabaseAdo::DBLastStatus().message)) == 0;
        made = true;
    }
    return true;
}

QString rpTitle(const ClsVals *firm) { return rpFirm(firm, "Adı") + u' ' + rpFirm(firm, "Soyadı"); }
// The branch address is optional; when it is blank, the employer's main address is printed
// instead.
QString rpBranchAddress(const ClsVals *firm)
{
    const QString b = rpFirm(firm, "Şube Adresi");
    return b.trimmed().isEmpty() ? rpFirm(firm, "Adres") : b;
}
// Passes empty text where the payslip passes "-"; the other arguments are the same.
QString rpSgkNo(const ClsVals *firm) { return MdlPersonel::puIsverenSicilno_str(firm, QString(), true, true, true); }

// A selection on the employer's own file: its rows counted there.
int rpOwnFileSelection(const RaporIstek &r, const QString &sql, const QString &component, const QString &query, RaporIsi &job,
                       QString *error)
{
    // No run database is made here: `tempPath` stays empty, so the runner deletes nothing and the
    // employer's file is kept. The employee view must still be in place because some of the
    // selections read QUERY_Isci.
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    // The report's own SELECT is wrapped as a subquery, so the count follows the same joins and
    // filters as the report. The alias x is there because some engines demand a name for a
    // subquery.
    const ServiceDb::Rows n = ServiceDb::query(r.cn, QStringLiteral("SELECT COUNT(*) FROM ( ") + sql + QStringLiteral(" ) x"));
    if (!n.ok)
        return rpFail(error, QStringLiteral("Rapor verisi okunamadı: ") + n.error);
    if (n.rows.value(0).value(0).toLongLong() == 0)
        return 3;
    // The job is filled only when there are rows. Component and query name come from the caller
    // because they differ: Istifa uses CN01 and RS01, the others CN1 and RS1.
    job.component = component;
    job.database = r.cn->path();
    job.queries = {{query, sql}};
    return 0;
}

}  // namespace

// Prepares the notice for employees whose leaving date falls in the period, together with their
// earlier monthly earnings.
int FRP_IAB_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    const qx::DbConnectionPtr temp = rpTempWith(r.cn, {QStringLiteral("QUERY_Isci")}, job, error);
    // The chain stops at the first failure, and `error` then holds that step's reason. `temp` is
    // tested first because the later calls use it.
    if (!temp || !rpCopyCommon(2, QStringLiteral("PRS_XXIstenCikisNedenTip"), temp, QStringLiteral("ORT_CikisNeden"), error)
        || !rpCopyCommon(2, QStringLiteral("PRS_XXGorevTip"), temp, QStringLiteral("ORT_Gorev"), error)
        || !rpCreateView(temp, QStringLiteral("RPR_IAB"),
                         QStringLiteral("SELECT * FROM QUERY_Isci WHERE ") + rpWindow(QStringLiteral("[Çıkış Tarihi]"), r.minDate, r.maxDate, r.codes),
                         error))
        return -1;
    bool ok = false;
    // Zero rows mean no data only when the count itself worked; otherwise the same zero is turned
    // into a failure.
    if (rpCount(temp, QStringLiteral("RPR_IAB"), &ok) == 0)
        return ok ? 3 : rpFail(error, QStringLiteral("İşten ayrılma verisi okunamadı."));
    // Covers four years, the current one and three before it: 2021 to 2024 for a report of 2024.
    // It is taken for all employees, even when the view is narrowed to some codes, and only after
    // leaving employees were found, so an empty period opens no other year file.
    if (!rpHistory(temp, QStringLiteral("PRS_Puantaj_IAB"), r.year - 3, r.year, true, QString(), error))
        return -1;
    temp->close();
    job.variables = {
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},
        {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_Adres"), rpFirm(r.firm, "Adres") + u' ' + rpFirm(r.firm, "İl İlçe")},
        {QStringLiteral("_IsverenSicilNo"), rpSgkNo(r.firm)},
        {QStringLiteral("_Year"), r.year},
        {QStringLiteral("_Month"), r.month},
        {QStringLiteral("_Telefon"), (rpFirm(r.firm, "Telefon Kod") + u' ' + rpFirm(r.firm, "Telefon No")).trimmed()},
        {QStringLiteral("_KurulusTarih"), r.firm ? r.firm->value(QStringLiteral("İşe Başlama Tarihi")) : QVariant()},
        {QStringLiteral("_TicSicilNo"), rpFirm(r.firm, "Ticaret Sicil No")},
    };
    return 0;
}

// Prepares the entry notice for employees whose starting date falls in the period.
int FRP_IGB_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    const qx::DbConnectionPtr temp = rpTempWith(r.cn, {QStringLiteral("QUERY_Isci")}, job, error);
    // The list of nationalities is copied first because the view joins it. As an inner join it
    // keeps only employees whose [Uyruğu] is in that list. The nationality's [Adı] gets its own
    // name, and the filter columns carry the q prefix, so they cannot be confused with columns of
    // the joined table.
    if (!temp || !rpCopyCommon(2, QStringLiteral("PRS_Uyruk"), temp, QStringLiteral("PRS_Uyruk"), error)
        || !rpCreateView(temp, QStringLiteral("RPR_IsciGiris"),
                         QStringLiteral("SELECT q.*, u.[Adı] AS [UyrukAdı] FROM QUERY_Isci q INNER JOIN PRS_Uyruk u ON u.RowId = q.[Uyruğu] WHERE ")
                             + rpWindow(QStringLiteral("q.[Giriş Tarihi]"), r.minDate, r.maxDate, r.codes, QStringLiteral("q.Kodu")),
                         error))
        return -1;
    bool ok = false;
    const qint64 n = rpCount(temp, QStringLiteral("RPR_IsciGiris"), &ok);
    temp->close();
    if (n == 0)
        return ok ? 3 : rpFail(error, QStringLiteral("İşe giriş verisi okunamadı."));
    job.variables = {
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},         {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_IsverenSicilNo"), rpSgkNo(r.firm)},        {QStringLiteral("_Adres"), rpFirm(r.firm, "Adres")},
        {QStringLiteral("_IsverenVrgTcNo"), rpFirm(r.firm, "Vergi Sicil No")},
        {QStringLiteral("_IsverenBCNo"), rpFirm(r.firm, "Bölge Çalışma Sicil No")},
    };
    return 0;
}

// The variables are set whatever the selection returned; the runner uses the job only when the
// result is 0.
int FRP_ClsmBelge_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    const QString sql = QStringLiteral("SELECT * FROM QUERY_Isci WHERE ") + rpWindow(QStringLiteral("[Çıkış Tarihi]"), r.minDate, r.maxDate, r.codes);
    const int ready = rpOwnFileSelection(r, sql, QStringLiteral("CN1"), QStringLiteral("RS1"), job, error);
    job.variables = {{QStringLiteral("_Date1"), r.minDate}, {QStringLiteral("_Date2"), r.maxDate}};
    return ready;
}

int FRP_Ibraname_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    // Takes employees who left in the window and, by [Ait Olduğu Ay], only their timesheet rows of
    // the report's month. Someone without a timesheet in that month does not appear, and two
    // timesheet rows give two result rows.
    const QString sql =
        QStringLiteral("SELECT p.*, i1.[Adı], i1.[Soyadı], i1.[Giriş Tarihi], i1.[Çıkış Tarihi], i2.[Sicil No], i2.[TC Kimlik No], "
                       "i2.[Adr Mahalle/Semt], i2.[Adr Bulvar], i2.[Adr Cadde], i2.[Adr Sokak], i2.[Adr Dış Kapı], i2.[Adr İç Kapı], "
                       "i2.[Adr İlçe], i2.[Adr İli] FROM ( PRS_Puantaj p INNER JOIN PRS_Isci01 i1 ON i1.Kodu = p.[Personel Kodu] ) "
                       "INNER JOIN PRS_Isci02 i2 ON i2.Kodu = p.[Personel Kodu] WHERE ")
        + rpWindow(QStringLiteral("i1.[Çıkış Tarihi]"), r.minDate, r.maxDate, r.codes, QStringLiteral("p.[Personel Kodu]"))
        + QStringLiteral(" AND ( p.[Ait Olduğu Ay] = ") + QString::number(r.month) + QStringLiteral(" ) ORDER BY i1.[Adı], i1.[Soyadı]");
    const int ready = rpOwnFileSelection(r, sql, QStringLiteral("CN1"), QStringLiteral("RS1"), job, error);
    // Returns before the payment names are read, as they are needed only for a report with rows.
    if (ready != 0)
        return ready;
    const ServiceDb::Rows pay = ServiceDb::query(r.cn, QStringLiteral("SELECT RowId, [Uygula], [Adı] FROM PRS_EkOdeme"));
    if (!pay.ok)
        return rpFail(error, QStringLiteral("Ek ödeme tanımları okunamadı: ") + pay.error);
    // One place for each RowId from 1 to 15, empty by default. A payment whose [Uygula] is off or
    // whose id lies outside that range leaves its place empty or is skipped.
    QStringList names(15);
    for (const QVariantList &row : pay.rows) {
        const int id = row.value(0).toInt();
        if (id >= 1 && id <= 15 && row.value(1).toBool())
            names[id - 1] = row.value(2).toString();
    }
    job.variables = {{QStringLiteral("_ISVUnvan"), rpTitle(r.firm)}, {QStringLiteral("_ISVSgkNo"), rpSgkNo(r.firm)},
                     {QStringLiteral("_ISVAdres"), rpFirm(r.firm, "Adres")}};
    // All 15 variables are passed, the empty ones too, with a two-digit number: an active payment
    // with RowId 3 sits in names[2] and goes out as _EkOdeme03.
    for (int i = 0; i < 15; ++i)
        job.variables << QPair<QString, QVariant>{QStringLiteral("_EkOdeme%1").arg(i + 1, 2, 10, QLatin1Char('0')), names.at(i)};
    // The template also receives the SELECT itself in _query, the same text that was counted and
    // put into the job.
    job.variables << QPair<QString, QVariant>{QStringLiteral("_Date1"), r.minDate}
                  << QPair<QString, QVariant>{QStringLiteral("_Date2"), r.maxDate} << QPair<QString, QVariant>{QStringLiteral("_query"), sql};
    return 0;
}

int FRP_Istifa_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    // The whole active month, not narrowed to the employer's start.
    const QDate first(r.year, qMax(1, r.month), 1);
    // The last day is found by going one month on and one day back, which handles every month
    // length: February 2024 ends on the 29th. A month of 0 counts as January.
    const QString sql = QStringLiteral("SELECT * FROM QUERY_Isci WHERE ")
                        + rpWindow(QStringLiteral("[Çıkış Tarihi]"), qx::dayNumber(first), qx::dayNumber(first.addMonths(1).addDays(-1)), r.codes)
                        + QStringLiteral(" AND ( [İşten Çıkış Nedeni] IN ( 2, 3 ) )");
    const int ready = rpOwnFileSelection(r, sql, QStringLiteral("CN01"), QStringLiteral("RS01"), job, error);
    job.variables = {{QStringLiteral("_Isv_Unvn"), rpTitle(r.firm)}, {QStringLiteral("_Isv_Adrs"), rpFirm(r.firm, "Adres")}};
    return ready;
}

// Works on the whole employer: the codes of the request are not used. The employee view is not
// needed because PRS_Isci02 and PRS_Puantaj are copied directly.
int FRP_EGBF_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    const qx::DbConnectionPtr temp = rpTempWith(r.cn, {QStringLiteral("PRS_Isci02"), QStringLiteral("PRS_Puantaj")}, job, error);
    // Only the month is passed to the query; the year is already given by the file the timesheets
    // come from.
    if (!temp || !rpView(temp, QStringLiteral("RPR_Egbf"), QStringLiteral("prs_rprEgbf_select"), {QStringLiteral("{month}"), QString::number(r.month)}, error))
        return -1;
    bool ok = false;
    const qint64 n = rpCount(temp, QStringLiteral("RPR_Egbf"), &ok);
    temp->close();
    if (n == 0)
        return ok ? 3 : rpFail(error, QStringLiteral("Eksik gün verisi okunamadı."));
    job.outline = 0;
    job.variables = {
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},  {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_Adres"), rpBranchAddress(r.firm)}, {QStringLiteral("_IsverenSicilNo"), rpSgkNo(r.firm)},
        {QStringLiteral("_Year"), r.year},                    {QStringLiteral("_Month"), r.month},
        {QStringLiteral("_TCVergiKimlikNo"), rpFirm(r.firm, "Vergi Sicil No")},
        {QStringLiteral("_Bolge"), rpFirm(r.firm, "SSK Bölge")},
    };
    return 0;
}

// Prepares the premium and service document for the whole employer; the codes of the request are
// not used. The lists from the shared databases are copied before the stored query is made into a
// view.
int FRP_APHB_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    const qx::DbConnectionPtr temp = rpTempWith(r.cn, {QStringLiteral("PRS_Puantaj"), QStringLiteral("QUERY_Isci")}, job, error);
    if (!temp || !rpCopyCommon(9, QStringLiteral("PRS_ParametreDetayIsci"), temp, QStringLiteral("PRS_ParametreDetayIsci"), error)
        || !rpCopyCommon(2, QStringLiteral("PRS_XXIndirimKanunTip"), temp, QStringLiteral("PRS_XXIndirimKanunTip"), error)
        || !rpView(temp, QStringLiteral("RPR_Aphb"), QStringLiteral("prs_rprAphb_select"), {QStringLiteral("{month}"), QString::number(r.month)}, error))
        return -1;
    bool ok = false;
    if (rpCount(temp, QStringLiteral("RPR_Aphb"), &ok) == 0)
        return ok ? 3 : rpFail(error, QStringLiteral("Prim hizmet belgesi verisi okunamadı."));
    // Only now the parameter row: a month without timesheets never reads one.
    const MdlPersonel::ParamRow p = MdlPersonel::puParamRsOpen_ado(r.minDate, rpFirm(r.firm, "Parametre Kodu"), ServiceDb::DbRef(r.cn), 1);
    if (p.status != MdlPersonel::ParamRow::Found)
        return rpFail(error, p.status == MdlPersonel::ParamRow::None ? MdlPersonel::puParamYokMesaj_str(rpTitle(r.firm), r.year, r.month) : p.error);
    // Ties the rates to the period: RPR_PrimOran keeps only the details of the parameter row just
    // found, with PuanNo 1. It reads PRS_ParametreDetayIsci from the run database, so that copy
    // has to exist by now.
    const QVariant id = p.value(QStringLiteral("RowID"));
    if (!rpCreateView(temp, QStringLiteral("RPR_PrimOran"),
                      QStringLiteral("SELECT * FROM PRS_ParametreDetayIsci WHERE ( ParamDetayID = ") + QString::number(id.toLongLong())
                          + QStringLiteral(" ) AND ( PuanNo = 1 )"),
                      error))
        return -1;
    // Closed later than in the payslip report because RPR_PrimOran still had to be created in the
    // database.
    temp->close();
    job.variables = {
        {QStringLiteral("_Year"), r.year},
        {QStringLiteral("_Month"), r.month},
        {QStringLiteral("_IsverenSicilNo"), rpSgkNo(r.firm)},
        {QStringLiteral("_Mahiyet"), 1},
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},
        {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_Adres"), rpBranchAddress(r.firm)},
        {QStringLiteral("_Isveren_Oran"), r.firm ? r.firm->value(QStringLiteral("İş Kazaları")).toDouble() : 0.0},
        {QStringLiteral("_Telefon"), (rpFirm(r.firm, "Telefon Kod") + u' ' + rpFirm(r.firm, "Telefon No")).trimmed()},
        {QStringLiteral("_EPosta"), rpFirm(r.firm, "E-Posta")},
        {QStringLiteral("_TCNo"), rpFirm(r.firm, "TC Kimlik No")},
        {QStringLiteral("_VergiNo"), rpFirm(r.firm, "Vergi Sicil No")},
    };
    return 0;
}

// Kind 403 is the employee's own paper; any other kind is for a relative, given by
// `relativeRowId`. The chosen stored query is resolved before the run database is made, so a
// missing one leaves nothing to remove.
int FRP_Vizite_hazirla(const RaporIstek &r, int kind, qint64 relativeRowId, const QDate &documentDate, RaporIsi &job,
                       QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    const bool own = kind == 403;
    // The query reads two databases at once, so the names of the year file and of the common one
    // are filled in as qualifiers.
    QStringList pairs{QStringLiteral("{personel.wdb}"), mdlQuxorDB::puDbnameInQuery_str(r.cn->path()), QStringLiteral("{ortak.wdb}"),
                      mdlQuxorDB::puDbnameOrtakROinQuery_str()};
    // The own paper takes a list of codes, the relative's a single code with the relative's row
    // id. The placeholders differ ({prsKods} and {prsKod}), so each branch has to go with its own
    // query key.
    if (own)
        pairs << QStringLiteral("{prsKods}") << r.codes;
    else
        pairs << QStringLiteral("{prsKod}") << r.codes << QStringLiteral("{yakinRowId}") << QString::number(relativeRowId);
    const QString key = own ? QStringLiteral("prs_rprVizite_personel") : QStringLiteral("prs_rprVizite_esCocuk");
    const QString sql = MdlQuxorGenel::APP_query(key, pairs);
    if (sql.isEmpty())
        return rpFail(error, QStringLiteral("'%1' sorgusu bulunamadı.").arg(key));
    // No tables are copied; the run database only receives the rows of the query and the history.
    const qx::DbConnectionPtr temp = rpTempWith(r.cn, {}, job, error);
    if (!temp)
        return -1;
    // The rows are read on the year file (its common lists by their qualifier) into the run's database.
    if (!mdlDatabaseAdo::DBQueryToTable(r.cn, temp, QStringLiteral("RPR_Vizite"), sql, 0))
        return rpFail(error, QStringLiteral("Vizite kağıdı verisi okunamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
    bool ok = false;
    if (rpCount(temp, QStringLiteral("RPR_Vizite"), &ok) == 0)
        return ok ? 3 : rpFail(error, QStringLiteral("Vizite kağıdı verisi okunamadı."));
    // Six years in all, such as 2019 to 2024 for 2024, in the form with paid leave days. For a
    // relative the code also goes into the history's IN list, so it must be quoted as SQL text
    // there; for the own paper the history covers all employees.
    if (!rpHistory(temp, QStringLiteral("PRS_Puantaj_Vizite"), r.year - 5, r.year, false, own ? QString() : r.codes, error))
        return -1;
    temp->close();
    // _Type has three values: 403, 404 and everything else. _SonTarih is six calendar months after
    // the document date for each kind, cut to the month's last day when needed: 31 August 2024
    // gives 28 February 2025.
    job.variables = {
        {QStringLiteral("_Year"), r.year},
        {QStringLiteral("_Month"), r.month},
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},
        {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_Adres"), rpFirm(r.firm, "Adres")},
        {QStringLiteral("_IsverenSicilNo"), rpSgkNo(r.firm)},
        {QStringLiteral("_BelgeTarih"), documentDate},
        {QStringLiteral("_Type"), kind == 403 ? QStringLiteral("Kendi") : kind == 404 ? QStringLiteral("Yakın_Normal") : QStringLiteral("Yakın_AltıAylık")},
        {QStringLiteral("_SonTarih"), documentDate.addMonths(6)},
    };
    return 0;
}

namespace {

// Messages that are not set here keep the defaults of RaporUye. `capitalLoad` decides only about
// the text for a load result of -1.
RaporUye rpUye(const char *kind, const char *label, int (*prepare)(const RaporIstek &, RaporIsi &, QString *), bool capitalLoad)
{
    RaporUye m;
    m.kind = QString::fromUtf8(kind);
    m.label = QString::fromUtf8(label);
    m.prepare = prepare;
    if (capitalLoad)
        m.loadMissing = QStringLiteral("Rapor Dosyası Bulunamadı!");
    return m;
}

}  // namespace

// The first argument is more than a name: prRprtFileSelect_lng can use it to find the template
// files, so changing it makes existing templates unreachable. The labels are filled with blanks to
// 20 characters, the width of the label column in the history.
RaporUye FRP_IABUye() { return rpUye("IAB", "İşten Ayrılma Bild. ", &FRP_IAB_hazirla, true); }
RaporUye FRP_IGBUye() { return rpUye("IsciGiris", "İşe Giriş Bildirgesi", &FRP_IGB_hazirla, true); }
RaporUye FRP_ClsmBelgeUye() { return rpUye("clsmbelge", "Çalışma Belgesi     ", &FRP_ClsmBelge_hazirla, true); }
RaporUye FRP_IbranameUye() { return rpUye("ibraname", "İbraname            ", &FRP_Ibraname_hazirla, false); }
RaporUye FRP_IstifaUye() { return rpUye("Istifa", "İstifa              ", &FRP_Istifa_hazirla, false); }
RaporUye FRP_EGBFUye() { return rpUye("egbf", "Eksik Gün Bildirimi ", &FRP_EGBF_hazirla, true); }
RaporUye FRP_APHBUye()
{
    // The only member here that sets its own texts for a missing template and for a period without
    // data.
    RaporUye m = rpUye("APHB", "Prim Hizmet Belgesi ", &FRP_APHB_hazirla, true);
    m.noTemplate = QStringLiteral("Rapor Dosyası Bulunamadı!");
    m.noData = QStringLiteral("Raporlanacak Veri Bulunamadı!");
    return m;
}

// Built without rpUye because it sets no message of its own; what is said for a missing template,
// a failed load or no data follows the defaults of RaporUye.
RaporUye FRP_PusulaUye()
{
    RaporUye m;
    m.kind = QStringLiteral("pusula");
    m.label = QStringLiteral("Ücret Pusulası      ");
    m.prepare = &FRP_Pusula_hazirla;
    return m;
}

}  // namespace MdlPrsRapor
