// The cubes a broken block releases, the stack on the character's back and
// the cube pool behind both.
#include "game/player/FlyingCube.h"
#include "game/player/IceBlock.h"
#include "game/wall/CubePool.h"
#include "game/wall/WallZone.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/LevelWorld.h"

#include <algorithm>
#include <vector>

using namespace dt;
using nlohmann::json;

class PlayerCubes : public test::LevelWorld {
protected:
    // The character's level with a broken block's release point and waypoint, apart from the character.
    void Build(Level level = CharacterLevel()) {
        level.objects.push_back(Point("Release", {2, 1, 2}));
        level.objects.push_back(Point("Round", {2, 2.5f, 1}));
        level.objects.push_back({{"name", "Broken"},
                                 {"components", json::array({{{"type", "IceBlock"}, {"releasePoint", "Release"},
                                                              {"waypoints", {"Round"}}}})}});
        LevelWorld::Build(level);
    }
    CubePool& pool() const { return *CubePool::Instance(); }
    bool Shown(const Ref<GameObject>& cube) const { return cube->GetComponent<MeshRenderer>()->enabled(); }
    // The flying cubes now in the scene, oldest first.
    std::vector<FlyingCube*> Flying() const {
        std::vector<FlyingCube*> found;
        for (auto& o : engine_->activeScene()->objects())
            if (auto* c = o->GetComponent<FlyingCube>(); c && o->activeInHierarchy()) found.push_back(c);
        return found;
    }
    void Release() { player().ReleaseCubes(Get<IceBlock>("Broken")); }
    // How many carried cubes show, from the bottom up, before the first hidden one.
    int ShownFromTheBottom() const {
        int n = 0;
        while (n < player().CarriedCount() && Shown(player().carriedCubes()[n])) ++n;
        return n;
    }
    // A flying cube watched frame by frame, and its last two places before it
    // landed: a cube flies straight at the point it lands on.
    struct Flight {
        explicit Flight(FlyingCube* flying) : cube(flying), before(flying->transform().position()), last(before) {}
        bool HeadedFor(const GameObject& point) const {
            Vec3 step = last - before, ahead = point.transform().position() - last;
            return glm::dot(step, ahead) > 0.0f && glm::length(glm::cross(glm::normalize(step), ahead)) < 0.01f;
        }
        Ref<FlyingCube> cube;
        Vec3 before, last;
    };
    static bool Landed(const std::vector<Flight>& flights) {
        return std::none_of(flights.begin(), flights.end(), [](const Flight& f) { return static_cast<bool>(f.cube); });
    }
    void Watch(std::vector<Flight>& flights) {
        Frames(1);
        for (Flight& f : flights)
            if (f.cube) {
                f.before = f.last;
                f.last = f.cube->transform().position();
            }
    }
};

