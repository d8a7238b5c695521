/*
 * Shows and edits the stock lines of one book row, or the opening lines, in a grid bound to
 * STK_Hareket. load builds menus, columns, defaults and handlers and ends with bind; ac runs the
 * window only when load succeeds. A typed code is checked by kodGirildi before the cell takes it
 * and completed by kodDoldur afterwards, with fill_ carrying the verdict between them, while a
 * changed quantity, price or amount goes through degerHesapla. Leaving the row then refuses an
 * unfinished line and numbers a new one. kind_ and link_ decide which rows are read and which
 * hidden values new lines get.
 */
#include "isl/FrmIslStkHareket.h"

#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/core/IslStokKart.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsSTK.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// Indexed by kind_, so the order must stay opening, entries, exits. The clamp in the constructor
// keeps the index within 0 to 2.
const char *const kCaptions[] = {"Dönembaşı Stok Girişleri", "Dönemiçi Stok Girişleri", "Dönemiçi Stok Çıkışları"};

}  // namespace

FrmIslStkHareket::FrmIslStkHareket(int kind, qint32 link, QWidget *parent)
    : ModuleWindow(parent, IslRun::modul()), kind_(std::clamp(kind, 0, 2)), link_(kind == 0 ? 0 : link)
{
    setObjectName(QStringLiteral("FrmIslStkHareket"));
    setProperty("quxorModule", 2);
    resize(820, 380);
}

// The pending line is settled here and not left to the base class: once this body ends, the grid
// connection and cn_ are destroyed and the settleEdits override no longer answers.
FrmIslStkHareket::~FrmIslStkHareket() { settleBeforeDelete(); }

void FrmIslStkHareket::settleEdits() { settleRows({grid_}); }

void FrmIslStkHareket::say(const QString &text, int icon) { qx::showMessage(text, windowTitle(), qx::MsgOk, icon); }

// No is preselected, so a hasty Enter neither deletes a line nor starts a new card.
bool FrmIslStkHareket::ask(const QString &text, int icon)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = icon;
    req.defaultButton = 1;  // No
    req.source = objectName();
    return qx::showMessage(req) == qx::ResYes;
}

