// The battle overlay on the board window, built from its shipped templates and driven by the
// battle rules' events: meters, projectiles landing in 1 s with the side that attacked, the big
// text of a stun, the opponent's cursor, the steal's long press and its pop-up, a pending hide
// dropped by a new start; the portraits' indexes from stored data; the battle's intro window.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/BattleHudTemplates.h"
#include "hud/BattleMainMenuUIController.h"
#include "hud/BattleWidgets.h"
#include "hud/CaveBattleWindowUIController.h"
#include "hud/SequenceDock.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::BattleAvatarController;
using rw::hud::BattleMainMenuUIController;
using rw::hud::BattleSteal;
using rw::hud::DefenceMeter;
using rw::profile::BattleData;
using rw::profile::BattleEnemyLogicDifficult;
using rw::profile::BattlePlayer;
using rw::profile::BoardType;
namespace Keys = rw::core::EventKeys;

// At 0.01 s a frame, waits such as 0.98 s and 1.01 s fall on either side of a 1 s event. A coarser
// step would blur the narrow time bounds below.
constexpr float kDt = 0.01f;
// Each name is used twice: as the last part of a template path in BuildOverlay and as the child
// name that Piece looks up. A template's root object must therefore carry the same name as its
// path.
const char* const kPieces[] = {"PlayerDefenceMeter", "EnemyDefenceMeter",   "PlayerAvatar",
                               "EnemyAvatar",        "StealObject",         "ExitObject",
                               "BattleHelpButton",   "PlayerSequencePlace", "EnemySequencePlace"};

// Gives each test a level with a normal area 0 and an active battle area 1. The overlay is not
// built here, so a test can still change the stored data before calling BuildOverlay.
class BattleHudTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rwtest::RegisterShippedComponentTypes();
        rw::hud::RegisterBattleHudComponents(registry);
        rw::hud::SetBattleHudTemplateRegistry(&registry);
        // Keeps the event data itself, not just a count, so that a test can read the attacker and
        // the damage after the landing.
        EventManager::OnAtackAnimationComplete += rw::core::MethodContainer(
            &landings, [this](const rw::core::EventDataPtr& data) { landings.push_back(data); });
        // The tests count these events by their "Event: ..." lines in the timeline.
        Listen(EventManager::OnOpenFormNeededEvent);
        Listen(EventManager::OnEndBattleTurn);
        Listen(EventManager::OnStartBattle);
        Listen(EventManager::OnBattleLeaveEvent);
        Listen(EventManager::OnBattleIntroClosedEvent);
        // Area 0 is where leaving the battle leads: it is set as PrevArea below, and the intro
        // window's test looks for "prevArea:0" in the leave event.
        rw::profile::FieldAreaData normal;
        Level().AreaData.Set(0, normal);
        rw::profile::FieldAreaData battle;
        battle.Index = 1;
        battle.BoardType = BoardType::Battle;
        battle.BattleData = BattleData::ForBattleArea(20, BattleEnemyLogicDifficult::Strong);
        Level().AreaData.Set(1, battle);
        Level().ActiveArea = 1;
        Level().PrevArea = 0;
        Level().Initialized = true;
        // A fixed seed makes draws from the rules' generator, such as a stolen item, the same in
        // each run.
        eng::Random::Rules().Seed(5);
    }
    void TearDown() override {
        // The HUD was given the address of the fixture's registry, so that pointer is cleared
        // before the base fixture is torn down.
        rw::hud::SetBattleHudTemplateRegistry(nullptr);
        ScoreFixture::TearDown();
    }

    // The board window's battle layers and the overlay the window adds to itself.
    BattleMainMenuUIController* BuildOverlay() {
        // Nothing here hands the pieces to the overlay, so they must hang under the window before
        // the controller is added and looks for them.
        for (const char* piece : kPieces) {
            // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
            // returns a value. The message names the piece that failed.
            EXPECT_NE(eng::Templates::Instantiate(std::string("Prefabs/UI/match_3_main_menu/") + piece,
                                                  window, registry),
                      nullptr)
                << piece;
        }
        auto* overlay = window->AddComponent<BattleMainMenuUIController>();
        // The frames let the overlay run its start, and the check below proves that it did before
        // a test relies on its parts.
        Step(2, kDt);
        EXPECT_TRUE(overlay->started());
        return overlay;
    }
    // Refers to the stored battle of area 1 itself, so writes reach the overlay. The index is
    // fixed: it stays the same battle even when a test changes ActiveArea.
    BattleData& Battle() { return Level().AreaData[1].BattleData; }
    // The added 0.5 rounds to the nearest frame. A float quotient may fall just under a whole
    // number, and plain truncation would then lose a frame: 0.98 s has to give 98 frames.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    // The match4 key is set only for a match and otherwise left out. It decides how the position
    // is read: as a match's centre to be scaled to the canvas, or as a dock's world position.
    static void Attack(float x, float y, bool stun, float damage, bool match = false) {
        auto data = std::make_shared<EventData>("OnAttackInBattle");
        data->Set(Keys::x, x).Set(Keys::y, y).Set(Keys::stun, stun).Set(Keys::damage, damage);
        if (match) {
            data->Set(Keys::match4, true);
        }
        // The handlers run inside this call, which is why callers can check the projectile and the
        // exit lock without stepping a frame.
        EventManager::Current().CallOnAttackInBattle(data);
    }
    eng::GameObject* Piece(const char* name) const { return window->FindChild(name); }
    // Event lines carry their data after the name, so an exact comparison would miss them. rfind
    // with position 0 can match only at the start of a line, which makes it a prefix test.
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : timeline) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // One entry for each finished attack flight, in order of landing.
    std::vector<rw::core::EventDataPtr> landings;
};

