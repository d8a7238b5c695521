/*
 * Shows the payroll register in a grid, for the whole employer or, with type 2, for one employee,
 * beside a page where the print header and footer are chosen. ac() builds the window on the stack,
 * sets the type and calls load(), which makes the menus and pages and picks the employee if one is
 * needed. Year, months and employee are handed to bordro_ before it reads, with puStart the first
 * time and puRefresh later. Menu entries arrive in menuClick() by key. On the way out closing()
 * saves the layout and then closes the temporary database.
 */
#include "prs/FrmPrsBordro.h"
#include "prs/PrsWindowKit.h"

#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/clsPrsBordro.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtGui/QActionGroup>
#include <QtGui/QCursor>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shared by the option store and the window chrome in load(), so both keep their settings under
// the same path.
const QString kBordroSettings = QStringLiteral("Personel\\Rapor\\Bordro");


// 15 twips make one pixel at 96 dpi. The division drops the remainder: 300 gives 20, and 1000
// gives 66.
int bordroPx(int twips) { return twips / 15; }

}  // namespace

// Sets names and size alone. The menus, grid and lists are made in load(), so the caller can still
// set pupBordroType in between.
FrmPrsBordro::FrmPrsBordro(QWidget *parent) : ModuleWindow(parent, PrsWindowKit::goToModule()), bordro_(std::make_unique<clsPrsBordro>())
{
    setObjectName(QStringLiteral("FrmPrsBordro"));
    setWindowTitle(QStringLiteral("Ücret Bordrosu"));
    setProperty("quxorModule", 4);
    resize(1100, 640);
}

// Defaulted here, where clsPrsBordro is a complete type, as the unique_ptr needs that to delete
// it.
FrmPrsBordro::~FrmPrsBordro() = default;

