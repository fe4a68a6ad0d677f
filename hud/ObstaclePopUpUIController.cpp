/*
 * Fills, places and hides a pop-up for one obstacle, and turns a press of its button into the
 * event that spends the item. The show event stores the obstacle's id; Show then looks up the item
 * in the running level, rebuilds the icon and label, and unlocks the button if the player holds
 * the item. The button's handler works from the id and item name that the last show left behind.
 * IsOver is static, so instances share it, and both showing and hiding reset it.
 */
#include "hud/ObstaclePopUpUIController.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/ItemIcon.h"
#include "hud/PopUpParts.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/BackKey.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventData;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;

ObstaclePopUpUIController::ObstaclePopUpUIController() {
    // The use button calls "ButtonOkOnClick" by name on its parent, the pop-up's root.
    RegisterCall("ButtonOkOnClick", [this] { ButtonOkOnClick(); });
}

void ObstaclePopUpUIController::Awake() {
    BasePopUpController::Awake();
    EventManager::OnShowObstaclePopupEvent +=
        MethodContainer(this, &ObstaclePopUpUIController::OnShowObstaclePopupEvent);
    EventManager::OnHideObstaclePopupEvent +=
        MethodContainer(this, &ObstaclePopUpUIController::OnHideObstaclePopupEvent);
    EventManager::OnOpenFormNeededEvent += MethodContainer(this, &ObstaclePopUpUIController::OnOpenFormNeededEvent);
    _subscribed = true;
}

void ObstaclePopUpUIController::OnDestroy() {
    if (_subscribed) {
        EventManager::OnShowObstaclePopupEvent -=
            MethodContainer(this, &ObstaclePopUpUIController::OnShowObstaclePopupEvent);
        EventManager::OnHideObstaclePopupEvent -=
            MethodContainer(this, &ObstaclePopUpUIController::OnHideObstaclePopupEvent);
        EventManager::OnOpenFormNeededEvent -=
            MethodContainer(this, &ObstaclePopUpUIController::OnOpenFormNeededEvent);
        _subscribed = false;
    }
    BasePopUpController::OnDestroy();
}

void ObstaclePopUpUIController::Start() {
    ClickOutside = true;
    MouseOutside = false;
    ReInit();
    // Hide raises OnHidePopUpEvent here too, although nothing has been shown yet.
    Hide();
    _eventTrigger = gameObject().GetComponent<eng::EventTrigger>();
    if (!_eventTrigger) {
        _eventTrigger = gameObject().AddComponent<eng::EventTrigger>();
    }
    // These listeners write only the static flag and capture nothing, so they do not depend on
    // this object's lifetime.
    _eventTrigger->AddListener(eng::EventTriggerType::PointerEnter, [](eng::PointerEventData&) { IsOver = true; });
    _eventTrigger->AddListener(eng::EventTriggerType::PointerExit, [](eng::PointerEventData&) { IsOver = false; });
    IsOver = false;
    popUpUID = UIConsts::POP_UP_ID::OBSTACLE_POP_UP;
}

void ObstaclePopUpUIController::ReInit() {
    if (eng::GameObject* fon = gameObject().FindChild(FonName)) {
        FonGameObject = fon;
        myRect()->SetSizeDelta(eng::Vec2{eng::RectTransform::Of(*fon)->rect().width, eng::RectTransform::Of(*fon)->rect().height});
    }
    BasePopUpController::ReInit();
    _obstacleId = -1;
    _buttonOk = gameObject().FindChild(ButtonOkName);
    if (eng::GameObject* label = _buttonOk ? _buttonOk->FindChild("Label") : nullptr) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = core::Localer::GetText(UseButtonTextId);
        }
    }
    // Works through _buttonOk, so it has to follow the lookup above. The button stays locked until
    // a show has checked the player's items.
    SetButtonState(false);
}

// Dims the caption and the icon together with locking the button. Without a button it returns
// early, and the icon keeps its alpha.
void ObstaclePopUpUIController::SetButtonState(bool usable) {
    eng::GameObject* button = _buttonOk.Get();
    if (!button) {
        return;
    }
    if (auto* selectable = button->GetComponent<eng::Button>()) {
        selectable->SetInteractable(usable);
    }
    const float alpha = usable ? 1.0f : DISABLED_ALPHA;
    if (eng::GameObject* label = button->FindChild("Label")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->color.a = alpha;
        }
    }
    if (_iconItem) {
        _iconItem->color.a = alpha;
    }
}

