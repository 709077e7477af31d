#include "app/autoplay/LevelView.h"

#include "app/autoplay/Pathfinder.h"
#include "game/economy/Coin.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Monster.h"
#include "game/player/IceBlock.h"
#include "game/player/Player.h"
#include "game/wall/CountingPiece.h"
#include "game/wall/WallZone.h"
#include "platform/core/Scene.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <limits>

namespace dt {

namespace {
// Only what stands between these heights is in a walker's way; floors and
// things overhead are not.
constexpr float kLowest = 0.05f, kHighest = 2.0f;
// Nothing this wide is an obstacle: it is ground.
constexpr float kWidest = 40.0f;
// A digger stands this far from the face it digs, unless the wall zone
// wants it nearer or farther; never nearer than its radius and a margin, nor
// so far that its dig ray falls short, nor so near an edge of the face that
// the ray misses.
constexpr float kDigDistance = 0.7f, kDigMargin = 0.05f, kRayMargin = 0.15f, kFaceMargin = 0.25f;
// The character is in the zone while its collider overlaps the zone's: its
// middle may stand this far outside (with overlap to spare). Facing the
// block takes it this much nearer the block.
constexpr float kZoneOverlap = 0.1f, kFacingStep = 0.1f;

struct Aabb {
    Vec3 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool empty() const { return min.x > max.x; }
};

// The world box around a collider's shape.
Aabb WorldBox(const Collider& c) {
    Aabb box;
    const Transform& t = c.transform();
    if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 half = b->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            box.Add(t.TransformPoint(b->center() + corner));
        }
    } else if (const auto* h = dynamic_cast<const ConvexHullCollider*>(&c)) {
        for (const Vec3& p : h->points) box.Add(t.TransformPoint(h->center() + p));
    }
    return box;
}

Aabb BlockBox(const GameObject& block) {
    if (const BoxCollider* c = block.GetComponent<BoxCollider>()) return WorldBox(*c);
    Aabb box;
    Vec3 p = block.transform().position();
    box.Add(p - Vec3(0.5f));
    box.Add(p + Vec3(0.5f));
    return box;
}
}  // namespace

bool LevelView::Find(Scene& scene) {
    *this = LevelView();
    GameManager* gm = GameManager::Instance();
    LevelOutcome* mountain = LevelOutcome::Instance();
    if (!gm || !gm->player || !mountain) return false;
    player = gm->player;
    const Transform& character = player->transform();
    for (const auto& owned : scene.objects()) {
        GameObject& o = *owned;
        if (o.transform().IsChildOf(character)) continue;
        // Coins are walked into, not round.
        Coin* coin = o.GetComponent<Coin>();
        Collider* c = o.GetComponent<Collider>();
        if (c && !coin && c->shape() != Collider::Shape::Plane) colliders_.push_back(c);
        if (!o.activeInHierarchy()) continue;
        if (coin) coins.push_back(coin);
        if (o.CompareTag("IceCube") && o.GetComponent<IceBlock>()) {
            // Named by its path inside the level.
            std::string path = o.Path();
            Block b{&o, path.substr(path.find('/') + 1), o.GetComponent<FractureGeometry>(), false};
            if (b.ice && b.ice->piecesRoot)
                b.counting = b.ice->piecesRoot->GetComponentInChildren<CountingPiece>(true) != nullptr;
            blocks.push_back(b);
        } else if (o.CompareTag("Enemy")) {
            if (Monster* e = o.GetComponent<Monster>()) enemies.push_back(e);
        } else if (o.CompareTag("WallZone") && !wall) {
            wall = o.GetComponent<WallZone>();
            if (const BoxCollider* zone = o.GetComponent<BoxCollider>()) {
                Aabb box = WorldBox(*zone);
                zoneMin = Ground(box.min);
                zoneMax = Ground(box.max);
            }
        }
    }
    // A mountain whose pieces count some other way: its own blocks are the ones to dig.
    if (std::none_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.counting; }))
        for (Block& b : blocks) b.counting = b.object->transform().IsChildOf(mountain->transform());
    found_ = wall && !blocks.empty();
    return found_;
}

void LevelView::AddObstacles(Pathfinder& paths, const GameObject& exclude) const {
    for (const Ref<Collider>& ref : colliders_) {
        const Collider* c = ref.Get();
        if (!c || !c->enabled() || c->isTrigger() || !c->gameObject().activeInHierarchy()) continue;
        if (c->transform().IsChildOf(exclude.transform())) continue;
        // Bodies that physics moves are pushed aside, not walked around.
        if (const RigidBody* body = c->body(); body && !body->isKinematic()) continue;
        Aabb box = WorldBox(*c);
        if (box.empty() || box.max.y < kLowest || box.min.y > kHighest) continue;
        if (box.max.x - box.min.x > kWidest || box.max.z - box.min.z > kWidest) continue;
        paths.AddObstacle(Ground(box.min), Ground(box.max));
    }
}

