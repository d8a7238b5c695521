/*
 * Entry window for one income or expense document: a one-record header card above a grid of its
 * lines. load() builds the menu, the grids and their event handlers, then reads the stored
 * settings, and last the document under meRef_, where 0 stands for a new one. Edits arrive through
 * the handlers connected in buildGrids(), which apply column rules, recalculate amounts and raise
 * level_, the measure of unsaved work. puSaveRecord() hands level_ and the deleted line keys in
 * removed_ to the helper, then stays, closes or starts the next document. busy_ mutes the column
 * update handlers while the window writes cells itself.
 */
#include "isl/ortak/frmdftbynekayitGiris.h"

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/DftrBynGirisKural.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynekayit.h"
#include "isl/ortak/frmdftbynwizard02.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QActionGroup>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace egiris {

QString u8(const char *s) { return QString::fromUtf8(s); }

// The kind picks the setup branch in addCol. Hidden columns are real columns without a display:
// the code still reads and writes them, for instance the key, the service id and the document
// total.
enum Kind { Hidden, List, Check, Date, Text, Button, Amount, Rate, Sep };

// One row of the column tables below. The key serves both as the column's name in the grid and as
// its database field, so its spelling has to match the table exactly, the closing letter included.
struct Col {
    const char *key, *caption;
    Kind kind;
    // In the income line table the letters in braces decide which ledger shows the column; an
    // empty tag leaves the column's visibility as designed.
    const char *tag = "";  // flag digits and the line tags
    // 0 sets no limit at all, so a column without a length keeps the grid's own.
    int maxLength = 0;
};

// The {notVisibleChange} part shields the column from prSetGridClmnsIslSmdVisible, which would
// otherwise show it because of the two ledger letters.
constexpr const char *kTech = "{notVisibleChange}{i}{s}";

// Header columns shared by both sides. They are added before the side's own table, so they hold
// the same positions in either window.
const Col kMacHidden[] = {{"fld_00_refæ", "", Hidden},        {"fld_00_createDateæ", "", Hidden}, {"fld_00_updateDateæ", "", Hidden},
                          {"fld_00_uploadDateæ", "", Hidden}, {"fld_00_useræ", "", Hidden},        {"fld_02_idæ", "", Hidden},
                          {"fld_02_deletedæ", "", Hidden}};

// The income header, in display order. The total is hidden and is filled by prSumTutar from the
// lines. The version and refund columns must stay in the table: other code looks them up and uses
// the result without a null test.
const Col kMacGlr[] = {
    {"fld_02_gelirBelgeTuruKoduæ", "Belge Türü", List},
    {"fld_02_nihaiTuketiciæ", "Niihai Tüketici", Check},
    {"fld_02_kayitTarihiæ", "Kayıt Tarihi", Hidden},
    {"fld_02_belgeTarihiæ", "Tarih", Date},
    {"fld_02_belgeSeriNoæ", "Seri No", Text, "0000008"},
    {"fld_02_belgeSiraNoæ", "Sıra No", Button},
    {"sep_cari", "Cari Kart", Sep, "000001"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", Button, "0000003", 11},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", Button, "0000003"},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", Text},
    {"fld_02_adæ", "Adı (Unvan devamı)", Text},
    {"fld_02_adresBilgisiæ", "Adres", Text},
    {"sep_tutar", "", Sep, "000001"},
    {"fld_02_iadeæ", "İade", Check},
    {"fld_02_krediKartiTutariæ", "Kredi Kartı Tutarı", Amount},
    {"fld_02_belgeTutariæ", "Belge Tutarı", Hidden},
    {"sep_okod", "", Sep, "000001"},
    {"fld_00_okod1æ", "Özel Kod 1", Text},
    {"fld_00_okod2æ", "Özel Kod 2", Text},
    {"fld_00_okod3æ", "Özel Kod 3", Text},
    {"fld_02_versiyonæ", "", Hidden},
};

// The expense header. Here the refund column is hidden, which is why a found card sends the cursor
// to the lines and not to that field as on the income side.
const Col kMacGdr[] = {
    {"fld_02_giderBelgeTuruKoduæ", "Belge Türü", List},
    {"fld_02_kayitTarihiæ", "Kayıt Tarihi", Hidden},
    {"fld_02_belgeTarihiæ", "Tarihi", Date},
    {"fld_02_belgeSeriNoæ", "Seri No", Text, "0000008"},
    {"fld_02_belgeSiraNoæ", "Sıra No", Text, "", 16},
    {"sep_cari", "Cari Kart", Sep, "000001"},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", Button, "0000003"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", Button, "0000003", 11},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", Text},
    {"fld_02_adæ", "Adı (Unvan devamı)", Text},
    {"fld_02_adresBilgisiæ", "Adres", Text},
    {"fld_02_iadeæ", "", Hidden},
    {"fld_02_belgeTutariæ", "Belge Tutarı", Hidden},
    {"fld_02_versiyonæ", "", Hidden},
    {"sep_okod", "", Sep, "000001"},
    {"fld_00_okod1æ", "Özel kod 1", Text},
    {"fld_00_okod2æ", "Özel kod 2", Text},
    {"fld_00_okod3æ", "Özel kod 3", Text},
};

