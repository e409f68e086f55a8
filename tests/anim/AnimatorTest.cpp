// The animator: a trigger plays its clip to the keyframe at its end, a boolean slides a
// panel out and back, disabled animators wait, and tracks move, turn, scale and fade.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fadeable.h"
#include "engine/core/Mesh.h"

using namespace engine;

namespace {

// One step at 60 frames a second. The first frame after a trigger shows the clip at time 0, so
// reaching a given time takes one frame more than the division suggests: 46 frames for 0.75 s and
// 91 for 1.5 s.
constexpr double kFrame = 1.0 / 60.0;
using Key = AnimationClip::Key;

// Stands in for something visible: it just keeps the alpha a fade track writes, so a test can read
// it back.
class FadeProbe : public Component, public Fadeable {
public:
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.f;
};

// A three-level tree, Car, Body, Roof, with the animator on Car. Clip paths start below the
// animator's object, so "Body/Roof" reaches the roof and an empty path moves the car itself. The
// engine is declared first because the references after it are initialised from it, in order of
// declaration.
struct AnimatorFixture : ::testing::Test {
    Engine e;
    GameObject& car = e.CreateObject("Car");
    GameObject& body = e.CreateObject("Body", &car.transform);
    GameObject& roof = e.CreateObject("Roof", &body.transform);
    Animator& animator = car.AddComponent<Animator>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }

    // 1.5 s: the body hops and spins a full turn and ends a little further on.
    static AnimationClipPtr Finish() {
        auto clip = std::make_shared<AnimationClip>("Finish", 1.5f);
        // The clip ends at z = 5, away from where it began, so a test can tell a held end pose
        // from a return to the start.
        clip->Move("Body", {{0.f, {0, 0, 0}}, {0.75f, {0, 2, 0}}, {1.5f, {0, 0, 5}}});
        clip->Turn("Body", {{0.f, {0, 0, 0}}, {1.5f, {0, 360, 0}}});
        return clip;
    }
    // 0.5 s: the panel slides 100 units to the right.
    static AnimationClipPtr SlideOut() {
        auto clip = std::make_shared<AnimationClip>("SlideOut", 0.5f);
        clip->Move("", {{0.f, {0, 0, 0}}, {0.5f, {100, 0, 0}}});
        return clip;
    }
};

TEST_F(AnimatorFixture, TriggerPlaysTheClipToItsLastKeyframe) {
    animator.OnTrigger("Finish", Finish(), Animator::AfterClip::Hold);
    Frames(5);
    // Registering a clip poses nothing; the body stays put until the trigger is set.
    EXPECT_EQ(body.transform.LocalPosition(), Vec3(0.f));
    animator.SetTrigger("Finish");
    Frames(1);  // the first pose shows in the frame of the trigger
    EXPECT_EQ(animator.CurrentState(), "Finish");
    EXPECT_NEAR(body.transform.LocalPosition().y, 0.f, 1e-5f);
    // With the frame before, 46 frames have run: 45/60 = 0.75 s, exactly on the middle key, where
    // z is still 0 and the turn is at 180 of 360 degrees.
    Frames(45);  // halfway: at the top of the hop, half a turn round
    EXPECT_NEAR(body.transform.LocalPosition().y, 2.f, 1e-3f);
    EXPECT_NEAR(body.transform.LocalPosition().z, 0.f, 1e-3f);
    EXPECT_NEAR(body.transform.LocalEulerAngles().y, 180.f, 0.1f);
    Frames(45);  // 1.5 s after the trigger: the last keyframe
    EXPECT_NEAR(body.transform.LocalPosition().y, 0.f, 1e-5f);
    EXPECT_NEAR(body.transform.LocalPosition().z, 5.f, 1e-5f);
    // Half a second beyond the end, Hold keeps both the state and the last pose.
    Frames(30);
    EXPECT_EQ(animator.CurrentState(), "Finish");
    EXPECT_NEAR(body.transform.LocalPosition().z, 5.f, 1e-5f);
    EXPECT_FLOAT_EQ(animator.ClipLength("Finish"), 1.5f);
    // Asking for an unknown clip gives length 0 instead of failing.
    EXPECT_FLOAT_EQ(animator.ClipLength("Missing"), 0.f);
}

