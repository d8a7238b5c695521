#include "testing/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <unistd.h>

namespace quxor::testing {

// Settings written by a test must never reach the developer's own files.
void renewTestHome()
{
    static std::unique_ptr<QTemporaryDir> home;
    home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quxor-test-home-XXXXXX"));
    if (!home->isValid())
        return;
    const QDir d(home->path());
    ::setenv("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    ::setenv("XDG_DATA_HOME", d.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    ::setenv("XDG_CACHE_HOME", d.filePath(QStringLiteral("cache")).toLocal8Bit().constData(), 1);
}

void prepareTestEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ::setenv("TZ", "Europe/Istanbul", 1);
    ::tzset();
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // The page renderer's sandbox cannot run as root; no GPU offscreen.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage", 0);
    // The throwaway PostgreSQL server offers neither GSS nor TLS: libpq's
    // tries at both cost each of a test's many connections milliseconds.
    ::setenv("PGGSSENCMODE", "disable", 0);
    ::setenv("PGSSLMODE", "disable", 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Nobody answers a chooser of a test run (a walk's driver does, in its program).
    ::setenv("QUXOR_UNATTENDED", "1", 1);
    // The fixtures' data roots of this build, shared with CTest's runs: a
    // program run by hand would otherwise build each root for every test.
    ::setenv("QUXOR_ROOT_CACHE", QUXOR_BUILD_DIR "/testing/rootcache", 0);
    renewTestHome();
}

}  // namespace quxor::testing
