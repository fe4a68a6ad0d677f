#pragma once
// The sale window's offer widget (its child "ButtonBuy"): the pack's name, amount, pulsing
// price, picture and contents. Parts are bound by child name when the template leaves them
// unset: "NameText", "Amount", "NewPrice" (the price label is its "Label"), "DescriptionImage",
// "NoBonuses", "PackItems" with "GoldAmountText", "BootsAmountText", "LightningsAmountText",
// "BombsAmountText", and "GemIcon". GoldSprite is the picture the gem icon takes for a gold
// offer. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::economy {

class FlashSale : public eng::Component {
public:
    static constexpr const char* GoldSpritePath = "Sprites/UI/RestorePanel/coin";

    eng::Handle<eng::Text> NameText;
    eng::Handle<eng::Text> Amount;
    eng::Handle<eng::GameObject> newPrice;
    eng::Handle<eng::UiImage> ItemImage;
    eng::Handle<eng::GameObject> NoBonuses;
    eng::Handle<eng::GameObject> PackItems;
    eng::Handle<eng::Text> GoldAmountText;
    eng::Handle<eng::Text> BootsAmountText;
    eng::Handle<eng::Text> LightningsAmountText;
    eng::Handle<eng::Text> BombsAmountText;
    eng::Handle<eng::UiImage> GemIcon;
    std::string GoldSprite = GoldSpritePath;

    void BindParts();
    // The price label under NewPrice.
    eng::Text* PriceText() const;
};

} // namespace rw::economy
