// The power-ups dock and its slot buttons, built from the shipped HUD template, driven with
// real pointer input and with the events the board's power-up side raises: the slot looks by
// unlock state and count, the tutorials' "+", the tap (selected 0.1 s later) and the drag
// (clicked at once), the boots' two paths, the 0.4 s pause of a slot button, the return and
// use of a power-up, the unlock and the free-power-up choice.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpsDock.h"
#include "hud/PowerUpsTemplates.h"
#include "hud/PowerupMetter.h"
#include "profile/GameData.h"
#include "tests/hud/ScoreFixture.h"
#include "ui/PowerUpUIButton.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
namespace Keys = rw::core::EventKeys;
using rw::hud::PowerUpsDock;
using rw::profile::PowerUpType;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using Tutorials = rw::profile::Consts::TutorialNames;

constexpr float kDt = 0.01f;

class PowerUpDockTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::hud::RegisterPowerUpsComponents(registry);
        rwtest::RegisterShippedComponentTypes(); // the "+1" effect is built as in the game
        root->GameData = std::make_shared<rw::profile::GameData>();
        root->GameData->Load();
        canvas->AddComponent<eng::GraphicRaycaster>();
        engine().CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
        for (PowerUpType type : {PowerUpType::Boots, PowerUpType::Bomb, PowerUpType::Lightning}) {
            Player().PowerUpsState.Set(type, 1);
            Player().PowerUpCounter.Set(type, 2);
        }
        Level().MoveCount = 0;
        for (auto* channel :
             {&EventManager::OnPowerUpSelectedEvent, &EventManager::OnPowerUpClickedEvent,
              &EventManager::OnOpenFormNeededEvent, &EventManager::OnAddPowerUpFromMeterEvent}) {
            Listen(*channel);
        }
    }

    void TearDown() override {
        PowerUpsDock::tutorials = nullptr;
        ScoreFixture::TearDown();
    }

    PowerUpsDock* Build() {
        eng::GameObject* object =
            eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/PowerUpsPanel", window, registry);
        EXPECT_NE(object, nullptr);
        eng::RectTransform::Of(*object)->SetAnchoredPosition({315, -575});
        Step(1, kDt);
        return object->GetComponent<PowerUpsDock>();
    }

    eng::GameObject* Part(PowerUpsDock* dock, const std::string& path) {
        eng::GameObject* part = dock->gameObject().FindChild(path);
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
    // Which of a slot's five parts are shown, as "E A C + L" letters (empty, available,
    // counter, plus, lock), dashes for hidden ones, and the counter's number.
    std::string Look(PowerUpsDock* dock, const std::string& container, const std::string& name,
                     const std::string& other) {
        auto shown = [&](const std::string& part, const char* letter) {
            return std::string(Part(dock, container + "/" + part)->activeSelf() ? letter : "-");
        };
        std::string look = shown("PowerUp" + name + "Empty", "E") + shown("PowerUp" + name, "A") +
                           shown("PowerUp" + other + "Counter", "C") + shown("PowerUp" + other + "Add", "+") +
                           shown("PowerUp" + other + "Lock", "L");
        return look + " " +
               Part(dock, container + "/PowerUp" + other + "Counter/CountText")
                   ->GetComponent<eng::Text>()
                   ->text;
    }
    std::string BombLook(PowerUpsDock* dock) { return Look(dock, "BombContainer", "Bomb", "Bomb"); }
    std::string BootsLook(PowerUpsDock* dock) { return Look(dock, "JumpContainer", "Jump", "Jump"); }
    std::string LightningLook(PowerUpsDock* dock) {
        return Look(dock, "LightningContainer", "Lighting", "Lighting");
    }

    static eng::Vec2 Centre(eng::GameObject* object) {
        const eng::Rect r = eng::RectTransform::Of(*object)->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Tap(eng::GameObject* object) {
        const eng::Vec2 at = Centre(object);
        engine().input().PointerMove(at);
        engine().input().PointerDown(0, at);
        Step(1, kDt);
        engine().input().PointerUp(0, at);
        Step(1, kDt);
    }
    // Presses on the object and moves 200 px up, still pressed (onto the board).
    void DragOff(eng::GameObject* object) {
        const eng::Vec2 at = Centre(object);
        engine().input().PointerMove(at);
        engine().input().PointerDown(0, at);
        Step(1, kDt);
        for (int i = 1; i <= 4; ++i) {
            engine().input().PointerMove({at.x, at.y - 50.0f * static_cast<float>(i)});
            Step(1, kDt);
        }
    }
    void Release() {
        engine().input().PointerUp(0, engine().input().mousePosition());
        Step(1, kDt);
    }

    static void Raise(rw::core::EventChannel& channel, const char* name, PowerUpType type,
                      std::optional<bool> waitForMouseUp = std::nullopt) {
        auto data = std::make_shared<EventData>(name);
        data->Set(Keys::type, static_cast<int>(type));
        if (waitForMouseUp) {
            data->Set(Keys::waitformouseup, *waitForMouseUp);
        }
        channel.Raise(data);
    }

    int Owned(PowerUpType type) {
        int count = -99;
        Player().PowerUpCounter.TryGetValue(type, count);
        return count;
    }
    bool Clickable(PowerUpsDock* dock, PowerUpType type) {
        return dock->ButtonOf(type)->button()->IsInteractable();
    }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : timeline) {
            if (line.rfind("Event: " + prefix + "(", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
};

struct LookCase {
    int state;
    int count;
    const char* look; // as Look() writes it
};

TEST_F(PowerUpDockTest, SlotLooksFollowUnlockStateAndCount) {
    const LookCase cases[] = {
        {1, 3, "-AC-- 3"},  // owned: the icon with its counter
        {1, 0, "E--+- 0"},  // none left: grey icon and the "+", the counter keeps 0
        {-1, 3, "E---L 3"}, // locked: grey icon under the lock, whatever the count
        {0, 3, "E---L 3"},  // 0 is drawn locked too
    };
    PowerUpsDock* dock = Build();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.count));
        for (PowerUpType type : {PowerUpType::Boots, PowerUpType::Bomb, PowerUpType::Lightning}) {
            Player().PowerUpsState.Set(type, c.state);
            Player().PowerUpCounter.Set(type, c.count);
        }
        dock->OnPowerUpChangedEvent(nullptr);
        EXPECT_EQ(BootsLook(dock), c.look);
        EXPECT_EQ(BombLook(dock), c.look);
        EXPECT_EQ(LightningLook(dock), c.look);
    }
    // A state the game never writes leaves the slot as it was.
    Player().PowerUpsState.Set(PowerUpType::Bomb, -5);
    Player().PowerUpCounter.Set(PowerUpType::Bomb, 0);
    dock->OnPowerUpChangedEvent(nullptr);
    EXPECT_EQ(Part(dock, "BombContainer/PowerUpBombLock")->activeSelf(), true);
}

