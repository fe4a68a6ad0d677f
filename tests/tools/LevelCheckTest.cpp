// The level checker on every level of the shipped balance table: each map loads, has a legal
// move at the start, plays without a warning or an error, and the standard player wins it in
// a few seeded runs. The table is read, so new levels are covered as they land.
//
// A level takes about half a second under the sanitisers, so the table is split between a
// few worker processes (each board needs an engine of its own, and the engine is one per
// process): each checks every Nth level in a data folder of its own and reports its failing
// levels through a pipe, ending with a line that says it got through.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/leveltool/LevelTool.h"

namespace {

// Few runs keep the table quick (a level passes at its first win, so mostly one run is
// played); with the tool's default share, one win of them passes: `leveltool check --runs 6`
// gives the same verdicts.
constexpr int RunsPerLevel = 6;
constexpr unsigned MaxWorkers = 8;
constexpr const char* WorkerDone = "worker done";

class LevelCheckTest : public rwtest::OwnEngineTest {};

// In the worker: every `count`th row from `first`, a line per failing level, then WorkerDone.
std::string CheckSlice(const std::vector<rw::tools::LevelRow>& rows, size_t first, size_t count) {
    std::string out;
    for (size_t i = first; i < rows.size(); i += count) {
        rw::tools::LevelPlayOptions options;
        options.level = rows[i].level;
        const rw::tools::LevelCheck check =
            rw::tools::CheckLevel(options, RunsPerLevel, rw::tools::LevelCheck::DefaultMinWinShare);
        if (!check.ok) {
            out += "  level " + std::to_string(rows[i].level) + " " + rows[i].filename + ": " + check.reason +
                   "\n";
        }
    }
    return out + WorkerDone + "\n";
}

void WriteAll(int fd, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n <= 0) {
            return;
        }
        at += static_cast<size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

TEST_F(LevelCheckTest, EveryLevelOfTheBalanceTablePasses) {
    std::string error;
    const std::optional<std::vector<rw::tools::LevelRow>> rows = rw::tools::LoadLevelRows(error);
    ASSERT_TRUE(rows.has_value()) << error;
    ASSERT_GE(rows->size(), 15u) << "the tutorial levels are missing from the table";

    const size_t workers = std::clamp(std::thread::hardware_concurrency(), 1u, MaxWorkers);
    struct Worker {
        pid_t pid;
        int fd;
    };
    std::vector<Worker> running;
    for (size_t w = 0; w < workers; ++w) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::filesystem::path data = temp->path() / ("worker-" + std::to_string(w));
        std::filesystem::create_directories(data);
        fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) {
            close(fds[0]);
            // Saves of one worker's players must not meet another's.
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            eng::Prefs::Reset();
            WriteAll(fds[1], CheckSlice(*rows, w, workers));
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        running.push_back({pid, fds[0]});
    }

    std::string stopped;
    std::vector<std::pair<int, std::string>> failing;
    for (size_t w = 0; w < running.size(); ++w) {
        std::string out = ReadAll(running[w].fd);
        close(running[w].fd);
        int status = 0;
        waitpid(running[w].pid, &status, 0);
        const std::string done = std::string(WorkerDone) + "\n";
        const bool finished =
            out.size() >= done.size() && out.compare(out.size() - done.size(), done.size(), done) == 0;
        if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            stopped += "  the worker for levels " + std::to_string(w + 1) + ", " +
                       std::to_string(w + 1 + workers) + ", ... stopped before the end (status " +
                       std::to_string(status) + ")\n";
        }
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // "  level N ...": sorted by N, as the table reads.
            const size_t digits = line.find_first_of("0123456789");
            if (line != WorkerDone) {
                failing.emplace_back(digits == std::string::npos ? 0 : std::atoi(line.c_str() + digits),
                                     line);
            }
        }
    }
    std::sort(failing.begin(), failing.end());
    std::string report = stopped;
    for (const auto& [level, line] : failing) {
        report += line + "\n";
    }
    EXPECT_TRUE(report.empty()) << "failing levels (leveltool check --levels N shows the same):\n" << report;
}

} // namespace
