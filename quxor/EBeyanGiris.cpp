/*
 * Leads the user from the main window to the e-declaration window and empties the folders that
 * hold its files. E_Beyanname_Basla asks E_Beyanname_Giris for permission, which first makes sure
 * an accountant record exists and then has EBeyanSifreSor ask for and check the login. The three
 * strings travel back through the out pointers and are handed to the window before it is run. A
 * refusal at an earlier step means the window is not created. MNU_KillFile stands apart from this
 * path and shares no state with it.
 */
#include "quxor/EBeyanGiris.h"

#include "qxrforms/FrmQxrSmBilgi.h"
#include "quxor/FrmWQ_EBynAna.h"
#include "qxrforms/core/AccountantStore.h"
#include "quxor/core/EBeyanSite.h"

#include "quxor/core/DeclarationPackage.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"

namespace EBeyanGiris {

namespace {

// A failed read gives 0 as well, so the caller then goes the same way as with an empty store.
int accountantCount()
{
    qx::DbRows rows;
    if (!AccountantStore::listRows(mdlQuxorDB::puCn_ado(3), &rows))
        return 0;
    return int(rows.rows.size());
}

}  // namespace

// On cancel none of the out strings is touched. Otherwise *kod is set before the check, so it
// holds the typed code even when the check fails, while parola and sifre are left to
// checkCredentials.
int EBeyanSifreSor(QWidget *parent, QString *kod, QString *parola, QString *sifre)
{
    QX_TRACE("FrmWQ_Ana", "EBeyanSifreSor");  // the typed password is never traced
    // The InputX calls take no handle and all work on the same shared box, so Init comes first and
    // the fields are added before Results runs it.
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXParentForm(parent);
    MdlWQInputBox::InputXCaption(QStringLiteral("E-Beyanname Giriş"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXPosition(-1, -1, 300, -1);
    MdlWQInputBox::InputXElement(QStringLiteral("Kullanıcı Kodu"), QStringLiteral("KK"));
    MdlWQInputBox::InputXElement(QStringLiteral("Şifre"), QStringLiteral("S"), QVariant(), 0, 1, QString(), 0, false, true,
                                 QVariant(), MdlWQInputBox::KindPassword);
    QVariantList values;
    // The values come back in the order the fields were added, code first and password second. The
    // size test guards the two at() calls below.
    const bool ok = MdlWQInputBox::InputXResults(values) && values.size() >= 2;
    // Unloaded before `ok` is looked at, so that it happens after a cancel too.
    MdlWQInputBox::InputXUnloadForm();
    if (!ok)
        return EBeyanSite::Cancelled;
    *kod = values.at(0).toString();
    return EBeyanSite::checkCredentials(mdlQuxorDB::puCn_ado(3), *kod, values.at(1).toString(), parola, sifre);
}

bool E_Beyanname_Giris(QWidget *parent, QString *kod, QString *parola, QString *sifre)
{
    QX_TRACE("FrmWQ_Ana", "E_Beyanname_Giris");
    if (accountantCount() == 0) {
        MdlWQForm::gMsgBox(EBeyanSite::kNoAccountantText, QStringLiteral("UYARI"), 0, 48);
        FrmQxrSmBilgi card(parent);
        card.setMainProgramBuild(true);
        card.setSmmType(0);
        execDialog(&card);
        // Counted again because the card can be closed without saving a record; in that case the
        // login is not asked for.
        if (accountantCount() == 0)
            return false;
    }
    switch (EBeyanSifreSor(parent, kod, parola, sifre)) {
    case EBeyanSite::CredentialsOk:
        return true;
    case EBeyanSite::CodeNotFound:
        MdlWQForm::gMsgBox(EBeyanSite::kCodeNotFoundText, QString(), 0, 16);
        return false;
    case EBeyanSite::NotVerified:
        MdlWQForm::gMsgBox(EBeyanSite::kNotVerifiedText, QString(), 0, 16);
        return false;
    // Cancelling lands here and ends without a message, unlike the two failures above.
    default:
        return false;
    }
}

void E_Beyanname_Basla(QWidget *parent)
{
    QX_TRACE("FrmWQ_Ana", "E_Beyanname_Basla");
    QString kod, parola, sifre;
    if (!E_Beyanname_Giris(parent, &kod, &parola, &sifre))
        return;
    FrmWQ_EBynAna w(parent);
    // The window is given the credentials before execDialog runs it, because that call returns
    // only when the window has closed.
    w.setKulKod(kod);
    w.setKulParola(parola);
    w.setKulSifre(sifre);
    execDialog(&w);
    if (parent)
        parent->activateWindow();
}

bool MNU_KillFile(int kind)
{
    QX_TRACE("FrmWQ_Ana", "MNU_KillFile");
    const QString root = mdlQuxorDB::puDataRoot_str();
    QString folder, question;
    // Picks the folder and the matching question together, so what the user confirms is what gets
    // emptied. An unknown kind leaves before anything is asked.
    switch (kind) {
    case 0:
        folder = DeclarationPackage::packageFolder(root);
        question = QStringLiteral("Tüm E-Beyanname Paket Dosyaları Silinecek");
        break;
    case 1:
        folder = DeclarationPackage::xmlFolder(root);
        question = QStringLiteral("Tüm E-Beyanname XML Dosyaları Silinecek");
        break;
    case 2:
        // The slash is added only when the root lacks one: both "D:/qx" and "D:/qx/" give
        // "D:/qx/_data/_e-bildirge/".
        folder = (root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')) + QStringLiteral("_data/_e-bildirge/");
        question = QStringLiteral("Tüm E-Bildirge XML Dosyaları Silinecek");
        break;
    default:
        return false;
    }
    if (MdlWQForm::gMsgBox(question + QStringLiteral("\r\nEminmisiniz?"), QString(), 4, 32) != 6)
        return false;
    using namespace mdlMainLibrary;
    // The shell's own confirmation is off because the question was already asked above.
    // FOF_ALLOWUNDO is what sends the files to the recycle bin instead of erasing them, and
    // FOF_FILESONLY keeps the wildcard from taking subfolders.
    return gf_bln_shDeleteFilesOnly(folder + QLatin1Char('*'), FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_FILESONLY);
}

}  // namespace EBeyanGiris
