#include "prs/core/mdlPrsEvizite.h"

#include <csignal>
#include <sys/types.h>

namespace mdlPrsEvizite {

namespace {

QList<qint64> &started()
{
    static QList<qint64> pids;
    return pids;
}

}  // namespace

void puViziteClientKaydet(qint64 pid)
{
    if (pid > 0 && !started().contains(pid))
        started().append(pid);
}

int puViziteClientKapat()
{
    int n = 0;
    for (const qint64 pid : started())
        if (::kill(pid_t(pid), SIGTERM) == 0)
            ++n;
    started().clear();
    return n;
}

QList<qint64> puViziteClientler() { return started(); }

}  // namespace mdlPrsEvizite
