#pragma once
// "İşletme Defteri": the business book for a date range, one under the
// other or side by side, as a draft or as the official book, through the
// "ISL_Defter" template; after a printed official book the range's last
// day may be confirmed as the official print date.

#include "isl/core/IslRprDefter.h"

#include "reports/ReportWindow.h"

class ModuleMainWindow;
class QCheckBox;

class FrmIslRprDefter : public ReportWindow
{
    Q_OBJECT
public:
    explicit FrmIslRprDefter(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    IslRprDefter::Secenek secenek() const;
    void setSecenek(const IslRprDefter::Secenek &s);
    QDate ilkTarih() const { return ilkTarih_->date(); }
    QDate sonTarih() const { return sonTarih_->date(); }
    void setAralik(const QDate &ilk, const QDate &son);

    // The book for the item key (draft or official); after a printed
    // official book the question of the official date.
    void DefterDokum(const QString &key);
    // The card from the period window and the kept options.
    void GridOku();

    // Opens the window over the main window; the book it closed towards after.
    static void ac(ModuleMainWindow *main);

protected:
    void saveOptions() override;

private:
    void buildUi();
    void kartDegisti();
    void hata(const QString &text);
    // One layout's print; true only for an official book the preview printed.
    [[nodiscard]] bool dokum(bool alt, bool resmi);

    ModuleMainWindow *main_ = nullptr;
    QCheckBox *tipi_ = nullptr, *oncelik_ = nullptr, *aylik_ = nullptr, *harmanla_ = nullptr;
    bool loading_ = false;
};
