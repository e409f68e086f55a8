/*
 * Loads integer settings from a text file, answers lookups from memory and replaces the file when
 * a value has changed. The constructor makes the folder, takes its lock, reads the file and then
 * clears leftovers, in that order, because both reading and clearing rely on the lock being
 * settled. SetInt marks the store dirty, and Flush turns the values into text and hands them to
 * WriteAtomically. Overrides live in a map of their own that lookups consult first and Flush
 * leaves out. Without a lock, a path or a readable file, the store works in memory only.
 */
#include "engine/platform/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

// Serialize does no escaping, so a key may hold no '=', line break or space: Parse splits at the
// first '=' and must get the same key back.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The whole text must be a number: "12x" fails because parsing stops before the end, and so do
// "+5", " 5" and anything outside 32 bits. `out` may have been written even when this returns
// false.
bool ParseInt32(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Makes each parent in turn: "a/b" makes "a", then "a/b", and the empty piece before a leading '/'
// is skipped. Results are ignored, since a folder that exists also fails here; a real failure
// shows when the folder is opened or written to.
void MakeDirs(const std::string& dir) {
    std::string cur;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!cur.empty()) ::mkdir(cur.c_str(), 0755);
        }
        if (i < dir.size()) cur += dir[i];
    }
}

// "settings" gives "." and "/settings" gives "/", so the result can be opened as a folder in both
// cases.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkstemp

}  // namespace

/// An advisory lock (flock) on a folder, shared by every store of this process on that
/// folder and released when the last one goes. Another process cannot take it meanwhile.
class SettingsStore::FolderLock {
public:
    /// The lock on `folder`, or nullptr when another process holds it or the folder cannot
    /// be opened (`why` says which).
    static std::shared_ptr<FolderLock> Take(const std::string& folder, std::string& why) {
#ifdef __EMSCRIPTEN__
        // One page, one process, a file system in memory: nothing to lock against here
        // (WebStorage keeps the browser's tabs apart).
        (void)folder, (void)why;
        // With -1 for a descriptor the destructor has nothing to close, and a non-null lock lets
        // Saves() be true.
        static const auto page = std::shared_ptr<FolderLock>(new FolderLock(-1));
        return page;
#endif
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            why = std::strerror(errno);
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            why = std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        // A flock belongs to one opening of the folder, so a second store in this process would be
        // refused by the first one's lock. This table lets it share that lock instead. It is keyed
        // by device and inode, so two spellings of one folder match, and it holds weak pointers so
        // that the table itself keeps no lock alive.
        static std::mutex mutex;
        static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>> held;
        std::lock_guard<std::mutex> guard(mutex);
        const auto id = std::make_pair(st.st_dev, st.st_ino);
        // A child forked from the holder shares the holder's lock but is another process.
        if (auto mine = held[id].lock(); mine && mine->_pid == ::getpid()) {
            ::close(fd);
            // Closing this second descriptor does not release the lock, which is tied to the
            // descriptor it was taken on.
            return mine;
        }
        // LOCK_NB makes a held lock fail at once; without it, start-up would wait until the other
        // process ends.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            why = errno == EWOULDBLOCK ? "another Tether is using it" : std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        auto lock = std::shared_ptr<FolderLock>(new FolderLock(fd));
        held[id] = lock;
        return lock;
    }
    // Closing the descriptor gives up the flock, unless a forked child still has its copy open.
    ~FolderLock() {
        if (_fd >= 0) ::close(_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd), _pid(::getpid()) {}
    int _fd;
    pid_t _pid;
};

// For "settings" a match is 8 + 5 + 6 = 19 characters long. The last six are not looked at, as
// mkstemp picks them.
bool SettingsStore::IsTemporaryName(std::string_view name, std::string_view fileName) {
    return name.size() == fileName.size() + kTempInfix.size() + kTempRandom &&
           name.substr(0, fileName.size()) == fileName &&
           name.substr(fileName.size(), kTempInfix.size()) == kTempInfix;
}

// A later line for the same key wins: "A=1", "A=2", "B=x" gives A=2 and one bad line.
std::map<std::string, int32_t> SettingsStore::Parse(std::string_view text, int* badLines) {
    std::map<std::string, int32_t> out;
    int bad = 0;
    // An editor's byte-order mark would otherwise spoil the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    // `pos` may equal the size, which reads the empty piece after a final line break and skips it;
    // the next `pos` is past the end and stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (line.empty()) continue;
        size_t eq = line.find('=');
        int32_t value = 0;
        if (eq == std::string_view::npos || !ValidKey(line.substr(0, eq)) ||
            !ParseInt32(line.substr(eq + 1), value)) {
            ++bad;
            continue;
        }
        out[std::string(line.substr(0, eq))] = value;
    }
    if (badLines) *badLines = bad;
    return out;
}

std::string SettingsStore::Serialize(const std::map<std::string, int32_t>& values) {
    std::string s;
    for (auto& [k, v] : values) s += k + "=" + std::to_string(v) + "\n";
    return s;
}

