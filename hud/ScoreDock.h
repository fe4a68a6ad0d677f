#pragma once
// The score dock of the board HUD ("ScoreDock"): shows the running level's score and stars
// (LevelSession::Score, the thresholds of MatchLevelData.Scores), counts the shown score
// towards each new total, fills the three star gauges with the points between the star
// thresholds, celebrates each star once and floats a "+points" text from where the points were
// scored. It keeps no rule of its own: the board adds the points to the level
// (LevelSession::AddScore) before it reports them, and the dock only shows the new total.
//
// Template parts, set from the template or found by these child names when not set:
//   ScoreText, PointsText            the caption and the number;
//   Gauges/Gauge<i> (i = 0, 1, 2)    one star's gauge, pivot at its left edge, with the children
//     Mask                           the filled part, widened to fill x StarsWidths[i];
//     Line                           the marker at the filling edge, at x = fill x LinesStarsWidths[i];
//     Star, Star/Glow                the star image and its glow (shown once the star is reached).
// StarsWidths and LinesStarsWidths are written "a,b,c" (one width per star). The count tween is
// bound to CountTweenObject (the dock itself when unset).
//
// Bands: the level's (LevelSession::StarFill): star 0 runs from 0 to the first threshold, star n
// from threshold n-1 to threshold n; a band of zero width is full once its threshold is reached.
//
// Life cycle: the handlers of OnAddScorePoints and OnPointsCountChangedEvent are subscribed in
// Awake and removed in OnDestroy (or when the dock gives way to the cave caption). The first
// frame waits for the running level (TryInit, every InitRetry seconds). Points texts, trails and
// star bursts are separate objects that destroy themselves; the trail flights run on the dock's
// own runner, stepped in Update, so they end with the dock. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "hud/RunningLevel.h"

namespace rw::profile {
struct MatchLevelData;
}

namespace rw::hud {

class ScoreDock : public eng::Component {
public:
    static constexpr float CHANGE_SPEED = 0.07f;
    static constexpr float MAX_TIME = 1.5f;
    static constexpr eng::Vec3 POINTS_POPUP_ANIM_END_OFFSET{0, 100, 0};
    static constexpr eng::Vec3 DOUBLE_POINTS_OFFSET{0, 30, 0};
    static constexpr float InitRetry = 0.5f;
    static constexpr int StarCount = 3;
    static constexpr const char* PointsTextTemplate = "Prefabs/UI/match_3_main_menu/AddScorePointsAnim";
    static constexpr const char* TrailTemplate = "Prefabs/Match3/Board/Effects/ScroreTrail_particle";
    static constexpr const char* StarSound = "new_star_achieved";
    static constexpr const char* ScoreTextId = "Score";

    // A pop-up trigger of the editor data: only its active flag is switched here.
    struct PopupTrigger {
        bool active = false;
    };

    // --- template parts
    std::string starEffectTemplate;
    std::string caveCaptionTemplate;
    eng::Handle<eng::GameObject> CountTweenObject;
    eng::Handle<eng::Text> scoreText;
    eng::Handle<eng::Text> pointsText;
    std::array<eng::Handle<eng::GameObject>, StarCount> Masks;
    std::array<eng::Handle<eng::GameObject>, StarCount> Stars;
    std::array<eng::Handle<eng::GameObject>, StarCount> Glows;
    std::array<eng::Handle<eng::GameObject>, StarCount> Lines;
    std::array<float, StarCount> StarsWidths{};
    std::array<float, StarCount> LinesStarsWidths{};
    // Where the dock's runtime templates find their component types; the global registry when
    // unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- state
    std::vector<bool> StarsObtained;
    std::vector<PopupTrigger> PopupTriggers;

    ScoreDock();

    void OnAddScorePoints(const core::EventDataPtr& ob);
    void OnPointsCountChanged(const core::EventDataPtr& ob);
    void SetPoints(int total);
    void SetPointsForce(int total);
    void UpdateStar(int star, int points);
    void ResetScores();
    void CreateEffect(int star);
    void ActivateTriggers();
    void DeactivateTriggers();

    // The fill of one gauge (0 to 1) for a total: the level's band rule (LevelSession::StarFill).
    static float StarFill(const std::array<int, 3>& thresholds, int star, int total);
    // Seconds the shown count takes to go from one total to another.
    static float CountTime(int from, int to);

    int count() const { return _count; }
    int currentCount() const { return _currentCount; }
    bool initialized() const { return _initialized; }
    core::QActionWorker& actionWorker() { return _actionWorker; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void Subscribe();
    void Unsubscribe();
    void TryInit();
    void Init();
    void ShowCaveLook();
    void SwitchTriggers(bool on);
    eng::GameObject* Instantiate(const std::string& path, eng::GameObject* parent) const;
    void FlyTrail(eng::GameObject* pointsText, eng::Vec3 from);

    core::QActionWorker _actionWorker;
    eng::Tween _countTween;
    int _count = 0;
    int _currentCount = 0;
    bool _subscribed = false;
    bool _initialized = false;
};

} // namespace rw::hud