// The income lines. Each hidden rate column sits beside its code column, and the tags are matched
// by prSetGridClmnsIslSmdVisible, which runs for this side only.
const Col kDacGlr[] = {
    {"fld_00_refæ", "", Hidden, kTech},
    {"fld_01_refæ", "", Hidden, kTech},
    {"fld_02_satisTuruKoduæ", "Satış Türü", List, "{i}{s}"},
    {"fld_02_gelirKayitTuruKoduæ", "Kayıt Türü", List, "{i}{s}"},
    {"fld_02_gelirKayitAltTuruKoduæ", "Kayıt Alt Türü", List, "{i}{s}"},
    {"fld_02_tevkifatUygulanmayanKoduæ", "Tevkifat Uygulanmayan", List, "{i}{s}"},
    {"fld_02_naceKoduæ", "Faaliyet (Nace) Kodu", List, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", Text, "{i}{s}"},
    {"fld_02_kdvsizIslemæ", "Kdv'siz", Check, "{i}{s}"},
    {"fld_02_kdvOraniæ", "Kdv (%)", Rate, "0000007{i}{s}"},
    {"fld_02_tutaræ", "Tutar", Amount, "0000007{i}{s}"},
    {"fld_02_kdvæ", "Kdv", Amount, "0000007{i}{s}"},
    {"fld_02_digerIslemlerKoduæ", "Diğer İşlemler", List, "0000007{i}{s}"},
    {"fld_02_digerIslemlerOraniæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", List, "{i}{s}"},
    {"fld_02_kismiTevkifatOraniæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_00_kismiTevkifatTutariæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_02_stopajKoduæ", "Stopaj", List, "{i}{s}"},
    {"fld_02_stopajOraniæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", Amount, "0000007{i}{s}"},
    {"fld_02_kismiIstisnaKoduæ", "Kısmi İstisna", List, "{i}{s}"},
    {"fld_02_kismiIstisnaOraniæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_02_tamIstisnaKoduæ", "Tam İstisna", List, "{i}{s}"},
    {"fld_02_tamIstisnaOraniæ", "", Hidden, "0000007{notVisibleChange}{i}{s}"},
    {"fld_02_ihracKayitliTeslimKoduæ", "İhraç Kayıtlı Teslim", List, "{i}{s}"},
    {"fld_02_ozelMatrahIslemBedeliæ", "Özel Mat.İşl.Bedeli", Amount, "0000007{i+}"},
    {"fld_02_ozelMatrahKoduæ", "Özel Matrah", List, "{i+}"},
    {"fld_02_ozelMatrahtanDusulecekTutaræ", "Özel Mat.Düş.Tutar", Amount, "0000007{i+}"},
    {"fld_02_ozelMatrahaDahilOlmayanBedelæ", "Özel Mat.Dahil Olm.Bedel", Amount, "0000007{i+}"},
    {"fld_00_okod1æ", "Özel Kod 1", Text, "{i}{s}"},
    {"fld_00_okod2æ", "Özel Kod 2", Text, "{i}{s}"},
    {"fld_00_okod3æ", "Özel Kod 3", Text, "{i}{s}"},
    {"fld_02_updatedæ", "", Hidden, kTech},
};

// The expense lines. The ledger letters in these tags have no effect on visibility, because the
// ledger pass is not run for this side; what is hidden here is hidden by its kind. The List kind
// also matters to satirKilitleri, which locks every drop-down column of a document known to the
// service.
const Col kDacGdr[] = {
    {"fld_00_refæ", "", Hidden, kTech},
    {"fld_01_refæ", "", Hidden, kTech},
    {"fld_00_uploadDateæ", "", Hidden, kTech},
    {"fld_00_updateDateæ", "", Hidden, kTech},
    {"fld_02_idæ", "", Hidden, kTech},
    {"fld_02_deletedæ", "", Hidden, kTech},
    {"fld_02_updatedæ", "", Hidden, kTech},
    {"fld_02_alisTuruKoduæ", "Alış Türü", List, "{i}{s}"},
    {"fld_02_giderKayitTuruKoduæ", "Kayıt Türü", List, "{i}{s}"},
    {"fld_02_giderKayitAltTuruKoduæ", "Kayıt Alt Türü", List, "{i}{s}"},
    {"fld_02_naceKoduæ", "Faaliyet (Nace) Kodu", List, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", Text, "{i}{s}"},
    {"fld_02_kdvsizIslemæ", "Kdv'siz", Check, "{i}{s}"},
    {"fld_02_kdvOraniæ", "Kdv (%)", Rate, "0000007{i}{s}"},
    {"fld_02_tutaræ", "Tutar", Amount, "0000007{i}{s}"},
    {"fld_02_kdvæ", "Kdv", Amount, "0000007{i}{s}"},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", List, "{i}{s}"},
    {"fld_02_kismiTevkifatOraniæ", "", Hidden, kTech},
    {"fld_00_kismiTevkifatTutariæ", "", Hidden, kTech},
    {"fld_str_plakaNoæ", "Plaka No", Text, "000000P{i}{s}"},
    {"fld_bln_finansalKiralamaæ", "Finansal Kiralama", Check, "{i}{s}"},
    {"fld_02_stopajKoduæ", "Stopaj", List, "{i}{s}"},
    {"fld_02_stopajOraniæ", "", Hidden, kTech},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", Amount, "0000007{i}{s}"},
    {"fld_00_dvTutariæ", "Damga Vergisi", Amount, "0000007{i}{s}"},
    {"fld_02_odemeTuruKoduæ", "Ödeme Türü", List, "{i}{s}"},
    {"fld_02_iadeæ", "", Hidden, kTech},
    {"fld_00_okod1æ", "Özel kod 1", Text, "{i}{s}"},
    {"fld_00_okod2æ", "Özel kod 2", Text, "{i}{s}"},
    {"fld_00_okod3æ", "Özel kod 3", Text, "{i}{s}"},
};

// Keys used in several places, built once at start-up. A key that no longer matches its column
// table makes item() find nothing, and a number of callers use the result directly.
const QString kRef = u8("fld_00_refæ");
const QString kId = u8("fld_02_idæ");
const QString kTarih = u8("fld_02_belgeTarihiæ");
const QString kTckn = u8("fld_02_tcknVknæ");
const QString kTutar = u8("fld_02_tutaræ");
const QString kKdv = u8("fld_02_kdvæ");
const QString kKdvOrani = u8("fld_02_kdvOraniæ");
const QString kKdvsiz = u8("fld_02_kdvsizIslemæ");
const QString kStopajKodu = u8("fld_02_stopajKoduæ");
const QString kStopajTutari = u8("fld_02_stopajTutariæ");
const QString kAciklama = u8("fld_02_aciklamaæ");
const QString kNace = u8("fld_02_naceKoduæ");

// Key codes as the grids' keyDownBefore event delivers them; the handlers compare against these
// and set the key to 0 once they have acted on it.
constexpr int kVkReturn = 13, kVkUp = 38, kVkDown = 40, kVkF8 = 119;

// Turns one table row into a grid column. Columns are appended, so the order of the tables is the
// order on screen.
GridColumn *addCol(GridControl *g, const Col &d, const QSet<QString> &fields)
{
    const QString key = u8(d.key);
    GridColumn *c = g->columns().add(key);
    c->setCaption(u8(d.caption));
    c->setTag(u8(d.tag));
    // The column is bound only when the client's description of the table has such a field.
    // Separators such as sep_cari are in no table and stay unbound, as does a designed column the
    // table lacks.
    if (fields.contains(key))
        c->setDataField(key);
    switch (d.kind) {
    case Hidden: c->setVisible(false); break;
    // Only the drop-down is prepared here. The entries come later from puVListRefresh, and
    // beforeColEdit narrows them to what fits the other cells.
    case List:
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
        break;
    case Check:
        c->setColumnType(GridCodes::ColCheckBox);
        c->setDefaultValue(false);
        break;
    case Date:
        c->setEditType(GridCodes::EditCalendar);
        c->setSortType(GridCodes::SortDate);
        c->setFormat(QStringLiteral("dd.mm.yyyy"));
        break;
    case Button: c->setButtonStyle(1); break;
    case Amount:
        c->setFormat(QStringLiteral("#,##0.00"));
        c->setTextAlignment(2);
        break;
    case Rate: c->setTextAlignment(2); break;
    case Sep: c->setSelectable(false); break;
    case Text: break;
    }
    if (d.maxLength > 0)
        c->setMaxLength(d.maxLength);
    return c;
}

bool toBool(const QVariant &v) { return mdlMainLibrary::gf_bln_toBoolean(v); }

}  // namespace egiris


// Every side value other than 1 becomes 0, so side_ is 0 or 1 from here on and a test against 1 is
// enough everywhere. No grid or menu exists until load() has run.
frmdftbynekayitGiris::frmdftbynekayitGiris(QWidget *parent, int side)
    : ModuleWindow(parent, ModuleWindow::Module()), side_(side == 1 ? 1 : 0), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(side_ == 1 ? QStringLiteral("frmdftbynekayitGlr") : QStringLiteral("frmdftbynekayitGdr"));
    setProperty("quxorModule", kind_);
    resize(1000, 660);
}

frmdftbynekayitGiris::~frmdftbynekayitGiris() = default;

// Header table by ledger and side. For KindSMDefter income is 22 and expense 24; otherwise they
// are 45 and 47. The matching line table is the next number up in each case.
QString frmdftbynekayitGiris::macTable() const
{
    const bool smd = kind_ == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side_ == 1 ? 22 : 24) : (side_ == 1 ? 45 : 47));
}

QString frmdftbynekayitGiris::dacTable() const
{
    const bool smd = kind_ == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side_ == 1 ? 23 : 25) : (side_ == 1 ? 46 : 48));
}

// Only "type" is translated, to the document type column of the side; any other key comes back
// unchanged. This lets the shared code ask for the document type without branching.
QString frmdftbynekayitGiris::sec(const char *key) const
{
    // The type column and the counterparty columns by side.
    const QString k = egiris::u8(key);
    if (k == QLatin1String("type"))
        return side_ == 1 ? egiris::u8("fld_02_gelirBelgeTuruKoduæ") : egiris::u8("fld_02_giderBelgeTuruKoduæ");
    return k;
}

// Reads one cell as trimmed text, from row 1 of the header or from the current row of the lines. A
// missing column, an empty header or no current row gives an empty string, which callers take as
// "no value": an empty service id, for example, means the service does not know the document.
QString frmdftbynekayitGiris::cell(GridControl *g, const QString &key) const
{
    const GridColumn *c = g ? g->columns().item(key) : nullptr;
    const int pos = g == gridMac_ ? 1 : g->row();  // the line grid's new row counts
    if (!c || pos == 0 || (g == gridMac_ && g->rowCount() == 0))
        return QString();
    return g->value(pos, c).toString().trimmed();
}

// Chooses the document to work on. Called before load() it only sets the member, since the header
// does not exist yet, and the first read then uses it. A key of 0 is written to the cell as null,
// so a new document never carries a key of 0.
void frmdftbynekayitGiris::setMeRef(qint64 ref)
{
    meRef_ = ref;
    if (gxMac_ && gridMac_->rowCount() > 0)
        gxMac_->setValueC(egiris::kRef, ref == 0 ? QVariant() : QVariant(ref));
}

// Level 0 means nothing to save: it disables the save item and lets closeWindow skip its question.
// Handlers for smaller changes pass the maximum of the old and new level, so a later small edit
// can't lower what an earlier one demanded; the level is also what the helper's save receives.
void frmdftbynekayitGiris::setSeviye(int level)
{
    level_ = level;
    if (QAction *a = action(QStringLiteral("Kayıt")))
        a->setEnabled(level_ > 0);
}

