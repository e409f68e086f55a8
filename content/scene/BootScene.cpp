/*
 * Parses the shipped levels and registers the scenes the game can load: Boot, one for each level,
 * and the daily track. RegisterGameScenes also prepares the systems the scenes share, skipping any
 * the engine does not have. Registering only stores the steps; Boot's runs when that scene loads,
 * creating the managers and their sounds, and then the loading screen, whose Preload is given the
 * first scene's name. The daily scene is registered separately, with its date kept for
 * DailySceneDate.
 */
#include "content/level/LevelLoader.h"
#include "content/run/Autopilot.h"
#include "content/scene/CarModels.h"
#include "content/scene/GameIcons.h"
#include "content/scene/GameScenes.h"
#include "content/scene/Layers.h"
#include "content/scene/LevelScene.h"
#include "content/scene/Palette.h"
#include "content/scene/Screens.h"
#include "content/sounds/GameSounds.h"
#include "content/sounds/SceneMixer.h"
#include "content/sounds/SoundMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Preload.h"
#include "game/sdk/SocialSdkManager.h"

namespace content {

using engine::Vec3;

// Level n ends up at index n - 1, the order RegisterGameScenes relies on for the scene names. The
// first level that does not parse ends the load with its error, leaving the levels before it in
// the set.
bool LoadShippedLevels(LevelSet& out, std::string& error) {
    out.levels.clear();
    for (int n = 1; n <= game::Constants::IngameValues::MAX_LEVELS; ++n) {
        std::string name = "content/levels/level_" + std::to_string(n) + ".toml";
        auto result = ParseLevel(ShippedLevelText(n), name);
        if (auto* err = std::get_if<LoadError>(&result)) {
            error = err->ToString();
            return false;
        }
        out.levels.push_back(std::make_shared<const LevelDesc>(std::get<LevelDesc>(std::move(result))));
    }
    return true;
}

namespace {
// Stays 0 until a daily scene has been registered.
int gDailyDate = 0;

CarSounds SharedCarSounds() {
    // Composed once per process, usually on threads main started before the window.
    return CarSoundsOf(SharedGameSounds());
}
}  // namespace

void RegisterDailyScene(engine::Engine& engine, std::shared_ptr<const LevelDesc> desc, int date) {
    // Has to come before the registration, which moves desc away and leaves it null.
    if (auto* pilot = engine.FindSystem<Autopilot>()) pilot->SetDaily(*desc);
    engine.Scenes().Register(DAILY_SCENE, LevelSceneSteps(std::move(desc), SharedCarSounds(), date));
    gDailyDate = date;
}

int DailySceneDate() {
    return gDailyDate;
}

void RegisterGameScenes(engine::Engine& engine, const LevelSet& levels, const std::string& firstScene) {
    const CarSounds car = SharedCarSounds();

    if (auto* physics = engine.FindSystem<engine::PhysicsWorld>()) Layers::Apply(*physics);
    // Until a level's camera shows, the screen is cleared to the fog colour: the loading
    // screen's own, so the first frames do not flash the sky. Each level sets its fog.
    if (auto* render = engine.FindSystem<engine::RenderSystem>())
        render->Settings().fogColor = Vec3(Palette::LOADING);
    if (auto* ui = engine.FindSystem<engine::UiSystem>()) {
        AddGameIcons(*ui);
        engine::Engine* e = &engine;
        // The button is looked up at the moment of each back press, because it belongs to
        // whichever scene is showing; where there is none, the press does nothing. The lambda
        // keeps a plain pointer, so the engine must outlive this listener.
        ui->onBack.Add([e] {
            if (engine::GameObject* o = e->FindWithTag(Screens::SETTINGS_BUTTON_TAG))
                if (auto* b = o->GetComponent<engine::Button>()) b->Click();
        });
    }

    // firstScene is captured by value: the step runs after RegisterGameScenes has returned, when a
    // reference to the argument could dangle.
    engine.Scenes().Register("Boot", {[firstScene](engine::Engine& e) {
                                 const GameSounds& sounds = SharedGameSounds();
                                 engine::GameObject& managers = e.CreateObject("Managers");
                                 auto& gm = managers.AddComponent<game::GameManager>();
                                 gm.simpleCars = CarModels::SimplePool();
                                 gm.hardCars = CarModels::HardPool();
                                 auto& sm = managers.AddComponent<game::SoundManager>();
                                 sm._backMusic = sounds.music;
                                 sm._winMusic = sounds.win;
                                 sm._clickSound = sounds.click;
                                 sm._musicVolume = SoundMix::kMusicVolume;
                                 if (auto* audio = e.FindSystem<engine::AudioSystem>())
                                     audio->SetMasterVolume(SoundMix::kMasterGain);
                                 // Adds one more AudioSource to the managers object on each call,
                                 // so music, win jingle, click and cheer each have a source with
                                 // its own loop flag and volume. Capturing by reference is fine
                                 // here, as the helper is used only within this step.
                                 auto source = [&](bool loop) {
                                     auto& s = managers.AddComponent<engine::AudioSource>();
                                     s.SetLoop(loop);
                                     return &s;
                                 };
                                 // The music is the one source that loops; the other three play
                                 // their clip once.
                                 sm._musicAudioSource = source(true);
                                 sm._winAudioSource = source(false);
                                 sm._winAudioSource->SetVolume(SoundMix::kWinVolume);
                                 sm._clickSoundSource = source(false);
                                 sm._clickSoundSource->interfaceSound = true;  // heard on the pause card too
                                 sm._clickSoundSource->SetVolume(SoundMix::kClickVolume);
                                 auto& mixer = managers.AddComponent<SceneMixer>();
                                 mixer._cheerSource = source(false);
                                 mixer._cheerClip = sounds.cheer;
                                 mixer._cheerVolume = SoundMix::kCheerVolume;
                                 managers.AddComponent<game::SocialSdkManager>();

                                 engine::GameObject& fill = Screens::BuildLoading(e);
                                 auto& preload = fill.AddComponent<game::Preload>();
                                 // Preload shares an object with the loading image, so
                                 // BuildLoading must return the object that carries the Image.
                                 preload._loadImg = fill.GetComponent<engine::Image>();
                                 preload._sceneName = firstScene;
                             }});

    for (size_t i = 0; i < levels.levels.size(); ++i) {
        // Index 0 gives the level scene prefix followed by 1. RunDirector reads the level number
        // back from the text after that prefix, so the two must keep the same form.
        std::string name = std::string(game::Constants::Values::LEVEL_SCENE_NAME) + std::to_string(i + 1);
        engine.Scenes().Register(name, LevelSceneSteps(levels.levels[i], car));
    }
}

}  // namespace content
