// The menu crawl: loaded into the real program like the walk (LD_PRELOAD,
// QUXOR_WALK=crawl), it logs in, then activates every entry of the places of
// its table (the launcher, the ledger window, the voucher list and the
// voucher editor, each module's main window as it lands) the way a user
// reaches it (the menu bar, the chrome's menu opened by a lone Alt, the task
// panel, the shortcut keys), waits for what the entry does, notes it and
// closes what opened. With QUXOR_WALK_CRAWL_DEPTH=2 a window an entry opens
// is crawled in turn, once for each kind of window (object name and
// caption): its menus, its panel and its buttons, the window opened again by
// the same entry when one of its own closed it. QUXOR_WALK_CRAWL_PLACES
// names the shard: "FrmMuh_Ana:2/6,FrmMuhFisAna" crawls the ledger's entries
// whose index is 2 modulo 6 and every entry of the voucher list.
//
// One JSON line per entry goes to $QUXOR_WALK_REPORT: {"window", "place",
// "depth", "entry", "key", "via", "outcome", "text"}, with "deep" (the place
// that crawls the window it opened), "rows" (that window's list rows) and
// "took" (milliseconds from the move to the verdict);
// one line per place {"place", "planned"}. The outcome is "pencere" (a
// window opened: its caption), "ileti" (a message: its text), "işaret" (the
// entry's check mark changed), "seçili" (the chosen item chosen again),
// "değişti" (the window's rows changed), "kapandı" (the window closed),
// "kapalı" (the entry is greyed) or "yok" (nothing happened). A window that
// does not close, or an entry that never settles, ends the program with code 3.
//
// It reads only what a person sees: the entries are the items of the open
// menus (their captions, the keys written beside them, grey or ticked), the
// captions of the task panel and the buttons; keys go to the widget that has
// the focus and clicks to the screen position of what is clicked. It links
// nothing of the program and calls none of its members.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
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
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QAbstractButton>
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