// The front filler jumps to the new value while a second one trails behind it. A filler's anchored
// y runs from 0 when full down to minus its height when empty.
TEST_F(BattleHudTest, MetersShowTheActiveBattleAndTheirTrailFollowsInOneSecond) {
    BattleMainMenuUIController* overlay = BuildOverlay();
    DefenceMeter* player = overlay->playerDefence();
    DefenceMeter* enemy = overlay->enemyDefence();
    ASSERT_TRUE(player && enemy);
    // With a height of 0 each expected position below would be 0 as well, and the comparisons
    // would say nothing about the meter.
    ASSERT_GT(player->FillerHeight, 0.0f);
    Battle().PlayerMeter = 37.5f;
    Battle().EnemyMeter = 100.0f;
    // The fields are written directly, so the meters show the new values only once this event
    // tells them to.
    EventManager::Current().CallOnUpdateBattleProgress(std::make_shared<EventData>("OnUpdateBattleProgress"));
    EXPECT_EQ(player->DefenceCounter->text, "37/100") << "whole numbers";
    EXPECT_EQ(enemy->DefenceCounter->text, "100/100");
    const float h = player->FillerHeight;
    const auto y = [](const eng::UiImage* image) {
        return eng::RectTransform::Of(image->gameObject())->anchoredPosition().y;
    };
    // At 37.5 of 100 the filler is lowered by 62.5% of its height: for a height of 80, y is -50.
    // The text drops the fraction, the filler keeps it.
    EXPECT_NEAR(y(player->Filler.Get()), -(h - h * 0.375f), 0.01f) << "the front filler at once";
    EXPECT_NEAR(y(player->FillerForAnim.Get()), 0.0f, 0.5f) << "the trail starts from full";
    Wait(0.5f);
    // Halfway through, the trail must have left the top and not yet reached its end. The margins
    // of 1 leave the shape of the easing open.
    EXPECT_LT(y(player->FillerForAnim.Get()), -1.0f);
    EXPECT_GT(y(player->FillerForAnim.Get()), -(h - h * 0.375f) + 1.0f);
    // 1.05 s in all, just past the end of the trail's one second.
    Wait(0.55f);
    EXPECT_NEAR(y(player->FillerForAnim.Get()), -(h - h * 0.375f), 0.01f);
    EXPECT_TRUE(overlay->exitButton()->activeInHierarchy()) << "the exit shows with the first meters";
}

