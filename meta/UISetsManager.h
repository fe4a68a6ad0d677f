#pragma once
// Keeps the main menu's element sets (UISetsChanger) and shows or hides them all on
// OnUISwitchNeededEvent. It owns the flow flag GameFlow::UpgradesUIShowed while the menu runs:
// true exactly when every registered element last reported itself shown (also when none is
// registered). The start-up chain waits for that flag before its first link.
//
// Added to the chain runner's object when the runner is created, so it exists before the
// menu's elements register (elements created earlier are not registered). Shown reports are
// applied by a routine at the earliest on the next frame and never while a switch request is
// being carried out. Payloads without their keys are ignored; a report for an element that is
// not registered is dropped; an element registers once.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rw::meta {

class UISetsChanger;

class UISetsManager : public eng::Component {
public:
    // The keep list of a hide request ("notToHideElements"): elements whose object carries a
    // component of one of these types stay as they are.
    using KeepList = std::vector<std::type_index>;

    // Registration order; the flag is the element's last report.
    std::vector<std::pair<eng::Handle<UISetsChanger>, bool>> UISetsChangers;
    bool uiSwitchWorking = false;

    void UpdateUISetsChangersList(const rw::core::EventDataPtr& e);
    void OnUISwitchNeeded(const rw::core::EventDataPtr& e);
    void OnUpgradeShowedInfoUpdateNeeded(const rw::core::EventDataPtr& e);
    void CheckAllShowed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine ChangeUIState(eng::Handle<UISetsChanger> element, bool isShowed);
    void SetUpgradesUIShowed(bool value);
};

} // namespace rw::meta
