#include "platform/services/PublisherSdk.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/DataFolder.h"

#include <cstdio>
#include <fstream>

namespace dt {

namespace {
const SystemRegistration kRegistration(110, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<PublisherSdk>();
});

// The state of the current run of the app; it outlives engines on purpose.
struct Run {
    bool initialized = false;
    double clock = 0.0;  // seconds of frames run since the run began
    float delay = PublisherSdk::kDefaultInitDelay;
    bool writeErrorReported = false;
    Event onInitialized;
};

Run& CurrentRun() {
    static Run run;
    return run;
}
}  // namespace

bool PublisherSdk::IsInitialized() { return CurrentRun().initialized; }
Event& PublisherSdk::OnInitialized() { return CurrentRun().onInitialized; }
float PublisherSdk::initDelay() { return CurrentRun().delay; }

void PublisherSdk::BeginRun(float delay) {
    Run& run = CurrentRun();
    run.initialized = false;
    run.clock = 0.0;
    run.delay = delay < 0 ? 0 : delay;
    run.writeErrorReported = false;
    run.onInitialized.Clear();
}

void PublisherSdk::BeginFrame() {
    Run& run = CurrentRun();
    if (run.initialized) return;
    run.clock += Time::unscaledDeltaTime();
    if (run.clock + 1e-9 < run.delay) return;
    run.initialized = true;
    Trace::Event("sdk").Str("state", "initialized").Emit();
    run.onInitialized.Invoke();
}

void PublisherSdk::GameplayStarted() { Report("gameplay_started"); }
void PublisherSdk::LevelStarted(std::string_view level) { Report("level_started", level); }
void PublisherSdk::LevelFailed() { Report("level_failed"); }
void PublisherSdk::LevelCompleted() { Report("level_completed"); }

// Reports made before the SDK is up are dropped, as the publisher's SDK does.
void PublisherSdk::Report(std::string_view kind, std::string_view level) {
    Run& run = CurrentRun();
    if (!run.initialized) return;
    auto line = Trace::Event("report").Str("kind", kind);
    if (!level.empty()) line.Str("level", level);
    line.Emit();

    std::string text = "{\"kind\":";
    Trace::AppendEscaped(text, kind);
    if (!level.empty()) {
        text += ",\"level\":";
        Trace::AppendEscaped(text, level);
    }
    char time[48];
    std::snprintf(time, sizeof time, ",\"time\":%.3f}\n", run.clock);
    text += time;

    std::string path = DataFolder::Path() + "/" + kFileName;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (out) {
        run.writeErrorReported = false;
    } else if (!run.writeErrorReported) {
        run.writeErrorReported = true;  // once until a write works again
        Log::Error("analytics report not written to " + path);
    }
}

}  // namespace dt
