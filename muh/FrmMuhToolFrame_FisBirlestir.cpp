// Mode 2 of the service tool frame: merging the repeated lines of the
// vouchers the card chooses (date range, voucher types, sources and header
// special-code patterns). The run is the core's merge, in one transaction.
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MdlMuhasebe_FisBirlestir.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

using MuhToolKart::column;

// Shows one card in the tool frame's grid and hands its values to fisBirlestir as the criteria of
// a merge run. load builds the card's columns and a record set with the same fields, dataLoad adds
// the default row and binds it, and from then on rs_ is the state the other methods read. An edit
// passes through card() to enable or disable the button; a click commits the open editor, reads
// card() afresh and runs the core with progress. Dates are kept as day numbers and go through
// repair both as defaults and when typed.
const char *const fsbTypes[] = {"FT_Mah", "FT_Tah", "FT_Tdy"};
// tick finds its field by these names, so they must equal the keys given to add() in load; card()
// picks them by position, so their order counts too.
const char *const fsbSources[] = {"KY_Muh", "KY_Evrk", "KY_Trnsfr", "KY_XML"};

class FisBirlestirMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\FisBirlestir"); }

    void load() override
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("FSB_Frame"), true);
        auto *label = new QLabel(QStringLiteral("Seçilen fişlerde hesap kodu, evrak türü, no ve tarihi, açıklama, "
                                                "borç/alacak ve özel kodları aynı olan satırlar tek satırda "
                                                "toplanır."),
                                 box);
        label->setObjectName(QStringLiteral("FSB_Lbl"));
        label->setWordWrap(true);
        box->layout()->addWidget(label);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("FSB_Grid"));
        QStringList fields;
        QList<int> types;
        // Keeps column, field name and type in step: the first call makes field 0, the twelfth
        // field 11. dataLoad and card() rely on these positions (0 and 1 dates, 2 to 8 ticks, 9 to
        // 11 special codes), so a field added in the middle shifts them.
        const auto add = [&](const char *key, const char *caption, int edit, int type) {
            column(g, QString::fromUtf8(key), QString::fromUtf8(caption), 2400, edit);
            fields << QString::fromUtf8(key);
            types << type;
        };
        add("İlk Tarih", "İlk Tarih", GridCodes::EditCalendar, GridDataType::Date);
        add("Son Tarih", "Son Tarih", GridCodes::EditCalendar, GridDataType::Date);
        add("FT_Mah", "Mahsup Fişleri", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("FT_Tah", "Tahsil Fişleri", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("FT_Tdy", "Tediye Fişleri", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("KY_Muh", "Muhasebe Girişleri", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("KY_Evrk", "Evrak Sihirbazı", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("KY_Trnsfr", "Transfer", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("KY_XML", "Transfer Dosyası (XML)", GridCodes::EditCheckBox, GridDataType::Boolean);
        add("OKod1", "Özel Kod 1", GridCodes::EditTextBox, GridDataType::Text);
        add("OKod2", "Özel Kod 2", GridCodes::EditTextBox, GridDataType::Text);
        add("OKod3", "Özel Kod 3", GridCodes::EditTextBox, GridDataType::Text);
        g->setDataMode(1);
        g->setView(1);
        g->setCardWidth(5400);
        // Made only after the last add(), when both lists are complete. It has no row until
        // dataLoad adds one.
        rs_ = std::make_shared<MuhKartKaydi>(fields, types);
        box->layout()->addWidget(g);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        cmd_ = MuhToolKart::button(frame_, QStringLiteral("FSB_Cmd"), QStringLiteral("Birleştir"));
        row->addWidget(cmd_);
        // The cast is unchecked, so makeContainer has to give the box a vertical layout.
        static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
        QObject::connect(cmd_, &QPushButton::clicked, &frame_, [this] { FSB_Cmd_Click(); });
        // A typed date is repaired into the working period before it is taken.
        QObject::connect(g, &GridControl::beforeCellCommit, &frame_,
                         [this, g](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                             const QString key = g->columns().item(colIndex)->key();
                             // Only the two date fields are repaired, and an emptied one is passed
                             // on as it is, since there is no date to correct.
                             if ((key == QStringLiteral("İlk Tarih") || key == QLatin1String("Son Tarih")) &&
                                 !qx::isEmptyOrNull(*value))
                                 *value = qx::dayNumber(repair(*value));
                         });
        QObject::connect(g, &GridControl::cellChanged, &frame_, [this](int) { buttonState(); });
        QObject::connect(gx(), &clsGridEX::change, &frame_, [this] { buttonState(); });
        box->setMinimumSize(6000 / 15, 6600 / 15);
    }

    bool dataLoad() override
    {
        const int year = mdlQuxorDB::puYil_int();
        const int r = rs_->addNew();
        rs_->setValue(r, 0, qx::dayNumber(repair(QDate(year, 1, 1))));
        rs_->setValue(r, 1, qx::dayNumber(repair(QDate(year, 12, 31))));
        // Laid over fields 2 to 8: i = 0 sets FT_Mah and i = 6 sets KY_XML, so a new card starts
        // with these two ticked and the five between them clear.
        const bool ticks[] = {true, false, false, false, false, false, true};
        for (int i = 0; i < 7; ++i)
            rs_->setValue(r, 2 + i, ticks[i]);
        frame_.grid(1)->setRecordSet(rs_);
        // The grid counts rows from 1 and the record set from 0: this is the row that card() reads
        // as row 0.
        frame_.grid(1)->setRow(1);
        frame_.chrome()->form()->setSBarVisible(true);
        buttonState();
        return true;
    }

    void init() override { frame_.grid(1)->setFocus(); }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Accepts a date in either form: a day number in one of the three numeric types becomes a date
    // first, while a value such as dataLoad's QDate goes on unchanged. The correction itself is
    // the core's, made over the frame's connection.
    QDate repair(const QVariant &v) const
    {
        QVariant in = v;
        if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Int || in.typeId() == QMetaType::LongLong)
            in = qx::dateOfDayNumber(in.toDouble());
        return MdlMuhasebe::fisBirlestirTarih(in, frame_.CN());
    }

    bool tick(const char *key) const
    {
        return mdlMainLibrary::gf_bln_toBoolean(rs_->value(0, int(rs_->fieldIndex(QString::fromUtf8(key)))));
    }

    // Built anew on each call, so the button state and the run are judged by the same current
    // values. It needs the row that dataLoad adds.
    MdlMuhasebe::FisBirlestirKriter card() const
    {
        MdlMuhasebe::FisBirlestirKriter k;
        k.ilkTarih = qx::dateOfDayNumber(rs_->value(0, 0).toDouble());
        k.sonTarih = qx::dateOfDayNumber(rs_->value(0, 1).toDouble());
        k.ftMah = tick(fsbTypes[0]);
        k.ftTah = tick(fsbTypes[1]);
        k.ftTdy = tick(fsbTypes[2]);
        k.kyMuh = tick(fsbSources[0]);
        k.kyEvrk = tick(fsbSources[1]);
        k.kyTrnsfr = tick(fsbSources[2]);
        k.kyXml = tick(fsbSources[3]);
        k.oKod1 = rs_->value(0, 9).toString();
        k.oKod2 = rs_->value(0, 10).toString();
        k.oKod3 = rs_->value(0, 11).toString();
        return k;
    }

    // Whether the criteria can be run is decided by the core's own test, not repeated here.
    void buttonState() { cmd_->setEnabled(card().calistirilabilir()); }

    void FSB_Cmd_Click()
    {
        // A click while a run is going finds nothing to do.
        if (running_) {
            MuhToolKart::message(frame_, MdlMuhasebe::fisBirlestirRapor({}));
            return;
        }
        // Commits the open editor before card() is read; otherwise the run would use the value
        // from before the edit.
        if (!frame_.grid(1)->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        // Set before the core starts, because the progress callback processes events while this
        // method is still on the stack.
        running_ = true;
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setEventEnable(false);
        WindowKit::BusyCursor busy;
        chrome->setProgress_Visible(true);
        const MdlMuhasebe::FisBirlestirSonuc r =
            MdlMuhasebe::fisBirlestir(frame_.CN(), card(), [chrome](int value, int maximum) {
                // The maximum goes in before the value, so the value is set against its own range.
                chrome->setProgress_MaxVal(maximum);
                chrome->setProgress_Val(value);
                // The run occupies the window's thread; this lets it repaint between steps while
                // mouse and key input stays out.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        chrome->setProgress_Visible(false);
        // Progress, cursor and events are restored before the result is shown, so the message
        // appears over a window in its normal state.
        busy.release();
        chrome->setEventEnable(true);
        running_ = false;
        if (!r.ok)
            MuhToolKart::message(frame_, r.error, 0, 16);
        else
            MuhToolKart::message(frame_, MdlMuhasebe::fisBirlestirRapor(r));
    }

    // Shared with the grid, which is why edits made there show up in card().
    std::shared_ptr<MuhKartKaydi> rs_;
    QPushButton *cmd_ = nullptr;
    bool running_ = false;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameFisBirlestir(FrmMuhToolFrame &frame)
{
    return std::make_unique<FisBirlestirMode>(frame);
}
