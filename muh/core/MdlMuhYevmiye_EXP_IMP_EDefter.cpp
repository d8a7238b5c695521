// The e-ledger data of a month: the field definitions, the build of the flat
// table through the stored queries, the sends to the integrators and the zip.

#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "muh/core/MdlMuhasebe_EDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/XmlNode.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/Separators.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <cmath>
#include <optional>

namespace MdlMuhYevmiye_EXP_IMP {

namespace {

using qx::formats::XmlNode;

// An empty optional means the definitions have not been read. A definition that was read but is
// unusable is cached too, with hasCsvData false, so the two states stay apart. pf_obj_eDefterTanim
// fills the cache and pf_int_eDefterVeriHazirla clears it.
std::optional<EDefterTanim> &edfCache()
{
    static std::optional<EDefterTanim> cached;
    return cached;
}

QString edfText(const QVariant &v) { return qx::isEmptyOrNull(v) ? QString() : v.toString(); }

// Runs pending window events, but only on the application's own thread; on another thread, or
// without an application object, it does nothing. Handlers run inside this call, so a caller can
// find shared state such as the definition cache changed afterwards.
void edfYield()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

// The definition's CSV: tab-separated, a header line naming "Caption",
// "SQL Field" and "Alias Name".
QList<EDefterField> edfParseCsv(const QString &csv)
{
    QList<EDefterField> out;
    const QStringList lines = QString(csv).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    int cCap = -1, cSql = -1, cAlias = -1;
    bool header = true;
    for (const QString &line : lines) {
        // Blank lines are passed over before the header too, so the header is the first line with
        // content.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (header) {
            // Columns are found by name, so they may stand in any order and extra ones are
            // ignored. The match is exact, including case and blanks.
            cCap = int(f.indexOf(QStringLiteral("Caption")));
            cSql = int(f.indexOf(QStringLiteral("SQL Field")));
            cAlias = int(f.indexOf(QStringLiteral("Alias Name")));
            header = false;
            // Without all three columns no row can be read, so the result is an empty list rather
            // than half-filled fields.
            if (cCap < 0 || cSql < 0 || cAlias < 0)
                return {};
            continue;
        }
        // value() gives an empty text past the end of the list, so a line with too few tabs yields
        // blank parts.
        EDefterField d{f.value(cCap).trimmed(), f.value(cSql).trimmed(), f.value(cAlias).trimmed()};
        // A line holding only a caption is dropped; an alias or an SQL field alone is enough to
        // keep it.
        if (!d.alias.isEmpty() || !d.sqlField.isEmpty())
            out.append(d);
    }
    return out;
}

// This name has two uses: as a definition's SQL field it marks the running number, and in the work
// table it is the counter column the rows are sorted by.
QString edfIdentity() { return QStringLiteral("fld_identityæ"); }

QString edfDigits(const QString &t) { return mdlString::gf_str_digitsOnly(t); }

// The tax id by the firm's tax kind; `kind` gets the kind (-1 none).
QString edfTaxId(const ClsVals &firm, int *kind)
{
    const QVariant k = firm.value(QStringLiteral("Vergi Türü"));
    *kind = qx::isEmptyOrNull(k) ? -1 : k.toInt();
    // Kind 0 takes the identity number and kind 1 the tax registry number. Another kind, or none,
    // gives an empty text, and the build stops on that.
    if (*kind == 0)
        return edfText(firm.value(QStringLiteral("TC Kimlik No"))).trimmed();
    if (*kind == 1)
        return edfText(firm.value(QStringLiteral("Vergi Sicil No"))).trimmed();
    return QString();
}

// An empty code means that no integrator is set; the table is then only packed into a folder.
struct EdfCredentials {
    QString code, user, password;
};

EdfCredentials edfCredentials(const ClsVals &firm)
{
    EdfCredentials c;
    c.code = edfText(firm.value(QStringLiteral("fld_00_edefterEntegratoræ"))).trimmed();
    c.user = edfText(firm.value(QStringLiteral("fld_00_edefterUsernameæ"))).trimmed();
    // The firm values hold it deciphered already.
    c.password = edfText(firm.value(QStringLiteral("fld_00_edefterPasswordæ")));
    return c;
}

// Reads the firm values through the working year's connection; callers test the result for null.
std::shared_ptr<ClsVals> edfFirm() { return MdlQuxorGenel::gFirmaBilgiEx(mdlQuxorDB::puCn_ado(1)); }

QDate edfFirst(int month) { return QDate(mdlQuxorDB::puYil_int(), month, 1); }
QDate edfLast(int month) { return mdlMainLibrary::gf_dat_monthEnd(mdlQuxorDB::puYil_int(), month); }

// Waits until the statement's table can be read in the work database, for
// at most 11 seconds, letting the window loop run.
bool edfWaitTable(const ServiceDb::Connection &work, const QString &table)
{
    QElapsedTimer t;
    t.start();
    while (true) {
        // The table is created through the year connection, and pf_int_sqlExecute reports the
        // change to that connection only. This handle is therefore told again before each look.
        work->schemaChanged();
        if (mdlDatabaseAdo::DBTableExists(work, {table}))
            return true;
        // The time is tested after the look, so the table is looked for at least once, however
        // late the wait begins.
        if (t.elapsed() > 11000)
            return false;
        edfYield();
        QThread::msleep(20);
    }
}

QString edfClean(QString v)
{
    // The first separator found triggers the removal of all three kinds, and the loop must end
    // there because the text it walks over has changed. "A;B" followed by a line break and "C"
    // becomes "ABC". Text without these characters comes back untouched.
    for (const QChar c : std::as_const(v))
        if (c == u';' || c == u'\r' || c == u'\n') {
            v.remove(QLatin1Char(';'));
            v.remove(QLatin1Char('\r'));
            v.remove(QLatin1Char('\n'));
            break;
        }
    return v;
}


}  // namespace

