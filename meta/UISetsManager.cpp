/*
 * Keeps the list of menu elements, passes show and hide requests on to them and turns their
 * reports into one flow flag. Everything arrives through three events: registration changes the
 * list, a switch request walks a copy of it, and a report starts the routine ChangeUIState. That
 * routine stores the report in the list once no switch is running, then updates the flag.
 * UISetsChangers and uiSwitchWorking are the state shared by these paths.
 */
#include "meta/UISetsManager.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "meta/UISetsChanger.h"

namespace rw::meta {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::MethodContainer;

namespace {

// A payload's value as T; nothing when the key is missing or holds something else.
template <typename T> std::optional<T> Read(const rw::core::EventDataPtr& e, std::string_view key) {
    const rw::core::EventValue* value = e ? e->Find(key) : nullptr;
    return value ? value->TryAs<T>() : std::nullopt;
}

} // namespace

void UISetsManager::Awake() {
    // The list is emptied before the handlers are added, so no registration that comes through
    // them can be lost.
    UISetsChangers.clear();
    uiSwitchWorking = false;
    EventManager::OnUpdateUISetsChangersListNeeded +=
        MethodContainer(this, &UISetsManager::UpdateUISetsChangersList);
    EventManager::OnUISwitchNeededEvent += MethodContainer(this, &UISetsManager::OnUISwitchNeeded);
    EventManager::OnUpgradeShowedInfoUpdateNeeded +=
        MethodContainer(this, &UISetsManager::OnUpgradeShowedInfoUpdateNeeded);
}

void UISetsManager::OnDestroy() {
    // Each removal names the same object and method as its addition in Awake; the two lists have
    // to be changed together.
    EventManager::OnUpdateUISetsChangersListNeeded -=
        MethodContainer(this, &UISetsManager::UpdateUISetsChangersList);
    EventManager::OnUISwitchNeededEvent -= MethodContainer(this, &UISetsManager::OnUISwitchNeeded);
    EventManager::OnUpgradeShowedInfoUpdateNeeded -=
        MethodContainer(this, &UISetsManager::OnUpgradeShowedInfoUpdateNeeded);
}

void UISetsManager::UpdateUISetsChangersList(const rw::core::EventDataPtr& e) {
    const auto add = Read<bool>(e, Keys::addElement);
    const auto changer = Read<UISetsChanger*>(e, Keys::UISetsChanger);
    if (!add || !changer) {
        return;
    }
    UISetsChanger* element = *changer;
    auto it = std::find_if(UISetsChangers.begin(), UISetsChangers.end(),
                           [element](const auto& entry) { return entry.first == element; });
    if (*add) {
        if (element && it == UISetsChangers.end()) {
            // A new element counts as not shown until its first report, and a second registration
            // finds the existing entry and adds nothing.
            UISetsChangers.emplace_back(eng::Handle<UISetsChanger>(element), false);
        }
    } else if (it != UISetsChangers.end()) {
        UISetsChangers.erase(it);
    }
}

void UISetsManager::OnUISwitchNeeded(const rw::core::EventDataPtr& e) {
    const auto showElements = Read<bool>(e, Keys::showElements);
    // A request has to say which way to switch. The other keys are optional: animated defaults to
    // true, and a missing keep list keeps nothing.
    if (!showElements) {
        return;
    }
    const bool show = *showElements;
    const bool animated = Read<bool>(e, Keys::animated).value_or(true);
    const std::shared_ptr<KeepList> keep =
        Read<std::shared_ptr<KeepList>>(e, Keys::notToHideElements).value_or(nullptr);
    // Unanimated elements report from inside the loop below; their routines hold back while this
    // is set.
    uiSwitchWorking = true;
    // A copy: an element's show may create or destroy elements.
    const auto elements = UISetsChangers;
    for (const auto& [handle, shown] : elements) {
        UISetsChanger* element = handle.Get();
        // An element destroyed by an earlier step of this loop is still in the copy, but its
        // handle is empty.
        if (!element) {
            continue;
        }
        if (show) {
            element->ShowElement(animated);
            continue;
        }
        // Compares exact runtime types, so a component derived from a listed type does not match:
        // listing UISetsChanger does not keep an object whose changer is a
        // UISetsChangerReplayOutro. The list is used for hides only; a show reaches every live
        // element.
        const bool kept = keep && std::any_of(keep->begin(), keep->end(), [element](const std::type_index& type) {
                              const auto& components = element->gameObject().components();
                              return std::any_of(components.begin(), components.end(),
                                                 [&type](const auto& c) { return c && std::type_index(typeid(*c)) == type; });
                          });
        if (!kept) {
            element->HideElement(animated);
        }
    }
    uiSwitchWorking = false;
}

void UISetsManager::OnUpgradeShowedInfoUpdateNeeded(const rw::core::EventDataPtr& e) {
    const auto changer = Read<UISetsChanger*>(e, Keys::UISetsChanger);
    const auto isShowed = Read<bool>(e, Keys::isShowed);
    if (!changer || !isShowed) {
        return;
    }
    // The routine gets a handle in place of the raw pointer, as the element may be gone by the
    // time it resumes.
    StartCoroutine(ChangeUIState(eng::Handle<UISetsChanger>(*changer), *isShowed));
}

eng::Routine UISetsManager::ChangeUIState(eng::Handle<UISetsChanger> element, bool isShowed) {
    // The wait comes before the test, so at least one frame passes even when no switch is running.
    do {
        co_await eng::NextFrame{};
    } while (uiSwitchWorking);
    // Searched only after the wait, because the list may have changed meanwhile and an earlier
    // iterator could be invalid.
    auto it = std::find_if(UISetsChangers.begin(), UISetsChangers.end(),
                           [&element](const auto& entry) { return entry.first == element; });
    if (!element || it == UISetsChangers.end()) {
        co_return;
    }
    it->second = isShowed;
    // One hidden element is enough to clear the flag, so no scan is needed; a shown one may be the
    // last awaited, so all are checked.
    if (isShowed) {
        CheckAllShowed();
    } else {
        SetUpgradesUIShowed(false);
    }
}

void UISetsManager::CheckAllShowed() {
    // Entries whose element has been destroyed do not block the result, and an empty list gives
    // true. With one element shown and one destroyed the flag is set; a live element not yet shown
    // clears it.
    SetUpgradesUIShowed(std::all_of(UISetsChangers.begin(), UISetsChangers.end(),
                                    [](const auto& entry) { return entry.second || !entry.first; }));
}

void UISetsManager::SetUpgradesUIShowed(bool value) {
    auto* gm = eng::Engine::Current().FindObjectOfType<rw::core::GameManager>(true);
    // Without a game manager or flow there is nowhere to keep the flag, and the value is dropped.
    if (gm && gm->GameFlow) {
        gm->GameFlow->UpgradesUIShowed = value;
    }
}

} // namespace rw::meta
