// The pipes puzzle's rules: openings and turns of the pieces, which cells take taps and drags,
// where a dropped piece lands, the scatter and the leak test.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/pipes/PipesModel.h"
#include "tests/support/Harness.h"

namespace {

using rw::minigames::CheckMatrix;
using rw::minigames::PipeDirection;
using rw::minigames::PipesLevelData;
using rw::minigames::PipesModel;
using rw::minigames::PipeSlotType;
using rw::minigames::SlotData;

// Drives the pipes puzzle through its public calls. A level description goes into ReloadFromData
// with a seeded generator, then taps (OnPointerClick closed by EndRotation) and drags (OnBeginDrag
// closed by OnEndDrag) change the board, and Completed tells whether it is won. Openings are
// compared as lists in the fixed order right, left, up, down, so an expected list must be written
// in that order. The last test takes the same steps on the shipped level files.
std::vector<PipeDirection> Openings(const rw::minigames::PipeMatrix& m) {
    std::vector<PipeDirection> out;
    for (PipeDirection d : {PipeDirection::Right, PipeDirection::Left, PipeDirection::Up, PipeDirection::Down}) {
        if (CheckMatrix(m, d)) {
            out.push_back(d);
        }
    }
    return out;
}

// Turns the piece at (x, y) by taps until it opens exactly as asked (at most four taps).
bool TurnUntil(PipesModel& model, int x, int y, std::vector<PipeDirection> openings) {
    // The openings are compared before each tap, so a piece that already fits is left alone. Four
    // quarter turns bring a piece back to where it began, so more taps could show nothing new.
    for (int tap = 0; tap < 4; ++tap) {
        if (Openings(model.Slot(x, y)->Matrix) == openings) {
            return true;
        }
        // A refused tap ends the attempt, as on a locked cell or a board that is already won.
        if (!model.OnPointerClick(x, y)) {
            return false;
        }
        // The model refuses the next tap until this turn is ended.
        model.EndRotation(x, y);
    }
    // The loop compares before it taps, so the result of the fourth tap is compared here.
    return Openings(model.Slot(x, y)->Matrix) == openings;
}

// The members are built anew for each test, so neither the board nor the state of the generator
// passes from one test to the next.
class Pipes : public ::testing::Test {
protected:
    void TearDown() override { log.CheckUnexpected(); }
    rwtest::LogCapture log;
    // A constant seed, so that the scatter draws the same numbers on every run.
    eng::Random random{7};
    PipesModel model;
};

TEST_F(Pipes, MatrixTurnsClockwiseAndFollowsTheAngle) {
    using rw::minigames::BaseMatrix;
    using rw::minigames::RotateMatrix;
    EXPECT_EQ(Openings(RotateMatrix(BaseMatrix(PipeSlotType::Start))), (std::vector{PipeDirection::Down}));
    // One clockwise turn takes down to left and left to up, so the corner's base opens down and
    // left.
    EXPECT_EQ(Openings(RotateMatrix(BaseMatrix(PipeSlotType::Corner))),
              (std::vector{PipeDirection::Left, PipeDirection::Up}));
    struct Case {
        float angle;
        int turns;
    };
    // In these cases the count is 5 less one for each 90 degrees of the angle, brought into 0 to
    // 270 first: 90 gives 4, and -90 counts as 270 and gives 2. Five turns equal one, so a piece
    // at angle 0 stands one turn away from its base matrix.
    for (const Case c : {Case{0.0f, 5}, Case{90.0f, 4}, Case{180.0f, 3}, Case{270.0f, 2}, Case{-90.0f, 2},
                         Case{-270.0f, 4}, Case{360.0f, 5}}) {
        EXPECT_EQ(rw::minigames::UpdateMatrixTurns(c.angle), c.turns) << c.angle;
    }
}

TEST_F(Pipes, FourTapsRotateAPipeToIdentity) {
    for (const PipeSlotType type : {PipeSlotType::Line, PipeSlotType::Corner, PipeSlotType::Cross, PipeSlotType::Triple}) {
        // Between two locked cells in a single row the piece leaks however it is turned. The board
        // is therefore never won, and no tap is refused for that reason.
        PipesLevelData level{3, 1, {{0, 0, PipeSlotType::Locked}, {1, 0, type}, {2, 0, PipeSlotType::Locked}}};
        model.ReloadFromData(level, random);
        // This is a copy of the cell, because the taps below change the cell itself.
        const auto before = *model.Slot(1, 0);
        for (int tap = 0; tap < 4; ++tap) {
            ASSERT_TRUE(model.OnPointerClick(1, 0));
            EXPECT_FALSE(model.OnPointerClick(1, 0)) << "a tap during a turn does nothing";
            model.EndRotation(1, 0);
            // A cross has the same matrix after a quarter turn, so only the other kinds must
            // differ after the first tap.
            if (tap == 0 && type != PipeSlotType::Cross) {
                EXPECT_NE(model.Slot(1, 0)->Matrix, before.Matrix) << rw::minigames::PipeSlotTypeName(type);
            }
        }
        EXPECT_EQ(model.Slot(1, 0)->Matrix, before.Matrix) << rw::minigames::PipeSlotTypeName(type);
        // The angle is not wrapped: four taps take off 360 degrees, so a piece at 0 ends at -360
        // with its old matrix.
        EXPECT_FLOAT_EQ(model.Slot(1, 0)->Angle, before.Angle - 360.0f);
    }
}

TEST_F(Pipes, StartEndAndLockedIgnoreTapsAndFixedPiecesDoNotDrag) {
    // An entry gives x, y, the kind, the angle and a flag for scattering the piece on load. The
    // line leaves the flag out and is therefore fixed.
    PipesLevelData level{4, 1, {{0, 0, PipeSlotType::Start, 90.0f}, {1, 0, PipeSlotType::Line},
                                {2, 0, PipeSlotType::Locked}, {3, 0, PipeSlotType::End, 90.0f}}};
    model.ReloadFromData(level, random);
    EXPECT_FALSE(model.OnPointerClick(0, 0));
    EXPECT_FALSE(model.OnPointerClick(3, 0));
    EXPECT_FALSE(model.OnPointerClick(2, 0));
    EXPECT_FALSE(model.OnBeginDrag(1, 0)) << "a fixed piece of a movable kind stays in its cell";
    EXPECT_TRUE(model.OnPointerClick(1, 0)) << "but it turns";
}

TEST_F(Pipes, LeakTestFollowsEveryOpening) {
    // Start opens right at 90 degrees, End opens left at 90 degrees: they meet.
    model.ReloadFromData({2, 1, {{0, 0, PipeSlotType::Start, 90.0f}, {1, 0, PipeSlotType::End, 90.0f}}}, random);
    EXPECT_TRUE(model.Completed());
    // At 0 degrees the start opens toward the border below.
    model.ReloadFromData({2, 1, {{0, 0, PipeSlotType::Start, 0.0f}, {1, 0, PipeSlotType::End, 90.0f}}}, random);
    EXPECT_FALSE(model.Completed());
    // Toward an empty cell or a locked one.
    for (const PipeSlotType between : {PipeSlotType::Empty, PipeSlotType::Locked}) {
        model.ReloadFromData({3, 1, {{0, 0, PipeSlotType::Start, 90.0f}, {1, 0, between}, {2, 0, PipeSlotType::End, 90.0f}}},
                             random);
        EXPECT_FALSE(model.Completed()) << rw::minigames::PipeSlotTypeName(between);
    }
    // A line between them wins once it lies across, on the tap that makes it so.
    model.ReloadFromData({3, 1, {{0, 0, PipeSlotType::Start, 90.0f}, {1, 0, PipeSlotType::Line}, {2, 0, PipeSlotType::End, 90.0f}}},
                         random);
    // The line may already lie across after the load. The board is then won and would refuse the
    // taps.
    if (!model.Completed()) {
        ASSERT_TRUE(TurnUntil(model, 1, 0, {PipeDirection::Right, PipeDirection::Left}));
    }
    EXPECT_TRUE(model.Completed());
    EXPECT_FALSE(model.OnPointerClick(1, 0)) << "a won board takes no taps";
}

// Columns 0 and 3 of rows 1..2 are the trays; the line at (1, 1) is removable.
PipesLevelData TrayLevel() {
    // Each cell is listed as locked first, and a later entry for the same cell takes its place.
    // The pieces must therefore be pushed after the loop.
    PipesLevelData level{4, 4, {}};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            level.Slots.push_back({x, y, PipeSlotType::Locked});
        }
    }
    level.Slots.push_back({1, 0, PipeSlotType::Start, 0.0f});  // base right, turned once: opens below
    // The flag at the end makes the load empty (1, 1) and move the line into a tray.
    level.Slots.push_back({1, 1, PipeSlotType::Line, 0.0f, true});
    // Rows count downward, so the start in row 0 and the end in row 2 both open onto the line's
    // cell in row 1.
    level.Slots.push_back({1, 2, PipeSlotType::End, 0.0f});  // base left, turned once: opens above
    return level;
}

