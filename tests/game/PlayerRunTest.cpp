// A scripted run of the play scene's test level, as a person plays it: run
// to an ice block, dig it to breaking, carry its cubes, walk into the wall
// zone and lay them while the gauge counts up. The opening is skipped (the
// enemies stay where they are) so that only the character changes the wall.
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/WallGauge.h"
#include "game/player/Player.h"
#include "game/player/BreakableIce.h"
#include "game/wall/WallZone.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/support/GameRun.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace dt;

class PlayerRun : public test::GameRun {};

TEST_F(PlayerRun, DigsABlockCarriesItsCubesAndLaysThemIntoTheWall) {
    StartGame();
    RunUntil(0.1);
    GameManager& gm = *GameManager::Instance();
    gm.panelManager()->ChangeState(Panels::HomePanel, false, 0);
    gm.SetState(GameState::Play);
    Player& player = *gm.player;
    GameObject& block = Find("TestLevel/IceBlock00");
    FractureGeometry& ice = *block.GetComponent<FractureGeometry>();
    WallZone& wall = *Find("TestLevel/WallZone").GetComponent<WallZone>();
    const size_t slots = wall.slots.size();
    const size_t standing = wall.LaidCount();
    const int damage = player.DigDamage();
    const int health = ice.health;
    ASSERT_GT(damage, 0);

    // Run right to the block and let go: the character digs by itself.
    Script(R"({"t": 0.5, "do": "down", "x": 540, "y": 700}
{"t": 0.55, "do": "move", "x": 740, "y": 700}
{"t": 1.05, "do": "up", "x": 740, "y": 700})");
    struct Hit {
        int health;
        Asset<Material> look;
    };
    std::vector<Hit> hits;
    double brokeAt = -1.0;
    for (int f = 0; f < 6 * 60 && brokeAt < 0.0; ++f) {
        int before = ice.health;
        RunUntil((f + 7) / 60.0);
        if (ice.health != before) hits.push_back({ice.health, block.GetComponent<MeshRenderer>()->material()});
        if (!block.activeSelf()) brokeAt = (f + 7) / 60.0;
    }
    ASSERT_GT(brokeAt, 0.0) << "the block never broke";
    const BreakableIce& cracking = *player.pickaxe;
    ASSERT_EQ(hits.size(), static_cast<size_t>((health + damage - 1) / damage));
    for (const Hit& h : hits) {
        if (h.health <= 0) continue;
        EXPECT_EQ(h.look, h.health > 60 ? cracking.firstCrackMaterial : cracking.secondCrackMaterial) << h.health;
    }
    EXPECT_TRUE(Find("TestLevel/IceBlock00 Pieces").activeSelf()) << "burst into pieces";

    RunUntil(brokeAt + 2.0);
    ASSERT_EQ(player.CarriedCount(), player.cubesPerBlock) << "every released cube is carried";
    for (const Ref<GameObject>& cube : player.carriedCubes())
        EXPECT_TRUE(cube->GetComponent<MeshRenderer>()->enabled());

    // Up and left into the wall zone, and stop there.
    double walk = brokeAt + 2.0;
    char lines[256];
    std::snprintf(lines, sizeof lines, R"({"t": %.3f, "do": "down", "x": 540, "y": 700}
{"t": %.3f, "do": "move", "x": 440, "y": 900}
{"t": %.3f, "do": "up", "x": 440, "y": 900})",
                  walk + 0.05, walk + 0.1, walk + 0.6);
    Script(lines);
    RunUntil(walk + 3.0);
    EXPECT_TRUE(player.InWallZone());
    EXPECT_EQ(player.CarriedCount(), 0);
    const size_t laid = standing + static_cast<size_t>(player.cubesPerBlock);
    EXPECT_EQ(wall.LaidCount(), laid);

    // The gauge counted up once per laid cube, 0.2 s apart.
    std::vector<double> times;
    for (size_t n = standing + 1; n <= laid; ++n) {
        char text[64];
        std::snprintf(text, sizeof text, R"("value":"%d%%")",
                      static_cast<int>(std::lrint(100.0f * static_cast<float>(n) / static_cast<float>(slots))));
        times.push_back(TimeOf(text));
        EXPECT_GT(times.back(), walk) << text;
    }
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6);
        EXPECT_LE(times[i] - times[i - 1], 0.25);
    }
    char final[16];
    std::snprintf(final, sizeof final, "%d%%",
                  static_cast<int>(std::lrint(100.0f * static_cast<float>(laid) / static_cast<float>(slots))));
    EXPECT_EQ(gm.GetComponent<WallGauge>()->percent->text(), final);
    EXPECT_FALSE(Traced(R"("ev":"log","level":"error")")) << TraceText();
}
