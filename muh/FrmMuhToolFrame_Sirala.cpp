// Modes 0, 6 and 9 of the service tool frame: the voucher types' order
// (YVS) and the content orders of the journal's lines and of the template
// entry fields (one tool, YIS). Each edits a copy in its grid; only its OK
// button (and, in mode 0, Yes at closing) stores it.
#include "muh/FrmMuhToolFrame.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MdlMuhasebe_Sirala.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kUp = 38, kDown = 40, kCtrl = 2;

GridColumn *column(GridControl *g, const char *key, const char *caption, int width, int editType = GridCodes::EditNone)
{
    GridColumn *c = g->columns().add(QString::fromUtf8(key));
    c->setCaption(QString::fromUtf8(caption));
    c->setDataField(QString::fromUtf8(key));
    c->setWidth(width);
    c->setEditType(editType);
    return c;
}

class SiralamaMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    void load() override
    {
        tip_ = frame_.FormTip();
        yvs_ = tip_ == 0;
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        chrome->setStartupPosition(2);
        chrome->setSizable(!yvs_);
        QWidget *box = frame_.makeContainer(yvs_ ? QStringLiteral("YevSira_Frame") : QStringLiteral("YIS_Frame"), false);
        auto *row = new QHBoxLayout;
        static_cast<QVBoxLayout *>(box->layout())->addLayout(row, 1);
        GridControl *g = frame_.makeGrid(1, yvs_ ? QStringLiteral("YVS_Grid") : QStringLiteral("YIS_Grid"));
        if (yvs_)
            YVS_FormLoad(box, g);
        else
            YISSIS_FormLoad(g);
        g->setDataMode(99);
        gx()->setUbIsData(true);
        row->addWidget(g, 1);
        auto *buttons = new QVBoxLayout;
        up_ = addButton(buttons, yvs_ ? QStringLiteral("YVS_CmdUp") : QStringLiteral("YIS_CmdUp"), QStringLiteral("Yukarı"));
        down_ = addButton(buttons, yvs_ ? QStringLiteral("YVS_CmdDwn") : QStringLiteral("YIS_CmdDwn"), QStringLiteral("Aşağı"));
        buttons->addStretch(1);
        ok_ = addButton(buttons, yvs_ ? QStringLiteral("YVS_CmdOK") : QStringLiteral("YIS_CmdOK"), QStringLiteral("Tamam"));
        row->addLayout(buttons);
        ok_->setEnabled(false);
        QObject::connect(up_, &QPushButton::clicked, &frame_, [this] { YVS_Sort(-1); });
        QObject::connect(down_, &QPushButton::clicked, &frame_, [this] { YVS_Sort(1); });
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] {
            if (yvs_ ? YVS_Kayit() : YISSIS_Kayit())
                frame_.closeStep();
        });
        QObject::connect(gx(), &clsGridEX::selectionChange, &frame_, [this] { buttonStates(); });
        QObject::connect(gx(), &clsGridEX::rowColChange, &frame_, [this](int, int) { buttonStates(); });
        QObject::connect(gx(), &clsGridEX::keyDownBefore, &frame_, [this](int *key, int *shift) { keyDown(key, shift); });
    }

    bool dataLoad() override
    {
        if (!(yvs_ ? YVS_ZFormLoad() : YISSIS_ZFormLoad()))
            return false;
        (void)gx()->rebindEX();  // unbound rows of its own: a failure was named by the grid
        if (gx()->rowCount() > 0)
            gx()->setRow(1);
        buttonStates();
        if (!yvs_)
            tickRule();
        return true;
    }

    void init() override { buttonStates(); }

    void closeStep() override
    {
        // Mode 0 asks about a moved order; the content orders drop theirs.
        if (yvs_ && frame_.changed() &&
            MdlWQForm::MsgBoxEX(QStringLiteral("Değişikliği kayıt etmek istiyormusunuz?"), QString(), QString(),
                                frame_.windowTitle(), 4, 32, 7) == 6)
            YVS_Kayit();
    }

