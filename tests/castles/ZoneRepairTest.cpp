// A finished castle's zones and their repair, headless. The repair rule: prices from health and
// the repair factor, the moves line's bounds, a repair that is refused with no change when the
// gold is short and that never trusts the price on screen. Over the shipped main menu: the
// zones panel of a finished castle, a zone chosen from the panel and by a tap on the castle
// itself, the repair pop-up's contents, the repair with its save, and what the next level's
// moves get from the zones.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameWiring.h"
#include "board/effects/PlayCountAnimators.h"
#include "castles/CastleProgress.h"
#include "castles/CastleScene.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestorePopupScript.h"
#include "castles/RestoreScript.h"
#include "castles/ZoneRepair.h"
#include "castles/ZonesPanelScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "meta/ChainController.h"
#include "meta/quests/QuestWindowUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"

namespace {

using rw::castles::RestorePopupScript;
using rw::castles::RestoreScript;
using rw::castles::ZonesPanelScript;
using rw::core::GameManager;
using rw::core::Localer;
using rw::profile::CastleData;
using rw::profile::ZoneTypes;
namespace ZoneRepair = rw::castles::ZoneRepair;

// --- the rule

TEST(ZoneRepairRule, PricesFollowHealthAndFactor) {
    struct Case {
        int health;
        float factor;
        int price;
    };
    // The prices follow 100 gold for each missing health point, times the factor: health 40 lacks
    // 60 points, and 60 * 100 * 0.75 is 4500; health 73 lacks 27, and 27 * 100 * 0.33 is 891.
    // Health above 100 and a factor of zero or below both give 0, never a negative price.
    for (const Case c : {Case{40, 0.75f, 4500}, Case{99, 0.75f, 75}, Case{100, 0.75f, 0}, Case{0, 0.75f, 7500},
                         Case{50, 0.0f, 0}, Case{120, 0.75f, 0}, Case{73, 0.33f, 891}, Case{50, -1.0f, 0}}) {
        EXPECT_EQ(ZoneRepair::Price(c.health, c.factor), c.price) << c.health << " at " << c.factor;
    }
    // Health 0 with this factor comes to 10,000,000,000,000 before the limit, far beyond what an
    // int holds, so the limit has to be applied before the conversion to int.
    EXPECT_EQ(ZoneRepair::Price(0, 1e9f), 2147483647) << "held at the top, never wrapped";
}

TEST(ZoneRepairRule, MovesLineAtItsBounds) {
    // The expected lines are put together from the same localized texts the rule uses, so a
    // changed wording or another language does not break the test. Only the numbers and the
    // colours are fixed here.
    const std::string moves = Localer::GetText("Moves_restore");
    const std::string plus = "<color=#00FF00>+2 </color>" + moves;
    const std::string none = Localer::GetText("NoMoveBonus");
    const std::string minus = "<color=#FF0000>-3 </color>" + moves;
    // Both sides of each bound: up to 10 the zone costs moves, from 11 to 59 it gives nothing,
    // from 60 on it gives the bonus. The 2 passed to MovesLine shows up in the plus line alone;
    // the loss stays at 3.
    const std::pair<int, std::string> cases[] = {{0, minus}, {10, minus}, {11, none}, {59, none}, {60, plus}, {100, plus}};
    for (const auto& [health, line] : cases) {
        EXPECT_EQ(ZoneRepair::MovesLine(health, 2), line) << health;
    }
}

// A bare profile without the menu: one finished castle whose towers stand at 40 and whose other
// zones are whole. At the factor of 0.75 the towers are the only zone with a price, 4500.
class ZoneRepairProfile : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        CastleData castle;
        castle.Id = 0;
        castle.castleState = CastleData::CastleUpgradeState::finished;
        for (ZoneTypes zone : {ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence, ZoneTypes::Towers}) {
            castle._zonesState.Add(zone, zone == ZoneTypes::Towers ? 40 : 100);
            // The starting decay of 3, the grace of 0 and the counter of 2 below all differ from
            // what a repair writes (10 to 14, 4 and -1). A refused repair that still touched one
            // of them would be seen.
            castle._zonesDerelict.Add(zone, 3);
            castle._notDerelictCounter.Add(zone, 0);
        }
        // The list takes a copy of the local castle, so its zones have to be filled in before this
        // line. Later changes go through castle(), which returns the stored record.
        player().CastlesData = {castle};
        player().REPAIR_COST_FACTOR_CASTLE = 0.75f;
        player().WithoutBuiltUpgradesCounter = 2;
    }
    rw::profile::UserData& player() { return gm->Player(); }
    CastleData& castle() { return player().CastlesData.front(); }
    int health(ZoneTypes zone) {
        // Stays at -1 when the zone has no entry, which keeps a missing zone apart from one at
        // health 0.
        int h = -1;
        castle()._zonesState.TryGetValue(zone, h);
        return h;
    }
    GameManager* gm = nullptr;
};

