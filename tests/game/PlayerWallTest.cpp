// The ice wall: its starting cubes, laying carried cubes into its slots,
// enemies claiming and knocking out cubes, and the HUD gauge.
#include "game/wall/CubePool.h"
#include "game/wall/WallCube.h"
#include "game/wall/WallZone.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/LevelWorld.h"

#include <string>
#include <vector>

using namespace dt;

// Fixture for the wall tests. A test may call Build more than once, and references got from wall()
// or player() belong to the level built last, so they are fetched again after each Build.
class PlayerWall : public test::LevelWorld {
protected:
    // The character's level with the game's wall ahead of it, or around it.
    void Build(Wall wall, int pieces = 5) {
        // Starts from the character's standard level and changes only the wall and the mountain's
        // piece count. The qualified call reaches the base's Build, which this one hides.
        Level level = CharacterLevel();
        level.wall = wall;
        level.pieces = pieces;
        LevelWorld::Build(level);
    }
    // For tests that decide themselves what is laid. Without a position the wall stands around the
    // character instead, which starts laying on its own.
    static inline const Vec3 kAhead{0, 0, 6};
    CubePool& pool() const { return *CubePool::Instance(); }

    // Laid cube k belongs to slot k, and the free slots are the rest, in order.
    void ExpectSlotRule(const std::string& after) const {
        // With three slots and one cube laid, cube 0 must hold slot 0 and the free list must read
        // slots 1, 2. The count is asserted first because the loops index slots by it; a failed
        // assert leaves only this helper, not the calling test.
        const WallZone& w = wall();
        size_t n = w.LaidCount();
        ASSERT_EQ(n + w.freeSlots().size(), w.slots.size()) << after;
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(w.laidCubes()[k]->GetComponent<WallCube>()->slot(), w.slots[k]) << after;
        for (size_t i = 0; i < w.freeSlots().size(); ++i) EXPECT_EQ(w.freeSlots()[i], w.slots[n + i]) << after;
    }
    // Loads the character directly, without digging and without running a frame.
    void Carry(int cubes) {
        for (int i = 0; i < cubes; ++i) player().AddHiddenCube();
    }
};

// Checks the cubes twice: just after the build, while they still fly, and again once they have had
// time to arrive.
TEST_F(PlayerWall, StartingCubesComeFromThePoolAndFlyIntoTheFirstSlots) {
    Build({.startingCubes = 2, .position = kAhead});
    WallZone& w = wall();
    ASSERT_EQ(w.LaidCount(), 2u);
    ExpectSlotRule("start");
    for (const Ref<GameObject>& cube : w.laidCubes()) {
        EXPECT_TRUE(cube->activeSelf());
        EXPECT_EQ(cube->transform().parent(), &Object("WallCubes").transform());
        EXPECT_TRUE(cube->GetComponent<WallCube>()->FlyingToSlot());
        // A laid cube is solid already in flight, while one returned to the pool is a trigger. It
        // has no gravity, so only the flight moves it.
        EXPECT_FALSE(cube->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_FALSE(cube->GetComponent<RigidBody>()->useGravity());
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().intactMaterial);
    }
    // 2 of 12 slots is 16.67 %, shown as 17. Cubes count from the moment they are laid, not from
    // their arrival.
    EXPECT_EQ(GaugeText(), "17%");
    EXPECT_FLOAT_EQ(GaugeFill(), 2.0f / 12.0f);

    Seconds(3.0);
    for (size_t k = 0; k < 2; ++k) {
        GameObject& cube = *w.laidCubes()[k];
        EXPECT_FALSE(cube.GetComponent<WallCube>()->FlyingToSlot()) << "arrived";
        EXPECT_LT(glm::distance(cube.transform().position(), w.slots[k]->transform().position()), 0.001f);
        EXPECT_EQ(cube.transform().localScale(), Vec3(0.7f, 0.35f, 0.35f)) << "brick size";
    }

    Build({.startingCubes = 0, .position = kAhead});
    EXPECT_TRUE(wall().laidCubes().empty());
    EXPECT_EQ(GaugeText(), "0%");
    EXPECT_EQ(GaugeFill(), 0.0f);
}

