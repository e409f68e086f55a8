#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

/// dynamic_cast from Component to T, remembered per concrete type: the answer (and the
/// pointer adjustment) for one concrete class never changes, so the lookups that run
/// every frame (GetComponent over an object's components) cost a small table probe
/// instead of walking the class hierarchy. Each thread keeps its own tables.
struct ComponentCast {
    template <class T>
    static T* To(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            if (!c) return nullptr;
            const std::type_info* type = &typeid(*c);
            thread_local Table table;
            std::ptrdiff_t offset = 0;
            if (table.Find(type, offset)) return offset == kNone ? nullptr : Adjust<T>(c, offset);
            T* t = dynamic_cast<T*>(c);
            table.Add(type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNone);
            return t;
        }
    }

private:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    template <class T>
    static T* Adjust(Component* c, std::ptrdiff_t offset) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }

    /// Open addressing over the type_info addresses; when full, casts are just not remembered.
    struct Table {
        static constexpr size_t kSlots = 64;
        const std::type_info* types[kSlots] = {};
        std::ptrdiff_t offsets[kSlots] = {};

        static size_t Slot(const std::type_info* type) {
            return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >>
                                       58);
        }
        bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
            for (size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
                if (types[i] == type) {
                    offset = offsets[i];
                    return true;
                }
                if (!types[i]) return false;
            }
            return false;
        }
        void Add(const std::type_info* type, std::ptrdiff_t offset) {
            for (size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
                if (!types[i]) {
                    types[i] = type;
                    offsets[i] = offset;
                    return;
                }
        }
    };
};

}  // namespace engine
