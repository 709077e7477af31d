// The autoplay bot (dinothaw --autoplay): plays the game through the same
// pointer input a person uses. It looks at the scene to decide where to go
// (the character, the ice blocks, the wall zone and its count, the mountain's
// state, the enemies, the dinosaur) and acts only through its finger, whose
// touches it queues into the input: it presses play, digs blocks, lays their
// cubes in the wall zone, picks up coins on the way, digs the mountain open,
// rides the dinosaur into every enemy and presses continue, level after level;
// after a bonus level it opens chests in the chest room until the keys run
// out, buys three more keys once when the wallet allows, and says no thanks.
//
// Each key moment goes to the log as an "autoplay: ..." line (and so to the
// trace) and to onMoment under one of the names of Moments().
//
// An engine system: it looks at the end of every frame, and what its finger
// does takes effect at the start of the next one.
//
// It plays perfectly, or as a person would (Skill::Human): it sees where the
// character is a reaction time late, its finger rests between drags and
// pushes a few degrees off the way it means, corrected as it notices, and it
// knows only what the screen shows: how hard a block is it learns from the
// swings it took, and how fast the enemies take the wall it reckons.
#pragma once

#include "app/Options.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/LevelView.h"
#include "app/autoplay/Pathfinder.h"
#include "platform/core/Engine.h"

#include <functional>
#include <string>
#include <vector>

namespace dt {

class ChestPanel;
class GameManager;

class AutoPlayer : public EngineSystem {
public:
    // "play", "broken", "laid", "coin", "freed", "ride", "kill", "won", "lost",
    // "continue", "room", "chest", "keys", "thanks", "replay".
    static const std::vector<std::string>& Moments();

    enum class Skill { Perfect, Human };
    // Stops playing once it has won `levels` levels (a lost level is played
    // again); 0: never. A human's errors are drawn from seed.
    explicit AutoPlayer(int levels = 0, Skill skill = Skill::Perfect, uint64_t seed = 1);

    std::function<void(const std::string& moment)> onMoment;
    // Asks take for a picture `delay` seconds after the first time each
    // shot's moment comes (time in unscaled seconds since the start).
    void TakeScreenshots(std::vector<MomentShot> shots, std::function<void(double time, const std::string& file)> take);

    int levelsWon() const { return levelsWon_; }
    bool finished() const { return levels_ > 0 && levelsWon_ >= levels_; }
    // Game seconds from pressing play to the win, for each won level.
    const std::vector<double>& levelTimes() const { return levelTimes_; }

    void EndFrame() override;
    void SceneLoaded(Scene& scene) override;

private:
    enum class Task { None, Dig, Lay, Collect };
    enum class Step { Walk, Face, Dig };
    enum class Walking { OnTheWay, Arrived, Stuck };

    bool PressButton(const std::string& op, const int* arg = nullptr);
    void PlayChestRoom(const ChestPanel& room);
    void Moment(const char* name, const std::string& text);

    void Defend();
    void Observe();
    void ChooseTask();
    void StartTask(Task task, int block);
    bool DoDig();
    bool DoLay();
    bool DoCollect();
    double WallFalls(int spare) const;
    void Rescue();

    // Steers walker towards goal around the obstacles; BeginWalk starts afresh from at.
    void BeginWalk(Vec2 at);
    Walking Walk(const GameObject& walker, float radius, Vec2 goal, float tolerance);
    void RefreshObstacles(const GameObject& walker);
    // Where the bot sees the walker: where it is, or for a person where it
    // was a reaction time ago.
    void Watch(const GameObject& walker);
    Vec2 Seen(const GameObject& walker) const;
    double Reaction();
    // A person sees a cube knocked out and learns how fast the enemies take the wall.
    void ReckonBlow();
    // Swings a block takes: the truth, or what a person has seen so far.
    double Hits(const LevelView::Block& b) const;

    int levels_;
    bool human_;
    RandomStream random_;
    int levelsWon_ = 0;
    std::vector<double> levelTimes_;
    Finger finger_;
    Pathfinder paths_;
    std::vector<Vec2> path_, trial_;
    double now_ = 0.0, nextTap_ = 0.0;

    // ---- this level --------------------------------------------------------------
    LevelView view_;
    std::vector<char> broken_;       // per block of the view
    std::vector<double> skipUntil_;  // per block: given up on for a while
    std::vector<char> coinTaken_;    // per coin of the view
    double playedAt_ = -1.0;
    bool looked_ = false, freed_ = false, riding_ = false, won_ = false, lost_ = false;
    bool inRoom_ = false, boughtKeys_ = false;
    int laidBefore_ = 0, laidBatch_ = 0, kills_ = 0;
    double pendingUntil_ = 0.0;  // cubes of a broken block may still be coming
    double obstaclesDue_ = 0.0;
    const GameObject* obstaclesFor_ = nullptr;

    Task task_ = Task::None;
    Step step_ = Step::Walk;
    int target_ = -1;
    LevelView::Spot spot_;
    Vec2 goal_{0.0f};
    double taskDeadline_ = 0.0, stepSince_ = 0.0, lastSwing_ = 0.0;
    double decideAt_ = 0.0, faceFor_ = 0.0;  // a person takes a moment to see a task is done, and pushes to turn
    bool swinging_ = false;
    int swings_ = 0;
    double reckonedRound_ = 0.0, lastBlow_ = -1.0;  // a person's reckoning of an enemy's round at the wall
    int hitsSeen_[2] = {0, 0};  // per kind (outer, mountain): swings the last block of it took

    // ---- what a person saw, a moment late -------------------------------------------
    struct Sighting {
        double time = 0.0;
        Vec2 at{0.0f};
    };
    static constexpr size_t kSightings = 64;
    Sighting sightings_[kSightings];
    size_t sightingCount_ = 0, sightingNext_ = 0;
    const GameObject* watched_ = nullptr;
    double reaction_ = 0.25;

    // ---- the walk under way ----------------------------------------------------------
    size_t waypoint_ = 0;
    Vec2 pathGoal_{0.0f};
    double replanAt_ = 0.0, progressAt_ = 0.0, dodgeUntil_ = 0.0;
    Vec2 progressFrom_{0.0f}, dodge_{0.0f};
    int stuck_ = 0;
};

}  // namespace dt
