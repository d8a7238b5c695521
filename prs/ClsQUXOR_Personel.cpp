// The payroll library's one public class: the module entry. It holds no
// state; the run works on the library's own module state.
#include "prs/MdlPersonel_Giris.h"

#include "common/services/ModuleEntry.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>

class ClsQUXOR_Personel : public QObject, public quxor::ModuleEntry
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry)
public:
    // QUXOR_MDLPersonel: the next-module code of the run.
    int moduleEntry(const QString &xv_str_key, const QVariantList &xv_var_params) override
    {
        return PrsGiris::QUXOR_MDLPersonel(xv_str_key, xv_var_params);
    }
};

#include "ClsQUXOR_Personel.moc"
