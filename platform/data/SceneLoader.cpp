/*
 * Turns the JSON text of a scene or template into objects of a Scene, or into errors that carry
 * their JSON paths. A Builder walks the document recursively and reports to a shared LoadContext,
 * whose path is pushed and popped around nested values. Most bad data does not stop the walk, so
 * one pass can report several errors. BuildObjects sets the order: read the objects, resolve
 * deferred references, then run the components' own rules if nothing has failed. Loading reuses
 * documents held by ParsedFiles, while validation parses afresh and builds into a scratch scene.
 */
#include "platform/data/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonText.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/Registry.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace dt {

namespace {

const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "trace",   "position",
                                   "rotation", "scale",   "components", "children", "template"};

class Builder {
public:
    Builder(LoadContext& ctx) : ctx_(ctx) {}

    // Returns null only when j is not an object or its template cannot be had. Other errors are
    // recorded and the object is still built, so a result that is not null does not mean the data
    // was good; callers check ctx_.ok().
    GameObject* ReadObject(const Json& j, Transform* parent, int depth = 0) {
        if (!j.is_object()) {
            ctx_.Error("expected an object");
            return nullptr;
        }
        for (auto& [key, value] : j.items())
            if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&key = key](const char* k) { return key == k; }) ==
                std::end(kObjectKeys)) {
                ctx_.Push(key);
                ctx_.Error("unknown key");
                ctx_.Pop();
            }
        GameObject* o = nullptr;
        bool isCopy = j.contains("template");
        if (isCopy) {
            ctx_.Push("template");
            std::string err;
            if (!j["template"].is_string()) {
                ctx_.Error("expected the path of a template file");
            } else {
                TemplateRef t = Assets::LoadTemplate(j["template"].get_ref<const std::string&>(), err);
                if (!t)
                    ctx_.Error(err);
                else
                    o = ctx_.scene().Copy(*t, parent, false);
            }
            ctx_.Pop();
            // The path is popped before this return, so the caller's pushes and pops stay paired.
            if (!o) return nullptr;
        } else {
            // A missing name is an error, yet the object is made under this placeholder so that
            // its other keys and children are checked too.
            std::string name = "Object";
            if (j.contains("name"))
                Read(j, "name", name);
            else
                ctx_.Error("every object needs a \"name\"");
            o = ctx_.scene().CreateObject(name, parent);
        }
        // A new object got its name when it was created; a copy starts with the template's name
        // and changes it only if the key is there.
        if (isCopy) Read(j, "name", o->name);
        if (o->name.find('/') != std::string::npos) {
            ctx_.Push("name");
            ctx_.Error("an object's name may not hold '/'");
            ctx_.Pop();
        }
        Read(j, "tag", o->tag);
        // The temporaries here and below start from the object's present values, and the setters
        // run only when Read succeeds, so a copy keeps what the template set for keys that are
        // absent.
        int layer = o->layer();
        if (Read(j, "layer", layer)) {
            if (layer < 0 || layer > 31) {
                ctx_.Push("layer");
                ctx_.Error("layer must be 0 to 31");
                ctx_.Pop();
            }
            o->SetLayer(layer);
        }
        bool active = o->activeSelf();
        if (Read(j, "active", active)) o->SetActive(active);
        Read(j, "trace", o->traced);
        Vec3 p = o->transform().localPosition();
        if (Read(j, "position", p)) o->transform().SetLocalPosition(p);
        Quat q = o->transform().localRotation();
        if (Read(j, "rotation", q)) o->transform().SetLocalRotation(q);
        if (j.contains("scale")) {
            ctx_.Push("scale");
            Vec3 s(1.0f);
            std::string err;
            bool ok;
            // A single number scales all three axes alike: 2 becomes (2, 2, 2).
            if (j["scale"].is_number()) {
                float uniform = 1.0f;
                ok = FieldCodec<float>::Read(uniform, j["scale"], ctx_, err);
                if (ok) s = Vec3(uniform);
            } else {
                ok = FieldCodec<Vec3>::Read(s, j["scale"], ctx_, err);
            }
            if (!ok) ctx_.Error(err);
            o->transform().SetLocalScale(s);
            ctx_.Pop();
        }
        if (j.contains("components")) ReadComponents(j["components"], *o, isCopy);
        if (j.contains("children")) {
            ctx_.Push("children");
            const Json& kids = j["children"];
            if (!kids.is_array()) {
                // A root has depth 0, so an object at depth 256 may still exist but may not have
                // children of its own. An empty list passes there, since it adds no level.
                ctx_.Error("expected a list of objects");
            } else if (depth >= SceneLoader::kMaxDepth && !kids.empty()) {
                ctx_.Error("children nested deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");
            } else {
                for (size_t i = 0; i < kids.size(); ++i) {
                    ctx_.Push(i);
                    // The result can be ignored: a child that could not be made has left its error
                    // in ctx_, and its siblings are still read.
                    ReadObject(kids[i], &o->transform(), depth + 1);
                    ctx_.Pop();
                }
            }
            ctx_.Pop();
        }
        return o;
    }

