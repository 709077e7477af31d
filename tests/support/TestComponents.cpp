/*
 * Components that leave evidence of what the engine did with them. Each Recorder callback adds an
 * entry to the one list behind Moments, which is shared by all objects and keeps its entries until
 * it is cleared.
 */
#include "tests/support/TestComponents.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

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
    // Searches only while the reference is empty, so the counter shows how often the kept one
    // could not be used. A search that finds nothing is repeated at the next call.
    if (!instance) {
        ++searches;
        instance = FindObjectOfType<Keeper>();
    }
    return instance.Get();
}

void Recorder::Reflect(Fields<Recorder>& f) { f.Field("spawnOnStart", &Recorder::spawnOnStart); }
// Hides Recorder's own Reflect, so it has to list spawnOnStart again.
void EarlyRecorder::Reflect(Fields<EarlyRecorder>& f) { f.Order(-10).Field("spawnOnStart", &Recorder::spawnOnStart); }
void Keeper::Reflect(Fields<Keeper>& f) { f.Field("label", &Keeper::label); }
void Pointer::Reflect(Fields<Pointer>& f) { f.Field("target", &Pointer::target).Field("peer", &Pointer::peer); }

DT_COMPONENT(Recorder);
DT_COMPONENT(EarlyRecorder);
DT_COMPONENT(Keeper);
DT_COMPONENT(Pointer);

}  // namespace dt::test
