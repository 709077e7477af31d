// The character's look-out for ice blocks, the cracking of a block hit by
// hit, its burst into pieces and the swing's events.
#include "game/player/BreakableIce.h"
#include "game/player/IceBlock.h"
#include "game/player/SwingEvents.h"
#include "platform/anim/Animator.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/LevelWorld.h"
#include "tests/services/TraceLines.h"

#include <functional>

using namespace dt;
using nlohmann::json;

namespace {
// A diggable block in front of the character: at z 1.2 its front face is 0.6 ahead.
json Block(float z = 1.2f) {
    return {{"template", "templates/ice/IceBlock.json"}, {"name", "Block"}, {"position", {0, 0.55, z}}};
}
// Health is set in the block's data, so a test can choose exactly what a hit leaves: 91 with a
// damage of 30 leaves 61.
json BlockOfHealth(int health) {
    json block = Block();
    block["components"] = json::array({{{"type", "FractureGeometry"}, {"health", health}}});
    return block;
}
}  // namespace

// Puts a character in front of ice blocks and steps the dig by hand: LookOut makes one search for
// a block, then the test calls Dig or a swing event itself. Two things are tracked apart, the
// block the swing digs (blockBeingDug on the player) and the geometry the hits crack (target on
// the pickaxe). Ending a swing clears the first and keeps the second, and several tests depend on
// that difference.
class PlayerDig : public test::LevelWorld {
protected:
    // Hides the base Build and replaces the objects and character settings of CharacterLevel
    // outright; nothing is merged with what they held.
    void Build(std::vector<json> objects = {}, const json& character = json::object()) {
        Level level = CharacterLevel();
        level.objects = std::move(objects);
        level.character = character;
        LevelWorld::Build(level);
    }
    Animator& animator() const { return *player().animator; }
    BreakableIce& cracking() const { return *player().pickaxe; }
    GameObject& trail() const { return *player().pickaxeTrail; }
    // The IsAlive check leaves out objects that are destroyed but still in the scene's list.
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (auto& o : engine_->activeScene()->objects()) n += o->name == name && o->IsAlive();
        return n;
    }
    // Starts a swing at the block ahead, as the physics step does. The dig
    // animation is held still: the hits come from the test.
    void LookOut() {
        // A swing may already have begun during the build, so it is ended first. EndSwing keeps
        // the pickaxe's target, so that is cleared separately; otherwise a leftover one would pass
        // for a fresh find.
        animator().SetEnabled(false);
        player().EndSwing();
        cracking().target = nullptr;
        player().FixedUpdate();
    }
};

TEST_F(PlayerDig, LooksOutForADiggableBlockOnlyWhileStandingStill) {
    // A block at z 2.5 has its front face 1.9 ahead of the character: out of range at the normal
    // reach, within it at 3.
    const json kLongReach = {{"digReach", 3}};
    // Each copy differs from the plain block in one property, so a failing case points at the one
    // check concerned.
    json onLayer0 = Block(), onLayer3 = Block(), untagged = Block();
    onLayer0["layer"] = 0;
    onLayer3["layer"] = 3;
    untagged["tag"] = "";
    struct Case {
        const char* what;
        std::vector<json> objects;
        // May be empty; the loop tests it first, because calling an empty std::function throws.
        std::function<void()> before;
        bool swings;
        // Kept apart from swings because an IceBlock without FractureGeometry is still swung at
        // but gives the pickaxe nothing to crack.
        bool hasTarget;
        json character = json::object();
    } cases[] = {
        {"a block ahead", {Block()}, {}, true, true},
        {"running", {Block()}, [this] { Push(300, 0); }, false, false},
        {"mountain cleared", {Block()}, [this] { FreeTheDinosaur(); }, false, false},
        {"level lost", {Block()}, [this] { mountain().WallFell(); }, false, false},
        {"beyond the ray", {Block(2.5f)}, {}, false, false},
        {"block on layer 0", {onLayer0}, {}, false, false},
        {"block on layer 3", {onLayer3}, {}, false, false},
        {"not tagged IceCube", {untagged}, {}, false, false},
        {"tagged but no IceBlock, a block behind it",
         {Block(1.5f), {{"name", "Plain"}, {"tag", "IceCube"}, {"layer", 8}, {"position", {0, 0.55, 0.7}},
                        {"components", json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}})}}},
         {}, false, false},
        // What broken pieces pass through (layer 10) stops the ray too: the
        // first thing ahead decides. Seen with a longer reach, so that a body
        // fits between the character and the block.
        {"a monster between the character and the block",
         {Block(2.5f), {{"template", "templates/monsters/Brute.json"}, {"name", "Brute"}, {"position", {0, 0.8, 1.0}}}},
         {}, false, false, kLongReach},
        {"a cube in flight between the character and the block",
         {Block(2.5f), {{"template", "templates/player/FlyingCube.json"}, {"name", "Cube"}, {"position", {0, 0.8, 1.0}}}},
         {}, false, false, kLongReach},
        {"the wall zone between the character and the block",
         {Block(2.5f), {{"template", "templates/ice/WallZone.json"}, {"name", "Zone"}, {"position", {0, 0, 2.8}}}},
         {}, false, false, kLongReach},
        {"the same block with nothing between", {Block(2.5f)}, {}, true, true, kLongReach},
        // The ray does not hit the zone it starts in: the mountain is dug from inside it.
        {"standing in the wall zone, a block ahead",
         {Block(), {{"template", "templates/ice/WallZone.json"}, {"name", "Zone"}, {"position", {0, 0, 0}}}},
         {}, true, true},
        {"an IceBlock but nothing to fracture",
         {{{"name", "Block"}, {"tag", "IceCube"}, {"layer", 8}, {"position", {0, 0.55, 1.0}},
           {"components", json::array({{{"type", "BoxCollider"}}, {{"type", "IceBlock"}}})}}},
         {}, true, false},
    };
    for (const Case& c : cases) {
        Build(c.objects, c.character);
        if (c.before) c.before();
        // Flag and trail are put out by hand so that what is read below comes from this one
        // look-out, not from an earlier swing.
        animator().SetBool("dig", false);
        trail().SetActive(false);
        LookOut();
        GameObject& block = Object("Block");
        EXPECT_EQ(player().Swinging(), c.swings) << c.what;
        EXPECT_EQ(animator().GetBool("dig"), c.swings) << c.what;
        EXPECT_EQ(trail().activeSelf(), c.swings) << c.what;
        // Each case has an object named Block that carries an IceBlock. Without one, two nulls
        // would compare equal and look like a swing.
        EXPECT_EQ(player().blockBeingDug() == block.GetComponent<IceBlock>(), c.swings) << c.what;
        EXPECT_EQ(static_cast<bool>(cracking().target), c.hasTarget) << c.what;
        if (c.hasTarget) {
            EXPECT_EQ(cracking().target.Get(), block.GetComponent<FractureGeometry>()) << c.what;
        }
    }
}

