/*
 * Collects personnel data for reports as name and value pairs and turns them into the payslip
 * page. The gathering functions read records field by field and add the values to the caller's bag
 * under a prefix and a converted field name; the numbered ones append a count in parentheses. A
 * key already in the bag stops the gathering with an error, and what was added before stays.
 * Kestrane_Pusula_HTML_Text runs the firm, employee and timesheet readers over one connection and
 * one bag, then writes the bag as script variables into an HTML template.
 */
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"

#include "common/data/RecordSet.h"
#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Pictures.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStringConverter>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>

namespace MdlQuxorOrtakRapor {

namespace {

const QString kResim = QStringLiteral("Resim");

// The connection of a call: the year file unless one is given; closed at
// the end when opened for the call.
class Cn
{
public:
    // An argument with neither a connection nor a text takes the shared year connection and leaves
    // `opened_` false, so the destructor does not close what others use.
    explicit Cn(const mdlDatabaseAdo::CnArg &arg)
    {
        if (!arg.cn && !arg.isText)
            cn_ = mdlQuxorDB::puCn_ado(1);
        else
            cn_ = mdlDatabaseAdo::DBCNFromVar(arg, opened_);
    }
    ~Cn()
    {
        if (opened_)
            mdlDatabaseAdo::DBCNClose(cn_);
    }
    Cn(const Cn &) = delete;
    Cn &operator=(const Cn &) = delete;
    const qx::DbConnectionPtr &get() const { return cn_; }
    bool ok() const { return cn_ && cn_->isOpen(); }

private:
    qx::DbConnectionPtr cn_;
    bool opened_ = false;
};

qx::DbStatus notOpen()
{
    return qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Personel veritabanı açılamadı."));
}

qx::DbStatus duplicate(const QString &key)
{
    return qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' değişkeni birden fazla kez tanımlanıyor.").arg(key));
}

// The employee view is made when a year file does not carry it yet.
bool ensureView(const qx::DbConnectionPtr &cn, qx::DbStatus *st)
{
    if (cn->tableExists(QStringLiteral("QUERY_Isci")))
        return true;
    const long rc = mdlQuxorDB::prPrsROquery(cn);
    if (rc != 0)
        *st = qx::DbStatus::error(int(rc), QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı."));
    return rc == 0;
}

// The date columns of a table or view: a joined statement does not tell
// its columns' kinds.
QSet<QString> dateColumns(const qx::DbConnectionPtr &cn, const QString &table)
{
    QSet<QString> out;
    if (const qx::DbTableInfo *info = cn->tableInfo(table))
        for (const qx::DbColumnInfo &c : info->columns)
            if (c.logicalType == QLatin1String("DATE"))
                out.insert(qx::foldTr(c.name));
    return out;
}

// A value as the bag keeps it: dates of the record as dates.
QVariant bagValue(const qx::RsField &f, const QVariant &v, const QSet<QString> &dates = {})
{
    // A null date passes through as it is instead of being converted, and json later writes it as
    // an empty string.
    if ((f.logicalType == QLatin1String("DATE") || dates.contains(qx::foldTr(f.name))) && !v.isNull() && v.isValid())
        return mdlMainLibrary::gf_dat_toDate(v);
    return v;
}

bool add(ClsVals &bag, const QString &key, const QVariant &v, qx::DbStatus *st)
{
    if (bag.Add(key, v) == ClsVals::kErrDuplicateKey) {
        *st = duplicate(key);
        return false;
    }
    return true;
}

QString var(const QString &field) { return mdlTool::gsConvert_To_ValidVarName(field); }

qx::RecordSetPtr open(const qx::DbConnectionPtr &cn, const QString &sql, qx::DbStatus *st)
{
    return qx::RecordSet::open(cn, sql, qx::RecordSet::Mode::ReadOnly, st);
}

// Codes reach the statements as quoted literals, their quotes doubled.
QString literal(const QString &text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

// JSON text of a value, with the characters that could close the script or
// open markup written as escapes.
QString json(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\"\"");
    // Dates become text first and go through json again for their quotes: 5 March 2024 gives
    // "05.03.2024".
    if (v.metaType().id() == QMetaType::QDate)
        return json(v.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (v.metaType().id() == QMetaType::QDateTime)
        return json(v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (qx::isNumberType(v)) {
        // Fifteen digits hide the binary tail, so 0.1 + 0.2 is written as 0.3; infinity and NaN
        // have no JSON form and become an empty string.
        const double d = v.toDouble();
        return std::isfinite(d) ? QString::number(d, 'g', 15) : QStringLiteral("\"\"");
    }
    const QString s = v.metaType().id() == QMetaType::QByteArray ? QString() : qx::textOf(v);
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u'&' || c.unicode() == 0x2028 ||
                c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// A key as a script name: what the field-name conversion leaves, with any
// other character dropped.
QString scriptName(const QString &key)
{
    QString out;
    for (const QChar c : key)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
    // A script name cannot start with a digit: "2Ad" becomes "_2Ad", and a key with nothing left
    // becomes "_".
    if (out.isEmpty() || out.at(0).isDigit())
        out.prepend(u'_');
    return out;
}

// One flag for the whole process, false at the start; returning a reference lets the getter and
// the setter at the end share it.
bool &direktAc()
{
    static bool v = false;
    return v;
}

}  // namespace

// `resimYolu` works both ways: on entry it is the path to write the picture to, empty for no
// picture; on return it is the path of the BMP written, or empty when the picture field gives no
// image.
qx::DbStatus gPersonel_Bilgi_Al(ClsVals &bag, const QString &kod, QDate *girisTarihi, QDate *cikisTarihi,
                                QString &resimYolu, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "gPersonel_Bilgi_Al", gf_str_traceParam("kod", kod));
    qx::DbStatus st;
    Cn c(cn);
    if (!c.ok())
        return notOpen();
    if (!ensureView(c.get(), &st))
        return st;
    qx::RecordSetPtr rs = open(c.get(), QStringLiteral("SELECT * FROM QUERY_Isci WHERE Kodu = %1").arg(literal(kod)), &st);
    if (!rs)
        return st;
    // An unknown code is not reported as an error: the bag, the two dates and the path are left as
    // they were.
    if (rs->eof())
        return st;
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const qx::RsField &f = rs->field(i);
        if (qx::foldTr(f.name) == qx::foldTr(kResim)) {
            if (resimYolu.isEmpty())
                continue;
            const QImage img = MdlQuxorGenel::fnPictureGetFromDB(rs, f.name);
            if (img.isNull())
                resimYolu.clear();
            else if (!img.save(resimYolu, "BMP"))
                return qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' resim dosyası yazılamadı.").arg(resimYolu));
            continue;
        }
        if (!add(bag, QStringLiteral("Isci_") + var(f.name), bagValue(f, rs->value(i)), &st))
            return st;
        if (qx::foldTr(f.name) == qx::foldTr(QStringLiteral("İşten Çıkış Nedeni")) &&
            !add(bag, QStringLiteral("Isci_IstenCikisNedeni_Txt"), CikisNedenText(rs->value(i).toLongLong()), &st))
            return st;
    }
    const auto dateOf = [&](const char *field) {
        const QVariant v = rs->value(QString::fromUtf8(field));
        return v.isNull() || !v.isValid() ? qx::dayZero() : mdlMainLibrary::gf_dat_toDate(v);
    };
    if (girisTarihi)
        *girisTarihi = dateOf("Giriş Tarihi");
    if (cikisTarihi)
        *cikisTarihi = dateOf("Çıkış Tarihi");
    return st;
}

// Numbers the records from 1 in reading order. With a month, the join gives one record per
// timesheet, so an employee with two timesheets in it takes two numbers; with `ay` 0 the view is
// read alone, without regard to timesheets.
PrsSayim gPersonel_Bilgi_Al_Dizili(ClsVals &bag, int ay, const QString &kod, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "gPersonel_Bilgi_Al_Dizili", gf_str_traceParam("ay", ay),
                  gf_str_traceParam("kod", kod));
    PrsSayim res;
    Cn c(cn);
    if (!c.ok()) {
        res.status = notOpen();
        return res;
    }
    if (!ensureView(c.get(), &res.status))
        return res;
    // "1 = 1" gives the statement a WHERE in this form as well, so the code test can be added with
    // AND to either.
    QString sql = ay != 0 ? QStringLiteral("SELECT QI.* FROM QUERY_Isci AS QI INNER JOIN PRS_Puantaj AS PP ON QI.Kodu = "
                                           "PP.[Personel Kodu] WHERE PP.[Ait Olduğu Ay] = %1")
                                .arg(ay)
                          : QStringLiteral("SELECT QI.* FROM QUERY_Isci AS QI WHERE 1 = 1");
    if (!kod.isEmpty())
        sql += QStringLiteral(" AND QI.Kodu = %1").arg(literal(kod));
    sql += ay != 0 ? QStringLiteral(" ORDER BY QI.Kodu, PP.[Puantaj No]") : QStringLiteral(" ORDER BY QI.Kodu");
    qx::RecordSetPtr rs = open(c.get(), sql, &res.status);
    if (!rs)
        return res;
    const QSet<QString> dates = dateColumns(c.get(), QStringLiteral("QUERY_Isci"));
    long n = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        ++n;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const qx::RsField &f = rs->field(i);
            if (qx::foldTr(f.name) == qx::foldTr(kResim))
                continue;
            // The third record gives keys ending in "(3)"; pusulaDegiskenleri reads this number
            // back as the array index.
            if (!add(bag, QStringLiteral("Isci_%1(%2)").arg(var(f.name)).arg(n), bagValue(f, rs->value(i), dates),
                     &res.status))
                return res;
        }
    }
    // Set only when every record is in, so a run that stops early does not pass on its partial
    // count.
    res.sayi = n;
    return res;
}

