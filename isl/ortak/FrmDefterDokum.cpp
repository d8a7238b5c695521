/*
 * Carries the shared flow of a book print: kartOku() fills the card, dokum() checks the range and
 * calls the derived window's yazdir(), and onizle() previews the work file and reports whether an
 * official book was printed. That result is meant to travel back through yazdir() to dokum(),
 * which then asks about the official date. The options pass through secenek() and setSecenek(), so
 * the derived window decides which controls hold them.
 */
#include "isl/ortak/FrmDefterDokum.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/engine/ReportObjects.h"

#include <QtWidgets/QCheckBox>

DefterDokumWindow::DefterDokumWindow(QWidget *parent, const Module &module, const QString &reportName, const QString &firmaTablo,
                                     const Metinler &metinler)
    : ReportWindow(parent, module, reportName), firmaTablo_(firmaTablo), metinler_(metinler)
{
}

void DefterDokumWindow::setAralik(const QDate &ilk, const QDate &son)
{
    ilkTarih_->setDate(ilk);
    sonTarih_->setDate(son);
}

void DefterDokumWindow::kartOku()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    // On failure the card keeps the dates and options it had.
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true))
        return;  // it said what failed
    // Another taxpayer's year moves the card's bounds with it.
    if (const int year = mdlQuxorDB::puYil_int(); year > 0)
        for (CtlDateBox *b : {ilkTarih_, sonTarih_})
            b->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    const auto &w = MdlQuxorGenel::MinMaxDate();
    setAralik(DefterDokum::ilkTarih(w.minDate, w.officialDate), qx::dateOfDayNumber(w.maxDate));
    setSecenek(DefterDokum::PRMGet(cn));
}

void DefterDokumWindow::saveOptions()
{
    if (!DefterDokum::secenekYaz(mdlQuxorDB::puCn_ado(1), secenek()))
        hata(QStringLiteral("Defter seçenekleri kaydedilemedi."));
}

void DefterDokumWindow::hata(const QString &text)
{
    qx::MessageRequest m;
    m.text = text;
    m.title = windowTitle();
    m.icon = qx::IconCritical;
    m.source = objectName();
    qx::showMessage(m);
}

void DefterDokumWindow::kartKurallari(QWidget *oncelik, QCheckBox *harmanla, bool alt, bool aylik)
{
    oncelik->setEnabled(alt);
    if (!aylik) {
        // The blocker keeps this automatic clearing from firing the box's change handlers, which
        // could call back into these rules.
        const QSignalBlocker quiet(harmanla);
        harmanla->setChecked(false);
    }
    harmanla->setEnabled(alt && aylik);
}

void DefterDokumWindow::dokum(bool resmi)
{
    ilkTarih_->clearFocus();  // a date being typed is taken as it stands
    sonTarih_->clearFocus();
    // A range of one day passes; only a last day before the first is refused.
    if (sonTarih() < ilkTarih()) {
        qx::MessageRequest m;
        m.text = metinler_.aralikHatasi;
        m.title = windowTitle();
        m.icon = qx::IconExclamation;
        m.source = objectName();
        qx::showMessage(m);
        return;
    }
    // yazdir() gives false for a draft and for an official book that was not printed, so neither
    // reaches the date question.
    if (!yazdir(resmi))
        return;
    const QDate son = sonTarih();
    if (!reportQuestion(windowTitle(), metinler_.resmiSoru.arg(son.toString(QStringLiteral("dd.MM.yyyy"))), objectName()))
        return;
    QString error;
    if (!DefterDokum::resmiTarihYaz(mdlQuxorDB::puCn_ado(1), firmaTablo_, son, &error))
        hata(error);
}

bool DefterDokumWindow::onizle(ReportJob job, const QString &path, bool alt, bool aylik, bool resmi)
{
    job.database = path;
    job.adjust = [alt, aylik](qxr::Report &r) {
        // With alt true ALT shows and YAN hides, with alt false the reverse; an object the
        // template lacks is skipped.
        for (const char *page : {"ALT", "YAN"})
            if (qxr::ReportObject *p = r.find(QString::fromLatin1(page)))
                p->visible = (QByteArray(page) == "ALT") == alt;
        for (const char *band : {"GHA", "GHY"})
            if (qxr::ReportObject *b = r.find(QString::fromLatin1(band)))
                b->visible = aylik;
    };
    const bool printed = runReport(job);  // a failure was told by the driver
    (void)qx::DbConnection::remove(path, mdlDBVersion::engine());  // the work file goes once the preview closed
    // The print result was kept above because the file is removed whatever the outcome.
    return resmi && printed;
}

#include "moc_FrmDefterDokum.cpp"
