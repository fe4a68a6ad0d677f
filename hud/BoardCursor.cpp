/*
 * Shows cursor pictures that travel with the pointer over the board, and keeps a separate arrow
 * object swaying. CursorController builds one container in Start and only then subscribes, so the
 * event handlers find it ready. OnSetMatch3Cursor leaves its results in _cursorDelta and
 * _cursorStucked, and Update reads them each frame through SetCursorPosition. Swing and removal
 * reach the picture through handles or by its name, so one that has already been destroyed is
 * skipped. BouncingArrow shares no state with the controller: its two moves start each other from
 * their completion callbacks.
 */
#include "hud/BoardCursor.h"

#include "board/model/BoardCameraScaler.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

namespace {

// Accepts a float or an int32 payload, so a sender may pass 120 or 120.0f. A missing key or a
// value of another type reads as 0.
float ReadFloat(const core::EventData& data, std::string_view key) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto f = value->TryAs<float>()) {
            return *f;
        }
        if (auto i = value->TryAs<int32_t>()) {
            return static_cast<float>(*i);
        }
    }
    return 0;
}

// A missing key and a value that is not readable as a bool both give false, so callers that must
// tell "absent" from "false" check Has first.
bool ReadBool(const core::EventData& data, std::string_view key) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto b = value->TryAs<bool>()) {
            return *b;
        }
    }
    return false;
}

} // namespace

void CursorController::Start() {
    _cursorDelta = {0, 0, 0};
    _cursorStucked = false;
    _cursor = nullptr;
    if (eng::GameObject* parent = gameObject().parent()) {
        if (auto* canvas = parent->GetComponentInParent<eng::Canvas>()) {
            _canvas = canvas->rootCanvas() ? canvas->rootCanvas() : canvas;
        }
    }
    eng::GameObject* container = eng::Engine::Current().CreateGameObject(ContainerName, &gameObject());
    eng::RectTransform::Of(*container);
    // The pictures follow the finger; they must never catch it.
    container->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    _cursorContainer = container;
    core::GameManager* gm = core::GameManager::Instance();
    // Without a game manager or a cached template the sunburst handle stays empty, and
    // OnDownsonRodEvent then returns early.
    if (board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr) {
        if (auto tmpl = cache->GetAnimation(SunburstName)) {
            _dowsonRod = eng::Templates::Instantiate(*tmpl, container);
        }
    }
    if (eng::GameObject* sunburst = _dowsonRod.Get()) {
        _dowsonRodCanvas = sunburst->GetComponent<eng::CanvasGroup>();
        // The fade works on a CanvasGroup's alpha, so one is added when the template brings none.
        if (!_dowsonRodCanvas) {
            _dowsonRodCanvas = sunburst->AddComponent<eng::CanvasGroup>();
        }
        // Stays inactive until an event carrying the enable key arrives.
        sunburst->SetActive(false);
    }
    Subscribe(true);
}

void CursorController::OnDestroy() {
    Subscribe(false);
}

// The _subscribed flag makes repeated calls harmless: a second Subscribe(true) adds no duplicate
// handlers, and OnDestroy without a prior Start removes nothing.
void CursorController::Subscribe(bool on) {
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    auto bind = [this, on](core::EventChannel& channel,
                           void (CursorController::*handler)(const core::EventDataPtr&)) {
        if (on) {
            channel += MethodContainer(this, handler);
        } else {
            // The container is rebuilt from the same object and handler that were added, so both
            // branches must go on using the same pair.
            channel -= MethodContainer(this, handler);
        }
    };
    bind(EventManager::OnSetMatch3Cursor, &CursorController::OnSetMatch3Cursor);
    bind(EventManager::OnUpdateMatch3Cursor, &CursorController::OnUpdateMatch3Cursor);
    bind(EventManager::OnRemoveMatch3Cursor, &CursorController::OnRemoveMatch3Cursor);
    bind(EventManager::OnPlaySmashAnim, &CursorController::OnPlaySmashAnim);
    bind(EventManager::OnDownsonRodEvent, &CursorController::OnDownsonRodEvent);
}

