// One chest of the chest room. The room tells it which kind of prize it
// holds; it makes that prize hidden inside itself, pulses and opens through
// its animator's "state", and once chosen shows the prize, credits the
// prize's coins to the wallet when they have landed, and raises Counted.
#pragma once

#include "game/economy/Prize.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace dt {

class Animator;

// The values of a chest's "state".
enum class AnimationState : int32_t { Stop = 0, Idle = 1, Open = 2 };

// A prize a chest can hold; the first entry of the drawn type is used.
struct PrizePiece {
    PrizeType type = PrizeType::Normal;
    TemplateRef prizeTemplate;  // carries a Prize
};

class Chest : public Component {
public:
    // Raised once a chosen chest has credited its prize; the room listens.
    static inline Event Counted;

    std::vector<PrizePiece> prizes;
    Ref<Animator> animator;         // "state": AnimationState
    Ref<GameObject> container;      // where the prize copy goes
    Ref<GameObject> closedGraphic;  // hidden when the prize shows

    bool IsOpened() const { return opened; }
    const Prize* prize() const { return prize_.Get(); }

    // The room hands out the prizes when it starts: 1 for the Best prize, 0 for a Normal one.
    void SetPrize(int index, Ref<GameObject> spreadTarget);
    void RunAnimation(AnimationState state);
    // Once chosen: the prize shows after the opening, its coins are credited as they land.
    Sequence ShowPrize();
    // Credits a shown prize at once, before its coins have landed, so that a
    // room that ends pays what it showed; nothing when nothing is due.
    void CreditNow();

    static void Reflect(Fields<Chest>& f);
    void Validate(DataProblems& problems) const;

private:
    // Shown and not yet credited.
    bool CreditDue() const { return opened && !counted && prize_ && prize_->Shown(); }
    Sequence StopIdle();
    Sequence CreditAfterLanding();
    void Reveal();
    void Credit();

    Ref<Prize> prize_;
    bool opened = false;
    bool counted = false;
};

}  // namespace dt

template <>
struct dt::RecordMembers<dt::PrizePiece> {
    static constexpr std::tuple members{RecordMember{"type", &PrizePiece::type},
                                        RecordMember{"template", &PrizePiece::prizeTemplate}};
};
