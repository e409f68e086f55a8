#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

/// A tween's completion action: any callable taking no arguments, moved in. Callables up to
/// 64 bytes (the game's capture a few object handles) live inside, so starting a tween with
/// an action allocates nothing; larger ones go to the heap.
class TweenAction {
public:
    TweenAction() = default;
    TweenAction(std::nullptr_t) {}  // NOLINT: "no action" reads naturally
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenAction> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_v<std::decay_t<F>&>>>
    TweenAction(F&& f) {  // NOLINT: a lambda converts as it would to std::function
        using T = std::decay_t<F>;
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>) {
            if (!f) return;
        } else if constexpr (std::is_constructible_v<bool, const T&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function is no action
        }
        if constexpr (Fits<T>()) {
            new (_storage) T(std::forward<F>(f));
            _ops = &kInline<T>;
        } else {
            *reinterpret_cast<T**>(_storage) = new T(std::forward<F>(f));
            _ops = &kHeap<T>;
        }
    }
    TweenAction(TweenAction&& o) noexcept { Take(o); }
    TweenAction& operator=(TweenAction&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    TweenAction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    TweenAction(const TweenAction&) = delete;
    TweenAction& operator=(const TweenAction&) = delete;
    ~TweenAction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    void operator()() { _ops->call(_storage); }

private:
    static constexpr size_t kSize = 64;
    struct Ops {
        void (*call)(void* storage);
        void (*move)(void* from, void* to);  // leaves `from` destroyed
        void (*destroy)(void* storage);
    };
    template <class T>
    static constexpr bool Fits() {
        return sizeof(T) <= kSize && alignof(T) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<T>;
    }
    template <class T>
    static constexpr Ops kInline = {
        [](void* s) { (*std::launder(reinterpret_cast<T*>(s)))(); },
        [](void* from, void* to) {
            T* f = std::launder(reinterpret_cast<T*>(from));
            new (to) T(std::move(*f));
            f->~T();
        },
        [](void* s) { std::launder(reinterpret_cast<T*>(s))->~T(); },
    };
    template <class T>
    static constexpr Ops kHeap = {
        [](void* s) { (**reinterpret_cast<T**>(s))(); },
        [](void* from, void* to) { *reinterpret_cast<T**>(to) = *reinterpret_cast<T**>(from); },
        [](void* s) { delete *reinterpret_cast<T**>(s); },
    };

    void Take(TweenAction& o) noexcept {
        if (!o._ops) return;
        o._ops->move(o._storage, _storage);
        _ops = o._ops;
        o._ops = nullptr;
    }
    void Reset() {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[kSize];
    const Ops* _ops = nullptr;
};

}  // namespace engine
