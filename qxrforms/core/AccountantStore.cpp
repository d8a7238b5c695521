/*
 * Reads and writes the accountant cards of SMM_Bilgileri through SQL built from one field table.
 * fields() supplies the column names, selectList() turns them into the SELECT, and save() walks
 * the same table to build its INSERT or UPDATE. Statements go through accRun(), which translates
 * the layer dialect for the connected engine before running it. listRows() first calls
 * sealClearSecrets(), so a call that looks like a plain read may also update rows. save() and
 * sealClearSecrets() share encipherTyped() and isClearSecret(), which keeps their idea of an
 * unenciphered value the same.
 */
#include "qxrforms/core/AccountantStore.h"

#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"

#include <QtCore/QStringList>

namespace AccountantStore {

namespace {

// Every statement here is a layer-dialect one with bound values; `affected`
// (when asked) gets the rows it changed.
bool accRun(const qx::DbConnectionPtr &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out,
            qx::DbStatus *status)
{
    // A null or closed connection is answered here with a status, so callers such as countCode()
    // and remove() need no check of their own.
    if (!cn || !cn->isOpen()) {
        if (status)
            *status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Ortak tanım dosyası açık değil."));
        return false;
    }
    QString sql;
    // The order of the && chain matters: when the rewrite fails, sql must not be run, and the
    // status then holds the rewrite's error.
    return cn->rewrite(layerSql, &sql, status) && cn->execRows(sql, params, out, status);
}

// Runs a statement whose rows are of no interest. On failure *affected keeps the caller's value,
// so the return value has to be tested before the count is used.
bool accExec(const qx::DbConnectionPtr &cn, const QString &layerSql, const QVariantList &params, qx::DbStatus *status,
             int *affected = nullptr)
{
    qx::DbRows out;
    if (!accRun(cn, layerSql, params, &out, status))
        return false;
    if (affected)
        *affected = out.affected;
    return true;
}

// Doubles a closing bracket so that a name cannot end its own quoting: a]b becomes [a]]b]. Column
// names are the one part of these statements that is joined in as text; values are bound.
QString bracket(const QString &name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// Separators have an empty name and no column behind them; without the test the list would contain
// [] and the statement would fail.
QString selectList(const QList<Field> &fs)
{
    QStringList cols;
    for (const Field &f : fs)
        if (!f.name.isEmpty())
            cols << bracket(f.name);
    return cols.join(QStringLiteral(", "));
}

// The API fields: kept in clear by older versions, so a value without the
// field cipher's prefix is a clear text to encipher, not an older cipher.
const QStringList &apiFields()
{
    static const QStringList names = {QStringLiteral("SM apiKey"), QStringLiteral("SM apiSecret"),
                                      QStringLiteral("fld_str_eBeyanApikeyæ")};
    return names;
}

// Null and empty count as nothing to encipher, and a value with the cipher prefix is left alone.
// That makes sealing repeatable: a second pass over an already sealed row finds nothing to do, and
// a sealed text is not enciphered twice.
bool isClearSecret(const QString &name, const QVariant &v)
{
    return apiFields().contains(name) && !v.isNull() && !v.toString().isEmpty()
        && !mdlChlString::puIsFieldCipher_bln(v.toString());
}

}  // namespace

// The list order is the order of the card and of the SELECT columns. listRows() and save() ask for
// the full list with false, so the columns dropped for the main program's build are still read,
// and still written when a caller supplies them.
QList<Field> fields(bool mainProgramBuild)
{
    using K = FieldKind;
    // Each entry gives column name, caption, longest input, kind and whether the list shows it.
    // The name must match the table column exactly, since it goes into the SQL and is also the key
    // looked up in the values given to save().
    QList<Field> f = {
        {QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("Kullanıcı Kodu"), 8, K::Text, true},
        {QStringLiteral("SM Adı"), QStringLiteral("Adı"), 50, K::Text, true},
        {QStringLiteral("SM Soyadı"), QStringLiteral("Soyadı"), 50, K::Text, true},
        {QStringLiteral("SM Adresi"), QStringLiteral("Adresi"), 50, K::Text, true},
        {QStringLiteral("SM Vergi Sicil No"), QStringLiteral("Vergi Sicil No"), 10, K::TaxNo, true},
        {QStringLiteral("SM TC Kimlik No"), QStringLiteral("TC Kimlik No"), 11, K::IdNo, true},
        {QStringLiteral("SM E-Posta"), QStringLiteral("E-Posta"), 100, K::Text, false},
        {QStringLiteral("SM Telefon Kod"), QStringLiteral("Telefon Kod"), 3, K::Digits, false},
        {QStringLiteral("SM Telefon No"), QStringLiteral("Telefon No"), 7, K::Phone, false},
        {QStringLiteral("SM Faks Kod"), QStringLiteral("Faks Kod"), 3, K::Digits, false},
        {QStringLiteral("SM Faks No"), QStringLiteral("Faks No"), 7, K::Phone, false},
        {QString(), QStringLiteral("Beyanname Servisleri"), 0, K::Separator, false},
        {QStringLiteral("SM Parola"), QStringLiteral("Parola"), 8, K::Password, false},
        {QStringLiteral("SM Şifre"), QStringLiteral("Şifre"), 6, K::Password, false},
        {QStringLiteral("SM apiKey"), QStringLiteral("apiKey"), 255, K::Password, false},
        {QStringLiteral("SM apiSecret"), QStringLiteral("apiSecret"), 255, K::Password, false},
        {QStringLiteral("mihsap user"), QStringLiteral("Mihsap Kullanıcı Adı"), 100, K::Text, false},
        {QStringLiteral("mihsap password"), QStringLiteral("Mihsap Şifre"), 100, K::Password, false},
        {QStringLiteral("fld_str_eBeyanApikeyæ"), QStringLiteral("E-Beyan Apikey"), 255, K::Password, false},
        {QString(), QStringLiteral("E-Posta Hesabı"), 0, K::Separator, false},
        {QStringLiteral("mail server"), QStringLiteral("E-Posta Sunucu"), 100, K::Text, false},
        {QStringLiteral("mail port"), QStringLiteral("E-Posta Port No"), 5, K::Port, false},
        {QStringLiteral("mail user"), QStringLiteral("E-Posta Kullanıcı adı"), 100, K::Text, false},
        {QStringLiteral("mail password"), QStringLiteral("E-Posta Parola"), 100, K::Password, false},
        {QStringLiteral("mail from"), QStringLiteral("E-Posta Gönderen"), 100, K::Text, false},
    };
    // remove_if moves the kept entries forward without changing their order, and erase cuts off
    // the leftover tail, so the card's sequence survives.
    if (mainProgramBuild)
        f.erase(std::remove_if(f.begin(), f.end(),
                               [](const Field &x) {
                                   return x.name == QLatin1String("mihsap user") || x.name == QLatin1String("mihsap password")
                                       || x.name == QStringLiteral("fld_str_eBeyanApikeyæ");
                               }),
                f.end());
    return f;
}

// Letters and digits are meant in the Unicode sense, so "Ş1" passes, while "A-1", "A 1" and a code
// of nine characters do not. The limit of 8 is also the length the field table gives for the code.
bool isValidCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 8)
        return false;
    for (const QChar c : code)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

bool listRows(const qx::DbConnectionPtr &cn, qx::DbRows *out, const QString &code, qx::DbStatus *status)
{
    QX_TRACE("AccountantStore", "listRows");
    // Clear values of older versions go before anything reads them; one that
    // cannot be enciphered now stays as it is and is tried again next time.
    (void)sealClearSecrets(cn);
    // Every field of the full card: the list hides what it does not show.
    QString sql = QStringLiteral("SELECT TOP 10 ") + selectList(fields(false)) + QStringLiteral(" FROM [SMM_Bilgileri]");
    QVariantList params;
    // The test is for a null string, not an empty one: the default argument lists the accountants,
    // while an empty but non-null code still adds the WHERE and looks for exactly that code.
    if (!code.isNull()) {
        sql += QStringLiteral(" WHERE [SM Kullanıcı Kodu] = ?");
        params << code;
    }
    sql += QStringLiteral(" ORDER BY [SM Soyadı], [SM Adı]");
    // Emptied before the query, so that a call refused for a closed connection does not leave rows
    // of an earlier call in *out.
    out->clear();
    return accRun(cn, sql, params, out, status);
}

// Passes no status on, so a caller learns of a failure only through -1; save() therefore sets its
// own message. Testing for > 0 alone would take a database error for a free code.
int countCode(const qx::DbConnectionPtr &cn, const QString &code)
{
    qx::DbRows r;
    if (!accRun(cn, QStringLiteral("SELECT COUNT(*) FROM [SMM_Bilgileri] WHERE [SM Kullanıcı Kodu] = ?"), {code}, &r, nullptr))
        return -1;
    return r.rows.empty() || r.rows.front().isEmpty() ? 0 : r.rows.front().front().toInt();
}

// Works in a fixed order: code checks, duplicate count, building of names and parameters, then one
// statement. Secrets are enciphered while the parameters are built, so a cipher failure returns
// before anything is written. With an opened code the record is updated, and a different code in
// values is ignored.
SaveResult save(const qx::DbConnectionPtr &cn, const QString &openedCode, const QMap<QString, QVariant> &values,
                qx::DbStatus *status)
{
    QX_TRACE("AccountantStore", "save");  // values carry passwords: never traced
    const bool existing = !openedCode.isEmpty();
    const QString code = existing ? openedCode : values.value(QStringLiteral("SM Kullanıcı Kodu")).toString();
    // Blanks alone count as no code and give EmptyCode; "A 1" has content and gets BadCode from
    // the next test.
    if (!existing && code.trimmed().isEmpty())
        return EmptyCode;
    if (!existing && !isValidCode(code))
        return BadCode;
    const int n = countCode(cn, code);
    if (n < 0) {
        if (status)
            *status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Kayıtlar okunamadı."));
        return DbError;
    }
    // An existing record counts itself, so one row is normal and two mean that the UPDATE by code
    // would change both. For a new record a single row already means the code is taken.
    if ((existing && n > 1) || (!existing && n > 0))
        return DuplicateCode;
    QStringList names, marks;
    QVariantList params;
    for (const Field &f : fields(false)) {
        // A field missing from values is skipped and not cleared, so an update leaves its column
        // as it was. To empty a column the caller must pass the field with an empty value.
        if (f.name.isEmpty() || !values.contains(f.name))
            continue;
        if (existing && f.name == QStringLiteral("SM Kullanıcı Kodu"))
            continue;  // the key of an existing record never changes
        QVariant v = values.value(f.name);
        if (isClearSecret(f.name, v)) {
            QString sealed, why;
            if (!encipherTyped(v.toString(), &sealed, &why)) {
                if (status)
                    *status = qx::DbStatus::error(qx::DbFailed, cipherFailureText(why));
                return CipherError;
            }
            v = sealed;
        }
        // Runs after the sealing step and decides what is stored: an empty port becomes 0 and
        // other empty fields become Null. A port text such as "587" is bound as the number 587.
        if (v.isNull() || v.toString().isEmpty())
            v = f.kind == FieldKind::Port ? QVariant(0) : QVariant();
        else if (f.kind == FieldKind::Port)
            v = v.toString().toInt();
        // names and params grow together, one entry each per field; the placeholders are matched
        // by position, so neither may be extended without the other.
        names << bracket(f.name);
        params << v;
    }
    if (!existing && !values.contains(QStringLiteral("SM Kullanıcı Kodu"))) {
        if (status)
            *status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Kullanıcı kodu yok."));
        return DbError;
    }
    QString sql;
    if (existing) {
        QStringList sets;
        for (const QString &nm : names)
            sets << nm + QStringLiteral(" = ?");
        // With no field to write, the UPDATE would have an empty SET part, which is not valid SQL;
        // there is nothing to store, so the call succeeds without a statement.
        if (sets.isEmpty())
            return Saved;
        sql = QStringLiteral("UPDATE [SMM_Bilgileri] SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE [SM Kullanıcı Kodu] = ?");
        // The WHERE placeholder is the last one in the text, so its value has to be appended after
        // the field values.
        params << openedCode;
    } else {
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO [SMM_Bilgileri] ( ") + names.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ")
            + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
    }
    qx::DbStatus st;
    if (!accExec(cn, sql, params, &st)) {
        if (status)
            *status = st;
        return DbError;
    }
    return Saved;
}

// Returns 0 when no row has the code, which is not an error; a database failure is the separate
// value -1.
int remove(const qx::DbConnectionPtr &cn, const QString &code, qx::DbStatus *status)
{
    QX_TRACE("AccountantStore", "remove");
    int affected = 0;
    if (!accExec(cn, QStringLiteral("DELETE FROM [SMM_Bilgileri] WHERE [SM Kullanıcı Kodu] = ?"), {code}, status,
                 &affected))
        return -1;
    return affected;
}

// The cipher routine reports failure by an empty result, so empty input is handled first;
// otherwise an empty field could not be told from a missing key. *stored is assigned only once the
// outcome is known.
bool encipherTyped(const QString &typed, QString *stored, QString *error)
{
    if (typed.isEmpty()) {
        *stored = QString();
        return true;
    }
    const QString sealed = MdlQuxorGenel::gs_xxx_sifreYaz(typed);
    if (sealed.isEmpty()) {
        // The general cause kept by the formats layer is preferred; the fixed text is used when
        // that one is empty, so the user sees a reason either way.
        if (error) {
            *error = qx::formats::installSecretError();
            if (error->isEmpty())
                *error = QStringLiteral("Alan şifreleme anahtarı kullanılamıyor.");
        }
        return false;
    }
    *stored = sealed;
    return true;
}

QString cipherFailureText(const QString &cause)
{
    return QStringLiteral("Şifre alanı şifrelenemediği için kayıt yapılmadı!..\r\n") + cause;
}

// Reads the code and the API columns of the whole table and rewrites the clear values one at a
// time. A value that cannot be enciphered ends the pass at once, while a failed write is only
// remembered and the next value is tried. There is no transaction around the loop: values sealed
// before a failure stay sealed, and the next call goes on with the rest.
bool sealClearSecrets(const qx::DbConnectionPtr &cn, QString *error)
{
    QX_TRACE("AccountantStore", "sealClearSecrets");
    qx::DbRows rows;
    QStringList cols = {bracket(QStringLiteral("SM Kullanıcı Kodu"))};
    for (const QString &f : apiFields())
        cols << bracket(f);
    qx::DbStatus st;
    if (!accRun(cn, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM [SMM_Bilgileri]"),
                {}, &rows, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    bool ok = true;
    for (const auto &r : rows.rows) {
        for (const QString &f : apiFields()) {
            const QVariant v = r.at(rows.column(f));
            if (!isClearSecret(f, v))
                continue;
            QString sealed, why;
            // The clear value is replaced only by a cipher that opens again.
            if (!encipherTyped(v.toString(), &sealed, &why)
                || MdlQuxorGenel::gs_xxx_sifreCoz(sealed) != v.toString()) {
                if (error)
                    *error = cipherFailureText(why);
                return false;
            }
            // The old value is part of the WHERE, so a secret changed by someone else since the
            // SELECT is not overwritten with the cipher of the outdated text; the statement then
            // matches no row.
            if (!accExec(cn, QStringLiteral("UPDATE [SMM_Bilgileri] SET ") + bracket(f)
                                 + QStringLiteral(" = ? WHERE [SM Kullanıcı Kodu] = ? AND ") + bracket(f) + QStringLiteral(" = ?"),
                         {sealed, r.at(rows.column(QStringLiteral("SM Kullanıcı Kodu"))), v}, &st)) {
                if (error)
                    *error = st.message;
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace AccountantStore