TEST_F(AnimatorFixture, ReturnGoesBackToTheDefaultStateAfterTheClip) {
    // Without a third argument the animator returns to its default state after the clip.
    animator.OnTrigger("Finish", Finish());
    animator.SetTrigger("Finish");
    // Frame 91 lands on 1.5 s and still belongs to the clip, so its last keyframe is shown before
    // the state changes on frame 92.
    Frames(91);
    EXPECT_EQ(animator.CurrentState(), "Finish");
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), Animator::kDefaultState);
    EXPECT_NEAR(body.transform.LocalPosition().z, 5.f, 1e-5f);  // the default state poses nothing
    animator.SetTrigger("Finish");                              // and it plays again
    // The second run starts from time 0 again, so the same 46 frames reach the top of the hop.
    Frames(46);
    EXPECT_NEAR(body.transform.LocalPosition().y, 2.f, 1e-3f);
}

TEST_F(AnimatorFixture, DisabledAnimatorDoesNotAdvance) {
    animator.OnTrigger("Finish", Finish(), Animator::AfterClip::Hold);
    animator.SetEnabled(false);
    animator.SetTrigger("Finish");  // waits for the animator
    // A full second passes while disabled. The trigger is neither lost nor acted on, and the clip
    // then starts from 0 once the animator is enabled.
    Frames(60);
    EXPECT_EQ(body.transform.LocalPosition(), Vec3(0.f));
    animator.SetEnabled(true);
    Frames(46);
    EXPECT_NEAR(body.transform.LocalPosition().y, 2.f, 1e-3f);
    animator.SetEnabled(false);
    // These 30 frames would add 0.5 s if the state's clock ran on; it stays at 0.75 s and the pose
    // stays with it.
    Frames(30);
    EXPECT_NEAR(body.transform.LocalPosition().y, 2.f, 1e-3f);
    EXPECT_NEAR(animator.StateTime(), 0.75f, 1e-4f);
}

TEST_F(AnimatorFixture, RunsOnScaledTime) {
    animator.OnTrigger("Finish", Finish(), Animator::AfterClip::Hold);
    e.GetTime().SetTimeScale(0.5f);
    animator.SetTrigger("Finish");
    // The first frame shows time 0 and the other 90 advance by 1/120 s each.
    Frames(91);  // 1.5 s of real frames is 0.75 s of game time
    EXPECT_NEAR(body.transform.LocalPosition().y, 2.f, 1e-3f);
    // At scale 0 frames still run, but the state's time does not move.
    e.GetTime().SetTimeScale(0.f);
    Frames(30);
    EXPECT_NEAR(animator.StateTime(), 0.75f, 1e-4f);
}

