/*
 * Runs the engine's loop without a window and checks in which frame each scripted event, notice
 * and quit takes effect. A Probe component writes text lines into the fixture's vector while
 * Runner::Run steps the engine against a HeadlessBackend; tests then compare that vector with an
 * exact list, so order and frame numbers both count. The probe has to be added before Run, because
 * the quit that ends Run destroys the engine's objects. Two tests do without the loop: one feeds
 * bad lines to the script parser, the other looks at what Present keeps of the draw list.
 */
#include <fstream>
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Runner.h"
#include "tests/support/Harness.h"

namespace {

using eng::HeadlessBackend;
using eng::InputScript;
using eng::Key;
using eng::Runner;
using eng::Vec2;

// Writes down, per frame, what a game component sees of input and application notices.
class Probe : public eng::Component {
public:
    // Not owned. While it is null, Record drops the text, so a notice sent before AddProbe has set
    // it would be lost.
    std::vector<std::string>* out = nullptr;
    // Frames count from 1, so the default 0 never matches and leaves the request off. The same
    // goes for backgroundAt.
    long long quitAtFrame = 0;  // asks for a quit during this frame's Update
    long long backgroundAt = 0; // asks for the background during this frame's Update

protected:
    void Update() override {
        eng::Engine& e = eng::Engine::Current();
        const eng::Input& in = e.input();
        // Inside Update the frame count is already that of the running frame, so nothing is added
        // here, unlike in Frame().
        const std::string at = std::to_string(e.time().frameCount) + " ";
        if (in.GetKeyDown(Key::Escape)) {
            Record(at + "Escape down");
        }
        if (in.GetKeyUp(Key::Escape)) {
            Record(at + "Escape up");
        }
        if (in.GetMouseButtonDown(0)) {
            Record(at + "button down " + Pos(in.mousePosition()));
        }
        if (in.GetMouseButtonUp(0)) {
            Record(at + "button up " + Pos(in.mousePosition()));
        }
        // The count is checked first, so touch 0 is asked for only when there is one. A touch has
        // a single phase, so a press or release is not also written as a move: a release at
        // 150,260 after a move to 150,250 gives "button up" alone.
        if (in.touchCount() > 0 && in.GetTouch(0).phase == eng::TouchPhase::Moved) {
            Record(at + "touch moved " + Pos(in.GetTouch(0).position));
        }
        // The request does not cut the step short: the frame is finished and shown before the loop
        // ends.
        if (e.time().frameCount == quitAtFrame) {
            e.RequestQuit();
        }
        if (e.time().frameCount == backgroundAt) {
            // Two requests in one frame must reach the backend as one, which the background test
            // counts.
            e.MoveToBackground();
            e.MoveToBackground();
        }
    }
    void OnApplicationFocus(bool focused) override { Record(Frame() + (focused ? "focus" : "unfocus")); }
    void OnApplicationPause(bool paused) override { Record(Frame() + (paused ? "pause" : "resume")); }
    void OnApplicationQuit() override {
        // No frame is added here: at the quit the count is that of the last frame that ran. A
        // scripted quit for frame 10 therefore writes "quit after 9".
        Record("quit after " + std::to_string(eng::Engine::Current().time().frameCount));
    }

private:
    // Drops any fraction, which loses nothing for the whole-number positions used in the scripts.
    static std::string Pos(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    // Notices come with the events, before the step: they belong to the frame about to run.
    static std::string Frame() { return std::to_string(eng::Engine::Current().time().frameCount + 1) + " "; }
    void Record(std::string s) {
        if (out) {
            out->push_back(std::move(s));
        }
    }
};

// Holds the recorded lines outside the engine, so they can still be read after the quit has
// destroyed the probe.
class HeadlessRunner : public rwtest::EngineTest {
protected:
    // The returned pointer is good only until the quit. Tests that ask about the probe after Run
    // put it in an eng::Handle, which is false once the object is gone.
    Probe* AddProbe() {
        auto* probe = engine().CreateGameObject("probe")->AddComponent<Probe>();
        probe->out = &seen;
        return probe;
    }
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

TEST_F(HeadlessRunner, RunsExactlyTheFrameLimitAtTheFixedStepThenQuits) {
    AddProbe();
    engine().targetFrameRate = 60;
    HeadlessBackend backend;
    Runner runner(engine(), backend);

    EXPECT_EQ(runner.Run(90), Runner::StopReason::FrameLimit);

    EXPECT_EQ(runner.framesRun(), 90);
    EXPECT_EQ(engine().time().frameCount, 90);
    EXPECT_EQ(backend.frames(), 90);
    EXPECT_EQ(backend.presents(), 90);
    // 90 frames of 1/60 s make 1.5 s of game time; the tolerance leaves room for float rounding.
    EXPECT_NEAR(engine().time().time, 90.0 / 60.0, 1e-4);
    EXPECT_FLOAT_EQ(engine().time().deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(backend.lastTargetFrameRate(), 60);
    // Reaching the limit ends the application like a quit: components hear of it, objects go.
    EXPECT_EQ(seen, (Seen{"quit after 90"}));
    EXPECT_EQ(engine().ObjectCount(), 0u);
}

// Each event must show in the Update of the frame its line names. The move on frame 6 counts as a
// touch because the pointer went down on frame 4 and is not released until frame 7.
TEST_F(HeadlessRunner, ScriptedKeysAndPointerReachInputInTheirFrame) {
    AddProbe();
    // Written out of order on purpose: the script sorts by frame, keeping order within one.
    InputScript script = InputScript::Parse("5 key up Escape\n"
                                            "3 key down Escape\n"
                                            "4 pointer down 100 200\n"
                                            "6 pointer move 150 250\n"
                                            "7 pointer up 150 260\n",
                                            "test script");
    HeadlessBackend backend(script);
    Runner runner(engine(), backend);
    runner.Run(10);
    EXPECT_EQ(seen, (Seen{"3 Escape down", "4 button down 100,200", "5 Escape up", "6 touch moved 150,250",
                          "7 button up 150,260", "quit after 10"}));
}

TEST_F(HeadlessRunner, ScriptedFocusAndPauseReachComponentsBeforeTheirFrame) {
    AddProbe();
    // The script never releases Escape, so the "4 Escape up" below can come only from losing the
    // focus. It follows "4 unfocus" because notices arrive before the step and key edges are seen
    // in Update.
    HeadlessBackend backend(
        InputScript().KeyDown(1, Key::Escape).FocusLost(4).FocusGained(6).Pause(8).Resume(9));
    Runner runner(engine(), backend);
    runner.Run(10);
    // Losing focus lets go of a held key in that very frame, so nothing sticks while away.
    EXPECT_EQ(seen, (Seen{"1 Escape down", "4 unfocus", "4 Escape up", "6 focus", "8 pause", "9 resume",
                          "quit after 10"}));
}

TEST_F(HeadlessRunner, ScriptedQuitStopsBeforeItsFrameIsStepped) {
    eng::Handle<Probe> probe(AddProbe());
    HeadlessBackend backend(InputScript().Quit(10));
    Runner runner(engine(), backend);
    // The limit lies far past the quit, so a quit that was missed would end as FrameLimit instead
    // of looping forever.
    EXPECT_EQ(runner.Run(1000), Runner::StopReason::QuitRequested);
    // The quit came with the events (the close button), so frame 10 never ran.
    EXPECT_EQ(runner.framesRun(), 9);
    EXPECT_EQ(backend.presents(), 9);
    EXPECT_EQ(seen, (Seen{"quit after 9"}));
    EXPECT_FALSE(probe) << "every object is destroyed on quit";
}

// The counterpart of the scripted quit: a request made inside frame 7 still counts and presents
// that frame, giving 7 and 7, while a quit scripted for frame 10 gives 9 and 9.
TEST_F(HeadlessRunner, QuitAskedDuringAStepEndsTheLoopAfterThatFrameIsShown) {
    eng::Handle<Probe> probe(AddProbe());
    probe->quitAtFrame = 7;
    HeadlessBackend backend;
    Runner runner(engine(), backend);
    EXPECT_EQ(runner.Run(1000), Runner::StopReason::QuitRequested);
    EXPECT_EQ(runner.framesRun(), 7);
    EXPECT_EQ(backend.presents(), 7);
    EXPECT_EQ(seen, (Seen{"quit after 7"}));
    EXPECT_FALSE(probe);
}

TEST_F(HeadlessRunner, BackgroundRequestsReachTheBackendOncePerFrame) {
    Probe* probe = AddProbe();
    probe->backgroundAt = 3;
    engine().MoveToBackground(); // made before the loop: not the loop's to act on
    HeadlessBackend backend;
    Runner runner(engine(), backend);
    runner.Run(5);
    // The request made before the loop is not passed on, and the two made in frame 3 arrive as
    // one.
    EXPECT_EQ(backend.backgroundRequests(), 1);
}

TEST_F(HeadlessRunner, ScriptParserSkipsBadLinesWithAClearError) {
    // Each reason is matched as the start of the message after the line number, so it may stop
    // early, as the pointer one does before its closing quote.
    const struct {
        const char* line;
        const char* reason;
    } bad[] = {
        {"x key down A", "the frame must be a whole number"},
        {"0 quit", "the frame must be a whole number from 1 up"},
        {"-3 quit", "the frame must be a whole number from 1 up"},
        {"4", "an event must follow the frame"},
        {"4 key down Nope", "unknown key 'Nope'"},
        {"4 key sideways A", "expected \"key down <Key>\""},
        {"4 key down", "expected \"key down <Key>\""},
        {"4 pointer down 100", "expected \"pointer down|move|up"},
        {"4 pointer down 100 abc", "the position must be two numbers"},
        {"4 pointer down nan 3", "the position must be two numbers"},
        {"4 pointer move 1 2 0", "too many values"},
        {"4 pointer up 1 2 9", "the button must be a number from 0 to 7"},
        {"4 focus elsewhere", "expected \"focus lost\" or \"focus gained\""},
        {"4 quit now", "\"quit\" takes no values"},
        {"4 jump", "unknown event 'jump'"},
    };
    std::string text = "# a comment line\n\n2 key down A  # trailing comment\n";
    for (const auto& b : bad) {
        // The bad lines end in CRLF and the good ones in LF. A carriage return left on the line
        // would come between its text and the closing quote, and the check for the quoted line
        // below would fail.
        text += std::string(b.line) + "\r\n";
        log.ExpectError("test script line");
    }
    // The last line has no newline and must still be read as an event.
    text += "9 pointer up 5 6 1\n9 quit";

    InputScript script = InputScript::Parse(text, "test script");

    // Stops the test on a wrong count, since the checks below index the events. The three are the
    // good lines placed before and after the bad ones.
    ASSERT_EQ(script.events().size(), 3u);
    EXPECT_EQ(script.events()[0].key, Key::A);
    EXPECT_EQ(script.events()[1].type, eng::ScriptedEvent::Type::PointerUp);
    EXPECT_EQ(script.events()[1].button, 1);
    EXPECT_EQ(script.events()[1].position, Vec2(5, 6));
    EXPECT_EQ(script.events()[2].type, eng::ScriptedEvent::Type::Quit);
    int lineNumber = 4; // the bad lines follow the comment, the blank line and the first event
    for (const auto& b : bad) {
        const std::string where = "test script line " + std::to_string(lineNumber++) + ": " + b.reason;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, where)) << where;
        EXPECT_TRUE(log.Contains(std::string("\"") + b.line + "\""))
            << "the error quotes the line " << b.line;
    }
}

TEST_F(HeadlessRunner, ScriptLoadsFromAFileAndAMissingFileIsAnError) {
    const auto path = temp->path() / "input.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path) << "2 key down Escape\n3 quit\n";
    auto loaded = InputScript::Load(path.string());
    ASSERT_TRUE(loaded);
    AddProbe();
    HeadlessBackend backend(*loaded);
    Runner runner(engine(), backend);
    EXPECT_EQ(runner.Run(100), Runner::StopReason::QuitRequested);
    EXPECT_EQ(seen, (Seen{"2 Escape down", "quit after 2"}));

    log.ExpectError("cannot be read");
    EXPECT_FALSE(InputScript::Load((temp->path() / "missing.txt").string()));
}

} // namespace

namespace {

// Present takes the counts of what was drawn since the last Present and starts again from nothing.
// One fill gives 1, and a second Present without a new fill must give 0 where a kept list would
// give 1 again.
TEST_F(HeadlessRunner, PresentRecordsTheFramesDrawList) {
    eng::HeadlessBackend backend;
    backend.FillRect({10, 10, 20, 20}, {1, 0, 0, 1});
    backend.Present();
    EXPECT_EQ(backend.renderer().frames(), 1);
    EXPECT_EQ(backend.renderer().lastCounts().fills, 1);
    backend.Present();
    EXPECT_EQ(backend.renderer().lastCounts().fills, 0) << "debug fills last one frame";
}

} // namespace
