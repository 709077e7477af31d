// Reads the JSON files of render assets (materials, meshes) with the same
// value formats and error texts as scene data: every error names the file and
// the JSON path of the bad value.
#pragma once

#include "platform/data/Registry.h"

#include <memory>
#include <string>

namespace dt {

class AssetReader {
public:
    // Parses the asset file at path (under assets/); false with the error when
    // it cannot be read or is not a JSON object.
    explicit AssetReader(const std::string& path);
    bool ok() const { return context_.ok() && parsed_; }
    const Json& root() const { return *root_; }

    // Reads root()[key] into value when present; a bad value is an error.
    template <class V>
    void Read(const Json& object, const char* key, V& value) {
        auto it = object.find(key);
        if (it == object.end()) return;
        context_.Push(key);
        std::string error;
        if (!FieldCodec<V>::Read(value, *it, context_, error)) context_.Error(error);
        context_.Pop();
    }
    template <class V>
    void Read(const char* key, V& value) {
        Read(*root_, key, value);
    }
    // Names keys of object that are none of known, so typos do not pass silently.
    void RejectUnknown(const Json& object, std::initializer_list<const char*> known);

    LoadContext& context() { return context_; }
    // Every error, joined: the text that an asset load hands back.
    std::string ErrorText() const;

private:
    LoadContext context_;
    std::shared_ptr<const Json> root_ = std::make_shared<const Json>();
    bool readable_ = false;
    bool parsed_ = false;
};

}  // namespace dt
