#include "platform/data/LoadContext.h"

#include <charconv>

namespace dt {

std::string DataError::Text() const { return file + ": " + (path.empty() ? "/" : path) + ": " + message; }

void LoadContext::Push(const std::string& key) {
    marks_.push_back(path_.size());
    path_ += '/';
    path_ += key;
}

void LoadContext::Push(size_t index) {
    marks_.push_back(path_.size());
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path_ += '/';
    path_.append(digits, end);
}

void LoadContext::Pop() {
    path_.resize(marks_.back());
    marks_.pop_back();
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
