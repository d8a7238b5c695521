#include "prs/MdlPersonel_Mukellef.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace MdlPersonel {

namespace {

constexpr int kKind = 4;

ListHandler &handler()
{
    static ListHandler h;
    return h;
}

MainHooks &hooks()
{
    static MainHooks h;
    return h;
}

QPointer<FrmQxrMukListe> &listPointer()
{
    static QPointer<FrmQxrMukListe> w;
    return w;
}

// The module's one employer list (its remembered choice lives in it).
FrmQxrMukListe *listWindow()
{
    QPointer<FrmQxrMukListe> &w = listPointer();
    if (w && !w->isVisible() && w->moduleDir() != mdlQuxorDB::puModulDir_str(kKind))
        delete w.data();
    if (!w) {
        w = new FrmQxrMukListe(kKind, qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        if (!w->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, &QObject::deleteLater);
    }
    return w;
}

ListChoice showList(bool copyMode, const QString &caption)
{
    if (handler())
        return handler()(copyMode, caption);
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
        c.month = w->AktifAY();
        c.name = w->AktifMUK(false);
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

void puListeKapat() { delete listPointer().data(); }

void setMainHooks(MainHooks h) { hooks() = std::move(h); }

QString puDurumYazisi_str(const QString &name)
{
    const qint16 m = MdlQuxorGenel::MinMaxDate().month;
    return name + QStringLiteral(" [") + QString::number(mdlQuxorDB::puYil_int())
           + (m >= 1 && m <= 12 ? QStringLiteral(" - ") + mdlMainLibrary::monthNameTr(m) : QString()) + u']';
}

QString gsMukellef_Degistir(bool &changed)
{
    QX_TRACE("MdlPersonel", "gsMukellef_Degistir");
    const QString before = puIsverenAnahtar_str();
    const qint16 monthBefore = MdlQuxorGenel::MinMaxDate().month;
    const ListChoice c = showList(false, QString());
    if (c.tag == QStringLiteral("Dizin Bulunamadı"))
        return QString();
    EmployerSwitch s;
    if (!MdlCtlForm::puQuit_bln()) {
        EmployerChoice choice;
        choice.tag = c.tag;
        choice.year = c.year;
        choice.mukDir = c.mukDir;
        choice.mukDos = c.mukDos;
        choice.month = c.month;
        s = puIsverenSecimUygula(choice, before, monthBefore,
                                 [](qint16 m) { FrmQxrMukListe::setPrsRememberedMonth(m); });
        if (s.ok && c.tag == QStringLiteral("Mükellef Seçildi"))
            mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
        if (!s.ok)
            MdlWQForm::MsgBoxEX(s.error, QString(), QString(), QStringLiteral("Personel"), 0, 16);
        if (s.changed)
            changed = true;
    }
    if (MdlQuxorGenel::firmValues() && hooks().setDepEnable)
        hooks().setDepEnable(puDepEnable_bln(MdlQuxorGenel::firmValues().get(), mdlQuxorDB::puYil_int()));
    if (!s.ok || c.tag != QStringLiteral("Mükellef Seçildi") || !s.firmLoaded)
        return QString();
    // The main window shows the employer in its status bar and heading alike,
    // from the start's switch as from a later one.
    const QString text = puDurumYazisi_str(c.name);
    if (hooks().setStatusCaption)
        hooks().setStatusCaption(text);
    return text;
}

bool gMukSecim()
{
    bool changed = false;
    (void)gsMukellef_Degistir(changed);
    return changed;
}

QString puTransferIsveren_str(QString &folder, QString &file)
{
    QX_TRACE("MdlPersonel", "puTransferIsveren_str");
    const ListChoice c = showList(true, QStringLiteral("Taşınacak İşveren Seçimi"));
    if (MdlCtlForm::puQuit_bln() || c.tag != QStringLiteral("Mükellef Seçildi"))
        return QString();
    folder = c.mukDir;
    file = c.mukDos;
    return c.name;
}

}  // namespace MdlPersonel
