/*
 * Gives report windows their period fields, dot-matrix choice, template choice and run. The
 * module's template list and period check are optional: without the first no template is found,
 * without the second every period passes. addPeriod has to run before readPeriod or showPeriod, as
 * it creates the two fields they use.
 */
#include "reports/ReportWindow.h"

#include "common/data/broker/mdlQuxorDB.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

namespace {
const QString kDmx = QStringLiteral("DMX_Me");
}

ReportWindow::ReportWindow(QWidget *parent, const Module &module, const QString &reportName)
    : ModuleWindow(parent, module), module_(module), reportName_(reportName)
{
}

void ReportWindow::addPeriod(QFormLayout *card, QWidget *box, PeriodBound bound, const QString &lastCaption)
{
    const int year = mdlQuxorDB::puYil_int();
    // The key stays "Son Tarih" even when lastCaption differs, so kartAlan finds the field
    // whatever its caption.
    for (auto [out, key, caption] : {std::tuple{&ilkTarih_, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih")},
                                     std::tuple{&sonTarih_, QStringLiteral("Son Tarih"), lastCaption}}) {
        *out = new CtlDateBox(box);
        (*out)->setObjectName(key);
        // Typed dates stay inside the working year.
        if (bound == WorkingYear && year > 0)
            (*out)->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
        fields_.insert(key, *out);
        card->addRow(caption, *out);
    }
}

void ReportWindow::addCaption(QFormLayout *card, QWidget *box, const QString &text)
{
    auto *l = new QLabel(text, box);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    card->addRow(l);
}

bool ReportWindow::periodCheck(const QDate &first, const QDate &last) const
{
    return !module_.checkPeriod || module_.checkPeriod(first, last);
}

void ReportWindow::onlyWith(QCheckBox *dependent, QCheckBox *on)
{
    const QSignalBlocker quiet(dependent);
    // Ticking `on` again enables the dependent box but does not bring its earlier tick back.
    if (!on->isChecked())
        dependent->setChecked(false);
    dependent->setEnabled(on->isChecked());
}

QAction *ReportWindow::addDmxItem(QMenu *menu) { return addItem(menu, kDmx, QStringLiteral("Nokta Vuruşlu"), {}, true); }

bool ReportWindow::showDmxItem()
{
    const bool on = module_.templates && !module_.templates(reportName_, true).isEmpty();
    if (QAction *a = action(kDmx))
        a->setVisible(on);
    return on;
}

bool ReportWindow::dmx() const
{
    const QAction *a = action(kDmx);
    // A tick on a hidden item does not count, so the ordinary templates are used when no
    // dot-matrix one exists.
    return a && a->isVisible() && a->isChecked();
}

QString ReportWindow::chooseTemplate()
{
    // A missing template list becomes an empty one, and chooseReportTemplate then tells that no
    // file was found.
    return chooseReportTemplate(module_.templates ? module_.templates(reportName_, dmx()) : QStringList(), this);
}

bool ReportWindow::runReport(const ReportJob &job, ReportOutput output, const ReportTarget &target)
{
    // The `::` is needed: this method hides the free function of the same name, and the call would
    // not compile without it.
    return ::runReport(job, this, output, target);
}

#include "moc_ReportWindow.cpp"
