#pragma once
// "Görsel Parametreler": the look of the whole suite as one card (one field a
// setting), applied at once to the sample controls beside it and saved by a
// click on the save pane of the status bar.

#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

class GridControl;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class clsGridEX;

class FrmWQ_Theme : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQ_Theme(QWidget *parent = nullptr);
    ~FrmWQ_Theme() override;

    GridControl *grid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    QPushButton *savePane() const { return savePane_; }
    QTabWidget *sampleTabs() const { return tabs_; }
    QTreeWidget *samplePanel() const { return panel_; }
    QLabel *samplePopup() const { return popup_; }
    QStatusBar *statusBar() const { return status_; }
    bool dirty() const { return dirty_; }
    // The card's value of a field.
    QVariant value(const QString &key) const;

    void GridSave();
    void Apply();
    // The program folder whose "theme" folder lists the packages.
    static void setProgramFolder(const QString &folder);
    static QString programFolder();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void GridRead();
    void buildColumns();
    void shortKeyRule();
    void xxThemeLoad(const QString &path);

    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *panel_ = nullptr;
    QLabel *popup_ = nullptr;
    QStatusBar *status_ = nullptr;
    QPushButton *savePane_ = nullptr;
    QLabel *amountPane_ = nullptr;
    bool dirty_ = false;
    QString colors_;
    QImage formPicture_;
};
