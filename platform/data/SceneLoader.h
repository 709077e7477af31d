// Reads scene files and template files into objects.
//
// A scene file:     {"objects": [OBJECT, …]}
// A template file:  OBJECT
// OBJECT:  {"name": "Door", "tag": "…", "layer": 0, "active": true, "trace": false,
//           "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z] or s,
//           "components": [{"type": "Class", "enabled": true, "field": value, …}],
//           "children": [OBJECT, …]}
// or a copy of a template, with the same keys as changes:
//          {"template": "templates/Door.json", "name": "BackDoor", "components": […]}
// where a listed component changes the copy's component of that class (the
// second entry of a class its second one, and so on), or is added when the
// copy has no more of them. Children nest at most kMaxDepth levels deep.
#pragma once

#include "platform/data/LoadContext.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace dt {

class Scene;
class GameObject;

class SceneLoader {
public:
    static constexpr int kMaxDepth = 256;

    // Builds a scene whose objects wake when it is activated with
    // FinishConstruction(Roots()); null (and errors) when any of its data is bad.
    static std::unique_ptr<Scene> LoadScene(const std::string& name, const std::string& assetPath,
                                            std::vector<DataError>& errors);
    // Same, from text already read.
    static std::unique_ptr<Scene> BuildScene(const std::string& name, const std::string& file,
                                             const std::string& text, std::vector<DataError>& errors);
    // Run with each scene's document before the scene builds: a module with
    // worker threads reads and parses ahead the files the scene names.
    using Prefetch = void (*)(const nlohmann::json& doc);
    static void SetPrefetch(Prefetch prefetch);
    // Builds a template into the (not live) template store.
    static GameObject* LoadTemplateFile(const std::string& assetPath, Scene& store, std::vector<DataError>& errors);
    // Checks a scene or template file on disk (any path); the errors found.
    static std::vector<DataError> ValidateFile(const std::string& path);
    // Same, from text already read; file names the source in errors.
    static std::vector<DataError> ValidateText(const std::string& file, const std::string& text);
};

}  // namespace dt
