#include "oto/MdlOto_Pencere.h"

#include "oto/FrmOtoKayit.h"
#include "oto/FrmOtoKayitMuk.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/WindowKit.h"

#include <QtCore/QDir>
#include <QtCore/QPluginLoader>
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
    w.baslangicAyi = month;
    if (!w.load())
        return QString();
    (void)w.runModal();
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
    const QString dir = PathNames::withTrailingSeparator(mukDir);
    if (dir.isEmpty() || !DbFiles::folderExists(dir)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("İlgili mükellef bulunamıyor!"), QString(), QString(), title(), 0, 16);
        return QString();
    }
    if (!PathNames::isSafeName(mukDos) || !DbFiles::exists(dir + mukDos)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("İlgili Mükellefin yıl dosyası bulunamadı!"), QString(), QString(), title(), 0,
                            16);
        return QString();
    }
    WindowKit::BusyCursor busy;
    // The general ledger's library from the program's module folder.
    QPluginLoader loader(QDir(qx::programFolder()).filePath(QStringLiteral("modules/quxor_muhasebe.so")));
    auto *entry = qobject_cast<quxor::ModuleEntry *>(loader.instance());
    if (!entry || !entry->offersAccountPicker())
        return QString();
    busy.release();
    if (chrome)
        chrome->setFormActivate(false);
    const QString chosen = entry->accountPicker(MdlReg::settingsRoot(), qint16(mdlDBVersion::engine() == qx::DbEngine::Postgres ? 1 : 0),
                                                mdlQuxorDB::puDataRoot_str(), dir, mukDos, code);
    if (chrome)
        chrome->setFormActivate(true);
    return chosen;
}

}  // namespace OtoPencere
