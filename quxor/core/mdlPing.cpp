#include "quxor/core/mdlPing.h"

#include "common/helpers/mdlTracing.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QTcpSocket>

namespace mdlPing {

Target pingTarget(const QString &text)
{
    Target t;
    QString s = text.trimmed();
    const bool https = s.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    static const QRegularExpression strip(QStringLiteral("https?://|www\\."),
                                          QRegularExpression::CaseInsensitiveOption);
    s.remove(strip);
    // Drop a path after the host.
    const int slash = int(s.indexOf(QLatin1Char('/')));
    if (slash >= 0)
        s.truncate(slash);
    t.port = https ? 443 : 80;
    const int colon = int(s.lastIndexOf(QLatin1Char(':')));
    if (colon > 0 && s.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint p = s.mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536)
            t.port = quint16(p);
        s.truncate(colon);
    }
    t.host = s;
    return t;
}

bool Ping(const QString &host, int timeoutMs)
{
    QX_TRACE("mdlPing", "Ping");
    const Target t = pingTarget(host);
    if (t.host.isEmpty())
        return false;
    QTcpSocket s;
    s.connectToHost(t.host, t.port);
    const bool ok = s.waitForConnected(qMax(1, timeoutMs));
    s.abort();
    return ok;
}

}  // namespace mdlPing
