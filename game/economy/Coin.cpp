/*
 * On a collision with an object tagged Player, stops that object's body, credits one coin and
 * starts the pick-up effects. Wallet, haptics, animator and collider are each optional: a missing
 * one skips only its own step.
 */
#include "game/economy/Coin.h"

#include "game/economy/Wallet.h"
#include "game/feel/HapticFeedback.h"
#include "platform/audio/Audio.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace dt {

void Coin::Reflect(Fields<Coin>& f) {
    f.Field("particle", &Coin::particle)
        .Field("showText", &Coin::showText)
        .Field("showParticle", &Coin::showParticle);
}

void Coin::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.CompareTag("Player")) return;
    if (RigidBody* body = other.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0.0f));
    // The delay leaves this object alive for the steps below and for its animation.
    Destroy(&gameObject(), 0.45f);
    if (Wallet* wallet = Wallet::Instance()) wallet->UpdateCoin(1, true, false);
    Audio::Play("coin.pickup");
    if (HapticFeedback* haptics = HapticFeedback::Instance()) haptics->Impact(HapticTypes::MediumImpact, 0, 1);
    if (Animator* animator = GetComponentInChildren<Animator>(true)) {
        animator->SetEnabled(true);
        animator->Play("CoinPickUp");
    }
    // Without this, another contact during the 0.45 s before removal would credit a second coin.
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (showText && showParticle && particle) Instantiate(*particle, transform().position(), math::kIdentity);
}

DT_COMPONENT(Coin);

}  // namespace dt