struct FixedTutorial : rw::hud::IPowerUpTutorials {
    Tutorials running = Tutorials::none;
    Tutorials GetCurrentTutorialName() const override { return running; }
};

TEST_F(PowerUpDockTest, PowerUpTutorialsShowThePlusOverOwnedBombsAndLightnings) {
    FixedTutorial tutorial;
    PowerUpsDock::tutorials = &tutorial;
    PowerUpsDock* dock = Build();
    auto shown = [&](Tutorials name) {
        Player().tutorialsSavingData.push_back(
            {name, rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown, 0});
    };
    auto started = [&] { EventManager::OnTutorialStarted.Raise(nullptr); };

    tutorial.running = Tutorials::TUTORIAL_8;
    started();
    EXPECT_EQ(BombLook(dock), "-AC-- 2") << "the bomb tutorial counts only after TUTORIAL_7 was shown";
    shown(Tutorials::TUTORIAL_7);
    started();
    EXPECT_EQ(BombLook(dock), "-A-+- 2");
    EXPECT_EQ(LightningLook(dock), "-AC-- 2") << "the other slot keeps its counter";
    dock->OnPowerUpChangedEvent(nullptr);
    EXPECT_EQ(BombLook(dock), "-AC-- 2") << "an ordinary refresh has no exception";

    tutorial.running = Tutorials::TUTORIAL_10;
    shown(Tutorials::TUTORIAL_9);
    started();
    EXPECT_EQ(LightningLook(dock), "-A-+- 2");
    EXPECT_EQ(BombLook(dock), "-AC-- 2");
}