// The eighths are exact in binary, so they give true halves: 12.5 goes down to 12, 37.5 up to 38
// and 62.5 down to 62. The thirds show ordinary rounding. Only the text is rounded; the fill stays
// at the exact share, such as 0.125.
TEST_F(PlayerWall, TheGaugeRoundsHalvesToEven) {
    struct Case {
        int laid, slots;
        const char* text;
    } cases[] = {{1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "12%"}, {3, 8, "38%"}, {5, 8, "62%"}, {0, 8, "0%"}, {8, 8, "100%"}};
    for (const Case& c : cases) {
        Build({.startingCubes = c.laid, .slots = c.slots, .position = kAhead});
        EXPECT_EQ(GaugeText(), c.text) << c.laid << " of " << c.slots;
        EXPECT_FLOAT_EQ(GaugeFill(), static_cast<float>(c.laid) / static_cast<float>(c.slots));
    }
}

// Works the wall by hand, with no frames run between the calls, so each call's effect is seen
// alone. Five cubes against three slots let the wall fill up with some load left over.
TEST_F(PlayerWall, LayingFillsTheSlotsInOrderAndClaimsEmptyThemFromTheTop) {
    Build({.startingCubes = 0, .slots = 3, .position = kAhead});
    Player& p = player();
    WallZone& w = wall();
    Carry(5);
    // Held before laying, since the cube then leaves the character's stack and could not be looked
    // up there.
    Ref<GameObject> top = p.carriedCubes().back();
    p.LayTopCube(w);
    EXPECT_EQ(w.laidCubes().back(), top) << "the top carried cube goes first";
    EXPECT_EQ(p.carriedCubes().size(), 4u);
    EXPECT_EQ(p.CarriedCount(), 4);
    EXPECT_EQ(top->transform().parent(), &Object("WallCubes").transform());
    EXPECT_TRUE(top->GetComponent<WallCube>()->FlyingToSlot());
    EXPECT_EQ(GaugeText(), "33%");
    ExpectSlotRule("one laid");

    p.LayTopCube(w);
    Ref<GameObject> second = w.laidCubes().back();
    // Only the laid count drops here, from 2 to 1. The gauge still reads 2 of 3, because claiming
    // and knocking out are separate steps.
    EXPECT_EQ(w.ClaimTop(), second) << "a claim takes the cube laid last";
    ExpectSlotRule("a claim");
    EXPECT_EQ(GaugeText(), "67%") << "a claimed cube counts until its blow lands";
    p.LayTopCube(w);
    EXPECT_EQ(w.laidCubes().back()->GetComponent<WallCube>()->slot(), w.slots[1])
        << "the next cube refills the slot freed last";
    ExpectSlotRule("refilled");
    p.LayTopCube(w);
    ExpectSlotRule("full");
    EXPECT_EQ(GaugeText(), "100%");

    // Four of the five cubes have gone in by now, so one is left to prove that the full wall, not
    // an empty load, is what refuses it.
    size_t carried = p.carriedCubes().size();
    p.LayTopCube(w);
    EXPECT_EQ(p.carriedCubes().size(), carried) << "a full wall takes nothing";
    w.ClaimTop();
    w.ClaimTop();
    ExpectSlotRule("two claims");
    // The last carried cube goes in and is claimed at once: the wall is as it was.
    p.LayTopCube(w);
    w.ClaimTop();
    // Two slots are free at this point, so the next call can be stopped only by the empty load.
    ASSERT_EQ(p.CarriedCount(), 0);
    p.LayTopCube(w);
    ExpectSlotRule("nothing carried");
    EXPECT_EQ(w.LaidCount(), 1u);
}