// --- definitions ----------------------------------------------------------------

EDefterTanim parseEDefterTanim(const QString &textIn)
{
    // Each early return hands back this default, where hasCsvData is false; the build takes that
    // as "no fields defined" and asks the user.
    EDefterTanim t;
    QString text = textIn.trimmed();
    if (text.isEmpty())
        return t;
    // The older "©"/"®" text reads as the document it converts to.
    if (!mdlChlString::puIsMarkup_bln(text, 0))
        text = MdlMuhasebe::puEDefterTanimXml_str(text);
    XmlNode doc;
    if (!doc.loadXml(text))
        return t;
    // The date format may be set before any field is.
    const QString fmt = doc.childContent(QStringLiteral("dateFormat")).trimmed();
    // An absent or blank format keeps the default of the struct. A format that is present survives
    // even when the field list is missing below.
    if (!fmt.isEmpty())
        t.dateFormat = fmt;
    XmlNode csv = doc.childByTag(QStringLiteral("csvData"));
    // A packed content that does not open is no definition either.
    if (csv.isNull() || !mdlChlString::puXmlUnpack(csv))
        return t;
    // Set before the rows are parsed, so it says only that a field list was there. The list may
    // still come out empty, which the build catches through the select list.
    t.hasCsvData = true;
    // A missing version attribute reads as 0, and the build stops on 0.
    t.version = csv.attrInt(QStringLiteral("version"), 0);
    t.fields = edfParseCsv(csv.content());
    return t;
}

const EDefterTanim &pf_obj_eDefterTanim()
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "pf_obj_eDefterTanim");
    // The parse runs once until the cache is cleared, also when its result was empty.
    if (!edfCache()) {
        QString text;
        const auto firm = edfFirm();
        // Without firm values the code is empty, which leads to the year's own definition.
        const QString code = firm ? edfCredentials(*firm).code : QString();
        if (!code.isEmpty())
            text = MdlQuxorGenel::gsEntegratorSablon_str(code);
        else
            text = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("E-DEFTER"), QStringLiteral("DESIGN"),
                                           MdlQuxorGenel::PrmTaxpayerYear, QString())
                       .toString();
        edfCache() = parseEDefterTanim(text);
    }
    // The reference points into the cache, so it must not be used after the cache has been reset.
    return *edfCache();
}

QString pf_str_eDefterSelectList(int mode)
{
    QStringList items;
    for (const EDefterField &f : pf_obj_eDefterTanim().fields) {
        // Mode 0 reads back from the work table, so it names the columns by alias and renames the
        // counter. The other mode lists the definition's expressions and leaves the counter out.
        // With SQL field YD.[Tutar] and alias Amount, mode 0 gives [Amount] and mode 1 gives
        // YD.[Tutar] AS [Amount].
        const bool identity = f.sqlField == edfIdentity();
        if (mode == 0)
            items << (identity ? edfIdentity() + QStringLiteral(" AS [") + f.alias + u']' : u'[' + f.alias + u']');
        else if (!identity)
            items << f.sqlField + QStringLiteral(" AS [") + f.alias + u']';
    }
    // An empty text tells the caller there is nothing to select. In mode 1 this also happens when
    // the running number is the only field.
    return items.isEmpty() ? QString() : QStringLiteral("SELECT ") + items.join(QStringLiteral(", "));
}

QList<QStringList> eDefterColumns(const ServiceDb::Connection &commonIn)
{
    // A null argument means the common database of the session.
    const ServiceDb::Connection common = commonIn ? commonIn : mdlQuxorDB::puCn_ado(2);
    QHash<QString, QString> types;
    qx::DbRows rs;
    qx::DbStatus st;
    // If the types cannot be read the map stays empty, and every defined column then falls back to
    // TXT(255) below. Captions are folded here and at the lookup, so both sides must use the same
    // folding.
    if (common && MuhDb::rows(common, QStringLiteral("SELECT Caption, [create type] FROM MUH_EDefterFields"), {}, &rs, &st))
        for (const auto &r : rs.rows)
            types.insert(qx::foldTr(edfText(r.value(0)).trimmed()), edfText(r.value(1)).trimmed());
    // The running number is the layer's counter: no engine's identity text here.
    QList<QStringList> cols{{edfIdentity(), QStringLiteral("COUNTER"), QString()}};
    // The counter was added above whether or not the definition names it, because the final read
    // sorts by it; here its row is skipped so that the column is not made twice.
    for (const EDefterField &f : pf_obj_eDefterTanim().fields) {
        if (f.sqlField == edfIdentity())
            continue;
        QString type = types.value(qx::foldTr(f.caption));
        // A caption starting with "Özel Alan" is text even if the type table lists something else
        // for it.
        if (f.caption.startsWith(QStringLiteral("Özel Alan"), Qt::CaseInsensitive) || type.isEmpty())
            type = QStringLiteral("TXT(255)");
        cols.append({f.alias, type, QString()});
    }
    return cols;
}

