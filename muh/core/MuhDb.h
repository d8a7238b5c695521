#pragma once
// The ledger core's name for the cores' statement helper.

#include "common/data/DbStatements.h"

namespace MuhDb = DbStatements;
