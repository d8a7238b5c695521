/*
 * Shows and edits the shared payroll parameters: named sets, the date ranges of each set, and for
 * a range and timesheet number 1 to 3 a values card, premium rates, tax brackets and wage
 * exemptions. Control runs downwards: a set change loads its ranges, a range change refills the
 * detail grids, and a number change refills the same grids. Card and exemption edits wait behind
 * the flags cardChanged_ and gvChanged_, while rates and brackets are written as they are
 * committed. shownSet_, shownRange_ and puanNo_ name what is on screen, so a pending card is saved
 * to the old place after the selection has moved. loading_ silences the row handlers while code
 * moves a selection.
 */
#include "prs/FrmPrsParametre.h"

#include "prs/FrmPrsRaporTool.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Parametre.h"
#include "prs/core/MdlPersonel_Vergi.h"
#include "prs/core/mdlGvIstisna.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/FirmCard.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDate>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

using FirmCard::Field;

// First part of the settings key built in load(), which then reads "Personel\Servis\Parametre".
const QString kPrmModule = QStringLiteral("Personel");

// Fills the callback slot of the module description below; it ignores its argument and does
// nothing.
void prmNoGoTo(int) {}

// The base class takes this description in the constructor, before any member of the window
// exists.
const ModuleWindow::Module &prmModul()
{
    // Static, so the one instance outlives the windows that were given a reference to it.
    static const ModuleWindow::Module m{&prmNoGoTo, QString(), {}};
    return m;
}

// The number format shared by nearly all amounts on the card; the stamp tax row alone has its own,
// with four decimals.
constexpr const char *kPrmStd = "Standard";

// The values card of a range, in the card's order.
const Field kPrmCard[] = {
    {"İlk Tarih", "İlk Tarih", FirmCard::Date},
    {"Son Tarih", "Son Tarih", FirmCard::Date},
    {"", "", FirmCard::Heading},
    {"Asgari Ücret", "Asgari Ücret", FirmCard::Number, 0, nullptr, kPrmStd},
    {"SSK Taban", "SSK Taban", FirmCard::Number, 0, nullptr, kPrmStd},
    {"SSK Tavan", "SSK Tavan", FirmCard::Number, 0, nullptr, kPrmStd},
    {"", "ASGARİ GEÇİM İNDİRİMİ", FirmCard::Heading},
    {"AGİ Tutar", "Brüt Tutar", FirmCard::Number, 0, nullptr, kPrmStd},
    {"AGİ Oran", "Oran", FirmCard::Number, 0, nullptr, kPrmStd},
    {"", "Diğer", FirmCard::Heading},
    {"Damga Vergisi", "Damga Vergisi (%)", FirmCard::Number, 0, nullptr, "#0.0000"},
    {"Hafta Tatil Çarpanı", "Hafta Tatil Çarpanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Genel Tatil Çarpanı", "Genel Tatil Çarpanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Yıllık İzin Çarpanı", "Yıllık İzin Çarpanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Ücretli İzin Çarpanı", "Ücretli İzin Çarpanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Normal Mesai Çarpanı", "Normal Mesai Çarpanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Günlük Çalışma Saati", "Günlük Çalışma Saati", FirmCard::Text, 5},
    {"Sakatlık İndirimi 1 Derece", "Sakatlık İndirimi 1 Derece", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Sakatlık İndirimi 2 Derece", "Sakatlık İndirimi 2 Derece", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Sakatlık İndirimi 3 Derece", "Sakatlık İndirimi 3 Derece", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Günlük Yemek Muafiyeti (Gelir)", "Günlük Yemek Muafiyeti (Gelir)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Günlük Yemek Muafiyeti (SSK)", "Günlük Yemek Muafiyeti (SSK)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Aylık Eğitim Öğretim Muafiyeti (Gelir)", "Aylık Eğ. Öğ. Muafiyeti (Gelir)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Aylık Eğitim Öğretim Muafiyeti (SSK)", "Aylık Eğ. Öğ. Muafiyeti (SSK)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Çocuk Yardımı 6 yaşından küçük (Gelir)", "Çocuk Yardımı 6 yaşından küçük (Gelir)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Çocuk Yardımı 6 yaşından büyük (Gelir)", "Çocuk Yardımı 6 yaşından büyük (Gelir)", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Yıllık Kıdem Tazminatı Tavanı", "Yıllık Kıdem Tazminatı Tavanı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"Beyanname Damga Vergisi Tutarı", "Beyanname Damga Vergisi Tutarı", FirmCard::Number, 0, nullptr, kPrmStd},
    {"", "İŞKUR", FirmCard::Heading},
    {"İşkur Kurs", "İşkur Kurs", FirmCard::Flag},
    {"İşkur Eğitim", "İşkur Eğitim", FirmCard::Flag},
    {"İşkur Çırak", "İşkur Çırak", FirmCard::Flag},
    {"İşkur Değişiklik", "İşkur Değişiklik", FirmCard::List, 0, "1=Azalacak;2=Artacak;4=Değişmeyecek"},
};
// The row count is taken from the table itself, so a field added to kPrmCard appears on the card
// and in the UPDATE of prCardSave without another change here.
const FirmCard::Page kPrmCardPage{"Tarih Değerleri", kPrmCard, int(sizeof(kPrmCard) / sizeof(kPrmCard[0]))};

// Finds a card row by its database field name. Several callers dereference the result for "İlk
// Tarih" and "Son Tarih" without a test, so those two names must stay in kPrmCard exactly as
// spelled.
const Field *prmCardField(const QString &key)
{
    // Headings have an empty field name and are skipped, so an empty key finds nothing instead of
    // the first heading.
    for (const Field &f : kPrmCard)
        if (*f.field && key == QString::fromUtf8(f.field))
            return &f;
    return nullptr;
}

// Date text for the card's pane title; a value that gives no valid date becomes an empty string,
// not a made-up day.
QString prmDateText(const QVariant &v)
{
    const QDate d = MdlPersonel::prTarihDegeri(v);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Builds a list that is fully read-only: no column has an editor and adding, editing and deleting
// are off. buildGrids() then opens up just the columns and actions a list needs. The helper object
// handed back through gx belongs to owner, the grid to parent.
GridControl *prmListGrid(QWidget *parent, const QString &name, const QList<QPair<QString, QString>> &cols, clsGridEX **gx,
                      QObject *owner)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    for (const auto &[key, caption] : cols) {
        GridColumn *c = g->columns().add(key);
        c->setCaption(caption);
        c->setEditType(GridCodes::EditNone);
    }
    g->setDataMode(99);
    g->setAllowEdit(false);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    *gx = new clsGridEX(owner);
    (*gx)->init(g, nullptr, qobject_cast<QWidget *>(owner));
    (*gx)->setUbIsData(true);
    return g;
}

// Wraps a grid in a titled box and takes over its parenthood, so the grid is destroyed with the
// box. The tag goes into the object name as well, for example tag 5 gives "pane5".
QGroupBox *prmPane(QWidget *parent, int tag, const QString &caption, QWidget *content)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QStringLiteral("pane%1").arg(tag));
    box->setProperty("paneTag", tag);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(2, 2, 2, 2);
    content->setParent(box);
    lay->addWidget(content);
    return box;
}

// Asked for at each use, so no member of this window holds the parameter connection between calls.
ServiceDb::Connection prmDb() { return mdlQuxorDB::puCn_ado(9); }

// A date of the range list as the grid gives it back (its shown text).
QDate prmRangeDate(const QVariant &v)
{
    // Goes through the card's own date rule to turn the shown text into a day number and back into
    // a date. An empty cell gives null there and an invalid QDate here, which prMenuEnabled tests
    // for.
    const QVariant day = FirmCard::stored(*prmCardField(QStringLiteral("İlk Tarih")), v);
    return day.isNull() ? QDate() : qx::dateOfDayNumber(day.toDouble());
}

}  // namespace

// Sets names, title and size only. The grids and menus are made in load(), so methods that touch
// them must not be called before it.
FrmPrsParametre::FrmPrsParametre(QWidget *parent) : ModuleWindow(parent, prmModul())
{
    setObjectName(QStringLiteral("FrmPrsParametre"));
    setWindowTitle(QStringLiteral("Genel Parametreler"));
    setProperty("quxorModule", 4);
    setWhatsThis(QStringLiteral("403100"));
    resize(1150, 680);
}

FrmPrsParametre::~FrmPrsParametre() = default;

// The one plain message box of the window, titled like the window; the answer is dropped because
// there is nothing to choose.
void FrmPrsParametre::say(const QString &text, int icon) const
{
    qx::MessageRequest m;
    m.text = text;
    m.title = windowTitle();
    m.icon = icon;
    (void)qx::showMessage(m);
}

