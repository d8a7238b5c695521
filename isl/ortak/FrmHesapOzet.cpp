/*
 * Puts two grids into a ledger's report window, periods on the left and the summary on the right,
 * and keeps them in step through one chosen period. DonemOku must follow gridleriKur, because it
 * binds rows to the grids built there, and it must come before donemSec, which accepts nothing
 * while the period list is empty. A choice made by row or by code ends in donemSec, which has the
 * derived ledger compute its figures and then shows them through GridOzetDoldur. The filling_ flag
 * separates row moves made here from the user's own.
 */
#include "isl/ortak/FrmHesapOzet.h"

#include "isl/ortak/FrmOzetDetay.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>

namespace {

// The key serves as data field too, so it has to match a field name of the record set bound later.
GridColumn *kolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    c->setSelectable(visible);
    return c;
}

}  // namespace

HesapOzetWindow::HesapOzetWindow(QWidget *parent, const Module &module, const QString &reportName, const Ayar &ayar)
    : ReportWindow(parent, module, reportName), ayar_(ayar)
{
    setProperty("quxorModule", ayar.modul);
}

HesapOzetWindow::~HesapOzetWindow()
{
    // The grids are child widgets, deleted by the QWidget base after this class's members, so the
    // rows are detached while the record sets still exist. Both pointers are null when gridleriKur
    // was not called.
    for (GridControl *g : {ay_, ozet_})
        if (g)
            g->setRecordSet(nullptr);
}

