#pragma once
// Shared set-up of the services tests: a clean module context (general
// ledger, working year 2024) and a zeroed period window.

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Regional.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "testing/fixtures/EngineTest.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>

namespace svctest {

// The module kind as the start of a module run sets it: helpers and broker.
inline void setKind(int moduleKind)
{
    mdldftrbynconst::setModuleKind(moduleKind);
    mdlQuxorDB::setModuleKind(moduleKind);
}

inline void resetModule(int moduleKind = 3, int year = 2024) { quxor::testing::resetModuleContext(moduleKind, year); }

inline double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

}  // namespace svctest
