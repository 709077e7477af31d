/*
 * Counts heap allocations by replacing the global operator new and, on request, keeps the call
 * stack behind each one. Each replaced new passes through Count, which adds to the calling
 * thread's shard and then lets RecordStack save the stack; AllocationCount sums the shards.
 * AllocationStacks is used in the order Restart, Keep, Print: the first opens a recording, the
 * second closes it and copies the raw addresses out, the last looks up their names. The recording
 * state is global, so all threads write into one table and two recordings cannot overlap.
 */
#include "bench/support/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

namespace {
// One counter per thread (threads past kShards share): a single shared
// counter made every allocation a contended atomic add, which cost a
// multi-threaded load a tenth of its main thread's time and the game none.
constexpr size_t kShards = 64;
// The alignment gives each counter its own 64 bytes, so threads on different shards do not contend
// for one cache line.
struct alignas(64) Shard {
    std::atomic<uint64_t> allocations{0};
};
Shard g_shards[kShards];
std::atomic<size_t> g_shardsTaken{0};
thread_local Shard* t_shard = nullptr;

// The stacks being recorded, in memory set aside before any is needed.
constexpr int kFramesPerStack = 32;
// 16384 stacks; allocations past that are still counted, but their stacks are dropped.
constexpr size_t kStacks = 1 << 14;
struct Stack {
    std::array<void*, kFramesPerStack> frames;
    int depth;
};
Stack g_stacks[kStacks];
std::atomic<size_t> g_stacksTaken{0};
std::atomic<bool> g_recording{false};
thread_local bool t_recordingThis = false;

// The atomic increment hands each caller its own slot, so threads record without a lock, and the
// thread's flag stops recursion should backtrace itself allocate.
void RecordStack() {
    if (!g_recording.load(std::memory_order_relaxed) || t_recordingThis) return;
    t_recordingThis = true;
    const size_t i = g_stacksTaken.fetch_add(1, std::memory_order_relaxed);
    if (i < kStacks) g_stacks[i].depth = backtrace(g_stacks[i].frames.data(), kFramesPerStack);
    t_recordingThis = false;
}

void Count() {
    // A thread takes its shard at its first allocation; the 65th thread gets 64 % 64 = 0 and
    // shares the first one.
    if (!t_shard) t_shard = &g_shards[g_shardsTaken.fetch_add(1, std::memory_order_relaxed) % kShards];
    t_shard->allocations.fetch_add(1, std::memory_order_relaxed);
    RecordStack();
}
}  // namespace

