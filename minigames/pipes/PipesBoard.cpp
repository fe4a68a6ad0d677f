/*
 * Puts a pipes puzzle on the screen and carries the player's taps and drags to its model. A load
 * returns the old cells and pieces to a pool, rebuilds the model and then dresses pooled or new
 * objects to match it. Pointer events go from a cell to the board, which asks the model first and
 * animates what it accepts; a turn reaches the model's check when its tween ends, a drag when it
 * is released. Either can lead to WinReached, which plays the water and reports the win after a
 * delay. Awake must run before the first load, since it provides the containers and the delayed
 * call.
 */
#include "minigames/pipes/PipesBoard.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "ui/WindowFlow.h"

namespace rw::minigames {

namespace {

// Awake registers the delayed win under this name, WinReached schedules it and the reload, skip
// and close paths cancel it, so they must all use the same one.
constexpr const char* WinCall = "OnWinDelayed";

// The picture of each piece kind, drawn at angle 0 (docs/minigames.md: the openings it shows).
const char* PipePicture(PipeSlotType type) {
    switch (type) {
    case PipeSlotType::Start: return "pipe_start";
    case PipeSlotType::End: return "pipe_end";
    case PipeSlotType::Line: return "pipe_line";
    case PipeSlotType::Corner: return "pipe_corner";
    case PipeSlotType::Cross: return "pipe_cross";
    case PipeSlotType::Triple: return "pipe_triple";
    default: return "";
    }
}

std::string PicturePath(const std::string& name) { return std::string(PipesBoard::PictureFolder) + name; }

eng::UiImage* AddImage(eng::GameObject& object, const std::string& picture, eng::Vec2 size) {
    eng::RectTransform* rect = eng::RectTransform::Of(object);
    rect->SetSizeDelta(size);
    auto* image = object.AddComponent<eng::UiImage>();
    image->sprite = eng::Sprite::FromTexture(PicturePath(picture));
    // Pieces and backs let the pointer through, which leaves taps and drags to the cell's own hit
    // area.
    image->raycastTarget = false;
    return image;
}

void SetAlpha(eng::UiImage* image, float alpha) {
    if (image) {
        image->color.a = alpha;
    }
}

} // namespace

// ------------------------------------------------------------------ Pipe

void Pipe::PlayFinalAnimation() {
    eng::CanvasGroup* group = HighlightGroup.Get();
    if (!group) {
        return;
    }
    eng::Handle<eng::CanvasGroup> handle(group);
    // The fade starts from the alpha the water has now. Its target is the piece's object, so the
    // Kill in ReleaseAll ends it together with the piece's other tweens.
    eng::Tweens::Value(group->alpha, 1.0f, PipesBoard::WaterSeconds,
                       [handle](float a) {
                           if (eng::CanvasGroup* g = handle.Get()) {
                               g->alpha = a;
                           }
                       })
        .SetTarget(&gameObject());
}

// ------------------------------------------------------------------ PipeSlot

void PipeSlot::OnPointerClick(eng::PointerEventData& /*data*/) {
    // TakeCell sets the board. A cell without one drops the event, here and in the drag handlers
    // below.
    if (board) {
        board->OnSlotClick(*this);
    }
}

void PipeSlot::OnBeginDrag(eng::PointerEventData& /*data*/) {
    if (board) {
        board->OnSlotBeginDrag(*this);
    }
}

void PipeSlot::OnDrag(eng::PointerEventData& data) {
    if (board) {
        board->OnSlotDrag(*this, data.position);
    }
}

void PipeSlot::OnEndDrag(eng::PointerEventData& /*data*/) {
    if (board) {
        board->OnSlotEndDrag(*this);
    }
}

// ------------------------------------------------------------------ PipesBoard

void PipesBoard::Awake() {
    RegisterCall(WinCall, [this] { OnWinDelayed(); });
    // Containers that are already assigned are kept; the board makes its own just for those that
    // are absent.
    if (!SlotsContainer.Get()) {
        eng::GameObject* container = eng::Engine::Current().CreateGameObject("SlotsContainer", &gameObject());
        eng::RectTransform::Of(*container)->SetSizeDelta({0, 0});
        SlotsContainer = container;
    }
    if (!SlotsBackContainer.Get()) {
        eng::GameObject* back = eng::Engine::Current().CreateGameObject("SlotsBackContainer", &gameObject());
        eng::RectTransform::Of(*back)->SetSizeDelta({0, 0});
        // Taking over the cells container's place among the siblings puts the backs before it in
        // drawing order, so they lie behind the pieces.
        back->transform().SetSiblingIndex(SlotsContainer->transform().GetSiblingIndex());
        SlotsBackContainer = back;
    }
}

void PipesBoard::OnDestroy() { CancelInvoke(); }

eng::GameObject& PipesBoard::Pool() {
    if (!_pool.Get()) {
        eng::GameObject* pool = eng::Engine::Current().CreateGameObject("Pool", &gameObject());
        eng::RectTransform::Of(*pool);
        // Being inactive, the pool hides whatever is parked under it and keeps it from taking the
        // pointer.
        pool->SetActive(false);
        _pool = pool;
    }
    return *_pool.Get();
}

// A generator set on the board takes the place of the shared one when the model is loaded.
eng::Random& PipesBoard::Source() { return random ? *random : eng::Random::Rules(); }

// Looks a cell up by column, then row. The row is checked against that column's own length, and a
// place outside the map gives null.
PipeSlot* PipesBoard::SlotAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(_slotsMap.size()) ||
        y >= static_cast<int>(_slotsMap[static_cast<size_t>(x)].size())) {
        return nullptr;
    }
    return _slotsMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

