// Crates and fog next to matches: which neighbours break or clear, the cave's rows above, the
// points, the item hidden in the fog and the fog's fade.

#include <gtest/gtest.h>

#include "board/effects/ParticleFogController.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "rules/strategies/CrateStrategy.h"
#include "rules/strategies/FogStrategy.h"
#include "tests/rules/AsciiBoard.h"

namespace rwtest {
namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::ParticleFogController;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::CellType;
using rw::profile::TileType;
using rw::rules::CrateStrategy;
using rw::rules::FogStrategy;

// Records the board events, and at a collection whether the fog at its cell had begun to fade.
class Recorder : public rw::board::IBoardStrategy {
public:
    void OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<rw::board::Cell*>&) override {}
    void Update(rw::board::MatchBoard&, float) override {}
    void OnInit(rw::board::MatchBoard&) override {}
    void OnUnInit() override {}
    // Values of other types pass unrecorded. A BVT_CollectItem adds one entry to both collected
    // and fadingAtCollect, so the two lists keep the same length and index i in both means the
    // same event.
    void OnSetValue(rw::board::MatchBoard& board, BoardValueType type, int, float, BoardPos pos) override {
        if (type == BoardValueType::BVT_CollectItem) {
            collected.push_back(pos);
            const rw::board::Cell* cell = board.GetCell(pos);
            // The fog controller is looked for on the cover's first child, the place where
            // FogPiece puts it. A missing cell, cover, child or controller all end in a null fog,
            // which is then recorded as not fading.
            const eng::GameObject* cover = cell ? cell->BlockerObject.Get() : nullptr;
            const auto* fog = cover && !cover->children().empty()
                                  ? cover->children().front()->GetComponent<ParticleFogController>()
                                  : nullptr;
            fadingAtCollect.push_back(fog && fog->IsTurningOff());
        }
        if (type == BoardValueType::BVT_TileGet) {
            tileGets.push_back(pos);
        }
    }
    void OnLevelComplete(rw::board::MatchBoard&) override {}

    std::vector<BoardPos> collected;
    std::vector<bool> fadingAtCollect;
    std::vector<BoardPos> tileGets;
};

class CratesAndFogTest : public AsciiBoardTest {
protected:
    void SetUp() override {
        AsciiBoardTest::SetUp();
        // The events are static and outlive the fixture, while the handlers capture this. The
        // address of the counter serves as the handler's identity, so TearDown can unsubscribe
        // with the same address and an empty lambda. A handler left behind would write into a
        // destroyed fixture in the next test.
        EventManager::OnUpdateGameBoardStatistic +=
            MethodContainer(&statistics, [this](const EventDataPtr&) { ++statistics; });
        EventManager::OnMinimapUpdateCellNeededEvent += MethodContainer(&minimap, [this](const EventDataPtr& ob) {
            minimap.push_back({ob->Get<int>(rw::core::EventKeys::x), ob->Get<int>(rw::core::EventKeys::y)});
        });
    }
    void TearDown() override {
        EventManager::OnUpdateGameBoardStatistic -= MethodContainer(&statistics, [](const EventDataPtr&) {});
        EventManager::OnMinimapUpdateCellNeededEvent -= MethodContainer(&minimap, [](const EventDataPtr&) {});
        AsciiBoardTest::TearDown();
    }

