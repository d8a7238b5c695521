#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace quxor::testing {

// What a test process (testing/launcher) runs after every test, so that the
// next one starts as it would in a process of its own. Header-only: a fixture
// library registers here without linking the test mains.
inline std::vector<std::function<void()>> &afterEachTestHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

inline void addAfterEachTest(std::function<void()> hook) { afterEachTestHooks().push_back(std::move(hook)); }

}  // namespace quxor::testing
