/*
 * Edits one firm's record and its rent data inside a single transaction on the window's
 * connection. load() builds three card grids and a rent tab, fills them, takes text snapshots and
 * then begins the transaction. Card cells stay in memory until save() turns them into one UPDATE,
 * while rent and contract rows are written by their grids as each row is left. The changed_ flags,
 * set by comparing against the snapshots, drive the OK button and decide how closeWindow() ends:
 * commit when none is set, rollback after a confirmed cancel. The process-wide year is switched
 * while the window lives and put back on close or destruction.
 */
#include "muh/frmMuhMukUpdate.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MuhDb.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrSmBilgi.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/AccountantMenu.h"
#include "ui/services/FirmCard.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace FirmCard;

// The first string is a column of MUH_Firma and goes into the SQL of save() as it stands, so its
// spelling must match the table; the second is the caption shown. An entry with an empty first
// string is a heading and has no column behind it. List entries pair stored value and label, as
// 1=Üç Aylık.
const Field kFirm[] = {
    {"Adı", "Adı"},
    {"Soyadı", "Soyadı"},
    {"Vergi Daire Kodu", "Vergi Daire Kodu", Text, 10},
    {"Vergi Daire", "Vergi Daire", Text, 100},
    {"Vergi Sicil No", "Vergi Sicil No", Text, 10},
    {"TC Kimlik No", "TC Kimlik No", Text, 11},
    {"Ticaret Sicil No", "Ticaret Sicil No", Text, 50},
    {"Telefon Kod", "Telefon Kod", Text, 3, nullptr, "000"},
    {"Telefon No", "Telefon No", Text, 7, nullptr, "000 00 00"},
    {"Faks Kod", "Faks Kod", Text, 3, nullptr, "000"},
    {"Faks No", "Faks No", Text, 7, nullptr, "000 00 00"},
    {"İl İlçe", "İl İlçe", Text, 100},
    {"Adres", "Adres", Text, 255},
    {"Posta Kodu", "Posta Kodu", Text, 10},
    {"E-Posta", "E-Posta", Text, 100},
    {"Faaliyet Kodu", "Faaliyet Kodu", Text, 255},
    {"fld_00_iseBaslamaTarihiæ", "İşe Başlama Tarihi", Date},
    {"", "VERGİ DÖNEMLERİ", Heading},
    {"Kdv Dönem", "Kdv Dönem", List, 0, "0=Aylık;1=Üç Aylık"},
    {"Stopaj Dönem", "Stopaj/MuhSgk", List, 0, "9=( YOK );0=Aylık;1=Üç Aylık;4=Üç Aylık-SGK (Aylık)"},
    {"Vergi Türü", "Vergi Türü", List, 0, "0=Gelir Vergisi;1=Kurumlar Vergisi"},
    {"Geçici Vergi Oranı", "Geçici Vergi Oranı"},
    {"", "STOK", Heading},
    {"Stok Maliyet Yöntemi", "Stok Maliyet Yöntemi", List, 0, "0=Ortalama Maliyet;1=FIFO (İlk Giren İlk Çıkar)"},
    {"", "KAYIT ARALIKLARI", Heading},
    {"İlk Tarih", "İlk Tarih", Date},
    {"Son Tarih", "Son Tarih", Date},
    {"Resmi Döküm Tarihi", "Resmi Döküm Tarihi", Date},
    {"İlk Yevmiye No", "İlk Yevmiye No"},
};
// These columns live in the same MUH_Firma row as the firm's own fields, told apart by their SM
// prefix, which the captions leave out.
const Field kAccountant[] = {
    {"SM Adı", "Adı", Text, 100},
    {"SM Soyadı", "Soyadı", Text, 100},
    {"SM Adresi", "Adresi", Text, 255},
    {"SM Vergi Sicil No", "Vergi Sicil No", Text, 10},
    {"SM TC Kimlik No", "TC Kimlik No", Text, 11},
    {"SM Telefon Kod", "Telefon Kod", Text, 3, nullptr, "000"},
    {"SM Telefon No", "Telefon No", Text, 7, nullptr, "000 00 00"},
    {"SM Faks Kod", "Faks Kod", Text, 3, nullptr, "000"},
    {"SM Faks No", "Faks No", Text, 7, nullptr, "000 00 00"},
    {"SM E-Posta", "E-Posta", Text, 100},
    {"SM Kullanıcı Kodu", "Kullanıcı Kodu", Text, 8},
};
// The integrator has no inline list here, because fill() reads its choices from the common
// database. Password fields reach the table only when something was typed in them.
const Field kServices[] = {
    {"Kullanıcı Kodu", "Kullanıcı Kodu (VEDOP)", Text, 50},
    {"Parola", "Parola (VEDOP)", Password},
    {"Şifre", "Şifre (VEDOP)", Password},
    {"", "E-Defter", Heading},
    {"fld_00_edefterEntegratoræ", "Entegratör", List},
    {"fld_00_edefterUsernameæ", "Kullanıcı Adı", Text, 100},
    {"fld_00_edefterPasswordæ", "Parola", Password},
};

// The position here is also the tab index and the index into cards_, cardGx_, snapshot_ and the
// first three changed_ flags, so the order must not be altered alone.
const Page kCards[3] = {{"Mükellef", kFirm, int(std::size(kFirm))},
                        {"S.M.M.M.", kAccountant, int(std::size(kAccountant))},
                        {"E-Devlet", kServices, int(std::size(kServices))}};

