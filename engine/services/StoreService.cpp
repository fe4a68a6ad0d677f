/*
 * Holds the product list, runs one purchase at a time and keeps paid orders in a ledger until the
 * game finishes them. Purchase notes the product and handler in the per-engine state; the answer
 * switch then concludes at once, opens the purchase window or leaves the purchase open. The
 * window's buttons come back through OnWindowChoice, and both routes meet in Conclude, which
 * records a paid order, frees the state and posts the answer through ServiceHost. The ledger is
 * read afresh for each operation, from its file or, with no data folder, from memory.
 */
#include "engine/services/StoreService.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/UserFolders.h"
#include "engine/ui/Ui.h"

namespace eng::services {

namespace {

// nextOrder is the number the next order id takes; unfinished holds orders paid for but not yet
// finished by the game. They are saved together, so the count goes on after the list empties.
struct Ledger {
    long long nextOrder = 1;
    std::vector<StoreTransaction> unfinished;
};

// handler and productId belong to the running purchase and have meaning while purchasing is true;
// Conclude clears all three.
struct State {
    std::vector<StoreProduct> products;
    bool purchasing = false;
    StoreService::PurchaseHandler handler;
    std::string productId;
    Handle<StorePurchaseWindow> showing;
};

State& TheState() { return PerEngine<State>(); }

StoreService::Behaviour& Switches() {
    static StoreService::Behaviour behaviour;
    return behaviour;
}

const bool kResetRegistered = [] {
    RegisterReset([] { Switches() = {}; });
    return true;
}();

// Where the ledger is kept when there is no data folder: for the run only.
std::string& MemoryLedger() {
    static std::string text;
    return text;
}

std::filesystem::path LedgerFile() {
    const std::filesystem::path folder = DataFolder();
    return folder.empty() ? std::filesystem::path{} : folder / StoreService::TransactionsFileName;
}

// Empty text is a new ledger, not damage, since ReadTextFile gives the same for a missing file. An
// entry without a text orderId and productId is skipped and sets damaged, but the rest are still
// returned: three entries with one bad give two, and damaged true.
Ledger ParseLedger(const std::string& text, bool& damaged) {
    Ledger ledger;
    damaged = false;
    if (text.empty()) {
        return ledger;
    }
    const nlohmann::json json = OutsideJson::Parse(text);
    if (!json.is_object()) {
        damaged = true;
        return ledger;
    }
    if (auto it = json.find("nextOrder"); it != json.end() && it->is_number_integer()) {
        ledger.nextOrder = std::max<long long>(1, it->get<long long>());
    }
    if (auto it = json.find("unfinished"); it != json.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("orderId") || !entry["orderId"].is_string() ||
                !entry.contains("productId") || !entry["productId"].is_string()) {
                damaged = true;
                continue;
            }
            ledger.unfinished.push_back({entry["orderId"].get<std::string>(), entry["productId"].get<std::string>()});
        }
    }
    return ledger;
}

bool WriteLedger(const Ledger& ledger);

// Reading can change the disk: a damaged file is moved aside and the entries that were readable
// are written back as a new one. With no entry readable, nothing is written back.
Ledger ReadLedger() {
    const std::filesystem::path file = LedgerFile();
    const std::string text = file.empty() ? MemoryLedger() : ReadTextFile(file);
    bool damaged = false;
    Ledger ledger = ParseLedger(text, damaged);
    if (damaged && !file.empty()) {
        // Kept aside rather than overwritten: the transactions in it were paid for.
        const std::filesystem::path aside = UserFolders::MoveAside(file);
        Log::Warning(Cat("Store: the transactions file is damaged; kept as ", aside.string()));
        // What could still be read stays listed.
        if (!ledger.unfinished.empty()) {
            WriteLedger(ledger);
        }
    }
    return ledger;
}

