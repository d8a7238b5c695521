/*
 * Couples a QTextEdit with a toolbar in both directions. Toolbar actions, the two combo boxes and
 * the colour button turn into character formats or paragraph alignment on the current selection,
 * while each caret or selection move runs followSelection, which sets the toolbar to match the
 * text. Plain text and RTF are loaded with loading_ raised, so a load neither marks the text as
 * changed nor emits Change. Key presses and mouse releases are picked up by an event filter and
 * offered to the owner as signals before the editor handles them.
 */
#include "ui/forms/CtrlRichEdit.h"

#include "common/formats/RtfText.h"
#include "ui/menus/VirtualKeys.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QIcon letterIcon(const QString &text, QFont::Weight weight, bool italic, bool underline)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Sans"), 10, weight, italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon alignIcon(Qt::Alignment a)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    // Alternating long and short lines imitate a paragraph. A line of 8 starts at x = 2 for left,
    // (16 - 8) / 2 = 4 for centre and 14 - 8 = 6 for right.
    const int widths[] = {12, 8, 12, 8};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = a & Qt::AlignHCenter ? (16 - w) / 2 : (a & Qt::AlignRight) ? 14 - w : 2;
        p.drawLine(x, 3 + i * 3, x + w, 3 + i * 3);
    }
    return QIcon(pm);
}

}  // namespace

CtrlRichEdit::CtrlRichEdit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtrlRichEdit"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    bar_ = new QToolBar(QStringLiteral("Standard"), this);
    bar_->setIconSize(QSize(16, 16));
    auto add = [this](int id, const QString &caption, const QIcon &icon) {
        QAction *a = bar_->addAction(icon, caption);
        a->setCheckable(true);
        a->setToolTip(caption);
        a->setData(id);
        commands_.insert(id, a);
        // triggered comes from a click or a shortcut, not from setChecked. followSelection can
        // therefore set the check marks without running the command again.
        connect(a, &QAction::triggered, this, [this, a] { commandTriggered(a); });
        return a;
    };
    add(IdBold, QStringLiteral("Kalın"), letterIcon(QStringLiteral("K"), QFont::Bold, false, false));
    add(IdItalic, QStringLiteral("İtalik"), letterIcon(QStringLiteral("İ"), QFont::Normal, true, false));
    add(IdUnderline, QStringLiteral("Altı Çizili"), letterIcon(QStringLiteral("A"), QFont::Normal, false, true));
    bar_->addSeparator();
    add(IdLeft, QStringLiteral("Sola Hizala"), alignIcon(Qt::AlignLeft));
    add(IdCenter, QStringLiteral("Ortala"), alignIcon(Qt::AlignHCenter));
    add(IdRight, QStringLiteral("Sağa Hizala"), alignIcon(Qt::AlignRight));
    bar_->addSeparator();
    cmbFontName_ = new QComboBox(bar_);
    cmbFontName_->setObjectName(QStringLiteral("CmbFontName"));
    cmbFontName_->setToolTip(QStringLiteral("Yazı Tipi"));
    cmbFontName_->setMinimumWidth(140);
    bar_->addWidget(cmbFontName_);
    cmbFontSize_ = new QComboBox(bar_);
    cmbFontSize_->setObjectName(QStringLiteral("CmbFontSize"));
    cmbFontSize_->setToolTip(QStringLiteral("Yazı Boyutu"));
    for (int s = 8; s <= 26; s += 2)
        cmbFontSize_->addItem(QString::number(s));
    bar_->addWidget(cmbFontSize_);
    bar_->addSeparator();
    color_ = new QToolButton(bar_);
    color_->setObjectName(QStringLiteral("Color1"));
    color_->setToolTip(QStringLiteral("Renk"));
    color_->setText(QStringLiteral("Renk"));
    bar_->addWidget(color_);
    v->addWidget(bar_);

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAcceptRichText(true);
    Text1->document()->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    // Keys arrive at the editor itself but mouse events at its viewport, so eventFilter has to be
    // installed on both.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    v->addWidget(Text1, 1);
    setFocusProxy(Text1);

    connect(Text1, &QTextEdit::textChanged, this, [this] {
        if (loading_)
            return;
        dirty_ = true;
        emit Change();
    });
    connect(Text1, &QTextEdit::cursorPositionChanged, this, &CtrlRichEdit::followSelection);
    connect(Text1, &QTextEdit::selectionChanged, this, &CtrlRichEdit::followSelection);
    // textActivated fires only when the user picks an entry. The setCurrentText calls in
    // followSelection do not come back here and reformat the text.
    connect(cmbFontName_, &QComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        mergeFormat(f);
    });
    connect(cmbFontSize_, &QComboBox::textActivated, this, [this](const QString &size) {
        QTextCharFormat f;
        f.setFontPointSize(size.toDouble());
        mergeFormat(f);
    });
    connect(color_, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Text1->textColor(), this, QStringLiteral("Renk"));
        if (c.isValid())
            applyColor(c);
    });
}

