#pragma once
// The walk's engine: the steps a walk waits for and acts on, the look-ups of
// windows and controls by their names and captions, keys and clicks as a
// person gives them, pictures, the report lines and the year file's reads.
// Each module's roads (its walks) are a file of their own that registers
// them with WalkRoads.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QWheelEvent>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

#include "CrashTrace.h"

namespace walk {

QString env(const char *name);
QWidget *top(const QString &name);
QString plain(QString s);
QString labels(QWidget *w);
QPushButton *button(QWidget *w, const QString &text);
QTreeWidgetItem *treeItem(QTreeWidget *t, const QString &text);
QStringList treeRows(QTreeWidget *t);
QString askText(QObject *o, const char *method, const QString &key);
QWidget *askWidget(QObject *o, const char *method, const QString &key);
QAction *action(QWidget *w, const QString &text);
QTableView *tableIn(QWidget *w, const QString &objectName = QString());
QStringList gridColumn(QWidget *w, const QString &grid);
int columnOf(QTableView *t, const QString &header);
void keyTo(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
void charTo(QWidget *w, QChar ch, Qt::Key k = Qt::Key_unknown);
int caseless(void *, int n1, const void *s1, int n2, const void *s2);
QWidget *focusOf(QWidget *w);
void typeText(QWidget *w, const QString &text);
// Keys through the X server when the walk asks for it ($QUXOR_WALK_XKEYS):
// sets the Turkish Q layout; empty when ready (or not asked), else why not.
QString xKeysSetUp();
bool xKeysOn();
// True while keys sent through X are still on their way (and no window's own
// loop has started since): the next step must not act before they arrive.
bool xKeysPending();

// The time from an action to the first paint of a window of a name, exact:
// the application's event filter sees the paint, where the walk's look-ups
// come every 40 ms.
class PaintClock : public QObject
{
public:
    void start(const QString &window)
    {
        name_ = window;
        ms_ = -1;
        timer_.start();
        qApp->installEventFilter(this);
    }
    qint64 ms() const { return ms_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (ms_ < 0 && e->type() == QEvent::Paint)
            for (QObject *p = o; p; p = p->parent())
                if (p->isWidgetType() && static_cast<QWidget *>(p)->isWindow()) {
                    if (p->objectName() == name_) {
                        ms_ = timer_.elapsed();
                        qApp->removeEventFilter(this);
                    }
                    break;
                }
        return false;
    }

private:
    QString name_;
    qint64 ms_ = -1;
    QElapsedTimer timer_;
};

class WalkEngine : public QObject
{
public:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
        bool patient = false;  // waits without a time limit (for the main machine)
    };

    WalkEngine();
    // Starts the steps once the roads have added them.
    void start();

protected:
    void write(const QJsonObject &o)
    {
        report_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        report_.flush();
    }
    [[noreturn]] void fail(const QString &message)
    {
        // The step that runs, or the one waited for.
        const QString name = !running_.isEmpty() ? running_
                           : current_ < steps_.size() ? steps_[current_].name : QStringLiteral("son");
        if (QWidget *w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : shown_.data())
            shot(w, name + QStringLiteral("_HATA"));
        write({{QStringLiteral("step"), name}, {QStringLiteral("fail"), message}});
        report_.close();
        ::_exit(3);
    }
    void expect(bool ok, const QString &what)
    {
        if (!ok)
            fail(what);
    }
    void expectEq(const QString &seen, const QString &wanted, const QString &what)
    {
        if (seen != wanted)
            fail(QStringLiteral("%1: \"%2\" bekleniyordu, \"%3\" görüldü").arg(what, wanted, seen));
    }
    void note(const QString &key, const QString &value)
    {
        write({{QStringLiteral("step"), running_}, {key, value}});
    }
    void shot(QWidget *w, const QString &name)
    {
        if (w && !shots_.isEmpty())
            w->grab().save(QStringLiteral("%1/%2%3_%4.png")
                               .arg(shots_, env("QUXOR_WALK") == QLatin1String("first") ? QStringLiteral("1-")
                                                                                        : QStringLiteral("2-"))
                               .arg(++shotNo_, 2, 10, QLatin1Char('0'))
                               .arg(name));
    }
    void add(const QString &name, std::function<bool()> ready, std::function<void()> act)
    {
        steps_.append({name, std::move(ready), std::move(act)});
    }
    // Waits until a top window is showing (and has been for a few ticks: the
    // chrome lets events run while a window shows, before its loop runs).
    std::function<bool()> showing(const QString &name)
    {
        return [this, name]() {
            shown_ = top(name);
            return shown_ != nullptr;
        };
    }

    // A step's wait for its window: QUXOR_WALK_STEP_SECONDS, else 60 s.
    static qint64 stepLimitMs()
    {
        static const qint64 ms = [] {
            bool ok = false;
            const int s = qEnvironmentVariableIntValue("QUXOR_WALK_STEP_SECONDS", &ok);
            return qint64(ok && s > 0 ? s : 60) * 1000;
        }();
        return ms;
    }
    void tick()
    {
        if (current_ >= steps_.size() || xKeysPending())
            return;
        Step &s = steps_[current_];
        if (!s.ready()) {
            settled_ = 0;
            if (!s.patient && since_.elapsed() > stepLimitMs())
                fail(QStringLiteral("%1 saniyede gelmedi").arg(stepLimitMs() / 1000));
            return;
        }
        if (++settled_ < 4)
            return;
        settled_ = 0;
        shot(shown_, s.name);
        // How long the step waited: the limit above is set from these, taken under load.
        write({{QStringLiteral("step"), s.name}, {QStringLiteral("ok"), true}, {QStringLiteral("ms"), since_.elapsed()}});
        // The action may open a modal window and stay in its loop: it runs
        // from a timer of its own, as a timer never fires again while its
        // own handler is still running, and the next steps must.
        const auto act = s.act;
        const QString name = s.name;
        ++current_;
        since_.restart();
        QTimer::singleShot(0, this, [this, act, name, target = shown_]() {
            running_ = name;
            walkcrash::setStep(name.toUtf8().constData());
            // The window the step found, for an action that lets events run
            // (the next steps' checks set shown_ meanwhile).
            const QPointer<QWidget> before = acting_;
            acting_ = target;
            act();
            acting_ = before;
            running_.clear();
        });
    }

    void typeInto(QWidget *w, const char *objectName, const QString &text)
    {
        auto *e = w->findChild<QLineEdit *>(QString::fromUtf8(objectName));
        expect(e, QStringLiteral("'%1' alanı yok").arg(QString::fromUtf8(objectName)));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        typeText(e, text);
    }
    // A name typed into the one-line input box letter by letter (the first
    // letter opens the line's editor, which takes the focus), Enter, and the
    // box's "TAMAM" if it is still there.
    static void answerInputBox(QWidget *box, const QString &text)
    {
        QPointer<QWidget> w = box;
        for (const QChar ch : text)
            typeText(focusOf(w), QString(ch));
        keyTo(focusOf(w), Qt::Key_Return);
        QApplication::processEvents();
        if (QPushButton *ok = w ? button(w, QStringLiteral("TAMAM")) : nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
    }
    void click(QWidget *w, const QString &text)
    {
        QPushButton *b = button(w, text);
        expect(b, QStringLiteral("'%1' düğmesi yok").arg(text));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickTree(QWidget *w, const QString &text)
    {
        for (QTreeWidget *t : w->findChildren<QTreeWidget *>())
            if (QTreeWidgetItem *it = treeItem(t, text)) {
                t->scrollToItem(it);
                const QRect r = t->visualItemRect(it);
                QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
                return;
            }
        fail(QStringLiteral("'%1' listede yok").arg(text));
    }
    // Types into a cell as a user does: click, F2 when no editor opened, type, Enter.
    void typeCell(QTableView *t, int row, const QString &header, const QString &text)
    {
        const int c = columnOf(t, header);
        expect(c >= 0, QStringLiteral("'%1' sütunu yok").arg(header));
        const QModelIndex ix = t->model()->index(row, c);
        t->scrollTo(ix);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(ix).center());
        QApplication::processEvents();
        if (text == QLatin1String("-")) {
            charTo(t, QLatin1Char('-'), Qt::Key_Minus);
            return;
        }
        QLineEdit *le = nullptr;
        for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                le = e;
        if (!le) {
            keyTo(t, Qt::Key_F2);
            for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    le = e;
        }
        expect(le, QStringLiteral("'%1' hücresine yazılamıyor").arg(header));
        // The numeric editor keeps its number formatted: Delete makes it 0.
        if (le->parentWidget() && le->parentWidget()->inherits("ctrlGridText")) {
            keyTo(le, Qt::Key_Delete);
        } else {
            le->selectAll();
            keyTo(le, Qt::Key_Backspace);
        }
        for (const QChar ch : text)
            charTo(le, ch);
        keyTo(le, Qt::Key_Return);
    }
    // A double click at `at` of `w` (a card's value) and, in the editor it
    // opens, the text typed over what is there (a list's entry by its first
    // letters), then Enter; `what` names the cell in a failure.
    void typeOverAt(QWidget *w, QPoint at, const QString &text, const QString &what)
    {
        QWidget *under = w->childAt(at);
        expect(under, QStringLiteral("'%1' görünmüyor").arg(what));
        QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w, at));
        QApplication::processEvents();
        QWidget *ed = QApplication::focusWidget();
        expect(ed && ed != under, QStringLiteral("'%1' hücresine yazılamıyor").arg(what));
        // A list's entry is found by what is typed, from the one it holds.
        if (!qobject_cast<QComboBox *>(ed)) {
            keyTo(ed, Qt::Key_End);
            keyTo(ed, Qt::Key_Home, Qt::ShiftModifier);
            keyTo(ed, Qt::Key_Delete);
        }
        for (const QChar ch : text)
            charTo(ed, ch);
        keyTo(ed, Qt::Key_Return);
    }
    // Clicks the taxpayer's row in the list, as a person picks it.
    void clickTaxpayerRow(QWidget *list, const QString &name)
    {
        QTableView *grid = tableIn(list, QStringLiteral("GridMuk"));
        expect(grid, QStringLiteral("mükellef tablosu yok"));
        const int row = int(gridColumn(list, QStringLiteral("GridMuk")).indexOf(name));
        expect(row >= 0, QStringLiteral("listede '%1' yok").arg(name));
        const QModelIndex ix = grid->model()->index(row, 1);
        grid->scrollTo(ix);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(ix).center());
        QApplication::processEvents();
        expect(grid->currentIndex().row() == row, QStringLiteral("'%1' seçilemedi").arg(name));
    }
    // The taxpayer list of module `kind`: the taxpayer's row, then its year
    // in the year list, then the choose button.
    void chooseYear(const QString &name, int kind, const QString &taxpayer, const QString &year)
    {
        add(name, showing(QStringLiteral("FrmQxrMukListe")), [this, kind, taxpayer, year]() {
            QWidget *list = acting_;
            activate(list);
            expect(list->property("quxorModule").toInt() == kind,
                   QStringLiteral("mükellef listesi %1 modülünün değil: modül %2").arg(kind).arg(list->property("quxorModule").toString()));
            note(QStringLiteral("rows"), gridColumn(list, QStringLiteral("GridMuk")).join(u';'));
            clickTaxpayerRow(list, taxpayer);
            const QStringList years = gridColumn(list, QStringLiteral("GridYil"));
            note(QStringLiteral("years"), years.join(u';'));
            QTableView *grid = tableIn(list, QStringLiteral("GridYil"));
            expect(grid, QStringLiteral("yıl listesi yok"));
            const int row = int(years.indexOf(year));
            expect(row >= 0, QStringLiteral("yıl listesinde '%1' yok: %2").arg(year, years.join(u';')));
            const QModelIndex ix = grid->model()->index(row, 1);
            grid->scrollTo(ix);
            clickAt(grid->viewport(), grid->visualRect(ix).center());
            expect(grid->currentIndex().row() == row, QStringLiteral("'%1' yılı seçilemedi").arg(year));
            auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt"));
            expect(kmt && kmt->isVisible() && kmt->isEnabled(), QStringLiteral("seçim düğmesi yok"));
            clickAt(kmt);
        });
    }
    static QString statusOf(QWidget *main) { return main ? main->property("statusCaption").toString() : QString(); }
    // A module's main window: its title, and the taxpayer and year in its status bar.
    void expectModuleMain(QWidget *w, const QString &title, const QString &taxpayer, const QString &year)
    {
        expectEq(w->windowTitle(), title, QStringLiteral("pencere başlığı"));
        const QString status = statusOf(w);
        note(QStringLiteral("status"), status);
        expect(status.startsWith(taxpayer), QStringLiteral("durum çubuğunda mükellef yok: ") + status);
        expect(status.contains(QLatin1Char('[') + year), QStringLiteral("durum çubuğunda %1 yok: %2").arg(year, status));
    }
    // The status bar is drawn by the window's chrome: a click where it shows.
    void clickStatusBar(QWidget *w)
    {
        QObject *chrome = w->findChild<QObject *>(QStringLiteral("CtlForm1"));
        expect(chrome, QStringLiteral("pencere çerçevesi yok"));
        QRect r;
        expect(QMetaObject::invokeMethod(chrome, "statusRect", Qt::DirectConnection, Q_RETURN_ARG(QRect, r)) && !r.isEmpty(),
               QStringLiteral("durum çubuğu görünmüyor"));
        activate(w);
        const QPoint at = r.center();
        QTest::mouseMove(w, at);
        QApplication::processEvents();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    }
    // A module's window in its own loop, no taxpayer list and no message over it.
    std::function<bool()> moduleIdle(const QString &window)
    {
        return [this, window]() {
            shown_ = top(window);
            QWidget *modal = QApplication::activeModalWidget();
            return shown_ && !top(QStringLiteral("FrmQxrMukListe")) && !messageBox() && (!modal || modal == shown_.data());
        };
    }
    // Clicks the taxpayer's row in the list and presses the choose button.
    void chooseTaxpayer(QWidget *list, const QString &name)
    {
        clickTaxpayerRow(list, name);
        auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt"));
        expect(kmt && kmt->isEnabled(), QStringLiteral("seçim düğmesi yok"));
        QTest::mouseClick(kmt, Qt::LeftButton);
    }
    static QWidget *fileDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog *>(w) && w->isVisible())
                return w;
        return nullptr;
    }
    QWidget *messageBox() { return top(QStringLiteral("FrmWQTools")); }
    std::function<bool()> messageShowing()
    {
        return [this]() {
            shown_ = messageBox();
            return shown_ != nullptr;
        };
    }
    // The print dialog over a preview: the CUPS "PDF" queue chosen with the
    // arrow keys in the closed list, then "TAMAM" (noted as "printer"); then,
    // the pages on the queue, the preview shown again and closed with Esc.
    void pdfQueuePrintSteps(const QString &name)
    {
        add(name, showing(QStringLiteral("frmPrinters")), [this]() {
            auto *printers = acting_->findChild<QComboBox *>(QStringLiteral("cmbPrinter"));
            expect(printers, QStringLiteral("yazıcı listesi yok"));
            activate(acting_);
            for (int i = 0; i < printers->count() + 1 && printers->currentText() != QLatin1String("PDF"); ++i)
                keyTo(printers, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            note(QStringLiteral("printer"), printers->currentText());
            expectEq(printers->currentText(), QStringLiteral("PDF"), QStringLiteral("yazıcı"));
            click(acting_, QStringLiteral("TAMAM"));
        });
        add(name + QStringLiteral("_yazdirildi"),
            [this]() {
                shown_ = top(QStringLiteral("FrmWQOnIzle"));
                return shown_ && !top(QStringLiteral("frmPrinters")) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
    }
    // The book window's grid.
    QTableView *book(QWidget *w)
    {
        QTableView *t = tableIn(w);
        expect(t, QStringLiteral("defter tablosu yok"));
        return t;
    }
    // A book window in its own loop, no message over it, no cell in edit.
    std::function<bool()> bookIdle(const QString &window)
    {
        return [this, window]() {
            shown_ = top(window);
            if (!shown_ || messageBox() || QApplication::activeModalWidget() != shown_.data())
                return false;
            QTableView *t = tableIn(shown_);
            if (!t)
                return false;
            for (QWidget *e : t->viewport()->findChildren<QWidget *>())
                if (e->isVisible() && (qobject_cast<QLineEdit *>(e) || qobject_cast<QComboBox *>(e)))
                    return false;
            return true;
        };
    }
    // A book idle whose row left with a key has been stored (or given up):
    // a key sent through X may arrive seconds after the step that sent it,
    // and the next row must not be typed into the one still to be stored.
    // The book tells through its read-only `rowInEdit`.
    std::function<bool()> bookStored(const QString &window)
    {
        return [this, idle = bookIdle(window)]() {
            if (!idle())
                return false;
            bool inEdit = true;
            return QMetaObject::invokeMethod(shown_, "rowInEdit", Qt::DirectConnection, Q_RETURN_ARG(bool, inEdit)) && !inEdit;
        };
    }
    void chooseExit()
    {
        QWidget *main = top(QStringLiteral("FrmWQ_Ana"));
        QAction *a = action(main, QStringLiteral("Programdan Çıkış"));
        expect(a, QStringLiteral("'Programdan Çıkış' menüde yok"));
        // The menu item, as the menu's click gives it.
        QTimer::singleShot(0, a, &QAction::trigger);
    }
    void mainWindowSeen(QWidget *main)
    {
        auto *status = main->findChild<QLabel *>(QStringLiteral("SBarCaption"));
        expect(status, QStringLiteral("durum çubuğu yok"));
        note(QStringLiteral("status"), status->text());
        expect(status->text().contains(env("QUXOR_WALK_ROOT")),
               QStringLiteral("durum çubuğu veri kaynağını göstermiyor: ") + status->text());
    }
    // A count of the year file as the walk expects it. On the server engine
    // the test reads the rows itself, after the walk.
    void expectYear(const QString &sql, const QString &wanted, const QString &what)
    {
        if (fileChecks_)
            expectEq(QString::number(yearRows(sql)), wanted, what);
    }
    // The year file, read-only, for `body`. The program's tables name its
    // Turkish comparison; the reads here need it only to be there.
    void readYear(const std::function<void(QSqlDatabase &)> &body)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walkyear"));
            db.setDatabaseName(env("QUXOR_WALK_YEAR_FILE"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                const QVariant h = db.driver()->handle();
                if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                    if (sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data()))
                        sqlite3_create_collation(handle, "TR_CI", SQLITE_UTF8, nullptr, &caseless);
                body(db);
            } else {
                note(QStringLiteral("sql_error"), db.lastError().text());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("walkyear"));
    }
    int yearRows(const QString &sql)
    {
        int n = -1;
        readYear([&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
            else
                note(QStringLiteral("sql_error"), q.lastError().text());
        });
        return n;
    }

    void clickButton(QWidget *w, const QString &text)
    {
        QPushButton *b = w ? button(w, text) : nullptr;
        expect(b, QStringLiteral("'%1' düğmesi yok").arg(text));
        if (b)
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // The end of the walk on a workstation: waits for the main machine's
    // close order, however long the other workstation takes.
    void awaitClose()
    {
        add(QStringLiteral("kapat_bekleniyor"), [] { return true; }, [] {});
        add(QStringLiteral("kapat"), [] { return false; }, [] {});
        steps_.last().patient = true;
    }
    // Keys go where the keyboard is; clicks go to what the window shows at
    // the point where a person sees a caption.
    void activate(QWidget *w)
    {
        if (w && !w->isActiveWindow() && xKeysOn()) {
            // The X server's focus follows, so its keys come to this window.
            w->window()->activateWindow();
            QElapsedTimer t;
            t.start();
            while (!w->isActiveWindow() && t.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (w && !w->isActiveWindow())
            QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    QWidget *here()
    {
        QWidget *f = QApplication::focusWidget();
        expect(f && f->isVisible(), QStringLiteral("klavye hiçbir yerde değil"));
        return f;
    }
    void keyHere(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { keyTo(here(), k, m); }
    void typeHere(const QString &text)
    {
        for (const QChar ch : text) {
            QWidget *f = here();
            if (xKeysOn())
                charTo(f, ch);
            else if (ch.unicode() > 32 && ch.unicode() < 128)
                QTest::keyClick(f, char(ch.unicode()));
            else
                charTo(f, ch, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
            QApplication::processEvents();
        }
    }
    // A click at a point of `w` goes to the window's widget under that point.
    void clickAt(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        if (at.x() < 0)
            at = w->rect().center();
        QWidget *win = w->window();
        const QPoint p = w->mapTo(win, at);
        QWidget *under = win->childAt(p);
        if (!under)
            under = win;
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(win, p));
        QApplication::processEvents();
    }
    // The shown label whose text (markup removed) is `text`, or else contains it.
    QLabel *caption(QWidget *w, const QString &text)
    {
        QLabel *part = nullptr;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (!l->isVisible())
                continue;
            QString t = l->text();
            t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            t = t.trimmed();
            // A task-panel caption shows its key beside it: "[Alt+2]".
            if (QString(t).remove(QRegularExpression(QStringLiteral("\\[(Ctrl|Alt)\\+\\w\\]"))).simplified() == text)
                return l;
            if (!part && t.contains(text))
                part = l;
        }
        return part;
    }
    void clickCaption(QWidget *w, const QString &text)
    {
        QLabel *l = caption(w, text);
        expect(l, QStringLiteral("'%1' görünmüyor").arg(text));
        expect(l->isEnabled(), QStringLiteral("'%1' açık değil").arg(text));
        // Out of sight in a scrolled list: the wheel over the list brings it in, as a person does.
        // Wholly in sight: a caption cut by the list's edge may not take the click.
        const auto inSight = [l] { return l->visibleRegion().boundingRect() == l->rect(); };
        for (int i = 0; i < 40 && !inSight(); ++i) {
            QScrollArea *area = nullptr;
            for (QWidget *p = l->parentWidget(); p && !area; p = p->parentWidget())
                area = qobject_cast<QScrollArea *>(p);
            expect(area, QStringLiteral("'%1' görünmüyor").arg(text));
            QWidget *vp = area->viewport();
            const int y = l->mapTo(vp, l->rect().center()).y();
            const QPoint at = vp->rect().center();
            QWheelEvent wheel(at, vp->mapToGlobal(at), QPoint(), QPoint(0, y > vp->height() / 2 ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &wheel);
            QApplication::processEvents();
        }
        expect(inSight(), QStringLiteral("'%1' görünür yere gelmedi").arg(text));
        // On the first letters of the caption, where a person points.
        clickAt(l, QPoint(qMin(l->width() / 2, l->fontMetrics().horizontalAdvance(text.left(3)) + l->margin() + 2),
                          l->height() / 2));
    }
    // A click on a tree's row where its caption shows.
    void clickShownTreeItem(QWidget *w, const QString &text)
    {
        for (QTreeWidget *t : w->findChildren<QTreeWidget *>())
            if (QTreeWidgetItem *it = t->isVisible() ? treeItem(t, text) : nullptr) {
                const QRect r = t->visualItemRect(it);
                expect(t->viewport()->rect().contains(r.center()), QStringLiteral("'%1' listede görünmüyor").arg(text));
                clickAt(t->viewport(), r.center());
                return;
            }
        fail(QStringLiteral("'%1' listede yok").arg(text));
    }
    // A click on the taxpayer's name in the list, then on the choose button.
    void clickTaxpayer(QWidget *list, const QString &name)
    {
        QTableView *grid = tableIn(list, QStringLiteral("GridMuk"));
        expect(grid, QStringLiteral("mükellef tablosu yok"));
        const int row = int(gridColumn(list, QStringLiteral("GridMuk")).indexOf(name));
        expect(row >= 0, QStringLiteral("listede '%1' yok").arg(name));
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        expect(grid->viewport()->rect().contains(r.center()), QStringLiteral("'%1' listede görünmüyor").arg(name));
        clickAt(grid->viewport(), r.center());
        expect(grid->currentIndex().row() == row, QStringLiteral("'%1' seçilemedi").arg(name));
        auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt"));
        expect(kmt && kmt->isVisible() && kmt->isEnabled(), QStringLiteral("seçim düğmesi yok"));
        clickAt(kmt);
    }
    // Clicks a field as a person does before typing into it.
    void clickField(QWidget *w, const char *objectName)
    {
        auto *e = w->findChild<QLineEdit *>(QString::fromUtf8(objectName));
        expect(e && e->isVisible(), QStringLiteral("'%1' alanı görünmüyor").arg(QString::fromUtf8(objectName)));
        clickAt(e);
        keyHere(Qt::Key_A, Qt::ControlModifier);
    }
    // The login typed as a person types it: the module roads' first step.
    void typedSignIn()
    {
        add(QStringLiteral("giris"), showing(QStringLiteral("LoginDialog")), [this]() {
            QWidget *w = acting_;
            activate(w);
            clickField(w, "Kullanıcı Adı");
            typeHere(env("QUXOR_WALK_USER"));
            clickField(w, "PassWord");
            typeHere(env("QUXOR_WALK_PASSWORD"));
            keyHere(Qt::Key_Return);
        });
    }
    // Back at the launcher once the module's window is gone, and out of the program.
    void exitThroughLauncher(const QString &moduleWindow)
    {
        add(QStringLiteral("baslaticiya_donus"),
            [this, moduleWindow]() {
                shown_ = top(QStringLiteral("FrmWQ_Ana"));
                return shown_ && !top(moduleWindow) && !QApplication::activeModalWidget();
            },
            [this]() {
                activate(acting_);
                clickMenuBar(acting_, QStringLiteral("Çıkış"));
            });
        menuItemStep(QStringLiteral("programdan_cikis"), QStringLiteral("Programdan Çıkış"));
    }
    // The header of the column the cursor stands in, as the grid shows it.
    static QString cursorColumn(QTableView *t)
    {
        const QModelIndex ix = t->currentIndex();
        return ix.isValid() ? t->model()->headerData(ix.column(), Qt::Horizontal).toString().trimmed() : QString();
    }
    // The menu of a chrome window: Alt, then a click on each caption of the
    // path as its menu shows. A menu runs a loop of its own
    // until it is left, so every click is a step of its own.
    void menuSteps(const QString &name, const QString &window, const QStringList &path)
    {
        menuSteps(name, showing(window), path);
    }
    // The same once `ready` holds (e.g. a book's row stored).
    void menuSteps(const QString &name, std::function<bool()> ready, const QStringList &path)
    {
        add(name, std::move(ready), [this]() {
            activate(acting_);
            keyHere(Qt::Key_Alt);  // Alt alone opens the window's menu, as on the desktop
        });
        for (const QString &item : path)
            menuItemStep(name + QStringLiteral("_") + item, item);
    }
    // A click on a caption of whichever menu shows it.
    void menuItemStep(const QString &name, const QString &item)
    {
        auto shown = std::make_shared<QPair<QPointer<QMenu>, QPointer<QAction>>>();
        add(name,
            [this, item, shown]() {
                *shown = {};
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (auto *m = qobject_cast<QMenu *>(t); m && m->isVisible())
                        for (QAction *a : m->actions())
                            // The key is written beside the caption after a tab.
                            if (plain(a->text()).section(QLatin1Char('\t'), 0, 0) == item && a->isVisible() &&
                                a->isEnabled())
                                *shown = {m, a};
                shown_ = shown->first.data();
                return shown_ != nullptr;
            },
            [this, shown]() {
                QMenu *m = shown->first;
                QAction *a = shown->second;
                expect(m && a && m->isVisible(), QStringLiteral("menü kapandı"));
                const QPoint at = m->actionGeometry(a).center();
                QTest::mouseMove(m, at);
                QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, at);
            });
    }
    // A click on a caption of a window's menu bar.
    void clickMenuBar(QWidget *w, const QString &text)
    {
        for (QMenuBar *bar : w->findChildren<QMenuBar *>())
            for (QAction *a : bar->actions())
                if (plain(a->text()) == text && a->isVisible() && bar->isVisible()) {
                    const QRect r = bar->actionGeometry(a);
                    expect(!r.isEmpty(), QStringLiteral("'%1' menü çubuğunda görünmüyor").arg(text));
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
                    return;
                }
        fail(QStringLiteral("'%1' menü çubuğunda yok").arg(text));
    }
    void clickTab(QWidget *w, const QString &text)
    {
        auto *pages = w->findChild<QTabWidget *>(QStringLiteral("TabPages"));
        expect(pages, QStringLiteral("sekmeler yok"));
        QTabBar *bar = pages->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text) {
                clickAt(bar, bar->tabRect(i).center());
                expectEq(bar->tabText(pages->currentIndex()), text, QStringLiteral("sekme"));
                return;
            }
        fail(QStringLiteral("'%1' sekmesi yok").arg(text));
    }
    void fillField(QWidget *w, const char *objectName, const QString &text)
    {
        clickField(w, objectName);
        typeHere(text);
        keyHere(Qt::Key_Tab);
    }
    // Esc in `window` once `gone` (and any message) no longer shows.
    void escapeWhen(const QString &name, const QString &window, const QString &gone)
    {
        add(name,
            [this, window, gone]() {
                shown_ = top(window);
                return shown_ && !top(gone) && !messageBox();
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
    }
    // A preview: its PDF button, the save dialog, the file written, the preview closed.
    void printSteps(const QString &name, const QString &file)
    {
        add(name + QStringLiteral("_onizleme"), showing(QStringLiteral("FrmWQOnIzle")), [this]() {
            activate(acting_);
            auto *pdf = acting_->findChild<QToolButton *>(QStringLiteral("Cmd_Pdf"));
            expect(pdf && pdf->isVisible(), QStringLiteral("'PDF Olarak Kaydet' düğmesi yok"));
            clickAt(pdf);
        });
        add(name + QStringLiteral("_pdf_dosya"),
            [this]() {
                shown_ = fileDialog();
                return shown_ != nullptr;
            },
            [this, file]() {
                activate(acting_);
                expectEq(acting_->windowTitle(), QStringLiteral("PDF Olarak Kaydet"), QStringLiteral("kayıt penceresi başlığı"));
                const QString dialog = labels(acting_);
                note(QStringLiteral("labels"), dialog);
                expect(plain(dialog).contains(QStringLiteral("Dosya adı")), QStringLiteral("dosya penceresi Türkçe değil: ") + dialog);
                typeHere(file);
                keyHere(Qt::Key_Return);
            });
        add(name + QStringLiteral("_pdf"),
            [this, file]() {
                shown_ = top(QStringLiteral("FrmWQOnIzle"));
                return shown_ && !fileDialog() && QFileInfo(file).size() > 0;
            },
            [this]() {
                activate(acting_);
                keyHere(Qt::Key_Escape);
            });
    }


    QList<Step> steps_;
    int current_ = 0;
    int settled_ = 0;
    QString running_;
    int shotNo_ = 0;
    QPointer<QWidget> shown_;
    QPointer<QWidget> acting_;
    QTimer timer_;
    QElapsedTimer since_;
    QFile report_;
    QString shots_;
    const bool fileChecks_ = env("QUXOR_WALK_ENGINE") != QLatin1String("pg");
};

// A module's roads: a walk for the road named by QUXOR_WALK, or nullptr when
// the road is not this file's. A file registers with a static WalkRoads.
using RoadsFactory = std::function<WalkEngine *(const QString &road)>;
struct WalkRoads {
    explicit WalkRoads(RoadsFactory make);
};

}  // namespace walk
