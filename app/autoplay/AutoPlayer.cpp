#include "app/autoplay/AutoPlayer.h"

#include "game/economy/Chest.h"
#include "game/economy/Coin.h"
#include "game/flow/ChestPanel.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/monsters/Monster.h"
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/ui/ScriptClick.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dt {

namespace {
const std::string kPlay = "HomePanel.Play", kEarn = "LevelCompletePanel.Earn", kReplay = "GameOverPanel.Replay";
const std::string kChooseChest = "ChestPanel.ChooseChest", kBuyKeys = "ChestPanel.BuyKeys",
                  kNoThanks = "ChestPanel.NoThanks";

// A button that was tapped and is still there is tapped again after this long.
constexpr double kTapAgain = 1.5;
// A player takes the chest room in for a moment before the first tap.
constexpr double kLookAround = 1.0;
// Reaching a waypoint on the way, and the end of a walk.
constexpr float kWaypointReach = 0.2f, kArrive = 0.12f, kArriveInZone = 0.35f;
// Plans are renewed this often (obstacles come and go), and the obstacles
// read anew this often.
constexpr double kReplanEvery = 0.5, kObstaclesEvery = 0.2;
// A walker that has come less than kProgress closer in kProgressWindow is
// stuck; it steps aside for kDodge seconds and plans again.
constexpr float kProgress = 0.15f;
constexpr double kProgressWindow = 0.6, kDodge = 0.3;
constexpr int kStuckLimit = 4;
// The dinosaur as a walker: its collider's half width and a margin.
constexpr float kDinoRadius = 1.0f;
// A dig with no swing for this long is set right (faced again, or walked back to).
constexpr double kNoSwing = 0.35;
constexpr float kDrift = 0.4f;
// A coin this far off the way (metres) is worth the detour.
constexpr double kCoinDetour = 2.0;
// A block not dug within its estimate and this margin is given up on for a while.
constexpr double kTaskMargin = 8.0, kSkipFor = 8.0;
// One swing of the pick, a cube released every kRelease seconds after a break,
// each added to the back kHang later, and the wall's laying step.
constexpr double kSwing = 0.65, kRelease = 0.2, kHang = 0.25, kLayStep = 0.2;
// An enemy's round at the wall besides its pause: the blow and the way back;
// an enemy this near the wall zone is at the wall.
constexpr double kEnemyRound = 1.5, kAtTheWall = 2.5;
// Looking ahead this far is far enough.
constexpr double kLongest = 600.0;
// Walks to the zone are longer than straight lines by about this much.
constexpr float kDetour = 1.3f;
// Facing a block takes a few frames; a dig is safe when its first cube
// reaches the wall this long before the wall falls; a mountain block is
// worth this much waiting even when nothing is safe.
constexpr double kFacing = 0.1, kMargin = 0.5, kCountingBonus = 1.0;
// The mountain is dug while the wall keeps this many cubes to spare; below
// that, blocks that give cubes sooner come first.
constexpr int kSpareCubes = 1;

// A person's limits. They react to what they see after 0.2 to 0.3 s; they
// stop a walk within a step of where they meant and flick towards a block
// to face it.
constexpr double kReactionMin = 0.2, kReactionMax = 0.3;
constexpr float kHumanArrive = 0.45f;
constexpr double kFaceMin = 0.02, kFaceMax = 0.06;
// How far back a person judges the walker's motion from.
constexpr double kLead = 0.1;
// What a person reckons from watching, not from the numbers: an enemy at
// the wall takes a cube every so often (at first they guess kFirstRound
// seconds, then they go by the blows they have seen, each counting for
// kLearning of the guess, never reckoning below kShortestRound) and comes at
// about kReckonedSpeed; a block takes the swings the last one of its kind
// took, the first of each kind these many.
constexpr double kFirstRound = 5.0, kLearning = 0.3, kShortestRound = 2.0, kLongestRound = 15.0;
constexpr float kReckonedSpeed = 3.0f;
constexpr int kFirstGuessHits[2] = {2, 7};

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}
}  // namespace

const std::vector<std::string>& AutoPlayer::Moments() {
    static const std::vector<std::string> names = {"play", "broken", "laid", "coin",   "freed",
                                                   "ride", "kill",   "won",  "lost",   "continue",
                                                   "room", "chest",  "keys", "thanks", "replay"};
    return names;
}