QString eDefterLineOrder()
{
    QString order = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Muhasebe"),
                                            QStringLiteral("Yevmiye İçeriği Sırala"), MdlQuxorGenel::PrmCommonDefinitions,
                                            QString())
                        .toString()
                        .trimmed();
    // Without a setting the lines keep their row order. The blanks around the result let it be put
    // straight into the statement text.
    if (order.isEmpty())
        return QStringLiteral(" YD.[RowId] ");
    const std::pair<const char *, const char *> tokens[] = {
        {"YD_Tarih", "YD.[Evrak Tarihi]"}, {"YD_Tip", "YD.[Evrak Türü]"}, {"YD_EvrNo", "YD.[Evrak No]"},
        {"YD_Ack", "YD.[Açıklama]"},      {"YD_Tutar", "YD.[Tutar]"},     {"YD_OKod1", "YD.[Özel Kod 1]"},
        {"YD_OKod2", "YD.[Özel Kod 2]"},  {"YD_OKod3", "YD.[Özel Kod 3]"}};
    // The replacements contain "YD." but never "YD_", so a later token cannot hit the result of an
    // earlier one. "YD_Tarih, YD_EvrNo DESC" becomes "YD.[Evrak Tarihi], YD.[Evrak No] DESC".
    for (const auto &[from, to] : tokens)
        order.replace(QLatin1String(from), QString::fromUtf8(to), Qt::CaseSensitive);
    return u' ' + order + u' ';
}

QString eDefterDateText(const QDate &d, const QString &format)
{
    QString f = format.trimmed().isEmpty() ? QStringLiteral("yyyy-mm-dd") : format.trimmed();
    // Qt takes only the capital M for the month, while the definitions write it small. For 1 March
    // 2024, "dd.mm.yyyy" turns into "dd.MM.yyyy" and gives "01.03.2024".
    f.replace(QLatin1String("mm"), QLatin1String("MM"));
    return d.toString(f);
}

QString pf_str_eDefterInsertSql(const QString &vergiNo, const QString &tcKimlikNo, const QString &order,
                                const QString &dateFormat, const QString &date1, const QString &date2,
                                QVariantList *params)
{
    // Both lists grow in the same pass, so the nth column receives the nth expression; a field
    // skipped for one must be skipped for the other.
    QStringList fields, codes;
    for (const EDefterField &f : pf_obj_eDefterTanim().fields) {
        if (f.sqlField == edfIdentity())
            continue;
        fields << u'[' + f.alias + u']';
        // Values are bound only when the caller passes a list. Without one, the quoted constant
        // goes into the statement as it was written.
        if (params && MdlMuhasebe::eDefterManuel(f.sqlField)) {
            // The constant's own placeholders still name the firm's numbers.
            QString value = f.sqlField.trimmed().mid(1, f.sqlField.trimmed().size() - 2);
            value.replace(QStringLiteral("{VergiNo}"), vergiNo);
            value.replace(QStringLiteral("{TCKimlikNo}"), tcKimlikNo);
            *params << value;
            codes << QStringLiteral("?");
        } else {
            codes << f.sqlField;
        }
    }
    // Fields and codes first: a definition's expression may name the other placeholders.
    QString sql = MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("muh_edefter_edefterInsertInto"), QStringLiteral("tbl_wq_queriesæ"));
    sql.replace(QStringLiteral("{fields}"), fields.join(QLatin1Char(',')));
    sql.replace(QStringLiteral("{codes}"), codes.join(QLatin1Char(',')));
    sql.replace(QStringLiteral("{VergiNo}"), vergiNo);
    sql.replace(QStringLiteral("{TCKimlikNo}"), tcKimlikNo);
    sql.replace(QStringLiteral("{DateFrmt}"), dateFormat);
    sql.replace(QStringLiteral("{Date1}"), date1);
    sql.replace(QStringLiteral("{Date2}"), date2);
    sql.replace(QStringLiteral("{order}"), order);
    return sql;
}

int pf_int_sqlExecute(const QString &sql, const ServiceDb::Connection &cn, bool flush, QString &error)
{
    return pf_int_sqlExecute(sql, {}, cn, flush, error);
}

int pf_int_sqlExecute(const QString &sql, const QVariantList &params, const ServiceDb::Connection &cn, bool flush,
                      QString &error)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "pf_int_sqlExecute");
    error.clear();
    // Callers may pass a connection that could not be opened; it is reported as an ordinary error.
    if (!cn) {
        error = QStringLiteral("Veritabanı bağlantısı yok.");
        return 0;
    }
    qx::DbStatus st;
    if (!cn->exec(mdlDatabaseAdo::DBSQLPrepare(sql), params, &st)) {
        error = st.message;
        return 0;
    }
    // With flush an empty transaction is opened and committed after the statement. The build asks
    // for it when the year connection fills tables that the work connection must then see, and not
    // when one connection both writes and reads. A 0 from here means the statement itself had run.
    if (flush && !(cn->begin(&st) && cn->commit(&st))) {
        error = st.message;
        return 0;
    }
    cn->schemaChanged();
    return 1;
}

