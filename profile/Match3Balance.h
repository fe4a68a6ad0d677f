#pragma once
// The level balance table (one row per level: map file, move limit, target score, mirroring)
// and the test-level table (rows under A/B test, found by level id). Both are data assets,
// read once at start by GameData and not changed while the game runs.
//
// The row choice reads and changes a little of the player's profile (the drawn row, the level
// in progress). The table does not reach into the profile: the caller passes that state in a
// LevelChoice and applies what comes back, so the tables stay plain data.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "engine/core/Random.h"

namespace rw::profile {

struct Match3BalanceData {
    int levelid = 0;
    std::string filename; // the level map's file name under "Levels/"
    int moves = 0;        // the move limit before any adjustment
    int score = 0;        // the target score
    bool flipped = false; // played mirrored left to right
    std::string levelorigin;
    std::string comments;
    RW_FIELDS(levelid, filename, moves, score, flipped, levelorigin, comments)

    Match3BalanceData() = default;
    Match3BalanceData(int levelid_, std::string filename_, int moves_, int score_, bool flipped_,
                      std::string levelorigin_, std::string comments_)
        : levelid(levelid_), filename(std::move(filename_)), moves(moves_), score(score_), flipped(flipped_),
          levelorigin(std::move(levelorigin_)), comments(std::move(comments_)) {}

    int Levelid() const { return levelid; }
    const std::string& Filename() const { return filename; }
    int Moves() const { return moves; }
    int Score() const { return score; }
    bool Flipped() const { return flipped; }
    const std::string& Levelorigin() const { return levelorigin; }
    const std::string& Comments() const { return comments; }
};

class Match3Balance {
public:
    // The tutorial levels: a level beyond the table is never played on one of these maps.
    static constexpr int TUTOR_LEVELS_AMOUNT = 15;
    static constexpr std::string_view AvailableLevelsText = "Available levels count: "; // error

    // The profile's side of a row choice: filled in by the caller, read back after GetLevel.
    struct LevelChoice {
        int RandomLevelNumber = 0;        // the drawn row, 0 for none; kept by the profile
        bool IsCurrentLevelSaved = false; // a level is saved in progress
        bool ClearSavedLevel = false;     // out: the caller must drop the level in progress
    };

    std::string SheetName;
    std::string WorksheetName;
    std::string SpreadsheetID;                // an editor import setting; the game never reads it
    std::vector<Match3BalanceData> dataArray; // index = level number - 1
    RW_FIELDS(SheetName, WorksheetName, SpreadsheetID, dataArray)

    // The row for a 0-based index. While a drawn row is kept for a level in progress, that row
    // is used, so a restored level gets the same map. An index past the table draws a row
    // from the first non-tutorial one to the last and keeps it in RandomLevelNumber (dropping
    // a level in progress of another row). A table of no more than the tutorial levels cannot
    // supply such a row: error logged, none returned.
    std::optional<Match3BalanceData> GetLevel(int index, LevelChoice& player,
                                              eng::Random& random = eng::Random::Rules()) const;

    // The row at a 0-based index, or none.
    const Match3BalanceData* RowAt(int index) const;
};

class Match3TestLevelsData {
public:
    std::vector<Match3BalanceData> dataArray; // any order, found by levelid
    RW_FIELDS(dataArray)

    // The first row whose levelid is the id, or null.
    const Match3BalanceData* GetLevelById(int id) const;

    // The test row for a level: none while no levels are under test (an empty list text);
    // otherwise the row of that id when the list names the level or the player takes part in
    // the experiment.
    const Match3BalanceData* GetABTestLevel(int id, std::string_view abTestingLevels,
                                            bool abExperimentActive) const;

    // Every maximal run of decimal digits, in order, as one number ("12, 40;41" gives 12, 40,
    // 41). A run too long for an int names no level and is left out.
    static std::vector<int> GetNumbersListFromString(std::string_view text);
};

} // namespace rw::profile
