/*
 * Lets the user fill, correct and print the final trial balance of the working year, kept as rows
 * of Byn_KesinMizan. init loads the account definitions into defs_ and binds the grid through
 * link_; it has to run before the window is shown. The definitions then serve the drop-down, the
 * check of a typed code and the account names. Balances and the row's status are not read from the
 * table but worked out from the two totals and the expected side after loading and after edits.
 * Before the rows are rebuilt or the taxpayer changes, the open cell is settled and the grid
 * detached, then everything is bound again.
 */
#include "muh/FrmMuhRprKesinMizan.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhGridColumn.h"
#include "ui/services/ModuleMenu.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_BaBs.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

const QString kKmTitle = QStringLiteral("Kesin Mizan Bildirimi");

int kmMessage(const QString &text, int icon = qx::IconInformation, int buttons = qx::MsgOk, int defaultButton = 0)
{
    return MuhPencere::mesaj(QStringLiteral("FrmMuhRprKesinMizan"), kKmTitle, text, icon, buttons, 0, defaultButton);
}

// Null and empty firm values both give an empty string, so a printed caption simply has nothing
// after it.
QString kmFirm(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(QString::fromUtf8(field));
    return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
}

}  // namespace

// Builds the window without any rows; these come with init. The connection taken here is a default
// that the opener may replace before calling init.
FrmMuhRprKesinMizan::FrmMuhRprKesinMizan(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    QX_TRACE("FrmMuhRprKesinMizan", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhRprKesinMizan"));
    setProperty("quxorModule", 3);
    setWindowTitle(kKmTitle);
    cn_ = mdlQuxorDB::puCn_ado(1);
    resize(900, 620);
    makeChrome(QStringLiteral("Muhasebe\\Beyanname\\Kesin Mizan"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&Bildirim"));
    addItem(m, QStringLiteral("Yazıcı"), QStringLiteral("Yazıcı"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("Detay_Göster"), QStringLiteral("Detay Göster"), QKeySequence(Qt::Key_F8));
    m->addSeparator();
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *m, const QString &key, const QString &caption, const QKeySequence &sc) {
        addItem(m, key, caption, sc);
    });
    buildUi();
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
}

// The grid's record set was opened through link_ by raw pointer, so the row edit is cancelled and
// the record set detached before link_ is released.
FrmMuhRprKesinMizan::~FrmMuhRprKesinMizan()
{
    settleBeforeDelete();
    if (grid_) {
        grid_->cancelRowEdit();
        grid_->setRecordSet(nullptr);
    }
    link_.reset();
}

void FrmMuhRprKesinMizan::settleEdits() { settleRows({grid_}); }

// Columns whose data field is emptied have no place in the table: name, both balances, status text
// and _FD are filled by showComputedRow. _BA is hidden too but stays bound, since the expected
// side is stored with the row.
void FrmMuhRprKesinMizan::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("GridDonem"));
    top->addWidget(new QLabel(QStringLiteral("Dönem :"), this));
    top->addWidget(period_, 1);
    oku_ = new QPushButton(QStringLiteral("&Oku"), this);
    oku_->setObjectName(QStringLiteral("cmdOku"));
    top->addWidget(oku_);
    lay->addLayout(top);
    connect(oku_, &QPushButton::clicked, this, [this] { oku(); });

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridMizan"));
    MuhGrid::col(grid_, QStringLiteral("_FD"), QStringLiteral("_FD"), 300)->setVisible(false);
    GridColumn *kod = MuhGrid::col(grid_, QStringLiteral("hesapKodu"), QStringLiteral("H.Kodu"), 900);
    kod->setEditType(GridCodes::EditDropDown);
    kod->setHasValueList(true);
    GridColumn *ad = MuhGrid::col(grid_, QStringLiteral("hAdi"), QStringLiteral("H.Adı"), 3600);
    ad->setDataField(QString());
    // The first letter of the key picks the caption: "borcToplami" gives "Borç", "alacakToplami"
    // gives "Alacak". The loop for the balances below does the same.
    for (const char *k : {"borcToplami", "alacakToplami"}) {
        GridColumn *c = MuhGrid::col(grid_, QString::fromUtf8(k), QString::fromUtf8(*k == 'b' ? "Borç" : "Alacak"), 1500,
                                     GridCodes::SortNumeric, QStringLiteral("Standard"));
        c->setEditType(GridCodes::EditTextBox);
    }
    for (const char *k : {"borcKalani", "alacakKalani"})
        MuhGrid::col(grid_, QString::fromUtf8(k), QString::fromUtf8(*k == 'b' ? "Borç Bakiye" : "Alacak Bakiye"), 1500,
                     GridCodes::SortNumeric, QStringLiteral("Standard"))
            ->setDataField(QString());
    MuhGrid::col(grid_, QStringLiteral("_BA"), QStringLiteral("_BA"), 300)->setVisible(false);
    MuhGrid::col(grid_, QStringLiteral("_Info"), QStringLiteral("Durum"), 1300)->setDataField(QString());
    grid_->columns().item(QStringLiteral("_FD"))->setDataField(QString());
    grid_->setDataMode(1);
    // The first three columns are _FD, code and name, so the account stays in view while the
    // amounts scroll.
    grid_->setFrozenColumns(3);
    grid_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    grid_->formatStyles().add(QStringLiteral("Error")).fontBold = 1;
    // Works the status out from the stored totals instead of reading _FD, so the style doesn't
    // depend on showComputedRow having run. Positions with no source row behind them get no style.
    grid_->setRowStyleHook([this](int pos) {
        if (!grid_->recordSet() || grid_->sourceRowAt(pos) < 0)
            return QString();
        const KesinMizanDurum d = kesinMizanDurum(gx_->valueRC(pos, QStringLiteral("borcToplami")),
                                                  gx_->valueRC(pos, QStringLiteral("alacakToplami")),
                                                  gx_->valueRC(pos, QStringLiteral("_BA")));
        return d.kod != 0 ? QStringLiteral("Error") : QString();
    });
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    lay->addWidget(grid_);

    // The list is rebuilt each time a code cell is opened, because the codes still free depend on
    // what the other rows hold at that moment.
    connect(gx_, &clsGridEX::beforeColEdit, this, [this](int colIndex, bool *) {
        if (GridColumn *c = grid_->columns().item(colIndex); c && c->key() == QLatin1String("hesapKodu"))
            refreshDropDown();
    });
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = grid_->columns().item(colIndex);
                if (!c || c->key() != QLatin1String("hesapKodu"))
                    return;
                const QString code = value->toString().trimmed();
                // A typed code passes only if the drop-down would offer it too, which keeps an
                // account from appearing in two rows. An empty code is let through.
                if (!code.isEmpty() && !offeredCodes().contains(code)) {
                    kmMessage(QStringLiteral("'") + code + QStringLiteral("' hesabı listede yok ya da başka bir satırda kullanılıyor."),
                              qx::IconExclamation);
                    *cancel = true;
                    return;
                }
                // The expected side comes with the code.
                int side = -2;
                // A non-empty code that got this far is in defs_, so the initial value of side
                // survives only for an emptied code.
                for (const auto &d : defs_)
                    if (d.first == code)
                        side = d.second.second;
                gx_->setValueC(QStringLiteral("_BA"), side);
            });
    // Saving a row recomputes all rows; a change in one cell recomputes just the current one.
    connect(gx_, &clsGridEX::afterUpdate, this, [this] { showComputed(); });
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int) { showComputedRow(grid_->row()); });
}

