#pragma once
// The companion of every module window: pushes the user's look settings into
// the chrome and initialises it with the theme, restores and saves the
// window position and docking layout, enables the module-switch entries and
// sub-menus from the user's rights, and keeps the alternative report
// template switch ("DMX").

#include "ui/forms/CtlTPanel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

class CtlForm;
// Complete: QPointer<CtlTPanel> members need the class wherever they are used.
class DockingPane;

class clsQuxorForm : public QObject
{
    Q_OBJECT
public:
    explicit clsQuxorForm(QObject *parent = nullptr);
    ~clsQuxorForm() override;

    void init(CtlForm *chrome, const QString &section = QString(), const QString &reportName = QString());
    QString DPaneRead() const;
    void CodeJockSet();
    // Lets the user pick the window's report template; "" without a report
    // name or a "DMX_Me" menu item.
    QString ReportName();
    QString RegDizin() const { return regDizin_; }
    CtlForm *ctlForm() const { return chrome_; }
    // Property 0 visible, 1 enabled, 2 checked, for the menu item and the
    // task panel entry of the key.
    void Menu_SetProp(int property, const QString &key, bool value);
    void Menu_MDLEnable();
    void Init_TPanel(CtlTPanel *panel);
    void Init_DPane(DockingPane *pane, const QString &section);
    CtlTPanel *taskPanel() const { return panel_; }

    // The sub-menu keys of a library that follow the user's sub-module bits.
    static QStringList subMenuKeys(int moduleKind);
    // The report template folder of a library under the data root.
    static QString reportFolder(int moduleKind);
    // The template chooser (the window layer of the report helpers binds it):
    // pattern, title → the chosen file, "" for none.
    static void setReportFileChooser(std::function<QString(const QString &pattern, const QString &title)> chooser);

signals:
    void Load();
    void ReSize();

private:
    void onLoad();
    void onInit();
    void onUnload(int &cancel);
    void xxDMXRead();
    void xxDMXSave();
    void Menu_SubMdlEnable();
    bool isMainWindow() const;

    QPointer<CtlForm> chrome_;
    QString regDizin_;
    int positionFlag_ = 0;
    QString reportName_;
    QString layoutSection_;
    QPointer<DockingPane> dpane_;
    QPointer<CtlTPanel> panel_;
    int webFlag_ = 0;
};
