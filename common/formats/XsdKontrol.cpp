#include "common/formats/XsdKontrol.h"

#include <QtCore/QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace qx::formats {

namespace {

struct XsdIlkHata {
    bool set = false;
    int code = 0;
    int line = 0;
    QString message, node;
    bool nodeHasElements = false;
};

void xsdIlkHata(void *ctx, xmlErrorPtr e)
{
    auto *f = static_cast<XsdIlkHata *>(ctx);
    if (f->set || !e || e->level < XML_ERR_ERROR)
        return;
    f->set = true;
    f->code = e->code;
    f->line = e->line;
    f->message = QString::fromUtf8(e->message).trimmed();
    if (auto *n = static_cast<xmlNodePtr>(e->node); n && n->type == XML_ELEMENT_NODE) {
        f->node = QString::fromUtf8(reinterpret_cast<const char *>(n->name));
        for (xmlNodePtr c = n->children; c; c = c->next)
            f->nodeHasElements = f->nodeHasElements || c->type == XML_ELEMENT_NODE;
        if (f->line <= 0)
            f->line = int(xmlGetLineNo(n));
    }
}

QString xsdIlkTirnak(const QString &reason)
{
    static const QRegularExpression re(QStringLiteral("'[^']*'"));
    const QRegularExpressionMatch m = re.match(reason);
    return m.hasMatch() ? m.captured(0) : QString();
}

struct XsdDocSil {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};

// A schema read from its text. Schemas lie in the shared folder: read like
// any outside document, not by the schema parser's own reading, which
// substitutes entities. The schema points into the document: it lives as
// long as the schema. Null when the text is not a schema.
struct XsdSema {
    explicit XsdSema(const QByteArray &xsd);
    ~XsdSema()
    {
        if (schema)
            xmlSchemaFree(schema);
    }
    XsdSema(const XsdSema &) = delete;
    XsdSema &operator=(const XsdSema &) = delete;
    std::unique_ptr<xmlDoc, XsdDocSil> belge;
    xmlSchemaPtr schema = nullptr;
};

// The parse under way on this thread, for the DOCTYPE hook.
thread_local bool *tDtdGoruldu = nullptr;

// Called where a DOCTYPE starts, before any declaration of it is read: the
// parse stops there, so no entity is ever declared, let alone expanded.
void xsdDtdDurdur(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    if (tDtdGoruldu)
        *tDtdGoruldu = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

}  // namespace

_xmlDoc *xmlGuvenliOku(const QByteArray &xml, const char *ad, int secenekler, bool *dtdVar)
{
    if (dtdVar)
        *dtdVar = false;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return nullptr;
    ctxt->sax->internalSubset = xsdDtdDurdur;
    bool dtd = false;
    bool *onceki = tDtdGoruldu;
    tDtdGoruldu = &dtd;
    // Entities, DTD loading and the lifted size guards are never asked for.
    const int kapali = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_HUGE |
                       XML_PARSE_XINCLUDE;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, xml.constData(), int(xml.size()), ad, nullptr,
                                      (secenekler & ~kapali) | XML_PARSE_NONET);
    tDtdGoruldu = onceki;
    xmlFreeParserCtxt(ctxt);
    if (dtd) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (dtdVar)
        *dtdVar = dtd;
    return doc;
}

