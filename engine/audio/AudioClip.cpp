/*
 * Builds clips from samples in hand or from a function that makes them later, and reads them back
 * as floats or int16. The length comes from a count fixed at creation, so asking for it never
 * makes a deferred clip's samples. Before float samples are read, Realize fills them once; later
 * calls cost one atomic load.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClipPtr AudioClip::FromFloat(std::vector<float> samples, int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_sampleRate = std::max(1, sampleRate);
    clip->_isFloat = true;
    clip->_float = std::move(samples);
    clip->_count = clip->_float.size();
    return clip;
}

AudioClipPtr AudioClip::FromInt16(std::vector<int16_t> samples, int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_sampleRate = std::max(1, sampleRate);
    clip->_isFloat = false;
    clip->_int16 = std::move(samples);
    clip->_count = clip->_int16.size();
    return clip;
}

AudioClipPtr AudioClip::Deferred(size_t sampleCount, int sampleRate, std::string name,
                                 std::function<std::vector<float>()> make) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_sampleRate = std::max(1, sampleRate);
    clip->_isFloat = true;
    clip->_count = sampleCount;
    clip->_make = std::move(make);
    // With no maker the zeros below are the samples, so the clip counts as realized and Realize
    // never calls an empty function.
    clip->_realized = !clip->_make;
    if (!clip->_make) clip->_float.assign(sampleCount, 0.f);
    return clip;
}

void AudioClip::Realize() const {
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // filled vector. Threads arriving earlier wait in call_once until it is done.
    if (_realized.load(std::memory_order_acquire)) return;
    std::call_once(_made, [this] {
        std::vector<float> made = _make();
        _make = nullptr;
        if (made.size() != _count) {
            LogWarning("audio: clip \"" + _name + "\" was made with " + std::to_string(made.size()) +
                       " samples instead of " + std::to_string(_count));
            made.resize(_count, 0.f);
        }
        _float = std::move(made);
        _realized.store(true, std::memory_order_release);
    });
}

bool AudioClip::IsRealized() const {
    return _realized.load(std::memory_order_acquire);
}

float AudioClip::Length() const {
    return static_cast<float>(SampleCount()) / static_cast<float>(_sampleRate);
}

float AudioClip::Sample(size_t i) const {
    if (i >= SampleCount()) return 0.f;
    Realize();
    return _isFloat ? _float[i] : static_cast<float>(_int16[i]) / 32768.f;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    if (!_isFloat) return _int16;
    Realize();
    std::vector<int16_t> out(_float.size());
    for (size_t i = 0; i < _float.size(); ++i) {
        const float v = std::clamp(_float[i], -1.f, 1.f);
        // Full scale is 32767 here, so 1 gives 32767 and -1 gives -32767; the clamp keeps a sample
        // such as 1.5 from overflowing.
        out[i] = static_cast<int16_t>(std::lround(v * 32767.f));
    }
    return out;
}

}  // namespace engine
