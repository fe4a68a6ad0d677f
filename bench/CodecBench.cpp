/*
 * Times the save codec and bare zlib in both directions over one generated profile. All four
 * benchmarks take their input from ProfileJson, and the two decompressing ones first pack it
 * themselves, outside the timed loop. Report gives them the same byte count, so their throughput
 * figures can be compared directly.
 */
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>
#include <zlib.h>

#include "profile/GZipHelper.h"
#include "profile/StandaloneSavedData.h"

// The stored-text codec against plain zlib on the same bytes: the codec adds the count, the
// gzip wrapper's CRC and Base64 around deflate, and should stay within 1.5 times zlib alone.

namespace {

using rw::profile::Consts;
using rw::profile::GZipHelper;
using rw::profile::QuestsSO;

// A late-game profile: many quests, every dialogue, seven castles with their elements.
const std::string& ProfileJson() {
    // Built on the first call and kept for the whole run. Each benchmark asks for it before its
    // loop, so building it is never timed.
    static const std::string json = [] {
        rw::profile::StandaloneSavedData record;
        rw::profile::UserData& user = record.User;
        user.Name = "Bench";
        user.SetDefaults();
        for (int i = 0; i < 16; ++i) {
            rw::profile::Quest quest;
            quest.QuestData.Name = static_cast<QuestsSO::QuestName>(i);
            quest.QuestData.Description =
                "Collect the pieces of the old map and bring them to the castle " + std::to_string(i);
            quest.QuestData.RewardSpriteID = "quest_reward_" + std::to_string(i);
            for (int t = 0; t < 3; ++t) {
                QuestsSO::QuestRequiredTask task;
                task.RequirementType = QuestsSO::QuestRequirement::CollectItems;
                // i + t is at most 17, so the item types run from 100 to 117 and neighbouring
                // quests share some of them.
                task.ItemType = static_cast<rw::profile::ItemType>(100 + (i + t) % 29);
                task.ItemName = "Quest item " + std::to_string(t);
                task.Amount = 5 + t;
                task.CurrentAmount = t;
                quest.QuestData.Requirements.push_back(task);
            }
            user.CurrentQuests.push_back(quest);
        }
        // Carries on where the current quests stop at 15, so no quest is both current and
        // completed.
        for (int i = 16; i < 64; ++i) {
            user.CompletedQuests.push_back(static_cast<QuestsSO::QuestName>(i));
        }
        // Starts at 1, leaving out the entry with value 0. Every third dialogue gets false, so the
        // flags are mixed.
        for (int d = 1; d < Consts::DialoguesNamesCount; ++d) {
            user.dialoguesSavingData.push_back({static_cast<Consts::DialoguesNames>(d), d % 3 != 0});
        }
        for (int c = 0; c < Consts::CASTLES_AMOUNT; ++c) {
            rw::profile::CastleData castle;
            castle.Id = c;
            for (int e = 0; e < 24; ++e) {
                castle.upgradesStates.push_back(
                    {"castle_" + std::to_string(c) + "_element_" + std::to_string(e),
                     rw::profile::CastleData::UpgradeState::ElementState::finished});
            }
            user.CastlesData.push_back(castle);
        }
        for (int level = 1; level <= 40; ++level) {
            rw::profile::MatchLevelInfo info;
            info.LevelNumber = level;
            // Runs from 10 to 16: level 6 gives 16 and level 7 is back at 10.
            info.FewestMoves = 10 + level % 7;
            record.LevelsInfo.Set(level, info);
        }
        record.ApplicationVersion = Consts::APP_VERSION;
        record.StructureVersion = Consts::SETTINGS_STRUCTURE_VERSION;
        // ordered_json keeps the fields in the order they were written instead of sorting them by
        // name, which affects the exact bytes being compressed.
        return nlohmann::ordered_json(record).dump();
    }();
    return json;
}

void Report(benchmark::State& state) {
    // Counts the size of the plain JSON in both directions, not the packed size, so a better
    // compression ratio does not look like lower speed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ProfileJson().size()));
    state.counters["json_bytes"] = static_cast<double>(ProfileJson().size());
}

void BM_CodecCompress(benchmark::State& state) {
    const std::string& json = ProfileJson();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GZipHelper::Compress(json));
    }
    Report(state);
}

void BM_CodecDecompress(benchmark::State& state) {
    const std::string stored = GZipHelper::Compress(ProfileJson());
    for (auto _ : state) {
        benchmark::DoNotOptimize(GZipHelper::Decompress(stored));
    }
    // Set beside json_bytes, this shows how much the stored text shrinks.
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
    Report(state);
}

void BM_ZlibDeflate(benchmark::State& state) {
    const std::string& json = ProfileJson();
    // compressBound is zlib's worst case for this input length, so the output always fits and one
    // buffer can serve every iteration.
    std::string out(compressBound(json.size()), '\0');
    for (auto _ : state) {
        // size goes in as the buffer's capacity and comes out as the packed length, so it must be
        // reset on each pass; otherwise the next call would see only the last result's length as
        // room.
        uLongf size = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(json.data()),
                  json.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void BM_ZlibInflate(benchmark::State& state) {
    const std::string& json = ProfileJson();
    std::string packed(compressBound(json.size()), '\0');
    uLongf packedSize = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(json.data()), json.size(), Z_DEFAULT_COMPRESSION);
    // zlib's uncompress needs to be given enough room beforehand; here the exact length is known
    // from the source JSON.
    std::string out(json.size(), '\0');
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packedSize);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

// Registered in pairs, so each codec result is listed directly above its zlib counterpart.
BENCHMARK(BM_CodecCompress);
BENCHMARK(BM_ZlibDeflate);
BENCHMARK(BM_CodecDecompress);
BENCHMARK(BM_ZlibInflate);

} // namespace
