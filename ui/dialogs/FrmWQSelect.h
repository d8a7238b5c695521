#pragma once
// Shows the rows of a query and returns one column's value of the row the
// user picks; empty when cancelled.

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class GridConnection;
class GridControl;
class QPushButton;
class clsGridEX;

class FrmWQSelect : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQSelect(QWidget *parent = nullptr);

    GridConnection *DBCn() const { return cn_; }
    void setDBCn(GridConnection *cn) { cn_ = cn; }
    QString DBSql() const { return sql_; }
    void setDBSql(const QString &sql) { sql_ = sql; }
    QString SelColKey() const { return selColKey_; }
    void setSelColKey(const QString &key) { selColKey_ = key; }
    QVariant SelValue() const { return selValue_; }
    // Why the query could not be shown ("" when it was).
    QString loadError() const { return loadError_; }

    // Binds the grid to the query (on the first show); false with loadError.
    [[nodiscard]] bool loadRows();
    void cmdOK_Click();
    void cmdCancel_Click();

    CtlForm *CtlForm1 = nullptr;
    GridControl *GridEX1 = nullptr;
    clsGridEX *gridEX = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void reject() override;

private:
    void layoutControls();

    ClsWQForm *companion_ = nullptr;
    GridConnection *cn_ = nullptr;
    QString sql_, selColKey_, loadError_;
    QVariant selValue_;
    bool loaded_ = false;
};
