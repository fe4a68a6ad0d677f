// The log's text builder and its count of problems.

#include "engine/core/Log.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/Harness.h"

namespace {

template <typename... Args> std::string Streamed(const Args&... args) {
    std::ostringstream out;
    ((out << args), ...);
    return out.str();
}

// Cat writes texts, characters and whole numbers itself; what it makes must be what a stream
// makes of the same pieces, log texts being part of the game's contract.
TEST(Log, CatWritesWhatAStreamWrites) {
    const std::string withNul("a\0b", 3);
    const std::string_view view = "view";
    const char* text = "pointer";
    char buffer[] = "buffer";
    const char* none = nullptr;
    enum class Kind { A = 3 };
    struct Case {
        std::string cat;
        std::string streamed;
    };
    const Case cases[] = {
        {eng::Cat(), Streamed()},
        {eng::Cat("level ", 3, " done"), Streamed("level ", 3, " done")},
        {eng::Cat(INT_MIN, " ", INT_MAX, " ", -0), Streamed(INT_MIN, " ", INT_MAX, " ", -0)},
        {eng::Cat(INT64_MIN, UINT64_MAX, 0u, static_cast<short>(-7), static_cast<unsigned short>(65535)),
         Streamed(INT64_MIN, UINT64_MAX, 0u, static_cast<short>(-7), static_cast<unsigned short>(65535))},
        {eng::Cat(true, false), Streamed(true, false)},
        {eng::Cat('x', static_cast<signed char>('y'), static_cast<unsigned char>('z'), int8_t{65}),
         Streamed('x', static_cast<signed char>('y'), static_cast<unsigned char>('z'), int8_t{65})},
        {eng::Cat(withNul, view, text, buffer), Streamed(withNul, view, text, buffer)},
        // A stream fails at a null text and writes nothing after it.
        {eng::Cat("before ", none, " after", 5), Streamed("before ", none, " after", 5)},
        // Anything else goes through a stream, as before.
        {eng::Cat("f ", 1.5f, " d ", 0.1, " p ", std::filesystem::path("a b")),
         Streamed("f ", 1.5f, " d ", 0.1, " p ", std::filesystem::path("a b"))},
        {eng::Cat(static_cast<int>(Kind::A), 2.0), Streamed(static_cast<int>(Kind::A), 2.0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cat, c.streamed);
    }
}

TEST(Log, ProblemCountCountsWarningsAndErrorsOnly) {
    rwtest::LogCapture log;
    log.ExpectWarning("a warning for the count");
    log.ExpectError("an error for the count");
    const uint64_t before = eng::Log::ProblemCount();
    eng::Log::Info("an info line");
    EXPECT_EQ(eng::Log::ProblemCount(), before);
    eng::Log::Warning("a warning for the count");
    eng::Log::Error("an error for the count");
    EXPECT_EQ(eng::Log::ProblemCount(), before + 2);
    log.CheckUnexpected();
}

} // namespace
