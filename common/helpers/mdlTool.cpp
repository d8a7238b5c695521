#include "common/helpers/mdlTool.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace mdlTool {

int Between(const QVariant &value, const QVariant &low, const QVariant &high, const QString &brackets)
{
    return mdlMainLibrary::Between(value, low, high, brackets);
}

QVariant gf_var_clamp(const QVariant &value, const QVariant &low, const QVariant &high, const QString &brackets)
{
    if (mdlMainLibrary::compareValues(value, low) < 0)
        return low;
    if (mdlMainLibrary::compareValues(value, high) > 0)
        return high;
    return value;
}

QString gsHesapKodOnar(const QString &accountCode)
{
    QString t = accountCode;
    for (QChar &c : t)
        if (QStringLiteral(".*%/,-'_|").contains(c))
            c = QLatin1Char(' ');
    t = t.simplified();
    t.replace(QLatin1Char(' '), QLatin1Char('.'));
    return qx::upperTr(t);
}

QString gsConvert_To_ValidVarName(const QString &text)
{
    QString t;
    for (const QChar c : text) {
        if (QStringLiteral(" (-[]/").contains(c))
            continue;
        t += c == QLatin1Char(')') ? QLatin1Char('_') : c;
    }
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(t, true);
}

QString gsSqlLikeText(const QString &text)
{
    static const char16_t *const groups[] = {u"iıIİ", u"cçCÇ", u"uüUÜ", u"oöOÖ", u"gğGĞ"};
    QString out;
    for (const QChar c : text) {
        bool done = false;
        for (const char16_t *g : groups) {
            const QString set = QString::fromUtf16(g);
            if (set.contains(c)) {
                out += QLatin1Char('[') + set + QLatin1Char(']');
                done = true;
                break;
            }
        }
        if (!done)
            out += c;
    }
    return out;
}

QString gsSubText(const QString &text, const QString &startMark, const QString &endMark, bool includeMarks,
                  int compare)
{
    if (startMark.isEmpty() || endMark.isEmpty())
        return QString();
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype s = text.indexOf(startMark, 0, cs);
    if (s < 0)
        return QString();
    const qsizetype e = text.indexOf(endMark, s + startMark.size(), cs);
    if (e < 0)
        return QString();
    if (includeMarks)
        return text.mid(s, e + endMark.size() - s);
    return text.mid(s + startMark.size(), e - s - startMark.size());
}

QStringList gsSubTextAry(const QString &text, const QString &separator, const QString &marker, bool flag)
{
    // "value(a) > 1 AND value(b)" split at "value(" with the marker ")" gives a, b.
    QStringList out;
    if (separator.isEmpty() || marker.isEmpty())
        return out;
    for (const QString &piece : text.split(separator)) {
        const qsizetype m = piece.indexOf(marker);
        if (m >= 0)
            out << (flag ? separator + piece.left(m + marker.size()) : piece.left(m));
    }
    return out;
}

QString gStr_255_0_Ayikla(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c.unicode() == 0 || c.unicode() == 255)
            c = QLatin1Char(' ');
    return t.trimmed();
}

long TextCountChar(const QString &text, const QString &find)
{
    if (find.isEmpty())
        return 0;
    return long(qx::foldTr(text).count(qx::foldTr(find)));
}

QString TextInvalidChars(const QString &text, const QString &allowed)
{
    QString out;
    for (const QChar c : text)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !allowed.contains(c))
            out += c;
    return out;
}

QString TextProperCase(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &w : words)
        if (!w.isEmpty())
            w = qx::upperTr(w.left(1)) + qx::lowerTr(w.mid(1));
    return words.join(QLatin1Char(' '));
}

