/*
 * Lists voucher lines in a grid that starts read-only and opens a row's voucher, ledger or monthly
 * values from it. The constructor builds the menus and the grid; init() then takes the connection,
 * stores the query text in the grid's tag and makes the first read, so it has to run before a
 * refresh. readList() runs the stored query again, and GridRefresh() adds the return to a given
 * voucher. Menu and pop-up commands meet in menuClick(), while a double click goes straight to
 * fisGuncelle(). The right to open a voucher is worked out anew from the current row in
 * fisGuncelleState().
 */
#include "muh/FrmMuhRprEvrak.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_EvrakKayit.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridFilter.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString evkModule = QStringLiteral("Genel Muhasebe");

}  // namespace

FrmMuhRprEvrak::FrmMuhRprEvrak(FrmMuh_Ana *main) : ModuleWindow(main, MuhPencere::modul()), main_(main)
{
    QX_TRACE("FrmMuhRprEvrak", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhRprEvrak"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Evrak Kayıt Raporları"));
    resize(1100, 620);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);  // 45 twips
    makeChrome(QStringLiteral("Muhasebe\\Raporlar\\Evrak"));
    buildMenu();
    buildGrid();
    lay->addWidget(grid_, 1);
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
    // main_ is null when the window is made without the main window; the status bar then keeps its
    // own text.
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
}

FrmMuhRprEvrak::~FrmMuhRprEvrak()
{
    // The grid is a Qt child, deleted by the base class after this body and after the members. Its
    // record set is therefore detached first and the link dropped second, so the grid never holds
    // rows of a link that has gone.
    if (grid_)
        grid_->setRecordSet(nullptr);
    link_.reset();
}

