/*
 * Finds contacts between a convex polyhedron and a static plane by measuring each vertex against
 * the plane. Register hands Bullet two create functions, one for each order of the shapes, and
 * Bullet uses them to make an algorithm for a pair. The algorithm takes a manifold when built,
 * fills it in processCollision and releases it when destroyed. The swapped flag sorts out which
 * body is the solid.
 */
#include "platform/physics/bullet/PolyhedronPlaneAlgorithm.h"

#include <new>

namespace dt {

PolyhedronPlaneAlgorithm::PolyhedronPlaneAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1, bool swapped)
    : btCollisionAlgorithm(ci), swapped_(swapped) {
    const btCollisionObject* solid = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* plane = (swapped ? body0 : body1)->getCollisionObject();
    // The solid is body 0 of the manifold in either order. The manifold stays null when the
    // dispatcher wants no collision, so the other methods test it.
    if (m_dispatcher->needsCollision(solid, plane)) manifold_ = m_dispatcher->getNewManifold(solid, plane);
}

PolyhedronPlaneAlgorithm::~PolyhedronPlaneAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void PolyhedronPlaneAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                                btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* solidWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* planeWrap = swapped_ ? body0 : body1;
    // These casts hold only for the shape types named in Register.
    auto* shape = static_cast<const btPolyhedralConvexShape*>(solidWrap->getCollisionShape());
    auto* plane = static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape());

    const btTransform& planeFrame = planeWrap->getWorldTransform();
    const btTransform solidInPlane = planeFrame.inverse() * solidWrap->getWorldTransform();
    const btVector3& normal = plane->getPlaneNormal();
    const btVector3 worldNormal = planeFrame.getBasis() * normal;
    // Corners slightly above the plane count too, so contacts can have a positive distance.
    const btScalar reach = manifold_->getContactBreakingThreshold();

    // Must come before addContactPoint, which writes into this manifold.
    result->setPersistentManifold(manifold_);
    // The manifold keeps the deepest four that span the largest area.
    btVector3 corner;
    for (int i = 0, n = shape->getNumVertices(); i < n; ++i) {
        shape->getVertex(i, corner);
        btVector3 inPlane = solidInPlane * corner;
        btScalar distance = normal.dot(inPlane) - plane->getPlaneConstant();
        // The point is the corner dropped onto the plane: with normal +y and constant 0, a corner
        // at y = -0.02 gives distance -0.02 and a point at y = 0.
        if (distance < reach) result->addContactPoint(worldNormal, planeFrame * (inPlane - distance * normal), distance);
    }
    // Updates kept points to the current transforms and drops those that have drifted apart.
    if (manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* PolyhedronPlaneAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher owns this memory, hence the placement new; a plain delete would be wrong.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PolyhedronPlaneAlgorithm));
    return new (memory) PolyhedronPlaneAlgorithm(ci, body0, body1, m_swapped);
}

void PolyhedronPlaneAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& plain, CreateFunc& swapped) {
    swapped.m_swapped = true;
    for (int solid : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}) {
        // The dispatcher stores these pointers, so both create functions must live as long as it
        // may use them.
        dispatcher.registerCollisionCreateFunc(solid, STATIC_PLANE_PROXYTYPE, &plain);
        dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, solid, &swapped);
    }
}

}  // namespace dt
