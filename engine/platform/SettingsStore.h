#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace engine {

/// The saved settings: integer values by key, kept in one small text file of
/// `Key=value` lines. Writes change the store in memory; the file is rewritten once at
/// the end of any frame that changed it (and when the store is destroyed), through a
/// temporary file that is flushed and renamed over the old one, so a crash leaves the
/// old save or the new one, never half of one.
///
/// Only a regular file of at most MAX_FILE_BYTES is read. A file that is there but cannot
/// be read (no permission, a device, too large) is warned about once and never written
/// over: the store plays on with the defaults in memory. The store holds an advisory lock
/// on the file's folder for its whole life; a second process on the same folder reads the
/// save but writes nothing, and says so once.
class SettingsStore : public System {
public:
    static constexpr size_t MAX_FILE_BYTES = 256 * 1024;

    /// Reads `path`; an empty path keeps the store in memory only.
    explicit SettingsStore(std::string path);
    ~SettingsStore() override;

    bool HasKey(std::string_view key) const;
    /// The stored value, or `fallback` when the key is absent.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);

    /// A value that reads back in place of the stored one until the key is next written;
    /// it is never saved (a level chosen on the command line, say).
    void SetOverride(std::string_view key, int value);

    /// Writes the file now if anything changed since the last write.
    void Flush();
    void EndFrame(Engine&) override { Flush(); }

    const std::string& Path() const { return _path; }
    /// Number of file writes so far.
    int WriteCount() const { return _writes; }
    /// Whether changes reach the file: false in memory, for a file that could not be read,
    /// and while another process holds the folder.
    bool Saves() const { return !_path.empty() && _lock != nullptr && !_unreadable; }
    /// Why the file was not read ("" when it was, or when there was none yet).
    const std::string& ReadProblem() const { return _readProblem; }

    /// `$XDG_DATA_HOME/tether/settings`, else `~/.local/share/tether/settings`.
    static std::string DefaultPath();
    /// The settings file inside `dir`.
    static std::string PathInDir(const std::string& dir);

    /// Parses file text: every valid `Key=int32` line is kept; `badLines` counts the rest
    /// (blank lines do not count). A UTF-8 byte-order mark at the start is skipped.
    static std::map<std::string, int32_t> Parse(std::string_view text, int* badLines);
    static std::string Serialize(const std::map<std::string, int32_t>& values);
    /// Writes `text` to `path` through a fresh temporary file beside it (created exclusively,
    /// never through a link), flushed to the disk and renamed over the old file; with
    /// `rename` false the temporary is left beside the old file (a write cut short before
    /// its rename).
    static bool WriteAtomically(const std::string& path, const std::string& text, bool rename = true);

    /// Whether `name` is the name of a temporary file WriteAtomically makes for `fileName`.
    static bool IsTemporaryName(std::string_view name, std::string_view fileName);

private:
    class FolderLock;
    void Read();
    void RemoveStaleTemporaries(const std::string& folder);

    std::string _path;
    std::shared_ptr<FolderLock> _lock;
    bool _unreadable = false;
    std::string _readProblem;
    std::map<std::string, int32_t, std::less<>> _values;
    std::map<std::string, int32_t, std::less<>> _overrides;
    static constexpr int kSpareEntries = 16;
    std::map<std::string, int32_t, std::less<>> _spare;  ///< entries not in use yet
    bool _dirty = false;
    int _writes = 0;
};

}  // namespace engine
