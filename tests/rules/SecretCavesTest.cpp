// Secret caves on a board: an entrance opened with a treasure map, entered with a tap and the
// fade, the cave dug to its bottom with the depth meter, the reward and the way back, a cave
// counted once, the entrance actually used marked used, and a level saved mid-cave.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/model/MatchPrefabsCache.h"
#include "core/UIConsts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "profile/Consts.h"
#include "rules/strategies/CaveLevelStrategy.h"
#include "rules/strategies/SecretCaveEntranceStrategy.h"
#include "tests/board/BoardLevelFixture.h"

namespace rwtest {
namespace {

using rw::profile::CellType;
using rw::profile::ItemType;
using rw::rules::CaveLevelStrategy;
using rw::rules::SecretCaveEntranceStrategy;
using State = rw::rules::SecretCaveEntranceDataState;
using rw::core::EventManager;

// A reward offer that keeps the callback for the test to close it.
class HeldOffer : public rw::rules::ICaveRewardOffer {
public:
    bool Offer(eng::GameObject*, std::function<void()> onClosed) override {
        ++offers;
        closed = std::move(onClosed);
        return true;
    }
    int offers = 0;
    std::function<void()> closed;
};

// Area 0 (rows 0-11) holds two entrances below it on row 12: entrance 2 at (5,12) and (6,12)
// into the cave area 1 (rows 40-52), entrance 3 at (9,12) into the cave area 5 (rows 56-68).
class SecretCavesTest : public BoardLevelFixture {
protected:
    static constexpr int kTop = 40;
    static constexpr int kBottom = 52;

    void SetUp() override {
        BoardLevelFixture::SetUp();
        offer = std::make_shared<HeldOffer>();
        CaveLevelStrategy::SetRewardOffer(offer);
        for (rw::core::EventChannel* channel :
             {&EventManager::OnObstacleItemUsedEvent, &EventManager::OnStartFadeToCaveTransition,
              &EventManager::OnCaveMarkerPositionChangedEvent, &EventManager::OnCaveFinish,
              &EventManager::OnOpenFormNeededEvent, &EventManager::OnCollectItemWithoutCellEvent}) {
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const rw::core::EventDataPtr& data) {
                raised.push_back({name, data, now});
            });
        }
        // The item dock spends the map it flies.
        EventManager::OnObstacleItemUsedEvent +=
            rw::core::MethodContainer(&offer, [this](const rw::core::EventDataPtr&) {
                Player().RemoveObstacleItem(ItemType::treasure_map);
            });
    }
    void TearDown() override {
        CaveLevelStrategy::SetRewardOffer(nullptr);
        BoardLevelFixture::TearDown();
    }

    void BuildCaves() {
        const std::string cave = R"(<property name="boardtype" value="cave"/>)";
        BuildMap(
            15, 70,
            {{"Main", ""},
             {"New-1", cave},
             {"New-5", cave},
             {"SecretCaveEntry-2",
              R"(<property name="LinkedAreaIndex" type="int" value="1"/><property name="EntryAreaIndex" type="int" value="0"/>)"},
             {"SecretCaveEntry-3",
              R"(<property name="LinkedAreaIndex" type="int" value="5"/><property name="EntryAreaIndex" type="int" value="0"/>)"},
             {"SecretCaveEntry-7", R"(<property name="LinkedAreaIndex" type="int" value="1"/>)"}});
        Fill(0, 0, 0, 14, 11);
        Fill(1, 0, kTop, 14, kBottom);
        Fill(5, 0, 56, 14, 68);
        for (auto [x, id] : {std::pair{5, 2}, {6, 2}, {9, 3}}) {
            Cell* cell = map->GetCell(x, 12);
            cell->CellType = CellType::CT_SecretCaveEntrance;
            cell->AreaIndex = id;
            cell->ChipType = ChipType::None;
        }
    }

    void StartBoard() {
        MakeBoard();
        auto caves = std::make_unique<CaveLevelStrategy>();
        auto entrances = std::make_unique<SecretCaveEntranceStrategy>();
        cave = caves.get();
        entrance = entrances.get();
        board->AddBoardStrategy(std::move(caves));
        board->AddBoardStrategy(std::move(entrances));
        board->Init(map.get(), camera, nullptr);
        Advance(1.2f); // the start's camera move into area 0 has arrived
    }

