#include "game/wall/BackCube.h"

#include "game/player/ObjectPool.h"
#include "game/wall/MountainIce.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dt {

namespace {
constexpr float kArrival = 0.001f;
const Vec3 kBrickScale{0.7f, 0.35f, 0.35f};
// The size of a cube in the pool and on the character's back.
const Vec3 kRestingScale{0.407627f, 0.2038135f, 0.2038135f};
// A knocked-out cube lies this long before it returns to the pool.
constexpr float kReturnDelay = 1.5f;
}  // namespace

void BackCube::Reflect(Fields<BackCube>& f) {
    f.Field("target", &BackCube::target).Field("speed", &BackCube::speed).Field("move", &BackCube::move).Op(
        "DisableCube", &BackCube::DisableCube);
}

void BackCube::Update() {
    if (!move || !target) return;
    Vec3 slot = target->transform().position();
    Vec3 p = math::MoveTowards(transform().position(), slot, speed * Time::deltaTime());
    transform().SetPosition(p);
    if (math::Distance(p, slot) >= kArrival) return;
    move = false;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(false);
    transform().SetLocalScale(kBrickScale);
}

void BackCube::DisableCube() {
    MountainIce* mountain = MountainIce::MyInstance();
    // Once the mountain is cleared a fallen cube stays where it lies.
    if (mountain && mountain->AllCountIce == 0) return;
    ExampleCoroutine();
}

Sequence BackCube::ExampleCoroutine() {
    co_await Wait(kReturnDelay);
    if (RigidBody* body = GetComponent<RigidBody>()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(true);
    ObjectPool* pool = ObjectPool::MyInstance();
    if (MeshRenderer* look = GetComponent<MeshRenderer>(); look && pool && pool->iceMat) look->SetMaterial(pool->iceMat);
    transform().SetLocalScale(kRestingScale);
    gameObject().SetActive(false);
}

DT_COMPONENT(BackCube);

}  // namespace dt