TEST_F(Pipes, ScatteredPieceIsDraggedBackToItsCell) {
    model.ReloadFromData(TrayLevel(), random);
    // With the line away, the start and the end both open onto an empty cell.
    ASSERT_FALSE(model.Completed());
    EXPECT_EQ(model.Slot(1, 1)->SlotType, PipeSlotType::Empty);
    int trayX = -1;
    int trayY = -1;
    // The generator picks the tray cell, so the line has to be looked for. The level has just one,
    // so a single match is enough.
    for (const auto& slot : model.Slots()) {
        if (slot.SlotType == PipeSlotType::Line) {
            trayX = slot.X;
            trayY = slot.Y;
        }
    }
    ASSERT_TRUE(trayX == 0 || trayX == 3) << "scattered into a tray";
    EXPECT_TRUE(trayY == 1 || trayY == 2);
    // The pieces left in the trays leak like any other.
    ASSERT_TRUE(model.OnBeginDrag(trayX, trayY));
    EXPECT_FALSE(model.OnPointerClick(trayX, trayY)) << "a tap during a drag does nothing";
    // Dropped far from every cell: still the nearest free drop cell, here its own cell wins
    // when released on top of it.
    const auto* landed = model.OnEndDrag(trayX, trayY, static_cast<float>(trayX) + 0.1f, static_cast<float>(trayY));
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->X, trayX);
    EXPECT_EQ(landed->Y, trayY);
    // Released near (1, 1): lands there, loses nothing of its angle.
    const float angle = landed->Angle;
    ASSERT_TRUE(model.OnBeginDrag(trayX, trayY));
    // The point is about 0.36 away from (1, 1) and about 1.3 from the nearest tray cell, so (1, 1)
    // is the nearest free one.
    landed = model.OnEndDrag(trayX, trayY, 1.3f, 0.8f);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->X, 1);
    EXPECT_EQ(landed->Y, 1);
    EXPECT_FLOAT_EQ(landed->Angle, angle);
    // A drop moves the piece, so the cell it left must be empty or the line would be on the board
    // twice.
    EXPECT_EQ(model.Slot(trayX, trayY)->SlotType, PipeSlotType::Empty);
    // If the line already stands upright when it lands, the board is won at once and there is
    // nothing to turn.
    if (!model.Completed()) {
        ASSERT_TRUE(TurnUntil(model, 1, 1, {PipeDirection::Up, PipeDirection::Down}));
    }
    EXPECT_TRUE(model.Completed());
}

