#include "common/helpers/mdlMainLibrary.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QThread>
#include <algorithm>
#include <cmath>
#include <limits>

namespace mdlMainLibrary {

// --- Value conversions -----------------------------------------------------------

QVariant gf_var_nullToDefault(const QVariant &value, const QVariant &defaultValue)
{
    if (!value.isValid() || !value.isNull())
        return value;
    if (defaultValue.isValid())
        return defaultValue;
    // A null text field reads as an empty text; other nulls stay null.
    if (value.metaType().id() == QMetaType::QString)
        return QString();
    return value;
}

namespace {
// A date text: three (or two) digit groups separated by ".", "/" or "-" that
// make a real calendar date. Two-part texts take the current year.
bool mmlDateText(const QString &text, QDate *out)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})[./-](\\d{1,2})(?:[./-](\\d{1,4}))?(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    int y, mo, d;
    if (m.captured(1).size() == 4) {  // yyyy-mm-dd
        if (m.captured(3).isEmpty())
            return false;
        y = a;
        mo = b;
        d = m.captured(3).toInt();
    } else {
        d = a;
        mo = b;
        if (m.captured(3).isEmpty()) {
            y = QDate::currentDate().year();
        } else {
            y = m.captured(3).toInt();
            if (m.captured(3).size() <= 2)
                y += y < 50 ? 2000 : 1900;
        }
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    if (out)
        *out = date;
    return true;
}
}  // namespace

qint32 gf_lng_toLong(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (qx::isDateType(value)) {
        const double dn = value.metaType().id() == QMetaType::QDate ? qx::dayNumber(value.toDate())
                                                                    : qx::dayNumber(value.toDateTime());
        return qint32(std::floor(dn));
    }
    double d = 0;
    if (qx::isNumberType(value)) {
        d = value.toDouble();
    } else {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return -1;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        if (!qx::numericText(t, &d)) {
            QDate date;
            if (mmlDateText(t, &date))
                return qint32(qx::dayNumber(date));
            return 0;
        }
    }
    d = std::trunc(d);
    if (!std::isfinite(d) || d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(d);
}

double gf_dbl_toDouble(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    if (qx::isDateType(value))
        return value.metaType().id() == QMetaType::QDate ? qx::dayNumber(value.toDate())
                                                         : qx::dayNumber(value.toDateTime());
    double d = 0;
    if (qx::isNumeric(value, &d))
        return d;
    return 0.0;
}

QDate gf_dat_toDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return qx::dayZero();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().isValid() ? value.toDate() : qx::dayZero();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? value.toDateTime().date() : qx::dayZero();
    if (qx::isNumberType(value)) {
        // Day numbers of 1.1.100 to 31.12.9999, the range of the date serial.
        const double dn = value.toDouble();
        if (!std::isfinite(dn) || dn < -657434.0 || dn > 2958465.99999)
            return qx::dayZero();
        return qx::dateOfDayNumber(dn);
    }
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return qx::dayZero();
    QDate strict;
    if (mmlDateText(t, &strict))
        return strict;
    const QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(t, false);
    return d.isValid() ? d.toDate() : qx::dayZero();
}

bool gf_bln_toBoolean(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    double d = 0;
    if (qx::isNumeric(value, &d))
        return d != 0.0;
    if (qx::isDateType(value))
        return gf_dbl_toDouble(value) != 0.0;
    const QString t = value.toString().trimmed();
    return t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QVariant gf_var_paramArray(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantList)
        return value;
    const QVariantList list = value.toList();
    if (!list.isEmpty()) {
        const int t0 = list.first().metaType().id();
        if (t0 == QMetaType::QVariantList || t0 == QMetaType::QStringList)
            return list.first();
    }
    return value;
}

double gf_dbl_round(double number, int decimals)
{
    // Not a number or infinite: the amount's default, never a value that poisons sums.
    if (!std::isfinite(number))
        return 0.0;
    return qx::roundApp(number, decimals);
}

// --- Dates and lists -------------------------------------------------------------

QDate gf_dat_monthEnd(int year, int month)
{
    const QDate today = QDate::currentDate();
    if (year == 0)
        year = today.year();
    if (month == 0)
        month = today.month();
    // Out-of-range months roll over the year as a date serial does.
    QDate first(year, 1, 1);
    if (!first.isValid())
        return qx::dayZero();
    first = first.addMonths(month - 1);
    return first.addDays(first.daysInMonth() - 1);
}

