/*
 * Fills one MessageRequest with the asker's name and caption and hands it to showMessage; ask goes
 * through say, and say through sayTitled, so the request is built in one place.
 */
#include "common/helpers/Messages.h"

namespace qx {

int Messages::say(const QString &text, int icon, int buttons, int defaultButton, int timeoutSeconds) const
{
    return sayTitled(title_, text, icon, buttons, defaultButton, timeoutSeconds);
}

int Messages::sayTitled(const QString &title, const QString &text, int icon, int buttons, int defaultButton,
                        int timeoutSeconds) const
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.timeoutSeconds = timeoutSeconds;
    r.source = source_;
    return showMessage(r);
}

bool Messages::ask(const QString &text, bool noFirst) const
{
    // Any result other than ResYes counts as a refusal.
    return say(text, IconQuestion, MsgYesNo, noFirst ? 1 : 0) == ResYes;
}

}  // namespace qx
