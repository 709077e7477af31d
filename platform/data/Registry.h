// The scene-data registry. Each component class lists the fields that scene
// data may set and the operations that buttons and clip events may bind:
//
//     void HomePanel::Reflect(Fields<HomePanel>& f) {
//         f.Field("title", &HomePanel::title).Field("delay", &HomePanel::delay)
//          .Op("Play", &HomePanel::Play);
//     }
//     DT_COMPONENT(HomePanel)   // in HomePanel.cpp
//
// Headers need only platform/data/Reflect.h; the .cpp that writes a class's
// Reflect or registers it includes this one.
#pragma once

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace dt {

using Json = nlohmann::json;

// ---- how each kind of value is read, copied and remapped ----------------------

template <class V, class = void>
struct FieldCodec;  // no codec: the type cannot be a field

// Copy and Remap for kinds that plain assignment copies in full and that hold no reference into
// the scene. A codec that derives from this adds only kind and Read; lists, references and records
// write all of them.
template <class V>
struct PlainCodec {
    static void Copy(V& to, const V& from) { to = from; }
    static void Remap(V&, const RefRemap&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool Read(bool& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static bool Read(int& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static bool Read(float& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static bool Read(std::string& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static bool Read(Vec2& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool Read(Vec3& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<Quat> : PlainCodec<Quat> {  // Euler angles in degrees
    // Three numbers in the data, hence the kind Vec3, although the field itself is a quaternion.
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool Read(Quat& v, const Json& j, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {  // [r, g, b(, a)] in 0..1, or "#rrggbb(aa)"
    static constexpr FieldKind kind = FieldKind::Color;
    static bool Read(Color& v, const Json& j, LoadContext&, std::string& err) { return Parse(v, j, err); }
    // The same, with no scene to load into: for any thread.
    static bool Parse(Color& v, const Json& j, std::string& err);
};

// Chosen for any enum that has DT_ENUM_VALUES. The data gives the name, never the number, and the
// match is exact, upper and lower case included. With entries Low and High, "Mid" yields: unknown
// name "Mid"; one of: Low High.
template <NamedEnum E>
struct FieldCodec<E> : PlainCodec<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool Read(E& v, const Json& j, LoadContext&, std::string& err) {
        if (j.is_string()) {
            for (const EnumEntry& e : EnumNames<E>::entries)
                if (j.get_ref<const std::string&>() == e.name) {
                    v = static_cast<E>(e.value);
                    return true;
                }
            err = "unknown name \"" + j.get<std::string>() + "\"; one of:";
            for (const EnumEntry& e : EnumNames<E>::entries) err += std::string(" ") + e.name;
            return false;
        }
        err = "expected the name of a value";
        return false;
    }
};

// Whether a value of the kind can hold a reference that a copy remaps.
template <class V>
struct HoldsReferences : std::false_type {};
template <class T>
struct HoldsReferences<Ref<T>> : std::true_type {};
// A list answers as its element does: a list of Ref<T> is true, a list of int false, and a list of
// lists passes the question further down.
template <class V>
struct HoldsReferences<std::vector<V>> : HoldsReferences<V> {};
// True without a look at the members. For a record with only plain members the remap runs and
// changes nothing.
template <DataRecord R>
struct HoldsReferences<R> : std::true_type {};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr FieldKind kind = FieldKind::List;
    // Reads every element even after a failure, so one load reports all the bad ones, each under
    // its own index. It then returns false with err empty, which tells the caller that the errors
    // are already in ctx.
    static bool Read(std::vector<V>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected a list";
            return false;
        }
        // Without this, resize would keep the old elements, and a record in the list would show
        // old values for members that the data leaves out.
        v.clear();
        v.resize(j.size());  // sized first: deferred references point into it
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.Push(i);
            std::string e;
            if (!FieldCodec<V>::Read(v[i], j[i], ctx, e)) {
                if (!e.empty()) ctx.Error(e);  // an element made of parts reports its own
                ok = false;
            }
            ctx.Pop();
        }
        if (!ok) err.clear();  // already reported per element
        return ok;
    }
    // Element by element through the codec, so that nested lists and records are copied by their
    // own rules.
    static void Copy(std::vector<V>& to, const std::vector<V>& from) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(to[i], from[i]);
    }
    static void Remap(std::vector<V>& v, const RefRemap& r) {
        for (V& x : v) FieldCodec<V>::Remap(x, r);
    }
};

// References to objects and components: a path from the file's top level,
// "Canvas/HomePanel"; null leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = std::is_same_v<T, GameObject> ? FieldKind::Object : FieldKind::Component;
    // True means only that the path is well formed and noted. The reference stays empty until
    // ResolveDeferred runs, and a missing object or component is reported then, not here.
    static bool Read(Ref<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        v = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string()) {
            err = "expected the path of an object, or null";
            return false;
        }
        // The callback writes through this address later, so the field must not move before
        // ResolveDeferred: the component has to stay alive, and a list that holds the reference
        // must not be resized.
        Ref<T>* slot = &v;
        ctx.Defer(j.get_ref<const std::string&>(), [slot](GameObject* o) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = o;
                return "";
            } else {
                // The path names an object; the component is looked up on it by the field's own
                // class. If it is missing, the reference stays empty and the returned text becomes
                // the error.
                T* c = o->GetComponent<T>();
                if (!c) return "\"" + o->Path() + "\" has no " + ClassName();
                *slot = c;
                return "";
            }
        });
        return true;
    }
    static void Copy(Ref<T>& to, const Ref<T>& from) { to = from; }
    // A copied object's reference first points where the original's did; the map gives the one to
    // hold instead.
    static void Remap(Ref<T>& v, const RefRemap& r) { v = r.Map(v); }
    // The name under which T was registered, for the error text. A class that was never
    // registered, such as an abstract base, gets the general wording.
    static std::string ClassName() {
        const ComponentType* t = ComponentTypes::Find(std::type_index(typeid(T)));
        return t ? t->name : "component of the right class";
    }
};

// A template file, loaded once and kept for the whole run.
template <>
struct FieldCodec<TemplateRef> : PlainCodec<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
    static bool Read(TemplateRef& v, const Json& j, LoadContext& ctx, std::string& err);
};

// Other assets (materials, meshes, sprites, controllers…): a path under assets/.
template <class T>
struct FieldCodec<Asset<T>> : PlainCodec<Asset<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    // Cleared first, so null or a failed load leaves the field empty rather than with its former
    // asset. The load gets err to explain a failure.
    static bool Read(Asset<T>& v, const Json& j, LoadContext&, std::string& err) {
        v = {};
        if (j.is_null()) return true;
        if (!j.is_string()) {
            err = "expected the path of a " + std::string(AssetTraits<T>::kind);
            return false;
        }
        v = Assets::Load<T>(j.get_ref<const std::string&>(), err);
        return static_cast<bool>(v);
    }
};

