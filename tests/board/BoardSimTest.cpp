// The headless board harness, played on small fixture maps and on the real level 3: its traces
// against golden files (RUNEWICK_UPDATE_GOLDEN=1 rewrites them, see docs/boardsim.md), a few
// facts of play checked directly, and the harness's own failures.

#include "tools/boardsim/BoardSim.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "board/LevelSession.h"
#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/actions/FallCellAction.h"
#include "board/model/Cell.h"
#include "board/model/MapLoader.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "profile/BoardRecords.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"

namespace {

namespace fs = std::filesystem;
using rw::board::LevelSession;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;
using rw::tools::RunBoardSim;

const fs::path kMaps = fs::path(RUNEWICK_TEST_DATA) / "maps";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first difference with a few lines around it; the whole trace is in the golden file's
// neighbour after a run with RUNEWICK_UPDATE_GOLDEN=1.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = Lines(expected);
    const std::vector<std::string> b = Lines(actual);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    std::ostringstream out;
    out << "first difference at line " << i + 1 << "\n";
    const size_t from = i >= 3 ? i - 3 : 0;
    for (size_t k = from; k < i + 4; ++k) {
        out << "  golden " << (k < a.size() ? a[k] : "<end>") << "\n";
    }
    for (size_t k = from; k < i + 4; ++k) {
        out << "  actual " << (k < b.size() ? b[k] : "<end>") << "\n";
    }
    return out.str();
}

bool UpdatingGolden() {
    const char* update = std::getenv("RUNEWICK_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

class BoardSimTest : public rwtest::OwnEngineTest {
protected:
    static BoardSimOptions Fixture(const std::string& name, int level = 12) {
        BoardSimOptions options;
        options.mapFile = (kMaps / "boards" / (name + ".tmx")).string();
        options.level = level;
        return options;
    }
    static BoardSimOptions Level(int level) {
        BoardSimOptions options;
        options.level = level;
        return options;
    }
    static std::string Script(const std::string& name) {
        return ReadText(kMaps / "boards" / (name + ".swaps"));
    }

    // Every playing cell holds a piece and none is locked or waiting for a fall.
    static void ExpectSettled(const BoardSim& sim) {
        rw::board::MatchBoard* board = sim.Board();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(rw::board::FallCellAction::FallCount(), 0);
        const rw::board::Mapweave::Map* map = sim.Manager()->LoadedMap();
        ASSERT_NE(map, nullptr);
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                const rw::board::Cell* cell = map->GetCell(x, y);
                if (!cell || !cell->Enabled) {
                    continue;
                }
                EXPECT_TRUE(cell->IsChip()) << "no piece at " << x << "," << y;
                EXPECT_FALSE(cell->Locked) << "locked at " << x << "," << y;
                EXPECT_FALSE(cell->FallingIntoThisCell) << "still falling into " << x << "," << y;
            }
        }
    }
};

