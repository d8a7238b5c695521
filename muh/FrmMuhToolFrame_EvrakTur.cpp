// Modes 7 and 8 of the service tool frame: the office's document types and
// the card of one type. The card greys what a system type locks; the save
// refuses it as well.
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_EvrakTur.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

using MuhToolKart::column;

// The code lists of the three code columns (sources of the code-list
// reader), read only where the common database has them.
struct EtrCodeList {
    // The column is a grid key from etrCodeColumns(), the table is the one whose presence is
    // tested, and the source is the number handed to VListRead_ETur.
    const char *column, *table;
    int source;
};
const EtrCodeList etrCodeLists[] = {{"E-Defter", "MUH_EDefterEvrTur", 3}, {"Stopaj", "BYN_Stp_OdemeTur", 1},
                               {"Kdv", "Byn_Kdv1_BlgTur", 2}};

// Gives the code columns of either grid their value lists. The columns must exist already, so this
// runs after etrCodeColumns().
void etrValueLists(clsGridEX *gx)
{
    // Without this connection, or without a list's table, the column is skipped: it gets no value
    // list, and in the card it stays a plain text box.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    for (const EtrCodeList &c : etrCodeLists) {
        if (!common || !common->tableExists(QString::fromUtf8(c.table)))
            continue;
        mdlQuxorDB::VListRead_ETur(gx, QString::fromUtf8(c.column), false, c.source);
        GridColumn *col = gx->gridObject()->columns().item(QString::fromUtf8(c.column));
        // The edit type tells the two callers apart: the card's text boxes become drop-downs,
        // while the list's columns have EditNone and stay read-only.
        if (col && col->editType() != GridCodes::EditNone)
            col->setEditType(GridCodes::EditDropDown);
    }
}

// The type's fields; the card edits them, the list only shows them.
void etrCodeColumns(GridControl *g, int width, bool edit)
{
    // One helper builds the columns for both modes, so the list and the card share the same keys;
    // the edit type is what differs. The keys must match the fields of GNL_EvrakTur for the list
    // and those of rs_ for the card.
    const int e = edit ? GridCodes::EditTextBox : GridCodes::EditNone;
    column(g, QStringLiteral("Adı"), QStringLiteral("Adı"), width, e)->setMaxLength(100);
    column(g, QStringLiteral("Matbu Defter"), QStringLiteral("Matbu Defter"), width, e)->setMaxLength(100);
    column(g, QStringLiteral("E-Defter"), QStringLiteral("E-Defter"), width, e);
    column(g, QStringLiteral("Stopaj"), QStringLiteral("Stopaj"), width, e);
    column(g, QStringLiteral("Kdv"), QStringLiteral("Kdv"), width, e);
}

