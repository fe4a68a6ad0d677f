#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/Harness.h"

// The sanitisers' settings for every run of the binary, however it is started (ctest, a
// debugger, by hand): leaks are reported, and undefined behaviour comes with its stack.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Log lines go to the per-test capture; standard error stays quiet unless asked for.
    const char* verbose = std::getenv("RUNEWICK_TEST_LOG");
    eng::Log::SetStderrEnabled(verbose && *verbose && *verbose != '0');
    // Never the real home: every test run gets its own data folder.
    rwtest::TempDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    setenv("XDG_STATE_HOME", (dataHome.path() / "state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dataHome.path() / "cache").c_str(), 1);
    // A new profile takes the device's language: every run speaks English, whatever the
    // machine's locale. Tests of the device's language inject their own.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        unsetenv(variable);
    }
    setenv("LANG", "en_US.UTF-8", 1);
    return RUN_ALL_TESTS();
}
