/*
 * Plays web macros through a player object and watches pages for expected content. ReadProperties
 * creates the player at run time; until then plays return 0 or an empty text. User macros get
 * their settings from buildMacro and internal commands from serviceText, and both then pass
 * guardedPlay, which admits one play at a time and halts the timer meanwhile. That timer drives
 * tick, which plays the check a doRun is waiting for and then the table of checkers, whose finds
 * leave as Checker signals.
 */
#include "ui/web/CtlWebMcrsNet.h"

#include "ui/web/WebEngineMacroPlayer.h"
#include "ui/web/WebMacroPlayer.h"

#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {

// A static inside the function is built on first use, so the factory can be set from any other
// static initialiser. While it is empty, ReadProperties makes a WebEngineMacroPlayer.
CtlWebMcrsNet::PlayerFactory &factory()
{
    static CtlWebMcrsNet::PlayerFactory f;
    return f;
}

const QString kCrLf = QStringLiteral("\r\n");

// A value outside the list gives an empty word rather than reading past its end. With SLOW,
// MEDIUM, FAST the value 1 gives MEDIUM.
QString word(long value, std::initializer_list<const char *> words)
{
    if (value < 0 || value >= long(words.size()))
        return QString();
    return QString::fromLatin1(*(words.begin() + value));
}

QString yesNo(bool v)
{
    return v ? QStringLiteral("YES") : QStringLiteral("NO");
}

bool has(const QString &text, const char *what)
{
    return text.contains(QString::fromLatin1(what), Qt::CaseInsensitive);
}

}  // namespace

// Affects players created from now on; a control that already has one keeps it.
void CtlWebMcrsNet::setPlayerFactory(PlayerFactory f)
{
    factory() = std::move(f);
}

CtlWebMcrsNet::CtlWebMcrsNet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlWebMcrsNet"));
    setFocusPolicy(Qt::StrongFocus);
    timer1_.setInterval(int(checkerInterval_));
    connect(&timer1_, &QTimer::timeout, this, &CtlWebMcrsNet::tick);
}

CtlWebMcrsNet::~CtlWebMcrsNet()
{
    timer1_.stop();
    if (player_)
        player_->close();
}

// ---- properties ----

void CtlWebMcrsNet::setRunMode(long v) { runMode_ = v; changed(); }
void CtlWebMcrsNet::setNewWindowBehavior(long v) { newWindowBehavior_ = v; changed(); }
void CtlWebMcrsNet::setTimeOut(int v) { timeOut_ = v; changed(); }
void CtlWebMcrsNet::setTimeoutMacro(int v) { timeoutMacro_ = v; changed(); }
void CtlWebMcrsNet::setTimeOutStep(int v) { timeOutStep_ = v; changed(); }
void CtlWebMcrsNet::setSpeed(long v) { speed_ = v; changed(); }
void CtlWebMcrsNet::setPointer(bool v) { pointer_ = v; changed(); }
void CtlWebMcrsNet::setWaitPageComplete(bool v) { waitPageComplete_ = v; changed(); }
void CtlWebMcrsNet::setChkCmdSeconds(int v) { chkCmdSeconds_ = v; changed(); }
void CtlWebMcrsNet::setCloseAllOthers(bool v) { closeAllOthers_ = v; changed(); }

// The field keeps the value as given, while the timer gets at least 1 ms, because an interval of 0
// would fire on every pass of the event loop.
void CtlWebMcrsNet::setCheckerInterval(long ms)
{
    checkerInterval_ = ms;
    timer1_.setInterval(int(qMax(1L, ms)));
    changed();
}

// The comparison ignores case, so a text that differs only in case is neither stored nor sent.
// Like the setters below, this one works without a player: the field is kept and ReadProperties
// hands it over later.
void CtlWebMcrsNet::setAddressBarText(const QString &v)
{
    const QString t = v.trimmed();
    if (t.compare(addressBarText_, Qt::CaseInsensitive) == 0)
        return;
    addressBarText_ = t;
    changed();
    if (player_)
        player_->setAddressBarText(t);
}

