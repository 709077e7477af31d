// Particle effects: bursts and rate, loops, the pool's limit, flight in the
// cone under gravity, billboards for the renderer, self-destruction, and the
// effect templates of the game.
#include "platform/anim/ParticleEffect.h"
#include "platform/render/RenderQueue.h"
#include "tests/anim/AnimTest.h"

using namespace dt;

namespace {

class ParticleEffectTest : public test::AnimTest {
protected:
    // Builds a scene with one object, "Fx", and returns its effect. The two strings are pasted
    // into JSON: fields follows a comma and must not end with one, while placement stands before
    // "components" and must end with a comma. The reference is good only while the object lives.
    ParticleEffect& Effect(const std::string& fields, const std::string& placement = "") {
        Scene& s = Load(R"({"objects": [{"name": "Fx", )" + placement + R"("components": [{"type": "ParticleEffect", )" +
                        fields + "}]}]}");
        return *s.Find("Fx")->GetComponent<ParticleEffect>();
    }
};

TEST_F(ParticleEffectTest, BurstsAndRateEmitOverTheDuration) {
    // Lifetimes of 5 s outlast the 2 s that the test runs, so the count shows emission alone and
    // no deaths.
    ParticleEffect& e = Effect(R"("duration": 1, "rateOverTime": 20, "startLifetime": [5, 5],
                                  "bursts": [{"time": 0, "count": 10}, {"time": 0.5, "count": 5}])");
    Frames(1);
    // One frame is 1/60 s: the burst at 0 gives 10, and the rate has earned only 20/60, a third of
    // a particle.
    EXPECT_EQ(e.particleCount(), 10);
    Frames(59);
    // After 1 s: 10 + 5 from the bursts and 20 from the rate. The tolerance of 1 allows for
    // rounding at the last step.
    EXPECT_NEAR(e.particleCount(), 35, 1);
    // Playing refers to emission: it is over here although the particles are still in flight.
    EXPECT_FALSE(e.isPlaying());
    int count = e.particleCount();
    Seconds(1);
    EXPECT_EQ(e.particleCount(), count) << "emission ends with the duration";
}

TEST_F(ParticleEffectTest, LoopingBurstsRepeatEachCycleUpToThePoolsLimit) {
    ParticleEffect& e = Effect(R"("duration": 1, "loop": true, "startLifetime": [10, 10], "maxParticles": 18,
                                  "bursts": [{"time": 0, "count": 5}])");
    // A single long frame must not skip cycles: three starts of 5 particles make 15.
    engine_->Tick(2.5f);  // cycles starting at 0, 1 and 2
    EXPECT_EQ(e.particleCount(), 15);
    Seconds(1);
    // The burst at 3 s would make 20, so only 3 of its 5 particles fit under the limit of 18.
    EXPECT_EQ(e.particleCount(), 18) << "a full pool emits no more";
    EXPECT_TRUE(e.isPlaying());
}

TEST_F(ParticleEffectTest, ParticlesFlyInTheConeFallAndAreDrawnAsBillboards) {
    // Turned 90 degrees about z, the object's up points along -x.
    Effect(R"("duration": 1, "bursts": [{"time": 0, "count": 4}], "startSpeed": [2, 2], "spreadAngle": 0,
              "gravity": 10, "startSize": [0.5, 0.5], "sizeOverLife": [1, 0], "startLifetime": [1, 1],
              "startColors": ["#ff0000"], "colorOverLife": ["#ffffff", "#ffffff00"])",
           R"("position": [1, 2, 3], "rotation": [0, 0, 90], )");
    RenderQueue& queue = RenderQueue::Current();
    Frames(29);
    // Emptied and switched to drawing for one frame only, so that the list holds one billboard for
    // each particle and not one for each frame.
    queue.Clear();
    queue.drawing = true;
    Frames(1);  // half their lives
    queue.drawing = false;
    ASSERT_EQ(queue.billboards.size(), 4u);
    for (const Billboard& b : queue.billboards) {
        // At age 0.5 s, x is 1 - 2 * 0.5 = 0. Gravity takes about 0.5 * 10 * 0.25 = 1.25 off the
        // height of 2, which leaves y near 0.75; the loose bound leaves room for the step-by-step
        // integration. Size is 0.5 times the half-way factor 0.5, and alpha is half-way from 1 to
        // 0.
        EXPECT_NEAR(b.position.x, 0.0f, 1e-3f);
        EXPECT_LT(b.position.y, 1.0f);
        EXPECT_NEAR(b.position.z, 3.0f, 1e-4f);
        EXPECT_NEAR(b.size, 0.25f, 1e-3f);
        EXPECT_NEAR(b.color.r, 1.0f, 1e-6f);
        EXPECT_EQ(b.color.g, 0.0f);
        EXPECT_NEAR(b.color.a, 0.5f, 1e-3f);
    }
    // Cleared so that an empty list can only mean that nothing was added; the particles themselves
    // live for almost another half second.
    queue.Clear();
    Frames(1);
    EXPECT_TRUE(queue.billboards.empty()) << "nothing is handed over while nobody draws";
}

