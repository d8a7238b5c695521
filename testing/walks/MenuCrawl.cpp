// The menu crawl: loaded into the real program like the walk (LD_PRELOAD,
// QUXOR_WALK=crawl), it logs in, then activates every entry of the main
// window, the ledger window, the voucher list and the voucher editor the way
// a user reaches it (the menu bar, the chrome's menu opened by a lone Alt,
// the task panel, the shortcut keys), waits for what the entry does, notes it
// and closes what opened. One JSON line per entry goes to $QUXOR_WALK_REPORT:
// {"window", "entry", "key", "via", "outcome", "text"}; outcome is "pencere"
// (a window opened: its caption), "ileti" (a message: its text), "işaret"
// (the entry's check mark changed), "seçili" (the chosen item chosen again),
// "değişti" (the window's rows changed), "kapandı" (the window closed),
// "kapalı" (the entry is greyed) or "yok" (nothing happened). A window that
// does not close, or an entry that never settles, ends the program with code 3.
//
// It reads only what a person sees: the entries are the items of the open
// menus (their captions, the keys written beside them, grey or ticked) and
// the captions of the task panel; keys go to the widget that has the focus and
// clicks to the screen position of what is clicked. It links nothing of the
// program and calls none of its members.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QTextDocumentFragment>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

#include "CrashTrace.h"

#include <functional>
#include <unistd.h>

namespace {

QString envText(const char *name) { return qEnvironmentVariable(name); }

// A menu caption without its accelerator mark and the key after its tab.
QString bare(QString s)
{
    s.remove(QLatin1Char('&'));
    const qsizetype tab = s.indexOf(QLatin1Char('\t'));
    return (tab >= 0 ? s.left(tab) : s).trimmed();
}
// The key a menu item shows beside its caption.
QKeySequence shownKey(const QAction *a)
{
    if (!a->shortcut().isEmpty())
        return a->shortcut();
    const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence::fromString(a->text().mid(tab + 1).trimmed(), QKeySequence::PortableText);
}

QWidget *shownTop(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

QString labelText(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << QString(l->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return out.join(QLatin1Char(' ')).simplified();
}

QPushButton *buttonOf(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && bare(b->text()) == text)
            return b;
    return nullptr;
}

// The windows that count: shown top windows other than menus and tool tips.
QList<QWidget *> windows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup && w->objectName() != QLatin1String("FrmWQProgress"))
            out << w;
    return out;
}

// What a table window shows: its tables' row counts.
QString rowsOf(QWidget *w)
{
    QStringList out;
    for (QTableView *t : w ? w->findChildren<QTableView *>() : QList<QTableView *>())
        if (t->isVisible() && t->model())
            out << QString::number(t->model()->rowCount());
    return out.join(QLatin1Char(','));
}

// The widget of `top` under a screen point, clicked there.
void clickAt(QWidget *top, const QPoint &global)
{
    QWidget *w = top->childAt(top->mapFromGlobal(global));
    if (!w)
        w = top;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
}

// Keys go where the focus is, as the keyboard sends them.
QWidget *keyTarget(QWidget *top)
{
    QWidget *f = QApplication::focusWidget();
    return f && f->isVisible() && f->window() == top ? f : top;
}