void ObstaclePopUpUIController::OnShowObstaclePopupEvent(const core::EventDataPtr& ob) {
    if (!ob) {
        return;
    }
    // An event without an id keeps the obstacle of the last one; an id that is not an int32
    // becomes -1.
    if (const core::EventValue* id = ob->Find(Keys::obstacleId)) {
        _obstacleId = id->TryAs<int32_t>().value_or(-1);
    }
    Show(UiCorrect({EventNumber(*ob, Keys::x), EventNumber(*ob, Keys::y), 0}));
}

void ObstaclePopUpUIController::OnHideObstaclePopupEvent(const core::EventDataPtr& /*ob*/) {
    // The check keeps a pop-up that is already closed from raising OnHidePopUpEvent once more.
    if (_shown) {
        Hide();
    }
}

void ObstaclePopUpUIController::OnOpenFormNeededEvent(const core::EventDataPtr& /*ob*/) {
    if (_shown) {
        Hide();
    }
}

void ObstaclePopUpUIController::BuildIcon() {
    _iconItem = &PopUpIcon(gameObject(), IconName, ItemSprite(_itemType), _iconItemPos);
}

void ObstaclePopUpUIController::BuildLabel() {
    const PopUpLabelLook look{LABEL_FONT_SIZE, LABEL_SIZE, _iconLabelPos, true};
    // The item's name doubles as its text id. The two texts are joined with nothing between them,
    // so the space has to come from the localised text.
    _labelItem = &PopUpLabel(gameObject(), LabelName, look,
                             core::Localer::GetText(RequiresTextId) + core::Localer::GetText(_itemName));
}

void ObstaclePopUpUIController::Show(eng::Vec3 position) {
    IsOver = false;
    _shown = true;
    gameObject().SetActive(true);
    // Cleared first, so that an obstacle the level does not know gives an empty name and not the
    // item of the previous show.
    _itemName.clear();
    if (const profile::MatchLevelData* level = CurrentMatchLevelData()) {
        profile::ObstacleUnlockingData obstacle;
        if (level->ObstaclesData.TryGetValue(_obstacleId, obstacle)) {
            _itemName = obstacle.Item;
        }
    }
    _itemType = profile::GameData::GetInventoryItemByString(_itemName);
    BuildIcon();
    BuildLabel();
    core::GameManager* gm = core::GameManager::Instance();
    const int held = gm ? gm->Player().GetObstcleItemsCount(_itemType) : 0;
    // Has to follow BuildIcon, because it also sets the alpha of the icon. One held item is
    // enough; without a game manager the count is 0 and the button stays locked.
    SetButtonState(held >= 1);
    // The pop-up sits 5 units lower in depth than the position asked for: a z of 0 becomes -5.
    myRect()->SetAnchoredPosition3D({position.x, position.y, position.z - 5});
}

void ObstaclePopUpUIController::Hide() {
    auto data = std::make_shared<EventData>("OnHidePopUpEvent");
    data->Set(Keys::popUpId, UIConsts::POP_UP_ID::OBSTACLE_POP_UP);
    EventManager::Current().CallOnHidePopUpEvent(data);
    // Hiding leaves _obstacleId and _itemName as they are, and ButtonOkOnClick relies on that: it
    // hides first and reads them afterwards.
    myRect()->SetAnchoredPosition3D(UIConsts::START_POSITION);
    gameObject().SetActive(false);
    _shown = false;
    IsOver = false;
}

void ObstaclePopUpUIController::ButtonOkOnClick() {
    Hide();
    auto used = std::make_shared<EventData>("OnObstacleItemUsedEvent");
    used->Set(Keys::itemName, _itemName).Set(Keys::obstacleId, _obstacleId).Set(Keys::handled_by_obstacle, true);
    EventManager::Current().CallOnObstacleItemUsedEvent(used);
    EventManager::Current().CallOnHideObstacleMoveButtonEvent(
        std::make_shared<EventData>("OnHideObstacleMoveButtonEvent"));
    // The events above go out even without a game manager; only the analytics need one.
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    const int level = gm->Player().CurrentLevelNumber;
    if (level == 4) {
        gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0004_030_unlock_obstacle);
    } else if (level == 7) {
        gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0007_030_unlock_gate_move_to_board2);
    }
}

void ObstaclePopUpUIController::Update() {
    UpdateInput();
    // The key counts only while the pop-up is shown, so a press meant for something else is not
    // recorded as a window change here.
    if (_shown && eng::Engine::Current().input().BackKeyDown()) {
        Hide();
        ui::BackKey::NoteWindowChange();
    }
}

} // namespace rw::hud
