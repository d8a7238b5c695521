/*
 * Keeps the last series and sequence number per document type in a process-wide store and holds
 * the calculation and lookup rules of the entry windows. The caller names the section first; the
 * first get or set loads its XML, later ones work on the loaded entries, and gs_xxx_belgeSave
 * writes them back and empties the store. The remembered counterparty name is a second shared
 * state, which aciklamaAdSoyad reads. The remaining functions work from their arguments, the cards
 * of a connection or the identity service.
 */
#include "isl/ortak/core/DftrBynGirisKural.h"

#include "common/formats/JsonObject.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>

namespace mdlDftrByn {
namespace {

// The flag tells a store that was read and holds nothing from one not read yet; gf_xml_belge and
// gs_xxx_belgeSave have nothing to write without it. A list rather than a hash keeps the order for
// writing back.
struct Store {
    bool loaded = false;
    QList<QPair<QString, SeriSira>> entries;  // in document order
};

QString &section()
{
    static QString s;
    return s;
}

Store &store()
{
    static Store s;
    return s;
}

// Three digits with leading zeros: type 7 gives "belge:007". Lookups compare this text exactly.
QString tagOf(int type) { return QStringLiteral("belge:%1").arg(type, 3, 10, QLatin1Char('0')); }

bool load()
{
    Store &s = store();
    if (s.loaded)
        return true;
    bool ok = false;
    const QString xml =
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, section(), QStringLiteral("belge"), MdlQuxorGenel::PrmTaxpayerYear, QString(),
                                ServiceDb::DbRef(), &ok)
            .toString();
    // The flag stays false after a failed read, so the next call tries again. An empty value that
    // was read counts as loaded, with no entries.
    if (!ok)
        return false;
    s.entries.clear();
    // "belge:007" is a plain name here, not a namespace prefix, and one the
    // reader refuses (a digit after the colon): read under "belge_007".
    QString readable = xml;
    readable.replace(QStringLiteral("<belge:"), QStringLiteral("<belge_")).replace(QStringLiteral("</belge:"), QStringLiteral("</belge_"));
    QXmlStreamReader r(readable);
    r.setNamespaceProcessing(false);
    // Depth 1 is the root, 2 a document type, 3 its seriNo or siraNo element.
    int depth = 0;
    QString current, child;
    SeriSira value;
    while (!xml.isEmpty() && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 2) {
                current = r.qualifiedName().toString();
                value = {};
            } else if (depth == 3) {
                child = r.qualifiedName().toString();
            }
        } else if (r.isCharacters() && depth == 3) {
            // Appended, not assigned, since the reader may deliver the text of one element in
            // several pieces.
            if (child == QLatin1String("seriNo"))
                value.seri += r.text();
            else if (child == QLatin1String("siraNo"))
                value.sira += r.text();
        } else if (r.isEndElement()) {
            // Taken on the closing tag, when both children have been read. mid(6) cuts "belge_",
            // so "belge_007" is kept as "belge:007", the form tagOf builds.
            if (depth == 2 && current.startsWith(QLatin1String("belge_")))
                s.entries.append({QStringLiteral("belge:") + current.mid(6), value});
            --depth;
        }
    }
    // A store that does not read is started again rather than kept broken.
    if (r.hasError())
        s.entries.clear();
    s.loaded = true;
    return true;
}

}  // namespace

void gs_xxx_belgeDizinSet(const QString &s)
{
    // The loaded entries belong to the former section, so a change of section drops them, unsaved
    // changes included. Naming the same section again keeps them.
    if (section() != s)
        store() = {};
    section() = s;
}

QString belgeDizini() { return section(); }

bool gs_xxx_belgeSeriSiraGet(int belgeTuru, SeriSira *out)
{
    *out = {};
    if (!load())
        return false;
    const QString tag = tagOf(belgeTuru);
    for (const auto &[t, v] : store().entries)
        if (t == tag) {
            *out = v;
            break;
        }
    return true;
}

bool belgeSeriSiraSet(int belgeTuru, const SeriSira &value)
{
    if (!load())
        return false;
    const QString tag = tagOf(belgeTuru);
    for (auto &[t, v] : store().entries)
        if (t == tag) {
            v = value;
            return true;
        }
    // A type not seen before goes to the end. The change stays in memory until gs_xxx_belgeSave.
    store().entries.append({tag, value});
    return true;
}

QString gf_xml_belge()
{
    if (!store().loaded)
        return QString();
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("details"));
    for (const auto &[t, v] : store().entries) {
        w.writeStartElement(t);
        w.writeTextElement(QStringLiteral("seriNo"), v.seri);
        w.writeTextElement(QStringLiteral("siraNo"), v.sira);
        w.writeEndElement();
    }
    w.writeEndElement();
    return xml;
}

bool gs_xxx_belgeSave()
{
    // Without a load nothing can have been changed, so there is nothing to write and the call
    // succeeds.
    if (!store().loaded)
        return true;
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, section(), QStringLiteral("belge"), MdlQuxorGenel::PrmTaxpayerYear,
                                  gf_xml_belge(), ServiceDb::DbRef(), &ok);
    // Dropped whatever the write returned; a caller that wants to try again after false has to set
    // its values anew.
    store() = {};
    return ok;
}

QString pf_str_noArttir(const QString &text)
{
    int start = int(text.size());
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    const QString digits = text.mid(start);
    if (digits.isEmpty())
        return text;
    // Digit by digit, so a number longer than any integer still counts on.
    QString next = digits;
    int i = int(next.size()) - 1;
    // The carry runs from the last digit leftwards and stops at the first one below 9: "0199"
    // turns both nines to 0 and raises the 1, giving "0200".
    for (; i >= 0; --i) {
        if (next.at(i) != u'9') {
            next[i] = QChar(next.at(i).unicode() + 1);
            break;
        }
        next[i] = u'0';
    }
    // The index falls below 0 only when the digits were all nines; the text then grows by one:
    // "A-99" gives "A-100".
    if (i < 0)
        next.prepend(u'1');
    return text.left(start) + next;
}

