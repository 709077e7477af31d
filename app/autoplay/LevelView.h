// What the autoplay bot sees of a level, as a player sees the screen: where
// the character, the ice blocks, the wall zone and the enemies are, which
// blocks belong to the mountain, and what stands in the way.
// Looked up once when play begins; read, never changed.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace dt {

class WallZone;
class Coin;
class Collider;
class FractureGeometry;
class Monster;
class Pathfinder;
class Player;
class Scene;

// A point on the ground: world x and z.
inline Vec2 Ground(const Vec3& p) {
    return {p.x, p.z};
}

class LevelView {
public:
    // The character as a walker: the circle around its collider, with a margin.
    static constexpr float kCharacterRadius = 0.45f;

    struct Block {
        Ref<GameObject> object;
        std::string name;
        Ref<FractureGeometry> ice;
        bool counting = false;  // breaking it counts down the mountain
    };
    // Where to stand to dig a block, and whether the digger is in the wall
    // zone there (so that its cubes go straight into the wall).
    struct Spot {
        Vec2 at{0.0f};
        Vec2 facing{0.0f};  // towards the block, on the ground
        bool inZone = false;
    };

    Ref<Player> player;
    Ref<WallZone> wall;
    std::vector<Block> blocks;
    std::vector<Ref<Monster>> enemies;
    std::vector<Ref<Coin>> coins;       // lying in the level, to pick up on the way
    Vec2 zoneMin{0.0f}, zoneMax{0.0f};  // the wall zone's trigger volume on the ground

    // Looks the level up in the scene; false when it is not a level in play
    // (no character, wall zone or mountain).
    bool Find(Scene& scene);
    bool found() const { return found_; }

    // The solid things in the way of a walker, as ground boxes; the walker's
    // own colliders (under exclude), pushable bodies and coins are left out.
    void AddObstacles(Pathfinder& paths, const GameObject& exclude) const;
    // The best spot to dig block from for a walker at from (near it and near
    // the zone), clear of the other obstacles; false when every side is blocked.
    bool DigSpot(const Block& block, Vec2 from, float reach, const Pathfinder& paths, Spot& spot) const;
    // A free point inside the wall zone, the nearest to from.
    bool ZoneSpot(Vec2 from, const Pathfinder& paths, Vec2& spot) const;
    bool InZone(Vec2 p, float inset = 0.0f) const;
    // How far a walker at p is from standing well inside the wall zone.
    float ZoneDistance(Vec2 p) const;
    // Whether a coin is still there to pick up.
    static bool Lying(const Coin* coin);
    int LaidCubes() const;
    int FreeSlots() const;
    int Slots() const;

private:
    std::vector<Ref<Collider>> colliders_;
    bool found_ = false;
};

}  // namespace dt
