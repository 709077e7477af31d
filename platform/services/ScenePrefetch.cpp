#include "platform/services/ScenePrefetch.h"

#include "platform/data/Assets.h"
#include "platform/data/JsonText.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/PreparedAssets.h"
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

bool IsJsonFile(const std::string& name) { return EndsWith(name, ".json"); }

bool AnyPreparerWants(const std::string& name) {
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers())
        if (p.wants(name, nullptr)) return true;
    return false;
}

// The names a document holds that the prefetch follows and that are new to
// this engine: any string value that is a .json path not parsed yet, or that
// names an asset made ahead and not offered or loaded yet. A file parsed
// before was read ahead with the names it holds, so reloads of a scene
// (every level) find nothing to do. open is a scratch list, kept by the caller.
std::vector<std::string> NewNames(const Json& doc, std::vector<const Json*>& open) {
    std::vector<std::string> names;
    open.assign(1, &doc);
    while (!open.empty()) {
        const Json* j = open.back();
        open.pop_back();
        if (j->is_string()) {
            const std::string& s = j->get_ref<const std::string&>();
            if (IsJsonFile(s) ? !ParsedFiles::Contains(s) : !PreparedAssets::Seen(s) && AnyPreparerWants(s))
                names.push_back(s);
        } else if (j->is_structured()) {
            for (const Json& child : *j) open.push_back(&child);
        }
    }
    return names;
}

struct Parsed {
    std::shared_ptr<const Json> doc;
    std::vector<std::string> names;  // that it holds
};

// Parses one file into the cache (on a worker).
Parsed ParseAhead(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(std::istreambuf_iterator<char>(in), {});
    auto doc = std::make_shared<Json>();
    JsonFault fault;
    if (!ParseJsonText(text, *doc, fault)) return {};
    ParsedFiles::Keep(name, std::move(text), doc);
    std::vector<const Json*> open;
    return {doc, NewNames(*doc, open)};
}

struct Offer {
    std::shared_ptr<PreparedAssets::Work> work;
    std::string file;
    std::shared_ptr<const Json> doc;
};

void OfferToPreparers(const std::string& name, const std::string& file, const std::shared_ptr<const Json>& doc,
                      std::vector<Offer>& offers) {
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers()) {
        if (!p.wants(name, doc.get())) continue;
        if (auto work = PreparedAssets::Offer(p, name)) offers.push_back({std::move(work), file, doc});
    }
}

// On a worker, while the scene builds: round by round, the files named so
// far, then the files they name; then what is made ahead of them.
void ReadAhead(WorkerPool& pool, const std::string& assetsDir, std::vector<std::string> next) {
    std::unordered_set<std::string> seen;
    std::vector<Offer> offers;
    while (!next.empty()) {
        std::vector<std::string> round;
        for (std::string& name : next)
            if (seen.insert(name).second) round.push_back(std::move(name));
        std::vector<std::string> files(round.size());
        std::vector<Parsed> found(round.size());
        std::vector<std::shared_ptr<const WorkerPool::Job>> jobs;
        for (size_t i = 0; i < round.size(); ++i) {
            files[i] = Assets::Resolve(round[i], assetsDir);
            if (files[i].empty()) continue;
            if (!IsJsonFile(round[i])) {
                OfferToPreparers(round[i], files[i], nullptr, offers);
                continue;
            }
            // Null when parsed or expected since it was named.
            std::shared_ptr<ParsedFiles::Expected> parse = ParsedFiles::Expect(round[i]);
            if (!parse) continue;
            jobs.push_back(pool.Run([&name = round[i], &file = files[i], parse, &out = found[i]] {
                if (ParsedFiles::Begin(*parse)) out = ParseAhead(name, file);
                ParsedFiles::Finish(*parse);
            }));
        }
        for (auto& job : jobs) pool.WaitHelping(*job);
        next.clear();
        for (size_t i = 0; i < round.size(); ++i) {
            if (!found[i].doc) continue;
            OfferToPreparers(round[i], files[i], found[i].doc, offers);
            next.insert(next.end(), found[i].names.begin(), found[i].names.end());
        }
    }
    for (Offer& offer : offers)
        pool.Run([offer = std::move(offer)] { PreparedAssets::Run(*offer.work, offer.file, offer.doc); });
}
}  // namespace

void ScenePrefetch::Run(const Json& scene) {
    if (!kHasThreads || !Engine::HasCurrent()) return;
    WorkerPool* pool = Engine::Current().GetSystem<WorkerPool>();
    if (!pool) return;
    static std::vector<const Json*> open;  // on the main thread, where scenes build
    std::vector<std::string> names = NewNames(scene, open);
    if (names.empty()) return;
    pool->Run([pool, assetsDir = Engine::Current().assetsDir(), names = std::move(names)]() mutable {
        ReadAhead(*pool, assetsDir, std::move(names));
    });
}

}  // namespace dt
