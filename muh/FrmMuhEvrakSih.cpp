/*
 * Shows the staged documents of a year in one grid and the lines of the current document in a
 * second one, and turns chosen groups of them into accounting vouchers. load() builds the grids,
 * reads the list, opens the temporary connection work_ and then restores the stored menu ticks. A
 * row change in the list leads to detailRefresh(), which reads the lines again; reading_ holds
 * this back while the list is being refilled. Edits are written at the commit of a cell. For
 * posting, prMnuEvrMuh() gathers the choices in secim_, and puProgressBarProcess() posts from them
 * and empties them.
 */
#include "muh/FrmMuhEvrakSih.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhSihGiris.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_Sihirbaz.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhKartKaydi.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisSatir.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/FrmWQTools.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

const QString kEsCaption = QStringLiteral("Evrak Sihirbazı");
const QString kEsBos = QStringLiteral("Gösterilecek kayıt yok...");

// The values are field positions in listRs_, so their order must stay that of the name and type
// lists given to MuhKartKaydi in buildGrids().
enum EsList { lEvrakId, lTarih, lEvrakNo, lAciklama, lEvrakTipi, lEvrakTuru };
// Field positions in linesRs_, and also the column order of the rows from evrakSihSatirlar(),
// which detailRefresh() copies by position.
enum EsLine { dRowId, dStok, dHesap, dHesapAdi, dBA, dTutar, dOK1, dOK2, dOK3 };

// An empty day stays an invalid value, so a document without a date shows an empty cell instead of
// the date that belongs to day 0.
QVariant esDateValue(const QVariant &day)
{
    return qx::isEmptyOrNull(day) ? QVariant() : QVariant(qx::dateOfDayNumber(day.toDouble()));
}

// Leads back from a grid value to a day number, and accepts more than esDateValue() produces:
// dates, numbers, and text in either form. What fits none of them becomes an invalid value.
QVariant esDayValue(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QVariant();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDate());
    // The number test comes before the date text, so "45000" is taken as a day number.
    // "15.03.2024" has two points, is no number, and goes on to the date pattern.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    const QDate t = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    return t.isValid() ? QVariant(qx::dayNumber(t)) : QVariant();
}

}  // namespace

// main may be null; load() and mukSecimi() test main_ before using it.
FrmMuhEvrakSih::FrmMuhEvrakSih(FrmMuh_Ana *main) : ModuleWindow(main, MuhPencere::modul()), main_(main)
{
    setObjectName(QStringLiteral("FrmMuhEvrakSih"));
    setProperty("quxorModule", 3);
    setProperty("helpContextId", 101400);
}

FrmMuhEvrakSih::~FrmMuhEvrakSih()
{
    // The grids are child widgets, which the base class destroys after this class's members are
    // gone, so they let go of the record sets here. They are still null if load() stopped before
    // buildGrids().
    for (GridControl *g : {list_, lines_})
        if (g)
            g->setRecordSet(nullptr);
    if (work_)
        mdlQuxorDB::puMuhFisTmpClose_obj(work_);
}

// Returns false when there is no year connection or the list cannot be read; the caller must then
// not show the window.
bool FrmMuhEvrakSih::load()
{
    QX_TRACE("FrmMuhEvrakSih", "Form_Load");
    year_ = mdlQuxorDB::puCn_ado(1);
    if (!year_)
        return false;
    const QString path = QStringLiteral("Muhasebe\\genel\\evrakSih");
    setWindowTitle(kEsCaption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);  // 15 twips
    makeChrome(path);
    // Set before buildGrids(), which already asks option() for the stored pane layout.
    setOptionsKey(path, UserSettings);
    buildMenu();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    buildGrids();
    // The docking pane exists only after buildGrids(), so it joins the layout here.
    lay->addWidget(dpane_, 1);
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
    if (!readList())
        return false;
    // Opened once the list could be read; evrakGirisi() hands this connection to the entry window.
    work_ = mdlQuxorDB::puMuhFisTmp_ado(0);
    dblRecRead();
    using namespace MdlQuxorGenel;
    // A stored tick clicks its item, so that what it switches follows.
    if (PRMValue(PrmRead, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, QStringLiteral("0")).toInt() != 0)
        action(QStringLiteral("DblRec_Check"))->trigger();
    // buildGrids() leaves both grids read-only. Triggering the item runs its branch in
    // menuClick(), which opens them for editing.
    if (PRMValue(PrmRead, QStringLiteral("EVRSIH"), QStringLiteral("GUNCELLE"), PrmTaxpayerYear, QStringLiteral("0")).toInt() != 0)
        action(QStringLiteral("Güncellemeye_İzin_Ver"))->trigger();
    menuState();
    resize(980, 620);
    return true;
}

