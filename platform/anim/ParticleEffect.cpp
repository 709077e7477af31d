/*
 * Emits, moves and draws short-lived billboard particles. While enabled the effect is registered
 * with the AnimationSystem; Play resets the clock, and Simulate turns elapsed time into emissions,
 * then ages and moves the particles. Emission runs from EmitDue through Emit, which enforces
 * maxParticles, to Spawn, which draws the random start values. Draw derives size and colour from a
 * particle's age without changing it. An effect finishes once, until Play or a new emission makes
 * it live again.
 */
#include "platform/anim/ParticleEffect.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RandomShapes.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace dt {

// A burst in scene data: {"time": 0, "count": 12}.
template <>
struct FieldCodec<ParticleBurst> : PlainCodec<ParticleBurst> {
    // Both keys are optional, and one left out keeps the value v came with. Errors from the inner
    // codecs are prefixed with the key they belong to.
    static bool Read(ParticleBurst& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) {
            err = "expected {\"time\": seconds, \"count\": particles}";
            return false;
        }
        for (auto& [key, value] : j.items())
            if (key != "time" && key != "count") {
                err = "unknown key \"" + key + "\"";
                return false;
            }
        std::string inner;
        if (j.contains("time") && !FieldCodec<float>::Read(v.time, j["time"], ctx, inner)) {
            err = "time: " + inner;
            return false;
        }
        if (j.contains("count") && !FieldCodec<int>::Read(v.count, j["count"], ctx, inner)) {
            err = "count: " + inner;
            return false;
        }
        return true;
    }
};

namespace {
// Upper limit for maxParticles in the data, and for the storage reserved in Awake.
constexpr int kMostParticles = 10000;
// Bounds the burst loop when a step is long against a short looping duration: a 5 second step over
// a 0.01 second duration would otherwise walk about 500 cycles.
constexpr long long kMaxCyclesPerStep = 100;

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
float DrawFrom(const Vec2& range) { return Random::Range(range.x, range.y); }
}  // namespace

void ParticleEffect::Reflect(Fields<ParticleEffect>& f) {
    f.Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("destroyOnFinish", &ParticleEffect::destroyOnFinish)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("rateOverTime", &ParticleEffect::rateOverTime)
        .Field("bursts", &ParticleEffect::bursts)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startRotation", &ParticleEffect::startRotation)
        .Field("rotationSpeed", &ParticleEffect::rotationSpeed)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("shapeRadius", &ParticleEffect::shapeRadius)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("sizeOverLife", &ParticleEffect::sizeOverLife)
        .Field("startColors", &ParticleEffect::startColors)
        .Field("colorOverLife", &ParticleEffect::colorOverLife)
        .Op("Play", &ParticleEffect::Play)
        .Op("Stop", &ParticleEffect::Stop)
        .Op("Emit", &ParticleEffect::Emit);
}

DT_COMPONENT(ParticleEffect);

void ParticleEffect::Validate(DataProblems& problems) const {
    // Checks a pair holding the least value in x and the greatest in y. Testing the sign of x is
    // enough, since a y below x is reported by the first check.
    auto range = [&](const char* field, const Vec2& r, bool positive) {
        if (r.x > r.y) problems.push_back({field, "the least value comes first"});
        if (positive ? r.x <= 0.0f : r.x < 0.0f) problems.push_back({field, positive ? "must be above 0" : "must not be negative"});
    };
    if (duration <= 0.0f) problems.push_back({"duration", "must be above 0"});
    if (maxParticles < 1 || maxParticles > kMostParticles)
        problems.push_back({"maxParticles", "must be 1 to " + std::to_string(kMostParticles)});
    if (rateOverTime < 0.0f) problems.push_back({"rateOverTime", "must not be negative"});
    for (size_t i = 0; i < bursts.size(); ++i) {
        std::string at = "bursts/" + std::to_string(i);
        if (bursts[i].time < 0.0f || bursts[i].time > duration)
            problems.push_back({at + "/time", "must lie within the duration"});
        if (bursts[i].count < 0) problems.push_back({at + "/count", "must not be negative"});
    }
    range("startLifetime", startLifetime, true);
    range("startSpeed", startSpeed, false);
    range("startSize", startSize, false);
    // Angles and spins may be negative, so only their order is checked.
    if (startRotation.x > startRotation.y) problems.push_back({"startRotation", "the least value comes first"});
    if (rotationSpeed.x > rotationSpeed.y) problems.push_back({"rotationSpeed", "the least value comes first"});
    if (spreadAngle < 0.0f || spreadAngle > 180.0f) problems.push_back({"spreadAngle", "must be 0 to 180 degrees"});
    if (shapeRadius < 0.0f) problems.push_back({"shapeRadius", "must not be negative"});
    if (sizeOverLife.x < 0.0f || sizeOverLife.y < 0.0f) problems.push_back({"sizeOverLife", "must not be negative"});
}

// ---- moments ------------------------------------------------------------------------

void ParticleEffect::Awake() { particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, kMostParticles))); }

// Despite its name, playOnAwake acts on every enabling, so disabling and enabling the object
// starts such an effect over.
void ParticleEffect::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Add(*this);
    if (playOnAwake) Play();
}

// Particles and clock are left as they are; without playOnAwake, enabling again resumes from them.
void ParticleEffect::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