// Follows each attack from launch to removal. The rows differ in who attacks, whether it stuns and
// whether it comes from a match.
TEST_F(BattleHudTest, AnAttackLandsOnTheDefendersMeterInOneSecondWithTheSideThatStartedIt) {
    BattleMainMenuUIController* overlay = BuildOverlay();
    // The target is the meter of the side that is not on turn. The big text is expected only when
    // the player stuns: the enemy's stun in the last row shows none.
    const struct {
        BattlePlayer onTurn;
        bool stun;
        bool match;
        const char* target;
        bool bigText;
    } cases[] = {{BattlePlayer::Player, false, false, "EnemyDefenceMeter", false},
                 {BattlePlayer::Player, true, true, "EnemyDefenceMeter", true},
                 {BattlePlayer::Enemy, true, true, "PlayerDefenceMeter", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rw::profile::EnumName(c.onTurn)) + (c.stun ? " stun" : ""));
        // Landings and sounds are counted per row, so what the row before left behind must go
        // first.
        landings.clear();
        timeline.clear();
        Battle().ActiveBattlePlayer = c.onTurn;
        // Leaving is allowed first, so that the check after the attack proves the attack itself
        // took the permission away.
        Battle().AllowExit();
        Attack(1.0f, 2.0f, c.stun, 5.0f, c.match);
        EXPECT_FALSE(Battle().IsAllowExit()) << "no leaving while an attack flies";
        EXPECT_EQ(Count("sound battle board spell cast on opponent"), 1);
        const char* projectileName = c.onTurn == BattlePlayer::Player ? "BattleAttack" : "BattleAttackEnemy";
        eng::GameObject* projectile = window->FindChild(projectileName);
        ASSERT_NE(projectile, nullptr);
        if (c.match) {
            // A match's centre is the canvas position / 100: the flight starts there.
            const eng::Vec2 start = eng::RectTransform::Of(*projectile)->anchoredPosition();
            // The event's position (1, 2) times 100 gives the canvas position (100, 200).
            EXPECT_NEAR(start.x, 100.0f, 0.01f);
            EXPECT_NEAR(start.y, 200.0f, 0.01f);
        } else {
            EXPECT_NEAR(projectile->transform().position().x, 1.0f, 0.01f) << "a dock's world position";
        }
        // The turn changes under the flight: the attacker stays the side that started it.
        Battle().ActiveBattlePlayer =
            c.onTurn == BattlePlayer::Player ? BattlePlayer::Enemy : BattlePlayer::Player;
        // The two waits make 0.98 s and then 1.01 s, which places the landing within 0.03 s of the
        // promised second.
        Wait(0.98f);
        EXPECT_TRUE(landings.empty());
        Wait(0.03f);
        ASSERT_EQ(landings.size(), 1u);
        EXPECT_EQ(landings[0]->Get<BattlePlayer>(Keys::atacker), c.onTurn);
        EXPECT_FLOAT_EQ(landings[0]->Get<float>(Keys::damage), 5.0f);
        EXPECT_EQ(Count("sound battle board bomb stuns opponent_2"), 1);
        // The projectile outlives its landing, so its pointer can still be read here. World
        // positions are compared because it and the meter need not share a parent.
        const eng::Vec3 at = projectile->transform().position();
        const eng::Vec3 meter = Piece(c.target)->transform().position();
        EXPECT_NEAR(at.x, meter.x, 0.01f);
        EXPECT_NEAR(at.y, meter.y, 0.01f);
        eng::GameObject* big = window->FindChild("BigTextConfirm");
        EXPECT_EQ(big != nullptr, c.bigText);
        if (big) {
            // The overlay keeps the match's place in canvas units, the same (100, 200) the flight
            // started from.
            EXPECT_FLOAT_EQ(overlay->matchPosition.x, 100.0f);
            EXPECT_FLOAT_EQ(overlay->matchPosition.y, 200.0f);
        }
        // Brings the row to 4.51 s, past the projectile's 4 s. The next row depends on this: both
        // player rows use the name "BattleAttack", and the last row expects no big text left over
        // from the second.
        Wait(3.5f);
        EXPECT_EQ(window->FindChild(projectileName), nullptr) << "gone 4 s after it was made";
        EXPECT_EQ(landings.size(), 1u) << "one landing per attack";
    }
}