// These names serve as grid column key, data field and caption at once. A column listed here gets
// a pick button and has its typed code checked against the chart of accounts.
const QStringList kRentAccounts = {QStringLiteral("Gider Hesabı (B)"), QStringLiteral("Kdv Hesabı (B)"),
                                   QStringLiteral("Öd Stopaj Hesabı (A)"), QStringLiteral("Karşılık Hesabı (A)")};

// The card's texts are stored messages of the common database.
QString mmMsg(const char *key, const QStringList &pairs = {})
{
    // The pairs alternate placeholder and replacement, as "{alan}" followed by a field's caption.
    return MdlQuxorGenel::APP_message(QString::fromUtf8(key), pairs);
}

// Callers compare the result with ResYes, so whatever else comes back counts as a refusal.
int ask(const QString &text, const QString &title)
{
    return qx::Messages(QStringLiteral("frmMuhMukUpdate")).sayTitled(title, text, qx::IconQuestion, qx::MsgYesNo);
}

}  // namespace

QString frmMuhMukUpdate::keptMark() { return FirmCard::keptMark(); }

// Year, caption and connection arrive through setters afterwards, and load() must follow them,
// since it reads all three only then or relies on them being set.
frmMuhMukUpdate::frmMuhMukUpdate(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("frmMuhMukUpdate"));
    setProperty("quxorModule", 3);
    resize(760, 560);
}

// Covers the ways out that skip closeWindow(), such as a load() that failed. After a regular close
// inTransaction_ and yearKept_ are already false, so neither the rollback nor the year is done
// twice.
frmMuhMukUpdate::~frmMuhMukUpdate()
{
    dropRents();
    // A window torn down without its close keeps nothing half done.
    if (inTransaction_ && cn_)
        cn_->rollback();
    if (yearKept_)
        mdlQuxorDB::puYilSet(keptYear_);
}

// Only the first call remembers the global year. If it was 2023 and the calls pass 2022 and then
// 2021, keptYear_ stays 2023 and that is what comes back at the end.
void frmMuhMukUpdate::setPupYear(int year)
{
    if (!yearKept_) {
        keptYear_ = mdlQuxorDB::puYil_int();
        yearKept_ = true;
    }
    year_ = year;
    mdlQuxorDB::puYilSet(year);
}

// Only the cards, tabs 0 to 2, have an answer here. Tab 3 holds two grids in a splitter, so it
// gives nullptr like an index out of range.
GridControl *frmMuhMukUpdate::grid(int tab) const { return tab >= 0 && tab < 3 ? cards_[tab] : nullptr; }
clsGridEX *frmMuhMukUpdate::wrapper(int tab) const { return tab >= 0 && tab < 3 ? cardGx_[tab] : nullptr; }

