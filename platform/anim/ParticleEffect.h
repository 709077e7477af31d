// A particle effect: bursts and a steady rate of particles that fly out in a
// cone about the object's up direction, fall under gravity, and change size
// and colour over their lives. They are simulated in world space by the
// animation system and drawn by the renderer as billboards. Each effect keeps
// its particles in a pool sized by maxParticles when it wakes.
//
// Effects made from a template usually set destroyOnFinish: the object goes
// once its duration is over and its last particle has died.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <vector>

namespace dt {

struct Billboard;

struct ParticleBurst {
    float time = 0.0f;  // seconds into the effect's duration
    int count = 10;
};

class ParticleEffect : public Component {
public:
    float duration = 1.0f;  // seconds of emission in one cycle
    bool loop = false;
    bool playOnAwake = true;  // plays each time the object becomes active
    bool destroyOnFinish = false;
    int maxParticles = 64;
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Ranges, [least, most]: each particle draws its own.
    Vec2 startLifetime{1.0f, 1.0f};  // seconds
    Vec2 startSpeed{1.0f, 2.0f};     // units per second
    Vec2 startSize{0.2f, 0.2f};      // units
    Vec2 startRotation{0.0f, 0.0f};  // degrees about the view axis
    Vec2 rotationSpeed{0.0f, 0.0f};  // degrees per second
    float spreadAngle = 30.0f;  // half-angle of the cone about the object's up, degrees; 180 throws all round
    float shapeRadius = 0.0f;   // particles start anywhere in a ball of this radius
    float gravity = 0.0f;       // units per second squared, downwards
    Vec2 sizeOverLife{1.0f, 1.0f};    // size factor at birth and at death
    std::vector<Color> startColors;    // each particle takes one at random; none: white
    std::vector<Color> colorOverLife;  // evenly spaced over life, times the start colour

    void Play();   // starts again from the beginning, clearing what is alive
    void Stop();   // stops emitting; the living particles live out their lives
    void Clear();  // removes the living particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }  // still emitting
    bool isFinished() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Called by the animation system: a frame of simulation, and drawing.
    void Simulate(float dt);
    void Draw(std::vector<Billboard>& out) const;

    static void Reflect(Fields<ParticleEffect>& f);
    void Validate(DataProblems& problems) const;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        Color color;
    };
    void EmitDue(double from, double to, bool inclusive);
    void Spawn();
    Color ColorAt(float lifeFraction) const;

    std::vector<Particle> particles_;
    double time_ = 0.0;  // seconds since Play, counting loops
    double pending_ = 0.0;  // fraction of a particle owed to the rate
    bool playing_ = false;
    bool fresh_ = false;  // bursts at time 0 are still due
    bool finished_ = true;  // the last play has ended (and destroyOnFinish has been seen to)
};

}  // namespace dt
