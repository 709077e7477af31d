// Reads the animation files (controllers and clips): typed values through the
// scene data's codecs, with every error naming the file and the JSON path.
#pragma once

#include "platform/core/Scene.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Registry.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace dt {

class DataReader {
public:
    explicit DataReader(std::string file);

    // Parses the text of file; false, with the error, when it is not JSON.
    static bool ParseText(const std::string& file, const std::string& text, Json& out, std::string& error);

    const std::string& file() const { return context_.file(); }
    LoadContext& context() { return context_; }
    bool ok() const { return context_.ok(); }
    // Every error so far, one after the other.
    std::string ErrorText() const;

    void Push(const std::string& key) { context_.Push(key); }
    void Push(size_t index) { context_.Push(index); }
    void Pop() { context_.Pop(); }
    void Error(const std::string& message) { context_.Error(message); }
    // The error at key of the current value.
    void Error(const char* key, const std::string& message);

    // Reads obj[key] into out when it is there; an error when it is bad, or
    // when it is missing and required.
    template <class V>
    bool Read(const Json& obj, const char* key, V& out, bool required = false) {
        if (!obj.contains(key)) {
            if (required) Error("needs \"" + std::string(key) + "\"");
            return false;
        }
        Push(key);
        std::string err;
        bool read = FieldCodec<V>::Read(out, obj[key], context_, err);
        if (!read && !err.empty()) Error(err);
        Pop();
        return read;
    }
    // False (and an error) unless j is a JSON object; reports keys not allowed.
    bool ExpectObject(const Json& j, std::initializer_list<std::string_view> allowed);
    // False (and an error) unless obj[key], when present, is a list.
    bool ExpectList(const Json& obj, const char* key);

private:
    Scene scratch_;  // the codecs read into a context, which needs a scene; nothing is made in it
    LoadContext context_;
};

}  // namespace dt
