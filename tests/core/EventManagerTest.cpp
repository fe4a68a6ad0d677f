/*
 * Pins down how events travel from a raiser to its listeners. A raise call on a manager object
 * runs the handlers of one static channel in order and hands them the same payload pointer, which
 * may be null. Handlers are matched for removal by target and operation, and a raise works on the
 * list it started with. Because channels are shared by the whole program, the bus fixture clears
 * them after each test. The later tests cover the typed payload and its log text, then hold the
 * event catalogue, the raise calls and the key constants against each other.
 */
#include "core/EventManager.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Harness.h"

namespace {

using rw::core::EventChannel;
using rw::core::EventData;
using rw::core::EventDataError;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::EventValue;
using rw::core::MethodContainer;
namespace EventKeys = rw::core::EventKeys;

enum class TestForm { SHOP_WINDOW = 5, FINISHLEVEL_WINDOW = 12 };
// Gives the payload log its text for this enumeration. Anything other than SHOP_WINDOW yields the
// second name, which is enough for two values.
const char* EnumName(TestForm form) {
    return form == TestForm::SHOP_WINDOW ? "SHOP_WINDOW" : "FINISHLEVEL_WINDOW";
}
// Shares the integer 12 with FINISHLEVEL_WINDOW on purpose, so the tests can show that the
// enumeration type counts and not just the number.
enum class OtherEnum { Twelve = 12 }; // no EnumName: its text is the integer

// A pointer to anything but an engine object must not quietly become a bool, and a double or
// an unsigned must not pick one of int, float or bool by chance.
static_assert(!std::is_constructible_v<EventValue, std::vector<int>*>);
static_assert(!std::is_constructible_v<EventValue, double>);
static_assert(!std::is_constructible_v<EventValue, unsigned long>);

// Records the order in which handlers run; each listener can do more after recording.
struct Listener {
    // Not owned: it points at the fixture's vector, which outlives the listeners in a test body.
    std::vector<std::string>* calls;
    std::string name;
    std::function<void(const EventDataPtr&)> then;

    // The name is recorded before the extra action runs, so a raise nested in that action shows up
    // after it in the list. The payload may be null and is passed on as it is.
    void On(const EventDataPtr& ob) {
        calls->push_back(name);
        if (then) {
            then(ob);
        }
    }
    // The container refers to this object, so a subscribed listener must stay where it is; a copy
    // would be a different target. Calling this again gives an equal container, which is how the
    // tests unsubscribe.
    MethodContainer Handler() { return MethodContainer(this, &Listener::On); }
};

// Joins with single spaces so an order can be compared as one string: A then B gives "A B", and no
// calls give an empty string.
std::string Joined(const std::vector<std::string>& calls) {
    std::string out;
    for (auto& c : calls) {
        out += (out.empty() ? "" : " ") + c;
    }
    return out;
}

class EventBus : public rwtest::EngineTest {
protected:
    // Subscriptions are static while the listeners are locals of the test body. Anything left
    // subscribed would refer to dead objects when the next test raises the same channel.
    void TearDown() override {
        EngineTest::TearDown();
        EventManager::ClearAllSubscriptions();
    }

    Listener Make(std::string name, std::function<void(const EventDataPtr&)> then = {}) {
        return Listener{&calls, std::move(name), std::move(then)};
    }

