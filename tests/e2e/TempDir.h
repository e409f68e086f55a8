#pragma once
#include <string>

namespace tether::test {

/// A fresh directory under $TMPDIR (or /tmp), removed with everything in it when the
/// object goes away: each test plays with a save of its own.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    /// `name` inside the directory.
    std::string File(const std::string& name) const { return _path + "/" + name; }
    /// Writes `text` to `name` inside the directory and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string _path;
};

/// The whole content of a file, or "" when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace tether::test
