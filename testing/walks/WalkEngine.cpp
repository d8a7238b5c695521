// The walk's engine: loaded into the real program (LD_PRELOAD) by the walk
// test, it waits for each screen the way a person does, reads what the screen
// shows, answers it with real mouse and key events, saves a picture of it and
// writes one JSON line per step to $QUXOR_WALK_REPORT. A screen that does not
// come, or shows something else than expected, ends the program with code 3
// after a line {"step": …, "fail": …}.
//
// It links nothing of the program: it finds windows and controls by their
// object names and texts, reads the module windows through their Qt
// properties and invokable members, and the year file through its own
// connection.
#include "WalkEngine.h"
#include "XKeys.h"

#include <QtCore/QThread>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <sqlite3.h>
#include <vector>

namespace walk {

QString env(const char *name) { return qEnvironmentVariable(name); }

// A showing top window by object name, or by caption for windows without one.
QWidget *top(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == name || (w->objectName().isEmpty() && w->windowTitle() == name)))
            return w;
    return nullptr;
}

QString plain(QString s)
{
    s.remove(QLatin1Char('&'));
    return s;
}

QString labels(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out.join(QLatin1Char('\n'));
}

QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (plain(b->text()) == text && b->isVisible())
            return b;
    return nullptr;
}

QTreeWidgetItem *treeItem(QTreeWidget *t, const QString &text)
{
    const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList treeRows(QTreeWidget *t)
{
    QStringList out;
    for (int i = 0; t && i < t->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString askText(QObject *o, const char *method, const QString &key)
{
    QString v;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(QString, v), Q_ARG(QString, key));
    return v;
}

QWidget *askWidget(QObject *o, const char *method, const QString &key)
{
    QWidget *v = nullptr;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(QWidget *, v), Q_ARG(QString, key));
    return v;
}

QAction *action(QWidget *w, const QString &text)
{
    for (QAction *a : w->findChildren<QAction *>())
        if (plain(a->text()) == text)
            return a;
    return nullptr;
}

QTableView *tableIn(QWidget *w, const QString &objectName)
{
    for (QTableView *t : w->findChildren<QTableView *>()) {
        if (!t->isVisible())
            continue;
        if (objectName.isEmpty())
            return t;
        for (QWidget *p = t; p && p != w; p = p->parentWidget())
            if (p->objectName() == objectName)
                return t;
    }
    return nullptr;
}

QStringList gridColumn(QWidget *w, const QString &grid)
{
    QStringList out;
    QTableView *view = tableIn(w, grid);
    for (int r = 0; view && r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, 1).data().toString();
    return out;
}

int columnOf(QTableView *t, const QString &header)
{
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (t->model()->headerData(c, Qt::Horizontal).toString().trimmed() == header && !t->isColumnHidden(c))
            return c;
    return -1;
}

namespace {

// Keys through the X server ($QUXOR_WALK_XKEYS): they reach the program as
// a keyboard's do, and each call waits until the program has taken them.
struct XTyping : QObject {
    XKeys keys;
    int seen = 0;
    bool on = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && e->spontaneous() && o->isWindowType())
            ++seen;
        return false;
    }
    // Until the program has had the presses sent since `sentBefore`. Not the
    // releases: a press that closes a window must let its loop end before the
    // walk goes on, or the next step would act before the window's caller resumes.
    void await(int sentBefore)
    {
        // The walk's steps wait meanwhile, unless a key opened a window's own loop.
        const int outer = level;
        level = QThread::currentThread()->loopLevel();
        const int target = seen + (keys.sent() - sentBefore);
        QElapsedTimer t;
        t.start();
        while (seen < target && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            if (seen < target)
                ::usleep(2000);
        }
        if (seen < target)
            qWarning("walk: %d of the keys sent through X did not arrive (focus %s)", target - seen,
                     QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->window()->objectName()) : "none");
        level = outer;
    }
    int level = -1;
};

XTyping &xtyping()
{
    static XTyping x;
    return x;
}

// X goes to where the program's focus is: only keys meant for the focus
// widget go that way, and the server's focus is put on its window first.
bool throughX(QWidget *w)
{
    if (!xtyping().on || !w || w != QApplication::focusWidget())
        return false;
    xtyping().keys.focus(w->window()->winId());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

}  // namespace

