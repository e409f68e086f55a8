#pragma once
// Listening to a recording by numbers: a 16-bit stereo WAV read back, and the measures
// the mix tests use (level per window and channel, how alike the channels are, the
// energy in one band).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Biquad.h"

namespace tether::test {

struct Stereo {
    int rate = 0;
    std::vector<float> left, right;  ///< in [-1, 1)
    size_t clipped = 0;              ///< samples at full scale
    std::string error;               ///< why the file could not be read

    size_t Frames() const { return left.size(); }
    size_t At(double seconds) const {
        return std::min(Frames(), static_cast<size_t>(std::max(0.0, seconds) * rate));
    }
};

inline uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

/// Reads a canonical PCM WAV of two 16-bit channels.
inline Stereo LoadWav(const std::string& path) {
    Stereo s;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(d.data() + 8, "WAVEfmt ", 8) != 0) {
        s.error = "not a WAV file: " + path;
        return s;
    }
    if (Le(&d[20], 2) != 1 || Le(&d[22], 2) != 2 || Le(&d[34], 2) != 16) {
        s.error = "not 16-bit stereo PCM";
        return s;
    }
    s.rate = static_cast<int>(Le(&d[24], 4));
    const size_t bytes = Le(&d[40], 4);
    if (std::memcmp(&d[36], "data", 4) != 0 || 44 + bytes != d.size() || Le(&d[4], 4) != 36 + bytes) {
        s.error = "the sizes in the header do not match the file";
        return s;
    }
    const size_t frames = bytes / 4;
    s.left.resize(frames);
    s.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const auto l = static_cast<int16_t>(Le(&d[44 + 4 * i], 2));
        const auto r = static_cast<int16_t>(Le(&d[46 + 4 * i], 2));
        s.clipped += (l == INT16_MAX || l == INT16_MIN) + (r == INT16_MAX || r == INT16_MIN);
        s.left[i] = static_cast<float>(l) / 32768.f;
        s.right[i] = static_cast<float>(r) / 32768.f;
    }
    return s;
}

/// Level of samples [from, to) in dB below full scale (-200 for silence).
inline double RmsDb(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    if (to <= from || sum <= 0.0) return -200.0;
    return 10.0 * std::log10(sum / static_cast<double>(to - from));
}

/// Both channels together.
inline double RmsDb(const Stereo& s, size_t from, size_t to) {
    const double l = std::pow(10.0, RmsDb(s.left, from, to) / 10.0);
    const double r = std::pow(10.0, RmsDb(s.right, from, to) / 10.0);
    return 10.0 * std::log10(std::max(0.5 * (l + r), 1e-20));
}

/// Correlation of left and right over [from, to): 1 for the same signal on both sides.
inline double Correlation(const Stereo& s, size_t from, size_t to) {
    double lr = 0.0, ll = 0.0, rr = 0.0;
    to = std::min(to, s.Frames());
    for (size_t i = from; i < to; ++i) {
        lr += static_cast<double>(s.left[i]) * s.right[i];
        ll += static_cast<double>(s.left[i]) * s.left[i];
        rr += static_cast<double>(s.right[i]) * s.right[i];
    }
    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
}

/// The part of `x` between two frequencies: two second-order high passes at `lowHz` and
/// two low passes at `highHz` (24 dB an octave on each side).
inline std::vector<float> Band(const std::vector<float>& x, int rate, float lowHz, float highHz) {
    engine::Biquad filters[] = {
        engine::Biquad::HighPass(lowHz, 0.707f, rate), engine::Biquad::HighPass(lowHz, 0.707f, rate),
        engine::Biquad::LowPass(highHz, 0.707f, rate), engine::Biquad::LowPass(highHz, 0.707f, rate)};
    std::vector<float> y(x);
    for (engine::Biquad& f : filters)
        for (float& v : y) v = f(v);
    return y;
}

}  // namespace tether::test
