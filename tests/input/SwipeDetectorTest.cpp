// Swipes: direction by the main axis, the minimum distance, one event each.
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SwipeDetector.h"
#include "tests/support/TestEngine.h"

using namespace dt;

namespace {
// Count is a plain function with no object to keep state in, so the tally is a global that SetUp
// must zero for every test.
int g_swipes = 0;
void Count(SwipeData) { ++g_swipes; }
}  // namespace

class SwipeDetectorTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        Scene& s = engine_->NewEmptyScene();
        GameObject* o = s.CreateObject("Swipes");
        detector_ = o->AddComponent<SwipeDetector>();
        s.FinishConstruction(*o);
        g_swipes = 0;
        SwipeDetector::OnSwipe.Add(&Count);
    }
    void TearDown() override {
        // OnSwipe is static and outlives this test's scene and detector, so the handler has to be
        // taken off here or it would stay registered into later tests.
        SwipeDetector::OnSwipe.Remove(&Count);
        EngineTest::TearDown();
    }
    // Press, move and lift each get a frame of their own, with the move at the halfway point: a
    // drag from (500, 500) to (900, 560) passes (700, 530).
    void Drag(Vec2 from, Vec2 to) {
        Input::Current().QueueDown(0, from);
        Frames(1);
        Input::Current().QueueMove(0, (from + to) * 0.5f);
        Frames(1);
        Input::Current().QueueUp(0, to);
        Frames(1);
    }
    SwipeDetector* detector_ = nullptr;
};

TEST_F(SwipeDetectorTest, DirectionIsTheMainAxisOfTheDrag) {
    struct Case {
        Vec2 to;
        SwipeDirection direction;
    } cases[] = {
        {{500, 900}, SwipeDirection::Up},    {{520, 100}, SwipeDirection::Down},
        {{100, 480}, SwipeDirection::Left},  {{900, 560}, SwipeDirection::Right},
        {{660, 660}, SwipeDirection::Up},  // a diagonal tie goes vertical
    };
    // From here (520, 100) is 20 across and 400 down, so y decides and the swipe is Down; a larger
    // y means Up.
    Vec2 from(500, 500);
    int expected = 0;
    for (const Case& c : cases) {
        Drag(from, c.to);
        // Each drag must add exactly one swipe. The assert ends the test otherwise, as LastSwipe
        // would then not describe this drag.
        ASSERT_EQ(g_swipes, ++expected) << EnumName(c.direction);
        EXPECT_EQ(SwipeDetector::LastSwipe().Direction, c.direction) << c.to.x << "," << c.to.y;
        EXPECT_EQ(SwipeDetector::LastSwipe().StartPosition, from);
        EXPECT_EQ(SwipeDetector::LastSwipe().EndPosition, c.to);
    }
}

TEST_F(SwipeDetectorTest, ShortDragsAreNoSwipes) {
    detector_->minDistance = 80;
    Drag({500, 500}, {560, 540});  // 72 pixels
    EXPECT_EQ(g_swipes, 0);
    // Exactly 80 pixels counts: the minimum is inclusive.
    Drag({500, 500}, {580, 500});
    EXPECT_EQ(g_swipes, 1);
}

TEST_F(SwipeDetectorTest, DuringMoveALongDragSwipesEachMinimumDistance) {
    detector_->detectDuringMove = true;
    detector_->minDistance = 100;
    Input::Current().QueueDown(0, {0, 0});
    // All ten moves arrive in one frame, so the swipes can only come from going through the events
    // one by one. 40 and 80 are too short; 120 is a swipe and becomes the new start, and the same
    // happens at 240 and 360.
    for (int x = 40; x <= 400; x += 40) Input::Current().QueueMove(0, {x, 0});
    Frames(1);
    EXPECT_EQ(g_swipes, 3) << "at 120, 240 and 360";
    EXPECT_EQ(SwipeDetector::LastSwipe().StartPosition, Vec2(240, 0));
    Input::Current().QueueUp(0, {400, 0});
    Frames(1);
    EXPECT_EQ(g_swipes, 3) << "the last 40 pixels are too short";
}
