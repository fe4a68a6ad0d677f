#pragma once
// Holder of the story intro's art, on the object "IntroAnimation" under "UICanvas". The player
// (IntroOutroKeeper) looks it up there when its art sequence starts; the scene's controller
// shows and hides the day-castle art through the parent of DayCastle.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace rw::ui {

class IntroAnimationKeeper : public eng::Component {
public:
    static constexpr const char* ObjectPath = "UICanvas/IntroAnimation";

    eng::Handle<eng::GameObject> DayCastle; // its parent is the day-castle art
    eng::Handle<eng::UiImage> CastleBack;
    eng::Handle<eng::UiImage> CastleTop;
    eng::Handle<eng::GameObject> WeatherObject;

    // The parent of DayCastle, or nullptr.
    eng::GameObject* DayCastleArt() const {
        auto* castle = DayCastle.Get();
        return castle ? castle->parent() : nullptr;
    }
};

} // namespace rw::ui