TEST_F(ZoneRepairProfile, GoldOneShortRefusesAndChangesNothing) {
    player().Gold = 4499;
    EXPECT_FALSE(ZoneRepair::QuoteFor(player(), 0, ZoneTypes::Towers).affordable);
    // Repair is called although the quote already said no: it has to refuse by itself and not rely
    // on its caller having asked first. The checks that follow cover the gold and the zone's
    // health, decay and counter.
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules()));
    EXPECT_EQ(player().Gold, 4499);
    EXPECT_EQ(health(ZoneTypes::Towers), 40);
    int decay = 0;
    castle()._zonesDerelict.TryGetValue(ZoneTypes::Towers, decay);
    EXPECT_EQ(decay, 3);
    EXPECT_EQ(player().WithoutBuiltUpgradesCounter, 2);
}

TEST_F(ZoneRepairProfile, ExactGoldRepairsWithAFreshDecayAndGrace) {
    player().Gold = 4500;
    // The 4 passed here is the grace the zone gets and comes back from _notDerelictCounter below.
    // The gold equals the price, so the comparison must let equality through and leave exactly 0.
    ASSERT_TRUE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules()));
    EXPECT_EQ(player().Gold, 0);
    EXPECT_EQ(health(ZoneTypes::Towers), 100);
    int decay = 0, grace = 0;
    castle()._zonesDerelict.TryGetValue(ZoneTypes::Towers, decay);
    castle()._notDerelictCounter.TryGetValue(ZoneTypes::Towers, grace);
    // The new decay is drawn at random, so only its range can be checked: 10 to 14, both ends
    // included.
    EXPECT_GE(decay, 10);
    EXPECT_LE(decay, 14);
    EXPECT_EQ(grace, 4);
    EXPECT_EQ(player().WithoutBuiltUpgradesCounter, -1);
    // Whole now: a second repair has nothing to sell.
    player().Gold = 100000;
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules()));
    EXPECT_EQ(player().Gold, 100000);
}

TEST_F(ZoneRepairProfile, NothingToRepairOnAnUnfinishedEventOrUnknownCastle) {
    player().Gold = 100000;
    // There is gold enough throughout, and each case spoils one condition and puts it back before
    // the next, so every refusal has a single cause.
    castle().castleState = CastleData::CastleUpgradeState::available;
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules()));
    castle().castleState = CastleData::CastleUpgradeState::finished;
    // The castle is finished again here, so a filled AppearingDate is by itself enough for a
    // refusal.
    castle().AppearingDate = "2701";
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules()));
    castle().AppearingDate.clear();
    EXPECT_FALSE(ZoneRepair::Repair(player(), 5, ZoneTypes::Towers, 4, eng::Random::Rules()));
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::None, 4, eng::Random::Rules()));
    // Stands last because the factor is not put back. A price of 0 means there is nothing to sell;
    // it does not make the repair free.
    player().REPAIR_COST_FACTOR_CASTLE = 0;
    EXPECT_FALSE(ZoneRepair::Repair(player(), 0, ZoneTypes::Towers, 4, eng::Random::Rules())) << "price 0: no repair";
    EXPECT_EQ(player().Gold, 100000);
    EXPECT_EQ(health(ZoneTypes::Towers), 40);
}

