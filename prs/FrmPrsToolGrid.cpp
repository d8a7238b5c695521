/*
 * Shows one month's timesheet record as a card, a grid with a single row whose columns are the
 * fields, and hands the edited values back to the caller. puantajKarti() runs the whole path:
 * kartAc() copies the request into the window and loads it, the window runs modally, and
 * kartSonuc() reads the outcome. The calculations are the core's and work on kart_, so the
 * handlers here follow one pattern: take() copies the grid into kart_, a core function changes
 * kart_, and give() writes it back to the grid. The parameters and defaults must be set before
 * load(), which already calculates with them. When FormTip is not 1, loading, pressing and closing
 * go to the ayar functions instead.
 */
#include "prs/FrmPrsToolGrid.h"

#include "prs/FrmPrsPuantaj.h"

#include "prs/PrsGridEkKolonlar.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using MdlPersonel::Record;

// The descriptor is a function-local static, so the returned reference stays valid for the whole
// run.
const ModuleWindow::Module &kartModul()
{
    // The card leaves no go-to code: the timesheet window under it decides.
    static const ModuleWindow::Module m{nullptr, QString(), {}};
    return m;
}

// The kind picks the editor of a column in Puantaj_FormLoad(). KGun, KSaat and KTutar share its
// default branch, a right-aligned number; KTam shows no decimals, KListe is a drop-down, and
// KAyirac is a heading that holds no value.
enum KartTur { KGun, KSaat, KTutar, KListe, KTam, KAyirac };
struct KartKolon {
    const char *key, *caption;
    KartTur kind;
    // Only the default branch, for days, hours and amounts, passes this to the column; lists,
    // whole numbers and headings ignore it. give() replaces it wherever kart_.limits has an entry
    // for the key.
    int limit;
};
// The order here is the order of the columns on the card. A key is at once the column key, the
// data field, the key of the default value and the key in the result, and it is repeated as a
// literal throughout the code below, so a renamed key must change everywhere.
const KartKolon kKart[] = {
    {"Normal Gün", "Normal Gün", KGun, 30},
    {"Hafta Tatil Gün", "Hafta Tatil Gün", KGun, 30},
    {"Genel Tatil Gün", "Genel Tatil Gün", KGun, 30},
    {"Yıllık İzin Gün", "Yıllık İzin Gün", KGun, 30},
    {"Ücretli İzin Gün", "Ücretli İzin Gün", KGun, 30},
    {"Ücretsiz İzin Gün", "Ücretsiz İzin Gün", KGun, 31},
    {"Eksik Gün Nedeni", "Eksik Gün Nedeni", KListe, 0},
    {"IzinCalisma", "İstirahatte Çalışmamıştır", KListe, 0},
    {"Sigorta Kolu", "Sigorta Kolu", KListe, 0},
    {"BES Oran", "Bireysel Emeklilik Sistemi (%)", KListe, 0},
    {"İndirim Kanunu", "İndirim Kanunu", KListe, 0},
    {"Ayirac_Mesai", "MESAİLER (Saatlik)", KAyirac, 0},
    {"Mesai Normal", "Normal", KSaat, 0},
    {"Mesai Hafta Tatil", "Hafta Tatil", KSaat, 0},
    {"Mesai Genel Tatil", "Genel Tatil", KSaat, 0},
    {"Mesai Yıllık İzin", "Yıllık İzin", KSaat, 0},
    {"Mesai Ücretli İzin", "Ücretli İzin", KSaat, 0},
    {"Ayirac_EkOdeme", "Ek Ödemeler", KAyirac, 0},
    {"Günlük Yemek Bedeli", "Yemek Bedeli (Gün) [Ek Ödeme]", KTutar, 0},
    {"Yemek Gün Sayısı", "Yemek Gün Sayısı", KTam, 0},
    {"Aile (Eş) Yardımı", "Aile (Eş) Yardımı (Ay) [EK Ödeme]", KTutar, 0},
    {"Çocuk Yardımı", "Çocuk Yardımı (Ay) [EK Ödeme]", KTutar, 0},
    {"Kasa Tazminatı", "Kasa Tazminatı (Ay) [Ek Ödeme]", KTutar, 0},
    {"Eğitim Öğretim Tazminatı", "Eğitim Öğretim Tazminatı (Ay) [Ek Ödeme]", KTutar, 0},
    {"Kıdem Tazminatı", "Kıdem Tazminatı", KTutar, 0},
    {"İhbar Tazminatı", "İhbar Tazminatı", KTutar, 0},
};
// Kept apart from kKart because the fifteen numbered extra payments are added between the two
// tables.
const KartKolon kKartSon[] = {
    {"Ayirac_Ozel", "ÖZEL SİGORTA ÖDEMELERİ", KAyirac, 0},
    {"Bireysel Emeklilik Primi", "Bireysel Emeklilik Primi", KTutar, 0},
    {"Özel Sağlık Primi", "Özel Sağlık Primi", KTutar, 0},
    {"Özel Hayat Primi", "Özel Hayat Primi", KTutar, 0},
};
// Comes last, after the fifteen numbered extra deductions.
const KartKolon kKartUcret[] = {
    {"Ayirac_Ucret", "ÜCRETLER", KAyirac, 0},
    {"Ücret Tipi", "Ücret Tipi", KListe, 0},
    {"Birim Ücret", "Birim Ücret (Brüt)", KTutar, 0},
};

