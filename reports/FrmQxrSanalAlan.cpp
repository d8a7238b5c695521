/*
 * Lets the user name a virtual field and write its formula, typing it or picking fields and
 * operations from two lists. The opener sets the mode, name, formula, fields and target first;
 * exec() or the first show then runs load() once to fill the controls. Any edit clears valid_, and
 * leaving the formula box or pressing Enter in it runs checkFormula() to set it again. ok() passes
 * a named and valid field to the VirtualFieldTarget and closes; the other ways out go through
 * cancel(), which marks the dialog as cancelled.
 */
#include "reports/FrmQxrSanalAlan.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Expression.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/clsQuxorForm.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

// A pixel is 15 twips at 96 dpi: 8460 / 15 = 564, and 6036 / 15 = 402.4, cut to 402.
constexpr int saWidth = 564;   // 8460 twips
constexpr int saHeight = 402;  // 6036 twips
constexpr int saGap = 6;

QFont saFixedFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(10);
    return f;
}

// Plain Enter on either key block. With Shift or Ctrl held it is not taken, so Shift+Enter still
// breaks the line in the formula box; checkFormula joins the lines again.
bool saIsEnter(const QKeyEvent *k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

// The texts are inserted as they stand: operators bring their own trailing space, and functions
// end in "()" so that insertPick can put the caret between the brackets.
const QStringList &saOperations()
{
    static const QStringList ops{QStringLiteral("+ "),       QStringLiteral("- "),         QStringLiteral("* "),
                                 QStringLiteral("/ "),       QStringLiteral("^ "),         QStringLiteral("MUTLAK()"),
                                 QStringLiteral("KAREKÖK()"), QStringLiteral("UZUNLUK()"), QStringLiteral("EĞER()"),
                                 QStringLiteral("SIRA_NO()")};
    return ops;
}

}  // namespace

FrmQxrSanalAlan::FrmQxrSanalAlan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrSanalAlan"));
    setModal(true);
    resize(saWidth, saHeight);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Sanal Alan Ayarla")},
                             {QStringLiteral("StartupPosition"), 2},
                             {QStringLiteral("Sizable"), false},
                             {QStringLiteral("SBarVisible"), false},
                             {QStringLiteral("ButtonMenu"), false},
                             {QStringLiteral("ButtonMin"), false},
                             {QStringLiteral("ButtonMaxNorm"), false},
                             {QStringLiteral("MinWidth"), 100},
                             {QStringLiteral("MinHeight"), 100}});
    content_ = new QWidget(this);
    const QFont fixed = saFixedFont();
    fraAd_ = new QGroupBox(QStringLiteral("Sanal Alan Adı"), content_);
    txtAd_ = new QLineEdit(fraAd_);
    txtAd_->setObjectName(QStringLiteral("txtAlanAdi"));
    fraFormul_ = new QGroupBox(QStringLiteral("Formül"), content_);
    txtFormul_ = new QPlainTextEdit(fraFormul_);
    txtFormul_->setObjectName(QStringLiteral("txtFormul"));
    txtFormul_->setFont(fixed);
    txtFormul_->setTabChangesFocus(true);
    fraAlanlar_ = new QGroupBox(QStringLiteral("Alanlar"), content_);
    lstAlanlar_ = new QListWidget(fraAlanlar_);
    lstAlanlar_->setObjectName(QStringLiteral("lstAlanlar"));
    lstAlanlar_->setFont(fixed);
    fraIslemler_ = new QGroupBox(QStringLiteral("İşlemler"), content_);
    lstIslemler_ = new QListWidget(fraIslemler_);
    lstIslemler_->setObjectName(QStringLiteral("lstIslemler"));
    lstIslemler_->setFont(fixed);
    cmdTamam_ = new QPushButton(QStringLiteral("TAMAM"), content_);
    cmdTamam_->setObjectName(QStringLiteral("CmdTamam"));
    // Neither button is an automatic default, so Enter pressed elsewhere in the dialog does not
    // set it off.
    cmdTamam_->setAutoDefault(false);
    cmdVazgec_ = new QPushButton(QStringLiteral("Vazgeç"), content_);
    cmdVazgec_->setObjectName(QStringLiteral("CmdVazgec"));
    cmdVazgec_->setAutoDefault(false);
    setTabOrder(txtAd_, txtFormul_);
    setTabOrder(txtFormul_, lstAlanlar_);
    setTabOrder(lstAlanlar_, lstIslemler_);
    setTabOrder(lstIslemler_, cmdTamam_);
    setTabOrder(cmdTamam_, cmdVazgec_);
    // These four controls share one eventFilter, which handles Enter and the change of focus for
    // them.
    for (QObject *o : {static_cast<QObject *>(txtAd_), static_cast<QObject *>(txtFormul_),
                       static_cast<QObject *>(lstAlanlar_), static_cast<QObject *>(lstIslemler_)})
        o->installEventFilter(this);
    connect(txtFormul_, &QPlainTextEdit::textChanged, this, &FrmQxrSanalAlan::formulaEdited);
    connect(lstAlanlar_, &QListWidget::itemDoubleClicked, this, [this] { insertPick(lstAlanlar_); });
    connect(lstIslemler_, &QListWidget::itemDoubleClicked, this, [this] { insertPick(lstIslemler_); });
    connect(cmdTamam_, &QPushButton::clicked, this, &FrmQxrSanalAlan::ok);
    connect(cmdVazgec_, &QPushButton::clicked, this, &FrmQxrSanalAlan::cancel);
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrSanalAlan::cancel);
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrSanalAlan::layoutContent);
}

