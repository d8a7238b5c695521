/*
 * Holds arithmetic and name rules for the PDF windows as functions that keep no state and touch no
 * widget. Zoom is a scale in which 72 stands for 100 percent; percent values and box texts are
 * converted to it and back. listPattern() selects the names that listEntry() then takes apart.
 */
#include "ui/pdf/PdfViewRules.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The table step at or below the zoom; below the first step -1 (the step
// after the last was taken then, and zooming out of 6 % jumped to 800 %).
int stepBelow(float zoom)
{
    if (zoom < PdfViewRules::kZoomTable[0])
        return -1;
    // The table is read up to index 7, so it needs eight rising steps; a zoom at or past the last
    // one falls through to 7.
    for (int i = 0; i < 7; ++i)
        if (PdfViewRules::kZoomTable[i] <= zoom && zoom < PdfViewRules::kZoomTable[i + 1])
            return i;
    return 7;
}

// A whole number read from the start of a text as the box reads it ("12abc" 12, "" 0).
long leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && (t[n].isDigit() || (n == 0 && (t[n] == u'-' || t[n] == u'+'))))
        ++n;
    // A lone sign, or a number too large for long, fails here and gives 0.
    bool ok = false;
    const long v = t.left(n).toLong(&ok);
    return ok ? v : 0;
}

bool existsPath(const QString &p)
{
    QString q = p;
    if (q.endsWith(u'\\') || (q.size() > 1 && q.endsWith(u'/')))
        q.chop(1);
    return !q.isEmpty() && QFileInfo::exists(q);
}

}  // namespace

float PdfViewRules::zoomIn(float zoom, int *index)
{
    const int i = std::clamp(stepBelow(zoom) + 1, 0, 7);
    if (index)
        *index = i;
    return kZoomTable[i];
}

// Between two steps it goes to the lower one; exactly on a step it goes one further down, stopping
// at the first.
float PdfViewRules::zoomOut(float zoom, int *index)
{
    int i = stepBelow(zoom);
    if (i >= 0 && zoom == kZoomTable[i])
        --i;
    i = std::clamp(i, 0, 7);
    if (index)
        *index = i;
    return kZoomTable[i];
}

// 150 gives 108; a percent under 6, such as the 0 of an empty box, gives 4.32.
float PdfViewRules::zoomFromPercent(long percent)
{
    return float(std::clamp(percent, 6L, 1600L)) * 72.0f / 100.0f;
}

float PdfViewRules::zoomFromPercentText(const QString &text)
{
    return zoomFromPercent(leadingNumber(text));
}

QString PdfViewRules::zoomText(float zoom)
{
    return QString::number(std::lround(zoom * 100.0 / 72.0)) + u'%';
}

// Raising count to at least 1 keeps the clamp range valid for an empty document, which gives page
// 1.
int PdfViewRules::clampPage(int page, int count)
{
    return std::clamp(page, 1, std::max(count, 1));
}

int PdfViewRules::pageFromText(const QString &text, int count)
{
    // Limited while still a long, so a huge number ends at the last page instead of wrapping in
    // the cast to int.
    return clampPage(int(std::clamp(leadingNumber(text), -1L, 1L << 30)), count);
}

PdfViewRules::Navigation PdfViewRules::navigation(int page, int count)
{
    Navigation n;
    n.first = n.previous = count > 1 && page != 1;
    n.next = n.last = n.pageBox = count > 1 && page != count;
    return n;
}

// A remainder keeps its sign in C++: 0 gives -90, and adding 360 makes it 270.
int PdfViewRules::rotateLeft(int degrees)
{
    return ((degrees - 90) % 360 + 360) % 360;
}

int PdfViewRules::rotateRight(int degrees)
{
    return ((degrees + 90) % 360 + 360) % 360;
}

// Bits 1 and 2 exclude each other: flags 6 with bit 1 give 5. Another bit leaves the flags
// unchanged.
int PdfViewRules::layoutChoose(int flags, int bit)
{
    if (bit == 1)
        return (flags | 1) & ~2;
    if (bit == 2)
        return (flags | 2) & ~1;
    return flags;
}

int PdfViewRules::layoutToggle(int flags, int bit)
{
    return flags ^ bit;
}

QString PdfViewRules::layoutHeader(long version)
{
    return QStringLiteral("<!-- {·%1·} -->").arg(version, 10, 10, QLatin1Char('0'));
}

std::optional<long> PdfViewRules::layoutVersion(const QString &text)
{
    const QString open = QStringLiteral("<!-- {·");
    if (!text.startsWith(open) || text.size() < open.size() + 10)
        return std::nullopt;
    // layoutHeader() pads to these ten places, so version 12 is read from 0000000012.
    const QString digits = text.mid(open.size(), 10);
    for (QChar c : digits)
        if (!c.isDigit())
            return std::nullopt;
    return digits.toLong();
}

QString PdfViewRules::placeholderPath(const QString &value, const QString &programDir)
{
    if (value.isEmpty())
        return {};
    if (existsPath(value))
        return value;
    if (value.startsWith(u'.')) {
        QString rest = value.mid(1).replace(u'\\', u'/');
        // QDir::filePath() returns an absolute path as it is, so a leading slash left here would
        // bypass programDir.
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        const QString under = QDir(programDir).filePath(rest);
        if (existsPath(under))
            return under;
    }
    return {};
}

QString PdfViewRules::listPattern(bool workingYearOnly, int year, const QString &pattern)
{
    return workingYearOnly ? QStringLiteral("??_%1_%2").arg(year).arg(pattern) : pattern;
}

std::optional<PdfViewRules::ListEntry> PdfViewRules::listEntry(const QString &fileName, const QString &folder)
{
    // TF_2024_01_3.pdf gives TF, 2024, 01 and the title "Dosya 3.pdf"; with one underscore more or
    // less there is no entry.
    const QStringList parts = fileName.split(u'_');
    if (parts.size() != 4)
        return std::nullopt;
    return ListEntry{parts[0], parts[1], parts[2], QStringLiteral("Dosya ") + parts[3], fileName, folder};
}

QString PdfViewRules::attachmentName(const QString &typeText, const QString &year, const QString &month)
{
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(typeText + QStringLiteral(" (") + year + u'/' + month.left(2) + u')', true).toUpper();
}

QString PdfViewRules::dialogInitialName(const QString &name)
{
    return name.left(254);
}

QString PdfViewRules::dialogChosenName(const QString &chosen)
{
    const int nul = chosen.indexOf(QChar(0));
    QString name = (nul < 0 ? chosen : chosen.left(nul)).trimmed();
    // An empty choice stays empty and does not become a bare ".pdf".
    if (name.isEmpty())
        return name;
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}
