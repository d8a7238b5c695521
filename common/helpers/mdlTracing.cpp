#include "common/helpers/mdlTracing.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>

namespace mdlTracing {

namespace detail {
std::atomic<int> g_traceState{0};
}

namespace {
constexpr int kTraceValueMax = 120;

struct TraceState
{
    QMutex lock;
    int override_ = -1;
    QString file;
    QString programName;
    TraceSink sink;
};

TraceState &traceState()
{
    static TraceState s;
    return s;
}

thread_local int t_traceDepth = 0;

void traceWriteFile(const TraceLine &line)
{
    // Called with the state lock held. The file stays open between lines and
    // each line is flushed, so a crash loses nothing already traced.
    static QFile file;
    static QString openedPath;
    static const QString defaultPath =
        qx::tempFolder() + QStringLiteral("quxor-trace-") + qx::programName() + QStringLiteral(".log");
    const QString &path = traceState().file.isEmpty() ? defaultPath : traceState().file;
    if (openedPath != path || !file.isOpen()) {
        file.close();
        openedPath.clear();
        // The trace shows arguments: owner-only, never through a link planted in
        // the shared temp folder, never into someone else's file.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;  // the trace never disturbs the program
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::fchmod(fd, 0600) != 0
            || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
        openedPath = path;
    }
    static const char *const kinds[] = {">", "<", "|"};
    const char *k = (line.kind >= 0 && line.kind <= 2) ? kinds[line.kind] : "?";
    // UTC: local time would consult the zone files on every line.
    const QString text = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
        + QLatin1Char('\t') + QString::number(quintptr(QThread::currentThreadId()), 16)
        + QLatin1Char('\t') + line.exeName + QLatin1Char('\t') + line.moduleName + QLatin1Char('\t')
        + QString(line.depth * 2, QLatin1Char(' ')) + QLatin1String(k) + QLatin1Char(' ') + line.text
        + QLatin1Char('\n');
    file.write(text.toUtf8());
    file.flush();
}

void traceEmit(TraceLine line)
{
    QMutexLocker l(&traceState().lock);
    if (traceState().sink)
        traceState().sink(line);
    else
        traceWriteFile(line);
}

bool traceIsSecretName(const QString &name)
{
    static const char16_t *const words[] = {u"password", u"passwd", u"pwd", u"şifre", u"sifre",
                                            u"parola", u"key", u"token", u"secret", u"apikey"};
    const QString n = qx::foldTr(name);
    for (const char16_t *w : words)
        if (n.contains(QString::fromUtf16(w)))
            return true;
    return false;
}
}  // namespace

bool detail::lookUpTraceState()
{
    bool on;
    {
        QMutexLocker l(&traceState().lock);
        if (traceState().override_ >= 0)
            on = traceState().override_ == 1;
        else
            on = QFileInfo::exists(qx::programFolder() + QLatin1String(kTraceMarkerFile));
    }
    g_traceState.store(on ? 2 : 1, std::memory_order_relaxed);
    return on;
}

bool gf_bln_traceEnabled() { return detail::traceOn(); }

void setTraceOverride(int state)
{
    {
        QMutexLocker l(&traceState().lock);
        traceState().override_ = state < 0 ? -1 : (state ? 1 : 0);
    }
    detail::g_traceState.store(0, std::memory_order_relaxed);
}

void setTraceFile(const QString &path)
{
    QMutexLocker l(&traceState().lock);
    traceState().file = path;
}

QString traceFile()
{
    QMutexLocker l(&traceState().lock);
    return traceState().file;
}

TraceSink setTraceSink(TraceSink sink)
{
    QMutexLocker l(&traceState().lock);
    TraceSink prev = std::move(traceState().sink);
    traceState().sink = std::move(sink);
    return prev;
}

void setTraceProgramName(const QString &name)
{
    QMutexLocker l(&traceState().lock);
    traceState().programName = name;  // empty: the executable's name, looked up on next use
}

QString traceProgramName()
{
    QMutexLocker l(&traceState().lock);
    if (traceState().programName.isEmpty())
        traceState().programName = qx::programName();
    return traceState().programName;
}

void gs_xxx_trace(const QString &exeName, const QString &moduleName, const QString &procText, int kind)
{
    if (!detail::traceOn())
        return;
    TraceLine line{exeName, moduleName, procText, kind, t_traceDepth};
    traceEmit(std::move(line));
}

QString gf_str_traceParam(const QString &name, const QVariant &value)
{
    if (!detail::traceOn())
        return name + QStringLiteral(":[]");
    if (traceIsSecretName(name))
        return name + QStringLiteral(":[***]");
    QString v;
    if (!value.isValid()) {
        v = QStringLiteral("Empty");
    } else if (value.isNull()) {
        v = QStringLiteral("Null");
    } else {
        const int type = value.metaType().id();
        if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
            v = QStringLiteral("Array(%1)").arg(value.toList().size());
        else if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash)
            v = QStringLiteral("Dictionary(%1)").arg(value.toMap().size());
        else if (type == QMetaType::QObjectStar)
            v = QStringLiteral("Object");
        else if (type == QMetaType::QByteArray)
            v = QStringLiteral("Bytes(%1)").arg(value.toByteArray().size());
        else if (value.canConvert<QString>())
            v = value.toString();
        else
            v = QString::fromLatin1(value.typeName());
    }
    if (v.size() > kTraceValueMax)
        v = v.left(kTraceValueMax) + QStringLiteral("…");
    v.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return name + QStringLiteral(":[") + v + QLatin1Char(']');
}

QString joinTraceParams(std::initializer_list<QString> params)
{
    QString out;
    for (const QString &p : params) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += p;
    }
    return out;
}

void detail::enter(const char *module, const char *proc, const QString &args)
{
    QString text = QString::fromUtf8(proc);
    if (!args.isEmpty())
        text += QLatin1Char('(') + args + QLatin1Char(')');
    traceEmit(TraceLine{traceProgramName(), QString::fromUtf8(module), text, TraceEntry, t_traceDepth});
    ++t_traceDepth;
}

void detail::leave(const char *module, const char *proc)
{
    if (t_traceDepth > 0)
        --t_traceDepth;
    traceEmit(TraceLine{traceProgramName(), QString::fromUtf8(module), QString::fromUtf8(proc), TraceExit,
                        t_traceDepth});
}

}  // namespace mdlTracing
