#include "content/sounds/FinishSounds.h"

#include <cmath>

#include "engine/audio/Synth.h"

namespace content {

using namespace engine;

namespace {

constexpr float kTwoPi = 2.f * engine::kPi;

// Noise swept up through a resonant band and back down: air torn open by the car.
Signal Whoosh() {
    Signal s(0.9f);
    Noise noise(NoiseColor::Pink, 31);
    Biquad band = Biquad::BandPass(300.f, 1.5f);
    size_t sample = 0;
    s.Add([&](float t) {
        const float sweep = std::sin(engine::kPi * std::min(t / 0.9f, 1.f));
        if (sample++ % 32 == 0) band.Set(300.f + 2200.f * sweep * sweep, 1.5f);
        return sweep * band(noise.Next());
    });
    return s;
}

// Many voices, each a breath of noise through a vowel-like band, rising and falling on a
// swell of its own; together they read as a crowd rather than as hiss.
Signal Crowd() {
    Signal s(kCheerSeconds);
    constexpr int kVoices = 12;
    for (int v = 0; v < kVoices; ++v) {
        Noise noise(NoiseColor::White, 100 + static_cast<uint32_t>(v));
        const float vowel = 450.f + 90.f * static_cast<float>(v % 6);
        Biquad formant = Biquad::BandPass(vowel, 4.f);
        Biquad upper = Biquad::BandPass(vowel * 2.4f, 5.f);
        const float swellHz = 1.3f + 0.17f * static_cast<float>(v);
        const float phase = 0.9f * static_cast<float>(v);
        s.Add([&](float t) {
            const float swell = 0.6f + 0.4f * std::sin(kTwoPi * swellHz * t + phase);
            const float x = noise.Next();
            return swell * (formant(x) + 0.5f * upper(x));
        });
    }
    // The cheer breaks out after the whoosh and dies away under the jingle.
    s.Multiply([](float t) {
        const float rise = std::min(1.f, std::max(0.f, (t - 0.15f) / 0.4f));
        const float fall = t < 2.f ? 1.f : std::max(0.f, 1.f - (t - 2.f) / (kCheerSeconds - 2.f));
        return rise * fall;
    });
    return s;
}

// The confetti cannons: short dull pops at uneven moments, thick at first.
Signal Pops() {
    Signal s(kCheerSeconds);
    constexpr float kAt[] = {0.12f, 0.19f, 0.31f, 0.36f, 0.52f, 0.61f,
                             0.78f, 0.97f, 1.18f, 1.45f, 1.8f,  2.3f};
    for (size_t i = 0; i < std::size(kAt); ++i) {
        Signal pop(0.08f);
        Noise noise(NoiseColor::White, 200 + static_cast<uint32_t>(i));
        Biquad body = Biquad::BandPass(700.f + 130.f * static_cast<float>(i % 4), 2.f);
        const ExpDecay snap(0.08f, 0.0005f);
        pop.Add([&](float t) { return snap.At(t) * body(noise.Next()); });
        s.Mix(pop, 1.f - 0.05f * static_cast<float>(i), kAt[i]);
    }
    return s;
}

}  // namespace

Signal ComposeFinishCheer() {
    Signal cheer(kCheerSeconds);
    Signal whoosh = Whoosh();
    Signal crowd = Crowd();
    Signal pops = Pops();
    cheer.Mix(whoosh.Normalize(1.f), 0.8f).Mix(crowd.Normalize(1.f), 0.45f).Mix(pops.Normalize(1.f), 0.6f);
    cheer.Process(OnePole::HighPass(80.f)).FadeIn(0.01f).FadeOut(0.05f).Normalize(0.8f);
    return cheer;
}

}  // namespace content