FrmQxrSanalAlan::~FrmQxrSanalAlan() = default;

// Loads before the modal loop starts, and presets Rejected so that a loop ended without done()
// does not count as accepted.
int FrmQxrSanalAlan::exec()
{
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

// The base class stores the result and hides the dialog before the modal loop is ended; exec()
// then returns that result.
void FrmQxrSanalAlan::done(int r)
{
    QDialog::done(r);
    modal_.end();
}

void FrmQxrSanalAlan::showEvent(QShowEvent *e)
{
    load();
    QDialog::showEvent(e);
}

void FrmQxrSanalAlan::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

// Runs once for each dialog object, from exec() or showEvent, whichever comes first. A name,
// formula or field list set after that no longer reaches the controls.
void FrmQxrSanalAlan::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    QX_TRACE("FrmQxrSanalAlan", "Form_Load");
    companion_ = new clsQuxorForm(this);
    companion_->init(chrome_, QStringLiteral("Muhasebe\\Kullanıcı Tanımlı Rapor\\Sanal Alan"));
    // Stops formulaEdited from taking the filling of the box for an edit by the user.
    settingText_ = true;
    if (guncelle_) {
        chrome_->setCaption(QStringLiteral("Sanal Alan Güncelle"));
        txtAd_->setText(alanAdi_);
        // The name is the key by which the target finds the field to update, so it cannot be
        // changed in update mode.
        txtAd_->setReadOnly(true);
        txtFormul_->setPlainText(formul_);
    } else {
        chrome_->setCaption(QStringLiteral("Sanal Alan Ekle"));
        txtAd_->clear();
        txtFormul_->clear();
    }
    settingText_ = false;
    setWindowTitle(chrome_->caption());
    // A formula that was just loaded counts as checked until it is edited.
    valid_ = true;
    setFormulaColor(false);
    lstAlanlar_->clear();
    for (const ClsItemGenel &f : alanlar_)
        if (!f.Alan_Sanal())
            lstAlanlar_->addItem(QStringLiteral("{") + f.Alan_SanalAlanAdi() + QStringLiteral("}"));
    lstIslemler_->clear();
    lstIslemler_->addItems(saOperations());
    // Sized once the chrome is set up, so that it draws its frame for that size.
    resize(saWidth + 1, saHeight);
    // Going one pixel wider first makes this a real change of size; a resize to the size a widget
    // already has sends no resize event.
    resize(saWidth, saHeight);
    layoutContent();
    (guncelle_ ? static_cast<QWidget *>(txtFormul_) : static_cast<QWidget *>(txtAd_))->setFocus();
}

