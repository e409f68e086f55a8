#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
/// Clips are immutable once made and shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Mono PCM sound: float samples in [-1, 1] or int16 samples, at a sample rate.
class AudioClip {
public:
    /// Float samples; values outside [-1, 1] are clipped when a backend converts them.
    static AudioClipPtr FromFloat(std::vector<float> samples, int sampleRate, std::string name = {});
    static AudioClipPtr FromInt16(std::vector<int16_t> samples, int sampleRate, std::string name = {});

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _isFloat ? _float.size() : _int16.size(); }
    /// Length in seconds.
    float Length() const;
    bool IsFloat() const { return _isFloat; }
    /// The stored samples; only the kind given at creation is filled.
    const std::vector<float>& FloatSamples() const { return _float; }
    const std::vector<int16_t>& Int16Samples() const { return _int16; }
    /// Sample i as a float in [-1, 1], whatever the storage.
    float Sample(size_t i) const;
    /// The samples as int16 (a fresh copy; backends upload it once per clip).
    std::vector<int16_t> ToInt16() const;

private:
    AudioClip() = default;
    std::string _name;
    int _sampleRate = 44100;
    bool _isFloat = true;
    std::vector<float> _float;
    std::vector<int16_t> _int16;
};

}  // namespace engine
