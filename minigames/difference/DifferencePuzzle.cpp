/*
 * Reads the level file and keeps the puzzle's state as plain data. Parsing yields a whole file, or
 * logs an error and yields nothing. A load copies the level's picture and draws one hidden copy
 * per item; after that `Tap` checks the copy and hands its name to `OnClickItem`, which does the
 * counting. The two lists in `_items` and the picture's own items share one index, and
 * `_completed` closes the puzzle until a restart or a load.
 */
#include "minigames/difference/DifferencePuzzle.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace rw::minigames {

namespace {

float ReadNumber(const nlohmann::json& j) {
    // `get<float>` would accept true as 1, so the type is tested first.
    if (!j.is_number()) {
        throw std::runtime_error("a number was expected");
    }
    return j.get<float>();
}

void ReadPair(const nlohmann::json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2) {
        throw std::runtime_error("a pair is not [a, b]");
    }
    a = ReadNumber(j[0]);
    b = ReadNumber(j[1]);
}

DifferencePicture ReadPicture(const nlohmann::json& j) {
    DifferencePicture picture;
    picture.Name = j.at("Name").get<std::string>();
    picture.Background = j.at("Background").get<std::string>();
    for (const auto& item : j.at("Items")) {
        DifferenceItemData data;
        data.Name = item.at("Name").get<std::string>();
        // Without a `Sprite` entry the item's name serves as the sprite name too. The other keys
        // are required: `at` throws for a missing one, which fails the whole file.
        data.Sprite = item.value("Sprite", data.Name);
        const auto& rect = item.at("Rect");
        if (!rect.is_array() || rect.size() != 4) {
            throw std::runtime_error("item '" + data.Name + "' has no [x, y, w, h] rectangle");
        }
        data.Rect = {ReadNumber(rect[0]), ReadNumber(rect[1]), ReadNumber(rect[2]), ReadNumber(rect[3])};
        picture.Items.push_back(std::move(data));
    }
    return picture;
}

} // namespace

std::optional<DifferenceLevelsFile> ParseDifferenceLevels(const std::string& text, const std::string& source) {
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        DifferenceLevelsFile file;
        ReadPair(root.at("PictureSize"), file.PictureWidth, file.PictureHeight);
        const auto& poses = root.at("PicturesPoses");
        if (!poses.is_array() || poses.size() != 2) {
            throw std::runtime_error("PicturesPoses does not hold two positions");
        }
        for (size_t p = 0; p < 2; ++p) {
            ReadPair(poses[p], file.PicturesPoses[p][0], file.PicturesPoses[p][1]);
        }
        for (const auto& level : root.at("DifferenceLevels")) {
            // A null entry still takes a slot, since the index is the level number: in [A, null,
            // C] level 2 must remain C.
            if (level.is_null()) {
                file.DifferenceLevels.emplace_back();
            } else {
                file.DifferenceLevels.push_back(ReadPicture(level));
            }
        }
        return file;
    } catch (const std::exception& e) {
        eng::Log::Error(eng::Cat("Difference levels '", source, "' could not be read: ", e.what()));
        return std::nullopt;
    }
}

void DifferencePuzzle::ReloadFromData(const std::vector<std::optional<DifferencePicture>>& levels, int level,
                                      eng::Random& random) {
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        return;
    }
    _items[0].clear();
    _items[1].clear();
    _picture = levels[static_cast<size_t>(level)];
    // The range check has shown that `levels` is not empty, so `front` is valid. If level 0 is
    // null as well, `_picture` stays empty and taps find nothing.
    if (!_picture) {
        _picture = levels.front();
    }
    if (_picture) {
        for (auto& list : _items) {
            for (const DifferenceItemData& data : _picture->Items) {
                list.push_back(DifferenceItem{data.Name});
            }
        }
        for (size_t k = 0; k < _items[0].size(); ++k) {
            // One draw per item, in item order, so a stream in the same state gives the same
            // layout. A draw of 1 hides the left copy, otherwise the right one.
            const int r = random.Range(0, 2);
            DifferenceItem& hidden = _items[r == 1 ? 0 : 1][k];
            hidden._invisible = true;
            hidden.Alpha = 0.0f;
        }
        _allItemsCount = static_cast<int>(_items[0].size());
        _itemsFounded = 0;
    }
    _completed = false;
    _skipped = false;
}

std::optional<DifferenceFind> DifferencePuzzle::Tap(int picture, int index) {
    if (_completed || picture < 0 || picture > 1 || index < 0 ||
        static_cast<size_t>(index) >= _items[picture].size()) {
        return std::nullopt;
    }
    DifferenceItem& item = _items[picture][static_cast<size_t>(index)];
    if (!item._active) {
        return std::nullopt;
    }
    item._active = false;
    return OnClickItem(item.AName);
}

// Takes the first item with the name and does not test `_active`: callers must refuse taps on a
// found item beforehand, as `Tap` and the board's buttons do, or it would be counted again.
std::optional<DifferenceFind> DifferencePuzzle::OnClickItem(const std::string& itemName) {
    if (_completed || !_picture) {
        return std::nullopt;
    }
    for (size_t k = 0; k < _items[0].size(); ++k) {
        if (_items[0][k].AName != itemName) {
            continue;
        }
        DifferenceFind find;
        find.item = static_cast<int>(k);
        find.picture = _items[0][k]._invisible ? 1 : 0;
        const DifferenceRect& rect = _picture->Items[k].Rect;
        // The centre is in the file's units, from the top-left corner with y down: {10, 20, 40,
        // 60} gives (30, 50).
        find.effectX = rect.x + rect.w / 2.0f;
        find.effectY = rect.y + rect.h / 2.0f;
        for (auto& list : _items) {
            list[k]._active = false;
            if (!list[k]._invisible) {
                list[k].Alpha = 0.0f;
            }
        }
        find.itemsFounded = ++_itemsFounded;
        if (_itemsFounded == _allItemsCount) {
            _completed = true;
            find.won = true;
        }
        return find;
    }
    return std::nullopt;
}

void DifferencePuzzle::RestartMinigame() {
    _itemsFounded = 0;
    for (auto& list : _items) {
        for (DifferenceItem& item : list) {
            item._active = true;
            if (!item._invisible) {
                item.Alpha = 1.0f;
            }
        }
    }
    _completed = false;
    _skipped = false;
}

// The counter is left alone, so after two of five finds it still reads "2 / 5".
void DifferencePuzzle::SkipMinigame() {
    _skipped = true;
    _completed = true;
}

std::string DifferencePuzzle::CounterText() const { return eng::Cat(_itemsFounded, " / ", _allItemsCount); }

} // namespace rw::minigames
