#pragma once
// The "ShopReward" pop-up: what a bought pack held (boots, lightning, bombs, gold, gems; a row
// whose count is 0 is hidden), with a pulsing button that closes it. It is made from the
// scene's template cache by the slot that sold the pack, shown at once, and destroys itself
// once hidden, after running the slot's callback (the fly effect and the counters).
//
// Template parts, by child name: "Items/<Boots|Lightning|Bomb|Gold|Gem>/Text" and the button
// "GetRewardButton" (its caption "Label"). The callback runs once. Main thread only.

#include <functional>

#include "profile/ShopItemData.h"
#include "ui/BaseUIController.h"

namespace rw::economy {

class ShopRewardScript : public ui::BaseUIController {
public:
    static constexpr const char* TitleTextId = "ShopRewardTitle";
    static constexpr const char* ButtonTextId = "Claim";

    ShopRewardScript();

    void ShowReward(const profile::ShopItemData& pack, std::function<void()> callback);
    void GetRewardButtonOnClick();
    void Hide() override;

protected:
    void Start() override;
    void OnHided() override;

private:
    std::function<void()> _callback;
    bool _pulsing = false;
};

} // namespace rw::economy
