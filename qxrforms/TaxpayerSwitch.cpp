#include "qxrforms/TaxpayerSwitch.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "ui/forms/MdlCtlForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace quxor {

namespace {

TaxpayerListHandler &listHandler()
{
    static TaxpayerListHandler h;
    return h;
}

QPointer<FrmQxrMukListe> &listPointer()
{
    static QPointer<FrmQxrMukListe> w;
    return w;
}

FrmQxrMukListe *listWindow(int kind)
{
    QPointer<FrmQxrMukListe> &w = listPointer();
    // A list made over another data root (or for another module) would offer
    // that root's taxpayers.
    if (w && !w->isVisible() && w->moduleDir() != mdlQuxorDB::puModulDir_str(kind))
        delete w.data();
    if (!w) {
        w = new FrmQxrMukListe(kind, qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w->setProperty("quxorModule", kind);
        if (!w->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, &QObject::deleteLater);
    }
    return w;
}

}  // namespace

TaxpayerListHandler setTaxpayerListHandler(TaxpayerListHandler h)
{
    TaxpayerListHandler old = std::move(listHandler());
    listHandler() = std::move(h);
    return old;
}

TaxpayerListHandler choosesTaxpayer(const QString &mukDir, const QString &mukDos, int year, const QString &name)
{
    return [=](bool, const QString &) {
        TaxpayerChoice c;
        c.tag = QStringLiteral("Mükellef Seçildi");
        c.mukDir = mukDir;
        c.mukDos = mukDos;
        c.year = year;
        c.aktifMuk = name;
        return c;
    };
}

TaxpayerChoice showTaxpayerList(int kind, bool copyMode, const QString &caption)
{
    if (listHandler())
        return listHandler()(copyMode, caption);
    TaxpayerChoice c;
    FrmQxrMukListe *w = listWindow(kind);
    if (copyMode)
        w->DataCopyOrMove(true, caption);
    w->RefResh_MUK();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Dizin Bulunamadı"))
        return c;
    w->exec();
    c.tag = w->Tag();
    if (c.tag == QStringLiteral("Mükellef Seçildi")) {
        c.mukDir = w->MukDIR();
        c.mukDos = w->MukDOS();
        c.year = w->AktifYIL();
        c.aktifMuk = w->AktifMUK(false);
        c.month = w->AktifAY();
    }
    if (copyMode)
        w->DataCopyOrMove(false, QString());
    return c;
}

void closeTaxpayerList() { delete listPointer().data(); }

QString pickTaxpayer(int kind, QString &folder, QString &file, const QString &caption)
{
    const TaxpayerChoice c = showTaxpayerList(kind, true, caption);
    if (MdlCtlForm::puQuit_bln() || c.tag != QStringLiteral("Mükellef Seçildi"))
        return QString();
    folder = c.mukDir;
    file = c.mukDos;
    return c.aktifMuk;
}

QString switchTaxpayer(bool &changed, const TaxpayerSwitch &how)
{
    changed = false;
    const QString oldPlace = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
    const int oldMonth = mdlOlmazsaOlmaz::giTrhOnarAy();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    if (how.periodMonthFollows)
        MdlQuxorGenel::MinMaxDate().month = 0;
    QString title;
    const TaxpayerChoice c = showTaxpayerList(how.kind);
    if (c.tag == QStringLiteral("Dizin Bulunamadı") || MdlCtlForm::puQuit_bln())
        return title;
    if (c.tag == QStringLiteral("Sonlandır"))
        return title;
    if (c.tag == QStringLiteral("Mükellef Seçildi")) {
        const int oldYear = mdlQuxorDB::puYil_int(), oldRepairYear = mdlOlmazsaOlmaz::giTrhOnarYil();
        const QString oldDir = mdlQuxorDB::puMukDir_str(), oldDos = mdlQuxorDB::puMukDos_str();
        // Year, folder, file: each setter closes the taxpayer's connections on a change.
        mdlQuxorDB::puYilSet(c.year);
        mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
        if (mdlQuxorDB::puMukDirSet(c.mukDir) && mdlQuxorDB::puMukDosSet(c.mukDos)) {
            if (mdlQuxorDB::puCn_ado(1)) {
                title = c.aktifMuk + QStringLiteral(" [") + QString::number(c.year) + QLatin1Char(']');
                changed = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() != oldPlace;
            } else {
                // The year file can be neither opened nor repaired (its open
                // said so, once): the taxpayer and month before stay, and
                // nothing reads or writes the broken file again.
                mdlQuxorDB::puYilSet(oldYear);
                mdlOlmazsaOlmaz::gTrhOnarYil_Set(oldRepairYear);
                (void)mdlQuxorDB::puMukDirSet(oldDir);
                (void)mdlQuxorDB::puMukDosSet(oldDos);
                mdlOlmazsaOlmaz::gTrhOnarAy_Set(oldMonth);
                if (how.periodMonthFollows)
                    MdlQuxorGenel::MinMaxDate().month = qint16(oldMonth);
            }
        }
    } else if (c.tag.isEmpty()) {
        // Closed without a choice: the taxpayer stays, and so does its month.
        mdlOlmazsaOlmaz::gTrhOnarAy_Set(oldMonth);
        if (how.periodMonthFollows)
            MdlQuxorGenel::MinMaxDate().month = qint16(oldMonth);
    }
    if (!mdlQuxorDB::puMukDir_str().isEmpty() && !mdlQuxorDB::puMukDos_str().isEmpty()) {
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
        // A missing firm row says what failed itself and clears the window.
        if (how.firmPeriod)
            (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
        if (how.firmLoaded)
            how.firmLoaded();
        if (how.chosen && !title.isEmpty())
            how.chosen(changed);
    }
    if (changed)
        mdlQuxorDB::puMukIncFilesDelete();
    return title;
}

}  // namespace quxor
