// The command line of dinothaw.
#pragma once

#include "platform/core/Engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dt {

class AutoPlayer;

struct Screenshot {
    double time = 0.0;
    std::string file;
};

// A picture of a moment of the autoplay bot's play (see AutoPlayer::Moments):
// delay seconds after the first time it comes.
struct MomentShot {
    std::string moment;
    double delay = 0.0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool validate = false;
    std::vector<std::string> validateFiles;
    bool exportSounds = false;
    std::string soundsFolder;  // "sounds FOLDER": every sound of the game as a WAV file there
    std::string dataDir;
    std::string assetsDir;
    uint64_t seed = 1;
    std::string scriptFile;
    std::string traceFile;
    double until = -1.0;  // seconds; below 0 runs until the script or the player quits
    std::string scene;    // first scene; empty: the first of scenes.json
    std::vector<Screenshot> screenshots;
    bool autoplay = false;  // the bot plays, through the pointer as a person would
    bool humanPlay = false; // with autoplay: with a person's reaction, aim and knowledge (--autoplay=human)
    int levels = 0;         // with autoplay: stop once this many levels are won; 0: see LevelsToPlay
    std::vector<MomentShot> momentShots;
    std::string soundFile;  // headless: the run's sound, mixed frame by frame, as a WAV file
    bool startUpTime = false;  // the window prints how long it took to its first frame

    // How many levels the bot plays before the run ends: --levels, else one
    // in a headless run without --until, else no end.
    int LevelsToPlay(bool headlessRun) const;
    // The bot these options ask for (only with autoplay).
    std::unique_ptr<AutoPlayer> MakeBot(bool headlessRun) const;
};

// The engine the options ask for, headless or with a window.
EngineConfig MakeEngineConfig(const Options& options, bool headless);
// Loads the first scene (--scene, else the first of the scene list); false,
// with a message on standard error, when it cannot.
bool LoadFirstScene(Engine& engine, const Options& options);

// Fills options from argv; on a bad, help or version command line returns
// false with the text to print in message and the exit code in exitCode
// (0 for help and version, 2 for a command line it cannot take).
bool ParseOptions(int argc, char** argv, Options& options, std::string& message, int& exitCode);
// ParseOptions for a main(): the text goes to standard output (help,
// version) or standard error (a command line it cannot take).
bool ParseOptionsOrSay(int argc, char** argv, Options& options, int& exitCode);

}  // namespace dt
