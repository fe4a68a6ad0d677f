#pragma once
// Stand-in for the platform's in-app purchase store: products with titles and prices, a
// purchase answered later on the main thread, and the confirmed transactions the game has not
// finished yet.
//
// The game hands the store its catalogue at start (SetProducts). Purchase(productId, handler)
// opens the store's purchase window (StorePurchaseWindow: the product's title and price with
// Buy and Cancel, on an overlay canvas above every other canvas, kept across scene changes)
// and answers through the handler a few frames after the player's choice: Purchased (with an
// order id), Cancelled, or Failed (with a reason). One purchase runs at a time; a purchase of
// an unknown product or one asked while another runs fails.
//
// A Purchased answer is a confirmed payment: the store keeps the transaction as unfinished
// until the game calls FinishTransaction(orderId), which it does once it has credited and
// saved the goods. Unfinished transactions live in a file of the user's data folder
// ("store-transactions.json"), written before the answer is sent, so a payment confirmed
// while the game stopped before crediting it is still listed on the next start
// (UnfinishedTransactions, or Restore, which answers with the same list a few frames later).
// Without a data folder they are kept in memory for the run only.
//
// Switches for tests, CI and the game bot (behaviour()): the answer without a window (confirm,
// decline, fail) or no answer at all, a second delivery of every answer (as a faulty store
// would send), and the latency. They are reset by a new engine and by ResetAll. Main thread
// only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/ServiceHost.h"
#include "engine/ui/Text.h"

namespace eng::services {

struct StoreProduct {
    std::string productId;
    std::string title;
    // The price in US dollars, as the store charges it.
    float price = 0;
};

enum class PurchaseState { Purchased, Cancelled, Failed };

struct PurchaseAnswer {
    PurchaseState state = PurchaseState::Failed;
    std::string productId;
    // Set on Purchased: the store's id of the transaction.
    std::string orderId;
    // Set on Failed.
    std::string error;
};

struct StoreTransaction {
    std::string orderId;
    std::string productId;
};

class StorePurchaseWindow;

class StoreService {
public:
    static constexpr std::string_view TransactionsFileName = "store-transactions.json";

    // How the stand-in answers a purchase.
    enum class Answer {
        // The purchase window asks the player.
        Window,
        // The payment is confirmed at once, without a window.
        Confirm,
        // The player declines, without a window.
        Decline,
        // The store fails to take the payment.
        Fail,
        // No answer ever comes (the window does not open either).
        Never,
    };
    struct Behaviour {
        Answer answer = Answer::Window;
        // Every answer is delivered a second time, one frame after the first.
        bool answerTwice = false;
        int latencyFrames = ServiceHost::DefaultLatencyFrames;
    };
    static Behaviour& behaviour();

    // Replaces the product list, or adds or updates one product.
    static void SetProducts(std::vector<StoreProduct> products);
    static void SetProduct(StoreProduct product);
    static const std::vector<StoreProduct>& Products();
    // The product with that id, or nullptr.
    static const StoreProduct* FindProduct(std::string_view productId);
    // "$4.99".
    static std::string PriceText(float price);

    using PurchaseHandler = std::function<void(const PurchaseAnswer&)>;
    static void Purchase(std::string_view productId, PurchaseHandler handler);
    // A purchase is waiting for the player or for its answer.
    static bool IsPurchasing();

    // The confirmed transactions not yet finished, oldest first.
    static std::vector<StoreTransaction> UnfinishedTransactions();
    // Answers with UnfinishedTransactions a few frames later.
    static void Restore(std::function<void(const std::vector<StoreTransaction>&)> handler);
    // The game has credited this transaction; the store forgets it. An unknown id is ignored.
    static void FinishTransaction(std::string_view orderId);

    // The purchase window on screen, or nullptr.
    static StorePurchaseWindow* Showing();

private:
    friend class StorePurchaseWindow;
    static void OnWindowChoice(bool buy);
};

// The store's purchase window: a dimmed full-screen backdrop that blocks every click below
// it, and a panel with the product's title, its price and the Buy and Cancel buttons.
class StorePurchaseWindow : public Component {
public:
    static constexpr int SortingOrder = 32000;
    static constexpr std::string_view SortingLayer = "UITutorials";

    // Builds the window's object tree under a new root object (kept across scene loads).
    static StorePurchaseWindow* Create(const StoreProduct& product);

    const std::string& ProductId() const { return _productId; }
    GameObject* BuyButton() const { return _buy.Get(); }
    GameObject* CancelButton() const { return _cancel.Get(); }
    std::string TitleText() const;
    std::string PriceLabel() const;
    // As the buttons do: answers once and closes the window.
    void Choose(bool buy);

private:
    std::string _productId;
    bool _chosen = false;
    Handle<GameObject> _buy;
    Handle<GameObject> _cancel;
    Handle<Text> _title;
    Handle<Text> _price;
};

} // namespace eng::services
