/*
 * Picks a level's balance row by position, or by a draw once the index leaves the table, and finds
 * test rows by their id. GetLevel works through the caller's LevelChoice: it reads the row drawn
 * earlier and leaves a new draw and the request to drop the saved level there.
 */
#include "profile/Match3Balance.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

namespace rw::profile {

const Match3BalanceData* Match3Balance::RowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(dataArray.size())) {
        return nullptr;
    }
    return &dataArray[static_cast<size_t>(index)];
}

std::optional<Match3BalanceData> Match3Balance::GetLevel(int index, LevelChoice& player,
                                                         eng::Random& random) const {
    // The kept number is itself a 0-based index, and 0 can mean none because draws start at 15. A
    // kept number past the table's end falls through to a new draw.
    if (player.RandomLevelNumber > 0 && player.IsCurrentLevelSaved) {
        index = player.RandomLevelNumber;
    } else {
        player.RandomLevelNumber = 0;
    }
    if (const Match3BalanceData* row = RowAt(index)) {
        return *row;
    }
    const int count = static_cast<int>(dataArray.size());
    // With exactly 15 rows, a draw from 15 up to but not including 15 would be empty, so at least
    // 16 are needed.
    if (TUTOR_LEVELS_AMOUNT >= count) {
        eng::Log::Error(eng::Cat(AvailableLevelsText, count));
        return std::nullopt;
    }
    player.RandomLevelNumber = random.Range(TUTOR_LEVELS_AMOUNT, count);
    // The index is outside the table here and the draw inside it, so the two differ and a saved
    // level is dropped.
    if (index != player.RandomLevelNumber && player.IsCurrentLevelSaved) {
        player.ClearSavedLevel = true;
    }
    return dataArray[static_cast<size_t>(player.RandomLevelNumber)];
}

const Match3BalanceData* Match3TestLevelsData::GetLevelById(int id) const {
    auto it =
        std::find_if(dataArray.begin(), dataArray.end(), [id](const auto& row) { return row.levelid == id; });
    return it == dataArray.end() ? nullptr : &*it;
}

const Match3BalanceData* Match3TestLevelsData::GetABTestLevel(int id, std::string_view abTestingLevels,
                                                              bool abExperimentActive) const {
    // An empty list wins over the experiment flag.
    if (abTestingLevels.empty()) {
        return nullptr;
    }
    std::vector<int> levels = GetNumbersListFromString(abTestingLevels);
    if (abExperimentActive || std::find(levels.begin(), levels.end(), id) != levels.end()) {
        return GetLevelById(id);
    }
    return nullptr;
}

std::vector<int> Match3TestLevelsData::GetNumbersListFromString(std::string_view text) {
    std::vector<int> numbers;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        int value = 0;
        // Only digits are passed in, so "-5" yields 5. A run too large for int fails here, and i
        // still moves past it.
        auto result = std::from_chars(text.data() + i, text.data() + end, value);
        if (result.ec == std::errc() && result.ptr == text.data() + end) {
            numbers.push_back(value);
        }
        i = end;
    }
    return numbers;
}

} // namespace rw::profile
