/*
 * Reads a transfer XML file of version 1 or 2 into a staging database and later writes the posting
 * date back into the file. A read goes from the raw or deciphered bytes through the version match
 * and schema validation to a parsed tree, whose cash and invoice records are inserted in one
 * transaction. One module-wide state holds the staging connection, the tree and the root's
 * attributes, so one read runs at a time. The tree is kept after a successful read because the
 * fingerprint and the stamping work on it. A file counts as posted by its own stamp or by a record
 * of its fingerprint in the year's database.
 */
#include "muh/core/MdlXmlImport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/XsdKontrol.h"
#include "common/formats/mdlCrypto.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <QtSql/QSqlQuery>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Q_INIT_RESOURCE declares a function of its own and does not work inside a namespace, so this
// wrapper has to stay at global scope, above the namespace that calls it.
static void muhInitTransferSchemaResources() { Q_INIT_RESOURCE(xmltransfer); }

namespace MdlXmlImport {
namespace {

using NodePtr = xmlNodePtr;

// The tree belongs to DocHolder as a whole. Node pointers taken from it are borrowed and die with
// it; a node unlinked from the tree is no longer covered and must be freed by hand, as
// XML_Transfer_Ok does with the old stamp.
struct DocDeleter {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocHolder = std::unique_ptr<xmlDoc, DocDeleter>;

// version, serial and created are copies of root attributes, cleared at the start of each read.
// doc is filled at the very end of a successful read, so a failed one leaves it empty and
// XML_Transfer_Ok then refuses to stamp.
struct ModuleState {
    QString version;
    QString serial;
    QString created;
    DocHolder doc;
    qx::DbConnectionPtr cn;  // the reader's staging connection, open during a read
    ProgressHook progress;
};

// Function-local static: it is built on first use, so it does not depend on the initialization
// order of the file's other statics.
ModuleState &state()
{
    static ModuleState s;
    return s;
}

QString text(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

QString nodeName(NodePtr n) { return text(n->name); }

// xmlNodeGetContent returns a newly allocated string holding the text of the node and all its
// descendants. It must go back through xmlFree once text() has copied it.
QString nodeText(NodePtr n)
{
    xmlChar *c = xmlNodeGetContent(n);
    QString out = text(c);
    xmlFree(c);
    return out;
}

// Takes a list of the element children, leaving out the blank text between tags. A null parent
// gives an empty list, which lets callers pass on the result of child() untested: a file without
// "Nakitler" simply has no cash records.
QList<NodePtr> elements(NodePtr parent)
{
    QList<NodePtr> out;
    if (!parent)
        return out;
    for (NodePtr c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out << c;
    return out;
}

NodePtr child(NodePtr parent, const char *name)
{
    for (NodePtr c : elements(parent))
        if (xmlStrEqual(c->name, BAD_CAST name))
            return c;
    return nullptr;
}

// A missing attribute and an empty one both come back as an empty string, because xmlGetProp gives
// null for the first and text() turns null into an empty string.
QString attribute(NodePtr n, const char *name)
{
    xmlChar *v = xmlGetProp(n, BAD_CAST name);
    QString out = text(v);
    xmlFree(v);
    return out;
}

// Text of the first node at the slash-separated path, or the default.
QString Get_XML_Value(NodePtr node, const QString &path, const QString &defaultValue)
{
    // Each part of the path steps to the first child of that name. "KaynakFirma/ImportTarihi" from
    // the root goes to the firm and then to its stamp; when either step finds nothing, the default
    // is returned. A null start node ends in the default too.
    NodePtr n = node;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        n = child(n, part.toUtf8().constData());
        if (!n)
            return defaultValue;
    }
    return n ? nodeText(n) : defaultValue;
}

// Position of the attribute (kind 0) or child element (kind 1) with that name; the last one, -1 when none.
[[maybe_unused]] int IndexForKey(NodePtr node, const QString &name, int kind)
{
    int found = -1;
    int i = 0;
    if (kind == 0) {
        for (xmlAttrPtr a = node ? node->properties : nullptr; a; a = a->next, ++i)
            if (text(a->name) == name)
                found = i;
    } else {
        for (NodePtr c : elements(node)) {
            if (nodeName(c) == name)
                found = i;
            ++i;
        }
    }
    return found;
}

// Counts direct children only and returns the number as text, which GenelBilgi turns back into an
// integer.
QString XMlCount(NodePtr node, const QString &name)
{
    int n = 0;
    for (NodePtr c : elements(node))
        if (nodeName(c) == name)
            ++n;
    return QString::number(n);
}

// Dates of the files: "dd.mm.yyyy"; ISO dates are taken as well.
QDate toDate(const QString &t)
{
    const QString s = t.trimmed();
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        // Only the first ten characters are parsed, so a time behind a full-length date is
        // ignored: "05.03.2024 10:15" is read as 5 March 2024. A text that fits no format gives an
        // invalid date, which the inserts replace and prEvrakExist_bln treats as no match.
        const QDate d = QDate::fromString(s.left(10), QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDate d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    return d;
}

// The system's text-to-number: "," or "." as the decimal point.
double systemNumber(const QString &t)
{
    QString s = t.trimmed();
    // A comma alone is the decimal point, so "12,5" becomes 12.5. With a point also present the
    // commas are dropped as grouping, so "1,234.5" becomes 1234.5. This has to happen before
    // leadingNumber, which stops at a comma.
    if (s.contains(u',') && !s.contains(u'.'))
        s.replace(u',', u'.');
    else
        s.remove(u',');
    return leadingNumber(s);
}

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Runs one statement on the staging connection. Without an open connection it returns false
// instead of dereferencing null, so the insert helpers fail cleanly when called outside a read.
bool run(const QString &sql, const QVariantList &params = {})
{
    qx::DbStatus st;
    return state().cn && state().cn->exec(sql, params, &st);
}

// ------------------------------------------------------------- staging rows

struct AnaRow {
    // The row number links a header to its detail rows through HareketAnaRowId. The caller assigns
    // it after the record is parsed; the parsing functions leave it 0.
    int rowId = 0;
    QString nakitFatura, kind, kasa, cari, unvan, adres, vd, vkn, tckn, evrakNo, aciklama;
    QDate tarih;
    // Filled for cash records only. recordWalk does not read an amount for invoices, so their
    // header is staged with 0 and the amounts stand in the detail rows.
    double tutar = 0;
    QString ozel[3];
    // Goes to the Checked column. It stays true unless invoiceV2 finds the same document already
    // in the year's journal.
    bool checked = true;
};

struct DetayRow {
    QString stokKodu, stokAdi, aciklama, birimi;
    double miktar = 0, iskonto = 0, fiyat = 0, kdv = 0;
    QString ozel[3];
};

// The parameters are bound by position, so the column list here and the value list in insertAna
// must change together. The MuhKod_ columns of the table are not listed and get no value at this
// stage.
const QString kAnaInsert = QStringLiteral(
    "INSERT INTO XML_Hareket_Ana ( RowId, Nakit_Fatura, TahTed_AlsSts, [Kasa Kodu], [Cari Kod], [Cari Unvan], "
    "[Cari Adresi], [Cari Vergi Dairesi], [Cari Vergi Kimlik No], [Cari TC Kimlik No], Tarih, [Evrak No], "
    "[Açıklama], Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Checked ) "
    "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");

bool insertAna(const AnaRow &r)
{
    // The date column always gets a real date: a missing or unreadable one is stored as
    // 30.12.1899, the zero day of OLE dates, instead of NULL.
    return run(kAnaInsert, {r.rowId, r.nakitFatura, r.kind, r.kasa, r.cari, r.unvan, r.adres, r.vd, r.vkn, r.tckn,
                            r.tarih.isValid() ? QVariant(r.tarih) : QVariant(QDate(1899, 12, 30)), r.evrakNo,
                            r.aciklama, r.tutar, r.ozel[0], r.ozel[1], r.ozel[2], r.checked});
}

bool insertDetay(int anaRowId, const DetayRow &d)
{
    // Tutar is price times quantity, rounded to two decimals, before any discount: 3 pieces at
    // 1.111 give 3.333 and are stored as 3.33. The discount stays in its own column, so a reader
    // of the table has to subtract it.
    return run(QStringLiteral("INSERT INTO XML_Hareket_Detay ( HareketAnaRowId, [Stok Kodu], [Stok Adı], [Açıklama], "
                              "[Birim Fiyat], Birimi, Miktar, [İskonto], Tutar, [Kdv Oran], [Özel Kod 1], "
                              "[Özel Kod 2], [Özel Kod 3] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
               {anaRowId, d.stokKodu, d.stokAdi, d.aciklama, d.fiyat, d.birimi, d.miktar, d.iskonto,
                round2(d.fiyat * d.miktar), d.kdv, d.ozel[0], d.ozel[1], d.ozel[2]});
}

// ------------------------------------------------------------- reading

// Cash record of version 1: each value by its path, the first element wins, values as they stand.
AnaRow cashV1(NodePtr rec)
{
    // Unlike recordWalk, this does not pass the values through cleanText, and it reads the amount
    // with systemNumber, so a decimal comma is accepted here.
    AnaRow r;
    r.nakitFatura = QStringLiteral("Nakit");
    r.kind = nodeName(rec);
    r.kasa = Get_XML_Value(rec, QStringLiteral("KasaKodu"), {});
    r.cari = Get_XML_Value(rec, QStringLiteral("CariKod"), {});
    r.unvan = Get_XML_Value(rec, QStringLiteral("CariUnvan"), {});
    r.tarih = toDate(Get_XML_Value(rec, QStringLiteral("Tarih"), {}));
    r.evrakNo = Get_XML_Value(rec, QStringLiteral("EvrakNo"), {});
    r.aciklama = Get_XML_Value(rec, QStringLiteral("Aciklama"), {});
    r.tutar = systemNumber(Get_XML_Value(rec, QStringLiteral("Tutar"), {}));
    for (int i = 0; i < 3; ++i)
        r.ozel[i] = Get_XML_Value(rec, QStringLiteral("OzelKod%1").arg(i + 1), {});
    return r;
}

// One walk over a record's children, cleaned, the last element winning: a
// version-2 cash record, or an invoice header up to its "Detaylar" (headers
// after it are not read).
AnaRow recordWalk(NodePtr rec, bool invoice, NodePtr *details)
{
    // The out parameter is cleared first, so an invoice without "Detaylar" gives null, which
    // elements() turns into no lines. Element names that match no branch are skipped without an
    // error, and fields whose element is absent keep their defaults.
    AnaRow r;
    r.nakitFatura = invoice ? QStringLiteral("Fatura") : QStringLiteral("Nakit");
    r.kind = nodeName(rec);
    if (details)
        *details = nullptr;
    for (NodePtr c : elements(rec)) {
        const QString n = nodeName(c);
        // The walk ends at the first "Detaylar". Besides fixing which headers count, this avoids
        // taking the joined text of all the lines as if it were one value.
        if (invoice && n == u"Detaylar") {
            if (details)
                *details = c;
            break;
        }
        const QString v = cleanText(nodeText(c));
        if (n == u"Tarih") r.tarih = toDate(v);
        else if (n == u"CariKod") r.cari = v;
        else if (n == u"CariUnvan") r.unvan = v;
        else if (n == u"EvrakNo") r.evrakNo = v;
        else if (n == u"Aciklama") r.aciklama = v;
        else if (n == u"OzelKod1") r.ozel[0] = v;
        else if (n == u"OzelKod2") r.ozel[1] = v;
        else if (n == u"OzelKod3") r.ozel[2] = v;
        else if (!invoice && n == u"KasaKodu") r.kasa = v;
        else if (!invoice && n == u"Tutar") r.tutar = leadingNumber(v);
        else if (invoice && n == u"CariAdres") r.adres = v;
        else if (invoice && n == u"CariVergiDaire") r.vd = v;
        else if (invoice && n == u"CariVergiKimlikNo") r.vkn = v;
        else if (invoice && n == u"CariTcKimlikNo") r.tckn = v;
    }
    return r;
}

AnaRow Get_XML_Nakit_01000002(NodePtr rec) { return recordWalk(rec, false, nullptr); }

AnaRow invoiceHeader(NodePtr inv, NodePtr *details) { return recordWalk(inv, true, details); }

// Version 1 calls this without the discount, so an "Iskonto" element there is skipped and the
// field stays 0. A repeated element overwrites the earlier value, and an absent number stays 0.
DetayRow invoiceLine(NodePtr line, bool withDiscount)
{
    DetayRow d;
    for (NodePtr c : elements(line)) {
        const QString n = nodeName(c);
        const QString v = cleanText(nodeText(c));
        if (n == u"StokKodu") d.stokKodu = v;
        else if (n == u"StokAdi") d.stokAdi = v;
        else if (n == u"Aciklama") d.aciklama = v;
        else if (n == u"Miktar") d.miktar = leadingNumber(v);
        else if (n == u"Iskonto" && withDiscount) d.iskonto = leadingNumber(v);
        else if (n == u"BirimFiyat") d.fiyat = leadingNumber(v);
        else if (n == u"Birimi") d.birimi = v;
        else if (n == u"KdvOran") d.kdv = leadingNumber(v);
        else if (n == u"OzelKod1") d.ozel[0] = v;
        else if (n == u"OzelKod2") d.ozel[1] = v;
        else if (n == u"OzelKod3") d.ozel[2] = v;
    }
    return d;
}

// Stages the header even when the invoice has no lines, and every line whatever its amount. There
// is no comparison with the year's documents, so the row stays checked.
bool invoiceV1(NodePtr inv, int rowId)
{
    NodePtr details = nullptr;
    AnaRow r = invoiceHeader(inv, &details);
    r.rowId = rowId;
    if (!insertAna(r))
        return false;
    for (NodePtr line : elements(details))
        if (!insertDetay(rowId, invoiceLine(line, false)))
            return false;
    return true;
}

// Splits the lines of one invoice over two pairs of tables: priced lines go to XML_Hareket_*,
// those without a positive net amount to XML_SairHareket_*. Both headers carry the same row
// number. An invoice with both sorts gets a header in each pair, and one without any line gets
// none.
bool invoiceV2(NodePtr inv, int rowId)
{
    NodePtr details = nullptr;
    AnaRow r = invoiceHeader(inv, &details);
    r.rowId = rowId;
    // Needs the table built by prCreateEvrakTable, so Create_XML_Database has to come first. A
    // document already in the journal is still staged, only unchecked.
    r.checked = !prEvrakExist_bln(r.tarih.toString(QStringLiteral("dd.MM.yyyy")), r.evrakNo, r.aciklama);
    QList<DetayRow> priced;
    // A line that moves quantity but no value: the stock code, the side (0 or 1), the quantity and
    // whether it is a return.
    struct Other {
        QString stok;
        int ba;
        double miktar;
        bool iade;
    };
    QList<Other> others;
    for (NodePtr line : elements(details)) {
        const DetayRow d = invoiceLine(line, true);
        // The net amount decides. A purchase line of 10 at 5 with a discount of 49 leaves 1 and is
        // priced; with a discount of 50 it leaves 0 and goes to the other table. Sales lines stay
        // priced even at zero. For the rest the kind sets side and return flag: "AlisIade" is the
        // one that gets side 1.
        if (d.fiyat * d.miktar - d.iskonto > 0 || r.kind == u"Satis")
            priced << d;
        else if (r.kind == u"Alis")
            others.append({d.stokKodu, 0, d.miktar, false});
        else if (r.kind == u"SatisIade")
            others.append({d.stokKodu, 0, d.miktar, true});
        else if (r.kind == u"AlisIade")
            others.append({d.stokKodu, 1, d.miktar, true});
    }
    if (!priced.isEmpty()) {
        if (!insertAna(r))
            return false;
        for (const DetayRow &d : priced)
            if (!insertDetay(rowId, d))
                return false;
    }
    if (!others.isEmpty()) {
        if (!run(QStringLiteral("INSERT INTO XML_SairHareket_Ana ( RowId, Tarih, [Açıklama], [Özel Kod 1], "
                                "[Özel Kod 2], [Özel Kod 3], Checked ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                 {rowId, r.tarih.isValid() ? QVariant(r.tarih) : QVariant(QDate(1899, 12, 30)), r.aciklama,
                  r.ozel[0], r.ozel[1], r.ozel[2], r.checked}))
            return false;
        for (const Other &o : others)
            if (!run(QStringLiteral("INSERT INTO XML_SairHareket_Detay ( HareketAnaRowId, [Stok Kodu], BA, Miktar, "
                                    "[İade] ) VALUES ( ?, ?, ?, ?, ? )"),
                     {rowId, o.stok, o.ba, o.miktar, o.iade}))
                return false;
    }
    return true;
}

// The order of the names is the order of the totals: slots 0 and 1 are counted under "Nakitler", 2
// to 5 under "Faturalar", and slot 6 holds their sum. With 2 "Tahsil" and 3 "Satis", slots 0 and 3
// hold 2 and 3, and slot 6 holds 5. A null summary means the caller does not want one.
void GenelBilgi(GenelBilgiOzet *summary, NodePtr root)
{
    if (!summary)
        return;
    NodePtr cash = child(root, "Nakitler");
    NodePtr inv = child(root, "Faturalar");
    const char *kinds[] = {"Tahsil", "Tediye", "Alis", "Satis", "AlisIade", "SatisIade"};
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        summary->total[size_t(i)] = XMlCount(i < 2 ? cash : inv, QLatin1String(kinds[i])).toInt();
        sum += summary->total[size_t(i)];
    }
    summary->total[6] = sum;
    ++summary->bindCount;
}

// Rebuilds the panel from scratch. Each field is three consecutive items, caption, colon and
// value, and FirmaPanel::valueOf depends on that order. A null firm still gives all the captions,
// with empty values.
void FirmaBilgi(FirmaPanel *panel, NodePtr firm)
{
    if (!panel)
        return;
    FirmaBilgi_Caption(panel);
    struct Row {
        int y;
        const char *left, *leftEl, *right, *rightEl;
    };
    const Row rows[] = {{0, "Unvanı", "FirmaUnvani", "Vergi Dairesi", "FirmaVergiDaire"},
                        {225, "Adresi", "FirmaAdresi", "Vergi Kimlik No", "FirmaVergiKimlikNo"},
                        {450, "Telefon", "FirmaTelefonNo", "TC Kimlik No", "FirmaTcKimlikNo"},
                        {675, "Faks", "FirmaFaxNo", "Transfer Tarihi", "ImportTarihi"}};
    for (const Row &r : rows) {
        panel->items.append({150, r.y, QString::fromUtf8(r.left), true});
        panel->items.append({920, r.y, QStringLiteral(":"), true});
        panel->items.append({1050, r.y, Get_XML_Value(firm, QLatin1String(r.leftEl), {}), false});
        panel->items.append({5150, r.y, QString::fromUtf8(r.right), true});
        panel->items.append({6650, r.y, QStringLiteral(":"), true});
        panel->items.append({6750, r.y, Get_XML_Value(firm, QLatin1String(r.rightEl), {}), false});
    }
}

// Loads the text with every element on a line of its own and validates it
// against the schema, all in memory.
DocHolder SET_DOMDoc_Validate(QByteArray text, const QByteArray &schemaText, QString &error)
{
    // Needed for the error text below: with one element per line, the line number of a validation
    // error picks out a single element even when the file came as one long line. The array was
    // passed by value, so the caller's bytes stay as they were.
    text.replace("><", ">\r\n<");
    qx::formats::XsdSonuc check;
    qx::formats::XsdSecenek options;
    options.okumaHatasiKoduyla = true;
    DocHolder doc(qx::formats::xsdOkuVeDogrula(text, schemaText, check, options));
    if (doc)
        return doc;
    if (check.semaGecersiz) {
        error = QStringLiteral("İlgili Versiyon Şema Dosyası Bulunamadı.");
        return nullptr;
    }
    // Splits the same reflowed text that was validated, so the numbers agree. They start at 1,
    // hence the minus one; a number outside the text leaves the source part of the message empty.
    const QList<QByteArray> lines = text.split('\n');
    const QString source = check.satir > 0 && check.satir <= lines.size()
        ? QString::fromUtf8(lines.at(check.satir - 1)).trimmed()
        : QString();
    error = QStringLiteral("Dosyada Hata!..\r\n=====================\r\nKaynak : ") + source
        + QStringLiteral("\r\nHata   : ") + check.mesaj;
    return nullptr;
}

bool readFile(const QString &path, QByteArray &out, QString *why = nullptr)
{
    return qx::formats::readInputFile(path, out, why);
}

// Deciphers a file of the file cipher (common key) in memory: the plain
// text never reaches the disk, so no kill can leave it behind.
bool decipherToMemory(const QString &path, QByteArray &out, QString *why = nullptr)
{
    // The reason text is filled by a failed read only. A failed decipher returns false and leaves
    // it untouched, and plainText uses that to tell the two apart.
    QByteArray sealed;
    if (!readFile(path, sealed, why))
        return false;
    CryptoFileHeader header;
    return mdlCrypto::puBytesDecrypt(sealed, out, QString(), header);
}

// A document's content apart from its posted stamp (and the empty source
// firm the stamp may have added): element names, attributes by name and
// trimmed texts, so the stamped and re-indented file gives the same value.
void fingerprintWalk(NodePtr n, QCryptographicHash &h, int depth)
{
    for (NodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            const QByteArray name(reinterpret_cast<const char *>(c->name));
            // The walk starts at the document with depth 0, so the root's children are met at
            // depth 1 and the firm's children at depth 2. A "KaynakFirma" without attributes,
            // holding nothing but blanks and the stamp, is skipped whole; otherwise a file whose
            // firm was added by the stamping would hash differently afterwards.
            if (depth == 1 && name == "KaynakFirma") {
                bool onlyStamp = !c->properties;
                for (NodePtr k = c->children; k && onlyStamp; k = k->next)
                    onlyStamp = k->type == XML_ELEMENT_NODE
                                    ? QByteArray(reinterpret_cast<const char *>(k->name)) == "ImportTarihi"
                                    : !k->content || QByteArray(reinterpret_cast<const char *>(k->content)).trimmed().isEmpty();
                if (onlyStamp)
                    continue;
            }
            if (depth == 2 && name == "ImportTarihi" && c->parent && QByteArray(reinterpret_cast<const char *>(c->parent->name)) == "KaynakFirma")
                continue;
            h.addData(QByteArrayView("<"));
            h.addData(name);
            QList<QByteArray> attrs;
            for (xmlAttrPtr a = c->properties; a; a = a->next) {
                xmlChar *v = xmlNodeListGetString(c->doc, a->children, 1);
                attrs << QByteArray(reinterpret_cast<const char *>(a->name)) + '=' + QByteArray(reinterpret_cast<const char *>(v ? v : BAD_CAST ""));
                xmlFree(v);
            }
            // The order of attributes has no meaning in XML, so they are sorted to give the same
            // hash however they were written.
            std::sort(attrs.begin(), attrs.end());
            for (const QByteArray &a : attrs) {
                h.addData(QByteArrayView(" "));
                h.addData(a);
            }
            h.addData(QByteArrayView(">"));
            fingerprintWalk(c, h, depth + 1);
            // The closing mark keeps the nesting in the hash. An element b inside a feeds
            // "<a><b></></>", while b after a feeds "<a></><b></>"; without the mark both would
            // feed the same bytes.
            h.addData(QByteArrayView("</>"));
        } else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            // Trimming removes the indentation that a formatted save puts between elements, and
            // text that is blank after it adds nothing. Comments and processing instructions match
            // neither branch and do not count. A change to any byte fed here makes the records
            // already stored in PRM_Values unfindable.
            const QByteArray t = QByteArray(reinterpret_cast<const char *>(c->content)).trimmed();
            if (!t.isEmpty()) {
                h.addData(QByteArrayView("t:"));
                h.addData(t);
            }
        }
    }
}

QString fingerprintOf(xmlDoc *doc)
{
    if (!doc)
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    fingerprintWalk(reinterpret_cast<NodePtr>(doc), h, 0);
    return QString::fromLatin1(h.result().toHex());
}

const QString kPostedSection = MdlQuxorGenel::prmPostedFilesSection();

QString versionIn(const QByteArray &raw)
{
    static const QRegularExpression re(QStringLiteral("Versiyon\\s*=\\s*[\"']([^\"']*)[\"']"));
    // The root's attribute: the head of the text, not a wide copy of all of it.
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(raw.left(64 * 1024)));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString schemaFolder() { return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_xml_transfer/"); }

// The plain text of a transfer file, deciphered when its raw text has no version.
bool plainText(const QString &path, QByteArray &out, QString &version, QString *why = nullptr)
{
    // An enciphered file shows no "Versiyon" in its raw bytes, and that is what triggers the
    // decipher. If deciphering fails without a read error, the result is still true with an empty
    // version, so a caller that needs a valid file must check the version too, as GetSchemaFile
    // does.
    if (!readFile(path, out, why))
        return false;
    version = versionIn(out);
    if (version.isEmpty()) {
        out.clear();  // one copy at a time
        QString tooBig;
        if (decipherToMemory(path, out, &tooBig))
            version = versionIn(out);
        else if (!tooBig.isEmpty()) {
            if (why)
                *why = tooBig;
            return false;
        }
    }
    return true;
}

// The connection is also dropped from the state, so later calls of run() return false instead of
// using a closed one.
void closeStaging()
{
    if (state().cn) {
        state().cn->close();
        state().cn.reset();
    }
}

QString failStaging(const QString &dbPath, QString &error, const QString &text)
{
    // The connection is closed before the removal because an open database file may be locked. The
    // empty return value lets callers leave with this call as their failure result.
    closeStaging();
    if (!dbPath.isEmpty())
        // the staging failure is what the caller hears; the half staging file is a best-try removal
        (void)qx::DbConnection::remove(dbPath, mdlDBVersion::engine());
    error = text;
    return QString();
}

void yieldToWindow()
{
    // Events are processed on the application's main thread only; on a worker thread this does
    // nothing. Handlers run here in the middle of a read, so they must not start another one: it
    // would close the staging connection under the loop.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

void progress(int maximum, int value, bool visible)
{
    if (state().progress)
        state().progress(maximum, value, visible);
}

}  // namespace

QString FirmaPanel::valueOf(const QString &caption) const
{
    // Finds the caption and returns the item two places on, past the colon. An unknown caption, or
    // one too near the end of the list, gives an empty string.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).text == caption && i + 2 < items.size())
            return items.at(i + 2).text;
    return QString();
}

void setProgressHook(ProgressHook hook) { state().progress = std::move(hook); }

// Removes the characters without putting a blank in their place: "[A] 'B'%" becomes "A B", and two
// lines of text are joined directly. The document lookup in prEvrakExist_bln compares text cleaned
// this way.
QString cleanText(const QString &value)
{
    QString t = value;
    for (const QChar c : {QChar(10), QChar(13), QChar(9), QChar(30), QChar('*'), QChar('['), QChar('\''), QChar(']'),
                          QChar('%'), QChar('?'), QChar('~'), QChar('!'), QChar('^'), QChar('"')})
        t.remove(c);
    return t;
}

// Takes the number at the start and ignores the rest: "12.50 TL" gives 12.5 and "1e3" gives 1000.
// A text without a leading number gives 0. A comma ends the number, so "12,5" gives 12.
double leadingNumber(const QString &value)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch m = re.match(value);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

bool installSchemas()
{
    muhInitTransferSchemaResources();
    const QString to = schemaFolder();
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : {QStringLiteral("Transfer_01000001.xsd"), QStringLiteral("Transfer_01000002.xsd")}) {
        QByteArray shipped;
        if (!readFile(QStringLiteral(":/muh/xml_transfer/") + name, shipped) || shipped.isEmpty())
            return false;
        // A schema in place, plain or sealed, that says the same stays untouched.
        QByteArray present;
        // A sealed schema is compared by its deciphered content. If it cannot be deciphered, the
        // copy is cleared, so it differs from the shipped one and is replaced.
        if (readFile(to + name, present) && present.startsWith("<FHD>") && !decipherToMemory(to + name, present))
            present.clear();
        if (present == shipped)
            continue;
        // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
        // leaves the earlier schema as it was.
        QSaveFile f(to + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(shipped) != shipped.size() || !f.commit())
            return false;
    }
    return true;
}

QString XmlVersiyon() { return state().version; }
QString XmlProgramSeriNo() { return state().serial; }
QString XmlOlusturulmaTarihi() { return state().created; }

bool GetSchemaFile(int formType, const QString &path, QByteArray &schemaText, QByteArray &fileText, QString &error)
{
    const QString expected = QLatin1String(formType == 0 ? kVersion1 : kVersion2);
    QString version, why;
    if (!plainText(path, fileText, version, &why) || version != expected) {
        // The reason is passed on only when it names the input size limit; every other failure, a
        // version mismatch included, becomes the general message about a faulty file.
        error = why.isEmpty() || !why.contains(QLatin1String("MaxInputFileBytes")) ? QStringLiteral("Hatalı XML Dosyası.") : why;
        return false;
    }
    const QString schema = schemaFolder()
        + (formType == 0 ? QStringLiteral("Transfer_01000001.xsd") : QStringLiteral("Transfer_01000002.xsd"));
    bool ok = readFile(schema, schemaText);
    // The installed schema of version 2 lies enciphered; a plain one is taken too.
    if (ok && formType != 0 && schemaText.startsWith("<FHD>"))
        ok = decipherToMemory(schema, schemaText);
    if (!ok || schemaText.isEmpty()) {
        error = QStringLiteral("İlgili Versiyon Şema Dosyası Bulunamadı.");
        return false;
    }
    return true;
}

QString XML_Quxor_Other(int formType, const QString &path, GenelBilgiOzet *summary, FirmaPanel *panel,
                        QString &error, const qx::DbConnectionPtr &yearCn)
{
    error.clear();
    // Everything from the previous read is dropped before the new file is looked at, so a failure
    // below cannot leave an old tree behind to be stamped under a new path.
    closeStaging();
    state().doc.reset();
    state().version.clear();
    state().serial.clear();
    state().created.clear();
    QByteArray schemaText, fileText;
    if (!GetSchemaFile(formType, path, schemaText, fileText, error))
        return QString();
    DocHolder doc = SET_DOMDoc_Validate(fileText, schemaText, error);
    if (!doc)
        return QString();
    NodePtr root = xmlDocGetRootElement(doc.get());
    const QString version = attribute(root, "Versiyon");
    const QString dbPath = Create_XML_Database(version, yearCn);
    if (dbPath.isEmpty()) {
        error = QStringLiteral("Aktarım veritabanı oluşturulamadı.");
        return QString();
    }
    // This checks the attribute of the parsed root, whereas GetSchemaFile matched the first
    // "Versiyon" found in the head of the text. The database exists by now, so the failure goes
    // through failStaging, which removes it.
    if (version != QLatin1String(kVersion1) && version != QLatin1String(kVersion2))
        return failStaging(dbPath, error, QStringLiteral("XML Sürümü Hatalı."));
    state().version = version;
    state().serial = attribute(root, "ProgramSeriNo");
    state().created = attribute(root, "OlusturulmaTarihi");
    NodePtr firm = child(root, "KaynakFirma");
    NodePtr cash = child(root, "Nakitler");
    NodePtr invoices = child(root, "Faturalar");
    GenelBilgi(summary, root);
    FirmaBilgi(panel, firm);

    const bool v2 = version == QLatin1String(kVersion2);
    const QList<NodePtr> cashRecords = elements(cash);
    const QList<NodePtr> invoiceRecords = elements(invoices);
    const int maximum = int(cashRecords.size() + invoiceRecords.size());
    int done = 0;
    progress(maximum, 0, true);
    qx::DbStatus st;
    bool ok = state().cn->begin(&st);
    int rowId = 0;
    // Cash records and invoices share one row number sequence, since both have headers in
    // XML_Hareket_Ana: after 3 cash records the first invoice gets 4. Once an insert fails, ok
    // stays false and the && skips all further writes, while the progress still runs to its
    // maximum.
    for (NodePtr rec : cashRecords) {
        AnaRow r = v2 ? Get_XML_Nakit_01000002(rec) : cashV1(rec);
        r.rowId = ++rowId;
        ok = ok && insertAna(r);
        progress(maximum, ++done, true);
        yieldToWindow();
    }
    for (NodePtr inv : invoiceRecords) {
        ++rowId;
        ok = ok && (v2 ? invoiceV2(inv, rowId) : invoiceV1(inv, rowId));
        progress(maximum, ++done, true);
        yieldToWindow();
    }
    ok = ok && state().cn->commit(&st);
    // The hook is told to hide before the result is examined, so the progress display closes on
    // success and failure alike.
    progress(maximum, done, false);
    if (!ok)
        return failStaging(dbPath, error, QStringLiteral("Aktarım veritabanına yazılamadı: ") + st.message);

    // DetayHataKontrol
    QVariant bad;
    // Runs after the commit and rejects the whole file, not just the rows concerned: a single
    // negative price, quantity or VAT rate removes the staging database.
    mdlDatabaseAdo::DBValue(bad, state().cn,
                            QStringLiteral("SELECT COUNT(*) FROM XML_Hareket_Detay WHERE [Birim Fiyat] < 0 OR "
                                           "Miktar < 0 OR [Kdv Oran] < 0"));
    if (bad.toLongLong() > 0)
        return failStaging(dbPath, error,
                           QStringLiteral("'Birim Fiyat', 'Miktar' veya 'Kdv Oran' alanlarında ")
                               + QString::number(bad.toLongLong()) + QStringLiteral(" hataya rastlandı.."));
    closeStaging();
    // The tree is handed over last, after every check has passed. The staging connection is closed
    // by then, so the caller opens the database by the returned path.
    state().doc = std::move(doc);
    return dbPath;
}

QString Create_XML_Database(const QString &version, const qx::DbConnectionPtr &yearCn)
{
    closeStaging();
    QString path;
    qx::DbConnectionPtr cn = mdlDatabaseAdo::DBTempCreate(path);
    if (!cn)
        return QString();
    // The connection is published before the tables are complete because prCreateEvrakTable and
    // the later inserts work through the state. On success it is left open for the reader; on
    // failure failStaging closes it and removes the file.
    state().cn = cn;
    const QString ozel = QStringLiteral("|Özel Kod 1,TXT,25|Özel Kod 2,TXT,25|Özel Kod 3,TXT,25");
    const bool ok =
        mdlDatabaseAdo::DBCreateTable(
            cn, QStringLiteral("XML_Hareket_Ana"),
            QStringLiteral("RowId,LNG|Nakit_Fatura,TXT,6|TahTed_AlsSts,TXT,25|MuhKod_Cari_B,TXT,25|MuhKod_Cari_A,TXT,25|"
                           "MuhKod_Kasa_B,TXT,25|MuhKod_Kasa_A,TXT,25|Kasa Kodu,TXT,25|Cari Kod,TXT,25|"
                           "Cari Unvan,TXT,100|Cari Adresi,TXT,100|Cari Vergi Dairesi,TXT,50|"
                           "Cari Vergi Kimlik No,TXT,10|Cari TC Kimlik No,TXT,11|Tarih,DATE|Evrak No,TXT,255|"
                           "Açıklama,TXT,100|Tutar,DOUBLE")
                + ozel + QStringLiteral("|Checked,BOOLEAN"),
            true)
        && mdlDatabaseAdo::DBCreateTable(
            cn, QStringLiteral("XML_SairHareket_Ana"),
            QStringLiteral("RowId,LNG|Tarih,DATE|Açıklama,TXT,100") + ozel + QStringLiteral("|Checked,BOOLEAN"), true)
        && mdlDatabaseAdo::DBCreateTable(
            cn, QStringLiteral("XML_Hareket_Detay"),
            QStringLiteral("HareketAnaRowId,LNG|MuhKod_Stok_B,TXT,25|MuhKod_Stok_A,TXT,25|MuhKod_Kdv_B,TXT,25|"
                           "MuhKod_Kdv_A,TXT,25|MuhKod_Iade_B,TXT,25|MuhKod_Iade_A,TXT,25|MuhKod_IadeKdv_B,TXT,25|"
                           "MuhKod_IadeKdv_A,TXT,25|MuhKod_SatisIskonto_B,TXT,25|Stok Kodu,TXT,25|"
                           "Stok Adı,TXT,100|Açıklama,TXT,100|Birim Fiyat,DOUBLE|Birimi,TXT,10|Miktar,DOUBLE|"
                           "İskonto,DOUBLE|Tutar,DOUBLE|Kdv Oran,DOUBLE")
                + ozel,
            true)
        && mdlDatabaseAdo::DBCreateTable(
            cn, QStringLiteral("XML_SairHareket_Detay"),
            QStringLiteral("HareketAnaRowId,LNG|Stok Kodu,TXT,25|BA,BYTE|Miktar,DOUBLE|İade,BOOLEAN"), true)
        && (version != QLatin1String(kVersion2) || prCreateEvrakTable(yearCn));
    if (!ok) {
        QString error;
        failStaging(path, error, QString());
        return QString();
    }
    return path;
}

bool prCreateEvrakTable(const qx::DbConnectionPtr &yearCn)
{
    // Without a connection from the caller the year's own is used. If there is none either, an
    // empty table of the same columns is created, so the lookups still run and find nothing.
    qx::DbConnectionPtr year = yearCn ? yearCn : mdlQuxorDB::puCn_ado(1);
    if (!state().cn)
        return false;
    // Lines without a number or description still count, with an empty text;
    // a document without any date can match no staged invoice and is left out.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT Nz(D.[Evrak Tarihi], A.Tarih) AS [fld_dat_tarihæ], Nz(D.[Evrak No], '') AS "
        "[fld_str_evrakNoæ], Nz(D.[Açıklama], '') AS [fld_str_evrakAckæ] FROM MUH_YevmiyeAna AS A INNER JOIN "
        "MUH_YevmiyeDetay AS D ON A.RowID = D.YevmiyeRowID WHERE A.Kontrol = True AND "
        "Nz(D.[Evrak Tarihi], A.Tarih) IS NOT NULL");
    if (year) {
        if (!mdlDatabaseAdo::DBQueryToTable(year, state().cn, QStringLiteral("tbl_evrakæ"), sql, 0))
            return false;
    } else if (!mdlDatabaseAdo::DBCreateTable(state().cn, QStringLiteral("tbl_evrakæ"),
                                              QStringLiteral("fld_dat_tarihæ,DATE|fld_str_evrakNoæ,TXT,255|"
                                                             "fld_str_evrakAckæ,TXT,255"),
                                              true)) {
        return false;
    }
    // Waits until the new table can be seen on the staging connection, for at most 5 seconds,
    // because the index below cannot be created before that. The window keeps handling events
    // meanwhile.
    QElapsedTimer wait;
    wait.start();
    while (!mdlDatabaseAdo::DBTableExists(state().cn, {QStringLiteral("tbl_evrakæ")})) {
        if (wait.elapsed() > 5000)
            return false;
        yieldToWindow();
    }
    // The index covers exactly the three columns that prEvrakExist_bln searches by, and the
    // DISTINCT above supplies each combination once, as a unique index requires.
    return run(QStringLiteral("CREATE UNIQUE INDEX [ind_nameæ] ON [tbl_evrakæ] ( [fld_dat_tarihæ], "
                              "[fld_str_evrakNoæ], [fld_str_evrakAckæ] )"));
}

// All three values must match. A missing table, which is the case with version 1, or an unreadable
// date counts as not found, so the invoice stays checked.
bool prEvrakExist_bln(const QString &dateText, const QString &number, const QString &description)
{
    if (!state().cn || !mdlDatabaseAdo::DBTableExists(state().cn, {QStringLiteral("tbl_evrakæ")}))
        return false;
    const QDate d = toDate(dateText);
    if (!d.isValid())
        return false;
    QSqlQuery q;
    qx::DbStatus st;
    return state().cn->exec(QStringLiteral("SELECT COUNT(*) FROM [tbl_evrakæ] WHERE [fld_dat_tarihæ] = ? AND "
                                           "[fld_str_evrakNoæ] = ? AND [fld_str_evrakAckæ] = ?"),
                            {d, number, description}, &st, qx::ErrorPolicy::Report, &q)
        && q.next() && q.value(0).toLongLong() > 0;
}

// Returns the date of an earlier posting, or an empty string. Empty also stands for a file that
// could not be read or parsed, so it does not prove that the file is valid; that is settled by the
// read itself.
QString XML_Transfer_Kontrol(const QString &path, const qx::DbConnectionPtr &yearCn)
{
    QByteArray text;
    QString version;
    if (!plainText(path, text, version))
        return QString();
    DocHolder doc(qx::formats::xmlGuvenliOku(text, "transfer.xml", XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return QString();
    const QString stamp = Get_XML_Value(xmlDocGetRootElement(doc.get()), QStringLiteral("KaynakFirma/ImportTarihi"), {});
    if (!stamp.isEmpty())
        return stamp;
    // A run that posted the file but died before stamping it left its record in the year.
    const qx::DbConnectionPtr year = yearCn ? yearCn : mdlQuxorDB::puCn_ado(1);
    return year ? XML_Transfer_Kayit(year, fingerprintOf(doc.get())) : QString();
}

// Valid only after a successful read, and empty otherwise. Stamping does not change the value, so
// it may be taken before or after XML_Transfer_Ok.
QString XML_Transfer_Parmak() { return fingerprintOf(state().doc.get()); }

QString XML_Transfer_Kayit(const qx::DbConnectionPtr &year, const QString &fingerprint)
{
    if (!year || fingerprint.isEmpty())
        return QString();
    QSqlQuery q;
    qx::DbStatus st;
    if (!year->exec(QStringLiteral("SELECT [Value] FROM PRM_Values WHERE ( Section = ? ) AND ( [Key] = ? )"),
                    {kPostedSection, fingerprint}, &st, qx::ErrorPolicy::Report, &q)
        || !q.next())
        return QString();
    return q.value(0).toString();
}

// The old record is deleted first, so repeating the call leaves one record with today's date. No
// transaction is opened here; within one of the caller's, both statements stand or fall with it.
// The connection must not be null, which XML_Transfer_Kayit tolerates but this does not.
bool XML_Transfer_KayitYaz(const qx::DbConnectionPtr &year, const QString &fingerprint, qx::DbStatus *status)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return year->exec(QStringLiteral("DELETE FROM PRM_Values WHERE ( Section = ? ) AND ( [Key] = ? )"), {kPostedSection, fingerprint},
                      status)
        && year->exec(QStringLiteral("INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( ?, ?, ? )"),
                      {kPostedSection, fingerprint, today}, status);
}

// Stamps the tree of the last successful read and writes it to the given path, so the path must be
// that of the same file. The panel is refilled even when the write fails, and then shows the new
// date although the result is false.
bool XML_Transfer_Ok(int formType, const QString &path, FirmaPanel *panel)
{
    xmlDoc *doc = state().doc.get();
    if (!doc)
        return false;
    NodePtr root = xmlDocGetRootElement(doc);
    NodePtr firm = child(root, "KaynakFirma");
    if (!firm) {
        // The schema admits a file without its source firm; the stamp needs one.
        firm = xmlNewNode(nullptr, BAD_CAST "KaynakFirma");
        // The new firm goes in front of the first element, ahead of the cash records and invoices.
        // A root holding only text gets it before that text, and an empty root gets it as its only
        // child.
        if (root->children)
            xmlAddPrevSibling(xmlFirstElementChild(root) ? xmlFirstElementChild(root) : root->children, firm);
        else
            xmlAddChild(root, firm);
    }
    NodePtr stamp = child(firm, "ImportTarihi");
    if (stamp) {
        // The node is unlinked before it is freed, as xmlFreeNode does not detach it and its
        // parent would keep a dangling pointer. Removing the old stamp also keeps a repeated
        // posting from leaving two dates.
        xmlUnlinkNode(stamp);
        xmlFreeNode(stamp);
    }
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
    xmlNewTextChild(firm, nullptr, BAD_CAST "ImportTarihi", BAD_CAST today.constData());

    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 1);
    // The constructor copies the bytes, so the libxml buffer can be freed right after it. The
    // length comes from libxml rather than from a terminating zero.
    const QByteArray out(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    bool ok = false;
    if (formType == 0) {
        QSaveFile f(path);
        ok = f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit();
    } else {
        // Sealed in memory: the plain text never reaches the disk.
        CryptoFileHeader header;
        header.type = QStringLiteral("API");
        QByteArray bytes;
        ok = mdlCrypto::puBytesEncrypt(out, bytes, QString(), header);
        QSaveFile target(path);
        // The target is opened only if the encryption succeeded, and it is replaced only at
        // commit. On any failure before that, the file keeps its earlier content.
        ok = ok && target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
    }
    FirmaBilgi(panel, firm);
    return ok;
}

void FirmaBilgi_Caption(FirmaPanel *panel)
{
    if (panel)
        panel->items.clear();
}

}  // namespace MdlXmlImport