    // Raising needs a manager object, but subscribing goes through the static channels, so this
    // instance holds none of the handlers the tests add.
    EventManager bus;
    std::vector<std::string> calls;
};

TEST_F(EventBus, RaiseCallsHandlersInSubscriptionOrderOnItsOwnChannelOnly) {
    Listener a = Make("A"), b = Make("B"), c = Make("C");
    EventManager::OnChangeMovesEvent += a.Handler();
    EventManager::OnChangeMovesEvent += b.Handler();
    EventManager::OnChangeMovesEvent += c.Handler();

    // Two other channels are raised first, with and without a payload, to show that nothing
    // subscribed here hears them.
    bus.CallOnHideWindowEvent(nullptr);
    bus.CallOnUsedMove(std::make_shared<EventData>("OnUsedMove"));
    EXPECT_EQ(Joined(calls), "");
    // Raising twice shows that a subscription lasts until it is removed.
    bus.CallOnChangeMovesEvent(nullptr);
    bus.CallOnChangeMovesEvent(nullptr);
    EXPECT_EQ(Joined(calls), "A B C A B C");
}

TEST_F(EventBus, HandlersShareOnePayloadOrNone) {
    std::vector<const EventData*> seen;
    // Plain addresses are stored so that identity can be compared; equal contents in a copied
    // payload would not pass.
    Listener a = Make("A", [&](const EventDataPtr& ob) { seen.push_back(ob.get()); });
    Listener b = Make("B", [&](const EventDataPtr& ob) {
        seen.push_back(ob.get());
        if (ob) {
            EXPECT_EQ(ob->Get<int>(EventKeys::points), 40);
        }
    });
    EventManager::OnAddScorePoints += a.Handler();
    EventManager::OnAddScorePoints += b.Handler();

    bus.CallOnAddScorePoints(nullptr);
    EXPECT_EQ(seen, (std::vector<const EventData*>{nullptr, nullptr}));

    // A raiser may keep its payload and raise it again later: the same instance, same values.
    auto data = std::make_shared<EventData>("OnAddScorePoints");
    data->Set(EventKeys::points, 40);
    bus.CallOnAddScorePoints(data);
    bus.CallOnAddScorePoints(data);
    // Two nulls from the first raise, then two raises times two handlers make four entries with
    // the same address.
    EXPECT_EQ(seen, (std::vector<const EventData*>{nullptr, nullptr, data.get(), data.get(), data.get(),
                                                   data.get()}));
}

TEST_F(EventBus, ChangesMadeDuringARaiseApplyFromTheNextRaise) {
    auto& channel = EventManager::OnHideWindowEvent;
    Listener d = Make("D");
    Listener c = Make("C");
    Listener a = Make("A");
    bool first = true;
    Listener b = Make("B", [&](const EventDataPtr&) {
        // The flag limits the change to the first raise; without it B would subscribe D once more
        // on every raise.
        if (first) {
            first = false;
            channel += d.Handler();
            channel -= c.Handler();
        }
    });
    // Assigned after construction because the action has to name the listener it belongs to.
    a.then = [&](const EventDataPtr&) { channel -= a.Handler(); };
    channel += a.Handler();
    channel += b.Handler();
    channel += c.Handler();

    bus.CallOnHideWindowEvent(nullptr);
    // In the first raise A removes itself, then B adds D and removes C. C still runs and D does
    // not, as the raise keeps the list it began with.
    EXPECT_EQ(Joined(calls), "A B C");
    calls.clear();
    bus.CallOnHideWindowEvent(nullptr);
    // The second raise sees the changes together: A and C are gone, B stays and D follows it.
    EXPECT_EQ(Joined(calls), "B D");
}

TEST_F(EventBus, NestedRaiseRunsToItsEndBeforeTheOuterRaiseGoesOn) {
    bool first = true;
    Listener y = Make("Y");
    Listener a = Make("A", [&](const EventDataPtr&) {
        if (first) {
            // Cleared before the nested raises, since A is called again by the second of them and
            // would otherwise recurse without end.
            first = false;
            bus.CallOnHideLoaderEvent(nullptr);
            bus.CallOnShowLoaderEvent(nullptr);
        }
    });
    Listener b = Make("B");
    EventManager::OnShowLoaderEvent += a.Handler();
    EventManager::OnShowLoaderEvent += b.Handler();
    EventManager::OnHideLoaderEvent += y.Handler();

    bus.CallOnShowLoaderEvent(nullptr);
    // The outer A raises the hide event, giving Y, then the show event again, giving A B. Only
    // then does the outer raise reach its own B.
    EXPECT_EQ(Joined(calls), "A Y A B B");
}

TEST_F(EventBus, HandlersAreEqualByTargetAndOperation) {
    auto& channel = EventManager::OnUsedMove;
    Listener one = Make("one"), other = Make("other");

    channel += MethodContainer(&one, &Listener::On);
    // Subscribing the same handler twice is not merged: it makes two subscriptions and two calls
    // per raise.
    channel += MethodContainer(&one, &Listener::On);
    bus.CallOnUsedMove(nullptr);
    EXPECT_EQ(Joined(calls), "one one");

    // Another object of the same class, or nothing at all, removes nothing.
    channel -= MethodContainer(&other, &Listener::On);
    // An empty container is accepted by both operators and changes nothing, so the count stays at
    // two.
    channel -= MethodContainer();
    channel += MethodContainer();
    EXPECT_EQ(channel.HandlerCount(), 2u);

    // A handler built anew from the same object and member removes one subscription.
    channel -= MethodContainer(&one, &Listener::On);
    calls.clear();
    bus.CallOnUsedMove(nullptr);
    EXPECT_EQ(Joined(calls), "one");
    channel -= MethodContainer(&one, &Listener::On);
    EXPECT_EQ(channel.HandlerCount(), 0u);
}

TEST_F(EventBus, UnsubscribeRemovesTheMostRecentEqualSubscription) {
    // Handlers built on one identity are equal whatever their callable, which shows which went.
    auto& channel = EventManager::OnUsedMove;
    int token = 0;
    Listener g = Make("g");
    // The token's address is the identity of both lambdas. Its value is not used.
    channel += MethodContainer(&token, [&](const EventDataPtr&) { calls.push_back("first"); });
    channel += g.Handler();
    channel += MethodContainer(&token, [&](const EventDataPtr&) { calls.push_back("last"); });

    // The empty lambda equals both token handlers. Taking the newest leaves "first g"; taking the
    // oldest would have left "g last".
    channel -= MethodContainer(&token, [](const EventDataPtr&) {});
    bus.CallOnUsedMove(nullptr);
    EXPECT_EQ(Joined(calls), "first g");
}

TEST_F(EventBus, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    bool fail = true;
    Listener a = Make("A"), c = Make("C");
    Listener b = Make("B", [&](const EventDataPtr&) {
        if (fail) {
            // The channel does not catch this, so C is skipped and the exception leaves the raise
            // call itself.
            throw std::runtime_error("handler failed");
        }
    });
    EventManager::OnTutorialStarted += a.Handler();
    EventManager::OnTutorialStarted += b.Handler();
    EventManager::OnTutorialStarted += c.Handler();

    bool raiserWentOn = false;
    EXPECT_THROW(
        {
            bus.CallOnTutorialStarted(nullptr);
            raiserWentOn = true;
        },
        std::runtime_error);
    EXPECT_FALSE(raiserWentOn);
    EXPECT_EQ(Joined(calls), "A B");

    fail = false;
    calls.clear();
    // The exception did not damage the channel: the three subscriptions are still there, in order.
    bus.CallOnTutorialStarted(nullptr);
    EXPECT_EQ(Joined(calls), "A B C");
}

// A one-shot wait: a per-wait object, kept alive only by its subscription, removes itself the
// first time its form opens.
struct FormWait {
    TestForm wanted;
    // Points to a counter outside the object, because the count is read after the wait has been
    // freed.
    int* fired;
    void OnOpened(const EventDataPtr& ob) {
        // A null payload or another form leaves the wait subscribed. A payload without the form
        // key would make Get throw.
        if (ob && ob->Get<TestForm>(EventKeys::form) == wanted) {
            // Built from the plain pointer although the subscription was made from a shared_ptr;
            // the two are equal because they name the same object and member.
            EventManager::OnOpenedWindowEvent -= MethodContainer(this, &FormWait::OnOpened);
            ++*fired; // still alive: the raise holds the list it started with
        }
    }
};

TEST_F(EventBus, AOneShotWaitRemovesOnlyItselfAndIsFreedAfterwards) {
    int shopFired = 0, finishFired = 0;
    auto shop = std::make_shared<FormWait>(FormWait{TestForm::SHOP_WINDOW, &shopFired});
    auto finish = std::make_shared<FormWait>(FormWait{TestForm::FINISHLEVEL_WINDOW, &finishFired});
    // Passing the shared_ptr makes the subscription a co-owner of the wait, which passing a plain
    // pointer would not do.
    EventManager::OnOpenedWindowEvent += MethodContainer(shop, &FormWait::OnOpened);
    EventManager::OnOpenedWindowEvent += MethodContainer(finish, &FormWait::OnOpened);
    // The weak pointers observe the lifetime without extending it. After the resets below, the
    // subscriptions are the sole owners.
    std::weak_ptr<FormWait> shopAlive = shop, finishAlive = finish;
    shop.reset();
    finish.reset();

    auto opened = [&](TestForm form) {
        auto data = std::make_shared<EventData>("OnOpenedWindowEvent");
        data->Set(EventKeys::form, form);
        bus.CallOnOpenedWindowEvent(data);
    };
    opened(TestForm::SHOP_WINDOW);
    // The second opening finds no shop wait any more, so its counter stays at one.
    opened(TestForm::SHOP_WINDOW);
    EXPECT_EQ(shopFired, 1);
    // Once the raise has ended, its list is released and the last owner of the wait goes with it.
    // The other wait saw both shop openings and is untouched.
    EXPECT_TRUE(shopAlive.expired());
    EXPECT_FALSE(finishAlive.expired());
    EXPECT_EQ(EventManager::OnOpenedWindowEvent.HandlerCount(), 1u);

    opened(TestForm::FINISHLEVEL_WINDOW);
    EXPECT_EQ(finishFired, 1);
    EXPECT_TRUE(finishAlive.expired());
}

// Kept outside the components so that the counts can still be read after the components are
// destroyed.
int g_leakyCalls = 0;
int g_politeCalls = 0;

class LeakyListener : public eng::Component {
protected:
    // Subscribes and has no matching removal on destruction; the channel itself has to notice that
    // the target is gone.
    void Awake() override { EventManager::OnChangeMovesEvent += MethodContainer(this, &LeakyListener::On); }
    void On(const EventDataPtr&) { ++g_leakyCalls; }
};

class PoliteListener : public eng::Component {
protected:
    void Awake() override { EventManager::OnChangeMovesEvent += MethodContainer(this, &PoliteListener::On); }
    // Removes the subscription while the component still exists, so this one causes no warning.
    void OnDestroy() override {
        EventManager::OnChangeMovesEvent -= MethodContainer(this, &PoliteListener::On);
    }
    void On(const EventDataPtr&) { ++g_politeCalls; }
};

TEST_F(EventBus, AComponentSweptWithoutUnsubscribingIsNeverCalledAgain) {
    log.ExpectWarning(
        "[EventManager] OnChangeMovesEvent: a handler's object was destroyed without unsubscribing");
    // Globals keep their values between runs in one process, so the counts start from zero here.
    g_leakyCalls = g_politeCalls = 0;
    eng::GameObject* leaky = engine().CreateGameObject("leaky");
    leaky->AddComponent<LeakyListener>();
    eng::GameObject* polite = engine().CreateGameObject("polite");
    polite->AddComponent<PoliteListener>();
    bus.CallOnChangeMovesEvent(nullptr);
    EXPECT_EQ(g_leakyCalls, 1);
    EXPECT_EQ(g_politeCalls, 1);

    engine().Destroy(leaky);
    engine().Destroy(polite);
    // Destroy alone is not relied on; the test runs a step so that the objects are swept before
    // the next raise.
    Step();
    bus.CallOnChangeMovesEvent(nullptr);
    bus.CallOnChangeMovesEvent(nullptr);
    EXPECT_EQ(g_leakyCalls, 1);
    EXPECT_EQ(g_politeCalls, 1);
    // The polite handler removed itself and the leaky one was dropped by the channel.
    EXPECT_EQ(EventManager::OnChangeMovesEvent.HandlerCount(), 0u);
    // Two raises follow the sweep, yet the warning appears once, because the dead subscription
    // does not stay to be reported again.
    EXPECT_EQ(log.Count("a handler's object was destroyed without unsubscribing"), 1);
}

// --- payloads

class EventBusPayload : public rwtest::EngineTest {};

// An empty component that gives the payload tests an engine object type to point to.
class Marker : public eng::Component {};

TEST_F(EventBusPayload, KeysAreExactCaseSensitiveAndKeepTheirOrder) {
    EventData data("OnShowLevelTilesClearedNotify");
    data.Set(EventKeys::Type, 1).Set(EventKeys::type, "text");
    data.Set(EventKeys::Type, 2); // replaces in place
    EXPECT_EQ(data.Get<int>("Type"), 2);
    EXPECT_EQ(data.Get<std::string>("type"), "text");
    EXPECT_FALSE(data.Has("TYPE"));
    // The constructor stores the event name as the first entry, so two added keys make three.
    // Setting Type a second time changes its value without adding an entry or moving it.
    ASSERT_EQ(data.Data().size(), 3u);
    EXPECT_EQ(data.Data()[0].first, "EventId");
    EXPECT_EQ(data.Data()[1].first, "Type");
    EXPECT_EQ(data.Data()[2].first, "type");
    EXPECT_EQ(data.Get<std::string>(EventData::EventIdKey), "OnShowLevelTilesClearedNotify");
}

TEST_F(EventBusPayload, ValuesReadBackOnlyWithTheirOwnType) {
    EventData data("OnItemCollectedShowAnimaion");
    data.Set(EventKeys::count, 3)
        .Set(EventKeys::x, 1.5f)
        .Set(EventKeys::moveup, true)
        .Set(EventKeys::form, TestForm::FINISHLEVEL_WINDOW)
        .Set(EventKeys::itemName, "bomb")
        .Set(EventKeys::position, eng::Vec3(1, 2, 3))
        .Set(EventKeys::levelFinishing, nullptr);

    EXPECT_EQ(data.Get<int>(EventKeys::count), 3);
    EXPECT_EQ(data.Get<float>(EventKeys::x), 1.5f);
    EXPECT_TRUE(data.Get<bool>(EventKeys::moveup));
    EXPECT_EQ(data.Get<TestForm>(EventKeys::form), TestForm::FINISHLEVEL_WINDOW);
    // This works in one direction only: an enumeration can be read as an int, but an int cannot be
    // read as an enumeration.
    EXPECT_EQ(data.Get<int>(EventKeys::form), 12); // an enumeration reads as its integer
    EXPECT_EQ(data.Get<std::string>(EventKeys::itemName), "bomb");
    EXPECT_EQ(data.Get<eng::Vec3>(EventKeys::position), eng::Vec3(1, 2, 3));
    EXPECT_TRUE(data.Has(EventKeys::levelFinishing)); // a flag by presence, with no value
    // Setting nullptr stores the key with an absent value. Has must then be used to test the flag,
    // as there is no value to read.
    EXPECT_TRUE(data.Find(EventKeys::levelFinishing)->IsAbsent());

    EXPECT_THROW(data.Get<TestForm>(EventKeys::count), EventDataError); // a plain int is no form id
    // The stored number is 12 and OtherEnum has a value of 12, but the type differs, so the read
    // fails.
    EXPECT_THROW(data.Get<OtherEnum>(EventKeys::form), EventDataError);
    // There is no conversion between numbers either: an int does not read as float, nor a float as
    // int.
    EXPECT_THROW(data.Get<float>(EventKeys::count), EventDataError);
    EXPECT_THROW(data.Get<int>(EventKeys::x), EventDataError);
    EXPECT_THROW(data.Get<std::string>(EventKeys::moveup), EventDataError);
    EXPECT_THROW(data.Get<Marker*>(EventKeys::itemName), EventDataError);
    // Written as try and catch because the message is examined too: it has to name the missing
    // key.
    try {
        data.Get<int>(EventKeys::tab);
        ADD_FAILURE() << "a missing key must fail";
    } catch (const EventDataError& e) {
        EXPECT_NE(std::string(e.what()).find("'tab'"), std::string::npos) << e.what();
    }
}

TEST_F(EventBusPayload, ReferencesNeverDangle) {
    eng::GameObject* object = engine().CreateGameObject("cell");
    Marker* marker = object->AddComponent<Marker>();
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{4, 2});
    bool yes = false;
    auto callback = std::make_shared<std::function<void()>>([&] { yes = true; });