// Menus are made before the grids because applyPermissions() uses its actions without a null test
// and grid signals can reach it. A false result means the window must not be shown; open() then
// simply lets it go.
bool frmMuhMukUpdate::load()
{
    QX_TRACE("frmMuhMukUpdate", "Form_Load");
    setWindowTitle(caption_.isEmpty() ? QStringLiteral("Mükellef Bilgileri") : caption_);
    const QString settings = QStringLiteral("Muhasebe\\servis\\mukellef\\guncelle");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *kira = chrome_->addMenu(QStringLiteral("Kira"));
    // applyPermissions() and menuClick() compose or take apart these keys as base plus New, Update
    // or Delete, so the spelling is part of the logic. New and Update are read as check states,
    // while Delete is a command.
    addItem(kira, QStringLiteral("page04_kiraNew"), QStringLiteral("Yeni Kira Kaydına İzin Ver"), {}, true);
    addItem(kira, QStringLiteral("page04_kiraUpdate"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    addItem(kira, QStringLiteral("page04_kiraDelete"), QStringLiteral("Kira Kaydını Sil"));
    QMenu *kontrat = chrome_->addMenu(QStringLiteral("Kontrat"));
    addItem(kontrat, QStringLiteral("page04_kontratNew"), QStringLiteral("Yeni Kontrat Kaydına İzin Ver"), {}, true);
    addItem(kontrat, QStringLiteral("page04_kontratUpdate"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    addItem(kontrat, QStringLiteral("page04_kontratDelete"), QStringLiteral("Kontrat Kaydını Sil"));
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    arac->addSection(QStringLiteral(" Genel "));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    buildFirmMenus();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    // The cards must be added before the rents: the code takes index 3 for the rent page and
    // anything lower for a card.
    buildCards();
    buildRents();
    lay->addWidget(tabs_, 1);
    addButtons(this, lay, &ok_, &cancel_, [this] { return save(); }, [this] { closeWindow(); });
    // Connected only after the tabs are in, so adding the first tab does not run it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        for (const char *k : {"page04_kiraNew", "page04_kiraUpdate", "page04_kiraDelete", "page04_kontratNew",
                              "page04_kontratUpdate", "page04_kontratDelete"})
            if (QAction *a = action(QString::fromUtf8(k)))
                a->setEnabled(i == 3);
        // The loop above has just enabled both Delete items. This narrows them again to what the
        // check marks and the current row allow.
        if (i == 3) {
            applyPermissions(true);
            applyPermissions(false);
        }
        (i < 3 ? cards_[i] : kira1_)->setFocus();
    });
    finishChrome(QString());
    if (!cn_) {
        qx::showMessage(mmMsg("mukKart_dosyaAcilamadi"), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    fill();
    // The grids write through the same connection, so from here on their row writes belong to this
    // transaction and can be undone together with the cards.
    if (!cn_->begin()) {
        qx::showMessage(mmMsg("mukKart_islemBaslatilamadi"), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // Set only after a successful begin, so the destructor never rolls back a transaction that was
    // not started.
    inTransaction_ = true;
    tabs_->setCurrentIndex(0);
    // Tab 0 became current when it was added, so the call above emits no signal and the tab
    // handler has not run. The rent items are therefore switched off by hand.
    for (int i = 0; i < 6; ++i)
        if (QAction *a = action(QStringList{QStringLiteral("page04_kiraNew"), QStringLiteral("page04_kiraUpdate"),
                                            QStringLiteral("page04_kiraDelete"), QStringLiteral("page04_kontratNew"),
                                            QStringLiteral("page04_kontratUpdate"), QStringLiteral("page04_kontratDelete")}
                                    .at(i)))
            a->setEnabled(false);
    changeCheck();
    return true;
}

// Runs in load() and again after the accountant records were shown, with firmMenus_ passed along
// both times. The keys made here come back through menuClick().
void frmMuhMukUpdate::buildFirmMenus()
{
    AccountantMenu::build(chrome_, firmMenus_,
                          [this](QMenu *m, const QString &key, const QString &caption) { addItem(m, key, caption); });
}

// Each card is built from its entry in kCards, and the lambdas capture the tab number so that one
// handler serves all three.
void frmMuhMukUpdate::buildCards()
{
    static const char *const names[] = {"grid01", "grid02", "grid03"};
    for (int t = 0; t < 3; ++t) {
        GridControl *g = makeCard(tabs_, QString::fromUtf8(names[t]), kCards[t], false, this, &cardGx_[t]);
        cards_[t] = g;
        tabs_->addTab(g, QString::fromUtf8(kCards[t].caption));
        if (t == 0) {
            for (const char *k : {"Vergi Daire Kodu", "Faaliyet Kodu"})
                g->columns().item(QString::fromUtf8(k))->setButtonStyle(1);
            connect(cardGx_[t], &clsGridEX::colButtonClick, this, [this](int colIndex) { firmButton(colIndex); });
        }
        connect(g, &GridControl::afterCellCommit, this, [this, t](int) {
            if (t == 2) {
                // The e-ledger user and password follow the chosen integrator.
                const bool integrator = !cardGx_[2]->valueC(QStringLiteral("fld_00_edefterEntegratoræ")).toString().isEmpty();
                cardGx_[2]->setColSelectable(QStringLiteral("fld_00_edefterUsernameæ"), integrator);
                cardGx_[2]->setColSelectable(QStringLiteral("fld_00_edefterPasswordæ"), integrator);
            }
            // Comparing with the snapshot instead of just raising the flag lets a change be taken
            // back: typing Veli over Ali and then Ali again clears the flag, and OK goes off if
            // nothing else differs.
            changed_[t] = cardText(t) != snapshot_[t];
            changeCheck();
        });
        holdTypedPasswords(g, &typed_, this);
    }
}

// A picked code is added to the cell, not put in its place: a cell holding 12 and a pick of 34
// give 12,34, while an empty cell takes the code alone.
void frmMuhMukUpdate::firmButton(int colIndex)
{
    if (GridColumn *c = cards_[0]->columns().item(colIndex))
        (void)codeButton(cardGx_[0], c->key(), [](const QString &cell, const QString &code) {
            return cell.trimmed().isEmpty() ? code : cell.trimmed() + QLatin1Char(',') + code;
        });  // the card's change is read from its cells below
    changed_[0] = cardText(0) != snapshot_[0];
    changeCheck();
    cards_[0]->setFocus();
}

// The upper grid lists rents and the lower one the contracts of the current rent, tied by rowId
// and KiraID. Unlike the cards, both are bound to tables, so a row is written when it is left and
// not at save.
void frmMuhMukUpdate::buildRents()
{
    auto *page = new QSplitter(Qt::Vertical, tabs_);
    page->setObjectName(QStringLiteral("dPane04"));
    kira1_ = new GridControl(page);
    kira1_->setObjectName(QStringLiteral("gridKira1"));
    auto col = [](GridControl *g, const QString &field, const QString &caption, int width) {
        GridColumn *c = g->columns().add(field);
        c->setCaption(caption);
        c->setDataField(field);
        c->setWidth(width);
        return c;
    };
    col(kira1_, QStringLiteral("rowId"), QStringLiteral("rowId"), 600)->setVisible(false);
    GridColumn *kind = col(kira1_, QStringLiteral("Evrak Türü"), QStringLiteral("Türü"), 1200);
    kind->setEditType(GridCodes::EditDropDown);
    kind->setHasValueList(true);
    col(kira1_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2500)->setMaxLength(255);
    GridColumn *day = col(kira1_, QStringLiteral("Kayıt Günü"), QStringLiteral("Gün"), 600);
    day->setEditType(GridCodes::EditDropDown);
    day->setHasValueList(true);
    // The stored value is the plain number and the label has two digits, so day 3 is kept as 3 and
    // shown as 03.
    for (int d = 1; d <= 31; ++d)
        day->valueList().add(d, QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    for (int i = 1; i <= 3; ++i)
        col(kira1_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 1000);
    col(kira1_, QStringLiteral("Kdv Oran"), QStringLiteral("Kdv(%)"), 700)->setSortType(GridCodes::SortNumeric);
    col(kira1_, QStringLiteral("Stp Oran"), QStringLiteral("Stp(%)"), 700)->setSortType(GridCodes::SortNumeric);
    for (const QString &k : kRentAccounts) {
        GridColumn *c = col(kira1_, k, k, 1600);
        c->setMaxLength(25);
        c->setButtonStyle(1);
    }
    kira2_ = new GridControl(page);
    kira2_->setObjectName(QStringLiteral("gridKira2"));
    col(kira2_, QStringLiteral("RowID"), QStringLiteral("RowID"), 600)->setVisible(false);
    col(kira2_, QStringLiteral("KiraID"), QStringLiteral("KiraId"), 600)->setVisible(false);
    for (const char *k : {"İlk Tarih", "Son Tarih"}) {
        GridColumn *c = col(kira2_, QString::fromUtf8(k), QString::fromUtf8(k), 1300);
        c->setEditType(GridCodes::EditCalendar);
        c->setSortType(GridCodes::SortDate);
    }
    col(kira2_, QStringLiteral("Artış Oranı"), QStringLiteral("Artış %"), 1000)->setFormat(QStringLiteral("#,##0.00"));
    col(kira2_, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1500)->setFormat(QStringLiteral("#,##0.00"));
    // Both grids start locked. applyPermissions() opens them later according to the check marks in
    // the menus and the current row.
    for (GridControl *g : {kira1_, kira2_}) {
        g->setDataMode(1);
        g->setAllowEdit(false);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
    }
    kiraGx1_ = new clsGridEX(this);
    kiraGx1_->init(kira1_, nullptr, this);
    kiraGx2_ = new clsGridEX(this);
    kiraGx2_->init(kira2_, nullptr, this);
    // The panes "Kira" and "Kontrat".
    kira1_->setProperty("pane", QStringLiteral("Kira"));
    kira2_->setProperty("pane", QStringLiteral("Kontrat"));
    // A widget created as a child of a splitter becomes a pane of its own. Moving each grid into
    // its box first leaves the splitter with just the two boxes, rents above contracts.
    for (auto [grid, name] : {std::pair{kira1_, "ctlContKira1"}, std::pair{kira2_, "ctlContKira2"}}) {
        auto *box = new QWidget(page);
        box->setObjectName(QString::fromUtf8(name));
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        grid->setParent(box);
        bl->addWidget(grid);
        page->addWidget(box);
    }
    tabs_->addTab(page, QStringLiteral("Kira Bilgileri"));

    // The lower list depends on the current rent, so it is read again before the rights are worked
    // out for the new position.
    connect(kiraGx1_, &clsGridEX::rowColChange, this, [this](int, int) {
        bindContracts();
        applyPermissions(true);
    });
    connect(kiraGx2_, &clsGridEX::rowColChange, this, [this](int, int) { applyPermissions(false); });
    connect(kira1_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = kira1_->columns().item(colIndex);
                if (c && kRentAccounts.contains(c->key()) && !rentAccountOk(value->toString().trimmed()))
                    *cancel = true;
            });
    // A new row whose key cannot be read stays in the grid, unwritten.
    connect(kira1_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        // The number is drawn only when the new row is about to be written, and only if the cell
        // is still empty. Contracts need it, since their KiraID points at it.
        qint64 id = 0;
        if (kira1_->isNewRowPosition(kira1_->row()) && qx::isEmptyOrNull(kiraGx1_->valueC(QStringLiteral("rowId")))) {
            if (nextRowId(QStringLiteral("MUH_KiraAna"), QStringLiteral("rowId"), &id))
                kiraGx1_->setValueC(QStringLiteral("rowId"), id);
            else
                *cancel = true;
        }
    });
    // Same numbering for a contract. Its KiraID is not set here but comes from the column default
    // that bindContracts() keeps up to date.
    connect(kira2_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        qint64 id = 0;
        if (kira2_->isNewRowPosition(kira2_->row()) && qx::isEmptyOrNull(kiraGx2_->valueC(QStringLiteral("RowID")))) {
            if (nextRowId(QStringLiteral("MUH_KiraDetay"), QStringLiteral("RowID"), &id))
                kiraGx2_->setValueC(QStringLiteral("RowID"), id);
            else
                *cancel = true;
        }
    });
    connect(kira1_, &GridControl::afterRowCommit, this, [this](bool) {
        // A cell edit has raised this flag without a comparison. Once the row is written the whole
        // list is compared, so an edit that was undone lowers it again.
        changed_[3] = kiraGx1_->csvSaveToString() != rentSnapshot_;
        changeCheck();
    });
    // An edited cell is a change of its row, written when the row is left or at save.
    connect(kira1_, &GridControl::afterCellCommit, this, [this](int) {
        changed_[3] = true;
        changeCheck();
    });
    connect(kira2_, &GridControl::afterCellCommit, this, [this](int) {
        changed_[4] = true;
        changeCheck();
    });
    connect(kira2_, &GridControl::afterRowCommit, this, [this](bool) {
        // The lower grid shows the contracts of one rent only, so the comparison reads the table
        // itself, which covers all rents.
        changed_[4] = contractsText() != contractSnapshot_;
        changeCheck();
    });
    for (clsGridEX *gx : {kiraGx1_, kiraGx2_}) {
        connect(gx, &clsGridEX::colButtonClick, this, [this, gx](int colIndex) {
            GridColumn *c = (gx == kiraGx1_ ? kira1_ : kira2_)->columns().item(colIndex);
            const auto pick = MdlMuhasebe::accountPickHandler();
            // Both grids share this handler, but only the rent grid has columns in kRentAccounts.
            // A column that is not selectable, or no installed pick handler, also ends it quietly.
            if (!c || !kRentAccounts.contains(c->key()) || !pick || !gx->colSelectable(c->key()))
                return;
            MdlMuhasebe::AccountPickRequest r;
            r.listSql = QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
            r.cn = cn_;
            r.findCode = gx->valueC(c->key()).toString().trimmed();
            const QString code = pick(r);
            // An empty code means nothing was picked, and the cell keeps what it had.
            if (!code.isEmpty())
                gx->setValueC(c->key(), code);
            kira1_->setFocus();
        });
    }
}

// Fills the cards first, then the rents, then the contracts of the first rent. Each snapshot is
// taken after its data is in place, so loading does not count as a change.
void frmMuhMukUpdate::fill()
{
    QX_TRACE("frmMuhMukUpdate", "prFill");
    qx::DbRows rows;
    qx::DbStatus st;
    const bool read = MuhDb::rows(cn_, QStringLiteral("SELECT * FROM MUH_Firma"), {}, &rows, &st);
    // With no record in MUH_Firma the cards get a null row. The missing record is inserted by
    // save() once there is something to store.
    const QVariantList *row = read && !rows.rows.empty() ? &rows.rows.front() : nullptr;
    for (int t = 0; t < 3; ++t)
        FirmCard::fill(cardGx_[t], cards_[t], kCards[t], rows.columns, row, &stored_);
    // The integrators of the e-ledger, from the common database.
    const QString sql = MdlQuxorGenel::APP_query(QStringLiteral("entegrator_vList"), {QStringLiteral("{module_int}"), QStringLiteral("3")});
    if (!sql.isEmpty()) {
        DbGridConnection common(mdlQuxorDB::puCn_ado(2));
        cardGx_[2]->VListRead(QStringLiteral("fld_00_edefterEntegratoræ"), sql, &common);
    }
    // The commit handler in buildCards() applies this rule only after an edit, so the state of the
    // loaded record has to be set here as well.
    const bool integrator = !cardGx_[2]->valueC(QStringLiteral("fld_00_edefterEntegratoræ")).toString().isEmpty();
    cardGx_[2]->setColSelectable(QStringLiteral("fld_00_edefterUsernameæ"), integrator);
    cardGx_[2]->setColSelectable(QStringLiteral("fld_00_edefterPasswordæ"), integrator);
    for (int t = 0; t < 3; ++t)
        snapshot_[t] = cardText(t);

    // Built on cn_ and not on a second connection, which is why rows written by the grids fall
    // inside the window's transaction and nextRowId() sees them.
    link_ = std::make_unique<DbGridConnection>(cn_);
    (void)kiraGx1_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM MUH_KiraAna ORDER BY rowId"));  // the grid named its failure; the list stays as it was
    mdlQuxorDB::VListRead_ETur(kiraGx1_, QStringLiteral("Evrak Türü"), true, 0);
    // bindContracts() takes the rent from the current row, so a row must be current before it is
    // called.
    if (kira1_->itemCount() > 0)
        kira1_->setRow(1);
    bindContracts();
    rentSnapshot_ = kiraGx1_->csvSaveToString();
    contractSnapshot_ = contractsText();
}

void frmMuhMukUpdate::dropRents()
{
    // The grids let go of their rows before the connection they came over.
    for (GridControl *g : {kira1_, kira2_}) {
        // The grids may not exist yet when the window is destroyed before buildRents() ran. The
        // pending row edit is cancelled before the record set goes, so half-typed cells are
        // dropped.
        if (g) {
            g->cancelRowEdit();
            g->setRecordSet(nullptr);
        }
    }
    link_.reset();
}

// Shows the contracts of the current rent. Without a rent, or on the new row, it asks for -1,
// which finds nothing because numbering starts at 1 in an empty table.
void frmMuhMukUpdate::bindContracts()
{
    const QVariant rent = kira1_->itemCount() > 0 && !kira1_->isNewRowPosition(kira1_->row())
                              ? kiraGx1_->valueC(QStringLiteral("rowId"))
                              : QVariant(-1);
    (void)kiraGx2_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM MUH_KiraDetay WHERE KiraID = ? ORDER BY RowID"),
                       {rent.isNull() ? QVariant(-1) : rent});  // the grid named its failure; the list stays as it was
    // A contract added below takes its rent from this default: with rent 7 current the list shows
    // KiraID 7 and a new row gets 7 too.
    kira2_->columns().item(QStringLiteral("KiraID"))->setDefaultValue(rent);
    if (kira2_->itemCount() > 0)
        kira2_->setRow(1);
}

// Joins the card's cells into one string, so that a single comparison tells whether anything
// differs from what was loaded. Grid columns count from 1.
QString frmMuhMukUpdate::cardText(int t) const
{
    QStringList out;
    for (int i = 1; i <= cards_[t]->columns().count(); ++i)
        out << cardGx_[t]->valueC(cards_[t]->columns().item(i)->key()).toString();
    // typed_ is shared by the cards, hence the test for the column. The marker, such as
    // typed:Parola, makes a typed password count as a change even if it was typed as empty.
    for (auto it = typed_.cbegin(); it != typed_.cend(); ++it)
        if (cards_[t]->columns().item(it.key()))
            out << QStringLiteral("typed:") + it.key();
    return out.join(QLatin1Char('|'));
}

// Reads the contracts of all rents in RowID order, cells joined by | and rows by /, so rows (1, 7)
// and (2, 7) start as 1|7/2|7 when they have two columns. The fixed order keeps two readings
// comparable.
QString frmMuhMukUpdate::contractsText() const
{
    qx::DbRows rows;
    if (!cn_ || !MuhDb::rows(cn_, QStringLiteral("SELECT * FROM MUH_KiraDetay ORDER BY RowID"), {}, &rows, nullptr))
        return QString();
    QStringList out;
    for (const auto &r : rows.rows) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('/'));
}