AutoPlayer::AutoPlayer(int levels, Skill skill, uint64_t seed)
    : levels_(levels), human_(skill == Skill::Human), random_(seed * 7919 + 17) {
    path_.reserve(64);
    trial_.reserve(64);
    if (human_) finger_ = Finger(HandLimits{}, random_);
    reckonedRound_ = kFirstRound;  // also when the first scene was loaded before the bot joined
}

void AutoPlayer::TakeScreenshots(std::vector<MomentShot> shots,
                                 std::function<void(double time, const std::string& file)> take) {
    std::vector<char> taken(shots.size(), 0);
    onMoment = [shots = std::move(shots), take = std::move(take),
                taken = std::move(taken)](const std::string& moment) mutable {
        for (size_t i = 0; i < shots.size(); ++i)
            if (!taken[i] && shots[i].moment == moment) {
                taken[i] = 1;
                take(Time::unscaledTime() + shots[i].delay, shots[i].file);
            }
    };
}

// Every end of a level is a reload of the scene: a new level begins.
void AutoPlayer::SceneLoaded(Scene&) {
    if (won_) ++levelsWon_;
    view_ = LevelView();
    broken_.clear();
    skipUntil_.clear();
    coinTaken_.clear();
    playedAt_ = -1.0;
    looked_ = freed_ = riding_ = won_ = lost_ = inRoom_ = boughtKeys_ = false;
    laidBefore_ = laidBatch_ = kills_ = 0;
    reckonedRound_ = kFirstRound;
    lastBlow_ = -1.0;
    pendingUntil_ = obstaclesDue_ = 0.0;
    obstaclesFor_ = nullptr;
    task_ = Task::None;
    target_ = -1;
    path_.clear();
    finger_ = human_ ? Finger(HandLimits{}, random_) : Finger();
    decideAt_ = faceFor_ = 0.0;
    swinging_ = false;
    swings_ = 0;
    hitsSeen_[0] = hitsSeen_[1] = 0;
    sightingCount_ = sightingNext_ = 0;
    watched_ = nullptr;
}

void AutoPlayer::Moment(const char* name, const std::string& text) {
    Log::Info("autoplay: " + text);
    if (onMoment) onMoment(name);
}

// ---- the frame --------------------------------------------------------------------

void AutoPlayer::EndFrame() {
    GameManager* gm = GameManager::Instance();
    if (finished() || !gm) {
        finger_.Lift();
        return;
    }
    now_ = Time::time();
    if (gm->CheckState(GameState::Start)) {
        if (!PlayState::PlayPressed() && PressButton(kPlay)) {
            playedAt_ = now_;
            Moment("play", "pressed play");
        }
        return;
    }
    if (gm->CheckState(GameState::Completed)) {
        if (!won_) {
            won_ = true;
            finger_.Lift();
            levelTimes_.push_back(now_ - playedAt_);
            Moment("won", "level won, " + Fixed(now_ - playedAt_) + " s after play");
        }
        if (const ChestPanel* room = ChestPanel::Current()) {
            PlayChestRoom(*room);
            return;
        }
        if (PressButton(kEarn)) Moment("continue", "pressed continue");
        return;
    }
    LevelOutcome* mountain = LevelOutcome::Instance();
    if (!gm->CheckState(GameState::Play) || !mountain) return;
    // The level is looked up once, when play begins.
    if (!looked_ && !mountain->DinoFreed() && !mountain->WallFallen()) {
        looked_ = true;
        view_.Find(*Engine::Current().activeScene());
    }
    if (view_.found()) Observe();
    if (mountain->DinoFreed()) {
        Rescue();
    } else if (mountain->WallFallen()) {
        if (!lost_) {
            lost_ = true;
            finger_.Lift();
            Moment("lost", "the wall fell, " + Fixed(now_ - playedAt_) + " s after play");
        }
        if (PressButton(kReplay)) Moment("replay", "pressed replay");
    } else if (view_.found()) {
        Defend();
    }
}

bool AutoPlayer::PressButton(const std::string& op, const int* arg) {
    if (finger_.held()) {
        finger_.Lift();
        return false;
    }
    const UiSystem* ui = UiSystem::Current();
    if (!ui || finger_.busy() || now_ < nextTap_ || !ui->FindBoundButton(op, arg)) return false;
    Vec2 centre(0.0f);
    if (!FindBoundButtonCenter(op, arg, centre).empty() || !finger_.Tap(centre)) return false;
    nextTap_ = now_ + kTapAgain;
    return true;
}

