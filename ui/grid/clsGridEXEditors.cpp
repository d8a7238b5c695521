// The wrapper's in-cell editors of custom-edit columns and maxLenAyar
// (declared in clsGridEX.h).

#include "ui/grid/clsGridEX.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "ui/forms/ctrlGridText.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

namespace {

// A stored cell's text as an editor shows it ("." decimal point kept for numbers).
QString gexEdText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    // Fifteen significant digits hide binary rounding, so a stored 0.1 + 0.2 shows as 0.3.
    // QString::number ignores the user's locale, which keeps the decimal point.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// A mask and its literal text ("_" where the user types) as a Qt input mask.
QString gexInputMask(const QString &mask, const QString &literal)
{
    // Walks the mask position by position. Mask "00/00" with literal "__/__" gives "99\/99;_":
    // four digit places around an escaped slash.
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        // A literal shorter than the mask leaves the remaining positions open for typing.
        const bool input = i < literal.size() ? literal.at(i) == QLatin1Char('_') : true;
        if (!input) {
            out += QLatin1Char('\\');
            out += i < literal.size() ? literal.at(i) : m;
            continue;
        }
        // The digit signs swap places: in a Qt mask 9 demands a digit and 0 lets the place stay
        // blank. For letters and other characters Qt's upper-case sign is the required one and the
        // lower-case sign the optional one.
        switch (m.unicode()) {
        case '0': out += QLatin1Char('9'); break;   // a digit
        case '9': out += QLatin1Char('0'); break;   // a digit or a space
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;   // a letter
        case '?': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;   // a letter or a digit
        case 'a': out += QLatin1Char('n'); break;
        case '&': out += QLatin1Char('X'); break;   // any character
        case 'C': out += QLatin1Char('x'); break;
        default:
            // Escaped, so that a character with a meaning of its own in Qt masks, such as ">", is
            // shown as plain text.
            out += QLatin1Char('\\');
            out += m;
            break;
        }
    }
    // Sets "_" as the blank character. wireMaskEditor and customEditEnd strip that same character
    // from the text, so the three must stay in step.
    return out + QStringLiteral(";_");
}

}  // namespace

// Returns numEditor_ when it is a ctrlGridText, otherwise a box of the wrapper's own, made on
// first need. Without either and without a grid the result is null, so callers must test it.
ctrlGridText *clsGridEX::textEditor()
{
    if (auto *ed = qobject_cast<ctrlGridText *>(numEditor_)) {
        wireTextEditor(ed);
        return ed;
    }
    if (!ownText_ && grid_) {
        ownText_ = new ctrlGridText(grid_->tableView()->viewport());
        ownText_->hide();
    }
    wireTextEditor(ownText_);
    return ownText_;
}

// Works as textEditor does, for the masked box: maskEdit_ comes first, then a lazily made line
// edit on the table's viewport.
QLineEdit *clsGridEX::maskEditor()
{
    if (auto *ed = qobject_cast<QLineEdit *>(maskEdit_)) {
        wireMaskEditor(ed);
        return ed;
    }
    if (!ownMask_ && grid_) {
        ownMask_ = new QLineEdit(grid_->tableView()->viewport());
        ownMask_->setFrame(false);
        ownMask_->hide();
    }
    wireMaskEditor(ownMask_);
    return ownMask_;
}

void clsGridEX::wireTextEditor(ctrlGridText *ed)
{
    // Both editor getters call this on every use. Without the early return the signals would be
    // connected again and one change would be reported several times.
    if (!ed || wiredText_ == ed)
        return;
    // One text editor is wired at a time; changing to another cuts the old one off from the
    // wrapper.
    if (wiredText_)
        disconnect(wiredText_, nullptr, this, nullptr);
    wiredText_ = ed;
    ed->setProperty("quxorOwnKeys", true);
    // Esc in its boxes ends the cell edit before the window's chrome sees it.
    ed->numericBox()->setProperty("quxorOwnEsc", true);
    ed->textBox()->setProperty("quxorOwnEsc", true);
    connect(ed, &ctrlGridText::Change, this, [this, ed] {
        editorChanged(ed->value(), ed->value(), ed->isVisible());
    });
    connect(ed, &ctrlGridText::Cancel, this, [this] {
        if (GridColumn *c = grid_ ? grid_->currentColumn() : nullptr)
            c->setChanged(false);
    });
    connect(ed, &ctrlGridText::ButtonClick, this, [this] {
        if (GridColumn *c = grid_ ? grid_->currentColumn() : nullptr)
            emit colButtonClick(c->index());
    });
    connect(ed, &ctrlGridText::KeyDown, this, [this, ed](int &code, int &shift) {
        // Works on copies: editorKeyDown zeroes k when it has used the key, and a keyDown handler
        // may zero it too. In both cases the editor's own code and shift are cleared. Another
        // non-zero code set by a handler is not passed back.
        int k = code, s = shift;
        const bool pass = editorKeyDown(ed, k, s);
        emit keyDown(&k, &s);
        if (!pass || k == 0) {
            code = 0;
            shift = 0;
        }
    });
    connect(ed, &ctrlGridText::KeyPress, this, [this](int &keyAscii) {
        int ch = keyAscii;
        emit keyPress(&ch);
        keyAscii = ch;
    });
}

