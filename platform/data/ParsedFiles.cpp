/*
 * Holds one table of parsed documents and one of expected parses for the whole process, both under
 * one mutex. A worker's parse goes Expect, Begin, Keep when there is a document, then Finish; Keep
 * has to come before Finish, because a Find that waited looks in the table as soon as it wakes.
 * Begin and Find each try to move the state on from kWaiting in one atomic step, so only one of
 * them gets the parse.
 */
#include "platform/data/ParsedFiles.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace dt {

class ParsedFiles::Expected {
public:
    enum State { kWaiting, kParsing, kFinished, kTakenOver };
    explicit Expected(std::string file) : file(std::move(file)) {}

    const std::string file;
    std::atomic<int> state{kWaiting};
    std::mutex mutex;
    std::condition_variable finished;
};

namespace {
struct Kept {
    struct Parsed {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Parsed> byFile;
    std::unordered_map<std::string, std::shared_ptr<ParsedFiles::Expected>> expected;
};

Kept& Files() {
    static Kept kept;
    return kept;
}
}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::Find(const std::string& file, const std::string& text) {
    Kept& kept = Files();
    std::unique_lock lock(kept.mutex);
    if (auto pending = kept.expected.find(file); pending != kept.expected.end()) {
        // An own reference: Finish and Forget erase the table's entry, perhaps while this thread
        // still waits on the object.
        std::shared_ptr<Expected> parse = pending->second;
        // Not begun yet: the caller parses it now rather than wait behind other work.
        int waiting = Expected::kWaiting;
        if (parse->state.compare_exchange_strong(waiting, Expected::kTakenOver)) {
            kept.expected.erase(pending);
            return nullptr;
        }
        // Finish needs the table's mutex before it marks the parse finished, so waiting with it
        // held would block both threads for good.
        lock.unlock();
        {
            std::unique_lock wait(parse->mutex);
            parse->finished.wait(wait, [&] { return parse->state.load() == Expected::kFinished; });
        }
        lock.lock();
    }
    auto it = kept.byFile.find(file);
    if (it == kept.byFile.end() || it->second.text != text) return nullptr;
    return it->second.doc;
}

bool ParsedFiles::Contains(const std::string& file) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    return kept.byFile.count(file) != 0;
}

std::shared_ptr<const nlohmann::json> ParsedFiles::Document(const std::string& file) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    auto it = kept.byFile.find(file);
    return it == kept.byFile.end() ? nullptr : it->second.doc;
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
    kept.expected.clear();
}

std::shared_ptr<ParsedFiles::Expected> ParsedFiles::Expect(const std::string& file) {
    Kept& kept = Files();
    std::lock_guard lock(kept.mutex);
    if (kept.byFile.count(file)) return nullptr;
    auto [it, added] = kept.expected.try_emplace(file);
    if (!added) return nullptr;
    it->second = std::make_shared<Expected>(file);
    return it->second;
}

bool ParsedFiles::Begin(Expected& parse) {
    int waiting = Expected::kWaiting;
    return parse.state.compare_exchange_strong(waiting, Expected::kParsing);
}

void ParsedFiles::Finish(Expected& parse) {
    {
        Kept& kept = Files();
        std::lock_guard lock(kept.mutex);
        auto it = kept.expected.find(parse.file);
        // After a takeover the same file can be expected anew, so the entry may belong to another
        // parse, which must stay.
        if (it != kept.expected.end() && it->second.get() == &parse) kept.expected.erase(it);
    }
    {
        // The state changes under the mutex that the waiter tests it with; otherwise the wake-up
        // could fall between its test and its sleep and be lost.
        std::lock_guard lock(parse.mutex);
        if (parse.state.load() == Expected::kParsing) parse.state.store(Expected::kFinished);
    }
    parse.finished.notify_all();
}

}  // namespace dt