    // A press on the cell, as the scene passes it to the board.
    void Tap(int x, int y) {
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        const eng::Vec2 at = camera->WorldToScreenPoint(CellWorld(x, y), screen);
        board->MousePos = {at.x, screen.y - at.y, 0};
        board->SetBoardValue(BoardValueType::BVT_OnMouseDown);
    }

    // Opens entrance 2 with a map and enters its cave.
    void EnterFirstCave() {
        Player().AddObstacleItem(ItemType::treasure_map, 1);
        board->MoveCameraToArea(0, true, 1.0f);
        Advance(1.2f);
        ASSERT_EQ(entrance->Find(2)->State, State::Unlocked);
        Tap(5, 12);
        Advance(1.1f);
        ASSERT_EQ(board->MatchBoardData().ActiveArea, 1);
    }

    void Dig(int row, TileType tile = TileType::TT_Dirt) {
        board->SetBoardValue(BoardValueType::BVT_TileGet, 0, static_cast<float>(static_cast<int>(tile)),
                             {7, row});
    }

    std::vector<BusRecord> Raised(const std::string& channel) const {
        std::vector<BusRecord> found;
        for (const auto& r : raised) {
            if (r.channel == channel) {
                found.push_back(r);
            }
        }
        return found;
    }
    float LastDepth() const {
        for (auto it = raised.rbegin(); it != raised.rend(); ++it) {
            if (it->channel == "OnCaveMarkerPositionChangedEvent" &&
                it->data->Has(rw::core::EventKeys::Position)) {
                return it->data->Get<float>(rw::core::EventKeys::Position);
            }
        }
        return -1.0f;
    }

    std::shared_ptr<HeldOffer> offer;
    CaveLevelStrategy* cave = nullptr;
    SecretCaveEntranceStrategy* entrance = nullptr;
    std::vector<BusRecord> raised;
};

TEST_F(SecretCavesTest, AnEntranceOpensWithAMapOnlyInItsOwnArea) {
    BuildCaves();
    StartBoard();
    // Entrance 7 names no entry area and draws no cell: it is dropped.
    EXPECT_EQ(entrance->Entrances().size(), 2u);
    EXPECT_EQ(entrance->Find(2)->Cells.size(), 2u);
    EXPECT_EQ(cave->CaveAreaIndex(), 1);

    // Without a map the arrival in the area opens nothing.
    board->MoveCameraToArea(0, true, 1.0f);
    Advance(1.2f);
    EXPECT_EQ(entrance->Find(2)->State, State::Locked);

    // Two maps in hand: arriving opens the area's first entrance 1.05 s later, with one map.
    Player().AddObstacleItem(ItemType::treasure_map, 2);
    board->MoveCameraToArea(0, true, 1.0f);
    Advance(1.0f);
    EXPECT_EQ(entrance->Find(2)->State, State::Locked);
    Advance(0.1f);
    EXPECT_EQ(entrance->Find(2)->State, State::Unlocked);
    EXPECT_EQ(entrance->Find(3)->State, State::Locked) << "only the first entrance of the area";
    // The dock's own request (the map landing) finds it open already.
    EventManager::Current().CallOnTryUnlockCaveEvent(
        std::make_shared<rw::core::EventData>("OnTryUnlockCaveEvent"));
    ASSERT_EQ(Raised("OnObstacleItemUsedEvent").size(), 1u);
    EXPECT_EQ(Raised("OnObstacleItemUsedEvent")[0].data->Get<std::string>(rw::core::EventKeys::itemName),
              "treasure_map");
    EXPECT_EQ(Player().GetObstcleItemsCount(ItemType::treasure_map), 1);
}

