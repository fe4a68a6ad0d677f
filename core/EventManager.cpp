/*
 * Implements the channels as copy-on-write handler lists: subscribing or unsubscribing builds a
 * new vector and swaps the shared pointer, so a raise in progress keeps walking the list it began
 * with. The catalogue is expanded twice, first to define the static channels and then to fill the
 * pointer table that lookup by name and clearing walk.
 */
#include "core/EventManager.h"

#include "engine/core/Log.h"

namespace rw::core {

void EventChannel::Add(const MethodContainer& handler) {
    if (!handler) {
        return;
    }
    auto next = std::make_shared<HandlerList>();
    next->reserve(HandlerCount() + 1);
    if (_handlers) {
        next->assign(_handlers->begin(), _handlers->end());
    }
    next->push_back(handler);
    _handlers = std::move(next);
}

void EventChannel::Remove(const MethodContainer& handler) {
    if (!_handlers || !handler) {
        return;
    }
    const HandlerList& current = *_handlers;
    // Scans from the back so that the newest of equal subscriptions goes: taking A out of A, B, A
    // leaves A, B.
    for (size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == handler)) {
            continue;
        }
        // An emptied channel goes back to null, not to an empty vector, so Raise can leave at its
        // first test.
        if (current.size() == 1) {
            _handlers.reset();
            return;
        }
        auto next = std::make_shared<HandlerList>();
        next->reserve(current.size() - 1);
        next->insert(next->end(), current.begin(), current.begin() + static_cast<std::ptrdiff_t>(i));
        next->insert(next->end(), current.begin() + static_cast<std::ptrdiff_t>(i) + 1, current.end());
        _handlers = std::move(next);
        return;
    }
}

void EventChannel::Raise(const EventDataPtr& ob) {
    if (!_handlers) {
        return;
    }
    // Our own reference keeps the list alive while handlers replace the channel's list.
    const std::shared_ptr<const HandlerList> list = _handlers;
    for (const MethodContainer& handler : *list) {
        if (!handler.Invoke(ob)) {
            DropGoneHandler(handler);
        }
    }
}

void EventChannel::DropGoneHandler(const MethodContainer& handler) {
    eng::Log::Warning(
        eng::Cat("[EventManager] ", _name,
                 ": a handler's object was destroyed without unsubscribing; its subscription was "
                 "dropped"));
    // The handler is a reference into the list that Raise holds, so it stays valid while Remove
    // replaces the channel's own list.
    Remove(handler);
}

#define RW_EVENT(name, raise, keys) constinit EventChannel EventManager::name{#name, #raise, keys};
#include "core/EventCatalogue.def"

namespace {

EventChannel* const kAllEvents[] = {
#define RW_EVENT(name, raise, keys) &EventManager::name,
#include "core/EventCatalogue.def"
};

} // namespace

std::span<EventChannel* const> EventManager::AllEvents() {
    return kAllEvents;
}

EventChannel* EventManager::FindEvent(std::string_view name) {
    for (EventChannel* channel : kAllEvents) {
        if (channel->Name() == name) {
            return channel;
        }
    }
    return nullptr;
}

void EventManager::ClearAllSubscriptions() {
    for (EventChannel* channel : kAllEvents) {
        channel->_handlers.reset();
    }
}

EventManager& EventManager::Current() {
    static EventManager bus;
    return bus;
}

} // namespace rw::core
