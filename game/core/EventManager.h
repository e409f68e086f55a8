#pragma once
#include <cstddef>

#include "engine/core/Delegate.h"

/// The game's events, one row each, in their fixed order: the only place an event is
/// declared. The columns are the event (its enumerator, and its name in traces), the word
/// its Add and Remove carry, its handler kind, and its raise method, which names the event
/// in its own way. EventManager expands the rows into the enum, the names, the handler
/// lists and each event's Add, Remove and raise. A new event is a new row; its raisers
/// call the raise method and its subscribers the Add and Remove.
#define GAME_EVENTS(X)                                                                    \
    X(earnDriftPoints, EarnDriftPoints, BonusHandler, OnEarnPoints)                       \
    X(updateDriftPointsUI, UpdateDriftPointsUI, BonusHandler, OnUpdateDriftPointsUI)      \
    X(disableDdriftPointsUI, DisableDdriftPointsUI, BonusHandler, OnDisableDriftPointsUI) \
    X(gainSpeed, GainSpeed, BonusHandler, OnGainSpeed)                                    \
    X(ungainSpeed, UngainSpeed, BonusHandler, OnUngainSpeed)                              \
    X(showFinishDialog, ShowFinishDialog, DialogHandler, OnShowFinishDialog)              \
    X(showLoseDialog, ShowLoseDialog, DialogHandler, OnShowLoseDialog)                    \
    X(showCongrats, ShowCongrats, DialogHandler, OnShowCongrats)                          \
    X(showCrackers, ShowCrackers, ParticleHandler, OnShowCrackers)                        \
    X(incrementWaypointIndex, IncrementWaypointIndex, Waypoint, OnIncrementWaypointIndex)

namespace game {

/// The static hub of the game's events (the rows of GAME_EVENTS). Handlers are bound to
/// (object, member function); every event carries no data. For each event there is an Add
/// and a Remove (the last registration equal to the handler) and a raise method that calls
/// a snapshot of the list in registration order. Lists live for the whole run.
class EventManager {
public:
    using BonusHandler = engine::Delegate;     ///< drift points and speed
    using DialogHandler = engine::Delegate;    ///< screens
    using ParticleHandler = engine::Delegate;  ///< finish confetti
    using Waypoint = engine::Delegate;         ///< track progress

    /// The events in their fixed order; names as raised in traces.
    enum class Event {
#define GAME_EVENT_ENUMERATOR(event, Word, Kind, raise) event,
        GAME_EVENTS(GAME_EVENT_ENUMERATOR) Count
#undef GAME_EVENT_ENUMERATOR
    };
    static constexpr int kEventCount = static_cast<int>(Event::Count);

    // AddWord(const Kind&), RemoveWord(const Kind&) and raise() for every event.
#define GAME_EVENT_METHODS(event, Word, Kind, raise) \
    static void Add##Word(const Kind& h) {           \
        Add(Event::event, h);                        \
    }                                                \
    static void Remove##Word(const Kind& h) {        \
        Remove(Event::event, h);                     \
    }                                                \
    static void raise() {                            \
        Raise(Event::event);                         \
    }
    GAME_EVENTS(GAME_EVENT_METHODS)
#undef GAME_EVENT_METHODS

    /// Registrations in one event's list (for tests and the soak check).
    static size_t HandlerCount(Event e);
    /// The event's name as written in traces ("earnDriftPoints", ...); "" for no event.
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
