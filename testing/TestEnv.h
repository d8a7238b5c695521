#pragma once

namespace quxor::testing {

// Fixes the process environment every test relies on (time zone, locale,
// offscreen windows, settings kept away from the user's own), before any Qt
// application object exists. Idempotent.
void prepareTestEnvironment();

}  // namespace quxor::testing
