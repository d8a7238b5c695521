// The wrapper's events, cell validation, keyboard navigation and the
// column-enabling rules (declared in clsGridEX.h).

#include "ui/grid/clsGridEX.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/GridJetExpr.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>

namespace {

// Key codes in the Windows virtual-key numbering, which the wrapper's key events carry instead of
// Qt's. The function keys run on from F1 = 112, so F4 is 115.
enum Vk {
    VkEnter = 13, VkEsc = 27, VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40,
    VkDelete = 46, VkF4 = 115, VkF5 = 116, VkF8 = 119, VkF9 = 120
};

int gexVkOf(const QKeyEvent *e)
{
    // Translates a Qt key to its virtual-key code. The result 0 means the key has no code here, as
    // with Backspace and Tab; keyHook then goes by the event's text.
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return VkEnter;
    case Qt::Key_Escape: return VkEsc;
    case Qt::Key_End: return VkEnd;
    case Qt::Key_Home: return VkHome;
    case Qt::Key_Left: return VkLeft;
    case Qt::Key_Up: return VkUp;
    case Qt::Key_Right: return VkRight;
    case Qt::Key_Down: return VkDown;
    case Qt::Key_Delete: return VkDelete;
    default: break;
    }
    // F5 lies four after F1, so it gives 112 + 4 = 116, which is VkF5.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
        return 112 + (e->key() - Qt::Key_F1);
    // Letters give the upper-case code whether or not Shift is held; the case of what was typed is
    // in the event's text.
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return 'A' + (e->key() - Qt::Key_A);
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
        return '0' + (e->key() - Qt::Key_0);
    return 0;
}

// A character the keyboard typed: printable text with Shift, AltGr or no
// modifier. Ctrl or Alt alone make a command key; Ctrl and Alt together are
// how some systems report AltGr.
bool gexTypedText(const QKeyEvent *e)
{
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    // Shift, keypad and group-switch are masked out before the test. Ctrl+C keeps Ctrl and is a
    // command, while an "@" that arrives with Ctrl+Alt counts as typed.
    const Qt::KeyboardModifiers m =
        e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return m == Qt::NoModifier || m == (Qt::ControlModifier | Qt::AltModifier);
}

int gexShiftOf(Qt::KeyboardModifiers m)
{
    // Bit 1 is Shift and bit 2 is Ctrl, so both together give 3. Alt is not reported.
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0);
}

// Markup for the message box. errRequiredColumn puts the column's caption in place of {caption},
// so that placeholder must stay in the text.
const char *const gexRequiredPage =
    "<Page><TextBlock Cursor='Hand' VerticalAlignment='Center' HorizontalAlignment='Center'>'{caption}' alanı "
    "<Run FontWeight='Bold'>boş bırakılamaz</Run>!...</TextBlock></Page>";
const char *const gexRequiredTitle =
    "<Border Padding='20,5,20,3' VerticalAlignment='Center' BorderBrush='Red' BorderThickness='1'><TextBlock "
    "FontFamily='Lucida Console' FontSize='17' FontWeight='Bold' Foreground='Red' VerticalAlignment='Center' "
    ">DİKKAT!</TextBlock></Border>";

void gexInform(const QString &text, int seconds)
{
    qx::MessageRequest m;
    m.text = text;
    m.icon = qx::IconCritical;
    m.timeoutSeconds = seconds;
    m.source = QStringLiteral("clsGridEX");
    qx::showMessage(m);
}

QString gexOldText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    // Written with 15 digits, as the in-cell editors show numbers, so handlers of beforeColUpdate
    // see 0.3 and not a long binary remainder.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

}  // namespace

// ================================================================ wiring

void clsGridEX::connectGrid()
{
    if (!grid_)
        return;
    // setFormChrome can run this method again for a new window. The grid's old connections go
    // first, or its signals would reach the wrapper twice.
    disconnect(grid_, nullptr, this, nullptr);
    connect(grid_, &GridControl::beforeCellCommit, this, &clsGridEX::onBeforeCellCommit);
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        // A handler of afterColUpdate or the summing may commit another cell. The guard stops that
        // commit from starting a second round inside the first.
        if (afterColUpdateGuard_)
            return;
        afterColUpdateGuard_ = true;
        emit afterColUpdate(colIndex);
        columsSum();
        afterColUpdateGuard_ = false;
    });
    connect(grid_, &GridControl::cellChanged, this, &clsGridEX::onCellChanged);
    connect(grid_, &GridControl::groupAddRequested, this, [this](int colIndex, bool *cancel) {
        if (colIsNotGrouped(colIndex))
            *cancel = true;
    });
    connect(grid_, &GridControl::groupByBoxClicked, this, [this](int colIndex) { groupToggleOrder(colIndex); });
    connect(grid_, &GridControl::currentCellChanged, this, &clsGridEX::onCurrentCellChanged);
    connect(grid_, &GridControl::beforeRowCommit, this, [this](bool *cancel) { emit beforeUpdate(cancel); });
    connect(grid_, &GridControl::afterRowCommit, this, [this](bool) {
        // Marked before afterUpdate is raised, so its handlers already see ubDataChanged_ set.
        if (dataMode() == 99)
            ubDataChanged_ = true;
        emit afterUpdate();
    });
    // A row delete asks the wrapper's handlers first; any of them may keep the row.
    connect(grid_, &GridControl::beforeRowDelete, this, [this](int pos, int sourceRow, bool *cancel) {
        // The two questions are asked in turn: once a beforeDelete handler cancels, beforeDeleteEX
        // is not raised.
        emit beforeDelete(cancel);
        if (!*cancel)
            emit beforeDeleteEX(pos, QVariant(sourceRow), cancel);
    });
    connect(grid_, &GridControl::rowDeleted, this, [this](int) {
        if (dataMode() == 99)
            ubDataChanged_ = true;
        emit afterDelete();
    });
    connect(grid_, &GridControl::rowCommitRefused, this, &clsGridEX::onRowRefused);
    connect(grid_, &GridControl::rowDeleteRefused, this, [](const QString &reason) {
        gexInform(reason.trimmed().isEmpty() ? QStringLiteral("Satır silinemedi!")
                                             : QStringLiteral("Satır silinemedi!\n") + reason.trimmed(), 0);
    });
    connect(grid_, &GridControl::cellValueRefused, this, &clsGridEX::onCellRefused);
    connect(grid_, &GridControl::beforeCellEdit, this, [this](int c, bool *cancel) { emit beforeColEdit(c, cancel); });
    connect(grid_, &GridControl::afterCellEdit, this, [this](int c) { emit afterColEdit(c); });
    connect(grid_, &GridControl::editorOpened, this, &clsGridEX::onEditorOpened);
    connect(grid_, &GridControl::focusLost, this, [this] { emit lostFocus(); });
    grid_->setKeyHook([this](QWidget *editor, QKeyEvent *e) { return keyHook(editor, e); });
    connect(grid_->tableView()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The header reports a place in the view, which viewColumns translates to a column. A
        // click outside the known columns is ignored.
        const auto &cols = grid_->viewColumns();
        if (section < 0 || section >= cols.size())
            return;
        const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
        // Shift gives 1, Ctrl gives 2 and a plain click 0; with both held Shift wins.
        headerClickSort(cols.at(section), (m & Qt::ShiftModifier) ? 1 : ((m & Qt::ControlModifier) ? 2 : 0));
    });
    for (QWidget *w : {static_cast<QWidget *>(grid_->tableView()), static_cast<QWidget *>(grid_->cardView())})
        if (w)
            w->setProperty("quxorOwnEsc", true);
    if (grid_->tableView()) {
        grid_->tableView()->viewport()->removeEventFilter(this);
        grid_->tableView()->viewport()->installEventFilter(this);
    }
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    // The filter moves from the old window to the one the grid is in now. A grid that is itself
    // the top-level window has none to watch, and fitToForm then does nothing.
    watchedWindow_ = grid_->window();
    if (watchedWindow_ && watchedWindow_ != grid_)
        watchedWindow_->installEventFilter(this);
    else
        watchedWindow_ = nullptr;
}

