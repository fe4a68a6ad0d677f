// The board HUD's own pieces: the board-UI responder that slides docks with the camera, the
// level-start title and its finished event, and the HUD window's cave and menu buttons, its
// gold-cleared animation and its item captions.

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/BoardUIResponder.h"
#include "hud/Match3MainMenuWindowUIController.h"
#include "hud/StartLevelAnim.h"
#include "profile/BoardRecords.h"
#include "tests/ui/FrameworkFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::hud::BoardUIResponder;
using rw::hud::BoardUIResponderMovementType;
using rw::hud::Match3MainMenuWindowUIController;
using rw::hud::StartLevelAnim;
using rw::profile::BoardType;
namespace Keys = rw::core::EventKeys;

// Drives the board HUD's pieces through the events the game raises and checks where they stand
// after measured stretches of stepped time. The shared base builds docks and raises board changes.
// The title and window fixtures build on it, add a small object tree with the component under
// test, and count raised events in plain integers. Both give their component a first frame before
// a test sends it anything. Timing checks come in pairs, one just before and one just after the
// expected moment, so a duration that drifts either way fails.
class HudTest : public uiframework::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The music hooks are process-wide and an earlier test's wiring may have left them
        // pointing at its own, gone, root object.
        rw::core::MusicManager::SetHooks({});
    }
    // With update false the UpdateBoardUI key is absent rather than set to false, which is the
    // form of the event that a responder must ignore.
    void RaiseBoardChange(BoardType type, bool update = true) {
        auto data = std::make_shared<EventData>("OnChangeBoardUIEvent");
        if (update) {
            data->Set(Keys::UpdateBoardUI, true);
        }
        data->Set(Keys::BoardType, type);
        EventManager::Current().CallOnChangeBoardUIEvent(data);
    }

    // Builds a dock whose given position is its visible one. Movement and VisibleOnBoard are
    // filled in before AfterUIInitialized is called by hand, and the dock comes back already
    // parked at its hidden position, without a frame having run.
    BoardUIResponder* Responder(eng::Vec2 position, eng::Vec2 pivot, BoardUIResponderMovementType movement,
                                std::vector<BoardType> visibleOn) {
        eng::RectTransform* rect = Element("Dock", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, position);
        rect->SetPivot(pivot);
        auto* responder = rect->gameObject().AddComponent<BoardUIResponder>();
        responder->Movement = movement;
        responder->VisibleOnBoard = std::move(visibleOn);
        responder->AfterUIInitialized();
        return responder;
    }
};

// --- board-UI responder

TEST_F(HudTest, ResponderHidesPastTheEdgeItsPivotHangsOn) {
    struct Case {
        eng::Vec2 position, pivot;
        BoardUIResponderMovementType movement;
        eng::Vec2 hidden;
    };
    // The pivot picks the side, not the sign of the position: the first two rows both start at x =
    // -120, yet pivot 0 hides at -420 and pivot 1 at +420. The expected figures fit the distance
    // from the centre plus 300, as in 120 + 300 = 420 and 200 + 300 = 500. The other axis keeps
    // its value.
    const Case cases[] = {
        {{-120, 40}, {0, 0.5f}, BoardUIResponderMovementType::HorizontalMovement, {-420, 40}},
        {{-120, 40}, {1, 0.5f}, BoardUIResponderMovementType::HorizontalMovement, {420, 40}},
        {{50, -200}, {0.5f, 1}, BoardUIResponderMovementType::VerticalMovement, {50, 500}},
        {{50, 200}, {0.5f, 0}, BoardUIResponderMovementType::VerticalMovement, {50, -500}},
    };
    for (const Case& c : cases) {
        auto* responder = Responder(c.position, c.pivot, c.movement, {BoardType::Normal});
        const eng::Vec2 at = eng::RectTransform::Of(responder->gameObject())->anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, c.hidden.x) << c.position.x << "," << c.position.y;
        EXPECT_FLOAT_EQ(at.y, c.hidden.y) << c.position.x << "," << c.position.y;
        // Hiding must not overwrite the remembered visible position, since that is where the dock
        // returns to.
        EXPECT_FLOAT_EQ(responder->visiblePosition().x, c.position.x);
    }
}

