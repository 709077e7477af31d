#include "platform/data/LoadContext.h"

namespace dt {

std::string DataError::Text() const { return file + ": " + (path.empty() ? "/" : path) + ": " + message; }

std::string LoadContext::Path() const {
    std::string p;
    for (const std::string& k : path_) p += "/" + k;
    return p;
}

void LoadContext::Defer(std::string objectPath, std::function<std::string(GameObject*)> resolve) {
    pending_.push_back({std::move(objectPath), Path(), std::move(resolve)});
}

void LoadContext::ResolveDeferred(const std::vector<GameObject*>& roots) {
    for (Pending& p : pending_) {
        GameObject* found = nullptr;
        size_t slash = p.objectPath.find('/');
        std::string head = p.objectPath.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string::npos) {
                found = r;
            } else if (Transform* t = r->transform().Find(p.objectPath.substr(slash + 1))) {
                found = &t->gameObject();
            }
            if (found) break;
        }
        if (!found) {
            Error(p.jsonPath, "no object at \"" + p.objectPath + "\"");
            continue;
        }
        std::string err = p.resolve(found);
        if (!err.empty()) Error(p.jsonPath, err);
    }
    pending_.clear();
}

}  // namespace dt
