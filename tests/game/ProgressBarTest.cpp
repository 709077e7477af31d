// The HUD's level progress bar: the share of the way from where the walker
// stood at the start to the target the level names, never below 0, and
// still while the game is not in play.
#include "game/levels/LevelProgressBar.h"
#include "platform/ui/Image.h"
#include "tests/game/LevelWorld.h"

using namespace dt;
using nlohmann::json;

class ProgressBar : public test::LevelWorld {
protected:
    // A walker at `from`, and the level's door at `door`.
    void BuildWithWalker(Vec3 from, Vec3 door) {
        Level level = CharacterLevel();
        level.mountain = {{"progressTarget", "Door"}};
        level.objects = {Point("Walker", from), Point("Door", door),
                         {{"name", "Bar"},
                          {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}, {"fillAmount", 0}},
                                                      {{"type", "LevelProgressBar"}, {"player", "Walker"}, {"fill", "Bar"}}})}}};
        Build(level);
    }
    float WalkTo(Vec3 to) {
        Object("Walker").transform().SetPosition(to);
        Frames(1);
        return Get<Image>("Bar").fillAmount;
    }
};

TEST_F(ProgressBar, FillsWithTheShareOfTheWayCovered) {
    const Vec3 door{0, 0, 8};
    struct Case {
        const char* what;
        Vec3 from, to;
        float fill;
    } cases[] = {
        {"halfway", {0, 0, 0}, {0, 0, 4}, 0.5f},
        {"at the door", {0, 0, 0}, door, 1.0f},
        {"sideways, as near as halfway", {0, 0, 0}, {4, 0, 8}, 0.5f},
        {"farther away than at the start", {0, 0, 0}, {0, 0, -3}, 0.0f},
        {"on the door from the start", door, {0, 0, 4}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWithWalker(c.from, door);
        EXPECT_NEAR(WalkTo(c.to), c.fill, 1e-5f);
    }
}

TEST_F(ProgressBar, KeepsItsValueOutsidePlay) {
    BuildWithWalker({0, 0, 0}, {0, 0, 8});
    ASSERT_NEAR(WalkTo({0, 0, 2}), 0.25f, 1e-5f);
    gm().SetState(GameState::GameOver);
    EXPECT_NEAR(WalkTo({0, 0, 6}), 0.25f, 1e-5f);
    gm().SetState(GameState::Play);
    EXPECT_NEAR(WalkTo({0, 0, 6}), 0.75f, 1e-5f);
}