int edefterDebugMode()
{
    // The default of 0 keeps the checks on; the build carries them out only when the value is
    // exactly 0.
    const QVariant v = MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Muhasebe"), QStringLiteral("edefterDebugMode"),
                                        0, MdlReg::HKEY_LOCAL_MACHINE);
    return v.toInt();
}

void setEdefterDebugMode(int value)
{
    MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Muhasebe"), QStringLiteral("edefterDebugMode"), value,
                     MdlReg::HKEY_LOCAL_MACHINE);
}

// --- build ------------------------------------------------------------------------------

int pf_int_eDefterVeriHazirla(int month, EDefterBuild &out, const EDefterProgress &progress)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "pf_int_eDefterVeriHazirla");
    // Clears what an earlier build left, so that an old table or an old request to open a window
    // cannot be taken for this run's.
    out = EDefterBuild();
    // The common exit for errors: it keeps the message for the window, shows it, resets the
    // progress display and returns 0. An empty message stops the run without a box.
    auto stop = [&](const QString &message) {
        out.message = message;
        if (!message.isEmpty())
            qx::showMessage(message, QStringLiteral("E-Defter"), qx::MsgOk, qx::IconCritical);
        if (progress)
            progress(0, 0, QString());
        return 0;
    };
    if (month < 1 || month > 12)
        return stop(QString());
    const int debug = edefterDebugMode();
    const ServiceDb::Connection year = mdlQuxorDB::puCn_ado(1);
    const auto firm = edfFirm();
    if (!year || !firm)
        return stop(QStringLiteral("Mükellef bilgileri okunamadı."));
    int kind = -1;
    // Only the digits count, so a number typed without any digit is treated as missing.
    const QString taxId = edfDigits(edfTaxId(*firm, &kind));
    if (taxId.isEmpty()) {
        if (kind == 0)
            return stop(QStringLiteral("'Tc kimlik no' girilmeli!"));
        if (kind == 1)
            return stop(QStringLiteral("'Vergi sicil no' girilmeli!"));
        // The tax kind is neither 0 nor 1, so there is no particular field to ask for and the run
        // ends without a message.
        return stop(QString());
    }
    const EdfCredentials cred = edfCredentials(*firm);
    // User name and password are required only when an integrator is set; a firm that just packs
    // the table needs neither.
    if (!cred.code.isEmpty() && (cred.user.isEmpty() || cred.password.isEmpty()))
        return stop(QStringLiteral("'kullanıcı adı' ve 'parola' girilmeden devam edilemez!"));

    // Definitions edited since the last build must take effect. The reference taken next is used
    // to the end of the run, so the cache must not be reset again before that.
    edfCache().reset();
    const EDefterTanim &tanim = pf_obj_eDefterTanim();
    if (!tanim.hasCsvData) {
        out.message = QStringLiteral("'e-defter' alanları tanımlanmamış.\r\nTanımlamak istermisiniz?");
        const int answer = qx::showMessage(out.message, QStringLiteral("E-Defter"), qx::MsgYesNo, qx::IconQuestion);
        if (answer == qx::ResYes)
            out.openFieldDefinitions = true;
        if (progress)
            progress(0, 0, QString());
        return 0;
    }
    // A definition without a version, or with nothing but the running number, cannot fill a table.
    if (tanim.version == 0 || pf_str_eDefterSelectList(1).isEmpty())
        return stop(QString());

    const QDate first = edfFirst(month), last = edfLast(month);
    // The month's limits are kept in two forms: day numbers for the queries on the journal, and
    // text in the definition's format for the insert.
    const double d1 = qx::dayNumber(first), d2 = qx::dayNumber(last);
    const QString t1 = eDefterDateText(first, tanim.dateFormat), t2 = eDefterDateText(last, tanim.dateFormat);
    int step = 0;
    auto next = [&](const char *text) {
        if (progress)
            progress(++step, 13, QString::fromUtf8(text));
        edfYield();
    };

    next("fiş toplamları kontrol ediliyor...");
    // Comes first and runs in every mode, since the balance check below sums the totals stored on
    // the voucher headers and would judge stale figures otherwise.
    if (MdlMuhasebe::puYevAnaToplamYenile_bln(year, {}, d1, d2) == MdlMuhasebe::TotalsRepair::Failed)
        return stop(QStringLiteral("Fiş toplamları yenilenemedi."));

    next("borç/alacak kontrol ediliyor..");
    if (debug == 0) {
        // The month, and each voucher of it, must balance at the cent.
        QVariant diff;
        qx::DbStatus st;
        // Counts confirmed vouchers only. In a month without any, the sum is null and reads as 0,
        // which passes as balanced.
        if (!MuhDb::scalar(year,
                           QStringLiteral("SELECT SUM( [Borç] - [Alacak] ) FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) "
                                          "AND ( Tarih BETWEEN ? AND ? )"),
                           {d1, d2}, &diff, &st))
            return stop(st.message);
        const qint32 unbalanced = MdlMuhasebe::puBakiyeKontrol_lng(year, d1, d2);
        // The sum alone is not enough: a voucher off by 10.00 and another off by -10.00 add up to
        // 0, so unbalanced vouchers are counted as well. The limit of half a cent absorbs rounding
        // in the sum: 0.004 passes, 0.01 stops the run.
        if (std::fabs(diff.toDouble()) >= 0.005 || unbalanced != 0) {
            // No message is set here; the window learns from this flag that it should lead the
            // user to the vouchers.
            out.openVoucherList = true;
            if (progress)
                progress(0, 0, QString());
            return 0;
        }
    }

    next("fiş içerisinde birden çok evrak kaydı olup olmadığı kontrol ediliyor...");
    // A voucher carrying more than one document stops the run; the check listed them.
    if (debug == 0 && !MdlMuhasebe::puEDefterEvrKontrol_bln(year, qint32(d1), qint32(d2))) {
        out.openVoucherList = true;
        if (progress)
            progress(0, 0, QString());
        return 0;
    }

    next("yevmiye numaralama yapılıyor...");
    if (debug == 0) {
        const QVariant startNo = firm->value(QStringLiteral("İlk Yevmiye No"));
        // An empty, zero or negative first number becomes 1; a first number of 40 is kept.
        const qint32 start = qx::isEmptyOrNull(startNo) ? 1 : qMax(1, startNo.toInt());
        // Must be done before the vouchers are copied into the work database, since the copies
        // carry the numbers the headers have at that moment. Any result other than 0 stops the
        // run.
        if (MdlMuhasebe::puYAnumarala_lng(start, 0, false, {}, year) != 0) {
            out.openVoucherList = true;
            if (progress)
                progress(0, 0, QString());
            return 0;
        }
    }

    next("evrak türleri kontrol ediliyor...");
    const QString order = eDefterLineOrder();
    QString workPath;
    const ServiceDb::Connection work = mdlDatabaseAdo::DBTempCreate(workPath);
    if (!work)
        return stop(QStringLiteral("Geçici veritabanı oluşturulamadı."));
    // From here on every way out has to call this. The connection is closed before its file is
    // removed.
    auto dropWork = [&]() {
        work->close();
        // a work database left behind is made again at the next run
        (void)qx::DbConnection::remove(workPath, work->engine());
    };
    // The form in which a statement on the year connection can name the work database; it fills
    // {tempDb} in the queries below.
    const QString tempDb = mdlDatabaseAdo::DBExtDbRef(work);
    struct Step {
        const char *text;
        const char *key;
        const char *table;
    };
    // The first entry has no text because its progress line was already shown above. The table
    // name is what the run waits for after the query.
    const Step steps[] = {
        {nullptr, "muh_edefter_evrTurSelectInto", "GNL_EvrakTur"},
        {"hesap planı işleniyor...", "muh_edefter_hesapSelectInto", "MUH_HesapPlani"},
        {"fiş başlıkları kontrol ediliyor...", "muh_edefter_yaSelectInto", "MUH_YevmiyeAna"},
        {"fiş detayları kontrol ediliyor...", "muh_edefter_ydSelectInto", "MUH_YevmiyeDetay"},
    };
    QString error;
    for (const Step &s : steps) {
        if (s.text)
            next(s.text);
        // The list alternates placeholder and value, so entries must be added or removed in pairs.
        const QString sql = MdlQuxorGenel::APP_query(
            QString::fromUtf8(s.key),
            {QStringLiteral("{tempDb}"), tempDb, QStringLiteral("{ortakRW.wdb}"), mdlQuxorDB::puDbNameOrtakRWinQuery_str(),
             QStringLiteral("{date1_lng}"), QString::number(qint64(d1)), QStringLiteral("{date2_lng}"),
             QString::number(qint64(d2))});
        if (pf_int_sqlExecute(sql, year, true, error) == 0) {
            dropWork();
            return stop(error);
        }
        // The next statements read these tables through the work connection, so the run goes on
        // only once that connection sees the table.
        if (!edfWaitTable(work, QString::fromUtf8(s.table))) {
            dropWork();
            return stop(QStringLiteral("'%1' tablosu oluşturulamadı.").arg(QString::fromUtf8(s.table)));
        }
    }

    next("yevmiye kayıtları işleniyor...");
    const QList<QStringList> cols = eDefterColumns();
    // Here 0 means success, the opposite of pf_int_sqlExecute.
    if (mdlDatabaseAdo::DBCreateTableDef(work, QStringLiteral("tbl_edefteræ"), cols) != 0) {
        // The error text is fetched before dropWork makes further database calls.
        const QString e = mdlDatabaseAdo::DBLastError();
        dropWork();
        return stop(e);
    }
    QVariantList constants;
    // The same number goes in for both placeholders: the firm has one or the other, and edfTaxId
    // has already chosen by its tax kind.
    const QString insert = pf_str_eDefterInsertSql(taxId, taxId, order, tanim.dateFormat, t1, t2, &constants);
    if (pf_int_sqlExecute(insert, constants, work, false, error) == 0) {
        dropWork();
        return stop(error);
    }

    next("e-defter kayıtları hazırlanıyor...");
    // The rows are taken as they are read: nothing of the table is held
    // twice, and each field becomes its text once.
    qx::DbReader q;
    qx::DbStatus st;
    // Mode 0 gives one item per definition row, the running number included, so column i of the
    // reader is field i of the definition. The sort on the counter fixes the order of the output
    // rows.
    if (!work->read(pf_str_eDefterSelectList(0) + QStringLiteral(" FROM [tbl_edefteræ] ORDER BY ") + edfIdentity(), {}, &q,
                    &st)) {
        dropWork();
        return stop(st.message);
    }
    // Dates go out in the definition's format; the engines keep day numbers.
    QStringList names;
    for (const EDefterField &f : tanim.fields)
        names << f.alias;
    const int n = int(names.size());
    // Dates are matched by column name and not by position, because the column list always begins
    // with the counter while the definition may hold it elsewhere or not at all.
    std::vector<char> isDate(size_t(n), 0);
    for (const QStringList &c : cols)
        if (c.value(1).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
            for (int i = 0; i < n; ++i)
                if (names.at(i) == c.value(0))
                    isDate[size_t(i)] = 1;
    out.columns = names;
    // Many rows share a few dates, so each day is formatted once and looked up by its whole day
    // number afterwards.
    QHash<qint64, QString> dayTexts;
    QString text = out.columns.join(QLatin1Char(';'));
    while (q.next()) {
        QStringList row;
        row.reserve(n);
        text += QStringLiteral("\r\n");
        for (int i = 0; i < n; ++i) {
            QString s;
            // A null field stays an empty text, yet its separator is still written, so all rows
            // have the same number of fields.
            if (q.isNull(i)) {
            } else if (isDate[size_t(i)]) {
                const double d = q.toDouble(i);
                // Day number 0 counts as no date and leaves the field empty.
                if (d != 0) {
                    auto it = dayTexts.constFind(qint64(d));
                    if (it == dayTexts.cend())
                        it = dayTexts.insert(qint64(d), edfClean(eDefterDateText(qx::dateOfDayNumber(d), tanim.dateFormat)));
                    s = *it;
                }
            } else if (q.isReal(i)) {
                // Amounts go out with at most two decimals and no trailing zeros: 12.50 is written
                // as 12.5 and 100.00 as 100.
                s = amountText(q.toDouble(i), 2);
            } else {
                s = edfClean(q.toString(i));
            }
            if (i)
                text += QLatin1Char(';');
            // The text has to be appended before the field is moved into the row, as the move
            // leaves it without its content.
            text += s;
            row << std::move(s);
        }
        out.rows << std::move(row);
    }
    // The loop ends on a read error just as it does after the last row; only the status tells them
    // apart. csvText is set after this test, so a table cut short never reaches it.
    if (!q.status().ok()) {
        dropWork();
        return stop(q.status().message);
    }

    next("e-defter kayıtları okunuyor...");
    dropWork();
    out.csvText = std::move(text);
    if (progress)
        progress(0, 0, QString());
    return 1;
}

