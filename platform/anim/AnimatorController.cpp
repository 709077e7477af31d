/*
 * Turns a controller's JSON into index-linked tables: states point at clips and at their outgoing
 * transitions, and conditions point at parameters. Parse takes the parsed document from
 * ParsedFiles or parses the text itself, then Read fills the tables in a fixed order of
 * parameters, clips, states, default state and transitions, because each name is resolved against
 * tables filled before it. Problems are collected in the shared DataReader instead of stopping the
 * read, so one load can report several. Parse then hands out the controller only when none was
 * recorded.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/DataReader.h"
#include "platform/data/ParsedFiles.h"

#include <algorithm>

DT_ENUM_VALUES(dt::AnimatorParameterType, {"bool", 0}, {"int", 1}, {"trigger", 2});

namespace dt {

namespace {

// Reserved for a transition's "from"; ReadState reports a state with this name, since
// ReadStateName could not tell the two apart.
constexpr const char* kAnyStateName = "any";

// A missing key counts as an empty list. The key and index are pushed around readOne so that its
// errors carry the path of the element, and popped here, so readOne may return early as long as
// its own pushes are balanced.
template <class ReadOne>
void ReadList(const Json& doc, const char* key, DataReader& reader, ReadOne readOne) {
    if (!doc.contains(key) || !reader.ExpectList(doc, key)) return;
    reader.Push(key);
    for (size_t i = 0; i < doc[key].size(); ++i) {
        reader.Push(i);
        readOne(doc[key][i]);
        reader.Pop();
    }
    reader.Pop();
}

void ReadParameter(const Json& j, AnimatorController& c, DataReader& reader) {
    if (!reader.ExpectObject(j, {"name", "type", "default"})) return;
    AnimatorParameter p;
    if (!reader.Read(j, "name", p.name, true) || !reader.Read(j, "type", p.type, true)) return;
    // A duplicate is reported but still added; FindParameter keeps returning the first one.
    if (c.FindParameter(p.name) >= 0) reader.Error("name", "a second parameter \"" + p.name + "\"");
    if (j.contains("default")) {
        if (p.type == AnimatorParameterType::Bool) {
            bool b = false;
            reader.Read(j, "default", b);
            p.defaultValue = b ? 1 : 0;
        } else if (p.type == AnimatorParameterType::Int) {
            reader.Read(j, "default", p.defaultValue);
        } else {
            // The value stays 0, which Holds reads as not set.
            reader.Error("default", "a trigger starts unset");
        }
    }
    c.parameters.push_back(std::move(p));
}

// A state's clip: the name of a clip in this file, or a clip file.
void ReadStateClip(const Json& j, AnimatorState& s, AnimatorController& c, DataReader& reader) {
    std::string clipName;
    // Without a "clip" the state keeps clip -1 and is an empty state.
    if (!reader.Read(j, "clip", clipName)) return;
    // States read earlier may have appended clips from other files to this list, so the file is
    // compared too; otherwise such a clip could be taken for one defined here by the same name.
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i]->name == clipName && c.clips[i]->file == c.file) {
            s.clip = static_cast<int>(i);
            return;
        }
    if (!clipName.ends_with(".json")) {
        reader.Error("clip", "no clip \"" + clipName + "\" in \"clips\" (a clip file's name ends in .json)");
        return;
    }
    std::string err;
    Asset<AnimationClip> clip = Assets::Load<AnimationClip>(clipName, err);
    if (!clip) {
        reader.Error("clip", err);
        return;
    }
    // A clip object already in the list is reused, so states sharing it share one index. If it is
    // new, known is end() and the difference is the current size: with 3 clips the index is 3, the
    // place push_back then fills. The index must be taken before push_back, which can invalidate
    // the iterator.
    auto known = std::find(c.clips.begin(), c.clips.end(), clip);
    s.clip = static_cast<int>(known - c.clips.begin());
    if (known == c.clips.end()) c.clips.push_back(std::move(clip));
}

void ReadState(const Json& j, AnimatorController& c, DataReader& reader) {
    if (!reader.ExpectObject(j, {"name", "clip", "speed"})) return;
    AnimatorState s;
    if (!reader.Read(j, "name", s.name, true)) return;
    // The state is still added after this or the next errors, so transitions naming it do not
    // produce further "unknown state" errors.
    if (s.name == kAnyStateName) reader.Error("name", "\"any\" stands for every state in transitions");
    if (c.FindState(s.name) >= 0) reader.Error("name", "a second state \"" + s.name + "\"");
    if (reader.Read(j, "speed", s.speed) && s.speed < 0.0f) reader.Error("speed", "must not be negative");
    ReadStateClip(j, s, c, reader);
    c.states.push_back(std::move(s));
}

// {"parameter": "run", "is": true}, {"parameter": "attack"}, {"parameter": "state", "equals": 2}
void ReadCondition(const Json& j, const AnimatorController& c, AnimatorTransition& t, DataReader& reader) {
    if (!reader.ExpectObject(j, {"parameter", "is", "equals", "notEquals", "greater", "less"})) return;
    std::string name;
    if (!reader.Read(j, "parameter", name, true)) return;
    AnimatorCondition cond;
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) {
        reader.Error("parameter", "unknown parameter \"" + name + "\"");
        return;
    }
    // Pairs each JSON key with its test; the keys found are counted, because exactly one is
    // allowed for a whole number.
    static constexpr std::pair<const char*, ConditionMode> kIntTests[] = {
        {"equals", ConditionMode::Equals},
        {"notEquals", ConditionMode::NotEquals},
        {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less}};
    int intTests = 0;
    for (auto& [key, mode] : kIntTests)
        if (j.contains(key)) {
            ++intTests;
            cond.mode = mode;
            reader.Read(j, key, cond.threshold);
        }
    // The parameter's type decides which keys are legal. For bools and triggers the mode set by
    // the loop above is overwritten here.
    switch (c.parameters[static_cast<size_t>(cond.parameter)].type) {
        case AnimatorParameterType::Int:
            if (intTests != 1 || j.contains("is"))
                reader.Error("a condition on a whole number needs one of equals, notEquals, greater, less");
            break;
        case AnimatorParameterType::Bool: {
            // Leaving out "is" means true, so {"parameter": "run"} tests that run is set.
            bool is = true;
            reader.Read(j, "is", is);
            cond.mode = is ? ConditionMode::If : ConditionMode::IfNot;
            if (intTests) reader.Error("a condition on a bool takes only \"is\"");
            break;
        }
        case AnimatorParameterType::Trigger:
            cond.mode = ConditionMode::If;
            if (intTests || j.contains("is")) reader.Error("a condition on a trigger takes only its name");
            break;
    }
    t.conditions.push_back(cond);
}

// Returns -2 on failure, because -1 is already kAnyState. With allowAny false, "any" is looked up
// like an ordinary name.
int ReadStateName(const Json& j, const char* key, const AnimatorController& c, DataReader& reader, bool allowAny) {
    std::string name;
    if (!reader.Read(j, key, name, true)) return -2;
    if (allowAny && name == kAnyStateName) return AnimatorTransition::kAnyState;
    int state = c.FindState(name);
    if (state < 0) reader.Error(key, "unknown state \"" + name + "\"");
    return state < 0 ? -2 : state;
}

void ReadTransition(const Json& j, AnimatorController& c, DataReader& reader) {
    if (!reader.ExpectObject(j, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"})) return;
    AnimatorTransition t;
    t.from = ReadStateName(j, "from", c, reader, true);
    t.to = ReadStateName(j, "to", c, reader, false);
    // A negative exitTime is how the struct says "none", so a negative number in the file is
    // reported rather than silently read as no exit time.
    if (reader.Read(j, "exitTime", t.exitTime) && t.exitTime < 0.0f) reader.Error("exitTime", "must not be negative");
    if (reader.Read(j, "duration", t.duration) && t.duration < 0.0f) reader.Error("duration", "must not be negative");
    reader.Read(j, "canTransitionToSelf", t.canTransitionToSelf);
    ReadList(j, "conditions", reader, [&](const Json& cj) { ReadCondition(cj, c, t, reader); });
    // Conditions that failed to read were not added, so this error can appear beside theirs.
    if (t.conditions.empty() && !t.HasExitTime())
        reader.Error("a transition needs conditions, an exit time or both");
    // Dropped before the indexing below, which needs a valid "from"; an error has already been
    // recorded for the bad name.
    if (t.from == -2 || t.to < 0) return;
    // The transition's position once it is pushed below. Indices are appended as the file is read,
    // which keeps each list in file order.
    int index = static_cast<int>(c.transitions.size());
    if (t.from == AnimatorTransition::kAnyState)
        c.anyStateTransitions.push_back(index);
    else
        c.states[static_cast<size_t>(t.from)].transitions.push_back(index);
    c.transitions.push_back(std::move(t));
}

}  // namespace

// Bools and triggers are held as ints, so If and IfNot compare with 0, and threshold matters only
// to the four number tests.
bool AnimatorCondition::Holds(int value) const {
    switch (mode) {
        case ConditionMode::If: return value != 0;
        case ConditionMode::IfNot: return value == 0;
        case ConditionMode::Equals: return value == threshold;
        case ConditionMode::NotEquals: return value != threshold;
        case ConditionMode::Greater: return value > threshold;
        case ConditionMode::Less: return value < threshold;
    }
    return false;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The state must be a valid index, as it is not checked; null means an empty state.
const AnimationClip* AnimatorController::ClipOf(int state) const {
    int clip = states[static_cast<size_t>(state)].clip;
    return clip < 0 ? nullptr : clips[static_cast<size_t>(clip)].get();
}

// An empty state counts as 1 second long, so normalized time still has a length to be measured
// against.
float AnimatorController::LengthOf(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip ? clip->length : 1.0f;
}

// Null only when doc is not an object. After other errors it returns a partly filled controller,
// so callers must test reader.ok() and not just the pointer.
std::shared_ptr<AnimatorController> AnimatorController::Read(const Json& doc, DataReader& reader) {
    if (!reader.ExpectObject(doc, {"parameters", "defaultState", "states", "transitions", "clips"})) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    c->file = reader.file();
    ReadList(doc, "parameters", reader, [&](const Json& j) { ReadParameter(j, *c, reader); });
    ReadList(doc, "clips", reader, [&](const Json& j) {
        if (auto clip = AnimationClip::Read(j, reader)) {
            // States refer to these clips by name, so one without a name could not be reached.
            if (clip->name.empty()) reader.Error("name", "a clip in a controller needs a name");
            c->clips.push_back(std::move(clip));
        }
    });
    ReadList(doc, "states", reader, [&](const Json& j) { ReadState(j, *c, reader); });
    if (c->states.empty()) reader.Error("states", "a controller needs at least one state");
    if (doc.contains("defaultState")) {
        int state = ReadStateName(doc, "defaultState", *c, reader, false);
        // Turns the failure value -2 into 0, an index rather than a marker. Without the key,
        // defaultState stays 0, the first state in the file.
        c->defaultState = std::max(state, 0);
    }
    ReadList(doc, "transitions", reader, [&](const Json& j) { ReadTransition(j, *c, reader); });
    // Runs last because reading states can append clips. Clips with 3, 2 and 4 tracks get
    // firstTrack 0, 3 and 5, and trackCount ends at 9.
    for (auto& clip : c->clips) {
        c->firstTrack.push_back(c->trackCount);
        c->trackCount += static_cast<int>(clip->tracks.size());
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& file, const std::string& text,
                                                              std::string& error) {
    std::shared_ptr<const Json> doc = ParsedFiles::Find(file, text);  // prefetched with the scene
    if (!doc) {
        auto parsed = std::make_shared<Json>();
        if (!DataReader::ParseText(file, text, *parsed, error)) return nullptr;
        doc = std::move(parsed);
    }
    DataReader reader(file);
    auto controller = Read(*doc, reader);
    // The reader's verdict decides, not the pointer: a controller with even one recorded error is
    // discarded and all the messages are returned together.
    if (!reader.ok()) {
        error = reader.ErrorText();
        return nullptr;
    }
    return controller;
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Load(const std::string& path,
                                                                         std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    return AnimatorController::Parse(path, text, error);
}

}  // namespace dt
