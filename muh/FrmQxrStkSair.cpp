/*
 * Shows the sheets in an upper grid and the lines of the current sheet in a lower one, and lets
 * the user add, change, delete and print sheets. load() has to succeed first, since it builds the
 * grids, panes and menu items the other methods use. rebind() reads the list and then brings the
 * menu and the lines into step through menuState() and prDetayOku(). Adding and changing share
 * prSairHareket(), and the list is read again only after it reports success. Lists, edits and
 * deletions all work on the connection held in cn_.
 */
#include "muh/FrmQxrStkSair.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhStkHareket.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "muh/MuhGridColumn.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Stock.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "reports/ReportJob.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

const QString kSairCaption = QStringLiteral("Stok Sair Hareket İşlemleri");

// Accepts a date in three forms: a real date value, a positive day number, or text such as
// 05.03.2021. That text fails the number test and so reaches the last step; text in another form
// gives an invalid date, which the caller has to handle.
QDate sairTarih(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d > 0)
        return qx::dateOfDayNumber(d);
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

FrmQxrStkSair::FrmQxrStkSair(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmQxrStkSair"));
    setProperty("quxorModule", 3);
}

FrmQxrStkSair::~FrmQxrStkSair()
{
    // The grids are child widgets and are destroyed only after this class's own members, so they
    // must let go of their record sets while link_ still exists. They are null when load() was not
    // run or stopped early.
    for (GridControl *g : {list_, lines_})
        if (g)
            g->setRecordSet(nullptr);
    link_.reset();
}

