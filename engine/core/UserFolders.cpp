/*
 * Finds the per-user folders from the environment and replaces files in one of two ways. The three
 * folder lookups share one resolver, which reads the environment at the call and creates nothing,
 * so a writer calls Ensure before it writes. A process-wide flag, on by default, chooses between
 * writing a temporary file that is renamed over the target and overwriting the target where it is.
 * Failures come back as false or as an empty path.
 */
#include "engine/core/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

fs::path Resolve(const char* xdgVariable, const char* homeFallback) {
    fs::path base;
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / homeFallback;
    } else {
        return {};
    }
    // Both branches meet here: with HOME=/home/u and no usable XDG value, Data() gives
    // /home/u/.local/share/runewick.
    return base / UserFolders::AppFolderName;
}

bool& Durable() {
    static bool durable = true;
    return durable;
}

// The constant false lets a failing step be chained with || into a result. Call it straight after
// the failing system call, before another one can change errno.
bool Fail(std::string* reason, const std::string& what) {
    if (reason) {
        *reason = what + ": " + std::strerror(errno);
    }
    return false;
}

// One write may take fewer bytes than asked, so the loop goes on from where the last one stopped.
// A call interrupted by a signal is repeated, and empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file overwritten where it is and cut to the new length. Not truncated to nothing first
// and no rename over it: on ext4 either makes the kernel write the file out at once, which
// is the wait a throwaway profile does without.
bool WriteInPlace(const fs::path& file, std::string_view bytes, std::string* reason) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(reason, "cannot create " + file.string());
    }
    bool ok = WriteAll(fd, bytes) || Fail(reason, "cannot write " + file.string());
    // The cut drops the tail of a longer old file: 40 bytes written over 100 leave 60 stale ones
    // until this runs.
    ok = ok && (::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 ||
                Fail(reason, "cannot write " + file.string()));
    // The close stands left of the && so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0 || Fail(reason, "cannot close " + file.string())) && ok;
    return ok;
}

} // namespace

fs::path UserFolders::Data() {
    return Resolve("XDG_DATA_HOME", ".local/share");
}

fs::path UserFolders::State() {
    return Resolve("XDG_STATE_HOME", ".local/state");
}

fs::path UserFolders::Cache() {
    return Resolve("XDG_CACHE_HOME", ".cache");
}

bool UserFolders::Ensure(const fs::path& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's presence decides, because create_directories also answers false for a folder
    // that already existed.
    return fs::is_directory(folder, ec);
}

bool UserFolders::WriteFileAtomic(const fs::path& file, std::string_view bytes, std::string* reason) {
    if (file.empty()) {
        if (reason) {
            *reason = "no file";
        }
        return false;
    }
    if (!Durable()) {
        return WriteInPlace(file, bytes, reason);
    }
    fs::path temp = file;
    // Staying in the same folder keeps both names on one file system, which rename needs.
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(reason, "cannot create " + temp.string());
    }
    bool ok = WriteAll(fd, bytes) || Fail(reason, "cannot write " + temp.string());
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    ok = ok && (::fsync(fd) == 0 || Fail(reason, "cannot flush " + temp.string()));
    ok = (::close(fd) == 0 || Fail(reason, "cannot close " + temp.string())) && ok;
    ok = ok && (::rename(temp.c_str(), file.c_str()) == 0 || Fail(reason, "cannot rename over " + file.string()));
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    // The rename lives in the folder: flushed too, or a crash may bring the old name back.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void UserFolders::SetDurableWrites(bool durable) {
    Durable() = durable;
}

bool UserFolders::DurableWrites() {
    return Durable();
}

fs::path UserFolders::MoveAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = file;
        target += ".corrupt-" + std::to_string(n);
        if (fs::exists(target, ec)) {
            continue;
        }
        fs::rename(file, target, ec);
        // A failed rename ends the search instead of trying the next number, and the file keeps
        // its name.
        return ec ? fs::path() : target;
    }
    return {};
}

} // namespace eng