TEST_F(Pipes, DropNeverLandsOnAnOccupiedCell) {
    PipesLevelData level = TrayLevel();
    level.Slots.push_back({2, 1, PipeSlotType::Corner, 0.0f, true});
    model.ReloadFromData(level, random);
    std::vector<std::pair<int, int>> pieces;
    for (const auto& slot : model.Slots()) {
        // Start, end, locked and empty cells are not of a movable kind, which leaves the line and
        // the corner.
        if (rw::minigames::IsMovableKind(slot.SlotType)) {
            pieces.emplace_back(slot.X, slot.Y);
        }
    }
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_TRUE(model.OnBeginDrag(pieces[0].first, pieces[0].second));
    // Released exactly on the other piece, at distance zero, so only the rule about occupied cells
    // can send it elsewhere.
    const auto* landed = model.OnEndDrag(pieces[0].first, pieces[0].second, static_cast<float>(pieces[1].first),
                                         static_cast<float>(pieces[1].second));
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(landed->X == pieces[1].first && landed->Y == pieces[1].second);
    // The piece that was already there must not be overwritten.
    EXPECT_TRUE(rw::minigames::IsMovableKind(model.Slot(pieces[1].first, pieces[1].second)->SlotType));
}

TEST_F(Pipes, ScatterStopsWhenTheDropCellsRunOut) {
    log.ExpectWarning("pipes: no free drop cell left for the piece at [1,1]; the scatter stops");
    // (0, 1) is the only drop cell; two pieces are to be scattered.
    PipesLevelData level{3, 3, {}};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            level.Slots.push_back({x, y, PipeSlotType::Locked});
        }
    }
    // The line at (1, 0) takes (0, 1), and the one at (1, 1) then finds nothing free, because the
    // fixed corner fills the other tray cell, (2, 1).
    level.Slots.push_back({1, 0, PipeSlotType::Line, 0.0f, true});
    level.Slots.push_back({1, 1, PipeSlotType::Line, 0.0f, true});
    level.Slots.push_back({2, 1, PipeSlotType::Corner});
    model.ReloadFromData(level, random);
    EXPECT_EQ(log.Count("no free drop cell"), 1);
    EXPECT_EQ(model.Slot(0, 1)->SlotType, PipeSlotType::Line);
    EXPECT_EQ(model.Slot(1, 0)->SlotType, PipeSlotType::Empty);
    EXPECT_EQ(model.Slot(1, 1)->SlotType, PipeSlotType::Line) << "the piece without a place stays";
}