    // A board with the crate and fog strategies and a recorder behind them.
    void Build(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles,
               rw::profile::BoardType type = rw::profile::BoardType::Normal) {
        BuildBoard(pieces, tiles, {.level = 12, .boardType = type});
        auto crates = std::make_unique<CrateStrategy>();
        auto fog = std::make_unique<FogStrategy>();
        auto recorder = std::make_unique<Recorder>();
        // The raw pointers must be taken before the moves below, which leave the unique_ptrs
        // empty. The board owns the strategies from then on, so these pointers serve only as long
        // as that board does.
        crateStrategy = crates.get();
        fogStrategy = fog.get();
        rec = recorder.get();
        board->AddBoardStrategy(std::move(crates));
        board->AddBoardStrategy(std::move(fog));
        board->AddBoardStrategy(std::move(recorder));
        fogStrategy->OnInit(*board);
        // This snapshot is what Broken compares against, so it has to be taken before any match.
        // The cells belong to the current board, and a second Build in the same test must refill
        // the list.
        blockers.clear();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (rw::board::Cell* c = board->GetCell(x, y); c && c->IsBlocker()) {
                    blockers.push_back(c);
                }
            }
        }
        // The counters are cleared last, so events raised while the board was being set up do not
        // count towards a test. The recorder needs no reset because each Build makes a new one.
        statistics = 0;
        minimap.clear();
    }

    // The last position is also passed as the match's own position, so the list must not be empty:
    // back() on an empty vector is undefined. The order of the cells matters too, since the fog
    // test expects its minimap events to follow it.
    void Match(const std::vector<BoardPos>& positions) {
        std::vector<rw::board::Cell*> cells;
        for (BoardPos p : positions) {
            cells.push_back(&At(p.x, p.y));
        }
        board->OnMatch(rw::board::RefreshType::RT_Normal, positions.back(), cells);
    }

    // The blockers whose layer went since the board was built, marked on its outline.
    std::vector<std::string> Broken() {
        // Only cells that were blockers at Build are looked at, and a cell counts as broken once
        // IsBlocker turns false. Iron bars that survive a match therefore stay unmarked.
        std::vector<rw::board::Cell*> cells;
        for (rw::board::Cell* c : blockers) {
            if (!c->IsBlocker()) {
                cells.push_back(c);
            }
        }
        return Marked(cells);
    }

    // A fog piece as the shipped art makes it: the cover's one child, with its controller.
    ParticleFogController* FogPiece(int x, int y) {
        // ASSERT_NE cannot be used here, as it returns without a value and this method returns a
        // pointer. The failure is recorded with EXPECT_NE and null is handed back, which the
        // caller has to check before using the piece.
        eng::GameObject* cover = At(x, y).BlockerObject.Get();
        EXPECT_NE(cover, nullptr) << "no cover at " << x << "," << y;
        if (!cover) {
            return nullptr;
        }
        eng::GameObject* piece = engine().CreateGameObject("FogTileEffect");
        piece->transform().SetParent(&cover->transform(), false);
        // The alpha of 0.6 is the starting point of the fade that the tests measure. Red 0.8 and
        // blue 1.0 are compared later to show that the colour itself does not change.
        piece->AddComponent<eng::SpriteRenderer>()->color = {0.8f, 0.9f, 1.0f, 0.6f};
        return piece->AddComponent<ParticleFogController>();
    }

    CrateStrategy* crateStrategy = nullptr;
    FogStrategy* fogStrategy = nullptr;
    Recorder* rec = nullptr;
    std::vector<rw::board::Cell*> blockers;
    int statistics = 0;
    std::vector<BoardPos> minimap;
};

TEST_F(CratesAndFogTest, AMatchBreaksEachOrthogonalBlockerOnceAndLeavesDiagonalsAndPlainObstacles) {
    struct Case {
        const char* what;
        std::vector<std::string> tiles;
        std::vector<BoardPos> match;
        std::vector<std::string> broken;
        int points;
    };
    // In the third case the match is (2,0) and (2,1). The first cell touches (1,0) and (3,0), the
    // second (2,0), (1,1) and (2,2), which makes five blockers and 25 points, while the bars at
    // (3,1) stay. In the last case the crate at (1,1) is beside (0,1) and above (1,2), yet pays
    // its 5 points once.
    const Case cases[] = {
        {"a row of three under one crate", {"..c..", ".....", "....."}, {{1, 1}, {2, 1}, {3, 1}},
         {"..X..", ".....", "....."}, 5},
        {"a crate only diagonal to the row", {"c....", ".....", "....."}, {{1, 1}, {2, 1}, {3, 1}},
         {".....", ".....", "....."}, 0},
        {"every side of a column's cells, iron bars left to blasts", {".cuc.", ".t.x.", "..c.."}, {{2, 0}, {2, 1}},
         {".XXX.", ".X...", "..X.."}, 25},
        {"an L touching one crate twice", {".....", ".c...", "....."}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}},
         {".....", ".X...", "....."}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({".....", ".....", "....."}, c.tiles);
        Match(c.match);
        EXPECT_EQ(Broken(), c.broken);
        EXPECT_EQ(board->Session().Score(), c.points);
        // The expected number of events is derived from the points: 25 points at 5 for a blocker
        // means five statistic events, and 0 points means none.
        EXPECT_EQ(statistics, c.points / CrateStrategy::POINTS_FOR_BLOCKER);
        // The broken cells, the score and the statistic are checked before any update, so they
        // must change within the match call itself. The BVT_TileGet events are counted only after
        // these two updates.
        board->Update(1.0f / 60.0f);
        board->Update(1.0f / 60.0f);
        EXPECT_EQ(static_cast<int>(rec->tileGets.size()), c.points / CrateStrategy::POINTS_FOR_BLOCKER)
            << "one layer per broken blocker";
    }

    // An obstacle cell breaks only when its tile is a blocker.
    Build({"...", "...", "..."}, {".c.", "...", ".c."});
    At(1, 0).CellType = CellType::CT_Obstacle;
    At(1, 2).CellType = CellType::CT_Obstacle;
    // Both cells are now obstacles, but only (1,0) still has a crate tile. The check from (1,1)
    // touches both, so the 5 points below come from (1,0) alone and (1,2) stays disabled.
    At(1, 2).TileType = TileType::TT_Normal_2;
    board->SetBoardValue(BoardValueType::BVT_CheckCrate, 0, 0.0f, {1, 1});
    EXPECT_EQ(At(1, 0).TileType, TileType::TT_Normal_2);
    EXPECT_TRUE(At(1, 0).Enabled);
    EXPECT_FALSE(At(1, 2).Enabled);
    EXPECT_EQ(board->Session().Score(), 5);
}

