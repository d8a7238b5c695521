#pragma once
// Every layer reports to the user through this seam. The window layer binds it
// to the framework message box; without a binding (tools, tests) the default
// answer is given and the text goes to stderr. Tests script the answers with
// ScriptedMessages and read what was shown.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

namespace qx {

// Button sets and results keep the values stored texts and callers compare with.
enum MsgButtons { MsgOk = 0, MsgOkCancel = 1, MsgYesNoCancel = 3, MsgYesNo = 4 };
enum MsgResult { ResOk = 1, ResCancel = 2, ResYes = 6, ResNo = 7 };
enum MsgIcon {
    IconNone = 0,
    IconCritical = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64
};

struct MessageRequest {
    QString text;            // plain text, or markup when isMarkup
    QString title;
    int buttons = MsgOk;
    int icon = IconInformation;
    int defaultButton = 0;   // 0 = first button, 1 = second, 2 = third
    int timeoutSeconds = 0;  // countdown that picks the default button; 0 = none
    bool isMarkup = false;
    QString source;          // the module or window that asks (for the record)
};

using MessageHandler = std::function<int(const MessageRequest &)>;

// Installs the handler that shows messages; returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);
// Shows the message and returns one of MsgResult.
int showMessage(const MessageRequest &request);
int showMessage(const QString &text, const QString &title = QString(),
                int buttons = MsgOk, int icon = IconInformation);
// The result of the default button of a button set.
int defaultResult(int buttons, int defaultButton = 0);

// Test hook: while alive, messages are recorded and answered from the queue
// (then by the default button).
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    void answer(int result) { answers_.append(result); }
    const QList<MessageRequest> &shown() const { return shown_; }
    int count() const { return int(shown_.size()); }
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    void clear() { shown_.clear(); }

private:
    QList<int> answers_;
    QList<MessageRequest> shown_;
    MessageHandler previous_;
};

}  // namespace qx
