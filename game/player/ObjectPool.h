// The pool of ice cubes that serve in turn as carried cubes, wall cubes and
// knocked-out debris. All of them are made when the level starts and are
// recycled by activation: a cube is free exactly when it is not active in the
// hierarchy. Fills itself before the wall takes its starting cubes.
//
// A level never has more cubes in use than the wall's starting cubes plus
// every cube its blocks release (a knocked-out cube was one of those), so an
// amountToPool of that sum never runs dry.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

#include <vector>

namespace dt {

class ObjectPool : public Component {
public:
    std::vector<Ref<GameObject>> pooledObjects;
    std::vector<Ref<GameObject>> pooledObjects02;
    TemplateRef objectToPool;  // the pooled cube, in its resting state
    TemplateRef objectToPool02;
    int amountToPool = 0;
    Asset<Material> iceMat;        // an intact wall cube
    Asset<Material> destroyedMat;  // a knocked-out one

    static ObjectPool* MyInstance();

    void Start() override;

    // The free cube with the lowest index, or null when every one is in use.
    GameObject* GetPooledObject() const;
    GameObject* GetPooledObject02() const;

    static void Reflect(Fields<ObjectPool>& f);

private:
    GameObject* FirstFree(const std::vector<Ref<GameObject>>& objects) const;

    static inline Ref<ObjectPool> instance;
};

}  // namespace dt
