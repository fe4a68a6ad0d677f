// The obstacles' data file, and the obstacle strategy played on the game's own board (the
// board harness) with a small map: two areas side by side and a gate between them (see
// tests/data/maps/obstacles/two_areas.txt). The HUD's side (the pop-up's button, the item
// dock's flight, the minigame window, the move button, the mini-map) is played by raising the
// events those widgets raise.

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/SimpleArrow.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/ObstaclesData.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

namespace fs = std::filesystem;
namespace Keys = rw::core::EventKeys;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::profile::BoardPos;
using rw::profile::ItemType;
using rw::rules::ObstaclesData;
using rw::rules::ObstaclesStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;

// ---------------------------------------------------------------- the data file

TEST(ObstaclesDataTest, ReadsEveryElementAndSkipsWhatIsMalformedWithAWarning) {
    rwtest::LogCapture log;
    log.ExpectWarning("without 'itemName'");
    log.ExpectWarning("skipped the effect entry 'Bad 0,5 0 l 0 0'");
    log.ExpectWarning("skipped the effect entry 'Short 1 2'");
    // A comma decimal point in the process locale changes nothing: numbers are written with '.'.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto types = ObstaclesData::Parse(R"(<Obstacles>
        <Obstacle type="lians" required="Item" itemName="OB_machete" unlockSound="cut"
                  particles="A 0.5 -1.25 l 2 3/B 1 2 u 0 0/C 0 0 b 0 0/Bad 0,5 0 l 0 0/Short 1 2"/>
        <Other type="lians" required="Puzzle" itemName="x" unlockSound="" particles=""/>
        <Obstacle type="rockfall" required="Item" unlockSound="" particles=""/>
        <Obstacle type="lians" required="Puzzle" itemName="OB_file" unlockSound="" particles=" "/>
    </Obstacles>)");
    std::setlocale(LC_NUMERIC, saved.c_str());

    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].Type, "lians");
    EXPECT_EQ(types[0].ItemName, "OB_machete");
    EXPECT_EQ(types[0].UnlockSound, "cut");
    ASSERT_EQ(types[0].Particles.size(), 3u);
    const auto& a = types[0].Particles[0];
    EXPECT_EQ(a.Name, "A");
    EXPECT_FLOAT_EQ(a.X, 0.5f);
    EXPECT_FLOAT_EQ(a.Y, -1.25f);
    EXPECT_FLOAT_EQ(a.Xf, 2.0f);
    EXPECT_FLOAT_EQ(a.Yf, 3.0f);
    // Phases: l locked only, u opened only, anything else both.
    const std::vector<std::pair<bool, bool>> phases = {{true, false}, {false, true}, {true, true}};
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(types[0].Particles[i].Locked, phases[i].first) << i;
        EXPECT_EQ(types[0].Particles[i].Unlocked, phases[i].second) << i;
    }
    EXPECT_EQ(types[1].Required, "Puzzle");
    EXPECT_TRUE(types[1].Particles.empty());
    log.CheckUnexpected();
}

TEST(ObstaclesDataTest, NumbersAreWholeTextsWithAPoint) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"0.5", true}, {"-3", true}, {"+2.25", true}, {"1e2", true}, {"0,5", false},
        {"", false},   {"1.5x", false}, {" 1", false}, {"nan", false}, {"inf", false},
    };
    for (const auto& [text, ok] : cases) {
        EXPECT_EQ(ObstaclesData::ParseFloat(text).has_value(), ok) << text;
    }
}

TEST(ObstaclesDataTest, TheShippedFileNamesAnItemKindForEveryType) {
    rwtest::LogCapture log;
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    const auto types = ObstaclesData::Load();
    EXPECT_EQ(types.size(), 6u);
    for (const auto& type : types) {
        EXPECT_NE(rw::profile::GameData::GetInventoryItemByString(type.ItemName), ItemType::None) << type.Type;
        EXPECT_EQ(type.Required, "Item") << type.Type;
    }
    log.CheckUnexpected();
}

// ---------------------------------------------------------------- on the board

class ObstaclesBoardTest : public rwtest::OwnEngineTest {
protected:
    static constexpr int Gate = 1;

