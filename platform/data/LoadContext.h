// What a scene or template file is being read into, and the errors found so
// far. Every error names the file and the JSON path of the bad value.
#pragma once

#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dt {

class Scene;

struct DataError {
    std::string file;
    std::string path;  // JSON pointer, "/objects/2/components/0/speed"
    std::string message;
    std::string Text() const;
};

class LoadContext {
public:
    LoadContext(std::string file, Scene& scene) : file_(std::move(file)), scene_(scene) {}

    const std::string& file() const { return file_; }
    Scene& scene() { return scene_; }

    // JSON path of the value being read.
    void Push(const std::string& key);
    void Push(size_t index);
    void Pop();
    const std::string& Path() const { return path_; }

    void Error(const std::string& message) { errors_.push_back({file_, Path(), message}); }
    void Error(const std::string& path, const std::string& message) { errors_.push_back({file_, path, message}); }
    void AddErrors(const std::vector<DataError>& errors) { errors_.insert(errors_.end(), errors.begin(), errors.end()); }
    const std::vector<DataError>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    // A reference is resolved once every object of the file exists: resolve
    // gets the object at the path and returns an error text or "". The path
    // is a string of the document being read, so it outlives the resolving.
    void Defer(std::string_view objectPath, std::function<std::string(GameObject*)> resolve);
    void ResolveDeferred(const std::vector<GameObject*>& roots);

private:
    struct Pending {
        std::string_view objectPath;
        size_t jsonPathStart, jsonPathLength;  // in pendingJsonPaths_
        std::function<std::string(GameObject*)> resolve;
    };
    std::string file_;
    Scene& scene_;
    std::string path_;           // "/objects/2/components/0"
    std::vector<size_t> marks_;  // its length before each Push
    std::vector<DataError> errors_;
    std::vector<Pending> pending_;
    std::string pendingJsonPaths_;  // one after another: one string, not one each
};

}  // namespace dt
