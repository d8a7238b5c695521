// Modes 10 and 11 of the service tool frame: the ready-made voucher-header
// descriptions of the year, kept (add, change, delete, preview) or chosen
// for a voucher being edited, and the card of one description.
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_FisAciklama.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

using MuhToolKart::column;

// The position in this array is the bit in the type mask: FAL_ACL is 1, FAL_TAH 2, FAL_TDY 4,
// FAL_MAH 8, FAL_KPN 16. menuClick() recognises the keys by their length of seven, so a new one
// needs "FAL_" and three more characters.
const char *const falFilterKeys[] = {"FAL_ACL", "FAL_TAH", "FAL_TDY", "FAL_MAH", "FAL_KPN"};
// Must stay in the order of the filter keys, because the card turns the same positions into the
// same bits: "Mahsup Fişi" is entry 3 and so bit 8.
const char *const falTicks[] = {"Açılış Fişi", "Tahsil Fişi", "Tediye Fişi", "Mahsup Fişi", "Kapanış Fişi"};
constexpr int falEnter = 13;

// Mode 10: the list.
class FisAciklamaListeMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\FAL"); }

    void load() override { FAL_FormLoad(); }

    // Builds the list for both uses. Keeping the descriptions and choosing one share the grid but
    // differ in the status bar, the search column, the SEC menu and what Enter does.
    void FAL_FormLoad()
    {
        // Read first, since the rest of the method depends on it. puFisAciklamaSec_bln() sets the
        // property to 1; where it is not set it reads as 0 and the list is opened for upkeep.
        choosing_ = frame_.property("FAL_Process").toInt() == 1;
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(true);
        chrome->setHasModulName(true);
        // For upkeep the status bar repeats the caption of the main window. A parent that is no
        // ModuleWindow gives a null cast, and the caption is left as it is.
        if (!choosing_)
            if (auto *main = qobject_cast<ModuleWindow *>(frame_.parentWidget()))
                chrome->setSBarCaption(main->chrome()->form()->SBarCaption());
        QWidget *box = frame_.makeContainer(QStringLiteral("FAL_Frame"), true);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("FAL_Grid"));
        // Hidden, but the edit, the delete and the search for a saved row go by it.
        column(g, QStringLiteral("Ref"), QStringLiteral("Ref"), 600)->setVisible(false);
        column(g, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 4000);
        for (const char *k : {"Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
            column(g, QString::fromUtf8(k), QString::fromUtf8(k), 1300);
        column(g, QStringLiteral("Fişler"), QStringLiteral("Fişler"), 2200);
        box->layout()->addWidget(g);
        gx()->setIsHoldRowColPosition(true);
        gx()->setAllowDelete(false);
        gx()->lytLoad(QStringLiteral("Muhasebe\\FAL"));
        // While choosing, typed text is searched in the descriptions.
        if (choosing_)
            gx()->setSearchColumn(QStringLiteral("Açıklama"));
        gx()->setIsSearchKey(true);
        frame_.prMenuGoster(QStringLiteral("LST"));
        frame_.prMenuGoster(QStringLiteral("FAL"));
        if (!choosing_)
            frame_.prMenuGoster(QStringLiteral("SEC"));
        else if (QAction *a = frame_.action(QStringLiteral("SEC_Muk")))
            a->setVisible(false);  // nor its shortcut, nor the status-bar click
        QObject::connect(gx(), &clsGridEX::dblClickCell, &frame_, [this] { enter(); });
        // Handles a plain Enter on a filled list. Setting the key to 0 takes it away from the
        // grid, which would otherwise go on to process it; with a modifier or an empty list the
        // key passes through untouched.
        QObject::connect(gx(), &clsGridEX::keyDownBefore, &frame_, [this](int *key, int *shift) {
            if (*key != falEnter || *shift != 0 || gx()->rowCount() == 0)
                return;
            *key = 0;
            enter();
        });
        // The click on the status bar is a second way to SEC_Muk and must respect the same state,
        // so a disabled or hidden action blocks it too.
        QObject::connect(chrome, &CtlForm::SBarClick, &frame_, [this] {
            QAction *a = frame_.action(QStringLiteral("SEC_Muk"));
            if (!choosing_ && a && a->isEnabled() && a->isVisible())
                prMukSecim();
        });
        box->setMinimumSize(9600 / 15, 5400 / 15);
    }

    // Turns the voucher type into filter ticks before the first read, because FAL_GridYenile()
    // takes its filter from the actions. A mask of 5, for example, ticks FAL_ACL (1) and FAL_TDY
    // (4).
    bool dataLoad() override
    {
        const int mask = MdlMuhasebe::fisAciklamaTipMaskesi(frame_.property("FAL_FTip").toInt());
        for (int i = 0; i < 5; ++i)
            if (QAction *a = frame_.action(QString::fromUtf8(falFilterKeys[i])))
                a->setChecked(mask & (1 << i));
        return FAL_GridYenile();
    }

    // The last FAL_ branch serves the five filter ticks together. No tick is stored here; the
    // re-read collects them from the actions through mask().
    bool menuClick(const QString &key) override
    {
        if (key == QLatin1String("LST_Ekle"))
            openCard(0);
        else if (key == QLatin1String("LST_Guncelle"))
            FAL_MNU_Guncelle();
        else if (key == QLatin1String("LST_Sil"))
            LST_Sil();
        else if (key == QLatin1String("FAL_OnIzleme"))
            FAL_OnIzleme();
        else if (key == QLatin1String("FAL_AlanOzellik"))
            MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), gx(), false, true, true, true, true, true, true);
        else if (key == QLatin1String("SEC_Muk"))
            prMukSecim();
        else if (key.startsWith(QLatin1String("FAL_")) && key.size() == 7)
            FAL_GridYenile();
        else
            return false;
        return true;
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // The reverse of the loop in dataLoad(): with FAL_TAH and FAL_MAH ticked the result is 2 + 8 =
    // 10. A key without an action counts as not ticked.
    int mask() const
    {
        int m = 0;
        for (int i = 0; i < 5; ++i)
            if (QAction *a = frame_.action(QString::fromUtf8(falFilterKeys[i])); a && a->isChecked())
                m |= 1 << i;
        return m;
    }

    // The one place where rows are read: on loading, after a change of filter, after a saved card,
    // after a delete and after another selection in prMukSecim().
    bool FAL_GridYenile()
    {
        QVariantList params;
        // The text is placed right behind WHERE, so it must be a complete condition for any mask,
        // 0 included; its values travel in params.
        const QString where = MdlMuhasebe::fisAciklamaKosul(mask(), &params);
        // Built from the frame's connection of the moment, and held in the member because the grid
        // gets just a raw pointer to it.
        link_ = std::make_unique<DbGridConnection>(frame_.CN());
        const bool ok = gx()->rebindEX(link_.get(), QStringLiteral("SELECT * FROM MUH_YAAcklm WHERE ") + where, params);
        if (!ok)
            MuhToolKart::message(frame_, QStringLiteral("Fiş başlık açıklamaları okunamadı."), 0, 16);
        // When choosing, the cursor starts on the description the voucher already has; an empty
        // one is not searched for.
        const QString current = frame_.property("FAL_Acklm").toString();
        if (choosing_ && !current.isEmpty())
            gx()->find(QStringLiteral("Açıklama"), 0, current);
        // Needs the new row count, so it comes after the bind.
        listState();
        return ok;
    }

    // Change and delete are offered while there are rows. Both actions must exist in the frame.
    void listState()
    {
        const bool rows = gx()->rowCount() > 0;
        frame_.action(QStringLiteral("LST_Guncelle"))->setEnabled(rows);
        frame_.action(QStringLiteral("LST_Sil"))->setEnabled(rows);
    }

    // 0 stands for no record: an empty list, or a current row that is not a record row.
    // openCard(0) is also what LST_Ekle calls, so 0 leads to a new card.
    qint32 currentRef() const
    {
        return gx()->rowCount() > 0 && gx()->rowType() == GridCodes::RowRecord ? gx()->valueC(QStringLiteral("Ref")).toInt()
                                                                               : 0;
    }

    // The current row's card (a new one when the list is empty).
    void FAL_MNU_Guncelle() { openCard(currentRef()); }

    // Common target of double click and Enter; the use of the list decides between taking the row
    // and editing it.
    void enter()
    {
        if (choosing_)
            choose();
        else
            FAL_MNU_Guncelle();
    }

    // Hands the row over as properties of the frame, which puFisAciklamaSec_bln() reads once the
    // dialog is closed. Rows that are not records cannot be chosen.
    void choose()
    {
        if (gx()->rowCount() == 0 || gx()->rowType() != GridCodes::RowRecord)
            return;
        frame_.setProperty("FAL_Acklm", gx()->valueC(QStringLiteral("Açıklama")).toString());
        // "Özel Kod 1" to "Özel Kod 3" become FAL_OKod1 to FAL_OKod3. The property name points
        // into a temporary that lives until the end of this statement, which is long enough for
        // the call.
        for (int i = 1; i <= 3; ++i)
            frame_.setProperty(QStringLiteral("FAL_OKod%1").arg(i).toUtf8().constData(),
                               gx()->valueC(QStringLiteral("Özel Kod %1").arg(i)).toString());
        // Must be set before closing: without it the opener drops the choice.
        frame_.setIsOK(true);
        frame_.closeStep();
    }

    // Opens mode 11. FAC_Ref goes in as the record to edit and comes back as the one saved, so a
    // new description can be found after the re-read as well.
    void openCard(qint32 ref)
    {
        QVariantMap results{{QStringLiteral("FAC_Ref"), QVariant()}};
        if (!MuhToolKart::openCard(frame_, 11, {{QStringLiteral("FAC_Ref"), ref}}, &results) || MdlCtlForm::puQuit_bln())
            return;
        FAL_GridYenile();
        gx()->rebindFindRow(results.value(QStringLiteral("FAC_Ref")).toInt(), QStringLiteral("Ref"));
    }

    // Asks once, then deletes the selected records, or the current one if the selection holds
    // none.
    void LST_Sil()
    {
        if (gx()->rowCount() == 0 || !MuhRun::puYazmaYetkisi_bln())
            return;
        const QString text = gx()->valueC(QStringLiteral("Açıklama")).toString();
        if (MuhToolKart::message(frame_, QStringLiteral("'") + text + QStringLiteral("' kaydı silinecek emin misiniz?"), 4,
                                 32, 7) != 6)
            return;
        // Rows without a positive Ref are left out, so a selected row that is no record adds
        // nothing to the delete.
        QList<qint32> refs;
        for (int pos : frame_.grid(1)->selectedPositions())
            if (const qint32 r = gx()->valueRC(pos, QStringLiteral("Ref")).toInt(); r > 0)
                refs << r;
        if (refs.isEmpty() && currentRef() > 0)
            refs << currentRef();
        QString error;
        if (!MdlMuhasebe::fisAciklamaSil(frame_.CN(), refs, &error))
            MuhToolKart::message(frame_, QStringLiteral("Kayıt silinemedi.\n") + error, 0, 16);
        // Reached after success and failure alike; it also brings the menu state up to date.
        FAL_GridYenile();
    }

    // Prints the grid as it stands. Header 0 is the window title, 1 and 2 hold the firm's name and
    // tax details, and footer 1 the current date.
    void FAL_OnIzleme()
    {
        const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
        MdlGridToFrp::GridPrintSource src = MdlGridToFrp::puGridSource(frame_.grid(1), gx());
        src.headerTexts[0] = frame_.windowTitle();
        src.headerTexts[1] = QStringLiteral("Adı : ") + firm("Adı") + QStringLiteral("\nSoyadı : ") + firm("Soyadı");
        src.headerTexts[2] = QStringLiteral("Vergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nSicil No : ") +
                             firm("Vergi Sicil No");
        src.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        // Anything but 0 is reported as an error.
        if (MdlGridToFrp::puGridFastReport_lng(src, 1) != 0)
            MuhToolKart::message(frame_, QStringLiteral("Ön İzleme Hatası"), 0, 16);
    }

    void prMukSecim()
    {
        // Tested here again because menuClick() calls this without looking at the mode; the
        // connection must not change under a voucher being edited.
        if (choosing_)
            return;
        // A parent of another class arrives as null. If the selection returns false, the list and
        // its connection stay as they are.
        if (!MuhMukellef::gMukSecim(qobject_cast<FrmMuh_Ana *>(frame_.parentWidget())))
            return;
        // Has to come before the re-read, which builds its data link from the frame's connection;
        // in the other order the old rows would be read again.
        frame_.setCN(mdlQuxorDB::puCn_ado(1));
        if (auto *main = qobject_cast<ModuleWindow *>(frame_.parentWidget()))
            frame_.chrome()->form()->setSBarCaption(main->chrome()->form()->SBarCaption());
        FAL_GridYenile();
    }

    // Set once in FAL_FormLoad() and not changed afterwards.
    bool choosing_ = false;
    std::unique_ptr<DbGridConnection> link_;
};

