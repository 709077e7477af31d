// The character's look-out for ice blocks, the cracking of a block hit by
// hit, its burst into pieces and the swing's events.
#include "game/player/IceBlock.h"
#include "game/player/SwingEvents.h"
#include "game/player/BreakableIce.h"
#include "platform/anim/Animator.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/game/PlayerWorld.h"

#include <functional>

using namespace dt;

namespace {
// A diggable block in front of the character: at z 1.2 its front face is 0.6 ahead.
std::string Block(const std::string& changes = "", float z = 1.2f) {
    return R"({"template": "templates/ice/IceBlock.json", "name": "Block", "position": [0, 0.55, )" +
           std::to_string(z) + "]" + changes + "},";
}
}  // namespace

class PlayerDig : public test::PlayerWorld {
protected:
    Animator& animator() const { return *player().myAnimator; }
    BreakableIce& cracking() const { return *player().fractureOn; }
    GameObject& trail() const { return *player().trailWeapon; }
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (auto& o : engine_->activeScene()->objects()) n += o->name == name && o->IsAlive();
        return n;
    }
    // Starts a swing at the block ahead, as the physics step does. The dig
    // animation is held still: the hits come from the test.
    void LookOut() {
        animator().SetEnabled(false);
        player().swing = false;
        player().iceTrigger = nullptr;
        cracking().Explosives = nullptr;
        player().FixedUpdate();
    }
};

TEST_F(PlayerDig, LooksOutForADiggableBlockOnlyWhileStandingStill) {
    struct Case {
        const char* what;
        std::string objects;
        std::function<void(Player&, LevelOutcome&)> before;
        bool swings;
        bool hasTarget;
    } cases[] = {
        {"a block ahead", Block(), {}, true, true},
        {"running", Block(), [](Player& p, LevelOutcome&) { p.move = true; }, false, false},
        {"mountain cleared", Block(), [](Player&, LevelOutcome& m) { m.dinoSave = true; }, false, false},
        {"level lost", Block(), [](Player&, LevelOutcome& m) { m.dinoFail = true; }, false, false},
        {"beyond the ray", Block("", 2.5f), {}, false, false},
        {"block on layer 0", Block(R"(, "layer": 0)"), {}, false, false},
        {"block on layer 3", Block(R"(, "layer": 3)"), {}, false, false},
        {"not tagged IceCube", Block(R"(, "tag": "")"), {}, false, false},
        {"tagged but no IceBlock, a block behind it",
         Block("", 1.5f) +
             R"({"name": "Plain", "tag": "IceCube", "layer": 8, "position": [0, 0.55, 0.7],
                 "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]},)",
         {}, false, false},
        {"an IceBlock but nothing to fracture",
         R"({"name": "Block", "tag": "IceCube", "layer": 8, "position": [0, 0.55, 1.0],
             "components": [{"type": "BoxCollider"}, {"type": "IceBlock"}]},)",
         {}, true, false},
    };
    for (const Case& c : cases) {
        Build(c.objects);
        if (c.before) c.before(player(), mountain());
        animator().SetBool("dig", false);
        trail().SetActive(false);
        LookOut();
        GameObject& block = Object("Block");
        EXPECT_EQ(player().swing, c.swings) << c.what;
        EXPECT_EQ(animator().GetBool("dig"), c.swings) << c.what;
        EXPECT_EQ(trail().activeSelf(), c.swings) << c.what;
        EXPECT_EQ(player().iceTrigger == block.GetComponent<IceBlock>(), c.swings) << c.what;
        EXPECT_EQ(static_cast<bool>(cracking().Explosives), c.hasTarget) << c.what;
        if (c.hasTarget) {
            EXPECT_EQ(cracking().Explosives.Get(), block.GetComponent<FractureGeometry>()) << c.what;
        }
    }
}

TEST_F(PlayerDig, HitsCrackTheBlockAtTwoLevelsAndTheLastOneBreaksIt) {
    struct Case {
        const char* what;
        int health, damage;
        bool swingStillOn;  // the character's iceTrigger is still the block
        int healthAfter;
        int look;  // 0 intact, 1 and 2 the cracked looks, -1 broken
        int cubes;
    } cases[] = {
        {"61 left", 91, 30, true, 61, 1, 0},
        {"60 left", 90, 30, true, 60, 2, 0},
        {"1 left", 31, 30, true, 1, 2, 0},
        {"exactly 0 breaks it", 30, 30, true, 0, -1, 3},
        {"below 0 breaks it", 10, 30, true, -20, -1, 3},
        {"broken after the character ran off: no cubes", 30, 30, false, 0, -1, 0},
        {"no damage never breaks it", 40, 0, true, 40, 2, 0},
        {"negative damage heals it", 100, -5, true, 105, 1, 0},
    };
    for (const Case& c : cases) {
        Build(Block(R"(, "components": [{"type": "FractureGeometry", "health": )" + std::to_string(c.health) + "}]"),
              R"("punchingIceDamage": )" + std::to_string(c.damage) + ",");
        LookOut();
        ASSERT_TRUE(player().swing) << c.what;
        if (!c.swingStillOn) player().iceTrigger = nullptr;
        player().Digging();
        GameObject& block = Object("Block");
        EXPECT_EQ(block.GetComponent<FractureGeometry>()->health, c.healthAfter) << c.what;
        const Asset<Material>& look = block.GetComponent<MeshRenderer>()->material();
        if (c.look > 0) {
            EXPECT_EQ(look, c.look == 1 ? cracking().crackedMat01 : cracking().crackedMat02) << c.what;
        }
        EXPECT_EQ(block.activeSelf(), c.look != -1) << c.what;
        GameObject* pieces = engine_->activeScene()->FindByPath("Block Pieces");
        ASSERT_NE(pieces, nullptr) << c.what;
        EXPECT_EQ(pieces->activeSelf(), c.look == -1) << c.what;
        Seconds(1.0);
        EXPECT_EQ(player().blockCount, c.cubes) << c.what;
    }
}

