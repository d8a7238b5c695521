#pragma once
// The viewer's arithmetic and the document browser's name rules, free of
// widgets so that they are tested on their own.
//
// Our view gives the layout bits this meaning: 1 one page at a time, 2 pages
// in a continuous column (1 and 2 exclusive), 4 a margin between pages, 16
// pages side by side (two-up), 32 the view's own page shadows; 64 is the
// "opened" mark every open sets (69 = 1 | 4 | 64). The fit modes are -1 whole
// page, -2 page width, -3 the page's real size.

#include <QtCore/QString>

#include <array>
#include <optional>

class PdfViewRules
{
public:
    static constexpr int kOpenFlags = 69;
    static constexpr int kFitPage = -1, kFitWidth = -2, kFitActual = -3;
    static constexpr std::array<float, 8> kZoomTable{18, 36, 54, 72, 98, 144, 288, 576};

    // One table step in or out from `zoom`; `index` (when given) gets the step used.
    static float zoomIn(float zoom, int *index = nullptr);
    static float zoomOut(float zoom, int *index = nullptr);
    // The zoom box's text as a whole percent kept within 6..1600, in points.
    static float zoomFromPercentText(const QString &text);
    static float zoomFromPercent(long percent);
    // "100%" for 72.
    static QString zoomText(float zoom);

    static int clampPage(int page, int count);
    static int pageFromText(const QString &text, int count);

    struct Navigation
    {
        bool first = false, previous = false, next = false, last = false, pageBox = false;
        bool operator==(const Navigation &) const = default;
    };
    static Navigation navigation(int page, int count);

    static int rotateLeft(int degrees);
    static int rotateRight(int degrees);

    // Bit 1 or 2 chosen (the other cleared); any other bit returned as is.
    static int layoutChoose(int flags, int bit);
    static int layoutToggle(int flags, int bit);

    // "<!-- {·0000000002·} -->"
    static QString layoutHeader(long version);
    // The version in a layout text's header, nullopt when it has none.
    static std::optional<long> layoutVersion(const QString &text);

    // A placeholder or settings value: an existing path as is, one starting
    // with "." taken under the program folder, "" when still not there.
    static QString placeholderPath(const QString &value, const QString &programDir);

    // The browser's file pattern: "??_<year>_<pattern>" with the working year only.
    static QString listPattern(bool workingYearOnly, int year, const QString &pattern);

    struct ListEntry
    {
        QString type, year, month, title, fileName, filePath;
    };
    // A file name of four "_" parts as a row of the list, nullopt otherwise.
    static std::optional<ListEntry> listEntry(const QString &fileName, const QString &folder);

    // "<TYPE TEXT> (<YEAR>/<MO>)" in upper-case ASCII.
    static QString attachmentName(const QString &typeText, const QString &year, const QString &month);

    // The file dialog's initial name: cut at 254.
    static QString dialogInitialName(const QString &name);
    // The chosen name up to its first NUL, trimmed, ".pdf" appended when it lacks it.
    static QString dialogChosenName(const QString &chosen);
};
