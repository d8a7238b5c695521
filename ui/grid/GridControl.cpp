#include "ui/grid/GridControl.h"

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
const QString gctlPasswordMask = QStringLiteral("●●●●●●");

QChar gctlTagAt(const GridColumn *c, int pos)
{
    const QString t = c->tag();
    return pos <= t.size() ? t.at(pos - 1) : QLatin1Char('0');
}

Qt::Alignment gctlAlign(int a)
{
    switch (a) {
    case GridCodes::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridCodes::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool gctlTruthy(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        bool ok = false;
        const double d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            return d != 0;
        return s == QLatin1String("true") || s == QLatin1String("t");
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0;
}

// Sort key of a cell: numbers and dates compare as numbers, texts by the Turkish order.
double gctlNumberKey(const QVariant &v, bool *ok)
{
    if (v.typeId() == QMetaType::QDate) {
        *ok = true;
        return qx::dayNumber(v.toDate());
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *ok = true;
        return qx::dayNumber(v.toDateTime());
    }
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.toDouble(ok);
    }
    *ok = v.isValid() && !v.isNull();
    return v.toDouble();
}
// Numbers as the Turkish keyboard writes them: "." groups, "," is the decimal sign.
class GridNumberValidator : public QValidator
{
public:
    explicit GridNumberValidator(QObject *parent) : QValidator(parent) {}
    State validate(QString &input, int &) const override
    {
        // Keys no amount holds are refused as typed; a text of amount
        // characters in a wrong shape ("1234.56", "1,2,3") is refused with its
        // reason when the cell is written, never taken as another number.
        static const QRegularExpression re(QStringLiteral("^[-(]?[0-9.,]*\\)?$"));
        return re.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// The in-cell text and number box. The form chrome leaves its Esc alone (the
// grid cancels the edit first); paste is refused where the column forbids it.
class GridCellEdit : public QLineEdit
{
public:
    GridCellEdit(QWidget *parent, bool numeric, bool noPaste)
        : QLineEdit(parent), numeric_(numeric), noPaste_(noPaste)
    {
        setProperty("quxorType", QStringLiteral("ctrlGridText"));
        if (numeric)
            setValidator(new GridNumberValidator(this));
        if (noPaste)
            setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (noPaste_ && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)
                         || e->matches(QKeySequence::Copy)
                         || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ShiftModifier)))
            return;
        // The keypad's decimal key writes the decimal sign whatever the layout gives.
        if (numeric_ && (e->modifiers() & Qt::KeypadModifier)
            && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma || e->key() == Qt::Key_Delete)
            && !e->text().isEmpty()) {
            insert(QStringLiteral(","));
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (noPaste_ && e->button() == Qt::MiddleButton)
            return;  // the selection paste
        QLineEdit::mousePressEvent(e);
    }

private:
    bool numeric_, noPaste_;
};

// The date box of calendar cells: the text as the user types it, digits and
// the separators of a date only, read when the cell is left (gridParseDate).
// A spin box would jump between its sections on every dot.
class GridDateEdit : public QLineEdit
{
public:
    explicit GridDateEdit(QWidget *parent) : QLineEdit(parent)
    {
        setProperty("quxorType", QStringLiteral("GridDateEdit"));
        setMaxLength(10);
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./ -]{0,10}")), this));
        setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    }
};
}  // namespace

QDate gridParseDate(const QString &text, int defaultYear, bool *ok)
{
    *ok = true;
    QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    *ok = false;
    for (QChar &c : t)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' '))
            c = QLatin1Char('.');
    QString d, m, y;
    const QStringList parts = t.split(QLatin1Char('.'));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (const QString &p : parts)
        if (!digits.match(p).hasMatch())
            return QDate();
    if (parts.size() == 1) {
        // Digits only: ddmm, ddmmyy or ddmmyyyy.
        if (t.size() != 4 && t.size() != 6 && t.size() != 8)
            return QDate();
        d = t.left(2);
        m = t.mid(2, 2);
        y = t.mid(4);
    } else if (parts.size() == 2 || parts.size() == 3) {
        d = parts.at(0);
        m = parts.at(1);
        y = parts.value(2);
        if (d.size() > 2 || m.size() > 2 || (y.size() != 0 && y.size() != 2 && y.size() != 4))
            return QDate();
    } else {
        return QDate();
    }
    int year = defaultYear > 0 ? defaultYear : QDate::currentDate().year();
    if (y.size() == 2)
        year = 2000 + y.toInt();
    else if (y.size() == 4)
        year = y.toInt();
    if (year < 1900)
        return QDate();
    const QDate date(year, m.toInt(), d.toInt());
    *ok = date.isValid();
    return *ok ? date : QDate();
}

