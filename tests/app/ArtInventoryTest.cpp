// Every picture, template and sound the game asks for is in the assets, or on the list of the
// names known to be missing (tests/data/known_missing_art.txt), which the looks step empties.
// The list only shrinks: a new missing name fails, and so does a listed one that is there now
// (or no longer asked for).
//
// What is asked for is collected from
//   - the data: every asset path ("Prefabs/...", "Sprites/...", "Sounds/...") the data files
//     write, and the templates the window layouts place;
//   - the code: the names and paths written as literals or named constants in the calls of
//     the lookups (a scan of the sources, below), and every asset path the code writes whole;
//   - the names the code builds, enumerated from what drives them: the piece kinds, the item
//     types, the obstacles, the event schedule, the castles' rewards and zones, the quests, the
//     sound and track registries, and the components' name lists and frame counts.
// It cannot see a name built from a value only a running game holds (a map's tile property,
// a number drawn at random), nor a lookup the table below does not name.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "castles/CastleProgress.h"
#include "castles/CastlesToggle.h"
#include "castles/ZonesPanelScript.h"
#include "core/MissingArt.h"
#include "core/MusicManager.h"
#include "core/UIPrefabCache.h"
#include "economy/RewardArt.h"
#include "engine/core/Assets.h"
#include "hud/ResourcesDock.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"
#include "profile/Quest.h"
#include "profile/QuestsSO.h"
#include "rules/strategies/ObstaclesData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"
#include "ui/LayoutFile.h"
#include "ui/RewardWithCallback.h"

namespace {

namespace fs = std::filesystem;
using rw::core::MissingArt;

const fs::path kAssets = RUNEWICK_SOURCE_ASSETS;
const fs::path kSources = kAssets.parent_path();
// The game's libraries (the tools and tests ask for nothing the player sees).
constexpr const char* kSourceFolders[] = {"core", "profile",   "online",  "ui",   "board",   "rules",
                                          "hud",  "tutorials", "castles", "meta", "economy", "app"};

std::string Read(const fs::path& file) {
    return rwtest::ReadFile(file);
}

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// --- What the assets hold.

struct Inventory {
    std::set<std::string> files;                              // under the asset root, '/'-separated
    std::map<std::string_view, std::set<std::string>> cached; // kind -> names in the caches
    std::set<std::string> sounds;                             // the sound table's names

    bool HasFile(const std::string& path, std::initializer_list<std::string_view> extensions) const {
        return files.contains(path) ||
               std::any_of(extensions.begin(), extensions.end(),
                           [&](std::string_view e) { return files.contains(path + std::string(e)); });
    }

    // Whether the entry's art is there.
    bool Has(std::string_view kind, const std::string& name) const {
        if (kind == MissingArt::Template) {
            return HasFile(name, {".xml"});
        }
        if (kind == MissingArt::Picture) {
            return HasFile(name, {".png", ".json", ".xml"});
        }
        if (kind == MissingArt::Sound) {
            return name.find('/') != std::string::npos ? HasFile(name, {".ogg", ".wav", ".mp3"})
                                                       : sounds.contains(name);
        }
        if (kind == MissingArt::Music) {
            return HasFile(std::string(rw::core::MusicManager::TRACKS_DIRECTORY) + name,
                           {".ogg", ".wav", ".mp3"});
        }
        auto it = cached.find(kind);
        return it != cached.end() && it->second.contains(name);
    }