TEST_F(HudTest, ResponderJumpsOnTheFirstAreaChangeAndSlidesAfterwards) {
    auto* responder = Responder({-120, 0}, {0, 0.5f}, BoardUIResponderMovementType::HorizontalMovement,
                                {BoardType::Normal});
    auto* rect = eng::RectTransform::Of(responder->gameObject());

    // The ignored change must not use up the jump either, as the next one is still expected to
    // count as the first.
    RaiseBoardChange(BoardType::Normal, /*update=*/false);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -420) << "a change without UpdateBoardUI is ignored";

    RaiseBoardChange(BoardType::Normal);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -120) << "the first change jumps";
    EXPECT_FALSE(responder->isMoving);

    // Normal to Cave takes the dock off its visible list, so it travels from -120 back to -420. It
    // is part way at 0.5 s and has arrived by 1.1 s.
    RaiseBoardChange(BoardType::Cave);
    EXPECT_TRUE(responder->isMoving);
    StepSeconds(0.5f);
    EXPECT_GT(rect->anchoredPosition().x, -420);
    EXPECT_LT(rect->anchoredPosition().x, -120);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -420);
    EXPECT_FALSE(responder->isMoving);
}

TEST_F(HudTest, ResponderWithoutBoardTypesStaysHidden) {
    auto* responder = Responder({-120, 0}, {0, 0.5f}, BoardUIResponderMovementType::HorizontalMovement, {});
    RaiseBoardChange(BoardType::Normal);
    RaiseBoardChange(BoardType::Cave);
    // Outlasts a full slide, so a dock that had wrongly started to move would be seen away from
    // -420.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(responder->gameObject())->anchoredPosition().x, -420);
}

TEST_F(HudTest, ResponderDestroyedMidSlideStopsQuietly) {
    auto* responder = Responder({-120, 0}, {0, 0.5f}, BoardUIResponderMovementType::HorizontalMovement,
                                {BoardType::Normal});
    // The first change only spends the jump, with the dock staying hidden. The second one starts a
    // real slide, which is 0.3 s old when the object is destroyed.
    RaiseBoardChange(BoardType::Cave);
    RaiseBoardChange(BoardType::Normal);
    StepSeconds(0.3f);
    engine().Destroy(&responder->gameObject());
    StepSeconds(1.0f);
    RaiseBoardChange(BoardType::Cave); // no subscriber left to reach freed memory
    Step();
}

// --- level-start title

class StartLevelAnimTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The container and its text are in place before the component is added, so the title
        // finds its children whenever it looks for them.
        eng::RectTransform* root = Element("StartLevelAnim", nullptr, {0, 0}, {1, 1}, {}, {0, 0});
        eng::RectTransform* texts = Element("TextsContainer", &root->gameObject());
        auto* name =
            engine().CreateGameObject("LevelNameText", &texts->gameObject())->AddComponent<eng::Text>();
        (void)name;
        title = root->gameObject().AddComponent<StartLevelAnim>();
        container = texts;
        EventManager::OnStartLevelAnimationFinishedEvent +=
            MethodContainer(this, [this](const EventDataPtr&) { ++finished; });
        // Without this frame a HideLoader call would be raised before the title listens, and the
        // title would wait for ever.
        Step(); // the title's first frame subscribes it
    }
    void HideLoader() { EventManager::Current().CallOnHideLoaderEvent(nullptr); }

    StartLevelAnim* title = nullptr;
    eng::RectTransform* container = nullptr;
    int finished = 0;
};