namespace {
// The year a date typed without one takes: the cell's own, else the working year's.
int gctlDefaultYear(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate().year();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().date().year();
    if (!qx::isEmptyOrNull(cell) && cell.typeId() != QMetaType::QString)
        return qx::dateOfDayNumber(cell.toDouble()).year();
    return mdlOlmazsaOlmaz::giTrhOnarYil();
}

QString gctlDateText(const QVariant &v)
{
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

// A typed number by the program's one amount rule (qx::parseAmount); invalid
// when it is no number.
QVariant gridParseNumber(const QString &text)
{
    double d = 0;
    return qx::parseAmount(text, &d) ? QVariant(d) : QVariant();
}

// ---------------------------------------------------------------- GridModel

GridModel::GridModel(GridControl *grid) : QAbstractTableModel(grid), g_(grid) {}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return g_->modelRowOf(-2);  // total model rows
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(g_->viewColumns().size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const auto &cache = g_->colCache();
    if (!index.isValid() || index.column() >= cache.size())
        return QVariant();
    const GridControl::ColCache &cc = cache.at(index.column());
    const int pos = g_->posOfModelRow(index.row());
    if (pos == 0)
        return g_->groupHeaderData(index.row(), cc, role);
    switch (role) {
    case Qt::DisplayRole:
        if (cc.check || cc.pictures)
            return QVariant();
        return QVariant(g_->cellText(pos, cc));
    case Qt::DecorationRole:
        if (!cc.pictures)
            return QVariant();
        if (const QPixmap px = g_->valuePicture(pos, cc); !px.isNull())
            return px;
        return QVariant();
    case Qt::ToolTipRole:
        if (!cc.pictures)
            return QVariant();
        return g_->cellText(pos, cc);
    case Qt::EditRole:
        return g_->value(pos, cc.col);
    case Qt::CheckStateRole:
        if (!cc.check)
            return QVariant();
        return gctlTruthy(g_->value(pos, cc.col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return cc.align;
    case Qt::BackgroundRole:
        if (cc.back.isValid())
            return cc.back;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col); st && st->backColor >= 0)
            return QBrush(GridColors::toQColor(st->backColor, QColor()));
        return g_->rowBack(pos);
    case Qt::ForegroundRole:
        if (cc.fore.isValid())
            return cc.fore;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col); st && st->foreColor >= 0)
            return QBrush(GridColors::toQColor(st->foreColor, QColor()));
        return g_->foreBrush();
    case Qt::FontRole:
        if (cc.font.isValid())
            return cc.font;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col))
            return st->font(g_->font());
        return cc.font;
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole)
        return g_->editCell(index.row(), index.column(),
                            QVariant(value.toInt() == Qt::Checked));
    if (role != Qt::EditRole)
        return false;
    return g_->editCell(index.row(), index.column(), value);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return QVariant();
    const auto &cols = g_->viewColumns();
    if (section < 0 || section >= cols.size())
        return QVariant();
    const GridColumn *c = cols.at(section);
    switch (role) {
    case Qt::DisplayRole: return c->caption();
    case Qt::TextAlignmentRole: return QVariant::fromValue(gctlAlign(c->headerAlignment()));
    case Qt::ToolTipRole: return c->headerToolTip().isEmpty() ? QVariant() : c->headerToolTip();
    default: return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    const auto &cache = g_->colCache();
    if (!index.isValid() || index.column() >= cache.size())
        return Qt::NoItemFlags;
    const GridControl::ColCache &cc = cache.at(index.column());
    if (g_->groupHeaderAt(index.row()) >= 0)
        return Qt::NoItemFlags;  // cursor and clicks pass over group headers
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (cc.col->selectable())
        f |= Qt::ItemIsSelectable;
    const bool editable = g_->allowEdit() && cc.editable;
    if (editable && !cc.check)
        f |= Qt::ItemIsEditable;
    if (cc.check && editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void GridModel::refreshAll()
{
    const int r = rowCount(), c = columnCount();
    if (r > 0 && c > 0)
        emit dataChanged(index(0, 0), index(r - 1, c - 1));
    if (c > 0)
        emit headerDataChanged(Qt::Horizontal, 0, c - 1);
}

// ------------------------------------------------------------- GridDelegate

GridDelegate::GridDelegate(GridControl *grid) : QStyledItemDelegate(grid), g_(grid)
{
    // A custom editor is a composite whose inner box has the focus: leaving it
    // for a widget outside the editor ends the edit as the grid's own editors do.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

bool GridDelegate::isCustomEditor(const QWidget *w)
{
    return w && w->property("quxorCustomEdit").toBool();
}

void GridDelegate::focusMoved(QWidget *now)
{
    QWidget *ed = active_;
    if (!ed || !isCustomEditor(ed) || !now || ed == now || ed->isAncestorOf(now) || !ed->isVisible())
        return;
    if (now->window() != ed->window() || (now->windowType() & Qt::Popup) == Qt::Popup)
        return;
    // The grid itself takes the focus while it closes an editor; its own cell
    // moves end the edit through the view.
    if (now == g_ || g_->isAncestorOf(now))
        return;
    QPointer<QWidget> guard(ed);
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard || guard != active_ || !guard->isVisible())
            return;
        if (g_->view() == 1 && g_->cardView()) {
            if (g_->cardView()->editor() == guard)
                g_->cardView()->finishEdit(true);
            return;
        }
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
    emit g_->beforeCellEdit(c->index(), &cancel);
    if (cancel)
        return nullptr;
    QWidget *ed = nullptr;
    refused_ = false;
    if (c->editType() == GridCodes::EditCustom && g_->customEditing()) {
        auto *col = const_cast<GridColumn *>(c);
        if (QWidget *own = g_->customEditing()->customEditInit(col, parent)) {
            if (own->parentWidget() != parent)
                own->setParent(parent);
            own->setProperty("quxorCustomEdit", true);
            own->setProperty("quxorOwnEsc", true);
            active_ = own;
            return own;
        }
    }
    if (c->hasValueList() || c->editType() == GridCodes::EditDropDown) {
        auto *cb = new QComboBox(parent);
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
        if (c->maxLength() > 0)
            le->setMaxLength(c->maxLength());
        if (cc.password)
            le->setEchoMode(QLineEdit::Password);
        le->setFrame(false);
        ed = le;
    }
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
        cb->setCurrentIndex(k);
    } else if (editor->property("quxorType").toString() == QLatin1String("GridDateEdit")) {
        auto *de = static_cast<QLineEdit *>(editor);
        de->setText(gctlDateText(v));
        de->selectAll();
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        QString s;
        if (v.typeId() == QMetaType::Double)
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
        if (h && h->customEditEnd(cc.col, &v)) {
            if (cc.numeric && v.typeId() == QMetaType::Double) {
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
        v = cb->currentIndex() >= 0 ? cb->currentData() : QVariant();
    } else if (editor->property("quxorType").toString() == QLatin1String("GridDateEdit")) {
        const QString t = static_cast<QLineEdit *>(editor)->text();
        bool ok = false;
        const QDate d = gridParseDate(t, gctlDefaultYear(index.data(Qt::EditRole)), &ok);
        if (!ok) {
            // An impossible date stays in the box to be mended; nothing is written.
            refused_ = true;
            emit g_->cellValueRefused(cc.col->index(), t.trimmed());
            return;
        }
        if (d.isValid())
            v = qx::dayNumber(d);
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        const QString t = le->text();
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
    if (qx::isEmptyOrNull(old) && qx::isEmptyOrNull(v))
        return;
    if (old.isValid() && v.isValid() && old.typeId() == v.typeId() && old == v)
        return;
    if (cc.numeric && !qx::isEmptyOrNull(old) && v.isValid() && old.toDouble() == v.toDouble())
        return;
    refused_ = !model->setData(index, v, Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opt,
                                        const QModelIndex &index) const
{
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
    if (editor == active_)
        active_ = nullptr;
    if (isCustomEditor(editor)) {
        // The owner's widget: hidden, never deleted.
        const auto &cache = g_->colCache();
        editor->setProperty("quxorCustomEdit", false);
        if (auto *v = g_->tableView())
            QObject::disconnect(editor, SIGNAL(destroyed(QObject*)), v, SLOT(editorDestroyed(QObject*)));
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
    if (index.column() >= 0 && index.column() < cache.size())
        emit g_->afterCellEdit(cache.at(index.column()).col->index());
}

bool GridDelegate::eventFilter(QObject *o, QEvent *e)
{
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    if (key && o->isWidgetType() && static_cast<QWidget *>(o)->property("quxorOwnKeys").toBool())
        return false;  // an editor that hands its keys to the owner itself
    if (key && o->isWidgetType() && g_->runKeyHook(static_cast<QWidget *>(o), static_cast<QKeyEvent *>(e)))
        return true;
    if (isCustomEditor(qobject_cast<QWidget *>(o)) && (key || e->type() == QEvent::FocusOut))
        return false;  // the owner ends its editors
    return QStyledItemDelegate::eventFilter(o, e);
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    QStyleOptionViewItem o(opt);
    const QAbstractItemView *view = g_->tableView();
    if (view && index == view->currentIndex()) {
        const GridFormatStyles &styles = g_->formatStyles();
        if (const GridFormatStyle *s = styles.item(QStringLiteral("ActiveCellStyle_Table"))) {
            initStyleOption(&o, index);
            o.state &= ~QStyle::State_Selected;
            o.backgroundBrush = QBrush(GridColors::toQColor(s->backColor, Qt::white));
            o.font = s->font(o.font);
            QStyledItemDelegate::paint(p, o, QModelIndex());
            const QWidget *w = o.widget;
            QStyle *style = w ? w->style() : nullptr;
            if (style) {
                o.rect = opt.rect;
                style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
            }
            return;
        }
    }
    QStyledItemDelegate::paint(p, o, index);
}

// ------------------------------------------------------------ GridTableView

GridTableView::GridTableView(GridControl *grid) : QTableView(grid), g_(grid)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
}

bool GridTableView::finishEdit()
{
    auto *d = qobject_cast<GridDelegate *>(itemDelegate());
    if (d && d->activeEditor()) {
        QWidget *ed = d->activeEditor();
        commitData(ed);
        if (d->lastCommitRefused() && d->activeEditor() == ed)
            return false;
        closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    return true;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        g_->currentMoved(current.row(), current.column());
}

void GridTableView::keyReleaseEvent(QKeyEvent *e)
{
    if (g_->runKeyHook(nullptr, e))
        return;
    QTableView::keyReleaseEvent(e);
}

void GridTableView::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
    emit g_->focusLost();
}

void GridTableView::keyPressEvent(QKeyEvent *e)
{
    if (g_->runKeyHook(nullptr, e))
        return;
    if (e->key() == Qt::Key_Delete && state() != EditingState && g_->allowDelete()) {
        g_->deleteCurrent();
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridTableView::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    if (!g_->groupHeaders().isEmpty())
        paintGroupHeaders();
}

QRect GridTableView::expandMarkRect(int modelRow) const
{
    const int h = g_->groupHeaderAt(modelRow);
    if (h < 0)
        return QRect();
    QFont bold = font();
    bold.setBold(true);
    const int indent = QFontMetrics(bold).height();
    const int side = qMax(7, qMin(11, rowHeight(modelRow) - 6)) | 1;  // odd: the cross sits in the middle
    const int top = rowViewportPosition(modelRow) + (rowHeight(modelRow) - side) / 2;
    return QRect(4 + g_->groupHeaders().at(h).level * indent, top, side, side);
}

void GridTableView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const int r = rowAt(e->position().toPoint().y());
        const int h = r >= 0 ? g_->groupHeaderAt(r) : -1;
        if (h >= 0 && expandMarkRect(r).adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
            g_->setGroupExpanded(h, !g_->groupExpanded(h));
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
}

// A header row is one band over all columns: the caption from its level's
// indent, the group sums under their columns.
void GridTableView::paintGroupHeaders()
{
    const int rows = model()->rowCount();
    if (rows <= 0)
        return;
    int first = rowAt(0), last = rowAt(viewport()->height() - 1);
    if (first < 0)
        return;
    if (last < 0)
        last = rows - 1;
    QPainter p(viewport());
    const QColor back = GridColors::toQColor(g_->color(GridControl::BackColorRowGroup), QColor(0xe4, 0xe9, 0xf2));
    const QColor fore = GridColors::toQColor(g_->color(GridControl::ForeColorRowGroup), palette().color(QPalette::Text));
    const QColor line = GridColors::toQColor(g_->color(GridControl::GridLinesColor), QColor(0xb0, 0xb0, 0xb0));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    const auto &cache = g_->colCache();
    const int indent = fm.height();
    for (int r = first; r <= last; ++r) {
        const int h = g_->groupHeaderAt(r);
        if (h < 0 || isRowHidden(r))
            continue;
        const GridControl::GroupInfo gi = g_->groupHeaderInfo(h);
        const QRect band(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        p.fillRect(band, back);
        p.setPen(line);
        p.drawLine(band.bottomLeft(), band.bottomRight());
        const QRect mark = expandMarkRect(r);
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(mark.adjusted(0, 0, -1, -1));
        p.setPen(fore);
        const int midY = mark.center().y(), midX = mark.center().x();
        p.drawLine(mark.left() + 2, midY, mark.right() - 3, midY);
        if (!g_->groupExpanded(h))
            p.drawLine(midX, mark.top() + 2, midX, mark.bottom() - 3);
        const int textLeft = mark.right() + 5;
        int captionRight = band.right() - 4;
        for (int vc = 0; vc < cache.size(); ++vc) {
            if (isColumnHidden(vc))
                continue;
            const auto it = gi.sums.constFind(cache.at(vc).col->index());
            if (it == gi.sums.constEnd())
                continue;
            const QRect cell(columnViewportPosition(vc), band.top(), columnWidth(vc), band.height());
            p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       cache.at(vc).format.text(QVariant(it.value())));
            if (cell.left() > textLeft + indent)
                captionRight = qMin(captionRight, cell.left() - 4);
        }
        const QRect cap(textLeft, band.top(), qMax(0, captionRight - textLeft), band.height());
        p.drawText(cap, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(gi.caption, Qt::ElideRight, cap.width()));
    }
}

// ------------------------------------------------------------- GridCardView

GridCardView::GridCardView(GridControl *grid) : QWidget(grid), g_(grid)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

int GridCardView::lineHeight() const
{
    return fontMetrics().height() + 8;
}

int GridCardView::captionWidth() const
{
    const GridFormatStyle *hdr = static_cast<const GridControl *>(g_)->formatStyles().item(QStringLiteral("CardHeader"));
    const QFontMetrics fm(hdr ? hdr->font(font()) : font());
    int w = 0;
    for (const auto &cc : g_->colCache())
        if (!cc.sep)
            w = qMax(w, fm.horizontalAdvance(cc.col->caption()));
    return w + 16;
}

QRect GridCardView::valueRect(int line) const
{
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    int cardW = width() - 2 * spacing;
    if (!g_->allowCardSizing() || g_->cardWidth() <= 0)
        cardW = qMin(cardW, qMax(200, GridControl::twipsToPx(g_->cardWidth())));
    const int lh = lineHeight();
    const int y = spacing + 1 + lh * (line + 1);
    const int capW = captionWidth();
    return QRect(spacing + 1 + capW, y, cardW - 2 - capW, lh);
}

int GridCardView::lineAt(int y) const
{
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    const int line = (y - spacing - 1) / lineHeight() - 1;
    return (y - spacing - 1) >= 0 && line >= 0 && line < g_->colCache().size() ? line : -1;
}

bool GridCardView::editCurrent()
{
    const int line = g_->viewCol() - 1;
    const auto &cache = g_->colCache();
    if (editor_ || line < 0 || line >= cache.size() || !g_->allowEdit())
        return false;
    const auto &cc = cache.at(line);
    const int mr = g_->modelRowOf(g_->row());
    if (mr < 0 || cc.sep || !cc.editable)
        return false;
    editIndex_ = g_->model()->index(mr, line);
    if (cc.check) {
        g_->model()->setData(editIndex_, g_->model()->data(editIndex_, Qt::CheckStateRole).toInt() == Qt::Checked
                                             ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        update();
        return true;
    }
    QStyleOptionViewItem opt;
    opt.rect = valueRect(line);
    editor_ = g_->delegate()->createEditor(this, opt, editIndex_);
    if (!editor_)
        return false;
    g_->delegate()->setEditorData(editor_, editIndex_);
    editor_->installEventFilter(this);
    if (GridDelegate::isCustomEditor(editor_)) {
        g_->delegate()->updateEditorGeometry(editor_, opt, editIndex_);
        return true;
    }
    editor_->setGeometry(opt.rect);
    editor_->show();
    editor_->setFocus();
    return true;
}

bool GridCardView::finishEdit(bool commit)
{
    if (!editor_)
        return true;
    QWidget *ed = editor_;
    if (commit && editIndex_.isValid()) {
        g_->delegate()->setModelData(ed, g_->model(), editIndex_);
        if (g_->delegate()->lastCommitRefused())
            return false;  // the typed text stays in the editor
    }
    editor_ = nullptr;
    ed->removeEventFilter(this);
    g_->delegate()->destroyEditor(ed, editIndex_);
    setFocus();
    update();
    return true;
}

bool GridCardView::eventFilter(QObject *o, QEvent *e)
{
    if (o == editor_ && GridDelegate::isCustomEditor(editor_)) {
        const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
        if (key && !editor_->property("quxorOwnKeys").toBool()
            && g_->runKeyHook(editor_, static_cast<QKeyEvent *>(e)))
            return true;
        return QWidget::eventFilter(o, e);  // the owner ends its editors
    }
    if (o == editor_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        && g_->runKeyHook(editor_, static_cast<QKeyEvent *>(e)))
        return true;
    if (o == editor_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finishEdit(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            finishEdit(false);
            return true;
        }
    } else if (o == editor_ && e->type() == QEvent::FocusOut && !static_cast<QWidget *>(o)->isAncestorOf(QApplication::focusWidget())) {
        // A drop-down's own popup takes the focus for a while, and so does a
        // message about the typed value: only leaving for another control of
        // the window commits.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        QWidget *now = QApplication::focusWidget();
        const bool away = why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason
                          || (now && now->window() != window());
        if (!qobject_cast<QComboBox *>(o) && !away)
            QTimer::singleShot(0, this, [this] { finishEdit(true); });
    }
    return QWidget::eventFilter(o, e);
}

void GridCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = GridColors::toQColor(g_->color(GridControl::BackColor), palette().color(QPalette::Base));
    const QColor bkg = GridColors::toQColor(g_->color(GridControl::BackColorBkg), back.darker(104));
    const QColor fore = GridColors::toQColor(g_->color(GridControl::ForeColor), palette().color(QPalette::Text));
    p.fillRect(rect(), bkg);
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    int cardW = width() - 2 * spacing;
    if (!g_->allowCardSizing() || g_->cardWidth() <= 0)
        cardW = qMin(cardW, qMax(200, GridControl::twipsToPx(g_->cardWidth())));
    const auto &cache = g_->colCache();
    const int lh = lineHeight();
    const GridFormatStyles &st = static_cast<const GridControl *>(g_)->formatStyles();
    const GridFormatStyle *hdr = st.item(QStringLiteral("CardHeader"));
    const GridFormatStyle *act = st.item(QStringLiteral("ActiveCellStyle_Card"));
    const GridFormatStyle *sep = st.item(QStringLiteral("CardSep"));
    const GridFormatStyle *dis = st.item(QStringLiteral("CardDisable"));
    const QFont base = font();
    const int capW = captionWidth();
    const int n = g_->rowCount();
    const int pos = g_->row();
    const QRect card(spacing, spacing, cardW, lh * (int(cache.size()) + 1) + 2);
    p.fillRect(card, back);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(card.adjusted(0, 0, -1, -1));
    // Title line: the card caption, else the record navigator.
    QRect title(card.left() + 1, card.top() + 1, card.width() - 2, lh);
    p.fillRect(title, GridColors::toQColor(g_->color(GridControl::BackColorHeader), back.darker(115)));
    QFont tf = base;
    tf.setBold(true);
    p.setFont(tf);
    p.setPen(GridColors::toQColor(g_->color(GridControl::ForeColorHeader), fore));
    QString caption;
    if (GridColumn *cc = g_->columns().item(QStringLiteral("·cardcaption·")))
        caption = g_->displayText(pos, cc);
    if (caption.isEmpty()) {
        QString nav = g_->recordNavigatorString();
        nav = nav.section(QLatin1Char('|'), 0, 0);
        if (nav.isEmpty())
            nav = QStringLiteral("KAYIT:");
        caption = QStringLiteral("%1 %2 / %3").arg(nav).arg(qMax(0, pos)).arg(n);
    }
    p.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    int y = title.bottom() + 1;
    for (int i = 0; i < cache.size(); ++i) {
        const auto &cc = cache.at(i);
        const QRect line(card.left() + 1, y, card.width() - 2, lh);
        if (cc.sep) {
            p.fillRect(line, GridColors::toQColor(sep ? sep->backColor : -1, back.darker(110)));
            p.setFont(sep ? sep->font(base) : tf);
            p.setPen(GridColors::toQColor(sep ? sep->foreColor : -1, fore));
            p.drawText(line.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, cc.col->caption());
            y += lh;
            continue;
        }
        const QRect capR(line.left(), y, capW, lh);
        const QRect valR(line.left() + capW, y, line.width() - capW, lh);
        const bool disabled = !cc.col->selectable();
        const GridFormatStyle *cs = disabled && dis ? dis : hdr;
        p.fillRect(capR, GridColors::toQColor(cs ? cs->backColor : -1, back.darker(108)));
        p.setFont(cs ? cs->font(base) : base);
        p.setPen(GridColors::toQColor(cs ? cs->foreColor : -1, fore));
        const int capAlign = cs && cs->textAlignment >= 0 ? cs->textAlignment : GridCodes::AlignRight;
        p.drawText(capR.adjusted(6, 0, -6, 0), gctlAlign(capAlign), cc.col->caption());
        const bool current = (i == g_->viewCol() - 1) && hasFocus();
        const bool activeCol = (i == g_->viewCol() - 1);
        QColor vb = back;
        const QVariant rb = cc.back;
        if (rb.isValid())
            vb = rb.value<QBrush>().color();
        if (activeCol && act)
            vb = GridColors::toQColor(act->backColor, vb);
        p.fillRect(valR, vb);
        p.setFont(activeCol && act ? act->font(base) : base);
        p.setPen(activeCol && act ? GridColors::toQColor(act->foreColor, fore) : fore);
        QString text;
        if (cc.check)
            text = gctlTruthy(g_->value(pos, cc.col)) ? QStringLiteral("☑") : QStringLiteral("☐");
        else
            text = g_->displayText(pos, cc.col);
        p.drawText(valR.adjusted(6, 0, -6, 0), gctlAlign(cc.col->textAlignment()), text);
        p.setPen(QColor(215, 215, 215));
        p.drawLine(line.left(), y + lh - 1, line.right(), y + lh - 1);
        if (current) {
            p.setPen(QPen(fore, 1, Qt::DotLine));
            p.drawRect(valR.adjusted(1, 1, -2, -2));
        }
        y += lh;
    }
}

void GridCardView::mousePressEvent(QMouseEvent *e)
{
    finishEdit(true);
    const int line = lineAt(int(e->position().y()));
    if (line >= 0)
        g_->setViewCol(line + 1);
    setFocus();
    update();
}

void GridCardView::mouseDoubleClickEvent(QMouseEvent *e)
{
    const int line = lineAt(int(e->position().y()));
    if (line >= 0) {
        g_->setViewCol(line + 1);
        editCurrent();
    }
}

void GridCardView::keyPressEvent(QKeyEvent *e)
{
    if (g_->runKeyHook(nullptr, e))
        return;
    const int n = g_->rowCount();
    switch (e->key()) {
    case Qt::Key_Up:
        if (g_->viewCol() > 1) g_->setViewCol(g_->viewCol() - 1);
        break;
    case Qt::Key_Down:
        if (g_->viewCol() < g_->colCache().size()) g_->setViewCol(g_->viewCol() + 1);
        break;
    case Qt::Key_PageDown:
        if (g_->row() < n) g_->setRow(g_->row() + 1);
        break;
    case Qt::Key_PageUp:
        if (g_->row() > 1) g_->setRow(g_->row() - 1);
        break;
    case Qt::Key_F2:
    case Qt::Key_Space:
        editCurrent();
        break;
    default: {
        // A character typed on a line opens its editor with that character,
        // as a table cell does: what is typed is never lost.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const int line = g_->viewCol() - 1;
        const auto &cache = g_->colCache();
        if (typed && line >= 0 && line < cache.size() && !cache.at(line).check && editCurrent() && editor_) {
            QWidget *target = editor_->focusProxy() ? editor_->focusProxy() : editor_;
            QCoreApplication::sendEvent(target, e);
            update();
            return;
        }
        QWidget::keyPressEvent(e);
        return;
    }
    }
    update();
}

// ----------------------------------------------------------- GridGroupByBox

GridGroupByBox::GridGroupByBox(GridControl *grid) : QWidget(grid), g_(grid)
{
    setObjectName(QStringLiteral("GroupByBox"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
}

QString GridGroupByBox::mimeType()
{
    return QStringLiteral("application/x-quxor-grid-column");
}

QSize GridGroupByBox::sizeHint() const
{
    return QSize(200, fontMetrics().height() * 2 + 8 + qMax(0, int(g_->groups().size()) - 1) * 4);
}

QString GridGroupByBox::chipText(int group) const
{
    const auto groups = g_->groups();
    const GridColumn *c = g_->columns().item(groups.at(group).colIndex);
    return (c ? c->caption().trimmed() : QString()) + (groups.at(group).order >= 0 ? QStringLiteral("  ▲") : QStringLiteral("  ▼"));
}

QRect GridGroupByBox::chipRect(int group) const
{
    // Each group stands a step right of the one it is inside.
    const QFontMetrics fm = fontMetrics();
    int x = 6;
    for (int i = 0; i < group; ++i)
        x += fm.horizontalAdvance(chipText(i)) + 16 + 10;
    const int h = fm.height() + 6;
    return QRect(x, 3 + group * 4, fm.horizontalAdvance(chipText(group)) + 16, h);
}

void GridGroupByBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = GridColors::toQColor(g_->color(GridControl::BackColorGBBox), QColor(0xc8, 0xcf, 0xdc));
    p.fillRect(rect(), back);
    const auto groups = g_->groups();
    if (groups.isEmpty()) {
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, g_->groupByBoxPrompt());
        return;
    }
    const QColor chipBack = GridColors::toQColor(g_->color(GridControl::BackColorHeader), QColor(0xf0, 0xf0, 0xf0));
    const QColor chipFore = GridColors::toQColor(g_->color(GridControl::ForeColorHeader), QColor(Qt::black));
    for (int i = 0; i < groups.size(); ++i) {
        const QRect r = chipRect(i);
        if (i > 0) {
            const QRect prev = chipRect(i - 1);
            p.setPen(QColor(0x70, 0x70, 0x70));
            p.drawLine(prev.right() + 1, prev.center().y(), r.left() - 1, prev.center().y());
        }
        p.fillRect(r, chipBack);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(chipFore);
        p.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, chipText(i));
    }
}

void GridGroupByBox::mousePressEvent(QMouseEvent *e)
{
    const auto groups = g_->groups();
    for (int i = 0; i < groups.size(); ++i)
        if (chipRect(i).contains(e->position().toPoint())) {
            emit g_->groupByBoxClicked(groups.at(i).colIndex);
            return;
        }
    QWidget::mousePressEvent(e);
}

void GridGroupByBox::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(mimeType()))
        e->acceptProposedAction();
}

void GridGroupByBox::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasFormat(mimeType()))
        e->acceptProposedAction();
}

void GridGroupByBox::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(mimeType()))
        return;
    bool ok = false;
    const int colIndex = QString::fromLatin1(e->mimeData()->data(mimeType())).toInt(&ok);
    if (!ok)
        return;
    e->acceptProposedAction();
    g_->dropOnGroupBox(colIndex);
}