// Mode 11: the card of one description.
class FisAciklamaKartMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\FAC"); }

    // Builds the card empty; dataLoad() adds the row.
    void load() override
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setButtonMaxNorm(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("FAC_Frame"), true);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("FAC_Grid"));
        // Both lists grow along with the columns through add(), so field and column order cannot
        // drift apart: 0 is the description, 1 to 3 the codes, 4 to 8 the voucher types.
        // dataLoad() and card() rely on these indexes.
        QStringList fields;
        QList<int> types;
        // A maxLength of 0 sets no limit, as for the tick columns.
        const auto add = [&](const QString &key, int edit, int type, int maxLength) {
            GridColumn *c = column(g, key, key, 3000, edit);
            if (maxLength)
                c->setMaxLength(maxLength);
            fields << key;
            types << type;
        };
        add(QStringLiteral("Açıklama"), GridCodes::EditTextBox, GridDataType::Text, 100);
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("Özel Kod %1").arg(i), GridCodes::EditTextBox, GridDataType::Text, 25);
        for (const char *t : falTicks)
            add(QString::fromUtf8(t), GridCodes::EditCheckBox, GridDataType::Boolean, 0);
        g->setDataMode(1);
        g->setView(1);
        g->setCardWidth(5400);
        gx()->setIsHoldRowColPosition(true);
        rs_ = std::make_shared<MuhKartKaydi>(fields, types);
        box->layout()->addWidget(g);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        ok_ = MuhToolKart::button(frame_, QStringLiteral("FAC_CmdOK"), QStringLiteral("Tamam [Ctrl+T]"));
        cancel_ = MuhToolKart::button(frame_, QStringLiteral("FAC_CmdCncl"), QStringLiteral("Vazgeç"));
        row->addWidget(ok_);
        row->addWidget(cancel_);
        static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
        // Closes after a successful save; a refused one leaves the card open with its entries.
        QObject::connect(ok_, &QPushButton::clicked, &frame_, [this] {
            if (save())
                frame_.closeStep();
        });
        QObject::connect(cancel_, &QPushButton::clicked, &frame_, [this] { frame_.closeStep(); });
        // An edit can be reported by the grid or by its wrapper; both lead to changed(), which may
        // run twice without harm to the result.
        QObject::connect(g, &GridControl::cellChanged, &frame_, [this](int) { changed(); });
        QObject::connect(gx(), &clsGridEX::change, &frame_, [this] { changed(); });
        QObject::connect(gx(), &clsGridEX::enterInLastCol, &frame_, [this](bool *) { FrmMuhToolFrame::press(ok_); });
        frame_.resize(6000 / 15, 3900 / 15);
    }

    // ref_ is 0 for a new description, and the same read then supplies the starting values.
    bool dataLoad() override
    {
        ref_ = frame_.property("FAC_Ref").toInt();
        const MdlMuhasebe::FisAciklamaKart k = MdlMuhasebe::fisAciklamaOku(frame_.CN(), ref_);
        const int r = rs_->addNew();
        rs_->setValue(r, 0, k.aciklama);
        rs_->setValue(r, 1, k.ozelKod1);
        rs_->setValue(r, 2, k.ozelKod2);
        rs_->setValue(r, 3, k.ozelKod3);
        // Spreads the bits over fields 4 to 8: a tipler of 9 ticks "Açılış Fişi" (1, field 4) and
        // "Mahsup Fişi" (8, field 7).
        for (int i = 0; i < 5; ++i)
            rs_->setValue(r, 4 + i, bool(k.tipler & (1 << i)));
        frame_.grid(1)->setRecordSet(rs_);
        frame_.grid(1)->setRow(1);
        okState();
        return true;
    }

    // A freshly opened card counts as unchanged.
    void init() override
    {
        // changed() is called for the button state but also raises the flag, so the flag has to be
        // cleared after it and not before.
        changed();
        frame_.setChanged(false);
    }

    // Asks about unsaved entries when the step closes. save() clears the flag, so a card that was
    // just saved does not raise the question.
    void closeStep() override
    {
        if (frame_.changed() &&
            MuhToolKart::message(frame_, QStringLiteral("Değişikliği kayıt etmek istiyormusunuz?"), 4, 32, 7) == 6)
            save();
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Collects the record from row 0 of rs_. The button state and the save both use it, so what is
    // judged is what gets written. Text still in an open editor may not be in rs_ yet, which is
    // why save() ends the edit first.
    MdlMuhasebe::FisAciklamaKart card() const
    {
        MdlMuhasebe::FisAciklamaKart k;
        k.ref = ref_;
        k.aciklama = rs_->value(0, 0).toString();
        k.ozelKod1 = rs_->value(0, 1).toString();
        k.ozelKod2 = rs_->value(0, 2).toString();
        k.ozelKod3 = rs_->value(0, 3).toString();
        // Builds the mask back from the ticks: fields 4 and 7 set give 1 + 8 = 9.
        k.tipler = 0;
        for (int i = 0; i < 5; ++i)
            if (mdlMainLibrary::gf_bln_toBoolean(rs_->value(0, 4 + i)))
                k.tipler |= 1 << i;
        return k;
    }

    // The rule for a complete card lies in kaydedilebilir(); the button just follows it.
    void okState() { ok_->setEnabled(card().kaydedilebilir()); }

    void changed()
    {
        okState();
        frame_.setChanged(true);
    }

    // Returns true when the record is stored. The edit is ended first, then the right to write is
    // checked, and any refusal leaves the card marked as it was.
    bool save()
    {
        if (!frame_.grid(1)->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
        if (!MuhRun::puYazmaYetkisi_bln())
            return false;
        QString error;
        const qint32 ref = MdlMuhasebe::fisAciklamaKaydet(frame_.CN(), card(), &error);
        // Refusals come back as 0 or below, with the reason in error.
        if (ref <= 0) {
            MuhToolKart::message(frame_, error, 0, 16);
            return false;
        }
        // Kept so that another save from this card would pass the record's own number and not 0
        // again.
        ref_ = ref;
        // The list reads this property back to place its cursor.
        frame_.setProperty("FAC_Ref", ref);
        frame_.setIsOK(true);
        frame_.setChanged(false);
        return true;
    }

    std::shared_ptr<MuhKartKaydi> rs_;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    // Number of the edited record, 0 while it is new.
    qint32 ref_ = 0;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameFisAciklama(FrmMuhToolFrame &frame)
{
    // FormTip 11 is the card; any other value gives the list.
    if (frame.FormTip() == 11)
        return std::make_unique<FisAciklamaKartMode>(frame);
    return std::make_unique<FisAciklamaListeMode>(frame);
}

namespace MdlMuhasebe {

// Lets the user pick a description for a voucher. The text comes in as the starting row and goes
// out as the choice; the codes are output. On false none of the four strings has been touched, so
// the caller can keep its own values.
bool puFisAciklamaSec_bln(QWidget *parent, int fisTipi, QString &aciklama, QString &ozelKod1, QString &ozelKod2,
                          QString &ozelKod3)
{
    FrmMuhToolFrame w(parent);
    w.setFormTip(10);
    w.setCN(mdlQuxorDB::puCn_ado(1));
    // The properties have to be in place before load(): FAL_Process decides how the list is built,
    // FAL_FTip which types are ticked, and FAL_Acklm where the cursor starts.
    w.setProperty("FAL_Process", 1);
    w.setProperty("FAL_Acklm", aciklama);
    w.setProperty("FAL_FTip", fisTipi);
    if (!w.load())
        return false;
    execDialog(&w);
    // A dialog closed without choose() leaves isOK unset, and nothing is copied.
    if (!w.isOK() || MdlCtlForm::puQuit_bln())
        return false;
    // Read while the frame still exists; it is a local object and goes with this function.
    aciklama = w.property("FAL_Acklm").toString();
    ozelKod1 = w.property("FAL_OKod1").toString();
    ozelKod2 = w.property("FAL_OKod2").toString();
    ozelKod3 = w.property("FAL_OKod3").toString();
    return true;
}

}  // namespace MdlMuhasebe
