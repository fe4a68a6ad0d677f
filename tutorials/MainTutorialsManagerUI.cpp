// The director's UI steps and the visuals other steps borrow from it.
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialWindowController.h"

namespace rw::tutorials {

void MainTutorialsManager::InitUIAction(const Node::TutorialUIData&) {
    CompleteAction();
}

void MainTutorialsManager::InitUIActionByCustomTutorialData(bool) {
    CompleteAction();
}

eng::GameObject* MainTutorialsManager::CreateArrow(eng::GameObject*, Node::TutorialArrowData::ArrowType,
                                                   TutorialVector3, bool, bool tutorial) {
    if (tutorial) {
        CompleteAction();
    }
    return nullptr;
}

ui::SimpleInfoPopUp* MainTutorialsManager::CreateTutorialPopUp(eng::GameObject*, const Node::TutorialPopUpData&,
                                                               bool, float) {
    return nullptr;
}

ui::SimpleInfoPopUp* MainTutorialsManager::CreateTutorialPopUp(eng::Vec3, const Node::TutorialPopUpData&, bool) {
    return nullptr;
}

TutorialWindowController* MainTutorialsManager::CreateTutorialWindow(const Node::TutorialUIData&) {
    return nullptr;
}

TutorialWindowController* MainTutorialsManager::GetNewTutorialWindow() {
    return nullptr;
}

eng::GameObject* MainTutorialsManager::GetUIFader() {
    return nullptr;
}

std::string MainTutorialsManager::GetActualStoreItemPath(int) {
    return {};
}

} // namespace rw::tutorials
