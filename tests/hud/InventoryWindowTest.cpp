// The inventory window built from its shipped layout by the window factory: pages of eight
// collectibles, counts and the gold value of the copies the current quests do not need, the
// items already handed to a quest, the page buttons, the silver-key count and the icon limit.

#include <gtest/gtest.h>
#include <string>

#include "board/model/MatchPrefabsCache.h"
#include "core/UIConsts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/InventoryUIController.h"
#include "hud/ObstaclesHudTemplates.h"
#include "hud/PopupTrigger.h"
#include "profile/GameData.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FormComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"
#include "hud/EndWindowsTemplates.h"

namespace {

using rw::hud::InventorySlot;
using rw::hud::InventoryUIController;
using rw::profile::ItemType;
using FORM_ID = rw::core::UIConsts::FORM_ID;

// Builds the inventory window the way the game does, from a form record through the creator, then
// fills the player's profile and reads the slots back as short strings. Each test puts its items
// and quests in place first, because the window is read after opening. The window is built once
// per test, and later openings reuse the same object. Time moves in steps of this length, so the
// 60 steps after opening or closing make 0.6 s.
constexpr float kDt = 0.01f;

class InventoryWindowTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterObstaclesHudComponents(registry);
        // An already registered AutosizedPopup means this set of components is in the registry, so
        // it is not registered a second time.
        if (!registry.Find("AutosizedPopup")) {
            rw::hud::RegisterEndWindowsComponents(registry);
        }
        // Registration returns the factory that held this form id before. It is kept so that
        // TearDown can put it back, as the table is shared beyond this fixture.
        _previous = rw::ui::FormComponents::Register<InventoryUIController>(FORM_ID::INVENTORY);
        flow = std::make_unique<uiframework::FakeFlow>(flowLog);
        // The flow is handed over as a bare pointer while the fixture keeps ownership, so TearDown
        // has to withdraw it before the member is destroyed.
        rw::ui::SetWindowFlow(flow.get());
        root->GameData = std::make_shared<rw::profile::GameData>();
        // Only these two kinds get a cost. Other collectibles have no item data here, which is why
        // a diamond is expected to be worth 0.
        for (auto [type, cost] : {std::pair{ItemType::gold_nugget, 10}, {ItemType::RuneOfKobol, 25}}) {
            rw::profile::CollectibleItemData item;
            item.ItemType = type;
            item.Cost = cost;
            root->GameData->XMLItemsData.AddItem(item);
        }
        Player().InventoryItems = {};
        log.ExpectWarning("names no background menu");
    }
    void TearDown() override {
        rw::ui::FormComponents::Register(FORM_ID::INVENTORY, _previous);
        rw::ui::SetWindowFlow(nullptr);
        ScoreFixture::TearDown();
    }

    // Returns null when the window could not be built, after recording a failure. The fatal ASSERT
    // macros need a function returning void, so callers wrap the first call in ASSERT_TRUE
    // themselves.
    InventoryUIController* Open() {
        if (!inventory) {
            auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
            creator->templateRegistry = &registry;
            Step();
            rw::core::FormData form;
            form.Id = FORM_ID::INVENTORY;
            form.Name = std::string(rw::core::UIConsts::FormName(form.Id));
            creator->CreateWindowFromXML(form);
            eng::GameObject* object = creator->GetFormByID(FORM_ID::INVENTORY);
            EXPECT_NE(object, nullptr);
            inventory = object ? object->GetComponent<InventoryUIController>() : nullptr;
            if (!inventory) {
                return nullptr;
            }
            // Given to the controller before its first frame is stepped, so that the registry is
            // there when the controller starts up.
            inventory->templateRegistry = &registry;
            Step(1, kDt);
            EXPECT_FALSE(object->activeSelf()) << "built hidden, waiting for the flow";
        }
        // The flow is a fake, so the test itself takes the steps of a showing in order: open the
        // form, activate the object, then show it.
        inventory->OpenForm(nullptr);
        inventory->gameObject().SetActive(true);
        inventory->Show();
        Step(60, kDt);
        return inventory;
    }
    // A slot as "type count value" ("-" for an empty slot), the hidden labels left out.
    std::string Look(int i) const {
        InventorySlot* slot = inventory->Slots.at(static_cast<size_t>(i)).Get();
        if (slot->type() == ItemType::None) {
            // An empty slot has to be empty in both ways. A visible icon or a hover trigger left
            // enabled gives "shown empty", which no expectation matches.
            return slot->Icon->gameObject().activeSelf() || slot->triggerEnabled() ? "shown empty" : "-";
        }
        std::string look = rw::profile::EnumName(slot->type());
        // An underscore marks a hidden count label. Three nuggets at 10 each read "gold_nugget 3
        // 30", while a single diamond reads "diamond _ 0".
        look += " " + (slot->Text->gameObject().activeSelf() ? slot->Text->text : std::string("_"));
        return look + " " + slot->PriceText->text;
    }
    bool Shown(const char* name) const { return inventory->gameObject().FindChild(name)->activeSelf(); }

    std::vector<std::string> flowLog;
    std::unique_ptr<uiframework::FakeFlow> flow;
    InventoryUIController* inventory = nullptr;

private:
    rw::ui::FormComponents::Factory _previous;
};