XsdSema::XsdSema(const QByteArray &xsd)
{
    XsdIlkHata hata;
    xmlSetStructuredErrorFunc(&hata, xsdIlkHata);
    belge.reset(xmlGuvenliOku(xsd, "sema.xsd", XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSchemaParserCtxtPtr pc = belge ? xmlSchemaNewDocParserCtxt(belge.get()) : nullptr;
    if (pc) {
        xmlSchemaSetParserStructuredErrors(pc, xsdIlkHata, &hata);
        schema = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

QString xsdHataMetni(const QString &m, const QString &nodeName, bool nodeHasElements, int code)
{
    if (m.contains(QLatin1String("Missing child element"))) {
        if (!nodeHasElements)
            return QStringLiteral("Yapıda kırılım boş olamaz");
        static const QRegularExpression expected(QStringLiteral("Expected is (?:one of )?\\( ([^ ,)]+)"));
        const QRegularExpressionMatch x = expected.match(m);
        return (x.hasMatch() ? u'\'' + x.captured(1) + u'\'' : xsdIlkTirnak(m)) + QStringLiteral(" girilmesi zorunludur.");
    }
    if (m.contains(QLatin1String("is required but missing"))) {
        static const QRegularExpression attr(QStringLiteral("attribute ('[^']*')"));
        const QRegularExpressionMatch x = attr.match(m);
        return (x.hasMatch() ? x.captured(1) : xsdIlkTirnak(m)) + QStringLiteral(" girilmesi zorunludur.");
    }
    if (m.contains(QLatin1String("is not expected")) || m.contains(QLatin1String("is not allowed")) ||
        m.contains(QLatin1String("No matching global declaration")))
        return QStringLiteral("Yapıya uymayan bir alan var.");
    if (m.contains(QLatin1String("is not a valid value")) || m.contains(QLatin1String("is not accepted by the pattern")) ||
        m.contains(QLatin1String("is not an element of the set")) || m.contains(QLatin1String("facet")))
        return u'\'' + nodeName + QStringLiteral("' alanının kabul etmediği bir değer girilmiş.");
    return m + QStringLiteral("\r\n") + QString::number(-code);
}

_xmlDoc *xsdOkuVeDogrula(const QByteArray &xml, const QByteArray &xsd, XsdSonuc &out, const XsdSecenek &secenek)
{
    out = XsdSonuc();
    const XsdSema sema(xsd);
    xmlSchemaPtr schema = sema.schema;
    if (!schema) {
        out.semaGecersiz = true;
        out.neden = QStringLiteral("schema not readable");
        out.mesaj = QStringLiteral("İlgili Versiyon Şema Dosyası Bulunamadı.");
        return nullptr;
    }
    XsdIlkHata first;
    xmlSetStructuredErrorFunc(&first, xsdIlkHata);
    bool dtd = false;
    std::unique_ptr<xmlDoc, XsdDocSil> doc(xmlGuvenliOku(xml, "belge.xml", XML_PARSE_NOBLANKS, &dtd));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (dtd) {
        first = XsdIlkHata();
        first.set = true;
        const qsizetype at = xml.indexOf("<!DOCTYPE");
        first.line = at < 0 ? 1 : int(xml.left(at).count('\n')) + 1;
        first.message = QStringLiteral("a DTD is not accepted");
        out.mesaj = QStringLiteral("Dosyada DTD bulunamaz.");
    }
    if (doc && !first.set) {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vc, xsdIlkHata, &first);
        const int rc = xmlSchemaValidateDoc(vc, doc.get());
        xmlSchemaFreeValidCtxt(vc);
        if (rc != 0 && !first.set) {
            first.set = true;
            first.code = rc;
            first.message = QStringLiteral("Doğrulama hatası");
        }
    }
    if (!doc && !first.set) {
        first.set = true;
        first.message = QStringLiteral("Dosya okunamadı");
    }
    if (!first.set) {
        out.ok = true;
        return doc.release();
    }
    out.satir = first.line;
    out.neden = first.message;
    out.eleman = first.node;
    QString name = first.node;
    if (secenek.degerHatasiOzellikAdiyla && !first.message.contains(QLatin1String("is required but missing"))) {
        static const QRegularExpression attr(QStringLiteral("attribute '([^']*)'"));
        const QRegularExpressionMatch x = attr.match(first.message);
        if (x.hasMatch())
            name = x.captured(1);
    }
    if (out.mesaj.isEmpty())
        out.mesaj = doc || secenek.okumaHatasiKoduyla ? xsdHataMetni(first.message, name, first.nodeHasElements, first.code)
                                                      : QStringLiteral("Dosya okunamadı: ") + first.message;
    return nullptr;
}

XsdSonuc xsdDogrula(const QByteArray &xml, const QByteArray &xsd)
{
    XsdSonuc out;
    xmlFreeDoc(xsdOkuVeDogrula(xml, xsd, out));
    return out;
}

namespace {

// The reader's input: the caller's pieces, refused where a DOCTYPE begins
// (the reader would read its declarations before the walk could stop).
struct XsdAkis {
    const XsdOkuyucu *oku;
    QByteArray son;  // the end of the previous piece, for a mark across two
    bool dtd = false;
};

int xsdAkisOku(void *ctx, char *buffer, int len)
{
    auto *a = static_cast<XsdAkis *>(ctx);
    const int n = (*a->oku)(buffer, len);
    if (n <= 0)
        return n;
    const QByteArray bak = a->son + QByteArray::fromRawData(buffer, n);
    if (bak.contains("<!DOCTYPE")) {
        a->dtd = true;
        return -1;
    }
    a->son = bak.right(8);
    return n;
}

int xsdAkisKapat(void *) { return 0; }

}  // namespace

bool xsdAkistaGecerli(const XsdOkuyucu &oku, const QByteArray &xsd)
{
    const XsdSema sema(xsd);
    xmlSchemaPtr schema = sema.schema;
    if (!schema)
        return false;
    XsdIlkHata first;
    XsdAkis akis{&oku, QByteArray()};
    bool ok = false;
    // The same options as the tree's parse: no entity, no DTD, no network,
    // the size guards on.
    if (xmlTextReaderPtr r = xmlReaderForIO(xsdAkisOku, xsdAkisKapat, &akis, "belge.xml", nullptr,
                                            XML_PARSE_NOBLANKS | XML_PARSE_NONET)) {
        xmlTextReaderSetStructuredErrorHandler(r, xsdIlkHata, &first);
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vc, xsdIlkHata, &first);
        if (vc && xmlTextReaderSchemaValidateCtxt(r, vc, 0) == 0) {
            int rc;
            while ((rc = xmlTextReaderRead(r)) == 1 && !first.set) {
                if (xmlTextReaderNodeType(r) == XML_READER_TYPE_DOCUMENT_TYPE)
                    first.set = true;
            }
            ok = rc == 0 && !first.set && !akis.dtd && xmlTextReaderIsValid(r) == 1;
        }
        xmlFreeTextReader(r);
        if (vc)
            xmlSchemaFreeValidCtxt(vc);
    }
    return ok;
}

bool xsdAkistaGecerli(const QByteArray &xml, const QByteArray &xsd)
{
    qsizetype at = 0;
    const XsdOkuyucu oku = [&xml, &at](char *buffer, int len) {
        const int n = int(std::min<qsizetype>(len, xml.size() - at));
        std::memcpy(buffer, xml.constData() + at, size_t(n));
        at += n;
        return n;
    };
    return xsdAkistaGecerli(oku, xsd);
}

}  // namespace qx::formats
