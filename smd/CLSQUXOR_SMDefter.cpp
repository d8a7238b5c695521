// The freelance-ledger library's one public class: the module entry and the
// taxpayer link the payroll library asks for. It holds no state; both work
// on the library's own run state.
#include "smd/MdlSMDefter_Giris.h"
#include "smd/core/SmdDefter.h"

#include "common/services/ModuleEntry.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>

class CLSQUXOR_SMDefter : public QObject, public quxor::ModuleEntry
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry)
public:
    int moduleEntry(const QString &startKey, const QVariantList &params) override
    {
        return SmdGiris::QUXOR_MDLSMDefter(startKey, params);
    }

    bool offersTaxpayerLink() const override { return true; }
    int entInfo(qint16 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath,
                QString &otoMukKod) override
    {
        return SmdDefter::EntInfo(dbKind, mukDir, mukDos, otoPath, otoMukKod);
    }
};

#include "CLSQUXOR_SMDefter.moc"
