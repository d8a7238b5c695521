#pragma once
// Reachability of a host: a TCP connect probe (no raw sockets are needed).

#include <QtCore/QString>

namespace mdlPing {

// True when a TCP connection to the host opens within the time-out. The
// text may be a name, an address or a web address: "http://", "https://"
// and "www." are removed first; a port after ":" is used, else 443 for
// https and 80 otherwise. False on any error.
bool Ping(const QString &host, int timeoutMs = 1000);

// The host and port Ping would probe.
struct Target {
    QString host;
    quint16 port = 80;
};
Target pingTarget(const QString &text);

}  // namespace mdlPing
