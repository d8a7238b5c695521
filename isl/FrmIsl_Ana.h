#pragma once
// The business ledger's main window ("Ana Menü"): the modules' main window
// with the ledger's key table (IslMenu), the year and firm rules of its
// commands, and the routing to the two books.

#include "ui/services/ModuleMainWindow.h"

#include <QtCore/QVariantList>

class FrmIsl_Ana : public ModuleMainWindow
{
    Q_OBJECT
public:
    explicit FrmIsl_Ana(QWidget *parent = nullptr);
    ~FrmIsl_Ana() override;

    // The commands the working year and the firm values show, hide, enable
    // and name; run at every taxpayer switch.
    void yilVeFirmaKurallari();
    // Triples (key pattern, mode, flag): mode 1 shows or hides, mode 2 shows
    // and enables or disables; groups take the visibility with their items.
    void komutDurumlari(const QVariantList &triples);
    // Whether a key's menu item (or group) is shown.
    Q_INVOKABLE bool keyVisible(const QString &key) const;

    // Opens the book the pending book code names, as long as one is pending.
    void ModulYonlendir();

protected:
    void afterUserReport() override { ModulYonlendir(); }
};
