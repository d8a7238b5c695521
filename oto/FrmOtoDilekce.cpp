/*
 * One window class serves three tasks, and formTip_ picks which: 1 is an editor for petition
 * files, 2 prints a petition for the ticked clients, and 0 prints the notary form from ticked
 * clients, one notary and a one-row book card. The kind, and the file for kind 2, must be set
 * before load(), which builds menus and grids from them. Both printing paths copy their data into
 * a work database, run a report on it and delete it afterwards. The functions at the end open the
 * window modally for each task, rebuild the main window's petition entries, and print page numbers
 * without this window.
 */
#include "oto/FrmOtoDilekce.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Grid.h"
#include "oto/OtoRun.h"
#include "oto/core/OtoDilekce.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTool.h"
#include "common/services/ServiceDb.h"
#include "reports/MdlFastReport.h"
#include "reports/ReportJob.h"
#include "reports/engine/ReportObjects.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/forms/CtrlRichEdit.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

const char *const kDlkSettings = "Otomasyon\\FrmOtoDilekce";
// The fields of a notary record that the card may write. RowId is left out, as it travels
// separately as the id.
const char *const kDlkNoterAlanlari[] = {"Noterlik", "Noter", "Adres", "Telefon"};
const char *const kDlkDefterCinsleri[] = {"Yevmiye Defteri", "Defter-i Kebir", "Envanter Defteri", "İşletme Defteri",
                                       "Serbest Meslek Kazanç Defteri", "Damga Vergisi Defteri", "Pay Defteri",
                                       "Yönetim Kurulu Karar Defteri", "Genel Kurul Toplantı ve Müzakere Defteri"};

QString dlk8(const char *s) { return QString::fromUtf8(s); }

// Takes a tick stored as a bool or as a number; any number other than 0 counts, so -1 is ticked as
// well.
bool dlkTrue(const QVariant &v) { return v.toBool() || v.toInt() != 0; }

// Turns the Entegrasyon code into the text of the "Defter Tipi" column. A null reads as 0 and,
// like any other code not named here, gives "(YOK)".
QString dlkDefterTipi(int entegrasyon)
{
    switch (entegrasyon) {
    case 2: return QStringLiteral("İşletme");
    case 3: return QStringLiteral("Muhasebe");
    case 5: return QStringLiteral("S.M.Defteri");
    default: return QStringLiteral("(YOK)");
    }
}

// Returns the code of the pressed button, which the callers compare with qx::ResYes or
// qx::ResCancel.
int dlkAsk(const QString &text, const QString &title, int buttons, int defaultButton)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = qx::IconQuestion;
    r.defaultButton = defaultButton;
    r.source = QStringLiteral("FrmOtoDilekce");
    return qx::showMessage(r);
}

void dlkFail(const QString &text, const QString &title) { qx::showMessage(text, title, qx::MsgOk, qx::IconCritical); }

// The key is also the data field, so ubValues and valueRC find a cell by the same name. The column
// is returned so that callers can go on setting it up.
GridColumn *dlkColumn(GridControl *g, const QString &key, const QString &caption, int width)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    return c;
}

}  // namespace

FrmOtoDilekce::FrmOtoDilekce(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoDilekce"));
    setProperty("quxorModule", 6);
    resize(900, 620);
}

FrmOtoDilekce::~FrmOtoDilekce() = default;

void FrmOtoDilekce::setDilekceAdi(const QString &name) { name_ = MdlOto::dilekceAdi(name); }

// Expects a bare file name. The folder is joined without a separator, here and when saving, so
// dilekceKlasoru() has to end in one.
void FrmOtoDilekce::setDilekceDosyasi(const QString &fileName)
{
    setDilekceAdi(fileName);
    file_ = MdlOto::dilekceKlasoru() + fileName;
}

void FrmOtoDilekce::setStatus(const QString &text)
{
    // The text is kept even when there is no chrome yet to show it, so an early call does not
    // fail.
    status_ = text;
    if (chrome_)
        chrome_->form()->setSBarCaption(text);
}

