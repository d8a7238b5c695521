/*
 * Builds and runs a modal login box whose OK button and Enter key both end in accept(). With
 * choosePassword set, a third field is created, and the non-null repeat_ is then the mode flag
 * that updateOk() and accept() test. Field changes run updateOk(), which enables OK, and accept()
 * relies on that state before it compares the two passwords. The getters upper-case the text
 * again, so callers get the same form whether a field was typed into or filled by code.
 */
#include "quxor/LoginDialog.h"

#include "common/helpers/QxCore.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Letters turn upper case as they are typed, by the Turkish rule.
void ldUpperCaseEntry(QLineEdit *edit)
{
    // textEdited fires for typing only, not for setText(), so rewriting the text here does not
    // call the handler again. setText() puts the cursor at the end; restoring the position lets
    // the user edit in the middle of a word.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString up = qx::upperTr(text);
        if (up != text) {
            const int pos = edit->cursorPosition();
            edit->setText(up);
            edit->setCursorPosition(pos);
        }
    });
}

}  // namespace

LoginDialog::LoginDialog(const QString &defaultName, bool choosePassword, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("Merhaba"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(choosePassword ? QStringLiteral("<b>Programın parolasını belirleyiniz</b>")
                                            : QStringLiteral("<b>Kullanıcı Girişi</b>"),
                             this);
    outer->addWidget(title);
    if (choosePassword) {
        auto *info = new QLabel(QStringLiteral("Program bu kurulumda ilk kez çalışıyor. Girişte sorulacak "
                                               "parolayı iki kez yazınız."),
                                this);
        info->setWordWrap(true);
        outer->addWidget(info);
    }

    auto *form = new QFormLayout();
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Kullanıcı Adı"));
    // Text set by code bypasses the handler below, so the default name is upper-cased here.
    name_->setText(qx::upperTr(defaultName));
    ldUpperCaseEntry(name_);
    form->addRow(QStringLiteral("Kullanıcı Adı"), name_);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("PassWord"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Parola"), password_);
    if (choosePassword) {
        repeat_ = new QLineEdit(this);
        repeat_->setObjectName(QStringLiteral("PassWordRepeat"));
        repeat_->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Parola (Tekrar)"), repeat_);
    }
    outer->addLayout(form);

    notice_ = new QLabel(this);
    notice_->setStyleSheet(QStringLiteral("color: #b00020;"));
    notice_->setVisible(false);
    outer->addWidget(notice_);

    // Plain buttons: a button box would make one of them the default, and
    // Enter belongs to the fields (next field, confirm in the last one).
    auto *row = new QHBoxLayout();
    // The stretch comes first and pushes both buttons to the right edge.
    row->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    for (QPushButton *b : {ok_, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        row->addWidget(b);
    }
    outer->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &LoginDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LoginDialog::reject);

    // Enter moves to the next field and confirms in the last one.
    QList<QLineEdit *> order{name_, password_};
    if (repeat_)
        order << repeat_;
    // The last field gets a null next, which means confirm. In a plain login with two fields, i =
    // 0 leads to the password and i = 1 confirms; with the repeat field, i = 1 leads there and i =
    // 2 confirms.
    for (int i = 0; i < order.size(); ++i) {
        QLineEdit *next = i + 1 < order.size() ? order.at(i + 1) : nullptr;
        connect(order.at(i), &QLineEdit::returnPressed, this, [this, next]() {
            if (next)
                next->setFocus();
            else if (ok_->isEnabled())
                accept();
        });
        connect(order.at(i), &QLineEdit::textChanged, this, &LoginDialog::updateOk);
    }
    // The name was filled before textChanged was connected, so the first state of OK has to be
    // worked out by hand.
    updateOk();
    setFixedWidth(300);
    password_->setFocus();
}

QString LoginDialog::userName() const
{
    return qx::upperTr(name_->text().trimmed());
}

QString LoginDialog::password() const
{
    // Not trimmed, unlike the name: leading and trailing spaces count as part of the password.
    return qx::upperTr(password_->text());
}

void LoginDialog::updateOk()
{
    // A user digest needs a name; a new password needs something to repeat.
    bool ok = !name_->text().trimmed().isEmpty();
    // Only a new password must be non-empty; a plain login may be confirmed with the field blank.
    if (repeat_)
        ok = ok && !password_->text().isEmpty();
    ok_->setEnabled(ok);
}

// Repeats the test of OK, because accept() is public and can be reached without the button. A
// mismatch keeps the box open and empties only the repeat field; both sides are compared in upper
// case, so "abc" and "ABC" match.
void LoginDialog::accept()
{
    if (!ok_->isEnabled())
        return;
    if (repeat_ && qx::upperTr(repeat_->text()) != password()) {
        notice_->setText(QStringLiteral("Parolalar birbirini tutmuyor."));
        notice_->setVisible(true);
        repeat_->clear();
        repeat_->setFocus();
        return;
    }
    QDialog::accept();
}

#include "moc_LoginDialog.cpp"
