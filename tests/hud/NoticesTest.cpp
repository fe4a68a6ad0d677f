// The level's notices built from their shipped templates: the gold-tiles-cleared banner (its
// skip window, its own end, once per scene, the level flag and analytics), the cleared-tiles
// notice (its slides, the look of each type, caves), the rising gold amount, the decoration
// frames, and the reshuffle notice window built from its layout.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "online/AnalyticsDataSO.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/BadgeCompleteAnimation.h"
#include "hud/ClearedTilesNotification.h"
#include "hud/FramesController.h"
#include "hud/GoldTilesClearedAnim.h"
#include "hud/NoticesTemplates.h"
#include "hud/ReshuffleAnimationController.h"
#include "profile/AnalyticsEvent.h"
#include "profile/BoardRecords.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FormComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::core::Localer;
using rw::core::UIConsts;
using rw::hud::BadgeCompleteAnimation;
using rw::hud::ClearedTilesNotification;
using rw::hud::GoldTilesClearedAnim;
using rw::profile::BoardType;
namespace Keys = rw::core::EventKeys;
using FORM_ID = UIConsts::FORM_ID;
using NotifyType = ClearedTilesNotification::NotifyType;

constexpr const char* kBannerPath = "Prefabs/Board/Prefabs/GoldTilesClearedAnim";
constexpr const char* kNoticePath = "Prefabs/UI/match_3_main_menu/ClearedTilesNotification";
constexpr const char* kAmountPath = "Prefabs/UI/match_3_main_menu/BadgeCompleteAnimation";

// Fixture for the notices that live under the HUD window. Banner and Notice build them from the
// shipped templates, the static helpers raise the events that drive them, and Seconds moves time
// on, so the tests never call a notice's animation steps themselves. The base fixture supplies the
// window, the registry and the player and level records, which the tests set up first and read
// again once an animation has ended.
class NoticesTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::hud::RegisterNoticesComponents(registry);
        // Counts how often the gold banner reports its end. The tests compare exact counts, since
        // a second report would be as wrong as none.
        EventManager::OnGoldClearedAnimationFinishedEvent +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr&) { ++finished; });
    }

    // Runs in steps of 0.01 s. Adding 0.5 before the cast rounds to the nearest step, so 2.95 s
    // gives 295 steps even if the float product lands slightly under 295.
    void Seconds(float s) { Step(static_cast<int>(s * 100.0f + 0.5f), 0.01f); }

    // Made as the HUD window makes it: from the board's template cache, under the window, with
    // the behaviour added, since board templates carry engine components only.
    GoldTilesClearedAnim* Banner() {
        auto so = std::make_shared<rw::board::MatchPrefabsCacheSO>();
        // The cache finds a template by name, so the banner's template has to be in its list
        // before the object is asked for below.
        so->Prefabs.push_back(eng::Templates::Load(kBannerPath));
        auto* cache =
            engine().CreateGameObject("MatchPrefabsCache")->AddComponent<rw::board::MatchPrefabsCache>(so);
        cache->templateRegistry = &registry;
        eng::GameObject* object =
            cache->InstantiateObjectWithName("GoldTilesClearedAnim", window, false, false);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null goes back to the test, which stops on its own ASSERT.
        EXPECT_NE(object, nullptr);
        if (!object) {
            return nullptr;
        }
        auto* banner = object->AddComponent<GoldTilesClearedAnim>();
        // One step lets the new component start before a test raises an event or reads its texts.
        Step();
        return banner;
    }
    static void AllGoldCleared() {
        EventManager::Current().CallOnAllGoldTilesCleared(
            std::make_shared<EventData>("OnAllGoldTilesCleared"));
    }
    // Looks for the event anywhere in the player's list, since other events may have been recorded
    // around it.
    bool Recorded(rw::profile::AnalyticsEvent event) {
        const auto& events = Player().AnalyticEvents;
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // Placed as the HUD layout places it: its centre 53 units below the top.
    ClearedTilesNotification* Notice() {
        eng::GameObject* object = eng::Templates::Instantiate(kNoticePath, window, registry);
        EXPECT_NE(object, nullptr);
        if (!object) {
            return nullptr;
        }
        // Placed before the first Step, because the notice works out its hidden position from
        // where it stands when it starts: the tests expect it at -53 plus MOVE_OFFSET afterwards.
        eng::RectTransform::Of(*object)->SetAnchoredPosition({0, -53});
        Step();
        return object->GetComponent<ClearedTilesNotification>();
    }
    // An ordinary board is the default; the cave test passes its own board type.
    static void ShowNotice(NotifyType type, BoardType board = BoardType::Normal) {
        auto data = std::make_shared<EventData>("OnShowLevelTilesClearedNotify");
        data->Set(Keys::Type, static_cast<int32_t>(type)).Set(Keys::BoardType, board);
        EventManager::Current().CallOnShowLevelTilesClearedNotify(data);
    }
    static void HideNotice() { EventManager::Current().CallOnHideLevelTilesClearedNotify(nullptr); }
    static float Y(const ClearedTilesNotification* notice) {
        return eng::RectTransform::Of(notice->gameObject())->anchoredPosition().y;
    }

    int finished = 0;
};

