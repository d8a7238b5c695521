// Mode 1 of the service tool frame ("Dönemsonu Manuel Girişleri"): the
// detail accounts of a period-end template line's account with their debit
// and credit totals up to the period's last day, and the value the run is to
// take for each, typed over by hand. The caller sets the settings as the
// frame's properties DSM_HKod, DSM_Date (a day number), DSM_CNSource and
// DSM_CHSorma, and reads DSM_csv once the window has closed.
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_DSM.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/clsCsvSpecial.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_TabloRapor.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kDsmCaption = QStringLiteral("Dönemsonu Manuel Girişleri");
// These names serve as grid column keys, record fields and CSV header at once, and DSM_csvOku()
// looks up "Kodu" and "Değer" by name. The positions matter too: 2 to 4 are amounts and 4 is the
// value typed by hand.
const QStringList kDsmFields = {QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Borç"), QStringLiteral("Alacak"),
                                QStringLiteral("Değer")};

int dsmSay(const QString &text, int buttons, int icon, int defaultButton = 0)
{
    return qx::Messages(QStringLiteral("FrmMuhToolFrame")).sayTitled(kDsmCaption, text, icon, buttons, defaultButton);
}

// The record rs_ is the single store of the list: the grid shows and edits it, DSM_MNU_Zero()
// clears its value field, and DSM_csvWrite() turns it into the text handed to the caller. The
// settings are read from the frame's properties in dataLoad(), so they have to be set before the
// frame is loaded.
class DsmMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Dönemsonu\\Otomatik Kapanış\\Manuel"); }

    void load() override { DSM_FormLoad(); }
    bool dataLoad() override { return DSM_ZFormLoad(); }

    bool menuClick(const QString &key) override
    {
        // Just the reset command is answered here; false is returned for other keys.
        if (key != QLatin1String("DSM_Sil"))
            return false;
        DSM_MNU_Zero();
        return true;
    }

    // Rebuilds DSM_csv from the record as it stands at closing, so values typed since loading are
    // in it. This does not depend on "Tamam"; the caller learns that from isOK().
    void closeStep() override { DSM_csvWrite(); }

