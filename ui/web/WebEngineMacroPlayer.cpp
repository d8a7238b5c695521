/*
 * Plays a text macro in a browser widget with tabs, line by line, inside the caller's thread.
 * play() resets the per-play state, turns each line into a Line with parseLine() and hands it to
 * runLine(), which picks the handler; the first result other than Ok ends the macro. Handlers act
 * on the current tab, and TAG and FRAME send the kBridge script into its page through script().
 * Waiting is done by running nested event loops in pump(), so signals, clicks and calls into the
 * player can arrive in the middle of a line. Tab numbers are counted from 1.
 */
#include "ui/web/WebEngineMacroPlayer.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWebEngineCore/QWebEngineCookieStore>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// Names of dynamic properties kept on each view. watch() updates them from the load signals,
// runUrl() presets them, and waitLoaded() polls the first one.
const char *kLoading = "qxLoading";
const char *kLoadOk = "qxLoadOk";

// The page side of the player: finds the element a TAG line names in the
// chosen frame and reads, fills or clicks it. Frames are numbered depth
// first from 1; 0 is the top document.
const char *kBridge = R"JS(
(function (req) {
  function frames() {
    var list = [];
    (function walk(w) {
      for (var i = 0; i < w.frames.length; i++) {
        var f = w.frames[i];
        list.push(f);
        try { walk(f); } catch (e) {}
      }
    })(window);
    return list;
  }
  function doc(n) {
    if (n === 0) return document;
    var f = frames()[n - 1];
    if (!f) return null;
    try { return f.document; } catch (e) { return null; }
  }
  if (req.op === 'frames') return { count: frames().length, ready: document.readyState };
  var d = doc(req.frame);
  if (!d) return { found: false, noFrame: true };
  function norm(s) { return String(s === undefined || s === null ? '' : s).replace(/\s+/g, ' ').trim(); }
  function same(pattern, value) {
    value = norm(value);
    if (pattern.indexOf('*') < 0) return value === norm(pattern);
    var re = new RegExp('^' + pattern.split('*').map(function (p) {
      return p.replace(/[.+?^${}()|[\]\\]/g, '\\$&');
    }).join('.*') + '$');
    return re.test(value);
  }
  function text(el) { return norm(el.innerText !== undefined && el.innerText !== '' ? el.innerText : el.textContent); }
  function attrOk(el, key, want) {
    key = key.toLowerCase();
    if (key === 'txt') return same(want, text(el));
    var v = el.getAttribute(key);
    if (v !== null && same(want, v)) return true;
    if ((key === 'src' || key === 'href') && el[key]) return same(want, el[key]);
    return false;
  }
  function formOk(el) {
    if (!req.form) return true;
    var f = el.form || (el.closest ? el.closest('form') : null);
    var i = req.form.indexOf(':');
    var key = req.form.substring(0, i).toLowerCase(), want = req.form.substring(i + 1);
    if (key === 'name' && want === 'NoFormName') return !f || !f.getAttribute('name');
    if (!f) return false;
    if (key === 'name') return same(want, f.getAttribute('name') || '');
    if (key === 'id') return same(want, f.id);
    if (key === 'action') return same(want, f.getAttribute('action') || '') || same(want, f.action);
    return false;
  }
  var tag = req.type.split(':'), name = tag[0].toUpperCase(), sub = tag.length > 1 ? tag[1].toUpperCase() : '';
  var all = d.getElementsByTagName(name === '*' ? '*' : name);
  var hits = 0, el = null;
  for (var k = 0; k < all.length && !el; k++) {
    var e = all[k];
    if (sub && String(e.type || (name === 'INPUT' ? 'text' : '')).toUpperCase() !== sub) continue;
    if (!formOk(e)) continue;
    var ok = true;
    for (var a = 0; a < req.attrs.length && ok; a++) ok = attrOk(e, req.attrs[a][0], req.attrs[a][1]);
    if (!ok) continue;
    if (++hits === req.pos) el = e;
  }
  if (!el) return { found: false };
  if (req.mark) el.style.outline = '2px solid #3060c0';
  var out = { found: true };
  if (req.op === 'content') {
    if (el.tagName === 'SELECT') {
      var c = req.content, byText = c.charAt(0) === '$', want = c.charAt(0) === '%' || byText ? c.substring(1) : c;
      for (var o = 0; o < el.options.length; o++)
        if (same(want, byText ? el.options[o].text : el.options[o].value)) el.selectedIndex = o;
    } else if (el.type === 'checkbox' || el.type === 'radio') {
      el.checked = req.content.toUpperCase() !== 'NO';
    } else {
      el.focus();
      el.value = req.content;
    }
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  } else if (req.op === 'file') {
    var bin = atob(req.data), bytes = new Uint8Array(bin.length);
    for (var b = 0; b < bin.length; b++) bytes[b] = bin.charCodeAt(b);
    var dt = new DataTransfer();
    dt.items.add(new File([bytes], req.fileName, { type: 'application/octet-stream' }));
    el.files = dt.files;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  } else if (req.op === 'extract') {
    out.extract = req.extract === 'HTM' ? el.outerHTML : req.extract === 'HREF' ? (el.href || '') : text(el);
  } else {
    el.click();
  }
  return out;
})
)JS";

