#pragma once
// One running step of a tutorial, and the registry the runner makes steps from.
//
// The runner (MainTutorialsManager) makes one TutorialAction per step from the registry, by the
// action's type and kind (the UI record's uiType, the board record's condition or the custom
// record's customActionType), and calls Start once. The step does its work and calls Complete
// once when it is done; the runner then calls Destroy and starts the next step. A step is also
// destroyed without completing when a tutorial of higher priority interrupts it (it is made and
// started again when its tutorial resumes) and when the director goes with its scene.
//
// Complete is guarded: only the first call of the step that is running counts. A stale step (one
// that was destroyed) or a second call does nothing, so a leftover listener can never complete
// the step after it. Listeners registered through the runner for a step (WaitForCallback, the
// requirement checks) are removed when that step ends, before the next one starts.
//
// Plugging a step in: a feature registers a factory once at start-up (app/GameWiring.cpp), e.g.
//
//   TutorialActionRegistry::Register(TutorialActionType::ui, int(TutorialUIType::arrow),
//       [](const TutorialStep&) { return std::make_unique<ArrowTutorialAction>(); });
//
// Kind AnyKind serves every kind of a type that has no factory of its own.

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "tutorials/TutorialData.h"

namespace rw::tutorials {

class MainTutorialsManager;

using TutorialStep = TutorialNodeData::TutorialNodeSequenceData;
using TutorialActionType = TutorialNodeData::TutorialActionType;

class TutorialAction {
public:
    virtual ~TutorialAction() = default;

    // Starts the step. Director(), Step() and Node() are set before it is called.
    virtual void Start() = 0;
    // Takes down what the step put up (visuals, listeners of its own, board locks). Called once:
    // after the step completed, or when it is interrupted or its director goes.
    virtual void Destroy() {}

    // Ends the step; the runner goes on to the next one. Only the first call of a running step
    // counts.
    void Complete();
    // The step has completed or been destroyed: it may not act any more.
    bool IsFinished() const { return _finished; }

    MainTutorialsManager& Director() const { return *_director; }
    const TutorialStep& Step() const { return *_step; }
    const TutorialNodeData& Node() const { return *_node; }

private:
    friend class MainTutorialsManager;
    MainTutorialsManager* _director = nullptr;
    const TutorialStep* _step = nullptr;
    const TutorialNodeData* _node = nullptr;
    bool _finished = false;
};

class TutorialActionRegistry {
public:
    static constexpr int AnyKind = -1;
    using Factory = std::function<std::unique_ptr<TutorialAction>(const TutorialStep&)>;

    // Replaces the factory of that type and kind.
    static void Register(TutorialActionType type, int kind, Factory factory);
    // A new step for the action: the factory of its type and kind, else of its type and AnyKind;
    // nullptr when neither is registered.
    static std::unique_ptr<TutorialAction> Create(const TutorialStep& step);
    // The kind the registry looks the action up by: uiType, condition or customActionType.
    static int KindOf(const TutorialStep& step);
    // Drops every factory (tests).
    static void Clear();

private:
    static std::map<std::pair<int, int>, Factory>& Factories();
};

} // namespace rw::tutorials