// Flags 0 to 2 stand for the cards, 3 for the rents and 4 for the contracts. Besides the OK
// button, the answer decides between commit and rollback on close.
bool frmMuhMukUpdate::anyChange() const
{
    for (bool c : changed_)
        if (c)
            return true;
    return false;
}

void frmMuhMukUpdate::changeCheck() { ok_->setEnabled(anyChange()); }

// Kind 2 is the only accepted result. An empty code is given that kind without a look at the
// chart, so an account may be left blank or cleared.
bool frmMuhMukUpdate::rentAccountOk(const QString &code)
{
    QString error;
    const qint8 kind = code.isEmpty() ? 2 : MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(cn_->path()), &error);
    if (kind == 2)
        return true;
    qx::MessageRequest req;
    // An unread chart is never "no such account"; the typed code stays in its cell either way.
    req.text = kind == MdlQuxorGenel::kHesapOkunamadi
                   ? QStringLiteral("Hesap planı okunamadı: '%1' hesap kodu denetlenemedi.").arg(code) +
                         (error.isEmpty() ? QString() : QStringLiteral("\n") + error)
                   : mmMsg("mukKart_hesapYok");
    req.icon = qx::IconCritical;
    req.timeoutSeconds = kind == MdlQuxorGenel::kHesapOkunamadi ? 0 : 1;
    req.source = QStringLiteral("frmMuhMukUpdate");
    qx::showMessage(req);
    return false;
}

