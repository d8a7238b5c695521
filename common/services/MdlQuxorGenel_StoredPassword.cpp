/*
 * Tells from its form how a stored password was enciphered, and deciphers only those in the field
 * cipher. Reading and writing use the same mdlChlString call, with "D" and "E" choosing the
 * direction.
 */
#include "common/services/MdlQuxorGenel_StoredPassword.h"

#include "common/formats/mdlChlString.h"

namespace MdlQuxorGenel {

// The order of the tests matters: an empty text has length 0, a multiple of 32, and would
// otherwise pass as hexadecimal. 64 hexadecimal digits give OldField, 33 give OldCipher.
StoredPasswordKind storedPasswordKind(const QString &stored)
{
    if (stored.isEmpty())
        return StoredPasswordKind::Empty;
    if (mdlChlString::puIsFieldCipher_bln(stored))
        return StoredPasswordKind::Field;
    bool hex = stored.size() % 32 == 0;
    for (QChar c : stored)
        if (!hex || !(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            hex = false;
    return hex ? StoredPasswordKind::OldField : StoredPasswordKind::OldCipher;
}

QString gs_xxx_sifreCoz(const QString &stored, bool *legacy)
{
    const StoredPasswordKind kind = storedPasswordKind(stored);
    // Also cleared for empty and current texts, so the caller need not initialise it.
    if (legacy)
        *legacy = kind == StoredPasswordKind::OldField || kind == StoredPasswordKind::OldCipher;
    if (kind != StoredPasswordKind::Field)
        return QString();
    const QString plain = mdlChlString::puFieldCrypto_str(stored, QString(), QStringLiteral("D"));
    // A text that does not open comes back unchanged: never show it as the password.
    return plain == stored ? QString() : plain;
}

QString gs_xxx_sifreYaz(const QString &password)
{
    return password.isEmpty() ? QString() : mdlChlString::puFieldCrypto_str(password, QString(), QStringLiteral("E"));
}

}  // namespace MdlQuxorGenel
