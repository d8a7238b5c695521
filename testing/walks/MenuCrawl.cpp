// The menu crawl: loaded into the real program like the walk (LD_PRELOAD,
// QUXOR_WALK=crawl), it logs in, then activates every entry of the main
// window, the ledger window, the voucher list and the voucher editor the way
// a user reaches it (the menu bar and the chrome's menu, the task panel, the
// shortcut keys), waits for what the entry does, notes it and closes what
// opened. One JSON line per entry goes to $QUXOR_WALK_REPORT:
// {"window", "entry", "key", "via", "outcome", "text"}; outcome is "pencere"
// (a window opened: its caption), "ileti" (a message: its text), "işaret"
// (a check item changed), "değişti" (the window's rows changed), "kapalı"
// (the entry is disabled) or "yok" (nothing happened). A window that does
// not close, or an entry that never settles, ends the program with code 3.
//
// Like the walk it links nothing of the program: it finds windows by object
// names and texts and reads the ledger's key table through its invokable
// members.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <unistd.h>

namespace {

QString envText(const char *name) { return qEnvironmentVariable(name); }

QString bare(QString s)
{
    s.remove(QLatin1Char('&'));
    const qsizetype tab = s.indexOf(QLatin1Char('\t'));
    return (tab >= 0 ? s.left(tab) : s).trimmed();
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

class Crawl : public QObject
{
public:
    struct Entry {
        QString window;  // the window the entry belongs to (object name)
        QString entry;   // its caption
        QString key;     // its key
        QString via;     // "menü", "panel", "kısayol"
        QStringList path;  // the menu captions down to the entry
        QKeySequence shortcut;
        QPointer<QAction> action;  // its action, where the window has one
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
    enum State { Login, Plan, Fire, Watch, Done };

    void write(const QJsonObject &o)
    {
        report_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        report_.flush();
    }
    [[noreturn]] void fail(const QString &why)
    {
        write({{QStringLiteral("step"), QStringLiteral("tarama")},
               {QStringLiteral("fail"), why},
               {QStringLiteral("entry"), current_.window + QLatin1Char('/') + current_.key}});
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
        case Watch: watch(); break;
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
                e->setFocus();
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, text);
            };
            type("Kullanıcı Adı", envText("QUXOR_WALK_USER"));
            type("PassWord", envText("QUXOR_WALK_PASSWORD"));
            QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("PassWord")), Qt::Key_Return);
        });
    }

    // The entries of a window, the first time it is the base.
    void plan()
    {
        QWidget *main = shownTop(QStringLiteral("FrmWQ_Ana"));
        if (!main || QApplication::activeModalWidget()) {
            if (clock_.elapsed() > 60000)
                fail(QStringLiteral("ana pencere gelmedi"));
            return;
        }
        // The main window: every item of its menu bar; the exit last.
        Entry exit;
        if (auto *bar = main->findChild<QMenuBar *>()) {
            for (QAction *top : bar->actions()) {
                QMenu *m = top->menu();
                if (!m)
                    continue;
                for (QAction *a : m->actions()) {
                    if (a->isSeparator() || a->menu() || a->objectName().isEmpty())
                        continue;
                    Entry e{QStringLiteral("FrmWQ_Ana"), bare(a->text()), a->objectName(), QStringLiteral("menü"),
                            {bare(top->text()), bare(a->text())}, a->shortcut(), a};
                    if (e.key == QLatin1String("MDL_None"))
                        exit = e;
                    else if (e.key == QLatin1String("Muhasebe"))
                        ledgerEntry_ = e;  // crawled last before the ledger: it opens the taxpayer list
                    else
                        queue_ << e;
                }
            }
        }
        if (!ledgerEntry_.key.isEmpty())
            queue_ << ledgerEntry_;
        write({{QStringLiteral("window"), QStringLiteral("FrmWQ_Ana")}, {QStringLiteral("planned"), int(queue_.size()) + 1}});
        queue_ << Entry{QStringLiteral("FrmMuh_Ana")};  // a marker: the ledger's entries are planned when it opens
        queue_ << Entry{QStringLiteral("FrmMuhFisAna")};
        queue_ << Entry{QStringLiteral("FrmMuhFisDetay")};
        exit_ = exit;
        state_ = Fire;
    }

    // The keyed actions of a chrome window (voucher list, voucher editor)
    // with their menu path: the menus they were added to, up to the top.
    QList<Entry> chromeEntries(QWidget *w)
    {
        QList<Entry> out;
        for (QAction *a : w->findChildren<QAction *>()) {
            if (a->objectName().isEmpty() || a->isSeparator())
                continue;
            QStringList path{bare(a->text())};
            QMenu *top = nullptr;
            for (QObject *o : a->associatedObjects())
                if (auto *m = qobject_cast<QMenu *>(o)) {
                    top = m;
                    break;
                }
            for (QMenu *m = top; m;) {
                path.prepend(bare(m->title()));
                QMenu *up = nullptr;
                for (QObject *o : m->menuAction()->associatedObjects())
                    if (auto *pm = qobject_cast<QMenu *>(o))
                        up = pm;
                m = up;
            }
            if (!top)
                continue;
            const bool key = !a->shortcut().isEmpty();
            out << Entry{w->objectName(), bare(a->text()), a->objectName(),
                         key ? QStringLiteral("kısayol") : QStringLiteral("menü"), path, a->shortcut(), a};
        }
        return out;
    }
    // The ledger's keys from its key table, each by the panel where it has
    // an item there, by its shortcut, or by the chrome's menu.
    QList<Entry> ledgerEntries(QWidget *w)
    {
        QStringList rows;
        QMetaObject::invokeMethod(w, "menuKeys", Qt::DirectConnection, Q_RETURN_ARG(QStringList, rows));
        QList<Entry> out, modules;
        QSet<QString> seen;
        for (const QString &row : rows) {
            // key, menu path (captions by '|'), shortcut
            const QStringList f = row.split(QLatin1Char('\t'));
            if (f.size() < 3 || seen.contains(f[0]))
                continue;
            seen.insert(f[0]);
            Entry e{QStringLiteral("FrmMuh_Ana"), f[1].split(QLatin1Char('|')).last(), f[0], QString(),
                    f[1].split(QLatin1Char('|')), QKeySequence(f[2]), nullptr};
            QWidget *item = nullptr;
            QMetaObject::invokeMethod(w, "panelWidget", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, item),
                                      Q_ARG(QString, e.key));
            e.via = item ? QStringLiteral("panel") : !e.shortcut.isEmpty() ? QStringLiteral("kısayol") : QStringLiteral("menü");
            if (e.key.startsWith(QLatin1String("MDL_")))
                modules << e;  // the module switches close the ledger: last
            else
                out << e;
        }
        return out + modules;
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
                        if (found.isEmpty())
                            continue;
                        t->scrollToItem(found.first());
                        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          t->visualItemRect(found.first()).center());
                        return;
                    }
                });
            return false;
        }
        if (window == QLatin1String("FrmMuhFisAna") || !list) {
            if (list)
                return false;
            later([ledger]() {
                QWidget *item = nullptr;
                QMetaObject::invokeMethod(ledger, "panelWidget", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, item),
                                          Q_ARG(QString, QStringLiteral("Fiş_İşlemleri")));
                if (item)
                    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            });
            return false;
        }
        // The editor: the list's first voucher, by its row and Enter.
        later([list]() {
            for (QTableView *t : list->findChildren<QTableView *>()) {
                if (!t->isVisible() || t->parentWidget()->objectName() != QLatin1String("GridEX1") ||
                    t->model()->rowCount() == 0)
                    continue;
                const QModelIndex ix = t->model()->index(0, 1);
                QApplication::setActiveWindow(list);
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
                QApplication::processEvents();
                QTest::keyClick(t, Qt::Key_Return);
                return;
            }
        });
        return false;
    }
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
                const QModelIndex ix = grid->model()->index(r, 1);
                grid->scrollTo(ix);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(ix).center());
                QApplication::processEvents();
                if (auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt")))
                    QTest::mouseClick(kmt, Qt::LeftButton);
                return;
            }
        }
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

    void fire()
    {
        if (QWidget *p = QApplication::activePopupWidget()) {
            p->close();
            return;
        }
        // The taxpayer list on the way to the ledger: the walk's taxpayer.
        const bool toLedger = queue_.isEmpty() || queue_.first().window != QLatin1String("FrmWQ_Ana");
        if (QWidget *list = shownTop(QStringLiteral("FrmQxrMukListe")); list && toLedger && !queue_.isEmpty()) {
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
            if (exit_.key.isEmpty())
                fail(QStringLiteral("'Programdan Çıkış' menüde yok"));
            write({{QStringLiteral("window"), exit_.window}, {QStringLiteral("entry"), exit_.entry},
                   {QStringLiteral("key"), exit_.key}, {QStringLiteral("via"), exit_.via},
                   {QStringLiteral("outcome"), QStringLiteral("çıkış")}, {QStringLiteral("text"), QString()}});
            state_ = Done;
            QPointer<QAction> a = exit_.action;
            later([a]() {
                if (a)
                    a->trigger();
            });
            return;
        }
        Entry &next = queue_.first();
        if (!reach(next.window)) {
            if (clock_.elapsed() - since_ > 60000)
                fail(QStringLiteral("'%1' penceresine ulaşılamadı").arg(next.window));
            return;
        }
        if (next.key.isEmpty()) {
            // The window's entries, now that it shows.
            QWidget *w = shownTop(next.window);
            const QString name = next.window;
            queue_.removeFirst();
            const QList<Entry> more = name == QLatin1String("FrmMuh_Ana") ? ledgerEntries(w) : chromeEntries(w);
            if (more.isEmpty())
                fail(QStringLiteral("'%1' penceresinde giriş bulunamadı").arg(name));
            queue_ = more + queue_;
            write({{QStringLiteral("window"), name}, {QStringLiteral("planned"), int(more.size())}});
            since_ = clock_.elapsed();
            return;
        }
        current_ = queue_.takeFirst();
        QWidget *w = base();
        before_.clear();
        for (QWidget *x : windows())
            before_.insert(x);
        checked_ = current_.action ? current_.action->isChecked() : false;
        rows_ = rowsOf(w);
        minimized_ = w->isMinimized();
        checkedKey_ = ledgerChecked(w);
        closeAsked_ = false;
        outcome_.clear();
        text_.clear();
        closing_.clear();
        menuStep_ = 0;
        since_ = quiet_ = clock_.elapsed();
        state_ = Watch;
        if (!enabled(w)) {
            record(QStringLiteral("kapalı"), QString());
            return;
        }
        QApplication::setActiveWindow(w);
        const Entry e = current_;
        later([this, w, e]() { activate(w, e); });
    }
    bool enabled(QWidget *w) const
    {
        if (current_.action)
            return current_.action->isEnabled();
        if (current_.window == QLatin1String("FrmMuh_Ana")) {
            bool on = true;
            const char *how = current_.via == QLatin1String("panel") ? "panelEnabled" : "menuEnabled";
            QMetaObject::invokeMethod(w, how, Qt::DirectConnection, Q_RETURN_ARG(bool, on), Q_ARG(QString, current_.key));
            return on;
        }
        return true;
    }
    void activate(QWidget *w, const Entry &e)
    {
        if (e.via == QLatin1String("panel")) {
            QWidget *item = nullptr;
            QMetaObject::invokeMethod(w, "panelWidget", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, item),
                                      Q_ARG(QString, e.key));
            if (item)
                QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            return;
        }
        if (e.via == QLatin1String("kısayol")) {
            const QKeyCombination k = e.shortcut[0];
            QWidget *f = w->focusWidget() && w->focusWidget()->isVisible() ? w->focusWidget() : w;
            QTest::keyClick(f, k.key(), k.keyboardModifiers());
            return;
        }
        if (e.window == QLatin1String("FrmWQ_Ana")) {
            // The menu bar's title, then the item in its menu.
            auto *bar = w->findChild<QMenuBar *>();
            for (QAction *top : bar ? bar->actions() : QList<QAction *>())
                if (bare(top->text()) == e.path.first()) {
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
                    return;
                }
            return;
        }
        // The chrome's menu: a lone Alt opens it.
        QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(w, Qt::Key_Alt);
    }
    // The next step down an open menu, as the mouse and the arrow keys go.
    bool menuWalk()
    {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m)
            return false;
        // The main window's menus start below the bar's title.
        const int depth = current_.window == QLatin1String("FrmWQ_Ana") ? menuStep_ + 1 : menuStep_;
        if (depth >= current_.path.size()) {
            m->close();
            return true;
        }
        // The first caption of the rest of the path this menu has (a chrome
        // may lay a window's single top menu out as its first level).
        QAction *a = nullptr;
        int at = depth;
        for (; at < current_.path.size() && !a; ++at)
            for (QAction *x : m->actions())
                if (!x->isSeparator() && bare(x->text()) == current_.path[at]) {
                    a = x;
                    break;
                }
        const QString want = current_.path[depth];
        if (a) {
            menuStep_ += at - depth;
            const QPointer<QMenu> menu(m);
            if (a->menu()) {
                m->setActiveAction(a);
                QTest::keyClick(m, Qt::Key_Right);
            } else {
                later([menu, a]() {
                    if (menu)
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                });
            }
            return true;
        }
        fail(QStringLiteral("menüde '%1' yok (%2)").arg(want, current_.path.join(QLatin1Char('/'))));
    }

    void watch()
    {
        const qint64 now = clock_.elapsed();
        if (now - since_ > 90000)
            fail(QStringLiteral("giriş 90 saniyede sonuçlanmadı: ") + outcome_ + QLatin1Char(' ') + text_);
        if (QApplication::activePopupWidget()) {
            if (outcome_.isEmpty())
                menuWalk();
            else
                QApplication::activePopupWidget()->close();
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
            } else if (current_.action && current_.action->isChecked() != checked_) {
                outcome_ = QStringLiteral("işaret");
                text_ = current_.action->isChecked() ? QStringLiteral("açık") : QStringLiteral("kapalı");
            } else if (b->isMinimized() != minimized_) {
                outcome_ = QStringLiteral("pencere");
                text_ = QStringLiteral("simge durumuna küçüldü");
                later([b]() { b->showNormal(); });
            } else if (ledgerChecked(b) != checkedKey_) {
                outcome_ = QStringLiteral("işaret");
                text_ = checkedKey_ ? QStringLiteral("kapalı") : QStringLiteral("açık");
            } else if (rowsOf(b) != rows_) {
                outcome_ = QStringLiteral("değişti");
                text_ = rows_ + QStringLiteral(" → ") + rowsOf(b);
            }
        }
        // Four seconds for a reaction; a moment to settle after one.
        if (now - quiet_ < (outcome_.isEmpty() ? 4000 : 300))
            return;
        // The chosen item of a one-of group, chosen again: it stays chosen.
        if (outcome_.isEmpty() && current_.action && current_.action->isCheckable() && checked_ &&
            current_.action->actionGroup() && current_.action->actionGroup()->isExclusive()) {
            outcome_ = QStringLiteral("seçili");
            text_ = QStringLiteral("zaten seçili");
        }
        record(outcome_.isEmpty() ? QStringLiteral("yok") : outcome_, text_);
    }
    // The ledger menu's check mark of the entry's key.
    bool ledgerChecked(QWidget *w) const
    {
        bool on = false;
        if (w && current_.window == QLatin1String("FrmMuh_Ana"))
            QMetaObject::invokeMethod(w, "menuChecked", Qt::DirectConnection, Q_RETURN_ARG(bool, on),
                                      Q_ARG(QString, current_.key));
        return on;
    }

    void record(const QString &outcome, const QString &text)
    {
        write({{QStringLiteral("window"), current_.window}, {QStringLiteral("entry"), current_.entry},
               {QStringLiteral("key"), current_.key}, {QStringLiteral("via"), current_.via},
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
                    later([b = QPointer<QPushButton>(b)]() {
                        if (b)
                            QTest::mouseClick(b, Qt::LeftButton);
                    });
                    return;
                }
        }
        closeAsked_ = true;
        later([win, n]() {
            if (!win)
                return;
            if (n > 48) {  // after three times Esc
                win->close();
                return;
            }
            QApplication::setActiveWindow(win);
            QWidget *f = win->focusWidget() && win->focusWidget()->isVisible() ? win->focusWidget() : win.data();
            QTest::keyClick(f, Qt::Key_Escape);
        });
    }

    State state_ = Login;
    QList<Entry> queue_;
    Entry current_, exit_, ledgerEntry_;
    QSet<QWidget *> before_;
    QHash<QWidget *, int> closing_;
    bool closeAsked_ = false;
    bool checked_ = false, minimized_ = false, checkedKey_ = false;
    QString rows_, outcome_, text_;
    int menuStep_ = 0;
    qint64 since_ = 0, lastReach_ = 0, quiet_ = 0;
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