TEST_F(AnimatorFixture, BoolSlidesOutAndBack) {
    animator.WhileBool("IsShown", SlideOut());
    EXPECT_FALSE(animator.GetBool("IsShown"));
    Frames(10);
    EXPECT_EQ(car.transform.LocalPosition(), Vec3(0.f));  // hidden and still while false
    animator.SetBool("IsShown", true);
    EXPECT_TRUE(animator.GetBool("IsShown"));
    // 30/60 = 0.5 s after the first pose, the full length of the slide.
    Frames(31);
    EXPECT_NEAR(car.transform.LocalPosition().x, 100.f, 1e-4f);
    Frames(30);  // held out
    EXPECT_NEAR(car.transform.LocalPosition().x, 100.f, 1e-4f);
    animator.SetBool("IsShown", false);
    // No hide clip was given, so the slide runs backwards: 15/60 = 0.25 s back from 100 leaves x
    // at 50, and 15 more frames bring it to 0.
    Frames(16);
    EXPECT_NEAR(car.transform.LocalPosition().x, 50.f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(car.transform.LocalPosition().x, 0.f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(car.transform.LocalPosition().x, 0.f, 1e-4f);
}

TEST_F(AnimatorFixture, BoolFlippedHalfwayTurnsBackFromWhereItIs) {
    animator.WhileBool("IsShown", SlideOut());
    animator.SetBool("IsShown", true);
    Frames(16);  // 0.25 s out: x = 50
    EXPECT_NEAR(car.transform.LocalPosition().x, 50.f, 1e-3f);
    animator.SetBool("IsShown", false);
    // The first frame after the flip shows the turning point. Starting the way back from the
    // clip's end would make x jump to 100 here.
    Frames(1);
    EXPECT_NEAR(car.transform.LocalPosition().x, 50.f, 1e-3f);  // no jump
    // The way back takes as long as the part already played, 0.25 s, not the whole half second.
    Frames(15);
    EXPECT_NEAR(car.transform.LocalPosition().x, 0.f, 1e-4f);
}

TEST_F(AnimatorFixture, BoolWithItsOwnHideClip) {
    auto hide = std::make_shared<AnimationClip>("Hide", 0.25f);
    // Ends at y = -10, a height the slide played backwards would not reach, so the checks below
    // prove that this clip ran.
    hide->Move("", {{0.f, {100, 0, 0}}, {0.25f, {0, -10, 0}}});
    animator.WhileBool("IsShown", SlideOut(), hide);
    animator.SetBool("IsShown", true);
    Frames(31);
    animator.SetBool("IsShown", false);
    // The hide clip has its own length: 15/60 = 0.25 s is enough, where the reversed slide would
    // be only halfway.
    Frames(16);
    EXPECT_NEAR(car.transform.LocalPosition().x, 0.f, 1e-4f);
    EXPECT_NEAR(car.transform.LocalPosition().y, -10.f, 1e-4f);
    animator.SetBool("IsShown", true);
    Frames(31);
    EXPECT_NEAR(car.transform.LocalPosition().x, 100.f, 1e-4f);
}

TEST_F(AnimatorFixture, TracksScaleAndFadeByPathAndSkipMissingObjects) {
    // The probe sits on Roof, so the fade track has to follow a path of two names to find it.
    FadeProbe& glass = roof.AddComponent<FadeProbe>();
    auto clip = std::make_shared<AnimationClip>("Pop", 1.f);
    clip->Scale("Body", {{0.f, {1, 1, 1}}, {1.f, {2, 3, 4}}});
    clip->Fade("Body/Roof", {{0.f, 1.f}, {1.f, 0.2f}});
    // No object has this path. The track is skipped, and the scale and fade beside it must still
    // apply.
    clip->Move("Body/Nowhere", {{0.f, {9, 9, 9}}});
    animator.AddState("Pop", clip, false).SetDefaultState("Pop");
    // At 0.5 s the values are halfway: z scale from 1 to 4 gives 2.5, alpha from 1 to 0.2 gives
    // 0.6.
    Frames(31);  // the default state plays from the first frame
    EXPECT_NEAR(body.transform.LocalScale().z, 2.5f, 1e-3f);
    EXPECT_NEAR(glass.alpha, 0.6f, 1e-3f);
    // 71 frames in total is past the 1 s clip; a state that does not loop stays on its last keys.
    Frames(40);
    EXPECT_EQ(body.transform.LocalScale(), Vec3(2, 3, 4));
    EXPECT_FLOAT_EQ(glass.alpha, 0.2f);
}

TEST_F(AnimatorFixture, LoopingStateWrapsAndExplicitTransitionsFire) {
    auto spin = std::make_shared<AnimationClip>("Spin", 1.f);
    spin->Turn("Body", {{0.f, {0, 0, 0}}, {1.f, {0, 360, 0}}});
    animator.AddState("Spin", spin, true);
    // Two transitions on opposite values of one boolean, so the flag alone moves the animator both
    // ways.
    animator.AddTransition(Animator::kDefaultState, "Spin", Animator::Condition::WhenBool("Go", true));
    animator.AddTransition("Spin", Animator::kDefaultState, Animator::Condition::WhenBool("Go", false));
    animator.SetBool("Go", true);
    // 1.5 s in a clip of 1 s wraps to 0.5 s, half a turn. Without the wrap the body would rest at
    // a full turn, an angle equal to 0.
    Frames(91);  // 1.5 turns
    EXPECT_NEAR(body.transform.LocalEulerAngles().y, 180.f, 0.1f);
    animator.SetBool("Go", false);
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), Animator::kDefaultState);
}

struct SampleCase {
    AnimationClip::Ease ease;
    float t;
    float value;
};

// Samples a track with keys 10, 20 and 0 at times 0, 1 and 2. Times outside the keys take the
// nearest end: -1 gives 10 and 9 gives 0. At 1.5 the value is midway from 20 down to 0, so 10.
TEST(AnimationClipTest, TrackSampling) {
    for (SampleCase c : {SampleCase{AnimationClip::Ease::Linear, -1.f, 10.f},
                         SampleCase{AnimationClip::Ease::Linear, 0.5f, 15.f},
                         SampleCase{AnimationClip::Ease::Linear, 1.5f, 10.f},
                         SampleCase{AnimationClip::Ease::Linear, 9.f, 0.f},
                         SampleCase{AnimationClip::Ease::Smooth, 0.25f, 10.f + 10.f * 0.15625f},
                         SampleCase{AnimationClip::Ease::Smooth, 0.5f, 15.f}}) {
        // Names the sampled time in a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.t);
        AnimationClip::Track track;
        track.ease = c.ease;
        track.keys = {{0.f, Vec3(10.f)}, {1.f, Vec3(20.f)}, {2.f, Vec3(0.f)}};
        EXPECT_NEAR(track.Sample(c.t).x, c.value, 1e-4f);
    }
}

}  // namespace