// --- status record ------------------------------------------------------------------------

namespace {

// Builds a key for comparing periods, not for showing or sorting. 01.03.2024 and 31.03.2024 give
// "20240103_20243103". A date that cannot be read gives an empty part, so a damaged entry does not
// match a real month.
QString edfMonthKey(const QString &date1, const QString &date2)
{
    const QDate a = QDate::fromString(date1, QStringLiteral("dd.MM.yyyy"));
    const QDate b = QDate::fromString(date2, QStringLiteral("dd.MM.yyyy"));
    return a.toString(QStringLiteral("yyyyddMM")) + u'_' + b.toString(QStringLiteral("yyyyddMM"));
}

// A given connection is read directly; without one the record of the working year is used.
QString edfReadDurum(const ServiceDb::Connection &cn)
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("E-DEFTER"), QStringLiteral("DURUM"),
                                   cn ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmTaxpayerYear, QString(), cn)
        .toString();
}

}  // namespace

QList<SendBook> eDefterDurum(const ServiceDb::Connection &cn)
{
    QList<SendBook> out;
    XmlNode doc;
    const QString text = edfReadDurum(cn);
    // No record and an unreadable record both give an empty list.
    if (text.isEmpty() || !doc.loadXml(text))
        return out;
    for (int i = 0; i < doc.childCount(); ++i) {
        XmlNode b = doc.child(i);
        if (b.tag() != QLatin1String("sendBook"))
            continue;
        out.append({b.attr(QStringLiteral("id")), b.attr(QStringLiteral("date1")),
                    b.attr(QStringLiteral("date2")), b.content()});
    }
    return out;
}

