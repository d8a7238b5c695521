/*
 * Keeps one replaceable callback per window request in function-local statics, so a binding made
 * during static initialisation elsewhere still finds a constructed slot. Nothing here locks a slot
 * against a concurrent set and read.
 */
#include "muh/core/MdlMuhasebe_Seams.h"

#include <utility>

namespace MdlMuhasebe {

namespace {
AccountPickHandler &smPick()
{
    static AccountPickHandler h;
    return h;
}
AccountCardHandler &smCard()
{
    static AccountCardHandler h;
    return h;
}
AccountDetailHandler &smDetail()
{
    static AccountDetailHandler h;
    return h;
}
ChartRepairHandler &smRepair()
{
    static ChartRepairHandler h;
    return h;
}
}  // namespace

// Hands back the previous binding, so a caller can put it back afterwards.
AccountPickHandler setAccountPickHandler(AccountPickHandler handler) { return std::exchange(smPick(), std::move(handler)); }
// Returns a copy, empty while nothing is bound; calling an empty std::function throws, so test it
// first.
AccountPickHandler accountPickHandler() { return smPick(); }
AccountCardHandler setAccountCardHandler(AccountCardHandler handler) { return std::exchange(smCard(), std::move(handler)); }
AccountCardHandler accountCardHandler() { return smCard(); }
AccountDetailHandler setAccountDetailHandler(AccountDetailHandler handler)
{
    return std::exchange(smDetail(), std::move(handler));
}
AccountDetailHandler accountDetailHandler() { return smDetail(); }
ChartRepairHandler setChartRepairHandler(ChartRepairHandler handler)
{
    return std::exchange(smRepair(), std::move(handler));
}
ChartRepairHandler chartRepairHandler() { return smRepair(); }

}  // namespace MdlMuhasebe
