#include "oto/MdlOto_Mukellef.h"

#include "oto/FrmOto_Ana.h"
#include "oto/OtoRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QPointer>

namespace OtoMukellef {
namespace {

constexpr int kKind = 6;

ListHandler &handler()
{
    static ListHandler h;
    return h;
}

QPointer<FrmQxrMukListe> &listPtr()
{
    static QPointer<FrmQxrMukListe> w;
    return w;
}

// The office list of the run, kept between switches (it remembers the last
// choice); one made over another data root is made again.
FrmQxrMukListe *officeList()
{
    QPointer<FrmQxrMukListe> &w = listPtr();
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

ListChoice askList()
{
    if (handler())
        return handler()();
    FrmQxrMukListe *w = officeList();
    w->RefResh_MUK();
    ListChoice c{w->Tag(), {}, {}, {}, 0};
    if (c.tag == QStringLiteral("Dizin Bulunamadı"))
        return c;
    w->exec();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Mükellef Seçildi"))
        c = {c.tag, w->MukDIR(), w->MukDOS(), w->AktifMUK(false), w->AktifYIL()};
    return c;
}

// The office's own record as the firm values; the working year as the
// date window of the office's windows.
void reloadOffice()
{
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    const int year = mdlQuxorDB::puYil_int();
    MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(year, 1, 1)), qx::dayNumber(QDate(year, 12, 31)), QVariant());
}

}  // namespace

ListHandler setListHandler(ListHandler h)
{
    ListHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void listeKapat() { delete listPtr().data(); }

QString gsMukellef_Degistir(bool &changed, FrmOto_Ana *main)
{
    QX_TRACE("MdlOto", "gsMukellef_Degistir");
    changed = false;
    const QString before = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
    const int month = mdlOlmazsaOlmaz::giTrhOnarAy();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    MdlQuxorGenel::MinMaxDate().month = 0;
    const ListChoice c = askList();
    if (c.tag == QStringLiteral("Dizin Bulunamadı") || MdlCtlForm::puQuit_bln())
        return QString();
    if (c.tag.isEmpty()) {
        // Left without a choice: the office stays, and so does the month.
        mdlOlmazsaOlmaz::gTrhOnarAy_Set(month);
        MdlQuxorGenel::MinMaxDate().month = qint16(month);
        if (!mdlQuxorDB::puMukDos_str().isEmpty())
            reloadOffice();
        return QString();
    }
    if (c.tag != QStringLiteral("Mükellef Seçildi"))
        return QString();
    mdlQuxorDB::puYilSet(c.year);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
    if (!mdlQuxorDB::puMukDirSet(c.mukDir) || !mdlQuxorDB::puMukDosSet(c.mukDos))
        return QString();
    reloadOffice();
    changed = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() != before;
    if (changed) {
        OtoRun::kasaTarihiOku(mdlQuxorDB::puMukDir_str());
        mdlQuxorDB::puMukIncFilesDelete();
    }
    if (main)
        main->MenuEnabled();
    return c.aktifMuk + QStringLiteral(" [") + QString::number(c.year) + QLatin1Char(']');
}

bool gMukSecim(FrmOto_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, main);
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

}  // namespace OtoMukellef