void CtlWebMcrsNet::setAddressBarVisible(bool v)
{
    if (v == addressBarVisible_)
        return;
    addressBarVisible_ = v;
    changed();
    if (player_)
        player_->showAddressBar(v);
}

void CtlWebMcrsNet::setBrowserVisible(bool v)
{
    if (v == browserVisible_)
        return;
    browserVisible_ = v;
    changed();
    if (player_)
        player_->showBrowser(v);
}

void CtlWebMcrsNet::setStatusTextVisible(bool v)
{
    if (v == statusTextVisible_)
        return;
    statusTextVisible_ = v;
    changed();
    if (player_)
        player_->showStatusText(v);
}

void CtlWebMcrsNet::setPlayerEnabled(bool v)
{
    if (v == playerEnabled_)
        return;
    playerEnabled_ = v;
    changed();
    if (player_)
        player_->enable(v);
}

long CtlWebMcrsNet::currentTab() const { return player_ ? player_->currentTab() : 0; }
long CtlWebMcrsNet::tabCount() const { return player_ ? player_->tabCount() : 0; }
QString CtlWebMcrsNet::currentTabCaption() const { return player_ ? player_->currentTabCaption() : QString(); }

QVariantMap CtlWebMcrsNet::WriteProperties() const
{
    // The long values are cast because QVariant has no constructor that matches long exactly.
    return {
        {QStringLiteral("runMode"), qlonglong(runMode_)},
        {QStringLiteral("newWindowBehavior"), qlonglong(newWindowBehavior_)},
        {QStringLiteral("timeOut"), timeOut_},
        {QStringLiteral("timeoutMacro"), timeoutMacro_},
        {QStringLiteral("timeOutStep"), timeOutStep_},
        {QStringLiteral("speed"), qlonglong(speed_)},
        {QStringLiteral("pointer"), pointer_},
        {QStringLiteral("waitPageComplete"), waitPageComplete_},
        {QStringLiteral("checkerInterval"), qlonglong(checkerInterval_)},
        {QStringLiteral("addressBarText"), addressBarText_},
        {QStringLiteral("addressBarVisible"), addressBarVisible_},
        {QStringLiteral("browserVisible"), browserVisible_},
        {QStringLiteral("statusTextVisible"), statusTextVisible_},
        {QStringLiteral("playerEnabled"), playerEnabled_},
    };
}

// Missing values fall back to the defaults named here. The fields are written directly, not
// through the setters, so loading does not call changed().
void CtlWebMcrsNet::ReadProperties(const QVariantMap &s, bool designMode)
{
    auto num = [&](const char *name, long def) { return long(s.value(QString::fromLatin1(name), qlonglong(def)).toLongLong()); };
    auto flag = [&](const char *name, bool def) { return s.value(QString::fromLatin1(name), def).toBool(); };
    runMode_ = num("runMode", 1);
    newWindowBehavior_ = num("newWindowBehavior", TabsConnected);
    timeOut_ = int(num("timeOut", 30));
    timeoutMacro_ = int(num("timeoutMacro", -1));
    timeOutStep_ = int(num("timeOutStep", -1));
    speed_ = num("speed", Fast);
    pointer_ = flag("pointer", false);
    waitPageComplete_ = flag("waitPageComplete", false);
    checkerInterval_ = num("checkerInterval", 3000);
    timer1_.setInterval(int(qMax(1L, checkerInterval_)));
    addressBarText_ = s.value(QStringLiteral("addressBarText")).toString().trimmed();
    addressBarVisible_ = flag("addressBarVisible", true);
    browserVisible_ = flag("browserVisible", true);
    statusTextVisible_ = flag("statusTextVisible", true);
    playerEnabled_ = flag("playerEnabled", true);
    designMode_ = designMode;
    update();
    // The designer gets no player, and a control never builds a second one.
    if (designMode || player_)
        return;
    QX_TRACE("CtlWebMcrsNet", "UserControl_ReadProperties");
    player_.reset(factory() ? factory()(this) : new WebEngineMacroPlayer(this));
    if (QWidget *host = player_->hostWidget()) {
        host->setObjectName(QStringLiteral("IIMPlayer"));
        host->setParent(this);
        host->show();
        setFocusProxy(host);
    }
    // The order matters: the player is initialised before its first command, then brought to a
    // single empty tab, and only then given the stored display settings, which could not reach it
    // while it did not exist.
    player_->initialise();
    tabGoto(1);
    tabCloseAllOther();
    doClear();
    if (QWidget *form = window())
        setPalette(form->palette());
    player_->setAddressBarText(addressBarText_);
    player_->showAddressBar(addressBarVisible_);
    player_->showBrowser(browserVisible_);
    player_->showStatusText(statusTextVisible_);
    player_->enable(playerEnabled_);
    placePlayer();
}