// The keys given to addItem() are the ones menuClick() compares, so a key changed here must be
// changed there as well. The captions are free.
void FrmMuhEvrakSih::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(m, QStringLiteral("Evrak_Girişi"), QStringLiteral("Evrak Girişi"), QKeySequence(Qt::CTRL | Qt::Key_E));
    addItem(m, QStringLiteral("Evrakları_Muhasebeleştir"), QStringLiteral("Evrakları Muhasebeleştir"));
    m->addSeparator();
    addItem(m, QStringLiteral("Sihirbaz_Hazırla"), QStringLiteral("Sihirbaz Hazırla"));
    addItem(m, QStringLiteral("Güncellemeye_İzin_Ver"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    QMenu *dbl = m->addMenu(QStringLiteral("Tekrarlanan Kayıt"));
    addItem(dbl, QStringLiteral("DblRec_Check"), QStringLiteral("Kontrol Et"), {}, true);
    // Disabled until the DblRec_Check branch of menuClick() finds the tick set.
    addItem(dbl, QStringLiteral("DblRec_HKod"), QStringLiteral("Hesap Kodları"))->setEnabled(false);
    m->addSeparator();
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(m, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    // The shared menus create their items through this window's addItem(), so their keys are
    // handled in menuClick() along with its own.
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption,
                                                    const QKeySequence &shortcut) { addItem(menu, key, caption, shortcut); });
}

