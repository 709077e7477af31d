// The hints, played through the runner on a level with the HUD's own hints
// and on level 1, whose tutorial lends its looks: never more than one on
// screen, none in the opening, and each gone once its moment has passed. The
// cues beside them are checked on the way: the block a lifted finger would
// dig is marked, and the wall zone lights up while cubes are carried outside.
#include "game/flow/DigHighlight.h"
#include "game/flow/HintBoard.h"
#include "game/flow/WallZoneGlow.h"
#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "game/wall/WallZone.h"
#include "platform/core/Time.h"
#include "tests/support/GameRun.h"

#include <string>
#include <vector>

using namespace dt;
using Hint = HintBoard::Hint;

namespace {
struct LevelLooks {
    const char* level;
    const char* root;         // the level's object in the scene
    const char* secondBlock;  // a block to run at after the first dig
    // Where each hint shows: the HUD's, or the tutorial's in its place.
    std::vector<std::string> looks;  // run, dig, wall, ride
};

const LevelLooks kLevels[] = {
    {"levels/TestLevel.json", "TestLevel", "IceBlock02",
     {"Canvas/HUDPanel/RunHint", "Canvas/HUDPanel/DigHint", "Canvas/HUDPanel/WallHint", "Canvas/HUDPanel/RideHint"}},
    {"levels/Level1.json", "Level1", "IceBlock02",
     {"Level1/Tips/Canvas/DigTip", "Canvas/HUDPanel/DigHint", "Level1/Tips/Canvas/WallTip", "Level1/Tips/Canvas/RideTip"}},
};
}  // namespace

class Hints : public test::GameRun, public testing::WithParamInterface<LevelLooks> {
protected:
    // Every place a hint can show, the HUD's and the tutorial's.
    std::vector<GameObject*> places;

    void Collect() {
        for (const char* path : {"Canvas/HUDPanel/RunHint", "Canvas/HUDPanel/DigHint", "Canvas/HUDPanel/WallHint",
                                 "Canvas/HUDPanel/RideHint"})
            places.push_back(&Find(path));
        if (std::string(GetParam().level) == "levels/Level1.json")
            for (const char* tip : {"DigTip", "WallTip", "RideTip"}) places.push_back(&Find("Level1/Tips/Canvas/" + std::string(tip)));
    }
    int OnScreen() const {
        int n = 0;
        for (const GameObject* place : places) n += place->activeInHierarchy();
        return n;
    }
    bool swung = false;
    // Frames until done() holds (at most seconds), failing on any frame with
    // two hints up, or with the dig hint back after the first swing.
    template <class Done>
    bool Play(Done done, double seconds) {
        return FramesUntil([&] {
            EXPECT_LE(OnScreen(), 1) << "two hints at once at frame " << Time::frameCount();
            if (swung) {
                EXPECT_FALSE(Shows(Hint::Dig)) << "lift to dig is said once";
            }
            if (const Player* player = Player::Instance()) swung = swung || player->Swinging();
            return done();
        }, seconds);
    }
    // Runs at a point, steering anew each frame, until done() holds.
    template <class Done>
    bool RunAt(Vec3 target, Done done, double seconds) {
        return Play([&] {
            const Vec3 at = Player::Instance()->transform().position();
            Steer(Vec3(target.x - at.x, 0, target.z - at.z));
            return done();
        }, seconds);
    }
    GameObject& LevelObject(const std::string& name) const { return Find(std::string(GetParam().root) + "/" + name); }
    bool Shows(Hint hint) const { return Find(GetParam().looks[static_cast<int>(hint) - 1]).activeInHierarchy(); }
    // The one hint up, by the look that shows it.
    void ExpectShown(Hint hint) const {
        const HintBoard& board = *Find("Canvas/HUDPanel").GetComponent<HintBoard>();
        EXPECT_EQ(board.shown(), hint);
        if (hint != Hint::None) {
            EXPECT_TRUE(Shows(hint));
        }
        EXPECT_EQ(OnScreen(), hint == Hint::None ? 0 : 1);
    }
    bool Lit() const { return LevelObject("WallZone/Floor").GetComponent<WallZoneGlow>()->Lit(); }
};