PrsSayim gPuantaj_Bilgi_Al_Dizili(ClsVals &bag, int ay, const QString &kod, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "gPuantaj_Bilgi_Al_Dizili", gf_str_traceParam("ay", ay),
                  gf_str_traceParam("kod", kod));
    PrsSayim res;
    Cn c(cn);
    if (!c.ok()) {
        res.status = notOpen();
        return res;
    }
    // Month 0 means the latest month with timesheets here, unlike the employee reader, where it
    // lifts the month filter. An empty table leaves it at 0 and ends with a count of 0.
    if (ay == 0) {
        QSqlQuery q;
        if (!c.get()->exec(QStringLiteral("SELECT MAX([Ait Olduğu Ay]) FROM PRS_Puantaj"), {}, &res.status,
                           qx::ErrorPolicy::Report, &q))
            return res;
        ay = q.next() ? q.value(0).toInt() : 0;
    }
    QString sql = QStringLiteral("SELECT * FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = %1").arg(ay);
    if (!kod.isEmpty())
        sql += QStringLiteral(" AND [Personel Kodu] = %1").arg(literal(kod));
    sql += QStringLiteral(" ORDER BY [Puantaj No], [Personel Kodu]");
    qx::RecordSetPtr rs = open(c.get(), sql, &res.status);
    if (!rs)
        return res;
    const int ucret = rs->fieldIndex(QStringLiteral("Ücret Tipi"));
    long n = 0;
    QString last;
    bool first = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString code = rs->value(QStringLiteral("Personel Kodu")).toString();
        // The number moves on when the code differs from that of the record before. `first` makes
        // the opening record count even if its code is empty, which would equal the initial
        // `last`.
        if (first || code != last)
            ++n;
        first = false;
        last = code;
        const QString prefix = QStringLiteral("IsciPuan%1_").arg(rs->value(QStringLiteral("Puantaj No")).toString());
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const qx::RsField &f = rs->field(i);
            // The wage type is replaced by its text under the same key, so its number is not in
            // the bag.
            const QVariant v = i == ucret ? QVariant(IdToText(QStringLiteral("PRS_XXUcretTip"), rs->value(i).toLongLong()))
                                          : bagValue(f, rs->value(i));
            if (!add(bag, QStringLiteral("%1%2(%3)").arg(prefix, var(f.name)).arg(n), v, &res.status))
                return res;
        }
    }
    res.sayi = n;
    return res;
}

