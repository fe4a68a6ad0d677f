// The power-up buy window built from its shipped layout: the price of each power-up from the
// remote values and the tutorials (the first bomb and lightning), the purchase that checks the
// gems again at the tap and never spends what the player does not hold, the note when the gems
// are short, and the boots' description.

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpsDock.h"
#include "hud/PowerUpsTemplates.h"
#include "hud/PowerupBuyWindowUIController.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FormComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::core::UIConsts;
using rw::hud::PowerupBuyWindowUIController;
using rw::profile::PowerUpType;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using Tutorials = rw::profile::Consts::TutorialNames;
namespace Keys = rw::core::EventKeys;

// Step(60, kDt) is 0.6 s, the time the tests give the window to finish opening or closing.
constexpr float kDt = 0.01f;

// Tests set the tuning and the player's gems first and then call Open, which builds the window on
// first use and keeps it in buy. TextAt and the argument-less Open() need buy to be set.
class PowerUpBuyWindowTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterPowerUpsComponents(registry);
        _previous = rw::ui::FormComponents::Register<PowerupBuyWindowUIController>(FORM_ID::POWERUP_BUY);
        flow = std::make_unique<uiframework::FakeFlow>(flowLog);
        // The UI code gets a bare pointer while the fixture keeps ownership. TearDown sets it back
        // to null before flow is destroyed, so no dangling pointer stays behind.
        rw::ui::SetWindowFlow(flow.get());
        // Held by an inactive object: it never starts, so its values are the test's.
        eng::GameObject* holder = engine().CreateGameObject("tuning");
        // Has to precede AddComponent: on an active object the component would be woken as soon as
        // it is added.
        holder->SetActive(false);
        tuning = holder->AddComponent<rw::core::QRemoteTuningVariables>();
        root->RemoteTuningVariables = tuning;
        rwtest::RegisterShippedComponentTypes(); // the "+1" effect is built as in the game
        Listen(EventManager::OnPowerUpChangedEvent);
        log.ExpectWarning("names no background menu");
    }
    void TearDown() override {
        rw::ui::FormComponents::Register(FORM_ID::POWERUP_BUY, _previous);
        rw::ui::SetWindowFlow(nullptr);
        ScoreFixture::TearDown();
    }

    // Builds the window but does not open it. The form's name is derived from its id, so the two
    // cannot disagree. If no object comes back, buy becomes null and the caller sees the failure.
    PowerupBuyWindowUIController* Build() {
        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->templateRegistry = &registry;
        Step();
        rw::core::FormData form;
        form.Id = FORM_ID::POWERUP_BUY;
        form.Name = std::string(UIConsts::FormName(form.Id));
        creator->CreateWindowFromXML(form);
        Step();
        eng::GameObject* object = creator->GetFormByID(FORM_ID::POWERUP_BUY);
        EXPECT_NE(object, nullptr);
        buy = object ? object->GetComponent<PowerupBuyWindowUIController>() : nullptr;
        EXPECT_TRUE(buy && !object->activeSelf()) << "built hidden, waiting for the flow";
        return buy;
    }
    // Plays the flow's part: it asks the window through OpenForm and only on acceptance activates
    // and shows it. A refusal returns false and leaves the window as it was, which the purchase
    // test relies on.
    bool Open(PowerUpType type, eng::GameObject* button = nullptr) {
        if (!buy && !Build()) {
            return false;
        }
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::form, FORM_ID::POWERUP_BUY).Set(Keys::powerup, type).Set(Keys::fromScreen, "");
        if (button) {
            data->Set(Keys::gameObject, button);
        }
        const bool opened = buy->OpenForm(data);
        if (opened) {
            buy->gameObject().SetActive(true);
            buy->Show();
            Step(60, kDt);
        }
        return opened;
    }
    // A wrong path or a missing text component yields "(none)", so the comparison fails with a
    // readable value and nothing null is dereferenced.
    std::string TextAt(const std::string& path) const {
        eng::GameObject* o = buy->gameObject().FindChild(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    void MarkShown(Tutorials tutorial) {
        Player().tutorialsSavingData.push_back(
            {tutorial, rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown, 0});
    }
    int Owned(PowerUpType type) {
        // Stays 0 when the profile has no entry for the type, so "no entry" and "none owned" read
        // the same.
        int count = 0;
        Player().PowerUpCounter.TryGetValue(type, count);
        return count;
    }
    // A window that has begun to hide counts as closed, even while its object is still active.
    bool Open() const { return buy->gameObject().activeSelf() && !buy->isHiding(); }

    std::vector<std::string> flowLog;
    std::unique_ptr<uiframework::FakeFlow> flow;
    rw::core::QRemoteTuningVariables* tuning = nullptr;
    PowerupBuyWindowUIController* buy = nullptr;

private:
    rw::ui::FormComponents::Factory _previous;
};

TEST_F(PowerUpBuyWindowTest, PricesFollowTheRemoteValuesAndTheFirstBombAndLightning) {
    // The costs are in units that gems_use_buy_powerup turns into gems: boots 5 x 3 = 15, the
    // first bomb 2 x 3 = 6, later ones 6 x 3 = 18. Differing costs make a mix-up between two
    // fields show.
    tuning->PowerupBootsCost = 5;
    tuning->PowerupBombCost = 6;
    tuning->PowerupLightningCost = 4;
    tuning->FirstBombCost = 2;
    tuning->FirstLightningCost = 1;
    tuning->gems_use_buy_powerup = 3;
    struct Case {
        PowerUpType type;
        const char* when;
        int price;
    };
    Build();
    const Case before[] = {{PowerUpType::Boots, "", 15},
                           {PowerUpType::Bomb, "first", 6},
                           {PowerUpType::Lightning, "first", 3},
                           {PowerUpType::Tornado, "", 0}};
    const Case after[] = {{PowerUpType::Bomb, "after its tutorial", 18},
                          {PowerUpType::Lightning, "after its tutorial", 12}};
    // ASSERT_TRUE inside the lambda leaves only the lambda, so the remaining cases still run. Each
    // case closes its window and waits, since an opening while it is open is refused.
    auto check = [&](const Case& c) {
        SCOPED_TRACE(std::string(rw::profile::EnumName(c.type)) + " " + c.when);
        ASSERT_TRUE(Open(c.type));
        EXPECT_EQ(buy->cost(), c.price);
        EXPECT_EQ(TextAt("PowerupBuyFon/CostText"), std::to_string(c.price));
        buy->ButtonCloseOnClick();
        Step(60, kDt);
    };
    for (const Case& c : before) {
        check(c);
    }
    // The bomb's price changes with its own tutorial only.
    MarkShown(Tutorials::TUTORIAL_10);
    // With only TUTORIAL_10 marked the bomb still costs 2 x 3 = 6. Once TUTORIAL_8 is marked as
    // well, the table gives 18 for the bomb and 4 x 3 = 12 for lightning.
    ASSERT_TRUE(Open(PowerUpType::Bomb));
    EXPECT_EQ(buy->cost(), 6);
    buy->ButtonCloseOnClick();
    Step(60, kDt);
    MarkShown(Tutorials::TUTORIAL_8);
    for (const Case& c : after) {
        check(c);
    }
}

TEST_F(PowerUpBuyWindowTest, BuyingSpendsThePriceAddsOneAndCloses) {
    // The remote values keep their defaults here, and 6 has to equal the first bomb's price under
    // them. If those defaults change, this number and the texts checked below change too.
    Player().Gem = 6;
    Player().PowerUpCounter.Set(PowerUpType::Bomb, 0);
    ASSERT_TRUE(Open(PowerUpType::Bomb));
    EXPECT_TRUE(buy->canBuy()) << "exactly the price is enough";
    EXPECT_EQ(TextAt("PowerupBuyFon/GlobalGoldCount"), "6");
    EXPECT_EQ(TextAt("PowerupBuyFon/NameText"), rw::core::Localer::GetText("Bomb"));
    // The refused request must not switch the window to lightning: the purchase that follows still
    // has to add a bomb.
    EXPECT_FALSE(Open(PowerUpType::Lightning)) << "a second opening while open is refused";
    buy->PowerupBuyButtonOnClick();
    EXPECT_EQ(Player().Gem, 0);
    EXPECT_EQ(Owned(PowerUpType::Bomb), 1);
    EXPECT_EQ(Count("Event: OnPowerUpChangedEvent()"), 1) << "the dock refreshes its counter";
    EXPECT_EQ(Count("sound buy_item_from_shop"), 1);
    Step(60, kDt);
    EXPECT_FALSE(Open());
}

TEST_F(PowerUpBuyWindowTest, GemsAreCheckedAgainAtTheTapAndNeverGoBelowZero) {
    // Enough gems when the window opened, spent elsewhere before the tap.
    Player().Gem = 10;
    Player().PowerUpCounter.Set(PowerUpType::Lightning, 0);
    ASSERT_TRUE(Open(PowerUpType::Lightning));
    ASSERT_TRUE(buy->canBuy());
    // Takes 10 gems down to 2 behind the window's back. canBuy was worked out at opening and is
    // out of date, so only a fresh check at the tap can refuse the price of 4.
    ASSERT_TRUE(Player().RemoveGems(8));
    buy->PowerupBuyButtonOnClick();
    EXPECT_EQ(Player().Gem, 2) << "a price of 4 is not taken from 2 gems";
    EXPECT_EQ(Owned(PowerUpType::Lightning), 0);
    EXPECT_EQ(Count("Event: OnPowerUpChangedEvent()"), 0);
    EXPECT_TRUE(buy->gemsShortShown()) << "the window says the gems are short";
    EXPECT_EQ(TextAt("PowerupBuyFon/NotEnoughGemsText"), rw::core::Localer::GetText("PowerupNotEnoughGems"));
    EXPECT_EQ(TextAt("PowerupBuyFon/GlobalGoldCount"), "2");
    Step(60, kDt);
    EXPECT_TRUE(Open()) << "it stays open: there is no shop to go to yet";

    // Repeated taps on a window that showed enough gems buy once per balance, not per tap.
    Player().Gem = 4;
    // The balance was set directly, so the window has to work out again whether the price is
    // covered. The first tap then takes 4 of 4 gems and the second finds 0, with no Step between
    // them for the window to close in.
    buy->UpdateBuyButton();
    buy->PowerupBuyButtonOnClick();
    buy->PowerupBuyButtonOnClick();
    EXPECT_EQ(Player().Gem, 0);
    EXPECT_EQ(Owned(PowerUpType::Lightning), 1);
}

TEST_F(PowerUpBuyWindowTest, BootsDescriptionNamesTheMovesTheyGive) {
    // Set before opening, because the number goes into the description in place of {0}. Finding
    // "25" also proves that the text object exists, as "(none)" alone would pass the placeholder
    // check.
    tuning->OutOfMoves02Boots = 25;
    ASSERT_TRUE(Open(PowerUpType::Boots));
    const std::string description = TextAt("PowerupBuyFon/DescriptionText");
    EXPECT_NE(description.find("25"), std::string::npos) << description;
    EXPECT_EQ(description.find("{0}"), std::string::npos) << description;
}

} // namespace