// ---- the chest room after a bonus level ----------------------------------------------

// Taps the closed chests in order while keys are left; once they run out it
// buys three more keys (once a room) when the wallet holds their price, and
// otherwise says no thanks.
void AutoPlayer::PlayChestRoom(const ChestPanel& room) {
    if (!inRoom_) {
        inRoom_ = true;
        nextTap_ = std::max(nextTap_, now_ + kLookAround);
        Moment("room", "the chest room, " + std::to_string(room.keyCount()) + " keys");
    }
    if (room.keyCount() > 0) {
        for (int i = 0; i < static_cast<int>(room.chests.size()); ++i) {
            const Chest* chest = room.chests[static_cast<size_t>(i)].Get();
            if (!chest || chest->IsOpened()) continue;
            if (PressButton(kChooseChest, &i))
                Moment("chest", "opened chest " + std::to_string(i) + ", " + std::to_string(room.keyCount() - 1) +
                                    (room.keyCount() == 2 ? " key left" : " keys left"));
            return;
        }
        return;
    }
    if (!boughtKeys_ && PressButton(kBuyKeys)) {
        boughtKeys_ = true;
        Moment("keys", "bought three keys for " + std::to_string(room.keyPrice) + " coins");
        return;
    }
    if (PressButton(kNoThanks)) Moment("thanks", "pressed no thanks");
}

// ---- defending the wall and digging the mountain ------------------------------------

void AutoPlayer::Defend() {
    if (!view_.player) return;
    const GameObject& character = view_.player->gameObject();
    Watch(character);
    if (now_ >= obstaclesDue_ || obstaclesFor_ != &character) RefreshObstacles(character);
    if (now_ < decideAt_) return;
    bool done = false;
    switch (task_) {
        case Task::None:
            done = true;
            break;
        case Task::Dig:
            done = DoDig();
            break;
        case Task::Lay:
            done = DoLay();
            break;
        case Task::Collect:
            done = DoCollect();
            break;
    }
    if (!done) return;
    // A person sees that one thing is done a moment before doing the next.
    if (human_ && task_ != Task::None && decideAt_ <= 0.0) {
        decideAt_ = now_ + Reaction();
        task_ = Task::None;
        return;
    }
    decideAt_ = 0.0;
    ChooseTask();
}

void AutoPlayer::Observe() {
    if (!view_.player) return;
    if (broken_.size() != view_.blocks.size()) {
        broken_.assign(view_.blocks.size(), 0);
        skipUntil_.assign(view_.blocks.size(), 0.0);
        coinTaken_.assign(view_.coins.size(), 0);
        laidBefore_ = view_.LaidCubes();
    }
    const Player& player = *view_.player;
    const LevelOutcome* mountain = LevelOutcome::Instance();
    for (size_t i = 0; i < view_.blocks.size(); ++i) {
        const LevelView::Block& b = view_.blocks[i];
        if (broken_[i] || (b.object && b.object->activeInHierarchy())) continue;
        broken_[i] = 1;
        // The cubes come one by one, each added to the back after hanging a moment.
        pendingUntil_ = now_ + kRelease * player.cubesPerBlock + kHang + kLayStep + 0.05;
        std::string text = "broke " + b.name;
        if (b.counting && mountain)
            text += mountain->PiecesLeft() > 0
                        ? "; the mountain has " + std::to_string(mountain->PiecesLeft()) + " to go"
                        : "; the mountain is open";
        Moment("broken", text);
    }
    for (size_t i = 0; i < view_.coins.size(); ++i) {
        if (coinTaken_[i] || LevelView::Lying(view_.coins[i].Get())) continue;
        coinTaken_[i] = 1;
        Moment("coin", "picked up a coin");
    }
    int laid = view_.LaidCubes();
    if (laid > laidBefore_) laidBatch_ += laid - laidBefore_;
    if (human_ && laid < laidBefore_) ReckonBlow();
    laidBefore_ = laid;
    if (laidBatch_ > 0 && player.CarriedCount() == 0 && now_ >= pendingUntil_) {
        Moment("laid", "laid " + std::to_string(laidBatch_) + (laidBatch_ == 1 ? " cube" : " cubes") +
                           "; the wall holds " + std::to_string(laid) + " of " + std::to_string(view_.Slots()));
        laidBatch_ = 0;
    }
}

