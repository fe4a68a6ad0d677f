#include "engine/core/Prefs.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/UserFolders.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The stored type column; the numbers are part of the file format.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };
// Alternatives in ValueType order.
using Value = std::variant<int, float, std::string>;

constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

enum class OpenOutcome { Ok, Corrupt, Failed };

struct PrefsState {
    sqlite3* db = nullptr;
    fs::path path;
    // The file asked for, kept while the store runs in memory: its backup lives beside it.
    fs::path requested;
    std::map<std::string, Value, std::less<>> values;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Prefs::FaultHook hook;
    bool diskFull = false;

    void CloseDb() {
        for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &upsert, &remove, &removeAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) {
            sqlite3_close(db);
            db = nullptr;
        }
        path.clear();
        requested.clear();
        values.clear();
    }
    ~PrefsState() { CloseDb(); }
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Steps a prepared statement once and leaves it reset, so no statement is left pending
// when the transaction ends.
int StepOnce(sqlite3* db, sqlite3_stmt* stmt, std::string* reason) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && reason) {
        *reason = sqlite3_errmsg(db);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool LoadValues(sqlite3* db, std::map<std::string, Value, std::less<>>& values, int& rc,
                std::string& reason) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        switch (static_cast<ValueType>(sqlite3_column_int(select, 1))) {
        case ValueType::Int:
            values[key] = static_cast<int>(sqlite3_column_int64(select, 2));
            break;
        case ValueType::Float:
            // SQLite stores a NaN as NULL; reading it back as NaN keeps the file and the mirror alike.
            values[key] = sqlite3_column_type(select, 2) == SQLITE_NULL
                              ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(sqlite3_column_double(select, 2));
            break;
        case ValueType::String:
            values[key] = ColumnText(select, 2);
            break;
        default:
            break; // not written by this store; left untouched in the file
        }
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        reason = sqlite3_errmsg(db);
    }
    sqlite3_finalize(select);
    return ok;
}

