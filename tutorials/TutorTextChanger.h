#pragma once
// A tutorial label: shows the text of TextId in the current language, with every "{ct}" in it
// replaced by the text of "tap" (the word for the player's touch on this device), when its
// object starts and on each SetText.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace rw::tutorials {

class TutorTextChanger : public eng::Component {
public:
    static constexpr std::string_view TapPlaceholder = "{ct}";
    static constexpr std::string_view TapTextId = "tap";

    std::string TextId;

    // Writes the text into the label on this object (nothing without a label).
    void SetText();
    // The text of textId with the placeholder replaced.
    static std::string TextFor(std::string_view textId);

protected:
    void Start() override;
};

} // namespace rw::tutorials
