// The shipped gears layouts and difference pictures obey the rules their puzzles need.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "minigames/difference/DifferencePuzzle.h"
#include "minigames/gears/GearsPuzzle.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "tests/support/OwnEngineTest.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rw::minigames::GearDrop;
using rw::minigames::GearsPuzzle;
using rw::minigames::Vec2;

// Reads the shipped puzzle data through the game's own parsers and checks that it can be played.
// Gear layouts are saved back and compared, then won by dragging, and the rectangles of the
// difference pictures are measured against the picture and each other. The container tests load
// levels by kind, once from the shipped assets and once from a temporary folder with a gap and a
// broken file.
const fs::path kMinigames = fs::path(RUNEWICK_SOURCE_ASSETS) / "Data" / "Minigames";

rw::minigames::GearsLevelsFile GearsFile() {
    const auto file = rw::minigames::ParseGearsLevels(rwtest::ReadFile(kMinigames / "Gears" / "GearsLevels.json"),
                                                      "GearsLevels.json");
    EXPECT_TRUE(file);
    // A file that does not parse has already failed the test above. The empty value lets the
    // caller go on without reading a missing one.
    return file.value_or(rw::minigames::GearsLevelsFile{});
}

TEST(PuzzleLevels, EveryGearLayoutPassesTheAuthoringSave) {
    const auto file = GearsFile();
    ASSERT_GE(file.Levels.size(), 10u);
    for (size_t n = 0; n < file.Levels.size(); ++n) {
        // An entry of the list can be empty, so it is tested before it is used.
        ASSERT_TRUE(file.Levels[n]) << "level " << n;
        GearsPuzzle authoring(file.GearWidths);
        authoring.SetLevelData(file.Levels[n]);
        authoring.ReloadFromData(true);
        // The save gives no value for a layout it refuses. For an accepted one it must return
        // exactly the data that was set, so loading and saving lose nothing.
        const auto saved = authoring.SaveToData();
        ASSERT_TRUE(saved) << "level " << n;
        EXPECT_EQ(*saved, *file.Levels[n]) << "level " << n;
    }
}

// Played through the pointer: each loose gear dragged onto the pin of its solution. A level is
// not won before its last gear is in place, and every loose gear has a pin of its own there.
TEST(PuzzleLevels, EveryGearLayoutIsWonByDraggingItsGearsToTheirPins) {
    const auto file = GearsFile();
    size_t looseBefore = 0;
    for (size_t n = 0; n < file.Levels.size(); ++n) {
        GearsPuzzle puzzle(file.GearWidths);
        EXPECT_FALSE(puzzle.ReloadFromData(file.Levels, static_cast<int>(n))) << "level " << n << " is won at load";
        std::set<int> pinsUsed;
        size_t loose = 0;
        for (size_t i = 0; i < puzzle.Gears().size(); ++i) {
            const auto& gear = puzzle.Gears()[i];
            EXPECT_LE(std::abs(gear.Position.x), GearsPuzzle::AREA_HALF_WIDTH) << "level " << n;
            EXPECT_LE(std::abs(gear.Position.y), GearsPuzzle::AREA_HALF_HEIGHT) << "level " << n;
            EXPECT_LT(static_cast<size_t>(gear._gearType), file.GearWidths.size()) << "level " << n;
            if (gear.IsFixed()) {
                // A fixed gear is not dragged, but its place and type have been checked above like
                // those of the others.
                continue;
            }
            EXPECT_FALSE(puzzle.IsCompleted()) << "level " << n << " is won with a gear still off its pin";
            // Copied before the drag starts, so the target stays the same while the gear moves.
            const Vec2 goal = gear.GoalPos;
            EXPECT_FALSE(puzzle.PointerDown(static_cast<int>(i), {0, 0}, gear.Position));
            // The pointer stops 3 units beside the goal on both axes. The drop must snap the gear
            // onto the pin, and the position is then compared exactly.
            puzzle.PointerMove({goal.x + 3, goal.y - 3});
            const auto drop = puzzle.PointerUp(static_cast<int>(i), {100, 100});
            ASSERT_TRUE(drop);
            EXPECT_EQ(drop->outcome, GearDrop::Outcome::Pinned) << "level " << n << ", gear " << i;
            EXPECT_EQ(puzzle.Gears()[i].Position, goal) << "level " << n << ", gear " << i << " has no pin at its solution";
            // The insert fails for a pin that is already in the set, so two gears cannot share
            // one.
            EXPECT_TRUE(pinsUsed.insert(drop->pinId).second) << "level " << n;
            // The win is looked for here after each drop, so the next pass can tell whether the
            // board was won too early.
            puzzle.CheckWinCondition();
            ++loose;
        }
        EXPECT_TRUE(puzzle.IsCompleted()) << "level " << n;
        // Loose gears may stay equal or grow from level to level: 3, 4, 4 would pass, and 3, 4, 3
        // would fail at the third.
        EXPECT_GE(loose, looseBefore) << "level " << n << " has fewer loose gears than the level before";
        EXPECT_GT(loose, 0u) << "level " << n;
        looseBefore = loose;
    }
}