// Builds the window and binds it; false means it must not be shown. The order matters: columns and
// their defaults come first, then the handlers, then bind, which reads the columns by key and may
// change the default of İade.
bool FrmIslStkHareket::load()
{
    QX_TRACE("FrmIslStkHareket", "Form_Load");
    setWindowTitle(QString::fromUtf8(kCaptions[kind_]));
    // Entries and exits share one settings key, so what is kept under it applies to both windows;
    // the opening lines have their own.
    const QString settings = kind_ == 0 ? QStringLiteral("İşletme\\Stok\\Dönembaşı") : QStringLiteral("İşletme\\Stok\\Dönemiçi");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    // Opening lines have no return flag to switch. The action is then absent, which is why bind
    // tests it for null.
    if (kind_ != 0) {
        addItem(islem, QStringLiteral("İade"), QStringLiteral("İade"), {}, true);
        islem->addSeparator();
    }
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu *raporlar = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(raporlar, QStringLiteral("Yıllık Stok Hareketleri"), QStringLiteral("Yıllık Stok Hareketleri"), QKeySequence(Qt::Key_F6));
    addItem(raporlar, QStringLiteral("Aylık Stok Hareketleri"), QStringLiteral("Aylık Stok Hareketleri"), QKeySequence(Qt::Key_F7));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    finishChrome(QString());
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        say(QStringLiteral("Mükellef yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    // The key doubles as the field name for stored columns. Hidden columns are still needed: they
    // carry the number, owner, side and kind that place a line in this window's query.
    const struct {
        const char *key, *caption, *format;
        int width;
        bool shown, stored;
    } cols[] = {{"RowID", "RowID", "", 800, false, true},
                {"KayıtId", "KayıtID", "", 800, false, true},
                {"Kod", "Stok Kodu", "", 1800, true, true},
                {"Adı", "Adı", "", 3200, true, false},
                {"BA", "BA", "", 600, false, true},
                {"Tip", "Tip", "", 600, false, true},
                {"Miktar", "Miktar", "#,##0.0000", 1300, true, true},
                {"Birim Fiyat", "Birim Fiyat", "#,##0.0000", 1300, true, true},
                {"Toplam Tutar", "Toplam Tutar", "#,##0.00", 1500, true, true},
                {"İade", "İade", "", 600, false, true}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        // Adı gets no data field, because its text comes from the computed hook below and must not
        // be written to the table.
        if (c.stored)
            col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(c.width);
        col->setVisible(c.shown);
        if (*c.format)
            col->setFormat(QString::fromUtf8(c.format));
    }
    grid_->columns().item(QStringLiteral("Kod"))->setButtonStyle(1);
    grid_->columns().item(QStringLiteral("Kod"))->setMaxLength(25);
    grid_->columns().item(QStringLiteral("Toplam Tutar"))->setButtonStyle(1);
    grid_->columns().item(QStringLiteral("Adı"))->setSelectable(false);
    // A line's defaults: its side, its kind and its row.
    grid_->columns().item(QStringLiteral("BA"))->setDefaultValue(kind_ == 2 ? 1 : 0);
    grid_->columns().item(QStringLiteral("Tip"))->setDefaultValue(kind_ == 0 ? 0 : 1);
    grid_->columns().item(QStringLiteral("KayıtId"))->setDefaultValue(link_);
    for (const char *k : {"Miktar", "Birim Fiyat", "Toplam Tutar"})
        grid_->columns().item(QString::fromUtf8(k))->setDefaultValue(0.0);
    grid_->columns().item(QStringLiteral("İade"))->setDefaultValue(false);
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    grid_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    // The card's name of each line, never stored ("·(Bulunamadı)·" without a card).
    grid_->setComputedHook([this](int pos, const GridColumn *c) -> QVariant {
        if (c->key() != QStringLiteral("Adı"))
            return QVariant();
        // An empty code gives an empty name, so a line just begun does not show the not-found
        // text.
        const QString code = grid_->value(pos, grid_->columns().item(QStringLiteral("Kod"))).toString().trimmed();
        double price = 0, rate = 0;
        return code.isEmpty() ? QVariant() : QVariant(MdlIsletme::STK_AdiBul(code, price, rate, 3, ServiceDb::DbRef(cn_)));
    });
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setAllValuesChangeChecked(false);
    link2_ = std::make_unique<DbGridConnection>(cn_);
    // The trimmed code is written back through value before the lookup, so the cell keeps the same
    // text that was checked: " A1 " is both searched and kept as "A1". An emptied code skips the
    // check and leaves fill_ false.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("Kod") && !value->toString().trimmed().isEmpty()) {
            *value = value->toString().trimmed();
            kodGirildi(value->toString(), cancel);
        }
    });
    // Runs once the cell holds its new value. A code brings in the card's figures; a change in
    // another column goes to degerHesapla, which ignores those that take no part in the
    // arithmetic.
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (!c)
            return;
        if (c->key() == QStringLiteral("Kod"))
            kodDoldur();
        else
            degerHesapla(c->key());
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const QString key = gx_->columnKey(colIndex);
        if (key == QStringLiteral("Toplam Tutar"))
            kdvAyir();
        else if (key == QStringLiteral("Kod"))
            kodSec();
    });
    connect(grid_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        // A line without a code, or with neither quantity nor amount, stays in edit.
        if (!MdlMuhasebe::STK_SatirYazilir(gx_->valueC(QStringLiteral("Kod")).toString(),
                                           mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Miktar"))),
                                           mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Toplam Tutar"))))) {
            *cancel = true;
            return;
        }
        // A positive RowID marks a line that already has its number; it keeps that and its owner,
        // side and kind.
        if (mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowID"))) > 0)
            return;
        // The number is taken only after the line has passed the check above, so an unfinished
        // line uses none up. Without a number the commit is cancelled and the line stays in edit,
        // with the reason shown.
        qx::DbStatus st;
        const qint32 id = MdlIsletme::puYeniRowId_lng(4, ServiceDb::DbRef(cn_), &st);
        if (id <= 0) {
            say(st.message.isEmpty() ? QStringLiteral("Stok hareketine numara alınamadı.") : st.message, qx::IconCritical);
            *cancel = true;
            return;
        }
        gx_->setValueC(QStringLiteral("RowID"), id);
        // A new line belongs to the window's row and side, whatever the grid kept.
        gx_->setValueC(QStringLiteral("KayıtId"), link_);
        gx_->setValueC(QStringLiteral("BA"), kind_ == 2 ? 1 : 0);
        gx_->setValueC(QStringLiteral("Tip"), kind_ == 0 ? 0 : 1);
    });
    connect(grid_, &GridControl::afterRowCommit, this, [this](bool) {
        grid_->setCol(grid_->columns().item(QStringLiteral("Kod"))->colPosition());  // the next line starts at its code
    });
    connect(gx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        if (!ask(QStringLiteral("Seçili Kayıt Silinecek, Emin misiniz?"), qx::IconExclamation))
            *cancel = true;
    });
    // The reports depend on both the current column and the line's code, so moving in the grid
    // decides them again.
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) { raporMenusu(); });
    if (!bind())
        return false;
    grid_->setCol(grid_->columns().item(QStringLiteral("Kod"))->colPosition());
    grid_->setFocus();
    return true;
}