qx::DbStatus gPrsYakin_Bilgi_Al(ClsVals &bag, long rowId, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "gPrsYakin_Bilgi_Al", gf_str_traceParam("rowId", qlonglong(rowId)));
    qx::DbStatus st;
    Cn c(cn);
    if (!c.ok())
        return notOpen();
    qx::RecordSetPtr rs =
        open(c.get(), QStringLiteral("SELECT * FROM PRS_Personel_Aile WHERE RowID = %1").arg(rowId), &st);
    if (!rs || rs->eof())
        return st;
    for (int i = 0; i < rs->fieldCount(); ++i)
        if (!add(bag, QStringLiteral("IsciYakini_") + var(rs->field(i).name), bagValue(rs->field(i), rs->value(i)), &st))
            return st;
    return st;
}

qx::DbStatus prFirmaField(ClsVals &bag, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE("MdlQuxorOrtakRapor", "prFirmaField");
    qx::DbStatus st;
    Cn c(cn);
    if (!c.ok())
        return notOpen();
    bool ok = false;
    const std::shared_ptr<MdlQuxorGenel::FirmValues> firm = MdlQuxorGenel::gFirmaBilgiEx(c.get(), &ok);
    if (!firm)
        return st;
    // Three password fields stay out because the bag's values end up as readable text in the
    // payslip page. A new field of this kind has to be listed here, in folded form.
    static const QSet<QString> secrets = {qx::foldTr(QStringLiteral("Sistem Şifresi")),
                                          qx::foldTr(QStringLiteral("İşyeri Şifresi")),
                                          qx::foldTr(QStringLiteral("İşkur Şifre"))};
    for (const ClsVal &v : firm->items()) {
        if (secrets.contains(qx::foldTr(v.key().trimmed())))
            continue;
        if (!add(bag, QStringLiteral("Mkl_") + var(v.key()), v.value(), &st))
            return st;
    }
    return st;
}