void clsGridEX::wireMaskEditor(QLineEdit *ed)
{
    if (!ed || wiredMask_ == ed)
        return;
    if (wiredMask_)
        disconnect(wiredMask_, nullptr, this, nullptr);
    wiredMask_ = ed;
    if (ed != maskEdit_)
        ed->installEventFilter(this);
    // textEdited follows the user's typing and not setText, so loading a cell into the box raises
    // no change.
    connect(ed, &QLineEdit::textEdited, this, [this, ed] {
        // The display text holds the mask's literals and blanks: "12/__" is passed on as "12/".
        const QString t = ed->displayText().remove(QLatin1Char('_'));
        // The rules get the typed text just on a new row below the rows. Elsewhere they get an
        // empty value, which evalCondition writes as 0.
        editorChanged(t, newRowPos() == 1 && grid_->isNewRowPosition(grid_->row()) ? QVariant(t) : QVariant(),
                      ed->isVisible());
    });
}

// The change notification of an editor: on a new row below the rows the value
// reaches the cell at once, elsewhere when the editor closes.
void clsGridEX::editorChanged(const QVariant &newRowValue, const QVariant &ruleValue, bool visible)
{
    if (GridColumn *c = grid_ ? grid_->currentColumn() : nullptr) {
        if (newRowPos() == 1 && grid_->isNewRowPosition(grid_->row()))
            setCellValue(c, newRowValue);
        else
            c->setChanged(visible);
        // firstChange_ makes firstChangeInRow fire once per row; positionEvents clears it when the
        // row changes.
        if (visible && !firstChange_) {
            firstChange_ = true;
            emit firstChangeInRow();
        }
        if (!rules_.isEmpty())
            clmnEnbldProcessEX(c->key(), ruleValue);
    }
    emit change();
}