// --- gold-tiles-cleared banner

TEST_F(NoticesTest, GoldBannerIgnoresTapsUntilItHasLandedThenLeavesAtOnce) {
    // Level 12 has an analytics event of its own for clearing all the gold, which the last check
    // of this test looks for.
    Player().CurrentLevelNumber = 12;
    GoldTilesClearedAnim* banner = Banner();
    ASSERT_NE(banner, nullptr);
    // The banner destroys itself during the test. A handle turns false when its object is gone,
    // where a plain pointer would dangle.
    const eng::Handle<eng::GameObject> object(&banner->gameObject());
    EXPECT_EQ(banner->Text->text, Localer::GetText(GoldTilesClearedAnim::TextId));
    EXPECT_EQ(banner->OutlineText->text, banner->Text->text);
    EXPECT_FLOAT_EQ(banner->CanvasGroup->alpha, 0);
    const eng::Vec2 at = eng::RectTransform::Of(*object)->anchoredPosition();
    EXPECT_TRUE(at.x == 0 && at.y == 0) << "covers the window wherever the cache put it";

    // While waiting, the banner already covers the window, so it must let taps through or the
    // board beneath could not be played.
    EXPECT_FALSE(banner->CanvasGroup->blocksRaycasts) << "the board stays playable until it plays";
    AllGoldCleared();
    EXPECT_TRUE(banner->CanvasGroup->blocksRaycasts);
    // The taps at 0.9 s and 1.1 s lie on either side of the landing. Only the second counts, and
    // it starts the exit at once instead of after the full hold.
    Seconds(0.9f);
    banner->gameObject().SendMessage(GoldTilesClearedAnim::ClickedCall);
    EXPECT_FALSE(banner->skipped()) << "a tap while it flies in does nothing";
    Seconds(0.2f);
    banner->gameObject().SendMessage(GoldTilesClearedAnim::ClickedCall);
    EXPECT_TRUE(banner->skipped());
    EXPECT_FALSE(banner->CanvasGroup->blocksRaycasts) << "the board takes taps while it leaves";

    // The slide out takes half a second: at 0.45 s nothing is reported yet, at 0.55 s both the
    // event and the level flag are there. The object itself goes only after a full second.
    Seconds(0.45f);
    EXPECT_EQ(finished, 0) << "still sliding out";
    EXPECT_FALSE(Level().GoldTilesClearedAnimShowed);
    Seconds(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Level().GoldTilesClearedAnimShowed);
    Seconds(0.5f);
    EXPECT_FALSE(object) << "gone 1 s after the hide began";
    // Goes well past the moment at which an untouched banner would have hidden by itself, so a
    // timer left over from the hold would show up as a second report.
    Seconds(4.0f);
    EXPECT_EQ(finished, 1) << "the hold's own end raises nothing more";
    EXPECT_TRUE(Recorded(rw::profile::AnalyticsEvent::yy_0012_040_all_gold_cleared));
}