TEST_F(ZoneRepairProfile, PopUpNearACanvasEdgeIsKeptInside) {
    eng::GameObject* object = engine().CreateGameObject("RestorePopUp");
    eng::RectTransform* rect = eng::RectTransform::Of(*object);
    rect->SetSizeDelta({380, 350});
    auto* popUp = object->AddComponent<RestorePopupScript>();
    struct Case {
        eng::Vec2 at, kept;
    };
    // x stays within +-(960 - 40 - 380), y within +-(540 - 40 - 350).
    for (const Case c : {Case{{2000, -900}, {540, -150}}, Case{{-2000, 900}, {-540, 150}},
                         Case{{100, 20}, {100, 20}}, Case{{539, 149}, {539, 149}}}) {
        // The position is set on the rect first because the call does not pass one: the method
        // works from where the pop-up stands and returns the point it should have. Each axis is
        // held by itself, and (539, 149), just inside both limits, comes back unchanged.
        rect->SetAnchoredPosition(c.at);
        const eng::Vec3 kept = popUp->ClampByCanvasRect(nullptr);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x) << c.at.x;
        EXPECT_FLOAT_EQ(kept.y, c.kept.y) << c.at.y;
    }
}

// --- over the shipped main menu

class ZonesInTheMenu : public rwtest::ShippedGameTest {
protected:
    // A player at level 45 whose castle 0 is finished, its towers at `towers` and the rest at
    // `others`, with that gold and a repair factor of 0.75.
    static void SaveFinishedCastle(int towers, int others, int gold) {
        // Works on the stored settings and not on a running game: load, change, save. It therefore
        // has to be called before StartInTheMainMenu, so that the game starts from this save.
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        rw::profile::UserData& user = saved.User;
        user.CurrentLevelNumber = 45;
        user.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        MarkStoryShown(user);
        const rw::castles::CastleTemplateList templates = rw::castles::CastleTemplateList::Load();
        rw::castles::CastleProgress progress(user, templates.catalogues);
        // Has to run before the lookup below, which dereferences the record of castle 0 without a
        // check.
        progress.CheckCastlesData();
        CastleData& castle = *user.FindCastleById(0);
        for (auto& state : castle.upgradesStates) {
            state.elementState = CastleData::UpgradeState::ElementState::finished;
        }
        castle.castleState = CastleData::CastleUpgradeState::finished;
        for (ZoneTypes zone : {ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence, ZoneTypes::Towers}) {
            castle._zonesState.Set(zone, zone == ZoneTypes::Towers ? towers : others);
            castle._notDerelictCounter.Set(zone, 0);
        }
        // Castle 1 is opened but left unfinished, which gives the panel test a castle without
        // zones to switch to.
        if (CastleData* next = user.FindCastleById(1)) {
            next->castleState = CastleData::CastleUpgradeState::available;
        }
        user.CurrentCastle = 0;
        user.RiviveDialogLevelNumber = -1;
        user.REPAIR_COST_FACTOR_CASTLE = 0.75f;
        user.Gold = gold;
        saved.Save();
        RememberConsent();
    }

