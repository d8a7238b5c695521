// The office-automation library's one public class: the module entry. It
// holds no state; the entry works on the library's own run state.
#include "oto/MdlOto_Giris.h"

#include "common/services/ModuleEntry.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>

class CLSQUXOR_Oto : public QObject, public quxor::ModuleEntry
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry)
public:
    int moduleEntry(const QString &startKey, const QVariantList &params) override
    {
        return OtoGiris::QUXOR_MDLOtomasyon(startKey, params);
    }
};

#include "CLSQUXOR_Oto.moc"
