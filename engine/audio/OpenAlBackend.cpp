/*
 * Plays mono clips through OpenAL's default device. The factory at the end opens a device and a
 * context and hands both to the backend, which owns them from then on. Handles given to callers
 * are OpenAL source names, kept in a list so that the destructor can free those still alive.
 * Setting a clip looks up its buffer by the clip's address and uploads the samples on first use.
 * OpenAL acts on whichever context is current, so methods select this backend's own before
 * touching a source.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

/// Voices are OpenAL sources; each clip is uploaded once into a buffer that lives as
/// long as the clip does (or until the device closes).
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        MakeCurrent();
        // Every sound is heard as it is, wherever its object stands.
        alDistanceModel(AL_NONE);
        _sources.reserve(64);
    }

    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context is released before it is destroyed, and the device closes last,
    // once it has no context left.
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
        // Clears an error left by an earlier call, so that the check below reports on alGenSources
        // alone.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR || s == 0) return 0;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
        _sources.push_back(s);
        return s;
    }

    void DestroySource(Handle source) override {
        auto it = std::find(_sources.begin(), _sources.end(), source);
        // Only listed names go further, so destroying a handle twice, or passing the 0 of a failed
        // creation, does nothing.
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
        // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first. A
        // null clip or a failed upload then sets buffer 0, which leaves the source with nothing to
        // play.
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
        // Without the rewind, playing a paused source would carry on from where it was paused.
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

private:
    struct Buffer {
        // Weak, so the cache does not keep a clip alive, and its expiry shows that the buffer can
        // go.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    // Several engines (tests) may hold devices at once; the current context is global.
    void MakeCurrent() {
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    // Returns the cached buffer while its clip lives. On a miss it first sweeps out the buffers of
    // dead clips, so these are freed when another clip is uploaded, not at the moment a clip dies.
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
        // Stored only after a successful upload, so a clip that failed is tried again the next
        // time it is set.
        _buffers[clip.get()] = Buffer{clip, name};
        return name;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::vector<ALuint> _sources;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No backend exists yet to own the device, so it is closed here.
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