QString TextRemoveSpaces(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

bool IsRegexMatch(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    return re.isValid() && re.match(text).hasMatch();
}

QString TxtSpecialFormat(const QString &text, int width, int alignment, const QString &overflowMark)
{
    if (width <= 0)
        return QString();
    if (text.isEmpty())
        return QString(width, QLatin1Char(' '));
    QString t = text;
    if (t.size() > width) {
        if (overflowMark.isEmpty())
            t = t.left(width);
        else if (overflowMark.size() >= width)
            return QString(width, overflowMark[0]);
        else
            t = t.left(width - overflowMark.size()) + overflowMark;
        return t;
    }
    const int pad = width - int(t.size());
    if (alignment == 1)
        return QString(pad, QLatin1Char(' ')) + t;
    if (alignment == 2)
        return QString(pad / 2, QLatin1Char(' ')) + t + QString(pad - pad / 2, QLatin1Char(' '));
    return t + QString(pad, QLatin1Char(' '));
}

bool gbVergiNoCheck(QString &taxNumber)
{
    taxNumber.remove(QLatin1Char(' '));
    if (taxNumber.size() != 10)
        return false;
    int d[10];
    for (int i = 0; i < 10; ++i) {
        if (!taxNumber[i].isDigit() || taxNumber[i].unicode() > '9')
            return false;
        d[i] = taxNumber[i].unicode() - '0';
    }
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int t = (d[i] + 9 - i) % 10;
        int v = (t * (1 << (9 - i))) % 9;
        if (t != 0 && v == 0)
            v = 9;
        sum += v;
    }
    return (10 - sum % 10) % 10 == d[9];
}

QChar regionalDateSeparator()
{
    static const QChar sep = mdlMainLibrary::formatVbDate(QDateTime::currentDateTime(), QStringLiteral("dd/mm/yyyy"))
                                 .at(2);
    return sep;
}

int giKeyAscii(int keyCode, int mode)
{
    const int k = keyCode;
    auto isDigit = [](int c) { return c >= 48 && c <= 57; };
    auto inList = [k](std::initializer_list<int> list) {
        for (int x : list)
            if (x == k)
                return true;
        return false;
    };
    auto inRange = [k](int lo, int hi) { return k >= lo && k <= hi; };
    auto upper = [](int c) {
        const QString u = qx::upperTr(QString(QChar(char16_t(c))));
        return u.size() == 1 ? int(u[0].unicode()) : c;
    };
    switch (mode) {
    case 0:
        if (k == 32 || inRange(43, 47))
            return 46;
        if (inList({33, 34, 35, 37, 39, 59, 63}))
            return 0;
        return upper(k);
    case 1:
        return (k == 8 || isDigit(k) || k == 45) ? k : 0;
    case 2:
        return (k == 8 || isDigit(k) || inRange(44, 46)) ? k : 0;
    case 3:
        if (k == 3 || k == 8 || k == 22 || isDigit(k) || k == 42)
            return k;
        if (k == 32 || inRange(43, 47))
            return regionalDateSeparator().unicode();
        return 0;
    case 4:
        if (k == 8 || isDigit(k) || k == 58)
            return k;
        if (k == 32 || inRange(43, 47))
            return 58;
        return 0;
    case 5:
        return (inRange(33, 35) || inRange(37, 39) || k == 63) ? 0 : k;
    case 6:
        if (inRange(33, 45) || k == 47 || inRange(58, 64) || inRange(91, 94) || k == 96 || inRange(123, 125)
            || k == 163 || k == 189)
            return 0;
        return k;
    case 7:
        return (k == 8 || isDigit(k) || inRange(65, 90) || inRange(97, 122)) ? k : 0;
    case 8:
        if (inRange(32, 44) || k == 47 || inRange(58, 64) || inRange(91, 94) || k == 96 || inRange(123, 125)
            || k == 163 || k == 189)
            return 0;
        return upper(k);
    case 9: {
        // Letters of the Turkish keyboard and the blank.
        static const QString tr = QStringLiteral("çğıöşüÇĞİÖŞÜ");
        if (k == 8 || k == 32 || inRange(65, 90) || inRange(97, 122) || tr.contains(QChar(char16_t(k))))
            return k;
        return 0;
    }
    case 10:
        // Vehicle plates: digits, letters (upper case) and blanks.
        if (k == 8 || k == 32 || isDigit(k))
            return k;
        if (inRange(65, 90) || inRange(97, 122))
            return upper(k);
        return 0;
    default:
        return 0;
    }
}

