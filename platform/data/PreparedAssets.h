// Assets made ahead on worker threads while the main thread builds a scene:
// a picture decoded, a shape painted. A module that can make a kind of asset
// off the main thread registers a preparer; the scene prefetch offers every
// preparer the names that a scene's files hold and runs what they take on its
// workers. The asset's load, still on the main thread and in the same order,
// then asks Take: work that is running is waited for, work that has not
// started yet is left undone (the load does it itself, as without it), and
// what was made carries its input, which the load compares with what it
// reads now before it uses the result. Results not taken are forgotten with
// the engine (Assets::Clear).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace dt {

class PreparedAssets {
public:
    struct Preparer {
        const char* kind;  // AssetTraits<T>::kind of what it makes
        // Whether it makes the asset of this name; doc is the file's parsed
        // document for a .json name, else null.
        bool (*wants)(const std::string& name, const nlohmann::json* doc);
        // On a worker: the asset (file is the name's full path); null when it
        // cannot, which the load then finds out and reports itself.
        std::shared_ptr<void> (*make)(const std::string& name, const std::string& file, const nlohmann::json* doc);
    };
    static void Register(const Preparer& preparer);
    static const std::vector<Preparer>& Preparers();

    class Work;
    // From any thread: the work of making kind:name ahead, or null when the
    // asset was asked for (Take) or offered before.
    static std::shared_ptr<Work> Offer(const Preparer& preparer, const std::string& name);
    // On a worker: makes it, unless the main thread has taken the work back.
    static void Run(Work& work, const std::string& file, std::shared_ptr<const nlohmann::json> doc);
    // Whether name was offered or asked for already (by any kind): nothing
    // new to make ahead for it.
    static bool Seen(const std::string& name);

    // On the main thread, at the asset's load: what was made ahead for
    // kind:name, waiting for it while it is being made; null when nothing was
    // or it had not started.
    template <class T>
    static std::shared_ptr<T> Take(const char* kind, const std::string& name) {
        return std::static_pointer_cast<T>(TakeAny(kind, name));
    }
    static void Forget();

private:
    static std::shared_ptr<void> TakeAny(const char* kind, const std::string& name);
};

}  // namespace dt