    void StartInTheMainMenu() {
        rw::app::StartGame(engine());
        // Waits in three stages. The chain has to be seen working first, because isWorking is also
        // false before it begins, and a wait for its end alone could pass too early. Castle and
        // Panel are part of the condition because the helpers below use them without a check.
        ASSERT_TRUE(RunUntil(
            [&] {
                GameManager* gm = GameManager::Instance();
                return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController &&
                       gm->ChainController->isWorking && Castle() && Panel();
            },
            600, "the main menu's chain"));
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->ChainController->isWorking; }, 1200,
                             "the chain's end"));
        // The quests the menu offers at this level, one after the other, are taken as a player
        // would, until no pop-up has stood over the castle for half a second.
        int clear = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* quests = engine().FindObjectOfType<rw::meta::QuestWindowUIController>();
                if (quests && quests->IsShowing() && !quests->_isAnim) {
                    quests->AcceptOnClick();
                }
                // Counts steps in a row without a pop-up. Any pop-up sets the count back to 0, so
                // a gap of 29 steps between two quests is not taken for the end, while 30 are.
                clear = GameManager::Instance()->GameFlow->IsActivePopUp() ? 0 : clear + 1;
                return clear >= 30;
            },
            900, "no pop-up over the castle"));
    }

    static rw::profile::UserData& Player() { return GameManager::Instance()->Player(); }
    static rw::castles::CastlesUpgradesController* Controller() {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->castlesUpgradesController.Get() : nullptr;
    }
    // Looked up anew at each call, because ChangeCastle puts another castle object in place of the
    // old one. Null while the manager or the controller is not there yet, which lets the start-up
    // wait call it from the first step.
    static RestoreScript* Castle() { return Controller() ? Controller()->currentCastle.Get() : nullptr; }
    static ZonesPanelScript* Panel() { return Controller() ? Controller()->ZonesPanel.Get() : nullptr; }
    static RestorePopupScript* PopUp() { return Castle() ? Castle()->RepairPopUp() : nullptr; }
    static int Health(ZoneTypes zone) {
        int h = -1;
        Player().FindCastleById(0)->_zonesState.TryGetValue(zone, h);
        return h;
    }
    void Press(eng::GameObject* object) {
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<eng::Button>();
        ASSERT_NE(button, nullptr) << object->Path();
        button->Press();
        // A test that presses the same button twice, such as the residence button, needs this
        // pause for the second press to count.
        Step(30); // past the button's cool-down
    }
    void PressZone(const char* name) { Press(Panel()->gameObject().FindChild(std::string("ItemsContainer/") + name)); }
    eng::GameObject* RepairButton() { return PopUp()->gameObject().FindChild("RestoreButton"); }
    // A finger's tap (down and up) at a point of the castle's world.
    void TapWorld(eng::Vec3 world) {
        const eng::Vec2 screen = eng::Camera::main()->WorldToScreenPoint(world, eng::UiSystem::ScreenSize());
        engine().input().PointerDown(0, screen);
        // A step between down and up, so that the two reach the game in separate frames, as a
        // finger's would.
        Step(1);
        engine().input().PointerUp(0, screen);
        Step(2);
    }
};

