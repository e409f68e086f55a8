/*
 * Builds shared clips that hold either float or int16 samples, and reads both kinds back through
 * one interface.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClipPtr AudioClip::FromFloat(std::vector<float> samples, int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    // Kept at 1 or more because Length divides by it.
    clip->_sampleRate = std::max(1, sampleRate);
    clip->_isFloat = true;
    clip->_float = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::FromInt16(std::vector<int16_t> samples, int sampleRate, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_sampleRate = std::max(1, sampleRate);
    clip->_isFloat = false;
    clip->_int16 = std::move(samples);
    return clip;
}

float AudioClip::Length() const {
    return static_cast<float>(SampleCount()) / static_cast<float>(_sampleRate);
}

float AudioClip::Sample(size_t i) const {
    if (i >= SampleCount()) return 0.f;
    // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just under 1.
    return _isFloat ? _float[i] : static_cast<float>(_int16[i]) / 32768.f;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    if (!_isFloat) return _int16;
    std::vector<int16_t> out(_float.size());
    for (size_t i = 0; i < _float.size(); ++i) {
        const float v = std::clamp(_float[i], -1.f, 1.f);
        // Scaling by 32767 keeps +1 within int16; -1 becomes -32767, so the lowest int16 value is
        // not produced.
        out[i] = static_cast<int16_t>(std::lround(v * 32767.f));
    }
    return out;
}

}  // namespace engine
