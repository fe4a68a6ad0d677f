/*
 * Keeps a grid of slots in step with the obstacle items the player collects, and flies their icons
 * in and out. A collected item gets a slot or raises the number on its slot; a used item leaves
 * the profile, its icon flies to the target, and the landing raises the event that carries the
 * action on. The slot map and the key list, which gives the grid order, have to change together,
 * while a separate tally of counts goes out with list updates and is what a save writes. Loading
 * fills the profile first and then rebuilds the slots without animation.
 */
#include "hud/ObstacleUnlockingItemsDock.h"

#include <algorithm>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/MatchHelperTools.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/ItemIcon.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventData;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;
using profile::ItemType;

namespace {

profile::UserData* Player() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

ItemType TypeOf(std::string_view name) {
    return profile::GameData::GetInventoryItemByString(name);
}

// Reads the profile, not the dock's own tally; without a game manager the count is 0.
int HeldCount(std::string_view name) {
    const profile::UserData* player = Player();
    return player ? player->GetObstcleItemsCount(TypeOf(name)) : 0;
}

// An empty result covers a null event, a missing name and a name of another type. A non-empty
// result therefore proves that the event is not null, and the handlers rely on this when they
// dereference it afterwards.
std::string ReadName(const core::EventDataPtr& ob) {
    if (ob) {
        if (const core::EventValue* value = ob->Find(Keys::itemName)) {
            if (auto text = value->TryAs<std::string>()) {
                return *text;
            }
        }
    }
    return {};
}

// An int32 is accepted as well, since a sender may store whole coordinates as integers; anything
// else reads as 0.
float ReadFloat(const EventData& data, std::string_view key) {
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

int ReadInt(const EventData& data, std::string_view key, int fallback) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto i = value->TryAs<int32_t>()) {
            return *i;
        }
    }
    return fallback;
}

eng::Vec3 ReadVector(const EventData& data, std::string_view key) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto v = value->TryAs<eng::Vec3>()) {
            return *v;
        }
    }
    return {};
}

eng::UiImage* ImageOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::UiImage>() : nullptr;
}

// The owner is the tween's target, so killing the owner's tweens also stops the fade. The handle
// covers an image that is destroyed before the fade ends.
void FadeImage(eng::UiImage* image, float from, float to, float duration, eng::GameObject* owner) {
    if (!image) {
        return;
    }
    // Set at once, so the old alpha does not show until the tween's first step.
    image->color.a = from;
    const eng::Handle<eng::UiImage> handle(image);
    eng::Tweens::Value(from, to, duration,
                       [handle](float a) {
                           if (handle) {
                               handle->color.a = a;
                           }
                       })
        .SetTarget(owner);
}

// Starts from where the object stands at the call and returns the tween, so that callers can add
// an ease and a completion. The object must have a RectTransform, because its position is read
// without a check.
eng::Tween MoveAnchored(eng::GameObject& object, eng::Vec3 to, float duration) {
    eng::RectTransform* rect = eng::RectTransform::Of(object);
    const eng::Handle<eng::RectTransform> handle(rect);
    return eng::Tweens::Value<eng::Vec3>(rect->anchoredPosition3D(), to, duration,
                                         [handle](eng::Vec3 v) {
                                             if (handle) {
                                                 handle->SetAnchoredPosition3D(v);
                                             }
                                         })
        .SetTarget(&object);
}

// The middle of the board's room between the HUD's side columns, in world units: where the
// board's camera stands what it moves to. The canvas is drawn by the board's camera and moves
// with it, so the screen's middle is the root canvas's own position (its pivot is its
// centre), which is the world's origin only while the camera stands there; the room's middle
// lies the published room's shift, scaled by the camera's size, right of it.
eng::Vec3 BoardMiddle(const eng::GameObject& object) {
    const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    if (!canvas) {
        return {};
    }
    eng::Vec3 middle = canvas->gameObject().transform().position();
    // The shift applies only to a canvas drawn by a camera. With a shift of 0.2 and an
    // orthographic size of 5, the middle lies 1 unit to the right of the canvas's position.
    if (const eng::Camera* camera = canvas->worldCamera.Get();
        camera && canvas->renderMode == eng::Canvas::RenderMode::ScreenSpaceCamera) {
        middle.x += board::BoardCameraScaler::CAVE_RECT_MODIFIER().RoomShift * camera->orthographicSize;
    }
    return middle;
}

