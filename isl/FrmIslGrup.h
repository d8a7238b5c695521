#pragma once
// The book groups window in its four modes: 1 registration ("Grup Kayıt
// İşlemleri"), 2 opening figures ("Dönembaşı Grup Girişleri"), 3 the
// period-end figures of the quarter of the date ("Dönemsonu Grup
// Girişleri"), 4 the report up to the date ("Grup Raporları").

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>

#include <memory>

class DbGridConnection;
class GridControl;
class clsGridEX;

class FrmIslGrup : public ModuleWindow
{
    Q_OBJECT
public:
    FrmIslGrup(int mode, const QDate &sonTarih, QWidget *parent = nullptr);
    ~FrmIslGrup() override;

    int mode() const { return mode_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    bool load();
    void menuClick(const QString &key) override;
    // The print preview: 0 the groups grid, 1 the current group's rows
    // (the first group when no row is current).
    void OnIzle(int kind);

    // Opens the window modally over `parent` in a mode; the report and the
    // period-end figures up to the last day of the period window.
    static void ac(int mode, QWidget *parent);

protected:
    void closing() override;

private:
    void FormLoad_Kayit();
    void FormLoad_DBasi();
    void FormLoad_DSonu();
    bool FormLoad_Incele();
    void columns(const QStringList &shown);
    void detayMenusu();

    int mode_;
    QDate sonTarih_;
    qx::DbConnectionPtr cn_, tmp_;
    QString tmpPath_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
};
