#pragma once
// The main window's way into the e-declaration window: the accountant's
// records must exist (the card opens when none does), the typed user code
// and password are checked against the stored ones, and the window gets the
// site credentials. The service menu empties the declaration folders.

#include <QtCore/QString>

class QWidget;

namespace EBeyanGiris {

// 0 checked, 1 cancelled, 2 no such user code, 3 wrong password.
int EBeyanSifreSor(QWidget *parent, QString *kod, QString *parola, QString *sifre);
// True with the three credentials when the window may open.
bool E_Beyanname_Giris(QWidget *parent, QString *kod, QString *parola, QString *sifre);
// Opens the e-declaration window modally once the credentials are checked.
void E_Beyanname_Basla(QWidget *parent);
// After the question, moves every file of the declaration package folder
// (0), the declaration XML folder (1) or the social-security XML folder (2)
// into the trash; false when declined or when a file could not be moved.
bool MNU_KillFile(int kind);

}  // namespace EBeyanGiris
