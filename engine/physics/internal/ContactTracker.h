#pragma once
// Private to engine/physics: turns Bullet's manifolds into entry / stay / exit reports.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class btDispatcher;

namespace engine {

class Collider;
class GameObject;
struct ColliderRecord;
struct PhysicsWorldImpl;

/// Keeps the pairs of colliders that touched after the last step and diffs each new
/// step against them.
class ContactTracker {
public:
    /// A touch ends once its closest points are this far apart (world units).
    static constexpr float kStayDistance = 0.02f;
    /// Steps a touch may go without points before it ends.
    static constexpr int kGraceSteps = 1;

    /// Reads the touching pairs out of the dispatcher, diffs them and sends the
    /// callbacks: exits first, then entries and stays, each in the colliders' creation
    /// order.
    void Update(btDispatcher& dispatcher, const PhysicsWorldImpl& world);
    /// Room for `capacity` touching pairs before the lists have to grow, so the first
    /// crowded moments of a scene allocate nothing (PhysicsSettings::contacts).
    explicit ContactTracker(size_t capacity) {
        _touching.reserve(capacity);
        _current.reserve(capacity);
        _events.reserve(capacity);
    }
    /// Drops every pair of a collider that leaves the world; no exit is sent.
    void Forget(uint64_t serial);
    void Clear() { _touching.clear(); }
    size_t Count() const { return _touching.size(); }

private:
    struct Pair {
        Collider* a = nullptr;  ///< the side created first
        Collider* b = nullptr;
        bool trigger = false;
        int missed = 0;  ///< steps in a row without points
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Pair pair;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    static void Send(const Event& event);
    static void SendSide(Collider& self, Collider& other, Kind kind, bool trigger);
    static void SendTo(GameObject& target, Collider& self, Collider& other, Kind kind, bool trigger);

    using Entry = std::pair<Key, Pair>;
    /// The entry of `key` among the first `count` entries of a list sorted by key, or null.
    static const Entry* Find(const std::vector<Entry>& list, const Key& key, size_t count = SIZE_MAX);

    // Sorted by key; vectors rather than maps so a step allocates nothing once they have grown.
    std::vector<Entry> _touching;
    std::vector<Entry> _current;  // reused between steps
    std::vector<Event> _events;
};

}  // namespace engine
