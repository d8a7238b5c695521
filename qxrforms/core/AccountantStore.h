#pragma once
// The office's accountants in SMM_Bilgileri of the common definitions
// database: the card's fields, the list (at most ten), the duplicate test of
// the user code, saving and deleting. The user code is always bound as a
// value. Password fields and the API keys and secrets hold only this
// installation's field-cipher text (with its prefix).

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace AccountantStore {

enum class FieldKind { Text, TaxNo, IdNo, Digits, Phone, Password, Port, Separator };

struct Field {
    QString name;      // table field ("" for a separator)
    QString caption;
    int maxLength = 0; // typed characters, 0 unlimited
    FieldKind kind = FieldKind::Text;
    bool inList = false;
};

// The card's fields in order; the main program's build leaves out the
// document-service login and the e-declaration key.
QList<Field> fields(bool mainProgramBuild = true);
inline constexpr int kMaxAccountants = 10;

// The list (ordered by surname, then name, at most ten rows), or one code's
// record when code is given. False on a database error.
[[nodiscard]] bool listRows(const qx::DbConnectionPtr &cn, qx::DbRows *out, const QString &code = QString(),
              qx::DbStatus *status = nullptr);

// Rows of that user code; -1 on a database error.
int countCode(const qx::DbConnectionPtr &cn, const QString &code);

enum SaveResult { Saved = 0, DuplicateCode = 1, DbError = 2, EmptyCode = 3, CipherError = 4, BadCode = 5 };
inline const QString kDuplicateText = QStringLiteral("Bu kod daha önce kullanılmış!.");
// A new record without a code could never be found again.
inline const QString kEmptyCodeText = QStringLiteral("Kullanıcı Kodu boş bırakılamaz!.");
// The code names the declaration and BA/BS files: letters and digits only.
inline const QString kBadCodeText = QStringLiteral("Kullanıcı Kodu yalnız harf ve rakamlardan oluşur, en çok 8 karakter!.");
[[nodiscard]] bool isValidCode(const QString &code);
// Writes the card: openedCode empty for a new record. Empty texts store the
// field's default (0 for the mail port, Null otherwise). Secret values are
// taken as stored texts (already enciphered); an API key or secret still in
// clear is enciphered here, and CipherError (the cause in *status) writes nothing.
SaveResult save(const qx::DbConnectionPtr &cn, const QString &openedCode, const QMap<QString, QVariant> &values,
                qx::DbStatus *status = nullptr);

// Deletes the rows of the code; the number deleted, -1 on a database error.
int remove(const qx::DbConnectionPtr &cn, const QString &code, qx::DbStatus *status = nullptr);

// The stored text of a newly typed secret ("" stays ""). False, with the
// Turkish cause (the field key's file unreadable, its permissions) in *error,
// when it cannot be enciphered; *stored is then left as it was.
[[nodiscard]] bool encipherTyped(const QString &typed, QString *stored, QString *error = nullptr);
// The message of a secret that could not be stored.
QString cipherFailureText(const QString &cause);

// The API keys and secrets that older versions kept in clear are enciphered
// in place (each record in its own statement). False with the cause when a
// value could not be enciphered or written; the value then stays as it was.
[[nodiscard]] bool sealClearSecrets(const qx::DbConnectionPtr &cn, QString *error = nullptr);

}  // namespace AccountantStore
