/*
 * Streams 16-bit samples to disk behind a 44-byte header that is written twice: with zero sizes on
 * opening, then over the same bytes on closing, when the frame count is known. The first failure
 * sticks: later writes do nothing, and closing still releases the file but returns false.
 */
#include "engine/audio/internal/WavWriter.h"

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

void Put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

constexpr size_t kHeaderBytes = 44;

}  // namespace

WavWriter::~WavWriter() {
    // Completes the header if the caller did not close the file; the result is lost here.
    if (_file) Close();
}

void WavWriter::Fail(const char* what) {
    // Keeps the first reason, as later failures tend to follow from it. The callers zero errno
    // beforehand, so a stale code is not reported, and EIO stands in when none was set.
    if (!_error.empty()) return;
    _error = std::string(what) + " " + _path + ": " + std::strerror(errno ? errno : EIO);
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    _path = path;
    _rate = sampleRate;
    _channels = channels;
    _frames = 0;
    _error.clear();
    errno = 0;
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        Fail("cannot write");
        return false;
    }
    // A placeholder until the sizes are known; written now so a bad target shows at once.
    if (!WriteHeader() || std::fflush(_file) != 0) {
        Fail("cannot write");
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::WriteHeader() {
    unsigned char h[kHeaderBytes];
    const uint32_t data = static_cast<uint32_t>(_frames * static_cast<size_t>(_channels) * 2);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames make 400 data bytes and a
    // size of 436.
    Put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint32_t>(_channels));
    Put32(h + 24, static_cast<uint32_t>(_rate));
    Put32(h + 28, static_cast<uint32_t>(_rate * _channels * 2));
    Put16(h + 32, static_cast<uint32_t>(_channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, data);
    return std::fwrite(h, 1, kHeaderBytes, _file) == kHeaderBytes;
}

void WavWriter::Write(const int16_t* samples, size_t frames) {
    if (!_file || Failed() || frames == 0) return;
    const size_t count = frames * static_cast<size_t>(_channels);
    // WAV is little-endian, as is every machine the game runs on.
    errno = 0;
    if (std::fwrite(samples, sizeof(int16_t), count, _file) != count) {
        Fail("cannot write");
        return;
    }
    _frames += frames;
}

bool WavWriter::Close() {
    if (!_file) return !Failed();
    errno = 0;
    // After a failed write the header is left as it was, but the file is still closed below.
    if (!Failed() && (std::fflush(_file) != 0 || std::fseek(_file, 0, SEEK_SET) != 0 || !WriteHeader()))
        Fail("cannot write");
    if (std::fclose(_file) != 0) Fail("cannot write");
    _file = nullptr;
    return !Failed();
}

}  // namespace engine
