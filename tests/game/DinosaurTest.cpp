// The player's dinosaur: breaking free, taking its rider, being driven with
// the joystick, and killing the enemies it touches until the level is won.
#include "game/economy/Wallet.h"
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/LevelWorld.h"

using namespace dt;
using nlohmann::json;

// Plays the dinosaur's story through the level itself: the wall is broken, the dinosaur wakes and
// calls, the character runs over and climbs on. The first test times those stages, and the other
// two go through the same story in Ride before they measure the driving or the kills. Only the
// touches and blows are called by hand, in the order touch, strike, end of strike. What is checked
// is read from accessors, scene objects and the wallet.
class Dinosaur : public test::LevelWorld {
protected:
    // The default is a single enemy at z -6. The list is taken by value because it is moved into
    // the level description.
    void BuildWithDino(std::vector<json> enemies = {Enemy("E1", {0, 0.8f, -6})}) {
        json facing = Point("Facing", {0, 0, 0});
        // Turned half round, so the dinosaur has a real turn to make before it calls.
        facing["rotation"] = {0, 180, 0};
        Build({.wall = Wall{.startingCubes = 2},
               .enemies = std::move(enemies),
               .objects = {FrozenDino({{"facing", "Facing"}}), facing}});
    }
    Dino& dino() const { return Get<Dino>("Dino"); }
    // The level's story up to the ride: the dinosaur is freed, calls the
    // character, which runs to it and climbs on.
    void Ride() {
        // The state must be Play before the call comes, or the character would not answer it.
        gm().SetState(GameState::Play);
        FreeTheDinosaur();
        // A result of zero or less counts as a wait that failed. ASSERT leaves only this helper,
        // so the calling test still runs on after a failure here.
        ASSERT_GT(RunUntil([&] { return dino().Driven(); }, 10.0), 0.0) << "the ride never began";
    }
};

