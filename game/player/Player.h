// The character the user steers with the floating joystick, and the hub of
// the digging game: it runs while the finger is down, looks ahead for an ice
// block while it stands still and starts a dig swing, carries the ice cubes
// that broken blocks release on its back, lays them into the wall while it is
// inside the wall zone, and runs to the dinosaur once the mountain is cleared.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class Animator;
class BreakableIce;
class IceBlock;
class JoystickSteering;
class RigidBody;
class WallZone;

class Player : public Component {
public:
    // Raised when the character reaches the dinosaur and climbs on.
    static inline Event Mounted;

    Ref<Animator> animator;  // "run", "dig" and "die"
    Ref<RigidBody> body;
    Ref<GameObject> stackHolder;        // on the back: every carried cube is parented to it
    Ref<GameObject> emptyStackLanding;  // where a flying cube lands while nothing is carried
    std::vector<Ref<GameObject>> backSlots;  // the third gives the first carried cube's place
    TemplateRef flyingCubeTemplate;
    Ref<GameObject> pickaxeTrail;
    TemplateRef bloodEffect;  // shown when an enemy kills the character
    Ref<BreakableIce> pickaxe;  // cracks the block being dug
    float runSpeed = 0.0f;
    float rescueRunSpeed = 0.0f;  // the run to the dinosaur
    float digReach = 0.0f;        // how far ahead the character sees a block to dig
    int digDamage = 0;            // health a hit takes from a block, before the level's reduction
    int cubesPerBlock = 0;        // cubes released by one broken block

    // The live character, or null while there is none.
    static Player* Instance() { return instance.Get(); }

    // The carried cubes, bottom first.
    const std::vector<Ref<GameObject>>& carriedCubes() const { return carried; }
    int CarriedCount() const { return static_cast<int>(carried.size()); }
    // Where the next flying cube lands: on top of the stack.
    Ref<GameObject> StackTop() const { return carried.empty() ? emptyStackLanding : carried.back(); }
    bool Running() const { return running; }
    bool Swinging() const { return swinging; }
    bool InWallZone() const { return inWallZone; }
    // Cubes on the back, the character outside the wall zone, and room in the
    // wall for them: the moment to show the way to the zone.
    bool BringsCubesToTheWall() const;
    // The block the swing under way digs, or null.
    IceBlock* blockBeingDug() const { return blockBeingDug_.Get(); }
    // While running: the block straight ahead within reach, the one a stop
    // (the finger lifted) would dig; null otherwise.
    IceBlock* blockAhead() const { return blockAhead_.Get(); }
    // What a hit takes from a block in this level.
    int DigDamage() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The hit of a dig swing, and its end.
    void Dig();
    void EndSwing();
    // Releases a broken block's cubes, one every 0.2 s, flying through its waypoints.
    void ReleaseCubes(const IceBlock& block);
    // Stops a running character for one physics step.
    void Halt();
    // Adds a hidden pooled cube on top of the stack; shows the one at index.
    void AddHiddenCube();
    void RevealCube(int index);
    // Lays the top carried cube into the wall.
    void LayTopCube(WallZone& wall);
    // An enemy's finishing blow.
    void Die();
    // The dinosaur is free and waits: run to it and climb on.
    void StartRescueRun(Ref<GameObject> dino);

    static void Reflect(Fields<Player>& f);
    void Validate(DataProblems& problems) const;

private:
    void Run(Vec2 heading);
    void Stop();
    void LookOut();
    IceBlock* FindBlockAhead() const;
    void RescueRun();
    void OnOutcomeChanged();
    Sequence ReleaseOneByOne(Ref<GameObject> releasePoint, std::vector<Ref<GameObject>> waypoints);
    // One laying step of 0.2 s while the character stands in the wall zone.
    Sequence LayAfterAStep(Ref<WallZone> wall);

    static inline Ref<Player> instance;

    Ref<JoystickSteering> steering;
    std::vector<Ref<GameObject>> carried;
    Ref<IceBlock> blockBeingDug_;
    Ref<IceBlock> blockAhead_;
    Ref<WallZone> wall;
    Ref<GameObject> rescueTarget;
    bool running = false;
    bool swinging = false;
    bool inWallZone = false;
    bool readyToLay = false;
    bool stackDropped = false;
    bool levelDecided = false;  // the character's reaction to the end of play on the ice has run
};

}  // namespace dt
