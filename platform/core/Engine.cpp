/*
 * Drives the frame loop and owns the live scene, the systems and the work that waits for a later
 * moment. Registrations gather factories in a sorted list, the constructor makes one system from
 * each, and Tick then calls the systems and the scene in a fixed order. Delayed destruction and a
 * pending scene load are handled at the end of the frame. Engines can nest: each remembers the one
 * that was current before it and puts it back when destroyed.
 */
#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsFolder.h"
#include "platform/data/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace dt {

namespace {
Engine* g_current = nullptr;

struct Factories {
    std::vector<std::pair<int, SystemRegistration::Factory>> list;
};
Factories& SystemFactories() {
    static Factories f;
    return f;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset, and the next choice is tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dinothaw";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dinothaw";
    return ".dinothaw";
}

// The app finds the folder (and refuses to start without one) before it
// makes the engine; tests and tools that leave it empty get the search's.
std::string DefaultAssetsDir() {
    AssetsSearch search = AssetsSearch::ForThisProcess("");
    AssetsFolder folder = FindAssetsFolder(search);
    return folder.found() ? folder.path : search.sourceTree;
}
}  // namespace

SystemRegistration::SystemRegistration(int order, Factory factory) {
    auto& list = SystemFactories().list;
    list.emplace_back(order, factory);
    // Sorting after each registration keeps the list ready for any engine made later. The stable
    // sort leaves equal orders in registration order: 10, 5, 10 becomes 5, first 10, second 10.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), previous_(g_current) {
    if (config_.assetsDir.empty()) config_.assetsDir = DefaultAssetsDir();
    if (config_.dataDir.empty()) config_.dataDir = DefaultDataDir();
    // Set before the systems are made, so that a factory can already call Current().
    g_current = this;
    Log::SetConsoleEnabled(!config_.quiet);
    logSink_ = Log::AddSink([](LogLevel level, std::string_view text) {
        Trace::Event("log").Str("level", Log::LevelName(level)).Str("text", text).Emit();
    });
    Random::Seed(config_.seed);
    // The clock is static and outlives an engine, so a new one must start it from zero.
    Time::deltaTime_ = Time::unscaled_ = 0.0f;
    Time::time_ = Time::unscaledTime_ = 0.0;
    Time::frameCount_ = 0;
    Time::timeScale_ = 1.0f;
    Application::SetTargetFrameRate(60);
    Application::SetMultiTouchEnabled(true);
    sceneManager_ = std::make_unique<SceneManager>(*this);
    // Comes last because factories receive this engine and may use its settings, clock and scene
    // manager.
    for (auto& [order, factory] : SystemFactories().list) systems_.push_back(factory(*this));
}

Engine::~Engine() {
    // Ends the scene while the systems still exist. The current engine is restored only at the
    // very end, so destructors run by the steps before it can still reach this one.
    Shutdown();
    systems_.clear();
    Assets::Clear();
    templates_.DestroyAll();
    Log::RemoveSink(logSink_);
    g_current = previous_;
}

void Engine::Shutdown() {
    // Makes a second call harmless, since the destructor calls this even after an explicit
    // shutdown.
    if (shutDown_) return;
    shutDown_ = true;
    if (scene_) {
        for (auto& s : systems_) s->SceneUnloading(*scene_);
        scene_.reset();
    }
    sequences_.Clear();
    for (auto& s : systems_) s->Shutdown();
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

Scene& Engine::NewEmptyScene(const std::string& name) {
    ReplaceScene(std::make_unique<Scene>(name));
    return *scene_;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
    if (scene_) {
        // Systems hear of the unloading first, while the scene's objects can still be looked at.
        for (auto& s : systems_) s->SceneUnloading(*scene_);
        scene_.reset();  // destroys every object, component and their sequences
    }
    // Sequences and delayed destructions belong to the old scene and must not carry over into the
    // new one.
    sequences_.Clear();
    delayed_.clear();
    scene_ = std::move(scene);
    if (scene_) {
        Trace::Event("scene").Str("name", scene_->name()).Emit();
        for (auto& s : systems_) s->SceneLoaded(*scene_);
    }
}

void Engine::DestroyLater(GameObject& object, float delay) {
    // A negative delay counts as zero. The due time is compared with the scaled clock, so a time
    // scale of 0 holds the countdown.
    delayed_.push_back({Ref<GameObject>(&object), Time::time() + std::max(0.0f, delay)});
}

void Engine::Tick(float dt) {
    Time::frameCount_++;
    Time::unscaled_ = dt;
    // Only the scaled pair follows the time scale: a frame of 0.02 s at scale 0.5 advances time_
    // by 0.01 and unscaledTime_ by 0.02.
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::unscaledTime_ += dt;
    Time::time_ += Time::deltaTime_;

    for (auto& s : systems_) s->BeginFrame();
    if (scene_) {
        scene_->RunPendingStarts();
        RunFixedSteps();
        scene_->Update();
    }
    sequences_.ResumeDue(Time::frameCount_, Time::time_);
    for (auto& s : systems_) s->Animate(Time::deltaTime_);
    if (scene_) scene_->LateUpdate();
    for (auto& s : systems_) s->Render();
    EndOfFrame();
    for (auto& s : systems_) s->EndFrame();
}

void Engine::RunFixedSteps() {
    const double step = Time::fixedDeltaTime_;
    accumulator_ += Time::deltaTime_;
    int steps = 0;
    // Runs whole steps and carries the rest over: with a step of 0.02, a frame of 0.05 s runs two
    // and leaves 0.01. The small tolerance keeps rounding from putting off a step that is just
    // due.
    while (accumulator_ + 1e-9 >= step && steps < 8) {
        Time::inFixedStep_ = true;
        scene_->FixedUpdate();
        for (auto& s : systems_) s->FixedStep(static_cast<float>(step));
        Time::inFixedStep_ = false;
        accumulator_ -= step;
        ++steps;
    }
    // A frame of 0.5 s runs eight steps of 0.02, and the 0.34 left is cut to 0.02, so later frames
    // don't have to catch up.
    if (steps == 8) accumulator_ = std::min(accumulator_, step);  // drop what a long stall left over
}

void Engine::EndOfFrame() {
    if (!delayed_.empty()) {
        // An object destroyed by other means reads as null here and is skipped; the erase below
        // drops its entry even if its time has not come.
        for (auto& d : delayed_)
            if (d.when <= Time::time_ + 1e-7)
                if (GameObject* o = d.object.Get()) o->scene().Destroy(*o);
        std::erase_if(delayed_, [](const Delayed& d) { return d.when <= Time::time_ + 1e-7 || !d.object; });
    }
    if (scene_) scene_->FlushDestroyed();
    // Follows the flush because a load can replace the scene and free everything in it.
    sceneManager_->PerformPendingLoad();
}

// ---- game-facing calls ----------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene* s = Engine::Current().activeScene();
    return s ? s->Copy(original, parent) : nullptr;
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    Scene* s = Engine::Current().activeScene();
    if (!s) return nullptr;
    // The copy is left unfinished until it has been placed, so its lifecycle begins at the
    // requested position and not at the original's.
    GameObject* copy = s->Copy(original, parent, false);
    copy->transform().SetPositionAndRotation(position, rotation);
    s->FinishConstruction(*copy);
    return copy;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0)
        Engine::Current().DestroyLater(*object, delay);
    else
        object->scene().Destroy(*object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().scene().Destroy(*component);
}

}  // namespace dt