// Seconds from now until the enemies come for a cube with only `spare` left
// in the wall (0: until one finds it empty), if nothing more is laid: each
// enemy takes one cube per round, its first on arriving at the wall; those
// at the wall already are half a round into theirs.
double AutoPlayer::WallFalls(int spare) const {
    const int cubes = view_.LaidCubes() - spare;
    auto picks = [this](double t) {
        int n = 0;
        for (const Ref<Monster>& e : view_.enemies) {
            if (!e || (e->animator && e->animator->GetBool("die"))) continue;
            double round = human_ ? reckonedRound_ : e->attackPause + kEnemyRound;
            double away = view_.ZoneDistance(Ground(e->transform().position()));
            double speed = human_ ? kReckonedSpeed : std::max(e->runSpeed, 0.1f);
            double arrive = away > kAtTheWall ? away / speed : 0.5 * round;
            if (t >= arrive) n += static_cast<int>((t - arrive) / round) + 1;
        }
        return n;
    };
    double lo = 0.0, hi = kLongest;
    if (picks(hi) <= cubes) return std::numeric_limits<double>::infinity();
    for (int i = 0; i < 40; ++i) {
        double mid = 0.5 * (lo + hi);
        (picks(mid) > cubes ? hi : lo) = mid;
    }
    return hi;
}

// The next thing to do. The mountain is what wins, the wall what keeps the
// level going: dig the mountain block done soonest whose cubes reach the
// wall before the wall falls; when none does, the block whose cubes come
// soonest; and carry what is on the back to the wall first.
void AutoPlayer::ChooseTask() {
    const Player& player = *view_.player;
    const Vec2 at = Seen(player.gameObject());
    const double speed = std::max(player.runSpeed, 0.1f);
    const int damage = player.DigDamage();
    const double falls = WallFalls(0), low = WallFalls(kSpareCubes);
    const LevelOutcome* mountainState = LevelOutcome::Instance();
    // The block that opens the mountain needs only to break in time.
    const bool lastPiece = mountainState && mountainState->PiecesLeft() <= 1;
    const double releases = kRelease * player.cubesPerBlock + kHang + kLayStep;

    struct Pick {
        int block = -1;
        double time = std::numeric_limits<double>::max();
        bool inZone = false;
        double firstCube = 0.0;
        Vec2 at{0.0f};
    } mountain, safeCubes, anyCubes;
    LevelView::Spot spot;
    for (size_t i = 0; i < view_.blocks.size(); ++i) {
        const LevelView::Block& b = view_.blocks[i];
        if (broken_[i] || now_ < skipUntil_[i] || !b.ice || damage <= 0) continue;
        if (!view_.DigSpot(b, at, player.digReach, paths_, spot) ||
            !paths_.Find(at, spot.at, LevelView::kCharacterRadius, trial_))
            continue;
        double walk = Pathfinder::Length(at, trial_) / speed;
        double broken = walk + Hits(b) * kSwing + kFacing;
        double bank = spot.inZone ? 0.0 : view_.ZoneDistance(spot.at) * kDetour / speed;
        double firstCube = broken + kRelease + kHang + bank + kLayStep;
        double done = broken + bank + releases;
        const int index = static_cast<int>(i);
        bool safe = firstCube + kMargin < falls;
        bool mountainSafe = (lastPiece ? broken : firstCube) + kMargin < low;
        if (b.counting && mountainSafe && done < mountain.time)
            mountain = {index, done, spot.inZone, firstCube, spot.at};
        if (safe && firstCube < safeCubes.time) safeCubes = {index, firstCube, spot.inZone, firstCube, spot.at};
        // With the wall about to fall, a mountain block still counts for a little.
        double soonest = firstCube - (b.counting ? kCountingBonus : 0.0);
        if (soonest < anyCubes.time) anyCubes = {index, soonest, spot.inZone, firstCube, spot.at};
    }
    const bool carrying = player.CarriedCount() > 0 || now_ < pendingUntil_;
    const bool roomInWall = view_.FreeSlots() > 0;
    // A full wall needs no cubes: only the mountain is left to do.
    const Pick& dig = mountain.block >= 0 || !roomInWall ? (mountain.block >= 0 ? mountain : anyCubes)
                      : safeCubes.block >= 0             ? safeCubes
                                                         : anyCubes;
    if (carrying && roomInWall && !(dig.block >= 0 && dig.inZone)) {
        StartTask(Task::Lay, -1);
        return;
    }
    // A coin near the way is worth a small detour while the wall holds.
    if (dig.block >= 0 && dig.firstCube + kMargin < low) {
        int coin = -1;
        double nearest = kCoinDetour;
        for (size_t i = 0; i < view_.coins.size(); ++i) {
            if (!LevelView::Lying(view_.coins[i].Get())) continue;
            Vec2 p = Ground(view_.coins[i]->transform().position());
            double detour = glm::distance(at, p) + glm::distance(p, dig.at) - glm::distance(at, dig.at);
            if (detour < nearest && dig.firstCube + detour / speed + kMargin < low) {
                nearest = detour;
                coin = static_cast<int>(i);
            }
        }
        if (coin >= 0) {
            StartTask(Task::Collect, coin);
            return;
        }
    }
    StartTask(dig.block >= 0 ? Task::Dig : Task::None, dig.block);
}

