/*
 * Owns the game objects, hands out their ids and runs the frame. Step sets the times, then runs
 * starts, fixed steps, updates, routines, delayed calls, tweens and late updates, sweeps what was
 * destroyed and only then changes scene. Callbacks may create, disable or destroy things at nearly
 * any point, so the walks go by id or index, removed list entries become null holes, and Sweep
 * alone closes them. An ObjectId pairs a slot index with a generation, and Resolve returns null
 * once the object has gone.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"

namespace eng {

namespace {
// ActivateScene leaves roots carrying this scene name alone.
constexpr const char* kPersistentScene = "DontDestroyOnLoad";
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

Engine* Engine::s_current = nullptr;
uint64_t Engine::s_serialCounter = 0;

Engine::Engine() : _serial(++s_serialCounter), _tweens(std::make_unique<TweenManager>()) {
    assert(s_current == nullptr && "only one Engine may exist at a time");
    s_current = this;
    // The epoch moves on when an engine starts or ends and when an object unregisters, the moments
    // at which an earlier lookup can become stale.
    ++detail::g_registryEpoch;
    _slots.emplace_back(); // index 0 stays empty so that a default ObjectId resolves to nothing
    _owned.emplace_back();
    PublishRegistry();
}

Engine::~Engine() {
    _quitting = true;
    // Objects go first, while Current and the registry still answer, so their OnDisable and
    // OnDestroy can use the engine.
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        Destroy(root);
    }
    Sweep();
    _routines.StopAll();
    _tweens->KillAll();
    s_current = nullptr;
    detail::g_registry = {};
    ++detail::g_registryEpoch;
}

void Engine::PublishRegistry() {
    // This is a raw view of the vector's storage. Each growth of _slots may move that storage, so
    // it must be published again after every emplace_back.
    detail::g_registry = {_slots.data(), _slots.size()};
}

Engine& Engine::Current() {
    assert(s_current && "no Engine is running");
    return *s_current;
}

bool Engine::HasCurrent() {
    return s_current != nullptr;
}

// ---------------------------------------------------------------- registry

void Engine::Register(Object& object) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        // The slot's generation was raised when it was freed, so ids of the former holder do not
        // match the new one.
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        // _owned runs parallel to _slots. Only game objects fill their entry; a component's stays
        // empty because its object owns it.
        _owned.emplace_back();
        PublishRegistry();
    }
    _slots[index].object = &object;
    object._objectId = ObjectId{index, _slots[index].generation};
}

void Engine::Unregister(Object& object) {
    ObjectId id = object._objectId;
    // A second call for the same object stops here, so its index cannot enter the free list twice.
    if (id.index == 0 || id.index >= _slots.size() || _slots[id.index].generation != id.generation) {
        return;
    }
    detail::RegistrySlot& slot = _slots[id.index];
    slot.object = nullptr;
    // If the object had id {5, 3}, slot 5 now holds generation 4: the old id resolves to null, and
    // the next object placed there gets {5, 4}.
    ++slot.generation;
    ++detail::g_registryEpoch;
    _freeSlots.push_back(id.index);
}

Object* Engine::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= _slots.size()) {
        return nullptr;
    }
    const detail::RegistrySlot& slot = _slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Engine::ObjectCount() const {
    return _objectCount;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* object = owned.get();
    object->_name = std::move(name);
    // For a root this name decides whether ActivateScene destroys it.
    object->_sceneName = _activeScene;
    Register(*object);
    _owned[object->_objectId.index] = std::move(owned);
    ++_objectCount;
    if (parent) {
        object->_parent = parent;
        object->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(object);
    } else {
        _roots.push_back(object);
    }
    return object;
}

std::vector<GameObject*>& Engine::SiblingsOf(GameObject& object) {
    return object._parent ? object._parent->_children : _roots;
}

void Engine::Reparent(GameObject& child, GameObject* newParent) {
    // SiblingsOf picks the list by _parent, so it is asked once before and once after the parent
    // changes. A null newParent makes the child a root. The child goes to the end of its new list.
    auto& oldSiblings = SiblingsOf(child);
    std::erase(oldSiblings, &child);
    child._parent = newParent;
    SiblingsOf(child).push_back(&child);
    PropagateActive(child);
    ApplyActive(child);
}

std::vector<GameObject*> Engine::RootObjects() const {
    return _roots;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = nameOrPath.substr(0, slash);
        if (head.empty()) { // a leading '/' anchors at the roots
            return Find(nameOrPath.substr(1));
        }
        // A root with the right name but without the rest of the path does not end the search,
        // since another root may share its name.
        for (GameObject* root : _roots) {
            if (root->name() == head && root->activeInHierarchy()) {
                GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
                if (found && found->activeInHierarchy()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Pushing in reverse makes the stack pop in list order, so the result is the first match
    // depth-first, parents before children. An inactive or destroyed object hides its whole
    // subtree.
    std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->IsDestroying()) {
            continue;
        }
        if (o->name() == nameOrPath) {
            return o;
        }
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return nullptr;
}

void Engine::RegisterComponent(Component& component) {
    Register(component);
    component._updateIndex = _components.size();
    _components.push_back(&component);
    // The component joins all three lists because its class shows which steps it leaves empty only
    // once the base's version has run. The order of registration is the order of running.
    for (size_t slot = 0; slot < 3; ++slot) {
        component._stepIndex[slot] = _stepLists[slot].items.size();
        _stepLists[slot].items.push_back(&component);
    }
    // Comes last because it may run Awake, which can already destroy or disable this component.
    UpdateEnabledState(component);
}

size_t Engine::StepSlot(uint8_t noStep) {
    switch (noStep) {
    case Component::NoFixedUpdate:
        return 0;
    case Component::NoUpdate:
        return 1;
    default:
        return 2;
    }
}

void Engine::LeaveStepList(size_t slot, size_t index) {
    StepList& list = _stepLists[slot];
    // The entry becomes null instead of being erased, so a running walk and the indices stored in
    // other components stay right until Sweep.
    if (Component* c = list.items[index]) {
        c->_stepIndex[slot] = Component::NotInStepList;
    }
    list.items[index] = nullptr;
    list.holes = true;
}

bool Engine::ShouldBeEnabled(const Component& c) const {
    return !c.IsDestroying() && c._awoken && c._enabled && c._gameObject->activeInHierarchy();
}

// Compares the state the component should have with the one it was last told of, and calls back
// only on a difference. Each flag is set before its callback, so a nested call from inside that
// callback does not repeat it.
void Engine::UpdateEnabledState(Component& c) {
    if (c.IsDestroying()) {
        return;
    }
    if (!c._awoken && c._gameObject->activeInHierarchy()) {
        c._awoken = true;
        c.Awake();
        if (c.IsDestroying()) {
            return;
        }
    }
    // Worked out after Awake on purpose: a component that disables itself in Awake gets no
    // OnEnable.
    bool should = ShouldBeEnabled(c);
    if (should && !c._enabledCalled) {
        c._enabledCalled = true;
        c.OnEnable();
        // Queued at most once. If the component is disabled before RunStarts reaches it, Start is
        // skipped there and the next OnEnable queues it again.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _pendingStart.push_back(&c);
        }
    } else if (!should && c._enabledCalled) {
        c._enabledCalled = false;
        c.OnDisable();
    }
}

void Engine::PropagateActive(GameObject& object) {
    // A subtree whose state did not change keeps its (still correct) cached flags, so a change
    // costs the objects it reaches. No callbacks run here, which is what lets a plain stack
    // of pointers walk it.
    std::vector<GameObject*>& stack = _propagateStack;
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object with its own flag on still counts as inactive under an inactive parent.
        // Parents are popped before their children are pushed, so the parent's flag is already up
        // to date.
        const bool active = o->_activeSelf && (!o->_parent || o->_parent->_activeInHierarchy);
        if (active == o->_activeInHierarchy && o != &object) {
            continue;
        }
        o->_activeInHierarchy = active;
        stack.insert(stack.end(), o->_children.begin(), o->_children.end());
    }
}

void Engine::ApplyActive(GameObject& object) {
    // Ids, not pointers: a callback may add or tear down components and children as we walk.
    // The ids sit in one shared list: a callback that changes another object's state walks
    // from the list's end and gives back what it took, so this walk reads its own entries by
    // index, never by reference.
    std::vector<ObjectId>& ids = _applyIds;
    const size_t base = ids.size();
    for (auto& c : object._components) {
        ids.push_back(c->GetObjectId());
    }
    const ObjectId id = object.GetObjectId();
    // Nested walks shrink the list back to the size they found, so from base to the end there are
    // only this walk's ids.
    for (size_t i = base; i < ids.size(); ++i) {
        if (auto* c = static_cast<Component*>(Resolve(ids[i]))) {
            UpdateEnabledState(*c);
        }
    }
    ids.resize(base);
    // A callback may have destroyed the object at once with DestroyImmediate. Only the address is
    // compared here, so nothing is read from a freed object.
    if (Resolve(id) != &object) {
        return;
    }
    for (GameObject* child : object._children) {
        ids.push_back(child->GetObjectId());
    }
    // Children follow once the object's own components have been told, so a parent's Awake and
    // OnEnable come before its children's.
    for (size_t i = base; i < ids.size(); ++i) {
        if (auto* child = static_cast<GameObject*>(Resolve(ids[i]))) {
            ApplyActive(*child);
        }
    }
    ids.resize(base);
}

void Engine::OnActiveChanged(GameObject& object) {
    // The flags of the whole subtree are settled before the first callback runs, so a callback
    // never sees it half changed.
    PropagateActive(object);
    ApplyActive(object);
}

void Engine::OnComponentEnabledChanged(Component& component) {
    UpdateEnabledState(component);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->IsDestroying() || Resolve(object->GetObjectId()) != object) {
        return;
    }
    // The marks take effect at once: the subtree gets no more updates and Find passes over it.
    // OnDisable, OnDestroy and the freeing wait for Sweep. Only the top object's id is queued, as
    // DestroyNow reaches the rest.
    MarkDestroyed(*object);
    _pendingDestroy.push_back(object->GetObjectId());
}

void Engine::MarkDestroyed(GameObject& object) {
    object._destroyRequested = true;
    for (auto& c : object._components) {
        c->_destroyRequested = true;
    }
    for (GameObject* child : object._children) {
        MarkDestroyed(*child);
    }
}

void Engine::Destroy(Component* component) {
    if (!component || component->IsDestroying() || Resolve(component->GetObjectId()) != component) {
        return;
    }
    component->_destroyRequested = true;
    _pendingDestroy.push_back(component->GetObjectId());
}

void Engine::DestroyImmediate(GameObject* object) {
    // Unlike Destroy, this accepts an object already marked, so one waiting for Sweep can go now;
    // its queued id then resolves to null and is skipped.
    if (!object || Resolve(object->GetObjectId()) != object) {
        return;
    }
    MarkDestroyed(*object);
    DestroyNow(*object);
}

// The callbacks run first, while the id still resolves. Routines and delayed calls are stopped
// after them, so whatever OnDisable or OnDestroy started is stopped too. The memory stays with the
// owning object, and the caller frees it.
void Engine::TearDownComponent(Component& c) {
    c._destroyRequested = true;
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.OnDisable();
    }
    if (c._awoken) {
        c.OnDestroy();
    }
    ObjectId id = c.GetObjectId();
    _routines.StopOwnedBy(id);
    CancelInvokes(id);
    if (c._startQueued) {
        // _pendingStart holds raw pointers, so the component must leave it before it is freed.
        std::erase(_pendingStart, &c);
        c._startQueued = false;
    }
    if (c._updateIndex < _components.size() && _components[c._updateIndex] == &c) {
        _components[c._updateIndex] = nullptr;
        _componentHoles = true;
    }
    for (size_t slot = 0; slot < 3; ++slot) {
        const size_t index = c._stepIndex[slot];
        if (index < _stepLists[slot].items.size() && _stepLists[slot].items[index] == &c) {
            LeaveStepList(slot, index);
        }
    }
    Unregister(c);
}

void Engine::DestroyNow(GameObject& object) {
    // Copied because the id is needed after the object has been unregistered.
    ObjectId id = object.GetObjectId();
    if (Resolve(id) != &object) {
        return;
    }
    // Components first (they may still look at their children), then the children.
    for (auto& c : object._components) {
        // Skips a component that has been torn down already.
        if (Resolve(c->GetObjectId()) == c.get()) {
            TearDownComponent(*c);
        }
    }
    // Takes the last child each time instead of iterating, because callbacks and DestroyNow itself
    // change this list.
    while (!object._children.empty()) {
        GameObject* child = object._children.back();
        // A child attached after the parent was marked has no mark of its own yet.
        MarkDestroyed(*child);
        DestroyNow(*child);
        // DestroyNow normally removes the child itself; erasing again guarantees that the loop
        // moves on.
        std::erase(object._children, child);
    }
    // Must come before _parent is cleared, since SiblingsOf chooses the list by it.
    std::erase(SiblingsOf(object), &object);
    object._parent = nullptr;
    _routines.StopOwnedBy(id);
    CancelInvokes(id);
    Unregister(object);
    --_objectCount;
    // Frees the object together with the components it holds, so it has to be the last step.
    _owned[id.index].reset();
}

void Engine::Sweep() {
    // A nested call, such as Quit from an OnDestroy, returns here; the outer loop picks up what it
    // queued.
    if (_sweeping) {
        return;
    }
    _sweeping = true;
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        // The batch is moved out so that callbacks can queue more without disturbing this walk.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (ObjectId id : pending) {
            // An entry may already be gone with a destroyed parent, so go through the registry.
            Object* o = Resolve(id);
            if (!o) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->_gameObject;
                TearDownComponent(*c);
                // Erasing the owner's pointer frees the component, so its teardown has to be
                // finished by now.
                std::erase_if(owner->_components, [c](const auto& p) { return p.get() == c; });
            }
        }
    }
    // The holes are closed from the first one on: what comes before keeps its place and index.
    // Pieces come and go at the end of the lists, so that is usually a short tail.
    if (_componentHoles) {
        _componentHoles = false;
        // For example [A, null, B, null, C] becomes [A, B, C]: first is position 1, A keeps index
        // 0, and B and C are renumbered 1 and 2.
        auto first = std::find(_components.begin(), _components.end(), nullptr);
        auto end = std::remove(first, _components.end(), nullptr);
        _components.erase(end, _components.end());
        for (size_t i = static_cast<size_t>(first - _components.begin()); i < _components.size(); ++i) {
            _components[i]->_updateIndex = i;
        }
    }
    for (size_t slot = 0; slot < 3; ++slot) {
        StepList& list = _stepLists[slot];
        if (!list.holes) {
            continue;
        }
        list.holes = false;
        auto first = std::find(list.items.begin(), list.items.end(), nullptr);
        auto end = std::remove(first, list.items.end(), nullptr);
        list.items.erase(end, list.items.end());
        for (size_t i = static_cast<size_t>(first - list.items.begin()); i < list.items.size(); ++i) {
            list.items[i]->_stepIndex[slot] = i;
        }
    }
    _sweeping = false;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _scenes[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

void Engine::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Log::Error(Cat("Scene '", name, "' couldn't be loaded because it has not been registered"));
        return;
    }
    // Only noted here; Step activates the scene at the end of the frame. If several loads are
    // requested in one frame, the last one wins.
    _requestedScene = std::move(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error(Cat("Scene '", name, "' couldn't be loaded because it has not been registered"));
        // A failed load is reported as finished, so code waiting on isDone does not wait forever.
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    // Nothing loads in the background: progress stands at 0.9 until Step activates the scene,
    // which waits while allowSceneActivation is false.
    op->progress = 0.9f;
    _asyncLoads.push_back(op);
    return op;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    // ActivateScene looks at roots only, so the mark goes on the topmost parent and keeps that
    // whole tree.
    GameObject* root = object;
    while (root->_parent) {
        root = root->_parent;
    }
    root->_sceneName = kPersistentScene;
}

int Engine::AddSceneLoadedListener(SceneLoadedListener listener) {
    int id = _nextListenerId++;
    _sceneListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
    std::erase_if(_sceneListeners, [id](const auto& l) { return l.first == id; });
}

void Engine::ActivateScene(const std::string& name) {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        return;
    }
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        if (root->_sceneName != kPersistentScene) {
            Destroy(root);
        }
    }
    Sweep();
    // Set after the old scene is swept and before the builder runs, so that the objects it creates
    // carry the new name.
    _activeScene = name;
    SceneBuilder builder = it->second; // a builder may register scenes
    builder(*this);
    // Walks a copy, so listeners may add or remove listeners. One removed during the round is
    // still called this time.
    for (auto& [id, listener] : std::vector(_sceneListeners)) {
        listener(name);
    }
}

// ---------------------------------------------------------------- frame

void Engine::RunStarts() {
    // Ids, not pointers: a Start may tear down another pending component.
    std::vector<ObjectId> pending;
    pending.reserve(_pendingStart.size());
    for (Component* c : _pendingStart) {
        c->_startQueued = false;
        pending.push_back(c->GetObjectId());
    }
    // Emptied before the first Start runs, so components enabled by a Start are queued for the
    // next frame.
    _pendingStart.clear();
    for (ObjectId id : pending) {
        auto* c = static_cast<Component*>(Resolve(id));
        // The state may have changed since queueing, even through an earlier Start in this loop.
        if (c && !c->_started && ShouldBeEnabled(*c)) {
            c->_started = true;
            c->Start();
        }
    }
}

void Engine::RunUpdate(void (Component::*step)(), uint8_t noStep) {
    // The same components in the same order as a walk over the whole update list: only those
    // known to leave the step empty are missing, and they would be skipped there.
    const size_t slot = StepSlot(noStep);
    std::vector<Component*>& items = _stepLists[slot].items;
    // Components added during the walk lie beyond count and wait for the next one. The second
    // bound matters if the list gets shorter meanwhile, as when a step calls Quit and Sweep closes
    // the holes.
    const size_t count = items.size();
    for (size_t i = 0; i < count && i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) {
            continue;
        }
        if (c->_noSteps & noStep) {
            LeaveStepList(slot, i);
            continue;
        }
        // Requiring _started keeps a component added in mid-frame out until RunStarts has called
        // its Start.
        if (!c->IsDestroying() && c->_started && c->_enabledCalled) {
            (c->*step)();
            // The base's empty step has just marked the class. A component torn down by its own
            // step has left its place already (and must not be read).
            if (i < items.size() && items[i] == c && (c->_noSteps & noStep)) {
                LeaveStepList(slot, i);
            }
        }
    }
}

void Engine::Step(float dt) {
    if (dt < 0) {
        dt = 0;
    }
    float unscaled = std::min(dt, _time.maximumDeltaTime);
    // The first frame after a pause counts as at most 1/60 second, so the time spent away is not
    // played back.
    if (_clampNextDelta) {
        unscaled = std::min(unscaled, 1.0f / 60.0f);
        _clampNextDelta = false;
    }
    _time.unscaledDeltaTime = unscaled;
    _time.deltaTime = unscaled * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += unscaled;
    // Real time takes the unclamped dt. With dt 5, maximumDeltaTime 0.1 and timeScale 2,
    // unscaledDeltaTime is 0.1, deltaTime 0.2, and real time moves on by 5.
    _time.realtimeSinceStartup += dt;
    ++_time.frameCount;
    // Set before any callback, so a routine started from Start or FixedUpdate finds this frame's
    // values.
    _routines.frame = _time.frameCount;
    _routines.time = _time.time;
    _routines.realtime = _time.realtimeSinceStartup;

    RunStarts();

    _fixedAccumulator += _time.deltaTime;
    int fixedSteps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the
    // next frame. A fixedDeltaTime of 0 or less turns fixed steps off; without that test the loop
    // would burn its full limit on every frame.
    while (_time.fixedDeltaTime > 0 && _fixedAccumulator >= _time.fixedDeltaTime &&
           fixedSteps < kMaxFixedStepsPerFrame) {
        RunUpdate(&Component::FixedUpdate, Component::NoFixedUpdate);
        _fixedAccumulator -= _time.fixedDeltaTime;
        ++fixedSteps;
    }
    // Once the limit is reached the remaining time is dropped, so one slow frame does not burden
    // the following ones.
    if (fixedSteps == kMaxFixedStepsPerFrame) {
        _fixedAccumulator = 0;
    }

    RunUpdate(&Component::Update, Component::NoUpdate);
    _routines.Step(_time.frameCount, _time.time, _time.realtimeSinceStartup);
    RunInvokes();
    _tweens->Step(_time.deltaTime, _time.unscaledDeltaTime);
    // Runs after routines, delayed calls and tweens, so LateUpdate sees what they changed this
    // frame.
    RunUpdate(&Component::LateUpdate, Component::NoLateUpdate);
    Sweep();

    if (!_requestedScene.empty()) {
        std::string name = std::move(_requestedScene);
        // Cleared before activation, so a LoadScene made by the builder or a listener survives for
        // the next frame. A direct request goes ahead of the async loads, which wait.
        _requestedScene.clear();
        ActivateScene(name);
    } else {
        for (size_t i = 0; i < _asyncLoads.size(); ++i) {
            // This copy of the pointer keeps the operation alive after the erase; ActivateScene
            // reads its sceneName by reference.
            auto op = _asyncLoads[i];
            if (op->allowSceneActivation) {
                _asyncLoads.erase(_asyncLoads.begin() + static_cast<long>(i));
                ActivateScene(op->sceneName);
                op->progress = 1;
                op->isDone = true;
                break; // one scene per frame
            }
        }
    }
}

// ---------------------------------------------------------------- calls by name

int Engine::InvokeOn(GameObject* target, std::string name, float delaySeconds, std::any arg) {
    if (!target) {
        return 0;
    }
    int id = _nextInvokeId++;
    // The component id is left null, which tells RunInvokes to send a message to the object. Due
    // times use scaled time, and a negative delay counts as 0.
    _invokes.push_back(PendingInvoke{id,
                                     target->GetObjectId(),
                                     {},
                                     std::move(name),
                                     std::move(arg),
                                     _time.time + std::max(0.0f, delaySeconds),
                                     0});
    return id;
}

void Engine::InvokeComponent(Component* component, std::string name, float delay, float repeat) {
    if (!component) {
        return;
    }
    int id = _nextInvokeId++;
    _invokes.push_back(PendingInvoke{
        id, {}, component->GetObjectId(), std::move(name), {}, _time.time + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvoke(int id) {
    for (auto& inv : _invokes) {
        if (inv.id == id) {
            // Only marked, because RunInvokes may be walking the list by index; it erases the
            // marked entries at its end.
            inv.cancelled = true;
        }
    }
}

void Engine::CancelInvokes(ObjectId owner, std::string_view name) {
    for (auto& inv : _invokes) {
        // The owner may be a component or a game object, so both ids are compared. An empty name
        // matches every call of that owner.
        if ((inv.component == owner || inv.target == owner) && (name.empty() || inv.name == name)) {
            inv.cancelled = true;
        }
    }
}

bool Engine::IsInvoking(ObjectId component, std::string_view name) const {
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const PendingInvoke& inv) {
        return !inv.cancelled && inv.component == component && (name.empty() || inv.name == name);
    });
}

void Engine::RunInvokes() {
    // Calls added by a callee wait for the next frame, even with a delay of 0.
    const size_t count = _invokes.size();
    for (size_t i = 0; i < count; ++i) {
        if (_invokes[i].cancelled || _invokes[i].dueAt > _time.time) {
            continue;
        }
        // Copy what we need: the callee may add invokes and so move the vector.
        std::string name = _invokes[i].name;
        std::any arg = _invokes[i].arg;
        ObjectId component = _invokes[i].component;
        ObjectId target = _invokes[i].target;
        if (_invokes[i].repeat > 0) {
            // Counted from the previous due time so that the rhythm does not drift, with at most
            // one call per frame. Due at 1.0 with repeat 0.5 and time 2.2, it runs now, becomes
            // due at 1.5 and runs again next frame.
            _invokes[i].dueAt += _invokes[i].repeat;
        } else {
            // Marked before the call, so IsInvoking is already false inside it and the callee may
            // schedule itself again.
            _invokes[i].cancelled = true;
        }
        if (!component.IsNull()) {
            auto* c = static_cast<Component*>(Resolve(component));
            if (!c) {
                continue;
            }
            if (!c->Call(name, arg)) {
                Log::Error(Cat("Trying to Invoke method: ", c->name(), ".", name, " couldn't be called."));
            }
        } else if (auto* go = static_cast<GameObject*>(Resolve(target))) {
            go->SendMessage(name, arg);
        }
    }
    std::erase_if(_invokes, [](const PendingInvoke& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------- application

void Engine::SetFocus(bool focused) {
    if (_focused == focused) {
        return;
    }
    _focused = focused;
    if (!focused) {
        // Input is released before the notices go out, so the callbacks run after it.
        _input.ReleaseAll();
    }
    // Walks a copy because callbacks may add components; those are not told this time.
    std::vector<Component*> snapshot(_components);
    for (Component* c : snapshot) {
        if (c && Resolve(c->GetObjectId()) == c && c->_awoken && !c->IsDestroying()) {
            c->OnApplicationFocus(focused);
        }
    }
}

void Engine::SetPause(bool paused) {
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    if (!paused) {
        // Read once by the next Step.
        _clampNextDelta = true;
    }
    std::vector<Component*> snapshot(_components);
    for (Component* c : snapshot) {
        if (c && Resolve(c->GetObjectId()) == c && c->_awoken && !c->IsDestroying()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Engine::Quit() {
    if (_quitting) {
        return;
    }
    // Set first, so a Quit from inside a callback returns at once.
    _quitting = true;
    std::vector<Component*> snapshot(_components);
    for (Component* c : snapshot) {
        if (c && Resolve(c->GetObjectId()) == c && c->_awoken && !c->IsDestroying()) {
            c->OnApplicationQuit();
        }
    }
    // Objects are destroyed only after all quit notices, so OnApplicationQuit can still reach
    // other components.
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        Destroy(root);
    }
    Sweep();
}

void Engine::MoveToBackground() {
    // Only counts the request; nothing in the engine's own state changes besides this number.
    ++_backgroundRequests;
}

} // namespace eng
