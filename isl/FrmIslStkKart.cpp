/*
 * Lists the stock cards of STK_Stok in one window with two uses, chosen by mode_: 1 maintains the
 * cards, 2 lets the user pick one. load builds the window, binds the grid through rebind, and only
 * then connects the grid events, which drive the quick search, the balance panel and the picking
 * keys. New, delete and move commands work on the database outside the grid; the first two then
 * call rebind to show the result. In picking, pickClose records the outcome in tag_, reject fills
 * it in when it is still empty, and pick reads it after the modal run.
 */
#include "isl/FrmIslStkKart.h"

#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/core/IslStokKart.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "reports/MdlGridToFrp.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Quantities in the module's number form: grouped, two decimals.
QString quantity(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

}  // namespace

// Any value other than 2 becomes 1, so the rest of the code can test either number.
FrmIslStkKart::FrmIslStkKart(int mode, QWidget *parent) : ModuleWindow(parent, IslRun::modul()), mode_(mode == 2 ? 2 : 1)
{
    setObjectName(QStringLiteral("FrmIslStkKart"));
    setProperty("quxorModule", 2);
}

// Runs while cn_ and link_ are still alive; they are destroyed after this body, and a line left in
// edit could no longer be written.
FrmIslStkKart::~FrmIslStkKart() { settleBeforeDelete(); }

void FrmIslStkKart::settleEdits() { settleRows({grid_}); }

// An empty title falls back to the window's own. The seconds go to the message as its timeout; the
// move command uses this for its closing report.
void FrmIslStkKart::say(const QString &text, int icon, const QString &title, int seconds)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = title.isEmpty() ? windowTitle() : title;
    req.icon = icon;
    req.timeoutSeconds = seconds;
    req.source = objectName();
    qx::showMessage(req);
}

