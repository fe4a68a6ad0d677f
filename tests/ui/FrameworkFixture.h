/*
 * Turns what windows do into lines of text that a test can compare. FakeFlow and the sound and
 * event handlers set up by FrameworkTest append to the same vector, so the order of entries is the
 * order in which things happened. FakeFlow keeps no registry or stack; its public fields are the
 * answers it gives, and a test sets them before acting. A derived fixture has to run
 * FrameworkTest::SetUp first, because the canvas, the installed flow and the subscriptions come
 * from there.
 */
#pragma once
// Shared fixture of the window framework tests: a fresh engine with a 1920 x 1080 screen, an
// overlay canvas "UICanvas" (no scaler, so canvas units are pixels, y up from the bottom-left),
// an event system, a fake scene and window flow installed for the run, and one timeline that
// records what the flow was asked, which sounds played and which window events were raised.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "tests/support/Harness.h"
#include "ui/WindowFlow.h"

namespace uiframework {

inline constexpr eng::Vec2 kScreen{1920, 1080};

class FakeFlow final : public rw::ui::IWindowFlow {
public:
    // Keeps a reference, so the vector has to outlive the fake. FrameworkTest declares timeline
    // before flow, which makes it the later of the two to be destroyed.
    explicit FakeFlow(std::vector<std::string>& timeline) : _timeline(timeline) {}

    SCENE_ID scene = SCENE_ID::MATCH3;
    bool blocked = false;
    std::vector<std::string> ignore;
    eng::Handle<eng::GameObject> current, base;

    SCENE_ID CurrentScene() const override { return scene; }
    void AddActivePopupToList(std::string_view name) override { Note("add pop-up ", name); }
    void RemoveActivePopUpFromList(std::string_view name) override { Note("remove pop-up ", name); }
    void RemoveWindowFromOpenedList(std::string_view name) override { Note("remove opened ", name); }
    void OnDestroyWindow(FORM_ID id) override { Note("destroyed ", rw::core::EnumName(id)); }
    // The ignore list matters only while blocked is set. With blocked true and ignore holding
    // "ButtonClose", that name passes and "ButtonYes" is refused; with blocked false both pass.
    bool IsClickAllowed(std::string_view name) const override {
        return !blocked || std::find(ignore.begin(), ignore.end(), name) != ignore.end();
    }
    void ClickCatcherOnClick() override { Note("click catcher", ""); }
    eng::GameObject* CurrentActiveWindow() const override { return current.Get(); }
    void SetCurrentActiveWindow(eng::GameObject* window) override { current = window; }
    eng::GameObject* BaseWindow() const override { return base.Get(); }

private:
    // Joins the two parts without a separator, which is why the callers' texts end in a space:
    // "add pop-up " and "shop" become "add pop-up shop".
    void Note(std::string_view what, std::string_view name) {
        _timeline.push_back(std::string(what) + std::string(name));
    }
    std::vector<std::string>& _timeline;
};

class FrameworkTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::UiSystem::SetScreenSize(kScreen);
        canvasObject = engine().CreateGameObject("UICanvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        canvasObject->AddComponent<eng::GraphicRaycaster>();
        eventSystem = engine().CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
        flow = std::make_unique<FakeFlow>(timeline);
        rw::ui::SetWindowFlow(flow.get());
        rw::ui::SetUiSoundPlayer(
            [this](std::string_view name) { timeline.push_back("sound " + std::string(name)); });
        using rw::core::EventManager;
        using rw::core::MethodContainer;
        // A hide event may come without a payload and is then logged as "hide event (none)".
        EventManager::OnHideWindowEvent += MethodContainer(this, [this](const rw::core::EventDataPtr& ob) {
            timeline.push_back(ob ? "hide event " + ob->LogLine() : "hide event (none)");
        });
        // Reads the payload without a null test, so an opened event raised under this fixture has
        // to carry one.
        EventManager::OnOpenedWindowEvent +=
            MethodContainer(&timeline, [this](const rw::core::EventDataPtr& ob) {
                timeline.push_back("opened event " + ob->LogLine());
            });
        EventManager::OnArrowShowingFinished +=
            MethodContainer(&flow, [this](const rw::core::EventDataPtr& ob) {
                timeline.push_back(ob ? "arrows finished with payload" : "arrows finished");
            });
    }
    void TearDown() override {
        // The flow was installed as a raw pointer into this fixture, so it is withdrawn while the
        // fake still exists.
        rw::ui::SetWindowFlow(nullptr);
        EngineTest::TearDown();
    }

    // An element under parent (the canvas by default).
    eng::RectTransform* Element(const std::string& name, eng::GameObject* parent = nullptr,
                                eng::Vec2 anchorMin = {0.5f, 0.5f}, eng::Vec2 anchorMax = {0.5f, 0.5f},
                                eng::Vec2 position = {}, eng::Vec2 size = {100, 100}) {
        eng::GameObject* o = engine().CreateGameObject(name, parent ? parent : canvasObject);
        auto* rt = eng::RectTransform::Of(*o);
        rt->SetAnchors(anchorMin, anchorMax);
        // With both anchors at one point this is the element's own size; with anchors {0, 0} and
        // {1, 1} it is added to the parent's size, so {0, 0} fills the parent.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // Steps whole seconds in frames of 1/100 s, so timings read exactly.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 100.0f + 0.5f), 0.01f); }

    // Compares whole entries, unlike Count(), which needs just the beginning.
    bool Has(const std::string& entry) const {
        return std::find(timeline.begin(), timeline.end(), entry) != timeline.end();
    }
    // rfind(prefix, 0) can match at position 0 only, so a text found further inside an entry is
    // not counted.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : timeline) {
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> timeline;
    std::unique_ptr<FakeFlow> flow;
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::EventSystem* eventSystem = nullptr;
};

} // namespace uiframework