// Builds and fills the window; false means the caller has nothing to show. The order matters: the
// menu comes before the settings that tick its items, the grids before the settings that change
// their columns, and the settings before the document, whose defaults depend on them.
bool frmdftbynekayitGiris::load()
{
    QX_TRACE(objectName().toUtf8().constData(), "Form_Load");
    setWindowTitle(side_ == 1 ? QStringLiteral("Gelir Girişi") : QStringLiteral("Gider Girişi"));
    section_ = mdldftrbynconst::gf_str_moduleName() +
               (side_ == 1 ? QStringLiteral("\\genel\\ekayitGelirGiris") : QStringLiteral("\\genel\\ekayitgidergiris"));
    setOptionsKey(section_, UserSettings);
    if (side_ == 1)
        mdlDftrByn::gs_xxx_belgeDizinSet(section_);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(section_);
    buildMenu();
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!year || !year->isOpen()) {
        // The chrome is completed on this path too, before the message, although no grid has been
        // made.
        finishChrome(QString());
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    buildGrids();
    lay->addWidget(dock_, 1);
    finishChrome(QString());
    if (QObject *main = MdlQuxorGenel::puAnaForm_obj(); main && chrome_ && chrome_->form())
        chrome_->form()->setSBarCaption(main->property("statusCaption").toString());
    // buildGrids looks up tables and fields through the client, which collects errors instead of
    // raising them. They are checked here, before any column rule or read relies on those
    // descriptions.
    if (helper_.client().errorCount() > 0) {
        qx::showMessage(helper_.client().errorList().join(u'\n'), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // Must follow buildGrids, because the title setting changes a button in the description
    // column, and must precede prGridsRead, because a new document takes its type and its fields
    // to empty from here.
    prRegRead();
    mdlDftrByn::gs_xxx_gridColumnsVisible(side_, gridMac_, gridDac_);
    // The lists are filled before the document is read: prGridReadDac takes the first entry of the
    // activity code list as the default for new lines.
    helper_.puVListRefresh();
    prGridsRead();
    helper_.puShowMessages(true);
    gridMac_->setFocus();
    return true;
}

// The first string of each item is its key. menuClick, prRegRead and prRegWrite find items by that
// key, and some keys are also the names of stored settings, so changing one loses the setting
// saved under it.
void frmdftbynekayitGiris::buildMenu()
{
    const bool glr = side_ == 1;
    QMenu *kayit = chrome_->addMenu(QStringLiteral("&Kayıt"));
    addItem(kayit, QStringLiteral("Kayıt"), QStringLiteral("Kayıt"), QKeySequence(Qt::CTRL | Qt::Key_K));
    QMenu *sonra = kayit->addMenu(QStringLiteral("Kayıttan sonra"));
    sonra->menuAction()->setObjectName(QStringLiteral("Kayıttan_sonra"));
    // Exclusive, so one choice at a time decides what puSaveRecord does after a save.
    after_ = new QActionGroup(this);
    after_->setExclusive(true);
    after_->addAction(addItem(sonra, QStringLiteral("KaydetKal"), QStringLiteral("Belgede kal"), {}, true));
    after_->addAction(addItem(sonra, QStringLiteral("KaydetCik"), QStringLiteral("Çık"), {}, true));
    after_->addAction(addItem(sonra, QStringLiteral("KaydetYeni"), QStringLiteral("Yeni Belge"), {}, true));
    QMenu *alanlar = sonra->addMenu(glr ? QStringLiteral("Alan işlemleri") : QStringLiteral("Alanları boşalt"));
    alanlar->menuAction()->setObjectName(QStringLiteral("bosaltAlanlar"));
    addItem(alanlar, QStringLiteral("bosaltTarih"), glr ? QStringLiteral("Belge tarihi boşalt") : QStringLiteral("Belge tarihi"), {}, true);
    // The income side counts the document number up, the expense side empties it. Only one of the
    // two items exists in a window, hence the null tests wherever action() is asked for them.
    if (glr)
        addItem(alanlar, QStringLiteral("arttirEvrak"), QStringLiteral("Belge no arttır"), {}, true);
    else
        addItem(alanlar, QStringLiteral("bosaltEvrak"), QStringLiteral("Belge no"), {}, true);
    addItem(alanlar, QStringLiteral("bosaltSicil"), glr ? QStringLiteral("Belge sahibi boşalt") : QStringLiteral("Belge sahibi"), {}, true);
    addItem(alanlar, QStringLiteral("bosaltOKod"), glr ? QStringLiteral("Özel kodları boşalt") : QStringLiteral("Özel kodlar"), {}, true);
    // The field items count only when a new document follows the save.
    connect(sonra, &QMenu::aboutToShow, this, [this, alanlar] {
        const QAction *yeni = action(QStringLiteral("KaydetYeni"));
        alanlar->setEnabled(yeni && yeni->isChecked());
    });
    kayit->addSeparator();
    addItem(kayit, QStringLiteral("wizard"), glr ? QStringLiteral("Gelir Sihirbazı") : QStringLiteral("Gider Sihirbazı"),
            QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(kayit, QStringLiteral("sistemDownload"), QStringLiteral("Bilgi Al (download) [Hizmet Satışları/Ticari Mal]"));
    kayit->addSection(QStringLiteral("Unvan Detay Açıklama İşlemi"));
    addItem(kayit, QStringLiteral("autoUnvan"), QStringLiteral("Unvan Detay Açıklamaya Gelsin"), {}, true);
    unvan_ = new QActionGroup(this);
    unvan_->setExclusive(true);
    unvan_->addAction(addItem(kayit, QStringLiteral("autoUnvan1"), QStringLiteral("Soyad + Ad"), {}, true));
    unvan_->addAction(addItem(kayit, QStringLiteral("autoUnvan2"), QStringLiteral("Ad + Soyad"), {}, true));
    kayit->addSeparator();
    addItem(kayit, QStringLiteral("Vazgeç"), QStringLiteral("Vazgeç"));
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
}

// Creates the columns, the wrappers and the event handlers. The columns are added before the
// wrappers are attached, and the handlers are connected last, so building the grids does not run
// any of them.
void frmdftbynekayitGiris::buildGrids()
{
    clsDftrByn &client = helper_.client();
    // The last two connections go in as 4 and then 3. Connection 4 is also the one the
    // counterparty cards are searched on.
    client.puSetConnections(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), mdlQuxorDB::puCn_ado(3));
    macRef_ = client.tabloAnahtari(macTable()).ref;
    dacRef_ = client.tabloAnahtari(dacTable()).ref;
    // The set of field names a table has, which addCol uses to decide between a bound and an
    // unbound column.
    const auto fieldsOf = [&client](int ref) {
        QSet<QString> out;
        for (const clsDftrByn::Alan &a : client.alanlar(ref))
            out.insert(a.adoName);
        return out;
    };
    const QSet<QString> macFields = fieldsOf(macRef_), dacFields = fieldsOf(dacRef_);

    dock_ = new DockingPane(this);
    dock_->setObjectName(QStringLiteral("dockingPane"));
    dock_->setClientHidden(true);
    auto *macBox = new QWidget;
    macBox->setObjectName(QStringLiteral("containerMac"));
    auto *ml = new QVBoxLayout(macBox);
    ml->setContentsMargins(0, 0, 0, 0);
    gridMac_ = new GridControl(macBox);
    gridMac_->setObjectName(QStringLiteral("gridMac"));
    ml->addWidget(gridMac_);
    auto *dacBox = new QWidget;
    dacBox->setObjectName(QStringLiteral("containerDac"));
    auto *dl = new QVBoxLayout(dacBox);
    dl->setContentsMargins(0, 0, 0, 0);
    gridDac_ = new GridControl(dacBox);
    gridDac_->setObjectName(QStringLiteral("gridDac"));
    dl->addWidget(gridDac_, 1);
    // Makes the hint label under the line grid. It has to exist before the line events are
    // connected, as colChange writes to it without a test.
    prCbarInit(dl);

    for (const egiris::Col &d : egiris::kMacHidden)
        egiris::addCol(gridMac_, d, macFields);
    if (side_ == 1)
        for (const egiris::Col &d : egiris::kMacGlr)
            egiris::addCol(gridMac_, d, macFields);
    else
        for (const egiris::Col &d : egiris::kMacGdr)
            egiris::addCol(gridMac_, d, macFields);
    // A new document starts at version 1. The column is used without a null test, so both header
    // tables must keep it.
    gridMac_->columns().item(egiris::u8("fld_02_versiyonæ"))->setDefaultValue(1);
    if (side_ == 1)
        for (const egiris::Col &d : egiris::kDacGlr)
            egiris::addCol(gridDac_, d, dacFields);
    else
        for (const egiris::Col &d : egiris::kDacGdr)
            egiris::addCol(gridDac_, d, dacFields);
    if (side_ == 1)
        prSetGridClmnsIslSmdVisible();
    gridDac_->columns().item(egiris::kAciklama)->setHeaderToolTip(egiris::u8("[F8] Başlıktaki 'Ad, Soyad' bilgilerini tekrarla"));
    gridDac_->columns().item(egiris::kTutar)->setHeaderToolTip(egiris::u8("[F8] Kdv dahil hesapla"));
    // The amount kind gives no button, so it is added here. Its click is handled in
    // colButtonClick, which may have to recalculate the line itself.
    gridDac_->columns().item(egiris::kTutar)->setButtonStyle(1);
    if (GridColumn *c = gridDac_->columns().item(egiris::u8("fld_02_stopajOraniæ")))
        c->setDefaultValue(0);
    if (side_ == 0)
        gridDac_->columns().item(egiris::kKdv)->setSelectable(false);

    gridMac_->setDataMode(99);
    gridMac_->setView(1);
    gridMac_->setAllowEdit(true);
    gxMac_ = new clsGridEX(this);
    gxMac_->init(gridMac_, nullptr, this);
    gxMac_->setObjectName(QStringLiteral("gridnumMac"));
    gxMac_->setUbIsData(true);
    gxMac_->setDateYearChecked(true);
    gridDac_->setDataMode(99);
    gridDac_->setView(0);
    gridDac_->setAllowEdit(true);
    gridDac_->setAllowAddNew(true);
    gridDac_->setAllowDelete(true);
    gxDac_ = new clsGridEX(this);
    gxDac_->init(gridDac_, nullptr, this);
    gxDac_->setObjectName(QStringLiteral("gridnumDac"));
    gxDac_->setUbIsData(true);
    // Ties tax number, tax office and address to the final consumer box: their condition holds
    // only while the box is clear. The expense header has no such box and gets no such rule.
    if (side_ == 1)
        gxMac_->clmnEnbldAddEX(egiris::u8("fld_02_nihaiTuketiciæ"), egiris::u8("NOT CBOOL( value(fld_02_nihaiTuketiciæ) )"),
                               {egiris::kTckn, egiris::u8("fld_02_vergiDairesiKoduæ"), egiris::u8("fld_02_adresBilgisiæ")});
    // The same kind of rule for the lines: VAT rate and VAT amount are open only while the
    // "without VAT" box is clear. The changeCheck handler sets both to zero when the box is
    // ticked, so a closed cell does not keep an old amount.
    gxDac_->clmnEnbldAddEX(egiris::kKdvsiz, egiris::u8("NOT CBOOL( value(fld_02_kdvsizIslemæ) )"), {egiris::kKdvOrani, egiris::kKdv});
    // Gives the helper both grids with their table references. The later calls for lists,
    // validation and saving go through it, so this has to come first.
    helper_.puGridInit(gridMac_, macRef_, gridDac_, dacRef_);

    QDockWidget *paneMac = dPaneCreate(dock_, DockingPane::DockTop, macBox, DockingPane::NoCloseable, QStringLiteral("Başlık Bilgileri"), nullptr, 1);
    dPaneCreate(dock_, DockingPane::DockBottom, dacBox, DockingPane::NoCloseable, QStringLiteral("Detay Bilgileri"), paneMac, 2);
    const QString saved = option(QStringLiteral("dpane"), QString()).toString();
    if (!saved.isEmpty())
        (void)dock_->loadStateFromString(saved);  // a layout of another build keeps the designed one

    // ---- header events
    connect(gxMac_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        const GridColumn *c = gridMac_->columns().item(colIndex);
        // While busy_ is set the change came from the window's own code, which takes care of the
        // consequences itself. Without this test a write made inside the handler could start it
        // again.
        if (!c || busy_)
            return;
        // The column decides how heavy the change is; the maximum keeps a higher level reached
        // earlier.
        setSeviye(std::max(level_, mdlDftrByn::gf_int_gridChanged({c->key()})));
        const QString key = c->key();
        // The name is remembered outside the grid, because the line description can be filled from
        // it.
        if (key == egiris::u8("fld_02_soyadæ") || key == egiris::u8("fld_02_adæ"))
            mdlDftrByn::gs_xxx_cariAdSoyadSet(cell(gridMac_, egiris::u8("fld_02_adæ")), cell(gridMac_, egiris::u8("fld_02_soyadæ")));
        if (key == egiris::kTarih) {
            // The date comes back inside the working period; the record date follows it.
            // The card keeps a typed date as its day number, text or number.
            QVariant typed = gxMac_->valueC(key);
            // "45366" converts to a number and becomes a date first. Text such as "15.03.2024"
            // does not convert, having two dots, and is passed on as typed. Zero and negative
            // numbers are passed on as they are, too.
            bool number = false;
            if (const double day = typed.toDouble(&number); number && day > 0)
                typed = qx::dateOfDayNumber(day);
            const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(typed, true);
            // With no valid date in the result both cells are left alone, so the record date can't
            // drift from the document date here.
            if (d.isValid()) {
                busy_ = true;
                gxMac_->setValueC(key, d);
                gxMac_->setValueC(egiris::u8("fld_02_kayitTarihiæ"), d);
                busy_ = false;
            }
        }
        if (key == sec("type")) {
            // A new document type changes which header cells may be filled. The rules are applied
            // before the series column is tested below, since that test reads the outcome of the
            // rules; busy_ covers the cell writes in between.
            busy_ = true;
            mdlDftrByn::gs_xxx_clmnClearUnselectable(gridMac_);
            macKurallari();
            const GridColumn *seri = gridMac_->columns().item(egiris::u8("fld_02_belgeSeriNoæ"));
            if (side_ == 1 && seri && seri->selectable()) {
                // Puts in the series and number remembered for this document type, then counts up
                // if the menu item is ticked. puSaveRecord stores them by type after a successful
                // save, so each type continues its own numbering.
                mdlDftrByn::belgeSeriSiraYaz(gxMac_, cell(gridMac_, key).toInt());
                const QAction *a = action(QStringLiteral("arttirEvrak"));
                mdlDftrByn::gs_xxx_belgeSiraArttir(a && a->isChecked(), gxMac_);
            }
            busy_ = false;
        }
        gridMac_->update();
    });
    connect(gxMac_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const GridColumn *c = gridMac_->columns().item(colIndex);
        if (!c)
            return;
        // The click may fill cells of its own accord; the update handler stays out, and the level
        // is raised once afterwards.
        busy_ = true;
        mdlDftrByn::gs_xxx_clmnButtonClick(gxMac_, c->key(), side_ == 1 && c->key() == egiris::kTckn ? egiris::u8("fld_02_iadeæ") : QString());
        busy_ = false;
        setSeviye(2);
        if (side_ == 0)
            gridDac_->setFocus();
    });
    connect(gxMac_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        const QString col = gridMac_->currentColumn() ? gridMac_->currentColumn()->key() : QString();
        // Document number keys are handled for this ledger kind only. The two functions capture
        // the column that was current when the key came, so reading and writing hit the same cell.
        if (kind_ == mdldftrbynconst::KindIsletme)
            MdlQuxorGenel::gEvrakNoGridKeyDown(
                col, qint16(mdlQuxorDB::puYil_int()), *key, *shift, [this, col] { return gxMac_->valueC(col); },
                [this, col](const QVariant &v) {
                    gxMac_->setValueC(col, v);
                    setSeviye(2);
                });
        // The key is consumed before the search, so it goes no further whatever the result. There
        // are three outcomes: a failed read is reported, no matching card ends quietly with the
        // header unchanged, and a found card fills the header.
        if (*shift == 1 && *key == egiris::kVkF8 && col == egiris::kTckn) {
            *key = 0;
            *shift = 0;
            std::optional<QHash<QString, QString>> card;
            QString error;
            if (!mdlDftrByn::gf_bln_cariFindTckn(mdlQuxorDB::puCn_ado(4), cell(gridMac_, col), &card, &error)) {
                qx::showMessage(QStringLiteral("Cari kartlar okunamadı: ") + error, windowTitle(), qx::MsgOk, qx::IconExclamation);
                return;
            }
            if (!card)
                return;
            busy_ = true;
            // The card can hold more fields than this side shows, so only those with a column are
            // copied. With busy_ set the update handler doesn't see these writes, which is why the
            // remembered name and the level are brought up to date by hand below.
            for (auto it = card->cbegin(); it != card->cend(); ++it)
                if (gridMac_->columns().item(it.key()))
                    gxMac_->setValueC(it.key(), it.value());
            busy_ = false;
            mdlDftrByn::gs_xxx_cariAdSoyadSet(cell(gridMac_, egiris::u8("fld_02_adæ")), cell(gridMac_, egiris::u8("fld_02_soyadæ")));
            setSeviye(2);
            gridMac_->update();
            if (side_ == 1)
                gridMac_->setCol(gridMac_->columns().item(egiris::u8("fld_02_iadeæ"))->colPosition());
            else
                gridDac_->setFocus();
            return;
        }
        if (*shift == 2 && (*key == egiris::kVkReturn || *key == egiris::kVkDown)) {
            *key = 0;
            *shift = 0;
            // The header's pending row is committed before the focus moves to the lines. The focus
            // moves even after a refusal.
            if (gridMac_->dataChanged())
                (void)gridMac_->commitCurrentRow();  // a refusal was named by the grid
            gridDac_->setFocus();
        }
    });
    connect(gxMac_, &clsGridEX::enterInLastCol, this, [this](bool *cancel) {
        *cancel = true;
        gridDac_->setFocus();
    });

    // ---- line events
    connect(gxDac_, &clsGridEX::beforeColEdit, this, [this](int colIndex, bool *) {
        const GridColumn *c = gridDac_->columns().item(colIndex);
        if (!c || !c->hasValueList())
            return;
        // What a list may offer depends on the document type and on other codes of the line, so it
        // is worked out anew each time a cell is about to be edited. The two sides have different
        // dependencies and so different functions.
        if (side_ == 1)
            mdlDftrByn::gs_xxx_vListItemsGelir(helper_.client(), gridMac_, gridDac_, c->key());
        else
            mdlDftrByn::gs_xxx_vListItemsGider(helper_.client(), gridMac_, gridDac_, c->key());
    });
    connect(gxDac_, &clsGridEX::changeCheck, this, [this](QString *colKey, bool *value) {
        // Only ticking the box has an effect. Clearing it leaves rate and VAT at zero for the user
        // to fill.
        if (*colKey != egiris::kKdvsiz || !*value)
            return;
        gxDac_->setValueC(egiris::kKdvOrani, 0);
        gxDac_->setValueC(egiris::kKdv, 0.0);
    });
    connect(gxDac_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        const GridColumn *c = gridDac_->columns().item(colIndex);
        if (!c || busy_)
            return;
        // The order counts: first the rate that belongs to a chosen code, then the amounts that
        // may use that rate, then the rules for the other columns. These steps write cells, so
        // busy_ keeps them from coming back in here.
        busy_ = true;
        const QString key = c->key();
        mdlDftrByn::gs_xxx_clmnRateFromCode(gridDac_, key);
        mdlDftrByn::gs_xxx_clmnCalc(helper_.client(), gridDac_, key);
        if (c->hasValueList()) {
            mdlDftrByn::puSetEmptyValue(gridDac_, key);
            prGridDacListSelected(key);
        }
        busy_ = false;
        setSeviye(std::max(level_, mdlDftrByn::gf_int_gridChanged({key})));
        gridDac_->update();
    });
    connect(gxDac_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const GridColumn *c = gridDac_->columns().item(colIndex);
        if (!c)
            return;
        // Taken before the click, because the click may itself open or close an editor. The amount
        // is recalculated here only if no editor was open at that moment.
        const bool editing = gridDac_->cellEditor() != nullptr;
        // The description button gets the title setting, 1 for surname first and 2 for first name
        // first, so that the name is put together in the chosen order.
        mdlDftrByn::gs_xxx_clmnButtonClick(gxDac_, c->key(), c->key() == egiris::kAciklama ? QString::number(autoUnvan_) : QString());
        if (!editing && c->key() == egiris::kTutar)
            mdlDftrByn::gs_xxx_clmnCalc(helper_.client(), gridDac_, c->key());
        setSeviye(2);
    });
    connect(gxDac_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) {
        // The helper checks the line first and may refuse it. Only an accepted line that already
        // exists is flagged as updated; one still being added is not.
        helper_.beforeUpdate(cancel);
        if (!*cancel && !gridDac_->isNewRowPosition(gridDac_->row()))
            (void)gridDac_->setValue(gridDac_->row(), gridDac_->columns().item(egiris::u8("fld_02_updatedæ")), true);  // a flag cell takes any value
    });
    connect(gxDac_, &clsGridEX::afterUpdate, this, [this] {
        // The total includes the committed line, and that line then becomes the pattern for the
        // next new one.
        prSumTutar();
        if (side_ == 1)
            ps_xxx_setdefault();
        else
            prSetDefaultDac();
        setSeviye(std::max(level_, 2));
    });
    connect(gxDac_, &clsGridEX::beforeDeleteEX, this, [this](int pos, const QVariant &, bool *cancel) {
        if (!qx::Messages(objectName(), windowTitle()).ask(QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"), true)) {
            *cancel = true;
            return;
        }
        // The key is read now because the row is gone by the time afterDelete runs. A line that
        // was never stored has no key, so it is not noted: there is nothing to delete in the
        // database. The noted keys take effect with the next successful save.
        const qint64 ref = gridDac_->value(pos, gridDac_->columns().item(egiris::kRef)).toLongLong();
        if (ref > 0)
            removed_ << ref;
    });
    connect(gxDac_, &clsGridEX::afterDelete, this, [this] {
        // Summed only after the row has gone, so the deleted amount is no longer counted.
        prSumTutar();
        setSeviye(2);
    });
    connect(gxDac_, &clsGridEX::rowChange, this, [this](int) {
        // Locks are set on whole columns, not on single rows, so they have to be worked out again
        // for each row entered.
        prAllClmnItemVisible();
        satirKilitleri();
    });
    connect(gxDac_, &clsGridEX::colChange, this, [this](int) {
        const GridColumn *c = gridDac_->currentColumn();
        // The description column's hint speaks of repeating the name, so it is shown only while
        // the title setting has given that column its button.
        const bool shown = c && (c->key() != egiris::kAciklama || c->buttonStyle() != 0);
        hint_->setText(shown ? c->headerToolTip() : QString());
    });
    connect(gxDac_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // The counterpart of the header's shortcut: the open line is committed first, then the
        // focus goes back up.
        if (*shift == 2 && (*key == egiris::kVkReturn || *key == egiris::kVkUp)) {
            *key = 0;
            *shift = 0;
            if (gridDac_->dataChanged())
                (void)gridDac_->commitCurrentRow();  // a refusal was named by the grid
            gridMac_->setFocus();
        }
    });
}

