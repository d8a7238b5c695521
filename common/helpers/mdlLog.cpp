#include "common/helpers/mdlLog.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

namespace mdlLog {

namespace {
struct LogState
{
    QMutex lock;
    int override_ = -1;
    int fromSetting = -1;  // -1 not read yet
    QString folder;
    QString text;
    int entries = 0;
};
LogState &logState()
{
    static LogState s;
    return s;
}

bool logOnLocked()
{
    LogState &s = logState();
    if (s.override_ >= 0)
        return s.override_ == 1;
    if (s.fromSetting < 0) {
        const QString v = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("WebLog"), QStringLiteral("0"),
                                           MdlReg::HKEY_LOCAL_MACHINE)
                              .toString()
                              .trimmed();
        s.fromSetting = (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) ? 1 : 0;
    }
    return s.fromSetting == 1;
}

QString logFolderLocked()
{
    LogState &s = logState();
    if (!s.folder.isEmpty())
        return s.folder;
    const QString v = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("LogFolder"), QString(),
                                       MdlReg::HKEY_LOCAL_MACHINE)
                          .toString()
                          .trimmed();
    if (!v.isEmpty() && v != MdlReg::kRegNotFound)
        return qx::withTrailingSlash(v);
    return qx::withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QStringLiteral("QUXOR/log/");
}
}  // namespace

QString maskSecrets(const QString &text)
{
    // Unicode-aware: the system's own names end in "æ" (fld_str_passwordæ) and
    // Turkish tags are written in capitals ("ŞİFRE"), which ASCII \w and
    // simple case folding do not reach.
    static const QString names = QStringLiteral(
        "(?:[\\w.-]*(?:password|passwd|pwd|[sş][iıİ]fre|parola|token|secret|apikey|api_key|apisecret)[\\w.-]*)");
    constexpr auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression json(QStringLiteral("(\"%1\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\s]+)").arg(names),
                                         opts);
    static const QRegularExpression xml(
        QStringLiteral("(<(%1)(?:\\s[^>]*)?>)((?:\\s*<!\\[CDATA\\[.*?\\]\\]>\\s*)+|[^<]*)(</\\2\\s*>)").arg(names),
        opts | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression attr(QStringLiteral("(\\s%1\\s*=\\s*)(\"[^\"]*\"|'[^']*')").arg(names), opts);
    static const QRegularExpression form(QStringLiteral("((?:^|[?&\\s])%1=)(?![\"'])([^&\\s]*)").arg(names), opts);
    static const QRegularExpression bearer(QStringLiteral("(Authorization\\s*:\\s*\\w+\\s+)(\\S+)"), opts);
    // A session cookie is as good as the password that opened the session.
    static const QRegularExpression cookie(QStringLiteral("(\\b(?:Set-)?Cookie\\s*:[ \\t]*)([^\\r\\n]+)"), opts);
    QString t = text;
    t.replace(json, QStringLiteral("\\1\"[***]\""));
    t.replace(xml, QStringLiteral("\\1[***]\\4"));
    t.replace(attr, QStringLiteral("\\1\"[***]\""));
    t.replace(form, QStringLiteral("\\1[***]"));
    t.replace(bearer, QStringLiteral("\\1[***]"));
    t.replace(cookie, QStringLiteral("\\1[***]"));
    return t;
}

void gs_xxx_logAdd(const QString &title, const QString &text)
{
    QMutexLocker l(&logState().lock);
    if (!logOnLocked())
        return;
    logState().text += QStringLiteral("---< ") + title + QStringLiteral(" >---\n") + maskSecrets(text)
        + QLatin1Char('\n');
    ++logState().entries;
}

void gs_xxx_logFlush()
{
    QMutexLocker l(&logState().lock);
    if (!logOnLocked() || logState().entries == 0)
        return;
    const QString folder = logFolderLocked();
    QDir().mkpath(folder);
    const QString name = folder + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmm"))
        + QLatin1Char(' ') + qx::programName() + QStringLiteral(".log");
    QFile f(name);
    // Two flushes in one minute share the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;  // kept for the next flush
    f.write(logState().text.toUtf8());
    f.close();
    logState().text.clear();
    logState().entries = 0;
}

bool logEnabled()
{
    QMutexLocker l(&logState().lock);
    return logOnLocked();
}

void setLogEnabledOverride(int state)
{
    QMutexLocker l(&logState().lock);
    logState().override_ = state < 0 ? -1 : (state ? 1 : 0);
    logState().fromSetting = -1;
}

QString logFolder()
{
    QMutexLocker l(&logState().lock);
    return logFolderLocked();
}

void setLogFolder(const QString &folder)
{
    QMutexLocker l(&logState().lock);
    logState().folder = folder.isEmpty() ? QString() : qx::withTrailingSlash(folder);
}

int pendingEntries()
{
    QMutexLocker l(&logState().lock);
    return logState().entries;
}

QString pendingText()
{
    QMutexLocker l(&logState().lock);
    return logState().text;
}

}  // namespace mdlLog