// Adds a picture and sets how the container follows the pointer. An event without a cursor name is
// dropped whole, including its powerup and hide_original keys.
void CursorController::OnSetMatch3Cursor(const core::EventDataPtr& ob) {
    eng::GameObject* container = _cursorContainer.Get();
    if (!ob || !ob->Has(Keys::cursor) || !container) {
        return;
    }
    const std::string name = ob->Get<std::string>(Keys::cursor);
    eng::GameObject* cursor = eng::Templates::Instantiate(std::string(CursorsFolder) + name, container);
    if (cursor) {
        // Puts the picture after the sunburst, which lives under the same container.
        cursor->transform().SetAsLastSibling();
        // OnRemoveMatch3Cursor looks the child up by this name, so it must equal the cursor value
        // of the event.
        cursor->SetName(name);
        _cursor = cursor;
    }
    if (ob->Has(Keys::powerup)) {
        _cursorDelta = {0, 2 * board::MatchConsts::CELL_SIZE.y, 0};
        float zoom = 1;
        // The size check prevents a division by zero; without a usable camera the zoom stays 1.
        if (eng::Camera* camera = eng::Camera::main(); camera && camera->orthographicSize > 0) {
            zoom = board::BoardCameraScaler::DEFAULT_CAMERA_SIZE / camera->orthographicSize;
        }
        if (cursor) {
            eng::Vec3& scale = cursor->transform().localScale;
            // At the default camera size the ratio is 1 and the icon scale 1.6. A camera showing
            // twice that size gives 0.5 + 0.6 = 1.1, so the icon shrinks with the board, though
            // less than in proportion.
            scale.x = zoom + POWERUP_SCALE_ADD;
            scale.y = zoom + POWERUP_SCALE_ADD;
            if (name == MirroredCursor) {
                // A negative x scale flips the picture left to right and keeps its size.
                scale.x = -scale.x;
            }
        }
        _cursorStucked = ReadBool(*ob, Keys::stucked);
    } else {
        _cursorDelta = {0, 0, 0};
    }
    if (ob->Has(Keys::hide_original)) {
        _systemPointerHidden = true;
    }
    // The container follows the finger from this frame on, not from the next Update.
    if (!_cursorStucked) {
        SetCursorPosition(eng::Engine::Current().input().mousePosition());
    }
}

// Both parts are optional: an event may change the stuck flag, the position or both. The position
// is in the container's local coordinates, not screen pixels, and skips _cursorDelta. It lasts
// only while the cursor is stuck, because otherwise the next Update overwrites it.
void CursorController::OnUpdateMatch3Cursor(const core::EventDataPtr& ob) {
    if (!ob) {
        return;
    }
    if (ob->Has(Keys::stucked)) {
        _cursorStucked = ReadBool(*ob, Keys::stucked);
    }
    // posX alone decides whether the container moves; a missing posY then counts as 0.
    if (ob->Has(Keys::posX)) {
        if (eng::GameObject* container = _cursorContainer.Get()) {
            container->transform().localPosition = {ReadFloat(*ob, Keys::posX), ReadFloat(*ob, Keys::posY),
                                                    0};
        }
    }
}

// Destroys the child whose name matches the event. _cursor is cleared even when no child matches
// or the event is null, so a later OnPlaySmashAnim does nothing until a new cursor is set.
void CursorController::OnRemoveMatch3Cursor(const core::EventDataPtr& ob) {
    if (ob && ob->Has(Keys::cursor)) {
        const std::string name = ob->Get<std::string>(Keys::cursor);
        if (eng::GameObject* container = _cursorContainer.Get()) {
            if (eng::GameObject* child = container->FindChild(name)) {
                eng::Engine::Current().Destroy(child);
            }
        }
        if (ob->Has(Keys::show_original)) {
            _systemPointerHidden = false;
        }
    }
    _cursor = nullptr;
}

void CursorController::OnPlaySmashAnim(const core::EventDataPtr& /*ob*/) {
    eng::GameObject* cursor = _cursor.Get();
    if (!cursor) {
        return;
    }
    // Stops a swing still in progress, so that two tweens never turn the same picture at once. It
    // relies on both halves being registered with the cursor as target.
    eng::Tweens::Kill(cursor);
    const eng::Handle<eng::GameObject> handle(cursor);
    // The swing has two halves of 0.08 s, to 350 degrees and then to 270, about 0.16 s in all. The
    // second half starts from the completion callback, which goes through a handle because the
    // picture may have been removed in the meantime.
    eng::Tweens::Rotate(cursor->transform(), 350, SWING_TIME)
        .SetEase(eng::Ease::InOutSine)
        .SetTarget(cursor)
        .OnComplete([handle] {
            if (eng::GameObject* c = handle.Get()) {
                eng::Tweens::Rotate(c->transform(), 270, SWING_TIME)
                    .SetEase(eng::Ease::InOutSine)
                    .SetTarget(c);
            }
        });
}

