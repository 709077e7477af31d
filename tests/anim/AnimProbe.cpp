/*
 * Appends a line of text to one static list for each operation called, so tests can check both the
 * order and the number of calls. Reflect binds the fields and operations to names used in JSON.
 * The list outlives a single test, so it has to be cleared before the next.
 */
#include "tests/anim/AnimProbe.h"

#include "platform/anim/Animator.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace dt::test {

std::vector<std::string>& AnimProbe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

int AnimProbe::Count(const std::string& call) {
    return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
}

void AnimProbe::Hit() { Calls().push_back("Hit"); }
void AnimProbe::Step() { Calls().push_back("Step"); }
void AnimProbe::Mark(int n) { Calls().push_back("Mark " + std::to_string(n)); }
void AnimProbe::Freeze() {
    Calls().push_back("Freeze");
    // Needs an Animator on this same object. The call is recorded before the switch-off.
    GetComponent<Animator>()->SetEnabled(false);
}

void AnimProbe::Reflect(Fields<AnimProbe>& f) {
    f.Field("amount", &AnimProbe::amount)
        .Field("tint", &AnimProbe::tint)
        .Field("level", &AnimProbe::level)
        .Op("Hit", &AnimProbe::Hit)
        .Op("Step", &AnimProbe::Step)
        .Op("Mark", &AnimProbe::Mark)
        .Op("Freeze", &AnimProbe::Freeze);
}

DT_COMPONENT(AnimProbe);

}  // namespace dt::test
