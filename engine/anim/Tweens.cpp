/*
 * Moves and turns objects at a constant rate. The public starters read the current pose and pass
 * it with the target to Start; AfterRoutines then advances each tween, poses its object and runs
 * its completion action. Ending a tween only marks it dead, and the sweep at the end of
 * AfterRoutines moves it to the spare list for reuse.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr size_t kFirstCapacity = 32;  // a hook each for a dozen cars, and the screens' motions
}  // namespace

Tweens::Tweens() {
    _tweens.reserve(kFirstCapacity);
    _spare.reserve(kFirstCapacity);
    for (size_t i = 0; i < kFirstCapacity; ++i) _spare.push_back(std::make_unique<Tween>());
}

Tween& Tweens::Start(Tween::Kind kind, GameObject& object, const Vec3& from, const Vec3& to, float duration) {
    std::unique_ptr<Tween> t;
    if (_spare.empty()) {
        t = std::make_unique<Tween>();
    } else {
        t = std::move(_spare.back());
        _spare.pop_back();
        *t = Tween();
    }
    t->_kind = kind;
    t->_object = &object;
    // The object pointer alone can't tell whether the object still exists, so AfterRoutines asks
    // the token before using it.
    t->_token = object.Token();
    t->_from = from;
    t->_to = to;
    // A zero or negative duration completes on the tween's first advance, before anything is
    // divided by it.
    t->_duration = std::max(0.f, duration);
    t->_createdFrame = object.GetEngine().GetTime().FrameCount();
    _tweens.push_back(std::move(t));
    return *_tweens.back();
}

Tween& Tweens::Move(GameObject& object, const Vec3& target, float duration) {
    return Start(Tween::Kind::MoveWorld, object, object.transform.Position(), target, duration);
}

Tween& Tweens::MoveLocal(GameObject& object, const Vec3& target, float duration) {
    return Start(Tween::Kind::MoveLocal, object, object.transform.LocalPosition(), target, duration);
}

Tween& Tweens::TurnLocalEuler(GameObject& object, const Vec3& targetDegrees, float duration) {
    Vec3 from = object.transform.LocalEulerAngles();
    Vec3 to;
    for (int i = 0; i < 3; ++i) {
        // The shorter way round: a delta in [-180, 180).
        float delta = DeltaAngle(from[i], targetDegrees[i]);
        // May pass 360 on purpose: from 350 to 10 degrees the delta is 20, so the tween runs to
        // 370 instead of back through 340 degrees.
        to[i] = from[i] + delta;
    }
    return Start(Tween::Kind::TurnLocalEuler, object, from, to, duration);
}

void Tweens::Cancel(GameObject& object) {
    // Marks without erasing, because a completion action may call this while AfterRoutines is
    // walking the list.
    for (auto& t : _tweens)
        if (t->_object == &object) t->_dead = true;
}

int Tweens::Count(const GameObject& object) const {
    int n = 0;
    for (auto& t : _tweens)
        if (t->_object == &object && !t->_dead) ++n;
    return n;
}

void Tweens::Apply(Tween& t, float f) {
    Vec3 v = t._from + (t._to - t._from) * f;
    Transform& tr = t._object->transform;
    switch (t._kind) {
        case Tween::Kind::MoveWorld:
            tr.SetPosition(v);
            break;
        case Tween::Kind::MoveLocal:
            tr.SetLocalPosition(v);
            break;
        case Tween::Kind::TurnLocalEuler:
            tr.SetLocalRotation(FromEuler(v));
            break;
    }
}

void Tweens::AfterRoutines(Engine& engine, float dt) {
    // With no scaled time passing nothing moves or completes, but cancelled tweens are still swept
    // below.
    if (dt > 0.f) {
        const long long frame = engine.GetTime().FrameCount();
        const size_t n = _tweens.size();
        for (size_t i = 0; i < n; ++i) {
            // Points at the tween itself, not its slot: an action that starts tweens may make the
            // vector reallocate.
            Tween* t = _tweens[i].get();
            if (t->_dead || t->_createdFrame >= frame) continue;
            if (!t->_token->alive) {
                t->_dead = true;
                continue;
            }
            t->_elapsed += dt;
            if (t->_elapsed + 1e-6f >= t->_duration) {
                // Dead before the action runs, so Count no longer includes it, and the object is
                // already at its target.
                t->_dead = true;
                Apply(*t, 1.f);
                auto action = std::move(t->_onComplete);
                if (action) action();  // may start or cancel tweens, also of this object
            } else {
                Apply(*t, t->_elapsed / t->_duration);
            }
        }
    }
    // Finished tweens keep their memory for the next ones (hooks fly many times a race).
    size_t kept = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        if (!_tweens[i]->_dead) {
            if (kept != i) _tweens[kept] = std::move(_tweens[i]);
            ++kept;
            continue;
        }
        // Frees what the action captured now, not when the tween is next reused.
        _tweens[i]->_onComplete = nullptr;
        _tweens[i]->_token.reset();
        _spare.push_back(std::move(_tweens[i]));
    }
    // The live tweens have been shifted to the front in their old order; this drops the emptied
    // slots.
    _tweens.resize(kept);
}

}  // namespace engine
