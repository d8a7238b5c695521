#include "muh/MdlMuhasebe_Mukellef.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/core/MdlMuhasebe_Kira.h"

#include "muh/core/clsMihsap.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace MuhMukellef {
namespace {

constexpr int kKind = 3;

ListHandler &handler()
{
    static ListHandler h;
    return h;
}

// The module's taxpayer list window, loaded once per run and kept (its
// remembered choice lives in it); it goes with the main window.
FrmQxrMukListe *listWindow()
{
    static QPointer<FrmQxrMukListe> w;
    // A list made over another data root would offer that root's taxpayers.
    if (w && !w->isVisible() && w->moduleDir() != mdlQuxorDB::puModulDir_str(kKind))
        delete w.data();
    if (!w) {
        w = new FrmQxrMukListe(kKind, qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        if (!w->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, &QObject::deleteLater);
    }
    return w;
}

ListChoice defaultList(bool copyMode, const QString &caption)
{
    ListChoice c;
    FrmQxrMukListe *w = listWindow();
    if (copyMode)
        w->DataCopyOrMove(true, caption);
    w->RefResh_MUK();
    if (w->Tag() == QStringLiteral("Dizin Bulunamadı")) {
        c.tag = w->Tag();
        return c;
    }
    w->exec();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Mükellef Seçildi")) {
        c.mukDir = w->MukDIR();
        c.mukDos = w->MukDOS();
        c.year = w->AktifYIL();
        c.aktifMuk = w->AktifMUK(false);
    }
    if (copyMode)
        w->DataCopyOrMove(false, QString());
    return c;
}

}  // namespace

ListHandler setListHandler(ListHandler h)
{
    ListHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

ListChoice showList(bool copyMode, const QString &caption)
{
    return handler() ? handler()(copyMode, caption) : defaultList(copyMode, caption);
}

void applyFirmState(FrmMuh_Ana &main)
{
    using MdlQuxorGenel::firmValue;
    const bool rent = MdlMuhasebe::MUH_KiraVarMi();
    const QString integrator = firmValue(QString::fromUtf8("fld_00_edefterEntegratoræ")).toString();
    main.setKeyEnabled(QStringLiteral("Otomatik_Kira_Kayıtları"), rent);
    main.setKeyEnabled(QStringLiteral("Stok_Maliyet_Detay_Liste"),
                       firmValue(QStringLiteral("Stok Maliyet Yöntemi")).toInt() != 0);
    main.setKeyEnabled(QStringLiteral("menu_eDefterAlan"), integrator.isEmpty());
    main.setKeyEnabled(QStringLiteral("menu_eDefterSorgula"),
                       integrator.startsWith(QStringLiteral("UYUMSOFT"), Qt::CaseInsensitive));
    // The outside document service's settings belong to the firm now open.
    MdlMuhasebe::puMihsapYenile();
    main.setKeyEnabled(QStringLiteral("Transfer_Al_MuhasebeMisap"), MdlMuhasebe::puMihsap_obj()->pupAuthority_int() != 0);
    const QVariant stopaj = firmValue(QStringLiteral("Stopaj Dönem"));
    main.setKeyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi"), !(stopaj.isValid() && stopaj.toInt() == 9));
    main.gs_xxx_design();
}

QString gsMukellef_Degistir(bool &changed, int mode, FrmMuh_Ana *main)
{
    if (mode == -1) {
        changed = true;
        MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
        mdlQuxorDB::puMukIncFilesDelete();
        return QString();
    }
    changed = false;
    const QString oldDir = mdlQuxorDB::puMukDir_str();
    const QString oldDos = mdlQuxorDB::puMukDos_str();
    const int oldMonth = mdlOlmazsaOlmaz::giTrhOnarAy();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    QString result;
    const ListChoice c = showList(false, QString());
    if (c.tag != QStringLiteral("Dizin Bulunamadı") && !MdlCtlForm::puQuit_bln()) {
        if (c.tag == QStringLiteral("Mükellef Seçildi")) {
            mdlQuxorDB::puYilSet(c.year);
            mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
            const bool dirOk = mdlQuxorDB::puMukDirSet(c.mukDir);
            const bool dosOk = dirOk && mdlQuxorDB::puMukDosSet(c.mukDos);
            if (dirOk && dosOk) {
                result = c.aktifMuk + QStringLiteral(" [") + QString::number(c.year) + QLatin1Char(']');
                changed = (mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str()) != (oldDir + oldDos);
            }
        } else if (c.tag == QStringLiteral("Sonlandır")) {
            if (changed)
                mdlQuxorDB::puMukIncFilesDelete();
            return QString();
        } else if (c.tag.isEmpty()) {
            mdlOlmazsaOlmaz::gTrhOnarAy_Set(oldMonth);
        }
        if (!mdlQuxorDB::puMukDir_str().isEmpty() && !mdlQuxorDB::puMukDos_str().isEmpty()) {
            MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
            MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
            mdlOlmazsaOlmaz::gTrhOnarAy_Set(
                MdlQuxorGenel::MinMaxDateDefMonth(qint16(mdlOlmazsaOlmaz::giTrhOnarAy()), false));
            if (main)
                applyFirmState(*main);
        }
    }
    if (changed)
        mdlQuxorDB::puMukIncFilesDelete();
    return result;
}

bool gMukSecim(FrmMuh_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, 0, main);
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

QString gf_str_mukCopySelect(QString &folder, QString &file, const QString &caption)
{
    const ListChoice c = showList(true, caption);
    if (MdlCtlForm::puQuit_bln() || c.tag != QStringLiteral("Mükellef Seçildi"))
        return QString();
    folder = c.mukDir;
    file = c.mukDos;
    return c.aktifMuk;
}

}  // namespace MuhMukellef
