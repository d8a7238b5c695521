/*
 * Opens the office's modal windows and turns their outcome into return values. For the pick list
 * and the client card, a failed load, a cancel and a program quit look alike to the caller, as an
 * empty code or false, and the reference arguments are written just after OK. One list window
 * works in two ways: formIslemTip 0 keeps records and 1 picks a code.
 */
#include "oto/MdlOto_Pencere.h"

#include "oto/FrmOtoKayit.h"
#include "oto/FrmOtoKayitMuk.h"

#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/LedgerAccountPicker.h"

#include <QtWidgets/QApplication>

namespace OtoPencere {
namespace {

const QString &title()
{
    static const QString t = QStringLiteral("Muhasebe Ofis Otomasyonu");
    return t;
}

// The office list window's captions by kind.
QString listCaption(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Vergi Daireleri");
    case 1: return QStringLiteral("SGK Müdürlükleri");
    case 2: return QStringLiteral("Vergi Türleri");
    case 3: return QStringLiteral("Mükellef Kayıtları");
    case 4: return QStringLiteral("Fatura / Makbuz");
    case 5: return QStringLiteral("Grup Kayıtları");
    default: return QStringLiteral("Ofis Kayıtları");
    }
}

}  // namespace

void OTO_Kayitlar(int kind, int helpContext)
{
    FrmOtoKayit w(QApplication::activeWindow());
    w.FormTip = kind;
    w.formIslemTip = 0;
    w.helpContext = helpContext;
    if (!w.load())
        return;
    (void)w.runModal();
}

QString OTO_Listeler(int kind, bool monthChoice, int helpContext, const QString &defaultCode, int &month, const QString &where)
{
    // Kind 4 has no list to pick from. The user gets a notice, and the caller sees the same empty
    // code as after a cancel.
    if (kind == 4) {
        MdlWQForm::gNotInThisVersion(listCaption(kind), title());
        return QString();
    }
    FrmOtoKayit w(QApplication::activeWindow());
    w.FormTip = kind;
    w.formIslemTip = 1;
    w.helpContext = helpContext;
    w.defKod = defaultCode;
    w.whereClause = where;
    w.isAySecim = monthChoice;
    // The caller's month is the starting month of the window; it is replaced below just when a
    // month choice was asked for and confirmed.
    w.baslangicAyi = month;
    if (!w.load())
        return QString();
    (void)w.runModal();
    // A choice is dropped when the program is quitting, even if OK was pressed.
    if (MdlCtlForm::puQuit_bln() || !w.isPressedOK())
        return QString();
    if (monthChoice)
        month = w.secilenAy();
    return w.secilenKod();
}

bool KayitIslem_Mukellef(QString &code, const QString &caption)
{
    FrmOtoKayitMuk card(QApplication::activeWindow());
    card.MukKod = code;
    card.FormCaption = caption;
    if (!card.load())
        return false;
    (void)card.runModal();
    if (MdlCtlForm::puQuit_bln() || !card.isPressedOK())
        return false;
    code = card.MukKod;
    return true;
}

QString gsHesapPlani(const QString &code, const QString &mukDir, const QString &mukDos, CtlForm *chrome)
{
    // The texts go by position: client missing, year file missing, then the title.
    return LedgerAccountPicker::pick(code, mukDir, mukDos, chrome,
                                     {QStringLiteral("İlgili mükellef bulunamıyor!"),
                                      QStringLiteral("İlgili Mükellefin yıl dosyası bulunamadı!"), title()});
}

}  // namespace OtoPencere
