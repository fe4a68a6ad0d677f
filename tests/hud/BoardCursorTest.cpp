// The board cursor on the HUD: a power-up's picture attached by the board's events, 124 screen
// pixels above the finger, mirrored for the bomb and scaled by the camera's zoom; stuck where
// the board puts it; removed by name; the morning star's swing; the bouncing arrow and the
// minigame info panel.

#include "hud/BoardCursor.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "board/model/BoardCameraScaler.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "hud/MinigameInfoShower.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::CursorController;
namespace Keys = rw::core::EventKeys;

constexpr float kDt = 0.01f;

// Puts one CursorController under the HUD window. The tests drive it through the board's events
// and the pointer, then read where its container ends up.
class BoardCursorTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // The cursor pictures are built through the global registry, as in the game.
        rwtest::RegisterShippedComponentTypes();
        eng::GameObject* object = engine().CreateGameObject("CursorController", window);
        // Anchors at opposite corners with no extra size make the object cover the whole window.
        eng::RectTransform::Of(*object)->SetAnchors({0, 0}, {1, 1});
        eng::RectTransform::Of(*object)->SetSizeDelta({0, 0});
        cursor = object->AddComponent<CursorController>();
        Step(1, kDt);
    }

    // An absent key is not the same as a false one. The two flags are sent only when true, while
    // stucked has three states: not sent, sent as false and sent as true.
    static void Set(const char* name, bool powerup, std::optional<bool> stucked = std::nullopt,
                    bool hideOriginal = false) {
        auto data = std::make_shared<EventData>("OnSetMatch3Cursor");
        data->Set(Keys::cursor, name);
        if (powerup) {
            data->Set(Keys::powerup, true);
        }
        if (stucked) {
            data->Set(Keys::stucked, *stucked);
        }
        if (hideOriginal) {
            data->Set(Keys::hide_original, true);
        }
        EventManager::Current().CallOnSetMatch3Cursor(data);
    }
    static void Remove(const char* name, bool showOriginal = false) {
        auto data = std::make_shared<EventData>("OnRemoveMatch3Cursor");
        data->Set(Keys::cursor, name);
        if (showOriginal) {
            data->Set(Keys::show_original, true);
        }
        EventManager::Current().CallOnRemoveMatch3Cursor(data);
    }
    // The container follows the pointer in a frame's update, so a move shows only after a step.
    void PointerAt(eng::Vec2 at) {
        engine().input().PointerMove(at);
        Step(1, kDt);
    }
    // The container's place on screen (pixels, y down).
    eng::Vec2 OnScreen() const {
        // The centre of the rectangle is independent of the container's pivot. As y grows
        // downwards, "above the finger" means a smaller y.
        const eng::Rect r = eng::RectTransform::Of(*cursor->cursorContainer())->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    CursorController* cursor = nullptr;
};

// Screen offset and scale are separate: the camera's zoom enlarges the picture but leaves the
// distance to the finger at 124 pixels.
TEST_F(BoardCursorTest, PowerUpIconFollowsTheFinger124PixelsAboveItMirroredForTheBomb) {
    eng::GameObject* cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    // Half the default size shows half the height, hence zoom 2. The picture's scale is 2 + 0.6 =
    // 2.6, and the bomb's x is negated to mirror it. The camera has to exist before Set, because
    // the scale is checked with no frame in between.
    camera->orthographicSize = rw::board::BoardCameraScaler::DEFAULT_CAMERA_SIZE / 2; // zoomed in 2x

    Set("Bomb", true, false);
    ASSERT_NE(cursor->cursor(), nullptr);
    EXPECT_EQ(cursor->cursor()->name(), "Bomb");
    EXPECT_FLOAT_EQ(cursor->cursor()->transform().localScale.x, -2.6f) << "mirrored, zoom 2 + 0.6";
    EXPECT_FLOAT_EQ(cursor->cursor()->transform().localScale.y, 2.6f);
    // A finger at y 500 puts the picture at 376, and one at 300 puts it at 176.
    PointerAt({700, 500});
    EXPECT_NEAR(OnScreen().x, 700, 0.5f);
    EXPECT_NEAR(OnScreen().y, 500 - 124, 0.5f);
    PointerAt({800, 300});
    EXPECT_NEAR(OnScreen().y, 300 - 124, 0.5f);

    Remove("Bomb");
    // The removed picture is gone from its container only after a frame.
    Step(1, kDt);
    EXPECT_EQ(cursor->cursor(), nullptr);
    EXPECT_EQ(cursor->cursorContainer()->FindChild("Bomb"), nullptr);

    // Not a power-up: no offset, no mirror.
    Set("Lightning", false);
    PointerAt({640, 360});
    EXPECT_NEAR(OnScreen().y, 360, 0.5f);
    EXPECT_GT(cursor->cursor()->transform().localScale.x, 0.0f);
}