TEST_F(CratesAndFogTest, ACaveBreakAlsoTakesTheCrateRowsAboveTheMatch) {
    // The match at (1,8): above it (1,7) takes (1,0), beside it (0,8) takes (1,2), below it
    // (1,9) takes (1,4); (1,6) is nobody's row.
    const std::vector<std::string> tiles = {".c.", "...", ".c.", "...", ".c.", "...", ".c.", ".c.", "c..", ".c."};
    const std::vector<std::string> pieces(tiles.size(), "...");
    Build(pieces, tiles, rw::profile::BoardType::Cave);
    // A match of a single cell touches each side once, so every far row can be traced to one
    // neighbour. The distance upwards differs by side: row 7 reaches row 0, row 8 reaches row 2
    // and row 9 reaches row 4, that is 7, 6 and 5 rows.
    Match({{1, 8}});
    EXPECT_EQ(Broken(), Rows({".X.", "...", ".X.", "...", ".X.", "...", "...", ".X.", "X..", ".X."}));
    // Three crates next to the match and three in the rows above make six, and the far ones pay
    // and count in the statistic like the near ones.
    EXPECT_EQ(board->Session().Score(), 6 * CrateStrategy::POINTS_FOR_BLOCKER);
    EXPECT_EQ(statistics, 6);

    // The same layout on a normal board is the control: only the three neighbours break, so the
    // extra rows depend on the board type.
    Build(pieces, tiles, rw::profile::BoardType::Normal);
    Match({{1, 8}});
    EXPECT_EQ(Broken(), Rows({"...", "...", "...", "...", "...", "...", "...", ".X.", "X..", ".X."}));
}

TEST_F(CratesAndFogTest, FogBesideAMatchSendsItsItemBeforeTheCoverFadesAndOpensTheCell) {
    Build({".....", ".....", "....."}, {"..f.f", "f....", "....."});
    At(2, 0).HiddenItem = rw::profile::ItemType::OB_pickaxe;
    ParticleFogController* above = FogPiece(2, 0);
    ParticleFogController* side = FogPiece(0, 1);
    FogPiece(4, 0); // only diagonal to the match's end
    ASSERT_NE(above, nullptr);
    // The cover is remembered before the match because the cell drops its BlockerObject at once,
    // while the cover itself lives on until the fade ends.
    eng::GameObject* cover = At(2, 0).BlockerObject.Get();

    Match({{1, 1}, {2, 1}, {3, 1}});
    // Both (2,0) and (0,1) are cleared, but only (2,0) hides an item, so a fog cell without one
    // must send no collection event.
    EXPECT_EQ(rec->collected, (std::vector<BoardPos>{{2, 0}}));
    EXPECT_EQ(rec->fadingAtCollect, std::vector<bool>{false}) << "the item goes before the fog fades";
    EXPECT_TRUE(above->IsTurningOff());
    EXPECT_TRUE(side->IsTurningOff());
    for (BoardPos p : {BoardPos{2, 0}, BoardPos{0, 1}}) {
        EXPECT_EQ(At(p.x, p.y).CellType, CellType::CT_Normal);
        EXPECT_TRUE(At(p.x, p.y).Enabled);
        EXPECT_FALSE(At(p.x, p.y).BlockerObject);
    }
    // The fog at (0,1) is the left neighbour of the match's first cell and (2,0) is above its
    // second, hence this order.
    EXPECT_EQ(minimap, (std::vector<BoardPos>{{0, 1}, {2, 0}})) << "in the match's order";
    EXPECT_EQ(At(4, 0).CellType, CellType::CT_Fog);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.clearedFogTiles, 2);

    // The fog keeps its colour while its alpha falls; the whole cover goes after the fade.
    const eng::Handle<eng::GameObject> coverHandle(cover);
    // Alpha falling from 0.6 to 0.3 in 30 steps puts the end of the fade near step 60. The
    // tolerance of 0.03 is worth about three steps.
    Step(30);
    const eng::SpriteRenderer* sprite = above->gameObject().GetComponent<eng::SpriteRenderer>();
    EXPECT_NEAR(sprite->color.a, 0.3f, 0.03f);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.8f);
    EXPECT_FLOAT_EQ(sprite->color.b, 1.0f);
    // With 65 steps in all the fade is over. The pointers above, sprite and cover must not be used
    // after this line, as their objects are gone; the handle can still be asked.
    Step(35);
    EXPECT_FALSE(coverHandle.Get());
}