TEST_F(NoticesTest, GoldBannerLeavesByItselfAndPlaysOncePerScene) {
    GoldTilesClearedAnim* banner = Banner();
    ASSERT_NE(banner, nullptr);
    AllGoldCleared();
    Seconds(0.3f);
    // Had this repeat restarted the banner, its end would come at 0.3 + 4.5 = 4.8 s, and the count
    // at 4.6 s below would still be 0.
    AllGoldCleared(); // a repeat while it plays starts nothing
    // 3.9 s after the start the banner is still held: fully opaque, with its texts in the middle.
    Seconds(3.6f);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(banner->skipped());
    EXPECT_FLOAT_EQ(banner->CanvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(banner->TextsContainer->anchoredPosition().x, 0);
    Seconds(0.7f); // 4.6 s: hid at 4 s, slid out by 4.5 s
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Level().GoldTilesClearedAnimShowed);

    // The banner has had its one run. Six seconds would be enough for another whole run of 4.5 s,
    // so an unchanged count shows that none began.
    AllGoldCleared();
    Seconds(6.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(NoticesTest, GoldBannerAnalyticsNameOnlyOnTheFirstFifteenLevels) {
    const auto data = rw::core::AnalyticsDataSO::Load();
    ASSERT_NE(data, nullptr);
    // 0 and 16 are the first numbers outside the named range on either side, and an empty name
    // means there is nothing to record. The middle part of the names differs from level to level,
    // so a name cannot be built from the level number alone.
    const struct {
        int level;
        std::string name;
    } cases[] = {{0, ""},
                 {1, "yy_0001_050_all_gold_cleared"},
                 {12, "yy_0012_040_all_gold_cleared"},
                 {15, "yy_0015_030_all_gold_cleared"},
                 {16, ""}};
    for (const auto& c : cases) {
        const std::string name = GoldTilesClearedAnim::AllGoldClearedEventName(c.level, data.get());
        EXPECT_EQ(name, c.name) << "level " << c.level;
        if (!name.empty()) {
            // A name from the data is of use only if it parses to a known event, so a misspelt or
            // unregistered entry fails here.
            EXPECT_TRUE(rw::profile::ParseAnalyticsEvent(name)) << name << " is a known event";
        }
    }
    // Level 3 lies inside the named range, so the empty result comes from the absent data, which
    // is accepted without a crash.
    EXPECT_EQ(GoldTilesClearedAnim::AllGoldClearedEventName(3, nullptr), "");
}

// --- cleared-tiles notice

TEST_F(NoticesTest, ClearedNoticeSlidesInSwitchesItsLookAndStaysUntilHidden) {
    ClearedTilesNotification* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->gameObject().activeSelf()) << "waits hidden";
    EXPECT_FLOAT_EQ(Y(notice), -53 + ClearedTilesNotification::MOVE_OFFSET);
    const float height = eng::RectTransform::Of(notice->gameObject())->sizeDelta().y;
    // Positions are measured from the top edge with up as positive. The notice's lower edge, its
    // centre minus half its height, must be at 0 or above, or a strip of it would show while it
    // waits.
    EXPECT_GE(notice->endPosition().y - height / 2, 0) << "its resting place is off the top of the screen";

    ShowNotice(NotifyType::LevelTilesCleared);
    EXPECT_TRUE(notice->gameObject().activeSelf());
    // 0.55 s is enough for the whole slide, so the notice must stand exactly at its laid-out
    // place.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(Y(notice), -53);
    EXPECT_TRUE(notice->LevelTileIcon->activeSelf());
    EXPECT_EQ(notice->NotifyText->text, Localer::GetText(ClearedTilesNotification::TilesClearedTextId));

    // The notice is already out, so a new request only changes icon and text. Both are checked
    // without a Step because the change is immediate.
    ShowNotice(NotifyType::BoardCleared);
    EXPECT_FALSE(notice->LevelTileIcon->activeSelf());
    EXPECT_EQ(notice->NotifyText->text, Localer::GetText(ClearedTilesNotification::BoardClearedTextId));
    ShowNotice(NotifyType::LevelTilesCleared);
    EXPECT_TRUE(notice->LevelTileIcon->activeSelf());
    EXPECT_EQ(notice->NotifyText->text, Localer::GetText(ClearedTilesNotification::TilesClearedTextId));
    Seconds(5.0f);
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "never leaves by itself";
    EXPECT_FLOAT_EQ(Y(notice), -53);

    HideNotice();
    EXPECT_TRUE(notice->isHiding);
    HideNotice(); // a second request while it slides changes nothing
    // The second request above must not start the slide over or cut it short. At its end the
    // notice is inactive, isHiding is cleared and the position is the hidden one again, ready for
    // the next show.
    Seconds(0.55f);
    EXPECT_FALSE(notice->gameObject().activeSelf());
    EXPECT_FALSE(notice->isHiding);
    EXPECT_FLOAT_EQ(Y(notice), notice->endPosition().y);
}

TEST_F(NoticesTest, ClearedNoticeOfACaveStaysOutOfSight) {
    ClearedTilesNotification* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // A cave's request is dropped as a whole: the notice does not slide in, and the type it asked
    // for, BoardCleared, is not taken over either.
    ShowNotice(NotifyType::BoardCleared, BoardType::Cave);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Y(notice), notice->endPosition().y);
    EXPECT_EQ(notice->currentNotifyType(), NotifyType::LevelTilesCleared) << "its look is untouched";
}

