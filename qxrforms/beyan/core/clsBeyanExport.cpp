/*
 * Turns an XML template read from the program parameters into the text of a tax declaration, as
 * XML for target 0 and JSON for the others. export_str loads the template, asks the manual
 * entries, then runs the template's actions in order, and each action's integer result decides
 * whether the next one runs. Rows from SQL and from CSV both become Satir records, which one of
 * two writers puts into the output tree, so path, type and "required" handling meet there. A
 * connection must be opened before export_str is called. Messages pile up in the object and are
 * shown when it is destroyed, while the input box, message display and output receiver are
 * callbacks shared by the whole process.
 */
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/formats/CsvTable.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

using qx::formats::JsonObject;
using qx::formats::XmlNode;

namespace {

// The callbacks live in function-local statics, so each exists from its first use and a setter may
// run at any point of start-up. An unset one is an empty std::function, which callers test before
// calling.
clsBeyanExport::GirisKutusu &girisKutusu()
{
    static clsBeyanExport::GirisKutusu k;
    return k;
}
clsBeyanExport::MesajGoster &mesajGoster()
{
    static clsBeyanExport::MesajGoster g;
    return g;
}
clsBeyanExport::Pano &pano()
{
    static clsBeyanExport::Pano p;
    return p;
}

// Joining a base that ends in "|" to a part that starts with one gives a doubled separator: "a|" +
// "|b" becomes "a|b".
QString sade(QString s) { return s.replace(QStringLiteral("||"), QStringLiteral("|")); }

// The element at a "|" path under `root`, the n-th of a name by "[n]",
// created with the elements before it when missing.
XmlNode xmlYol(XmlNode root, const QString &path)
{
    // The walk relies on a copied XmlNode still referring to the same element: the root comes by
    // value, yet children added here must appear in the caller's document.
    XmlNode n = root;
    for (const QString &part : path.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        int index = 0;
        const int br = name.indexOf(QLatin1Char('['));
        if (br >= 0 && name.endsWith(QLatin1Char(']'))) {
            // The index counts from 0: "kisi[2]" is the third "kisi". An empty or non-numeric
            // index reads as 0, and a negative one is raised to 0.
            index = qMax(0, name.mid(br + 1, name.size() - br - 2).toInt());
            name = name.left(br);
        }
        XmlNode found = XmlNode::null();
        int seen = 0;
        // "seen" grows only on a matching tag, so when nothing is found it ends as the number of
        // siblings of that name, which the creating loop below continues from.
        for (int i = 0; i < n.childCount() && found.isNull(); ++i)
            if (n.child(i).tag() == name && seen++ == index)
                found = n.child(i);
        // Fills the gap up to the wanted index with empty siblings. With one "kisi" present and
        // "kisi[2]" asked for, seen starts at 1, the first new element takes index 1 and the
        // second, index 2, is returned.
        while (found.isNull()) {
            XmlNode c = n.newChild(name);
            if (seen++ == index)
                found = c;
        }
        n = found;
    }
    return n;
}

// A value as a number: "," read as the decimal point, empty 0; a date its day
// number; "true" and "false" -1 and 0.
double sayi(const QVariant &v, bool tam)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QDate)
        return qx::dayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDateTime().date());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return -1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    // Dates are tried before numbers, because "01.02.2024" is no valid double and would come out
    // as 0. The last format accepts days and months without a leading zero, such as "1.2.2024".
    for (const char *f : {"dd.MM.yyyy", "yyyy-MM-dd", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return qx::dayNumber(d);
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Text that is no number gives 0, which the writers treat as "no value".
    const double x = t.toDouble();
    // With "tam" the result is rounded, not cut: "2,6" becomes 2.6 and then 3.
    return tam ? double(qRound64(x)) : x;
}

}  // namespace

void clsBeyanExport::setGirisKutusu(GirisKutusu kutu) { girisKutusu() = std::move(kutu); }

std::optional<QString> clsBeyanExport::sor(const QString &prompt, const QString &title, const QString &def, const QString &type)
{
    return girisKutusu() ? girisKutusu()(prompt, title, def, type) : std::nullopt;
}
void clsBeyanExport::setMesajGoster(MesajGoster goster) { mesajGoster() = std::move(goster); }
void clsBeyanExport::setPano(Pano p) { pano() = std::move(p); }

