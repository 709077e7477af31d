#include "platform/fracture/FractureGeometry.h"

#include "platform/fracture/SinkingPieces.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

#include <string>

namespace dt {

// What the workers get (a copy of the mesh, so the scene is never read off
// the main thread) and what they hand back.
struct FractureGeometry::Preparation {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    FractureSettings settings;
    uint64_t seed = 0;
    FracturePlan plan;
    std::vector<ConvexHullCollider::PreparedHull> hulls;  // of the pieces, in order
};

namespace {
// A Mesh has no move and would be copied: the piece's lists are handed over.
std::shared_ptr<Mesh> TakeMesh(Mesh& made) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions.swap(made.positions);
    mesh->normals.swap(made.normals);
    mesh->uvs.swap(made.uvs);
    mesh->indices.swap(made.indices);
    mesh->submeshes.swap(made.submeshes);
    mesh->bounds = made.bounds;
    mesh->version = made.version;
    return mesh;
}
}  // namespace

void FractureGeometry::Reflect(Fields<FractureGeometry>& f) {
    // Wakes after the renderers, whose meshes it cuts.
    f.Order(100)
        .Field("health", &FractureGeometry::health)
        .Field("myMeshRenderer", &FractureGeometry::myMeshRenderer)
        .Field("pieceCount", &FractureGeometry::pieceCount)
        .Field("shape", &FractureGeometry::shape)
        .Field("innerMaterial", &FractureGeometry::innerMaterial)
        .Field("pieceMass", &FractureGeometry::pieceMass)
        .Field("seed", &FractureGeometry::seed)
        .Field("piecesRoot", &FractureGeometry::piecesRoot)
        .Field("sinkDelay", &FractureGeometry::sinkDelay)
        .Field("pieceLayer", &FractureGeometry::pieceLayer);
}

void FractureGeometry::Validate(DataProblems& problems) const {
    if (pieceCount < MeshFracture::kMinPieces || pieceCount > MeshFracture::kMaxPieces)
        problems.push_back({"pieceCount", "must be " + std::to_string(MeshFracture::kMinPieces) + " to " +
                                              std::to_string(MeshFracture::kMaxPieces)});
    if (!(pieceMass > 0.0f)) problems.push_back({"pieceMass", "must be above 0"});
    if (pieceLayer > 31) problems.push_back({"pieceLayer", "must be a layer, 0 to 31 (or below 0 for the block's)"});
    if (piecesRoot && piecesRoot->transform().IsChildOf(transform()))
        problems.push_back({"piecesRoot", "must lie outside the block, which is hidden when it breaks"});
}

MeshRenderer* FractureGeometry::Renderer() const {
    return myMeshRenderer ? myMeshRenderer.Get() : GetComponent<MeshRenderer>();
}

void FractureGeometry::Awake() {
    MeshRenderer* renderer = Renderer();
    if (!renderer || !renderer->mesh) {
        Log::Error(gameObject().Path() + ": FractureGeometry.myMeshRenderer: no mesh to break");
        return;
    }
    // The pieces carry the block's scale in their shape, so that they can
    // turn freely under an unscaled root.
    preparedScale_ = renderer->transform().lossyScale();
    auto prep = std::make_shared<Preparation>();
    prep->positions = renderer->mesh->positions;
    for (Vec3& p : prep->positions) p *= preparedScale_;
    prep->indices = renderer->mesh->indices;
    prep->settings = {pieceCount, shape};
    prep->seed = seed != 0 ? static_cast<uint64_t>(seed) : Random::NextBits();
    job_ = WorkerPool::Current().Run([prep] {
        prep->plan = MeshFracture::Split(prep->positions, prep->indices, prep->settings, prep->seed);
        // Their colliders' hulls too, which would otherwise be found in the frame the block breaks.
        prep->hulls.reserve(prep->plan.pieces.size());
        for (const FracturePiece& piece : prep->plan.pieces)
            prep->hulls.push_back(ConvexHullCollider::ComputeHull(piece.corners));
    });
    preparation_ = std::move(prep);
}

