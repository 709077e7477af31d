/*
 * Turns a clip's JSON into tracks and events that can be played, and gives a track's value at a
 * clip time. Load fetches the text and its parsed document and hands it to AnimationClip::Read,
 * which walks the tracks and then the events, sorts the events and settles the length. Problems
 * collect in the DataReader instead of stopping the walk, so one load can report several, and Load
 * then returns null with all their text. The checks made here, such as known fields, keys in time
 * order and a length above 0, are what the Animator relies on when it binds and plays a clip.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/anim/DataReader.h"
#include "platform/data/ParsedFiles.h"

#include <algorithm>

// The words a clip file may give as "interpolation", for a whole track or a single key.
DT_ENUM_VALUES(dt::KeyInterpolation, {"linear", 0}, {"step", 1});

namespace dt {

namespace {

// "Class.field" names a registered float or colour field.
bool ReadComponentProperty(const std::string& property, AnimationTrack& track, DataReader& reader) {
    // Splits at the first dot only: "Lamp.glow" gives the class "Lamp" and the field "glow", and a
    // second dot would stay in the field name.
    size_t dot = property.find('.');
    if (dot == std::string::npos) {
        reader.Error("property", "expected \"position\", \"rotation\", \"scale\" or \"Class.field\"");
        return false;
    }
    track.componentClass = property.substr(0, dot);
    track.field = property.substr(dot + 1);
    const ComponentType* type = ComponentTypes::Find(track.componentClass);
    if (!type) {
        reader.Error("property", "unknown component class \"" + track.componentClass + "\"");
        return false;
    }
    const FieldInfo* field = type->FindField(track.field);
    if (!field) {
        reader.Error("property", track.componentClass + " has no field \"" + track.field + "\"");
        return false;
    }
    // The Animator writes through a raw field address as a float or a Color, so a field of another
    // kind must be refused here.
    if (field->kind != FieldKind::Float && field->kind != FieldKind::Color) {
        reader.Error("property", "only float and colour fields can be animated");
        return false;
    }
    track.property = field->kind == FieldKind::Float ? TrackProperty::Float : TrackProperty::Color;
    return true;
}

bool ReadProperty(const Json& j, AnimationTrack& track, DataReader& reader) {
    std::string property;
    if (!reader.Read(j, "property", property, true)) return false;
    if (property == "position")
        track.property = TrackProperty::Position;
    else if (property == "rotation")
        track.property = TrackProperty::Rotation;
    else if (property == "scale")
        track.property = TrackProperty::Scale;
    else
        return ReadComponentProperty(property, track, reader);
    return true;
}

// Appends one key's value flat to track.values: 1 number for a float, 4 for a colour, 3 for the
// rest. This must match Width(), because Sample finds key i at i * Width(). On failure nothing is
// appended.
bool ReadKeyValue(const Json& key, AnimationTrack& track, DataReader& reader) {
    switch (track.property) {
        case TrackProperty::Float: {
            float v = 0.0f;
            if (!reader.Read(key, "value", v, true)) return false;
            track.values.push_back(v);
            return true;
        }
        case TrackProperty::Color: {
            Color c;
            if (!reader.Read(key, "value", c, true)) return false;
            track.values.insert(track.values.end(), {c.r, c.g, c.b, c.a});
            return true;
        }
        default: {
            Vec3 v{0.0f};
            if (!reader.Read(key, "value", v, true)) return false;
            track.values.insert(track.values.end(), {v.x, v.y, v.z});
            return true;
        }
    }
}

void ReadKeys(const Json& j, AnimationTrack& track, DataReader& reader) {
    KeyInterpolation fallback = KeyInterpolation::Linear;
    reader.Read(j, "interpolation", fallback);
    // The error fails the load, but ReadTrack still adds this track with no keys, which is why
    // LastTime skips empty ones.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        reader.Error("keys", "expected a list of at least one key");
        return;
    }
    const Json& keys = j["keys"];
    reader.Push("keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        reader.Push(i);
        const Json& key = keys[i];
        float time = 0.0f;
        KeyInterpolation interpolation = fallback;
        // The value is read last, so a key without a usable time adds no numbers and times, values
        // and interpolation stay equally long. A key in the wrong order is still added, its error
        // being enough to reject the clip.
        if (reader.ExpectObject(key, {"time", "value", "interpolation"}) && reader.Read(key, "time", time, true) &&
            ReadKeyValue(key, track, reader)) {
            reader.Read(key, "interpolation", interpolation);
            if (time < 0.0f) reader.Error("time", "must not be negative");
            if (!track.times.empty() && time < track.times.back())
                reader.Error("time", "keys must be in time order");
            track.times.push_back(time);
            track.interpolation.push_back(interpolation);
        }
        reader.Pop();
    }
    reader.Pop();
}

void ReadTrack(const Json& j, AnimationClip& clip, DataReader& reader) {
    if (!reader.ExpectObject(j, {"path", "property", "interpolation", "keys"})) return;
    AnimationTrack track;
    reader.Read(j, "path", track.path);
    // The property comes before the keys because it decides how each key's value is parsed.
    if (!ReadProperty(j, track, reader)) return;
    ReadKeys(j, track, reader);
    clip.tracks.push_back(std::move(track));
}

// True when some registered class has the operation ("Op" or "Class.Op").
bool OperationExists(const std::string& function) {
    size_t dot = function.find('.');
    if (dot != std::string::npos) {
        const ComponentType* type = ComponentTypes::Find(function.substr(0, dot));
        return type && type->FindOperation(function.substr(dot + 1));
    }
    for (auto& type : ComponentTypes::All())
        if (type->FindOperation(function)) return true;
    return false;
}

void ReadEvent(const Json& j, AnimationClip& clip, DataReader& reader) {
    if (!reader.ExpectObject(j, {"time", "function", "intParameter"})) return;
    AnimationEvent e;
    bool ok = reader.Read(j, "time", e.time, true);
    // The read stands before "&& ok" so that a missing function is reported even when the time was
    // missing too.
    ok = reader.Read(j, "function", e.function, true) && ok;
    reader.Read(j, "intParameter", e.intParameter);
    if (!ok) return;
    if (e.time < 0.0f) reader.Error("time", "must not be negative");
    // Proves only that some class has the operation. Whether the animated object has such a
    // component shows when the event fires.
    if (!OperationExists(e.function))
        reader.Error("function", "no component class has the operation \"" + e.function + "\"");
    clip.events.push_back(std::move(e));
}

template <class ReadOne>
void ReadList(const Json& j, const char* key, AnimationClip& clip, DataReader& reader, ReadOne readOne) {
    // A missing list is allowed and leaves the clip without such entries.
    if (!j.contains(key) || !reader.ExpectList(j, key)) return;
    reader.Push(key);
    for (size_t i = 0; i < j[key].size(); ++i) {
        reader.Push(i);
        readOne(j[key][i], clip, reader);
        reader.Pop();
    }
    reader.Pop();
}

// Without a length the clip ends at its last key or event.
float LastTime(const AnimationClip& clip) {
    float last = 0.0f;
    for (const AnimationTrack& t : clip.tracks)
        if (!t.times.empty()) last = std::max(last, t.times.back());
    for (const AnimationEvent& e : clip.events) last = std::max(last, e.time);
    return last;
}

}  // namespace

// Needs at least one key. For a Vec3 track with keys at 0, 1 and 2, t = 1.5 picks i = 1, so a
// starts at values[3], b at values[6], and f is 0.5.
void AnimationTrack::Sample(float t, float* out) const {
    const size_t width = static_cast<size_t>(Width());
    // The last key at or before t.
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    i = i == 0 ? 0 : i - 1;
    const float* a = &values[i * width];
    // Before the first key t <= times[0] holds, so that key's value is copied. Past this test
    // times[i] < t < times[i + 1], so the division below cannot be by zero, even with two keys at
    // one time; such a pair makes a jump, and from that time on the later key counts.
    if (i + 1 >= times.size() || t <= times[i] || interpolation[i] == KeyInterpolation::Step) {
        std::copy(a, a + width, out);
        return;
    }
    const float* b = a + width;
    float f = (t - times[i]) / (times[i + 1] - times[i]);
    for (size_t k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
}

// Returns the clip even when errors were found, so the caller must ask reader.ok() before using
// it.
std::shared_ptr<AnimationClip> AnimationClip::Read(const Json& j, DataReader& reader) {
    if (!reader.ExpectObject(j, {"name", "length", "loop", "speed", "tracks", "events"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->file = reader.file();
    reader.Read(j, "name", clip->name);
    bool hasLength = reader.Read(j, "length", clip->length);
    reader.Read(j, "loop", clip->loop);
    if (reader.Read(j, "speed", clip->speed) && clip->speed < 0.0f) reader.Error("speed", "must not be negative");
    ReadList(j, "tracks", *clip, reader, ReadTrack);
    ReadList(j, "events", *clip, reader, ReadEvent);
    // The Animator stops looking at the first event that is too late, so the order matters; events
    // at the same time keep their order in the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    float last = LastTime(*clip);
    // With a last key at 1.5 and an event at 2 the length becomes 2. The Animator divides by the
    // length, so 0 is refused.
    if (!hasLength) clip->length = last;
    if (clip->length <= 0.0f)
        reader.Error("length", "a clip needs a length above 0 (or a key or event after time 0)");
    else if (last > clip->length)
        reader.Error("length", "keys and events must lie within the clip's length");
    return clip;
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    std::shared_ptr<const Json> doc = ParsedFiles::Find(path, text);  // prefetched with the scene
    if (!doc) {
        auto parsed = std::make_shared<Json>();
        if (!DataReader::ParseText(path, text, *parsed, error)) return nullptr;
        doc = std::move(parsed);
    }
    DataReader reader(path);
    auto clip = AnimationClip::Read(*doc, reader);
    // Must come before clip is used, since Read gives null for JSON of the wrong shape.
    if (!reader.ok()) {
        error = reader.ErrorText();
        return nullptr;
    }
    if (clip->name.empty()) clip->name = path;
    return clip;
}

}  // namespace dt
