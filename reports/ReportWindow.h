#pragma once
// The base of a module's report windows, on the module window: the period
// card ("İlk Tarih" and "Son Tarih", kept in the working year where the
// report asks), the module's check of the period, the dot-matrix item
// "Nokta Vuruşlu" and the run of the report through the driver, its
// template chosen among the report's files. A report window adds its card's
// other fields, its report data and its variables.

#include "reports/ReportJob.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/forms/WindowKit.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include "ui/forms/CtlDateBox.h"

class QCheckBox;
class QFormLayout;

class ReportWindow : public ModuleWindow
{
    Q_OBJECT
public:
    struct Module : ModuleWindow::Module
    {
        // The template files of a report, the dot-matrix ones or the others.
        QStringList (*templates)(const QString &reportName, bool dmx) = nullptr;
        // The module's check of a period before a report is built; false
        // (after telling why) when the report must not be built.
        bool (*checkPeriod)(const QDate &first, const QDate &last) = nullptr;
    };

    // `reportName` is the companion's report name (the templates' first part).
    ReportWindow(QWidget *parent, const Module &module, const QString &reportName);

    const QString &reportName() const { return reportName_; }
    // The card field of a key ("İlk Tarih", "Son Tarih", …).
    QWidget *kartAlan(const QString &key) const { return fields_.value(key); }

protected:
    enum PeriodBound { AnyDate, WorkingYear };
    // The two dates as rows of the card, keyed "İlk Tarih" and "Son Tarih".
    void addPeriod(QFormLayout *card, QWidget *box, PeriodBound bound,
                   const QString &lastCaption = QStringLiteral("Son Tarih"));
    // A group caption between the card's rows (bold, the whole width).
    static void addCaption(QFormLayout *card, QWidget *box, const QString &text);
    [[nodiscard]] bool periodCheck(const QDate &first, const QDate &last) const;
    // The period between the card and a card record with `ilkTarih` and `sonTarih`.
    template <class Kart>
    void readPeriod(Kart &k) const
    {
        k.ilkTarih = ilkTarih_->date();
        k.sonTarih = sonTarih_->date();
    }
    template <class Kart>
    void showPeriod(const Kart &k)
    {
        ilkTarih_->setDate(k.ilkTarih);
        sonTarih_->setDate(k.sonTarih);
    }
    // `dependent` is offered only while `on` is ticked, and goes off with it
    // (quietly: its own change handler does not run).
    static void onlyWith(QCheckBox *dependent, QCheckBox *on);
    // "Nokta Vuruşlu": shown only while a dot-matrix template exists.
    QAction *addDmxItem(QMenu *menu);
    // Shows the item as the templates say; true when there is one.
    bool showDmxItem();
    [[nodiscard]] bool dmx() const;
    // The template of the report for the dot-matrix choice ("" after telling why).
    QString chooseTemplate();
    [[nodiscard]] bool runReport(const ReportJob &job, ReportOutput output = ReportOutput::Preview,
                   const ReportTarget &target = ReportTarget());

    QHash<QString, QWidget *> fields_;
    CtlDateBox *ilkTarih_ = nullptr, *sonTarih_ = nullptr;

private:
    Module module_;
    QString reportName_;
};
