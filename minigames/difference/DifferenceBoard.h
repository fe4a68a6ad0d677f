#pragma once
// The spot-the-difference board (`Differenceminigame` in the bundle "differenceminigame"): two
// copies of one picture side by side, built from the level file's pictures. The rules live in
// `DifferencePuzzle`; the board makes the engine objects of both copies, turns taps into finds
// and plays what a find returns (fades, counter, sound, effect, the win).
//
// Objects: "Picture_0" (left) and "Picture_1" (right) are children of the board, made on the
// first load and kept; child 0 of each is the background ("Back", takes no taps), the items
// follow as children named after the item, each with an image, a button and a
// `DifferenceUIButton`. Item objects are pooled per picture: a later load reuses them by index
// and deactivates the ones its picture does not need, so loads never add objects beyond the
// largest picture. The find effect is made from `EffectTemplate` in the picture that shows the
// item and destroyed 3 s later, or at the next load. The decoration (`Divider`, `Frame`, `NumbersPlate`, the
// counter `ItemsFounded`) is brought in front of the pictures on every load.
//
// A tap reaches the board by name: the item's button calls `DifferenceUIButton::OnClick`, which
// sends "OnClickItem" with the item's name `CascadeLevel` parents up (the board). Main thread.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "minigames/MinigameBase.h"
#include "minigames/difference/DifferencePuzzle.h"

namespace rw::minigames {

// One copy of one item of a picture.
class DifferenceUIButton : public eng::Component, public eng::ISelectHandler, public eng::IDeselectHandler {
public:
    std::string AName;
    int CascadeLevel = 2;

    void OnClick();
    void OnItemClicked();
    void ShowItemForce();
    void SetInvisible();
    eng::Routine FadeItemTo(float aValue, float aTime);

    bool IsVisible() const { return !_invisible; }
    bool IsActive() const;
    void Enable();
    void Disable();

    // Selection means nothing for an item.
    void OnSelect(eng::BaseEventData&) override {}
    void OnDeselect(eng::BaseEventData&) override {}

    // Back to a fresh, shown, tappable copy named `name` with `sprite`: a pooled item reused by
    // a later load.
    void Reset(const std::string& name, const eng::Sprite& sprite);

protected:
    void Awake() override;

private:
    void Hook();

    bool _active = true;
    bool _invisible = false;
    eng::Handle<eng::UiImage> _image;
    eng::Handle<eng::Button> _btn;
    eng::RoutineHandle _fade;
    bool _hooked = false;
};

class DifferenceBoard : public MinigameBase {
public:
    static constexpr const char* BundleFolder = "Bundles/differenceminigame/";
    static constexpr const char* CollectSound = "difference_collect";
    static constexpr float EffectLife = 3.0f;
    static constexpr float FadeTime = 0.25f;

    std::array<eng::Vec2, 2> PicturesPoses{eng::Vec2{-222, 0}, eng::Vec2{222, 0}};
    std::string EffectTemplate;
    eng::Handle<eng::Text> ItemsFounded;
    eng::Handle<eng::GameObject> NumbersPlate, Frame, Divider;

    // The pictures the board builds (the shipped level file unless a test sets its own), and
    // the draws of the hidden copies (the rules' stream unless set).
    const DifferenceLevelsFile* levels = nullptr;
    eng::Random* random = nullptr;
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void ReloadFromData(int level) override;
    void RestartMinigame() override;
    void SkipMinigame() override;
    void OnClickItem(const std::string& itemName);
    void StartMiniGameBtnOnClick() {}

    const DifferencePuzzle& Puzzle() const { return _puzzle; }
    // The copies of item k in picture p, in the order of the level's items.
    const std::vector<eng::Handle<DifferenceUIButton>>& Items(int p) const { return _items[p & 1]; }
    eng::GameObject* PictureObject(int p) const { return _levelObjs[p & 1].Get(); }

protected:
    void Awake() override;

private:
    const DifferenceLevelsFile& Levels() const;
    void Build(const DifferencePicture& picture);
    eng::GameObject* MakePicture(int p, float width, float height);
    DifferenceUIButton* PooledItem(int p, size_t k);
    void ShowCounter();
    void PlayEffect(int picture, eng::Vec2 at);

    DifferencePuzzle _puzzle;
    std::array<std::vector<eng::Handle<DifferenceUIButton>>, 2> _items;
    std::array<std::vector<eng::Handle<DifferenceUIButton>>, 2> _pool;
    std::array<eng::Handle<eng::GameObject>, 2> _levelObjs;
    // The effects still playing: a load clears them with the picture they belonged to.
    std::vector<eng::Handle<eng::GameObject>> _effects;
    bool _initialized = false;
    float _pictureWidth = 0, _pictureHeight = 0;
};

void RegisterDifferenceBoardComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::minigames