// -------------------------------------------------------------- GridControl

GridControl::GridControl(QWidget *parent) : QWidget(parent), columns_(this)
{
    for (auto &c : colors_)
        c = -1;
    model_ = new GridModel(this);
    delegate_ = new GridDelegate(this);
    card_ = new GridCardView(this);
    table_ = new GridTableView(this);
    table_->setModel(model_);
    table_->setItemDelegate(delegate_);
    // After the views' own handling of a reset, which shows every row again.
    connect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(table_);
    stack_->addWidget(card_);
    groupBox_ = new GridGroupByBox(this);
    groupBox_->hide();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(groupBox_);
    lay->addWidget(stack_);
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                const auto &cols = viewColumns();
                if (section >= 0 && section < cols.size() && !moving_) {
                    moving_ = true;
                    cols.at(section)->setWidth(pxToTwips(size));
                    moving_ = false;
                }
            });
    setFocusProxy(table_);
}

GridControl::~GridControl()
{
    // The views go first: while QWidget tears down they still ask the model.
    delete stack_;
    stack_ = nullptr;
    table_ = nullptr;
    frozen_ = nullptr;
    card_ = nullptr;
}

void GridControl::columnChanged(GridColumn *)
{
    if (moving_)
        return;
    layoutDirty_ = true;
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        ensureLayout();
    });
}

