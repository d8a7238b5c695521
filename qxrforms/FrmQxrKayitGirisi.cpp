#include "qxrforms/FrmQxrKayitGirisi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kgVkUp = 38, kgVkDown = 40;

ModuleWindow::Module kgModule() { return {}; }

}  // namespace

FrmQxrKayitGirisi::FrmQxrKayitGirisi(QWidget *parent) : ModuleWindow(parent, kgModule())
{
    setObjectName(QStringLiteral("FrmQxrKayitGirisi"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setMinimumSize(510 / 15 * 10, 2505 / 15);
    resize(7500 / 15, 8868 / 15);
}

FrmQxrKayitGirisi::~FrmQxrKayitGirisi() = default;

void FrmQxrKayitGirisi::load()
{
    QX_TRACE("FrmQxrKayitGirisi", "load");
    business_ = parent_ && parent_->isletmeDefteri();
    makeChrome(business_ ? QStringLiteral("İşletme\\Genel\\Kayıt Girişi")
                         : QStringLiteral("Muhasebe\\Genel\\Fişler\\Detay\\Kayıt Girişi"));
    QMenu *top = chrome_->addMenu(QStringLiteral("Kayıt"));
    QAction *kdv = addItem(top, QStringLiteral("Kdv_Hesaplama"), QStringLiteral("Kdv Hesaplama"), QKeySequence(Qt::CTRL | Qt::Key_H));
    QMenu *islem = top->addMenu(QStringLiteral("İşlem"));
    QAction *islemItem = islem->menuAction();
    islemItem->setObjectName(QStringLiteral("İşlem"));
    actions_.insert(QStringLiteral("İşlem"), islemItem);
    addItem(islem, QStringLiteral("Kebir/Muavin_Dökümü"), QStringLiteral("Kebir/Muavin Dökümü"), QKeySequence(Qt::Key_F6));
    addItem(islem, QStringLiteral("Aylık_Hesap_Detay_Değerleri"), QStringLiteral("Aylık Hesap Detay Değerleri"),
            QKeySequence(Qt::Key_F7));
    QAction *sep = top->addSeparator();
    sep->setObjectName(QStringLiteral("Sep1"));
    actions_.insert(QStringLiteral("Sep1"), sep);
    addItem(top, QStringLiteral("Kayıt"), QStringLiteral("&Kayıt"), QKeySequence(Qt::Key_F5));
    // Line moves are keys of the card; as window items they work in its editor too.
    addItem(top, QStringLiteral("Önceki_Satır"), QStringLiteral("Önceki Satır"), QKeySequence(Qt::CTRL | Qt::Key_Up))
        ->setVisible(false);
    addItem(top, QStringLiteral("Sonraki_Satır"), QStringLiteral("Sonraki Satır"), QKeySequence(Qt::CTRL | Qt::Key_Down))
        ->setVisible(false);
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    arac->addSection(QStringLiteral("- Genel "));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    // The general ledger's items; the business ledger keeps them hidden and their keys do nothing.
    for (QAction *a : {kdv, islemItem, sep}) {
        a->setVisible(!business_);
        a->setEnabled(!business_);
    }
    for (const char *k : {"Kebir/Muavin_Dökümü", "Aylık_Hesap_Detay_Değerleri"})
        actions_.value(QString::fromUtf8(k))->setEnabled(!business_);

    if (!business_) {
        setWindowTitle(QStringLiteral("Fiş Detay Girişi"));
        setProperty("helpContextId", 1000299);
    } else if (tip_ == 0) {
        setWindowTitle(QStringLiteral("Gelir Kaydı Girişi"));
        setProperty("helpContextId", 2000210);
    } else {
        setWindowTitle(QStringLiteral("Gider Kaydı Girişi"));
        setProperty("helpContextId", 2000110);
    }

    auto *lay = new QVBoxLayout(this);
    card_ = new GridControl(this);
    card_->setObjectName(QStringLiteral("GridEX1"));
    cx_ = new clsGridEX(this);
    cx_->init(card_, nullptr, this);
    cx_->setFormChrome(chrome_->form());
    GridControl *src = parent_ ? parent_->GridEX1() : nullptr;
    if (src) {
        // The parent's columns in its order, the parent's styles; what the
        // parent fetches for itself is not typed here.
        cx_->importGridColumns(src, true);
        card_->formatStyles() = src->formatStyles();
        for (int i = 1; i <= src->columns().count(); ++i) {
            GridColumn *s = src->columns().item(i);
            GridColumn *c = card_->columns().item(i);
            if (!c)
                continue;
            if (s->fetchData() || s->fetchIcon())
                c->setVisible(false);
            c->setSelectable(s->selectable());
            c->setButtonStyle(s->buttonStyle());
        }
        if (!business_)
            if (GridColumn *name = card_->columns().item(QStringLiteral("Hesap Adı")))
                name->setVisible(true);
    }
    GridColumn *cap = card_->columns().add(QStringLiteral("CardCaption"));
    cap->setCardCaption(true);
    cap->setVisible(false);
    card_->setDataMode(99);
    card_->setView(1);
    new GridCardFitter(card_);
    cx_->setUbIsData(true);
    QVariantList empty;
    for (int i = 1; i <= card_->columns().count(); ++i)
        empty << QVariant();
    cx_->ubRowAdd(empty);
    (void)cx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    card_->setRow(1);
    lay->addWidget(card_);

    // The card's events go to the parent's handlers, with the card.
    KayitGirisiEbeveyn *p = parent_;
    if (p) {
        connect(cx_, &clsGridEX::rowFormat, this, [this, p](QVariantList *buf) {
            business_ ? p->Grid_RowFormat(cx_, buf) : p->grid_rowFormat(cx_, buf);
        });
        connect(cx_, &clsGridEX::colChange, this, [this, p](int last) {
            business_ ? p->Grid_ColChange(cx_, last) : p->grid_colChange(cx_, last);
        });
        connect(cx_, &clsGridEX::colButtonClick, this, [this, p](int colIndex) {
            business_ ? p->gGelirGider_ButtonClick(this, colIndex) : p->grid_colButtonClick(cx_, colIndex, nullptr);
        });
        connect(card_, &GridControl::beforeCellCommit, this,
                [this, p](int, int colIndex, const QVariant &old, QVariant *value, bool *cancel) {
                    if (!business_)
                        p->grid_beforeColUpdate(cx_, colIndex, old, value, cancel);
                });
        connect(cx_, &clsGridEX::afterColUpdate, this, [this, p](int colIndex) {
            if (!business_)
                p->grid_afterColUpdate(cx_, colIndex);
            kdvState();
        });
        connect(cx_, &clsGridEX::keyPress, this, [this, p](int *ch) {
            if (!business_ && tip_ == 0)
                p->grid_keyPress(cx_, nullptr, ch);
        });
        if (business_) {
            connect(cx_, &clsGridEX::rowColChange, this, [this, p](int r, int c) { p->Grid_RowColChange(cx_, r, c); });
            connect(cx_, &clsGridEX::listSelected, this,
                    [this, p](int c, int i, const QVariant &v) { p->Grid_ListSelected(cx_, c, i, v); });
            connect(cx_, &clsGridEX::cancelUpdate, this, [this, p] { p->Grid_CancelUpdate(cx_); });
            connect(cx_, &clsGridEX::beforeColUpdate, this,
                    [this, p](int r, int c, const QString &old, bool *cancel) { p->Grid_BeforeColUpdate(cx_, r, c, old, cancel); });
            connect(cx_, &clsGridEX::afterColEdit, this, [this, p](int c) { p->Grid_AfterColEdit(cx_, c); });
        }
    }
    connect(cx_, &clsGridEX::enterInLastCol, this, [this](bool *moveFirstCancel) {
        *moveFirstCancel = true;
        prKayit();
    });
    // Shift+F8 in "Evrak No", and the line moves where no editor is open.
    connect(cx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        const QString colKey = card_->currentColumn() ? card_->currentColumn()->key() : QString();
        MdlQuxorGenel::gEvrakNoGridKeyDown(
            colKey, qint16(mdlQuxorDB::puYil_int()), *key, *shift, [this, colKey] { return cx_->valueC(colKey); },
            [this, colKey](const QVariant &v) { cx_->setValueC(colKey, v); });
        if (*shift == 2 && (*key == kgVkUp || *key == kgVkDown)) {
            const int step = *key == kgVkUp ? -1 : 1;
            *key = 0;
            *shift = 0;
            prSatir(step);
        }
    });
    // The amount as it is typed: the VAT split follows the editor's value.
    connect(card_, &GridControl::editorOpened, this, [this](QWidget *editor, int) {
        auto *le = qobject_cast<QLineEdit *>(editor);
        if (!le && editor)
            le = editor->findChild<QLineEdit *>();
        if (!le || le->property("kgWatched").toBool())
            return;
        le->setProperty("kgWatched", true);
        connect(le, &QLineEdit::textChanged, this, [this] { kdvState(); });
    });

    if (src && !business_) {
        const QDate d = parent_->fisTarih();
        if (d.isValid())
            cx_->setMaxDate(d);
    } else if (src && parent_) {
        if (tip_ == 0)
            parent_->ActvGrid(cx_);
        parent_->GenelAyar(cx_);
    }
    chrome_->finish();
    prRead();
    kdvState();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    cx_->colMoveFirst();
    card_->setFocus();
}

void FrmQxrKayitGirisi::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (card_)
        card_->setFocus();
}