// The day columns whose editor takes at most the social-security days.
const char *const kGunKolonlari[] = {"Normal Gün",       "Hafta Tatil Gün",   "Genel Tatil Gün",  "Yıllık İzin Gün",
                                     "Ücretli İzin Gün", "Ücretsiz İzin Gün", "Yemek Gün Sayısı"};

// Pads the number to two digits: ("EkOdeme", 3) gives "EkOdeme_03".
QString ekKey(const char *prefix, int i) { return QStringLiteral("%1_%2").arg(QString::fromLatin1(prefix)).arg(i, 2, 10, QLatin1Char('0')); }

}  // namespace

FrmPrsToolGrid::FrmPrsToolGrid(QWidget *parent) : ModuleWindow(parent, kartModul())
{
    setObjectName(QStringLiteral("FrmPrsToolGrid"));
    setProperty("quxorModule", 4);
    resize(600, 640);
}

QRect FrmPrsToolGrid::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, grid_, field); }

FrmPrsToolGrid::~FrmPrsToolGrid() = default;

// Besides keeping the whole row for the recalculations, copies four of its values into the
// numbered slots of kart_. The daily hours come as clock text and are turned into a number,
// because MENU_saat2Gun() falls back on slot 6 as a double.
void FrmPrsToolGrid::rsParam(const MdlPersonel::ParamRow &param)
{
    param_ = param;
    kart_.keys[5] = param.value(QStringLiteral("Yıllık Kıdem Tazminatı Tavanı"));
    kart_.keys[6] = mdlOlmazsaOlmaz::gTime_To_Double(param.value(QStringLiteral("Günlük Çalışma Saati")).toString());
    kart_.keys[7] = param.value(QStringLiteral("Asgari Ücret"));
    kart_.keys[8] = param.value(QStringLiteral("SSK Taban"));
}

// The timesheet card itself reports no failure: problems met while it loads are shown as messages
// and the card still opens.
bool FrmPrsToolGrid::load()
{
    if (FormTip != 1)
        return ayarLoad();
    Puantaj_FormLoad();
    return true;
}