TEST_F(SecretCavesTest, ATapEntersOnceAndTheBackButtonLeavesTheEntranceOpen) {
    BuildCaves();
    StartBoard();
    Player().AddObstacleItem(ItemType::treasure_map, 1);
    board->MoveCameraToArea(0, true, 1.0f);
    Advance(1.2f);

    Tap(9, 12);
    EXPECT_TRUE(Raised("OnStartFadeToCaveTransition").empty()) << "entrance 3 is still closed";
    Tap(5, 12);
    Advance(0.5f);
    Tap(5, 12); // during the zoom
    EXPECT_EQ(Raised("OnStartFadeToCaveTransition").size(), 1u);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 0);
    Advance(0.6f);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 1) << "the cave is active at the end of the 1 s zoom";
    EXPECT_TRUE(cave->Active());
    EXPECT_EQ(entrance->ActiveCaveIndex(), 2);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.CaveState, rw::profile::ECaveState::Visited);
    Advance(1.1f);
    ASSERT_EQ(Raised("OnOpenFormNeededEvent").size(), 1u) << "the cave window, once per level";
    EXPECT_EQ(Raised("OnOpenFormNeededEvent")[0].data->Get<std::string>(rw::core::EventKeys::setting),
              "cave");
    // Read as the window id the HUD's listeners read it as (an int there stops the game).
    EXPECT_EQ(Raised("OnOpenFormNeededEvent")[0].data->Get<rw::core::UIConsts::FORM_ID>(rw::core::EventKeys::form),
              rw::core::UIConsts::FORM_ID::CAVE_BATTLE_WINDOW);
    EXPECT_FLOAT_EQ(LastDepth(), 0.0f);

    EventManager::Current().CallOnCaveExitEvent(std::make_shared<rw::core::EventData>("OnCaveExitEvent"));
    Advance(1.1f);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 0);
    EXPECT_FALSE(cave->Active());
    EXPECT_EQ(entrance->Find(2)->State, State::Unlocked);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.CavesClered, 0);
    EXPECT_FALSE(map->GetCell(7, kTop)->gameObject().activeSelf()) << "the cave is turned off again";

    Tap(5, 12);
    Advance(2.5f);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 1);
    EXPECT_EQ(Raised("OnOpenFormNeededEvent").size(), 1u) << "no second cave window";
}

TEST_F(SecretCavesTest, TheMeterFollowsTheDeepestDirtRowAndTheBottomFinishesTheCave) {
    BuildCaves();
    StartBoard();
    EnterFirstCave();
    Advance(1.2f);
    EXPECT_EQ(cave->TotalLines(), 12);

    struct Case {
        int row;
        TileType tile;
        float depth;
        int centre;
    };
    const Case cases[] = {
        {43, TileType::TT_Dirt, 0.25f, 41},    // 3 of 12 rows; the camera 2 rows above
        {42, TileType::TT_TopDirt, 0.25f, 41}, // not deeper: nothing moves
        {46, TileType::TT_Crate, 0.25f, 41},   // not dirt
        {46, TileType::TT_TopDirt, 0.5f, 44},
    };
    for (const Case& c : cases) {
        Dig(c.row, c.tile);
        EXPECT_FLOAT_EQ(LastDepth(), c.depth) << "row " << c.row;
        EXPECT_EQ(board->MatchBoardData().AreaData[1].Center.y, c.centre) << "row " << c.row;
    }
    EXPECT_EQ(board->MatchBoardData().AreaData[1].CaveData.LastBlowingLine, 46);
    EXPECT_TRUE(Raised("OnCaveFinish").empty());

    // The bottom row finishes the cave with rows between still full of dirt.
    Dig(kBottom);
    const auto marker = Raised("OnCaveMarkerPositionChangedEvent");
    EXPECT_TRUE(marker.back().data->Has(rw::core::EventKeys::MoveToBotoom));
    EXPECT_EQ(Raised("OnCaveFinish").size(), 1u);
    EXPECT_TRUE(board->MatchBoardData().AreaData[1].CaveData.Completed);
    EXPECT_EQ(entrance->Find(2)->State, State::Used);
    EXPECT_EQ(board->PauseType, rw::board::BoardPauseType::BPT_Input);
    Advance(4.1f);
    const auto forms = Raised("OnOpenFormNeededEvent");
    EXPECT_EQ(forms.back().data->Get<std::string>(rw::core::EventKeys::type), "cave_finished");
    EXPECT_EQ(forms.back().data->Get<rw::core::UIConsts::FORM_ID>(rw::core::EventKeys::form),
              rw::core::UIConsts::FORM_ID::CONFIRM_WINDOW);
}