// Opens and closes header columns by the document type now in the card. It is called after
// anything that sets the type in code, since such writes do not pass through the update handler
// while busy_ is set.
void frmdftbynekayitGiris::macKurallari()
{
    QStringList columns;
    for (int i = 1; i <= gridMac_->columns().count(); ++i)
        columns << gridMac_->columns().item(i)->key();
    mdlDftrByn::Secilebilir rules;
    // On failure the columns keep the state they had.
    if (!mdlDftrByn::puSelectablesMac(helper_.client(), cell(gridMac_, sec("type")), side_, columns, &rules))
        return;  // the client reported what could not be read
    mdlDftrByn::secilebilirUygula(gridMac_, rules, true);
    gridMac_->update();
}

// Follows up a code chosen in a line, by column. The cases are tried from the specific to the
// general and each ends the method, so the full rule query at the end runs only for the columns
// that define the kind of line.
void frmdftbynekayitGiris::prGridDacListSelected(const QString &column)
{
    const QString code = cell(gridDac_, column);
    GridColumn *tutar = gridDac_->columns().item(egiris::kStopajTutari);
    if (column == egiris::kStopajKodu) {
        // "013" and an empty code carry no amount.
        const bool amount = mdlDftrByn::gf_int_stopajTutarVar(code) == 1;
        tutar->setSelectable(amount);
        if (!amount)
            gxDac_->setValueC(egiris::kStopajTutari, 0.0);
        // Found on the expense side only. The stamp duty depends on there being any code, the
        // withheld amount on the code itself: "013" closes and zeroes the withheld amount but
        // opens the duty, while an empty code closes and zeroes both.
        if (GridColumn *dv = gridDac_->columns().item(egiris::u8("fld_00_dvTutariæ"))) {
            dv->setSelectable(!code.isEmpty());
            if (code.isEmpty())
                gxDac_->setValueC(dv->key(), 0.0);
        }
        return;
    }
    // With these sub-types, 3 for income and 164 for expense, the line carries no activity code:
    // the cell is set to null, which also removes one filled in by default, and the column is
    // closed.
    if ((side_ == 1 && column == egiris::u8("fld_02_gelirKayitAltTuruKoduæ") && code == QLatin1String("3")) ||
        (side_ == 0 && column == egiris::u8("fld_02_giderKayitAltTuruKoduæ") && code == QLatin1String("164"))) {
        gxDac_->setValueC(egiris::kNace, QVariant());
        gridDac_->columns().item(egiris::kNace)->setSelectable(false);
        return;
    }
    if (side_ == 1 && column == egiris::u8("fld_02_digerIslemlerKoduæ")) {
        // Of the other-transaction codes only 504 opens the partial withholding column; any other
        // choice, an empty one included, closes it.
        gridDac_->columns().item(egiris::u8("fld_02_kismiTevkifatKoduæ"))->setSelectable(code == QLatin1String("504"));
        return;
    }
    // On the income side two columns count, sales type and record type; on the expense side the
    // record type alone. Any other list needs no new rules.
    const bool typeColumn = side_ == 1 ? (column == egiris::u8("fld_02_satisTuruKoduæ") || column == egiris::u8("fld_02_gelirKayitTuruKoduæ"))
                                       : column == egiris::u8("fld_02_giderKayitTuruKoduæ");
    if (!typeColumn)
        return;
    // The rules depend on three codes together: the document type from the header and two from the
    // current line.
    mdlDftrByn::Kodlar k;
    k.belgeTuru = cell(gridMac_, sec("type"));
    k.tur = cell(gridDac_, side_ == 1 ? egiris::u8("fld_02_satisTuruKoduæ") : egiris::u8("fld_02_alisTuruKoduæ"));
    k.kayitTuru = cell(gridDac_, side_ == 1 ? egiris::u8("fld_02_gelirKayitTuruKoduæ") : egiris::u8("fld_02_giderKayitTuruKoduæ"));
    QStringList columns;
    for (int i = 1; i <= gridDac_->columns().count(); ++i)
        columns << gridDac_->columns().item(i)->key();
    mdlDftrByn::Secilebilir rules;
    const bool ok = side_ == 1 ? mdlDftrByn::puSelectablesGelirDac(helper_.client(), k, columns, &rules)
                               : mdlDftrByn::puSelectablesGiderDac(helper_.client(), k, columns, &rules);
    if (ok)
        mdlDftrByn::secilebilirUygula(gridDac_, rules, true);
    // Done after the general rules, so for this column the answer here is the one that stands.
    if (side_ == 1 && column == egiris::u8("fld_02_satisTuruKoduæ"))
        if (GridColumn *c = gridDac_->columns().item(egiris::u8("fld_02_tevkifatUygulanmayanKoduæ")))
            c->setSelectable(mdlDftrByn::puSelectablesGelirDacTevkUygulanmayan(k.tur));
}

