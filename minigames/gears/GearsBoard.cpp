/*
 * Shows a gears level held by `GearsPuzzle` and feeds it the pointer and the clock. A load resets
 * the model, rebuilds pins and gears from pools and then opens input. Presses and releases go from
 * a `Gear` to the board and into the model, whose `GearDrop` tells the board which sound, move and
 * delayed win test to play; `Update` copies the positions of carried gears and the angles back to
 * the objects. A passed test locks the board, plays the final sound and reports the win after it.
 * `_gears` and the model's gears are paired by index.
 */
#include "minigames/gears/GearsBoard.h"

#include <algorithm>

#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "ui/WindowFlow.h"

namespace rw::minigames {

namespace {

eng::Vec3 At(Vec2 p) {
    return eng::Vec3{p.x, p.y, 0};
}

// A type outside the list gives null, and `ShowSprite` then clears the image: with three sprites,
// type 3 shows nothing.
const std::string* SpriteOf(const std::vector<std::string>& sprites, int type) {
    return type >= 0 && static_cast<size_t>(type) < sprites.size() ? &sprites[static_cast<size_t>(type)]
                                                                   : nullptr;
}

void ShowSprite(eng::UiImage& image, const std::string* path) {
    image.sprite = path && !path->empty() ? eng::Sprite::FromTexture(*path) : eng::Sprite{};
}

// A comma-separated list of picture paths, for the sprite lists of a gear.
bool ParseList(std::vector<std::string>& out, const eng::PropertyValue& value) {
    // The text "a, b ,c" gives three paths with the spaces trimmed. An empty text is a valid empty
    // list and one trailing comma is accepted, but an empty entry, as in "a,,b", returns false
    // with the entries before it left in `out`.
    out.clear();
    std::string_view text = value.text();
    while (!text.empty()) {
        const size_t end = std::min(text.find(','), text.size());
        std::string_view item = text.substr(0, end);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        if (item.empty()) {
            return false;
        }
        out.emplace_back(item);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ Gear

void Gear::InitGear(GearsBoard& board, int index) {
    // The look is set in full here because the object may come from the pool with the look of
    // another gear. `index` must be valid in the model's gear list.
    _board = &board;
    _index = index;
    const GearPiece& piece = board.Puzzle().Gears()[static_cast<size_t>(index)];
    if (eng::UiImage* image = AImage.Get()) {
        ShowSprite(*image, SpriteOf(piece.IsFixed() ? ImmovableSprites : MovableSprites, piece._gearType));
        // Only loose gears take the pointer; a fixed gear lets it through to what lies below.
        image->raycastTarget = !piece.IsFixed();
    }
    if (eng::UiImage* mark = Mark.Get()) {
        const std::string* sprite =
            piece._isStart ? &StartMarkSprite : (piece._isGoal ? &GoalMarkSprite : nullptr);
        ShowSprite(*mark, sprite);
        mark->raycastTarget = false;
        mark->gameObject().SetActive(sprite != nullptr);
    }
    // With a width of 80 and a scale of 1.5 the gear is drawn 120 across, a radius of 60.
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) {
        // The radius is the scale times half this width, as the model counts it.
        rect->SetSizeDelta({piece._width, piece._width});
    }
    eng::Transform& t = transform();
    t.localPosition = At(piece.Position);
    t.localScale = eng::Vec3{piece.Scale, piece.Scale, 1};
    t.localRotation = piece.Angle;
}

void Gear::OnPointerDown(eng::PointerEventData& data) {
    if (GearsBoard* board = _board.Get(); board && enabled()) {
        board->GearPointerDown(*this, data.position);
    }
}

void Gear::OnPointerUp(eng::PointerEventData& data) {
    if (GearsBoard* board = _board.Get(); board && enabled()) {
        board->GearPointerUp(*this, data.position);
    }
}

// ------------------------------------------------------------------ GearsBoard

GearsBoard::GearsBoard() : _puzzle(std::vector<float>{}) {
    // `Invoke` and `CancelInvoke` reach these calls by name, so the strings must match those used
    // below.
    RegisterCall("CheckWinCondition", [this] { CheckWinCondition(); });
    RegisterCall("Win", [this] { OnWinMinigame(); });
}

const eng::ComponentTypeRegistry& GearsBoard::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

void GearsBoard::OnEnable() {
    // The running check prevents two overlapping loops of the background sound.
    if (!_backRoutine.IsRunning()) {
        _backRoutine = StartCoroutine(BackgroundSound());
    }
}

void GearsBoard::OnDisable() {
    // The window keeps the board, hidden, after a win as after a close: the bed ends with it
    // and starts again when the board is shown for the next opening.
    _backRoutine.Stop();
}

// A load starts from a new model. `BuildObjects` must run before `Loaded`, because it cancels
// pending invokes and `Loaded` schedules the win for a level that is solved from the start.
void GearsBoard::ReloadFromData(int level) {
    const MiniGamesLevelsContainer& levels = MiniGamesLevelsContainer::Shipped();
    _puzzle = GearsPuzzle(levels.gearWidths);
    const bool won = _puzzle.ReloadFromData(levels.gearsLevelData, level);
    BuildObjects();
    Loaded(won);
}

void GearsBoard::RestartMinigame() {
    const bool won = _puzzle.RestartMinigame();
    BuildObjects();
    Loaded(won);
}

void GearsBoard::Loaded(bool won) {
    _completed = false;
    // A board is held between openings: a skip of an earlier level must not choose the sound
    // of this level's win.
    _skipped = false;
    // Input opens before the `won` branch, since `FinalAnimation` closes it again.
    SetInput(true);
    if (won) {
        FinalAnimation();
    }
}

void GearsBoard::ReloadFromData(bool editor) {
    _puzzle.ReloadFromData(editor);
    BuildObjects();
}

void GearsBoard::BuildObjects() {
    // A win test or a win scheduled for the old layout must not fire on the new one.
    CancelInvoke();
    for (eng::Handle<eng::GameObject>& pin : _pins) {
        if (eng::GameObject* o = pin.Get()) {
            o->SetActive(false);
            _pinsPool.push_back(pin);
        }
    }
    _pins.clear();
    for (eng::Handle<Gear>& gear : _gears) {
        if (Gear* g = gear.Get()) {
            // A slide still running would move the gear after it has been reused from the pool.
            eng::Tweens::Kill(&g->gameObject());
            g->gameObject().SetActive(false);
            _gearsPool.push_back(gear);
        }
    }
    _gears.clear();
    if (!_puzzle.LevelData()) {
        // The model has logged it; the board stays empty.
        return;
    }
    // The axles under the fixed gears, then the pins loose gears snap to.
    for (Vec2 p : _puzzle.FixedPins()) {
        CreatePin({p.x, p.y}, "pin");
    }
    for (Vec2 p : _puzzle.Pins()) {
        CreatePin({p.x, p.y}, "extra");
    }
    for (size_t i = 0; i < _puzzle.Gears().size(); ++i) {
        if (Gear* gear = AddGear()) {
            gear->InitGear(*this, static_cast<int>(i));
        }
    }
}

eng::GameObject* GearsBoard::CreatePin(eng::Vec2 localPos, const char* name) {
    eng::GameObject* pin = nullptr;
    // Handles whose object has been destroyed are discarded until a live one turns up. With the
    // pool empty a new pin is made; the result is null when there is no container or the template
    // fails.
    while (!pin && !_pinsPool.empty()) {
        pin = _pinsPool.back().Get();
        _pinsPool.pop_back();
    }
    if (pin) {
        pin->SetActive(true);
    } else if (eng::GameObject* container = GearsContainer.Get()) {
        pin = eng::Templates::Instantiate(pinTemplate, container, Registry());
        if (!pin) {
            return nullptr;
        }
        pin->SetActive(true);
    } else {
        return nullptr;
    }
    pin->SetName(name);
    pin->transform().localPosition = eng::Vec3{localPos.x, localPos.y, 0};
    pin->transform().localScale = eng::Vec3::One();
    if (auto* image = pin->GetComponent<eng::UiImage>()) {
        image->raycastTarget = false;
    }
    // Pins draw under every gear.
    pin->transform().SetAsFirstSibling();
    _pins.emplace_back(pin);
    return pin;
}

Gear* GearsBoard::AddGear() {
    Gear* gear = nullptr;
    while (!gear && !_gearsPool.empty()) {
        gear = _gearsPool.back().Get();
        _gearsPool.pop_back();
    }
    if (gear) {
        gear->gameObject().SetActive(true);
        // Grabbing a gear moves it last among its siblings, so a reused one may be out of place;
        // moving them last in turn restores the order of the model's list.
        gear->transform().SetAsLastSibling();
    } else if (eng::GameObject* container = GearsContainer.Get()) {
        eng::GameObject* object = eng::Templates::Instantiate(gearTemplate, container, Registry());
        gear = object ? object->GetComponent<Gear>() : nullptr;
        if (!gear) {
            eng::Log::Error(eng::Cat("gears: the gear template '", gearTemplate, "' gives no Gear"));
            if (object) {
                eng::Engine::Current().Destroy(object);
            }
            return nullptr;
        }
        object->SetActive(true);
    } else {
        return nullptr;
    }
    gear->gameObject().SetName("gear");
    _gears.emplace_back(gear);
    return gear;
}

bool GearsBoard::ScreenToContainer(eng::Vec2 screen, Vec2& local) const {
    eng::GameObject* container = GearsContainer.Get();
    auto* rect = container ? container->GetComponent<eng::RectTransform>() : nullptr;
    eng::Vec2 p;
    if (!rect || !eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, p)) {
        return false;
    }
    local = {p.x, p.y};
    return true;
}

void GearsBoard::GearPointerDown(const Gear& gear, eng::Vec2 screen) {
    Vec2 local;
    if (_completed || !ScreenToContainer(screen, local)) {
        return;
    }
    const int index = gear.Index();
    // The model gets the press in both screen and container coordinates. A press can itself end in
    // a drop, which is played at once.
    const std::optional<GearDrop> drop = _puzzle.PointerDown(index, {screen.x, screen.y}, local);
    if (drop) {
        PlayDrop(gear, *drop);
        return;
    }
    // An empty result does not prove that the gear was picked up, so its flag is read. The tween
    // is killed because a gear grabbed while sliding would otherwise be moved by both the tween
    // and the pointer.
    if (index >= 0 && static_cast<size_t>(index) < _puzzle.Gears().size() &&
        _puzzle.Gears()[static_cast<size_t>(index)]._dragging) {
        ui::PlayUiSound(GrabSound);
        eng::Tweens::Kill(&gear.gameObject());
        gear.transform().SetAsLastSibling();
    }
}

void GearsBoard::GearPointerUp(const Gear& gear, eng::Vec2 screen) {
    if (_completed) {
        return;
    }
    if (const std::optional<GearDrop> drop = _puzzle.PointerUp(gear.Index(), {screen.x, screen.y})) {
        PlayDrop(gear, *drop);
    }
}

// The old tween is killed before a new one starts on the same object. With no move time a pinned
// gear jumps to its target, and another outcome leaves it where it is. A negative `winTestDelay`
// means no win test; 0 still schedules one.
void GearsBoard::PlayDrop(const Gear& gear, const GearDrop& drop) {
    ui::PlayUiSound(drop.sound == GearsSound::Pin ? PinSound : GrabSound);
    eng::Transform& t = gear.transform();
    eng::Tweens::Kill(&gear.gameObject());
    if (drop.moveTime > 0) {
        eng::Tweens::MoveLocal(t, At(drop.target), drop.moveTime);
    } else if (drop.outcome == GearDrop::Outcome::Pinned) {
        t.localPosition = At(drop.target);
    }
    if (drop.winTestDelay >= 0) {
        Invoke("CheckWinCondition", drop.winTestDelay);
    }
}

void GearsBoard::Update() {
    const std::vector<GearPiece>& pieces = _puzzle.Gears();
    bool carrying = false;
    for (const GearPiece& piece : pieces) {
        carrying |= piece._dragging;
    }
    // The pointer is applied before the model's step, so `_puzzle.Update` works with this frame's
    // position of the carried gear.
    if (carrying) {
        Vec2 local;
        if (ScreenToContainer(eng::Engine::Current().input().mousePosition(), local)) {
            _puzzle.PointerMove(local);
        }
    }
    _puzzle.Update(eng::Time::deltaTime());
    const size_t n = std::min(pieces.size(), _gears.size());
    for (size_t i = 0; i < n; ++i) {
        Gear* gear = _gears[i].Get();
        if (!gear) {
            continue;
        }
        eng::Transform& t = gear->transform();
        // The position is copied for a carried gear alone; writing it for the others would
        // overwrite the slide that `PlayDrop` or a skip has started.
        if (pieces[i]._dragging) {
            t.localPosition = At(pieces[i].Position);
        }
        t.localRotation = pieces[i].Angle;
    }
}

// Does not look at `_completed`: a skip sets that flag first and still needs this test to start
// the final animation.
void GearsBoard::CheckWinCondition() {
    if (_puzzle.CheckWinCondition()) {
        FinalAnimation();
    }
}

void GearsBoard::FinalAnimation() {
    // From here on presses, releases and skips are refused, while `Update` keeps turning the
    // gears.
    _completed = true;
    if (eng::Transform* parent = transform().parent()) {
        parent->gameObject().SendMessage("DisableUI", eng::SendMessageOptions::DontRequireReceiver);
    }
    SetInput(false);
    ui::PlayUiSound(FinalSound);
    // A final clip of 2.5 s delays the win by 2.5 s.
    Invoke("Win", core::MusicManager::GetSoundLength(FinalSound));
}

void GearsBoard::SkipMinigame() {
    if (_completed) {
        return;
    }
    MinigameBase::SkipMinigame();
    _completed = true;
    SetInput(false);
    // A test left over from a drop could run while the gears still slide, so it is replaced by the
    // one below, which waits `SKIP_TEST_DELAY`. The loop slides the loose gears to the positions
    // the model holds after its own skip.
    CancelInvoke("CheckWinCondition");
    _puzzle.SkipMinigame();
    const std::vector<GearPiece>& pieces = _puzzle.Gears();
    for (size_t i = 0; i < std::min(pieces.size(), _gears.size()); ++i) {
        Gear* gear = _gears[i].Get();
        if (!gear || pieces[i].IsFixed()) {
            continue;
        }
        eng::Tweens::Kill(&gear->gameObject());
        eng::Tweens::MoveLocal(gear->transform(), At(pieces[i].Position), GearsPuzzle::SKIP_MOVE_TIME);
    }
    Invoke("CheckWinCondition", GearsPuzzle::SKIP_TEST_DELAY);
}

void GearsBoard::OnClose() {
    // Silences a background clip that is still playing, along with the other sounds, and then ends
    // the loop so that it starts no further one.
    core::MusicManager::StopAllSounds();
    _backRoutine.Stop();
}

void GearsBoard::SetInput(bool on) {
    if (eng::CanvasGroup* group = Group.Get()) {
        group->blocksRaycasts = on;
    }
}

eng::Routine GearsBoard::BackgroundSound() {
    // The clip's length paces the loop: a clip of 8 s is started again after 8 s.
    const float length = core::MusicManager::GetSoundLength(BackSound);
    for (;;) {
        ui::PlayUiSound(BackSound);
        if (length <= 0) {
            // No clip to time the loop by: once is enough, rather than a sound every frame.
            co_return;
        }
        co_await eng::WaitSeconds{length};
    }
}

// ------------------------------------------------------------------ registration

void RegisterGearsBoardComponents(eng::ComponentTypeRegistry& registry) {
    // A second call with the same registry returns here. The sprite lists below use their own
    // setter because `ParseList` splits one text value and answers false for an empty entry.
    if (registry.Find("GearsBoard")) {
        return;
    }
    registry.Register<GearsBoard>("GearsBoard")
        .Property("ButtonsPos", &MinigameBase::ButtonsPos)
        .Property("ContentScale", &MinigameBase::ContentScale)
        .Property("SkipButtonPos", &MinigameBase::SkipButtonPos)
        .Property("_needClosingConfirm", &MinigameBase::_needClosingConfirm)
        .Property("GearsContainer", &GearsBoard::GearsContainer)
        .Property("Group", &GearsBoard::Group)
        .Property("gearTemplate", &GearsBoard::gearTemplate)
        .Property("pinTemplate", &GearsBoard::pinTemplate);
    registry.Register<Gear>("Gear")
        .Property("AImage", &Gear::AImage)
        .Property("Mark", &Gear::Mark)
        .Property("MovableSprites",
                  [](Gear& g, const eng::PropertyValue& v) { return ParseList(g.MovableSprites, v); })
        .Property("ImmovableSprites",
                  [](Gear& g, const eng::PropertyValue& v) { return ParseList(g.ImmovableSprites, v); })
        .Property("StartMarkSprite", &Gear::StartMarkSprite)
        .Property("GoalMarkSprite", &Gear::GoalMarkSprite);
}

} // namespace rw::minigames
