/*
 * Builds a table of cumulative tax bases and one month's tax exemptions, writes it as a small XML
 * text and reads such a text back into a map keyed by the two month counts. The calculation takes
 * wages, rates, brackets and the year range from its input and gets each month's income tax as the
 * difference of two calls to the bracket function. Separately, a year range kept for the whole
 * process is filled from the common parameter by the start function; until that has run, the two
 * year readers return 2022 and 2025.
 */
#include "prs/core/mdlGvIstisna.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace MdlPersonel {

namespace {

// The order is a contract: the calculation fills cells by these positions, and the writer takes 0
// and 1 as the row's key and positions from 2 on as element names, which the reader's pattern must
// also know.
const QStringList &columns()
{
    static const QStringList c{QStringLiteral("period1"), QStringLiteral("period2"), QStringLiteral("gvMatrah"),
                               QStringLiteral("gv"), QStringLiteral("dvMatrah"), QStringLiteral("dv")};
    return c;
}

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
QString amount(double v) { return QString::number(r2(v), 'f', 2); }

qx::formats::CsvTable emptyTable()
{
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    for (int i = 0; i < columns().size(); ++i)
        t.setColumnName(i, columns().at(i));
    return t;
}

GvIstisnaYillar &kept()
{
    static GvIstisnaYillar y;
    return y;
}

}  // namespace

// Walks the brackets from the lowest up, so they must be in ascending order. With 0 to 100 at 10%
// and an open bracket from 100 at 20%, x = 150 gives 10 for the full first bracket plus 50 * 0.20,
// together 20.
double prGvIstVergi_dbl(double x, const QList<VergiDilim> &dilimler)
{
    if (x <= 0)
        return 0;
    double tax = 0;
    double rest = x;
    for (const VergiDilim &d : dilimler) {
        const double lo = r2(d.taban), hi = r2(d.tavan), rate = r2(d.oran) / 100.0;
        // An upper bound of 0 marks the open top bracket, which is never passed over. An x equal
        // to the bound still ends in this bracket.
        if (x > hi && hi > 0) {
            tax += (hi - lo) * rate;
            rest -= hi - lo;
            continue;
        }
        return tax + rest * rate;
    }
    return tax;
}

// Starts from the defaults and overwrites a year only with a positive number, so empty,
// non-numeric or zero values leave the default. Child elements come after the root's attributes
// and therefore win over them. A malformed text ends the loop, keeping what was read up to there.
GvIstisnaYillar puGvIstisnaYillar(const QString &xmlText)
{
    GvIstisnaYillar y;
    QXmlStreamReader xml(xmlText);
    int depth = 0;
    QString child;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                const int a = xml.attributes().value(QLatin1String("baslangic")).toInt();
                const int b = xml.attributes().value(QLatin1String("bitis")).toInt();
                if (a > 0)
                    y.ilk = a;
                if (b > 0)
                    y.son = b;
            } else if (depth == 2) {
                child = xml.name().toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            child.clear();
        } else if (token == QXmlStreamReader::Characters && depth == 2) {
            const int v = xml.text().trimmed().toInt();
            if (v > 0 && child == QLatin1String("baslangic"))
                y.ilk = v;
            else if (v > 0 && child == QLatin1String("bitis"))
                y.son = v;
        }
    }
    return y;
}

qx::formats::CsvTable puGvIstisnaBosTablo() { return emptyTable(); }

qx::formats::CsvTable puGvIstisnaBasla()
{
    kept() = puGvIstisnaYillar(MdlQuxorGenel::APP_parameter(QStringLiteral("prsParam"), QStringLiteral("gvIstisna")));
    return emptyTable();
}

int puGvIstisnaIlkYil_int() { return kept().ilk; }
int puGvIstisnaSonYil_int() { return kept().son; }

QString puGvIstisnaHataMesaj_str() { return QStringLiteral("Gelir vergisi istisnası hesaplama hatası!"); }

