/*
 * Exports the TRF_Cari_Kod map of one serial number as an XML file. A caller can list the serials,
 * build the document in memory, or have it written to disk, and the file writer calls the document
 * builder itself. Text from the database or the firm callback goes through the escaping helper
 * before it enters an attribute. An empty byte array is the failure signal between builder and
 * writer, since a successful document holds at least its header and root element.
 */
#include "muh/core/MdlMuhasebe_CariKod.h"

#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QSaveFile>

namespace MdlMuhasebe {
namespace {

// Escapes in a single pass, so the "&" of an inserted entity is not escaped again: A&B<C becomes
// A&amp;B&lt;C. Tab, line feed and carriage return become numeric references because an XML parser
// turns the raw characters into spaces inside an attribute.
QString xmlOzellik(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\t': out += QStringLiteral("&#9;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        default:
            // Other control characters have no place in XML 1.0.
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out;
}

}  // namespace

// A failed query gives an empty list, the same as a map without serials. NULL serials are dropped
// by the statement and empty ones by the loop.
QStringList transferCariSeriler(const qx::DbConnectionPtr &cn)
{
    qx::DbRows r;
    qx::DbStatus st;
    QStringList out;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT DISTINCT [Qux Program Seri No] FROM TRF_Cari_Kod WHERE ( [Qux Program Seri No] IS NOT NULL ) "
                                    "ORDER BY [Qux Program Seri No]"),
                     {}, &r, &st))
        return out;
    for (const auto &v : r.rows)
        if (!v.value(0).toString().isEmpty())
            out << v.value(0).toString();
    return out;
}

QByteArray cariKodXml(const qx::DbConnectionPtr &cn, const QString &serial,
                      const std::function<QString(const QString &)> &firm, int *codes, QString *error)
{
    QX_TRACE("MdlMuhasebe", "MNU_Transfer_CariKod");
    qx::DbRows r;
    qx::DbStatus st;
    // The serial is a bound value; codes whose accounts left the chart stay out.
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT T.[Kod], B.[Hesap Kodu], B.[Hesap Adı], A.[Hesap Kodu], A.[Hesap Adı] "
                                    "FROM ( TRF_Cari_Kod AS T INNER JOIN MUH_HesapPlani AS B ON T.[Hesap Kod (B)] = B.[Hesap Kodu] ) "
                                    "INNER JOIN MUH_HesapPlani AS A ON T.[Hesap Kod (A)] = A.[Hesap Kodu] "
                                    "WHERE ( T.[Qux Program Seri No] = ? ) ORDER BY T.[Kod]"),
                     {serial}, &r, &st)) {
        // `codes` keeps its old value on this path; it is set only once the document is complete.
        if (error)
            *error = st.message;
        return QByteArray();
    }
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n"
                               "<Root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n");
    x += QStringLiteral("  <Firma Unvan=\"%1\"").arg(xmlOzellik(serial));
    const std::pair<const char *, const char *> optional[] = {
        {"Adres", "Adres"}, {"VD", "Vergi Daire"}, {"VN", "Vergi Sicil No"}, {"TCK", "TC Kimlik No"}};
    // An attribute is left out when its value is empty or no `firm` callback was given.
    for (const auto &[name, field] : optional) {
        const QString v = firm ? firm(QString::fromUtf8(field)) : QString();
        if (!v.isEmpty())
            x += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(name), xmlOzellik(v));
    }
    // Unlike the attributes above, Tlf is written even without a value; the joining space then
    // stands alone.
    const QString tel = (firm ? firm(QStringLiteral("Telefon Kod")) : QString()) + QLatin1Char(' ') +
                        (firm ? firm(QStringLiteral("Telefon No")) : QString());
    x += QStringLiteral(" Tlf=\"%1\"/>\r\n  <Cariler>\r\n").arg(xmlOzellik(tel));
    for (const auto &v : r.rows)
        x += QStringLiteral("    <Cari Kod=\"%1\" BHesap=\"%2\" AHesap=\"%3\"/>\r\n")
                 .arg(xmlOzellik(v.value(0).toString()), xmlOzellik(v.value(1).toString() + QLatin1Char('-') + v.value(2).toString()),
                      xmlOzellik(v.value(3).toString() + QLatin1Char('-') + v.value(4).toString()));
    x += QStringLiteral("  </Cariler>\r\n</Root>\r\n");
    // Counts the rows listed, after the joins have dropped codes without both accounts.
    if (codes)
        *codes = int(r.rows.size());
    return qx::encodeText(x, QStringLiteral("ISO-8859-9"), qx::Unmappable::CharRef);
}

bool cariKodDosyasiYaz(const qx::DbConnectionPtr &cn, const QString &serial,
                       const std::function<QString(const QString &)> &firm, QString &path, QString *error)
{
    // `path` is an in-out parameter: the caller gets back the name with its ending, even if
    // writing fails later. The test ignores case, so "a.QCK" stays as it is.
    if (!path.endsWith(QStringLiteral(".qck"), Qt::CaseInsensitive))
        path += QStringLiteral(".qck");
    const QByteArray bytes = cariKodXml(cn, serial, firm, nullptr, error);
    // The error text was already set by cariKodXml.
    if (bytes.isEmpty())
        return false;
    QSaveFile f(path);
    // The order matters: commit() puts the finished file in place of the old one, so it runs only
    // after the full length was written. A short write leaves an existing file at `path`
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace MdlMuhasebe
