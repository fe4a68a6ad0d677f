/*
 * Builds both copies of a difference picture as engine objects and plays the result of a tap on
 * them. A load lets `_puzzle` draw the hidden copies first, then fills pooled items from the
 * picture and hides those the puzzle marked. A tap climbs from the item's button to the board,
 * goes through the puzzle by name and comes back as a fade, a counter text, a sound, an effect and
 * perhaps the win. Index k means the same item in `_puzzle`, `_items` and `_pool`, so the three
 * must stay in step.
 */
#include "minigames/difference/DifferenceBoard.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "ui/WindowFlow.h"

namespace rw::minigames {

namespace {

eng::GameObject* UiChild(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = eng::Engine::Current().CreateGameObject(name, parent);
    o->AddComponent<eng::RectTransform>();
    return o;
}

void BringToFront(eng::GameObject* o) {
    if (o) {
        o->transform().SetAsLastSibling();
    }
}

} // namespace

// ------------------------------------------------------------------ DifferenceUIButton

void DifferenceUIButton::Awake() {
    AName = gameObject().name();
    _image = gameObject().GetComponent<eng::UiImage>();
    _btn = gameObject().GetComponent<eng::Button>();
    Hook();
}

// Runs from both `Awake` and `Reset`; `_hooked` keeps a reused item from gaining a second
// listener, which would run `OnClick` twice per tap. With no button yet the flag stays false, so a
// later call can still hook.
void DifferenceUIButton::Hook() {
    if (_hooked) {
        return;
    }
    if (eng::Button* button = _btn.Get()) {
        button->onClick.AddListener([this] { OnClick(); });
        _hooked = true;
    }
}

void DifferenceUIButton::Reset(const std::string& name, const eng::Sprite& sprite) {
    if (!_image.Get()) {
        _image = gameObject().GetComponent<eng::UiImage>();
    }
    if (!_btn.Get()) {
        _btn = gameObject().GetComponent<eng::Button>();
    }
    Hook();
    // A fade from the previous picture could still be running and would pull the new sprite's
    // alpha down to 0.
    StopCoroutine(_fade);
    gameObject().SetName(name);
    AName = name;
    if (eng::UiImage* image = _image.Get()) {
        image->sprite = sprite;
        image->color = eng::Color{1, 1, 1, 1};
    }
    _invisible = false;
    _active = true;
    Enable();
}

// `_active` is cleared before the message goes out, so a second click on this copy is ignored. The
// climb stops at the root and goes at least one parent up if there is one: with the default
// `CascadeLevel` of 2 it passes the picture and ends at the board, and a value of 0 acts as 1.
void DifferenceUIButton::OnClick() {
    if (MinigameBase::_completed || !_active) {
        return;
    }
    _active = false;
    eng::Transform* target = &transform();
    for (int i = 0; i < std::max(1, CascadeLevel) && target->parent(); ++i) {
        target = target->parent();
    }
    target->gameObject().SendMessage("OnClickItem", std::any(gameObject().name()));
}

// The board calls this on both copies, so clearing `_active` here also blocks a later tap on the
// twin. A hidden copy has nothing to fade.
void DifferenceUIButton::OnItemClicked() {
    _active = false;
    if (!_invisible) {
        StopCoroutine(_fade);
        _fade = StartCoroutine(FadeItemTo(0.0f, DifferenceBoard::FadeTime));
    }
}

// Stopping the fade comes first, or it would go on lowering the alpha set below. A hidden copy
// keeps its transparent image but becomes tappable again.
void DifferenceUIButton::ShowItemForce() {
    StopCoroutine(_fade);
    if (!_invisible) {
        if (eng::UiImage* image = _image.Get()) {
            image->color = eng::Color{1, 1, 1, 1};
        }
    }
    _active = true;
}

// Leaves `_active` and the button alone, so the hidden copy still answers taps. The flag also
// keeps a later fade or restart from touching the image.
void DifferenceUIButton::SetInvisible() {
    if (eng::UiImage* image = _image.Get()) {
        image->sprite = eng::Sprite{};
        image->color = eng::Color{1, 1, 1, 0};
    }
    _invisible = true;
}

eng::Routine DifferenceUIButton::FadeItemTo(float aValue, float aTime) {
    eng::UiImage* image = _image.Get();
    if (!image) {
        co_return;
    }
    // The fade starts from the present alpha, not from 1. Going from 1 to 0 in 0.25 s with frames
    // of 0.05 s, t grows by 0.2 and the alpha runs 1, 0.8, 0.6 and so on. A time of 0 or less ends
    // it after one frame.
    const float a0 = image->color.a;
    float t = 0;
    while (t < 1) {
        image->color = eng::Color{1, 1, 1, a0 + std::clamp(t, 0.0f, 1.0f) * (aValue - a0)};
        co_await eng::NextFrame{};
        t += aTime > 0 ? eng::Time::deltaTime() / aTime : 1.0f;
    }
    image->color = eng::Color{1, 1, 1, aValue};
}

bool DifferenceUIButton::IsActive() const {
    const eng::Button* button = _btn.Get();
    return _active && button && button->interactable();
}

void DifferenceUIButton::Enable() {
    if (eng::Button* button = _btn.Get()) {
        button->SetInteractable(true);
    }
}

void DifferenceUIButton::Disable() {
    if (eng::Button* button = _btn.Get()) {
        button->SetInteractable(false);
    }
}

// ------------------------------------------------------------------ DifferenceBoard

void DifferenceBoard::Awake() {
    // The sender must pack a `std::string`. The pointer form of `any_cast` gives null for another
    // type, so such a message is dropped instead of throwing.
    RegisterCall("OnClickItem", [this](const std::any& arg) {
        if (const auto* name = std::any_cast<std::string>(&arg)) {
            OnClickItem(*name);
        }
    });
}

const DifferenceLevelsFile& DifferenceBoard::Levels() const {
    return levels ? *levels : MiniGamesLevelsContainer::Shipped().differencePictures;
}

void DifferenceBoard::ReloadFromData(int level) {
    const DifferenceLevelsFile& file = Levels();
    // The picture objects are made before the level is checked, so they exist even after a first
    // load with a bad level. Their size comes from the file of that first load and is kept for
    // later ones.
    if (!_initialized) {
        _initialized = true;
        _pictureWidth = file.PictureWidth;
        _pictureHeight = file.PictureHeight;
        for (int p = 0; p < 2; ++p) {
            _levelObjs[p] = MakePicture(p, _pictureWidth, _pictureHeight);
        }
    }
    if (level < 0 || static_cast<size_t>(level) >= file.DifferenceLevels.size()) {
        eng::Log::Warning(eng::Cat("[Difference] no picture for level ", level, " of ",
                                   file.DifferenceLevels.size(), ": the board stays as it was"));
        return;
    }
    // Effects hang under the picture objects, which outlive a load, so they are destroyed by hand.
    // A handle whose effect has already expired gives null.
    for (const auto& effect : _effects) {
        if (eng::GameObject* o = effect.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    }
    _effects.clear();
    for (int p = 0; p < 2; ++p) {
        PicturesPoses[p] = eng::Vec2{file.PicturesPoses[p][0], file.PicturesPoses[p][1]};
    }
    _puzzle.ReloadFromData(file.DifferenceLevels, level, random ? *random : eng::Random::Rules());
    if (const auto& picture = _puzzle.Picture()) {
        Build(*picture);
    } else {
        // Neither this level nor level 0 has a picture: the pooled items are switched off and the
        // index lists emptied, so no old item can be tapped.
        for (int p = 0; p < 2; ++p) {
            _items[p].clear();
            for (const auto& pooled : _pool[p]) {
                if (DifferenceUIButton* item = pooled.Get()) {
                    item->gameObject().SetActive(false);
                }
            }
        }
    }
    ShowCounter();
    // The order of these calls is the drawing order: the divider ends up lowest of the four and
    // the counter on top.
    BringToFront(Divider.Get());
    BringToFront(Frame.Get());
    BringToFront(NumbersPlate.Get());
    if (eng::Text* counter = ItemsFounded.Get()) {
        BringToFront(&counter->gameObject());
    }
    // A board reused after a skip must not play the skipped sound for a solved puzzle.
    _skipped = false;
    _completed = false;
}

eng::GameObject* DifferenceBoard::MakePicture(int p, float width, float height) {
    eng::GameObject* picture = UiChild("Picture_" + std::to_string(p), &gameObject());
    eng::RectTransform::Of(*picture)->SetSizeDelta({width, height});
    // `Back` is made before the items so that it stays child 0, where `Build` looks for it.
    eng::GameObject* back = UiChild("Back", picture);
    auto* rect = eng::RectTransform::Of(*back);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    back->AddComponent<eng::UiImage>()->raycastTarget = false;
    return picture;
}

// The pool slot is the item's index. A slot whose object was destroyed is refilled in place rather
// than appended, which keeps the later slots on their items. `Build` asks for k from 0 upwards, so
// k is at most the pool's size when a new slot is pushed.
DifferenceUIButton* DifferenceBoard::PooledItem(int p, size_t k) {
    if (k < _pool[p].size()) {
        if (DifferenceUIButton* item = _pool[p][k].Get()) {
            return item;
        }
    }
    eng::GameObject* o = UiChild("Item", _levelObjs[p].Get());
    o->AddComponent<eng::UiImage>();
    o->AddComponent<eng::Button>()->transition = eng::Selectable::Transition::None;
    auto* item = o->AddComponent<DifferenceUIButton>();
    if (k < _pool[p].size()) {
        _pool[p][k] = item;
    } else {
        _pool[p].push_back(item);
    }
    return item;
}

void DifferenceBoard::Build(const DifferencePicture& picture) {
    const float w = _pictureWidth, h = _pictureHeight;
    for (int p = 0; p < 2; ++p) {
        eng::GameObject* object = _levelObjs[p].Get();
        object->transform().localScale = eng::Vec3::One();
        eng::RectTransform::Of(*object)->SetAnchoredPosition(PicturesPoses[p]);
        if (auto* back = object->transform().GetChild(0)->gameObject().GetComponent<eng::UiImage>()) {
            back->sprite = eng::Sprite::FromTexture(BundleFolder + picture.Background);
        }
        _items[p].clear();
        for (size_t k = 0; k < picture.Items.size(); ++k) {
            const DifferenceItemData& data = picture.Items[k];
            DifferenceUIButton* item = PooledItem(p, k);
            eng::GameObject& o = item->gameObject();
            o.SetActive(true);
            item->Reset(data.Name, eng::Sprite::FromTexture(BundleFolder + data.Sprite));
            auto* rect = eng::RectTransform::Of(o);
            // Example in a 400 by 300 picture: the rectangle {10, 20, 40, 60} gets x = 10 + 20 -
            // 200 = -170 and y = 150 - (20 + 30) = 100, its centre measured from the picture's
            // middle with y up.
            rect->SetSizeDelta({data.Rect.w, data.Rect.h});
            // The file's rectangles count from the picture's top-left corner, y down.
            rect->SetAnchoredPosition(
                {data.Rect.x + data.Rect.w / 2 - w / 2, h / 2 - (data.Rect.y + data.Rect.h / 2)});
            _items[p].push_back(item);
        }
        for (size_t k = picture.Items.size(); k < _pool[p].size(); ++k) {
            if (DifferenceUIButton* item = _pool[p][k].Get()) {
                item->gameObject().SetActive(false);
            }
        }
    }
    // A second pass is needed because `Reset` has just marked the copies as shown.
    for (int p = 0; p < 2; ++p) {
        const auto& state = _puzzle.Items(p);
        for (size_t k = 0; k < state.size() && k < _items[p].size(); ++k) {
            if (!state[k].IsVisible()) {
                _items[p][k].Get()->SetInvisible();
            }
        }
    }
}

void DifferenceBoard::OnClickItem(const std::string& itemName) {
    const std::optional<DifferenceFind> find = _puzzle.OnClickItem(itemName);
    if (!find) {
        return;
    }
    const size_t k = static_cast<size_t>(find->item);
    eng::Vec2 at{};
    for (int p = 0; p < 2; ++p) {
        if (k < _items[p].size()) {
            if (DifferenceUIButton* item = _items[p][k].Get()) {
                // Both copies sit at the same place inside their picture, so the position of copy
                // 0 serves the effect in either one. If the left copy is hidden, the effect goes
                // under `Picture_1` at this same point.
                if (p == 0) {
                    at = eng::RectTransform::Of(item->gameObject())->anchoredPosition();
                }
                item->OnItemClicked();
            }
        }
    }
    ShowCounter();
    ui::PlayUiSound(CollectSound);
    PlayEffect(find->picture, at);
    if (find->won) {
        OnWinMinigame();
    }
}

void DifferenceBoard::PlayEffect(int picture, eng::Vec2 at) {
    eng::GameObject* parent = _levelObjs[picture & 1].Get();
    if (EffectTemplate.empty() || !parent) {
        return;
    }
    eng::GameObject* effect = eng::Templates::Instantiate(
        EffectTemplate, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
    if (!effect) {
        return;
    }
    effect->transform().SetAsLastSibling();
    effect->transform().localScale = eng::Vec3::One();
    if (auto* rect = eng::RectTransform::Of(*effect)) {
        rect->SetAnchoredPosition(at);
    }
    // The ring swells and fades; the sparkle turns a little while it does.
    if (eng::Transform* ring = effect->transform().Find("Ring")) {
        ring->localScale = eng::Vec3{0.4f, 0.4f, 1};
        eng::Tweens::Scale(*ring, 1.3f, 0.6f);
    }
    if (eng::Transform* sparkle = effect->transform().Find("Sparkle")) {
        eng::Tweens::Rotate(*sparkle, 90.0f, 0.9f);
    }
    // The callback holds a handle, since a load can destroy the effect during the 0.9 s fade.
    if (auto* group = effect->GetComponent<eng::CanvasGroup>()) {
        eng::Handle<eng::CanvasGroup> weak = group;
        eng::Tweens::Value(1.0f, 0.0f, 0.9f, [weak](float a) {
            if (eng::CanvasGroup* g = weak.Get()) {
                g->alpha = a;
            }
        }).SetTarget(effect);
    }
    // Drops the handles of effects that are already gone, or the list would grow with the finds
    // until the next load.
    std::erase_if(_effects, [](const eng::Handle<eng::GameObject>& e) { return !e.Get(); });
    _effects.push_back(effect);
    eng::Handle<eng::GameObject> weak = effect;
    eng::Tweens::DelayedCall(EffectLife, [weak] {
        if (eng::GameObject* o = weak.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    }).SetTarget(effect);
}

// The puzzle resets first so that the counter reads "0 / 5" rather than the old "3 / 5". The
// hidden copies are not drawn again.
void DifferenceBoard::RestartMinigame() {
    _puzzle.RestartMinigame();
    for (auto& list : _items) {
        for (const auto& handle : list) {
            if (DifferenceUIButton* item = handle.Get()) {
                item->ShowItemForce();
            }
        }
    }
    ShowCounter();
    _completed = false;
}

void DifferenceBoard::SkipMinigame() {
    MinigameBase::SkipMinigame();
    _puzzle.SkipMinigame();
    _completed = true;
    OnWinMinigame();
}

void DifferenceBoard::ShowCounter() {
    if (eng::Text* counter = ItemsFounded.Get()) {
        counter->text = _puzzle.CounterText();
    }
}

void RegisterDifferenceBoardComponents(eng::ComponentTypeRegistry& registry) {
    // A second call finds the name and returns, so the types are not registered twice in one
    // registry.
    if (registry.Find("DifferenceBoard")) {
        return;
    }
    registry.Register<DifferenceBoard>("DifferenceBoard")
        .Property("ButtonsPos", &DifferenceBoard::ButtonsPos)
        .Property("ContentScale", &DifferenceBoard::ContentScale)
        .Property("SkipButtonPos", &DifferenceBoard::SkipButtonPos)
        .Property("EffectTemplate", &DifferenceBoard::EffectTemplate)
        .Property("ItemsFounded", &DifferenceBoard::ItemsFounded)
        .Property("NumbersPlate", &DifferenceBoard::NumbersPlate)
        .Property("Frame", &DifferenceBoard::Frame)
        .Property("Divider", &DifferenceBoard::Divider);
    registry.Register<DifferenceUIButton>("DifferenceUIButton")
        .Property("CascadeLevel", &DifferenceUIButton::CascadeLevel);
}

} // namespace rw::minigames