// An event without an obstacle id, a missing level and an obstacle the level does not know all
// count as not flipped.
bool ObstacleFlipped(const EventData& data) {
    if (!data.Has(Keys::obstacleId)) {
        return false;
    }
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    profile::ObstacleUnlockingData obstacle;
    return level && level->ObstaclesData.TryGetValue(ReadInt(data, Keys::obstacleId, -1), obstacle) &&
           obstacle.Flipped;
}

} // namespace

// --- slot

void ObstacleItemSlotController::Awake() {
    // Brings the counter in line with the stored count, whatever state the template left it in.
    SetCount(_count);
}

// The number appears only from 2 upwards: 3 shows "3", while 1, 0 or a negative count hides the
// counter and leaves its old text in place.
void ObstacleItemSlotController::SetCount(int n) {
    _count = n;
    if (n < 2) {
        if (Counter) {
            Counter->SetActive(false);
        }
        return;
    }
    if (CounterText) {
        CounterText->text = std::to_string(n);
    }
    if (Counter) {
        Counter->SetActive(true);
    }
}

// --- dock

ObstacleUnlockingItemsDock::ObstacleUnlockingItemsDock()
    : _ObstacleUnlockingItemsCount(std::make_shared<Tally>()) {}

void ObstacleUnlockingItemsDock::Awake() {
    Subscribe(true);
    _dock = &gameObject();
    // Measured once; CreateSlot derives the top row from this height.
    _dockHeight = eng::RectTransform::Of(gameObject())->rect().height;
}

// Items may have been collected or restored before Start runs, so the dock is hidden only while it
// has no slots.
void ObstacleUnlockingItemsDock::Start() {
    if (_ObstacleUnlockingItemsContainerList.empty()) {
        ShowDock(false);
    }
}

void ObstacleUnlockingItemsDock::OnDestroy() {
    Subscribe(false);
}

// Asking for the state already in force does nothing, so handlers are not added or removed twice.
// Both directions use the one list below, which keeps them matched.
void ObstacleUnlockingItemsDock::Subscribe(bool on) {
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    const auto apply = [on](core::EventChannel& channel, MethodContainer handler) {
        if (on) {
            channel += handler;
        } else {
            channel -= handler;
        }
    };
    apply(EventManager::OnObstacleItemCollectedEvent,
          MethodContainer(this, &ObstacleUnlockingItemsDock::OnObstacleItemCollectedEvent));
    apply(EventManager::OnObstacleItemInfoUpdateEvent,
          MethodContainer(this, &ObstacleUnlockingItemsDock::OnObstacleItemInfoUpdateEvent));
    apply(EventManager::OnObstacleItemUsedEvent,
          MethodContainer(this, &ObstacleUnlockingItemsDock::OnObstacleItemUsedEvent));
    apply(EventManager::OnGemBlockerKeyUsedEvent,
          MethodContainer(this, &ObstacleUnlockingItemsDock::OnGemBlockerKeyUsedEvent));
    apply(EventManager::OnObstacleItemSaveLoadEvent,
          MethodContainer(this, &ObstacleUnlockingItemsDock::OnObstacleItemSaveLoadEvent));
}

// Gives null both for a name without a slot and for a slot whose object has been destroyed.
eng::Transform* ObstacleUnlockingItemsDock::GetSlot(std::string_view itemName) const {
    auto it = _ObstacleUnlockingItemsContainerList.find(itemName);
    eng::GameObject* slot = it != _ObstacleUnlockingItemsContainerList.end() ? it->second.Get() : nullptr;
    return slot ? &slot->transform() : nullptr;
}

eng::Vec3 ObstacleUnlockingItemsDock::GetSlotPosition(std::string_view itemName) const {
    eng::Transform* slot = GetSlot(itemName);
    if (!slot) {
        return {};
    }
    // The result is half a slot's width to the right of the slot's anchored position, using the
    // width measured when a slot was last created.
    return eng::RectTransform::Of(slot->gameObject())->anchoredPosition3D() +
           eng::Vec3{_itemSlotWidth / 2, 0, 0};
}

// Fills a column from the top down and then starts the next one to the right. If VERTICAL_SLOTS
// were 4, index 5 would give column 5 / 4 = 1 and row 5 % 4 = 1, the second place in the second
// column.
eng::Vec3 ObstacleUnlockingItemsDock::GridPosition(int i) const {
    return {UIConsts::EFFECTS_FLY_OBSTACLE_WIDTH * static_cast<float>(i / VERTICAL_SLOTS),
            _basePos.y - (_itemSlotHeight + UIConsts::EFFECTS_FLY_OBSTACLE_DELTA_HEIGHT) *
                             static_cast<float>(i % VERTICAL_SLOTS),
            0};
}