// Places everything by hand inside the chrome's frame; it runs on each resize of the dialog or the
// chrome. The name and formula boxes keep their height, and the lists take what is left above the
// buttons, down to zero.
void FrmQxrSanalAlan::layoutContent()
{
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), fw, fh);
    const int inner = 8, title = 18;
    const int bh = cmdVazgec_->sizeHint().height(), bw = qMax(90, cmdVazgec_->sizeHint().width());
    const int w = qMax(0, fw - 2 * saGap);
    const int nameH = title + txtAd_->sizeHint().height() + inner;
    fraAd_->setGeometry(saGap, saGap, w, nameH);
    txtAd_->setGeometry(inner, title, w - 2 * inner, txtAd_->sizeHint().height());
    const int formulaTop = saGap + nameH + saGap, formulaH = 110;
    fraFormul_->setGeometry(saGap, formulaTop, w, formulaH);
    txtFormul_->setGeometry(inner, title, w - 2 * inner, formulaH - title - inner);
    const int listTop = formulaTop + formulaH + saGap;
    const int listH = qMax(0, fh - listTop - bh - 2 * saGap);
    // The fields get three fifths and the operations the rest, so no pixel is lost to rounding:
    // with w = 552, fieldsW is 327 and opsW 219.
    const int fieldsW = (w - saGap) * 3 / 5, opsW = w - saGap - fieldsW;
    fraAlanlar_->setGeometry(saGap, listTop, fieldsW, listH);
    lstAlanlar_->setGeometry(inner, title, fieldsW - 2 * inner, qMax(0, listH - title - inner));
    fraIslemler_->setGeometry(saGap + fieldsW + saGap, listTop, opsW, listH);
    lstIslemler_->setGeometry(inner, title, opsW - 2 * inner, qMax(0, listH - title - inner));
    const int by = listTop + listH + saGap;
    cmdVazgec_->setGeometry(saGap + w - bw, by, bw, bh);
    cmdTamam_->setGeometry(saGap + w - 2 * bw - saGap, by, bw, bh);
}

void FrmQxrSanalAlan::setFormulaColor(bool refused)
{
    QPalette p = txtFormul_->palette();
    p.setColor(QPalette::Text, refused ? QColor(Qt::red) : QColor(Qt::black));
    txtFormul_->setPalette(p);
}

void FrmQxrSanalAlan::formulaEdited()
{
    if (settingText_)
        return;
    // An edited formula must pass the check again.
    valid_ = false;
    setFormulaColor(false);
}

// Works on a joined copy of the text, so "A+" and "B" on two lines are checked as "A+B". The
// checker rewrites that copy, and only a valid result goes back into the box; a refused formula
// stays as typed, in red.
bool FrmQxrSanalAlan::checkFormula()
{
    QX_TRACE("FrmQxrSanalAlan", "txtFormul_Check");
    QString text = txtFormul_->toPlainText();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    if (MdlQuxorGenel::gf_bln_syntaxModifier(text)) {
        // Writing the normal form back is not an edit by the user, so formulaEdited must ignore
        // it.
        settingText_ = true;
        txtFormul_->setPlainText(text);
        settingText_ = false;
        // setPlainText puts the caret at the start; the user goes on writing at the end.
        txtFormul_->moveCursor(QTextCursor::End);
        valid_ = true;
        setFormulaColor(false);
    } else {
        valid_ = false;
        setFormulaColor(true);
    }
    return valid_;
}

// Inserts at the caret, replacing any selection. The insertion counts as an edit, so the formula
// turns black and has to be checked again.
void FrmQxrSanalAlan::insertPick(QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    QTextCursor c = txtFormul_->textCursor();
    c.insertText(text);
    // Picking "MUTLAK()" leaves the caret between the brackets, ready for the argument; a field
    // such as "{X}" leaves it behind the brace.
    if (text.endsWith(QLatin1Char(')')))
        c.movePosition(QTextCursor::Left);
    // textCursor() returned a copy, so the moved caret shows only once it is set back.
    txtFormul_->setTextCursor(c);
    txtFormul_->setFocus(Qt::OtherFocusReason);
}

