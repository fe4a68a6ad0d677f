#pragma once
// The full-screen view of a finished event castle, made from the template
// "TrophyCastleFullScreen" under the UI canvas when its trophy row is tapped, and destroyed once
// it has hidden after its close button.
//
// ShowCastle (YYMM) shows the picture "Castle<YYMM>Finished" scaled uniformly to cover the
// canvas (the larger of the two ratios canvas / picture) and the localised "CastleDescr<YYMM>"
// on a background as wide as the canvas. A missing picture is logged once and shows nothing.
//
// Template parts, by child name: "Image" (the picture), "DescriptionBackground" with its child
// "DescriptionText", "ButtonClose" (its UIButton calls ButtonCloseOnClick here). Show and Hide
// are refused while the view hides. The view is not on the flow's window stack. Main thread only.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace rw::castles {

class TrophyCastleFullScreen : public rw::ui::BaseUIController {
public:
    TrophyCastleFullScreen();

    eng::Handle<eng::Text> descriptionText;
    eng::Handle<eng::UiImage> image;
    eng::Handle<eng::Button> buttonClose;
    eng::Handle<eng::RectTransform> descriptionBackground;

    void ShowCastle(std::string_view appearingDate);
    void ButtonCloseOnClick();
    void Show() override;
    void Hide() override;
    void OnHided() override;

protected:
    void Awake() override;

private:
    void BindParts();
};

} // namespace rw::castles
