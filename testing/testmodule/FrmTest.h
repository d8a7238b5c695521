#pragma once
// The windows of the test module: its main window (chrome, menu, task panel,
// docking panes) and a second-level window that can open another over it.

#include <QtWidgets/QDialog>

class CtlForm;
class CtlTPanel;
class DockingPane;
class QLabel;
class QPushButton;
class clsQuxorForm;

class FrmTest_Ana : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTest_Ana(QWidget *parent = nullptr);
    CtlForm *CtlForm1 = nullptr;
    clsQuxorForm *cQuxorForm = nullptr;
    CtlTPanel *TPanel1 = nullptr;
    DockingPane *DPane1 = nullptr;
    QLabel *info = nullptr;

    static QString menuText();
    static QString panelText();

private:
    void layoutContent();
    void menuClick(const QString &key);
    QWidget *content_ = nullptr;
};

class FrmTest_Alt : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTest_Alt(int level, QWidget *parent = nullptr);
    CtlForm *CtlForm1 = nullptr;
    clsQuxorForm *cQuxorForm = nullptr;

private:
    int level_;
};