    static Inventory Read() {
        Inventory in;
        for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
            if (entry.is_regular_file()) {
                const fs::path relative = entry.path().lexically_relative(kAssets);
                in.files.insert(relative.generic_string());
                if (*relative.begin() == "Sounds") {
                    in.sounds.insert(relative.stem().string());
                }
            }
        }
        // The board's asset cache, indexed as the cache indexes it: templates by their root
        // object's name, sprites by name.
        const auto board = rw::board::MatchPrefabsCacheSO::Load();
        EXPECT_TRUE(board);
        if (board) {
            auto names = [](const auto& list, std::set<std::string>& into) {
                for (const auto& t : list) {
                    into.insert(t->root().name);
                }
            };
            names(board->Prefabs, in.cached[MissingArt::BoardPrefab]);
            names(board->Backgrounds, in.cached[MissingArt::BoardBackground]);
            names(board->Chips, in.cached[MissingArt::BoardChip]);
            names(board->Animations, in.cached[MissingArt::BoardAnimation]);
            names(board->Particles, in.cached[MissingArt::BoardParticle]);
            for (const eng::Sprite& s : board->Sprites) {
                in.cached[MissingArt::BoardSprite].insert(s.name);
            }
        }
        // The scenes' template caches: templates by the last segment of their path.
        for (const auto& entry : fs::directory_iterator(kAssets / "Data/UIPrefabs")) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            const auto scene =
                rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/" + entry.path().stem().string());
            EXPECT_TRUE(scene) << entry.path();
            if (!scene) {
                continue;
            }
            for (const auto* list : {&scene->prefabs, &scene->staticWindows}) {
                for (const auto& t : *list) {
                    in.cached[MissingArt::SceneTemplate].insert(
                        std::string(rw::core::UIPrefabCache::LastSegment(t->path())));
                }
            }
            for (const auto& s : scene->sprites) {
                in.cached[MissingArt::SceneSprite].insert(s.name);
            }
            for (const auto& s : scene->sounds) {
                in.sounds.insert(s.name);
            }
        }
        return in;
    }
};

// --- What the game asks for: entry -> where (the first place met, for the failure message).

class Wanted {
public:
    void Add(std::string_view kind, std::string_view name, const std::string& where) {
        if (!name.empty()) {
            _entries.emplace(MissingArt::Entry(kind, name),
                             Asked{std::string(kind), std::string(name), where});
        }
    }
    // An asset path written whole: its folder says what it is.
    void AddPath(std::string_view path, const std::string& where) {
        if (path.ends_with('/') || path.ends_with('_')) {
            return; // the start of a built path
        }
        if (path.starts_with("Prefabs/")) {
            Add(MissingArt::Template, path, where);
        } else if (path.starts_with("Sprites/")) {
            Add(MissingArt::Picture, path, where);
        } else if (path.starts_with("Sounds/")) {
            Add(MissingArt::Sound, path, where);
        }
    }

    struct Asked {
        std::string kind, name, where;
    };
    const std::map<std::string, Asked>& entries() const { return _entries; }

private:
    std::map<std::string, Asked> _entries;
};

bool IsAssetPath(std::string_view text) {
    return text.starts_with("Prefabs/") || text.starts_with("Sprites/") || text.starts_with("Sounds/");
}

// The data files: every quoted text (values of XML attributes and JSON strings, lists split at
// ',' and ';') that is an asset path. XML comments are left out.
void CollectDataPaths(Wanted& wanted) {
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".xml" && extension != ".json")) {
            continue;
        }
        std::string text = Read(entry.path());
        for (size_t open; (open = text.find("<!--")) != std::string::npos;) {
            const size_t close = text.find("-->", open);
            text.erase(open, close == std::string::npos ? std::string::npos : close + 3 - open);
        }
        const std::string where = entry.path().lexically_relative(kAssets).generic_string();
        for (size_t at = text.find('"'); at != std::string::npos;) {
            const size_t close = text.find('"', at + 1);
            if (close == std::string::npos) {
                break;
            }
            for (const std::string& piece :
                 Split(std::string_view(text).substr(at + 1, close - at - 1), ",;")) {
                if (IsAssetPath(piece)) {
                    wanted.AddPath(piece, where);
                }
            }
            at = text.find('"', close + 1);
        }
    }
}

