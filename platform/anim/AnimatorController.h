// An animation controller as data: parameters (bool, int, trigger), states
// with a clip each, transitions between them and a default state. Animators
// share one loaded controller; what changes in play lives in the Animator.
// The file format is described in docs/animation.md.
#pragma once

#include "platform/anim/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dt {

class DataReader;

enum class AnimatorParameterType : uint8_t { Bool, Int, Trigger };
// If: a bool is true or a trigger is set; IfNot: a bool is false.
enum class ConditionMode : uint8_t { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0;  // bools as 0 and 1
};

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
    bool Holds(int value) const;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float exitTime = -1.0f;  // normalized time of `from` before which it waits; below 0: none
    float duration = 0.0f;   // cross-fade, seconds
    bool canTransitionToSelf = false;  // any-state transitions only
    bool HasExitTime() const { return exitTime >= 0.0f; }
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // into the controller's clips; -1: an empty state
    float speed = 1.0f;
    std::vector<int> transitions;  // leaving this state, in file order
};

class AnimatorController {
public:
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // checked before a state's own
    std::vector<std::shared_ptr<AnimationClip>> clips;  // each once
    std::vector<int> firstTrack;  // per clip: where its tracks start when all clips' tracks are counted in a row
    int trackCount = 0;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  // -1 when missing
    int FindState(std::string_view name) const;
    const AnimationClip* ClipOf(int state) const;
    // Seconds of clip time that normalized time 1 stands for (1 for an empty state).
    float LengthOf(int state) const;

    // A controller from JSON text; null, with the errors, when the data is bad.
    static std::shared_ptr<AnimatorController> Parse(const std::string& file, const std::string& text,
                                                     std::string& error);
    static std::shared_ptr<AnimatorController> Read(const nlohmann::json& doc, DataReader& reader);
};

// A controller file, "anim/character.controller.json".
template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* kind = "animation controller";
    static std::shared_ptr<AnimatorController> Load(const std::string& path, std::string& error);
};

}  // namespace dt
