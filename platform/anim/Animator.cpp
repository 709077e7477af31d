/*
 * Plays an AnimatorController's states on an object. Bind resolves the clips' tracks to slots, one
 * for each animated property, and resets the parameters and the current state. Each frame Advance
 * first runs the state machine, which takes transitions, moves the clip times and fires events,
 * and then writes the blended pose from the slots. Events call game code that may play another
 * state, disable this animator or swap its controller, so each step reports whether the frame may
 * go on. State times count up without wrapping; only sampling wraps them into the clip.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace dt {

namespace {
constexpr double kEpsilon = 1e-9;  // clip seconds: an exit point this close counts as reached
// Two states whose transitions are both ready would otherwise swap for ever without using up any
// time.
constexpr int kMaxTransitionsPerFrame = 8;
// Limits the passes of one frame; time still left after the last one is dropped.
constexpr int kMaxPassesPerFrame = 64;
constexpr long long kMaxLoopsPerStep = 1000;  // bounds the event work of a huge frame over a tiny looping clip
const std::string kNoState;

// Where in the clip a state's time falls: wrapped for loops, held at the end otherwise.
float ClipTime(const AnimationClip& clip, double time) {
    // At time 5 a looping clip of length 2 is sampled at 1, and one that doesn't loop at its end,
    // 2.
    if (clip.loop) return static_cast<float>(std::fmod(time, static_cast<double>(clip.length)));
    return static_cast<float>(std::min(time, static_cast<double>(clip.length)));
}
}  // namespace

void Animator::Reflect(Fields<Animator>& f) { f.Field("controller", &Animator::controller).Field("speed", &Animator::speed); }

DT_COMPONENT(Animator);

// ---- moments -------------------------------------------------------------------------

void Animator::Awake() {
    if (!Bound()) Bind();
}

void Animator::OnEnable() {
    if (!Bound()) Bind();
    if (AnimationSystem* system = AnimationSystem::Find()) system->Add(*this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

// ---- binding the controller to this object ----------------------------------------------

bool Animator::Bound() const { return bound_ == controller; }

// Starts afresh for the present controller: parameters return to their defaults and any playing
// state or cross-fade is lost. A null controller counts as bound too, with empty lists and no
// state.
void Animator::Bind() {
    bound_ = controller;
    values_.clear();
    trackSlots_.clear();
    slots_.clear();
    missingReported_.clear();
    firstEvent_.clear();
    current_ = next_ = {};
    fading_ = false;
    if (!bound_) return;
    const AnimatorController& c = *bound_;
    for (const AnimatorParameter& p : c.parameters) values_.push_back(p.defaultValue);
    trackSlots_.reserve(static_cast<size_t>(c.trackCount));
    size_t events = 0;
    for (auto& clip : c.clips) {
        // A track that can't be bound still gets an entry, -1, because Accumulate finds a track's
        // slot by its running number over all clips.
        for (const AnimationTrack& track : clip->tracks) trackSlots_.push_back(BindTrack(*clip, track));
        // Numbers the events over all clips: clips with 2, 0 and 3 events start at 0, 2 and 2, and
        // missingReported_ gets 5 entries.
        firstEvent_.push_back(static_cast<int>(events));
        events += clip->events.size();
    }
    missingReported_.assign(events, 0);
    lastRotations_.assign(trackSlots_.size(), LastRotation{});
    current_.state = c.defaultState;
}

// Gives the index of the slot the track writes to, or -1 after logging why there is none. The
// object then animates without that track.
int Animator::BindTrack(const AnimationClip& clip, const AnimationTrack& track) {
    auto fail = [&](const std::string& why) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": clip \"" + clip.name + "\" of " + clip.file +
                   ": " + why);
        return -1;
    };
    GameObject* target = &gameObject();
    if (!track.path.empty()) {
        Transform* t = transform().Find(track.path);
        if (!t) return fail("no object \"" + track.path + "\" below it");
        target = &t->gameObject();
    }
    Slot slot;
    slot.object = target;
    switch (track.property) {
        case TrackProperty::Position: slot.kind = SlotKind::Position; break;
        case TrackProperty::Rotation: slot.kind = SlotKind::Rotation; break;
        case TrackProperty::Scale: slot.kind = SlotKind::Scale; break;
        case TrackProperty::Float:
        case TrackProperty::Color: {
            slot.kind = track.property == TrackProperty::Float ? SlotKind::Float : SlotKind::Color;
            const ComponentType* type = ComponentTypes::Find(track.componentClass);
            Component* component = nullptr;
            // Takes the first live component of exactly this class; one of a derived class does
            // not match.
            for (auto& c : target->components())
                if (type && &c->type() == type && c->IsAlive()) {
                    component = c.get();
                    break;
                }
            if (!component) return fail("\"" + target->Path() + "\" has no " + track.componentClass);
            slot.component = component;
            // FindField is not tested for null because the clip's reader has already looked the
            // field up. The address points into the component, so WritePose tests the component
            // before writing there.
            slot.address = type->FindField(track.field)->address(*component);
            break;
        }
    }
    // Tracks of different clips that drive the same property share a slot, which is what lets a
    // cross-fade mix them. For position, rotation and scale the object and the kind decide, as no
    // address is set.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind == slot.kind && slots_[i].object == target && slots_[i].address == slot.address)
            return static_cast<int>(i);
    slots_.push_back(slot);
    return static_cast<int>(slots_.size() - 1);
}

// ---- parameters -------------------------------------------------------------------------

void Animator::Complain(std::string_view what, std::string_view name) const {
    // Each message is logged once per animator, since callers may repeat the same bad call every
    // frame. The list outlives a change of controller.
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(complaints_.begin(), complaints_.end(), key) != complaints_.end()) return;
    complaints_.push_back(key);
    std::string message = "Animator on \"" + gameObject().Path() + "\": " + std::string(what) + " \"" +
                          std::string(name) + "\"";
    if (controller) message += " (" + controller->file + ")";
    Log::Error(message);
}

// Bools and triggers take each other's calls: the probe that digs fires the
// character's bool "dig" as a trigger, which leaves it true.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller) {
        Complain("has no controller; cannot use", name);
        return -1;
    }
    // The getters are const and don't bind, so between a change of controller and the next Bind
    // they quietly give false or 0.
    if (!bound_ || bound_ != controller) return -1;
    int i = bound_->FindParameter(name);
    if (i < 0) {
        Complain("has no parameter", name);
        return -1;
    }
    // Only whole numbers are kept apart from the rest.
    bool isInt = bound_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Int;
    if (isInt != (type == AnimatorParameterType::Int)) {
        Complain(isInt ? "cannot use a whole-number parameter as a bool or trigger:" : "cannot use as a whole number:",
                 name);
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Bound()) Bind();
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Bound()) Bind();
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

// Stores the same 1 as SetBool. The difference lies in the parameter's own type: Begin clears
// those declared as triggers when a transition uses them.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }
bool Animator::GetTrigger(std::string_view name) const { return GetBool(name); }

// ---- states -------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Bound()) Bind();
    if (!bound_) {
        Complain("has no controller; cannot play", stateName);
        return;
    }
    int state = bound_->FindState(stateName);
    if (state < 0) {
        Complain("has no state", stateName);
        return;
    }
    // A normalized time of 0.5 in a state of length 4 starts at 2 seconds, and a negative one at
    // 0. The final true marks the state as fresh, so an event exactly at the start time fires as
    // well.
    current_ = {state, std::max(0.0f, normalizedTime) * static_cast<double>(bound_->LengthOf(state)), true};
    fading_ = false;
    // Tells a state machine that is just firing an event that its state was replaced, so it stops
    // there.
    ++playSerial_;
}

bool Animator::HasState(std::string_view stateName) const { return controller && controller->FindState(stateName) >= 0; }

const std::string& Animator::GetCurrentStateName() const {
    return bound_ && current_.state >= 0 ? bound_->states[static_cast<size_t>(current_.state)].name : kNoState;
}

const std::string& Animator::GetNextStateName() const {
    return bound_ && fading_ ? bound_->states[static_cast<size_t>(next_.state)].name : kNoState;
}

float Animator::GetCurrentNormalizedTime() const {
    if (!bound_ || current_.state < 0) return 0.0f;
    // Goes above 1 once a clip has looped: time 5 in a state of length 2 gives 2.5.
    return static_cast<float>(current_.time / bound_->LengthOf(current_.state));
}

// ---- the frame ------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (!Bound()) Bind();
    if (!bound_ || current_.state < 0) return;
    // A negative speed counts as 0. Time then stands still, but transitions whose conditions hold
    // are still taken.
    RunStateMachine(static_cast<double>(dt) * std::max(0.0f, speed));
    // An event may have disabled this animator or changed its controller, and then the slots must
    // not be written.
    if (isActiveAndEnabled() && Bound()) WritePose();
}

// Spends dt in steps that end where something happens (a transition's exit
// point, the end of a cross-fade), so that time left after a transition
// plays on in the next state and every event in between fires.
void Animator::RunStateMachine(double dt) {
    const uint32_t serial = playSerial_;
    double remaining = dt;
    int transitions = 0;
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        // Transitions are tried before any time is spent, so a parameter set since the last frame
        // works at once, even when dt is 0.
        if (transitions < kMaxTransitionsPerFrame) {
            if (const AnimatorTransition* t = ReadyTransition()) {
                Begin(*t);
                ++transitions;
                continue;
            }
        }
        if (remaining <= 0.0) return;
        // Example at speed 1: a state at 0.9 with an exit at 1.0, a fade of 0.1 and dt 0.25. The
        // first step is 0.1 and reaches the exit, the next 0.1 plays both states through the fade,
        // and the last 0.05 plays the new state alone.
        double step = remaining;
        if (fading_)
            step = std::min(step, fadeDuration_ - fadeElapsed_);
        else if (transitions < kMaxTransitionsPerFrame)
            step = std::min(step, TimeToNextExit());
        // On false the event may have replaced current_ or ended the fade, so nothing more of this
        // frame may be applied to them.
        if (!Step(current_, step, serial)) return;
        if (fading_) {
            if (!Step(next_, step, serial)) return;
            fadeElapsed_ += step;
            // The tolerance keeps rounding from leaving a sliver of fade for one more pass.
            if (fadeElapsed_ >= fadeDuration_ - kEpsilon) {
                current_ = next_;
                fading_ = false;
            }
        }
        remaining -= step;
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (!c.Holds(values_[static_cast<size_t>(c.parameter)])) return false;
    return true;
}

bool Animator::Ready(const AnimatorTransition& t, const Playback& from) const {
    if (!ConditionsHold(t)) return false;
    // Compares the unwrapped time: an exit time of 0.75 in a state of length 2 is reached at 1.5
    // and stays reached in later loops, so the transition can start whenever its conditions come
    // to hold.
    return !t.HasExitTime() || from.time >= t.exitTime * static_cast<double>(bound_->LengthOf(from.state)) - kEpsilon;
}

// Any-state transitions first, also during a cross-fade (which they cut
// short); a state's own transitions wait until its fade-in is over.
const AnimatorTransition* Animator::ReadyTransition() const {
    const AnimatorController& c = *bound_;
    // During a fade the state fading in counts as the active one, both for the self test and for
    // exit times.
    const Playback& active = fading_ ? next_ : current_;
    // The first ready transition wins, so the order in the controller is the order of priority.
    for (int i : c.anyStateTransitions) {
        const AnimatorTransition& t = c.transitions[static_cast<size_t>(i)];
        if (t.to == active.state && !t.canTransitionToSelf) continue;
        if (Ready(t, active)) return &t;
    }
    if (fading_) return nullptr;
    for (int i : c.states[static_cast<size_t>(current_.state)].transitions)
        if (const AnimatorTransition& t = c.transitions[static_cast<size_t>(i)]; Ready(t, current_)) return &t;
    return nullptr;
}

// Frame seconds until the nearest exit point ahead whose conditions hold now.
double Animator::TimeToNextExit() const {
    const AnimatorController& c = *bound_;
    double best = std::numeric_limits<double>::infinity();
    double speed = StateSpeed(current_.state);
    // A state that stands still reaches no exit, and the division below needs a speed above 0.
    if (speed <= 0.0) return best;
    auto consider = [&](const AnimatorTransition& t) {
        if (!t.HasExitTime() || !ConditionsHold(t)) return;
        double exitAt = t.exitTime * static_cast<double>(c.LengthOf(current_.state));
        // Exits already reached are ReadyTransition's business and would give steps of no length.
        // Dividing by the speed turns clip seconds into frame seconds: from 1 to an exit at 2 at
        // speed 2 takes 0.5.
        if (exitAt > current_.time + kEpsilon) best = std::min(best, (exitAt - current_.time) / speed);
    };
    for (int i : c.anyStateTransitions)
        if (const AnimatorTransition& t = c.transitions[static_cast<size_t>(i)];
            t.to != current_.state || t.canTransitionToSelf)
            consider(t);
    for (int i : c.states[static_cast<size_t>(current_.state)].transitions) consider(c.transitions[static_cast<size_t>(i)]);
    return best;
}

void Animator::Begin(const AnimatorTransition& t) {
    // Uses up the triggers this transition asked for, so that one SetTrigger starts one
    // transition. Bools and whole numbers keep their values.
    for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = 0;
    Playback target{t.to, 0.0, true};
    // Without a duration the state changes at once. Fades therefore have a duration above 0, which
    // WritePose divides by.
    if (t.duration <= 0.0f) {
        current_ = target;
        fading_ = false;
        return;
    }
    if (fading_) current_ = next_;  // cut short: fade on from the state that was fading in
    next_ = target;
    fading_ = true;
    fadeElapsed_ = 0.0;
    fadeDuration_ = t.duration;
}

// Multiplies the state's speed by its clip's, so 2 and 0.5 give 1. The animator's own speed is not
// included, as Advance has already applied it to the time.
double Animator::StateSpeed(int state) const {
    const AnimationClip* clip = bound_->ClipOf(state);
    return static_cast<double>(bound_->states[static_cast<size_t>(state)].speed) * (clip ? clip->speed : 1.0f);
}

// False when an event played a state, or switched this animator off.
bool Animator::Step(Playback& p, double dt, uint32_t serial) {
    // p is brought up to date before any event fires, because an event may call Play, which
    // overwrites current_; storing the time afterwards would undo that.
    double from = p.time, to = p.time + dt * StateSpeed(p.state);
    bool inclusive = p.fresh;
    p.fresh = false;
    p.time = to;
    int clip = bound_->states[static_cast<size_t>(p.state)].clip;
    if (clip < 0 || bound_->clips[static_cast<size_t>(clip)]->events.empty()) return true;
    return FireEvents(clip, from, to, inclusive, serial);
}

// Every event whose time the clip passes in (from, to] ([from, to] on a
// state's first step), once per pass, in time order across loops.
bool Animator::FireEvents(int clipIndex, double from, double to, bool inclusive, uint32_t serial) {
    const AnimationClip& clip = *bound_->clips[static_cast<size_t>(clipIndex)];
    auto due = [&](double t) { return (t > from || (inclusive && t >= from)) && t <= to; };
    const double length = clip.length;
    // Example for a looping clip of length 2 going from 1.5 to 4.5: loops 0 to 2 are searched, an
    // event at 1 fires once, at 3, and an event at 0 fires at 2 and at 4. A clip that doesn't loop
    // has just loop 0, so its events can't repeat as the time runs on past the end.
    long long firstLoop = 0, lastLoop = 0;
    if (clip.loop) {
        firstLoop = static_cast<long long>(std::floor(from / length));
        // Events beyond the limit are skipped, though the state's time still moves the whole way.
        lastLoop = std::min(static_cast<long long>(std::floor(to / length)), firstLoop + kMaxLoopsPerStep);
    }
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
        double start = static_cast<double>(loop) * length;
        for (size_t i = 0; i < clip.events.size(); ++i) {
            double t = start + clip.events[i].time;
            // Holds because the events are sorted by time.
            if (t > to) break;
            if (due(t) && !Fire(clipIndex, i, serial)) return false;
        }
    }
    return true;
}

bool Animator::Fire(int clipIndex, size_t event, uint32_t serial) {
    const AnimationEvent& e = bound_->clips[static_cast<size_t>(clipIndex)]->events[event];
    if (!CallOperation(gameObject(), e.function, e.intParameter)) {
        // The flag sits at the clip's first event number plus the event's index, so each event of
        // the controller is reported at most once until the next Bind.
        uint8_t& reported = missingReported_[static_cast<size_t>(firstEvent_[static_cast<size_t>(clipIndex)]) + event];
        if (!reported) {
            reported = 1;
            Log::Error("Animator on \"" + gameObject().Path() + "\": no component has the operation \"" +
                       e.function + "\" that clip \"" + bound_->clips[static_cast<size_t>(clipIndex)]->name +
                       "\" calls");
        }
    }
    // True only if the event played no state and left this animator enabled with the same
    // controller bound.
    return playSerial_ == serial && isActiveAndEnabled() && Bound();
}

// ---- the pose ---------------------------------------------------------------------------------

void Animator::WritePose() {
    // The slots serve both states of a fade and every frame, so the sums start again from zero.
    for (Slot& s : slots_) {
        std::fill(std::begin(s.sum), std::end(s.sum), 0.0f);
        s.weight = 0.0f;
    }
    if (fading_) {
        // With 0.1 of a 0.4 fade done, the new state weighs 0.25 and the old one 0.75.
        float w = static_cast<float>(fadeElapsed_ / fadeDuration_);
        Accumulate(current_, 1.0f - w);
        Accumulate(next_, w);
    } else {
        Accumulate(current_, 1.0f);
    }
    for (Slot& s : slots_) {
        // A property that no playing clip animates keeps the value it has; it does not go back to
        // an earlier one.
        if (s.weight <= 0.0f) continue;
        // Dividing by the collected weight gives a property full strength when only one of two
        // fading clips animates it: a value of 8 at weight 0.25 adds 2, and 2 / 0.25 is 8 again.
        const float w = s.weight;
        if (s.kind == SlotKind::Float || s.kind == SlotKind::Color) {
            if (!s.component) continue;
            if (s.kind == SlotKind::Float)
                *static_cast<float*>(s.address) = s.sum[0] / w;
            else
                *static_cast<Color*>(s.address) = {s.sum[0] / w, s.sum[1] / w, s.sum[2] / w, s.sum[3] / w};
            continue;
        }
        GameObject* o = s.object.Get();
        if (!o) continue;
        Vec3 v{s.sum[0] / w, s.sum[1] / w, s.sum[2] / w};
        switch (s.kind) {
            case SlotKind::Position: o->transform().SetLocalPosition(v); break;
            case SlotKind::Scale: o->transform().SetLocalScale(v); break;
            default: {
                // The sums hold x, y, z, w, while the constructor takes w first.
                Quat q(s.sum[3], s.sum[0], s.sum[1], s.sum[2]);
                o->transform().SetLocalRotation(w == 1.0f ? q : math::Normalize(q));
                break;
            }
        }
    }
}

void Animator::Accumulate(const Playback& p, float weight) {
    const AnimatorController& c = *bound_;
    int clipIndex = c.states[static_cast<size_t>(p.state)].clip;
    // A state without a clip adds nothing, so in a fade the other state's clip is shown in full.
    if (clipIndex < 0 || weight <= 0.0f) return;
    const AnimationClip& clip = *c.clips[static_cast<size_t>(clipIndex)];
    const float t = ClipTime(clip, p.time);
    const size_t firstTrack = static_cast<size_t>(c.firstTrack[static_cast<size_t>(clipIndex)]);
    const int* slotOf = trackSlots_.data() + firstTrack;
    LastRotation* lastOf = lastRotations_.data() + firstTrack;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        if (slotOf[i] < 0) continue;
        const AnimationTrack& track = clip.tracks[i];
        Slot& s = slots_[static_cast<size_t>(slotOf[i])];
        float v[4];
        track.Sample(t, v);
        if (track.property == TrackProperty::Rotation) {
            LastRotation& last = lastOf[i];
            // Turning Euler degrees into a quaternion is repeated only when the sampled degrees
            // differ from the last ones, which spares held and resting rotations the work.
            if (!last.known || std::memcmp(last.degrees, v, sizeof last.degrees) != 0) {
                std::memcpy(last.degrees, v, sizeof last.degrees);
                last.rotation = math::Euler(v[0], v[1], v[2]);
                last.known = true;
            }
            const Quat q = last.rotation;
            // Keep to the near side of the quaternion sphere so that blends take the short way.
            float sign = s.sum[0] * q.x + s.sum[1] * q.y + s.sum[2] * q.z + s.sum[3] * q.w < 0.0f ? -1.0f : 1.0f;
            // q and -q are the same rotation, so flipping the sign changes only the path of the
            // blend. The first rotation added meets a sum of zero and keeps its sign.
            float qv[4] = {q.x * sign, q.y * sign, q.z * sign, q.w * sign};
            for (int k = 0; k < 4; ++k) s.sum[k] += qv[k] * weight;
        } else {
            for (int k = 0; k < track.Width(); ++k) s.sum[k] += v[k] * weight;
        }
        // Counted for each slot on its own, because the two clips of a fade need not animate the
        // same properties.
        s.weight += weight;
    }
}

}  // namespace dt
