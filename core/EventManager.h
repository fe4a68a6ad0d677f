#pragma once
// The event bus: one named channel per kind of happening (the 224 of core/EventCatalogue.def).
//
// Subscribe where the component is created (Awake) and unsubscribe where it is destroyed
// (OnDestroy), building the handler anew both times:
//
//   void MovesCounter::Awake() {
//       EventManager::OnChangeMovesEvent += MethodContainer(this, &MovesCounter::OnMoves);
//   }
//   void MovesCounter::OnDestroy() {
//       EventManager::OnChangeMovesEvent -= MethodContainer(this, &MovesCounter::OnMoves);
//   }
//   void MovesCounter::OnMoves(const EventDataPtr& ob) {
//       if (ob && ob->Has(EventKeys::relax)) { ... }
//   }
//
// Raise through the bus instance, with a payload named after the event, or with nullptr:
//
//   auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
//   data->Set(EventKeys::form, FORM_ID::SHOP_WINDOW);
//   eventManager->CallOnOpenFormNeededEvent(data);
//
// The raise operation is "Call" + the event's name, except CallOnOnChangedUserName. Handlers
// must accept an absent payload wherever some raiser sends none.
//
// Rules of a channel, all on the main thread:
//   - A raise calls the handlers at once, in subscription order, each with the same payload.
//   - Handler lists are immutable: subscribe and unsubscribe install a new list, so a raise
//     walks the list it read at its start. Changes made by a handler (to any channel) take
//     effect from the next raise. Raises may nest; a nested raise ends before the outer one
//     goes on.
//   - Unsubscribe removes the most recent equal subscription; an absent or unknown handler
//     changes nothing. The same handler subscribed twice is called twice.
//   - The bus catches nothing: an exception from a handler ends the raise and reaches the
//     raiser; the subscriptions stay as they were.
//   - A handler whose engine target has been swept without unsubscribing is not called; the
//     raise drops its subscription and logs a warning, so the leak is visible.
//   - The channels are global, need no instance and are never cleared by the bus (tests clear
//     them with ClearAllSubscriptions).

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/EventController.h"
#include "core/EventData.h"
#include "core/EventKeys.h"

namespace rw::core {

class EventChannel {
public:
    constexpr EventChannel(const char* name, const char* raiseName, const char* payloadKeys) noexcept
        : _name(name), _raiseName(raiseName), _payloadKeys(payloadKeys) {}
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    void Add(const MethodContainer& handler);
    void Remove(const MethodContainer& handler);
    EventChannel& operator+=(const MethodContainer& handler) {
        Add(handler);
        return *this;
    }
    EventChannel& operator-=(const MethodContainer& handler) {
        Remove(handler);
        return *this;
    }

    // Game code raises through EventManager's Call operations; this is for lookups by name.
    void Raise(const EventDataPtr& ob);

    std::string_view Name() const { return _name; }
    std::string_view RaiseName() const { return _raiseName; }
    // The payload keys of the catalogue, space-separated (each one is in EventKeys).
    std::string_view PayloadKeys() const { return _payloadKeys; }
    size_t HandlerCount() const { return _handlers ? _handlers->size() : 0; }

private:
    friend class EventManager;
    using HandlerList = std::vector<MethodContainer>;

    void DropGoneHandler(const MethodContainer& handler);

    const char* _name;
    const char* _raiseName;
    const char* _payloadKeys;
    std::shared_ptr<const HandlerList> _handlers; // null while nobody listens
};

class EventManager {
public:
    // Declared here and defined once in EventManager.cpp (constant-initialised there), so the
    // channels' set-up is not copied into every file that includes this header.
#define RW_EVENT(name, raise, keys) static EventChannel name;
#include "core/EventCatalogue.def"

#define RW_EVENT(name, raise, keys)                                                                          \
    void raise(const EventDataPtr& ob) {                                                                     \
        name.Raise(ob);                                                                                      \
    }
#include "core/EventCatalogue.def"

    // The bus instance raisers use. The bus keeps no state of its own (the channels are
    // global), so the root object's EventManager field refers to this same instance.
    static EventManager& Current();

    // Every channel, in the catalogue's order.
    static std::span<EventChannel* const> AllEvents();
    // The channel of that name, or nullptr.
    static EventChannel* FindEvent(std::string_view name);
    // Drops every subscription of every channel: for test tear-down only.
    static void ClearAllSubscriptions();
};

} // namespace rw::core