double FrmQxrKayitGirisi::editorValue() const
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    if (QWidget *ed = card_ ? card_->cellEditor() : nullptr) {
        auto *le = qobject_cast<QLineEdit *>(ed);
        if (!le)
            le = ed->findChild<QLineEdit *>();
        if (le) {
            QString t = le->text().trimmed();
            t.remove(QLatin1Char('.'));
            bool ok = false;
            const double v = tr.toDouble(t, &ok);
            return ok ? v : 0;
        }
    }
    if (!cx_ || !card_)
        return 0;
    GridColumn *c = card_->currentColumn();
    QVariant v = c ? cx_->valueC(c->key()) : QVariant();
    if (!qx::isNumberType(v))
        v = cx_->isColumsExist(QStringLiteral("Tutar")) ? cx_->valueC(QStringLiteral("Tutar")) : QVariant();
    return v.toDouble();
}

void FrmQxrKayitGirisi::kdvState()
{
    if (business_ || !parent_)
        return;
    if (QAction *a = actions_.value(QStringLiteral("Kdv_Hesaplama")))
        a->setEnabled(parent_->gf_bln_kdvEnabled(editorValue()));
}

void FrmQxrKayitGirisi::prRead()
{
    GridControl *src = parent_ ? parent_->GridEX1() : nullptr;
    if (!src || !cx_)
        return;
    const int pos = src->row();
    for (int i = 1; i <= src->columns().count(); ++i) {
        GridColumn *s = src->columns().item(i);
        if (card_->columns().item(s->key()))
            cx_->setUbValues(s->key(), 1, src->value(pos, s));
    }
    cx_->setUbDataChanged(false);
    QApplication::processEvents();
    (void)cx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    card_->setRow(1);
}

