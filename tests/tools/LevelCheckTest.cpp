// The level checker on every level of the shipped balance table: each map loads, has a legal
// move at the start, plays without a warning or an error, and the standard player wins it in
// a few seeded runs. The table is read, so new levels are covered as they land.
//
// A level takes about half a second under the sanitisers, so the table is split into slices,
// each a test case of its own (every Nth level), which ctest runs in parallel processes: each
// board needs an engine of its own, and the engine is one per process. A slice checks its
// levels in the fresh data folder its fixture gives it.

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/OwnEngineTest.h"
#include "tools/leveltool/LevelTool.h"

namespace {

// Few runs keep the table quick (a level passes at its first win, so mostly one run is
// played); with the tool's default share, one win of them passes: `leveltool check --runs 6`
// gives the same verdicts.
constexpr int RunsPerLevel = 6;
// More slices than cores, so that the slow levels spread out.
constexpr int Slices = 32;

class LevelCheckTest : public rwtest::OwnEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelCheckTest, EveryLevelOfTheBalanceTablePasses) {
    std::string error;
    const std::optional<std::vector<rw::tools::LevelRow>> rows = rw::tools::LoadLevelRows(error);
    ASSERT_TRUE(rows.has_value()) << error;
    ASSERT_GE(rows->size(), 15u) << "the tutorial levels are missing from the table";

    std::string report;
    for (size_t i = static_cast<size_t>(GetParam()); i < rows->size(); i += Slices) {
        rw::tools::LevelPlayOptions options;
        options.level = (*rows)[i].level;
        const rw::tools::LevelCheck check =
            rw::tools::CheckLevel(options, RunsPerLevel, rw::tools::LevelCheck::DefaultMinWinShare);
        if (!check.ok) {
            report += "  level " + std::to_string((*rows)[i].level) + " " + (*rows)[i].filename + ": " +
                      check.reason + "\n";
        }
    }
    EXPECT_TRUE(report.empty()) << "failing levels (leveltool check --levels N shows the same):\n" << report;
}

// Slice k checks the rows k, k + Slices, k + 2 * Slices, ...
INSTANTIATE_TEST_SUITE_P(Slice, LevelCheckTest, ::testing::Range(0, Slices));

} // namespace
