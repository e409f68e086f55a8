/*
 * Takes a press on the daily button to a loaded track. Launch loads the scene at once if the
 * registered one has the wanted date; otherwise it creates a proof, which OnUpdate steps once a
 * frame while the panel shows the elapsed time. When the proof ends, its text is parsed,
 * registered as the daily scene and loaded.
 */
#include "content/scene/DailyLauncher.h"

#include <cstdio>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/run/DailyProof.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace content {

DailyLauncher::DailyLauncher() = default;
// Defined here, where DailyProof is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
DailyLauncher::~DailyLauncher() = default;

void DailyLauncher::OnStart() {
    if (!_button) return;
    _button->AddListener([self = engine::Ref<DailyLauncher>(this)] {
        if (self) self->Launch();
    });
}

void DailyLauncher::Launch() {
    if (_proof) return;
    if (game::SoundManager::Instance) game::SoundManager::Instance->PlayClick();
    const int date = _date ? _date : engine::LocalDateToday();
    if (DailySceneDate() == date) {
        Play(date);
        return;
    }
    _proof =
        _program.empty() ? std::make_unique<DailyProof>(date) : std::make_unique<DailyProof>(date, _program);
    if (_provingPanel) _provingPanel->SetActive(true);
}

void DailyLauncher::OnUpdate() {
    if (!_proof) return;
    if (!_proof->Step()) {
        if (_provingText) {
            char text[64];
            std::snprintf(text, sizeof text, "Proving today's track...\n%.1f s", _proof->Seconds());
            _provingText->SetText(text);
        }
        return;
    }
    engine::LogInfo(_proof->Report());
    auto result = ParseLevel(_proof->Text(), "daily.toml");
    const int date = _proof->Date();
    // Text, report and date are read before this reset destroys the proof; once it is gone, Launch
    // accepts presses again, also after a failed parse.
    _proof.reset();
    if (auto* desc = std::get_if<LevelDesc>(&result)) {
        RegisterDailyScene(GetEngine(), std::make_shared<const LevelDesc>(std::move(*desc)), date);
        Play(date);
    } else if (_provingPanel) {
        _provingPanel->SetActive(false);
    }
}

void DailyLauncher::Play(int date) {
    (void)date;
    GetEngine().Scenes().Load(DAILY_SCENE);
}

}  // namespace content