void frmdftbynekayitGiris::satirKilitleri()
{
    // A line of a document the service knows keeps its codes; a new line may choose them.
    const bool open = cell(gridMac_, egiris::kId).isEmpty() || gridDac_->isNewRowPosition(gridDac_->row());
    const QStringList codes = side_ == 1 ? QStringList{egiris::u8("fld_02_satisTuruKoduæ"), egiris::u8("fld_02_gelirKayitTuruKoduæ"),
                                                       egiris::u8("fld_02_gelirKayitAltTuruKoduæ")}
                                         : QStringList();
    for (int i = 1; i <= gridDac_->columns().count(); ++i) {
        GridColumn *c = gridDac_->columns().item(i);
        // The income side locks three named code columns, the expense side every drop-down column,
        // which is why its list of names is empty.
        if ((side_ == 1 && codes.contains(c->key())) || (side_ == 0 && c->editType() == GridCodes::EditDropDown))
            c->setSelectable(open);
    }
}

// Recomputes the document total from all lines instead of adjusting it, so it comes out right
// after an insert, an edit or a delete alike.
void frmdftbynekayitGiris::prSumTutar()
{
    QList<mdlDftrByn::SatirTutari> lines;
    for (int pos = 1; pos <= gridDac_->rowCount(); ++pos) {
        // The empty row for adding is part of the count but is not a line yet. Counting it would
        // also make the list non-empty and lock the document type of a document without lines.
        if (gridDac_->isNewRowPosition(pos))
            continue;
        const auto v = [&](const char *k) {
            const GridColumn *c = gridDac_->columns().item(egiris::u8(k));
            // A column the grid does not have counts as 0, so both sides can share this code.
            return c ? mdlMainLibrary::gf_dbl_toDouble(gridDac_->value(pos, c)) : 0.0;
        };
        lines << mdlDftrByn::SatirTutari{v("fld_02_tutaræ"), v("fld_02_kdvæ"), v("fld_02_stopajTutariæ"), v("fld_00_kismiTevkifatTutariæ")};
    }
    busy_ = true;
    gxMac_->setValueC(egiris::u8("fld_02_belgeTutariæ"), mdlDftrByn::belgeToplami(lines));
    busy_ = false;
    // The codes of the lines depend on the document type, so the type is closed from the first
    // line on and opens again when the last one is deleted.
    if (GridColumn *t = gridMac_->columns().item(sec("type")))
        t->setSelectable(lines.isEmpty());
}

