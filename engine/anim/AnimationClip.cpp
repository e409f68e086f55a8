/*
 * Holds keyframed tracks and poses an object tree from them. The Move, Turn, Scale and Fade
 * builders all go through AddTrack, which sorts the keys as Sample needs them. Apply takes the
 * tracks in the order added, finds each object by its path, samples the value and writes it to the
 * object. A clip keeps neither a playback time nor object pointers, so one clip can pose many
 * trees.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"

namespace engine {

Vec3 AnimationClip::Track::Sample(float t) const {
    if (keys.empty()) return Vec3(0.f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last key, so the key found here has
    // one before it. With keys at 0, 1 and 3 and t = 1.5, next is 3, prev is 1 and f is 0.25,
    // which Smooth turns into 0.156.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    float f = span > 0.f ? (t - prev->time) / span : 1.f;
    if (ease == Ease::Smooth) f = f * f * (3.f - 2.f * f);
    return prev->value + (next->value - prev->value) * f;
}

AnimationClip& AnimationClip::AddTrack(std::string path, Property property, std::vector<Key> keys,
                                       Ease ease) {
    // Stable, so two keys at the same time keep their given order and make a jump from the first
    // value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    tracks.push_back(Track{std::move(path), property, ease, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Move(std::string path, std::vector<Key> keys, Ease ease) {
    return AddTrack(std::move(path), Property::Position, std::move(keys), ease);
}

AnimationClip& AnimationClip::Turn(std::string path, std::vector<Key> keys, Ease ease) {
    return AddTrack(std::move(path), Property::Euler, std::move(keys), ease);
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Key> keys, Ease ease) {
    return AddTrack(std::move(path), Property::Scale, std::move(keys), ease);
}

AnimationClip& AnimationClip::Fade(std::string path, const std::vector<std::pair<float, float>>& keys,
                                   Ease ease) {
    std::vector<Key> k;
    k.reserve(keys.size());
    for (auto& [time, alpha] : keys) k.push_back(Key{time, Vec3(alpha, 0.f, 0.f)});
    return AddTrack(std::move(path), Property::Alpha, std::move(k), ease);
}

// Goes down one level per name and takes the first direct child that matches. Empty names are
// skipped, so "/Body//Wheel" finds the same object as "Body/Wheel".
GameObject* AnimationClip::Find(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        GameObject* found = nullptr;
        for (Transform* child : at->transform.Children())
            if (child->Object().Name() == part) {
                found = &child->Object();
                break;
            }
        at = found;
    }
    return at;
}

void AnimationClip::Apply(GameObject& root, float t) const {
    for (const Track& track : tracks) {
        GameObject* target = Find(root, track.path);
        // A track without keys would sample as zero and, for example, shrink its object to
        // nothing.
        if (!target || track.keys.empty()) continue;
        const Vec3 v = track.Sample(t);
        switch (track.property) {
            case Property::Position:
                target->transform.SetLocalPosition(v);
                break;
            case Property::Euler:
                target->transform.SetLocalEulerAngles(v);
                break;
            case Property::Scale:
                target->transform.SetLocalScale(v);
                break;
            case Property::Alpha:
                for (auto& c : target->Components())
                    if (auto* f = dynamic_cast<Fadeable*>(c.get())) f->SetAlpha(v.x);
                break;
        }
    }
}

}  // namespace engine
