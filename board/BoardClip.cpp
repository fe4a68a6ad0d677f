#include "board/BoardClip.h"

#include <algorithm>
#include <limits>

#include "board/LevelSession.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "engine/core/GameObject.h"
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

bool BoardClip::IsPlayingCell(const Cell& cell) {
    return cell.AreaIndex >= 0 &&
           (cell.IsChip() || cell.IsBlocker() || cell.TileType != rw::profile::TileType::TT_None);
}

void BoardClip::Awake() {
    _mask = gameObject().GetComponent<eng::SpriteMask>();
    if (!_mask) {
        _mask = gameObject().AddComponent<eng::SpriteMask>();
    }
}

void BoardClip::Bind(Mapweave::Map* map, std::weak_ptr<LevelSession> session) {
    // Only the cell size is kept: the cells are this object's children, so the clip never
    // reaches into a map that may be gone before it.
    if (map) {
        _halfCell = {static_cast<float>(map->TileWidth) / 200.0f, static_cast<float>(map->TileHeight) / 200.0f};
    }
    _session = std::move(session);
    Refresh();
}

void BoardClip::CollectCells() {
    const auto& children = gameObject().children();
    if (_cellsFrom == children.size() && !_cells.empty()) {
        return;
    }
    _cells.clear();
    for (eng::GameObject* child : children) {
        if (Cell* cell = child->GetComponent<Cell>()) {
            _cells.push_back({eng::Handle<Cell>(cell), {}, 0});
        }
    }
    _cellsFrom = children.size();
}

template <typename Visit>
void BoardClip::ForEachCell(Visit&& visit) {
    for (Clipped& entry : _cells) {
        if (Cell* cell = entry.cell.Get()) {
            visit(*cell, entry);
        }
    }
}

void BoardClip::Refresh() {
    eng::SpriteMask* mask = _mask.Get();
    if (!mask || (_halfCell.x <= 0 && _halfCell.y <= 0)) {
        return;
    }
    int area = -1;
    if (const std::shared_ptr<LevelSession> session = _session.lock()) {
        area = session->Level().ActiveArea;
    }
    CollectCells();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const auto bounds = [this](int onlyArea, float& l, float& b, float& r, float& t) {
        l = inf, b = inf, r = -inf, t = -inf;
        ForEachCell([&](Cell& cell, Clipped&) {
            // The camera sees the opened areas round the active one: their pieces stay drawn.
            if (!IsPlayingCell(cell) || (onlyArea >= 0 && cell.AreaIndex != onlyArea && !cell.Visible)) {
                return;
            }
            const eng::Vec3 at = cell.transform().localPosition;
            l = std::min(l, at.x);
            r = std::max(r, at.x);
            b = std::min(b, at.y);
            t = std::max(t, at.y);
        });
        return l <= r;
    };
    float l = 0, b = 0, r = 0, t = 0;
    if (!bounds(area, l, b, r, t) && !bounds(-1, l, b, r, t)) {
        return;
    }
    const eng::Vec2 half = _halfCell;
    _rect = {l - half.x, b - half.y, (r - l) + 2 * half.x, (t - b) + 2 * half.y};
    mask->size = {_rect.width, _rect.height};
    mask->offset = {_rect.x + _rect.width / 2, _rect.y + _rect.height / 2};
    // A piece is marked once, when it first sits in a cell, and again if its own parts change
    // (a piece turned special gets new children); walking every piece's tree every frame
    // cost more than the rules of the move.
    ForEachCell([](Cell& cell, Clipped& entry) {
        eng::GameObject* piece = cell.ChipObject.Get();
        if (!piece) {
            entry.piece = {};
            return;
        }
        const size_t parts = piece->children().size();
        if (entry.piece != piece->GetObjectId() || entry.pieceParts != parts) {
            MaskPiece(*piece);
            entry.piece = piece->GetObjectId();
            entry.pieceParts = parts;
        }
    });
}

void BoardClip::LateUpdate() {
    Refresh();
}

} // namespace rw::board