void FrmQxrKayitGirisi::prKayit()
{
    if (busy_ || !parent_ || !parent_->GridEX1() || !parent_->clsGridSource())
        return;
    busy_ = true;
    struct Reset {
        bool &b;
        ~Reset() { b = false; }
    } reset{busy_};
    GridControl *src = parent_->GridEX1();
    clsGridEX *gs = parent_->clsGridSource();
    if (card_->cellEditor() && !card_->endCellEdit(true))
        return;
    const int pos = src->row();
    for (int i = 1; i <= src->columns().count(); ++i) {
        GridColumn *s = src->columns().item(i);
        GridColumn *c = card_->columns().item(i);
        if (!c || c->dataField().isEmpty())
            continue;
        const QVariant mine = cx_->ubValues(i, 1);
        if (mdlOlmazsaOlmaz::gbValueChanged(src->value(pos, s), mine) && !src->setValue(pos, s, mine)) {
            // Never a row written without a value the card held.
            qx::showMessage(QStringLiteral("'%1' alanının değeri satıra aktarılamadı!").arg(c->caption()), QString(), qx::MsgOk,
                            qx::IconCritical);
            card_->setFocus();
            return;
        }
    }
    // The parent validates and stores the row; a refused row stays there.
    if (gs->dataChanged() && !src->commitCurrentRow()) {
        card_->setFocus();
        return;
    }
    const int now = src->row();
    if (!src->isNewRowPosition(now) && now >= 1 && now < src->rowCount())
        src->setRow(now + 1);
    else if (src->newRowPosition() != 0)
        src->setRow(src->newRowPosition());
    prRead();
    cx_->colMoveFirst();
    card_->setFocus();
    kdvState();
}