TEST_F(PowerUpDockTest, TapSelectsAfterADelayAndDragHandsThePowerUpOverAtOnce) {
    PowerUpsDock* dock = Build();
    Tap(Part(dock, "BombContainer/PowerUpBomb"));
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::Bomb);
    EXPECT_FALSE(Clickable(dock, PowerUpType::Bomb)) << "a selected slot takes no second tap";
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty()) << "not before 0.1 s";
    Step(8, kDt);
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty());
    Step(3, kDt);
    EXPECT_EQ(Events("OnPowerUpSelectedEvent"),
              std::vector<std::string>{"Event: OnPowerUpSelectedEvent(type:2)"});
    EXPECT_EQ(Owned(PowerUpType::Bomb), 2) << "the dock spends no bomb: the board does when it fires";

    // The board gives the bomb back (a tap on the HUD); the lightning's tap cancels the bomb's
    // pending deselection and selects the lightning, whose slot now waits for the board.
    Step(30, kDt);
    Raise(EventManager::OnPowerUpDropedOnFieldEvent, "OnPowerUpDropedOnFieldEvent", PowerUpType::Bomb, false);
    EXPECT_TRUE(Clickable(dock, PowerUpType::Bomb));
    Tap(Part(dock, "LightningContainer/PowerUpLighting"));
    Step(30, kDt);
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::Lightning) << "the 0.2 s deselection was cancelled";
    EXPECT_EQ(Events("OnPowerUpSelectedEvent").back(), "Event: OnPowerUpSelectedEvent(type:3)");

    // Used on the board: the slot is back and nothing is selected.
    Step(20, kDt);
    Raise(EventManager::OnPowerUpUsedEvent, "OnPowerUpUsedEvent", PowerUpType::Lightning);
    EXPECT_TRUE(Clickable(dock, PowerUpType::Lightning));
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::None);

    // A drag raises the clicked event at once, with no tap and no selection.
    Step(50, kDt);
    timeline.clear();
    DragOff(Part(dock, "BombContainer/PowerUpBomb"));
    EXPECT_EQ(Events("OnPowerUpClickedEvent"),
              std::vector<std::string>{"Event: OnPowerUpClickedEvent(type:2)"});
    EXPECT_FALSE(Clickable(dock, PowerUpType::Bomb));
    Release();
    Step(20, kDt);
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty()) << "a drag is not also a tap";
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::None);

    // Nor is a drag that comes back and ends on its own slot, after the pause.
    Raise(EventManager::OnPowerUpUsedEvent, "OnPowerUpUsedEvent", PowerUpType::Lightning);
    eng::GameObject* lightning = Part(dock, "LightningContainer/PowerUpLighting");
    timeline.clear();
    DragOff(lightning);
    Step(50, kDt);
    engine().input().PointerMove(Centre(lightning));
    Step(1, kDt);
    Release();
    Step(20, kDt);
    EXPECT_EQ(Events("OnPowerUpClickedEvent").size(), 1u);
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty());
}

TEST_F(PowerUpDockTest, AReturnedPowerUpWaitsForTheFingerToLift) {
    PowerUpsDock* dock = Build();
    DragOff(Part(dock, "BombContainer/PowerUpBomb"));
    // Let go where it cannot be used: the board returns it while the finger is still down.
    Raise(EventManager::OnPowerUpDropedOnFieldEvent, "OnPowerUpDropedOnFieldEvent", PowerUpType::Bomb, true);
    Step(50, kDt);
    EXPECT_FALSE(Clickable(dock, PowerUpType::Bomb)) << "the finger is still down";
    Release();
    Step(1, kDt);
    EXPECT_TRUE(Clickable(dock, PowerUpType::Bomb));

    // A type without a slot (an insta charger's tornado) changes nothing.
    Raise(EventManager::OnPowerUpUsedEvent, "OnPowerUpUsedEvent", PowerUpType::Tornado);
    Raise(EventManager::OnPowerUpDropedOnFieldEvent, "OnPowerUpDropedOnFieldEvent", PowerUpType::Tornado,
          true);
}

