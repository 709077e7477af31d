// What a component's header needs to say what scene data may set and bind:
// the per-class builder Fields<T>, declared only (a class's Reflect is
// written in its .cpp, which includes platform/data/Registry.h), the kinds
// of value a field may hold (vectors, quaternions and colours, Asset<T>,
// TemplateRef), DataProblems for a class's Validate, and the names scene
// data gives the values of an enum (DT_ENUM_VALUES).
#pragma once

#include "platform/core/ComponentType.h"
#include "platform/data/Assets.h"
#include "platform/math/Math.h"

#include <type_traits>

namespace dt {

template <class T>
class Fields;

// ---- enums: names in scene data ------------------------------------------------

struct EnumEntry {
    const char* name;
    int value;
};

// Specialised through DT_ENUM_VALUES, next to the enum.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

template <NamedEnum E>
const char* EnumName(E value) {
    for (const EnumEntry& e : EnumNames<E>::entries)
        if (e.value == static_cast<int>(value)) return e.name;
    return "";
}

#define DT_ENUM_VALUES(E, ...)                                  \
    template <>                                                 \
    struct dt::EnumNames<E> {                                   \
        static constexpr ::dt::EnumEntry entries[] = {__VA_ARGS__}; \
    }

}  // namespace dt