qx::ValueList gNumberList(int start, int count)
{
    qx::ValueList out;
    for (int i = 0; i < count; ++i)
        out.append({start - i, QString::number(start - i)});
    return out;
}

QList<Period> gDatePeriods(const QDate &first, const QDate &last, int days)
{
    QList<Period> out;
    if (days <= 0 || !first.isValid() || !last.isValid()) {
        out.append({QDate(), QDate()});
        return out;
    }
    QDate start(first.year(), first.month(), 1);
    while (start <= last) {
        const QDate monthEnd(start.year(), start.month(), start.daysInMonth());
        QDate end = start.addDays(days - 1);
        if (end > monthEnd)
            end = monthEnd;
        out.append({start, end});
        start = end.addDays(1);
    }
    return out;
}

QDate PeriodEndOfDate(const QDate &date, const QList<Period> &periods)
{
    for (const Period &p : periods)
        if (p.start.isValid() && p.start <= date && date <= p.end)
            return p.end;
    return qx::dayZero();
}

namespace {
QStringList toolMonthsOf(const QDate &first, const QDate &last, const std::function<QString(const QDate &)> &fmt)
{
    QStringList out;
    if (!first.isValid() || !last.isValid())
        return out;
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        out << fmt(m);
    return out;
}
}  // namespace

QString MonthNamesText(const QDate &first, const QDate &last, const QString &separator, bool listAll)
{
    if (!listAll)
        return mdlMainLibrary::monthNameTr(first.month()) + separator + mdlMainLibrary::monthNameTr(last.month());
    return toolMonthsOf(first, last, [](const QDate &m) { return mdlMainLibrary::monthNameTr(m.month()); })
        .join(separator);
}

QString PeriodText(const QDate &first, const QDate &last, const QString &separator, bool listAll,
                   const QString &format)
{
    auto f = [&](const QDate &m) { return mdlMainLibrary::formatVbDate(QDateTime(m, QTime(0, 0)), format); };
    if (!listAll)
        return f(first) + separator + f(last);
    return toolMonthsOf(first, last, f).join(separator);
}

QDate JobDayOfDate(const QDate &date)
{
    if (!date.isValid())
        return date;
    if (date.dayOfWeek() == 6)
        return date.addDays(2);
    if (date.dayOfWeek() == 7)
        return date.addDays(1);
    return date;
}

long gWeekdayCount(const QDate &first, const QDate &last, const QVariantList &weekdays)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return 0;
    bool want[8] = {};
    for (const QVariant &w : weekdays) {
        double d = 0;
        if (qx::isNumeric(w, &d) && d >= 1 && d <= 7)
            want[int(d)] = true;
    }
    long n = 0;
    for (QDate d = first; d <= last; d = d.addDays(1))
        if (want[d.dayOfWeek() % 7 + 1])  // Sunday = 1 … Saturday = 7
            ++n;
    return n;
}

double gFraction(double number)
{
    if (!std::isfinite(number))
        return 0.0;
    return number - std::trunc(number);
}

int gf_int_osBits() { return mdlMainLibrary::gf_int_osBits(); }

QString FSO_TMPFileName(const QString &suffix)
{
    const QString dir = qx::tempFolder();
    for (;;) {
        const QString name = dir + QStringLiteral("rad")
            + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper() + suffix;
        if (!QFileInfo::exists(name))
            return name;
    }
}

QString API_TMPFileName(const QString &suffix)
{
    static QMutex lock;
    QMutexLocker l(&lock);
    const QString base = qx::tempFolder() + QStringLiteral("WQ_") + qx::computerName() + QLatin1Char('_');
    const QString session = QStringLiteral("%1").arg(qx::sessionId() % 100, 2, 10, QLatin1Char('0'));
    QString name;
    for (int i = 0; i <= 999; ++i) {
        name = base + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + QLatin1Char('_') + session + suffix;
        if (!QFileInfo::exists(name))
            return name;
    }
    return FSO_TMPFileName(suffix);
}

