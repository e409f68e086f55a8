#pragma once
#include <vector>

namespace engine {

/// Picks the drawing buffer's pixels per CSS pixel from how long frames take: a dense
/// phone screen at full density may cost more than the device can draw at the display's
/// rate (a software rasteriser, a weak GPU). The steps are the screen's own density
/// (capped), then 1.5 and 1 where they lie below it. Frames that run long step down;
/// after a while at the display's rate it tries a step up again, and a step that ran long
/// before is tried again only after twice the wait it had the last time. Plain logic, fed
/// with frame periods, so it is tested apart from any page.
class PixelRatioGovernor {
public:
    /// `deviceRatio`: the screen's CSS-to-device pixel ratio; `maxRatio`: the most worth
    /// drawing (beyond it nobody sees the difference).
    PixelRatioGovernor(double deviceRatio, double maxRatio);

    /// The ratio to draw at now.
    double Ratio() const { return _pinned > 0.0 ? _pinned : _steps[_step]; }
    /// The steps, densest first.
    const std::vector<double>& Steps() const { return _steps; }
    /// Holds the ratio at `ratio` (tests, or a player's choice); 0 lets frames decide again.
    void Pin(double ratio);
    bool Pinned() const { return _pinned > 0.0; }

    /// The time since the previous frame; true when Ratio() changed.
    bool AddFrame(double periodMs);

    /// Mean period above which frames count as long: the 60 Hz period and a fifth.
    static constexpr double kLongFrameMs = 1000.0 / 60.0 * 1.2;
    /// Mean period below which there is room to try a denser step.
    static constexpr double kSteadyFrameMs = 1000.0 / 60.0 * 1.08;
    /// Frames averaged per judgement.
    static constexpr int kWindow = 30;
    /// Frames at the display's rate before a denser step is tried (about 5 s at 60 Hz),
    /// and the first wait after a denser step ran long.
    static constexpr int kSteadyFrames = 300;
    /// Periods longer than this are pauses (a hidden page, a stall), not frames.
    static constexpr double kPauseMs = 250.0;

private:
    void MoveTo(size_t step);

    std::vector<double> _steps;
    std::vector<long long> _retryAfter;  // per step: the frame before which it is not tried again
    std::vector<int> _wait;              // per step: frames to wait after it next runs long
    size_t _step = 0;
    double _pinned = 0.0;
    long long _frame = 0;
    long long _steadySince = 0;
    double _sum = 0.0;
    int _count = 0;
};

}  // namespace engine
