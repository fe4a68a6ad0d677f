// The purchase store stand-in: its answers by switch, the purchase window, and the confirmed
// transactions that outlive a restart until the game finishes them.

#include "engine/services/StoreService.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "tests/support/OwnEngineTest.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace eng::services;

// Runs purchases against the store and checks the answers the game hears, the window the player
// sees and the transactions left on disk. Buy starts a purchase whose callback adds to heard, Step
// moves the engine until the answer is due, and Orders lists what is confirmed but not finished.
// The store is reached through static calls, so Boot resets it by replacing the engine, while the
// data folder lasts for the whole test. A confirmed order therefore stays listed after a Boot
// until FinishTransaction is called for it.
constexpr const char* kGems = "runewick.box_of_gems";

// Each Boot is a new run of the game: a new engine, the same data folder.
class Store : public rwtest::OwnEngineTest {
protected:
    void SetUp() override {
        OwnEngineTest::SetUp();
        Boot();
    }
    // The engine goes before the base fixture is torn down, the reverse of SetUp.
    void TearDown() override {
        _engine.reset();
        OwnEngineTest::TearDown();
    }

    // The old engine is destroyed first, because assigning the new one directly would build it
    // while the old one still exists. The products are set again as part of each start, and heard
    // is emptied last so that it holds answers of the new run alone.
    void Boot() {
        _engine.reset();
        _engine = std::make_unique<eng::Engine>();
        BeginEngine();
        StoreService::SetProducts({{kGems, "Box of gems", 4.99f}, {"runewick.bag_of_gems", "Bag of gems", 0.99f}});
        heard.clear();
    }
    // EndFrame closes the input of each frame, so a press and a release with a Step between them
    // are seen in separate frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _engine->Step(1.0f / 60.0f);
            _engine->input().EndFrame();
        }
    }
    // Answers are appended, not replaced, so a purchase answered twice leaves two entries.
    void Buy(const char* product = kGems) {
        StoreService::Purchase(product, [this](const PurchaseAnswer& a) { heard.push_back(a); });
    }
    // A real press and release on the object, through the event system.
    void Click(eng::GameObject& target) {
        // Brings the layout up to date first, so that the rectangle read next is where the object
        // really is.
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        _engine->input().PointerMove(centre);
        _engine->input().PointerDown(0, centre);
        Step();
        _engine->input().PointerUp(0, centre);
        Step();
    }
    static std::vector<std::string> Orders() {
        std::vector<std::string> ids;
        for (const StoreTransaction& t : StoreService::UnfinishedTransactions()) {
            ids.push_back(t.orderId);
        }
        return ids;
    }

    std::vector<PurchaseAnswer> heard;
    std::unique_ptr<eng::Engine> _engine;
};

TEST_F(Store, AnswersEachPurchaseLaterAsTheSwitchesSay) {
    // An empty expected list means that no answer may come at all.
    struct Case {
        const char* name;
        StoreService::Answer answer;
        bool twice;
        const char* product;
        std::vector<PurchaseState> expected;
        bool unfinished; // a confirmed transaction is left for the game to finish
    };
    const std::vector<Case> cases = {
        {"confirm", StoreService::Answer::Confirm, false, kGems, {PurchaseState::Purchased}, true},
        {"decline", StoreService::Answer::Decline, false, kGems, {PurchaseState::Cancelled}, false},
        {"fail", StoreService::Answer::Fail, false, kGems, {PurchaseState::Failed}, false},
        {"never", StoreService::Answer::Never, false, kGems, {}, false},
        {"twice", StoreService::Answer::Confirm, true, kGems,
         {PurchaseState::Purchased, PurchaseState::Purchased}, true},
        {"unknown product", StoreService::Answer::Confirm, false, "runewick.moon", {PurchaseState::Failed}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the switches back for the row, but not the unfinished orders, which are on disk.
        Boot();
        if (std::string(c.product) != kGems) {
            log.ExpectWarning("refused: unknown product");
        }
        StoreService::behaviour().answer = c.answer;
        StoreService::behaviour().answerTwice = c.twice;
        Buy(c.product);
        EXPECT_TRUE(heard.empty()) << "never inside the call";
        EXPECT_EQ(StoreService::Showing(), nullptr) << "no window with a switch set";
        // The frames beyond the latency leave room for the second answer of the "twice" row, and
        // for the "never" row to prove its silence.
        Step(StoreService::behaviour().latencyFrames + 3);
        std::vector<PurchaseState> states;
        for (const PurchaseAnswer& a : heard) {
            states.push_back(a.state);
            EXPECT_EQ(a.productId, c.product);
            // Both checks work in each direction: an order id is there exactly when the state is
            // Purchased, and an error text exactly when it is Failed. A cancelled purchase has
            // neither.
            EXPECT_EQ(a.orderId.empty(), a.state != PurchaseState::Purchased);
            EXPECT_EQ(a.error.empty(), a.state != PurchaseState::Failed);
        }
        EXPECT_EQ(states, c.expected);
        if (c.twice) {
            EXPECT_EQ(heard[0].orderId, heard[1].orderId) << "the same transaction, sent again";
        }
        // Any answer ends the purchase, a refusal included; without one it stays in progress.
        EXPECT_EQ(StoreService::IsPurchasing(), c.answer == StoreService::Answer::Never);
        const std::vector<std::string> orders = Orders();
        // One order even for the row answered twice: the repeated answer does not record a second
        // transaction.
        EXPECT_EQ(orders.size(), c.unfinished ? 1u : 0u);
        if (c.unfinished) {
            EXPECT_EQ(orders[0], heard[0].orderId);
            // Finished here because it would outlive the next Boot and be counted in a later row.
            StoreService::FinishTransaction(orders[0]);
        }
    }
}

TEST_F(Store, OnePurchaseAtATime) {
    log.ExpectWarning("refused: another purchase is in progress");
    // Keeps the first purchase open, so the second one meets it.
    StoreService::behaviour().answer = StoreService::Answer::Never;
    Buy();
    Buy("runewick.bag_of_gems");
    Step(10);
    // The one answer belongs to the second purchase: a refusal reaches the game through the
    // callback, like any other failure.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, PurchaseState::Failed);
    EXPECT_EQ(heard[0].productId, "runewick.bag_of_gems");
    EXPECT_TRUE(StoreService::IsPurchasing()) << "the first purchase still waits";
}

TEST_F(Store, TheWindowShowsTheProductAndAnswersWhatThePlayerPressed) {
    // Click works in screen coordinates, so the size is fixed before a window is laid out.
    eng::UiSystem::SetScreenSize({1280, 720});
    for (bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "cancel");
        Boot();
        // Boot has put the switch back to Window, so this purchase opens the window instead of
        // answering by itself.
        Buy();
        StorePurchaseWindow* window = StoreService::Showing();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->TitleText(), "Box of gems");
        EXPECT_EQ(window->PriceLabel(), "$4.99");
        // A scene change does not take the window away.
        _engine->RegisterScene("Other", [](eng::Engine&) {});
        _engine->LoadScene("Other");
        Step(30);
        // The same object as before, not a window rebuilt after the scene change.
        ASSERT_EQ(StoreService::Showing(), window);
        EXPECT_TRUE(heard.empty()) << "nothing is answered before the player chooses";
        Click(buy ? *window->BuyButton() : *window->CancelButton());
        // The press does not answer at once; the usual latency runs after it.
        Step(StoreService::behaviour().latencyFrames + 1);
        EXPECT_EQ(StoreService::Showing(), nullptr);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].state, buy ? PurchaseState::Purchased : PurchaseState::Cancelled);
        EXPECT_EQ(Orders(), buy ? std::vector<std::string>{heard[0].orderId} : std::vector<std::string>{});
        EXPECT_FALSE(StoreService::IsPurchasing());
        StoreService::FinishTransaction(heard[0].orderId);
    }
}