const QVector<GridColumn *> &GridControl::viewColumns() const
{
    ensureLayout();
    return viewCols_;
}

int GridControl::viewIndexOf(const GridColumn *c) const
{
    const auto &v = viewColumns();
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i) == c)
            return i;
    return -1;
}

void GridControl::ensureLayout() const
{
    if ((!layoutDirty_ && styleRev_ == styles_.revision()) || !table_ || !card_)
        return;
    auto *self = const_cast<GridControl *>(this);
    QVector<GridColumn *> cols;
    for (int i = 1; i <= columns_.count(); ++i) {
        GridColumn *c = columns_.item(i);
        if (!c->visible())
            continue;
        // Separator columns are section titles of the card and hidden in the table.
        if (view_ == 0 && gctlTagAt(c, 6) == QLatin1Char('1'))
            continue;
        cols.append(c);
    }
    std::stable_sort(cols.begin(), cols.end(), [](const GridColumn *a, const GridColumn *b) {
        return a->colPosition() < b->colPosition();
    });
    const bool shapeChanged = cols != viewCols_;
    if (shapeChanged)
        self->model_->beginReset();
    viewCols_ = cols;
    layoutDirty_ = false;
    styleRev_ = styles_.revision();
    buildCache();
    if (source_)
        source_->columnsChanged();
    if (shapeChanged) {
        self->model_->endReset();
        self->syncViewCurrent();
    } else {
        self->model_->refreshAll();
    }
    self->moving_ = true;
    for (int i = 0; i < viewCols_.size(); ++i)
        table_->setColumnWidth(i, qMax(8, twipsToPx(viewCols_.at(i)->width())));
    self->moving_ = false;
    if (card_)
        card_->update();
}

void GridControl::buildCache() const
{
    cache_.clear();
    cache_.reserve(viewCols_.size());
    auto brushOf = [](long long c) { return c < 0 ? QVariant() : QVariant(QBrush(GridColors::toQColor(c))); };
    for (GridColumn *c : viewCols_) {
        ColCache cc;
        cc.col = c;
        cc.date = c->sortType() == GridCodes::SortDate || c->editType() == GridCodes::EditCalendar;
        cc.format = GridFormat(c->format(), cc.date && !c->hasValueList());
        cc.align = QVariant::fromValue(gctlAlign(c->textAlignment()));
        cc.check = c->columnType() == GridCodes::ColCheckBox;
        cc.replace = c->hasValueList() && (c->replaceValues() || c->editType() == GridCodes::EditDropDown);
        cc.password = gctlTagAt(c, 7) == QLatin1Char('5');
        cc.sep = gctlTagAt(c, 6) == QLatin1Char('1');
        cc.editable = c->editType() != GridCodes::EditNone && c->selectable();
        for (int i = 0; cc.replace && !cc.check && i < c->valueList().count() && !cc.pictures; ++i)
            cc.pictures = valuePictures_.contains(c->valueList().item(i).imageIndex);
        cc.numeric = c->sortType() == GridCodes::SortNumeric || c->textAlignment() == GridCodes::AlignRight;
        if (!c->cellStyle().isEmpty()) {
            if (const GridFormatStyle *s = styles_.item(c->cellStyle())) {
                cc.back = brushOf(s->backColor);
                cc.fore = brushOf(s->foreColor);
                if (!s->fontName.isEmpty() || s->fontSize > 0 || s->fontBold >= 0)
                    cc.font = s->font(font());
                if (s->textAlignment >= 0)
                    cc.align = QVariant::fromValue(gctlAlign(s->textAlignment));
            }
        }
        cache_.append(cc);
    }
    oddBack_ = brushOf(colors_[RowColorOdd] >= 0 ? colors_[RowColorOdd] : colors_[BackColor]);
    evenBack_ = brushOf(colors_[RowColorEven] >= 0 ? colors_[RowColorEven] : colors_[BackColor]);
    newBack_ = brushOf(colors_[BackColorInfoText] >= 0 ? colors_[BackColorInfoText] : 0xE8F4FF);
    fore_ = brushOf(colors_[ForeColor]);
}

QVariant GridControl::rowBack(int pos) const
{
    if (pos < 0 || pos > itemCount())
        return newBack_;
    return (pos % 2) ? oddBack_ : evenBack_;
}

const GridFormatStyle *GridControl::rowStyle(int pos) const
{
    if (!rowStyleHook_ || pos < 1 || pos > itemCount())
        return nullptr;
    const QString key = rowStyleHook_(pos);
    return key.isEmpty() ? nullptr : styles_.item(key);
}

const GridFormatStyle *GridControl::cellStyleAt(int pos, const GridColumn *c) const
{
    if (cellStyleHook_ && pos >= 1 && pos <= itemCount()) {
        const QString key = cellStyleHook_(pos, c);
        if (const GridFormatStyle *s = key.isEmpty() ? nullptr : styles_.item(key))
            return s;
    }
    return rowStyle(pos);
}

