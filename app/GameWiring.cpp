#include "app/GameWiring.h"

#include <functional>
#include <string_view>

#include <memory>

#include "app/Scenes.h"
#include "board/MatchManager.h"
#include "castles/CastleScene.h"
#include "castles/CastleFxTemplates.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestoreScript.h"
#include "castles/effects/ButtonPlayNextArrowScript.h"
#include "castles/effects/EffectsTemplates.h"
#include "castles/effects/WeatherController.h"
#include "castles/RestorePanelTemplates.h"
#include "castles/TrophyWindowUIController.h"
#include "castles/CastlesToggle.h"
#include "castles/ZoneRepairTemplates.h"
#include "core/AdsHooks.h"
#include "core/AppLovinAdsManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/MusicManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "minigames/MinigamesModule.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "online/OnlineServices.h"
#include "economy/CaveRewardOffer.h"
#include "economy/DailyRewardMechanics.h"
#include "economy/EconomyModule.h"
#include "economy/FlashSaleWindowUIController.h"
#include "economy/ItemSlotUIController.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopTemplates.h"
#include "economy/ShopUIController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTemplates.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/UiTemplates.h"
#include "hud/PowerupBuyWindowUIController.h"
#include "hud/BattleHudTemplates.h"
#include "hud/ObstaclesHudTemplates.h"
#include "meta/ChainController.h"
#include "meta/MainMenuUIController.h"
#include "meta/DialoguesController.h"
#include "meta/MetaTemplates.h"
#include "meta/UISetsChangerReplayOutro.h"
#include "meta/quests/QuestController.h"
#include "meta/quests/QuestDialogues.h"
#include "profile/Consts.h"
#include "profile/FirebaseManager.h"
#include "profile/GameData.h"
#include "profile/Quest.h"
#include "profile/UserData.h"
#include "profile/PlayerSettings.h"
#include "rules/BoardFactory.h"
#include "rules/MatchStrategy.h"
#include "board/effects/MatchBoardTilesShining.h"
#include "board/effects/FrameAnimator.h"
#include "board/effects/UniqueTrailMaterial.h"
#include "board/model/Cell.h"
#include "tutorials/BasePowerUpsTutorial.h"
#include "tutorials/CustomTutorialAction.h"
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialFaderBehaviour.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialWindowController.h"
#include "tutorials/UITutorialAction.h"
#include "ui/BackKey.h"
#include "ui/ConfirmWindowUIController.h"
#include "ui/ExitGameWindowUIController.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"
#include "ui/GDPRCanvasControl.h"
#include "ui/IntroOutroTemplates.h"
#include "ui/IntroOutroUIController.h"
#include "ui/LanguageSelectWindowUIController.h"
#include "ui/OptionsWindowUIController.h"
#include "ui/SafeArea.h"
#include "ui/SimpleInfoPopUp.h"
#include "ui/RewardWithCallback.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"
#include "ui/WindowFlow.h"

