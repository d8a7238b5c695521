#pragma once
// The ledger's windows wear the modules' form chrome.

#include "ui/forms/ModuleChrome.h"

using MuhChrome = ModuleChrome;
