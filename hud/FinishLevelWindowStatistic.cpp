/*
 * Turns the running level's record into label texts and attaches a rules pop-up to the badge.
 * Awake and InitData both go through BindParts, so the labels can be filled whether or not Awake
 * has run. InitData then reads the session once and writes each figure through Write, which passes
 * over an absent label. Start is independent of that path: it only builds the badge's trigger, and
 * it copies the shared template registry, which therefore has to be set before Start runs.
 */
#include "hud/FinishLevelWindowStatistic.h"

#include "board/LevelSession.h"
#include "board/model/MatchConsts.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/PopupTrigger.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"

namespace rw::hud {

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Shared by the blocks and not owned here. Triggers receive a copy of the pointer, so a registry
// installed here has to outlive them, and changing it does not reach a trigger that is already
// built.
const eng::ComponentTypeRegistry* s_templateRegistry = nullptr;

// Accepts null so that the result of a child lookup can be passed straight in; a missing child
// simply becomes a missing label.
eng::Text* TextOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

} // namespace

void FinishLevelWindowStatistic::SetTemplateRegistry(const eng::ComponentTypeRegistry* registry) {
    s_templateRegistry = registry;
}

FinishLevelWindowStatistic::FinishLevelWindowStatistic() {
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
}

void FinishLevelWindowStatistic::Awake() {
    BindParts();
}

void FinishLevelWindowStatistic::BindParts() {
    eng::GameObject& self = gameObject();
    // Only an empty handle is looked up, so a reference that is already set is kept and calling
    // BindParts again is harmless. A part that was not found stays empty and is searched for again
    // on the next call.
    const auto label = [&self](eng::Handle<eng::Text>& field, std::string_view name) {
        if (!field) {
            field = TextOf(ui::HelperFunctions::GetChildGameObject(&self, name, true));
        }
    };
    label(MovesBonusText, "MovesBonusText");
    label(MovesCounterText, "MovesCounterText");
    label(TreasureChestsCounterText, "TreasureChestsCounterText");
    label(RocksCounterText, "RocksCounterText");
    label(CaveCounterText, "CaveCounterText");
    label(BattleCounterText, "BattleCounterText");
    label(ChainsCounterText, "ChainsCounterText");
    label(IronBarsCounterText, "IronBarsCounterText");
    label(CratesCounterText, "CratesCounterText");
    const auto object = [&self](eng::Handle<eng::GameObject>& field, std::string_view name) {
        if (!field) {
            field = ui::HelperFunctions::GetChildGameObject(&self, name, true);
        }
    };
    object(Badge, "Badge");
    object(BadgeFront, "BadgeFront");
    object(MovesCounter, "MovesCounter");
}

void FinishLevelWindowStatistic::Start() {
    core::GameManager* gm = Root();
    // A missing manager, helper or cache ends in a null template, and the check below then leaves
    // the badge without a trigger.
    core::UIPrefabCache* cache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    auto popupTemplate = cache ? cache->Load(BadgePopupName) : nullptr;
    eng::GameObject* badge = Badge.Get();
    if (!badge || !popupTemplate) {
        return;
    }
    auto* trigger = badge->AddComponent<PopupTrigger>();
    _popupTrigger = trigger;
    trigger->popupTemplate = popupTemplate;
    trigger->parentForPopup = &gameObject();
    trigger->templateRegistry = s_templateRegistry;
    trigger->SetTextId(BadgeRulesTextId);
    // Made now, while the trigger cannot show it, so its fixed texts are in place before the
    // first tap.
    trigger->SetEnabled(false);
    if (AutosizedPopup* popup = trigger->GetPopupScript()) {
        // The two labels are filled independently, so a pop-up that has only one of them still
        // gets its text.
        if (eng::Text* needed = TextOf(popup->gameObject().FindChild("NeededText"))) {
            needed->text = core::Localer::GetText(BadgesNeededTextId);
        }
        if (eng::Text* reward = TextOf(popup->gameObject().FindChild("RewardAmount"))) {
            reward->text = std::to_string(profile::Consts::REWARD_FOR_BADGE);
        }
    }
    // Enabled even when no pop-up script came back; only the fixed texts are skipped in that case.
    trigger->SetEnabled(true);
}

