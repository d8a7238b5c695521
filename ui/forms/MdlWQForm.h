#pragma once
// The framework message box and choice box every window reports through, the
// plain-text-to-markup rule that makes all messages look alike, and the
// binding of the shared message seam to the box.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

class QObject;

namespace MdlWQForm {

// Shows the message box modally and returns 1 OK, 2 Cancel, 6 Yes, 7 No, or 0
// when the box closed without reporting a button. type: 0, 1, 3, 4; icons: 0,
// 16, 32, 48, 64; defButton: the result code of the default button; seconds:
// 1..10 countdown steps (others: none); autoClose presses OK at the end of the
// countdown of an OK box.
int MsgBoxEX(const QString &content, const QString &title = QString(),
             const QString &footer = QString(), const QString &winTitle = QString(),
             int type = 0, int icons = 0, int defButton = 7,
             std::optional<int> helpId = std::nullopt, int seconds = 0, bool autoClose = false);

// The main program's short forms: default title, no footer, no countdown;
// and a warning notice with a countdown whose result is not needed.
int gMsgBox(const QString &content, const QString &winTitle = QString(), int type = 0, int icons = 0,
            int defButton = 7, std::optional<int> helpId = std::nullopt);
void gMsgWaitBox(const QString &content, int seconds, bool autoClose, const QString &winTitle = QString(),
                 std::optional<int> helpId = std::nullopt, int type = 0);

// What a key or hook whose window is not in this version says, and its
// box (information icon; winTitle names the module or window).
QString notInThisVersionText(const QString &caption);
void gNotInThisVersion(const QString &caption, const QString &winTitle = QString());

// Runs the worker's public "puProgressBarProcess" under the shared progress
// window (bar maximum, its text, transparency 0..255; callers pass their own
// window, "Lütfen Bekleyiniz..." and 175). The worker moves the bar with
// FrmWQTools::Tools_ProgressIncrease. False when the worker lacks the method.
bool ProgBarProcess_Start(QObject *worker, int maximum, const QString &text, int transparency);
// The same for a job of the core, which moves the bar through gProgressStep;
// with cancellable the user may ask it to stop.
void gProgressRun(const std::function<void()> &job, int maximum, const QString &text = QStringLiteral("Lütfen Bekleyiniz..."),
                  bool cancellable = false, int transparency = 175);
// The running progress window's bar at value (and maximum when above 0);
// pending window messages run. False once the user asked to stop; true
// while no progress window runs.
bool gProgressStep(int value, int maximum, const QString &text = QString());

// One text block of task-dialog markup. Values are escaped, so a firm name
// with "&", "<" or quotes shows as typed.
QString MsgBox_MrkpBlkText(const QString &text, const QString &fontFamily = QString(),
                           const QString &fontSize = QString(), const QString &fontWeight = QString(),
                           const QString &background = QString(), const QString &foreground = QString());

// A plain text as markup, one block per line (CR LF, LF and "</NL>" end a line).
QString plainTextToMarkup(const QString &text, const QString &fontFamily, const QString &fontSize,
                          const QString &fontWeight, const QString &background,
                          const QString &foreground);
// A text counts as markup when it holds "StackPanel" or "TextBlock".
bool isMarkupText(const QString &text);

// Choice box: the 1-based number of the chosen item, 0 when cancelled.
int gSelectBox(const QString &content, bool allowCancel, const QStringList &items);

// Binds qx::showMessage of every layer to the message box; the program calls
// it once at start.
void bindMessageSeam();

// Qt's own texts (file, colour and print dialogs, standard buttons, the edit
// boxes' context menus) in Turkish, from Qt's translation files; the program
// calls it once at start. False when the files are not installed.
bool loadQtTranslations();
void unloadQtTranslations();

// A hyperlink clicked in a message; the main program opens its updates page,
// the module libraries leave it unset (the click does nothing).
void setHyperlinkHandler(std::function<void(const QString &href)> handler);

// What one message box call asked for.
struct MsgBoxCall {
    QString content, title, footer, winTitle;
    int type = 0;
    int icons = 0;
    int defButton = 7;
    int seconds = 0;
    bool autoClose = false;
};

// Test hook, and the unattended updater's: while alive, MsgBoxEX and
// gSelectBox show nothing; the calls are recorded and answered from the
// queue, then by the default button (message box) or the first item (choice box).
class ScriptedMsgBox
{
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox();
    ScriptedMsgBox(const ScriptedMsgBox &) = delete;
    ScriptedMsgBox &operator=(const ScriptedMsgBox &) = delete;

    void answer(int result) { answers_.append(result); }
    const QList<MsgBoxCall> &calls() const { return calls_; }
    int count() const { return int(calls_.size()); }

    // Used by MsgBoxEX and gSelectBox.
    static ScriptedMsgBox *active();
    int take(const MsgBoxCall &call, int fallback);

private:
    QList<int> answers_;
    QList<MsgBoxCall> calls_;
    ScriptedMsgBox *previous_ = nullptr;
};

// The result of the default button of a box (defButton overrides the set's
// default when the box has that button).
int defaultResultOf(int type, int defButton);

}  // namespace MdlWQForm
