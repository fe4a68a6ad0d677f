#pragma once
// EventController only holds the handler type of every event, MethodContainer; the component
// itself has no state and does nothing.
//
// A handler is a pair (target, operation) and two handlers are equal when both parts are, so
// a subscriber unsubscribes with a handler it builds anew:
//
//   EventManager::OnHideWindowEvent += MethodContainer(this, &MyWindow::OnHideWindow);
//   EventManager::OnHideWindowEvent -= MethodContainer(this, &MyWindow::OnHideWindow);
//
// Three ways to build one:
//   (T* target, &T::Method)               target and member function; another object of the
//                                         same class gives a different handler.
//   (std::shared_ptr<T> target, &T::Method)  the same, and the subscription keeps the target
//                                         alive: the form for one-shot waits, whose per-wait
//                                         object is equal only to itself and removes itself
//                                         with MethodContainer(this, &Wait::Method).
//   (const T* identity, std::function)    any callable; equal to every handler built with the
//                                         same identity this way, whatever the callable.
// A target that is an engine object (component or game object) is also kept by id: once it
// has been swept, its handler is never called (see EventChannel::Raise).

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/EventData.h"
#include "engine/core/Component.h"

namespace rw::core {

class EventController : public eng::Component {
public:
    class MethodContainer {
    public:
        using Function = std::function<void(const EventDataPtr&)>;

        // The absent handler: subscribing it changes nothing.
        MethodContainer() = default;
        MethodContainer(std::nullptr_t) {}

        template <typename T, typename Arg>
        MethodContainer(std::type_identity_t<T>* target, void (T::*method)(Arg)) {
            BindMember<T>(target, method);
        }
        template <typename T, typename Arg>
        MethodContainer(std::shared_ptr<T> target, void (T::*method)(Arg)) {
            BindMember<T>(target.get(), method);
            _keepAlive = std::move(target);
        }
        template <typename T> MethodContainer(const T* identity, Function function) {
            if (!identity || !function) {
                return;
            }
            _target = const_cast<void*>(static_cast<const void*>(identity));
            if constexpr (std::is_base_of_v<eng::Object, T>) {
                _engineTarget = EngineObjectId::Of(identity);
            }
            _function = std::make_shared<const Function>(std::move(function));
            _invoke = &InvokeFunction;
        }

        explicit operator bool() const { return _invoke != nullptr; }

        // Calls the handler; false (and no call) when its engine target is gone.
        bool Invoke(const EventDataPtr& ob) const {
            if (!_engineTarget.IsNull() && !_engineTarget.Resolve()) {
                return false;
            }
            _invoke(*this, ob);
            return true;
        }

        bool operator==(const MethodContainer& other) const {
            return _invoke == other._invoke && _target == other._target &&
                   _engineTarget == other._engineTarget &&
                   std::memcmp(_method, other._method, sizeof _method) == 0;
        }

    private:
        // Room for a member function pointer (two words on our ABI), compared bytewise.
        static constexpr size_t kMethodSize = 2 * sizeof(void*);

        template <typename T, typename M> void BindMember(T* target, M method) {
            static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
            static_assert(std::is_invocable_v<M, T*, const EventDataPtr&>,
                          "a handler member takes the payload (EventDataPtr or const EventDataPtr&)");
            if (!target || !method) {
                return;
            }
            _target = target;
            if constexpr (std::is_base_of_v<eng::Object, T>) {
                _engineTarget = EngineObjectId::Of(target);
            }
            std::memcpy(_method, &method, sizeof(M));
            _invoke = &InvokeMember<T, M>;
        }

        template <typename T, typename M>
        static void InvokeMember(const MethodContainer& self, const EventDataPtr& ob) {
            M method;
            std::memcpy(&method, self._method, sizeof(M));
            (static_cast<T*>(self._target)->*method)(ob);
        }
        static void InvokeFunction(const MethodContainer& self, const EventDataPtr& ob) {
            (*self._function)(ob);
        }

        void (*_invoke)(const MethodContainer&, const EventDataPtr&) = nullptr;
        void* _target = nullptr;
        EngineObjectId _engineTarget;
        alignas(void*) unsigned char _method[kMethodSize] = {};
        std::shared_ptr<void> _keepAlive;
        std::shared_ptr<const Function> _function;
    };
};

using MethodContainer = EventController::MethodContainer;

} // namespace rw::core
