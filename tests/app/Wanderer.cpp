/*
 * Moves an object about the ground plane at random while a sequence beside it logs its position
 * and stores the number of reports so far. Start launches the sequence once; Update steers on its
 * own, and the two meet only in the transform.
 */
#include "tests/app/Wanderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

#include <cstdio>

namespace dt::test {

void Wanderer::Start() { Report(); }

void Wanderer::Update() {
    // The integer range leaves out its upper end, so this turns the walker in about one frame of
    // 30; until the first hit the heading is zero and it stands still.
    if (Random::Range(0, 30) == 0) heading = Vec3(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f));
    transform().Translate(heading * speed * Time::deltaTime(), Space::World);
}

Sequence Wanderer::Report() {
    for (int n = 1;; ++n) {
        co_await Wait(1.0);
        Vec3 p = transform().position();
        char text[96];
        std::snprintf(text, sizeof text, "%s at %.3f %.3f", name().c_str(), p.x, p.z);
        Log::Info(text);
        Preferences::SetInt("reports", n);
    }
}

void Wanderer::Reflect(Fields<Wanderer>& f) { f.Field("speed", &Wanderer::speed); }
DT_COMPONENT(Wanderer);

}  // namespace dt::test