void frmdftbynekayitGiris::prCbarInit(QBoxLayout *lay)
{
    // The line grid's command bar: no menu, a status line for the column hints.
    hint_ = new QLabel(gridDac_->parentWidget());
    hint_->setObjectName(QStringLiteral("cbarStatus"));
    lay->addWidget(hint_);
}

void frmdftbynekayitGiris::prSetGridClmnsIslSmdVisible()
{
    // The running ledger's line columns show; the technical ones keep their design.
    const QString letter = kind_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("{s}") : QStringLiteral("{i}");
    for (int i = 1; i <= gridDac_->columns().count(); ++i) {
        GridColumn *c = gridDac_->columns().item(i);
        // Letters are compared with their braces. "{i}{s}" shows in both ledgers, "{i+}" contains
        // neither "{i}" nor "{s}" and is hidden in both, and a {notVisibleChange} tag is skipped
        // altogether.
        if (!c->tag().contains(QStringLiteral("{notVisibleChange}")) && !c->tag().isEmpty())
            c->setVisible(c->tag().contains(letter));
    }
}

void frmdftbynekayitGiris::prAllClmnItemVisible()
{
    // An open line's dependent lists are filled again when a cell is edited; until then they offer nothing.
    const bool open = cell(gridMac_, egiris::kId).isEmpty() || gridDac_->isNewRowPosition(gridDac_->row());
    if (!open)
        return;
    // These lists are left alone. The others are reset column by column, the activity code with a
    // marker of its own.
    const QStringList first = side_ == 1 ? QStringList{egiris::u8("fld_02_satisTuruKoduæ"), egiris::kStopajKodu, egiris::u8("fld_02_odemeTuruKoduæ")}
                                         : QStringList{egiris::u8("fld_02_alisTuruKoduæ"), egiris::u8("fld_02_odemeTuruKoduæ"), egiris::kStopajKodu};
    for (int i = 1; i <= gridDac_->columns().count(); ++i) {
        const GridColumn *c = gridDac_->columns().item(i);
        if (!c->hasValueList() || first.contains(c->key()))
            continue;
        (void)mdlDftrByn::gf_lng_clmnItemsVisible(gridDac_, c->key(),
                                                  c->key() == egiris::kNace ? QStringLiteral("{·allItems·}") : QString());
    }
}

void frmdftbynekayitGiris::ps_xxx_setdefault()
{
    carryDefaults();
}

void frmdftbynekayitGiris::prSetDefaultDac()
{
    carryDefaults();
}

// Changes only the column defaults, never an existing line. Amounts are not among the carried
// columns, so each new line needs its own.
void frmdftbynekayitGiris::carryDefaults()
{
    // The next new line starts with the committed line's rate, codes and description.
    const QStringList carried = side_ == 1
                                    ? QStringList{egiris::u8("fld_02_kdvOraniæ"), egiris::u8("fld_02_kismiTevkifatKoduæ"), egiris::u8("fld_02_stopajKoduæ"),
                                                  egiris::u8("fld_02_satisTuruKoduæ"), egiris::u8("fld_02_gelirKayitTuruKoduæ"),
                                                  egiris::u8("fld_02_gelirKayitAltTuruKoduæ"), egiris::u8("fld_02_kismiIstisnaKoduæ"),
                                                  egiris::u8("fld_02_tamIstisnaKoduæ"), egiris::u8("fld_02_digerIslemlerKoduæ"), egiris::u8("fld_02_aciklamaæ"),
                                                  egiris::u8("fld_02_ozelMatrahKoduæ"), egiris::u8("fld_02_tevkifatUygulanmayanKoduæ")}
                                    : QStringList{egiris::u8("fld_02_kdvOraniæ"), egiris::u8("fld_02_kismiTevkifatKoduæ"), egiris::u8("fld_02_stopajKoduæ"),
                                                  egiris::u8("fld_02_alisTuruKoduæ"), egiris::u8("fld_02_giderKayitTuruKoduæ"),
                                                  egiris::u8("fld_02_giderKayitAltTuruKoduæ"), egiris::u8("fld_02_aciklamaæ"), egiris::u8("fld_02_odemeTuruKoduæ")};
    int pos = gridDac_->row();
    if (pos < 1 || gridDac_->isNewRowPosition(pos))
        pos = gridDac_->rowCount();
    for (const QString &k : carried)
        if (GridColumn *c = gridDac_->columns().item(k); c && pos >= 1)
            c->setDefaultValue(gridDac_->value(pos, c));
}

// Reads the settings into the menu items, defaultType_ and autoUnvan_. Each read gives its own
// default, so a first start works with nothing stored.
void frmdftbynekayitGiris::prRegRead()
{
    using namespace MdlQuxorGenel;
    // This choice is kept with the common definitions, while the other settings here belong to the
    // taxpayer's year. A stored value that matches none of the three keys leaves all of them
    // unticked.
    const QString recordAfter = PRMValue(PrmRead, section_, QStringLiteral("recordAfter"), PrmCommonDefinitions, QStringLiteral("KaydetCik")).toString();
    for (const char *k : {"KaydetKal", "KaydetCik", "KaydetYeni"})
        if (QAction *a = action(egiris::u8(k)))
            a->setChecked(recordAfter == egiris::u8(k));
    const auto flag = [this](const char *key, int def) {
        // Only a stored 1 counts as set; text that is not a number converts to 0 and so reads as
        // off.
        return PRMValue(PrmRead, section_, egiris::u8(key), PrmTaxpayerYear, QString::number(def)).toString().toInt() == 1;
    };
    const struct {
        const char *key;
        // The default for emptying the date differs: off for income, on for expense. The entry of
        // the item the side doesn't have is skipped by the null test.
        int def;
    } checks[] = {{"bosaltTarih", side_ == 1 ? 0 : 1}, {"arttirEvrak", 1}, {"bosaltEvrak", 1}, {"bosaltSicil", 1}, {"bosaltOKod", 1}};
    for (const auto &c : checks)
        if (QAction *a = action(egiris::u8(c.key)))
            a->setChecked(flag(c.key, c.def));
    // Income documents of KindSMDefter start with type 4, all other cases with type 1. After each
    // save the type just used takes its place.
    defaultType_ = PRMValue(PrmRead, section_, QStringLiteral("defaultBelgeTur"), PrmTaxpayerYear,
                            side_ == 1 && kind_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("4") : QStringLiteral("1"))
                       .toString();
    // The expense window keeps the title setting under its own section.
    const QString unvanSection = side_ == 1 ? section_ : QStringLiteral("autoUnvan");
    autoUnvanSet(PRMValue(PrmRead, unvanSection, QStringLiteral("autoUnvan"), PrmTaxpayerYear, QStringLiteral("0")).toString().toInt());
}

