#pragma once
// The code-list window. Its form type, set before it is shown, makes it one
// of six read-only pick lists of official codes from the common database
// (1 activities, 2 tax offices, 4 incentive provinces, 5 balance-sheet notes,
// 7 trade-registry offices, 8 occupations) or one of three small editable
// tables of the open taxpayer year on the caller's connection (3 serial
// numbers of the earlier transfer program, 6 partners, 9 beneficial owners).
// A pick sets Tag to "-1" and the chosen values; a cancel leaves Tag as it was.

#include "ui/forms/ChromeModal.h"
#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <memory>

class CtlForm;
class DbGridConnection;
class GridControl;
class QAction;
class QPushButton;
class clsGridEX;
class clsQuxorForm;

class FrmQxrFaaliyet : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrFaaliyet(QWidget *parent = nullptr);
    ~FrmQxrFaaliyet() override;

    // --- what the caller sets ----------------------------------------------------
    void setFormTip(qint16 type) { formTip_ = type; }
    qint16 FormTip() const { return formTip_; }
    void setCN(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    void setFaaliyetWhere(const QString &where) { faaliyetWhere_ = where; }
    void setIlkBulunacak(const QString &code) { ilkBulunacak_ = code; }
    void setGBTip(qint16 group) { gbTip_ = group; }
    // "kodu" and "ssk_kod" (any case) stay as given; anything else is "Kodu".
    void setMeslekRetClmn(const QString &column);
    QString meslekRetClmn() const { return meslekRetClmn_; }

    // --- what the caller reads -----------------------------------------------------
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    QString KodSecilen() const { return kodSecilen_; }
    QString AdSecilen() const { return adSecilen_; }
    QString IlSecilen() const { return ilSecilen_; }
    QString GBKodu() const { return gbKodu_; }
    QString GBBLtip() const { return gbBlTip_; }
    qint32 GBSiraNo() const { return gbSiraNo_; }

    // The type's loader (run once, on the first show).
    void load();
    // OK (CmdTamam), double click and Enter on a pick list.
    void pick();
    // Cancel, the close button and Esc.
    void closeList();
    void menuClick(const QString &key);
    [[nodiscard]] bool menuVisible(const QString &key) const;
    [[nodiscard]] bool menuEnabled(const QString &key) const;

    GridControl *shownGrid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    CtlForm *chrome() const { return chrome_; }
    QPushButton *CmdTamam() const { return cmdTamam_; }
    QPushButton *CmdVazgec() const { return cmdVazgec_; }

    // Binds the code-list pickers of the common services to this window.
    static void bind();
    // The editable lists of a taxpayer year, shown modally on its connection.
    static void gQux_SeriNo_Al(const qx::DbConnectionPtr &cn, QWidget *parent = nullptr);
    static void puOrtaklarProcess(const qx::DbConnectionPtr &cn, QWidget *parent = nullptr);
    static void puFaydalaniciProcess(const qx::DbConnectionPtr &cn, QWidget *parent = nullptr);

    // A modal show of our own: the chrome runs pending events while the
    // window shows, so a choice may end the show before its loop starts.
    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildColumns();
    [[nodiscard]] bool bindRows(const QString &sql, bool holdSort = false);
    void loadPickList(const QString &caption, const QString &sql, bool showProvince);
    void loadEditable(const QString &caption, const QString &sql);
    void loadBeneficialOwners();
    void sortByName();
    void standOn(const QString &column, const QString &value);
    void fitToList();
    void layoutContent();
    void copyFromPreviousYear();
    void askDelete(int *key, int *shift);
    void serialRowChange();
    void serialBeforeUpdate(bool *cancel);
    void partnerBeforeUpdate(bool *cancel);
    void ownerAfterColUpdate(int colIndex);
    void ownerBeforeUpdate(bool *cancel);
    void ownerRules();
    QString text(const QString &key) const;

    qint16 formTip_ = 0;
    qx::DbConnectionPtr cn_;
    QString faaliyetWhere_, ilkBulunacak_;
    qint16 gbTip_ = 0;
    QString meslekRetClmn_ = QStringLiteral("Kodu");
    QString tag_;
    QString kodSecilen_, adSecilen_, ilSecilen_, gbKodu_, gbBlTip_;
    qint32 gbSiraNo_ = 0;
    bool loaded_ = false;
    bool editable_ = false;
    bool closed_ = false;

    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *cmdTamam_ = nullptr, *cmdVazgec_ = nullptr;
    QAction *copyAction_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
    ChromeModal modal_;
};