// The keys given here are compared letter by letter in menuClick(), including their mix of
// underscores and spaces. A key changed here has to be changed there too, or the entry does
// nothing.
void FrmMuhRprEvrak::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(m, QStringLiteral("FisGuncelle"), QStringLiteral("Fiş Güncelle"));
    // The checked state of this entry serves as a switch: menuClick() copies it to the grid's edit
    // permission, and the double click asks it before opening a voucher.
    addItem(m, QStringLiteral("Güncellemeye_İzin_Ver"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    m->addSeparator();
    addItem(m, QStringLiteral("Evrak_Türü_İşlemleri"), QStringLiteral("Evrak Türü İşlemleri"));
    m->addSeparator();
    addItem(m, QStringLiteral("Ön_İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(m, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(m, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    QMenu *r = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(r, QStringLiteral("Kebir/Muavin_Dökümü"), QStringLiteral("Kebir/Muavin Dökümü"), QKeySequence(Qt::Key_F6));
    addItem(r, QStringLiteral("Aylık_Hesap_Detay_Değerleri"), QStringLiteral("Aylık Hesap Detay Değerleri"),
            QKeySequence(Qt::Key_F7));
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption,
                                                    const QKeySequence &shortcut) { addItem(menu, key, caption, shortcut); });

    // The list's own pop-up menu (a right click on a row).
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopUp"));
    const std::pair<const char *, const char *> items[] = {
        {"PopUp_FisGuncelle", "Fiş Güncelle"}, {"PopUp2", "Kebir/Muavin"}, {"PopUp3", "Aylık Hesap Detay Değerleri"}};
    // These entries are made by hand, so they are entered in actions_ here; fisGuncelleState()
    // looks one of them up by its key to enable or disable it.
    for (const auto &[key, caption] : items) {
        QAction *a = popup_->addAction(QString::fromUtf8(caption));
        const QString k = QString::fromUtf8(key);
        a->setObjectName(k);
        actions_.insert(k, a);
        // The key is captured by value because the loop's string is gone by the time the entry is
        // clicked.
        connect(a, &QAction::triggered, this, [this, k] { menuClick(k); });
    }
}

// The column keys are also the names by which the other methods read cells, such as "RowId", "Fiş
// Tarihi" and "Hesap Kodu", so renaming one breaks those reads.
void FrmMuhRprEvrak::buildGrid()
{
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    using MuhGrid::col;
    // Hidden from the user, yet currentRowId() and GridRefresh() identify the voucher by it.
    col(grid_, QStringLiteral("RowId"), QStringLiteral("RowId"), 700, GridCodes::SortNumeric)->setVisible(false);
    GridColumn *tip = col(grid_, QStringLiteral("Fiş Tipi"), QStringLiteral("Fiş Tipi"), 1400);
    // The cells hold the type's number and show its name from the value list, which
    // fillValueLists() loads later; fisGuncelle() still reads the number.
    tip->setHasValueList(true);
    tip->setReplaceValues(true);
    GridColumn *rno = col(grid_, QStringLiteral("R.No"), QStringLiteral("R.No"), 1150, GridCodes::SortNumeric,
                          QStringLiteral("0000000"));
    rno->setAggregateFunction(1);
    rno->setTotalRowPrefix(QStringLiteral("Adet : "));
    rno->setTotalRowFormat(QStringLiteral("#,###"));
    col(grid_, QStringLiteral("Fiş Tarihi"), QStringLiteral("Fiş Tarihi"), 1400, GridCodes::SortDate);
    col(grid_, QStringLiteral("Fiş Açıklaması"), QStringLiteral("Fiş Açıklaması"), 2400);
    for (int i = 1; i <= 3; ++i)
        col(grid_, QStringLiteral("Fiş Özel Kod %1").arg(i), QStringLiteral("Fiş Özel Kod %1").arg(i), 1000)->setVisible(false);
    col(grid_, QStringLiteral("Kayıt Sahibi"), QStringLiteral("Kayıt Sahibi"), 1100)->setVisible(false);
    col(grid_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1400);
    col(grid_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 2200);
    GridColumn *tur = col(grid_, QStringLiteral("Evrak Türü"), QStringLiteral("Evrak Türü"), 1100);
    tur->setHasValueList(true);
    tur->setReplaceValues(true);
    col(grid_, QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), 1400, GridCodes::SortDate);
    col(grid_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1100);
    col(grid_, QStringLiteral("Evrak Açıklaması"), QStringLiteral("Evrak Açıklaması"), 2400);
    for (const char *k : {"Telefon", "Faks", "E-Posta", "Vergi Dairesi", "Vergi Sicil No", "TC Kimlik No", "Adres"})
        col(grid_, QString::fromUtf8(k), QString::fromUtf8(k), 1300)->setVisible(false);
    for (const char *k : {"Borç", "Alacak"})
        col(grid_, QString::fromUtf8(k), QString::fromUtf8(k), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"))
            ->setAggregateFunction(2);
    for (int i = 1; i <= 3; ++i)
        col(grid_, QStringLiteral("Evrak Özel Kod %1").arg(i), QStringLiteral("Evrak Özel Kod %1").arg(i), 1000)
            ->setVisible(false);
    grid_->setDataMode(1);
    // Matches the unchecked edit switch of the menu; the two are changed together in menuClick()
    // and reject().
    grid_->setAllowEdit(false);
    grid_->setFrozenColumns(3);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setIsHoldRowColPosition(true);
    // The voucher date differs from row to row, so the update commands are judged again on each
    // move.
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { fisGuncelleState(); });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (action(QStringLiteral("Güncellemeye_İzin_Ver"))->isChecked())
            fisGuncelle();
    });
    // popup() returns at once, unlike exec(); the choice comes back through the triggered signal
    // of the entry.
    connect(gx_, &clsGridEX::popupMenuShow, this, [this](int, int, int) { popup_->popup(QCursor::pos()); });
}

// Both lists are emptied before loading, so the method can run again, as it does after a taxpayer
// change and after the document type dialog.
void FrmMuhRprEvrak::fillValueLists()
{
    GridColumn *tip = grid_->columns().item(QStringLiteral("Fiş Tipi"));
    tip->valueList().clear();
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM MUH_FisTipi ORDER BY RowId"),
                                                       mdlQuxorDB::puCn_ado(3))) {
        const int t = it.value.toInt();
        // The picture follows the type number: 2 gets image 8, 3 gets image 7, and another number,
        // such as 1, gets image 9.
        tip->valueList().add(it.value, it.text).imageIndex = t == 2 ? 8 : t == 3 ? 7 : 9;
    }
    GridColumn *tur = grid_->columns().item(QStringLiteral("Evrak Türü"));
    tur->valueList().clear();
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM GNL_EvrakTur ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tur->valueList().add(it.value, it.text);
}

