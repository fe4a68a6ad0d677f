// gamebot on the shipped game: a new player's first level played through the interface from a
// fresh profile, and the bot's stops when the game never reaches the next state of its table.

#include "tools/gamebot/GameBot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "engine/core/Engine.h"
#include "profile/PlayerSettings.h"
#include "tests/support/OwnEngineTest.h"

namespace {

using rw::tools::BotAction;
using rw::tools::BotState;
using rw::tools::GameBotOptions;
using rw::tools::GameBotResult;
using rw::tools::RunGameBot;

class Gamebot : public rwtest::OwnEngineTest {
protected:
    GameBotOptions Options() {
        GameBotOptions options;
        options.dataDir = (temp->path() / "bot").string();
        options.onLine = [this](const std::string& line) { lines.push_back(line); };
        options.knownMissingArt = rwtest::KnownMissingArt();
        return options;
    }
    std::string Report() const {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    std::vector<std::string> lines;
};

TEST_F(Gamebot, ANewPlayerWinsTheFirstLevelThroughTheInterfaceAndTheProfileRoundTrips) {
    GameBotOptions options = Options();
    options.allowPending = true;
    const GameBotResult result = RunGameBot(options);
    ASSERT_TRUE(result.ok) << Report();
    EXPECT_EQ(result.levelsWon, 1) << Report();
    EXPECT_EQ(result.levelsLost, 0);
    EXPECT_GT(result.moves, 0);
    // The first launch's panels were answered by presses, and the level was played to its end.
    ASSERT_GE(result.trail.size(), 4u) << Report();
    EXPECT_EQ(result.trail[0], "language");
    EXPECT_EQ(result.trail[1], "consent");
    EXPECT_EQ(result.trail[2], "level");
    EXPECT_NE(std::find(result.trail.begin(), result.trail.end(), "level_won"), result.trail.end())
        << Report();
    EXPECT_GE(result.presses, 2);
    // Every step passed its profile round trip (the steps before the profile exists have none).
    EXPECT_GE(result.profileChecks, result.steps - 2);
    if (!result.finished) {
        // Only where the game is not built yet, never on a check.
        EXPECT_TRUE(result.pendingStop) << result.reason;
        EXPECT_NE(result.reason.find("not built yet"), std::string::npos) << result.reason;
    }
}

TEST_F(Gamebot, ASaveThatFailsStopsTheRunAtItsStep) {
    log.ExpectError(std::string(rw::profile::PlayerSettings::SaveFailedText));
    GameBotOptions options = Options();
    options.onEnter = [](eng::Engine& engine, const std::string& state) {
        if (state != "consent") {
            return;
        }
        auto* gm = engine.FindObjectOfType<rw::core::GameManager>();
        ASSERT_TRUE(gm && gm->Settings);
        gm->Settings->saveFaultHook = [](std::string_view step) {
            return step == rw::profile::PlayerSettings::StepFlush;
        };
    };
    const GameBotResult result = RunGameBot(options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.stoppedAt, "consent") << Report();
    EXPECT_EQ(result.reason, "the game's save of the profile failed");
    EXPECT_FALSE(result.pendingStop);
}

// With the bomb unlocked (as its tutorial leaves it) and none owned, the bot buys one through
// the dock's "+" and the buy window, arms it from its slot and fires it on the board; the gems
// go, the count comes back to 0 and the level plays on.
// With the gems for it the bomb is bought in the buy window; short of them the buy window sends
// the bot to the shop, where it pays for a pack of gems in the store's purchase window and comes
// back to the buy window through the shop's close.
class GamebotPowerUp : public Gamebot, public ::testing::WithParamInterface<int> {};

TEST_P(GamebotPowerUp, BuysABombInTheLevelAndFiresIt) {
    using rw::profile::PowerUpType;
    GameBotOptions options = Options();
    options.firstLevel = options.lastLevel = 12;
    options.powerUp = "bomb";
    const int gems = GetParam();
    int gemsSeen = -1;
    int bombsSeen = -1;
    options.onEnter = [&](eng::Engine& engine, const std::string& state) {
        auto* gm = engine.FindObjectOfType<rw::core::GameManager>();
        if (!gm) {
            return;
        }
        rw::profile::UserData& player = gm->Player();
        int unlocked = -1;
        player.PowerUpsState.TryGetValue(PowerUpType::Bomb, unlocked);
        if (state == "level" && unlocked < 1) {
            player.PowerUpsState.Set(PowerUpType::Bomb, 1);
            player.PowerUpCounter.Set(PowerUpType::Bomb, 0);
            player.Gem = gems;
            rw::core::EventManager::Current().CallOnPowerUpChangedEvent(
                std::make_shared<rw::core::EventData>("OnPowerUpChangedEvent"));
        }
        gemsSeen = player.Gem;
        player.PowerUpCounter.TryGetValue(PowerUpType::Bomb, bombsSeen);
    };
    const GameBotResult result = RunGameBot(options);
    ASSERT_TRUE(result.ok) << Report();
    EXPECT_EQ(result.powerUpsBought, 1) << Report();
    EXPECT_EQ(result.powerUpsFired, 1) << Report();
    const std::string report = Report();
    EXPECT_LT(report.find("bought a bomb"), report.find("fired the bomb")) << report;
    EXPECT_GT(gemsSeen, 0);
    if (gems >= 6) {
        EXPECT_LT(gemsSeen, gems) << "the bomb was paid for";
    }
    EXPECT_EQ(bombsSeen, 0) << "the bomb bought was the bomb fired";
    if (gems < 6) {
        EXPECT_EQ(result.packsBought, 1) << report;
        EXPECT_LT(report.find("buys gems in the shop"), report.find("back from the shop")) << report;
        EXPECT_LT(report.find("back from the shop"), report.find("bought a bomb")) << report;
    } else {
        EXPECT_EQ(result.packsBought, 0) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Gems, GamebotPowerUp, ::testing::Values(40, 2));

// One level played from a profile saved at it: the run ends with that level's win, through the
// states that level leads the player through.
struct LevelCase {
    const char* name;
    int level;
    std::vector<const char*> seen;
    // The default table without this row.
    const char* withoutRow = nullptr;
    // Every puzzle an obstacle opens is skipped through the skip window (gems or the ad).
    bool skipMinigames = false;
};

class GamebotLevel : public Gamebot, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GamebotLevel, WinsTheLevelThroughItsStates) {
    const LevelCase& c = GetParam();
    GameBotOptions options = Options();
    options.firstLevel = options.lastLevel = c.level;
    options.skipMinigames = c.skipMinigames;
    if (c.withoutRow) {
        options.states = rw::tools::DefaultBotStates();
        std::erase_if(options.states, [&](const BotState& state) { return state.name == c.withoutRow; });
    }
    const GameBotResult result = RunGameBot(options);
    ASSERT_TRUE(result.ok) << Report();
    EXPECT_EQ(result.levelsWon, 1) << Report();
    const std::string report = Report();
    EXPECT_NE(report.find("level " + std::to_string(c.level) + " won"), std::string::npos) << report;
    EXPECT_EQ(report.find("level " + std::to_string(c.level + 1) + " start"), std::string::npos)
        << "the win was missed and the run went on\n" << report;
    const auto seen = [&](const char* state) {
        return std::find(result.trail.begin(), result.trail.end(), state) != result.trail.end();
    };
    for (const char* state : c.seen) {
        EXPECT_TRUE(seen(state)) << state << "\n" << report;
    }
    if (c.skipMinigames) {
        for (const auto& [kind, counts] : result.minigames) {
            EXPECT_EQ(counts.skipped, counts.played) << report;
            EXPECT_EQ(counts.won, 0) << report;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GamebotLevel,
    ::testing::Values(
        // The obstacle lesson dims the board round the gate and points at its padlock, with no
        // swap the player may make: a tap on the gate opens its pop-up, a tap beside closes it.
        // (Seed 1 leaves the pointer off the gate while the camera pans there, so the pop-up
        // waits for the tap.)
        LevelCase{.name = "Level10sObstacleLesson",
                  .level = 10,
                  .seen = {"tutorial_obstacle", "tutorial_obstacle_popup"}},
        // Opens its battle behind a gate, whose gears puzzle the bot skips through the skip
        // window: the intro's Battle, the opponent's turns waited out, the battle's confirm
        // windows answered, the level won on the first board. (The puzzles' solvers play the
        // long runs of the play build.)
        LevelCase{.name = "Level13sBattle",
                  .level = 13,
                  .seen = {"minigame", "minigame_skip", "battle_intro", "battle_turn", "battle_confirm", "level_won"},
                  .skipMinigames = true},
        // The game may open the summary before the board has been seen won (the finish window's
        // press, a battle's last move): here no row sees the board won, and the summary counts
        // the win.
        LevelCase{.name = "AWinCountedAtItsSummary",
                  .level = 1,
                  .seen = {"summary"},
                  .withoutRow = "level_won"}),
    [](const auto& info) { return std::string(info.param.name); });

// A player whose first castle is finished and whose towers have decayed to 40: in the main menu
// the bot opens the towers from the zones panel and repairs them (the gold pays 4500) before it
// plays the level; the level's win ages the zones again.
TEST_F(Gamebot, RepairsADecayedZoneThroughTheZonesPanel) {
    using rw::profile::CastleData;
    using rw::profile::ZoneTypes;
    GameBotOptions options = Options();
    options.firstLevel = options.lastLevel = 45;
    options.start = [](eng::Engine& engine) {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        rw::tools::RestoreCastlesInProfile(saved.User, 1);
        saved.User.FindCastleById(0)->_zonesState.Set(ZoneTypes::Towers, 40);
        saved.User.REPAIR_COST_FACTOR_CASTLE = 0.75f;
        saved.User.Gold = 5000;
        saved.Save();
        rw::app::StartGame(engine);
    };
    int towersBeforePlay = -1;
    int goldBeforePlay = -1;
    options.onEnter = [&](eng::Engine& engine, const std::string& state) {
        auto* gm = engine.FindObjectOfType<rw::core::GameManager>();
        const CastleData* castle = gm ? gm->Player().FindCastleById(0) : nullptr;
        if (state == "level" && castle && towersBeforePlay < 0) {
            castle->_zonesState.TryGetValue(ZoneTypes::Towers, towersBeforePlay);
            goldBeforePlay = gm->Player().Gold;
        }
    };
    const GameBotResult result = RunGameBot(options);
    ASSERT_TRUE(result.ok) << Report();
    const auto seen = [&](const char* state) {
        return std::find(result.trail.begin(), result.trail.end(), state) != result.trail.end();
    };
    EXPECT_TRUE(seen("castle_zone")) << Report();
    EXPECT_TRUE(seen("castle_repair")) << Report();
    EXPECT_EQ(towersBeforePlay, 100) << "repaired before the level";
    EXPECT_EQ(goldBeforePlay, 500);
}

// The art known to be missing warns, but a run goes on over it and its report names what it
// met; a missing name that is not on the list stops the run like any warning.
TEST_F(Gamebot, KnownMissingArtIsCountedAndNewMissingArtStopsTheRun) {
    const std::string known = rw::core::MissingArt::Entry(rw::core::MissingArt::BoardSprite, "bot_known_gap");
    const std::string unknown = rw::core::MissingArt::Entry(rw::core::MissingArt::BoardSprite, "bot_new_gap");
    log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + "board-sprite bot_");
    for (const std::string& asked : {known, unknown}) {
        SCOPED_TRACE(asked);
        lines.clear();
        GameBotOptions options = Options();
        options.dataDir += asked == known ? "-known" : "-new"; // a first launch each time
        options.allowPending = true;
        options.knownMissingArt = {known};
        // Language, then consent, whose press leads to a window that is not built: the run ends
        // there, after one whole step that the checks follow.
        options.states = {{.name = "language",
                           .shown = {"LanguageSelectionPanel"},
                           .action = BotAction::Press,
                           .buttons = {"LanguageSelectionPanel/ButtonOk"},
                           .next = {"consent"}},
                          {.name = "consent",
                           .shown = {"GDPRPanel"},
                           .action = BotAction::Press,
                           .buttons = {"GDPRPanel/Frame/Accept"},
                           .next = {"welcome"},
                           .seconds = 3.0f},
                          {.name = "welcome", .shown = {"welcome_window"}, .pending = "the welcome window"}};
        options.onEnter = [&](eng::Engine&, const std::string& state) {
            if (state == "language") {
                rw::core::MissingArt::Report(rw::core::MissingArt::BoardSprite,
                                             asked.substr(asked.find(' ') + 1));
            }
        };
        const GameBotResult result = RunGameBot(options);
        if (asked == known) {
            EXPECT_TRUE(result.ok) << Report();
            EXPECT_EQ(result.missingArtSeen, std::set<std::string>{known});
            EXPECT_NE(Report().find("missing art: 1 names seen, all on the known-missing list:\n  " + known),
                      std::string::npos)
                << Report();
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.reason.find("the game logged warning Missing art: " + unknown),
                      std::string::npos)
                << result.reason;
            EXPECT_TRUE(result.missingArtSeen.empty());
        }
    }
}

// Tables in which the game never gets where a row says it goes: the bot stops at that row and
// says why, within the row's bound.
struct StuckCase {
    const char* name;
    std::vector<BotState> states;
    const char* reason;
    bool pending = false;
    int maxMoves = 300;
};

std::vector<StuckCase> StuckCases() {
    const BotState consent{.name = "consent", .shown = {"GDPRPanel"}, .action = BotAction::Wait};
    return {
        // The press is taken, but what it leads to is not a row the step may go to.
        {.name = "PressLeadsNowhere",
         .states = {{.name = "language",
                     .shown = {"LanguageSelectionPanel"},
                     .action = BotAction::Press,
                     .buttons = {"LanguageSelectionPanel/ButtonOk"},
                     .next = {"main_menu"},
                     .seconds = 3.0f},
                    {.name = "main_menu", .shown = {"main_menu"}}},
         .reason =
             "pressed LanguageSelectionPanel/ButtonOk: the game reached none of main_menu within 36 frames"},
        // Nobody answers the panel, so the game waits for ever.
        {.name = "GameWaitsForThePlayer",
         .states = {{.name = "language",
                     .shown = {"LanguageSelectionPanel"},
                     .action = BotAction::Wait,
                     .next = {"consent"},
                     .seconds = 3.0f},
                    consent},
         .reason = "the game reached none of consent within 36 frames"},
        {.name = "ButtonNeverShown",
         .states = {{.name = "language",
                     .shown = {"LanguageSelectionPanel"},
                     .action = BotAction::Press,
                     .buttons = {"ButtonNobodyMade"},
                     .next = {"consent"},
                     .seconds = 3.0f},
                    consent},
         .reason = "button ButtonNobodyMade could not be pressed within 36 frames: it is not shown"},
        // Every step gets where it may go, but the game never gets anywhere.
        {.name = "GoesRoundInCircles",
         .states = {{.name = "language",
                     .shown = {"LanguageSelectionPanel"},
                     .action = BotAction::Wait,
                     .next = {"language"}}},
         .reason = "going round in circles: 100 steps without a level started, won or lost",
         .maxMoves = 0},
        // The next window is not built yet: the stop says so.
        {.name = "NextWindowPending",
         .states = {{.name = "language",
                     .shown = {"LanguageSelectionPanel"},
                     .action = BotAction::Press,
                     .buttons = {"LanguageSelectionPanel/ButtonOk"},
                     .next = {"welcome"},
                     .seconds = 3.0f},
                    {.name = "welcome", .shown = {"welcome_window"}, .pending = "the welcome window"}},
         .reason = "not built yet: welcome (the welcome window)",
         .pending = true},
    };
}

class GamebotStuck : public Gamebot, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(GamebotStuck, StopsAtTheRowWithTheReason) {
    const StuckCase& c = GetParam();
    GameBotOptions options = Options();
    options.states = c.states;
    options.maxMoves = c.maxMoves;
    const GameBotResult result = RunGameBot(options);
    EXPECT_FALSE(result.ok) << "without allowPending every stop fails the run";
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.stoppedAt, "language") << Report();
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    EXPECT_EQ(result.pendingStop, c.pending) << result.reason;
    EXPECT_EQ(result.levelsWon, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(Report().find("stopped at language: "), std::string::npos) << Report();
}

INSTANTIATE_TEST_SUITE_P(Cases, GamebotStuck, ::testing::ValuesIn(StuckCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

