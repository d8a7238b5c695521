#include "ui/dialogs/FrmWQInputBox.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
constexpr int kIbTwips = 15;
}  // namespace

FrmWQInputBox::FrmWQInputBox(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQInputBox", "Form_Load");
    setObjectName(QStringLiteral("FrmWQInputBox"));
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Giriş")},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), false},
                              {QStringLiteral("Sizable"), false}});
    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QString());
    GridEX1 = new GridControl(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setView(1);
    GridEX1->setDataMode(99);
    GridEX1->setAllowEdit(true);
    gridEX = new clsGridEX(this);
    gridEX->init(GridEX1);
    gridEX->setFormChrome(CtlForm1);
    gridEX->setUbIsData(true);
    cmdOK = new QPushButton(QStringLiteral("&TAMAM"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdExtra = new QPushButton(this);
    cmdExtra->setObjectName(QStringLiteral("cmdExtra"));
    cmdExtra->hide();
    for (QPushButton *b : {cmdOK, cmdCancel, cmdExtra})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &FrmWQInputBox::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmWQInputBox::cmdCancel_Click);
    connect(cmdExtra, &QPushButton::clicked, this, &FrmWQInputBox::cmdExtra_Click);
    connect(CtlForm1, &CtlForm::CloseClick, this, [this] {
        if (!nonClosable_)
            cmdCancel_Click();
    });
    connect(GridEX1, &GridControl::editorOpened, this, &FrmWQInputBox::onEditorOpened);
    connect(GridEX1, &GridControl::cellChanged, this, [this](int colIndex) {
        CheckforRequired();
        if (GridColumn *c = GridEX1->columns().item(colIndex))
            callParent("inputX_Change", Q_ARG(QString, c->key()), Q_ARG(clsGridEX *, gridEX));
    });
    connect(gridEX, &clsGridEX::enterInLastCol, this, [this](bool *moveFirstCancel) {
        *moveFirstCancel = true;
        if (enterInLastCol_ && cmdOK->isVisible() && cmdOK->isEnabled())
            QMetaObject::invokeMethod(this, &FrmWQInputBox::cmdOK_Click, Qt::QueuedConnection);
    });
    connect(gridEX, &clsGridEX::clickCell, this, [this] { callParent("InputX_ClickCell", Q_ARG(clsGridEX *, gridEX)); });
    connect(gridEX, &clsGridEX::colChange, this, [this](int lastCol) {
        callParent("InputX_ColChange", Q_ARG(QString, gridEX->colPosToKey(lastCol)), Q_ARG(clsGridEX *, gridEX));
    });
    connect(gridEX, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        callParent("InputX_ColButtonClick", Q_ARG(QString, gridEX->columnKey(colIndex)), Q_ARG(clsGridEX *, gridEX));
        CheckforRequired();
    });
    connect(gridEX, &clsGridEX::listSelected, this, [this](int colIndex, int listIndex, const QVariant &value) {
        callParent("InputX_ListSelected", Q_ARG(QString, gridEX->columnKey(colIndex)), Q_ARG(int, listIndex),
                   Q_ARG(QVariant, value), Q_ARG(clsGridEX *, gridEX));
    });
    connect(gridEX, &clsGridEX::keyPress, this, [this](int *charCode) {
        callParent("InputX_KeyPress", Q_ARG(QString, currentKey()), Q_ARG(int *, charCode), Q_ARG(clsGridEX *, gridEX));
    });
    connect(gridEX, &clsGridEX::keyDown, this, [this](int *keyCode, int *shift) {
        callParent("InputX_KeyDown", Q_ARG(QString, currentKey()), Q_ARG(int *, keyCode), Q_ARG(int *, shift),
                   Q_ARG(clsGridEX *, gridEX));
    });
    connect(gridEX, &clsGridEX::beforeColUpdate, this,
            [this](int row, int colIndex, const QString &oldValue, bool *cancel) {
                if (!parentForm_ || !hasParentCallback("InputX_BeforeColUpdate"))
                    return;
                bool refused = false;
                // Errors of the callback are ignored: a failed call refuses nothing.
                if (QMetaObject::invokeMethod(parentForm_, "InputX_BeforeColUpdate", Qt::DirectConnection,
                                              Q_RETURN_ARG(bool, refused), Q_ARG(int, row),
                                              Q_ARG(QString, gridEX->columnKey(colIndex)), Q_ARG(QString, oldValue),
                                              Q_ARG(clsGridEX *, gridEX)) &&
                    refused)
                    *cancel = true;
            });
    GridEX1->cardView()->installEventFilter(this);
}

