// What the engine knows about a component class: its name, its execution
// order, how to make one, and (filled in by the scene-data registry) the
// fields that scene data may set and the operations it may bind.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace dt {

class Component;
class LoadContext;
class RefRemap;

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Color, Enum, List, Object, Component, Template, Asset, Record
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::string detail;  // class of a component reference, kind of an asset, element of a list
    // Storage of the field inside a component, for tracks that animate it.
    std::function<void*(Component&)> address;
    // Reads scene data; references are resolved later through the context.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& error)> read;
    std::function<void(Component& to, const Component& from)> copy;
    // Empty for a kind that holds no reference: a copy skips it.
    std::function<void(Component&, const RefRemap&)> remap;
};

struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

// A broken game rule found in loaded data: the field and what is wrong.
struct DataProblem {
    std::string field;
    std::string message;
};
using DataProblems = std::vector<DataProblem>;

struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    int executionOrder = 0;
    std::function<Component*()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Checks the game's rules on loaded data (a class's Validate, when it has one).
    std::function<void(const Component&, DataProblems&)> validate;
    // Which per-frame moments the class has its own code for; the scene
    // calls only those.
    bool hasFixedUpdate = true;
    bool hasUpdate = true;
    bool hasLateUpdate = true;

    const FieldInfo* FindField(const std::string& field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
};

// The table of every registered component class.
class ComponentTypes {
public:
    static ComponentType& Add(ComponentType type);
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index cppType);
    static const std::vector<std::unique_ptr<ComponentType>>& All();
};

template <class T>
const ComponentType& TypeOf() {
    static const ComponentType* type = [] {
        const ComponentType* t = ComponentTypes::Find(std::type_index(typeid(T)));
        if (!t) throw std::logic_error(std::string("component class not registered: ") + typeid(T).name());
        return t;
    }();
    return *type;
}

}  // namespace dt
