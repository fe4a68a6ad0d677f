#pragma once
// What the refill and move-search tests share over the ASCII boards: the board's own active
// rectangle (the area's, as a level has it, not the whole map), the shipped board art for the
// tests that read piece objects, and stepping the engine and the board together.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "board/actions/FallCellAction.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/UiTemplates.h"
#include "tests/rules/AsciiBoard.h"

namespace rwtest {

class RefillBoardTest : public AsciiBoardTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The board as a level runs it: the active rectangle is the area's camera rectangle.
    MatchBoard& Board(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles = {},
                      AsciiBoardOptions options = {}) {
        BuildBoard(pieces, tiles, std::move(options));
        board->RecalcActiveArea();
        return *board;
    }

    // The shipped board art: cells get their piece and floor objects. Call before Board.
    void AddShippedArt() {
        RegisterShippedComponentTypes();
        auto data = rw::board::MatchPrefabsCacheSO::Load();
        ASSERT_NE(data, nullptr);
        engine()
            .CreateGameObject("MatchPrefabsCache")
            ->AddComponent<rw::board::MatchPrefabsCache>(std::move(data));
    }

    // One refresh step of the active area, without the board's reports around it.
    std::vector<Cell*> RefreshStep() {
        std::vector<Cell*> removed;
        rules().CheckBoard(*board, removed);
        return removed;
    }

    // One frame of the engine (tweens) and of the board (refreshes, rules, actions).
    void Frame() {
        Step(1, kFrame);
        board->Update(kFrame);
    }

    // Runs frames until nothing has moved for a few frames in a row.
    bool Settle(int maxFrames = 900) {
        int still = 0;
        return RunUntil(
            [&] {
                board->Update(kFrame);
                still = rw::board::FallCellAction::FallCount() == 0 ? still + 1 : 0;
                return still > 3;
            },
            maxFrames, "the board to settle", kFrame);
    }

    // The local height a piece object is drawn at above its cell (scene units).
    float PieceHeight(int x, int y) {
        eng::GameObject* piece = At(x, y).ChipObject.Get();
        EXPECT_NE(piece, nullptr) << "no piece object at " << x << "," << y;
        return piece ? piece->transform().localPosition.y : -1.0f;
    }
};

} // namespace rwtest
