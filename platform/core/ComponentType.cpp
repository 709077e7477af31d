/*
 * Keeps one list of component types for the whole process, in registration order, and answers
 * lookups by name or C++ type with a linear scan. Add refuses a name already present. Each entry
 * has its own heap allocation, so references and pointers handed out stay valid while the list
 * grows.
 */
#include "platform/core/ComponentType.h"

#include <stdexcept>

namespace dt {

namespace {
std::vector<std::unique_ptr<ComponentType>>& Table() {
    // Built on first use, so a registration that runs during static initialization finds the table
    // ready.
    static std::vector<std::unique_ptr<ComponentType>> table;
    return table;
}
}  // namespace

const FieldInfo* ComponentType::FindField(const std::string& field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view op) const {
    for (const OperationInfo& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

ComponentType& ComponentTypes::Add(ComponentType type) {
    if (Find(type.name)) throw std::logic_error("component class registered twice: " + type.name);
    Table().push_back(std::make_unique<ComponentType>(std::move(type)));
    return *Table().back();
}

const ComponentType* ComponentTypes::Find(const std::string& name) {
    for (auto& t : Table())
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentTypes::Find(std::type_index cppType) {
    for (auto& t : Table())
        if (t->cppType == cppType) return t.get();
    return nullptr;
}

const std::vector<std::unique_ptr<ComponentType>>& ComponentTypes::All() { return Table(); }

}  // namespace dt