// Builds both grids with their record sets, docks them, restores the stored layout, and connects
// the signals last.
void FrmMuhEvrakSih::buildGrids()
{
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));
    using MuhGrid::col;
    // Gives a column its editor and hands it back, so that setMaxLength() can be chained. The
    // editors stay out of use until the menu tick allows editing.
    const auto editable = [](GridColumn *c, int edit = GridCodes::EditTextBox) {
        c->setEditType(edit);
        return c;
    };

    list_ = new GridControl(dpane_);
    list_->setObjectName(QStringLiteral("GridEX1"));
    col(list_, QStringLiteral("EvrakId"), QStringLiteral("EvrakId"), 800, GridCodes::SortNumeric)->setVisible(false);
    editable(col(list_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate), GridCodes::EditCalendar);
    editable(col(list_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1500))->setMaxLength(16);
    editable(col(list_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 3600))->setMaxLength(100);
    GridColumn *tip = editable(col(list_, QStringLiteral("Evrak Tipi"), QStringLiteral("Evrak Tipi"), 1800), GridCodes::EditDropDown);
    tip->setReplaceValues(true);
    GridColumn *tur = editable(col(list_, QStringLiteral("Evrak Türü"), QStringLiteral("Evrak Türü"), 1800), GridCodes::EditDropDown);
    tur->setHasValueList(true);
    tur->setReplaceValues(true);
    // Key 0 has an empty text, so a document without a kind shows a blank cell instead of a zero.
    tur->valueList().add(0, QString());
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT [Ref], [Adı] FROM GNL_EvrakTur ORDER BY [Ref]"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tur->valueList().add(it.value, it.text);
    listRs_ = std::make_shared<MuhKartKaydi>(
        QStringList{QStringLiteral("EvrakId"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                    QStringLiteral("Evrak Tipi"), QStringLiteral("Evrak Türü")},
        QList<int>{GridDataType::Integer, GridDataType::Date, GridDataType::Text, GridDataType::Text, GridDataType::Integer,
                   GridDataType::Integer});
    list_->setDataMode(1);
    list_->setAllowEdit(false);
    gx1_ = new clsGridEX(this);
    gx1_->init(list_, nullptr, this);
    gx1_->setFormChrome(chrome_->form());
    gx1_->setIsHoldRowColPosition(true);
    // The grid's own deletion stays off: a document has to leave the database first, which
    // evrakSil() sees to when Delete is pressed.
    gx1_->setAllowDelete(false);
    gx1_->setAllowAddnew(false);
    gx1_->setDateYearChecked(true);
    // Works through the clsGridEX wrapper, so it has to follow init(). prMnuEvrMuh() repeats it
    // after posting.
    VListRead_ETip(gx1_, QStringLiteral("Evrak Tipi"));

    lines_ = new GridControl(dpane_);
    lines_->setObjectName(QStringLiteral("GridEX2"));
    col(lines_, QStringLiteral("RowID"), QStringLiteral("RowID"), 800, GridCodes::SortNumeric)->setVisible(false);
    GridColumn *stok = col(lines_, QStringLiteral("Stok"), QStringLiteral("Stok"), 500, GridCodes::SortNumeric);
    stok->setColumnType(GridCodes::ColCheckBox);
    editable(col(lines_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1600))->setMaxLength(25);
    col(lines_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 3000);
    GridColumn *ba = editable(col(lines_, QStringLiteral("BA"), QStringLiteral("B/A"), 900), GridCodes::EditDropDown);
    ba->setHasValueList(true);
    ba->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM MUH_XX_BA ORDER BY RowId"),
                                                       mdlQuxorDB::puCn_ado(2)))
        ba->valueList().add(it.value, it.text);
    editable(col(lines_, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1500, GridCodes::SortNumeric, QStringLiteral("#,##0.00")));
    // These are the line columns whose edits lineEdited() saves; it recognises them by the start
    // of their key.
    for (int i = 1; i <= 3; ++i)
        editable(col(lines_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 1200))->setMaxLength(25);
    linesRs_ = std::make_shared<MuhKartKaydi>(
        QStringList{QStringLiteral("RowID"), QStringLiteral("Stok"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
                    QStringLiteral("BA"), QStringLiteral("Tutar"), QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),
                    QStringLiteral("Özel Kod 3")},
        QList<int>{GridDataType::Integer, GridDataType::Boolean, GridDataType::Text, GridDataType::Text, GridDataType::Integer,
                   GridDataType::Double, GridDataType::Text, GridDataType::Text, GridDataType::Text});
    lines_->setDataMode(1);
    lines_->setAllowEdit(false);
    gx2_ = new clsGridEX(this);
    gx2_->init(lines_, nullptr, this);
    gx2_->setFormChrome(chrome_->form());
    gx2_->setIsHoldRowColPosition(true);
    gx2_->setAllowDelete(false);
    gx2_->setAllowAddnew(false);

    listPane_ = dPaneCreate(dpane_, DockingPane::DockTop, list_, 39, QStringLiteral("Evrak Listesi"), nullptr, 1, 0, 0, 150);
    linesPane_ = dPaneCreate(dpane_, DockingPane::DockBottom, lines_, 37, kEsBos, nullptr, 2, 0, 0, 100);
    const QString layout = option(QStringLiteral("dpane"), QString()).toString();
    if (!layout.isEmpty())
        (void)dpane_->loadStateFromString(layout);  // none kept, or damaged: the default arrangement

    // Lines are not read while their pane is closed, so opening the pane has to fetch those of the
    // current document. Connected after the layout was restored, so that restoring it does not set
    // off a read.
    connect(linesPane_, &QDockWidget::visibilityChanged, this, [this](bool on) {
        if (on)
            detailRefresh();
    });
    // During a refill the current row moves without the user, and readList() or its like refreshes
    // once at the end instead.
    connect(gx1_, &clsGridEX::rowColChange, this, [this](int, int) {
        if (reading_)
            return;
        detailRefresh();
        menuState();
    });
    connect(gx1_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // With a cell editor open, Delete belongs to the text being typed and is left alone.
        if (*shift == 0 && *key == 46 && !list_->cellEditor()) {  // Delete: the document with its lines
            *key = 0;
            evrakSil();
        }
    });
    connect(list_, &GridControl::afterCellCommit, this, [this](int colIndex) { listEdited(colIndex); });
    connect(lines_, &GridControl::afterCellCommit, this, [this](int colIndex) { lineEdited(colIndex); });
    // The tools follow the grid that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A cell editor inside a grid counts as that grid. Anything else gives 0 and keeps the
        // last choice, so going to a menu does not lose the grid the tools should work on.
        const int which = now && (now == list_ || list_->isAncestorOf(now))    ? 1
                          : now && (now == lines_ || lines_->isAncestorOf(now)) ? 2
                                                                                : 0;
        if (which == 0 || which == focusGrid_)
            return;
        focusGrid_ = which;
        if (QAction *a = action(QStringLiteral("Alanlar ve Özellikler")))
            a->setText(which == 1 ? QStringLiteral("Alanlar ve Özellikler (Evrak Listesi)")
                                  : QStringLiteral("Alanlar ve Özellikler (Evrak İçeriği)"));
    });
}

// Reads the documents into docs first and empties the grid's record set only after that succeeded,
// so a failed read leaves the list on screen as it was.
bool FrmMuhEvrakSih::readList()
{
    QList<EvrakSihBelge> docs;
    qx::DbStatus st;
    if (!evrakSihListe(year_, &docs, &st)) {
        message(QStringLiteral("Evrak listesi okunamadı.\n") + st.message, qx::IconCritical);
        return false;
    }
    // From here until the row is set, row changes must not start detailRefresh(), because the
    // record set is half filled.
    reading_ = true;
    while (listRs_->recordCount() > 0)
        listRs_->remove(0);
    for (const EvrakSihBelge &b : docs) {
        const int r = listRs_->addNew();
        listRs_->setValue(r, lEvrakId, b.evrakId);
        listRs_->setValue(r, lTarih, esDateValue(b.tarih));
        listRs_->setValue(r, lEvrakNo, b.evrakNo);
        listRs_->setValue(r, lAciklama, b.aciklama);
        listRs_->setValue(r, lEvrakTipi, b.evrakTipi);
        listRs_->setValue(r, lEvrakTuru, b.evrakTuru);
    }
    list_->setRecordSet(listRs_);
    // The last document becomes the current one.
    if (list_->rowCount() > 0)
        list_->setRow(list_->rowCount());
    reading_ = false;
    // Stands in for the row changes that reading_ suppressed.
    detailRefresh();
    return true;
}

