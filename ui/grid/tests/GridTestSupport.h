#pragma once
// What the grid tests share: a shown grid with typed columns, a SQLite file
// with a small table, and a tiny condition evaluator for "{a} > 100" forms.

#include "common/helpers/DialogSeams.h"
#include "testing/TempDirTest.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/clsGridEX.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <memory>

#include "testing/PrintQt.h"

namespace gridtest {

// A bound source in memory: Kod, Tutar (a number), Tur and Tel; what is
// written stays pending until the row is updated.
class EdRecordSet : public GridRecordSet
{
public:
    EdRecordSet()
    {
        rows_.append({QStringLiteral("K1"), 10.0, QStringLiteral("A"), QString()});
        rows_.append({QStringLiteral("K2"), 20.0, QStringLiteral("C , A"), QString()});
    }
    int fieldCount() const override { return 4; }
    QString fieldName(int f) const override
    {
        return QStringList{QStringLiteral("Kod"), QStringLiteral("Tutar"), QStringLiteral("Tur"),
                           QStringLiteral("Tel")}.at(f);
    }
    int fieldType(int f) const override { return f == 1 ? GridDataType::Double : GridDataType::Text; }
    int fieldSize(int f) const override { return f == 0 ? 8 : (f == 3 ? 14 : 0); }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int r, int f) const override { return pending_.value(r).value(f, rows_.at(r).value(f)); }
    bool setValue(int r, int f, const QVariant &v) override
    {
        pending_[r][f] = v;
        return true;
    }
    bool isDirty(int r) const override { return pending_.contains(r); }
    bool update(int r) override
    {
        for (auto it = pending_[r].constBegin(); it != pending_[r].constEnd(); ++it)
            rows_[r][it.key()] = it.value();
        pending_.remove(r);
        return true;
    }
    void cancelUpdate(int r) override { pending_.remove(r); }
    int addNew() override
    {
        rows_.append(QVector<QVariant>(4));
        return int(rows_.size()) - 1;
    }
    bool remove(int r) override
    {
        rows_.removeAt(r);
        return true;
    }
    QString source() const override { return QStringLiteral("mem"); }
    QVariant stored(int r, int f) const { return rows_.at(r).value(f); }

private:
    QVector<QVector<QVariant>> rows_;
    QHash<int, QHash<int, QVariant>> pending_;
};


inline GridColumn *addCol(GridControl &g, const QString &key, const QString &field, int sortType = 1,
                          int align = 0, int editType = 1, const QString &format = QString())
{
    GridColumn *c = g.columns().add(key);
    c->setCaption(key);
    c->setDataField(field);
    c->setSortType(sortType);
    c->setTextAlignment(align);
    c->setEditType(editType);
    c->setFormat(format);
    return c;
}

