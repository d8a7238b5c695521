/*
 * Writes the opening part of a declaration into the shared MdlXML writer, and separately gets
 * version or patch text out of exported files that may be enciphered. Byn_XML_Basla has to run
 * first, because it resets the writer and opens the root; Byn_XML_Genel_Hallet then adds the
 * general block inside that root, and bynXmlBytes encodes whatever the writer holds. The root
 * element is not closed here, so the caller has to close it before taking the bytes. Both writing
 * steps do nothing when the running module kind is 2.
 */
#include "common/services/MdlQuxorGenel_DeclarationXml.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/TextCodec.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Formatters.h"

#include <QtCore/QFile>

namespace MdlQuxorGenel {

namespace {

// Null and empty firm values both become "", so the length checks and the optional elements need
// no null case of their own.
QString dxText(const QString &field)
{
    const QVariant v = firmValue(field);
    return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
}

// Keeps the ASCII digits only, so separators typed by the user count neither in the length checks
// nor in the XML: "12-34 5" gives "12345".
QString dxDigits(const QString &field)
{
    QString out;
    for (const QChar c : dxText(field)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

// Turns the result of the number check into at most one message; any result outside 1 to 4 adds
// nothing. The prefix tells the firm's message from the accountant's.
void dxCheckPair(const QString &prefix, const QString &vkField, const QString &tcField, QStringList &messages)
{
    // Local copies go to the check, so the stored firm values stay as they are whatever it does
    // with its arguments.
    QString vk = dxText(vkField), tc = dxText(tcField);
    switch (Checked_VrgNo_TCKNo(vk, tc)) {
    case 1: messages << prefix + QStringLiteral("TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı."); break;
    case 2: messages << prefix + QStringLiteral("Vergi Dairesi Sicil Numarası Hatalı."); break;
    case 3: messages << prefix + QStringLiteral("TC Kimlik Numarası Hatalı."); break;
    case 4:
        messages << prefix + QStringLiteral("TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli.");
        break;
    default: break;
    }
}

// The limits choose the rule: equal limits demand an exact length (3, 3), a minimum above 0
// demands a range (2, 30), and a minimum of 0 sets only an upper limit (0, 60), which lets an
// empty value through.
void dxCheckLength(const QString &value, int min, int max, const QString &label, QStringList &messages)
{
    const int len = int(value.size());
    if (min == max) {
        if (len != min)
            messages << QStringLiteral("'") + label + QStringLiteral("' Bilgisi ") + QString::number(min) +
                            QStringLiteral(" Haneli Olmalıdır.");
    } else if (min > 0) {
        if (len < min || len > max)
            messages << QStringLiteral("'") + label + QStringLiteral("' ") + QString::number(min) +
                            QStringLiteral(" ile ") + QString::number(max) +
                            QStringLiteral(" Hane Arasında Olmalıdır.");
    } else if (len > max) {
        messages << QStringLiteral("'") + label + QStringLiteral("' ") + QString::number(max) +
                        QStringLiteral(" Haneyi Geçmemelidir.");
    }
}

// An empty optional value leaves its element out altogether, while values passed straight to
// XML_Set are handed to the writer even when empty.
void dxSetOptional(const QString &name, const QString &value)
{
    if (!value.isEmpty())
        MdlXML::XML_Set(name, value);
}

// The prefix selects whose fields are read: "" takes the firm's "Soyadı", "SM " takes "SM Soyadı".
// The order of the calls is the order of the elements in the document.
void dxWritePerson(const QString &pre, bool withTradeRegistry)
{
    dxSetOptional(QStringLiteral("vergiNo"), dxDigits(pre + QStringLiteral("Vergi Sicil No")));
    MdlXML::XML_Set(QStringLiteral("soyadi"), dxText(pre + QStringLiteral("Soyadı")));
    MdlXML::XML_Set(QStringLiteral("adi"), dxText(pre + QStringLiteral("Adı")));
    dxSetOptional(QStringLiteral("tcKimlikNo"), dxDigits(pre + QStringLiteral("TC Kimlik No")));
    // This field is read without the prefix, so it is the firm's number whatever prefix was given;
    // the calls with the "SM " prefix therefore switch it off.
    if (withTradeRegistry)
        dxSetOptional(QStringLiteral("ticSicilNo"), dxText(QStringLiteral("Ticaret Sicil No")));
    dxSetOptional(QStringLiteral("eposta"), dxText(pre + QStringLiteral("E-Posta")));
    MdlXML::XML_Set(QStringLiteral("alanKodu"), dxDigits(pre + QStringLiteral("Telefon Kod")));
    MdlXML::XML_Set(QStringLiteral("telNo"), dxDigits(pre + QStringLiteral("Telefon No")));
}

}  // namespace

void Byn_XML_Basla(const QString &kodVer, const QString &paraBirimi)
{
    QX_TRACE("MdlQuxorGenel", "Byn_XML_Basla");
    // Returns before the reset, so text already in the writer survives.
    if (runningModuleKind() == 2)
        return;
    const QString code = kodVer.trimmed();
    const QString currency = paraBirimi.trimmed();
    MdlXML::XML_Reset();
    MdlXML::XML_Header(QStringLiteral("?xml version=\"1.0\" encoding=\"ISO-8859-9\"?"));
    QString attrs = MdlXML::XML_Attr(QStringLiteral("kodVer"), code);
    if (!currency.isEmpty())
        attrs += QLatin1Char(' ') + MdlXML::XML_Attr(QStringLiteral("paraBirimi"), currency);
    attrs += QLatin1Char(' ') +
             MdlXML::XML_Attr(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    // The schema file is named after the trimmed code: "ABC_1" refers to "ABC_1.xsd".
    attrs += QLatin1Char(' ') + MdlXML::XML_Attr(QStringLiteral("xsi:noNamespaceSchemaLocation"),
                                                 code + QStringLiteral(".xsd"));
    MdlXML::XML_Begin(QStringLiteral("beyanname"), attrs);
}

// All checks run before anything is written, so the user sees every problem at once and a failed
// check leaves no half-written block in the writer.
void Byn_XML_Genel_Hallet(qint32 periodKind, bool sender, QStringList &messages, qint32 month)
{
    QX_TRACE("MdlQuxorGenel", "Byn_XML_Genel_Hallet");
    if (runningModuleKind() == 2)
        return;
    const QString sm = QStringLiteral("SM ");
    dxCheckPair(QStringLiteral("Firma "), QStringLiteral("Vergi Sicil No"), QStringLiteral("TC Kimlik No"), messages);
    dxCheckPair(sm, sm + QStringLiteral("Vergi Sicil No"), sm + QStringLiteral("TC Kimlik No"), messages);
    // The code is needed as a number because it is padded when written; 0 stands for a code that
    // was not entered.
    const qint32 office = mdlMainLibrary::gf_lng_toLong(firmValue(QStringLiteral("Vergi Daire Kodu")));
    if (office == 0)
        messages << QStringLiteral("Vergi Daire Numarası Girilmemiş.");

    struct LengthRule {
        QString value;
        int min, max;
        QString label;
    };
    // Phone parts are measured by their digits and the other values by their trimmed text, the
    // same forms that dxWritePerson writes, so what was checked is what goes out.
    const LengthRule rules[] = {
        {dxText(QStringLiteral("Soyadı")), 2, 30, QStringLiteral("Soyadı")},
        {dxText(QStringLiteral("Adı")), 1, 30, QStringLiteral("Adı")},
        {dxText(QStringLiteral("Ticaret Sicil No")), 0, 15, QStringLiteral("Ticaret Sicil Numarası")},
        {dxText(QStringLiteral("E-Posta")), 0, 60, QStringLiteral("E-Posta")},
        {dxDigits(QStringLiteral("Telefon Kod")), 3, 3, QStringLiteral("Telefon Kodu")},
        {dxDigits(QStringLiteral("Telefon No")), 7, 7, QStringLiteral("Telefon Numarası")},
        {dxText(QStringLiteral("SM Soyadı")), 2, 30, QStringLiteral("SM Soyadı")},
        {dxText(QStringLiteral("SM Adı")), 1, 30, QStringLiteral("SM Adı")},
        {dxText(QStringLiteral("SM E-Posta")), 0, 60, QStringLiteral("SM E-Posta")},
        {dxDigits(QStringLiteral("SM Telefon Kod")), 3, 3, QStringLiteral("SM Telefon Kod")},
        {dxDigits(QStringLiteral("SM Telefon No")), 7, 7, QStringLiteral("SM Telefon No")},
    };
    for (const LengthRule &r : rules)
        dxCheckLength(r.value, r.min, r.max, r.label, messages);

    if (!messages.isEmpty())
        return;

    // Indexed by the period kind, so the order of the entries must not change.
    static const char *const kinds[] = {"aylik", "3aylik", "yillik", "gecici"};
    MdlXML::XML_Begin(QStringLiteral("genel"));
    MdlXML::XML_Begin(QStringLiteral("idari"));
    // Padded with zeros to six digits: 1234 is written as "001234".
    MdlXML::XML_Set(QStringLiteral("vdKodu"), QStringLiteral("%1").arg(office, 6, 10, QLatin1Char('0')));
    MdlXML::XML_Begin(QStringLiteral("donem"));
    MdlXML::XML_Set(QStringLiteral("tip"),
                    periodKind >= 0 && periodKind <= 3 ? QString::fromLatin1(kinds[periodKind]) : QString());
    MdlXML::XML_Set(QStringLiteral("yil"), int(mdlQuxorDB::puYil_int()));
    // A yearly period (2) has no month. A kind outside 0 to 3 gets no month either, and its type
    // is an empty text.
    if (periodKind == 0 || periodKind == 1 || periodKind == 3)
        MdlXML::XML_Set(QStringLiteral("ay"), month);
    // Closes "donem", then "idari"; the person blocks that follow are direct children of "genel".
    MdlXML::XML_End();
    MdlXML::XML_End();

    MdlXML::XML_Begin(QStringLiteral("mukellef"));
    dxWritePerson(QString(), true);
    MdlXML::XML_End();
    // The attribute marks this party as the taxpayer itself, hence the same firm values a second
    // time.
    MdlXML::XML_Begin(QStringLiteral("hsv"), MdlXML::XML_Attr(QStringLiteral("sifat"), QStringLiteral("kendisi")));
    dxWritePerson(QString(), true);
    MdlXML::XML_End();
    MdlXML::XML_Begin(QStringLiteral("duzenleyen"));
    dxWritePerson(sm, false);
    MdlXML::XML_End();
    // The sender is written from the same accountant fields as the preparer.
    if (sender) {
        MdlXML::XML_Begin(QStringLiteral("gonderen"));
        dxWritePerson(sm, false);
        MdlXML::XML_End();
    }
    // Closes "genel"; the root stays open for the content of the declaration.
    MdlXML::XML_End();
}

namespace {

// The flag tells a file that could not be opened from one that is empty, since both give an empty
// array.
QByteArray dxReadAll(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

// Searches the raw bytes without parsing the XML, so the first match anywhere in the file counts.
// A value whose closing quote is missing gives "", the same as no match.
QString dxVersionIn(const QByteArray &bytes)
{
    const QByteArray mark("Versiyon=\"");
    const qsizetype at = bytes.indexOf(mark);
    if (at < 0)
        return QString();
    const qsizetype from = at + mark.size();
    const qsizetype end = bytes.indexOf('"', from);
    if (end < 0)
        return QString();
    return QString::fromLatin1(bytes.mid(from, end - from));
}

}  // namespace

QString pf_str_XMLVersion(QString &path)
{
    QX_TRACE("MdlQuxorGenel", "pf_str_XMLVersion");
    // An unenciphered file is answered from its own bytes, and the path is left as it was.
    const QString found = dxVersionIn(dxReadAll(path));
    if (!found.isEmpty())
        return found;
    // Exported files may be enciphered with the installation's common key.
    const QString copy = mdlTool::FSO_TMPFileName(QStringLiteral(".tmp"));
    CryptoFileHeader header;
    if (!mdlCrypto::puFileDecrypt_lng(path, copy, QString(), header))
        return QString();
    // The path changes as soon as deciphering succeeds, even if the copy then turns out to hold no
    // version.
    path = copy;
    return dxVersionIn(dxReadAll(copy));
}

QString GetPatch_XML(const QString &path)
{
    QX_TRACE("MdlQuxorGenel", "GetPatch_XML");
    bool ok = false;
    const QByteArray all = dxReadAll(path, &ok);
    if (!ok)
        return QString();
    const qsizetype lineEnd = all.indexOf("\r\n");
    // A first line that is the cipher header is bound into the seal and goes
    // to the decipher with it; any other first line is skipped.
    const QByteArray body = all.startsWith("<FHD>") ? all : (lineEnd < 0 ? QByteArray() : all.mid(lineEnd + 2));
    // The working files lie beside the patch file, so its folder has to be writable.
    const QString sealed = path + QStringLiteral(".tmp1");
    const QString plain = path + QStringLiteral(".tmp2");
    QString text;
    QFile out(sealed);
    if (out.open(QIODevice::WriteOnly) && out.write(body) == body.size()) {
        // Closed before deciphering, because the cipher routine opens the file by name and
        // buffered bytes might not be on disk yet.
        out.close();
        CryptoFileHeader header;
        if (mdlCrypto::puFileDecrypt_lng(sealed, plain, QString(), header))
            text = QString::fromUtf8(dxReadAll(plain));
    }
    // The plain text is already in memory here. Both files go whether or not deciphering worked;
    // on failure the result stays "".
    QFile::remove(sealed);
    QFile::remove(plain);
    return text;
}

QByteArray bynXmlBytes()
{
    return qx::encodeText(MdlXML::XML_Result(), QStringLiteral("ISO-8859-9"));
}

}  // namespace MdlQuxorGenel
