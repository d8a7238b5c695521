#pragma once
// "Veri Kaynakları": the named data folders of this computer; add, remove
// (never the one in use) and switch the program to another one.

#include <QtWidgets/QDialog>

class GridControl;
class QAction;
class QLabel;
class QPushButton;
class clsGridEX;

class FrmWQ_DataSource : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQ_DataSource(QWidget *parent = nullptr);

    void ReadDataSources();
    void YeniDataSource();
    void EnableKontrol_OK();
    void KmtOk_Click();
    void menuClick(const QString &key);
    // Called by the input box when a field's button is pressed.
    Q_INVOKABLE void InputX_ColButtonClick(const QString &key, clsGridEX *grid);

    GridControl *grid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    QPushButton *kmtOk() const { return ok_; }
    QLabel *statusLabel() const { return status_; }
    QAction *menuAction(const QString &key) const;

private:
    void beforeDelete(bool *cancel);
    QString currentFolder() const;

    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr;
    QLabel *status_ = nullptr;
    QList<QAction *> actions_;
};