TEST_F(BattleHudTest, TheOpponentsCursorGlidesToItsSwapAndGoesHome) {
    BattleMainMenuUIController* overlay = BuildOverlay();
    eng::GameObject* cursor = overlay->enemyCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->activeSelf());
    // Home is taken in world space because the cursor and the portrait may have different parents.
    // The swap's two ends are compared as anchored positions, the units the event gives them in.
    const eng::Vec3 home = Piece("EnemyAvatar")->transform().position();
    auto data = std::make_shared<EventData>("OnShowEnemyCursorMove");
    data->Set(Keys::from, eng::Vec3{100, 50, 0}).Set(Keys::to, eng::Vec3{162, 50, 0});
    EventManager::Current().CallOnShowEnemyCursorMove(data);
    const auto at = [cursor] { return eng::RectTransform::Of(*cursor)->anchoredPosition(); };
    EXPECT_TRUE(cursor->activeSelf());
    EXPECT_FLOAT_EQ(at().x, 100.0f);
    Wait(0.29f);
    EXPECT_FLOAT_EQ(at().x, 100.0f) << "it waits 0.3 s";
    Wait(0.27f);
    EXPECT_FLOAT_EQ(at().x, 162.0f) << "and glides in 0.25 s";
    Wait(0.75f);
    EXPECT_FLOAT_EQ(at().x, 162.0f);
    Wait(0.1f);
    EXPECT_NEAR(cursor->transform().position().x, home.x, 0.01f) << "back at the portrait after 0.8 s";
}

// One button serves two gestures, so the test checks both that a long press does not also steal
// and that a refused tap leaves no trace.
TEST_F(BattleHudTest, ALongPressExplainsTheStealAndATapStealsOnlyOnThePlayersTurn) {
    BuildOverlay();
    auto* steal = Piece("StealObject")->GetComponent<BattleSteal>();
    ASSERT_TRUE(steal && steal->StealButton && steal->Info);
    eng::Button* button = steal->StealButton.Get();
    Battle().ActiveBattlePlayer = BattlePlayer::Player;
    // The pointer works in screen pixels, so the press is aimed at the centre of the button's
    // screen rectangle.
    const eng::Rect r = eng::RectTransform::Of(button->gameObject())->GetScreenRect();
    const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine().input().PointerMove(centre);
    engine().input().PointerDown(0, centre);
    // 0.45 s is still short of the 0.5 s hold, and the next wait takes it to 0.55 s.
    Wait(0.45f);
    EXPECT_FALSE(steal->Info->activeSelf());
    Wait(0.1f);
    EXPECT_TRUE(steal->Info->activeSelf()) << "held 0.5 s: the explanation";
    // The button is locked for as long as the explanation is open and freed by the release.
    EXPECT_FALSE(button->interactable());
    engine().input().PointerUp(0, centre);
    Step(1, kDt);
    EXPECT_FALSE(steal->Info->activeSelf());
    EXPECT_TRUE(button->interactable());
    button->onClick.Invoke(); // the release's click
    Step(1, kDt);
    EXPECT_EQ(steal->lastPopup(), nullptr) << "a long press explains, it does not steal";

    // A tap out of turn or off a battle board does nothing; on the player's turn it steals.
    Battle().ActiveBattlePlayer = BattlePlayer::Enemy;
    // A steal needs both conditions: the player on turn and a battle area active. Each is broken
    // alone here, with the other one met.
    button->onClick.Invoke();
    EXPECT_EQ(steal->lastPopup(), nullptr);
    Battle().ActiveBattlePlayer = BattlePlayer::Player;
    Level().ActiveArea = 0;
    button->onClick.Invoke();
    EXPECT_EQ(steal->lastPopup(), nullptr);
    Level().ActiveArea = 1;
    button->onClick.Invoke();
    ASSERT_NE(steal->lastPopup(), nullptr);
    // The steal locks the button at once, in the click itself, so the same turn can't open a
    // second pop-up.
    EXPECT_FALSE(button->interactable());
    // The count covers the whole test: the click after the long press and the two refused taps
    // made no sound.
    EXPECT_EQ(Count("sound button_click"), 1);

    // The pop-up draws once: the first steal, before its tutorial, always succeeds.
    Wait(0.6f);
    auto* result = steal->lastPopup()->GetComponent<rw::hud::BattleStealResult>();
    ASSERT_TRUE(result && result->drawn());
    EXPECT_TRUE(result->stolen);
    // Which item is drawn is left open. Only its place in the enum, from gold_nugget to
    // RuneOfDisith, and its count in the level's stolen items are checked.
    const int item = static_cast<int>(result->item());
    EXPECT_GE(item, static_cast<int>(rw::profile::ItemType::gold_nugget));
    EXPECT_LE(item, static_cast<int>(rw::profile::ItemType::RuneOfDisith));
    EXPECT_EQ(Level().BattleStolenItems[result->item()], 1);
    result->ClickCatcherOnClick();
    // A second click while the pop-up slides out must not end the turn again.
    result->ClickCatcherOnClick();
    EXPECT_EQ(CountStartingWith("Event: OnEndBattleTurn"), 1) << "closing ends the player's turn once";
    Wait(0.5f);
    EXPECT_EQ(steal->lastPopup(), nullptr) << "slid out and gone";
    // Closing the pop-up does not free the button here: the check follows the turn event directly,
    // with no frame in between.
    auto turn = std::make_shared<EventData>("OnChangeBattlePlayer");
    turn->Set(Keys::Player, BattlePlayer::Player);
    EventManager::Current().CallOnChangeBattlePlayer(turn);
    EXPECT_TRUE(button->interactable()) << "the player's next turn";
}