// ---- operations ---------------------------------------------------------------------

void ParticleEffect::Play() {
    Clear();
    time_ = 0.0;
    pending_ = 0.0;
    playing_ = true;
    // Makes the first step include its start time, without which a burst at time 0 would be
    // missed.
    fresh_ = true;
    finished_ = false;
}

// Ends only the timed emission; live particles go on until their lifetimes run out.
void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
    // New particles reopen a finished effect, so that Simulate checks for its end again; a count
    // of 0 or less leaves the flag alone.
    finished_ = finished_ && count <= 0;
    // Particles beyond maxParticles are dropped, not owed to a later step.
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles); ++i) Spawn();
}

// The transform is read only here, so moving the object later does not drag along particles
// already emitted.
void ParticleEffect::Spawn() {
    Particle p;
    const Transform& t = transform();
    p.position = t.position() + (shapeRadius > 0.0f ? RandomInUnitSphere() * shapeRadius : Vec3(0.0f));
    p.velocity = RandomInCone(glm::normalize(t.up()), spreadAngle) * DrawFrom(startSpeed);
    // The floor keeps the division by lifetime in Draw away from zero.
    p.lifetime = std::max(1e-3f, DrawFrom(startLifetime));
    p.size = DrawFrom(startSize);
    p.rotation = DrawFrom(startRotation);
    p.spin = DrawFrom(rotationSpeed);
    if (!startColors.empty()) p.color = startColors[static_cast<size_t>(Random::Range(0, static_cast<int>(startColors.size())))];
    particles_.push_back(p);
}

// ---- the frame ----------------------------------------------------------------------

void ParticleEffect::Simulate(float dt) {
    if (playing_) {
        double from = time_, to = time_ + dt;
        // A one-shot effect emits only up to its duration. With duration 1, time 0.9 and a step of
        // 0.25, emission covers 0.9 to 1.0, then the clock reaches 1.15 and playing ends.
        EmitDue(from, loop ? to : std::min(to, static_cast<double>(duration)), fresh_);
        fresh_ = false;
        time_ = to;
        if (!loop && time_ >= duration) playing_ = false;
    }
    const Vec3 fall{0.0f, -gravity * dt, 0.0f};
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place, so i is not advanced: the one moved in
            // has not been updated yet. This avoids shifting the rest but does not keep their
            // order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity acts within the same step: from rest with
        // gravity 10 and a step of 0.1, velocity becomes -1 and the particle falls 0.1.
        p.velocity += fall;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // The flag makes this happen once per run, so the object is not destroyed again on later
    // steps.
    if (!finished_ && isFinished()) {
        finished_ = true;
        if (destroyOnFinish) Destroy(&gameObject());
    }
}

// The rate's share of [from, to], and every burst whose time falls in it
// (in each cycle it spans, when looping).
void ParticleEffect::EmitDue(double from, double to, bool inclusive) {
    if (to < from) return;
    // The fraction is carried over, so low rates still emit. At 10 per second and steps of 0.25,
    // the first step owes 2.5, emits 2 and keeps 0.5; the next reaches 3 and emits 3.
    pending_ += rateOverTime * (to - from);
    int owed = static_cast<int>(pending_);
    pending_ -= owed;
    Emit(owed);
    if (bursts.empty()) return;
    const double length = duration;
    long long first = 0, last = 0;
    if (loop) {
        // Cycles touched by the step. With length 2 and a step from 3.5 to 4.5 these are 1 and 2,
        // and a burst at time 0 fires at 4, in cycle 2. Without looping only cycle 0 is visited.
        first = static_cast<long long>(std::floor(from / length));
        last = std::min(static_cast<long long>(std::floor(to / length)), first + kMaxCyclesPerStep);
    }
    for (long long cycle = first; cycle <= last; ++cycle)
        for (const ParticleBurst& b : bursts) {
            double t = static_cast<double>(cycle) * length + b.time;
            // The start is excluded and the end included, so a burst exactly on the border of two
            // steps fires in the first of them only.
            if ((t > from || (inclusive && t >= from)) && t <= to) Emit(b.count);
        }
}

Color ParticleEffect::ColorAt(float f) const {
    if (colorOverLife.empty()) return {};
    if (colorOverLife.size() == 1) return colorOverLife[0];
    // Colours are spread evenly over the life. With three colours, f 0.75 gives x 1.5, halfway
    // from the second to the third.
    float x = math::Clamp01(f) * static_cast<float>(colorOverLife.size() - 1);
    // Keeps i + 1 inside the list when f is 1: with three colours x is 2, i stays 1 and the blend
    // factor is 1.
    size_t i = std::min(static_cast<size_t>(x), colorOverLife.size() - 2);
    return Color::Lerp(colorOverLife[i], colorOverLife[i + 1], x - static_cast<float>(i));
}

void ParticleEffect::Draw(std::vector<Billboard>& out) const {
    for (const Particle& p : particles_) {
        float f = p.age / p.lifetime;
        Billboard b;
        b.position = p.position;
        // Goes from sizeOverLife.x at birth towards sizeOverLife.y at death, as factors of the
        // start size: with 1 and 0, a particle at half its life is drawn at half size.
        b.size = p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * f);
        b.rotation = p.rotation;
        b.color = Times(p.color, ColorAt(f));
        out.push_back(b);
    }
}

}  // namespace dt