// Gives the highest number plus one: 41 leads to 42, and an empty table, whose MAX is NULL and
// converts to 0, leads to 1. If the last row is deleted, its number is handed out again. On
// failure id is left untouched.
bool frmMuhMukUpdate::nextRowId(const QString &table, const QString &key, qint64 *id) const
{
    // Read on the window's own connection: its uncommitted rows count too.
    qx::DbRows rows;
    qx::DbStatus st;
    // Table and column names cannot be bound as parameters, so they are set into the text; the
    // callers pass constants.
    if (!MuhDb::rows(cn_, QStringLiteral("SELECT MAX([%1]) FROM [%2]").arg(key, table), {}, &rows, &st)) {
        qx::MessageRequest req;
        req.text = QStringLiteral("'%1' tablosunun son numarası okunamadı: %2").arg(table, st.message);
        req.icon = qx::IconCritical;
        req.source = QStringLiteral("frmMuhMukUpdate");
        qx::showMessage(req);
        return false;
    }
    *id = (rows.rows.empty() ? 0 : rows.rows.front().value(0).toLongLong()) + 1;
    return true;
}

// The Update mark opens existing rows for editing and deletion, and the New mark opens only the
// new row. With New alone checked, old rows stay locked while the row being added can be typed in.
void frmMuhMukUpdate::applyPermissions(bool rent)
{
    GridControl *g = rent ? kira1_ : kira2_;
    const QString base = rent ? QStringLiteral("page04_kira") : QStringLiteral("page04_kontrat");
    const bool n = action(base + QStringLiteral("New"))->isChecked();
    const bool u = action(base + QStringLiteral("Update"))->isChecked();
    const bool newRow = g->isNewRowPosition(g->row());
    // Delete needs the rent tab in front, the Update mark and a real row; an empty list or the new
    // row has nothing to delete.
    action(base + QStringLiteral("Delete"))->setEnabled(tabs_->currentIndex() == 3 && u && g->itemCount() > 0 && !newRow);
    g->setAllowDelete(u && !newRow);
    g->setAllowEdit(u || (n && newRow));
    // A contract cannot be added while there is no rent at all for it to belong to.
    g->setAllowAddNew(n && (rent || kira1_->itemCount() > 0));
}