// Leaving hides the pieces only after 1 s, so a battle that starts again within that time must
// cancel the hide.
TEST_F(BattleHudTest, AStartDropsAPendingHide) {
    BattleMainMenuUIController* overlay = BuildOverlay();
    (void)overlay;
    EventManager::Current().CallOnStartBattle(std::make_shared<EventData>("OnStartBattle"));
    EventManager::Current().CallOnBattleLeaveEvent(std::make_shared<EventData>("OnBattleLeaveEvent"));
    Wait(0.5f);
    EventManager::Current().CallOnStartBattle(std::make_shared<EventData>("OnStartBattle"));
    // This ends 1.5 s after the leave. A hide that was still pending would have run at 1 s and
    // switched the pieces off.
    Wait(1.0f);
    for (const char* piece : kPieces) {
        EXPECT_TRUE(Piece(piece)->activeSelf()) << piece << " kept: re-entered within 1 s";
    }
    // The same leave with no new start, to show that the delayed hide does work when nothing
    // cancels it.
    EventManager::Current().CallOnBattleLeaveEvent(std::make_shared<EventData>("OnBattleLeaveEvent"));
    Wait(1.05f);
    for (const char* piece : kPieces) {
        EXPECT_FALSE(Piece(piece)->activeSelf()) << piece << " hidden 1 s after leaving";
    }
    auto set = std::make_shared<EventData>("OnBoardTypeSet");
    set->Set(Keys::type, BoardType::Normal);
    EventManager::Current().CallOnStartBattle(std::make_shared<EventData>("OnStartBattle"));
    // The type is set after the start and checked without a frame in between, so a normal board
    // can't rely on the 1 s delay to hide the battle.
    EventManager::Current().CallOnBoardTypeSet(set);
    EXPECT_FALSE(Piece("PlayerAvatar")->activeSelf()) << "a normal level starts with the battle hidden";
}