TEST_P(Hints, OneAtATimeEachForItsMomentThroughALevel) {
    StartGame("Play", 1, 0.0f, {GetParam().level});
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    ASSERT_TRUE(FramesUntil([&] { return Find("Canvas/HUDPanel").activeInHierarchy(); }, 3.0));
    Collect();

    // The opening: the character cannot move yet, so nothing tells it to run.
    ASSERT_TRUE(Play([&] {
        const bool playing = PlayState::Is(GameState::Play);
        if (!playing) {
            EXPECT_EQ(OnScreen(), 0) << "a hint in the opening";
        }
        return playing;
    }, 15.0)) << "play never began";
    Frame();
    ExpectShown(Hint::Run);

    // Run at the nearest block: the run hint goes with the first run; the
    // block ahead is marked and the dig hint says what a lift would do.
    Player& player = *Player::Instance();
    const DigHighlight& highlight = *player.GetComponent<DigHighlight>();
    Steer({1, 0, 0});
    ASSERT_TRUE(Play([&] { return player.blockAhead() != nullptr; }, 3.0)) << "never faced a block";
    Frame();
    ExpectShown(Hint::Dig);
    EXPECT_EQ(highlight.marked(), player.blockAhead());
    EXPECT_TRUE(highlight.marker->activeSelf());

    // Lifted: the swing digs the marked block, the dig hint has done its work.
    LetGo();
    ASSERT_TRUE(Play([&] { return player.Swinging(); }, 1.0));
    Frame();
    EXPECT_FALSE(Shows(Hint::Dig)) << "the dig hint outlived the dig";
    EXPECT_TRUE(highlight.marker->activeSelf()) << "the block being dug stays marked";
    ASSERT_TRUE(Play([&] { return player.CarriedCount() > 0 && !player.Swinging(); }, 10.0)) << "no cubes on the back";
    Frame();
    ExpectShown(Hint::Wall);
    EXPECT_TRUE(Lit()) << "the zone lights up for the carried cubes";

    // Running at another block with the load: the block is marked again,
    // the dig hint is not said again, the wall hint stays.
    GameObject& second = LevelObject(GetParam().secondBlock);
    ASSERT_TRUE(RunAt(second.transform().position(), [&] { return player.blockAhead() != nullptr; }, 4.0));
    Frame();
    EXPECT_EQ(highlight.marked(), player.blockAhead());
    ExpectShown(Hint::Wall);

    // Into the wall zone: the wall hint and the light go.
    ASSERT_TRUE(RunAt(LevelObject("WallZone").transform().position(), [&] { return player.InWallZone(); }, 5.0));
    Frame();
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(Shows(Hint::Wall));
    LetGo();

    // Carrying again outside, the dinosaur is freed: the ride hint replaces the wall hint.
    Steer({0, 0, -1});
    ASSERT_TRUE(Play([&] { return !player.InWallZone(); }, 3.0));
    LetGo();
    player.AddHiddenCube();
    Frame();
    Frame();
    ExpectShown(Hint::Wall);
    // A full wall has no room for them: nothing sends the character there.
    WallZone& zone = *WallZone::Current();
    std::vector<GameObject*> fillers;
    while (!zone.freeSlots().empty()) {
        fillers.push_back(player.gameObject().scene().CreateObject("Filler"));
        zone.Lay(Ref<GameObject>(fillers.back()));
    }
    Frame();
    EXPECT_FALSE(Shows(Hint::Wall)) << "the wall hint for a full wall";
    EXPECT_FALSE(Lit()) << "the zone lit for a full wall";
    for (size_t i = 0; i < fillers.size(); ++i) zone.ClaimTop();
    Frame();
    ExpectShown(Hint::Wall);
    for (LevelOutcome& outcome = *LevelOutcome::Instance(); outcome.PiecesLeft() > 0;) outcome.CountPiece();
    Frame();
    ExpectShown(Hint::Ride);
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(highlight.marker->activeSelf());
    Play([] { return false; }, 3.0);

    // Won: nothing is left on screen, the tutorial's canvas included.
    LevelOutcome::Instance()->Win();
    Play([&] { return !Find("Canvas/HUDPanel").activeInHierarchy(); }, 1.0);
    Frame();
    EXPECT_EQ(OnScreen(), 0);
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

INSTANTIATE_TEST_SUITE_P(Levels, Hints, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelLooks>& run) {
                             return std::string(run.param.level).find("Level1") != std::string::npos ? "LevelOneTutorial"
                                                                                                      : "HudHints";
                         });
