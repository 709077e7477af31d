// Plays an animation controller on its object: keeps the parameter values,
// the current state and any cross-fade, writes the clips' tracks and fires
// their events. The animation system advances every enabled Animator once a
// frame, after Update and the timed sequences; a disabled one neither
// advances nor fires events, but keeps its parameters and state.
//
//     Animator* a = GetComponentInChildren<Animator>();
//     a->SetBool("run", true);
//     a->SetTrigger("attack");
//     a->Play("FadeOut");
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dt {

class GameObject;

class Animator : public Component {
public:
    Asset<AnimatorController> controller;
    float speed = 1.0f;  // multiplies the time of every state

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // Switches to a state at once (no cross-fade), from normalizedTime of it;
    // playing the current state starts it again.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // The state playing (during a cross-fade, the one faded from); "" without a controller.
    const std::string& GetCurrentStateName() const;
    const std::string& GetNextStateName() const;  // the state faded to; "" when not fading
    bool IsInTransition() const { return fading_; }
    // Time of the current state over its length, counting the loops played.
    float GetCurrentNormalizedTime() const;
    bool HasState(std::string_view stateName) const;

    // Called by the animation system once a frame with the scaled frame time.
    void Advance(float dt);

    static void Reflect(Fields<Animator>& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // clip seconds since the state began
        bool fresh = true;  // not yet advanced: events at its start time are still due
    };
    enum class SlotKind : uint8_t { Position, Rotation, Scale, Float, Color };
    // One animated property of the object or a descendant; clips that animate
    // the same property share its slot, which is how a cross-fade blends them.
    struct Slot {
        SlotKind kind = SlotKind::Position;
        Ref<GameObject> object;
        Ref<Component> component;
        void* address = nullptr;  // Float and Color slots
        float sum[4] = {0, 0, 0, 0};
        float weight = 0.0f;
    };

    bool Bound() const;
    void Bind();
    int BindTrack(const AnimationClip& clip, const AnimationTrack& track);
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Complain(std::string_view what, std::string_view name) const;

    void RunStateMachine(double dt);
    const AnimatorTransition* ReadyTransition() const;
    bool Ready(const AnimatorTransition& t, const Playback& from) const;
    double TimeToNextExit() const;
    void Begin(const AnimatorTransition& t);
    double StateSpeed(int state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool Step(Playback& p, double dt, uint32_t serial);
    bool FireEvents(int clip, double from, double to, bool inclusive, uint32_t serial);
    bool Fire(int clip, size_t event, uint32_t serial);
    void WritePose();
    void Accumulate(const Playback& p, float weight);

    Asset<AnimatorController> bound_;  // the controller the slots were made for
    std::vector<int> values_;          // per parameter
    std::vector<int> trackSlots_;      // per track of every clip; -1 when its target is missing
    // Per track of every clip: the last Euler angles a rotation track gave
    // and their quaternion, so that a held or repeated angle is not turned
    // into one again (most of a pose's channels hold still in most frames).
    struct LastRotation {
        float degrees[3] = {};
        Quat rotation{1, 0, 0, 0};
        bool known = false;
    };
    std::vector<LastRotation> lastRotations_;
    std::vector<Slot> slots_;
    std::vector<uint8_t> missingReported_;  // per event of every clip, once its operation was not found
    std::vector<int> firstEvent_;           // per clip, into missingReported_
    mutable std::vector<std::string> complaints_;  // names already reported as unknown
    Playback current_, next_;
    bool fading_ = false;
    double fadeElapsed_ = 0.0, fadeDuration_ = 0.0;
    uint32_t playSerial_ = 0;  // bumped by Play, so that an event that plays a state ends the step
};

}  // namespace dt