bool FrmIslStkKart::load()
{
    QX_TRACE("FrmIslStkKart", "Form_Load");
    const bool picking = mode_ == 2;
    setWindowTitle(picking ? QStringLiteral("Stok Kart Listesi") : QStringLiteral("Stok Kart İşlemleri"));
    const QString settings = picking ? QStringLiteral("İşletme\\Stok\\Liste") : QStringLiteral("İşletme\\Stok\\Kart");
    // The options use the same key in both modes, so the state of the balance panel is shared by
    // the list and the card window, while the chrome gets a key for each mode.
    setOptionsKey(QStringLiteral("İşletme\\Stok\\Kart"), UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    // The command stays visible but disabled in picking; menuClick tests the mode as well.
    addItem(islem, QStringLiteral("Yeni Stok Kartı"), QStringLiteral("Yeni Stok Kartı"), QKeySequence(Qt::CTRL | Qt::Key_Y))
        ->setEnabled(!picking);
    addItem(islem, QStringLiteral("Stok_Hareketi_Taşıma"), QStringLiteral("Stok Hareketi Taşıma"));
    addItem(islem, QStringLiteral("StokDurumu"), QStringLiteral("Stok Durumu"), QKeySequence(Qt::CTRL | Qt::Key_S), true);
    islem->addSeparator();
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu *raporlar = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(raporlar, QStringLiteral("Yıllık Stok Hareketleri"), QStringLiteral("Yıllık Stok Hareketleri"), QKeySequence(Qt::Key_F6));
    addItem(raporlar, QStringLiteral("Aylık Stok Hareketleri"), QStringLiteral("Aylık Stok Hareketleri"), QKeySequence(Qt::Key_F7));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    // A maxLength of 0 means that no limit is set. The key is field name and caption alike, so
    // renaming a column here changes what it is bound to.
    const struct {
        const char *key;
        int width, maxLength;
        bool number;
    } cols[] = {{"Kodu", 1800, 25, false},        {"Adı", 3600, 100, false},        {"Birim", 900, 10, false},
                {"Alış Fiyatı", 1400, 0, true}, {"Satış Fiyatı", 1400, 0, true}, {"Kdv Oranı (%)", 1300, 0, true}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.key));
        col->setWidth(c.width);
        col->setEditType(GridCodes::EditTextBox);
        if (c.maxLength)
            col->setMaxLength(c.maxLength);
        if (c.number) {
            col->setFormat(QStringLiteral("#,##0.00"));
            col->setTextAlignment(GridCodes::AlignRight);
            col->setSortType(GridCodes::SortNumeric);
        }
    }
    grid_->setDataMode(1);
    // Picking is read-only: cards can be neither changed, added nor deleted in the grid.
    grid_->setAllowEdit(!picking);
    grid_->setAllowAddNew(!picking);
    grid_->setAllowDelete(!picking);
    if (picking)
        grid_->setGroupByBoxPrompt(QStringLiteral("Stok Kodunu Seçin"));
    lay->addWidget(grid_, 1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());

    // The balance of the current card, under the list.
    panel_ = new QGroupBox(QStringLiteral("Stok Durumu"), this);
    panel_->setObjectName(QStringLiteral("StokDurumPanel"));
    auto *pl = new QHBoxLayout(panel_);
    // Each pair holds the address of a label member, so the loop creates the three labels and
    // stores them in giren_, cikan_ and kalan_. The caption also becomes the object name.
    for (auto [caption, label] : {std::pair{"Giren", &giren_}, {"Çıkan", &cikan_}, {"Son Durum", &kalan_}}) {
        pl->addWidget(new QLabel(QString::fromUtf8(caption) + QStringLiteral(" :"), panel_));
        *label = new QLabel(quantity(0), panel_);
        (*label)->setObjectName(QString::fromUtf8(caption));
        (*label)->setMinimumWidth(110);
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pl->addWidget(*label);
    }
    pl->addStretch(1);
    panel_->hide();
    lay->addWidget(panel_);

    buttons_ = new QWidget(this);
    buttons_->setAutoFillBackground(true);
    buttons_->setBackgroundRole(QPalette::Base);
    auto *bl = new QHBoxLayout(buttons_);
    bl->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Seç"), buttons_);
    ok_->setObjectName(QStringLiteral("KmtSec"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), buttons_);
    cancel_->setObjectName(QStringLiteral("KmtVazgec"));
    // Keeps Enter from pressing one of these buttons while the grid has the focus; keyDownBefore
    // below gives Enter and Esc their meaning in picking.
    for (QPushButton *b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    buttons_->setVisible(picking);
    lay->addWidget(buttons_);
    connect(ok_, &QPushButton::clicked, this, [this] { pickClose(1); });
    connect(cancel_, &QPushButton::clicked, this, [this] { pickClose(0); });
    finishChrome(QString());

    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !rebind())
        return false;

    // The code can be entered only on the new row. Movement lines refer to a card by its code, so
    // changing the code of a stored card would cut them off from it.
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) {
        if (mode_ == 1)
            gx_->setColSelectable(QStringLiteral("Kodu"), gx_->isNewRow());
        balance();
    });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (mode_ == 2)
            pickClose(1);
    });
    // Key codes 13, 27 and 46 are Enter, Esc and Delete, taken only without a modifier. Setting
    // the key to 0 keeps the grid from handling it as well. Delete is left alone while a cell
    // editor is open, where it belongs to the text.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (mode_ == 2 && *shift == 0 && (*key == 13 || *key == 27)) {
            const int k = *key;
            *key = 0;
            pickClose(k == 13 ? 1 : 0);
        } else if (mode_ == 1 && *key == 46 && *shift == 0 && !grid_->cellEditor()) {
            *key = 0;  // the grid's Delete is the delete command
            kartSil();
        }
    });
    connect(gx_, &clsGridEX::keyPress, this, [this](int *charCode) {
        const QChar ch(*charCode);
        const GridColumn *c = grid_->currentColumn();
        // On a stored card the Kodu cell cannot be edited, so typing there searches, as it does in
        // every column while picking. Elsewhere in card maintenance, and on the new row, the
        // character goes to the cell.
        const bool onCode = c && c->key() == QLatin1String("Kodu") && !gx_->isNewRow();
        if (!ch.isPrint() || !(mode_ == 2 || onCode))
            return;
        typed(QString(ch));
        *charCode = 0;
    });
    connect(grid_, &GridControl::afterRowCommit, this, [this](bool) { grid_->setCol(1); });

    // The first search: a code, or after "*" a part of a name.
    QString find = ilkStokKod_;
    ilkStokKod_.clear();
    // "*kalem" sorts by Adı and looks for "kalem"; "153" sorts by Kodu and looks for "153". A lone
    // "*" leaves no text, so the list is sorted by name and starts at its first row.
    const bool byName = find.startsWith(QLatin1Char('*'));
    if (byName)
        find = find.mid(1);
    grid_->sortByColumn(grid_->columns().item(byName ? QStringLiteral("Adı") : QStringLiteral("Kodu"))->index());
    if (!find.trimmed().isEmpty())
        (void)gx_->findQuick_bln(byName ? QStringLiteral("Adı") : QStringLiteral("Kodu"), 1, find.trimmed());
    else if (grid_->itemCount() > 0)
        grid_->setRow(1);
    // The cursor starts on a stored card or an empty list, so the code column is closed until
    // rowColChange reports the new row.
    if (mode_ == 1)
        gx_->setColSelectable(QStringLiteral("Kodu"), false);
    if (option(QStringLiteral("StokDurumu"), 0).toInt() == 1) {
        action(QStringLiteral("StokDurumu"))->setChecked(true);
        panel_->show();
    }
    balance();
    resize(picking ? 760 : 900, 480);
    grid_->setFocus();
    return true;
}