// Messages are held back until here so that one export with several errors raises a single
// display. An exporter kept alive shows nothing until it goes.
clsBeyanExport::~clsBeyanExport()
{
    if (!mesajlar_.isEmpty() && mesajGoster())
        mesajGoster()(QStringLiteral("Beyan Export"), mesajlar_);
}

bool clsBeyanExport::pupConnection(const ServiceDb::DbRef &cn)
{
    cn_ = ServiceDb::resolve(cn);
    return bool(cn_);
}

QString clsBeyanExport::ihrac(const ServiceDb::DbRef &cn, int tip, int hedef, const Parametreler &parametreler)
{
    // A failed connection returns empty text without listing a message, so the destructor has
    // nothing to show in that case.
    clsBeyanExport e;
    return e.pupConnection(cn) ? e.export_str(tip, hedef, parametreler) : QString();
}

QString clsBeyanExport::sablonAnahtari(int tip, int hedef)
{
    // Rows are the declaration kind, columns the target. Column 0 must hold XML templates, since
    // export_str picks the writer from the target number alone. The limits in the check below must
    // follow the table's size, and they stand before the lookup so that no index outside it is
    // read.
    static const char *const keys[6][3] = {
        {"byn_kdv1_exportXml", "byn_kdv1_exportJsonPortal", nullptr},
        {"byn_muhSgk_exportXml", "byn_muhSgk_exportJsonPortal", "byn_muhSgk_exportJsonDbs"},
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"byn_kdv2_exportXml", "byn_kdv2_exportJsonPortal", nullptr},
        {"byn_kdv4_exportXml", "byn_kdv4_exportJsonPortal", nullptr},
    };
    if (tip < 0 || tip > 5 || hedef < 0 || hedef > 2 || !keys[tip][hedef])
        return QString();
    return QString::fromLatin1(keys[tip][hedef]);
}

// An empty message falls back to the current context text. The action name is appended, so the
// same error in two differently named actions is listed twice. A repeat of an identical message is
// not listed again, but still reaches the error callback.
void clsBeyanExport::prErrorProccess(const QString &message)
{
    const QString m = (message.isEmpty() ? baglam_ : message) + QStringLiteral(" -|- action : ") + eylem_;
    if (!mesajlar_.contains(m))
        mesajlar_ << m;
    if (error)
        error(m);
}

// The caller's text parameters in a template's plain text (attributes, CSV cells).
QString clsBeyanExport::prExportParams_str(const QString &text) const
{
    // Replaces every parameter, including those marked as SQL text, with no quoting. Query text
    // goes through sorgu instead, which binds values.
    QString t = text;
    for (const Parametre &p : parametreler_)
        t.replace(p.anahtar, p.deger.toString());
    for (const auto &d : degerler_)
        t.replace(d.first, d.second.toString());
    return t;
}

ServiceDb::Rows clsBeyanExport::sorgu(const QString &sql)
{
    QString text = sql;
    // Qualifiers go in first, because a database name cannot be a bound parameter, and the
    // statement must have its final text before the remaining placeholders are bound.
    for (const Parametre &p : parametreler_)
        if (p.sqlMetni)
            text.replace(p.anahtar, p.deger.toString());
    QList<std::pair<QString, QVariant>> values;
    for (const Parametre &p : parametreler_)
        if (!p.sqlMetni)
            values.append({p.anahtar, p.deger});
    values << degerler_;
    const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(text, values);
    // A template lies in the shared database: its SQL may only read.
    return ServiceDb::queryReadOnly(cn_, st.sql, st.params);
}

bool clsBeyanExport::csv(const QString &text, QStringList *header, QList<QStringList> *rows) const
{
    header->clear();
    rows->clear();
    if (text.trimmed().isEmpty())
        return false;
    qx::formats::CsvTable t;
    t.setHasColumnNames(true);
    t.setDelimiter(QLatin1Char(';'));
    // Trimming drops the line breaks and indentation around the text inside the template element,
    // which would otherwise stand before the header line.
    t.loadText(text.trimmed());
    for (int c = 0; c < t.columnCount(); ++c)
        *header << t.columnName(c).trimmed();
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList row;
        // Parameters are put in after the text was split into cells, so a value holding ";" or a
        // line break stays in its own cell and cannot shift the columns.
        for (int c = 0; c < t.columnCount(); ++c)
            row << prExportParams_str(t.cell(r, c));
        *rows << row;
    }
    return true;
}

