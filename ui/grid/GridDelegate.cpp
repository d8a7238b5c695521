/*
 * Opens, fills, reads and closes the editors of the grid's cells and paints the cells. An edit
 * runs from createEditor() through setEditorData() and updateEditorGeometry() to setModelData()
 * and destroyEditor(). Editors are either built here or lent by the column's custom editing owner;
 * a property on the widget marks the lent ones, and most steps branch on it. active_ holds the
 * editor in use for the focus handling, and refused_ tells whether the last value was turned down.
 */
#include "ui/grid/GridControl.h"
#include "ui/grid/GridCellEdit.h"
#include "ui/grid/GridControlSupport.h"
#include "ui/grid/GridDateEdit.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QDate>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QBitmap>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <string>

namespace {
// The year a date typed without one takes: the cell's own, else the working year's.
int gctlDefaultYear(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate().year();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().date().year();
    // A number in the cell is a day number and gives its own year; text and empty cells go on to
    // the working year.
    if (!qx::isEmptyOrNull(cell) && cell.typeId() != QMetaType::QString)
        return qx::dateOfDayNumber(cell.toDouble()).year();
    return mdlOlmazsaOlmaz::giTrhOnarYil();
}

QString gctlDateText(const QVariant &v)
{
    // d stays invalid for an empty cell or for text not in the form dd.MM.yyyy, and the date box
    // then opens blank.
    QDate d;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QString)
        d = QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy"));
    else if (!qx::isEmptyOrNull(v))
        d = qx::dateOfDayNumber(v.toDouble());
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
}  // namespace