bool WriteLedger(const Ledger& ledger) {
    nlohmann::json json;
    json["nextOrder"] = ledger.nextOrder;
    json["unfinished"] = nlohmann::json::array();
    for (const StoreTransaction& t : ledger.unfinished) {
        json["unfinished"].push_back({{"orderId", t.orderId}, {"productId", t.productId}});
    }
    const std::string text = json.dump(2);
    const std::filesystem::path file = LedgerFile();
    if (file.empty()) {
        MemoryLedger() = text;
        return true;
    }
    if (!WriteTextFileAtomic(file, text)) {
        Log::Error(Cat("Store: could not write ", file.string()));
        return false;
    }
    return true;
}

// Sends the answer after the latency, twice when the switch asks for it. The handler is the
// one of the purchase, taken now: the purchase is over for the store either way.
void Deliver(StoreService::PurchaseHandler handler, PurchaseAnswer answer) {
    // Both switches are read now, so changing them later does not affect an answer already posted.
    // With latencyFrames 3 the two copies run 3 and 4 frames ahead; with 0, Post raises the first
    // to 1 and both run in the same Update.
    const int frames = Switches().latencyFrames;
    const bool twice = Switches().answerTwice;
    ServiceHost::Post([handler, answer] {
        if (handler) {
            handler(answer);
        }
    }, frames);
    if (twice) {
        ServiceHost::Post([handler, answer] {
            if (handler) {
                handler(answer);
            }
        }, frames + 1);
    }
}

// Ends the running purchase with this outcome: a confirmed payment is written to the ledger
// before the answer goes out.
void Conclude(PurchaseState state, std::string error = {}) {
    State& s = TheState();
    PurchaseAnswer answer;
    answer.state = state;
    answer.productId = s.productId;
    answer.error = std::move(error);
    if (state == PurchaseState::Purchased) {
        Ledger ledger = ReadLedger();
        // With nextOrder 7 at Unix second 1700000000 the id is RW-1700000000-7 and 8 is saved. The
        // time helps to tell orders apart when a new ledger has started again at 1.
        const long long number = ledger.nextOrder++;
        answer.orderId = Cat("RW-", Clock::UtcNow().ToUnixSeconds(), "-", number);
        ledger.unfinished.push_back({answer.orderId, answer.productId});
        // A payment that could not be recorded is answered as failed and without an order id:
        // Restore would not list it, so the game must not be told it was bought.
        if (!WriteLedger(ledger)) {
            answer.state = PurchaseState::Failed;
            answer.orderId.clear();
            answer.error = "the store could not record the transaction";
        }
    }
    // The state is freed before the answer is posted, so the handler may start the next purchase
    // at once. The explicit nullptr is needed because a moved-from std::function holds an
    // unspecified value.
    StoreService::PurchaseHandler handler = std::move(s.handler);
    s.handler = nullptr;
    s.purchasing = false;
    s.productId.clear();
    Deliver(std::move(handler), std::move(answer));
}

} // namespace

StoreService::Behaviour& StoreService::behaviour() {
    return Switches();
}

void StoreService::SetProducts(std::vector<StoreProduct> products) {
    TheState().products = std::move(products);
}

void StoreService::SetProduct(StoreProduct product) {
    auto& products = TheState().products;
    for (StoreProduct& p : products) {
        if (p.productId == product.productId) {
            p = std::move(product);
            return;
        }
    }
    products.push_back(std::move(product));
}

const std::vector<StoreProduct>& StoreService::Products() {
    return TheState().products;
}

// Gives the first match, or null. The pointer is into the product list, so a later SetProducts or
// SetProduct may leave it dangling; use it at once and do not keep it.
const StoreProduct* StoreService::FindProduct(std::string_view productId) {
    for (const StoreProduct& p : TheState().products) {
        if (p.productId == productId) {
            return &p;
        }
    }
    return nullptr;
}

std::string StoreService::PriceText(float price) {
    char buffer[32];
    // Two decimals, rounded, with negatives shown as zero: 4.99 gives "$4.99", 5 gives "$5.00" and
    // -1 gives "$0.00".
    std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(price < 0 ? 0 : price));
    return buffer;
}