void FrmQxrKayitGirisi::prSatir(int step)
{
    GridControl *src = parent_ ? parent_->GridEX1() : nullptr;
    if (!src)
        return;
    const int col = card_->col();
    if (card_->cellEditor())
        (void)card_->endCellEdit(false);  // a cancel is never refused
    // What was typed here and not handed back is dropped, and so is any
    // unwritten change of the parent's row.
    if (src->dataChanged())
        src->cancelRowEdit();
    src->setDataChanged(false);
    const int now = src->row();
    int target = now;
    if (step < 0) {
        if (src->isNewRowPosition(now))
            target = src->rowCount();
        else if (now > 1)
            target = now - 1;
    } else if (now >= 1 && now < src->rowCount()) {
        target = now + 1;
    } else if (!src->isNewRowPosition(now) && src->newRowPosition() != 0) {
        target = src->newRowPosition();
    }
    if (target >= 1 || src->isNewRowPosition(target))
        src->setRow(target);
    prRead();
    if (col > 0)
        card_->setCol(col);
    card_->setFocus();
    kdvState();
}

void FrmQxrKayitGirisi::menuClick(const QString &key)
{
    if (key == QStringLiteral("Kayıt")) {
        prKayit();
    } else if (key == QStringLiteral("Önceki_Satır") || key == QStringLiteral("Sonraki_Satır")) {
        prSatir(key == QStringLiteral("Önceki_Satır") ? -1 : 1);
    } else if (key == QStringLiteral("Kdv_Hesaplama")) {
        if (business_ || !parent_ || !actions_.value(key)->isEnabled())
            return;
        if (card_->cellEditor())
            if (!card_->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
        if (!parent_->gf_bln_kdvIslem(cx_))
            return;
        GridControl *src = parent_->GridEX1();
        if (src && src->newRowPosition() != 0)
            src->setRow(src->newRowPosition());
        prRead();
        cx_->colMoveFirst();
        activateWindow();
        card_->setFocus();
        kdvState();
    } else if (key == QStringLiteral("Kebir/Muavin_Dökümü") || key == QStringLiteral("Aylık_Hesap_Detay_Değerleri")) {
        if (business_ || !parent_)
            return;
        if (card_->cellEditor())
            if (!card_->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
        const QString code = cx_->isColumsExist(QStringLiteral("Hesap Kodu")) ? cx_->valueC(QStringLiteral("Hesap Kodu")).toString().trimmed()
                                                                              : QString();
        if (code.isEmpty())
            MdlWQForm::MsgBoxEX(QStringLiteral("Önce kartta bir hesap kodu giriniz."), QString(), QString(), windowTitle(),
                                0, 64);
        else
            parent_->hesapRaporu(key, code);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);  // the framework's own tools, never registered
    }
}

void FrmQxrKayitGirisi::reject()
{
    // A cancel closes: a value the grid refuses (and named) goes with it.
    if (card_ && card_->cellEditor() && !card_->endCellEdit(true))
        (void)card_->endCellEdit(false);  // a cancel is never refused
    FormClosed(0);
}

void FrmQxrKayitGirisi::bind()
{
    MdlQuxorGenel::setRecordEntryHandler([](qint16 type, QObject *parent) {
        auto *p = dynamic_cast<KayitGirisiEbeveyn *>(parent);
        if (!p)
            return;
        FrmQxrKayitGirisi w(p->parentWindow());
        w.setTip(type);
        w.setParentForm(p);
        w.load();
        // A scripted test answers the window instead of a modal loop.
        if (DialogScript::active())
            execDialog(&w);
        else
            w.runModal();
    });
}

#include "moc_FrmQxrKayitGirisi.cpp"
