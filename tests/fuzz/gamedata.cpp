// The game-data tables: one input is offered as every table file at once (the XML tables and
// the JSON records alike), so a mutation of any table's seed reaches each reader. A table that
// is not of its kind is refused with a logged error, which is no finding.

#include "profile/GameData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Assets.h"
#include "tests/fuzz/FuzzSupport.h"

using rw::profile::GameData;

namespace {

// Every table path points at the one input file, so an input is written once.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path input = [] {
        namespace fs = std::filesystem;
        const fs::path file = rwfuzz::AssetRoot() / "input";
        rwfuzz::WriteAsset("input", "");
        for (std::string_view table :
             {GameData::ShopItemsPath, GameData::IntroOutroPath, GameData::PowerUpsPath,
              GameData::SplinesPath, GameData::ItemsPath, GameData::FakePointsPath, GameData::MoreGamesPath,
              GameData::BalancePath, GameData::TestLevelsPath, GameData::QuestsPath}) {
            const fs::path link = rwfuzz::AssetRoot() / table;
            fs::create_directories(link.parent_path());
            std::error_code ec;
            fs::create_symlink(file, link, ec);
            if (ec) {
                rwfuzz::Broken("cannot link a table to the input");
            }
        }
        return file;
    }();
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    InputFile();
    rwfuzz::WriteAsset("input", rwfuzz::Text(data, size));
    GameData tables;
    tables.Load();
    // The lookups the board and the shop make first.
    for (int level : {0, 1, 2, 1000}) {
        for (bool tested : {false, true}) {
            (void)tables.GetScoresForLevel(level, tested);
            (void)tables.GetMovesForLevel(level, tested);
        }
    }
    return 0;
}
