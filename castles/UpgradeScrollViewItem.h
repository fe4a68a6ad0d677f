#pragma once
// One tile of the restoration panel: one castle element with its icon and price, a check mark
// once bought, a chain and padlock while locked, a hover highlight and embers while the player
// can afford it. The castle reads the name and icon of the previewed element's tile to outline
// it.
//
// The panel builds one tile per element of the castle from its item template (the root starts
// inactive, so a new tile is free) and reuses them while it scrolls: a tile is taken by
// InitItem/ShowItem and freed when its hide slide ends and it deactivates. The tile reports
// pointer clicks, enters and exits by name to the object two levels above it (its container's
// parent, which holds the panel): "OnNormalItemClicked" / "OnNormalItemEnter" with the tile,
// "OnNormalItemExit" with nothing.
//
// Only a tile in the Normal state takes clicks: it is Disabled while it slides or fades and
// while it is chained by force. A chained tile in the Normal state is clickable (the panel then
// shows its "Locked" pop-up) but never shows its price or highlight.
//
// Time: every slide, fade, flash and delayed ember change is a tween bound to the object it
// moves (the root, the icon, the highlight, the price, the embers), and the unchain is a
// routine of this component, so nothing of a tile runs after its object is gone. The tile
// subscribes to OnTutorialStarted only while it waits to drop a hint arrow, and always
// unsubscribes when it is destroyed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/CastleData.h"
#include "core/EventData.h"

namespace rw::castles {

class UpgradeScrollViewItem : public eng::Component,
                              public eng::IPointerDownHandler,
                              public eng::IPointerEnterHandler,
                              public eng::IPointerExitHandler {
public:
    enum class UpgradeItemState { Disabled = -1, Normal = 0, Selected = 1 };
    using ElementState = rw::profile::CastleData::UpgradeState::ElementState;

    static constexpr float SHOW_HIDE_TIME = 0.2f;
    static constexpr float SHOW_HIDE_PRICE_TIME = 0.1f;
    static constexpr float HIGHLIGHT_TIME = 0.4f;
    static constexpr float SCROLL_SPEED = 0.25f;
    static constexpr float UNCHAIN_TIME = 0.5f;
    // The unlock effect lives this long before it is removed.
    static constexpr float UNLOCK_EFFECT_LIFETIME = 4.0f;

    // Parts of the item template.
    eng::Handle<eng::UiImage> Highlight;
    eng::Handle<eng::UiImage> Icon;
    eng::Handle<eng::CanvasGroup> PriceGroup;
    eng::Handle<eng::Text> PriceText;
    std::string UpgradeName;
    UpgradeItemState ItemState = UpgradeItemState::Disabled;
    eng::Handle<eng::GameObject> Obj;
    eng::Handle<eng::CanvasGroup> Group;
    eng::Handle<eng::GameObject> CheckMark;
    eng::Handle<eng::UiImage> Chain;
    eng::Handle<eng::UiImage> Lock;
    bool Upgraded = false;
    // Template path of the one-shot effect played where the chain breaks; empty for none.
    std::string UnlockEffectTemplate;
    eng::Handle<eng::ParticleSystem> availableUpgradeEmbers;
    int upgradeElementID = -1;

    void InitItem(const std::string& upgradeName, const std::string& sprite, int order, int castleId, bool unchaining);
    void ShowItem(eng::Vec3 fromPos, float toX);
    void HideItem(float toX);
    void MoveToPos(float toX);
    void ShowHighlight();
    void HideHighlight();
    void HideHighlightForce();
    void BuyAnimation();
    void PlayNoMoneyAnimation();
    void ChangeAvailableParticleState(bool state, float delay);
    // Breaks the chain after `delay` when the tile is chained; returns the delay the next tile
    // waits for (delay + UNCHAIN_TIME when this one unchains, else delay).
    float TryUnchain(float delay);
    void ChainForce();
    void UnchainForce();
    void InitArrow();
    void DestroyArrow();

    bool chained() const { return _chained; }
    bool isOver() const { return _isOver; }
    eng::GameObject* arrow() const { return _arrow.Get(); }
    // The element's saved state entry; null when the profile has no such entry.
    rw::profile::CastleData::UpgradeState* currentStateOfUpgradeElement() const;

    // Pointer events, as the event system delivers them.
    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerEnter(eng::PointerEventData& data) override;
    void OnPointerExit(eng::PointerEventData& data) override;
    // The same, without a pointer (tutorial triggers, tests).
    void OnDownSelector();
    void OnEnterSelector();
    void OnExitSelector();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Report(const char* operation, bool withItem);
    void SlideTo(float toX, std::function<void()> done);
    void UnlockEnd();
    eng::Routine Unchain(float delay);
    void RemoveArrow(const rw::core::EventDataPtr& e);
    void SetPriceShown(bool shown);
    int Price() const;
    eng::GameObject* IconObject() const;

    bool _chained = false;
    int _order = -1;
    bool _isOver = false;
    int _castleId = -1;
    eng::Handle<eng::GameObject> _arrow;
    bool _subscribedToTutorialStart = false;
};

} // namespace rw::castles
