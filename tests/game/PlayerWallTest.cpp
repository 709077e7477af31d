// The ice wall: its starting cubes, laying carried cubes into its slots,
// enemies claiming and knocking out cubes, and the HUD gauge.
#include "game/wall/CubePool.h"
#include "game/wall/WallCube.h"
#include "game/wall/WallZone.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/PlayerWorld.h"

#include <string>
#include <vector>

using namespace dt;

namespace {
// The wall of the game's template, here with a number of starting cubes and,
// when slots > 0, only its first slots.
std::string Wall(int countCube, int slots = 0, const std::string& position = "[0, 0, 6]") {
    std::string list;
    for (int i = 0; i < slots; ++i) list += (i ? ", " : "") + std::string("\"Wall/Slots/Slot0") + std::to_string(i) + "\"";
    std::string lists = slots > 0 ? R"(, "AllbackCubePositions": [)" + list + R"(], "backCubePositions": [)" + list + "]" : "";
    return R"({"template": "templates/ice/WallZone.json", "name": "Wall", "position": )" + position +
           R"(, "components": [{"type": "WallZone", "countCube": )" + std::to_string(countCube) + lists + "}]},";
}
}  // namespace

class PlayerWall : public test::PlayerWorld {
protected:
    WallZone& wall() const { return Get<WallZone>("Wall"); }
    CubePool& pool() const { return *CubePool::MyInstance(); }

    // What an enemy does before its blow: takes the last laid cube and frees its slot.
    Ref<GameObject> Claim() {
        WallZone& w = wall();
        size_t n = w.backCubePositions02.size();
        Ref<GameObject> cube = w.backCubePositions02.back();
        w.backCubePositions.insert(w.backCubePositions.begin(), w.AllbackCubePositions[n - 1]);
        w.backCubePositions02.pop_back();
        return cube;
    }
    // Laid cube k belongs to slot k, and the free slots are the rest, in order.
    void ExpectSlotRule(const std::string& after) const {
        const WallZone& w = wall();
        size_t n = w.backCubePositions02.size();
        ASSERT_EQ(n + w.backCubePositions.size(), w.AllbackCubePositions.size()) << after;
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(w.backCubePositions02[k]->GetComponent<WallCube>()->target, w.AllbackCubePositions[k]) << after;
        for (size_t i = 0; i < w.backCubePositions.size(); ++i)
            EXPECT_EQ(w.backCubePositions[i], w.AllbackCubePositions[n + i]) << after;
    }
    void Carry(int cubes) {
        for (int i = 0; i < cubes; ++i) player().AddBlock();
    }
};

TEST_F(PlayerWall, StartingCubesComeFromThePoolAndFlyIntoTheFirstSlots) {
    // The wall is listed before the pool: the pool still fills first.
    Build(Wall(2));
    WallZone& w = wall();
    ASSERT_EQ(w.backCubePositions02.size(), 2u);
    ExpectSlotRule("start");
    for (const Ref<GameObject>& cube : w.backCubePositions02) {
        EXPECT_TRUE(cube->activeSelf());
        EXPECT_EQ(cube->transform().parent(), &Object("WallCubes").transform());
        EXPECT_TRUE(cube->GetComponent<WallCube>()->move);
        EXPECT_FALSE(cube->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_FALSE(cube->GetComponent<RigidBody>()->useGravity());
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().iceMat);
    }
    EXPECT_EQ(GaugeText(), "17%");
    EXPECT_FLOAT_EQ(GaugeFill(), 2.0f / 12.0f);

    Seconds(3.0);
    for (size_t k = 0; k < 2; ++k) {
        GameObject& cube = *w.backCubePositions02[k];
        EXPECT_FALSE(cube.GetComponent<WallCube>()->move) << "arrived";
        EXPECT_LT(glm::distance(cube.transform().position(), w.AllbackCubePositions[k]->transform().position()), 0.001f);
        EXPECT_EQ(cube.transform().localScale(), Vec3(0.7f, 0.35f, 0.35f)) << "brick size";
    }

    Build(Wall(0));
    EXPECT_TRUE(wall().backCubePositions02.empty());
    EXPECT_EQ(GaugeText(), "0%");
    EXPECT_EQ(GaugeFill(), 0.0f);
}

TEST_F(PlayerWall, TheGaugeRoundsHalvesToEven) {
    struct Case {
        size_t laid, slots;
        const char* text;
    } cases[] = {{1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "12%"}, {3, 8, "38%"}, {5, 8, "62%"}, {0, 8, "0%"}, {8, 8, "100%"}};
    Build(Wall(0));
    WallZone& w = wall();
    Ref<GameObject> any = &Object("Wall");
    for (const Case& c : cases) {
        w.AllbackCubePositions.assign(c.slots, any);
        w.backCubePositions02.assign(c.laid, any);
        w.FillAmountBlock();
        EXPECT_EQ(GaugeText(), c.text) << c.laid << " of " << c.slots;
        EXPECT_FLOAT_EQ(GaugeFill(), static_cast<float>(c.laid) / static_cast<float>(c.slots));
    }
}