// Reads the card list from the table again, also after cards were added or deleted outside the
// grid. The grid connection is made on the first call and reused, so cn_ must be set before.
bool FrmIslStkKart::rebind()
{
    if (!link_)
        link_ = std::make_unique<DbGridConnection>(cn_);
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [STK_Stok] ORDER BY [Kodu]"))) {
        say(QStringLiteral("Stok kartları okunamadı."), qx::IconCritical);
        return false;
    }
    return true;
}

// Gives an empty text without a grid, on an empty list and on the new row. Callers take that as
// "no stored card": no report, no pick and a zero balance.
QString FrmIslStkKart::currentCode() const
{
    if (!gx_ || grid_->itemCount() == 0 || gx_->isNewRow())
        return QString();
    return gx_->valueC(QStringLiteral("Kodu")).toString().trimmed();
}

QStringList FrmIslStkKart::balanceTexts() const { return {giren_->text(), cikan_->text(), kalan_->text()}; }

// Does nothing while the panel is hidden, which spares a query on each move through the list.
void FrmIslStkKart::balance()
{
    if (!panel_->isVisible())
        return;
    double in = 0, out = 0, left = 0;
    const QString code = currentCode();
    QString error;
    // Without a current card the three sums stay 0 and are shown as such. A failed read shows a
    // word in place of numbers, so that it cannot be taken for an empty stock. Numbers are in
    // Turkish form: 1234.5 appears as "1.234,50".
    if (!code.isEmpty() && !MdlIsletme::STK_StokBakiye(code, in, out, left, cn_, &error)) {
        for (QLabel *l : {giren_, cikan_, kalan_})
            l->setText(QStringLiteral("okunamadı"));
        return;
    }
    giren_->setText(quantity(in));
    cikan_->setText(quantity(out));
    kalan_->setText(quantity(left));
}

void FrmIslStkKart::typed(const QString &text)
{
    // A pause of more than 1.5 seconds starts a new search, sorted by code
    // for a digit and by name for anything else.
    if (!lastKey_.isValid() || lastKey_.elapsed() > 1500) {
        search_.clear();
        grid_->sortByColumn(grid_->columns().item(text.at(0).isDigit() ? QStringLiteral("Kodu") : QStringLiteral("Adı"))->index());
    }
    // Restarted at each key, so the 1.5 seconds count from the last character and not from the
    // first.
    lastKey_.start();
    search_ += text;
    // The column follows from the sort order, not from the new character. "k" then "1" within the
    // time looks for "k1" by name, and "1" then "5" looks for "15" by code.
    const bool byCode = grid_->columns().item(QStringLiteral("Kodu"))->index() == grid_->sortColumn();
    (void)gx_->findQuick_bln(byCode ? QStringLiteral("Kodu") : QStringLiteral("Adı"), 1, search_);
}

