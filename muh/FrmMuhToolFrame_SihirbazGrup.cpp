// Mode 4 of the service tool frame: the list of wizard groups, in which
// groups are added, changed and deleted through the group card.
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_Sihirbaz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_SihirbazGrup.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// Lists the wizard groups in a read-only grid and edits them one at a time through an input box.
// The menu commands and a double click lead to SihirbazGrup, which reads, shows and saves a single
// group and returns its Ref, or 0 when nothing was saved. The list is read again only after a
// change, and each reading also sets which commands are enabled. VListRead_ETip offers the same
// groups as a value list for a column of another grid.
const QString kCaption = QStringLiteral("Sihirbaz Grupları");

class SihirbazGrupMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override
    {
        return QStringLiteral("Muhasebe\\Genel\\Evrak Sihirbazı\\Muhasebeleştir\\Sihirbaz Grup");
    }

    void load() override
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(false);
        chrome->setHasModulName(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("SGR_Frame"), true);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("SGR_Grid"));
        const struct
        {
            const char *key, *caption;
            int width;
        } cols[] = {{"Ref", "Ref", 600},         {"Adı", "Adı", 2400},          {"Açıklama", "Açıklama", 3000},
                    {"Özel Kod 1", "Özel Kod 1", 1200}, {"Özel Kod 2", "Özel Kod 2", 1200}, {"Özel Kod 3", "Özel Kod 3", 1200}};
        // The key serves as the data field too, so it must be spelled as the column of
        // MUH_SihirbazGrup is; the other methods also look values up by it.
        for (const auto &c : cols) {
            GridColumn *col = g->columns().add(QString::fromUtf8(c.key));
            col->setCaption(QString::fromUtf8(c.caption));
            col->setDataField(QString::fromUtf8(c.key));
            col->setWidth(c.width);
            col->setEditType(GridCodes::EditNone);
        }
        g->columns().item(1)->setVisible(false);
        gx()->setIsHoldRowColPosition(true);
        // Deleting goes through the list's own command, which asks first.
        gx()->setAllowDelete(false);
        box->layout()->addWidget(g);
        frame_.prMenuGoster(QStringLiteral("LST"));
        QObject::connect(gx(), &clsGridEX::dblClickCell, &frame_, [this] { SGR_MNU_Guncelle(); });
        frame_.resize(9600 / 15, 4800 / 15);
    }

    bool dataLoad() override { return SGR_FormLoad(); }

    // True means the key belonged to this mode, even if the user then cancelled; false leaves the
    // key to the caller.
    bool menuClick(const QString &key) override
    {
        if (key == QLatin1String("LST_Ekle")) {
            // Ref 0 asks for a new group. A result of 0 means cancelled or failed, and the list is
            // left as it stands.
            if (MdlMuhasebe::SihirbazGrup(0, &frame_) != 0)
                SGR_FormLoad();
        } else if (key == QLatin1String("LST_Guncelle")) {
            SGR_MNU_Guncelle();
        } else if (key == QLatin1String("LST_Sil")) {
            SGR_MNU_Sil();
        } else {
            return false;
        }
        return true;
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Used for the first filling and after each change. A failed reading is named here, and the
    // result goes back through dataLoad.
    bool SGR_FormLoad()
    {
        // The grid is given a bare pointer, so the mode owns the connection object; a local one
        // would be gone when this method returns.
        link_ = std::make_unique<DbGridConnection>(frame_.CN());
        const bool ok = gx()->rebindEX(link_.get(), QStringLiteral("SELECT * FROM MUH_SihirbazGrup "), QVariantList());
        if (!ok)
            MdlWQForm::MsgBoxEX(QStringLiteral("Sihirbaz grupları okunamadı."), QString(), QString(), kCaption, 0, 16);
        // Changing and deleting need a current row, so both are disabled on an empty list, while
        // adding stays available.
        const bool rows = gx()->rowCount() > 0;
        frame_.action(QStringLiteral("LST_Guncelle"))->setEnabled(rows);
        frame_.action(QStringLiteral("LST_Sil"))->setEnabled(rows);
        return ok;
    }

    // Gives 0 for an empty list, where there is no current row to read.
    qint32 currentRef() const { return gx()->rowCount() > 0 ? gx()->valueC(QStringLiteral("Ref")).toInt() : 0; }

    void SGR_MNU_Guncelle()
    {
        const qint32 ref = MdlMuhasebe::SihirbazGrup(currentRef(), &frame_);
        if (ref == 0)
            return;
        SGR_FormLoad();
        // Reading the list again may put the row elsewhere, so it is found by its Ref and not by
        // its former row number.
        gx()->rebindFindRow(ref, QStringLiteral("Ref"));
    }

    // Deletes in steps, each of which can stop it: a row must exist, the core must allow the
    // deletion, and two questions must both be answered with Yes (6). The list is read again only
    // after the deletion succeeded.
    void SGR_MNU_Sil()
    {
        if (gx()->rowCount() == 0)
            return;
        const qint32 ref = currentRef();
        // Tested before the questions, so the user is not asked to confirm a deletion that would
        // be refused.
        if (!MdlMuhasebe::sihirbazGrupSilinebilir(ref)) {
            MdlWQForm::MsgBoxEX(QStringLiteral("İlgili kayıt silinemez!.."), QString(), QString(), kCaption, 0, 48);
            return;
        }
        const QString text = gx()->valueC(QStringLiteral("Açıklama")).toString();
        if (MdlWQForm::MsgBoxEX(QStringLiteral("'") + text + QStringLiteral("' kaydı silinecek emin misiniz?"), QString(),
                                QString(), kCaption, 4, 32, 7) != 6)
            return;
        if (MdlWQForm::MsgBoxEX(QStringLiteral("Bu Kayda ait Herhangi bir mükellefte bir sihirbaz kayıtlı ise\n"
                                               "ilgili sihirbazların grubu değiştirilmelidir.\n"
                                               "Devam etmek istiyor musunuz?"),
                                QString(), QString(), kCaption, 4, 32, 7) != 6)
            return;
        QString error;
        if (!MdlMuhasebe::sihirbazGrupSil(frame_.CN(), ref, &error)) {
            MdlWQForm::MsgBoxEX(error, QString(), QString(), kCaption, 0, 16);
            return;
        }
        SGR_FormLoad();
    }

    std::unique_ptr<DbGridConnection> link_;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameSihirbazGrup(FrmMuhToolFrame &frame)
{
    return std::make_unique<SihirbazGrupMode>(frame);
}

namespace MdlMuhasebe {

// Returns the saved group's Ref, or 0 if reading failed, the user cancelled or saving failed.
// Errors are shown here, so a caller only has to compare with 0. The connection is obtained here
// too, and a parent widget is all the caller must supply.
qint32 SihirbazGrup(qint32 ref, QWidget *parent)
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(3);
    SihirbazGrupKaydi card;
    QString error;
    if (!sihirbazGrupOku(cn, ref, &card, &error)) {
        MdlWQForm::MsgBoxEX(error, QString(), QString(), kCaption, 0, 16);
        return 0;
    }
    // The input box is set up through a series of calls: it is initialised first, then described,
    // shown by InputXResults and unloaded after the answers were taken.
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXParentForm(parent);
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXCaption(QStringLiteral("Sihirbaz Grup"));
    // The order of these five calls is the order of the answers: Adı comes back as value 0 and
    // Özel Kod 3 as value 4.
    MdlWQInputBox::InputXElement(QStringLiteral("Adı"), QStringLiteral("Adı"), card.adi, 0, 1, QString(), 255, true);
    MdlWQInputBox::InputXElement(QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), card.aciklama, 0, 1, QString(), 100);
    MdlWQInputBox::InputXElement(QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 1"), card.ozelKod1, 0, 1, QString(), 25);
    MdlWQInputBox::InputXElement(QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 2"), card.ozelKod2, 0, 1, QString(), 25);
    MdlWQInputBox::InputXElement(QStringLiteral("Özel Kod 3"), QStringLiteral("Özel Kod 3"), card.ozelKod3, 0, 1, QString(), 25);
    QVariantList values;
    const bool confirmed = MdlWQInputBox::InputXResults(values);
    // Unloaded before the cancel test, so the form goes away on both paths.
    MdlWQInputBox::InputXUnloadForm();
    if (!confirmed || MdlCtlForm::puQuit_bln())
        return 0;
    // QList::value gives an empty variant for an index past the end, so a short answer list yields
    // empty text and no failed access.
    const auto v = [&values](int i) { return values.value(i).toString(); };
    card.adi = v(0);
    card.aciklama = v(1);
    card.ozelKod1 = v(2);
    card.ozelKod2 = v(3);
    card.ozelKod3 = v(4);
    // Only the five edited fields were replaced; whatever else the card holds goes back as it was
    // read.
    const SihirbazGrupRef saved = sihirbazGrupKaydet(cn, card);
    if (!saved.ok()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Sihirbaz grubu kaydedilemedi.\n") + saved.error, QString(), QString(), kCaption,
                            0, 16);
        return 0;
    }
    return saved.ref;
}

// Refills the column's value list with the current groups. A null grid, one without a grid object
// or a column not found ends it quietly.
void VListRead_ETip(clsGridEX *grid, const QString &columnKey)
{
    GridControl *g = grid ? grid->gridObject() : nullptr;
    GridColumn *c = g ? g->columns().item(columnKey) : nullptr;
    if (!c)
        return;
    // Emptied first, so that a repeated call does not list the groups twice.
    c->valueList().clear();
    for (const auto &[value, text] : sihirbazGrupListesi(mdlQuxorDB::puCn_ado(3)))
        c->valueList().add(value, text);
    c->setHasValueList(true);
    // Announced last, once the list is complete.
    c->valueListChanged();
}

void puSihirbazGrupForm(QWidget *parent) { MuhToolFrame::sihirbazGruplari(parent); }

}  // namespace MdlMuhasebe