// Counterpart of prRegRead; section, key and scope have to agree in both, or a setting would be
// written where it is never read. closeWindow calls it once the window is certain to close.
void frmdftbynekayitGiris::prRegWrite()
{
    using namespace MdlQuxorGenel;
    QString recordAfter;
    for (const char *k : {"KaydetKal", "KaydetCik", "KaydetYeni"})
        if (const QAction *a = action(egiris::u8(k)); a && a->isChecked())
            recordAfter = egiris::u8(k);
    // Each write overwrites ok, so the outcome is gathered in all. A failure doesn't stop the
    // remaining writes, and at most one message is shown.
    bool ok = true, all = true;
    (void)PRMValue(PrmWrite, section_, QStringLiteral("recordAfter"), PrmCommonDefinitions, recordAfter, {}, &ok);
    all = all && ok;
    (void)PRMValue(PrmWrite, section_, QStringLiteral("defaultBelgeTur"), PrmTaxpayerYear, defaultType_, {}, &ok);
    all = all && ok;
    (void)PRMValue(PrmWrite, side_ == 1 ? section_ : QStringLiteral("autoUnvan"), QStringLiteral("autoUnvan"), PrmTaxpayerYear,
                   QString::number(autoUnvan_), {}, &ok);
    all = all && ok;
    for (const char *k : {"bosaltTarih", "arttirEvrak", "bosaltEvrak", "bosaltSicil", "bosaltOKod"})
        if (const QAction *a = action(egiris::u8(k))) {
            (void)PRMValue(PrmWrite, section_, egiris::u8(k), PrmTaxpayerYear, a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), {}, &ok);
            all = all && ok;
        }
    if (!all)
        qx::showMessage(QStringLiteral("Pencere ayarları kaydedilemedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
}

// 0 turns the name-to-description setting off, 1 puts the surname first, 2 the first name. Other
// values, such as a damaged stored one, are ignored and leave the present setting in force.
void frmdftbynekayitGiris::autoUnvanSet(int value)
{
    if (value < 0 || value > 2)
        return;
    autoUnvan_ = value;
    if (QAction *a = action(QStringLiteral("autoUnvan")))
        a->setChecked(value != 0);
    for (int i = 1; i <= 2; ++i)
        if (QAction *a = action(QStringLiteral("autoUnvan%1").arg(i))) {
            a->setChecked(value == i);
            // The order of the names can be chosen only while the setting is on.
            a->setEnabled(value != 0);
        }
    if (gridDac_)
        if (GridColumn *c = gridDac_->columns().item(egiris::kAciklama))
            c->setButtonStyle(value != 0 ? 1 : 0);
}

// The header is read first because the lines need it: the service id decides whether they are
// locked, and the name on the card can become their default description.
void frmdftbynekayitGiris::prGridsRead()
{
    prGridReadMac();
    prGridReadDac();
    // The template wizard is offered for a new document only.
    if (QAction *a = action(QStringLiteral("wizard")))
        a->setEnabled(meRef_ == 0);
    // Comes last, since freshly read data is not unsaved work whatever the reading may have done
    // to the level.
    setSeviye(0);
}

void frmdftbynekayitGiris::prGridReadMac()
{
    busy_ = true;
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    (void)mdlDftrByn::gf_lng_readUBGridToDb(year, QStringLiteral("SELECT * FROM [%1] WHERE [fld_00_refæ] = ?").arg(macTable()),
                                            {meRef_}, gxMac_, true, helper_.puDefaults(macRef_));  // a failure was shown
    // The header is handled as a single record, and cell() reads its row 1.
    if (gridMac_->rowCount() > 1)
        gridMac_->setRow(1);
    mdlDftrByn::gs_xxx_cariAdSoyadSet(cell(gridMac_, egiris::u8("fld_02_adæ")), cell(gridMac_, egiris::u8("fld_02_soyadæ")));
    if (meRef_ == 0)
        yeniBelgeVarsayilan();
    // The missing line grid is deliberate in this call: only the document type list of the header
    // is filled at this point.
    if (side_ == 1)
        mdlDftrByn::gs_xxx_vListItemsGelir(helper_.client(), gridMac_, nullptr, sec("type"));
    else
        mdlDftrByn::gs_xxx_vListItemsGider(helper_.client(), gridMac_, nullptr, sec("type"));
    busy_ = false;
}

void frmdftbynekayitGiris::prGridReadDac()
{
    busy_ = true;
    if (side_ == 1)
        macKurallari();
    // Deletions noted for the previously shown content are dropped, or the next save would delete
    // lines that are on screen again.
    removed_.clear();
    (void)mdlDftrByn::gf_lng_readUBGridToDb(mdlQuxorDB::puCn_ado(1),
                                            QStringLiteral("SELECT * FROM [%1] WHERE [fld_01_refæ] = ? ORDER BY [fld_00_refæ]").arg(dacTable()),
                                            {meRef_}, gxDac_, false, helper_.puDefaults(dacRef_));  // a failure was shown
    // A document the service knows keeps its lines and its date.
    const bool known = meRef_ != 0 && !cell(gridMac_, egiris::kId).isEmpty();
    gridDac_->setAllowAddNew(!known);
    gridDac_->setAllowDelete(!known);
    gridMac_->columns().item(egiris::kTarih)->setSelectable(!known);
    if (side_ == 1 && autoUnvan_ != 0)
        if (const std::optional<QString> d = mdlDftrByn::aciklamaAdSoyad(autoUnvan_))
            gridDac_->columns().item(egiris::kAciklama)->setDefaultValue(*d);
    // Takes the first activity code in the list, so a taxpayer with a single one never has to
    // choose it.
    if (GridColumn *nace = gridDac_->columns().item(egiris::kNace); nace && nace->valueList().count() > 0)
        nace->setDefaultValue(nace->valueList().item(0).value);
    if (GridColumn *t = gridMac_->columns().item(sec("type")))
        t->setSelectable(gridDac_->rowCount() == 0 || (gridDac_->rowCount() == 1 && gridDac_->isNewRowPosition(1)));
    if (!gridDac_->allowAddNew() && gridDac_->rowCount() > 0)
        gridDac_->setRow(1);
    else
        gridDac_->setRow(-1);
    // After the row has been set, because the locks depend on the current row.
    satirKilitleri();
    busy_ = false;
}

// Makes the card a new document's, both when the window opens without a key and after a save that
// goes on to the next one. In the second case the card still holds the saved document, so what is
// not emptied here is carried over.
void frmdftbynekayitGiris::yeniBelgeVarsayilan()
{
    const bool glr = side_ == 1;
    // A new document is not another document's: no service id, version, dates or mark of the one saved before.
    const QList<QPair<QString, QVariant>> cleared = {
        {egiris::kRef, QVariant()},          {egiris::kId, QVariant()},          {egiris::u8("fld_02_versiyonæ"), 1},
        {egiris::u8("fld_00_uploadDateæ"), QVariant()}, {egiris::u8("fld_00_createDateæ"), QVariant()}, {egiris::u8("fld_00_updateDateæ"), QVariant()},
        {egiris::u8("fld_02_deletedæ"), false},      {egiris::u8("fld_00_useræ"), QVariant()},   {egiris::u8("fld_02_iadeæ"), false},
    };
    // Either side may lack one of these columns, so each is looked up first.
    for (const auto &[k, v] : cleared)
        if (gridMac_->columns().item(k))
            gxMac_->setValueC(k, v);
    gxMac_->setValueC(sec("type"), defaultType_);
    if (glr) {
        gxMac_->setValueC(egiris::u8("fld_02_nihaiTuketiciæ"), false);
        gxMac_->setValueC(egiris::u8("fld_02_krediKartiTutariæ"), QVariant());
    }
    const QAction *yeni = action(QStringLiteral("KaydetYeni"));
    // The emptying choices count only when a new document follows the save. With the owner item
    // unticked, for example, the name, tax number and address stay for the next document of the
    // same person.
    if (yeni && yeni->isChecked()) {
        const auto ticked = [this](const char *k) {
            const QAction *a = action(egiris::u8(k));
            return a && a->isChecked();
        };
        QStringList empty;
        if (ticked("bosaltTarih"))
            empty << egiris::u8("fld_02_kayitTarihiæ") << egiris::kTarih;
        // Expense only; on the income side the number has just been counted up and must not be
        // lost.
        if (!glr && ticked("bosaltEvrak"))
            empty << egiris::u8("fld_02_belgeSeriNoæ") << egiris::u8("fld_02_belgeSiraNoæ");
        if (ticked("bosaltSicil"))
            empty << egiris::kTckn << egiris::u8("fld_02_vergiDairesiKoduæ") << egiris::u8("fld_02_soyadæ") << egiris::u8("fld_02_adæ")
                  << egiris::u8("fld_02_adresBilgisiæ");
        if (ticked("bosaltOKod"))
            empty << egiris::u8("fld_00_okod1æ") << egiris::u8("fld_00_okod2æ") << egiris::u8("fld_00_okod3æ");
        for (const QString &k : empty)
            gxMac_->setValueC(k, QVariant());
    }
    // Emptied regardless of the menu choices, since the new document has no lines yet.
    gxMac_->setValueC(egiris::u8("fld_02_belgeTutariæ"), QVariant());
    if (gridMac_->dataChanged())
        (void)gridMac_->commitCurrentRow();  // an unbound row of its own values is always taken
    // The rules follow the type set above. The enabling conditions run after them, so they have
    // the last word on the cells they govern.
    macKurallari();
    gxMac_->clmnEnbldProcessAll();
    if (glr)
        setSeviye(0);
}

// Saves header and lines through the helper. With false it stops after saving, as closeWindow
// needs; with true it goes on to the follow-up chosen in the menu. The result tells only whether
// the document was stored.
bool frmdftbynekayitGiris::puSaveRecord(bool xv_bln_val)
{
    QX_TRACE(objectName().toUtf8().constData(), "puSaveRecord");
    bool saved = false;
    // At least level 1 is passed, so a call with nothing changed still saves.
    const qint64 key = helper_.puGridSave_lng(&saved, std::max(level_, 1), removed_);
    if (!saved)
        return false;  // the helper said why; everything typed stays, the level with it
    // The key returned becomes the window's document, so a further save without a new read is
    // aimed at the same record.
    meRef_ = key;
    setSeviye(0);
    removed_.clear();
    const QString type = cell(gridMac_, sec("type"));
    if (side_ == 1) {
        // Numbers are remembered only once the document is stored, so a refused save uses none up.
        // If remembering them fails there is a warning, but the document stays saved and the work
        // goes on.
        if (!mdlDftrByn::belgeSeriSiraSet(type.toInt(), {cell(gridMac_, egiris::u8("fld_02_belgeSeriNoæ")), cell(gridMac_, egiris::u8("fld_02_belgeSiraNoæ"))}) ||
            !mdlDftrByn::gs_xxx_belgeSave())
            qx::showMessage(QStringLiteral("Son belge numaraları kaydedilemedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
    }
    if (!type.isEmpty())
        defaultType_ = type;
    if (!xv_bln_val)
        return true;
    QString after;
    for (const char *k : {"KaydetKal", "KaydetCik", "KaydetYeni"})
        if (const QAction *a = action(egiris::u8(k)); a && a->isChecked())
            after = egiris::u8(k);
    // Overrides the menu choice, since closing or staying on the document would break the wizard's
    // run of documents.
    if (wizardRunning_)
        after = QStringLiteral("KaydetYeni");
    if (after == QLatin1String("KaydetCik")) {
        (void)closeWindow(false);  // just saved: nothing to ask
        return true;
    }
    // The register is refreshed while meRef_ still holds the saved key; the branch for a new
    // document sets it to 0 right after.
    if (parentForm_ && !after.isEmpty())
        parentForm_->gs_xxx_gridRefresh(side_, meRef_);
    if (after == QLatin1String("KaydetKal")) {
        prGridsRead();  // the stored document with its keys, so the next save updates it
    } else if (after == QLatin1String("KaydetYeni")) {
        busy_ = true;
        meRef_ = 0;
        // The old lines go first, then the number is counted up from the one just saved, and only
        // then are the new document's defaults set.
        mdlDftrByn::gs_xxx_newDoc(gridMac_, gxDac_);
        removed_.clear();
        if (side_ == 1) {
            const QAction *a = action(QStringLiteral("arttirEvrak"));
            mdlDftrByn::gs_xxx_belgeSiraArttir(a && a->isChecked(), gxMac_);
        }
        yeniBelgeVarsayilan();
        // The saved document may have closed the date and the type, the date for a service id and
        // the type for its lines; neither reason holds for an empty document.
        gridMac_->columns().item(egiris::kTarih)->setSelectable(true);
        if (GridColumn *t = gridMac_->columns().item(sec("type")))
            t->setSelectable(true);
        if (const GridColumn *d = gridMac_->columns().item(egiris::kTarih))
            gridMac_->setCol(d->colPosition());
        gridMac_->setFocus();
        busy_ = false;
        setSeviye(0);
    }
    return true;
}

// Lends this window's grids to the template window, which lives on the stack and is gone when this
// method returns. A hook, when set, replaces both its loading and its modal run.
void frmdftbynekayitGiris::prWizard()
{
    // Every save while the template window is open starts the next document.
    wizardRunning_ = true;
    frmdftbynwizard02 w(this);
    w.setMeType(side_);
    w.setMeAutoUnvan(autoUnvan_);
    w.meParentForm(this);
    w.meParentMac(gxMac_);
    w.meParentDac(gxDac_);
    if (wizardHook_)
        wizardHook_(w);
    else if (w.load())
        (void)w.runModal();
    wizardRunning_ = false;
    // The template may have left another document type in the card, so the header rules are
    // applied once more.
    macKurallari();
}

// Returns true once the window is closing and false when it has to stay open. Without asking, it
// discards the level and closes, as puSaveRecord does right after a save.
bool frmdftbynekayitGiris::closeWindow(bool ask)
{
    // A second call while the window is already closing answers yes without asking or writing the
    // settings again.
    if (closing_)
        return true;
    if (ask) {
        (void)gridDac_->endCellEdit(true);  // a refused value makes the row's commit below fail
        (void)gridMac_->endCellEdit(true);
        // A line typed but not yet committed has not raised the level through afterUpdate, so it
        // is done here; otherwise it could be lost without a question.
        if (gridDac_->dataChanged())
            setSeviye(std::max(level_, 2));
    }
    // Cancel, and Yes with a refused save, keep the window open. Yes with a good save and No go on
    // to close it; No first drops the open row edits.
    if (ask && level_ > 0) {
        qx::MessageRequest q;
        q.text = QStringLiteral("Değişiklikleri kayıt etmek istiyor musunuz?");
        q.title = windowTitle();
        q.buttons = qx::MsgYesNoCancel;
        q.icon = qx::IconQuestion;
        q.source = objectName();
        const int r = qx::showMessage(q);
        if (r == qx::ResCancel)
            return false;
        // A refused save keeps the window and what was typed.
        if (r == qx::ResYes && !puSaveRecord(false))
            return false;
        if (r == qx::ResNo) {
            gridDac_->cancelRowEdit();
            gridMac_->cancelRowEdit();
        }
    }
    // Set before FormClosed, so that a call coming back from there ends at the test at the top.
    closing_ = true;
    gxDac_->setUbDataChanged(false);
    prRegWrite();
    FormClosed(0);
    return true;
}

void frmdftbynekayitGiris::settleEdits() {}

void frmdftbynekayitGiris::reject() { (void)closeWindow(); }

QRect frmdftbynekayitGiris::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, gridMac_, field); }

// Gives the rectangle in this window's coordinates, with a negative row standing for the adding
// row. A missing or hidden column, or a cell without an area, gives an empty rectangle.
QRect frmdftbynekayitGiris::lineCellRect(int row, const QString &field) const
{
    const GridColumn *c = gridDac_ ? gridDac_->columns().item(field) : nullptr;
    GridTableView *t = gridDac_ ? gridDac_->tableView() : nullptr;
    if (!c || !t || !c->visible())
        return {};
    const int pos = row < 0 ? gridDac_->newRowPosition() : row;
    const QRect r = t->visualRect(t->model()->index(gridDac_->modelRowOf(pos), gridDac_->viewIndexOf(c)));
    return r.isEmpty() ? QRect() : QRect(t->viewport()->mapTo(this, r.topLeft()), r.size());
}

// Counts real lines: three lines and the adding row give 3. Before the grid exists the result is
// 0.
int frmdftbynekayitGiris::lineCount() const
{
    int n = 0;
    for (int pos = 1; gridDac_ && pos <= gridDac_->rowCount(); ++pos)
        n += gridDac_->isNewRowPosition(pos) ? 0 : 1;
    return n;
}

// Returns the text as displayed, with the column's format applied, unlike cell(), which returns
// the stored value as text.
QString frmdftbynekayitGiris::headerText(const QString &field) const
{
    const GridColumn *c = gridMac_ ? gridMac_->columns().item(field) : nullptr;
    return c && gridMac_->rowCount() > 0 ? gridMac_->displayText(1, c) : QString();
}

// Dispatches by item key; keys it does not know go to the base class.
void frmdftbynekayitGiris::menuClick(const QString &key)
{
    if (key == QStringLiteral("Kayıt")) {
        // The method can be called without a click, so the enabled state is tested here: at level
        // 0 nothing is saved.
        if (QAction *a = action(key); a && a->isEnabled())
            (void)puSaveRecord(true);  // a refusal was shown
    } else if (key == QStringLiteral("Vazgeç")) {
        (void)closeWindow();
    } else if (key == QLatin1String("wizard")) {
        if (QAction *a = action(key); a && a->isEnabled())
            prWizard();
    } else if (key == QLatin1String("sistemDownload")) {
        mdlDftrByn::gs_xxx_sistemDownload(this);
        // A download may change what the lists are built from, so they are filled again before the
        // cursor returns to the first header column.
        helper_.puVListRefresh();
        gridMac_->setCol(1);
        gridMac_->setFocus();
    } else if (key == QLatin1String("autoUnvan")) {
        const QAction *a = action(key);
        // Turning the setting on starts with the surname first, whichever order was in use before.
        autoUnvanSet(a && a->isChecked() ? 1 : 0);
    } else if (key == QLatin1String("autoUnvan1") || key == QLatin1String("autoUnvan2")) {
        // The last character of the key is the value: "autoUnvan2" gives 2.
        autoUnvanSet(key.right(1).toInt());
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, gxDac_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        // The radio and check items keep their own state until the window closes.
        ModuleWindow::menuClick(key);
    }
}

#include "moc_frmdftbynekayitGiris.cpp"