TEST_F(PlayerDig, HitsCrackTheBlockAtTwoLevelsAndTheLastOneBreaksIt) {
    struct Case {
        const char* what;
        int health, damage;
        // When false, the character runs off before the hit. That clears blockBeingDug but not the
        // pickaxe's target, so the hit still breaks the block and no cubes are released.
        bool swingStillOn;  // the swing under way still digs the block
        // Health is not clamped at either end: 10 - 30 leaves -20, and a damage of -5 lifts 100 to
        // 105. The look follows the health left, not the damage done: above 60 the first crack,
        // from 60 down to 1 the second, at 0 or less broken.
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
        Build({BlockOfHealth(c.health)}, {{"digDamage", c.damage}});
        LookOut();
        ASSERT_TRUE(player().Swinging()) << c.what;
        if (!c.swingStillOn) Push(300, 0);
        player().Dig();
        GameObject& block = Object("Block");
        EXPECT_EQ(block.GetComponent<FractureGeometry>()->health, c.healthAfter) << c.what;
        const Asset<Material>& look = block.GetComponent<MeshRenderer>()->material();
        if (c.look > 0) {
            EXPECT_EQ(look, c.look == 1 ? cracking().firstCrackMaterial : cracking().secondCrackMaterial) << c.what;
        }
        EXPECT_EQ(block.activeSelf(), c.look != -1) << c.what;
        // The pieces exist from the start, inactive, and are found even so; breaking swaps which
        // of the two objects is active.
        GameObject* pieces = engine_->activeScene()->FindByPath("Block Pieces");
        ASSERT_NE(pieces, nullptr) << c.what;
        EXPECT_EQ(pieces->activeSelf(), c.look == -1) << c.what;
        // Cubes come 0.2 s apart and join the stack 0.25 s after they appear, so the third is
        // counted at about 0.85 s.
        Seconds(1.0);
        EXPECT_EQ(player().CarriedCount(), c.cubes) << c.what;
    }
}

TEST_F(PlayerDig, EveryHitIsHeardAndACrackOnlyWhenTheLookChanges) {
    // The five hits leave 80, 60, 40, 20 and 0. The look changes at 80 and at 60, stays the same
    // at 40 and 20, and the last hit bursts the block.
    Build({BlockOfHealth(100)}, {{"digDamage", 20}});
    const std::vector<std::string> heard[] = {
        {"ice.hit", "ice.crack"}, {"ice.hit", "ice.crack2"}, {"ice.hit"}, {"ice.hit"}, {"ice.hit", "ice.burst"}};
    for (int hit = 0; hit < 5; ++hit) {
        // A new trace for each hit, so only that hit's sounds are compared, in the order they were
        // played.
        test::TraceLines trace;
        LookOut();
        player().Dig();
        std::vector<std::string> names;
        for (auto& line : trace.Of("sound")) names.push_back(line["name"]);
        EXPECT_EQ(names, heard[hit]) << "hit " << hit + 1;
    }
}