void PipesBoard::ReloadFromData(int level) {
    // The list is consulted when the number changes or nothing is loaded yet, so a restart of the
    // same level works from the LevelData it already has.
    if (level != _level || !LevelData) {
        _level = level;
        const auto& list = levels ? *levels : MiniGamesLevelsContainer::Shipped().pipesLevelData;
        const bool inList = level >= 0 && level < static_cast<int>(list.size());
        if (!inList) {
            eng::Log::Warning(eng::Cat("pipes: there is no level ", level, " of ", list.size(),
                                       "; the board shows level 0"));
        }
        // The choice falls from the requested entry to the first one and then to an empty level:
        // number 7 in a list of 5 shows entry 0. _level still holds 7, so a restart keeps that
        // fallback instead of searching again.
        if (inList && list[static_cast<size_t>(level)]) {
            LevelData = list[static_cast<size_t>(level)];
        } else if (!list.empty() && list.front()) {
            LevelData = list.front();
        } else {
            eng::Log::Error("pipes: no level data to show; the board stays empty");
            LevelData = PipesLevelData{};
        }
    }
    ReloadFromData();
}

void PipesBoard::ReloadFromData() {
    // A win still waiting from the level before would otherwise be reported while the new one is
    // on the board.
    CancelInvoke(WinCall);
    _winPending = false;
    // A skip shown on an earlier level must not choose the sound of a later, played win.
    _skipped = false;
    // The old pieces go, with their tweens ended, before the model changes: a turn's completion
    // reports to the model by cell coordinates, which would then mean a cell of the new level.
    ReleaseAll();
    _model.ReloadFromData(LevelData ? *LevelData : PipesLevelData{}, Source());
    _completed = false;

    const int sizeX = _model.SizeX();
    const int sizeY = _model.SizeY();
    const float width = PIPE_ITEM_SIZE * static_cast<float>(sizeX);
    const float height = PIPE_ITEM_SIZE * static_cast<float>(sizeY);
    // The grid's top-left corner, so that the grid sits in the middle of the board.
    const eng::Vec2 corner{-width / 2, height / 2};
    // Both containers share this corner, so a cell and its back, placed by the same formula,
    // coincide. A grid of 4 by 3 cells has it 2 cells to the left of the board's centre and 1.5
    // cells above.
    eng::RectTransform::Of(*SlotsContainer.Get())->SetAnchoredPosition(corner);
    eng::RectTransform::Of(*SlotsBackContainer.Get())->SetAnchoredPosition(corner);
    if (eng::GameObject* frame = Frame.Get()) {
        // The margin is added on both sides, hence twice in each dimension.
        eng::RectTransform::Of(*frame)->SetSizeDelta({width + 2 * FrameMargin, height + 2 * FrameMargin});
    }

    _slotsMap.assign(static_cast<size_t>(sizeX), {});
    for (const PipeCell& data : _model.Slots()) {
        PipeSlot* slot = TakeCell(data.X, data.Y);
        _slots.push_back(slot);
        // The row is not stored but follows from the order of arrival, so the model has to list a
        // column's cells by rising Y from 0 for SlotAt to find the right one.
        _slotsMap[static_cast<size_t>(data.X)].push_back(slot);
        ShowSlot(*slot);
    }
    // A level may come out of loading already solved; its win then starts at once, without a move.
    if (_model.Completed()) {
        WinReached();
    }
}

