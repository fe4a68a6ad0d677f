#pragma once
// Runs queued actions side by side and in sequence; its owner calls UpdateActions once per
// frame from its own per-frame step (the board derives from this class, strategies, docks and
// composite actions hold one). Main thread only, and stepped from one place only.
//
// Adding:
// - AddParalelAction starts the action at once (Start, then appended to the running list).
// - AddAction chains the action after the last action added in sequence while that one is not
//   complete; otherwise (none yet, or the last one has completed even if not yet ended) the
//   action starts at once. Either way it becomes the last action.
//
// One step, UpdateActions(dt), walks the running list by position while the position is below
// the list's current length, so entries appended during the walk are reached in the same step:
// - a complete action is taken out of the list (its first occurrence) and ended (End), then its
//   followers are started in order and appended; the position stays where it is;
// - any other action gets Update(dt) and the position advances.
// What callers rely on:
// - an action that completes in its Update is ended, and its followers started, in the NEXT step;
// - followers started in a step get their first Update in that same step, with the full dt;
// - an action added during a step (from an Update, an End or a callback) IS updated in that
//   same step once the walk reaches it;
// - an action already complete when added is started, then ended in the next step, never updated.
//
// ResetActions forgets the last action, then ends every running action from the last to the
// first and empties the running list; followers that never started are dropped without a call.
// Actions added from inside those End calls are new work: they stay in the runner and run on.
// Destroying the runner runs ResetActions. A derived owner whose actions call back into it
// should reset in its own destructor, while it is still whole.
//
// The runner keeps each action alive while it calls into it, so an action may end, reset or
// drop anything (itself included) from inside its own Start, Update or End.

#include <memory>
#include <type_traits>
#include <vector>

#include "core/QAction.h"

namespace rw::core {

class QActionWorker {
public:
    QActionWorker() = default;
    QActionWorker(const QActionWorker&) = delete;
    QActionWorker& operator=(const QActionWorker&) = delete;
    virtual ~QActionWorker();

    template <typename T> std::shared_ptr<T> AddParalelAction(std::shared_ptr<T> action) {
        static_assert(std::is_base_of_v<QAction, T>, "the runner runs QActions");
        StartAction(action);
        return action;
    }

    template <typename T> std::shared_ptr<T> AddAction(std::shared_ptr<T> action) {
        static_assert(std::is_base_of_v<QAction, T>, "the runner runs QActions");
        AddInSequence(action);
        return action;
    }

    // The last action added in sequence while it is not complete; none once it has completed.
    std::shared_ptr<QAction> GetLastAction();

    // Whether any action is running (an action chained in sequence counts once it has started).
    bool HasActions() const { return !_actionsList.empty(); }

    void UpdateActions(float dt);
    void Suspend(bool isSuspended);
    void ResetActions();

protected:
    std::shared_ptr<QAction> _lastAction;
    std::vector<std::shared_ptr<QAction>> _actionsList;

private:
    void StartAction(const std::shared_ptr<QAction>& action);
    void AddInSequence(const std::shared_ptr<QAction>& action);
};

} // namespace rw::core
