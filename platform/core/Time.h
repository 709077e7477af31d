// The clock of the frame loop. Values are set by the engine at the start of
// each frame; game code only reads them.
#pragma once

#include <cstdint>

namespace dt {

class Time {
public:
    static float deltaTime() { return deltaTime_; }          // scaled seconds of this frame
    static float unscaledDeltaTime() { return unscaled_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static double time() { return time_; }                   // scaled seconds since the app started
    static double unscaledTime() { return unscaledTime_; }
    static float timeF() { return static_cast<float>(time_); }
    static uint64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class Engine;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaled_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline bool inFixedStep_ = false;
};

class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool multiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

private:
    static inline int targetFrameRate_ = 60;
    static inline bool multiTouch_ = true;
};

}  // namespace dt
