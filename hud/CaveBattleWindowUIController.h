#pragma once
// The cave-and-battle window (form CAVE_BATTLE_WINDOW): the battle's intro, with the prize, both
// portraits and the Battle and Leave buttons, or, in its cave mode, the notice of a cave's
// reward that closes by itself after 3 s.
//
// OpenForm reads "setting" ("cave" or "battle"), "prize" and, for a battle, "ailevel". The
// battle mode raises OnStartBattle (the overlay shows its pieces) and shows the portraits: the
// player's at UserData.AvatarId of PlayersSprites, the opponent's at "ailevel" of EnemiesSprites;
// both indexes come from stored data and fall back to sprite 0 outside their lists.
// Battle hides the window and raises OnBattleIntroClosedEvent. Leave (or the back key) hides it,
// allows leaving the battle board and raises OnBattleLeaveEvent {"prevArea"}, on which the battle
// rules move the camera back. On level 13 both record their once-per-player analytics event.
//
// CaveBattleInner sits on the layout's "CaveBattleFon" and holds the two modes' pieces; its
// buttons call ButtonBattleOnClick and ButtonLeaveOnClick on it by name. Built with the board
// scene and parked hidden; the 3 s close is a delayed call bound to the window. Main thread only.

#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class CaveBattleWindowUIController;

class CaveBattleInner : public eng::Component {
public:
    eng::Handle<eng::GameObject> BattleObjects;
    eng::Handle<eng::GameObject> CaveObjects;
    eng::Handle<eng::Text> RewardAmountText;
    eng::Handle<eng::UiImage> PlayersAvatarImage;
    eng::Handle<eng::UiImage> EnemiesAvatarImage;
    std::vector<std::string> PlayersSprites;
    std::vector<std::string> EnemiesSprites;
    eng::Handle<CaveBattleWindowUIController> caveBattleWindow;

    CaveBattleInner();
    void ShowCave(int prize);
    void ShowBattle(int prize, int aiLevel);
    void ButtonBattleOnClick();
    void ButtonLeaveOnClick();
    bool battleShowing() const;
    // The sprite indexes shown, -1 before any.
    int playerSprite() const { return _playerSprite; }
    int enemySprite() const { return _enemySprite; }

private:
    int _playerSprite = -1;
    int _enemySprite = -1;
};

class CaveBattleWindowUIController : public ui::BaseUIController {
public:
    static constexpr float CaveNoticeTime = 3.0f;
    static constexpr const char* InnerName = "CaveBattleFon";

    CaveBattleWindowUIController();
    bool OpenForm(const core::EventDataPtr& data) override;
    bool OnBackKey() override;
    CaveBattleInner* Inner() const;

protected:
    void Start() override;

private:
    int _openGeneration = 0;
};

} // namespace rw::hud