// Reads the window's lines again and takes over their return flag. Opening lines are found by Tip
// 0 and KayıtId 0; other lines by their book row and side, so link 57 with kind 2 reads KayıtId 57
// and BA 1. These conditions must agree with the values beforeRowCommit gives a new line, or a
// stored line would be missing at the next read.
bool FrmIslStkHareket::bind()
{
    // Numbers of ours: the statement stays one writable table.
    const QString sql = kind_ == 0 ? QStringLiteral("SELECT * FROM [STK_Hareket] WHERE ( [Tip] = 0 ) AND ( [KayıtId] = 0 )")
                                   : QStringLiteral("SELECT * FROM [STK_Hareket] WHERE ( [KayıtId] = %1 ) AND ( [BA] = %2 )")
                                         .arg(link_)
                                         .arg(kind_ == 2 ? 1 : 0);
    if (!gx_->rebindEX(link2_.get(), sql + QStringLiteral(" ORDER BY [RowID]"))) {
        say(QStringLiteral("Stok hareketleri okunamadı."), qx::IconCritical);
        return false;
    }
    // The return flag of the first line is the list's.
    if (QAction *a = action(QStringLiteral("İade")); a && grid_->itemCount() > 0) {
        // Positions count from 1. An empty list has no line to ask, so the menu mark and the
        // column default stay as they were, and a return chosen before the first line still
        // applies to it.
        const bool on = mdlMainLibrary::gf_bln_toBoolean(gx_->valueRC(1, QStringLiteral("İade")));
        a->setChecked(on);
        grid_->columns().item(QStringLiteral("İade"))->setDefaultValue(on);
    }
    raporMenusu();
    return true;
}

// Decides whether a typed code may enter the cell. A code with a card passes; an unknown one
// passes only after its card has been saved from here. fill_ is true exactly when the code was
// accepted, which tells kodDoldur to go on.
void FrmIslStkHareket::kodGirildi(const QString &code, bool *cancel)
{
    double price = 0, rate = 0;
    fill_ = false;
    if (MdlIsletme::STK_AdiBul(code, price, rate, 0, ServiceDb::DbRef(cn_)) != MdlMuhasebe::notFoundText()) {
        fill_ = true;
        return;
    }
    if (ask(QStringLiteral("Bu kodda bir kayıt bulunamadı!\ntanımlamak ister misiniz?"), qx::IconQuestion)) {
        // The card's window proposes the code, which stays as typed.
        MdlMuhasebe::StokKart card;
        card.kodu = code;
        if (IslStok::STK_KartKayit(card, false, this)) {
            fill_ = true;
            return;
        }
    }
    *cancel = true;  // the cell keeps what it had
}

