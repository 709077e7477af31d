/*
 * Hands assets made on workers over to the load that needs them, one Work per kind and name. Offer
 * enters the work in the table, Run makes the asset, and TakeAny removes the entry and returns the
 * result. Run and TakeAny compete for the state kWaiting in one atomic step: if Run wins, TakeAny
 * waits for kMade; if TakeAny wins, Run returns without making anything.
 */
#include "platform/data/PreparedAssets.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace dt {

class PreparedAssets::Work {
public:
    enum State { kWaiting, kMaking, kMade, kTakenBack };

    Work(const Preparer& preparer, std::string name) : preparer(preparer), name(std::move(name)) {}

    const Preparer preparer;
    const std::string name;
    std::atomic<int> state{kWaiting};
    std::shared_ptr<void> result;
    std::mutex mutex;
    std::condition_variable made;
};

namespace {
struct Offered {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<PreparedAssets::Work>> byKey;  // "kind:name"
    std::unordered_set<std::string> asked;  // loaded (or tried) once already: never made ahead again
    std::unordered_set<std::string> seen;   // names offered or asked for, of any kind
};

Offered& Store() {
    static Offered offered;
    return offered;
}

// Built at the first call, so a module may register from the constructor of a static object,
// whatever order the files are initialised in.
std::vector<PreparedAssets::Preparer>& Registered() {
    static std::vector<PreparedAssets::Preparer> preparers;
    return preparers;
}

std::string KeyOf(const char* kind, const std::string& name) { return std::string(kind) + ":" + name; }
}  // namespace

void PreparedAssets::Register(const Preparer& preparer) { Registered().push_back(preparer); }

const std::vector<PreparedAssets::Preparer>& PreparedAssets::Preparers() { return Registered(); }

std::shared_ptr<PreparedAssets::Work> PreparedAssets::Offer(const Preparer& preparer, const std::string& name) {
    std::string key = KeyOf(preparer.kind, name);
    Offered& offered = Store();
    std::lock_guard lock(offered.mutex);
    offered.seen.insert(name);
    // Once a load has asked for the key, work made ahead would come too late, so none is handed
    // out until Forget.
    if (offered.asked.count(key)) return nullptr;
    auto [it, added] = offered.byKey.try_emplace(std::move(key));
    if (!added) return nullptr;
    it->second = std::make_shared<Work>(preparer, name);
    return it->second;
}

void PreparedAssets::Run(Work& work, const std::string& file, std::shared_ptr<const nlohmann::json> doc) {
    int waiting = Work::kWaiting;
    if (!work.state.compare_exchange_strong(waiting, Work::kMaking)) return;  // taken back
    // Made with no lock held, so other offers and takes go on during a long decode.
    std::shared_ptr<void> result = work.preparer.make(work.name, file, doc.get());
    {
        std::lock_guard lock(work.mutex);
        // The result goes in before the state says kMade, both under the mutex, so a woken TakeAny
        // finds it complete. A null result counts as made too, and the waiter gets null.
        work.result = std::move(result);
        work.state.store(Work::kMade);
    }
    work.made.notify_all();
}

std::shared_ptr<void> PreparedAssets::TakeAny(const char* kind, const std::string& name) {
    std::shared_ptr<Work> work;
    {
        Offered& offered = Store();
        std::lock_guard lock(offered.mutex);
        std::string key = KeyOf(kind, name);
        auto it = offered.byKey.find(key);
        // Noted even when nothing was offered, which stops a later Offer of this key. The key is
        // moved away here, so the lookup has to come first.
        offered.asked.insert(std::move(key));
        offered.seen.insert(name);
        if (it == offered.byKey.end()) return nullptr;
        work = std::move(it->second);
        offered.byKey.erase(it);
    }
    // Not started yet: the caller makes it now rather than wait behind other work.
    int waiting = Work::kWaiting;
    if (work->state.compare_exchange_strong(waiting, Work::kTakenBack)) return nullptr;
    std::unique_lock lock(work->mutex);
    work->made.wait(lock, [&] { return work->state.load() == Work::kMade; });
    return std::move(work->result);
}

bool PreparedAssets::Seen(const std::string& name) {
    Offered& offered = Store();
    std::lock_guard lock(offered.mutex);
    return offered.seen.count(name) != 0;
}

void PreparedAssets::Forget() {
    Offered& offered = Store();
    std::lock_guard lock(offered.mutex);
    offered.byKey.clear();
    offered.asked.clear();
    offered.seen.clear();
}

}  // namespace dt
