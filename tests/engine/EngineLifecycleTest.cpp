/*
 * Pins down when the engine calls components and what it does to objects as they are made,
 * switched, moved and destroyed. Recorder writes each callback into a list that the fixture owns,
 * and tests clear that list between steps to see what one action caused. Some callbacks come at
 * once from calls such as AddComponent or SetActive, others only inside Step. Destroy merely marks
 * its target, and the sweep at the end of the frame removes it. Later tests cover lookups,
 * transforms and the active flags.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

namespace {

using eng::Component;
using eng::GameObject;

// AddComponent creates a Recorder without arguments, so the target list is reached through this
// global. The fixture must set it before the first Recorder wakes.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    // Can only be changed after AddComponent has returned, so the Awake and OnEnable of an active
    // object are recorded under "r" whatever a test sets.
    std::string tag = "r";

protected:
    // Writes through g_calls without a null check, so a Recorder may run only between the
    // fixture's SetUp and TearDown.
    void Record(const char* step) { g_calls->push_back(tag + "." + step); }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Record(f ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Record("Quit"); }
};

class LifecycleTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The engine goes down first: a Recorder still alive then may report OnDisable and
        // OnDestroy, and needs g_calls to be valid for that.
        EngineTest::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
    GameObject* go = engine().CreateGameObject("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    calls.clear();
    // Start waits for the first frame and runs in the same frame as the first Update, ahead of it.
    Step();
    EXPECT_EQ(calls, (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    engine().Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Step();
    // A component marked for destruction gets no more steps, then is swept.
    EXPECT_EQ(calls, (Calls{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = engine().CreateGameObject("a");
    go->SetActive(false);
    // On an inactive object even Awake is held back, so adding the component records nothing.
    go->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    go->SetActive(false);
    Step();
    EXPECT_EQ(calls, (Calls{"r.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndDisabledComponentSkipsUpdate) {
    GameObject* parent = engine().CreateGameObject("p");
    GameObject* child = engine().CreateGameObject("c", parent);
    auto* r = child->AddComponent<Recorder>();
    Step();
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Reported at once, with no Step between: switching a parent off disables the components below
    // it inside the call.
    EXPECT_EQ(calls, (Calls{"r.OnDisable"}));
    parent->SetActive(true);
    // Disabling records an OnDisable of its own, which the clear below removes; the step must then
    // add nothing.
    r->SetEnabled(false);
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Spawns once only; otherwise every frame would add another Recorder and the second
            // step would show more than the late one.
            if (!spawned) {
                spawned = true;
                gameObject().AddComponent<Recorder>()->tag = "late";
            }
        }
    };
    engine().CreateGameObject("s")->AddComponent<Spawner>();
    Step();
    // Added mid-Update: awake at once, but no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"})); // the tag is set after Awake ran
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesGoAbsentAfterTheSweepAndSlotsAreNotConfused) {
    GameObject* a = engine().CreateGameObject("a");
    auto* comp = a->AddComponent<Recorder>();
    // Handles are used here because the raw pointers a and comp are invalid after the sweep and
    // must not be read.
    eng::Handle<GameObject> ha(a);
    eng::Handle<Recorder> hc(comp);
    engine().Destroy(a);
    EXPECT_TRUE(ha) << "still there until the end of the frame";
    // Until the sweep the object can still be reached and tells that it is marked.
    EXPECT_TRUE(ha->IsDestroying());
    Step();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    // A new object may reuse the slot; the old handle must not see it.
    GameObject* b = engine().CreateGameObject("b");
    EXPECT_FALSE(ha);
    EXPECT_EQ(eng::Handle<GameObject>(b).Get(), b);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndOnDestroyMayDestroyMore) {
    struct Chain : Component {
        eng::Handle<GameObject> other;
        void OnDestroy() override {
            if (auto* o = other.Get()) {
                // Runs in the middle of the sweep and marks one more object. The sweep has to pick
                // that up as well, since the test expects the bystander gone after a single Step.
                eng::Engine::Current().Destroy(o);
            }
        }
    };
    GameObject* parent = engine().CreateGameObject("p");
    GameObject* child = engine().CreateGameObject("c", parent);
    GameObject* bystander = engine().CreateGameObject("x");
    child->AddComponent<Chain>()->other = bystander;
    eng::Handle<GameObject> hc(child), hb(bystander);
    engine().Destroy(parent);
    Step();
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hb);
    EXPECT_EQ(engine().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = engine().CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    Step();
    calls.clear();
    engine().Destroy(r);
    Step();
    EXPECT_EQ(calls, (Calls{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Destroying a component leaves the object that held it alone.
    EXPECT_TRUE(eng::Handle<GameObject>(go));
}

TEST_F(LifecycleTest, FocusPauseAndQuitReachAwakeComponents) {
    GameObject* go = engine().CreateGameObject("a");
    go->AddComponent<Recorder>();
    calls.clear();
    engine().SetFocus(false);
    // The focus is already off, so only the first call may reach the component.
    engine().SetFocus(false); // no change, no notice
    engine().SetPause(true);
    engine().SetPause(false);
    engine().Quit();
    // No Step has run, so the notices need only Awake and not Start. Quit also takes the
    // components down before it returns.
    EXPECT_EQ(calls, (Calls{"r.Unfocus", "r.Pause", "r.Resume", "r.Quit", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DeltaIsClampedAndScaled) {
    engine().time().timeScale = 0.5f;
    // A 10 s frame is cut to maximumDeltaTime first and then scaled, so the scaled delta is half
    // of the maximum.
    Step(1, 10.0f);
    EXPECT_FLOAT_EQ(engine().time().unscaledDeltaTime, engine().time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(engine().time().deltaTime, engine().time().maximumDeltaTime * 0.5f);
    engine().SetPause(true);
    engine().SetPause(false);
    // The 0.2 s passed in is ignored: after a resume the engine uses 1/60 s, so time spent paused
    // does not arrive as one long frame.
    Step(1, 0.2f);
    EXPECT_FLOAT_EQ(engine().time().unscaledDeltaTime, 1.0f / 60.0f)
        << "the first frame after a resume is short";
}

TEST_F(LifecycleTest, LookupsByTypeNamePathAndSiblingOrder) {
    GameObject* root = engine().CreateGameObject("Canvas");
    GameObject* panel = engine().CreateGameObject("Panel", root);
    GameObject* button = engine().CreateGameObject("Button", panel);
    GameObject* other = engine().CreateGameObject("Other", root);
    button->AddComponent<Recorder>();
    EXPECT_EQ(engine().Find("Button"), button);
    // A name with slashes is followed from the root object down, while FindChild starts below the
    // object it is called on.
    EXPECT_EQ(engine().Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(root->FindChild("Panel/Button"), button);
    EXPECT_EQ(root->FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
    EXPECT_NE(engine().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    // Other was made after Panel under the same parent, so its index is 1 until it is moved to the
    // front.
    EXPECT_EQ(other->transform().GetSiblingIndex(), 1);
    other->transform().SetAsFirstSibling();
    EXPECT_EQ(root->children().front(), other);
    panel->SetActive(false);
    EXPECT_EQ(engine().Find("Button"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), nullptr);
    // The argument true includes inactive objects. The Recorder sits on Button, whose parent was
    // switched off above.
    EXPECT_NE(engine().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, TransformKeepsWorldPositionWhenReparented) {
    GameObject* a = engine().CreateGameObject("a");
    a->transform().localPosition = {10, 0};
    a->transform().localScale = {2, 2, 1};
    GameObject* b = engine().CreateGameObject("b");
    b->transform().localPosition = {4, 6};
    b->transform().SetParent(&a->transform());
    EXPECT_FLOAT_EQ(b->transform().position().x, 4);
    EXPECT_FLOAT_EQ(b->transform().position().y, 6);
    // The world position is taken relative to the parent and divided by its scale: (4 - 10) / 2 =
    // -3 and (6 - 0) / 2 = 3.
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, -3);
    EXPECT_FLOAT_EQ(b->transform().localPosition.y, 3);
}

// Rotation and scale are kept as well, into a turned and scaled parent and back to the root.
TEST_F(LifecycleTest, TransformKeepsWorldPoseWhenReparentedUnderATurnedParent) {
    GameObject* a = engine().CreateGameObject("a");
    a->transform().localPosition = {10, 0};
    a->transform().localScale = {2, 4, 1};
    a->transform().localRotation = 90;
    GameObject* b = engine().CreateGameObject("b");
    b->transform().localPosition = {4, 6};
    b->transform().localScale = {6, 8, 1};
    b->transform().localRotation = 30;
    // Checks the whole world pose of b, which has to read the same after each change of parent.
    // Positions get a tolerance because turning them brings float rounding.
    auto expectWorld = [&](const char* when) {
        const eng::Transform& t = b->transform();
        EXPECT_NEAR(t.position().x, 4, 1e-4) << when;
        EXPECT_NEAR(t.position().y, 6, 1e-4) << when;
        EXPECT_FLOAT_EQ(t.rotation(), 30) << when;
        EXPECT_FLOAT_EQ(t.lossyScale().x, 6) << when;
        EXPECT_FLOAT_EQ(t.lossyScale().y, 8) << when;
    };
    b->transform().SetParent(&a->transform());
    expectWorld("under a");
    // The local turn is the difference, 30 - 90 = -60. Scales are divided axis by axis, 6 / 2 = 3
    // and 8 / 4 = 2, without regard to the turn.
    EXPECT_FLOAT_EQ(b->transform().localRotation, -60);
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 3);
    EXPECT_FLOAT_EQ(b->transform().localScale.y, 2);
    // Turned back by 90 degrees: (-6, 6) becomes (6, 6), then divided by the parent's scale.
    EXPECT_NEAR(b->transform().localPosition.x, 3, 1e-4);
    // 6 / 4 = 1.5; x above is 6 / 2 = 3.
    EXPECT_NEAR(b->transform().localPosition.y, 1.5, 1e-4);
    b->transform().SetParent(nullptr);
    expectWorld("back at the root");
    EXPECT_FLOAT_EQ(b->transform().localRotation, 30);
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 6);
}

// Tree: a > b > c, and d > e with e inactive. Each case acts on a fresh tree; the flags are
// read back for a, b, c, d, e (and f, made by the case, when it exists).
TEST_F(LifecycleTest, ActiveInHierarchyFollowsFlagsAndParentsAsTheyChange) {
    struct Tree {
        // Only f may stay null, and the loop that reads the flags skips it then.
        GameObject *a, *b, *c, *d, *e, *f = nullptr;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing; they reach the engine
        // through Engine::Current() instead of the fixture.
        void (*act)(Tree&);
        const char* expected; // '1' active in the hierarchy, per object a..f
    };
    // Reading "10010" from the third case: a is on again, b was switched off itself, c is held off
    // by b, d is on and e was built inactive. A sixth digit appears only when the case makes f.
    const Case cases[] = {
        {"as built", [](Tree&) {}, "11110"},
        {"root off takes its subtree", [](Tree& t) { t.a->SetActive(false); }, "00010"},
        {"middle off, root off and on again: the middle stays off",
         [](Tree& t) {
             t.b->SetActive(false);
             t.a->SetActive(false);
             t.a->SetActive(true);
         },
         "10010"},
        {"own flag on under an inactive parent is not enough",
         [](Tree& t) {
             t.a->SetActive(false);
             t.c->SetActive(false);
             t.c->SetActive(true);
         },
         "00010"},
        {"moved under an inactive object",
         [](Tree& t) { t.b->transform().SetParent(&t.e->transform()); }, "10010"},
        {"moved out from under an inactive one",
         [](Tree& t) {
             t.b->SetActive(false);
             t.c->transform().SetParent(nullptr);
         },
         "10110"},
        {"an object off by itself stays off wherever it goes",
         [](Tree& t) { t.e->transform().SetParent(&t.c->transform()); }, "11110"},
        {"made under an inactive object, then the object comes on",
         [](Tree& t) {
             t.f = eng::Engine::Current().CreateGameObject("f", t.e);
             t.e->SetActive(true);
         },
         "111111"},
        {"made under an inactive object", [](Tree& t) { t.f = eng::Engine::Current().CreateGameObject("f", t.e); },
         "111100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t{};
        t.a = engine().CreateGameObject("a");
        t.b = engine().CreateGameObject("b", t.a);
        t.c = engine().CreateGameObject("c", t.b);
        t.d = engine().CreateGameObject("d");
        t.e = engine().CreateGameObject("e", t.d);
        t.e->SetActive(false);
        c.act(t);
        std::string seen;
        for (GameObject* o : {t.a, t.b, t.c, t.d, t.e, t.f}) {
            if (o) {
                seen += o->activeInHierarchy() ? '1' : '0';
            }
        }
        EXPECT_EQ(seen, c.expected);
        // c has to come first. If it is still under a, destroying a takes it along, and asking c
        // for its parent afterwards would read a dead object.
        for (GameObject* o : {t.c, t.a, t.d}) { // c may have become a root; a and d always are
            if (!o->parent()) {
                // Removes the tree at once, so the next case starts fresh without a frame in
                // between.
                engine().DestroyImmediate(o);
            }
        }
    }
}

// A component that wakes when its object comes on already sees the new state of the objects
// below it, so it can look them up (and find their components) from Awake or OnEnable.
TEST_F(LifecycleTest, WakingComponentsSeeTheirChildrenAlreadyActive) {
    struct Looker : Component {
        bool childActive = false;
        bool childFound = false;
        void OnEnable() override {
            // Relies on at least one child being there. That holds because the object is inactive
            // when Looker is added, so OnEnable runs only after the child has been made.
            childActive = gameObject().children().front()->activeInHierarchy();
            childFound = gameObject().GetComponentInChildren<Recorder>() != nullptr;
        }
    };
    GameObject* top = engine().CreateGameObject("top");
    // Switched off before anything is built below it, so that all the waking happens in the one
    // SetActive(true) further down.
    top->SetActive(false);
    GameObject* window = engine().CreateGameObject("window", top);
    auto* looker = window->AddComponent<Looker>();
    GameObject* child = engine().CreateGameObject("child", window);
    child->AddComponent<Recorder>();
    GameObject* grandchild = engine().CreateGameObject("grandchild", child);
    // The active state of the whole subtree must be updated before any component wakes; waking
    // window first would let Looker see an inactive child.
    top->SetActive(true);
    EXPECT_TRUE(looker->childActive);
    EXPECT_TRUE(looker->childFound);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

} // namespace
