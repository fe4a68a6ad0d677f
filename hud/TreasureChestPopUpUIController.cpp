/*
 * Shows the pop-up of a locked treasure chest with the number of matching keys held, and spends a
 * key on it when the button is pressed. The show event fixes the chest id, key type and landing
 * point, and Show then reads the key count and builds the contents from them. These fields outlive
 * Hide, which lets the button handler close the pop-up first and still raise the key-used event
 * and fly the key. The flying key is an object of its own beside the pop-up, so its animation goes
 * on after the pop-up is deactivated.
 */
#include "hud/TreasureChestPopUpUIController.h"

#include <cmath>

#include "board/actions/BoardActionTools.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/ItemIcon.h"
#include "hud/PopUpParts.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/BackKey.h"
#include "ui/UIHelper.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventData;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;

TreasureChestPopUpUIController::TreasureChestPopUpUIController() {
    // The use button calls "TCButtonOkOnClick" by name on its parent, the pop-up's root.
    RegisterCall("TCButtonOkOnClick", [this] { TCButtonOkOnClick(); });
}

// The handlers last from Awake to OnDestroy and not just while the pop-up is active, because the
// show event has to reach it while it is hidden.
void TreasureChestPopUpUIController::Awake() {
    BasePopUpController::Awake();
    using S = TreasureChestPopUpUIController;
    EventManager::OnShowTreasureChestPopupEvent += MethodContainer(this, &S::OnShowTreasureChestPopupEvent);
    EventManager::OnHideTreasureChestPopupEvent += MethodContainer(this, &S::OnHideTreasureChestPopupEvent);
    _subscribed = true;
}

void TreasureChestPopUpUIController::OnDestroy() {
    if (_subscribed) {
        using S = TreasureChestPopUpUIController;
        EventManager::OnShowTreasureChestPopupEvent -= MethodContainer(this, &S::OnShowTreasureChestPopupEvent);
        EventManager::OnHideTreasureChestPopupEvent -= MethodContainer(this, &S::OnHideTreasureChestPopupEvent);
        _subscribed = false;
    }
    BasePopUpController::OnDestroy();
}

// ReInit has to find the button and set the size before the first show event is handled; Hide then
// parks the pop-up until that event.
void TreasureChestPopUpUIController::Start() {
    MouseOutside = true;
    ReInit();
    Hide();
    popUpUID = UIConsts::POP_UP_ID::TREASURE_CHEST_POP_UP;
}

// Looks up everything outside the pop-up afresh. The menu is a sibling found through the parent,
// and both handles are cleared first so that a failed search leaves them empty, not pointing at an
// earlier menu.
void TreasureChestPopUpUIController::ReInit() {
    if (eng::GameObject* fon = gameObject().FindChild(FonName)) {
        FonGameObject = fon;
        // The pop-up takes the size of its background, so its own rectangle matches what the
        // player sees.
        const eng::Rect own = eng::RectTransform::Of(*fon)->rect();
        myRect()->SetSizeDelta(eng::Vec2{own.width, own.height});
    }
    _match3MainMenu.Reset();
    _inventoryBag.Reset();
    if (eng::GameObject* parent = gameObject().parent()) {
        if (eng::GameObject* menu = parent->FindChild(MainMenuName)) {
            _match3MainMenu = menu;
            _inventoryBag = menu->FindChild(InventoryButtonPath);
        }
    }
    BasePopUpController::ReInit();
    _chestId = -1;
    _buttonOk = gameObject().FindChild(ButtonOkName);
}

// The label is dimmed along with the button when no key is held. The key picture on the button is
// made transparent in either state.
void TreasureChestPopUpUIController::SetButtonState(bool usable) {
    eng::GameObject* button = _buttonOk.Get();
    if (!button) {
        return;
    }
    if (auto* selectable = button->GetComponent<eng::Button>()) {
        selectable->SetInteractable(usable);
    }
    if (eng::GameObject* label = button->FindChild("Label")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = core::Localer::GetText(UseButtonTextId);
            text->color.a = usable ? 1.0f : DISABLED_ALPHA;
        }
    }
    if (eng::GameObject* key = button->FindChild(KeyImageName)) {
        if (auto* image = key->GetComponent<eng::UiImage>()) {
            image->color.a = 0.0f;
        }
    }
}

