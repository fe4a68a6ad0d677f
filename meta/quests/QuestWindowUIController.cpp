/*
 * Shows one quest at a time in a panel that slides in from above, and runs its acceptance and
 * reward claim. ShowQuest starts ShowRoutine, which waits until the panel is away, fills it and
 * calls Show; OnSlidIn then opens it to clicks or starts the claim. The claim goes through a
 * pop-up to PlayClaimRewardAnim, which grants the reward, completes the quest and hides the panel.
 * _isShowing and _isAnim hold the state: neither when away, _isAnim alone sliding in, _isShowing
 * alone when out, both sliding out. _quest is a working copy, so accepting and claiming also mark
 * the profile's entry.
 */
#include "meta/quests/QuestWindowUIController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "meta/quests/DoubleQuestRewardOfferWindow.h"
#include "meta/quests/QuestController.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/RewardWithCallback.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::meta {

namespace {

using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using rw::core::UIConsts;
using rw::profile::Quest;
using rw::profile::UserData;
using Req = rw::profile::QuestsSO::QuestRequirement;
using Reward = rw::profile::QuestsSO::QuestReward;
using QuestName = rw::profile::QuestsSO::QuestName;

// Null until there is a manager with Settings, so callers test the result before touching the
// profile.
UserData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

rw::core::GameFlow* Flow() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameFlow.get() : nullptr;
}

// Returns a pointer into CurrentQuests itself, so writes through it change the profile. It holds
// only until that container changes, so look it up again after a wait rather than keep it. Null
// means no player or no current quest of that name.
Quest* FindCurrent(QuestName name) {
    UserData* player = Player();
    if (!player) {
        return nullptr;
    }
    for (Quest& quest : player->CurrentQuests) {
        if (quest.QuestData.Name == name) {
            return &quest;
        }
    }
    return nullptr;
}

// Null both when the path is missing and when the object there lacks the component.
template <class T> T* Child(eng::GameObject& root, std::string_view path) {
    eng::GameObject* o = root.FindChild(std::string(path));
    return o ? o->GetComponent<T>() : nullptr;
}

// A sprite of the scene's sprite cache; the labelled placeholder picture for a name the cache
// lacks (quest items and portraits without art yet), so a quest is never shown with a hole.
std::optional<eng::Sprite> CachedSprite(std::string_view name) {
    return rw::ui::RewardWithCallback::SceneSprite(name);
}

int64_t NowTicks() {
    return eng::Clock::Now().ticks;
}

} // namespace

// ------------------------------------------------------------------------------------------
// Slots and rows

void QuestRequiredItem::Awake() {
    Bind();
}

// Separate from Awake so that Init can call it too. A part that is not found stays null and is
// passed over by Init.
void QuestRequiredItem::Bind() {
    eng::GameObject& root = gameObject();
    _requiredItemIcon = Child<eng::UiImage>(root, "Icon");
    _requiredItemCount = Child<eng::Text>(root, "Count");
    _checkMarkIconObject = root.FindChild("Check");
}

// An open task shows its count, for example 2/5; a completed one hides the count and shows the
// check mark instead.
void QuestRequiredItem::Init(const eng::Sprite& icon, const std::string& countText, bool completed) {
    // A slot waits inactive until its first quest, so it may not have woken yet.
    if (!_requiredItemIcon) {
        Bind();
    }
    if (eng::UiImage* image = _requiredItemIcon.Get()) {
        image->sprite = icon;
        image->preserveAspect = true;
    }
    if (eng::Text* count = _requiredItemCount.Get()) {
        // A completed slot keeps its old text, which is never seen because the count object is
        // switched off below.
        if (!completed) {
            count->text = countText;
        }
        count->gameObject().SetActive(!completed);
    }
    if (eng::GameObject* check = _checkMarkIconObject.Get()) {
        check->SetActive(completed);
    }
    gameObject().SetActive(true);
}

// Label and image must be assigned before this call, as AddItem does; one that is missing is
// skipped and not filled in later.
void TributeRequiredItemUIController::Init(const std::string& text, bool state) {
    _state = state;
    if (eng::UiImage* image = _image.Get()) {
        image->SetEnabled(state);
    }
    if (eng::Text* label = _label.Get()) {
        label->text = text;
        if (state) {
            if (eng::UiImage* image = _image.Get()) {
                // The text is set first because its width decides where the check mark goes: a
                // label 200 units wide puts it at x = 210.
                eng::RectTransform::Of(image->gameObject())->SetAnchoredPosition({label->preferredWidth() + 10, 0});
            }
        }
    }
}

// ------------------------------------------------------------------------------------------
// The window

