#pragma once
// The new-taxpayer card: list name, folder name ("Kayıt Bölümü", which
// follows the list name until the user types one of his own), in the general
// ledger the model chart ("Hesap Planı"), the firm's tax office and tax
// number, and the first working year. OK is refused for a folder name that
// fails the folder-name check or is in use, and for a tax number that is
// neither ten digits (a tax number) nor eleven (an identity number).

#include "ui/forms/ChromeModal.h"
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

class CtlForm;
class QComboBox;
class QLineEdit;
class QPushButton;

class FrmQxrYeniMukellef : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrYeniMukellef(QWidget *parent = nullptr, int moduleKind = 3);

    void setDefaults(const QString &listName, const QString &folderName, int year);
    QString listName() const;
    QString folderName() const;
    QString modelFolder() const;   // general ledger: the chosen model's folder
    QString taxOffice() const;     // general ledger: the firm's tax office
    QString taxNumber() const;     // general ledger: its tax or identity number
    int year() const;
    // "1" after OK, "0" otherwise.
    QString Tag() const { return tag_; }

    // The model firms window behind "&Model Firma İşlemleri"; the button is
    // hidden while none is set.
    static void setModelFirmsOpener(std::function<void(QWidget *parent)> opener);

    QLineEdit *listNameEdit() const { return list_; }
    QLineEdit *folderEdit() const { return folder_; }
    QComboBox *modelBox() const { return model_; }
    QLineEdit *taxOfficeEdit() const { return taxOffice_; }
    QLineEdit *taxNumberEdit() const { return taxNumber_; }
    QComboBox *yearBox() const { return year_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    CtlForm *chrome() const { return chrome_; }

    void readModels();
    void confirm();

    // A modal show that ends on done() whatever the chrome does with the
    // close that QDialog would send.
    int exec() override;
    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void updateOk();

    int kind_;
    QString tag_ = QStringLiteral("0");
    bool folderTyped_ = false;
    bool settingFolder_ = false;
    CtlForm *chrome_ = nullptr;
    QWidget *content_ = nullptr;
    QLineEdit *list_ = nullptr;
    QLineEdit *folder_ = nullptr;
    QComboBox *model_ = nullptr;
    QLineEdit *taxOffice_ = nullptr;
    QLineEdit *taxNumber_ = nullptr;
    QComboBox *year_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *models_ = nullptr;
    ChromeModal modal_;
};
