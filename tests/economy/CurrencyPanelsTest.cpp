// The gem and gold panels on the shipped shop templates: they count towards a new amount at
// their own speed, capped at five seconds, pop a "+N" for a gain only, count on from the
// number shown when a second change comes, and take a new profile's amounts at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "economy/CurrencyPanels.h"
#include "hud/DocksTemplates.h"
#include "hud/LivesPopups.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::core::EventManager;
using rw::economy::CurrencyPanel;
using rw::economy::GemPanel;
using rw::economy::GoldPanel;

// Tests write the wallet fields directly and then raise the change event themselves, so a panel
// hears of a new amount at a moment the test chooses.
class CurrencyPanels : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        rw::hud::RegisterLivesComponents(registry);
        // Set before a panel exists, because a panel takes the wallet's amount at its first
        // activation.
        Player().Gold = 100;
        Player().Gem = 10;
    }

    // Runs one frame before handing the panel back, so a test starts with a panel that is already
    // past its first frame.
    template <typename T> T& Panel(const char* name) {
        eng::GameObject* object = eng::Templates::Instantiate(std::string("Prefabs/UI/shop/") + name, canvas, registry);
        T* panel = object ? object->template GetComponent<T>() : nullptr;
        EXPECT_NE(panel, nullptr);
        panel->templateRegistry = &registry;
        Step();
        return *panel;
    }
    // The type names the resource that changed; passing another one than "Gold" lets a test check
    // that the gold panel ignores it.
    static void GoldChanged(const std::string& type = "Gold") {
        auto data = std::make_shared<rw::core::EventData>("OnGoldCountChangedEvent");
        data->Set(rw::core::EventKeys::type, type);
        EventManager::Current().CallOnResourceCollectedGlobalEvent(data);
    }
    static void GemsChanged() {
        EventManager::Current().CallOnGemsCountChangedEvent(std::make_shared<rw::core::EventData>("OnGemsCountChangedEvent"));
    }
    static std::string Shown(CurrencyPanel& panel) {
        return panel.gameObject().FindChild("CountText")->GetComponent<eng::Text>()->text;
    }
    // Reads the markers among the panel's direct children, in child order, so an earlier gain
    // comes before a later one.
    static std::vector<std::string> Markers(CurrencyPanel& panel) {
        std::vector<std::string> out;
        for (eng::GameObject* child : panel.gameObject().children()) {
            if (auto* marker = child->GetComponent<rw::hud::HeartDockPlusPopup>()) {
                out.push_back(marker->CounterText->text);
            }
        }
        return out;
    }
    // Frames until the panel shows its target.
    int FramesToSettle(CurrencyPanel& panel) {
        int frames = 0;
        // The limit of 1200 frames is 20 seconds at 60 frames a second, four times the longest
        // count. A count that never settles thus fails the time check instead of hanging the run.
        while (panel.currentCount() != panel.count() && frames < 60 * 20) {
            Step();
            ++frames;
        }
        return frames;
    }
};

struct CountCase {
    std::string name;
    bool gold;
    int gain;
    float seconds;
};

// One body covers both panels, with the gold flag choosing the template, the wallet field and the
// event.
class CurrencyPanelCount : public CurrencyPanels, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CurrencyPanelCount, AGainCountsAtThePanelsSpeedCappedAtFiveSeconds) {
    const CountCase& c = GetParam();
    CurrencyPanel& panel = c.gold ? static_cast<CurrencyPanel&>(Panel<GoldPanel>("GoldPanel"))
                                  : static_cast<CurrencyPanel&>(Panel<GemPanel>("GemPanel"));
    const int start = c.gold ? Player().Gold : Player().Gem;
    EXPECT_EQ(Shown(panel), std::to_string(start)) << "the wallet at once on the first activation";
    if (c.gold) {
        Player().Gold += c.gain;
        GoldChanged();
    } else {
        Player().Gem += c.gain;
        GemsChanged();
    }
    // Checked before another frame runs, so the marker must appear within the event call itself.
    EXPECT_EQ(Markers(panel), std::vector<std::string>{"+" + std::to_string(c.gain)});
    const int frames = FramesToSettle(panel);
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(frames / 60.0f, c.seconds, 0.05f);
    EXPECT_EQ(Shown(panel), std::to_string(start + c.gain));
}

