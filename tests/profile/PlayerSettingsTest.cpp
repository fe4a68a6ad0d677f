/*
 * Drives the player profile through its whole life in the preference store: first start, upgrade,
 * damage, save, reset, sign-out and cloud adoption. Profile text is compressed JSON under one main
 * key, and the tests plant or read that text directly, so they check what is stored as well as
 * what is in memory. A restart is imitated by closing the store and loading through a new settings
 * object. Callbacks and fault hooks stand in for the cloud, the menu and failing writes. Because
 * the store and the log carry state from one step to the next, the looped tests empty both on each
 * pass, and hooks are removed before normal work goes on.
 */
#include "profile/PlayerSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "profile/GZipHelper.h"
#include "tests/support/Harness.h"

namespace {

using rw::profile::Consts;
using rw::profile::GZipHelper;
using rw::profile::ItemType;
using rw::profile::QuestsSO;
using Settings = rw::profile::PlayerSettings;
using Dialogues = std::vector<std::pair<int, bool>>;

// Key of the main profile text. The last good, unreadable and newer copies lie under separate keys
// named by Settings, so a test can damage this one alone.
const std::string SaveKey(Consts::APP_NAME);

// Four quest definitions: the first is finished (its dialogue was shown), the second is the
// current one and has a dialogue after finishing, the other two were never reached.
QuestsSO MakeQuests() {
    QuestsSO quests;
    // The order of the calls below matters: rebuilding CompletedQuests is expected to give the
    // quests that stand before the current one, here only QuestTitle_1.
    auto add = [&](QuestsSO::QuestName name, Consts::DialoguesNames dialogue, Consts::DialoguesNames after) {
        QuestsSO::Quest quest;
        quest.Name = name;
        quest.dialogue = dialogue;
        quest.dialogueAfterFinish = after;
        quests.Quests.push_back(quest);
    };
    using D = Consts::DialoguesNames;
    add(QuestsSO::QuestName::QuestTitle_1, D::QuestDialogue_1, D::none);
    // This is the quest that OldRecordJson names as current. Its after-finish dialogue is number
    // 18 there, which is why the upgrade touches the entries with 18.
    add(QuestsSO::QuestName::QuestTitle_2, D::QuestDialogue_2, D::QuestDialogue_5);
    add(QuestsSO::QuestName::QuestTitle_3, D::QuestDialogue_3, D::none);
    add(QuestsSO::QuestName::QuestTitle_4, D::QuestDialogue_4, D::none);
    return quests;
}

// A record as an older version wrote it: only some members, enumerations as numbers
// (QuestTitle_2 = 1, QuestDialogue_1 = 14, _3 = 16, _5 = 18, _48 = 61; 9999 is no dialogue).
std::string OldRecordJson(int structureVersion, int applicationVersion = 3) {
    // Dialogues 61 and 18 are repeated on purpose, with differing flags, so the results show which
    // occurrence an upgrade step changes. The unknown 9999 has to come through every load. Members
    // left out, such as the volumes, show that a partial record can still be read.
    return R"({"User":{"Name":"Ada","Gold":321,"LastExpiredCastleId":2,"CompletedQuests":[],
        "CurrentQuests":[{"QuestData":{"Name":1,"dialogue":15,"dialogueAfterFinish":18}}],
        "dialoguesSavingData":[{"dialogueName":14,"shown":true},{"dialogueName":61,"shown":false},
            {"dialogueName":9999,"shown":true},{"dialogueName":61,"shown":true},
            {"dialogueName":16,"shown":false},{"dialogueName":18,"shown":false},
            {"dialogueName":18,"shown":true},{"dialogueName":18,"shown":true}]},
        "LevelsInfo":{"keys":[7],"values":[{"LevelNumber":7,"FewestMoves":12}]},
        "ApplicationVersion":)" +
           std::to_string(applicationVersion) + R"(,"SaveTimeStamp":638000000000000000,"StructureVersion":)" +
           std::to_string(structureVersion) + "}";
}