// Needed after the player is created as well as on resize, since the control may have had its size
// before the host widget existed.
void CtlWebMcrsNet::placePlayer()
{
    if (player_ && player_->hostWidget())
        player_->hostWidget()->setGeometry(contentsRect());
}

void CtlWebMcrsNet::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placePlayer();
}

void CtlWebMcrsNet::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    if (player_ && player_->hostWidget())
        player_->hostWidget()->setFocus();
}

void CtlWebMcrsNet::paintEvent(QPaintEvent *)
{
    // Only the designer shows the border; at run time the player fills all.
    if (!designMode_)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- macro texts ----

QString CtlWebMcrsNet::withCode(const QString &text)
{
    // A text that already has the prefix, in any case, comes back unchanged, so applying this
    // twice does no harm.
    if (text.left(5).toUpper() == QLatin1String("CODE:"))
        return text;
    return QStringLiteral("CODE:") + text;
}

QString CtlWebMcrsNet::serviceText(const QString &text)
{
    // Prefixes and MARKOBJECT settings are removed wherever they stand, so that the ones added
    // here are the only ones. CLEAR becomes three lines: the prefix with MARKOBJECT NO, CLEAR
    // itself, and a macro timeout of 1.
    QString t = text;
    for (const char *drop : {"CODE:", "SET !MARKOBJECT YES", "SET !MARKOBJECT NO"})
        t.remove(QString::fromLatin1(drop), Qt::CaseInsensitive);
    return QStringLiteral("CODE:SET !MARKOBJECT NO") + kCrLf + t + kCrLf + QStringLiteral("SET !TIMEOUT_MACRO 1");
}

// Puts a SET line before the command for each setting the command does not mention itself, so the
// macro's own choice wins. Run mode 0 passes the command through untouched, without even the
// prefix.
QString CtlWebMcrsNet::buildMacro(const QString &command) const
{
    if (runMode_ == 0)
        return command;
    QString cmd = command;
    // The prefix has to come off first, as it must stand before the added lines and not between
    // them and the command.
    if (cmd.left(5).compare(QLatin1String("code:"), Qt::CaseInsensitive) == 0)
        cmd = cmd.mid(5);
    QString lines;
    auto add = [&](const QString &line) { lines += line + kCrLf; };
    if (!has(cmd, "!X_PERM_NEW_WINDOW_BEHAVIOR"))
        add(QStringLiteral("SET !X_PERM_NEW_WINDOW_BEHAVIOR ")
            + word(newWindowBehavior_, {"TABS", "TABS_CONNECTED", "TABS_DISCONNECTED", "POPUPS"}));
    // The blank after the name keeps !TIMEOUT from matching !TIMEOUT_STEP or !TIMEOUT_MACRO. With
    // a timeOut of 30 and neither name in the command, the line added ends in 30.
    if (!has(cmd, "!TIMEOUT ") && !has(cmd, "!TIMEOUT_PAGE "))
        add(QStringLiteral("SET !TIMEOUT_PAGE ") + QString::number(timeOut_));
    // A value of -1 here, and for the step below, means that no line is written.
    if (timeoutMacro_ != -1 && !has(cmd, "!TIMEOUT_MACRO "))
        add(QStringLiteral("SET !TIMEOUT_MACRO ") + QString::number(timeoutMacro_));
    if (timeOutStep_ != -1 && !has(cmd, "!TIMEOUT_STEP "))
        add(QStringLiteral("SET !TIMEOUT_STEP ") + QString::number(timeOutStep_));
    if (!has(cmd, "!MARKOBJECT"))
        add(QStringLiteral("SET !MARKOBJECT ") + yesNo(pointer_));
    if (!has(cmd, "!WAITPAGECOMPLETE"))
        add(QStringLiteral("SET !WAITPAGECOMPLETE ") + yesNo(waitPageComplete_));
    // The search text is also the start of TAB CLOSEALLOTHERS, so either command in the macro
    // suppresses the added line.
    if (closeAllOthers_ && !has(cmd, "TAB CLOSE"))
        add(QStringLiteral("TAB CLOSEALLOTHERS"));
    if (!has(cmd, "!REPLAYSPEED"))
        add(QStringLiteral("SET !REPLAYSPEED ") + word(speed_, {"SLOW", "MEDIUM", "FAST"}));
    return withCode(lines + cmd);
}

// The order of the steps matters. Line break pairs get their markers first, since the later steps
// turn a single return or line feed into a blank. Runs of blanks are then reduced to one before
// blanks become markers, so two tabs in a row end as one SP marker.
QString CtlWebMcrsNet::encodeValue(const QString &value)
{
    QString v = value;
    v.replace(kCrLf, QStringLiteral("<BR><LF>"));
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    v.replace(blanks, QStringLiteral(" "));
    v.replace(QLatin1Char(' '), QStringLiteral("<SP>"));
    return v;
}

// Pairs are name, value, name, value; a last name without a value is ignored. They are applied in
// turn, so a later name is also replaced inside values put in earlier. An empty name is skipped
// because replacing an empty text would insert the value between all characters.
QString CtlWebMcrsNet::setVariables(const QString &macro, const QStringList &pairs)
{
    QString out = macro;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        if (!pairs.at(i).isEmpty())
            out.replace(pairs.at(i), encodeValue(pairs.at(i + 1)), Qt::CaseInsensitive);
    return out;
}

QString CtlWebMcrsNet::setVariables(const QString &macro, const QVariantList &pairs)
{
    // Lets a caller pass all pairs as one nested list: a single element that is itself a list is
    // unpacked, while a lone string stays as it is.
    QVariantList list = pairs;
    if (list.size() == 1 && list.first().canConvert<QVariantList>()
        && list.first().typeId() != QMetaType::QString)
        list = list.first().toList();
    QStringList texts;
    for (const QVariant &v : list)
        texts << v.toString();
    return setVariables(macro, texts);
}

// ---- plays ----

void CtlWebMcrsNet::pumpEvents(int ms)
{
    // Keeps timers and signals running while the caller waits. Handlers can therefore call back
    // into this object, which is why busy_ and inTick_ exist.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns 0 without playing when there is no player or another play is under way. A busy mark
// older than timeOut_ is dropped; the division cuts to whole seconds, so with 30 this happens from
// 31000 ms on.
long CtlWebMcrsNet::guardedPlay(const QString &text)
{
    if (!player_)
        return 0;
    if (busy_) {
        if (busySince_.elapsed() / 1000 > timeOut_)
            busy_ = false;
        else
            return 0;
    }
    busy_ = true;
    emit Status(true);
    timer1_.stop();
    busySince_.start();
    const long r = player_->play(text);
    // The mark is cleared before the signal, so a Status(false) handler can start the next play
    // itself.
    busy_ = false;
    emit Status(false);
    // The pending check needs the ticks as much as the checkers do.
    if (!checkers_.isEmpty() || !pendingCheck_.isEmpty())
        timer1_.start();
    return r;
}

long CtlWebMcrsNet::serviceCommand(const QString &text)
{
    return guardedPlay(serviceText(text));
}

// Returns 1 for success. A check that finds nothing ends the run with 0 and no RunError, whereas a
// play that returns anything but 1, including a refused one, raises it. DoRunAfter follows in both
// cases.
long CtlWebMcrsNet::doRun(const QString &command, const QString &checkCommand, const QString &commandKey)
{
    QX_TRACE("CtlWebMcrsNet", "doRun");
    emit DoRunBefore();
    if (!checkCommand.isEmpty()) {
        // This does not play the check; it leaves it for tick to play. The old answer is reset
        // with it, or the wait below could end at once on an earlier find.
        pendingCheck_ = withCode(checkCommand);
        checkFound_ = false;
        if (!timer1_.isActive())
            timer1_.start();
        // The first test comes at once, not a whole checker interval later:
        // with an interval longer than the wait the check would often find
        // nothing only because it never ran.
        QTimer::singleShot(0, this, &CtlWebMcrsNet::tick);
        // The wait processes events, which is what lets tick run and set the flag.
        waitSeconds(chkCmdSeconds_, &checkFound_);
        const bool found = checkFound_;
        // Once cleared, later ticks no longer play the check.
        pendingCheck_.clear();
        if (!found) {
            emit DoRunAfter();
            return 0;
        }
    }
    // Uses the same limit as guardedPlay, so when the loop ends the control is either free or its
    // busy mark is old enough for guardedPlay to drop it.
    while (busy_ && busySince_.elapsed() / 1000 <= timeOut_)
        pumpEvents(20);
    const long r = guardedPlay(buildMacro(command));
    if (r != 1)
        emit RunError(r, getLastError(), commandKey);
    emit DoRunAfter();
    return r;
}

void CtlWebMcrsNet::doStop()
{
    if (player_)
        player_->stop();
}

long CtlWebMcrsNet::doClear()
{
    return serviceCommand(QStringLiteral("CLEAR"));
}

// Goes straight to the player, past the busy mark, the timer stop and the Status signals, and
// returns the error text instead of a result code.
QString CtlWebMcrsNet::play(const QString &code)
{
    if (!player_)
        return QString();
    player_->play(withCode(code));
    return player_->lastError();
}

QString CtlWebMcrsNet::extractProcess(const QString &macro, const QString &extractType)
{
    QString m = macro;
    // A macro that names its own extract keeps it; the type is added only when there is none.
    if (!extractType.isEmpty() && !m.contains(QLatin1String("EXTRACT="), Qt::CaseInsensitive))
        m += QStringLiteral(" EXTRACT=") + extractType;
    if (doRun(m) == 1 && player_)
        return player_->lastExtract();
    return kNotFound;
}

QString CtlWebMcrsNet::getLastError() const
{
    return player_ ? player_->lastError() : QString();
}

QString CtlWebMcrsNet::getLastExtract(bool asText) const
{
    if (!player_)
        return kNotFound;
    if (asText)
        return player_->lastExtract();
    // Asks for the extract whose number is the count, and falls back to kNotFound when the player
    // reports no such value.
    bool ok = false;
    const QString v = player_->extract(player_->extractCount(), &ok);
    return ok ? v : kNotFound;
}

// Waits in steps of 20 ms until the flag is set or the time is up. Seconds are rounded to whole
// ones first: 1.5 waits 2000 ms and 0.4 does not wait. Without a flag it is a plain pause that
// returns false.
bool CtlWebMcrsNet::waitSeconds(double seconds, const bool *flag)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 end = qRound64(seconds) * 1000;
    while (!(flag && *flag) && clock.elapsed() < end)
        pumpEvents(20);
    return flag && *flag;
}

// ---- tabs ----

long CtlWebMcrsNet::tabClose()
{
    return serviceCommand(QStringLiteral("TAB CLOSE"));
}

long CtlWebMcrsNet::tabCloseAllOther()
{
    return serviceCommand(QStringLiteral("TAB CLOSEALLOTHERS"));
}

long CtlWebMcrsNet::tabGoto(long tab)
{
    // The number is held between 1 and the tab count: asking for 9 of 3 goes to 3. With no tabs
    // counted the upper bound is still 1, as qBound needs a maximum not below its minimum.
    const long n = qMax(1L, tabCount());
    return serviceCommand(QStringLiteral("TAB T=") + QString::number(qBound(1L, tab, n)));
}

long CtlWebMcrsNet::tabNew()
{
    // Played without serviceText, so the new tab is not opened under its macro timeout of 1.
    return guardedPlay(QStringLiteral("CODE:TAB OPEN"));
}

// ---- checkers ----

QString CtlWebMcrsNet::checkerKey(int slot) const
{
    // Slot numbers start at 1 for callers and at 0 in the list; a number out of range gives an
    // empty text.
    return slot >= 1 && slot <= checkers_.size() ? checkers_.at(slot - 1).key : QString();
}

QString CtlWebMcrsNet::checkerCommand(int slot) const
{
    return slot >= 1 && slot <= checkers_.size() ? checkers_.at(slot - 1).command : QString();
}

// A known key, compared without case, has its command replaced in place. A new one takes the first
// emptied slot, or a new slot at the end, so the other numbers do not move. After A and B are
// added and A is removed, adding C returns 1.
long CtlWebMcrsNet::checkerAdd(const QString &key, const QString &command)
{
    const QString k = key.trimmed();
    QString cmd = command.trimmed();
    // checkerStart judges a page by the last extract, so each command has to end in one.
    if (!cmd.endsWith(QLatin1String(" EXTRACT=TXT"), Qt::CaseInsensitive))
        cmd += QStringLiteral(" EXTRACT=TXT");
    int slot = -1;
    for (int i = 0; i < checkers_.size() && slot < 0; ++i)
        if (!checkers_.at(i).key.isEmpty() && checkers_.at(i).key.compare(k, Qt::CaseInsensitive) == 0)
            slot = i;
    if (slot < 0) {
        for (int i = 0; i < checkers_.size() && slot < 0; ++i)
            if (checkers_.at(i).key.isEmpty())
                slot = i;
        if (slot < 0) {
            checkers_.append(Slot{});
            slot = int(checkers_.size()) - 1;
        }
        timer1_.start();
    }
    checkers_[slot] = {k, withCode(cmd)};
    return slot + 1;
}

long CtlWebMcrsNet::checkerRemove(const QString &key)
{
    const QString k = key.trimmed();
    for (int i = 0; i < checkers_.size(); ++i)
        if (!checkers_.at(i).key.isEmpty() && checkers_.at(i).key.compare(k, Qt::CaseInsensitive) == 0) {
            // The slot stays in the list with an empty key, which keeps the numbers of the later
            // checkers valid and marks it for reuse.
            checkers_[i].key.clear();
            busy_ = false;
            return i + 1;
        }
    return 0;
}

void CtlWebMcrsNet::checkerClear()
{
    checkers_.clear();
}

void CtlWebMcrsNet::checkerStart()
{
    // An event handler may clear or change the table; it is read afresh.
    for (int i = 0; i < checkers_.size(); ++i) {
        // Copied, not referenced, because a handler that changes the table during the play or the
        // signal could invalidate a reference.
        const Slot s = checkers_.at(i);
        if (s.key.isEmpty())
            continue;
        if (serviceCommand(s.command) != 1)
            continue;
        const QString ex = player_ ? player_->lastExtract() : kNotFound;
        // A kNoData extract stays silent; any other text, kNotFound among them, goes out with the
        // checker's key.
        if (ex.compare(kNoData, Qt::CaseInsensitive) != 0)
            emit Checker(s.key, ex);
    }
    QCoreApplication::processEvents();
}

// Plays and handlers may process events and let the timer fire again, so a nested tick returns at
// once. The pending check goes before the checkers because a doRun is waiting for it.
void CtlWebMcrsNet::tick()
{
    if (inTick_)
        return;
    inTick_ = true;
    if (!pendingCheck_.isEmpty() && serviceCommand(pendingCheck_) == 1 && player_) {
        const QString ex = player_->lastExtract();
        // kNoData leaves the answer as it was, kNotFound sets it to false, and any other text sets
        // it to true, which ends the wait in doRun.
        if (ex.compare(kNoData, Qt::CaseInsensitive) != 0)
            checkFound_ = ex.compare(kNotFound, Qt::CaseInsensitive) != 0;
    }
    checkerStart();
    inTick_ = false;
}

#include "moc_CtlWebMcrsNet.cpp"