void StoreService::Purchase(std::string_view productIdView, PurchaseHandler handler) {
    State& s = TheState();
    const std::string productId(productIdView);
    const StoreProduct* product = FindProduct(productId);
    // A refusal still reaches its handler through the queue and leaves the state alone, so a
    // purchase already running keeps its own handler and product.
    if (s.purchasing || !product) {
        PurchaseAnswer answer;
        answer.productId = productId;
        answer.error = s.purchasing ? "another purchase is in progress" : "unknown product";
        Log::Warning(Cat("Store: purchase of ", productId, " refused: ", answer.error));
        Deliver(std::move(handler), std::move(answer));
        return;
    }
    // These are set before the switch because Conclude may run inside it and takes the handler and
    // product id from the state.
    s.purchasing = true;
    s.handler = std::move(handler);
    s.productId = productId;
    switch (Switches().answer) {
    case Answer::Window:
        s.showing = StorePurchaseWindow::Create(*product);
        break;
    case Answer::Confirm:
        Conclude(PurchaseState::Purchased);
        break;
    case Answer::Decline:
        Conclude(PurchaseState::Cancelled);
        break;
    case Answer::Fail:
        Conclude(PurchaseState::Failed, "the payment was not taken");
        break;
    // Nothing here ends the purchase, so purchasing stays true and later calls are refused as in
    // progress.
    case Answer::Never:
        break;
    }
}

bool StoreService::IsPurchasing() {
    return TheState().purchasing;
}

std::vector<StoreTransaction> StoreService::UnfinishedTransactions() {
    // The ledger is read without going through TheState, so a new engine has to be noticed here
    // explicitly.
    NoticeEngine();
    return ReadLedger().unfinished;
}

void StoreService::Restore(std::function<void(const std::vector<StoreTransaction>&)> handler) {
    // The ledger is read when the answer runs, not when it is asked for, so an order finished in
    // between is left out.
    ServiceHost::Post([handler] {
        if (handler) {
            handler(UnfinishedTransactions());
        }
    }, Switches().latencyFrames);
}

void StoreService::FinishTransaction(std::string_view orderId) {
    Ledger ledger = ReadLedger();
    const auto before = ledger.unfinished.size();
    std::erase_if(ledger.unfinished, [orderId](const StoreTransaction& t) { return t.orderId == orderId; });
    // An unknown or already finished id removes nothing and skips the write, so a repeated call
    // has no effect.
    if (ledger.unfinished.size() != before) {
        WriteLedger(ledger);
    }
}

StorePurchaseWindow* StoreService::Showing() {
    return TheState().showing.Get();
}

void StoreService::OnWindowChoice(bool buy) {
    State& s = TheState();
    s.showing = nullptr;
    // A choice from a window whose purchase is no longer running is dropped; Conclude would
    // otherwise record an order with an empty product id.
    if (!s.purchasing) {
        return;
    }
    if (buy) {
        Conclude(PurchaseState::Purchased);
    } else {
        Conclude(PurchaseState::Cancelled);
    }
}

// --- the purchase window

