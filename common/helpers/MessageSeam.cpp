#include "common/helpers/MessageSeam.h"

#include <cstdio>

namespace qx {

namespace {
MessageHandler &messageSeamHandler()
{
    static MessageHandler h;
    return h;
}
}  // namespace

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(messageSeamHandler());
    messageSeamHandler() = std::move(handler);
    return previous;
}

int defaultResult(int buttons, int defaultButton)
{
    switch (buttons) {
    case MsgOkCancel:
        return defaultButton == 1 ? ResCancel : ResOk;
    case MsgYesNoCancel:
        return defaultButton == 2 ? ResCancel : defaultButton == 1 ? ResNo : ResYes;
    case MsgYesNo:
        return defaultButton == 1 ? ResNo : ResYes;
    default:
        return ResOk;
    }
}

int showMessage(const MessageRequest &request)
{
    if (messageSeamHandler())
        return messageSeamHandler()(request);
    std::fprintf(stderr, "%s%s%s\n", qUtf8Printable(request.title),
                 request.title.isEmpty() ? "" : ": ", qUtf8Printable(request.text));
    return defaultResult(request.buttons, request.defaultButton);
}

int showMessage(const QString &text, const QString &title, int buttons, int icon)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    return showMessage(r);
}

ScriptedMessages::ScriptedMessages()
{
    previous_ = setMessageHandler([this](const MessageRequest &r) {
        shown_.append(r);
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        return defaultResult(r.buttons, r.defaultButton);
    });
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageHandler(std::move(previous_));
}

}  // namespace qx
