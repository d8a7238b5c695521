/*
 * Builds a declaration file's name from the firm's settings, writes its text to disk, and decides
 * whether a period goes out as a file or through the portal. dosyaAdiFirmadan gathers raw parts,
 * which dosyaAdi then cleans, pads and joins. pf_str_gonderimMenu asks portalKodu first, so a kind
 * without a portal code stays on the file route. BeyanTutar and otoEntegrasyonId use the same kind
 * numbers and supply the amount and the id for the office posting. Nothing is cached between
 * calls: settings and databases are read each time.
 */
#include "qxrforms/beyan/core/BeyanGonderim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/MdlQuxorGenel_Utilities.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace BeyanGonderim {

namespace {

// A missing or null setting becomes an empty string, so dosyaAdi can test for emptiness and put
// zeros in its place.
QString bgFirma(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(QString::fromUtf8(field));
    return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
}

// A part of a file name: no character a file name may not hold, ASCII letters in capitals.
QString bgParca(const QString &s)
{
    // Spaces are removed last, so one left behind by the repair or the transliteration goes too.
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(MdlQuxorGenel::gsFileNamePart_Repair(s), true).remove(QLatin1Char(' '));
}

}  // namespace

DosyaAdi dosyaAdiFirmadan(const QString &modulAdi, const QString &surum, const QDate &ilk, const QDate &son)
{
    DosyaAdi d;
    d.smKodu = bgFirma("SM Kullanıcı Kodu");
    d.modulAdi = modulAdi;
    QString dir = mdlQuxorDB::puMukDir_str();
    // QFileInfo finds no file name behind a trailing slash, so the slashes go first.
    // completeBaseName then drops the last suffix: a folder ending in "ABC.25/" gives "ABC".
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    d.mukKodu = QFileInfo(dir).completeBaseName();
    d.vdKodu = bgFirma("Vergi Daire Kodu");
    d.tcKimlikNo = bgFirma("TC Kimlik No");
    d.vergiNo = bgFirma("Vergi Sicil No");
    d.surum = surum;
    d.ilk = ilk;
    d.son = son;
    return d;
}

// The order of the parts and the "-" between them form the name's layout. modulAdi and surum do
// not pass through bgParca, so the caller must hand over text that a file name can hold.
QString dosyaAdi(const DosyaAdi &d, const QString &uzanti)
{
    // The tax number steps in only when the TC number holds no digit at all.
    QString kimlik = mdlString::gf_str_digitsOnly(d.tcKimlikNo);
    if (kimlik.isEmpty())
        kimlik = mdlString::gf_str_digitsOnly(d.vergiNo);
    const QString vd = mdlString::gf_str_digitsOnly(d.vdKodu);
    const QString sm = bgParca(d.smKodu);
    // rightJustified pads but does not cut: office "34250" becomes "034250", while an eleven-digit
    // TC number keeps all its digits in the ten-wide place. With neither number present the part
    // is ten zeros.
    const QStringList parts = {
        sm.isEmpty() ? QStringLiteral("00000000") : sm,
        d.modulAdi,
        bgParca(d.mukKodu),
        bgParca(vd.isEmpty() ? QStringLiteral("0") : vd).rightJustified(6, QLatin1Char('0')),
        (kimlik.isEmpty() ? QStringLiteral("0") : kimlik).rightJustified(10, QLatin1Char('0')),
        d.surum.trimmed(),
        d.ilk.toString(QStringLiteral("dd.MM.yyyy")),
        d.son.toString(QStringLiteral("dd.MM.yyyy")),
    };
    return parts.join(QLatin1Char('-')) + QLatin1Char('.') + uzanti;
}

QString klasor() { return mdlQuxorDB::puDataDir_str() + QStringLiteral("_e-beyanname/xml/"); }

bool dosyaYaz(const QString &path, const QString &text, QString *error)
{
    QX_TRACE("BeyanGonderim", "ps_xxx_xmlFileSave");
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath())) {
        if (error)
            *error = QStringLiteral("'") + fi.absolutePath() + QStringLiteral("' klasörü oluşturulamadı.");
        return false;
    }
    const QByteArray bytes = qx::encodeText(text, QStringLiteral("ISO-8859-9"));
    QSaveFile f(path);
    // The bytes stay in a temporary file until commit renames it, so leaving this function earlier
    // discards them. Comparing the written count with the size also catches a short write.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("'") + fi.fileName() + QStringLiteral("' beyanname dosyası yazılamadı: ") + f.errorString();
        return false;
    }
    return true;
}

// The kind numbers are those of BeyanTutar. Kinds 2 and 3 have amounts there but no portal code
// here.
QString portalKodu(int tip)
{
    switch (tip) {
    case 0: return QStringLiteral("kdv1");
    case 1: return QStringLiteral("muhsgk");
    case 4: return QStringLiteral("kdv2");
    case 5: return QStringLiteral("kdv4");
    default: return QString();
    }
}