namespace {

RectTransform* Stretch(GameObject& object) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

RectTransform* Place(GameObject& object, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* AddText(GameObject& parent, std::string name, float fontSize, Color color) {
    GameObject* object = Engine::Current().CreateGameObject(std::move(name), &parent);
    Text* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    return text;
}

UiImage* AddPanel(GameObject& parent, std::string name, Color color) {
    GameObject* object = Engine::Current().CreateGameObject(std::move(name), &parent);
    UiImage* image = object->AddComponent<UiImage>();
    image->color = color;
    return image;
}

GameObject* AddButton(GameObject& parent, std::string name, std::string label, Color face, Color ink,
                      Vec2 position) {
    UiImage* image = AddPanel(parent, std::move(name), face);
    GameObject& object = image->gameObject();
    object.AddComponent<Button>();
    Place(object, {300, 104}, position);
    Text* text = AddText(object, "Label", 44, ink);
    text->text = std::move(label);
    Stretch(text->gameObject());
    return &object;
}

} // namespace

// Builds the window in code and copies what it needs from product, so later changes to the product
// list do not affect an open window.
StorePurchaseWindow* StorePurchaseWindow::Create(const StoreProduct& product) {
    Engine& engine = Engine::Current();
    GameObject* root = engine.CreateGameObject("StorePurchaseWindow");
    // The store's sheet stays over the game until the player answers it, whatever loads below.
    engine.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = std::string(SortingLayer);
    canvas->sortingOrder = SortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1;
    root->AddComponent<GraphicRaycaster>();
    if (!EventSystem::current()) {
        root->AddComponent<EventSystem>();
    }

    // The backdrop takes every click that misses the panel, so nothing below is pressed.
    UiImage* backdrop = AddPanel(*root, "Backdrop", Color{0, 0, 0, 0.6f});
    Stretch(backdrop->gameObject());

    UiImage* frame = AddPanel(*root, "Frame", Color{0.78f, 0.80f, 0.86f, 1});
    Place(frame->gameObject(), {908, 528}, {0, 0});
    UiImage* panel = AddPanel(frame->gameObject(), "Panel", Color{0.97f, 0.97f, 0.98f, 1});
    Place(panel->gameObject(), {900, 520}, {0, 0});
    GameObject& body = panel->gameObject();

    Text* heading = AddText(body, "Heading", 34, Color{0.40f, 0.42f, 0.48f, 1});
    heading->text = "Confirm your purchase";
    Place(heading->gameObject(), {820, 60}, {0, 200});

    UiImage* rule = AddPanel(body, "Rule", Color{0.85f, 0.86f, 0.89f, 1});
    Place(rule->gameObject(), {820, 3}, {0, 160});

    Text* title = AddText(body, "Title", 56, Color{0.10f, 0.11f, 0.14f, 1});
    title->text = product.title;
    Place(title->gameObject(), {820, 90}, {0, 90});

    Text* price = AddText(body, "Price", 76, Color{0.05f, 0.42f, 0.22f, 1});
    price->text = StoreService::PriceText(product.price);
    Place(price->gameObject(), {820, 110}, {0, -20});

    // The buttons are 300 wide and centred at -190 and 190, so they span -340 to -40 and 40 to
    // 340, with a gap of 80 between them.
    GameObject* cancel = AddButton(body, "Cancel", "Cancel", Color{0.88f, 0.89f, 0.91f, 1},
                                   Color{0.15f, 0.16f, 0.20f, 1}, {-190, -175});
    GameObject* buy = AddButton(body, "Buy", "Buy", Color{0.10f, 0.47f, 0.88f, 1}, Color{1, 1, 1, 1},
                                {190, -175});

    auto* window = root->AddComponent<StorePurchaseWindow>();
    window->_productId = product.productId;
    window->_buy = buy;
    window->_cancel = cancel;
    window->_title = title;
    window->_price = price;

    // The listeners hold a handle rather than the raw pointer, and do nothing when it no longer
    // gives a window.
    Handle<StorePurchaseWindow> self(window);
    buy->GetComponent<Button>()->onClick.AddListener([self] {
        if (StorePurchaseWindow* w = self.Get()) {
            w->Choose(true);
        }
    });
    cancel->GetComponent<Button>()->onClick.AddListener([self] {
        if (StorePurchaseWindow* w = self.Get()) {
            w->Choose(false);
        }
    });
    return window;
}

std::string StorePurchaseWindow::TitleText() const {
    const Text* t = _title.Get();
    return t ? t->text : std::string{};
}

std::string StorePurchaseWindow::PriceLabel() const {
    const Text* t = _price.Get();
    return t ? t->text : std::string{};
}

void StorePurchaseWindow::Choose(bool buy) {
    if (_chosen) {
        return;
    }
    // Marked before the store is told and the object destroyed, so another press on either button
    // cannot answer the purchase twice, or answer a later one.
    _chosen = true;
    StoreService::OnWindowChoice(buy);
    Engine::Current().Destroy(&gameObject());
}

} // namespace eng::services