bool clsGridEX::keyHook(QWidget *editor, QKeyEvent *e)
{
    if (retyping_)
        return false;  // the wrapper's own character, already handled
    // A true result means the key is used up and the grid must not see it. A typed key runs
    // through keyDownPart first and typedChar after it; other keys take one of the two.
    int key = gexVkOf(e);
    int shift = gexShiftOf(e->modifiers());
    if (e->type() == QEvent::KeyRelease) {
        // A held key can send releases between its repeats. Acting on them would end the wait for
        // the real key-up that pendingRow_ stands for.
        if (e->isAutoRepeat())
            return false;
        if (!editor)
            gridKeyUp(key, shift);
        emit keyUp(key, shift);
        lastShift_ = 0;
        return false;
    }
    // While onBeforeCellCommit runs the key code is dropped, so an Enter or arrow pressed then
    // starts none of the navigation in gridKeyDown or editorKeyDown.
    if (insideValidation_)
        key = 0;
    // What was typed is decided by the event's text, whatever keys and
    // modifiers gave it: "(" is Shift+8 and "@" AltGr+Q on a Turkish keyboard.
    const bool typed = gexTypedText(e) && !insideValidation_;
    if (typed) {
        // A letter's or digit's key goes down first, as the keyboard sends it.
        if (key != 0 && keyDownPart(editor, key, shift))
            return true;
        // A letter without a code, such as "ğ", has key 0 and comes straight here.
        return typedChar(editor, e);
    }
    if (key == 0 && shift == 0) {
        // A key with neither code nor text is left to the grid.
        if (e->text().isEmpty())
            return false;
        return typedChar(editor, e);  // Backspace, Tab and the like
    }
    return keyDownPart(editor, key, shift);
}

bool clsGridEX::keyDownPart(QWidget *editor, int &key, int &shift)
{
    // Returns true when the key is used up, either by the navigation or by a handler that zeroed
    // it. key and shift are references, so a handler's change holds for the steps after it.
    bool pass = true;
    if (editor) {
        pass = editorKeyDown(editor, key, shift);
    } else {
        // Held Up/Down: position events wait for the key-up.
        if (shift == 0 && pendingRow_ == 0) {
            // Remembers where a held Down or Up began, and just where the row can still move.
            // Going from row 3 to 9 on one held key stays silent in onCurrentCellChanged;
            // gridKeyUp then reports a single change from row 3.
            if (key == VkDown && grid_->row() < grid_->rowCount())
                pendingRow_ = grid_->row();
            else if (key == VkUp && grid_->row() > ((newRowPos() == 0 && allowAddnew()) ? -1 : 1))
                pendingRow_ = grid_->row();
        }
        // Handlers get the key before the navigation does and can stop it by zeroing both values.
        emit keyDownBefore(&key, &shift);
        if (key == 0 && shift == 0)
            return true;
        pass = gridKeyDown(key, shift);
    }
    // keyDown is raised for keys the navigation left alone; a key it has used is not reported
    // here.
    if (pass && key != 0)
        emit keyDown(&key, &shift);
    return !pass || key == 0;
}

bool clsGridEX::typedChar(QWidget *editor, QKeyEvent *e)
{
    // On the grid a character passes keyPressBefore, the type-ahead search, the column's filter
    // and keyPress, in that order. In an open editor just keyPress is asked. Zero at the end means
    // the character is dropped.
    const QString text = e->text();
    const int typedCh = text.at(0).unicode();
    int ch = typedCh;
    if (!editor)
        emit keyPressBefore(&ch);
    if (ch != 0 && !editor && searchKeyTyped(ch)) {
        // Taken by the type-ahead search: the grid itself does nothing with it.
        emit keyPress(&ch);
        return true;
    }
    if (ch != 0 && !editor && grid_->col() == 0 && colMoveFirst_On_KeyPress_) {
        // With no current column there is no cell to type into: the character is spent on moving
        // to the first column.
        colMoveFirst();
        ch = 0;
    }
    // The first character, typed on the grid, opens the editor: the
    // column's kind filters it. In the editor the editor's own rules hold.
    if (ch != 0 && !editor && grid_->currentColumn())
        ch = keyFilter(ch, grid_->currentColumn()->index());
    if (ch != 0)
        emit keyPress(&ch);
    if (ch == 0)
        return true;
    const bool commandMods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // An unchanged, plainly typed character goes on as the event it already is. So does a text of
    // several characters, since ch carries just the first of them.
    if ((ch == typedCh && !commandMods) || text.size() != 1)
        return false;
    // A character changed by the filter or a handler, or one that came with
    // Ctrl+Alt as AltGr: the grid gets it as plainly typed.
    QWidget *target = editor;
    // With no editor open the character goes to the view in use: 0 is the table, otherwise the
    // cards.
    if (!target)
        target = grid_->view() == 0 ? static_cast<QWidget *>(grid_->tableView()) : static_cast<QWidget *>(grid_->cardView());
    if (!target)
        return false;
    // Ctrl and Alt are left out of the new event, so that an "@" typed with AltGr is not taken for
    // a command key.
    QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers() & (Qt::ShiftModifier | Qt::KeypadModifier),
                    QString(QChar(char16_t(ch))), e->isAutoRepeat());
    // keyHook lets events pass while this is set; without it the character would be filtered and
    // reported a second time. sendEvent returns after delivery, so the flag covers exactly this
    // event.
    retyping_ = true;
    QCoreApplication::sendEvent(target, &again);
    retyping_ = false;
    return true;
}

