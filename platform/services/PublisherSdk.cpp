/*
 * Counts frame time from the start of a run and, once the delay has passed, marks the SDK as up
 * and raises its event. From then on a report goes first to the trace and then, as one JSON line,
 * to a file. The state is a single object shared by the static calls and by whichever engine is
 * running frames, so a later engine carries on the same clock unless BeginRun resets it.
 */
#include "platform/services/PublisherSdk.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dt {

namespace {
const SystemRegistration kRegistration(110, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<PublisherSdk>();
});

// The state of the current run of the app; it outlives engines on purpose.
struct Run {
    bool initialized = false;
    double clock = 0.0;  // seconds of frames run since the run began; reports carry it
    float delay = PublisherSdk::kDefaultInitDelay;
    bool writeErrorReported = false;
    Event onInitialized;
};

Run& CurrentRun() {
    static Run run;
    return run;
}

// Appends to a regular file of the data folder; a link there is not followed.
bool AppendToFile(const std::string& path, const std::string& text, std::string& error) {
    // O_NONBLOCK keeps a FIFO without a reader from stalling the frame: the open fails instead.
    // O_APPEND puts each write at the file's current end.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = path + ": not a regular file";
    // write may take only part of the text: if 30 of 50 bytes go in, the next turn sends the other
    // 20.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}
}  // namespace

bool PublisherSdk::IsInitialized() { return CurrentRun().initialized; }
Event& PublisherSdk::OnInitialized() { return CurrentRun().onInitialized; }
float PublisherSdk::initDelay() { return CurrentRun().delay; }

void PublisherSdk::BeginRun(float delay) {
    Run& run = CurrentRun();
    run.initialized = false;
    run.clock = 0.0;
    // A negative delay counts as 0.
    run.delay = delay < 0 ? 0 : delay;
    run.writeErrorReported = false;
    run.onInitialized.Clear();
}

void PublisherSdk::BeginFrame() {
    Run& run = CurrentRun();
    run.clock += Time::unscaledDeltaTime();
    // The small margin lets a sum of frame times that rounding leaves a hair under the delay still
    // count as reaching it.
    if (run.initialized || run.clock + 1e-9 < run.delay) return;
    // Set before the event is raised, so that a subscriber can report at once without being
    // dropped.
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
    // Closes the object opened above: a clock of 1.5 gives ,"time":1.500} and the newline that
    // ends the record.
    std::snprintf(time, sizeof time, ",\"time\":%.3f}\n", run.clock);
    text += time;

    std::string path = DataFolder::Path() + "/" + kFileName;
    std::string error;
    bool written = AppendToFile(path, text, error);
    if (written) {
        run.writeErrorReported = false;
    } else if (!run.writeErrorReported) {
        run.writeErrorReported = true;  // once until a write works again
        Log::Error("analytics report not written: " + error);
    }
}

}  // namespace dt
