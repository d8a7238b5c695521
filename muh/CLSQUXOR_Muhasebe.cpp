// The general-ledger library's one public class: the module entry, the
// taxpayer-link query and the account picker. It holds no state; the
// members work on the library's own run state.
#include "muh/MdlMuhasebe_Giris.h"

#include "common/services/ModuleEntry.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>

class CLSQUXOR_Muhasebe : public QObject, public quxor::ModuleEntry
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry)
public:
    int moduleEntry(const QString &startKey, const QVariantList &params) override
    {
        return MuhGiris::QUXOR_MDLMuhasebe(startKey, params);
    }

    bool offersTaxpayerLink() const override { return true; }
    int entInfo(qint16 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath,
                QString &otoMukKod) override
    {
        return MuhGiris::EntInfoSub(dbKind, mukDir, mukDos, otoPath, otoMukKod);
    }

    bool offersAccountPicker() const override { return true; }
    QString accountPicker(const QString &regAdr, qint16 dbKind, const QString &dbDir, const QString &mukDir,
                          const QString &mukDos, const QString &hKod) override
    {
        return MuhGiris::gsHesapPlani(regAdr, dbKind, dbDir, mukDir, mukDos, hKod);
    }
};

#include "CLSQUXOR_Muhasebe.moc"
