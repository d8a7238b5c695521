/*
 * Wraps a HesMakEngine in a fixed-size dialog: the engine holds the number and the memory, the
 * window feeds it keys and shows its state. kKeys describes the button grid, and the constructor
 * fills buttons_ from it. A mouse click goes straight to pressKey(); a keystroke is translated by
 * keyOf() and clicks the matching button, so both take the same path. pressKey() calls refresh(),
 * which reads both labels back from the engine. closeCalc() copies the engine's value into
 * returned_, which gHesapMakinasi() reads once exec() is over.
 */
#include "ui/forms/FrmWQHesMak.h"

#include "common/services/MdlQuxorGenel_Regional.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/menus/VirtualKeys.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using K = HesMakEngine::Key;

namespace {

// One cell of the button grid. The caption is read as UTF-8, since some hold an arrow, a root sign
// or Turkish letters, and the name becomes the button's object name.
struct KeyCap {
    K key;
    const char *caption;
    const char *name;  // the button array and index it stands for
};

// Six rows of five: memory, corrections, then the digits with the operators.
constexpr KeyCap kKeys[6][5] = {
    {{K::MemoryClear, "MC", "CmdMisc5"}, {K::MemoryRecall, "MR", "CmdMisc6"}, {K::MemoryStore, "MS", "CmdMisc7"},
     {K::MemoryAdd, "M+", "CmdMisc8"}, {K::MemorySubtract, "M-", "CmdMisc9"}},
    {{K::Back, "\u2190", "CmdMisc0"}, {K::ClearEntry, "CE", "CmdMisc2"}, {K::ClearAll, "C", "CmdMisc3"},
     {K::Sign, "+/-", "CmdMisc1"}, {K::SquareRoot, "\u221A", "CmdMisc11"}},
    {{K::Digit7, "7", "CmdSayi7"}, {K::Digit8, "8", "CmdSayi8"}, {K::Digit9, "9", "CmdSayi9"},
     {K::Divide, "/", "CmdOpr4"}, {K::Percent, "%", "CmdOpr5"}},
    {{K::Digit4, "4", "CmdSayi4"}, {K::Digit5, "5", "CmdSayi5"}, {K::Digit6, "6", "CmdSayi6"},
     {K::Multiply, "x", "CmdOpr3"}, {K::Square, "x \u00B2", "CmdMisc10"}},
    {{K::Digit1, "1", "CmdSayi1"}, {K::Digit2, "2", "CmdSayi2"}, {K::Digit3, "3", "CmdSayi3"},
     {K::Subtract, "-", "CmdOpr2"}, {K::Integer, "Tam Sayı", "CmdMisc4"}},
    {{K::Digit0, "0", "CmdSayi0"}, {K::Dot, ".", "CmdMisc14"}, {K::Equals, "=", "CmdMisc13"},
     {K::Add, "+", "CmdOpr1"}, {K::Copy, "Kopyala", "CmdMisc12"}},
};

// The keyboard of the window: Windows key codes as the chrome sees them.
K keyOf(int vk, int shift)
{
    if (shift == 0) {
        // Digits are mapped by offset: '7' is 55 and '0' is 48, so the result is Digit0 + 7. This
        // holds only while Digit0 to Digit9 are consecutive in HesMakEngine::Key.
        if (vk >= '0' && vk <= '9')
            return K(int(K::Digit0) + vk - '0');
        if (vk >= VirtualKeys::VK_NUMPAD0 && vk <= VirtualKeys::VK_NUMPAD0 + 9)
            return K(int(K::Digit0) + vk - VirtualKeys::VK_NUMPAD0);
        switch (vk) {
        case VirtualKeys::VK_ADD: return K::Add;
        case VirtualKeys::VK_SUBTRACT: return K::Subtract;
        case VirtualKeys::VK_MULTIPLY: return K::Multiply;
        case VirtualKeys::VK_DIVIDE: return K::Divide;
        case 45: return K::Percent;   // Insert
        case 8: return K::Back;
        case 13: return K::Equals;
        case 33: return K::Square;    // Page Up
        case 34: return K::SquareRoot;
        case 35: return K::Sign;      // End
        case 36: return K::Integer;   // Home
        case 46: return K::ClearAll;  // Delete
        case VirtualKeys::VK_DECIMAL:
        case 188:  // ",", the decimal key of a Turkish keyboard
        case 190: return K::Dot;
        default: return K::None;
        }
    }
    // Key 46 means ClearAll without a modifier and ClearEntry with mask 1. Other modified keys,
    // such as a digit with mask 1, come out as None.
    if (shift == 1 && vk == 46)
        return K::ClearEntry;
    if (shift == 2 && vk == 'C')
        return K::Copy;
    return K::None;
}

}  // namespace