void AutoPlayer::StartTask(Task task, int block) {
    task_ = task;
    target_ = block;
    step_ = Step::Walk;
    stepSince_ = lastSwing_ = now_;
    const Player& player = *view_.player;
    const Vec2 at = Seen(player.gameObject());
    BeginWalk(at);
    if (task == Task::Dig) {
        const LevelView::Block& b = view_.blocks[static_cast<size_t>(block)];
        view_.DigSpot(b, at, player.digReach, paths_, spot_);
        goal_ = spot_.at;
        swings_ = 0;
        faceFor_ = human_ ? random_.Range(static_cast<float>(kFaceMin), static_cast<float>(kFaceMax)) : 0.0;
        taskDeadline_ =
            now_ + glm::distance(at, goal_) * kDetour / std::max(player.runSpeed, 0.1f) + Hits(b) * kSwing + kTaskMargin;
    } else if (task == Task::Collect) {
        goal_ = Ground(view_.coins[static_cast<size_t>(block)]->transform().position());
        taskDeadline_ = now_ + glm::distance(at, goal_) * kDetour / std::max(player.runSpeed, 0.1f) + kTaskMargin;
    } else if (task == Task::Lay) {
        if (!view_.ZoneSpot(at, paths_, goal_)) goal_ = (view_.zoneMin + view_.zoneMax) * 0.5f;
        taskDeadline_ = now_ + glm::distance(at, goal_) * kDetour / std::max(player.runSpeed, 0.1f) + kTaskMargin;
    } else {
        finger_.Lift();
    }
}

// Walk to the block's spot, face it with a short push, let go: the character
// digs by itself while it stands facing the block.
bool AutoPlayer::DoDig() {
    const size_t i = static_cast<size_t>(target_);
    if (broken_[i]) {
        if (swings_ > 0) hitsSeen_[view_.blocks[i].counting] = swings_;
        return true;
    }
    if (now_ > taskDeadline_) {
        skipUntil_[i] = now_ + kSkipFor;
        return true;
    }
    const Player& player = *view_.player;
    switch (step_) {
        case Step::Walk:
            switch (Walk(player.gameObject(), LevelView::kCharacterRadius, goal_, human_ ? kHumanArrive : kArrive)) {
                case Walking::Arrived:
                    step_ = Step::Face;
                    break;
                case Walking::Stuck:
                    skipUntil_[i] = now_ + kSkipFor;
                    return true;
                case Walking::OnTheWay:
                    break;
            }
            return false;
        case Step::Face:
            if (finger_.held() && now_ - stepSince_ > faceFor_) {
                finger_.Lift();
                step_ = Step::Dig;
                stepSince_ = now_;
            } else {
                const bool pushing = finger_.held();
                finger_.Steer(spot_.facing);
                if (!human_ || !pushing) stepSince_ = now_;
            }
            return false;
        case Step::Dig:
            if (player.Swinging() && !swinging_) ++swings_;
            swinging_ = player.Swinging();
            if (player.Swinging()) {
                lastSwing_ = now_;
            } else if (now_ - std::max(stepSince_, lastSwing_) > kNoSwing + (human_ ? reaction_ : 0.0)) {
                // Knocked round or aside (flying pieces do that): face the block again.
                const Vec2 at = Seen(player.gameObject());
                bool drifted = glm::distance(at, goal_) > kDrift;
                step_ = drifted ? Step::Walk : Step::Face;
                stepSince_ = now_;
                BeginWalk(at);
            }
            return false;
    }
    return false;
}