bool SettingsStore::WriteAtomically(const std::string& path, const std::string& text, bool rename) {
    const std::string folder = FolderOf(path);
    MakeDirs(folder);
    // A fresh name each time, created exclusively: a link or a file planted under a fixed
    // temporary name would otherwise be followed or truncated.
    std::string tmp = path + std::string(kTempInfix) + std::string(kTempRandom, 'X');
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    // Closing and unlinking may change errno, so the first error is put back for Flush to report.
    auto fail = [&] {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    };
    // mkstemp creates the file readable by its owner only; the renamed file would keep that mode.
    if (::fchmod(fd, 0644) != 0) return fail();
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from what is done. A write
        // of nothing sets no errno, hence the ENOSPC.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return fail();
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename does, or a power cut could leave the new name
    // on an incomplete file.
    if (::fsync(fd) != 0) return fail();
    // `fail` is not used from here on, because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (!rename) return true;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The rename itself is on the disk only once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)) {
    // Entries for keys first written in play (a fresh save's first finish), made up front
    // so that writing one allocates nothing; a short key fits its string in place.
    for (int i = 0; i < kSpareEntries; ++i) _spare.emplace(std::to_string(i), 0);
    // An empty path takes no lock and reads nothing, and Saves() stays false.
    if (_path.empty()) return;
    const std::string folder = FolderOf(_path);
    MakeDirs(folder);
    std::string why;
    // Taken before reading, so that no other store honouring the lock can replace the file between
    // our read and our first write.
    _lock = FolderLock::Take(folder, why);
    if (!_lock) {
        static std::once_flag warned;
        std::call_once(warned, [&] {
            LogWarning("settings: " + folder + ": " + why + "; progress made in this run will not be saved");
        });
    }
    Read();
    if (_lock) RemoveStaleTemporaries(folder);
}

void SettingsStore::Read() {
    RegularFile::Text file = RegularFile::Read(_path, MAX_FILE_BYTES);
    // `_unreadable` stays false here, so the first Flush may create the file.
    if (file.status == RegularFile::Status::Missing) return;  // no save yet: the defaults apply
    if (!file.Ok()) {
        // Turns Saves() off for the rest of this store's life, which protects the file from being
        // replaced by defaults.
        _unreadable = true;
        _readProblem = file.reason;
        LogWarning("settings: " + _path + " cannot be read (" + file.reason +
                   "); playing with the defaults, and the file is left as it is");
        return;
    }
    int bad = 0;
    for (auto& [k, v] : Parse(file.text, &bad)) _values[k] = v;
    if (bad > 0)
        LogWarning("settings: " + _path + ": dropped " + std::to_string(bad) + " unreadable line(s)");
}

void SettingsStore::RemoveStaleTemporaries(const std::string& folder) {
    // Left by a process killed in mid-write; with the lock held, no one else is writing one.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string name = NameOf(_path);
    while (const dirent* entry = ::readdir(dir)) {
        // Removal goes through the open folder, so it acts on the folder being listed even if its
        // path has changed meanwhile.
        if (IsTemporaryName(entry->d_name, name)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

SettingsStore::~SettingsStore() {
    // Runs before the members are destroyed, so the folder lock is still held during this last
    // write.
    Flush();
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _overrides.find(key) != _overrides.end() || _values.find(key) != _values.end();
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    if (auto o = _overrides.find(key); o != _overrides.end()) return o->second;
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        LogWarning("settings: refused key '" + std::string(key) + "'");
        return;
    }
    // Dropped before the comparison below, so writing the value already stored still ends the
    // override.
    if (auto o = _overrides.find(key); o != _overrides.end()) _overrides.erase(o);
    auto it = _values.find(key);
    if (it != _values.end()) {
        // An unchanged value leaves the store clean and costs no file write.
        if (it->second == value) return;
        it->second = value;
    } else if (!_spare.empty()) {
        // Moves a ready-made map node over and renames it. After kSpareEntries new keys the spares
        // are gone and the branch below allocates.
        auto entry = _spare.extract(_spare.begin());
        entry.key() = key;
        entry.mapped() = value;
        _values.insert(std::move(entry));
    } else {
        _values.emplace(std::string(key), value);
    }
    _dirty = true;
}

void SettingsStore::SetOverride(std::string_view key, int value) {
    // Does not touch `_dirty`, so an override alone never causes a write.
    if (ValidKey(key)) _overrides[std::string(key)] = value;
}

void SettingsStore::Flush() {
    if (!_dirty) return;
    // Cleared before the attempt: after a failed write the next try waits for another change,
    // instead of repeating the attempt and its warning every frame.
    _dirty = false;
    if (!Saves()) return;
    // Serialize takes a map with the default comparison, a different type from `_values`, hence
    // the copy.
    std::map<std::string, int32_t> plain(_values.begin(), _values.end());
    if (WriteAtomically(_path, Serialize(plain)))
        ++_writes;
    else
        LogWarning("settings: could not write " + _path + ": " + std::strerror(errno));
}

std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as is an empty one. With no HOME either, the path
    // starts at the current folder.
    if (xdg && *xdg == '/') return std::string(xdg) + "/tether/settings";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tether/settings";
}

std::string SettingsStore::PathInDir(const std::string& dir) {
    if (dir.empty()) return "settings";
    return dir.back() == '/' ? dir + "settings" : dir + "/settings";
}

}  // namespace engine
