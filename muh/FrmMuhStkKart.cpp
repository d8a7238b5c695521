/*
 * Lists the stock cards of STK_Stok in an editable grid, either as the card window or, with
 * formType_ 2, as a modal picker. load() opens the connection, builds the menu, grid, balance
 * panel and buttons, and then has rebind() read the cards. Commands arrive through menuClick() or
 * the grid's key signals; adding or deleting a card rereads the list and then calls balance(),
 * which fills the panel for the row that currentCode() reports. Closing goes through pick(), which
 * leaves the result in tag_ for MUH_STOKListe() to read once the dialog has ended. The form type
 * and the first search must be set before load(), because the window is built from them.
 */
#include "muh/FrmMuhStkKart.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "muh/MuhGridColumn.h"
#include "reports/StokRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// Formats in the Turkish manner whatever the system locale is: 1234.5 becomes "1.234,50".
QString stokTutar(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

}  // namespace

FrmMuhStkKart::FrmMuhStkKart(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhStkKart"));
    setProperty("quxorModule", 3);
}

// grid_ is still null when load() was not called or found no connection, hence the test. The grid
// is a child widget that Qt deletes after this body, so it has to let go of its rows here, before
// link_, the connection they were bound through, is released.
FrmMuhStkKart::~FrmMuhStkKart()
{
    settleBeforeDelete();
    if (grid_) {
        grid_->cancelRowEdit();
        grid_->setRecordSet(nullptr);
    }
    link_.reset();
}

void FrmMuhStkKart::settleEdits() { settleRows({grid_}); }