QString FrmWQInputBox::currentKey() const
{
    GridColumn *c = GridEX1->currentColumn();
    return c ? c->key() : QString();
}

bool FrmWQInputBox::hasParentCallback(const char *name) const
{
    if (!parentForm_)
        return false;
    const QMetaObject *mo = parentForm_->metaObject();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
        if (mo->method(i).name() == name)
            return true;
    return false;
}

FrmWQInputBox::~FrmWQInputBox() { parentForm_ = nullptr; }

void FrmWQInputBox::setNonClosable(bool v)
{
    nonClosable_ = v;
    cmdCancel->setEnabled(!v);
    CtlForm1->setButtonClose(!v);
}

void FrmWQInputBox::setCustomRequired(bool v)
{
    customRequired_ = v;
    if (v)
        cmdOK->setEnabled(false);
}

void FrmWQInputBox::setRequired(int field, bool required)
{
    if (field < 1)
        return;
    if (required_.size() <= field)
        required_.resize(field + 1);
    required_[field] = required;
}

bool FrmWQInputBox::callParent(const char *name, QGenericArgument a, QGenericArgument b, QGenericArgument c,
                               QGenericArgument d)
{
    // Callbacks are optional: a window without one simply takes no part.
    if (!hasParentCallback(name))
        return false;
    return QMetaObject::invokeMethod(parentForm_, name, Qt::DirectConnection, a, b, c, d);
}

int FrmWQInputBox::fieldCount() const { return GridEX1->columns().count(); }

bool FrmWQInputBox::fieldFilled(int field) const
{
    GridColumn *col = GridEX1->columns().item(field);
    if (!col)
        return false;
    if (editor_ && editorField_ == field) {
        if (auto *le = qobject_cast<QLineEdit *>(editor_.data()))
            return !le->text().trimmed().isEmpty();
        if (auto *cb = qobject_cast<QComboBox *>(editor_.data()))
            return cb->currentIndex() >= 0;
    }
    const QVariant v = gridEX->ubValues(field, 1);
    if (qx::isEmptyOrNull(v))
        return false;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid();
    return !v.toString().trimmed().isEmpty();
}

void FrmWQInputBox::CheckforRequired()
{
    if (customRequired_)
        return;
    bool ok = true;
    for (int f = 1; f <= fieldCount() && ok; ++f) {
        GridColumn *col = GridEX1->columns().item(f);
        if (!required(f) || (col && col->cardCaption()))
            continue;
        ok = fieldFilled(f);
    }
    cmdOK->setEnabled(ok);
}

void FrmWQInputBox::onEditorOpened(QWidget *editor, int colIndex)
{
    editor_ = editor;
    editorField_ = colIndex;
    if (auto *le = qobject_cast<QLineEdit *>(editor))
        connect(le, &QLineEdit::textChanged, this, &FrmWQInputBox::CheckforRequired);
    else if (auto *cb = qobject_cast<QComboBox *>(editor))
        connect(cb, &QComboBox::currentIndexChanged, this, &FrmWQInputBox::CheckforRequired);
    connect(editor, &QObject::destroyed, this, [this] {
        editorField_ = 0;
        CheckforRequired();
    });
}

