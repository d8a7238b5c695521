#pragma once
// Checks an XML document against an XML schema without a target namespace,
// all in memory: no DTD is read or accepted, no entity is expanded and
// nothing is fetched from the network. The first fault is told with the
// parser's reason, its line and the Turkish message the users know.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

struct _xmlDoc;

namespace qx::formats {

struct XsdSonuc {
    bool ok = false;
    bool semaGecersiz = false;  // the schema itself could not be read
    int satir = 0;              // line of the fault, 0 when unknown
    QString neden;              // the parser's own reason
    QString eleman;             // element the fault is on, when known
    QString mesaj;              // Turkish: one of the categories of xsdHataMetni
};

struct XsdSecenek {
    // Journal files carry every value in an attribute: a refused value is
    // then named by its attribute rather than by the element holding it.
    bool degerHatasiOzellikAdiyla = false;
    // A text that is not well formed: the parser's reason with its code on a
    // line of its own, as the transfer files' readers have always told it.
    bool okumaHatasiKoduyla = false;
};

// Parses a document from outside or from the shared folder: a DOCTYPE stops
// the parse where it begins (*dtdVar is set, nullptr returned), entities are
// never substituted, nothing is fetched, and libxml2's size guards stay on
// whatever secenekler (XML_PARSE_*) asks. The caller frees with xmlFreeDoc.
_xmlDoc *xmlGuvenliOku(const QByteArray &xml, const char *ad, int secenekler = 0, bool *dtdVar = nullptr);

XsdSonuc xsdDogrula(const QByteArray &xml, const QByteArray &xsd);

// As xsdDogrula, and hands back the parsed document when it is valid (the
// caller frees it with xmlFreeDoc); nullptr otherwise.
_xmlDoc *xsdOkuVeDogrula(const QByteArray &xml, const QByteArray &xsd, XsdSonuc &sonuc,
                         const XsdSecenek &secenek = {});

// Whether the document is valid, read as a stream: it costs the memory of
// its text alone, whatever its size. A DOCTYPE is a fault. The caller asks
// xsdDogrula or xsdOkuVeDogrula for a fault's message.
bool xsdAkistaGecerli(const QByteArray &xml, const QByteArray &xsd);
// The same over a document handed out a piece at a time: `oku` fills its
// buffer and gives the bytes it wrote, 0 at the end, -1 on a failure (a
// failure is a fault).
using XsdOkuyucu = std::function<int(char *buffer, int size)>;
bool xsdAkistaGecerli(const XsdOkuyucu &oku, const QByteArray &xsd);

// The Turkish message of a parser reason: a missing element or attribute
// ("'x' girilmesi zorunludur."), an empty structure ("Yapıda kırılım boş
// olamaz"), an element the structure does not have ("Yapıya uymayan bir alan
// var.") or a refused value ("'x' alanının kabul etmediği bir değer
// girilmiş."); any other reason as it stands with its code.
QString xsdHataMetni(const QString &reason, const QString &nodeName, bool nodeHasElements, int code);

}  // namespace qx::formats