// A plain record: {"type": "Best", "template": "templates/chest/BestPrize.json"}.
template <DataRecord R>
struct FieldCodec<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    // Goes through the keys of the JSON object, not through the members: a member that is absent
    // is never touched and keeps its default, and a misspelt key is noticed. Errors of all members
    // are collected before it returns.
    static bool Read(R& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) {
            err = "expected an object";
            return false;
        }
        bool ok = true;
        for (auto& [key, value] : j.items()) {
            ctx.Push(key);
            bool known = false;
            // Structured bindings are captured through init-captures (clang takes no other way).
            std::apply([&, &key = key, &value = value](const auto&... m) { (ReadMember(m, key, value, v, ctx, known, ok), ...); },
                       RecordMembers<R>::members);
            // None of the ReadMember calls matched the key. The key is still pushed, so the
            // error's path ends in the unknown name itself.
            if (!known) {
                ctx.Error("unknown member; one of:" + MemberNames());
                ok = false;
            }
            ctx.Pop();
        }
        if (!ok) err.clear();  // already reported per member
        return ok;
    }
    // Copies the listed members only; one that is missing from RecordMembers keeps the value that
    // the target already has.
    static void Copy(R& to, const R& from) {
        std::apply([&](const auto&... m) { (CopyMember(m, to, from), ...); }, RecordMembers<R>::members);
    }
    static void Remap(R& v, const RefRemap& r) {
        std::apply([&](const auto&... m) { (RemapMember(m, v, r), ...); }, RecordMembers<R>::members);
    }

private:
    template <class V>
    static void CopyMember(const RecordMember<R, V>& m, R& to, const R& from) {
        FieldCodec<V>::Copy(to.*m.member, from.*m.member);
    }
    template <class V>
    static void RemapMember(const RecordMember<R, V>& m, R& v, const RefRemap& r) {
        FieldCodec<V>::Remap(v.*m.member, r);
    }
    template <class V>
    static void ReadMember(const RecordMember<R, V>& m, const std::string& key, const Json& value, R& v,
                           LoadContext& ctx, bool& known, bool& ok) {
        // Called for every member with the same key. The first match sets known, and the remaining
        // calls then return at once.
        if (known || key != m.name) return;
        known = true;
        std::string e;
        if (!FieldCodec<V>::Read(v.*m.member, value, ctx, e)) {
            // An empty text with a false result comes from a list or record that has reported its
            // own parts; adding it would give an error with no message.
            if (!e.empty()) ctx.Error(e);
            ok = false;
        }
    }
    static std::string MemberNames() {
        std::string names;
        std::apply([&](const auto&... m) { ((names += std::string(" ") + m.name), ...); },
                   RecordMembers<R>::members);
        return names;
    }
};

// ---- the per-class builder ---------------------------------------------------------

