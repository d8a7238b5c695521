#pragma once
// The small caption markup of the suite controls (Page, ScrollViewer, Border,
// StackPanel, TextBlock, Run, LineBreak, Bold, Italic, Underline, Hyperlink,
// Image) turned into Qt rich text. The message box, the task panel, the
// message history, the labels and the print dialog all render through here so
// that one message looks the same everywhere.

#include <QtCore/QString>

class MarkupRenderer
{
public:
    // Rich text for a QLabel or QTextDocument. A text that is not well-formed
    // markup is shown as plain text (escaped), so nothing the caller wrote is
    // lost or interpreted.
    static QString toRichText(const QString &markup);
    // True when the text parses as markup of the elements above.
    static bool isWellFormed(const QString &markup);
    // Escapes a plain text for use inside markup or rich text (attribute
    // values in single or double quotes included).
    static QString escape(const QString &plain);
    // A markup colour ("Red", "DarkBlue", "#RGB", "#RRGGBB", "#AARRGGBB") as a
    // rich-text colour "#rrggbb"; empty when unknown.
    static QString cssColor(const QString &markupColor);
};
