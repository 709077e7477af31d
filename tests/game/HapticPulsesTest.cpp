// Haptic pulses: how many, how far apart, the patterns and devices without haptics.
#include "game/feel/HapticFeedback.h"
#include "platform/services/Haptics.h"
#include "tests/support/GameRun.h"

#include <cstdlib>

using namespace dt;

// Calls the haptic component once per table row in a freshly started game and counts the pulses
// that reach the trace, sorted by kind. Delays are checked by the time of the last light pulse.
// The device's support is set after the start and before the call.
class HapticPulses : public test::GameRun {
protected:
    HapticFeedback& Taptic() {
        StartGame();
        RunUntil(0.1);
        return *HapticFeedback::Instance();
    }
};

TEST_F(HapticPulses, CountsDelaysPatternsAndUnsupportedDevices) {
    struct Case {
        const char* what;
        bool supported;
        // These lambdas capture nothing, so each converts to a plain function pointer.
        void (*call)(HapticFeedback&);
        // The number of pulses expected of each kind. Five light ones 0.1 s apart have four gaps,
        // so the last comes at 0.4 s.
        int light, medium, success, failure;
        double lastLight;  // time of the last light pulse after the call, or -1
    } cases[] = {
        {"one medium", true, [](HapticFeedback& t) { t.Impact(HapticTypes::MediumImpact, 0, 1); }, 0, 1, 0, 0, -1},
        {"count 0 plays nothing", true, [](HapticFeedback& t) { t.Impact(HapticTypes::MediumImpact, 0.2f, 0); }, 0, 0, 0, 0, -1},
        {"success once", true, [](HapticFeedback& t) { t.Impact(HapticTypes::Success, 0, 1); }, 0, 0, 1, 0, -1},
        {"success pattern: five light, 0.1 s apart", true, [](HapticFeedback& t) { t.ImpactPattern(HapticTypes::Success); }, 5, 0, 0, 0, 0.4},
        {"failure pattern", true, [](HapticFeedback& t) { t.ImpactPattern(HapticTypes::Failure); }, 0, 0, 0, 1, -1},
        {"heavy pattern: nothing", true, [](HapticFeedback& t) { t.ImpactPattern(HapticTypes::HeavyImpact); }, 0, 0, 0, 0, -1},
        {"outside the kinds: light", true, [](HapticFeedback& t) { t.Impact(static_cast<HapticTypes>(9), 0, 1); }, 1, 0, 0, 0, 0.0},
        {"unsupported device: nothing", false, [](HapticFeedback& t) { t.Impact(HapticTypes::MediumImpact, 0, 3); }, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        HapticFeedback& t = Taptic();
        Haptics::SetSupported(c.supported);
        // Taken after the start-up, so that nothing traced before the call is counted.
        size_t before = trace().size();
        // Must equal the time that Taptic runs to, because pulse times are measured from it.
        double start = 0.1;
        c.call(t);
        RunUntil(1.0);
        int light = 0, medium = 0, success = 0, failure = 0;
        double lastLight = -1;
        for (size_t i = before; i < trace().size(); ++i) {
            const std::string& line = trace()[i];
            if (line.find(R"("ev":"haptic")") == std::string::npos) continue;
            if (line.find("LightImpact") != std::string::npos) {
                ++light;
                // The time is the number that begins five characters into the line; atof stops at
                // the first character that cannot belong to it. Each light pulse overwrites the
                // last, so the latest remains.
                lastLight = std::atof(line.c_str() + 5) - start;
            }
            medium += line.find("MediumImpact") != std::string::npos;
            // The quotes make the search match the whole value and not part of a longer word.
            success += line.find("\"Success\"") != std::string::npos;
            failure += line.find("\"Failure\"") != std::string::npos;
        }
        EXPECT_EQ(light, c.light) << c.what;
        EXPECT_EQ(medium, c.medium) << c.what;
        EXPECT_EQ(success, c.success) << c.what;
        EXPECT_EQ(failure, c.failure) << c.what;
        // Rows with -1 expect no light pulse and so have no time to compare.
        if (c.lastLight >= 0) {
            EXPECT_NEAR(lastLight, c.lastLight, 0.02) << c.what;
        }
    }
}