// The templates the window layouts place.
void CollectLayoutTemplates(Wanted& wanted) {
    for (const auto& entry : fs::directory_iterator(kAssets / "UiXml")) {
        const std::string layout = entry.path().stem().string();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        const bool popUp = rw::core::UIConsts::PopUpIdOf(layout) != rw::core::UIConsts::POP_UP_ID::NONE;
        std::string error;
        std::vector<rw::ui::LayoutLayer> layers;
        if (popUp) {
            auto parsed = rw::ui::LayoutFile::ParsePopUp(doc.document_element(), layout, error);
            ASSERT_TRUE(parsed) << error;
            layers = parsed->layers;
        } else {
            auto parsed = rw::ui::LayoutFile::ParseWindow(doc.document_element(), layout, error);
            ASSERT_TRUE(parsed) << error;
            layers = parsed->layers;
        }
        for (const rw::ui::LayoutLayer& layer : layers) {
            wanted.Add(MissingArt::Template, layer.TemplatePath(), "UiXml/" + layout);
        }
    }
}

// --- The sources.

// The text without comments; string and character literals are kept whole.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i) {
                i += text[i] == '\\';
            }
            out.append(text, start, i - start + 1);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size()) - 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = std::min(text.find("*/", i + 2), text.size() - 2) + 1;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct SourceFile {
    std::string path; // under the source root
    std::string text; // without comments
    std::string stem; // path without extension: a .cpp and its .h share their constants
};

// Named text constants: `const... Name = "text"` and `constexpr ... Name = "text"`.
struct Constants {
    std::map<std::string, std::map<std::string, std::string>> byStem; // stem -> name -> text
    std::map<std::string, std::set<std::string>> everywhere;          // name -> texts

    void Read(const SourceFile& file) {
        for (size_t at = file.text.find("= \""); at != std::string::npos;
             at = file.text.find("= \"", at + 3)) {
            size_t end = at;
            while (end > 0 && file.text[end - 1] == ' ') {
                --end;
            }
            if (end >= 2 && file.text.compare(end - 2, 2, "[]") == 0) {
                end -= 2;
            }
            size_t begin = end;
            while (begin > 0 && IsIdentifierChar(file.text[begin - 1])) {
                --begin;
            }
            const size_t statement = file.text.find_last_of(";{}()", begin);
            const std::string_view head = std::string_view(file.text).substr(
                statement == std::string::npos ? 0 : statement + 1,
                begin - (statement == std::string::npos ? 0 : statement + 1));
            const size_t close = file.text.find('"', at + 3);
            if (begin == end || close == std::string::npos || head.find("const") == std::string_view::npos) {
                continue;
            }
            const std::string name = file.text.substr(begin, end - begin);
            const std::string value = file.text.substr(at + 3, close - at - 3);
            byStem[file.stem][name] = value;
            everywhere[name].insert(value);
        }
    }

    // The texts an argument can be: a literal, a constant (of the same file first; elsewhere
    // only when its name is one of a constant's, capitalised), or either side of a choice
    // between those. Anything else (a variable, a built text) gives nothing.
    std::vector<std::string> Resolve(std::string_view argument, const SourceFile& file) const {
        std::vector<std::string> texts;
        if (argument.find('+') != std::string_view::npos || argument.find('(') != std::string_view::npos) {
            return texts;
        }
        if (const size_t question = argument.find('?'); question != std::string_view::npos) {
            const size_t colon = argument.find(':', question);
            for (std::string_view side :
                 {argument.substr(question + 1, colon - question - 1), argument.substr(colon + 1)}) {
                for (std::string& t : Resolve(side, file)) {
                    texts.push_back(std::move(t));
                }
            }
            return texts;
        }
        while (!argument.empty() && argument.front() == ' ') {
            argument.remove_prefix(1);
        }
        while (!argument.empty() && argument.back() == ' ') {
            argument.remove_suffix(1);
        }
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
            texts.emplace_back(argument.substr(1, argument.size() - 2));
            return texts;
        }
        const std::string name(
            argument.substr(argument.rfind(':') == std::string_view::npos ? 0 : argument.rfind(':') + 1));
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsIdentifierChar)) {
            return texts;
        }
        // The file's own constants, then those of the class it helps build (a "ThingFlow.cpp"
        // reads the constants of "Thing.h"): the nearest stem that starts its name.
        for (std::string stem = file.stem; !stem.empty() && stem.back() != '/'; stem.pop_back()) {
            if (auto own = byStem.find(stem); own != byStem.end()) {
                if (auto it = own->second.find(name); it != own->second.end()) {
                    texts.push_back(it->second);
                    return texts;
                }
            }
        }
        if (auto it = everywhere.find(name);
            it != everywhere.end() && std::isupper(static_cast<unsigned char>(name[0]))) {
            texts.assign(it->second.begin(), it->second.end());
        }
        return texts;
    }
};

