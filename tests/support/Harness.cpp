/*
 * Gives engine tests an isolated, repeatable world and fails them on log lines nobody announced.
 * Setup points the data folders at a fresh temporary directory, then installs a manual clock and
 * fixed random seeds before it builds the engine. While a test runs, a log sink gathers lines and
 * the stepping helpers advance frames by a given time step. Teardown destroys the engine, resets
 * the process-wide state it shares with later tests, and judges the gathered log last.
 */
#include "tests/support/Harness.h"

#include <cstdlib>
#include <random>

#include "core/EventManager.h"
#include "core/MissingArt.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/services/ServiceHost.h"
#include "profile/UserData.h"

namespace rwtest {

LogCapture::LogCapture() {
    // The sink holds a raw pointer to this object, so the destructor has to remove it before the
    // lines go away.
    _sink = eng::Log::AddSink([this](eng::LogLevel level, const std::string& text) {
        _lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    eng::Log::RemoveSink(_sink);
}

void LogCapture::Expect(eng::LogLevel level, std::string fragment) {
    _expected.emplace_back(level, std::move(fragment));
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : _lines) {
        if (l.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(eng::LogLevel level, std::string_view fragment) const {
    for (auto& l : _lines) {
        if (l.level == level && l.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : _lines) {
        if (l.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

// Read once per process. If the list can't be read, only the first caller records that failure;
// the set then stays empty and excuses no warning.
const std::set<std::string>& KnownMissingArt() {
    static const std::set<std::string> entries = [] {
        auto list = rw::core::MissingArt::ReadList(RUNEWICK_KNOWN_MISSING_ART);
        if (!list) {
            ADD_FAILURE() << "cannot read " << RUNEWICK_KNOWN_MISSING_ART;
        }
        return list.value_or(std::set<std::string>{});
    }();
    return entries;
}

// Expectations are not used up: one fragment covers every line of its level that contains it, and
// one that matched nothing is not reported here.
void LogCapture::CheckUnexpected() const {
    for (auto& l : _lines) {
        if (l.level == eng::LogLevel::Info) {
            continue;
        }
        // Listed art is excused only as a warning; the same text logged as an error still needs an
        // expectation.
        if (auto entry = rw::core::MissingArt::EntryOf(l.text);
            entry && l.level == eng::LogLevel::Warning && KnownMissingArt().contains(*entry)) {
            continue;
        }
        bool expected = false;
        for (auto& [level, fragment] : _expected) {
            if (level == l.level && l.text.find(fragment) != std::string::npos) {
                expected = true;
                break;
            }
        }
        if (!expected) {
            ADD_FAILURE() << "unexpected " << eng::LogLevelName(l.level) << " in the log: " << l.text;
        }
    }
}

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("runewick-test-" + std::to_string(rd()));
        // False means the name is already taken, so another is drawn; other errors throw.
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void EngineTest::SetUp() {
    temp = std::make_unique<TempDir>();
    // Nothing a test does may reach the real user's data folder.
    setenv("XDG_DATA_HOME", temp->path().c_str(), 1);
    setenv("XDG_STATE_HOME", (temp->path() / "state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (temp->path() / "cache").c_str(), 1);
    eng::Prefs::Reset(); // the store opens its file lazily under the new data folder
    clock = std::make_shared<eng::ManualClock>(eng::DateTime::FromDate(2026, 3, 14, 12, 0, 0));
    eng::Clock::Set(clock);
    eng::Random::Rules().Seed(12345);
    eng::Random::Cosmetic().Seed(67890);
    _engine = std::make_unique<eng::Engine>();
    eng::services::BeginEngine();
}

void EngineTest::TearDown() {
    // The engine goes first, while the clock and the event handlers it may still use are in place.
    _engine.reset();
    // Event channels are global, like the game's; no test may inherit another's handlers.
    rw::core::EventManager::ClearAllSubscriptions();
    // The game's wiring turns zone decay off until the repair ships; the rules' default is on.
    rw::profile::UserData::ZonesCanBeRepaired() = true;
    rw::profile::UserData::OnPickDeviceLanguage = nullptr;
    eng::Prefs::Reset();
    eng::Clock::Set(nullptr);
    // Last, so that lines logged during teardown count too.
    log.CheckUnexpected();
}

void StepFrames(eng::Engine& engine, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(dt);
        engine.input().EndFrame();
    }
}

void EngineTest::Step(int frames, float dt) {
    StepFrames(*_engine, frames, dt);
}

// The condition is tested before each step and once after the last: with maxFrames 3, up to three
// steps and four tests. With 0 it is tested once without stepping.
bool EngineTest::RunUntil(const std::function<bool()>& condition, int maxFrames, const std::string& what,
                          float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step(1, dt);
    }
    if (condition()) {
        return true;
    }
    ADD_FAILURE() << "gave up after " << maxFrames << " frames waiting for " << what;
    return false;
}

} // namespace rwtest