void ObstacleUnlockingItemsDock::ShowDock(bool show) {
    if (gameObject().activeSelf() != show) {
        gameObject().SetActive(show);
    }
}

// Called once a departing object has been destroyed and not when its item is used, because hiding
// the dock earlier would also hide the icon in flight.
void ObstacleUnlockingItemsDock::HideIfEmpty() {
    if (_ObstacleUnlockingItemsContainerList.empty()) {
        ShowDock(false);
    }
}

void ObstacleUnlockingItemsDock::RaiseListUpdate() {
    auto data = std::make_shared<EventData>("OnObstacleItemsListUpdateNeeded");
    // The tally is passed as its shared pointer. It is changed elsewhere, by the info event, by
    // removal and by loading; creating a slot does not count anything.
    data->Set(Keys::list, _ObstacleUnlockingItemsCount);
    EventManager::Current().CallOnObstacleItemsListUpdateNeeded(data);
}

eng::GameObject* ObstacleUnlockingItemsDock::CreateSlot(const std::string& name) {
    const eng::ComponentTypeRegistry& registry =
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
    // Checked before instantiating, so that a missing template is logged with its path.
    if (!eng::Templates::Load(SlotTemplatePath)) {
        eng::Log::Error(eng::Cat(NoSlotTemplateText, SlotTemplatePath));
        return nullptr;
    }
    eng::GameObject* slot = eng::Templates::Instantiate(SlotTemplatePath, &gameObject(), registry);
    if (!slot) {
        return nullptr;
    }
    // Taken before the name joins the key list, so the first slot gets index 0.
    const int index = static_cast<int>(_obstaclesKeysList.size());
    slot->SetName(SlotPrefix + name);
    if (auto* controller = slot->GetComponent<ObstacleItemSlotController>()) {
        controller->SetCount(1);
    }
    eng::RectTransform* rect = eng::RectTransform::Of(*slot);
    const eng::Rect size = rect->rect();
    // GridPosition uses these sizes, so they must be set before it is called. With a dock 600 high
    // and a slot 100 high, the first slot is centred at y = 300 - 50 = 250, and its top edge meets
    // the dock's at 300.
    _itemSlotWidth = size.width;
    _itemSlotHeight = size.height;
    _basePos = {0, _dockHeight / 2 - _itemSlotHeight / 2};
    rect->SetAnchoredPosition3D(GridPosition(index));
    slot->transform().localScale = {1, 1, 1};
    _ObstacleUnlockingItemsContainerList[name] = slot;
    RaiseListUpdate();
    _obstaclesKeysList.push_back(name);
    return slot;
}

void ObstacleUnlockingItemsDock::OnObstacleItemCollectedEvent(const core::EventDataPtr& ob) {
    const std::string name = ReadName(ob);
    if (name.empty()) {
        return;
    }
    Collect how;
    // These flags count by being present in the event; their values are not read.
    how.noScale = ob->Has(Keys::NoScale);
    how.noAnim = ob->Has(Keys::NoAnim);
    how.isLoading = ob->Has(Keys::isLoading);
    how.start = {ReadFloat(*ob, Keys::x), ReadFloat(*ob, Keys::y), 0};
    HandleCollected(name, how);
}

