#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The extensions' tokens, for headers that lack them (the browser's has no alext.h; its
// OpenAL still offers the pause of ALC_SOFT_pause_device, which suspends the page's
// AudioContext).
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#ifndef ALC_FORMAT_CHANNELS_SOFT
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
#endif
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif
#ifndef AL_SOURCE_SPATIALIZE_SOFT
#define AL_SOURCE_SPATIALIZE_SOFT 0x1214
#endif

// The extensions' entry points, looked up at run time: a build of OpenAL without them
// still links, and the game only loses what they give.
struct Extensions {
    using LoopbackOpen = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);
    using RenderFormatSupported = ALCboolean(ALC_APIENTRY*)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
    using RenderSamples = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
    using DeviceCall = void(ALC_APIENTRY*)(ALCdevice*);
    LoopbackOpen loopbackOpen = nullptr;
    RenderFormatSupported renderFormatSupported = nullptr;
    RenderSamples renderSamples = nullptr;
    DeviceCall pause = nullptr;
    DeviceCall resume = nullptr;

    template <class F>
    static F Find(ALCdevice* device, const char* name) {
        return reinterpret_cast<F>(alcGetProcAddress(device, name));
    }

    static Extensions Find(ALCdevice* device) {
        Extensions x;
        if (alcIsExtensionPresent(device, "ALC_SOFT_loopback")) {
            x.loopbackOpen = Find<LoopbackOpen>(device, "alcLoopbackOpenDeviceSOFT");
            x.renderFormatSupported = Find<RenderFormatSupported>(device, "alcIsRenderFormatSupportedSOFT");
            x.renderSamples = Find<RenderSamples>(device, "alcRenderSamplesSOFT");
        }
        if (device && alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            x.pause = Find<DeviceCall>(device, "alcDevicePauseSOFT");
            x.resume = Find<DeviceCall>(device, "alcDeviceResumeSOFT");
        }
        return x;
    }
};

// A soft limiter on the master mix (ALC_SOFT_output_limiter) keeps a pile-up of sounds
// from clipping; no HRTF, so headphones and speakers get the same plain stereo panning.
constexpr ALCint kMixAttributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_HRTF_SOFT, ALC_FALSE};

