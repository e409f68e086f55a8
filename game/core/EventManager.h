#pragma once
#include <cstddef>

#include "engine/core/Delegate.h"

namespace game {

/// The static hub of the game's ten events. Handlers are bound to (object, member
/// function); every event carries no data. For each event there is an Add and a Remove
/// (the last registration equal to the handler) and a raise method that calls a snapshot
/// of the list in registration order. Lists live for the whole run.
class EventManager {
public:
    using BonusHandler = engine::Delegate;     ///< drift points and speed
    using DialogHandler = engine::Delegate;    ///< screens
    using ParticleHandler = engine::Delegate;  ///< finish confetti
    using Waypoint = engine::Delegate;         ///< track progress

    /// The events in their fixed order; names as raised in traces.
    enum class Event {
        earnDriftPoints,
        updateDriftPointsUI,
        disableDdriftPointsUI,
        gainSpeed,
        ungainSpeed,
        showFinishDialog,
        showLoseDialog,
        showCongrats,
        showCrackers,
        incrementWaypointIndex,
        Count
    };
    static constexpr int kEventCount = static_cast<int>(Event::Count);

    static void AddEarnDriftPoints(const BonusHandler& h) { Add(Event::earnDriftPoints, h); }
    static void RemoveEarnDriftPoints(const BonusHandler& h) { Remove(Event::earnDriftPoints, h); }
    static void OnEarnPoints() { Raise(Event::earnDriftPoints); }

    static void AddUpdateDriftPointsUI(const BonusHandler& h) { Add(Event::updateDriftPointsUI, h); }
    static void RemoveUpdateDriftPointsUI(const BonusHandler& h) { Remove(Event::updateDriftPointsUI, h); }
    static void OnUpdateDriftPointsUI() { Raise(Event::updateDriftPointsUI); }

    static void AddDisableDdriftPointsUI(const BonusHandler& h) { Add(Event::disableDdriftPointsUI, h); }
    static void RemoveDisableDdriftPointsUI(const BonusHandler& h) {
        Remove(Event::disableDdriftPointsUI, h);
    }
    static void OnDisableDriftPointsUI() { Raise(Event::disableDdriftPointsUI); }

    static void AddGainSpeed(const BonusHandler& h) { Add(Event::gainSpeed, h); }
    static void RemoveGainSpeed(const BonusHandler& h) { Remove(Event::gainSpeed, h); }
    static void OnGainSpeed() { Raise(Event::gainSpeed); }

    static void AddUngainSpeed(const BonusHandler& h) { Add(Event::ungainSpeed, h); }
    static void RemoveUngainSpeed(const BonusHandler& h) { Remove(Event::ungainSpeed, h); }
    static void OnUngainSpeed() { Raise(Event::ungainSpeed); }

    static void AddShowFinishDialog(const DialogHandler& h) { Add(Event::showFinishDialog, h); }
    static void RemoveShowFinishDialog(const DialogHandler& h) { Remove(Event::showFinishDialog, h); }
    static void OnShowFinishDialog() { Raise(Event::showFinishDialog); }

    static void AddShowLoseDialog(const DialogHandler& h) { Add(Event::showLoseDialog, h); }
    static void RemoveShowLoseDialog(const DialogHandler& h) { Remove(Event::showLoseDialog, h); }
    static void OnShowLoseDialog() { Raise(Event::showLoseDialog); }

    static void AddShowCongrats(const DialogHandler& h) { Add(Event::showCongrats, h); }
    static void RemoveShowCongrats(const DialogHandler& h) { Remove(Event::showCongrats, h); }
    static void OnShowCongrats() { Raise(Event::showCongrats); }

    static void AddShowCrackers(const ParticleHandler& h) { Add(Event::showCrackers, h); }
    static void RemoveShowCrackers(const ParticleHandler& h) { Remove(Event::showCrackers, h); }
    static void OnShowCrackers() { Raise(Event::showCrackers); }

    static void AddIncrementWaypointIndex(const Waypoint& h) { Add(Event::incrementWaypointIndex, h); }
    static void RemoveIncrementWaypointIndex(const Waypoint& h) { Remove(Event::incrementWaypointIndex, h); }
    static void OnIncrementWaypointIndex() { Raise(Event::incrementWaypointIndex); }

    /// Registrations in one event's list (for tests and the soak check).
    static size_t HandlerCount(Event e);
    /// The event's name as written in traces ("earnDriftPoints", ...).
    static const char* Name(Event e);
    /// Called on every raise with the event (the flight recorder listens here); null for none.
    static void SetRaiseObserver(void (*observer)(Event, void*), void* context);
    /// Empties every list; test set-up calls it.
    static void Reset();

private:
    static void Add(Event e, const engine::Delegate& h);
    static void Remove(Event e, const engine::Delegate& h);
    static void Raise(Event e);
};

}  // namespace game