TEST_F(SecretCavesTest, AFinishedCaveCountsOncePaysOnceAndGoesBackThroughItsEntrance) {
    BuildCaves();
    StartBoard();
    EnterFirstCave();
    rw::profile::MatchLevelData& level = board->MatchBoardData();
    ASSERT_EQ(level.BadgeStatistic.CavesTotal, 2);
    Dig(kBottom);
    Advance(4.1f);

    const int nuggets = Player().GetItemsCount(ItemType::gold_nugget);
    EventManager::Current().CallOnCaveFinishedMessageShowedEvent(nullptr);
    EventManager::Current().CallOnCaveFinishedMessageShowedEvent(nullptr); // a second press
    EXPECT_EQ(Player().GetItemsCount(ItemType::gold_nugget),
              nuggets + rw::profile::Consts::GOLD_NUGGETS_PER_CAVE);
    ASSERT_EQ(offer->offers, 1);
    Advance(1.0f);
    EXPECT_TRUE(Raised("OnCollectItemWithoutCellEvent").empty()) << "the board waits for the offer";
    offer->closed();
    Advance(0.1f);
    EXPECT_EQ(Raised("OnCollectItemWithoutCellEvent").size(), 1u);
    Advance(3.0f);
    EXPECT_EQ(Raised("OnStartFadeToCaveTransition").size(), 2u) << "the way back fades too";
    Advance(1.1f);
    EXPECT_EQ(level.ActiveArea, 0);

    // Counted once: at the bottom, on the finish and on the way back alike.
    EXPECT_EQ(level.BadgeStatistic.CavesClered, 1);
    EXPECT_EQ(level.AreaData[0].BadgeStatistic.CavesClered, 1);
    EXPECT_EQ(entrance->Find(2)->State, State::Used);
    EXPECT_EQ(entrance->Find(3)->State, State::Locked);
    // A finish reported again (a restore into the way back) adds nothing.
    board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, 1, 0.0f, BoardPos{0, 0});
    Advance(1.1f);
    EXPECT_EQ(level.BadgeStatistic.CavesClered, 1);
    EXPECT_EQ(level.AreaData[0].BadgeStatistic.CavesClered, 1);
}

TEST_F(SecretCavesTest, TheWayBackMarksTheEntranceActuallyUsed) {
    BuildCaves();
    // A snapshot whose cave index is stale (3) and both entrances open.
    Player().CurrentLevelNumber = 1;
    Player().SavedLevel = 1;
    rw::profile::MatchBoardSaveData& saved = Player().SavedLevelData.BoardData;
    saved.ActiveCaveIndex = 3;
    saved.EntrancesStates.Set(2, State::Unlocked);
    saved.EntrancesStates.Set(3, State::Unlocked);
    saved.EntrancesStates.Set(9, State::Used); // no such entrance: skipped
    StartBoard();
    board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
    EXPECT_EQ(entrance->ActiveCaveIndex(), 3);
    EXPECT_EQ(entrance->Find(3)->State, State::Unlocked);

    Tap(5, 12);
    Advance(1.1f);
    ASSERT_EQ(board->MatchBoardData().ActiveArea, 1);
    // The cave finished as a restore reports it: only the way back decides the entrance.
    board->MatchBoardData().AreaData[1].CaveData.Completed = true;
    board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, 1, 0.0f, BoardPos{0, 0});
    EXPECT_EQ(entrance->Find(2)->State, State::Used);
    EXPECT_EQ(entrance->Find(3)->State, State::Unlocked) << "the stale snapshot does not decide";
    Advance(1.1f);
    ASSERT_EQ(board->MatchBoardData().ActiveArea, 0);

    // Without a live index the entrance into the cave being left is taken, never an area index.
    saved.ActiveCaveIndex = -1;
    saved.EntrancesStates.Clear();
    saved.EntrancesStates.Set(3, State::Unlocked);
    rw::profile::MatchLevelData& level = board->MatchBoardData();
    level.ActiveArea = 0;
    board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
    board->MoveCameraToArea(5, false, 1.0f);
    level.AreaData[5].CaveData.Completed = true;
    board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, 1, 0.0f, BoardPos{0, 0});
    EXPECT_EQ(entrance->Find(3)->State, State::Used);
    Advance(1.1f);
    EXPECT_EQ(level.ActiveArea, 0);
    EXPECT_EQ(level.BadgeStatistic.CavesClered, 2);
    EXPECT_EQ(level.AreaData[0].BadgeStatistic.CavesClered, 2) << "capped at the level's two caves";
}

