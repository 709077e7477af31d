/*
 * Turns asset names into paths under the assets folder, reads text from there, and holds the
 * tables of what is loaded until Clear. Typed assets sit in one map, which the header's Load
 * fills; templates sit in another, keyed by path, which also marks loads still under way.
 */
#include "platform/data/Assets.h"

#include "platform/core/Engine.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/PreparedAssets.h"
#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dt {

namespace fs = std::filesystem;

namespace {
std::unordered_map<std::string, TemplateRef>& Templates() {
    static std::unordered_map<std::string, TemplateRef> t;
    return t;
}
}  // namespace

// The pointers have lost their type; the kind at the front of each key is what makes the cast back
// in Load correct.
std::unordered_map<std::string, std::shared_ptr<void>>& Assets::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<void>> cache;
    return cache;
}

std::string Assets::Resolve(const std::string& path) { return Resolve(path, Engine::Current().assetsDir()); }

// Judges the name alone, without the disk. Whole parts are compared, so "a..b" passes, while
// "a/../b" is refused although it would end up inside.
std::string Assets::Resolve(const std::string& path, const std::string& assetsDir) {
    fs::path p(path);
    if (path.empty() || p.is_absolute()) return "";
    for (const auto& part : p)
        if (part == "..") return "";
    return (fs::path(assetsDir) / p).string();
}

bool Assets::Exists(const std::string& path) {
    std::string full = Resolve(path);
    std::error_code ec;
    // With an error code, a failed check counts as missing instead of throwing.
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool Assets::ReadText(const std::string& path, std::string& out, std::string& error) {
    std::string full = Resolve(path);
    if (full.empty()) {
        error = "asset path \"" + path + "\" must stay inside assets/";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "cannot open asset \"" + path + "\"";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

TemplateRef Assets::LoadTemplate(const std::string& path, std::string& error) {
    auto& templates = Templates();
    if (auto it = templates.find(path); it != templates.end()) {
        // Failed loads are erased below, so a null root means one still running: if a template
        // nests b and b nests it again, the second request ends here.
        if (!it->second.root) error = "template \"" + path + "\" refers to itself";
        return it->second;
    }
    templates[path] = TemplateRef{nullptr, path};  // marks it as being loaded
    std::vector<DataError> errors;
    GameObject* root = SceneLoader::LoadTemplateFile(path, Engine::Current().templates(), errors);
    if (!root) {
        // Without this, a later try would be reported as a self-reference.
        templates.erase(path);
        error.clear();
        // A file that cannot be read says so plainly; errors inside it keep their path.
        for (auto& e : errors)
            error += (error.empty() ? "" : "; ") + (e.path.empty() && e.file == path ? e.message : e.Text());
        if (error.empty()) error = "cannot load template \"" + path + "\"";
        return {};
    }
    // Stored by key, since nested loads may have grown the map and invalidated iterators.
    templates[path] = TemplateRef{root, path};
    return templates[path];
}

void Assets::Clear() {
    Cache().clear();
    // Drops only the pointers; the objects are not destroyed here.
    Templates().clear();
    ParsedFiles::Forget();
    PreparedAssets::Forget();
}

}  // namespace dt