// The first argument of a call that starts at `open` (the '('), as written.
std::string_view FirstArgument(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\';
            }
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if ((c == ',' || c == ')') && depth == 0) {
            return std::string_view(text).substr(open + 1, i - open - 1);
        }
    }
    return {};
}

// The lookups by name, and what they look in. GetSprite and Load are the board cache's or the
// scene cache's by the header the file includes.
struct Lookup {
    std::string_view function;
    std::string_view kind;
};
constexpr Lookup kLookups[] = {
    {"GetAnimation", MissingArt::BoardAnimation},
    {"InstantiateBoardEffect", MissingArt::BoardAnimation},
    {"InstantiateTileAnimation", MissingArt::BoardAnimation},
    {"GetParticle", MissingArt::BoardParticle},
    {"GetPrefab", MissingArt::BoardPrefab},
    {"InstantiateObjectWithName", MissingArt::BoardPrefab},
    {"InstantiateBackground", MissingArt::BoardBackground},
    {"GetSprite", MissingArt::BoardSprite},
    {"SceneSprite", MissingArt::SceneSprite},
    {"CachedSprite", MissingArt::SceneSprite},
    {"Load", MissingArt::SceneTemplate},
    {"FindTemplate", MissingArt::SceneTemplate},
    {"SceneTemplate", MissingArt::SceneTemplate},
    {"InstantiateSceneTemplate", MissingArt::SceneTemplate},
    {"CreateFromCache", MissingArt::SceneTemplate},
    {"ShowFeatureButton", MissingArt::SceneTemplate},
    {"playSound", MissingArt::Sound},
    {"playSingleSound", MissingArt::Sound},
    {"GetSound", MissingArt::Sound},
    {"GetSoundLength", MissingArt::Sound},
};