TEST_F(NoticesTest, ClearedNoticeAskedBackWhileLeavingComesBack) {
    ClearedTilesNotification* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ShowNotice(NotifyType::LevelTilesCleared);
    Seconds(0.6f);
    HideNotice();
    // The notice is caught part of the way out when it is asked back.
    Seconds(0.2f);
    ShowNotice(NotifyType::LevelTilesCleared);
    // One second is longer than what was left of the slide out, so an old hide still running would
    // have switched the notice off by now.
    Seconds(1.0f);
    EXPECT_TRUE(notice->gameObject().activeSelf());
    EXPECT_FALSE(notice->isHiding);
    EXPECT_FLOAT_EQ(Y(notice), -53);
}

TEST_F(NoticesTest, ABoardClearedWhileTheLevelHasGoldLeftSaysTheGoldIsElsewhere) {
    ClearedTilesNotification* notice = Notice();
    ASSERT_NE(notice, nullptr);
    auto& goal = Level().BadgeStatistic;
    goal.TotalLevelTiles = 6;
    // With 2 of 6 tiles cleared the board is done but the level still has gold, so the text points
    // elsewhere; with 6 of 6 the plain text is right.
    for (const auto& [cleared, id] : std::vector<std::pair<int, const char*>>{
             {2, ClearedTilesNotification::BoardClearedGoldLeftTextId},
             {6, ClearedTilesNotification::BoardClearedTextId}}) {
        goal.ClearedLevelTiles = cleared;
        // Showing the other type first makes BoardCleared a change of look in both rounds, so the
        // text is chosen anew from the current tile counts.
        ShowNotice(NotifyType::LevelTilesCleared);
        ShowNotice(NotifyType::BoardCleared);
        EXPECT_EQ(notice->NotifyText->text, Localer::GetText(id)) << cleared << " of 6 cleared";
    }
}

// --- rising amount and frames

TEST_F(NoticesTest, RisingAmountFadesInRisesAndFadesOutOnTime) {
    eng::GameObject* object = eng::Templates::Instantiate(kAmountPath, window, registry);
    ASSERT_NE(object, nullptr);
    Step();
    auto* amount = object->GetComponent<BadgeCompleteAnimation>();
    ASSERT_NE(amount, nullptr);
    // The amount arrives as the message's argument, the way other code can start the animation
    // without knowing the component. The last part of the test calls the method directly.
    object->SendMessage("PlayAnimation", 150);
    EXPECT_EQ(amount->AText->text, "150");
    ASSERT_NE(amount->ATextRim, nullptr);
    EXPECT_EQ(amount->ATextRim->text, "150") << "the dark rim under the amount carries the same figure";
    // Both lambdas read the live container on each call, so they give the values at the time
    // reached by the last Seconds.
    const auto alpha = [amount] { return amount->AContainer->alpha; };
    const auto height = [amount] { return amount->AContainer->transform().localPosition.y; };
    EXPECT_LT(alpha(), 0.1f) << "starts transparent";

    // The times add up from the start of the play: at 0.1 s the amount is partly faded in, and at
    // 0.3 s it is fully opaque.
    Seconds(0.1f);
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.8f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(alpha(), 1);
    // The amount is still opaque at 3.25 s but has not finished rising, so its height is only
    // checked to lie in a range.
    Seconds(2.95f); // 3.25 s
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_GT(height(), 50);
    EXPECT_LT(height(), 110);
    Seconds(0.3f); // 3.55 s: half-way out
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.7f);
    Seconds(0.35f); // 3.9 s
    EXPECT_FLOAT_EQ(alpha(), 0);
    // By 4.6 s the rise is over too, and the container stands exactly at RISE_HEIGHT although it
    // is already invisible.
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(height(), BadgeCompleteAnimation::RISE_HEIGHT);

    // The height is read with no Step after the call, so PlayAnimation itself must put the
    // container back at the bottom before it rises again.
    amount->PlayAnimation(50);
    EXPECT_FLOAT_EQ(height(), 0) << "a second play rises from the bottom again";
    EXPECT_EQ(amount->AText->text, "50");
}