    static fs::path MapFile() { return fs::path(RUNEWICK_TEST_DATA) / "maps" / "obstacles" / "two_areas.tmx"; }

    void SetUp() override {
        OwnEngineTest::SetUp();
        Start(MapFile());
        // The item dock listens to the item's use; the test lands the item for it (ItemArrives).
        EventManager::OnObstacleItemUsedEvent +=
            rw::core::MethodContainer(&EventManager::OnObstacleItemUsedEvent, [](const EventDataPtr&) {});
    }
    void Start(const fs::path& map, int level = BoardSimOptions{}.level) {
        BoardSimOptions options;
        options.mapFile = map.string();
        options.level = level;
        options.fast = false;
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<ObstaclesStrategy*>(strategy.get())) {
                obstacles = own;
            }
        }
        ASSERT_NE(obstacles, nullptr);
        for (auto* channel : {&EventManager::OnShowObstaclePopupEvent, &EventManager::OnHideObstaclePopupEvent,
                              &EventManager::OnShowObstacleMoveButtonEvent, &EventManager::OnAreaUnlockedEvent,
                              &EventManager::OnObstacleWasUnlockedEvent, &EventManager::OnOpenFormNeededEvent}) {
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr& data) {
                bus.push_back({name, data});
            });
        }
    }
    void TearDown() override {
        obstacles = nullptr;
        sim.reset();
        rw::rules::MatchStrategy::SetTutorialGate({});
        OwnEngineTest::TearDown();
    }

    rw::board::MatchBoard& Board() { return *sim->Board(); }
    rw::profile::UserData& Player() { return *Board().Session().Player(); }
    rw::profile::ObstacleUnlockingData& Record() { return Board().MatchBoardData().ObstaclesData[Gate]; }
    Cell& At(int x, int y) { return *Board().GetCell(x, y); }
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }

    std::vector<EventDataPtr> Bus(const std::string& name) const {
        std::vector<EventDataPtr> found;
        for (const auto& [channel, data] : bus) {
            if (channel == name) {
                found.push_back(data);
            }
        }
        return found;
    }

    // The pop-up's button: the item is used on the gate.
    void UseItem(const std::string& item) {
        auto data = std::make_shared<EventData>("OnObstacleItemUsedEvent");
        data->Set(Keys::itemName, item);
        data->Set(Keys::obstacleId, Gate);
        data->Set(Keys::handled_by_obstacle, true);
        EventManager::Current().CallOnObstacleItemUsedEvent(data);
    }
    // The item dock: its flight has reached the gate.
    void ItemArrives() {
        auto data = std::make_shared<EventData>("OnPlayObstacleUnlockAnimEvent");
        data->Set(Keys::obstacleId, Gate);
        EventManager::Current().CallOnPlayObstacleUnlockAnimEvent(data);
    }
    // The whole opening with the cogs: given, used on the gate, flown there, the sequence played.
    void OpenGateWithCogs() {
        Player().AddObstacleItem(ItemType::OB_cogs, 1);
        UseItem("OB_cogs");
        ItemArrives();
        Wait(2.0f);
    }
    void Hover(int x, int y) {
        Board().SetBoardValue(BoardValueType::BVT_OnCellMouseEnter, 0, 0, BoardPos{x, y});
        Wait(0.05f);
    }
    bool AreaShown(int area) {
        const rw::board::CellGrid grid = Board().Cells();
        for (size_t i = 0; i < grid.count; ++i) {
            const Cell* cell = grid.cells[i];
            if (cell && cell->AreaIndex == area && (cell->Locked || !cell->Visible)) {
                return false;
            }
        }
        return true;
    }
    void ExpectOpened() {
        EXPECT_TRUE(Record().Unlocked);
        EXPECT_FALSE(Record().Unlocking);
        EXPECT_FALSE(Record().BlockedByMinigame);
        EXPECT_FALSE(Record().LockedButton);
        EXPECT_TRUE(AreaShown(1));
        EXPECT_EQ(Bus("OnObstacleWasUnlockedEvent").size(), 1u);
        EXPECT_TRUE(Bus("OnOpenFormNeededEvent").empty());
        EXPECT_EQ(Board().MatchBoardData().ActiveArea, 1);
    }

    std::unique_ptr<BoardSim> sim;
    ObstaclesStrategy* obstacles = nullptr;
    std::vector<std::pair<std::string, EventDataPtr>> bus;
};

