/*
 * Maps the component and property names used in templates to the battle HUD's classes and their
 * fields, so that loading a template can create and fill them. Plain fields are bound by member
 * pointer; sprite lists and battle sides go through ParseSprites and ParseSide, which turn the
 * text into values. InstantiateBattleHud builds from the registry held in g_registry, or from the
 * global one, so RegisterBattleHudComponents must have run on that same registry before a template
 * using these components is instantiated.
 */
#include "hud/BattleHudTemplates.h"

#include <string>
#include <vector>

#include "core/UIConsts.h"
#include "hud/BattleMainMenuUIController.h"
#include "hud/BattleWidgets.h"
#include "hud/CaveBattleWindowUIController.h"
#include "hud/SequenceDock.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"

namespace rw::hud {

namespace {

// Not owned: a registry set here must stay alive until it is replaced or cleared with null. Null
// stands for the global registry.
const eng::ComponentTypeRegistry* g_registry = nullptr;

// A list of texture paths separated by commas.
bool ParseSprites(std::vector<std::string>& out, const eng::PropertyValue& value) {
    // The list is replaced, not extended, so setting the property twice leaves the second value,
    // and an empty text gives an empty list.
    out.clear();
    std::string_view text = value.text();
    while (!text.empty()) {
        // For "a, b" the first pass takes "a" and drops two characters, leaving " b"; the second
        // finds no comma, so find returns npos and the minimum takes the rest. The minimum in the
        // cut below keeps end + 1 from passing the end of the text.
        const size_t end = std::min(text.find(','), text.size());
        std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!word.empty() && word.front() == ' ') {
            word.remove_prefix(1);
        }
        while (!word.empty() && word.back() == ' ') {
            word.remove_suffix(1);
        }
        // Blank entries are dropped, so "a,,b" or a trailing comma adds no empty path.
        if (!word.empty()) {
            out.emplace_back(word);
        }
    }
    return true;
}

// "None", "Player", "Enemy" or their numbers.
bool ParseSide(profile::BattlePlayer& out, const eng::PropertyValue& value) {
    const std::string_view text = value.text();
    for (const auto side :
         {profile::BattlePlayer::None, profile::BattlePlayer::Player, profile::BattlePlayer::Enemy}) {
        // The match is exact, with no trimming or case folding. When no side matches, out keeps
        // its earlier value and the caller gets false.
        if (profile::EnumName(side) == text || std::to_string(static_cast<int>(side)) == text) {
            out = side;
            return true;
        }
    }
    return false;
}

} // namespace

void SetBattleHudTemplateRegistry(const eng::ComponentTypeRegistry* registry) {
    g_registry = registry;
}

const eng::ComponentTypeRegistry& BattleHudTemplateRegistry() {
    // g_registry is looked up on each call, so a registry set later applies from the next template
    // on.
    return g_registry ? *g_registry : eng::ComponentTypeRegistry::Global();
}

eng::GameObject* InstantiateBattleHud(std::string_view path, eng::GameObject* parent) {
    return eng::Templates::Instantiate(path, parent, BattleHudTemplateRegistry());
}

void RegisterBattleHudComponents(eng::ComponentTypeRegistry& registry) {
    // The strings are the keys that templates use, and their spelling counts, as in the lower-case
    // sequenceParticle. They are separate from the C++ names, so renaming a field does not require
    // changing its string.
    registry.Register<SequenceDock>("SequenceDock")
        .Property("SlotsPlace", &SequenceDock::SlotsPlace)
        .Property("SequenceCompleteText", &SequenceDock::SequenceCompleteText)
        .Property("sequenceParticle", &SequenceDock::sequenceParticle)
        .Property("PlayerDependency", [](SequenceDock& d, const eng::PropertyValue& v) {
            return ParseSide(d.PlayerDependency, v);
        });
    registry.Register<SequenceRewardAnim>("SequenceRewardAnim")
        .Property("IconsSprites", [](SequenceRewardAnim& a, const eng::PropertyValue& v) {
            return ParseSprites(a.IconsSprites, v);
        });
    registry.Register<BattleAvatarController>("BattleAvatarController")
        .Property("PlayerDependency",
                  [](BattleAvatarController& a, const eng::PropertyValue& v) {
                      return ParseSide(a.PlayerDependency, v);
                  })
        .Property("Highlighter", &BattleAvatarController::Highlighter)
        .Property("PlayerName", &BattleAvatarController::PlayerName)
        .Property("DescriptionText", &BattleAvatarController::DescriptionText)
        .Property("AvatarImage", &BattleAvatarController::AvatarImage)
        .Property("EnemiesSprites", [](BattleAvatarController& a, const eng::PropertyValue& v) {
            return ParseSprites(a.EnemiesSprites, v);
        });
    registry.Register<BattleHelpButton>("BattleHelpButton")
        .Property("HelpButton", &BattleHelpButton::HelpButton);
    registry.Register<BattleSteal>("BattleSteal")
        .Property("StealButton", &BattleSteal::StealButton)
        .Property("Info", &BattleSteal::Info);
    registry.Register<BattleStealResult>("BattleStealResult")
        .Property("Title", &BattleStealResult::Title)
        .Property("ItemIcon", &BattleStealResult::ItemIcon)
        .Property("ItemName", &BattleStealResult::ItemName)
        .Property("StolenFailedText", &BattleStealResult::StolenFailedText)
        .Property("ClickCatcher", &BattleStealResult::ClickCatcher);
    registry.Register<DefenceMeter>("DefenceMeter")
        .Property("Filler", &DefenceMeter::Filler)
        .Property("FillerForAnim", &DefenceMeter::FillerForAnim)
        .Property("DefenceCounter", &DefenceMeter::DefenceCounter)
        .Property("FillerHeight", &DefenceMeter::FillerHeight);
    registry.Register<BigTextConfirm>("BigTextConfirm");
    registry.Register<BattleMainMenuUIController>("BattleMainMenuUIController");
    registry.Register<CaveBattleInner>("CaveBattleInner")
        .Property("BattleObjects", &CaveBattleInner::BattleObjects)
        .Property("CaveObjects", &CaveBattleInner::CaveObjects)
        .Property("RewardAmountText", &CaveBattleInner::RewardAmountText)
        .Property("PlayersAvatarImage", &CaveBattleInner::PlayersAvatarImage)
        .Property("EnemiesAvatarImage", &CaveBattleInner::EnemiesAvatarImage)
        .Property(
            "PlayersSprites",
            [](CaveBattleInner& i, const eng::PropertyValue& v) { return ParseSprites(i.PlayersSprites, v); })
        .Property("EnemiesSprites", [](CaveBattleInner& i, const eng::PropertyValue& v) {
            return ParseSprites(i.EnemiesSprites, v);
        });
    // The registration is kept in a variable so that WindowProperties can add its properties to
    // the same entry.
    auto window = registry.Register<CaveBattleWindowUIController>("CaveBattleWindowUIController");
    ui::WindowProperties(window);
}

void RegisterBattleHudWindows() {
    ui::FormComponents::Register<CaveBattleWindowUIController>(core::UIConsts::FORM_ID::CAVE_BATTLE_WINDOW);
}

} // namespace rw::hud