// Flattens the entries to plain numbers and flags, keeping order and duplicates, so that a whole
// list can be compared at once and 9999 needs no enumerator.
Dialogues DialoguesOf(const rw::profile::UserData& user) {
    Dialogues out;
    for (const auto& d : user.dialoguesSavingData) {
        out.emplace_back(static_cast<int>(d.dialogueName), d.shown);
    }
    return out;
}

// An unreadable text marks the test as failed but still returns an empty record, so the caller's
// later checks run instead of dereferencing nothing.
rw::profile::StandaloneSavedData DecodeStored(const std::string& text) {
    std::string json;
    std::string error;
    auto record = Settings::Decode(text, json, error);
    EXPECT_TRUE(record) << error;
    return record ? std::move(*record) : rw::profile::StandaloneSavedData{};
}

// The fixture bears the same name as the class it tests, so inside these tests the real class has
// to be written as Settings.
class PlayerSettings : public rwtest::EngineTest {
protected:
    // A PlayerSettings as the next start of the game makes it: the store is read from its file.
    std::unique_ptr<Settings> Restart() {
        // Without closing, the load could be answered from the store still open in memory and
        // would prove nothing about the file.
        eng::Prefs::Close();
        auto settings = std::make_unique<Settings>();
        // Must be set before LoadLocal, because the upgrade looks up the quest definitions during
        // the load. With a null pointer it logs a warning and skips the rebuild.
        settings->questsData = &quests;
        settings->LoadLocal();
        return settings;
    }

    // Settings objects hold a plain pointer to this member, so they must not outlive the fixture.
    // As locals of the test bodies they are gone before it.
    QuestsSO quests = MakeQuests();
};

TEST_F(PlayerSettings, FirstStartStoresANewPlayerProfileAndLoadsItsDecodedCopy) {
    auto settings = Restart();
    EXPECT_TRUE(log.Contains(Settings::NoSavedSettingsText));
    ASSERT_TRUE(eng::Prefs::HasKey(SaveKey));
    EXPECT_EQ(eng::Prefs::GetInt(Settings::SettingsVersionKey), 4);

    const auto stored = DecodeStored(eng::Prefs::GetString(SaveKey));
    EXPECT_EQ(stored.User.Name, "Player");
    EXPECT_EQ(stored.StructureVersion, 4);
    EXPECT_EQ(stored.ApplicationVersion, 4);
    // An exact comparison works because the test clock stands still until a test advances it.
    EXPECT_EQ(stored.SaveTimeStamp, clock->Now().ticks);
    EXPECT_EQ(stored.User.LastSaveTime, stored.SaveTimeStamp);
    // Comparing the JSON forms covers every serialized member of the profile at once, in order,
    // without naming them here.
    EXPECT_EQ(nlohmann::ordered_json(settings->User), nlohmann::ordered_json(stored.User));
    EXPECT_EQ(eng::Prefs::GetString(Settings::LastGoodKey), eng::Prefs::GetString(SaveKey));

    // The next start loads it as it is.
    log.Clear();
    auto again = Restart();
    EXPECT_FALSE(log.Contains(Settings::NoSavedSettingsText));
    EXPECT_EQ(nlohmann::ordered_json(again->User), nlohmann::ordered_json(stored.User));
}

