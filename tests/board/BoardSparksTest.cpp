// The sparks where pieces leave the board: one burst per removed piece in the piece's colour,
// bigger for a special piece, gone soon after, and a fixed set of emitters however long the play.

#include <gtest/gtest.h>

#include "board/BoardSparks.h"
#include "board/MatchBoard.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

using rw::board::BoardSparks;
using rw::profile::ChipType;

class BoardSparksTest : public rwtest::EngineTest {};

TEST_F(BoardSparksTest, ABurstTakesThePiecesColourAndDiesOut) {
    auto* sparks = engine().CreateGameObject("MatchSparks")->AddComponent<BoardSparks>();
    const eng::Color food = BoardSparks::ColorOf(ChipType::Food);
    sparks->Burst({1, 2, 0}, food, false);
    sparks->Burst({-3, 0, 0}, BoardSparks::ColorOf(ChipType::Bomb), true);
    Step(1, 1.0f / 60);
    ASSERT_EQ(sparks->EmitterCount(), BoardSparks::PoolSize);
    EXPECT_EQ(sparks->LiveParticles(), BoardSparks::SmallCount + BoardSparks::BigCount);
    const eng::ParticleSystem* small = sparks->gameObject().children()[0]->GetComponent<eng::ParticleSystem>();
    ASSERT_EQ(small->particleCount(), BoardSparks::SmallCount);
    for (const eng::Particle& p : small->particles()) {
        EXPECT_NEAR(p.position.x, 1, 0.3f);
        EXPECT_NEAR(p.position.y, 2, 0.3f);
        // Between two lighter shades of the piece's colour.
        EXPECT_GE(p.color.r + 1e-4f, food.r);
        EXPECT_GE(p.color.b + 1e-4f, food.b + (1 - food.b) * 0.2f);
        EXPECT_LE(p.color.b, food.b + (1 - food.b) * 0.71f);
    }
    Step(60, 1.0f / 60);
    EXPECT_EQ(sparks->LiveParticles(), 0);
    EXPECT_EQ(sparks->PlayingEmitters(), 0);

    // A cascade far longer than the pool reuses its emitters: nothing more is made.
    for (int i = 0; i < 5 * BoardSparks::PoolSize; ++i) {
        sparks->Burst({0, 0, 0}, food, i % 7 == 0);
    }
    Step(1, 1.0f / 60);
    EXPECT_EQ(sparks->EmitterCount(), BoardSparks::PoolSize);
    EXPECT_EQ(sparks->gameObject().children().size(), static_cast<size_t>(BoardSparks::PoolSize));
    EXPECT_LE(sparks->LiveParticles(), BoardSparks::PoolSize * BoardSparks::BigCount);
    EXPECT_EQ(sparks->Bursts(), 2 + 5 * BoardSparks::PoolSize);
}

class BoardSparksPlayTest : public rwtest::OwnEngineTest {};

TEST_F(BoardSparksPlayTest, EveryMatchedPieceSparksOnTheBoard) {
    rw::tools::BoardSimOptions options;
    options.mapFile = std::string(RUNEWICK_TEST_DATA) + "/maps/boards/endless_15x12.tmx";
    options.seed = 2024;
    rw::tools::BoardSim sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    rw::board::MatchBoard* board = sim.Board();
    // The harness draws nothing, and undrawn sparks are not made: one frame drawn, as a window
    // draws every frame.
    eng::DrawList frame;
    eng::RenderSystem::Current().BuildWorld(frame, {1280, 720});
    for (int move = 0; move < 12; ++move) {
        board->MatchBoardData().MoveCount = 100;
        ASSERT_TRUE(sim.Play("hint")) << sim.Error();
    }
    eng::GameObject* container = board->EffectsContainer.Get();
    ASSERT_NE(container, nullptr);
    eng::GameObject* object = container->FindChild(BoardSparks::ObjectName);
    ASSERT_NE(object, nullptr);
    auto* sparks = object->GetComponent<BoardSparks>();
    ASSERT_NE(sparks, nullptr);
    // Every accepted move takes three pieces or more, each with its burst.
    ASSERT_EQ(sim.UsedMoves(), 12);
    EXPECT_GE(sparks->Bursts(), 3 * 12);
    EXPECT_EQ(object->children().size(), static_cast<size_t>(BoardSparks::PoolSize));
    EXPECT_TRUE(object->children()[0]->GetComponent<eng::ParticleSystem>()->sprite.IsValid())
        << "the shipped spark picture, not plain squares";
    ASSERT_TRUE(sim.Play("wait 1")) << sim.Error();
    EXPECT_EQ(sparks->LiveParticles(), 0);
}

} // namespace
