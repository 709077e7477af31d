// Handles, class-level references across scene loads, class-level events, random draws.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/data/SceneManager.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

#include <set>

using namespace dt;

class Handles : public test::EngineTest {};

// The search counter tells a cached read from a fresh one: 1 after the first scene's two reads, 2
// after the second scene, 3 after the reload.
TEST_F(Handles, ClassLevelReferenceIsFoundAnewAfterAReload) {
    MakeEngine();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("First"));
    // The counter is static and keeps its value between tests, so it starts from zero here.
    test::Keeper::searches = 0;
    test::Keeper* first = test::Keeper::MyInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(test::Keeper::MyInstance(), first);
    EXPECT_EQ(test::Keeper::searches, 1) << "the second read does not search";

    engine_->scenes().LoadScene("Second");
    Frames(1);
    EXPECT_EQ(test::Keeper::MyInstance()->label, "second");

    engine_->scenes().ReloadActiveScene();
    EXPECT_EQ(engine_->scenes().activeSceneName(), "Second") << "loads wait for the end of the frame";
    Frames(1);
    // This read makes the third search. Without it the count below would stay at 2, as the
    // reference is looked up when asked for and not at the load.
    EXPECT_NE(test::Keeper::MyInstance(), nullptr);
    EXPECT_EQ(test::Keeper::searches, 3) << "a reload of the same scene is found anew too";
}

// Removing b and adding it again moves it behind the lambda, hence "a!b" and not "ab!".
TEST_F(Handles, EventsCallInOrderAndIgnoreUnknownRemovals) {
    // Static, because a member function of a local class can't use the enclosing function's
    // automatic variables; it therefore has to be cleared for a repeated run.
    static std::string calls;
    calls.clear();
    struct Listener {
        char id;
        void Heard() { calls += id; }
    };
    Listener a{'a'}, b{'b'};
    Event e;
    e.Add<&Listener::Heard>(&a);
    e.Add<&Listener::Heard>(&b);
    e.Add([] { calls += '!'; });
    e.Remove<&Listener::Heard>(&b);
    e.Remove<&Listener::Heard>(&b);  // never there any more: nothing happens
    e.Add<&Listener::Heard>(&b);
    e.Invoke();
    EXPECT_EQ(calls, "a!b");
}

TEST(RandomDraws, RangesAndSeeds) {
    Random::Seed(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ints.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // The upper end is left out for integers, so only 3, 4, 5 and 6 can come up.
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives its first bound.
    EXPECT_EQ(Random::Range(5, 2), 5);
    Random::Seed(7);
    int a = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
