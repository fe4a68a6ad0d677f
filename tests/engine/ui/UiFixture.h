#pragma once
// Shared fixture of the UI canvas tests: a fresh engine, a 1280 x 720 screen, an overlay
// canvas with a raycaster (no scaler unless a test adds one, so canvas units are pixels with
// y up from the bottom-left), an event system, and helpers to build elements and feed the
// pointer.

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "tests/support/Harness.h"

namespace uitest {

inline constexpr eng::Vec2 kScreen{1280, 720};

class UiTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Textures::Clear();
        eng::SortingLayers::Reset();
        eng::UiSystem::SetScreenSize(kScreen);
        canvasObject = engine().CreateGameObject("UICanvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        canvasObject->AddComponent<eng::GraphicRaycaster>();
        eventSystem = engine().CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Textures::Clear();
        eng::SortingLayers::Reset();
    }

    // An element under parent (the canvas by default), placed by anchors, position and size.
    eng::RectTransform* Element(const std::string& name, eng::GameObject* parent = nullptr,
                                eng::Vec2 anchorMin = {0.5f, 0.5f}, eng::Vec2 anchorMax = {0.5f, 0.5f},
                                eng::Vec2 position = {}, eng::Vec2 size = {100, 100}) {
        eng::GameObject* o = engine().CreateGameObject(name, parent ? parent : canvasObject);
        auto* rt = eng::RectTransform::Of(*o);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // A solid image whose top-left corner sits at a screen point (y down), of a size in pixels.
    eng::UiImage* Box(const std::string& name, eng::Vec2 screenTopLeft, eng::Vec2 size,
                      eng::GameObject* parent = nullptr, eng::Color color = {1, 1, 1, 1}) {
        auto* rt = Element(name, parent, {0, 1}, {0, 1}, {}, size);
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition({screenTopLeft.x, -screenTopLeft.y});
        auto* image = rt->gameObject().AddComponent<eng::UiImage>();
        image->color = color;
        return image;
    }

    eng::Button* ButtonBox(const std::string& name, eng::Vec2 screenTopLeft, eng::Vec2 size,
                           eng::GameObject* parent = nullptr) {
        auto* image = Box(name, screenTopLeft, size, parent);
        return image->gameObject().AddComponent<eng::Button>();
    }

    eng::DrawList Draw() {
        eng::DrawList list;
        eng::UiSystem::Draw(list, kScreen);
        return list;
    }

    template <typename T> static std::vector<T> Commands(const eng::DrawList& list) {
        std::vector<T> out;
        for (const auto& c : list.commands()) {
            if (auto* t = std::get_if<T>(&c)) {
                out.push_back(*t);
            }
        }
        return out;
    }

    // --- pointer, one frame per call
    void MoveTo(eng::Vec2 p) {
        engine().input().PointerMove(p);
        Step();
    }
    void Down(eng::Vec2 p) {
        engine().input().PointerDown(0, p);
        Step();
    }
    void Up(eng::Vec2 p) {
        engine().input().PointerUp(0, p);
        Step();
    }
    void Click(eng::Vec2 p) {
        Down(p);
        Up(p);
    }

    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::EventSystem* eventSystem = nullptr;
};

} // namespace uitest
