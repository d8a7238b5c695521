/*
 * Builds a modal result window in one of two shapes and fills it from a query its caller supplies.
 * sonucGoster shows the order needed: mode, caption, connection and SQL first, then Form_Load, and
 * the window runs only when that returned true. Form_Load creates the grids and binds the upper
 * one; in mode 4 satirlarOku then fetches the lines of the current voucher. Both grids read
 * through the same link_, and the docking layout of mode 4 is restored by DPaneGet and stored
 * again by closing.
 */
#include "muh/FrmMuhDSonuFormsY.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/MuhGridColumn.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QVBoxLayout>

namespace {

const QString kDsyStd = QStringLiteral("#,##0.00");

// One key serves both the window chrome and the stored options, so the two modes keep their
// settings apart. A mode other than 2 gets the period-end key.
QString dsyKey(int mode)
{
    return mode == 2 ? QStringLiteral("Muhasebe\\Ay Sonu\\Kira\\Kontrat") : QStringLiteral("Muhasebe\\Dönemsonu\\Otomatik Kapanış\\Sonuç");
}

}  // namespace

FrmMuhDSonuFormsY::FrmMuhDSonuFormsY(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhDSonuFormsY"));
    setProperty("quxorModule", 3);
}

// Defined here, where the includes make DbGridConnection complete, because link_ is a unique_ptr
// to a class the header only forward-declares.
FrmMuhDSonuFormsY::~FrmMuhDSonuFormsY() = default;

bool FrmMuhDSonuFormsY::Form_Load()
{
    QX_TRACE("FrmMuhDSonuFormsY", "Form_Load");
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 2, 2);  // 15 twips in, 30 narrower
    makeChrome(dsyKey(formType_));
    setOptionsKey(dsyKey(formType_), UserSettings);
    setWindowTitle(formCaption_);
    // Twips again at 15 to the pixel, which gives 34 by 7 pixels.
    setMinimumSize(510 / 15, 105 / 15);
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane"));
    lay->addWidget(dpane_, 1);
    const auto make = [this](const QString &name, GridControl **g, clsGridEX **gx) {
        *g = new GridControl(dpane_);
        (*g)->setObjectName(name);
        (*g)->setDataMode(1);
        *gx = new clsGridEX(this);
        (*gx)->init(*g);
    };
    // The caller's connection wins, and without one the broker's connection 1 is used. It has to
    // exist before rebindEX and satirlarOku, which both read through it.
    link_ = std::make_unique<DbGridConnection>(cn_ ? cn_ : mdlQuxorDB::puCn_ado(1));
    if (formType_ == 2) {
        make(QStringLiteral("Grid_Kira"), &upper_, &ux_);
        MuhGrid::col(upper_, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih"), 1300, GridCodes::SortDate)->setEditType(GridCodes::EditCalendar);
        MuhGrid::col(upper_, QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih"), 1300, GridCodes::SortDate)->setEditType(GridCodes::EditCalendar);
        for (const QString &k : {QStringLiteral("Artış Oranı"), QStringLiteral("Tutar")})
            MuhGrid::col(upper_, k, k, 1500, GridCodes::SortNumeric, kDsyStd)->setEditType(GridCodes::EditTextBox);
        upper_->setAllowAddNew(false);
        upper_->setAllowDelete(false);
        // With a single grid there is nothing to dock, so the grid leaves the pane and takes the
        // window's layout itself. lines_ and lx_ stay null in this mode, so satirlarOku must not
        // run in it.
        lay->removeWidget(dpane_);
        upper_->setParent(this);
        lay->addWidget(upper_, 1);
        dpane_->hide();
    } else {
        make(QStringLiteral("Grid_Kpns"), &upper_, &ux_);
        make(QStringLiteral("GridEX2"), &lines_, &lx_);
        MuhGrid::col(upper_, QStringLiteral("RowID"), QStringLiteral("RowID"), 800, GridCodes::SortNumeric);
        MuhGrid::col(upper_, QStringLiteral("Referans No"), QStringLiteral("Referans No"), 1100, GridCodes::SortNumeric,
                     QStringLiteral("0000000"));
        MuhGrid::col(upper_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1500, GridCodes::SortDate);
        MuhGrid::col(upper_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 3600);
        for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak")})
            MuhGrid::col(upper_, k, k, 1500, GridCodes::SortNumeric, kDsyStd);
        MuhGrid::col(lines_, QStringLiteral("Stok"), QStringLiteral("Stok"), 500)->setVisible(false);
        MuhGrid::col(lines_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1400);
        MuhGrid::col(lines_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 2600);
        MuhGrid::col(lines_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1300);
        MuhGrid::col(lines_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2600);
        for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak")})
            MuhGrid::col(lines_, k, k, 1400, GridCodes::SortNumeric, kDsyStd);
        for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
            MuhGrid::col(lines_, k, k, 1200);
        MuhGrid::col(lines_, QStringLiteral("MyGrup"), QStringLiteral("Fiş"), 1000)->setVisible(false);
        MuhGrid::col(lines_, QStringLiteral("BA"), QStringLiteral("BA"), 400, GridCodes::SortNumeric)->setVisible(false);
        for (GridControl *g : {upper_, lines_}) {
            g->setAllowEdit(false);
            g->setAllowAddNew(false);
            g->setAllowDelete(false);
        }
        setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        // The signal also reports column moves. Comparing the rows keeps a step sideways within
        // one voucher from querying its lines again.
        connect(ux_, &clsGridEX::rowColChange, this, [this](int lastRow, int) {
            if (lastRow != upper_->row())
                satirlarOku();
        });
        DPaneGet();
    }
    finishChrome(QString());
    if (!ux_->rebindEX(link_.get(), sql_, params_)) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Fişler okunamadı.");
        m.icon = qx::IconCritical;
        m.source = QStringLiteral("FrmMuhDSonuFormsY");
        qx::showMessage(m);
        return false;
    }
    // Grid positions count from 1, so this is the first voucher; an empty result leaves the row
    // alone.
    if (upper_->itemCount() > 0)
        upper_->setRow(1);
    if (formType_ == 4)
        satirlarOku();
    resize(formType_ == 4 ? 960 : 560, formType_ == 4 ? 600 : 360);
    return true;
}

