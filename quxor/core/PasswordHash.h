#pragma once
// Salted slow password hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>",
// salt and hash in base64. Only these are stored; a password never is.

#include <QtCore/QString>

namespace PasswordHash {

// A new hash of the password with a fresh random salt.
QString make(const QString &password);
// True when the password gives the stored hash (constant-time compare).
bool verify(const QString &password, const QString &stored);
// True when the text has the form of a stored hash.
bool isHash(const QString &stored);

// Iterations of new hashes (tests lower it to stay fast); at least 1000.
void setIterations(int iterations);
int iterations();

}  // namespace PasswordHash
