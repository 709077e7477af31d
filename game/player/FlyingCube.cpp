#include "game/player/FlyingCube.h"

#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace dt {

namespace {
// The cube hangs where it appeared before it flies.
constexpr float kHang = 0.25f;
// A waypoint counts as reached this close.
constexpr float kReach = 0.1f;
}  // namespace

void FlyingCube::Reflect(Fields<FlyingCube>& f) {
    f.Field("body", &FlyingCube::body)
        .Field("boxCollider", &FlyingCube::boxCollider)
        .Field("speed", &FlyingCube::speed)
        .Field("turnRate", &FlyingCube::turnRate);
}

void FlyingCube::Launch(const std::vector<Ref<GameObject>>& waypoints) { HangThenFly(waypoints); }

Sequence FlyingCube::HangThenFly(std::vector<Ref<GameObject>> waypoints) {
    player = Player::Instance();
    if (body) body->SetVelocity(Vec3(0.0f));
    if (boxCollider) boxCollider->SetTrigger(true);
    if (player) player->Halt();
    if (body) body->SetUseGravity(false);
    co_await Wait(kHang);

    if (!player) co_return;
    route.insert(route.end(), waypoints.begin(), waypoints.end());
    // The stack is read now, not when the cube appeared: cubes that finish
    // hanging together land one on the other.
    route.push_back(player->StackTop());
    flying = true;
    stackIndex = player->CarriedCount();
    player->AddHiddenCube();
}

void FlyingCube::Update() {
    // Once the level is won or lost every flying cube goes, hanging ones too,
    // so that none reaches the stack any more.
    LevelOutcome* outcome = LevelOutcome::Instance();
    bool over = outcome && outcome->Decided();
    if (!flying || waypoint < 0 || waypoint >= static_cast<int>(route.size())) {
        if (over) gameObject().SetActive(false);
        return;
    }
    const Ref<GameObject>& next = route[waypoint];
    bool reached = true;  // a waypoint that is gone counts as passed
    if (next) {
        Vec3 point = next->transform().position();
        math::Step step = math::StepTowards(transform().position(), point, speed * Time::deltaTime(), kReach);
        transform().SetPosition(step.position);
        transform().SetRotation(
            math::TurnTowards(transform().rotation(), point - step.position, Time::timeF() * turnRate));
        reached = step.arrived;
    }
    // The rest of the step still runs: a cube that lands now still shows its carried cube.
    if (over) gameObject().SetActive(false);
    if (!reached) return;
    if (waypoint == static_cast<int>(route.size()) - 1)
        Land();
    else
        ++waypoint;
}

void FlyingCube::Land() {
    Destroy(&gameObject());
    flying = false;
    waypoint = 0;
    if (boxCollider) boxCollider->SetTrigger(false);
    if (body) body->SetUseGravity(true);
    if (player) {
        player->RevealCube(stackIndex);
        Audio::Play("cube.pop");
    }
}

DT_COMPONENT(FlyingCube);

}  // namespace dt