// While stuck, only the board's update event moves the container. The pointer takes over again
// once an event sets stucked to false.
TEST_F(BoardCursorTest, StuckCursorStaysWhereTheBoardPutsItUntilReleased) {
    Set("Bomb", true, true);
    EXPECT_TRUE(cursor->cursorStucked());
    auto place = std::make_shared<EventData>("OnUpdateMatch3Cursor");
    place->Set(Keys::posX, 40.0f).Set(Keys::posY, -20.0f);
    EventManager::Current().CallOnUpdateMatch3Cursor(place);
    // The pointer moves on purpose: the container must keep the local position (40, -20) all the
    // same.
    PointerAt({100, 100});
    EXPECT_FLOAT_EQ(cursor->cursorContainer()->transform().localPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(cursor->cursorContainer()->transform().localPosition.y, -20.0f);

    auto release = std::make_shared<EventData>("OnUpdateMatch3Cursor");
    // The release carries no position, so an update event may hold just some of its keys. The
    // finger at y 600 then gives 476.
    release->Set(Keys::stucked, false);
    EventManager::Current().CallOnUpdateMatch3Cursor(release);
    PointerAt({300, 600});
    EXPECT_NEAR(OnScreen().y, 600 - 124, 0.5f);
}

// Hiding and showing the system pointer travels with the cursor's own events, so each Set that
// hides it needs a Remove that shows it again.
TEST_F(BoardCursorTest, MorningStarHidesThePointerAndSwingsOnlyWithACursor) {
    EventManager::Current().CallOnPlaySmashAnim(nullptr); // nothing to swing: nothing happens
    Set("Morningstar", true, false, true);
    EXPECT_TRUE(cursor->systemPointerHidden());
    // The event carries no data here, so its handler must work with a null pointer.
    EventManager::Current().CallOnPlaySmashAnim(nullptr);
    // The swing is sampled at 0.08 s and 0.17 s. Angles are read within 0 to 360, so 350 and 270
    // stand for turns of -10 and -90 degrees.
    Step(8, kDt);
    EXPECT_NEAR(cursor->cursor()->transform().localRotation, 350, 1.0f);
    Step(9, kDt);
    EXPECT_NEAR(cursor->cursor()->transform().localRotation, 270, 1.0f);
    Remove("Morningstar", true);
    EXPECT_FALSE(cursor->systemPointerHidden());
}

TEST_F(BoardCursorTest, BouncingArrowSwaysBetweenItsStartAndTwentyToTheRight) {
    eng::GameObject* arrow = engine().CreateGameObject("Arrow", window);
    arrow->transform().localPosition = {50, 0, 0};
    arrow->AddComponent<rw::hud::BouncingArrow>();
    Step(1, kDt);
    // The start values lie far outside the arrow's path, so the first sample replaces both.
    float lowest = 1e9f;
    float highest = -1e9f;
    // 420 frames are 4.2 s of swaying. Only the extremes are kept, so the arrow's timing and
    // easing stay open: from 50 it must reach 70 and never pass either end by more than 0.5.
    for (int i = 0; i < 420; ++i) {
        Step(1, kDt);
        lowest = std::min(lowest, arrow->transform().localPosition.x);
        highest = std::max(highest, arrow->transform().localPosition.x);
    }
    EXPECT_NEAR(lowest, 50, 0.5f);
    EXPECT_NEAR(highest, 70, 0.5f);
    engine().Destroy(arrow);
    Step(2, kDt); // its tweens end with it
}

// A tap starts a fade and sets IsLocked, and taps are ignored until the fade has ended and cleared
// it.
TEST_F(BoardCursorTest, InfoPanelIgnoresTapsWhileItFades) {
    // Built asleep with its parts set, as a template builds it.
    eng::GameObject* holder = engine().CreateGameObject("Info", window);
    // The holder sleeps until Group is set, because the component hides its panel on waking and
    // needs the group by then.
    holder->SetActive(false);
    eng::GameObject* panel = engine().CreateGameObject("Panel", holder);
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    auto* shower = holder->AddComponent<rw::hud::MinigameInfoShower>();
    shower->Group = group;
    holder->SetActive(true);
    EXPECT_FALSE(panel->activeSelf()) << "hidden until asked";

    shower->ButtonInfoOnClick();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(shower->IsLocked);
    Step(10, kDt);
    shower->ButtonInfoOnClick(); // a second tap while fading in is ignored
    // 22 frames after the first tap the panel is fully visible. Had the second tap counted, it
    // would have turned the panel back towards hidden.
    Step(12, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(shower->IsLocked);
    shower->ButtonInfoOnClick(); // fully shown: the tap hides it
    // 0.25 s is enough for the fade out. The panel is switched off at its end, not just made
    // transparent.
    Step(25, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