QString xKeysSetUp()
{
    if (qEnvironmentVariableIsEmpty("QUXOR_WALK_XKEYS"))
        return QString();
    XTyping &x = xtyping();
    if (!x.keys.open())
        return QStringLiteral("X sunucusuna bağlanılamadı (DISPLAY=%1)").arg(env("DISPLAY"));
    const QString why = x.keys.useTurkishQ();
    if (!why.isEmpty())
        return QStringLiteral("Türkçe Q klavye kurulamadı: ") + why;
    qApp->installEventFilter(&x);
    x.on = true;
    return QString();
}

bool xKeysOn() { return xtyping().on; }

bool xKeysPending()
{
    const XTyping &x = xtyping();
    return x.on && x.level >= 0 && QThread::currentThread()->loopLevel() <= x.level;
}

void keyTo(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m)
{
    if (throughX(w)) {
        XTyping &x = xtyping();
        const int before = x.keys.sent();
        if (x.keys.key(k == Qt::Key_Backtab ? Qt::Key_Tab : k, m & Qt::ShiftModifier || k == Qt::Key_Backtab,
                       m & Qt::ControlModifier, m & Qt::AltModifier)) {
            x.await(before);
            return;
        }
    }
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
}

// A character as the keyboard sends it.
void charTo(QWidget *w, QChar ch, Qt::Key k)
{
    if (throughX(w)) {
        XTyping &x = xtyping();
        const int before = x.keys.sent();
        if (x.keys.typeChar(ch)) {
            x.await(before);
            return;
        }
    }
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// The texts of a grid's first shown data column (after the row marker).
QStringList gridColumn(QWidget *w, const QString &grid);

int caseless(void *, int n1, const void *s1, int n2, const void *s2)
{
    return QString::fromUtf8(static_cast<const char *>(s1), n1)
        .compare(QString::fromUtf8(static_cast<const char *>(s2), n2), Qt::CaseInsensitive);
}

// Where the keyboard is in a window: its focus widget, or the window.
QWidget *focusOf(QWidget *w)
{
    // None: the key goes where the application's focus is.
    if (!w)
        return nullptr;
    QWidget *f = w->focusWidget();
    return f && f->isVisible() ? f : w;
}

// Typed as the keyboard sends it: letters beyond ASCII come as text-only
// key events, the way an input method delivers them.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (throughX(w))
            charTo(w, ch);
        else if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            charTo(w, ch);
    }
}
WalkEngine::WalkEngine()
{
    report_.setFileName(env("QUXOR_WALK_REPORT"));
    report_.open(QIODevice::WriteOnly | QIODevice::Append);
    shots_ = env("QUXOR_WALK_SHOTS");
    if (!shots_.isEmpty())
        QDir().mkpath(shots_);
}

void WalkEngine::start()
{
    const QString x = xKeysSetUp();
    if (!x.isEmpty())
        fail(x);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &WalkEngine::tick);
    timer_.start();
    since_.start();
}

namespace {
std::vector<RoadsFactory> &roadsFiles()
{
    static std::vector<RoadsFactory> files;
    return files;
}

}  // namespace

void startWalk()
{
    // The menu crawl (MenuCrawl.cpp) has a driver of its own.
    if (qEnvironmentVariableIsEmpty("QUXOR_WALK") || qEnvironmentVariable("QUXOR_WALK") == QLatin1String("crawl"))
        return;
    // Called from the application object's constructor: the walk starts with
    // the first event loop, whichever window runs it.
    QCoreApplication *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app,
        [app]() {
            if (!qobject_cast<QApplication *>(app))
                return;
            const QString road = env("QUXOR_WALK");
            for (const RoadsFactory &make : roadsFiles())
                if (WalkEngine *w = make(road)) {
                    w->start();
                    w->setParent(app);
                    return;
                }
            qWarning("walk: no roads file knows the road %s", qPrintable(road));
        },
        Qt::QueuedConnection);
}

WalkRoads::WalkRoads(RoadsFactory make) { roadsFiles().push_back(std::move(make)); }

}  // namespace walk

static void startWalkDriver() { walk::startWalk(); }
Q_COREAPP_STARTUP_FUNCTION(startWalkDriver)
