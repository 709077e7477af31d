// Dresses the character in the selected skin's colours: the helmet, the
// shirt and the pickaxe's head. Each listed renderer gets a material of its
// own, a copy of the one it was made with, so other users of that material
// keep their look.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace dt {

class CharacterOutfit : public Component {
public:
    std::vector<Ref<MeshRenderer>> helmet;
    std::vector<Ref<MeshRenderer>> shirt;
    std::vector<Ref<MeshRenderer>> pickaxe;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts on the selected skin's colours.
    void OnChange();

    static void Reflect(Fields<CharacterOutfit>& f);

private:
    void TakeOwnMaterials(const std::vector<Ref<MeshRenderer>>& part);

    bool ownMaterials_ = false;
};

}  // namespace dt
