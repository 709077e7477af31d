// The cubes a broken block releases, the stack on the character's back and
// the cube pool behind both.
#include "game/player/FlyingCube.h"
#include "game/wall/CubePool.h"
#include "game/wall/WallZone.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/PlayerWorld.h"

#include <vector>

using namespace dt;

namespace {
const char* kRelease = R"({"name": "Release", "position": [2, 1, 2]},
    {"name": "Round", "position": [2, 2.5, 1]},)";
}  // namespace

class PlayerCubes : public test::PlayerWorld {
protected:
    CubePool& pool() const { return *CubePool::MyInstance(); }
    bool Shown(const Ref<GameObject>& cube) const { return cube->GetComponent<MeshRenderer>()->enabled(); }
    // The flying cubes now in the scene, oldest first.
    std::vector<FlyingCube*> Flying() const {
        std::vector<FlyingCube*> found;
        for (auto& o : engine_->activeScene()->objects())
            if (auto* c = o->GetComponent<FlyingCube>(); c && o->activeInHierarchy()) found.push_back(c);
        return found;
    }
    void Release() { player().IceCubeIns(&Object("Release"), {&Object("Round")}); }
    static Ref<GameObject> LandingTarget(FlyingCube& cube) {
        return FieldOf<std::vector<Ref<GameObject>>>(cube, "myPositions").back();
    }
};

TEST_F(PlayerCubes, ThePoolStartsFullOfRestingCubesAndLendsTheLowestFreeOne) {
    poolSize = 3;
    Build();
    ASSERT_EQ(pool().pooledObjects.size(), 3u);
    for (const Ref<GameObject>& cube : pool().pooledObjects) {
        EXPECT_FALSE(cube->activeSelf());
        EXPECT_TRUE(cube->GetComponent<RigidBody>()->isKinematic());
        EXPECT_FALSE(cube->GetComponent<RigidBody>()->useGravity());
        EXPECT_TRUE(cube->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().iceMat);
        EXPECT_EQ(cube->transform().localScale(), Vec3(0.407627f, 0.2038135f, 0.2038135f));
    }
    std::vector<Ref<GameObject>>& cubes = pool().pooledObjects;
    EXPECT_EQ(pool().GetPooledObject(), cubes[0].Get());
    cubes[0]->SetActive(true);
    EXPECT_EQ(pool().GetPooledObject(), cubes[1].Get());
    // Active itself but under an inactive holder: free.
    cubes[1]->SetActive(true);
    cubes[1]->transform().SetParent(&Object("Player/BackParent").transform());
    Object("Player/BackParent").SetActive(false);
    EXPECT_EQ(pool().GetPooledObject(), cubes[1].Get());
    Object("Player/BackParent").SetActive(true);
    cubes[2]->SetActive(true);
    EXPECT_EQ(pool().GetPooledObject(), nullptr) << "every cube in use";
}

TEST_F(PlayerCubes, TheStackGrowsUpFromTheThirdSlotAndStaysHiddenUntilItsCubeLands) {
    poolSize = 4;
    Build();
    Player& p = player();
    Vec3 first = p.backPosition[2]->transform().localPosition();
    ASSERT_NE(first, p.backPosition[0]->transform().localPosition()) << "the other slots must not matter";
    for (int i = 0; i < 3; ++i) p.AddBlock();
    ASSERT_EQ(p.blocks.size(), 3u);
    EXPECT_EQ(p.blockCount, 3);
    for (int k = 0; k < 3; ++k) {
        Transform& t = p.blocks[k]->transform();
        EXPECT_EQ(t.parent(), &p.backParent->transform());
        Vec3 expected = first + Vec3(0, 0.187f * static_cast<float>(k), 0);
        EXPECT_NEAR(glm::distance(t.localPosition(), expected), 0.0f, 1e-5f) << k;
        EXPECT_LT(math::Angle(t.rotation(), p.backParent->transform().rotation()), 0.01f);
        EXPECT_FALSE(Shown(p.blocks[k]));
    }
    p.EnableBlock(1);
    p.EnableBlock(3);
    p.EnableBlock(-1);
    EXPECT_FALSE(Shown(p.blocks[0]));
    EXPECT_TRUE(Shown(p.blocks[1]));
    EXPECT_FALSE(Shown(p.blocks[2]));

    // The pool has one cube left: the next add takes it, the one after adds nothing.
    p.AddBlock();
    p.AddBlock();
    EXPECT_EQ(p.blocks.size(), 4u);
    EXPECT_EQ(p.blockCount, 4) << "an exhausted pool leaves the count as long as the stack";
}