TEST_F(PowerUpDockTest, BootsRunOnlyAtZeroMovesAndSpendOneOwnedBoots) {
    PowerUpsDock* dock = Build();
    eng::GameObject* boots = Part(dock, "JumpContainer/PowerUpJump");

    Level().MoveCount = 3;
    Tap(boots);
    ASSERT_EQ(Events("OnOpenFormNeededEvent").size(), 1u);
    EXPECT_NE(Events("OnOpenFormNeededEvent")[0].find("type:boots_clicked_on_level"), std::string::npos);
    EXPECT_TRUE(Events("OnPowerUpClickedEvent").empty());
    EXPECT_EQ(Owned(PowerUpType::Boots), 2);

    Level().MoveCount = 0;
    Step(50, kDt);
    Tap(boots);
    EXPECT_EQ(Events("OnPowerUpClickedEvent"),
              std::vector<std::string>{"Event: OnPowerUpClickedEvent(type:1)"});
    EXPECT_EQ(Owned(PowerUpType::Boots), 1);
    EXPECT_EQ(BootsLook(dock), "-AC-- 1") << "the change event refreshed the counter";
    EXPECT_TRUE(Clickable(dock, PowerUpType::Boots)) << "the boots are never held selected";

    // The boots cannot be dragged.
    Step(50, kDt);
    timeline.clear();
    DragOff(boots);
    Release();
    EXPECT_TRUE(Events("OnPowerUpClickedEvent").empty());

    // The extra-moves window reaches the boots by name; with none owned they are offered, not
    // fired, and the count stays at 0.
    Player().PowerUpCounter.Set(PowerUpType::Boots, 0);
    timeline.clear();
    dock->gameObject().SendMessage("PowerUpJumpOnClick");
    Step(1, kDt);
    EXPECT_TRUE(Events("OnPowerUpClickedEvent").empty());
    EXPECT_EQ(Owned(PowerUpType::Boots), 0);
    ASSERT_EQ(Events("OnOpenFormNeededEvent").size(), 1u);
    EXPECT_NE(Events("OnOpenFormNeededEvent")[0].find("powerup:"), std::string::npos);
}

TEST_F(PowerUpDockTest, PlusOpensTheBuyWindowForItsPowerUp) {
    Player().PowerUpCounter.Set(PowerUpType::Lightning, 0);
    PowerUpsDock* dock = Build();
    std::vector<EventDataPtr> requests;
    EventManager::OnOpenFormNeededEvent +=
        MethodContainer(&requests, [&requests](const EventDataPtr& ob) { requests.push_back(ob); });
    Tap(Part(dock, "LightningContainer/PowerUpLightingAdd"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->Get<FORM_ID>(Keys::form), FORM_ID::POWERUP_BUY);
    EXPECT_EQ(requests[0]->Get<PowerUpType>(Keys::powerup), PowerUpType::Lightning);
    EXPECT_EQ(requests[0]->Get<std::string>(Keys::fromScreen), "");
    EXPECT_EQ(requests[0]->Get<eng::GameObject*>(Keys::gameObject),
              &dock->ButtonOf(PowerUpType::Lightning)->gameObject());
    // The grey icon of an empty slot does nothing outside the free-power-up choice.
    Tap(Part(dock, "LightningContainer/PowerUpLightingEmpty"));
    EXPECT_EQ(requests.size(), 1u);
    // Reached by name with none owned, the lightning is offered for sale, never armed.
    dock->gameObject().SendMessage("PowerUpLightingOnClick");
    Step(20, kDt);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::None);
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty());
}

