#include "tests/support/TestComponents.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

#include <cstdio>

namespace dt::test {

std::vector<std::string>& Moments() {
    static std::vector<std::string> m;
    return m;
}

std::string MomentsText() {
    std::string s;
    for (auto& m : Moments()) s += (s.empty() ? "" : " ") + m;
    return s;
}

void Recorder::Note(const char* moment) { Moments().push_back(name() + "." + moment); }
void Recorder::Awake() { Note("Awake"); }
void Recorder::OnEnable() { Note("OnEnable"); }
void Recorder::Start() {
    Note("Start");
    if (spawnOnStart) Instantiate(*spawnOnStart);
}
void Recorder::Update() { Note("Update"); }
void Recorder::LateUpdate() { Note("LateUpdate"); }
void Recorder::OnDisable() { Note("OnDisable"); }
void Recorder::OnDestroy() { Note("OnDestroy"); }

int Keeper::searches = 0;

Keeper* Keeper::MyInstance() {
    if (!instance) {
        ++searches;
        instance = FindObjectOfType<Keeper>();
    }
    return instance.Get();
}

void Wanderer::Start() { Report(); }

void Wanderer::Update() {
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
        PlayerPrefs::SetInt("reports", n);
    }
}

void Recorder::Reflect(Fields<Recorder>& f) { f.Field("spawnOnStart", &Recorder::spawnOnStart); }
void EarlyRecorder::Reflect(Fields<EarlyRecorder>& f) { f.Order(-10).Field("spawnOnStart", &Recorder::spawnOnStart); }
void Keeper::Reflect(Fields<Keeper>& f) { f.Field("label", &Keeper::label); }
void Pointer::Reflect(Fields<Pointer>& f) { f.Field("target", &Pointer::target).Field("peer", &Pointer::peer); }
void Wanderer::Reflect(Fields<Wanderer>& f) { f.Field("speed", &Wanderer::speed); }

DT_COMPONENT(Recorder);
DT_COMPONENT(EarlyRecorder);
DT_COMPONENT(Keeper);
DT_COMPONENT(Pointer);
DT_COMPONENT(Wanderer);

}  // namespace dt::test
