/*
 * Runs a small state machine that chooses which clip poses the object's tree. Set-up calls append
 * states and transitions, which refer to states by index; parameters hold the flags that game code
 * sets. Once a frame OnLateUpdate tries the transitions with Holds, switches state through Enter,
 * or else advances the time, and then applies the clip. States are only ever appended, which keeps
 * the stored indices valid.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kEndTolerance = 1e-6;  // absorbs float sums such as ninety frames of 1/60 s
constexpr int kAnyState = -1;
constexpr int kTheDefault = -2;  // whichever state is the default when the transition is tried
}  // namespace

Animator::Animator() {
    _states.push_back(State{std::string(kDefaultState), nullptr, false, 1.f});
}

// --- set-up ---------------------------------------------------------------------------

Animator& Animator::AddState(std::string name, AnimationClipPtr clip, bool loop, float speed) {
    if (FindState(name) >= 0) {
        LogWarning("animator: state '" + name + "' exists already");
        return *this;
    }
    _states.push_back(State{std::move(name), std::move(clip), loop, speed});
    return *this;
}

Animator& Animator::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0)
        LogWarning("animator: no state '" + std::string(name) + "' to make the default");
    else
        _default = s;
    return *this;
}

Animator& Animator::AddTransition(std::string_view from, std::string_view to, Condition when) {
    // FindState also gives -1 for an unknown name, the same number as kAnyState, so the check
    // below has to look at whether from was empty.
    const int f = from.empty() ? kAnyState : FindState(from);
    const int t = FindState(to);
    if ((!from.empty() && f < 0) || t < 0) {
        LogWarning("animator: transition '" + std::string(from) + "' -> '" + std::string(to) +
                   "' names a missing state");
        return *this;
    }
    if (when.kind != Condition::Kind::ClipEnd) Declare(when.parameter, when.kind == Condition::Kind::Trigger);
    _transitions.push_back(Transition{f, t, std::move(when)});
    return *this;
}

Animator& Animator::OnTrigger(std::string trigger, AnimationClipPtr clip, AfterClip after) {
    if (!clip) return *this;
    const std::string name = clip->name;
    // A clip whose name already has a state reuses that state, so several triggers can lead to one
    // clip.
    if (FindState(name) < 0) AddState(name, clip);
    AddTransition({}, name, Condition::OnTrigger(std::move(trigger)));
    // Stored as kTheDefault rather than an index, so a later SetDefaultState still changes where
    // the clip returns to.
    if (after == AfterClip::Return)
        _transitions.push_back(Transition{FindState(name), kTheDefault, Condition::AtEnd()});
    return *this;
}

Animator& Animator::WhileBool(std::string name, AnimationClipPtr show, AnimationClipPtr hide) {
    if (!show) return *this;
    const std::string showName = show->name;
    const std::string hideName = hide ? hide->name : show->name + " (back)";
    if (FindState(showName) < 0) AddState(showName, show);
    // Without a hide clip the second state plays the show clip at speed -1. If a 0.4 s clip is
    // turned back at 0.15 s, Enter keeps that time and the way back takes 0.15 s.
    if (FindState(hideName) < 0) AddState(hideName, hide ? hide : show, false, hide ? 1.f : -1.f);
    const int s = FindState(showName), h = FindState(hideName);
    Declare(name, false);
    // The show state is reached from the default state or from the hide state, and left only for
    // the hide state. Nothing here leads back to the default, so the end of hide stays on show.
    _transitions.push_back(Transition{kTheDefault, s, Condition::WhenBool(name, true)});
    _transitions.push_back(Transition{h, s, Condition::WhenBool(name, true)});
    _transitions.push_back(Transition{s, h, Condition::WhenBool(name, false)});
    return *this;
}

// --- parameters -----------------------------------------------------------------------

Animator::Parameter* Animator::FindParameter(std::string_view name) {
    for (Parameter& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const Parameter& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// A name keeps the kind it was first declared with. The reference points into the vector and is
// valid only until another parameter is added.
Animator::Parameter& Animator::Declare(std::string_view name, bool trigger) {
    if (Parameter* p = FindParameter(name)) return *p;
    _parameters.push_back(Parameter{std::string(name), false, trigger});
    return _parameters.back();
}

// The flag stays set until a transition consumes it or ResetTrigger clears it, even if no
// transition can use it yet.
void Animator::SetTrigger(std::string_view name) {
    Declare(name, true).value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name)) p->value = false;
}

// An unknown name reads as false, so a BoolFalse condition holds before anyone has set the
// parameter.
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value;
}

void Animator::SetBool(std::string_view name, bool value) {
    Declare(name, false).value = value;
}

// --- reading and control --------------------------------------------------------------

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::ClipLength(std::string_view clipName) const {
    for (const State& s : _states)
        if (s.clip && s.clip->name == clipName) return s.clip->length;
    return 0.f;
}

const std::string& Animator::CurrentState() const {
    // Before the first update no state has been entered, and the default is reported as the one
    // about to start.
    return _states[_current < 0 ? _default : _current].name;
}

void Animator::Play(std::string_view state) {
    const int s = FindState(state);
    if (s < 0) return;
    _current = -1;  // a fresh start, even when it is the state playing now
    Enter(s);
}

// --- running --------------------------------------------------------------------------

bool Animator::AtClipEnd() const {
    const State& s = _states[_current];
    if (!s.clip) return true;
    if (s.loop) return false;
    return s.speed >= 0.f ? _time >= s.clip->length - kEndTolerance : _time <= kEndTolerance;
}

// Not a pure test: a trigger is cleared as it is read, so a true result must be followed by
// entering the target. Call it only once the transition's source state has matched.
bool Animator::Holds(const Transition& t) {
    const int to = t.to == kTheDefault ? _default : t.to;
    switch (t.when.kind) {
        case Condition::Kind::Trigger: {
            Parameter* p = FindParameter(t.when.parameter);
            if (!p || !p->value) return false;
            p->value = false;
            return true;
        }
        case Condition::Kind::BoolTrue:
            // Without the comparison with _current, a condition that stays true would enter its
            // state again every frame and hold it at its first pose. Triggers skip the comparison,
            // so they can restart the state that is playing.
            return to != _current && GetBool(t.when.parameter);
        case Condition::Kind::BoolFalse:
            return to != _current && !GetBool(t.when.parameter);
        case Condition::Kind::ClipEnd:
            return to != _current && AtClipEnd();
    }
    return false;
}

void Animator::Enter(int state) {
    const State& next = _states[state];
    // Worked out before _current changes, since it compares the old state with the new. Entering
    // the same state again does not count, so its time starts over.
    const bool sameClip =
        _current >= 0 && _current != state && next.clip && _states[_current].clip == next.clip;
    _current = state;
    const double length = next.clip ? next.clip->length : 0.0;
    if (sameClip)
        _time = std::clamp(_time, 0.0, length);  // a reverse of the same clip turns back where it is
    else
        _time = next.speed < 0.f ? length : 0.0;
}

void Animator::OnLateUpdate() {
    bool entered = false;
    // The default state is entered before the transitions are tried, so a parameter set before the
    // first update can lead on from it in that same update.
    if (_current < 0) {
        Enter(_default);
        entered = true;
    }
    // Tried before the time advances. A clip that reaches its end in this update therefore shows
    // its last pose now, and its end transition fires in the next update.
    for (const Transition& t : _transitions) {
        const int from = t.from == kTheDefault ? _default : t.from;
        if (from != kAnyState && from != _current) continue;
        if (!Holds(t)) continue;
        Enter(t.to == kTheDefault ? _default : t.to);
        entered = true;
        break;
    }
    const State& s = _states[_current];
    if (!s.clip) return;
    // A state entered just now keeps its starting time, so its first pose is shown before any time
    // is added.
    if (!entered) {
        const double before = _time;
        const double length = s.clip->length;
        _time += static_cast<double>(GetEngine().GetTime().DeltaTime()) * s.speed;
        // A loop of zero length is clamped instead, because fmod by zero gives no number. Playing
        // backwards can fall below 0: in a 2 s loop, 0.1 - 0.25 = -0.15 becomes 1.85.
        if (s.loop && length > 0.0) {
            _time = std::fmod(_time, length);
            if (_time < 0.0) _time += length;
        } else {
            _time = std::clamp(_time, 0.0, length);
        }
        // A held pose is left alone, so other code may move the same objects afterwards.
        if (_time == before) return;
    }
    s.clip->Apply(Object(), static_cast<float>(_time));
}

}  // namespace engine