TEST_F(PlayerCubes, ABatchReleasesOneCubeEvery02SecondsThatHangsThenFliesToTheTopOfTheStack) {
    Build(kRelease);
    Player& p = player();
    ASSERT_EQ(p.cubeInsCount, 3);
    Release();
    // Each cube appears 0.2 s after the one before and joins the stack 0.25 s later.
    struct Moment {
        double at;
        size_t flying, carried;
    } moments[] = {{0.18, 0, 0}, {0.22, 1, 0}, {0.43, 2, 0}, {0.47, 2, 1}, {0.63, 3, 1}, {0.67, 3, 2}, {0.87, 3, 3}};
    std::vector<Ref<FlyingCube>> seen;
    double now = 0.0;
    for (const Moment& m : moments) {
        Seconds(m.at - now);
        now = m.at;
        for (FlyingCube* c : Flying())
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                EXPECT_LT(glm::distance(c->transform().position(), Vec3(2, 1, 2)), 0.3f) << "appears at the release point";
                seen.push_back(c);
            }
        EXPECT_EQ(seen.size(), m.flying) << "at " << m.at;
        EXPECT_EQ(p.blocks.size(), m.carried) << "at " << m.at;
    }
    ASSERT_EQ(seen.size(), 3u);
    // The first flies to the landing point, each later one to the cube then on top.
    EXPECT_EQ(LandingTarget(*seen[0]), p.firstPos);
    EXPECT_EQ(LandingTarget(*seen[1]), p.blocks[0]);
    EXPECT_EQ(LandingTarget(*seen[2]), p.blocks[1]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FieldOf<int>(*seen[k], "listIndex"), k);
    Seconds(3.0);
    EXPECT_TRUE(Flying().empty()) << "landed cubes are gone";
    for (const Ref<GameObject>& cube : p.blocks) EXPECT_TRUE(Shown(cube));
}

TEST_F(PlayerCubes, CubesThatFinishHangingTogetherLandOneOnTheOther) {
    Build(kRelease);
    std::vector<FlyingCube*> cubes;
    for (int i = 0; i < 2; ++i) {
        GameObject* o = Instantiate(*player().cubeMaster, Vec3(2, 1, 2), math::kIdentity);
        cubes.push_back(o->GetComponent<FlyingCube>());
        cubes.back()->StartMove({});
    }
    Seconds(0.3);
    ASSERT_EQ(player().blocks.size(), 2u);
    EXPECT_EQ(FieldOf<int>(*cubes[0], "listIndex"), 0);
    EXPECT_EQ(FieldOf<int>(*cubes[1], "listIndex"), 1);
    EXPECT_EQ(LandingTarget(*cubes[0]), player().firstPos);
    EXPECT_EQ(LandingTarget(*cubes[1]), player().blocks[0]) << "the first one's hidden cube, not its own place";
}

TEST_F(PlayerCubes, ACubeLaidBeforeItsFlyingCubeLandsStaysHidden) {
    Build(std::string(kRelease) + R"({"template": "templates/ice/WallZone.json", "name": "Wall", "position": [0, 0, 6],
        "components": [{"type": "WallZone", "countCube": 0}]},)");
    Player& p = player();
    p.AddBlock();
    p.EnableBlock(0);
    p.cubeInsCount = 1;
    Release();
    Seconds(0.5);  // hung, now flying to the shown cube; its own cube is blocks[1], hidden
    ASSERT_EQ(p.blocks.size(), 2u);
    Ref<GameObject> hidden = p.blocks[1];
    p.MoveCube(&Get<WallZone>("Wall"));
    Seconds(3.0);
    EXPECT_TRUE(Flying().empty());
    EXPECT_FALSE(Shown(hidden)) << "its landing finds stack position 1 empty and shows nothing";
    EXPECT_TRUE(Shown(p.blocks[0]));
}

TEST_F(PlayerCubes, AfterTheLevelEndsPendingCubesVanishAndNeverReachTheStack) {
    for (bool won : {true, false}) {
        Build(kRelease);
        Release();
        Seconds(0.5);  // the first cube has joined the stack and flies
        ASSERT_EQ(player().blocks.size(), 1u);
        (won ? mountain().dinoSave : mountain().dinoFail) = true;
        Seconds(1.0);
        EXPECT_TRUE(Flying().empty()) << won;
        EXPECT_EQ(player().blocks.size(), 1u) << "the later cubes were made but never stacked; won " << won;
    }
}