TEST_F(InventoryWindowTest, AnEmptyInventoryIsOnePageOfEmptySlots) {
    // None of these three kinds may take up a slot. The silver keys appear only in their own
    // counter, checked below as "2".
    Player().InventoryItems.Set(ItemType::Insta_bomb, 3); // never a collectible
    Player().InventoryItems.Set(ItemType::treasure_map, 1);
    Player().InventoryItems.Set(ItemType::silver_treasure_chest_key, 2);
    ASSERT_TRUE(Open());
    ASSERT_EQ(inventory->Slots.size(), 8u);
    EXPECT_EQ(inventory->pages().size(), 1u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Look(i), "-") << i;
    }
    EXPECT_FALSE(Shown("InventoryButtonLeft"));
    EXPECT_FALSE(Shown("InventoryButtonRight"));
    EXPECT_EQ(inventory->gameObject().FindChild("InventoryFon/SSilverKeys/Text")->GetComponent<eng::Text>()->text, "2");
    // The slots sit in two rows of four, 190 and 250 apart.
    const auto at = [this](int i) { return eng::RectTransform::Of(inventory->Slots[static_cast<size_t>(i)]->gameObject())->anchoredPosition(); };
    // The fourth slot ends the first row at 3 x 190 = 570, and the fifth opens the second row one
    // step of 250 down.
    EXPECT_EQ(at(3).x, 570);
    EXPECT_EQ(at(4).y, -250);
}

TEST_F(InventoryWindowTest, NineKindsMakeTwoPagesWithValuesBeyondTheQuests) {
    Player().InventoryItems.Set(ItemType::gold_nugget, 3);
    // Relies on the enum running without gaps from diamond to FirebrandsAmulet. With the nugget
    // and the rune that makes nine kinds: eight fill page 0 and the ninth stands alone on page 1.
    for (int t = static_cast<int>(ItemType::diamond); t <= static_cast<int>(ItemType::FirebrandsAmulet); ++t) {
        Player().InventoryItems.Set(static_cast<ItemType>(t), 1); // seven more kinds, one each
    }
    Player().InventoryItems.Set(ItemType::RuneOfKobol, 2);
    // A quest that needs five runes, three of which the player has handed over.
    rw::profile::Quest quest;
    rw::profile::QuestsSO::QuestRequiredTask task;
    task.RequirementType = rw::profile::QuestsSO::QuestRequirement::CollectItems;
    task.ItemType = ItemType::RuneOfKobol;
    task.Amount = 5;
    task.CurrentAmount = 3;
    quest.QuestData.Requirements.push_back(task);
    Player().CurrentQuests.push_back(quest);

    ASSERT_TRUE(Open());
    ASSERT_EQ(inventory->pages().size(), 2u);
    // No quest asks for nuggets, so all three count towards the value: 3 x 10 = 30.
    EXPECT_EQ(Look(0), "gold_nugget 3 30");
    EXPECT_EQ(Look(1), "diamond _ 0") << "a stack of one shows no count";
    EXPECT_TRUE(Shown("InventoryButtonRight"));
    EXPECT_FALSE(Shown("InventoryButtonLeft"));

    inventory->InventoryButtonRightOnClick();
    EXPECT_EQ(inventory->currentPage(), 1);
    // The count adds held and handed over, 2 + 3 = 5. The quest needs all five, so none is left to
    // sell and the value is 0 x 25 = 0.
    EXPECT_EQ(Look(0), "RuneOfKobol 5 0") << "2 held and 3 handed to a quest needing 5";
    EXPECT_EQ(Look(1), "-");
    EXPECT_TRUE(Shown("InventoryButtonLeft"));
    EXPECT_FALSE(Shown("InventoryButtonRight"));
    // The button is hidden on the last page, but the handler is called directly, so the page limit
    // must hold in the handler as well.
    inventory->InventoryButtonRightOnClick();
    EXPECT_EQ(inventory->currentPage(), 1) << "no page past the last";

    // The tooltip names the item on hover.
    InventorySlot* slot = inventory->Slots[0].Get();
    slot->OnEnterSlot();
    ASSERT_NE(slot->Popup(), nullptr);
    EXPECT_TRUE(slot->Popup()->shown());
    EXPECT_EQ(slot->Popup()->text->text, rw::core::Localer::GetText("RuneOfKobol"));
    slot->OnExitSlot();
    EXPECT_FALSE(slot->Popup()->shown());

    // Every showing starts again at page 0.
    inventory->InventoryButtonCloseOnClick();
    Step(60, kDt);
    // The window was closed on page 1 and this call reuses the same object, so page 0 can only
    // come from a reset on opening.
    Open();
    EXPECT_EQ(inventory->currentPage(), 0);
}

TEST_F(InventoryWindowTest, ALargeIconIsLimitedTo125) {
    ASSERT_TRUE(Open());
    eng::Sprite big = rw::board::MatchPrefabsCache::WhiteSprite();
    // Each side is limited on its own and the proportions are not kept: 300 x 200 becomes 125 x
    // 125, where scaling to fit would give a height of about 83.
    big.rect = {0, 0, 300, 200};
    InventorySlot* slot = inventory->Slots[0].Get();
    slot->RefillSlot(ItemType::diamond, 1, big);
    const eng::Vec2 size = eng::RectTransform::Of(slot->Icon->gameObject())->sizeDelta();
    EXPECT_EQ(size.x, 125);
    EXPECT_EQ(size.y, 125);
}

} // namespace
