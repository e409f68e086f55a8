#pragma once
#include <atomic>
#include <memory>
#include <vector>

namespace engine {

/// A call bound to (target object, member function), taking no arguments. Two delegates
/// are equal when both the target and the function are the same.
///
///     auto d = Delegate::Bind<&Car::OnEarnPoints>(this);
class Delegate {
public:
    Delegate() = default;

    template <auto Method, class T>
    static Delegate Bind(T* target) {
        Delegate d;
        d._target = target;
        d._stub = &Stub<T, Method>;
        return d;
    }

    void operator()() const {
        if (_stub) _stub(_target);
    }
    bool operator==(const Delegate& o) const { return _target == o._target && _stub == o._stub; }
    explicit operator bool() const { return _stub != nullptr; }
    const void* Target() const { return _target; }

private:
    template <class T, auto Method>
    static void Stub(void* target) {
        (static_cast<T*>(target)->*Method)();
    }
    void* _target = nullptr;
    void (*_stub)(void*) = nullptr;
};

/// An ordered list of delegates. Add appends (duplicates allowed); Remove drops the last
/// registration equal to the given delegate; Raise calls a snapshot of the list, so a
/// handler that adds or removes handlers affects only later raises. The list is replaced
/// as a whole by compare-and-swap on every change.
class HandlerList {
public:
    using List = std::vector<Delegate>;

    HandlerList() : _list(std::make_shared<const List>()) {}

    void Add(const Delegate& d) {
        auto current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(d);
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    void Remove(const Delegate& d) {
        auto current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            bool found = false;
            for (auto it = next->rbegin(); it != next->rend(); ++it) {
                if (*it == d) {
                    next->erase(std::next(it).base());
                    found = true;
                    break;
                }
            }
            if (!found) return;
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    void Raise() const {
        auto snapshot = _list.load();
        if (snapshot->empty()) return;
        for (const Delegate& d : *snapshot) d();
    }

    size_t Count() const { return _list.load()->size(); }
    void Clear() { _list.store(std::make_shared<const List>()); }

private:
#if defined(_LIBCPP_VERSION)
    // libc++ (the browser build's) has no std::atomic<std::shared_ptr>: the same three
    // operations over the free atomic functions for shared_ptr.
    struct AtomicList {
        explicit AtomicList(std::shared_ptr<const List> p) : ptr(std::move(p)) {}
        std::shared_ptr<const List> load() const { return std::atomic_load(&ptr); }
        void store(std::shared_ptr<const List> p) { std::atomic_store(&ptr, std::move(p)); }
        bool compare_exchange_weak(std::shared_ptr<const List>& expected,
                                   std::shared_ptr<const List> desired) {
            return std::atomic_compare_exchange_weak(&ptr, &expected, std::move(desired));
        }
        std::shared_ptr<const List> ptr;
    };
    AtomicList _list;
#else
    std::atomic<std::shared_ptr<const List> > _list;
#endif
};

}  // namespace engine