// Second half of the code entry, run when the cell already holds the code. It does nothing unless
// kodGirildi or kodSec has set fill_.
void FrmIslStkHareket::kodDoldur()
{
    if (!fill_)
        return;
    // Cleared at once, so that one accepted code fills the line one time.
    fill_ = false;
    // A known card proposes its purchase price, one unit, and their product.
    double price = 0, rate = 0;
    (void)MdlIsletme::STK_AdiBul(gx_->valueC(QStringLiteral("Kod")).toString().trimmed(), price, rate, 0, ServiceDb::DbRef(cn_));
    // What the user has typed wins over the card: just zero values are filled in. With a rounded
    // card price of 12.5, an empty line becomes 1 × 12.5 = 12.5. A line with quantity 3 and price
    // 10 keeps both when its code changes, and its amount is written as 30.
    double m = mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Miktar")));
    double p = mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Birim Fiyat")));
    if (p == 0)
        gx_->setValueC(QStringLiteral("Birim Fiyat"), p = ClsSTK::RoundBRM(price));
    if (m == 0)
        gx_->setValueC(QStringLiteral("Miktar"), m = 1.0);
    gx_->setValueC(QStringLiteral("Toplam Tutar"), m * p);
    raporMenusu();
}

// Keeps quantity, unit price and amount consistent after one of them was edited. The edited column
// is passed on so the shared calculation knows which value the user has just set.
void FrmIslStkHareket::degerHesapla(const QString &key)
{
    using MdlMuhasebe::StkKolon;
    StkKolon edited;
    if (key == QStringLiteral("Miktar"))
        edited = MdlMuhasebe::StkMiktar;
    else if (key == QStringLiteral("Birim Fiyat"))
        edited = MdlMuhasebe::StkFiyat;
    else if (key == QStringLiteral("Toplam Tutar"))
        edited = MdlMuhasebe::StkTutar;
    else
        return;
    const MdlMuhasebe::StkDeger before{mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Miktar"))),
                                       mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Birim Fiyat"))),
                                       mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Toplam Tutar")))};
    const MdlMuhasebe::StkDeger after = MdlMuhasebe::STK_MiktarFiyatTutar(before, edited);
    // Only values that really differ are written back, so the calculation leaves the other cells
    // of the line untouched.
    if (after.miktar != before.miktar)
        gx_->setValueC(QStringLiteral("Miktar"), after.miktar);
    if (after.fiyat != before.fiyat)
        gx_->setValueC(QStringLiteral("Birim Fiyat"), after.fiyat);
    if (after.tutar != before.tutar)
        gx_->setValueC(QStringLiteral("Toplam Tutar"), after.tutar);
}

// Reached by the button in the Toplam Tutar cell. An open editor is committed first, because the
// calculation reads the amount from the row and would otherwise miss what is still being typed.
void FrmIslStkHareket::kdvAyir()
{
    // A total typed with its VAT becomes the line's net amount.
    if (grid_->cellEditor() && grid_->currentColumn() && grid_->currentColumn()->key() == QStringLiteral("Toplam Tutar") &&
        !grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    const QString code = gx_->valueC(QStringLiteral("Kod")).toString().trimmed();
    if (code.isEmpty())
        return;
    // The VAT rate comes from the card, so a line without a code has been turned away above. The
    // purchase price returned with it is not used here.
    double price = 0, rate = 0, net = 0, unit = 0;
    (void)MdlIsletme::STK_AdiBul(code, price, rate, 0, ServiceDb::DbRef(cn_));
    if (!MdlMuhasebe::STK_KdvAyir(mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Miktar"))),
                                  mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QStringLiteral("Toplam Tutar"))), rate, net, unit))
        return;
    // Amount and unit price are replaced together, so that both are net; the quantity stays.
    gx_->setValueC(QStringLiteral("Toplam Tutar"), net);
    gx_->setValueC(QStringLiteral("Birim Fiyat"), unit);
}

