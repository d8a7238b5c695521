/*
 * Edits the ledger account settings that link clients to an accounting file, in a modal grid
 * window of two kinds. With entType 0 it shows the settings of one client as a card; with 1 it
 * lists the office's clients with an account code each, opened from the card's menu. The caller
 * sets entType, entKod, entYear and entCn, then load() builds the window, and runModal() follows
 * only if that succeeded. Edits are checked against the chart of accounts in chart_ and noted in
 * changed_ and changedRows_, which prKaydet() writes and the closing paths consult.
 */
#include "oto/frmotoEntegrasyon.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
QString caption() { return QStringLiteral("Entegrasyon İşlemleri"); }
}  // namespace

// Nothing is read here, because the fields that decide the content are set by the caller after
// construction; load() does the rest.
frmotoEntegrasyon::frmotoEntegrasyon(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("frmotoEntegrasyon"));
    setProperty("quxorModule", 6);
    resize(560, 420);
}

// Covers a window whose load() failed after chart_ was opened and which therefore never ran. After
// a normal close, closing() has already emptied the pointer.
frmotoEntegrasyon::~frmotoEntegrasyon()
{
    if (chart_)
        chart_->close();
}

// Entry point for one client. A status text means that the link can't be edited, so it is shown
// and no window is made; an empty text lets the window open. entType keeps its initial value here,
// as the list is reached through menuClick().
void frmotoEntegrasyon::ac(QWidget *parent, const QString &code)
{
    const QString text = MdlOto::entegrasyonDurumMesaji(MdlOto::puEntegrasyonDurum_int(code));
    if (!text.isEmpty()) {
        qx::showMessage(text, caption(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    frmotoEntegrasyon w(parent);
    w.entKod = code;
    w.entYear = mdlQuxorDB::puYil_int();
    w.entCn = mdlQuxorDB::puCn_ado(1);
    if (w.load())
        (void)w.runModal();
}

// Reads the records, picks the form description, builds the grid from it and fills it. It returns
// false, after a message, when the records can't be read, when there is no form for the link kind,
// or when the settings or the client list can't be read; the window must not be run then.
bool frmotoEntegrasyon::load()
{
    QX_TRACE("frmotoEntegrasyon", "Form_Load");
    if (!entCn)
        entCn = mdlQuxorDB::puCn_ado(1);
    ofis_ = MdlOto::OTO_IsMaliMusavir(entKod);
    MdlOto::KayitSatiri rec, office;
    QString error;
    // The tests stop at the first failure, so `error` belongs to the record that failed. The
    // office's own record is needed as well, since its link kind takes part in choosing the form.
    if (!entCn || !MdlOto::mukellefKaydi(entCn, entKod, &rec, &error) ||
        !MdlOto::mukellefKaydi(entCn, MdlOto::maliMusavirKodu(), &office, &error)) {
        qx::showMessage(QStringLiteral("Mükellef kaydı okunamadı: ") + error, caption(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    bagliTur_ = rec.value(QStringLiteral("Entegrasyon")).toInt();
    folder_ = rec.value(QStringLiteral("MUH Data Kaynağı")).toString().trimmed();
    form_ = MdlOto::entegrasyonFormu(entType, ofis_, bagliTur_, office.value(QStringLiteral("Entegrasyon")).toInt());
    if (form_.grid.isEmpty()) {
        qx::showMessage(QStringLiteral("Bu mükellefin entegrasyon türü için ayar yok."), caption(), qx::MsgOk, qx::IconExclamation);
        return false;
    }
    // The account check and the picker work on the linked general ledger's year file.
    const QString chartOwner = entType == 1 ? MdlOto::maliMusavirKodu() : entKod;
    // beforeCommit() checks codes under this same condition, so a null chart_ there means that the
    // file could not be opened, not that no check is due. The two conditions have to stay alike.
    if (bagliTur_ == 3 || entType == 1)
        chart_ = MdlOto::CodeToMukCN(chartOwner, entYear > 0 ? entYear : mdlQuxorDB::puYil_int(), entCn);
    setWindowTitle(caption());
    setOptionsKey(QStringLiteral("Otomasyon\\Entegrasyon\\") + form_.ayarKey, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(form_.ayarKey);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("mnu_save"), QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K));
    QAction *sep = islem->addSeparator();
    sep->setObjectName(QStringLiteral("sep1"));
    sep->setVisible(entType == 1);
    QAction *cari = addItem(islem, QStringLiteral("mnu_cari"), QStringLiteral("Müşteri &Cari Hesap Kodları"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The list of client account codes is offered on the office's own card, and there for link
    // kind 3.
    cari->setVisible(entType == 0 && ofis_ && bagliTur_ == 3);
    QAction *copy = addItem(islem, QStringLiteral("mnu_copy"), QStringLiteral("Tüm Mükelleflere Kopyala"));
    copy->setVisible(entType == 1);
    grid_ = new GridControl(this);
    grid_->setObjectName(form_.grid);
    lay->addWidget(grid_, 1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("Kmt1"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    lay->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &frmotoEntegrasyon::prKaydet);
    finishChrome(QString());
    gx_ = new clsGridEX(this);
    grid_->setDataMode(99);
    grid_->setAllowEdit(true);
    if (entType == 0) {
        grid_->setView(1);
        new GridCardFitter(grid_);
    }
    for (const OtoGrid::Kolon &k : form_.kolonlar) {
        // The changes go into a copy because isAccountColumn() still looks for the marker in
        // form_. With listeBaglanti 1 the list text is a query for the linked company's file; it
        // is taken out of the copy and run below.
        OtoGrid::Kolon shown = k;
        shown.varsayilan.clear();  // "{hesapkod}" marks a picker column, it is no value
        if (k.listeBaglanti == 1)
            shown.liste.clear();
        GridColumn *c = OtoToolGrid::kartKolonu(grid_, shown);
        if (k.listeBaglanti == 1 && !folder_.isEmpty()) {
            // The service sub-kinds are read from the linked company's own file.
            qx::DbConnectionPtr linked = MdlOto::CodeToMukCN(entKod, entYear > 0 ? entYear : mdlQuxorDB::puYil_int(), entCn);
            // If the linked file can't be opened, the column stays without a list and the window
            // still loads. The first field of a row is the stored value, the second the text
            // shown.
            if (linked) {
                const ServiceDb::Rows r = ServiceDb::query(linked, k.liste);
                c->setHasValueList(true);
                c->setEditType(GridCodes::EditDropDown);
                for (const QVariantList &v : r.rows)
                    c->valueList().add(v.value(0), v.value(1).toString());
                linked->close();
            }
        }
        if (isAccountColumn(k.alan))
            c->setButtonStyle(1);
        // In the list the client's own data is for reading, and the account code is the one column
        // left open to editing.
        if (entType == 1 && !isAccountColumn(k.alan))
            c->setEditType(GridCodes::EditNone);
    }
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    if (entType == 0) {
        QHash<QString, QVariant> v;
        if (!MdlOto::ayarOku(entCn, form_, entKod, &v, &error)) {
            qx::showMessage(error, caption(), qx::MsgOk, qx::IconCritical);
            return false;
        }
        QVariantList row;
        // Cells are added by position, so a separator needs an empty cell of its own; leaving it
        // out would shift the values behind it by one column.
        for (const OtoGrid::Kolon &k : form_.kolonlar)
            row << (k.ayirac ? QVariant() : v.value(k.alan));
        gx_->ubRowAdd(row);
    } else {
        grid_->setFrozenColumns(4);
        // The rows go into the grid as they come, so the order of the selected fields has to match
        // the order of the form's columns. The office itself is left out.
        const ServiceDb::Rows r = ServiceDb::query(
            entCn, QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], Yetkili, [MuhKod Ftr Müşavir Karşılık (B)] FROM Mukellef "
                                  "WHERE [Mükellef Kodu] <> ? ORDER BY [Mükellef Kodu]"),
            {MdlOto::maliMusavirKodu()});
        if (!r.ok) {
            qx::showMessage(r.error, caption(), qx::MsgOk, qx::IconCritical);
            return false;
        }
        for (const QVariantList &v : r.rows)
            gx_->ubRowAdd(v);
    }
    (void)gx_->rebindEX();
    // The handlers are connected after the rows are in, so filling the grid can't mark the form as
    // changed or start an account check.
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int pos, int colIndex, const QVariant &, QVariant *value, bool *cancel) { beforeCommit(pos, colIndex, value, cancel); });
    connect(grid_, &GridControl::afterCellCommit, this, &frmotoEntegrasyon::afterCommit);
    connect(gx_, &clsGridEX::colButtonClick, this, &frmotoEntegrasyon::columnButton);
    if (entType == 1) {
        grid_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid_, &QWidget::customContextMenuRequested, this, [this] { copyToAll(); });
    }
    // Needs the filled grid, as the state of the buttons is worked out from its values.
    refreshSave();
    return true;
}

// Tells an account column by the "{hesapkod}" marker in the form description, since load() clears
// it from the grid's copy. An unknown key gives false.
bool frmotoEntegrasyon::isAccountColumn(const QString &key) const
{
    for (const OtoGrid::Kolon &k : form_.kolonlar)
        if (k.alan == key)
            return k.varsayilan == QLatin1String("{hesapkod}");
    return false;
}

// Reads the current row by field name, leaving out the separators. That is enough for the card,
// which has a single row; the list is saved from changedRows_ instead.
QHash<QString, QVariant> frmotoEntegrasyon::values() const
{
    QHash<QString, QVariant> v;
    for (const OtoGrid::Kolon &k : form_.kolonlar)
        if (!k.ayirac)
            v.insert(k.alan, gx_->valueC(k.alan));
    return v;
}

// The list can be saved at any time; for the card the form's own rule decides on the current
// values, which is why refreshSave() runs after each change.
bool frmotoEntegrasyon::saveEnabled() const { return entType == 1 || MdlOto::kaydetEtkin(form_, values()); }

void frmotoEntegrasyon::refreshSave()
{
    const bool on = saveEnabled();
    if (QAction *a = action(QStringLiteral("mnu_save")))
        a->setEnabled(on);
    if (ok_)
        ok_->setEnabled(on);
    // Copying starts from the code in the current row. copyToAll() tests the code again, because
    // the context menu calls it without going through this action.
    if (QAction *a = action(QStringLiteral("mnu_copy")))
        a->setEnabled(entType == 1 && !gx_->valueC(QStringLiteral("MuhKod Ftr Müşavir Karşılık (B)")).toString().trimmed().isEmpty());
}

// Refuses an account code that the linked chart of accounts does not accept. The column is
// recognised by the beginning of its key, in any case of letters. An empty value passes, so that a
// code can be removed.
void frmotoEntegrasyon::beforeCommit(int, int colIndex, QVariant *value, bool *cancel)
{
    const GridColumn *c = grid_->columns().item(colIndex);
    if (!c || !(bagliTur_ == 3 || entType == 1) || !c->key().startsWith(QStringLiteral("muhkod"), Qt::CaseInsensitive) ||
        value->toString().trimmed().isEmpty())
        return;
    // An empty text from hesapKoduMesaji() accepts the code. Without a chart nothing can be
    // checked, so the entry is refused.
    const QString text = chart_ ? MdlOto::hesapKoduMesaji(value->toString(), chart_)
                                : QStringLiteral("Entegrasyon firmasının hesap planı açılamadı.");
    if (!text.isEmpty()) {
        *cancel = true;
        qx::showMessage(text, caption(), qx::MsgOk, qx::IconExclamation);
    }
}

// Notes the change after a commit. In the list the row number is kept, so that prKaydet() writes
// the touched rows and not the whole list.
void frmotoEntegrasyon::afterCommit(int colIndex)
{
    changed_ = true;
    const GridColumn *c = grid_->columns().item(colIndex);
    if (entType == 1) {
        changedRows_.insert(grid_->row());
    } else if (c && c->key() == QStringLiteral("fld_02_stopajKoduæ") && form_.tablo == QLatin1String("OTO_Firma")) {
        // The rate of the chosen withholding code (its list's third field).
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(2),
                                                   QStringLiteral("SELECT fld_02_oranæ FROM tbl_muhtasaræ WHERE fld_02_kodæ = ?"),
                                                   {gx_->valueC(c->key()).toString()});
        // The rate is stored as a whole number, so 17.5 would become 18; a code that is not found,
        // or a failed query, sets it to 0.
        gx_->setValueC(QStringLiteral("Varsayılan Stopaj Oranı"), r.ok && !r.rows.isEmpty() ? qRound(r.rows.first().value(0).toDouble()) : 0);
    }
    refreshSave();
}

// Opens the chart of accounts for the clicked cell. A chosen code is put into the grid from here,
// so the notes that afterCommit() makes for typed values are made here too. An empty result leaves
// the cell and the flags as they were.
void frmotoEntegrasyon::columnButton(int colIndex)
{
    const GridColumn *c = grid_->columns().item(colIndex);
    if (!c || !isAccountColumn(c->key()))
        return;
    // The same owner as in load(): the list works on the office's ledger, the card on that of its
    // client.
    const QString owner = entType == 1 ? MdlOto::maliMusavirKodu() : entKod;
    const QString chosen = OtoPencere::gsHesapPlani(gx_->valueC(c->key()).toString(), MdlOto::puMukDataDizin_str(owner, entCn),
                                                    QString::number(entYear > 0 ? entYear : mdlQuxorDB::puYil_int()) +
                                                        mdlQuxorDB::puModulDbFile_str(3),
                                                    chrome_ ? chrome_->form() : nullptr);
    if (!chosen.isEmpty()) {
        gx_->setValueC(c->key(), chosen);
        changed_ = true;
        if (entType == 1)
            changedRows_.insert(grid_->row());
        refreshSave();
    }
}

// Copies the account code of the current row to the rows picked by tumuneKopyala(). The code is
// checked against the chart first, because the cells are filled here by setValueC() after a single
// question to the user.
void frmotoEntegrasyon::copyToAll()
{
    if (entType != 1)
        return;
    const QString key = QStringLiteral("MuhKod Ftr Müşavir Karşılık (B)");
    const QString hesap = gx_->valueC(key).toString().trimmed();
    if (hesap.isEmpty())
        return;
    const QString text = chart_ ? MdlOto::hesapKoduMesaji(hesap, chart_) : QStringLiteral("Entegrasyon firmasının hesap planı açılamadı.");
    if (!text.isEmpty()) {
        qx::showMessage(text, caption(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    qx::MessageRequest req;
    req.text = QStringLiteral("Tüm kod tanımlanmamış mukelleflere kopyalanacak emin misiniz?");
    req.title = caption();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes)
        return;
    QList<QString> accounts;
    // Read in row order from 1, so that entry i of the list belongs to grid row i + 1.
    for (int r = 1; r <= gx_->rowCount(); ++r)
        accounts << gx_->valueRC(r, key).toString();
    for (int i : MdlOto::tumuneKopyala(&accounts, hesap)) {
        // setValueC() writes to the current row, so the row has to be selected first. The indexes
        // count from 0 and the grid from 1: index 0 is row 1. The selection ends on the last row
        // filled.
        grid_->setRow(i + 1);
        gx_->setValueC(key, hesap);
        changedRows_.insert(i + 1);
    }
    changed_ = true;
    refreshSave();
}

// Saves and closes. The button, the menu and mayClose() lead here, so the permission to save is
// tested again. When writing fails the message is shown, the window stays open and the change
// marks remain, so the user can try once more.
void frmotoEntegrasyon::prKaydet()
{
    if (!saveEnabled() || MdlCtlForm::puQuit_bln())
        return;
    QString error;
    bool ok = true;
    if (entType == 0) {
        ok = MdlOto::ayarKaydet(entCn, form_, entKod, values(), &error);
    } else {
        QList<QPair<QString, QString>> changes;
        for (int r : std::as_const(changedRows_))
            changes.append({gx_->valueRC(r, QStringLiteral("Mükellef Kodu")).toString(),
                            gx_->valueRC(r, QStringLiteral("MuhKod Ftr Müşavir Karşılık (B)")).toString()});
        ok = MdlOto::cariKodlariKaydet(entCn, changes, &error);
    }
    if (!ok) {
        qx::showMessage(error, caption(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // The marks are cleared before FormClosed(), or mayClose() would ask about changes that are
    // already written.
    changedRows_.clear();
    changed_ = false;
    saved_ = true;
    FormClosed(0);
}

void frmotoEntegrasyon::menuClick(const QString &key)
{
    if (key == QStringLiteral("mnu_save")) {
        prKaydet();
    } else if (key == QStringLiteral("mnu_copy")) {
        copyToAll();
    } else if (key == QStringLiteral("mnu_cari")) {
        // The list is a second window of this class on the same connection and year. entType has
        // to be set before load(), which builds its form from it. It keeps its own change marks
        // and saves apart from this card.
        frmotoEntegrasyon w(this);
        w.entType = 1;
        w.entKod = entKod;
        w.entYear = entYear;
        w.entCn = entCn;
        if (w.load())
            (void)w.runModal();
    } else {
        ModuleWindow::menuClick(key);
    }
}

// Asks about unsaved changes; true lets the caller go on closing. Cancel gives false and keeps the
// changes.
bool frmotoEntegrasyon::mayClose()
{
    if (!changed_)
        return true;
    qx::MessageRequest req;
    req.text = QStringLiteral("Değişiklikler kayıt edilecek emin misiniz?");
    req.title = caption();
    req.buttons = qx::MsgYesNoCancel;
    req.icon = qx::IconQuestion;
    req.source = objectName();
    const int a = qx::showMessage(req);
    if (a == qx::ResCancel)
        return false;
    if (a == qx::ResYes) {
        prKaydet();  // closes when saved
        // False on success too, because prKaydet() has then closed the window itself; if saving
        // was refused or failed, the window has to stay open.
        return false;
    }
    // Cleared so that a second pass through closeEvent() or reject() does not ask again.
    changed_ = false;
    return true;
}

void frmotoEntegrasyon::closeEvent(QCloseEvent *e)
{
    // The question is left out for a window that is already hidden, as after a save that has
    // closed it.
    if (isVisible() && !mayClose()) {
        e->ignore();
        return;
    }
    ModuleWindow::closeEvent(e);
}

// A dialog can be dismissed through reject() without a close event, so the same question is asked
// on this path.
void frmotoEntegrasyon::reject()
{
    if (mayClose())
        ModuleWindow::reject();
}

// Closes the chart file and empties the pointer, so the destructor does not close it again. entCn
// is left open: it comes from the caller or from mdlQuxorDB, and a card shares it with the list
// opened from it.
void frmotoEntegrasyon::closing()
{
    if (chart_) {
        chart_->close();
        chart_.reset();
    }
    ModuleWindow::closing();
}

#include "moc_frmotoEntegrasyon.cpp"
