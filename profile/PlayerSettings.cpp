/*
 * Turns the live profile into one compressed JSON text and back, and keeps side copies so that one
 * bad text does not cost the player's progress. On the way in, LoadLocal decodes the main key or
 * else the last good copy, and LoadSettingsFromSavedData upgrades the record and moves it into
 * User and LevelsInfo. On the way out, Save builds a record from these two members, stores it, and
 * only then offers it to the cloud writer. _newerText joins the two paths: a load fills it, and
 * the next save must store it before the main key is overwritten.
 */
#include "profile/PlayerSettings.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "profile/GZipHelper.h"
#include "core/EventManager.h"

namespace rw::profile {

namespace {

// A step of a save that did not happen; the message names it.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a false result into a SaveError, so the remaining steps of Save are skipped and its catch
// logs the reason.
void Require(bool ok, std::string_view what) {
    if (!ok) {
        throw SaveError(std::string(what));
    }
}

// The pointer leads into questsData.Quests, so it is good only while that vector stays unchanged;
// null when the name is not listed.
const QuestsSO::Quest* FindDefinition(const QuestsSO& questsData, QuestsSO::QuestName name) {
    for (const QuestsSO::Quest& definition : questsData.Quests) {
        if (definition.Name == name) {
            return &definition;
        }
    }
    return nullptr;
}

// The keys a new store cannot do without, copied beside it after each good save: the save
// itself (the last good text, as it stands under the save key then), its version, and the
// player's consent and language, so that a damaged store does not ask them again.
void WriteStoreBackup() {
    static const std::string_view kKeys[] = {Consts::APP_NAME, PlayerSettings::SettingsVersionKey,
                                             rw::core::KorvaneAdsManager::GDPRAcceptedKey,
                                             rw::core::Localer::SystemLanguageKey};
    eng::Prefs::WriteBackup(kKeys);
}

} // namespace

// An unwired hook counts as logged out; calling an empty std::function would throw.
bool PlayerSettings::IsLoggedIn() const {
    return isPlayerDataLoggedIn && isPlayerDataLoggedIn();
}

// Unpacking, parsing and conversion errors all end as nullopt with the reason in error. The json
// argument is filled before parsing, so it can hold text even when the result is absent.
std::optional<StandaloneSavedData> PlayerSettings::Decode(const std::string& text, std::string& json,
                                                          std::string& error) {
    try {
        json = GZipHelper::Decompress(text);
        auto parsed = nlohmann::ordered_json::parse(json);
        return parsed.get<StandaloneSavedData>();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void PlayerSettings::LoadLocal() {
    const std::string key(Consts::APP_NAME);
    // A store that has lost the main key but still holds the last good copy is no first start; it
    // goes on to the recovery below.
    if (!eng::Prefs::HasKey(key) && !eng::Prefs::HasKey(LastGoodKey)) {
        eng::Log::Info(NoSavedSettingsText);
        // The reset comes first because Save writes whatever User and LevelsInfo hold. Save calls
        // back before it returns, so the nested LoadLocal runs inside this call and now finds the
        // key. If the save fails, the fresh profile simply stays in memory.
        ResetKeepingCopies();
        // The second pass decodes what was just written, so the live profile is its decoded copy.
        Save([this](bool success) {
            if (success) {
                LoadLocal();
            } else {
                eng::Log::Error(SaveFailedCallbackText);
            }
        });
        return;
    }

    std::string text = eng::Prefs::GetString(key);
    std::string json;
    std::string error;
    std::optional<StandaloneSavedData> record;
    if (eng::Prefs::HasKey(key)) {
        record = Decode(text, json, error);
    } else {
        error = "the key is missing";
    }
    const std::string lastGood = eng::Prefs::GetString(LastGoodKey);
    if (record) {
        // Skips a write when the copy already matches, as it does after an undisturbed save.
        if (lastGood != text) {
            eng::Prefs::SetString(LastGoodKey, text);
        }
        WriteStoreBackup();
    } else {
        eng::Log::Error(std::string(ParseErrorText) + error);
        // With the main key missing there is nothing to set aside, and an earlier unreadable copy
        // must not be replaced.
        if (eng::Prefs::HasKey(key)) {
            eng::Prefs::SetString(UnreadableKey, text);
        }
        // A copy equal to the text that just failed would fail again, so it is not decoded a
        // second time.
        if (eng::Prefs::HasKey(LastGoodKey) && lastGood != text) {
            std::string lastGoodError;
            // Also replaces json with the copy's own JSON, so the text passed on belongs to the
            // record passed on.
            record = Decode(lastGood, json, lastGoodError);
            if (record) {
                eng::Log::Warning(UsingLastGoodText);
                // Keeps text in step with the record, since the version check below may store it
                // as the newer save.
                text = lastGood;
            } else {
                eng::Log::Error(std::string(LastGoodParseErrorText) + lastGoodError);
            }
        }
    }
    // Must run before the record is moved away by the call that follows.
    if (record && record->ApplicationVersion > Consts::APP_VERSION) {
        _newerText = text;
    }
    LoadSettingsFromSavedData(std::move(record), json);
}

void PlayerSettings::LoadSettingsFromSavedData(std::optional<StandaloneSavedData> sData,
                                               const std::string& decompressedJSON) {
    // The fresh profile exists only in memory after this; nothing is written until the next Save.
    if (!sData) {
        ResetKeepingCopies();
        eng::Log::Warning(LoadErrorText);
        return;
    }
    if (sData->ApplicationVersion > Consts::APP_VERSION) {
        eng::Log::Error(NewerVersionText);
    }
    // Each pass makes one upgrade step, and each step must raise StructureVersion. A record at 2
    // loses one dialogue entry and becomes 3, then gets its castle id and becomes 4. Raising the
    // constant needs a new branch in UpgradeSavedData, or this loop would not end.
    while (sData->StructureVersion < Consts::SETTINGS_STRUCTURE_VERSION) {
        UpgradeSavedData(*sData, decompressedJSON);
    }
    User = std::move(sData->User);
    LevelsInfo = std::move(sData->LevelsInfo);
}

void PlayerSettings::UpgradeSavedData(StandaloneSavedData& data, const std::string& /*strData*/) {
    UserData& profile = data.User;
    if (data.StructureVersion <= 0) {
        data.StructureVersion = 1;
    } else if (data.StructureVersion == 1) {
        // The list comes first: it reads shown flags that the dialogue check may clear.
        CreateCompletedQuestsList(profile, questsData);
        CheckCurrentQuestsDialogues(profile, questsData);
        data.StructureVersion = 2;
    } else if (data.StructureVersion == 2) {
        auto& dialogues = profile.dialoguesSavingData;
        for (auto it = dialogues.begin(); it != dialogues.end(); ++it) {
            if (it->dialogueName == Consts::DialoguesNames::QuestDialogue_48) {
                // The erase invalidates the iterator, so the loop has to stop here; only the first
                // matching entry is removed.
                dialogues.erase(it);
                break;
            }
        }
        data.StructureVersion = 3;
    } else if (data.StructureVersion == 3) {
        profile.LastExpiredCastleId = Consts::CASTLES_AMOUNT - 1;
        data.StructureVersion = 4;
    }
}

// Rebuilds the list from other evidence: a quest counts as completed when it is not current and
// its dialogue was shown. A list that already has entries is left alone, so repeated calls do no
// harm to it.
void PlayerSettings::CreateCompletedQuestsList(UserData& profile, const QuestsSO* questsData) {
    if (!profile.CompletedQuests.empty()) {
        return;
    }
    if (!questsData) {
        eng::Log::Warning(std::string(NoQuestsDataText) + "the completed quests list is not rebuilt.");
        return;
    }
    eng::Log::Info(CreateCompletedQuestsText);
    std::vector<QuestsSO::QuestName> completed;
    for (const QuestsSO::Quest& definition : questsData->Quests) {
        bool current = false;
        for (const Quest& quest : profile.CurrentQuests) {
            if (quest.QuestData.Name == definition.Name) {
                current = true;
                break;
            }
        }
        // Being current outweighs a shown dialogue, so a running quest never enters the list.
        if (current) {
            continue;
        }
        for (const DialoguesSavingData& dialogue : profile.dialoguesSavingData) {
            if (dialogue.dialogueName == definition.dialogue && dialogue.shown) {
                completed.push_back(definition.Name);
                break;
            }
        }
    }
    profile.CompletedQuests = std::move(completed);
}

// Marks the dialogue after each current quest as not shown. Quests without a definition or without
// such a dialogue are passed over.
void PlayerSettings::CheckCurrentQuestsDialogues(UserData& profile, const QuestsSO* questsData) {
    if (!questsData) {
        eng::Log::Warning(std::string(NoQuestsDataText) + "the dialogues of current quests are not checked.");
        return;
    }
    for (const Quest& quest : profile.CurrentQuests) {
        const QuestsSO::Quest* definition = FindDefinition(*questsData, quest.QuestData.Name);
        if (!definition || definition->dialogueAfterFinish == Consts::DialoguesNames::none) {
            continue;
        }
        for (DialoguesSavingData& dialogue : profile.dialoguesSavingData) {
            if (dialogue.dialogueName == definition->dialogueAfterFinish && dialogue.shown) {
                dialogue.shown = false;
                break;
            }
        }
    }
}

// Failures inside the try end in the log and a false result, not in an exception for the caller.
// The cloud writer and the callback run outside it, so what they throw does reach the caller.
void PlayerSettings::Save(const std::function<void(bool)>& callback, bool /*isExitSave*/, bool /*force*/) {
    bool saved = false;
    std::optional<StandaloneSavedData> record;
    try {
        record.emplace();
        const bool loggedIn = IsLoggedIn();
        if (loggedIn) {
            // Save only raises this flag; OnLogoutSaveUpdate lowers it. It is set before the time
            // check below, which depends on it.
            User.isLoggedIn = true;
        }
        // Frozen while logged in: the cloud comparison matches this time against the cloud's.
        if (!User.isLoggedIn) {
            User.LastSaveTime = record->SaveTimeStamp;
        }
        // Copied after the flag and time are updated, so the stored profile carries both. Those
        // changes stay in User even if a later step fails.
        record->User = User;
        record->LevelsInfo = LevelsInfo;
        record->ApplicationVersion = Consts::APP_VERSION;
        record->StructureVersion = Consts::SETTINGS_STRUCTURE_VERSION;

        Require(!(saveFaultHook && saveFaultHook(StepEncode)), "encode: injected fault");
        const std::string text = GZipHelper::Compress(nlohmann::ordered_json(*record).dump());

        // Each write below is its own transaction, ordered so that a failure anywhere leaves
        // a store that loads as the old profile or the new one.
        if (!_newerText.empty()) {
            // Has to succeed before the main key is replaced. The member is cleared only
            // afterwards, so a failed attempt is repeated by the next save.
            Require(eng::Prefs::SetString(NewerKey, _newerText), "store: keeping the newer save");
            _newerText.clear();
        }
        Require(eng::Prefs::SetString(Consts::APP_NAME, text), "store");
        Require(eng::Prefs::SetInt(SettingsVersionKey, Consts::APP_VERSION), "store: settings version");
        Require(!(saveFaultHook && saveFaultHook(StepFlush)) && eng::Prefs::Save(), "flush");
        // Written only after the flush. A failure here still reports false, although the main key
        // already holds the new text.
        Require(eng::Prefs::SetString(LastGoodKey, text), "store: last good copy");
        // Set before the backup, so an exception from that copy is logged but leaves the save
        // counted as good.
        saved = true;
        // A copy beyond the store's own; the save stands without it (its failure is logged).
        WriteStoreBackup();
    } catch (const std::exception& e) {
        eng::Log::Error(std::string(SaveFailedText) + e.what());
    }
    _lastSaveFailed = !saved;

    if (saved) {
        if (IsLoggedIn()) {
            if (saveUserDataToCloud) {
                saveUserDataToCloud(*record);
            }
        } else {
            eng::Log::Info(NotLoggedText);
        }
    }
    if (callback) {
        callback(saved);
    }
}

// Store and memory are both reset, but nothing is saved; the store stays empty until the next
// Save.
void PlayerSettings::ResetSettings() {
    eng::Prefs::DeleteAll();
    ResetProfile();
}

void PlayerSettings::ResetProfile() {
    // Otherwise the next save would write the dropped text back under NewerKey.
    _newerText.clear();
    LevelsInfo.Clear();
    AddUser("Player");
    ChangeUser("Player");
}

void PlayerSettings::ResetKeepingCopies() {
    // The kept copies may be all that is left of the player's progress, so they survive the
    // reset within the same transaction that deletes the rest.
    static constexpr std::string_view kKeep[] = {UnreadableKey, NewerKey};
    // LastGoodKey is not on the list: when LoadLocal ends up here, that copy is either missing or
    // unreadable too.
    eng::Prefs::DeleteAllExcept(kKeep);
    ResetProfile();
}

void PlayerSettings::AddUser(const std::string& name) {
    UserData user;
    user.Name = name;
    user.SetDefaults();
    User = std::move(user);
}

// The setters write back the values User already has; the point is to pass them to the music and
// sound hooks.
void PlayerSettings::ChangeUser(const std::string& name) {
    User.Name = name;
    SetMusicVolume(User.MusicVolume);
    SetSoundVolume(User.SoundVolume);
}

void PlayerSettings::ChangeUserName(const std::string& name) {
    User.Name = name;
    Save();
}

void PlayerSettings::OnLogoutSaveUpdate() {
    if (User.isLoggedIn) {
        // Lowered before Save, so the save stamps LastSaveTime again. The player-data client must
        // already report logged out, or Save would raise the flag once more.
        User.isLoggedIn = false;
        Save();
    }
}

void PlayerSettings::RewriteCustomUserData(UserData remoteUserData) {
    if (clearBoardDependencies) {
        clearBoardDependencies();
    }
    // Read before the move below replaces the whole profile.
    const std::string oldName = User.Name;
    User = std::move(remoteUserData);
    // The same two repairs, in the same order, as the upgrade from structure 1.
    CreateCompletedQuestsList(User, questsData);
    CheckCurrentQuestsDialogues(User, questsData);
    eng::Log::Info(eng::Cat("SETTINGS: Old user name: ", oldName, ", remote user name: ", User.Name));
    ChangeUser(User.Name);
    // Raised after the repairs and the volume changes, so a listener that reads User sees the
    // adopted profile in its final state.
    rw::core::EventManager::Current().CallOnUserChangedEvent(nullptr);
    if (endCloudSync) {
        endCloudSync();
    }
    if (changeToMainMenu) {
        changeToMainMenu();
    }
}

void PlayerSettings::SetMusicVolume(float value) {
    User.MusicVolume = value;
    if (applyMusicVolume) {
        applyMusicVolume(value);
    }
}

void PlayerSettings::SetSoundVolume(float value) {
    User.SoundVolume = value;
    if (applySoundVolume) {
        applySoundVolume(value);
    }
    rw::core::EventManager::Current().CallOnSoundVolumeChangedEvent(nullptr);
}

void PlayerSettings::SetVoiceVolume(float value) {
    User.VoiceVolume = value;
}

void PlayerSettings::SetAmbientVolume(float value) {
    User.AmbientVolume = value;
}

void PlayerSettings::SetTutorials(bool value) {
    User.Tutorials = value;
}

// Adds up what the collect quests still lack, up to a random quota tied to the board's size. With
// 4 areas the quota is 4 to 7, as the upper bound is excluded; without board data it is drawn from
// 0 areas.
std::map<ItemType, int> PlayerSettings::GetItemsNeeded() const {
    const int areas = User.MatchBoardData ? User.MatchBoardData->AreaData.Count() : 0;
    const int quota = eng::Random::Rules().Range(areas, 2 * areas);
    std::map<ItemType, int> needed;
    int sum = 0;
    for (const Quest& quest : User.CurrentQuests) {
        const auto& tasks = quest.QuestData.Requirements;
        // The first task decides for the whole quest.
        if (tasks.empty() || tasks.front().RequirementType != QuestsSO::QuestRequirement::CollectItems) {
            continue;
        }
        for (const QuestsSO::QuestRequiredTask& task : tasks) {
            if (task.Completed) {
                continue;
            }
            if (!IsKnown(task.ItemType)) {
                eng::Log::Warning(
                    eng::Cat(UnknownItemTypeText, static_cast<int>(task.ItemType), " left out."));
                continue;
            }
            const int remaining = task.Amount - task.CurrentAmount;
            // The sum runs on across quests and is not reduced when a task is refused. With a
            // quota of 6 and tasks lacking 3 and 4, the first is taken, the second makes 7 and
            // ends this quest, and a later task lacking 2 makes 9 and is refused too.
            sum += remaining;
            if (sum > quota) {
                break;
            }
            // Quests that want the same item type share one entry, so their amounts add up.
            needed[task.ItemType] += remaining;
        }
    }
    return needed;
}

} // namespace rw::profile