TEST_F(PlayerDig, AHitOnABrokenBlockStillReleasesCubesButDoesNotBreakAgain) {
    Build({BlockOfHealth(20)});
    LookOut();
    player().Dig();
    GameObject& pieces = *engine_->activeScene()->FindByPath("Block Pieces");
    // No frame runs between the two hits, so physics cannot move the piece; a changed position
    // could only come from the second Dig.
    Vec3 scattered = pieces.transform().GetChild(0)->position();
    player().Dig();  // a second hit event of the same swing
    EXPECT_EQ(pieces.transform().GetChild(0)->position(), scattered) << "no second fracture, no second blast";
    // Two batches of three cubes need about 6 * 0.2 + 0.25 = 1.45 s even if one waits for the
    // other.
    Seconds(1.5);
    EXPECT_EQ(player().CarriedCount(), 2 * player().cubesPerBlock);
    cracking().BreakAtOnce();  // the dinosaur's break finds the block gone too
    EXPECT_FALSE(Object("Block").activeSelf());
}

TEST_F(PlayerDig, TheSwingEventsHitShowTheSparkAndEndTheSwing) {
    Build({Block()});
    LookOut();
    SwingEvents& model = Get<SwingEvents>("Player/Model");
    // Held as a reference to the geometry itself, so its health can be read after the loss and its
    // identity compared once the swing has ended.
    FractureGeometry& target = *cracking().target;
    model.SwingStarts();
    model.SwingHits();
    EXPECT_EQ(target.health, 100 - player().DigDamage());
    EXPECT_EQ(CountObjects("HitSparks"), 1);

    mountain().WallFell();
    model.SwingHits();
    EXPECT_EQ(target.health, 100 - player().DigDamage()) << "after a loss hits do nothing";
    // No frame has passed since the first hit, so its spark still exists and the total is 2.
    EXPECT_EQ(CountObjects("HitSparks"), 2) << "but the spark still shows";

    model.SwingEnds();
    EXPECT_FALSE(player().Swinging());
    EXPECT_FALSE(player().blockBeingDug());
    EXPECT_FALSE(animator().GetBool("dig"));
    EXPECT_FALSE(trail().activeSelf());
    // LookOut has to clear the target itself for this reason.
    EXPECT_EQ(cracking().target.Get(), &target) << "the target block is kept";
}

TEST_F(PlayerDig, RunningCancelsTheSwingAndAFingerAtTheCentreChangesNothing) {
    Build({Block()});
    LookOut();
    ASSERT_TRUE(player().Swinging());
    // Remembered before the run starts, to show that cancelling a swing leaves the pickaxe's
    // target alone, just as ending one does.
    FractureGeometry* target = cracking().target.Get();
    Push(300, 0);
    EXPECT_TRUE(player().Running());
    EXPECT_FALSE(player().Swinging());
    EXPECT_FALSE(player().blockBeingDug());
    EXPECT_FALSE(animator().GetBool("dig"));
    EXPECT_TRUE(animator().GetBool("run"));
    EXPECT_FALSE(trail().activeSelf());
    EXPECT_EQ(cracking().target.Get(), target);
    EXPECT_NEAR(player().transform().forward().x, 1.0f, 1e-4f) << "faces the joystick's direction";
    EXPECT_NEAR(player().body->velocity().x, player().runSpeed, 1e-3f);

    Centre();  // held at the centre
    Frames(2);
    EXPECT_TRUE(player().Running());
    EXPECT_GT(player().body->velocity().x, 0.5f * player().runSpeed) << "keeps its velocity";

    LetGo();
    EXPECT_FALSE(player().Running());
    EXPECT_FALSE(animator().GetBool("run"));
    EXPECT_EQ(player().body->velocity(), Vec3(0.0f));
}

TEST_F(PlayerDig, TheBlastPushesPiecesFromTheMiddleOfTheBoundsWithinTheRadius) {
    // Without gravity, a velocity can only come from the blast.
    auto piece = [](const char* name, Vec3 at) {
        json p = Point(name, at);
        p["components"] = json::array({{{"type", "RigidBody"}, {"useGravity", false}}, {{"type", "BoxCollider"}}});
        return p;
    };
    // The root stands away from the origin so that the bounds' centre must be moved into world
    // space. Taken as it is, (1, 5, 0) would be 10.5 from Near, which stands at x 11.5, and
    // nothing would be pushed.
    json root = Point("Root", {10, 0, 0});
    // Loose has no RigidBody, so the blast must pass over a child it cannot push.
    root["children"] = json::array({piece("Near", {1.5f, 5, 0}), piece("Far", {-2, 5, 0}), Point("Loose", {0, 9, 0})});
    Build({root});
    // Force and radius are set here so that the distances below do not depend on the pickaxe's own
    // data: Near is 0.5 from the centre, and Far, at x 8, is 3 from it.
    cracking().blastForce = 100;
    cracking().blastRadius = 2;
    Bounds bounds{Vec3(1, 5, 0), Vec3(2)};  // in the root's space: the centre is at (11, 5, 0)
    cracking().Blast(Object("Root"), bounds);
    // The push shows as velocity only once physics has stepped.
    Frames(3);
    EXPECT_GT(Get<RigidBody>("Root/Near").velocity().x, 0.1f) << "0.5 from the centre: pushed away from it";
    EXPECT_EQ(Get<RigidBody>("Root/Far").velocity(), Vec3(0.0f)) << "3 from the centre: beyond the radius";
}
