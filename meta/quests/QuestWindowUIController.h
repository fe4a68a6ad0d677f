#pragma once
// The quest window: the panel that slides out beside a quest tab of the main menu. In normal
// mode it shows a quest (title, description, requirements with progress, reward, and the
// accept button for a quest not yet accepted). In completed mode it plays the claim: the check
// mark, then the double-reward offer (or the plain reward pop-up for rewards that cannot be
// doubled), and once the player takes the reward it grants it, runs the feature quests' side
// effects, completes the quest in the profile, flies a copy of the reward picture to the gold
// or gem counter, slides out and has the controller remove the tab.
//
// One window per main-menu scene, made by the quest controller from the template "QuestWindow".
// The quest is held by value (the profile's copy is read and written by name); a ShowQuest
// while the window is out waits for it to come in, then fills it again. A second show request
// while it moves is ignored. The doubled grant comes with the offer's OnDoubleQuestRewardNeeded
// and lasts until the next slide-out.
//
// Template parts, by child name under the root: "Panel/Title", "Panel/Description",
// "Panel/Rows" (text rows are made under it), "Panel/Items/Item0".."Item3" (QuestRequiredItem,
// each with "Icon", "Count", "Check"), "Panel/Reward/Icon", "Panel/Reward/Value",
// "Panel/AcceptButton" (a Button), "Panel/CheckMark". Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/Quest.h"

namespace rw::meta {

class QuestController;

// One icon slot of an item requirement.
class QuestRequiredItem : public eng::Component {
public:
    eng::Handle<eng::UiImage> _requiredItemIcon;
    eng::Handle<eng::Text> _requiredItemCount;
    eng::Handle<eng::GameObject> _checkMarkIconObject;

    void Init(const eng::Sprite& icon, const std::string& countText, bool completed);

protected:
    void Awake() override;

private:
    void Bind();
};

// One text row of any other requirement.
class TributeRequiredItemUIController : public eng::Component {
public:
    eng::Handle<eng::Text> _label;
    eng::Handle<eng::UiImage> _image;

    void Init(const std::string& text, bool state);
    void Refresh(const std::string& text, bool state) { Init(text, state); }
    bool State() const { return _state; }

private:
    bool _state = false;
};

class QuestWindowUIController : public eng::Component {
public:
    using Quest = rw::profile::Quest;
    using QuestReward = rw::profile::QuestsSO::QuestReward;

    static constexpr std::string_view ClickCatcherTemplate = "ClickCatcherButton";
    static constexpr std::string_view OfferTemplate = "DoubleQuestRewardOfferWindow";
    static constexpr std::string_view GoldTargetPath = "main_menu/CurrencyBar/Gold/Image";
    static constexpr std::string_view GemTargetPath = "main_menu/CurrencyBar/Gems/Image";
    static constexpr std::string_view ClearPiecesTextId = "UI.DR_ClearPieces";
    static constexpr int CanvasOrder = 251;
    static constexpr float FlightTime = 1.5f;
    // "Unknown reward type: <kind>" (warning)
    static constexpr std::string_view UnknownRewardText = "Unknown reward type: ";

    eng::Handle<eng::Text> _questName;
    eng::Handle<eng::Text> _questDescription;
    eng::Handle<eng::Text> _rewardValue;
    eng::Handle<eng::UiImage> _rewardImage;
    std::vector<eng::Handle<QuestRequiredItem>> _requiredItems;
    eng::Handle<eng::GameObject> _requirementDescriptionsContainer;
    eng::Handle<eng::Button> _buttonAccept;
    eng::Handle<eng::GameObject> _checkMark;
    eng::Handle<eng::GameObject> _clickCatcher;
    bool blockMulticlick = false;
    float _xCoord = -450.0f;
    eng::Vec3 _hidePosition{-450.0f, 1080.0f, 0.0f};
    bool _isShowing = false;
    bool _isAnim = false;
    bool _rewardPopupShowing = false;
    // What the window shows, or shows last: the quest and whether it came to be claimed.
    std::optional<rw::profile::QuestsSO::QuestName> _shownQuest;
    bool _shownCompleted = false;
    eng::Handle<QuestController> _questController;
    bool _doubleReward = false;

    void ShowQuest(const Quest& quest, float positionY, bool isCompleted);
    void Show(float positionY, bool completeAfterAnim);
    void Hide();
    void HideWindow() { Hide(); }
    void AcceptOnClick();
    bool IsShowing() const { return _isShowing; }
    void PlayClaimRewardAnim();
    void AchiveReward();
    static void CheckAdditionalRewardActions(rw::profile::QuestsSO::QuestName name);
    eng::Sprite GetRewardImage() const;
    void SetRewardImage();
    eng::GameObject* GetResContainer(QuestReward kind, eng::GameObject* uiCanvas) const;
    void AddItem(const std::string& text, bool state);
    void ClearRequirmentContainer();
    void PlaySoundComplete();
    void OnDoubleQuestRewardNeeded(const rw::core::EventDataPtr& e);
    void SendAnalyticsAcceptRoslynQuest();
    void SetFormOrderUI(bool over, int layerOrder);
    void ClickCatcherOnClick();

    // The text of a requirement row ("... (progress/target)").
    static std::string RequirementText(const rw::profile::QuestsSO::QuestRequiredTask& task);
    const Quest& ShownQuest() const { return _quest; }
    std::vector<TributeRequiredItemUIController*> Rows() const;
    // The amount shown, as a number.
    int ShownRewardAmount() const { return _quest.QuestData.RewardAmount; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine ShowRoutine(Quest quest, float positionY, bool isCompleted);
    eng::Routine PlayCompleteAnim();
    eng::RectTransform* MyRectTransform();
    eng::GameObject* UiCanvas() const;
    void OnSlidIn(bool completeAfterAnim);
    void OnSlidOut();
    void FillRequirements();

    Quest _quest;
    eng::Handle<eng::RectTransform> _rectTransform;
    eng::RoutineHandle _showRoutine;
    bool _claimGranted = false;
};

} // namespace rw::meta
