// Mode 14 of the service tool frame: how the year's descriptions and
// document numbers are to be rewritten (kept per taxpayer year), and the
// main window's command that runs the rewrite after it.
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MdlMuhasebe_AciklamaBicim.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

using MuhToolKart::column;

// The position of a name is the value the mode columns hold, so the order is fixed: 0 leaves the
// texts alone, 1 is upper case, 2 lower case and 3 capitals at the start of words.
const char *const acfModeNames[] = {"Değiştirme", "BÜYÜK HARF", "küçük harf", "İlk Harfler Büyük"};

// The choices live in one record of five fields, shown by the grid as a single card. load() builds
// the controls and the empty record, dataLoad() fills it from the stored choice, and changed()
// recomputes after each edit which cells and whether "Tamam" may be used. ACF_CmdOK() stores the
// three modes and leaves all five answers as ACF_ properties on the frame, where
// MNU_Servis_AckBicimlendir reads them.
class AciklamaBicimMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    void load() override { ACF_FormLoad(); }

    void ACF_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(false);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        chrome->setStartupPosition(2);
        QWidget *box = frame_.makeContainer(QStringLiteral("ACF_Frame"), false);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("ACF_Grid"));
        const struct
        {
            const char *key, *caption;
        } modes[] = {{"macAck", "Fiş Başlık Açıklamaları"}, {"dacAck", "Fiş Satır Açıklamaları"}, {"dacEvr", "Evrak Numaraları"}};
        for (const auto &m : modes) {
            GridColumn *c = column(g, QString::fromUtf8(m.key), QString::fromUtf8(m.caption), 2400, GridCodes::EditDropDown);
            c->setHasValueList(true);
            // The bound 4 is the length of acfModeNames; a new mode needs both changed.
            for (int i = 0; i < 4; ++i)
                c->valueList().add(i, QString::fromUtf8(acfModeNames[i]));
            c->valueListChanged();
        }
        column(g, QStringLiteral("macAckList"), QStringLiteral("Hazır Fiş Başlık Açıklamaları da"), 2400,
               GridCodes::EditCheckBox);
        column(g, QStringLiteral("dacAckList"), QStringLiteral("Açıklama Kayıtlarının Ünvanları da"), 2400,
               GridCodes::EditCheckBox);
        g->setDataMode(1);
        g->setView(1);
        g->setCardWidth(5400);
        // Fields are addressed by position from here on: 0 to 2 are the modes, 3 and 4 the check
        // boxes. mode(), flag() and the values in ACF_ZFormLoad() rely on this order.
        rs_ = std::make_shared<MuhKartKaydi>(
            QStringList{QStringLiteral("macAck"), QStringLiteral("dacAck"), QStringLiteral("dacEvr"),
                        QStringLiteral("macAckList"), QStringLiteral("dacAckList")},
            QList<int>{GridDataType::Integer, GridDataType::Integer, GridDataType::Integer, GridDataType::Boolean,
                       GridDataType::Boolean});
        box->layout()->addWidget(g);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        ok_ = MuhToolKart::button(frame_, QStringLiteral("ACF_CmdOK"), QStringLiteral("Tamam"));
        row->addWidget(ok_);
        static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] { ACF_CmdOK(); });
        QObject::connect(g, &GridControl::cellChanged, &frame_, [this](int) { changed(); });
        QObject::connect(gx(), &clsGridEX::change, &frame_, [this] { changed(); });
        // Sizes are given in twips at 15 to the pixel, so the box is 400 by 180 pixels.
        box->setFixedSize(6000 / 15, 2700 / 15);
    }

    bool dataLoad() override { return ACF_ZFormLoad(); }

    bool ACF_ZFormLoad()
    {
        const MdlMuhasebe::AciklamaBicimSecim s = MdlMuhasebe::aciklamaBicimOku();
        const int r = rs_->addNew();
        // The two check boxes start cleared at every opening, since the stored choice supplies
        // just the three modes.
        const QVariantList values{s.macAck, s.dacAck, s.dacEvr, false, false};
        for (int i = 0; i < values.size(); ++i)
            rs_->setValue(r, i, values.at(i));
        frame_.grid(1)->setRecordSet(rs_);
        // Grid rows count from 1 while the record set counts from 0, so this is the record that
        // mode() and flag() read as row 0.
        frame_.grid(1)->setRow(1);
        changed();
        return true;
    }

    void init() override { changed(); }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // `empty` is what a cell without a value counts as: changed() passes 0, so it does not enable
    // anything, while ACF_CmdOK() passes 1. A cell holding 0 is not empty and stays 0 in both.
    int mode(int field, int empty) const
    {
        const QVariant v = rs_->value(0, field);
        return v.isNull() || v.toString().isEmpty() ? empty : v.toInt();
    }

    // A list flag counts only while its mode column changes something.
    bool flag(int field, const char *key) const
    {
        // Relies on changed() having set the column's state after the last edit. With macAck at 0,
        // a tick left in macAckList still gives false.
        return mdlMainLibrary::gf_bln_toBoolean(rs_->value(0, field)) && gx()->colSelectable(QString::fromUtf8(key));
    }

    void changed()
    {
        gx()->setColSelectable(QStringLiteral("macAckList"), mode(0, 0) > 0);
        gx()->setColSelectable(QStringLiteral("dacAckList"), mode(1, 0) > 0);
        // One mode other than 0 is enough to enable the button; with all three at 0 the run would
        // have nothing to rewrite.
        ok_->setEnabled(mode(0, 0) != 0 || mode(1, 0) != 0 || mode(2, 0) != 0);
    }

    void ACF_CmdOK()
    {
        // The open editor has to be committed first, because mode() and flag() read the record and
        // would otherwise miss the value being typed.
        if (!frame_.grid(1)->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        MdlMuhasebe::AciklamaBicimSecim s;
        s.macAck = mode(0, 1);
        s.dacAck = mode(1, 1);
        s.dacEvr = mode(2, 1);
        // Storing comes before the properties and setIsOK, so a failure leaves the window open
        // with the choices still in it and no run follows.
        if (!MdlMuhasebe::aciklamaBicimKaydet(s)) {
            MuhToolKart::message(frame_, QStringLiteral("Açıklama biçimlendirme seçimleri kaydedilemedi."), 0, 16);
            return;
        }
        frame_.setProperty("ACF_macAck", s.macAck);
        frame_.setProperty("ACF_dacAck", s.dacAck);
        frame_.setProperty("ACF_dacEvr", s.dacEvr);
        frame_.setProperty("ACF_macAckList", flag(3, "macAckList"));
        frame_.setProperty("ACF_dacAckList", flag(4, "dacAckList"));
        // Has to be set before the window closes: the caller goes on to the rewrite only when
        // isOK() is true.
        frame_.setIsOK(true);
        frame_.closeStep();
    }

    std::shared_ptr<MuhKartKaydi> rs_;
    QPushButton *ok_ = nullptr;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameAciklamaBicim(FrmMuhToolFrame &frame)
{
    return std::make_unique<AciklamaBicimMode>(frame);
}

namespace MdlMuhasebe {

void MNU_Servis_AckBicimlendir(FrmMuh_Ana &main)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    FrmMuhToolFrame w(&main);
    // The number selects the mode and must be set before load(), which builds and fills it.
    w.setFormTip(14);
    if (!w.load())
        return;
    execDialog(&w);
    if (!w.isOK() || MdlCtlForm::puQuit_bln())
        return;
    // The answers are copied out of the frame's dynamic properties; all of them were set together
    // in ACF_CmdOK() before isOK became true.
    const int header = w.property("ACF_macAck").toInt(), line = w.property("ACF_dacAck").toInt(),
              docNo = w.property("ACF_dacEvr").toInt();
    const bool headerList = w.property("ACF_macAckList").toBool(), partyList = w.property("ACF_dacAckList").toBool();
    CtlForm *chrome = main.CtlForm1;
    WindowKit::BusyCursor busy;
    chrome->setProgress_Type(0);
    chrome->setProgress_Visible(true);
    const AciklamaBicimSonuc r =
        prAciklamaBicimlendir(mdlQuxorDB::puCn_ado(1), header, line, docNo, headerList, partyList,
                              [chrome](int value, int maximum) {
                                  chrome->setProgress_MaxVal(maximum);
                                  chrome->setProgress_Val(value);
                                  // Lets the progress bar repaint during the run. User input is
                                  // held back, so a click cannot start a second command while the
                                  // rewrite is still working.
                                  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                              });
    // Reached on success and on a reported failure alike, because the outcome comes back in r; the
    // bar and the busy cursor are gone before the message waits for an answer.
    chrome->setProgress_Visible(false);
    busy.release();
    MdlWQForm::MsgBoxEX(r.ok ? QStringLiteral("Açıklama biçimlendirme işlemi tamamlandı.") : r.error, QString(), QString(),
                        QStringLiteral("Açıklama Biçimlendirme"), 0, r.ok ? 64 : 16);
}

}  // namespace MdlMuhasebe
