// Loading a scene of 2,000 objects from its JSON text.
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace dt;

namespace {
// 200 groups of 10: a parent and nine children, each placed and tagged.
std::string MakeSceneText() {
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < 200; ++g) {
        // nlohmann reads a braced list of pairs that each start with a string as an object, and
        // {g, 0, 0} as an array. "trace" is true for groups 0, 10, 20 and so on: 20 of the 200.
        nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"position", {g, 0, 0}}, {"trace", g % 10 == 0}};
        // The first push_back turns the missing "children" into an array. Layers run 0 to 3 and
        // start again: item 5 gets layer 1 and a rotation of 50.
        for (int c = 0; c < 9; ++c)
            group["children"].push_back({{"name", "Item" + std::to_string(c)},
                                         {"tag", "IceCube"},
                                         {"layer", c % 4},
                                         {"position", {0, c, 0}},
                                         {"rotation", {0, c * 10, 0}},
                                         {"scale", 0.5}});
        objects.push_back(group);
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    Engine engine(config);
    // Built once outside the loop, so writing the JSON is not timed, while parsing it is.
    std::string text = MakeSceneText();
    for (auto _ : state) {
        std::vector<DataError> errors;
        auto scene = SceneLoader::BuildScene("Big", "big.json", text, errors);
        // Taken before the move, which leaves `scene` empty; the calls below still need the
        // object.
        Scene* s = scene.get();
        engine.ReplaceScene(std::move(scene));
        s->FinishConstruction(s->Roots());
        benchmark::DoNotOptimize(s->objects().size());
    }
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