void CollectCodeNames(Wanted& wanted) {
    std::vector<SourceFile> files;
    for (const char* folder : kSourceFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(kSources / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                const fs::path relative = entry.path().lexically_relative(kSources);
                files.push_back({relative.generic_string(), WithoutComments(Read(entry.path())),
                                 (relative.parent_path() / relative.stem()).generic_string()});
            }
        }
    }
    Constants constants;
    std::map<std::string, std::string> stemText; // a .cpp and its .h together, for the includes
    for (const SourceFile& file : files) {
        constants.Read(file);
        stemText[file.stem] += file.text;
    }
    for (const SourceFile& file : files) {
        const std::string& both = stemText[file.stem];
        const bool sceneCache = both.find("\"core/UIPrefabCache.h\"") != std::string::npos &&
                                both.find("\"board/model/MatchPrefabsCache.h\"") == std::string::npos;
        for (const Lookup& lookup : kLookups) {
            for (size_t at = file.text.find(lookup.function); at != std::string::npos;
                 at = file.text.find(lookup.function, at + 1)) {
                const size_t open = at + lookup.function.size();
                if ((at > 0 && IsIdentifierChar(file.text[at - 1])) || open >= file.text.size() ||
                    file.text[open] != '(') {
                    continue;
                }
                // Load is everybody's name: only a template cache's counts.
                if (lookup.function == "Load" &&
                    !(at >= 7 && (file.text.compare(at - 7, 7, "cache->") == 0 ||
                                  file.text.compare(at - 7, 7, "Cache->") == 0))) {
                    continue;
                }
                std::string_view kind = lookup.kind;
                if (lookup.function == "GetSprite" && sceneCache) {
                    kind = MissingArt::SceneSprite;
                }
                for (const std::string& name : constants.Resolve(FirstArgument(file.text, open), file)) {
                    if (IsAssetPath(name)) {
                        wanted.AddPath(name, file.path);
                    } else {
                        wanted.Add(kind, name, file.path);
                    }
                }
            }
        }
        // Asset paths written whole, wherever they stand (not a start that code finishes).
        for (size_t at = file.text.find('"'); at != std::string::npos;) {
            const size_t close = file.text.find('"', at + 1);
            if (close == std::string::npos) {
                break;
            }
            const std::string_view literal = std::string_view(file.text).substr(at + 1, close - at - 1);
            size_t next = close + 1;
            while (next < file.text.size() && file.text[next] == ' ') {
                ++next;
            }
            const bool continued = next < file.text.size() && file.text[next] == '+';
            const bool started = at >= 4 && file.text.compare(at - 4, 4, "Cat(") == 0;
            // A constant named as a folder or a start (or a shader's name) is no asset itself.
            size_t nameEnd = at;
            while (nameEnd > 0 && (file.text[nameEnd - 1] == ' ' || file.text[nameEnd - 1] == '=')) {
                --nameEnd;
            }
            size_t nameBegin = nameEnd;
            while (nameBegin > 0 && IsIdentifierChar(file.text[nameBegin - 1])) {
                --nameBegin;
            }
            const std::string_view constant =
                std::string_view(file.text).substr(nameBegin, nameEnd - nameBegin);
            const bool part = constant.ends_with("Folder") || constant.ends_with("Prefix") ||
                              constant.ends_with("Directory") ||
                              constant.find("Shader") != std::string_view::npos;
            if (IsAssetPath(literal) && !continued && !started && !part &&
                literal.find('<') == std::string_view::npos) {
                wanted.AddPath(literal, file.path);
            }
            at = file.text.find('"', close + 1);
        }
    }
}

// --- The names the code builds, from what drives them.

template <typename Enum> std::vector<Enum> KnownValues(int from, int to) {
    std::vector<Enum> values;
    for (int v = from; v <= to; ++v) {
        if (IsKnown(static_cast<Enum>(v))) {
            values.push_back(static_cast<Enum>(v));
        }
    }
    return values;
}

