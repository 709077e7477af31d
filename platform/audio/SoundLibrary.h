// Every sound the game can play, by name: effects from recipes, music loops
// from scores. The game defines them once, from static initialisers; they
// are rendered the first time a device that plays samples needs them and
// kept for the life of the process, so a new engine or a reload costs
// nothing. The null device never renders: it only needs each sound's length.
#pragma once

#include "platform/audio/Synth.h"
#include "platform/data/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dt {

enum class SoundGroup : int32_t { Effects, Music };

struct SoundDefinition {
    std::string name;
    SoundGroup group = SoundGroup::Effects;
    float volume = 1.0f;
    float pitchVariation = 0.0f;  // each start plays at a pitch within 1 ± this
    SoundRecipe recipe;           // effects
    Score score;                  // music
};

class SoundLibrary {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMusicSampleRate = 22050;

    // Adds a sound; a second definition of a name replaces the first.
    static void Define(SoundDefinition definition);
    // The index of the sound of that name, or -1.
    static int Find(std::string_view name);
    static int Count();
    static const SoundDefinition& At(int index);
    static float Seconds(int index);
    // Renders on first use.
    static const SoundClip& Clip(int index);
    // Problems of the definitions (a bad note, an empty recipe), one line each.
    static std::vector<std::string> Check();

private:
    struct Entry {
        SoundDefinition definition;
        float seconds = 0.0f;
        std::unique_ptr<SoundClip> clip;
    };
    static std::vector<Entry>& Entries();
};

// Defines sounds from a static initialiser:
//     const SoundDefinitions kSounds({{.name = "coin", .recipe = {...}}});
struct SoundDefinitions {
    explicit SoundDefinitions(std::vector<SoundDefinition> definitions);
};

}  // namespace dt

DT_ENUM_VALUES(dt::SoundGroup, {"Effects", 0}, {"Music", 1});