TEST_F(ObstaclesBoardTest, TheGateIsBuiltFromItsLayerAndTheDataFileWithItsPadlockShown) {
    const auto& gate = Record();
    EXPECT_EQ(gate.Type, "pulldowngate");
    EXPECT_EQ(gate.Item, "OB_cogs");
    EXPECT_EQ(gate.Required, "Item");
    EXPECT_EQ(gate.CellPosWithType, (BoardPos{10, 1}));
    EXPECT_EQ(gate.Cells.size(), 7u); // the body's six and the fringe
    EXPECT_EQ(gate.ConnectedAreas, (std::set<int>{0, 1}));
    EXPECT_EQ(gate.UnlockedFromArea, 0);
    EXPECT_EQ(gate.Center, (BoardPos{10, 2}));
    ASSERT_TRUE(gate.LockedButton);
    EXPECT_TRUE(gate.LockedButton.Get()->activeSelf());
    // The body is out of play, the fringe's cell is not; the second area waits, hidden.
    EXPECT_FALSE(At(10, 2).Enabled);
    EXPECT_TRUE(At(10, 2).DisabledByObstacle);
    EXPECT_TRUE(At(9, 1).Enabled);
    EXPECT_TRUE(At(9, 1).IsChip());
    EXPECT_TRUE(At(13, 2).Locked);
    EXPECT_FALSE(At(13, 2).Visible);
    EXPECT_EQ(obstacles->GetObstacleIdByCell(&At(11, 3)), Gate);
    EXPECT_EQ(obstacles->GetObstacleIdByCell(&At(5, 5)), -1);
}

