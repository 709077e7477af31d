/*
 * Loads a two-object scene from JSON text and runs it for five frames, to show that loading,
 * component callbacks and timed sequences work together. The probes write their callbacks to one
 * shared list, and Start launches a sequence that adds to it later. The scene must be handed to
 * the engine and its construction finished before frames run.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "tests/support/TestEngine.h"

using namespace dt;

namespace {
std::vector<std::string> g_events;
struct Probe : Component {
    int value = 0;
    Ref<GameObject> other;
    static void Reflect(Fields<Probe>& f) { f.Field("value", &Probe::value).Field("other", &Probe::other); }
    void Awake() override { g_events.push_back(name() + ".Awake"); }
    void OnEnable() override { g_events.push_back(name() + ".OnEnable"); }
    void Start() override {
        g_events.push_back(name() + ".Start");
        Run();
    }
    void Update() override { g_events.push_back(name() + ".Update"); }
    Sequence Run() {
        g_events.push_back(name() + ".seq0");
        // 0.05 s is three frames of 1/60 s, so a sequence begun in frame 1 goes on in frame 4, the
        // "A.seq1@4" looked for below.
        co_await Wait(0.05);
        g_events.push_back(name() + ".seq1@" + std::to_string(Time::frameCount()));
    }
};
DT_COMPONENT(Probe);
}  // namespace

class Smoke : public test::EngineTest {};

TEST_F(Smoke, LoadsAndRuns) {
    MakeEngine();
    std::vector<DataError> errors;
    auto scene = SceneLoader::BuildScene("S", "mem.json", R"({"objects":[
        {"name":"A","components":[{"type":"Probe","value":3,"other":"B"}]},
        {"name":"B","components":[{"type":"Probe"}]}]})", errors);
    for (auto& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_TRUE(scene);
    // Taken before the move, which leaves the owning pointer empty.
    Scene* s = scene.get();
    engine_->ReplaceScene(std::move(scene));
    s->FinishConstruction(s->Roots());
    Frames(5);
    auto* a = s->Find("A")->GetComponent<Probe>();
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(a->other.Get(), s->Find("B"));
    std::string all;
    for (auto& e : g_events) all += e + " ";
    EXPECT_NE(all.find("A.seq1@4"), std::string::npos) << all;
}
