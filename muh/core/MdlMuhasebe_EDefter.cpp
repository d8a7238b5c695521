#include "muh/core/MdlMuhasebe_EDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/XmlNode.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"

#include <QtCore/QRegularExpression>

namespace MdlMuhasebe {

namespace {

const QString edfSection = QStringLiteral("E-DEFTER");
const QString edfKey = QStringLiteral("DESIGN");
const QString edfRoot = QStringLiteral("edefter:tanim");
const QString edfCsvTag = QStringLiteral("csvData");
const QString edfDateTag = QStringLiteral("dateFormat");
const QString edfDefaultDate = QStringLiteral("yyyy-mm-dd");
const QStringList edfColumns{QStringLiteral("Caption"), QStringLiteral("SQL Field"), QStringLiteral("Alias Name")};

QString edfCsvOf(const qx::formats::CsvTable &t)
{
    return t.toCsv(QStringLiteral("\r\n"));
}

// The stored text as an XML document ("" when empty); a text in the older
// form is converted first. False when it cannot be read as XML.
bool edfLoad(const QString &stored, qx::formats::XmlNode &doc)
{
    if (stored.trimmed().isEmpty())
        return false;
    const QString xml = mdlChlString::puIsMarkup_bln(stored) ? stored : puEDefterTanimXml_str(stored);
    return !xml.isEmpty() && doc.loadXml(xml);
}

// A new document holding the rows' csvData.
qx::formats::XmlNode edfNewDocument(const QString &csv)
{
    qx::formats::XmlNode doc(edfRoot);
    mdlChilkat::puXmlNode_obj(doc, 1, false, true, edfCsvTag, csv, {QStringLiteral("version"), QStringLiteral("1")});
    return doc;
}

QString edfText(const qx::formats::XmlNode &doc)
{
    return doc.toXml(true);
}

}  // namespace

QString puEDefterTanimXml_str(const QString &text)
{
    QX_TRACE("MdlMuhasebe", "puEDefterTanimXml_str");
    if (text.isEmpty() || mdlChlString::puIsMarkup_bln(text))
        return QString();
    QString s = text;
    s.replace(QChar(0x00A9), QLatin1Char('\t'));
    s.replace(QChar(0x00AE), QStringLiteral("\r\n"));
    qx::formats::CsvTable rows;
    rows.setDelimiter(QLatin1Char('\t'));
    rows.setHasColumnNames(false);
    rows.loadText(s);
    qx::formats::CsvTable out;
    out.setDelimiter(QLatin1Char('\t'));
    out.setHasColumnNames(true);
    for (int c = 0; c < edfColumns.size(); ++c)
        out.setColumnName(c, edfColumns.at(c));
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < edfColumns.size(); ++c)
            out.setCell(r, c, rows.cell(r, c));
    return edfText(edfNewDocument(edfCsvOf(out)));
}

QString eDefterCsv(const QList<EDefterAlan> &rows)
{
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char('\t'));
    t.setHasColumnNames(true);
    for (int c = 0; c < edfColumns.size(); ++c)
        t.setColumnName(c, edfColumns.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        t.setCell(r, 0, rows.at(r).caption);
        t.setCell(r, 1, rows.at(r).sqlField);
        t.setCell(r, 2, rows.at(r).alias);
    }
    return edfCsvOf(t);
}

QList<EDefterAlan> eDefterAlanlar(const QString &stored, bool *readable)
{
    const MdlMuhYevmiye_EXP_IMP::EDefterTanim t = MdlMuhYevmiye_EXP_IMP::parseEDefterTanim(stored);
    if (readable)
        *readable = stored.trimmed().isEmpty() || (t.hasCsvData && t.version > 0);
    QList<EDefterAlan> out;
    if (t.version > 0)
        for (const auto &f : t.fields)
            out.append({f.caption, f.sqlField, f.alias});
    return out;
}

QString eDefterTarihBicimi(const QString &stored)
{
    return MdlMuhYevmiye_EXP_IMP::parseEDefterTanim(stored).dateFormat;
}

QString eDefterTanimYaz(const QList<EDefterAlan> &rows, const QString &stored)
{
    qx::formats::XmlNode doc = edfNewDocument(eDefterCsv(rows));
    // The date format chosen earlier stays with the new field list.
    qx::formats::XmlNode old;
    if (edfLoad(stored, old)) {
        const QString f = old.childContent(edfDateTag).trimmed();
        if (!f.isEmpty())
            doc.newChild(edfDateTag, f);
    }
    return edfText(doc);
}

bool eDefterTarihBicimiYaz(QString &stored, const QString &format)
{
    qx::formats::XmlNode doc(edfRoot);
    if (!stored.trimmed().isEmpty() && !edfLoad(stored, doc))
        return false;
    qx::formats::XmlNode d = doc.childByTag(edfDateTag);
    if (d.isNull())
        d = doc.newChild(edfDateTag);
    d.setContent(format);
    stored = edfText(doc);
    return true;
}