QString CikisNedenText(long rowId) { return IdToText(QStringLiteral("PRS_XXIstenCikisNedenTip"), rowId); }

QString IdToText(const QString &table, long rowId)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common || !common->tableExists(table))
        return QString();
    QSqlQuery q;
    qx::DbStatus st;
    // A table name cannot be a bound value, so it is quoted as a name while the id is bound. A
    // failed query is swallowed and gives an empty text.
    if (!common->exec(QStringLiteral("SELECT [Adı] FROM %1 WHERE RowId = ?").arg(qx::SqlDialect::quoteName(table)),
                      {qlonglong(rowId)}, &st, qx::ErrorPolicy::Swallow, &q))
        return QString();
    QString name;
    int rows = 0;
    // A second row ends the loop with `rows` at 2, so an id found twice gives an empty text
    // instead of the first name met.
    while (q.next() && ++rows <= 1)
        name = q.value(0).toString();
    return rows == 1 ? name : QString();
}

QDate SonTarihHesapla(const QDate &date, int days, int months, int years)
{
    if (!date.isValid())
        return date;
    // Months and days are added from 1 January, so any excess rolls over: 31 January 2023 plus one
    // month goes to 1 February and then 30 days on, to 3 March 2023, where adding a month to the
    // date itself would stop at 28 February. Negative numbers go back the same way.
    return QDate(date.year() + years, 1, 1).addMonths(date.month() - 1 + months).addDays(date.day() - 1 + days);
}

QString gBlok_Oku(const QString &text, const QString &baslangic, const QString &bitis)
{
    // Both marks are searched from the start of the text, without regard to case. A missing mark,
    // an empty block or an end mark that comes first gives an empty text.
    const qsizetype b = text.indexOf(baslangic, 0, Qt::CaseInsensitive);
    const qsizetype e = text.indexOf(bitis, 0, Qt::CaseInsensitive);
    if (b < 0 || e < 0)
        return QString();
    const qsizetype start = b + baslangic.size();
    return start < e ? text.mid(start, e - start) : QString();
}

QString gDegiskenOku(const QString &text, const QString &ad)
{
    // Takes the text between the first two quotes after the equals sign: $Baslik = "Mart" with
    // `ad` Baslik gives Mart. There is no escape, so the value ends at the next quote.
    const qsizetype p = text.indexOf(u'$' + ad.trimmed(), 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    const qsizetype eq = text.indexOf(u'=', p);
    if (eq < 0)
        return QString();
    const qsizetype q1 = text.indexOf(u'"', eq);
    if (q1 < 0)
        return QString();
    const qsizetype q2 = text.indexOf(u'"', q1 + 1);
    if (q2 < 0)
        return QString();
    return text.mid(q1 + 1, q2 - q1 - 1);
}

bool prKestraneRaporDosya_str(const QString &uzanti, QString &dosyaAdi)
{
    const QString folder = mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_personel/_html/");
    const QStringList files = qx::expandFilePattern(folder + QStringLiteral("*.") + uzanti, true);
    if (files.isEmpty())
        return false;
    QString name = QFileInfo(files.first()).fileName();
    // With a single file the stored default is not asked for. With several, it replaces the first
    // name found, and a missing table, a failed query or an empty entry leaves that first name in
    // place.
    if (files.size() > 1) {
        if (const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9)) {
            QSqlQuery q;
            qx::DbStatus st;
            if (prs->tableExists(QStringLiteral("PRS_RprDefFile")) &&
                prs->exec(QStringLiteral("SELECT [Default] FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"), {uzanti}, &st,
                          qx::ErrorPolicy::Swallow, &q) &&
                q.next() && !q.value(0).toString().trimmed().isEmpty())
                name = q.value(0).toString().trimmed();
        }
    }
    // The stored default names a file of this folder, never another path.
    if (name.contains(u'/') || name.contains(u'\\') || !QFileInfo::exists(folder + name))
        return false;
    // Written only on success; a stored default whose file does not exist has already given false,
    // with no return to the first file.
    dosyaAdi = name;
    return true;
}