bool FrmQxrStkSair::load()
{
    QX_TRACE("FrmQxrStkSair", "Form_Load");
    cn_ = mdlQuxorDB::puCn_ado(1);
    // Without a connection the method stops before a widget is built, so the window must not be
    // shown or used after a false return.
    if (!cn_)
        return false;
    setWindowTitle(kSairCaption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    const QString key = QStringLiteral("Muhasebe\\stok\\prSairHareket");
    makeChrome(key);
    setOptionsKey(key, UserSettings);
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(m, QStringLiteral("Stok_Hareketi_(Yeni)"), QStringLiteral("Stok Hareketi (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Starts disabled because no sheet is current yet; menuState() switches it on.
    addItem(m, QStringLiteral("Stok_Hareketi_(Silme)"), QStringLiteral("Stok Hareketi (Silme)"),
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2))
        ->setEnabled(false);
    m->addSeparator();
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    QMenu *r = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(r, QStringLiteral("Fiş_Dökümü"), QStringLiteral("Fiş Dökümü"));
    QMenu *s = chrome_->addMenu(QStringLiteral("&Seçim"));
    addItem(s, QStringLiteral("Mükellef_Seçimi"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    // The m inside the callback is the menu handed to it, not the first menu above, and the key
    // doubles as the item's caption.
    MuhStokPencere::aracMenusu(
        chrome_->addMenu(QStringLiteral("&Araç")),
        [this](QMenu *m, const QString &key, const QKeySequence &shortcut) { addItem(m, key, key, shortcut); }, true);
    if (auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));
    lay->addWidget(dpane_, 1);

    list_ = new GridControl(dpane_);
    list_->setObjectName(QStringLiteral("GridEX1"));
    MuhGrid::col(list_, QStringLiteral("RowID"), QStringLiteral("RowId"), 800)->setVisible(false);
    MuhGrid::col(list_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate);
    MuhGrid::col(list_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 3600);
    for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
        MuhGrid::col(list_, k, k, 1200);
    GridColumn *source = MuhGrid::col(list_, QStringLiteral("Kaynak Program"), QStringLiteral("Kaynak Program"), 1800);
    source->setHasValueList(true);
    source->setReplaceValues(true);
    // The program names come from connection 2, while the sheets themselves are read from
    // connection 1.
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM MUH_XX_KaynakModul ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(2)))
        source->valueList().add(it.value, it.text);
    list_->setDataMode(1);
    list_->setMultiSelect(true);
    gx1_ = new clsGridEX(this);
    gx1_->init(list_, nullptr, this);
    gx1_->setFormChrome(chrome_->form());
    gx1_->setIsHoldRowColPosition(true);
    gx1_->setAllowDelete(false);

    lines_ = new GridControl(dpane_);
    lines_->setObjectName(QStringLiteral("GridEX2"));
    MuhGrid::col(lines_, QStringLiteral("RowID"), QStringLiteral("RowID"), 800)->setVisible(false);
    MuhGrid::col(lines_, QStringLiteral("Kod"), QStringLiteral("Stok Kodu"), 1800);
    MuhGrid::col(lines_, QStringLiteral("Adı"), QStringLiteral("Adı"), 3600);
    GridColumn *ba = MuhGrid::col(lines_, QStringLiteral("BA"), QStringLiteral("Giriş/Çıkış"), 1100);
    ba->setHasValueList(true);
    ba->setReplaceValues(true);
    ba->valueList().add(0, QStringLiteral("Giren"));
    ba->valueList().add(1, QStringLiteral("Çıkan"));
    MuhGrid::col(lines_, QStringLiteral("Miktar"), QStringLiteral("Miktar"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.0000"));
    MuhGrid::col(lines_, QStringLiteral("Birim Fiyat"), QStringLiteral("Birim Fiyat"), 1300, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.0000"));
    MuhGrid::col(lines_, QStringLiteral("Toplam Tutar"), QStringLiteral("Toplam Tutar"), 1500, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00"));
    lines_->setDataMode(1);
    gx2_ = new clsGridEX(this);
    gx2_->init(lines_, nullptr, this);

    listPane_ = dPaneCreate(dpane_, DockingPane::DockTop, list_, 37, QStringLiteral("Stok Sair Hareket Fişleri"), nullptr, 1,
                            0, 0, 150);
    linesPane_ = dPaneCreate(dpane_, DockingPane::DockBottom, lines_, 37, QString(), nullptr, 2, 0, 0, 100, 500);
    const QString layout = option(QStringLiteral("dpane"), QString()).toString();
    if (!layout.isEmpty())
        (void)dpane_->loadStateFromString(layout);  // none kept, or damaged: the default arrangement

    // The lines follow the list while their pane is shown, and when it shows again.
    connect(linesPane_, &QDockWidget::visibilityChanged, this, [this](bool on) {
        // While the pane is hidden a row change loads no lines, so showing it again has to read
        // them for the row that is current by then.
        if (on)
            prDetayOku();
    });
    connect(gx1_, &clsGridEX::rowColChange, this, [this](int, int) {
        menuState();
        prDetayOku();
    });
    connect(gx1_, &clsGridEX::dblClickCell, this, [this] { ac(); });
    connect(gx1_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // Keys pressed with a modifier pass through untouched, so Shift+Ctrl+F2 and the like stay
        // with the menu.
        if (*shift != 0)
            return;
        if (*key == 13 && list_->itemCount() > 0) {
            *key = 0;
            // The key is zeroed before the sheet opens, so Enter is already used up when the
            // dialog returns. On an empty list Enter is left alone.
            ac();
        } else if (*key == 46) {  // Delete: the sheet with its lines
            *key = 0;
            sil();
        }
    });
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
    // Comes last because the first read already touches both grids, the lines pane and the delete
    // item.
    if (!rebind())
        return false;
    resize(900, 560);
    return true;
}

bool FrmQxrStkSair::rebind(qint32 findId)
{
    // The link is made on first use and kept for later reads; mukSecim() replaces it when the
    // connection changes.
    if (!link_)
        link_ = std::make_unique<DbGridConnection>(cn_);
    if (!gx1_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM STK_SairHareket_Ana ORDER BY Tarih, RowID"), QVariantList())) {
        MuhStokPencere::mesaj(QStringLiteral("Stok sair hareket fişleri okunamadı."), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // A positive id puts the cursor on that sheet, as after an edit. Without one the grid's own
    // position stands, and row 1 is chosen only when rows exist but none is current.
    if (findId > 0)
        gx1_->rebindFindRow(findId, QStringLiteral("RowID"));
    else if (list_->itemCount() > 0 && list_->row() <= 0)
        list_->setRow(1);
    menuState();
    prDetayOku();
    return true;
}

qint32 FrmQxrStkSair::currentId() const
{
    // A grid position with no data row behind it counts as no sheet and gives 0, which callers
    // test before they open or delete.
    const int r = list_->sourceRowAt(list_->row());
    return r < 0 ? 0 : gx1_->valueC(QStringLiteral("RowID")).toInt();
}

void FrmQxrStkSair::menuState()
{
    action(QStringLiteral("Stok_Hareketi_(Silme)"))->setEnabled(list_->itemCount() > 0 && currentId() > 0);
}

void FrmQxrStkSair::prDetayOku()
{
    const qint32 id = currentId();
    // The pane title names the current sheet: 5 March 2021 with the text Devir reads "05.03.2021 -
    // Devir". It is set even while the pane is hidden.
    if (list_->itemCount() > 0 && id > 0)
        linesPane_->setWindowTitle(sairTarih(gx1_->valueC(QStringLiteral("Tarih"))).toString(QStringLiteral("dd.MM.yyyy")) +
                                   QStringLiteral(" - ") + gx1_->valueC(QStringLiteral("Açıklama")).toString());
    else
        linesPane_->setWindowTitle(QString());
    // With no sheet or a hidden pane, a query that matches no row is bound instead, so the lines
    // of the previous sheet do not stay on screen.
    if (id > 0 && linesPane_->isVisible())
        (void)gx2_->rebindEX(link_.get(), STK_SairSatirSql(), QVariantList{id});  // the grid named its failure; the list stays as it was
    else
        (void)gx2_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM STK_SairHareket_Detay WHERE ( 0 = 1 )"), QVariantList());  // the grid named its failure; the list stays as it was
}

bool FrmQxrStkSair::prSairHareket(qint32 &id)
{
    QX_TRACE("FrmQxrStkSair", "prSairHareket");
    if (!MuhRun::puYazmaYetkisi_bln())
        return false;
    SairFis s;
    const ServiceDb::DbRef year = ServiceDb::DbRef::broker(1);
    QDate proposed = MdlQuxorGenel::gdtTrhONAR_MinMax(QDate::currentDate(), true, year);
    // An existing sheet proposes its own date. If it cannot be read, id becomes 0 and the edit
    // goes on as a new sheet with today's date, moved into the working period.
    if (id > 0 && STK_SairFisOku(id, s, cn_))
        proposed = qx::dateOfDayNumber(s.tarih);
    else
        id = 0;
    using namespace MdlWQInputBox;
    InputXInit(false);
    InputXCaption(QStringLiteral("Stok Sair Hareket Fişi"));
    InputXParentForm(this);
    InputXPosition(-1, -1, 350, -1);
    InputXEnterInLastCol(true);
    // The order of these elements fixes the indexes read below: 0 is the date, 1 the description,
    // 2 to 4 the special codes. Adding or moving one means changing those reads too.
    InputXElement(QStringLiteral("Tarih"), QStringLiteral("Tarih1"), proposed, 0, 4, QString(), 0, true);
    InputXElement(QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), s.aciklama, 0, 1, QString(), 100);
    InputXElement(QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 1"), s.ozelKod1, 0, 1, QString(), 25);
    InputXElement(QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 2"), s.ozelKod2, 0, 1, QString(), 25);
    InputXElement(QStringLiteral("Özel Kod 3"), QStringLiteral("Özel Kod 3"), s.ozelKod3, 0, 1, QString(), 25);
    QVariantList v;
    // Leaving here needs no rollback, because the transaction starts only after the box was
    // confirmed.
    if (!InputXResults(v) || MdlCtlForm::puQuit_bln())
        return false;
    // A date outside the working period is stored inside it.
    const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(sairTarih(v.value(0)), true, year);
    s.rowId = id;
    // If no valid date comes out of the box, the proposed one is stored.
    s.tarih = qx::dayNumber(d.isValid() ? d : proposed);
    s.aciklama = v.value(1).toString();
    s.ozelKod1 = v.value(2).toString();
    s.ozelKod2 = v.value(3).toString();
    s.ozelKod3 = v.value(4).toString();

    // The header and the lines stand or fall together with the lines' confirmation.
    ServiceDb::Transaction tx(cn_);
    if (!tx.isActive() || !STK_SairFisYaz(s, cn_)) {
        MuhStokPencere::mesaj(QStringLiteral("Stok sair hareket fişi yazılamadı."), qx::MsgOk, qx::IconCritical);
        return false;
    }
    FrmMuhStkHareket w(this);
    w.setStokKaynak(1);
    // The header is written first because the lines are tied to its RowID.
    w.setStokLinkId(s.rowId);
    // The line window must work on this same connection; on another one its changes would lie
    // outside the transaction and the rollback below would not reach them.
    w.setCN(cn_);
    bool ok = w.load();
    if (ok)
        execDialog(&w);
    ok = ok && !MdlCtlForm::puQuit_bln() && w.isOK();
    if (!ok) {
        // Undoes the header together with the lines. A new sheet disappears again, and a changed
        // one gets its old header back.
        tx.rollback();
        return false;
    }
    if (!tx.commit()) {
        MuhStokPencere::mesaj(QStringLiteral("Stok sair hareket fişi yazılamadı."), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // Set only after the commit, so the caller never looks for a new sheet that was not kept.
    id = s.rowId;
    return true;
}

void FrmQxrStkSair::yeni()
{
    qint32 id = 0;
    if (prSairHareket(id))
        (void)rebind(id);  // the read named its failure
}

void FrmQxrStkSair::ac()
{
    qint32 id = currentId();
    if (id > 0 && prSairHareket(id))
        (void)rebind(id);  // the read named its failure
}

void FrmQxrStkSair::sil()
{
    const qint32 id = currentId();
    // The Delete key reaches this method without passing the menu, so the state of the menu item
    // is checked here as well.
    if (id <= 0 || !action(QStringLiteral("Stok_Hareketi_(Silme)"))->isEnabled())
        return;
    if (MuhStokPencere::mesaj(QStringLiteral("İlgili Hareketi Silmek İstediğinize Eminmisiniz?"), qx::MsgYesNo, qx::IconQuestion) != qx::ResYes ||
        !MuhRun::puYazmaYetkisi_bln())
        return;
    if (!STK_SairFisSil(id, cn_)) {
        MuhStokPencere::mesaj(QStringLiteral("Stok sair hareket fişi silinemedi."), qx::MsgOk, qx::IconCritical);
        return;
    }
    // The deleted sheet cannot be found again by id, so its position is remembered before the list
    // is read anew.
    const int pos = list_->row();
    if (!rebind())
        return;  // the read named its failure
        // Deleting row 5 of 5 leaves four rows and selects row 4; deleting row 2 selects the sheet
        // that moved up into its place.
        list_->setRow(qMin(pos, list_->itemCount()));
    // rebind() did this for the row it stood on, and the row may have changed since.
    menuState();
    prDetayOku();
}

void FrmQxrStkSair::fisDokumu()
{
    QX_TRACE("FrmQxrStkSair", "Fiş_Dökümü");
    QList<qint32> ids;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        // Selected positions without a data row are skipped, so a selection of only such positions
        // prints nothing.
        if (r >= 0)
            ids << gx1_->valueRC(pos, QStringLiteral("RowID")).toInt();
    }
    if (ids.isEmpty())
        return;
    QString error;
    WindowKit::BusyCursor busy;
    const QString path = STK_SairRaporDb(ids, &error, cn_);
    // The normal cursor comes back before a message or the report can appear.
    busy.release();
    if (path.isEmpty()) {
        MuhStokPencere::mesaj(error, qx::MsgOk, qx::IconCritical);
        return;
    }
    MdlQuxorGenel::StockWorkDb work(nullptr, path);  // the file goes afterwards, shown or not
    const auto firm = MdlQuxorGenel::firmValues();
    // When the firm's values cannot be had, the variables stay empty and the report still runs.
    auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)) : QVariant(); };
    ReportJob job;
    job.templatePath = mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_stok/StokSair.qxr");
    job.database = path;
    job.connection = QStringLiteral("Cn1");
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_FirmaAdi"), fv("Adı")},
                     {QStringLiteral("_FirmaSoyadi"), fv("Soyadı")},
                     {QStringLiteral("_FirmaVDaire"), fv("Vergi Daire")},
                     {QStringLiteral("_FirmaVscl"), fv("Vergi Sicil No")}};
    (void)runReport(job, this);  // it tells every failure
}

void FrmQxrStkSair::mukSecim()
{
    auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
    if (!main || !MuhMukellef::gMukSecim(main))
        return;
    // The choice can put another taxpayer's data behind connection 1, so it is fetched again
    // before anything is read. Keeping the old cn_ would show and change the former taxpayer's
    // sheets.
    cn_ = mdlQuxorDB::puCn_ado(1);
    link_ = std::make_unique<DbGridConnection>(cn_);
    chrome_->form()->setSBarCaption(main->statusCaption());
    (void)rebind();  // the read named its failure
}

void FrmQxrStkSair::menuClick(const QString &key)
{
    // Keys are the ones given in load(). Those with letters such as ş are compared as
    // QStringLiteral, since Latin-1 has no such letter. Keys not handled here go to the shared
    // tools, which act on the sheet list and not on the lines.
    if (key == QLatin1String("Stok_Hareketi_(Yeni)"))
        yeni();
    else if (key == QLatin1String("Stok_Hareketi_(Silme)"))
        sil();
    else if (key == QStringLiteral("Fiş_Dökümü"))
        fisDokumu();
    else if (key == QStringLiteral("Mükellef_Seçimi"))
        mukSecim();
    else
        MdlWQForm::gAracAl(key, gx1_);
}

// load() reads this string back under the same name to restore the panes.
void FrmQxrStkSair::saveOptions() { setOption(QStringLiteral("dpane"), dpane_->saveStateToString()); }

void FrmQxrStkSair::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    ModuleWindow::keyPressEvent(e);
}

#include "moc_FrmQxrStkSair.cpp"
