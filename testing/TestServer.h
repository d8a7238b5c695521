#pragma once
#include "testing/AfterEachTest.h"

namespace quxor::testing {

// True when the launcher started this program as a test process; takes the
// flag out of the arguments so that nothing else sees it.
bool takeTestProcessFlag(int &argc, char **argv);

// Runs the tests the launcher sends, one after another in this process, each
// with the launcher's standard output and error, until no test has come for a
// while or one has failed (the launcher then runs it again in a process of its
// own). Returns main's exit code. Call after InitGoogleTest.
int serveTests();

// The tests of this call: the ones the launcher sends when this is a test
// process, else all of RUN_ALL_TESTS.
int runTests(bool testProcess);

}  // namespace quxor::testing
