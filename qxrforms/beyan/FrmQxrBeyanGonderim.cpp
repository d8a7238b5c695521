// Delivering the declaration of the chosen period: the declaration file in
// the data folder, the portal post through the maker's web API, the pilot
// rule that shows one of the two items, and the posting of the declared
// amount into the office automation after the file.
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "ui/forms/WindowKit.h"
#include "qxrforms/beyan/core/BeyanGonderim.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>

namespace {

// Builds the text of the chosen declaration through beyanMetni, which picks a builder by tip_, and
// delivers it. MNU_XML checks the firm's data, builds the text, hands it to the file or the ledger
// service, and then posts the amount to the office automation if that is switched on. prPortalPost
// asks for the portal's form of the same text, copies it to the clipboard and sends it on request.
// An empty text means that nothing is to be delivered, and both paths stop on it.
QString gnd(const char *s) { return QString::fromUtf8(s); }

// Holds the one writer that all windows share. It is made at the first call and returned by
// reference, so setOtoYazici can replace it in place.
FrmQxrBeyan::OtoYazici &gonderimOtoYazici()
{
    static FrmQxrBeyan::OtoYazici y = [](const QString &dizin, const QString &mukKod, const QString &vergiKod, int id,
                                         const QDate &tarih, double tutar, quxor::MessageHistory *mesajlar, double tutar2) {
        return MdlQuxorGenel::OTOVergiIslemYaz(dizin, mukKod, vergiKod, id, tarih, tutar, mesajlar, tutar2);
    };
    return y;
}

// Null and invalid firm fields become an empty text, so callers need to test for isEmpty only.
QString gonderimFirma(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(gnd(field));
    return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
}

// Lets the posting service write into a ClsMssgHstry and drops a text that is already there. It
// keeps only a reference, so the history has to outlive it.
class GonderimMesajlari : public quxor::MessageHistory
{
public:
    explicit GonderimMesajlari(ClsMssgHstry &m) : m_(m) {}
    void add(const QString &text) override
    {
        if (!m_.mssgExists(text))
            m_.mssgAdd(text);
    }

private:
    ClsMssgHstry &m_;
};

}  // namespace

// Swaps the writer for the whole process and returns the previous one, so a caller can put it
// back. An empty function changes nothing and serves to read the current one.
FrmQxrBeyan::OtoYazici FrmQxrBeyan::setOtoYazici(OtoYazici yazici)
{
    OtoYazici onceki = gonderimOtoYazici();
    if (yazici)
        gonderimOtoYazici() = std::move(yazici);
    return onceki;
}

// A ledger may register its own builder of a kind's text; every kind has the workbench's.
bool FrmQxrBeyan::beyanMetniVar() const
{
    const BeyanDongu::TurAdimlari *a = BeyanDongu::adimlar(tip_);
    // The range 0 to 5 mirrors the kinds beyanMetni branches on; a new kind has to be added in
    // both places.
    return (a && a->metin) || (tip_ >= 0 && tip_ <= 5);
}

QString FrmQxrBeyan::beyanMetni(int hedef)
{
    // A value still in a page's cell editor belongs in the file.
    for (clsGridEX *gx : std::as_const(wrappers_))
        (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    // A registered builder goes before the workbench's own, also for kinds 0 to 5.
    const BeyanDongu::TurAdimlari *a = BeyanDongu::adimlar(tip_);
    if (a && a->metin)
        return a->metin(DonemNo(), hedef);
    if (tip_ == 0)
        return prExportKdv1_str(hedef);
    if (tip_ == 1)
        return prExportStp_str(hedef);
    if (tip_ == 2 || tip_ == 3)
        return gecMetni(hedef);
    if (tip_ == 4)
        return prExportKdv2_str(hedef);
    return tip_ == 5 ? prExportKdv4_str(hedef) : QString();
}

QString FrmQxrBeyan::prKdv1Xml_str(const QString &kodVer, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "prKdv1Xml_str");
    // The check shows its own message when the withholding figures do not agree; the empty text
    // then stops the export.
    if (prKdv1exportChecked_int() != 1)
        return QString();
    BeyanKdv1::XmlGirdi g;
    g.donem = DonemNo();
    // Only the setting 1 is passed on as 1; any other becomes 0.
    g.donemTipi = donemAyari_ == 1 ? 1 : 0;
    g.ay = DonemIlkTarih().month();
    const QAction *yok = action(QStringLiteral("menu_beyanyokBuChecked"));
    g.beyanYok = yok && yok->isChecked();
    // Both packed pages are read from the grids and not from the database, so rows not yet saved
    // are included.
    g.ozelMatrahCsv = sayfaCsv(QStringLiteral("grid_kdvOzelMatrah"));
    g.kdv109Csv = sayfaCsv(QStringLiteral("grid_kdv109"));
    return BeyanKdv1::prKdv1Xml_str(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), g, kodVer, mesajlar);
}