// Walk into the wall zone and stand there while the cubes go into the wall.
bool AutoPlayer::DoLay() {
    const Player& player = *view_.player;
    if (view_.FreeSlots() == 0 || now_ > taskDeadline_) return true;
    const Vec2 at = Seen(player.gameObject());
    if (step_ == Step::Walk) {
        Walking w = Walk(player.gameObject(), LevelView::kCharacterRadius, goal_, kArriveInZone);
        if (w == Walking::Stuck) return true;
        if (w == Walking::OnTheWay && !(player.InWallZone() && view_.InZone(at, LevelView::kCharacterRadius)))
            return false;
        finger_.Lift();
        step_ = Step::Dig;
    }
    return player.CarriedCount() == 0 && now_ >= pendingUntil_;
}

// Run through the coin: touching it picks it up.
bool AutoPlayer::DoCollect() {
    const Coin* coin = view_.coins[static_cast<size_t>(target_)].Get();
    if (!LevelView::Lying(coin) || now_ > taskDeadline_) return true;
    const Player& player = *view_.player;
    return Walk(player.gameObject(), LevelView::kCharacterRadius, goal_, human_ ? kHumanArrive : kArrive) !=
           Walking::OnTheWay;
}

// ---- the rescue: ride the dinosaur into every enemy ------------------------------

void AutoPlayer::Rescue() {
    if (!freed_) {
        freed_ = true;
        finger_.Lift();
        task_ = Task::None;
        Moment("freed", "the dinosaur is free, " + Fixed(now_ - playedAt_) + " s after play");
    }
    const LevelOutcome* mountain = LevelOutcome::Instance();
    Dino* dino = Dino::Current();
    if (!dino || !mountain) return;
    Watch(dino->gameObject());
    if (!riding_) {
        if (!dino->Driven()) return;
        riding_ = true;
        BeginWalk(Ground(dino->transform().position()));
        Moment("ride", "riding the dinosaur");
    }
    if (dino->Kills() > kills_) {
        kills_ = dino->Kills();
        const Monster* prey = dino->prey();
        Moment("kill", (prey ? prey->gameObject().name : std::string("an enemy")) + " down (" + std::to_string(kills_) +
                           " of " + std::to_string(mountain->EnemiesInPlay()) + ")");
    }
    if (dino->Kills() >= mountain->EnemiesInPlay()) {
        finger_.Lift();
        return;
    }
    const Vec2 at = Seen(dino->gameObject());
    const Monster* prey = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<Monster>& e : view_.enemies) {
        if (!e || !e->gameObject().activeInHierarchy() || (e->animator && e->animator->GetBool("die"))) continue;
        float d = glm::distance(at, Ground(e->transform().position()));
        if (d < nearest) {
            nearest = d;
            prey = e.Get();
        }
    }
    // While it attacks it cannot be driven: the finger waits where it is.
    if (!prey || !dino->Driven()) {
        BeginWalk(at);
        return;
    }
    if (now_ >= obstaclesDue_ || obstaclesFor_ != &dino->gameObject()) RefreshObstacles(dino->gameObject());
    // Run straight through: touching the enemy is the point, so no arrival;
    // a dinosaur that is stuck keeps trying.
    if (Walk(dino->gameObject(), kDinoRadius, Ground(prey->transform().position()), 0.0f) == Walking::Stuck)
        BeginWalk(at);
}

// ---- walking ------------------------------------------------------------------------

void AutoPlayer::RefreshObstacles(const GameObject& walker) {
    paths_.ClearObstacles();
    view_.AddObstacles(paths_, walker);
    obstaclesDue_ = now_ + kObstaclesEvery;
    obstaclesFor_ = &walker;
}

void AutoPlayer::BeginWalk(Vec2 at) {
    path_.clear();
    stuck_ = 0;
    progressAt_ = now_;
    progressFrom_ = at;
    dodgeUntil_ = 0.0;
}

