/*
 * Asks for passwords through the shared input box and turns each entry into Turkish upper case
 * before it is compared or handed back. One function asks once, the other repeats until two
 * entries agree or the user cancels. After a cancel the caller's password is left as it was.
 */
#include "ui/services/MdlQuxorGenel_Passwords.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/MdlWQInputBox.h"

#include <QtCore/QVariantList>

namespace MdlQuxorGenel {

bool App_ParolaSor(QString &password, const QString &caption)
{
    QX_TRACE("MdlQuxorGenel", "App_ParolaSor");
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXCaption(QStringLiteral("Parola"));
    InputXEnterInLastCol(true);
    InputXPosition(-1, -1, 300, -1);
    InputXElement(caption, QStringLiteral("Parola"), QString(), 0, 1, QString(), 0, false, true, QVariant(),
                  KindPassword);
    QVariantList values;
    // True stands for a cancel here, the opposite of the date dialogs, so a caller must not read
    // it as success.
    if (!InputXResults(values))
        return true;
    // Turkish upper case turns i into İ, not I. Code that compares this password must convert its
    // own text in the same way, or equal entries will differ.
    password = qx::upperTr(values.value(0).toString());
    return false;
}

int App_ParolaYeniSor(QString &password)
{
    QX_TRACE("MdlQuxorGenel", "App_ParolaYeniSor");
    using namespace MdlWQInputBox;
    for (;;) {
        // The box is built anew in each round, so after a mismatch both fields start empty again.
        InputXInit(false);
        InputXCaption(QStringLiteral("Yeni Parola"));
        InputXEnterInLastCol(true);
        InputXPosition(-1, -1, 300, -1);
        InputXElement(QStringLiteral("Yeni Parola"), QStringLiteral("Parola"), QString(), 0, 1, QString(), 0, false,
                      true, QVariant(), KindPassword);
        InputXElement(QStringLiteral("Yeni Parola Tekrar"), QStringLiteral("Parola2"), QString(), 0, 1, QString(), 0,
                      false, true, QVariant(), KindPassword);
        QVariantList values;
        if (!InputXResults(values))
            return 1;
        const QString first = qx::upperTr(values.value(0).toString());
        const QString second = qx::upperTr(values.value(1).toString());
        if (first == second) {
            password = first;
            return 0;
        }
        qx::showMessage(QStringLiteral("Girdiğiniz Şifre Uyuşmuyor Lütfen Takrar Deneyin."), QString(), qx::MsgOk,
                        qx::IconExclamation);
    }
}

}  // namespace MdlQuxorGenel
