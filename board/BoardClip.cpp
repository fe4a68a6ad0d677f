/*
 * Keeps a sprite mask fitted round the board's playing cells and sets the pieces' sprites to draw
 * only inside it. Bind supplies the cell size and the session; after that a pre-draw callback runs
 * Track, which compares each child cell with a stored snapshot and refits the mask only when a
 * cell, its position or the active area has changed. Pieces are marked in the same pass, but not
 * before a first rectangle exists. LocalRect and mask run that pass too, so callers need not wait
 * for the next draw.
 */
#include "board/BoardClip.h"

#include <algorithm>
#include <limits>

#include "board/LevelSession.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/BoardRecords.h"

namespace rw::board {

namespace {

void MaskPiece(eng::GameObject& piece) {
    if (auto* renderer = piece.GetComponent<eng::SpriteRenderer>()) {
        renderer->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask;
    }
    for (eng::GameObject* child : piece.children()) {
        MaskPiece(*child);
    }
}

} // namespace

// A negative area index rules a cell out even when it holds a chip.
bool BoardClip::IsPlayingCell(const Cell& cell) {
    // A blocker is a tile as well (its tile type names the blocker), so it needs no test of
    // its own.
    return cell.AreaIndex >= 0 && (cell.IsChip() || cell.TileType != rw::profile::TileType::TT_None);
}

void BoardClip::Awake() {
    _mask = gameObject().GetComponent<eng::SpriteMask>();
    if (!_mask) {
        _mask = gameObject().AddComponent<eng::SpriteMask>();
    }
}

void BoardClip::OnEnable() {
    // The callback holds a handle rather than a bare pointer, so it does nothing once the clip is
    // gone.
    _preDraw = eng::RenderSystem::Current().AddPreDraw([self = eng::Handle<BoardClip>(this)] {
        if (BoardClip* clip = self.Get()) {
            clip->Track(false);
        }
    });
}

void BoardClip::OnDisable() {
    eng::RenderSystem::Current().RemovePreDraw(_preDraw);
    _preDraw = 0;
}

void BoardClip::Bind(Mapweave::Map* map, std::weak_ptr<LevelSession> session) {
    // Only the cell size is kept: the cells are this object's children, so the clip never
    // reaches into a map that may be gone before it.
    if (map) {
        // Half a cell in local units: a tile 62 wide gives 0.31.
        _halfCell = {static_cast<float>(map->TileWidth) / 200.0f, static_cast<float>(map->TileHeight) / 200.0f};
    }
    _session = std::move(session);
    Refresh();
}

bool BoardClip::CollectCells() {
    const auto& children = gameObject().children();
    // An empty list is collected again on every call, so a clip bound before its cells exist still
    // picks them up.
    if (_cellsFrom == children.size() && !_cells.empty()) {
        return false;
    }
    _cells.clear();
    for (eng::GameObject* child : children) {
        if (Cell* cell = child->GetComponent<Cell>()) {
            Clipped entry;
            entry.cell = eng::Handle<Cell>(cell);
            _cells.push_back(entry);
        }
    }
    _cellsFrom = children.size();
    return true;
}

uint64_t BoardClip::StateOf(const Cell* cell) {
    if (!cell) {
        return 0;
    }
    // Area in the low 32 bits, then playing, visible and a bit that is set for every live cell, so
    // none equals the 0 of a dead one. Area 2, playing and visible, gives 7 << 32 | 2. The cast to
    // 32 bits keeps an area of -1 from spilling into the flags.
    return uint64_t{static_cast<uint32_t>(cell->AreaIndex)} | uint64_t{IsPlayingCell(*cell)} << 32 |
           uint64_t{cell->Visible} << 33 | uint64_t{1} << 34;
}

void BoardClip::MarkIfNew(Clipped& entry, const Cell& cell) {
    // A piece is marked once, when it first sits in a cell, and again if its own parts change
    // (a piece turned special gets new children); walking every piece's tree every frame
    // cost more than the rules of the move.
    eng::GameObject* piece = cell.ChipObject.Get();
    if (!piece) {
        // Forgetting the piece means that one which leaves and comes back is marked again.
        entry.piece = {};
        return;
    }
    const size_t parts = piece->children().size();
    if (entry.piece != piece->GetObjectId() || entry.pieceParts != parts) {
        MaskPiece(*piece);
        entry.piece = piece->GetObjectId();
        entry.pieceParts = parts;
    }
}

bool BoardClip::UpdateCells(bool markPieces) {
    bool changed = CollectCells();
    for (Clipped& entry : _cells) {
        const Cell* cell = entry.cell.Get();
        const uint64_t state = StateOf(cell);
        // A destroyed cell changes to state 0 once, which causes one refit; its playing bit is
        // then clear, so the bounds skip it.
        if (state != entry.state) {
            entry.state = state;
            changed = true;
        }
        if (!cell) {
            continue;
        }
        const eng::Vec3& at = cell->gameObject().transform().localPosition;
        if (at.x != entry.at.x || at.y != entry.at.y) {
            entry.at = {at.x, at.y};
            changed = true;
        }
        if (markPieces) {
            MarkIfNew(entry, *cell);
        }
    }
    return changed;
}

void BoardClip::FitMask(eng::SpriteMask& mask, int area) {
    // Set before the early return below, so a board with no playing cells is not refitted on each
    // draw just for lacking a rectangle.
    _fitted = true;
    _fittedArea = area;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const auto bounds = [this](int onlyArea, float& l, float& b, float& r, float& t) {
        // Inverted limits: if no cell counts, l stays above r and the result is false.
        l = inf, b = inf, r = -inf, t = -inf;
        for (const Clipped& entry : _cells) {
            // The camera sees the opened areas round the active one: their pieces stay drawn.
            const uint64_t state = entry.state;
            const bool playing = (state >> 32 & 1) != 0;
            const bool shown = (state >> 33 & 1) != 0;
            const int cellArea = static_cast<int>(static_cast<uint32_t>(state));
            if (!playing || (onlyArea >= 0 && cellArea != onlyArea && !shown)) {
                continue;
            }
            l = std::min(l, entry.at.x);
            r = std::max(r, entry.at.x);
            b = std::min(b, entry.at.y);
            t = std::max(t, entry.at.y);
        }
        return l <= r;
    };
    float l = 0, b = 0, r = 0, t = 0;
    // If the active area yields nothing, the second call, with -1, takes the playing cells of all
    // areas.
    _hasRect = bounds(area, l, b, r, t) || bounds(-1, l, b, r, t);
    if (!_hasRect) {
        return;
    }
    const eng::Vec2 half = _halfCell;
    // Positions are cell centres, so half a cell is added on each side: centres from 0 to 4.96
    // with a half of 0.31 give x -0.31 and width 5.58.
    _rect = {l - half.x, b - half.y, (r - l) + 2 * half.x, (t - b) + 2 * half.y};
    mask.size = {_rect.width, _rect.height};
    mask.offset = {_rect.x + _rect.width / 2, _rect.y + _rect.height / 2};
}

void BoardClip::Track(bool refit) {
    eng::SpriteMask* mask = _mask.Get();
    if (!mask || (_halfCell.x <= 0 && _halfCell.y <= 0)) {
        return;
    }
    // Stays -1, meaning all areas, when the session has gone.
    int area = -1;
    if (const std::shared_ptr<LevelSession> session = _session.lock()) {
        area = session->Level().ActiveArea;
    }
    const bool hadRect = _hasRect;
    const bool changed = UpdateCells(hadRect);
    if (!refit && !changed && _fitted && area == _fittedArea) {
        return;
    }
    FitMask(*mask, area);
    // UpdateCells skipped marking while there was no rectangle, so the pieces already on the board
    // are marked now.
    if (_hasRect && !hadRect) {
        for (Clipped& entry : _cells) {
            if (const Cell* cell = entry.cell.Get()) {
                MarkIfNew(entry, *cell);
            }
        }
    }
}

void BoardClip::Refresh() {
    Track(true);
}

eng::Rect BoardClip::LocalRect() {
    Track(false);
    return _rect;
}

eng::SpriteMask* BoardClip::mask() {
    Track(false);
    return _mask.Get();
}

} // namespace rw::board
