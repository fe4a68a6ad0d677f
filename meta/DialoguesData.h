#pragma once
// The story's dialogue records and their asset "Data/Dialogs/DialoguesData" (JSON):
//
//   {"dialogues": [{"name": "Rivive_1", "startType": "AfterLevel", "BackId": 0, "CanSkip": true,
//                   "levelNumber": 2, "Speeches": [{"text": "1", "speakerSize": "medium",
//                   "speaker": "Rivive", "additionalSpeaker": "none", "mainSpeaker": "Rivive"}]}]}
//
// Enumerations are written by their member names (a number is read as the stored value too);
// a missing field keeps its default. A dialogue whose name is unknown, or a second dialogue of
// a name already read, is logged and left out; a field of an unknown value is logged and keeps
// its default. Names are unique in the result.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/Consts.h"

namespace rw::meta {

using DialoguesNames = rw::profile::Consts::DialoguesNames;

struct Speech {
    enum class SpeakerSizeType : int { small = 0, medium = 1, big = 2 };
    enum class SpeakerType : int {
        none = 0,
        Rivive = 1,
        Roslyn = 2,
        Nicholai = 3,
        Harlan = 4,
        Thelia = 5,
        Burro_princess = 6,
        Viggo = 7,
        Viggo_noaxe = 8,
        Shepley = 9,
    };
    std::string text;
    SpeakerSizeType speakerSize = SpeakerSizeType::small;
    SpeakerType speaker = SpeakerType::none;
    SpeakerType additionalSpeaker = SpeakerType::none;
    SpeakerType mainSpeaker = SpeakerType::none;
};

struct DialoguesData {
    enum class DialoguesPlayingStartType : int {
        none = 0,
        AfterLevel = 1,
        AfterCastle1 = 2,
        AfterCastle2 = 3,
        AfterCastle3 = 4,
        After5Levels = 5,
        AfterSwitchingBetweenCastle = 6,
        AfterCustomActions = 7,
        PreQuestDialogue = 8,
        AfterCastlePartCompleted = 9,
        AfterCastleCompletion = 10,
        EventCastleIntroOutro = 11,
        EventCastleExpiration = 12,
    };
    DialoguesNames name = DialoguesNames::none;
    DialoguesPlayingStartType startType = DialoguesPlayingStartType::none;
    int BackId = 0;
    bool CanSkip = false;
    int levelNumber = -1;
    std::vector<Speech> Speeches;
};

struct DialoguesSOData {
    static constexpr std::string_view AssetPath = "Data/Dialogs/DialoguesData";
    // "Dialogues asset: " + what was left out (warning)
    static constexpr std::string_view BadEntryText = "Dialogues asset: ";

    std::vector<DialoguesData> dialogues;

    static DialoguesSOData FromJson(const nlohmann::json& json);
    // The asset from the store; nullopt when it is absent or not JSON (logged by the store).
    static std::optional<DialoguesSOData> Load();
    // Where Load reads from instead of the store (tests that need dialogues of their own);
    // null goes back to the store.
    using Source = std::function<std::optional<DialoguesSOData>()>;
    static void SetSource(Source source);
};

std::string EnumName(Speech::SpeakerType value);
std::string EnumName(DialoguesData::DialoguesPlayingStartType value);
// The member of that name; nullopt for a name no member has.
std::optional<DialoguesNames> DialogueNameFromString(std::string_view name);
std::optional<Speech::SpeakerType> SpeakerFromString(std::string_view name);

} // namespace rw::meta
