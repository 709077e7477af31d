// Small components the engine tests build scenes from.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <string>
#include <vector>

namespace dt::test {

// Every moment of every Recorder, as "Object.Moment", in call order.
std::vector<std::string>& Moments();
std::string MomentsText();

class Recorder : public Component {
public:
    TemplateRef spawnOnStart;  // copied during Start, to test copies made then
    static void Reflect(Fields<Recorder>& f);
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void Note(const char* moment);
};

// Runs before Recorder in every moment.
class EarlyRecorder : public Recorder {
public:
    static void Reflect(Fields<EarlyRecorder>& f);
};

// A component found through a lazily refreshed class-level reference.
class Keeper : public Component {
public:
    std::string label;
    static Keeper* MyInstance();
    static void Reflect(Fields<Keeper>& f);
    static int searches;

private:
    static inline Ref<Keeper> instance;
};

class Pointer : public Component {
public:
    Ref<GameObject> target;
    Ref<Pointer> peer;
    static void Reflect(Fields<Pointer>& f);
};

}  // namespace dt::test
