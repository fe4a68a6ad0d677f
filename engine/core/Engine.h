#pragma once
// The engine: the registry of objects and components, the scenes, the frame step and the
// application's state (focus, pause, quit, target frame rate).
//
// One Engine exists at a time and is reached through Engine::Current(); tests build a fresh
// one per case. Destroying the engine destroys every object (OnDisable and OnDestroy run).
//
// Frame order of Step(dt), and why:
//   1. clock       the delta is clamped (a long stall or a resume must not jump the game) and
//                  scaled; frameCount advances.
//   2. Start       components that became enabled and active since the last step get Start,
//                  so Start always comes before their first Update, after every Awake of the
//                  objects built with them.
//   3. FixedUpdate as many fixed steps as the accumulated time allows.
//   4. Update      every enabled component on an active object, in the order added. Components
//                  added during the pass wait for the next step.
//   5. routines    waiting routines resume after Update, so a routine sees this frame's state.
//   6. calls       delayed calls by name (Invoke) whose time has come.
//   7. tweens      value tweens advance after game logic, so they animate what logic set up.
//   8. LateUpdate  after all of the above (followers, cameras).
//   9. sweep       objects and components destroyed during the frame are removed: OnDisable,
//                  OnDestroy, their routines and calls end, handles to them go absent.
//  10. scene       a requested scene load replaces the loaded scene last, so nothing in the
//                  frame ran against half-unloaded objects.
// Input is sampled by the backend before Step and its per-frame edges are cleared after it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace eng {

class TweenManager;

// A scene load in the background whose activation can be held back.
struct AsyncOperation {
    std::string sceneName;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0; // 0.9 while held back, 1 once activated
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;
    using SceneLoadedListener = std::function<void(const std::string& sceneName)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    // Increases with every engine built; per-run statics compare it to know they are stale.
    uint64_t Serial() const { return _serial; }

    // --- Objects
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (sweep); children go with the parent.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Removes at once; only for the engine's own teardown and scene unloading paths.
    void DestroyImmediate(GameObject* object);
    Object* Resolve(ObjectId id) const;

    GameObject* Find(std::string_view nameOrPath) const; // active objects only, like the platform
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const;

    // --- Scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of this frame. Unknown names log an error.
    void LoadScene(std::string name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    void DontDestroyOnLoad(GameObject* object);
    int AddSceneLoadedListener(SceneLoadedListener listener);
    void RemoveSceneLoadedListener(int id);

    // --- Frame
    void Step(float dt);
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    Input& input() { return _input; }
    RoutineRunner& routines() { return _routines; }
    TweenManager& tweens() { return *_tweens; }

    // --- Delayed calls by name (the component side lives in Component::Invoke).
    // Calls the named operation on every component of the object after the delay.
    int InvokeOn(GameObject* target, std::string name, float delaySeconds, std::any arg = {});
    void CancelInvoke(int id);
    void CancelInvokes(ObjectId component, std::string_view name = {});
    bool IsInvoking(ObjectId component, std::string_view name = {}) const;
    void InvokeComponent(Component* component, std::string name, float delay, float repeat);

    // --- Application
    int targetFrameRate = -1;
    bool isFocused() const { return _focused; }
    bool isPaused() const { return _paused; }
    void SetFocus(bool focused);
    void SetPause(bool paused);
    // Asks the application to end; the runner sees QuitRequested and calls Quit.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Sends OnApplicationQuit to every component, then destroys every object.
    void Quit();
    // Moves the application to the background; the engine keeps running.
    void MoveToBackground();
    int backgroundRequests() const { return _backgroundRequests; }

    // Called by GameObject and Component.
    void OnActiveChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void RegisterComponent(Component& component);
    void Reparent(GameObject& child, GameObject* newParent);
    std::vector<GameObject*>& SiblingsOf(GameObject& object);

private:
    struct PendingInvoke {
        int id;
        ObjectId target;    // a GameObject: all its components answer
        ObjectId component; // or one component (Component::Invoke)
        std::string name;
        std::any arg;
        double dueAt;
        float repeat; // <= 0: once
        bool cancelled = false;
    };

    void Register(Object& object);
    void Unregister(Object& object);
    void RunStarts();
    void RunUpdate(void (Component::*step)(), uint8_t noStep);
    void RunInvokes();
    void Sweep();
    void MarkDestroyed(GameObject& object);
    void DestroyNow(GameObject& object);
    void TearDownComponent(Component& component);
    void ActivateScene(const std::string& name);
    void UpdateEnabledState(Component& component);
    // Recomputes the cached activeInHierarchy of an object and its descendants.
    void PropagateActive(GameObject& object);
    void ApplyActive(GameObject& object);
    bool ShouldBeEnabled(const Component& component) const;
    template <typename Fn> void ForEachComponent(Fn&& fn) const;

    static Engine* s_current;
    static uint64_t s_serialCounter;

    uint64_t _serial;
    void PublishRegistry();

    std::vector<detail::RegistrySlot> _slots; // what handles resolve through (detail::g_registry)
    // By slot: game objects live here; components in their object.
    std::vector<std::unique_ptr<GameObject>> _owned;
    std::vector<uint32_t> _freeSlots;
    std::vector<GameObject*> _roots; // root objects, in sibling order
    size_t _objectCount = 0;
    std::vector<Component*> _components; // update order
    // Per step (FixedUpdate, Update, LateUpdate) the components that may still have one, in
    // update order. A component leaves a list the first time its class shows that it leaves the
    // step empty (Component.h), so the frame's walks visit the few components that do something
    // instead of every sprite and cell. Torn-down members leave a hole, closed at the sweep.
    struct StepList {
        std::vector<Component*> items;
        bool holes = false;
    };
    StepList _stepLists[3];
    static size_t StepSlot(uint8_t noStep);
    void LeaveStepList(size_t slot, size_t index);
    std::vector<Component*> _pendingStart;
    std::vector<ObjectId> _pendingDestroy;
    // Scratch of the active-state walks, kept between changes so a change allocates nothing.
    std::vector<GameObject*> _propagateStack;
    std::vector<ObjectId> _applyIds;
    bool _sweeping = false;
    bool _componentHoles = false; // a torn-down component left a null in _components

    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::string _activeScene;
    std::string _buildingScene;
    std::string _requestedScene;
    std::vector<std::shared_ptr<AsyncOperation>> _asyncLoads;
    std::vector<std::pair<int, SceneLoadedListener>> _sceneListeners;
    int _nextListenerId = 1;

    std::vector<PendingInvoke> _invokes;
    int _nextInvokeId = 1;

    TimeState _time;
    double _fixedAccumulator = 0;
    bool _clampNextDelta = false;
    Input _input;
    RoutineRunner _routines;
    std::unique_ptr<TweenManager> _tweens;

    bool _focused = true;
    bool _paused = false;
    bool _quitRequested = false;
    bool _quitting = false;
    int _backgroundRequests = 0;
};

template <typename Fn> void Engine::ForEachComponent(Fn&& fn) const {
    for (Component* c : _components) {
        if (c && !c->IsDestroying()) {
            fn(*c);
        }
    }
}

template <typename T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : _components) {
        if (!c || c->IsDestroying()) {
            continue;
        }
        if (!includeInactive && !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c)) {
            return t;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : _components) {
        if (!c || c->IsDestroying()) {
            continue;
        }
        if (!includeInactive && !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c)) {
            out.push_back(t);
        }
    }
    return out;
}

} // namespace eng
