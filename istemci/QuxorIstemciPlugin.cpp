// The library file: its one object is the ClsSMTP of this process.
#include "istemci/ClsSMTP.h"

#include "common/helpers/mdlGetFileVersion.h"

#include <QtCore/QtPlugin>

QX_FILE_VERSION("01.00.0700");

class QuxorIstemci : public ClsSMTP
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorIstemciSocket_iid FILE "quxor_istemci.json")
    Q_INTERFACES(quxor::IstemciSocket)
};

#include "QuxorIstemciPlugin.moc"
