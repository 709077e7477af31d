#include "platform/data/ParsedFiles.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <unordered_map>

namespace dt {

namespace {
struct Kept {
    struct Parsed {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Parsed> byFile;
};

Kept& Files() {
    static Kept kept;
    return kept;
}
}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::Find(const std::string& file, const std::string& text) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    auto it = kept.byFile.find(file);
    if (it == kept.byFile.end() || it->second.text != text) return nullptr;
    return it->second.doc;
}

bool ParsedFiles::Contains(const std::string& file) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    return kept.byFile.count(file) != 0;
}

void ParsedFiles::Keep(const std::string& file, std::string text, std::shared_ptr<const nlohmann::json> doc) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    kept.byFile[file] = {std::move(text), std::move(doc)};
}

void ParsedFiles::Forget() {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    kept.byFile.clear();
}

}  // namespace dt
