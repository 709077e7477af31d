/*
 * Repaints the three parts from the selected skin, once at Start and again whenever
 * SkinManager::OnChange is raised, from Awake until OnDestroy removes the listener.
 */
#include "game/feel/CharacterOutfit.h"

#include "game/feel/SkinManager.h"
#include "platform/data/Registry.h"
#include "platform/render/Material.h"

namespace dt {

namespace {
void Paint(const std::vector<Ref<MeshRenderer>>& part, const Color& color) {
    for (const Ref<MeshRenderer>& renderer : part)
        if (renderer && renderer->material()) renderer->material()->color = color;
}
}  // namespace

void CharacterOutfit::Reflect(Fields<CharacterOutfit>& f) {
    f.Field("helmet", &CharacterOutfit::helmet)
        .Field("shirt", &CharacterOutfit::shirt)
        .Field("pickaxe", &CharacterOutfit::pickaxe);
}

void CharacterOutfit::Awake() { SkinManager::OnChange.Add<&CharacterOutfit::OnChange>(this); }

// Paints the current selection, since the event only reports later changes.
void CharacterOutfit::Start() { OnChange(); }

void CharacterOutfit::OnDestroy() { SkinManager::OnChange.Remove<&CharacterOutfit::OnChange>(this); }

void CharacterOutfit::OnChange() {
    SkinManager* manager = SkinManager::Instance();
    const SkinData* skin = manager ? manager->SelectedSkin() : nullptr;
    // Leaves the present colours and materials alone while there is no manager or no selected
    // skin.
    if (!skin) return;
    // Cloning has to come before the first Paint, which writes into the material itself; the flag
    // keeps later changes from cloning again.
    if (!ownMaterials_) {
        for (auto* part : {&helmet, &shirt, &pickaxe}) TakeOwnMaterials(*part);
        ownMaterials_ = true;
    }
    Paint(helmet, skin->helmetColor);
    Paint(shirt, skin->shirtColor);
    Paint(pickaxe, skin->pickaxeColor);
}

void CharacterOutfit::TakeOwnMaterials(const std::vector<Ref<MeshRenderer>>& part) {
    for (const Ref<MeshRenderer>& renderer : part)
        if (renderer && renderer->material()) renderer->SetMaterial(renderer->material()->Clone());
}

DT_COMPONENT(CharacterOutfit);

}  // namespace dt