// The page put into each tab. It turns requests for a new window into tabs and answers page
// dialogs without showing them.
class MacroPage : public QWebEnginePage
{
public:
    // The player is the parent only until openTab() hands the page to its view.
    MacroPage(QWebEngineProfile *profile, WebEngineMacroPlayer *player)
        : QWebEnginePage(profile, player), player_(player)
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // The browser loads the requested address into the page returned here, so the tab is
        // opened empty. A null result refuses the window, which happens once the player is gone.
        return player_ ? player_->openTab()->page() : nullptr;
    }
    // Page dialogs would stop the macro: alerts are dropped, confirmations
    // answered yes, prompts cancelled.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return true; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }

private:
    QPointer<WebEngineMacroPlayer> player_;
};

}  // namespace

WebEngineMacroPlayer::WebEngineMacroPlayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IIMPlayer"));
    // All tabs share this profile, so a login made in one tab holds in the others, and its cookies
    // do not outlive the player.
    profile_ = new QWebEngineProfile(this);  // off the record
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("AddressBar"));
    // The bar only displays the address of the current tab; pages are opened by URL lines.
    address_->setReadOnly(true);
    lay->addWidget(address_);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->setDocumentMode(true);
    lay->addWidget(tabs_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusText"));
    lay->addWidget(status_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { refreshAddress(); });
}

// QObject deletes children in the order they were added, which would take the profile before the
// tabs. Closing here first removes the pages while their profile still exists.
WebEngineMacroPlayer::~WebEngineMacroPlayer()
{
    close();
}

// Can be called again: a tab is opened only when there is none, and the first one is selected.
void WebEngineMacroPlayer::initialise()
{
    if (tabs_->count() == 0)
        openTab();
    tabs_->setCurrentIndex(0);
}

// Closing is final: closed_ is never reset, and play() then returns ErrStopped at once. The
// destructor calls this again, and the early return makes that harmless.
void WebEngineMacroPlayer::close()
{
    if (closed_)
        return;
    closed_ = true;
    // A play that is waiting in a nested event loop sees this flag and leaves its wait.
    stopRequested_ = true;
    // Pages go before their profile.
    while (tabs_->count() > 0) {
        // removeTab() takes the view out of the widget without deleting it. It is deleted directly
        // rather than with deleteLater(), because the page has to be gone before the profile goes.
        QWidget *w = tabs_->widget(0);
        tabs_->removeTab(0);
        delete w;
    }
}

// Adds an empty tab at the end and returns its view. Existing tabs keep their numbers, and the new
// one is not selected unless it is the first. runTag() relies on new tabs coming last.
QWebEngineView *WebEngineMacroPlayer::openTab()
{
    auto *v = new QWebEngineView(tabs_);
    auto *page = new MacroPage(profile_, this);
    // Clicks made by the bridge script are not user gestures, so without this setting the browser
    // could block the windows they open.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    v->setPage(page);
    // Ties the page to its view, so that deleting the view on closing a tab deletes the page too.
    page->setParent(v);
    // Connected before anything is loaded, so the first loadStarted is not missed.
    watch(v);
    tabs_->addTab(v, QStringLiteral("(Yeni)"));
    return v;
}

