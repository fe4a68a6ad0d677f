#pragma once
// The main menu's sale button and the sale link of its start-up chain.
//
// While a sale runs the button shows the discount ("-{0}%") and the time left
// ("{0}:{1:00}:{2:00}", whole hours not wrapped at 24), counted down at the engine's fixed
// steps; at "0:00:00" it hides HIDE_TWEEN_TIME later. A sale with a day or more left when the
// button first saw it shows no countdown for as long as this button lives (the next menu visit
// builds a new one). Which sale: the flash sale while UserData.FlashSaleEndTime lies ahead,
// otherwise the first active timed sale once TUTORIAL_35 has been shown. Every moment here is
// universal time (Clock::UtcNow against UTC ticks): the device's time zone never moves a sale.
//
// When first woken it becomes ChainController::FlashSaleHandler, builds the sale window from
// the scene's template cache ("FlashSaleWindow", form FLASH_SALE_WINDOW) under the UI canvas,
// registers it with the window factory and leaves it switched off. As a link it opens that
// window by itself once per flash sale (UserData.FlashSaleShown, unless a timed sale will be
// active 24 hours from now) and once per timed sale (its key, kept in the profile, so a restart
// does not show it again); it hands over when the window hides, or at once when nothing is due.
//
// Template parts, by child name: "Content" (everything shown with a sale, and what pulses),
// "Content/Button" (the button), "Content/CounterText", "Content/DropDownText" (the
// discount), "Content/SaleText" (the button's word). In developer builds Ctrl+F starts a flash
// sale of one hour (Ctrl+Shift+F: 15 seconds) from now. Main thread only.

#include <cstdint>
#include <string>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rw::profile {
class UserData;
class GameData;
} // namespace rw::profile

namespace rw::economy {

class FlashSaleButtonScript : public eng::Component, public rw::core::IChainHandler {
public:
    static constexpr const char* WindowTemplateName = "FlashSaleWindow";
    static constexpr const char* OpenedLogText = "Sale window opened by the chain";

    FlashSaleButtonScript();

    // --- parts (bound from the child names above when not set)
    eng::Handle<eng::Text> _counterText;
    eng::Handle<eng::Text> _dropDownText;
    eng::Handle<eng::Text> _saleText;
    eng::Handle<eng::Button> _flashSaleButton;
    eng::Handle<eng::GameObject> _content;
    eng::Color _startColor{1, 1, 1, 1};
    eng::Color _endColor{0.5f, 0.8f, 0.9f, 1};
    eng::Vec3 _scaled{1.15f, 1.15f, 1.15f};

    // --- state
    bool _setLooped = false;
    bool _isWorking = false;
    int64_t ts = 0; // time left as last shown, ticks
    bool isFlashSale = false;
    int64_t endTimeTicks = 0;
    bool tsInited = false;
    rw::core::ChainLinkState link;

    // --- the chain
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override {
        return link.SetNext(handler);
    }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }
    bool CheckSaleWindowShowingNeeded() const;

    void ReInit();
    void SaleButtonOnClick();
    void UpdateCounter(int64_t timeLeftTicks);
    void UpdateDropDownText(const std::string& text);
    void HideSaleButton();

    // "{0}:{1:00}:{2:00}" of a time span in ticks; 0 or less is "0:00:00".
    static std::string CountdownText(int64_t ticks);
    static bool TimedSalesUnlocked(const rw::profile::UserData& player);
    // Per cent off, truncated; 0 when the list price is not above 0.
    static int Discount(float newPrice, float listPrice);

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void BuildWindow();
    void OpenWindow();
    void OnHideWindowEvent(const rw::core::EventDataPtr& e);
    void SubscribeWaitForWindows();
    void UnsubscribeAll();
    eng::Routine WaitAndHandOver();

    int _clickListener = -1;
    bool _handOverWaiting = false;
    // The identity of the handler that waits for other windows to close.
    char _waitHandlerTag = 0;
};

} // namespace rw::economy