TEST_F(ZonesInTheMenu, PanelShowsTheFinishedCastlesZonesAndTheRepairMendsOne) {
    SaveFinishedCastle(40, 100, 5000);
    StartInTheMainMenu();
    // A failed ASSERT inside StartInTheMainMenu leaves that function only. The test has to stop
    // here itself, or it would go on to use a castle or panel that may be null.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(Castle()->CastleId, 0) << "the damaged finished castle is the one shown";
    ASSERT_TRUE(Panel()->gameObject().activeInHierarchy());
    eng::UiImage* towersBar = Panel()->TowersZoneFiller.Get();
    ASSERT_NE(towersBar, nullptr);
    // The bar's width is the health as a share of 100, so 40 gives 0.4 here and the repaired zone
    // gives 1.0 below.
    EXPECT_FLOAT_EQ(towersBar->transform().localScale.x, 0.4f);
    EXPECT_FLOAT_EQ(towersBar->color.g, 0.46f) << "orange at 40";

    PressZone("TowersZone");
    ASSERT_NE(PopUp(), nullptr);
    ASSERT_TRUE(PopUp()->gameObject().activeInHierarchy());
    EXPECT_EQ(Castle()->SelectedZone(), ZoneTypes::Towers);
    EXPECT_TRUE(Panel()->animate) << "the towers' button pulses";
    EXPECT_EQ(PopUp()->Price(), 4500);
    EXPECT_EQ(PopUp()->price->text, "4500");
    EXPECT_EQ(PopUp()->proc->text, "40%");
    EXPECT_EQ(PopUp()->MovesLine(), Localer::GetText("NoMoveBonus"));
    EXPECT_TRUE(RepairButton()->activeSelf());
    EXPECT_TRUE(RepairButton()->GetComponent<eng::Button>()->IsInteractable());

    // A price text changed on screen is no price: the repair takes what the health costs.
    PopUp()->price->text = "1";
    Press(RepairButton());
    // 5000 less the 4500 that health 40 costs. Had the altered text counted as the price, 4999
    // would be left.
    EXPECT_EQ(Player().Gold, 500);
    EXPECT_EQ(Health(ZoneTypes::Towers), 100);
    EXPECT_FLOAT_EQ(towersBar->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(towersBar->color.r, 0.09f) << "green again";
    EXPECT_FALSE(RepairButton()->activeSelf());
    EXPECT_EQ(PopUp()->proc->text, "100%");
    EXPECT_TRUE(PopUp()->gameObject().activeInHierarchy()) << "the pop-up stays on the repaired zone";

    // The hammer knocks three times over the mended zone, fades, and the piece goes by itself
    // 10 s later, leaving the zone's decay point where it was.
    auto* swing = engine().FindObjectOfType<rw::board::HammerAnimController>();
    ASSERT_NE(swing, nullptr) << "the hammer carries its animator";
    eng::GameObject* piece = swing->gameObject().parent();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name(), "HammerAnim");
    // Handles and not plain pointers, because the piece is destroyed while the test watches. A
    // handle then reads as null, where a pointer would dangle.
    const eng::Handle<eng::GameObject> pieceHandle(piece);
    const eng::Handle<eng::GameObject> point(piece->parent());
    const eng::Handle<eng::SpriteRenderer> picture(swing->gameObject().GetComponent<eng::SpriteRenderer>());
    ASSERT_TRUE(point.Get() && picture.Get());
    EXPECT_TRUE(swing->gameObject().activeInHierarchy()) << "the hammer shows over the zone";
    EXPECT_TRUE(picture->sprite.texture.IsValid()) << "the swing's first picture";
    ASSERT_TRUE(RunUntil([&] { return picture->color.a < 0.01f; }, 4 * 60, "the hammer's fade"));
    EXPECT_EQ(swing->Plays(), 3);
    EXPECT_TRUE(pieceHandle.Get()) << "the dust settles first";
    // The limit counts from the end of the fade, so eleven seconds cover what is left of the
    // piece's ten.
    ASSERT_TRUE(RunUntil([&] { return !pieceHandle.Get(); }, 11 * 60, "the hammer's end"));
    EXPECT_TRUE(point.Get());

    // Saved as a purchase is: the store holds the mended zone and the gold left.
    rw::profile::PlayerSettings stored;
    // Read into a second settings object, so the values come from the store and not from the
    // memory of the running game.
    stored.LoadLocal();
    int stored_health = -1;
    stored.User.FindCastleById(0)->_zonesState.TryGetValue(ZoneTypes::Towers, stored_health);
    EXPECT_EQ(stored_health, 100);
    EXPECT_EQ(stored.User.Gold, 500);

    // The next level's moves: four whole zones give the remote moves each.
    Player().ChangeMovesByDerelict();
    int moves = -1;
    Player().CastleMoves.TryGetValue(0, moves);
    // After the repair all four zones stand at 100, which is in the bonus range, and each gives 2:
    // 8 in total. Before it, the towers at 40 would have given nothing.
    EXPECT_EQ(moves, 4 * 2);
}

TEST_F(ZonesInTheMenu, AStaleRepairButtonWithTooLittleGoldTakesNothing) {
    SaveFinishedCastle(40, 100, 5000);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    PressZone("TowersZone");
    ASSERT_NE(PopUp(), nullptr);
    ASSERT_TRUE(RepairButton()->GetComponent<eng::Button>()->IsInteractable());
    // Gold spent elsewhere while the pop-up is open: the button still looks usable.
    Player().Gold = 4499;
    Press(RepairButton());
    // The towers cost 4500, so the gold is one short at the moment of the press. Repair compares
    // against the gold the player has now, not against what there was when the pop-up opened, and
    // the refused press also refreshes the button.
    EXPECT_EQ(Player().Gold, 4499);
    EXPECT_EQ(Health(ZoneTypes::Towers), 40);
    EXPECT_FALSE(RepairButton()->GetComponent<eng::Button>()->IsInteractable()) << "now it greys";
}