void WebEngineMacroPlayer::watch(QWebEngineView *v)
{
    v->setProperty(kLoading, false);
    connect(v, &QWebEngineView::loadStarted, v, [v] { v->setProperty(kLoading, true); });
    connect(v, &QWebEngineView::loadFinished, v, [v](bool ok) {
        v->setProperty(kLoading, false);
        v->setProperty(kLoadOk, ok);
    });
    // The index is looked up on each change because closing a tab shifts those after it. A view
    // already taken out of the tabs gives -1 and is ignored.
    connect(v, &QWebEngineView::titleChanged, this, [this, v](const QString &t) {
        const int i = tabs_->indexOf(v);
        if (i >= 0)
            tabs_->setTabText(i, t.left(40));
    });
    // This fires for background tabs too, but refreshAddress() reads the current view, so they
    // cannot put their address in the bar.
    connect(v, &QWebEngineView::urlChanged, this, [this] { refreshAddress(); });
}

void WebEngineMacroPlayer::refreshAddress()
{
    if (QWebEngineView *v = current())
        address_->setText(v->url().toString());
}

// Takes a tab number from 1, so view(1) is widget 0. A number out of range gives null.
QWebEngineView *WebEngineMacroPlayer::view(int tab) const
{
    return qobject_cast<QWebEngineView *>(tabs_->widget(tab - 1));
}

QWebEngineView *WebEngineMacroPlayer::current() const
{
    return qobject_cast<QWebEngineView *>(tabs_->currentWidget());
}

// With no tabs the index is -1, so the result is 0.
long WebEngineMacroPlayer::currentTab() const { return tabs_->currentIndex() + 1; }
long WebEngineMacroPlayer::tabCount() const { return tabs_->count(); }

QString WebEngineMacroPlayer::currentTabCaption() const
{
    return tabs_->currentIndex() >= 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
}

void WebEngineMacroPlayer::showAddressBar(bool on) { address_->setVisible(on); }
void WebEngineMacroPlayer::showStatusText(bool on) { status_->setVisible(on); }
void WebEngineMacroPlayer::showBrowser(bool on) { tabs_->setVisible(on); }
void WebEngineMacroPlayer::enable(bool on) { setEnabled(on); }
// An empty text leaves the bar as it is. The text is not loaded, and the next address or tab
// change replaces it.
void WebEngineMacroPlayer::setAddressBarText(const QString &text)
{
    if (!text.isEmpty())
        address_->setText(text);
}

// Joins the extracts of the last play in macro order: "a" and "b" give a[EXTRACT]b. NODATA, the
// same text as CtlWebMcrsNet::kNoData, means that no EXTRACT line delivered anything; an element
// that was not found still adds an entry.
QString WebEngineMacroPlayer::lastExtract() const
{
    if (extracts_.isEmpty())
        return QStringLiteral("NODATA");
    return extracts_.join(QStringLiteral("[EXTRACT]"));
}

// Numbers start at 1. The ok flag, which may be null, tells an extract that is empty from one that
// does not exist.
QString WebEngineMacroPlayer::extract(int number, bool *ok) const
{
    const bool has = number >= 1 && number <= extracts_.size();
    if (ok)
        *ok = has;
    return has ? extracts_.at(number - 1) : QString();
}

// ---- lines ----