// Shows a collected item in its slot. The count comes from the profile, so the item must already
// have been added there; OnObstacleItemSaveLoadEvent keeps to that order. A name without a slot
// gets one, and a count below 2 is treated as the first of its kind.
void ObstacleUnlockingItemsDock::HandleCollected(const std::string& name, const Collect& how) {
    if (name == InstaBomb) {
        return;
    }
    const int count = HeldCount(name);
    eng::GameObject* slot = GetSlot(name) ? &GetSlot(name)->gameObject() : CreateSlot(name);
    if (!slot) {
        return;
    }
    ShowDock(true);
    auto* controller = slot->GetComponent<ObstacleItemSlotController>();
    if (count >= 2) {
        const eng::Handle<ObstacleItemSlotController> handle(controller);
        // The number changes only after the time a flight takes, so it does not run ahead of the
        // arriving item.
        eng::Tweens::DelayedCall(UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME, [handle, count] {
            if (handle) {
                handle->SetCount(count);
            }
        }).SetTarget(slot);
        // While loading, the slot may be new even though the count is already 2 or more, so the
        // icon still has to be set up: three restored keys give one slot, one icon placed at once
        // and a delayed "3".
        if (!how.isLoading) {
            return; // the icon already rests in the slot
        }
    }
    FadeImage(ImageOf(slot), 0, 1, BACKGROUND_FADE_IN_TIME, slot);
    eng::GameObject* iconObject = slot->FindChild("Image");
    eng::UiImage* icon = ImageOf(iconObject);
    if (!icon) {
        return;
    }
    icon->sprite = ItemSprite(name);
    icon->SetNativeSize();
    // The icon stays transparent during the animated move and turns opaque ICON_SHOW_DELAY after
    // it arrives.
    icon->color.a = 0;
    eng::RectTransform* rect = eng::RectTransform::Of(*iconObject);
    rect->SetAnchoredPosition3D(how.start);
    // Stops what is left of an earlier animation on this icon before new tweens write the same
    // values.
    eng::Tweens::Kill(iconObject);
    if (how.noAnim) {
        iconObject->transform().localScale = {ITEMS_SCALE_IN_SLOT, ITEMS_SCALE_IN_SLOT, 1};
        rect->SetAnchoredPosition3D({0, 0, 0});
        icon->color = eng::Color{1, 1, 1, 1};
        return;
    }
    iconObject->transform().localScale = {1, 1, 1};
    // With NoScale the target is the starting scale of 1, so the icon keeps its size.
    eng::Tweens::Scale(iconObject->transform(), how.noScale ? 1.0f : ITEMS_SCALE_IN_SLOT,
                       UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME);
    const eng::Handle<eng::UiImage> handle(icon);
    const bool map = name == TreasureMap;
    MoveAnchored(*iconObject, {0, 0, 0}, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME)
        .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .OnComplete([handle, iconObject, map] {
            eng::Tweens::DelayedCall(ICON_SHOW_DELAY, [handle, map] {
                if (handle) {
                    handle->color = eng::Color{1, 1, 1, 1};
                }
                // A treasure map tries to unlock the cave only once it has arrived. The path
                // without animation returned earlier, so a map restored from a save does not raise
                // this event.
                if (map) {
                    EventManager::Current().CallOnTryUnlockCaveEvent(
                        std::make_shared<EventData>("OnTryUnlockCaveEvent"));
                }
            }).SetTarget(iconObject);
        });
}

void ObstacleUnlockingItemsDock::OnObstacleItemInfoUpdateEvent(const core::EventDataPtr& ob) {
    const std::string name = ReadName(ob);
    if (name.empty()) {
        return;
    }
    // A name counted for the first time starts from 0 and becomes 1.
    ++(*_ObstacleUnlockingItemsCount)[name];
}

// Drops the item from the map, the tally and the key list, then lets the remaining slots close the
// gap. The slot's object only fades here; the caller has it destroyed after the flight. The name
// must not refer to an entry of the lists being erased, so callers pass their own copy.
void ObstacleUnlockingItemsDock::Forget(const std::string& name, eng::GameObject* slot) {
    FadeImage(ImageOf(slot), 1, 0, BACKGROUND_FADE_OUT_TIME, slot);
    _ObstacleUnlockingItemsContainerList.erase(name);
    _ObstacleUnlockingItemsCount->erase(name);
    std::erase(_obstaclesKeysList, name);
    Relocate();
}

// Takes one item from the profile and brings the dock's records in line. The last one removes the
// slot from the records altogether; otherwise the tally drops by one, and a name the tally lacks
// is left alone.
void ObstacleUnlockingItemsDock::RemoveItem(const std::string& name, bool last, eng::GameObject* slot) {
    if (profile::UserData* player = Player()) {
        player->RemoveObstacleItem(TypeOf(name));
    }
    if (last) {
        Forget(name, slot);
    } else if (auto it = _ObstacleUnlockingItemsCount->find(name); it != _ObstacleUnlockingItemsCount->end()) {
        --it->second;
    }
    RaiseListUpdate();
}