TEST_F(PowerUpDockTest, SlotButtonSendsOneGesturePerPauseAndRecoversWhenEnabledDuringIt) {
    PowerUpsDock* dock = Build();
    rw::ui::PowerUpUIButton* bomb = dock->ButtonOf(PowerUpType::Bomb);
    int sounds = 0;
    // Two gestures 0.2 s apart: the second is inside the 0.4 s pause.
    bomb->SendMessageToHandler("OnDragged");
    Step(20, kDt);
    bomb->SendMessageToHandler("OnDragged");
    EXPECT_EQ(Events("OnPowerUpClickedEvent").size(), 1u);
    for (const std::string& line : timeline) {
        sounds += line == "sound button_click" ? 1 : 0;
    }
    EXPECT_EQ(sounds, 1);
    // The board used the bomb within the pause: the slot must still come back.
    Raise(EventManager::OnPowerUpUsedEvent, "OnPowerUpUsedEvent", PowerUpType::Bomb);
    EXPECT_FALSE(Clickable(dock, PowerUpType::Bomb));
    Step(25, kDt);
    EXPECT_TRUE(Clickable(dock, PowerUpType::Bomb)) << "re-enabled at the end of the pause";
    EXPECT_TRUE(bomb->IsActive());
    bomb->SendMessageToHandler("OnDragged");
    EXPECT_EQ(Events("OnPowerUpClickedEvent").size(), 2u);
}

TEST_F(PowerUpDockTest, ButtonDeliversToTheObjectItsCascadeLevelNames) {
    // CascadeLevel 0 and 1 both reach the parent; 2 the grandparent.
    eng::GameObject* grand = engine().CreateGameObject("Grand", canvas);
    eng::GameObject* parent = engine().CreateGameObject("Parent", grand);
    std::vector<std::string> calls;
    struct Receiver : eng::Component {};
    for (eng::GameObject* o : {grand, parent}) {
        auto* r = o->AddComponent<Receiver>();
        const std::string who = o->name();
        r->RegisterCall("SlotOnClick", [&calls, who] { calls.push_back(who); });
    }
    for (int level : {0, 1, 2}) {
        eng::GameObject* button = engine().CreateGameObject("Slot", parent);
        auto* b = button->AddComponent<rw::ui::PowerUpUIButton>();
        b->CascadeLevel = level;
        b->ClickSound = false;
        b->SendMessageToHandler("OnClick");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"Parent", "Parent", "Grand"}));
}

TEST_F(PowerUpDockTest, UnlockFadesTheLockThenShowsTheSlotByItsCount) {
    Player().PowerUpsState.Set(PowerUpType::Boots, -1);
    PowerUpsDock* dock = Build();
    EXPECT_EQ(BootsLook(dock), "E---L 2");
    auto unlock = std::make_shared<EventData>("OnPowerUpChangedEvent");
    unlock->Set(Keys::UnlockPowerUp, static_cast<int>(PowerUpType::Boots)).Set(Keys::ShowUnlockAnim, true);
    EventManager::OnPowerUpChangedEvent.Raise(unlock);
    EXPECT_EQ(Count("sound new_power-up_unlock"), 1);
    EXPECT_EQ(BootsLook(dock), "E---L 2") << "locked until the lock has faded";
    Step(11, kDt);
    EXPECT_EQ(BootsLook(dock), "-AC-- 2");
    int state = 0;
    Player().PowerUpsState.TryGetValue(PowerUpType::Boots, state);
    EXPECT_EQ(state, 1);
    // A second unlock of an unlocked slot plays nothing.
    EventManager::OnPowerUpChangedEvent.Raise(unlock);
    EXPECT_EQ(Count("sound new_power-up_unlock"), 1);
}

