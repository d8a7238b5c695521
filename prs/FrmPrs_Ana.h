#pragma once
// The payroll module's main window "Personel": the shared module main window
// with the payroll key table, the department switch, the two check items and
// their per-user settings, and the go-to loop of the employee list and the
// timesheets.

#include "ui/services/ModuleMainWindow.h"

class FrmPrs_Ana : public ModuleMainWindow
{
    Q_OBJECT
    Q_PROPERTY(bool gpDepEnable_bln READ gpDepEnable_bln WRITE setGpDepEnable_bln)
public:
    explicit FrmPrs_Ana(QWidget *parent = nullptr);
    ~FrmPrs_Ana() override;

    // Whether the department commands are available (set by the employer switch).
    bool gpDepEnable_bln() const { return depEnable_; }
    void setGpDepEnable_bln(bool on);

    // The check state the bulk and XML commands hand on (1 or 0).
    int otoEntegrasyon() const;

    // The go-to loop: the employee list and the timesheets while the go-to
    // code asks for them.
    void ModulYonlendir();

    // The settings section of the window ("Personel\ana").
    static QString settingsSection();

public slots:
    // Close (the chrome's close button and Esc): the two check states are kept.
    void reject() override;

private:
    void QuxorForm_Load();

    bool depEnable_ = false;
};