// The captions of the task panel's open groups, with the item under each
// (scrolled into view before it is clicked).
QList<QPair<QString, QWidget *>> panelItems(QWidget *window)
{
    QList<QPair<QString, QWidget *>> out;
    QWidget *panel = window ? window->findChild<QWidget *>(QStringLiteral("CtlPanel1")) : nullptr;
    if (!panel || !panel->isVisible())
        return out;
    for (QLabel *l : panel->findChildren<QLabel *>()) {
        // An item's caption lets its clicks through to the item; a group's
        // header keeps them.
        if (!l->isVisible() || l->text().isEmpty() || !l->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        QWidget *item = l->parentWidget();
        if (!item)
            continue;
        const QString plain = QTextDocumentFragment::fromHtml(l->text()).toPlainText().trimmed();
        const QString caption = plain.section(QLatin1Char('\n'), 0, 0).simplified();
        if (!caption.isEmpty())
            out << qMakePair(caption, item);
    }
    return out;
}

// Moves the highlight of an open menu to `a` with the arrow key, as a person
// does (the menu scrolls where it is taller than the screen); false when the
// item cannot be reached.
bool highlight(QMenu *m, QAction *a)
{
    for (int i = 0; i < 120 && m->activeAction() != a; ++i)
        QTest::keyClick(m, Qt::Key_Down);
    return m->activeAction() == a;
}

// Scrolls a panel item into view with its list's scroll bar arrows, as a
// person does; false when it stays out of sight.
bool scrollInto(QWidget *item)
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *p = item->parentWidget(); p && !area; p = p->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(p);
    QScrollBar *bar = area ? area->verticalScrollBar() : nullptr;
    for (int i = 0; i < 200 && bar && bar->isVisible(); ++i) {
        const QRect r(item->mapTo(area->viewport(), QPoint(0, 0)), item->size());
        if (area->viewport()->rect().contains(r))
            return true;
        const bool down = r.bottom() > area->viewport()->height();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(bar->width() / 2, down ? bar->height() - 3 : 3));
    }
    return !item->visibleRegion().isEmpty();
}

class Crawl : public QObject
{
public:
    // One level of a menu path: the caption, and which of the items with
    // that caption it is.
    struct Step {
        QString caption;
        int nth = 0;
    };
    struct Entry {
        QString window;     // the window the entry belongs to (object name)
        QString entry;      // its caption
        QString via;        // "menü", "panel", "kısayol"
        QList<Step> path;   // the menu bar's title or the chrome menu's items down to the entry
        QKeySequence shortcut;
        bool enabled = true, checked = false;
        bool plan = false;  // a marker: the window's entries are read when it shows
        QString key() const
        {
            if (via == QStringLiteral("kısayol"))
                return shortcut.toString(QKeySequence::PortableText);
            QStringList p;
            for (const Step &s : path)
                p << s.caption;
            if (via == QLatin1String("panel"))
                return QStringLiteral("panel: ") + entry;
            return (window == QLatin1String("FrmWQ_Ana") ? QString() : QStringLiteral("Alt › ")) +
                   p.join(QStringLiteral(" › "));
        }
    };

    Crawl()
    {
        report_.setFileName(envText("QUXOR_WALK_REPORT"));
        report_.open(QIODevice::WriteOnly | QIODevice::Append);
        connect(&timer_, &QTimer::timeout, this, &Crawl::tick);
        timer_.start(25);
        clock_.start();
    }

private:
    enum State { Login, Plan, Fire, Read, Watch, Peek, Exit, Done };

    void write(const QJsonObject &o)
    {
        report_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        report_.flush();
    }
    [[noreturn]] void fail(const QString &why)
    {
        write({{QStringLiteral("step"), QStringLiteral("tarama")},
               {QStringLiteral("fail"), why},
               {QStringLiteral("entry"), current_.window + QLatin1Char('/') + current_.key()}});
        report_.close();
        ::_exit(3);
    }
    // Runs an action from a timer of its own: it may open a modal window
    // and stay in its loop while the crawl's ticks go on.
    void later(std::function<void()> act) { QTimer::singleShot(0, this, std::move(act)); }

    void tick()
    {
        switch (state_) {
        case Login: login(); break;
        case Plan: plan(); break;
        case Fire: fire(); break;
        case Read: read(); break;
        case Watch: watch(); break;
        case Peek: peek(); break;
        case Exit: exitWatch(); break;
        case Done: break;
        }
    }