void ObstacleUnlockingItemsDock::Relocate() {
    for (size_t i = 0; i < _obstaclesKeysList.size(); ++i) {
        eng::Transform* slot = GetSlot(_obstaclesKeysList[i]);
        if (!slot) {
            continue;
        }
        // Moving the slots to the front one by one reverses their order: keys A, B, C end up as
        // siblings C, B, A. A slot that is leaving is no longer in the list, so it ends up after
        // them.
        slot->SetAsFirstSibling();
        MoveAnchored(slot->gameObject(), GridPosition(static_cast<int>(i)),
                     UIConsts::EFFECTS_RELOCATION_OBSTACLE_TWEEN_TIME)
            .SetEase(UIConsts::EFFECTS_RELOCATION_OBSTACLE_EASE);
    }
}

// Picks the object that flies out. The last item sends the slot's own icon; otherwise a copy flies
// and the original stays in the slot for the items that remain. The result is null when the slot
// has no "Image" child.
eng::GameObject* ObstacleUnlockingItemsDock::FlyingIcon(eng::GameObject* slot, bool last) {
    eng::GameObject* icon = slot->FindChild("Image");
    if (!icon || last) {
        return icon;
    }
    eng::GameObject* copy = eng::Engine::Current().CreateGameObject("Image", icon->parent());
    eng::RectTransform* from = eng::RectTransform::Of(*icon);
    eng::RectTransform* to = eng::RectTransform::Of(*copy);
    // Anchors and pivot come before the position, because an anchored position is measured from
    // them. The copy then starts exactly over the original.
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition3D(from->anchoredPosition3D());
    copy->transform().localScale = icon->transform().localScale;
    auto* image = copy->AddComponent<eng::UiImage>();
    if (eng::UiImage* original = ImageOf(icon)) {
        image->sprite = original->sprite;
        image->color = original->color;
    }
    // The copy is only decoration and should not catch the pointer on its way.
    image->raycastTarget = false;
    return copy;
}

// Expresses an offset from the world's origin in the space of the icon's parent. If the origin
// lies at (400, -200) there, a position of (50, 30) gives (450, -170). The offset is added
// unscaled, so it has to be in the parent's units already.
eng::Vec3 ObstacleUnlockingItemsDock::AnchoredTarget(const eng::GameObject& icon, eng::Vec3 position) const {
    const eng::Transform* parent = icon.transform().parent();
    const eng::Vec3 origin = parent ? parent->InverseTransformPoint({0, 0, 0}) : eng::Vec3{};
    return {origin.x + position.x, origin.y + position.y, 0};
}

// Destroys a flown icon or a whole slot after a delay, then hides the dock if no slots are left.
// The call is bound to the object itself, while the dock is held by a handle because it may be
// gone by then.
void ObstacleUnlockingItemsDock::DestroyLater(eng::GameObject* object, float seconds, bool detach) {
    if (!object) {
        return;
    }
    const eng::Handle<ObstacleUnlockingItemsDock> self(this);
    eng::Tweens::DelayedCall(seconds, [object, self, detach] {
        if (detach) {
            // Takes the object out of the slot or dock before it is destroyed, so the hierarchy no
            // longer contains it.
            object->transform().SetParent(nullptr);
        }
        eng::Engine::Current().Destroy(object);
        if (self) {
            self->HideIfEmpty();
        }
    }).SetTarget(object);
}