/// Voices are OpenAL sources; each clip is uploaded once into a buffer that lives as
/// long as the clip does (or until the device closes).
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, int renderRate)
        : _device(device), _context(context), _renderRate(renderRate), _ext(Extensions::Find(device)) {
        MakeCurrent();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        _spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
        if (renderRate == 0) _ext.renderSamples = nullptr;
        _sources.reserve(64);
    }

    ~OpenAlBackend() override {
        MakeCurrent();
        for (ALuint s : _sources) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
            alDeleteSources(1, &s);
        }
        for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.name);
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    const char* Name() const override { return "openal"; }
    bool IsSilent() const override { return false; }

    Handle CreateSource() override {
        MakeCurrent();
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR || s == 0) return 0;
        SetSpatial(s, false, 1.f, 1.f, 1.f);
        _sources.push_back(s);
        return s;
    }

    void DestroySource(Handle source) override {
        auto it = std::find(_sources.begin(), _sources.end(), source);
        if (it == _sources.end()) return;
        MakeCurrent();
        ALuint s = source;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
        _sources.erase(it);
    }

    void SetClip(Handle source, const AudioClipPtr& clip) override {
        MakeCurrent();
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
    }
    void SetVolume(Handle source, float volume) override {
        MakeCurrent();
        alSourcef(source, AL_GAIN, volume);
    }
    void SetPitch(Handle source, float pitch) override {
        MakeCurrent();
        // OpenAL takes only positive pitches; a stopped clock is as close as it gets.
        alSourcef(source, AL_PITCH, std::max(pitch, 1e-3f));
    }
    void SetLoop(Handle source, bool loop) override {
        MakeCurrent();
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void Play(Handle source) override {
        MakeCurrent();
        alSourceRewind(source);
        alSourcePlay(source);
    }
    void Stop(Handle source) override {
        MakeCurrent();
        alSourceStop(source);
    }
    void Pause(Handle source) override {
        MakeCurrent();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(source);
    }
    void Resume(Handle source) override {
        MakeCurrent();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // Playing a stopped source would start it over; only a paused one carries on.
        if (state == AL_PAUSED) alSourcePlay(source);
    }
    void SetMasterVolume(float volume) override {
        MakeCurrent();
        alListenerf(AL_GAIN, volume);
    }

    void SetSpatial(Handle source, bool spatial, float reference, float rolloff, float maxDistance) override {
        MakeCurrent();
        // A voice that is not spatial sits on the listener: no distance, no direction.
        alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, spatial ? rolloff : 0.f);
        alSourcef(source, AL_MAX_DISTANCE, maxDistance);
        if (_spatialize) alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, spatial ? AL_TRUE : AL_FALSE);
    }
    void SetPosition(Handle source, const Vec3& p) override {
        MakeCurrent();
        const Vec3 q = ToAl(p);
        alSource3f(source, AL_POSITION, q.x, q.y, q.z);
    }
    void SetListener(const Mat4& world) override {
        MakeCurrent();
        const Vec3 position = ToAl(Vec3(world[3]));
        const Vec3 up = ToAl(SafeNormalize(Vec3(world[1])));
        const Vec3 at = ToAl(SafeNormalize(Vec3(world[2])));
        const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
        alListener3f(AL_POSITION, position.x, position.y, position.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    void SetPaused(bool paused) override {
        if (_renderRate) return;  // a loopback device is paused by not rendering it
        if (paused && _ext.pause) _ext.pause(_device);
        if (!paused && _ext.resume) _ext.resume(_device);
    }

    int RenderRate() const override { return _ext.renderSamples ? _renderRate : 0; }
    bool Render(int16_t* out, size_t frames) override {
        if (!_ext.renderSamples) return false;
        MakeCurrent();
        _ext.renderSamples(_device, out, static_cast<ALCsizei>(frames));
        return true;
    }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    // OpenAL's frame is right-handed and the engine's left-handed: mirroring z (forward
    // becomes OpenAL's own -z) keeps +x on the listener's right.
    static Vec3 ToAl(const Vec3& v) { return {v.x, v.y, -v.z}; }

    // Several engines (tests) may hold devices at once; the current context is global.
    void MakeCurrent() {
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = _buffers.find(clip.get());
        if (it != _buffers.end()) {
            if (!it->second.clip.expired()) return it->second.name;
            // A dead clip's address was reused by a new one.
            alDeleteBuffers(1, &it->second.name);
            _buffers.erase(it);
        }
        for (auto i = _buffers.begin(); i != _buffers.end();) {
            if (i->second.clip.expired()) {
                alDeleteBuffers(1, &i->second.name);
                i = _buffers.erase(i);
            } else {
                ++i;
            }
        }
        alGetError();
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<int16_t> pcm = clip->ToInt16();
        alBufferData(name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        _buffers[clip.get()] = Buffer{clip, name};
        return name;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    int _renderRate;
    Extensions _ext;
    bool _spatialize = false;
    std::vector<ALuint> _sources;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    std::vector<ALCint> attributes(std::begin(kMixAttributes), std::end(kMixAttributes));
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    // An OpenAL that refuses an attribute it does not know (the browser's has no limiter)
    // still plays with its defaults.
    if (!context) context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, 0);
}

std::unique_ptr<AudioBackend> OpenOpenAlLoopback(int sampleRate) {
    const Extensions ext = Extensions::Find(nullptr);
    if (!ext.loopbackOpen || !ext.renderFormatSupported || !ext.renderSamples) return nullptr;
    ALCdevice* device = ext.loopbackOpen(nullptr);
    if (!device) return nullptr;
    if (!ext.renderFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_SHORT_SOFT,           ALC_FREQUENCY,   sampleRate};
    attributes.insert(attributes.end(), std::begin(kMixAttributes), std::end(kMixAttributes));
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, sampleRate);
}

}  // namespace engine