// Common path of SQL and CSV rows. Columns are found by name regardless of case and order, and a
// missing one leaves the Satir default: type "str", not required, null value.
QList<clsBeyanExport::Satir> clsBeyanExport::satirlar(const QStringList &header, const QList<QVariantList> &rows) const
{
    // The names contain a non-ASCII letter, so they must be decoded as UTF-8. Read as Latin-1,
    // that letter would become two characters and no column would match.
    const auto col = [&](const char *name) {
        for (int i = 0; i < header.size(); ++i)
            if (header.at(i).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int tp = col("clmn_str_tagPathæ"), fl = col("clmn_str_fieldæ"), vl = col("clmn_var_valueæ"),
              ty = col("clmn_str_typeæ"), rq = col("clmn_int_requiredæ");
    QList<Satir> out;
    for (const QVariantList &r : rows) {
        Satir s;
        if (tp >= 0)
            s.tagPath = r.value(tp).toString().trimmed();
        if (fl >= 0)
            s.field = r.value(fl).toString().trimmed();
        if (vl >= 0)
            s.value = r.value(vl);
        if (ty >= 0 && !r.value(ty).toString().trimmed().isEmpty())
            s.type = r.value(ty).toString().trimmed().toLower();
        // Any value that does not round to 0 means required, so "1" and "true" (which reads as -1)
        // both count.
        if (rq >= 0)
            s.required = sayi(r.value(rq), true) != 0;
        out << s;
    }
    return out;
}

QList<clsBeyanExport::Satir> clsBeyanExport::csvSatirlari(const XmlNode &action) const
{
    QStringList header;
    QList<QStringList> rows;
    (void)csv(action.childContent(QStringLiteral("csv")), &header, &rows);  // false only for an empty text: no rows
    QList<QVariantList> vr;
    for (const QStringList &r : rows)
        vr << QVariantList(r.cbegin(), r.cend());
    return satirlar(header, vr);
}

// Turns the open index into the row's own: "satir[]|" with row 2 becomes "satir[2]|". Rows count
// from 0, matching xmlYol. A path without "[]" stays the same for all rows, so later rows write to
// the same place as earlier ones.
QString clsBeyanExport::prTagPathRestore_str(const QString &path, int row)
{
    QString p = path;
    p.replace(QStringLiteral("[]"), QStringLiteral("[%1]").arg(row));
    return p;
}

bool clsBeyanExport::prAddXml(const Satir &s, const QString &path, int row)
{
    const bool sayisal = s.type == QLatin1String("dbl") || s.type == QLatin1String("dat") || s.type == QLatin1String("bln") ||
                         s.type == QLatin1String("int");
    // Only "dbl" keeps its fraction; the other numeric types are rounded before the test for 0, so
    // an "int" of 0.3 counts as empty.
    const double x = sayisal ? sayi(s.value, s.type != QLatin1String("dbl")) : 0;
    const QString metin = s.value.isNull() ? QString() : s.value.toString();
    const bool var = s.type == QLatin1String("str") ? !metin.trimmed().isEmpty() : sayisal && x != 0;
    // An empty text or a zero is left out before the path is walked, so no empty element is
    // created for it. A required "dbl" of 0 is still written, as "0.00".
    if (!var && !s.required)
        return true;
    QString yazi = metin;
    if (s.type == QLatin1String("dbl"))
        yazi = QString::number(x, 'f', 2);
    else if (sayisal)
        yazi = QString::number(qint64(x));
    xmlYol(cikti_, prTagPathRestore_str(path + s.field, row)).setContent(yazi);
    return true;
}

bool clsBeyanExport::prAddJson(const Satir &s, const QString &path, int row)
{
    const QString yol = prTagPathRestore_str(path, row);
    // Converts to the JSON object's dotted form without trailing separators: "a|b|" becomes "a.b".
    const auto jsonYol = [](QString p) {
        while (p.endsWith(QLatin1Char('|')))
            p.chop(1);
        return p.replace(QLatin1Char('|'), QLatin1Char('.'));
    };
    // An "ary" row declares an array at its tag path; its field and value are not used. The check
    // for an existing one keeps entries written earlier from being replaced.
    if (s.type == QLatin1String("ary")) {
        const QString p = jsonYol(yol);
        if (!json_.has(p))
            json_.setArray(p);
        return true;
    }
    const bool sayisal = s.type == QLatin1String("dbl") || s.type == QLatin1String("dat") || s.type == QLatin1String("bln") ||
                         s.type == QLatin1String("int");
    const double x = sayisal ? sayi(s.value, s.type != QLatin1String("dbl")) : 0;
    const QString metin = s.value.isNull() ? QString() : s.value.toString().trimmed();
    const bool var = s.type == QLatin1String("str") ? !metin.isEmpty() : sayisal && x != 0;
    if (!var && !s.required)
        return true;
    const QString p = jsonYol(yol + s.field);
    // Unlike the XML writer, text goes out trimmed here. A type matching none of these branches
    // writes nothing, even when the row is required.
    if (s.type == QLatin1String("str"))
        json_.setText(p, metin);
    else if (s.type == QLatin1String("bln"))
        json_.setBool(p, x != 0);
    else if (s.type == QLatin1String("dbl"))
        json_.setNumber(p, x, 2);
    else if (s.type == QLatin1String("int"))
        json_.setInteger(p, qint64(x));
    else if (s.type == QLatin1String("dat"))
        json_.setText(p, x == 0 ? QString() : qx::dateOfDayNumber(x).toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

// The base path and a row's own part, ending in "|".
static QString yolu(const QString &base, const QString &tagPath)
{
    QString p = sade(base + tagPath);
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('|')))
        p += QLatin1Char('|');
    return p;
}

// The row's position in the list replaces "[]" in its path, and rows skipped as empty still use up
// their number. An empty list returns 1, so the export goes on.
int clsBeyanExport::prExportActionNodes_int(const QList<Satir> &rows, const QString &base)
{
    for (int r = 0; r < rows.size(); ++r) {
        const QString p = yolu(base, rows[r].tagPath);
        if (!(xml_ ? prAddXml(rows[r], p, r) : prAddJson(rows[r], p, r)))
            return 0;
    }
    return 1;
}

int clsBeyanExport::prExportActionAttrs_int(const XmlNode &action, const QString &base)
{
    // The action's base path is not applied: each row must give the full path from the root. An
    // empty path means the root itself, since xmlYol then has no part to walk.
    Q_UNUSED(base);
    const QList<Satir> s = csvSatirlari(action);
    // JSON has no attributes, so this ends the export with an error. An action without rows
    // passes.
    if (!xml_ && !s.isEmpty()) {
        prErrorProccess(QStringLiteral("'attr' eylemi JSON çıktısında kullanılamaz."));
        return -1;
    }
    for (const Satir &a : s) {
        QString p = sade(a.tagPath);
        while (p.endsWith(QLatin1Char('|')))
            p.chop(1);
        xmlYol(cikti_, p).setAttr(a.field, a.value.toString());
    }
    return 1;
}

int clsBeyanExport::prExportActionSqlOrCsv_int(const XmlNode &action, const QString &base, bool sql)
{
    if (sql) {
        const ServiceDb::Rows r = sorgu(action.childContent(QStringLiteral("sql")));
        if (!r.ok) {
            prErrorProccess(baglam_ + QStringLiteral(" ( ") + r.error + QStringLiteral(" )"));
            return -1;
        }
        // Here the query itself must return the columns that satirlar looks up: path, field, value
        // and type come with each record.
        return prExportActionNodes_int(satirlar(r.columns, r.rows), base);
    }
    return prExportActionNodes_int(csvSatirlari(action), base);
}

// The query supplies the values and the CSV describes where each column goes: one CSV row per
// column, written once for every record. The record number becomes the "[]" index.
int clsBeyanExport::prExportActionSqlAndCsv_int(const XmlNode &action, const QString &base, bool interrupt)
{
    const ServiceDb::Rows q = sorgu(action.childContent(QStringLiteral("sql")));
    if (!q.ok) {
        prErrorProccess(baglam_ + QStringLiteral(" ( ") + q.error + QStringLiteral(" )"));
        return -1;
    }
    const QList<Satir> map = csvSatirlari(action);
    // An interrupt skips this comparison, as its query may carry the control column retValue_int,
    // which is no output field.
    if (!interrupt) {
        QStringList cols, fields;
        for (const QString &c : q.columns)
            cols << c.toLower();
        for (const Satir &m : map)
            fields << m.field.toLower();
        QStringList restCols = cols, restFields;
        for (const QString &f : fields) {
            if (restCols.contains(f))
                restCols.removeOne(f);
            else
                restFields << f;
        }
        if (restCols.size() != restFields.size()) {
            QStringList names;
            for (const Satir &m : map)
                if (restFields.contains(m.field.toLower()))
                    names << m.field;
            prErrorProccess(QStringLiteral("SQL ile CSV arasında uyuşmazlık. ( '") + names.join(QLatin1Char(',')) +
                            QStringLiteral("' fazladan )"));
            return 0;
        }
    }
    int sonuc = 0;
    bool donus = false;
    for (int r = 0; r < q.rows.size(); ++r) {
        // Columns and CSV rows are paired by position, not by name, so the CSV rows must stand in
        // the order of the query's columns.
        for (int k = 0; k < map.size() && k < q.columns.size(); ++k) {
            // A Null cell is empty text on every engine (a typed Null would read "0").
            const QVariant cell = q.rows[r].value(k);
            QString v = cell.isNull() ? QString() : cell.toString();
            v.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(';'));
            // The control column takes a position like any other, so the CSV needs a row at that
            // place. With columns (x, retValue_int) and a single CSV row, the loop ends before it
            // and the action returns 0. With several records the last one's value counts.
            if (interrupt && q.columns.at(k).compare(QLatin1String("retValue_int"), Qt::CaseInsensitive) == 0) {
                sonuc = int(sayi(v, true));
                donus = true;
                continue;
            }
            Satir s = map[k];
            s.value = v;
            const QString p = yolu(base, s.tagPath);
            if (!(xml_ ? prAddXml(s, p, r) : prAddJson(s, p, r)))
                return 0;
        }
    }
    // An interrupt whose query gives no record or no control value returns 0, which ends the
    // export with empty text.
    if (interrupt)
        return donus ? sonuc : 0;
    return 1;
}

int clsBeyanExport::prExportActionInterrupt_int(const XmlNode &action, const QString &base)
{
    return prExportActionSqlAndCsv_int(action, base, true);
}

int clsBeyanExport::prExportAction_int(const XmlNode &action)
{
    const QString type = action.attr(QStringLiteral("type")).trimmed();
    // Set before anything can fail, because prErrorProccess adds it to each message.
    eylem_ = action.attr(QStringLiteral("name"));
    QString base = sade(prExportParams_str(action.attr(QStringLiteral("tagPath"))));
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('|')))
        base += QLatin1Char('|');
    if (type.compare(QLatin1String("attr"), Qt::CaseInsensitive) == 0)
        return prExportActionAttrs_int(action, base);
    if (type.compare(QLatin1String("interrupt"), Qt::CaseInsensitive) == 0)
        return prExportActionInterrupt_int(action, base);
    // The type is matched by content, so one naming both sources falls back to the single one
    // whose child has text. If neither has any, the action returns 0 and the whole export yields
    // empty text.
    const bool sql = type.contains(QLatin1String("sql"), Qt::CaseInsensitive) &&
                     !action.childContent(QStringLiteral("sql")).trimmed().isEmpty();
    const bool csvVar = type.contains(QLatin1String("csv"), Qt::CaseInsensitive) &&
                        !action.childContent(QStringLiteral("csv")).trimmed().isEmpty();
    if (sql && csvVar)
        return prExportActionSqlAndCsv_int(action, base, false);
    if (sql || csvVar)
        return prExportActionSqlOrCsv_int(action, base, sql);
    return 0;
}

