/*
 * Turns requests for a message, a choice or a progress bar into settings on an FrmWQTools window,
 * shows it and hands back what it reports. The short forms and the handler bound to the message
 * seam all end in MsgBoxEX. Message and choice boxes build their own window on the stack, while
 * progress runs share progressInstance(). Both box functions ask for an active ScriptedMsgBox
 * before creating a window, so a live script answers in its place. The active script, link
 * handler, progress flag and translator are function-local statics shared by the whole process.
 */
#include "ui/forms/MdlWQForm.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/FrmWQTools.h"
#include "ui/forms/MarkupRenderer.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <utility>

namespace MdlWQForm {

namespace {

// Returns a reference so that the constructor and destructor of ScriptedMsgBox can swap the
// pointer; null means that real windows are shown.
ScriptedMsgBox *&wqScripted()
{
    static ScriptedMsgBox *s = nullptr;
    return s;
}

// Empty until setHyperlinkHandler is called, which is why the click handler tests it before
// calling.
std::function<void(const QString &)> &wqLinkHandler()
{
    static std::function<void(const QString &)> h;
    return h;
}

// Each channel is padded to two hex digits, so the result has seven characters whatever the
// colour: red 0, green 0, blue 139 gives "#00008B".
QString wqButtonTextColor()
{
    const QColor c = QGuiApplication::palette().color(QPalette::ButtonText);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The chrome of the window that asks is drawn inactive and its events are off
// while the box is open; it is given back afterwards, also when the window was
// closed meanwhile.
class WqChromeHold
{
public:
    // Must be created before the box, because it takes the chrome from the window that is active
    // at that moment. Without an active window, or without a direct child named "CtlForm1",
    // chrome_ stays null and the hold does nothing.
    WqChromeHold()
    {
        if (QWidget *w = QApplication::activeWindow())
            chrome_ = w->findChild<QObject *>(QStringLiteral("CtlForm1"), Qt::FindDirectChildrenOnly);
        set(false);
    }
    // Both box functions declare the hold before their window, so this runs after the window is
    // destroyed and the chrome becomes active with the box already gone.
    ~WqChromeHold()
    {
        set(true);
        // Queued events run here before the caller receives its result, so slots and timers can be
        // entered while MsgBoxEX or gSelectBox is still returning.
        QCoreApplication::processEvents();
    }

private:
    void set(bool on)
    {
        // The QPointer turns null by itself when the chrome is deleted while the box is open.
        if (!chrome_)
            return;
        chrome_->setProperty("FormActivate", on);
        chrome_->setProperty("EventEnable", on);
    }
    QPointer<QObject> chrome_;
};

}  // namespace

bool isMarkupText(const QString &text)
{
    return text.contains(QLatin1String("StackPanel")) || text.contains(QLatin1String("TextBlock"));
}

QString MsgBox_MrkpBlkText(const QString &text, const QString &fontFamily, const QString &fontSize,
                           const QString &fontWeight, const QString &background,
                           const QString &foreground)
{
    // The colour is the one attribute with a fallback: other empty values are left out below, but
    // a block without a foreground takes the palette's button text colour.
    const QString fore = foreground.isEmpty() ? wqButtonTextColor() : foreground;
    const std::pair<const char *, const QString *> attrs[] = {
        {"FontFamily", &fontFamily}, {"FontSize", &fontSize}, {"FontWeight", &fontWeight},
        {"Background", &background}, {"Foreground", &fore},   {"Text", &text}};
    QString r = QStringLiteral("<TextBlock TextWrapping='Wrap' ");
    for (const auto &[name, value] : attrs) {
        if (value->isEmpty())
            continue;
        // Escaping (instead of turning quotes into double quotes) keeps every
        // character of the caller's text, "&", "<" and quotes included.
        r += QLatin1String(name) + QStringLiteral("='") + MarkupRenderer::escape(*value)
            + QStringLiteral("' ");
    }
    r += QStringLiteral("></TextBlock>");
    return r;
}

// An empty line still yields a block, one without a Text attribute, so blank lines in the message
// keep their place.
QString plainTextToMarkup(const QString &text, const QString &fontFamily, const QString &fontSize,
                          const QString &fontWeight, const QString &background,
                          const QString &foreground)
{
    QString t = text;
    // CR LF has to go before the single LF, or a CR would be left at the end of each line.
    // "a\r\nb\n" becomes the parts "a", "b" and an empty one; a CR on its own ends no line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("</NL>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("</NL>"));
    QString blocks;
    for (const QString &part : t.split(QStringLiteral("</NL>")))
        blocks += MsgBox_MrkpBlkText(part, fontFamily, fontSize, fontWeight, background, foreground)
            + QStringLiteral("\r\n");
    return QStringLiteral("<StackPanel>") + blocks + QStringLiteral("</StackPanel>");
}

// Gives the code a box would return by its default button, used as the scripted answer when the
// queue is empty. A type outside 0, 1, 3 and 4 gives 0.
int defaultResultOf(int type, int defButton)
{
    QList<int> codes;
    int setDefault = 0;
    switch (type) {
    case 0: codes = {1}; setDefault = 1; break;
    case 1: codes = {1, 2}; setDefault = 2; break;
    case 3: codes = {6, 7, 2}; setDefault = 2; break;
    case 4: codes = {6, 7}; setDefault = 7; break;
    default: return 0;
    }
    // The usual defButton of 7 means No, which an OK/Cancel box lacks: type 1 with 7 falls back to
    // 2, while type 4 with 7 keeps 7 and with 6 gives 6.
    return codes.contains(defButton) ? defButton : setDefault;
}

int MsgBoxEX(const QString &content, const QString &title, const QString &footer,
             const QString &winTitle, int type, int icons, int defButton,
             std::optional<int> helpId, int seconds, bool autoClose)
{
    QX_TRACE("MdlWQForm", "MsgBoxEX");
    WqChromeHold hold;
    // The script receives the texts as the caller passed them, before any conversion to markup.
    // The help id is not part of the record.
    if (ScriptedMsgBox *s = ScriptedMsgBox::active()) {
        MsgBoxCall c{content, title, footer, winTitle, type, icons, defButton, seconds, autoClose};
        return s->take(c, defaultResultOf(type, defButton));
    }
    FrmWQTools frm(QApplication::activeWindow());
    frm.setTools_Type(0);
    frm.setTools_msgBoxType(type);
    frm.setTools_msgBoxIcons(icons);
    frm.setTools_msgBoxDefButton(defButton);
    frm.setTools_msgBoxWinTitle(winTitle);
    // With an empty title the setter is not called at all, which leaves the window's own default
    // title in place.
    if (!title.isEmpty())
        frm.setTools_msgBoxTitleText(isMarkupText(title) ? title
                                                         : plainTextToMarkup(title, QStringLiteral("Consolas"),
                                                                             QStringLiteral("18"),
                                                                             QStringLiteral("Bold"), QString(),
                                                                             QStringLiteral("Red")));
    // The footer is passed on as it is; unlike title and content it is not converted from plain
    // text.
    frm.setTools_msgBoxFooterText(footer);
    frm.setTools_msgBoxContentText(isMarkupText(content)
                                       ? content
                                       : plainTextToMarkup(content, QStringLiteral("Consolas"),
                                                           QStringLiteral("15"), QString(), QString(),
                                                           QStringLiteral("DarkBlue")));
    frm.setTools_msgBoxSecond(seconds);
    frm.setTools_msgBoxAutoClose(autoClose);
    if (helpId)
        frm.setHelpContextId(*helpId);
    // The handler is looked up at the moment of the click, so one set while the box is open
    // already counts. With frm as context the connection ends with the window.
    QObject::connect(&frm, &FrmWQTools::hyperlinkClicked, &frm, [](const QString &href) {
        if (wqLinkHandler())
            wqLinkHandler()(href);
    });
    frm.Tools_MsgBoxShow();
    // Valid only after the show call has returned, and read before frm is destroyed at the end of
    // the function.
    return frm.Tools_msgBoxResult();
}

int gMsgBox(const QString &content, const QString &winTitle, int type, int icons, int defButton,
            std::optional<int> helpId)
{
    return MsgBoxEX(content, QString(), QString(), winTitle, type, icons, defButton, helpId, 0, false);
}

namespace {
// True while a progress window runs; gProgressRun uses it to detect nesting and gProgressStep to
// know whether there is a bar to move.
bool &progressRunning()
{
    static bool running = false;
    return running;
}
}  // namespace

bool ProgBarProcess_Start(QObject *worker, int maximum, const QString &text, int transparency)
{
    FrmWQTools *t = FrmWQTools::progressInstance();
    t->setTools_Type(1);
    t->setTools_ProgressMaxValue(maximum);
    t->setTools_ProgressText(text);
    t->setTools_ProgressFormTransparency(transparency);
    t->setTools_ProgressForm(worker);
    // The earlier value is kept and put back instead of plain false, so a worker started inside
    // another run does not end the outer run's state.
    const bool was = std::exchange(progressRunning(), true);
    const bool found = t->Tools_ProgressShow();
    progressRunning() = was;
    return found;
}

// The job runs inside the show call, and the function returns when that call does. For a nested
// run the job is called directly, and its maximum, text, cancellable and transparency are ignored.
void gProgressRun(const std::function<void()> &job, int maximum, const QString &text, bool cancellable,
                  int transparency)
{
    if (progressRunning()) {
        // One window: a run inside a run moves the bar it already has.
        job();
        return;
    }
    FrmWQTools *t = FrmWQTools::progressInstance();
    t->setTools_Type(1);
    t->setTools_ProgressMaxValue(maximum);
    t->setTools_ProgressText(text);
    t->setTools_ProgressFormTransparency(transparency);
    t->setTools_ProgressCancellable(cancellable);
    // Has to be set before the show call, since the job runs within it and its gProgressStep calls
    // would otherwise skip the bar.
    progressRunning() = true;
    t->Tools_ProgressShow(job);
    progressRunning() = false;
}

bool gProgressStep(int value, int maximum, const QString &text)
{
    // True means "carry on", so a job that stops on false also runs to its end when called without
    // a progress window.
    if (!progressRunning())
        return true;
    return FrmWQTools::progressInstance()->Tools_ProgressSet(value, maximum, text);
}

QString notInThisVersionText(const QString &caption)
{
    return QStringLiteral("'%1' bu sürümde bulunmuyor.").arg(caption);
}

void gNotInThisVersion(const QString &caption, const QString &winTitle)
{
    MsgBoxEX(notInThisVersionText(caption), QString(), QString(), winTitle, 0, 64);
}

void gMsgWaitBox(const QString &content, int seconds, bool autoClose, const QString &winTitle,
                 std::optional<int> helpId, int type)
{
    // 7 is not a button of the default OK box, so the default there resolves to OK. The result is
    // dropped.
    MsgBoxEX(content, QString(), QString(), winTitle, type, 48, 7, helpId, seconds, autoClose);
}

int gSelectBox(const QString &content, bool allowCancel, const QStringList &items)
{
    QX_TRACE("MdlWQForm", "gSelectBox");
    WqChromeHold hold;
    const QString body = isMarkupText(content)
        ? content
        : plainTextToMarkup(content, QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                            QString(), QStringLiteral("Blue"));
    // Items get no colour of their own, so plain ones take the palette's button text colour, while
    // the body above is blue.
    QStringList shown;
    for (const QString &item : items)
        shown << (isMarkupText(item) ? item
                                     : plainTextToMarkup(item, QStringLiteral("Consolas"), QStringLiteral("15"),
                                                         QStringLiteral("Bold"), QString(), QString()));
    // The record holds the body already converted to markup, type 1 when cancelling is allowed and
    // 0 otherwise; the items are not recorded. The fallback is the first item, or 0 for an empty
    // list.
    if (ScriptedMsgBox *s = ScriptedMsgBox::active()) {
        MsgBoxCall c;
        c.content = body;
        c.type = allowCancel ? 1 : 0;
        c.icons = 32;
        return s->take(c, items.isEmpty() ? 0 : 1);
    }
    FrmWQTools frm(QApplication::activeWindow());
    frm.setTools_Type(2);
    frm.setTools_SelectBoxContentText(body);
    frm.setTools_SelectBoxCancellation(allowCancel);
    frm.Tools_SelectBoxShow(shown);
    return frm.Tools_SelectBoxResult();
}

void setHyperlinkHandler(std::function<void(const QString &)> handler)
{
    wqLinkHandler() = std::move(handler);
}

// Translates a seam request into a MsgBoxEX call; r.buttons goes on unchanged as the box type, and
// the result code goes back to the caller.
void bindMessageSeam()
{
    qx::setMessageHandler([](const qx::MessageRequest &r) {
        // The seam's default button is the button's place in the set.
        QList<int> codes;
        switch (r.buttons) {
        case qx::MsgOkCancel: codes = {1, 2}; break;
        case qx::MsgYesNoCancel: codes = {6, 7, 2}; break;
        case qx::MsgYesNo: codes = {6, 7}; break;
        default: codes = {1}; break;
        }
        // The place is clamped to the set before the lookup: for Yes/No/Cancel, 1 gives 7 (No), 5
        // is cut to 2 and gives 2 (Cancel), and -1 gives 6 (Yes).
        const int def = codes.value(qBound(0, r.defaultButton, int(codes.size()) - 1));
        // A plain text that happens to contain a markup word still shows as typed.
        const QString content = (!r.isMarkup && isMarkupText(r.text))
            ? plainTextToMarkup(r.text, QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                                QString(), QStringLiteral("DarkBlue"))
            : r.text;
        // Longer timeouts are cut to the ten steps the box can count: 30 becomes 10. With 0 there
        // is no countdown and autoClose stays off.
        const int seconds = qMin(r.timeoutSeconds, 10);
        return MsgBoxEX(content, QString(), QString(), r.title, r.buttons, r.icon, def, std::nullopt,
                        seconds, seconds > 0);
    });
}

namespace {
// The application owns the translator as its parent; the QPointer notices when it is deleted and
// allows a fresh load.
QPointer<QTranslator> &qtTranslator()
{
    static QPointer<QTranslator> t;
    return t;
}
}  // namespace

// Repeated calls install nothing twice. After a failed load the pointer stays null, so a later
// call tries again.
bool loadQtTranslations()
{
    QPointer<QTranslator> &installed = qtTranslator();
    if (installed)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

void unloadQtTranslations()
{
    // Deleting the translator also clears the QPointer, so a second unload does nothing and
    // loadQtTranslations can install a new one.
    if (QTranslator *t = qtTranslator()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// Scripts can be nested: each remembers the one before it and takes over until it is destroyed.
ScriptedMsgBox::ScriptedMsgBox()
    : previous_(wqScripted())
{
    wqScripted() = this;
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    // Restores the outer script, which requires that scripts end in the reverse order of their
    // creation, as stack objects do.
    wqScripted() = previous_;
}

ScriptedMsgBox *ScriptedMsgBox::active()
{
    return wqScripted();
}

// Answers are used in the order they were queued, one per call, and are not checked against the
// buttons of the box.
int ScriptedMsgBox::take(const MsgBoxCall &call, int fallback)
{
    calls_.append(call);
    return answers_.isEmpty() ? fallback : answers_.takeFirst();
}

}  // namespace MdlWQForm
