/*
 * Lists the rows of one ledger book that may move and moves the selected ones to the opposite book
 * or into another ledger file. ISLTasi builds the window, calls load, runs it modally and returns
 * the dirty flag. Both moves follow one path: secilenler turns the selection into row ids, a
 * Yes/No question confirms, the IslTasi core does the write, and bind reads the list again.
 * formType_ decides the book, the texts, two of the columns and the move command shown. load has
 * to come first, since it creates the grid, the menu actions and the connection that the commands
 * use.
 */
#include "isl/FrmIslTasi.h"

#include "isl/IslRun.h"
#include "isl/core/IslDefter.h"
#include "isl/core/IslTasi.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

// Folds every value other than 1 into 0, so the later tests on 1 leave only the expense book as
// the other case.
FrmIslTasi::FrmIslTasi(int formType, QWidget *parent)
    : ModuleWindow(parent, IslRun::modul()), formType_(formType == 1 ? 1 : 0)
{
    setObjectName(QStringLiteral("FrmIslTasi"));
    setProperty("quxorModule", 2);
    resize(980, 480);
}

// Settling happens here because link_ and cn_ are still alive; in the base class's destructor they
// would already be destroyed.
FrmIslTasi::~FrmIslTasi() { settleBeforeDelete(); }

// Returns false when there is no connection or the first read fails; the window must not be run
// then.
bool FrmIslTasi::load()
{
    QX_TRACE("FrmIslTasi", "Form_Load");
    const bool income = formType_ == 1;
    setWindowTitle(income ? QStringLiteral("Gelir Kayıtlarını Taşıma") : QStringLiteral("Gider Kayıtlarını Taşıma"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(QStringLiteral("İşletme\\Genel\\Kayıt Taşıma"));
    QMenu *islem = chrome_->addMenu(QStringLiteral("&Taşıma"));
    // Both directions are added and only the one leaving the shown book is visible. The direction
    // itself comes from formType_ in kitapTasi, not from the key of the item.
    addItem(islem, QStringLiteral("Gelirden Gidere Taşı"), QStringLiteral("Gelir --> Gider"))->setVisible(income);
    addItem(islem, QStringLiteral("Giderden Gelire Taşı"), QStringLiteral("Gider --> Gelir"))->setVisible(!income);
    addItem(islem, QStringLiteral("Popup_MUK"), QStringLiteral("Başka Mükellefe/Yıla Taşı"));
    islem->addSeparator();
    addItem(islem, QStringLiteral("CLOSED"), QStringLiteral("Taşıma İşleminden Sonra Çık"), {}, true);
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    auto *bar = new QLabel(QStringLiteral("Taşımak istediğiniz kayıtları 'Ctrl' veya 'Shift' ile birlikte işaretleyiniz."), this);
    bar->setObjectName(QStringLiteral("MessageBar"));
    lay->addWidget(bar);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    auto *status = new QLabel(income ? QStringLiteral("Grubu 'Genel', stok kaydı olmayan kayıtlar taşınabilir!..")
                                     : QStringLiteral("Grubu 'Genel', stok kaydı olmayan, kira kaydı olmayan kayıtlar taşınabilir!.."),
                              this);
    status->setObjectName(QStringLiteral("SBar"));
    lay->addWidget(status);
    finishChrome(QString());

    // The two amount columns carry different names in each book. The name serves as key, data
    // field and caption at once, so it has to match a column of the statement bind runs.
    const QString a1 = income ? QStringLiteral("Diğer Gelirler") : QStringLiteral("Giderler");
    const QString a2 = income ? QStringLiteral("Mal Satışları") : QStringLiteral("Mal Alış");
    // A width of 0 marks a hidden column. RowID is hidden this way but must stay in the list,
    // because secilenler reads the ids from it.
    const struct {
        QString key;
        int width;
        const char *format;
    } cols[] = {{QStringLiteral("Tarih"), 1100, "dd.MM.yyyy"},   {QStringLiteral("Evrak No"), 1100, ""},
                {QStringLiteral("Açıklama"), 3000, ""},          {a1, 2500, "#,##0.00"},
                {QStringLiteral("Kdv Oran1"), 800, ""},          {QStringLiteral("Kdv Tutar1"), 2500, "#,##0.00"},
                {a2, 2500, "#,##0.00"},                          {QStringLiteral("Kdv Oran2"), 800, ""},
                {QStringLiteral("Kdv Tutar2"), 2500, "#,##0.00"}, {QStringLiteral("Evrak Tipi"), 2000, ""},
                {QStringLiteral("RowID"), 0, ""}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(c.key);
        col->setDataField(c.key);
        col->setCaption(c.key);
        col->setWidth(c.width);
        col->setVisible(c.width > 0);
        if (*c.format)
            col->setFormat(QString::fromUtf8(c.format));
    }
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setMultiSelect(true);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !bind())
        return false;
    MdlIsletme::VListRead_ETip(grid_, formType_, QStringLiteral("Evrak Tipi"));
    // Same section, key and scope as in saveOptions; the two calls must stay alike or the option
    // is not found again. With nothing stored the default "0" leaves the item unchecked.
    const int closed = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("TASI"), QStringLiteral("CLOSED"),
                                               MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("0"))
                           .toInt();
    action(QStringLiteral("CLOSED"))->setChecked(closed == 1);
    grid_->setFocus();
    return true;
}