bool eDefterDurumYaz(const QString &id, const QDate &first, const QDate &last, const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "eDefterDurumYaz");
    XmlNode doc;
    const QString text = edfReadDurum(cn);
    // When nothing readable is stored, the record starts again as an empty document; otherwise the
    // entries of other months are kept and written back.
    if (text.isEmpty() || !doc.loadXml(text))
        doc = XmlNode(QStringLiteral("e-defter"));
    doc.setTag(QStringLiteral("e-defter"));
    const QString d1 = first.toString(QStringLiteral("dd.MM.yyyy")), d2 = last.toString(QStringLiteral("dd.MM.yyyy"));
    const QString key = edfMonthKey(d1, d2);
    XmlNode entry = XmlNode::null();
    for (int i = 0; i < doc.childCount(); ++i) {
        // Looks for the month's entry so that sending a month again updates it instead of adding a
        // second one. Only the id and the dates are set below; the log held as the entry's content
        // stays.
        XmlNode b = doc.child(i);
        if (b.tag() == QLatin1String("sendBook")
            && edfMonthKey(b.attr(QStringLiteral("date1")), b.attr(QStringLiteral("date2"))) == key) {
            entry = b;
            break;
        }
    }
    if (entry.isNull())
        entry = doc.newChild(QStringLiteral("sendBook"));
    entry.setAttr(QStringLiteral("id"), id);
    entry.setAttr(QStringLiteral("date1"), d1);
    entry.setAttr(QStringLiteral("date2"), d2);
    // Stays false unless the write reports success through the pointer.
    bool ok = false;
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DURUM"),
                            cn ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmTaxpayerYear, doc.toXml(false), cn, &ok);
    return ok;
}

