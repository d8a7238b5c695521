#pragma once
// Passwords kept in records (accountant cards, e-ledger users, password
// columns of grids): enciphered with this installation's field cipher.

#include <QtCore/QString>

namespace MdlQuxorGenel {

enum class StoredPasswordKind {
    Empty,
    Field,      // this installation's field cipher
    OldField,   // hexadecimal, a multiple of 32: the older version's field cipher
    OldCipher,  // anything else: the older version's text cipher
};
StoredPasswordKind storedPasswordKind(const QString &stored);

// The deciphered password. Texts of the older versions' ciphers cannot be
// read here (their keys were never ours): they give "" and *legacy is set,
// so that the caller asks for the password again and stores it anew with
// gs_xxx_sifreYaz. Nothing is ever written back under a shared phrase.
QString gs_xxx_sifreCoz(const QString &stored, bool *legacy = nullptr);
// The text to store for a password ("" when enciphering failed).
QString gs_xxx_sifreYaz(const QString &password);

}  // namespace MdlQuxorGenel