bool puGvIstisnaHesapla_obj(const GvIstisnaGirdi &in, qx::formats::CsvTable &table, QString *error)
{
    const int year = in.ilkTarih.isValid() ? in.ilkTarih.year() : 0;
    const int month = in.ilkTarih.isValid() ? in.ilkTarih.month() : 0;
    const bool inRange = year >= in.yillar.ilk && year <= in.yillar.son;
    // 1 stands for a January period, 2 for a July one and 0 for no table. An invalid date has
    // month 0 and so ends up at 0 too.
    const int half = !inRange ? 0 : month == 1 ? 1 : month == 7 ? 2 : 0;
    if (half == 0) {
        if (error)
            *error = puGvIstisnaHataMesaj_str();
        return false;
    }
    // January: this period's wage is the first half's, the next period's the
    // second's; July: the previous period's and this one's.
    const double w1 = half == 1 ? in.asgariUcret : in.oncekiAsgariUcret;
    const double w2 = half == 1 ? in.sonrakiAsgariUcret : in.asgariUcret;
    const double rate = in.iscOranToplam;
    // The monthly wage after the employee deductions, with the deduction rounded first: 20000 at
    // 15% gives 20000 - 3000 = 17000.
    const double n1 = r2(w1 - r2(w1 * rate / 100.0));
    const double n2 = half == 2 ? r2(w2 - r2(w2 * rate / 100.0)) : 0.0;

    QList<QPair<int, int>> pairs;
    if (half == 1) {
        for (int p1 = 1; p1 <= 12; ++p1)
            pairs.append({p1, 0});
    } else {
        // July yields 6 rows without first-half months plus 6 * 7 with them, 48 in all. The pair
        // (0, 0) is left out, so each row has at least one month to compute.
        for (int p2 = 1; p2 <= 6; ++p2)
            pairs.append({0, p2});
        for (int p1 = 1; p1 <= 6; ++p1)
            for (int p2 = 0; p2 <= 6; ++p2)
                pairs.append({p1, p2});
    }

    qx::formats::CsvTable t = emptyTable();
    int r = 0;
    for (const auto &[p1, p2] : pairs) {
        const double base = r2(p1 * n1 + p2 * n2);
        // The month being computed is the latest one, so it belongs to the second half as soon as
        // p2 is above 0.
        const double own = p2 == 0 ? n1 : n2;
        // Tax on the base including this month less tax on the base before it, which puts the
        // month in the right brackets. With n1 = 17000, p1 = 3 and brackets of 10% up to 40000 and
        // 20% above, it is 6200 - 3400 = 2800.
        const double gv = r2(prGvIstVergi_dbl(base, in.dilimler) - prGvIstVergi_dbl(r2(base - own), in.dilimler));
        double dvBase = 0, dv = 0;
        if (p1 > 0 || p2 > 0) {
            // Unlike the income-tax base, this is a single month's gross wage and does not
            // accumulate.
            dvBase = p2 == 0 ? w1 : w2;
            dv = r2(dvBase * in.damgaOran / 100.0);
        }
        t.setCell(r, 0, QString::number(p1));
        t.setCell(r, 1, QString::number(p2));
        t.setCell(r, 2, amount(base));
        t.setCell(r, 3, amount(gv));
        t.setCell(r, 4, amount(dvBase));
        t.setCell(r, 5, amount(dv));
        ++r;
    }
    table = t;
    return true;
}

