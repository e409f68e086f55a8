#pragma once

namespace engine {

struct WaitSeconds;
struct WaitFrame;

/// Game time. Frame Δt is the real frame time capped at 0.1 s and scaled by the global
/// time scale; inside a physics step DeltaTime() is the fixed step.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 0.1f;

    /// Δt of the current frame, or the fixed step while physics steps run.
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    /// Scaled game seconds since the engine started, at the start of this frame.
    double GameTime() const { return _time; }
    /// Unscaled seconds since the engine started.
    double RealTime() const { return _realTime; }
    long long FrameCount() const { return _frame; }
    /// The global time scale: the product of the base scale (the one the visibility
    /// callback sets) and the player's pause factor, so neither undoes the other.
    float TimeScale() const { return _timeScale * _pauseScale; }
    /// The base scale, at least 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
    float BaseTimeScale() const { return _timeScale; }
    /// The player's factor (the pause card sets 0 and 1), at least 0.
    void SetPauseScale(float scale) { _pauseScale = scale < 0.f ? 0.f : scale; }
    float PauseScale() const { return _pauseScale; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class Engine;
    friend struct WaitSeconds;
    friend struct WaitFrame;
    float _deltaTime = 0.f;
    float _unscaledDeltaTime = 0.f;
    double _time = 0.0;
    double _realTime = 0.0;
    double _accumulator = 0.0;
    long long _frame = 0;
    float _timeScale = 1.f;
    float _pauseScale = 1.f;
    bool _inFixedStep = false;
};

}  // namespace engine
