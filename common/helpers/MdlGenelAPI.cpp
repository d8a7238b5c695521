#include "common/helpers/MdlGenelAPI.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QMutex>

namespace MdlGenelAPI {

namespace {
struct ApiState
{
    QMutex lock;
    double dpiX = 96;
    double dpiY = 96;
    WindowFinder finder;
    WindowResolver resolver;
};
ApiState &apiState()
{
    static ApiState s;
    return s;
}
}  // namespace

QString API_GetFolder(QObject *owner, const QString &initialFolder, const QString &title, bool newStyle)
{
    qx::FolderRequest r;
    r.owner = owner;
    r.initialFolder = initialFolder;
    r.title = title;
    r.newStyle = newStyle;
    return qx::askFolder(r);
}

void API_Explorer(QObject *owner, const QString &pathOrAddress) {
    (void)qx::openWithDesktop(pathOrAddress); // best effort: a desktop that cannot shows nothing, and the program goes on
}

void setScreenDpi(double x, double y)
{
    QMutexLocker l(&apiState().lock);
    if (x > 0)
        apiState().dpiX = x;
    if (y > 0)
        apiState().dpiY = y;
}

double API_ScreenScale(const QString &axis)
{
    QMutexLocker l(&apiState().lock);
    const double dpi = axis.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? apiState().dpiY
                                                                                             : apiState().dpiX;
    return qx::roundApp((dpi + 5.0) / 100.0, 2);
}

void setWindowFinder(WindowFinder finder)
{
    QMutexLocker l(&apiState().lock);
    apiState().finder = std::move(finder);
}

quintptr API_FindWindow(const QString &caption, int mode)
{
    WindowFinder f;
    {
        QMutexLocker l(&apiState().lock);
        f = apiState().finder;
    }
    return f ? f(caption, mode) : 0;
}

void setWindowResolver(WindowResolver resolver)
{
    QMutexLocker l(&apiState().lock);
    apiState().resolver = std::move(resolver);
}

QObject *FormFromHwnd(quintptr handle)
{
    WindowResolver r;
    {
        QMutexLocker l(&apiState().lock);
        r = apiState().resolver;
    }
    return (r && handle) ? r(handle) : nullptr;
}

QString API_GetComputerName() { return qx::computerName(); }
QString API_GetWindowsDir() { return mdlOlmazsaOlmaz::FSO_GetWindowsDir(); }

}  // namespace MdlGenelAPI
