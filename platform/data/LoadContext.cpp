/*
 * Keeps the JSON path of the value being read as one string that Push lengthens and Pop cuts back,
 * so each Pop needs an earlier Push. Defer stores a copy of the current path with the callback,
 * because the path has moved on by the time ResolveDeferred runs and a failed reference must still
 * be reported where it was read.
 */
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

void LoadContext::Defer(std::string_view objectPath, std::function<std::string(GameObject*)> resolve) {
    pending_.push_back({objectPath, pendingJsonPaths_.size(), path_.size(), std::move(resolve)});
    pendingJsonPaths_ += path_;
}

void LoadContext::ResolveDeferred(const std::vector<GameObject*>& roots) {
    for (Pending& p : pending_) {
        GameObject* found = nullptr;
        // For "Canvas/HomePanel" head is "Canvas" and Find gets "HomePanel"; with no slash head is
        // the whole path.
        const size_t slash = p.objectPath.find('/');
        const std::string_view head = p.objectPath.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string_view::npos) {
                found = r;
            } else if (Transform* t = r->transform().Find(p.objectPath.substr(slash + 1))) {
                found = &t->gameObject();
            }
            // Roots may share a name: one that lacks the child is passed over and the next is
            // tried.
            if (found) break;
        }
        const std::string_view jsonPath = std::string_view(pendingJsonPaths_).substr(p.jsonPathStart, p.jsonPathLength);
        if (!found) {
            Error(std::string(jsonPath), "no object at \"" + std::string(p.objectPath) + "\"");
            continue;
        }
        std::string err = p.resolve(found);
        if (!err.empty()) Error(std::string(jsonPath), err);
    }
    pending_.clear();
    pendingJsonPaths_.clear();
}

}  // namespace dt
