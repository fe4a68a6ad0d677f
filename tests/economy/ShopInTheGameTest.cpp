// The shop in the real game, headless, over the shipped assets: the main menu's gold "+" opens
// it, a tapped pack that the store confirms shows what it held and the main menu's gold counts
// up once the pop-up is closed, the close button hides it, and the gem "+" opens it again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "economy/ItemSlotUIController.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopUIController.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/MainMenuUIController.h"
#include "profile/GameData.h"
#include "tests/app/ShippedGameTest.h"
#include "ui/BaseUIController.h"

namespace {

using rw::core::GameManager;
using rw::economy::PurchaseResult;
using rw::economy::ShopPurchase;
using rw::economy::ShopUIController;

// The helpers go through the same input and screen state a player would use: taps land at screen
// positions, and the menu's gold is read from its text and not from the wallet.
class ShopInTheGame : public rwtest::ShippedGameTest {
protected:
    // The store hook is static and would outlive this test, so it is removed here, which also
    // covers a test that stopped early at a failed assertion.
    void TearDown() override {
        ShopPurchase::SetStoreAnswerForTests(nullptr);
        ShippedGameTest::TearDown();
    }
    // The tap goes to the centre of the target's screen rectangle through the input system, not to
    // a handler, so anything lying on top would take it. Press and release each get their own
    // frame.
    void Click(eng::GameObject& target) {
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 point{r.x + r.width / 2, r.y + r.height / 2};
        engine().input().PointerMove(point);
        engine().input().PointerDown(0, point);
        Step();
        engine().input().PointerUp(0, point);
        Step();
    }
    // Adding a half rounds to the nearest frame at 60 a second: 0.6 seconds gives 36 frames even
    // if the float product falls slightly short.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    static eng::GameObject& Menu() { return GameManager::Instance()->mainMenuUIController->gameObject(); }
    // It returns null while the game manager or its helper is not there, so it can be polled at
    // any time.
    static ShopUIController* Shop() {
        GameManager* gm = GameManager::Instance();
        return gm && gm->projectHelper ? gm->projectHelper->shopUIController.Get() : nullptr;
    }
    // Being active is not enough, as the window is active while it slides. It counts as on screen
    // only when it is not hiding and its y has reached exactly 0.
    static bool ShopOnScreen() {
        ShopUIController* shop = Shop();
        return shop && shop->gameObject().activeInHierarchy() && !shop->isHiding() &&
               eng::RectTransform::Of(shop->gameObject())->anchoredPosition().y == 0;
    }
    static std::string MenuGold() {
        return Menu().FindChild("CurrencyBar/Gold/CountText")->GetComponent<eng::Text>()->text;
    }
};

TEST_F(ShopInTheGame, TheGoldPlusOpensTheShopWhereAConfirmedPackCountsTheGoldUp) {
    SavePlayer(2, true, [](rw::profile::UserData& player) {
        player.Gold = 1234;
        player.Gem = 56;
    });
    StartInTheMainMenu();
    // A failed ASSERT inside the helper leaves only the helper, so the test has to stop itself
    // before using a menu that never came up.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->ChainController->isWorking; }, 900, "the chain's end"));
    StepSeconds(1);
    EXPECT_EQ(MenuGold(), "1234");
    ASSERT_TRUE(Shop()) << "the main menu has its shop";
    eng::GameObject* plus = Menu().FindChild("CurrencyBar/PlusButton");
    ASSERT_TRUE(plus && plus->activeInHierarchy());
    Click(*plus);
    ASSERT_TRUE(RunUntil(ShopOnScreen, 120, "the shop slid in"));

    int asked = 0;
    // The hook confirms at once and counts its calls, so `asked` shows that one tap made one
    // purchase request.
    ShopPurchase::SetStoreAnswerForTests(
        [&asked](const rw::profile::ShopItemData&, bool, std::function<void(PurchaseResult)> answer) {
            ++asked;
            answer(PurchaseResult::Credited);
        });
    rw::economy::ItemSlotUIController* gold = Shop()->GetStoreSlotGameObjectByType("satchel_of_gold");
    ASSERT_TRUE(gold);
    Click(gold->gameObject());
    EXPECT_EQ(asked, 1) << "the tap reached the slot";
    // The amount comes from the loaded shop data, so a changed pack does not break the test.
    const int bought = GameManager::Instance()->GameData->XMLshopItemsData[rw::profile::ShopItemType::satchel_of_gold].Gold;
    ASSERT_TRUE(RunUntil([bought] { return GameManager::Instance()->Player().Gold == 1234 + bought; }, 10,
                         "the confirmed pack in the wallet"));
    // The wallet already holds the pack at this point; only the displayed number lags behind,
    // until the pop-up is claimed.
    EXPECT_EQ(MenuGold(), "1234") << "the counter waits for the pop-up";
    eng::GameObject* claim = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The pop-up and its button are looked up anew on each poll. The wait for y = 0
            // matters because a tap aims at where the button is in that frame.
            eng::GameObject* popup = engine().Find("UICanvas/ShopReward");
            auto* window = popup ? popup->GetComponent<rw::ui::BaseUIController>() : nullptr;
            claim = popup ? popup->FindChild("GetRewardButton") : nullptr;
            return window && claim && eng::RectTransform::Of(*popup)->anchoredPosition().y == 0;
        },
        120, "the pack's pop-up"));
    Click(*claim);
    // Counting up takes time, so this allows 360 frames, six seconds, for the text to reach the
    // final sum.
    ASSERT_TRUE(RunUntil([bought] { return MenuGold() == std::to_string(1234 + bought); }, 6 * 60, "the gold counted up"));

    Click(*Shop()->gameObject().FindChild("ButtonClose"));
    ASSERT_TRUE(RunUntil([] { return !Shop()->gameObject().activeSelf(); }, 120, "the shop closed"));
    eng::GameObject* gemPlus = Menu().FindChild("CurrencyBar/GemPlusButton");
    ASSERT_TRUE(gemPlus && gemPlus->activeInHierarchy());
    // The shade behind the shop fades out before the menu takes taps again.
    StepSeconds(0.6f);
    Click(*gemPlus);
    EXPECT_TRUE(RunUntil(ShopOnScreen, 120, "the shop from the gem +"));
}

} // namespace
