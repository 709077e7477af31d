#include "platform/services/ScenePrefetch.h"

#include "platform/data/Assets.h"
#include "platform/data/JsonText.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/Threading.h"
#include "platform/services/WorkerPool.h"

#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

namespace dt {

namespace {
using Json = nlohmann::json;

const bool kRegistered = (SceneLoader::SetPrefetch(&ScenePrefetch::Run), true);

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The JSON files a document names (any string value that is a .json path)
// and not parsed yet: a file parsed before in this engine was read ahead
// with the files it names, so reloads of a scene (every level) read nothing
// twice and find nothing to do. open is a scratch list, kept by the caller.
std::vector<std::string> FilesToParse(const Json& doc, std::vector<const Json*>& open) {
    std::vector<std::string> names;
    open.assign(1, &doc);
    while (!open.empty()) {
        const Json* j = open.back();
        open.pop_back();
        if (j->is_string()) {
            const std::string& text = j->get_ref<const std::string&>();
            if (EndsWith(text, ".json") && !ParsedFiles::Contains(text)) names.push_back(text);
        } else if (j->is_structured()) {
            for (const Json& child : *j) open.push_back(&child);
        }
    }
    return names;
}

// Parses one file into the cache (on a worker); the files it names.
std::vector<std::string> ParseAhead(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::shared_ptr<const Json> doc = ParsedFiles::Find(name, text);
    if (!doc) {
        auto parsed = std::make_shared<Json>();
        JsonFault fault;
        if (!ParseJsonText(text, *parsed, fault)) return {};
        ParsedFiles::Keep(name, std::move(text), parsed);
        doc = std::move(parsed);
    }
    std::vector<const Json*> open;
    return FilesToParse(*doc, open);
}
}  // namespace

void ScenePrefetch::Run(const Json& scene) {
    if (!kHasThreads || !Engine::HasCurrent()) return;
    WorkerPool* pool = Engine::Current().GetSystem<WorkerPool>();
    if (!pool) return;
    static std::vector<const Json*> open;  // on the main thread, where scenes build
    std::vector<std::string> next = FilesToParse(scene, open);
    if (next.empty()) return;
    std::unordered_set<std::string> seen;
    // Round by round: the files named so far, then the files they name.
    while (!next.empty()) {
        std::vector<std::string> round;
        for (std::string& name : next)
            if (seen.insert(name).second) round.push_back(std::move(name));
        std::vector<std::vector<std::string>> found(round.size());
        std::vector<std::shared_ptr<const WorkerPool::Job>> jobs;
        for (size_t i = 0; i < round.size(); ++i) {
            if (ParsedFiles::Contains(round[i])) continue;  // parsed since it was named
            std::string file = Assets::Resolve(round[i]);
            if (file.empty()) continue;
            jobs.push_back(pool->Run([&name = round[i], file, &out = found[i]] { out = ParseAhead(name, file); }));
        }
        for (auto& job : jobs) job->Wait();
        next.clear();
        for (auto& names : found) next.insert(next.end(), names.begin(), names.end());
    }
}

}  // namespace dt