// 0 means that there is no current document; evrakSil() stops on it.
qint32 FrmMuhEvrakSih::currentEvrakId() const
{
    const int r = list_->sourceRowAt(list_->row());
    return r < 0 ? 0 : listRs_->value(r, lEvrakId).toInt();
}

QString FrmMuhEvrakSih::detailCaption() const { return linesPane_ ? linesPane_->windowTitle() : QString(); }

// Sets the pane's title and then reads the lines. The title comes first because it is kept up to
// date even when the pane is closed and the read is skipped.
void FrmMuhEvrakSih::detailRefresh()
{
    const int r = list_->sourceRowAt(list_->row());
    if (r < 0) {
        linesPane_->setWindowTitle(kEsBos);
    } else {
        const QVariant d = listRs_->value(r, lTarih);
        linesPane_->setWindowTitle((d.isValid() ? d.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString()) + QStringLiteral(" - ") +
                                   listRs_->value(r, lAciklama).toString());
    }
    // Once the window is on screen, a closed pane costs no query. During load() the window is not
    // visible yet, so the lines are read regardless.
    if (!linesPane_->isVisibleTo(this) && isVisible())
        return;
    qx::DbRows rows;
    qx::DbStatus st;
    // Without a current document the id is 0, and the same path replaces the lines shown before.
    if (!evrakSihSatirlar(year_, r < 0 ? 0 : listRs_->value(r, lEvrakId).toInt(), &rows, &st)) {
        qx::showMessage(QStringLiteral("Evrak satırları okunamadı.\n") + st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    while (linesRs_->recordCount() > 0)
        linesRs_->remove(0);
    for (const auto &v : rows.rows) {
        const int i = linesRs_->addNew();
        // Copies by position up to the shorter of the two sides: further columns are dropped, and
        // a short row leaves the remaining fields unset. Stok becomes a boolean for its check box,
        // so 0 is unticked and 1 or -1 ticked.
        for (int f = 0; f < int(v.size()) && f <= dOK3; ++f)
            linesRs_->setValue(i, f, f == dStok ? QVariant(v.at(f).toInt() != 0) : v.at(f));
    }
    lines_->setRecordSet(linesRs_);
    if (lines_->rowCount() > 0)
        lines_->setRow(1);
}

// Posting is offered while the list holds documents, so this has to follow whatever adds, removes
// or rereads rows.
void FrmMuhEvrakSih::menuState()
{
    if (QAction *a = action(QStringLiteral("Evrakları_Muhasebeleştir")))
        a->setEnabled(list_->rowCount() > 0);
}

// Keeps the account codes twice: as the stored text in hesapKod_, and in dblRec_ in the form the
// entry window and prPbarPrcssOK() use. The parameter belongs to the taxpayer's year, so it must
// be read again after a change of taxpayer.
void FrmMuhEvrakSih::dblRecRead()
{
    hesapKod_ = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"),
                                        MdlQuxorGenel::PrmTaxpayerYear, QString())
                    .toString();
    dblRec_ = evrakSihDblRecHazirla(hesapKod_);
}

// The menu tick itself is the state; there is no second flag that could differ from it.
bool FrmMuhEvrakSih::DblRec_Checked() const
{
    const QAction *a = action(QStringLiteral("DblRec_Check"));
    return a && a->isChecked();
}

void FrmMuhEvrakSih::message(const QString &text, int icon, int buttons, int seconds, int defaultButton) const
{
    // say() expects the default button before the seconds, the reverse of this function's own
    // parameters.
    qx::Messages(QStringLiteral("FrmMuhEvrakSih")).say(text, icon, buttons, defaultButton, seconds);
}

// Called before another window opens, before editing is switched and before closing, so that a
// value still in an editor is committed and written by listEdited() or lineEdited().
void FrmMuhEvrakSih::endEdits()
{
    for (GridControl *g : {list_, lines_})
        if (g->cellEditor())
            (void)g->endCellEdit(true);  // the refused value stays in its editor, named by the grid
}

// Adds a document to the list on screen and makes it current. Nothing is written to the database
// here, so the document must be stored by other means.
void FrmMuhEvrakSih::Grid1RowAdd(qint32 evrakId, const QVariant &tarih, const QString &evrakNo, const QString &aciklama,
                                 int evrakTipi, int evrakTuru)
{
    reading_ = true;
    const int r = listRs_->addNew();
    listRs_->setValue(r, lEvrakId, evrakId);
    // Passing through the day number lets the caller give a date, a day number or a dd.MM.yyyy
    // text; the field receives a date in each case.
    listRs_->setValue(r, lTarih, esDateValue(esDayValue(tarih)));
    listRs_->setValue(r, lEvrakNo, evrakNo);
    listRs_->setValue(r, lAciklama, aciklama);
    listRs_->setValue(r, lEvrakTipi, evrakTipi);
    listRs_->setValue(r, lEvrakTuru, evrakTuru);
    list_->setRecordSet(listRs_);
    list_->setRow(list_->rowCount());
    reading_ = false;
    detailRefresh();
    menuState();
}

// The changed column does not matter: the whole document is written after any cell commit.
void FrmMuhEvrakSih::listEdited(int colIndex)
{
    Q_UNUSED(colIndex);
    const int r = list_->sourceRowAt(list_->row());
    if (r < 0 || reading_)
        return;
    EvrakSihBelge b;
    b.evrakId = listRs_->value(r, lEvrakId).toInt();
    // The grid holds a date, while EvrakSihBelge carries a day number.
    b.tarih = esDayValue(listRs_->value(r, lTarih));
    b.evrakNo = listRs_->value(r, lEvrakNo).toString();
    b.aciklama = listRs_->value(r, lAciklama).toString();
    b.evrakTipi = listRs_->value(r, lEvrakTipi).toInt();
    b.evrakTuru = listRs_->value(r, lEvrakTuru).toInt();
    qx::DbStatus st;
    if (!evrakSihBelgeGuncelle(year_, b, &st))
        message(QStringLiteral("Evrak güncellenemedi.\n") + st.message, qx::IconCritical);
    // The title of the lines pane contains the date and the description, either of which may just
    // have changed.
    detailRefresh();
}

// Writes the three special codes together, so a change to Özel Kod 2 also sends codes 1 and 3 as
// they stand in the row.
void FrmMuhEvrakSih::lineEdited(int colIndex)
{
    GridColumn *c = lines_->columns().item(colIndex);
    const int r = lines_->sourceRowAt(lines_->row());
    // Only the special codes go back; account, side and amount stay as staged.
    if (!c || r < 0 || !c->key().startsWith(QStringLiteral("Özel Kod")))
        return;
    qx::DbStatus st;
    if (!evrakSihSatirKodlari(year_, linesRs_->value(r, dRowId).toInt(), linesRs_->value(r, dOK1).toString(),
                              linesRs_->value(r, dOK2).toString(), linesRs_->value(r, dOK3).toString(), &st))
        message(QStringLiteral("Satır güncellenemedi.\n") + st.message, qx::IconCritical);
}

// Deletes the current document after a question. The row leaves the grid only when the database
// deletion succeeded, so a failure keeps both in step.
void FrmMuhEvrakSih::evrakSil()
{
    const qint32 id = currentEvrakId();
    if (id == 0)
        return;
    qx::MessageRequest q;
    q.text = QStringLiteral("Bu evrak silinecek. Emin misiniz?");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconExclamation;
    q.defaultButton = 1;
    q.source = QStringLiteral("FrmMuhEvrakSih");
    if (qx::showMessage(q) != qx::ResYes)
        return;
    qx::DbStatus st;
    if (!evrakSihBelgeSil(year_, id, &st)) {
        message(QStringLiteral("Evrak silinemedi.\n") + st.message, qx::IconCritical);
        return;
    }
    const int r = list_->sourceRowAt(list_->row());
    // Removing the row moves the current row, and that must not read lines before the list is
    // whole again.
    reading_ = true;
    listRs_->remove(r);
    list_->setRecordSet(listRs_);
    // r counts from 0 and grid rows from 1, so the row before the deleted one becomes current: r =
    // 3 with four rows left gives row 3. r = 0 gives row 1, the new first row.
    if (list_->rowCount() > 0)
        list_->setRow(qMin(list_->rowCount(), qMax(1, r)));
    reading_ = false;
    detailRefresh();
    menuState();
}

// Opens the entry window once the wizard is prepared and the date limits allow entry; each test
// that fails ends the function.
void FrmMuhEvrakSih::evrakGirisi()
{
    QX_TRACE("FrmMuhEvrakSih", "Evrak_Girisi");
    endEdits();
    if (!puEvrSihirbazExist_bln()) {
        qx::MessageRequest q;
        q.text = QStringLiteral("Sihirbaz Hazırlanmamış. Hazırlamak İster misiniz?");
        q.buttons = qx::MsgYesNo;
        q.icon = qx::IconQuestion;
        q.defaultButton = 1;
        q.source = QStringLiteral("FrmMuhEvrakSih");
        if (qx::showMessage(q) != qx::ResYes)
            return;
        // The preparation can be left without a result, so its existence is tested again
        // afterwards.
        FrmMuhSihGiris::hazirla(this, 1);
        if (MdlCtlForm::puQuit_bln() || !puEvrSihirbazExist_bln())
            return;
    }
    using namespace MdlQuxorGenel;
    if (!MinMaxDateCheck(ServiceDb::DbRef(year_), true))
        return;  // it said what failed
    const MinMaxDateRecord w = MinMaxDate();
    // An official date of 0 sets no limit. Otherwise it must lie below maxDate: 100 against 100
    // stops here, 99 against 100 goes on.
    if (w.officialDate != 0 && w.officialDate >= w.maxDate) {
        message(QStringLiteral("Tarih Aralıklarını Kontrol Edin!..."), qx::IconNone, 0, 2);
        menuState();
        return;
    }
    CtlForm *form = chrome_->form();
    // The setting is remembered and switched off while the entry window is open, then put back to
    // what it was, even if that window could not load.
    const bool transparent = form->isFormTransparency();
    form->setIsFormTransparency(false);
    {
        // The block ends this window's life before the transparency is restored and the list is
        // used again.
        FrmMuhSihGiris s(this);
        s.setFormType(1);
        s.setCNTmp(work_);
        // Gives the entry window access to this one, whose Grid1RowAdd() can show a new document
        // in the list.
        s.setEvrakParent(this);
        s.setDblRec(dblRec_.HKods, dblRec_.HKodQuery);
        if (s.load()) {
            if (DialogScript::active())
                execDialog(&s);
            else
                s.runModal();
        }
    }
    form->setIsFormTransparency(transparent);
    if (MdlCtlForm::puQuit_bln())
        return;
    // New documents are appended, so the last row is the latest one.
    if (list_->rowCount() > 0)
        list_->setRow(list_->rowCount());
    menuState();
    activateWindow();
    list_->tableView()->setFocus();
}

// Lets the user choose dates and groups, stores the choices, posts and reads the list again. Up to
// the final question every early return leaves secim_ untouched and nothing posted.
void FrmMuhEvrakSih::prMnuEvrMuh()
{
    QX_TRACE("FrmMuhEvrakSih", "prMnuEvrMuh");
    endEdits();
    using namespace MdlQuxorGenel;
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    QList<EvrakMuhGrup> groups;
    if (!evrakMuhGruplari(defs, &groups)) {
        qx::showMessage(QStringLiteral("Evrak sihirbazı grupları okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // The stored ticks are looked up by these group references.
    QList<qint32> refs;
    for (const EvrakMuhGrup &g : groups)
        refs << g.ref;
    if (!MinMaxDateCheck(ServiceDb::DbRef(year_), true))
        return;  // it said what failed
    const MinMaxDateRecord w = MinMaxDate();
    const EvrakMuhVarsayilan def = evrakMuhVarsayilanOku(year_, refs);
    FrmMuhToolFrame f(this);
    f.setFormTip(5);
    f.setCN(defs);
    f.setEMH_DefVal1(evrakMuhDefVal1(qx::dateOfDayNumber(w.minDate), qx::dateOfDayNumber(w.maxDate), def.gun));
    f.setEMH_DefVal2(evrakMuhDefVal2(def.secili));
    if (!f.load())
        return;
    execDialog(&f);
    if (!f.isOK() || MdlCtlForm::puQuit_bln())
        return;
    qx::MessageRequest q;
    q.text = QStringLiteral("Seçili grup(lar)daki evraklarınız muhasebeleştirilecektir.\nDevam etmek istiyor musunuz?");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconExclamation;
    q.defaultButton = 1;
    q.source = QStringLiteral("FrmMuhEvrakSih.prMnuEvrMuh");
    if (qx::showMessage(q) != qx::ResYes)
        return;
    // The choices: the card's row and the ticked groups in list order.
    clsGridEX *card = f.EMH_UBGrid1();
    clsGridEX *list = f.EMH_UBGrid2();
    // A cell may hold a date or a day number. Values that are not dates go through esDayValue(),
    // and an empty cell ends up as day number 0.
    const auto date = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v.toDate()
                                                                                     : qx::dateOfDayNumber(esDayValue(v).toDouble());
    };
    // Starts from empty, so no group of an earlier choice is carried over.
    secim_ = EvrakMuhSecim();
    secim_.ilk = date(card->valueRC(1, QStringLiteral("İlk Tarih")));
    secim_.son = date(card->valueRC(1, QStringLiteral("Son Tarih")));
    // Values outside 0 to 10 are pulled to the nearer end: 14 becomes 10 and -1 becomes 0.
    secim_.aralik = qBound(0, card->valueRC(1, QStringLiteral("TrhAralik")).toInt(), 10);
    const QVariant ack = card->valueRC(1, QStringLiteral("Aciklama"));
    // The Aciklama tick counts only when aralik is 0; with aralik 3 it is ignored even if set.
    secim_.evrakAciklama = secim_.aralik == 0 && (ack.toBool() || ack.toInt() != 0);
    QList<QPair<qint32, bool>> ticks;
    for (int r = 1; r <= list->rowCount(); ++r) {
        const QVariant c = list->valueRC(r, QStringLiteral("Check"));
        const bool on = c.toBool() || c.toInt() != 0;
        const qint32 ref = list->valueRC(r, QStringLiteral("Ref")).toInt();
        // Unticked groups are recorded as well, so that clearing a tick is stored too. Only ticked
        // ones go on into secim_.gruplar.
        ticks.append({ref, on});
        if (!on)
            continue;
        EvrakMuhGrup g;
        g.ref = ref;
        g.adi = list->valueRC(r, QStringLiteral("Adı")).toString();
        g.aciklama = list->valueRC(r, QStringLiteral("Açıklama")).toString();
        g.ozelKod1 = list->valueRC(r, QStringLiteral("Özel Kod 1")).toString();
        g.ozelKod2 = list->valueRC(r, QStringLiteral("Özel Kod 2")).toString();
        g.ozelKod3 = list->valueRC(r, QStringLiteral("Özel Kod 3")).toString();
        secim_.gruplar << g;
    }
    qx::DbStatus st;
    // A failure to store the choices is reported but does not stop the posting, which takes them
    // from secim_.
    if (!evrakMuhSecimKaydet(year_, secim_.aralik, ticks, &st))
        message(st.message, qx::IconCritical);
    // secim_ has to be complete by now, since puProgressBarProcess() works from it.
    MdlWQForm::ProgBarProcess_Start(this, 100, QStringLiteral("Lütfen Bekleyiniz..."), 175);
    message(QStringLiteral("Evrak muhasebeleştirme işlemi tamamlandı..."), qx::IconExclamation);
    if (MdlCtlForm::puQuit_bln())
        return;
    VListRead_ETip(gx1_, QStringLiteral("Evrak Tipi"));
    (void)readList();  // the read named its failure; the menus follow the list as it stands
    menuState();
}

// Does the posting itself. prPbarPrcssOK() is asked about rows on the way, and the second callback
// passes the progress on to the bar.
void FrmMuhEvrakSih::puProgressBarProcess()
{
    QX_TRACE("FrmMuhEvrakSih", "puProgressBarProcess");
    qx::DbStatus st;
    FrmWQTools *bar = FrmWQTools::progressInstance();
    const bool ok = puEvrakMuhasebelestir(
        year_, secim_, [this](const QVariantList &row) { return prPbarPrcssOK(row); },
        [bar](int done, int total) { bar->Tools_ProgressSet(done, total); }, &sonuc_, &st);
    // Emptied on success and failure alike, so the choices serve for one run.
    secim_ = EvrakMuhSecim();
    if (!ok)
        message(QStringLiteral("Evraklar muhasebeleştirilemedi.\n") + st.message, qx::IconCritical);
}

// Decides whether a row may be posted: first the check for repeated records, then the existence of
// its account. False holds the row back. Position 1 of the row is the account code, and positions
// 2 to 5 feed the check for repeats.
bool FrmMuhEvrakSih::prPbarPrcssOK(const QVariantList &row)
{
    const QString code = row.value(1).toString();
    // Needs both the menu tick and stored account codes; without either, the check is skipped.
    if (DblRec_Checked() && !dblRec_.HKodQuery.isEmpty()) {
        DblRecKodlar codes;
        codes.text = hesapKod_;
        // Taken by value because chop() changes it. Each entry ends in one character that is not
        // part of the prefix, so an entry of four characters leaves a prefix of three.
        for (QString p : dblRec_.HKods) {
            p.chop(1);
            codes.prefixes << p;
        }
        DblRecSorgu display;
        const int n = MUH_DblRec_Check(display, 0, 0, code, row.value(2).toString(), row.value(3).toString(), row.value(4).toInt(),
                                       row.value(5).toDouble(), codes, nullptr, year_);
        // The number of matches alone does not refuse the row; dblRecDevam() makes the decision.
        if (!dblRecDevam(n, display))
            return false;
    }
    QVariant n;
    qx::DbStatus st;
    // If the account cannot be looked up, the row is held back instead of being taken as having an
    // account.
    if (!MuhDb::scalar(year_, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code}, &n, &st))
        return false;
    if (n.toLongLong() > 0)
        return true;
    // A missing account is offered for adding; without it the voucher waits.
    QString add = code;
    // add must still equal the row's code afterwards. If 120.01 was missing and add comes back as
    // 120.02, the row is still held back.
    return MUH_HesapKAYIT(add, QString(), QString(), QString(), QString(), false, false, ServiceDb::DbRef(year_), true) && add == code;
}

// Switches to another taxpayer. Without a main window, or when no taxpayer is chosen, everything
// stays as it is.
void FrmMuhEvrakSih::mukSecimi()
{
    endEdits();
    if (!main_ || !MuhMukellef::gMukSecim(main_))
        return;
    chrome_->form()->setSBarCaption(main_->statusCaption());
    // The year connection has to be renewed before readList(), which reads through year_.
    year_ = mdlQuxorDB::puCn_ado(1);
    (void)readList();  // the read named its failure; the menus follow the list as it stands
    menuState();
    // The account codes are kept per taxpayer and year, so the former ones no longer apply.
    dblRecRead();
}

// Receives the keys given to addItem() and those of the shared menus. Checkable items are asked
// for their state here, after it has changed.
void FrmMuhEvrakSih::menuClick(const QString &key)
{
    if (key == QStringLiteral("Evrak_Girişi")) {
        evrakGirisi();
    } else if (key == QStringLiteral("Evrakları_Muhasebeleştir")) {
        // Tested here as well, so that the key has no effect while the list is empty.
        if (action(key)->isEnabled())
            prMnuEvrMuh();
    } else if (key == QStringLiteral("Sihirbaz_Hazırla")) {
        FrmMuhSihGiris::hazirla(this, 1);
    } else if (key == QStringLiteral("Güncellemeye_İzin_Ver")) {
        // An open editor is finished while editing is still allowed, so a typed value is not left
        // behind when the tick is taken away.
        endEdits();
        const bool on = action(key)->isChecked();
        list_->setAllowEdit(on);
        lines_->setAllowEdit(on);
    } else if (key == QStringLiteral("DblRec_Check")) {
        action(QStringLiteral("DblRec_HKod"))->setEnabled(action(key)->isChecked());
    } else if (key == QStringLiteral("DblRec_HKod")) {
        bool ok = false;
        const QString text = MuhToolGrid::inputText(this, QStringLiteral("Tekrarlanan Kayıt Kontrol Hesap Kodları"),
                                                    QStringLiteral("Hesap Kodları"), hesapKod_, &ok);
        // Cancelling leaves the stored codes alone.
        if (!ok)
            return;
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"),
                                MdlQuxorGenel::PrmTaxpayerYear, text);
        // Reads back what was just written, so hesapKod_ and dblRec_ are rebuilt together.
        dblRecRead();
    } else if (key.startsWith(QStringLiteral("Alanlar ve Özellikler")) || key == QStringLiteral("Arama") ||
               key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        // Any value but 2 means the document list, so the tools have a grid to work on even before
        // one was focused.
        const bool lines = focusGrid_ == 2;
        const QString tool = key.startsWith(QStringLiteral("Alanlar ve Özellikler")) ? QStringLiteral("Alanlar ve Özellikler") : key;
        if (MdlWQForm::hasTool(tool))
            MdlWQForm::gAracAl(tool, lines ? gx2_ : gx1_, false, !lines);
        else
            MdlWQForm::gNotInThisVersion(tool, kEsCaption);
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        mukSecimi();
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // This window closes only if the change of module went through.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

// Writes what load() and buildGrids() read back: the two ticks as 1 or 0 and the pane layout.
// Names and scope must match those used there.
void FrmMuhEvrakSih::saveOptions()
{
    using namespace MdlQuxorGenel;
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, DblRec_Checked() ? 1 : 0);
    const QAction *upd = action(QStringLiteral("Güncellemeye_İzin_Ver"));
    PRMValue(PrmWrite, QStringLiteral("EVRSIH"), QStringLiteral("GUNCELLE"), PrmTaxpayerYear, upd && upd->isChecked() ? 1 : 0);
    // There is no docking pane if load() ended before buildGrids().
    if (dpane_)
        setOption(QStringLiteral("dpane"), dpane_->saveStateToString());
}

void FrmMuhEvrakSih::closing()
{
    // Comes first, so that a value still being typed is written while the connection is in use.
    endEdits();
    // The working month chosen during entry lasts only while this window is open.
    MdlQuxorGenel::MinMaxDate().month = 0;
    // The window closes either way; the check says what failed and clears the period.
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year_), true);
    if (work_)
        mdlQuxorDB::puMuhFisTmpClose_obj(work_);
}

namespace MuhEvrakSihPencere {

void open(FrmMuh_Ana &main)
{
    {
        // The inner block destroys the window before ModulYonlendir() runs on the main one. If
        // load() fails, the function returns at once and ModulYonlendir() is not called.
        FrmMuhEvrakSih w(&main);
        if (!w.load())
            return;
        if (DialogScript::active())
            execDialog(&w);
        else
            w.runModal();
    }
    main.ModulYonlendir();
}

}  // namespace MuhEvrakSihPencere

#include "moc_FrmMuhEvrakSih.cpp"
