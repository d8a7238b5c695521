#include "prs/MdlPersonel_Servis.h"

#include "prs/core/MdlPersonel_Ortalama.h"
#include "prs/core/mdlPrsEvizite.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "ui/forms/MdlWQForm.h"

namespace MdlPersonel {

void puOrtalamaIsciSayisi()
{
    const EmployeeCounts counts = puOrtalamaIsciSayilari();
    const int year = mdlQuxorDB::puYil_int();
    if (!counts.ok) {
        MdlWQForm::MsgBoxEX(counts.error, QString(), QString(), puOrtalamaBaslik_str(year), 0, 16);
        return;
    }
    MdlWQForm::MsgBoxEX(puOrtalamaIcerik_str(counts), puOrtalamaBaslik_str(year), puOrtalamaAltBilgi_str(),
                        QString(), 0, 0);
}

void puViziteIslem()
{
    const mdlPrsEvizite::Start r = mdlPrsEvizite::puViziteClientBaslat();
    const bool fine = r == mdlPrsEvizite::Start::Started || r == mdlPrsEvizite::Start::Running;
    // Closes by itself: the command's answer, not a question.
    MdlWQForm::MsgBoxEX(mdlPrsEvizite::puBaslatMesaj_str(r), QString(), QString(), QStringLiteral("SGK E-Vizite İşlemleri"),
                        0, fine ? 64 : 48, 7, std::nullopt, 3, true);
}

}  // namespace MdlPersonel
