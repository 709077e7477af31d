/*
 * Reads a material from its JSON file and records it in a process-wide list of weak pointers, with
 * a count of successful loads. Problems gather in the reader while the keys are read, and a
 * material that has any is dropped before it reaches the list.
 */
#include "platform/render/Material.h"

#include "platform/render/AssetReader.h"

namespace dt {

namespace {
struct LoadedMaterials {
    // Weak, so that being listed does not keep a material alive.
    std::vector<std::weak_ptr<const Material>> live;
    uint64_t count = 0;
};
LoadedMaterials& Files() {
    static LoadedMaterials loaded;
    return loaded;
}
}  // namespace

const std::vector<std::weak_ptr<const Material>>& Material::Loaded() { return Files().live; }
uint64_t Material::LoadCount() { return Files().count; }

std::shared_ptr<Material> AssetTraits<Material>::Load(const std::string& path, std::string& error) {
    AssetReader in(path);
    if (!in.ok()) {
        error = in.ErrorText();
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->path = path;
    const Json& root = in.root();
    in.RejectUnknown(root, {"color", "texture", "emission", "opacity", "specular", "shininess", "unlit", "ice"});
    in.Read("color", m->color);
    in.Read("texture", m->texture);
    in.Read("emission", m->emission);
    in.Read("opacity", m->opacity);
    in.Read("specular", m->specular);
    in.Read("shininess", m->shininess);
    in.Read("unlit", m->unlit);
    if (auto ice = root.find("ice"); ice != root.end()) {
        in.context().Push("ice");
        if (!ice->is_object()) {
            in.context().Error("expected an object of ice settings");
        } else {
            m->ice = true;
            // The struct's default of 0 would hide the rim. This is set before the reads so that a
            // rimStrength in the file replaces it.
            m->rimStrength = 0.9f;
            in.RejectUnknown(*ice, {"rimColor", "rimPower", "rimStrength", "crackTexture", "crackAmount"});
            in.Read(*ice, "rimColor", m->rimColor);
            in.Read(*ice, "rimPower", m->rimPower);
            in.Read(*ice, "rimStrength", m->rimStrength);
            in.Read(*ice, "crackTexture", m->crackTexture);
            in.Read(*ice, "crackAmount", m->crackAmount);
        }
        // Matches the Push above on both branches, so later errors are not reported under "ice".
        in.context().Pop();
    }
    if (m->opacity < 0 || m->opacity > 1) in.context().Error("/opacity", "must be between 0 and 1");
    if (m->shininess < 1) in.context().Error("/shininess", "must be at least 1");
    if (!in.ok()) {
        error = in.ErrorText();
        return nullptr;
    }
    LoadedMaterials& loaded = Files();
    std::erase_if(loaded.live, [](const std::weak_ptr<const Material>& w) { return w.expired(); });
    loaded.live.push_back(m);
    // Unlike the list's size, the count only grows: when one material has expired and another is
    // loaded, the size stays the same but the count still rises.
    loaded.count++;
    return m;
}

}  // namespace dt