QWidget *clsGridEX::customEditInit(GridColumn *c, QWidget *parent)
{
    // Picks and fills the editor for the column's kind but leaves it hidden. customEditShow and
    // customEditEnd go by the customKind_ stored here, so this has to run before them.
    if (!grid_ || !c)
        return nullptr;
    const int kind = colCustomType(c);
    customKind_ = kind;
    // Cleared so that the next customEditShow counts as a fresh opening and raises showCustomEdit.
    customShown_ = false;
    const QVariant cell = grid_->value(grid_->row(), c);
    const long long back = GridColors::fromQColor(grid_->tableView()->palette().color(QPalette::Base));
    const long long fore = GridColors::fromQColor(grid_->tableView()->palette().color(QPalette::Text));
    const QFont font = grid_->tableView()->font();
    QWidget *ed = nullptr;
    // Kind 1 is the numeric box and kind 2 the same control as a password box. Kind 3 is the
    // multiple-choice list and kind 4 the masked line.
    if (kind == 1 || kind == 2) {
        ctrlGridText *t = textEditor();
        if (!t)
            return nullptr;
        if (t->parentWidget() != parent)
            t->setParent(parent);
        if (kind == 2) {
            t->setTextType(ctrlGridText::Password);
            t->setMaxLength(c->maxLength());
        } else {
            t->setTextType(ctrlGridText::Numeric);
            // For a number the column's maxLength serves as the largest value, not as a count of
            // characters.
            t->setMaxValue(c->maxLength());
        }
        t->setFont(font);
        // A format may hold several sections; the first is used, so "0.00;-0.00" gives "0.00".
        t->setTextFormat(c->format().section(QLatin1Char(';'), 0, 0));
        t->setButtonVisible(c->buttonStyle() == 1);
        t->setToolTipText(c->headerToolTip());
        QPalette pal = t->palette();
        pal.setColor(QPalette::Base, GridColors::toQColor(back));
        pal.setColor(QPalette::Text, GridColors::toQColor(fore));
        t->setPalette(pal);
        // Events are off while the stored value is loaded, so that filling the box is not taken
        // for an edit.
        t->setEventRaise(false);
        t->setValue(cell);
        t->setEventRaise(true);
        ed = t;
    } else if (kind == 3 && listBox_) {
        QListWidget *lb = listBox_;
        if (lb->parentWidget() != parent)
            lb->setParent(parent);
        lb->raise();
        lb->clear();
        lb->setSelectionMode(QAbstractItemView::MultiSelection);
        const auto &items = c->valueList().items();
        for (const GridValueListItem &it : items) {
            // The list shows the trimmed text, while the value behind it is what the selection
            // below and customEditEnd compare and store.
            auto *li = new QListWidgetItem(it.text.trimmed(), lb);
            li->setData(Qt::UserRole, it.value);
        }
        // Each piece of the cell, in order, is looked for after the last match.
        int from = 0;
        for (const QString &raw : gexEdText(cell).split(QLatin1Char(','))) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                continue;
            // Pieces are expected in list order. With items A, B, C the cell "A , C" selects A,
            // then finds C from there on. In "C , A" the search for A starts at C and selects
            // nothing more.
            for (int i = from; i < lb->count(); ++i)
                if (gexEdText(lb->item(i)->data(Qt::UserRole)) == piece) {
                    lb->item(i)->setSelected(true);
                    from = i;
                    break;
                }
        }
        // NoUpdate gives the keyboard a starting row without touching the selection just restored
        // from the cell.
        if (lb->count() > 0)
            lb->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        lb->setFont(font);
        lb->setToolTip(c->headerToolTip());
        ed = lb;
    } else if (kind == 4) {
        QLineEdit *m = maskEditor();
        if (!m)
            return nullptr;
        if (m->parentWidget() != parent)
            m->setParent(parent);
        // The format of a masked column is "mask|literal", such as "00/00|__/__". With another
        // number of parts the box gets no mask.
        const QStringList parts = c->format().split(QLatin1Char('|'));
        // The mask goes in before the text, because QLineEdit fits a text to the mask in force
        // when it is set.
        m->setInputMask(parts.size() == 2 ? gexInputMask(parts.at(0), parts.at(1)) : QString());
        m->setText(gexEdText(cell));
        // customEditEnd writes back a modified box only, so the loaded text must count as
        // unmodified.
        m->setModified(false);
        m->setFont(font);
        m->setToolTip(c->headerToolTip());
        ed = m;
    }
    // Reached by kind 3 without a list box and by a kind that has no editor here.
    if (!ed)
        return nullptr;
    ed->hide();
    emit initCustomEdit(c->index(), back, fore, font);
    return ed;
}

void clsGridEX::focusGrid()
{
    // With another window in front, or the grid hidden or disabled, closing an editor leaves the
    // focus where it is.
    if (grid_ && grid_->isVisible() && grid_->isEnabled() && grid_->window() == QApplication::activeWindow())
        grid_->setFocus();
}

