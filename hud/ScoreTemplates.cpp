/*
 * Binds template property names to the members of ScoreDock and LevelCompletionBar, so that a
 * component built from a template gets its values by name. Properties go straight to a member,
 * except the two width lists, which SetWidths turns from one Vec3 into a per-star array.
 */
#include "hud/ScoreTemplates.h"

#include <array>

#include "hud/LevelCompletionBar.h"
#include "hud/ScoreDock.h"

namespace rw::hud {

namespace {

// Three widths written as a Vec3, one per star.
bool SetWidths(std::array<float, ScoreDock::StarCount>& widths, const eng::PropertyValue& v) {
    // A value that is no Vec3 returns false before widths is touched, so the earlier widths stay.
    // A Vec3 of 40, 50, 60 gives star 0 a width of 40 and star 2 a width of 60; the assignment
    // relies on StarCount being 3.
    auto value = v.As<eng::Vec3>();
    if (!value) {
        return false;
    }
    widths = {value->x, value->y, value->z};
    return true;
}

} // namespace

void RegisterScoreComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<ScoreDock>("ScoreDock")
        .Property("scoreText", &ScoreDock::scoreText)
        .Property("pointsText", &ScoreDock::pointsText)
        .Property("CountTweenObject", &ScoreDock::CountTweenObject)
        .Property("starEffectTemplate", &ScoreDock::starEffectTemplate)
        .Property("caveCaptionTemplate", &ScoreDock::caveCaptionTemplate)
        .Property("StarsWidths",
                  [](ScoreDock& d, const eng::PropertyValue& v) { return SetWidths(d.StarsWidths, v); })
        .Property("LinesStarsWidths",
                  [](ScoreDock& d, const eng::PropertyValue& v) { return SetWidths(d.LinesStarsWidths, v); });
    registry.Register<LevelCompletionBar>("LevelCompletionBar")
        .Property("levelCompletionFiller", &LevelCompletionBar::levelCompletionFiller)
        .Property("levelCompletionText", &LevelCompletionBar::levelCompletionText)
        .Property("finishLvlBtn", &LevelCompletionBar::finishLvlBtn)
        .Property("glowImage", &LevelCompletionBar::glowImage)
        .Property("glowImageSparkles", &LevelCompletionBar::glowImageSparkles)
        .Property("openedPosition", &LevelCompletionBar::openedPosition);
}

} // namespace rw::hud
