/*
 * Keeps a process-wide list of sounds, whose positions serve as their indexes. Define works out a
 * sound's length at once but leaves its samples unrendered; Clip renders them on the first request
 * and keeps them in the entry. Static initialisers fill the list through SoundDefinitions, and
 * Check can then report bad values without rendering.
 */
#include "platform/audio/SoundLibrary.h"

#include <cassert>

namespace dt {

std::vector<SoundLibrary::Entry>& SoundLibrary::Entries() {
    // Local to the function, so that it exists by the time a static initialiser in another file
    // calls Define.
    static std::vector<Entry> entries;
    return entries;
}

void SoundLibrary::Define(SoundDefinition definition) {
    Entry entry;
    // Measured before the definition is moved from.
    entry.seconds = definition.group == SoundGroup::Music ? Length(definition.score) : Length(definition.recipe);
    entry.definition = std::move(definition);
    auto& entries = Entries();
    int existing = Find(entry.definition.name);
    if (existing >= 0)
        entries[existing] = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

int SoundLibrary::Find(std::string_view name) {
    const auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].definition.name == name) return static_cast<int>(i);
    return -1;
}

int SoundLibrary::Count() { return static_cast<int>(Entries().size()); }

// An index out of range throws std::out_of_range, here and in Seconds and Clip.
const SoundDefinition& SoundLibrary::At(int index) { return Entries().at(index).definition; }

float SoundLibrary::Seconds(int index) { return Entries().at(index).seconds; }

const SoundClip& SoundLibrary::Clip(int index) {
    Entry& entry = Entries().at(index);
    if (!entry.clip) {
        const SoundDefinition& d = entry.definition;
        // The clip has its own heap block, so a returned reference survives growth of the list,
        // though not a redefinition of that sound.
        entry.clip = std::make_unique<SoundClip>(d.group == SoundGroup::Music ? Render(d.score, kMusicSampleRate)
                                                                               : Render(d.recipe, kSampleRate));
    }
    return *entry.clip;
}

std::vector<std::string> SoundLibrary::Check() {
    std::vector<std::string> problems;
    for (const Entry& e : Entries()) {
        const SoundDefinition& d = e.definition;
        const std::string where = "sound \"" + d.name + "\": ";
        if (d.group == SoundGroup::Music) {
            // Qualified, because the member Check hides the free function.
            for (const std::string& p : dt::Check(d.score)) problems.push_back(where + p);
            if (d.score.parts.empty()) problems.push_back(where + "a score with no parts");
        } else if (d.recipe.empty() || e.seconds <= 0.0f) {
            problems.push_back(where + "a recipe with no tones");
        }
        if (d.volume < 0.0f || d.volume > 1.0f) problems.push_back(where + "volume must be within 0 to 1");
        if (d.pitchVariation < 0.0f || d.pitchVariation >= 0.5f)
            problems.push_back(where + "pitchVariation must be within 0 to 0.5");
    }
    return problems;
}

SoundDefinitions::SoundDefinitions(std::vector<SoundDefinition> definitions) {
    for (auto& d : definitions) SoundLibrary::Define(std::move(d));
}

}  // namespace dt