// Builds the window and then fills it, in an order that matters: the columns come before the
// wrapper's rules that name them, the row before the calculations that read it, and the first
// calculation last, when lists, limits and handlers are in place.
void FrmPrsToolGrid::Puantaj_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "Puantaj_FormLoad");
    setWhatsThis(QStringLiteral("401210"));
    const QString settings = QStringLiteral("Personel\\Genel\\Puantaj\\Ekle-Güncelle");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(islem, QStringLiteral("Saatten_Normal_Güne_Çevir"), QStringLiteral("Saatten Normal Güne Çevir"));
    islem->addSeparator()->setObjectName(QStringLiteral("Sep"));
    // Ctrl+K and Ctrl+U press the confirm button.
    addItem(islem, QStringLiteral("Kmt(1)"), QStringLiteral("Kayıt"), QKeySequence(Qt::CTRL | Qt::Key_K));
    auto *ctrlU = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this);
    connect(ctrlU, &QShortcut::activated, this, [this] { press(1); });
    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridPuan"));
    // Adds one column from a table entry and records its key. The texts are converted to QString
    // inside, so the entry and the characters it points to need to live only for the call.
    const auto add = [this](const KartKolon &k) {
        GridColumn *c = grid_->columns().add(QString::fromUtf8(k.key));
        c->setCaption(QString::fromUtf8(k.caption));
        switch (k.kind) {
        case KAyirac:
            c->setTag(QStringLiteral("000001"));  // a heading of the card
            c->setSelectable(false);
            break;
        case KListe:
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            c->setReplaceValues(true);
            break;
        case KTam:
            c->setEditType(GridCodes::EditCustom);
            c->setFormat(QStringLiteral("#0"));
            c->setTextAlignment(GridCodes::AlignRight);
            break;
        default:
            c->setEditType(GridCodes::EditCustom);
            c->setFormat(QStringLiteral("Standard"));
            c->setTextAlignment(GridCodes::AlignRight);
            c->setMaxLength(k.limit);
        }
        // A heading gets no data field, and that is how take() and kartSonuc() tell it from a
        // value. Its key still goes into keys_, because the unbound row needs one cell for each
        // column, in the same order.
        if (k.kind != KAyirac)
            c->setDataField(c->key());
        keys_ << c->key();
    };
    for (const KartKolon &k : kKart)
        add(k);
    add({"EkOdeme-Tag1", "DİĞER EK ÖDEMELER (AYLIK)", KAyirac, 0});
    for (int i = 1; i <= 15; ++i) {
        // The entry holds bare pointers, so the bytes are kept in a local that outlives the call
        // to add. The key also serves as the caption until the definitions are applied further
        // down.
        const QByteArray key = ekKey("EkOdeme", i).toUtf8();
        add({key.constData(), key.constData(), KTutar, 0});
    }
    for (const KartKolon &k : kKartSon)
        add(k);
    add({"EkKesinti-Tag1", "DİĞER EK KESİNTİLER  (AYLIK)", KAyirac, 0});
    for (int i = 1; i <= 15; ++i) {
        const QByteArray key = ekKey("EkKesinti", i).toUtf8();
        add({key.constData(), key.constData(), KTutar, 0});
    }
    for (const KartKolon &k : kKartUcret)
        add(k);
    // Only hidden: the column keeps its data field, so its value still passes through the
    // calculations and into the result.
    grid_->columns().item(QStringLiteral("Bireysel Emeklilik Primi"))->setVisible(false);
    grid_->setDataMode(99);
    grid_->setView(1);
    grid_->setCardWidth(300 * 15);
    grid_->setAllowEdit(true);
    new GridCardFitter(grid_);
    // One editor serves all the custom-edit columns, so whatever limit one column sets on it stays
    // until InitCustomEdit() sets the next.
    num_ = new ctrlGridText(grid_);
    num_->setObjectName(QStringLiteral("GridNum"));
    num_->hide();
    gx_ = new clsGridEX(this);
    gx_->init(grid_, num_, this);
    gx_->setUbIsData(true);
    gx_->setFormChrome(chrome_->form());
    lay->addWidget(grid_, 1);

    auto *bottom = new QGridLayout;
    dayBox_ = new QLabel(this);
    dayBox_->setObjectName(QStringLiteral("GunKutusu"));
    dayBox_->setFrameShape(QFrame::StyledPanel);
    kmt1_ = new QPushButton(QStringLiteral("Kayıt [Ctrl+K]"), this);
    kmt1_->setObjectName(QStringLiteral("Kmt1"));
    kmt0_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    kmt0_->setObjectName(QStringLiteral("Kmt0"));
    bottom->addWidget(dayBox_, 0, 0, 2, 1);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(kmt1_, 0, 2);
    bottom->addWidget(kmt0_, 1, 2);
    lay->addLayout(bottom);
    connect(kmt1_, &QPushButton::clicked, this, [this] { press(1); });
    connect(kmt0_, &QPushButton::clicked, this, [this] { press(0); });
    finishChrome(QString());
    chrome_->form()->setFormWidth(GridControl::twipsToPx(9000));  // 9000 twips
    chrome_->form()->setButtonMaxNorm(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // Unpaid leave up to the last day of the window's month.
    kart_.limits.insert(QStringLiteral("Ücretsiz İzin Gün"),
                        qx::dateOfDayNumber(MdlQuxorGenel::MinMaxDate().maxDate).day());
    const QStringList ruled = {QStringLiteral("Normal Gün"),       QStringLiteral("Mesai Normal"),
                               QStringLiteral("Hafta Tatil Gün"),  QStringLiteral("Mesai Hafta Tatil"),
                               QStringLiteral("Genel Tatil Gün"),  QStringLiteral("Mesai Genel Tatil"),
                               QStringLiteral("Yıllık İzin Gün"),  QStringLiteral("Mesai Yıllık İzin"),
                               QStringLiteral("Ücretli İzin Gün"), QStringLiteral("Mesai Ücretli İzin"),
                               QStringLiteral("Günlük Yemek Bedeli"), QStringLiteral("Yemek Gün Sayısı"),
                               QStringLiteral("Sigorta Kolu"),     QStringLiteral("BES Oran")};
    // The list is read in pairs, and the first column of a pair enables the second. With "Normal
    // Gün" at 0 the expression is false and "Mesai Normal" is closed; with 5 it is open. The list
    // must keep an even length, or the last step reads past its end.
    for (int i = 0; i < ruled.size(); i += 2)
        gx_->clmnEnbldAddEX(ruled.at(i), QStringLiteral("CBOOL(value(%1))").arg(ruled.at(i)), {ruled.at(i + 1)});
    // Severance and notice pay can be entered only when the exit date in slot 4 is accepted as
    // falling in this month; an absent slot counts as 0.
    const bool exitThisMonth = MdlPersonel::prCikisBuAy_bln(kart_.keys.value(4).toDouble());
    gx_->setColSelectable(QStringLiteral("Kıdem Tazminatı"), exitThisMonth);
    gx_->setColSelectable(QStringLiteral("İhbar Tazminatı"), exitThisMonth);
    grid_->columns().item(QStringLiteral("Kıdem Tazminatı"))->setButtonStyle(1);
    grid_->columns().item(QStringLiteral("İhbar Tazminatı"))->setButtonStyle(1);
    grid_->columns().item(QStringLiteral("Ücretsiz İzin Gün"))->setButtonStyle(1);

    // The row must exist before the value lists, rules and calculations below, as they read and
    // write row 1.
    ps_xxx_setDefaultValues();
    // The extra payment and deduction definitions show and caption their columns.
    MdlPersonel::GridEkKolonlar kolonlar(grid_);
    // Payments and deductions are handled separately, so a failure of the first is reported and
    // the second is still applied. A failure without a reason stays silent.
    for (const char *kind : {"ODEME", "KESINTI"}) {
        QString why;
        if (!MdlPersonel::puEklerOkProcess(kolonlar, CNMuk, QString::fromLatin1(kind), &why) && !why.isEmpty())
            say(why, qx::IconExclamation);
    }
    readValueLists();
    // A choice from a list is committed at once: the holiday rule, then the
    // recalculation of the column left.
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        // For columns other than the insurance branch and the law, holidayRule() returns at once,
        // so the recalculation is all that happens. For those two the rule goes first, so that the
        // recalculation sees its effect.
        const QString key = gx_->columnKey(colIndex);
        holidayRule(key, value(key));
        Puantaj_ColChange(key);
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { Puantaj_ColButtonClick(gx_->columnKey(colIndex)); });
    connect(gx_, &clsGridEX::initCustomEdit, this,
            [this](int colIndex, long long, long long, const QFont &) { InitCustomEdit(gx_->columnKey(colIndex)); });
    // Enter in the last column confirms the card; setting cancel keeps the grid from also doing
    // its own move.
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *cancel) {
        *cancel = true;
        press(1);
    });
    Puantaj_Start();
}