void clsGridEX::setFormChrome(CtlForm *chrome)
{
    chrome_ = chrome;
    // The grid may have been placed in another window since it was wired. Wiring it again moves
    // the window's event filter along.
    if (grid_ && grid_->window() != watchedWindow_)
        connectGrid();
}

void clsGridEX::setFitForm(bool on)
{
    fitForm_ = on;
    if (!on || !grid_)
        return;
    if (QWidget *p = grid_->parentWidget(); p && p->layout())
        p->layout()->removeWidget(grid_);  // a layout would place it again on its next pass
    fitToForm();
}

void clsGridEX::fitToForm()
{
    // A minimized window gives no useful size, so the grid keeps the one it has.
    if (!fitForm_ || !grid_ || !watchedWindow_ || watchedWindow_->isMinimized())
        return;
    // A margin of 45 twips is 3 px at 96 dpi.
    const int m = GridControl::twipsToPx(45);
    // The chrome's inner frame counts when the chrome belongs to the watched window; otherwise the
    // window's whole inside does.
    QRect r = chrome_ && chrome_->OwnerForm() == watchedWindow_
                  ? QRect(chrome_->FrameLeft(), chrome_->FrameTop(), chrome_->FrameWidth(), chrome_->FrameHeight())
                  : watchedWindow_->rect();
    r.adjust(m, m, -m, -m);
    QWidget *p = grid_->parentWidget();
    // The rectangle is in the window's coordinates but setGeometry counts from the parent, so a
    // grid inside a nested container needs the corner translated.
    if (p && p != watchedWindow_)
        r.moveTopLeft(p->mapFrom(watchedWindow_, r.topLeft()));
    // In a window narrower than both margins the size would be negative; it is held at zero.
    grid_->setGeometry(QRect(r.topLeft(), r.size().expandedTo(QSize(0, 0))));
}

bool clsGridEX::ownerClosing()
{
    if (!grid_)
        return true;
    // The window goes: a value the grid refuses was named and goes with it.
    if (grid_->cellEditor())
        (void)grid_->endCellEdit(true);
    // True lets the window close. An unchanged row needs no commit; a changed one must be written
    // first.
    if (!grid_->dataChanged() || grid_->commitCurrentRow()) {
        lytSave();  // the window goes: its grid's arrangement is kept for the next time
        return true;
    }
    // The row cannot be written: the window stays open with the edit kept.
    emit cancelUpdate();
    return false;
}

void clsGridEX::onEditorOpened(QWidget *editor, int)
{
    editor->setProperty("quxorOwnEsc", true);
    // textEdited follows typing and not setText, so filling the editor with the cell's value does
    // not count as the row's first change.
    if (auto *le = qobject_cast<QLineEdit *>(editor))
        connect(le, &QLineEdit::textEdited, this, [this] {
            if (!firstChange_) {
                firstChange_ = true;
                emit firstChangeInRow();
            }
            emit change();
        });
}

void clsGridEX::onRowRefused(const QString &reason)
{
    QString text = QStringLiteral("Satırdaki değişiklikler kaydedilemedi!");
    // A blank reason is left out, so that the message has no empty line in the middle.
    if (!reason.trimmed().isEmpty())
        text += QLatin1Char('\n') + reason.trimmed();
    text += QStringLiteral("\nDeğişiklikler satırda duruyor; düzeltip yeniden deneyin ya da Esc ile vazgeçin.");
    gexInform(text, 0);
}

void clsGridEX::onCellRefused(int colIndex, const QString &text)
{
    // Chooses the message by the column's editor: a calendar column is told the date form, the
    // others get the number message.
    const QString cap = getColCaption(colIndex);
    const GridColumn *c = grid_ ? grid_->columns().item(colIndex) : nullptr;
    if (c && c->editType() == GridCodes::EditCalendar) {
        gexInform(QStringLiteral("'%1' alanına yazılan '%2' geçerli bir tarih değil!\nTarihi gg.aa.yyyy biçiminde yazın.")
                      .arg(cap, text), 0);
        return;
    }
    QString why;
    // The text is parsed once more just to learn why it fails. When the parse succeeds or gives no
    // reason, the extra line is left out.
    const QString reason = !qx::parseAmount(text, nullptr, &why) && !why.isEmpty() ? QLatin1Char('\n') + why : QString();
    gexInform(QStringLiteral("'%1' alanına yazılan '%2' geçerli bir sayı değil!").arg(cap, text) + reason, 0);
}

