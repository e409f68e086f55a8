#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace content {

/// The scene's own mixing, beside the sound manager on the object that lives for the
/// whole run. Under the lose card the cars' running sounds (engine, tyres, brake) fade
/// out: a bot frozen in mid-swing would otherwise screech on for as long as the card
/// shows. They come back with the next scene. At the finish line it plays the cheer
/// that fills the wait before the win jingle.
class SceneMixer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _cheerSource;
    engine::AudioClipPtr _cheerClip;
    float _cheerVolume = 0.35f;
    /// Real seconds the running sounds take to fade out under the lose card.
    float _duckSeconds = 0.4f;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// The lose card shows: the running car sounds fade out.
    void DuckCars();
    /// The car crossed the finish line.
    void PlayCheer();
    bool IsDucking() const { return _ducking; }

private:
    bool _ducking = false;
    int _loads = -1;
};

}  // namespace content