void QuestWindowUIController::Awake() {
    eng::GameObject& root = gameObject();
    _questName = Child<eng::Text>(root, "Panel/Title");
    _questDescription = Child<eng::Text>(root, "Panel/Description");
    _rewardValue = Child<eng::Text>(root, "Panel/Reward/Value");
    _rewardImage = Child<eng::UiImage>(root, "Panel/Reward/Icon");
    _requirementDescriptionsContainer = root.FindChild("Panel/Rows");
    _buttonAccept = Child<eng::Button>(root, "Panel/AcceptButton");
    _checkMark = root.FindChild("Panel/CheckMark");
    // Slots are numbered from Item0 without gaps. The first missing one ends the search, so Item0,
    // Item1 and Item3 would yield two slots.
    for (int i = 0;; ++i) {
        auto* slot = Child<QuestRequiredItem>(root, "Panel/Items/Item" + std::to_string(i));
        if (!slot) {
            break;
        }
        _requiredItems.emplace_back(slot);
    }
    _isShowing = false;
    // _xCoord is read here, so it has to be set before Awake; a later change would move the shown
    // position but not this hidden one.
    _hidePosition = {_xCoord, 1080.0f, 0.0f};
    if (eng::GameObject* check = _checkMark.Get()) {
        check->SetActive(false);
    }
    if (eng::Button* accept = _buttonAccept.Get()) {
        // The callbacks hold a Handle rather than this, so one that fires after the window is
        // destroyed gets null and does nothing.
        const eng::Handle<QuestWindowUIController> self(this);
        accept->onClick.AddListener([self] {
            if (auto* window = self.Get()) {
                window->AcceptOnClick();
            }
        });
    }
    _doubleReward = false;
    if (eng::RectTransform* rect = MyRectTransform()) {
        rect->SetAnchoredPosition3D(_hidePosition);
    }
    // The subscription lasts until OnDestroy, which has to remove the same object and method pair.
    EventManager::OnDoubleQuestRewardNeeded +=
        MethodContainer(this, &QuestWindowUIController::OnDoubleQuestRewardNeeded);
    root.SetActive(false);
}

void QuestWindowUIController::OnDestroy() {
    EventManager::OnDoubleQuestRewardNeeded -=
        MethodContainer(this, &QuestWindowUIController::OnDoubleQuestRewardNeeded);
    // The catcher is made under the UI canvas and not under this window, so it would outlive the
    // window if it were not destroyed here.
    if (eng::GameObject* catcher = _clickCatcher.Get()) {
        eng::Engine::Current().Destroy(catcher);
    }
}