QString puGvIstisnaYaz_str(const qx::formats::CsvTable &table)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement(QStringLiteral("gvIstisna"));
    for (int r = 0; r < table.rowCount(); ++r) {
        xml.writeStartElement(QStringLiteral("period:%1_%2")
                                  .arg(table.cell(r, QStringLiteral("period1")).trimmed(),
                                       table.cell(r, QStringLiteral("period2")).trimmed()));
        for (int c = 2; c < columns().size(); ++c) {
            // Cells typed in the window may carry a decimal comma.
            QString v = table.cell(r, columns().at(c)).trimmed();
            v.replace(QLatin1Char(','), QLatin1Char('.'));
            xml.writeTextElement(columns().at(c), v);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return out;
}

// Rows are collected in a local map and handed over only after the whole text has been accepted,
// so a failure leaves the caller's map empty, never half filled. Both pointers may be null.
bool puGvIstisnaOku(const QString &xmlText, GvIstisnaSatirlar *rows, QString *error)
{
    if (rows)
        rows->clear();
    const QString text = xmlText.trimmed();
    if (text.isEmpty())
        return true;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Asgari ücret gelir vergisi istisnası tablosu okunamadı: %1").arg(why);
        return false;
    };
    // "period:3_0" is not a name an XML reader with namespaces accepts (its
    // local part starts with a digit), so the small fixed form is read here.
    static const QRegularExpression root(
        QStringLiteral("^(?:<\\?xml[^>]*\\?>\\s*)?(?:<gvIstisna\\s*/>|<gvIstisna\\s*>(.*)</gvIstisna\\s*>)$"),
        QRegularExpression::DotMatchesEverythingOption);
    // \G ties each match to the current offset, so unexpected text between rows is reported
    // instead of skipped. The back references require the closing tag to carry the same two
    // numbers as the opening one.
    static const QRegularExpression period(
        QStringLiteral("\\G\\s*<period:(\\d+)_(\\d+)\\s*>(.*?)</period:\\1_\\2\\s*>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression value(QStringLiteral("\\G\\s*<(gvMatrah|gv|dvMatrah|dv)\\s*>([^<]*)</\\1\\s*>"));
    const auto m = root.match(text);
    if (!m.hasMatch())
        return fail(QStringLiteral("kök öğe \"gvIstisna\" değil ya da belge bozuk"));
    const QString body = m.captured(1);
    GvIstisnaSatirlar found;
    qsizetype at = 0;
    while (at < body.size()) {
        const auto pm = period.match(body, at);
        if (!pm.hasMatch()) {
            if (body.mid(at).trimmed().isEmpty())
                break;
            return fail(QStringLiteral("beklenmeyen içerik \"%1\"").arg(body.mid(at, 40).trimmed()));
        }
        const QString name = QStringLiteral("period:%1_%2").arg(pm.captured(1), pm.captured(2));
        const QString inner = pm.captured(3);
        GvIstisnaDeger d;
        // One bit per field: 1, 2, 4 and 8 add up to 15 when all four are present, in whatever
        // order. A row without dv stops at 7 and is refused; a repeated field keeps its last
        // value.
        int seen = 0;
        qsizetype vat = 0;
        while (vat < inner.size()) {
            const auto vm = value.match(inner, vat);
            if (!vm.hasMatch()) {
                if (inner.mid(vat).trimmed().isEmpty())
                    break;
                return fail(QStringLiteral("%1 içinde beklenmeyen içerik").arg(name));
            }
            bool ok = false;
            const double v = vm.captured(2).trimmed().toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("%1 içinde \"%2\" sayı değil").arg(name, vm.captured(1)));
            const QString field = vm.captured(1);
            if (field == QLatin1String("gvMatrah"))
                d.gvMatrah = v, seen |= 1;
            else if (field == QLatin1String("gv"))
                d.gv = v, seen |= 2;
            else if (field == QLatin1String("dvMatrah"))
                d.dvMatrah = v, seen |= 4;
            else
                d.dv = v, seen |= 8;
            vat = vm.capturedEnd();
        }
        if (seen != 15)
            return fail(QStringLiteral("%1 dört değeri taşımıyor").arg(name));
        // A repeated pair replaces the earlier row.
        found.insert({pm.captured(1).toInt(), pm.captured(2).toInt()}, d);
        at = pm.capturedEnd();
    }
    if (rows)
        *rows = found;
    return true;
}

}  // namespace MdlPersonel
