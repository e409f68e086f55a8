/*
 * Sizes the delay line in whole samples, at least one so Process can index it, and caps feedback
 * below 1 so repeats fade.
 */
#include "engine/audio/Echo.h"

#include <algorithm>
#include <cmath>

namespace engine {

Echo::Echo(float delaySeconds, float feedback, float wet, int sampleRate)
    : _line(std::max<size_t>(1, static_cast<size_t>(std::lround(std::max(delaySeconds, 0.f) * sampleRate))),
            0.f),
      _feedback(std::clamp(feedback, 0.f, 0.95f)),
      _wet(wet) {}

}  // namespace engine