void TreasureChestPopUpUIController::OnShowTreasureChestPopupEvent(const core::EventDataPtr& ob) {
    if (!ob) {
        return;
    }
    // An event without an id leaves -1, the same value ReInit uses for no chest.
    _chestId = ob->Has(Keys::chestId) ? ob->Get<int>(Keys::chestId) : -1;
    // Silver is the fallback: it stays when no level is running or no chest in its record has this
    // id.
    profile::TreasureChestType type = profile::TreasureChestType::TCT_ItemSilver;
    if (const profile::MatchLevelData* level = CurrentMatchLevelData()) {
        for (const profile::TreasureChest& chest : level->TreasureChestsData) {
            if (chest.Id == _chestId) {
                type = chest.Type;
            }
        }
    }
    // Only a gold chest asks for the gold key; any other type asks for the silver one.
    _itemType = type == profile::TreasureChestType::TCT_ItemGold ? profile::ItemType::gold_treasure_chest_key
                                                                 : profile::ItemType::silver_treasure_chest_key;
    _itemName = profile::EnumName(_itemType);
    // The landing point is kept as it arrives, while the pop-up's own position goes through
    // UiCorrect below.
    _finalPos = {EventNumber(*ob, Keys::finalX), EventNumber(*ob, Keys::finalY), 0};
    _flipped = ob->Has(Keys::flipped) && ob->Get<bool>(Keys::flipped);
    // Comes last because Show uses _itemType and _itemName for the count, icon and label.
    Show(UiCorrect({EventNumber(*ob, Keys::x), EventNumber(*ob, Keys::y), 0}));
}

void TreasureChestPopUpUIController::OnHideTreasureChestPopupEvent(const core::EventDataPtr& /*ob*/) {
    if (_shown) {
        Hide();
    }
}

void TreasureChestPopUpUIController::BuildIcon() {
    _iconItem = &PopUpIcon(gameObject(), IconName, ItemSprite(_itemType), _iconItemPos);
}

void TreasureChestPopUpUIController::BuildLabel() {
    const PopUpLabelLook look{LABEL_FONT_SIZE, LABEL_SIZE, _iconLabelPos, false};
    // The text id is built from the key's enum name, so each key type needs its own localised
    // entry; with 3 keys held the line ends in " 3".
    _labelItem = &PopUpLabel(gameObject(), LabelName, look,
                             core::Localer::GetText(CountTextPrefix + _itemName) + " " + std::to_string(_keysCount));
}

// The key count is read once here and kept until the next Show. Button state, label and the click
// handler all use that one number, so they agree even if the bag changes meanwhile.
void TreasureChestPopUpUIController::Show(eng::Vec3 position) {
    _shown = true;
    gameObject().SetActive(true);
    core::GameManager* gm = core::GameManager::Instance();
    const int held = gm ? gm->Player().GetItemsCount(_itemType) : 0;
    // No game manager or a negative count both become 0, which disables the button.
    _keysCount = held > 0 ? held : 0;
    SetButtonState(_keysCount >= 1);
    BuildIcon();
    BuildLabel();
    myRect()->SetAnchoredPosition3D(position);
}

// Besides being deactivated, the pop-up is moved to the parking position, and Show has to place it
// anew each time.
void TreasureChestPopUpUIController::Hide() {
    myRect()->SetAnchoredPosition3D(UIConsts::START_POSITION);
    gameObject().SetActive(false);
    _shown = false;
}

// A click closes the pop-up even with no keys, but then nothing is spent. This class does not
// lower the key count itself; it only announces the chest and key type through the event.
void TreasureChestPopUpUIController::TCButtonOkOnClick() {
    Hide();
    if (_keysCount == 0) {
        return;
    }
    auto used = std::make_shared<EventData>("OnChestKeyUsedEvent");
    used->Set(Keys::chestId, _chestId).Set(Keys::itemType, static_cast<int>(_itemType));
    EventManager::Current().CallOnChestKeyUsedEvent(used);
    FlyKey();
}

