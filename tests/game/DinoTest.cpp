// The player's dinosaur: breaking free, taking its rider, being driven with
// the joystick, and killing the enemies it touches until the level is won.
#include "game/economy/Wallet.h"
#include "game/player/Player.h"
#include "game/flow/PanelManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/game/MonsterWorld.h"

using namespace dt;

// Drives a dinosaur in a small built level by setting its public fields and calling its handlers
// by hand, then watches what follows frame by frame. The first test raises the wake flag and times
// each stage up to the ride. The second skips that story and sets the driven state directly, to
// measure single steps. The third plays the part of physics and animation: touch, blow and end of
// attack are called in that order for each enemy, until the third kill brings the victory.
class DinoTest : public test::MonsterWorld {
protected:
    // The enemies text is spliced straight in front of the dinosaur's entry in the object list, so
    // it must end with a comma. Left empty, it gives one enemy, E1, at z -6.
    void BuildWithDino(const std::string& enemies = "") {
        Level level(2, R"("E1")");
        level.dino = R"("Dino")";
        level.objects = (enemies.empty() ? Enemy("E1", "[0, 0.8, -6]") : enemies) +
                        R"({"template": "templates/monsters/Dino.json", "name": "Dino", "position": [0, 0.8, 6],
                            "components": [{"type": "Dino", "targetRot": "Facing"}]},
                           {"name": "Facing", "rotation": [0, 180, 0]},)";
        Build(level);
    }
    Dino& dino() const { return Get<Dino>("Dino"); }
    // A finger on the joystick, pushed by (dx, dy) pixels.
    void Push(float dx, float dy) {
        // Press and move are queued before the same frame, so one frame takes in the whole push.
        Input::Current().QueueDown(0, {540, 800});
        Input::Current().QueueMove(0, {540 + dx, 800 + dy});
        Frames(1);
    }
};