// Mode 7: the list.
class EvrakTurListeMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\EvrakTur\\Liste"); }

    void load() override { ETL_FormLoad(); }

    // Builds the window without reading rows; those come with ETL_ZFormLoad().
    void ETL_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(true);
        chrome->setHasModulName(true);
        chrome->setButtonMaxNorm(true);
        QWidget *box = frame_.makeContainer(QStringLiteral("EVR_Frame"), false);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("EVR_TBLGrid"));
        column(g, QStringLiteral("Ref"), QStringLiteral("No"), 600)->setTextAlignment(GridCodes::AlignRight);
        etrCodeColumns(g, 2200, false);
        // Hidden, yet needed: ETL_Sil() reads it for the selected rows to find out whether they
        // may be deleted.
        column(g, QStringLiteral("State"), QStringLiteral("Sistem"), 600)->setVisible(false);
        box->layout()->addWidget(g);
        // Deleting in the grid itself is switched off, so that a row goes through the checks and
        // questions of ETL_Sil().
        gx()->setAllowDelete(false);
        for (const char *k : {"ETL_Ekle", "ETL_Guncelle", "ETL_Sil"})
            if (QAction *a = frame_.action(QString::fromUtf8(k)))
                a->setVisible(true);
        frame_.prMenuGoster(QStringLiteral("ETL_"));
        // A double click does the same as ETL_Guncelle.
        QObject::connect(gx(), &clsGridEX::dblClickCell, &frame_, [this] { openCard(false); });
        box->setMinimumSize(10500 / 15, 5400 / 15);
    }

    bool dataLoad() override { return ETL_ZFormLoad(); }

    // The layout and the code lists are put on the columns before the first bind, so the rows
    // appear with them from the start. The result is that of bind().
    bool ETL_ZFormLoad()
    {
        gx()->lytLoad(QStringLiteral("Muhasebe\\EvrTurIsl"));
        etrValueLists(gx());
        gx()->setIsSearchKey(true);
        return bind();
    }

    bool menuClick(const QString &key) override
    {
        if (key == QLatin1String("ETL_Ekle"))
            openCard(true);
        else if (key == QLatin1String("ETL_Guncelle"))
            openCard(false);
        else if (key == QLatin1String("ETL_Sil"))
            ETL_Sil();
        else
            return false;
        return true;
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Reads the list again from the database. Besides the first load, it runs after a saved card
    // and after a delete.
    bool bind()
    {
        // The grid gets a raw pointer to this object, so link_ keeps it alive after the method
        // returns. It is built anew from the frame's current connection.
        link_ = std::make_unique<DbGridConnection>(frame_.CN());
        const bool ok = gx()->rebindEX(link_.get(), QStringLiteral("SELECT * FROM GNL_EvrakTur "), QVariantList());
        if (!ok)
            MuhToolKart::message(frame_, QStringLiteral("Evrak türleri okunamadı."), 0, 16);
        return ok;
    }

    // Opens mode 8 for a new type or for the current row, then shows the outcome in the list.
    void openCard(bool isNew)
    {
        // The condition covers both isNew and the empty list, and each gives 0. For a change, 0
        // means there is nothing to edit, so ETL_Guncelle or a double click on an empty list ends
        // at the next test.
        const qint32 ref = isNew || gx()->rowCount() == 0 ? 0 : gx()->valueC(QStringLiteral("Ref")).toInt();
        if (!isNew && ref == 0)
            return;
        // ETC_Ref goes both ways: in as the type to edit, back as the one that was saved. A new
        // type gets its number in the save, so the list could not find the row without it.
        QVariantMap results{{QStringLiteral("ETC_Ref"), QVariant()}};
        if (!MuhToolKart::openCard(frame_, 8, {{QStringLiteral("IsNewRecord"), isNew}, {QStringLiteral("ETC_Ref"), ref}},
                                   &results) ||
            MdlCtlForm::puQuit_bln())
            return;
        // The row is looked up after the re-read, because a new type is not in the old rows.
        bind();
        gx()->rebindFindRow(results.value(QStringLiteral("ETC_Ref")).toInt(), QStringLiteral("Ref"));
    }

    // Deletes the selected types after a check of their states and two questions.
    void ETL_Sil()
    {
        if (gx()->rowCount() == 0 || !MuhRun::puYazmaYetkisi_bln())
            return;
        // With no selection the current row stands in.
        QList<int> positions = frame_.grid(1)->selectedPositions();
        if (positions.isEmpty())
            positions << gx()->row();
        // Filled in step: the states decide whether the delete may go on, the refs name what is
        // deleted.
        QList<qint32> refs, states;
        for (int pos : positions) {
            refs << gx()->valueRC(pos, QStringLiteral("Ref")).toInt();
            states << gx()->valueRC(pos, QStringLiteral("State")).toInt();
        }
        // All states are judged together, so a refusal cancels the delete for the whole selection
        // and not just for the row that caused it.
        if (!MdlMuhasebe::evrakTuruSilinebilir(states)) {
            MuhToolKart::message(frame_, QStringLiteral("İlgili kayıt(lar) silinemez!.."), 0, 48, 7, 2);
            return;
        }
        // Both questions must return 6. The second appears after the first was accepted; it leaves
        // it to the user to make sure that no taxpayer uses the types in any year.
        if (MuhToolKart::message(frame_, QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"), 4, 32, 7) != 6 ||
            MuhToolKart::message(frame_,
                                 QStringLiteral("Bu evrak tür(ler)inin tüm mükelleflerinizin\ntüm yıllarında "
                                                "kullanılmadığına emin olun.\nDevam etmek istiyor musunuz?"),
                                 4, 32, 7) != 6)
            return;
        QString error;
        // A negative result is the failure; 0 and above count as done.
        if (MdlMuhasebe::evrakTuruSil(frame_.CN(), refs, &error) < 0)
            MuhToolKart::message(frame_, QStringLiteral("Evrak türü silinemedi.\n") + error, 0, 16);
        // Runs after a failure as well, so the list shows what the database holds.
        bind();
    }

    // Owns the data connection of the rows on display; replaced in bind().
    std::unique_ptr<DbGridConnection> link_;
};

// Mode 8: the card of one type.
class EvrakTurKartMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\EvrakTur\\Kart"); }

    void load() override { ETC_FormLoad(); }

    // Builds the card with its buttons still hidden; ETC_ZFormLoad() fills it and then shows them.
    void ETC_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        chrome->setButtonMaxNorm(false);
        frame_.setWindowTitle(QStringLiteral("Evrak Türü Düzenleme İşlemleri"));
        QWidget *box = frame_.makeContainer(QStringLiteral("EVR_Frame"), false);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("EVR_CRDGrid"));
        etrCodeColumns(g, 3000, true);
        // The state is bound but hidden, and the save does not read it from here: it comes from
        // type_.
        column(g, QStringLiteral("State"), QStringLiteral("State"), 600)->setVisible(false);
        g->setDataMode(1);
        g->setView(1);
        g->setCardWidth(5400);
        // ETC_ZFormLoad() and ETC_CmdOK() use these fields by index, 0 for the name up to 5 for
        // the state, so a change of order has to be made in all three places.
        rs_ = std::make_shared<MuhKartKaydi>(
            QStringList{QStringLiteral("Adı"), QStringLiteral("Matbu Defter"), QStringLiteral("E-Defter"),
                        QStringLiteral("Stopaj"), QStringLiteral("Kdv"), QStringLiteral("State")},
            QList<int>{GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Integer,
                       GridDataType::Integer, GridDataType::Integer});
        box->layout()->addWidget(g);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        ok_ = MuhToolKart::button(frame_, QStringLiteral("ETC_CmdOK"), QStringLiteral("Tamam"));
        cancel_ = MuhToolKart::button(frame_, QStringLiteral("ETC_CmdCncl"), QStringLiteral("Vazgeç"));
        // Hidden until the record is loaded, so the card cannot be confirmed while it has no row.
        ok_->hide();
        cancel_->hide();
        row->addWidget(ok_);
        row->addWidget(cancel_);
        static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] { ETC_CmdOK(); });
        // Closes without isOK being set and without writing anything.
        QObject::connect(cancel_, &QPushButton::clicked, &frame_, [this] { frame_.closeStep(); });
        QObject::connect(gx(), &clsGridEX::enterInLastCol, &frame_, [this](bool *) { FrmMuhToolFrame::press(ok_); });
        frame_.resize(6000 / 15, 3300 / 15);
    }

    bool dataLoad() override { return ETC_ZFormLoad(); }

    // Takes its orders from two properties the list passes along: IsNewRecord and ETC_Ref.
    bool ETC_ZFormLoad()
    {
        isNew_ = frame_.property("IsNewRecord").toBool();
        MdlMuhasebe::EvrakTuru t;
        if (!isNew_)
            MdlMuhasebe::evrakTuruOku(frame_.CN(), frame_.property("ETC_Ref").toInt(), &t);
        // A new type carries ref 0 whatever the property says.
        t.ref = isNew_ ? 0 : frame_.property("ETC_Ref").toInt();
        // Kept whole, so the save can start from the loaded type and change just the fields the
        // card edits.
        type_ = t;
        const int r = rs_->addNew();
        // Same order as the fields of rs_; the loop writes by position.
        const QVariantList values{t.adi, t.matbuDefter, t.eDefter, t.stopaj, t.kdv, t.state};
        for (int i = 0; i < values.size(); ++i)
            rs_->setValue(r, i, values.at(i));
        frame_.grid(1)->setRecordSet(rs_);
        frame_.grid(1)->setRow(1);
        // alanAcik() decides for each of these four whether the cursor may enter it. Matbu Defter
        // is not among them, so this loop does not lock it for any type.
        for (const char *f : {"Adı", "Stopaj", "E-Defter", "Kdv"})
            gx()->setColSelectable(QString::fromUtf8(f), t.alanAcik(QString::fromUtf8(f)));
        etrValueLists(gx());
        ok_->show();
        cancel_->show();
        return true;
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // The order matters: first the open editor is closed so that its value reaches rs_, then the
    // right to write is checked, and after that the fields are read and saved.
    void ETC_CmdOK()
    {
        if (!frame_.grid(1)->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        if (!MuhRun::puYazmaYetkisi_bln())
            return;
        // Starts from the loaded type, so ref and state go into the save as they were read.
        MdlMuhasebe::EvrakTuru t = type_;
        t.adi = rs_->value(0, 0).toString();
        t.matbuDefter = rs_->value(0, 1).toString();
        t.eDefter = rs_->value(0, 2).toString();
        // The two codes are passed on as they come, without toInt(), so an empty cell is not
        // turned into 0.
        t.stopaj = rs_->value(0, 3);
        t.kdv = rs_->value(0, 4);
        QString error;
        const qint32 ref = MdlMuhasebe::evrakTuruKaydet(frame_.CN(), t, isNew_, &error);
        // Any result of 0 or below is a refusal. The card stays open with its entries.
        if (ref <= 0) {
            MuhToolKart::message(frame_, error, 0, 16, 7, 2);
            // The refusal is recognised by its wording, so this text must be letter for letter the
            // one evrakTuruKaydet() sets; the cursor then goes to the name.
            if (error == QStringLiteral("Bu ad daha önce kullanılmış!.."))
                gx()->setCol(gx()->columnIndex(QStringLiteral("Adı")));
            return;
        }
        // Set before the step closes, since the list looks for its row by this number.
        frame_.setProperty("ETC_Ref", ref);
        frame_.setIsOK(true);
        frame_.closeStep();
    }

    std::shared_ptr<MuhKartKaydi> rs_;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    // The type as loaded; the base ETC_CmdOK() builds the saved record on.
    MdlMuhasebe::EvrakTuru type_;
    bool isNew_ = true;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameEvrakTur(FrmMuhToolFrame &frame)
{
    // FormTip 8 gives the card; any other value ends up with the list.
    if (frame.FormTip() == 8)
        return std::make_unique<EvrakTurKartMode>(frame);
    return std::make_unique<EvrakTurListeMode>(frame);
}