// Starts a new card from the current one, which saves typing for similar goods. The line in edit
// is settled first, so that the proposals are its stored values; without a current card they stay
// at their defaults.
void FrmIslStkKart::kartYeni()
{
    settleRows({grid_});
    // The current card's values are the new card's proposals.
    MdlMuhasebe::StokKart card;
    if (!currentCode().isEmpty()) {
        card.kodu = currentCode();
        card.adi = gx_->valueC(QStringLiteral("Adı")).toString();
        card.birim = gx_->valueC(QStringLiteral("Birim")).toString();
        card.alis = gx_->valueC(QStringLiteral("Alış Fiyatı")).toDouble();
        card.satis = gx_->valueC(QStringLiteral("Satış Fiyatı")).toDouble();
        card.kdv = gx_->valueC(QStringLiteral("Kdv Oranı (%)")).toDouble();
    }
    // The card is saved by its own window and not by the grid, so the list is read again before
    // the new code can be found. If the window is cancelled, the list stays untouched.
    if (!IslStok::STK_KartKayit(card, true, this) || !rebind())
        return;
    (void)gx_->findQuick_bln(QStringLiteral("Kodu"), 0, card.kodu);
    balance();
}

// Deletes the selected cards, or the current one when none is selected. Serves the Delete key in
// place of the grid's own deletion, so that cards with movements are kept.
void FrmIslStkKart::kartSil()
{
    settleRows({grid_});
    QList<int> rows = grid_->selectedPositions();
    if (rows.isEmpty() && grid_->row() > 0)
        rows << grid_->row();
    // The codes are gathered before anything is deleted, because positions lose their meaning once
    // the list is read again. The new row and blank codes are left out.
    QStringList codes;
    for (int pos : rows)
        if (!grid_->isNewRowPosition(pos))
            codes << gx_->valueRC(pos, QStringLiteral("Kodu")).toString().trimmed();
    codes.removeAll(QString());
    if (codes.isEmpty())
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçili stok(lar) silinecek, Emin misiniz?");
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconExclamation;
    req.defaultButton = 1;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes)
        return;
    // Refusals are collected and shown in one box at the end. One card that cannot go does not
    // stop the others.
    ClsMssgHstry messages;
    for (const QString &code : codes) {
        // A card any line names stays: book lines and other movements alike.
        const MdlMuhasebe::KartSilme k = MdlMuhasebe::STK_KartSil(code, cn_);
        if (k == MdlMuhasebe::KartSilme::HareketVar)
            messages.mssgAdd(code + QStringLiteral(" hareket görmüş silinemez!"));
        else if (k == MdlMuhasebe::KartSilme::Hata)
            messages.mssgAdd(code + QStringLiteral(" silinemedi."));
    }
    // The cursor returns to its old position, or to the last row if the list became shorter: at
    // position 10 with 8 cards left it goes to 8.
    const int pos = grid_->row();
    if (rebind() && grid_->itemCount() > 0)
        grid_->setRow(std::min(pos, grid_->itemCount()));
    if (messages.mssgCount() > 0)
        messages.mssgShowMsgBox(QStringLiteral("Stok Kart"));
    balance();
}

