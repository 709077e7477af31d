#include "platform/services/ScenePrefetch.h"

#include "platform/data/Assets.h"
#include "platform/data/JsonText.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/PreparedAssets.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/Threading.h"
#include "platform/services/WorkerPool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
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

bool IsJsonFile(const std::string& name) { return EndsWith(name, ".json"); }

bool AnyPreparerWants(const std::string& name) {
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers())
        if (p.wants(name, nullptr)) return true;
    return false;
}

// The names a document holds that the prefetch follows, in the document's
// order: any string value that is a .json path, or that names an asset made
// ahead and not offered or loaded yet. Without parsedToo, only .json paths not
// parsed yet: a file parsed before was read ahead with the names it holds, so
// reloads of a scene (every level) find nothing to do. open is a scratch
// list, kept by the caller.
std::vector<std::string> NamesIn(const Json& doc, std::vector<const Json*>& open, bool parsedToo) {
    std::vector<std::string> names;
    open.assign(1, &doc);
    while (!open.empty()) {
        const Json* j = open.back();
        open.pop_back();
        if (j->is_string()) {
            const std::string& s = j->get_ref<const std::string&>();
            if (IsJsonFile(s) ? parsedToo || !ParsedFiles::Contains(s) : !PreparedAssets::Seen(s) && AnyPreparerWants(s))
                names.push_back(s);
        } else if (j->is_structured()) {
            const size_t first = open.size();
            for (const Json& child : *j) open.push_back(&child);
            std::reverse(open.begin() + static_cast<std::ptrdiff_t>(first), open.end());
        }
    }
    return names;
}

// Parses one file into the cache (on a worker); null when it cannot.
std::shared_ptr<const Json> ParseAhead(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::string text(std::istreambuf_iterator<char>(in), {});
    auto doc = std::make_shared<Json>();
    JsonFault fault;
    if (!ParseJsonText(text, *doc, fault)) return nullptr;
    ParsedFiles::Keep(name, std::move(text), doc);
    return doc;
}

// Queues what the preparers make ahead of name. Queued, not made at once:
// making it on the worker that found the name held back the parsing that the
// build waits on.
void OfferToPreparers(WorkerPool& pool, const std::string& name, const std::string& file,
                      const std::shared_ptr<const Json>& doc) {
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers()) {
        if (!p.wants(name, doc.get())) continue;
        if (auto work = PreparedAssets::Offer(p, name))
            pool.Run([work = std::move(work), file, doc] { PreparedAssets::Run(*work, file, doc); });
    }
}

// One scene's reading ahead, shared by its jobs. Each file is parsed, and
// each asset made ahead queued, as soon as a file naming it has been parsed:
// the build walks the same files depth first and does itself what it reaches
// before the workers, so waiting for a whole depth before the next left it
// half the files.
struct ReadAhead {
    ReadAhead(WorkerPool& pool, std::string assetsDir) : pool(pool), assetsDir(std::move(assetsDir)) {}

    WorkerPool& pool;
    const std::string assetsDir;
    std::mutex mutex;
    std::unordered_set<std::string> seen;  // under mutex
};

void Follow(const std::shared_ptr<ReadAhead>& ahead, std::vector<std::string>& names);

// A file's document, parsed here or by the build: what it names is followed.
void FollowDocument(const std::shared_ptr<ReadAhead>& ahead, const std::string& name, const std::string& file,
                    const std::shared_ptr<const Json>& doc) {
    OfferToPreparers(ahead->pool, name, file, doc);
    std::vector<const Json*> open;
    std::vector<std::string> named = NamesIn(*doc, open, true);
    Follow(ahead, named);
}

// The names new to this read-ahead: each JSON file parsed by a job of its
// own, each asset made ahead queued.
void Follow(const std::shared_ptr<ReadAhead>& ahead, std::vector<std::string>& names) {
    for (std::string& name : names) {
        {
            std::lock_guard lock(ahead->mutex);
            if (!ahead->seen.insert(name).second) continue;
        }
        std::string file = Assets::Resolve(name, ahead->assetsDir);
        if (file.empty()) continue;
        if (!IsJsonFile(name)) {
            OfferToPreparers(ahead->pool, name, file, nullptr);
            continue;
        }
        // Null when parsed or expected since it was named.
        std::shared_ptr<ParsedFiles::Expected> parse = ParsedFiles::Expect(name);
        if (!parse) {
            // The build reached it first: what it names is still to follow.
            if (std::shared_ptr<const Json> doc = ParsedFiles::Document(name)) FollowDocument(ahead, name, file, doc);
            continue;
        }
        ahead->pool.Run([ahead, name = std::move(name), file = std::move(file), parse = std::move(parse)] {
            // A file the build took over is parsed here too, for the files it names.
            ParsedFiles::Begin(*parse);
            std::shared_ptr<const Json> doc = ParseAhead(name, file);
            ParsedFiles::Finish(*parse);
            if (doc) FollowDocument(ahead, name, file, doc);
        });
    }
}
}  // namespace

void ScenePrefetch::Run(const Json& scene) {
    if (!kHasThreads || !Engine::HasCurrent()) return;
    WorkerPool* pool = Engine::Current().GetSystem<WorkerPool>();
    if (!pool) return;
    static std::vector<const Json*> open;  // on the main thread, where scenes build
    std::vector<std::string> names = NamesIn(scene, open, false);
    if (names.empty()) return;
    auto ahead = std::make_shared<ReadAhead>(*pool, Engine::Current().assetsDir());
    pool->Run([ahead, names = std::move(names)]() mutable { Follow(ahead, names); });
}

}  // namespace dt
