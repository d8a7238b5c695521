/*
 * Keeps one run's cash day and passes rights, quit flag and next-module code on to the shared
 * services. kasaTarihiOku fills the day that the cash year and OTO_CariKontrol are worked out
 * from, so it has to run after reset and before either is asked.
 */
#include "oto/OtoRun.h"

#include "oto/core/MdlOto.h"
#include "oto/core/OtoCari.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleStart.h"

#include <QtCore/QDir>

namespace OtoRun {
namespace {
struct State {
    qint32 kasa = 0;
    bool kasaRead = false;
};
State &st()
{
    static State s;
    return s;
}
}  // namespace

int moduleRights() { return quxor::runRights().modules; }
void setRights(int moduleRights, int subModuleRights) { quxor::setRunRights({moduleRights, subModuleRights}); }
bool writeRight() { return quxor::runRights().canWrite(); }

qint32 sonKasaTarihi() { return st().kasa; }
void kasaTarihiOku(const QString &officeDir)
{
    // An empty folder counts as read too, with day 0, so kasaOkundu says that the read was tried,
    // not that a day was found.
    st().kasa = officeDir.isEmpty() ? 0 : MdlQuxorGenel::FileReadLngNumber(QDir(officeDir).filePath(QStringLiteral("kasa.oto")));
    st().kasaRead = true;
}
bool kasaOkundu() { return st().kasaRead; }
int kasaYili() { return MdlOto::kasaYili(st().kasa); }

const ModuleWindow::Module &modul()
{
    static const ModuleWindow::Module m{[](int code) {
                                            if (code)
                                                MdlQuxorGenel::puModulKodAta(code);
                                        },
                                        QString(),
                                        {}};
    return m;
}

void reset()
{
    st() = State();
    quxor::setRunRights({});
    MdlQuxorGenel::puModulKodAta(1);
    MdlCtlForm::puQuitAta(false);
    // The broker gets a function, not a number: a kasa.oto read after this reset still changes the
    // cash year it sees.
    mdlQuxorDB::setCashYearProvider([]() { return kasaYili(); });
    MdlOto::bindLogSave();
}

bool OTO_CariKontrol() { return MdlOto::cariKontrol(mdlQuxorDB::puYil_int(), kasaYili()); }

}  // namespace OtoRun