// Runs again from mukSecimi() when another taxpayer is opened, so whatever depends on the taxpayer
// is fetched here and not in the constructor.
void FrmMuhRprEvrak::init()
{
    cn_ = mdlQuxorDB::puCn_ado(1);
    // The party register's reference is made now: it points into the open
    // taxpayer's fixed-asset file.
    grid_->setTag(MdlMuhasebe::evrakKayitSql(MdlMuhasebe::evrakKayitCariRef(cn_)));
    gx_->lytLoad(QStringLiteral("Muhasebe\\EvrakKayit"));
    fillValueLists();
    WindowKit::BusyCursor busy;
    (void)readList();  // the read named its failure
    busy.release();
}

// Returns false when the rebind failed, after showing the link's error. The steps behind the
// message run in both cases, so the update commands also match a list that stayed empty.
bool FrmMuhRprEvrak::readList()
{
    link_ = std::make_unique<DbGridConnection>(cn_);
    // The tag holds the query from init(), so a reread need not build it again. Text and
    // parameters come back separately and are handed on that way.
    const GridFilter::Sql s = GridFilter::apply(grid_->tag(), {});
    const bool ok = gx_->rebindEX(link_.get(), s.text, s.params, true);
    if (!ok)
        MuhPencere::mesaj(QStringLiteral("FrmMuhRprEvrak"), windowTitle(),
                          QStringLiteral("Evrak kayıtları okunamadı.\n") + link_->lastError(), qx::IconCritical);
    // Set again after the rebind, so these two columns stay closed to typing even while the menu
    // switch permits editing.
    for (const char *k : {"Fiş Tipi", "Evrak Tarihi"})
        gx_->setClmnEditType(QString::fromUtf8(k), GridCodes::EditNone);
    // Rows count from 1, and 0 or less means no current row. The first row is taken so that the
    // commands have a voucher to work on.
    if (gx_->rowCount() > 0 && gx_->row() <= 0)
        gx_->setRow(1);
    fisGuncelleState();
    return ok;
}

void FrmMuhRprEvrak::GridRefresh(qint32 rowId)
{
    if (!readList())
        return;  // the read named its failure
    // A voucher with several lines repeats its RowId, and the search ends at the first hit: with
    // 5, 7, 7, 9 and rowId 7 it stops on row 2. Without a hit the row stays where readList() left
    // it.
    for (int r = 1; r <= gx_->rowCount(); ++r)
        if (gx_->valueRC(r, QStringLiteral("RowId")).toInt() == rowId) {
            gx_->setRow(r);
            break;
        }
    // readList() judged the row it stood on; the loop may have moved to another since.
    fisGuncelleState();
}

// Gives 0 when there is no current row, which fisGuncelle() takes as nothing to open.
qint32 FrmMuhRprEvrak::currentRowId() const
{
    return gx_->rowCount() > 0 && gx_->row() > 0 ? gx_->valueC(QStringLiteral("RowId")).toInt() : 0;
}

QString FrmMuhRprEvrak::currentCode() const
{
    return gx_->rowCount() > 0 && gx_->row() > 0 ? gx_->valueC(QStringLiteral("Hesap Kodu")).toString() : QString();
}

void FrmMuhRprEvrak::fisGuncelleState()
{
    // Without a row an invalid value is passed as the date, so the rule decides that case as well.
    const QVariant date = gx_->rowCount() > 0 && gx_->row() > 0 ? gx_->valueC(QStringLiteral("Fiş Tarihi")) : QVariant();
    const bool on = MdlMuhasebe::evrakFisGuncellenebilir(MuhRun::writeRight(), date);
    action(QStringLiteral("FisGuncelle"))->setEnabled(on);
    action(QStringLiteral("PopUp_FisGuncelle"))->setEnabled(on);
}

