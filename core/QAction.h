#pragma once
// A small piece of work that takes time (a swap, a fall, a flying piece, a delayed call),
// stepped once per frame by a QActionWorker.
//
// Life of an action: created, started (Start, when it enters a runner's running list, or later
// as a follower), running (Update every step while not complete), complete (the action sets
// the flag itself), ended (End, by the runner in the step after it completed) and out of the
// runner. Break and Suspend come from the action's owner at any time and do not end it: a
// broken action still has to mark itself complete to leave the runner.
//
// Ownership: actions are shared. The runner holds the running ones; an action holds its
// followers until it is ended, when they move to the runner. Callers keep their own pointer to
// an action they want to Break or inspect later; nothing is freed while anyone still holds it.

#include <memory>
#include <type_traits>
#include <vector>

namespace rw::core {

class QActionWorker;

class QAction {
public:
    QAction() = default;
    QAction(const QAction&) = delete;
    QAction& operator=(const QAction&) = delete;
    virtual ~QAction() = default;

    // Called by the runner when the action enters its running list.
    virtual void Start() {}
    // Called by the runner when it takes the completed action out, and for every running
    // action on reset: final state, clean-up.
    virtual void End() {}
    // Called by the action's owner, never by the runner: cancel the work.
    virtual void Break() {}
    virtual void Suspend(bool isSuspended) { (void)isSuspended; }
    // Called once per runner step while the action runs and is not complete.
    virtual void Update(float dt) { (void)dt; }

    bool IsComplete() const { return _isComplete; }
    void SetComplete() { _isComplete = true; }

    // Appends a follower, started when this action is ended. Gives the follower back so a
    // chain reads as one expression: a->AddAction(b)->AddAction(c).
    template <typename T> std::shared_ptr<T> AddAction(std::shared_ptr<T> follower) {
        static_assert(std::is_base_of_v<QAction, T>, "a follower must be a QAction");
        _aAction.push_back(follower);
        return follower;
    }

    // The board area the action works on; board actions set it (-1 for none).
    int BoardArea = 0;

protected:
    bool _isComplete = false;
    std::vector<std::shared_ptr<QAction>> _aAction;

private:
    friend class QActionWorker;
};

} // namespace rw::core
