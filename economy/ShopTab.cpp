/*
 * Switches a tab between its two looks, changing sibling order and picture together; a missing
 * image leaves the order change in effect.
 */
#include "economy/ShopTab.h"

#include "engine/core/GameObject.h"

namespace rw::economy {

void ShopTab::SetSelectedState() {
    transform().SetAsLastSibling();
    Show(SelectedSprite);
}

void ShopTab::SetNormalState() {
    transform().SetAsFirstSibling();
    Show(NormalSprite);
}

void ShopTab::Show(const eng::Sprite& sprite) {
    if (eng::UiImage* image = BackImage.Get()) {
        image->sprite = sprite;
        image->SetNativeSize();
    }
}

} // namespace rw::economy
