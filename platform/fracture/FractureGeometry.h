// A block that can burst into pieces. When the block wakes (at level load)
// its mesh is cut into convex pieces on the worker threads; before its first
// frame the pieces are laid out, hidden, as objects of their own under one
// root, each with a mesh renderer (outer faces in the block's current
// material, inner faces in innerMaterial), a convex hull collider and a
// rigid body.
// Fracture() shows them in place of the block within the calling frame:
//
//     if (auto broken = block->Fracture())
//         Explode(broken->root(), broken->bounds());
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/render/Material.h"
#include "platform/services/WorkerPool.h"

#include <memory>
#include <optional>
#include <vector>

namespace dt {

class MeshRenderer;

// What a fracture gives back: the root of the pieces, their direct children,
// and the box of the whole block's mesh in the root's space.
class FractureHandle {
public:
    FractureHandle(GameObject* root, const Bounds& bounds) : root_(root), bounds_(bounds) {}
    // Pieces are ready before Fracture returns, so a handle is complete at once.
    bool IsComplete() const { return true; }
    GameObject* root() const { return root_.Get(); }
    const Bounds& bounds() const { return bounds_; }

private:
    Ref<GameObject> root_;
    Bounds bounds_;
};

class FractureGeometry : public Component {
public:
    int health = 100;                 // lowered by the game's hits
    Ref<MeshRenderer> myMeshRenderer;  // the block's look; empty: the renderer on this object
    int pieceCount = 12;
    FractureShape shape = FractureShape::Hull;
    Asset<Material> innerMaterial;     // empty: the block's own material inside too
    float pieceMass = 1.0f;            // of a piece of average size; pieces weigh by volume
    int seed = 0;                      // 0: drawn from the game's random source at wake
    // Where the pieces are laid out: an inactive object outside the block,
    // whose own children come into play with the pieces (say, a piece of the
    // level that counts the blocks broken). It is moved onto the block when
    // the block breaks. Empty: a root of their own.
    Ref<GameObject> piecesRoot;
    // Seconds the pieces lie after the burst before they sink away; below 0 they stay.
    float sinkDelay = 2.0f;
    // The pieces' layer (a layer that ignores itself lets them skip one
    // another, see Physics::IgnoreLayerCollision); below 0: the block's layer.
    int pieceLayer = -1;

    // Replaces the block by its pieces: the block's object is deactivated.
    // Nothing when the block has already broken or has no pieces.
    std::optional<FractureHandle> Fracture();
    bool isFractured() const { return fractured_; }

    static void Reflect(Fields<FractureGeometry>& f);
    void Validate(DataProblems& problems) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Preparation;
    MeshRenderer* Renderer() const;
    void LayOutPieces();

    std::shared_ptr<Preparation> preparation_;
    std::shared_ptr<const WorkerPool::Job> job_;
    Ref<GameObject> piecesRoot_;
    std::vector<Ref<GameObject>> pieces_;
    Bounds bounds_;
    Vec3 preparedScale_{1.0f};
    bool laidOut_ = false;
    bool fractured_ = false;
};

}  // namespace dt

DT_ENUM_VALUES(dt::FractureShape, {"Box", 0}, {"Hull", 1});
