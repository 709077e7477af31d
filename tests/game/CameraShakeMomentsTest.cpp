// The play camera's lens shakes briefly when the dinosaur breaks out and when
// a monster lands the finishing blow, and is back at rest soon after.
#include "game/feel/CameraShake.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "platform/core/Transform.h"
#include "tests/support/GameRun.h"

using namespace dt;

class CameraShakeMoments : public test::GameRun {};

TEST_F(CameraShakeMoments, BreakOutAndFinishingBlowShakeTheLensBriefly) {
    struct Case {
        const char* what;
        void (*moment)();
    } cases[] = {
        {"the dinosaur breaks out", [] { Dino::BreakingFree.Invoke(); }},
        {"the finishing blow", [] { LevelOutcome::Instance()->Lose(); }},
    };
    for (const Case& c : cases) {
        StartGame();
        RunUntil(0.5);
        GameObject& lens = Find("Camera/Lens");
        CameraShake& shake = *lens.GetComponent<CameraShake>();
        ASSERT_FALSE(shake.shaketrue) << c.what;
        c.moment();
        Frame();
        EXPECT_TRUE(shake.shaketrue) << c.what;
        EXPECT_NE(lens.transform().localPosition(), Vec3(0.0f)) << c.what;
        EXPECT_TRUE(FramesUntil([&] { return !shake.enabled(); }, 0.5)) << c.what;  // short
        EXPECT_EQ(lens.transform().localPosition(), Vec3(0.0f)) << c.what;
    }
}