void GridControl::setValuePictures(const QHash<int, QImage> &pictures)
{
    valuePictures_.clear();
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        if (it.value().isNull())
            continue;
        // The theme's pictures are drawn on magenta, their see-through colour.
        QPixmap px = QPixmap::fromImage(it.value());
        px.setMask(QBitmap::fromImage(it.value().createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
        valuePictures_.insert(it.key(), px);
    }
    columnChanged(nullptr);
}

QPixmap GridControl::valuePicture(int pos, const ColCache &cc) const
{
    const int i = cc.col->valueList().find(value(pos, cc.col));
    const int image = i >= 0 ? cc.col->valueList().item(i).imageIndex : -1;
    return valuePictures_.value(image);
}

QFont GridControl::styleFont(const QString &style) const
{
    const GridFormatStyle *s = styles_.item(style);
    return s ? s->font(font()) : font();
}

// --- data source -------------------------------------------------------------

void GridControl::setRecordSet(std::shared_ptr<GridRecordSet> rs, bool holdSort)
{
    recordSet_ = std::move(rs);
    if (dataMode_ == 1) {
        source_ = recordSet_ ? std::make_unique<RecordSetRowSource>(recordSet_) : nullptr;
        rebind(holdSort);
    }
}

void GridControl::setVirtualSource(VirtualRowCallbacks cb)
{
    source_ = std::make_unique<VirtualRowSource>(std::move(cb));
}

int GridControl::itemCount() const
{
    if (dataMode_ == 99 || !recordSet_)
        return dataMode_ == 99 ? virtualCount_ : 0;
    return source_ ? source_->rowCount() : 0;
}

void GridControl::setItemCount(int n)
{
    if (dataMode_ != 99)
        return;
    virtualCount_ = qMax(0, n);
    resetOrder();
    headers_.clear();
    groupDataChanged();
    if (!groups_.isEmpty())
        resort();  // the groups stay with the grid
    model_->resetAll();
    if (row_ > virtualCount_)
        row_ = virtualCount_;
    syncViewCurrent();
    if (card_)
        card_->update();
}

void GridControl::resetOrder()
{
    const int n = itemCount();
    order_.resize(n);
    for (int i = 0; i < n; ++i)
        order_[i] = i;
}

void GridControl::rebind(bool holdSort)
{
    if (dataMode_ == 1 && recordSet_ && !source_)
        source_ = std::make_unique<RecordSetRowSource>(recordSet_);
    if (source_)
        source_->columnsChanged();
    ensureLayout();
    textOverride_.clear();
    newLine_.clear();
    rowDirty_ = false;
    resetOrder();
    headers_.clear();
    groupDataChanged();
    if (holdSort && (!sortKeys_.isEmpty() || !groups_.isEmpty())) {
        resort();
    } else {
        sortCol_ = 0;
        sortKeys_.clear();
        if (!groups_.isEmpty())
            resort();  // the groups stay with the grid
    }
    model_->resetAll();
    const int n = itemCount();
    row_ = n > 0 ? 1 : 0;
    if (colView_ < 0 && !viewColumns().isEmpty())
        colView_ = 0;
    syncViewCurrent();
    if (card_)
        card_->update();
}

bool GridControl::commitNewLine()
{
    if (newLine_.isEmpty() || !source_)
        return true;
    const int r = source_->addRow();
    if (r < 0)
        return false;
    if (dataMode_ == 99)
        ++virtualCount_;
    for (auto it = newLine_.constBegin(); it != newLine_.constEnd(); ++it)
        if (GridColumn *c = columns_.item(it.key()))
            source_->setValue(r, *c, it.value());
    if (!source_->commitRow(r)) {
        source_->cancelRow(r);
        return false;
    }
    newLine_.clear();
    const int n = itemCount();
    order_.append(r);
    if (order_.size() != n)
        resetOrder();
    if (!groups_.isEmpty()) {
        // The new row stays last until the next sort; its header rows follow it.
        model_->beginReset();
        buildGroupHeaders();
        model_->endReset();
        syncViewCurrent();
    } else {
        const int mr = modelRowOf(n);
        model_->rowsAdded(mr, mr);
    }
    emit rowCommitted(n);
    return true;
}

bool GridControl::updateRow()
{
    lastCommitError_.clear();
    if (isNewRowPosition(row_)) {
        const bool ok = commitNewLine();
        if (ok)
            rowDirty_ = false;
        else if (source_)
            lastCommitError_ = source_->lastError();
        return ok;
    }
    const int r = sourceRowAt(row_);
    if (r < 0 || !source_) {
        rowDirty_ = false;
        return true;
    }
    if (!source_->commitRow(r)) {
        lastCommitError_ = source_->lastError();
        return false;
    }
    rowDirty_ = false;
    emit rowCommitted(row_);
    return true;
}

bool GridControl::commitCurrentRow()
{
    if (!rowDirty_)
        return true;
    bool cancel = false;
    emit beforeRowCommit(&cancel);
    if (cancel)
        return false;
    const bool wasNew = isNewRowPosition(row_);
    if (!updateRow()) {
        emit rowCommitRefused(lastCommitError_);
        return false;
    }
    emit afterRowCommit(wasNew);
    return true;
}

void GridControl::cancelRowEdit()
{
    endCellEdit(false);
    if (isNewRowPosition(row_)) {
        newLine_.clear();
    } else if (source_) {
        const int r = sourceRowAt(row_);
        if (r >= 0)
            source_->cancelRow(r);
    }
    rowDirty_ = false;
    for (int i = 1; i <= columns_.count(); ++i)
        columns_.item(i)->setChanged(false);
    model_->refreshAll();
    if (card_)
        card_->update();
    emit rowEditCancelled();
}

int GridControl::columnDecimals(const GridColumn *c) const
{
    const int vi = viewIndexOf(c);
    if (vi >= 0)
        return colCache().at(vi).format.maxDecimals();
    return c ? GridFormat(c->format(), false).maxDecimals() : -1;
}

QWidget *GridControl::cellEditor() const
{
    if (view_ == 1 && card_)
        return card_->editor();
    return delegate_ ? delegate_->activeEditor() : nullptr;
}

bool GridControl::endCellEdit(bool commit)
{
    if (view_ == 1 && card_)
        return card_->finishEdit(commit);
    if (!table_ || !delegate_ || !delegate_->activeEditor())
        return true;
    if (commit) {
        if (!table_->finishEdit())
            return false;
    } else {
        QWidget *ed = delegate_->activeEditor();
        QMetaObject::invokeMethod(table_, "closeEditor", Q_ARG(QWidget *, ed),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    }
    table_->setFocus();
    return true;
}

bool GridControl::deleteCurrent()
{
    if (!allowDelete_ || !source_)
        return false;
    const int r = sourceRowAt(row_);
    if (r < 0)
        return false;
    bool cancel = false;
    emit beforeRowDelete(row_, r, &cancel);
    // A handler may have moved the cursor or rebound the grid while it asked.
    if (cancel || !source_ || sourceRowAt(row_) != r)
        return false;
    const int mr = modelRowOf(row_);
    if (!source_->deleteRow(r))
        return false;
    if (dataMode_ == 99)
        virtualCount_ = qMax(0, virtualCount_ - 1);
    order_.removeAt(row_ - 1);
    for (int &o : order_)
        if (o > r)
            --o;
    rowDirty_ = false;
    if (!headers_.isEmpty()) {
        model_->beginReset();
        buildGroupHeaders();
        model_->endReset();
    } else {
        model_->rowsRemoved(mr, mr);
    }
    const int n = itemCount();
    if (row_ > n)
        row_ = n;
    emit rowDeleted(r);
    syncViewCurrent();
    if (card_)
        card_->update();
    return true;
}

// --- settings ------------------------------------------------------------------

void GridControl::setAllowEdit(bool v)
{
    allowEdit_ = v;
    model_->refreshAll();
}

void GridControl::setAllowAddNew(bool v)
{
    if (allowAddNew_ == v)
        return;
    allowAddNew_ = v;
    model_->resetAll();
    syncViewCurrent();
}

void GridControl::setNewRowPos(int p)
{
    if (newRowPos_ == p)
        return;
    newRowPos_ = p;
    model_->resetAll();
    syncViewCurrent();
}

int GridControl::editMode() const
{
    if (view_ == 1)
        return card_ && card_->isEditing() ? 1 : 0;
    return table_->isEditing() ? 1 : 0;
}

void GridControl::setEditMode(int m)
{
    if (m == 0) {
        table_->finishEdit();
        if (card_)
            card_->finishEdit(true);
    } else if (m == 1 && view_ == 1) {
        card_->editCurrent();
    } else if (m == 1 && view_ == 0) {
        const QModelIndex ix = table_->currentIndex();
        if (ix.isValid())
            table_->edit(ix);
    }
}

void GridControl::setView(int v)
{
    if (view_ == v)
        return;
    table_->finishEdit();
    view_ = v;
    layoutDirty_ = true;
    ensureLayout();
    model_->resetAll();
    stack_->setCurrentIndex(v == 1 ? 1 : 0);
    syncViewCurrent();
    emit viewChanged(v);
}

void GridControl::setMultiSelect(bool v)
{
    multiSelect_ = v;
    table_->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void GridControl::setFrozenColumns(int n)
{
    frozenColumns_ = qMax(0, n);
    updateFrozen();
}

void GridControl::updateFrozen()
{
    // The left columns stay in place while the rest scroll: a second view over the
    // same model and selection, laid over the left part of the table.
    if (frozenColumns_ <= 0) {
        if (frozen_)
            frozen_->hide();
        return;
    }
    if (!frozen_) {
        frozen_ = new GridTableView(this);
        frozen_->setParent(table_);
        frozen_->setModel(model_);
        disconnect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
        connect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
        frozen_->setItemDelegate(delegate_);
        frozen_->setSelectionModel(table_->selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameStyle(QFrame::NoFrame);
        connect(table_->verticalScrollBar(), &QAbstractSlider::valueChanged,
                frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateFrozen(); });
    }
    const int cols = model_->columnCount();
    int w = 0;
    for (int i = 0; i < cols; ++i) {
        const bool keep = i < frozenColumns_;
        frozen_->setColumnHidden(i, !keep);
        if (keep) {
            frozen_->setColumnWidth(i, table_->columnWidth(i));
            w += table_->columnWidth(i);
        }
    }
    frozen_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
    frozen_->setGeometry(table_->frameWidth(), table_->frameWidth(), w,
                         table_->viewport()->height() + table_->horizontalHeader()->height());
    frozen_->setStyleSheet(table_->styleSheet());
    frozen_->show();
}

void GridControl::setColor(ColorRole r, long long c)
{
    colors_[r] = c;
    layoutDirty_ = true;
    applyPalette();
    ensureLayout();
}

void GridControl::setGridLines(int v)
{
    gridLines_ = v;
    table_->setShowGrid(v != 0);
}

void GridControl::setGridLineStyle(int v)
{
    gridLineStyle_ = v;
    table_->setGridStyle(v == 2 ? Qt::SolidLine : Qt::DotLine);
}

void GridControl::setBorderStyle(int v)
{
    borderStyle_ = v;
    table_->setFrameShape(v == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void GridControl::setCardWidth(int twips)
{
    cardWidth_ = twips;
    if (card_)
        card_->update();
}

void GridControl::applyPalette()
{
    QPalette pal = table_->palette();
    if (colors_[BackColor] >= 0)
        pal.setColor(QPalette::Base, GridColors::toQColor(colors_[BackColor]));
    if (colors_[ForeColor] >= 0)
        pal.setColor(QPalette::Text, GridColors::toQColor(colors_[ForeColor]));
    if (const GridFormatStyle *s = styles_.item(QStringLiteral("SelectedRow"))) {
        if (s->backColor >= 0)
            pal.setColor(QPalette::Highlight, GridColors::toQColor(s->backColor));
        if (s->foreColor >= 0)
            pal.setColor(QPalette::HighlightedText, GridColors::toQColor(s->foreColor));
    }
    table_->setPalette(pal);
    QString css;
    if (const GridFormatStyle *s = styles_.item(QStringLiteral("SelectedRow"))) {
        QString sel;
        if (s->backColor >= 0)
            sel += QStringLiteral(" selection-background-color: %1;").arg(GridColors::toQColor(s->backColor).name());
        if (s->foreColor >= 0)
            sel += QStringLiteral(" selection-color: %1;").arg(GridColors::toQColor(s->foreColor).name());
        if (!sel.isEmpty())
            css += QStringLiteral("QTableView {") + sel + QStringLiteral(" }");
    }
    if (colors_[GridLinesColor] >= 0)
        css += QStringLiteral("QTableView { gridline-color: %1; }")
                   .arg(GridColors::toQColor(colors_[GridLinesColor]).name());
    if (colors_[BackColorHeader] >= 0 || colors_[ForeColorHeader] >= 0) {
        css += QStringLiteral("QHeaderView::section { padding: 2px 4px; border: 0px; "
                              "border-right: 1px solid #b0b0b0; border-bottom: 1px solid #b0b0b0;");
        if (colors_[BackColorHeader] >= 0)
            css += QStringLiteral(" background-color: %1;").arg(GridColors::toQColor(colors_[BackColorHeader]).name());
        if (colors_[ForeColorHeader] >= 0)
            css += QStringLiteral(" color: %1;").arg(GridColors::toQColor(colors_[ForeColorHeader]).name());
        css += QStringLiteral(" }");
    }
    table_->setStyleSheet(css);
    if (card_)
        card_->update();
}

void GridControl::setRedraw(bool on)
{
    if (!table_)
        return;
    table_->setUpdatesEnabled(on);
    card_->setUpdatesEnabled(on);
}

// --- rows and cells ----------------------------------------------------------------

bool GridControl::newLineShown() const
{
    return view_ == 0 && allowAddNew_ && (newRowPos_ == 0 || newRowPos_ == 1);
}

int GridControl::modelRowOf(int pos) const
{
    const int n = itemCount();
    const int h = int(headers_.size());
    const bool line = newLineShown();
    const bool top = line && newRowPos_ == 0;
    if (pos == -2)
        return n + h + (line ? 1 : 0);
    if (pos == -1)
        return top ? 0 : -1;
    if (line && !top && pos == n + 1)
        return n + h;
    if (pos >= 1 && pos <= n)
        return pos - 1 + (h ? headersUpTo(pos) : 0) + (top ? 1 : 0);
    return -1;
}

int GridControl::posOfModelRow(int r) const
{
    const int n = itemCount();
    const int h = int(headers_.size());
    const bool line = newLineShown();
    if (line && newRowPos_ == 0) {
        if (r == 0)
            return -1;
        --r;
    } else if (line && r == n + h) {
        return n + 1;
    }
    if (h == 0)
        return r + 1;
    // The last header at or above the row: k headers stand before it.
    int lo = 0, hi = h - 1, k = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (headers_.at(mid).firstRow - 1 + mid <= r) {
            k = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (k < 0)
        return r + 1;
    if (headers_.at(k).firstRow - 1 + k == r)
        return 0;  // a group header row
    return r - k;
}

int GridControl::newRowPosition() const
{
    if (!allowAddNew_)
        return 0;
    return newRowPos_ == 0 ? -1 : (newRowPos_ == 1 ? itemCount() + 1 : 0);
}

bool GridControl::isNewRowPosition(int pos) const
{
    const int nr = newRowPosition();
    return nr != 0 && pos == nr;
}

int GridControl::rowTypeAt(int pos) const
{
    if (pos >= 1 && pos <= itemCount())
        return GridCodes::RowRecord;
    if (isNewRowPosition(pos))
        return GridCodes::RowNewRecord;
    return -1;
}

int GridControl::sourceRowAt(int pos) const
{
    const int n = itemCount();
    if (pos < 1 || pos > n)
        return -1;
    if (order_.size() != n)
        const_cast<GridControl *>(this)->resetOrder();
    return order_.at(pos - 1);
}

QVariant GridControl::value(int pos, const GridColumn *c) const
{
    if (!c || !source_)
        return QVariant();
    if (isNewRowPosition(pos))
        return newLine_.value(c->index());
    const int r = sourceRowAt(pos);
    if (r < 0)
        return QVariant();
    return source_->value(r, *c);
}

bool GridControl::setValue(int pos, const GridColumn *c, const QVariant &v)
{
    if (!c || !source_)
        return false;
    if (isNewRowPosition(pos)) {
        newLine_.insert(c->index(), v);
        if (pos == row_)
            rowDirty_ = true;
    } else {
        const int r = sourceRowAt(pos);
        if (r < 0 || !source_->setValue(r, *c, v))
            return false;
        textOverride_.remove((quint64(r) << 16) | quint64(c->index()));
        if (pos == row_)
            rowDirty_ = true;
        else
            source_->commitRow(r);
        if (!headers_.isEmpty()) {
            groupDataChanged();  // captions and sums follow; the row keeps its place until a sort
            table_->viewport()->update();
        }
    }
    const int mr = modelRowOf(pos), vc = viewIndexOf(c);
    if (mr >= 0 && vc >= 0)
        emit model_->dataChanged(model_->index(mr, vc), model_->index(mr, vc));
    if (view_ == 1)
        if (card_)
            card_->update();
    return true;
}

QString GridControl::cellText(int pos, const ColCache &cc) const
{
    if (!textOverride_.isEmpty())
        return displayText(pos, cc.col);
    const QVariant v = value(pos, cc.col);
    if (qx::isEmptyOrNull(v))
        return QString();
    if (cc.password)
        return gctlPasswordMask;
    if (cc.replace) {
        const int k = cc.col->valueList().find(v);
        if (k >= 0)
            return cc.col->valueList().item(k).text;
    }
    return cc.format.text(v);
}

QString GridControl::displayText(int pos, const GridColumn *c) const
{
    if (!c)
        return QString();
    if (!textOverride_.isEmpty()) {
        const int r = sourceRowAt(pos);
        auto it = textOverride_.constFind((quint64(r) << 16) | quint64(c->index()));
        if (r >= 0 && it != textOverride_.constEnd())
            return it.value();
    }
    const QVariant v = value(pos, c);
    if (qx::isEmptyOrNull(v))
        return QString();
    ensureLayout();
    const int vi = viewIndexOf(c);
    if (vi >= 0) {
        const ColCache &cc = cache_.at(vi);
        if (cc.password)
            return gctlPasswordMask;
        if (cc.replace) {
            const int k = c->valueList().find(v);
            if (k >= 0)
                return c->valueList().item(k).text;
        }
        return cc.format.text(v);
    }
    const bool date = c->sortType() == GridCodes::SortDate || c->editType() == GridCodes::EditCalendar;
    return GridFormat(c->format(), date).text(v);
}

void GridControl::setDisplayText(int pos, const GridColumn *c, const QString &t)
{
    const int r = sourceRowAt(pos);
    if (!c || r < 0)
        return;
    textOverride_.insert((quint64(r) << 16) | quint64(c->index()), t);
    if (!headers_.isEmpty())
        groupDataChanged();
    const int mr = modelRowOf(pos), vc = viewIndexOf(c);
    if (mr >= 0 && vc >= 0)
        emit model_->dataChanged(model_->index(mr, vc), model_->index(mr, vc));
}

bool GridControl::editCell(int modelRow, int viewCol, const QVariant &v)
{
    const auto &cache = colCache();
    if (viewCol < 0 || viewCol >= cache.size() || !allowEdit_)
        return false;
    GridColumn *c = cache.at(viewCol).col;
    const int pos = posOfModelRow(modelRow);
    if (pos != row_ && !changeRow(pos))
        return false;
    QVariant nv = v;
    bool cancel = false;
    emit beforeCellCommit(pos, c->index(), value(pos, c), &nv, &cancel);
    if (cancel)
        return false;
    if (!setValue(pos, c, nv)) {
        emit cellValueRefused(c->index(), nv.toString());
        return false;
    }
    c->setChanged(true);
    rowDirty_ = true;
    emit afterCellCommit(c->index());
    emit cellChanged(c->index());
    return true;
}

QList<int> GridControl::selectedPositions() const
{
    QList<int> out;
    if (view_ != 0) {
        if (row_ != 0)
            out.append(row_);
        return out;
    }
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    for (const QModelIndex &ix : rows)
        if (const int p = posOfModelRow(ix.row()))
            out.append(p);
    std::sort(out.begin(), out.end());
    return out;
}

void GridControl::selectPositions(const QList<int> &positions)
{
    QItemSelection sel;
    const int lastCol = model_->columnCount() - 1;
    for (int p : positions) {
        const int mr = modelRowOf(p);
        if (mr >= 0 && lastCol >= 0)
            sel.select(model_->index(mr, 0), model_->index(mr, lastCol));
    }
    table_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

int GridControl::rowHeightPx() const
{
    return table_->verticalHeader()->defaultSectionSize();
}

void GridControl::setRow(int pos)
{
    const int lastCol = col();
    const int last = row_;
    changeRow(pos);
    syncViewCurrent();
    if (row_ != last)
        emit currentCellChanged(last, lastCol);
}

bool GridControl::changeRow(int pos)
{
    if (pos == row_)
        return true;
    const int last = row_;
    // A refused commit keeps the row, its changes and the cursor where they are.
    if (rowDirty_ && !commitCurrentRow())
        return false;
    for (int i = 1; i <= columns_.count(); ++i)
        columns_.item(i)->setChanged(false);
    row_ = pos;
    rowDirty_ = false;
    if (card_)
        card_->update();
    emit rowChanged(last);
    return true;
}

int GridControl::col() const
{
    const GridColumn *c = currentColumn();
    return c ? c->colPosition() : 0;
}

void GridControl::setCol(int pos)
{
    if (pos <= 0) {
        setViewCol(0);
        return;
    }
    const auto &v = viewColumns();
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i)->colPosition() == pos) {
            setViewCol(i + 1);
            return;
        }
}

int GridControl::viewCol() const
{
    const auto &v = viewColumns();
    return (colView_ >= 0 && colView_ < v.size()) ? colView_ + 1 : 0;
}

void GridControl::setViewCol(int viewPos)
{
    const int lastCol = col();
    colView_ = viewPos - 1;
    syncViewCurrent();
    if (card_)
        card_->update();
    if (col() != lastCol)
        emit currentCellChanged(row_, lastCol);
}

GridColumn *GridControl::currentColumn() const
{
    const auto &v = viewColumns();
    return (colView_ >= 0 && colView_ < v.size()) ? v.at(colView_) : nullptr;
}

void GridControl::currentMoved(int modelRow, int viewCol)
{
    if (moving_)
        return;
    const int lastRow = row_, lastCol = col();
    const int pos = posOfModelRow(modelRow);
    if (pos == 0) {
        QTimer::singleShot(0, this, [this] { syncViewCurrent(); });
        return;
    }
    if (!changeRow(pos)) {
        // Back to the row that could not be written, once the view has settled.
        QTimer::singleShot(0, this, [this] { syncViewCurrent(); });
        return;
    }
    colView_ = viewCol;
    if (row_ != lastRow || col() != lastCol)
        emit currentCellChanged(lastRow, lastCol);
}

void GridControl::syncViewCurrent()
{
    if (!table_)
        return;
    const int mr = modelRowOf(row_);
    const int vc = qMax(0, colView_);
    moving_ = true;
    if (mr >= 0 && vc < model_->columnCount())
        table_->setCurrentIndex(model_->index(mr, vc));
    else
        table_->setCurrentIndex(QModelIndex());
    moving_ = false;
    if (card_)
        card_->update();
}

int GridControl::firstRow() const
{
    const int mr = qMax(0, table_->rowAt(0));
    const int h = groupHeaderAt(mr);
    return h >= 0 ? headers_.at(h).firstRow : posOfModelRow(mr);
}

void GridControl::setFirstRow(int pos)
{
    const int mr = modelRowOf(pos);
    if (mr >= 0)
        table_->scrollTo(model_->index(mr, qMax(0, colView_)), QAbstractItemView::PositionAtTop);
}

int GridControl::leftCol() const
{
    return qMax(0, table_->columnAt(0)) + 1;
}

void GridControl::setLeftCol(int pos)
{
    if (pos >= 1 && pos <= model_->columnCount())
        table_->horizontalScrollBar()->setValue(table_->columnViewportPosition(pos - 1)
                                                + table_->horizontalScrollBar()->value());
}

void GridControl::sortByColumn(int colIndex, bool ascending)
{
    if (!columns_.item(colIndex))
        return;
    setSortKeys({SortKey{colIndex, ascending ? 1 : -1}});
}

void GridControl::setSortKeys(const QList<SortKey> &keys)
{
    sortKeys_.clear();
    for (const SortKey &k : keys)
        if (columns_.item(k.colIndex))
            sortKeys_.append(k);
    resort();
}

void GridControl::setGroups(const QList<SortKey> &groups)
{
    groups_.clear();
    for (const SortKey &k : groups)
        if (columns_.item(k.colIndex))
            groups_.append(k);
    resort();
    if (groupBox_) {
        groupBox_->updateGeometry();
        groupBox_->update();
    }
}

namespace {
// One precomputed key per row of a sort column: a number, or a text for the Turkish order.
struct SortCol { bool numeric = false; int order = 1; std::vector<double> num; std::vector<QString> text; };

SortCol sortColOf(const GridRowSource &src, const GridColumn *c, int order, int n)
{
    SortCol col;
    col.numeric = c->sortType() == GridCodes::SortNumeric || c->sortType() >= GridCodes::SortDate;
    col.order = order >= 0 ? 1 : -1;
    if (col.numeric) {
        col.num.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            bool ok = false;
            const double d = gctlNumberKey(src.value(i, *c), &ok);
            col.num[size_t(i)] = ok ? d : -1e300;  // empty cells first
        }
    } else {
        col.text.resize(size_t(n));
        const bool replace = c->replaceValues() && c->hasValueList();
        for (int i = 0; i < n; ++i) {
            const QVariant v = src.value(i, *c);
            if (replace) {
                const int k = c->valueList().find(v);
                col.text[size_t(i)] = k >= 0 ? c->valueList().item(k).text : v.toString();
            } else {
                col.text[size_t(i)] = v.toString();
            }
        }
    }
    return col;
}

int sortCompare(const SortCol &c, int a, int b)
{
    if (c.numeric)
        return c.num[size_t(a)] < c.num[size_t(b)] ? -1 : (c.num[size_t(a)] > c.num[size_t(b)] ? 1 : 0);
    return qx::compareTr(c.text[size_t(a)], c.text[size_t(b)]);
}

// Header rows of the groups over rows in their shown order: a group of a level
// starts where the keys of that level or an outer one change.
QVector<GridControl::GroupHeader> groupHeadersOf(const std::vector<SortCol> &keys, const QVector<int> &order)
{
    QVector<GridControl::GroupHeader> out;
    const int levels = int(keys.size());
    if (levels == 0 || order.isEmpty())
        return out;
    QVector<int> open(levels, -1);   // the header index of each level's current group
    for (int p = 0; p < order.size(); ++p) {
        int from = 0;
        if (p > 0) {
            from = levels;
            for (int l = 0; l < levels; ++l)
                if (sortCompare(keys[size_t(l)], order.at(p - 1), order.at(p)) != 0) {
                    from = l;
                    break;
                }
        }
        for (int l = from; l < levels; ++l) {
            open[l] = int(out.size());
            out.append(GridControl::GroupHeader{l, p + 1, 0});
        }
        for (int l = 0; l < levels; ++l)
            ++out[open[l]].count;
    }
    return out;
}
}  // namespace

void GridControl::resort()
{
    const QList<SortKey> keys = groups_ + sortKeys_;
    sortCol_ = sortKeys_.isEmpty() ? (groups_.isEmpty() ? 0 : groups_.first().colIndex) : sortKeys_.first().colIndex;
    sortAsc_ = sortKeys_.isEmpty() ? (groups_.isEmpty() || groups_.first().order >= 0) : sortKeys_.first().order >= 0;
    if (!source_ || keys.isEmpty()) {
        if (!headers_.isEmpty()) {
            model_->beginReset();
            headers_.clear();
            groupDataChanged();
            model_->endReset();
            syncViewCurrent();
        }
        return;
    }
    const int n = itemCount();
    const int keepSource = sourceRowAt(row_);
    // Header rows come and go with the groups: the view is told of a new row set.
    const bool reset = !headers_.isEmpty() || !groups_.isEmpty();
    if (reset)
        model_->beginReset();
    resetOrder();
    std::vector<SortCol> cols;
    cols.reserve(size_t(keys.size()));
    for (const SortKey &k : keys)
        cols.push_back(sortColOf(*source_, columns_.item(k.colIndex), k.order, n));
    std::stable_sort(order_.begin(), order_.end(), [&cols](int a, int b) {
        for (const SortCol &c : cols) {
            const int cmp = sortCompare(c, a, b);
            if (cmp != 0)
                return c.order * cmp < 0;
        }
        return false;
    });
    cols.resize(size_t(groups_.size()));
    headers_ = groupHeadersOf(cols, order_);
    groupDataChanged();
    if (keepSource >= 0)
        row_ = int(std::find(order_.begin(), order_.end(), keepSource) - order_.begin()) + 1;
    if (reset)
        model_->endReset();
    else
        model_->refreshAll();
    table_->horizontalHeader()->setSortIndicatorShown(!sortKeys_.isEmpty());
    if (!sortKeys_.isEmpty()) {
        const int vi = viewIndexOf(columns_.item(sortKeys_.first().colIndex));
        if (vi >= 0)
            table_->horizontalHeader()->setSortIndicator(vi, sortAsc_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    syncViewCurrent();
}

void GridControl::buildGroupHeaders()
{
    std::vector<SortCol> cols;
    if (source_) {
        const int n = itemCount();
        if (order_.size() != n)
            resetOrder();
        for (const SortKey &k : groups_)
            cols.push_back(sortColOf(*source_, columns_.item(k.colIndex), k.order, n));
    }
    headers_ = groupHeadersOf(cols, order_);
    groupDataChanged();
}

bool GridControl::groupByBoxVisible() const
{
    return groupBox_ && !groupBox_->isHidden();
}

void GridControl::setGroupByBoxVisible(bool v)
{
    if (groupBox_)
        groupBox_->setVisible(v);
}

void GridControl::dropOnGroupBox(int colIndex)
{
    if (!columns_.item(colIndex))
        return;
    for (const SortKey &k : groups_)
        if (k.colIndex == colIndex)
            return;
    bool cancel = false;
    emit groupAddRequested(colIndex, &cancel);
    if (cancel)
        return;
    setGroups(groups_ + QList<SortKey>{{colIndex, 1}});
}

// A header dragged up out of the header row, into the group-by box, carries its column.
bool GridControl::eventFilter(QObject *o, QEvent *e)
{
    if (table_ && o == table_->horizontalHeader()->viewport() && groupByBoxVisible()) {
        QHeaderView *h = table_->horizontalHeader();
        if (e->type() == QEvent::MouseButtonPress) {
            headerPressSection_ = h->logicalIndexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            headerPressSection_ = -1;
        } else if (e->type() == QEvent::MouseMove && headerPressSection_ >= 0
                   && (static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton)
                   && static_cast<QMouseEvent *>(e)->position().y() < 0) {
            const int section = headerPressSection_;
            headerPressSection_ = -1;
            const auto &cols = viewColumns();
            if (section < cols.size()) {
                auto *mime = new QMimeData;
                mime->setData(GridGroupByBox::mimeType(), QByteArray::number(cols.at(section)->index()));
                auto *drag = new QDrag(h);
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void GridControl::groupDataChanged()
{
    if (groupBox_) {
        groupBox_->updateGeometry();
        groupBox_->update();
    }
    headerInfo_.clear();
    headerInfoOk_.fill(false, headers_.size());
}

int GridControl::headersUpTo(int pos) const
{
    const auto it = std::upper_bound(headers_.cbegin(), headers_.cend(), pos,
                                     [](int p, const GroupHeader &h) { return p < h.firstRow; });
    return int(it - headers_.cbegin());
}

int GridControl::groupHeaderModelRow(int h) const
{
    if (h < 0 || h >= headers_.size())
        return -1;
    const bool top = newLineShown() && newRowPos_ == 0;
    return headers_.at(h).firstRow - 1 + h + (top ? 1 : 0);
}

int GridControl::groupHeaderAt(int modelRow) const
{
    if (headers_.isEmpty())
        return -1;
    int r = modelRow - ((newLineShown() && newRowPos_ == 0) ? 1 : 0);
    // The model row of header k is firstRow - 1 + k, rising with k.
    int lo = 0, hi = int(headers_.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (headers_.at(mid).firstRow - 1 + mid <= r) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found >= 0 && headers_.at(found).firstRow - 1 + found == r ? found : -1;
}

GridControl::GroupInfo GridControl::groupHeaderInfo(int h) const
{
    if (h < 0 || h >= headers_.size() || !source_)
        return GroupInfo();
    if (headerInfo_.size() != headers_.size()) {
        headerInfo_.resize(headers_.size());
        headerInfoOk_.fill(false, headers_.size());
    }
    if (headerInfoOk_.at(h))
        return headerInfo_.at(h);
    const GroupHeader &hd = headers_.at(h);
    GroupInfo gi;
    gi.firstRow = hd.firstRow;
    gi.count = hd.count;
    if (hd.level < groups_.size()) {
        const GridColumn *gc = columns_.item(groups_.at(hd.level).colIndex);
        QString value = gc ? displayText(hd.firstRow, gc) : QString();
        if (value.isEmpty() && gc)
            value = gc->groupEmptyStringCaption();
        gi.caption = groupCaptionHook_ ? groupCaptionHook_(hd.level, value, hd.count)
                                       : (gc ? gc->caption().trimmed() : QString()) + QStringLiteral(": ") + value
                                             + QStringLiteral(" (%1 Adet)").arg(hd.count);
    }
    QList<GridColumn *> sumCols;
    for (int i = 1; i <= columns_.count(); ++i)
        if (columns_.item(i)->aggregateFunction() == 2)
            sumCols << columns_.item(i);
    const int n = itemCount();
    for (GridColumn *sc : sumCols) {
        double sum = 0;
        for (int pos = hd.firstRow; pos < hd.firstRow + hd.count && pos <= n; ++pos) {
            bool ok = false;
            const double d = gctlNumberKey(source_->value(sourceRowAt(pos), *sc), &ok);
            if (ok)
                sum += d;
        }
        gi.sums.insert(sc->index(), sum);
    }
    headerInfo_[h] = gi;
    headerInfoOk_[h] = true;
    return gi;
}

QVariant GridControl::groupHeaderData(int modelRow, const ColCache &cc, int role) const
{
    const int h = groupHeaderAt(modelRow);
    if (h < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const GroupInfo gi = groupHeaderInfo(h);
        if (!viewColumns().isEmpty() && viewColumns().first() == cc.col)
            return gi.caption;
        const auto it = gi.sums.constFind(cc.col->index());
        return it == gi.sums.constEnd() ? QVariant() : QVariant(cc.format.text(QVariant(it.value())));
    }
    case Qt::BackgroundRole:
        return QBrush(GridColors::toQColor(colors_[BackColorRowGroup], QColor(0xe4, 0xe9, 0xf2)));
    default:
        return QVariant();
    }
}

QString GridControl::groupStateKey(int h) const
{
    const GroupHeader &hd = headers_.at(h);
    QString key = QString::number(hd.level);
    for (int l = 0; l <= hd.level && l < groups_.size(); ++l) {
        key += QChar(0x1f);
        key += displayText(hd.firstRow, columns_.item(groups_.at(l).colIndex));
    }
    return key;
}

bool GridControl::groupExpanded(int h) const
{
    if (h < 0 || h >= headers_.size())
        return true;
    return groupsCollapsed_ == collapseToggled_.contains(groupStateKey(h));
}

void GridControl::setGroupExpanded(int h, bool expanded)
{
    if (h < 0 || h >= headers_.size() || groupExpanded(h) == expanded)
        return;
    const QString key = groupStateKey(h);
    if (collapseToggled_.contains(key))
        collapseToggled_.remove(key);
    else
        collapseToggled_.insert(key);
    applyCollapsed();
    syncViewCurrent();
}

void GridControl::refreshGroups(bool allCollapsed)
{
    groupsCollapsed_ = allCollapsed;
    collapseToggled_.clear();
    resort();
}

void GridControl::applyCollapsed()
{
    const int rows = model_->rowCount();
    QVector<bool> hide(rows, false);
    bool any = false;
    for (int h = 0; h < headers_.size(); ++h) {
        if (groupExpanded(h))
            continue;
        const GroupHeader &hd = headers_.at(h);
        const int end = hd.firstRow + hd.count;
        for (int p = hd.firstRow; p < end; ++p) {
            const int mr = modelRowOf(p);
            if (mr >= 0 && mr < rows)
                hide[mr] = any = true;
        }
        for (int k = h + 1; k < headers_.size() && headers_.at(k).firstRow < end; ++k) {
            const int mr = groupHeaderModelRow(k);
            if (headers_.at(k).level > hd.level && mr >= 0 && mr < rows)
                hide[mr] = true;
        }
    }
    for (GridTableView *t : {table_, frozen_}) {
        if (!t)
            continue;
        for (int r = 0; r < rows; ++r)
            if (t->isRowHidden(r) != hide[r])
                t->setRowHidden(r, hide[r]);
    }
    // The cursor never rests on a hidden record: the next shown one takes it, else the one before.
    if (!any || row_ < 1 || row_ > itemCount())
        return;
    const int cur = modelRowOf(row_);
    if (cur < 0 || cur >= rows || !hide[cur])
        return;
    const int n = itemCount();
    int to = 0;
    for (int p = row_ + 1; p <= n && !to; ++p)
        if (!hide[modelRowOf(p)])
            to = p;
    for (int p = row_ - 1; p >= 1 && !to; --p)
        if (!hide[modelRowOf(p)])
            to = p;
    if (to) {
        const int lastCol = col(), last = row_;
        if (changeRow(to))
            emit currentCellChanged(last, lastCol);
    }
}

QList<GridControl::GroupInfo> GridControl::groupInfo(int level) const
{
    QList<GroupInfo> out;
    if (level < 0 || level >= groups_.size() || !source_)
        return out;
    for (int h = 0; h < headers_.size(); ++h)
        if (headers_.at(h).level == level)
            out.append(groupHeaderInfo(h));
    return out;
}

void GridControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (frozenColumns_ > 0)
        updateFrozen();
}

#include "moc_GridControl.cpp"
