/*
 * Turns the dialogue asset's JSON into typed records and converts enumeration values to and from
 * their member names. Load takes its data from an installed source if there is one, otherwise it
 * reads the asset and passes the JSON to FromJson. FromJson checks each entry in turn, using the
 * name tables and the small readers below, so a bad entry or field costs only itself and the rest
 * still loads. The source slot is the only state kept between calls.
 */
#include "meta/DialoguesData.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::meta {

namespace {

using StartType = DialoguesData::DialoguesPlayingStartType;
using SpeakerType = Speech::SpeakerType;
using SizeType = Speech::SpeakerSizeType;

// The position in each of these tables is the enumeration's stored value, so order matters:
// "AfterCastle2" stands at index 3 because the member is 3. A new member needs its name at the
// same position here and a larger array size.
constexpr std::array<std::string_view, 13> kStartTypeNames = {"none",
                                                              "AfterLevel",
                                                              "AfterCastle1",
                                                              "AfterCastle2",
                                                              "AfterCastle3",
                                                              "After5Levels",
                                                              "AfterSwitchingBetweenCastle",
                                                              "AfterCustomActions",
                                                              "PreQuestDialogue",
                                                              "AfterCastlePartCompleted",
                                                              "AfterCastleCompletion",
                                                              "EventCastleIntroOutro",
                                                              "EventCastleExpiration"};
constexpr std::array<std::string_view, 10> kSpeakerNames = {
    "none",   "Rivive",         "Roslyn", "Nicholai",    "Harlan",
    "Thelia", "Burro_princess", "Viggo",  "Viggo_noaxe", "Shepley"};
constexpr std::array<std::string_view, 3> kSizeNames = {"small", "medium", "big"};

// The member index of a JSON value: a member name, or a number in range.
template <size_t N>
std::optional<int> IndexOf(const nlohmann::json& v, const std::array<std::string_view, N>& names) {
    // Names must match exactly, including case. A number inside a string is treated as a name, so
    // "3" finds nothing while a bare 3 gives index 3.
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i) {
            if (names[i] == s) {
                return static_cast<int>(i);
            }
        }
    } else if (v.is_number_integer()) {
        // Compared as long long before narrowing, so a large number cannot wrap into range. With
        // the 10 speaker names, 9 is accepted and 10 gives nullopt; a fraction such as 2.0 is not
        // an integer to the JSON library and never gets here.
        const auto i = v.get<long long>();
        if (i >= 0 && i < static_cast<long long>(N)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void Warn(std::string_view what) {
    eng::Log::Warning(eng::Cat(DialoguesSOData::BadEntryText, what));
}

// Writes to the target only on success, so the default set in the struct survives both a missing
// key, which is silent, and an unknown value, which is logged with the owning dialogue.
template <typename E, size_t N>
void ReadEnum(const nlohmann::json& o, const char* key, E& into, const std::array<std::string_view, N>& names,
              std::string_view owner) {
    auto it = o.find(key);
    if (it == o.end()) {
        return;
    }
    if (auto i = IndexOf(*it, names)) {
        into = static_cast<E>(*i);
    } else {
        Warn(eng::Cat("unknown ", key, " ", it->dump(), " in ", owner));
    }
}

template <typename T>
void ReadPlain(const nlohmann::json& o, const char* key, T& into, std::string_view owner) {
    auto it = o.find(key);
    if (it == o.end()) {
        return;
    }
    // get throws when the JSON type cannot be converted, for instance text for levelNumber.
    // Catching it here keeps one bad field from ending the whole load.
    try {
        into = it->get<T>();
    } catch (const std::exception&) {
        Warn(eng::Cat("bad ", key, " in ", owner));
    }
}

} // namespace

// A value outside the table comes back as its number. A negative one turns into a huge size_t and
// fails the same bound check, so -1 gives "-1".
std::string EnumName(SpeakerType value) {
    const auto i = static_cast<size_t>(value);
    return i < kSpeakerNames.size() ? std::string(kSpeakerNames[i]) : std::to_string(static_cast<int>(value));
}

std::string EnumName(StartType value) {
    const auto i = static_cast<size_t>(value);
    return i < kStartTypeNames.size() ? std::string(kStartTypeNames[i])
                                      : std::to_string(static_cast<int>(value));
}

// Searches by asking the profile for each value's name, which relies on the values running from 0
// to DialoguesNamesCount - 1. The name "none" can be found too, so callers that need a real
// dialogue must reject it themselves.
std::optional<DialoguesNames> DialogueNameFromString(std::string_view name) {
    for (int i = 0; i < rw::profile::Consts::DialoguesNamesCount; ++i) {
        if (rw::profile::EnumName(static_cast<DialoguesNames>(i)) == name) {
            return static_cast<DialoguesNames>(i);
        }
    }
    return std::nullopt;
}

std::optional<SpeakerType> SpeakerFromString(std::string_view name) {
    // Wrapping the text as a JSON string reuses the table search and keeps it to names only.
    if (auto i = IndexOf(nlohmann::json(std::string(name)), kSpeakerNames)) {
        return static_cast<SpeakerType>(*i);
    }
    return std::nullopt;
}

DialoguesSOData DialoguesSOData::FromJson(const nlohmann::json& json) {
    DialoguesSOData data;
    // The order of these tests matters: operator[] on a const JSON object must not be used with a
    // key that is absent.
    if (!json.is_object() || !json.contains("dialogues") || !json["dialogues"].is_array()) {
        Warn("no list \"dialogues\"");
        return data;
    }
    std::set<DialoguesNames> seen;
    for (const nlohmann::json& d : json["dialogues"]) {
        if (!d.is_object()) {
            Warn("an entry that is not an object");
            continue;
        }
        std::optional<DialoguesNames> name;
        if (auto it = d.find("name"); it != d.end()) {
            if (it->is_string()) {
                name = DialogueNameFromString(it->get_ref<const std::string&>());
            } else if (it->is_number_integer() && it->get<long long>() >= 0 &&
                       it->get<long long>() < rw::profile::Consts::DialoguesNamesCount) {
                name = static_cast<DialoguesNames>(it->get<int>());
            }
        }
        // Kept as raw JSON for the log, so a text name appears in quotes and a wrong type is shown
        // as written.
        const std::string shown = d.contains("name") ? d["name"].dump() : std::string("(no name)");
        if (!name || *name == DialoguesNames::none) {
            Warn(eng::Cat("unknown dialogue name ", shown));
            continue;
        }
        // The first dialogue of a name wins. The name is claimed before the other fields are read,
        // so bad fields in the first entry do not let a later one replace it.
        if (!seen.insert(*name).second) {
            Warn(eng::Cat("second dialogue of the name ", shown, " left out"));
            continue;
        }
        DialoguesData dialogue;
        dialogue.name = *name;
        ReadEnum(d, "startType", dialogue.startType, kStartTypeNames, shown);
        ReadPlain(d, "BackId", dialogue.BackId, shown);
        ReadPlain(d, "CanSkip", dialogue.CanSkip, shown);
        ReadPlain(d, "levelNumber", dialogue.levelNumber, shown);
        // Without an array here the dialogue is still kept, with no lines.
        if (auto it = d.find("Speeches"); it != d.end() && it->is_array()) {
            for (const nlohmann::json& s : *it) {
                Speech speech;
                // Only the bad line is dropped; the lines after it move up and keep their order.
                if (!s.is_object()) {
                    Warn(eng::Cat("a line that is not an object in ", shown));
                    continue;
                }
                ReadPlain(s, "text", speech.text, shown);
                ReadEnum(s, "speakerSize", speech.speakerSize, kSizeNames, shown);
                ReadEnum(s, "speaker", speech.speaker, kSpeakerNames, shown);
                ReadEnum(s, "additionalSpeaker", speech.additionalSpeaker, kSpeakerNames, shown);
                ReadEnum(s, "mainSpeaker", speech.mainSpeaker, kSpeakerNames, shown);
                dialogue.Speeches.push_back(std::move(speech));
            }
        }
        data.dialogues.push_back(std::move(dialogue));
    }
    return data;
}

namespace {
DialoguesSOData::Source& SourceSlot() {
    // Created on first use, so a source can be set even during static initialisation.
    static DialoguesSOData::Source source;
    return source;
}
} // namespace

void DialoguesSOData::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

std::optional<DialoguesSOData> DialoguesSOData::Load() {
    // An empty std::function tests false, which is how setting null returns to the store. The
    // source is called anew on each Load, and its nullopt is passed on unchanged.
    if (SourceSlot()) {
        return SourceSlot()();
    }
    std::optional<nlohmann::json> json = eng::Assets::LoadJson(AssetPath);
    if (!json) {
        return std::nullopt;
    }
    // JSON without a usable list yields an empty record set, not nullopt, so a caller can tell it
    // from an asset that could not be read.
    return FromJson(*json);
}

} // namespace rw::meta