template <class T>
class Fields {
public:
    // Keeps a reference, so the type must outlive the builder and must already be at its final
    // place.
    explicit Fields(ComponentType& type) : type_(type) {}

    Fields& Order(int executionOrder) {
        type_.executionOrder = executionOrder;
        return *this;
    }

    // C is deduced apart from T because a pointer to an inherited member has the base class in its
    // type: &HomePanel::x, with x declared in a base, is a V Base::*. The requires clause still
    // refuses members of unrelated classes.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    Fields& Field(const char* name, V C::*member) {
        using Codec = FieldCodec<V>;
        FieldInfo f;
        f.name = name;
        f.kind = Codec::kind;
        f.detail = Detail<V>();
        // The cast is unchecked here and in the functions below. It holds as long as a FieldInfo
        // is used only on components of the type it was added to.
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        f.read = [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
            return Codec::Read(static_cast<T&>(c).*member, j, ctx, err);
        };
        f.copy = [member](Component& to, const Component& from) {
            Codec::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member);
        };
        // Left unset for the kinds that cannot hold references, so test f.remap before calling it.
        if constexpr (HoldsReferences<V>::value)
            f.remap = [member](Component& c, const RefRemap& r) { Codec::Remap(static_cast<T&>(c).*member, r); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // The flag false records that the operation takes no number; the wrapper accepts one all the
    // same and drops it, so callers can use one signature for both forms.
    template <class C>
        requires std::is_base_of_v<C, T>
    Fields& Op(const char* name, void (C::*fn)()) {
        type_.operations.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Fields& Op(const char* name, void (C::*fn)(int)) {
        type_.operations.push_back({name, true, [fn](Component& c, int arg) { (static_cast<T&>(c).*fn)(arg); }});
        return *this;
    }

private:
    template <class V>
    static std::string Detail() {
        // For an Asset<T> this is the kind of asset the field takes. The first test keeps types
        // without an element_type, such as int, out of the second branch, and they get an empty
        // text.
        if constexpr (requires { typename V::element_type; } && requires { AssetTraits<typename V::element_type>::kind; })
            return AssetTraits<typename V::element_type>::kind;
        else
            return "";
    }
    ComponentType& type_;
};

// Whether T (or a class between it and Component) has its own version of a
// per-frame moment. A moment T hides from view is its own.
#define DT_OVERRIDES_MOMENT(Moment)                                                 \
    template <class T>                                                               \
    constexpr bool Overrides##Moment() {                                             \
        if constexpr (requires { &T::Moment; })                                      \
            return !std::is_same_v<decltype(&T::Moment), void (Component::*)()>;     \
        else                                                                         \
            return true;                                                             \
    }
// Works by the type of the member pointer. If a class Panel declares Update, &Panel::Update is a
// void (Panel::*)(), which differs from Component's, so the answer is true. If nothing below
// Component declares it, the lookup finds Component's own and the answer is false. Where the
// pointer cannot be formed, as with a private or overloaded Update, it says true.
DT_OVERRIDES_MOMENT(FixedUpdate)
DT_OVERRIDES_MOMENT(Update)
DT_OVERRIDES_MOMENT(LateUpdate)
#undef DT_OVERRIDES_MOMENT

template <class T>
struct Registrar {
    // Runs while static objects are initialised, before main in an ordinary program, so a Reflect
    // must not count on other static objects being ready.
    explicit Registrar(const char* name) {
        ComponentType type;
        type.name = name;
        type.cppType = std::type_index(typeid(T));
        type.create = []() -> Component* { return new T(); };
        type.hasFixedUpdate = OverridesFixedUpdate<T>();
        type.hasUpdate = OverridesUpdate<T>();
        type.hasLateUpdate = OverridesLateUpdate<T>();
        // The local type has been moved from after this line. Fields and validate are therefore
        // set on the stored one that Add returns.
        ComponentType& added = ComponentTypes::Add(std::move(type));
        Fields<T> fields(added);
        // Reflect is optional: a class without one is registered with no fields or operations and
        // can still be created by name.
        if constexpr (requires { T::Reflect(fields); }) T::Reflect(fields);
        // Validate must be callable on a const component to be noticed. One that is not const is
        // passed over without an error, and validate stays unset.
        if constexpr (requires(const T& t, DataProblems& p) { t.Validate(p); })
            added.validate = [](const Component& c, DataProblems& p) { static_cast<const T&>(c).Validate(p); };
    }
};

// Use it once for a class, in a .cpp. The class name as written becomes the name in scene data, so
// renaming the class breaks files that use it. The name is also pasted into a variable's name, so
// it must be a plain identifier: a qualified one like ui::Panel does not compile.
#define DT_COMPONENT(T) static const ::dt::Registrar<T> dt_registrar_##T(#T)

// Calls a bound operation by its name, "Class.Operation" or "Operation", on the
// first component of obj that has it. False when none has.
bool CallOperation(GameObject& obj, const std::string& name, int arg = 0);

}  // namespace dt