TEST_F(PlayerSettings, OlderStructuresAreUpgradedStepByStepInOneLoad) {
    const Dialogues all = {{14, true},  {61, false}, {9999, true}, {61, true},
                           {16, false}, {18, false}, {18, true},   {18, true}};
    // The first QuestDialogue_48 goes whatever its flag; the current quest's after-finish
    // dialogue loses its first shown flag.
    const Dialogues upgradedFrom1 = {{14, true},  {9999, true}, {61, true}, {16, false},
                                     {18, false}, {18, false},  {18, true}};
    // From structure 2 only the removal of the first 61 is still due. The entries with 18 keep
    // their flags, false, true, true, where an upgrade from 1 leaves false, false, true.
    const Dialogues upgradedFrom2 = {{14, true},  {9999, true}, {61, true}, {16, false},
                                     {18, false}, {18, true},   {18, true}};
    struct Case {
        int version;
        bool withQuests;
        size_t completed; // CompletedQuests rebuilt to [QuestTitle_1] or left empty
        Dialogues dialogues;
        // The record holds 2. Any load from structure 3 or lower ends with 6, while structure 4 is
        // current and keeps the 2.
        int lastExpiredCastle;
    };
    // Versions 0 and -5 are treated like 1. The last row has no quest definitions, so the step
    // from 1 to 2 changes nothing, yet the later steps still run: the first 61 goes and the castle
    // becomes 6.
    const Case cases[] = {
        {1, true, 1, upgradedFrom1, 6},  {0, true, 1, upgradedFrom1, 6}, {-5, true, 1, upgradedFrom1, 6},
        {2, true, 0, upgradedFrom2, 6},  {3, true, 0, all, 6},           {4, true, 0, all, 2},
        {1, false, 0, upgradedFrom2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        if (!c.withQuests) {
            log.ExpectWarning(std::string(Settings::NoQuestsDataText));
        }
        eng::Prefs::DeleteAll();
        // DeleteAll has also removed the last good copy and the settings version, so the load has
        // nothing but this text to go by.
        eng::Prefs::SetString(SaveKey, GZipHelper::Compress(OldRecordJson(c.version)));
        eng::Prefs::Close();
        // Built by hand instead of through Restart, which would always supply the quest
        // definitions.
        Settings settings;
        settings.questsData = c.withQuests ? &quests : nullptr;
        settings.LoadLocal();

        EXPECT_EQ(settings.User.Name, "Ada");
        EXPECT_EQ(settings.User.Gold, 321);
        // Stops the test on a wrong size, since the next check reads element 0.
        ASSERT_EQ(settings.User.CompletedQuests.size(), c.completed);
        if (c.completed) {
            EXPECT_EQ(settings.User.CompletedQuests[0], QuestsSO::QuestName::QuestTitle_1);
        }
        EXPECT_EQ(DialoguesOf(settings.User), c.dialogues);
        EXPECT_EQ(settings.User.LastExpiredCastleId, c.lastExpiredCastle);
        ASSERT_EQ(settings.LevelsInfo.Count(), 1);
        EXPECT_EQ(settings.LevelsInfo[7].FewestMoves, 12);
        // The rebuild announces itself in the log, so this tells a list that was rebuilt from one
        // that merely happens to match. It relies on the log being cleared after each case.
        EXPECT_EQ(log.Contains(Settings::CreateCompletedQuestsText), c.completed > 0);
        log.Clear();
    }
}

TEST_F(PlayerSettings, NewerApplicationRecordLoadsUnchangedAndIsKeptBeforeTheFirstSave) {
    log.ExpectError(std::string(Settings::NewerVersionText));
    // Structure 7 and application 5 both lie above the current 4.
    const std::string newer = GZipHelper::Compress(OldRecordJson(7, 5));
    eng::Prefs::SetString(SaveKey, newer);
    auto settings = Restart();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, Settings::NewerVersionText));
    EXPECT_EQ(settings->User.Name, "Ada");
    EXPECT_EQ(settings->User.LastExpiredCastleId, 2);
    EXPECT_EQ(DialoguesOf(settings->User).size(), 8u);
    EXPECT_TRUE(settings->User.CompletedQuests.empty());
    // Loading alone writes nothing: the stored text stays as it was, and the copy under NewerKey
    // is made only when a save is about to replace it.
    EXPECT_EQ(eng::Prefs::GetString(SaveKey), newer);
    EXPECT_FALSE(eng::Prefs::HasKey(Settings::NewerKey));

    settings->User.Gold = 5;
    settings->Save();
    // The second save finds a text of the current version under the main key. It must not copy
    // that over the newer record kept by the first save.
    settings->Save();
    EXPECT_EQ(eng::Prefs::GetString(Settings::NewerKey), newer);
    EXPECT_EQ(DecodeStored(eng::Prefs::GetString(SaveKey)).ApplicationVersion, 4);
}