TEST_F(PlayerWall, LayingFillsTheSlotsInOrderAndClaimsEmptyThemFromTheTop) {
    Build(Wall(0, 3));
    Player& p = player();
    WallZone& w = wall();
    Carry(5);
    Ref<GameObject> top = p.blocks.back();
    p.MoveCube(&w);
    EXPECT_EQ(w.backCubePositions02.back(), top) << "the top carried cube goes first";
    EXPECT_EQ(p.blocks.size(), 4u);
    EXPECT_EQ(p.blockCount, 4);
    EXPECT_EQ(top->transform().parent(), &Object("WallCubes").transform());
    EXPECT_TRUE(top->GetComponent<WallCube>()->move);
    EXPECT_EQ(GaugeText(), "33%");
    ExpectSlotRule("one laid");

    p.MoveCube(&w);
    Ref<GameObject> second = w.backCubePositions02.back();
    EXPECT_EQ(Claim(), second) << "a claim takes the cube laid last";
    ExpectSlotRule("a claim");
    EXPECT_EQ(GaugeText(), "67%") << "a claimed cube counts until its blow lands";
    p.MoveCube(&w);
    EXPECT_EQ(w.backCubePositions02.back()->GetComponent<WallCube>()->target, w.AllbackCubePositions[1])
        << "the next cube refills the slot freed last";
    ExpectSlotRule("refilled");
    p.MoveCube(&w);
    ExpectSlotRule("full");
    EXPECT_EQ(GaugeText(), "100%");

    size_t carried = p.blocks.size();
    p.MoveCube(&w);
    EXPECT_EQ(p.blocks.size(), carried) << "a full wall takes nothing";
    Claim();
    Claim();
    ExpectSlotRule("two claims");
    p.blocks.clear();
    p.blockCount = 0;
    p.MoveCube(&w);
    ExpectSlotRule("nothing carried");
    EXPECT_EQ(w.backCubePositions02.size(), 1u);
}

TEST_F(PlayerWall, InTheZoneTheCharacterLaysACubeEvery02Seconds) {
    // The zone sits around the character, so the first physics step reports the entry.
    Build(Wall(0, 0, "[0, 0, 0]"));
    Player& p = player();
    WallZone& w = wall();
    GameObject& arrow = *w.tipArrow;
    Carry(6);
    std::vector<int> layFrames;
    int frame = 0;
    while (layFrames.size() < 4 && frame < 200) {
        size_t before = w.backCubePositions02.size();
        Frames(1);
        ++frame;
        if (w.backCubePositions02.size() > before) layFrames.push_back(frame);
    }
    ASSERT_EQ(layFrames.size(), 4u);
    EXPECT_TRUE(p.defensePos);
    EXPECT_FALSE(arrow.activeSelf()) << "the tutorial arrow goes once the character is in";
    for (size_t i = 1; i < layFrames.size(); ++i) {
        int gap = layFrames[i] - layFrames[i - 1];
        EXPECT_GE(gap, 12) << "0.2 s at least";
        EXPECT_LE(gap, 14) << "0.2 s plus at most a physics step and a frame";
    }

    // Leaving while a step waits still lays that cube, and no other.
    Frames(2);
    size_t laid = w.backCubePositions02.size();
    Object("Wall").transform().SetPosition(Vec3(0, 0, 30));
    Seconds(1.0);
    EXPECT_FALSE(p.defensePos);
    EXPECT_EQ(w.backCubePositions02.size(), laid + 1);
    EXPECT_EQ(p.blockCount, 6 - static_cast<int>(laid) - 1);

    // Without the tip the arrow stays as it is.
    Build(Wall(0, 0, "[0, 0, 0]"));
    wall().tip = false;
    Frames(3);
    EXPECT_TRUE(player().defensePos);
    EXPECT_TRUE(wall().tipArrow->activeSelf());
}

TEST_F(PlayerWall, AKnockedOutCubeReturnsToThePoolOnlyWhileTheMountainStands) {
    for (int allCount : {3, 0}) {
        allCountIce = allCount;
        Build(Wall(2));
        Seconds(2.0);  // the starting cubes stand in their slots
        Ref<GameObject> cube = Claim();
        wall().DestroyCubeOne(cube.Get());
        RigidBody& body = *cube->GetComponent<RigidBody>();
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(body.useGravity());
        EXPECT_EQ(cube->transform().parent(), nullptr);
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().destroyedMat);
        EXPECT_EQ(GaugeText(), "8%");
        Seconds(0.5);
        EXPECT_GT(glm::length(body.velocity()), 0.5f) << "pushed out of the wall";
        Seconds(1.1);
        if (allCount != 0) {
            EXPECT_FALSE(cube->activeSelf()) << "back in the pool";
            EXPECT_TRUE(body.isKinematic());
            EXPECT_FALSE(body.useGravity());
            EXPECT_TRUE(cube->GetComponent<BoxCollider>()->isTrigger());
            EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().iceMat);
            EXPECT_EQ(cube->transform().localScale(), Vec3(0.407627f, 0.2038135f, 0.2038135f));
            EXPECT_EQ(pool().GetPooledObject(), cube.Get());
        } else {
            EXPECT_TRUE(cube->activeSelf()) << "debris once the mountain is cleared";
            EXPECT_FALSE(body.isKinematic());
        }
    }
}
