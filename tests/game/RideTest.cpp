// The ride's framing: the view pulls back with the distance to the nearest
// living enemy, and an arrow on the screen's edge points at each living
// enemy that is off the screen.
#include "game/flow/MonsterArrows.h"
#include "game/flow/RideFraming.h"
#include "game/monsters/Dino.h"
#include "platform/core/Screen.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "tests/game/LevelWorld.h"

#include <cmath>

using namespace dt;
using nlohmann::json;

namespace {
// The arrows' insets; the canvas is at its reference size.
constexpr float kInset = 80.0f, kTopInset = 200.0f;
}  // namespace

class Ride : public test::LevelWorld {
protected:
    // The dinosaur frozen at (0, 6), the enemies standing where they are put
    // (they have nowhere to flee to), a camera that cuts, the ride view of
    // the game's mountain and the HUD's arrows.
    void BuildRide(std::vector<json> enemies) {
        json facing = Point("Facing", {0, 0, 0});
        facing["rotation"] = {0, 180, 0};
        json eye = json::parse(R"({"name": "Eye", "components": [{"type": "CameraDirector", "defaultBlend": 0}],
            "children": [{"name": "Lens", "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
        json view = json::parse(R"({"name": "RideView", "active": false, "components": [
            {"type": "VirtualCamera", "follow": "Dino", "followOffset": [0, 12, -9], "lookAt": "Dino",
             "lookAtOffset": [0, 0, 1], "fieldOfView": 50, "priority": 40, "blendTime": 0},
            {"type": "RideFraming", "nearDistance": 4, "farDistance": 12, "farthestScale": 1.8, "easeTime": 0.8}]})");
        json arrows = json::parse(R"({"name": "Arrows", "components": [{"type": "Canvas"},
            {"type": "MonsterArrows", "arrow": "Arrows/Arrow", "edgeInset": 80, "topInset": 200}],
            "children": [{"name": "Arrow", "active": false, "components": [
                {"type": "RectTransform", "sizeDelta": [112, 112]}, {"type": "Image", "sprite": "builtin/Arrow"}]}]})");
        Build({.wall = Wall{.startingCubes = 2},
               .enemies = std::move(enemies),
               .objects = {FrozenDino({{"facing", "Facing"}}), facing, eye, view, arrows},
               .mountain = {{"rideCamera", "RideView"}}});
        gm().SetState(GameState::Play);
        FreeTheDinosaur();
        ASSERT_GT(RunUntil([&] { return dino().Driven(); }, 10.0), 0.0) << "the ride never began";
        dino().body->SetKinematic(true);  // only the drive moves it
    }
    Dino& dino() const { return Get<Dino>("Dino"); }
    RideFraming& framing() const { return Get<RideFraming>("RideView"); }
    GameObject* ArrowOf(const std::string& name) const { return Get<MonsterArrows>("Arrows").ArrowFor(Object(name)); }
    // Where the arrows aim: a unit above the enemy's position.
    Vec3 Seen(const std::string& name) const {
        return Camera::main()->WorldToScreenPoint(Object(name).transform().position() + Vec3(0, 1, 0));
    }
    static bool OnScreen(Vec3 s) {
        return s.z > 0 && s.x >= 0 && s.x <= Screen::width() && s.y >= 0 && s.y <= Screen::height();
    }
    void MoveEnemy(const std::string& name, Vec3 to) { Object(name).transform().SetPosition(to); }
};