// Reads formTip_ to choose menus and grids and does not look for later changes. The rows are
// filled only after the chrome is finished, and the item states are set after the rows.
void FrmOtoDilekce::load()
{
    const QString settings = dlk8(kDlkSettings);
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);

    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlem"));
    if (formTip_ == 1) {
        setWindowTitle(QStringLiteral("Dilekçe Dizaynı"));
        QMenu *dosya = islem->addMenu(QStringLiteral("Dosya"));
        // These submenus come from addMenu and not from addItem, so they are entered under their
        // key by hand.
        actions_.insert(QStringLiteral("Dilekçe2"), dosya->menuAction());
        addItem(dosya, QStringLiteral("DLK_Yeni"), QStringLiteral("Yeni"));
        addItem(dosya, QStringLiteral("DLK_Yükle"), QStringLiteral("Yükle"));
        addItem(dosya, QStringLiteral("DLK_Kaydet"), QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K));
        addItem(dosya, QStringLiteral("DLK_Farklı_Kaydet"), QStringLiteral("Farklı Kaydet"));
        dosya->addSeparator();
        addItem(dosya, QStringLiteral("DLK_Sil"), QStringLiteral("Sil"));
        QMenu *alanlar = islem->addMenu(QStringLiteral("Alanlar"));
        actions_.insert(QStringLiteral("Dilekçe3"), alanlar->menuAction());
        addItem(alanlar, QStringLiteral("DLK_Date"), QStringLiteral("Tarih"));
        // The position in this array is the group number of a field: 0 puts it under the first
        // submenu, 1 under the second. A third group would need an entry here.
        QMenu *groups[] = {alanlar->addMenu(QStringLiteral("Firma Bilgileri")), alanlar->addMenu(QStringLiteral("Diğer Bilgiler"))};
        for (const MdlOto::DilekceAlani &a : MdlOto::dilekceAlanlari())
            addItem(groups[a.group], QStringLiteral("DLK_") + a.ifade(), a.caption);
    } else if (formTip_ == 2) {
        setWindowTitle(QStringLiteral("Dilekçe İşlemleri"));
        setWhatsThis(QStringLiteral("5004100"));
        addItem(islem, QStringLiteral("Dilekçe1"), QStringLiteral("Dilekçe Hazırla"), QKeySequence(Qt::CTRL | Qt::Key_H));
        // Greyed while no client is ticked (it would print nothing).
        connect(islem, &QMenu::aboutToShow, this, &FrmOtoDilekce::dilekceMenuDurumu);
    } else {
        setWindowTitle(QStringLiteral("Noter Form Dökümü (D.Tasdik)"));
        addItem(islem, QStringLiteral("Noter1"), QStringLiteral("Rapor Hazırla"), QKeySequence(Qt::CTRL | Qt::Key_H));
        noterMenu_ = islem->addMenu(QStringLiteral("Noter Bilgileri"));
        actions_.insert(QStringLiteral("Noter2"), noterMenu_->menuAction());
        addItem(noterMenu_, QStringLiteral("NTR_Ekle"), QStringLiteral("Ekle"));
        addItem(noterMenu_, QStringLiteral("NTR_Güncelle"), QStringLiteral("Güncelle"));
        addItem(noterMenu_, QStringLiteral("NTR_Sil"), QStringLiteral("Sil"));
        // The states are refreshed each time a menu opens. The submenu has its own connection
        // because a right click on the notary grid opens it alone.
        connect(islem, &QMenu::aboutToShow, this, &FrmOtoDilekce::noterMenuDurumu);
        connect(noterMenu_, &QMenu::aboutToShow, this, &FrmOtoDilekce::noterMenuDurumu);
    }
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    if (formTip_ == 1) {
        Editor_ = new CtrlRichEdit(this);
        Editor_->setObjectName(QStringLiteral("CtrlRichEdit1"));
        Editor_->setFonts(MdlWQForm::gFonts());
        lay->addWidget(Editor_, 1);
        // Any edit puts a star before the name. Code that changes the text itself must call
        // setStatus afterwards to take the star away again.
        connect(Editor_, &CtrlRichEdit::Change, this, [this] { setStatus(QStringLiteral("* ") + name_); });
        connect(Editor_, &CtrlRichEdit::SelChange, this, &FrmOtoDilekce::SelectionText);
    } else {
        DPane1 = new DockingPane(this);
        DPane1->setObjectName(QStringLiteral("DPane1"));
        DPane1->setClientHidden(true);
        buildMuk(DPane1);
        QDockWidget *muk = dPaneCreate(DPane1, DockingPane::DockLeft, GridMuk_, DockingPane::NoCloseable,
                                       QStringLiteral("Mükellef Listesi"), nullptr, 1, 0, 0, 50);
        // Only the notary form gets the notary list and the book card. In the other kinds those
        // grids stay null, which currentNoter, noterMenuDurumu and noterCellRect allow for.
        if (formTip_ == 0) {
            buildNoter(DPane1);
            buildDefter(DPane1);
            QDockWidget *ntr = dPaneCreate(DPane1, DockingPane::DockRight, GridNoter_, DockingPane::NoCloseable,
                                           QStringLiteral("Noter Bilgileri"), muk, 2, 0, 0, 50);
            (void)dPaneCreate(DPane1, DockingPane::DockBottom, GridDefter_, DockingPane::NoCloseable,
                              QStringLiteral("Defter Bilgileri"), ntr, 3, 0, 0, 130, 130);
        }
        lay->addWidget(DPane1, 1);
    }
    finishChrome(QString());
    if (formTip_ == 1) {
        name_ = MdlOto::yeniDilekceAdi();
        // Filling and setting up the editor is not an edit by the user; with the flag cleared, an
        // untouched window closes without a question.
        Editor_->setDirty(false);
        setStatus(name_);
    } else {
        fillMuk();
        if (formTip_ == 0) {
            readNoter();
            noterMenuDurumu();
        }
        if (formTip_ == 2)
            dilekceMenuDurumu();
        // For the petition list the name was set by setDilekceDosyasi before load(); the notary
        // form shows no name.
        setStatus(formTip_ == 2 ? name_ : QString());
    }
}

// --- the taxpayer grid -------------------------------------------------------------------