void FrmMuhStkKart::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&Stok"));
    addItem(m, QStringLiteral("kartYeni"), QStringLiteral("Stok Kartı (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Starts disabled; kartGuncel() switches it together with the grid's own edit and delete
    // permission, and kartSil() checks the enabled state again.
    addItem(m, QStringLiteral("kartSil"), QStringLiteral("Stok Kartı (Sil)"))->setEnabled(false);
    m->addSeparator();
    addItem(m, QStringLiteral("kartGuncel"), QStringLiteral("Güncellemeye-Silmeye izin ver"), QKeySequence(), true);
    m->addSeparator();
    addItem(m, QStringLiteral("Stok_Hareketi_Taşıma"), QStringLiteral("Stok Hareketi Taşıma"));
    addItem(m, QStringLiteral("StokDurumu"), QStringLiteral("Stok Durumu"), QKeySequence(Qt::CTRL | Qt::Key_S), true);
    m->addSeparator();
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    QMenu *r = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(r, QStringLiteral("Yıllık Stok Hareketleri"), QStringLiteral("Yıllık Stok Hareketleri"), QKeySequence(Qt::Key_F6));
    addItem(r, QStringLiteral("Aylık Stok Hareketleri"), QStringLiteral("Aylık Stok Hareketleri"), QKeySequence(Qt::Key_F7));
    MuhStokPencere::aracMenusu(
        chrome_->addMenu(QStringLiteral("&Araç")),
        [this](QMenu *m, const QString &key, const QKeySequence &shortcut) { addItem(m, key, key, shortcut); }, true);
}

bool FrmMuhStkKart::load()
{
    QX_TRACE("FrmMuhStkKart", "Form_Load");
    cn_ = mdlQuxorDB::puCn_ado(1);
    // Returns before any widget exists, so after this failure the grid, panel and buttons are
    // still null.
    if (!cn_)
        return false;
    const bool picker = formType_ == 2;
    setWindowTitle(picker ? QStringLiteral("Stok Kart Listesi") : QStringLiteral("Stok Kart İşlemleri"));
    auto *lay = new QVBoxLayout(this);
    // chrome_ must exist before buildMenu() adds to it, and buildMenu() must run before rebind()
    // and balance(), which both look up menu actions to read their ticks.
    makeChrome(picker ? QStringLiteral("Muhasebe\\Stok\\Liste") : QStringLiteral("Muhasebe\\Stok\\Kart"));
    chrome_->form()->setSBarVisible(false);
    // Both forms use this one options key, although their chrome paths differ.
    setOptionsKey(QStringLiteral("Muhasebe\\Stok\\Kart"), UserSettings);
    buildMenu();

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    MuhGrid::col(grid_, QStringLiteral("Kodu"), QStringLiteral("Kodu"), 1800)->setMaxLength(25);
    MuhGrid::col(grid_, QStringLiteral("Adı"), QStringLiteral("Adı"), 3600)->setMaxLength(100);
    MuhGrid::col(grid_, QStringLiteral("Birim"), QStringLiteral("Birim"), 900)->setMaxLength(10);
    for (const QString &k : {QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("Kdv Oranı (%)")})
        MuhGrid::col(grid_, k, k, 1400, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    // Starts at 2, so Kodu, the first column, is not given the text box editor; the code column is
    // also made unselectable further down. The key of a card is therefore not treated like its
    // other values.
    for (int i = 2; i <= grid_->columns().count(); ++i)
        grid_->columns().item(i)->setEditType(GridCodes::EditTextBox);
    grid_->setDataMode(1);
    if (picker)
        grid_->setGroupByBoxPrompt(QStringLiteral("Stok Kodunu Seçin"));
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setIsHoldRowColPosition(true);
    gx_->setColSelectable(QStringLiteral("Kodu"), false);
    lay->addWidget(grid_, 1);

    // The balance of the current card, under the list.
    panel_ = new QGroupBox(this);
    panel_->setObjectName(QStringLiteral("StokDurumPanel"));
    auto *pl = new QGridLayout(panel_);
    int c = 0;
    // The pairs carry the addresses of the member pointers, so the loop both creates the boxes and
    // fills giren_, cikan_ and kalan_ for balance(). Column c steps by two: Giren takes columns 0
    // and 1, Çıkan 2 and 3, Son Durum 4 and 5.
    for (auto [caption, box] : {std::pair{"Giren", &giren_}, {"Çıkan", &cikan_}, {"Son Durum", &kalan_}}) {
        pl->addWidget(new QLabel(QString::fromUtf8(caption), panel_), 0, c);
        *box = new QLineEdit(stokTutar(0), panel_);
        (*box)->setReadOnly(true);
        (*box)->setAlignment(Qt::AlignRight);
        (*box)->setObjectName(QString::fromUtf8(caption));
        pl->addWidget(*box, 0, c + 1);
        c += 2;
    }
    panel_->hide();
    lay->addWidget(panel_);

    buttons_ = new QGroupBox(QStringLiteral("Liste &Adı"), this);
    auto *bl = new QHBoxLayout(buttons_);
    bl->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("TAMAM"), buttons_);
    ok_->setObjectName(QStringLiteral("KmtTamam"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), buttons_);
    cancel_->setObjectName(QStringLiteral("KmtVazgec"));
    for (QPushButton *b : {ok_, cancel_}) {
        // With auto-default off, Enter is not taken as a click on one of these buttons but is left
        // to the key handlers, where the picker treats it as a choice.
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    buttons_->setVisible(picker);
    lay->addWidget(buttons_);
    connect(ok_, &QPushButton::clicked, this, [this] { pick(1); });
    connect(cancel_, &QPushButton::clicked, this, [this] { pick(0); });

    // Connected after the panel and its boxes are made, because balance() uses them and a row
    // change can already arrive while the first rows are being bound.
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { balance(); });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (formType_ == 2 && ok_->isVisible() && ok_->isEnabled())
            pick(1);
    });
    // The grid's Delete, while deleting is allowed, is the delete command.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // With a cell editor open, Delete belongs to the text being edited, and without delete
        // permission the key is left as it is. Otherwise it is cleared, so that the deletion goes
        // through the questions and checks of kartSil().
        if (*key != 46 || *shift != 0 || grid_->cellEditor() || !gx_->allowDelete())
            return;
        *key = 0;
        kartSil();
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // In the picker Enter takes the current row and Escape gives up. The card window leaves
        // both keys to the grid.
        if (formType_ != 2 || *shift != 0)
            return;
        if (*key == 13) {
            *key = 0;
            pick(1);
        } else if (*key == 27) {
            *key = 0;
            pick(0);
        }
    });
    chrome_->finish();

    // The first search: a code, or with "*" a part of a name.
    QString find = ilkStokKod_;
    // The search text is used up here. "*kalem" searches Adı for "kalem" and sorts by name; "100"
    // searches Kodu and sorts by code.
    ilkStokKod_.clear();
    const bool byName = find.startsWith(QLatin1Char('*'));
    if (byName)
        find = find.mid(1);
    // The rows must be there before the sort and the search below can work on them.
    if (!rebind())
        return false;
    grid_->sortByColumn(grid_->columns().item(byName ? QStringLiteral("Adı") : QStringLiteral("Kodu"))->index());
    find = find.trimmed();
    bool found = false;
    if (!find.isEmpty())
        found = gx_->findQuick_bln(byName ? QStringLiteral("Adı") : QStringLiteral("Kodu"), byName ? 2 : 1, find);
    // An empty search or one without a match falls back to the first row; an empty list is left
    // without a row being set.
    if (!found && grid_->itemCount() > 0)
        grid_->setRow(1);
    keepChecked(QStringLiteral("StokDurumu"));
    if (action(QStringLiteral("StokDurumu"))->isChecked())
        panel_->show();
    balance();
    resize(picker ? 760 : 900, 480);
    return true;
}

