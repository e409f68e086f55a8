#pragma once
#include <string>

namespace engine {

/// Files kept in the browser's local storage. The page's file system lives in memory
/// and goes with the page, so a file that must outlive a reload (the saved settings) is
/// copied there after each write and written back before anyone reads it. Local storage
/// writes at once, so a reload or a closed tab right after a save loses nothing.
///
/// Tabs of the same site share local storage. A tab saves only over the copy it read at
/// its start or last wrote itself: once another tab has saved, this one's saves are
/// refused (said once), so an older game never writes over newer progress.
class WebStorage {
public:
    /// Writes the kept copy of `path`, if there is one, into the page's file system
    /// (folders included). True when there was a copy to write.
    static bool Restore(const std::string& path);
    /// Keeps the current contents of `path`. False when the file cannot be read, another
    /// tab has saved since this page last read or wrote the copy, or the browser refuses
    /// (storage turned off, quota full); the reason is logged once.
    static bool Save(const std::string& path);
    /// The local-storage key that holds the copy of `path`.
    static std::string KeyFor(const std::string& path) { return "tether:" + path; }
};

}  // namespace engine