TEST_F(Dinosaur, BreakingFreeTakes4Point6SecondsToCallTheRider) {
    BuildWithDino();
    Dino& d = dino();
    gm().SetState(GameState::Play);  // the character answers the call
    // Switched on first, so that finding it off later shows that the freeing did it.
    Object("Cameras/camera01").SetActive(true);
    GameObject& shell = Object("Dino/Shell");
    MeshRenderer& body = Get<MeshRenderer>("Dino/Model/Body");
    ASSERT_FALSE(d.animator->enabled()) << "frozen";
    ASSERT_TRUE(d.bodyCollider->isTrigger());
    ASSERT_FALSE(d.body->useGravity());

    FreeTheDinosaur();
    Frames(1);
    const double start = Now();
    EXPECT_FALSE(d.WakePending());
    EXPECT_FALSE(Object("WallCubes").activeSelf()) << "the wall is hidden";
    EXPECT_FALSE(Object("Cameras/camera01").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera02").activeSelf());

    // The call is seen only through its effect, the character leaving this spot, so the spot is
    // noted before the loop.
    const Vec3 standing = player().transform().position();
    double cracked = -1, thawed = -1, roused = -1, turning = -1, called = -1;
    // If the character never moves, the loop ends after 6 s with the time still -1, and the checks
    // below fail instead of hanging.
    while (called < 0 && Now() < start + 6.0) {
        Frames(1);
        if (cracked < 0 && !shell.activeSelf()) cracked = Now() - start;
        if (thawed < 0 && body.material() == d.freedMaterial) thawed = Now() - start;
        if (roused < 0 && d.animator->enabled()) roused = Now() - start;
        if (turning < 0 && d.TurningToFacing()) turning = Now() - start;
        // The character sets off on the frame after the call.
        if (player().transform().position() != standing) called = Now() - 1 / 60.0 - start;
    }
    EXPECT_NEAR(cracked, 2.0, 1e-3);
    EXPECT_NEAR(thawed, 2.0, 1e-3);
    EXPECT_NEAR(roused, 2.1, 1e-3);
    EXPECT_NEAR(turning, 2.6, 1e-3);
    // The first movement shows at about 4.617 s; less one frame of 0.017 s, that gives 4.6.
    // Without the correction the error would be far beyond the tolerance of 0.001.
    EXPECT_NEAR(called, 4.6, 1e-3);
    EXPECT_LT(math::Angle(d.transform().rotation(), Object("Facing").transform().rotation()), 20.0f)
        << "turned most of the way to its facing";

    // The character reaches it and the ride begins a second later.
    ASSERT_GT(RunUntil([&] { return !player().gameObject().activeSelf(); }, 5.0), 0.0) << "never climbed on";
    EXPECT_TRUE(Object("HUD/RideHint").activeSelf());
    // The second is counted from the frame in which the character's object went inactive. Checks
    // at 0.95 and 1.05 s lie on either side of it.
    Seconds(0.95);
    EXPECT_FALSE(d.Driven());
    Seconds(0.1);
    EXPECT_TRUE(d.Driven());
    EXPECT_FALSE(d.TurningToFacing());
    EXPECT_TRUE(d.body->useGravity());
    EXPECT_FALSE(d.bodyCollider->isTrigger());
    EXPECT_FALSE(Object("Cameras/camera02").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera03").activeSelf());
    EXPECT_EQ(d.joystick(), gm().joystick);
    EXPECT_TRUE(mountain().KillingTime());
}

TEST_F(Dinosaur, DrivenAtOneSpeedWhateverThePushAndStoppedWhenLetGo) {
    BuildWithDino();
    Dino& d = dino();
    Ride();
    d.body->SetKinematic(true);  // only the drive moves it: no settling on the ground between two frames
    // The lengths differ fifteenfold, from 20 to 300 pixels, while the expected step stays the
    // same: only the direction of a push counts.
    struct Case {
        Vec2 push;
        Vec3 heading;
    } cases[] = {{{300, 0}, {1, 0, 0}}, {{0, 30}, {0, 0, 1}}, {{-20, 0}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "push " << c.push.x << ", " << c.push.y);
        Push(c.push.x, c.push.y);
        // Recorded after the push, so that exactly one frame lies between the two positions.
        Vec3 before = d.transform().position();
        Frames(1);
        Vec3 step = d.transform().position() - before;
        EXPECT_NEAR(glm::length(step), d.rideSpeed / 60.0f, 1e-4);
        EXPECT_NEAR(glm::dot(glm::normalize(step), c.heading), 1.0f, 1e-4);
        EXPECT_TRUE(d.animator->GetBool("run"));

        // Back to the centre with the finger down: nothing changes.
        Centre();
        before = d.transform().position();
        Frames(1);
        // Exact equality can be asked for because the body is kinematic and neither gravity nor
        // contact nudges it.
        EXPECT_EQ(d.transform().position(), before);
        EXPECT_TRUE(d.animator->GetBool("run"));

        LetGo();
        EXPECT_FALSE(d.animator->GetBool("run"));
        EXPECT_EQ(d.body->velocity(), Vec3(0.0f));
    }
}

TEST_F(Dinosaur, EachTouchedEnemyDiesForTenCoinsAndTheLastOneWins) {
    std::vector<json> enemies;
    for (int i = 1; i <= 3; ++i) {
        // The enemies stand in a row at x 2, 4 and 6.
        json e = Enemy("E" + std::to_string(i), {static_cast<float>(i * 2), 0.8f, 0},
                       {{"bloodPool", "templates/monsters/BloodPool.json"}});
        // Gives the enemy the collider that touch looks up and that must vanish with its death.
        e["components"].push_back({{"type", "BoxCollider"}, {"isTrigger", true}});
        enemies.push_back(e);
    }
    BuildWithDino(enemies);
    Object("HUD").SetActive(true);
    Dino& d = dino();
    // Counts in one enemy for each of the three built, so the victory waits for the third kill.
    for (int i = 0; i < 3; ++i) mountain().CountInEnemy();
    Ride();
    d.animator->SetEnabled(false);  // held still: the blows come from the test
    Wallet& coins = *Wallet::Instance();
    // Hands the collider straight to the contact handler, so no bodies have to meet.
    auto touch = [&](const std::string& name) { d.OnTriggerStay(Get<BoxCollider>(name)); };

    // The character is a valid collider but no enemy, so it must not become prey.
    touch("Player");
    EXPECT_FALSE(d.prey()) << "only enemies";
    EXPECT_TRUE(Object("HUD/RideHint").activeSelf()) << "the ride hint stays until the first kill";
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE(kill);
        // Kill 1 pairs E1 with E2, kill 2 pairs E2 with E3, and kill 3 wraps to E1, which is
        // already dead and is therefore not touched again.
        std::string name = "E" + std::to_string(kill), next = "E" + std::to_string(kill % 3 + 1);
        Monster& e = enemy(name);
        // Nothing in the test sets this; the enemies took to flight by themselves during the ride.
        ASSERT_TRUE(e.Fleeing()) << "from the free dinosaur";
        touch(name);
        EXPECT_EQ(d.prey(), &e);
        // Catching prey takes control from the rider and stops the prey's flight, until the strike
        // has ended.
        EXPECT_FALSE(d.Driven());
        EXPECT_FALSE(e.Fleeing());
        if (kill < 3) touch(next);  // a second enemy during the attack: nothing
        EXPECT_EQ(d.prey(), &e);

        // The strike pays at once: 10, 20 and then 30 coins in the level's count.
        d.StrikeLands();
        EXPECT_EQ(d.Kills(), kill);
        EXPECT_EQ(coins.LevelCoin(), 10 * kill);
        Ref<BoxCollider> collider = e.GetComponent<BoxCollider>();
        // The collider's removal and the hint's hiding are checked only after a frame has passed.
        Frames(1);
        EXPECT_FALSE(collider) << "a dead enemy reports no contact";
        EXPECT_FALSE(Object("HUD/RideHint").activeSelf()) << "the ride hint has done its work";
        bool pooled = false;
        // The name alone could match the pool of an earlier kill, so the position must fit this
        // enemy too.
        for (GameObject* r : engine_->activeScene()->Roots())
            pooled |= r->name == "BloodPool" && r->transform().position() == e.transform().position() + Vec3(0, 0.01f, 0);
        EXPECT_TRUE(pooled);
        d.StrikeEnds();
        EXPECT_EQ(d.Driven(), kill < 3) << "control comes back until the last kill";
    }
    // The victory: the state 2.5 s after the last blow, the panel a second later.
    const double blow = Now() - 1 / 60.0;
    EXPECT_TRUE(Object("Cameras/camera04").activeSelf());
    // The wait gives back the time at which the state was reached, so subtracting the blow's time
    // gives the delay.
    double state = RunUntil([&] { return gm().CheckState(GameState::Completed); }, 3.0);
    EXPECT_TRUE(Object("Effects/Confetti01").activeSelf());
    EXPECT_TRUE(Object("Effects/Confetti02").activeSelf());
    double panel = RunUntil([&] { return Object("LevelComplete").activeSelf(); }, 2.0);
    EXPECT_NEAR(state - blow, 2.5, 1e-3);
    EXPECT_NEAR(panel - state, 1.0, 1e-3);
    EXPECT_FALSE(Object("HUD").activeSelf());
}
