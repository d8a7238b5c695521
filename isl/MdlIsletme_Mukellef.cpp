#include "isl/MdlIsletme_Mukellef.h"

#include "isl/FrmIsl_Ana.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace IslMukellef {
namespace {

constexpr int kKind = 2;

ListHandler &handler()
{
    static ListHandler h;
    return h;
}

// The list window of the run, kept between switches (its remembered choice
// lives in it); one made over another data root is made again.
FrmQxrMukListe *listWindow()
{
    static QPointer<FrmQxrMukListe> w;
    if (w && !w->isVisible() && w->moduleDir() != mdlQuxorDB::puModulDir_str(kKind))
        delete w.data();
    if (!w) {
        w = new FrmQxrMukListe(kKind, qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w->setProperty("quxorModule", kKind);
        if (!w->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, &QObject::deleteLater);
    }
    return w;
}

ListChoice showList()
{
    if (handler())
        return handler()();
    ListChoice c;
    FrmQxrMukListe *w = listWindow();
    w->RefResh_MUK();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Dizin Bulunamadı"))
        return c;
    w->exec();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Mükellef Seçildi")) {
        c.year = w->AktifYIL();
        c.mukDir = w->MukDIR();
        c.mukDos = w->MukDOS();
        c.aktifMuk = w->AktifMUK(false);
    }
    return c;
}

}  // namespace

ListHandler setListHandler(ListHandler h)
{
    ListHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString gsMukellef_Degistir(bool &changed, FrmIsl_Ana *main)
{
    QX_TRACE("MdlIsletme", "gsMukellef_Degistir");
    changed = false;
    const QString oldPlace = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
    const int oldMonth = mdlOlmazsaOlmaz::giTrhOnarAy();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    MdlQuxorGenel::MinMaxDate().month = 0;
    QString title;
    const ListChoice c = showList();
    if (c.tag != QStringLiteral("Dizin Bulunamadı") && !MdlCtlForm::puQuit_bln()) {
        if (c.tag == QStringLiteral("Mükellef Seçildi")) {
            // Year, folder, file: each setter closes the taxpayer's connections on a change.
            mdlQuxorDB::puYilSet(c.year);
            mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
            if (mdlQuxorDB::puMukDirSet(c.mukDir) && mdlQuxorDB::puMukDosSet(c.mukDos)) {
                title = c.aktifMuk + QStringLiteral(" [") + QString::number(c.year) + QLatin1Char(']');
                changed = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() != oldPlace;
            }
        } else if (c.tag == QStringLiteral("Sonlandır")) {
            return QString();
        } else if (c.tag.isEmpty()) {
            // Closed without a choice: the taxpayer stays, and so does its month.
            mdlOlmazsaOlmaz::gTrhOnarAy_Set(oldMonth);
            MdlQuxorGenel::MinMaxDate().month = qint16(oldMonth);
        }
        if (!mdlQuxorDB::puMukDir_str().isEmpty() && !mdlQuxorDB::puMukDos_str().isEmpty()) {
            MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
            (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);  // it says what failed itself
            if (main)
                main->yilVeFirmaKurallari();
        }
    }
    if (changed)
        mdlQuxorDB::puMukIncFilesDelete();
    return title;
}

bool gMukSecim(FrmIsl_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, main);
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

}  // namespace IslMukellef
