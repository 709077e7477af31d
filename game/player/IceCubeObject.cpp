#include "game/player/IceCubeObject.h"

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/wall/MountainIce.h"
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

void IceCubeObject::Reflect(Fields<IceCubeObject>& f) {
    f.Field("rb", &IceCubeObject::rb)
        .Field("boxCollider", &IceCubeObject::boxCollider)
        .Field("speed", &IceCubeObject::speed)
        .Field("rotateSpeed", &IceCubeObject::rotateSpeed)
        .Field("myPositions", &IceCubeObject::myPositions)
        .Field("index", &IceCubeObject::index)
        .Field("listIndex", &IceCubeObject::listIndex)
        .Field("move", &IceCubeObject::move);
}

void IceCubeObject::StartMove(const std::vector<Ref<GameObject>>& roundPos) { ExampleCoroutine(roundPos); }

Sequence IceCubeObject::ExampleCoroutine(std::vector<Ref<GameObject>> roundPos) {
    GameManager* gm = GameManager::Instance();
    player = gm ? gm->player : nullptr;
    if (rb) rb->SetVelocity(Vec3(0.0f));
    if (boxCollider) boxCollider->SetTrigger(true);
    // Stops the character for one step if it is running.
    if (player && player->rb) player->rb->SetVelocity(Vec3(0.0f));
    if (rb) rb->SetUseGravity(false);
    co_await Wait(kHang);

    if (!player) co_return;
    myPositions.insert(myPositions.end(), roundPos.begin(), roundPos.end());
    // The stack is read now, not when the cube appeared: cubes that finish
    // hanging together land one on the other.
    myPositions.push_back(player->blocks.empty() ? player->firstPos : player->blocks.back());
    move = true;
    listIndex = static_cast<int>(player->blocks.size());
    player->AddBlock();
}

void IceCubeObject::Update() {
    // Once the level is won or lost every flying cube goes, hanging ones too,
    // so that none reaches the stack any more.
    MountainIce* mountain = MountainIce::MyInstance();
    bool over = mountain && (mountain->dinoSave || mountain->dinoFail);
    if (!move || index < 0 || index >= static_cast<int>(myPositions.size())) {
        if (over) gameObject().SetActive(false);
        return;
    }
    const Ref<GameObject>& waypoint = myPositions[index];
    bool reached = true;  // a waypoint that is gone counts as passed
    if (waypoint) {
        Vec3 point = waypoint->transform().position();
        Vec3 p = math::MoveTowards(transform().position(), point, speed * Time::deltaTime());
        transform().SetPosition(p);
        if (point != p) {
            Quat look = math::LookRotation(point - p);
            transform().SetRotation(math::RotateTowards(transform().rotation(), look, Time::timeF() * rotateSpeed));
        }
        reached = math::Distance(p, point) < kReach;
    }
    // The rest of the step still runs: a cube that lands now still shows its carried cube.
    if (over) gameObject().SetActive(false);
    if (!reached) return;
    if (index == static_cast<int>(myPositions.size()) - 1)
        Land();
    else
        ++index;
}

void IceCubeObject::Land() {
    Destroy(&gameObject());
    move = false;
    index = 0;
    if (boxCollider) boxCollider->SetTrigger(false);
    if (rb) rb->SetUseGravity(true);
    if (player) player->EnableBlock(listIndex);
}

DT_COMPONENT(IceCubeObject);

}  // namespace dt
