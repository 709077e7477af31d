/*
 * Switches the engine from one scene to another, either at once or through requests that wait for
 * PerformPendingLoad. A plain request is only a name in pending_, while background loads sit in
 * async_ and advance a step per call until their scene is built and may activate. Both routes end
 * in Activate, which hands the scene to the engine and then wakes its objects. Background loads go
 * first, so a pending name has the last word in a frame.
 */
#include "platform/data/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"

#include <nlohmann/json.hpp>

namespace dt {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

const std::vector<std::string>& SceneManager::sceneList() {
    if (listRead_) return list_;
    // Set before reading, so a missing or bad file is logged once and leaves the list empty
    // instead of being tried again on each call.
    listRead_ = true;
    std::string text, err;
    if (!Assets::ReadText("scenes.json", text, err)) {
        Log::Error("scenes.json: " + err);
        return list_;
    }
    try {
        auto doc = nlohmann::json::parse(text);
        for (auto& n : doc.at("scenes")) list_.push_back(n.get<std::string>());
    } catch (const std::exception& e) {
        Log::Error(std::string("scenes.json: /scenes: expected a list of scene names (") + e.what() + ")");
        // Drops names added before the bad entry, so indices do not refer to half a list.
        list_.clear();
    }
    return list_;
}

// Only the latest request counts: a second call before the load is performed replaces the first.
void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::LoadScene(int listIndex) {
    auto& list = sceneList();
    if (listIndex < 0 || listIndex >= static_cast<int>(list.size())) {
        Log::Error("no scene at index " + std::to_string(listIndex) + " of scenes.json");
        return;
    }
    pending_ = list[static_cast<size_t>(listIndex)];
}

void SceneManager::ReloadActiveScene() {
    if (!activeName_.empty()) pending_ = activeName_;
}

const std::string& SceneManager::activeSceneName() const { return activeName_; }

int SceneManager::activeSceneIndex() {
    auto& list = sceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == activeName_) return static_cast<int>(i);
    return -1;
}

static void LogErrors(const std::vector<DataError>& errors) {
    for (const DataError& e : errors) Log::Error(e.Text());
}

// The plain pointer is taken first because the move empties scene. Objects are woken after the
// engine has the new scene and activeName_ is set, so code that runs on waking sees both.
bool SceneManager::Activate(std::unique_ptr<Scene> scene) {
    Scene* s = scene.get();
    std::string name = s->name();
    activeName_ = name;
    engine_.ReplaceScene(std::move(scene));
    s->FinishConstruction(s->Roots());
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    std::vector<DataError> errors;
    auto scene = SceneLoader::LoadScene(name, FileOf(name), errors);
    // On failure the current scene and its name stay as they were.
    if (!scene) {
        LogErrors(errors);
        return false;
    }
    return Activate(std::move(scene));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = name;
    load->file_ = FileOf(name);
    std::string err;
    // The whole text is read here, and later frames only pace the progress. A failed load is
    // returned but not queued, so callers test failed() and not for null.
    if (!Assets::ReadText(load->file_, load->text_, err)) {
        Log::Error(load->file_ + ": " + err);
        load->failed_ = true;
        return load;
    }
    load->size_ = load->text_.size();
    async_.push_back(load);
    return load;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int listIndex) {
    auto& list = sceneList();
    if (listIndex < 0 || listIndex >= static_cast<int>(list.size())) {
        Log::Error("no scene at index " + std::to_string(listIndex) + " of scenes.json");
        auto failed = std::make_shared<AsyncSceneLoad>();
        failed->failed_ = true;
        return failed;
    }
    return LoadSceneAsync(list[static_cast<size_t>(listIndex)]);
}

// Reading is spread over frames by a fixed number of bytes, so that the
// progress a loading screen shows is the same on every run.
void SceneManager::Advance(AsyncSceneLoad& load) {
    if (!load.scene_) {
        // For 40000 bytes this gives 40000 / 16384 + 1 = 3 chunks and a step of 0.3, so the scene
        // is built on the third call. An empty file takes one.
        size_t chunks = load.size_ / kBytesPerFrame + 1;
        float step = 0.9f / static_cast<float>(chunks);
        load.progress_ = std::min(0.9f, load.progress_ + step);
        // The slack absorbs float rounding in the summed steps, which could otherwise cost an
        // extra frame.
        if (load.progress_ < 0.9f - 1e-6f) return;
        std::vector<DataError> errors;
        load.scene_ = SceneLoader::BuildScene(load.name_, load.file_, load.text_, errors);
        if (!load.scene_) {
            LogErrors(errors);
            load.failed_ = true;
            return;
        }
        load.progress_ = 0.9f;
    }
    // A load held back keeps its built scene_, so later calls skip the reading part and only look
    // at this flag again.
    if (!load.allowActivation) return;
    load.progress_ = 1.0f;
    load.done_ = true;
    Activate(std::move(load.scene_));
}

void SceneManager::PerformPendingLoad() {
    if (!async_.empty()) {
        // Works on a copy because activating a scene can run code that starts another background
        // load, and growing async_ would break the loop.
        auto loads = async_;
        for (auto& load : loads)
            if (!load->failed_ && !load->done_) Advance(*load);
        std::erase_if(async_, [](auto& l) { return l->failed_ || l->done_; });
    }
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    // A moved-from string has no certain content. Clearing it before the load also keeps any
    // request made while the new scene wakes, which then runs on the next call.
    pending_.clear();
    LoadSceneNow(name);
}

}  // namespace dt
