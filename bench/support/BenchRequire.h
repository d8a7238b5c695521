#pragma once
// A step of a benchmark's set-up or loop that must not fail: a failure ends
// the run, saying where, instead of timing a half-made year.

#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace benchsupport {

inline void require(bool ok, std::source_location where = std::source_location::current())
{
    if (ok)
        return;
    std::fprintf(stderr, "benchmark step failed at %s:%u\n", where.file_name(), unsigned(where.line()));
    std::exit(2);
}

}  // namespace benchsupport