std::array<bool, 3> okodGorunur(const QString &json)
{
    std::array<bool, 3> out{true, true, true};
    qx::formats::JsonObject o;
    if (json.trimmed().isEmpty() || !o.load(json) || !o.isObject())
        return out;
    for (int k = 0; k < 3; ++k) {
        const QString member = QStringLiteral("okod%1").arg(k + 1);
        if (o.has(member))
            out[size_t(k)] = o.boolean(member);
    }
    return out;
}

QString okodAnahtari(int side, bool lines)
{
    if (side != 0 && side != 1)
        return QString();
    return QStringLiteral("cGrid") + (lines ? QStringLiteral("Dac") : QStringLiteral("Mac")) +
           (side == 0 ? QStringLiteral("Gdr") : QStringLiteral("Glr"));
}

int gf_int_gridChanged(const QStringList &changedColumns, int change)
{
    if (change == 2)
        return 2;
    // The three special-code columns raise the level to 1; the first other column settles it at 2,
    // so the order of the columns does not matter.
    int level = 0;
    for (const QString &c : changedColumns) {
        const QString bare = mdlMainLibrary::gf_str_bracketName(c, false);
        const bool special = bare == QString::fromUtf8("fld_00_okod1æ") || bare == QString::fromUtf8("fld_00_okod2æ") ||
                             bare == QString::fromUtf8("fld_00_okod3æ");
        if (!special)
            return 2;
        level = 1;
    }
    return level;
}

double belgeToplami(const QList<SatirTutari> &lines)
{
    // Rounded once, after the sum, so fractions of the lines are not lost: three lines of 0.333
    // give 0.999 and so 1.00, while rounding each line first would give 0.99.
    double sum = 0;
    for (const SatirTutari &l : lines)
        sum += l.tutar + l.kdv - l.stopajTutari - l.kismiTevkifatTutari;
    return mdlMainLibrary::gf_dbl_round(sum, 2);
}

// The rate is a percentage: 120 at 20 is 120 / 1.2 = 100.
double brutNet(double gross, double rate) { return mdlMainLibrary::gf_dbl_round(gross / (1 + rate / 100), 2); }

namespace {
QString &rememberedAd()
{
    static QString s;
    return s;
}
QString &rememberedSoyad()
{
    static QString s;
    return s;
}
}  // namespace

void gs_xxx_cariAdSoyadSet(const QString &ad, const QString &soyad)
{
    rememberedAd() = ad;
    rememberedSoyad() = soyad;
}

std::optional<QString> aciklamaAdSoyad(int setting)
{
    if (setting == 1)
        return (rememberedSoyad() + u' ' + rememberedAd()).trimmed();
    if (setting == 2)
        return (rememberedAd() + u' ' + rememberedSoyad()).trimmed();
    return std::nullopt;
}

bool gf_bln_cariFindTckn(const ServiceDb::Connection &cn, const QString &text, std::optional<QHash<QString, QString>> *card,
                         QString *error)
{
    card->reset();
    // Compared here, not through LIKE: quotes and wildcards are part of the text.
    const ServiceDb::Rows numbers =
        ServiceDb::query(cn, QString::fromUtf8("SELECT [fld_00_refæ], [fld_02_tcknVknæ] FROM [tbl_cariCrdæ] ORDER BY [fld_00_refæ]"));
    if (!numbers.ok) {
        if (error)
            *error = numbers.error;
        return false;
    }
    // The first query brings just keys and numbers; the full card is read for the first match
    // alone. An empty text is contained in any number, so it finds the first card whose number is
    // not null.
    for (const QVariantList &n : numbers.rows) {
        if (n.value(1).isNull() || !n.value(1).toString().contains(text))
            continue;
        const ServiceDb::Rows row =
            ServiceDb::query(cn, QString::fromUtf8("SELECT * FROM [tbl_cariCrdæ] WHERE [fld_00_refæ] = ?"), {n.value(0)});
        if (!row.ok || row.rows.isEmpty()) {
            if (error)
                *error = row.error;
            return false;
        }
        // Null cells become empty texts, so a reader of the card cannot tell the two apart.
        QHash<QString, QString> out;
        for (int i = 0; i < row.columns.size(); ++i)
            if (row.columns.at(i) != QString::fromUtf8("fld_00_refæ"))
                out.insert(row.columns.at(i), row.rows.first().value(i).isNull() ? QString() : row.rows.first().value(i).toString());
        *card = out;
        return true;
    }
    return true;
}

bool gs_xxx_adresToTckno(const QString &number, Kimlik *person, const std::function<void(const QString &)> &onError)
{
    // The client lives for this one call and gets the error handler and the firm values before it
    // is asked.
    clsDftrByn client;
    client.setErrorHandler(onError);
    client.puInit(gf_str_smApiKey(), gf_str_smApiSecret(), gf_str_smVergiNo(), gf_str_mukVergiNo());
    const std::optional<qx::formats::JsonObject> found = client.puTcknFind(number);
    if (!found)
        return false;
    person->ad = found->text(QStringLiteral("ad"));
    person->soyad = found->text(QStringLiteral("soyad"));
    person->adresBilgisi = found->text(QStringLiteral("adresBilgisi"));
    person->vergiDairesiKodu = found->text(QStringLiteral("vergiDairesiKodu"));
    return true;
}

}  // namespace mdlDftrByn