void FrmPrsToolGrid::ps_xxx_setDefaultValues()
{
    // One unbound row: each column takes the default stored under its key.
    QVariantList row;
    // A key without a default still adds an empty cell. Skipping it would shift all the later
    // values one column to the left.
    for (const QString &key : keys_)
        row << (defValues.contains(key) ? defValues.value(key) : QVariant());
    // Erasing first keeps the card at exactly one row, which the rest of the code addresses as row
    // 1.
    gx_->ubErase();
    gx_->ubRowAdd(row);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setRow(1);
    // These four must not stay empty when no default came. A law of 0, for example, matches the
    // "(YOK)" entry that readValueLists() puts in its list; "IzinCalisma" takes the core's default
    // instead of 0.
    for (const char *k : {"IzinCalisma", "BES Oran", "İndirim Kanunu", "Kasa Tazminatı"})
        if (value(QString::fromUtf8(k)).isNull())
            (void)grid_->setValue(1, grid_->columns().item(QString::fromUtf8(k)),
                                  QString::fromUtf8(k) == QLatin1String("IzinCalisma")
                                      ? QVariant(MdlPersonel::puIzinCalismaDefault_int())
                                      : QVariant(0));
}

void FrmPrsToolGrid::readValueLists()
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // Refills the list of one column from a query. The list is cleared first, so without a
    // connection or with an empty query it ends up empty, or with "(YOK)" alone when that entry
    // was asked for.
    const auto fill = [this, &common](const char *key, const QString &sql, bool none = false) {
        GridColumn *c = grid_->columns().item(QString::fromUtf8(key));
        c->valueList().clear();
        if (none)
            c->valueList().add(0, QStringLiteral("(YOK)"));
        if (!common || sql.isEmpty())
            return;
        for (const mdlQuxorDB::ValueListItem &v : mdlQuxorDB::puValueListItems(sql, common))
            c->valueList().add(v.value, v.text);
    };
    // The query text is itself stored data; when it is not found, the empty string makes fill
    // leave the list empty.
    fill("Sigorta Kolu", MdlQuxorGenel::prSpecialQueryRead(QStringLiteral("prs_sgkKol_unionValueList"),
                                                           QStringLiteral("tbl_wq_queriesæ"))
                             .value_or(QString()));
    // The laws valid in the active month; open range ends hold every month.
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // Year and two-digit month, such as "2024.03". The query compares it as text, so the leading
    // zero is needed: "2024.3" would sort after "2024.10".
    const QString period = QStringLiteral("%1.%2").arg(mdlQuxorDB::puYil_int()).arg(w.month, 2, 10, QLatin1Char('0'));
    QString law = QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXIndirimKanunTip WHERE ( ( startDate IS NULL ) OR ( startDate = '' ) "
                                 "OR ( startDate <= '%1' ) ) AND ( ( endDate IS NULL ) OR ( endDate = '' ) OR ( endDate >= '%1' ) ) "
                                 "ORDER BY [Sort]")
                      .arg(period);  // the period is made here of two numbers, never typed
    fill("İndirim Kanunu", law, true);
    fill("Ücret Tipi", QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXUcretTip ORDER BY RowId"));
    if (common && common->tableExists(QStringLiteral("PRS_XXEksikGunNedenTip"))) {
        // Shown by the institution's two-digit code and the reason.
        GridColumn *c = grid_->columns().item(QStringLiteral("Eksik Gün Nedeni"));
        // Filled by hand instead of through fill because the text is composed: code 1 is shown as
        // "01 - " and the reason, while the stored value stays the plain number.
        c->valueList().clear();
        for (const mdlQuxorDB::ValueListItem &v :
             mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXEksikGunNedenTip ORDER BY RowId"), common))
            c->valueList().add(v.value, QStringLiteral("%1 - ").arg(v.value.toInt(), 2, 10, QLatin1Char('0')) + v.text);
    }
    // When the table is absent the query is not run at all, and the list is left as it was. The
    // same holds for the two other tables tested here.
    if (common && common->tableExists(QStringLiteral("PRS_IzinCalisma")))
        fill("IzinCalisma", QStringLiteral("SELECT RowId, [Adı] FROM PRS_IzinCalisma ORDER BY RowId"));
    if (common && common->tableExists(QStringLiteral("PRS_BesOran")))
        fill("BES Oran", QStringLiteral("SELECT RowId, [Adı] FROM PRS_BesOran ORDER BY RowId"));
    // The insurance branches valid in the period.
    FrmPrsPuantaj::puVlistRestoreSKol(grid_->columns().item(QStringLiteral("Sigorta Kolu")));
}

// Reads the single row. An unknown key, or a call before the grid exists, gives a null value.
QVariant FrmPrsToolGrid::value(const QString &key) const
{
    const GridColumn *c = grid_ ? grid_->columns().item(key) : nullptr;
    return c ? grid_->value(1, c) : QVariant();
}

// Copies the grid's values over those in kart_. A value changed in kart_ is therefore lost at the
// next take() unless give() has written it to the grid first.
void FrmPrsToolGrid::take()
{
    for (const QString &key : keys_)
        if (!grid_->columns().item(key)->dataField().isEmpty())
            kart_.values.insert(key, value(key));
}

// Brings the grid in line with kart_: values, limits, locked columns, the confirm button and the
// day totals. Entries of kart_ without a column are passed over.
void FrmPrsToolGrid::give()
{
    // Only cells that differ are written, so unchanged cells are not set again.
    for (auto it = kart_.values.cbegin(); it != kart_.values.cend(); ++it)
        if (GridColumn *c = grid_->columns().item(it.key()); c && grid_->value(1, c) != it.value())
            (void)grid_->setValue(1, c, it.value());
    for (auto it = kart_.limits.cbegin(); it != kart_.limits.cend(); ++it)
        if (GridColumn *c = grid_->columns().item(it.key()))
            c->setMaxLength(int(it.value()));
    // These three holiday columns open and close with the set of locked keys, which is why a
    // change of insurance branch or law must end in give().
    for (const char *k : {"Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"})
        gx_->setColSelectable(QString::fromUtf8(k), !kart_.locked.contains(QString::fromUtf8(k)));
    kmt1_->setEnabled(kart_.confirmEnabled);
    dayBox_->setText(QStringLiteral("Gün : %1      SGK Gün : %2").arg(kart_.paidDays).arg(kart_.sskDays));
    grid_->update();
}

// Brings a freshly filled card to a consistent state: the day limits first, then a recalculation,
// then the two holiday rules for the branch and law already chosen.
void FrmPrsToolGrid::Puantaj_Start()
{
    take();
    QString why;
    if (!MdlPersonel::Puan_MaxGunHesap(kart_, CNMuk, &why))
        say(why, qx::IconCritical);
    // Also shows the limits just computed, since Puantaj_ColChange() ends in give(). Its take()
    // rereads only the values, so the limits and slots in kart_ survive.
    Puantaj_ColChange(QStringLiteral("Hafta Tatil Gün"));
    holidayRule(QStringLiteral("Sigorta Kolu"), value(QStringLiteral("Sigorta Kolu")));
    holidayRule(QStringLiteral("İndirim Kanunu"), value(QStringLiteral("İndirim Kanunu")));
    // Comes last, because the enabling rules look at values that the steps above may have changed.
    gx_->clmnEnbldProcessAll();
}

// Recalculates the card after a change in the column `key`; an empty key does nothing. After an
// error the message is shown and give() still runs, so the grid shows what kart_ then holds.
void FrmPrsToolGrid::Puantaj_ColChange(const QString &key)
{
    if (key.isEmpty())
        return;
    take();
    QString why;
    if (!MdlPersonel::Puantaj_ColChange(kart_, key, param_, CNMuk, &why))
        say(why, qx::IconCritical);
    give();
}

// Applies the effect of the insurance branch or the law on the holiday columns; other keys are
// ignored.
void FrmPrsToolGrid::holidayRule(const QString &key, const QVariant &v)
{
    if (key != QStringLiteral("Sigorta Kolu") && key != QStringLiteral("İndirim Kanunu"))
        return;
    take();
    // The law is stored as its row; the rule names the law's number.
    qint64 n = v.toLongLong();
    // 0 means no law and needs no lookup. A lookup that fails also ends as 0, so the rule then
    // treats the card as having no law.
    if (key == QStringLiteral("İndirim Kanunu") && n != 0) {
        const MdlPersonel::Count law = MdlPersonel::puTesvikRowid2kanunNo_lng(n);
        n = law.ok ? law.value : 0;
    }
    const bool holds = MdlPersonel::TatilEnabled(kart_, key, n);
    give();
    // Has to come after give(): the recalculation starts with take(), which would otherwise
    // overwrite the rule's changes with the old grid values.
    if (holds)
        Puantaj_ColChange(QStringLiteral("Genel Tatil Gün"));
}

// Handles the buttons of three columns. Unpaid leave is filled in and the card recalculated;
// severance and notice pay are computed and written to their own cell.
void FrmPrsToolGrid::Puantaj_ColButtonClick(const QString &key)
{
    take();
    if (key == QStringLiteral("Ücretsiz İzin Gün")) {
        MdlPersonel::puUcretsizIzinButon(kart_);
        give();
        // Slot 11 is both the new value and the editor's maximum. The maximum is set first, so a
        // limit left by another column cannot cut the value.
        num_->setMaxValue(kart_.keys.value(11).toDouble());
        num_->setValue(kart_.keys.value(11));
        Puantaj_ColChange(key);
        return;
    }
    if (key != QStringLiteral("Kıdem Tazminatı") && key != QStringLiteral("İhbar Tazminatı"))
        return;
    // Any warning text stops the calculation; an empty one lets it go on.
    const QString warning = MdlPersonel::puTazminatUyari_str(kart_);
    if (!warning.isEmpty()) {
        say(warning, qx::IconExclamation, 1);
        return;
    }
    // The first argument selects the payment: 0 for severance, 1 for notice. rsPuan is the record
    // as the card received it, while kart_ holds the current edits.
    const MdlPersonel::Amount pay = MdlPersonel::prPuantajTazminat_dbl(key == QStringLiteral("Kıdem Tazminatı") ? 0 : 1,
                                                                      kart_, rsPuan, param_, CNMuk);
    if (!pay.ok) {
        if (!pay.error.isEmpty())
            say(pay.error, qx::IconCritical);
        return;
    }
    // The amount is written after give(), which could otherwise put back the older amount still
    // held in kart_. The new one reaches kart_ at the next take().
    give();
    num_->setValue(pay.value);
    (void)grid_->setValue(1, grid_->columns().item(key), pay.value);
}

void FrmPrsToolGrid::InitCustomEdit(const QString &key)
{
    // Day columns take at most the social-security days; amounts (the daily
    // meal amount too, whose key only begins with the word) have no limit.
    for (const char *k : kGunKolonlari)
        if (key == QString::fromUtf8(k)) {
            num_->setMaxValue(kart_.keys.value(10).toDouble());
            return;
        }
    // 0 lifts the limit. It must be set explicitly because the editor is shared: after a day
    // column, an amount would otherwise still be held to the number of days.
    num_->setMaxValue(0);
}

// Asks for a total of hours and returns it as a number. A cancelled or empty entry gives 0, which
// the caller takes as nothing to convert.
double FrmPrsToolGrid::prHourInput_dbl()
{
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXCaption(QStringLiteral("Saati güne çevirme"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXParentForm(this);
    MdlWQInputBox::InputXElement(QStringLiteral("Toplam saat"), QStringLiteral("saat"), QString(), 0, 1,
                                 QStringLiteral("000:00|___:__"), 0, false, true, QVariant(), MdlWQInputBox::KindMask);
    QVariantList values;
    if (!MdlWQInputBox::InputXResults(values) || values.isEmpty())
        return 0;
    return MdlPersonel::prHourText_dbl(values.front().toString());
}

void FrmPrsToolGrid::MENU_saat2Gun()
{
    const double hours = prHourInput_dbl();
    if (hours <= 0)
        return;
    take();
    // The parameter row's daily hours are used when positive, otherwise slot 6, which rsParam()
    // filled from the same row's clock text.
    const double daily = param_.dailyHours > 0 ? param_.dailyHours : kart_.keys.value(6).toDouble();
    // The order is fixed: inserted before take(), the day count would be overwritten by the grid;
    // without give(), the take() inside the recalculation would drop it.
    kart_.values.insert(QStringLiteral("Normal Gün"), MdlPersonel::puSaat2Gun_dbl(hours, daily));
    give();
    Puantaj_ColChange(QStringLiteral("Normal Gün"));
}

// Finishes a pending edit before the card is confirmed; false keeps the card open.
bool FrmPrsToolGrid::KmtClickHallet()
{
    if (!gx_->rebindBefore())
        return false;
    grid_->setCol(1);
    // A commit that returns false is still accepted when the grid has no pending change, so
    // confirming an untouched card works.
    return grid_->commitCurrentRow() || !grid_->dataChanged();
}

// 0 cancels and 1 confirms. The buttons, the menu, the shortcuts and Enter in the last column all
// come through here.
void FrmPrsToolGrid::press(int index)
{
    if (FormTip != 1) {
        ayarPress(index);
        return;
    }
    if (index == 0) {
        tag_ = QStringLiteral("0");
        FormClosed(0);
        return;
    }
    // The button's state is tested because the shortcuts and the menu do not go through it;
    // otherwise Ctrl+K could confirm a card that give() has closed for confirming.
    if (!kmt1_->isVisible() || !kmt1_->isEnabled() || !KmtClickHallet())
        return;
    // The last column left: its recalculation before the values go.
    Puantaj_ColChange(gx_->columnKey(grid_->col()));
    // This tag is what kartSonuc() reads as the confirmation once the modal run has ended.
    tag_ = QStringLiteral("1");
    FormClosed(0);
}

void FrmPrsToolGrid::reject()
{
    if (FormTip != 1) {
        ayarReject();
        return;
    }
    // Esc and the close button: a pending edit is dropped, no tag.
    (void)grid_->endCellEdit(false);
    FormClosed(0);
}

void FrmPrsToolGrid::menuClick(const QString &key)
{
    if (key == QStringLiteral("Saatten_Normal_Güne_Çevir"))
        MENU_saat2Gun();
    else if (key.startsWith(QStringLiteral("Kmt(1)")))
        press(1);
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key, gx_);
}

void FrmPrsToolGrid::say(const QString &text, int icon, int seconds) const
{
    qx::MessageRequest r;
    r.text = text;
    r.title = windowTitle();
    r.icon = icon;
    r.timeoutSeconds = seconds;
    r.source = objectName();
    (void)qx::showMessage(r);
}

// Needs a loaded window, since the chrome is created in Puantaj_FormLoad(); for that reason
// kartAc() calls it after load().
void FrmPrsToolGrid::setCaption(const QString &caption, const QString &status)
{
    setWindowTitle(caption);
    chrome_->form()->setCaption(caption);
    setStatus(status);
}

void FrmPrsToolGrid::setStatus(const QString &text)
{
    status_ = text;
    chrome_->form()->setSBarCaption(text);
    // The connection is made once. The handler reads status_ at each activation, so a later text
    // is picked up without connecting again, and repeated calls do not stack handlers.
    if (statusKept_)
        return;
    statusKept_ = true;
    connect(chrome_->form(), &CtlForm::Activate, this, [this] { chrome_->form()->setSBarCaption(status_); });
}

// Prepares a card without showing it; null when loading fails. The caller owns the window.
std::unique_ptr<FrmPrsToolGrid> FrmPrsToolGrid::kartAc(const MdlPersonel::PuantajKartiIstek &ask)
{
    // The window has both a Qt parent and a unique_ptr. Destroying it through the pointer removes
    // it from the parent's children, so it is not deleted twice as long as the pointer goes first.
    auto w = std::make_unique<FrmPrsToolGrid>(QApplication::activeWindow());
    w->FormTip = 1;
    for (auto it = ask.keys.cbegin(); it != ask.keys.cend(); ++it)
        w->setParams(it.key(), it.value());
    // The same defaults are kept twice: defValues fills the row, and rsPuan stays as the source
    // record for the severance and notice calculation.
    w->defValues = ask.defaults;
    w->rsPuan = ask.defaults;
    w->CNMuk = ask.cn;
    w->rsParam(ask.param);
    if (!w->load())
        return nullptr;
    w->setCaption(ask.caption, ask.status);
    return w;
}

// Collects the outcome after the modal run. The values are filled only for a confirmed card, so a
// caller must look at `confirmed` before using them.
MdlPersonel::PuantajKartiSonuc FrmPrsToolGrid::kartSonuc() const
{
    MdlPersonel::PuantajKartiSonuc out;
    out.quitting = MdlCtlForm::puQuit_bln();
    // An empty tag converts to 0, so closing with Esc counts as not confirmed, just like the
    // cancel button's "0".
    out.confirmed = tag_.toInt() != 0;
    if (out.confirmed)
        for (const QString &key : keys_)
            if (const GridColumn *c = grid_->columns().item(key); c && !c->dataField().isEmpty())
                out.values.insert(c->dataField(), value(key));
    return out;
}

MdlPersonel::PuantajKartiSonuc FrmPrsToolGrid::puantajKarti(const MdlPersonel::PuantajKartiIstek &ask)
{
    const std::unique_ptr<FrmPrsToolGrid> w = kartAc(ask);
    if (!w)
        return {};
    (void)w->runModal();
    // The modal run's own return value is not used, because the tag decides. The result is built
    // here while the window still exists, as it reads the grid.
    return w->kartSonuc();
}

#include "moc_FrmPrsToolGrid.cpp"