private:
    // True only if the key is present and its value was read. An absent key leaves out untouched
    // and is no error, which makes keys optional unless the caller tests for them first.
    template <class V>
    bool Read(const Json& j, const char* key, V& out) {
        if (!j.contains(key)) return false;
        ctx_.Push(key);
        std::string err;
        bool ok = FieldCodec<V>::Read(out, j[key], ctx_, err);
        if (!ok && !err.empty()) ctx_.Error(err);
        ctx_.Pop();
        return ok;
    }

    void ReadComponents(const Json& list, GameObject& o, bool isCopy) {
        ctx_.Push("components");
        if (!list.is_array()) {
            ctx_.Error("expected a list of components");
            ctx_.Pop();
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            ctx_.Push(i);
            ReadComponent(list[i], o, isCopy);
            ctx_.Pop();
        }
        ctx_.Pop();
    }

    void ReadComponent(const Json& j, GameObject& o, bool isCopy) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            ctx_.Error("expected {\"type\": \"ClassName\", …}");
            return;
        }
        const std::string& typeName = j["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type) {
            ctx_.Push("type");
            ctx_.Error("unknown component class \"" + typeName + "\"");
            ctx_.Pop();
            return;
        }
        // In a copy, the n-th entry of a class sets the template's n-th
        // component of that class; one read already is never read again,
        // which would move lists that queued references point into.
        Component* c = nullptr;
        // If a template has two components of a class and the copy lists three entries of it, the
        // first two entries change those two and the third falls through to AddComponent.
        if (isCopy)
            for (auto& existing : o.components())
                if (&existing->type() == type && !WasRead(*existing)) {
                    c = existing.get();
                    break;
                }
        if (!c) c = o.AddComponent(*type);
        // The path is only needed for a class that checks its rules.
        made_.push_back({c, madePaths_.size(), type->validate ? ctx_.Path().size() : 0});
        if (type->validate) madePaths_ += ctx_.Path();
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            ctx_.Push(key);
            // Handled ahead of the field lookup, so a class's own field called "enabled" would not
            // be reached from JSON.
            if (key == "enabled") {
                if (value.is_boolean())
                    c->SetEnabled(value.get<bool>());
                else
                    ctx_.Error("expected true or false");
            } else if (const FieldInfo* f = type->FindField(key)) {
                std::string err;
                if (!f->read(*c, value, ctx_, err) && !err.empty()) ctx_.Error(err);
            } else {
                ctx_.Error("unknown field of " + typeName);
            }
            ctx_.Pop();
        }
    }

    // Compares addresses, not classes, so two components of one class on the same object are told
    // apart.
    bool WasRead(const Component& c) const {
        return std::any_of(made_.begin(), made_.end(), [&](const Made& m) { return m.component == &c; });
    }

    LoadContext& ctx_;

public:
    // Components read, with their JSON paths, for the rule checks after loading.
    struct Made {
        Component* component;
        size_t pathStart, pathLength;  // in madePaths_
        // The view points into paths and holds only while that string is unchanged. It is built
        // from offsets because madePaths_ may move its characters as it grows.
        std::string_view Path(const std::string& paths) const { return std::string_view(paths).substr(pathStart, pathLength); }
    };
    std::vector<Made> made_;
    std::string madePaths_;  // one after another: one string, not one each
};

// The walk has ended by now, so each error gets its path from the stored text instead of the
// context's pushed keys. A problem with field "speed" is reported at the component's path plus
// "/speed"; one with no field, at the component itself.
void CheckRules(const Builder& b, LoadContext& ctx) {
    for (const Builder::Made& m : b.made_) {
        Component* c = m.component;
        if (!c->type().validate) continue;
        DataProblems problems;
        c->type().validate(*c, problems);
        if (problems.empty()) continue;
        const std::string path(m.Path(b.madePaths_));
        for (auto& p : problems) ctx.Error(path + (p.field.empty() ? "" : "/" + p.field), p.message);
    }
}

bool ParseJson(const std::string& file, const std::string& text, Json& out, std::vector<DataError>& errors) {
    JsonFault fault;
    if (ParseJsonText(text, out, fault)) return true;
    errors.push_back({file, fault.path, fault.message});
    return false;
}

// The document of a scene or template file, parsed before when its text is
// unchanged.
std::shared_ptr<const Json> ParsedDoc(const std::string& file, const std::string& text,
                                      std::vector<DataError>& errors) {
    if (auto doc = ParsedFiles::Find(file, text)) return doc;
    auto doc = std::make_shared<Json>();
    if (!ParseJson(file, text, *doc, errors)) return nullptr;
    // Only a document that parsed is kept, so bad text is parsed and reported again on the next
    // call.
    ParsedFiles::Keep(file, text, doc);
    return doc;
}