bool clsGridEX::gridMouseEvent(QEvent *e)
{
    // Callers must pass mouse events, since the cast comes before the type is looked at. The
    // method only raises the wrapper's events and returns false, so the view still handles the
    // mouse itself.
    auto *m = static_cast<QMouseEvent *>(e);
    const int shift = gexShiftOf(m->modifiers());
    const int x = GridControl::pxToTwips(int(m->position().x()));
    const int y = GridControl::pxToTwips(int(m->position().y()));
    // Left is 1, right 2 and middle 4. Press and release pass the one button concerned, a move
    // passes the sum of those held: left and right together give 3.
    auto buttonOf = [](Qt::MouseButtons b) {
        return int((b & Qt::LeftButton) ? 1 : 0) | int((b & Qt::RightButton) ? 2 : 0) | int((b & Qt::MiddleButton) ? 4 : 0);
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const QModelIndex ix = grid_->tableView()->indexAt(m->position().toPoint());
        if (ix.isValid()) {
            // A group header is no cell: clicks on it open no record.
            const bool header = grid_->groupHeaderAt(ix.row()) >= 0;
            // Remembers for the release and the double click whether the press was on a cell; on a
            // group header both stay silent.
            mouseArea_ = header ? 0 : 1;
            if (m->button() == Qt::RightButton)
                emit popupMenuShow(x, y, header ? int(GridCodes::RowGroupHeader)
                                                : grid_->rowTypeAt(grid_->posOfModelRow(ix.row())));
        }
        emit mouseDown(buttonOf(m->button()), shift, x, y);
        break;
    }
    case QEvent::MouseMove:
        emit mouseMove(buttonOf(m->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        emit mouseUp(buttonOf(m->button()), shift, x, y);
        // A clickCell handler may open a dialog that runs its own event loop. The guard keeps a
        // click arriving meanwhile from entering the handler again.
        if (mouseArea_ != 0 && !clickGuard_) {
            clickGuard_ = true;
            emit clickCell();
            clickGuard_ = false;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (mouseArea_ != 0 && grid_->tableView()->indexAt(m->position().toPoint()).isValid() && !dblGuard_) {
            dblGuard_ = true;
            emit dblClickCell();
            dblGuard_ = false;
        }
        // Qt sends one more release after a double click. With the area cleared, that release
        // raises no further clickCell.
        mouseArea_ = 0;
        break;
    default:
        break;
    }
    return false;
}

// ================================================================ validation

void clsGridEX::onBeforeCellCommit(int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel)
{
    // A handler or a reset check box can bring a commit back here while one is being checked; the
    // inner one passes untouched.
    if (insideValidation_)
        return;
    GridColumn *c = grid_ ? grid_->columns().item(colIndex) : nullptr;
    if (!c)
        return;
    insideValidation_ = true;
    // v is the working copy. *value keeps what the editor gave until the end, because the date and
    // blank tests below need its original type.
    QVariant v = convertValue(c, *value);
    if (!firstChange_) {
        firstChange_ = true;
        emit firstChangeInRow();
    }
    if (c->editType() == GridCodes::EditTextBox && c->columnType() != GridCodes::ColCheckBox) {
        QString chars = illegalChars_;
        // Character 30 is removed on top of the configured set, from texts only.
        chars += QChar(30);
        if (v.typeId() == QMetaType::QString)
            v = mdlString::gf_str_removeChars(v, chars);
        if (colIsHesKod(c)) {
            v = mdlTool::gsHesapKodOnar(qx::isEmptyOrNull(v) ? QString() : v.toString());
        } else if (colIsVkn(c)) {
            // The two number checks warn and no more: the message is shown and the value still
            // goes on to be committed.
            QString t = qx::isEmptyOrNull(v) ? QString() : v.toString();
            if (!t.isEmpty() && !mdlTool::gbVergiNoCheck(t))
                gexInform(QStringLiteral("Geçersiz Vergi sicil no!"), 1);
        } else if (colIsTckn(c)) {
            QString t = qx::isEmptyOrNull(v) ? QString() : v.toString();
            if (!t.isEmpty() && mdlMainLibrary::gf_int_tcKimlikNoCheck(t) == 0)
                gexInform(QStringLiteral("Geçersiz TC kimlik no!"), 1);
        }
        // The cut comes after the corrections above, since they can change the length. A maxLength
        // of 0 means no limit, and values that are not text are left whole.
        if (c->maxLength() > 0 && v.typeId() == QMetaType::QString && v.toString().size() > c->maxLength())
            v = v.toString().left(c->maxLength());
    } else if (c->editType() == GridCodes::EditCalendar && !qx::isEmptyOrNull(v)) {
        // The date box gives a day number; a typed text is read by the tolerant reader.
        const int t = value->typeId();
        // Looks at the type the editor gave, not at the converted one: a number is a day number
        // and becomes a date first, a text goes to the reader as it is.
        const bool dayNumber = t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong;
        const QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(dayNumber ? QVariant(qx::dateOfDayNumber(value->toDouble())) : v,
                                                       dateYearChecked_);
        // When the reader finds no date, v stays as convertValue left it.
        if (!qx::isEmptyOrNull(d)) {
            double day = d.typeId() == QMetaType::QDate ? qx::dayNumber(d.toDate()) : d.toDouble();
            // A maxDate_ above 0 is the latest day allowed: with 45000 set, day 45010 is stored as
            // 45000.
            if (maxDate_ > 0 && day > maxDate_)
                day = maxDate_;
            v = day;
        }
    }
    // A text of nothing but spaces that conversion has emptied is stored as null.
    if (qx::isEmptyOrNull(v) && !qx::isEmptyOrNull(*value) && value->typeId() == QMetaType::QString
        && value->toString().trimmed().isEmpty())
        v = QVariant();
    *value = v;
    // Handlers are asked last, when *value already holds the corrected value. insideValidation_ is
    // still set, so a commit they cause is not checked again.
    emit beforeColUpdate(pos, colIndex, gexOldText(oldValue), cancel);
    insideValidation_ = false;
}

bool clsGridEX::colIsRequired(const GridColRef &col) const
{
    // The "(*)" in the caption is the whole mark of a required column, so changing a caption can
    // change what must be filled in.
    const GridColumn *c = col.resolve(grid_);
    return c && c->caption().contains(QStringLiteral("(*)"));
}

int clsGridEX::requiredCheck(const QList<GridColRef> &cols) const
{
    // Works on the current row. Without a list it counts the required columns that are empty; with
    // a list the first column has priority.
    if (!grid_)
        return 0;
    auto empty = [this](GridColumn *c) {
        const QVariant v = grid_->value(grid_->row(), c);
        return qx::isEmptyOrNull(v) || v.toString().isEmpty();
    };
    int n = 0;
    if (cols.isEmpty()) {
        for (int i = 1; i <= grid_->columns().count(); ++i) {
            GridColumn *c = grid_->columns().item(i);
            if (colIsRequired(c) && empty(c))
                ++n;
        }
        return n;
    }
    GridColumn *first = cols.first().resolve(grid_);
    // An empty first column answers 1 at once. For columns A, B, C with B and C empty the result
    // is 2, but with A empty as well it is 1.
    if (first && colIsRequired(first) && empty(first))
        return 1;
    for (int i = 1; i < cols.size(); ++i) {
        GridColumn *c = cols.at(i).resolve(grid_);
        if (c && colIsRequired(c) && empty(c))
            ++n;
    }
    return n;
}

QString clsGridEX::errRequiredColumn(const QString &caption)
{
    return QString::fromUtf8(gexRequiredPage).replace(QStringLiteral("{caption}"), caption);
}

QString clsGridEX::errRequiredTitle()
{
    return QString::fromUtf8(gexRequiredTitle);
}

void clsGridEX::showRequiredField(const GridColRef &col)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    // Tells the key handling in progress not to jump to the first column, so the cursor stays on
    // the field that was named.
    moveFirstCancel_ = true;
    qx::MessageRequest m;
    m.text = errRequiredColumn(c->caption());
    m.title = errRequiredTitle();
    m.isMarkup = true;
    m.icon = qx::IconCritical;
    m.timeoutSeconds = 2;
    m.source = QStringLiteral("clsGridEX");
    qx::showMessage(m);
    const int vi = grid_->viewIndexOf(c);
    // viewIndexOf counts from 0 and setViewCol from 1. A column that is not in the view cannot be
    // moved to.
    if (vi >= 0)
        grid_->setViewCol(vi + 1);
    ensureActiveColVisible();
}

void clsGridEX::setColIsFilterCheck(const GridColRef &col, bool on)
{
    GridColumn *c = col.resolve(grid_);
    if (!c)
        return;
    QString t = c->tag().trimmed();
    // The flag is the tag's fourth character, so a shorter tag is filled up with zeros: "1"
    // becomes "1000", and switching on makes it "1001".
    if (t.size() < 4)
        t = t.leftJustified(4, QLatin1Char('0'));
    t[3] = on ? QLatin1Char('1') : QLatin1Char('0');
    c->setTag(t);
}

int clsGridEX::keyFilter(int ch, int colIndex) const
{
    GridColumn *c = grid_ ? grid_->columns().item(colIndex) : nullptr;
    // Columns that choose from a list take the character unfiltered.
    if (!c || c->editType() == GridCodes::EditDropDown || c->hasValueList())
        return ch;
    int mode = -1;
    // The first matching kind decides, so the order of these tests matters when a column fits
    // several. The sort type is asked when none of them matches.
    if (colIsHesKod(c)) mode = 0;
    else if (colIsBuyukHarf(c)) mode = 8;
    else if (colIsFoldername(c)) mode = 6;
    else if (colIsStandartText(c)) mode = 7;
    else if (colIsNumericDbl(c)) mode = 2;
    else if (colIsNumericLong(c) || colIsVkn(c) || colIsTckn(c)) mode = 1;
    else if (colIsAlfaNumeric(c)) mode = 9;
    else if (colIsPlaka(c)) mode = 10;
    else {
        switch (c->sortType()) {
        case 1: mode = 5; break;
        case 2: mode = 2; break;
        case 3: mode = 3; break;
        case 5: mode = 4; break;
        // A column with no kind and another sort type lets no first character through: 0 drops it
        // in typedChar.
        default: return 0;
        }
    }
    // An amount is typed negative in parentheses, "(1.234,56)", as it is printed.
    if (mode == 2 && (ch == '(' || ch == ')'))
        return ch;
    return mdlTool::giKeyAscii(ch, mode);
}

// ================================================================ changes and position

void clsGridEX::onCellChanged(int colIndex)
{
    if (!firstChange_) {
        firstChange_ = true;
        emit firstChangeInRow();
    }
    GridColumn *c = grid_->columns().item(colIndex);
    if (c) {
        const QVariant v = grid_->value(grid_->row(), c);
        if (c->columnType() == GridCodes::ColCheckBox) {
            QString key = c->key();
            // now is the state after the click, so the state before it is !now.
            const bool now = mdlMainLibrary::gf_bln_toBoolean(v);
            bool cancel = false;
            emit changeCheckBefore(&key, now, &cancel);
            if (cancel) {
                // Back to what it was, without another round of events.
                const bool keep = insideValidation_;
                // onBeforeCellCommit returns at once while this is set. The earlier value is put
                // back instead of false, because this can run inside a check already under way.
                insideValidation_ = true;
                (void)grid_->setValue(grid_->row(), c, QVariant(!now));  // the value it had is never refused
                insideValidation_ = keep;
            } else {
                bool value = now;
                emit changeCheck(&key, &value);
            }
        } else if (c->editType() == GridCodes::EditDropDown || c->hasValueList()) {
            // Places in the value list count from 0 and the event counts from 1. A value that is
            // not in the list raises no changeList.
            const int k = c->valueList().find(v);
            if (k >= 0)
                emit changeList(c, k + 1, v);
        }
        if (!rules_.isEmpty())
            clmnEnbldProcessEX(c->key(), v);
    }
    emit change();
}

void clsGridEX::onCurrentCellChanged(int lastRow, int lastCol)
{
    // Up or Down is being held: gridKeyUp reports the move once, when the key is let go.
    if (pendingRow_ != 0)
        return;
    positionEvents(lastRow, lastCol);
}

void clsGridEX::positionEvents(int lastRow, int lastCol)
{
    // Raises rowColChange first, then colChange, then rowChange. The arguments name the cell that
    // was left; handlers read the new one from the grid.
    const int r = grid_->row(), c = grid_->col();
    if (c != lastColPos_ || r != lastRow || c != lastCol)
        emit rowColChange(lastRow, lastCol);
    if (c != lastCol)
        emit colChange(lastCol);
    if (r != lastRow) {
        // The base values are taken before rowChange, so its handlers already find those of the
        // new row.
        if (isRowValueBase_ || isDefaultValuesCopies_)
            takeRowValueBase();
        firstChange_ = false;
        emit rowChange(lastRow);
    }
    lastColPos_ = c;
    lastRowPos_ = r;
}

// ================================================================ keys

int clsGridEX::getColPos(int which, bool selectableOnly) const
{
    // which selects the goal: 0 the first column, 1 the last, 2 the one before the current and 3
    // the one after it. When there is none, the current position comes back, which the move
    // methods read as no move.
    if (!grid_)
        return 0;
    // Positions are the columns' ColPosition values, hidden columns included,
    // so that they agree with col() and colPosToKey.
    const GridColumns &cols = grid_->columns();
    const int cur = grid_->col();
    // The search starts outside the real positions. With positions 1, 2, 4 in use and 2 current,
    // "after" finds 4. From 4 nothing fits, 2560 stays, and the range test below turns it into the
    // current position.
    int res = (which == 0 || which == 3) ? 2560 : (which == 2 ? -2560 : 0);
    for (int i = 1; i <= cols.count(); ++i) {
        GridColumn *c = cols.item(i);
        const int p = c->colPosition();
        // Separators, hidden columns and columns absent from the view are passed over.
        // Unselectable ones are too when the caller asks for that.
        if (colIsSep(c) || !c->visible() || (selectableOnly && !c->selectable()) || grid_->viewIndexOf(c) < 0)
            continue;
        switch (which) {
        case 0: res = qMin(res, p); break;
        case 1: res = qMax(res, p); break;
        case 2: if (p < cur && p > res) res = p; break;
        case 3: if (p > cur && p < res) res = p; break;
        default: break;
        }
    }
    if (res <= 0 || res > cols.count())
        return cur;
    return res;
}

bool clsGridEX::ColMoveNext()
{
    const int t = getColPos(3);
    // False means there is no further column or no current row. The Enter handling takes it as the
    // end of the line and goes on to the next row.
    if (t == grid_->col() || grid_->row() == 0)
        return false;
    grid_->setCol(t);
    ensureActiveColVisible();
    return true;
}

bool clsGridEX::ColMovePrev()
{
    const int t = getColPos(2);
    if (t == grid_->col() || grid_->row() == 0)
        return false;
    grid_->setCol(t);
    ensureActiveColVisible();
    return true;
}

bool clsGridEX::colMoveFirst()
{
    if (!grid_)
        return false;
    const int t = getColPos(0);
    if (t == grid_->col() || grid_->row() == 0)
        return false;
    // Scrolls fully to the left first, so that columns before the first selectable one come into
    // sight too.
    grid_->setLeftCol(1);
    grid_->setCol(t);
    ensureActiveColVisible();
    return true;
}

bool clsGridEX::colMoveLast()
{
    const int t = getColPos(1);
    if (t == grid_->col() || grid_->row() == 0)
        return false;
    grid_->setCol(t);
    ensureActiveColVisible();
    return true;
}

bool clsGridEX::rowMoveFirst()
{
    const int r = grid_->row();
    if (grid_->rowCount() > 0)
        grid_->setRow(1);
    // Asks the grid where it stands instead of assuming the move worked, since the row may not
    // have been left.
    return grid_->row() != r;
}

bool clsGridEX::rowMoveLast()
{
    const int r = grid_->row();
    if (grid_->rowCount() > 0)
        grid_->setRow(grid_->rowCount());
    return grid_->row() != r;
}

bool clsGridEX::rowMoveNext(bool toNewRow)
{
    const int r = grid_->row();
    // From the new row at the top, which is -1, this takes no step; gridKeyDown handles Down there
    // itself.
    if (r >= 0 && r < grid_->rowCount())
        grid_->setRow(r + 1);
    // r is still the row at the start, so the new row is entered from the last row and not by
    // stepping onto it.
    if (grid_->view() == 0 && r == grid_->rowCount() && newRowPos() == 1 && allowAddnew() && toNewRow)
        grid_->setRow(newRowPosition());
    return grid_->row() != r;
}

bool clsGridEX::rowMovePrev(bool toNewRow)
{
    const int r = grid_->row();
    if (r > 1)
        grid_->setRow(r - 1);
    // The new row above the rows has position -1, so going up from row 1 jumps over 0.
    if (grid_->view() == 0 && r == 1 && newRowPos() == 0 && allowAddnew() && toNewRow)
        grid_->setRow(-1);
    return grid_->row() != r;
}

int clsGridEX::newRowPosition() const
{
    if (!grid_ || !grid_->allowAddNew())
        return 0;
    // With 10 items a new row below them is 11 and one at the top is -1. 0 means there is no new
    // row.
    return newRowPos() == 1 ? grid_->itemCount() + 1 : (newRowPos() == 0 ? -1 : 0);
}

void clsGridEX::ensureActiveColVisible()
{
    if (!grid_ || grid_->view() != 0)
        return;
    // Grid rows and model rows are numbered differently, so the row is translated; viewCol counts
    // from 1 and the model from 0.
    const int mr = grid_->modelRowOf(grid_->row());
    if (mr >= 0 && grid_->viewCol() > 0)
        grid_->tableView()->scrollTo(grid_->model()->index(mr, grid_->viewCol() - 1));
}

bool clsGridEX::commitRow()
{
    return grid_->commitCurrentRow();
}

void clsGridEX::enterAtLastCol(bool raiseEvent)
{
    // A handler can set moveFirstCancel_ through the pointer to keep the cursor in its column. F5
    // in an editor comes here without raising the event.
    if (raiseEvent)
        emit enterInLastCol(&moveFirstCancel_);
    if (grid_->view() != 0) {
        if (!moveFirstCancel_)
            colMoveFirst();
        return;
    }
    const bool onNew = grid_->isNewRowPosition(grid_->row());
    if (onNew) {
        // The count before the commit tells afterwards whether a row was really added.
        const int before = grid_->itemCount();
        if (!commitRow())
            return;
        if (!serialInput_ && grid_->itemCount() > before) {
            // Without serial input the cursor goes to the row just added and keeps its column.
            // Otherwise the grid is rebound or the next new row is made ready.
            grid_->setRow(grid_->itemCount());
        } else if (findNewRec_) {
            grid_->rebind(true);
        } else {
            if (newRowPos() == 1)
                grid_->setRow(newRowPosition());
            if (!moveFirstCancel_)
                colMoveFirst();
        }
        return;
    }
    // On the last row there is nothing to move to, so the row is written where it stands. If that
    // is refused, the cursor stays in its column.
    if (!rowMoveNext(false) && !commitRow())
        return;
    if (!moveFirstCancel_)
        colMoveFirst();
}

bool clsGridEX::gridKeyDown(int &key, int &shift)
{
    // The result says whether the key goes on to the grid. A key used here is also zeroed, which
    // keyDownPart tests.
    bool pass = true;
    GridColumn *cur = grid_->currentColumn();
    const bool table = grid_->view() == 0;
    // Delete is swallowed on a column with a value list, so the cell is not emptied by it.
    if (key == VkDelete && cur && cur->hasValueList()) {
        key = 0;
        return false;
    }
    lastShift_ = shift;
    if (shift == 2) {
        if (key == VkHome || key == VkEnd) {
            // Ctrl+Home and Ctrl+End go to the corner of the table; in card view just the column
            // moves.
            if (table)
                key == VkHome ? rowMoveFirst() : rowMoveLast();
            key == VkHome ? colMoveFirst() : colMoveLast();
            key = 0;
            moveFirstCancel_ = false;
            return false;
        }
    } else if (shift == 0) {
        switch (key) {
        case VkEnter:
            pass = false;
            if (!ColMoveNext())
                enterAtLastCol(true);
            break;
        case VkEsc:
            // A held Esc acts once. Its repeats are swallowed until gridKeyUp clears escDown_, so
            // one long press cannot cancel the row and then close the window.
            if (escDown_) {
                pass = false;
                break;
            }
            escDown_ = true;
            if (chrome_) {
                // With a chrome set, Esc goes on to the window when fastQuit_ is on or the row is
                // unchanged. Otherwise it falls through to cancelling the row.
                bool quit = moveFirstCancel_;
                if (fastQuit_) {
                    (void)grid_->endCellEdit(false);  // a cancel is never refused
                    quit = true;
                } else if (!grid_->dataChanged()) {
                    quit = true;
                }
                // With updateWhenQuit_ on, a changed row is written before the window is told.
                if (quit && updateWhenQuit_ && grid_->dataChanged() && !commitRow()) {
                    pass = false;  // the refused row was named and keeps the window open
                    break;
                }
                if (quit) {
                    // Copies, so that what the chrome does to the key does not change this
                    // method's own values.
                    int k = key, s = shift;
                    chrome_->FormKeyDown(k, s);
                    pass = false;
                    break;
                }
            }
            // The grid cancels the row's changes.
            if (grid_->dataChanged()) {
                grid_->cancelRowEdit();
                pass = false;
            }
            break;
        case VkEnd:
        case VkHome:
            // In the other edit modes Home and End go on to the grid unchanged.
            if (grid_->editMode() == 0) {
                key == VkHome ? colMoveFirst() : colMoveLast();
                pass = false;
            }
            break;
        case VkLeft:
            break;
        case VkUp:
            // In card view Up and Down step through the fields of the card, and Up on the first
            // field is swallowed.
            if (!table) {
                if (grid_->col() == getColPos(0)) {
                    pass = false;
                } else {
                    ColMovePrev();
                    pass = false;
                }
            }
            break;
        case VkDown:
            if (!table) {
                pass = false;
                if (grid_->col() != getColPos(1))
                    ColMoveNext();
            } else if (grid_->isNewRowPosition(grid_->row())) {
                // Down on a new row at the top goes to the first row if there is one. On a new row
                // at the bottom the key is swallowed.
                pass = false;
                if (newRowPos() == 0 && grid_->rowCount() > 0)
                    grid_->setRow(1);
            }
            break;
        case VkF4:
        case VkF8:
            // F8 presses the button of a column that has one, while F4 does so on custom-edit
            // columns only.
            if (cur && cur->buttonStyle() == 1 && (key == VkF8 || cur->editType() == GridCodes::EditCustom)) {
                pass = false;
                if (!buttonGuard_) {
                    // Keeps a key that arrives while the handler runs, say in a dialog it opened,
                    // from pressing the button again.
                    buttonGuard_ = true;
                    emit colButtonClick(cur->index());
                    buttonGuard_ = false;
                }
            }
            break;
        case VkF5:
            if (table && allowEdit()) {
                pass = false;
                if (grid_->isNewRowPosition(grid_->row())) {
                    // Compared after the commit, as in enterAtLastCol, to see whether a row was
                    // added.
                    const int before = grid_->itemCount();
                    if (commitRow()) {
                        if (findNewRec_)
                            grid_->rebind(true);
                        if (!serialInput_ && grid_->itemCount() > before)
                            grid_->setRow(grid_->itemCount());
                        else if (newRowPos() == 1)
                            grid_->setRow(newRowPosition());  // serial input: the next line is typed on a fresh new-row line
                    }
                } else if (!rowMoveNext(false)) {
                    (void)commitRow();  // a refused row was named and stays for mending
                }
                if (!moveFirstCancel_)
                    colMoveFirst();
            }
            break;
        default:
            break;
        }
    }
    if (!pass)
        key = 0;
    // The request to stay in the column lasts for one key press.
    moveFirstCancel_ = false;
    return pass;
}

bool clsGridEX::editorKeyDown(QWidget *editor, int &key, int &shift)
{
    // Keys of an open editor, reached from keyDownPart and from the KeyDown of the numeric/text
    // box. Moves out of the cell first end the edit with endCellEdit(true); when that refuses the
    // value, the cursor stays.
    bool pass = true;
    auto *le = qobject_cast<QLineEdit *>(editor);
    auto *gt = qobject_cast<ctrlGridText *>(editor);
    // The caret and the text the Left and Right tests read.
    const int caret = gt ? gt->SelStart() : (le ? le->cursorPosition() : 0);
    // For an editor of another kind caret and length are both 0, so Left and Right leave the cell
    // at once.
    const int textLen = gt ? int(gt->DisplayValue().size()) : (le ? int(le->text().size()) : 0);
    const bool table = grid_->view() == 0;
    if (shift == 1 && key == VkF9) {
        if (gt && (gt->textType() == ctrlGridText::Numeric || gt->textType() == ctrlGridText::Password
                   || gt->textType() == ctrlGridText::PlainText)) {
            // The calculator's remembered value goes into the editor.
            gt->setValue(MdlWQForm::gHesMak_Deger());
        } else if (le && !GridDelegate::isCustomEditor(editor)) {
            // The grid's own editor: its selected text becomes the remembered value.
            const QVariant n = gridParseNumber(le->selectedText().trimmed());
            // A selection that is no number leaves the remembered value as it was.
            if (n.isValid())
                MdlWQForm::gHesMak_DegerAta(n.toDouble());
        }
        key = 0;
        moveFirstCancel_ = false;
        return false;
    }
    if (shift == 2 && (key == VkHome || key == VkEnd)) {
        if (!grid_->endCellEdit(true)) {
            key = 0;
            moveFirstCancel_ = false;
            return false;
        }
        if (table)
            key == VkHome ? rowMoveFirst() : rowMoveLast();
        key == VkHome ? colMoveFirst() : colMoveLast();
        key = 0;
        moveFirstCancel_ = false;
        return false;
    }
    // Other combinations belong to the editor, such as Shift+Left for selecting.
    if (shift != 0) {
        moveFirstCancel_ = false;
        return true;
    }
    switch (key) {
    case VkEnter:
        pass = false;
        if (!grid_->endCellEdit(true))
            break;  // the value was refused: the cell stays in edit
        if (!ColMoveNext()) {
            // At the last column handlers are told before the row is written, so one that sets
            // moveFirstCancel_ keeps the cursor where it is.
            emit enterInLastCol(&moveFirstCancel_);
            if (grid_->isNewRowPosition(grid_->row())) {
                // After a written new row the cursor goes to the next empty one when new rows are
                // below. A refused row stays current.
                if (commitRow() && newRowPos() == 1)
                    grid_->setRow(newRowPosition());
            } else if (!rowMoveNext(false)) {
                (void)commitRow();  // a refused row was named and stays for mending
            }
            if (!moveFirstCancel_)
                colMoveFirst();
        }
        break;
    case VkEsc:
        pass = false;
        // The numeric/text editor's own cancel: its change is given up.
        if (GridColumn *cur = grid_->currentColumn(); cur && gt)
            cur->setChanged(false);
        (void)grid_->endCellEdit(false);  // a cancel is never refused
        // The closed editor gets its key-up no more: the given-up first change ends here.
        if (!grid_->dataChanged() && firstChange_) {
            // gridKeyUp tests the same flag, so clearing it here keeps cancelUpdate from being
            // raised twice.
            firstChange_ = false;
            emit cancelUpdate();
        }
        break;
    case VkLeft:
        // Left moves inside the text until the caret stands before the first character; then it
        // ends the edit and goes to the column before.
        if (caret == 0) {
            pass = !table;  // in card view the key goes on
            if (grid_->endCellEdit(true))
                ColMovePrev();
            else
                pass = false;
        }
        break;
    case VkRight:
        // In "123" the caret passes the end at 3, and from there Right goes on to the next column.
        if (caret >= textLen) {
            pass = false;
            if (grid_->endCellEdit(true))
                ColMoveNext();
        }
        break;
    case VkUp:
        pass = false;
        if (!grid_->endCellEdit(true))
            break;
        // Up leaves the cell for the row above in the table and for the field before in a card.
        table ? void(rowMovePrev(false)) : void(ColMovePrev());
        break;
    case VkDown:
        pass = false;
        if (!grid_->endCellEdit(true))
            break;
        if (table) {
            rowMoveNext(false);
            if (grid_->isNewRowPosition(grid_->row()) && !moveFirstCancel_)
                colMoveFirst();
        } else {
            ColMoveNext();
        }
        break;
    case VkF5:
        pass = false;
        if (!grid_->endCellEdit(true))
            break;
        if (table) {
            // Treated as Enter on the last column, but without enterInLastCol being raised.
            enterAtLastCol(false);
        } else if (!grid_->isNewRowPosition(grid_->row())) {
            rowMoveNext(false);
        }
        break;
    case VkF4:
    case VkF8:
        // Only the numeric/text editor's own button is pressed from the editor.
        if (GridColumn *cur = grid_->currentColumn(); cur && (gt ? gt->ButtonVisible() : cur->buttonStyle() == 1)) {
            pass = false;
            emit colButtonClick(cur->index());
        }
        break;
    default:
        break;
    }
    if (!pass)
        key = 0;
    moveFirstCancel_ = false;
    return pass;
}

void clsGridEX::gridKeyUp(int key, int shift)
{
    if ((key == VkUp || key == VkDown) && pendingRow_ != 0) {
        const int last = pendingRow_;
        // Cleared before the events, so that a handler that moves the cursor gets its own position
        // events.
        pendingRow_ = 0;
        // The column left is given as 0, so colChange is raised here along with the row's events
        // whenever a column is current.
        positionEvents(last, 0);
        emit selectionChange();
    }
    if (shift != 0)
        return;
    if (key == VkEsc) {
        escDown_ = false;
        // The row was cancelled with Esc on the key-down; its first change is still marked, and
        // cancelUpdate is raised once for it.
        if (!grid_->dataChanged() && firstChange_) {
            firstChange_ = false;
            emit cancelUpdate();
        }
    }
}

// ================================================================ enabling rules

void clsGridEX::clmnEnbldAddEX(const GridColRef &mainCol, const QString &condition, const QStringList &subCols)
{
    GridColumn *m = mainCol.resolve(grid_);
    if (!m)
        return;
    // Columns are kept by index and not by pointer, and looked up afresh when the rule runs. Keys
    // that name no column are left out of the rule.
    EnableRule r{m->index(), condition, {}};
    for (const QString &k : subCols)
        if (GridColumn *s = grid_->columns().item(k))
            r.subs.append(s->index());
    rules_.append(r);
}

void clsGridEX::clmnEnbldProcessEX(const QString &activeKey, const QVariant &activeValue)
{
    GridColumn *m = grid_ ? grid_->columns().item(activeKey) : nullptr;
    if (!m)
        return;
    // Rules run in the order they were added, so when two of them govern the same column the later
    // one decides.
    for (const EnableRule &r : std::as_const(rules_)) {
        if (r.mainIndex != m->index())
            continue;
        const bool on = evalCondition(r.condition, activeKey, activeValue);
        for (int si : r.subs) {
            GridColumn *s = grid_->columns().item(si);
            if (!s)
                continue;
            setColSelectable(s, on);
            emit colEnbldProcess(m, s, on);
        }
    }
}

void clsGridEX::clmnEnbldProcessAll()
{
    if (rules_.isEmpty() || !grid_)
        return;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->visible() && !c->key().isEmpty()) {
            QVariant v = grid_->value(grid_->row(), c);
            // A check box may be stored as a number or a text. As a boolean it reaches the
            // condition as -1 or 0.
            if (c->columnType() == GridCodes::ColCheckBox)
                v = mdlMainLibrary::gf_bln_toBoolean(v);
            clmnEnbldProcessEX(c->key(), v);
        }
    }
}

