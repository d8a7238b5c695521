/*
 * Supplies the e-declaration automation with its site address, its macro table and the
 * accountant's deciphered passwords. The address comes from siteHome, goes into macroTableText as
 * part of the macro lines, and the resulting text is split again by readTable, so those two must
 * agree on the separators. checkCredentials works apart from them: it finds the accountant by
 * code, deciphers the stored password and compares it with the typed one. No state is kept here
 * between calls.
 */
#include "quxor/core/EBeyanSite.h"

#include "qxrforms/core/AccountantStore.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"

#include <QtCore/QStringList>

namespace EBeyanSite {

namespace {

const QString kSection = QStringLiteral("ebeyan");
const QString kKey = QStringLiteral("siteAdresi");

// The line end follows each piece, the last one too, so two results can be joined without running
// two macro commands together.
QString lines(std::initializer_list<QString> ls)
{
    QString out;
    for (const QString &l : ls)
        out += l + QStringLiteral("\r\n");
    return out;
}

}  // namespace

QString siteHome()
{
    QString v = MdlReg::RegValue(MdlReg::RegRead, kSection, kKey, kDefaultHome, MdlReg::HKEY_LOCAL_MACHINE)
                    .toString()
                    .trimmed();
    // The default passed to RegValue does not cover a stored value of blanks only; after trimming
    // that is empty and falls back here.
    if (v.isEmpty())
        v = kDefaultHome;
    return v.endsWith(QLatin1Char('/')) ? v : v + QLatin1Char('/');
}

void setSiteHome(const QString &address)
{
    // Stored without a closing "/", if typed that way, because siteHome adds it when reading.
    // Storing an empty address brings the default home back.
    MdlReg::RegValue(MdlReg::RegWrite, kSection, kKey, address.trimmed(), MdlReg::HKEY_LOCAL_MACHINE);
}

QString macroTableText(const QString &home)
{
    // The home address is joined directly to "images/gt1.jpg" and to the announcements page, so it
    // must end in "/", as siteHome returns it. The {{Var1}} to {{Var3}} marks stay in the text as
    // they are; nothing here fills them.
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("IM_TAX_HOME_CMD"),
         lines({QStringLiteral("URL GOTO=") + home, QStringLiteral("TAG POS=1 TYPE=IMG ATTR=ALT:Giriş"),
                QStringLiteral("TAB T=2"), QStringLiteral("TAB CLOSEALLOTHERS"), QStringLiteral("TAB T=1")})},
        {QStringLiteral("IM_TAX_LOGIN_CMD"),
         lines({QStringLiteral("TAG POS=1 TYPE=INPUT:TEXT FORM=NAME:NoFormName ATTR=ID:username CONTENT={{Var1}}"),
                QStringLiteral("TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password2 CONTENT={{Var2}}"),
                QStringLiteral("TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password1 CONTENT={{Var3}}"),
                QStringLiteral("TAG POS=1 TYPE=INPUT:IMAGE FORM=ID:loginForm ATTR=SRC:") + home
                    + QStringLiteral("images/gt1.jpg")})
             + QStringLiteral("WAIT SECONDS=2\n")},
        {QStringLiteral("IM_TAX_ISLOGIN_CHK"), lines({QStringLiteral("TAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış EXTRACT=TXT")})},
        {QStringLiteral("IM_TAX_FIND_BEYAN_CHK"),
         lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Beyanname<SP>Ara EXTRACT=TXT")})},
        {QStringLiteral("IM_TAX_FIND_BEYAN_CMD"), lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Beyanname<SP>Ara")})},
        {QStringLiteral("IM_TAX_FIND_PAKET_CHK"), lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara EXTRACT=TXT")})},
        {QStringLiteral("IM_TAX_FIND_PAKET_CMD"), lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S1_CHK"),
         lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Gönder EXTRACT=TXT")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S1_CMD"), lines({QStringLiteral("TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Gönder")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S2_CMD"),
         lines({QStringLiteral("FRAME F=1"),
                QStringLiteral("TAG POS=1 TYPE=INPUT:FILE FORM=NAME:NoFormName ATTR=NAME:paket CONTENT={{Var1}}"),
                QStringLiteral("TAG POS=1 TYPE=INPUT:BUTTON FORM=NAME:NoFormName ATTR=NAME:gonderButton"),
                QStringLiteral("WAIT SECONDS=5")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S3_CHK"),
         lines({QStringLiteral("FRAME F=1"), QStringLiteral("TAG POS=1 TYPE=INPUT:BUTTON ATTR=VALUE:Kontrol<SP>Et EXTRACT=HTM")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S3_CMD"),
         lines({QStringLiteral("FRAME F=1"), QStringLiteral("TAG POS=1 TYPE=INPUT:BUTTON ATTR=VALUE:Kontrol<SP>Et")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S4_CHK"), lines({QStringLiteral("TAG POS=1 TYPE=A ATTR=TXT:buraya EXTRACT=TXT")})},
        {QStringLiteral("IM_TAX_SEND_PAKET_S4_CMD"), lines({QStringLiteral("TAG POS=1 TYPE=A ATTR=TXT:buraya")})},
        {QStringLiteral("IM_TAX_LOGOUT_CMD"), lines({QStringLiteral("TAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış")})},
        {QStringLiteral("IM_TAX_DEFAULT_CMD"),
         lines({QStringLiteral("TAB T=1"), QStringLiteral("URL GOTO=") + home + QStringLiteral("duyurular.html?v=20110425")})},
    };
    // "®" stands between records and not after the last one. Neither sign may occur in a key, nor
    // "®" in a macro text, or readTable would cut the record in the wrong place.
    QStringList records;
    for (const auto &r : rows)
        records << r.first + QStringLiteral("©") + r.second;
    return records.join(QStringLiteral("®"));
}

QList<QPair<QString, QString>> readTable(const QString &text)
{
    QList<QPair<QString, QString>> out;
    for (const QString &record : text.split(QStringLiteral("®"))) {
        // Only the first "©" divides a record; later ones stay in the text. A record without the
        // sign, or with nothing before it, is dropped: "A©x®©y®B" gives the single row (A, x).
        const int at = record.indexOf(QStringLiteral("©"));
        if (at > 0)
            out.append({record.left(at), record.mid(at + 1)});
    }
    return out;
}

CredentialResult checkCredentials(const qx::DbConnectionPtr &cn, const QString &code, const QString &typedSifre,
                                  QString *parola, QString *sifre)
{
    QX_TRACE("EBeyanSite", "EBeyanSifreSor");  // passwords are never traced
    qx::DbRows rows;
    // The connection is tested first, so listRows is not called on a null one. A failed query and
    // an empty answer both end as CodeNotFound.
    if (!cn || !AccountantStore::listRows(cn, &rows, code) || rows.rows.empty())
        return CodeNotFound;
    // When several rows come back, the first decides.
    const auto &row = rows.rows.front();
    const QString storedSifre = row.at(rows.column(QStringLiteral("SM Şifre"))).toString();
    const QString storedParola = row.at(rows.column(QStringLiteral("SM Parola"))).toString();
    // The typed password must equal the deciphered one exactly, letter case and blanks included.
    // Both output strings are written only after that match, so on any other result the caller's
    // values are unchanged.
    const QString s = MdlQuxorGenel::gs_xxx_sifreCoz(storedSifre);
    // An empty stored password (or one of an older cipher) proves nothing.
    if (s.isEmpty() || typedSifre != s)
        return NotVerified;
    *sifre = s;
    *parola = MdlQuxorGenel::gs_xxx_sifreCoz(storedParola);
    return CredentialsOk;
}

}  // namespace EBeyanSite
