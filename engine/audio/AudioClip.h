#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    /// A clip whose float samples are made on first use. Its length is known at once, so a
    /// silent run can play it (a source's play state needs only the length) without paying
    /// for the sound. `make` runs once, on whichever thread first asks for the samples; it
    /// should give exactly `sampleCount` samples (a wrong count is cut or padded, with a
    /// warning, so the length never changes).
    static AudioClipPtr Deferred(size_t sampleCount, int sampleRate, std::string name,
                                 std::function<std::vector<float>()> make);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _count; }
    /// Length in seconds.
    float Length() const;
    bool IsFloat() const { return _isFloat; }
    /// The stored samples; only the kind given at creation is filled. A deferred clip
    /// makes its samples here.
    const std::vector<float>& FloatSamples() const {
        Realize();
        return _float;
    }
    const std::vector<int16_t>& Int16Samples() const { return _int16; }
    /// Sample i as a float in [-1, 1], whatever the storage.
    float Sample(size_t i) const;
    /// The samples as int16 (a fresh copy; backends upload it once per clip).
    std::vector<int16_t> ToInt16() const;
    /// Makes a deferred clip's samples now (other clips have theirs already). Safe to call
    /// from several threads at once.
    void Realize() const;
    /// The samples exist (always, except for a deferred clip not yet used).
    bool IsRealized() const;

private:
    AudioClip() = default;
    std::string _name;
    int _sampleRate = 44100;
    bool _isFloat = true;
    mutable std::vector<float> _float;  // a deferred clip fills it on first use
    std::vector<int16_t> _int16;
    size_t _count = 0;
    mutable std::function<std::vector<float>()> _make;
    mutable std::once_flag _made;
    mutable std::atomic<bool> _realized{true};
};

}  // namespace engine
