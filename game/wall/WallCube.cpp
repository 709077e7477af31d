/*
 * Drives a pooled cube by a state that its methods set and Update reads: only ToSlot moves it, and
 * arrival turns that into InWall. WallZone calls PlaceInWall, SendToSlot and KnockOut, while
 * materials come from the CubePool. Being active is what marks a cube as in use, so the methods
 * that take it from the pool activate it, and ReturnToPool deactivates it as its last step.
 */
#include "game/wall/WallCube.h"

#include "game/levels/LevelOutcome.h"
#include "game/wall/CubePool.h"
#include "platform/audio/Audio.h"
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

// The member pointer selects which of the pool's materials to apply. If the renderer, the pool or
// that material is absent, the cube keeps its present look.
void SetMaterial(GameObject& cube, const Asset<Material> CubePool::*which) {
    CubePool* pool = CubePool::Instance();
    if (MeshRenderer* look = cube.GetComponent<MeshRenderer>(); look && pool && pool->*which)
        look->SetMaterial(pool->*which);
}
}  // namespace

void WallCube::Reflect(Fields<WallCube>& f) { f.Field("speed", &WallCube::speed); }

void WallCube::Update() {
    if (state_ != State::ToSlot || !slot_) return;
    math::Step step = math::StepTowards(transform().position(), slot_->transform().position(),
                                        speed * Time::deltaTime(), kArrival);
    transform().SetPosition(step.position);
    if (!step.arrived) return;
    // Leaving ToSlot makes the arrival steps below run once per flight.
    state_ = State::InWall;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(false);
    transform().SetLocalScale(kBrickScale);
    if (laidByPlayer_) Audio::Play("cube.lay");
}

void WallCube::Carry(Transform& holder, Vec3 localPosition) {
    state_ = State::Arriving;
    gameObject().SetActive(true);
    transform().SetParent(&holder, true);
    // The position is in holder's space, so it can only be set after the parent.
    transform().SetLocalPosition(localPosition);
    transform().SetRotation(holder.rotation());
    if (MeshRenderer* look = GetComponent<MeshRenderer>()) look->SetEnabled(false);
}

void WallCube::Reveal() {
    // The cube may have been sent to its slot before the flying cube landed. Its later state must
    // then stand, or the flight would stop, but it still has to become visible.
    if (state_ == State::Arriving) state_ = State::Carried;
    if (MeshRenderer* look = GetComponent<MeshRenderer>()) look->SetEnabled(true);
}

void WallCube::SendToSlot(Ref<GameObject> slot, Transform* parent) {
    transform().SetParent(parent, true);
    if (slot) transform().SetRotation(slot->transform().rotation());
    slot_ = slot;
    state_ = State::ToSlot;
    laidByPlayer_ = true;
}

void WallCube::PlaceInWall(Ref<GameObject> slot, Transform* parent) {
    transform().SetParent(parent, true);
    if (slot) transform().SetRotation(slot->transform().rotation());
    slot_ = slot;
    laidByPlayer_ = false;
    if (RigidBody* body = GetComponent<RigidBody>()) body->SetUseGravity(false);
    // The cube is not put at the slot directly: Update flies it there and sets the brick scale on
    // arrival, silently because laidByPlayer_ is false.
    state_ = State::ToSlot;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(false);
    SetMaterial(gameObject(), &CubePool::intactMaterial);
    gameObject().SetActive(true);
}

void WallCube::KnockOut(Vec3 push) {
    state_ = State::KnockedOut;
    if (RigidBody* body = GetComponent<RigidBody>()) {
        body->SetKinematic(false);
        body->AddForce(push, ForceMode::Force);
        body->SetUseGravity(true);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(false);
    // Once the mountain is cleared a fallen cube stays where it lies.
    LevelOutcome* outcome = LevelOutcome::Instance();
    // Without a LevelOutcome the cube returns as well. The return restores the intact material
    // only after its wait, so the knocked-out look set next lasts that long.
    if (!(outcome && outcome->PiecesLeft() == 0)) ReturnToPool();
    SetMaterial(gameObject(), &CubePool::knockedOutMaterial);
    transform().SetParent(nullptr, true);
}

// Undoes what KnockOut and the wall did to body, collider, look and scale. The cube stays active
// through the wait, so FreeCube passes over it until the final line, when it is ready for reuse.
Sequence WallCube::ReturnToPool() {
    co_await Wait(kReturnDelay);
    if (RigidBody* body = GetComponent<RigidBody>()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetTrigger(true);
    SetMaterial(gameObject(), &CubePool::intactMaterial);
    transform().SetLocalScale(kRestingScale);
    state_ = State::Pooled;
    gameObject().SetActive(false);
}

DT_COMPONENT(WallCube);

}  // namespace dt