// Holds the one hook shared by all scene builds; it is null until SetPrefetch is called, and
// setting null turns prefetching off.
SceneLoader::Prefetch& PrefetchHook() {
    static SceneLoader::Prefetch prefetch = nullptr;
    return prefetch;
}

// Reads the objects of doc into scene; the roots made, or none on errors.
std::vector<GameObject*> BuildObjects(const Json& doc, bool isScene, LoadContext& ctx) {
    Builder b(ctx);
    std::vector<GameObject*> roots;
    if (isScene) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            ctx.Error("a scene file is {\"objects\": [ … ]}");
            return {};
        }
        for (auto& [key, value] : doc.items())
            if (key != "objects") {
                ctx.Push(key);
                ctx.Error("unknown key");
                ctx.Pop();
            }
        ctx.Push("objects");
        const Json& list = doc["objects"];
        for (size_t i = 0; i < list.size(); ++i) {
            ctx.Push(i);
            // Objects that could not be made are left out, so roots holds no null pointers.
            if (GameObject* o = b.ReadObject(list[i], nullptr)) roots.push_back(o);
            ctx.Pop();
        }
        ctx.Pop();
    } else if (GameObject* o = b.ReadObject(doc, nullptr)) {
        roots.push_back(o);
    }
    // References wait until all objects of the document have been read, so they can be resolved
    // whatever the order in the file. The rules come last and only without errors, so they do not
    // judge half-read components.
    ctx.ResolveDeferred(roots);
    if (ctx.ok()) CheckRules(b, ctx);
    // Roots made before or despite an error are returned as well. Callers must test ctx.ok(), and
    // LoadTemplateFile needs the list to remove them from its store.
    return roots;
}

// The store outlives a failed load, so its objects must be taken out by hand; the flush carries
// out the destruction now instead of leaving it queued.
void DiscardRoots(Scene& scene, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) scene.Destroy(*r);
    scene.FlushDestroyed();
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::BuildScene(const std::string& name, const std::string& file,
                                               const std::string& text, std::vector<DataError>& errors) {
    std::shared_ptr<const Json> doc = ParsedDoc(file, text, errors);
    if (!doc) return nullptr;
    // Runs after parsing and before any object is read, so files fetched ahead can be ready when
    // the Builder asks for them.
    if (PrefetchHook()) PrefetchHook()(*doc);
    auto scene = std::make_unique<Scene>(name);
    LoadContext ctx(file, *scene);
    std::vector<GameObject*> roots = BuildObjects(*doc, true, ctx);
    if (!ctx.ok()) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        // The partly built scene is freed here with its unique_ptr, so no roots need discarding.
        return nullptr;
    }
    return scene;
}

void SceneLoader::SetPrefetch(Prefetch prefetch) { PrefetchHook() = prefetch; }

std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& name, const std::string& assetPath,
                                              std::vector<DataError>& errors) {
    std::string text, err;
    if (!Assets::ReadText(assetPath, text, err)) {
        errors.push_back({assetPath, "", err});
        return nullptr;
    }
    return BuildScene(name, assetPath, text, errors);
}

GameObject* SceneLoader::LoadTemplateFile(const std::string& assetPath, Scene& store, std::vector<DataError>& errors) {
    std::string text, err;
    if (!Assets::ReadText(assetPath, text, err)) {
        errors.push_back({assetPath, "", err});
        return nullptr;
    }
    std::shared_ptr<const Json> doc = ParsedDoc(assetPath, text, errors);
    if (!doc) return nullptr;
    LoadContext ctx(assetPath, store);
    std::vector<GameObject*> roots = BuildObjects(*doc, false, ctx);
    if (!ctx.ok() || roots.empty()) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        DiscardRoots(store, roots);
        return nullptr;
    }
    // A template document gives exactly one root. Its construction is finished here, whereas
    // BuildScene leaves that step to whoever activates the scene.
    store.FinishConstruction(*roots.front());
    return roots.front();
}

// Opens the path directly instead of going through Assets. An empty result means that no errors
// were found.
std::vector<DataError> SceneLoader::ValidateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{path, "", "cannot open the file"}};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ValidateText(path, ss.str());
}

std::vector<DataError> SceneLoader::ValidateText(const std::string& file, const std::string& text) {
    std::vector<DataError> errors;
    Json doc;
    if (!ParseJson(file, text, doc, errors)) return errors;
    Scene scratch("validate", false);
    LoadContext ctx(file, scratch);
    // The content decides the kind: an object with an "objects" key is checked as a scene,
    // anything else as a template. So {"name": "Door"} is read as a single object.
    bool isScene = doc.is_object() && doc.contains("objects");
    BuildObjects(doc, isScene, ctx);
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return errors;
}

}  // namespace dt