TEST_F(PlayerCubes, ThePoolStartsFullOfRestingCubesAndLendsTheLowestFreeOne) {
    Level level = CharacterLevel();
    level.poolSize = 3;
    Build(level);
    ASSERT_EQ(pool().cubes().size(), 3u);
    for (const Ref<GameObject>& cube : pool().cubes()) {
        EXPECT_FALSE(cube->activeSelf());
        EXPECT_TRUE(cube->GetComponent<RigidBody>()->isKinematic());
        EXPECT_FALSE(cube->GetComponent<RigidBody>()->useGravity());
        EXPECT_TRUE(cube->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_EQ(cube->GetComponent<MeshRenderer>()->material(), pool().intactMaterial);
        EXPECT_EQ(cube->transform().localScale(), Vec3(0.407627f, 0.2038135f, 0.2038135f));
    }
    const std::vector<Ref<GameObject>>& cubes = pool().cubes();
    EXPECT_EQ(pool().FreeCube(), cubes[0].Get());
    cubes[0]->SetActive(true);
    EXPECT_EQ(pool().FreeCube(), cubes[1].Get());
    // Active itself but under an inactive holder: free.
    cubes[1]->SetActive(true);
    cubes[1]->transform().SetParent(&Object("Player/BackParent").transform());
    Object("Player/BackParent").SetActive(false);
    EXPECT_EQ(pool().FreeCube(), cubes[1].Get());
    Object("Player/BackParent").SetActive(true);
    cubes[2]->SetActive(true);
    EXPECT_EQ(pool().FreeCube(), nullptr) << "every cube in use";
}

TEST_F(PlayerCubes, TheStackGrowsUpFromTheThirdSlotAndStaysHiddenUntilItsCubeLands) {
    Level level = CharacterLevel();
    level.poolSize = 4;
    Build(level);
    Player& p = player();
    Vec3 first = p.backSlots[2]->transform().localPosition();
    ASSERT_NE(first, p.backSlots[0]->transform().localPosition()) << "the other slots must not matter";
    for (int i = 0; i < 3; ++i) p.AddHiddenCube();
    ASSERT_EQ(p.carriedCubes().size(), 3u);
    EXPECT_EQ(p.CarriedCount(), 3);
    for (int k = 0; k < 3; ++k) {
        Transform& t = p.carriedCubes()[k]->transform();
        EXPECT_EQ(t.parent(), &p.stackHolder->transform());
        Vec3 expected = first + Vec3(0, 0.187f * static_cast<float>(k), 0);
        EXPECT_NEAR(glm::distance(t.localPosition(), expected), 0.0f, 1e-5f) << k;
        EXPECT_LT(math::Angle(t.rotation(), p.stackHolder->transform().rotation()), 0.01f);
        EXPECT_FALSE(Shown(p.carriedCubes()[k]));
    }
    p.RevealCube(1);
    p.RevealCube(3);
    p.RevealCube(-1);
    EXPECT_FALSE(Shown(p.carriedCubes()[0]));
    EXPECT_TRUE(Shown(p.carriedCubes()[1]));
    EXPECT_FALSE(Shown(p.carriedCubes()[2]));

    // The pool has one cube left: the next add takes it, the one after adds nothing.
    p.AddHiddenCube();
    p.AddHiddenCube();
    EXPECT_EQ(p.carriedCubes().size(), 4u);
    EXPECT_EQ(p.CarriedCount(), 4) << "an exhausted pool leaves the count as long as the stack";
}

TEST_F(PlayerCubes, ABatchReleasesOneCubeEvery02SecondsThatHangsThenFliesToTheTopOfTheStack) {
    Build();
    Player& p = player();
    ASSERT_EQ(p.cubesPerBlock, 3);
    Release();
    // Each cube appears 0.2 s after the one before and joins the stack 0.25 s later.
    struct Moment {
        double at;
        size_t flying, carried;
    } moments[] = {{0.18, 0, 0}, {0.22, 1, 0}, {0.43, 2, 0}, {0.47, 2, 1}, {0.63, 3, 1}, {0.67, 3, 2}, {0.87, 3, 3}};
    std::vector<Flight> seen;
    double now = 0.0;
    for (const Moment& m : moments) {
        Seconds(m.at - now);
        now = m.at;
        for (FlyingCube* c : Flying())
            if (std::none_of(seen.begin(), seen.end(), [&](const Flight& f) { return f.cube == c; })) {
                EXPECT_LT(glm::distance(c->transform().position(), Vec3(2, 1, 2)), 0.3f) << "appears at the release point";
                seen.emplace_back(c);
            }
        EXPECT_EQ(seen.size(), m.flying) << "at " << m.at;
        EXPECT_EQ(p.carriedCubes().size(), m.carried) << "at " << m.at;
    }
    ASSERT_EQ(seen.size(), 3u);
    // Each lands in turn and shows the carried cube added for it, the k-th cube the k-th.
    for (int f = 0; f < 3 * 60 && !Landed(seen); ++f) {
        Watch(seen);
        int landed = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const Flight& s) { return !s.cube; }));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(!seen[k].cube, k < landed) << "cube " << k << " lands in turn";
        EXPECT_EQ(ShownFromTheBottom(), landed) << "a landing shows its own carried cube";
    }
    // The first flies to the landing point, each later one to the cube then on top.
    EXPECT_TRUE(seen[0].HeadedFor(*p.emptyStackLanding));
    EXPECT_TRUE(seen[1].HeadedFor(*p.carriedCubes()[0]));
    EXPECT_TRUE(seen[2].HeadedFor(*p.carriedCubes()[1]));
    EXPECT_TRUE(Flying().empty()) << "landed cubes are gone";
    for (const Ref<GameObject>& cube : p.carriedCubes()) EXPECT_TRUE(Shown(cube));
}

TEST_F(PlayerCubes, CubesThatFinishHangingTogetherLandOneOnTheOther) {
    Build();
    std::vector<Flight> cubes;
    for (int i = 0; i < 2; ++i) {
        GameObject* o = Instantiate(*player().flyingCubeTemplate, Vec3(2, 1, 2), math::kIdentity);
        cubes.emplace_back(o->GetComponent<FlyingCube>());
        cubes.back().cube->Launch({});
    }
    Seconds(0.3);
    ASSERT_EQ(player().carriedCubes().size(), 2u);
    for (int f = 0; f < 3 * 60 && !Landed(cubes); ++f) Watch(cubes);
    EXPECT_TRUE(Shown(player().carriedCubes()[0]));
    EXPECT_TRUE(Shown(player().carriedCubes()[1])) << "each shows a carried cube of its own";
    EXPECT_TRUE(cubes[0].HeadedFor(*player().emptyStackLanding));
    EXPECT_TRUE(cubes[1].HeadedFor(*player().carriedCubes()[0])) << "the first one's hidden cube, not its own place";
    EXPECT_FALSE(cubes[1].HeadedFor(*player().carriedCubes()[1]));
}

TEST_F(PlayerCubes, ACubeLaidBeforeItsFlyingCubeLandsStaysHidden) {
    Level level = CharacterLevel();
    level.wall = Wall{.startingCubes = 0, .position = {0, 0, 6}};
    level.character = {{"cubesPerBlock", 1}};
    Build(level);
    Player& p = player();
    p.AddHiddenCube();
    p.RevealCube(0);
    Release();
    Seconds(0.5);  // hung, now flying to the shown cube; its own cube is the second, hidden
    ASSERT_EQ(p.carriedCubes().size(), 2u);
    Ref<GameObject> hidden = p.carriedCubes()[1];
    p.LayTopCube(wall());
    Seconds(3.0);
    EXPECT_TRUE(Flying().empty());
    EXPECT_FALSE(Shown(hidden)) << "its landing finds stack position 1 empty and shows nothing";
    EXPECT_TRUE(Shown(p.carriedCubes()[0]));
}

TEST_F(PlayerCubes, AfterTheLevelEndsPendingCubesVanishAndNeverReachTheStack) {
    for (bool won : {true, false}) {
        Build();
        Release();
        Seconds(0.5);  // the first cube has joined the stack and flies
        ASSERT_EQ(player().carriedCubes().size(), 1u);
        if (won)
            FreeTheDinosaur();
        else
            mountain().WallFell();
        Seconds(1.0);
        EXPECT_TRUE(Flying().empty()) << won;
        EXPECT_EQ(player().carriedCubes().size(), 1u) << "the later cubes were made but never stacked; won " << won;
    }
}