// Parks the cells and pieces for reuse, pieces sorted by kind so that TakePipe can hand back one
// with the right picture. The objects stay alive; the slots' links to their pieces are cleared,
// because the next level pairs them anew.
void PipesBoard::ReleaseAll() {
    eng::GameObject& pool = Pool();
    for (PipeSlot* slot : _slots) {
        if (eng::GameObject* pipe = slot->PipeObject.Get()) {
            // Turn, slide and water all have the piece as their target, so this one call ends all
            // three.
            eng::Tweens::Kill(pipe);
            pipe->transform().SetParent(&pool.transform(), false);
            if (Pipe* script = slot->_pipeScript.Get()) {
                _freePipes[static_cast<size_t>(script->Type)].push_back(pipe);
            }
        }
        slot->PipeObject = nullptr;
        slot->_pipeScript = nullptr;
        if (eng::UiImage* back = slot->SlotImage.Get()) {
            // During play the back hangs in the backs container. It returns to its cell here, so
            // that it goes into the hidden pool along with it.
            back->gameObject().transform().SetParent(&slot->gameObject().transform(), false);
        }
        slot->gameObject().transform().SetParent(&pool.transform(), false);
        _freeCells.push_back(slot);
    }
    _slots.clear();
    _slotsMap.clear();
}

PipeSlot* PipesBoard::TakeCell(int x, int y) {
    PipeSlot* slot = nullptr;
    // A pooled handle whose cell no longer exists gives null and is dropped, and the search goes
    // on. With the list used up, a new cell is built.
    while (!_freeCells.empty() && !slot) {
        slot = _freeCells.back().Get();
        _freeCells.pop_back();
    }
    if (!slot) {
        eng::GameObject* cell = eng::Engine::Current().CreateGameObject("Slot", &Pool());
        eng::RectTransform* rect = eng::RectTransform::Of(*cell);
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({PIPE_ITEM_SIZE, PIPE_ITEM_SIZE});
        // An invisible hit area over the whole cell: the cell takes taps and drags wherever
        // its piece is drawn, and an empty drop cell still takes the pointer.
        auto* hit = cell->AddComponent<eng::UiImage>();
        hit->color = {1, 1, 1, 0};
        eng::GameObject* back = eng::Engine::Current().CreateGameObject("Back", cell);
        slot = cell->AddComponent<PipeSlot>();
        slot->SlotImage = AddImage(*back, "slot_back", {PIPE_ITEM_SIZE, PIPE_ITEM_SIZE});
        ++_createdCells;
    }
    char name[48];
    std::snprintf(name, sizeof name, "Slot [%d,%d]", x, y);
    slot->gameObject().SetName(name);
    slot->X = x;
    slot->Y = y;
    slot->board = this;
    slot->gameObject().transform().SetParent(&SlotsContainer->transform(), false);
    // Drags change the sibling order, so a reused cell is put last as it is taken; the cells then
    // stack in the order of the model's list.
    slot->gameObject().transform().SetAsLastSibling();
    // Measured from the container's top-left corner with y pointing up, so rows go negative: cell
    // (2, 1) sits 2 sizes to the right and 1 size down.
    eng::RectTransform::Of(slot->gameObject())
        ->SetAnchoredPosition({PIPE_ITEM_SIZE * static_cast<float>(x), -PIPE_ITEM_SIZE * static_cast<float>(y)});
    if (eng::UiImage* back = slot->SlotImage.Get()) {
        eng::RectTransform* backRect = eng::RectTransform::Of(back->gameObject());
        backRect->SetAnchors({0, 1}, {0, 1});
        backRect->SetPivot({0, 1});
        // The back moves to its container before it is placed, because the anchored position is
        // measured from the parent.
        back->gameObject().transform().SetParent(&SlotsBackContainer->transform(), false);
        backRect->SetAnchoredPosition(
            {PIPE_ITEM_SIZE * static_cast<float>(x), -PIPE_ITEM_SIZE * static_cast<float>(y)});
    }
    return slot;
}

