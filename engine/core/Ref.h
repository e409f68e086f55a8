#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/LifeToken.h"

namespace engine {

class GameObject;
class Component;
const LifeTokenPtr& TokenOf(const GameObject* object);
const LifeTokenPtr& TokenOf(const Component* component);

/// A reference to an object or component that reads as empty once its object has
/// been destroyed, never as a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _token = TokenOf(p);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _token(other.Token()) {}

    /// The pointer, or null when empty or destroyed.
    T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* Raw() const { return _ptr; }
    const LifeTokenPtr& Token() const { return _token; }

private:
    T* _ptr = nullptr;
    LifeTokenPtr _token;
};

}  // namespace engine