// The keys given here are the strings menuClick() compares with and load() looks up. A key changed
// in one place has to change in the others, accents and underscores included.
void FrmPrsBordro::buildMenu()
{
    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(islem, QStringLiteral("Yazdır"), QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(islem, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    islem->addSeparator();
    // Disabled for good: it serves as a heading above the two design choices.
    addItem(islem, QStringLiteral("-Bordro_Tasarımı"), QStringLiteral("-Bordro Tasarımı"))->setEnabled(false);
    // The group is exclusive, so ticking one design unticks the other. tickLocation() relies on
    // this and sets just one of them.
    design_ = new QActionGroup(this);
    design_->addAction(addItem(islem, QStringLiteral("Ortak_Tasarım"), QStringLiteral("Ortak Tasarım"), {}, true));
    design_->addAction(addItem(islem, QStringLiteral("Özel_Tasarım"), QStringLiteral("Özel Tasarım"), {}, true));
    action(QStringLiteral("Ortak_Tasarım"))->setChecked(true);
    addItem(islem, QStringLiteral("Varsayılan_Tasarıma_Dön"), QStringLiteral("Varsayılan Tasarıma Dön"), QKeySequence(Qt::Key_F5));

    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    QAction *isci = addItem(secim, QStringLiteral("menuIsciSelect"), QStringLiteral("İşçi &Değiştir"), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Hidden until load() has an employee chosen for type 2; for the employer-wide register there
    // is nobody to change.
    isci->setVisible(false);
    addItem(secim, QStringLiteral("Personel_Kayıtları"), QStringLiteral("Personel Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(secim, QStringLiteral("Puantaj_İşlemleri"), QStringLiteral("Puantaj İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    secim->addSeparator();
    addItem(secim, QStringLiteral("İşveren_Seçimi"), QStringLiteral("İşveren Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    for (const ModuleMenu::SwitchItem &s : ModuleMenu::moduleSwitch()) {
        const QString key = QString::fromUtf8(s.key);
        // The e-declaration entry of the shared module list is left out of this window's menu.
        if (key == QStringLiteral("MDL_EBeyan"))
            continue;
        // The switch entries keep their "MDL_" keys, and menuClick() sends whatever starts with
        // that prefix to the module change. The two entries after the separator take the same way.
        addItem(mdl, key, QString::fromUtf8(s.caption), QKeySequence(QString::fromUtf8(s.shortcut)));
    }
    mdl->addSeparator();
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"));

    // The register grid's right-click menu.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popupMenu"));
    QAction *alan = popup_->addAction(QStringLiteral("Alanlar ve Özellikler"));
    alan->setObjectName(QStringLiteral("popupAlanlar"));
    connect(alan, &QAction::triggered, this, [this] { menuClick(QStringLiteral("popupAlanlar")); });
    QAction *pIsci = popup_->addAction(QStringLiteral("İşçi Değiştir"));
    // The spelling "pupup" is part of the key: load() shows the item by it and menuClick() tests
    // for it.
    pIsci->setObjectName(QStringLiteral("pupupIsciSelect"));
    pIsci->setVisible(false);
    connect(pIsci, &QAction::triggered, this, [this] { menuClick(QStringLiteral("pupupIsciSelect")); });
    actions_.insert(QStringLiteral("popupAlanlar"), alan);
    actions_.insert(QStringLiteral("pupupIsciSelect"), pIsci);
}

// Runs after makeChrome(), because the grid wrapper is given the chrome's form, and before
// puInit(), which takes the wrapper.
void FrmPrsBordro::buildPages()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabPages"));

    auto *page = new QWidget(tabs_);
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(3, 3, 3, 3);
    grid_ = new GridControl(page);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    grid_->setDataMode(1);
    // The register is for reading: its figures come from bordro_, so editing, adding and deleting
    // rows are all switched off.
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setToolTip(QString());
    pl->addWidget(grid_);
    tabs_->addTab(page, QStringLiteral("Bordro"));

    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    connect(gx_, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        // Button 2 is the right button. The menu opens at the pointer's place on the screen.
        if (button == 2 && popup_)
            popup_->popup(QCursor::pos());
    });

    auto *design = new QWidget(tabs_);
    auto *dl = new QVBoxLayout(design);
    // Six positions in the order left, centre, right for the header and then the same for the
    // footer. Band 1 with i = 2 is entry 1 * 3 + 2 = 5, the right end of the footer.
    const QStringList &pos = MdlPersonel::bordroHfPositions();
    const char *captions[] = {"Sol", "Orta", "Sağ"};
    for (int band = 0; band < 2; ++band) {
        auto *box = new QGroupBox(band == 0 ? QStringLiteral("Sayfa Başı") : QStringLiteral("Sayfa Sonu"), design);
        auto *bl = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            bl->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), 0, i);
            auto *list = new QListWidget(box);
            list->setObjectName(QStringLiteral("GridEX_") + pos.at(band * 3 + i));
            bl->addWidget(list, 1, i);
            // Appended in the same order as the positions, which lets fillLists() and CmdApply()
            // pair list i with position i without a lookup.
            lists_ << list;
        }
        dl->addWidget(box, 1);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    apply_ = new QPushButton(QStringLiteral("Uygula"), design);
    apply_->setObjectName(QStringLiteral("CmdApply"));
    connect(apply_, &QPushButton::clicked, this, &FrmPrsBordro::CmdApply);
    row->addWidget(apply_);
    dl->addLayout(row);
    tabs_->addTab(design, QStringLiteral("Tasarım"));
}

// Needs bordro_ to be initialised, so load() calls it after puInit(). Each list is emptied first
// and would not gain doubles if filled again.
void FrmPrsBordro::fillLists()
{
    const QStringList &pos = MdlPersonel::bordroHfPositions();
    for (int i = 0; i < lists_.size(); ++i) {
        QListWidget *list = lists_.at(i);
        list->clear();
        const QStringList lines = bordro_->data().puHFitems_csv(pos.at(i)).split(u'\n');
        // The first line is skipped and the rest are read as tick;caption;key. Lines with fewer
        // than three fields, such as an empty last one, are passed over.
        for (const QString &line : lines.mid(1)) {
            const QStringList f = line.split(u';');
            if (f.size() < 3)
                continue;
            // Without a caption the key is shown instead: "1;;X" gives a ticked entry named X. The
            // key goes into the user data as well, since CmdApply() must save it and not the
            // visible text.
            auto *it = new QListWidgetItem(f.at(1).isEmpty() ? f.at(2) : f.at(1), list);
            it->setData(Qt::UserRole, f.at(2));
            // The flags allow ticking and selecting but no editing, so the visible text stays tied
            // to its key.
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            it->setCheckState(f.at(0) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
}

// Stores the ticked keys of each position in list order; a list with nothing ticked is handed over
// as an empty one. The first failure ends the loop, so if the third position fails, the first two
// stay saved and the last three are not tried.
void FrmPrsBordro::CmdApply()
{
    const QStringList &pos = MdlPersonel::bordroHfPositions();
    for (int i = 0; i < lists_.size(); ++i) {
        QStringList keys;
        for (int r = 0; r < lists_.at(i)->count(); ++r)
            if (lists_.at(i)->item(r)->checkState() == Qt::Checked)
                keys << lists_.at(i)->item(r)->data(Qt::UserRole).toString();
        if (!bordro_->data().puSetHFcontent(pos.at(i), keys)) {
            say(QStringLiteral("Sayfa başı ve sonu seçimi kaydedilemedi."), qx::IconCritical);
            return;
        }
    }
}

void FrmPrsBordro::setMonths()
{
    // Held within 1 to 12. A month of 0 would otherwise leave the employee's register with no
    // months at all.
    const int month = std::clamp(int(MdlQuxorGenel::MinMaxDate().month), 1, 12);
    months_.clear();
    // An employee's register runs from January to the working month, the employer's covers that
    // month alone. In March type 2 gets 1, 2, 3 and type 1 gets just 3.
    if (pupBordroType == 2)
        for (int m = 1; m <= month; ++m)
            months_ << m;
    else
        months_ << month;
}

// Builds the window and fills it; false means it must not be shown. The order matters: chrome,
// menus, pages, bordro_, employee, and the first reading last.
bool FrmPrsBordro::load()
{
    QX_TRACE("FrmPrsBordro", "Form_Load");
    setOptionsKey(kBordroSettings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(kBordroSettings);
    buildMenu();
    buildPages();
    lay->addWidget(tabs_);
    finishChrome(QStringLiteral("İşveren_Seçimi"));
    // The owner may be another kind of window or none; the cast then gives null and the status bar
    // keeps its own text.
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    QString why;
    // The reason comes back in the string and is shown here, so ac() only has to tidy up after a
    // false.
    if (!bordro_->puInit(gx_, pupBordroType, true, false, &why)) {
        say(why, qx::IconCritical);
        return false;
    }
    fillLists();

    WindowKit::BusyCursor busy;
    if (pupBordroType == 2) {
        setWindowTitle(QStringLiteral("Ücret Bordroları"));
        // Giving up the choice of an employee gives up the window, without a message, as the user
        // did it on purpose.
        if (!isciSec())
            return false;
        action(QStringLiteral("menuIsciSelect"))->setVisible(true);
        action(QStringLiteral("pupupIsciSelect"))->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Ücret Bordrosu ( İşveren Bazlı )"));
    }
    // Year, months and employee are all set before puStart(), which does the first reading with
    // them.
    setMonths();
    bordro_->setPupYear(mdlQuxorDB::puYil_int());
    bordro_->setPupMonths(months_);
    bordro_->setPupPrsKod(prsKod_);
    if (!bordro_->puStart(mdlQuxorDB::puCn_ado(1), &why)) {
        say(why, qx::IconCritical);
        return false;
    }
    // Replaces the tick buildMenu() set by default with the place the layout really came from.
    tickLocation();
    grid_->setFocus();
    return true;
}

// Lets the user pick one employee, then sets prsKod_ and the title. Cancelling or picking nobody
// returns false and leaves both as they were.
bool FrmPrsBordro::isciSec()
{
    const int yil = mdlQuxorDB::puYil_int();
    MdlPersonel::PrsSelection s;
    // Keeps those employed at some time in the year. For 2024, someone hired in 2023 who left in
    // October 2024 is listed; someone who left in 2023 or was hired in 2025 is not. The one arg()
    // fills both places of %1.
    s.where = QStringLiteral("Year([Giriş Tarihi]) <= %1 AND ( [Çıkış Tarihi] IS NULL OR Year([Çıkış Tarihi]) >= %1 )").arg(yil);
    s.statusText = QStringLiteral("Ücret Bordroları");
    s.multiSelect = false;
    s.withDate = false;
    if (!MdlPersonel::puPrsSelect_bln(this, s) || s.codes.isEmpty())
        return false;
    prsKod_ = s.codes.first();
    bool ok = false;
    // The name is for the title alone, so a failed or empty query does not undo the choice: the
    // code is shown in its place.
    const ServiceDb::Rows rs = ServiceDb::query(mdlQuxorDB::puCn_ado(1),
                                                QStringLiteral("SELECT [Adı], [Soyadı] FROM PRS_Isci01 WHERE Kodu = ?"), {prsKod_});
    ok = rs.ok && !rs.rows.isEmpty();
    const QString name = ok ? rs.rows.first().value(0).toString() + u' ' + rs.rows.first().value(1).toString() : prsKod_;
    setWindowTitle(QStringLiteral("Ücret Bordroları ( ") + name + QStringLiteral(" ) "));
    return true;
}

// Reads the rows again with the selections bordro_ already holds, so callers set theirs first.
// After an error the tick is still brought in line.
void FrmPrsBordro::refresh()
{
    QString why;
    WindowKit::BusyCursor busy;
    if (!bordro_->puRefresh(mdlQuxorDB::puCn_ado(1), &why))
        say(why, qx::IconCritical);
    tickLocation();
}

// A click on a design entry moves the tick before the action has succeeded. Reading the location
// back puts the tick where the layout really is, also after a refusal or a failed save.
void FrmPrsBordro::tickLocation()
{
    bool special = false, common = true;
    bordro_->puLayoutLocationRead(&special, &common);
    action(special ? QStringLiteral("Özel_Tasarım") : QStringLiteral("Ortak_Tasarım"))->setChecked(true);
}

void FrmPrsBordro::say(const QString &text, int icon) const { (void)qx::Messages(objectName(), windowTitle()).say(text, icon); }

bool FrmPrsBordro::ask(const QString &text) const { return qx::Messages(objectName(), windowTitle()).ask(text, true); }

void FrmPrsBordro::MENU_Print()
{
    // The header and footer values are put in just before the preview and cleared right after it,
    // so they do not stay in the grid on the screen.
    bordro_->puPreviewHFValueSet();
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
    bordro_->puPreviewHFClear();
}

void FrmPrsBordro::MENU_Alanlar()
{
    MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), gx_, true, true, false, true, true, true, true);
    // The tool may have changed columns or fonts and its result is not looked at, so the
    // register's own column handling and fonts are applied again in either case.
    bordro_->puClmnProcess();
    bordro_->puSetFonts();
}

void FrmPrsBordro::MENU_Ozel()
{
    // Location 1 is the employer's own design, 2 the common one. It is set before the save so that
    // the layout is written to the new place.
    bordro_->setPupLayoutLocation(1);
    if (!bordro_->puLayoutSave())
        say(QStringLiteral("Bordro tasarımı işverene kaydedilemedi."), qx::IconCritical);
    tickLocation();
}

void FrmPrsBordro::MENU_Ortak()
{
    bool special = false;
    bordro_->puLayoutLocationRead(&special, nullptr);
    // Without a design of the employer's own there is nothing to delete, and the common one is
    // already in use.
    if (!special)
        return;
    // On a refusal the employer's design still applies, so the tick the click has just moved is
    // put back; a failed deletion below is handled the same way.
    if (!ask(QStringLiteral("İşverene ait bordro tasarımı silinecek eminmisiniz?"))) {
        tickLocation();
        return;
    }
    if (!bordro_->puLayoutDelete()) {
        say(QStringLiteral("İşverene ait bordro tasarımı silinemedi."), qx::IconCritical);
        tickLocation();
        return;
    }
    // The common place is set after the deletion has succeeded and before the layout is read, so a
    // failure leaves the old location in force.
    bordro_->setPupLayoutLocation(2);
    bordro_->puLayoutRead(false);
    refresh();
}

void FrmPrsBordro::MENU_Varsayilan()
{
    if (!ask(QStringLiteral("Varsayılan tasarıma dönülecek eminmisiniz?")))
        return;
    // Reads with true, where the return to the common design above reads with false. The rows are
    // then read again on the new layout.
    bordro_->puLayoutRead(true);
    refresh();
}

void FrmPrsBordro::MENU_IsciSelect()
{
    const QString old = prsKod_;
    // A cancelled choice or the same employee again changes nothing, so the reading is spared.
    if (!isciSec() || prsKod_ == old)
        return;
    bordro_->setPupPrsKod(prsKod_);
    // The employee is in the grid's row condition only: the table stays, the rows are read again.
    refresh();
}

// Notes the caption, the employer's file and the month, lets the user choose, and compares
// afterwards. The selection's result is ignored, because a cancelled one leaves all of them equal.
void FrmPrsBordro::MENU_MukSecim()
{
    const QString status = chrome_->form()->SBarCaption();
    // Directory, file name and year together identify the data, so changing just the year counts
    // as another file too.
    const QString file = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() + QString::number(mdlQuxorDB::puYil_int());
    const int month = MdlQuxorGenel::MinMaxDate().month;
    // Saved while the old employer is still chosen; after the selection the layout could end up
    // with the new one. A failure is reported but does not stop the change.
    if (!bordro_->puLayoutSave())
        say(QStringLiteral("Bordro tasarımı kaydedilemedi."), qx::IconCritical);
    (void)MdlPersonel::gMukSecim();  // cancelled: everything below finds nothing changed
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    WindowKit::BusyCursor busy;
    // The months are rebuilt when the working month moved, even if employer and year stayed the
    // same.
    if (MdlQuxorGenel::MinMaxDate().month != month) {
        setMonths();
        bordro_->setPupMonths(months_);
    }
    const QString now = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() + QString::number(mdlQuxorDB::puYil_int());
    if (now != file) {
        if (pupBordroType == 2) {
            // The code belongs to the previous employer's file and is dropped. If no new employee
            // is picked, there is nothing to show for type 2 and the window closes.
            prsKod_.clear();
            if (!isciSec()) {
                leave(0);
                return;
            }
        }
        bordro_->setPupYear(mdlQuxorDB::puYil_int());
        bordro_->setPupPrsKod(prsKod_);
    }
    // Another file, another caption or other months each call for a new reading; with none of them
    // the grid stays as it is.
    if (now != file || chrome_->form()->SBarCaption() != status || bordro_->data().monthsChanged())
        refresh();
}

// Takes its measures in twips and converts them: a width of 3000 becomes 200 pixels.
void FrmPrsBordro::gridMove(int left, int top, int width, int height)
{
    grid_->setGeometry(bordroPx(left), bordroPx(top), bordroPx(width), bordroPx(height));
}

void FrmPrsBordro::closing()
{
    // The flag is raised before the work, so a second call does nothing and the layout is not
    // saved, nor the database closed, twice.
    if (left_)
        return;
    left_ = true;
    (void)bordro_->puLayoutSave();  // a layout that cannot be kept only costs the user its columns' order
    bordro_->puTempDbClose();
}

void FrmPrsBordro::leave(int code)
{
    FormClosed(code);
}

// All menu entries and both popup items end here, with the key naming the command. Keys that match
// no branch, such as the note page, the calculator and the filter, go on to the shared tools
// together with the grid.
void FrmPrsBordro::menuClick(const QString &key)
{
    QX_TRACE("FrmPrsBordro", key.toUtf8().constData());
    if (key == QStringLiteral("Yazdır"))
        MENU_Print();
    else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("popupAlanlar"))
        MENU_Alanlar();
    else if (key == QStringLiteral("Ortak_Tasarım"))
        MENU_Ortak();
    else if (key == QStringLiteral("Özel_Tasarım"))
        MENU_Ozel();
    else if (key == QStringLiteral("Varsayılan_Tasarıma_Dön"))
        MENU_Varsayilan();
    else if (key == QStringLiteral("menuIsciSelect") || key == QStringLiteral("pupupIsciSelect"))
        MENU_IsciSelect();
    else if (key == QStringLiteral("Personel_Kayıtları"))
        leave(1);
    else if (key == QStringLiteral("Puantaj_İşlemleri"))
        leave(2);
    else if (key == QStringLiteral("İşveren_Seçimi"))
        MENU_MukSecim();
    else if (key.startsWith(QStringLiteral("MDL_"))) {
        // The window leaves when the module change was accepted; otherwise the user stays on the
        // register.
        if (MdlQuxorGenel::gModulDegistir(key))
            leave(0);
    } else
        MdlWQForm::gAracAl(key, gx_);
}

void FrmPrsBordro::ac(QWidget *owner, int type)
{
    FrmPrsBordro w(owner);
    // A type other than 2 is treated as 1. It has to be set before load(), which decides by it on
    // the title, the months and the choice of an employee.
    w.pupBordroType = type == 2 ? 2 : 1;
    // After a failed load the window is never run, so closing() is called by hand to release what
    // bordro_ may have opened, and the redirect code is set to 0.
    if (!w.load()) {
        w.closing();
        MdlPersonel::setYonlendirKodu(0);
        return;
    }
    (void)w.runModal();
}

#include "moc_FrmPrsBordro.cpp"