eng::GameObject* PipesBoard::TakePipe(PipeSlotType type) {
    auto& free = _freePipes[static_cast<size_t>(type)];
    // As with the cells, handles that no longer give an object are thrown away until a usable
    // piece turns up.
    while (!free.empty()) {
        eng::GameObject* pipe = free.back().Get();
        free.pop_back();
        if (pipe) {
            return pipe;
        }
    }
    const char* picture = PipePicture(type);
    eng::GameObject* pipe = eng::Engine::Current().CreateGameObject(std::string("Pipe") + PipeSlotTypeName(type), &Pool());
    AddImage(*pipe, picture, {PIPE_ITEM_SIZE, PIPE_ITEM_SIZE});
    eng::GameObject* water = eng::Engine::Current().CreateGameObject("Water", pipe);
    AddImage(*water, std::string(picture) + "_water", {PIPE_ITEM_SIZE, PIPE_ITEM_SIZE});
    auto* script = pipe->AddComponent<Pipe>();
    script->Type = type;
    // The group sits on the water child alone, so its alpha covers or uncovers the water without
    // touching the pipe's picture. ShowSlot sets it to 0 and PlayFinalAnimation raises it to 1.
    script->HighlightGroup = water->AddComponent<eng::CanvasGroup>();
    ++_createdPipes;
    return pipe;
}

// Brings a cell's looks in line with its model cell: background, piece, angle.
void PipesBoard::ShowSlot(PipeSlot& slot) {
    const PipeCell* data = _model.Slot(slot.X, slot.Y);
    if (eng::UiImage* back = slot.SlotImage.Get()) {
        // Only drop cells show their place; elsewhere the frame's stone shows through.
        back->gameObject().SetActive(data->IsDropCell);
        SetAlpha(back, SLOT_DRAGABLE_OPACITY);
    }
    eng::GameObject* pipe = slot.PipeObject.Get();
    // A cell without a piece is done once its background is set. No piece object is given back
    // here; a drop to another cell has already moved it over.
    if (!data->HasPipe) {
        return;
    }
    // The first showing takes a piece of the model's kind; later ones reuse it and bring just the
    // angle up to date. A pooled piece still has the place and perhaps the full water of its last
    // level, so both are reset here.
    if (!pipe) {
        pipe = TakePipe(data->SlotType);
        slot.PipeObject = pipe;
        slot._pipeScript = pipe->GetComponent<Pipe>();
        pipe->transform().SetParent(&slot.gameObject().transform(), false);
        eng::RectTransform* rect = eng::RectTransform::Of(*pipe);
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        if (eng::CanvasGroup* water = slot._pipeScript->HighlightGroup.Get()) {
            water->alpha = 0;
        }
    }
    pipe->transform().localRotation = data->Angle;
}

