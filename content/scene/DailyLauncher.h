#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace content {

class DailyProof;

/// The start screen's way to the daily track: proves the day's track (in child processes,
/// a frame at a time, while a card says so), registers its scene and loads it. A track
/// already proven today is loaded at once.
class DailyLauncher : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _provingPanel;
    engine::Ref<engine::Text> _provingText;
    /// The day to play; 0: today on the local calendar, read at the press.
    int _date = 0;
    /// The program that drives the proof; empty: this one.
    std::string _program;

    DailyLauncher();
    ~DailyLauncher() override;
    void OnStart() override;
    /// Moves the proof on and loads the track once it is done.
    void OnUpdate() override;

    void Launch();
    bool Proving() const { return _proof != nullptr; }

private:
    void Play(int date);
    std::unique_ptr<DailyProof> _proof;
};

}  // namespace content
