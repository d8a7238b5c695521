// Mode 13 of the service tool frame: the ledger accounts of the front-office
// programs' current-account codes. An account is picked with the account
// picker and stored at once; cards are deleted by their row ids.
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Kart.h"
#include "muh/MdlMuhasebe_Run.h"

#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_TransferCari.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QLayout>

namespace {

using MuhToolKart::column;

// One grid over the code table. Nothing is edited in place by this class: picking an account or
// deleting cards goes straight to the database through the trfCari functions, and bind then reads
// the table again, so the grid shows the stored state.
class TransferCariMode : public ToolFrameMode
{
public:
    using ToolFrameMode::ToolFrameMode;

    QString settingsPath() const override { return QStringLiteral("Muhasebe\\Servis\\TCK"); }

    void load() override { TCK_FormLoad(); }

    void TCK_FormLoad()
    {
        CtlForm *chrome = frame_.chrome()->form();
        chrome->setSizable(true);
        chrome->setSBarVisible(true);
        chrome->setButtonMaxNorm(false);
        QWidget *box = frame_.makeContainer(QStringLiteral("TCK_Frame"), true);
        GridControl *g = frame_.makeGrid(1, QStringLiteral("TCK_grid"));
        column(g, QStringLiteral("RowID"), QStringLiteral("RowID"), 600)->setVisible(false);
        column(g, QStringLiteral("Qux Program Seri No"), QStringLiteral("Program Seri No"), 1800);
        column(g, QStringLiteral("Kod"), QStringLiteral("Cari Kod"), 1800);
        // These two columns carry a button in the cell. Its click arrives as colButtonClick and
        // ends in pickAccount with the column's key.
        for (const char *k : {"Hesap Kod (B)", "Hesap Kod (A)"})
            column(g, QString::fromUtf8(k), QString::fromUtf8(k), 2000)->setButtonStyle(1);
        box->layout()->addWidget(g);
        gx()->setIsHoldRowColPosition(true);
        // The grid's own deleting is off, which leaves TCK_Sil as this class's way to remove a
        // card, with its question and its permission test.
        gx()->setAllowDelete(false);
        if (QAction *a = frame_.action(QStringLiteral("TCK_Sil")))
            a->setVisible(true);
        frame_.prMenuGoster(QStringLiteral("TCK_"));
        QObject::connect(gx(), &clsGridEX::colButtonClick, &frame_, [this](int colIndex) {
            if (GridColumn *c = frame_.grid(1)->columns().item(colIndex))
                pickAccount(c->key());
        });
        box->setMinimumSize(8400 / 15, 5400 / 15);
    }

    bool dataLoad() override { return TCK_ZFormLoad(); }

    bool TCK_ZFormLoad()
    {
        gx()->lytLoad(QStringLiteral("Muhasebe\\TCK"));
        return bind();
    }

    bool menuClick(const QString &key) override
    {
        if (key != QLatin1String("TCK_Sil"))
            return false;
        TCK_Sil();
        return true;
    }

private:
    clsGridEX *gx() const { return frame_.cGridEX(1); }

    // Serves the first load and each refresh after a change. A new link replaces the old one every
    // time. After a failed read the message is shown, the delete command is still set by the row
    // count, and false is returned.
    bool bind()
    {
        link_ = std::make_unique<DbGridConnection>(frame_.CN());
        const bool ok = gx()->rebindEX(link_.get(), MdlMuhasebe::trfCariKodSql(), QVariantList());
        if (!ok)
            MuhToolKart::message(frame_, QStringLiteral("Transfer cari kodları okunamadı."), 0, 16);
        frame_.action(QStringLiteral("TCK_Sil"))->setEnabled(gx()->rowCount() > 0);
        return ok;
    }

    // Gives 0 for an empty grid, which pickAccount takes as nothing to assign to.
    qint64 currentRow() const { return gx()->rowCount() > 0 ? gx()->valueC(QStringLiteral("RowID")).toLongLong() : 0; }

    void pickAccount(const QString &columnKey)
    {
        // Three conditions before the picker opens: the column must be one that trfCariHesapKolonu
        // accepts, a card must be current, and puYazmaYetkisi_bln must agree.
        if (!MdlMuhasebe::trfCariHesapKolonu(columnKey) || currentRow() == 0 || !MuhRun::puYazmaYetkisi_bln())
            return;
        const QString code = MdlMuhasebe::MUH_HesapListe(QString(), false, QString(), QString(), frame_.CN());
        // An empty code means that no account was chosen; the stored one stays.
        if (code.isEmpty())
            return;
        QString error;
        // On a refused assignment the method leaves without bind, so the grid is not read again
        // and the user stays on the same card.
        if (!MdlMuhasebe::trfCariHesapAta(frame_.CN(), currentRow(), columnKey, code, &error)) {
            MuhToolKart::message(frame_, error, 0, 0, 7, 2);
            return;
        }
        bind();
    }

    // The order is question, collecting the row ids, deleting, refresh. An empty grid or a missing
    // permission ends it before the question.
    void TCK_Sil()
    {
        if (gx()->rowCount() == 0 || !MuhRun::puYazmaYetkisi_bln())
            return;
        const QString kod = gx()->valueC(QStringLiteral("Kod")).toString();
        if (MuhToolKart::message(frame_, QStringLiteral("'") + kod + QStringLiteral("' kodlu kart silinecek emin misiniz?"),
                                 4, 32, 7) != 6)
            return;
        // The ids are gathered before the delete call, because bind renumbers the grid positions.
        // All of them go to trfCariSil in one call.
        QList<qint64> ids;
        for (int pos : frame_.grid(1)->selectedPositions())
            ids << gx()->valueRC(pos, QStringLiteral("RowID")).toLongLong();
        // With no selected positions the current card is the one deleted.
        if (ids.isEmpty())
            ids << currentRow();
        QString error;
        if (!MdlMuhasebe::trfCariSil(frame_.CN(), ids, &error))
            MuhToolKart::message(frame_, QStringLiteral("Kart silinemedi.\n") + error, 0, 16);
        // Also after a failure, so the list matches the table in either case.
        bind();
    }

    std::unique_ptr<DbGridConnection> link_;
};

}  // namespace

std::unique_ptr<ToolFrameMode> makeToolFrameTransferCari(FrmMuhToolFrame &frame)
{
    return std::make_unique<TransferCariMode>(frame);
}
