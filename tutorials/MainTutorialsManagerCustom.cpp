// The director's custom steps: power-up tutorials, guided purchases, dialogues and the
// minigames' own introductions.
#include "tutorials/MainTutorialsManager.h"

namespace rw::tutorials {

void MainTutorialsManager::StartCustomAction(const Node::CustomTutorialData&) {
    CompleteAction();
}

void MainTutorialsManager::InitPowerUpsTutorials(Node::CustomActionType) {}
void MainTutorialsManager::InitCastleUpgradesActions() {}
void MainTutorialsManager::InitShopPurchasingActions() {}
void MainTutorialsManager::InitDialoguesStartByTutorial() {}
void MainTutorialsManager::StartDialogWithDelay() {}
void MainTutorialsManager::ShowSlotMachineByTutorial() {}

bool MainTutorialsManager::CheckUpgradePurchasingNeededByAction() const {
    return false;
}

} // namespace rw::tutorials