    auto data = std::make_shared<EventData>("OnUsedMove");
    data->Set(EventKeys::firstCell, marker).Set(EventKeys::list, list).Set(EventKeys::callbackYes, callback);
    // The payload becomes the remaining owner of the list and the callback, so both must still be
    // usable below.
    list.reset();
    callback.reset();

    EXPECT_EQ(data->Get<Marker*>(EventKeys::firstCell), marker);
    // The value is tied to its own type: a component is not read as the game object it sits on.
    EXPECT_THROW(data->Get<eng::GameObject*>(EventKeys::firstCell), EventDataError);
    EXPECT_EQ(*data->Get<std::shared_ptr<std::vector<int>>>(EventKeys::list), (std::vector<int>{4, 2}));
    EXPECT_THROW(data->Get<std::shared_ptr<std::string>>(EventKeys::list), EventDataError);
    (*data->Get<std::shared_ptr<std::function<void()>>>(EventKeys::callbackYes))();
    EXPECT_TRUE(yes);

    engine().Destroy(object);
    Step();
    // After the sweep the reference reads as null instead of a stale address. The key itself
    // remains, so Has cannot tell whether the object still exists.
    EXPECT_EQ(data->Get<Marker*>(EventKeys::firstCell), nullptr);
    EXPECT_TRUE(data->Has(EventKeys::firstCell));
}