// Gold takes 0.002 s a piece, so 1000 need 2 s. Gems take 0.01 s a piece: 50 need 0.5 s, while
// 1000 would need 10 s and stop at the cap of 5. The last argument turns the case name into the
// test name, so names must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Gains, CurrencyPanelCount,
                         ::testing::Values(CountCase{"ThousandGoldInTwoSeconds", true, 1000, 2.0f},
                                           CountCase{"ThousandGemsCappedAtFive", false, 1000, 5.0f},
                                           CountCase{"FiftyGemsInHalfASecond", false, 50, 0.5f}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(CurrencyPanels, ASecondGainCountsOnFromTheShownNumberAndMarksOnlyItsOwnPart) {
    GoldPanel& gold = Panel<GoldPanel>("GoldPanel");
    Player().Gold = 1100;
    GoldChanged();
    Step(60); // one second of the two
    // About half of the 1000 gold has been counted by now, which puts the number near 600. The
    // strict bounds prove that the count is neither unstarted nor finished.
    const int shown = gold.currentCount();
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 1100);
    Player().Gold = 1600;
    GoldChanged();
    EXPECT_EQ(gold.currentCount(), shown) << "no jump back to the first target";
    EXPECT_EQ(Markers(gold), (std::vector<std::string>{"+1000", "+500"}));
    const int frames = FramesToSettle(gold);
    // The speed is seconds per piece, and the time runs from the number shown, not from the first
    // target. With 600 shown, 1000 remain and take about 2 s.
    EXPECT_NEAR(frames / 60.0f, (1600 - shown) * GoldPanel::CHANGE_SPEED, 0.05f);

    // Spending counts down with no marker; another resource leaves the panel alone.
    const size_t markers = Markers(gold).size();
    // No frame runs between the two marker counts, so a marker that expires cannot blur the
    // comparison.
    Player().Gold = 600;
    GoldChanged();
    EXPECT_EQ(Markers(gold).size(), markers);
    // The wallet says 5 but the event speaks of gems. Settling at 600 shows that the panel keeps
    // the target of its last gold event and does not follow the wallet by itself.
    Player().Gold = 5;
    GoldChanged("Gem");
    FramesToSettle(gold);
    EXPECT_EQ(Shown(gold), "600");
}

TEST_F(CurrencyPanels, AnotherProfileIsShownAtOnce) {
    GemPanel& gems = Panel<GemPanel>("GemPanel");
    GoldPanel& gold = Panel<GoldPanel>("GoldPanel");
    Player().Gem = 500;
    GemsChanged();
    // Counting 490 gems takes almost five seconds, so the profile changes in the middle of a
    // running count.
    Step(5);
    Player().Gem = 42;
    Player().Gold = 7;
    EventManager::Current().CallOnUserChangedEvent(std::make_shared<rw::core::EventData>("OnUserChangedEvent"));
    EXPECT_EQ(Shown(gems), "42");
    EXPECT_EQ(Shown(gold), "7");
    EXPECT_FALSE(gems.counting());
    Step(60);
    EXPECT_EQ(Shown(gems), "42") << "the count that ran is over";
    // Gold went from 100 to 7, which is no gain. The gem panel is left out because its earlier
    // gain made a marker of its own.
    EXPECT_EQ(Markers(gold).size(), 0u);
}

TEST_F(CurrencyPanels, InALevelTheShopsGoldAndTheHudsGoldDockAgreeUntilTheSummaryPaysTheLevelIn) {
    // The level's gold is not in the wallet before the summary, yet both counters of the board
    // scene show it: the HUD's dock and the shop opened over it tell one figure.
    rw::hud::RegisterDocksComponents(registry);
    Player().Gold = 240;
    Player().ShowDonkeyPanel = false;
    eng::GameObject* dock =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/GoldDock", canvas, registry);
    ASSERT_NE(dock, nullptr);
    GoldPanel& shop = Panel<GoldPanel>("GoldPanel");
    auto dockShows = [dock] { return dock->FindChild("CountText")->GetComponent<eng::Text>()->text; };
    auto both = [&] {
        // Six seconds outlast the five-second cap, so both figures are final when read.
        Step(6 * 60);
        return std::vector<std::string>{dockShows(), Shown(shop)};
    };
    using V = std::vector<std::string>;
    using Currency = rw::profile::UserData::CurrencyBelongingType;

    // 240 in the wallet and 40 from the level make 280.
    Player().AddGold(40, Currency::InLevel);
    EXPECT_EQ(both(), (V{"280", "280"}));
    EXPECT_TRUE(Markers(shop).empty()) << "the level's gold is no gain of the wallet";

    // A reward during the level: the wallet grows, the level's gold stays in the figure.
    Player().AddGold(100, Currency::Global);
    // Read before any frame is stepped, and so before the shop panel has had time to count.
    EXPECT_EQ(dockShows(), "380") << "a global change shows at once";
    EXPECT_EQ(both(), (V{"380", "380"}));

    // The summary pays the level's 40 in (no stars, no donkey): counted once, not twice.
    Level().Scores.StarPointsNeeded = {1000, 2000, 3000};
    Level().MoveCount = 0;
    Summary().OpenForm(nullptr);
    // The wallet itself now holds 240 + 100 + 40. If a counter still added the level's gold on
    // top, it would show 420.
    ASSERT_EQ(Player().Gold, 380);
    EXPECT_EQ(both(), (V{"380", "380"}));
}

TEST_F(CurrencyPanels, ThePlusButtonOpensTheShop) {
    std::vector<rw::core::EventDataPtr> requests;
    EventManager::OnOpenFormNeededEvent +=
        rw::core::MethodContainer(&requests, [&requests](const rw::core::EventDataPtr& ob) { requests.push_back(ob); });
    Panel<GoldPanel>("GoldPanel").PlusButtonOnClick();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the form and the tab, so the shop opens on the page of the currency
    // whose plus was pressed.
    EXPECT_EQ(requests[0]->Get<rw::core::UIConsts::FORM_ID>(rw::core::EventKeys::form),
              rw::core::UIConsts::FORM_ID::SHOP);
    EXPECT_EQ(requests[0]->Get<std::string>(rw::core::EventKeys::tab), "gold");
}

} // namespace
