#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace content {

/// The scene's own mixing, beside the sound manager on the object that lives for the
/// whole run. While the lose card shows, the cars' running sounds (engine, tyres, brake)
/// fade out: a bot frozen in mid-swing would otherwise screech on for as long as the card
/// shows. They are back at once when it goes. As the race is finished it plays the cheer
/// that fills the wait before the win jingle. It watches the screens and the game
/// manager's flags rather than the event hub, whose events belong to the game's own
/// components.
class SceneMixer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _cheerSource;
    engine::AudioClipPtr _cheerClip;
    float _cheerVolume = 0.35f;
    /// Real seconds the running sounds take to fade out under the lose card.
    float _duckSeconds = 0.4f;

    void OnUpdate() override;

    /// The car crossed the finish line.
    void PlayCheer();

private:
    bool _wasFinished = false;
};

}  // namespace content