namespace rw::app {

namespace {

// The scene-transition fade covers everything, the UI canvas included, so it is drawn as an
// overlay above the canvas's layer. The fader hands its colour over each frame it shows.
constexpr int kSceneFadeLayer = 1000;

struct SceneFadeOverlay {
    eng::Color color;
    long long frame = -1;
    uint64_t engineSerial = 0;
};

SceneFadeOverlay& FadeOverlay() {
    static SceneFadeOverlay overlay;
    return overlay;
}

void DrawSceneFader(eng::Color color) {
    auto& overlay = FadeOverlay();
    auto& engine = eng::Engine::Current();
    if (overlay.engineSerial != engine.Serial()) {
        overlay.engineSerial = engine.Serial();
        eng::RenderSystem::Current().AddOverlayProvider(
            [](eng::DrawList& list, eng::Vec2 size) {
                const auto& o = FadeOverlay();
                if (o.frame == eng::Engine::Current().time().frameCount) {
                    list.AddFillRect({0, 0, size.x, size.y}, o.color);
                }
            },
            kSceneFadeLayer);
    }
    overlay.color = color;
    overlay.frame = engine.time().frameCount;
}

// What the quests ask of the story: a quest's dialogue is played by the menu's dialogue
// director, when the scene has one.
class QuestDialoguesOfTheDirector final : public rw::meta::IQuestDialogues {
public:
    bool CheckQuestsDialogue(rw::profile::Consts::DialoguesNames name) override {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::meta::DialoguesController* director = gm ? gm->dialoguesController.Get() : nullptr;
        if (!director) {
            return false;
        }
        director->InitDialogues();
        return director->CheckQuestsDialogue(rw::profile::EnumName(name));
    }
};

} // namespace

void WireGameManager(rw::core::GameManager& gm, const WiringOptions& options) {
    // The event castles' monthly schedule, as the hosted tuning service publishes it: the
    // local stand-in serves it from the data folder, seeded once from the game's data.
    // Test data without a schedule just has none.
    if (eng::Assets::Exists(EventScheduleAsset)) {
        if (auto schedule = eng::Assets::ResolvePath(EventScheduleAsset)) {
            eng::services::RemoteConfigService::Tuning().SetServerSeed(*schedule);
        }
    }
    auto& h = gm.hooks;
    // The root object outlives every hook call made through it, so the hooks hold it by
    // reference.
    h.currentLevelNumber = [&gm] { return gm.Player().CurrentLevelNumber; };
    h.isLevelWin = [&gm] { return gm.Player().IsLevelWin; };
    h.clearLevelWin = [&gm] { gm.Player().IsLevelWin = false; };
    h.profileMusicVolume = [&gm] { return gm.Player().MusicVolume; };
    h.profileSoundVolume = [&gm] { return gm.Player().SoundVolume; };
    h.saveProfile = [&gm](std::function<void(bool)> callback) {
        if (gm.Settings) {
            gm.Settings->Save(callback, false, false);
        } else if (callback) {
            callback(false);
        }
    };
    h.createGameData = [](rw::core::GameManager& m) {
        m.GameData = std::make_shared<rw::profile::GameData>();
    };
    h.createPlayerSettings = [](rw::core::GameManager& m) {
        m.Settings = std::make_shared<rw::profile::PlayerSettings>();
        m.Settings->applyMusicVolume = [](float v) { rw::core::MusicManager::setMusicVolume(v, 0); };
        m.Settings->applySoundVolume = [](float v) { rw::core::MusicManager::setSoundVolume(v); };
    };
    // Music and sound read their volumes and the last board track from the profile.
    using rw::core::MusicManager;
    // The hooks are class-wide and outlive this root object (a test's engine goes, the next
    // one starts), so they reach it through a weak handle and answer defaults once it is gone.
    const eng::Handle<rw::core::GameManager> root(&gm);
    MusicManager::SetHooks({
        .musicVolume = [root] { return root ? root.Get()->Player().MusicVolume : 1.0f; },
        .soundVolume = [root] { return root ? root.Get()->Player().SoundVolume : 1.0f; },
        .lastMatch3Track = [root] { return root ? root.Get()->Player().LastMatch3Track : std::string(); },
        .setLastMatch3Track =
            [root](const std::string& track) {
                if (root) {
                    root.Get()->Player().LastMatch3Track = track;
                }
            },
        // The clips the current scene's template cache lists, read before the "Sounds/" folder.
        .sceneSounds =
            [root] {
                std::vector<MusicManager::SceneSound> sounds;
                const rw::core::GameManager* gm = root.Get();
                if (gm && gm->projectHelper && gm->projectHelper->currentUIPrefabCache) {
                    for (const rw::core::CachedAsset& s : gm->projectHelper->currentUIPrefabCache->sounds) {
                        sounds.push_back({s.name, s.path});
                    }
                }
                return sounds;
            },
        .rootObject = [root]() -> eng::GameObject* { return root ? &root.Get()->gameObject() : nullptr; },
        .sceneCanvas = {},
    });
    h.startLocalisation = [] { rw::core::Localer::Init(); };
    // A new profile speaks the device's language until the player picks another.
    rw::profile::UserData::OnPickDeviceLanguage = [] { rw::core::Localer::SetSystemLanguage(); };
    h.initMusic = [] { MusicManager::InitMusicManager(); };
    h.setMusicVolume = [](float v) { MusicManager::setMusicVolume(v, 0); };
    h.setSoundVolume = [](float v) { MusicManager::setSoundVolume(v); };
    h.playMapTrack = [] { MusicManager::PlayMapTrack(); };
    h.playMatch3Tracks = [] { MusicManager::PlayMatch3Tracks(); };
    h.stopAllMusic = [] { MusicManager::StopAll(); };
    h.loadSounds = [] { MusicManager::LoadSounds(); };
    rw::ui::SetUiSoundPlayer([](std::string_view name) { MusicManager::playSound(name); });
    h.loadGameData = [&gm] {
        if (!gm.GameData) {
            return;
        }
        gm.GameData->Load();
        rw::economy::ShopPurchase::OfferCatalogue(*gm.GameData);
        if (gm.projectHelper) {
            gm.projectHelper->questsData = &gm.GameData->QuestsData;
        }
        if (gm.Settings) {
            gm.Settings->questsData = &gm.GameData->QuestsData;
        }
    };
    h.loadLocalProfile = [&gm] {
        if (gm.Settings) {
            gm.Settings->LoadLocal();
            // A payment the store confirmed while the game stopped reaches the wallet now.
            rw::economy::ShopPurchase::ResumePending();
        }
    };
    h.switchMusicInStart = [] { return rw::profile::Consts::SWITCH_MUSIC_IN_START; };
    h.addDailyRewardMechanics = [](rw::core::GameManager& m) {
        m.dailyRewardMechanics = m.gameObject().AddComponent<rw::economy::DailyRewardMechanics>();
    };
    h.addSafeArea = [](rw::core::GameManager& m) {
        auto* safeArea = m.gameObject().AddComponent<rw::ui::SafeArea>();
        m.safeAreaManager = safeArea;
        safeArea->Initialization();
    };
    // Ads and consent: the mediation wrapper on the root object, the consent window of the
    // start scene (or consent taken as given, for runs that need no window), and what the ads
    // code asks of analytics and the board.
    h.addAppLovinAdsManager = [](rw::core::GameManager& m) {
        m.appLovinAdsManager = m.gameObject().AddComponent<rw::core::AppLovinAdsManager>();
    };
    h.isInterstitialShowing = [&gm] {
        rw::core::AppLovinAdsManager* ads = gm.appLovinAdsManager.Get();
        return ads && ads->isInterstitialShowing;
    };
    if (options.acceptConsentAtOnce) {
        h.requestConsent = [](rw::core::KorvaneAdsManager& ads) { ads.OnAccepted(true); };
    } else {
        h.requestConsent = [](rw::core::KorvaneAdsManager& ads) { ads.ShowConsentWindow(); };
    }
    using rw::core::KorvaneAnalyticsWrapper;
    rw::core::AdsHooks::Set({
        // Without the account-services component (analytics not installed) no fetch comes.
        .experimentFetchEnded =
            [&gm] { return !gm.firebaseManager || KorvaneAnalyticsWrapper::ExperimentFetchEnded(); },
        .interstitialShown = [] { KorvaneAnalyticsWrapper::InterstitialShown(); },
        .rewardedAdComplete =
            [](const std::string& name) { KorvaneAnalyticsWrapper::RewardedAdComplete(name); },
        .rewardedAdDeclined = [] { KorvaneAnalyticsWrapper::RewardedAdDeclined(); },
        .logFirstServiceEvent =
            [](const std::string& name, const std::vector<eng::services::EventParameter>& parameters) {
                eng::services::AnalyticsService::First().LogEvent(name, parameters);
            },
        .resurrectionsWithAds =
            [&gm] {
                const auto& level = gm.Player().MatchBoardData;
                return level ? level->ResurrectionsWithAds : 0;
            },
    });
    h.levelIntroIsDone = [&gm] {
        // No match manager on the board (yet, or any more): no window opens.
        rw::board::MatchManager* mm = gm.projectHelper ? gm.projectHelper->matchManager.Get() : nullptr;
        return mm && mm->LevelIntroIsDone;
    };
    h.allowOpenWindowByTutorials = [&gm] {
        rw::tutorials::MainTutorialsManager* tm =
            gm.projectHelper ? gm.projectHelper->tutorialsManager.Get() : nullptr;
        return !tm || tm->GetAllowToOpenWindow();
    };
    h.clearCastleZoneSelection = [&gm] {
        rw::castles::CastlesUpgradesController* castles = gm.castlesUpgradesController.Get();
        rw::castles::RestoreScript* castle = castles ? castles->currentCastle.Get() : nullptr;
        if (castle && castle->IsAllUpgraded()) {
            castle->onZoneClicked(rw::profile::ZoneTypes::None, eng::Color{1, 1, 1, 1}, true, false);
        }
    };
    h.drawSceneFader = [](eng::Color color) { DrawSceneFader(color); };
    h.routeBackKey = [] { return rw::ui::BackKey::Dispatch(); };
    // The online facades put their start-up steps in last, over the defaults above.
    rw::core::InstallOnlineServices(gm);
}

namespace {

// What the castle asks of the menu above it. A dialogue the director's asset holds is played
// by the director, whose ending by start type shows the group's gem pop-up (and unchains the
// next group), the castle's completion reward or the event castle's reward. A dialogue it does
// not hold (or a scene without a director) takes the castle's own stand-in ending, so a
// missing story beat never keeps the next group locked, and a month whose outro the story
// lacks still shows its reward and goes back to the first castle.
class CastleSceneHost final : public rw::castles::ICastleSceneHost {
public:
    void StartDialogue(std::string_view name, std::function<void()> onEnded) override {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::meta::DialoguesController* director = gm ? gm->dialoguesController.Get() : nullptr;
        if (director) {
            director->InitDialogues();
        }
        if (director && director->GetDialogueByName(name) && director->StartDialogue(name)) {
            return;
        }
        if (director && name.starts_with(EventOutroPrefix)) {
            // The castle's own outro ending shows the reward and goes back to the first castle;
            // what the director does after a played outro's reward follows it.
            const eng::Handle<rw::meta::DialoguesController> self(director);
            onEnded = [self, onEnded = std::move(onEnded)] {
                if (onEnded) {
                    onEnded();
                }
                if (rw::meta::DialoguesController* d = self.Get()) {
                    d->AfterEventCastleReward();
                }
            };
        }
        ICastleSceneHost::StartDialogue(name, std::move(onEnded));
    }
    bool ChainIsWorking() const override {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::meta::ChainController* chain = gm ? gm->ChainController.Get() : nullptr;
        return chain && chain->isWorking;
    }
    // Castle purchases count for the quests at once.
    void CountCastleUpgrade(int amount) override {
        rw::profile::Quest::OnQuestUpdateEvent(rw::profile::QuestsSO::QuestRequirement::BuildCastleUpgrades, amount);
    }
};

// The tutorial director of the running scene, if any.
rw::tutorials::MainTutorialsManager* Tutorials() {
    rw::core::GameManager* gm = rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
    return gm && gm->projectHelper ? gm->projectHelper->tutorialsManager.Get() : nullptr;
}

// The rules' questions to the director, and the director's questions to the dialogues and the
// castles above it.
void InstallTutorialsWiring() {
    rw::rules::MatchStrategy::SetTutorialGate({
        .gameplayIsBlocked = [] { auto* t = Tutorials(); return t && t->GameplayIsBlocked; },
        .faderIsActivated = [] { auto* t = Tutorials(); return t && t->FaderIsActivated; },
        .tutorialsActivated = [] { auto* t = Tutorials(); return t && t->TutorialsActivated; },
        .allowToShowHints = [] { auto* t = Tutorials(); return !t || t->GetAllowToShowHints(); },
        .obstaclesIsBlocked = [] { auto* t = Tutorials(); return t && t->ObstaclesIsBlocked; },
    });
    rw::tutorials::TutorialsHooks hooks;
    hooks.dialogueShown = [](rw::profile::Consts::DialoguesNames name) {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::meta::DialoguesController* dialogues = gm ? gm->dialoguesController.Get() : nullptr;
        return dialogues && dialogues->CheckDialoguesData(name, false);
    };
    hooks.donkeyStoryPoint = [] {
        using Names = rw::profile::Consts::DialoguesNames;
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::meta::DialoguesController* dialogues = gm ? gm->dialoguesController.Get() : nullptr;
        return dialogues && dialogues->CheckDialoguesData(Names::QuestDialogue_55, true) &&
               !dialogues->CheckDialoguesData(Names::QuestDialogue_57, true);
    };
    hooks.upgradeElementState = [](const std::string& upgrade) -> std::optional<int> {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
        rw::castles::CastleProgress* progress = castles ? castles->Progress() : nullptr;
        if (!progress) {
            return std::nullopt;
        }
        return static_cast<int>(progress->GetUpgradeElementState(upgrade));
    };
    hooks.triggerUpgradeElement = [](const std::string& upgrade) {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
        if (rw::castles::RestorePanel* panel = castles ? castles->RestorePanel.Get() : nullptr) {
            panel->TriggerUpgradePanelItemByName(upgrade);
        }
    };
    hooks.shopSlot = [](const std::string& typeName) -> eng::GameObject* {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        rw::economy::ShopUIController* shop =
            gm && gm->projectHelper ? gm->projectHelper->shopUIController.Get() : nullptr;
        rw::economy::ItemSlotUIController* slot = shop ? shop->GetStoreSlotGameObjectByType(typeName) : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    };
    hooks.shopSlotTutorialLook = [](eng::GameObject* object, int slotSaleType, bool on) {
        using Slot = rw::economy::ItemSlotUIController;
        Slot* slot = object ? object->GetComponent<Slot>() : nullptr;
        if (!slot) {
            return;
        }
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        if (static_cast<Slot::SlotSaleType>(slotSaleType) == Slot::SlotSaleType::free) {
            slot->usingByTutorial = on;
            slot->SetStateOfBestDealImitation(on ? Slot::SlotSaleType::free : Slot::SlotSaleType::none, on);
        } else if (static_cast<Slot::SlotSaleType>(slotSaleType) == Slot::SlotSaleType::bestDeal) {
            // The flash-sale price stays for the sale's hour; only the tutorial's hold goes.
            slot->usingByTutorial = false;
            using rw::profile::ShopItemType;
            if (on && gm && gm->GameData && gm->GameData->FlashSaleData.ContainsKey(ShopItemType::flash_sale)) {
                slot->SetRedusedPrice(gm->GameData->FlashSaleData[ShopItemType::flash_sale].Cost);
            }
        }
    };
    hooks.startDialogue = [](rw::profile::Consts::DialoguesNames name) {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        if (rw::meta::DialoguesController* dialogues = gm ? gm->dialoguesController.Get() : nullptr) {
            dialogues->StartDialogue(rw::profile::EnumName(name));
        }
    };
    hooks.checkDialoguesData = [](rw::profile::Consts::DialoguesNames name) {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        if (rw::meta::DialoguesController* dialogues = gm ? gm->dialoguesController.Get() : nullptr) {
            dialogues->CheckDialoguesData(name, true);
        }
    };
    hooks.showSlotMachineButton = [] {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        if (rw::meta::MainMenuUIController* menu = gm ? gm->mainMenuUIController.Get() : nullptr) {
            menu->ShowSlotMachineButton();
        }
    };
    rw::tutorials::MainTutorialsManager::SetHooks(std::move(hooks));
    // Custom steps run the director's own code for their kind.
    rw::tutorials::TutorialActionRegistry::Register(
        rw::tutorials::TutorialActionType::custom, rw::tutorials::TutorialActionRegistry::AnyKind,
        [](const rw::tutorials::TutorialStep&) { return std::make_unique<rw::tutorials::CustomTutorialAction>(); });
    // UI steps (arrows, the tutorial window, info pop-ups, plain waits), and the info pop-ups'
    // arrows made by the scene's director while it lives.
    rw::tutorials::TutorialActionRegistry::Register(
        rw::tutorials::TutorialActionType::ui, rw::tutorials::TutorialActionRegistry::AnyKind,
        [](const rw::tutorials::TutorialStep&) { return std::make_unique<rw::tutorials::UITutorialAction>(); });
    static rw::tutorials::DirectorArrowFactory popUpArrows(Tutorials);
    rw::ui::SetTutorialArrowFactory(&popUpArrows);
    // Board steps: one controller per step, whatever its condition.
    rw::tutorials::TutorialActionRegistry::Register(
        rw::tutorials::TutorialActionType::gameBoard, rw::tutorials::TutorialActionRegistry::AnyKind,
        [](const rw::tutorials::TutorialStep&) { return std::make_unique<rw::tutorials::GameBoardTutorialAction>(); });
}

} // namespace

void InstallGameWiring(const WiringOptions& options) {
    rw::castles::RestoreScript::SetHost(std::make_shared<CastleSceneHost>());
    rw::meta::IQuestDialogues::Install(std::make_shared<QuestDialoguesOfTheDirector>());
    // Finished castles decay and the main menu repairs them (the zones panel and the repair
    // pop-up), so a damaged castle may be the one shown.
    rw::profile::UserData::ZonesCanBeRepaired() = true;
    rw::board::MatchManager::SetBoardFactory(rw::rules::MakeBoardFactory());
    // A finished cave offers its second nugget through the economy's double-reward window.
    rw::rules::CaveLevelStrategy::SetRewardOffer(std::make_shared<rw::economy::CaveRewardOffer>());
    // The gold tiles' glint lives above the board model.
    {
        rw::board::CellHooks hooks = rw::board::Cell::Hooks();
        hooks.addShine = rw::board::AddTilesShining;
        rw::board::Cell::SetHooks(hooks);
    }
    InstallTutorialsWiring();
    rw::core::GameManager::SetWiring([options](rw::core::GameManager& gm) { WireGameManager(gm, options); });
}

void RegisterComponentTypes() {
    // The window classes of the forms built from layouts, by form id (a registration replaces
    // the id's previous one, so this may run again).
    using FORM_ID = rw::core::UIConsts::FORM_ID;
    rw::ui::FormComponents::Register<rw::ui::ExitGameWindowUIController>(FORM_ID::EXIT_GAME_WINDOW);
    rw::ui::FormComponents::Register<rw::ui::ConfirmWindowUIController>(FORM_ID::CONFIRM_WINDOW);
    rw::ui::FormComponents::Register<rw::meta::MainMenuUIController>(FORM_ID::MAIN_MENU);
    rw::ui::FormComponents::Register<rw::ui::LanguageSelectWindowUIController>(
        FORM_ID::LANGUAGE_SELECT_WINDOW);
    rw::ui::FormComponents::Register<rw::ui::IntroOutroUIController>(FORM_ID::INTRO_OUTRO_WINDOW);
    rw::ui::FormComponents::Register<rw::ui::OptionsWindowUIController>(FORM_ID::OPTIONS_WINDOW);
    // the board's power-up buy window
    rw::ui::FormComponents::Register<rw::hud::PowerupBuyWindowUIController>(FORM_ID::POWERUP_BUY);
    // the board's inventory window and obstacle pop-up
    rw::hud::RegisterObstaclesHudWindows();
    rw::hud::RegisterBattleHudWindows();
    // the shop, in the main menu and on the board
    rw::economy::RegisterShopWindow();
    auto& registry = eng::ComponentTypeRegistry::Global();
    // Each library once per process, checked one by one: a test may have registered one of
    // them on the global registry before the game starts.
    if (!registry.Find("SpriteRenderer")) {
        eng::RegisterRenderComponents(registry);
    }
    if (!registry.Find("Image")) {
        eng::RegisterUiComponents(registry);
    }
    if (!registry.Find("UIButton")) {
        rw::ui::RegisterWindowFrameworkComponents(registry);
    }
    if (!registry.Find("LoaderSplash")) {
        rw::ui::RegisterWindowFactoryComponents(registry);
    }
    if (!registry.Find("LanguageSelectWindowUIController")) {
        rw::ui::RegisterLanguageSelectComponents(registry);
    }
    if (!registry.Find("SimpleInfoPopUp")) {
        rw::ui::RegisterInfoPopUpComponents(registry);
    }
    if (!registry.Find("LocalizedText")) {
        rw::core::RegisterLocalizationComponents(registry);
    }
    if (!registry.Find("IntroOutroKeeper")) {
        rw::ui::RegisterIntroOutroComponents(registry);
    }
    if (!registry.Find("GDPRCanvasControl")) {
        rw::ui::RegisterConsentComponents(registry);
    }
    if (!registry.Find("OptionsScrollbar")) {
        rw::ui::RegisterOptionsComponents(registry);
    }
    if (!registry.Find("UISetsChanger")) {
        rw::meta::RegisterMetaComponents(registry);
    }
    if (!registry.Find("QuestController")) {
        rw::meta::RegisterQuestComponents(registry);
    }
    if (!registry.Find("SpriteOutlineManager")) {
        rw::castles::RegisterCastleEffectsComponents(registry);
    }
    // The panels of the older scripted level tutorials.
    if (!registry.Find("TutorialTextOnlyController")) {
        rw::tutorials::RegisterScriptedTutorialComponents(registry);
    }
    if (!registry.Find("RestoreScript")) {
        rw::castles::RegisterCastleSceneComponents(registry);
    }
    if (!registry.Find("BasePowerUpsTutorial")) {
        rw::tutorials::RegisterPowerUpTutorialComponents(registry);
    }
    // The restoration panel, its tiles and the changer that slides it.
    if (!registry.Find("RestorePanel")) {
        rw::castles::RegisterRestorePanelComponents(registry);
        rw::meta::RegisterReplayOutroComponent(registry);
    }
    // The castle switcher of the main menu.
    if (!registry.Find("CastlesToggle")) {
        rw::castles::RegisterCastlesToggleComponents(registry);
    }
    if (!registry.Find("FireworksController")) {
        rw::castles::RegisterCastleFxComponents(registry);
    }
    // The castle scene's weather and the play-next hint.
    if (!registry.Find("WeatherController")) {
        rw::castles::RegisterWeatherComponents(registry);
        rw::castles::RegisterPlayNextArrowComponents(registry);
    }
    // The zones panel and the repair pop-up.
    if (!registry.Find("ZonesPanelScript")) {
        rw::castles::RegisterZoneRepairComponents(registry);
    }
    // The trophy window of the event castles.
    if (!registry.Find("TrophyWindowUIController")) {
        rw::castles::RegisterTrophyComponents(registry);
    }
    // The main menu's sale button and the sale window.
    if (!registry.Find("FlashSaleButtonScript")) {
        rw::economy::RegisterFlashSaleComponents(registry);
    }
    // The shared one-reward pop-up of the castle groups and the finished castles.
    if (!registry.Find("RewardWithCallback")) {
        rw::ui::RegisterRewardPopupComponents(registry);
    }
    // The tutorial window and its animated pictures.
    if (!registry.Find("TutorialWindowController")) {
        rw::tutorials::RegisterTutorialWindowComponents(registry);
    }
    // The economy's windows and the currency panels the main menu's templates carry.
    rw::economy::RegisterEconomyModule();
    // The minigame window, its skip window and the puzzles' boards.
    rw::minigames::RegisterMinigamesModule();
    // The board tutorials' fader.
    if (!registry.Find("TutorialFaderBehaviour")) {
        rw::tutorials::RegisterTutorialFaderComponents(registry);
    }
    // Trails behind the board's flying effects.
    if (!registry.Find("TrailRenderer")) {
        rw::board::RegisterTrailComponents(registry);
    }
    // The board's destroy animations, chip and obstacle animators (the castle's repair hammer too).
    if (!registry.Find("FrameAnimator")) {
        rw::board::RegisterBoardAnimatorComponents(registry);
    }
    // The economy's windows: the main menu builds the daily gift window (the board scene
    // registers them again when it builds its interface; once is enough).
    rw::economy::RegisterEconomyComponents(registry);
}

namespace {

// A scene has an interface when its flow entry lists windows. The board's waits for its board
// pop-ups' layouts (the level HUD brings them): built now, they would be reported missing.
bool HasInterface(rw::core::UIConsts::SCENE_ID id) {
    using rw::core::UIConsts;
    if (id == UIConsts::SCENE_ID::MATCH3) {
        return false;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    if (!gm || !gm->GameFlow) {
        return false;
    }
    const auto& scenes = gm->GameFlow->ScenesData();
    auto it = scenes.find(UIConsts::SceneName(id));
    return it != scenes.end() && !it->second.Forms.empty();
}

// The scene's template cache, "Data/UIPrefabs/<scene name>", made before its window factory
// so the factory finds it. A scene without one clears the previous scene's, whose windows
// would otherwise be built here too.
void AddSceneTemplateCache(eng::Engine& engine, rw::core::UIConsts::SCENE_ID id) {
    const std::string path = "Data/UIPrefabs/" + std::string(rw::core::UIConsts::SceneName(id));
    if (eng::Assets::Exists(path)) {
        engine.CreateGameObject("UIPrefabCache")
            ->AddComponent<rw::core::UIPrefabCache>(rw::core::UIPrefabsCacheSO::Load(path),
                                                     rw::tutorials::TutorFramedAnimator::SceneFramePacks());
        return;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    if (rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr) {
        helper->currentUIPrefabCache = nullptr;
        helper->prefabCacheLoader = nullptr;
    }
}

} // namespace

void StartGame(eng::Engine& engine) {
    RegisterComponentTypes();
    // The player answers the consent window of the start scene.
    InstallGameWiring({.acceptConsentAtOnce = false});
    SceneOptions scenes;
    // The overlay keeps itself across scene changes, so it is made once, here.
    scenes.buildStartScene = [](eng::Engine&) {
        eng::Templates::Instantiate("Prefabs/UI/LoaderSplash");
        eng::Templates::Instantiate(rw::ui::GDPRCanvasControl::TemplatePath);
    };
    scenes.buildSceneInterface = [](eng::Engine& e, rw::core::UIConsts::SCENE_ID id) {
        if (!HasInterface(id)) {
            return;
        }
        AddSceneTemplateCache(e, id);
        auto* creator = e.CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->ClicksCatcherPrefab = eng::Templates::Load(rw::ui::UICreator::ClicksCatcherPath);
    };
    RegisterScenes(engine, std::move(scenes));
    engine.LoadScene(std::string(rw::core::UIConsts::SceneName(rw::core::UIConsts::SCENE_ID::STARTSCENE)));
}

} // namespace rw::app