// Sends a used item to its target. With 3 held, a copy of the icon flies and the slot goes on to
// show 2; with 1 held, the slot's own icon flies and the whole slot is destroyed afterwards. A
// name without a slot is ignored.
void ObstacleUnlockingItemsDock::OnObstacleItemUsedEvent(const core::EventDataPtr& ob) {
    const std::string name = ReadName(ob);
    eng::Transform* slotTransform = name.empty() ? nullptr : GetSlot(name);
    if (!slotTransform) {
        return;
    }
    eng::GameObject* slot = &slotTransform->gameObject();
    // Read before RemoveItem lowers it; both the choice of the last item and the new number depend
    // on the count before this use.
    const int count = HeldCount(name);
    const bool flipped = ObstacleFlipped(*ob);
    // A slot whose count has already run out (a use raised twice) goes with this use too.
    const bool last = count <= 1;
    const bool byPowerUp = ob->Has(Keys::handled_by_powerup);
    const bool byObstacle = ob->Has(Keys::handled_by_obstacle);
    // An item used by a power-up stays in the profile and the records until its flight and a
    // further delay are over; others are taken away at once.
    if (!byPowerUp) {
        RemoveItem(name, last, slot);
    }
    // The slot can still be used after RemoveItem, since that only drops it from the records and
    // starts its fade.
    eng::GameObject* icon = FlyingIcon(slot, last);
    if (auto* controller = slot->GetComponent<ObstacleItemSlotController>()) {
        controller->SetCount(count - 1);
    }
    if (!icon) {
        return;
    }
    // The icon may still be on its way in from being collected, and that tween would pull against
    // the flight out.
    eng::Tweens::Kill(icon);
    eng::GameObject* gone = last ? slot : icon;
    const eng::Handle<ObstacleUnlockingItemsDock> self(this);
    const float flight = UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME;

    if (name == TreasureMap) {
        const eng::Vec3 target = AnchoredTarget(*icon, ReadVector(*ob, Keys::position)) + TREASURE_MAP_OFFSET;
        eng::Tweens::Value(ITEMS_SCALE_IN_SLOT, 1.0f, flight, [icon](float s) {
            icon->transform().localScale = {s, s, 1};
        }).SetTarget(icon);
        MoveAnchored(*icon, target, flight)
            .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
            .OnComplete([self, icon, gone] {
                const eng::Handle<eng::UiImage> image(ImageOf(icon));
                // The map grows as it fades: the scale is 2 - a, so it is 1 at full alpha, 1.5 at
                // half and 2 when the map is gone.
                eng::Tweens::Value(1.0f, 0.0f, TREASURE_MAP_FADE_TIME, [image, icon](float a) {
                    if (image) {
                        image->color.a = a;
                    }
                    const float s = 2 - a;
                    icon->transform().localScale = {s, s, 1};
                })
                    .SetTarget(icon)
                    .OnComplete([self, gone] {
                        if (self) {
                            self->DestroyLater(gone, DESTROY_DELAY);
                        }
                    });
            });
        // The map's flight ends with its own fade and raises none of the unlock or power-up events
        // below.
        return;
    }

    // A door key is mirrored sideways unless the obstacle is flipped. Only x takes the sign, so at
    // s = 0.5 the mirrored scale is (-0.5, 0.5).
    const float flip = name == DoorKey && !flipped ? -1.0f : 1.0f;
    eng::Tweens::Value(ITEMS_SCALE_IN_SLOT, 1.0f, flight, [icon, flip](float s) {
        icon->transform().localScale = {flip * s, s, 1};
    }).SetTarget(icon);
    const int obstacleId = ReadInt(*ob, Keys::obstacleId, -1);
    // The camera is on its way to the obstacle and ends with it in the middle of the board's
    // room: the item flies there as the screen sees it, so it meets the obstacle whatever the
    // camera does meanwhile.
    const eng::Vec3 fromMiddle = icon->transform().position() - BoardMiddle(*icon);
    eng::Tweens::Value(0.0f, 1.0f, flight,
                       [icon, fromMiddle](float t) {
                           // The middle is worked out anew at each step, so the path follows the
                           // moving camera. An icon that starts at (4, -2) from the middle is at
                           // (2, -1) when t is 0.5 and exactly on the middle when t is 1.
                           icon->transform().SetPosition(BoardMiddle(*icon) + fromMiddle * (1.0f - t));
                       })
        .SetTarget(icon)
        .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .OnComplete([self, icon, gone, slot, name, last, flip, byObstacle, byPowerUp, obstacleId] {
            // Bound to the flying icon, which lives in the slot: both are alive here.
            if (byObstacle) {
                auto data = std::make_shared<EventData>("OnPlayObstacleUnlockAnimEvent");
                data->Set(Keys::obstacleId, obstacleId);
                EventManager::Current().CallOnPlayObstacleUnlockAnimEvent(data);
                if (self) {
                    // The unlock animation has been asked for first, so the item stays in place
                    // for DESTROY_DELAY while the animation begins.
                    self->DestroyLater(gone, DESTROY_DELAY);
                }
                return;
            }
            if (!byPowerUp) {
                return; // every sender of an item sets one of the two flags
            }
            const eng::Handle<eng::UiImage> image(ImageOf(icon));
            eng::Tweens::Value(1.0f, 0.0f, POWERUP_FADE_TIME, [image](float a) {
                if (image) {
                    image->color.a = a;
                }
            }).SetTarget(icon);
            eng::Tweens::Value(1.0f, 3.0f, POWERUP_FADE_TIME, [icon, flip](float s) {
                icon->transform().localScale = {flip * s, s, 1};
            })
                .SetTarget(icon)
                .OnComplete([self, gone, last] {
                    if (self) {
                        // The faded object goes without further delay. When it is the whole slot,
                        // it is also detached from the dock first.
                        self->DestroyLater(gone, 0, last);
                    }
                });
            const eng::Handle<eng::GameObject> slotHandle(slot);
            // Bound to the dock and not to the icon, because the icon may be destroyed as soon as
            // its fade ends, and the power-up would then not be applied. The slot can disappear in
            // the meantime as well, so it is held by a handle, and RemoveItem accepts null.
            eng::Tweens::DelayedCall(POWERUP_USE_DELAY, [self, name, last, slotHandle] {
                if (self) {
                    // The item leaves the profile before the power-up event goes out, so whoever
                    // handles the event finds the count already lowered.
                    self->RemoveItem(name, last, slotHandle.Get());
                }
                auto data = std::make_shared<EventData>("OnUsePowerupAfterItemAnimEvent");
                data->Set(Keys::instaPowerupItem, name);
                EventManager::Current().CallOnUsePowerupAfterItemAnimEvent(data);
            }).SetTarget(self.Get() ? &self->gameObject() : icon);
        });
}

