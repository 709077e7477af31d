/*
 * Gathers errors in a LoadContext, whose pushed keys and indices locate each one, and joins them
 * into one text at the end. Reading continues past a bad value, so callers check ok() when done.
 */
#include "platform/anim/DataReader.h"

#include "platform/data/JsonText.h"

#include <algorithm>

namespace dt {

DataReader::DataReader(std::string file) : scratch_("animation data", false), context_(std::move(file), scratch_) {}

bool DataReader::ParseText(const std::string& file, const std::string& text, Json& out, std::string& error) {
    JsonFault fault;
    if (ParseJsonText(text, out, fault)) return true;
    error = DataError{file, fault.path, fault.message}.Text();
    return false;
}

std::string DataReader::ErrorText() const {
    std::string text;
    for (const DataError& e : context_.errors()) text += (text.empty() ? "" : "; ") + e.Text();
    return text;
}

void DataReader::Error(const char* key, const std::string& message) {
    Push(key);
    Error(message);
    Pop();
}

bool DataReader::ExpectObject(const Json& j, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) {
        Error("expected an object");
        return false;
    }
    // Unknown keys are reported but the result is still true, so the known ones get read as well.
    for (auto& [key, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Error(key.c_str(), "unknown key");
    return true;
}

bool DataReader::ExpectList(const Json& obj, const char* key) {
    // Absent passes as well, so a caller about to index the key must test for it first.
    if (!obj.contains(key)) return true;
    if (obj[key].is_array()) return true;
    Error(key, "expected a list");
    return false;
}

}  // namespace dt