// Sets or clears the return flag on all lines of this book row and side at once, since the list
// carries it as a whole.
void FrmIslStkHareket::iade(bool on)
{
    // The line being typed must reach the table first, or the UPDATE would pass it by.
    settleRows({grid_});
    QString error;
    if (!ServiceDb::exec(cn_, QStringLiteral("UPDATE [STK_Hareket] SET [İade] = ? WHERE ( [KayıtId] = ? ) AND ( [BA] = ? )"),
                         {on, link_, kind_ == 2 ? 1 : 0}, &error)) {
        say(error, qx::IconCritical);
        return;
    }
    // Later lines start with the same flag. The list is then read again because the UPDATE went
    // past the grid, straight to the table.
    grid_->columns().item(QStringLiteral("İade"))->setDefaultValue(on);
    (void)bind();  // it said what failed
}

void FrmIslStkHareket::kodSec()
{
    // The card list, searching for the cell's text; a pick goes into the cell.
    if (grid_->cellEditor() && !grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    const QString code = IslStok::ISL_StokListe(gx_->valueC(QStringLiteral("Kod")).toString().trimmed(), this);
    if (code.isEmpty())
        return;
    // The code comes from the card list, so it needs no check by kodGirildi. The flag is set by
    // hand because kodDoldur returns at once without it.
    fill_ = true;
    gx_->setValueC(QStringLiteral("Kod"), code);
    kodDoldur();
    grid_->setFocus();
}

// Enables the two movement reports only when the line has a code and the cursor is outside the Kod
// column. It may run while the grid or its wrapper does not exist yet, hence the null tests.
void FrmIslStkHareket::raporMenusu()
{
    const GridColumn *c = grid_ ? grid_->currentColumn() : nullptr;
    const bool on = gx_ && !gx_->valueC(QStringLiteral("Kod")).toString().trimmed().isEmpty() &&
                    !(c && c->key() == QStringLiteral("Kod"));
    for (const char *k : {"Yıllık Stok Hareketleri", "Aylık Stok Hareketleri"})
        if (QAction *a = action(QString::fromUtf8(k)))
            a->setEnabled(on);
}

void FrmIslStkHareket::onIzleme()
{
    // Settled first, so that the line still being typed is in the printed list.
    settleRows({grid_});
    const auto firm = MdlQuxorGenel::firmValues();
    // Without firm values the headings are printed with empty names and numbers, and the preview
    // still opens.
    const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    GridPrinterProperties &pp = grid_->printerProperties();
    pp.headerTexts[0] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[1] = windowTitle();
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    (void)MdlGridToFrp::puGridPrintPreview(this, grid_, gx_, true);  // a failure was said
}

void FrmIslStkHareket::menuClick(const QString &key)
{
    if (key == QStringLiteral("İade")) {
        iade(action(key)->isChecked());
    } else if (key == QStringLiteral("Ön İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Yıllık Stok Hareketleri") || key == QStringLiteral("Aylık Stok Hareketleri")) {
        // Decided again at the moment of the command, since the code may have changed without the
        // cursor moving to another cell.
        raporMenusu();
        if (!action(key)->isEnabled())
            return;
        const QString code = gx_->valueC(QStringLiteral("Kod")).toString().trimmed();
        if (key == QStringLiteral("Aylık Stok Hareketleri"))
            IslStok::STK_DetayDeger(code, this);
        else
            (void)IslStok::STK_RprHareketDetay(code, 0, 0, 3);  // it tells what failed
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, gx_);
    } else {
        ModuleWindow::menuClick(key);
    }
}

// The window lives on the stack for the length of the call. When load fails it has already told
// the user why, so nothing is shown.
void FrmIslStkHareket::ac(int kind, qint32 link, QWidget *parent)
{
    FrmIslStkHareket w(kind, link, parent);
    if (w.load())
        w.runModal();
}

#include "moc_FrmIslStkHareket.cpp"