bool LevelView::InZone(Vec2 p, float inset) const {
    return p.x >= zoneMin.x + inset && p.x <= zoneMax.x - inset && p.y >= zoneMin.y + inset && p.y <= zoneMax.y - inset;
}

bool LevelView::DigSpot(const Block& block, Vec2 from, float reach, const Pathfinder& paths, Spot& spot) const {
    if (!block.object) return false;
    Aabb box = BlockBox(*block.object);
    const Vec2 lo = Ground(box.min), hi = Ground(box.max), centre = (lo + hi) * 0.5f;
    const float nearest = kCharacterRadius + kDigMargin;
    const float farthest = std::max(nearest, reach - kRayMargin);
    float bestScore = std::numeric_limits<float>::max();
    // The four sides of the block, each dug straight on.
    for (int side = 0; side < 4; ++side) {
        const int axis = side / 2, across = 1 - axis;
        const float sign = side % 2 ? 1.0f : -1.0f;
        Vec2 normal(0.0f);
        normal[axis] = sign;
        Vec2 face = centre;
        face[axis] = sign > 0 ? hi[axis] : lo[axis];
        // Off the middle of the face towards the zone, as far as the dig ray
        // still meets the block.
        face[across] =
            std::clamp(std::clamp(face[across], zoneMin[across] - kZoneOverlap, zoneMax[across] + kZoneOverlap),
                       lo[across] + kFaceMargin, hi[across] - kFaceMargin);
        float d = std::clamp(kDigDistance, nearest, farthest);
        bool inZone = false;
        if (face[across] >= zoneMin[across] - kZoneOverlap && face[across] <= zoneMax[across] + kZoneOverlap) {
            // The distances at which the digger overlaps the zone, before and
            // after the small step of facing the block.
            float a = (zoneMin[axis] - kZoneOverlap - face[axis]) * sign;
            float b = (zoneMax[axis] + kZoneOverlap - face[axis]) * sign;
            float low = std::max({std::min(a, b) + kFacingStep, nearest}), high = std::min(std::max(a, b), farthest);
            if (low <= high) {
                d = std::clamp(kDigDistance, low, high);
                inZone = true;
            }
        }
        Vec2 at = face + normal * d;
        if (!paths.Free(at, kCharacterRadius)) continue;
        // Near the digger and near the zone, where its cubes must go.
        float score = glm::distance(from, at) + (inZone ? 0.0f : ZoneDistance(at));
        if (score < bestScore) {
            bestScore = score;
            spot = {at, -normal, inZone};
        }
    }
    return bestScore < std::numeric_limits<float>::max();
}

float LevelView::ZoneDistance(Vec2 p) const {
    Vec2 nearest = glm::clamp(p, zoneMin + kCharacterRadius, zoneMax - kCharacterRadius);
    return glm::distance(p, nearest);
}

bool LevelView::ZoneSpot(Vec2 from, const Pathfinder& paths, Vec2& spot) const {
    constexpr int kAcross = 7, kDeep = 5;
    const float inset = kCharacterRadius;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < kAcross; ++i)
        for (int j = 0; j < kDeep; ++j) {
            Vec2 p(math::Lerp(zoneMin.x + inset, zoneMax.x - inset, i / float(kAcross - 1)),
                   math::Lerp(zoneMin.y + inset, zoneMax.y - inset, j / float(kDeep - 1)));
            float d = glm::distance(from, p);
            if (d < best && paths.Free(p, kCharacterRadius)) {
                best = d;
                spot = p;
            }
        }
    return best < std::numeric_limits<float>::max();
}

bool LevelView::Lying(const Coin* coin) {
    if (!coin || !coin->gameObject().activeInHierarchy()) return false;
    const Collider* c = coin->GetComponent<Collider>();
    return c && c->enabled();
}

int LevelView::LaidCubes() const {
    return wall ? static_cast<int>(wall->LaidCount()) : 0;
}
int LevelView::FreeSlots() const {
    return wall ? static_cast<int>(wall->freeSlots().size()) : 0;
}
int LevelView::Slots() const {
    return wall ? static_cast<int>(wall->slots.size()) : 0;
}

}  // namespace dt
