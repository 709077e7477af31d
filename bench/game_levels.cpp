// How long and how hard the ten regular levels are for a person.
//
// The autoplay bot plays each level as a person would (--autoplay=human: a
// reaction time, an aim a few degrees off, rests between drags, and only
// what the screen shows) on ten seeds, each run from the loading screen on
// a fresh data folder; then a player who only presses play sits through
// each level until the wall falls. It prints the table of docs/levels.md:
// per level the median time from pressing play to the win and its spread
// (fastest to slowest win), the wins out of ten, and how long the idle player
// lasts. The goals: every level won at least 8 times in 10, 45 to 120 s a
// level, the time rising from level to level with at most one dip, and the
// idle player losing every level.
//
// Run it as bench/bench_game_levels 2>/dev/null (about a minute); the time it
// reports is the whole table's.
#include "app/HeadlessRunner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 10, kSeeds = 10;
constexpr double kUntil = 260.0;

struct Outcome {
    bool won = false;
    double seconds = 0.0;  // from pressing play to the win, or to the wall's fall
};

std::filesystem::path Folder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dinothaw-bench-levels-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The "t" of a trace line.
double TimeOf(const std::string& line) {
    return std::stod(line.substr(line.find("\"t\":") + 4));
}

// A number after prefix in a line of the trace, if the line holds it.
std::optional<double> After(const std::string& line, const std::string& prefix) {
    size_t at = line.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    return std::stod(line.substr(at + prefix.size()));
}

// One run of a level from the loading screen; the first outcome it saw.
std::optional<Outcome> Play(int level, uint64_t seed, bool idle) {
    std::filesystem::path folder = Folder(std::to_string(level) + "-" + std::to_string(seed));
    std::ofstream(folder / "prefs.json") << "{\"LevelIndex\": " << level - 1 << ", \"Level\": " << level << "}";
    dt::Options o;
    o.headless = true;
    o.assetsDir = DT_GAME_ASSETS;
    o.dataDir = folder.string();
    o.seed = seed;
    o.until = kUntil;
    o.traceFile = (folder / "trace.jsonl").string();
    if (idle) {
        std::ofstream(folder / "script.jsonl") << R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})" << "\n";
        o.scriptFile = (folder / "script.jsonl").string();
    } else {
        o.autoplay = o.humanPlay = true;
    }
    dt::HeadlessRunner(o).Run();
    std::ifstream trace(o.traceFile);
    std::optional<double> played;
    for (std::string line; std::getline(trace, line);) {
        if (idle) {
            if (!played && line.find(R"("operation":"HomePanel.Play")") != std::string::npos) played = TimeOf(line);
            if (played && line.find(R"("path":"Canvas/GameOverPanel","on":true)") != std::string::npos)
                return Outcome{false, TimeOf(line) - *played};
        } else if (auto t = After(line, "autoplay: level won, ")) {
            return Outcome{true, *t};
        } else if (auto lost = After(line, "autoplay: the wall fell, ")) {
            return Outcome{false, *lost};
        }
    }
    return std::nullopt;
}

void PrintTable() {
    std::printf("\n| level | median to win (s) | spread (s) | wins | idle player lasts (s) |\n|---|---|---|---|---|\n");
    for (int level = 1; level <= kLevels; ++level) {
        std::vector<double> wins;
        for (int seed = 1; seed <= kSeeds; ++seed)
            if (auto o = Play(level, static_cast<uint64_t>(seed), false); o && o->won) wins.push_back(o->seconds);
        std::optional<Outcome> idle = Play(level, 1, true);
        std::sort(wins.begin(), wins.end());
        double median = wins.empty() ? 0.0
                        : wins.size() % 2 ? wins[wins.size() / 2]
                                          : 0.5 * (wins[wins.size() / 2 - 1] + wins[wins.size() / 2]);
        std::string lasts = idle && !idle->won ? std::to_string(static_cast<int>(idle->seconds + 0.5)) : "never loses";
        std::printf("| %d | %.1f | %.1f to %.1f | %zu/%d | %s |\n", level, median, wins.empty() ? 0.0 : wins.front(),
                    wins.empty() ? 0.0 : wins.back(), wins.size(), kSeeds, lasts.c_str());
        std::fflush(stdout);
    }
}

void BM_TenLevelsPlayedLikeAPerson(benchmark::State& state) {
    for (auto _ : state) PrintTable();
}
BENCHMARK(BM_TenLevelsPlayedLikeAPerson)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
