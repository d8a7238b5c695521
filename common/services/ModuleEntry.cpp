#include "common/services/ModuleEntry.h"

#include "common/helpers/MdlReg.h"

#include <QtCore/QRandomGenerator>

namespace quxor {

namespace {
const QString kKeySection = QStringLiteral("Kurulum");
const QString kKeyName = QStringLiteral("ModulAnahtari");
}  // namespace

// The key lives outside the settings root: the module compares it before it
// takes over the settings path of the parameter array.
QString moduleStartKey()
{
    return MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, kKeySection, kKeyName, MdlReg::REG_SZ, QVariant(),
                               MdlReg::RegRead, QString());
}

QString ensureModuleStartKey()
{
    QString key = moduleStartKey();
    if (!key.isEmpty())
        return key;
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    for (quint32 w : words)
        key += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, kKeySection, kKeyName, MdlReg::REG_SZ, key,
                               MdlReg::RegWrite);
}

QVariantList emptyModuleParams()
{
    QVariantList p;
    for (int i = 0; i < ModuleParam::Count; ++i)
        p.append(QVariant());
    return p;
}

}  // namespace quxor