void PipesBoard::WinReached() {
    // One win gives one sound and one delayed call, even if a second move reports it during the
    // wait.
    if (_winPending) {
        return;
    }
    _winPending = true;
    ui::PlayUiSound(WaterSound);
    for (PipeSlot* slot : _slots) {
        if (Pipe* pipe = slot->_pipeScript.Get()) {
            pipe->PlayFinalAnimation();
        }
    }
    // Set before the delay begins, so taps and new drags are refused while the water plays.
    _completed = true;
    if (eng::Transform* parent = transform().parent()) {
        parent->gameObject().SendMessage("DisableUI", {}, eng::SendMessageOptions::DontRequireReceiver);
    }
    Invoke(WinCall, WinDelaySeconds);
}

void PipesBoard::OnWinDelayed() {
    _winPending = false;
    OnWinMinigame();
}

// Goes through the numbered load, which with an unchanged number keeps LevelData and builds the
// cells and the model again from it.
void PipesBoard::RestartMinigame() { ReloadFromData(_level); }

void PipesBoard::SkipMinigame() {
    // OnWinMinigame is called directly below, so a delayed win still waiting has to go first or
    // the win would be reported twice.
    CancelInvoke(WinCall);
    _winPending = false;
    MinigameBase::SkipMinigame();
    _completed = true;
    _model.SkipMinigame();
    OnWinMinigame();
}

void PipesBoard::OnClose() {
    // Closing during the delay drops the waiting win, so OnWinMinigame does not run after the
    // board has closed.
    CancelInvoke(WinCall);
    _winPending = false;
    core::MusicManager::StopAllSounds();
}

void PipesBoard::OnSlotClick(PipeSlot& slot) {
    // The model decides whether the cell may turn; a refused tap makes no sound and starts no
    // tween.
    if (_completed || !_model.OnPointerClick(slot.X, slot.Y)) {
        return;
    }
    eng::GameObject* pipe = slot.PipeObject.Get();
    ui::PlayUiSound(RotateSound);
    const float from = pipe->transform().localRotation;
    // A tap is a quarter turn downwards in angle: a piece at 0 runs to -90, and one at 90 runs to
    // 0.
    const float to = from - 90.0f;
    eng::Handle<eng::GameObject> piece(pipe);
    eng::Handle<PipeSlot> cell(&slot);
    eng::Tweens::Value(from, to, RotationSeconds,
                       [piece](float angle) {
                           if (eng::GameObject* p = piece.Get()) {
                               p->transform().localRotation = angle;
                           }
                       })
        .SetEase(eng::Ease::Linear)
        .SetTarget(pipe)
        .OnComplete([this, cell] {
            PipeSlot* s = cell.Get();
            if (!s) {
                return;
            }
            const int x = s->X;
            const int y = s->Y;
            // The model hears of the end when the turn has been seen in full, so a win never
            // starts in the middle of one. ShowSlot then replaces the tween's last angle with the
            // model's.
            const bool won = _model.EndRotation(x, y);
            ShowSlot(*s);
            if (won) {
                WinReached();
            }
        });
}

void PipesBoard::OnSlotBeginDrag(PipeSlot& slot) {
    // A drag refused here leaves the model cell's _dragging unset, and the move and release
    // handlers go by that flag.
    if (_completed || !_model.OnBeginDrag(slot.X, slot.Y)) {
        return;
    }
    // A slide from the last drop that is still under way would pull the piece from the finger.
    if (eng::GameObject* pipe = slot.PipeObject.Get()) {
        eng::Tweens::Kill(pipe);
    }
    // In front of every other cell, so that the piece passes over the others' pieces.
    slot.gameObject().transform().SetAsLastSibling();
}

void PipesBoard::OnSlotDrag(PipeSlot& slot, eng::Vec2 screenPoint) {
    const PipeCell* data = _model.Slot(slot.X, slot.Y);
    eng::GameObject* pipe = slot.PipeObject.Get();
    if (_completed || !data || !data->_dragging || !pipe) {
        return;
    }
    eng::Vec2 local;
    // With S for PIPE_ITEM_SIZE, a finger on the middle of the cell gives (S/2, -S/2), which
    // becomes an offset of (0, 0) for the piece. The piece's centre thus follows the finger,
    // wherever it was picked up.
    if (eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*eng::RectTransform::Of(slot.gameObject()),
                                                                      screenPoint, local)) {
        // The cell's pivot is its top-left corner; the piece is anchored at the cell's centre.
        eng::RectTransform::Of(*pipe)->SetAnchoredPosition(
            {local.x - PIPE_ITEM_SIZE / 2, local.y + PIPE_ITEM_SIZE / 2});
    }
}

