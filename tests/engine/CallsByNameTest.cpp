/*
 * Covers calling component operations by name, at once through SendMessage or later through
 * Invoke. Window registers its operations in Awake and notes each call in a list, which the tests
 * read after stepping the engine. Delayed calls run only inside Step, so timing depends on the
 * frame lengths passed in.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

namespace {

struct Window : eng::Component {
    std::vector<std::string> calls;
    void Awake() override {
        RegisterCall("Show", [this] { calls.push_back("Show"); });
        // The argument must hold a std::string exactly; any_cast throws for anything else, a const
        // char* included. A call without argument is noted as "Close:-".
        RegisterCall("CloseButtonOnClick", [this](const std::any& arg) {
            calls.push_back("Close:" +
                            (arg.has_value() ? std::any_cast<std::string>(arg) : std::string("-")));
        });
        RegisterCall("Tick", [this] { calls.push_back("Tick@" + std::to_string(eng::Time::frameCount())); });
    }
};

class CallsByNameTest : public rwtest::EngineTest {};

TEST_F(CallsByNameTest, SendMessageReachesEveryComponentWithThatOperation) {
    auto* go = engine().CreateGameObject("window");
    auto* a = go->AddComponent<Window>();
    auto* b = go->AddComponent<Window>();
    // The result is the number of components that took the call, here both windows on the one
    // object.
    EXPECT_EQ(go->SendMessage("Show"), 2);
    EXPECT_EQ(go->SendMessage("CloseButtonOnClick", std::string("x")), 2);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Show", "Close:x"}));
    EXPECT_EQ(b->calls, a->calls);
}

TEST_F(CallsByNameTest, MissingReceiverIsAnErrorUnlessNotRequired) {
    log.ExpectError("SendMessage Nope has no receiver!");
    auto* go = engine().CreateGameObject("window");
    go->AddComponent<Window>();
    EXPECT_EQ(go->SendMessage("Nope"), 0);
    EXPECT_EQ(go->SendMessage("Nope", eng::SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_EQ(log.Count("has no receiver"), 1);
}

TEST_F(CallsByNameTest, InvokeAfterDelayRepeatAndCancel) {
    auto* w = engine().CreateGameObject("window")->AddComponent<Window>();
    w->Invoke("Show", 0.25f);
    // The call comes due in the thirteenth frame, at 0.26 s; the fourteenth shows that it is not
    // repeated.
    Step(14, 0.02f); // 0.28 s: due at 0.25
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Show"}));
    w->calls.clear();
    w->InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(w->IsInvoking("Tick"));
    // The first call is due after 0.1 s and then every 0.1 s, so ten frames of that length give
    // ten calls.
    Step(10, 0.1f);
    EXPECT_EQ(w->calls.size(), 10u);
    w->CancelInvoke("Tick");
    EXPECT_FALSE(w->IsInvoking("Tick"));
    Step(5, 0.1f);
    EXPECT_EQ(w->calls.size(), 10u);
}

TEST_F(CallsByNameTest, PendingCallDiesWithItsTarget) {
    auto* go = engine().CreateGameObject("window");
    auto* w = go->AddComponent<Window>();
    w->Invoke("Show", 0.5f);
    // A second pending call, made through the engine by object instead of through the component;
    // both have to be dropped.
    int id = engine().InvokeOn(go, "Show", 0.5f);
    EXPECT_NE(id, 0);
    engine().Destroy(go);
    Step(60); // nothing may call into the destroyed window
    SUCCEED();
}

TEST_F(CallsByNameTest, CancelledObjectInvokeNeverRuns) {
    auto* go = engine().CreateGameObject("window");
    auto* w = go->AddComponent<Window>();
    int id = engine().InvokeOn(go, "Show", 0.1f);
    engine().CancelInvoke(id);
    Step(20);
    EXPECT_TRUE(w->calls.empty());
}

} // namespace
