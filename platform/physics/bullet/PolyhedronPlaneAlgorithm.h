// Contacts of a box or a convex hull with the ground's plane: its corners
// within reach of the plane, each where it lies. Exact and cheap, so that a
// shape lands flat at once (Bullet's own test finds one point a step, or
// more by turning the shape to and fro). Internal to the physics module.
#pragma once

#include <btBulletCollisionCommon.h>

namespace dt {

class PolyhedronPlaneAlgorithm : public btCollisionAlgorithm {
public:
    PolyhedronPlaneAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool swapped);
    ~PolyhedronPlaneAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
    // Takes over boxes and hulls against planes, both ways round.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& plain, CreateFunc& swapped);

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;  // the plane comes first
};

}  // namespace dt