// Counted from the loader hiding, the title is centred by 1.05 s, holds for 3 s, is still leaving
// at 4.05 s and has finished by 4.6 s. It enters from x = 2304 and leaves to -2304.
TEST_F(StartLevelAnimTest, WaitsForTheLoaderThenFliesInHoldsAndRaisesFinishedOnce) {
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, 2304);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(container->anchoredPosition().x, 2304) << "nothing moves before the loader hides";

    HideLoader();
    StepSeconds(1.05f);
    EXPECT_NEAR(container->anchoredPosition().x, 0, 0.5f);
    // Skipping becomes possible once the title has come to rest in the centre.
    EXPECT_TRUE(title->couldSkip());
    StepSeconds(3.0f);
    EXPECT_EQ(finished, 0) << "still flying out";
    StepSeconds(0.55f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(container->anchoredPosition().x, -2304, 0.5f);
    HideLoader(); // a second hide of the loader does not replay the title
    StepSeconds(2.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(engine().Find("StartLevelAnim"), nullptr) << "the title destroys itself";
}

TEST_F(StartLevelAnimTest, TapSkipsOnlyDuringTheHold) {
    HideLoader();
    // At 0.7 s the title is still flying in. The further 0.5 s below brings it to 1.2 s, inside
    // the hold.
    StepSeconds(0.7f);
    title->OnStartLevelAnimClicked();
    EXPECT_FALSE(title->skipped()) << "a tap while flying in does nothing";

    StepSeconds(0.5f);
    title->OnStartLevelAnimClicked();
    EXPECT_TRUE(title->skipped());
    // A second tap on a title already skipped must not start another exit or raise a second
    // finished event.
    title->OnStartLevelAnimClicked();
    StepSeconds(0.55f);
    EXPECT_EQ(finished, 1) << "ended at once, well before the 3 s hold";
    // Runs to about 5.75 s after the loader hid, beyond the 4.6 s at which an unskipped title
    // would have finished, so a leftover hold timer would show up as a second event.
    StepSeconds(4.0f);
    EXPECT_EQ(finished, 1) << "the hold's own end does not raise it again";
}

// The two levels sit on either side of the boundary, so moving it by one in either direction
// breaks an expectation.
TEST(StartLevelAnimIds, LevelStartedProgressionFromLevelFour) {
    EXPECT_EQ(StartLevelAnim::StartedProgressionId(3), "");
    EXPECT_EQ(StartLevelAnim::StartedProgressionId(4), "yy_0004_010_lvl4_started");
}

// --- HUD window

class HudWindowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        eng::RectTransform* root = Element("match_3_main_menu", nullptr, {0, 0}, {1, 1}, {}, {0, 0});
        eng::RectTransform* cave = Element("CaveBackButton", &root->gameObject());
        // Starts hidden, so a button seen active later was switched on by the window and not by
        // this setup.
        cave->gameObject().SetActive(false);
        window = root->gameObject().AddComponent<Match3MainMenuWindowUIController>();
        EventManager::OnCaveExitEvent += MethodContainer(this, [this](const EventDataPtr&) { ++caveExits; });
        // Counts any request to open a form; the form's id is not looked at.
        EventManager::OnOpenFormNeededEvent +=
            MethodContainer(this, [this](const EventDataPtr&) { ++menus; });
        EventManager::OnAllGoldTilesCleared +=
            MethodContainer(this, [this](const EventDataPtr&) { ++goldCleared; });
        Step();
    }
    eng::GameObject* CaveButton() { return window->gameObject().FindChild("CaveBackButton"); }
    // This is a different event from the one RaiseBoardChange sends, and it carries the board type
    // under the key named type instead of BoardType.
    void SetBoardType(BoardType type) {
        auto data = std::make_shared<EventData>("OnBoardTypeSet");
        data->Set(Keys::type, type);
        EventManager::Current().CallOnBoardTypeSet(data);
    }

    Match3MainMenuWindowUIController* window = nullptr;
    int caveExits = 0, menus = 0, goldCleared = 0;
};

TEST_F(HudWindowTest, CaveBackButtonFollowsTheBoardTypeAndWorksOnce) {
    SetBoardType(BoardType::Cave);
    ASSERT_TRUE(CaveButton()->activeSelf());
    // One click raises the exit event, hides the button and withdraws the permission to exit. The
    // second click below calls the handler directly, so it is the permission, not the hidden
    // button, that has to stop it.
    window->CaveBackButtonOnClick();
    EXPECT_EQ(caveExits, 1);
    EXPECT_FALSE(CaveButton()->activeSelf());
    EXPECT_FALSE(window->allowExitCave());
    window->CaveBackButtonOnClick();
    EXPECT_EQ(caveExits, 1) << "one use until the board enters a cave again";

    SetBoardType(BoardType::Normal);
    EXPECT_FALSE(CaveButton()->activeSelf());

    // The way back from a finished cave fades as the way in does, which shows the button; the
    // board's arrival on a normal area hides it again.
    EventManager::Current().CallOnStartFadeToCaveTransition(std::make_shared<EventData>("OnStartFadeToCaveTransition"));
    ASSERT_TRUE(CaveButton()->activeSelf());
    // The event carries neither UpdateBoardUI nor a board type, and the button must still go away.
    // The window is less strict here than the dock responder, which ignores a change without
    // UpdateBoardUI.
    EventManager::Current().CallOnChangeBoardUIEvent(std::make_shared<EventData>("OnChangeBoardUIEvent"));
    EXPECT_FALSE(CaveButton()->activeSelf());
}

TEST_F(HudWindowTest, MenuButtonOpensTheOptionsWindowOutsideACave) {
    window->ButtonMenuOnClick();
    EXPECT_EQ(menus, 1);
}

TEST_F(HudWindowTest, GoldClearedAnimationRaisesItsEventAfterOneSecondEachTime) {
    window->StartGoldClearedAnim();
    StepSeconds(0.9f);
    EXPECT_EQ(goldCleared, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(goldCleared, 1);
    // The first run is over by now, so the count of two shows that the animation can be started
    // again and raises its event once per run.
    window->StartGoldClearedAnim();
    StepSeconds(1.1f);
    EXPECT_EQ(goldCleared, 2);
}

TEST_F(HudWindowTest, ShowAndHidePlaceTheWindowAtOnce) {
    // No frame is stepped between the calls and the checks, so a window that slid to y = 1080 or
    // back to 0 would fail.
    window->Hide();
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(window->gameObject())->anchoredPosition().y, 1080);
    window->Show();
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(window->gameObject())->anchoredPosition().y, 0);
}

} // namespace
