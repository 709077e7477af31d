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

#include <tuple>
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

// ---- plain records: a JSON object, member by member ----------------------------

// One member of a record as scene data names it.
template <class R, class V>
struct RecordMember {
    const char* name;
    V R::*member;
};
template <class R, class V>
RecordMember(const char*, V R::*) -> RecordMember<R, V>;

// Specialised next to the record; members left out of the data keep their defaults:
//
//     template <>
//     struct dt::RecordMembers<PrizePiece> {
//         static constexpr std::tuple members{RecordMember{"type", &PrizePiece::type},
//                                             RecordMember{"template", &PrizePiece::prizeTemplate}};
//     };
template <class R>
struct RecordMembers;

template <class R>
concept DataRecord = requires { RecordMembers<R>::members; };

}  // namespace dt