void frmMuhMukUpdate::menuClick(const QString &key)
{
    QX_TRACE("frmMuhMukUpdate", "CtlForm1_MenuClick");
    if (key.startsWith(QLatin1String("page04_kira")) || key.startsWith(QLatin1String("page04_kontrat"))) {
        const bool rent = key.startsWith(QLatin1String("page04_kira"));
        GridControl *g = rent ? kira1_ : kira2_;
        if (key.endsWith(QLatin1String("Delete"))) {
            if (g->itemCount() == 0 || g->isNewRowPosition(g->row()))
                return;
            if (ask(mmMsg(rent ? "mukKart_kiraSil" : "mukKart_kontratSil"),
                    mmMsg(rent ? "mukKart_kiraSilBaslik" : "mukKart_kontratSilBaslik")) != qx::ResYes)
                return;
            if (rent) {
                // The contracts go first, so a failure here leaves the rent in place. They are
                // deleted by SQL since the lower grid is only a view of them, and bindContracts()
                // reads it again afterwards.
                qx::DbStatus st;
                if (!cn_->exec(QStringLiteral("DELETE FROM MUH_KiraDetay WHERE KiraID = ?"), {kiraGx1_->valueC(QStringLiteral("rowId"))}, &st)) {
                    qx::showMessage(QStringLiteral("Kira ödemeleri silinemedi; kira kaydı silinmedi.\n") + st.message,
                                    QString(), qx::MsgOk, qx::IconCritical);
                    return;
                }
            }
            // The grid's right to delete is lent for this one call and then put back as it was.
            const bool keep = g->allowDelete();
            g->setAllowDelete(true);
            (void)g->deleteCurrent();  // a refused delete was named (rowDeleteRefused)
            g->setAllowDelete(keep);
            if (rent)
                bindContracts();
            // Both lists are compared again, because deleting a rent takes its contracts along.
            changed_[3] = kiraGx1_->csvSaveToString() != rentSnapshot_;
            changed_[4] = contractsText() != contractSnapshot_;
            changeCheck();
        }
        // A click on a New or Update mark needs nothing else: its new check state is read here and
        // passed on to the grid.
        applyPermissions(rent);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key == QLatin1String("ortakBilgi")) {
        FrmQxrFaaliyet::puOrtaklarProcess(cn_, this);
    } else if (key == QLatin1String("faydalaniciBilgi")) {
        FrmQxrFaaliyet::puFaydalaniciProcess(cn_, this);
    } else if (key == QLatin1String("SM_Islem")) {
        // This key also begins with SM, so it has to be tested before the general branch below,
        // which would take the rest of it for a record.
        MdlQuxorGenel::gSmBilgiGoster(this);
        // The chrome's menu is built again once this click of it is over.
        if (!MdlCtlForm::puQuit_bln())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The queued call is tied to this window, so Qt drops it if the window is
                    // destroyed first.
                    buildFirmMenus();
                    chrome_->finish();
                },
                Qt::QueuedConnection);
    } else if (key.startsWith(QLatin1String("SM")) && key.size() > 2) {
        // The accountant's record into the accountant and e-service cards, passwords excepted.
        Columns accountant(cardGx_[1]), services(cardGx_[2]);
        // The part after the prefix names the record, so SM12 asks for 12. The flags are worked
        // out only if the copy took place.
        if (MdlQuxorGenel::SM_BilgiKopyala(key.mid(2), &accountant, &services)) {
            for (int t = 1; t < 3; ++t)
                changed_[t] = cardText(t) != snapshot_[t];
            changeCheck();
        }
    }
}

