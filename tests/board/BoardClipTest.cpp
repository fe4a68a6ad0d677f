// The board's pieces are drawn inside the board's frame only: a piece sliding in from above
// the top row is clipped by the board's mask, which spans the playing cells of the active area
// and of the areas shown; cells and tiles are not clipped.

#include "board/BoardClip.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/board/BoardLevelFixture.h"

namespace rwtest {
namespace {

class BoardClipTest : public BoardLevelFixture {
protected:
    // As the map shows area 0 at the start and the obstacles show an area when it opens.
    void ShowArea(int area) {
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                if (Cell* cell = map->GetCell(x, y); cell && cell->AreaIndex == area) {
                    cell->Visible = true;
                }
            }
        }
    }

    // A piece picture on the cell, as the prefab cache makes one, optionally lifted by rows.
    eng::SpriteRenderer* GivePiece(int x, int y, float rowsAbove = 0) {
        Cell* cell = map->GetCell(x, y);
        eng::GameObject* piece = engine().CreateGameObject(eng::Cat("piece ", x, ",", y), &cell->gameObject());
        piece->transform().localPosition = {0, rowsAbove * 0.62f, 0};
        auto* r = piece->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder(piece->name(), 62, 62), piece->name());
        cell->ChipObject = piece;
        return r;
    }

    // Every clip the frame pushes, and for each quad the clip in force when it is drawn.
    struct Frame {
        std::vector<std::pair<std::string, std::vector<eng::Rect>>> quads;
    };
    Frame Draw() {
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, {800, 600});
        Frame frame;
        std::vector<eng::Rect> clips;
        for (const auto& c : list.commands()) {
            if (auto* push = std::get_if<eng::PushClipCommand>(&c)) {
                clips.push_back(push->rect);
            } else if (std::holds_alternative<eng::PopClipCommand>(c) && !clips.empty()) {
                clips.pop_back();
            } else if (auto* q = std::get_if<eng::QuadCommand>(&c)) {
                frame.quads.emplace_back(eng::Textures::Info(q->texture)->name, clips);
            }
        }
        return frame;
    }
    static const std::vector<eng::Rect>* ClipsOf(const Frame& frame, const std::string& name) {
        for (const auto& [quad, clips] : frame.quads) {
            if (quad == name) {
                return &clips;
            }
        }
        return nullptr;
    }
};

TEST_F(BoardClipTest, PiecesEnteringFromAboveAreClippedToTheActiveArea) {
    BuildMap(8, 8);
    Fill(0, 1, 2, 6, 7); // the frame: columns 1..6, rows 2..7
    Fill(1, 1, 0, 6, 1); // another area above it
    ShowArea(0);
    InitBoard();
    GivePiece(3, 4);
    GivePiece(3, 2, 0.6f); // sliding into the top row from above the frame
    eng::GameObject* cells = map->CellsObject.Get();
    ASSERT_NE(cells, nullptr);
    auto* clip = cells->GetComponent<rw::board::BoardClip>();
    ASSERT_NE(clip, nullptr) << "the board sets up its clip with the level";
    Step(1, kDt);

    // The mask holds every playing cell of area 0 and nothing of the rows above it.
    const eng::Rect mask = clip->mask()->WorldRect();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 2}, {6, 7}, {1, 7}, {6, 2}}) {
        const eng::Vec3 at = map->GetCell(x, y)->transform().position();
        EXPECT_TRUE(mask.Contains({at.x, at.y})) << x << "," << y;
    }
    const eng::Vec3 top = map->GetCell(3, 2)->transform().position();
    const eng::Vec3 above = map->GetCell(3, 1)->transform().position();
    EXPECT_FALSE(mask.Contains({above.x, above.y}));
    const float mid = (top.y + above.y) / 2;
    EXPECT_TRUE(std::abs(mask.y + mask.height - mid) < 1e-3f || std::abs(mask.y - mid) < 1e-3f)
        << "the mask's edge lies halfway between the top row and the row above";

    const Frame frame = Draw();
    for (const char* piece : {"piece 3,4", "piece 3,2"}) {
        const std::vector<eng::Rect>* clips = ClipsOf(frame, piece);
        ASSERT_NE(clips, nullptr) << piece;
        EXPECT_EQ(clips->size(), 1u) << piece << " is drawn inside the board's clip";
    }

    // A piece made after the set-up (a refill) is clipped as well, from the next frame on.
    GivePiece(4, 3);
    Step(1, kDt);
    const Frame after = Draw();
    const std::vector<eng::Rect>* refill = ClipsOf(after, "piece 4,3");
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(refill->size(), 1u);

    // The clip follows the camera to another area, and the area it came from stays drawn:
    // the camera still sees it.
    board->MatchBoardData().ActiveArea = 1;
    Step(1, kDt);
    const eng::Rect both = clip->mask()->WorldRect();
    EXPECT_TRUE(both.Contains({above.x, above.y}));
    EXPECT_TRUE(both.Contains({top.x, top.y}));
    const eng::Vec3 corner = map->GetCell(6, 7)->transform().position();
    EXPECT_TRUE(both.Contains({corner.x, corner.y}));
}

TEST_F(BoardClipTest, AHiddenAreaStaysOutOfTheClipUntilItIsShownOrActive) {
    BuildMap(8, 8);
    Fill(0, 1, 2, 6, 7);
    Fill(1, 1, 0, 6, 1); // locked and hidden
    ShowArea(0);
    InitBoard();
    auto* clip = map->CellsObject.Get()->GetComponent<rw::board::BoardClip>();
    ASSERT_NE(clip, nullptr);
    const eng::Vec3 above = map->GetCell(3, 1)->transform().position();
    Step(1, kDt);
    EXPECT_FALSE(clip->mask()->WorldRect().Contains({above.x, above.y}));
    ShowArea(1);
    Step(1, kDt);
    EXPECT_TRUE(clip->mask()->WorldRect().Contains({above.x, above.y})) << "an opened area is drawn too";
}

// The rules change a cell's fields and nothing else: the clip still sees a column stop playing
// (its crates cleared with nothing under them) and a piece bring a cell of it back.
TEST_F(BoardClipTest, TheClipFollowsCellsThatStopOrStartPlaying) {
    BuildMap(8, 8);
    Fill(0, 1, 2, 6, 7);
    ShowArea(0);
    InitBoard();
    auto* clip = map->CellsObject.Get()->GetComponent<rw::board::BoardClip>();
    ASSERT_NE(clip, nullptr);
    Step(1, kDt);
    const eng::Vec3 corner = map->GetCell(6, 7)->transform().position();
    ASSERT_TRUE(clip->mask()->WorldRect().Contains({corner.x, corner.y}));

    for (int y = 2; y <= 7; ++y) {
        Cell* cell = map->GetCell(6, y);
        cell->TileType = TileType::TT_None;
        cell->ChipType = ChipType::None;
    }
    Step(1, kDt);
    EXPECT_FALSE(clip->mask()->WorldRect().Contains({corner.x, corner.y}));

    map->GetCell(6, 4)->ChipType = ChipType::Food;
    const eng::Vec3 landed = map->GetCell(6, 4)->transform().position();
    EXPECT_TRUE(clip->mask()->WorldRect().Contains({landed.x, landed.y})) << "asked without a step";
}

} // namespace
} // namespace rwtest
