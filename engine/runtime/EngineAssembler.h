#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/runtime/BackendChoice.h"
#include "engine/runtime/EnginePhase.h"
#include "engine/runtime/EngineRuntime.h"

namespace engine {

class RuntimeWindow;

/// Makes an engine from its phases (EnginePhase) with the backends chosen at run time.
/// The assembler adds the engine's own services (platform, input, interface, physics,
/// tweens, audio, renderer, saved settings) and wires them together; the caller adds its
/// input sources and observers. Each system goes in its phase's place whatever the order
/// of the calls, so no caller can put a source after the interface or an observer
/// before the store.
///
///     EngineAssembler assembler(BackendChoice::Headless(), seed);
///     auto& pilot = assembler.AddSource(std::make_unique<Autopilot>());
///     auto runtime = assembler.Build(error);
class EngineAssembler {
public:
    explicit EngineAssembler(BackendChoice backends, uint64_t seed = 1);
    ~EngineAssembler();
    EngineAssembler(const EngineAssembler&) = delete;
    EngineAssembler& operator=(const EngineAssembler&) = delete;

    /// A system that presses zones or feeds input of its own (a script, the autopilot,
    /// the run director): it runs after the input queue and before the interface.
    /// Sources run in the order they are added.
    template <class T>
    T& AddSource(std::unique_ptr<T> system) {
        return Keep(EnginePhase::Sources, std::move(system));
    }
    /// A system that watches the finished step or frame (the flight recorder, a probe):
    /// it runs after every service. Observers run in the order they are added.
    template <class T>
    T& AddObserver(std::unique_ptr<T> system) {
        return Keep(EnginePhase::Observers, std::move(system));
    }

    /// Makes the window, the engine and its systems, in phase order. Null, with `error`
    /// saying why, when a chosen backend cannot start or the choice cannot be met (no
    /// window for a GLES renderer, a window backend this build does not link). Once only.
    std::unique_ptr<EngineRuntime> Build(std::string& error);
    /// Build for a choice without a window: the engine alone. Null as Build, or with a
    /// window chosen.
    std::unique_ptr<Engine> BuildEngine(std::string& error);

private:
    template <class T>
    T& Keep(EnginePhase phase, std::unique_ptr<T> system) {
        T& ref = *system;
        _callerSystems.emplace_back(phase, std::move(system));
        return ref;
    }
    bool CheckChoice(std::string& error) const;
    bool OpenWindow(EngineRuntime& runtime, std::string& error);
    bool AddPhase(EngineRuntime& runtime, EnginePhase phase, std::string& error);
    void AddService(EngineRuntime& runtime, EnginePhase phase, std::unique_ptr<System> system);
    bool AddRenderer(EngineRuntime& runtime, std::string& error);
    void AddStore(EngineRuntime& runtime);
    void Wire(Engine& engine);

    BackendChoice _backends;
    uint64_t _seed;
    bool _built = false;
    std::vector<std::pair<EnginePhase, std::unique_ptr<System>>> _callerSystems;
};

}  // namespace engine