void PipesBoard::OnSlotEndDrag(PipeSlot& slot) {
    const PipeCell* data = _model.Slot(slot.X, slot.Y);
    eng::GameObject* pipe = slot.PipeObject.Get();
    if (!data || !data->_dragging || !pipe) {
        return;
    }
    // The piece's centre in cell units of the grid: cell (i, j) is centred on (i, j).
    const eng::Vec2 offset = eng::RectTransform::Of(*pipe)->anchoredPosition();
    // Offsets count up the screen but rows count down, hence the minus for y. A piece from cell
    // (1, 2) moved 1.25 cells right and 0.5 cells up gives px = 2.25 and py = 1.5.
    const float px = static_cast<float>(slot.X) + offset.x / PIPE_ITEM_SIZE;
    const float py = static_cast<float>(slot.Y) - offset.y / PIPE_ITEM_SIZE;
    // Read before the drop, so that the test at the end sees the change to completed and not a win
    // that already stood.
    const bool wasCompleted = _model.Completed();
    const PipeCell* landed = _model.OnEndDrag(slot.X, slot.Y, px, py);
    if (!landed) {
        return;
    }
    PipeSlot* target = SlotAt(landed->X, landed->Y);
    if (target != &slot) {
        // The piece changes cells and keeps its place on the screen, then slides home.
        target->PipeObject = pipe;
        target->_pipeScript = slot._pipeScript;
        slot.PipeObject = nullptr;
        slot._pipeScript = nullptr;
        pipe->transform().SetParent(&target->gameObject().transform(), true);
        // The receiving cell comes to the front, or the piece would slide home behind its
        // neighbours' pieces.
        target->gameObject().transform().SetAsLastSibling();
    }
    // The links have moved by now, so the target finds its piece and does not take another from
    // the pool, while the cell left behind shows just its background.
    ShowSlot(slot);
    ShowSlot(*target);
    eng::RectTransform* rect = eng::RectTransform::Of(*pipe);
    const eng::Vec2 start = rect->anchoredPosition();
    // Time grows with the way to go, which keeps the speed constant: twice the distance takes
    // twice as long. A piece already at the centre gets no tween.
    const float distance = std::sqrt(start.x * start.x + start.y * start.y);
    if (distance > 0) {
        eng::Handle<eng::RectTransform> moving(rect);
        eng::Tweens::Value(start, eng::Vec2{0, 0}, distance / SlideSpeed,
                           [moving](eng::Vec2 at) {
                               if (eng::RectTransform* r = moving.Get()) {
                                   r->SetAnchoredPosition(at);
                               }
                           })
            .SetEase(eng::Ease::Linear)
            .SetTarget(pipe);
    }
    // The win does not wait for the slide; the piece runs home while the water rises.
    if (!wasCompleted && _model.Completed()) {
        WinReached();
    }
}

void RegisterPipesBoardComponents(eng::ComponentTypeRegistry& registry) {
    // A registry that already knows the name is left as it is, so this may be called more than
    // once.
    if (registry.Find("PipesBoard")) {
        return;
    }
    // Property names are separate strings, so renaming a field leaves the name it is registered
    // under unchanged.
    registry.Register<PipesBoard>("PipesBoard")
        .Property("ButtonsPos", &PipesBoard::ButtonsPos)
        .Property("ContentScale", &PipesBoard::ContentScale)
        .Property("SkipButtonPos", &PipesBoard::SkipButtonPos)
        .Property("SlotsContainer", &PipesBoard::SlotsContainer)
        .Property("SlotsBackContainer", &PipesBoard::SlotsBackContainer)
        .Property("Frame", &PipesBoard::Frame)
        .Property("FrameMargin", &PipesBoard::FrameMargin);
}

} // namespace rw::minigames