QDate gf_dat_monthEndAfter(const QDate &date, int months)
{
    if (!date.isValid())
        return qx::dayZero();
    const QDate m = QDate(date.year(), date.month(), 1).addMonths(months);
    return m.addDays(m.daysInMonth() - 1);
}

QString monthNameTr(int month)
{
    static const char *const names[] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString dayNameTr(int isoWeekday)
{
    static const char *const names[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    return isoWeekday >= 1 && isoWeekday <= 7 ? QString::fromUtf8(names[isoWeekday - 1]) : QString();
}

QString formatVbDate(const QDateTime &dt, const QString &format)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const int n = int(format.size());
    bool lastWasHour = false;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == lc)
            ++run;
        if (c == QLatin1Char('"')) {
            const int end = format.indexOf(QLatin1Char('"'), i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += dayNameTr(d.dayOfWeek()).left(3);
            else out += dayNameTr(d.dayOfWeek());
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            // "m" right after an hour, or before seconds, means minutes.
            int j = i + run;
            while (j < n && !QStringLiteral("dhmnsy").contains(format[j].toLower()))
                ++j;
            const bool minutes = run <= 2 && (lastWasHour || (j < n && format[j].toLower() == QLatin1Char('s')));
            if (minutes) out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += monthNameTr(d.month()).left(3);
            else out += monthNameTr(d.month());
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            if (run <= 2) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else if (c == QLatin1Char('/')) {
            out += QLatin1Char('.');  // the Turkish date separator
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

QString gf_str_dateFormat(const QVariant &value, const QString &format)
{
    if (qx::isDateType(value)) {
        const QDateTime dt = value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                       : value.toDateTime();
        return formatVbDate(dt, format);
    }
    if (qx::isNumberType(value)) {
        const double m = value.toDouble();
        if (m >= 1 && m <= 12 && m == std::floor(m))
            return formatVbDate(QDateTime(QDate(2000, int(m), 1), QTime(0, 0)), format);
    }
    return QString();
}

qx::ValueList gf_var_monthList(const QString &kind, bool extraRow)
{
    qx::ValueList list;
    if (extraRow)
        list.append({QVariant(), QString()});
    const QString k = kind.trimmed().toLower();
    const bool asInt = k == QLatin1String("int") || k == QLatin1String("i");
    for (int m = 1; m <= 12; ++m) {
        const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        if (asInt)
            list.append({m, mm + QStringLiteral(" - ") + monthNameTr(m)});
        else
            list.append({mm, monthNameTr(m)});
    }
    return list;
}

qx::ValueList gf_var_dayList(const QString &kind, bool extraRow, int month)
{
    qx::ValueList list;
    if (extraRow)
        list.append({QVariant(), QString()});
    const int last = (month >= 1 && month <= 12) ? QDate(2000, month, 1).daysInMonth() : 31;
    const QString k = kind.trimmed().toLower();
    const bool asInt = k == QLatin1String("int") || k == QLatin1String("i");
    for (int d = 1; d <= last; ++d) {
        const QString dd = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
        list.append({asInt ? QVariant(d) : QVariant(dd), dd});
    }
    return list;
}

// --- Strings ---------------------------------------------------------------------

QString gf_str_bracketName(const QString &name, bool bracket)
{
    QString n = name.trimmed();
    if (!bracket) {
        n.remove(QLatin1Char('['));
        n.remove(QLatin1Char(']'));
        return n;
    }
    if (n.isEmpty() || n.contains(QLatin1Char('[')) || n.contains(QLatin1String(" AS "), Qt::CaseInsensitive))
        return n;
    return QLatin1Char('[') + n + QLatin1Char(']');
}

QString gf_str_trailingSep(const QString &path, bool add, const QString &separator)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return QString();
    if (!separator.isEmpty() && p.endsWith(separator))
        p.chop(separator.size());
    if (add)
        p += separator;
    return p;
}

QString gf_str_join(const QVariant &list, const QString &separator)
{
    QStringList parts;
    if (list.metaType().id() == QMetaType::QStringList) {
        parts = list.toStringList();
    } else if (list.metaType().id() == QMetaType::QVariantList) {
        for (const QVariant &v : list.toList())
            parts << qx::textOf(v);
    } else {
        return qx::textOf(list);
    }
    return parts.join(separator);
}

QString gf_str_dictJoin(const qx::Dictionary &dict, const QString &separator, bool withValues)
{
    QStringList parts;
    for (int i = 0; i < dict.count(); ++i)
        parts << (withValues ? dict.keyAt(i) + QLatin1Char('=') + qx::textOf(dict.itemAt(i)) : dict.keyAt(i));
    return parts.join(separator);
}

// --- Comparison ------------------------------------------------------------------

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool aText = qx::isTextType(a), bText = qx::isTextType(b);
    double x = 0, y = 0;
    auto asNumber = [](const QVariant &v, double *out) {
        if (qx::isDateType(v)) {
            *out = gf_dbl_toDouble(v);
            return true;
        }
        if (!v.isValid() || v.isNull()) {
            *out = 0;
            return true;
        }
        return qx::isNumeric(v, out);
    };
    // Two texts compare as texts; a text against a number compares as numbers when it reads as one.
    if (!(aText && bText) && asNumber(a, &x) && asNumber(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const int c = qx::compareTr(qx::textOf(a), qx::textOf(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Between(const QVariant &value, const QVariant &low, const QVariant &high, const QString &brackets)
{
    const QString b = brackets.trimmed();
    if (b.size() != 2 || (b[0] != QLatin1Char('[') && b[0] != QLatin1Char('('))
        || (b[1] != QLatin1Char(']') && b[1] != QLatin1Char(')')))
        return 0;
    const int lo = compareValues(value, low);
    if (lo < 0 || (lo == 0 && b[0] == QLatin1Char('(')))
        return -1;
    const int hi = compareValues(value, high);
    if (hi > 0 || (hi == 0 && b[1] == QLatin1Char(')')))
        return 1;
    return 0;
}

bool gf_bln_isMultipleOf(const QVariant &value, const QVariant &divisor)
{
    double v = 0, d = 0;
    if (!qx::isNumeric(value, &v) || !qx::isNumeric(divisor, &d) || d == 0.0)
        return false;
    const double q = v / d;
    return std::isfinite(q) && std::fabs(q - std::round(q)) < 1e-9;
}

// --- Files and shell -------------------------------------------------------------

bool gf_bln_fileExists(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

bool gf_bln_shDelete(const QString &path, int flags)
{
    if (path.trimmed().isEmpty())
        return false;
    const QStringList targets = qx::expandFilePattern(path, (flags & FOF_FILESONLY) != 0);
    if (targets.isEmpty())
        return false;
    bool ok = true;
    for (const QString &t : targets)
        ok = qx::removePath(t, (flags & FOF_ALLOWUNDO) != 0) && ok;
    return ok;
}

bool gf_bln_shDeleteFilesOnly(const QString &pattern, int flags)
{
    return gf_bln_shDelete(pattern, flags | FOF_FILESONLY);
}

namespace {
bool mmlShTransfer(const QString &sourcePattern, const QString &targetFolder, int flags, bool move)
{
    if (sourcePattern.trimmed().isEmpty() || targetFolder.trimmed().isEmpty())
        return false;
    const QStringList sources = qx::expandFilePattern(sourcePattern, (flags & FOF_FILESONLY) != 0);
    if (sources.isEmpty())
        return false;
    if (!QDir().mkpath(targetFolder))
        return false;
    bool ok = true;
    for (const QString &s : sources) {
        const QString target = QDir(targetFolder).filePath(QFileInfo(s).fileName());
        ok = qx::copyPath(s, target) && ok;
        if (ok && move)
            ok = qx::removePath(s, false);
    }
    return ok;
}
}  // namespace

bool gf_bln_shCopy(const QString &sourcePattern, const QString &targetFolder, int flags)
{
    return mmlShTransfer(sourcePattern, targetFolder, flags, false);
}

bool gf_bln_shCopyFilesOnly(const QString &sourcePattern, const QString &targetFolder, int flags)
{
    return mmlShTransfer(sourcePattern, targetFolder, flags | FOF_FILESONLY, false);
}

bool gf_bln_shMoveFilesOnly(const QString &sourcePattern, const QString &targetFolder, int flags)
{
    return mmlShTransfer(sourcePattern, targetFolder, flags | FOF_FILESONLY, true);
}

bool gf_bln_shRename(const QString &sourcePath, const QString &newPath, int flags)
{
    if (sourcePath.trimmed().isEmpty() || newPath.trimmed().isEmpty())
        return false;
    if (!QFileInfo::exists(sourcePath) || QFileInfo::exists(newPath))
        return false;
    return QDir().rename(sourcePath, newPath);
}

bool gf_bln_shRenameFilesOnly(const QString &sourcePath, const QString &newName, int flags)
{
    if (sourcePath.trimmed().isEmpty() || newName.trimmed().isEmpty() || !QFileInfo(sourcePath).isFile())
        return false;
    const QString target = newName.contains(QLatin1Char('/'))
        ? newName
        : QFileInfo(sourcePath).dir().filePath(newName);
    return gf_bln_shRename(sourcePath, target, flags);
}

// --- Windows, system and UI ------------------------------------------------------

QObject *gUnloadForm(QObject *form)
{
    if (!form)
        return nullptr;
    // Windows close through their own slot so that their close handlers run.
    if (form->metaObject()->indexOfMethod("close()") >= 0)
        QMetaObject::invokeMethod(form, "close", Qt::DirectConnection);
    else
        form->deleteLater();
    return nullptr;
}

void gf_obj_formUnload(QObject *&form) { form = gUnloadForm(form); }

int gf_int_controlExists(const QObject *form, const QString &controlName)
{
    if (!form || controlName.isEmpty())
        return 0;
    const QList<QObject *> all = form->findChildren<QObject *>();
    for (const QObject *o : all)
        if (o->objectName().compare(controlName, Qt::CaseInsensitive) == 0)
            return 1;
    return 0;
}

int gf_int_osBits()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    return arch.contains(QLatin1String("64")) ? 64 : 32;
}

int gf_int_printerSelect(const QString &printerName)
{
    if (printerName.trimmed().isEmpty())
        return 0;
    qx::PrinterRequest r;
    r.printerName = printerName;
    r.makeCurrentOnly = true;
    return qx::askPrinter(r) ? 1 : 0;
}

int gf_int_tcKimlikNoCheck(QString &identityNumber)
{
    identityNumber.remove(QLatin1Char(' '));
    const QString &s = identityNumber;
    if (s.size() != 11)
        return 0;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return 0;
        d[i] = s[i].unicode() - '0';
    }
    if (s == QLatin1String("11111111111"))
        return 1;
    if (d[0] == 0)
        return 0;
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    const int c10 = ((odd * 7 - even) % 10 + 10) % 10;
    if (c10 != d[9])
        return 0;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return sum % 10 == d[10] ? 3 : 0;
}

bool gf_bln_ping(const QString &address)
{
    // Only host names and addresses reach the command line, as one argument.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.:-]{0,252}$"));
    const QString a = address.trimmed();
    if (!host.match(a).hasMatch())
        return false;
    QProcess p;
    p.start(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                      QStringLiteral("1"), a});
    if (!p.waitForStarted(2000))
        return false;
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QVariant gf_var_evalVBScript(const QString &expression, QString *error)
{
    const qx::ScriptEvaluator eval = qx::scriptEvaluator();
    if (!eval) {
        if (error)
            *error = QStringLiteral("İfade değerlendirici yok");
        return QVariant();
    }
    QString err;
    const QVariant v = eval(expression, &err);
    if (error)
        *error = err;
    return v;
}

void gs_xxx_clipboardSetText(const QString &text)
{
    for (int attempt = 0; attempt < 20; ++attempt)
        if (qx::putOnClipboard(text))
            return;
}

QObject *gf_obj_wmi() { return nullptr; }

bool gf_bln_processRunning(const QString &nameContains, long sessionId)
{
    const QString want = nameContains.trimmed();
    if (want.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        pid.toLong(&isPid);
        if (!isPid)
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        QFile cmd(proc.filePath(pid + QStringLiteral("/cmdline")));
        QString name;
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromUtf8(comm.readAll()).trimmed();
        if (cmd.open(QIODevice::ReadOnly)) {
            // The program path, in full (comm is cut at 15 characters).
            const QByteArray first = cmd.readAll().split('\0').value(0);
            name += QLatin1Char(' ') + QFileInfo(QString::fromUtf8(first)).fileName();
        }
        if (!name.contains(want, Qt::CaseInsensitive))
            continue;
        if (sessionId < 0)
            return true;
        QFile stat(proc.filePath(pid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the parenthesised name: state ppid pgrp session ...
        const QByteArray st = stat.readAll();
        const QList<QByteArray> f = st.mid(st.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 3 && f[3].toLong() == sessionId)
            return true;
    }
    return false;
}

bool WaitSecondsUntil(double seconds, const bool &cancel)
{
    QElapsedTimer timer;
    timer.start();
    // NaN and huge values are clamped: a day is the longest wait anyone asks for.
    const double secs = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86400.0) : 0.0;
    const qint64 limit = qint64(secs * 1000.0);
    while (!cancel && timer.elapsed() < limit) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return cancel;
}

}  // namespace mdlMainLibrary