bool clsBeyanExport::prInputBoxProcess_str(const XmlNode &giris)
{
    for (int i = 0; i < giris.childCount(); ++i) {
        const XmlNode e = giris.child(i);
        if (e.tag() != QLatin1String("entry"))
            continue;
        const QString name = e.attr(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            continue;
        QString type = e.attr(QStringLiteral("type")).trimmed().toLower();
        if (type.isEmpty())
            type = QStringLiteral("str");
        // Earlier answers are already stored at this point, so a default, a prompt or a condition
        // query may refer to entries above it.
        const QString def = prExportParams_str(e.attr(QStringLiteral("default")));
        bool sor = true;
        if (e.attr(QStringLiteral("condition")).trimmed().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0) {
            const ServiceDb::Rows r = sorgu(e.childContent(QStringLiteral("sql")));
            if (!r.ok) {
                prErrorProccess(baglam_ + QStringLiteral(" ( ") + r.error + QStringLiteral(" )"));
                return false;
            }
            // The question is asked only if the query's first cell is not 0; no row counts as 0.
            sor = !r.rows.isEmpty() && sayi(r.rows.first().value(0), true) != 0;
        }
        QString cevap;
        if (sor) {
            const std::optional<QString> a =
                girisKutusu() ? girisKutusu()(prExportParams_str(e.attr(QStringLiteral("prompt"))),
                                              prExportParams_str(e.attr(QStringLiteral("title"))), def, type)
                              : std::nullopt;
            // Cancelling, like having no box bound, takes the default. An entry whose condition
            // was not met keeps an empty answer instead, so an "int" then becomes "0".
            cevap = a ? *a : def;
        }
        QVariant v = cevap;
        // Answers are stored in one fixed form per type. The number is first written with two
        // decimals, so the pattern strips only zeros of the fraction: "12,50" gives "12.5" and
        // "100" gives "100.00", then "100".
        if (type == QLatin1String("dbl"))
            v = QString::number(sayi(cevap, false), 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        else if (type == QLatin1String("int"))
            v = QString::number(qint64(sayi(cevap, true)));
        else if (type == QLatin1String("bln"))
            v = sayi(cevap, false) != 0 ? QStringLiteral("1") : QStringLiteral("0");
        else if (type == QLatin1String("dat") && !cevap.trimmed().isEmpty())
            v = qx::dateOfDayNumber(sayi(cevap, true)).toString(QStringLiteral("dd.MM.yyyy"));
        degerler_.append({QStringLiteral("_#") + name + QStringLiteral("#_"), v});
    }
    return true;
}

QString clsBeyanExport::export_str(int tip, int hedef, const Parametreler &parametreler)
{
    QX_TRACE("clsBeyanExport", "export_str");
    parametreler_ = parametreler;
    // Answers of a previous run must not fill placeholders of this one. The message list is kept,
    // so it spans all exports of the object.
    degerler_.clear();
    eylem_.clear();
    const QString key = sablonAnahtari(tip, hedef);
    baglam_ = QStringLiteral("parametre -> key:'") + key + QStringLiteral("' -|- section:'beyanname'");
    const QString metin = key.isEmpty() ? QString() : MdlQuxorGenel::APP_parameter(QStringLiteral("beyanname"), key);
    if (metin.trimmed().isEmpty()) {
        prErrorProccess(QStringLiteral("section:'beyanname' - key:'") + key +
                        QStringLiteral("' ortak.wdb -> parametrelerde bulunamıyor!"));
        return QString();
    }
    if (!cn_) {
        prErrorProccess(QStringLiteral("Mükellef yılı veritabanı açık değil."));
        return QString();
    }
    XmlNode sablon;
    if (!sablon.loadXml(metin))
        return QString();
    xml_ = hedef == 0;
    if (xml_) {
        // The root's name can use the caller's parameters but not manual answers, which are asked
        // further below.
        cikti_ = XmlNode(prExportParams_str(sablon.attr(QStringLiteral("tag"))).trimmed());
        cikti_.setEncoding(QStringLiteral("ISO-8859-9"));
    } else {
        json_ = JsonObject();
    }
    // Manual entries come before all actions, wherever they stand in the template, because actions
    // use the answers.
    const XmlNode giris = sablon.childByTag(QStringLiteral("manualEntry"));
    if (!giris.isNull() && !prInputBoxProcess_str(giris))
        return QString();
    // State of the run: 1 goes on, 2 skips ahead to the next "attr" action, 0 stops with empty
    // text. That "attr" action returns 1, so normal running resumes after it.
    int durum = 1;
    for (int i = 0; i < sablon.childCount() && durum != 0; ++i) {
        const XmlNode a = sablon.child(i);
        if (a.tag() != QLatin1String("action"))
            continue;
        if (durum == 1 || (durum == 2 && a.attr(QStringLiteral("type")).trimmed().compare(QLatin1String("attr"),
                                                                                         Qt::CaseInsensitive) == 0)) {
            const int r = prExportAction_int(a);
            if (r < 0)
                return QString();
            durum = r;
        } else if (durum != 2) {
            // Reached with other positive results: an interrupt returning 3 ends the actions here,
            // and what has been written so far is still returned.
            break;
        }
    }
    if (durum <= 0)
        return QString();
    const QString out = xml_ ? cikti_.documentText(false) : json_.toText(false);
    // Only a completed output gets here, so a failed export leaves the receiver's earlier content
    // alone.
    if (pano())
        pano()(out);
    return out;
}
