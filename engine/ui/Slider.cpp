/*
 * Clamps the value through SetValue whenever it or a bound changes; a value pulled in stays there
 * when the bound moves back.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::SetMinValue(float min) {
    _min = min;
    SetValue(_value);
}

void Slider::SetMaxValue(float max) {
    _max = max;
    SetValue(_value);
}

void Slider::SetValue(float value) {
    _value = std::max(_min, std::min(value, std::max(_min, _max)));
}

float Slider::NormalizedValue() const {
    float range = _max - _min;
    return range > 0.f ? (_value - _min) / range : 0.f;
}

}  // namespace engine