TEST_F(DinoTest, BreakingFreeTakes4Point6SecondsToCallTheRider) {
    BuildWithDino();
    Dino& d = dino();
    // Switched on by hand, so that finding it off later shows that the waking did it.
    Object("Cameras/camera01").SetActive(true);
    GameObject& shell = Object("Dino/Shell");
    MeshRenderer& body = Get<MeshRenderer>("Dino/Model/Body");
    ASSERT_FALSE(d.myAnimator->enabled()) << "frozen";
    ASSERT_TRUE(d.myCollider->isTrigger());
    ASSERT_FALSE(d.rb->useGravity());

    // The flag is a request: the next frame acts on it and clears it. The clock starts after that
    // frame.
    d.Alive = true;
    Frames(1);
    const double start = Now();
    EXPECT_FALSE(d.Alive);
    EXPECT_FALSE(Object("WallCubes").activeSelf()) << "the wall is hidden";
    EXPECT_FALSE(Object("Cameras/camera01").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera02").activeSelf());

    // -1 means not seen yet. Each stage keeps the time of the first frame that shows it, and later
    // frames leave it alone.
    double cracked = -1, thawed = -1, roused = -1, turning = -1, called = -1;
    // The limit of 6 s ends the loop if the call never comes; the time then stays -1 and the check
    // below fails.
    while (called < 0 && Now() < start + 6.0) {
        Frames(1);
        if (cracked < 0 && !shell.activeSelf()) cracked = Now() - start;
        if (thawed < 0 && body.material() == d.myMat) thawed = Now() - start;
        if (roused < 0 && d.myAnimator->enabled()) roused = Now() - start;
        if (turning < 0 && d.rotating) turning = Now() - start;
        if (gm().player->moveTRex) called = Now() - start;
    }
    EXPECT_NEAR(cracked, 2.0, 1e-3);
    EXPECT_NEAR(thawed, 2.0, 1e-3);
    EXPECT_NEAR(roused, 2.1, 1e-3);
    EXPECT_NEAR(turning, 2.6, 1e-3);
    EXPECT_NEAR(called, 4.6, 1e-3);
    EXPECT_LT(math::Angle(d.transform().rotation(), Object("Facing").transform().rotation()), 20.0f)
        << "turned most of the way to its facing";

    // The character reaches it and the ride begins a second later.
    d.ExampleCoroutine02();
    EXPECT_TRUE(Object("HUD/TipObject").activeSelf());
    // 0.95 s and then 0.1 s more bracket the one-second wait: not driven at 0.95, driven by 1.05.
    Seconds(0.95);
    EXPECT_FALSE(d.move);
    Seconds(0.1);
    EXPECT_TRUE(d.move);
    EXPECT_FALSE(d.rotating);
    EXPECT_TRUE(d.rb->useGravity());
    EXPECT_FALSE(d.myCollider->isTrigger());
    EXPECT_FALSE(Object("Cameras/camera02").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera03").activeSelf());
    EXPECT_EQ(d.joystick, gm().joystick);
    EXPECT_TRUE(mountain().killingTime);
}

TEST_F(DinoTest, DrivenAtOneSpeedWhateverThePushAndStoppedWhenLetGo) {
    BuildWithDino();
    Dino& d = dino();
    // These three lines stand in for the waking and the ride, which would otherwise take several
    // seconds to play.
    d.joystick = gm().joystick;
    d.move = true;
    d.myAnimator->SetEnabled(true);
    // The pushes are 300, 30 and 20 pixels long, yet each must give the same step. Pushing up the
    // screen heads along +z.
    struct Case {
        Vec2 push;
        Vec3 heading;
    } cases[] = {{{300, 0}, {1, 0, 0}}, {{0, 30}, {0, 0, 1}}, {{-20, 0}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "push " << c.push.x << ", " << c.push.y);
        Push(c.push.x, c.push.y);
        // The position is taken after the frame that received the push, so the step measured is
        // one full frame of driving.
        Vec3 before = d.transform().position();
        Frames(1);
        Vec3 step = d.transform().position() - before;
        EXPECT_NEAR(glm::length(step), d.speed / 60.0f, 1e-4);
        // Both vectors have length 1, so a dot product of 1 means the same direction.
        EXPECT_NEAR(glm::dot(glm::normalize(step), c.heading), 1.0f, 1e-4);
        EXPECT_TRUE(d.myAnimator->GetBool("run"));

        // Back to the centre with the finger down: nothing changes.
        Input::Current().QueueMove(0, {540, 800});
        // One frame takes in the centred finger before the resting position is recorded.
        Frames(1);
        before = d.transform().position();
        Frames(1);
        EXPECT_EQ(d.transform().position(), before);
        EXPECT_TRUE(d.myAnimator->GetBool("run"));

        Input::Current().QueueUp(0, {540, 800});
        // Lifting the finger, unlike centring it, ends the run, and it leaves the joystick free
        // for the next case's press.
        Frames(1);
        EXPECT_FALSE(d.myAnimator->GetBool("run"));
        EXPECT_EQ(d.rb->velocity(), Vec3(0.0f));
    }
}

TEST_F(DinoTest, EachTouchedEnemyDiesForTenCoinsAndTheLastOneWins) {
    std::string enemies;
    for (int i = 1; i <= 3; ++i)
        enemies += R"({"name": "E)" + std::to_string(i) + R"(", "tag": "Enemy", "position": [)" + std::to_string(i * 2) +
                   R"(, 0.8, 0], "components": [{"type": "Monster", "bloodPool": "templates/monsters/BloodPool.json"},
                     {"type": "BoxCollider", "isTrigger": true}]},)";
    BuildWithDino(enemies);
    Object("HUD").SetActive(true);
    Dino& d = dino();
    // Sets the count by hand, so that the third kill is the last.
    gm().enemyCount = 3;
    d.move = true;
    Wallet& coins = *gm().coinManager;
    // Calls the contact handler directly, so the test decides who is touched and when, wherever
    // the bodies stand.
    auto touch = [&](const std::string& name) { d.OnTriggerStay(Get<BoxCollider>(name)); };

    touch("Player");
    EXPECT_FALSE(d.monsterEnemy) << "only enemies";
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE(kill);
        // The next enemy wraps round: kill 1 gives E2, kill 2 gives E3, kill 3 gives E1. E1 is
        // dead by then, hence the guard on the second touch.
        std::string name = "E" + std::to_string(kill), next = "E" + std::to_string(kill % 3 + 1);
        Monster& e = enemy(name);
        e.escape = true;
        touch(name);
        EXPECT_EQ(d.monsterEnemy.Get(), &e);
        EXPECT_FALSE(d.move);
        EXPECT_FALSE(e.escape);
        if (kill < 3) touch(next);  // a second enemy during the attack: nothing
        EXPECT_EQ(d.monsterEnemy.Get(), &e);

        d.Attacked();
        EXPECT_EQ(d.killEnemy, kill);
        EXPECT_EQ(coins.LevelCoin(), 10 * kill);
        // Taken before the frame that removes the collider, so the handle can show it going.
        Ref<BoxCollider> collider = e.GetComponent<BoxCollider>();
        Frames(1);
        EXPECT_FALSE(collider) << "a dead enemy reports no contact";
        bool pooled = false;
        // Pools of earlier kills may still lie among the roots, so a match needs this enemy's own
        // position, raised by 0.01.
        for (GameObject* r : engine_->activeScene()->Roots())
            pooled |= r->name == "BloodPool" && r->transform().position() == e.transform().position() + Vec3(0, 0.01f, 0);
        EXPECT_TRUE(pooled);
        d.AttackEnd();
        EXPECT_EQ(d.move, kill < 3) << "control comes back until the last kill";
    }
    // The victory: the state 2.5 s after the last blow, the panel a second later.
    const double blow = Now() - 1 / 60.0;
    EXPECT_TRUE(Object("Cameras/camera04").activeSelf());
    // One frame has run since the last blow, which is why the blow's time is set 1/60 s before
    // now.
    double state = RunUntil([&] { return gm().CheckState(GameState::Completed); }, 3.0);
    EXPECT_TRUE(Object("Effects/Part01").activeSelf());
    EXPECT_TRUE(Object("Effects/Part02").activeSelf());
    double panel = RunUntil([&] { return Object("LevelComplete").activeSelf(); }, 2.0);
    EXPECT_NEAR(state - blow, 2.5, 1e-3);
    EXPECT_NEAR(panel - state, 1.0, 1e-3);
    EXPECT_FALSE(Object("HUD").activeSelf());
}