// Spends a key on gem lockers: the key leaves the records at once, its icon flies to the given
// position, and the lockers are told to open when it lands. Without a slot or an icon there is no
// flight, and the lockers are told straight away.
void ObstacleUnlockingItemsDock::OnGemBlockerKeyUsedEvent(const core::EventDataPtr& ob) {
    const std::string name = ReadName(ob);
    eng::Transform* slotTransform = name.empty() ? nullptr : GetSlot(name);
    if (!slotTransform) {
        if (!name.empty()) {
            FinishGemKeyFlight(name, *ob);
        }
        return;
    }
    eng::GameObject* slot = &slotTransform->gameObject();
    const int count = HeldCount(name);
    const bool last = count <= 1;
    eng::GameObject* icon = FlyingIcon(slot, last);
    // A spent key leaves the player's hands like any other item.
    RemoveItem(name, last, slot);
    if (auto* controller = slot->GetComponent<ObstacleItemSlotController>()) {
        controller->SetCount(count - 1);
    }
    // Set when the key is used, without waiting for the flight to land.
    if (profile::MatchLevelData* level = CurrentMatchLevelData()) {
        level->IsGemsWorks = true;
    }
    if (!icon) {
        FinishGemKeyFlight(name, *ob);
        return;
    }
    eng::Tweens::Kill(icon);
    // Copied out of the event, because the completion runs long after this handler has returned.
    // If the event has no start cell, an empty value is sent on.
    core::EventValue startCell;
    if (const core::EventValue* value = ob->Find(Keys::start_cell)) {
        startCell = *value;
    }
    eng::GameObject* gone = last ? slot : icon;
    const eng::Handle<ObstacleUnlockingItemsDock> self(this);
    MoveAnchored(*icon, AnchoredTarget(*icon, ReadVector(*ob, Keys::position)),
                 UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME)
        .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .OnComplete([self, icon, gone, name, startCell] {
            auto data = std::make_shared<EventData>("OnUnlockGemLockersEvent");
            data->Set(Keys::key, name).Set(Keys::start_cell, startCell);
            EventManager::Current().CallOnUnlockGemLockersEvent(data);
            const eng::Handle<eng::UiImage> image(ImageOf(icon));
            const eng::Vec3 scale = icon->transform().localScale;
            // The key turns white, fades and grows. Halfway, a red of 0.4 has become 0.7, alpha is
            // 0.5 and the size is doubled; at the end the size is three times what it was on
            // landing. Multiplying the landing scale keeps the proportions.
            eng::Tweens::Value(0.0f, 1.0f, GEM_KEY_FADE_TIME, [image, icon, scale](float t) {
                if (image) {
                    const eng::Color c = image->color;
                    image->color = {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1 - t};
                }
                const float s = 1 + 2 * t;
                icon->transform().localScale = {scale.x * s, scale.y * s, 1};
            })
                .SetTarget(icon)
                .OnComplete([self, gone] {
                    if (self) {
                        self->DestroyLater(gone, GEM_KEY_FADE_TIME);
                    }
                });
        });
}