TEST_F(CratesAndFogTest, OnlyFogArtIsClearedByMatchesButTheCheatClearsAnyCover) {
    Build({"...", "...", "..."}, {".f.", "f.f", ".f."});
    // (1,0) has no child, (0,1) two, (2,1) a child that is not fog; (1,2) is real fog.
    eng::GameObject* two = At(0, 1).BlockerObject.Get();
    ASSERT_NE(two, nullptr);
    for (int i = 0; i < 2; ++i) {
        engine().CreateGameObject("FogTileEffect")->transform().SetParent(&two->transform(), false);
        two->children().back()->AddComponent<ParticleFogController>();
    }
    engine().CreateGameObject("Other")->transform().SetParent(&At(2, 1).BlockerObject->transform(), false);
    FogPiece(1, 2);
    // The item lies under a cover without a child, which a check must refuse. The empty collected
    // list below shows that the refusal leaves the item in place, ready for the cheat to find.
    At(1, 0).HiddenItem = rw::profile::ItemType::OB_pickaxe;

    // All four fog cells are orthogonal neighbours of (1,1), so a single check puts every kind of
    // cover to the test.
    board->SetBoardValue(BoardValueType::BVT_CheckCrate, 0, 0.0f, {1, 1});
    EXPECT_EQ(minimap, (std::vector<BoardPos>{{1, 2}}));
    for (BoardPos p : {BoardPos{1, 0}, BoardPos{0, 1}, BoardPos{2, 1}}) {
        EXPECT_EQ(At(p.x, p.y).CellType, CellType::CT_Fog);
    }
    EXPECT_TRUE(rec->collected.empty());

    board->SetBoardValue(BoardValueType::BVT_ClearFogOnCell, 0, 0.0f, {1, 0});
    EXPECT_EQ(rec->collected, (std::vector<BoardPos>{{1, 0}}));
    EXPECT_EQ(At(1, 0).CellType, CellType::CT_Normal);
    EXPECT_TRUE(At(1, 0).Enabled);
    EXPECT_EQ(minimap.back(), (BoardPos{1, 0}));
}

TEST_F(CratesAndFogTest, TurningOffFogFadesEveryParticleToNothingKeepingItsColour) {
    eng::GameObject* cover = engine().CreateGameObject("Cover");
    eng::GameObject* piece = engine().CreateGameObject("FogTileEffect");
    piece->transform().SetParent(&cover->transform(), false);
    eng::GameObject* emitter = engine().CreateGameObject("Fog_1");
    emitter->transform().SetParent(&piece->transform(), false);
    // The emitter starts inactive, so finding it active later proves that the controller switched
    // it on.
    emitter->SetActive(false);
    auto* particles = emitter->AddComponent<eng::ParticleSystem>();
    particles->startLifetime = 10.0f;
    particles->rateOverTime = 60.0f;
    particles->startColor = {0.5f, 0.6f, 0.7f, 0.8f};
    auto* fog = piece->AddComponent<ParticleFogController>();
    // The candidates are filled in before the first step, since the controller makes its choice
    // during the steps that follow.
    fog->FogParticles = {particles};
    Step(30);
    ASSERT_EQ(fog->FogParticle.Get(), particles) << "the only candidate is chosen and switched on";
    ASSERT_TRUE(emitter->activeSelf());
    ASSERT_GT(particles->particleCount(), 0);

    fog->TurnOffFog();
    Step(30);
    // Emission has to stop with the fade: a particle born later would start at the full alpha of
    // 0.8 and fail the loop below, which expects about half of that, 0.4.
    EXPECT_FALSE(particles->isEmitting());
    for (const eng::Particle& p : particles->particles()) {
        EXPECT_NEAR(p.color.a, 0.4f, 0.02f);
        EXPECT_FLOAT_EQ(p.color.r, 0.5f);
        EXPECT_FLOAT_EQ(p.color.g, 0.6f);
    }
    const eng::Handle<eng::GameObject> coverHandle(cover);
    // This brings the fade to 62 steps, just past its end near step 60. The handle is on the
    // parent, so the test fails if only the piece were destroyed.
    Step(32);
    EXPECT_FALSE(coverHandle.Get()) << "the whole fog piece goes once the fade is done";
}

} // namespace
} // namespace rwtest