GridDelegate::GridDelegate(GridControl *grid) : QStyledItemDelegate(grid), g_(grid)
{
    // A custom editor is a composite whose inner box has the focus: leaving it
    // for a widget outside the editor ends the edit as the grid's own editors do.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

bool GridDelegate::isCustomEditor(const QWidget *w)
{
    // The mark is set in createEditor() and taken off in destroyEditor(), so an owner's widget
    // counts as an editor just for the time of the edit.
    return w && w->property("quxorCustomEdit").toBool();
}

void GridDelegate::focusMoved(QWidget *now)
{
    QWidget *ed = active_;
    // now is null when no widget of the application has the focus, for instance after a switch to
    // another program; the edit then stays open. Moves inside the composite don't end it either.
    if (!ed || !isCustomEditor(ed) || !now || ed == now || ed->isAncestorOf(now) || !ed->isVisible())
        return;
    // A dialog or drop-down list opened from the editor is a window of its own and must not close
    // the editor beneath it.
    if (now->window() != ed->window() || (now->windowType() & Qt::Popup) == Qt::Popup)
        return;
    // The grid itself takes the focus while it closes an editor; its own cell
    // moves end the edit through the view.
    if (now == g_ || g_->isAncestorOf(now))
        return;
    // The edit ends after the focus change has run its course. By then the editor may be deleted,
    // hidden or replaced by another, so the pointer is guarded and compared with active_ again.
    QPointer<QWidget> guard(ed);
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard || guard != active_ || !guard->isVisible())
            return;
        // The card view runs its own editor and must finish it itself; the signals below serve the
        // table view.
        if (g_->view() == 1 && g_->cardView()) {
            if (g_->cardView()->editor() == guard)
                (void)g_->cardView()->finishEdit(true);  // a refused value was named by the grid and stays in the editor
            return;
        }
        // Commit comes before close: the first makes the view call setModelData(), the second
        // gives the editor up, and in the other order the typed value would be lost. NoHint keeps
        // the view from opening a neighbouring cell.
        emit commitData(guard);
        emit closeEditor(guard, QAbstractItemDelegate::NoHint);
    });
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    const auto &cache = g_->colCache();
    if (index.column() >= cache.size())
        return nullptr;
    const GridControl::ColCache &cc = cache.at(index.column());
    const GridColumn *c = cc.col;
    bool cancel = false;
    // The receiver answers through the pointer to a local variable, so it must be connected
    // directly and set it before returning. No editor opens when it cancels.
    emit g_->beforeCellEdit(c->index(), &cancel);
    if (cancel)
        return nullptr;
    QWidget *ed = nullptr;
    refused_ = false;
    if (c->editType() == GridCodes::EditCustom && g_->customEditing()) {
        auto *col = const_cast<GridColumn *>(c);
        // An owner that returns null declines, and the cell gets one of the built-in editors
        // below.
        if (QWidget *own = g_->customEditing()->customEditInit(col, parent)) {
            // The view places editors in the coordinates of this parent. The parent is changed
            // just when it differs, because setParent() hides the widget.
            if (own->parentWidget() != parent)
                own->setParent(parent);
            // The mark must be there before the widget is returned, as the view's next calls for
            // this editor depend on it. editorOpened is not sent on this path.
            own->setProperty("quxorCustomEdit", true);
            own->setProperty("quxorOwnEsc", true);
            active_ = own;
            return own;
        }
    }
    // A value list goes before the edit type: a calendar column that has one still gets a combo
    // box.
    if (c->hasValueList() || c->editType() == GridCodes::EditDropDown) {
        auto *cb = new QComboBox(parent);
        // The text is shown and the value travels as item data, which is what setEditorData() and
        // setModelData() work with.
        for (const GridValueListItem &it : c->valueList().items())
            cb->addItem(it.text, it.value);
        ed = cb;
    } else if (c->editType() == GridCodes::EditCalendar) {
        auto *de = new GridDateEdit(parent);
        de->setFrame(false);
        ed = de;
    } else {
        auto *le = new GridCellEdit(parent, cc.numeric, cc.numeric || cc.password);
        if (cc.align.isValid())
            le->setAlignment(cc.align.value<Qt::Alignment>());
        // A maximum length of 0 means no limit and leaves Qt's default.
        if (c->maxLength() > 0)
            le->setMaxLength(c->maxLength());
        if (cc.password)
            le->setEchoMode(QLineEdit::Password);
        le->setFrame(false);
        ed = le;
    }
    // Set before the signal, so that a focus change caused by a receiver already finds the current
    // editor.
    active_ = ed;
    emit g_->editorOpened(ed, c->index());
    return ed;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (isCustomEditor(editor))
        return;  // its owner loaded the cell's value when it prepared it
    const QVariant v = index.data(Qt::EditRole);
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // By value, not by place: the column's owner may have left items out of the list.
        int k = -1;
        for (int i = 0; i < cb->count() && k < 0; ++i)
            if (GridValueList::sameValue(cb->itemData(i), v))
                k = i;
        // With no match k is -1 and the box shows no choice instead of a wrong one. Of several
        // equal items the first is taken.
        cb->setCurrentIndex(k);
    } else if (editor->property("quxorType").toString() == QLatin1String("GridDateEdit")) {
        // GridDateEdit has no Q_OBJECT of its own, so it is known by its property. It is also a
        // QLineEdit and must be tested before that branch.
        auto *de = static_cast<QLineEdit *>(editor);
        de->setText(gctlDateText(v));
        de->selectAll();
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        QString s;
        // A store of text (the unbound rows) hands numbers back as "18.55".
        bool number = false;
        // Where the separator is a comma, the text "18.55" opens as "18,55". Text that doesn't
        // read as a number is shown unchanged. Fifteen digits hide binary noise: 0.1 + 0.2 opens
        // as 0.3, not 0.30000000000000004.
        const double d = g_->colCache().at(index.column()).numeric && v.typeId() == QMetaType::QString ? v.toString().toDouble(&number) : 0.0;
        if (number)
            s = QString::number(d, 'g', 15).replace(QLatin1Char('.'), GridFormat::decimalSeparator());
        else if (v.typeId() == QMetaType::Double)
            s = QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), GridFormat::decimalSeparator());
        else if (!qx::isEmptyOrNull(v))
            s = v.toString();
        le->setText(s);
        le->selectAll();
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const GridControl::ColCache &cc = g_->colCache().at(index.column());
    QVariant v;
    refused_ = false;
    if (isCustomEditor(editor)) {
        GridCustomEditing *h = g_->customEditing();
        // When the owner returns false nothing is written. customEditEnded() follows in both
        // cases, so the owner can tidy up after a dropped edit too.
        if (h && h->customEditEnd(cc.col, &v)) {
            if (cc.numeric && v.typeId() == QMetaType::Double) {
                // Negative decimals mean the column is not rounded; with 2, a value of 18.556 is
                // stored as 18.56.
                const int dec = g_->columnDecimals(cc.col);
                if (dec >= 0)
                    v = qx::roundApp(v.toDouble(), dec);
            }
            refused_ = !model->setData(index, v, Qt::EditRole);
        }
        if (h)
            h->customEditEnded(cc.col);
        return;
    }
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // No choice gives an invalid value, which stands for an empty cell.
        v = cb->currentIndex() >= 0 ? cb->currentData() : QVariant();
    } else if (editor->property("quxorType").toString() == QLatin1String("GridDateEdit")) {
        const QString t = static_cast<QLineEdit *>(editor)->text();
        bool ok = false;
        // The cell's old value supplies the year: a day and month typed over a date of 2023 stay
        // in 2023.
        const QDate d = gridParseDate(t, gctlDefaultYear(index.data(Qt::EditRole)), &ok);
        if (!ok) {
            // An impossible date stays in the box to be mended; nothing is written.
            refused_ = true;
            emit g_->cellValueRefused(cc.col->index(), t.trimmed());
            return;
        }
        // The date is stored as a day number. If the text was accepted but holds no date, v stays
        // invalid and the cell is emptied.
        if (d.isValid())
            v = qx::dayNumber(d);
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        const QString t = le->text();
        // A blank numeric box skips both branches, so v stays invalid and the number is cleared.
        if (cc.numeric && !t.trimmed().isEmpty()) {
            v = gridParseNumber(t);
            if (!v.isValid()) {
                refused_ = true;
                emit g_->cellValueRefused(cc.col->index(), t);
                return;
            }
            const int dec = g_->columnDecimals(cc.col);
            if (dec >= 0)
                v = qx::roundApp(v.toDouble(), dec);
        } else if (!cc.numeric) {
            v = t;
        }
    }
    // Leaving a cell unchanged writes nothing (and does not mark the row changed).
    const QVariant old = index.data(Qt::EditRole);
    // Null and empty text count as the same, so passing through an empty cell does not write ""
    // over null.
    if (qx::isEmptyOrNull(old) && qx::isEmptyOrNull(v))
        return;
    // The types are compared as well, because QVariant can call values of different numeric types
    // equal.
    if (old.isValid() && v.isValid() && old.typeId() == v.typeId() && old == v)
        return;
    // An old 5 kept as an integer or as text equals a typed 5.0 here, though the check above sees
    // two types.
    if (cc.numeric && !qx::isEmptyOrNull(old) && v.isValid() && old.toDouble() == v.toDouble())
        return;
    refused_ = !model->setData(index, v, Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opt,
                                        const QModelIndex &index) const
{
    // Built-in editors are placed by Qt. A custom editor is placed and shown by its owner, which
    // is given the cell's rectangle.
    if (!isCustomEditor(editor)) {
        QStyledItemDelegate::updateEditorGeometry(editor, opt, index);
        return;
    }
    const auto &cache = g_->colCache();
    if (g_->customEditing() && index.column() >= 0 && index.column() < cache.size())
        g_->customEditing()->customEditShow(cache.at(index.column()).col, opt.rect, true);
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Cleared first, so that focus changes during the closing, or a timer still waiting from
    // focusMoved(), find no editor to end.
    if (editor == active_)
        active_ = nullptr;
    if (isCustomEditor(editor)) {
        // The owner's widget: hidden, never deleted.
        const auto &cache = g_->colCache();
        editor->setProperty("quxorCustomEdit", false);
        // The view connected itself to the widget's destroyed signal when it took it as an editor.
        // The widget lives on with its owner, so that link has to be cut here. The slot is
        // protected in Qt, hence the connection by name.
        if (auto *v = g_->tableView())
            QObject::disconnect(editor, SIGNAL(destroyed(QObject*)), v, SLOT(editorDestroyed(QObject*)));
        // The empty rectangle with false asks the owner to hide its widget; without an owner or a
        // valid column it is hidden directly.
        if (g_->customEditing() && index.column() >= 0 && index.column() < cache.size())
            g_->customEditing()->customEditShow(cache.at(index.column()).col, QRect(), false);
        else
            editor->hide();
        if (index.column() >= 0 && index.column() < cache.size())
            emit g_->afterCellEdit(cache.at(index.column()).col->index());
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    const auto &cache = g_->colCache();
    // The index may have become invalid during the edit, so the column is checked before the end
    // of the edit is announced.
    if (index.column() >= 0 && index.column() < cache.size())
        emit g_->afterCellEdit(cache.at(index.column()).col->index());
}

bool GridDelegate::eventFilter(QObject *o, QEvent *e)
{
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    // The order matters: this test precedes the key hook, so such an editor gets its keys before
    // the grid can act on them. Returning false passes the event on to the widget.
    if (key && o->isWidgetType() && static_cast<QWidget *>(o)->property("quxorOwnKeys").toBool())
        return false;  // an editor that hands its keys to the owner itself
    // A key the hook has used is swallowed, and neither the editor nor Qt's delegate sees it.
    if (key && o->isWidgetType() && g_->runKeyHook(static_cast<QWidget *>(o), static_cast<QKeyEvent *>(e)))
        return true;
    // Qt's own filter would commit or close on Tab, Enter, Esc or loss of focus, which for a
    // composite may just be a move between its inner boxes.
    if (isCustomEditor(qobject_cast<QWidget *>(o)) && (key || e->type() == QEvent::FocusOut))
        return false;  // the owner ends its editors
    return QStyledItemDelegate::eventFilter(o, e);
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    // The cell goes first, as its background would otherwise cover the frame.
    paintCell(p, opt, index);
    // In a grid that is typed into, the cell the next key goes to is framed:
    // a tinted background alone was hard to see.
    const QAbstractItemView *view = g_->tableView();
    if (view && index == view->currentIndex() && (g_->allowEdit() || g_->allowAddNew())) {
        p->save();
        p->setPen(QPen(view->palette().color(QPalette::Highlight).darker(130), 2));
        p->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so the frame is drawn 1 inside. In a cell
        // from 0 to 100 the lines run at 1 and 99 and cover 0 to 2 and 98 to 100, without touching
        // the neighbours.
        p->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
        p->restore();
    }
}

void GridDelegate::paintCell(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    QStyleOptionViewItem o(opt);
    const QAbstractItemView *view = g_->tableView();
    if (view && index == view->currentIndex()) {
        const GridFormatStyles &styles = g_->formatStyles();
        // Without this style the current cell is painted like the others, by the call at the end.
        if (const GridFormatStyle *s = styles.item(QStringLiteral("ActiveCellStyle_Table"))) {
            // The option is filled from the model first, since this call sets the background brush
            // and would undo the changes below.
            initStyleOption(&o, index);
            // The selection colour would otherwise be painted over the style's background.
            o.state &= ~QStyle::State_Selected;
            o.backgroundBrush = QBrush(GridColors::toQColor(s->backColor, Qt::white));
            o.font = s->font(o.font);
            QStyledItemDelegate::paint(p, o, QModelIndex());
            const QWidget *w = o.widget;
            QStyle *style = w ? w->style() : nullptr;
            if (style) {
                o.rect = opt.rect;
                // Drawn straight from the prepared option: the delegate's paint() fills its own
                // copy from the index again and would replace the brush set above.
                style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
            }
            return;
        }
    }
    QStyledItemDelegate::paint(p, o, index);
}

#include "moc_GridDelegate.cpp"
