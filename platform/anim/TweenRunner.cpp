/*
 * Runs rotation shakes from a pool of slots. Starting one takes a freed slot or appends one, notes
 * the target's rotation as the base and picks the first offset; each Update then blends from the
 * last offset to the next and writes the base turned by it. Ending a shake raises its slot's
 * generation, so old handles no longer match when the slot is used again.
 */
#include "platform/anim/TweenRunner.h"

#include "platform/anim/RandomShapes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace dt {

namespace {
constexpr size_t kPoolStart = 64;

Vec3 AxisMask(const Vec3& strength) {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
}
}  // namespace

TweenRunner::TweenRunner() {
    shakes_.reserve(kPoolStart);
    free_.reserve(kPoolStart);
}

Tween TweenRunner::StartShakeRotation(Transform& target, const ShakeSettings& settings, Component* owner) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(shakes_.size());
        shakes_.emplace_back();
    }
    Shake& s = shakes_[slot];
    uint32_t generation = s.generation;
    // Clears what the slot's last shake left, except the generation: without it old handles could
    // match again.
    s = Shake{};
    s.generation = generation;
    s.settings = settings;
    s.settings.strength = glm::abs(settings.strength);
    s.target = &target.gameObject();
    s.owned = owner != nullptr;
    if (owner) {
        s.owner = owner;
        s.ownerEpoch = owner->activationEpoch();
    }
    s.running = true;
    s.base = s.written = target.localRotation();
    // 8 shakes per second over 2.5 s make 20 shakes of 0.125 s each; a product that rounds to 0
    // still gives one.
    s.shakes = std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.vibrato) * settings.duration)));
    s.direction = RandomOnUnitSphere();
    NextShake(s);
    return Tween(slot, s.generation);
}

// The offset the next shake heads for: roughly opposite the last one, turned
// by up to randomness degrees, as strong as the strength (less and less with
// fadeOut), and none at all for the last shake, which ends at rest.
void TweenRunner::NextShake(Shake& s) {
    s.from = s.to;
    const ShakeSettings& set = s.settings;
    const int k = s.shake;
    Vec3 mask = AxisMask(set.strength);
    if (k >= s.shakes - 1 || mask == Vec3(0.0f)) {
        s.to = Vec3(0.0f);
        return;
    }
    Vec3 d = -s.direction;
    Vec3 axis = glm::cross(d, RandomOnUnitSphere());
    // When the random direction is nearly parallel to d, the product is too short to serve as an
    // axis, so a fixed one is crossed instead.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(d, std::abs(d.x) < 0.9f ? math::kRight : math::kUp);
    s.direction = glm::normalize(math::AngleAxis(Random::Range(-set.randomness, set.randomness), axis) * d);
    // Only the axes with a strength shake; keep the direction's sign on them.
    Vec3 unit = s.direction * mask;
    float len = glm::length(unit);
    // Normalising after the mask gives the remaining axes the full swing: strength {0, 15, 0}
    // turns 15 degrees one way or the other before fading. If almost nothing is left on those
    // axes, the mask itself is the direction, its sign alternating from shake to shake.
    unit = len > 1e-4f ? unit / len : mask / glm::length(mask) * (k % 2 ? -1.0f : 1.0f);
    // Of 20 shakes the first reaches 0.95 of the strength and the tenth 0.5.
    float amplitude = set.fadeOut ? 1.0f - static_cast<float>(k + 1) / static_cast<float>(s.shakes) : 1.0f;
    s.to = set.strength * unit * amplitude;
}

// Other code turned the object since the last frame: its turn stays under the shake.
void TweenRunner::KeepOtherTurns(Shake& s, const Transform& t) {
    // The last frame set base times offset, so taking the offset off the right leaves a base that
    // includes the other code's turn.
    if (t.localRotation() != s.written) s.base = t.localRotation() * glm::inverse(math::Euler(s.offset));
}

void TweenRunner::Update(float dt) {
    for (uint32_t slot = 0; slot < shakes_.size(); ++slot) {
        Shake& s = shakes_[slot];
        if (!s.running) continue;
        GameObject* o = s.target.Get();
        // A null owner can mean none was given or that it is gone; owned tells the two apart. The
        // rotation stays as the last frame left it.
        if (!o || (s.owned && (!s.owner || s.owner->activationEpoch() != s.ownerEpoch))) {
            Release(s, slot);
            continue;
        }
        Transform& t = o->transform();
        KeepOtherTurns(s, t);
        s.elapsed += dt;
        const double duration = s.settings.duration;
        // Tested before the divisions below, so a duration of 0 ends here on its first update.
        if (s.elapsed >= duration) {
            t.SetLocalRotation(s.base);
            Release(s, slot);
            continue;
        }
        const double length = duration / s.shakes;
        int shake = std::min(s.shakes - 1, static_cast<int>(s.elapsed / length));
        // A long frame can pass several shakes; each is still picked in turn, because it starts
        // from and turns against the one before.
        while (s.shake < shake) {
            ++s.shake;
            NextShake(s);
        }
        float f = static_cast<float>((s.elapsed - s.shake * length) / length);
        s.offset = s.from + (s.to - s.from) * f;
        t.SetLocalRotation(s.base * math::Euler(s.offset));
        // Read back from the transform, so that the exact comparison in KeepOtherTurns sees the
        // value it really holds.
        s.written = t.localRotation();
    }
}

bool TweenRunner::IsPlaying(uint32_t slot, uint32_t generation) const {
    return slot < shakes_.size() && shakes_[slot].running && shakes_[slot].generation == generation;
}

void TweenRunner::Kill(uint32_t slot, uint32_t generation, bool complete) {
    if (!IsPlaying(slot, generation)) return;
    Shake& s = shakes_[slot];
    if (GameObject* o = s.target.Get(); o && complete) {
        KeepOtherTurns(s, o->transform());
        o->transform().SetLocalRotation(s.base);
    }
    Release(s, slot);
}

void TweenRunner::Clear() {
    // The slots stay in the pool with raised generations, so handles from before the clear remain
    // ended; rotations are not put back.
    for (uint32_t slot = 0; slot < shakes_.size(); ++slot)
        if (shakes_[slot].running) Release(shakes_[slot], slot);
}

size_t TweenRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(shakes_.begin(), shakes_.end(), [](const Shake& s) { return s.running; }));
}

void TweenRunner::Release(Shake& s, uint32_t slot) {
    s.running = false;
    ++s.generation;
    s.target = nullptr;
    s.owner = nullptr;
    free_.push_back(slot);
}

}  // namespace dt