void FrmOtoDilekce::buildMuk(QWidget *parent)
{
    GridMuk_ = new GridControl(parent);
    GridMuk_->setObjectName(QStringLiteral("GridMuk"));
    GridMuk_->setDataMode(99);
    GridMuk_->setAllowAddNew(false);
    GridMuk_->setAllowDelete(false);
    cGridMuk_ = new clsGridEX(this);
    cGridMuk_->init(GridMuk_, nullptr, this);
    cGridMuk_->setFormChrome(chrome_->form());
    // The rows live in the wrapper's own store and not in a bound query, so the ticks are read and
    // written with ubValues and setUbValues.
    cGridMuk_->setUbIsData(true);
    cGridMuk_->setIsSearchKey(true);
    cGridMuk_->setAutoSort(true);
    GridColumn *check = dlkColumn(GridMuk_, QStringLiteral("Check"), QString(), 400);
    check->setColumnType(GridCodes::ColCheckBox);
    check->setEditType(GridCodes::EditCheckBox);
    check->setTextAlignment(GridCodes::AlignCenter);
    // The header icon doubles as the state of the whole column: 1 is off, 2 is on. tikBasligi
    // reads it and flips it.
    check->setHeaderIcon(1);
    // These columns take no input, which leaves the tick as the only cell to edit. The string_view
    // compares the text; comparing the char pointers would depend on how literals are stored.
    for (const char *k : {"Kodu", "Adı Soyadı", "Defter Tipi"})
        dlkColumn(GridMuk_, dlk8(k), dlk8(k), std::string_view(k) == "Adı Soyadı" ? 3500 : 1200)->setEditType(GridCodes::EditNone);
    connect(cGridMuk_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (c && c->key() == QLatin1String("Check"))
            tikBasligi();
    });
    // A tick is taken at once: no row stays in edit (Esc then closes the window).
    connect(cGridMuk_, &clsGridEX::afterColUpdate, this, [this](int) {
        // Queued, so the commit happens after the grid has finished its own column update and not
        // in the middle of it. The menu state is judged after the commit, when the new tick
        // counts.
        QMetaObject::invokeMethod(this, [this] {
            if (GridMuk_->dataChanged())
                (void)GridMuk_->commitCurrentRow();  // unbound ticks: nothing can refuse them
            dilekceMenuDurumu();
        }, Qt::QueuedConnection);
    });
}

void FrmOtoDilekce::fillMuk()
{
    // Erased before the query, so a failed read leaves an empty list under the message and not old
    // clients.
    cGridMuk_->ubErase();
    const ServiceDb::Rows r = ServiceDb::query(
        mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], Entegrasyon FROM Mukellef"));
    if (!r.ok) {
        dlkFail(QStringLiteral("Mükellef listesi okunamadı: ") + r.error, windowTitle());
        return;
    }
    // The values are matched to the columns by position, so they must keep the order of buildMuk:
    // tick, code, name, book type. trimmed() removes the joining blank when a client has no first
    // name.
    for (const QVariantList &row : r.rows)
        (void)cGridMuk_->ubRowAdd({false, row.value(0).toString(),
                                   (row.value(1).toString() + u' ' + row.value(2).toString()).trimmed(),
                                   dlkDefterTipi(row.value(3).toInt())});
    (void)cGridMuk_->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

// Ticks or clears the whole list. The header remembers only its own last click: after ticking all
// and then clearing one row by hand, the next click clears the rest.
void FrmOtoDilekce::tikBasligi()
{
    GridColumn *c = GridMuk_->columns().item(QStringLiteral("Check"));
    const bool on = c->headerIcon() != 2;
    c->setHeaderIcon(on ? 2 : 1);
    // Goes through the stored rows, counted from 1, and not through the rows on screen, so the
    // tick does not depend on what the grid currently shows.
    for (int r = 1; r <= cGridMuk_->ubItemCount(); ++r)
        cGridMuk_->setUbValues(QStringLiteral("Check"), r, on);
    dilekceMenuDurumu();
}

// The open cell edit is ended first, because a tick still being edited is not in the store yet and
// its client would be missing from the print. That is also why the method is not const.
QStringList FrmOtoDilekce::tickedCodes()
{
    (void)GridMuk_->endCellEdit(true);
    QStringList codes;
    for (int r = 1; r <= cGridMuk_->ubItemCount(); ++r)
        if (dlkTrue(cGridMuk_->ubValues(QStringLiteral("Check"), r)))
            codes << cGridMuk_->ubValues(QStringLiteral("Kodu"), r).toString();
    return codes;
}

// --- notaries and the book card ---------------------------------------------------------------

void FrmOtoDilekce::buildNoter(QWidget *parent)
{
    GridNoter_ = new GridControl(parent);
    GridNoter_->setObjectName(QStringLiteral("GridNoter"));
    GridNoter_->setDataMode(99);
    GridNoter_->setAllowEdit(false);
    GridNoter_->setAllowAddNew(false);
    cGridNoter_ = new clsGridEX(this);
    cGridNoter_->init(GridNoter_, nullptr, this);
    cGridNoter_->setFormChrome(chrome_->form());
    cGridNoter_->setUbIsData(true);
    cGridNoter_->setIsSearchKey(true);
    // RowId comes first and hidden. readNoter adds its query rows by position, so the columns must
    // stand in the order of that SELECT.
    dlkColumn(GridNoter_, QStringLiteral("RowId"), QStringLiteral("RowId"), 600)->setVisible(false);
    for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(QStringLiteral("GridNoter")))
        if (k.alan != QLatin1String("RowId"))
            dlkColumn(GridNoter_, k.alan, k.baslik, 2200);
    connect(cGridNoter_, &clsGridEX::dblClickCell, this, [this] {
        // Without this test a double click beside the data rows would open the card with id 0,
        // which means a new record.
        if (currentNoter() > 0)
            NoterForm_Islem(true);
    });
    connect(cGridNoter_, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        if (button == 2 && noterMenu_) {
            noterMenuDurumu();
            noterMenu_->popup(QCursor::pos());
        }
    });
}