void FrmQxrBeyan::MNU_XML()
{
    QX_TRACE("FrmQxrBeyan", "MNU_XML");
    if (!beyanMetniVar()) {
        MdlWQForm::gNotInThisVersion(gnd("Beyanname Dosyası"), windowTitle());
        return;
    }
    ClsMssgHstry m;
    if (!prFirmaBilgiKontrol_int(m)) {
        m.mssgShowMarkup(windowTitle());
        return;
    }
    // Indexed by tip_, so the order is fixed: 4 gives "KDV2". The blanks at 2 and 3 keep the
    // places, as those kinds take their code from beyanKodu.
    static const char *const surumler[] = {"KDV1", "MUHSGK", "", "", "KDV2", "KDV4"};
    const QString surum = tip_ == 2 || tip_ == 3 ? BeyanTur::beyanKodu(tip_, vergiTur_)
                          : tip_ >= 0 && tip_ <= 5 ? MdlQuxorGenel::gsBynXmlVersion_str(QLatin1String(surumler[tip_]))
                                                   : QString();
    // MUHSGK of the business ledger after 2018 and of the freelance ledger
    // from 2018 goes to the ledger-declaration service instead of a file.
    const int yil = mdlQuxorDB::puYil_int();
    const bool servis = tip_ == 1 && ((acilis_.defter == BeyanTur::Isletme && yil > 2018) ||
                                      (acilis_.defter == BeyanTur::SMDefter && yil >= 2018));
    QString metin;
    {
        // The inner scope ends the busy cursor before a message or a question can appear.
        WindowKit::BusyCursor kum;
        metin = beyanMetni(servis ? BeyanDongu::DefterBeyanJson : BeyanDongu::XmlDosyasi);
    }
    // The builders show their own reasons, so only texts left over from the firm check are shown
    // here.
    if (metin.isEmpty()) {
        if (m.mssgCount() > 0)
            m.mssgShowMarkup(windowTitle());
        return;
    }
    if (servis)
        ps_xxx_dftrBynProcess(metin);
    else if (!ps_xxx_xmlFileSave(metin, surum, QStringLiteral("xml")))
        return;
    const QAction *oto = action(QStringLiteral("Otomasyon_Entegrasyonu"));
    const QString mukKod = gonderimFirma("OTO_MukKod");
    // The posting needs both the firm's automation code and the checked menu item; without either
    // one the work ends here.
    if (mukKod.isEmpty() || !oto || !oto->isChecked())
        return;
    const QDate son = DonemSonTarih(1).isValid() ? DonemSonTarih(1) : DonemSonTarih();
    // The posting is dated the 15th of the month in which the period ends: an end of 31 March
    // gives 15 March.
    const QDate tarih(son.year(), son.month(), 15);
    const int id = BeyanGonderim::otoEntegrasyonId(tip_, vergiTur_);
    ClsMssgHstry otoMesajlar;
    GonderimMesajlari gm(otoMesajlar);
    WindowKit::BusyCursor kum;
    // The writer's messages are gathered through gm and shown only when it reports failure. It
    // receives both amounts of the declaration, the first and the second.
    if (!gonderimOtoYazici()(gonderimFirma("OTO_Dizin"), mukKod, MdlQuxorGenel::BYN_VrgEnt_IdToCode(id, tarih), id, tarih,
                              BeyanTutar(false), &gm, BeyanTutar(true)))
        otoMesajlar.mssgShowMsgBox(windowTitle());
}