private:
    void DSM_FormLoad()
    {
        QX_TRACE("FrmMuhToolFrame", "DSM_FormLoad");
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("DSM_Frame"), true);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("DSM_Grid"));
        // In twips, one for each entry of kDsmFields and in the same order.
        const QList<int> widths = {1700, 3600, 1500, 1500, 1600};
        for (int i = 0; i < kDsmFields.size(); ++i) {
            GridColumn *c = g->columns().add(kDsmFields.at(i));
            c->setCaption(kDsmFields.at(i));
            c->setDataField(kDsmFields.at(i));
            c->setWidth(widths.at(i));
            // "Değer" alone can be typed over; the code, the name and the two totals are there for
            // reference.
            c->setEditType(i == 4 ? GridCodes::EditTextBox : GridCodes::EditNone);
            if (i >= 2) {
                c->setFormat(QStringLiteral("#,##0.00"));
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
            }
        }
        g->setDataMode(1);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        for (int i = 0; i < 4; ++i)
            gx()->setColSelectable(kDsmFields.at(i), false);
        box->layout()->addWidget(g);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *ok = new QPushButton(QStringLiteral("Tamam"), box);
        ok->setObjectName(QStringLiteral("DSM_CmdOK"));
        ok->setAutoDefault(false);
        buttons->addWidget(ok);
        static_cast<QVBoxLayout *>(box->layout())->addLayout(buttons);
        QObject::connect(ok, &QPushButton::clicked, &frame_, [this] { DSM_CmdOK_Click(); });
        QObject::connect(gx(), &clsGridEX::keyDownBefore, &frame_, [this](int *key, int *shift) { DSM_KeyDownBefore(key, shift); });
        frame_.prMenuGoster(QStringLiteral("DSM"));
        DSM_FormResize();
        // Integer division gives a frame of at least 466 by 233 pixels, and a container 6 pixels
        // smaller each way, 460 by 227.
        box->setMinimumSize(7000 / 15 - 6, 3500 / 15 - 6);
        frame_.setMinimumSize(7000 / 15, 3500 / 15);
        // Grows the frame to 600 by 333 pixels but leaves a larger one as it is.
        frame_.resize(qMax(frame_.width(), 9000 / 15), qMax(frame_.height(), 5000 / 15));
    }

    // The container fills the frame's area, 45 twips in from every side; the
    // layout keeps it so on every resize.
    void DSM_FormResize()
    {
        if (QLayout *l = frame_.container()->layout())
            l->setContentsMargins(3, 3, 3, 3);
    }

    bool DSM_ZFormLoad()
    {
        QX_TRACE("FrmMuhToolFrame", "DSM_ZFormLoad");
        qx::DbConnectionPtr cn = frame_.CN();
        // The frame's own connection is preferred. Without one, the year file named by
        // DSM_CNSource is opened, and an empty name means the open year.
        if (!cn) {
            const QString source = frame_.property("DSM_CNSource").toString();
            cn = source.isEmpty() ? mdlQuxorDB::puCn_ado(1) : mdlDatabaseAdo::DBCNOpen(source);
        }
        QList<MdlMuhasebe::DsmSatir> rows;
        QString err;
        if (!MdlMuhasebe::DSM_Liste(cn, frame_.property("DSM_HKod").toString(),
                                   qx::dateOfDayNumber(frame_.property("DSM_Date").toDouble()),
                                   frame_.property("DSM_CHSorma").toBool(), &rows, &err)) {
            // The reason comes from DSM_Liste in err. Returning false makes the load fail, so
            // donemSonuManuel() never shows the window.
            dsmSay(err, qx::MsgOk, qx::IconCritical);
            return false;
        }
        rs_ = std::make_shared<MuhKartKaydi>(kDsmFields, QList<int>{GridDataType::Text, GridDataType::Text, GridDataType::Double,
                                                                   GridDataType::Double, GridDataType::Double});
        for (const MdlMuhasebe::DsmSatir &s : rows) {
            const int r = rs_->addNew();
            rs_->setValue(r, 0, s.kodu);
            rs_->setValue(r, 1, s.adi);
            rs_->setValue(r, 2, s.borc);
            rs_->setValue(r, 3, s.alacak);
            rs_->setValue(r, 4, s.deger);
        }
        frame_.grid(1)->setRecordSet(rs_);
        // An empty list has no row to stand on. Otherwise the cursor starts in the first row's
        // "Değer", ready for typing.
        if (frame_.grid(1)->itemCount() > 0) {
            frame_.grid(1)->setRow(1);
            frame_.grid(1)->setCol(frame_.grid(1)->columns().item(QStringLiteral("Değer"))->index());
        }
        // Gives DSM_csv its starting content, so the property already matches the list before
        // anything is edited.
        DSM_csvWrite();
        return true;
    }

    void DSM_MNU_Zero()
    {
        if (dsmSay(QStringLiteral("Tüm değerler sıfırlanacak emin misiniz?"), qx::MsgYesNo, qx::IconQuestion) != qx::ResYes)
            return;
        // The record is null until dataLoad() has succeeded. Zeros go straight into the record,
        // which DSM_csvWrite() reads, and the rebind below makes the grid show them.
        for (int r = 0; rs_ && r < rs_->recordCount(); ++r)
            rs_->setValue(r, 4, 0.0);
        frame_.grid(1)->rebind(true);
    }

    void DSM_KeyDownBefore(int *key, int *shift)
    {
        GridControl *g = frame_.grid(1);
        // Plain Enter (13) on the last row works like "Tamam". With 5 rows, row 5 presses the
        // button, while on row 3 the key is left to the grid. Rows count from 1, so the last row
        // equals itemCount().
        if (*key == 13 && *shift == 0 && g->itemCount() > 0 && g->row() == g->itemCount()) {
            *key = 0;
            FrmMuhToolFrame::press(frame_.button(QStringLiteral("DSM_CmdOK")));
        }
    }

    void DSM_CmdOK_Click()
    {
        GridControl *g = frame_.grid(1);
        // A value still in its editor is not yet in the record and would be missing from DSM_csv,
        // so it is committed before closing.
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
        frame_.setIsOK(true);
        frame_.closeStep();
    }

    // DSM_csv: the list as the caller reads it, the values with "." as the
    // decimal separator.
    void DSM_csvWrite()
    {
        clsCsvSpecial csv;
        // Loading the header line alone gives a table with the right columns and no rows; the loop
        // below then fills it cell by cell.
        csv.puLoad(kDsmFields.join(u';') + u'\n');
        for (int r = 0; rs_ && r < rs_->recordCount(); ++r)
            for (int f = 0; f < kDsmFields.size(); ++f) {
                const QVariant v = rs_->value(r, f);
                // QString::number ignores the user's locale, so 1234.5 becomes "1234.50" on any
                // machine. A null amount is passed on as null rather than as 0.00.
                csv.puCellSet(r, f, f >= 2 && !v.isNull() ? QVariant(QString::number(v.toDouble(), 'f', 2)) : v);
            }
        frame_.setProperty("DSM_csv", csv.puCsvText_str());
    }

    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Shared with the grid, which gets it in DSM_ZFormLoad(); null before that.
    std::shared_ptr<MuhKartKaydi> rs_;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameDSM(FrmMuhToolFrame &frame) { return std::make_unique<DsmMode>(frame); }

namespace MuhToolFrame {

// The reverse of DSM_csvWrite() for the two columns the caller needs. Text that cannot be loaded
// gives an empty list.
QList<DsmDeger> DSM_csvOku(const QString &csvText)
{
    QList<DsmDeger> out;
    clsCsvSpecial csv;
    if (csv.puLoad(csvText) != 0)
        return out;
    for (int r = 0; r < csv.pupRowCount_lng(); ++r) {
        DsmDeger d;
        d.kodu = csv.puCellValue_var(r, QStringLiteral("Kodu")).toString();
        // A decimal comma is accepted as well as a point: "1234,50" and "1234.50" both give
        // 1234.5. Text that is not a number gives 0.
        d.deger = csv.puCellValue_var(r, QStringLiteral("Değer")).toString().replace(u',', u'.').toDouble();
        out << d;
    }
    return out;
}

QString donemSonuManuel(QWidget *parent, const QString &hKod, const QDate &date, const QString &cnSource, bool chSorma,
                        bool *ok)
{
    FrmMuhToolFrame w(parent);
    w.setFormTip(1);
    w.setProperty("DSM_CNSource", cnSource);
    w.setProperty("DSM_HKod", hKod);
    w.setProperty("DSM_Date", qx::dayNumber(date));
    w.setProperty("DSM_CHSorma", chSorma);
    // Set to false up front so that a failed load, which returns an empty text, is also reported
    // as not confirmed.
    if (ok)
        *ok = false;
    if (!w.load())
        return QString();
    execDialog(&w);
    if (ok)
        *ok = w.isOK();
    // The text is returned even when the window was closed without "Tamam", so a caller that cares
    // about confirmation has to test *ok.
    return w.property("DSM_csv").toString();
}

}  // namespace MuhToolFrame