void CollectBuiltNames(Wanted& wanted) {
    using rw::profile::ChipType;
    // Pieces: "Chip_5_1" for the ordinary kinds, "Chip_Bomb" above them; the icons "UIChip_".
    for (ChipType chip : KnownValues<ChipType>(1, static_cast<int>(ChipType::AvailableForPlacement) - 1)) {
        const int n = static_cast<int>(chip);
        const std::string kind = n <= 13 ? std::to_string(n) + "_1" : rw::profile::EnumName(chip);
        wanted.Add(MissingArt::BoardChip, "Chip_" + kind, "piece kinds");
        wanted.Add(MissingArt::BoardChip, "UIChip_" + kind, "piece kinds");
    }
    // Item icons: the board sprite named after the item type (the currencies have their own).
    for (rw::profile::ItemType item : KnownValues<rw::profile::ItemType>(0, 999)) {
        if (item != rw::profile::ItemType::Gem && item != rw::profile::ItemType::Gold) {
            wanted.Add(MissingArt::BoardSprite, rw::profile::EnumName(item), "item types");
        }
    }
    for (int type = 1; type <= rw::hud::ResourcesDock::EffectTypes; ++type) {
        wanted.Add(MissingArt::BoardAnimation, rw::hud::ResourcesDock::EffectName + std::to_string(type),
                   "resource kinds");
    }
    for (const rw::rules::ObstacleTypeData& obstacle : rw::rules::ObstaclesData::Load()) {
        for (const auto& effect : obstacle.Particles) {
            wanted.Add(MissingArt::BoardAnimation, effect.Name, "Data/Obstacles");
        }
        wanted.Add(MissingArt::Sound, obstacle.UnlockSound, "Data/Obstacles");
        wanted.Add(MissingArt::BoardSprite, obstacle.ItemName, "Data/Obstacles");
    }
    // The event castles of the schedule: their trophy pictures by month, their switcher button.
    const auto schedule = nlohmann::json::parse(Read(kAssets / "Data/EventSchedule.json"));
    for (const auto& [key, value] : schedule.items()) {
        if (key.starts_with("CastleEvent") && key.ends_with("Id")) {
            const std::string month = key.substr(11, key.size() - 13);
            wanted.Add(MissingArt::SceneSprite, "Castle" + month + "Finished", "Data/EventSchedule");
            wanted.Add(MissingArt::SceneSprite, "CastleInfoBack" + month, "Data/EventSchedule");
            wanted.Add(MissingArt::SceneSprite,
                       rw::castles::CastlesToggle::EventButtonSpritePrefix + std::to_string(value.get<int>()),
                       "Data/EventSchedule");
        }
    }
    for (auto reward : KnownValues<rw::profile::CastleCompletionRewardType>(0, 999)) {
        wanted.Add(MissingArt::SceneSprite, rw::castles::CastleProgress::GetCastleRewardSprite(reward),
                   "castle rewards");
    }
    // The reward pictures of the quests and of the reward windows (daily gift, slot machine,
    // the summary's chests).
    for (auto reward : KnownValues<rw::profile::QuestsSO::QuestReward>(0, 999)) {
        wanted.Add(MissingArt::SceneSprite, rw::profile::Quest::GetRewardSpriteName(reward), "quest rewards");
    }
    for (auto reward : KnownValues<rw::profile::DailyRewardType>(0, 999)) {
        wanted.Add(MissingArt::SceneSprite, rw::economy::RewardSpriteName(reward), "reward kinds");
    }
    // The zone buttons of the regular castles.
    for (int castle = 1; castle <= rw::profile::Consts::CASTLES_AMOUNT; ++castle) {
        for (const auto& [zone, suffix] : rw::castles::ZonesPanelScript::ZoneSprites) {
            wanted.Add(MissingArt::SceneSprite,
                       rw::castles::ZonesPanelScript::ButtonSpritePrefix + std::to_string(castle) +
                           std::string(suffix),
                       "castle zones");
        }
    }
    // The quests' reward pictures, and the pictures of the items they ask to collect.
    const std::function<void(const nlohmann::json&)> quest = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.contains("RewardSpriteID")) {
                wanted.Add(MissingArt::SceneSprite, node["RewardSpriteID"].get<std::string>(),
                           "Data/QuestsData");
            }
            using Requirement = rw::profile::QuestsSO::QuestRequirement;
            if (node.value("RequirementType", -1) == static_cast<int>(Requirement::CollectItems)) {
                const auto item = static_cast<rw::profile::ItemType>(node.value("ItemType", -1));
                wanted.Add(MissingArt::SceneSprite,
                           item == rw::profile::ItemType::None ? node.value("ItemName", "")
                                                               : rw::profile::EnumName(item),
                           "Data/QuestsData");
            }
        }
        if (node.is_structured()) {
            for (const auto& child : node) {
                quest(child);
            }
        }
    };
    quest(nlohmann::json::parse(Read(kAssets / "Data/QuestsData.json")));
    for (const std::string& name : rw::core::MusicManager::GameSoundNames()) {
        wanted.Add(MissingArt::Sound, name, "the game's sounds");
    }
    for (const std::string& name : rw::core::MusicManager::GameTrackNames()) {
        wanted.Add(MissingArt::Music, name, "the game's tracks");
    }
    // The components of the templates: lists of sounds ("...Sounds") and of sprites
    // ("...Sprites"), and frames "<framePrefix><n>" for n up to frameCount.
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Prefabs")) {
        pugi::xml_document doc;
        if (entry.path().extension() != ".xml" || !doc.load_file(entry.path().c_str())) {
            continue;
        }
        const std::string where = entry.path().lexically_relative(kAssets).generic_string();
        for (const pugi::xpath_node& node : doc.select_nodes("//component")) {
            for (const pugi::xml_attribute& attribute : node.node().attributes()) {
                const std::string_view name = attribute.name();
                const std::string_view kind = name.ends_with("Sounds")    ? MissingArt::Sound
                                              : name.ends_with("Sprites") ? MissingArt::SceneSprite
                                                                          : std::string_view();
                for (const std::string& value :
                     kind.empty() ? std::vector<std::string>{} : Split(attribute.value(), ",;")) {
                    IsAssetPath(value) ? wanted.AddPath(value, where) : wanted.Add(kind, value, where);
                }
            }
            const pugi::xml_attribute prefix = node.node().attribute("framePrefix");
            for (int n = 1; prefix && n <= node.node().attribute("frameCount").as_int(); ++n) {
                wanted.Add(MissingArt::SceneSprite, prefix.value() + std::to_string(n), where);
            }
        }
    }
}

