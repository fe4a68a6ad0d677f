#pragma once
// The dialogue director: made once per visit to the main-menu scene by the main menu (object
// "DialoguesController"), it loads the dialogue asset, remembers in the profile which dialogues
// were shown, picks the dialogue due as the second link of the start-up chain, plays dialogues
// that others ask for by name (the castle, quests, tutorials) and, when a dialogue's window has
// hidden, hands out what belongs to the dialogue's start type and releases the chain.
//
// The chain link: Handle loads the asset on the first run of the visit and runs the level check
// (ChooseByLevel); when nothing is due the flag is set at once, so the chain goes straight on.
// Later runs of the chain in the same visit hand over with the flag the first run left.
//
// A name missing from the asset is never started: StartDialogue logs it, releases the chain
// as if nothing were due and answers false, so the caller can go on without the dialogue. A
// dialogue is marked shown when it ends, not when it starts.
//
// Lifetime: a component of the main-menu scene; it registers as GameManager's
// dialoguesController in Awake, subscribes OnEventCastleChange there and drops every
// subscription in OnDestroy. Delayed calls and pop-up callbacks are bound to its object. Main
// thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "meta/DialoguesData.h"

namespace rw::profile {
class UserData;
}

namespace rw::meta {

class HelperWindowUIController;
class SimpleDialogueWindow;

class DialoguesController : public eng::Component, public rw::core::IChainHandler {
public:
    // Error: the profile could not be saved after a dialogue ended.
    static constexpr std::string_view DialogueSaveFailedText = "The profile could not be saved after a dialogue";
    using StartType = DialoguesData::DialoguesPlayingStartType;

    static constexpr std::string_view HandlingText = "DialoguesController is handling";
    // "Dialogue <name> is not in the dialogues asset; not started" (warning)
    static constexpr std::string_view UnknownDialogueText = "is not in the dialogues asset; not started";
    // "The dialogue with name <name>has already been contained into the player data" (info)
    static constexpr std::string_view AlreadyShownText = "has already been contained into the player data";
    // "Dialogue window template missing: <name> not shown" (warning)
    static constexpr std::string_view NoWindowText = "Dialogue window template missing: ";
    static constexpr std::string_view WindowTemplate = "SimpleDialogueWindow";
    static constexpr std::string_view EventRewardTemplate = "EventCastleRewardPopup";
    static constexpr std::string_view HelperWindowTemplate = "HelperWindowPrefab";
    // The release waits for the window's slide: SHOW_TWEEN_TIME + 0.1 s.
    static constexpr float ReleaseDelay = 0.45f;

    // What the level check found due; the director then plays or prompts it.
    struct LevelChoice {
        enum class Kind {
            Nothing,
            After5Levels,
            BeforeCastle,
            Expiration,
            NoEventCastles,
            EventCastleIntro,
            AfterLevel,
            DonkeyIntro
        };
        Kind kind = Kind::Nothing;
        DialoguesNames name = DialoguesNames::none;
    };

    // The level check on a profile and the asset's dialogues (in asset order). It changes the
    // profile as the rules say: the before-castle level and the expiry flag are consumed, and
    // AfterLevel dialogues looked at get an unshown saved entry.
    static LevelChoice ChooseByLevel(rw::profile::UserData& player,
                                     const std::vector<DialoguesData>& dialogues, int eventCastlesStartLevel,
                                     int64_t nowTicks);
    // The introduction of the newest castle to build, or none.
    static DialoguesNames GetBeforeCastleDialogueName(const rw::profile::UserData& player);
    static int GetSpecificDialogueLevel(DialoguesNames name, int eventCastlesStartLevel);
    // True when the profile holds the dialogue as shown; with addNew a name without entry gets
    // an unshown one.
    static bool IsShown(rw::profile::UserData& player, DialoguesNames name, bool addNew);
    // The month's intro is known, unshown, an event runs now and its castle exists.
    static bool IsAvailableEventCastleDialog(rw::profile::UserData& player, int64_t nowTicks);
    // "CastleIntro" + the running event's month, or none.
    static DialoguesNames GetEventCastleIntroDialogue(const rw::profile::UserData& player, int64_t nowTicks);

    rw::core::ChainLinkState link;
    eng::Handle<SimpleDialogueWindow> simpleDialogueWindow;
    // The donkey's pop-up, made on first use in the visit.
    eng::Handle<HelperWindowUIController> helperWindow;
    DialoguesSOData dialoguesSOData;
    bool startedByLevelCondition = false;
    bool donkeyDialogShown = false;
    bool blurOn = false;

    // --- the chain
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override {
        return link.SetNext(handler);
    }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    // Plays the dialogue; false (logged, chain released) when the asset has no such dialogue
    // or the window cannot be made.
    bool StartDialogue(std::string_view dialogueName);
    bool CheckDialoguesData(DialoguesNames name, bool addNew);
    void SetStateOfDialoguesData(std::string_view dialogueName);
    const DialoguesData* GetDialogueByName(std::string_view dialogueName) const;
    bool CheckQuestsDialogue(std::string_view questDialogueName);
    // What follows the event castle's reward pop-up once it has closed: the no-event-castles
    // dialogue when it is due (after TUTORIAL_54).
    void AfterEventCastleReward();
    void StartNoEventCastlesDialogue();
    void RunNextChain() { link.runNextChain = true; }
    // The dialogue's ending by its start type; the window calls it once, when it has hidden.
    void HandleDialogueFinish(std::string_view dialogueName);

    void InitDialogues();
    void CheckDialoguesByLevel();
    void StartDialoguesBySpecificCondition(StartType specificCondition);
    bool TryToStartDonkeyIntroWindow();
    void ShowEventCastleIntro();
    // The castle behind the dialogue out of focus (MapBlur.h) or back in it.
    void SetBlur(bool state);
    bool IsLoaded() const { return _loaded; }
    // The asset's dialogues by member name (the loaded asset; tests may set one).
    void SetDialogues(DialoguesSOData data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();
    void OnEventCastleChange(const rw::core::EventDataPtr& e);
    void OnRestoreCastlesAction(const rw::core::EventDataPtr& e);
    void OnTowersRestorePopupCreated(const rw::core::EventDataPtr& e);
    void ShowRewardPopup(const std::string& sprite, int amount, std::function<void()> claimed);
    void TryToStartIntro();
    rw::profile::UserData* Player() const;
    int EventCastlesStartLevel() const;

    bool _loaded = false;
    std::map<std::string, size_t, std::less<>> _byName;
    // What an OnRestoreCastlesAction "switching" is awaited for.
    enum class AwaitSwitch { None, CastlePrompt, EventIntro } _awaitSwitch = AwaitSwitch::None;
    DialoguesNames _pendingIntro = DialoguesNames::none;
    bool _awaitTowers = false;
};

} // namespace rw::meta
