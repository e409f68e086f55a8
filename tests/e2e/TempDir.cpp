/*
 * Makes a uniquely named directory, writes files into it and deletes the whole tree on
 * destruction, so a path taken from the object is good only while the object lives.
 */
#include "tests/e2e/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tether::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tether-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a directory from " + pattern);
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
    std::string path = File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tether::test