class ArtInventory : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(kAssets);
    }
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

private:
    fs::path _savedRoot;
};

TEST_F(ArtInventory, EveryNameTheGameAsksForIsThereOrOnTheKnownMissingList) {
    const Inventory inventory = Inventory::Read();
    Wanted wanted;
    CollectDataPaths(wanted);
    CollectLayoutTemplates(wanted);
    CollectCodeNames(wanted);
    CollectBuiltNames(wanted);

    const std::set<std::string>& listed = rwtest::KnownMissingArt();
    std::set<std::string> missing;
    for (const auto& [entry, asked] : wanted.entries()) {
        if (!inventory.Has(asked.kind, asked.name)) {
            missing.insert(entry);
            EXPECT_TRUE(listed.contains(entry))
                << "missing art, not on tests/data/known_missing_art.txt: " << entry << " (asked by "
                << asked.where << ")";
        }
    }
    for (const std::string& entry : listed) {
        EXPECT_TRUE(missing.contains(entry))
            << "tests/data/known_missing_art.txt lists " << entry
            << ", which is there now or no longer asked for: take it off the list";
    }
}

// The lookups that give up go on with a stand-in, and say so once per name: the warning names
// the entry the list would hold.
TEST_F(ArtInventory, ALookupThatGivesUpWarnsOncePerName) {
    auto* cache = engine().CreateGameObject("cache")->AddComponent<rw::board::MatchPrefabsCache>(
        std::make_shared<rw::board::MatchPrefabsCacheSO>());
    const std::string animation = MissingArt::Entry(MissingArt::BoardAnimation, "NoSuchAnimation");
    const std::string sprite = MissingArt::Entry(MissingArt::SceneSprite, "no_such_picture");
    log.ExpectWarning(std::string(MissingArt::Prefix) + animation);
    log.ExpectWarning(std::string(MissingArt::Prefix) + sprite);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache->GetAnimation("NoSuchAnimation")->root().name, "NoSuchAnimation")
            << "the empty stand-in";
        EXPECT_TRUE(rw::ui::RewardWithCallback::SceneSprite("no_such_picture").IsValid())
            << "the labelled stand-in";
    }
    EXPECT_EQ(log.Count(animation), 1);
    EXPECT_EQ(log.Count(sprite), 1);
    EXPECT_EQ(MissingArt::EntryOf(std::string(MissingArt::Prefix) + animation), animation);
    EXPECT_FALSE(MissingArt::EntryOf("Texture not found, using a placeholder: Sprites/x"));
}

} // namespace