TEST_F(Store, AConfirmedPurchaseStaysUnfinishedAcrossARestartUntilFinished) {
    StoreService::behaviour().answer = StoreService::Answer::Confirm;
    Buy();
    Step(StoreService::behaviour().latencyFrames + 1);
    ASSERT_EQ(heard.size(), 1u);
    const std::string order = heard[0].orderId;
    // A second confirmed purchase, whose answer never reaches the game: the run ends first.
    Buy("runewick.bag_of_gems");
    // No frame is stepped after Buy, so the order has to be recorded without waiting for its
    // answer to be delivered.
    Boot();
    EXPECT_EQ(StoreService::behaviour().answer, StoreService::Answer::Window) << "switches reset";
    // The optional tells "not answered yet" from an answer with an empty list.
    std::optional<std::vector<StoreTransaction>> restored;
    StoreService::Restore([&](const std::vector<StoreTransaction>& list) { restored = list; });
    EXPECT_FALSE(restored) << "answered later";
    Step(StoreService::behaviour().latencyFrames + 1);
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 2u);
    // The list keeps the order of purchase: the finished answer first, then the one that was cut
    // off.
    EXPECT_EQ((*restored)[0].orderId, order);
    EXPECT_EQ((*restored)[0].productId, kGems);
    EXPECT_EQ((*restored)[1].productId, "runewick.bag_of_gems");
    EXPECT_NE((*restored)[1].orderId, order) << "every order has its own id";

    StoreService::FinishTransaction(order);
    // An unknown id is ignored and must not remove the other order.
    StoreService::FinishTransaction("no such order");
    // A further run shows that finishing is saved too: of the two orders one is left.
    Boot();
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(StoreService::UnfinishedTransactions()[0].productId, "runewick.bag_of_gems");
}

TEST_F(Store, ADamagedTransactionsFileIsKeptAsideNotLost) {
    const std::filesystem::path file = DataFolder() / StoreService::TransactionsFileName;
    log.ExpectWarning("Store: the transactions file is damaged");
    // Broken, or nested far deeper than a record is (refused before it is read).
    const std::string deep = "{\"unfinished\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    int n = 0;
    for (const std::string& damaged : {std::string("{ not json"), deep}) {
        SCOPED_TRACE(damaged.substr(0, 20));
        // In the second round this overwrites the order bought in the first. The store has to
        // notice the new file while running, so the list below is empty again.
        rwtest::WriteFile(file, damaged);
        EXPECT_TRUE(Orders().empty());
        // The copies are numbered in turn, so the second damaged file does not replace the first,
        // and each keeps its full contents.
        EXPECT_EQ(rwtest::ReadFile(file.string() + ".corrupt-" + std::to_string(++n)), damaged);
        // The store goes on recording.
        StoreService::behaviour().answer = StoreService::Answer::Confirm;
        Buy();
        Step(StoreService::behaviour().latencyFrames + 1);
        // One order in both rounds, since the first round's order went with the overwritten file.
        EXPECT_EQ(Orders().size(), 1u);
    }
}

} // namespace