TEST_F(PlayerSettings, UnreadableSaveFallsBackToTheLastGoodCopyAndIsKept) {
    log.ExpectError(std::string(Settings::ParseErrorText));
    log.ExpectWarning(std::string(Settings::UsingLastGoodText));
    // Gives back the raw compressed bytes, so they can be cut and encoded again. The result is
    // valid Base64 whose content ends too early, which makes decompression fail and not the Base64
    // step.
    auto payload = GZipHelper::Base64Decode(GZipHelper::Compress("{\"User\":{}}"));
    // Each text gets one stage further or fails in another way: Base64, JSON syntax, the shape of
    // the record, and the compressed data.
    const std::string cases[] = {
        "not Base64!",
        GZipHelper::Compress("{\"User\":"),              // cut JSON
        GZipHelper::Compress("[1,2]"),                   // not a record
        GZipHelper::Base64Encode(payload.substr(0, 12)), // cut gzip
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad);
        eng::Prefs::DeleteAll();
        {
            // Saving once without a load is enough to fill both the main key and the last good
            // copy. Only the main key is damaged afterwards.
            Settings first;
            first.AddUser("Ada");
            first.User.Gold = 50;
            first.Save();
        }
        eng::Prefs::SetString("SystemLanguage", "German");
        eng::Prefs::SetString(SaveKey, bad);

        auto settings = Restart();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, Settings::ParseErrorText));
        EXPECT_EQ(settings->User.Name, "Ada");
        EXPECT_EQ(settings->User.Gold, 50);
        EXPECT_EQ(eng::Prefs::GetString(Settings::UnreadableKey), bad);
        // Other preferences survive as long as a last good copy can be used. They are cleared only
        // when a new profile has to be made.
        EXPECT_EQ(eng::Prefs::GetString("SystemLanguage"), "German");
        // The next save puts a readable text back under both keys.
        settings->Save();
        EXPECT_EQ(DecodeStored(eng::Prefs::GetString(SaveKey)).User.Gold, 50);
        EXPECT_EQ(eng::Prefs::GetString(Settings::LastGoodKey), eng::Prefs::GetString(SaveKey));
        log.Clear();
    }

    // A save key deleted on its own is no first start while the last good copy is there.
    eng::Prefs::DeleteKey(Settings::UnreadableKey);
    eng::Prefs::DeleteKey(SaveKey);
    auto settings = Restart();
    EXPECT_FALSE(log.Contains(Settings::NoSavedSettingsText));
    EXPECT_EQ(settings->User.Name, "Ada");
    EXPECT_FALSE(eng::Prefs::HasKey(Settings::UnreadableKey));
}

TEST_F(PlayerSettings, WhenBothCopiesAreUnreadableANewProfileIsMadeAndTheTextKept) {
    log.ExpectError(std::string(Settings::ParseErrorText));
    log.ExpectError(std::string(Settings::LastGoodParseErrorText));
    log.ExpectWarning(std::string(Settings::LoadErrorText));
    // The second round has no last good copy at all, which must end the same way as a damaged one.
    for (bool withLastGood : {true, false}) {
        SCOPED_TRACE(withLastGood);
        eng::Prefs::DeleteAll();
        eng::Prefs::SetString(SaveKey, "AAAA////");
        if (withLastGood) {
            eng::Prefs::SetString(Settings::LastGoodKey, "@@@@");
        }
        eng::Prefs::SetString("SystemLanguage", "German");
        eng::Prefs::SetInt("GDPRAccepted", 1);

        auto settings = Restart();
        EXPECT_TRUE(log.Contains(Settings::LoadErrorText));
        EXPECT_EQ(settings->User.Name, "Player");
        // Making a new profile over an unreadable one clears the other preferences too, language
        // and consent included. Only the unreadable main text is carried across, as the check on
        // UnreadableKey shows.
        EXPECT_FALSE(eng::Prefs::HasKey("SystemLanguage"));
        EXPECT_FALSE(eng::Prefs::HasKey("GDPRAccepted"));
        EXPECT_EQ(eng::Prefs::GetString(Settings::UnreadableKey), "AAAA////");

        // Saved and loaded again, the new profile stands; the kept text is still there.
        settings->Save();
        auto again = Restart();
        EXPECT_EQ(again->User.Name, "Player");
        EXPECT_EQ(eng::Prefs::GetString(Settings::UnreadableKey), "AAAA////");
        log.Clear();
    }
}

