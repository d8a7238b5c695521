/*
 * Starts the ledger as a module and answers the taxpayer link question without starting it. A run
 * builds one IslModule on the stack and hands control to the shared start code, which calls back
 * into its overrides. Clearing the run state unbinds the stock line window, and started() binds it
 * again together with the shared forms. EntInfo() opens no window; it sets the module kind and
 * engine and then asks the shared service.
 */
#include "isl/MdlIsletme_Giris.h"

#include "isl/FrmIsl_Ana.h"
#include "isl/FrmIslMukUpdate.h"
#include "isl/FrmIslStkHareket.h"
#include "isl/IslKulRapor.h"
#include "isl/IslStok.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "isl/ortak/frmdftbynmukupdate.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrSecim.h"
#include "ui/services/ModuleStart.h"

#include <QtCore/QFileInfo>

namespace IslGiris {
namespace {

constexpr int kKind = 2;  // business ledger

class IslModule : public quxor::ModuleStart
{
public:
    IslModule() : ModuleStart(kKind) {}
    QString mukellefDegistir(bool &changed, int) override
    {
        // The cast relies on makeMainWindow() creating a FrmIsl_Ana; a different main window class
        // there would make it invalid.
        return IslMukellef::gsMukellef_Degistir(changed, static_cast<FrmIsl_Ana *>(mainWindow()));
    }

protected:
    void preparing(const QVariantList &) override { IslRun::reset(); }
    bool started(const QVariantList &, const quxor::UserRights &) override
    {
        FrmQxrAcklm::bind();
        FrmQxrFaaliyet::bind();
        FrmQxrSecim::bind();
        IslKulRapor::bind();
        IslStok::setHareketPenceresi(&FrmIslStkHareket::ac);
        // The taxpayer list's firm card: the books' card up to 2018, the
        // e-ledger years' card after it.
        FrmQxrMukListe::setCardOpener([](QWidget *parent, const QString &yearFile, const QString &caption) {
            // The year is the first four characters of the file name: a name starting with 2018
            // opens the books' card, one with 2019 the e-ledger card. A name that does not start
            // with a number reads as 0 and gets the books' card.
            if (QFileInfo(yearFile).fileName().left(4).toInt() <= 2018)
                FrmIslMukUpdate::open(parent, yearFile, caption);
            else
                DftrBynMukKart::open(kKind, parent, yearFile, caption);
        });
        return true;
    }
    ModuleMainWindow *makeMainWindow() override { return new FrmIsl_Ana(); }
};

}  // namespace

int QUXOR_MDLIsletme(const QString &xv_str_key, const QVariantList &xv_var_params)
{
    QX_TRACE("CLSQUXOR_Isletme", "QUXOR_MDLIsletme");
    IslModule module;
    return module.run(xv_str_key, xv_var_params);
}

int EntInfo(qint16 xDBTur, const QString &xMukDir, const QString &xMukDos, QString &xOtoPath, QString &xOtoMukKod)
{
    QX_TRACE("CLSQUXOR_Isletme", "EntInfo");
    // Kind and engine are process-wide settings, set before the lookup that depends on them.
    // Engine type 1 is PostgreSQL, and other values mean SQLite.
    mdlQuxorDB::setModuleKind(kKind);
    mdldftrbynconst::setModuleKind(kKind);
    ServiceDb::setEngine(xDBTur == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    return MdlQuxorGenel::EntInfoSub(quint8(xDBTur), xMukDir, xMukDos, xOtoPath, xOtoMukKod);
}

}  // namespace IslGiris