// Compares numbers or quoted texts with one operator; enough for row conditions.
inline QVariant evalSimple(const QString &expr, QString *error)
{
    static const QStringList ops = {QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                    QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")};
    for (const QString &op : ops) {
        const int at = expr.indexOf(op);
        if (at < 0)
            continue;
        auto side = [](QString s, bool *num, double *d) {
            s = s.trimmed();
            if (s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')) && s.size() >= 2)
                s = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            *d = s.toDouble(num);
            return s;
        };
        bool na = false, nb = false;
        double da = 0, db = 0;
        const QString a = side(expr.left(at), &na, &da), b = side(expr.mid(at + op.size()), &nb, &db);
        const int cmp = (na && nb) ? (da < db ? -1 : (da > db ? 1 : 0)) : a.compare(b);
        if (op == QLatin1String(">=")) return cmp >= 0;
        if (op == QLatin1String("<=")) return cmp <= 0;
        if (op == QLatin1String("<>")) return cmp != 0;
        if (op == QLatin1String(">")) return cmp > 0;
        if (op == QLatin1String("<")) return cmp < 0;
        return cmp == 0;
    }
    if (error)
        *error = QStringLiteral("Söz dizimi hatası");
    return QVariant();
}

class EvaluatorScope
{
public:
    EvaluatorScope() { prev_ = qx::setScriptEvaluator(&evalSimple); }
    ~EvaluatorScope() { qx::setScriptEvaluator(prev_); }

private:
    qx::ScriptEvaluator prev_;
};

inline QModelIndex cellIndex(GridControl &g, int pos, const QString &key)
{
    return g.model()->index(g.modelRowOf(pos), g.viewIndexOf(g.columns().item(key)));
}

// Typed where the keyboard is: each character goes to the focus widget of
// the moment, as the keyboard sends it (a key code for ASCII, text only for
// Turkish letters), so an editor that the first key opens gets the rest.
inline void typeAtFocus(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *f = QApplication::focusWidget();
        if (!f)
            return;
        if (ch.unicode() < 128 && ch.unicode() > 32) {
            QTest::keyClick(f, char(ch.unicode()));
        } else {
            const Qt::Key k = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(f, &press);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(f, &release);
        }
        QApplication::processEvents();
    }
}
inline void keyAtFocus(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    if (QWidget *f = QApplication::focusWidget())
        QTest::keyClick(f, k, m);
    QApplication::processEvents();
}

// Types a text into a cell as a user does: click, F2 where the grid is not
// in edit, the text, Enter. False when no editor opened on the cell (or the
// key names no shown column).
inline bool typeInto(GridControl &g, int pos, const QString &key, const QString &text)
{
    QTableView *v = g.tableView();
    if (!g.window()->isActiveWindow()) {
        g.window()->activateWindow();
        (void)QTest::qWaitForWindowActive(g.window());
    }
    const QModelIndex ix = gridtest::cellIndex(g, pos, key);
    if (!ix.isValid())
        return false;
    v->scrollTo(ix);
    const QRect r = v->visualRect(ix);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    if (g.editMode() == 0)
        QTest::keyClick(v, Qt::Key_F2);
    QLineEdit *le = nullptr;
    for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            le = e;
    if (le) {
        // The numeric editor keeps its number formatted: Delete makes it 0
        // before the digits, as its user clears it.
        if (le->parentWidget() && le->parentWidget()->inherits("ctrlGridText")) {
            QTest::keyClick(le, Qt::Key_Delete);
        } else {
            le->selectAll();
            QTest::keyClick(le, Qt::Key_Backspace);
        }
        // Character by character as the keyboard sends them (Turkish letters included).
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(le, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(le, &release);
        }
        QTest::keyClick(le, Qt::Key_Return);
        QApplication::processEvents();  // the delegate commits on the next turn
    }
    return le != nullptr;
}

// The card line of a column: the visible columns in their order (-1 none).
inline int cardLineOf(GridControl &g, const QString &key)
{
    int line = 0;
    for (int i = 1; i <= g.columns().count(); ++i) {
        GridColumn *c = g.columns().item(i);
        if (c->key() == key)
            return line;
        if (c->visible())
            ++line;
    }
    return -1;
}

// Types into a card's line as a user does: a double click, the text
// character by character (Turkish letters included), Enter. False when the
// line is not shown or no editor opened.
inline bool typeIntoCard(GridControl &g, const QString &key, const QString &text)
{
    GridCardView *card = g.cardView();
    const int line = card ? cardLineOf(g, key) : -1;
    if (line < 0)
        return false;
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
    QWidget *ed = card->editor();
    if (!ed)
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(ed); combo && combo->lineEdit())
        ed = combo->lineEdit();
    if (auto *le = ed->findChild<QLineEdit *>(); le && !qobject_cast<QLineEdit *>(ed))
        ed = le;
    if (auto *le = qobject_cast<QLineEdit *>(ed))
        le->selectAll();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(ed, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(ed, &release);
    }
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

}  // namespace gridtest