QString WebEngineMacroPlayer::decodeValue(const QString &value)
{
    QString v = value;
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one. Escaped quotes are restored only inside a quoted value; elsewhere the backslash
    // stays.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    // The pair has to be replaced before its halves, otherwise a<BR><LF>b would come out with two
    // line breaks instead of one.
    v.replace(QStringLiteral("<BR><LF>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    v.replace(QStringLiteral("<BR>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    v.replace(QStringLiteral("<LF>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    // Lets an unquoted value hold a blank, which parseLine() would otherwise take as the end of
    // the word.
    v.replace(QStringLiteral("<SP>"), QStringLiteral(" "), Qt::CaseInsensitive);
    return v;
}

// Gives the first match when a name is repeated. A missing parameter and an empty one look the
// same here; hasParam() tells them apart, so that CONTENT= with nothing after it empties a field
// instead of clicking it.
QString WebEngineMacroPlayer::Line::param(const QString &name) const
{
    for (const auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

bool WebEngineMacroPlayer::Line::hasParam(const QString &name) const
{
    for (const auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns false for blank lines and lines starting with an apostrophe, leaving *line untouched.
// Otherwise the line is replaced: TAG POS=1 TYPE=INPUT:TEXT CONTENT="a b" gives the command TAG
// and three parameters, the last with the value a b.
bool WebEngineMacroPlayer::parseLine(const QString &text, Line *line)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('\'')))
        return false;
    // Words are split at blanks outside double quotes.
    QStringList words;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A quote after a backslash belongs to the value and does not end the quoted part. The
        // quotes stay in the word, since decodeValue() needs them to recognise a quoted value.
        if (c == QLatin1Char('"') && (i == 0 || t.at(i - 1) != QLatin1Char('\\')))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (!cur.isEmpty())
                words << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        words << cur;
    *line = Line();
    // There is at least one word here, because the trimmed text is not empty and cannot start with
    // a blank.
    line->command = words.takeFirst().toUpper();
    for (const QString &w : std::as_const(words)) {
        // Only the first equals sign splits, so an address such as x?a=1 stays whole in the value.
        // SET keeps its words undivided because its value may contain the sign, and verbs such as
        // CLOSE have none.
        const int eq = w.indexOf(QLatin1Char('='));
        if (line->command == QLatin1String("SET") || eq <= 0)
            line->words << w;
        else
            line->params.append({w.left(eq).toUpper(), decodeValue(w.mid(eq + 1))});
    }
    return true;
}

// ---- play ----

void WebEngineMacroPlayer::pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long a line keeps looking for its element, tab or frame. Unless set, it is a tenth of the
// page timeout and at least one second: 30 gives 3000 ms, 5 gives 1000 ms. A step of 0 means a
// single try in runTag() and runFrame().
int WebEngineMacroPlayer::stepMs() const
{
    const int s = timeoutStep_ >= 0 ? timeoutStep_ : qMax(1, timeoutPage_ / 10);
    return s * 1000;
}

// A negative limit means none. The retry loops of TAG, TAB and FRAME ask this to give up before
// their step time is over. The product is taken in 64 bits so that a large limit does not
// overflow.
bool WebEngineMacroPlayer::macroExpired() const
{
    return timeoutMacro_ >= 0 && macroClock_.elapsed() > qint64(timeoutMacro_) * 1000;
}

// Records and shows the error, and hands the code back so that a handler can return it in one
// statement.
long WebEngineMacroPlayer::fail(long code, const QString &text)
{
    lastError_ = text;
    status_->setText(text);
    return code;
}

// Tabs, pages and cookies carry over from one play to the next, but settings do not: values from
// SET lines, the chosen frame and the extracts start afresh each time. Extracts made before a
// failing line remain readable.
long WebEngineMacroPlayer::play(const QString &macro)
{
    if (closed_)
        return fail(ErrStopped, QStringLiteral("Tarayıcı kapatıldı."));
    QString text = macro;
    if (text.left(5).compare(QLatin1String("CODE:"), Qt::CaseInsensitive) == 0)
        text = text.mid(5);
    lastError_.clear();
    extracts_.clear();
    // Without this reset, a stop requested during an earlier play would end this one on its first
    // line.
    stopRequested_ = false;
    frame_ = 0;
    timeoutPage_ = 30;
    timeoutMacro_ = -1;
    timeoutStep_ = -1;
    lineDelayMs_ = 0;
    markObject_ = false;
    macroClock_.start();
    if (tabs_->count() == 0)
        openTab();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        Line line;
        // Skipped lines still count in i, so the line number in an error matches the macro text as
        // it was passed in.
        if (!parseLine(lines.at(i), &line))
            continue;
        if (stopRequested_)
            return fail(ErrStopped, QStringLiteral("Makro durduruldu."));
        // The line itself may carry a password: only its command is shown.
        status_->setText(line.command + QLatin1Char(' ') + line.param(QStringLiteral("TYPE")));
        const long r = runLine(line);
        if (r != Ok) {
            // play() must not fail with an empty error text, so a general word stands in when a
            // handler left none.
            if (lastError_.isEmpty())
                lastError_ = QStringLiteral("Hata");
            lastError_ += QStringLiteral(" (satır %1)").arg(i + 1);
            return r;
        }
        // SET touches no page, so the replay delay would only cost time there.
        if (lineDelayMs_ > 0 && line.command != QLatin1String("SET"))
            pump(lineDelayMs_);
    }
    // Reached on success only; after a failure the label keeps showing the error.
    status_->clear();
    return Ok;
}

// parseLine() has put the command in upper case, so plain comparisons are enough. VERSION is
// accepted and has no effect.
long WebEngineMacroPlayer::runLine(const Line &line)
{
    const QString &c = line.command;
    if (c == QLatin1String("SET"))
        return runSet(line);
    if (c == QLatin1String("URL"))
        return runUrl(line);
    if (c == QLatin1String("TAG"))
        return runTag(line);
    if (c == QLatin1String("TAB"))
        return runTab(line);
    if (c == QLatin1String("FRAME"))
        return runFrame(line);
    if (c == QLatin1String("WAIT"))
        return runWait(line);
    if (c == QLatin1String("CLEAR"))
        return runClear();
    if (c == QLatin1String("VERSION"))
        return Ok;
    return fail(ErrUnknownCommand, QStringLiteral("Bilinmeyen komut: ") + c);
}

long WebEngineMacroPlayer::runSet(const Line &line)
{
    if (line.words.size() < 2)
        return fail(ErrSyntax, QStringLiteral("Eksik SET satırı."));
    const QString name = line.words.at(0).toUpper();
    // An unquoted value with blanks was split into several words and is joined again with single
    // blanks before decoding.
    const QString value = decodeValue(line.words.mid(1).join(QLatin1Char(' ')));
    bool numeric = false;
    const int n = value.toInt(&numeric);
    // Both names set the same limit. A value that is not a number leaves the old one in place, and
    // anything below 1 becomes one second.
    if (name == QLatin1String("!TIMEOUT_PAGE") || name == QLatin1String("!TIMEOUT")) {
        if (numeric)
            timeoutPage_ = qMax(1, n);
    } else if (name == QLatin1String("!TIMEOUT_MACRO")) {
        if (numeric)
            timeoutMacro_ = n;
    } else if (name == QLatin1String("!TIMEOUT_STEP")) {
        // Zero is allowed here, unlike for the page timeout. Negative values also become 0, so
        // they do not bring back the derived default of stepMs().
        if (numeric)
            timeoutStep_ = qMax(0, n);
    } else if (name == QLatin1String("!MARKOBJECT")) {
        markObject_ = value.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    } else if (name == QLatin1String("!REPLAYSPEED")) {
        const QString s = value.toUpper();
        // Any other word, FAST included, means no delay.
        lineDelayMs_ = s == QLatin1String("SLOW") ? 1000 : s == QLatin1String("MEDIUM") ? 100 : 0;
    }
    // !WAITPAGECOMPLETE and the window behaviour need nothing more: pages
    // are always waited for, and new windows always open as tabs.
    return Ok;
}

// True means that the view exists and is not loading, not that the load succeeded; runUrl() checks
// kLoadOk for that. A timeout, a stop, a null view or one deleted during the wait gives false.
bool WebEngineMacroPlayer::waitLoaded(QWebEngineView *v, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QPointer<QWebEngineView> guard(v);
    while (guard && guard->property(kLoading).toBool()) {
        if (clock.elapsed() > timeoutMs || stopRequested_)
            return false;
        pump(20);
    }
    return guard;
}

long WebEngineMacroPlayer::runUrl(const Line &line)
{
    const QString addr = line.param(QStringLiteral("GOTO"));
    if (addr.isEmpty())
        return fail(ErrSyntax, QStringLiteral("URL GOTO= adresi eksik."));
    QWebEngineView *v = current();
    frame_ = 0;
    // Set by hand because loadStarted may arrive only after load() has returned; waitLoaded()
    // would then see an idle view and report the old page as ready.
    v->setProperty(kLoading, true);
    // Clears the result of the previous page, which could otherwise pass for this one's.
    v->setProperty(kLoadOk, false);
    // Completes addresses typed without a scheme, so example.com becomes an http address.
    v->load(QUrl::fromUserInput(addr));
    if (!waitLoaded(v, timeoutPage_ * 1000))
        return fail(stopRequested_ ? ErrStopped : ErrPageTimeout, QStringLiteral("Sayfa zamanında yüklenmedi: ") + addr);
    if (!v->property(kLoadOk).toBool())
        return fail(ErrPageLoad, QStringLiteral("Sayfa yüklenemedi: ") + addr);
    return Ok;
}

// Makes the asynchronous runJavaScript() look like a plain call by running an event loop until the
// answer or the timeout. *ok must point to a bool; false means that no answer came, whereas an
// answer without a value is true with an invalid QVariant.
QVariant WebEngineMacroPlayer::script(QWebEnginePage *page, const QString &source, int timeoutMs, bool *ok)
{
    struct State {
        bool done = false;
        QVariant value;
        QEventLoop loop;
    };
    auto st = std::make_shared<State>();
    // The callback holds only a weak reference. An answer that comes after the timeout finds the
    // state gone and is dropped, instead of quitting a loop that no longer exists.
    std::weak_ptr<State> weak = st;
    // This world shares the document with the page but not its script variables, so page scripts
    // cannot replace what the bridge calls, and the bridge leaves no names behind in them.
    page->runJavaScript(source, QWebEngineScript::ApplicationWorld, [weak](const QVariant &v) {
        if (auto s = weak.lock()) {
            s->done = true;
            s->value = v;
            s->loop.quit();
        }
    });
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &st->loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!st->done)
        st->loop.exec();
    *ok = st->done;
    return st->value;
}

// Turns the line into a JSON request for kBridge and repeats it until the element is found or the
// step time is over. EXTRACT takes precedence over CONTENT, and a line with neither clicks the
// element. Syntax errors are returned before the page is touched.
long WebEngineMacroPlayer::runTag(const Line &line)
{
    QJsonObject req;
    bool posOk = true;
    // A missing POS means the first match. Anything that is not a whole number from 1 up is
    // refused, because the bridge counts its hits from 1.
    const int pos = line.hasParam(QStringLiteral("POS")) ? line.param(QStringLiteral("POS")).toInt(&posOk) : 1;
    if (!posOk || pos < 1)
        return fail(ErrSyntax, QStringLiteral("POS= değeri geçersiz."));
    const QString type = line.param(QStringLiteral("TYPE"));
    if (type.isEmpty())
        return fail(ErrSyntax, QStringLiteral("TYPE= eksik."));
    req.insert(QStringLiteral("pos"), pos);
    req.insert(QStringLiteral("type"), type);
    req.insert(QStringLiteral("frame"), frame_);
    req.insert(QStringLiteral("mark"), markObject_);
    if (line.hasParam(QStringLiteral("FORM")))
        req.insert(QStringLiteral("form"), line.param(QStringLiteral("FORM")));
    QJsonArray attrs;
    const QString attr = line.param(QStringLiteral("ATTR"));
    if (!attr.isEmpty())
        for (const QString &part : attr.split(QStringLiteral("&&"))) {
            const int colon = part.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                return fail(ErrSyntax, QStringLiteral("ATTR= değeri geçersiz: ") + part);
            attrs.append(QJsonArray{part.left(colon), part.mid(colon + 1)});
        }
    req.insert(QStringLiteral("attrs"), attrs);
    const bool extracting = line.hasParam(QStringLiteral("EXTRACT"));
    if (extracting) {
        req.insert(QStringLiteral("op"), QStringLiteral("extract"));
        req.insert(QStringLiteral("extract"), line.param(QStringLiteral("EXTRACT")).toUpper());
    } else if (line.hasParam(QStringLiteral("CONTENT"))) {
        const QString content = line.param(QStringLiteral("CONTENT"));
        // Scripts may not set the path of a file field. The file is therefore read here, whole,
        // and sent as base64 for the bridge to build a File object from it.
        if (type.compare(QLatin1String("INPUT:FILE"), Qt::CaseInsensitive) == 0) {
            QFile f(content);
            if (content.isEmpty() || !f.open(QIODevice::ReadOnly))
                return fail(ErrFileNotFound, QStringLiteral("Dosya okunamadı: ") + content);
            req.insert(QStringLiteral("op"), QStringLiteral("file"));
            req.insert(QStringLiteral("data"), QString::fromLatin1(f.readAll().toBase64()));
            req.insert(QStringLiteral("fileName"), QFileInfo(content).fileName());
        } else {
            req.insert(QStringLiteral("op"), QStringLiteral("content"));
            req.insert(QStringLiteral("content"), content);
        }
    } else {
        req.insert(QStringLiteral("op"), QStringLiteral("click"));
    }
    // kBridge is a function in parentheses, and adding the request in parentheses calls it. JSON
    // escapes quotes and line breaks, so a content value stays one string in the script.
    const QString source = QString::fromUtf8(kBridge) + QLatin1Char('(')
                         + QString::fromUtf8(QJsonDocument(req).toJson(QJsonDocument::Compact)) + QLatin1Char(')');
    QElapsedTimer clock;
    clock.start();
    const int step = stepMs();
    for (;;) {
        // Fetched again in each round, since the current tab can change or vanish while pump()
        // runs.
        QWebEngineView *v = current();
        if (!v)
            return fail(ErrTabNotFound, QStringLiteral("Sekme yok."));
        (void)waitLoaded(v, timeoutPage_ * 1000);  // a page still loading is searched again until the step's time runs out
        // Must be counted before the script runs, because its click may open tabs.
        const int tabsBefore = tabs_->count();
        bool ok = false;
        const QVariantMap res = script(v->page(), source, 5000, &ok).toMap();
        if (ok && res.value(QStringLiteral("found")).toBool()) {
            // Reading changes nothing on the page, so there is no load to wait for.
            if (extracting) {
                extracts_ << res.value(QStringLiteral("extract")).toString();
                return Ok;
            }
            // A click may start a page load or open a tab: wait for it.
            pump(150);
            // The view may have been deleted during the pump; then there is nothing left to wait
            // for in it.
            QPointer<QWebEngineView> guard(v);
            if (guard && !waitLoaded(guard, timeoutPage_ * 1000))
                return fail(ErrPageTimeout, QStringLiteral("Sayfa zamanında yüklenmedi."));
            // New tabs are added at the end, so those above the old count came from this action:
            // with 1 before and 2 now, only tab 2 is waited for.
            for (int t = tabsBefore + 1; t <= tabs_->count(); ++t)
                if (!waitLoaded(view(t), timeoutPage_ * 1000))
                    return fail(ErrPageTimeout, QStringLiteral("Sayfa zamanında yüklenmedi."));
            return Ok;
        }
        // Tested before the time limit, so a stopped extraction returns ErrStopped and does not
        // add a not-found entry.
        if (stopRequested_)
            return fail(ErrStopped, QStringLiteral("Makro durduruldu."));
        // Checked after a search, so the page is searched at least once even with a step of 0.
        if (clock.elapsed() >= step || macroExpired()) {
            if (extracting) {
                // A missing element is a result for an extraction, not an error. The entry, the
                // same text as CtlWebMcrsNet::kNotFound, keeps the numbering: extract(2) still
                // belongs to the second EXTRACT line.
                extracts_ << QStringLiteral("#EANF#");
                return Ok;
            }
            // The bridge reports this when the frame number does not exist and also when the
            // browser denies access to the frame's document, as for a frame from another site.
            if (ok && res.value(QStringLiteral("noFrame")).toBool())
                return fail(ErrFrameNotFound, QStringLiteral("Çerçeve bulunamadı: %1").arg(frame_));
            return fail(ErrElementNotFound, QStringLiteral("Sayfada öğe bulunamadı: ") + type + QLatin1Char(' ') + attr);
        }
        pump(100);
    }
}

long WebEngineMacroPlayer::runTab(const Line &line)
{
    if (line.hasParam(QStringLiteral("T"))) {
        bool ok = false;
        const int n = line.param(QStringLiteral("T")).toInt(&ok);
        if (!ok || n < 1)
            return fail(ErrSyntax, QStringLiteral("TAB T= değeri geçersiz."));
        // A tab the page has just asked for may still be on its way.
        QElapsedTimer clock;
        clock.start();
        while (n > tabs_->count() && clock.elapsed() < stepMs() && !macroExpired() && !stopRequested_)
            pump(50);
        if (n > tabs_->count())
            return fail(ErrTabNotFound, QStringLiteral("Sekme bulunamadı: %1").arg(n));
        tabs_->setCurrentIndex(n - 1);
        // Frame numbers belong to one page, so the new tab starts at its top document.
        frame_ = 0;
        return Ok;
    }
    // Without a word the verb is empty, matches nothing below and ends in the syntax error.
    const QString verb = line.words.value(0).toUpper();
    if (verb == QLatin1String("CLOSEALLOTHERS")) {
        QWidget *keep = tabs_->currentWidget();
        // Runs from the last tab down, so a removal does not shift the tabs still to be visited.
        // The current tab stays current, and with it the chosen frame.
        for (int i = tabs_->count() - 1; i >= 0; --i)
            if (tabs_->widget(i) != keep) {
                QWidget *w = tabs_->widget(i);
                tabs_->removeTab(i);
                w->deleteLater();
            }
        return Ok;
    }
    if (verb == QLatin1String("CLOSE")) {
        // The last tab is emptied instead of closed, so the lines that follow still have a view to
        // work on.
        if (tabs_->count() <= 1) {
            current()->setUrl(QUrl(QStringLiteral("about:blank")));
            return Ok;
        }
        const int i = tabs_->currentIndex();
        QWidget *w = tabs_->widget(i);
        tabs_->removeTab(i);
        // The view is deleted later from the event loop, so that calls still running on it can
        // finish. The profile lives on, so unlike in close() there is no hurry.
        w->deleteLater();
        frame_ = 0;
        return Ok;
    }
    if (verb == QLatin1String("OPEN")) {
        // The macro stays in its present tab. After OPEN with one tab, the new one is number 2 and
        // has to be chosen with TAB T=2.
        openTab()->setUrl(QUrl(QStringLiteral("about:blank")));
        return Ok;
    }
    return fail(ErrSyntax, QStringLiteral("TAB komutu geçersiz."));
}

// Selects the frame for the TAG lines that follow, once the page has at least n frames; F=0 goes
// back to the top document. Frames can appear late, so with two present F=3 is asked again until
// the step time is over.
long WebEngineMacroPlayer::runFrame(const Line &line)
{
    bool ok = false;
    const int n = line.param(QStringLiteral("F")).toInt(&ok);
    if (!ok || n < 0)
        return fail(ErrSyntax, QStringLiteral("FRAME F= değeri geçersiz."));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QWebEngineView *v = current();
        (void)waitLoaded(v, timeoutPage_ * 1000);  // a page still loading is asked again until the step's time runs out
        bool done = false;
        // The bridge answers this request before it reads any other field, so op alone is enough.
        const QVariantMap res = script(v->page(), QString::fromUtf8(kBridge) + QStringLiteral("({\"op\":\"frames\"})"), 5000,
                                       &done)
                                    .toMap();
        if (done && n <= res.value(QStringLiteral("count")).toInt()) {
            frame_ = n;
            return Ok;
        }
        if (clock.elapsed() >= stepMs() || macroExpired() || stopRequested_)
            return fail(ErrFrameNotFound, QStringLiteral("Çerçeve bulunamadı: %1").arg(n));
        pump(100);
    }
}

// Accepts fractions: SECONDS=0.5 waits 500 ms. A missing or negative value is a syntax error.
long WebEngineMacroPlayer::runWait(const Line &line)
{
    bool ok = false;
    const double s = line.param(QStringLiteral("SECONDS")).toDouble(&ok);
    if (!ok || s < 0)
        return fail(ErrSyntax, QStringLiteral("WAIT SECONDS= değeri geçersiz."));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(s * 1000)) {
        if (stopRequested_)
            return fail(ErrStopped, QStringLiteral("Makro durduruldu."));
        // Short slices let a stop take effect within about 50 ms. The last slice is the rest plus
        // 1 ms, so that it passes the end: at 480 of 500 ms it is 21.
        pump(int(qMin<qint64>(50, qint64(s * 1000) - clock.elapsed() + 1)));
    }
    return Ok;
}

long WebEngineMacroPlayer::runClear()
{
    // The profile keeps no HTTP cache (clearing one races with the next
    // page's load), so only the cookies and the visited links go.
    profile_->cookieStore()->deleteAllCookies();
    profile_->clearAllVisitedLinks();
    return Ok;
}

#include "moc_WebEngineMacroPlayer.cpp"