// Six cubes are carried: four to measure three gaps, and two more to show that leaving lays one
// and keeps the other.
TEST_F(PlayerWall, InTheZoneTheCharacterLaysACubeEvery02Seconds) {
    // The zone sits around the character, so the first physics step reports the entry.
    Build({.startingCubes = 0});
    Player& p = player();
    WallZone& w = wall();
    GameObject& arrow = *w.tipArrow;
    Carry(6);
    std::vector<int> layFrames;
    int frame = 0;
    // Stepping one frame at a time gives the exact frame of each laying. The limit of 200 frames
    // ends the loop if nothing is laid.
    while (layFrames.size() < 4 && frame < 200) {
        size_t before = w.LaidCount();
        Frames(1);
        ++frame;
        if (w.LaidCount() > before) layFrames.push_back(frame);
    }
    ASSERT_EQ(layFrames.size(), 4u);
    EXPECT_TRUE(p.InWallZone());
    EXPECT_FALSE(arrow.activeSelf()) << "the tutorial arrow goes once the character is in";
    for (size_t i = 1; i < layFrames.size(); ++i) {
        int gap = layFrames[i] - layFrames[i - 1];
        EXPECT_GE(gap, 12) << "0.2 s at least";
        EXPECT_LE(gap, 14) << "0.2 s plus at most a physics step and a frame";
    }

    // Leaving while a step waits still lays that cube, and no other.
    Frames(2);
    // Four cubes lie here and the 12-frame wait for the fifth is still running. Moving the wall
    // takes the zone off the character, so the end is five laid and one carried.
    size_t laid = w.LaidCount();
    Object("Wall").transform().SetPosition(Vec3(0, 0, 30));
    Seconds(1.0);
    EXPECT_FALSE(p.InWallZone());
    EXPECT_EQ(w.LaidCount(), laid + 1);
    EXPECT_EQ(p.CarriedCount(), 6 - static_cast<int>(laid) - 1);

    // Without the tip the arrow stays as it is.
    Build({.startingCubes = 0});
    // Cleared before the frames that report the entry, as the entry is what hides the arrow.
    wall().hideTipArrowOnEntry = false;
    Frames(3);
    EXPECT_TRUE(player().InWallZone());
    EXPECT_TRUE(wall().tipArrow->activeSelf());
}

// Runs the same knock-out with three pieces left on the mountain and with none; the two differ
// only in what becomes of the cube afterwards.
TEST_F(PlayerWall, AKnockedOutCubeReturnsToThePoolOnlyWhileTheMountainStands) {
    for (int pieces : {3, 0}) {
        Build({.startingCubes = 2, .position = kAhead}, pieces);
        Seconds(2.0);  // the starting cubes stand in their slots
        // The claim takes the cube off the laid list, and the reference keeps it at hand for the
        // knock-out and the checks after it.
        Ref<GameObject> cube = wall().ClaimTop();
        wall().KnockOut(cube.Get());
        RigidBody& body = *cube->GetComponent<RigidBody>();
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(body.useGravity());
        EXPECT_EQ(cube->transform().parent(), nullptr);
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().knockedOutMaterial);
        // One of 12 slots is 8.33 %. The blow, unlike the claim, lowers the gauge at once.
        EXPECT_EQ(GaugeText(), "8%");
        Seconds(0.5);
        EXPECT_GT(glm::length(body.velocity()), 0.5f) << "pushed out of the wall";
        // Brings the time since the blow to 1.6 s. At 0.5 s the cube was still moving, so its
        // return falls between the two checks.
        Seconds(1.1);
        if (pieces != 0) {
            EXPECT_FALSE(cube->activeSelf()) << "back in the pool";
            EXPECT_TRUE(body.isKinematic());
            EXPECT_FALSE(body.useGravity());
            EXPECT_TRUE(cube->GetComponent<BoxCollider>()->isTrigger());
            EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().intactMaterial);
            // The pool's own size, smaller than the brick size a cube has in the wall. A cube must
            // come back with this scale, its trigger and its intact material to be handed out
            // again like new.
            EXPECT_EQ(cube->transform().localScale(), Vec3(0.407627f, 0.2038135f, 0.2038135f));
            EXPECT_EQ(pool().FreeCube(), cube.Get());
        } else {
            EXPECT_TRUE(cube->activeSelf()) << "debris once the mountain is cleared";
            EXPECT_FALSE(body.isKinematic());
        }
    }
}