// Raises the same event as a landed key, for a key that has nothing to fly. Here the start cell is
// left out when the use event did not carry one.
void ObstacleUnlockingItemsDock::FinishGemKeyFlight(const std::string& name, const EventData& used) {
    auto data = std::make_shared<EventData>("OnUnlockGemLockersEvent");
    data->Set(Keys::key, name);
    if (const core::EventValue* value = used.Find(Keys::start_cell)) {
        data->Set(Keys::start_cell, *value);
    }
    EventManager::Current().CallOnUnlockGemLockersEvent(data);
}

// Writes the dock's items to the saved level or restores them, depending on which key the event
// carries; Save is handled first and ends the call.
void ObstacleUnlockingItemsDock::OnObstacleItemSaveLoadEvent(const core::EventDataPtr& ob) {
    profile::UserData* player = Player();
    if (!ob || !player) {
        return;
    }
    if (ob->Has(Keys::Save)) {
        // Obstacle items are saved from the dock's tally, by name, and not from the counts in the
        // profile.
        for (const auto& [name, count] : *_ObstacleUnlockingItemsCount) {
            player->SavedLevelData.CollectedOBItems.Set(name, count);
        }
        EventManager::Current().CallOnObstacleItemsListSaveNeeded(nullptr);
        // Gem keys are saved one entry for each key held, so the same type can occur several
        // times; loading counts the entries again.
        for (ItemType key : player->GemBlockerItems) {
            player->SavedLevelData.CollectedGemBlockerItems.push_back(key);
        }
        return;
    }
    if (!ob->Has(Keys::Load)) {
        return;
    }
    Collect restore;
    restore.noAnim = true;
    restore.isLoading = true;
    const auto& saved = player->SavedLevelData.CollectedOBItems;
    for (int i = 0; i < saved.Count(); ++i) {
        const std::string& name = saved.Keys()[static_cast<size_t>(i)];
        const int count = saved.Values()[static_cast<size_t>(i)];
        // Goes before HandleCollected, which reads the count back from the profile to set the
        // slot's number.
        player->AddObstacleItem(TypeOf(name), count);
        HandleCollected(name, restore);
        // A count already in the tally is kept and not overwritten.
        _ObstacleUnlockingItemsCount->try_emplace(name, count);
    }
    // One count per saved key, so that every key held can be used; a count someone else has
    // already restored is not raised twice.
    std::map<ItemType, int> keys;
    for (ItemType key : player->SavedLevelData.CollectedGemBlockerItems) {
        ++keys[key];
    }
    for (ItemType key : player->SavedLevelData.CollectedGemBlockerItems) {
        player->GemBlockerItems.push_back(key);
        const int held = player->GetObstcleItemsCount(key);
        // With three saved keys of one type and one already held, the first pass adds 2 and the
        // next two add nothing. HandleCollected still runs for each of them, but only the first
        // can create the slot.
        if (held < keys[key]) {
            player->AddObstacleItem(key, keys[key] - held);
        }
        HandleCollected(profile::GameData::GetStringFromInventoryItem(key), restore);
    }
    // The power-up strategy checks whether a restored charger can be used on the board.
    const auto& held = player->ObstacleItems;
    // Looks for the first charger or insta bomb that is actually held and reports it to the board;
    // the break at the end means that only one is reported in a load.
    for (int i = 0; i < held.Count(); ++i) {
        const ItemType type = held.Keys()[static_cast<size_t>(i)];
        const int count = held.Values()[static_cast<size_t>(i)];
        if (!profile::GameData::IsItemInstaCharger(type) && type != ItemType::Insta_bomb) {
            continue;
        }
        if (count <= 0) {
            continue;
        }
        const profile::PowerUpType powerUp = board::MatchHelperTools::GetPowerUpForInsta(type);
        // The manager and the board are looked up when the delay is over and not now, since the
        // board may not be ready yet during loading. Without a board the report is dropped, and
        // the call is bound to the dock's object.
        eng::Tweens::DelayedCall(UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME, [powerUp] {
            core::GameManager* gm = core::GameManager::Instance();
            board::MatchManager* manager =
                gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
            if (board::MatchBoard* board = manager ? manager->GetBoard() : nullptr) {
                board->SetBoardValue(board::BoardValueType::BVT_PowerUpCollected, static_cast<int>(powerUp), 0.0f,
                                     board::BoardPosZero);
            }
        }).SetTarget(&gameObject());
        break;
    }
    if (!_ObstacleUnlockingItemsContainerList.empty()) {
        ShowDock(true);
    }
}

} // namespace rw::hud
