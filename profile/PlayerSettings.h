#pragma once
// The player's current profile and its local save.
//
// One PlayerSettings lives for the whole run (the root object owns it). The profile is saved
// whole, as a StandaloneSavedData in the stored text format of GZipHelper, under the key
// "Runewick" of the preference store; older structures are upgraded step by step on load.
//
// Where this class is stricter than a plain "load, else start over":
//   a. An unreadable save is never destroyed. Every successful save, and every load that
//      found a readable save, leaves a copy of that text under LastGoodKey. When "Runewick"
//      cannot be read, its text is kept under UnreadableKey (for recovery by hand) and the
//      last good copy is loaded; only when that fails too is a new profile made, and the
//      reset that makes it keeps UnreadableKey and NewerKey (so does the reset of a first
//      start). ResetSettings itself (account deletion) still deletes every key.
//   b. Save reports failure: an encoding, store or flush error is caught and logged, nothing
//      is handed to the cloud writer, and the callback gets false. True means every write of
//      the save happened.
//   c. A record written by a newer application is loaded unchanged, and its stored text is
//      kept under NewerKey before the first save replaces it.
//   d. Stored enumeration values are only compared, never used as an index; a quest task of
//      an item type the game does not know is left out of GetItemsNeeded, so the board never
//      looks one up.
//   e. A save interrupted at any step (encode, store, flush) leaves a store that loads as the
//      old or the new profile: each preference write is its own transaction, "Runewick" is
//      only written with a complete text, and LastGoodKey is only written after it.
//   f. After each good save, and each load that found "Runewick" readable, the good text is
//      also copied with the settings version, consent and language to the preference store's
//      backup file (eng::Prefs::WriteBackup), which the store restores from when its own file
//      is damaged or cannot be used. A failed copy is logged; the save still stands.
//
// Hooks: the services this class talks to belong to later subsystems (the player-data client,
// music, the scene flow, the board), so they are std::function members that do nothing until
// the root object wires them. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "profile/MatchLevelInfo.h"
#include "profile/QuestsSO.h"
#include "profile/StandaloneSavedData.h"
#include "profile/UserData.h"

namespace rw::profile {

class PlayerSettings {
public:
    // Preference keys. The first two are the save format; the other three hold copies that
    // the game only ever writes, so a player's data can be recovered by hand.
    static constexpr std::string_view SettingsVersionKey = "SettingsVersion";
    // The text of the last save known to be readable.
    static constexpr std::string_view LastGoodKey = "Runewick.lastgood";
    // The text of the last "Runewick" that could not be read.
    static constexpr std::string_view UnreadableKey = "Runewick.unreadable";
    // The text of a save from a newer application, kept before this one overwrites it.
    static constexpr std::string_view NewerKey = "Runewick.newer";

    // Log texts.
    static constexpr std::string_view NoSavedSettingsText =
        "SETTINGS: No saved settings found. Creating new settings.";
    static constexpr std::string_view ParseErrorText =
        "SETTING: Error parsing local saved settings object.\n";
    static constexpr std::string_view LoadErrorText =
        "SETTINGS: Error loading StandaloneSavedData, creating new settings.";
    static constexpr std::string_view NewerVersionText =
        "New version avialable. Please update the application.";
    static constexpr std::string_view NotLoggedText = "NOt Logged";
    static constexpr std::string_view CreateCompletedQuestsText = "Create new completed quests data";
    static constexpr std::string_view SaveFailedCallbackText = "Success=false";
    // "SETTINGS: Save failed: <reason>" (error)
    static constexpr std::string_view SaveFailedText = "SETTINGS: Save failed: ";
    // LoadErrorText is a warning, NoSavedSettingsText and CreateCompletedQuestsText are info,
    // the others errors unless said.
    // "SETTINGS: Loading the last good copy of the saved settings." (warning)
    static constexpr std::string_view UsingLastGoodText =
        "SETTINGS: Loading the last good copy of the saved settings.";
    // "SETTING: Error parsing the last good copy of the saved settings.\n<reason>" (error)
    static constexpr std::string_view LastGoodParseErrorText =
        "SETTING: Error parsing the last good copy of the saved settings.\n";
    // "SETTINGS: No quests data; <rule> skipped." (warning)
    static constexpr std::string_view NoQuestsDataText = "SETTINGS: No quests data; ";
    // "SETTINGS: Quest task of unknown item type <n> left out." (warning)
    static constexpr std::string_view UnknownItemTypeText = "SETTINGS: Quest task of unknown item type ";

