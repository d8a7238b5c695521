#pragma once
// The login box "Merhaba": user name (upper case) and password. At the first
// start of an installation it also asks for the password again and tells the
// user that the program's password is being chosen.

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(const QString &defaultName, bool choosePassword, QWidget *parent = nullptr);

    // Upper-cased by the Turkish rule.
    QString userName() const;
    QString password() const;

    QLineEdit *nameEdit() const { return name_; }
    QLineEdit *passwordEdit() const { return password_; }
    QLineEdit *repeatEdit() const { return repeat_; }
    QPushButton *okButton() const { return ok_; }
    QLabel *notice() const { return notice_; }

    void accept() override;

private:
    void updateOk();

    QLineEdit *name_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLineEdit *repeat_ = nullptr;
    QLabel *notice_ = nullptr;
    QPushButton *ok_ = nullptr;
};