TEST_F(NoticesTest, FramesFollowShowAndHideAndSkipLostFrames) {
    eng::GameObject* a = engine().CreateGameObject("FrameA", window);
    eng::GameObject* b = engine().CreateGameObject("FrameB", window);
    auto* frames = window->AddComponent<rw::hud::FramesController>();
    frames->Frames = {a, b};
    EventManager::Current().CallOnHideFrames(nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The destroyed frame stays in the controller's list. Showing the frames must pass over it and
    // still reach the others.
    engine().Destroy(b);
    Step();
    EventManager::Current().CallOnShowFrames(nullptr);
    EXPECT_TRUE(a->activeSelf());
}

// --- reshuffle notice

class ReshuffleNoticeTest : public uiframework::FrameworkTest {
protected:
    // Builds the window through the same creator that makes the game's windows, so the layout, the
    // registered controller and the parking of the finished window are all under test. A failed
    // ASSERT in here keeps the test body from running, so the body can rely on window being set.
    void SetUp() override {
        FrameworkTest::SetUp();
        _savedRoot = eng::Assets::Root();
        UseAssets(RUNEWICK_SOURCE_ASSETS);
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        // The controller must be registered for this form before the window is created, or the
        // root would come without it. The factory that was registered before is kept, since the
        // registration is shared by the whole program.
        _previous = rw::ui::FormComponents::Register<rw::hud::ReshuffleAnimationController>(
            FORM_ID::RESHUFFLE_ANIMATION);
        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->templateRegistry = &registry;
        Step();
        rw::core::FormData form;
        form.Id = FORM_ID::RESHUFFLE_ANIMATION;
        form.Name = std::string(UIConsts::FormName(FORM_ID::RESHUFFLE_ANIMATION));
        // Passed through to the window, where the test finds it again as needFader.
        form.NeedFader = false;
        creator->CreateWindowFromXML(form);
        eng::GameObject* root = creator->GetFormByID(FORM_ID::RESHUFFLE_ANIMATION);
        ASSERT_NE(root, nullptr);
        window = root->GetComponent<rw::hud::ReshuffleAnimationController>();
        ASSERT_NE(window, nullptr);
        // Lets the new window finish its start before the test opens it.
        Step();
    }
    void TearDown() override {
        // Puts back the earlier factory, so that later tests create this form as they did before.
        rw::ui::FormComponents::Register(FORM_ID::RESHUFFLE_ANIMATION, _previous);
        // Subscriptions are static and would otherwise still point at objects that go away with
        // the engine.
        rw::core::EventManager::ClearAllSubscriptions();
        FrameworkTest::TearDown();
        UseAssets(_savedRoot);
    }
    // Changing the root alone is not enough: assets and templates already loaded from the old root
    // would still be served from the caches, so both are emptied with it.
    static void UseAssets(const std::filesystem::path& path) {
        eng::Assets::SetRoot(path);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }
    float Y() const { return eng::RectTransform::Of(window->gameObject())->anchoredPosition().y; }

    eng::ComponentTypeRegistry registry;
    rw::hud::ReshuffleAnimationController* window = nullptr;

private:
    std::filesystem::path _savedRoot;
    rw::ui::FormComponents::Factory _previous;
};

TEST_F(ReshuffleNoticeTest, ShowsTwoSecondsAndSlidesOutByItself) {
    // Creating the window does not show it. It stays inactive until it is opened.
    EXPECT_FALSE(window->gameObject().activeSelf()) << "built, then parked inactive";
    EXPECT_TRUE(window->gameObject().FindChild("ReshuffleText"));
    EXPECT_FALSE(window->needFader);

    // As the flow opens a window.
    ASSERT_TRUE(window->OpenForm(nullptr));
    // The order matters: the form is opened first, then made active, and only then told to show,
    // so that the slide runs on an active object.
    window->gameObject().SetActive(true);
    window->gameObject().SendMessage("Show");
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Y(), UIConsts::STOP_POSITION.y) << "slid in";
    // The two seconds are counted from Show and include the slide in. At 1.95 s nothing has
    // happened yet, and at 2.05 s the window has asked to be hidden by itself.
    StepSeconds(1.45f); // 1.95 s
    EXPECT_FALSE(window->isHiding());
    EXPECT_EQ(Count("hide event"), 0);
    StepSeconds(0.1f); // 2.05 s
    EXPECT_EQ(Count("hide event"), 1);
    EXPECT_TRUE(Has("hide event Event: CallOnHideWindowEvent(form:RESHUFFLE_ANIMATION)"));
    EXPECT_TRUE(window->gameObject().activeSelf()) << "still sliding out";
    // Reaches 2.4 s, by when the slide out has ended and the window is parked again at its start
    // position.
    StepSeconds(0.35f); // 2.4 s
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Y(), UIConsts::START_POSITION.y);
    // Three more seconds are longer than a whole showing, so a timer still running would raise a
    // second hide event here.
    StepSeconds(3.0f);
    EXPECT_EQ(Count("hide event"), 1);
}

} // namespace