namespace dt::bench {
// A running total since the program started, so a measurement is the difference of two calls.
uint64_t AllocationCount() {
    uint64_t sum = 0;
    for (const Shard& shard : g_shards) sum += shard.allocations.load(std::memory_order_relaxed);
    return sum;
}

struct AllocationStacks::Kept {
    std::vector<std::pair<std::string, std::vector<std::vector<void*>>>> moments;
};

AllocationStacks::AllocationStacks() : kept_(new Kept) {
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which must not happen while recording
}

AllocationStacks::~AllocationStacks() {
    g_recording = false;
    delete kept_;
}

void AllocationStacks::Restart() {
    g_recording = false;
    g_stacksTaken = 0;
    g_recording = true;
}

void AllocationStacks::Keep(const std::string& moment) {
    // Must come first: the vectors built below allocate and would otherwise record themselves.
    g_recording = false;
    // The index runs on past the table's end: after 20000 allocations it is 20000, but 16384
    // stacks are there to read.
    const size_t taken = std::min(g_stacksTaken.load(), kStacks);
    std::vector<std::vector<void*>> stacks;
    stacks.reserve(taken);
    for (size_t i = 0; i < taken; ++i)
        stacks.emplace_back(g_stacks[i].frames.begin(), g_stacks[i].frames.begin() + g_stacks[i].depth);
    kept_->moments.emplace_back(moment, std::move(stacks));
}

namespace {

// A return address's function names, innermost inlined one first.
using Names = std::map<void*, std::vector<std::string>>;

// Through addr2line, one run per module.
Names Symbolise(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byModule;
    for (void* a : addresses) {
        Dl_info info{};
        if (!dladdr(a, &info) || !info.dli_fname) continue;
        // A return address points after its call, so one byte is taken off to land inside it: base
        // 0x1000 and address 0x1234 give 0x233.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        byModule[info.dli_fname].push_back({a, offset});
    }
    Names names;
    for (auto& [module, list] : byModule) {
        // popen gives a pipe in one direction, so the offsets go in through a file and the names
        // come back through the pipe.
        char listFile[] = "/tmp/dt-alloc-stacksXXXXXX";
        const int fd = mkstemp(listFile);
        if (fd < 0) continue;
        FILE* out = fdopen(fd, "w");
        for (auto& entry : list) std::fprintf(out, "0x%lx\n", static_cast<unsigned long>(entry.second));
        std::fclose(out);
        const std::string command = "addr2line -a -f -C -i -e '" + module + "' < " + listFile;
        FILE* in = popen(command.c_str(), "r");
        std::map<uintptr_t, void*> byOffset;
        for (auto& entry : list) byOffset[entry.second] = entry.first;
        char line[8192];
        void* current = nullptr;
        bool functionLine = true;
        while (in && std::fgets(line, sizeof line, in)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            // Each answer starts with its address, then alternates function and source lines, one
            // pair per inlined level. The address is compared as a number, so zero padding does
            // not matter.
            if (text.rfind("0x", 0) == 0) {
                auto it = byOffset.find(std::strtoul(text.c_str(), nullptr, 16));
                current = it == byOffset.end() ? nullptr : it->second;
                functionLine = true;
                continue;
            }
            if (functionLine && current) names[current].push_back(text);
            functionLine = !functionLine;
        }
        if (in) pclose(in);
        std::remove(listFile);
    }
    return names;
}

// Only the start of the name counts: "std::vector<dt::Mesh>::push_back" is a library function
// here.
bool Ours(const std::string& name) {
    return name.rfind("dt::", 0) == 0 && name.rfind("dt::bench::", 0) != 0 && name.find("operator new") == std::string::npos;
}

std::string Short(const std::string& name, size_t most = 110) {
    return name.size() <= most ? name : name.substr(0, most - 3) + "...";
}

}  // namespace

void AllocationStacks::Print(int depth, int groups) const {
    std::vector<void*> addresses;
    for (auto& [moment, stacks] : kept_->moments)
        for (auto& s : stacks) addresses.insert(addresses.end(), s.begin(), s.end());
    // Stacks share most callers, so each address is looked up once for all moments.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const Names names = Symbolise(addresses);
    for (auto& [moment, stacks] : kept_->moments) {
        // Group: the library function that allocated, then our first `depth` callers.
        std::map<std::string, int> counts;
        for (auto& s : stacks) {
            std::vector<std::string> frames;
            for (size_t i = 1; i < s.size(); ++i)  // 0 is the counter itself
                if (auto it = names.find(s[i]); it != names.end())
                    frames.insert(frames.end(), it->second.begin(), it->second.end());
            std::string key, library;
            int ours = 0;
            for (const std::string& f : frames) {
                if (f.find("operator new") != std::string::npos || f.rfind("dt::bench::", 0) == 0 || f == "??") continue;
                if (!Ours(f)) {
                    // Overwritten until our first frame appears, so it ends as the library
                    // function our code called, not the innermost helper.
                    if (ours == 0) library = f;
                    continue;
                }
                key += (ours ? "\n      < " : "") + Short(f);
                if (++ours == depth) break;
            }
            // A stack without any frame of ours keeps an empty caller list and is grouped by its
            // outermost named library function.
            counts["[" + Short(library.empty() ? "(ours)" : library, 70) + "]\n      " + key]++;
        }
        std::vector<std::pair<int, std::string>> sorted;
        for (auto& [key, n] : counts) sorted.push_back({n, key});
        // Sorting through reverse iterators puts the largest count first.
        std::sort(sorted.rbegin(), sorted.rend());
        std::printf("== %s: %zu allocations, %zu groups\n", moment.c_str(), stacks.size(), sorted.size());
        for (int i = 0; i < groups && i < static_cast<int>(sorted.size()); ++i)
            std::printf("%5d  %s\n", sorted[i].first, sorted[i].second.c_str());
    }
}

}  // namespace dt::bench

// Size 0 asks for one byte, because malloc(0) may return null while new must return a valid
// pointer.
void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without calling Count, or an array would be counted twice.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
// Memory from the operators above comes from malloc, so each delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
