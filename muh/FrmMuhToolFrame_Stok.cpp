// Mode 3 of the service tool frame: the voucher lines of the year that carry
// stock movements over the movements of the current line; a line's voucher
// opens for correction, and every movement of the year can be deleted.
#include "muh/FrmMuhToolFrame.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_StokPencere.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "muh/MuhGridColumn.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

// Every message of the mode goes out through say with this text as its title.
const QString kStkCaption = QStringLiteral("Stok Muhasebe Hareket İşlemleri");

// Grid 1 holds the voucher lines and grid 2 the movements of its current line; both read through
// link_. load builds the widgets, then dataLoad docks the grids and binds the data, so dataLoad
// needs load to have run. After that a move in grid 1 leads to a new read of grid 2.
class StokMuhasebeMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\stok\\smh"); }

    void load() override { STK_FormLoad(); }
    bool dataLoad() override { return STK_ZFormLoad(); }

    void STK_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("STK_Frame"), true);
        // Integer division: 11000 / 15 gives 733 and 6500 / 15 gives 433 pixels.
        box->setMinimumSize(11000 / 15, 6500 / 15);
        dpane_ = new DockingPane(box);
        dpane_->setObjectName(QStringLiteral("STK_DPane"));
        box->layout()->addWidget(dpane_);
        GridControl *ana = frame_.makeGrid(1, QStringLiteral("STK_GridAna"));
        GridControl *dty = frame_.makeGrid(2, QStringLiteral("STK_GridDty"));
        ana->setParent(dpane_);
        dty->setParent(dpane_);
        // The three hidden columns are still read by code: RowID is the parameter of the movement
        // query, and YARowId with Fiş Tipi tells fisGuncelle which voucher to open. Without them
        // the grid shows the same but neither step finds its value.
        MuhGrid::col(ana, QStringLiteral("YARowId"), QStringLiteral("YARowId"), 800)->setVisible(false);
        MuhGrid::col(ana, QStringLiteral("Fiş Tipi"), QStringLiteral("Fiş Tipi"), 900)->setVisible(false);
        MuhGrid::col(ana, QStringLiteral("RowID"), QStringLiteral("RowID"), 800)->setVisible(false);
        MuhGrid::col(ana, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate);
        MuhGrid::col(ana, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1800);
        MuhGrid::col(ana, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1400);
        MuhGrid::col(ana, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 4000);
        // The value list replaces the stored number with its word: a 0 in BA is shown as Borç, a 1
        // as Alacak.
        GridColumn *ba = MuhGrid::col(ana, QStringLiteral("BA"), QStringLiteral("Borç/Alacak"), 1100);
        ba->setHasValueList(true);
        ba->setReplaceValues(true);
        ba->valueList().add(0, QStringLiteral("Borç"));
        ba->valueList().add(1, QStringLiteral("Alacak"));
        MuhGrid::col(dty, QStringLiteral("Kod"), QStringLiteral("Stok Kodu"), 1800);
        MuhGrid::col(dty, QStringLiteral("Adı"), QStringLiteral("Adı"), 3600);
        MuhGrid::col(dty, QStringLiteral("Miktar"), QStringLiteral("Miktar"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.0000"));
        MuhGrid::col(dty, QStringLiteral("Birim Fiyat"), QStringLiteral("Birim Fiyat"), 1300, GridCodes::SortNumeric,
                     QStringLiteral("#,##0.0000"));
        MuhGrid::col(dty, QStringLiteral("Toplam Tutar"), QStringLiteral("Toplam Tutar"), 1500, GridCodes::SortNumeric,
                     QStringLiteral("#,##0.00"));
        for (GridControl *g : {ana, dty})
            g->setDataMode(1);
        frame_.cGridEX(1)->setIsHoldRowColPosition(true);
        frame_.prMenuGoster(QStringLiteral("STK"));
        // The movements follow the current line, and a double click on a line does the same as the
        // menu's correction command.
        QObject::connect(frame_.cGridEX(1), &clsGridEX::rowColChange, &frame_, [this](int, int) { STK_GridDtyRead(); });
        QObject::connect(frame_.cGridEX(1), &clsGridEX::dblClickCell, &frame_, [this] { fisGuncelle(); });
        frame_.resize(11000 / 15, 7000 / 15);
    }

    bool STK_ZFormLoad()
    {
        // The panes come first because STK_GridDtyRead asks detailPane_ whether it is visible;
        // link_ must exist before bindAna, which hands it to both grids.
        STK_DPaneGet();
        link_ = std::make_unique<DbGridConnection>(frame_.CN());
        return bindAna();
    }

    // The panes are built afresh at every opening: the lines on top, their movements below.
    void STK_DPaneGet()
    {
        dPaneCreate(dpane_, DockingPane::DockTop, frame_.grid(1), 47, QString(), nullptr, 1, 0, 0, 50);
        detailPane_ = dPaneCreate(dpane_, DockingPane::DockBottom, frame_.grid(2), 37, QStringLiteral("Stok Hareketleri"), nullptr,
                                  2, 0, 0, 150);
        // STK_GridDtyRead skips its query while the pane is hidden, so the list can be behind the
        // current line. Showing the pane catches up.
        QObject::connect(detailPane_, &QDockWidget::visibilityChanged, &frame_, [this](bool on) {
            if (on)
                STK_GridDtyRead();
        });
    }

    void init() override { STK_GridDtyRead(); }

    bool menuClick(const QString &key) override
    {
        // A false return tells the caller that the key is neither of this mode's two commands.
        if (key == QStringLiteral("STK_Fiş_Güncelle"))
            fisGuncelle();
        else if (key == QLatin1String("STK_MuhHrktSil"))
            hepsiniSil();
        else
            return false;
        return true;
    }

    QDockWidget *detailPane() const { return detailPane_; }

private:
    // Reads the voucher lines, makes sure a line is current and then reads its movements. It
    // serves the first load and is run again after a voucher was opened or the movements were
    // deleted. On a failed read it says so and returns before touching the movement list.
    bool bindAna()
    {
        if (!frame_.cGridEX(1)->rebindEX(link_.get(), MdlMuhasebe::STK_MuhSatirSql(), QVariantList())) {
            say(QStringLiteral("Stoklu fiş satırları okunamadı."), qx::MsgOk, qx::IconCritical);
            return false;
        }
        // Without a current row dataRow would say no, and the movement list would stay empty
        // although there are lines.
        if (frame_.grid(1)->itemCount() > 0 && frame_.grid(1)->row() <= 0)
            frame_.grid(1)->setRow(1);
        // Called outright, not left to rowColChange: after a rebind the row number can be the same
        // while the record under it is another one.
        STK_GridDtyRead();
        return true;
    }

    // True when the current grid row stands for a record. An empty grid fails the first test, and
    // a row with no source record gives a negative number.
    bool dataRow() const
    {
        GridControl *g = frame_.grid(1);
        return g->itemCount() > 0 && g->sourceRowAt(g->row()) >= 0;
    }

    void STK_GridDtyRead()
    {
        const bool row = dataRow();
        // The query is saved only when the frame is on screen and the pane is hidden. Before the
        // frame is shown the pane reports itself invisible as well, so the last test is what lets
        // the first load through.
        if (!detailPane_ || detailPane_->isVisible() || !frame_.isVisible()) {
            if (row)
                (void)frame_.cGridEX(2)->rebindEX(link_.get(), MdlMuhasebe::STK_MuhHareketSql(),
                                            QVariantList{frame_.cGridEX(1)->valueC(QStringLiteral("RowID"))});  // the grid named its failure; the list stays as it was
            else
                (void)frame_.cGridEX(2)->rebindEX(link_.get(), QStringLiteral("SELECT * FROM STK_Hareket WHERE ( 0 = 1 )"), QVariantList());  // the grid named its failure; the list stays as it was
        }
        // Outside the test above on purpose of order: the command follows the current line even
        // while the movement pane is hidden.
        frame_.action(QStringLiteral("STK_Fiş_Güncelle"))->setEnabled(row);
    }

    // Reached from the menu and from a double click. The double click does not pass through the
    // action, so its enabled state is tested here again.
    void fisGuncelle()
    {
        if (!frame_.action(QStringLiteral("STK_Fiş_Güncelle"))->isEnabled() || !dataRow())
            return;
        // YARowId names the voucher, whereas RowID names the single line within it; opening needs
        // the former.
        qint32 id = frame_.cGridEX(1)->valueC(QStringLiteral("YARowId")).toInt();
        MdlMuhasebe::lv_int_oldYear(frame_.cGridEX(1)->valueC(QStringLiteral("Fiş Tipi")).toInt(), id);
        // The voucher may have been changed while it was open, so lines and movements are both
        // read again.
        bindAna();
        frame_.grid(1)->setFocus();
    }

    // Deletes the movements of the whole year, not those of the current line, so the current row
    // plays no part.
    void hepsiniSil()
    {
        QX_TRACE("FrmMuhToolFrame", "STK_MuhHrktSil");
        // The tests run from left to right and stop at the first refusal: both questions need a
        // Yes, and puYazmaYetkisi_bln is asked last.
        if (say(QStringLiteral("Bu yıla ait ilgili mükellefin tüm stok hareketleri silinecek.\nSilmek istediğinize emin misiniz?"),
                qx::MsgYesNo, qx::IconQuestion, 1) != qx::ResYes ||
            say(QStringLiteral("İlgili kayıtlara bir daha erişilemeyecek. \nDevam etmek istiyormusunuz?"), qx::MsgYesNo,
                qx::IconQuestion, 1) != qx::ResYes ||
            !MuhRun::puYazmaYetkisi_bln())
            return;
        MdlMuhasebe::StkSilSonuc r;
        QString error;
        WindowKit::BusyCursor busy;
        const bool ok = MdlMuhasebe::STK_MuhHareketSil(r, &error, frame_.CN());
        // The busy cursor is given back before the result is shown, so the message box does not
        // appear under it.
        busy.release();
        if (!ok)
            say(error + QStringLiteral("\nHiçbir stok hareketi silinmedi."), qx::MsgOk, qx::IconCritical);
        else
            say(QStringLiteral("Toplam ") + QString::number(r.satir) + QStringLiteral(" satır içerisine, \n") +
                    QString::number(r.hareket) + QStringLiteral(" adet Stok Hareketi Silindi."),
                qx::MsgOk, qx::IconExclamation, 0, 3);
        // Run after a failure too, so the grids show what the database holds now.
        bindAna();
    }

    static int say(const QString &text, int buttons, int icon, int defaultButton = 0, int seconds = 0)
    {
        return MuhStokPencere::mesaj(text, buttons, icon, defaultButton, seconds, kStkCaption);
    }

    DockingPane *dpane_ = nullptr;
    // Null until STK_DPaneGet has run; STK_GridDtyRead takes null as leave to read.
    QDockWidget *detailPane_ = nullptr;
    // Shared by both grids and made anew by each STK_ZFormLoad; the grids get a plain pointer, so
    // this member keeps the ownership.
    std::unique_ptr<DbGridConnection> link_;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameStok(FrmMuhToolFrame &frame) { return std::make_unique<StokMuhasebeMode>(frame); }