TEST_F(PowerUpDockTest, FreePowerUpChoiceGrantsTheTappedSlotAndEnds) {
    Player().BluePotionsMeter = 500;
    Player().PowerUpCounter.Set(PowerUpType::Lightning, 0);
    PowerUpsDock* dock = Build();
    eng::GameObject* arrow = Part(dock, "Arrows/BombArrow");
    EventManager::OnFreePowerUpClickedEvent.Raise(nullptr);
    EXPECT_FALSE(dock->arrowsNotVisible());
    EXPECT_TRUE(arrow->activeSelf());
    Step(30, kDt);
    EXPECT_FLOAT_EQ(arrow->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);

    // In the choice a tap grants instead of selecting; the "+" of an empty slot does too.
    Tap(Part(dock, "BombContainer/PowerUpBomb"));
    EXPECT_TRUE(dock->arrowsNotVisible());
    ASSERT_EQ(Events("OnAddPowerUpFromMeterEvent").size(), 1u);
    EXPECT_NE(Events("OnAddPowerUpFromMeterEvent")[0].find("type:2"), std::string::npos);
    EXPECT_TRUE(Events("OnPowerUpSelectedEvent").empty());
    EXPECT_EQ(dock->selectedPowerup(), PowerUpType::None);
    Step(30, kDt);
    EXPECT_FALSE(arrow->activeSelf()) << "the arrows fade out and hide";

    EventManager::OnFreePowerUpClickedEvent.Raise(nullptr);
    Tap(Part(dock, "LightningContainer/PowerUpLightingAdd"));
    EXPECT_EQ(Events("OnAddPowerUpFromMeterEvent").size(), 2u);
    EXPECT_TRUE(Events("OnOpenFormNeededEvent").empty()) << "granted, not bought";

    // The level's end hides the tooltips and leaves the mode alone.
    auto finish = std::make_shared<EventData>("OnFreePowerUpClickedEvent");
    finish->Set(Keys::FinishLevel, true);
    EventManager::OnFreePowerUpClickedEvent.Raise(finish);
    EXPECT_TRUE(dock->arrowsNotVisible());
}

TEST_F(PowerUpDockTest, FullMeterGrantsTheChosenPowerUpAndDrains) {
    Player().BluePotionsMeter = 500;
    PowerUpsDock* dock = Build();
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/PowerupMetter", window, registry);
    ASSERT_NE(object, nullptr);
    auto* meter = object->GetComponent<rw::hud::PowerupMetter>();
    eng::GameObject* button = object->FindChild("FreePowerUpButton");
    ASSERT_NE(button, nullptr);
    eng::RectTransform::Of(*object)->SetAnchoredPosition({315, -730});
    Step(110, kDt);
    EXPECT_EQ(meter->currentCount(), 500) << "the stored points, counted up within 1 s";
    EXPECT_TRUE(button->activeSelf()) << "full: the free-power-up button slides in";
    EXPECT_EQ(Count("sound rewarding chime 31"), 1);

    Step(60, kDt);
    Tap(button);
    EXPECT_FALSE(dock->arrowsNotVisible()) << "the button turns the dock's choice on";
    Tap(Part(dock, "BombContainer/PowerUpBomb"));
    EXPECT_EQ(Owned(PowerUpType::Bomb), 3);
    EXPECT_EQ(Player().BluePotionsMeter, 0);
    EXPECT_EQ(BombLook(dock), "-AC-- 3");
    EXPECT_EQ(Count("sound rewarding chime 28"), 1);
    Step(105, kDt);
    EXPECT_EQ(meter->currentCount(), 0) << "drains from 499 in 1 s";
    EXPECT_FALSE(button->activeSelf());

    // Only the integer type 3 feeds it; the level's gold ("Gold") does not.
    auto gold = std::make_shared<EventData>("OnResourceCollectedInMatch3Event");
    gold->Set(Keys::type, "Gold").Set(Keys::amount, 40);
    EventManager::Current().CallOnResourceCollectedInMatch3Event(gold);
    auto potions = std::make_shared<EventData>("OnResourceCollectedInMatch3Event");
    potions->Set(Keys::type, 3).Set(Keys::amount, 20);
    EventManager::Current().CallOnResourceCollectedInMatch3Event(potions);
    Step(110, kDt);
    EXPECT_EQ(meter->currentCount(), 20);
}

} // namespace