    // Steps of a save offered to saveFaultHook.
    static constexpr std::string_view StepEncode = "encode";
    static constexpr std::string_view StepFlush = "flush";

    // The current profile; replaced on load, reset and cloud adoption.
    UserData User;
    // Level number to a level file's summary; only what an older save brought.
    DictLevelsInfo LevelsInfo;

    // The quests data asset, set by the owner once the game data is loaded. Without it the
    // quest repairs of the upgrade and of cloud adoption log and do nothing.
    const QuestsSO* questsData = nullptr;

    // The player-data client: whether it is logged in, and the cloud writer a save hands its
    // record to while it is (the writer itself skips the upload during a cloud sync).
    std::function<bool()> isPlayerDataLoggedIn;
    std::function<void(const StandaloneSavedData&)> saveUserDataToCloud;
    // Music: the new music volume for both music players, the new sound volume for the sound
    // player.
    std::function<void(float)> applyMusicVolume;
    std::function<void(float)> applySoundVolume;
    // Cloud adoption: first step (clears the match manager's dependencies when the current
    // scene is the board), the end of the cloud sync (Syncing false), and last step (change
    // to the main menu).
    std::function<void()> clearBoardDependencies;
    std::function<void()> endCloudSync;
    std::function<void()> changeToMainMenu;
    // Tests only: returns true to make that step of the next saves fail (StepEncode,
    // StepFlush); faults of the store step come from eng::Prefs::SetFaultHook.
    std::function<bool(std::string_view step)> saveFaultHook;

    // Loads the profile at start; makes and saves a new one when there is none.
    void LoadLocal();
    // Writes the profile locally and, when logged in, hands the record to the cloud writer.
    // The callback (optional) gets whether the local write happened; it is called before
    // Save returns. isExitSave and force have no effect.
    void Save(const std::function<void(bool)>& callback = nullptr, bool isExitSave = false,
              bool force = false);
    // Whether the last save's local write failed (a full disk, say): the player's progress
    // since the last good save is then only in memory, and the menu tells them so. Every save
    // tries the whole profile again, so the first one after space returns keeps it all.
    bool LastSaveFailed() const { return _lastSaveFailed; }
    // Adopts a decoded record (absent: a new profile); decompressedJSON goes to the upgrade.
    void LoadSettingsFromSavedData(std::optional<StandaloneSavedData> sData,
                                   const std::string& decompressedJSON);
    // One upgrade step, chosen by data.StructureVersion.
    void UpgradeSavedData(StandaloneSavedData& data, const std::string& strData);
    // Deletes every preference and makes a new profile named "Player".
    void ResetSettings();
    void AddUser(const std::string& name);
    void ChangeUser(const std::string& name);
    void ChangeUserName(const std::string& name);
    void OnLogoutSaveUpdate();
    // Adopts the profile fetched from the cloud (the joined UserDataNoLevel); not saved here.
    void RewriteCustomUserData(UserData remoteUserData);

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void SetVoiceVolume(float value);
    void SetAmbientVolume(float value);
    void SetTutorials(bool value);

    // The quest items the board should hide in the level being started, by item type.
    std::map<ItemType, int> GetItemsNeeded() const;

    // The profile repairs used by the upgrade and by cloud adoption (the cloud component's
    // operations of the same names are these). Without quests data they log and change nothing.
    static void CreateCompletedQuestsList(UserData& profile, const QuestsSO* questsData);
    static void CheckCurrentQuestsDialogues(UserData& profile, const QuestsSO* questsData);

    // Reads a stored text as a record; nullopt with the reason when it is unreadable.
    static std::optional<StandaloneSavedData> Decode(const std::string& text, std::string& json,
                                                     std::string& error);

private:
    bool IsLoggedIn() const;
    // The reset after a missing or unreadable save: like ResetSettings, but the copies under
    // UnreadableKey and NewerKey survive it.
    void ResetKeepingCopies();
    void ResetProfile();
    // The text of a newer application's save loaded this run, until a save has kept it.
    std::string _newerText;
    bool _lastSaveFailed = false;
};

} // namespace rw::profile