TEST_F(PlayerDig, AHitOnABrokenBlockStillReleasesCubesButDoesNotBreakAgain) {
    Build(Block(R"(, "components": [{"type": "FractureGeometry", "health": 20}])"));
    LookOut();
    player().Digging();
    GameObject& pieces = *engine_->activeScene()->FindByPath("Block Pieces");
    Vec3 scattered = pieces.transform().GetChild(0)->position();
    player().Digging();  // a second hit event of the same swing
    EXPECT_EQ(pieces.transform().GetChild(0)->position(), scattered) << "no second fracture, no second blast";
    Seconds(1.5);
    EXPECT_EQ(player().blockCount, 2 * player().cubeInsCount);
    cracking().CrackCube();  // the dinosaur's break finds the block gone too
    EXPECT_FALSE(Object("Block").activeSelf());
}

TEST_F(PlayerDig, TheSwingEventsHitShowTheSparkAndEndTheSwing) {
    Build(Block());
    LookOut();
    SwingEvents& model = Get<SwingEvents>("Player/Model");
    FractureGeometry& target = *cracking().Explosives;
    model.StartSeeCube();
    model.SwingSeeCube();
    EXPECT_EQ(target.health, 100 - player().punchingIceDamage);
    EXPECT_EQ(CountObjects("HitSparks"), 1);

    mountain().dinoFail = true;
    model.SwingSeeCube();
    EXPECT_EQ(target.health, 100 - player().punchingIceDamage) << "after a loss hits do nothing";
    EXPECT_EQ(CountObjects("HitSparks"), 2) << "but the spark still shows";

    model.EnableSeeCube();
    EXPECT_FALSE(player().swing);
    EXPECT_FALSE(player().iceTrigger);
    EXPECT_FALSE(animator().GetBool("dig"));
    EXPECT_FALSE(trail().activeSelf());
    EXPECT_EQ(cracking().Explosives.Get(), &target) << "the target block is kept";
}

TEST_F(PlayerDig, RunningCancelsTheSwingAndAFingerAtTheCentreChangesNothing) {
    Build(Block() + R"({"name": "Stick", "components": [{"type": "FloatingJoystick"}]},)", R"("joystick": "Stick",)");
    LookOut();
    ASSERT_TRUE(player().swing);
    FractureGeometry* target = cracking().Explosives.Get();
    Joystick& stick = Get<FloatingJoystick>("Stick");
    Vec2 finger(540, 600);
    Input::Current().QueueDown(0, finger);
    stick.Press(0, finger, 1.0f);
    stick.Drag(finger + Vec2(300, 0));
    Frames(1);
    EXPECT_TRUE(player().move);
    EXPECT_FALSE(player().swing);
    EXPECT_FALSE(player().iceTrigger);
    EXPECT_FALSE(animator().GetBool("dig"));
    EXPECT_TRUE(animator().GetBool("run"));
    EXPECT_FALSE(trail().activeSelf());
    EXPECT_EQ(cracking().Explosives.Get(), target);
    EXPECT_NEAR(player().transform().forward().x, 1.0f, 1e-4f) << "faces the joystick's direction";
    EXPECT_NEAR(player().rb->velocity().x, player().moveSpeed, 1e-3f);

    stick.Drag(finger);  // held at the centre
    Frames(3);
    EXPECT_TRUE(player().move);
    EXPECT_GT(player().rb->velocity().x, 0.5f * player().moveSpeed) << "keeps its velocity";

    Input::Current().QueueUp(0, finger);
    stick.Release();
    Frames(1);
    EXPECT_FALSE(player().move);
    EXPECT_FALSE(animator().GetBool("run"));
    EXPECT_EQ(player().rb->velocity(), Vec3(0.0f));
}

TEST_F(PlayerDig, TheBlastPushesPiecesFromTheMiddleOfTheBoundsWithinTheRadius) {
    Build(R"({"name": "Root", "position": [10, 0, 0], "children": [
        {"name": "Near", "position": [1.5, 5, 0], "components": [{"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Far", "position": [-2, 5, 0], "components": [{"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Loose", "position": [0, 9, 0]}]},)");
    cracking().Force = 100;
    cracking().Radius = 2;
    Bounds bounds{Vec3(1, 5, 0), Vec3(2)};  // in the root's space: the centre is at (11, 5, 0)
    cracking().Explode(Object("Root"), bounds);
    Frames(3);
    EXPECT_GT(Get<RigidBody>("Root/Near").velocity().x, 0.1f) << "0.5 from the centre: pushed away from it";
    EXPECT_EQ(Get<RigidBody>("Root/Far").velocity(), Vec3(0.0f)) << "3 from the centre: beyond the radius";
}