TEST_F(BoardSimTest, TracesMatchTheGoldenFiles) {
    struct Case {
        const char* name; // the golden file, and the fixture's map and script
        BoardSimOptions options;
        uint64_t seed;
    };
    const Case cases[] = {
        {"plain_5x5", Fixture("plain_5x5"), 7},
        {"cascade_5x5", Fixture("cascade_5x5"), 11},
        {"reshuffle_5x5", Fixture("reshuffle_5x5"), 5},
        {"level_003", Level(3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSimOptions options = c.options;
        options.seed = c.seed;
        const rw::tools::BoardSimRun run = RunBoardSim(options, Script(c.name));
        ASSERT_TRUE(run.ok) << run.error << "\n" << run.trace;
        // The map's path stays out of the trace, so the golden files hold for any checkout.
        EXPECT_EQ(run.trace.find(kMaps.string()), std::string::npos);
        const fs::path golden = kMaps / "golden_traces" / (std::string(c.name) + ".trace");
        if (UpdatingGolden()) {
            std::ofstream(golden, std::ios::binary) << run.trace;
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; run with RUNEWICK_UPDATE_GOLDEN=1";
        const std::string expected = ReadText(golden);
        EXPECT_TRUE(expected == run.trace)
            << FirstDifference(expected, run.trace)
            << "rewrite with RUNEWICK_UPDATE_GOLDEN=1 if the change is intended";
    }
}

TEST_F(BoardSimTest, AMatchCostsOneMoveASwapBackNoneAndTheBoardComesToRest) {
    BoardSim sim(Fixture("plain_5x5"));
    ASSERT_TRUE(sim.Start()) << sim.Error();
    const rw::profile::MatchLevelData& level = sim.Board()->MatchBoardData();
    const int moves = level.MoveCount;
    ASSERT_GT(moves, 0);
    const std::string start = sim.Picture();

    // A row of three: one move, points, and the three cells refilled.
    ASSERT_TRUE(sim.Play("3 3 3 4")) << sim.Error();
    EXPECT_EQ(level.MoveCount, moves - 1);
    EXPECT_EQ(level.MovesUsed, 1);
    EXPECT_GT(sim.Score(), 0);
    EXPECT_NE(sim.Picture(), start);
    ExpectSettled(sim);

    // Nothing matches: the pieces go there and back, free, and the board is as it was.
    const std::string before = sim.Picture();
    const int score = sim.Score();
    ASSERT_TRUE(sim.Play("1 5 2 5")) << sim.Error();
    EXPECT_EQ(level.MoveCount, moves - 1);
    EXPECT_EQ(level.MovesUsed, 1);
    EXPECT_EQ(sim.Score(), score);
    EXPECT_EQ(sim.Picture(), before);
    ExpectSettled(sim);
}

// The harness keeps no tally: every total it prints is the running level's, so the points it
// reports add up to the level's score and the stars are the level's for that score.
TEST_F(BoardSimTest, TheTracedScoreIsTheLevelsOwn) {
    BoardSimOptions options = Fixture("cascade_5x5");
    options.seed = 11;
    BoardSim sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    ASSERT_TRUE(sim.PlayScript(Script("cascade_5x5"))) << sim.Error();
    const rw::board::LevelSession& level = sim.Board()->Session();
    int reported = 0;
    int lastTotal = -1;
    std::istringstream lines(sim.Trace());
    for (std::string line; std::getline(lines, line);) {
        int points = 0;
        int total = 0;
        if (std::sscanf(line.c_str(), "score +%d total %d", &points, &total) == 2) {
            reported += points;
            EXPECT_EQ(total, reported) << line;
            lastTotal = total;
        }
    }
    ASSERT_GT(reported, 0);
    EXPECT_EQ(lastTotal, level.Score());
    EXPECT_EQ(sim.Score(), level.Score());
    EXPECT_EQ(sim.Board()->MatchBoardData().Scores.StarPoints, level.Score());
    EXPECT_EQ(level.Stars(), LevelSession::StarsFor(level.StarThresholds(), level.Score(), 0));
}

TEST_F(BoardSimTest, TheGameDoesNotDependOnTheFrameStep) {
    // What the board decides (pieces, matches, score, moves) must not depend on the frame
    // rate. Camera arrivals are timed, so they may land elsewhere among the lines. Frames of a
    // whole second end every animation at once; that holds only on a board without timed
    // flights, since a special piece's flight lets the pieces beside it fall while it flies.
    auto decisions = [](const std::string& trace) {
        std::string out;
        for (const std::string& line : Lines(trace)) {
            if (line.rfind("boardsim ", 0) != 0 && line.rfind("event BVT_Camera", 0) != 0) {
                out += line + "\n";
            }
        }
        return out;
    };
    struct Case {
        const char* name;
        bool fast;
        float frameStep;
    };
    for (const Case& c : {Case{"cascade_5x5", true, 0}, Case{"cascade_5x5", false, 1.0f / 30},
                          Case{"level_003", false, 1.0f / 30}, Case{"level_003", false, 1.0f / 45}}) {
        SCOPED_TRACE(std::string(c.name) + (c.fast ? " fast" : " at a slower frame rate"));
        BoardSimOptions options = std::string(c.name) == "level_003" ? Level(3) : Fixture(c.name);
        options.seed = 21;
        const rw::tools::BoardSimRun reference = RunBoardSim(options, Script(c.name));
        options.fast = c.fast;
        options.frameStep = c.frameStep;
        const rw::tools::BoardSimRun other = RunBoardSim(options, Script(c.name));
        ASSERT_TRUE(reference.ok) << reference.error;
        ASSERT_TRUE(other.ok) << other.error;
        const std::string a = decisions(reference.trace);
        const std::string b = decisions(other.trace);
        EXPECT_TRUE(a == b) << FirstDifference(a, b);
    }
}

// A script fires power-ups as the player does: the bomb through the targeting state (one is
// granted to a profile without any, and spent), the boots at once; a bad kind or target stops.
TEST_F(BoardSimTest, AScriptFiresPowerUps) {
    {
        BoardSim sim(Fixture("plain_5x5"));
        ASSERT_TRUE(sim.Start()) << sim.Error();
        const rw::profile::MatchLevelData& level = sim.Board()->MatchBoardData();
        const int moves = level.MoveCount;
        ASSERT_TRUE(sim.Play("power bomb 2 2")) << sim.Error();
        EXPECT_NE(sim.Trace().find("granted 1 bomb"), std::string::npos);
        EXPECT_NE(sim.Trace().find("event BVT_EndBonus id 2"), std::string::npos);
        EXPECT_EQ(level.MoveCount, moves);
        EXPECT_GT(sim.Score(), 0);
        ExpectSettled(sim);
        ASSERT_TRUE(sim.Play("power boots 0 0")) << sim.Error();
        EXPECT_GT(level.MoveCount, moves);
    }

    const std::pair<const char*, const char*> refused[] = {
        {"power bomb 9 9\n", "not a target for it"},
        {"power sword 1 1\n", "no such power-up"},
        {"power bomb x 1\n", "a power-up is 'power KIND x y'"},
    };
    for (const auto& [script, reason] : refused) {
        const rw::tools::BoardSimRun run = RunBoardSim(Fixture("plain_5x5"), script);
        EXPECT_FALSE(run.ok) << script;
        EXPECT_NE(run.error.find(reason), std::string::npos) << run.error;
    }
}

TEST_F(BoardSimTest, FailuresStopThePlayWithTheirReason) {
    struct Case {
        const char* what;
        BoardSimOptions options;
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"cells that are not neighbours", Fixture("plain_5x5"), "1 1 3 3\n", "refused by the board"},
        {"a cell off the map", Fixture("plain_5x5"), "6 6 7 6\n", "no cell there"},
        {"a line that is no move", Fixture("plain_5x5"), "3 3 left\n", "line 1: cannot read '3 3 left'"},
        {"a hint on a board without moves", Fixture("reshuffle_5x5"), "# nothing to find\nhint\n",
         "line 2: hint: no possible move"},
        {"a map that is not there", Fixture("no_such_map"), "", "cannot read"},
        {"a level with no balance row", Fixture("plain_5x5", 999), "",
         "level 999 has no row in the balance table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rw::tools::BoardSimRun run = RunBoardSim(c.options, c.script);
        EXPECT_FALSE(run.ok);
        EXPECT_NE(run.error.find(c.reason), std::string::npos) << run.error;
    }
}

TEST_F(BoardSimTest, AMapTheLoaderRefusesFailsTheStart) {
    log.ExpectError("Infinite maps");
    BoardSimOptions options;
    options.mapFile = (kMaps / "broken" / "infinite.tmx").string();
    BoardSim sim(options);
    EXPECT_FALSE(sim.Start());
    EXPECT_NE(sim.Error().find("the map failed to load: "), std::string::npos) << sim.Error();
    // The game's own log lines are in the trace.
    EXPECT_NE(sim.Trace().find(std::string(rw::board::MatchManager::MapFailedText)), std::string::npos);
}

} // namespace
