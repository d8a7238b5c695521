/*
 * Shows the expense and income records of a year in two grids and prints the one on the current
 * tab. build() must come first: it makes the chrome, the menus and both grids, which the later
 * methods use. yilDosyasi() takes the year connection, and bindRows() hands a grid its rows. Index
 * 0 is the expense side and 1 the income side in grids_, gx_ and rows_ alike. HesaplananAlanlar
 * puts calculated fields behind those of a base record set, so that they can be found by name like
 * the others.
 */
#include "isl/ortak/FrmEvrakKayitRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

int HesaplananAlanlar::fieldIndex(const QString &name) const
{
    const int f = base_->fieldIndex(name);
    // A field of the base wins over a calculated one of the same name. Otherwise the index
    // continues after the base fields: with 10 of them, numbered 0 to 9, the second calculated
    // field is 11. Calculated names match without regard to case.
    if (f >= 0)
        return f;
    for (int i = 0; i < alanlar_.size(); ++i)
        if (alanlar_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return base_->fieldCount() + i;
    return -1;
}

QVariant HesaplananAlanlar::value(int r, int f) const
{
    // Indexes below the base count are passed on as they are, so the base answers for their range.
    // The checks below guard only the calculated fields, which give an invalid QVariant when out
    // of range.
    if (f < base_->fieldCount())
        return base_->value(r, f);
    if (f >= fieldCount() || r < 0 || r >= recordCount())
        return QVariant();
    return alan(f).value(*base_, r);
}

FrmEvrakKayitRapor::FrmEvrakKayitRapor(QWidget *parent, const Module &module, const QString &ownModule)
    : ModuleWindow(parent, module), ownModule_(ownModule)
{
    setWindowTitle(QStringLiteral("Evrak Kayıt Raporları"));
}

FrmEvrakKayitRapor::~FrmEvrakKayitRapor()
{
    // Qt deletes the child grids after this object's own members are gone, so the rows are taken
    // from them here first. The check passes over a grid that was not made.
    for (GridControl *g : grids_)
        if (g)
            g->setRecordSet(nullptr);
}

void FrmEvrakKayitRapor::build(const QString &settings, const Sekme &gider, const Sekme &gelir,
                               const std::function<void()> &ownMenus, const QString &taxpayerKey)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);  // 45 twips
    makeChrome(settings);
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(m, QStringLiteral("Ön İzlemede Sayfaya Sığdır"), QStringLiteral("Ön İzlemede Sayfaya Sığdır"), {}, true);
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(m, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(m, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    // Called after the common entries and before the module menus, which fixes where the derived
    // window's own entries stand.
    if (ownMenus)
        ownMenus();
    ModuleMenu::toolAndModuleMenus(chrome_, ownModule_, [this](QMenu *menu, const QString &key, const QString &caption,
                                                               const QKeySequence &k) { addItem(menu, key, caption, k); });
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    lay->addWidget(tabs_);
    const Sekme *sekmeler[2] = {&gider, &gelir};
    for (int t = 0; t < 2; ++t) {
        auto *g = new GridControl(tabs_);
        g->setObjectName(sekmeler[t]->grid);
        for (const Kolon &k : sekmeler[t]->kolonlar) {
            GridColumn *c = g->columns().add(QString::fromUtf8(k.key));
            c->setCaption(QString::fromUtf8(k.caption));
            c->setDataField(QString::fromUtf8(k.key));
            c->setWidth(k.width);
            c->setVisible(!k.hidden);
            // Amounts sort as numbers, so 9 comes before 10, which a text order would reverse.
            if (k.sum) {
                c->setFormat(QStringLiteral("#,##0.00"));
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
                c->setAggregateFunction(2);
            }
        }
        // Looked up by key, so a tab whose list has no such column is simply left alone.
        if (GridColumn *c = g->columns().item(QStringLiteral("Tarih"))) {
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
            c->setSortType(GridCodes::SortDate);
        }
        g->setDataMode(1);
        g->setAllowEdit(false);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        g->setMultiSelect(true);
        g->setRecordNavigatorString(sekmeler[t]->navigator);
        g->setGroupByBoxPrompt(QStringLiteral("Gruplamak İstediğiniz Alanın Başlığını Buraya Sürükleyin ..."));
        // Only the count is filled into the pattern, so a percent sign in the group's value stays
        // as it is. The value "Kira" with 12 rows reads "Kira (12) Adet Kayıt".
        g->setGroupCaptionHook([](int, const QString &value, int count) {
            return value + QStringLiteral(" (%1) Adet Kayıt").arg(count);
        });
        g->setTotalRow(true);
        auto *gx = new clsGridEX(this);
        gx->init(g, nullptr, this);
        gx->setFormChrome(chrome_->form());
        gx->setGroupByBoxVisible(true);
        grids_[t] = g;
        gx_[t] = gx;
        tabs_->addTab(g, t == 0 ? QStringLiteral("Gider Kayıtları") : QStringLiteral("Gelir Kayıtları"));
    }
    finishChrome(taxpayerKey);
    resize(1100, 620);
}

void FrmEvrakKayitRapor::bindRows(int tab, std::shared_ptr<GridRecordSet> rows)
{
    const int t = tab == 0 ? 0 : 1;
    // The window keeps a shared hold on the rows, so they live on while they are bound.
    rows_[t] = std::move(rows);
    grids_[t]->setRecordSet(rows_[t]);
}

void FrmEvrakKayitRapor::sayUnreadable(int tab, const QString &error)
{
    qx::MessageRequest m;
    m.text = (tab == 0 ? QStringLiteral("Gider kayıtları okunamadı:\r\n") : QStringLiteral("Gelir kayıtları okunamadı:\r\n")) + error;
    m.title = windowTitle();
    m.icon = qx::IconCritical;
    m.source = objectName();
    qx::showMessage(m);
}

bool FrmEvrakKayitRapor::yilDosyasi()
{
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    cn_ = mdlQuxorDB::puCn_ado(1);
    // A missing connection and a closed one both end here, so link_ is made only over an open
    // connection, and a caller must not go on after false.
    if (!cn_ || !cn_->isOpen()) {
        sayUnreadable(0, QStringLiteral("Mükellef yıl dosyası açılamadı."));
        return false;
    }
    link_ = std::make_unique<DbGridConnection>(cn_);
    return true;
}

void FrmEvrakKayitRapor::EvrakRapor()
{
    const int t = tabs_->currentIndex() == 0 ? 0 : 1;
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    // This is a reference to the grid's own settings; the texts are written anew before each
    // preview, so a changed firm or tab shows in the heading.
    GridPrinterProperties &pp = grids_[t]->printerProperties();
    pp.headerTexts[0] = t == 0 ? QStringLiteral("G İ D E R     K A Y I T L A R I") : QStringLiteral("G E L İ R     K A Y I T L A R I");
    pp.headerTexts[1] = QStringLiteral("Adı : ") + firm("Adı") + QStringLiteral("\nSoyadı : ") + firm("Soyadı");
    pp.headerTexts[2] =
        QStringLiteral("Vergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nSicil No : ") + firm("Vergi Sicil No");
    pp.footerTexts[1] = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // A missing menu item counts as unchecked.
    const QAction *fit = action(QStringLiteral("Ön İzlemede Sayfaya Sığdır"));
    pp.fitColumns = fit && fit->isChecked();
    (void)MdlGridToFrp::puGridPrintPreview(this, grids_[t], gx_[t], true);  // a failure was said
}

void FrmEvrakKayitRapor::saveOptions()
{
    for (clsGridEX *gx : gx_)
        if (gx)
            gx->lytSave();
}

void FrmEvrakKayitRapor::menuClick(const QString &key)
{
    clsGridEX *gx = gx_[tabs_->currentIndex() == 0 ? 0 : 1];
    if (key == QStringLiteral("Ön İzleme")) {
        EvrakRapor();
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Filtre") ||
               key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, gx);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // Only a module switch that returned true goes on to FormClosed.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ModuleWindow::menuClick(key);
    }
}

#include "moc_FrmEvrakKayitRapor.cpp"
