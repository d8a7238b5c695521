/*
 * Checked setters for one shortcut: a mask outside 0 to 7 or an unknown key name leaves the old
 * value.
 */
#include "ui/forms/ClsShortKey.h"

#include "common/helpers/QxCore.h"
#include "ui/forms/MdlCtlForm.h"

void ClsShortKey::setMask(int mask)
{
    if (mask >= 0 && mask <= 7)
        mask_ = mask;
}

void ClsShortKey::setKey(const QString &name)
{
    const QString k = qx::upperTr(name.trimmed());
    const int code = MdlCtlForm::gKeyCode(k);
    if (code != 0) {
        key_ = k;
        keyCode_ = code;
    }
}