eng::RectTransform* QuestWindowUIController::MyRectTransform() {
    if (!_rectTransform) {
        _rectTransform = eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

// Falls back to the window's own parent when there is no game flow or it has no canvas, so the
// catcher and the pop-ups still have somewhere to go.
eng::GameObject* QuestWindowUIController::UiCanvas() const {
    if (rw::core::GameFlow* flow = Flow()) {
        if (eng::GameObject* canvas = flow->GetUICanvasObject()) {
            return canvas;
        }
    }
    return gameObject().parent();
}

// A request for the same quest with a different isCompleted is not a repeat: a quest finished
// while its panel is out gets a second pass for the claim.
void QuestWindowUIController::ShowQuest(const Quest& quest, float positionY, bool isCompleted) {
    // The same request again while it is on the screen (a tab set up and the offer made in one
    // frame) is already answered; queued, it would bring the window back once the player has
    // answered it.
    if ((_isShowing || _isAnim) && _shownQuest == quest.QuestData.Name && _shownCompleted == isCompleted) {
        return;
    }
    gameObject().SetActive(true);
    // Stopping the earlier routine means at most one request waits, and the newest replaces it.
    _showRoutine.Stop();
    _showRoutine = StartCoroutine(ShowRoutine(quest, positionY, isCompleted));
}

eng::Routine QuestWindowUIController::ShowRoutine(Quest quest, float positionY, bool isCompleted) {
    // A request made while another quest slides in or is out waits for the window to be back:
    // taken at once, it would retitle the window in front of the player and lose its claim
    // (the menu offers a new quest and claims a finished one in the same frame).
    co_await eng::WaitUntil{[this] { return !_isShowing && !_isAnim; }};
    // Looked up after the wait, with no further wait before its last use, so the pointer stays
    // valid. An offer without a profile entry is shown with the data it was requested with.
    const Quest* current = FindCurrent(quest.QuestData.Name);
    if (isCompleted && !current) {
        co_return; // claimed while it waited
    }
    _quest = std::move(quest);
    _shownQuest = _quest.QuestData.Name;
    _shownCompleted = isCompleted;
    // The profile's copy is the one with the progress made since the request.
    if (current) {
        _quest = *current;
    }
    // Must come before filling, because FillRequirements only adds rows and turns slots on; it
    // never removes what the previous quest left.
    ClearRequirmentContainer();
    FillRequirements();
    const auto& data = _quest.QuestData;
    if (eng::Text* title = _questName.Get()) {
        title->text = rw::core::Localer::GetText(rw::profile::EnumName(data.Name));
    }
    if (eng::Text* description = _questDescription.Get()) {
        description->text = data.Description.empty() ? "" : rw::core::Localer::GetText(data.Description);
    }
    if (eng::Text* value = _rewardValue.Get()) {
        value->text = std::to_string(data.RewardAmount);
        // An amount of 1 is not written out; the picture alone stands for it.
        value->gameObject().SetActive(data.RewardAmount != 1);
    }
    if (eng::Button* accept = _buttonAccept.Get()) {
        accept->gameObject().SetActive(!_quest.Accepted);
    }
    SetRewardImage();
    gameObject().SetActive(true);
    Show(positionY, isCompleted);
    SetFormOrderUI(true, CanvasOrder);
}

// The first task decides the layout for the whole list: CollectItems uses the icon slots, anything
// else makes text rows. A mixed list is drawn in the style of its first task, and an empty one
// draws nothing.
void QuestWindowUIController::FillRequirements() {
    const auto& tasks = _quest.QuestData.Requirements;
    if (!tasks.empty() && tasks.front().RequirementType == Req::CollectItems) {
        // Tasks beyond the number of slots are not drawn: with three slots and four tasks, the
        // fourth is left out.
        for (size_t i = 0; i < tasks.size() && i < _requiredItems.size(); ++i) {
            const auto& task = tasks[i];
            // The item type names the sprite when there is one; ItemName serves tasks whose type
            // is None.
            const std::string spriteName =
                task.ItemType == rw::profile::ItemType::None ? task.ItemName : rw::profile::EnumName(task.ItemType);
            std::optional<eng::Sprite> sprite = CachedSprite(spriteName);
            if (!sprite) {
                eng::Log::Error("Quest item sprite not found: " + spriteName);
                // The slot stays hidden, as ClearRequirmentContainer left it. Later tasks keep
                // their own slot numbers and do not move up.
                continue;
            }
            if (QuestRequiredItem* slot = _requiredItems[i].Get()) {
                slot->Init(*sprite, rw::core::FormatText("{0}/{1}", task.CurrentAmount, task.Amount), task.Completed);
            }
        }
        return;
    }
    for (const auto& task : tasks) {
        // Rows work out completion from the amounts, whereas the icon slots take the task's
        // Completed flag.
        AddItem(RequirementText(task), task.CurrentAmount >= task.Amount);
    }
}

// Joins a localized sentence, which is given the required amount, with the progress so far, such
// as " (3/10)".
std::string QuestWindowUIController::RequirementText(const rw::profile::QuestsSO::QuestRequiredTask& task) {
    const int kind = static_cast<int>(task.RequirementType);
    std::string text;
    // The test goes by enum position, so the kinds between these two must stay contiguous and each
    // of their names must begin with the prefix cut off below.
    if (kind >= static_cast<int>(Req::Clear_X_Morningstar) && kind <= static_cast<int>(Req::Clear_X_GoldenHelmet)) {
        std::string piece = rw::profile::EnumName(task.RequirementType);
        // Drops the eight characters of the prefix: Clear_X_Morningstar becomes Morningstar, whose
        // text is looked up as Chip.Morningstar.
        piece = piece.substr(std::string_view("Clear_X_").size());
        text = rw::core::FormatText(rw::core::Localer::GetText(ClearPiecesTextId), task.Amount,
                                    rw::core::Localer::GetText("Chip." + piece));
    } else {
        text = rw::core::FormatText(rw::core::Localer::GetText("UI.DR_" + rw::profile::EnumName(task.RequirementType)),
                                    task.Amount);
    }
    return text + rw::core::FormatText(" ({0}/{1})", task.CurrentAmount, task.Amount);
}

void QuestWindowUIController::AddItem(const std::string& text, bool state) {
    eng::GameObject* container = _requirementDescriptionsContainer.Get();
    if (!container) {
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    // The child count serves as the row number and so decides the row's height on the panel;
    // anything else placed in the container would push the rows down.
    const int index = container->transform().childCount();
    eng::GameObject* row = engine.CreateGameObject("Row" + std::to_string(index), container);
    row->layer = container->layer;
    auto* rect = eng::RectTransform::Of(*row);
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({560, 48});
    // Rows hang from the container's top left corner, 52 units apart: index 2 sits at y = -104,
    // and each 48-unit row leaves a gap of 4.
    rect->SetAnchoredPosition({0, -52.0f * static_cast<float>(index)});
    auto* controller = row->AddComponent<TributeRequiredItemUIController>();

    eng::GameObject* labelObject = engine.CreateGameObject("Label", row);
    labelObject->layer = container->layer;
    auto* labelRect = eng::RectTransform::Of(*labelObject);
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    labelRect->SetAnchoredPosition({0, 0});
    auto* label = labelObject->AddComponent<eng::Text>();
    label->fontSize = 30;
    label->color = {0.25f, 0.16f, 0.09f, 1};
    label->alignment = eng::TextAnchor::MiddleLeft;
    // Neither the label nor the check mark is a raycast target, so a row takes no clicks of its
    // own.
    label->raycastTarget = false;
    controller->_label = label;

    eng::GameObject* checkObject = engine.CreateGameObject("Check", row);
    checkObject->layer = container->layer;
    auto* checkRect = eng::RectTransform::Of(*checkObject);
    checkRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    checkRect->SetPivot({0, 0.5f});
    checkRect->SetSizeDelta({36, 36});
    checkRect->SetAnchoredPosition({0, 0});
    auto* check = checkObject->AddComponent<eng::UiImage>();
    check->sprite = rw::ui::RewardWithCallback::SceneSprite("quest_check");
    check->color = {0.24f, 0.62f, 0.30f, 1};
    check->raycastTarget = false;
    controller->_image = check;

    // Comes last because Init writes into the label and places the check mark by the label's
    // width, so both must already be attached.
    controller->Init(text, state);
}

// Lists the text rows in child order, which is also the order of the tasks. Quests drawn with icon
// slots give an empty list.
std::vector<TributeRequiredItemUIController*> QuestWindowUIController::Rows() const {
    std::vector<TributeRequiredItemUIController*> rows;
    if (eng::GameObject* container = _requirementDescriptionsContainer.Get()) {
        for (int i = 0; i < container->transform().childCount(); ++i) {
            eng::GameObject& child = container->transform().GetChild(i)->gameObject();
            // Destroyed objects can still be children for a while, so those on their way out are
            // passed over.
            if (child.IsDestroying()) {
                continue;
            }
            if (auto* row = child.GetComponent<TributeRequiredItemUIController>()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

void QuestWindowUIController::ClearRequirmentContainer() {
    if (eng::GameObject* container = _requirementDescriptionsContainer.Get()) {
        // Detached at once, so rows made in this frame count from 0 again.
        std::vector<eng::GameObject*> rows;
        // Gathered first and detached afterwards, because detaching while walking by index would
        // shift the remaining children and skip some.
        for (int i = 0; i < container->transform().childCount(); ++i) {
            rows.push_back(&container->transform().GetChild(i)->gameObject());
        }
        for (eng::GameObject* row : rows) {
            row->transform().SetParent(nullptr, false);
            eng::Engine::Current().Destroy(row);
        }
    }
    // The slots belong to the scene and are found once in Awake, so they are hidden for reuse
    // rather than destroyed.
    for (const auto& handle : _requiredItems) {
        if (QuestRequiredItem* slot = handle.Get()) {
            slot->gameObject().SetActive(false);
        }
    }
}

void QuestWindowUIController::SetRewardImage() {
    eng::UiImage* image = _rewardImage.Get();
    if (!image) {
        return;
    }
    const std::string& name = _quest.QuestData.RewardSpriteID;
    std::optional<eng::Sprite> sprite = CachedSprite(name);
    if (!sprite) {
        eng::Log::Error("Quest reward sprite not found: " + name);
        return;
    }
    image->sprite = *sprite;
    image->preserveAspect = true;
}

// Takes the picture from the panel itself, so the pop-up and the flying copy match what the player
// saw. A default sprite is returned when the panel has no reward image.
eng::Sprite QuestWindowUIController::GetRewardImage() const {
    const eng::UiImage* image = _rewardImage.Get();
    return image ? image->sprite : eng::Sprite{};
}

// The body runs once: when the window already has a Canvas, the call returns and its arguments
// have no effect. The fixed sorting order lets PlayClaimRewardAnim place the flying reward above
// the window.
void QuestWindowUIController::SetFormOrderUI(bool over, int layerOrder) {
    if (gameObject().GetComponent<eng::Canvas>()) {
        return;
    }
    auto* canvas = gameObject().AddComponent<eng::Canvas>();
    canvas->overrideSorting = over;
    canvas->sortingLayerName = "UITutorials";
    canvas->sortingOrder = layerOrder;
    gameObject().AddComponent<eng::GraphicRaycaster>();
}

// ------------------------------------------------------------------------------------------
// Sliding

void QuestWindowUIController::Show(float positionY, bool completeAfterAnim) {
    // _isAnim is raised before the tween starts, so a second call in the same frame is refused
    // here.
    if (_isShowing || _isAnim) {
        return;
    }
    // Hide leaves this set after the slide out; clearing it here is what lets the window be closed
    // again.
    blockMulticlick = false;
    _isAnim = true;
    eng::RectTransform* rect = MyRectTransform();
    if (rect) {
        rect->SetAnchoredPosition3D(_hidePosition);
    }
    if (eng::GameObject* check = _checkMark.Get()) {
        check->SetActive(false);
    }
    if (!_clickCatcher.Get()) {
        eng::GameObject* canvas = UiCanvas();
        // When no template is found, a black image at 30 percent opacity, stretched over the whole
        // canvas, takes its place. Without a canvas the window is shown with no catcher.
        std::shared_ptr<const eng::Template> tmpl = rw::ui::RewardWithCallback::FindTemplate(ClickCatcherTemplate);
        eng::GameObject* catcher = tmpl && canvas ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
        if (!catcher && canvas) {
            catcher = eng::Engine::Current().CreateGameObject(std::string(ClickCatcherTemplate), canvas);
            auto* catcherRect = eng::RectTransform::Of(*catcher);
            catcherRect->SetAnchors({0, 0}, {1, 1});
            catcherRect->SetSizeDelta({0, 0});
            catcher->AddComponent<eng::UiImage>()->color = {0, 0, 0, 0.3f};
        }
        if (catcher) {
            _clickCatcher = catcher;
            catcher->transform().SetAsLastSibling();
        }
    }
    // Moved after the catcher, so that among the same siblings the window ends up in front of the
    // dimming image and its button can be pressed.
    transform().SetAsLastSibling();
    if (rw::core::GameFlow* flow = Flow()) {
        // Listed under the object's name, and Hide removes it by that name, so the object must not
        // be renamed while it is shown.
        flow->AddActivePopupToList(gameObject().name());
    }
    const eng::Vec3 from = rect ? eng::Vec3{rect->anchoredPosition().x, rect->anchoredPosition().y, 0} : _hidePosition;
    const eng::Vec3 to{_xCoord, positionY, 0};
    const eng::Handle<QuestWindowUIController> self(this);
    eng::Tweens::Value<eng::Vec3>(from, to, UIConsts::SHOW_TWEEN_TIME,
                                  [self](eng::Vec3 v) {
                                      if (auto* window = self.Get()) {
                                          if (eng::RectTransform* r = window->MyRectTransform()) {
                                              r->SetAnchoredPosition3D(v);
                                          }
                                      }
                                  })
        .SetEase(UIConsts::SHOW_EASE)
        .SetTarget(&gameObject())
        .OnComplete([self, completeAfterAnim] {
            if (auto* window = self.Get()) {
                window->OnSlidIn(completeAfterAnim);
            }
        });
    // The pulse goes on through the slide and the whole stay, until OnSlidOut cancels it.
    rw::ui::Helpers::PulsatingEffect(_buttonAccept.Get());
}

// The catcher is wired up here and not in Show, so taps during the slide in do not reach
// ClickCatcherOnClick.
void QuestWindowUIController::OnSlidIn(bool completeAfterAnim) {
    _isShowing = true;
    _isAnim = false;
    if (eng::GameObject* catcher = _clickCatcher.Get()) {
        eng::Button* button = catcher->GetComponent<eng::Button>();
        // The catcher built in code has only an image, so it gets its button here.
        if (!button) {
            button = catcher->AddComponent<eng::Button>();
        }
        // Starting from an empty list keeps one tap to one call, even if the button already had
        // listeners.
        button->onClick.RemoveAllListeners();
        const eng::Handle<QuestWindowUIController> self(this);
        button->onClick.AddListener([self] {
            if (auto* window = self.Get()) {
                window->ClickCatcherOnClick();
            }
        });
    }
    QuestController* controller = _questController.Get();
    // For a claim the tabs are not released yet; that happens when the reward's flight ends in
    // PlayClaimRewardAnim.
    if (controller && !completeAfterAnim) {
        controller->lockTabs = false;
    }
    if (controller) {
        controller->QuestWindowStateChange(true);
    }
    if (completeAfterAnim) {
        StartCoroutine(PlayCompleteAnim());
    }
}

// A tap outside closes the panel for a quest that is both accepted and already shown; an offer
// still waiting for its answer stays.
void QuestWindowUIController::ClickCatcherOnClick() {
    if (_rewardPopupShowing || blockMulticlick) {
        return;
    }
    // The profile's entry is preferred, since isAlreadyShown may have been set there after _quest
    // was copied. _quest serves when there is no entry.
    const Quest* current = FindCurrent(_quest.QuestData.Name);
    const Quest& quest = current ? *current : _quest;
    if (quest.Accepted && quest.isAlreadyShown) {
        Hide();
    }
}

// _isShowing stays true until OnSlidOut, so a request waiting in ShowRoutine holds on through the
// whole slide, its delay included.
void QuestWindowUIController::Hide() {
    if (_isAnim || blockMulticlick) {
        return;
    }
    _isAnim = true;
    blockMulticlick = true;
    if (rw::core::GameFlow* flow = Flow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    eng::RectTransform* rect = MyRectTransform();
    const eng::Vec3 from = rect ? eng::Vec3{rect->anchoredPosition().x, rect->anchoredPosition().y, 0} : _hidePosition;
    const eng::Handle<QuestWindowUIController> self(this);
    eng::Tweens::Value<eng::Vec3>(from, _hidePosition, UIConsts::HIDE_TWEEN_TIME,
                                  [self](eng::Vec3 v) {
                                      if (auto* window = self.Get()) {
                                          if (eng::RectTransform* r = window->MyRectTransform()) {
                                              r->SetAnchoredPosition3D(v);
                                          }
                                      }
                                  })
        .SetEase(UIConsts::HIDE_EASE)
        .SetDelay(UIConsts::HIDE_DELAY_TIME)
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (auto* window = self.Get()) {
                window->OnSlidOut();
            }
        });
}

void QuestWindowUIController::OnSlidOut() {
    // Doubling applies to one claim, so the flag is dropped before another quest can be shown.
    _doubleReward = false;
    // Clearing both flags is what releases a request waiting in ShowRoutine.
    _isShowing = false;
    _isAnim = false;
    if (eng::GameObject* catcher = _clickCatcher.Get()) {
        eng::Engine::Current().Destroy(catcher);
    }
    // Reset as well as destroyed, so the next Show builds a new catcher even if the old object has
    // not gone yet.
    _clickCatcher.Reset();
    rw::ui::Helpers::CancelPulsatingEffect(_buttonAccept.Get());
    if (QuestController* controller = _questController.Get()) {
        controller->QuestWindowStateChange(false);
    }
}

void QuestWindowUIController::Update() {
    // The back key is ignored while the check mark and the pop-up of a claim are up, so a claim is
    // not closed halfway.
    if (_isShowing && !_rewardPopupShowing && eng::Engine::Current().input().BackKeyDown()) {
        Hide();
    }
}

// ------------------------------------------------------------------------------------------
// Accepting

void QuestWindowUIController::AcceptOnClick() {
    rw::ui::PlayUiSound("button_click");
    const QuestName name = _quest.QuestData.Name;
    // Both copies are marked: _quest for this window, and the entry in CurrentQuests for
    // everything that reads the profile.
    _quest.Accepted = true;
    if (Quest* current = FindCurrent(name)) {
        current->Accepted = true;
    }
    if (eng::Button* accept = _buttonAccept.Get()) {
        accept->gameObject().SetActive(false);
    }
    // Recorded before the controller's save, so the once-per-player event is kept with it.
    SendAnalyticsAcceptRoslynQuest();
    if (QuestController* controller = _questController.Get()) {
        controller->OnQuestAccepted(name);
    }
    Hide();
}

// Adds the event only for QuestTitle_1 accepted at level 5; any other accept records nothing.
void QuestWindowUIController::SendAnalyticsAcceptRoslynQuest() {
    UserData* player = Player();
    if (player && player->CurrentLevelNumber == 5 && _quest.QuestData.Name == QuestName::QuestTitle_1) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0004_a020_tap_quest_accept_button);
    }
}

// ------------------------------------------------------------------------------------------
// The claim

void QuestWindowUIController::PlaySoundComplete() {
    rw::ui::PlayUiSound("collect_item");
}

// Plays the check mark, then opens the pop-up that leads to the grant. _quest stays the same
// throughout, because ShowRoutine does not replace it while _isShowing is set.
eng::Routine QuestWindowUIController::PlayCompleteAnim() {
    _rewardPopupShowing = true;
    _claimGranted = false;
    if (eng::GameObject* check = _checkMark.Get()) {
        // The mark starts at double size and shrinks to normal in 0.5 seconds, with the sound 0.2
        // seconds in. The routine waits out the same 0.5 seconds before the pop-up appears.
        check->transform().localScale = {2, 2, 0};
        check->SetActive(true);
        eng::Tweens::Scale(check->transform(), 1.0f, 0.5f).SetTarget(check);
    }
    const eng::Handle<QuestWindowUIController> self(this);
    eng::Tweens::DelayedCall(0.2f, [self] {
        if (auto* window = self.Get()) {
            window->PlaySoundComplete();
        }
    });
    co_await eng::WaitSeconds{0.5f};

    // Both pop-ups and the fallback end in this one callback. _rewardPopupShowing drops after
    // PlayClaimRewardAnim has called Hide, so when the back key is heard again, _isAnim already
    // refuses a second Hide.
    auto taken = [self] {
        if (auto* window = self.Get()) {
            window->PlayClaimRewardAnim();
            window->_rewardPopupShowing = false;
        }
    };
    const Reward kind = _quest.QuestData.RewardItem;
    const eng::Sprite sprite = GetRewardImage();
    eng::GameObject* canvas = UiCanvas();
    // These three kinds get the plain pop-up; every other kind gets the window that offers to
    // double the reward. If Create returns null in either branch, control falls through to the
    // code below.
    if (kind == Reward::SlotMachine || kind == Reward::InitialUnlock || kind == Reward::MineSpeedRestore) {
        if (rw::ui::RewardWithCallback* popup = rw::ui::RewardWithCallback::Create(canvas)) {
            popup->ShowPopup(sprite, _quest.QuestData.RewardAmount, {1, 1, 1}, taken);
            co_return;
        }
    } else if (DoubleQuestRewardOfferWindow* offer = DoubleQuestRewardOfferWindow::Create(canvas)) {
        offer->ShowPopup(sprite, _quest.QuestData.RewardAmount, taken);
        co_return;
    }
    // No pop-up to show: the claim must still end, or the menu would wait for ever.
    eng::Log::Warning("Quest reward pop-up missing: the reward of " + rw::profile::EnumName(_quest.QuestData.Name) +
                      " is granted at once");
    taken();
}

void QuestWindowUIController::OnDoubleQuestRewardNeeded(const rw::core::EventDataPtr&) {
    // Has to arrive before the pop-up's callback runs, since AchiveReward reads the flag while
    // granting.
    _doubleReward = true;
}

void QuestWindowUIController::PlayClaimRewardAnim() {
    // Granted once per claim, whatever calls back.
    if (_claimGranted) {
        return;
    }
    _claimGranted = true;
    // Comes before CompleteQuest, so the copy handed over there already carries RewardAchieved.
    AchiveReward();
    const QuestName name = _quest.QuestData.Name;
    if (UserData* player = Player()) {
        if (const Quest* current = FindCurrent(name)) {
            // A copy, because current points into CurrentQuests and would dangle if CompleteQuest
            // took the entry out.
            const Quest copy = *current;
            player->CompleteQuest(copy);
        }
    }

    const Reward kind = _quest.QuestData.RewardItem;
    eng::GameObject* canvas = UiCanvas();
    eng::GameObject* target = GetResContainer(kind, canvas);
    // The flying picture hangs from the window's parent, so it is not carried along when the panel
    // slides out.
    eng::GameObject* parent = gameObject().parent();
    eng::GameObject* copy = eng::Engine::Current().CreateGameObject("QuestRewardFlight", parent);
    copy->layer = gameObject().layer;
    auto* copyRect = eng::RectTransform::Of(*copy);
    copyRect->SetSizeDelta({160, 160});
    auto* image = copy->AddComponent<eng::UiImage>();
    image->sprite = GetRewardImage();
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto* copyCanvas = copy->AddComponent<eng::Canvas>();
    copyCanvas->overrideSorting = true;
    copyCanvas->sortingLayerName = "UITutorials";
    // Same sorting layer as the window but two steps higher, so the picture flies in front of it.
    copyCanvas->sortingOrder = CanvasOrder + 2;
    const eng::Vec3 start = canvas ? canvas->transform().position() : eng::Vec3{0, 0, 0};
    copy->transform().SetPosition(start);
    // Without a counter to fly to, as with bombs, the picture drifts one unit up from the canvas
    // position while it fades.
    const eng::Vec3 end = target ? target->transform().position() : eng::Vec3{start.x, start.y + 1, start.z};

    const eng::Handle<eng::UiImage> imageHandle(image);
    eng::Tweens::Value<float>(1.0f, 0.0f, FlightTime,
                              [imageHandle](float a) {
                                  if (eng::UiImage* i = imageHandle.Get()) {
                                      i->color.a = a;
                                  }
                              })
        .SetTarget(copy);
    if (rw::core::GameFlow* flow = Flow()) {
        flow->SetBlockUI(std::make_shared<std::vector<std::string>>());
    }
    const eng::Handle<QuestWindowUIController> self(this);
    const eng::Handle<eng::GameObject> copyHandle(copy);
    // kind and name are captured by value: the panel may finish sliding out and take another quest
    // into _quest before the flight ends.
    eng::Tweens::Value<eng::Vec3>(start, end, FlightTime,
                                  [copyHandle](eng::Vec3 v) {
                                      if (eng::GameObject* o = copyHandle.Get()) {
                                          o->transform().SetPosition(v);
                                      }
                                  })
        .SetTarget(&gameObject())
        .OnComplete([self, copyHandle, kind, name] {
            // Placed ahead of the window lookup, so the block set before the flight is lifted even
            // if the window itself has gone.
            if (rw::core::GameFlow* flow = Flow()) {
                flow->UnlockUI();
            }
            if (eng::GameObject* o = copyHandle.Get()) {
                eng::Engine::Current().Destroy(o);
            }
            QuestWindowUIController* window = self.Get();
            QuestController* controller = window ? window->_questController.Get() : nullptr;
            if (controller) {
                controller->lockTabs = false;
            }
            // The counters are told when the picture arrives; the amount itself was already added
            // by AchiveReward before the flight began.
            if (kind == Reward::Gold) {
                auto data = std::make_shared<rw::core::EventData>("OnResourceCollectedGlobalEvent");
                data->Set(rw::core::EventKeys::type, std::string("Gold"));
                EventManager::Current().CallOnResourceCollectedGlobalEvent(data);
            } else if (kind == Reward::Gem) {
                EventManager::Current().CallOnGemsCountChangedEvent(nullptr);
            }
            if (controller) {
                // Started on the controller and not on this window, so the removal of the tab does
                // not hang on the window's own routines.
                controller->StartCoroutine(controller->RemoveQuestPanel(name));
            }
        });
    // Does not wait for the flight, so the panel slides out while the reward is still on its way.
    Hide();
}

// Gold and gems have a target on the canvas; null for the other kinds selects the upward drift.
eng::GameObject* QuestWindowUIController::GetResContainer(QuestReward kind, eng::GameObject* uiCanvas) const {
    if (!uiCanvas) {
        return nullptr;
    }
    if (kind == Reward::Gold) {
        return uiCanvas->FindChild(std::string(GoldTargetPath));
    }
    if (kind == Reward::Gem) {
        return uiCanvas->FindChild(std::string(GemTargetPath));
    }
    return nullptr;
}

void QuestWindowUIController::AchiveReward() {
    const QuestName name = _quest.QuestData.Name;
    UserData* player = Player();
    // Multiplied in 64 bits and then capped: 2,000,000,000 doubled makes 4,000,000,000, which is
    // granted as 2,147,483,647.
    const int64_t raw = static_cast<int64_t>(_quest.QuestData.RewardAmount) * (_doubleReward ? 2 : 1);
    const int amount = static_cast<int>(std::min<int64_t>(raw, INT32_MAX));
    CheckAdditionalRewardActions(name);
    if (player) {
        using Currency = UserData::CurrencyBelongingType;
        switch (_quest.QuestData.RewardItem) {
        case Reward::SlotToken:
            player->SlotTokens += amount;
            break;
        // There is no amount to add for these two; effects tied to the quest itself come from
        // CheckAdditionalRewardActions above.
        case Reward::InitialUnlock:
        case Reward::MineSpeedRestore:
            break;
        case Reward::Gem:
            player->AddGems(amount, false);
            break;
        case Reward::Gold:
            player->AddGold(amount, Currency::Global, false, true);
            break;
        case Reward::Bomb:
            player->AddPowerup(rw::profile::PowerUpType::Bomb, amount);
            break;
        case Reward::Lightning:
            player->AddPowerup(rw::profile::PowerUpType::Lightning, amount);
            break;
        case Reward::Boots:
            player->AddPowerup(rw::profile::PowerUpType::Boots, amount);
            break;
        case Reward::Carrots:
        case Reward::Apples:
        case Reward::Hay:
        case Reward::Brush:
        case Reward::Horseshoe:
        case Reward::BucketOfWater: {
            // The donkey items carry the reward kinds' names, in the same order.
            const int offset = static_cast<int>(_quest.QuestData.RewardItem) - static_cast<int>(Reward::Carrots);
            // The cast needs the six kinds to be contiguous and DonkeyItems to start at 0: Carrots
            // gives offset 0, the first donkey item.
            player->AddDonkeyItem(static_cast<rw::profile::DonkeyItems>(offset), amount);
            break;
        }
        default:
            eng::Log::Warning(std::string(UnknownRewardText) + rw::profile::EnumName(_quest.QuestData.RewardItem));
            break;
        }
    }
    // Set on both copies whatever the kind, even when no amount was added.
    _quest.RewardAchieved = true;
    if (Quest* current = FindCurrent(name)) {
        current->RewardAchieved = true;
    }
}

// Effects chosen by the quest's name, not by its reward kind; other quests fall to the default and
// change nothing. The calls are not repeatable, since MiningCartsCount grows each time, so
// _claimGranted has to hold them to one run per claim. Where a case raises an event, its fields
// are set first, so listeners read the new state.
void QuestWindowUIController::CheckAdditionalRewardActions(QuestName name) {
    UserData* player = Player();
    if (!player) {
        return;
    }
    EventManager& events = EventManager::Current();
    const int64_t now = NowTicks();
    switch (name) {
    case QuestName::QuestTitle_59:
        player->CartMiningStartTime = now;
        player->ShowMineCart = true;
        player->AlreadyMinedGold = 0;
        events.CallOnMineCartButtonNeeded(nullptr);
        break;
    case QuestName::QuestTitle_60:
        player->MiningCartsCount += 1;
        break;
    case QuestName::QuestTitle_61:
        player->MinedGoldTotal = 0;
        player->FirstMineBlockTriggered = true;
        player->MiningSpeedReduced = false;
        events.CallOnChangeMiningSpeed(nullptr);
        break;
    case QuestName::QuestTitle_62: {
        GameManager* gm = GameManager::Instance();
        player->BingoIsActive = true;
        player->LastBingoResetTicks = now;
        // The remote value is used when the tuning variables are there, otherwise 3 free plays.
        player->BingoFreePlays = gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->BingoFreePlays : 3;
        events.CallOnBingoButtonNeeded(nullptr);
        break;
    }
    case QuestName::QuestTitle_63:
        player->SudokuIsActive = true;
        player->LastSudokuResetTicks = now;
        player->CurrentSudokuLevel = 0;
        events.CallOnSudokuButtonNeeded(nullptr);
        break;
    case QuestName::QuestTitle_64:
        player->RuvureduvIsActive = true;
        player->RuvureduvResetTicks = now;
        events.CallOnRuvureduvButtonNeeded(nullptr);
        break;
    default:
        break;
    }
}

} // namespace rw::meta