TEST_F(ParticleEffectTest, DestroyOnFinishRemovesTheObjectAfterItsLastParticle) {
    ParticleEffect& e = Effect(R"("duration": 0.5, "destroyOnFinish": true, "startLifetime": [1, 1],
                                  "bursts": [{"time": 0, "count": 3}])");
    // Tests false once the object is destroyed. The reference e has no such check and must not be
    // used after that.
    Ref<GameObject> fx = &e.gameObject();
    // 50 frames are 0.83 s: emission ended at 0.5 s, but the particles live until about 1 s and
    // keep the object. 20 more frames pass that point.
    Frames(50);
    EXPECT_TRUE(fx);
    EXPECT_EQ(e.particleCount(), 3);
    Frames(20);
    EXPECT_FALSE(fx);
}

TEST_F(ParticleEffectTest, BadEffectDataNamesTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("startLifetime": [2, 1])", "/objects/0/components/0/startLifetime: the least value comes first"},
        {R"("duration": 1, "bursts": [{"time": 2, "count": 1}])",
         "/objects/0/components/0/bursts/0/time: must lie within the duration"},
        {R"("bursts": [{"time": 0, "many": 1}])", "/objects/0/components/0/bursts/0: unknown key \"many\""},
        {R"("spreadAngle": 200)", "/objects/0/components/0/spreadAngle: must be 0 to 180 degrees"},
    };
    for (auto& [fields, error] : cases) {
        std::vector<DataError> errors;
        SceneLoader::BuildScene("Test", "test.json",
                                std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", )") +
                                    fields + "}]}]}",
                                errors);
        // One mistake gives one error, and the whole text is compared, so the path must match
        // exactly.
        ASSERT_EQ(errors.size(), 1u) << fields;
        EXPECT_EQ(errors[0].Text(), std::string("test.json: ") + error);
    }
}

TEST_F(ParticleEffectTest, GameEffectTemplatesLoadPlayAndRemoveThemselves) {
    // Replaces the engine that SetUp made over the test fixtures with one over the game's own
    // assets; the empty scene gives the copies a place to live.
    MakeEngine(test::GameAssetsDir());
    engine_->NewEmptyScene();
    for (const char* name : {"HitSparks", "IceShards", "BloodBurst", "Confetti"}) {
        std::string path = std::string("templates/effects/") + name + ".json", error;
        EXPECT_TRUE(SceneLoader::ValidateFile(test::GameAssetsDir() + "/" + path).empty()) << path;
        TemplateRef effect = Assets::LoadTemplate(path, error);
        ASSERT_TRUE(effect) << error;
        Ref<GameObject> copy = Instantiate(*effect, Vec3(0.0f), math::kIdentity);
        // The particles appear during an update, not on instantiation, so one frame has to run
        // before they are counted.
        Frames(1);
        EXPECT_GT(copy->GetComponent<ParticleEffect>()->particleCount(), 0) << path;
        // An effect that loops, or whose duration and lifetimes together pass 5 s, would fail
        // here.
        Seconds(5);
        EXPECT_FALSE(copy) << path << " stays after it has finished";
    }
}

}  // namespace
