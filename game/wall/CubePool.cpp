/*
 * Fills a list with inactive copies of one template at start and finds free ones by searching it.
 * There is no release call: deactivating a cube is what gives it back.
 */
#include "game/wall/CubePool.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace dt {

void CubePool::Reflect(Fields<CubePool>& f) {
    // Starts before the wall, which draws its starting cubes from the pool.
    f.Order(-100)
        .Field("cubeTemplate", &CubePool::cubeTemplate)
        .Field("size", &CubePool::size)
        .Field("intactMaterial", &CubePool::intactMaterial)
        .Field("knockedOutMaterial", &CubePool::knockedOutMaterial);
}

CubePool* CubePool::Instance() {
    if (!instance) instance = FindObjectOfType<CubePool>();
    return instance.Get();
}

void CubePool::Start() {
    cubes_.clear();
    if (!cubeTemplate) return;
    cubes_.reserve(static_cast<size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        GameObject* cube = Instantiate(*cubeTemplate);
        cube->SetActive(false);
        cubes_.push_back(cube);
    }
}

// Marks nothing as taken, so the caller must activate the cube before asking again, or it gets the
// same one.
GameObject* CubePool::FreeCube() const {
    for (const Ref<GameObject>& cube : cubes_)
        if (cube && !cube->activeInHierarchy()) return cube.Get();
    return nullptr;
}

DT_COMPONENT(CubePool);

}  // namespace dt
