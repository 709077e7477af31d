// Loading scenes by name from the app's scene list (assets/scenes.json).
// Loads happen at the end of the frame that asks for them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dt {

class Engine;
class Scene;

// A scene read over several frames while the current one keeps running.
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }  // rises to 0.9 while reading, 1 when active
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_, file_, text_;
    size_t size_ = 0;
    std::unique_ptr<Scene> scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Names in the order of assets/scenes.json.
    const std::vector<std::string>& sceneList();
    static std::string FileOf(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

    // Replaces the whole scene at the end of this frame.
    void LoadScene(const std::string& name);
    void LoadScene(int listIndex);
    void ReloadActiveScene();
    // Loads at once (outside the frame loop): start-up and tests. False on bad data.
    bool LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const;
    int activeSceneIndex();

    // Reads the scene in the background; it replaces the current one once
    // read and allowed to activate.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int listIndex);

    // Called by the engine at the end of every frame.
    void PerformPendingLoad();

    // Bytes of a background load read per frame.
    static constexpr size_t kBytesPerFrame = 16 * 1024;

private:
    bool Activate(std::unique_ptr<Scene> scene);
    void Advance(AsyncSceneLoad& load);

    Engine& engine_;
    std::vector<std::string> list_;
    bool listRead_ = false;
    std::string pending_;
    std::string activeName_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
};

}  // namespace dt
