/*
 * Loads and parses a JSON asset, gathering problems in one LoadContext rather than throwing. The
 * constructor stops at the first failed stage, and readable_ and parsed_ record how far it got,
 * which ok() and ErrorText build on.
 */
#include "platform/render/AssetReader.h"

#include "platform/core/Engine.h"
#include "platform/data/ParsedFiles.h"

namespace dt {

AssetReader::AssetReader(const std::string& path) : context_(path, Engine::Current().templates()) {
    std::string text, error;
    if (!Assets::ReadText(path, text, error)) {
        context_.Error(error);
        return;
    }
    // Set before parsing, so that ErrorText reports a syntax error with its path.
    readable_ = true;
    root_ = ParsedFiles::Find(path, text);  // prefetched with the scene
    // The last argument turns exceptions off; bad text gives a discarded value, tested next.
    if (!root_) root_ = std::make_shared<const Json>(Json::parse(text, nullptr, false));
    if (root_->is_discarded()) {
        context_.Error("not valid JSON");
        return;
    }
    if (!root_->is_object()) {
        context_.Error("expected a JSON object");
        return;
    }
    parsed_ = true;
}

void AssetReader::RejectUnknown(const Json& object, std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (found) continue;
        // Pushed so that the error's path ends in the unknown key.
        context_.Push(it.key());
        context_.Error("unknown key");
        context_.Pop();
    }
}

std::string AssetReader::ErrorText() const {
    // A file that cannot be read says so plainly; errors inside it keep their path.
    if (!readable_) return context_.errors().front().message;
    std::string text;
    for (const DataError& e : context_.errors()) text += (text.empty() ? "" : "; ") + e.Text();
    return text;
}

}  // namespace dt
