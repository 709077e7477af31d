/*
 * Opens the script and the trace before there is an engine, then loads the scene, settles how long
 * to run and ticks frame by frame. The exit code tells what stopped it: 2 for a script or trace
 * that cannot be opened, 1 for a scene that does not load or a bot out of time, 3 for sound that
 * cannot be recorded.
 */
#include "app/HeadlessRunner.h"

#include "app/TraceFile.h"
#include "app/autoplay/AutoPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Script.h"
#include "platform/services/PublisherSdk.h"

#include <cstdio>
#include <memory>

namespace dt {

HeadlessRunner::HeadlessRunner(Options options) : options_(std::move(options)) {}

int HeadlessRunner::Run() {
    Script script;
    if (!options_.scriptFile.empty()) {
        std::string error;
        if (!script.Load(options_.scriptFile, error)) {
            std::fprintf(stderr, "dinothaw: %s\n", error.c_str());
            return 2;
        }
    }
    TraceFile trace;
    if (std::string error; !trace.Open(options_.traceFile, error)) {
        std::fprintf(stderr, "dinothaw: %s\n", error.c_str());
        return 2;
    }

    int code = 0;
    PublisherSdk::BeginRun();  // one run of the runner is one run of the app
    {
        // Declared after the trace and in a block of its own, so the engine is gone before the
        // trace closes.
        Engine engine(MakeEngineConfig(options_, true));
        Screen::SetSize(1080, 1920);
        std::string soundError;
        if (!LoadFirstScene(engine, options_)) {
            code = 1;
        } else if (!options_.soundFile.empty() && !Audio::Current()->RecordTo(options_.soundFile, soundError)) {
            std::fprintf(stderr, "dinothaw: cannot record the sound: %s\n", soundError.c_str());
            code = 3;
        } else {
            AutoPlayer* bot = nullptr;
            const int levels = options_.LevelsToPlay(true);
            if (options_.autoplay) {
                auto system = options_.MakeBot(true);
                bot = system.get();
                engine.AddSystem(std::move(system));
            }
            for (auto& f : onStart) f(engine);
            double until = kDefaultUntil;
            // The first that applies wins: --until, the script, the bot, the default. A script
            // whose last action is at 4.5 s runs to 5.5 s, leaving a second to see its effect.
            if (options_.until >= 0)
                until = options_.until;
            else if (!options_.scriptFile.empty())
                until = (script.actions().empty() ? 0.0 : script.actions().back().t) + 1.0;
            else if (bot)
                until = levels * kLevelTimeLimit;
            for (uint64_t frame = 1;; ++frame) {
                // Worked out from the frame's number, so rounding errors do not add up. The small
                // margin keeps a frame that lands on the end: until 10, frame 600 runs and 601
                // does not.
                double frameTime = static_cast<double>(frame) / 60.0;
                if (frameTime > until + 1e-9 || (bot && bot->finished())) break;
                // Input goes in before the tick, so the frame due at that time sees it; a quit
                // ends the run without that frame.
                script.ApplyDue(frameTime);
                if (script.quitRequested()) break;
                engine.Tick(kFrameTime);
                for (auto& f : afterFrame) f(engine);
            }
            // Running out of time is a failure only under the bot's own limit; --until or a script
            // may rightly end the run mid-level.
            if (bot && options_.until < 0 && options_.scriptFile.empty() && !bot->finished()) {
                std::fprintf(stderr, "dinothaw: autoplay did not win %d level(s) in %.0f s of play\n", levels, until);
                code = 1;
            }
        }
        engine.Shutdown();
    }
    return code;
}

}  // namespace dt
