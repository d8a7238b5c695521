#pragma once
// The base of the ledgers' book-print windows: the card's period from the
// period window (starting the day after the official print date) and the
// four print options kept in the year file, the rules between the options,
// the reversed range refused, one layout's page of the template previewed
// over the print work file (removed afterwards), and after a printed
// official book the question that stores the official print date.

#include "isl/ortak/core/DefterDokum.h"

#include "reports/ReportWindow.h"

class QCheckBox;

class DefterDokumWindow : public ReportWindow
{
    Q_OBJECT
public:
    struct Metinler {
        QString aralikHatasi;  // the reversed range
        QString resmiSoru;     // the official-date question, %1 the range's last day
    };

    virtual DefterDokum::Secenek secenek() const = 0;
    virtual void setSecenek(const DefterDokum::Secenek &s) = 0;
    QDate ilkTarih() const { return ilkTarih_->date(); }
    QDate sonTarih() const { return sonTarih_->date(); }
    void setAralik(const QDate &ilk, const QDate &son);

protected:
    // `firmaTablo`: the ledger's firm table that keeps the official print date.
    DefterDokumWindow(QWidget *parent, const Module &module, const QString &reportName, const QString &firmaTablo,
                      const Metinler &metinler);

    // The card from the period window of the year and the kept options.
    void kartOku();
    void saveOptions() override;
    void hata(const QString &text);
    // `oncelik` only for the one-under-the-other book; `harmanla` only for
    // a monthly one of it, and off when the book is not monthly.
    void kartKurallari(QWidget *oncelik, QCheckBox *harmanla, bool alt, bool aylik);
    // The book of a print key: the range checked, the layout printed, and
    // after a printed official book the question of the official date.
    void dokum(bool resmi);
    // The chosen layout's print; true only for an official book the preview printed.
    [[nodiscard]] virtual bool yazdir(bool resmi) = 0;
    // `job` previewed over the work file `path` (then removed), showing the
    // layout's page and the month bands of a monthly book; true only for an
    // official book the preview printed.
    [[nodiscard]] bool onizle(ReportJob job, const QString &path, bool alt, bool aylik, bool resmi);

    bool loading_ = false;

private:
    QString firmaTablo_;
    Metinler metinler_;
};