// How a window looks, in what an entry may change without a window or a
// message: its tables' rows and what their first rows show, the extent of
// its scrolled views (a page shown larger or smaller), the texts of its
// labels, fields and text editors and the marks of its buttons.
QString lookOf(QWidget *w)
{
    QStringList out{rowsOf(w)};
    if (!w)
        return QString();
    size_t cells = 0;
    for (QTableView *t : w->findChildren<QTableView *>())
        if (t->isVisible() && t->model())
            for (int r = 0; r < qMin(t->model()->rowCount(), 40); ++r)
                for (int c = 0; c < qMin(t->model()->columnCount(), 40); ++c)
                    cells = cells * 31 + qHash(t->model()->index(r, c).data().toString());
    out << QString::number(cells);
    for (QAbstractScrollArea *a : w->findChildren<QAbstractScrollArea *>())
        if (a->isVisible() && !qobject_cast<QTableView *>(a))
            out << QStringLiteral("%1x%2").arg(a->horizontalScrollBar()->maximum()).arg(a->verticalScrollBar()->maximum());
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible())
            out << l->text();
    for (QLineEdit *e : w->findChildren<QLineEdit *>())
        if (e->isVisible())
            out << e->text();
    for (QTextEdit *e : w->findChildren<QTextEdit *>())
        if (e->isVisible())
            out << QString::number(qHash(e->toPlainText()));
    for (QStatusBar *s : w->findChildren<QStatusBar *>())
        if (s->isVisible())
            out << s->currentMessage();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isCheckable())
            out << (b->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
    return out.join(QLatin1Char('|'));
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

// The window a person is about to use is the active one (the window
// manager's part of a click on it).
void activateWindow(QWidget *w)
{
    if (QApplication::activeWindow() != w)
        QApplication::setActiveWindow(w);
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

// The places the crawl works in, in the order it crawls them: each a window
// of the program and a person's way to it from the place it opens from. A
// module's crawl is a row here (its main window, reached from the
// launcher's tree) and shard lines in WalkTest.cpp; a list shown on the way
// (the taxpayer list) is a row of the choosers below.
struct Place {
    QString window;                             // its object name
    QString parent;                             // the place it opens from; "" for the launcher
    std::function<void(QWidget *parent)> open;  // the way there, given the parent's window
    QString name;                               // its id where one window is two places (a year of each era)
    bool shallow = false;                       // the windows its entries open are not crawled (other shards do)
    QString id() const { return name.isEmpty() ? window : name; }
};

// The ways there. The launcher's tree: the item clicked where it shows.
std::function<void(QWidget *)> launcherItem(const QString &caption)
{
    return [caption](QWidget *main) {
        for (QTreeWidget *t : main->findChildren<QTreeWidget *>()) {
            const auto found = t->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty() || !t->isVisible())
                continue;
            const QRect r = t->visualItemRect(found.first());
            if (!t->viewport()->rect().contains(r.center()))
                continue;
            activateWindow(main);
            clickAt(main, t->viewport()->mapToGlobal(r.center()));
            return;
        }
    };
}
// A task panel's item, scrolled into view and clicked.
std::function<void(QWidget *)> panelCaption(const QString &caption)
{
    return [caption](QWidget *w) {
        for (const auto &[text, item] : panelItems(w))
            if (text == caption && scrollInto(item)) {
                activateWindow(w);
                clickAt(w, item->mapToGlobal(item->rect().center()));
                return;
            }
    };
}
// The first row of a list (the grid inside `grid`), clicked, then Enter.
std::function<void(QWidget *)> firstRowEnter(const QString &grid)
{
    return [grid](QWidget *w) {
        for (QTableView *t : w->findChildren<QTableView *>()) {
            bool inGrid = false;
            for (QWidget *p = t; p && p != w; p = p->parentWidget())
                inGrid = inGrid || p->objectName() == grid;
            if (!inGrid || !t->isVisible() || t->model()->rowCount() == 0)
                continue;
            const QRect r = t->visualRect(t->model()->index(0, 1));
            activateWindow(w);
            clickAt(w, t->viewport()->mapToGlobal(r.center()));
            QApplication::processEvents();
            QTest::keyClick(keyTarget(w), Qt::Key_Return);
            return;
        }
    };
}

// A shortcut key typed into the window, as a person presses it.
std::function<void(QWidget *)> shortcutKey(QKeyCombination key)
{
    return [key](QWidget *w) {
        activateWindow(w);
        QTest::keyClick(keyTarget(w), key.key(), key.keyboardModifiers());
    };
}
// A button of the window, clicked where it shows.
std::function<void(QWidget *)> buttonClick(const QString &caption)
{
    return [caption](QWidget *w) {
        if (QPushButton *b = buttonOf(w, caption); b && !b->visibleRegion().isEmpty()) {
            activateWindow(w);
            clickAt(w, b->mapToGlobal(b->rect().center()));
        }
    };
}

// The editor before the list: the list's own entries may leave it without
// a voucher to open.
const QList<Place> &placeTable()
{
    static const QList<Place> table = {
        {QStringLiteral("FrmWQ_Ana"), QString(), nullptr},
        {QStringLiteral("FrmMuh_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("Genel Muhasebe"))},
        {QStringLiteral("FrmMuhFisDetay"), QStringLiteral("FrmMuhFisAna"), firstRowEnter(QStringLiteral("GridEX1"))},
        {QStringLiteral("FrmMuhFisAna"), QStringLiteral("FrmMuh_Ana"), panelCaption(QStringLiteral("Fiş İşlemleri"))},
        // The business ledger in a year of the old books and in one of the new.
        {QStringLiteral("FrmIsl_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("İşletme Defteri")),
         QStringLiteral("FrmIsl_Ana 2018")},
        {QStringLiteral("FrmIsl_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("İşletme Defteri")),
         QStringLiteral("FrmIsl_Ana 2024")},
        {QStringLiteral("FrmSmd_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("S.M.Defteri"))},
        {QStringLiteral("FrmPrs_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("Personel Takip"))},
        {QStringLiteral("FrmOto_Ana"), QStringLiteral("FrmWQ_Ana"), launcherItem(QStringLiteral("Muhasebe Ofis Otomasyon"))},
        // The stages window, three steps in: "Vergi Takip" lists the tax
        // types, "Seç" opens the chosen one's month. The tool windows it opens
        // are the office shards' (crawled there from the lists).
        {QStringLiteral("FrmOtoKayit"), QStringLiteral("FrmOto_Ana"), shortcutKey(Qt::ControlModifier | Qt::Key_V),
         QStringLiteral("FrmOtoKayit Vergi Türleri")},
        {QStringLiteral("FrmOtoVrgIslem"), QStringLiteral("FrmOtoKayit Vergi Türleri"), buttonClick(QStringLiteral("Seç")), QString(),
         true},
    };
    return table;
}

// A list a module shows on the way to its main window: the walk's row
// clicked (the text of column `column`), then the list's choose button.
struct Chooser {
    QString list;   // the list's window
    QString place;  // the place it leads to
    std::function<void(QWidget *list)> choose;
};
// The row of a list (the grid inside `grid`) whose column 1 shows `text`, clicked; false when none shows.
bool clickRow(QWidget *list, const QString &grid, const QString &text)
{
    for (QTableView *t : list->findChildren<QTableView *>()) {
        bool inGrid = false;
        for (QWidget *p = t; p && p != list; p = p->parentWidget())
            inGrid = inGrid || p->objectName() == grid;
        if (!inGrid || !t->isVisible())
            continue;
        for (int r = 0; r < t->model()->rowCount(); ++r) {
            if (t->model()->index(r, 1).data().toString() != text)
                continue;
            const QRect rect = t->visualRect(t->model()->index(r, 1));
            if (!t->viewport()->rect().contains(rect.center()))
                continue;
            activateWindow(list);
            clickAt(list, t->viewport()->mapToGlobal(rect.center()));
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}
// The taxpayer's row, its year's row where one is named, then the choose button.
std::function<void(QWidget *)> chooseRow(const QString &taxpayer, const QString &year = QString())
{
    return [=](QWidget *list) {
        if (!clickRow(list, QStringLiteral("GridMuk"), taxpayer) ||
            (!year.isEmpty() && !clickRow(list, QStringLiteral("GridYil"), year)))
            return;
        if (auto *b = list->findChild<QPushButton *>(QStringLiteral("Kmt")); b && b->isVisible())
            clickAt(list, b->mapToGlobal(b->rect().center()));
    };
}
// The demo office's taxpayers of each module (testing/fixtures/quxor_demo_root).
const QList<Chooser> &chooserTable()
{
    const QString list = QStringLiteral("FrmQxrMukListe");
    static const QList<Chooser> table = {
        {list, QStringLiteral("FrmMuh_Ana"), chooseRow(envText("QUXOR_WALK_TAXPAYER"))},
        {list, QStringLiteral("FrmIsl_Ana 2018"), chooseRow(QStringLiteral("Yılmaz Kırtasiye - Ahmet Yılmaz"), QStringLiteral("2018"))},
        {list, QStringLiteral("FrmIsl_Ana 2024"), chooseRow(QStringLiteral("Yılmaz Kırtasiye - Ahmet Yılmaz"), QStringLiteral("2024"))},
        {list, QStringLiteral("FrmSmd_Ana"), chooseRow(QStringLiteral("Dr. Can Öztürk"), QStringLiteral("2017"))},
        {list, QStringLiteral("FrmPrs_Ana"), chooseRow(envText("QUXOR_WALK_TAXPAYER"))},
        {list, QStringLiteral("FrmOto_Ana"), chooseRow(QStringLiteral("Örnek Mali Müşavirlik Bürosu"), QStringLiteral("2024"))},
    };
    return table;
}

// The system's own dialogs (files, printers, fonts) and the program's
// messages are answered, never crawled.
bool crawlable(const QWidget *w)
{
    for (const char *c : {"QFileDialog", "QPrintDialog", "QPageSetupDialog", "QColorDialog", "QFontDialog",
                          "QProgressDialog"})
        if (w->inherits(c))
            return false;
    return w->objectName() != QLatin1String("FrmWQTools");
}

class Crawl : public QObject
{
public:
    // One level of a menu path: the caption, and which of the items with
    // that caption it is.
    struct Step {
        QString caption;
        int nth = 0;
        int at = -1;  // its place among the menu's shown items when read
    };
    struct Entry {
        QString place;      // the place the entry belongs to (its id)
        QString entry;      // its caption
        QString via;        // "menü", "panel", "kısayol", "düğme"
        QList<Step> path;   // the menu bar's title or the chrome menu's items down to the entry
        QKeySequence shortcut;
        bool enabled = true, checked = false, checkable = false;
        bool bar = false;   // read from a menu bar (the path starts at its title)
        bool plan = false;  // a marker: the place's entries are read when it shows
        QString key() const
        {
            if (via == QStringLiteral("kısayol"))
                return shortcut.toString(QKeySequence::PortableText);
            if (via == QLatin1String("panel"))
                return QStringLiteral("panel: ") + entry;
            if (via == QStringLiteral("düğme"))
                return QStringLiteral("düğme: ") + entry;
            QStringList p;
            for (const Step &s : path)
                p << s.caption;
            return (bar ? QString() : QStringLiteral("Alt › ")) + p.join(QStringLiteral(" › "));
        }
    };
    // A place of the crawl: a row of the table, or a window an entry of one
    // opened (its id "<place> › <key>", depth 2).
    struct Spot {
        QString id, window, parent;
        std::function<void(QWidget *)> open;
        Entry opener;                // depth 2: the parent's entry that opens it
        QPointer<QWidget> widget;    // depth 2: its window while it shows
        int depth = 1;
        QString caption;
    };

    Crawl()
    {
        report_.setFileName(envText("QUXOR_WALK_REPORT"));
        report_.open(QIODevice::WriteOnly | QIODevice::Append);
        for (const Place &p : placeTable())
            spots_.insert(p.id(), Spot{p.id(), p.window, p.parent, p.open, Entry(), nullptr, 1, QString()});
        // The shard: which places' entries, which of them (k/n: those whose
        // index is k modulo n), and whether the windows they open are crawled too.
        const QString chosen = envText("QUXOR_WALK_CRAWL_PLACES");
        for (const QString &part : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = part.section(QLatin1Char(':'), 0, 0).trimmed();
            const QString slice = part.section(QLatin1Char(':'), 1);
            Slice s;
            if (!slice.isEmpty()) {
                s.k = slice.section(QLatin1Char('/'), 0, 0).toInt();
                s.n = qMax(1, slice.section(QLatin1Char('/'), 1).toInt());
            }
            slices_.insert(name, s);
        }
        if (slices_.isEmpty())
            for (const Place &p : placeTable())
                slices_.insert(p.id(), Slice());
        deep_ = envText("QUXOR_WALK_CRAWL_DEPTH").toInt() >= 2;
        connect(&timer_, &QTimer::timeout, this, &Crawl::tick);
        timer_.start(25);
        clock_.start();
    }

private:
    enum State { Login, Plan, Fire, Read, Watch, Peek, Exit, Done };
    struct Slice {
        int k = 0, n = 1;
    };

    void write(const QJsonObject &o)
    {
        report_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        report_.flush();
    }
    [[noreturn]] void fail(const QString &why)
    {
        write({{QStringLiteral("step"), QStringLiteral("tarama")},
               {QStringLiteral("fail"), why},
               {QStringLiteral("entry"), current_.place + QStringLiteral(" › ") + current_.key()}});
        report_.close();
        ::_exit(3);
    }
    // Runs an action from a timer of its own: it may open a modal window
    // and stay in its loop while the crawl's ticks go on.
    void later(std::function<void()> act) { QTimer::singleShot(0, this, std::move(act)); }

    void tick()
    {
        // A tick late by more than a few periods: the program held the
        // event loop (a long step ran in it).
        const qint64 now = clock_.elapsed();
        if (now - lastTick_ > 100)
            busyAt_ = now;
        lastTick_ = now;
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

    // The places whose entries are crawled, each read when it first shows;
    // the launcher is always read (its way out ends the crawl).
    void plan()
    {
        QWidget *main = shownTop(QStringLiteral("FrmWQ_Ana"));
        if (!main || QApplication::activeModalWidget()) {
            if (clock_.elapsed() > 60000)
                fail(QStringLiteral("ana pencere gelmedi"));
            return;
        }
        for (const Place &p : placeTable()) {
            if (p.id() != QLatin1String("FrmWQ_Ana") && !slices_.contains(p.id()))
                continue;
            Entry marker;
            marker.place = p.id();
            marker.plan = true;
            queue_ << marker;
        }
        for (auto it = slices_.cbegin(); it != slices_.cend(); ++it)
            if (!spots_.contains(it.key()))
                fail(QStringLiteral("'%1' tarama tablosunda yok").arg(it.key()));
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

    // The window of a place while it shows.
    QWidget *widgetOf(const QString &id) const
    {
        const auto it = spots_.constFind(id);
        if (it == spots_.cend())
            return nullptr;
        if (it->depth > 1)
            return it->widget && it->widget->isVisible() ? it->widget.data() : nullptr;
        return shownTop(it->window);
    }
    QWidget *base() const { return widgetOf(current_.place); }
    // The place and the places it opens from.
    QStringList chain(const QString &id) const
    {
        QStringList out;
        for (QString p = id; !p.isEmpty() && out.size() < 16; p = spots_.value(p).parent)
            out << p;
        return out;
    }
    bool inChain(QWidget *w, const QString &id) const
    {
        for (const QString &p : chain(id))
            if (widgetOf(p) == w)
                return true;
        return false;
    }

    // Brings the place's window up when it is not: its parent first, then
    // the parent's way there; a window an entry opened is opened by that
    // entry again.
    bool reach(const QString &id)
    {
        if (widgetOf(id) && !pending(id))
            return true;
        if (pending(id) || clock_.elapsed() - lastReach_ < 1500)
            return false;
        const Spot &s = spots_[id];
        if (!s.parent.isEmpty() && !widgetOf(s.parent))
            return reach(s.parent);
        QWidget *parent = widgetOf(s.parent);
        if (!parent)
            return false;
        lastReach_ = clock_.elapsed();
        if (s.depth > 1) {
            // The entry that opened it, once more (through its menu as well).
            current_ = s.opener;
            reopen_ = id;
            start(Watch);
            activate(parent);
            const Entry e = current_;
            later([parent, e]() { fireEntry(parent, e); });
            return false;
        }
        const auto open = s.open;
        later([parent, open]() { open(parent); });
        return false;
    }
    // The window a person is about to use is the active one (the window
    // manager's part of a click on it).
    static void activate(QWidget *w) { activateWindow(w); }
    // Something outside the place and the places it opens from is showing,
    // or a menu is open.
    bool pending(const QString &id) const
    {
        if (QApplication::activePopupWidget())
            return true;
        for (QWidget *w : windows())
            if (!inChain(w, id))
                return true;
        return false;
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
        const QString target = queue_.isEmpty() ? exit_.place : queue_.first().place;
        const QStringList way = chain(target);
        // A list on the way to a module's main window: the walk's choice.
        for (const Chooser &c : chooserTable())
            if (QWidget *list = shownTop(c.list); list && way.contains(c.place) && !widgetOf(c.place) &&
                                                  !inChain(list, target)) {
                if (clock_.elapsed() - lastReach_ > 1500) {
                    lastReach_ = clock_.elapsed();
                    const auto choose = c.choose;
                    later([list, choose]() { choose(list); });
                }
                return;
            }
        // What is left of an entry, and the windows outside the next entry's
        // way: answered and closed, the last shown first.
        // The modal one first: a question over a closing window is answered.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible() && !inChain(modal, target)) {
            closeAsked_ = true;
            dismiss(modal);
            return;
        }
        const QList<QWidget *> shown = windows();
        for (qsizetype i = shown.size() - 1; i >= 0; --i)
            if (!inChain(shown[i], target)) {
                closeAsked_ = true;
                dismiss(shown[i]);
                return;
            }
        if (queue_.isEmpty()) {
            // The way out, through the main window's menu.
            current_ = exit_;
            if (!reach(current_.place))
                return;
            write({{QStringLiteral("window"), exit_.place}, {QStringLiteral("place"), exit_.place},
                   {QStringLiteral("entry"), exit_.entry}, {QStringLiteral("key"), exit_.key()},
                   {QStringLiteral("via"), exit_.via}, {QStringLiteral("outcome"), QStringLiteral("çıkış")},
                   {QStringLiteral("text"), QString()}, {QStringLiteral("depth"), 1},
                   {QStringLiteral("counted"), exitCounted_}});
            start(Exit);
            return;
        }
        const QString next = queue_.first().place;
        if (!reach(next)) {
            if (state_ == Fire && clock_.elapsed() - since_ > 60000)
                fail(QStringLiteral("'%1' penceresine ulaşılamadı").arg(next));
            return;
        }
        if (queue_.first().plan) {
            // The place's entries, now that it shows: its menus opened (the
            // menu bar's titles one by one, or the chrome's by a lone Alt) and read.
            current_ = queue_.takeFirst();
            since_ = clock_.elapsed();
            opened_.clear();
            frames_.clear();
            read_.clear();
            titles_.clear();
            opening_ = false;
            menuTried_ = 0;
            if (auto *bar = base()->findChild<QMenuBar *>(); bar && bar->isVisible())
                for (QAction *top : bar->actions()) {
                    if (!top->isVisible() || top->isSeparator())
                        continue;
                    if (top->menu()) {
                        titles_ << bare(top->text());
                        continue;
                    }
                    // An item of the bar itself: one entry, clicked there.
                    Entry e;
                    e.place = current_.place;
                    e.entry = bare(top->text());
                    e.path = {Step{e.entry, 0}};
                    e.bar = true;
                    e.shortcut = shownKey(top);
                    e.enabled = top->isEnabled();
                    e.checked = top->isChecked();
                    e.checkable = top->isCheckable();
                    read_ << e;
                }
            hasBar_ = !titles_.isEmpty() || !read_.isEmpty();
            state_ = Read;
            activate(base());
            if (hasBar_ && titles_.isEmpty())
                planWindow(read_);
            return;
        }
        current_ = queue_.takeFirst();
        QWidget *w = base();
        if (!current_.enabled) {
            record(QStringLiteral("kapalı"), QString());
            return;
        }
        start(Watch);
        firedAt_ = clock_.elapsed();
        rows_ = rowsOf(w);
        look_ = lookOf(w);
        minimized_ = w->isMinimized();
        checkedBefore_ = current_.checked;
        if (QAction *a = barAction(w, current_))
            checkedBefore_ = a->isChecked();
        activate(w);
        const Entry e = current_;
        walkcrash::setStep((e.place + QStringLiteral(" › ") + e.key()).toUtf8().constData());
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
        opens_ = nullptr;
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
    // The buttons of a window a person can press, by their captions (a tool
    // button's tip where it has no text).
    static QList<QAbstractButton *> buttonsOf(QWidget *w)
    {
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b))
                continue;
            if (!b->isVisibleTo(w) || b->window() != w || buttonCaption(b).isEmpty())
                continue;
            out << b;
        }
        return out;
    }
    static QString buttonCaption(const QAbstractButton *b)
    {
        const QString t = bare(b->text()).simplified();
        return t.isEmpty() ? b->toolTip().simplified() : t;
    }
    // The first move of an entry: its panel item or button clicked, its key
    // pressed, or its menu opened (the rest of the way is menuWalk's).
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
        if (e.via == QStringLiteral("düğme")) {
            int n = 0;
            for (QAbstractButton *b : buttonsOf(w))
                if (buttonCaption(b) == e.entry && n++ == (e.path.isEmpty() ? 0 : e.path.first().nth)) {
                    if (!b->visibleRegion().isEmpty())
                        clickAt(w, b->mapToGlobal(b->rect().center()));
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
    // An item of the menu bar itself, which an entry of one step is.
    static QAction *barAction(QWidget *w, const Entry &e)
    {
        auto *bar = e.bar && e.path.size() == 1 ? w->findChild<QMenuBar *>() : nullptr;
        for (QAction *top : bar ? bar->actions() : QList<QAction *>())
            if (!top->menu() && top->isVisible() && bare(top->text()) == e.path.first().caption)
                return top;
        return nullptr;
    }
    static void openMenu(QWidget *w, const Entry &e)
    {
        if (!e.bar) {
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

    // The menus of a window, read as a person reads them: the open menu's
    // items, each submenu opened with the arrow keys and read in turn. A
    // window an entry opened may have no menu of its own: its panel and
    // buttons are its entries.
    void read()
    {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const qint64 now = clock_.elapsed();
        const bool deepPlace = spots_.value(current_.place).depth > 1;
        if (frames_.isEmpty()) {
            if (!m) {
                const qint64 waited = now - since_;
                // A window with no menu bar and no chrome menu: its panel and
                // buttons are its entries once the lone Alt has opened nothing.
                noteBusy(now);
                if (deepPlace && !hasBar_ && now - qMax(since_, busyAt_) > kQuietMs) {
                    planWindow(read_);
                    return;
                }
                if (waited > 15000)
                    fail(QStringLiteral("'%1' penceresinin menüsü açılmadı").arg(current_.place));
                if (!opening_ || waited > 3000 * (menuTried_ + 1)) {
                    menuTried_ += opening_ ? 1 : 0;
                    opening_ = true;
                    if (QWidget *w = base()) {
                        Entry top;
                        top.place = current_.place;
                        top.bar = hasBar_;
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
            fail(QStringLiteral("'%1' penceresinin menüsü okunurken kapandı").arg(current_.place));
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
            p << Step{caption, seen[caption]++, f.next - 1};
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
            e.place = current_.place;
            e.entry = caption;
            e.path = p;
            e.bar = hasBar_;
            e.shortcut = shownKey(a);
            e.enabled = a->isEnabled();
            e.checked = a->isChecked();
            e.checkable = a->isCheckable();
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
        if (current_.place == QLatin1String("FrmWQ_Ana"))
            planMain(read_);
        else
            planWindow(read_);
    }
    // The entries of the place that this shard fires: those of its slice.
    QList<Entry> sliced(const QList<Entry> &all) const
    {
        const auto it = slices_.constFind(current_.place);
        const Slice s = it != slices_.cend() ? *it : Slice();
        if (spots_.value(current_.place).depth > 1 || s.n <= 1)
            return all;
        QList<Entry> out;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (i % s.n == s.k)
                out << all[i];
        return out;
    }
    void planned(const QList<Entry> &more, int extra = 0)
    {
        const Spot &s = spots_.value(current_.place);
        write({{QStringLiteral("window"), s.window}, {QStringLiteral("place"), s.id},
               {QStringLiteral("planned"), int(more.size()) + extra}, {QStringLiteral("depth"), s.depth}});
        queue_ = more + queue_;
        since_ = clock_.elapsed();
        state_ = Fire;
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
        if (!slices_.contains(current_.place)) {
            // Read for its way out only.
            since_ = clock_.elapsed();
            state_ = Fire;
            return;
        }
        // The exit is the launcher's last entry; it runs at the end of every
        // crawl, and counts where the slice has it.
        more << exit_;
        const Slice s = slices_.value(current_.place);
        exitCounted_ = (more.size() - 1) % s.n == s.k;
        QList<Entry> mine = sliced(more);
        if (exitCounted_)
            mine.removeLast();
        planned(mine, exitCounted_ ? 1 : 0);
    }
    void planWindow(QList<Entry> more)
    {
        QWidget *w = base();
        if (!w)
            fail(QStringLiteral("'%1' okunurken kapandı").arg(current_.place));
        const bool deepPlace = spots_.value(current_.place).depth > 1;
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
            e.place = current_.place;
            e.entry = caption;
            e.via = QStringLiteral("panel");
            e.enabled = item->isEnabled();
            own << e;
        }
        // A window an entry opened: its buttons too, but those of a caption
        // its menu has.
        if (deepPlace) {
            QHash<QString, int> nth;
            for (QAbstractButton *b : buttonsOf(w)) {
                const QString caption = buttonCaption(b);
                if (inMenu.contains(caption))
                    continue;
                Entry e;
                e.place = current_.place;
                e.entry = caption;
                e.via = QStringLiteral("düğme");
                e.path = {Step{caption, nth[caption]++}};
                e.enabled = b->isEnabled();
                own << e;
            }
        }
        qsizetype at = more.size();
        while (at > 0 && !more[at - 1].path.isEmpty() && more[at - 1].path.first().caption == QStringLiteral("Modüller"))
            --at;
        for (const Entry &e : own)
            more.insert(at++, e);
        if (more.isEmpty() && !deepPlace)
            fail(QStringLiteral("'%1' penceresinde giriş bulunamadı").arg(current_.place));
        // The module switches, the desktop and the way out are the same
        // shared group in every window: crawled in the places of the table,
        // counted but not run again in the windows their entries open.
        int shared = 0;
        if (deepPlace)
            for (qsizetype i = more.size() - 1; i >= 0; --i)
                if (!more[i].path.isEmpty() && more[i].path.first().caption == QStringLiteral("Modüller")) {
                    more.removeAt(i);
                    ++shared;
                }
        if (shared)
            write({{QStringLiteral("place"), current_.place}, {QStringLiteral("shared"), shared}});
        planned(sliced(more));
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
        // A menu bar's first menu is its title's.
        const int level = int(opened_.size()) - 1 + (current_.bar ? 1 : 0);
        if (level >= current_.path.size())
            fail(QStringLiteral("menü yolu bitti (%1)").arg(current_.key()));
        QAction *a = stepIn(m, current_.path[level]);
        // An entry whose caption follows the window's state ("Tümü ( Yazılacak )"
        // after another stage is chosen) is the one with its key written beside
        // it; a submenu titled by the current row (its client's name) the one
        // standing where it stood.
        QList<QAction *> shown;
        for (QAction *other : m->actions())
            if (!other->isSeparator() && other->isVisible())
                shown << other;
        if (!a && level == current_.path.size() - 1 && !current_.shortcut.isEmpty())
            for (QAction *other : shown)
                if (shownKey(other) == current_.shortcut)
                    a = other;
        if (const int at = current_.path[level].at; !a && level < current_.path.size() - 1 && at >= 0 && at < shown.size() &&
                                                    shown[at]->menu())
            a = shown[at];
        if (!a)
            fail(QStringLiteral("menüde '%1' yok (%2)").arg(current_.path[level].caption, current_.key()));
        if (!highlight(m, a))
            fail(QStringLiteral("menüde '%1' seçilemiyor (%2)").arg(current_.path[level].caption, current_.key()));
        // A submenu greyed since the window was read (its row gone with an
        // earlier entry's change): the entry is greyed now.
        if (a->menu() && !a->isEnabled() && !look && state_ == Watch) {
            closeMenus();
            record(QStringLiteral("kapalı"), QString());
            return;
        }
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

    // A window an entry opened that the crawl goes into (depth 2): a window
    // of the program that is no place of the table and not crawled yet; one
    // level deeper only for the windows a list window opens to type in (the
    // e-ledger register's entry windows).
    bool descends(QWidget *w) const
    {
        const int depth = spots_.value(current_.place).depth;
        const bool deeper = depth == 2 && (w->objectName() == QLatin1String("frmdftbynekayitGdr") ||
                                           w->objectName() == QLatin1String("frmdftbynekayitGlr"));
        if (!deep_ || (depth > 1 && !deeper) || !reopen_.isEmpty() || !crawlable(w))
            return false;
        for (const Place &p : placeTable())
            if (p.window == w->objectName() || (p.shallow && p.id() == current_.place))
                return false;
        return true;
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
            if (!before_.contains(w) && w != opens_)
                fresh << w;
        if (!fresh.isEmpty()) {
            QWidget *w = QApplication::activeModalWidget() && fresh.contains(QApplication::activeModalWidget())
                             ? QApplication::activeModalWidget()
                             : fresh.last();
            if (!reopen_.isEmpty()) {
                // The place's window again: the crawl goes on in it.
                Spot &s = spots_[reopen_];
                // By its name, or by its caption where it has no name.
                if (w->objectName() == s.window && (!s.window.isEmpty() || w->windowTitle() == s.caption) &&
                    crawlable(w)) {
                    write({{QStringLiteral("reopen"), reopen_}, {QStringLiteral("took"), now - since_}});
                    s.widget = w;
                    reopen_.clear();
                    state_ = Fire;
                    since_ = now;
                    lastReach_ = 0;
                    return;
                }
            } else if (outcome_.isEmpty()) {
                if (w->objectName() == QLatin1String("FrmWQTools")) {
                    outcome_ = QStringLiteral("ileti");
                    text_ = labelText(w);
                } else {
                    outcome_ = QStringLiteral("pencere");
                    text_ = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
                }
            }
            quiet_ = now;
            if (!opens_ && descends(w)) {
                opens_ = w;  // kept open: its entries come next
                return;
            }
            dismiss(w);
            return;
        }
        if (!reopen_.isEmpty()) {
            if (now - since_ > 20000)
                fail(QStringLiteral("'%1' yeniden açılamadı").arg(reopen_));
            return;
        }
        QWidget *b = base();
        if (outcome_.isEmpty()) {
            if (!b) {
                outcome_ = QStringLiteral("kapandı");
                text_ = spots_.value(current_.place).window;
            } else if (b->isMinimized() != minimized_) {
                outcome_ = QStringLiteral("pencere");
                text_ = QStringLiteral("simge durumuna küçüldü");
                // Brought back as from the task bar.
                later([b]() { b->showNormal(); });
            } else if (rowsOf(b) != rows_) {
                outcome_ = QStringLiteral("değişti");
                text_ = rows_ + QStringLiteral(" → ") + rowsOf(b);
            } else if (lookOf(b) != look_) {
                outcome_ = QStringLiteral("değişti");
                text_ = QStringLiteral("görünüm");
            } else if (QAction *a = barAction(b, current_); a && a->isChecked() != checkedBefore_) {
                outcome_ = QStringLiteral("işaret");
                text_ = a->isChecked() ? QStringLiteral("açık") : QStringLiteral("kapalı");
            }
        }
        // A reaction is awaited while the program works (a busy cursor, a
        // worker thread, the event loop held); a second after it has been
        // idle the entry counts as quiet (half a second for a mark, which
        // moves at once); a moment to settle after a reaction.
        noteBusy(now);
        quiet_ = qMax(quiet_, busyAt_);
        if (now - quiet_ < (!outcome_.isEmpty() ? 200 : current_.checkable ? 500 : kQuietMs))
            return;
        if (outcome_.isEmpty() && b && current_.path.size() > 0 &&
            (current_.via == QStringLiteral("menü") || current_.via == QStringLiteral("kısayol")) &&
            !(current_.bar && current_.path.size() == 1)) {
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
    // The program at work: a busy cursor shown, a worker thread running,
    // or the event loop held a moment ago.
    void noteBusy(qint64 now)
    {
        if (QGuiApplication::overrideCursor() || QThreadPool::globalInstance()->activeThreadCount() > 0)
            busyAt_ = now;
    }
    // How long an idle program may stay without a reaction before the
    // entry counts as doing nothing.
    static constexpr qint64 kQuietMs = 1000;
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
            if (!inChain(w, exit_.place)) {
                closeAsked_ = true;
                dismiss(w);
                return;
            }
    }

    void record(const QString &outcome, const QString &text)
    {
        const Spot &s = spots_.value(current_.place);
        QJsonObject row{{QStringLiteral("window"), s.window}, {QStringLiteral("place"), s.id},
                        {QStringLiteral("entry"), current_.entry}, {QStringLiteral("key"), current_.key()},
                        {QStringLiteral("via"), current_.via}, {QStringLiteral("outcome"), outcome},
                        {QStringLiteral("text"), text}, {QStringLiteral("depth"), s.depth},
                        {QStringLiteral("took"), clock_.elapsed() - firedAt_}, {QStringLiteral("t"), clock_.elapsed()}};
        if (s.depth > 1)
            row.insert(QStringLiteral("caption"), s.caption);
        state_ = Fire;
        since_ = clock_.elapsed();
        lastReach_ = 0;
        if (opens_ && opens_->isVisible()) {
            // The window the entry opened: crawled next, once for each of its kinds.
            QWidget *w = opens_;
            const QString kind = w->objectName() + QLatin1Char('|') + w->windowTitle();
            row.insert(QStringLiteral("rows"), rowsOf(w));
            if (crawled_.contains(kind)) {
                row.insert(QStringLiteral("deep"), crawled_.value(kind));
                closeAsked_ = true;
            } else {
                Spot d;
                d.id = current_.place + QStringLiteral(" › ") + current_.key();
                d.window = w->objectName();
                d.parent = current_.place;
                d.opener = current_;
                d.widget = w;
                d.depth = s.depth + 1;
                d.caption = w->windowTitle();
                crawled_.insert(kind, d.id);
                row.insert(QStringLiteral("deep"), d.id);
                spots_.insert(d.id, d);
                Entry marker;
                marker.place = d.id;
                marker.plan = true;
                queue_.prepend(marker);
            }
        }
        opens_ = nullptr;
        write(row);
    }

    // Closes what an entry opened: a message by its no/cancel button (yes
    // once the crawl has asked its window to close), a window by Esc, then
    // by its close.
    void dismiss(QWidget *w)
    {
        const int n = ++closing_[w];
        if (n > 400)  // ten seconds
            fail(QStringLiteral("'%1' kapanmıyor").arg(w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()));
        if ((n - 1) % 8)  // a moment between tries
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
            if (n > 24) {  // after three times Esc: the window's close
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
    QHash<QString, Spot> spots_;
    QHash<QString, Slice> slices_;
    QHash<QString, QString> crawled_;  // a kind of window (name|caption) → the place that crawled it
    bool deep_ = false, hasBar_ = false, exitCounted_ = false;
    QString reopen_;
    QPointer<QWidget> opens_;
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
    QString rows_, look_, outcome_, text_;
    int menuTried_ = 0;
    qint64 since_ = 0, lastReach_ = 0, quiet_ = 0, stepAt_ = 0, firedAt_ = 0, lastTick_ = 0, busyAt_ = 0;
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