// --- sends ----------------------------------------------------------------------------

namespace {

// The integrator account of the firm; false with the message of what is missing.
bool edfSendCredentials(EdfCredentials &c, QString &message)
{
    const auto firm = edfFirm();
    // Without firm values the credentials are empty, and the user then gets the message about the
    // missing user name.
    c = firm ? edfCredentials(*firm) : EdfCredentials();
    if (c.user.isEmpty()) {
        message = QStringLiteral("Kullanıcı Adı Girilmeli!");
        return false;
    }
    if (c.password.isEmpty()) {
        message = QStringLiteral("Şifre Girilmeli!");
        return false;
    }
    return true;
}

}  // namespace

int pf_int_eDefterGonderIce(const QString &csvText, int month, const QString &taxId, QString &message)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "pf_int_eDefterGonderIce");
    EdfCredentials c;
    if (!edfSendCredentials(c, message))
        return 0;
    // The result of the web call is passed on as it is, with no entry in the status record;
    // prEdfExport takes only 1 as success.
    return mdlWebApiQuxor::puEDefterGonderIce_int(message, csvText, c.user, c.password, taxId, edfFirst(month),
                                                   edfLast(month));
}

int pf_int_eDefterGonderUyumsoft(const QString &endPoint, const QString &csvText, int month, const QString &taxId,
                                 QString &message)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "pf_int_eDefterGonderUyumsoft");
    EdfCredentials c;
    if (!edfSendCredentials(c, message))
        return 0;
    QString reply;
    if (mdlWebApiQuxor::puEDefterGonderUyumsoft_int(message, endPoint, csvText, c.user, c.password, taxId,
                                                    edfFirst(month), edfLast(month), reply)
        != 1)
        return 0;
    clsWebApi wa;
    // The call can succeed and still bring a reply that does not load; that counts as a failed
    // send.
    if (wa.puLoad_lng(reply) == 0)
        return 0;
    const int result = wa.puGetValue_var(QStringLiteral("issucceded")).toInt();
    if (result == 1) {
        message = wa.puGetValue_var(QStringLiteral("message")).toString();
        const QString ref = wa.puGetValue_var(QStringLiteral("value")).toString();
        // The reference in the reply is stored with the month's dates. If it cannot be stored the
        // function returns 0, and prEdfExport then makes no archive.
        if (!eDefterDurumYaz(ref, edfFirst(month), edfLast(month))) {
            message = QStringLiteral("Gönderim durumu kaydedilemedi.");
            return 0;
        }
    }
    return result == 1 ? 1 : 0;
}

