#include "ui/grid/GridControl.h"
#include "ui/grid/GridControlSupport.h"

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

QRect GridCardView::fieldRect(const QWidget *window, const GridControl *grid, const QString &field)
{
    GridCardView *card = grid ? grid->cardView() : nullptr;
    const GridColumn *c = grid ? grid->columns().item(field) : nullptr;
    if (!card || !c || !c->visible() || !card->isVisible())
        return {};
    const QRect r = card->valueRect(grid->viewIndexOf(c));
    return r.isEmpty() || !card->rect().intersects(r) ? QRect() : QRect(card->mapTo(window, r.topLeft()), r.size());
}

QRect GridCardView::valueRect(int line) const
{
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    int cardW = width() - 2 * spacing;
    if (!g_->allowCardSizing() || g_->cardWidth() <= 0)
        cardW = qMin(cardW, qMax(200, GridControl::twipsToPx(g_->cardWidth())));
    const int lh = lineHeight();
    const int y = spacing + 1 + lh * (line + 1) - scrollY_;
    const int capW = captionWidth();
    return QRect(spacing + 1 + capW, y, cardW - 2 - capW, lh);
}

int GridCardView::contentHeight() const
{
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    return 2 * spacing + lineHeight() * (int(g_->colCache().size()) + 1) + 2;
}

void GridCardView::setScroll(int y)
{
    const int top = qBound(0, y, qMax(0, contentHeight() - height()));
    if (top == scrollY_)
        return;
    scrollY_ = top;
    if (editor_)
        (void)finishEdit(true);  // an open editor would stay where its line was
    update();
}

void GridCardView::ensureLineVisible(int line)
{
    if (line < 0)
        return;
    const QRect r = valueRect(line);
    const int lh = lineHeight();
    if (r.bottom() >= height())
        setScroll(scrollY_ + r.bottom() - height() + 1 + lh / 2);
    else if (r.top() < lh)
        setScroll(scrollY_ + r.top() - lh);
}

void GridCardView::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0 || contentHeight() <= height()) {
        QWidget::wheelEvent(e);
        return;
    }
    setScroll(scrollY_ - steps * 3 * lineHeight());
    e->accept();
}

void GridCardView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    setScroll(scrollY_);  // kept within the card
}

int GridCardView::lineAt(int y) const
{
    const int spacing = qMax(4, GridControl::twipsToPx(g_->cardSpacing()));
    y += scrollY_;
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
    ensureLineVisible(line);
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
    // Gone from sight now: deleted later, it would show the typed text over
    // the value the commit corrected until then.
    ed->hide();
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
            (void)finishEdit(true);  // a refused value was named by the grid and stays in the editor
            return true;
        }
        if (key == Qt::Key_Escape) {
            (void)finishEdit(false);  // a cancel is never refused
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
            QTimer::singleShot(0, this, [this] { (void)finishEdit(true); });  // a refused value was named by the grid and stays in the editor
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
    p.translate(0, -scrollY_);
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
    if (!finishEdit(true))
        return;  // the refused value stays in its editor, named by the grid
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

#include "moc_GridCardView.cpp"
