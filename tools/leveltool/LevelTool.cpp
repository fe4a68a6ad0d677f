/*
 * Turns a command line into headless runs of levels and a verdict on them. LevelToolMain parses
 * the words, sets the asset root, puts a ScratchProfile in place and hands over to Play, Report or
 * Check, whose return value is the exit code. Report and Check first pick rows of the balance
 * table, then pass one level at a time to ReportLevel or CheckLevel, which call PlayLevel with
 * consecutive seeds and sum up the results. The asset root has to be set before the table is read,
 * and the scratch profile has to outlive the runs.
 */
#include "tools/leveltool/LevelTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/UserFolders.h"
#include "profile/GameData.h"
#include "profile/Match3Balance.h"

namespace rw::tools {

namespace {

namespace fs = std::filesystem;

// A whole of 0 gives 0 instead of a division by zero. The casts come before the division, so 3 of
// 20 is 0.15 and not the integer 0.
double Share(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Rounded for the JSON, so a report reads the same on every machine.
double Round(double value, int digits) {
    // Scales, rounds to a whole number and scales back: 0.45678 with 4 digits becomes 4567.8, then
    // 4568, then 0.4568.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// Accepts the text only when stoll reads it to its end: "12x" stops after 2 of 3 characters and
// gives nothing. Text that is no number, or one too large for long long, makes stoll throw, which
// also ends as an empty result, so callers have a single failure to test.
std::optional<long long> ParseInteger(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        size_t used = 0;
        const std::string copy(text);
        const long long value = std::stoll(copy, &used);
        if (used != copy.size()) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads a share from 0 to 1, both ends included. Empty text needs no test of its own, since stod
// throws on it and the catch returns nothing.
std::optional<double> ParseShare(std::string_view text) {
    try {
        size_t used = 0;
        const std::string copy(text);
        const double value = std::stod(copy, &used);
        // The range test is written as a negated "inside" because stod also reads "nan": NaN fails
        // both comparisons and is refused here, while a test for below 0 or above 1 would let it
        // through.
        if (used != copy.size() || !(value >= 0.0 && value <= 1.0)) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "A-B" or a single level "N"; levels count from 1.
std::optional<std::pair<int, int>> ParseRange(std::string_view text) {
    // Without a dash, substr(0, npos) is the whole text and the one number serves as both ends:
    // "16" gives 16 to 16, "3-7" gives 3 to 7. "-5" and "5-" leave one side empty, which
    // ParseInteger refuses. The upper bound of 100000 keeps the casts to int within range.
    const size_t dash = text.find('-');
    const std::optional<long long> first = ParseInteger(text.substr(0, dash));
    const std::optional<long long> last =
        dash == std::string_view::npos ? first : ParseInteger(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first || *last > 100000) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(*first), static_cast<int>(*last));
}

// Tries up to 100 random names. create_directory returns false for a folder that already exists,
// so a name in use is passed over and never shared, and the error code keeps a failed attempt from
// throwing. An empty path tells the caller that no attempt succeeded.
fs::path MakeTempFolder() {
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("leveltool-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

constexpr const char* kUsage =
    R"(usage: leveltool play --level N [--seed S] [--random P] [options]
       leveltool report --levels A-B [--runs K] [--random P] [--json] [options]
       leveltool check [--levels A-B] [--runs K] [--min-win R] [options]

Plays levels headless with a seeded player: each move is the hint's move, or with
probability P (default 0.2) a seeded random one of the legal moves.

  play      one run: a line per move and the result
  report    K runs per level (default 20; seeds S .. S+K-1): win rate, moves used by the
            wins (mean, max), moves left, score mean and the share of runs earning 1/2/3
            stars; a table, or JSON with --json
  check     every row of the balance table (or the range): the map loads, has a legal move
            at start, plays without a warning or error and is won in at least R (default
            0.25) of K runs (default 8); a line per failing level

  --level N       the player's level (play)
  --levels A-B    a range of balance rows, or one level N (report, check)
  --seed S        the first seed (default 1)
  --random P      the share of random moves, 0 to 1
  --moves M       play with a move limit of M instead of the row's
  --max-moves N   give up after N moves on levels whose moves are not counted (default 300)
  --map FILE      play this map under the balance row of --level (play)
  --power "KIND x y"
                  fire a power-up (boots, bomb, lightning, tornado, morningstar, fire) at
                  the cell before the first move; may be repeated
  --slow          frames of 1/60 s as the game runs, instead of fast frames
  --assets DIR    the asset folder (default: found as the game finds it)

Exit status: 0 done (check: every level passed); 1 a level could not be played (check: a
level failed); 2 a bad command line.
)";

// What Parse gathers for the commands. `play` holds the settings shared by all runs; Report and
// Check copy it and put each row's level in the copy. `runs` stays 0 when --runs is not given,
// since the two commands have different defaults, and empty `levels` means the whole table to
// RowsOf.
struct CommandLine {
    std::string command;
    LevelPlayOptions play;
    std::optional<std::pair<int, int>> levels;
    bool levelGiven = false;
    int runs = 0;
    double minWin = LevelCheck::DefaultMinWinShare;
    bool json = false;
    std::string assets;
};

// Returns the exit code for a bad command line, so Parse can report and leave in one statement.
// The text goes to stderr, which keeps a redirected report free of it.
int Usage(const std::string& problem) {
    std::cerr << "leveltool: " << problem << "\n" << kUsage;
    return 2;
}

// Parses into `out`; 0 to go on, else the exit code.
int Parse(int argc, char** argv, CommandLine& out) {
    if (argc < 2) {
        return Usage("give a command");
    }
    out.command = argv[1];
    // Help returns -1 because 0 already means "go on"; LevelToolMain turns the negative code into
    // exit status 0.
    if (out.command == "--help" || out.command == "-h") {
        std::cout << kUsage;
        return -1;
    }
    if (out.command != "play" && out.command != "report" && out.command != "check") {
        return Usage("unknown command '" + out.command + "'");
    }
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        // Reads the option's value into a field when it lies in low..high, and steps `i` past the
        // value only on success. After a failure the field keeps its old value and the loop ends
        // in Usage, so the position no longer matters.
        auto integer = [&](long long low, long long high, auto& into) {
            const std::optional<long long> n = ParseInteger(value);
            if (!n || *n < low || *n > high) {
                return false;
            }
            // `into` is a reference to an int or a uint64_t field; the reference is stripped so
            // that the cast names the field's own type. The bounds given by the caller are what
            // make the narrowing lossless.
            into = static_cast<std::remove_reference_t<decltype(into)>>(*n);
            ++i;
            return true;
        };
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return -1;
        } else if (arg == "--json") {
            out.json = true;
        } else if (arg == "--slow") {
            // Options without a value have to be matched before the hasValue test below, or they
            // would be refused as the last word of the line.
            out.play.fast = false;
        } else if (!hasValue) {
            ok = false;
        } else if (arg == "--level") {
            ok = integer(1, 100000, out.play.level);
            out.levelGiven = true;
        } else if (arg == "--levels") {
            out.levels = ParseRange(value);
            ok = out.levels.has_value();
            ++i;
        } else if (arg == "--seed") {
            // The limit of 2^40 leaves ample room for the run index that ReportLevel and
            // CheckLevel add to the seed, so the sum cannot wrap around in 64 bits.
            ok = integer(0, 1LL << 40, out.play.seed);
        } else if (arg == "--runs") {
            ok = integer(1, 100000, out.runs);
        } else if (arg == "--moves") {
            ok = integer(1, 10000, out.play.moves);
        } else if (arg == "--max-moves") {
            ok = integer(1, 100000, out.play.maxMoves);
        } else if (arg == "--random" || arg == "--min-win") {
            // Both options take the same kind of value. The random share is kept as a float and
            // the win share as a double, hence the cast on one side only.
            const std::optional<double> share = ParseShare(value);
            ok = share.has_value();
            if (ok) {
                (arg == "--random" ? out.play.randomShare = static_cast<float>(*share) : out.minWin = *share);
            }
            ++i;
        } else if (arg == "--map") {
            out.play.mapFile = value;
            ++i;
        } else if (arg == "--power") {
            ok = hasValue;
            // Appended, not replaced: each further --power adds a power-up, and the order on the
            // command line is kept.
            out.play.powers.push_back(value);
            ++i;
        } else if (arg == "--assets") {
            out.assets = value;
            ++i;
        } else {
            return Usage("unknown option '" + arg + "'");
        }
        if (!ok) {
            return Usage("option " + arg + " needs " +
                         (arg == "--levels"                         ? std::string("a range A-B")
                          : arg == "--random" || arg == "--min-win" ? std::string("a share from 0 to 1")
                          : arg == "--map" || arg == "--assets"     ? std::string("a path")
                                                                    : std::string("a number")));
        }
    }
    // What a command requires is checked after the loop because options may come in any order.
    if (out.command == "play" && !out.levelGiven) {
        return Usage("play needs --level N");
    }
    if (out.command == "report" && !out.levels) {
        return Usage("report needs --levels A-B");
    }
    // Report and check go through rows that each name a map; a map file would take the place of
    // every one of them.
    if (out.command != "play" && !out.play.mapFile.empty()) {
        return Usage("--map is for play only");
    }
    return 0;
}

int Play(const CommandLine& line) {
    LevelPlayOptions options = line.play;
    // Each line is flushed as it comes, so a long run can be followed through a pipe as well.
    options.onLine = [](const std::string& text) { std::cout << text << "\n" << std::flush; };
    const LevelPlayResult result = PlayLevel(options);
    for (const std::string& problem : result.problems) {
        std::cout << problem << "\n";
    }
    // A lost, stuck or stopped level is still a played one and exits with 0; only a run that
    // failed gives 1.
    return result.outcome == LevelOutcome::Failed ? 1 : 0;
}

// The rows of the range that exist; a level past the table is an error line.
bool RowsOf(const CommandLine& line, std::vector<LevelRow>& rows) {
    std::string error;
    std::optional<std::vector<LevelRow>> table = LoadLevelRows(error);
    if (!table) {
        std::cerr << "leveltool: " << error << "\n";
        return false;
    }
    // Both ends count from 1 and are included. Without a range the whole table is taken, as
    // `check` does by default.
    const int first = line.levels ? line.levels->first : 1;
    const int last = line.levels ? line.levels->second : static_cast<int>(table->size());
    if (last > static_cast<int>(table->size())) {
        std::cerr << "leveltool: the balance table has " << table->size() << " rows, not " << last << "\n";
        return false;
    }
    // Turns the inclusive range from 1 into a half-open one from 0: levels 3 to 5 copy from begin
    // + 2 up to, but not including, begin + 5, which is three rows. The size test above keeps the
    // end within the table, and ParseRange has made sure that first is at least 1 and not past
    // last.
    rows.assign(table->begin() + (first - 1), table->begin() + last);
    return true;
}

int Report(const CommandLine& line) {
    std::vector<LevelRow> rows;
    if (!RowsOf(line, rows)) {
        return 1;
    }
    const int runs = line.runs > 0 ? line.runs : 20;
    std::vector<LevelStats> all;
    bool failed = false;
    for (const LevelRow& row : rows) {
        LevelPlayOptions options = line.play;
        options.level = row.level;
        // ReportLevel knows the level only by its number, so the file name for the output is
        // filled in here from the row.
        LevelStats stats = ReportLevel(options, runs);
        stats.filename = row.filename;
        failed = failed || stats.failed > 0;
        if (!line.json) {
            // A row as soon as its level is done: a long report shows its progress.
            const std::string table = ReportTable({stats});
            // ReportTable puts its heading on top of every table it makes. Only the first level
            // prints it; for later ones the text up to the first line break is cut off. This
            // relies on `all` being filled after the print.
            std::cout << (all.empty() ? table : table.substr(table.find('\n') + 1)) << std::flush;
        }
        all.push_back(std::move(stats));
    }
    if (line.json) {
        // JSON is one document, so nothing is printed until every level is done.
        std::cout << ReportJson(all, line.play, runs);
    }
    return failed ? 1 : 0;
}

int Check(const CommandLine& line) {
    std::vector<LevelRow> rows;
    if (!RowsOf(line, rows)) {
        return 1;
    }
    const int runs = line.runs > 0 ? line.runs : LevelCheck::DefaultRuns;
    int failing = 0;
    for (const LevelRow& row : rows) {
        LevelPlayOptions options = line.play;
        options.level = row.level;
        const LevelCheck check = CheckLevel(options, runs, line.minWin);
        if (!check.ok) {
            ++failing;
            std::cout << "level " << row.level << " " << row.filename << ": " << check.reason << "\n"
                      << std::flush;
        }
    }
    // Passing levels print nothing of their own; this closing line is their only trace.
    std::cout << "checked " << rows.size() << " levels, " << failing << " failing\n";
    return failing > 0 ? 1 : 0;
}

} // namespace

std::optional<std::vector<LevelRow>> LoadLevelRows(std::string& error) {
    rw::profile::Match3Balance table;
    if (!rw::profile::GameData::LoadDataAsset(rw::profile::GameData::BalancePath, table)) {
        error = "cannot read the balance table " + std::string(rw::profile::GameData::BalancePath) +
                " under " + eng::Assets::Root().string();
        return std::nullopt;
    }
    std::vector<LevelRow> rows;
    for (size_t i = 0; i < table.dataArray.size(); ++i) {
        const rw::profile::Match3BalanceData& data = table.dataArray[i];
        // The game finds a row by its place in the table, not by its levelid.
        rows.push_back({static_cast<int>(i) + 1, data.filename, data.moves, data.score});
    }
    return rows;
}

// Plays the seeds one after another and sums into integers, dividing only at the end. A failed run
// counts in `runs` but adds nothing to the other sums: with 20 runs, 2 failed and 9 won, the win
// rate is 9/20 = 0.45 while the score mean is taken over 18. `filename` is left empty for the
// caller.
LevelStats ReportLevel(const LevelPlayOptions& options, int runs) {
    LevelStats stats;
    stats.level = options.level;
    int played = 0;
    long long movesUsed = 0;
    long long movesLeft = 0;
    long long score = 0;
    std::array<int, 3> stars{};
    for (int run = 0; run < runs; ++run) {
        // Each run gets its own copy, so the caller's options keep the first seed: seed 100 with 3
        // runs plays 100, 101 and 102. Clearing onLine silences the lines per move.
        LevelPlayOptions one = options;
        one.seed = options.seed + static_cast<uint64_t>(run);
        one.onLine = nullptr;
        const LevelPlayResult result = PlayLevel(one);
        ++stats.runs;
        if (result.outcome == LevelOutcome::Failed) {
            ++stats.failed;
            if (stats.error.empty()) {
                stats.error = result.error;
            }
            continue;
        }
        ++played;
        // A limit of 0 marks a level whose moves are not counted, which ReportTable prints as
        // "free".
        stats.moveLimit = result.movesCount ? result.moveLimit : 0;
        stats.starPoints = result.starPoints;
        stats.reshuffles += result.reshuffles;
        score += result.score;
        for (int star = 0; star < 3; ++star) {
            // The counts are cumulative: a run with 2 stars adds to the first and second entry but
            // not to the third, so the shares can only fall from one star to the next.
            stars[static_cast<size_t>(star)] += result.stars > star ? 1 : 0;
        }
        switch (result.outcome) {
        case LevelOutcome::Won:
            ++stats.wins;
            movesUsed += result.movesUsed;
            movesLeft += result.movesLeft;
            stats.movesUsedMax = std::max(stats.movesUsedMax, result.movesUsed);
            break;
        case LevelOutcome::Lost:
            ++stats.lost;
            break;
        case LevelOutcome::NoMove:
            ++stats.noMove;
            break;
        case LevelOutcome::Stopped:
            ++stats.stopped;
            break;
        // Not reached, since failed runs have left through the continue above; it is listed so
        // that the switch names every outcome.
        case LevelOutcome::Failed:
            break;
        }
    }
    stats.winRate = Share(stats.wins, stats.runs);
    // Divided by the wins, not by the runs, because only won runs were added to these two sums.
    stats.movesUsedMean = stats.wins > 0 ? static_cast<double>(movesUsed) / stats.wins : 0.0;
    stats.movesLeftMean = stats.wins > 0 ? static_cast<double>(movesLeft) / stats.wins : 0.0;
    stats.scoreMean = played > 0 ? static_cast<double>(score) / played : 0.0;
    for (size_t star = 0; star < 3; ++star) {
        stats.starShare[star] = Share(stars[star], stats.runs);
    }
    return stats;
}

// Column widths here have to match the words of the heading. setw pads but does not cut, so a file
// name longer than 11 characters pushes the rest of its row to the right.
std::string ReportTable(const std::vector<LevelStats>& levels) {
    std::ostringstream out;
    out << "level file        moves runs  won%  used  max  left  score  1*%  2*%  3*%  star points\n";
    out << std::fixed;
    for (const LevelStats& s : levels) {
        out << std::setw(5) << s.level << " " << std::left << std::setw(11) << s.filename << std::right;
        // With no played run there are no figures to show, so the row carries the first failure's
        // reason instead.
        if (s.failed == s.runs) {
            out << " failed: " << s.error << "\n";
            continue;
        }
        // Precision stays set on the stream until changed, unlike setw: it goes to 1 for the win
        // rate and the means, then to 0 for the score and the star shares, and each row has to set
        // it back.
        out << " " << std::setw(5) << (s.moveLimit > 0 ? std::to_string(s.moveLimit) : std::string("free"))
            << " " << std::setw(4) << s.runs << " " << std::setprecision(1) << std::setw(5)
            << 100.0 * s.winRate << " " << std::setw(5) << s.movesUsedMean << " " << std::setw(4)
            << s.movesUsedMax << " " << std::setw(5) << s.movesLeftMean << " " << std::setprecision(0)
            << std::setw(6) << s.scoreMean;
        for (double share : s.starShare) {
            out << " " << std::setw(4) << 100.0 * share;
        }
        out << "  " << s.starPoints[0] << " " << s.starPoints[1] << " " << s.starPoints[2];
        // The extra counts appear only when a run ended other than won or lost.
        if (s.noMove + s.stopped + s.failed > 0) {
            out << "  (no-move " << s.noMove << ", stopped " << s.stopped << ", failed " << s.failed << ")";
        }
        out << "\n";
    }
    return out.str();
}

// ordered_json writes keys in the order they are added, so moving a line here changes the output.
// Rates are shares from 0 to 1, where the table shows percentages.
std::string ReportJson(const std::vector<LevelStats>& levels, const LevelPlayOptions& options, int runs) {
    nlohmann::ordered_json root;
    root["runs"] = runs;
    // The share is a float, and 0.2f widened to double is about 0.200000003; rounding to 3 digits
    // writes it as 0.2.
    root["random"] = Round(options.randomShare, 3);
    root["firstSeed"] = options.seed;
    root["fast"] = options.fast;
    // Written only when --moves replaced the limits of the rows, so its absence means each level
    // had its own.
    if (options.moves > 0) {
        root["moves"] = options.moves;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelStats& s : levels) {
        nlohmann::ordered_json level;
        level["level"] = s.level;
        level["filename"] = s.filename;
        level["moves"] = s.moveLimit;
        level["starPoints"] = s.starPoints;
        level["runs"] = s.runs;
        level["wins"] = s.wins;
        level["lost"] = s.lost;
        level["noMove"] = s.noMove;
        level["stopped"] = s.stopped;
        level["failed"] = s.failed;
        level["winRate"] = Round(s.winRate, 4);
        level["movesUsedMean"] = Round(s.movesUsedMean, 2);
        level["movesUsedMax"] = s.movesUsedMax;
        level["movesLeftMean"] = Round(s.movesLeftMean, 2);
        level["scoreMean"] = Round(s.scoreMean, 1);
        level["starShare"] = {Round(s.starShare[0], 4), Round(s.starShare[1], 4), Round(s.starShare[2], 4)};
        level["reshuffles"] = s.reshuffles;
        if (!s.error.empty()) {
            level["error"] = s.error;
        }
        list.push_back(std::move(level));
    }
    root["levels"] = std::move(list);
    return root.dump(2) + "\n";
}

LevelCheck CheckLevel(const LevelPlayOptions& options, int runs, double minWinShare) {
    LevelCheck check;
    check.level = options.level;
    // Turns the share into a whole number of wins: 0.25 of 8 runs is 2, and 0.3 of 8 is 2.4, so 3.
    // The small subtraction absorbs floating-point error, as 0.07 * 100 comes out slightly above 7
    // and would otherwise round up to 8. At least one win is asked for even with a share of 0.
    const int needed = std::max(1, static_cast<int>(std::ceil(minWinShare * runs - 1e-9)));
    for (int run = 0; run < runs; ++run) {
        LevelPlayOptions one = options;
        one.seed = options.seed + static_cast<uint64_t>(run);
        one.onLine = nullptr;
        const LevelPlayResult result = PlayLevel(one);
        ++check.runs;
        const std::string seed = "seed " + std::to_string(one.seed);
        // Tested first because moveAtStart is false by default: a run that failed early could
        // otherwise be reported as having no legal move. This return and the two below leave `ok`
        // at false, so a single bad run fails the level whatever it has won so far.
        if (result.outcome == LevelOutcome::Failed) {
            check.reason = seed + ": " + result.error;
            return check;
        }
        if (!result.moveAtStart) {
            check.reason = seed + ": no legal move at the start";
            return check;
        }
        if (!result.problems.empty()) {
            check.reason = seed + ": the game logged " + result.problems.front();
            return check;
        }
        check.wins += result.outcome == LevelOutcome::Won ? 1 : 0;
        // Stops once the result is settled. Needing 2 of 8, two wins in the first two runs end it
        // at once; with no win after 7 runs, the one run left cannot bring 2, so it ends there.
        // check.runs has to include the current run for this sum to hold. Seeds after the stop are
        // not played, so they cannot raise a problem either.
        if (check.wins >= needed || check.wins + (runs - check.runs) < needed) {
            break;
        }
    }
    check.ok = check.wins >= needed;
    if (!check.ok) {
        // Names the runs played as well as those planned, since the loop may have stopped early:
        // "won 0 of 7 runs, needs 2 of 8".
        check.reason = "won " + std::to_string(check.wins) + " of " + std::to_string(check.runs) +
                       " runs, needs " + std::to_string(needed) + " of " + std::to_string(runs);
    }
    return check;
}

int LevelToolMain(int argc, char** argv) {
    CommandLine line;
    if (const int code = Parse(argc, argv, line); code != 0) {
        return code < 0 ? 0 : code;
    }
    // An explicit --assets folder takes the place of the search, which starts from the program's
    // own path.
    eng::Assets::SetRoot(line.assets.empty() ? eng::Assets::FindDefaultRoot(argc > 0 ? argv[0] : nullptr)
                                             : fs::path(line.assets));
    // One profile serves all the runs of the command. As a local, it is destroyed only after the
    // return value of Play, Report or Check has been computed, so the folder exists as long as
    // they need it.
    ScratchProfile profile;
    if (line.command == "play") {
        return Play(line);
    }
    if (line.command == "report") {
        return Report(line);
    }
    return Check(line);
}

// The variables are set before the preference store is reset, so that the store's next opening
// already finds the new folder.
ScratchProfile::ScratchProfile() : _folder(MakeTempFolder()) {
    if (!_folder.empty()) {
        setenv("XDG_DATA_HOME", _folder.c_str(), 1);
        // setenv copies the text, so the path built here may be a temporary.
        setenv("XDG_CACHE_HOME", (_folder / "cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (_folder / "state").c_str(), 1);
        eng::UserFolders::SetDurableWrites(false);
    }
    eng::Prefs::Reset();
}

ScratchProfile::~ScratchProfile() {
    // The store is closed before its folder goes, or it would still be open on files being
    // removed.
    eng::Prefs::Reset();
    eng::UserFolders::SetDurableWrites(true);
    if (!_folder.empty()) {
        // With an error code, a folder that cannot be removed is left behind quietly; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
}

} // namespace rw::tools