// Runs at load and again after a move. The link is made on the first call and reused, while the
// statement is built anew each time.
bool FrmIslTasi::bind()
{
    if (!link_)
        link_ = std::make_unique<DbGridConnection>(cn_);
    // The grid's statement stays one writable table's: the day, a number of ours, goes in as text.
    const QString sql = IslTasi::tasinabilirSql(formType_ == 1 ? IslDefter::Gelir : IslDefter::Gider)
                            .replace(QLatin1Char('?'), QString::number(MdlQuxorGenel::MinMaxDate().officialDate)) +
                        QStringLiteral(" ORDER BY [Tarih], [RowID]");
    // The failure is told here, so callers after a move can drop the result; load alone stops on
    // it.
    if (!gx_->rebindEX(link_.get(), sql)) {
        qx::showMessage(QStringLiteral("Taşınabilecek kayıtlar okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    return true;
}

// Moves the selected rows to the opposite book within the same file, on the connection the list
// was read from.
void FrmIslTasi::kitapTasi()
{
    const QList<qint32> ids = secilenler();
    if (ids.isEmpty()) {
        qx::showMessage(QStringLiteral("Taşınacak kayıt seçilmedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçilen kayıt(lar) taşınacak. Emin misiniz ?\n\n") +
               (formType_ == 1 ? QStringLiteral("Gelir -> Gider") : QStringLiteral("Gider -> Gelir"));
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.defaultButton = 1;
    req.source = objectName();
    // The quit flag is read after the question returns, so a Yes given once it is set moves
    // nothing.
    if (qx::showMessage(req) != qx::ResYes || MdlCtlForm::puQuit_bln())
        return;
    qx::DbStatus st;
    // A negative result means failure, with the reason in st. The list is then left as it stands
    // and dirty_ is untouched.
    const int n = IslTasi::kitapTasi(cn_, formType_ == 1 ? IslDefter::Gelir : IslDefter::Gider, ids, &st);
    if (n < 0) {
        qx::showMessage(QStringLiteral("Kayıtlar taşınamadı; hiçbiri değişmedi.\n") + st.message, windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return;
    }
    // Set before the list is read again: the rows have moved even if that read fails, and the
    // opener must learn of it.
    dirty_ = true;
    (void)bind();  // a failed read was said
    qx::MessageRequest done;
    done.text = QStringLiteral("Seçilen kayıt(lar) taşındı.");
    done.title = windowTitle();
    done.icon = qx::IconInformation;
    done.timeoutSeconds = 2;
    done.source = objectName();
    qx::showMessage(done);
    // The check mark as it stands now decides, not the stored value, which is written separately
    // by saveOptions.
    if (action(QStringLiteral("CLOSED"))->isChecked())
        FormClosed(0);
}

// Gives the RowID of each selected row, or of the current row when nothing is selected. With no
// selection and the cursor on row 3, the result is the one id of row 3; an empty grid gives an
// empty list.
QList<qint32> FrmIslTasi::secilenler() const
{
    QList<int> positions = grid_->selectedPositions();
    // Grid rows count from 1, so a row of 0 means there is no current row to fall back on.
    if (positions.isEmpty() && grid_->row() > 0 && grid_->itemCount() > 0)
        positions << grid_->row();
    QList<qint32> ids;
    for (int pos : positions)
        ids << gx_->valueRC(pos, QStringLiteral("RowID")).toInt();
    return ids;
}

quxor::TaxpayerChoice FrmIslTasi::xxMklfSec() const
{
    // The shared list in its copy-or-move mode; an empty name when none was picked.
    quxor::TaxpayerChoice c = quxor::showTaxpayerList(2, true, QStringLiteral("Taşınacak Mükellef Seçimi"));
    // Only the name is cleared on a cancel; the other fields may still hold values, so callers
    // must test aktifMuk before using them.
    if (MdlCtlForm::puQuit_bln() || c.tag != QStringLiteral("Mükellef Seçildi"))
        c.aktifMuk.clear();
    return c;
}

// Moves the rows into the same book of another file. It ends quietly when no taxpayer was picked
// or the pick is the file already open.
void FrmIslTasi::mukellefTasi()
{
    const QList<qint32> ids = secilenler();
    if (ids.isEmpty()) {
        qx::showMessage(QStringLiteral("Taşınacak kayıt seçilmedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    const quxor::TaxpayerChoice c = xxMklfSec();
    if (c.aktifMuk.isEmpty())
        return;
    // No separator is added between the two parts, so mukDir has to end with its own.
    const QString target = c.mukDir + c.mukDos;
    if (target == cn_->path())
        return;  // the current taxpayer and year
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçili Tüm Kayıtlar '") + c.aktifMuk + QStringLiteral("' Adlı Mükellefin '") + QString::number(c.year) +
               QStringLiteral("' Yılına taşınacak. Emin misiniz?");
    req.title = QStringLiteral("Taşı");
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconExclamation;
    req.defaultButton = 1;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes || MdlCtlForm::puQuit_bln())
        return;
    IslTasi::DosyaSonuc r;
    qx::DbStatus st;
    // The result and r.atlanan are independent. With 3 moved and 2 skipped, the list is read again
    // and the user is also told that some dates did not fit.
    const int n = IslTasi::dosyayaTasi(cn_, formType_ == 1 ? IslDefter::Gelir : IslDefter::Gider, ids, target, r, &st);
    if (n < 0) {
        qx::showMessage(st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // At 0 nothing left this book, so neither the list nor dirty_ changes.
    if (n > 0) {
        dirty_ = true;
        (void)bind();  // a failed read was said
    }
    if (r.atlanan > 0)
        qx::showMessage(QStringLiteral("Bazı kayıtlar tarih aralıkları uyuşmadığından taşınamadı!.."), windowTitle(), qx::MsgOk,
                        qx::IconExclamation);
    if (action(QStringLiteral("CLOSED"))->isChecked())
        FormClosed(0);
}

// Writes the check mark as "1" or "0", the form load turns back into a number.
void FrmIslTasi::saveOptions()
{
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("TASI"), QStringLiteral("CLOSED"),
                                  MdlQuxorGenel::PrmTaxpayerYear,
                                  action(QStringLiteral("CLOSED"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Both direction keys lead to the same method. The tools act on the grid through its wrapper, and
// an unknown key goes on to the base class.
void FrmIslTasi::menuClick(const QString &key)
{
    if (key == QStringLiteral("Gelirden Gidere Taşı") || key == QStringLiteral("Giderden Gelire Taşı"))
        kitapTasi();
    else if (key == QStringLiteral("Popup_MUK"))
        mukellefTasi();
    else if (key == QStringLiteral("CLOSED"))
        ;  // kept by its check mark, stored at the close
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Filtre") ||
             key == QStringLiteral("Arama"))
        MdlWQForm::gAracAl(key, gx_);
    else
        ModuleWindow::menuClick(key);
}

// False covers both a window that could not load and one closed without a move; the caller needs
// to refresh only on true.
bool FrmIslTasi::ISLTasi(int formType, QWidget *parent)
{
    FrmIslTasi w(formType, parent);
    if (!w.load())
        return false;
    w.runModal();
    return w.Dirty();
}

#include "moc_FrmIslTasi.cpp"