TEST_F(Pipes, RestartGivesANewArrangement) {
    PipesLevelData level = TrayLevel();
    for (int y = 1; y < 3; ++y) {
        level.Slots.push_back({2, y, PipeSlotType::Corner});
    }
    model.ReloadFromData(level, random);
    // Writes the kind and the whole degrees of each cell in board order, so a piece that moved to
    // another cell or turned by a quarter changes the text.
    auto arrangement = [this] {
        std::string text;
        for (const auto& slot : model.Slots()) {
            text += std::to_string(static_cast<int>(slot.SlotType)) + ":" + std::to_string(static_cast<int>(slot.Angle)) + " ";
        }
        return text;
    };
    const std::string first = arrangement();
    bool changed = false;
    // A restart may by chance repeat the first arrangement, so up to eight are tried and one
    // difference is enough. The generator is not seeded again and goes on with its sequence.
    for (int k = 0; k < 8 && !changed; ++k) {
        model.RestartMinigame(random);
        changed = arrangement() != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(Pipes, EmptyLevelIsWonAndSkipWins) {
    // A level without cells has no opening that could leak.
    model.ReloadFromData({}, random);
    EXPECT_TRUE(model.Completed());
    model.ReloadFromData(TrayLevel(), random);
    // A skip wins with the line still in its tray, and Skipped tells this from a solved board.
    model.SkipMinigame();
    EXPECT_TRUE(model.Completed());
    EXPECT_TRUE(model.Skipped());
}

TEST_F(Pipes, ParsesALevelFileAndRefusesABrokenOne) {
    const auto level = rw::minigames::ParsePipesLevel(
        R"({"Size":[3,2],"Slots":[{"BoardPos":[1,0],"SlotType":"Corner","Rotation":-90,"RemoveOnLoad":true}]})", "t");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->SizeX, 3);
    EXPECT_EQ(level->SizeY, 2);
    ASSERT_EQ(level->Slots.size(), 1u);
    EXPECT_EQ(level->Slots[0].SlotType, PipeSlotType::Corner);
    EXPECT_FLOAT_EQ(level->Slots[0].Rotation, -90.0f);
    EXPECT_TRUE(level->Slots[0].RemoveOnLoad);

    log.ExpectError("pipes level 'broken'");
    // Elbow is not a slot kind, and the second text has no Size. Either one refuses the whole
    // level instead of giving a part of it.
    EXPECT_FALSE(rw::minigames::ParsePipesLevel(R"({"Size":[3,2],"Slots":[{"BoardPos":[1,0],"SlotType":"Elbow"}]})", "broken"));
    EXPECT_FALSE(rw::minigames::ParsePipesLevel(R"({"Slots":[]})", "broken"));
}

} // namespace