void FrmOtoDilekce::readNoter()
{
    // Taken before the erase, since the current row is gone afterwards.
    const qint32 keep = currentNoter();
    cGridNoter_->ubErase();
    const ServiceDb::Rows r = ServiceDb::query(
        mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [RowId], [Noterlik], [Noter], [Adres], [Telefon] FROM [Noter_Bilgi] ORDER BY [RowId]"));
    if (!r.ok) {
        dlkFail(QStringLiteral("Noter bilgileri okunamadı: ") + r.error, windowTitle());
        return;
    }
    int at = 0;
    for (const QVariantList &row : r.rows) {
        const int pos = cGridNoter_->ubRowAdd(row);
        // Remembers where the notary that was current before now stands, as its position may
        // differ after the new read.
        if (row.value(0).toInt() == keep)
            at = pos;
    }
    (void)cGridNoter_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // The row is set after the rebind, when the grid shows the new rows. If the former notary was
    // deleted, the first one is taken, so a filled list has a current row to print with.
    if (at > 0)
        GridNoter_->setRow(at);
    else if (!r.rows.isEmpty())
        GridNoter_->setRow(1);
}

// Returns the RowId of the current notary, or 0 when there is no notary grid, no record, or no
// data row under the cursor. The commands treat 0 as nothing chosen.
qint32 FrmOtoDilekce::currentNoter() const
{
    if (!GridNoter_ || cGridNoter_->ubItemCount() < 1)
        return 0;
    const int pos = GridNoter_->row();
    if (pos < 1 || GridNoter_->sourceRowAt(pos) < 0)
        return 0;
    return cGridNoter_->valueRC(pos, QStringLiteral("RowId")).toInt();
}

void FrmOtoDilekce::buildDefter(QWidget *parent)
{
    GridDefter_ = new GridControl(parent);
    GridDefter_->setObjectName(QStringLiteral("GridDefter"));
    GridDefter_->setDataMode(99);
    GridDefter_->setView(1);
    GridDefter_->setAllowAddNew(false);
    GridDefter_->setAllowDelete(false);
    new GridCardFitter(GridDefter_);
    cGridDefter_ = new clsGridEX(this);
    cGridDefter_->init(GridDefter_, nullptr, this);
    cGridDefter_->setFormChrome(chrome_->form());
    cGridDefter_->setUbIsData(true);
    dlkColumn(GridDefter_, QStringLiteral("Dönem İlk Tarihi"), QStringLiteral("Dönem İlk Tarihi"), 1500)->setFormat(QStringLiteral("dd.mm.yyyy"));
    dlkColumn(GridDefter_, QStringLiteral("Dönem Son Tarihi"), QStringLiteral("Dönem Son Tarihi"), 1500)->setFormat(QStringLiteral("dd.mm.yyyy"));
    dlkColumn(GridDefter_, QStringLiteral("Sayfa Adedi"), QStringLiteral("Sayfa Adedi"), 1500);
    GridColumn *tip = dlkColumn(GridDefter_, QStringLiteral("Sayfa Tipi"), QStringLiteral("Sayfa Tipi"), 1500);
    // Key and text of each choice are the same, so the cell holds the word itself and the print
    // can pass it on without a lookup.
    for (const char *t : {"Tek", "Çift"})
        tip->valueList().add(dlk8(t), dlk8(t));
    tip->setHasValueList(true);
    tip->setEditType(GridCodes::EditCombo);
    GridColumn *cins = dlkColumn(GridDefter_, QStringLiteral("Defter Cinsi"), QStringLiteral("Defter Cinsi"), 3000);
    for (const char *t : kDlkDefterCinsleri)
        cins->valueList().add(dlk8(t), dlk8(t));
    cins->setHasValueList(true);
    cins->setEditType(GridCodes::EditCombo);
    // The card's single row is filled with the defaults for the working year. Changes typed into
    // it are used for printing but are not written back here.
    const MdlOto::DefterKarti k = MdlOto::defterKarti(mdlQuxorDB::puYil_int());
    // The page count is taken as typed ("120,6") and made whole at the print.
    (void)cGridDefter_->ubRowAdd({k.ilk, k.son, k.sayfaAdedi.toString(), k.sayfaTipi, k.cinsi});
    (void)cGridDefter_->rebindEX();
    GridDefter_->setRow(1);
}

// Also called in the notary form when a tick changes; the item does not exist there, so nothing
// happens. The loop stops at the first tick found.
void FrmOtoDilekce::dilekceMenuDurumu()
{
    if (QAction *a = action(QStringLiteral("Dilekçe1"))) {
        bool any = false;
        for (int r = 1; r <= cGridMuk_->ubItemCount() && !any; ++r)
            any = dlkTrue(cGridMuk_->ubValues(QStringLiteral("Check"), r));
        a->setEnabled(any);
    }
}

void FrmOtoDilekce::noterMenuDurumu()
{
    // Adding is left out of the list below, because it must stay possible when there is no notary
    // yet. In the other kinds the grid is null and none of the items exist.
    const bool rows = cGridNoter_ && cGridNoter_->ubItemCount() > 0;
    for (const char *k : {"Noter1", "NTR_Güncelle", "NTR_Sil"})
        if (QAction *a = action(dlk8(k)))
            a->setEnabled(rows);
}

// Opens one card for both cases: id 0 adds a record, any other id changes that one. Callers that
// mean to edit make sure first that a notary is current.
void FrmOtoDilekce::NoterForm_Islem(bool edit)
{
    const qint32 id = edit ? currentNoter() : 0;
    FrmOtoToolGrid card(this);
    card.ToolGridTip = 99;
    if (!card.load())
        return;
    card.kolonlar(MdlOtoGrid::sablonKolonlari(QStringLiteral("GridNoter")));
    card.KontrolColumn(QStringLiteral("Noterlik"));
    if (id > 0) {
        QVariantList values;
        const int pos = GridNoter_->row();
        // The values are read in the order of the same template that gave the card its columns, so
        // each lands in its own field.
        for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(QStringLiteral("GridNoter")))
            values << cGridNoter_->valueRC(pos, k.alan, QString());
        card.setUBValues(values);
    }
    card.setCaption(QStringLiteral("Noter Bilgileri"));
    (void)card.runModal();
    // Cancel, or the module quitting meanwhile, writes nothing.
    if (!card.isPressedOK() || MdlCtlForm::puQuit_bln())
        return;
    QStringList fields;
    QVariantList values;
    for (const char *f : kDlkNoterAlanlari) {
        fields << dlk8(f);
        const QVariant v = card.value(dlk8(f));
        // A field left empty may come back as null; it is written as an empty text, so the four
        // fields always carry a value.
        values << (v.isNull() ? QVariant(QString()) : v);
    }
    QString error;
    // A positive result is the RowId of the written record. Zero or less is a failure, and error
    // then holds the reason.
    const qint32 written = MdlOto::noterKaydet(id, values, fields, &error);
    if (written <= 0) {
        dlkFail(error, windowTitle());
        return;
    }
    readNoter();
    // readNoter goes back to the notary that was current before, which is not the one just added,
    // so the written record is looked up and made current.
    for (int r = 1; r <= GridNoter_->rowCount(); ++r)
        if (cGridNoter_->valueRC(r, QStringLiteral("RowId")).toInt() == written)
            GridNoter_->setRow(r);
    noterMenuDurumu();
}

