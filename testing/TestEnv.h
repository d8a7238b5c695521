#pragma once

namespace quxor::testing {

// Fixes the process environment every test relies on (time zone, locale,
// offscreen windows, settings kept away from the user's own), before any Qt
// application object exists. Idempotent.
void prepareTestEnvironment();

// A new empty folder for the settings, data and cache of the next test (a test
// process serves many tests; each starts with none of another's settings).
void renewTestHome();

}  // namespace quxor::testing