TEST_F(EventBusPayload, ValueTestsCompareTypeAndContent) {
    // The event name is itself a stored value, so a payload with nothing added already contains
    // it.
    EXPECT_TRUE(EventData("NeedDelay").ContainsValue("NeedDelay"));
    EXPECT_FALSE(EventData("NeedDelay").ContainsValue("needdelay"));

    EventData plain("OnX");
    plain.Set("a", 12).Set("b", 1).Set("c", 1.0f);
    EXPECT_TRUE(plain.ContainsValue(12));
    EXPECT_FALSE(plain.ContainsValue(TestForm::FINISHLEVEL_WINDOW));
    // The value 1 under b is an int and does not match true.
    EXPECT_FALSE(plain.ContainsValue(true));
    EXPECT_TRUE(plain.ContainsValue(1.0f));
    EXPECT_FALSE(plain.ContainsValue(2.0f));

    EventData form("OnX");
    form.Set(EventKeys::form, TestForm::FINISHLEVEL_WINDOW);
    EXPECT_TRUE(form.ContainsValue(TestForm::FINISHLEVEL_WINDOW));
    // Stricter than Get: reading the form as int gives 12, but looking for the int 12 does not
    // find it.
    EXPECT_FALSE(form.ContainsValue(12));
    EXPECT_FALSE(form.ContainsValue(OtherEnum::Twelve));

    Marker* one = engine().CreateGameObject("one")->AddComponent<Marker>();
    Marker* two = engine().CreateGameObject("two")->AddComponent<Marker>();
    auto list = std::make_shared<std::vector<int>>();
    EventData refs("OnX");
    refs.Set("cell", one).Set("list", list);
    EXPECT_TRUE(refs.ContainsValue(one));
    // Components are compared by object, so another one of the same type is not a match.
    EXPECT_FALSE(refs.ContainsValue(two));
    EXPECT_TRUE(refs.ContainsValue(list));
    EXPECT_FALSE(refs.ContainsValue(std::make_shared<std::vector<int>>())); // equal content, other object
}