void clsGridEX::customEditShow(GridColumn *c, const QRect &cell, bool visible)
{
    if (!grid_ || !c)
        return;
    QWidget *ed = nullptr;
    if (customKind_ == 1 || customKind_ == 2)
        ed = textEditor();
    else if (customKind_ == 3)
        ed = listBox_;
    else if (customKind_ == 4)
        ed = maskEditor();
    if (!ed)
        return;
    QRect r = cell;
    if (visible) {
        if (auto *t = qobject_cast<ctrlGridText *>(ed)) {
            // The limit is read again because an initCustomEdit handler may have changed the
            // column since the editor was filled.
            if (customKind_ == 2)
                t->setMaxLength(c->maxLength());
            else
                t->setMaxValue(c->maxLength());
            // A bordered box grows by 10 twips at the sides and 15 above and below, so that its
            // border lies around the cell and not over its text.
            if (t->property("showBorder").toBool())
                r.adjust(-GridControl::twipsToPx(10), -GridControl::twipsToPx(15), GridControl::twipsToPx(10),
                         GridControl::twipsToPx(15));
            t->Move(r.left(), r.top(), r.width(), r.height());
        } else if (customKind_ == 3) {
            const int indent = GridControl::twipsToPx(300);
            // Room for one to eight rows, never less than the present height. Twelve items in a
            // font 16 px high need 8 * (16 + 4) + 6 = 166 px; an empty list counts as one row.
            const int h = qMax(ed->height(), qMin(8, qMax(1, static_cast<QListWidget *>(ed)->count()))
                                                 * (ed->fontMetrics().height() + 4) + 6);
            r = QRect(cell.left() + indent, cell.bottom() + 1, qMax(40, cell.width() - indent), h);
            ed->setGeometry(r);
        } else {
            ed->setGeometry(r);
        }
        customEditState_ = 2;
        ed->raise();
        ed->show();
        if (auto *t = qobject_cast<ctrlGridText *>(ed))
            t->SetFocus();
        else
            ed->setFocus();
    } else {
        customEditState_ = 0;
        ed->hide();
        // Hiding the focused editor would otherwise let Qt hand the focus to some other widget.
        focusGrid();
    }
    if (visible && customShown_)
        return;  // the view placed it again (scroll, resize)
    customShown_ = visible;
    emit showCustomEdit(c->index(), float(GridControl::pxToTwips(r.left())), float(GridControl::pxToTwips(r.top())),
                        float(GridControl::pxToTwips(r.width())), float(GridControl::pxToTwips(r.height())), visible);
}

bool clsGridEX::customEditEnd(GridColumn *c, QVariant *value)
{
    // The return value says whether *value is to be stored. For the list *value is filled even
    // when the answer is false, so go by the return value.
    if (!grid_ || !c)
        return false;
    if (customKind_ == 1 || customKind_ == 2) {
        ctrlGridText *t = textEditor();
        if (!t || !t->changed())
            return false;
        *value = t->value();
        return true;
    }
    if (customKind_ == 3 && listBox_) {
        QStringList picked;
        for (int i = 0; i < listBox_->count(); ++i)
            if (listBox_->item(i)->isSelected())
                picked << gexEdText(listBox_->item(i)->data(Qt::UserRole));
        *value = picked.join(QStringLiteral(" , "));
        if (qx::isEmptyOrNull(grid_->value(grid_->row(), c)) && picked.isEmpty())
            return false;
        // Compares the text as spelled: a stored "1,2" with both items selected becomes "1 , 2"
        // and counts as changed.
        return gexEdText(grid_->value(grid_->row(), c)) != value->toString();
    }
    if (customKind_ == 4) {
        QLineEdit *m = maskEditor();
        if (!m || !m->isModified())
            return false;
        *value = m->displayText().remove(QLatin1Char('_'));
        return true;
    }
    return false;
}

void clsGridEX::customEditEnded(GridColumn *c)
{
    if (!c)
        return;
    // A joined text such as "1 , 3" need not be an entry of the column's value list, so the cell
    // is told to show the stored text itself.
    if (customKind_ == 3 && grid_)
        grid_->setDisplayText(grid_->row(), c, gexEdText(grid_->value(grid_->row(), c)));
    emit endCustomEdit(c->index());
}

void clsGridEX::maxLenAyar(bool allowEditFlag, GridRecordSet *rs)
{
    if (!grid_)
        return;
    GridRecordSet *set = rs ? rs : adoRecordSet().get();
    // The flag lets a caller set the lengths while neither editing nor adding is allowed on the
    // grid.
    if (!set || !(allowEditFlag || allowEdit() || allowAddnew()))
        return;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        // A length already set is kept. Custom-edit columns are passed over because their
        // maxLength can be a largest value, as in customEditInit.
        if (c->dataField().isEmpty() || c->maxLength() != 0 || c->editType() == GridCodes::EditCustom
            || !c->visible() || !c->selectable() || c->hasValueList())
            continue;
        const int f = set->fieldIndex(c->dataField());
        if (f < 0)
            continue;
        const int type = set->fieldType(f);
        const int size = set->fieldSize(f);
        // A size of 0 or less sets nothing, and a maxLength of 0 means no cut in
        // onBeforeCellCommit.
        if ((type == GridDataType::Text || type == 202) && size > 0)
            c->setMaxLength(size);
    }
}
