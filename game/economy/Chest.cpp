#include "game/economy/Chest.h"

#include "game/economy/Wallet.h"
#include "platform/audio/Audio.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

#include <string>

namespace dt {

namespace {
constexpr float kIdleLength = 1.0f;
constexpr float kOpening = 1.0f;  // the open animation plays before the prize shows
// The prize's coins land 1.6 to 2.0 s after the burst: the credit falls among them.
constexpr float kLanding = 1.9f;
}  // namespace

void Chest::Reflect(Fields<Chest>& f) {
    f.Field("prizes", &Chest::prizes)
        .Field("animator", &Chest::animator)
        .Field("container", &Chest::container)
        .Field("closedGraphic", &Chest::closedGraphic);
}

// The room may draw either kind for any chest, and counts every prize's coin.
void Chest::Validate(DataProblems& problems) const {
    for (PrizeType type : {PrizeType::Normal, PrizeType::Best}) {
        bool found = false;
        for (const PrizePiece& piece : prizes) found = found || piece.type == type;
        if (!found) problems.push_back({"prizes", std::string("needs an entry of type ") + EnumName(type)});
    }
    for (size_t i = 0; i < prizes.size(); ++i) {
        const TemplateRef& t = prizes[i].prizeTemplate;
        std::string field = "prizes/" + std::to_string(i) + "/template";
        if (!t)
            problems.push_back({field, "needs the prize's template"});
        else if (!t->GetComponent<Prize>())
            problems.push_back({field, "\"" + t.path + "\" carries no Prize"});
    }
}

void Chest::SetPrize(int index, Ref<GameObject> spreadTarget) {
    PrizeType wanted = index == 1 ? PrizeType::Best : PrizeType::Normal;
    const PrizePiece* piece = nullptr;
    for (const PrizePiece& p : prizes)
        if (p.type == wanted && p.prizeTemplate) {
            piece = &p;
            break;
        }
    if (!piece) return;
    Transform* parent = container ? &container->transform() : &transform();
    GameObject* copy = Instantiate(*piece->prizeTemplate, transform().position(), math::kIdentity, parent);
    copy->SetActive(false);  // not started yet: nothing rolled
    prize_ = copy->GetComponent<Prize>();
    // A Best prize bursts coins too once every skin is owned.
    if (prize_) prize_->SetSpreadTarget(spreadTarget);
}

void Chest::RunAnimation(AnimationState state) {
    switch (state) {
        case AnimationState::Open:
            opened = true;
            Audio::Play("chest.open");
            break;
        case AnimationState::Idle:
            if (opened) return;
            StopIdle();
            break;
        case AnimationState::Stop:
            break;
    }
    if (animator) animator->SetInteger("state", static_cast<int>(state));
}

// An idle started just before the chest opened still stops after the open:
// the controller keeps an open chest open.
Sequence Chest::StopIdle() {
    co_await Wait(kIdleLength);
    RunAnimation(AnimationState::Stop);
}

Sequence Chest::ShowPrize() {
    co_await Wait(kOpening);
    Reveal();
    CreditAfterLanding();
}

Sequence Chest::CreditAfterLanding() {
    co_await Wait(kLanding);
    Credit();
}

void Chest::CreditNow() {
    if (CreditDue()) Credit();
}

void Chest::Reveal() {
    if (closedGraphic) closedGraphic->SetActive(false);
    if (prize_) prize_->gameObject().SetActive(true);
}

void Chest::Credit() {
    if (counted) return;
    counted = true;
    if (Wallet* wallet = Wallet::Instance()) wallet->UpdateCoin(prize_ ? prize_->coin() : 0, false, true);
    if (prize_) prize_->Claim();
    Counted.Invoke();
}

DT_COMPONENT(Chest);

}  // namespace dt