void FrmOtoDilekce::NoterSil()
{
    // Taken before the question, so the record deleted is the one that was current when the
    // command was given.
    const qint32 id = currentNoter();
    if (id <= 0)
        return;
    if (dlkAsk(QStringLiteral("Seçili Kayıt Silinecek  Eminmisiniz?"), windowTitle(), qx::MsgYesNo, 1) != qx::ResYes)
        return;
    QString error;
    // The id is bound as a parameter. On failure the method returns before reading again, and the
    // list on screen stays as it was.
    if (!ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QStringLiteral("DELETE FROM [Noter_Bilgi] WHERE ( [RowId] = ? )"), {id}, &error)) {
        dlkFail(QStringLiteral("Noter silinemedi: ") + error, windowTitle());
        return;
    }
    // The deleted row can no longer be found, so readNoter moves to the first one; after the last
    // notary is gone, the call below disables the print, update and delete items.
    readNoter();
    noterMenuDurumu();
}

QRect FrmOtoDilekce::noterCellRect(const QString &field) const
{
    return GridNoter_ ? OtoToolGrid::kartHucresi(this, GridNoter_, field) : QRect();
}

// --- printing ----------------------------------------------------------------------------------

void FrmOtoDilekce::Dilekce_Rapor()
{
    // The menu greys the item without ticks, but that state is refreshed at certain moments only,
    // so the list is tested here too.
    const QStringList codes = tickedCodes();
    if (codes.isEmpty())
        return;
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("Oto.Dilekce.qxr");
    // Checked before the work database is made, so a missing template leaves nothing behind to
    // delete.
    if (!QFileInfo::exists(templ)) {
        dlkFail(QStringLiteral("Rapor Dosyası Bulunamadı!"), windowTitle());
        return;
    }
    // The file given through setDilekceDosyasi comes first; otherwise the path is put together
    // from folder, name and ".rtf".
    const QString file = file_.isEmpty() ? MdlOto::dilekceKlasoru() + name_ + QStringLiteral(".rtf") : file_;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        dlkFail(QStringLiteral("Dilekçe dosyası okunamadı: ") + QDir::toNativeSeparators(file), windowTitle());
        return;
    }
    // The whole petition is read into memory and the file closed before the report starts, so the
    // file is not held open while printing.
    const QByteArray petition = f.readAll();
    f.close();
    WindowKit::BusyCursor busy;
    QString work, error;
    const bool ok = MdlOto::dilekceVeritabani(petition, codes, &work, &error);
    if (ok) {
        ReportJob job;
        job.templatePath = templ;
        // The report's connection of this name is pointed at the work database made for this one
        // print, not at the live data.
        job.connection = QStringLiteral("CN1");
        job.database = work;
        (void)runReport(job, this);  // it tells every failure
    } else {
        dlkFail(error, windowTitle());
    }
    MdlOto::calismaVeritabaniSil(work);  // printed or not
}

void FrmOtoDilekce::NoterForm_Rapor()
{
    const QStringList codes = tickedCodes();
    if (codes.isEmpty()) {
        // No tick is worth only a short notice here: the message has a time limit of two seconds.
        qx::MessageRequest r;
        r.text = QStringLiteral("Seçili mükellef bulunamadı!..");
        r.title = windowTitle();
        r.icon = qx::IconNone;
        r.timeoutSeconds = 2;
        r.source = QStringLiteral("FrmOtoDilekce");
        (void)qx::showMessage(r);
        return;
    }
    const qint32 noter = currentNoter();
    if (noter <= 0)
        return;
    (void)GridDefter_->endCellEdit(true);
    // Reads from row 1, the only row the card has. The cell edit was ended just before, so a value
    // still being typed is included.
    const auto card = [this](const char *k) { return cGridDefter_->ubValues(dlk8(k), 1); };
    const std::optional<int> pages = MdlOto::sayfaAdedi(card("Sayfa Adedi"));
    // An empty optional means that the typed text is no number; printing stops before a work
    // database exists.
    if (!pages) {
        dlkFail(QStringLiteral("Sayfa Adedi bir sayı olmalıdır."), windowTitle());
        return;
    }
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("Oto.NoterForm.qxr");
    if (!QFileInfo::exists(templ)) {
        dlkFail(QStringLiteral("Rapor dosyası bulunamadı!"), windowTitle());
        return;
    }
    WindowKit::BusyCursor busy;
    QString work, error;
    if (MdlOto::noterVeritabani(codes, noter, &work, &error)) {
        // A real date is printed like "31.12.2020". A value that does not convert to a date is
        // passed on as it was typed.
        const auto day = [](const QVariant &v) {
            const QDate d = v.toDate();
            return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
        };
        ReportJob job;
        job.templatePath = templ;
        job.connection = QStringLiteral("CN1");
        job.database = work;
        job.outline = 200;
        job.variables = {{QStringLiteral("_Date1"), day(card("Dönem İlk Tarihi"))},
                         {QStringLiteral("_Date2"), day(card("Dönem Son Tarihi"))},
                         {QStringLiteral("_DefterCinsi"), card("Defter Cinsi").toString()},
                         {QStringLiteral("_SayfaAdet"), *pages},
                         {QStringLiteral("_SayfaTip"), card("Sayfa Tipi").toString()}};
        (void)runReport(job, this);
    } else {
        dlkFail(error, windowTitle());
    }
    MdlOto::calismaVeritabaniSil(work);  // printed or not
}

