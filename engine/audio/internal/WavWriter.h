#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

/// Writes 16-bit PCM into a RIFF WAVE file as it comes: the header's sizes are filled in
/// when the file is closed. Every failure is kept, with its reason, for the caller to
/// report.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    /// Creates (or truncates) `path`. False, with Error() set, when it cannot be written.
    bool Open(const std::string& path, int sampleRate, int channels);
    /// Appends interleaved frames (`frames` × channels samples). A failed write is kept
    /// and later writes are dropped.
    void Write(const int16_t* samples, size_t frames);
    /// Fills in the sizes and closes the file. False when any write failed.
    bool Close();

    bool IsOpen() const { return _file != nullptr; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    size_t FramesWritten() const { return _frames; }

private:
    bool WriteHeader();
    void Fail(const char* what);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _error;
    int _rate = 0;
    int _channels = 0;
    size_t _frames = 0;
};

}  // namespace engine