// BuildOverlay creates the StealObject here as in the other tests, so its absence afterwards shows
// that the overlay itself removes it.
TEST_F(BattleHudTest, TheBattleOfLevelThirteenHasNoSteal) {
    Player().CurrentLevelNumber = 13;
    BattleMainMenuUIController* overlay = BuildOverlay();
    Step(1, kDt);
    EXPECT_EQ(overlay->stealObject(), nullptr);
    EXPECT_EQ(Piece("StealObject"), nullptr);
}

// Stored numbers are used as indexes into picture lists, so one outside the list must give picture
// 0 and not read past its end.
TEST_F(BattleHudTest, PortraitIndexesFromStoredDataFallBackToTheFirstPicture) {
    Player().AvatarId = 1;
    BuildOverlay();
    auto* player = Piece("PlayerAvatar")->GetComponent<BattleAvatarController>();
    ASSERT_TRUE(player && player->EnemiesSprites.size() == 4u);
    EXPECT_EQ(player->shownSprite(), 1);

    // Four player pictures allow 0 to 3 and six opponents 0 to 5. So 99 and 42 are too high, -3
    // and -1 too low, and the last row tests the highest valid index of each.
    const struct {
        int avatarId;
        int skill;
        int player;
        int enemy;
    } cases[] = {{2, 4, 2, 4}, {99, 42, 0, 0}, {-3, -1, 0, 0}, {3, 5, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.avatarId) + " / " + std::to_string(c.skill));
        Player().AvatarId = c.avatarId;
        // The cast puts a number with no enumerator into the field, as a stored profile could.
        Battle().EnemySkill = static_cast<BattleEnemyLogicDifficult>(c.skill);
        // Each row needs new portraits because an opponent's portrait keeps the first opponent it
        // was given. They share their names with the pieces from BuildOverlay, so the returned
        // pointers are used and not Piece.
        eng::GameObject* p =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/PlayerAvatar", window, registry);
        eng::GameObject* e =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/EnemyAvatar", window, registry);
        Step(1, kDt);
        auto board = std::make_shared<EventData>("OnChangeBoardUIEvent");
        board->Set(Keys::UpdateBoardUI, true).Set(Keys::BoardType, BoardType::Battle).Set(Keys::areaIndex, 1);
        EventManager::Current().CallOnChangeBoardUIEvent(board);
        EXPECT_EQ(p->GetComponent<BattleAvatarController>()->shownSprite(), c.player);
        auto* enemy = e->GetComponent<BattleAvatarController>();
        EXPECT_EQ(enemy->shownSprite(), c.enemy);
        // The skill the portrait reports is corrected too, not just the picture.
        EXPECT_EQ(static_cast<int>(enemy->enemySkill()), c.enemy);

        // The intro window picks its two pictures the same way.
        eng::GameObject* holder = engine().CreateGameObject("CaveBattleFon", window);
        auto* in = holder->AddComponent<rw::hud::CaveBattleInner>();
        // The lengths of these lists set the valid range; the names in them are only placeholders
        // for the count.
        in->PlayersSprites = {"a", "b", "c", "d"};
        in->EnemiesSprites = {"0", "1", "2", "3", "4", "5"};
        in->ShowBattle(200, c.skill);
        EXPECT_EQ(in->playerSprite(), c.player);
        EXPECT_EQ(in->enemySprite(), c.enemy);
        for (eng::GameObject* o : {p, e, holder}) {
            engine().Destroy(o);
        }
        // A frame for the destroyed objects to go before the next row builds portraits of the same
        // names.
        Step(1, kDt);
    }
    // Once filled in, the opponent's portrait keeps the level's first opponent.
    auto* enemy = Piece("EnemyAvatar")->GetComponent<BattleAvatarController>();
    // This portrait has been there since BuildOverlay and has heard the event of each row. The
    // stored skill is now changed once more, and the event must leave the portrait as it was.
    const BattleEnemyLogicDifficult first = enemy->enemySkill();
    Battle().EnemySkill = BattleEnemyLogicDifficult::Easy;
    auto board = std::make_shared<EventData>("OnChangeBoardUIEvent");
    board->Set(Keys::UpdateBoardUI, true).Set(Keys::BoardType, BoardType::Battle).Set(Keys::areaIndex, 1);
    EventManager::Current().CallOnChangeBoardUIEvent(board);
    EXPECT_EQ(enemy->enemySkill(), first);
}

