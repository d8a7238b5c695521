/*
 * Guards and runs the ledger's bulk data commands. Each one first asks MuhRun for the write right,
 * which tells the user itself when it refuses. Numbering and the totals repair then call the core
 * inside the shared progress window and return the core's result, while the chart repair command
 * just stores a switch.
 */
#include "muh/MdlMuhasebe_Islem.h"

#include "muh/MdlMuhasebe_Run.h"

#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/MdlWQForm.h"

namespace MuhIslem {

namespace {

// Long runs of the ledger show the shared progress window; a caller's own
// progress (tests, another window's bar) is told as well.
MdlMuhasebe::Progress withBar(const MdlMuhasebe::Progress &progress)
{
    // The caller's progress is captured by value, since the returned function can outlive the
    // reference it came from.
    return [progress](int value, int maximum) {
        MdlWQForm::gProgressStep(value, maximum);
        if (progress)
            progress(value, maximum);
    };
}

}  // namespace

qint32 numarala(qint32 kind, const MdlMuhasebe::Progress &progress)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return -1;
    // Only answer 6 goes on; any other result leaves with -1 before a number is touched.
    if (MdlWQForm::MsgBoxEX(QStringLiteral("Numaralama yapılacak Emin misiniz?"), QString(), QString(), QString(), 4,
                            32, 7) != 6)
        return -1;
    qint32 start = 0;
    if (kind == 0) {
        // A missing or non-numeric firm value reads as 0 and becomes 1, while 250 stays 250. Kind
        // 1 skips this and keeps start at 0.
        start = MdlQuxorGenel::firmValue(QStringLiteral("İlk Yevmiye No")).toInt();
        if (start <= 0)
            start = 1;
    }
    // Starts as failed, so a run that never reaches the assignment still reports -1.
    qint32 result = -1;
    MdlWQForm::gProgressRun([&] { result = MdlMuhasebe::puYAnumarala_lng(start, kind, true, withBar(progress)); }, 0);
    return result;
}

bool hesapBakimiAyarla(bool on)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return false;
    MdlMuhasebe::setPuYevNumHspBakim_bln(on ? 1 : 0);
    return true;
}

MdlMuhasebe::TotalsRepair fisToplamlariYenile(const MdlMuhasebe::Progress &progress)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return MdlMuhasebe::TotalsRepair::Failed;
    auto r = MdlMuhasebe::TotalsRepair::Failed;
    MdlWQForm::gProgressRun([&] { r = MdlMuhasebe::puYevAnaToplamYenile_bln(ServiceDb::DbRef(), withBar(progress)); }, 0);
    if (r == MdlMuhasebe::TotalsRepair::Corrected)
        MdlWQForm::MsgBoxEX(QStringLiteral("fişlerinizde hatalar bulundu, onarıldı."), QString(), QString(), QString(),
                            0, 48);
    else if (r == MdlMuhasebe::TotalsRepair::Unchanged)
        MdlWQForm::MsgBoxEX(QStringLiteral("fişlerinizde hataya rastlanmadı."), QString(), QString(), QString(), 0, 48);
    return r;
}

}  // namespace MuhIslem