bool FrmWQInputBox::eventFilter(QObject *o, QEvent *e)
{
    GridCardView *card = GridEX1->cardView();
    if (o == card && e->type() == QEvent::KeyPress && !card->isEditing()) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString text = k->text();
        // Typing on a line starts its editor with that character, as a cell does.
        if (!text.isEmpty() && text.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            k->key() != Qt::Key_Space) {
            if (GridEX1->col() == 0)
                gridEX->colMoveFirst();
            if (card->editCurrent() && card->editor()) {
                if (auto *le = qobject_cast<QLineEdit *>(card->editor()))
                    le->clear();
                QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), text);
                QApplication::sendEvent(card->editor(), &copy);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmWQInputBox::FormResize(int left, int top, int width, int height)
{
    Q_UNUSED(height)  // the height follows from the fields
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 1024);
    const int w = width > 0 ? width : 400;
    int visible = 0;
    for (int f = 1; f <= fieldCount(); ++f)
        if (GridEX1->columns().item(f)->visible() && !GridEX1->columns().item(f)->cardCaption())
            ++visible;
    const int lineH = GridEX1->cardView()->lineHeight();
    const int btnH = qMax(cmdCancel->sizeHint().height(), 24);
    int cardH = qMax(lineH * (visible + 1) + 12, 1200 / kIbTwips);
    cardH = qMin(cardH, screen.height() - (btnH + 135 / kIbTwips));
    const int gap = 45 / kIbTwips;
    const int fl = CtlForm1->FrameLeft(), ft = CtlForm1->FrameTop();
    const int border = qMax(0, fl - 1);
    const int titleH = ft;
    const int sbarH = CtlForm1->SBarVisible() ? CtlForm1->SBarHeight() : 0;
    const int boxW = w + 2 * gap + 2 * border;
    const int boxH = cardH + titleH + sbarH + border + 2 * gap + btnH + gap;
    const int x = left >= 0 ? left : screen.left() + (screen.width() - boxW) / 2;
    const int y = top >= 0 ? top : screen.top() + (screen.height() - boxH) / 2;
    setFixedSize(boxW, boxH);
    move(x, y);
    GridEX1->setGeometry(fl + gap, ft + gap, w, cardH);
    GridEX1->setCardWidth((w - 8) * kIbTwips);
    const int by = ft + gap + cardH + gap;
    const int okW = qMax(cmdOK->sizeHint().width(), 90), cancelW = qMax(cmdCancel->sizeHint().width(), 90);
    const int extraW = w - (cancelW + okW + 2 * gap);
    cmdExtra->setGeometry(fl + gap, by, qMax(0, extraW), btnH);
    cmdCancel->setGeometry(fl + gap + extraW + gap, by, cancelW, btnH);
    cmdOK->setGeometry(fl + gap + extraW + gap + cancelW + gap, by, okW, btnH);
}

void FrmWQInputBox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    QApplication::restoreOverrideCursor();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    callParent("InputX_FormInit", Q_ARG(clsGridEX *, gridEX));
    if (alwaysOnTop_)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    cmdExtra->setVisible(extraVisible_);
    cmdExtra->setText(extraCaption_);
    CheckforRequired();
    GridEX1->cardView()->setFocus();
    if (firstFocus_ > 0)
        GridEX1->setCol(GridEX1->viewIndexOf(GridEX1->columns().item(firstFocus_)) + 1);
    else if (GridEX1->col() == 0)
        gridEX->colMoveFirst();
    emit opened();
}

void FrmWQInputBox::cmdOK_Click()
{
    if (!cmdOK->isEnabled() || !cmdOK->isVisible())
        return;
    bool cancel = false;
    callParent("inputX_CmdOK_Click", Q_ARG(bool *, &cancel), Q_ARG(clsGridEX *, gridEX));
    if (cancel)
        return;
    if (!GridEX1->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    ifOk_ = true;
    hide();
}

void FrmWQInputBox::cmdCancel_Click()
{
    ifOk_ = false;
    hide();
}

void FrmWQInputBox::cmdExtra_Click()
{
    callParent("InputX_cmdExtra_Click");
    GridEX1->cardView()->setFocus();
}

void FrmWQInputBox::reject()
{
    // Escape and the window's own close: cancel, unless the box may not be closed.
    if (nonClosable_)
        return;
    cmdCancel_Click();
}

#include "moc_FrmWQInputBox.cpp"
