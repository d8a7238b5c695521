#pragma once
// The e-declaration site as the automation window drives it: the site's
// address (an installation setting), its macro table as the window stores
// it (records split by "®", key and text by "©"), and the accountant's site
// credentials looked up by the typed user code. Passwords are deciphered
// only here and are never traced.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace EBeyanSite {

// The home address, always ending in "/".
QString siteHome();
void setSiteHome(const QString &address);
inline const QString kDefaultHome = QStringLiteral("https://ebeyanname.gib.gov.tr/");

// The stored table text for that home address.
QString macroTableText(const QString &home);
// The table's rows (key, text) in stored order.
QList<QPair<QString, QString>> readTable(const QString &text);

// Results of the credential question.
enum CredentialResult { CredentialsOk = 0, Cancelled = 1, CodeNotFound = 2, NotVerified = 3 };
inline const QString kCodeNotFoundText = QStringLiteral("Kullanıcı Kodu Bulunamıyor!.");
inline const QString kNotVerifiedText = QStringLiteral("Şifre Doğrulanmadı!.");
inline const QString kNoAccountantText = QStringLiteral("S.M. ve/veya S.M.M.M. Bilgisi Kayıt Edilmemiş!.");

// Looks up the accountant of the code in the common definitions and checks
// the typed password against the deciphered "SM Şifre"; on success both
// deciphered site passwords are returned.
CredentialResult checkCredentials(const qx::DbConnectionPtr &cn, const QString &code, const QString &typedSifre,
                                  QString *parola, QString *sifre);

}  // namespace EBeyanSite
