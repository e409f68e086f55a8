#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A bar that shows a value between a minimum and a maximum, filled from the left over
/// the rectangle of its object. Display only. The value always lies in [min, max]: it is
/// clamped when set and again when a bound moves past it (a maximum below the minimum
/// counts as the minimum, so min 0 and max 0 keep the value at 0).
class Slider : public Component {
public:
    Vec4 backgroundColor{0.f, 0.f, 0.f, 0.35f};
    Vec4 fillColor{1.f, 0.78f, 0.18f, 1.f};
    float cornerRadius = 0.f;  ///< reference pixels, for both the bar and its fill
    float padding = 0.f;       ///< inset of the fill inside the bar, reference pixels

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    float Value() const { return _value; }
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetValue(float value);
    /// (value − min) ÷ (max − min), 0 when the range is empty.
    float NormalizedValue() const;

private:
    float _min = 0.f;
    float _max = 1.f;
    float _value = 0.f;
};

}  // namespace engine
