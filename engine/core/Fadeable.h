#pragma once

namespace engine {

/// Anything whose opacity can be read and set (materials, interface images and text);
/// animations fade through it.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
