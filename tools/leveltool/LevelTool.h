#pragma once
// leveltool: the levels played headless by the seeded player (LevelPlayer.h), one at a time
// (`play`), many times for their statistics (`report`), or checked against the balance table
// (`check`). The program, the level-check test and the benchmark share this library.
// Commands, output and exit codes: docs/leveltool.md.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/leveltool/LevelPlayer.h"

namespace rw::tools {

// The player the tool plays as: a fresh one in a temporary folder of its own, never the user's
// settings or saves. While it lives, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME point
// into the folder and the preference store opens there on its next use; writes do not wait
// for the disk (UserFolders::SetDurableWrites), since the folder is removed at the end, with
// the store closed. Without a temporary folder (none can be made) the variables stay as they
// are and writes stay durable. One at a time.
class ScratchProfile {
public:
    ScratchProfile();
    ~ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

// One row of the balance table, as the tool needs it.
struct LevelRow {
    int level = 0;
    std::string filename;
    int moves = 0;
    int score = 0;
};

// The balance table's rows in level order, read from the asset root; none (with the reason)
// when it cannot be read.
std::optional<std::vector<LevelRow>> LoadLevelRows(std::string& error);

// What K seeded runs of one level came to. Runs use the seeds first .. first + K - 1.
struct LevelStats {
    int level = 0;
    std::string filename;
    int moveLimit = 0; // 0 where moves do not count
    std::array<int, 3> starPoints{};
    int runs = 0;
    int wins = 0;
    int lost = 0;
    int noMove = 0;
    int stopped = 0;
    int failed = 0;
    double winRate = 0;
    // Over the won runs.
    double movesUsedMean = 0;
    int movesUsedMax = 0;
    double movesLeftMean = 0;
    // Over every run that was played.
    double scoreMean = 0;
    // The share of all runs that earned at least 1, 2 and 3 stars (only a won run earns any).
    std::array<double, 3> starShare{};
    int reshuffles = 0;
    // The reason of the first failed run.
    std::string error;
};

// K runs of the options' level with the seeds options.seed .. options.seed + K - 1.
LevelStats ReportLevel(const LevelPlayOptions& options, int runs);

std::string ReportTable(const std::vector<LevelStats>& levels);
std::string ReportJson(const std::vector<LevelStats>& levels, const LevelPlayOptions& options, int runs);

struct LevelCheck {
    static constexpr int DefaultRuns = 8;
    static constexpr double DefaultMinWinShare = 0.25;

    int level = 0;
    bool ok = false;
    int runs = 0; // runs played: the check stops once the wins it needs are in, or out of reach
    int wins = 0;
    // Why the level fails, empty when it passes.
    std::string reason;
};

// The level loads, has a legal move at start, plays without a warning or an error of the game,
// and is won in at least minWinShare of `runs` seeded runs (at least one win).
LevelCheck CheckLevel(const LevelPlayOptions& options, int runs, double minWinShare);

// The program's command line; returns the process exit code.
int LevelToolMain(int argc, char** argv);

} // namespace rw::tools