// Returns true only when the file has been written. A refused overwrite and a failed write both
// give false, which keeps MNU_XML from posting the amount.
bool FrmQxrBeyan::ps_xxx_xmlFileSave(const QString &metin, const QString &surum, const QString &uzanti)
{
    QX_TRACE("FrmQxrBeyan", "ps_xxx_xmlFileSave");
    const QDate ilk = DonemIlkTarih(1).isValid() ? DonemIlkTarih(1) : DonemIlkTarih();
    const QDate son = DonemSonTarih(1).isValid() ? DonemSonTarih(1) : DonemSonTarih();
    // Folder and file name are joined with nothing between them, so klasor() has to bring the
    // closing separator.
    const QString yol = BeyanGonderim::klasor() +
                        BeyanGonderim::dosyaAdi(BeyanGonderim::dosyaAdiFirmadan(acilis_.modulAdi, surum, ilk, son), uzanti);
    // A file of the same name is an earlier declaration: replaced only when the user says so.
    if (QFileInfo::exists(yol) &&
        qx::showMessage(QFileInfo(yol).fileName() + gnd(" dosyası var. Üzerine yazılsın mı?"), windowTitle(), qx::MsgYesNo,
                        qx::IconQuestion) != qx::ResYes)
        return false;
    QString hataMetni;
    if (!BeyanGonderim::dosyaYaz(yol, metin, &hataMetni)) {
        hata(hataMetni);
        return false;
    }
    // Set only after a successful write, so a failed attempt leaves the previous path in place.
    sonDosya_ = yol;
    MdlWQForm::MsgBoxEX(gnd("Seçili döneme ait XML dosyası oluşturuldu."), QString(), QString(), windowTitle(), 0, 64, 7,
                        std::nullopt, 1, true);
    return true;
}

void FrmQxrBeyan::ps_xxx_dftrBynProcess(const QString &metin)
{
    Q_UNUSED(metin);
    if (acilis_.defter != BeyanTur::GenelMuhasebe)
        MdlWQForm::gNotInThisVersion(gnd("Defter Beyan Sistemine Gönderim"), windowTitle());
}

QString FrmQxrBeyan::pf_str_gonderimMenu()
{
    // The pilot list is read once per window. The mark is set before the reading, so an empty
    // parameter is not asked for again; it leaves a null node for the rule.
    if (!pilotOkundu_) {
        pilotOkundu_ = true;
        const QString doc = MdlQuxorGenel::APP_parameter(QStringLiteral("beyanname"), QStringLiteral("byn_pilotIller"));
        pilot_ = doc.trimmed().isEmpty() ? qx::formats::XmlNode::null() : mdlChlString::puXmlLoad_obj(doc);
    }
    return BeyanGonderim::pf_str_gonderimMenu(tip_, pilot_, gonderimFirma("Vergi Daire Kodu"), mdlQuxorDB::puYil_int(),
                                              DonemNo());
}

void FrmQxrBeyan::prGonderimMenuAyarla()
{
    // The portal item excludes the file item. Without the portal the file item must still pass the
    // menu rule of kind, ledger and variant, so both can be hidden but never both shown.
    const bool portal = pf_str_gonderimMenu() == QLatin1String("menu_jsonPost");
    if (QAction *a = action(QStringLiteral("XML")))
        a->setVisible(!portal && BeyanTur::menuGorunur(QStringLiteral("XML"), tip_, acilis_.defter, vergiTur_));
    if (QAction *a = action(QStringLiteral("menu_jsonPost")))
        a->setVisible(portal);
}

QString FrmQxrBeyan::pf_str_eBeyanApiKey() const
{
    return BeyanGonderim::pf_str_eBeyanApiKey(gonderimFirma("SM Kullanıcı Kodu"));
}

double FrmQxrBeyan::BeyanTutar(bool ikinci) const
{
    return BeyanGonderim::BeyanTutar(mdlQuxorDB::puCn_ado(1), tip_, vergiTur_, DonemNo(), ikinci);
}

// With gonder 1 the text is posted; any other value stops after the clipboard copy.
void FrmQxrBeyan::prPortalPost(int gonder)
{
    QX_TRACE("FrmQxrBeyan", "prPortalPost");
    const QString kod = BeyanGonderim::portalKodu(tip_);
    QString metin;
    {
        WindowKit::BusyCursor kum;
        // A kind without a portal code builds no text, so nothing is sent for it.
        if (!kod.isEmpty() && beyanMetniVar())
            metin = beyanMetni(BeyanDongu::PortalJson);
    }
    mdlMainLibrary::gs_xxx_clipboardSetText(metin);
    if (gonder != 1 || metin.isEmpty())
        return;
    QString cevap, alt;
    {
        WindowKit::BusyCursor kum;
        // The result is judged by cevap alone: an empty answer is replaced below by a text about
        // the connection or the portal.
        mdlWebApiQuxor::puBeyannameGonder_int(kod, metin, pf_str_eBeyanApiKey(), cevap);
    }
    if (cevap.isEmpty()) {
        cevap = gnd("İnternet bağlantısı veya ilgili portal hatası.");
        alt = gnd("Daha sonra tekrar deneyin.");
    }
    MdlWQForm::MsgBoxEX(cevap, QString(), alt, windowTitle(), 0, 64);
}