// --- design ------------------------------------------------------------------------------------

int FrmOtoDilekce::Dilekce_Kontrol()
{
    // No unsaved change, or no editor at all, answers like a No to the question, so callers need
    // to handle just three results: save, go on, or stay.
    if (!Editor_ || !Editor_->Dirty())
        return qx::ResNo;
    return dlkAsk(QStringLiteral("Değişikliği Kayıt Edelim mi?"), windowTitle(), qx::MsgYesNoCancel, 1);
}

void FrmOtoDilekce::Dilekce_Yeni()
{
    const int a = Dilekce_Kontrol();
    if (a == qx::ResCancel)
        return;
    if (a == qx::ResYes)
        Dilekce_Kayit(false);
    name_ = MdlOto::yeniDilekceAdi();
    // Setting the text can fire the editor's change signal and bring the star back, so the flag
    // and the status are reset after it, in this order.
    Editor_->setText(QString());
    Editor_->setDirty(false);
    setStatus(name_);
}

void FrmOtoDilekce::Dilekce_Yukle()
{
    const int a = Dilekce_Kontrol();
    if (a == qx::ResCancel)
        return;
    if (a == qx::ResYes)
        Dilekce_Kayit(false);
    QString path;
    // A false result ends the command with the editor's text and name untouched.
    if (!mdlTool::FileDialog(path, 0, this, QStringLiteral("Dilekçe Dosyaları (*.rtf)|*.rtf"), MdlOto::dilekceKlasoru()))
        return;
    if (!MdlOto::dilekceKlasorunde(path))
        return;  // a file outside the petition folder is not taken
    QString error;
    if (!Editor_->loadFile(path, &error)) {
        dlkFail(error, windowTitle());  // the editor keeps its text
        return;
    }
    // The name changes only after the file was loaded, so a failed load leaves the old name with
    // the old text.
    name_ = MdlOto::dilekceAdi(path);
    Editor_->setDirty(false);
    setStatus(name_);
}

void FrmOtoDilekce::Dilekce_Kayit(bool saveAs)
{
    QString name = name_;
    // A petition that still carries the name of a new one has never been named, so a plain save
    // asks for a name just as "Farklı Kaydet" does.
    if (saveAs || name_ == MdlOto::yeniDilekceAdi()) {
        bool cancelled = false;
        name = MdlWQForm::gInputBox(QStringLiteral("Dilekçenin adını giriniz"), windowTitle(), QString(), 0,
                                    QStringLiteral("Standard"), cancelled);
        if (cancelled)
            return;
    }
    // The typed name goes through the same conversion as a file name, and ".rtf" is added when the
    // path is built. If only blanks remain, nothing is saved.
    name = MdlOto::dilekceAdi(name);
    if (name.trimmed().isEmpty())
        return;
    const QString folder = MdlOto::dilekceKlasoru();
    // mkpath also succeeds when the folder already exists, so this stops only when it cannot be
    // created.
    if (!QDir().mkpath(folder)) {
        dlkFail(QStringLiteral("Dilekçe klasörü oluşturulamadı: ") + QDir::toNativeSeparators(folder), windowTitle());
        return;
    }
    QString error;
    if (!Editor_->saveFile(folder + name + QStringLiteral(".rtf"), &error)) {
        dlkFail(error, windowTitle());
        return;
    }
    // Reached only after the file was written. On a cancel or an error the old name and the
    // unsaved mark remain, and the question comes again.
    name_ = name;
    Editor_->setDirty(false);
    setStatus(name_);
}

void FrmOtoDilekce::Dilekce_Sil()
{
    QString path;
    if (!mdlTool::FileDialog(path, 0, this, QStringLiteral("Dilekçe Dosyaları (*.rtf)|*.rtf"), MdlOto::dilekceKlasoru()))
        return;
    // The file dialog lets the user leave the petition folder; a file chosen elsewhere is not
    // deleted, and the command ends without a message.
    if (!MdlOto::dilekceKlasorunde(path))
        return;
    if (dlkAsk(QStringLiteral("Seçili Dilekçe Silinecek Emin misiniz?"), windowTitle(), qx::MsgYesNo, 1) != qx::ResYes)
        return;
    if (!QFile::remove(path))
        dlkFail(QStringLiteral("Dilekçe silinemedi: ") + QDir::toNativeSeparators(path), windowTitle());
}