TEST_F(PlayerSettings, ADamagedOrUnwritableStoreKeepsTheProfileConsentAndLanguage) {
    {
        auto first = Restart();
        first->User.Gold = 77;
        eng::Prefs::SetString("SystemLanguage", "German");
        eng::Prefs::SetInt("GDPRAccepted", 1);
        first->Save();
    }
    const std::filesystem::path file = eng::Prefs::Path();
    // The steps below overwrite and read this path, so an empty one has to end the test here.
    ASSERT_FALSE(file.empty());
    auto expectKept = [](const Settings& settings, int gold, const char* where) {
        EXPECT_EQ(settings.User.Gold, gold) << where;
        EXPECT_EQ(eng::Prefs::GetString("SystemLanguage"), "German") << where;
        EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1) << where;
    };

    // The store's file is damaged: its backup brings the last good save back.
    log.ExpectError(std::string(eng::Prefs::CorruptText));
    log.ExpectWarning(std::string(eng::Prefs::RestoredText));
    // The store is closed before its file is overwritten, so the damage is done to a finished file
    // and the next start has to read it.
    eng::Prefs::Close();
    log.Clear();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Restart opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a store";
    auto restored = Restart();
    EXPECT_FALSE(log.Contains(Settings::NoSavedSettingsText));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, eng::Prefs::RestoredText));
    expectKept(*restored, 77, "restored");

    // The folder cannot be written: the stored profile is read and the game plays on.
    log.ExpectError(std::string(eng::Prefs::OpenFailedText));
    log.ExpectWarning(std::string(eng::Prefs::ReadOnlyText));
    // A new value, 78 instead of 77, shows that the later start reads this save and not the
    // earlier state brought back from the backup.
    restored->User.Gold = 78;
    restored->Save();
    eng::Prefs::Close();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    log.Clear();
    // A hook that returns true makes that stage fail. Only opening is refused here, so the store
    // falls back to reading without writing.
    eng::Prefs::SetFaultHook([](std::string_view stage) { return stage == eng::Prefs::StageOpen; });
    auto readOnly = Restart();
    EXPECT_FALSE(log.Contains(Settings::NoSavedSettingsText));
    EXPECT_FALSE(eng::Prefs::IsPersistent());
    expectKept(*readOnly, 78, "read without writing");
    readOnly->User.Gold = 500;
    bool saved = false;
    // In this mode a save still reports success, because the in-memory store accepts it. The 500
    // never reaches the disk, which the byte comparison below confirms.
    readOnly->Save([&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved) << "play goes on in memory";
    eng::Prefs::Close();
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), bytes);
    // The hook belongs to the store and not to this test's objects, so it would keep refusing to
    // open if it were left in place.
    eng::Prefs::SetFaultHook(nullptr);
}

TEST_F(PlayerSettings, ResetSettingsDeletesEveryKeyWithTheCopies) {
    auto settings = Restart();
    // A normal first start does not create these two keys. They are planted so that all five keys
    // exist before the reset.
    for (auto key : {Settings::UnreadableKey, Settings::NewerKey}) {
        eng::Prefs::SetString(key, "kept");
    }
    settings->User.Gold = 99;
    settings->ResetSettings();
    for (std::string_view key : {std::string_view(SaveKey), Settings::SettingsVersionKey,
                                 Settings::LastGoodKey, Settings::UnreadableKey, Settings::NewerKey}) {
        EXPECT_FALSE(eng::Prefs::HasKey(key)) << key;
    }
    // The reset leaves a fresh profile in memory but does not store it, since the main key was
    // just found missing.
    EXPECT_EQ(settings->User.Name, "Player");
    EXPECT_EQ(settings->User.Gold, 0);
}