QString pf_str_gonderimMenu(int tip, const qx::formats::XmlNode &pilot, const QString &vdKodu, int yil, int donemNo)
{
    const QString kod = portalKodu(tip);
    if (kod.isEmpty() || pilot.isNull())
        return QStringLiteral("XML");
    const QString il = MdlQuxorGenel::gsVdIlKod_str(vdKodu);
    // The path "<code>|il:<province>": the province element of the code by its attribute "kod".
    QString bas;
    const qx::formats::XmlNode tur = pilot.childByTag(kod);
    // The search ends at the first matching province with a non-blank start. A match whose start
    // is blank does not end it.
    for (int i = 0; !tur.isNull() && i < tur.childCount() && bas.isEmpty(); ++i) {
        const qx::formats::XmlNode n = tur.child(i);
        if (n.tag() == QLatin1String("il") && n.attr(QStringLiteral("kod")).trimmed() == il)
            bas = n.childContent(QStringLiteral("baslangic")).trimmed();
    }
    // A blank province code is refused even when a start was found, since an element with a blank
    // "kod" would have matched it.
    if (il.isEmpty() || bas.isEmpty())
        return QStringLiteral("XML");
    // The zero padding makes text order the same as time order: "2024.09" sorts before "2024.10",
    // but "2024.9" would not. With a start of "2024.05", period 4 gives "XML" and period 5 gives
    // "menu_jsonPost".
    const QString donem = QString::number(yil) + QLatin1Char('.') + QStringLiteral("%1").arg(donemNo, 2, 10, QLatin1Char('0'));
    // Inside the range and after its end the portal takes the declaration.
    return donem < bas ? QStringLiteral("XML") : QStringLiteral("menu_jsonPost");
}

QString pf_str_eBeyanApiKey(const QString &smKodu)
{
    const QVariant v = ServiceDb::value(
        mdlQuxorDB::puCn_ado(3),
        QString::fromUtf8("SELECT TOP 1 fld_str_eBeyanApikeyæ FROM SMM_Bilgileri WHERE ( [SM Kullanıcı Kodu] = ? )"), {smKodu});
    return v.isNull() ? QString() : MdlQuxorGenel::gs_xxx_sifreCoz(v.toString());
}

double BeyanTutar(const ServiceDb::Connection &cn, int tip, int vergiTur, int donem, bool ikinci)
{
    QString sql;
    // The list must match the question marks of the chosen query in number and order. The period
    // alone is the default; kind 2 puts its Ref first, and kind 3 has no marks and clears the
    // list.
    QVariantList p{donem};
    switch (tip) {
    case 0:
        sql = QString::fromUtf8("SELECT Vergi FROM Byn_Kdv WHERE ( Id = 39 ) AND ( [Dönem] = ? )");
        break;
    case 1:
        sql = QString::fromUtf8("SELECT SUM( Matrah ) FROM BYN_Stp_On WHERE ( [No] IN ( 204, 206 ) ) AND ( [Dönem] = ? )");
        break;
    case 2:
        sql = QString::fromUtf8("SELECT ROUND( SUM( Tutar ), 2 ) FROM BYN_Gec_On_20 WHERE ( Ref = ? ) AND ( [Dönem] = ? )");
        p = {vergiTur == 1 ? 27 : 55, donem};
        break;
    case 3:
        // Only this kind looks at `ikinci`, which together with the tax kind picks one of four
        // sets of lines to sum.
        sql = QStringLiteral("SELECT SUM( Tutar ) FROM Byn_Yillik_20 WHERE ( Ref IN ( %1 ) )")
                  .arg(ikinci ? (vergiTur == 1 ? QStringLiteral("5011, 5012") : QStringLiteral("75, 76, 77, 78"))
                              : (vergiTur == 1 ? QStringLiteral("5082") : QStringLiteral("47")));
        p.clear();
        break;
    case 4:
        sql = QString::fromUtf8("SELECT Vergi FROM Byn_Kdv2_On WHERE ( Ref = 38 ) AND ( [Dönem] = ? )");
        break;
    default:
        return 0;
    }
    // A kind whose pages this year file does not have yet posts nothing.
    if (!cn || !cn->tableInfo(sql.section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0)))
        return 0;
    return mdlMainLibrary::gf_dbl_toDouble(ServiceDb::value(cn, sql, p));
}

// vergiTur matters only for kind 3. An unknown kind gives 0, as the amount does in BeyanTutar.
int otoEntegrasyonId(int tip, int vergiTur)
{
    switch (tip) {
    case 0: return MdlQuxorGenel::OtoKdv1;
    case 1: return MdlQuxorGenel::OtoMuhSgk;
    case 2: return MdlQuxorGenel::OtoGecici;
    case 3: return vergiTur == 1 ? MdlQuxorGenel::OtoKurumlar : MdlQuxorGenel::OtoYillikGelir;
    case 4: return MdlQuxorGenel::OtoKdv2;
    default: return 0;
    }
}

}  // namespace BeyanGonderim
