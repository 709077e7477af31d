// Files under assets/: text, JSON, and typed assets loaded once per engine.
//
// A module makes a class loadable as an asset field by specialising
// AssetTraits:
//     template <> struct AssetTraits<Material> {
//         static constexpr const char* kind = "material";
//         static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
//     };
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace dt {

class GameObject;

template <class T>
struct AssetTraits;

template <class T>
using Asset = std::shared_ptr<T>;

// A template: a prepared object hierarchy that Instantiate copies.
struct TemplateRef {
    GameObject* root = nullptr;
    std::string path;
    explicit operator bool() const { return root != nullptr; }
    const GameObject& operator*() const { return *root; }
    const GameObject* operator->() const { return root; }
};

class Assets {
public:
    // Full path of an asset; empty when the name is absolute or climbs out of assets/.
    static std::string Resolve(const std::string& path);
    // Same, under the given assets folder (for a thread that is not the engine's).
    static std::string Resolve(const std::string& path, const std::string& assetsDir);
    static bool ReadText(const std::string& path, std::string& out, std::string& error);
    static bool Exists(const std::string& path);

    template <class T>
    static Asset<T> Load(const std::string& path, std::string& error) {
        // The key's memory is kept for the next lookup (loads run on the main thread, as the cache does).
        static std::string key;
        key.assign(AssetTraits<T>::kind).append(":").append(path);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        if (Resolve(path).empty()) {
            error = "asset path \"" + path + "\" must stay inside assets/";
            return nullptr;
        }
        Asset<T> asset = AssetTraits<T>::Load(path, error);  // may look up other assets
        if (asset) cache[std::string(AssetTraits<T>::kind) + ":" + path] = asset;
        return asset;
    }
    // Loads (once) a template file into the engine's template store.
    static TemplateRef LoadTemplate(const std::string& path, std::string& error);
    // Forgets everything loaded; the engine does this when it ends.
    static void Clear();

private:
    static std::unordered_map<std::string, std::shared_ptr<void>>& Cache();
};

}  // namespace dt