// Moves the movements of one card to another within a date range. Asks for cards and dates first,
// then for a confirmation with No preselected; nothing is written before both are answered.
void FrmIslStkKart::stokTasi()
{
    QX_TRACE("FrmIslStkKart", "StokTasi");
    settleRows({grid_});
    QString source, target;
    QDate first, last;
    if (!IslStok::stokTasiSor(source, target, first, last, this) || MdlCtlForm::puQuit_bln())
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("Stok hareketleri taşınacak eminmisiniz?");
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.defaultButton = 1;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes)
        return;
    QString error;
    // The dates are passed as day numbers. A negative result means failure, with the reason in
    // error; otherwise it is the number of records changed, so 0 is a success in which nothing
    // matched.
    const int n = MdlIsletme::STK_StokTasi(source, target, qint32(qx::dayNumber(first)), qint32(qx::dayNumber(last)), cn_, &error);
    if (n < 0) {
        say(QStringLiteral("Stok hareketleri taşınamadı; hiçbir kayıt değiştirilmedi.\n") + error, qx::IconCritical,
            QStringLiteral("Stok Taşıma"));
        return;
    }
    say(QStringLiteral("Stok hareketleri taşındı.\nTaşıma işleminde ") + QString::number(n) + QStringLiteral(" adet kayıt değiştirildi."),
        qx::IconInformation, QStringLiteral("Stok Taşıma"), 5);
    // The current card may be the source or the target, so its balance is read again. The card
    // list itself does not change.
    balance();
}

void FrmIslStkKart::onIzleme()
{
    // Settled first, so that an edited card is printed with its new values.
    settleRows({grid_});
    const auto firm = MdlQuxorGenel::firmValues();
    const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    GridPrinterProperties &pp = grid_->printerProperties();
    pp.headerTexts[0] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[1] = QStringLiteral("STOK LİSTESİ\nYIL : ") + QString::number(mdlQuxorDB::puYil_int());
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    (void)MdlGridToFrp::puGridPrintPreview(this, grid_, gx_, true);  // a failure was said
}

// A new row has no movements to report, so the command ends silently there.
void FrmIslStkKart::rapor(const QString &key)
{
    // Only for a stored card.
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (key == QStringLiteral("Aylık Stok Hareketleri"))
        IslStok::STK_DetayDeger(code, this);
    else
        (void)IslStok::STK_RprHareketDetay(code, 0, 0, 3);  // it tells what failed
}

// Ends the picking with 1 for the choice or 0 for cancel. Does nothing in card maintenance, where
// the buttons are hidden.
void FrmIslStkKart::pickClose(int index)
{
    if (mode_ != 2)
        return;
    // Choosing without a card under the cursor counts as cancel. The tag is set before closing,
    // because reject fills in only an empty one.
    tag_ = index == 1 && !currentCode().isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
    FormClosed(0);
}

// Keeps the state of the balance panel for the next opening, whichever mode that is.
void FrmIslStkKart::reject()
{
    if (QAction *a = action(QStringLiteral("StokDurumu")))
        setOption(QStringLiteral("StokDurumu"), a->isChecked() ? 1 : 0);
    // A window closed by other means than pickClose has no tag yet and counts as cancelled; an
    // answer already given is kept.
    if (tag_.isEmpty())
        tag_ = QStringLiteral("0");
    ModuleWindow::reject();
}

void FrmIslStkKart::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yeni Stok Kartı")) {
        if (mode_ == 1)
            kartYeni();
    } else if (key == QStringLiteral("Stok_Hareketi_Taşıma")) {
        stokTasi();
    } else if (key == QStringLiteral("StokDurumu")) {
        // The panel must be switched before balance runs, since balance reads nothing for a hidden
        // panel.
        panel_->setVisible(action(key)->isChecked());
        balance();
    } else if (key == QStringLiteral("Ön İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Yıllık Stok Hareketleri") || key == QStringLiteral("Aylık Stok Hareketleri")) {
        rapor(key);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Filtre") ||
               key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, gx_);
    } else {
        ModuleWindow::menuClick(key);
    }
}

// Runs the list as a picker and returns the chosen code. Empty means that nothing was chosen, the
// list could not be loaded or the program is quitting. The first search has to be set before load,
// which uses it up.
QString FrmIslStkKart::pick(const QString &initialText, QWidget *parent)
{
    FrmIslStkKart w(2, parent);
    w.setIlkStokKod(initialText);
    if (!w.load())
        return QString();
    w.runModal();
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return QString();
    // The window is closed but still exists, so its grid can be asked for the row the user left it
    // on.
    return w.currentCode();
}

#include "moc_FrmIslStkKart.cpp"
