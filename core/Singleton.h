#pragma once
// Base of single-instance components. The first Instance() lookup uses a live component of
// type T if the loaded scenes hold one, or else creates one on a new object (tagged
// "Management", named "(singleton) T") that survives scene changes. Once the instance has
// been destroyed (at quit), lookups give nothing and say so in the log; a second root object
// is never created.
//
// The class-wide state belongs to the running engine: a new engine (every test builds one)
// starts with no instance and the quitting flag clear.

#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::core {

// The class name without namespaces, as the log lines show it.
std::string ShortTypeName(const char* mangled);

template <typename T> class Singleton : public eng::Component {
public:
    static T* Instance();

    // True once the instance of T has been destroyed in this run.
    static bool IsQuitting() { return State().applicationIsQuitting; }

protected:
    void OnDestroy() override {
        auto& s = State();
        T* cached = s._instance.Get();
        if (!cached || cached == static_cast<Component*>(this)) {
            s.applicationIsQuitting = true;
        }
    }

private:
    struct ClassState {
        uint64_t engineSerial = 0;
        eng::Handle<T> _instance;
        std::recursive_mutex _lock; // recursive: T's Awake may ask for Instance again
        bool applicationIsQuitting = false;
    };

    static ClassState& State() {
        static ClassState s;
        if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
            s.engineSerial = eng::Engine::Current().Serial();
            s._instance.Reset();
            s.applicationIsQuitting = false;
        }
        return s;
    }
};

template <typename T> T* Singleton<T>::Instance() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    auto& s = State();
    if (s.applicationIsQuitting) {
        eng::Log::Warning("[Singleton] Instance '" + ShortTypeName(typeid(T).name()) +
                          "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard lock(s._lock);
    if (T* instance = s._instance.Get()) {
        return instance;
    }
    // The type's name is only needed for the log lines and the new object's name below.
    const std::string typeName = ShortTypeName(typeid(T).name());
    {
        auto& engine = eng::Engine::Current();
        auto found = engine.FindObjectsOfType<T>();
        if (found.size() > 1) {
            eng::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                            "singleton! Reopening the scene might fix it.");
            s._instance = found.front();
        } else if (found.empty()) {
            eng::GameObject* object = engine.CreateGameObject("(singleton) " + typeName);
            object->tag = "Management";
            T* created = object->AddComponent<T>();
            s._instance = created;
            engine.DontDestroyOnLoad(object);
            eng::Log::Info("[Singleton] An instance of " + typeName +
                           " is needed in the scene, so '(singleton) " + typeName +
                           "' was created with DontDestroyOnLoad.");
        } else {
            s._instance = found.front();
            eng::Log::Info("[Singleton] Using instance already created: " +
                           found.front()->gameObject().name());
        }
    }
    return s._instance.Get();
}

} // namespace rw::core
