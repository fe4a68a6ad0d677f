#pragma once
// Test support: a fresh headless engine per test, log capture that fails a test on any
// warning or error it did not declare, a temporary folder, and bounded frame stepping.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/effects/FrameAnimator.h"
#include "board/effects/UniqueTrailMaterial.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/UiTemplates.h"

namespace rwtest {

// The game registers the render and UI components and the board's animators in the global
// registry at start-up, and the board builds its effects (a broken chain's particles, say) and
// its pieces through it. A test that builds
// such a board calls this, so that it does not lean on an earlier test having done it.
inline void RegisterShippedComponentTypes() {
    eng::ComponentTypeRegistry& types = eng::ComponentTypeRegistry::Global();
    if (!types.Find("SpriteRenderer")) {
        eng::RegisterRenderComponents(types);
    }
    if (!types.Find("Image")) {
        eng::RegisterUiComponents(types);
    }
    if (!types.Find("FrameAnimator")) {
        rw::board::RegisterBoardAnimatorComponents(types);
    }
    if (!types.Find("TrailRenderer")) {
        rw::board::RegisterTrailComponents(types);
    }
}

struct LogLine {
    eng::LogLevel level;
    std::string text;
};

// Collects log lines while alive. Warnings and errors must be declared with Expect, else
// CheckUnexpected (called by the fixtures at tear-down) fails the test. The missing-art
// warnings of the names on the known-missing list (core/MissingArt.h) are declared by that
// list, for every test: the looks step draws them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    // Declares that a warning or error containing this text is expected.
    void Expect(eng::LogLevel level, std::string fragment);
    void ExpectWarning(std::string fragment) { Expect(eng::LogLevel::Warning, std::move(fragment)); }
    void ExpectError(std::string fragment) { Expect(eng::LogLevel::Error, std::move(fragment)); }
    bool Contains(std::string_view fragment) const;
    bool Contains(eng::LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }
    void CheckUnexpected() const;

private:
    int _sink;
    std::vector<LogLine> _lines;
    std::vector<std::pair<eng::LogLevel, std::string>> _expected;
};

// The entries of the known-missing art list (tests/data/known_missing_art.txt).
const std::set<std::string>& KnownMissingArt();

// A folder under the system's temp directory, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Steps the engine n frames of dt seconds, as a test's frame loop does.
void StepFrames(eng::Engine& engine, int frames, float dt = 1.0f / 60.0f);

// Base fixture: fresh engine, manual clock, log capture, temp dir (also XDG_DATA_HOME).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Engine& engine() { return *_engine; }
    // Steps n frames of dt seconds (default 1/60).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until the condition holds; fails the test with the message after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600,
                  const std::string& what = "condition", float dt = 1.0f / 60.0f);

    LogCapture log;
    std::unique_ptr<TempDir> temp;
    std::shared_ptr<eng::ManualClock> clock;

private:
    std::unique_ptr<eng::Engine> _engine;
};

} // namespace rwtest