TEST_F(PlayerSettings, LastSaveTimeStaysFrozenWhileLoggedInAndMovesAfterSignOut) {
    auto settings = Restart();
    bool loggedIn = true;
    std::vector<int64_t> uploaded;
    // The callback reads the local flag by reference, so changing loggedIn later acts as the
    // sign-out.
    settings->isPlayerDataLoggedIn = [&] { return loggedIn; };
    settings->saveUserDataToCloud = [&](const rw::profile::StandaloneSavedData& r) {
        uploaded.push_back(r.SaveTimeStamp);
    };
    const int64_t before = settings->User.LastSaveTime;

    clock->Advance(60);
    bool reported = false;
    settings->Save([&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    EXPECT_TRUE(settings->User.isLoggedIn);
    // While logged in, the record's own SaveTimeStamp moves on with each save, as the upload below
    // shows, but the time inside the profile stays at its value from before.
    EXPECT_EQ(settings->User.LastSaveTime, before);
    EXPECT_EQ(DecodeStored(eng::Prefs::GetString(SaveKey)).User.LastSaveTime, before);
    ASSERT_EQ(uploaded.size(), 1u);
    EXPECT_EQ(uploaded[0], clock->Now().ticks);

    loggedIn = false;
    clock->Advance(60);
    // This call saves by itself: the stored text already carries the new time, and with the player
    // signed out no second upload follows.
    settings->OnLogoutSaveUpdate();
    EXPECT_FALSE(settings->User.isLoggedIn);
    EXPECT_EQ(settings->User.LastSaveTime, clock->Now().ticks);
    EXPECT_EQ(DecodeStored(eng::Prefs::GetString(SaveKey)).User.LastSaveTime, clock->Now().ticks);
    EXPECT_EQ(uploaded.size(), 1u);
    EXPECT_TRUE(log.Contains(Settings::NotLoggedText));
}

TEST_F(PlayerSettings, ItemsNeededTakeCollectTasksUpToTheDrawnQuota) {
    log.ExpectWarning(std::string(Settings::UnknownItemTypeText) + "9999");
    Settings settings;
    settings.AddUser("Ada");
    using R = QuestsSO::QuestRequirement;
    auto task = [](R type, ItemType item, int amount, int current, bool completed = false) {
        QuestsSO::QuestRequiredTask t;
        t.RequirementType = type;
        t.ItemType = item;
        t.Amount = amount;
        t.CurrentAmount = current;
        t.Completed = completed;
        return t;
    };
    auto quest = [](std::vector<QuestsSO::QuestRequiredTask> tasks) {
        rw::profile::Quest q;
        q.QuestData.Requirements = std::move(tasks);
        return q;
    };
    // What counts is Amount minus CurrentAmount, added up in list order. Bandage needs 3 - 2 = 1
    // and Dagger 1, making 2; the second Bandage makes 3. With a quota of 2 the taking stops
    // before that second Bandage, with 3 it stops before Rune. Scroll would fit either quota on
    // its own, but the running sum has already passed it.
    settings.User.CurrentQuests = {
        quest({task(R::CompleteLevels, ItemType::Quest_Wire, 5, 0)}),    // not a collect quest
        quest({task(R::CollectItems, static_cast<ItemType>(9999), 1, 0), // unknown: left out
               task(R::CollectItems, ItemType::Quest_Bandage, 3, 2),
               task(R::CollectItems, ItemType::Quest_Horn, 9, 0, true), // completed
               task(R::CollectItems, ItemType::Quest_Dagger, 1, 0),
               task(R::CollectItems, ItemType::Quest_Bandage, 1, 0),
               task(R::CollectItems, ItemType::Quest_Rune, 5, 0), // sum 8: stops here
               task(R::CollectItems, ItemType::Quest_Mask, 1, 1)}),
        quest({task(R::CollectItems, ItemType::Quest_Scroll, 1, 0)}), // the sum carries over
    };
    EXPECT_TRUE(settings.GetItemsNeeded().empty()); // no board: quota 0

    settings.User.MatchBoardData = std::make_shared<rw::profile::MatchLevelData>();
    // Two areas on the board give a quota of 2 or 3.
    settings.User.MatchBoardData->AreaData.Set(0, {});
    settings.User.MatchBoardData->AreaData.Set(1, {});
    using Needed = std::map<ItemType, int>;
    const Needed quota2 = {{ItemType::Quest_Bandage, 1}, {ItemType::Quest_Dagger, 1}};
    const Needed quota3 = {{ItemType::Quest_Bandage, 2}, {ItemType::Quest_Dagger, 1}};
    std::set<int> seen;
    // The quota is drawn anew on each call, so repeated calls are needed to see both values. Each
    // result must match one of the two maps exactly.
    for (int i = 0; i < 40; ++i) {
        Needed needed = settings.GetItemsNeeded();
        ASSERT_TRUE(needed == quota2 || needed == quota3);
        seen.insert(needed == quota2 ? 2 : 3);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PlayerSettings, CloudAdoptionRepairsTheProfileRunsItsHooksInOrderAndDoesNotSave) {
    auto settings = Restart();
    // Only the user part of the record is adopted below, so this local level entry must still be
    // there afterwards.
    settings->LevelsInfo.Set(3, {});
    const std::string storedBefore = eng::Prefs::GetString(SaveKey);
    std::vector<std::string> calls;
    settings->clearBoardDependencies = [&] { calls.push_back("board"); };
    // Both volumes used below are exact binary fractions, so their text with six decimals is
    // certain.
    settings->applyMusicVolume = [&](float v) { calls.push_back("music " + std::to_string(v)); };
    settings->applySoundVolume = [&](float v) { calls.push_back("sound " + std::to_string(v)); };
    settings->endCloudSync = [&] { calls.push_back("sync"); };
    settings->changeToMainMenu = [&] { calls.push_back("menu"); };

    // The record is already at structure 4, so the changes checked below come from the adoption
    // itself and not from a version upgrade.
    auto remote = DecodeStored(GZipHelper::Compress(OldRecordJson(4))).User;
    remote.MusicVolume = 0.5f;
    remote.SoundVolume = 0.25f;
    settings->RewriteCustomUserData(remote);

    EXPECT_EQ(calls, (std::vector<std::string>{"board", "music 0.500000", "sound 0.250000", "sync", "menu"}));
    EXPECT_EQ(settings->User.Name, "Ada");
    ASSERT_EQ(settings->User.CompletedQuests.size(), 1u);
    // Index 6 is the first shown entry for 18 in the unshortened list. Finding it cleared there
    // also shows that the earlier entries with 61 were not removed, which would have moved it to
    // index 5.
    EXPECT_EQ(DialoguesOf(settings->User)[6], std::make_pair(18, false));
    EXPECT_EQ(settings->LevelsInfo.Count(), 1);
    EXPECT_EQ(eng::Prefs::GetString(SaveKey), storedBefore);
}

// A save that fails at one of its steps reports false, reaches no cloud, and leaves a store
// that the next start loads as the old profile or the new one.
TEST_F(PlayerSettings, InterruptedSaveLeavesTheOldOrTheNewProfile) {
    log.ExpectError(std::string(Settings::SaveFailedText));
    log.ExpectError(std::string(eng::Prefs::WriteFailedText));
    struct Case {
        std::string what;
        std::string_view step;  // a step of saveFaultHook, or empty
        int transaction;        // else the nth preference write of the save fails...
        std::string_view stage; // ...at this stage
        int expectedGold;
    };
    // A failure while encoding comes before any write, so the old gold of 1 stays. By the flush
    // step the new profile is already stored, so the next start finds 2 although the save reported
    // failure.
    std::vector<Case> cases = {
        {"encode", Settings::StepEncode, 0, {}, 1},
        {"flush", Settings::StepFlush, 0, {}, 2},
    };
    // Writes of a save: the profile, the settings version, the last good copy.
    const int goldAfter[] = {1, 2, 2};
    for (int n = 1; n <= 3; ++n) {
        for (auto stage : {eng::Prefs::StageBegin, eng::Prefs::StageWrite, eng::Prefs::StageCommit}) {
            cases.push_back({"store, write " + std::to_string(n) + " at " + std::string(stage),
                             {},
                             n,
                             stage,
                             goldAfter[n - 1]});
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Prefs::DeleteAll();
        auto settings = Restart();
        settings->User.Gold = 1;
        settings->Save();

        settings->User.Gold = 2;
        // With the player logged in and an uploader set, a successful save would upload, so a
        // count of 0 shows that the failure held it back.
        settings->isPlayerDataLoggedIn = [] { return true; };
        int uploads = 0;
        settings->saveUserDataToCloud = [&](const rw::profile::StandaloneSavedData&) { ++uploads; };
        settings->saveFaultHook = [&](std::string_view step) { return step == c.step; };
        int writes = 0;
        eng::Prefs::SetFaultHook([&](std::string_view stage) {
            // Counting at the start of each write gives its later stages the same number, so a
            // case can pick, say, the commit of write 2.
            if (stage == eng::Prefs::StageBegin) {
                ++writes;
            }
            return writes == c.transaction && stage == c.stage;
        });
        bool reported = true;
        settings->Save([&](bool ok) { reported = ok; });
        // Removed before the restart, so the next load meets a working store and sees only what
        // the failed save left behind.
        eng::Prefs::SetFaultHook(nullptr);
        EXPECT_FALSE(reported);
        EXPECT_EQ(uploads, 0);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, Settings::SaveFailedText));

        log.Clear();
        auto next = Restart();
        EXPECT_FALSE(log.Contains(Settings::NoSavedSettingsText));
        EXPECT_FALSE(log.Contains(eng::LogLevel::Error, Settings::ParseErrorText));
        EXPECT_EQ(next->User.Name, "Player");
        EXPECT_EQ(next->User.Gold, c.expectedGold);
    }
}

} // namespace

namespace {

// Counts events. The event refers to the listener by address, so it must stay subscribed only
// while the object lives.
struct VolumeListener {
    int raised = 0;
    void OnVolume(const rw::core::EventDataPtr&) { ++raised; }
};

TEST_F(PlayerSettings, VolumeSettersStoreAndOnlySoundRaisesItsEvent) {
    auto settings = Restart();
    VolumeListener listener;
    rw::core::EventManager::OnSoundVolumeChangedEvent +=
        rw::core::MethodContainer(&listener, &VolumeListener::OnVolume);
    // A value no volume setter is given here, so a hook that was never called would show up in the
    // last check.
    float appliedSound = -1;
    settings->applySoundVolume = [&](float v) { appliedSound = v; };
    settings->SetMusicVolume(0.2f);
    EXPECT_EQ(listener.raised, 0);
    settings->SetSoundVolume(0.3f);
    EXPECT_EQ(listener.raised, 1);
    EXPECT_FLOAT_EQ(settings->User.SoundVolume, 0.3f);
    EXPECT_FLOAT_EQ(settings->User.MusicVolume, 0.2f);
    EXPECT_FLOAT_EQ(appliedSound, 0.3f);
    // The event is static and outlives the local listener. A second container with the same object
    // and method serves to find and remove the first.
    rw::core::EventManager::OnSoundVolumeChangedEvent -=
        rw::core::MethodContainer(&listener, &VolumeListener::OnVolume);
}

} // namespace