    void login()
    {
        QWidget *w = shownTop(QStringLiteral("LoginDialog"));
        if (!w) {
            if (clock_.elapsed() > 60000)
                fail(QStringLiteral("giriş penceresi gelmedi"));
            return;
        }
        state_ = Plan;
        clock_.restart();
        later([w]() {
            auto type = [w](const char *name, const QString &text) {
                auto *e = w->findChild<QLineEdit *>(QString::fromUtf8(name));
                if (!e)
                    return;
                QTest::mouseClick(e, Qt::LeftButton);
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, text);
            };
            type("Kullanıcı Adı", envText("QUXOR_WALK_USER"));
            type("PassWord", envText("QUXOR_WALK_PASSWORD"));
            QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("PassWord")), Qt::Key_Return);
        });
    }

    // The windows whose entries are crawled, each read when it first shows:
    // the main window, the ledger, the editor before the list (the list's
    // own entries may leave it without a voucher to open).
    void plan()
    {
        QWidget *main = shownTop(QStringLiteral("FrmWQ_Ana"));
        if (!main || QApplication::activeModalWidget()) {
            if (clock_.elapsed() > 60000)
                fail(QStringLiteral("ana pencere gelmedi"));
            return;
        }
        for (const char *w : {"FrmWQ_Ana", "FrmMuh_Ana", "FrmMuhFisDetay", "FrmMuhFisAna"}) {
            Entry marker;
            marker.window = QString::fromUtf8(w);
            marker.plan = true;
            queue_ << marker;
        }
        state_ = Fire;
    }

    static QAction *stepIn(QMenu *m, const Step &s)
    {
        int n = 0;
        for (QAction *a : m->actions())
            if (!a->isSeparator() && a->isVisible() && bare(a->text()) == s.caption && n++ == s.nth)
                return a;
        return nullptr;
    }

    QWidget *base() const { return shownTop(current_.window); }

    // Brings the entry's window up when it is not: the ledger from the
    // launcher's tree and the taxpayer list, the voucher list from the
    // ledger's panel, the editor from the list's first voucher.
    bool reach(const QString &window)
    {
        if (shownTop(window) && !pending())
            return true;
        if (pending() || clock_.elapsed() - lastReach_ < 1500)
            return false;
        lastReach_ = clock_.elapsed();
        QWidget *ledger = shownTop(QStringLiteral("FrmMuh_Ana"));
        QWidget *list = shownTop(QStringLiteral("FrmMuhFisAna"));
        if (window == QLatin1String("FrmMuh_Ana") || !ledger) {
            if (ledger)
                return false;
            QWidget *main = shownTop(QStringLiteral("FrmWQ_Ana"));
            if (main)
                later([main]() {
                    for (QTreeWidget *t : main->findChildren<QTreeWidget *>()) {
                        const auto found = t->findItems(QStringLiteral("Genel Muhasebe"), Qt::MatchExactly | Qt::MatchRecursive);
                        if (found.isEmpty() || !t->isVisible())
                            continue;
                        const QRect r = t->visualItemRect(found.first());
                        if (!t->viewport()->rect().contains(r.center()))
                            continue;
                        activate(main);
                        clickAt(main, t->viewport()->mapToGlobal(r.center()));
                        return;
                    }
                });
            return false;
        }
        if (window == QLatin1String("FrmMuhFisAna") || !list) {
            if (list)
                return false;
            later([ledger]() {
                for (const auto &[caption, item] : panelItems(ledger))
                    if (caption == QStringLiteral("Fiş İşlemleri") && scrollInto(item)) {
                        activate(ledger);
                        clickAt(ledger, item->mapToGlobal(item->rect().center()));
                        return;
                    }
            });
            return false;
        }
        // The editor: the list's first voucher, clicked, then Enter.
        later([list]() {
            for (QTableView *t : list->findChildren<QTableView *>()) {
                bool inList = false;
                for (QWidget *p = t; p && p != list; p = p->parentWidget())
                    inList = inList || p->objectName() == QLatin1String("GridEX1");
                if (!inList || !t->isVisible() || t->model()->rowCount() == 0)
                    continue;
                const QRect r = t->visualRect(t->model()->index(0, 1));
                activate(list);
                clickAt(list, t->viewport()->mapToGlobal(r.center()));
                QApplication::processEvents();
                QTest::keyClick(keyTarget(list), Qt::Key_Return);
                return;
            }
        });
        return false;
    }
    // The walk's taxpayer in the taxpayer list: its row clicked, then the
    // list's choose button.
    void chooseTaxpayer(QWidget *list)
    {
        const QString name = envText("QUXOR_WALK_TAXPAYER");
        for (QTableView *grid : list->findChildren<QTableView *>()) {
            bool inMuk = false;
            for (QWidget *p = grid; p && p != list; p = p->parentWidget())
                inMuk = inMuk || p->objectName() == QLatin1String("GridMuk");
            if (!inMuk || !grid->isVisible())
                continue;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                if (grid->model()->index(r, 1).data().toString() != name)
                    continue;
                const QRect rect = grid->visualRect(grid->model()->index(r, 1));
                if (!grid->viewport()->rect().contains(rect.center()))
                    continue;
                activate(list);
                clickAt(list, grid->viewport()->mapToGlobal(rect.center()));
                QApplication::processEvents();
                if (auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt")); kmt && kmt->isVisible())
                    clickAt(list, kmt->mapToGlobal(kmt->rect().center()));
                return;
            }
        }
    }
    // The window a person is about to use is the active one (the window
    // manager's part of a click on it).
    static void activate(QWidget *w)
    {
        if (QApplication::activeWindow() != w)
            QApplication::setActiveWindow(w);
    }
    // Something other than the base windows is showing, or a menu is open.
    bool pending() const
    {
        if (QApplication::activePopupWidget())
            return true;
        for (QWidget *w : windows())
            if (!baseNames().contains(w->objectName()))
                return true;
        return false;
    }
    static QSet<QString> baseNames()
    {
        return {QStringLiteral("FrmWQ_Ana"), QStringLiteral("FrmMuh_Ana"), QStringLiteral("FrmMuhFisAna"),
                QStringLiteral("FrmMuhFisDetay")};
    }
    // The crawled windows in the order they open over each other; any
    // other window is above them all.
    static int rank(const QString &name)
    {
        static const QStringList order{QStringLiteral("FrmWQ_Ana"), QStringLiteral("FrmMuh_Ana"),
                                       QStringLiteral("FrmMuhFisAna"), QStringLiteral("FrmMuhFisDetay")};
        const qsizetype i = order.indexOf(name);
        return i < 0 ? 100 : int(i);
    }

    // Closes every open menu with Esc, the innermost first.
    static bool closeMenus()
    {
        if (QWidget *p = QApplication::activePopupWidget()) {
            QTest::keyClick(p, Qt::Key_Escape);
            return true;
        }
        return false;
    }

    void fire()
    {
        if (closeMenus())
            return;
        // The taxpayer list on the way to the ledger: the walk's taxpayer.
        const bool toLedger = !queue_.isEmpty() && queue_.first().window != QLatin1String("FrmWQ_Ana");
        if (QWidget *list = shownTop(QStringLiteral("FrmQxrMukListe")); list && toLedger) {
            if (clock_.elapsed() - lastReach_ > 1500) {
                lastReach_ = clock_.elapsed();
                later([this, list]() { chooseTaxpayer(list); });
            }
            return;
        }
        // What is left of an entry, and the windows above the next entry's
        // one: answered and closed.
        const int target = rank(queue_.isEmpty() ? QStringLiteral("FrmWQ_Ana") : queue_.first().window);
        for (QWidget *w : windows())
            if (rank(w->objectName()) > target) {
                closeAsked_ = true;
                dismiss(w);
                return;
            }
        if (queue_.isEmpty()) {
            // The way out, through the main window's menu.
            current_ = exit_;
            if (!reach(current_.window))
                return;
            write({{QStringLiteral("window"), exit_.window}, {QStringLiteral("entry"), exit_.entry},
                   {QStringLiteral("key"), exit_.key()}, {QStringLiteral("via"), exit_.via},
                   {QStringLiteral("outcome"), QStringLiteral("çıkış")}, {QStringLiteral("text"), QString()}});
            start(Exit);
            return;
        }
        Entry &next = queue_.first();
        if (!reach(next.window)) {
            if (clock_.elapsed() - since_ > 60000)
                fail(QStringLiteral("'%1' penceresine ulaşılamadı").arg(next.window));
            return;
        }
        if (next.plan) {
            // The window's entries, now that it shows: its menus opened (the
            // menu bar's titles one by one, or the chrome's by a lone Alt) and read.
            current_ = queue_.takeFirst();
            since_ = clock_.elapsed();
            opened_.clear();
            frames_.clear();
            read_.clear();
            titles_.clear();
            opening_ = false;
            menuTried_ = 0;
            if (auto *bar = base()->findChild<QMenuBar *>())
                for (QAction *top : bar->actions())
                    if (top->menu() && top->isVisible())
                        titles_ << bare(top->text());
            state_ = Read;
            activate(base());
            return;
        }
        current_ = queue_.takeFirst();
        QWidget *w = base();
        if (!current_.enabled) {
            record(QStringLiteral("kapalı"), QString());
            return;
        }
        start(Watch);
        rows_ = rowsOf(w);
        minimized_ = w->isMinimized();
        checkedBefore_ = current_.checked;
        activate(w);
        const Entry e = current_;
        walkcrash::setStep((e.window + QLatin1Char('/') + e.entry).toUtf8().constData());
        later([w, e]() { fireEntry(w, e); });
    }
    void start(State s)
    {
        before_.clear();
        for (QWidget *x : windows())
            before_.insert(x);
        closeAsked_ = false;
        outcome_.clear();
        text_.clear();
        closing_.clear();
        opened_.clear();
        menuTried_ = 0;
        since_ = quiet_ = clock_.elapsed();
        state_ = s;
    }
    static void loneAlt(QWidget *w)
    {
        QWidget *t = keyTarget(w);
        QTest::keyPress(t, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(t, Qt::Key_Alt, Qt::NoModifier);
    }
    // The first move of an entry: its panel item clicked, its key pressed,
    // or its menu opened (the rest of the way is menuWalk's).
    static void fireEntry(QWidget *w, const Entry &e)
    {
        if (e.via == QLatin1String("panel")) {
            for (const auto &[caption, item] : panelItems(w))
                if (caption == e.entry) {
                    if (scrollInto(item))
                        clickAt(w, item->mapToGlobal(item->rect().center()));
                    return;
                }
            return;
        }
        if (e.via == QStringLiteral("kısayol")) {
            const QKeyCombination k = e.shortcut[0];
            QTest::keyClick(keyTarget(w), k.key(), k.keyboardModifiers());
            return;
        }
        openMenu(w, e);
    }
    static void openMenu(QWidget *w, const Entry &e)
    {
        if (e.window != QLatin1String("FrmWQ_Ana")) {
            loneAlt(w);
            return;
        }
        // The menu bar's title, clicked.
        auto *bar = w->findChild<QMenuBar *>();
        for (QAction *top : bar ? bar->actions() : QList<QAction *>())
            if (top->isVisible() && bare(top->text()) == e.path.first().caption) {
                clickAt(w, bar->mapToGlobal(bar->actionGeometry(top).center()));
                return;
            }
    }

    // The chrome's menu of a window, read as a person reads it: the open
    // menu's items, each submenu opened with the arrow keys and read in turn.
    void read()
    {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const qint64 now = clock_.elapsed();
        if (frames_.isEmpty()) {
            if (!m) {
                const qint64 waited = now - since_;
                if (waited > 15000)
                    fail(QStringLiteral("'%1' penceresinin menüsü açılmadı").arg(current_.window));
                if (!opening_ || waited > 3000 * (menuTried_ + 1)) {
                    menuTried_ += opening_ ? 1 : 0;
                    opening_ = true;
                    if (QWidget *w = base()) {
                        Entry top;
                        top.window = current_.window;
                        if (!titles_.isEmpty())
                            top.path << Step{titles_.first(), 0};
                        activate(w);
                        later([w, top]() { openMenu(w, top); });
                    }
                }
                return;
            }
            opening_ = false;
            frames_ << Frame{m, titles_.isEmpty() ? QList<Step>() : QList<Step>{Step{titles_.first(), 0}}, 0};
            awaiting_ = false;
        }
        if (!m)
            fail(QStringLiteral("'%1' penceresinin menüsü okunurken kapandı").arg(current_.window));
        if (awaiting_) {
            if (m == frames_.last().menu) {
                if (now - awaitAt_ > 5000)
                    fail(QStringLiteral("alt menü açılmadı: ") + awaitPath_.last().caption);
                return;
            }
            frames_ << Frame{m, awaitPath_, 0};
            awaiting_ = false;
        }
        Frame &f = frames_.last();
        QList<QAction *> shown;
        for (QAction *a : f.menu->actions())
            if (!a->isSeparator() && a->isVisible())
                shown << a;
        QHash<QString, int> seen;
        for (int i = 0; i < f.next; ++i)
            ++seen[bare(shown[i]->text())];
        while (f.next < shown.size()) {
            QAction *a = shown[f.next++];
            const QString caption = bare(a->text());
            QList<Step> p = f.path;
            p << Step{caption, seen[caption]++};
            if (a->menu() && a->isEnabled()) {
                if (!highlight(f.menu, a))
                    fail(QStringLiteral("menüde '%1' seçilemiyor").arg(caption));
                awaiting_ = true;
                awaitPath_ = p;
                awaitAt_ = now;
                QTest::keyClick(f.menu, Qt::Key_Right);
                return;
            }
            // A greyed submenu does not open: it is one greyed entry.
            Entry e;
            e.window = current_.window;
            e.entry = caption;
            e.path = p;
            e.shortcut = shownKey(a);
            e.enabled = a->isEnabled();
            e.checked = a->isChecked();
            read_ << e;
        }
        // This menu is read: back to the one above, or done.
        QTest::keyClick(f.menu, Qt::Key_Escape);
        frames_.removeLast();
        if (!frames_.isEmpty())
            return;
        // The menu bar's next title, or the window is read.
        if (!titles_.isEmpty())
            titles_.removeFirst();
        if (!titles_.isEmpty()) {
            since_ = now;
            menuTried_ = 0;
            return;
        }
        if (current_.window == QLatin1String("FrmWQ_Ana"))
            planMain(read_);
        else
            planWindow(read_);
    }
    // The main window's entries: by their keys where the menu shows one;
    // the ledger's entry last (it leaves the taxpayer list open), the exit
    // kept for the end.
    void planMain(const QList<Entry> &read)
    {
        QList<Entry> more;
        Entry ledger;
        for (Entry e : read) {
            e.via = !e.shortcut.isEmpty() && !e.checked ? QStringLiteral("kısayol") : QStringLiteral("menü");
            if (e.entry == QStringLiteral("Programdan Çıkış")) {
                e.via = QStringLiteral("menü");
                exit_ = e;
            } else if (e.entry == QLatin1String("Muhasebe")) {
                ledger = e;
            } else {
                more << e;
            }
        }
        if (exit_.path.isEmpty())
            fail(QStringLiteral("'Programdan Çıkış' menüde yok"));
        if (!ledger.path.isEmpty())
            more << ledger;
        write({{QStringLiteral("window"), current_.window}, {QStringLiteral("planned"), int(more.size()) + 1}});
        queue_ = more + queue_;
        since_ = clock_.elapsed();
        state_ = Fire;
    }
    void planWindow(QList<Entry> more)
    {
        QWidget *w = base();
        // Entries with a key are pressed; those the panel shows are clicked there.
        const auto panel = panelItems(w);
        QSet<QString> onPanel, inMenu;
        for (const auto &p : panel)
            onPanel.insert(p.first);
        for (Entry &e : more) {
            inMenu.insert(e.entry);
            e.via = !e.shortcut.isEmpty() && !e.checked ? QStringLiteral("kısayol")
                    : onPanel.contains(e.entry)         ? QStringLiteral("panel")
                                                        : QStringLiteral("menü");
        }
        // Panel items of their own caption: entries as well, before the
        // module switches at the end of the menu.
        QList<Entry> own;
        for (const auto &[caption, item] : panel) {
            if (inMenu.contains(caption))
                continue;
            inMenu.insert(caption);
            Entry e;
            e.window = current_.window;
            e.entry = caption;
            e.via = QStringLiteral("panel");
            e.enabled = item->isEnabled();
            own << e;
        }
        qsizetype at = more.size();
        while (at > 0 && more[at - 1].path.first().caption == QStringLiteral("Modüller"))
            --at;
        for (const Entry &e : own)
            more.insert(at++, e);
        if (more.isEmpty())
            fail(QStringLiteral("'%1' penceresinde giriş bulunamadı").arg(current_.window));
        queue_ = more + queue_;
        write({{QStringLiteral("window"), current_.window}, {QStringLiteral("planned"), int(more.size())}});
        since_ = clock_.elapsed();
        state_ = Fire;
    }

    // The next step down the open menus to the entry, with the arrow keys:
    // Right opens a submenu, Enter runs the entry. With `look` the entry's
    // item is only looked at: its check mark read.
    void menuWalk(bool look)
    {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m)
            return;
        const qint64 now = clock_.elapsed();
        if (opened_.isEmpty() || opened_.last() != m) {
            opened_ << m;
            stepAt_ = now;
        } else {
            if (now - stepAt_ > 5000)
                fail(QStringLiteral("alt menü açılmadı (%1)").arg(current_.key()));
            return;  // the submenu asked for is on its way
        }
        // The main window's first menu is the bar title's.
        const int level = int(opened_.size()) - 1 + (current_.window == QLatin1String("FrmWQ_Ana") ? 1 : 0);
        if (level >= current_.path.size())
            fail(QStringLiteral("menü yolu bitti (%1)").arg(current_.key()));
        QAction *a = stepIn(m, current_.path[level]);
        if (!a)
            fail(QStringLiteral("menüde '%1' yok (%2)").arg(current_.path[level].caption, current_.key()));
        if (!highlight(m, a))
            fail(QStringLiteral("menüde '%1' seçilemiyor (%2)").arg(current_.path[level].caption, current_.key()));
        if (a->menu()) {
            QTest::keyClick(m, Qt::Key_Right);
            return;
        }
        if (look) {
            peeked_ = true;
            checkedAfter_ = a->isChecked();
            return;
        }
        checkedBefore_ = a->isChecked();
        opened_ << nullptr;  // the entry runs: no more steps
        const QPointer<QMenu> menu(m);
        later([menu]() {
            if (menu)
                QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    void watch()
    {
        const qint64 now = clock_.elapsed();
        if (now - since_ > 90000)
            fail(QStringLiteral("giriş 90 saniyede sonuçlanmadı: ") + outcome_ + QLatin1Char(' ') + text_);
        if (QApplication::activePopupWidget()) {
            if (outcome_.isEmpty() && current_.via == QStringLiteral("menü") && (opened_.isEmpty() || opened_.last()))
                menuWalk(false);
            else
                closeMenus();
            quiet_ = now;
            return;
        }
        // The new windows, the last shown (the modal one) first.
        QList<QWidget *> fresh;
        for (QWidget *w : windows())
            if (!before_.contains(w))
                fresh << w;
        if (!fresh.isEmpty()) {
            QWidget *w = QApplication::activeModalWidget() && fresh.contains(QApplication::activeModalWidget())
                             ? QApplication::activeModalWidget()
                             : fresh.last();
            if (outcome_.isEmpty()) {
                if (w->objectName() == QLatin1String("FrmWQTools")) {
                    outcome_ = QStringLiteral("ileti");
                    text_ = labelText(w);
                } else {
                    outcome_ = QStringLiteral("pencere");
                    text_ = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
                }
            }
            quiet_ = now;
            dismiss(w);
            return;
        }
        QWidget *b = base();
        if (outcome_.isEmpty()) {
            if (!b) {
                outcome_ = QStringLiteral("kapandı");
                text_ = current_.window;
            } else if (b->isMinimized() != minimized_) {
                outcome_ = QStringLiteral("pencere");
                text_ = QStringLiteral("simge durumuna küçüldü");
                // Brought back as from the task bar.
                later([b]() { b->showNormal(); });
            } else if (rowsOf(b) != rows_) {
                outcome_ = QStringLiteral("değişti");
                text_ = rows_ + QStringLiteral(" → ") + rowsOf(b);
            }
        }
        // Four seconds for a reaction; a moment to settle after one.
        if (now - quiet_ < (outcome_.isEmpty() ? 4000 : 300))
            return;
        if (outcome_.isEmpty() && b && current_.path.size() > 0) {
            // No window, no message: the menu shows whether its mark moved.
            start(Peek);
            peeked_ = false;
            QWidget *w = b;
            const Entry e = current_;
            activate(w);
            later([w, e]() { openMenu(w, e); });
            return;
        }
        record(outcome_.isEmpty() ? QStringLiteral("yok") : outcome_, text_);
    }
    void peek()
    {
        if (clock_.elapsed() - since_ > 20000)
            fail(QStringLiteral("menü yeniden açılamadı (%1)").arg(current_.key()));
        if (!peeked_) {
            if (QApplication::activePopupWidget())
                menuWalk(true);
            else if (clock_.elapsed() - since_ > 3000 * (menuTried_ + 1)) {
                ++menuTried_;
                QWidget *w = base();
                const Entry e = current_;
                if (w)
                    later([w, e]() { openMenu(w, e); });
            }
            return;
        }
        if (closeMenus())
            return;
        if (checkedAfter_ != checkedBefore_)
            record(QStringLiteral("işaret"), checkedAfter_ ? QStringLiteral("açık") : QStringLiteral("kapalı"));
        else if (checkedAfter_)
            record(QStringLiteral("seçili"), QStringLiteral("zaten seçili"));
        else
            record(QStringLiteral("yok"), QString());
    }
    // The exit entry through the menus; the program ends.
    void exitWatch()
    {
        if (clock_.elapsed() - since_ > 30000)
            fail(QStringLiteral("program çıkışta kapanmadı"));
        if (QApplication::activePopupWidget()) {
            if (opened_.isEmpty() || opened_.last())
                menuWalk(false);
            return;
        }
        if (opened_.isEmpty() && clock_.elapsed() - since_ > 3000 * menuTried_) {
            ++menuTried_;
            QWidget *w = base();
            const Entry e = current_;
            if (w) {
                activate(w);
                later([w, e]() { openMenu(w, e); });
            }
            return;
        }
        // A question on the way out is answered yes.
        for (QWidget *w : windows())
            if (!baseNames().contains(w->objectName())) {
                closeAsked_ = true;
                dismiss(w);
                return;
            }
    }

    void record(const QString &outcome, const QString &text)
    {
        write({{QStringLiteral("window"), current_.window}, {QStringLiteral("entry"), current_.entry},
               {QStringLiteral("key"), current_.key()}, {QStringLiteral("via"), current_.via},
               {QStringLiteral("outcome"), outcome}, {QStringLiteral("text"), text}});
        state_ = Fire;
        since_ = clock_.elapsed();
        lastReach_ = 0;
    }

    // Closes what an entry opened: a message by its no/cancel button (yes
    // once the crawl has asked its window to close), a window by Esc, then
    // by its close.
    void dismiss(QWidget *w)
    {
        const int n = ++closing_[w];
        if (n > 400)  // ten seconds
            fail(QStringLiteral("'%1' kapanmıyor").arg(w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()));
        if ((n - 1) % 16)  // a moment between tries
            return;
        const QPointer<QWidget> win(w);
        if (w->objectName() == QLatin1String("FrmWQTools")) {
            const QStringList order = closeAsked_ ? QStringList{QStringLiteral("Evet"), QStringLiteral("Tamam")}
                                                  : QStringList{QStringLiteral("Hayır"), QStringLiteral("Vazgeç"),
                                                                QStringLiteral("İptal"), QStringLiteral("Tamam")};
            for (const QString &t : order)
                if (QPushButton *b = buttonOf(w, t)) {
                    later([win, b = QPointer<QPushButton>(b)]() {
                        if (win && b)
                            clickAt(win, b->mapToGlobal(b->rect().center()));
                    });
                    return;
                }
        }
        closeAsked_ = true;
        later([win, n]() {
            if (!win)
                return;
            if (n > 48) {  // after three times Esc: the window's close
                win->close();
                return;
            }
            activate(win);
            QTest::keyClick(keyTarget(win), Qt::Key_Escape);
        });
    }

    struct Frame {
        QPointer<QMenu> menu;
        QList<Step> path;
        int next = 0;
    };
    State state_ = Login;
    QList<Entry> queue_, read_;
    QList<Frame> frames_;
    QList<Step> awaitPath_;
    QStringList titles_;
    bool awaiting_ = false, opening_ = false;
    qint64 awaitAt_ = 0;
    Entry current_, exit_;
    QSet<QWidget *> before_;
    QHash<QWidget *, int> closing_;
    QList<QPointer<QMenu>> opened_;
    bool closeAsked_ = false, minimized_ = false, peeked_ = false;
    bool checkedBefore_ = false, checkedAfter_ = false;
    QString rows_, outcome_, text_;
    int menuTried_ = 0;
    qint64 since_ = 0, lastReach_ = 0, quiet_ = 0, stepAt_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
    QFile report_;
};

void startCrawl()
{
    if (qEnvironmentVariable("QUXOR_WALK") != QLatin1String("crawl"))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app,
        [app]() {
            if (qobject_cast<QApplication *>(app))
                (new Crawl())->setParent(app);
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startCrawl)