// When the cursor lands inside a placeholder, the whole placeholder is selected, so that typing or
// deleting works on it as one piece.
void FrmOtoDilekce::SelectionText()
{
    // Setting the cursor below changes the selection and calls this method again; the flag ends
    // that inner call at once.
    if (selecting_ || !Editor_)
        return;
    QTextEdit *t = Editor_->TextBox();
    QTextCursor c = t->textCursor();
    // A selection the user is making by mouse or keyboard is left alone; only a bare cursor is
    // widened.
    if (c.hasSelection())
        return;
    const std::optional<MdlOto::Aralik> r = MdlOto::yerTutucuSecimi(t->toPlainText(), c.position());
    if (!r)
        return;
    selecting_ = true;
    c.setPosition(r->start);
    // The first call drops the anchor at the start and this one moves only the cursor: start 10
    // and length 6 select the characters from 10 up to 16.
    c.setPosition(r->start + r->length, QTextCursor::KeepAnchor);
    t->setTextCursor(c);
    selecting_ = false;
}

// --- commands and closing ----------------------------------------------------------------------

void FrmOtoDilekce::menuClick(const QString &key)
{
    // The fixed file commands are tested before the general "DLK_" prefix. Placed after it,
    // "DLK_Yeni" would be inserted into the text as a field.
    if (key == QLatin1String("DLK_Yeni"))
        Dilekce_Yeni();
    else if (key == QStringLiteral("DLK_Yükle"))
        Dilekce_Yukle();
    else if (key == QLatin1String("DLK_Kaydet"))
        Dilekce_Kayit(false);
    else if (key == QStringLiteral("DLK_Farklı_Kaydet"))
        Dilekce_Kayit(true);
    else if (key == QLatin1String("DLK_Sil"))
        Dilekce_Sil();
    else if (key.startsWith(QLatin1String("DLK_")) && Editor_) {
        // textCursor() returns a copy, but inserting through it changes the document, and a
        // selected placeholder is replaced by the new one.
        Editor_->TextBox()->textCursor().insertText(MdlOto::yerTutucu(key));
        Editor_->SetFocus();
    } else if (key == QStringLiteral("Dilekçe1"))
        Dilekce_Rapor();
    else if (key == QLatin1String("Noter1")) {
        // The action can be greyed for want of a notary, so a key that arrives by another way than
        // the menu is held to the same state.
        if (action(key)->isEnabled())
            NoterForm_Rapor();
    } else if (key == QLatin1String("NTR_Ekle"))
        NoterForm_Islem(false);
    else if (key == QStringLiteral("NTR_Güncelle")) {
        if (currentNoter() > 0)
            NoterForm_Islem(true);
    } else if (key == QLatin1String("NTR_Sil"))
        NoterSil();
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key);
    else
        ModuleWindow::menuClick(key);
}

// Only the editor asks before closing. Once the question has been answered with Yes or No, the
// flag lets any further close request through.
bool FrmOtoDilekce::mayClose()
{
    if (formTip_ != 1 || closingAsked_)
        return true;
    const int a = Dilekce_Kontrol();
    if (a == qx::ResCancel)
        return false;
    if (a == qx::ResYes)
        Dilekce_Kayit(false);  // Yes saves and closes; a name not given saves nothing
    // Set only when closing may go on; after Cancel the question is asked again next time.
    closingAsked_ = true;
    return true;
}

// Covers closing by the window frame; reject() covers Esc. Both ask mayClose, whose flag keeps one
// closing that passes through both from asking twice.
void FrmOtoDilekce::closeEvent(QCloseEvent *e)
{
    if (!mayClose()) {
        e->ignore();
        return;
    }
    ModuleWindow::closeEvent(e);
}

void FrmOtoDilekce::reject()
{
    if (mayClose())
        ModuleWindow::reject();
}

// --- the module's entries ----------------------------------------------------------------------