const QList<std::pair<QString, QString>> &eDefterTarihBicimleri()
{
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yıl-ay-gun (yyyy-aa-gg)")},
        {QStringLiteral("yyyy.mm.dd"), QStringLiteral("yıl.ay.gun (yyyy.aa.gg)")},
        {QStringLiteral("yyyy/mm/dd"), QStringLiteral("yıl/ay/gun (yyyy/aa/gg)")},
        {QStringLiteral("dd-mm-yyyy"), QStringLiteral("gün-ay-yıl (gg-aa-yyyy)")},
        {QStringLiteral("dd.mm.yyyy"), QStringLiteral("gün.ay.yıl (gg.aa.yyyy)")},
        {QStringLiteral("dd/mm/yyyy"), QStringLiteral("gün/ay/yıl (gg/aa/yyyy)")},
        {QStringLiteral("mm-dd-yyyy"), QStringLiteral("ay-gün-yıl (aa-gg-yyyy)")},
        {QStringLiteral("mm.dd.yyyy"), QStringLiteral("ay.gün.yıl (aa.gg.yyyy)")},
        {QStringLiteral("mm/dd/yyyy"), QStringLiteral("ay/gün/yıl (aa/gg/yyyy)")},
    };
    return list;
}

QString eDefterAliasSonraki(const QString &alias)
{
    QString base = alias;
    int start = 0;
    if (alias.size() >= 4 && alias.at(alias.size() - 4) == QLatin1Char('_')) {
        // The value of the leading digits of the three characters, plus one.
        const QString tail = alias.right(3);
        int digits = 0;
        while (digits < 3 && tail.at(digits).isDigit() && tail.at(digits).unicode() < 128)
            ++digits;
        start = (digits > 0 ? tail.left(digits).toInt() : 0) + 1;
        base = alias.left(alias.size() - 4);
    }
    for (int n = start; n <= 999; ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n, 3, 10, QLatin1Char('0'));
        if (suffix != base.right(4))
            return base + suffix;
    }
    return QString();
}

QString eDefterAliasTekil(const QString &alias, const QStringList &taken)
{
    QStringList upper;
    upper.reserve(taken.size());
    for (const QString &t : taken)
        upper << mdlString::gf_str_upperTr(t);
    QString a = alias;
    while (!a.isEmpty() && upper.contains(mdlString::gf_str_upperTr(a)))
        a = eDefterAliasSonraki(a);
    return a;
}

QString eDefterManuelSql(const QString &typed)
{
    QString s = typed.trimmed();
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    if (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString eDefterManuelCaption(const QString &caption, const QString &quoted)
{
    return caption + QStringLiteral(" (") + mdlString::gf_str_fitWidth(quoted, 15, 2, true) + QStringLiteral(")");
}

bool eDefterManuel(const QString &sqlField)
{
    const QString s = sqlField.trimmed();
    return s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''));
}

EDefterSecim eDefterSecimListesi(const QList<EDefterAlan> &rows)
{
    EDefterSecim out;
    QStringList parts;
    for (const EDefterAlan &a : rows) {
        QString alias = a.alias;
        alias.replace(QLatin1Char(']'), QStringLiteral("]]"));
        if (eDefterManuel(a.sqlField)) {
            const QString s = a.sqlField.trimmed();
            // A typed constant is a value; it never becomes part of the statement.
            out.params << s.mid(1, s.size() - 2);
            parts << QStringLiteral("? AS [") + alias + QLatin1Char(']');
        } else {
            parts << a.sqlField + QStringLiteral(" AS [") + alias + QLatin1Char(']');
        }
    }
    out.sql = parts.join(QStringLiteral(", "));
    return out;
}

QString eDefterTanimOku(const ServiceDb::DbRef &database, bool *ok)
{
    using namespace MdlQuxorGenel;
    const bool given = database.kind() != ServiceDb::DbRef::Current;
    return PRMValue(PrmRead, edfSection, edfKey, given ? PrmGivenDatabase : PrmTaxpayerYear, QString(), database, ok)
        .toString();
}

bool eDefterTanimKaydet(const QString &text, const ServiceDb::DbRef &database)
{
    using namespace MdlQuxorGenel;
    const bool given = database.kind() != ServiceDb::DbRef::Current;
    bool ok = false;
    PRMValue(PrmWrite, edfSection, edfKey, given ? PrmGivenDatabase : PrmTaxpayerYear, text, database, &ok);
    return ok;
}

// --- the document check -------------------------------------------------------------

namespace {

EDefterListeHandler &edfListeHandler()
{
    static EDefterListeHandler h;
    return h;
}

}  // namespace