// The keys are handled in a fixed order, alpha, disable, enable, so an event with both disable and
// enable leaves the sunburst active.
void CursorController::OnDownsonRodEvent(const core::EventDataPtr& ob) {
    eng::GameObject* sunburst = _dowsonRod.Get();
    eng::CanvasGroup* group = _dowsonRodCanvas.Get();
    if (!ob || !sunburst || !group) {
        return;
    }
    if (ob->Has(Keys::alpha)) {
        // Ends the previous fade first; the new one starts from the alpha reached so far, which
        // avoids a jump.
        eng::Tweens::Kill(group);
        const eng::Handle<eng::CanvasGroup> handle(group);
        eng::Tweens::Value(group->alpha, ReadFloat(*ob, Keys::alpha), 0.1f, [handle](float a) {
            if (handle) {
                handle->alpha = a;
            }
        }).SetTarget(group);
    }
    if (ob->Has(Keys::disable)) {
        sunburst->SetActive(false);
    }
    if (ob->Has(Keys::enable)) {
        sunburst->SetActive(true);
    }
}

void CursorController::Update() {
    if (!_cursorStucked) {
        SetCursorPosition(eng::Engine::Current().input().mousePosition());
    }
}

// Shifts the pointer by _cursorDelta, then converts it into this object's rectangle, the space in
// which the child container's localPosition is measured. With a delta y of 100, a pointer at y 500
// is converted as y 400. If the conversion fails, the container keeps its last place.
void CursorController::SetCursorPosition(eng::Vec2 screenPosition) {
    eng::GameObject* container = _cursorContainer.Get();
    if (!container) {
        return;
    }
    // Screen pixels run downward: the offset lifts the picture above the finger.
    const eng::Vec2 point{screenPosition.x + _cursorDelta.x, screenPosition.y - _cursorDelta.y};
    eng::Vec2 local;
    if (eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*eng::RectTransform::Of(gameObject()),
                                                                      point, local)) {
        container->transform().localPosition = {local.x, local.y, 10};
    }
}

// The object moves with the container from here on. A null object or a missing container leaves
// the parent unchanged.
void CursorController::AttachToCursor(eng::GameObject* object) {
    if (object && _cursorContainer) {
        object->transform().SetParent(&_cursorContainer->transform(), true);
    }
}

void BouncingArrow::Start() {
    // Both moves aim at absolute positions derived from this value, so the sway does not drift
    // however long it runs. From a rest x of 40 the arrow goes to 60 and back to 40.
    _startPositionX = transform().localPosition.x;
    const eng::Handle<BouncingArrow> self(this);
    // The callback holds a handle, not a raw pointer, so it does nothing if the arrow is gone when
    // the delay ends.
    eng::Tweens::DelayedCall(START_DELAY, [self] {
        if (self) {
            self->MoveRight();
        }
    }).SetTarget(&gameObject());
}

void BouncingArrow::MoveRight() {
    const eng::Handle<BouncingArrow> self(this);
    eng::Tweens::MoveLocalX(transform(), _startPositionX + BOUNCING_MOVE_MAX, MOVE_TIME)
        .SetEase(eng::Ease::InSine)
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (self) {
                self->MoveLeft();
            }
        });
}

// Completes the loop by starting MoveRight again; neither move has a stop condition, so the sway
// ends when OnDestroy kills the tweens.
void BouncingArrow::MoveLeft() {
    const eng::Handle<BouncingArrow> self(this);
    eng::Tweens::MoveLocalX(transform(), _startPositionX, MOVE_TIME)
        .SetEase(eng::Ease::OutSine)
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (self) {
                self->MoveRight();
            }
        });
}

void BouncingArrow::OnDestroy() {
    // The start delay and both moves have this object as target, so one call ends whichever of
    // them is pending.
    eng::Tweens::Kill(&gameObject());
}

} // namespace rw::hud