// Quit after the bottom but before the finished message: the restore goes straight into the
// way back and pays the nugget there, once; a cave already paid pays nothing on its restore.
TEST_F(SecretCavesTest, ALevelSavedBeforeTheFinishedMessagePaysTheNuggetOnItsRestore) {
    BuildCaves();
    StartBoard();
    EnterFirstCave();
    Dig(kBottom);
    Advance(1.0f);
    Player().CurrentLevelNumber = 1;
    Player().SavedLevel = 1;
    board->SetBoardValue(BoardValueType::BVT_SaveLevel);
    Player().SavedLevelData.BoardData.AreaData = board->MatchBoardData().AreaData;
    const int nuggets = Player().GetItemsCount(ItemType::gold_nugget);

    for (int paid = 1; paid <= 2; ++paid) {
        SCOPED_TRACE(paid == 1 ? "the first restore" : "restored again");
        board->UnInit();
        StartBoard();
        rw::profile::MatchLevelData& level = board->MatchBoardData();
        level.AreaData = Player().SavedLevelData.BoardData.AreaData;
        level.ActiveArea = 1;
        board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
        EXPECT_EQ(Player().GetItemsCount(ItemType::gold_nugget), nuggets + rw::profile::Consts::GOLD_NUGGETS_PER_CAVE);
        Advance(1.1f);
        EXPECT_EQ(level.ActiveArea, 0) << "straight into the way back";
        Player().SavedLevelData.BoardData.AreaData = level.AreaData; // saved again: paid
    }
}

TEST_F(SecretCavesTest, ALevelSavedMidCaveResumesAtItsDeepestRow) {
    BuildCaves();
    StartBoard();
    EnterFirstCave();
    Advance(1.2f);
    Dig(45);
    Advance(1.2f);
    board->SetBoardValue(BoardValueType::BVT_SaveLevel);
    Player().SavedLevelData.BoardData.AreaData = board->MatchBoardData().AreaData;
    Player().SavedLevel = Player().CurrentLevelNumber;
    EXPECT_EQ(Player().SavedLevelData.BoardData.ActiveCaveIndex, 2);
    EXPECT_EQ(Player().SavedLevelData.BoardData.EntrancesStates[2], State::Unlocked);
    const float lanternY = board->MatchBoardData().AreaData[1].CaveData.LanternFaderPositionY;

    // The level comes back: the areas from the snapshot, the cave active, then the camera.
    board->UnInit();
    raised.clear();
    StartBoard();
    rw::profile::MatchLevelData& level = board->MatchBoardData();
    level.AreaData = Player().SavedLevelData.BoardData.AreaData;
    level.ActiveArea = 1;
    level.CaveWasVisited = true;
    board->SetBoardValue(BoardValueType::BVT_RestoreLevel);
    board->MoveCameraToArea(1, false, 1.0f);
    Advance(0.2f);
    EXPECT_TRUE(cave->Active());
    EXPECT_EQ(cave->LastBlowingLine(), 45);
    EXPECT_FLOAT_EQ(LastDepth(), 5.0f / 12.0f);
    EXPECT_EQ(level.AreaData[1].Center.y, 43);
    EXPECT_FLOAT_EQ(level.AreaData[1].CaveData.LanternFaderPositionY, lanternY) << "the lantern where it was";
    EXPECT_EQ(entrance->Find(2)->State, State::Unlocked);
    Dig(44);
    EXPECT_FLOAT_EQ(LastDepth(), 5.0f / 12.0f) << "a row above the deepest counts for nothing";

    // The back button takes the player out through the entrance used before the save.
    EventManager::Current().CallOnCaveExitEvent(std::make_shared<rw::core::EventData>("OnCaveExitEvent"));
    Advance(1.1f);
    EXPECT_EQ(level.ActiveArea, 0);
    EXPECT_TRUE(Raised("OnOpenFormNeededEvent").empty()) << "the cave window was shown before the save";
}

