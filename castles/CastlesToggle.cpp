/*
 * Runs the castle switcher: castle buttons in an upper and a foldable lower row, one event castle
 * button, a pop-up for castles not yet open and a repair hint. Awake binds the child objects and
 * subscribes to events, Start fills the buttons from the player's castle records, and Update
 * checks the event castle about once a second. Clicks on open castles and change events meet in
 * ChangeCastle, which writes the new id to the profile, takes the class-wide locks and hands over
 * to the castles controller. Event ids and dates are read from the profile at each check; the
 * component remembers what it showed last.
 */
#include "castles/CastlesToggle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "castles/CastleProgress.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/EventCastleRewardPopupScript.h"
#include "castles/RestorePanelLinks.h"
#include "castles/TrophyCastleInfoScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "tutorials/ArrowScript.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::castles {

namespace {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::profile::CastleData;
using rw::profile::Consts;
using MethodContainer = rw::core::MethodContainer;
using CastleState = CastleData::CastleUpgradeState;

constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kGrey{0.6f, 0.6f, 0.6f, 1};
constexpr float kPulseScale = 1.3f;
constexpr float kPulseTime = 1;
constexpr float kLockAngle = 10;
constexpr float kLockShakeTime = 0.15f;
// Even, so that a yoyo turning at each loop ends at the angle it started from.
constexpr int kLockShakeLoops = 6;

// Flags shared by all instances, together with the serial of the engine they belong to.
struct ClassWide {
    uint64_t engineSerial = 0;
    bool IsLocked = false;
    bool SwitchingCastles = false;
};

// Both flags start anew when another engine becomes current, so a lock left set under one engine
// does not block switching in the next. With no current engine the stored values are returned as
// they are.
ClassWide& Statics() {
    static ClassWide s;
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = ClassWide{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

// The quitting test comes before Instance(), so the root is not asked for during shutdown. The
// helpers below pass the null on, and that is why their callers test the player, controller and
// tuning each time.
GameManager* LiveRoot() {
    return GameManager::IsQuitting() ? nullptr : GameManager::Instance();
}

rw::profile::UserData* Player() {
    GameManager* gm = LiveRoot();
    return gm ? &gm->Player() : nullptr;
}

CastlesUpgradesController* Controller() {
    GameManager* gm = LiveRoot();
    return gm ? gm->castlesUpgradesController.Get() : nullptr;
}

rw::core::QRemoteTuningVariables* Tuning() {
    GameManager* gm = LiveRoot();
    return gm ? gm->RemoteTuningVariables.Get() : nullptr;
}

// Ticks, the unit in which the event start and end dates are compared and subtracted.
int64_t Now() { return eng::Clock::Now().ticks; }

const CastleData* Record(int id) {
    rw::profile::UserData* player = Player();
    return player ? player->FindCastleById(id) : nullptr;
}

// A missing record answers false to all three questions. So !IsFinished(castle) is also true for
// no record at all, and code that needs an existing unfinished castle must test the pointer as
// well.
bool IsFinished(const CastleData* castle) { return castle && castle->castleState == CastleState::finished; }
bool IsLockedRecord(const CastleData* castle) { return castle && castle->castleState == CastleState::locked; }
bool IsAvailable(const CastleData* castle) { return castle && castle->castleState == CastleState::available; }

// Null covers both a missing child and a child without that component, so a layout that lacks a
// part merely loses that part.
template <typename T> T* Part(eng::GameObject& root, const std::string& path) {
    eng::GameObject* object = root.FindChild(path);
    return object ? object->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

bool ActiveSelf(const eng::Handle<eng::GameObject>& object) {
    return object && object->activeSelf();
}

eng::RectTransform* Rect(eng::GameObject* object) {
    return object ? eng::RectTransform::Of(*object) : nullptr;
}

void SetAnchoredX(eng::GameObject* object, float x) {
    if (eng::RectTransform* rect = Rect(object)) {
        eng::Vec2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({x, at.y});
    }
}

float AnchoredX(eng::GameObject* object) {
    eng::RectTransform* rect = Rect(object);
    return rect ? rect->anchoredPosition().x : 0;
}

// Moves the object sideways so that the drawn card (its `card` rect) lies inside the screen.
void KeepOnScreen(eng::GameObject& object, eng::GameObject* card) {
    // The card is what gets measured, but the whole object is what moves, so the text and the
    // other children keep their places relative to the card. Without a card the object's own rect
    // is measured.
    eng::RectTransform* rect = Rect(card ? card : &object);
    if (!rect) {
        return;
    }
    const eng::Rect screen = rect->GetScreenRect();
    const std::array<eng::Vec3, 4> corners = rect->GetWorldCorners();
    const float worldWidth = corners[2].x - corners[1].x;
    // The world width and the screen width form the ratio used below; an empty rect would make it
    // meaningless or divide by zero.
    if (screen.width <= 0 || worldWidth <= 0) {
        return;
    }
    const float width = eng::UiSystem::ScreenSize().x;
    // The shift is in screen pixels. The left edge is tested first, so a card that sticks out on
    // both sides is aligned to the left edge.
    float shift = 0;
    if (screen.x < 0) {
        shift = -screen.x;
    } else if (screen.x + screen.width > width) {
        shift = width - (screen.x + screen.width);
    }
    if (shift != 0) {
        eng::Vec3 at = object.transform().position();
        // Converts pixels to world units by the card's own size: 300 pixels wide, 3 units wide and
        // 30 pixels off the left edge gives 30 * 3 / 300 = 0.3 units to the right.
        at.x += shift * worldWidth / screen.width;
        object.transform().SetPosition(at);
    }
}

} // namespace

// Returned by reference, so that other classes can both read and release the lock.
bool& CastlesToggle::IsLocked() { return Statics().IsLocked; }
bool& CastlesToggle::SwitchingCastles() { return Statics().SwitchingCastles; }

// ---------------------------------------------------------------------------------------------
// Life cycle

void CastlesToggle::Awake() {
    // Comes first, because all later steps work on the handles bound here, and the two panel calls
    // at the end read them at once.
    BindParts();
    if (CastlesUpgradesController* controller = Controller()) {
        controller->CastlesToggle = this;
    }
    // Until UpdateToggles has read the records, a click on a castle button shows the pop-up
    // instead of switching.
    chainState.fill(ChainState::chained);

    EventManager::OnToggleMarkShowNeededEvent += MethodContainer(this, &CastlesToggle::OnToggleMarkShowNeeded);
    EventManager::OnArrowShowNeeded += MethodContainer(this, &CastlesToggle::OnArrowShowNeeded);
    EventManager::OnLocalizationLoadedEvent += MethodContainer(this, &CastlesToggle::OnLocalizationLoaded);
    EventManager::OnCastlesToggleButtonNeeded += MethodContainer(this, &CastlesToggle::OnCastlesToggleButtonNeeded);
    EventManager::OnChangeCastleNeeded += MethodContainer(this, &CastlesToggle::OnChangeCastleNeeded);
    // A finished castle opens the next one's button (the purchase rule has changed the records
    // by the time the purchase is announced).
    EventManager::OnBuyUpgradeVariantEvent += MethodContainer(this, &CastlesToggle::OnToggleMarkShowNeeded);

    for (int i = 0; i < CASTLES; ++i) {
        // The index is captured by value, so each call keeps its own castle id after the loop has
        // ended.
        RegisterCall("Button_" + std::to_string(i) + "OnClick", [this, i] { CastleButtonOnClick(i); });
    }
    RegisterCall("Button_EventCastleOnClick", [this] { EventCastleButtonOnClick(); });
    RegisterCall("AdditionalPanelButtonOnClick", [this] { AdditionalPanelButtonOnClick(); });
    RegisterCall("HintClicksCatcherOnClick", [this] { HintClicksCatcherOnClick(); });
    RegisterCall("ChainedPopUpOnClick", [this] { PopUpButtonOnClick(); });

    rw::profile::UserData* player = Player();
    // With four records or fewer the open/close button keeps the state it has in the layout.
    // Otherwise it shows once castle 3 is finished.
    if (player && player->CastlesData.size() > 4) {
        SetActive(additionalPanelButton.Get(), IsFinished(Record(3)));
    }
    // Must run before UpdateAdditionalPanel: a running or coming event activates the open/close
    // button, and the panel stays folded whenever that button is inactive.
    TryShowPanelWithEventCastle(false);
    UpdateAdditionalPanel();
}

void CastlesToggle::Start() {
    UpdateToggles();
    UpdateMarks();
    transform().SetAsLastSibling();
}

// Mirrors the subscriptions in Awake. An event added there needs its line here too, or the event
// would keep a handler that points to a destroyed component.
void CastlesToggle::OnDestroy() {
    EventManager::OnToggleMarkShowNeededEvent -= MethodContainer(this, &CastlesToggle::OnToggleMarkShowNeeded);
    EventManager::OnArrowShowNeeded -= MethodContainer(this, &CastlesToggle::OnArrowShowNeeded);
    EventManager::OnLocalizationLoadedEvent -= MethodContainer(this, &CastlesToggle::OnLocalizationLoaded);
    EventManager::OnCastlesToggleButtonNeeded -= MethodContainer(this, &CastlesToggle::OnCastlesToggleButtonNeeded);
    EventManager::OnChangeCastleNeeded -= MethodContainer(this, &CastlesToggle::OnChangeCastleNeeded);
    EventManager::OnBuyUpgradeVariantEvent -= MethodContainer(this, &CastlesToggle::OnToggleMarkShowNeeded);
}

void CastlesToggle::Update() {
    timer += eng::Time::deltaTime();
    if (timer > rw::core::UIConsts::ONE_SECOND_TIME) {
        // Setting the timer to zero drops the overshoot, so the checks drift slightly past one
        // second apart. That does no harm, as each check reads the clock itself instead of
        // counting its calls.
        timer = 0;
        EventCastleSecondCheck();
    }
}

void CastlesToggle::BindParts() {
    eng::GameObject& root = gameObject();
    additionalPanel = root.FindChild("AdditionalPanelContainer");
    additionalPanelButton = root.FindChild("AdditionalPanelButton");
    for (int i = 0; i < CASTLES; ++i) {
        // Buttons 0 to 3 lie directly under the root, the later ones in the lower row: 5 gives
        // "AdditionalPanelContainer/Button_5". The std::string in the middle is needed, since two
        // character pointers cannot be added.
        const std::string path = (i < 4 ? "" : "AdditionalPanelContainer/") + std::string("Button_") + std::to_string(i);
        eng::GameObject* button = root.FindChild(path);
        // A missing button leaves its handles empty. The methods that use the arrays test each
        // handle, so the other castles go on working.
        if (!button) {
            continue;
        }
        Buttons[i] = button->GetComponent<eng::Button>();
        ButtonsImages[i] = Part<eng::UiImage>(*button, "Picture");
        derelictStateFillers[i] = Part<eng::UiImage>(*button, "Indicator/Bar/Fill");
        derelictPercentsTexts[i] = Part<eng::Text>(*button, "Indicator/Percent");
        Chaines[i] = button->FindChild("Chain");
        Locks[i] = button->FindChild("Lock");
        YellowMarks[i] = button->FindChild("YellowMark");
        RedMarks[i] = button->FindChild("RedMark");
    }
    // The upper row's places, where buttons 4 to 6 move beside the event button.
    for (int i = 0; i < 3; ++i) {
        // A missing button gives x = 0. The event layout moves buttons 4 and up, not these three,
        // so the stored places stay valid.
        _upperX[i] = AnchoredX(Buttons[i] ? &Buttons[i]->gameObject() : nullptr);
    }
    if (eng::GameObject* row = additionalPanel.Get()) {
        eventCastleButton = row->FindChild("Button_EventCastle");
        additionalPanelFrameImage = Part<eng::UiImage>(*row, "Frame");
    }
    if (eng::GameObject* button = eventCastleButton.Get()) {
        eventCastleButtonImage = Part<eng::UiImage>(*button, "Picture");
        eventCastleButtonText = Part<eng::Text>(*button, "Text");
    }
    ChainedPopUp = root.FindChild("ChainedPopUp");
    if (eng::GameObject* popUp = ChainedPopUp.Get()) {
        ChainedPopUpText = Part<eng::Text>(*popUp, "Text");
        nextCastleDescriptionText = Part<eng::Text>(*popUp, "Description");
        chainedPopupBackground = popUp->FindChild("Back");
    }
    hint = root.FindChild("Hint");
    if (eng::GameObject* h = hint.Get()) {
        hintText = Part<eng::Text>(*h, "Text");
    }
    hintClicksCatcher = root.FindChild("HintClicksCatcher");
}

CastleProgress* CastlesToggle::Progress() const {
    CastlesUpgradesController* controller = Controller();
    return controller ? controller->Progress() : nullptr;
}

// Finds the picture by name in the prefab cache and makes a sprite from the path stored there. A
// miss, also for want of a cache, is reported by name and gives an invalid sprite, which callers
// answer by disabling the image.
eng::Sprite CastlesToggle::SceneSprite(const std::string& name) {
    GameManager* gm = LiveRoot();
    const rw::core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    if (const rw::core::CachedAsset* asset = cache ? cache->GetSprite(name) : nullptr) {
        return eng::Sprite::FromTexture(asset->path);
    }
    rw::core::MissingArt::Report(rw::core::MissingArt::SceneSprite, name);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Buttons, bars and marks

void CastlesToggle::UpdateToggles() {
    // Derives the open or chained state of every button from the profile. It can be called at any
    // time and again, since nothing depends on the previous state.
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // ChangeCastle compares against this copy, so it is brought back in line with the profile
    // here.
    _castleId = player->CurrentCastle;
    for (int i = 0; i < CASTLES; ++i) {
        if (eng::Button* button = Buttons[i].Get()) {
            // Chained castles stay clickable too; their click has to reach CastleButtonOnClick to
            // show the explaining pop-up.
            button->SetInteractable(true);
        }
        const CastleData* castle = player->FindCastleById(i);
        // The castle the player is in counts as open even if its record is missing or locked.
        const bool open = i == _castleId || IsAvailable(castle) || IsFinished(castle);
        SetActive(Chaines[i].Get(), !open);
        SetActive(Locks[i].Get(), !open);
        // The click handler reads this array, not the chain objects, so the two must change
        // together.
        chainState[i] = open ? ChainState::unchained : ChainState::chained;
        if (IsFinished(castle)) {
            SetUpDerelictIndicators(i);
        }
    }
    UpdateTexts();
}

// Fills the bar and the percentage text of one castle: 40 gives a fill of 0.4 and "40%". Without
// castle progress it shows 0.
void CastlesToggle::SetUpDerelictIndicators(int id) {
    if (id < 0 || id >= CASTLES) {
        return;
    }
    CastleProgress* progress = Progress();
    const int p = progress ? progress->GetPercentOfAllDerelictParts(id) : 0;
    eng::UiImage* fill = derelictStateFillers[id].Get();
    if (fill) {
        // The fill lies at "Indicator/Bar/Fill", so the bar's parent is the whole indicator, which
        // is switched on here.
        eng::GameObject* bar = fill->gameObject().parent();
        SetActive(bar ? bar->parent() : nullptr, true);
        fill->SetFillAmount(static_cast<float>(p) / 100.0f);
        // Index into the authored bar colours, whose order is not that of the bands: 2 for the
        // lowest band, then 3, then 1, and 0 for the best. A value equal to a threshold belongs to
        // the band above it.
        size_t colour = 0;
        if (p < Consts::ZONE_25_PERCENT) {
            colour = 2;
        } else if (p < Consts::ZONE_50_PERCENT) {
            colour = 3;
        } else if (p < Consts::ZONE_75_PERCENT) {
            colour = 1;
        }
        // With fewer authored colours than the index asks for, the bar keeps the colour it has.
        if (colour < fillingBarColors.size()) {
            fill->color = fillingBarColors[colour];
        }
    }
    if (eng::Text* text = derelictPercentsTexts[id].Get()) {
        text->gameObject().SetActive(true);
        text->text = std::to_string(p) + "%";
    }
}

void CastlesToggle::UpdateTexts() {
    for (int i = 0; i < CASTLES; ++i) {
        eng::UiImage* image = ButtonsImages[i].Get();
        if (!image) {
            continue;
        }
        // The lists are indexed by castle id, so an entry left out in the middle would shift all
        // later pictures. A list that is too short gives an empty sprite without a missing-art
        // report, while an unknown name is reported by SceneSprite.
        const std::vector<std::string>& names = IsFinished(Record(i)) ? RestoredSprites : NotRestoredSprites;
        eng::Sprite sprite = static_cast<size_t>(i) < names.size() ? SceneSprite(names[static_cast<size_t>(i)]) : eng::Sprite{};
        image->sprite = sprite;
        // Without its picture the button shows its frame alone, never a blank square.
        image->SetEnabled(sprite.IsValid());
    }
}

void CastlesToggle::SetMark(eng::GameObject* mark, bool shown) {
    if (!mark) {
        return;
    }
    // The marks are refreshed often, so the running pulse is ended and the scale reset first.
    // Otherwise pulses would pile up on one mark, and the new one would start from a half-grown
    // size.
    eng::Tweens::Kill(mark);
    mark->transform().localScale = eng::Vec3::One();
    mark->SetActive(shown);
    if (shown) {
        // The pulse repeats without end; the target set here is what lets the Kill above find it.
        eng::Tweens::Scale(mark->transform(), kPulseScale, kPulseTime).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(mark);
    }
}

void CastlesToggle::UpdateMarks() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    for (int i = 0; i < CASTLES; ++i) {
        const CastleData* castle = player->FindCastleById(i);
        // A castle without a record or without zones keeps its marks as they are.
        if (!castle || castle->_zonesState.Count() == 0) {
            continue;
        }
        // The worst zone decides. One zone below ZONE_50_PERCENT gives the red mark however
        // healthy the others are, and the yellow mark shows when there is no such zone but at
        // least one is below ZONE_75_PERCENT.
        bool below50 = false;
        bool below75 = false;
        for (int health : castle->_zonesState.Values()) {
            below50 = below50 || health < Consts::ZONE_50_PERCENT;
            below75 = below75 || health < Consts::ZONE_75_PERCENT;
        }
        SetMark(RedMarks[i].Get(), below50);
        SetMark(YellowMarks[i].Get(), !below50 && below75);
    }
}

void CastlesToggle::OnUnlockNextCastle() {
    rw::profile::UserData* player = Player();
    // The castle with the last button has no successor to open.
    if (!player || player->CurrentCastle == CASTLES - 1) {
        return;
    }
    const int next = player->CurrentCastle + 1;
    if (next >= 0 && next < CASTLES) {
        if (eng::Button* button = Buttons[next].Get()) {
            button->SetInteractable(true);
        }
        SetActive(Chaines[next].Get(), false);
        SetActive(Locks[next].Get(), false);
    }
    UpdateTexts();
    // Sets the chain state that the click handler reads; removing the chain and lock above does
    // not. It also decides by the records, so a next castle whose record is still locked gets its
    // chain back.
    UpdateToggles();
}

// Serves both the mark event and the purchase event and tells them apart by their keys. The final
// key is tested first, so an event that carries both keys opens the next castle. No event data at
// all means a full refresh.
void CastlesToggle::OnToggleMarkShowNeeded(const rw::core::EventDataPtr& e) {
    if (e && e->Has(Keys::final)) {
        OnUnlockNextCastle();
        if (IsFinished(Record(3))) {
            SetActive(additionalPanelButton.Get(), true);
            // Follows the activation, because the panel looks at whether its button is active.
            UpdateAdditionalPanel();
        }
        return;
    }
    if (e && e->Has(Keys::upgrade)) {
        return; // an ordinary purchase changes no mark
    }
    UpdateMarks();
    UpdateToggles();
}

// ---------------------------------------------------------------------------------------------
// Switching

void CastlesToggle::CastleButtonOnClick(int index) {
    if (index < 0 || index >= CASTLES) {
        return;
    }
    if (chainState[index] == ChainState::chained) {
        ShowPopUp(index);
        return;
    }
    // An open castle's click also closes a pop-up left over from a chained one.
    PopUpButtonOnClick();
    ChangeCastle(index);
}

void CastlesToggle::ChangeCastle(int n) {
    // A running switch, the castle already shown or a general click block makes the request a
    // no-op. The id is not limited to the button range, because the event castle's button passes
    // its own id through here.
    if (IsLocked() || n == _castleId || GameManager::ButtonsClickBlock()) {
        return;
    }
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // The locks are taken before any event goes out, so a listener that asks for another switch
    // meanwhile is turned away. With a controller present this method returns with the locks still
    // set.
    GameManager::ButtonsClickBlock() = true;
    SwitchingCastles() = true;
    _castleId = n;
    eng::Log::Info(eng::Cat("changed to ", n));
    // Written before the events and before Handle, so that whoever reads the profile in reaction
    // to them finds the new castle.
    player->CurrentCastle = n;
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    IsLocked() = true;
    CastlesUpgradesController* controller = Controller();
    if (RestorePanel* panel = controller ? controller->RestorePanel.Get() : nullptr) {
        // The outro object need not be a sliding panel; if the cast fails, nothing is slid away.
        if (auto* slide = dynamic_cast<IPanelSlide*>(panel->uISetsChangerReplayOutro.Get())) {
            slide->HidePanel(CastlesUpgradesController::REPLAY_OUTRO_TIME);
        }
    }
    rw::ui::PlayUiSound(SwitchSound);
    auto action = std::make_shared<rw::core::EventData>("OnRestoreCastlesAction");
    action->Set(Keys::action, "disable").Set(Keys::process, "switching");
    EventManager::Current().CallOnRestoreCastlesAction(action);
    if (controller) {
        controller->Handle();
    } else {
        // Nobody to carry the switch out: release at once rather than lock the menu.
        SwitchingCastles() = false;
        IsLocked() = false;
        GameManager::ButtonsClickBlock() = false;
    }
    HideHint();
}

void CastlesToggle::OnChangeCastleNeeded(const rw::core::EventDataPtr& e) {
    if (!e) {
        return;
    }
    // Both keys may come in one event, as CurrentCastleTimeCheck sends them: the event button is
    // brought up to date first, then the castle is switched.
    if (e->Has(Keys::updateEventCastle)) {
        TryShowPanelWithEventCastle(true);
    }
    if (e->Has(Keys::index)) {
        ChangeCastle(e->Get<int>(Keys::index));
    }
}

// ---------------------------------------------------------------------------------------------
// The locked-castle and coming-castle pop-up

void CastlesToggle::ShowPopUp(int castleId) {
    eng::GameObject* popUp = ChainedPopUp.Get();
    rw::profile::UserData* player = Player();
    if (!popUp || !player) {
        return;
    }
    // One pop-up serves two cases. The id of the next event castle gives the taller card with its
    // date and description; any other id gives the short text about completing a castle.
    const bool coming = castleId == player->CastleEventNextId;
    const CastleData* castle = player->FindCastleById(castleId);
    const std::string month = castle ? castle->AppearingDate : std::string();
    if (eng::Text* text = ChainedPopUpText.Get()) {
        text->text = coming ? rw::core::Localer::GetText("ComingCastle") + "\n" +
                                    TrophyCastleInfoScript::GetDateText(month)
                            : rw::core::Localer::GetText("CompleteCastle");
        text->fontSize = coming ? 36 : 28;
        // The pop-up hangs from its top edge under the button; the coming castle's card is
        // taller, its title higher up.
        if (eng::RectTransform* rect = Rect(&text->gameObject())) {
            rect->SetAnchoredPosition({0, coming ? POPUP_TEXT_Y_BIG : POPUP_TEXT_Y_SMALL});
        }
    }
    if (eng::Text* description = nextCastleDescriptionText.Get()) {
        // Set in both cases, since the pop-up is reused and would otherwise keep the description
        // from an earlier showing.
        description->gameObject().SetActive(coming);
        if (coming) {
            description->text = rw::core::Localer::GetText("CastleDescr" + month);
        }
    }
    if (eng::GameObject* back = chainedPopupBackground.Get()) {
        if (eng::RectTransform* rect = Rect(back)) {
            rect->SetSizeDelta({rect->sizeDelta().x, coming ? CHAINED_POPUP_BACK_SIZE_BIG : CHAINED_POPUP_BACK_SIZE_SMALL});
        }
        const float scale = coming ? 1.2f : 1.0f;
        back->transform().localScale = {scale, scale, 1};
        // The card hangs from the pop-up's top edge, whatever its height.
        if (eng::RectTransform* rect = Rect(back)) {
            const float height = coming ? CHAINED_POPUP_BACK_SIZE_BIG : CHAINED_POPUP_BACK_SIZE_SMALL;
            // Half the drawn height downwards, so that the top edge stays put. A height of 200 at
            // scale 1.2 would be drawn 240 high and placed at -120.
            rect->SetAnchoredPosition({0, -height * scale / 2});
        }
    }
    // The coming castle hangs under the event button, a regular one under its own button, whose
    // lock also shakes. If that button is missing, the pop-up opens where it last was.
    eng::GameObject* at = nullptr;
    if (coming) {
        at = eventCastleButton.Get();
    } else if (castleId >= 0 && castleId < CASTLES && Buttons[castleId]) {
        at = &Buttons[castleId]->gameObject();
        PlayLockAnimation(castleId);
    }
    if (at) {
        eng::Vec3 position = at->transform().position();
        position.y -= POPUP_DROP;
        popUp->transform().SetPosition(position);
    }
    popUp->SetActive(true);
    // Needs the final size and position of the card, so it comes after both have been set and the
    // pop-up is active.
    KeepOnScreen(*popUp, chainedPopupBackground.Get());
    popUp->transform().SetAsLastSibling();
    popUpCastleId = castleId;
    // Must come before the delayed close is set up. FadePopUp kills every tween on the pop-up,
    // which removes the close timer of an earlier showing and would remove the new one as well.
    FadePopUp(1);
    // The toggle may be destroyed before the delay is over; the handle then gives null and the
    // call does nothing.
    const eng::Handle<CastlesToggle> self(this);
    eng::Tweens::DelayedCall(coming ? POPUP_COMING_TIME : POPUP_LOCKED_TIME, [self] {
        if (CastlesToggle* toggle = self.Get()) {
            toggle->PopUpButtonOnClick();
        }
    }).SetTarget(popUp);
}

// Fades from the present alpha, so turning round in the middle of a fade does not jump. The
// completion step deactivates the pop-up after a fade to 0 alone.
void CastlesToggle::FadePopUp(float to) {
    eng::GameObject* popUp = ChainedPopUp.Get();
    eng::CanvasGroup* group = popUp ? popUp->GetComponent<eng::CanvasGroup>() : nullptr;
    if (!group) {
        return;
    }
    eng::Tweens::Kill(popUp); // a pending close too
    // Takes effect at once, so a pop-up that is fading out no longer catches clicks.
    group->blocksRaycasts = to > 0;
    const eng::Handle<eng::CanvasGroup> target(group);
    const eng::Handle<eng::GameObject> object(popUp);
    eng::Tweens::Value(group->alpha, to, POPUP_FADE_TIME,
                       [target](float a) {
                           if (eng::CanvasGroup* g = target.Get()) {
                               g->alpha = a;
                           }
                       })
        .SetTarget(popUp)
        .OnComplete([object, to] {
            if (to == 0) {
                SetActive(object.Get(), false);
            }
        });
}

// The common way to close the pop-up: its own click, its timer and a switch to another castle all
// come here. The remembered castle id is cleared even if the pop-up is already hidden.
void CastlesToggle::PopUpButtonOnClick() {
    if (!ChainedPopUp) {
        return;
    }
    popUpCastleId = -1;
    if (!ChainedPopUp->activeSelf()) {
        return;
    }
    FadePopUp(0);
}

void CastlesToggle::PlayLockAnimation(int castleId) {
    // The sound comes before the checks, so it plays even where there is no lock to shake.
    rw::ui::PlayUiSound(LockSound);
    if (castleId < 0 || castleId >= CASTLES) {
        return;
    }
    eng::GameObject* lock = Locks[castleId].Get();
    if (!lock) {
        return;
    }
    eng::Tweens::Kill(lock);
    // A click during the shake has left the lock at some angle; without the reset the next shake
    // would start from there and leave it crooked.
    lock->transform().localRotation = 0;
    eng::Tweens::Rotate(lock->transform(), kLockAngle, kLockShakeTime)
        .SetLoops(kLockShakeLoops, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutSine)
        .SetTarget(lock);
}

// ---------------------------------------------------------------------------------------------
// The repair hint

void CastlesToggle::OnArrowShowNeeded(const rw::core::EventDataPtr& e) {
    // The arrow event is shared between several uses. Priority 4 together with a castle id and the
    // message choice means the repair hint; all other arrow requests are ignored here.
    if (!e || !e->Has(Keys::priority) || e->Get<int>(Keys::priority) != 4 || !e->Has(Keys::castleId) ||
        !e->Has(Keys::redMessage)) {
        return;
    }
    ShowHint(e->Get<int>(Keys::castleId), e->Get<bool>(Keys::redMessage));
}

// The click catcher, not the hint object, tells whether the hint is up. HideHint switches the
// catcher off at the start of the fade, so a second call during the fade returns at once.
bool CastlesToggle::HintShown() const { return ActiveSelf(hintClicksCatcher); }

// Points an arrow at the castle's button and fades in a text after HINT_DELAY. Event castles have
// no place in the button array and get no hint.
void CastlesToggle::ShowHint(int castleId, bool showRedMessage) {
    if (castleId < 0 || castleId >= CASTLES || !Buttons[castleId]) {
        return;
    }
    eng::GameObject* hintObject = hint.Get();
    if (eng::Text* text = hintText.Get()) {
        text->text = rw::core::Localer::GetText(showRedMessage ? "T_44" : "T_43");
    }
    SetActive(hintObject, true);
    eng::GameObject& button = Buttons[castleId]->gameObject();

    // Created at the first hint and reused afterwards. Without a template the hint appears with
    // its text alone.
    if (!arrow) {
        GameManager* gm = LiveRoot();
        const rw::core::UIPrefabCache* cache =
            gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
        if (std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(ArrowTemplate) : nullptr) {
            arrow = eng::Templates::Instantiate(*tmpl, &gameObject());
            SetActive(arrow.Get(), true);
        } else {
            eng::Log::Info("Castle switcher: no SimpleUIArrow template in the scene's template cache; no hint arrow");
        }
    }
    if (eng::GameObject* arrowObject = arrow.Get()) {
        // Under the button, pointing up at it: placed here in world units, since the arrow's
        // own placement reads the target's local position.
        eng::Vec3 at = button.transform().position();
        at.y -= ARROW_OFFSET;
        arrowObject->transform().SetPosition(at);
        arrowObject->transform().SetAsLastSibling();
        if (auto* script = arrowObject->GetComponent<rw::tutorials::ArrowScript>()) {
            script->SetFromBottomToTop();
            script->ShowArrowAsSimple(rw::core::UIConsts::ArrowType::Up, nullptr, 0);
        }
    }
    if (hintObject) {
        eng::Vec3 at = hintObject->transform().position();
        // Only x follows the button; the hint keeps the height it has in the layout.
        at.x = button.transform().position().x;
        hintObject->transform().SetPosition(at);
    }
    // Comes before the return below, so a hint without its text object can still be clicked away.
    SetActive(hintClicksCatcher.Get(), true);
    if (!hintObject) {
        return;
    }
    // Drops a fade-in still pending from an earlier call.
    eng::Tweens::Kill(hintObject);
    eng::CanvasGroup* group = hintObject->GetComponent<eng::CanvasGroup>();
    const eng::Handle<eng::GameObject> owner(hintObject);
    const eng::Handle<eng::CanvasGroup> target(group);
    eng::Tweens::DelayedCall(HINT_DELAY, [owner, target] {
        // Either object may have gone during the delay, and a hint without a canvas group has an
        // empty handle from the start; in both cases there is no fade.
        if (owner && target) {
            rw::ui::Helpers::FadeInCanvasGroup(owner.Get(), target.Get(), HINT_FADE_IN, true);
        }
    }).SetTarget(hintObject);
}

void CastlesToggle::HideHint() {
    if (!HintShown()) {
        return;
    }
    SetActive(hintClicksCatcher.Get(), false);
    eng::GameObject* hintObject = hint.Get();
    const eng::Handle<CastlesToggle> self(this);
    // The closing steps, run after the fade or, without a canvas group, directly. The toggle is
    // looked up through its handle, as it may be destroyed while the fade runs.
    auto done = [self] {
        CastlesToggle* toggle = self.Get();
        if (!toggle) {
            return;
        }
        if (eng::GameObject* arrowObject = toggle->arrow.Get()) {
            if (auto* script = arrowObject->GetComponent<rw::tutorials::ArrowScript>()) {
                script->HideArrowAsSimple();
            }
        }
        EventManager::Current().CallOnArrowShowingFinished(nullptr);
        SetActive(toggle->hint.Get(), false);
    };
    eng::CanvasGroup* group = hintObject ? hintObject->GetComponent<eng::CanvasGroup>() : nullptr;
    if (!group) {
        done();
        return;
    }
    // A hint closed within HINT_DELAY still has its fade-in waiting, which would bring the text
    // back after it was dismissed.
    eng::Tweens::Kill(hintObject);
    rw::ui::Helpers::FadeOutCanvasGroup(hintObject, group, HINT_FADE_OUT, false).OnComplete(done);
}

void CastlesToggle::HintClicksCatcherOnClick() {
    if (eng::GameObject* hintObject = hint.Get()) {
        eng::Tweens::Kill(hintObject);
    }
    HideHint();
}

// ---------------------------------------------------------------------------------------------
// The lower row

void CastlesToggle::UpdateAdditionalPanel() {
    // Puts the lower row at its open or folded place in one step, without the animation of
    // AdditionalPanelButtonOnClick.
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    additionalPanelShowed = player->CastlesPanelOpened;
    // The saved choice in the profile is left alone, so a row the player had opened comes back
    // open once its button is active again.
    if (!ActiveSelf(additionalPanelButton)) {
        // Without its open/close button the row stays folded away.
        additionalPanelShowed = false;
    }
    if (eng::RectTransform* rect = Rect(additionalPanel.Get())) {
        rect->SetAnchoredPosition({0, additionalPanelShowed ? ADDITIONAL_PANEL_SHOW_POS : ADDITIONAL_PANEL_HIDE_POS});
    }
    if (eng::GameObject* button = additionalPanelButton.Get()) {
        button->transform().localRotation = additionalPanelShowed ? 0.0f : 180.0f;
    }
    if (eng::GameObject* row = additionalPanel.Get()) {
        if (auto* group = row->GetComponent<eng::CanvasGroup>()) {
            group->alpha = additionalPanelShowed ? 1.0f : 0.0f;
            // A folded row is invisible but still there, so it must also stop catching clicks.
            group->blocksRaycasts = additionalPanelShowed;
        }
    }
}

void CastlesToggle::AdditionalPanelButtonOnClick() {
    eng::GameObject* row = additionalPanel.Get();
    eng::GameObject* button = additionalPanelButton.Get();
    rw::profile::UserData* player = Player();
    // Clicks are ignored until the running slide has completed.
    if (_additionalPanelMoving || !row || !player) {
        return;
    }
    const bool opening = !additionalPanelShowed;
    _additionalPanelMoving = true;
    if (button) {
        eng::Tweens::Kill(button);
        eng::Tweens::Rotate(button->transform(), opening ? 0.0f : 180.0f, ADDITIONAL_PANEL_MOVE_TIME).SetTarget(button);
    }
    eng::RectTransform* rect = Rect(row);
    // Position and alpha start from their present values and share one progress t from 0 to 1.
    // Moving from y = 0 to y = 80, t = 0.25 gives y = 20, while an alpha falling from 1 stands at
    // 0.75.
    const float from = rect ? rect->anchoredPosition().y : 0;
    const float to = opening ? ADDITIONAL_PANEL_SHOW_POS : ADDITIONAL_PANEL_HIDE_POS;
    eng::CanvasGroup* group = row->GetComponent<eng::CanvasGroup>();
    const float alphaFrom = group ? group->alpha : 1;
    if (group) {
        group->blocksRaycasts = opening;
    }
    const eng::Handle<eng::GameObject> rowHandle(row);
    const eng::Handle<CastlesToggle> self(this);
    eng::Tweens::Value<float>(0, 1, ADDITIONAL_PANEL_MOVE_TIME,
                              [rowHandle, from, to, alphaFrom, opening](float t) {
                                  eng::GameObject* r = rowHandle.Get();
                                  if (!r) {
                                      return;
                                  }
                                  if (eng::RectTransform* rt = Rect(r)) {
                                      rt->SetAnchoredPosition({0, from + (to - from) * t});
                                  }
                                  if (auto* g = r->GetComponent<eng::CanvasGroup>()) {
                                      g->alpha = alphaFrom + ((opening ? 1.0f : 0.0f) - alphaFrom) * t;
                                  }
                              })
        .SetTarget(row)
        .OnComplete([self] {
            if (CastlesToggle* toggle = self.Get()) {
                toggle->_additionalPanelMoving = false;
            }
        });
    // Stored at once rather than when the slide ends, so a refresh in between already works with
    // the new state, and the choice is kept if the scene is left early.
    additionalPanelShowed = opening;
    player->CastlesPanelOpened = opening;
}

void CastlesToggle::OnCastlesToggleButtonNeeded(const rw::core::EventDataPtr&) {
    // The activation has to come first: UpdateAdditionalPanel folds the row while its button is
    // inactive.
    SetActive(additionalPanelButton.Get(), true);
    UpdateAdditionalPanel();
}

void CastlesToggle::OnLocalizationLoaded(const rw::core::EventDataPtr&) {
    if (eng::Text* text = ChainedPopUpText.Get()) {
        text->text = rw::core::Localer::GetText("CompleteCastle");
    }
}

// ---------------------------------------------------------------------------------------------
// Event castle: the button

bool CastlesToggle::EventButtonShown() const { return ActiveSelf(eventCastleButton); }

void CastlesToggle::SetEventButtonPicture(int id) {
    if (eng::UiImage* image = eventCastleButtonImage.Get()) {
        eng::Sprite sprite = SceneSprite(EventButtonSpritePrefix + std::to_string(id));
        image->sprite = sprite;
        image->SetEnabled(sprite.IsValid());
    }
}

// In the event layout button 4 takes the x of button 0, 5 that of 1 and 6 that of 2, which makes
// room for the event button. Going back uses the authored positions; a button beyond the end of
// that list stays where it is.
void CastlesToggle::MoveAdditionalButtons(bool toEventLayout) {
    for (int i = 4; i < CASTLES; ++i) {
        eng::GameObject* button = Buttons[i] ? &Buttons[i]->gameObject() : nullptr;
        const size_t k = static_cast<size_t>(i - 4);
        if (toEventLayout) {
            SetAnchoredX(button, _upperX[k]);
        } else if (k < additionalButtonXPositions.size()) {
            SetAnchoredX(button, additionalButtonXPositions[k]);
        }
    }
}

void CastlesToggle::SetEventButtonShown(bool shown, bool wide) {
    SetActive(eventCastleButton.Get(), shown);
    // CheckToRemoveEvent reads this to lay the wide row out once instead of every second.
    _wideFrame = wide;
    if (eng::UiImage* frame = additionalPanelFrameImage.Get()) {
        const std::string& texture = wide ? wideAdditionalPanelSprite : defaultAdditionalPanelSprite;
        if (!texture.empty()) {
            frame->sprite = eng::Sprite::FromTexture(texture);
            // Takes the size of the new texture, as the wide and the default frame need not be
            // equally large. An empty texture name leaves the frame untouched.
            frame->SetNativeSize();
        }
    }
    MoveAdditionalButtons(wide);
}

// Chooses the event castle for the button when the component wakes and when a change event asks
// for it. An unfinished current event that has not ended comes first, then the next event if it
// has a record.
void CastlesToggle::TryShowPanelWithEventCastle(bool castleChanged) {
    rw::profile::UserData* player = Player();
    CastleProgress* progress = Progress();
    if (!player || !progress) {
        return;
    }
    const int64_t now = Now();
    const CastleData* firstEvent = progress->FirstEventCastleRecord();
    // Up to and including the start level the event button is offered just to players who already
    // have an unlocked event castle. Those are told by an id of at least 1 and a non-empty
    // appearing date.
    if (player->CurrentLevelNumber <= CastlesUpgradesController::EventCastlesStartLevel()) {
        bool unlockedEvent = false;
        for (const CastleData& castle : player->CastlesData) {
            unlockedEvent = unlockedEvent || (castle.Id >= 1 && !castle.AppearingDate.empty() &&
                                              castle.castleState != CastleState::locked);
        }
        if (!unlockedEvent) {
            return;
        }
    }
    int shown = -1;
    bool currentDone = false;
    if (player->CastleEventCurrentStartDate > 0 && now < player->CastleEventCurrentEndDate) {
        const CastleData* castle = Record(player->CastleEventCurrentId);
        if (castle && !IsFinished(castle)) {
            shown = player->CastleEventCurrentId;
        } else {
            // The current event's period is still on, but there is no unfinished castle to show
            // for it, so the next event may take the button.
            currentDone = true;
        }
    }
    if (shown < 0 && player->CastleEventNextStartDate > 0 && now < player->CastleEventNextEndDate &&
        Record(player->CastleEventNextId)) {
        shown = player->CastleEventNextId;
    }
    if (shown >= 0) {
        eventCastleButtonId = shown;
        SetEventButtonPicture(shown);
        SetEventButtonShown(true, true);
        eventCastleIsActive = true;
        SetActive(additionalPanelButton.Get(), true);
        // The no-event-castles dialogue may play again once this event is over.
        auto& saved = player->dialoguesSavingData;
        saved.erase(std::remove_if(saved.begin(), saved.end(),
                                   [](const rw::profile::DialoguesSavingData& d) {
                                       return d.dialogueName == Consts::DialoguesNames::QuestDialogue_71;
                                   }),
                    saved.end());
        // The castle one id before the shown one is the candidate for having expired: showing 12
        // checks 11. The first call, from Awake, passes false, so it notes the expiry without
        // starting the dialogues.
        CheckExpiration(shown - 1, castleChanged);
        return;
    }
    if ((!player->EventCastlesDialogueNotShowed || currentDone) && firstEvent) {
        CheckExpiration(firstEvent->Id, castleChanged);
    }
    eventCastleIsActive = false;
    if (eng::Text* text = eventCastleButtonText.Get()) {
        text->text.clear();
    }
}

// Notes once that an event castle ended while it was open but unfinished. With LastExpiredCastleId
// at 11, ids up to 11 are ignored; 12, if available, is noted and a second call for 12 returns at
// once. Ids below 1, such as -1 for no castle, are turned away too.
void CastlesToggle::CheckExpiration(int id, bool canStartDialogues) {
    rw::profile::UserData* player = Player();
    if (!player || id < 1 || id <= player->LastExpiredCastleId || !IsAvailable(Record(id))) {
        return;
    }
    player->LastExpiredCastleId = id;
    // Set even when the dialogues may not start now, so the need for them is kept in the profile.
    player->ExpirationDialogueNeeded = true;
    if (canStartDialogues) {
        StartDialogues();
    }
}

void CastlesToggle::StartDialogues() { StartCoroutine(TryShowDialogues()); }

// Waits, one frame at a time, until no purchase chain is working and then announces the event
// castle change. The chain is searched for again in each round, since it may appear or be
// destroyed between frames.
eng::Routine CastlesToggle::TryShowDialogues() {
    while (true) {
        auto* chain = eng::Engine::Current().FindObjectOfType<IPurchaseChain>(true);
        if (!chain || !chain->IsChainWorking()) {
            break;
        }
        co_await eng::NextFrame{};
    }
    EventManager::Current().CallOnEventCastleChange(nullptr);
}

void CastlesToggle::EventCastleButtonOnClick() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // The text alone does not mean a closed castle, since a running event also shows its remaining
    // time; the id of the next event must match as well. That case gets the coming-castle pop-up
    // instead of a switch.
    const bool hasText = eventCastleButtonText && !eventCastleButtonText->text.empty();
    if (hasText && eventCastleButtonId == player->CastleEventNextId) {
        ShowPopUp(eventCastleButtonId);
        return;
    }
    PopUpButtonOnClick();
    // The active flag may still be off although the button already shows the current event; a
    // click then asks the progress rules whether the event is running.
    if (!eventCastleIsActive && eventCastleButtonId == player->CastleEventCurrentId) {
        CastleProgress* progress = Progress();
        if (progress && progress->IsCurrentEventRunning(Now())) {
            eventCastleIsActive = true;
        }
    }
    const CastleData* castle = Record(eventCastleButtonId);
    // A locked or missing record or an inactive event makes the click do no more than close the
    // pop-up.
    if (castle && !IsLockedRecord(castle) && eventCastleIsActive) {
        ChangeCastle(eventCastleButtonId);
    }
}

// ---------------------------------------------------------------------------------------------
// Event castle: the once-per-second check

void CastlesToggle::ActualizeEventCastlesData() {
    rw::profile::UserData* player = Player();
    CastlesUpgradesController* controller = Controller();
    if (!player || !controller) {
        return;
    }
    // The whole "YYMM", not its month alone: a clock moved by a year is a new month too.
    if (controller->CurrentEventCastleDateStr() != CastleProgress::MonthCode(eng::Clock::Now())) {
        controller->ReInitEventCastleVariables();
        if (rw::core::QRemoteTuningVariables* tuning = Tuning()) {
            tuning->ReadEventCastlesData();
        }
        // The tuning has just been read anew, so the comparison of ids below is left to the next
        // check.
        return;
    }
    rw::core::QRemoteTuningVariables* tuning = Tuning();
    // Without tuning the remote id counts as -1, so any other id in the profile leads to an
    // update.
    const int remoteId = tuning ? tuning->CastleEventCurrentId : -1;
    if (player->CastleEventCurrentId != remoteId) {
        player->UpdateEventCastleVariables(false);
        if (CastleProgress* progress = Progress()) {
            progress->DropUnknownEventIds();
        }
    }
}

// Runs every second, so each branch first tests whether there is anything left to change. With no
// event to show it takes the player home to castle 0 and gives the lower row its ordinary frame
// back.
void CastlesToggle::CheckToRemoveEvent() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    if (eventCastleButtonId < 0) {
        if (player->CurrentCastle >= Consts::AVAILABLE_EVENT_START_ID) {
            // ChangeCastle may refuse while a lock is held; the player is then still in the event
            // castle, and the next check tries again.
            ChangeCastle(0);
        }
        if (EventButtonShown()) {
            SetEventButtonShown(false, false);
            // Without an event the open/close button goes back to the rule used in Awake: castle 3
            // must be finished.
            SetActive(additionalPanelButton.Get(), IsFinished(Record(3)));
            UpdateAdditionalPanel();
        }
        return;
    }
    if (!_wideFrame) {
        SetEventButtonShown(true, true);
        SetActive(additionalPanelButton.Get(), true);
    }
}

// Sends the player from an event castle that is no longer the current one, or whose place on the
// button the next event has taken, back to castle 0.
void CastlesToggle::CurrentCastleTimeCheck() {
    rw::profile::UserData* player = Player();
    if (!player || player->CurrentCastle < Consts::AVAILABLE_EVENT_START_ID) {
        return;
    }
    const bool showsNext = eventCastleButtonId >= 0 && eventCastleButtonId == player->CastleEventNextId &&
                           eventCastleButtonId != player->CastleEventCurrentId;
    if (!showsNext && player->CurrentCastle == player->CastleEventCurrentId) {
        return;
    }
    auto* reward = eng::Engine::Current().FindObjectOfType<EventCastleRewardPopupScript>(false);
    // An open reward pop-up postpones the move; the condition is tested again a second later.
    if (reward && reward->gameObject().activeInHierarchy()) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnChangeCastleNeeded");
    data->Set(Keys::index, 0).Set(Keys::updateEventCastle, true);
    EventManager::Current().CallOnChangeCastleNeeded(data);
}

void CastlesToggle::UpdateEventCastleButtonColor() {
    rw::profile::UserData* player = Player();
    eng::UiImage* image = eventCastleButtonImage.Get();
    if (!player || !image || !EventButtonShown()) {
        return;
    }
    const CastleData* castle = Record(eventCastleButtonId);
    if (!castle) {
        return;
    }
    // Grey means not to be entered yet: a locked record, or the next event as long as it is not
    // also the current one.
    const bool grey = IsLockedRecord(castle) ||
                      (eventCastleButtonId == player->CastleEventNextId && eventCastleButtonId != player->CastleEventCurrentId);
    image->color = grey ? kGrey : kWhite;
}

// The order of the four calls matters: the event data is renewed first, then the button and the
// player's castle are checked against it, and the colour follows the result. The rest chooses the
// event to show and writes its countdown.
void CastlesToggle::EventCastleSecondCheck() {
    rw::profile::UserData* player = Player();
    CastleProgress* progress = Progress();
    if (!player || !progress) {
        return;
    }
    ActualizeEventCastlesData();
    CheckToRemoveEvent();
    CurrentCastleTimeCheck();
    UpdateEventCastleButtonColor();

    const int startLevel = CastlesUpgradesController::EventCastlesStartLevel();
    const bool anyEvent = (eventCastleIsActive && Record(player->CastleEventCurrentId)) ||
                          player->CastleEventCurrentStartDate > 0 || player->CastleEventNextStartDate > 0;
    if (!anyEvent || player->CurrentLevelNumber < startLevel) {
        return;
    }
    player->UpdateEventCastleVariables(true);
    progress->DropUnknownEventIds();
    if (player->CastleEventCurrentId >= 0 && !Record(player->CastleEventCurrentId)) {
        progress->AddEventCastleIfNeeded(startLevel);
    }

    // Which event the button shows. Only an event whose record exists: below the start level
    // no record is made, and no button may appear for a castle the player cannot open.
    int64_t now = Now();
    // Looked up after AddEventCastleIfNeeded, so that a record made a moment ago is found.
    const CastleData* current = Record(player->CastleEventCurrentId);
    // The end instant itself already counts as ended.
    const bool currentEnded = !(now < player->CastleEventCurrentEndDate);
    int id = -1;
    bool currentFlag = false;
    // An unfinished current event holds the button even before its start. The next one follows
    // when the current has ended or is finished. If the current has not ended and has no record,
    // neither condition holds and id stays -1.
    if (player->CastleEventCurrentStartDate > 0 && !currentEnded && current && !IsFinished(current)) {
        id = player->CastleEventCurrentId;
        currentFlag = true;
    } else if (player->CastleEventNextStartDate > 0 && (currentEnded || IsFinished(current)) &&
               Record(player->CastleEventNextId)) {
        id = player->CastleEventNextId;
    }

    const bool notStarted = now < player->CastleEventCurrentStartDate;
    // The block runs when the shown event or its kind has changed, and each second while the
    // current event still awaits its start.
    if (id != prevCastleId || currentFlag != isCurrentEvent || (currentFlag && notStarted)) {
        if (id >= 0) {
            SetEventButtonPicture(id);
        } else if (eng::Text* text = eventCastleButtonText.Get()) {
            text->text.clear();
        }
        eventCastleButtonId = id;
        UpdateEventCastleButtonColor();
        // A player inside a different event castle than the one now shown is sent to castle 0,
        // provided the current event has an unfinished record.
        if (player->CurrentCastle >= Consts::AVAILABLE_EVENT_START_ID && player->CurrentCastle != id &&
            player->CastleEventCurrentId > 0 && current && !IsFinished(current)) {
            auto data = std::make_shared<rw::core::EventData>("OnChangeCastleNeeded");
            data->Set(Keys::index, 0).Set(Keys::updateEventCastle, true);
            EventManager::Current().CallOnChangeCastleNeeded(data);
        }
        isCurrentEvent = currentFlag;
        // Takes the castle shown until now, so it must run before prevCastleId is overwritten
        // below.
        CheckExpiration(prevCastleId, true);
    }
    prevCastleId = id;
    if (id < 0) {
        return;
    }

    // Read again, since listeners of the events above may have run in between.
    now = Now();
    // Three cases: the current event has yet to start, an event is open, or the next one is
    // awaited. The two waiting cases count down to a start and set eventCastleWasClosed, so that
    // the first check after the opening starts the dialogues once.
    if (now < player->CastleEventCurrentStartDate) {
        SetRemaingTimeText(player->CastleEventCurrentStartDate - now);
        eventCastleWasClosed = true;
    } else if ((now <= player->CastleEventCurrentEndDate && current && !IsFinished(current)) ||
               (player->CastleEventNextStartDate > 0 && now >= player->CastleEventNextStartDate)) {
        if (progress->IsCurrentEventRunning(now)) {
            SetRemaingTimeText(player->CastleEventCurrentEndDate - now);
        }
        rw::profile::CastleData* shown = player->FindCastleById(id);
        if (shown && shown->castleState == CastleState::locked) {
            // The event has begun, so its castle opens here. Clearing the text ends the countdown,
            // and with it the click branch that shows the coming-castle pop-up; for a running
            // current event the next check writes the remaining time again.
            shown->castleState = CastleState::available;
            if (eng::Text* text = eventCastleButtonText.Get()) {
                text->text.clear();
            }
        }
        if (eventCastleWasClosed) {
            eventCastleWasClosed = false;
            StartDialogues();
        }
    } else {
        SetRemaingTimeText(player->CastleEventNextStartDate - now);
        eventCastleWasClosed = true;
    }
}

std::string CastlesToggle::RemainingTimeText(int64_t remainingTicks) {
    // A clock set back past an event's start, or a start already reached, is no time left.
    const int64_t ticks = std::max<int64_t>(0, remainingTicks);
    const double totalDays = static_cast<double>(ticks) / static_cast<double>(eng::DateTime::TicksPerDay);
    // Above two days the text names whole days, rounded up by adding one: 2 days and 12 hours give
    // 2 + 1 = 3. Exactly two days is not above the limit and reads "48:00:00".
    if (totalDays > 2.0) {
        const int64_t days = ticks / eng::DateTime::TicksPerDay;
        return rw::core::FormatText(rw::core::Localer::GetText("CastleDays"), days + 1);
    }
    const int64_t totalSeconds = ticks / eng::DateTime::TicksPerSecond;
    // Hours are not wrapped at 24: 90061 seconds give "25:01:01". At most 48 hours get here, so
    // the text fits the buffer with room to spare.
    const int64_t hours = totalSeconds / 3600;
    const int64_t minutes = (totalSeconds / 60) % 60;
    const int64_t seconds = totalSeconds % 60;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

void CastlesToggle::SetRemaingTimeText(int64_t remainingTicks) {
    if (eng::Text* text = eventCastleButtonText.Get()) {
        text->text = RemainingTimeText(remainingTicks);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void RegisterCastlesToggleComponents(eng::ComponentTypeRegistry& registry) {
    // Empty parts between two separators are kept, so "a;;b" gives three entries and b stays at
    // index 2, the castle id it belongs to. A separator at the very end adds nothing, and an empty
    // value gives an empty list.
    auto splitNames = [](const eng::PropertyValue& value) {
        std::vector<std::string> names;
        std::stringstream parts{std::string(value.text())};
        std::string part;
        while (std::getline(parts, part, ';')) {
            names.push_back(part);
        }
        return names;
    };
    registry.Register<CastlesToggle>("CastlesToggle")
        .Property("SwitchCastlesEffect", &CastlesToggle::SwitchCastlesEffect)
        // "name;name;...", one per castle id.
        .Property("RestoredSprites",
                  [splitNames](CastlesToggle& t, const eng::PropertyValue& v) { t.RestoredSprites = splitNames(v); })
        .Property("NotRestoredSprites",
                  [splitNames](CastlesToggle& t, const eng::PropertyValue& v) { t.NotRestoredSprites = splitNames(v); })
        // "r,g,b,a;r,g,b,a;..."
        .Property("fillingBarColors",
                  [splitNames](CastlesToggle& t, const eng::PropertyValue& v) {
                      // Collected aside and moved in after every part has been read. One bad part
                      // returns false and leaves the previous colours whole, where writing
                      // directly would leave half a list.
                      std::vector<eng::Color> colours;
                      for (const std::string& part : splitNames(v)) {
                          auto colour = eng::ParsePropertyText<eng::Color>(part);
                          if (!colour) {
                              return false;
                          }
                          colours.push_back(*colour);
                      }
                      t.fillingBarColors = std::move(colours);
                      return true;
                  })
        // "x;x;x"
        .Property("additionalButtonXPositions",
                  [splitNames](CastlesToggle& t, const eng::PropertyValue& v) {
                      // One x per lower-row button, starting with button 4, in the order
                      // MoveAdditionalButtons reads them. As with the colours, a bad number leaves
                      // the old list in place.
                      std::vector<float> xs;
                      for (const std::string& part : splitNames(v)) {
                          auto x = eng::ParsePropertyText<float>(part);
                          if (!x) {
                              return false;
                          }
                          xs.push_back(*x);
                      }
                      t.additionalButtonXPositions = std::move(xs);
                      return true;
                  })
        .Property("wideAdditionalPanelSprite", &CastlesToggle::wideAdditionalPanelSprite)
        .Property("defaultAdditionalPanelSprite", &CastlesToggle::defaultAdditionalPanelSprite);
}

} // namespace rw::castles
