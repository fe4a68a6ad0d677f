#pragma once
// The statistic block of the finish window ("FinishLevelBack"): the level's progress on every
// kind of goal, the moves left with their bonus (from level 9 on), and the badge with its
// rules pop-up.
//
// Template parts, found by these child names below the block: the labels "MovesBonusText",
// "MovesCounterText", "TreasureChestsCounterText", "RocksCounterText", "CaveCounterText",
// "BattleCounterText", "ChainsCounterText", "IronBarsCounterText", "CratesCounterText" (each
// may sit anywhere below the block; the first match counts), the objects "Badge", "BadgeFront"
// and "MovesCounter" (the moves row, hidden with the bonus text up to level 8, when the block
// shrinks to WITHOUT_MOVES_COUNTER_HEIGHT around its centre).
//
// Start takes "PlayWindowBadgePopup" from the scene's template cache for the badge's pop-up
// trigger; a scene without it has a badge that shows nothing. The block's own close button
// calls ButtonCloseOnClick, which passes the click on to the window above it. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "hud/PopupTrigger.h"

namespace rw::profile {
struct MatchLevelData;
}

namespace rw::hud {

class FinishLevelWindowStatistic : public eng::Component {
public:
    static constexpr float WITHOUT_MOVES_COUNTER_HEIGHT = 345;
    static constexpr int LastLevelWithoutMoves = 8;
    static constexpr const char* BadgePopupName = "PlayWindowBadgePopup";
    static constexpr const char* BadgeRulesTextId = "badge_rules";
    static constexpr const char* BadgesNeededTextId = "BadgesNeeded";
    static constexpr const char* MoveBonusTextId = "FinishMoveBonus";

    eng::Handle<eng::Text> MovesBonusText;
    eng::Handle<eng::Text> MovesCounterText;
    eng::Handle<eng::Text> TreasureChestsCounterText;
    eng::Handle<eng::Text> RocksCounterText;
    eng::Handle<eng::Text> CaveCounterText;
    eng::Handle<eng::Text> BattleCounterText;
    eng::Handle<eng::Text> ChainsCounterText;
    eng::Handle<eng::Text> IronBarsCounterText;
    eng::Handle<eng::Text> CratesCounterText;
    eng::Handle<eng::GameObject> Badge;
    eng::Handle<eng::GameObject> BadgeFront;
    eng::Handle<eng::GameObject> MovesCounter;
    // Where the badge pop-ups find their component types; the global registry when null
    // (tests install their own and put null back).
    static void SetTemplateRegistry(const eng::ComponentTypeRegistry* registry);

    FinishLevelWindowStatistic();

    // Fills the block from the running level's data; nothing without it.
    void InitData();
    void ButtonCloseOnClick();

    // "a/b", as every counter of the block reads.
    static std::string Counter(int done, int total);
    // The battle counter: "0/0" without a battle area, else the last battle area in the
    // dictionary's order decides ("1/1" finished, "0/1" not).
    static std::string BattleCounter(const profile::MatchLevelData& level);
    PopupTrigger* popupTrigger() const { return _popupTrigger.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void BindParts();
    void Write(const eng::Handle<eng::Text>& label, const std::string& text) const;

    eng::Handle<PopupTrigger> _popupTrigger;
    bool _shrunk = false;
};

} // namespace rw::hud