// Opens one window three times: a battle that is left, a battle that is accepted and a cave
// notice. The event counts are not reset, so they add up over the openings.
TEST_F(BattleHudTest, TheIntroWindowStartsTheBattleOrLeavesItAndItsCaveModeClosesItself) {
    rw::ui::RegisterWindowFactoryComponents(registry);
    rw::hud::RegisterBattleHudWindows();
    std::vector<std::string> flowLog;
    uiframework::FakeFlow flow(flowLog);
    rw::ui::SetWindowFlow(&flow);
    // Announced before the window is created, since its form is expected to log this warning.
    log.ExpectWarning("names no background menu");
    auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
    creator->templateRegistry = &registry;
    Step();
    // The creator finds the window by this id and name, so both must agree. The name is derived
    // from the id for that reason.
    rw::core::FormData form;
    form.Id = rw::core::UIConsts::FORM_ID::CAVE_BATTLE_WINDOW;
    form.Name = std::string(rw::core::UIConsts::FormName(form.Id));
    creator->CreateWindowFromXML(form);
    Step();
    eng::GameObject* root = creator->GetFormByID(form.Id);
    ASSERT_NE(root, nullptr);
    auto* window = root->GetComponent<rw::hud::CaveBattleWindowUIController>();
    ASSERT_TRUE(window && window->Inner());
    rw::hud::CaveBattleInner* inner = window->Inner();

    // Opens the window as its flow would: the data first, then the object made active, then the
    // show. The final 0.6 s lets the show finish and counts towards the cave's 3 s below.
    const auto open = [&](const char* setting) {
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        // The prize appears as the reward text "200" and the level 4 as the opponent's picture 4.
        // The setting chooses between battle and cave.
        data->Set(Keys::setting, std::string(setting)).Set(Keys::prize, 200).Set(Keys::ailevel, 4);
        EXPECT_TRUE(window->OpenForm(data));
        root->SetActive(true);
        window->Show();
        Wait(0.6f);
    };
    open("battle");
    EXPECT_EQ(CountStartingWith("Event: OnStartBattle"), 1);
    EXPECT_TRUE(inner->battleShowing());
    EXPECT_EQ(inner->RewardAmountText->text, "200");
    EXPECT_EQ(inner->enemySprite(), 4);
    // Leaving is forbidden first, so the check after the button proves that the button lifts the
    // ban.
    Battle().NotAllowExit();
    root->FindChild("CaveBattleFon")->SendMessage("ButtonLeaveOnClick");
    EXPECT_TRUE(Battle().IsAllowExit());
    ASSERT_EQ(CountStartingWith("Event: OnBattleLeaveEvent"), 1);
    // The leave event is the last line in the timeline and names area 0, the PrevArea from SetUp.
    EXPECT_NE(timeline.back().find("prevArea:0"), std::string::npos) << timeline.back();
    // The window must finish hiding before it is opened again.
    Wait(0.6f);

    open("battle");
    root->FindChild("CaveBattleFon")->SendMessage("ButtonBattleOnClick");
    EXPECT_EQ(CountStartingWith("Event: OnBattleIntroClosedEvent"), 1);
    EXPECT_TRUE(window->isHiding());
    Wait(0.6f);

    open("cave");
    EXPECT_FALSE(inner->battleShowing());
    // The two starts are those of the two battle openings above.
    EXPECT_EQ(CountStartingWith("Event: OnStartBattle"), 2) << "the cave starts no battle";
    // With the 0.6 s from open this makes 2.9 s, and the next wait makes 3.1 s: just before and
    // just after the notice closes.
    Wait(2.3f);
    EXPECT_FALSE(window->isHiding());
    Wait(0.2f);
    EXPECT_TRUE(window->isHiding()) << "the cave's notice closes itself after 3 s";
    Wait(0.6f);
    // The flow is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    rw::ui::SetWindowFlow(nullptr);
}

} // namespace