void CtrlRichEdit::setFonts(const QMap<QString, QString> &fonts)
{
    fonts_ = fonts;
    cmbFontName_->clear();
    cmbFontName_->addItems(fonts.keys());
}

void CtrlRichEdit::setPosition(int v)
{
    position_ = v;
    // 0 top, 1 bottom, 2 left, 3 right, as the toolbar docks.
    auto *lay = static_cast<QVBoxLayout *>(layout());
    // With the bar taken out, the editor is at index 0, so inserting at 1 puts the bar below it
    // and at 0 above it.
    lay->removeWidget(bar_);
    bar_->setOrientation(v == 2 || v == 3 ? Qt::Vertical : Qt::Horizontal);
    lay->insertWidget(v == 1 ? 1 : 0, bar_);
}

QString CtrlRichEdit::Text() const { return Text1->toPlainText(); }

void CtrlRichEdit::setText(const QString &v)
{
    // Replacing the text emits textChanged at once; the flag makes the handler ignore it. It must
    // be lowered again before returning, or later typing would no longer set dirty_.
    loading_ = true;
    Text1->setPlainText(v);
    loading_ = false;
    placeCaretAtEnd();
    dirty_ = false;
}

QByteArray CtrlRichEdit::TextRTF() const { return RtfText::write(*Text1->document()); }

bool CtrlRichEdit::setTextRTF(const QByteArray &rtf)
{
    loading_ = true;
    const bool ok = RtfText::read(rtf, Text1->document());
    loading_ = false;
    // On failure the caret and dirty_ stay as they were, so unsaved changes are still reported as
    // unsaved.
    if (ok) {
        placeCaretAtEnd();
        dirty_ = false;
    }
    return ok;
}