std::string FinishLevelWindowStatistic::Counter(int done, int total) {
    // The figures are not clamped: 3 and 5 give "3/5", and a goal the level does not have gives
    // "0/0".
    return std::to_string(done) + "/" + std::to_string(total);
}

std::string FinishLevelWindowStatistic::BattleCounter(const profile::MatchLevelData& level) {
    std::string text = "0/0";
    const auto& areas = level.AreaData;
    // There is no early exit, so a later battle area overwrites an earlier one: a finished battle,
    // a plain area and an unfinished battle give "1/1", leave it, then end at "0/1". Keys and
    // Values are walked as parallel lists, the key count bounding the index into the values.
    for (size_t i = 0; i < areas.Keys().size(); ++i) {
        const profile::FieldAreaData& area = areas.Values()[i];
        if (area.BattleData.IsBattle) {
            text = area.BattleData.Finished ? "1/1" : "0/1";
        }
    }
    return text;
}

void FinishLevelWindowStatistic::Write(const eng::Handle<eng::Text>& label, const std::string& text) const {
    if (eng::Text* t = label.Get()) {
        t->text = text;
    }
}

void FinishLevelWindowStatistic::InitData() {
    // Repeated here so that filling the block does not depend on Awake having come first.
    BindParts();
    const board::LevelSession* session = RunningLevel();
    const profile::UserData* levelPlayer = session ? session->Player() : nullptr;
    if (!levelPlayer) {
        // Without a session or its player the labels keep the text they already had.
        return;
    }
    const profile::UserData& player = *levelPlayer;
    const profile::MatchLevelData& level = session->Level();
    const profile::BadgeStatistic& badge = level.BadgeStatistic;

    // Level 8 still takes the branch without moves; level 9 is the first to show them. The bonus
    // is a product, so with no moves left it reads 0.
    if (player.CurrentLevelNumber > LastLevelWithoutMoves) {
        const int bonus = level.MoveCount * board::MatchConsts::POINTS_FOR_MOVE_BONUS;
        Write(MovesBonusText, core::FormatText(core::Localer::GetText(MoveBonusTextId), bonus));
        Write(MovesCounterText, std::to_string(level.MoveCount));
    } else if (!_shrunk) {
        // Shrunk once: the block is built with the scene and opened again on every request.
        _shrunk = true;
        eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
        // The pivot sits at the bottom centre during the resize and in the middle afterwards, so
        // the block ends with a centred pivot whatever it had before.
        rect->SetPivot({0.5f, 0});
        rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, WITHOUT_MOVES_COUNTER_HEIGHT);
        rect->SetPivot({0.5f, 0.5f});
        if (eng::Text* bonus = MovesBonusText.Get()) {
            bonus->gameObject().SetActive(false);
        }
        if (eng::GameObject* moves = MovesCounter.Get()) {
            moves->SetActive(false);
        }
    }
    Write(TreasureChestsCounterText, Counter(badge.TrasureChestsOpened, badge.TrasureChestsTotal));
    Write(RocksCounterText, Counter(badge.ItemsInStonesCollected, badge.ItemsInStonesTotal));
    // Crates, dirt and fog share one counter: 3 of 5 crates and dirt with 2 of 4 fog tiles read
    // "5/9".
    Write(CratesCounterText, Counter(badge.ClearedCratesAndDirt + badge.clearedFogTiles,
                                     badge.TotalCratesAndDirt + badge.totalFogTiles));
    Write(BattleCounterText, BattleCounter(level));
    Write(CaveCounterText, std::to_string(badge.CavesClered) + "/" + std::to_string(badge.CavesTotal));
    Write(ChainsCounterText, Counter(badge.ClearedChains, badge.TotalChains));
    Write(IronBarsCounterText, Counter(badge.ClearedIronBars, badge.TotalIronBars));
    // Set in both directions, so a block filled again for a level without the badge hides the
    // front once more.
    if (eng::GameObject* front = BadgeFront.Get()) {
        front->SetActive(badge.Badge);
    }
}

void FinishLevelWindowStatistic::ButtonCloseOnClick() {
    // The click goes to the parent, not to this object, which answers to the same call name
    // itself. A block without a parent drops the click.
    if (eng::GameObject* window = gameObject().parent()) {
        window->SendMessage("ButtonCloseOnClick", eng::SendMessageOptions::RequireReceiver);
    }
}

} // namespace rw::hud