// Enter is consumed here: it moves from the name to the formula, checks the formula, or inserts
// the chosen line of a list. Focus events are only watched and still reach the control.
bool FrmQxrSanalAlan::eventFilter(QObject *o, QEvent *e)
{
    auto *list = qobject_cast<QListWidget *>(o);
    switch (e->type()) {
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (!saIsEnter(k))
            break;
        if (o == txtAd_) {
            txtFormul_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (o == txtFormul_) {
            (void)checkFormula();  // it marks and says what is wrong
            return true;
        }
        if (list) {
            insertPick(list);
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        if (o == txtFormul_) {
            (void)checkFormula();  // it marks and says what is wrong
        } else if (list) {
            // The line is remembered and shown again when the list is
            // entered by keyboard; a click chooses its own line.
            (list == lstAlanlar_ ? keptRowFields_ : keptRowOps_) = list->currentRow();
            list->clearSelection();
        }
        break;
    case QEvent::FocusIn:
        if (list && static_cast<QFocusEvent *>(e)->reason() != Qt::MouseFocusReason && list->count() > 0) {
            const int kept = list == lstAlanlar_ ? keptRowFields_ : keptRowOps_;
            // A list that was never left has -1 kept, which the bounds turn into its first line; a
            // kept row past the end becomes the last line.
            list->setCurrentRow(qBound(0, kept, list->count() - 1));
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Tests the name first, then the formula, then lets the target decide; each refusal keeps the
// dialog open with the focus on the box to correct. The members take the typed texts before the
// tests, so AlanAdi() and Formul() return them after a refusal too.
void FrmQxrSanalAlan::ok()
{
    QX_TRACE("FrmQxrSanalAlan", "CmdTamam_Click");
    alanAdi_ = txtAd_->text();
    formul_ = txtFormul_->toPlainText();
    const QString title = chrome_->caption();
    if (alanAdi_.trimmed().isEmpty()) {
        qx::showMessage(QStringLiteral("Lütfen Sanal Alanın Adını Giriniz"), title, qx::MsgOk, qx::IconCritical);
        // The application may be quitting by the time the message closes; the focus is then left
        // alone.
        if (!MdlCtlForm::puQuit_bln())
            txtAd_->setFocus();
        return;
    }
    if (!valid_) {
        qx::showMessage(QStringLiteral("Hatalı Formül Girdiniz!"), title, qx::MsgOk, qx::IconCritical);
        if (!MdlCtlForm::puQuit_bln())
            txtFormul_->setFocus();
        return;
    }
    if (guncelle_) {
        // Both strings go by reference, so the target may change what the opener reads afterwards.
        if (target_)
            target_->SanalAlan_Guncelle(alanAdi_, formul_);
    } else if (target_ && !target_->SanalAlan_Ekle(alanAdi_, formul_)) {
        qx::showMessage(QStringLiteral("Aynı Adda Başka Bir Sanal Alan Zeten Mevcut.\r\nLütfen Başka Bir Ad Giriniz."),
                        title, qx::MsgOk, qx::IconCritical);
        txtAd_->setFocus();
        return;
    }
    isIptal_ = false;
    hide();
    done(QDialog::Accepted);
}

void FrmQxrSanalAlan::cancel()
{
    QX_TRACE("FrmQxrSanalAlan", "CmdVazgec_Click");
    isIptal_ = true;
    // Also reached when the dialog is not on screen; done() still has to run then, to set the
    // result and end the modal loop.
    if (isVisible())
        hide();
    done(QDialog::Rejected);
}

// Escape and the window's own closing arrive here in QDialog; passing them to cancel() makes
// ISIptal() true for them as well.
void FrmQxrSanalAlan::reject() { cancel(); }

#include "moc_FrmQxrSanalAlan.cpp"
