#include "core/QActionWorker.h"

#include <algorithm>

namespace rw::core {

QActionWorker::~QActionWorker() {
    ResetActions();
}

void QActionWorker::StartAction(const std::shared_ptr<QAction>& action) {
    action->Start();
    _actionsList.push_back(action);
}

void QActionWorker::AddInSequence(const std::shared_ptr<QAction>& action) {
    if (_lastAction && _lastAction->IsComplete()) {
        _lastAction.reset();
    }
    if (!_lastAction) {
        StartAction(action);
    } else {
        _lastAction->AddAction(action);
    }
    _lastAction = action;
}

std::shared_ptr<QAction> QActionWorker::GetLastAction() {
    if (_lastAction && _lastAction->IsComplete()) {
        _lastAction.reset();
    }
    return _lastAction;
}

void QActionWorker::UpdateActions(float dt) {
    size_t i = 0;
    while (i < _actionsList.size()) {
        // A local owner: the call below may reset the runner or grow the list.
        std::shared_ptr<QAction> action = _actionsList[i];
        if (!action->IsComplete()) {
            action->Update(dt);
            ++i;
            continue;
        }
        // Taken out before End rather than after: the list ends up the same, and a reset made
        // from inside End cannot end this action a second time.
        auto it = std::find(_actionsList.begin(), _actionsList.end(), action);
        if (it != _actionsList.end()) {
            _actionsList.erase(it);
        }
        action->End();
        // By position: End or a follower's Start may still append followers to this action.
        for (size_t f = 0; f < action->_aAction.size(); ++f) {
            std::shared_ptr<QAction> follower = action->_aAction[f];
            StartAction(follower);
        }
        action->_aAction.clear();
    }
}

void QActionWorker::Suspend(bool isSuspended) {
    for (size_t i = 0; i < _actionsList.size(); ++i) {
        std::shared_ptr<QAction> action = _actionsList[i];
        action->Suspend(isSuspended);
    }
}

void QActionWorker::ResetActions() {
    _lastAction.reset();
    std::vector<std::shared_ptr<QAction>> running;
    running.swap(_actionsList);
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        (*it)->End();
        // Unstarted followers are dropped with their predecessor; break the links so a
        // follower that points back at its predecessor is not kept alive in a cycle.
        (*it)->_aAction.clear();
    }
}

} // namespace rw::core