// Rereads the whole list. The grid connection is made on the first call and reused afterwards. On
// failure the user has already been told, so callers just return. A non-empty findCode moves to
// that card after the read.
bool FrmMuhStkKart::rebind(const QString &findCode)
{
    if (!link_)
        link_ = std::make_unique<DbGridConnection>(cn_);
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM STK_Stok ORDER BY Kodu"))) {
        MuhStokPencere::mesaj(QStringLiteral("Stok kartları okunamadı."), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // SELECT * brings in whatever columns the table has, so RowID is looked for by name, in any
    // letter case, and hidden after the read.
    for (int i = 1; i <= grid_->columns().count(); ++i)
        if (GridColumn *col = grid_->columns().item(i); col->key().compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0)
            col->setVisible(false);
    // Applies the menu tick to the grid again, so a reread does not leave editing and deleting out
    // of step with the menu.
    kartGuncel(action(QStringLiteral("kartGuncel"))->isChecked());
    if (!findCode.isEmpty())
        gx_->rebindFindRow(findCode, QStringLiteral("Kodu"));
    return true;
}

// Gives an empty string before the grid is set up, on an empty list and on the new-record row.
// Callers rely on that as the sign that no card is chosen.
QString FrmMuhStkKart::currentCode() const
{
    if (!gx_ || grid_->itemCount() == 0 || gx_->isNewRow())
        return QString();
    return gx_->valueC(QStringLiteral("Kodu")).toString().trimmed();
}

QStringList FrmMuhStkKart::balanceTexts() const { return {giren_->text(), cikan_->text(), kalan_->text()}; }

void FrmMuhStkKart::balance()
{
    // A child of a window not yet shown reports isVisible() as false even after show(), so during
    // load() the tick has to be tested as well. With the panel hidden and the tick off, the
    // balance query is saved.
    if (!panel_->isVisible() && !action(QStringLiteral("StokDurumu"))->isChecked())
        return;
    double in = 0, out = 0, left = 0;
    const QString code = currentCode();
    // Without a card the query is skipped and the boxes show 0,00. After a failed read all three
    // say so, rather than keep the previous card's figures.
    if (!code.isEmpty() && !STK_StokBakiye(code, in, out, left, cn_)) {
        for (QLineEdit *l : {giren_, cikan_, kalan_})
            l->setText(QStringLiteral("okunamadı"));
        return;
    }
    giren_->setText(stokTutar(in));
    cikan_->setText(stokTutar(out));
    kalan_->setText(stokTutar(left));
}

// An open cell editor is cancelled first, so that none stays open in a grid that has just become
// read-only; text not yet accepted in it is lost.
void FrmMuhStkKart::kartGuncel(bool on)
{
    (void)grid_->endCellEdit(false);  // a cancel is never refused
    gx_->setAllowEdit(on);
    gx_->setAllowDelete(on);
    grid_->setCol(1);
    action(QStringLiteral("kartSil"))->setEnabled(on);
}

bool FrmMuhStkKart::silinebilir(const QString &code)
{
    if (code.isEmpty())
        return false;
    // The question is modal and the program may have been told to quit while it stood open, so a
    // yes is followed by a test for that. The check for movements runs after the answer, and a
    // failed check counts as a refusal.
    if (MuhStokPencere::mesaj(QStringLiteral("'") + code + QStringLiteral("' Kodlu Stok Silinecek. Emin misiniz ?"), qx::MsgYesNo,
            qx::IconExclamation) != qx::ResYes ||
        MdlCtlForm::puQuit_bln())
        return false;
    const KartSilme k = STK_KartSilinebilir(code, cn_);
    if (k == KartSilme::HareketVar)
        MuhStokPencere::mesaj(QStringLiteral("Bu stok hareket görmüş silinemez!"), qx::MsgOk, qx::IconCritical);
    else if (k == KartSilme::Hata)
        MuhStokPencere::mesaj(QStringLiteral("Stok hareketleri okunamadı; kart silinmedi."), qx::MsgOk, qx::IconCritical);
    return k == KartSilme::Silinebilir;
}

void FrmMuhStkKart::kartSil()
{
    const QString code = currentCode();
    if (!action(QStringLiteral("kartSil"))->isEnabled() || code.isEmpty() || !silinebilir(code))
        return;
    // The check and the delete again in one step: a movement written meanwhile still stops it.
    if (STK_KartSil(code, cn_) == KartSilme::HareketVar)
        MuhStokPencere::mesaj(QStringLiteral("Bu stok hareket görmüş silinemez!"), qx::MsgOk, qx::IconCritical);
    // Remembered before the reread so that the selection stays near the deleted card: with row 10
    // of 10 gone, qMin(10, 9) selects row 9.
    const int pos = grid_->row();
    if (!rebind())
        return;  // the read named its failure
        grid_->setRow(qMin(pos, grid_->itemCount()));
    balance();
}

void FrmMuhStkKart::kartYeni()
{
    // The current card's values are the new card's proposals.
    StokKart k;
    // Without a current card k keeps its defaults and the new card starts from those.
    if (!currentCode().isEmpty()) {
        k.kodu = currentCode();
        k.adi = gx_->valueC(QStringLiteral("Adı")).toString();
        k.birim = gx_->valueC(QStringLiteral("Birim")).toString();
        k.alis = gx_->valueC(QStringLiteral("Alış Fiyatı")).toDouble();
        k.satis = gx_->valueC(QStringLiteral("Satış Fiyatı")).toDouble();
        k.kdv = gx_->valueC(QStringLiteral("Kdv Oranı (%)")).toDouble();
    }
    if (!STK_StokKartKAYIT(cn_, k, true, true, this))
        return;
    // Reached only when the call reported success; the list is then searched for the code k holds
    // after the call, which puts the saved card under the cursor.
    if (!rebind(k.kodu))
        return;  // the read named its failure
    balance();
}

void FrmMuhStkKart::stokTasi()
{
    QX_TRACE("FrmMuhStkKart", "StokTasi");
    const int year = mdlQuxorDB::puYil_int();
    QString source, target;
    QDate d1, d2;
    // The dialog is offered the whole working year, 1 January to 31 December, as its range, and
    // hands back both codes and the dates through the reference arguments.
    if (!MuhToolGrid::stokTasi(this, QDate(year, 1, 1), QDate(year, 12, 31), source, target, d1, d2) || MdlCtlForm::puQuit_bln())
        return;
    // The write permission is asked for only after a yes, since || stops at the first condition
    // that holds.
    if (MuhStokPencere::mesaj(QStringLiteral("Stok hareketleri taşınacak eminmisiniz?"), qx::MsgYesNo, qx::IconQuestion) != qx::ResYes ||
        !MuhRun::puYazmaYetkisi_bln())
        return;
    const int n = STK_StokTasi(source, target, qint32(qx::dayNumber(d1)), qint32(qx::dayNumber(d2)), cn_);
    // A negative result means failure; zero is a normal outcome and is reported as 0 changed
    // records. The card list is not reread afterwards, just the balance.
    if (n < 0) {
        MuhStokPencere::mesaj(QStringLiteral("Stok hareketleri taşınamadı; hiçbir kayıt değiştirilmedi."), qx::MsgOk, qx::IconCritical, 0, 0,
            QStringLiteral("Stok Taşıma"));
        return;
    }
    MuhStokPencere::mesaj(QStringLiteral("Stok hareketleri taşındı.\nTaşıma işleminde ") + QString::number(n) +
            QStringLiteral(" adet kayıt değiştirildi."),
        qx::MsgOk, qx::IconExclamation, 0, 5, QStringLiteral("Stok Taşıma"));
    balance();
}

void FrmMuhStkKart::onIzleme()
{
    GridPrinterProperties &pp = grid_->printerProperties();
    const auto firm = MdlQuxorGenel::firmValues();
    // Without the firm's values each field becomes an empty string, so the preview still opens,
    // with its titles but no names or numbers.
    auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    pp.headerTexts[0] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\rSoyadı : ") + fv("Soyadı");
    pp.headerTexts[1] = QStringLiteral("STOK LİSTESİ\rYIL : ") + QString::number(mdlQuxorDB::puYil_int());
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\rSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Comes last because the texts above are written through a reference into the grid's own
    // printer properties, which have to be complete before the preview starts.
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
}

// Index 1 is a choice, 0 a cancel. tag_ is set before the window closes, since the opener reads it
// afterwards.
void FrmMuhStkKart::pick(int index)
{
    tag_ = QString::number(index);
    FormClosed(0);
}

void FrmMuhStkKart::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhStkKart", "CtlForm1_MenuClick");
    if (key == QLatin1String("kartYeni")) {
        kartYeni();
    } else if (key == QLatin1String("kartSil")) {
        kartSil();
    } else if (key == QLatin1String("kartGuncel")) {
        kartGuncel(action(key)->isChecked());
    } else if (key == QStringLiteral("Stok_Hareketi_Taşıma")) {
        // Keys with letters such as ş or ı are compared as QStringLiteral; QLatin1String would
        // read their UTF-8 bytes as separate characters and would not match.
        stokTasi();
    } else if (key == QLatin1String("StokDurumu")) {
        panel_->setVisible(action(key)->isChecked());
        balance();
    } else if (key == QStringLiteral("Ön İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Yıllık Stok Hareketleri") || key == QStringLiteral("Aylık Stok Hareketleri")) {
        // Both report on the chosen card.
        if (currentCode().isEmpty())
            (void)MuhStokPencere::mesaj(QStringLiteral("Önce listeden bir stok kartı seçiniz."), qx::MsgOk, qx::IconInformation);
        else if (key == QStringLiteral("Yıllık Stok Hareketleri"))
            StokRapor::STK_RprHareketDetay(currentCode(), 0, 0, 3);
        else
            STK_DetayDeger(currentCode(), this);
    } else {
        // Any key not handled above is passed to the common grid tools.
        MdlWQForm::gAracAl(key, gx_);
    }
}

