/*
 * Steps through the camera list in a coroutine begun by Start, switching the other cameras off
 * before the current one goes on.
 */
#include "platform/render/CameraTour.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"

namespace dt {

void CameraTour::Reflect(Fields<CameraTour>& f) {
    f.Field("cameras", &CameraTour::cameras).Field("durations", &CameraTour::durations).Field("loop", &CameraTour::loop);
}
DT_COMPONENT(CameraTour);

void CameraTour::Start() {
    // With loop set, an empty list would keep Play turning without reaching a wait.
    if (!cameras.empty()) Play();
}

Sequence CameraTour::Play() {
    do {
        for (size_t i = 0; i < cameras.size(); ++i) {
            for (size_t k = 0; k < cameras.size(); ++k)
                if (k != i && cameras[k]) cameras[k]->SetActive(false);
            if (cameras[i]) cameras[i]->SetActive(true);
            // Durations of 1 and 2 for three cameras give waits of 1, 2 and 2.
            float wait = durations.empty() ? 1.0f : durations[std::min(i, durations.size() - 1)];
            co_await Wait(std::max(wait, 0.0f));
        }
    } while (loop);
}

}  // namespace dt