// Runs at opening and again after a change of taxpayer. Assigning link_ destroys the former
// connection object, so on a repeated call the caller must have detached the grid first.
void FrmMuhRprKesinMizan::init()
{
    if (!cn_)
        cn_ = mdlQuxorDB::puCn_ado(1);
    link_ = std::make_unique<DbGridConnection>(cn_);
    const int y = mdlQuxorDB::puYil_int();
    period_->setText(QDate(y, 1, 1).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                     QDate(y, 12, 31).toString(QStringLiteral("dd.MM.yyyy")));
    // Must come before bind, which looks up the account names in defs_.
    loadDefinitions();
    bind();
}

// Reads code, name and expected side from connection 2, not from the taxpayer's cn_. If the read
// fails, defs_ stays empty: rows then show "·(Bulunamadı)·" and no code can be entered.
void FrmMuhRprKesinMizan::loadDefinitions()
{
    defs_.clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (MuhDb::rows(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT hKod, hAdi, BA FROM MUH_Byn_KesinMizan ORDER BY hKod"), {}, &r, &st))
        for (const auto &row : r.rows)
            defs_.append({row.at(0).toString(), {row.at(1).toString(), int(mdlMainLibrary::gf_lng_toLong(row.at(2)))}});
}

void FrmMuhRprKesinMizan::bind()
{
    (void)grid_->endCellEdit(true);  // a refused value was named; the rows are read again
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [Byn_KesinMizan] ORDER BY [hesapKodu]"))) {
        kmMessage(QStringLiteral("Kesin mizan satırları okunamadı."), qx::IconExclamation);
        return;
    }
    // SELECT * brings this key column into the grid as well, where it is of no use to the reader.
    for (const char *k : {"RowId"})
        if (GridColumn *c = grid_->columns().item(QString::fromUtf8(k)))
            c->setVisible(false);
    showComputed();
}

void FrmMuhRprKesinMizan::showComputed()
{
    for (int pos = 1; pos <= grid_->rowCount(); ++pos)
        showComputedRow(pos);
}

// Fills the unbound columns of one row. Debit 1500 and credit 1200 give a difference of 300, shown
// as "300,00" under "Borç Bakiye" with the credit balance empty; with the totals swapped, the
// difference is -300 and "300,00" appears under "Alacak Bakiye". Positions outside the grid or
// without a source row are skipped.
void FrmMuhRprKesinMizan::showComputedRow(int pos)
{
    if (pos < 1 || pos > grid_->rowCount() || grid_->sourceRowAt(pos) < 0)
        return;
    const QString code = gx_->valueRC(pos, QStringLiteral("hesapKodu")).toString();
    // Remains when the row's code is not among the definitions.
    QString name = QStringLiteral("·(Bulunamadı)·");
    for (const auto &d : defs_)
        if (d.first == code)
            name = d.second.first;
    const double b = mdlMainLibrary::gf_dbl_toDouble(gx_->valueRC(pos, QStringLiteral("borcToplami")));
    const double a = mdlMainLibrary::gf_dbl_toDouble(gx_->valueRC(pos, QStringLiteral("alacakToplami")));
    // Rounded before its sign is tested. Otherwise a binary remainder, as in 0.1 + 0.2 against
    // 0.3, would count as a balance and print "0,00" instead of leaving both cells empty.
    const double diff = mdlMainLibrary::gf_dbl_round(b - a, 2);
    const KesinMizanDurum d = kesinMizanDurum(b, a, gx_->valueRC(pos, QStringLiteral("_BA")));
    gx_->setDisplayValueRC(pos, QStringLiteral("hAdi"), name);
    gx_->setDisplayValueRC(pos, QStringLiteral("borcKalani"), diff > 0 ? QLocale(QLocale::Turkish, QLocale::Turkey).toString(diff, 'f', 2) : QString());
    gx_->setDisplayValueRC(pos, QStringLiteral("alacakKalani"), diff < 0 ? QLocale(QLocale::Turkish, QLocale::Turkey).toString(-diff, 'f', 2) : QString());
    gx_->setDisplayValueRC(pos, QStringLiteral("_Info"), d.metin);
    gx_->setDisplayValueRC(pos, QStringLiteral("_FD"), d.kod);
}

// Returns the defined codes that no other row uses. The current row is left out of the comparison
// so that its own code stays valid: with 100, 101 and 102 defined, 100 in this row and 101 in
// another, the result is 100 and 102.
QStringList FrmMuhRprKesinMizan::offeredCodes() const
{
    QStringList others;
    const int current = grid_->row();
    for (int pos = 1; pos <= grid_->rowCount(); ++pos)
        if (pos != current && grid_->sourceRowAt(pos) >= 0)
            others << gx_->valueRC(pos, QStringLiteral("hesapKodu")).toString();
    QStringList out;
    for (const auto &d : defs_)
        if (!others.contains(d.first))
            out << d.first;
    return out;
}

// The value stored is the bare code; the name is added to the visible text only. Going through
// defs_ keeps the list in code order.
void FrmMuhRprKesinMizan::refreshDropDown()
{
    GridColumn *c = grid_->columns().item(QStringLiteral("hesapKodu"));
    c->valueList().clear();
    const QStringList codes = offeredCodes();
    for (const auto &d : defs_)
        if (codes.contains(d.first))
            c->valueList().add(d.first, d.first + QStringLiteral(" - ") + d.second.first);
}

// Stops at the first row whose status has a text. The row style tests the status code instead, so
// the two answer different questions.
bool FrmMuhRprKesinMizan::hasStatus() const
{
    for (int pos = 1; pos <= grid_->rowCount(); ++pos) {
        if (grid_->sourceRowAt(pos) < 0)
            continue;
        if (!kesinMizanDurum(gx_->valueRC(pos, QStringLiteral("borcToplami")), gx_->valueRC(pos, QStringLiteral("alacakToplami")),
                             gx_->valueRC(pos, QStringLiteral("_BA")))
                 .metin.isEmpty())
            return true;
    }
    return false;
}

// Asks first, then replaces the rows with figures read anew from the ledger.
void FrmMuhRprKesinMizan::oku()
{
    QX_TRACE("FrmMuhRprKesinMizan", "BynRead");
    if (kmMessage(MdlQuxorGenel::APP_message(QStringLiteral("kesinMizan")), qx::IconQuestion, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    if (!grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    // The grid lets go of its rows before BynRead works on the data they come from.
    grid_->setRecordSet(nullptr);
    QString error;
    WindowKit::BusyCursor busy;
    const bool ok = BynRead(mdlQuxorDB::puYil_int(), cn_, mdlQuxorDB::puCn_ado(2), &error);
    // The cursor is given back before a message can wait for an answer. bind follows on success
    // and on failure alike, since the grid was emptied above and would otherwise stay so.
    busy.release();
    bind();
    if (!ok)
        kmMessage(QStringLiteral("Kesin mizan oluşturulamadı; önceki satırlar olduğu gibi bırakıldı.\n") + error, qx::IconCritical);
}

// The texts are set at each print, so they follow the current taxpayer and year. Without printer
// properties the preview still opens, just without these texts.
void FrmMuhRprKesinMizan::print()
{
    if (GridPrinterProperties *p = gx_->printerProperties()) {
        p->headerTexts[0] = QStringLiteral("Adı : ") + kmFirm("Adı") + QStringLiteral("\r\nSoyadı : ") + kmFirm("Soyadı");
        p->headerTexts[1] = QStringLiteral("Kesin Mizan Beyannamesi ( ") + QString::number(mdlQuxorDB::puYil_int()) +
                            QStringLiteral(" ) ");
        p->headerTexts[2] = QStringLiteral("Vergi Daire : ") + kmFirm("Vergi Daire") + QStringLiteral("\r\nSicil No : ") +
                            kmFirm("Vergi Sicil No");
        p->footerTexts[0] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
}

// Settles the open cell and saves the pending row while the present taxpayer's connection is still
// in use; a refusal of either ends the change before the selection opens. It also does nothing
// when the parent is not the main window.
void FrmMuhRprKesinMizan::mukellefSecimi()
{
    auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
    if (!grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!gx_->update())
        return;  // the refused row was named and stays: nothing runs
    if (!main || !MuhMukellef::gMukSecim(main))
        return;
    // Detached before cn_ is replaced, because init then destroys the link this record set was
    // opened through.
    grid_->setRecordSet(nullptr);
    cn_ = mdlQuxorDB::puCn_ado(1);
    init();
}

void FrmMuhRprKesinMizan::menuClick(const QString &key)
{
    QAction *a = action(key);
    // text() returns a copy, so stripping the mnemonic sign leaves the menu item unchanged.
    const QString caption = a ? a->text().remove(QLatin1Char('&')) : key;
    if (key == QStringLiteral("Yazıcı")) {
        print();
    } else if (key == QStringLiteral("Detay_Göster")) {
        // The detail is the chosen account's ledger.
        const int pos = grid_->row();
        // No row, a position without a source row and the new row all give an empty code, which
        // leads to the request to choose an account.
        const QString code = pos < 1 || grid_->sourceRowAt(pos) < 0 || gx_->isNewRow()
                                 ? QString()
                                 : gx_->valueC(QStringLiteral("hesapKodu")).toString();
        if (code.isEmpty())
            (void)kmMessage(QStringLiteral("Önce listeden bir hesap seçiniz."));
        else
            MUH_RprMuavin(code, QString(), QString(), cn_, 3, {}, this);
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Not Sayfası") ||
               key == QStringLiteral("Hesap Makinası")) {
        // Of these three tools, only "Alanlar ve Özellikler" works on the grid and is given it.
        if (MdlWQForm::hasTool(key))
            MdlWQForm::gAracAl(key, key == QStringLiteral("Alanlar ve Özellikler") ? gx_ : nullptr);
        else
            kmMessage(ModuleMenu::notInThisVersion(caption));
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        mukellefSecimi();
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the change of module went through; otherwise it stays open.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        kmMessage(ModuleMenu::notInThisVersion(caption));
    }
}

namespace MuhKesinMizanPencere {

// The connection has to be set before init, which opens the link with it. runModal returns once
// the window is closed, and only then does the main window carry on with ModulYonlendir.
void open(FrmMuh_Ana &main)
{
    FrmMuhRprKesinMizan w(&main);
    w.setCN(mdlQuxorDB::puCn_ado(1));
    w.init();
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhKesinMizanPencere

#include "moc_FrmMuhRprKesinMizan.cpp"
