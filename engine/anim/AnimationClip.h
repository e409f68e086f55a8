#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// A keyframed animation of an object tree, `length` seconds long. Each track drives
/// one property of one object, found by a path of names below the animated object
/// ("Body/Wheel FL"; "" is the object itself): its local position, its local Euler
/// angles in degrees (not wrapped, so keys 0 and 360 make a full spin), its local
/// scale, or the alpha of every Fadeable component on it. Values are interpolated
/// between keys and held before the first and after the last.
class AnimationClip {
public:
    enum class Property { Position, Euler, Scale, Alpha };
    enum class Ease {
        Linear,  ///< constant rate between keys
        Smooth,  ///< eases out of each key and into the next
    };
    struct Key {
        float time = 0.f;  ///< seconds from the clip's start
        Vec3 value{0.f};   ///< alpha tracks use x
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        Ease ease = Ease::Linear;
        std::vector<Key> keys;  ///< sorted by time
        Vec3 Sample(float t) const;
    };

    AnimationClip(std::string clipName, float lengthSeconds)
        : name(std::move(clipName)), length(lengthSeconds) {}

    std::string name;
    float length;
    std::vector<Track> tracks;

    AnimationClip& Move(std::string path, std::vector<Key> keys, Ease ease = Ease::Linear);
    AnimationClip& Turn(std::string path, std::vector<Key> keys, Ease ease = Ease::Linear);
    AnimationClip& Scale(std::string path, std::vector<Key> keys, Ease ease = Ease::Linear);
    /// Keys are (time, alpha) pairs.
    AnimationClip& Fade(std::string path, const std::vector<std::pair<float, float>>& keys,
                        Ease ease = Ease::Linear);

    /// Poses the tree below `root` as it is `t` seconds into the clip. Tracks whose
    /// object is missing are skipped.
    void Apply(GameObject& root, float t) const;
    /// The object at `path` below `root`, or null.
    static GameObject* Find(GameObject& root, std::string_view path);

private:
    AnimationClip& AddTrack(std::string path, Property property, std::vector<Key> keys, Ease ease);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
