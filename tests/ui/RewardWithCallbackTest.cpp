/*
 * Runs the reward pop-up through its life on a bare canvas: creation from a template, slide-in,
 * claim, slide-out, callback and removal. The fixture points the asset root at the shipped files
 * and collects the names of the UI sounds, so the tests can check art and sound order too. One
 * test takes the template from the main menu's cache, the other from a source function set in
 * code, and either must be in place before Create is called. The click catcher appears only when
 * the slide-in is over, so the tests use it as the sign that the pop-up has arrived.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "core/LocalizedText.h"
#include "core/MissingArt.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Harness.h"
#include "ui/FrameworkTemplates.h"
#include "ui/RewardWithCallback.h"
#include "ui/WindowFlow.h"

namespace {

using rw::core::UIConsts;
using rw::ui::RewardWithCallback;

// Frames of 0.02 s: the limit of 100 used below is 2 s, and 60 steps are 1.2 s.
constexpr float kDt = 1.0f / 50;

class RewardPopup : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is shared by the whole process, so the old one is kept here and put back
        // in TearDown for the tests that follow.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        // Every component the shipped templates name, as the game registers them.
        rw::app::RegisterComponentTypes();
        // The name arrives as a view, so it is copied into a string that can be read after the
        // call.
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        canvas = engine().CreateGameObject("UICanvas");
        canvas->AddComponent<eng::Canvas>();
    }
    // The template source and the loaded textures are dropped before the root changes back, and
    // the engine goes last.
    void TearDown() override {
        RewardWithCallback::SetTemplateSource(nullptr);
        eng::Textures::Clear();
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    // The main menu's template cache, as shipped.
    void MenuCache() {
        // Must run before Create, which finds the template through this cache.
        auto so = rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/MainMenu");
        ASSERT_NE(so, nullptr);
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(so);
    }

    eng::Vec3 Position(RewardWithCallback& popup) { return popup._rectTransform.Get()->anchoredPosition3D(); }

    eng::GameObject* canvas = nullptr;
    std::vector<std::string> sounds;

private:
    std::string _savedRoot;
};

TEST_F(RewardPopup, SlidesInWithTheRewardAndCallsBackOnceAfterTheClaimSlidOut) {
    MenuCache();
    RewardWithCallback* popup = RewardWithCallback::Create(canvas);
    ASSERT_NE(popup, nullptr);
    // A handle turns false once its object is destroyed, so it can still be asked at the end, when
    // the plain popup pointer must not be used.
    const eng::Handle<eng::GameObject> object(&popup->gameObject());
    ASSERT_TRUE(popup->_rewardIcon && popup->_amountText && popup->_buttonClaim);
    EXPECT_EQ(popup->_buttonClaim->gameObject().name(), "ClaimButton");
    int called = 0;
    popup->ShowPopup(RewardWithCallback::SceneSprite("icon_gem"), 12, {1.5f, 1.5f, 1}, [&] { ++called; });

    eng::UiImage* icon = popup->_rewardIcon.Get();
    EXPECT_EQ(icon->sprite.name, "icon_gem");
    EXPECT_EQ(icon->sprite.rect.width, 128) << "the shipped gem, not a placeholder";
    EXPECT_TRUE(icon->preserveAspect);
    EXPECT_EQ(icon->transform().localScale, (eng::Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(popup->_amountText->text, "12");
    auto* own = popup->gameObject().GetComponent<eng::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingLayerName, "UITutorials");
    EXPECT_EQ(own->sortingOrder, 252);
    EXPECT_NE(popup->gameObject().GetComponent<eng::GraphicRaycaster>(), nullptr);
    // No frame has run since ShowPopup, so the pop-up must already stand at the start of its
    // slide.
    EXPECT_EQ(Position(*popup), UIConsts::START_POSITION);

    ASSERT_TRUE(RunUntil([&] { return popup->_clickCatcher.Get() != nullptr; }, 100, "the slide-in", kDt));
    EXPECT_EQ(Position(*popup), UIConsts::STOP_POSITION);
    const eng::Handle<eng::GameObject> catcher = popup->_clickCatcher;
    const auto& children = canvas->children();
    // Checked first because the size is unsigned: with fewer than two children, size minus 2 would
    // wrap around and index out of range.
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[children.size() - 2], catcher.Get()) << "the catcher lies right below the pop-up";
    EXPECT_EQ(children.back(), object.Get());
    EXPECT_EQ(sounds, std::vector<std::string>{"menu_slide_in"});
    EXPECT_TRUE(eng::Tweens::IsTweening(&popup->_buttonClaim->gameObject())) << "the claim button pulses";

    // Invokes the button's own event, so the link from button to claim is tested as well. The
    // sound list at the end shows that the repeated claim added no second click.
    popup->_buttonClaim->onClick.Invoke();
    popup->ClaimReward(); // a second claim changes nothing
    EXPECT_EQ(called, 0) << "not before the slide-out";
    EXPECT_FALSE(eng::Tweens::IsTweening(&popup->_buttonClaim->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return called > 0; }, 100, "the callback", kDt));
    // The callback comes first and the objects go after it, so one more frame passes before the
    // handles are read.
    Step(1, kDt);
    EXPECT_FALSE(object) << "the pop-up is gone";
    EXPECT_FALSE(catcher) << "and its catcher with it";
    // Another 1.2 s would reveal a callback that fires twice.
    Step(60, kDt);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"menu_slide_in", "button_click", "menu_slide_in"}));
}

TEST_F(RewardPopup, AClaimDuringTheSlideInLeavesNoCatcherAndASceneWithoutArtStillShows) {
    // No cache: the pop-up from the shipped file, a labelled placeholder for the icon, the
    // catcher built in code.
    RewardWithCallback::SetTemplateSource([](std::string_view name) {
        // Answers only for the pop-up's own name; a request for any other template gets null,
        // which leaves the catcher to be built in code.
        return name == RewardWithCallback::TemplateName
                   ? eng::Templates::Load("Prefabs/UI/Common/RewardPopupWithCallback")
                   : nullptr;
    });
    RewardWithCallback* popup = RewardWithCallback::Create(canvas);
    ASSERT_NE(popup, nullptr);
    eng::Handle<eng::GameObject> object(&popup->gameObject());
    // Announced before the call that logs it, so that the missing sprite is an expected warning.
    log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + "scene-sprite DR_Gold");
    const eng::Sprite gold = RewardWithCallback::SceneSprite("DR_Gold");
    EXPECT_TRUE(gold.IsValid());
    EXPECT_EQ(gold.name, "DR_Gold");
    int called = 0;
    popup->ShowPopup(gold, 1500, {1, 1, 1}, [&] { ++called; });
    // Adding 100 tells the two callbacks apart: a wrongly accepted second reward would show as 100
    // or more, not as a plain repeat.
    popup->ShowPopup(gold, 7, {1, 1, 1}, [&] { called += 100; }); // one reward per pop-up
    EXPECT_EQ(popup->_amountText->text, "1500");
    Step(10, kDt); // 0.2 s: still sliding in
    popup->ClaimReward();
    ASSERT_TRUE(RunUntil([&] { return called > 0; }, 100, "the callback", kDt));
    Step(60, kDt);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(object);
    // Zero children covers the pop-up and the catcher together, including one created late by a
    // slide-in that was cut short.
    EXPECT_EQ(canvas->children().size(), 0u) << "no catcher is left behind";

    // Shown in full: the catcher made in code swallows the taps and goes with the pop-up.
    popup = RewardWithCallback::Create(canvas);
    ASSERT_NE(popup, nullptr);
    // The handle is pointed at the new pop-up; the first one is destroyed by now.
    object = &popup->gameObject();
    popup->ShowPopup(gold, 3, {1, 1, 1}, [&] { ++called; });
    ASSERT_TRUE(RunUntil([&] { return popup->_clickCatcher.Get() != nullptr; }, 100, "the slide-in", kDt));
    const eng::Handle<eng::GameObject> catcher = popup->_clickCatcher;
    EXPECT_NE(catcher.Get()->GetComponent<eng::UiImage>(), nullptr);
    popup->ClaimReward();
    // The counter still holds 1 from the first pop-up, so the wait is for a value above 1.
    ASSERT_TRUE(RunUntil([&] { return called > 1; }, 100, "the second callback", kDt));
    Step(1, kDt);
    EXPECT_FALSE(object);
    EXPECT_FALSE(catcher);
    RewardWithCallback::SetTemplateSource(nullptr);
}

} // namespace