// The key hangs under the pop-up's parent because the pop-up has just been deactivated and would
// hide a child of its own. If the bag or the menu is not found, the flight starts from the origin.
void TreasureChestPopUpUIController::FlyKey() {
    eng::GameObject* parent = gameObject().parent();
    if (!parent) {
        return;
    }
    eng::Vec3 start{0, 0, 0};
    if (eng::GameObject* bag = _inventoryBag.Get()) {
        if (eng::GameObject* menu = _match3MainMenu.Get()) {
            start = ui::HelperFunctions::GetObjectLocalPositionOnUICanvas(bag->transform(), menu->transform());
        }
    }
    const bool gold = _itemType == profile::ItemType::gold_treasure_chest_key;
    eng::GameObject* key = eng::Engine::Current().CreateGameObject(FlyingKeyName, parent);
    auto* image = key->AddComponent<eng::UiImage>();
    // The picture must not catch taps meant for the board or buttons beneath it.
    image->raycastTarget = false;
    if (const board::MatchPrefabsCache* cache = board::ActionTools::PrefabsCache()) {
        image->sprite = cache->GetSprite(gold ? GoldKeySprite : SilverKeySprite);
    }
    eng::RectTransform* rect = eng::RectTransform::Of(*key);
    CentreRect(*rect);
    rect->SetSizeDelta({0, 0});
    // The size comes from the sprite, so this has to follow the sprite's assignment.
    image->SetNativeSize();
    rect->SetAnchoredPosition3D(start);
    // A mirrored chest gets the key turned round, landing on its other side.
    const float side = _flipped ? -1.0f : 1.0f;
    key->transform().localScale = {side, 1, 1};
    // The horizontal offset is mirrored with the chest: for a final x of 100 and an offset of 20
    // the key lands at 120, or at 80 when flipped.
    const eng::Vec3 target{_finalPos.x + side * KeyTargetDx, _finalPos.y + KeyTargetDy, 0};

    eng::Handle<eng::GameObject> held(key);
    // The cubic ease makes the key start slowly and speed up: at half the time it has covered
    // 0.125 of the way. Each step looks the key up through its handle, as the scene may be torn
    // down mid-flight.
    eng::Tweens::Value(0.0f, 1.0f, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME,
                       [held, start, target](float t) {
                           if (eng::GameObject* k = held.Get()) {
                               eng::RectTransform::Of(*k)->SetAnchoredPosition3D(start + (target - start) * t);
                           }
                       })
        .SetEase(eng::Ease::InCubic)
        .SetTarget(key)
        .OnComplete([held, side] {
            eng::GameObject* k = held.Get();
            if (!k) {
                return;
            }
            // The key turns in the lock, then goes.
            eng::Tweens::Value(0.0f, 1.0f, KeyTurnTime,
                               [held, side](float t) {
                                   if (eng::GameObject* live = held.Get()) {
                                       live->transform().localScale = {
                                           side * std::cos(6.2831853f * t), 1, 1};
                                   }
                               })
                .SetTarget(k);
            // This delay counts from the landing, alongside the turn and not after it, so it has
            // to be at least KeyTurnTime for the turn to be seen whole.
            eng::Tweens::DelayedCall(KeyRemoveDelay, [held] {
                if (eng::GameObject* live = held.Get()) {
                    eng::Engine::Current().Destroy(live);
                }
            }).SetTarget(k);
        });

    // Raised as the flight begins, not when the key lands; the event carries the flight time so
    // that listeners can match it.
    auto bag = std::make_shared<EventData>("OnNeedAddItemToBagEvent");
    bag->Set(Keys::time, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME);
    EventManager::Current().CallOnNeedAddItemToBagEvent(bag);
}

// The back key counts only while the pop-up is shown, and the change is noted with ui::BackKey
// after hiding. UpdateInput runs in either case.
void TreasureChestPopUpUIController::Update() {
    if (_shown && eng::Engine::Current().input().BackKeyDown()) {
        Hide();
        ui::BackKey::NoteWindowChange();
    }
    UpdateInput();
}

} // namespace rw::hud