void FrmMuhRprEvrak::fisGuncelle()
{
    // The state is computed afresh because a double click does not pass through the menu entry,
    // and a disabled entry alone would not stop it.
    fisGuncelleState();
    if (!action(QStringLiteral("FisGuncelle"))->isEnabled() || currentRowId() == 0)
        return;
    QX_TRACE("FrmMuhRprEvrak", "FisGuncelle");
    qint32 id = currentRowId();
    const int kind = gx_->valueC(QStringLiteral("Fiş Tipi")).toInt();
    // After a successful call the list is read again on id, or on the current voucher if id is not
    // positive. After a false result it is read again on the current voucher, and with
    // puQuit_bln() set it is not read at all.
    if (MdlMuhasebe::lv_int_oldYear(kind, id) && !MdlCtlForm::puQuit_bln())
        GridRefresh(id > 0 ? id : currentRowId());
    else if (!MdlCtlForm::puQuit_bln())
        GridRefresh(currentRowId());
}

void FrmMuhRprEvrak::onIzleme()
{
    GridPrinterProperties &pp = grid_->printerProperties();
    const auto firm = MdlQuxorGenel::firmValues();
    // Without a firm record each value becomes an empty string, and the headings print with their
    // labels alone.
    auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    pp.headerTexts[0] = QStringLiteral("Evrak Kayıt Raporları");
    pp.headerTexts[1] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
}

// A cancelled choice leaves the list as it is; a new taxpayer needs the caption, the connection
// and the query renewed.
void FrmMuhRprEvrak::mukSecimi()
{
    if (!main_ || !MuhMukellef::gMukSecim(main_))
        return;
    chrome_->form()->setSBarCaption(main_->statusCaption());
    init();
}

void FrmMuhRprEvrak::menuClick(const QString &key)
{
    if (key == QLatin1String("FisGuncelle") || key == QLatin1String("PopUp_FisGuncelle")) {
        fisGuncelle();
    } else if (key == QStringLiteral("Güncellemeye_İzin_Ver")) {
        // A row edit still open is dropped before the permission changes, so it cannot outlast the
        // switch.
        grid_->cancelRowEdit();
        grid_->setAllowEdit(action(key)->isChecked());
    } else if (key == QStringLiteral("Evrak_Türü_İşlemleri")) {
        MdlMuhasebe::puEvrakTurForm(this);
        // The dialog may have changed the document types. Reloading the names and repainting is
        // enough, since the rows hold only the type's number.
        fillValueLists();
        grid_->update();
    } else if (key == QStringLiteral("Ön_İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QLatin1String("Filtre") ||
               key == QLatin1String("Arama") || key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, gx_, true);
    } else if (key == QStringLiteral("Kebir/Muavin_Dökümü") || key == QLatin1String("PopUp2")) {
        if (!currentCode().isEmpty())
            MdlMuhasebe::MUH_RprMuavin(currentCode(), QString(), QString(), cn_, 0, {}, this);
    } else if (key == QStringLiteral("Aylık_Hesap_Detay_Değerleri") || key == QLatin1String("PopUp3")) {
        if (!currentCode().isEmpty())
            MdlMuhasebe::MUH_DetayDeger(currentCode(), cn_);
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        mukSecimi();
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the module change was accepted; otherwise the user stays in
        // the list.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

void FrmMuhRprEvrak::reject()
{
    // Editing is switched off in the grid and in the menu before closing, so both agree.
    grid_->setAllowEdit(false);
    if (QAction *a = action(QStringLiteral("Güncellemeye_İzin_Ver")))
        a->setChecked(false);
    FormClosed(0);
}

namespace MuhEvrakPencere {

void open(FrmMuh_Ana &main)
{
    FrmMuhRprEvrak w(&main);
    w.init();
    // Returns once the window has closed; only then does the main window go on to the module that
    // was chosen.
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhEvrakPencere

#include "moc_FrmMuhRprEvrak.cpp"
