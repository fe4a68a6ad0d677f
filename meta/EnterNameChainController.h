#pragma once
// The name-entry link of the start-up chain. At level 13, while the player has never seen the
// name window, it opens that window (from its template, under the scene's UI canvas; the window
// asks for the name and marks itself shown) and holds the chain until a window raises
// OnUpdateEnterNameChainNeeded with "stopQueue" (whatever its value). Anywhere else it hands
// over at once.
//
// While the name window's template is not shipped, the link logs that once per visit and hands
// over at once: a chain that waited for a window that cannot open would never free Play.
//
// Added by the chain runner to its own object; registers as the runner's ChangeUserNameHandler.
// The subscription lasts as long as the component.

#include <string_view>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"

namespace rw::meta {

class EnterNameChainController : public eng::Component, public rw::core::IChainHandler {
public:
    static constexpr int NameEntryLevel = 13;
    static constexpr std::string_view WindowTemplatePath = "Prefabs/UI/new_user_window/ZizavoChangeUserWindow";
    static constexpr std::string_view HandlingText = "EnterNameChainController is handling";
    // info: the name window's template is missing, so the link hands over at once.
    static constexpr std::string_view NoWindowText = "The name window is not shipped; name entry is skipped";

    rw::core::ChainLinkState link;

    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    void OnUpdateEnterNameChainNeeded(const rw::core::EventDataPtr& e);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool NameWindowDue();
    bool _subscribed = false;
};

} // namespace rw::meta
