#pragma once
// A tab button of a window with tabs: the selected tab is drawn in front of its siblings with
// its selected picture, the others behind them with their normal picture, each at its
// picture's own size. The shop itself has one page and no tabs; other windows with tabs use it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

namespace rw::economy {

class ShopTab : public eng::Component {
public:
    eng::Sprite NormalSprite;
    eng::Sprite SelectedSprite;
    eng::Handle<eng::UiImage> BackImage;

    void SetSelectedState();
    void SetNormalState();

private:
    void Show(const eng::Sprite& sprite);
};

} // namespace rw::economy