void HesapOzetWindow::gridleriKur(QLayout *lay)
{
    auto *row = new QHBoxLayout;
    if (auto *box = qobject_cast<QBoxLayout *>(lay))
        box->addLayout(row);
    ay_ = new GridControl(this);
    ay_->setObjectName(QStringLiteral("GridAy"));
    kolon(ay_, QStringLiteral("Ay"), QStringLiteral("Ay"), 500)->setTextAlignment(GridCodes::AlignRight);
    kolon(ay_, QStringLiteral("Adı"), QStringLiteral("Dönem"), 1200);
    kolon(ay_, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih"), 1200, false);
    kolon(ay_, QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih"), 1200, false);
    kolon(ay_, QStringLiteral("InfoCol"), QStringLiteral("InfoCol"), 2400, false);
    // The visible columns take 500 + 1200 = 1700 twips of this width.
    ay_->setFixedWidth(GridControl::twipsToPx(2400));
    row->addWidget(ay_);
    gxAy_ = new clsGridEX(this);
    gxAy_->init(ay_);

    ozet_ = new GridControl(this);
    ozet_->setObjectName(QStringLiteral("GridOzet"));
    kolon(ozet_, QStringLiteral("Gider1"), QStringLiteral("Giderler"), ayar_.solGenislik);
    kolon(ozet_, QStringLiteral("Gider2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    kolon(ozet_, QStringLiteral("Bos"), QString(), 300);
    kolon(ozet_, QStringLiteral("Gelir1"), QStringLiteral("Gelirler"), ayar_.sagGenislik);
    kolon(ozet_, QStringLiteral("Gelir2"), QString(), 1800)->setTextAlignment(GridCodes::AlignRight);
    ozet_->formatStyles().add(QStringLiteral("Style1")).fontBold = 1;
    row->addWidget(ozet_, 1);
    gxOzet_ = new clsGridEX(this);
    gxOzet_->init(ozet_);
    (void)gxOzet_->lytLoad(ayar_.ozetDuzeni);
    // Ignores moves made while filling, a position without a row, and the period already chosen.
    connect(ay_, &GridControl::rowChanged, this, [this](int) {
        if (!filling_ && ay_->row() > 0 && ay_->row() != donem_)
            (void)donemSec(ay_->row());
    });
}

void HesapOzetWindow::DonemOku()
{
    // Grid rows follow this list's order, so row n stands for donemler_.at(n - 1).
    donemler_ = DefterDokum::donemler(mdlQuxorDB::puYil_int());
    QVector<QVector<QVariant>> rows;
    for (const auto &q : donemler_)
        rows.append({q.ay, QStringLiteral(". Dönem"), q.ilk, q.son, q.metin});
    ayRs_ = std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Ay"), QStringLiteral("Adı"), QStringLiteral("İlk Tarih"), QStringLiteral("Son Tarih"),
                    QStringLiteral("InfoCol")},
        QVector<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Date, GridDataType::Date, GridDataType::Text},
        rows, QStringLiteral("GridAy"));
    filling_ = true;
    ay_->setRecordSet(ayRs_);
    filling_ = false;
    // Zero means no period: seciliDetay returns none, while seciliDonem falls back to the first
    // period.
    donem_ = 0;
}

void HesapOzetWindow::hata(const QString &text)
{
    qx::MessageRequest m;
    m.text = text;
    m.title = windowTitle();
    m.icon = qx::IconCritical;
    m.source = objectName();
    qx::showMessage(m);
}

bool HesapOzetWindow::donemSec(int donem)
{
    if (donem < 1 || donem > donemler_.size())
        return false;
    // Set before the row is moved, so that the row handler finds nothing new to do.
    donem_ = donem;
    // From the row handler the row already matches; a call from code moves it here without
    // starting a second computation.
    if (ay_->row() != donem) {
        filling_ = true;
        gxAy_->setRow(donem);
        filling_ = false;
    }
    QString error;
    {
        const WindowKit::BusyCursor wait;
        if (!hesapla(donemler_.at(donem - 1), &error)) {
            hata(error);
            return false;
        }
    }
    GridOzetDoldur();
    return true;
}

void HesapOzetWindow::GridOzetDoldur()
{
    const QStringList names{QStringLiteral("Gider1"), QStringLiteral("Gider2"), QStringLiteral("Bos"), QStringLiteral("Gelir1"),
                            QStringLiteral("Gelir2")};
    // All five fields are text because ozetSatirlari returns values already prepared for display.
    ozetRs_ = std::make_shared<GridRowsRecordSet>(names, QVector<int>(5, GridDataType::Text), ozetSatirlari(),
                                                  QStringLiteral("GridOzet"));
    // The current cell is noted before rebinding and restored after it, so changing the period
    // keeps the user on the same figure.
    const int r = ozet_->row(), c = ozet_->col();
    ozet_->setRecordSet(ozetRs_);
    if (r > 0) {
        gxOzet_->setRow(r);
        gxOzet_->setCol(c);
    }
}

std::optional<DefterDokum::OzetDetay> HesapOzetWindow::seciliDetay() const
{
    if (donem_ < 1 || !ozet_->currentColumn())
        return std::nullopt;
    // The key decides, not the column's position. In period 2, a cell in row 4 of Gelir2 asks
    // detayOf(4, 5, donemler_.at(1)); label and spacer columns give 0 and so no list.
    const QString key = ozet_->currentColumn()->key();
    const int col = key == QLatin1String("Gider2") ? 2 : (key == QLatin1String("Gelir2") ? 5 : 0);
    return col ? detayOf(ozet_->row(), col, donemler_.at(donem_ - 1)) : std::nullopt;
}

// True means the detail rows were loaded and handed on, even if the preview then failed.
bool HesapOzetWindow::DetayGoster(bool onIzle)
{
    const auto d = seciliDetay();
    if (!d)
        return false;
    OzetDetayWindow w(*d, donemler_.at(donem_ - 1).metin, ModuleWindow::Module{}, ayar_.detayAdi, ayar_.detayBolumu, this);
    w.setProperty("quxorModule", ayar_.modul);
    if (!w.load())
        return false;
    if (onIzle)
        (void)w.onIzle();  // a failure was said
    else
        w.runModal();
    return true;
}

#include "moc_FrmHesapOzet.cpp"