EDefterEvrKontrol eDefterEvrKontrol(const ServiceDb::DbRef &database, qint32 date1, qint32 date2)
{
    QX_TRACE("MdlMuhasebe", "eDefterEvrKontrol");
    EDefterEvrKontrol out;
    QString readError;
    const std::optional<QString> stored = MdlQuxorGenel::prSpecialQueryRead(
        QStringLiteral("muh_edefter_evrCountDetails"), QStringLiteral("tbl_wq_queriesæ"), &readError);
    if (!stored) {
        out.ok = false;
        out.error = readError;
        return out;
    }
    // No stored check is no check; a check that cannot be read stops the run.
    QString sql = *stored;
    if (sql.trimmed().isEmpty()) {
        (void)MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("muh_edefter_evrCountDetails"),
                                                QStringLiteral("tbl_wq_queriesæ"));  // says the text is missing
        return out;
    }
    sql.replace(QStringLiteral("{ortak.wdb}"), mdlQuxorDB::puDbnameOrtakROinQuery_str());
    const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(
        sql, {{QStringLiteral("{date1_lng}"), date1}, {QStringLiteral("{date2_lng}"), date2}});
    bool openedHere = false;
    QString error;
    const ServiceDb::Connection cn = ServiceDb::resolve(database, &openedHere, &error);
    if (!cn) {
        out.ok = false;
        out.error = error;
        return out;
    }
    const ServiceDb::Rows rs = ServiceDb::query(cn, st.sql, st.params);
    if (!rs.ok) {
        out.ok = false;
        out.error = rs.error;
        return out;
    }
    if (rs.rows.isEmpty())
        return out;
    static const char *captions[] = {"ref.no", "yev.no", "tarih", "açıklama", "toplam", "ö.kod 1",
                                     "ö.kod 2", "ö.kod 3", "fiş tipi", "kaynak", "kayıt sahibi"};
    static const char *fields[] = {"Referans No", "Yevmiye No", "Tarih",  "Açıklama", "Toplam",      "Özel Kod 1",
                                   "Özel Kod 2",  "Özel Kod 3", "Fiş Tipi", "Kaynak", "Kayıt Sahibi"};
    const QStringList layouts{QStringLiteral("align:[R] width:[7]"),
                              QStringLiteral("align:[R] width:[7]"),
                              QStringLiteral("align:[C] width:[12]"),
                              QStringLiteral("width:[25]"),
                              QStringLiteral("align:[R] width:[15] format:[#,##0.00]"),
                              QStringLiteral("width:[10]"),
                              QStringLiteral("width:[10]"),
                              QStringLiteral("width:[10]"),
                              QStringLiteral("width:[10]"),
                              QStringLiteral("width:[10]"),
                              QStringLiteral("width:[15]")};
    qx::formats::CsvTable &t = out.table;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    QList<int> at;
    for (int c = 0; c < 11; ++c) {
        t.setColumnName(c, QString::fromUtf8(captions[c]));
        t.setCell(0, c, layouts.at(c));
        int idx = -1;
        for (int k = 0; k < rs.columns.size(); ++k)
            if (rs.columns.at(k).compare(QString::fromUtf8(fields[c]), Qt::CaseInsensitive) == 0)
                idx = k;
        at << idx;
    }
    for (int r = 0; r < rs.rows.size(); ++r) {
        for (int c = 0; c < 11; ++c) {
            const QVariant v = at.at(c) >= 0 ? rs.rows.at(r).value(at.at(c)) : QVariant();
            QString text;
            if (c == 2 && !v.isNull())
                text = QDate(1899, 12, 30).addDays(qint64(v.toDouble())).toString(QStringLiteral("dd.MM.yyyy"));
            else if (c == 4 && !v.isNull())
                text = QString::number(v.toDouble(), 'f', 2);
            else
                text = v.isNull() ? QString() : v.toString();
            t.setCell(r + 1, c, text);
        }
    }
    out.vouchers = int(rs.rows.size());
    return out;
}

void setEDefterListeHandler(EDefterListeHandler handler) { edfListeHandler() = std::move(handler); }

bool puEDefterEvrKontrol_bln(const ServiceDb::DbRef &database, qint32 date1, qint32 date2)
{
    QX_TRACE("MdlMuhasebe", "puEDefterEvrKontrol_bln");
    const EDefterEvrKontrol k = eDefterEvrKontrol(database, date1, date2);
    if (!k.ok) {
        qx::showMessage(QStringLiteral("Fişlerin evrak kayıtları denetlenemedi.\n") + k.error, QStringLiteral("E-Defter"),
                        qx::MsgOk, qx::IconCritical);
        return false;
    }
    if (k.vouchers == 0)
        return true;
    if (edfListeHandler())
        edfListeHandler()(QStringLiteral("E-Defter"), QStringLiteral("birden fazla evrak kaydı olan fişler"), k.table);
    return false;
}

}  // namespace MdlMuhasebe