namespace {
// True when another process holds a POSIX lock anywhere on the file, which is
// how SQLite marks a database (and its shared-memory index) in use.
bool toolLockHeldByOther(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, including SQLite's lock bytes past its end
    const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
}  // namespace

int giDbFileInUse(const QString &databasePath)
{
    const QString p = databasePath.trimmed();
    if (p.isEmpty())
        return -1;
    const QFileInfo fi(p);
    static const QStringList exts = {QStringLiteral("wdb"), QStringLiteral("mdb"), QStringLiteral("accdb"),
                                     QStringLiteral("db"), QStringLiteral("sqlite")};
    if (!exts.contains(fi.suffix().toLower()))
        return -1;
    if (!fi.exists())
        return -2;
    if (!fi.isFile())
        return -1;
    const QString base = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName();
    for (const QString &lock : {base + QStringLiteral(".ldb"), base + QStringLiteral(".laccdb")})
        if (QFileInfo::exists(lock))
            return toolLockHeldByOther(lock) ? 1 : 0;
    const QString shm = fi.absoluteFilePath() + QStringLiteral("-shm");
    if (QFileInfo::exists(shm) && toolLockHeldByOther(shm))
        return 1;
    return toolLockHeldByOther(fi.absoluteFilePath()) ? 1 : 0;
}

bool FileDialog(QString &fileName, int mode, QObject *owner, const QString &filter, const QString &initialFolder)
{
    qx::FileRequest r;
    r.owner = owner;
    r.fileName = fileName;
    r.mode = mode;
    r.filter = filter;
    r.initialFolder = initialFolder;
    if (!qx::askFile(r))
        return false;
    fileName = r.fileName;
    return true;
}

bool PrinterSelect(QString &printerName, int &copies, int flags, QObject *ownerForm)
{
    qx::PrinterRequest r;
    r.printerName = printerName;
    r.copies = copies;
    r.flags = flags;
    if (!qx::askPrinter(r))
        return false;
    printerName = r.printerName;
    copies = r.copies;
    return true;
}

void gOpen_Log(const QString &text, const QString &path)
{
    const QString file = FSO_TMPFileName(QStringLiteral(".log"));
    if (mdlOlmazsaOlmaz::FileSave(file, text, 0) == 0)
        (void)qx::openWithDesktop(file); // best effort: a desktop that cannot shows nothing, and the program goes on
}

void gOpen_NotePad(const QString &filePath)
{
    if (mdlOlmazsaOlmaz::IsFileExist(filePath))
        (void)qx::openWithDesktop(filePath); // best effort: a desktop that cannot shows nothing, and the program goes on
}

void gSortQuick(QStringList &list, int direction) { mdlOlmazsaOlmaz::gSortArray(list, direction != 1); }

long ControlCount(const QObject *form, const QString &typeName, const QString &containerName, bool onlyVisible,
                  bool onlyEnabled)
{
    if (!form)
        return 0;
    const QObject *container = form;
    if (!containerName.isEmpty()) {
        container = nullptr;
        for (const QObject *o : form->findChildren<QObject *>())
            if (o->objectName().compare(containerName, Qt::CaseInsensitive) == 0) {
                container = o;
                break;
            }
        if (!container)
            return 0;
    }
    long n = 0;
    for (const QObject *o : container->findChildren<QObject *>()) {
        if (!typeName.isEmpty() && !o->inherits(typeName.toLatin1().constData())
            && QString::fromLatin1(o->metaObject()->className()).compare(typeName, Qt::CaseInsensitive) != 0)
            continue;
        if (onlyVisible && !o->property("visible").toBool())
            continue;
        if (onlyEnabled && !o->property("enabled").toBool())
            continue;
        ++n;
    }
    return n;
}

bool IsFormExist(const QObject *form) { return form != nullptr; }

void DeskTop_Show()
{
    (void)qx::desktopAction(QStringLiteral("showDesktop")); // best effort: a desktop that cannot shows nothing, and the program goes on
}

QObject *gUnloadForm(QObject *form) { return mdlMainLibrary::gUnloadForm(form); }

}  // namespace mdlTool
