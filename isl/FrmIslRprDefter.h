#pragma once
// "İşletme Defteri": the business book for a date range, one under the
// other or side by side, as a draft or as the official book, through the
// "ISL_Defter" template; after a printed official book the range's last
// day may be confirmed as the official print date.

#include "isl/core/IslRprDefter.h"

#include "isl/ortak/FrmDefterDokum.h"

class ModuleMainWindow;
class QCheckBox;

class FrmIslRprDefter : public DefterDokumWindow
{
    Q_OBJECT
public:
    explicit FrmIslRprDefter(ModuleMainWindow *main = nullptr, QWidget *parent = nullptr);

    void menuClick(const QString &key) override;

    IslRprDefter::Secenek secenek() const override;
    void setSecenek(const IslRprDefter::Secenek &s) override;

    // Opens the window over the main window; the book it closed towards after.
    static void ac(ModuleMainWindow *main);

protected:
    [[nodiscard]] bool yazdir(bool resmi) override;

private:
    void buildUi();
    void kartDegisti();

    ModuleMainWindow *main_ = nullptr;
    QCheckBox *tipi_ = nullptr, *oncelik_ = nullptr, *aylik_ = nullptr, *harmanla_ = nullptr;
};