FrmWQHesMak::FrmWQHesMak(QWidget *parent)
    : QDialog(parent), engine_(MdlQuxorGenel::regionalFormat().decimalSymbol)
{
    setObjectName(QStringLiteral("FrmWQHesMak"));
    setProperty("HelpContextID", 1000500);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Hesap Makinesi")},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), false},
                              {QStringLiteral("ButtonMenu"), false},
                              {QStringLiteral("Sizable"), false},
                              {QStringLiteral("SBarVisible"), false},
                              {QStringLiteral("PressEscToFormClose"), true}});

    content_ = new QWidget(this);
    auto *v = new QVBoxLayout(content_);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto *top = new QHBoxLayout;
    lblMemo_ = new QLabel(content_);
    lblMemo_->setObjectName(QStringLiteral("LblMemo"));
    lblMemo_->setFixedWidth(40);
    lblMemo_->setAlignment(Qt::AlignCenter);
    lblOut_ = new QLabel(content_);
    lblOut_->setObjectName(QStringLiteral("LblOut"));
    lblOut_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f(QStringLiteral("Verdana"), 12, QFont::Bold);
    lblOut_->setFont(f);
    lblOut_->setAutoFillBackground(true);
    lblOut_->setStyleSheet(QStringLiteral("QLabel#LblOut { color: #00008b; background: white; border: 1px solid #7f9db9; padding: 4px; }"));
    lblOut_->setMinimumHeight(34);
    top->addWidget(lblMemo_);
    top->addWidget(lblOut_, 1);
    v->addLayout(top);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            const KeyCap &k = kKeys[r][c];
            auto *b = new QPushButton(QString::fromUtf8(k.caption), content_);
            b->setObjectName(QString::fromLatin1(k.name));
            // A click must not take the focus from PicFocus, or later keystrokes would go to the
            // button first.
            b->setFocusPolicy(Qt::NoFocus);
            // Push buttons in a dialog are auto-default otherwise, and Enter could then press one
            // of them instead of counting as Equals.
            b->setAutoDefault(false);
            b->setMinimumSize(k.key == K::Integer || k.key == K::Copy ? 72 : 48, 30);
            // The array has None entries, so None has to come after the real keys in the
            // enumeration. A key that keyOf() can return needs a cell in kKeys, because
            // keyPressEvent() clicks buttons_[key] directly.
            buttons_[k.key] = b;
            const K key = k.key;
            connect(b, &QPushButton::clicked, this, [this, key] { pressKey(key); });
            grid->addWidget(b, r, c);
        }
    v->addLayout(grid);

    // Keeps the focus so that every key reaches the window's key handler.
    PicFocus = new QWidget(content_);
    PicFocus->setObjectName(QStringLiteral("PicFocus"));
    PicFocus->setFocusPolicy(Qt::StrongFocus);
    PicFocus->setFixedSize(1, 1);
    // Focus given to the dialog lands on PicFocus, which does not handle keys itself, so they
    // travel up to the dialog's keyPressEvent().
    setFocusProxy(PicFocus);

    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QStringLiteral("Araçlar\\Hesap Makinası"));
    connect(CtlForm1, &CtlForm::Resize, this, &FrmWQHesMak::layoutContent);
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQHesMak::closeCalc);

    const QSize inner = content_->sizeHint();
    // The left inset also serves for the right and bottom edges: content of 300 by 250 with a left
    // inset of 4 and a top of 28 gives 308 by 282. The size is fixed only after this.
    resize(inner.width() + CtlForm1->FrameLeft() * 2, inner.height() + CtlForm1->FrameTop() + CtlForm1->FrameLeft());
    setFixedSize(size());
    layoutContent();
    lblMemo_->setText(MarkupRenderer::toRichText(memoMarkup(false)));
    refresh();
}

QString FrmWQHesMak::memoMarkup(bool shown)
{
    return QStringLiteral("<Border BorderThickness='%1' BorderBrush='DodgerBlue' Margin='0, 0, 2, 2'><StackPanel "
                          "Orientation='Vertical'><Border Width='32' /><TextBlock TextAlignment='Center' "
                          "FontWeight='Bold' FontSize='15' Foreground='Red' Text='%2'/></StackPanel></Border>")
        .arg(shown ? 1 : 0)
        .arg(shown ? QStringLiteral("M") : QString());
}

void FrmWQHesMak::setHesMak_Deger(double v)
{
    engine_.setValue(v);
    // Set here too, so that HesMak_Deger() returns the given value while the window is still open.
    returned_ = v;
    refresh();
}

// None is the array's length, so it and anything beyond yields null instead of reading past the
// end.
QPushButton *FrmWQHesMak::button(HesMakEngine::Key key) const { return key < K::None ? buttons_[key] : nullptr; }

void FrmWQHesMak::keyPressEvent(QKeyEvent *e)
{
    const int vk = VirtualKeys::fromQtKey(e->key(), e->modifiers());
    const K key = keyOf(vk, VirtualKeys::shiftMaskOf(e->modifiers()));
    if (key != K::None) {
        // The key presses its button, which then acts as a click.
        buttons_[key]->click();
        e->accept();
        return;
    }
    // Enter and Esc must not end the dialog by QDialog's own rules.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// QDialog calls this when the window is closed by its own rules; going through closeCalc() keeps
// the shown value and ends with Accepted.
void FrmWQHesMak::reject() { closeCalc(); }

void FrmWQHesMak::pressKey(HesMakEngine::Key key)
{
    engine_.press(key);
    // The engine has to process Copy first, as its text is read afterwards. When it has none, the
    // clipboard keeps what it held.
    if (key == K::Copy && !engine_.clipboardText().isEmpty())
        QGuiApplication::clipboard()->setText(engine_.clipboardText());
    refresh();
    PicFocus->setFocus();
}

void FrmWQHesMak::refresh()
{
    lblOut_->setText(engine_.display());
    lblMemo_->setText(MarkupRenderer::toRichText(memoMarkup(engine_.memoryShown())));
}

void FrmWQHesMak::layoutContent()
{
    content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

void FrmWQHesMak::closeCalc()
{
    // Stored before done(), because done() ends exec() and the launcher reads the value right
    // after.
    returned_ = engine_.value();
    done(QDialog::Accepted);
}

namespace MdlWQForm {

void gHesapMakinasi(QWidget *owner)
{
    FrmWQHesMak f(owner);
    f.setHesMak_Deger(gHesMak_Deger());
    f.exec();
    gHesMak_DegerAta(f.HesMak_Deger());
}

}  // namespace MdlWQForm

#include "moc_FrmWQHesMak.cpp"