bool clsGridEX::evalCondition(const QString &condition, const QString &activeKey, const QVariant &activeValue) const
{
    // The whole condition is lowered, and so are text values below, so keys and texts compare
    // without regard to case.
    QString expr = condition.trimmed().toLower();
    // An empty condition counts as not met, so its columns become unselectable.
    if (expr.isEmpty() || !grid_)
        return false;
    // Finds references such as "value( tip )" and captures the key without the blanks around it.
    static const QRegularExpression ref(QStringLiteral("value\\(\\s*([^)]*?)\\s*\\)"));
    QString out;
    qsizetype at = 0;
    auto it = ref.globalMatch(expr);
    while (it.hasNext()) {
        const auto m = it.next();
        out += expr.mid(at, m.capturedStart() - at);
        const QString key = m.captured(1);
        QVariant v;
        // The active column's value comes from the caller, because the cell itself may not hold it
        // yet while an editor is open. An empty "value()" means the active column too.
        if (key.isEmpty() || key == activeKey.toLower()) {
            v = activeValue;
        } else {
            GridColumn *c = nullptr;
            // The key was lowered with the condition, so it is compared with each column's lowered
            // key. A key that names no column makes the condition false.
            for (int i = 1; i <= grid_->columns().count() && !c; ++i)
                if (grid_->columns().item(i)->key().toLower() == key)
                    c = grid_->columns().item(i);
            if (!c)
                return false;
            v = valueC(c);
        }
        // Each value is written into the expression as a literal. For "value(Tip) = 'A'" with the
        // value A the evaluated text is 'a' = 'a'. A quote inside a text is doubled, and an empty
        // value becomes 0.
        QString lit;
        if (qx::isEmptyOrNull(v))
            lit = QStringLiteral("0");
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            lit = QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::Bool)
            lit = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        else if (v.typeId() == QMetaType::QString)
            lit = QLatin1Char('\'') + v.toString().toLower().replace(QLatin1Char('\''), QStringLiteral("''"))
                  + QLatin1Char('\'');
        else
            lit = v.toString();
        out += lit;
        at = m.capturedEnd();
    }
    out += expr.mid(at);
    // Jet semantics, never a database: True is -1, NOT is bitwise, Null is no.
    QString error;
    const QVariant r = gridJetEval(out, &error);
    // A condition that cannot be evaluated counts as not met.
    return error.isEmpty() && gridJetTruth(r);
}
