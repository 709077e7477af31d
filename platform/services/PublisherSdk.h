// The publisher's analytics SDK. It comes up a short while after the app
// starts, once per run of the app, and then takes the game's reports:
//
//     if (!PublisherSdk::IsInitialized())
//         PublisherSdk::OnInitialized().Add<&GameManager::OnInitialized>(this);
//     PublisherSdk::LevelStarted("7");
//
// Reports go to analytics.jsonl in the data folder (one JSON object a line)
// and to the trace as "report" events. A run of the app is the life of the
// process unless BeginRun starts a new one: tests start one per test, and
// several engines made within one run share its initialisation.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

#include <string_view>

namespace dt {

class PublisherSdk : public EngineSystem {
public:
    static bool IsInitialized();
    // Raised once per run, in the frame in which the SDK comes up.
    static Event& OnInitialized();

    static void GameplayStarted();
    static void LevelStarted(std::string_view level);
    static void LevelFailed();
    static void LevelCompleted();

    // A fresh run: not initialised, no subscribers, and initialisation due
    // initDelay seconds (of frames run) from now; 0 brings it up in the next frame.
    static void BeginRun(float initDelay = kDefaultInitDelay);
    static float initDelay();
    static constexpr float kDefaultInitDelay = 0.5f;
    static constexpr const char* kFileName = "analytics.jsonl";

    void BeginFrame() override;

private:
    static void Report(std::string_view kind, std::string_view level = {});
};

}  // namespace dt