TEST_F(ZonesInTheMenu, ATapOnTheCastleSelectsAZoneOnlyWhenPressedAndReleasedOnIt) {
    // Towers at 8 fall in the range that costs moves, and 92 missing points at the factor of 0.75
    // cost 6900. The other zones at 70 are damaged but still give the bonus, as the residence
    // shows further down.
    SaveFinishedCastle(8, 70, 100);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    RestoreScript* castle = Castle();
    const eng::Vec3 outerTower{4.4f, 0, 0}; // in the towers' box alone
    TapWorld(outerTower);
    ASSERT_EQ(castle->SelectedZone(), ZoneTypes::Towers);
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(PopUp()->MovesLine(), "<color=#FF0000>-3 </color>" + Localer::GetText("Moves_restore"));
    EXPECT_FALSE(RepairButton()->GetComponent<eng::Button>()->IsInteractable()) << "100 gold pays no 6900";
    EXPECT_TRUE(PopUp()->redAlertImage->activeSelf() || PopUp()->yellowAlertImage->activeSelf());

    // Pressed on the towers, released on the sky: no tap.
    const eng::Vec2 on = eng::Camera::main()->WorldToScreenPoint(outerTower, eng::UiSystem::ScreenSize());
    // The towers are selected already, and a second tap on a selected zone clears the selection.
    // If this press and release counted as a tap, the zone would therefore be None afterwards.
    engine().input().PointerDown(0, on);
    Step(1);
    engine().input().PointerUp(0, {on.x, 2});
    Step(2);
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::Towers) << "still selected";

    // The panel's residence button moves the selection and the pulse.
    PressZone("ResidenceZone");
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::Residence);
    EXPECT_EQ(Panel()->animatedImage.Get(), Panel()->ButtonImage(ZoneTypes::Residence));
    eng::UiImage* towersButton = Panel()->ButtonImage(ZoneTypes::Towers);
    EXPECT_FLOAT_EQ(towersButton->color.b, 1.0f) << "the towers' button is white again";
    EXPECT_EQ(PopUp()->MovesLine(), "<color=#00FF00>+2 </color>" + Localer::GetText("Moves_restore"));

    // Tapping the selected zone again clears the selection, the pop-up and the pulse.
    PressZone("ResidenceZone");
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::None);
    EXPECT_FALSE(PopUp()->gameObject().activeSelf());
    EXPECT_FALSE(Panel()->animate);
}

TEST_F(ZonesInTheMenu, PanelFollowsTheCastleOnScreen) {
    SaveFinishedCastle(40, 100, 0);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ZonesPanelScript* panel = Panel();
    PressZone("TowersZone");
    // The pulse has to be running before the switch, or the later check that it stopped would
    // prove nothing.
    ASSERT_TRUE(panel->animate);
    // Castle 1 is still being restored: no zones to show, no pulse left running.
    Player().CurrentCastle = 1;
    // ChangeCastle takes no id, so CurrentCastle has to be set before the call.
    Controller()->ChangeCastle();
    Step(2);
    ASSERT_EQ(Castle()->CastleId, 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(panel->animate);
    EXPECT_FLOAT_EQ(panel->ButtonImage(ZoneTypes::Towers)->color.g, 1.0f) << "white again";
    // Back on the finished castle: shown again and bound to the new castle object.
    Player().CurrentCastle = 0;
    Controller()->ChangeCastle();
    Step(2);
    ASSERT_EQ(Castle()->CastleId, 0);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // The panel is the same object before and after the switches, while the castle is a new one.
    // The panel must point to the new castle, or the press below would miss the castle on screen.
    EXPECT_EQ(panel->restoreScript.Get(), Castle());
    EXPECT_FLOAT_EQ(panel->TowersZoneFiller->transform().localScale.x, 0.4f);
    PressZone("TowersZone");
    EXPECT_EQ(Castle()->SelectedZone(), ZoneTypes::Towers) << "the new castle takes the panel's taps";
}

} // namespace