bool CtrlRichEdit::loadFile(const QString &fileName, QString *error)
{
    // A given name is remembered for later calls without one. With no name from either side there
    // is nothing to load, and that counts as success.
    if (!fileName.isEmpty())
        fileName_ = fileName;
    if (fileName_.isEmpty())
        return true;
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("'%1' dosyası okunamadı: %2").arg(fileName_, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (!setTextRTF(bytes)) {
        if (error)
            *error = QStringLiteral("'%1' dosyası zengin metin (RTF) biçiminde değil.").arg(fileName_);
        return false;
    }
    return true;
}

bool CtrlRichEdit::saveFile(const QString &fileName, QString *error)
{
    // Saving under another name leaves fileName_ alone. With no name at all the result is true,
    // but nothing is written and dirty_ keeps its value.
    const QString name = fileName.isEmpty() ? fileName_ : fileName;
    if (name.isEmpty())
        return true;
    // Written beside and renamed, so a failed write keeps the earlier notes.
    QSaveFile f(name);
    // The checks run in this order and stop at the first failure. Only commit puts the new content
    // in place of the old file, so dirty_ may be cleared only after it has succeeded.
    if (!f.open(QIODevice::WriteOnly) || f.write(TextRTF()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("'%1' dosyası yazılamadı: %2").arg(name, f.errorString());
        return false;
    }
    dirty_ = false;
    return true;
}

void CtrlRichEdit::SetFocus()
{
    placeCaretAtEnd();
    Text1->setFocus();
}

// Null for an id that has no action: the font, size and colour ids belong to widgets and are not
// in the map.
QAction *CtrlRichEdit::command(int id) const { return commands_.value(id); }

void CtrlRichEdit::applyColor(const QColor &c)
{
    QTextCharFormat f;
    f.setForeground(c);
    mergeFormat(f);
}

void CtrlRichEdit::commandTriggered(QAction *a)
{
    emit MenuClickBefore(a);
    const int id = a->data().toInt();
    // The action has already toggled when triggered arrives, so this is the state wanted, not the
    // old one. It is read after MenuClickBefore, whose handler may still change it.
    const bool on = a->isChecked();
    QTextCharFormat f;
    switch (id) {
    case IdBold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); mergeFormat(f); break;
    case IdItalic: f.setFontItalic(on); mergeFormat(f); break;
    case IdUnderline: f.setFontUnderline(on); mergeFormat(f); break;
    case IdLeft: Text1->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case IdCenter: Text1->setAlignment(Qt::AlignHCenter); break;
    case IdRight: Text1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    default: break;
    }
    // The three alignment actions are independent check buttons. A click on Left in a left-aligned
    // paragraph unchecks it although the alignment stays, so the marks are set again from the
    // paragraph itself.
    if (id >= IdLeft && id <= IdRight)
        followSelection();
    dirty_ = true;
    emit MenuClickAfter(a);
}

void CtrlRichEdit::mergeFormat(const QTextCharFormat &f)
{
    // This cursor is a copy, so selecting the word under the caret does not show in the editor.
    // The second merge gives the format to text typed next. Merging changes only the properties
    // set in f: switching bold on leaves italic and colour alone.
    QTextCursor c = Text1->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(f);
    Text1->mergeCurrentCharFormat(f);
    dirty_ = true;
}

void CtrlRichEdit::followSelection()
{
    const QTextCursor c = Text1->textCursor();
    // One attribute over the whole selection, or none when it is mixed.
    auto uniform = [&c, this](auto get) -> std::optional<decltype(get(QTextCharFormat()))> {
        if (!c.hasSelection())
            return get(Text1->currentCharFormat());
        QTextCursor probe(Text1->document());
        std::optional<decltype(get(QTextCharFormat()))> value;
        // charFormat describes the character before the position, hence the start + 1. A selection
        // from 3 to 6 probes 4, 5 and 6, which are the characters at 3, 4 and 5.
        for (int pos = c.selectionStart() + 1; pos <= c.selectionEnd(); ++pos) {
            probe.setPosition(pos);
            const auto v = get(probe.charFormat());
            if (value && *value != v)
                return std::nullopt;
            value = v;
        }
        return value;
    };
    // A mixed selection gives no value, and the button then keeps its last state. The same holds
    // for the attributes below.
    if (const auto b = uniform([](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }))
        commands_[IdBold]->setChecked(*b);
    if (const auto i = uniform([](const QTextCharFormat &f) { return f.fontItalic(); }))
        commands_[IdItalic]->setChecked(*i);
    if (const auto u = uniform([](const QTextCharFormat &f) { return f.fontUnderline(); }))
        commands_[IdUnderline]->setChecked(*u);
    if (const auto fam = uniform([](const QTextCharFormat &f) {
            const QStringList l = f.fontFamilies().toStringList();
            return l.isEmpty() ? QString() : l.first();
        });
        fam && !fam->isEmpty())
        cmbFontName_->setCurrentText(*fam);
    // The box is not editable, so a size missing from its list, such as 11, leaves the shown entry
    // unchanged. A size of 0 means the format sets none.
    if (const auto size = uniform([](const QTextCharFormat &f) { return f.fontPointSize(); }); size && *size > 0)
        cmbFontSize_->setCurrentText(QString::number(*size));
    // Alignment belongs to the paragraph with the caret; a selection over several paragraphs is
    // not compared.
    const Qt::Alignment a = Text1->alignment() & Qt::AlignHorizontal_Mask;
    commands_[IdLeft]->setChecked(a & Qt::AlignLeft || a == 0);
    commands_[IdCenter]->setChecked(a & Qt::AlignHCenter);
    commands_[IdRight]->setChecked(a & Qt::AlignRight);
    emit SelChange();
}

void CtrlRichEdit::placeCaretAtEnd()
{
    QTextCursor c = Text1->textCursor();
    c.movePosition(QTextCursor::End);
    Text1->setTextCursor(c);
}

bool CtrlRichEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        int code = VirtualKeys::fromQtKey(ke->key(), ke->modifiers());
        int shift = VirtualKeys::shiftMaskOf(ke->modifiers());
        // The handler gets references and must run directly, because the code is tested right
        // after the signal. Setting it to 0 swallows the key; any other change leaves the original
        // event to go on to the editor.
        emit KeyDown(code, shift);
        if (code == 0) {
            e->accept();
            return true;
        }
    } else if (o == Text1->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        // 1 is left, 2 is right and 4 stands for every other button. The release goes on to the
        // editor whatever the handler does with the values.
        int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 4;
        int shift = VirtualKeys::shiftMaskOf(me->modifiers());
        float x = float(me->position().x()), y = float(me->position().y());
        emit MouseUp(button, shift, x, y);
    }
    return QWidget::eventFilter(o, e);
}

void CtrlRichEdit::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    Text1->setFocus();
}

#include "moc_CtrlRichEdit.cpp"