// The entrance's art with the shipped board art: grey and hidden at first, lit white with its
// sparks once opened, the used look cut from the second sheet at the same rectangle once its cave
// is done, the old look fading out; on a mirrored level the effects sit left of the art.
TEST_F(SecretCavesTest, TheEntranceArtLightsUpAndTurnsToItsUsedLook) {
    RegisterShippedComponentTypes();
    auto* cache = engine()
                      .CreateGameObject("MatchPrefabsCache")
                      ->AddComponent<rw::board::MatchPrefabsCache>(rw::board::MatchPrefabsCacheSO::Load());
    Step(1);
    BuildCaves();
    std::vector<eng::SpriteRenderer*> art;
    for (int x : {5, 6}) {
        Cell* cell = map->GetCell(x, 12);
        eng::GameObject* object = engine().CreateGameObject("SecretCaveEntry", &cell->gameObject());
        auto* renderer = object->AddComponent<eng::SpriteRenderer>();
        renderer->sprite = *cache->CreateSpriteFromAtlas(
            "obstacles_sheet_1", x == 5 ? "obstacles_sheet_1_48" : "obstacles_sheet_1_49");
        cell->CellObject = object;
        art.push_back(renderer);
    }
    Player().FlippedLevel = true;
    StartBoard();
    EXPECT_FLOAT_EQ(art[0]->color.r, SecretCaveEntranceStrategy::CAVE_ALPHA_AT_START);
    EXPECT_TRUE(art[0]->gameObject().activeSelf()) << "the arrival in area 0 shows its entrance";

    Player().AddObstacleItem(ItemType::treasure_map, 1);
    EventManager::Current().CallOnTryUnlockCaveEvent(
        std::make_shared<rw::core::EventData>("OnTryUnlockCaveEvent"));
    Advance(1.0f + SecretCaveEntranceStrategy::LightUpTime + 0.05f);
    EXPECT_FLOAT_EQ(art[1]->color.r, 1.0f);
    eng::GameObject* sparks = art[0]->gameObject().FindChild("CaveEffectLocked");
    ASSERT_NE(sparks, nullptr);
    EXPECT_FLOAT_EQ(sparks->transform().localPosition.x, SecretCaveEntranceStrategy::MirroredEffectX);
    const auto* particles = sparks->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->sortingLayerName, "Obstacles_1");
    EXPECT_EQ(particles->sortingOrder, 5 + 2 * SecretCaveEntranceStrategy::EffectsSortingOrder)
        << "the effect's own renderer is lifted twice";

    const eng::Rect rect = art[0]->sprite.rect;
    Tap(5, 12);
    Advance(1.1f);
    board->MatchBoardData().AreaData[1].CaveData.Completed = true;
    board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, 1, 0.0f, BoardPos{0, 0});
    Advance(1.05f);
    EXPECT_EQ(art[0]->sprite.texture, cache->GetAtlas("obstacles_sheet_1_fixed")->AtlasTexture);
    EXPECT_EQ(art[0]->sprite.rect, rect);
    EXPECT_NE(map->GetCell(5, 12)->gameObject().FindChild("cloneObj"), nullptr) << "the old look fades out";
    EXPECT_FALSE(sparks->activeSelf());
    EXPECT_NE(art[0]->gameObject().FindChild("CaveEffectUnlocked"), nullptr);
    Advance(0.4f);
    EXPECT_EQ(map->GetCell(5, 12)->gameObject().FindChild("cloneObj"), nullptr);
}

} // namespace
} // namespace rwtest
