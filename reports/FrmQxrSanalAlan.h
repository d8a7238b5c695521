#pragma once
// The editor of one virtual field of a user-defined report: its name and its
// formula, typed or built from the report's fields and the operations. The
// formula must pass the shared checker (which writes its normal form) before
// the report window takes it; any edit after that needs the check again.

#include "common/helpers/ClsItemGenel.h"
#include "ui/forms/ChromeModal.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CtlForm;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class clsQuxorForm;

// What the user-report window offers the editor.
class VirtualFieldTarget
{
public:
    virtual ~VirtualFieldTarget() = default;
    // False when a virtual field of that name exists already.
    [[nodiscard]] virtual bool SanalAlan_Ekle(const QString &name, const QString &formula) = 0;
    // Replaces the formula of the virtual field of that name.
    virtual void SanalAlan_Guncelle(QString &name, QString &formula) = 0;
};

class FrmQxrSanalAlan : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrSanalAlan(QWidget *parent = nullptr);
    ~FrmQxrSanalAlan() override;

    // --- what the opener sets --------------------------------------------------
    QString AlanAdi() const { return alanAdi_; }
    void setAlanAdi(const QString &name) { alanAdi_ = name; }
    QString Formul() const { return formul_; }
    void setFormul(const QString &formula) { formul_ = formula; }
    [[nodiscard]] bool Guncelle() const { return guncelle_; }
    void setGuncelle(bool update) { guncelle_ = update; }
    // The report's fields; its virtual fields are not offered.
    void setAlanlar(const QList<ClsItemGenel> &fields) { alanlar_ = fields; }
    void setTarget(VirtualFieldTarget *target) { target_ = target; }

    // --- what the opener reads ---------------------------------------------------
    [[nodiscard]] bool ISIptal() const { return isIptal_; }

    // The opening (run once, on the first show).
    void load();
    // Checks the formula box: joined into one line, normalised when valid.
    [[nodiscard]] bool checkFormula();
    [[nodiscard]] bool formulaValid() const { return valid_; }
    void ok();
    void cancel();

    CtlForm *chrome() const { return chrome_; }
    QLineEdit *nameBox() const { return txtAd_; }
    QPlainTextEdit *formulaBox() const { return txtFormul_; }
    QListWidget *fieldList() const { return lstAlanlar_; }
    QListWidget *operationList() const { return lstIslemler_; }
    QPushButton *CmdTamam() const { return cmdTamam_; }
    QPushButton *CmdVazgec() const { return cmdVazgec_; }

    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    [[nodiscard]] bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void insertPick(QListWidget *list);
    void setFormulaColor(bool refused);
    void formulaEdited();
    void layoutContent();

    QString alanAdi_, formul_;
    bool guncelle_ = false;
    QList<ClsItemGenel> alanlar_;
    VirtualFieldTarget *target_ = nullptr;
    bool isIptal_ = false;
    bool valid_ = true;
    bool settingText_ = false;
    bool loaded_ = false;
    int keptRowFields_ = -1, keptRowOps_ = -1;

    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    QGroupBox *fraAd_ = nullptr, *fraFormul_ = nullptr, *fraAlanlar_ = nullptr, *fraIslemler_ = nullptr;
    QLineEdit *txtAd_ = nullptr;
    QPlainTextEdit *txtFormul_ = nullptr;
    QListWidget *lstAlanlar_ = nullptr, *lstIslemler_ = nullptr;
    QPushButton *cmdTamam_ = nullptr, *cmdVazgec_ = nullptr;
    ChromeModal modal_;
};