namespace OtoPencere {

// Rebuilds the petition entries in the main window's menu and panel from the files in the folder.
void DilekceOku(FrmOto_Ana &main)
{
    const QString group = QStringLiteral("Dilekce");
    // Only the petitions go: the group's own items stay.
    QStringList old;
    // The keys are copied first and removed in a second loop, because removing an item while
    // walking the group's list would change that list. A missing group simply gives nothing to
    // remove.
    if (const CtlTPanelGroup *g = main.CtlPanel1->findGroup(group))
        for (const CtlTPanelItem *it : g->items())
            if (it->key().startsWith(QLatin1String("KulRpr_")))
                old << it->key();
    for (const QString &key : old) {
        // The menu may be absent or lack the key, so both are tested; the panel item is removed
        // either way.
        if (cPopupMenu *m = main.CtlForm1->menu(); m && m->IndexForKey(key) > 0)
            m->RemoveItem(key);
        main.CtlPanel1->itemRemove(key);
    }
    for (const QString &file : MdlOto::dilekceDosyalari()) {
        // The same key goes to menu and panel. It must begin with the prefix tested above, or the
        // next call would leave the old entry and add a second one.
        const MdlOto::DilekceGirisi g = MdlOto::dilekceGirisi(file);
        main.addMenuItem(g.caption, group, 105, g.key);
        main.addPanelItem(g.key, g.caption, group, QStringLiteral("Dilekçeler"), 0, 105);
    }
}

void OTO_DilekceDizayni(FrmOto_Ana &main)
{
    {
        // The block destroys the editor window before the list below is rebuilt.
        FrmOtoDilekce w(&main);
        w.setFormTip(1);
        w.load();
        (void)w.runModal();
    }
    // Runs however the window was closed, since petitions may have been saved or deleted while it
    // was open.
    DilekceOku(main);
}

void OTO_Dilekce(const QString &fileName)
{
    FrmOtoDilekce w(QApplication::activeWindow());
    w.setFormTip(2);
    // Before load(), which shows the petition's name in the status bar.
    w.setDilekceDosyasi(fileName);
    w.load();
    (void)w.runModal();
}

void OTO_NoterForm()
{
    FrmOtoDilekce w(QApplication::activeWindow());
    w.setFormTip(0);
    w.load();
    (void)w.runModal();
}

// Prints a run of numbered pages: the stored settings are offered, checked, handed to a report
// template and stored again for the next time.
void SayfaNumaralama()
{
    using namespace MdlWQInputBox;
    const QString title = QStringLiteral("Sayfa Numaralama");
    MdlOto::SayfaNumarasi s = MdlOto::sayfaNumarasiAyari();
    InputXInit();
    InputXCaption(title);
    InputXHelpContextID(5003800);
    InputXElement(QStringLiteral("Üst Boşluk (mm)"), QStringLiteral("Ust"), s.ust, 0, 1, QStringLiteral("0"));
    InputXElement(QStringLiteral("Sol Boşluk (mm)"), QStringLiteral("Sol"), s.sol, 0, 1, QStringLiteral("0"));
    InputXElement(QStringLiteral("Açıklama"), QStringLiteral("Aciklama"), s.aciklama);
    InputXElement(QStringLiteral("İlk Sayfa No"), QStringLiteral("Ilk"), s.ilk, 0, 1, QStringLiteral("0"));
    InputXElement(QStringLiteral("Son Sayfa No"), QStringLiteral("Son"), s.son, 0, 1, QStringLiteral("0"));
    InputXElement(QStringLiteral("Yazı Boyu"), QStringLiteral("YaziBoyu"), s.yaziBoyu, 0, 1, QStringLiteral("0"));
    InputXElement(QStringLiteral("Yazı (Koyu)"), QStringLiteral("YaziKoyu"), s.koyu, GridCodes::ColCheckBox, GridCodes::EditCheckBox);
    QVariantList v;
    // The answers come back in the order in which the seven elements were added, so the indexes
    // below must follow any change to that order. Fewer than seven values count as a cancel.
    if (!InputXResults(v) || v.size() < 7 || MdlCtlForm::puQuit_bln())
        return;
    s.ust = v.at(0).toInt();
    s.sol = v.at(1).toInt();
    s.aciklama = v.at(2).toString();
    s.ilk = v.at(3).toInt();
    s.son = v.at(4).toInt();
    s.yaziBoyu = v.at(5).toInt();
    s.koyu = dlkTrue(v.at(6));
    // Returns the reason for refusing the settings, or an empty text when they may be used.
    // Refused settings are neither printed nor stored.
    const QString refused = MdlOto::sayfaNumarasiDenetimi(s);
    if (!refused.isEmpty()) {
        dlkFail(refused, title);
        return;
    }
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("Oto.Sayfano.qxr");
    if (!QFileInfo::exists(templ)) {
        qx::showMessage(QStringLiteral("'Oto.Sayfano.qxr' Dosyası Bulunamadı."), title, qx::MsgOk, qx::IconNone);
        return;
    }
    ReportJob job;
    job.templatePath = templ;
    job.variables = {{QStringLiteral("_FirstNumber"), s.ilk},   {QStringLiteral("_LastNumber"), s.son},
                     {QStringLiteral("_Caption"), s.aciklama},  {QStringLiteral("_Left"), s.sol},
                     {QStringLiteral("_Top"), s.ust},           {QStringLiteral("_FontSize"), s.yaziBoyu},
                     {QStringLiteral("_FontBold"), s.koyu}};
    // The template has no script: one row a number, the number placed and
    // set in the font the variables give.
    job.adjust = [s](qxr::Report &r) {
        // Both ends are included: pages 5 to 12 need 12 - 5 + 1 = 8 rows. The settings are
        // captured by value, so the callback keeps its own copy.
        if (auto *band = dynamic_cast<qxr::ReportBand *>(r.find(QStringLiteral("MD01"))))
            band->rowCount = s.son - s.ilk + 1;
        if (auto *m = dynamic_cast<qxr::MemoView *>(r.find(QStringLiteral("SayfaNo")))) {
            // The margins are entered in millimetres and converted to the report's own units.
            m->left = s.sol * qxr::kUnitsPerMm;
            m->top = s.ust * qxr::kUnitsPerMm;
            // Qt does not accept a point size of 0 or less, so the smallest one used is 1.
            m->font.setPointSize(qMax(1, s.yaziBoyu));
            m->font.setBold(s.koyu);
            // The field grows to twice the point size when the template's height is less: a size
            // of 20 asks for at least 40 units, and a taller field stays as it is.
            m->height = qMax(m->height, m->font.pointSizeF() * 2);
        }
        // The band must reach below the number, so it gets at least the top margin plus twice the
        // font size. The test for the band is repeated because it may be missing from the
        // template.
        if (auto *band = dynamic_cast<qxr::ReportBand *>(r.find(QStringLiteral("MD01"))))
            band->height = qMax(band->height, s.ust * qxr::kUnitsPerMm + s.yaziBoyu * 2.0);
    };
    MdlFastReport::FRP_SetPrinter(QString());  // the print dialog is shown
    (void)runReport(job, QApplication::activeWindow(), ReportOutput::Print);  // it tells every failure
    // Stored after the print was started, whatever came of it; a cancelled box, refused values or
    // a missing template return earlier and keep the former settings.
    MdlOto::sayfaNumarasiAyariYaz(s);
}

}  // namespace OtoPencere

#include "moc_FrmOtoDilekce.cpp"