TEST_F(EventBusPayload, LogWritesOneLineOfKeysAndValueTexts) {
    struct Case {
        std::function<void(EventData&)> fill;
        std::string line;
    };
    // The object's name and the component's type together form the text "Cell 3 (Marker)" expected
    // in the last case.
    Marker* marker = engine().CreateGameObject("Cell 3")->AddComponent<Marker>();
    // The expected lines fix the text of each kind of value: a bool with a capital letter, an
    // absent value as nothing after the colon, an enumeration by name or else by integer, and a
    // vector with two decimals. The event name stands before the bracket and is not listed among
    // the keys.
    const std::vector<Case> cases = {
        {[](EventData&) {}, "Event: OnTryUnlockCaveEvent()"},
        {[](EventData& d) { d.Set(EventKeys::chestId, 3).Set(EventKeys::itemType, 7); },
         "Event: OnTryUnlockCaveEvent(chestId:3 itemType:7)"},
        {[](EventData& d) {
             d.Set(EventKeys::closeWindow, true)
                 .Set(EventKeys::time, 0.5f)
                 .Set(EventKeys::levelFinishing, nullptr);
         },
         "Event: OnTryUnlockCaveEvent(closeWindow:True time:0.5 levelFinishing:)"},
        {[](EventData& d) {
             d.Set(EventKeys::form, TestForm::SHOP_WINDOW).Set(EventKeys::zone, OtherEnum::Twelve);
         },
         "Event: OnTryUnlockCaveEvent(form:SHOP_WINDOW zone:12)"},
        {[&](EventData& d) {
             d.Set(EventKeys::Position, eng::Vec3(1, 2.5f, 0)).Set(EventKeys::cell, marker);
         },
         "Event: OnTryUnlockCaveEvent(Position:(1.00, 2.50, 0.00) cell:Cell 3 (Marker))"},
    };
    for (const Case& c : cases) {
        EventData data("OnTryUnlockCaveEvent");
        c.fill(data);
        // Drops earlier lines so that the count below covers Log alone.
        log.Clear();
        data.Log();
        // Must be an ASSERT, since the next lines index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

// --- the catalogue

using EventBusCatalogue = EventBus;

// Splits on whitespace, so "form type" gives two words and an empty key list gives none.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

TEST_F(EventBusCatalogue, Has224DistinctNamesWithTheirRaiseOperations) {
    auto all = EventManager::AllEvents();
    ASSERT_EQ(all.size(), 224u);
    std::set<std::string_view> names;
    for (EventChannel* channel : all) {
        const std::string name(channel->Name());
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(names.insert(channel->Name()).second) << name;
        if (name != "ActivatedFinishLevelActions" && name != "FinishLevelAnimBeforeStartEvent") {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The two names excluded above are the catalogue's exceptions.
            EXPECT_EQ(name.rfind("On", 0), 0u) << name;
        }
        // The raise call is the name with Call in front: OnUsedMove becomes CallOnUsedMove. One
        // event departs from this with a doubled On.
        const std::string raise = name == "OnChangedUserName" ? "CallOnOnChangedUserName" : "Call" + name;
        EXPECT_EQ(channel->RaiseName(), raise);
        EXPECT_EQ(EventManager::FindEvent(name), channel);
    }
    EXPECT_EQ(EventManager::FindEvent("onchangemovesevent"), nullptr);
    EXPECT_EQ(EventManager::FindEvent("obstacleId"), nullptr); // a payload key, not an event
    EXPECT_EQ(EventManager::FindEvent("OnCrashlyticsInited"), &EventManager::OnCrashlyticsInited);
}

TEST_F(EventBusCatalogue, EveryRaiseOperationReachesOnlyItsOwnChannel) {
    struct Raise {
        const char* name;
        // A plain function pointer is enough because the lambdas made by the macro below capture
        // nothing.
        void (*call)(EventManager&, const EventDataPtr&);
    };
    // The macro turns each catalogue row into its name and a call of its raise operation, so a new
    // row is tested without editing this list. It has to be defined before the catalogue is
    // included.
    const Raise raises[] = {
#define RW_EVENT(name, raise, keys) {#name, [](EventManager& m, const EventDataPtr& ob) { m.raise(ob); }},
#include "core/EventCatalogue.def"
    };
    ASSERT_EQ(std::size(raises), EventManager::AllEvents().size());

    std::vector<std::string> heard;
    // A listener goes on each channel first, with the channel itself as identity. It captures the
    // channel by value, as the loop variable changes, and writes to the shared list.
    for (EventChannel* channel : EventManager::AllEvents()) {
        *channel += MethodContainer(
            channel, [&heard, channel](const EventDataPtr&) { heard.emplace_back(channel->Name()); });
    }
    for (const Raise& r : raises) {
        heard.clear();
        r.call(bus, nullptr);
        // Comparing the whole list checks two things at once: the right channel heard the raise
        // once, and no other channel heard it.
        EXPECT_EQ(heard, std::vector<std::string>{r.name});
    }
}

TEST_F(EventBusCatalogue, EveryPayloadKeyHasItsConstant) {
    std::set<std::string> keys(std::begin(EventKeys::AllKeys), std::end(EventKeys::AllKeys));
    // A set drops duplicates, so equal sizes mean that no key text is defined twice.
    EXPECT_EQ(keys.size(), std::size(EventKeys::AllKeys));
    std::set<std::string> used;
    for (EventChannel* channel : EventManager::AllEvents()) {
        for (const std::string& key : Words(channel->PayloadKeys())) {
            // This covers one direction, that a key named by an event has a constant. The
            // comparison after the loop covers the other, that no constant is left without an
            // event using it.
            EXPECT_TRUE(keys.count(key)) << channel->Name() << " uses " << key;
            used.insert(key);
        }
    }
    EXPECT_EQ(used, keys);

    // These pairs differ only in letter case and are separate keys, so merging their spelling
    // would break whoever reads the other one.
    EXPECT_STREQ(EventKeys::Type, "Type");
    EXPECT_STREQ(EventKeys::type, "type");
    EXPECT_STREQ(EventKeys::popUpID, "popUpID");
    EXPECT_STREQ(EventKeys::popUpId, "popUpId");
    EXPECT_EQ(Words(EventManager::OnHideWindowEvent.PayloadKeys()),
              (std::vector<std::string>{"form", "activeClicksCatcher", "confirm_window", "levelFinishing"}));
    // Only membership is checked for this event, so its list may hold further keys and in another
    // order, unlike the exact list above.
    auto formKeys = Words(EventManager::OnOpenFormNeededEvent.PayloadKeys());
    for (const char* key : {"form", "type", "parameter", "tab", "callbackYes", "ailevel"}) {
        EXPECT_NE(std::find(formKeys.begin(), formKeys.end(), key), formKeys.end()) << key;
    }
}

} // namespace
