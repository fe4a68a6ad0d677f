#pragma once
// One link of the main menu's start-up chain of pop-ups (the daily gift, the story dialogue,
// the name entry, the quests, the tutorials, the sale offer, a pending castle switch, the main
// menu). The runner (rw::meta::ChainController) wires the links one after another with SetNext
// and calls Handle on the first; each link does its work and, once done, calls Handle on its
// successor. Declared here, low, because links live in several libraries (tutorials and
// castles below the runner, the economy above it).
//
// Links are components, and a link never owns its neighbours: chains hold them by weak
// reference (ChainLinkRef), so a link that went with its scene reads as absent and is never
// called. The usual hand-over is ChainLinkState with WaitAndRunNextChain: the link sets its
// flag when done and the routine, polling once per frame, hands over.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rw::core {

class IChainHandler {
public:
    virtual ~IChainHandler() = default;
    // Stores the successor and returns it, so links chain one call after another.
    virtual IChainHandler* SetNext(IChainHandler* handler) = 0;
    // Does the link's work, then hands over to the successor (now or later).
    virtual void Handle() = 0;
    // The component that carries the link.
    virtual eng::Component& LinkComponent() = 0;
};

// A weak reference to a link: empty, or a live component that implements IChainHandler.
class ChainLinkRef {
public:
    ChainLinkRef() = default;
    ChainLinkRef(IChainHandler* link) : _component(link ? &link->LinkComponent() : nullptr) {}
    // The component's link when it is one; an empty reference otherwise (a feature whose
    // controller does not take part in the chain yet).
    static ChainLinkRef Of(eng::Component* component) {
        return ChainLinkRef(dynamic_cast<IChainHandler*>(component));
    }

    IChainHandler* Get() const { return dynamic_cast<IChainHandler*>(_component.Get()); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ChainLinkRef& other) const { return _component == other._component; }
    void Reset() { _component.Reset(); }

private:
    eng::Handle<eng::Component> _component;
};

// The two fields every waiting link keeps: its successor and its hand-over flag.
struct ChainLinkState {
    ChainLinkRef nextHandler;
    bool runNextChain = false;

    IChainHandler* SetNext(IChainHandler* handler) {
        nextHandler = ChainLinkRef(handler);
        return handler;
    }
};

// The hand-over: waits (once per frame) until the link's flag is set, then calls the successor
// that is set at that moment, then `then`. Never clears the flag: each link does that in its
// own Handle. Started on the link's component, so it ends with it.
inline eng::Routine WaitAndRunNextChain(const ChainLinkState& link, std::function<void()> then = {}) {
    co_await eng::WaitUntil{[&link] { return link.runNextChain; }};
    if (IChainHandler* next = link.nextHandler.Get()) {
        next->Handle();
    }
    if (then) {
        then();
    }
}

} // namespace rw::core