// Serves keys that reach the window rather than the grid. Escape goes through reject(), so that an
// edit in progress is settled before closing.
void FrmMuhStkKart::keyPressEvent(QKeyEvent *e)
{
    if (formType_ == 2 && e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        pick(1);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    ModuleWindow::keyPressEvent(e);
}

void FrmMuhStkKart::reject()
{
    // An edit in progress is written as leaving the row would; a cancel
    // closes, so what the grid refuses (and named) goes with it.
    if (!grid_->endCellEdit(true))
        (void)grid_->endCellEdit(false);  // a cancel is never refused
    // The cell has to be settled first, so that its text is part of the row written here. A row
    // that is refused is dropped; otherwise it would still be pending when the window closes.
    if (grid_->dataChanged() && !grid_->commitCurrentRow())
        grid_->cancelRowEdit();
    pick(0);
}

namespace MdlMuhasebe {

// Returns the chosen code, or an empty string when the list could not be loaded, the program is
// quitting or the user cancelled. tag_ starts as "0", so closing by any way other than a choice
// counts as a cancel. The code is read from the grid while w still exists; it is also empty if
// TAMAM was pressed with no card current.
QString MUH_STOKListe(const QString &startCode, QWidget *parent)
{
    QX_TRACE("MdlMuhasebe", "MUH_STOKListe");
    FrmMuhStkKart w(parent);
    w.setFormType(2);
    w.setIlkStokKod(startCode);
    if (!w.load())
        return QString();
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag() == QLatin1String("0"))
        return QString();
    return w.currentCode();
}

}  // namespace MdlMuhasebe

#include "moc_FrmMuhStkKart.cpp"