AutoPlayer::Walking AutoPlayer::Walk(const GameObject& walker, float radius, Vec2 goal, float tolerance) {
    const Vec2 at = Seen(walker);
    if (glm::distance(at, goal) < tolerance) {
        finger_.Lift();
        return Walking::Arrived;
    }
    if (now_ < dodgeUntil_) {
        finger_.Steer(dodge_);
        return Walking::OnTheWay;
    }
    if (path_.empty() || now_ >= replanAt_ || glm::distance(goal, pathGoal_) > kWaypointReach) {
        if (!paths_.Find(at, goal, radius, path_)) path_.assign(1, goal);  // no way round: try straight on
        waypoint_ = 0;
        pathGoal_ = goal;
        replanAt_ = now_ + kReplanEvery;
    }
    while (waypoint_ + 1 < path_.size() && glm::distance(at, path_[waypoint_]) < kWaypointReach) ++waypoint_;
    Vec2 heading = path_[waypoint_] - at;
    finger_.Steer(heading);

    if (now_ - progressAt_ >= kProgressWindow) {
        bool moved = glm::distance(at, progressFrom_) >= kProgress;
        progressAt_ = now_;
        progressFrom_ = at;
        if (!moved) {
            if (++stuck_ >= kStuckLimit) return Walking::Stuck;
            // Step aside, one way then the other, and plan anew.
            Vec2 side(-heading.y, heading.x);
            dodge_ = stuck_ % 2 ? side : -side;
            dodgeUntil_ = now_ + kDodge;
            path_.clear();
        }
    }
    return Walking::OnTheWay;
}


// ---- a person's eyes and hand -------------------------------------------------------

void AutoPlayer::Watch(const GameObject& walker) {
    if (!human_) return;
    if (watched_ != &walker) {
        watched_ = &walker;
        sightingCount_ = sightingNext_ = 0;
    }
    sightings_[sightingNext_] = {now_, Ground(walker.transform().position())};
    sightingNext_ = (sightingNext_ + 1) % kSightings;
    sightingCount_ = std::min(sightingCount_ + 1, kSightings);
}

Vec2 AutoPlayer::Seen(const GameObject& walker) const {
    if (!human_ || watched_ != &walker || sightingCount_ == 0) return Ground(walker.transform().position());
    // The newest sighting at least a reaction time old (else the oldest
    // kept), carried on as it was moving then: a person leads a moving thing
    // by what they saw, and is off where it turned or stopped since.
    const Sighting* seen = nullptr;
    const Sighting* before = nullptr;
    for (size_t k = 1; k <= sightingCount_; ++k) {
        const Sighting& s = sightings_[(sightingNext_ + kSightings - k) % kSightings];
        if (!seen) {
            if (now_ - s.time >= reaction_ || k == sightingCount_) seen = &s;
        } else if (seen->time - s.time >= kLead || k == sightingCount_) {
            before = &s;
            break;
        }
    }
    if (!before || seen->time - before->time <= 0.0) return seen->at;
    const Vec2 velocity = (seen->at - before->at) / static_cast<float>(seen->time - before->time);
    return seen->at + velocity * static_cast<float>(now_ - seen->time);
}

double AutoPlayer::Reaction() {
    reaction_ = random_.Range(static_cast<float>(kReactionMin), static_cast<float>(kReactionMax));
    return reaction_;
}

double AutoPlayer::Hits(const LevelView::Block& b) const {
    if (human_) {
        const int seen = hitsSeen_[b.counting];
        return seen > 0 ? seen : kFirstGuessHits[b.counting];
    }
    return std::ceil(std::max(b.ice->health, 1) / static_cast<double>(std::max(view_.player->DigDamage(), 1)));
}

// A cube knocked out of the wall: the time since the last blow, times the
// enemies at the wall, is how long one of them takes for a cube.
void AutoPlayer::ReckonBlow() {
    int atWall = 0;
    for (const Ref<Monster>& e : view_.enemies)
        if (e && !(e->animator && e->animator->GetBool("die")) &&
            view_.ZoneDistance(Ground(e->transform().position())) <= kAtTheWall)
            ++atWall;
    if (lastBlow_ >= 0.0 && atWall > 0) {
        double seen = std::clamp((now_ - lastBlow_) * atWall, kShortestRound, kLongestRound);
        reckonedRound_ += kLearning * (seen - reckonedRound_);
    }
    lastBlow_ = now_;
}

}  // namespace dt
