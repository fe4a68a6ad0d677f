/*
 * Sets up the overlay once, in Start.
 */
#include "hud/FinishLevelAnim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rw::hud {

void FinishLevelAnim::Start() {
    if (!FinishButton) {
        FinishButton = gameObject().FindChild("FinishButton");
    }
    if (eng::GameObject* button = FinishButton.Get()) {
        button->SetActive(false);
    }
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    // Anchors on the parent's opposite corners with zero offsets keep the overlay's edges on the
    // parent's, whatever its size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

} // namespace rw::hud
