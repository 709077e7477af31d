// The frame loop: one Tick is one frame, in the engine's fixed order.
//
//   read input · Start on new components (until none is pending) ·
//   fixed steps of 0.02 s (FixedUpdate, physics, contacts; at most 8) ·
//   Update · due timed sequences · animation · LateUpdate · render ·
//   end-of-frame destruction · pending scene load · end of frame
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace dt {

class Engine;
class SceneManager;

struct EngineConfig {
    std::string assetsDir;  // empty: the assets folder this build was made from
    std::string dataDir;    // empty: $XDG_DATA_HOME/dinothaw, else ~/.local/share/dinothaw
    uint64_t seed = 1;
    bool headless = true;
    bool quiet = false;     // no log on standard error
};

// A module of the engine that takes part in the frame (physics, animation,
// input, drawing, preferences). Modules register a factory; every engine
// makes one of each.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloading(Scene&) {}
    virtual void SceneLoaded(Scene&) {}
    virtual void Shutdown() {}
};

struct SystemRegistration {
    using Factory = std::unique_ptr<EngineSystem> (*)(Engine&);
    SystemRegistration(int order, Factory factory);
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Tick(float dt);

    const EngineConfig& config() const { return config_; }
    const std::string& assetsDir() const { return config_.assetsDir; }
    const std::string& dataDir() const { return config_.dataDir; }

    Scene* activeScene() const { return scene_.get(); }
    Scene& templates() { return templates_; }
    SequenceScheduler& sequences() { return sequences_; }
    SceneManager& scenes() { return *sceneManager_; }

    // An empty live scene, for tests and tools that build objects in code.
    Scene& NewEmptyScene(const std::string& name = "Untitled");

    void DestroyLater(GameObject& object, float delay);

    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    // Used by the scene manager when it swaps scenes at the end of a frame.
    void ReplaceScene(std::unique_ptr<Scene> scene);
    void Shutdown();

private:
    void RunFixedSteps();
    void EndOfFrame();

    EngineConfig config_;
    SequenceScheduler sequences_;
    Scene templates_{"templates", false};
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    struct Delayed {
        Ref<GameObject> object;
        double when;
    };
    std::vector<Delayed> delayed_;
    double accumulator_ = 0.0;
    int logSink_ = 0;
    Engine* previous_ = nullptr;
    bool shutDown_ = false;
};

// The calls that game code makes on the running engine.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Scene* s = Engine::Current().activeScene();
    return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace dt
