/*
 * Shows the expense and income books of the chosen taxpayer as two report tabs on top of
 * FrmEvrakKayitRapor. load() builds the window once and then calls GridleriHazirla, which reads
 * and binds both books; choosing another taxpayer runs only that second step again. Index 0 is
 * expenses and index 1 income throughout, in the build arguments, the layouts and the grids, so
 * the orders must change together.
 */
#include "smd/frmSmdRprEvrkayitOld.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdKitapKayitlari.h"
#include "smd/SmdRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/ModuleMainWindow.h"

using namespace MdlSMDefter;

namespace {

using SmdEvrakKolon = FrmEvrakKayitRapor::Kolon;
// The first text is the key and the second the caption, so "Kdv Tutar1" shows as "Gider Kdv". Both
// lists must keep "Evrak Türü" and "Evrak Tipi", since load() looks these columns up by key.
const QList<SmdEvrakKolon> kEvrakGider = {
    {"RowID", "RowID", 800, false, true},        {"Evrak Türü", "Türü", 1300},
    {"Tarih", "Tarih", 1200},                    {"Evrak No", "Evrak No", 1100},
    {"Açıklama", "Açıklama", 2800},              {"Giderler", "Giderler", 1400, true},
    {"Kdv Oran1", "Kdv (%)", 800},               {"Kdv Tutar1", "Gider Kdv", 1200, true},
    {"Evrak Tipi", "Evrak Tipi", 1800},          {"Kontrol", "Kayıt", 600, false, true},
    {"Özel Kod 1", "Özel Kod 1", 1000},          {"Özel Kod 2", "Özel Kod 2", 1000},
    {"Özel Kod 3", "Özel Kod 3", 1000},          {"Aylar", "Ait Olduğu Ay", 1200},
};
const QList<SmdEvrakKolon> kEvrakGelir = {
    {"RowID", "RowID", 800, false, true},        {"Evrak Türü", "Türü", 1300},
    {"Tarih", "Tarih", 1200},                    {"Evrak No", "Evrak No", 1100},
    {"Açıklama", "Açıklama", 2800},              {"Brüt Tutar", "Brüt Tutar", 1400, true},
    {"Kdv Oran1", "Kdv (%)", 800},               {"Kdv Tutar1", "Kdv", 1200, true},
    {"Stopaj Oran", "Stopaj Oran", 900},         {"Stopaj Tutar", "Stopaj Tutar", 1200, true},
    {"Kredi Kartı", "Kredi Kartı", 1200, true},  {"Evrak Tipi", "Evrak Tipi", 1800},
    {"Kontrol", "Kayıt", 600, false, true},      {"Özel Kod 1", "Özel Kod 1", 1000},
    {"Özel Kod 2", "Özel Kod 2", 1000},          {"Özel Kod 3", "Özel Kod 3", 1000},
    {"Aylar", "Ait Olduğu Ay", 1200},
};

// Indexed by tab, expenses first; swapped entries would load one book's saved layout onto the
// other's columns.
const QString kEvrakLayout[2] = {QStringLiteral("SMDefter\\evrKayirGider"), QStringLiteral("SMDefter\\evrKayirGelir")};

}  // namespace

// Without an explicit parent the main window becomes the Qt parent and so owns this window. main
// may be null; its later uses check for that.
frmSmdRprEvrkayitOld::frmSmdRprEvrkayitOld(ModuleMainWindow *main, QWidget *parent)
    : FrmEvrakKayitRapor(parent ? parent : main, SmdRun::modul(), QStringLiteral("MDL_SMDefter")), main_(main)
{
    setObjectName(QStringLiteral("frmSmdRprEvrkayitOld"));
    setProperty("quxorModule", 5);
}

frmSmdRprEvrkayitOld::~frmSmdRprEvrkayitOld() = default;

bool frmSmdRprEvrkayitOld::load()
{
    // Has to come first, because the loops below work on the grids it creates. The menu key added
    // here is the one menuClick compares with.
    build(QStringLiteral("SMDefter\\Raporlar\\Evrak"), {QStringLiteral("GridGider"), QStringLiteral("Gider:|-"), kEvrakGider},
          {QStringLiteral("GridGelir"), QStringLiteral("Gelir:|-"), kEvrakGelir},
          [this] {
              QMenu *git = chrome_->addMenu(QStringLiteral("&Git"));
              addItem(git, QStringLiteral("Mükellef Seçimi"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
          },
          QStringLiteral("Mükellef Seçimi"));
    for (GridControl *g : grids_)
        for (const char *k : {"Evrak Türü", "Evrak Tipi"}) {
            // Marks the two columns as drop-downs with value lists; the lists themselves are
            // filled on each read in GridleriHazirla.
            GridColumn *c = g->columns().item(QString::fromUtf8(k));
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
        }
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    return GridleriHazirla();
}

// Stops at the first book that cannot be read: if expenses fail, income is not attempted in this
// run.
bool frmSmdRprEvrkayitOld::GridleriHazirla()
{
    const WindowKit::BusyCursor wait;
    // Fetched on every run rather than kept, so a reload after a change of taxpayer does not work
    // on an earlier pointer.
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    for (int t = 0; t < 2; ++t) {
        const int defter = t == 0 ? Gider : Gelir;
        (void)gx_[t]->lytLoad(kEvrakLayout[t]);
        // A fresh row set for each run, bound only after it has loaded, so a failed read never
        // reaches the grid.
        auto rs = std::make_shared<SmdKitapKayitlari>(defter, cn, SmdKitapKayitlari::AyNo);
        QString error;
        if (!rs->loadSayilanlar(&error)) {
            sayUnreadable(t, error);
            return false;
        }
        bindRows(t, rs);
        mdlQuxorDB::VListRead(gx_[t], QStringLiteral("Evrak Tipi"), SmdDefter::VListSql_ETip(t == 0 ? 0 : 1), mdlQuxorDB::puCn_ado(2));
        mdlQuxorDB::VListRead_ETur(gx_[t], QStringLiteral("Evrak Türü"), true, 0);
    }
    return true;
}

void frmSmdRprEvrkayitOld::MukSecim()
{
    // The cast gives null for a missing main window or one of another class, and the command then
    // does nothing. A selection that returns false leaves caption and rows as they were.
    auto *main = qobject_cast<FrmSmd_Ana *>(main_);
    if (!main || !SmdGiris::gMukSecim(main))
        return;
    chrome_->form()->setSBarCaption(main->statusCaption());
    (void)GridleriHazirla();  // a book that could not be read was said
}

void frmSmdRprEvrkayitOld::menuClick(const QString &key)
{
    if (key == QStringLiteral("Mükellef Seçimi"))
        MukSecim();
    else
        FrmEvrakKayitRapor::menuClick(key);
}

#include "moc_frmSmdRprEvrkayitOld.cpp"