TEST_F(Ride, TheViewPullsBackSmoothlyWithTheNearestLivingEnemysDistance) {
    BuildRide({Enemy("Near", {1, 0.8f, 5}), Enemy("Far", {0, 0.8f, 26})});
    const Vec3 dinoAt = dino().transform().position();
    auto viewDistance = [&] {
        return glm::length(Object("Eye").transform().position() - dinoAt);
    };
    struct Case {
        float nearest;  // the Near enemy's distance from the dinosaur, straight ahead of it
        float scale;
    } cases[] = {{2, 1.0f}, {4, 1.0f}, {8, 1.4f}, {12, 1.8f}, {16, 1.8f}};
    for (const Case& c : cases) {
        MoveEnemy("Near", dinoAt + Vec3(0, 0, -c.nearest));
        EXPECT_NEAR(framing().WantedScale(), c.scale, 1e-4) << "nearest at " << c.nearest;
    }

    // From close to far: the view eases back, a little each frame, and sits
    // 1.8 times as far from the dinosaur.
    MoveEnemy("Near", dinoAt + Vec3(0, 0, -2));
    Seconds(3.0);
    const float close = viewDistance();
    EXPECT_NEAR(close, 15.0f, 0.3f);
    MoveEnemy("Near", dinoAt + Vec3(0, 0, -20));
    float last = framing().Scale(), biggestStep = 0;
    for (int f = 0; f < 4 * 60; ++f) {
        Frames(1);
        biggestStep = std::max(biggestStep, framing().Scale() - last);
        EXPECT_GE(framing().Scale(), last - 1e-6f) << "only back, never forth";
        last = framing().Scale();
    }
    EXPECT_NEAR(last, 1.8f, 0.01f);
    EXPECT_LT(biggestStep, 0.03f) << "no jump";
    EXPECT_NEAR(viewDistance(), close * 1.8f, 0.3f);

    // The nearest one dies: the next living one counts; none left: as set.
    enemy("Near").Killed();
    EXPECT_NEAR(framing().WantedScale(), 1.8f, 1e-4) << "Far is 20 away";
    MoveEnemy("Far", dinoAt + Vec3(3, 0, 0));
    EXPECT_NEAR(framing().WantedScale(), 1.0f, 1e-4);
    enemy("Far").Killed();
    EXPECT_NEAR(framing().WantedScale(), 1.0f, 1e-4);
}

TEST_F(Ride, ArrowsOnTheEdgePointAtTheEnemiesOffTheScreen) {
    BuildRide({Enemy("Near", {-1, 0.8f, 5}), Enemy("Left", {-13, 0.8f, 7}), Enemy("Right", {11, 0.8f, 1}),
               Enemy("Below", {2, 0.8f, -12}), Enemy("Above", {0, 0.8f, 30}), Enemy("Dead", {-9, 0.8f, -10})});
    enemy("Dead").Killed();
    // Driven a little towards the left, and let go: the view settles.
    for (int f = 0; f < 10; ++f) Push(-200, 0);
    LetGo();
    Seconds(2.0);

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vec2 centre(w / 2, h / 2);
    ASSERT_TRUE(OnScreen(Seen("Near")));
    EXPECT_FALSE(ArrowOf("Near")->activeSelf()) << "on screen: no arrow";
    EXPECT_FALSE(ArrowOf("Dead")->activeSelf()) << "dead: no arrow";

    struct Case {
        const char* enemy;
        int edge;  // 0 left, 1 right, 2 bottom, 3 top
    } cases[] = {{"Left", 0}, {"Right", 1}, {"Below", 2}, {"Above", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        Vec3 seen = Seen(c.enemy);
        ASSERT_FALSE(OnScreen(seen));
        ASSERT_GT(seen.z, 0.0f) << "in front of the camera, so its screen point gives the way";
        GameObject* arrow = ArrowOf(c.enemy);
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->activeSelf());
        Vec2 at(arrow->transform().position());
        const float edges[] = {at.x - kInset, w - kInset - at.x, at.y - kInset, h - kTopInset - at.y};
        EXPECT_NEAR(edges[c.edge], 0.0f, 1.0f) << "on its edge, inset";
        for (float e : edges) EXPECT_GE(e, -1.0f) << "inside the safe screen";
        // On the line from the screen's centre to the enemy, turned along it.
        Vec2 toEnemy = glm::normalize(Vec2(seen) - centre);
        EXPECT_GT(glm::dot(glm::normalize(at - centre), toEnemy), 0.9995f);
        Vec3 pointing = arrow->transform().rotation() * Vec3(1, 0, 0);
        EXPECT_GT(glm::dot(Vec2(pointing), toEnemy), 0.9995f);
    }

    // One killed, one walked into view: both arrows go; one walked out: it shows.
    enemy("Left").Killed();
    MoveEnemy("Right", Object("Near").transform().position() + Vec3(1, 0, 0));
    MoveEnemy("Near", {12, 0.8f, 12});
    Frames(2);
    EXPECT_FALSE(ArrowOf("Left")->activeSelf());
    EXPECT_FALSE(ArrowOf("Right")->activeSelf());
    EXPECT_TRUE(ArrowOf("Near")->activeSelf());
}