// The map's one edge layer frames both areas; the second area's frame waits hidden with it.
TEST_F(ObstaclesBoardTest, TheSecondAreasFrameShowsOnlyOnceTheGateOpens) {
    const auto frameShown = [this](int x, int y) {
        const Cell& cell = At(x, y);
        EXPECT_FALSE(cell.BorderObjects.empty()) << x << "," << y << " is an edge position";
        for (const auto& ref : cell.BorderObjects) {
            if (const eng::GameObject* art = ref.Get(); art && art->activeInHierarchy()) {
                return true;
            }
        }
        return false;
    };
    // Left of and below area 0; right of and below area 1.
    const std::vector<std::pair<int, int>> first = {{0, 3}, {5, 7}}, second = {{18, 3}, {14, 7}};
    for (const auto& [x, y] : first) {
        EXPECT_TRUE(frameShown(x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : second) {
        EXPECT_FALSE(frameShown(x, y)) << x << "," << y;
    }
    OpenGateWithCogs();
    for (const auto& [x, y] : second) {
        EXPECT_TRUE(frameShown(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(frameShown(0, 3));
}

TEST_F(ObstaclesBoardTest, AnItemOpensTheGateAndTheCameraMovesIntoTheArea) {
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    const auto closed = At(10, 2).CellObject.Get()->GetComponent<eng::SpriteRenderer>()->sprite;
    UseItem("OB_cogs");
    // Unlocked in the level data at once, the item spent; shown only once the sequence ends.
    EXPECT_TRUE(Record().Unlocked);
    EXPECT_FALSE(At(13, 2).Locked);
    EXPECT_EQ(Player().ObstacleItems[ItemType::OB_cogs], 0);
    ASSERT_EQ(Bus("OnAreaUnlockedEvent").size(), 1u);
    EXPECT_TRUE(Bus("OnAreaUnlockedEvent")[0]->Has(Keys::setcurrent));
    ItemArrives();
    Wait(2.0f);
    ExpectOpened();
    const auto opened = At(10, 2).CellObject.Get()->GetComponent<eng::SpriteRenderer>()->sprite;
    EXPECT_NE(opened.texture, closed.texture);
    EXPECT_EQ(opened.rect.x, closed.rect.x);
    EXPECT_EQ(opened.rect.y, closed.rect.y);
}

// The gate's type has a minigame (gears); the board harness has no minigame window (its
// obstacles know of no puzzle level), so whatever the player's minigame list holds, no level
// is left and the gate opens at once, leaving the list as it was. The road to the puzzle is
// tests/minigames/MinigameRoadTest.cpp.
TEST_F(ObstaclesBoardTest, AMinigameTypeOpensAtOnceWhateverTheMinigameList) {
    const std::vector<std::vector<int>> lists = {{}, {0}, {0, 0, 0, 0, 0}, {3, 3, 99, 3, 3}};
    for (const auto& list : lists) {
        SCOPED_TRACE(testing::PrintToString(list));
        TearDown();
        bus.clear();
        SetUp();
        Player().MinigamesLevels = list;
        OpenGateWithCogs();
        ExpectOpened();
        EXPECT_EQ(Player().MinigamesLevels, list);
    }
}

TEST_F(ObstaclesBoardTest, AnItemNameOfNoItemKindOpensNothingAndSpendsNothing) {
    log.ExpectWarning("no item kind named 'OB_nothing'");
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    UseItem("OB_nothing");
    Wait(1.0f);
    EXPECT_FALSE(Record().Unlocked);
    EXPECT_TRUE(At(13, 2).Locked);
    EXPECT_EQ(Player().ObstacleItems[ItemType::OB_cogs], 1);
    EXPECT_TRUE(Bus("OnAreaUnlockedEvent").empty());
    EXPECT_FALSE(obstacles->PopupBlocked());
}

TEST_F(ObstaclesBoardTest, AWonPuzzleAndThePortalRequestFinishTheGate) {
    auto won = std::make_shared<EventData>("OnCompletePuzzleEvent");
    won->Set(Keys::id, Gate);
    Record().Unlocked = true;
    EventManager::Current().CallOnCompletePuzzleEvent(won);
    Wait(2.0f);
    ExpectOpened();

    TearDown();
    bus.clear();
    SetUp();
    Record().Unlocked = true;
    Board().SetBoardValue(BoardValueType::BVT_UnlockObstacle, -1, 0, BoardPos{11, 2});
    Wait(2.0f);
    ExpectOpened();
}

TEST_F(ObstaclesBoardTest, AClosedMinigameOpensTheArtButKeepsTheAreaHidden) {
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    UseItem("OB_cogs");
    Record().BlockedByMinigame = true; // as the minigame window does when it opens
    auto closed = std::make_shared<EventData>("OnMinigameCanceled");
    closed->Set(Keys::id, Gate);
    EventManager::Current().CallOnMinigameCanceled(closed);
    Wait(2.0f);
    EXPECT_TRUE(Record().Unlocked);
    EXPECT_TRUE(Record().BlockedByMinigame);
    // Unlocked and flagged visible in the level data, but its art is not drawn.
    EXPECT_FALSE(At(13, 2).Locked);
    ASSERT_TRUE(At(13, 2).BaseTileObject);
    EXPECT_FALSE(At(13, 2).BaseTileObject.Get()->activeSelf());
    EXPECT_EQ(Board().MatchBoardData().ActiveArea, 0);
    // The mini-map cannot reach the area; its own opening area it can.
    auto click = std::make_shared<EventData>("OnAreaClickedEvent");
    click->Set(Keys::area, 1);
    EventManager::Current().CallOnAreaClickedEvent(click);
    Wait(2.0f);
    EXPECT_EQ(Board().MatchBoardData().ActiveArea, 0);
    // The move button: no minigame level is left, so the gate unblocks and the camera moves.
    Player().MinigamesLevels = {0, 0, 0, 0, 0};
    auto press = std::make_shared<EventData>("OnObstacleMoveButtonClickedEvent");
    press->Set(Keys::obstacleId, Gate);
    EventManager::Current().CallOnObstacleMoveButtonClickedEvent(press);
    Wait(2.0f);
    EXPECT_FALSE(Record().BlockedByMinigame);
    EXPECT_EQ(Board().MatchBoardData().ActiveArea, 1);
    EXPECT_TRUE(Bus("OnOpenFormNeededEvent").empty());
}

TEST_F(ObstaclesBoardTest, HoveringTheLockedGateAsksForThePopupAndTheOpenedOneForTheMoveButton) {
    Hover(10, 2);
    ASSERT_EQ(Bus("OnShowObstaclePopupEvent").size(), 1u);
    EXPECT_EQ(Bus("OnShowObstaclePopupEvent")[0]->Get<int>(Keys::obstacleId), Gate);
    Hover(11, 3); // the same obstacle does not reopen it
    EXPECT_EQ(Bus("OnShowObstaclePopupEvent").size(), 1u);
    Hover(9, 1); // the fringe: accessible, no pop-up
    EXPECT_EQ(Bus("OnHideObstaclePopupEvent").size(), 1u);
    EXPECT_FALSE(obstacles->PopupVisible());

    OpenGateWithCogs();
    // Back in the first area, the opened gate offers the move button at its centre cell.
    Board().MoveCameraToArea(0, false, 0.0f);
    Wait(6.0f);
    Hover(10, 2);
    ASSERT_EQ(Bus("OnShowObstacleMoveButtonEvent").size(), 1u);
    const EventDataPtr button = Bus("OnShowObstacleMoveButtonEvent")[0];
    const eng::Vec3 camera = Board().GetBoardPos();
    EXPECT_NEAR(button->Get<float>(Keys::x), 100.0f * (0.62f * 10 - 0.31f) - camera.x, 0.01f);
    EXPECT_NEAR(button->Get<float>(Keys::y), 100.0f * (-0.62f * 2 - 0.62f) - camera.y, 0.01f);
    EXPECT_TRUE(obstacles->MoveButtonVisible());
    EXPECT_EQ(Bus("OnShowObstaclePopupEvent").size(), 1u);
}

// While a tutorial step blocks the obstacles, hovering asks for neither the pop-up of the
// locked gate nor the move button of the opened one; once it lets go, both come back.
TEST_F(ObstaclesBoardTest, WhileATutorialBlocksTheObstaclesNoPopupOrMoveButtonShows) {
    bool blocked = true;
    rw::rules::TutorialGate gate;
    gate.obstaclesIsBlocked = [&blocked] { return blocked; };
    rw::rules::MatchStrategy::SetTutorialGate(gate);

    Hover(10, 2);
    EXPECT_TRUE(Bus("OnShowObstaclePopupEvent").empty());
    EXPECT_FALSE(obstacles->PopupVisible());
    EXPECT_EQ(obstacles->CurrentPopupId(), 0);
    blocked = false;
    Hover(10, 2);
    EXPECT_EQ(Bus("OnShowObstaclePopupEvent").size(), 1u);

    OpenGateWithCogs();
    Board().MoveCameraToArea(0, false, 0.0f);
    Wait(6.0f);
    blocked = true;
    Hover(10, 2);
    EXPECT_TRUE(Bus("OnShowObstacleMoveButtonEvent").empty());
    EXPECT_FALSE(obstacles->MoveButtonVisible());
    blocked = false;
    Hover(10, 2);
    EXPECT_EQ(Bus("OnShowObstacleMoveButtonEvent").size(), 1u);
}

// Using the item takes the interface's clicks away for 2 s, while the camera goes to the gate.
// Clicks a tutorial took away stay away, and a level left within the 2 s gives them back.
TEST_F(ObstaclesBoardTest, UsingTheItemSwitchesTheInterfacesClicksOffForTwoSeconds) {
    ASSERT_NE(Board().GetCanvas(), nullptr);
    auto* clicks = Board().GetCanvas()->gameObject().AddComponent<eng::GraphicRaycaster>();
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    const int used = sim->Frames();
    UseItem("OB_cogs");
    EXPECT_FALSE(clicks->enabled());
    while (!clicks->enabled() && sim->Frames() - used < 600) {
        Wait(BoardSim::FrameStep);
    }
    // Seen a few frames late at most: each wait first lets the board come to rest.
    const float back = static_cast<float>(sim->Frames() - used) * BoardSim::FrameStep;
    EXPECT_GE(back, 2.0f - 1e-3f);
    EXPECT_LE(back, 2.1f);

    struct Case {
        bool offBefore; // a tutorial step has switched them off
        bool leave;     // the level is left before the 2 s are over
        bool onAfter;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.offBefore << c.leave);
        TearDown();
        bus.clear();
        SetUp();
        clicks = Board().GetCanvas()->gameObject().AddComponent<eng::GraphicRaycaster>();
        clicks->SetEnabled(!c.offBefore);
        Player().AddObstacleItem(ItemType::OB_cogs, 1);
        UseItem("OB_cogs");
        EXPECT_FALSE(clicks->enabled());
        if (c.leave) {
            Board().UnInit();
        } else {
            Wait(2.5f);
        }
        EXPECT_EQ(clicks->enabled(), c.onAfter);
    }
}

TEST_F(ObstaclesBoardTest, AResumedLevelReopensItsOpenedObstaclesAtOnce) {
    auto& saved = Player().SavedLevelData.BoardData;
    saved.OpenedObstacles = {Gate};
    saved.BlockedByMinigameObstacles = {Gate, 7}; // 7: no such obstacle
    Board().MatchBoardData().RestoreLevelFromSavedState = true;
    Board().SetBoardValue(BoardValueType::BVT_RestoreLevel);
    // No waiting: the area and the opened art are there in the same frame.
    EXPECT_TRUE(Record().Unlocked);
    EXPECT_TRUE(Record().BlockedByMinigame);
    EXPECT_FALSE(Record().LockedButton);
    EXPECT_TRUE(AreaShown(1));
    EXPECT_TRUE(At(13, 2).BaseTileObject.Get()->activeSelf());
    ASSERT_EQ(Bus("OnAreaUnlockedEvent").size(), 1u);
    EXPECT_EQ(Bus("OnAreaUnlockedEvent")[0]->Get<int>(Keys::area), 1);
    EXPECT_TRUE(Bus("OnAreaUnlockedEvent")[0]->Get<bool>(Keys::force));
    EXPECT_TRUE(Bus("OnObstacleWasUnlockedEvent").empty());
}

TEST_F(ObstaclesBoardTest, WithoutAnItemDockTheStrategyLandsTheItemItself) {
    TearDown();
    bus.clear();
    OwnEngineTest::SetUp();
    Start(MapFile());
    Player().AddObstacleItem(ItemType::OB_cogs, 1);
    UseItem("OB_cogs");
    Wait(3.0f);
    ExpectOpened();
}

// The gate's body is two columns wide; the padlock stands between them, on the middle row,
// not on the column beyond the middle.
TEST_F(ObstaclesBoardTest, ThePadlockStandsOnTheMiddleOfTheGatesBody) {
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const auto& handle : Record().Cells) {
        const Cell* cell = handle.Get();
        ASSERT_NE(cell, nullptr);
        if (cell->TileAttributes.ContainsAttr(rw::board::CellAttribute::CA_OB_Accessible)) {
            continue; // the fringe over a playing cell is no part of the body
        }
        const eng::Vec3 at = cell->transform().position();
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::max(top, at.y);
        bottom = std::min(bottom, at.y);
    }
    ASSERT_TRUE(Record().LockedButton);
    const eng::Vec3 lock = Record().LockedButton.Get()->transform().position();
    EXPECT_NEAR(lock.x, (left + right) / 2, 1e-3f);
    EXPECT_NEAR(lock.y, (top + bottom) / 2, 1e-3f);
    EXPECT_GT(right - left, 0.5f) << "a body of two columns";
}

// The move button's arrow points where its press takes the camera: from the first area into
// the second one on the right, and back.
TEST_F(ObstaclesBoardTest, TheMoveButtonPointsTowardTheAreaItMovesTo) {
    using ArrowType = rw::core::UIConsts::ArrowType;
    OpenGateWithCogs();
    auto& level = Board().MatchBoardData();
    ASSERT_EQ(level.ActiveArea, 1);
    EXPECT_EQ(ObstaclesStrategy::MoveTargetArea(level, Record()), 0);
    EXPECT_EQ(ObstaclesStrategy::MoveButtonDirection(level, Gate), ArrowType::Left);
    Board().MoveCameraToArea(0, false, 0.0f);
    Wait(2.0f);
    EXPECT_EQ(ObstaclesStrategy::MoveTargetArea(level, Record()), 1);
    EXPECT_EQ(ObstaclesStrategy::MoveButtonDirection(level, Gate), ArrowType::Right);
    EXPECT_EQ(ObstaclesStrategy::MoveButtonDirection(level, 77), std::nullopt) << "no such obstacle";
}

// The pointer arrow at the padlock of a gate the player can open: made when the area's goal
// tiles are all cleared, on the first ten levels only, pointing up at the padlock from one
// unit below; a tutorial takes it away and opening the gate removes it.
TEST_F(ObstaclesBoardTest, APointerArrowShowsAtThePadlockUpToLevelTen) {
    TearDown();
    bus.clear();
    OwnEngineTest::SetUp();
    Start(MapFile(), 10); // the tutorials' levels: the strategy follows them
    auto asset = std::make_shared<rw::core::UIPrefabsCacheSO>();
    asset->prefabs = {eng::Templates::Load("Prefabs/Match3/SimpleArrow")};
    ASSERT_NE(asset->prefabs[0], nullptr);
    eng::Engine::Current().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(asset);
    const auto cleared = [] {
        auto data = std::make_shared<EventData>("OnShowLevelTilesClearedNotify");
        data->Set(Keys::Type, 1);
        EventManager::Current().CallOnShowLevelTilesClearedNotify(data);
    };
    Player().AddObstacleItem(ItemType::OB_cogs, 1);

    Player().CurrentLevelNumber = 11;
    cleared();
    EXPECT_EQ(obstacles->ArrowOf(Gate), nullptr) << "no arrow after level 10";
    Player().CurrentLevelNumber = 10;
    cleared();
    rw::core::ISimpleArrow* arrow = obstacles->ArrowOf(Gate);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsShowing());
    Wait(1.0f);
    auto* object = dynamic_cast<eng::Component*>(arrow);
    ASSERT_NE(object, nullptr);
    const eng::Vec3 lock = Record().LockedButton.Get()->transform().position();
    const eng::Vec3 at = object->transform().position();
    EXPECT_NEAR(at.x, lock.x, 1e-3f);
    EXPECT_NEAR(at.y, lock.y - 1.0f, 1e-3f);
    EXPECT_EQ(object->transform().localRotation, 180) << "pointing up";
    cleared();
    EXPECT_EQ(obstacles->ArrowOf(Gate), arrow) << "one arrow per padlock";

    EventManager::Current().CallOnTutorialStarted(std::make_shared<EventData>("OnTutorialStarted"));
    Wait(0.5f);
    EXPECT_EQ(obstacles->ArrowOf(Gate), nullptr) << "a tutorial fades it out";
    cleared(); // made during the tutorial, shown at its end
    ASSERT_NE(obstacles->ArrowOf(Gate), nullptr);
    EXPECT_FALSE(obstacles->ArrowOf(Gate)->IsShowing());
    EventManager::Current().CallOnTutorialsQueueIsEmpty(std::make_shared<EventData>("OnTutorialsQueueIsEmpty"));
    EXPECT_TRUE(obstacles->ArrowOf(Gate)->IsShowing());

    UseItem("OB_cogs");
    EXPECT_EQ(obstacles->ArrowOf(Gate), nullptr) << "the gate opens: the arrow goes";
}

// A map whose obstacle layer names no type: its art has no obstacle to belong to.
TEST_F(ObstaclesBoardTest, ArtWithoutARegisteredObstacleIsLeftOutWithAWarning) {
    TearDown();
    rwtest::TempDir dir;
    std::ifstream in(MapFile());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The gate's top-left tile (gid 124) carries its type; the tile beside it carries none.
    const std::string layer = "name=\"Obstacle-1\"";
    const size_t at = text.find(",124,", text.find(layer));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, ",125,");
    const fs::path map = dir.path() / "two_areas.tmx";
    std::ofstream(map) << text;
    bus.clear();
    OwnEngineTest::SetUp();
    log.ExpectWarning("no obstacle registered for the art at");
    Start(map);
    EXPECT_TRUE(log.Contains("no obstacle registered for the art at (10, 2)"));
    EXPECT_EQ(Board().MatchBoardData().ObstaclesData.Count(), 0);
    EXPECT_TRUE(At(13, 2).Locked);
    Hover(10, 2);
    EXPECT_TRUE(Bus("OnShowObstaclePopupEvent").empty());
}

} // namespace