// Writes everything into the open transaction but does not commit. On success the flags are
// cleared, and the closeWindow() that follows commits because of that. A false result leaves the
// window's flags as they were.
bool frmMuhMukUpdate::save()
{
    QX_TRACE("frmMuhMukUpdate", "cmdOK_Click");
    // Text still in an editor is not in its cell yet, so every grid is finished before the cards
    // are compared. For the two rent grids this also writes the current row.
    for (GridControl *g : {cards_[0], cards_[1], cards_[2], kira1_, kira2_}) {
        if (g->cardView() && g->cardView()->isEditing())
            if (!g->cardView()->finishEdit(true))
                return false;  // the refused value stays in its editor, named by the grid
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return false;  // the refused value stays in its editor, named by the grid
        if (!g->commitCurrentRow())
            return false;  // the refused row was named and stays: nothing runs
    }
    // Asked before any SQL of the cards runs. Rent rows already written by their grids are still
    // only in the open transaction.
    if (!MuhRun::puYazmaYetkisi_bln())
        return false;
    QStringList sets;
    QVariantList values;
    for (int t = 0; t < 3; ++t) {
        // An untouched card adds nothing to the UPDATE, and the text is compared afresh because
        // the edits were finished only a moment ago.
        if (cardText(t) == snapshot_[t])
            continue;
        const Page &card = kCards[t];
        for (int i = 0; i < card.count; ++i) {
            const Field &f = card.fields[i];
            if (!*f.field)
                continue;
            const QString field = QString::fromUtf8(f.field);
            QVariant v = cardGx_[t]->valueC(keyOf(f, i));
            if (f.kind == Password) {
                // A password that was not typed is left out of the UPDATE, so the stored one
                // stays. The cell's value is not used for it.
                if (!typed_.contains(field))
                    continue;
                const QString typed = typed_.value(field);
                const QString sealed = typed.isEmpty() ? QString() : MdlQuxorGenel::gs_xxx_sifreYaz(typed);
                // An empty result for a non-empty password means it could not be sealed. Going on
                // would overwrite the stored password with nothing, so the save stops before the
                // card's SQL.
                if (!typed.isEmpty() && sealed.isEmpty()) {
                    qx::showMessage(mmMsg("mukKart_sifrelenemedi", {QStringLiteral("{alan}"), QString::fromUtf8(f.caption)}),
                                    windowTitle(), qx::MsgOk, qx::IconCritical);
                    return false;
                }
                v = sealed;
            } else {
                v = FirmCard::stored(f, v);
            }
            // Both lists grow together, so the nth question mark meets the nth value: [Adı] = ?,
            // [Soyadı] = ? takes the name and then the surname.
            sets << QStringLiteral("[%1] = ?").arg(field);
            values << v;
        }
    }
    qx::DbStatus st;
    bool ok = true;
    if (!sets.isEmpty()) {
        qx::DbRows n;
        ok = MuhDb::rows(cn_, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma"), {}, &n, &st);
        // An UPDATE on an empty table succeeds without storing anything, so a blank row is put in
        // first. The UPDATE has no WHERE because MUH_Firma is treated as a table of one row.
        if (ok && !n.rows.empty() && n.rows.front().value(0).toLongLong() == 0)
            ok = cn_->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı] ) VALUES ( Null )"), {}, &st);
        ok = ok && cn_->exec(QStringLiteral("UPDATE MUH_Firma SET ") + sets.join(QStringLiteral(", ")), values, &st);
    }
    // A rent added without a contract is thus removed at save, even though its row was already
    // written. Removing rents comes first, then contracts whose KiraID finds no rent.
    if (ok && (changed_[3] || changed_[4])) {
        // A rent without contracts and contracts without their rent do not stay.
        ok = cn_->exec(QStringLiteral("DELETE FROM MUH_KiraAna WHERE ( rowId > 0 ) AND NOT EXISTS ( SELECT 1 FROM "
                                      "MUH_KiraDetay AS D WHERE D.KiraID = MUH_KiraAna.rowId )"),
                       {}, &st) &&
             cn_->exec(QStringLiteral("DELETE FROM MUH_KiraDetay WHERE ( KiraID > 0 ) AND NOT EXISTS ( SELECT 1 FROM "
                                      "MUH_KiraAna AS A WHERE A.rowId = MUH_KiraDetay.KiraID )"),
                       {}, &st);
    }
    // The flags stay raised here, so the user can try again, or close and have the whole
    // transaction rolled back after the question.
    if (!ok) {
        qx::showMessage(mmMsg("mukKart_kaydedilemedi", {QStringLiteral("{hata}"), QStringLiteral("\r\n") + st.message}),
                        windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    for (bool &c : changed_)
        c = false;
    return true;
}

// Ends the transaction and lets the window go. False means it stays open, either because a value
// was refused or because the user did not agree to drop the changes.
bool frmMuhMukUpdate::closeWindow()
{
    if (closing_)
        return true;
    // Ending the rent editors first lets a value still being typed raise its flag before the flags
    // are read.
    for (GridControl *g : {kira1_, kira2_})
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return false;  // the refused value stays in its editor, named by the grid
    if (anyChange()) {
        if (ask(mmMsg("mukKart_iptal"), windowTitle()) != qx::ResYes)
            return false;
        // This undoes the rent and contract rows the grids have already written, along with
        // whatever a failed save left behind.
        cn_->rollback();
    } else if (!cn_->commit()) {
        // The close goes on after a failed commit: the message is shown, the transaction is rolled
        // back and the steps below still run.
        qx::showMessage(mmMsg("mukKart_kaydedilemedi", {QStringLiteral("{hata}"), QString()}), windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        cn_->rollback();
    }
    // From here the destructor has nothing left to undo, neither the transaction nor, a few lines
    // on, the year.
    inTransaction_ = false;
    dropRents();
    if (yearKept_)
        mdlQuxorDB::puYilSet(keptYear_);
    yearKept_ = false;
    // Set before FormClosed(), so a call that comes back into closeWindow() or reject() from there
    // finds the work done.
    closing_ = true;
    FormClosed(0);
    return true;
}

// Leads a rejected dialog through the same question and the same end of transaction as the cancel
// button.
void frmMuhMukUpdate::reject()
{
    if (!closing_)
        closeWindow();
}

namespace MuhMukKart {

// The setters must come before load(), which needs the connection and the caption. The window
// lives on the stack of the callback, so its destructor runs before the callback returns, also
// when load() failed.
void open(QWidget *parent, const QString &yearFile, const QString &caption)
{
    FirmCard::openYearFile(0, yearFile, caption, [&](const qx::DbConnectionPtr &cn, int year) {
        frmMuhMukUpdate w(parent);
        w.setPupYear(year);
        w.setPupCaption(caption);
        w.setPupCNmuk(cn);
        if (w.load()) {
            // The value is kept over the dialog and put back, so whatever is set while it is open
            // does not reach the caller.
            const int keep = MuhRun::goTo();
            execDialog(&w);
            MuhRun::setGoTo(keep);
        }
    });
}

}  // namespace MuhMukKart

#include "moc_frmMuhMukUpdate.cpp"
