#include "game/wall/CubePool.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace dt {

void CubePool::Reflect(Fields<CubePool>& f) {
    // Starts before the wall, which draws its starting cubes from the pool.
    f.Order(-100)
        .Field("pooledObjects", &CubePool::pooledObjects)
        .Field("pooledObjects02", &CubePool::pooledObjects02)
        .Field("objectToPool", &CubePool::objectToPool)
        .Field("objectToPool02", &CubePool::objectToPool02)
        .Field("amountToPool", &CubePool::amountToPool)
        .Field("iceMat", &CubePool::iceMat)
        .Field("destroyedMat", &CubePool::destroyedMat);
}

CubePool* CubePool::MyInstance() {
    if (!instance) instance = FindObjectOfType<CubePool>();
    return instance.Get();
}

void CubePool::Start() {
    pooledObjects.clear();
    if (!objectToPool) return;
    pooledObjects.reserve(static_cast<size_t>(std::max(amountToPool, 0)));
    for (int i = 0; i < amountToPool; ++i) {
        GameObject* cube = Instantiate(*objectToPool);
        cube->SetActive(false);
        pooledObjects.push_back(cube);
    }
}

GameObject* CubePool::GetPooledObject() const { return FirstFree(pooledObjects); }

GameObject* CubePool::GetPooledObject02() const { return FirstFree(pooledObjects02); }

GameObject* CubePool::FirstFree(const std::vector<Ref<GameObject>>& objects) const {
    int scanned = std::min(amountToPool, static_cast<int>(objects.size()));
    for (int i = 0; i < scanned; ++i)
        if (objects[i] && !objects[i]->activeInHierarchy()) return objects[i].Get();
    return nullptr;
}

DT_COMPONENT(CubePool);

}  // namespace dt