TEST(PuzzleLevels, EachDifferenceLiesInsideBothPictures) {
    const auto file = rw::minigames::ParseDifferenceLevels(
        rwtest::ReadFile(kMinigames / "Difference" / "DifferenceLevels.json"), "DifferenceLevels.json");
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->DifferenceLevels.empty());
    // The two copies, centred on their places, do not overlap: a point of one is in no other.
    EXPECT_GE(std::abs(file->PicturesPoses[1][0] - file->PicturesPoses[0][0]), file->PictureWidth);
    for (const auto& picture : file->DifferenceLevels) {
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->Items.empty()) << picture->Name << " could be ended only by a skip";
        // The set starts empty for each picture, so two pictures may use the same name for an
        // item.
        std::set<std::string> names;
        for (size_t k = 0; k < picture->Items.size(); ++k) {
            const auto& item = picture->Items[k];
            const auto& r = item.Rect;
            EXPECT_TRUE(names.insert(item.Name).second) << picture->Name << ": " << item.Name << " twice";
            // A rectangle may touch the border: with a width of 100, x 90 and w 10 pass, while x
            // 91 and w 10 do not.
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= file->PictureWidth &&
                        r.y + r.h <= file->PictureHeight)
                << picture->Name << ": " << item.Name << " reaches out of the picture";
            // Each item is compared with the earlier ones only, which covers every pair once.
            for (size_t j = 0; j < k; ++j) {
                const auto& o = picture->Items[j].Rect;
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching edges pass, such as x 0 with w 10 beside x 10.
                const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
                EXPECT_TRUE(apart) << picture->Name << ": " << item.Name << " covers " << picture->Items[j].Name;
            }
        }
    }
}



class LevelsContainer : public rwtest::OwnEngineTest {};

TEST_F(LevelsContainer, HoldsEveryShippedLevelOfEachKind) {
    const auto& shipped = rw::minigames::MiniGamesLevelsContainer::Shipped();
    using rw::minigames::EMinigameType;
    for (EMinigameType type : {EMinigameType::Pipes, EMinigameType::Difference, EMinigameType::Gears,
                               EMinigameType::InvisiblePainting}) {
        EXPECT_GE(shipped.LevelsCount(type), 6) << rw::minigames::MinigameTypeName(type);
    }
    EXPECT_EQ(shipped.LevelsCount(EMinigameType::Ruvureduv), 1);
    EXPECT_EQ(shipped.LevelsCount(EMinigameType::None), 0);
    // An entry can be empty, so the length of the list does not show that its levels were read.
    for (const auto& level : shipped.pipesLevelData) {
        EXPECT_TRUE(level);
    }
    for (const auto& level : shipped.paintingLevelsData) {
        EXPECT_TRUE(level);
    }
}

// A missing or broken level file leaves an empty entry, so the levels after it keep their
// numbers (the boards show level 0 for an empty entry).
TEST_F(LevelsContainer, AGapOrABrokenFileKeepsTheNumberingOfTheLevelsAfterIt) {
    const fs::path root = temp->path() / "assets";
    const fs::path pipes = root / "Data" / "Minigames" / "Pipes";
    fs::create_directories(pipes);
    const std::string level = R"({"Size": [3, 1], "Slots": [{"BoardPos": [0, 0], "SlotType": "Start"}]})";
    // Number 1 is left out, number 2 does not parse and number 3 is good. The list must have four
    // entries with the middle two empty.
    rwtest::WriteFile(pipes / "level_00.json", level);
    rwtest::WriteFile(pipes / "level_02.json", "{ not json");
    rwtest::WriteFile(pipes / "level_03.json", level);
    // This is good level text under a name without a number, and it must not add an entry.
    rwtest::WriteFile(pipes / "notes.json", level);
    // The root must be changed before LoadShipped, which reads the files below it.
    eng::Assets::SetRoot(root);
    log.Expect(eng::LogLevel::Error, "level_02");
    log.Expect(eng::LogLevel::Warning, "Asset not found");

    rw::minigames::MiniGamesLevelsContainer container;
    container.LoadShipped();
    ASSERT_EQ(container.pipesLevelData.size(), 4u);
    EXPECT_TRUE(container.pipesLevelData[0]);
    EXPECT_FALSE(container.pipesLevelData[1]);
    EXPECT_FALSE(container.pipesLevelData[2]);
    EXPECT_TRUE(container.pipesLevelData[3]);
    // The temporary root has no gears file, which must count as no levels.
    EXPECT_EQ(container.LevelsCount(rw::minigames::EMinigameType::Gears), 0);
}

} // namespace