// The table is written to a temporary file, zipped into the folder and copied to the target if
// there is one. The official date is moved last, so a failure in an earlier step leaves it where
// it was.
QString ps_xxx_eDefterZip(const QString &csvText, int month, bool moveOfficialDate, const QString &folderIn,
                          const QString &baseName, const QString &targetFolder, QString *error)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "ps_xxx_eDefterZip");
    const QString folder = mdlMainLibrary::gf_str_trailingSep(folderIn, true, QStringLiteral("/"));
    auto fail = [&](const QString &t) {
        if (error)
            *error = t;
        return QString();
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Klasör oluşturulamadı: ") + folder);
    // The directory and the plain table in it are deleted when the function returns, on every
    // path.
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(QStringLiteral("Geçici klasör oluşturulamadı."));
    const QString csvPath = dir.filePath(baseName + QStringLiteral(".csv"));
    QFile f(csvPath);
    const QByteArray bytes = csvText.toUtf8();
    // The written length is compared with the encoded bytes, not with the characters: a letter
    // such as "ş" takes two bytes in UTF-8.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return fail(QStringLiteral("Geçici dosya yazılamadı."));
    // Closing writes out what is still buffered; the zip step opens the file by its path and must
    // find it complete.
    f.close();
    const QString zipPath = folder + baseName + QStringLiteral(".zip");
    QString zerr;
    if (!qx::ZipArchive::zipFiles(zipPath, {{csvPath, baseName + QStringLiteral(".csv")}}, QString(), &zerr))
        return fail(QStringLiteral("Zip dosyası yazılamadı: ") + zerr);
    if (!targetFolder.trimmed().isEmpty()) {
        const QString to = mdlMainLibrary::gf_str_trailingSep(targetFolder, true, QStringLiteral("/"));
        QDir().mkpath(to);
        const QString copy = to + baseName + QStringLiteral(".zip");
        // If both paths name the same file there is nothing to copy, and replacing it would delete
        // the archive just made.
        if (QFileInfo(copy).absoluteFilePath() != QFileInfo(zipPath).absoluteFilePath()) {
            // QFile::copy does not overwrite, so a partial file left by an interrupted run would
            // make every later copy fail.
            QFile::remove(copy + QStringLiteral(".part"));
            // The copy is completed under another name first, and only then is the old archive
            // removed, since rename does not overwrite either. A failed copy therefore leaves the
            // previous archive in place.
            if (!QFile::copy(zipPath, copy + QStringLiteral(".part"))
                || (QFile::exists(copy) && !QFile::remove(copy)) || !QFile::rename(copy + QStringLiteral(".part"), copy))
                return fail(QStringLiteral("Zip dosyası kopyalanamadı: ") + copy);
        }
    }
    if (moveOfficialDate) {
        const QDate last = edfLast(month);
        const ServiceDb::Connection year = mdlQuxorDB::puCn_ado(1);
        // The dates in memory are compared and changed below, so they have to be loaded for this
        // year first.
        if (!MdlQuxorGenel::MinMaxDateCheck(year, true))
            return fail(QStringLiteral("Çalışma dönemi tarihleri okunamadı; resmi döküm tarihi ilerletilmedi."));
        const qint32 official = MdlQuxorGenel::MinMaxDate().officialDate;
        // The date only moves forward: packing March when the official date is already 31 May
        // changes nothing.
        if (official < qint32(qx::dayNumber(last))) {
            QString err;
            if (pf_int_sqlExecute(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ")
                                      + QString::number(qint64(qx::dayNumber(last))),
                                  year, true, err)
                == 0)
                return fail(err);
            // The value in memory follows only after the database has accepted the update, so the
            // two do not drift apart.
            MdlQuxorGenel::MinMaxDate().officialDate = qint32(qx::dayNumber(last));
        }
    }
    return zipPath;
}

EDefterSendResult prEdfExport(int month, bool moveOfficialDate, const QString &csvText, const QString &chosenFolder)
{
    QX_TRACE("MdlMuhYevmiye_EXP_IMP", "prEdfExport");
    EDefterSendResult r;
    const auto firm = edfFirm();
    if (!firm) {
        r.message = QStringLiteral("Mükellef bilgileri okunamadı.");
        return r;
    }
    int kind = -1;
    // The tax id in digits only, as the build wrote it into the table.
    const QString taxId = edfDigits(edfTaxId(*firm, &kind));
    // The code is compared in capitals. QString::toUpper does not depend on the system language,
    // so "ice" becomes "ICE" on a Turkish system as well.
    const QString code = edfCredentials(*firm).code.toUpper();
    int ok = 0;
    QString target;
    if (code == QLatin1String("ICE"))
        ok = pf_int_eDefterGonderIce(csvText, month, taxId, r.message);
    else if (code == QLatin1String("UYUMSOFT_BILGI"))
        ok = pf_int_eDefterGonderUyumsoft(QStringLiteral("uyumbilgi"), csvText, month, taxId, r.message);
    else if (code == QLatin1String("UYUMSOFT_KURUM"))
        ok = pf_int_eDefterGonderUyumsoft(QStringLiteral("uyumkurumsal"), csvText, month, taxId, r.message);
    else {
        // No code, or one not listed above, means that nothing is sent. The run counts as
        // successful so far and the archive goes to the folder the user chose; after a send,
        // target stays empty and no copy is made.
        ok = 1;
        target = chosenFolder;
    }
    if (ok == 1) {
        // The base name joins tax id, year and month name with dots, so packing the same month
        // again uses the same file name.
        const QString base = taxId + u'.' + QString::number(mdlQuxorDB::puYil_int()) + u'.'
            + mdlMainLibrary::monthNameTr(month);
        QString err;
        // The archive is made in the firm's own folder in every case, also after a send to an
        // integrator.
        r.zipPath = ps_xxx_eDefterZip(csvText, month, moveOfficialDate,
                                      mdlQuxorDB::puMukDir_str() + QStringLiteral("_edefter"), base, target, &err);
        if (r.zipPath.isEmpty()) {
            r.message = err;
            return r;
        }
        // Reached only when the send, if there was one, and the archive both succeeded.
        r.ok = true;
        // A message from the integrator is kept; the general text fills in only when there is
        // none.
        if (r.message.isEmpty())
            r.message = QStringLiteral("E-defter verisi oluşturuldu: ") + (target.isEmpty() ? r.zipPath : target);
    } else if (r.message.isEmpty()) {
        r.message = QStringLiteral("beklenmeyen hata !...");
    }
    return r;
}

}  // namespace MdlMuhYevmiye_EXP_IMP