// The key given to each item is both what menuClick() compares and what action() looks up in
// prMenuEnabled(), so a key changed here must be changed in those two places as well.
void FrmPrsParametre::buildMenu()
{
    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(islem, QStringLiteral("Yeni_Parametre_Ekle"), QStringLiteral("Parametre ekle (yeni)"), QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(islem, QStringLiteral("Yeni_Tarih_Aralığı_Ekle"), QStringLiteral("Tarih aralığı ekle (yeni)"),
            QKeySequence(Qt::CTRL | Qt::Key_T));
    islem->addSeparator();
    addItem(islem, QStringLiteral("Parametre_Sil"), QStringLiteral("Parametre sil"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(islem, QStringLiteral("Tarih_Aralığı_Sil"), QStringLiteral("Tarih aralığı sil"), QKeySequence(Qt::CTRL | Qt::Key_S));
    islem->addSeparator();
    // Starts disabled and is switched on by prMenuEnabled() once a range with an earlier one
    // before it is selected.
    addItem(islem, QStringLiteral("Personel_Kartlarını_Güncelle"), QStringLiteral("Personel kartlarını güncelle"))->setEnabled(false);
    islem->addSeparator();
    addItem(islem, QStringLiteral("gvIstGetValues"), QStringLiteral("Asgari ücret istisnaları tablosunu oluştur"),
            QKeySequence(Qt::CTRL | Qt::Key_I));
    islem->addSeparator();
    addItem(islem, QStringLiteral("downloadParam"), QStringLiteral("Parametre dosyasını indir (download)"),
            QKeySequence(Qt::CTRL | Qt::Key_D));

    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    for (const ModuleMenu::SwitchItem &s : ModuleMenu::moduleSwitch()) {
        const QString key = QString::fromUtf8(s.key);
        // This module is left out of the switch list of this window.
        if (key == QStringLiteral("MDL_EBeyan"))
            continue;
        addItem(mdl, key, QString::fromUtf8(s.caption), QKeySequence(QString::fromUtf8(s.shortcut)));
    }
    mdl->addSeparator();
    // The MDL_ prefix sends these two through prMenuModuleChange() like the modules above, so they
    // too close the window first.
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"));
}

// Creates the grids, places them in panes and connects their signals. It needs the layout that
// load() sets beforehand, since the outer splitter is added to layout() near the end. The grids
// are still empty here; prInitGrid() fills them.
void FrmPrsParametre::buildGrids()
{
    prmAna_ = prmListGrid(this, QStringLiteral("GridPrmAna"), {{QStringLiteral("Kodu"), QStringLiteral("Kodu")}}, &anaGx_, this);
    prmDty_ = prmListGrid(this, QStringLiteral("GridPrmDty"),
                       {{QStringLiteral("RowID"), QStringLiteral("RowID")},
                        {QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih")},
                        {QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih")},
                        {QStringLiteral("Asgari Ücret"), QStringLiteral("Asgari Ücret")}},
                       &clsGrdDetay, this);
    prmDty_->columns().item(QStringLiteral("RowID"))->setVisible(false);
    for (const char *k : {"İlk Tarih", "Son Tarih"}) {
        GridColumn *c = prmDty_->columns().item(QString::fromUtf8(k));
        c->setFormat(QStringLiteral("dd.mm.yyyy"));
        c->setSortType(GridCodes::SortDate);
    }
    // Hidden but needed: prGvIstisnaHesapla() reads the wages of the neighbouring ranges from this
    // column without another query.
    prmDty_->columns().item(QStringLiteral("Asgari Ücret"))->setVisible(false);
    puanNoGrid_ = prmListGrid(this, QStringLiteral("GridPuanNo"),
                           {{QStringLiteral("PuanNo"), QStringLiteral("PuanNo")}, {QStringLiteral("Açıklama"), QStringLiteral("Açıklama")}},
                           &puanGx_, this);
    // Exactly three rows, where row n stands for number n; the row handler below relies on this
    // when it takes the row position as puanNo_.
    for (int n = 1; n <= 3; ++n)
        puanGx_->ubRowAdd({n, QStringLiteral("Puantaj Parametreleri")});
    (void)puanGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid

    isv_ = FirmCard::makeCard(this, QStringLiteral("GridIsv"), kPrmCardPage, false, this, &clsGrdIsv);
    for (const Field &f : kPrmCard)
        if (f.kind == FirmCard::Number)
            isv_->columns().item(QString::fromUtf8(f.field))->setTextAlignment(GridCodes::AlignRight);
    isv_->setAllowEdit(true);

    oran_ = prmListGrid(this, QStringLiteral("GridSGKOran"),
                     {{QStringLiteral("SigortaKolTip"), QStringLiteral("Sigorta Kolu")},
                      {QStringLiteral("SigortaPrimTip"), QStringLiteral("Prim Türü")},
                      {QStringLiteral("Oranİşçi"), QStringLiteral("İşçi")},
                      {QStringLiteral("Oranİşveren"), QStringLiteral("İşveren")}},
                     &clsGrdOran, this);
    puanNoGrid_->columns().item(QStringLiteral("PuanNo"))->setWidth(900);
    puanNoGrid_->columns().item(QStringLiteral("Açıklama"))->setWidth(2200);
    // The cells hold ids and show names through value lists that prInitGrid(1) fills. They can't
    // be selected because both ids are part of the WHERE clause when a rate is written.
    for (const char *k : {"SigortaKolTip", "SigortaPrimTip"}) {
        GridColumn *c = oran_->columns().item(QString::fromUtf8(k));
        c->setWidth(2400);
        c->setHasValueList(true);
        c->setReplaceValues(true);
        c->setSelectable(false);
    }
    // These column keys are also the database column names, which the rate UPDATE further down
    // puts into its SQL.
    for (const char *k : {"Oranİşçi", "Oranİşveren"}) {
        GridColumn *c = oran_->columns().item(QString::fromUtf8(k));
        c->setEditType(GridCodes::EditTextBox);
        c->setFormat(QStringLiteral("Standard"));
        c->setTextAlignment(GridCodes::AlignRight);
    }
    oran_->setAllowEdit(true);

    vrgDlm_ = prmListGrid(this, QStringLiteral("GridVrgDlm"),
                       {{QStringLiteral("Tutar Taban"), QStringLiteral("Tutar Taban")},
                        {QStringLiteral("Tutar Tavan"), QStringLiteral("Tutar Tavan")},
                        {QStringLiteral("Oran"), QStringLiteral("Oran (%)")},
                        {QStringLiteral("RowId"), QStringLiteral("RowId")}},
                       &clsGrdVrgDlm, this);
    // Carries the database id of a bracket out of sight. A value of 0 or nothing marks a line that
    // has not been stored yet.
    vrgDlm_->columns().item(QStringLiteral("RowId"))->setVisible(false);
    // The floor is never typed; it comes from the top of the bracket before it, through the column
    // default.
    vrgDlm_->columns().item(QStringLiteral("Tutar Taban"))->setSelectable(false);
    for (const char *k : {"Tutar Taban", "Tutar Tavan", "Oran"}) {
        GridColumn *c = vrgDlm_->columns().item(QString::fromUtf8(k));
        c->setEditType(GridCodes::EditTextBox);
        c->setFormat(QStringLiteral("Standard"));
        c->setTextAlignment(GridCodes::AlignRight);
    }
    vrgDlm_->setAllowEdit(true);
    vrgDlm_->setNewRowPos(1);

    gvIst_ = prmListGrid(this, QStringLiteral("GridGVistisna"),
                      {{QStringLiteral("period1"), QStringLiteral("ilk 6 ay")},
                       {QStringLiteral("period2"), QStringLiteral("son 6 ay")},
                       {QStringLiteral("gvMatrah"), QStringLiteral("GV Matrahı")},
                       {QStringLiteral("gv"), QStringLiteral("G.Vergisi")},
                       {QStringLiteral("dvMatrah"), QStringLiteral("Dv Matrahı")},
                       {QStringLiteral("dv"), QStringLiteral("D.Vergisi")}},
                      &clsGrdGvIst, this);
    // Columns count from 1 here, so 3 to 6 are the four amounts. The two period columns stay
    // read-only because they are the key under which a row is stored.
    for (int i = 3; i <= 6; ++i) {
        GridColumn *c = gvIst_->columns().item(i);
        c->setEditType(GridCodes::EditTextBox);
        c->setFormat(QStringLiteral("Standard"));
        c->setTextAlignment(GridCodes::AlignRight);
    }
    gvIst_->setAllowEdit(true);
    gvIst_->setAllowDelete(true);

    // The panes: the sets, ranges and timesheet numbers on the left, the
    // card in the middle, rates, exemptions and brackets on the right.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DPane1"));
    auto *left = new QSplitter(Qt::Vertical, split);
    left->addWidget(prmPane(left, 5, QStringLiteral("Parametre"), prmAna_));
    left->addWidget(prmPane(left, 6, QStringLiteral("Tarih Aralıkları"), prmDty_));
    left->addWidget(prmPane(left, 7, QStringLiteral("Puantaj No"), puanNoGrid_));
    left->setSizes({200, 260, 120});
    pane1_ = prmPane(split, 1, QStringLiteral("Tarih Değerleri"), isv_);
    auto *right = new QSplitter(Qt::Vertical, split);
    right->addWidget(prmPane(right, 2, QStringLiteral("Sigorta Kolları"), oran_));
    right->addWidget(prmPane(right, 3, QStringLiteral("Asgari Ücret İstisnaları"), gvIst_));
    right->addWidget(prmPane(right, 4, QStringLiteral("Vergi Dilim Oranları"), vrgDlm_));
    split->addWidget(left);
    split->addWidget(pane1_);
    split->addWidget(right);
    split->setSizes({230, 430, 470});
    layout()->addWidget(split);

    // The guard matters while lists are being filled or a selection is put back: setRow() would
    // otherwise start a save or a reload in the middle of it.
    connect(prmAna_, &GridControl::rowChanged, this, [this](int) {
        if (!loading_)
            prSetChange();
    });
    connect(prmDty_, &GridControl::rowChanged, this, [this](int) {
        if (!loading_)
            prRangeChange();
    });
    connect(puanNoGrid_, &GridControl::rowChanged, this, [this](int) {
        if (loading_)
            return;
        overlap_ = false;
        // Leaving a number first saves the card of the old one. If its dates clash and the user
        // does not give up the edit, the list goes back to the old number, with loading_ set so
        // that this handler is not entered again.
        if (cardChanged_ && !prCardSave() && !overlapGoOn(1)) {
            loading_ = true;
            puanNoGrid_->setRow(puanNo_);
            loading_ = false;
            return;
        }
        // With no current row the grid may report a position below 1, so the number is held within
        // 1 to 3, the values used in the queries.
        puanNo_ = std::clamp(puanNoGrid_->row(), 1, 3);
        prMenuEnabled();
        prGridleriYenile();
    });
    // Deleting a set or range row runs its command instead.
    connect(prmAna_, &GridControl::beforeRowDelete, this, [this](int, int, bool *cancel) {
        *cancel = true;
        MENU_ParametreSil();
    });
    connect(prmDty_, &GridControl::beforeRowDelete, this, [this](int, int, bool *cancel) {
        *cancel = true;
        // The command checks again that deletion is allowed and reloads the list itself, so the
        // grid must not remove the row on its own.
        MENU_DetaySil();
    });

    // The card: dates through the parameter date rule, every cell marks the
    // card changed; Esc outside an edit commits it.
    connect(isv_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel) {
                GridColumn *c = isv_->columns().item(colIndex);
                if (!c)
                    return;
                const QString key = c->key();
                // Only the two dates and the daily hours have an entry rule; other fields are
                // taken as typed.
                if (key != QStringLiteral("İlk Tarih") && key != QStringLiteral("Son Tarih")
                    && key != QStringLiteral("Günlük Çalışma Saati"))
                    return;
                const Field *f = prmCardField(key);
                // Both dates are read from the card as it stands before this commit and passed as
                // day numbers, so the rule can compare the typed date with the other end.
                const double first = FirmCard::stored(*prmCardField(QStringLiteral("İlk Tarih")), cardValue(QStringLiteral("İlk Tarih"))).toDouble();
                const double last = FirmCard::stored(*prmCardField(QStringLiteral("Son Tarih")), cardValue(QStringLiteral("Son Tarih"))).toDouble();
                const MdlPersonel::ParamDateCheck chk = MdlPersonel::puParamDateCheck(
                    key, f ? FirmCard::stored(*f, *value) : *value, f ? FirmCard::stored(*f, oldValue) : oldValue, first, last);
                // A refused entry is replaced by the old value and the commit goes on, so the user
                // is not held in the cell.
                if (chk.refused) {
                    *value = oldValue;
                    return;
                }
                *value = f && f->kind == FirmCard::Date && chk.value.isValid() && !chk.value.isNull()
                             ? QVariant(qx::dateOfDayNumber(chk.value.toDouble()))
                             : chk.value;
                (void)cancel;
            });
    // Marks the card for saving; nothing is written until the selection moves, a command needs the
    // stored values, Esc is pressed or the window closes.
    connect(isv_, &GridControl::afterCellCommit, this, [this](int) { cardChanged_ = true; });
    connect(clsGrdIsv, &clsGridEX::keyDownBefore, this, [this](int *key, int *) {
        // While a cell editor is open Esc keeps its usual meaning. Otherwise it is swallowed here
        // and saves the card. If the dates clash, cardChanged_ stays set, so the question comes up
        // at the next move or on closing.
        if (*key == Qt::Key_Escape && !isv_->cellEditor()) {
            *key = 0;
            overlap_ = false;
            (void)prCardSave();
        }
    });

    // Rates are written as each is left.
    connect(oran_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = oran_->columns().item(colIndex);
        if (!c)
            return;
        QString e;
        if (!ServiceDb::exec(prmDb(),
                             QStringLiteral("UPDATE PRS_ParametreDetayIsci SET [%1] = ? WHERE ParamDetayID = ? AND PuanNo = ? "
                                            "AND SigortaKolTip = ? AND SigortaPrimTip = ?")
                                 .arg(c->key()),
                             {clsGrdOran->valueC(c->key()).toDouble(), currentRange(), puanNo_,
                              clsGrdOran->valueC(QStringLiteral("SigortaKolTip")), clsGrdOran->valueC(QStringLiteral("SigortaPrimTip"))},
                             &e))
            say(QStringLiteral("Prim oranı kaydedilemedi: ") + e, qx::IconCritical);
    });

    // Brackets: a row is written only when its bounds and rate hold.
    connect(vrgDlm_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        // The grid shows no column defaults on its new line: a new bracket's
        // cells left untouched take them here, so its floor (never typed)
        // is the last top rather than 0.
        if (clsGrdVrgDlm->valueC(QStringLiteral("RowId")).toLongLong() <= 0)
            for (const char *k : {"Tutar Taban", "Tutar Tavan", "Oran"}) {
                const QString key = QString::fromUtf8(k);
                if (clsGrdVrgDlm->valueC(key).isNull())
                    clsGrdVrgDlm->setValueC(key, vrgDlm_->columns().item(key)->defaultValue());
            }
        // Empty cells read as 0 here, which for the top means an open bracket and for the rate
        // means refusal.
        const double floor = clsGrdVrgDlm->valueC(QStringLiteral("Tutar Taban")).toDouble();
        const double ceiling = clsGrdVrgDlm->valueC(QStringLiteral("Tutar Tavan")).toDouble();
        const double rate = clsGrdVrgDlm->valueC(QStringLiteral("Oran")).toDouble();
        // A top of 0 means no upper limit; otherwise the floor must lie below it. For example
        // 32000 to 70000 at 20 is accepted, while 70000 to 70000 is refused, which is what a new
        // line gives when its suggested top is left as it is. Without a selected range there is
        // nothing to attach the bracket to.
        if (!((ceiling == 0 || floor < ceiling) && rate > 0) || currentRange() <= 0) {
            *cancel = true;
            return;
        }
        qint64 id = clsGrdVrgDlm->valueC(QStringLiteral("RowId")).toLongLong();
        QString e;
        bool ok = false;
        // A line without an id is new: it gets an id first and is then inserted. A line with an id
        // is updated by that id alone.
        if (id <= 0) {
            const MdlQuxorGenel::RowId n = MdlQuxorGenel::glYeniRowID(11, ServiceDb::DbRef(prmDb()));
            ok = n.ok();
            e = n.error;
            id = n.id;
            if (ok)
                ok = ServiceDb::exec(prmDb(),
                                     QStringLiteral("INSERT INTO PRS_VergiDilimleri ( RowId, ParamDetayID, PuanNo, [Tutar Taban], "
                                                    "[Tutar Tavan], Oran ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                                     {id, currentRange(), puanNo_, floor, ceiling, rate}, &e);
            // The id goes back into the grid line, so a second edit of the same line updates it
            // instead of inserting it again.
            if (ok)
                clsGrdVrgDlm->setValueC(QStringLiteral("RowId"), id);
        } else {
            ok = ServiceDb::exec(prmDb(),
                                 QStringLiteral("UPDATE PRS_VergiDilimleri SET [Tutar Taban] = ?, [Tutar Tavan] = ?, Oran = ? "
                                                "WHERE RowId = ?"),
                                 {floor, ceiling, rate, id}, &e);
        }
        // Cancelling keeps the line in the grid as unsaved, so what was typed is not lost when the
        // database refuses it.
        if (!ok) {
            *cancel = true;
            say(QStringLiteral("Vergi dilimi kaydedilemedi: ") + e, qx::IconCritical);
        }
    });
    // A committed line may have closed the table with an open top or moved the last top, so the
    // right to add and the defaults are worked out again.
    connect(vrgDlm_, &GridControl::afterRowCommit, this, [this](bool) { prVergiDilimEkleDurum(); });
    connect(vrgDlm_, &GridControl::beforeRowDelete, this, [this](int, int sourceRow, bool *cancel) {
        // The signal counts rows from 0 and ubValues() from 1, hence the added 1.
        const qint64 id = clsGrdVrgDlm->ubValues(QStringLiteral("RowId"), sourceRow + 1).toLongLong();
        QString e;
        // A line that was never stored has no id and goes without a database call; a stored one
        // stays in the grid if its deletion fails.
        if (id > 0 && !ServiceDb::exec(prmDb(), QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE RowId = ?"), {id}, &e)) {
            *cancel = true;
            say(QStringLiteral("Vergi dilimi silinemedi: ") + e, qx::IconCritical);
        }
    });
    connect(vrgDlm_, &GridControl::rowDeleted, this, [this](int) { prVergiDilimEkleDurum(); });
    connect(vrgDlm_, &GridControl::rowChanged, this, [this](int) {
        const int rows = clsGrdVrgDlm->ubItemCount();
        // Only the last bracket may be deleted. Each floor was taken from the top before it, so
        // removing a middle line would leave a gap in the table.
        vrgDlm_->setAllowDelete(rows > 0 && vrgDlm_->row() == rows);
    });

    // Exemption edits are collected and written as one text by prGvIstisnaKaydet(), not cell by
    // cell.
    connect(gvIst_, &GridControl::afterCellCommit, this, [this](int) { gvChanged_ = true; });
    connect(gvIst_, &GridControl::rowDeleted, this, [this](int) { gvChanged_ = true; });
}

// Builds the window and fills it; returns false when the parameter database is not open. The order
// counts: the layout must exist before buildGrids() adds to it, and the menu before prInitGrid(),
// because filling the lists ends in prMenuEnabled(), which looks up the menu actions.
bool FrmPrsParametre::load()
{
    QX_TRACE("FrmPrsParametre", "Form_Load");
    const QString settings = kPrmModule + QStringLiteral("\\Servis\\Parametre");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(settings);
    buildMenu();
    buildGrids();
    finishChrome(QString());
    if (!prmDb() || !prmDb()->isOpen()) {
        say(QStringLiteral("Personel ortak parametre veritabanı açılamadı."), qx::IconCritical);
        return false;
    }
    prInitGrid(1);
    // The caller asked to start with adding a set. The flag is cleared before the command runs, so
    // the request is carried out once.
    if (ISParamEkle) {
        ISParamEkle = false;
        MENU_ParametreEkle();
    }
    prmAna_->setFocus();
    return true;
}

// Code of the selected set, or an empty string when the list is empty or has no current row.
QString FrmPrsParametre::currentSet() const
{
    return anaGx_->ubItemCount() > 0 && prmAna_->row() >= 1 ? anaGx_->valueC(QStringLiteral("Kodu")).toString() : QString();
}

// RowID of the selected range, or 0 when there is none. The refill methods take 0 as "show
// nothing" and run no query for it.
qint64 FrmPrsParametre::currentRange() const
{
    return clsGrdDetay->ubItemCount() > 0 && prmDty_->row() >= 1 ? clsGrdDetay->valueC(QStringLiteral("RowID")).toLongLong() : 0;
}

// A card field as the grid holds it, possibly not saved yet; a null value when no card is loaded.
QVariant FrmPrsParametre::cardValue(const QString &field) const
{
    return clsGrdIsv->ubItemCount() > 0 ? clsGrdIsv->valueC(field) : QVariant();
}

void FrmPrsParametre::prInitGrid(int mode)
{
    // Mode 1 (opening) reads the rates' branch and premium names; mode 0
    // (after a download) only reconnects the lists.
    if (mode == 1) {
        // The rates' branch and premium names.
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
        for (const auto &[key, sql] : {std::pair{"SigortaKolTip", "SELECT RowId, [Adı] FROM PRS_XXSigortaKolTip ORDER BY RowId"},
                                       std::pair{"SigortaPrimTip", "SELECT RowId, [Adı] FROM PRS_XXSigortaPrimTip ORDER BY RowId"}}) {
            GridColumn *c = oran_->columns().item(QString::fromUtf8(key));
            // Cleared first so that running this again does not list each name twice. Without the
            // common connection the lists stay empty.
            c->valueList().clear();
            if (common)
                for (const mdlQuxorDB::ValueListItem &v : mdlQuxorDB::puValueListItems(QString::fromUtf8(sql), common))
                    c->valueList().add(v.value, v.text);
        }
    }
    // Pending edits belong to the data read before; dropping the flags keeps the reload below from
    // writing them over what was just fetched.
    cardChanged_ = false;
    gvChanged_ = false;
    loadSets(shownSet_);
}

// Fills the set list, selects the wanted code and passes on to prSetChange(), which loads the
// rest. A code that is not found, or an empty one, selects the first set.
void FrmPrsParametre::loadSets(const QString &select)
{
    loading_ = true;
    anaGx_->ubErase();
    const ServiceDb::Rows r = ServiceDb::query(prmDb(), QStringLiteral("SELECT Kodu FROM PRS_ParametreAna ORDER BY Kodu"));
    if (!r.ok)
        say(QStringLiteral("Parametre listesi okunamadı: ") + r.error, qx::IconCritical);
    int at = 1;
    for (int i = 0; i < r.rows.size(); ++i) {
        anaGx_->ubRowAdd({r.rows.at(i).at(0)});
        if (r.rows.at(i).at(0).toString() == select)
            at = i + 1;
    }
    (void)anaGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (!r.rows.isEmpty())
        prmAna_->setRow(at);
    loading_ = false;
    // Cleared so prSetChange() does not take the set for one already shown. This must come after
    // the loop above: prInitGrid() passes shownSet_ itself by reference as select, and clearing it
    // earlier would wipe the code being looked for.
    shownSet_.clear();
    prSetChange();
}

// Fills the range list of the selected set and then shows one range. A range has a row per
// timesheet number under the same RowID, so reading number 1 lists each range once.
void FrmPrsParametre::loadRanges(bool toLast, qint64 select)
{
    loading_ = true;
    clsGrdDetay->ubErase();
    const QString code = currentSet();
    int at = 0;
    if (!code.isEmpty()) {
        const ServiceDb::Rows r = ServiceDb::query(
            prmDb(), QStringLiteral("SELECT RowID, [İlk Tarih], [Son Tarih], [Asgari Ücret] FROM PRS_ParametreDetay WHERE PuanNo = 1 "
                                  "AND ParametreKodu = ? ORDER BY [İlk Tarih]"),
            {code});
        if (!r.ok)
            say(QStringLiteral("Tarih aralıkları okunamadı: ") + r.error, qx::IconCritical);
        for (int i = 0; i < r.rows.size(); ++i) {
            const QVariantList &row = r.rows.at(i);
            // The dates are turned into real dates before they go into the grid, whatever form the
            // database returns them in.
            clsGrdDetay->ubRowAdd({row.at(0), MdlPersonel::prTarihDegeri(row.at(1)), MdlPersonel::prTarihDegeri(row.at(2)), row.at(3)});
            if (row.at(0).toLongLong() == select)
                at = i + 1;
        }
    }
    (void)clsGrdDetay->rebindEX();  // unbound rows of its own: a failure was named by the grid
    const int n = clsGrdDetay->ubItemCount();
    // The wanted RowID wins; if it is not in the list, the last or the first range is taken
    // depending on toLast. With four ranges, no match and toLast set, row 4 is selected, the
    // latest one because the query sorts by first date.
    if (n > 0)
        prmDty_->setRow(at > 0 ? at : toLast ? n : 1);
    loading_ = false;
    // currentRange() returns a stored id or 0, so -1 matches neither and prRangeChange() runs even
    // for an empty list, which is what clears the detail grids.
    shownRange_ = -1;
    prRangeChange();
}

// Reacts to a newly selected set. The grid has already moved when this runs, so the card is saved
// through shownSet_ and shownRange_, which are updated only afterwards.
void FrmPrsParametre::prSetChange()
{
    // The same set again needs no work. An empty shownSet_ is let through, so that an empty list
    // still clears the ranges below it.
    if (currentSet() == shownSet_ && !shownSet_.isEmpty())
        return;
    overlap_ = false;
    if (cardChanged_ && !prCardSave() && !overlapGoOn(0)) {
        // The user stays with the clashing dates: the old set is selected again, with loading_ set
        // so that this does not count as another change.
        loading_ = true;
        for (int r = 1; r <= anaGx_->ubItemCount(); ++r)
            if (anaGx_->valueRC(r, QStringLiteral("Kodu")).toString() == shownSet_)
                prmAna_->setRow(r);
        loading_ = false;
        return;
    }
    shownSet_ = currentSet();
    // While the program is quitting nothing more is loaded.
    if (MdlCtlForm::puQuit_bln())
        return;
    loadRanges(true);
    prMenuEnabled();
}

// Reacts to a newly selected range: writes the exemptions and the card of the range being left,
// then shows the new one. Both writes go to shownRange_, so it must not be set to the new id
// before they are done.
void FrmPrsParametre::prRangeChange()
{
    if (currentRange() == shownRange_)
        return;
    (void)prGvIstisnaKaydet();
    overlap_ = false;
    if (cardChanged_ && !prCardSave() && !overlapGoOn(1)) {
        loading_ = true;
        for (int r = 1; r <= clsGrdDetay->ubItemCount(); ++r)
            if (clsGrdDetay->valueRC(r, QStringLiteral("RowID")).toLongLong() == shownRange_)
                prmDty_->setRow(r);
        loading_ = false;
        // The title is set again from the card, which still shows the range that was kept.
        prDpaneCaptionChange();
        return;
    }
    shownRange_ = currentRange();
    prMenuEnabled();
    if (MdlCtlForm::puQuit_bln())
        return;
    prGridleriYenile();
}

// Sets which commands and row deletions are allowed for the current selection. Sets are added and
// deleted, and ranges deleted, only from number 1.
void FrmPrsParametre::prMenuEnabled()
{
    const int rows = clsGrdDetay->ubItemCount();
    const int row = prmDty_->row();
    const bool one = puanNo_ == 1;
    action(QStringLiteral("Yeni_Parametre_Ekle"))->setEnabled(one);
    action(QStringLiteral("Yeni_Tarih_Aralığı_Ekle"))->setEnabled(!currentSet().isEmpty());
    action(QStringLiteral("Parametre_Sil"))->setEnabled(one && !currentSet().isEmpty());
    bool rangeDelete = one && rows > 0;
    const int month = MdlQuxorGenel::MinMaxDate().month;
    // Example: with March as the working month the day tested is 1 March, so a range from 1
    // January to 30 June can't be deleted but the ranges before and after it can. A month outside
    // 1 to 12 skips the test.
    if (rangeDelete && month >= 1 && month <= 12) {
        // The range that holds the working month stays.
        const double d = qx::dayNumber(QDate(mdlQuxorDB::puYil_int(), month, 1));
        const double first = qx::dayNumber(prmRangeDate(clsGrdDetay->valueC(QStringLiteral("İlk Tarih"))));
        const double last = qx::dayNumber(prmRangeDate(clsGrdDetay->valueC(QStringLiteral("Son Tarih"))));
        rangeDelete = d < first || d > last;
    }
    action(QStringLiteral("Tarih_Aralığı_Sil"))->setEnabled(rangeDelete);
    prmDty_->setAllowDelete(rangeDelete);
    prmAna_->setAllowDelete(one && !currentSet().isEmpty());
    // The update compares a range with the one before it, so the first range has nothing to offer.
    action(QStringLiteral("Personel_Kartlarını_Güncelle"))->setEnabled(rows > 1 && row > 1);
    const QDate first = rows > 0 ? prmRangeDate(clsGrdDetay->valueC(QStringLiteral("İlk Tarih"))) : QDate();
    // The exemption table is built per half-year, so the range must start on 1 January or 1 July;
    // one starting on 1 March leaves the command off.
    const bool halfStart = first.isValid() && (first.month() == 1 || first.month() == 7) && first.day() == 1;
    (void)MdlPersonel::puGvIstisnaBasla();
    // The year must also lie within the limits the exemption module reports; its start routine is
    // called just before they are read.
    action(QStringLiteral("gvIstGetValues"))
        ->setEnabled(halfStart && first.year() >= MdlPersonel::puGvIstisnaIlkYil_int()
                     && first.year() <= MdlPersonel::puGvIstisnaSonYil_int());
}

// Refills the four detail grids for the current range and number, then decides which dates may be
// edited and sets the pane title.
void FrmPrsParametre::prGridleriYenile()
{
    (void)vrgDlm_->endCellEdit(true);
    if (vrgDlm_->dataChanged() && !vrgDlm_->commitCurrentRow())
        vrgDlm_->cancelRowEdit();
    // The card comes first because it also reads the exemption text into gvText_, which
    // prGvIstisnaYenile() turns into rows.
    prIsvYenile();
    prVergiDilimYenile();
    prSgkOranYenile();
    prGvIstisnaYenile();
    const int rows = clsGrdDetay->ubItemCount();
    const int row = prmDty_->row();
    // Just the outer ends of the chain of ranges can be changed: the first date on the first range
    // and the last date on the last one. Inner borders stay fixed, so neighbours keep meeting.
    // With one range both dates are open. The dates are shared by the three numbers, so they are
    // edited on number 1.
    clsGrdIsv->setColSelectable(QStringLiteral("İlk Tarih"), rows > 0 && row == 1 && puanNo_ == 1);
    clsGrdIsv->setColSelectable(QStringLiteral("Son Tarih"), rows > 0 && row == rows && puanNo_ == 1);
    prDpaneCaptionChange();
}

void FrmPrsParametre::prIsvYenile()
{
    cardChanged_ = false;
    const qint64 id = currentRange();
    ServiceDb::Rows r;
    if (id > 0) {
        // All columns are read because the card is filled by column name and the exemption text
        // sits in the same row.
        r = ServiceDb::query(prmDb(), QStringLiteral("SELECT * FROM PRS_ParametreDetay WHERE PuanNo = ? AND RowID = ?"), {puanNo_, id});
        if (!r.ok)
            say(QStringLiteral("Parametre değerleri okunamadı: ") + r.error, qx::IconCritical);
    }
    clsGrdIsv->ubErase();
    // Emptied before the test below, so a range without a row does not go on showing the
    // exemptions of the one before.
    gvText_.clear();
    if (r.rows.isEmpty()) {
        (void)clsGrdIsv->rebindEX();
        isv_->setEnabled(false);
        return;
    }
    isv_->setEnabled(true);
    // The index is -1 when the database has no such column; the text then stays empty.
    const int gv = int(r.columns.indexOf(QStringLiteral("fld_00_gvIstisnaæ")));
    if (gv >= 0)
        gvText_ = r.rows.front().at(gv).toString();
    FirmCard::fill(clsGrdIsv, isv_, kPrmCardPage, r.columns, &r.rows.front(), nullptr);
    // Reset once more after the fill, so that filling the card never counts as an edit.
    cardChanged_ = false;
}

// Shows the rates of the insurance branches that apply at the start of the range. The branch and
// type names come from the common connection and the rates from the parameter one, so their ids
// are read first and put into the rate query instead of being joined.
void FrmPrsParametre::prSgkOranYenile()
{
    clsGrdOran->ubErase();
    const qint64 id = currentRange();
    if (id > 0) {
        const QDate first = prmRangeDate(clsGrdDetay->valueC(QStringLiteral("İlk Tarih")));
        // The word is searched inside the branch's marker column with LIKE, so a branch marked
        // with both words shows up for either period.
        const QString when = MdlPersonel::pu5510after_bln(qx::dayNumber(first)) ? QStringLiteral("after") : QStringLiteral("before");
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
        QStringList branches, types;
        if (common) {
            const ServiceDb::Rows b = ServiceDb::query(
                common, QStringLiteral("SELECT RowId FROM PRS_XXSigortaKolTip WHERE fld_00_5510æ LIKE ? ORDER BY RowId"),
                {QLatin1Char('%') + when + QLatin1Char('%')});
            const ServiceDb::Rows t =
                ServiceDb::query(common, QStringLiteral("SELECT RowId FROM PRS_XXSigortaPrimTip ORDER BY RowId"));
            for (const QVariantList &row : b.rows)
                branches << QString::number(row.at(0).toLongLong());
            for (const QVariantList &row : t.rows)
                types << QString::number(row.at(0).toLongLong());
        }
        // An empty list would give "IN ( )", which is not valid SQL. Ids 1 and 2, for example,
        // become "IN ( 1,2 )".
        if (!branches.isEmpty() && !types.isEmpty()) {
            // The lists are numbers read just above, never typed text.
            const ServiceDb::Rows r = ServiceDb::query(
                prmDb(),
                QStringLiteral("SELECT SigortaKolTip, SigortaPrimTip, [Oranİşçi], [Oranİşveren] FROM PRS_ParametreDetayIsci "
                               "WHERE ParamDetayID = ? AND PuanNo = ? AND SigortaKolTip IN ( %1 ) AND SigortaPrimTip IN ( %2 ) "
                               "ORDER BY SigortaKolTip, SigortaPrimTip")
                    .arg(branches.join(u','), types.join(u',')),
                {id, puanNo_});
            if (!r.ok)
                say(QStringLiteral("Prim oranları okunamadı: ") + r.error, qx::IconCritical);
            // The query names its columns in the order of the grid columns, so a row can be added
            // as it is; changing one order means changing the other.
            for (const QVariantList &row : r.rows)
                clsGrdOran->ubRowAdd(row);
        }
    }
    (void)clsGrdOran->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

// Reads the brackets of the range and number. They are sorted by id because the methods below
// treat the last row as the top bracket; the selected columns follow the order of the grid
// columns.
void FrmPrsParametre::prVergiDilimYenile()
{
    clsGrdVrgDlm->ubErase();
    const qint64 id = currentRange();
    if (id > 0) {
        const ServiceDb::Rows r = ServiceDb::query(
            prmDb(), QStringLiteral("SELECT [Tutar Taban], [Tutar Tavan], Oran, RowId FROM PRS_VergiDilimleri WHERE ParamDetayID = ? "
                                  "AND PuanNo = ? ORDER BY RowId"),
            {id, puanNo_});
        if (!r.ok)
            say(QStringLiteral("Vergi dilimleri okunamadı: ") + r.error, qx::IconCritical);
        for (const QVariantList &row : r.rows)
            clsGrdVrgDlm->ubRowAdd(row);
    }
    (void)clsGrdVrgDlm->rebindEX();  // unbound rows of its own: a failure was named by the grid
    vrgDlm_->setEnabled(id > 0);
    prVergiDilimEkleDurum();
}

// Works out whether a bracket can be added or deleted and refreshes the defaults. It has to run
// after each change to the bracket rows.
void FrmPrsParametre::prVergiDilimEkleDurum()
{
    const int rows = clsGrdVrgDlm->ubItemCount();
    const GridColumn *top = vrgDlm_->columns().item(QStringLiteral("Tutar Tavan"));
    // An open top bracket (Tutar Tavan 0) ends the table.
    const bool open = rows > 0 && clsGrdVrgDlm->ubValues(QStringLiteral("Tutar Tavan"), rows).toDouble() == 0;
    vrgDlm_->setAllowAddNew(!open && currentRange() > 0);
    // Only the shown text becomes the infinity sign; the cell keeps its 0, which the tests here
    // and in the commit check depend on.
    for (int r = 1; r <= rows; ++r)
        if (clsGrdVrgDlm->ubValues(QStringLiteral("Tutar Tavan"), r).toDouble() == 0)
            vrgDlm_->setDisplayText(r, top, QString(QChar(0x221E)));
    vrgDlm_->setToolTip(open ? QStringLiteral("Sonsuz") : QString());
    vrgDlm_->setAllowDelete(rows > 0 && vrgDlm_->row() == rows);
    prVergiDilimDefault();
}

// Example: after 32000 to 70000 at 20 a new line starts with floor 70000, top 70000 and rate 25.
// The user then raises the top or sets it to 0 for an open end. In an empty table floor and top
// have no default and the rate is 5.
void FrmPrsParametre::prVergiDilimDefault()
{
    // A new bracket starts where the last ends, five points above its rate.
    const int rows = clsGrdVrgDlm->ubItemCount();
    const QVariant lastTop = rows > 0 ? clsGrdVrgDlm->ubValues(QStringLiteral("Tutar Tavan"), rows) : QVariant();
    const double lastRate = rows > 0 ? clsGrdVrgDlm->ubValues(QStringLiteral("Oran"), rows).toDouble() : 0;
    vrgDlm_->columns().item(QStringLiteral("Tutar Taban"))->setDefaultValue(lastTop);
    vrgDlm_->columns().item(QStringLiteral("Tutar Tavan"))->setDefaultValue(lastTop);
    vrgDlm_->columns().item(QStringLiteral("Oran"))->setDefaultValue(lastRate + 5);
}

// Turns the stored exemption text in gvText_ into grid rows, two period numbers as the key and
// four amounts. Text that can't be read leaves the grid empty.
void FrmPrsParametre::prGvIstisnaYenile()
{
    gvChanged_ = false;
    clsGrdGvIst->ubErase();
    MdlPersonel::GvIstisnaSatirlar rows;
    QString error;
    if (MdlPersonel::puGvIstisnaOku(gvText_, &rows, &error)) {
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            clsGrdGvIst->ubRowAdd({it.key().first, it.key().second, it.value().gvMatrah, it.value().gv, it.value().dvMatrah,
                                   it.value().dv});
    }
    (void)clsGrdGvIst->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

// Calculates the exemption table from the values on screen, edits not yet saved included, and puts
// it into the grid. Nothing is written here; gvChanged_ leaves that to prGvIstisnaKaydet().
void FrmPrsParametre::prGvIstisnaHesapla()
{
    using namespace MdlPersonel;
    const int row = prmDty_->row();
    const int rows = clsGrdDetay->ubItemCount();
    if (rows <= 0)
        return;
    GvIstisnaGirdi in;
    in.ilkTarih = prmRangeDate(clsGrdDetay->valueC(QStringLiteral("İlk Tarih")));
    in.asgariUcret = cardValue(QStringLiteral("Asgari Ücret")).toDouble();
    // The wages of the ranges before and after come from the hidden list column; 0 stands for a
    // neighbour that does not exist.
    in.oncekiAsgariUcret = row > 1 ? clsGrdDetay->valueRC(row - 1, QStringLiteral("Asgari Ücret")).toDouble() : 0;
    in.sonrakiAsgariUcret = row < rows ? clsGrdDetay->valueRC(row + 1, QStringLiteral("Asgari Ücret")).toDouble() : 0;
    in.damgaOran = cardValue(QStringLiteral("Damga Vergisi")).toDouble();
    (void)puGvIstisnaBasla();
    in.yillar = {puGvIstisnaIlkYil_int(), puGvIstisnaSonYil_int()};
    // The values on screen: the employee rates of branch 1 and the brackets.
    for (int r = 1; r <= clsGrdOran->ubItemCount(); ++r)
        if (clsGrdOran->ubValues(QStringLiteral("SigortaKolTip"), r).toInt() == 1)
            in.iscOranToplam += clsGrdOran->ubValues(QStringLiteral("Oranİşçi"), r).toDouble();
    for (int r = 1; r <= clsGrdVrgDlm->ubItemCount(); ++r)
        in.dilimler.append(VergiDilim{clsGrdVrgDlm->ubValues(QStringLiteral("Tutar Taban"), r).toDouble(),
                                      clsGrdVrgDlm->ubValues(QStringLiteral("Tutar Tavan"), r).toDouble(),
                                      clsGrdVrgDlm->ubValues(QStringLiteral("Oran"), r).toDouble()});
    qx::formats::CsvTable t = puGvIstisnaBosTablo();
    QString error;
    if (!puGvIstisnaHesapla_obj(in, t, &error)) {
        say(error, qx::IconCritical);
        return;
    }
    // An empty result leaves the present table alone instead of clearing it.
    if (t.rowCount() == 0)
        return;
    clsGrdGvIst->ubErase();
    for (int r = 0; r < t.rowCount(); ++r) {
        QVariantList v;
        // The first two columns are whole period numbers and the other four are amounts, the same
        // split as when the table is written.
        for (int c = 0; c < 6; ++c)
            v << (c < 2 ? QVariant(t.cell(r, c).toInt()) : QVariant(t.cell(r, c).toDouble()));
        clsGrdGvIst->ubRowAdd(v);
    }
    (void)clsGrdGvIst->rebindEX();
    gvChanged_ = true;
}

// Writes the exemption grid as one text into the row of the shown range and number. Returns true
// when there is nothing to write: no edit, no shown range (0 or -1) or no card.
bool FrmPrsParametre::prGvIstisnaKaydet()
{
    if (!gvChanged_ || shownRange_ <= 0 || clsGrdIsv->ubItemCount() == 0)
        return true;
    (void)gvIst_->endCellEdit(true);
    qx::formats::CsvTable t = MdlPersonel::puGvIstisnaBosTablo();
    // Grid rows and columns count from 1 and table cells from 0. Amounts are written with two
    // decimals and a point whatever the system language, so 1234.5 becomes "1234.50".
    for (int r = 1; r <= clsGrdGvIst->ubItemCount(); ++r)
        for (int c = 1; c <= 6; ++c) {
            const QVariant v = clsGrdGvIst->ubValues(gvIst_->columns().item(c)->key(), r);
            t.setCell(r - 1, c - 1, c <= 2 ? QString::number(v.toInt()) : QString::number(v.toDouble(), 'f', 2));
        }
    const QString xml = MdlPersonel::puGvIstisnaYaz_str(t);
    gvText_ = xml;
    QString e;
    // Uses shownRange_ because the list selection may already be on another range.
    if (!ServiceDb::exec(prmDb(), QStringLiteral("UPDATE PRS_ParametreDetay SET fld_00_gvIstisnaæ = ? WHERE RowID = ? AND PuanNo = ?"),
                         {xml, shownRange_, puanNo_}, &e)) {
        say(QStringLiteral("Asgari ücret istisna tablosu kaydedilemedi: ") + e, qx::IconCritical);
        // gvChanged_ stays set after a failure, so the next call tries again.
        return false;
    }
    gvChanged_ = false;
    return true;
}

// Saves the card if it was changed. False means the dates clash with another range, or that this
// could not be checked, and the caller must then ask through overlapGoOn() or stay. The open cell
// is committed first, which sets cardChanged_ for a value still being typed.
bool FrmPrsParametre::prCardSave()
{
    (void)isv_->endCellEdit(true);
    if (!cardChanged_ || clsGrdIsv->ubItemCount() == 0)
        return true;
    // The shown set and range are used, not the selected ones, since the selection has usually
    // moved by now.
    const qint64 id = shownRange_;
    const QString code = shownSet_;
    const double first = FirmCard::stored(*prmCardField(QStringLiteral("İlk Tarih")), cardValue(QStringLiteral("İlk Tarih"))).toDouble();
    const double last = FirmCard::stored(*prmCardField(QStringLiteral("Son Tarih")), cardValue(QStringLiteral("Son Tarih"))).toDouble();
    // The dates can be edited on number 1 alone, so the other numbers skip the check.
    if (puanNo_ == 1) {
        // Dates overlapping another range of the same set hold the card.
        bool ok = false;
        // Counts the other ranges of the set that contain the new first day or the new last day.
        // If another range runs from 1 January to 30 June and this one now starts on 1 June, that
        // start falls inside it, the count is 1 and the save is held back.
        const int n = ServiceDb::value(prmDb(),
                                       QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreDetay WHERE PuanNo = 1 AND ParametreKodu = ? "
                                                      "AND RowID <> ? AND ( ( [İlk Tarih] <= ? AND [Son Tarih] >= ? ) OR "
                                                      "( [İlk Tarih] <= ? AND [Son Tarih] >= ? ) )"),
                                       {code, id, first, first, last, last}, 0, 0, &ok)
                          .toInt();
        // A failed count is handled like a clash, so dates that could not be checked are not
        // written.
        if (!ok || n > 0) {
            overlap_ = true;
            return false;
        }
    }
    QStringList sets;
    QVariantList values;
    // The column list and the values are built in the same pass over the card table, so the
    // placeholders and the values keep the same order.
    for (const Field &f : kPrmCard) {
        if (!*f.field || f.kind == FirmCard::Heading)
            continue;
        sets << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(f.field));
        values << FirmCard::stored(f, cardValue(QString::fromUtf8(f.field)));
    }
    // The two WHERE values come last, as their placeholders do.
    values << id << puanNo_;
    ServiceDb::Transaction tx(prmDb());
    QString e;
    // The first statement writes the card of this number; the second gives the rows of all numbers
    // of the range the same dates. They share a transaction, because one without the other would
    // leave the numbers with different dates.
    bool ok = tx.isActive()
              && ServiceDb::exec(prmDb(), QStringLiteral("UPDATE PRS_ParametreDetay SET %1 WHERE RowID = ? AND PuanNo = ?").arg(sets.join(QStringLiteral(", "))),
                                 values, &e)
              && ServiceDb::exec(prmDb(), QStringLiteral("UPDATE PRS_ParametreDetay SET [İlk Tarih] = ?, [Son Tarih] = ? WHERE RowID = ?"),
                                 {first, last, id}, &e)
              && tx.commit();
    if (!ok) {
        // An empty statement error means that opening or committing the transaction failed, so its
        // own message is shown.
        say(QStringLiteral("Parametre değerleri kaydedilemedi: ") + (e.isEmpty() ? tx.error() : e), qx::IconCritical);
        return true;  // not an overlap: the card is reloaded from what is stored
    }
    cardChanged_ = false;
    // The range list shows the stored dates and wage.
    for (int r = 1; r <= clsGrdDetay->ubItemCount(); ++r)
        if (clsGrdDetay->valueRC(r, QStringLiteral("RowID")).toLongLong() == id) {
            clsGrdDetay->setUbValues(QStringLiteral("İlk Tarih"), r, qx::dateOfDayNumber(first));
            clsGrdDetay->setUbValues(QStringLiteral("Son Tarih"), r, qx::dateOfDayNumber(last));
            // The list was filled from the rows of number 1, so a wage saved for another number
            // must not replace the one shown.
            if (puanNo_ == 1)
                clsGrdDetay->setUbValues(QStringLiteral("Asgari Ücret"), r, cardValue(QStringLiteral("Asgari Ücret")));
        }
    return true;
}

// Asks whether to go on although the dates clash and returns true when the edit may be dropped.
// kind picks the wording: 0 for changing the set, 1 for moving to another record, 2 for closing
// the window; other values would read past the table.
bool FrmPrsParametre::overlapGoOn(int kind)
{
    static const char *const lines[3][3] = {
        {"Girmiş Olduğunuz Tarih Aralığı, Varolan Diğer Tarih Aralıkları İle Çakışıyor!",
         "Şu An Başka Bir Parametreye Geçerseniz, Yapmış Olduğunuz Değişiklikler İptal Edilir.", "Devam Etmek İstiyor musunuz?"},
        {"Girmiş Olduğunuz Tarih Aralığı, varolan diğer tarih aralıkları ile çakışıyor!",
         "Şu an başka bir kayıta geçerseniz, yapmış olduğunuz değişiklikler iptal edilir.", "Devam etmek istiyormusunuz?"},
        {"Girmiş Olduğunuz Tarih Aralığı, Varolan Diğer Tarih Aralıkları İle Çakışıyor!",
         "Eğer Pencereyi Kapatırsanız, Yapmış Olduğunuz Değişiklikler İptal Edilir.", "Devam Etmek İstiyor musunuz?"}};
    qx::MessageRequest ask;
    ask.text = QString::fromUtf8(lines[kind][0]) + u'\n' + QString::fromUtf8(lines[kind][1]) + u'\n' + QString::fromUtf8(lines[kind][2]);
    ask.title = QStringLiteral("UYARI");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconCritical;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    // Without this the next move would try to save the refused dates again.
    cardChanged_ = false;  // the refused edit is dropped
    overlap_ = false;
    return true;
}

// Puts the card's dates and number into the pane title, for example "[01.01.2022] - [30.06.2022]
// Tarihli 1. Parametre Değerleri"; without a card the plain title returns.
void FrmPrsParametre::prDpaneCaptionChange()
{
    if (clsGrdIsv->ubItemCount() == 0) {
        pane1_->setTitle(QStringLiteral("Tarih Değerleri"));
        return;
    }
    pane1_->setTitle(QStringLiteral("[%1] - [%2] Tarihli %3. Parametre Değerleri")
                         .arg(prmDateText(FirmCard::stored(*prmCardField(QStringLiteral("İlk Tarih")), cardValue(QStringLiteral("İlk Tarih")))),
                              prmDateText(FirmCard::stored(*prmCardField(QStringLiteral("Son Tarih")), cardValue(QStringLiteral("Son Tarih")))))
                         .arg(puanNo_));
}

// Like the two functions below, this reads grids and so needs load() to have run.
int FrmPrsParametre::rangeCount() const { return clsGrdDetay->ubItemCount(); }

int FrmPrsParametre::exemptionRows() const { return clsGrdGvIst->ubItemCount(); }

QRect FrmPrsParametre::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, isv_, field); }

// Adds a set. The prompt is handed over as a function, so the adding routine can ask for the code
// with a suggested text while the window stays the owner of the title.
void FrmPrsParametre::MENU_ParametreEkle()
{
    QString code, error;
    const auto ask = [this](const QString &def) {
        bool cancelled = false;
        return MdlWQForm::gInputBox(QStringLiteral("Parametre Kodu"), windowTitle(), def, 0, QStringLiteral("Standard"), cancelled);
    };
    const MdlPersonel::ParametreEkle r = MdlPersonel::prParametreEkle(ask, &code, &error);
    if (r == MdlPersonel::ParametreEkle::Hata)
        say(error, qx::IconCritical);
    // The list is reloaded with the new code selected. A result that is neither an error nor an
    // added set leaves everything as it was.
    if (r == MdlPersonel::ParametreEkle::Eklendi)
        loadSets(code);
}

// Adds a range to the selected set. Pending card and exemption edits are settled first, because
// the reload at the end reads the grids from the database again.
void FrmPrsParametre::MENU_DetayEkle()
{
    const QString code = currentSet();
    if (code.isEmpty())
        return;
    overlap_ = false;
    if (cardChanged_ && !prCardSave() && !overlapGoOn(1))
        return;
    (void)prGvIstisnaKaydet();
    qint64 id = 0;
    QString error;
    if (!MdlPersonel::prDetayEkle(code, QDate::currentDate().year(), &id, &error)) {
        say(error, qx::IconCritical);
        return;
    }
    // The new id selects the added range; the last one is taken if it is not in the list.
    loadRanges(true, id);
}

void FrmPrsParametre::MENU_ParametreSil()
{
    const QString code = currentSet();
    if (code.isEmpty())
        return;
    QString error;
    if (MdlPersonel::prParametreSil_bln(code, &error)) {
        // The pending edit belongs to the deleted set and must not be saved by the reload.
        cardChanged_ = false;
        // A false result without an error text passes silently, so nothing is reloaded and nothing
        // is said.
        loadSets();
    } else if (!error.isEmpty())
        say(error, qx::IconCritical);
}

void FrmPrsParametre::MENU_DetaySil()
{
    // Deleting the row in the grid ends here too, so the state worked out by prMenuEnabled() is
    // tested again and not just relied on in the menu.
    if (!action(QStringLiteral("Tarih_Aralığı_Sil"))->isEnabled())
        return;
    const qint64 id = currentRange();
    if (id <= 0)
        return;
    QString error;
    if (MdlPersonel::prDetaySil_bln(id, &error)) {
        // Both flags are dropped because their row no longer exists; the list then moves to the
        // last range.
        cardChanged_ = false;
        gvChanged_ = false;
        loadRanges(true);
    } else if (!error.isEmpty())
        say(error, qx::IconCritical);
}

// Returns the function that asks which wages to update, by reference to one static object, so a
// caller can put another function in its place for the whole program.
FrmPrsParametre::OptionChooser &FrmPrsParametre::optionChooser()
{
    static OptionChooser chooser = [](QWidget *owner, bool &asgari, bool &taban, bool &tavan) {
        // The selection tool's "Parametre Güncelleme" card of three boxes.
        FrmPrsRaporTool t(owner);
        t.formType = 4;
        t.SBarCaption = QStringLiteral("Brüt Ücretli Personel");
        // A tool that could not load counts as no choice, the same as leaving it without
        // confirming.
        if (!t.load())
            return false;
        (void)t.runModal();
        if (!t.Tamama_Basildi || MdlCtlForm::puQuit_bln())
            return false;
        asgari = t.cGrid()->valueC(QStringLiteral("Asgari Ücret")).toBool();
        taban = t.cGrid()->valueC(QStringLiteral("Taban Ücret")).toBool();
        tavan = t.cGrid()->valueC(QStringLiteral("Tavan Ücret")).toBool();
        // Confirming with no box ticked also returns false, so the update does not start with
        // nothing to do.
        return asgari || taban || tavan;
    };
    return chooser;
}

bool FrmPrsParametre::prIsciKartGuncelleTipi_bln(bool &asgari, bool &taban, bool &tavan)
{
    return optionChooser()(this, asgari, taban, tavan);
}

// Carries a change of minimum wage, floor or ceiling from the previous range over to the employee
// cards. It compares the stored figures of the two ranges, lets the user choose which to apply and
// runs the update with a progress bar.
void FrmPrsParametre::prIsciKartGuncelle()
{
    using namespace MdlPersonel;
    // The figures are read from the database below, so the card must be stored first; dates that
    // clash stop the command.
    if (!prCardSave())
        return;
    const int row = prmDty_->row();
    if (row <= 1 || !action(QStringLiteral("Personel_Kartlarını_Güncelle"))->isEnabled())
        return;
    const qint64 now = currentRange(), before = clsGrdDetay->valueRC(row - 1, QStringLiteral("RowID")).toLongLong();
    const auto figures = [&](qint64 id, double *a, double *t, double *c) {
        const ServiceDb::Rows r = ServiceDb::query(
            prmDb(), QStringLiteral("SELECT [Asgari Ücret], [SSK Taban], [SSK Tavan] FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = ?"),
            {id, puanNo_});
        // A missing row counts as three zeros, not as an error; only a failed query makes this
        // return false.
        const QVariantList v = r.rows.isEmpty() ? QVariantList{0, 0, 0} : r.rows.front();
        *a = v.at(0).toDouble();
        *t = v.at(1).toDouble();
        *c = v.at(2).toDouble();
        return r.ok;
    };
    KartGuncelle in;
    in.code = currentSet();
    in.puanNo = puanNo_;
    in.first = qx::dayNumber(prmRangeDate(clsGrdDetay->valueC(QStringLiteral("İlk Tarih"))));
    in.last = qx::dayNumber(prmRangeDate(clsGrdDetay->valueC(QStringLiteral("Son Tarih"))));
    in.year = qx::dateOfDayNumber(in.first).year();
    if (!figures(now, &in.asgari1, &in.taban1, &in.tavan1) || !figures(before, &in.asgari0, &in.taban0, &in.tavan0)) {
        say(QStringLiteral("Parametre değerleri okunamadı."), qx::IconCritical);
        return;
    }
    // With all three figures equal there is nothing to carry over, and the user is told so instead
    // of being shown the choice.
    if (in.asgari0 == in.asgari1 && in.taban0 == in.taban1 && in.tavan0 == in.tavan1) {
        say(QStringLiteral("Bu tarih aralığının asgari ücret, taban ve tavan ücreti bir önceki aralıkla aynı; güncellenecek "
                           "personel kartı yok."),
            qx::IconInformation);
        return;
    }
    // Starts from the figures that really differ; the chooser gets these by reference and replaces
    // them with the user's choice.
    in.asgari = in.asgari0 != in.asgari1;
    in.taban = in.taban0 != in.taban1;
    in.tavan = in.tavan0 != in.tavan1;
    const double hours = mdlOlmazsaOlmaz::gTime_To_Double(cardValue(QStringLiteral("Günlük Çalışma Saati")).toString());
    // Daily hours that are empty or come out as 0 are replaced by 7.5.
    in.dailyHours = hours > 0 ? hours : 7.5;
    if (!prIsciKartGuncelleTipi_bln(in.asgari, in.taban, in.tavan))
        return;
    QStringList notes;
    bool ran = false;
    {
        // The block ends the busy cursor before the message with the notes is shown.
        WindowKit::BusyCursor busy;
        CtlForm *f = chrome_->form();
        f->setProgress_Val(0);
        f->setProgress_Visible(true);
        ran = prIsciKartGuncelle2(
            in,
            [f](int done, int count) {
                f->setProgress_MaxVal(count);
                f->setProgress_Val(done);
            },
            &notes);
        f->setProgress_Visible(false);
    }
    if (ran && !notes.isEmpty()) {
        qx::MessageRequest m;
        m.text = notes.join(u'\n');
        m.title = QStringLiteral("DİKKAT !");
        m.icon = qx::IconExclamation;
        (void)qx::showMessage(m);
    }
}

// Fetches the parameter file and reloads the window. Pending edits are settled before the
// download, because prInitGrid() drops the changed flags without saving.
void FrmPrsParametre::MENU_Download()
{
    overlap_ = false;
    if (cardChanged_ && !prCardSave() && !overlapGoOn(1))
        return;
    (void)prGvIstisnaKaydet();
    int r = 0;
    {
        WindowKit::BusyCursor busy;
        r = MdlPersonel::prDownloadParam();
    }
    // Both 1 and -1 lead to a reload; after other results the lists stay as they are.
    if (r == 1 || r == -1)
        prInitGrid(0);
}

// The one way out of the window, used by reject() and by the module switch. Returns false when the
// user would rather stay with clashing dates, and the window then remains open.
bool FrmPrsParametre::prFormClosed()
{
    bool ok = false;
    const int sets = ServiceDb::value(prmDb(), QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna"), {}, 0, 0, &ok).toInt();
    bool ok2 = false;
    // Counts the sets without any range. The inner query leaves out null codes because a single
    // null in the list would make NOT IN true for no row, and the count would then be 0 whatever
    // the data.
    const int bare = ServiceDb::value(prmDb(), QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna WHERE Kodu NOT IN ( SELECT "
                                                            "ParametreKodu FROM PRS_ParametreDetay WHERE ParametreKodu IS NOT NULL )"),
                                      {}, 0, 0, &ok2)
                         .toInt();
    // Holds the result that ac() reports: both counts were read, there is at least one set and
    // each set has a range. Saving the card below adds neither sets nor ranges, so counting before
    // it makes no difference.
    ISCheck = ok && ok2 && sets > 0 && bare == 0;
    overlap_ = false;
    if (cardChanged_ && !prCardSave() && !overlapGoOn(2))
        return false;
    (void)prGvIstisnaKaydet();
    FormClosed(0);
    return true;
}

// Esc and the dialog's own closing take the same path as the module switch, so pending edits are
// saved or asked about there as well.
void FrmPrsParametre::reject() { (void)prFormClosed(); }

void FrmPrsParametre::prMenuModuleChange(const QString &key)
{
    // The module switch closes the window the way its close does.
    if (prFormClosed())
        (void)MdlQuxorGenel::gModulDegistir(key);
}

// Sends a menu key to its command. The module keys are recognised by their MDL_ prefix and tested
// last; a key that is not known does nothing.
void FrmPrsParametre::menuClick(const QString &key)
{
    QX_TRACE("FrmPrsParametre", key.toUtf8().constData());
    if (key == QStringLiteral("Yeni_Parametre_Ekle"))
        MENU_ParametreEkle();
    else if (key == QStringLiteral("Yeni_Tarih_Aralığı_Ekle"))
        MENU_DetayEkle();
    else if (key == QStringLiteral("Parametre_Sil"))
        MENU_ParametreSil();
    else if (key == QStringLiteral("Tarih_Aralığı_Sil"))
        MENU_DetaySil();
    else if (key == QStringLiteral("Personel_Kartlarını_Güncelle"))
        prIsciKartGuncelle();
    else if (key == QStringLiteral("gvIstGetValues"))
        prGvIstisnaHesapla();
    else if (key == QStringLiteral("downloadParam"))
        MENU_Download();
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key, clsGrdIsv);
    else if (key.startsWith(QStringLiteral("MDL_")))
        prMenuModuleChange(key);
}

// Opens the window modally and returns 1 when it was closed with usable parameters as ISCheck has
// them, otherwise 0, also when the database could not be opened. addParameter makes load() start
// by asking for a new set, so it has to be set before that call.
int FrmPrsParametre::ac(QWidget *owner, bool addParameter)
{
    FrmPrsParametre w(owner);
    w.ISParamEkle = addParameter;
    if (!w.load())
        return 0;
    (void)w.runModal();
    return w.ISCheck ? 1 : 0;
}

#include "moc_FrmPrsParametre.cpp"
