#pragma once
// The donkey's bonus panel inside the level summary: CreateReward computes the gold bonus of
// a won level from the donkey's food and health (the values from before this level's wear,
// which the summary's OK applies), ShowReward counts its two halves up on screen.
//
// Template parts, by child name: "Heading", "FoodDescription", "FoodCount",
// "HealthDescription", "HealthCount" (texts). The lines are written once, when the panel
// first becomes active. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace rw::profile {
struct MatchLevelData;
class UserData;
} // namespace rw::profile

namespace rw::economy {

class DonkeyRewardScript : public eng::Component {
public:
    static constexpr const char* CountingSound = "level_summary_counting";
    static constexpr float CountTime = 1.0f;
    static constexpr int SoundStep = 5;

    int foodGold = 0;
    int healthGold = 0;

    // The two halves of a bonus, integer maths: half the level gold, each half scaled by its
    // percentage and truncated.
    struct Parts {
        int food = 0;
        int health = 0;
        int total() const { return food + health; }
    };
    static Parts ComputeReward(int levelGold, int donkeyFood, int donkeyHealth);
    // Computes and keeps the two parts for the player's donkey; returns the bonus.
    int CreateReward(const profile::MatchLevelData& data, const profile::UserData& player);
    void ShowReward();

    std::string FoodCountText() const;
    std::string HealthCountText() const;

protected:
    void OnEnable() override;

private:
    void WriteLines();
    eng::Handle<eng::Text> Part(const char* name) const;
    bool _written = false;
};

} // namespace rw::economy
