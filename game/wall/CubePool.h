// The pool of ice cubes that serve in turn as carried cubes, wall cubes and
// knocked-out debris. All of them are made when the level starts and are
// recycled by activation: a cube is free exactly when it is not active in the
// hierarchy. Fills itself before the wall takes its starting cubes.
//
// A level never has more cubes in use than the wall's starting cubes plus
// every cube its blocks release (a knocked-out cube was one of those), so a
// size of that sum never runs dry.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

#include <vector>

namespace dt {

class CubePool : public Component {
public:
    TemplateRef cubeTemplate;  // the pooled cube, in its resting state; carries a WallCube
    int size = 0;
    Asset<Material> intactMaterial;      // a cube in the wall
    Asset<Material> knockedOutMaterial;  // a cube knocked out of it

    static CubePool* Instance();

    void Start() override;

    // The free cube with the lowest index, or null when every one is in use.
    GameObject* FreeCube() const;
    const std::vector<Ref<GameObject>>& cubes() const { return cubes_; }

    static void Reflect(Fields<CubePool>& f);

private:
    static inline Ref<CubePool> instance;

    std::vector<Ref<GameObject>> cubes_;
};

}  // namespace dt