// Opens a database into the state; on failure the state is left closed.
OpenOutcome TryOpen(PrefsState& s, const std::string& filename, std::string& reason) {
    int rc = sqlite3_open_v2(filename.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        if (reason.empty()) {
            reason = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code);
        }
        s.CloseDb();
        return IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    // Another running copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(s.db, 2000);
    // A throwaway profile's commits need not wait for the disk (UserFolders::DurableWrites).
    // Before the journal mode, whose switch is the first write.
    const char* synchronous = UserFolders::DurableWrites() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    for (const char* sql : {synchronous, "PRAGMA journal_mode=WAL"}) {
        if ((rc = sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    // A damaged page may sit where a plain read of the table would not look; the file is small,
    // so check all of it once rather than fail on some later write.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    if (rc != SQLITE_ROW) {
        reason = sqlite3_errmsg(s.db);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        return fail(rc);
    }
    if (verdict != "ok") {
        reason = verdict;
        return fail(SQLITE_CORRUPT);
    }
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        reason = "the file is read-only";
        return fail(SQLITE_READONLY);
    }
    if ((rc = sqlite3_exec(s.db, CreateTableSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared prepared[] = {
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
        {&s.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (const auto& p : prepared) {
        if ((rc = sqlite3_prepare_v2(s.db, p.sql, -1, p.stmt, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    if (!LoadValues(s.db, s.values, rc, reason)) {
        return fail(rc);
    }
    return OpenOutcome::Ok;
}

// Renames the file and its journal files to the first free "<file>.corrupt-<n>"; empty on failure.
fs::path MoveAside(const fs::path& file) {
    const fs::path target = UserFolders::MoveAside(file);
    if (target.empty()) {
        return {};
    }
    // The journal belongs to the bad file: left in place it would be replayed into the new one.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path journal = file;
        journal += suffix;
        if (fs::exists(journal, ec)) {
            fs::path journalTarget = target;
            journalTarget += suffix;
            fs::rename(journal, journalTarget, ec);
            if (ec) {
                fs::remove(journal, ec);
            }
        }
    }
    return target;
}

// A file name as an SQLite URI path: the characters that would start a query or a fragment,
// and the escape itself, are percent-encoded.
std::string UriPath(const fs::path& file) {
    std::string out;
    for (char c : file.string()) {
        switch (c) {
        case '%': out += "%25"; break;
        case '?': out += "%3f"; break;
        case '#': out += "%23"; break;
        default: out += c;
        }
    }
    return out;
}

// Reads the values of a store that cannot be opened for writing (a folder or file the game may
// not write to). Read-only first, which still sees a journal left by a crash; then as an
// immutable file, for a folder where not even the read lock's file can be made.
bool ReadWithoutWriting(const fs::path& file, std::map<std::string, Value, std::less<>>& values) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return false;
    }
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + UriPath(file) + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string reason;
        bool ok = rc == SQLITE_OK && LoadValues(db, values, rc, reason);
        sqlite3_close(db);
        if (ok) {
            return true;
        }
        values.clear();
    }
    return false;
}

constexpr std::string_view TypeNames[] = {"int", "float", "string"};

nlohmann::json BackupEntry(const std::string& key, const Value& value) {
    nlohmann::json entry = {{"key", key}, {"type", TypeNames[value.index()]}};
    if (auto* i = std::get_if<int>(&value)) {
        entry["value"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
        entry["value"] = *f; // a NaN is written as null and read back as NaN, as in the store
    } else {
        entry["value"] = std::get<std::string>(value);
    }
    return entry;
}

// The entries of a backup file; a malformed entry is skipped, a malformed file gives none.
std::vector<std::pair<std::string, Value>> ReadBackup(const fs::path& file, std::string& reason) {
    std::vector<std::pair<std::string, Value>> entries;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) {
        return entries;
    }
    std::string text;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
            text.append(buffer, n);
        }
        std::fclose(in);
    }
    std::string why;
    const nlohmann::json json = OutsideJson::Parse(text, &why);
    if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array()) {
        reason = why.empty() ? "not a backup of the store" : why;
        return entries;
    }
    for (const auto& entry : json["entries"]) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("type") ||
            !entry.contains("value")) {
            continue;
        }
        const std::string key = entry["key"].get<std::string>();
        const auto& value = entry["value"];
        const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : std::string();
        if (type == TypeNames[0] && value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
            value.get<int64_t>() <= INT32_MAX) {
            entries.emplace_back(key, static_cast<int>(value.get<int64_t>()));
        } else if (type == TypeNames[1] && (value.is_number() || value.is_null())) {
            entries.emplace_back(key, value.is_null() ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(value.get<double>()));
        } else if (type == TypeNames[2] && value.is_string()) {
            entries.emplace_back(key, value.get<std::string>());
        }
    }
    return entries;
}

bool Store(std::string_view operation, std::string_view key, Value value);

// Puts the backup's entries into a store that lost its file: written through when the store
// has a file again, else into the in-memory values only.
void RestoreBackup(PrefsState& s, bool persistent) {
    const fs::path backup = Prefs::BackupPath();
    std::string reason;
    auto entries = ReadBackup(backup, reason);
    if (!reason.empty()) {
        // The store's own file is gone too, so the damaged copy may be all that is left of the
        // player's values: kept beside for recovery by hand, never overwritten by the next
        // save's backup.
        const fs::path aside = UserFolders::MoveAside(backup);
        Log::Error(Cat(Prefs::BackupUnreadableText, backup.string(), ": ", reason,
                       aside.empty() ? std::string("; it could not be moved aside")
                                     : "; kept as " + aside.string()));
        return;
    }
    if (entries.empty()) {
        return;
    }
    const size_t count = entries.size();
    for (auto& [key, value] : entries) {
        if (persistent) {
            Store("Restore", key, std::move(value));
        } else {
            s.values[key] = std::move(value);
        }
    }
    Log::Warning(Cat(Prefs::RestoredText, backup.string(), ": ", count, count == 1 ? " key" : " keys"));
}

bool EnsureOpen() {
    auto& s = State();
    if (!s.db) {
        Prefs::Open(Prefs::DefaultPath());
    }
    return s.db != nullptr;
}

// Runs one write as its own transaction. The mirror is changed only once the commit has
// succeeded, so a failure at any stage leaves memory and file as they were.
template <typename Write, typename Apply> bool RunWrite(const std::string& what, Write write, Apply apply) {
    auto& s = State();
    std::string_view stage = Prefs::StageBegin;
    std::string reason;
    bool ok = false;
    if (EnsureOpen()) {
        auto fault = [&](std::string_view at) {
            stage = at;
            if (s.hook && s.hook(at)) {
                reason = "injected fault";
                return true;
            }
            return false;
        };
        auto full = [&] {
            if (s.diskFull && !s.path.empty()) {
                reason = sqlite3_errstr(SQLITE_FULL);
                return true;
            }
            return false;
        };
        ok = !fault(Prefs::StageBegin) && StepOnce(s.db, s.begin, &reason) == SQLITE_DONE &&
             !fault(Prefs::StageWrite) && !full() && write(s, reason) && !fault(Prefs::StageCommit) &&
             StepOnce(s.db, s.commit, &reason) == SQLITE_DONE;
        if (!ok && !sqlite3_get_autocommit(s.db)) {
            StepOnce(s.db, s.rollback, nullptr);
        }
    } else {
        reason = "no store";
    }
    if (!ok) {
        Log::Error(Cat(Prefs::WriteFailedText, what, " at ", stage, ": ", reason));
        return false;
    }
    apply(s.values);
    return true;
}

bool Store(std::string_view operation, std::string_view key, Value value) {
    auto write = [&](PrefsState& s, std::string& reason) {
        BindText(s.upsert, 1, key);
        sqlite3_bind_int(s.upsert, 2, static_cast<int>(value.index()));
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(s.upsert, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s.upsert, 3, *f);
        } else {
            BindText(s.upsert, 3, std::get<std::string>(value));
        }
        return StepOnce(s.db, s.upsert, &reason) == SQLITE_DONE;
    };
    auto apply = [&](auto& values) {
        if (auto it = values.find(key); it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
    };
    return RunWrite(Cat(operation, " \"", key, "\""), write, apply);
}

template <typename T> const T* Find(std::string_view key) {
    if (!EnsureOpen()) {
        return nullptr;
    }
    auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

bool Prefs::Open(const fs::path& file) {
    auto& s = State();
    s.CloseDb();
    std::string reason;
    OpenOutcome outcome = OpenOutcome::Failed;
    if (file.empty()) {
        reason = "no data folder (neither XDG_DATA_HOME nor HOME is set)";
    } else if (s.hook && s.hook(StageOpen)) {
        reason = "injected fault";
    } else {
        std::error_code ec;
        if (file.has_parent_path()) {
            fs::create_directories(file.parent_path(), ec);
        }
        outcome = TryOpen(s, file.string(), reason);
        if (outcome == OpenOutcome::Corrupt) {
            fs::path aside = MoveAside(file);
            if (aside.empty()) {
                reason += " (the file could not be moved aside)";
                outcome = OpenOutcome::Failed;
            } else {
                Log::Error(Cat(CorruptText, aside.string(), ": ", reason));
                reason.clear();
                if (TryOpen(s, file.string(), reason) == OpenOutcome::Ok) {
                    s.path = file;
                    s.requested = file;
                    RestoreBackup(s, true);
                    return false;
                }
                outcome = OpenOutcome::Failed;
            }
        }
    }
    if (outcome == OpenOutcome::Ok) {
        s.path = file;
        s.requested = file;
        return true;
    }
    Log::Error(Cat(OpenFailedText, file.string(), ": ", reason));
    std::string ignored;
    TryOpen(s, ":memory:", ignored);
    s.requested = file;
    // The player's values are still wanted when they cannot be written: from the file itself
    // when it can be read, else from its backup.
    if (!file.empty()) {
        std::map<std::string, Value, std::less<>> stored;
        if (ReadWithoutWriting(file, stored)) {
            s.values = std::move(stored);
            Log::Warning(Cat(ReadOnlyText, file.string(), ": ", s.values.size(),
                             s.values.size() == 1 ? " key" : " keys"));
        } else {
            RestoreBackup(s, false);
        }
    }
    return false;
}

void Prefs::Close() {
    State().CloseDb();
}

void Prefs::Reset() {
    Close();
    State().hook = nullptr;
    State().diskFull = false;
}

bool Prefs::IsOpen() {
    return State().db != nullptr;
}

fs::path Prefs::Path() {
    return State().path;
}

bool Prefs::IsPersistent() {
    EnsureOpen();
    return !State().path.empty();
}

fs::path Prefs::BackupPath() {
    const fs::path& file = State().requested;
    if (file.empty()) {
        return {};
    }
    fs::path backup = file;
    backup.replace_filename(file.stem().string() + ".backup.json");
    return backup;
}

bool Prefs::WriteBackup(std::span<const std::string_view> keys) {
    if (!IsPersistent()) {
        return false; // nothing reaches the disk now, so neither does its copy
    }
    const auto& values = State().values;
    nlohmann::json entries = nlohmann::json::array();
    for (std::string_view key : keys) {
        if (auto it = values.find(key); it != values.end()) {
            entries.push_back(BackupEntry(it->first, it->second));
        }
    }
    const fs::path backup = BackupPath();
    std::string reason;
    std::string text;
    try {
        text = nlohmann::json{{"entries", std::move(entries)}}.dump();
    } catch (const std::exception& e) {
        reason = e.what(); // a text that is not UTF-8
    }
    if (reason.empty()) {
        if (State().hook && State().hook(StageBackup)) {
            reason = "injected fault";
        } else if (State().diskFull) {
            reason = std::strerror(ENOSPC);
        } else {
            UserFolders::WriteFileAtomic(backup, text, &reason);
        }
    }
    if (!reason.empty()) {
        Log::Error(Cat(BackupFailedText, backup.string(), ": ", reason));
        return false;
    }
    return true;
}

fs::path Prefs::DefaultPath() {
    const fs::path folder = UserFolders::Data();
    return folder.empty() ? folder : folder / "prefs.db";
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Store("SetInt", key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

bool Prefs::SetFloat(std::string_view key, float value) {
    return Store("SetFloat", key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Store("SetString", key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    if (!EnsureOpen()) {
        return false;
    }
    return State().values.contains(key);
}

bool Prefs::DeleteKey(std::string_view key) {
    auto write = [&](PrefsState& s, std::string& reason) {
        BindText(s.remove, 1, key);
        return StepOnce(s.db, s.remove, &reason) == SQLITE_DONE;
    };
    auto apply = [&](auto& values) {
        if (auto it = values.find(key); it != values.end()) {
            values.erase(it);
        }
    };
    return RunWrite(Cat("DeleteKey \"", key, "\""), write, apply);
}

bool Prefs::DeleteAll() {
    auto write = [](PrefsState& s, std::string& reason) {
        return StepOnce(s.db, s.removeAll, &reason) == SQLITE_DONE;
    };
    auto apply = [](auto& values) { values.clear(); };
    if (!RunWrite("DeleteAll", write, apply)) {
        return false;
    }
    // Everything means the copy too: it would bring the deleted values back after a damage.
    if (IsPersistent()) {
        std::error_code ec;
        fs::remove(BackupPath(), ec);
    }
    return true;
}

bool Prefs::DeleteAllExcept(std::span<const std::string_view> keep) {
    auto kept = [&](std::string_view key) {
        for (std::string_view k : keep) {
            if (k == key) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> doomed;
    EnsureOpen();
    for (const auto& entry : State().values) {
        if (!kept(entry.first)) {
            doomed.push_back(entry.first);
        }
    }
    auto write = [&](PrefsState& s, std::string& reason) {
        for (const auto& key : doomed) {
            BindText(s.remove, 1, key);
            if (StepOnce(s.db, s.remove, &reason) != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    };
    auto apply = [&](auto& values) {
        for (const auto& key : doomed) {
            if (auto it = values.find(key); it != values.end()) {
                values.erase(it);
            }
        }
    };
    return RunWrite("DeleteAllExcept", write, apply);
}

bool Prefs::Save() {
    return EnsureOpen();
}

void Prefs::SetFaultHook(FaultHook hook) {
    State().hook = std::move(hook);
}

void Prefs::SimulateFullDisk(bool full) {
    State().diskFull = full;
}

} // namespace eng
