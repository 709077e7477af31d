/*
 * Builds a set of inactive cubes in Start and hands them out by scanning for the first inactive
 * one. A lookup reserves nothing: the caller must activate the cube before the next request, or
 * the same one comes back. MyInstance keeps the pool it finds and searches again only while that
 * reference is empty.
 */
#include "game/player/ObjectPool.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace dt {

void ObjectPool::Reflect(Fields<ObjectPool>& f) {
    // Starts before the wall, which draws its starting cubes from the pool.
    f.Order(-100)
        .Field("pooledObjects", &ObjectPool::pooledObjects)
        .Field("pooledObjects02", &ObjectPool::pooledObjects02)
        .Field("objectToPool", &ObjectPool::objectToPool)
        .Field("objectToPool02", &ObjectPool::objectToPool02)
        .Field("amountToPool", &ObjectPool::amountToPool)
        .Field("iceMat", &ObjectPool::iceMat)
        .Field("destroyedMat", &ObjectPool::destroyedMat);
}

ObjectPool* ObjectPool::MyInstance() {
    if (!instance) instance = FindObjectOfType<ObjectPool>();
    return instance.Get();
}

void ObjectPool::Start() {
    pooledObjects.clear();
    if (!objectToPool) return;
    // A negative amountToPool would become a huge size_t here, so it is raised to 0.
    pooledObjects.reserve(static_cast<size_t>(std::max(amountToPool, 0)));
    for (int i = 0; i < amountToPool; ++i) {
        GameObject* cube = Instantiate(*objectToPool);
        cube->SetActive(false);
        pooledObjects.push_back(cube);
    }
}

GameObject* ObjectPool::GetPooledObject() const { return FirstFree(pooledObjects); }

GameObject* ObjectPool::GetPooledObject02() const { return FirstFree(pooledObjects02); }

GameObject* ObjectPool::FirstFree(const std::vector<Ref<GameObject>>& objects) const {
    // Bounded by both numbers: with amountToPool 5 and 3 entries, only indices 0 to 2 are read.
    int scanned = std::min(amountToPool, static_cast<int>(objects.size()));
    for (int i = 0; i < scanned; ++i)
        if (objects[i] && !objects[i]->activeInHierarchy()) return objects[i].Get();
    return nullptr;
}

DT_COMPONENT(ObjectPool);

}  // namespace dt