namespace {

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every shipped board loads without a warning and not solved; putting each scattered piece back
// where the level had it and turning every piece to the level's angle solves it. This also holds
// the level tool's idea of the openings to the game's.
TEST_F(Pipes, ShippedLevelsAreSolvedByTheirOwnLayout) {
    using rw::minigames::BaseMatrix;
    using rw::minigames::RotateMatrix;
    const std::filesystem::path folder = std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Data/Minigames/Pipes";
    int count = 0;
    // The numbers run from level_00 upward, and the first missing one ends the loop, so a level
    // behind a gap would not be reached.
    for (int k = 0;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", k);
        if (!std::filesystem::exists(folder / name)) {
            break;
        }
        ++count;
        const auto level = rw::minigames::ParsePipesLevel(ReadText(folder / name), name);
        ASSERT_TRUE(level) << name;
        model.ReloadFromData(*level, random);
        ASSERT_FALSE(model.Completed()) << name;
        for (const SlotData& entry : level->Slots) {
            if (!entry.RemoveOnLoad) {
                continue;
            }
            // The trays (the first and last columns) hold only scattered pieces.
            const rw::minigames::PipeCell* loose = nullptr;
            // The first piece of the right kind will do, because pieces of one kind differ only in
            // their angle, and that is set further down.
            for (const auto& slot : model.Slots()) {
                if (!loose && (slot.X == 0 || slot.X == level->SizeX - 1) && slot.SlotType == entry.SlotType) {
                    loose = &slot;
                }
            }
            ASSERT_NE(loose, nullptr) << name;
            // The place is copied out, because the drop empties the cell that loose points at.
            const int x = loose->X;
            const int y = loose->Y;
            ASSERT_TRUE(model.OnBeginDrag(x, y)) << name;
            const auto* landed = model.OnEndDrag(x, y, static_cast<float>(entry.X), static_cast<float>(entry.Y));
            ASSERT_NE(landed, nullptr);
            EXPECT_EQ(landed->X, entry.X) << name;
            EXPECT_EQ(landed->Y, entry.Y) << name;
        }
        // Turning starts only when the scattered pieces are back, because the pieces are now found
        // by the cells the level gives them.
        for (const SlotData& entry : level->Slots) {
            if (!rw::minigames::IsMovableKind(entry.SlotType)) {
                continue;
            }
            auto wanted = BaseMatrix(entry.SlotType);
            // An entry at 90 degrees gets four turns and so wants its base openings; one at 0 gets
            // five, which is the same as one.
            for (int t = rw::minigames::UpdateMatrixTurns(entry.Rotation); t > 0; --t) {
                wanted = RotateMatrix(wanted);
            }
            // The board can be won before the last entry, for instance when a line lies across at
            // 180 degrees instead of 0. The remaining pieces then refuse taps and are skipped.
            if (!model.Completed()) {
                EXPECT_TRUE(TurnUntil(model, entry.X, entry.Y, Openings(wanted))) << name;
            }
        }
        EXPECT_TRUE(model.Completed()) << name;
    }
    // With a wrong folder the loop would end at once and check nothing, so at least one level must
    // have been found.
    EXPECT_GE(count, 1);
}

} // namespace
