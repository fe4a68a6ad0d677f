/*
 * Works out the donkey's gold bonus for a level and counts it up on the summary panel.
 * CreateReward stores the two amounts that ShowReward reads, so it has to run first; ShowReward
 * alone shows whatever the fields held before. The labels are written separately by OnEnable, from
 * the player's donkey values at that moment, and a missing label is skipped.
 */
#include "economy/DonkeyRewardScript.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

// Gold 105 gives a half of 52; food 80 then pays 80 * 52 / 100 = 41 and health 55 pays 28, a bonus
// of 69. The product comes before the division, as 80 / 100 alone would truncate to 0.
DonkeyRewardScript::Parts DonkeyRewardScript::ComputeReward(int levelGold, int donkeyFood, int donkeyHealth) {
    const int half = levelGold / 2;
    Parts parts;
    parts.food = donkeyFood * half / 100;
    parts.health = donkeyHealth * half / 100;
    return parts;
}

int DonkeyRewardScript::CreateReward(const profile::MatchLevelData& data, const profile::UserData& player) {
    const Parts parts = ComputeReward(data.Match3Gold, player.DonkeyFood, player.DonkeyHealth);
    foodGold = parts.food;
    healthGold = parts.health;
    return parts.total();
}

eng::Handle<eng::Text> DonkeyRewardScript::Part(const char* name) const {
    eng::GameObject* object = const_cast<DonkeyRewardScript*>(this)->gameObject().FindChild(name);
    return object ? eng::Handle<eng::Text>(object->GetComponent<eng::Text>()) : eng::Handle<eng::Text>();
}

void DonkeyRewardScript::OnEnable() {
    if (!_written) {
        WriteLines();
    }
}

void DonkeyRewardScript::WriteLines() {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    // Marked only once the game manager exists, so an enable that comes too early is tried again
    // at the next one.
    _written = true;
    const profile::UserData& player = gm->Player();
    if (!player.ShowDonkeyPanel) {
        gameObject().SetActive(false);
        return;
    }
    auto write = [this](const char* name, const std::string& text) {
        if (eng::Text* label = Part(name).Get()) {
            label->text = text;
        }
    };
    auto show = [this](const char* name, bool on) {
        if (eng::GameObject* o = gameObject().FindChild(name)) {
            o->SetActive(on);
        }
    };
    // Only the heading stays, with a message of its own; the four bonus lines are hidden.
    if (player.LevelWithoutDonkey) {
        for (const char* name : {"FoodDescription", "FoodCount", "HealthDescription", "HealthCount"}) {
            show(name, false);
        }
        write("Heading", core::Localer::GetText("DE_message_4"));
        return;
    }
    write("Heading", core::Localer::GetText("DonkeyBonuses"));
    write("FoodDescription",
          core::Localer::GetText("Hunger") + " (" + std::to_string(player.DonkeyFood) + "%)");
    write("HealthDescription",
          core::Localer::GetText("Stamina") + " (" + std::to_string(player.DonkeyHealth) + "%)");
    write("FoodCount", "0");
    write("HealthCount", "0");
}

std::string DonkeyRewardScript::FoodCountText() const {
    eng::Text* label = Part("FoodCount").Get();
    return label ? label->text : std::string();
}

std::string DonkeyRewardScript::HealthCountText() const {
    eng::Text* label = Part("HealthCount").Get();
    return label ? label->text : std::string();
}

void DonkeyRewardScript::ShowReward() {
    eng::Handle<eng::Text> food = Part("FoodCount");
    eng::Handle<eng::Text> health = Part("HealthCount");
    if (foodGold <= 0) {
        if (food) {
            food->text = "0";
        }
    } else {
        // The next sounding value must last from one tween step to the next, so it sits in shared
        // storage. If a frame jumps from 4 to 12, one sound plays and the next is due at (12 / 5 +
        // 1) * 5 = 15. A food part below 5 makes no sound.
        auto nextSound = std::make_shared<int>(SoundStep);
        eng::Tweens::Value(0.0f, static_cast<float>(foodGold), CountTime, [food, nextSound](float v) {
            const int whole = static_cast<int>(std::floor(v));
            if (food) {
                food->text = std::to_string(whole);
            }
            if (whole >= *nextSound) {
                // One sound per step of the count, however far a frame jumps.
                ui::PlayUiSound(CountingSound);
                *nextSound = (whole / SoundStep + 1) * SoundStep;
            }
        }).SetTarget(&gameObject());
    }
    if (healthGold <= 0) {
        if (health) {
            health->text = "0";
        }
    } else {
        // Runs over the same time as the food count, but silently.
        eng::Tweens::Value(0.0f, static_cast<float>(healthGold), CountTime, [health](float v) {
            if (health) {
                health->text = std::to_string(static_cast<int>(std::floor(v)));
            }
        }).SetTarget(&gameObject());
    }
}

} // namespace rw::economy