private:
    // Mode 0's container: the number and name of each voucher type, at its
    // design size.
    void YVS_FormLoad(QWidget *box, GridControl *g)
    {
        column(g, "RowId", "No", 500)->setTextAlignment(GridCodes::AlignRight);
        column(g, "Adı", "Fiş Tipi", 2400);
        box->setFixedSize(5100 / 15, 3000 / 15);
    }

    // The content orders: the tick, the field and its hidden key and lock;
    // a tick counts at once. Their own heights are 3900 and 4150 twips.
    void YISSIS_FormLoad(GridControl *g)
    {
        GridColumn *c = column(g, "Checked", "", 400, GridCodes::EditCheckBox);
        c->setColumnType(GridCodes::ColCheckBox);
        column(g, "Fld_Name", "Alan", 3000);
        column(g, "Ord_Name", "Anahtar", 1500)->setVisible(false);
        column(g, "State", "", 400)->setVisible(false);
        QObject::connect(gx(), &clsGridEX::rowChange, &frame_, [this](int) { tickRule(); });
        QObject::connect(gx(), &clsGridEX::changeCheck, &frame_, [this](QString *, bool *) {
            (void)gx()->update();  // a refused row was named by the grid
            frame_.setChanged(true);
            ok_->setEnabled(true);
        });
        frame_.resize(4800 / 15, (tip_ == 6 ? 3900 : 4150) / 15);
    }

    // The voucher types in their stored order.
    bool YVS_ZFormLoad()
    {
        QList<MdlMuhasebe::FisTipiSatir> types;
        QString error;
        if (!MdlMuhasebe::fisTipleriOku(mdlQuxorDB::puCn_ado(3), &types, &error)) {
            MdlWQForm::MsgBoxEX(error, QString(), QString(), frame_.windowTitle(), 0, 16);
            return false;
        }
        for (const auto &t : types)
            gx()->ubRowAdd({t.rowId, t.adi});
        return true;
    }

    // The fields of the content order, the stored ones first.
    bool YISSIS_ZFormLoad()
    {
        QString stored, error;
        if (!MdlMuhasebe::siralamaOku(tip_, &stored, &error)) {
            MdlWQForm::MsgBoxEX(error, QString(), QString(), frame_.windowTitle(), 0, 16);
            return false;
        }
        QStringList dropped;
        for (const auto &r : MdlMuhasebe::siralamaSatirlari(tip_, stored, &dropped))
            gx()->ubRowAdd({r.checked, r.name, r.key, r.locked});
        if (!dropped.isEmpty())
            MdlWQForm::MsgBoxEX(QStringLiteral("Kayıtlı sıralamada tanınmayan alanlar atlandı: %1")
                                    .arg(dropped.join(QStringLiteral(", "))),
                                QString(), QString(), frame_.windowTitle(), 0, 48);
        return true;
    }

    clsGridEX *gx() const { return frame_.cGridEX(1); }

    QPushButton *addButton(QVBoxLayout *lay, const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, frame_.container());
        b->setObjectName(name);
        b->setAutoDefault(false);
        lay->addWidget(b);
        return b;
    }

    void buttonStates()
    {
        const int r = gx()->row(), n = gx()->rowCount();
        up_->setEnabled(n > 0 && r > 1);
        down_->setEnabled(n > 0 && r < n);
    }

    // The tick of the row that must stay ticked cannot be changed.
    void tickRule()
    {
        gx()->setColSelectable(QStringLiteral("Checked"),
                               !mdlMainLibrary::gf_bln_toBoolean(gx()->valueC(QStringLiteral("State"))));
    }

    void YVS_Sort(int offset)
    {
        const int target = gx()->row() + offset;
        if (target < 1 || target > gx()->rowCount())
            return;
        gx()->ubSortRow(offset);
        frame_.setChanged(true);
        ok_->setEnabled(true);
        buttonStates();
        if (!yvs_)
            tickRule();
        frame_.grid(1)->setFocus();
    }

    void keyDown(int *key, int *shift)
    {
        if (*shift != kCtrl || (*key != kUp && *key != kDown))
            return;
        QPushButton *b = *key == kUp ? up_ : down_;
        // Mode 0 always takes the key; the content orders only when it moves.
        if (yvs_ || b->isEnabled())
            *key = 0;
        FrmMuhToolFrame::press(b);
    }

    bool YVS_Kayit()
    {
        QList<qint32> ids;
        for (int r = 1; r <= gx()->rowCount(); ++r)
            ids << gx()->valueRC(r, QStringLiteral("RowId")).toInt();
        QString error;
        return saved(MdlMuhasebe::fisTipSiralamaKaydet(mdlQuxorDB::puCn_ado(3), ids, &error), error);
    }

    bool YISSIS_Kayit()
    {
        if (!frame_.grid(1)->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
        QList<MdlMuhasebe::SiralamaSatir> rows;
        for (int r = 1; r <= gx()->rowCount(); ++r)
            rows.append({mdlMainLibrary::gf_bln_toBoolean(gx()->valueRC(r, QStringLiteral("Checked"))),
                         gx()->valueRC(r, QStringLiteral("Fld_Name")).toString(),
                         gx()->valueRC(r, QStringLiteral("Ord_Name")).toString(),
                         mdlMainLibrary::gf_bln_toBoolean(gx()->valueRC(r, QStringLiteral("State")))});
        QString error;
        return saved(MdlMuhasebe::siralamaKaydet(tip_, rows, &error), error);
    }

    bool saved(bool ok, const QString &error)
    {
        if (!ok) {
            MdlWQForm::MsgBoxEX(error, QString(), QString(), frame_.windowTitle(), 0, 16);
            return false;
        }
        frame_.setChanged(false);
        frame_.setIsOK(true);
        ok_->setEnabled(false);
        return true;
    }

    int tip_ = 0;
    bool yvs_ = true;
    QPushButton *up_ = nullptr, *down_ = nullptr, *ok_ = nullptr;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameSiralama(FrmMuhToolFrame &frame)
{
    return std::make_unique<SiralamaMode>(frame);
}