// Writes the declarations ahead of the values: "Isci_Kodu(2)" with `ustSinir` 3 gives one
// declaration of Isci_Kodu as an array of 4, and later the assignment to Isci_Kodu[2]. The readers
// number from 1, so the array has one place more than the limit and place 0 stays unused.
QString pusulaDegiskenleri(const ClsVals &bag, int ustSinir)
{
    QString decl, values;
    QSet<QString> seen;
    for (const ClsVal &v : bag.items()) {
        const QString key = v.key();
        const qsizetype p = key.indexOf(u'(');
        const QString name = scriptName(p >= 0 ? key.left(p) : key);
        const QString folded = name.toUpper();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            decl += p >= 0 ? QStringLiteral("var %1 = new Array(%2);\r\n").arg(name).arg(ustSinir + 1)
                           : QStringLiteral("var %1;\r\n").arg(name);
        }
        if (p >= 0) {
            const long index = key.mid(p + 1).section(u')', 0, 0).toLong();
            // The value goes in last, so a % sign in it is not taken for a place marker.
            values += QStringLiteral("%1[%2] = %3;\r\n").arg(name).arg(index).arg(json(v.value()));
        } else {
            values += QStringLiteral("%1 = %2;\r\n").arg(name, json(v.value()));
        }
    }
    return decl + QStringLiteral("\r\n") + values;
}

// An empty text has two meanings: with an error written to the status it is a failure; with the
// status untouched, no template was found or there were no timesheets. A caller must therefore not
// pass in a status that still holds an older error.
QString Kestrane_Pusula_HTML_Text(const mdlDatabaseAdo::CnArg &cn, int ay, const QString &kod, qx::DbStatus *status)
{
    QX_TRACE_ARGS("MdlQuxorOrtakRapor", "Kestrane_Pusula_HTML_Text", gf_str_traceParam("ay", ay),
                  gf_str_traceParam("kod", kod));
    const auto fail = [status](const qx::DbStatus &st) {
        if (status)
            *status = st;
        return QString();
    };
    QString name;
    if (!prKestraneRaporDosya_str(QStringLiteral("UCRET_PUSULA"), name))
        return QString();
    QFile f(mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_personel/_html/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return fail(qx::DbStatus::error(qx::DbNotFound, QStringLiteral("'%1' okunamadı: %2").arg(f.fileName(), f.errorString())));
    QString text = QString::fromUtf8(f.readAll());
    // Cut out before the variables are filled in, so the copies made later are the plain template
    // block.
    const QString block = gBlok_Oku(text, QStringLiteral("<!-- Pusula_Basla -->"), QStringLiteral("<!-- Pusula_Bitir -->"));
    Cn c(cn);
    if (!c.ok())
        return fail(notOpen());
    ClsVals bag;
    bag.Add(QStringLiteral("AitYil"), int(mdlQuxorDB::puYil_int()));
    qx::DbStatus st = prFirmaField(bag, c.get());
    if (!st.ok())
        return fail(st);
    const PrsSayim e = gPersonel_Bilgi_Al_Dizili(bag, ay, kod, c.get());
    if (!e.ok())
        return fail(e.status);
    if (bag.Add(QStringLiteral("PersSayi"), qlonglong(e.sayi)) == ClsVals::kErrDuplicateKey)
        return fail(duplicate(QStringLiteral("PersSayi")));
    const PrsSayim t = gPuantaj_Bilgi_Al_Dizili(bag, ay, kod, c.get());
    if (!t.ok())
        return fail(t.status);
    if (t.sayi == 0)
        return QString();
    // The larger of the two counts sizes the arrays, since the numbers of both readers index them.
    text.replace(QStringLiteral("<!-- Degiskenler -->"), pusulaDegiskenleri(bag, int(std::max(e.sayi, t.sayi))),
                 Qt::CaseInsensitive);
    const QString marker = QStringLiteral("<!-- Pusula_Cogalt -->");
    qsizetype from = 0;
    // The template already holds the first payslip, so 3 employee records need 2 copies; a missing
    // marker ends the copying early.
    for (long i = 1; i < e.sayi; ++i) {
        const qsizetype p = text.indexOf(marker, from, Qt::CaseInsensitive);
        if (p < 0)
            break;
        text.replace(p, marker.size(), block);
        // The copy holds the marker again: the next pass fills that one.
        from = p;
    }
    return text;
}

bool gSonSecileniDirektAc_bln() { return direktAc(); }
void gSonSecileniDirektAcSet(bool value) { direktAc() = value; }

}  // namespace MdlQuxorOrtakRapor
