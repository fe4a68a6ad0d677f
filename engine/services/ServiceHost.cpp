/*
 * Runs posted answers frame by frame and gives the services their folders, file helpers, switch
 * resets and device facts. Post queues an answer on the current engine's host component; Update
 * counts frames and runs what has come due. A program-wide registry holds the resets and the
 * serial of the last engine seen, so asking for the host under a different engine resets the
 * switches first.
 */
#include "engine/services/ServiceHost.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/UserFolders.h"

namespace eng::services {

namespace {

struct ResetRegistry {
    std::vector<std::function<void()>> resets;
    uint64_t engineSerial = 0;
};

// A function-local static is built at its first use, so resets registered from static initialisers
// in other source files find it ready whatever the initialisation order.
ResetRegistry& Registry() {
    static ResetRegistry registry;
    return registry;
}

// A new engine starts with every switch at its default.
void ResetIfNewEngine() {
    if (!Engine::HasCurrent()) {
        return;
    }
    ResetRegistry& r = Registry();
    const uint64_t serial = Engine::Current().Serial();
    if (r.engineSerial != serial) {
        // The serial is stored before the resets run, so a reset that leads back here finds the
        // engine already seen and does not start the loop again.
        r.engineSerial = serial;
        for (auto& reset : r.resets) {
            reset();
        }
    }
}

// The folder, created on demand; empty when there is none.
std::filesystem::path Ensured(std::filesystem::path folder) {
    UserFolders::Ensure(folder);
    return folder;
}

std::string LangVariable() {
    // LC_ALL wins over LANG, but "C" and "POSIX" name no language and are passed over: LC_ALL=C
    // with LANG=de_DE.UTF-8 gives "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LANG"}) {
        if (const char* value = std::getenv(name);
            value && *value && std::string_view(value) != "C" && std::string_view(value) != "POSIX") {
            return value;
        }
    }
    return {};
}

} // namespace

ServiceHost& ServiceHost::Get() {
    ResetIfNewEngine();
    Engine& engine = Engine::Current();
    if (auto* host = engine.FindObjectOfType<ServiceHost>(true)) {
        return *host;
    }
    GameObject* object = engine.CreateGameObject("ServiceHost");
    engine.DontDestroyOnLoad(object);
    return *object->AddComponent<ServiceHost>();
}

void ServiceHost::Post(std::function<void()> fn, int frames) {
    ServiceHost& host = Get();
    // With _frame at 10, frames 3 gives due frame 13, while 0 or less counts as 1 and gives 11, so
    // an answer cannot run in the Update that posts it.
    host._answers.push_back({host._frame + (frames < 1 ? 1 : frames), std::move(fn)});
}

size_t ServiceHost::Pending() {
    return Get()._answers.size();
}

void ServiceHost::Update() {
    ++_frame;
    // An answer may post further answers; those wait for a later frame.
    std::vector<Answer> due;
    // Due answers are moved out before any runs, because a running one may call Post and grow
    // _answers, which would invalidate the iterator. Those due together keep their posting order.
    for (auto it = _answers.begin(); it != _answers.end();) {
        if (it->dueFrame <= _frame) {
            due.push_back(std::move(*it));
            it = _answers.erase(it);
        } else {
            ++it;
        }
    }
    for (Answer& answer : due) {
        if (answer.fn) {
            answer.fn();
        }
    }
}

std::filesystem::path DataFolder() {
    return Ensured(UserFolders::Data());
}

std::filesystem::path StateFolder() {
    return Ensured(UserFolders::State());
}

std::filesystem::path CacheFolder() {
    return Ensured(UserFolders::Cache());
}

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text) {
    return UserFolders::WriteFileAtomic(file, text);
}

bool AppendLine(const std::filesystem::path& file, std::string_view line) {
    if (file.empty()) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        return false;
    }
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    return static_cast<bool>(out.flush());
}

void RegisterReset(std::function<void()> reset) {
    Registry().resets.push_back(std::move(reset));
}

void ResetAll() {
    for (auto& reset : Registry().resets) {
        reset();
    }
}

void NoticeEngine() {
    ResetIfNewEngine();
}

void BeginEngine() {
    ResetAll();
    // Recording the serial here keeps ResetIfNewEngine from resetting again at first use, which
    // would wipe switches a test has set since.
    if (Engine::HasCurrent()) {
        Registry().engineSerial = Engine::Current().Serial();
    }
}

bool DeviceFacts::NetworkReachable() {
    return Prefs::GetInt("Device.NetworkReachable", 1) != 0;
}

void DeviceFacts::SetNetworkReachable(bool reachable) {
    Prefs::SetInt("Device.NetworkReachable", reachable ? 1 : 0);
}

std::string DeviceFacts::Language() {
    std::string stored = Prefs::GetString("Device.Language", "");
    if (!stored.empty()) {
        return stored;
    }
    const std::string lang = LangVariable();
    const size_t end = lang.find_first_of("_.@-");
    std::string code = lang.substr(0, end);
    return code.empty() ? std::string("en") : code;
}

std::string DeviceFacts::Locale() {
    const std::string lang = LangVariable();
    const size_t end = lang.find_first_of(".@");
    std::string tag = lang.substr(0, end);
    for (char& c : tag) {
        if (c == '_') {
            c = '-';
        }
    }
    // "de_DE.UTF-8" becomes "de-DE"; a language with no region, such as "de", falls back to
    // "en-US".
    return tag.find('-') == std::string::npos ? std::string("en-US") : tag;
}

} // namespace eng::services
