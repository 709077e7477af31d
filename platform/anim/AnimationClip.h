// A clip: keyed tracks that move, turn and scale an object or its descendants
// and animate registered float and colour fields of their components, and
// events that call the game's bound operations at given clip times.
#pragma once

#include "platform/data/Assets.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dt {

class DataReader;

enum class TrackProperty : uint8_t { Position, Rotation, Scale, Float, Color };
// How a key leads to the next one.
enum class KeyInterpolation : uint8_t { Linear, Step };

struct AnimationTrack {
    std::string path;  // descendant of the animated object, "A/B"; empty for the object itself
    TrackProperty property = TrackProperty::Position;
    std::string componentClass;  // Float and Color tracks: "Class.field"
    std::string field;
    std::vector<float> times;  // ascending
    std::vector<float> values;  // Width() numbers per key; rotations as Euler degrees
    std::vector<KeyInterpolation> interpolation;  // per key

    int Width() const {
        return property == TrackProperty::Float ? 1 : property == TrackProperty::Color ? 4 : 3;
    }
    // The value at clip time t (held before the first key and after the last).
    void Sample(float t, float* out) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // a bound operation, "Operation" or "Class.Operation"
    int intParameter = 0;  // for operations that take a whole number
};

class AnimationClip {
public:
    std::string name;
    std::string file;  // where it was read, for messages
    float length = 0.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time

    // Reads a clip object; errors go to the reader.
    static std::shared_ptr<AnimationClip> Read(const nlohmann::json& j, DataReader& reader);
};

// A clip in a file of its own, "anim/coin-pop.clip.json".
template <>
struct AssetTraits<AnimationClip> {
    static constexpr const char* kind = "animation clip";
    static std::shared_ptr<AnimationClip> Load(const std::string& path, std::string& error);
};

}  // namespace dt
