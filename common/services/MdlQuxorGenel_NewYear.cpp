/*
 * Creates a taxpayer's database file for a new year from that of a source year. createNewYearWith
 * drives the work: it settles what happens to an existing file, has the new one built under a
 * temporary name, moves it into place, repairs it and then enters it in the taxpayer list. The
 * build either copies the old file and empties it, or creates a file that the master schema's copy
 * statements fill; payroll adds a carry-over of its own. Those statements find the old and the new
 * file through shared query settings, which the driver sets before the build and clears after it.
 */
#include "common/services/MdlQuxorGenel_NewYear.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/MasterSchema.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace MdlQuxorGenel {

namespace {

NewYearChoiceHandler &nyChoiceHandler()
{
    static NewYearChoiceHandler h;
    return h;
}

// Gives forward slashes and exactly one at the end: "D:\Data\M1\\" becomes "D:/Data/M1/". An empty
// folder, or one of slashes alone, gives an empty string, which createNewYearWith refuses.
QString nyFolder(const QString &folder)
{
    QString f = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    while (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.isEmpty() ? QString() : f + QLatin1Char('/');
}

// "D:/Data/M1/" gives "M1", the key of the folder in the taxpayer list. Only one slash is cut,
// which is enough after nyFolder.
QString nyLastComponent(const QString &folder)
{
    QString f = folder;
    if (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.section(QLatin1Char('/'), -1);
}

// Joins without a separator, so the folder must end with a slash, as nyFolder leaves it.
QString nyYearFile(const QString &folder, int year, int moduleKind)
{
    return folder + QString::number(year) + mdlQuxorDB::puModulDbFile_str(moduleKind);
}

double nyDay(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

// A stored amount as a number: Null is 0, a text may carry a decimal comma.
double nyAmount(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    // "12,5" is read as 12.5. The text must carry no thousands separators, since what does not
    // parse counts as 0.
    if (v.typeId() == QMetaType::QString)
        return QString(v.toString()).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
    return v.toDouble();
}

ServiceDb::Connection nyOpen(const QString &path, QString *error)
{
    qx::DbStatus st;
    ServiceDb::Connection cn = qx::DbConnection::open(path, ServiceDb::engine(), &st);
    if (!cn && error)
        *error = st.message;
    return cn;
}

// The statement goes in front of the database's message, so the error tells which step of a long
// build failed. A null error drops the text but not the result.
bool nyExec(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, QString *error)
{
    QString e;
    if (ServiceDb::exec(cn, sql, params, &e))
        return true;
    if (error)
        *error = sql + QStringLiteral(": ") + e;
    return false;
}

// Deletes every row of the tables that exist in the file, in the given order.
bool nyEmpty(const ServiceDb::Connection &cn, const QStringList &tables, QString *error)
{
    // A failure stops the loop with the earlier tables already emptied. The callers work on the
    // temporary file, which createNewYearWith then throws away.
    for (const QString &t : tables) {
        if (cn->tableExists(t) && !nyExec(cn, QStringLiteral("DELETE FROM [") + t + QLatin1Char(']'), {}, error))
            return false;
    }
    return true;
}

// The copy statement of one master table, as the "Copy" repair would run it.
bool nyCopyTable(const ServiceDb::Connection &cn, const QString &table, QString *error)
{
    // The master schema comes from the same connection the repairs are given. puQueryReplace_str
    // fills in the statement, so createNewYearWith must have set the old and the new file before
    // this runs.
    const auto master = mdlQuxorDB::masterSchemaOf(mdlQuxorDB::puCn_ado(2));
    const MasterTable *t = master ? master->table(table) : nullptr;
    if (!t || t->copySql.isEmpty()) {
        if (error)
            *error = table + QStringLiteral(": kopyalama komutu bulunamadı");
        return false;
    }
    QString sql = mdlQuxorDB::puQueryReplace_str(t->copySql);
    // cn is the new file itself, so a prefix naming it is dropped.
    sql.replace(QLatin1String("{newdb}."), QString());
    return nyExec(cn, sql, {}, error);
}

// The firm record of the new year: the period of the year and an official
// print date before every working year.
bool nySetFirmPeriod(const ServiceDb::Connection &cn, const QString &table, int year, QString *error)
{
    // There is no WHERE, so every row of the firm table gets the period. For 2019 that is 1
    // January to 31 December 2019, stored as day numbers.
    return nyExec(cn,
                  QStringLiteral("UPDATE [") + table +
                      QStringLiteral("] SET [İlk Tarih] = ?, [Son Tarih] = ?, [Resmi Döküm Tarihi] = ?"),
                  {nyDay(year, 1, 1), nyDay(year, 12, 31), nyDay(1963, 1, 27)}, error);
}

// The firm table of a ledger's year file ("" for the other modules).
QString nyFirmTable(int moduleKind)
{
    switch (moduleKind) {
    case 2: return QStringLiteral("ISL_Firma");
    case 3: return QStringLiteral("MUH_Firma");
    case 5: return QStringLiteral("SMD_Firma");
    default: return QString();
    }
}

// Counter files of the new year in the folder ("<year>*.inc", any case).
void nyDeleteCounterFiles(const QString &folder, int year)
{
    QDir dir(folder);
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden)) {
        // For 2019, "2019A.INC" is removed and "2018A.inc" stays, since both the leading year and
        // the ending must match.
        if (n.startsWith(QString::number(year)) && n.endsWith(QLatin1String(".inc"), Qt::CaseInsensitive))
            QFile::remove(dir.filePath(n));
    }
}

void nyTell(const QString &text, int buttons, int icon, int defaultButton, int timeout, int *answer = nullptr)
{
    qx::MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    r.timeoutSeconds = timeout;
    r.source = QStringLiteral("MdlQuxorGenel.puCreateNewYear");
    const int a = qx::showMessage(r);
    if (answer)
        *answer = a;
}

}  // namespace

void setNewYearChoiceHandler(NewYearChoiceHandler handler) { nyChoiceHandler() = std::move(handler); }

// Clears the declaration work that came over from the old year. Tables with an UPDATE keep their
// rows and lose only values, while those with a DELETE lose rows. All steps run in one
// transaction, so the file is either cleared whole or left as it was. Tables the file lacks are
// skipped, which lets one list of steps serve the year files of several modules.
bool ps_xxx_yenicalismaYiliByn(const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlQuxorGenel", "ps_xxx_yenicalismaYiliByn");
    if (!cn)
        return false;
    // Empty when the module kind is not 2, 3 or 5, or when a listed code does not pass the check;
    // the step for row 150 then writes an empty code.
    const QString nace = gf_str_naceKodlari(runningModuleKind(), cn);
    struct Step {
        const char *table;
        QString sql;
        QVariantList params;
    };
    // The order counts where a table appears twice: Byn_Gec_On_20 is first cleared in all rows,
    // then row 150 gets 0 and the main activity code, which the clearing would wipe if it ran
    // second.
    const QList<Step> steps = {
        // The table-4 lines carry their form code in KodNo from delivery; only
        // the codes a period's reading wrote are work to clear.
        {"Byn_Kdv", QStringLiteral("UPDATE [Byn_Kdv] SET [KodNo] = CASE WHEN [Level] LIKE '%<Tablo04/>%' THEN [KodNo] "
                                   "ELSE '' END, [MaddeNo] = '', [Oran Tevk] = '', [Matrah] = Null, "
                                   "[Oran Kdv] = Null, [Vergi] = Null, [YükVergi] = Null"), {}},
        {"Byn_Kdv1_KsmTvk", QStringLiteral("DELETE FROM [Byn_Kdv1_KsmTvk]"), {}},
        {"Byn_Kdv2_On", QStringLiteral("UPDATE [Byn_Kdv2_On] SET [IslmRef] = Null, [IslmKod] = '', [IslmAck] = '', "
                                       "[Tvkft_Oran] = Null, [Tvkft_XML] = '' WHERE ( [IslmKod] <> '' ) "), {}},
        {"Byn_Kdv2_On", QStringLiteral("UPDATE [Byn_Kdv2_On] SET [Matrah] = Null, [Oran] = Null, [Vergi] = Null"), {}},
        {"Byn_Kdv2_Arka", QStringLiteral("DELETE FROM [Byn_Kdv2_Arka]"), {}},
        {"Byn_Gec_On_20", QStringLiteral("UPDATE [Byn_Gec_On_20] SET [Tutar] = Null, [Faaliyet Kodu] = ''"), {}},
        {"Byn_Gec_On_20", QStringLiteral("UPDATE [Byn_Gec_On_20] SET [Tutar] = 0, [Faaliyet Kodu] = ? WHERE ( Ref     = 150 )"),
         {nace}},
        {"Byn_Gec_Arka", QStringLiteral("DELETE FROM [Byn_Gec_Arka]"), {}},
        {"Byn_Stp_On", QStringLiteral("UPDATE [Byn_Stp_On] SET [Matrah] = Null, [Vergi] = Null, [Kod] = Null"), {}},
        {"Byn_Stp_On", QStringLiteral("UPDATE [Byn_Stp_On] SET [Açıklama] = '' WHERE ( [No] BETWEEN 8 AND 16 )"), {}},
        {"Byn_Stp_Arka", QStringLiteral("DELETE FROM [Byn_Stp_Arka]"), {}},
        {"GNL_Tanim", QStringLiteral("DELETE FROM [GNL_Tanim] WHERE ( [Modül] = 'MUH_BYNYOK' ) "), {}},
        {"tbl_bynMuhtasarArge5746æ", QStringLiteral("DELETE FROM [tbl_bynMuhtasarArge5746æ]"), {}},
        {"Byn_Stp_Data", QStringLiteral("DELETE FROM [Byn_Stp_Data]"), {}},
        {"Byn_Yillik_20", QStringLiteral("UPDATE [Byn_Yillik_20] SET [Tutar] = Null"), {}},
    };
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return false;
    for (const Step &s : steps) {
        if (!cn->tableExists(QString::fromUtf8(s.table)))
            continue;
        if (!nyExec(cn, s.sql, s.params, nullptr))
            return false;  // the transaction rolls back
    }
    return tx.commit();
}

// Copies the old file and takes out what belongs to the old year: entries, group balances, the
// opening VAT, the declaration work and the firm row, which is then fetched again with the new
// period. createNewYearWith passes its temporary file as target, so a false return leaves an
// existing new-year file untouched.
bool prCreateNewYearIsl(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target)
{
    QX_TRACE("MdlQuxorGenel", "prCreateNewYearIsl");
    const QString folder = nyFolder(taxpayerFolder);
    const QString source = nyYearFile(folder, sourceYear, 2);
    MKLNodeUpdate(nyLastComponent(folder), sourceYear, QStringLiteral("Surum"), mdlDBVersion::puDbVersion_str(source));
    if (!DbFiles::copy(source, target, true).ok())
        return false;
    QString error;
    ServiceDb::Connection cn = nyOpen(target, &error);
    if (!cn)
        return false;
    bool ok = nyEmpty(cn,
                      {QStringLiteral("ISL_Gider"), QStringLiteral("(R)ISL_Gider"), QStringLiteral("ISL_Gelir"),
                       QStringLiteral("(R)ISL_Gelir"), QStringLiteral("STK_Hareket"), QStringLiteral("(R)STK_Hareket"),
                       QStringLiteral("STK_SairHareket_Ana"), QStringLiteral("(R)STK_SairHareket_Ana"),
                       QStringLiteral("STK_SairHareket_Detay"), QStringLiteral("(R)STK_SairHareket_Detay"),
                       QStringLiteral("LOG_Gider"), QStringLiteral("LOG_Gelir")},
                      &error);
    if (ok && cn->tableExists(QStringLiteral("ISL_Grup"))) {
        QStringList sets = {QStringLiteral("[Dönem Başı Sütun1] = 0"), QStringLiteral("[Dönem Başı Sütun2] = 0")};
        // Two opening columns and two for each of the four period ends, ten in all, are set to 0
        // by one statement.
        for (int n = 1; n <= 4; ++n) {
            sets << QStringLiteral("[Dönem Sonu %1 Sütun1] = 0").arg(n) << QStringLiteral("[Dönem Sonu %1 Sütun2] = 0").arg(n);
        }
        ok = nyExec(cn, QStringLiteral("UPDATE [ISL_Grup] SET ") + sets.join(QStringLiteral(", ")), {}, &error);
    }
    // Row 0 of ISL_Gider is the opening entry, dated 1 January of the new year. It must follow the
    // emptying above, which would delete it.
    ok = ok && nyExec(cn, QStringLiteral("INSERT INTO [ISL_Gider] ( [RowID], [Tarih], [Açıklama] ) VALUES ( 0, ?, ? )"),
                      {nyDay(newYear, 1, 1), QStringLiteral("Dönembaşı")}, &error);
    if (ok) {
        bool done = false;
        // This is the value DBasi_KesinDevir writes. The copied file still holds the one the old
        // year opened with, which must not open the new year too.
        PRMValue(PrmDelete, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"), PrmGivenDatabase, QVariant(),
                 ServiceDb::DbRef(cn), &done);
        ok = done;
    }
    ok = ok && ps_xxx_yenicalismaYiliByn(cn);
    if (ok)
        nyDeleteCounterFiles(folder, newYear);
    // The firm row comes back from the old year through its copy statement
    // alone: the other tables already hold their rows, and their copy
    // statements would add them a second time.
    ok = ok && nyExec(cn, QStringLiteral("DELETE FROM [ISL_firma]"), {}, &error) &&
         mdlQuxorDB::puDbRepair_lng(2, 2, cn, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")) == 0 &&
         nyCopyTable(cn, QStringLiteral("ISL_Firma"), &error) && nySetFirmPeriod(cn, QStringLiteral("ISL_firma"), newYear, &error);
    // Closed on success and on failure, since the caller renames or deletes this file next.
    cn->close();
    return ok;
}

// Works like prCreateNewYearIsl on a copy of the old file, but renews the firm row first and
// empties the books afterwards; no opening entry is written.
bool prCreateNewYearSmd(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target)
{
    QX_TRACE("MdlQuxorGenel", "prCreateNewYearSmd");
    const QString folder = nyFolder(taxpayerFolder);
    const QString source = nyYearFile(folder, sourceYear, 5);
    const QString sourceVersion = mdlDBVersion::puDbVersion_str(source);
    MKLNodeUpdate(nyLastComponent(folder), sourceYear, QStringLiteral("Surum"), sourceVersion);
    if (!DbFiles::copy(source, target, true).ok())
        return false;
    QString error;
    ServiceDb::Connection cn = nyOpen(target, &error);
    if (!cn)
        return false;
    // The order is fixed: delete the firm row, bring the schema up to the master, fetch the row
    // with its copy statement, and only then set the period, because the fetched row brings the
    // old year's dates with it.
    bool ok = nyExec(cn, QStringLiteral("DELETE FROM [SMD_firma]"), {}, &error) &&
              mdlQuxorDB::puDbRepair_lng(5, 2, cn, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")) == 0 &&
              nyCopyTable(cn, QStringLiteral("SMD_Firma"), &error) &&
              nySetFirmPeriod(cn, QStringLiteral("SMD_firma"), newYear, &error);
    MKLNodeUpdate(nyLastComponent(folder), newYear, QStringLiteral("Surum"), sourceVersion);
    // The new year starts with empty books and reservations: last year's rows
    // would count in its account summary and carries, which sum every row
    // before a date.
    ok = ok && nyEmpty(cn,
                       {QStringLiteral("tbl_smd_giderMacæ"), QStringLiteral("tbl_smd_giderDacæ"),
                        QStringLiteral("tbl_smd_gelirMacæ"), QStringLiteral("tbl_smd_gelirDacæ"),
                        QStringLiteral("SMD_Gelir"), QStringLiteral("(R)SMD_Gelir"), QStringLiteral("SMD_Gider"),
                        QStringLiteral("(R)SMD_Gider")},
                       &error);
    if (ok) {
        bool done = false;
        PRMValue(PrmDelete, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"), PrmGivenDatabase, QVariant(),
                 ServiceDb::DbRef(cn), &done);
        ok = done;
    }
    cn->close();
    return ok;
}

// Does not make the file: target must already exist with its copied tables. It runs the stored
// carry-over statements there, then goes through the employees of a stored list and writes what
// the old year left of fld_00_hizmetIndirimiæ.
bool prCreateNewYearPrs(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target)
{
    QX_TRACE("MdlQuxorGenel", "prCreateNewYearPrs");
    Q_UNUSED(newYear);
    const QString folder = nyFolder(taxpayerFolder);
    const QString sourcePath = nyYearFile(folder, sourceYear, 4);
    QString error;
    ServiceDb::Connection source = nyOpen(sourcePath, &error);
    ServiceDb::Connection cn = source ? nyOpen(target, &error) : nullptr;
    if (!source || !cn)
        return false;
    bool ok = true;
    QString carry = APP_query(QStringLiteral("prs_yilDevirPuanDefDeger"));
    carry.replace(QLatin1String("{oldIsveren.wdb}"), mdlQuxorDB::puDbnameInQuery_str(sourcePath));
    ok = !carry.isEmpty();
    // One stored text holds several statements parted by '|', and blank pieces, such as one after
    // a last '|', are skipped. An empty text counts as a failure, not as nothing to carry.
    for (const QString &stmt : carry.split(QLatin1Char('|'))) {
        if (ok && !stmt.trimmed().isEmpty())
            ok = nyExec(cn, stmt, {}, &error);
    }
    const QString loop = ok ? APP_query(QStringLiteral("prs_yilDevirAskerlik_loop")) : QString();
    const ServiceDb::Rows rows = loop.isEmpty() ? ServiceDb::Rows() : ServiceDb::query(source, loop);
    ok = ok && rows.ok;
    // Columns are found by name, so the stored query may order them freely; when either is absent
    // the carry-over fails.
    const int codeCol = rows.columns.indexOf(QStringLiteral("Kodu"));
    const int amountCol = rows.columns.indexOf(QStringLiteral("fld_00_hizmetIndirimiæ"));
    ok = ok && codeCol >= 0 && amountCol >= 0;
    QString update = ok ? APP_query(QStringLiteral("prs_yilDevirAskerlik_update")) : QString();
    ok = ok && !update.isEmpty();
    // The employee code travels as a bound value, never inside the text.
    const bool quotedCode = update.contains(QLatin1String("'{prskod_str}'"));
    // The quotes go together with the placeholder, since a quoted ? would be plain text and not a
    // parameter.
    if (quotedCode)
        update.replace(QLatin1String("'{prskod_str}'"), QStringLiteral("?"));
    for (int i = 0; ok && i < rows.rows.size(); ++i) {
        const QString code = qx::textOf(rows.rows.at(i).at(codeCol));
        const double amount = nyAmount(rows.rows.at(i).at(amountCol));
        // An employee without matching payroll rows gives a Null sum, which nyAmount turns into 0,
        // so the full amount is carried.
        const QVariant usedV = ServiceDb::value(
            source,
            QStringLiteral("SELECT SUM( fld_00_hizmetIndirimiæ ) FROM PRS_Puantaj "
                           "WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] < 13 )"),
            {code}, 0, 0, &ok);
        if (!ok)
            break;
        // With an amount of 500 and 180.5 used, 319.5 is left and enters the statement as 319.50.
        // Rounding to two places keeps a tiny binary remainder from passing for an amount left.
        const double used = mdlMainLibrary::gf_dbl_round(nyAmount(usedV), 2);
        const double remaining = mdlMainLibrary::gf_dbl_round(amount - used, 2);
        if (remaining <= 0)
            continue;
        QString sql = update;
        sql.replace(QLatin1String("{hizmet_dbl}"), QString::number(remaining, 'f', 2));
        QVariantList params;
        if (quotedCode)
            params << code;
        else
            sql.replace(QLatin1String("{prskod_str}"), QString(code).replace(QLatin1Char('\''), QStringLiteral("''")));
        ok = nyExec(cn, sql, params, &error);
    }
    cn->close();
    source->close();
    return ok;
}

// Carries the VAT amount of the old year's last period into the target's opening value
// DONEMBASI/KDV, which the year builders delete. Only module kind 2 has this carry; any other kind
// returns true with nothing done.
bool DBasi_KesinDevir(const ServiceDb::DbRef &oldYear, const ServiceDb::DbRef &target)
{
    QX_TRACE("MdlQuxorGenel", "DBasi_KesinDevir");
    if (runningModuleKind() != 2)
        return true;
    bool opened = false;
    QString error;
    const ServiceDb::Connection old = ServiceDb::resolve(oldYear, &opened, &error);
    if (!old)
        return false;
    qint32 kind = 0;  // the VAT declaration: its filing period is the firm's "Kdv Dönem"
    // The last period of the year is 12 for monthly filing and 4 for quarterly filing.
    const QString period = BynDnmGet(kind) == 0 ? QStringLiteral("12") : QStringLiteral("4");
    bool ok = false;
    const QVariant v = ServiceDb::value(old,
                                        QStringLiteral("SELECT [Vergi] FROM [Byn_Kdv] ") + QStringLiteral("WHERE ( [Id] = 41 ) ") +
                                            QStringLiteral("AND ( [Dönem] = ") + period + QStringLiteral(" )"),
                                        {}, 0, 0, &ok);
    if (!ok)
        return false;
    // Stored as text with a decimal point whatever the locale, so 1234.5 becomes "1234.5" and a
    // Null tax becomes "0".
    const QString amount = QString::number(nyAmount(v), 'g', 15);
    bool written = false;
    PRMValue(PrmWrite, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"),
             target.kind() == ServiceDb::DbRef::Current ? PrmTaxpayerYear : PrmGivenDatabase, amount, target, &written);
    return written;
}

NewYearResult puCreateNewYear(qint32 mode, const QString &taxpayerName, qint16 sourceYear, qint16 newYear,
                              const QString &taxpayerFolder, QObject *window, quxor::MessageHistory *history)
{
    QX_TRACE("MdlQuxorGenel", "puCreateNewYear");
    return createNewYearWith(prCreateNewYearPrs, mode, taxpayerName, sourceYear, newYear, taxpayerFolder, window,
                             history);
}

// Mode 0 talks to the user and asks before it creates or replaces a year. Mode 1 replaces an
// existing year without asking. Mode 2 leaves an existing year alone, except that it lists one the
// taxpayer list lacks. Modes 1 and 2 show no messages of their own and note failures, and mode 1
// also replaced years, in history when one is given. The payroll step is handed in, so a caller
// can put another in place of prCreateNewYearPrs.
NewYearResult createNewYearWith(const PayrollCarryOver &payroll, qint32 mode, const QString &taxpayerName,
                                qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, QObject *window,
                                quxor::MessageHistory *history)
{
    if (mode < 0 || mode > 2)
        return NewYearResult::BadMode;
    const int kind = runningModuleKind();
    const QString folder = nyFolder(taxpayerFolder);
    const QString listKey = nyLastComponent(folder);
    const QString yearText = QString::number(newYear);
    const QString source = nyYearFile(folder, sourceYear, kind);
    const QString target = nyYearFile(folder, newYear, kind);
    const QString targetName = QString::number(newYear) + mdlQuxorDB::puModulDbFile_str(kind);
    const QString historyEntry = taxpayerName + QLatin1Char('(') + yearText + QLatin1Char(')');

    // Mode 0 shows the reason, while the other modes add only an entry such as "Name(2019)".
    // Handing the result back lets each exit be a single return.
    auto fail = [&](NewYearResult result, const QString &why) {
        if (mode == 0)
            nyTell(why, qx::MsgOk, qx::IconCritical, 0, 0);
        else if (history)
            history->add(historyEntry);
        return result;
    };
    // A module kind without a year file has an empty file name here; going on would build a path
    // of folder and year alone.
    if (folder.isEmpty() || mdlQuxorDB::puModulDbFile_str(kind).isEmpty())
        return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı oluşturulamadı!"));

    if (mode == 0) {
        int answer = 0;
        nyTell(yearText + QStringLiteral(" yılı oluşturulacak. Emin misiniz?"), qx::MsgYesNo, qx::IconExclamation, 1, 0,
               &answer);
        if (answer != qx::ResYes)
            return NewYearResult::Declined;
    }
    qx::DbStatus st;
    const bool targetExists = DbFiles::exists(target, &st);
    // A failed check must not pass for an absent file, since the build would then go on without
    // asking about a year that may be there.
    if (!st.ok())
        return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı oluşturulamadı!\n") + st.message);
    bool replacing = false;
    if (targetExists) {
        if (mode == 2) {
            // A run killed after placing the year and before listing it left
            // the year whole but unlisted: it is listed now (once its repair
            // passes) instead of being declined for good.
            bool read = false;
            bool listed = false;
            for (const MklListEntry &e : MKLRead(kind, &read))
                if (e.folder == listKey)
                    for (const MklListYear &y : e.years)
                        listed = listed || y.file.compare(targetName, Qt::CaseInsensitive) == 0;
            // An unreadable list is treated like a listed year, so nothing is entered on a guess.
            if (listed || !read)
                return NewYearResult::Declined;
            mdlQuxorDB::closeConnectionsUnder(target);
            if (mdlQuxorDB::puCnMukRepair(kind, target) != 0)
                return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı dosyası onarılamadı, mükellef listesine eklenmedi!"));
            if (MKLNodeInsert(listKey, QString(), newYear, targetName, mdlDBVersion::puDbVersion_str(target)) != 1)
                return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı mükellef listesine eklenemedi!"));
            return NewYearResult::Created;
        }
        if (mode == 0) {
            nyTell(yearText + QStringLiteral(" yılı kayıt(lar)ına rastlandı."), qx::MsgOk, qx::IconInformation, 0, 1);
            int answer = 0;
            nyTell(yearText + QStringLiteral(" yılı kayıt(lar)ı silinsin mi?"), qx::MsgYesNo, qx::IconExclamation, 1, 0,
                   &answer);
            if (answer != qx::ResYes)
                return NewYearResult::Declined;
        }
        replacing = true;
    }

    // The source is brought to the master schema first; the list learns of
    // the new year only once its own file is complete.
    // The source stays open for the windows that show it.
    mdlQuxorDB::puCnMukRepair(kind, source);

    // This program's own connections to the file are closed first, so that they do not make it
    // count as in use.
    mdlQuxorDB::closeConnectionsUnder(target);
    if (DbFiles::inUse(target, &st))
        return fail(NewYearResult::InUse,
                    yearText + QStringLiteral(" yılı dosyası başka bir kullanıcı tarafından kullanılıyor!"));
    // Mode 1 asks nothing, so the history entry is what tells the user that an existing year was
    // to be replaced.
    if (replacing && mode == 1 && history)
        history->add(historyEntry);

    // Built under a temporary name so that an existing new-year file stays
    // until the new one is whole.
    const QString work = target + QStringLiteral(".part");
    // A .part file can be left by a run that was broken off; it is removed so that two attempts do
    // not mix.
    if (DbFiles::exists(work) && !DbFiles::remove(work).ok())
        return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı oluşturulamadı!"));
    // The copy statements and stored queries of the build depend on these shared settings, so they
    // must stand before any builder runs. The two file settings are cleared below after every
    // outcome, so a return added in between would leave them pointing at this build.
    mdlQuxorDB::puQueryYearSet(newYear);
    mdlQuxorDB::puQueryOldDbSet(mdlQuxorDB::puDbnameInQuery_str(source));
    mdlQuxorDB::puQueryNewDbSet(mdlQuxorDB::puDbnameInQuery_str(work));

    bool ok = false;
    QString why;
    // Up to new year 2018, kinds 2 and 5 copy the old file and empty it. So 2018 made from 2017
    // goes this way, while 2019 made from 2018 is built from the master schema below, like the
    // other kinds.
    if (kind == 2 && newYear <= 2018) {
        ok = prCreateNewYearIsl(sourceYear, newYear, folder, work);
    } else if (kind == 5 && newYear <= 2018) {
        ok = prCreateNewYearSmd(sourceYear, newYear, folder, work);
    } else if (!DbFiles::exists(source)) {
        why = QStringLiteral("'") + QDir::toNativeSeparators(source) + QStringLiteral("' dosyası bulunamıyor!..");
    } else {
        ServiceDb::Connection cn = qx::DbConnection::create(work, ServiceDb::engine(), &st);
        if (cn) {
            // The "Copy" repair fills the empty file from the old year, and 0 means it went
            // through. The steps after it correct what was carried but does not hold for the new
            // year.
            ok = mdlQuxorDB::puDbRepair_lng(kind, 2, cn, mdlQuxorDB::puCn_ado(2), QStringLiteral("Copy")) == 0;
            // The carried firm record takes the new year's period; the copied
            // declaration work belongs to the old year.
            const QString firm = nyFirmTable(kind);
            if (ok && !firm.isEmpty() && cn->tableExists(firm))
                ok = nySetFirmPeriod(cn, firm, newYear, &why);
            // The files posted into the old year were not posted into the new one.
            if (ok && cn->tableExists(QStringLiteral("PRM_Values")))
                ok = nyExec(cn, QStringLiteral("DELETE FROM PRM_Values WHERE ( Section = ? )"), {prmPostedFilesSection()}, &why);
            ok = ok && ps_xxx_yenicalismaYiliByn(cn);
            // Closed before the payroll step, which opens the file by its path, and before the
            // rename.
            cn->close();
        } else {
            why = st.message;
        }
        if (ok && kind == 4 && payroll)
            ok = payroll(sourceYear, newYear, folder, work);
    }
    mdlQuxorDB::puQueryOldDbSet(QString());
    mdlQuxorDB::puQueryNewDbSet(QString());

    // The existing new-year file goes only now that its successor is built; if it cannot be
    // removed, nothing is placed and it stays.
    if (ok && replacing)
        ok = DbFiles::remove(target).ok();
    const bool placed = ok && DbFiles::rename(work, target).ok();
    // The file is repaired once more under its final name, and one that fails here is taken away
    // again below.
    ok = placed && mdlQuxorDB::puCnMukRepair(kind, target) == 0;
    if (!ok) {
        mdlQuxorDB::closeConnectionsUnder(target);
        (void)DbFiles::remove(work);
        // The target may be deleted only if the new file was placed there. Before that the path
        // can still hold the earlier new-year file, which must survive a failed build.
        if (placed)
            (void)DbFiles::remove(target);
        return fail(NewYearResult::Failed,
                    yearText + QStringLiteral(" yılı oluşturulamadı!") + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
    }
    // Comes after the file is whole and in place. If the entry fails the file stays, and a later
    // run in mode 2 finds it unlisted and enters it.
    if (MKLNodeInsert(listKey, QString(), newYear, targetName, mdlDBVersion::puDbVersion_str(target)) != 1)
        return fail(NewYearResult::Failed, yearText + QStringLiteral(" yılı mükellef listesine eklenemedi!"));

    if (mode == 0) {
        nyTell(yearText + QStringLiteral(" yılı oluşturuldu.") + QLatin1Char('\n') + QStringLiteral("Yeni yılda iyi çalışmalar."),
               qx::MsgOk, qx::IconInformation, 0, 2);
        // Reached in mode 0 only; without a handler the year counts as created all the same.
        if (nyChoiceHandler())
            nyChoiceHandler()(window);
    }
    return NewYearResult::Created;
}

}  // namespace MdlQuxorGenel
