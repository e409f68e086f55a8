#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays keyframed clips on its object's tree through a small state machine driven by
/// trigger and boolean parameters. It starts in the state "Default" (no clip: the tree
/// keeps the pose the scene gave it) unless SetDefaultState names another. It advances
/// after the frame's updates on the frame's scaled Δt, so a parameter set during a frame
/// takes effect in that frame; a disabled animator does not advance (its parameters
/// can still be set and wait). A state entered in a frame shows its clip's first pose
/// in that frame, and its last pose `length` seconds later.
class Animator : public Component {
public:
    static constexpr std::string_view kDefaultState = "Default";

    /// When a transition may fire.
    struct Condition {
        enum class Kind { Trigger, BoolTrue, BoolFalse, ClipEnd };
        Kind kind = Kind::ClipEnd;
        std::string parameter;
        /// The trigger is set; firing consumes it.
        static Condition OnTrigger(std::string name) { return {Kind::Trigger, std::move(name)}; }
        static Condition WhenBool(std::string name, bool value) {
            return {value ? Kind::BoolTrue : Kind::BoolFalse, std::move(name)};
        }
        /// The current state's clip has played to its end (never for a looping state).
        static Condition AtEnd() { return {Kind::ClipEnd, {}}; }
    };
    enum class AfterClip {
        Return,  ///< go back to the default state (which shows its own clip, if any)
        Hold,    ///< stay on the clip's last pose
    };

    Animator();

    // --- set-up ---------------------------------------------------------------------
    /// A state playing `clip` (none: the pose stays as it is) at `speed` (negative:
    /// backwards, from the end). A non-looping state holds its end pose.
    Animator& AddState(std::string name, AnimationClipPtr clip = nullptr, bool loop = false,
                       float speed = 1.f);
    Animator& SetDefaultState(std::string_view name);
    /// From state `from` (empty: from any state) to `to` when the condition holds.
    /// Transitions are tried in the order added, one per frame; a boolean or end
    /// condition never re-enters the state it leads to, a trigger restarts it.
    Animator& AddTransition(std::string_view from, std::string_view to, Condition when);
    /// On trigger `trigger`, from any state, play `clip` (a state named after the
    /// clip), then return to the default state or hold its end.
    Animator& OnTrigger(std::string trigger, AnimationClipPtr clip, AfterClip after = AfterClip::Return);
    /// While bool `name` is true play `show` and hold its end; when it turns false play
    /// `hide` and hold its end. Without `hide` the show clip plays backwards from where
    /// it is, so a toggle halfway through turns back smoothly.
    Animator& WhileBool(std::string name, AnimationClipPtr show, AnimationClipPtr hide = nullptr);

    // --- parameters -----------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);

    // --- reading and control --------------------------------------------------------
    /// Length in seconds of the first clip of that name among the states; 0 when none.
    float ClipLength(std::string_view clipName) const;
    const std::string& CurrentState() const;
    /// Seconds into the current state's clip.
    float StateTime() const { return static_cast<float>(_time); }
    /// Jumps to a state at the start of its clip (the end, when it plays backwards).
    void Play(std::string_view state);

    void OnLateUpdate() override;

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        bool loop = false;
        float speed = 1.f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        Condition when;
    };
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };

    int FindState(std::string_view name) const;
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    Parameter& Declare(std::string_view name, bool trigger);
    bool AtClipEnd() const;
    bool Holds(const Transition& t);
    void Enter(int state);

    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<Parameter> _parameters;
    int _default = 0;
    int _current = -1;  // -1 until the first update enters the default state
    double _time = 0.0;
};

}  // namespace engine