// Every block of a level wakes before the first of them starts, so all
// their pieces are cut side by side while this waits for its own. Laying
// them out at a fixed moment keeps runs the same whatever the threads did.
void FractureGeometry::Start() {
    if (!laidOut_ && job_) LayOutPieces();
}

// On the main thread: the pieces become hidden objects, waiting for the fracture.
void FractureGeometry::LayOutPieces() {
    job_->Wait();
    laidOut_ = true;
    std::shared_ptr<Preparation> prep = std::move(preparation_);
    job_.reset();
    FracturePlan& plan = prep->plan;
    if (plan.pieces.empty()) {
        Log::Error(gameObject().Path() + ": FractureGeometry: " + plan.error);
        return;
    }
    Scene& scene = gameObject().scene();
    const std::string& name = gameObject().name;
    GameObject* root = piecesRoot.Get();
    if (!root) {
        // Beside the block, so that they stay with its level and go with it.
        root = scene.CreateObject(name + " Pieces", transform().parent());
        root->SetLayer(gameObject().layer());
    }
    root->SetActive(false);
    pieces_.reserve(plan.pieces.size());
    const float averageVolume = plan.volume / static_cast<float>(plan.pieces.size());
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
        FracturePiece& piece = plan.pieces[i];
        std::string number = std::to_string(i);
        GameObject* o = scene.CreateObject(name + " Piece " + (i < 10 ? "0" : "") + number, &root->transform());
        o->SetLayer(pieceLayer >= 0 ? pieceLayer : gameObject().layer());
        o->transform().SetLocalPosition(piece.center);
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->mesh = TakeMesh(piece.mesh);
        renderer->materials.reserve(2);
        auto* hull = o->AddComponent<ConvexHullCollider>();
        hull->points = std::move(piece.corners);
        hull->Prepare(std::move(prep->hulls[i]));
        o->AddComponent<RigidBody>()->SetMass(pieceMass * piece.volume / averageVolume);
        pieces_.push_back(o);
    }
    scene.FinishConstruction(*root);
    piecesRoot_ = root;
    bounds_ = plan.bounds;
}

std::optional<FractureHandle> FractureGeometry::Fracture() {
    if (fractured_) return std::nullopt;
    if (!laidOut_ && job_) LayOutPieces();  // a block that has not started yet
    GameObject* root = piecesRoot_.Get();
    if (!root) return std::nullopt;
    fractured_ = true;

    MeshRenderer* block = Renderer();
    const Transform& place = block ? block->transform() : transform();
    Transform& rootPlace = root->transform();
    rootPlace.SetPositionAndRotation(place.position(), place.rotation());
    // Scaled only by what the block's scale changed since the pieces were cut.
    Vec3 scale = place.lossyScale() / preparedScale_;
    if (const Transform* parent = rootPlace.parent()) scale /= parent->lossyScale();
    const bool usable = !glm::any(glm::isnan(scale)) && !glm::any(glm::isinf(scale));
    rootPlace.SetLocalScale(usable ? scale : Vec3(1.0f));

    Asset<Material> outer = block ? block->material() : nullptr;
    Asset<Material> inner = innerMaterial ? innerMaterial : outer;
    // Only the pieces take the block's look; other objects of a given root keep theirs.
    for (const Ref<GameObject>& piece : pieces_)
        if (auto* renderer = piece ? piece->GetComponent<MeshRenderer>() : nullptr) {
            renderer->materials.assign({outer, inner});
            if (block) renderer->color = block->color;
        }

    gameObject().SetActive(false);
    root->SetActive(true);
    if (sinkDelay >= 0) {
        auto* sink = root->GetComponent<SinkingPieces>();
        if (!sink) sink = root->AddComponent<SinkingPieces>();
        sink->delay = sinkDelay;
        sink->Sink(pieces_);
    }
    return FractureHandle(root, bounds_);
}

void FractureGeometry::OnDestroy() {
    if (fractured_) return;  // the pieces are out in the world now
    GameObject* root = piecesRoot_.Get();
    if (root && root != piecesRoot.Get()) {
        Destroy(root);
        return;
    }
    for (const Ref<GameObject>& piece : pieces_) Destroy(piece.Get());  // the scene's root stays
}

DT_COMPONENT(FractureGeometry);

}  // namespace dt
