#include "content/sounds/CarSounds.h"

#include <cmath>

#include "engine/audio/Synth.h"

namespace content {

using namespace engine;

namespace {

constexpr float kTwoPi = 2.f * engine::kPi;

// Position in the cycle of a tone of `hz` at `t` seconds, in [0, 1).
float CyclePhase(float t, float hz) {
    const float x = t * hz;
    return x - std::floor(x);
}

}  // namespace

Signal ComposeEngineLoop() {
    constexpr float kLoop = kEngineLoopSeconds;
    // The noise is rendered this much longer and crossfaded into its own start.
    constexpr float kJoin = 0.1f;
    // Every periodic part fits a whole number of cycles into the loop, so the tones join
    // by themselves and only the noise needs a crossfade.
    const float firing = LoopFrequency(60.f, kLoop);

    Signal engine(kLoop);
    Oscillator saw(Waveform::Saw, firing);
    Oscillator square(Waveform::Square, 2.f * firing);
    Oscillator sub(Waveform::Sine, 0.5f * firing);
    square.SetPulseWidth(0.3f);
    engine.Add([&](float t) {
        // Each firing is a knock that rings down before the next one.
        const float phase = CyclePhase(t, firing);
        const float knock = std::exp(-7.f * phase) * std::sin(kTwoPi * 3.f * phase);
        // One cylinder in four fires a little harder: the uneven beat of a real engine,
        // which keeps the high pitches from turning into a plain buzz.
        const float lope = 1.f + 0.25f * std::sin(kTwoPi * 0.25f * firing * t);
        return lope * (0.9f * knock + 0.35f * saw.Next() + 0.18f * square.Next()) + 0.3f * sub.Next();
    });

    // The rasp of the exhaust: noise bursts that follow the firings.
    Signal rasp(kLoop + kJoin);
    Noise noise(NoiseColor::Pink, 11);
    rasp.Add([&](float t) { return 0.4f * noise.Next() * std::exp(-5.f * CyclePhase(t, firing)); });
    rasp.MakeLoop(kJoin);

    engine.Mix(rasp)
        .ProcessLoop(Biquad::LowPass(1100.f, 1.1f))
        .Normalize(1.f)
        .Saturate(1.6f)
        // After the saturation, which bends the lopsided pulses off centre.
        .ProcessLoop(OnePole::HighPass(25.f))
        .Normalize(0.8f);
    return engine;
}

Signal ComposeDriftLoop() {
    constexpr float kLoop = kDriftLoopSeconds;
    constexpr float kJoin = 0.15f;
    const float wobble = LoopFrequency(5.5f, kLoop);
    const float squealHz = LoopFrequency(1850.f, kLoop);

    // The squeal's pitch wavers with the wobble, which averages out over whole cycles, so
    // the tone still fits the loop.
    Signal screech(kLoop);
    Oscillator squeal(Waveform::Triangle, squealHz);
    screech.Add([&](float t) {
        const float w = std::sin(kTwoPi * wobble * t);
        return 0.22f * (1.f + 0.3f * w) * squeal.Next(1.f + 0.012f * w);
    });

    Signal hiss(kLoop + kJoin);
    Noise noise(NoiseColor::White, 23);
    Biquad howl = Biquad::BandPass(2200.f, 6.f);
    Biquad body = Biquad::BandPass(1500.f, 2.f);
    Biquad edge = Biquad::BandPass(3000.f, 3.f);
    size_t sample = 0;
    hiss.Add([&](float t) {
        const float w = std::sin(kTwoPi * wobble * t);
        if (sample++ % 16 == 0) howl.Set(2200.f + 180.f * w, 6.f);
        const float x = noise.Next();
        return (1.f + 0.2f * w) * howl(x) + 0.3f * body(x) + 0.2f * edge(x);
    });
    hiss.MakeLoop(kJoin);

    // Tyres howl; they do not hiss: the low pass keeps the noise's top end out.
    screech.Mix(hiss)
        .ProcessLoop(OnePole::HighPass(300.f))
        .ProcessLoop(Biquad::LowPass(5000.f))
        .Normalize(0.8f);
    return screech;
}

Signal ComposeBrake() {
    constexpr float kRelease = 0.45f;
    constexpr float kHeld = kBrakeSeconds - kRelease;
    const Adsr envelope{0.04f, 0.1f, 0.8f, kRelease};
    Signal brake(kBrakeSeconds);
    // The pitch sinks as the wheels slow; the overtone sits a little off the octave,
    // which makes the squeal sound metallic rather than whistled. Sines, because the
    // upper harmonics of anything brighter this high would fold back as whistles.
    Oscillator squeal(Waveform::Sine, 3100.f);
    Oscillator overtone(Waveform::Sine, 3100.f * 2.01f);
    squeal.GlideTo(2500.f, brake.Seconds());
    overtone.GlideTo(2500.f * 2.01f, brake.Seconds());
    Oscillator flutter(Waveform::Sine, 9.f);
    Noise noise(NoiseColor::White, 5);
    Biquad grind = Biquad::BandPass(4500.f, 1.5f);
    brake.Add([&](float t) {
        const float bend = 1.f + 0.01f * flutter.Next();
        const float tone = 0.6f * squeal.Next(bend) + 0.2f * overtone.Next(bend);
        return envelope.At(t, kHeld) * (tone + 0.3f * grind(noise.Next()));
    });
    brake.Process(OnePole::HighPass(200.f)).Normalize(0.8f);
    return brake;
}

Signal ComposeExplode() {
    constexpr float kLength = kExplodeSeconds;
    constexpr float kRate = static_cast<float>(Signal::kDefaultRate);
    Signal blast(kLength);

    Oscillator boom(Waveform::Sine, 110.f);
    boom.GlideTo(32.f, 0.5f);
    const ExpDecay boomEnvelope(1.2f, 0.004f);

    Noise rumble(NoiseColor::Brown, 3);
    Noise roar(NoiseColor::White, 4);
    OnePole darken = OnePole::LowPass(3000.f);
    const ExpDecay roarEnvelope(kLength, 0.003f);

    // Crackles: pops of noise at random moments, ever sparser as the fire dies down.
    Noise chance(NoiseColor::White, 9);
    Noise crackle(NoiseColor::White, 10);
    Biquad snap = Biquad::BandPass(2500.f, 0.9f);
    float pop = 0.f;

    size_t sample = 0;
    blast.Add([&](float t) {
        // The roar darkens as the fireball cools.
        if (sample++ % 32 == 0) darken.SetCutoff(200.f + 2800.f * std::exp(-4.f * t));
        const float roarLevel = darken(0.6f * rumble.Next() + 0.4f * roar.Next()) * roarEnvelope.At(t);
        const float popsPerSecond = 80.f * std::exp(-1.5f * t);
        // The first pops come once the blast has burst open.
        if (t > 0.02f && 0.5f * (chance.Next() + 1.f) < popsPerSecond / kRate)
            pop = 0.4f + 0.6f * std::abs(chance.Next());
        pop *= 0.994f;
        const float fade = 1.f - t / kLength;
        return 0.9f * boom.Next() * boomEnvelope.At(t) + roarLevel + 0.6f * fade * pop * snap(crackle.Next());
    });
    blast.Process(OnePole::HighPass(20.f)).Normalize(1.f).Saturate(2.f).FadeOut(0.2f).Normalize(0.85f);
    return blast;
}

Signal ComposeHit() {
    constexpr float kLength = kHitSeconds;
    constexpr float kBaseHz = 520.f;
    // The modes of a struck bar are far from harmonic, which is what makes it metal; the
    // detuned twin of the lowest one beats against it like a shaken plate.
    struct Partial {
        float ratio, level, length;
    };
    constexpr Partial kPartials[] = {
        {1.f, 1.f, 0.4f},     {1.013f, 0.5f, 0.35f}, {2.76f, 0.6f, 0.28f},
        {5.40f, 0.4f, 0.16f}, {8.93f, 0.25f, 0.09f},
    };
    Signal hit(kLength);
    for (const Partial& p : kPartials) {
        Oscillator tone(Waveform::Sine, kBaseHz * p.ratio);
        const ExpDecay ring(p.length, 0.0005f);
        hit.Add([&](float t) { return p.level * ring.At(t) * tone.Next(); });
    }
    // The strike itself: a few milliseconds of bright noise.
    Noise noise(NoiseColor::White, 2);
    OnePole bright = OnePole::HighPass(2000.f);
    const ExpDecay strike(0.03f, 0.0005f);
    hit.Add([&](float t) { return 0.8f * strike.At(t) * bright(noise.Next()); });
    hit.Normalize(0.85f);
    return hit;
}

}  // namespace content