void FrmMuhDSonuFormsY::DPaneGet()
{
    // The marker text stands for "no layout kept", which tells a missing option from a stored one.
    const QString layout = option(QStringLiteral("FormLayout"), QStringLiteral("·Bulunamadi·")).toString();
    QDockWidget *top = dPaneCreate(dpane_, DockingPane::DockTop, upper_, DockingPane::NoCloseable, QStringLiteral("Kapanış Fişleri"),
                                   nullptr, 1, 0, 0, 100);
    dPaneCreate(dpane_, DockingPane::DockBottom, lines_, DockingPane::NoCloseable, QStringLiteral("Fiş İçeriği"), top, 2, 0, 0, 50);
    // The saved state goes on last, since it arranges the two panes created above.
    if (layout != QStringLiteral("·Bulunamadi·"))
        (void)dpane_->loadStateFromString(layout);  // none kept, or damaged: the default arrangement
}

void FrmMuhDSonuFormsY::satirlarOku()
{
    // With no current source row the id becomes -1, meant to match no voucher, so the lower grid
    // empties instead of keeping the lines of the last one.
    const QVariant id = upper_->itemCount() > 0 && upper_->sourceRowAt(upper_->row()) >= 0 ? ux_->valueC(QStringLiteral("RowID"))
                                                                                          : QVariant(-1);
    (void)lx_->rebindEX(link_.get(),
                  QStringLiteral("SELECT YD.Stok, YD.[Hesap Kodu], HP.[Hesap Adı], YD.[Evrak No], YD.[Açıklama], YD.BA, "
                                 "IIF( YD.BA = 0, YD.Tutar, 0 ) AS [Borç], IIF( YD.BA = 1, YD.Tutar, 0 ) AS [Alacak], YD.[Özel Kod 1], "
                                 "YD.[Özel Kod 2], YD.[Özel Kod 3], 'Mahsup Fişi' AS MyGrup FROM MUH_YevmiyeDetay AS YD INNER JOIN "
                                 "MUH_HesapPlani AS HP ON YD.[Hesap Kodu] = HP.[Hesap Kodu] WHERE ( YD.YevmiyeRowID = ? )"),
                  QVariantList{id});  // the grid named its failure; the list stays as it was
    // MyGrup is a constant in the query, so all lines fall under one heading. The column is hidden
    // but must exist, as it is looked up here by name.
    lines_->setGroups({{lines_->columns().item(QStringLiteral("MyGrup"))->index(), 1}});
    // BA comes first and parts debit from credit: a line of 250 with BA = 1 shows 0 under Borç and
    // 250 under Alacak, and sorts apart from the BA = 0 lines.
    lines_->setSortKeys({{lines_->columns().item(QStringLiteral("BA"))->index(), 1},
                         {lines_->columns().item(QStringLiteral("Hesap Kodu"))->index(), 1},
                         {lines_->columns().item(QStringLiteral("Evrak No"))->index(), 1},
                         {lines_->columns().item(QStringLiteral("Açıklama"))->index(), 1}});
}

void FrmMuhDSonuFormsY::closing()
{
    // Mode 2 hides its pane and has no layout to keep. dpane_ is null when the window closes
    // without Form_Load having run.
    if (formType_ == 4 && dpane_)
        setOption(QStringLiteral("FormLayout"), dpane_->saveStateToString());
}

namespace MuhDSonu {

void sonucGoster(QWidget *parent, int kaynak, const QDate &E, const QString &caption)
{
    FrmMuhDSonuFormsY w(parent);
    w.setFormType(4);
    w.setFormCaption(caption);
    w.setCN(mdlQuxorDB::puCn_ado(1));
    // The parameters follow the order of the question marks: the source, then the date as a day
    // number, the form in which Tarih is compared.
    w.setSql(QStringLiteral("SELECT * FROM MUH_YevmiyeAna WHERE ( [Kaynak Program] = ? ) AND ( Tarih = ? ) ORDER BY RowID"),
             {kaynak, qx::dayNumber(E)});
    if (!w.Form_Load())
        return;
    w.runModal();
}

}  // namespace MuhDSonu

#include "moc_FrmMuhDSonuFormsY.cpp"
