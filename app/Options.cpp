/*
 * Turns the command line into Options and Options into what the runners need: an engine
 * configuration, a bot, a first scene. CLI11 writes plain values straight into the options, while
 * the screenshot and autoplay texts are kept aside and checked once the parse succeeds. What
 * cannot be taken goes through Refuse, so it ends with the same wording and exit code.
 */
#include "app/Options.h"

#include "platform/data/SceneManager.h"

#include <cstdio>

#include "app/autoplay/AutoPlayer.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dt {

namespace {
bool ParseScreenshot(const std::string& text, Screenshot& shot) {
    // The first '=' splits the text, so the file's name may hold others. Nothing before it or
    // nothing after it is refused.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
    try {
        size_t used = 0;
        shot.time = std::stod(text.substr(0, eq), &used);
        // The number must fill the whole part before '=': "2.5=a.png" uses 3 characters of 3 and
        // passes, "2.5s=a.png" uses 3 of 4 and does not. Text that is no number makes stod throw.
        if (used != eq || shot.time < 0) return false;
    } catch (...) {
        return false;
    }
    shot.file = text.substr(eq + 1);
    return true;
}

// MOMENT=FILE or MOMENT+SECONDS=FILE.
bool ParseMomentShot(const std::string& text, MomentShot& shot) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
    std::string when = text.substr(0, eq);
    size_t plus = when.find('+');
    // Without a plus, substr takes the whole text and the delay stays 0.
    shot.moment = when.substr(0, plus);
    if (plus != std::string::npos) {
        try {
            size_t used = 0;
            shot.delay = std::stod(when.substr(plus + 1), &used);
            // For "M+1.5" the plus is at 1 of 5 characters, so the number must use 5 - 1 - 1 = 3.
            if (used != when.size() - plus - 1 || shot.delay < 0) return false;
        } catch (...) {
            return false;
        }
    }
    // A moment the bot does not know is refused here, before the game starts.
    const auto& moments = AutoPlayer::Moments();
    if (std::find(moments.begin(), moments.end(), shot.moment) == moments.end()) return false;
    shot.file = text.substr(eq + 1);
    return true;
}

// A command line the game cannot take: the reason, a pointer to the help,
// and exit code 2, whoever found the fault.
bool Refuse(const std::string& reason, std::string& message, int& exitCode) {
    // Returns false whatever the reason, so a caller can return its result directly.
    message = "dinothaw: " + reason + "\nRun 'dinothaw --help' for the options.";
    exitCode = 2;
    return false;
}

// A number of at least min; the refusal names what was expected rather than
// the whole range of a double.
CLI::Validator AtLeast(double min, const std::string& expected) {
    // An empty string from the check means the value is accepted; other text is the error CLI11
    // reports.
    return CLI::Validator(
        [min, expected](std::string& text) -> std::string {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            // The first two tests refuse empty text and trailing characters such as "5s"; isfinite
            // refuses "inf" and "nan", which strtod reads as numbers.
            if (end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= min) return {};
            return "expected " + expected + ", got " + text;
        },
        "");
}

// Shared by the help and the refusal, so both follow the bot's own list.
std::string MomentList() {
    std::string list;
    for (const std::string& m : AutoPlayer::Moments()) list += (list.empty() ? "" : ", ") + m;
    return list;
}
}  // namespace

int Options::LevelsToPlay(bool headlessRun) const {
    if (levels > 0) return levels;
    // A script counts like --until here: it sets its own end, so the bot gets no limit of levels.
    return headlessRun && until < 0 && scriptFile.empty() ? 1 : 0;
}

std::unique_ptr<AutoPlayer> Options::MakeBot(bool headlessRun) const {
    // The bot takes the same seed as the engine, so one --seed covers both.
    return std::make_unique<AutoPlayer>(LevelsToPlay(headlessRun),
                                        humanPlay ? AutoPlayer::Skill::Human : AutoPlayer::Skill::Perfect, seed);
}

EngineConfig MakeEngineConfig(const Options& options, bool headless) {
    EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.headless = headless;
    return config;
}

bool LoadFirstScene(Engine& engine, const Options& options) {
    auto& scenes = engine.scenes();
    std::string first = options.scene;
    // With no --scene and an empty list the name stays empty, and the load is not tried.
    if (first.empty() && !scenes.sceneList().empty()) first = scenes.sceneList().front();
    if (!first.empty() && scenes.LoadSceneNow(first)) return true;
    std::fprintf(stderr, "dinothaw: cannot load the first scene \"%s\"\n", first.c_str());
    return false;
}

// The options are bound by reference: those not given keep their defaults, and after a false
// return some may already be filled in.
bool ParseOptions(int argc, char** argv, Options& o, std::string& message, int& exitCode) {
    CLI::App app{"Dino Thaw: dig the ice, build the wall, free the dinosaur."};
    app.set_version_flag("--version", "dinothaw 0.1");
    app.add_flag("--headless", o.headless, "Run without a window: fixed 1/60 s frames, scripted input");
    app.add_option("--data-dir", o.dataDir, "Folder of the saved progress");
    app.add_option("--assets", o.assetsDir, "Folder of the game's data");
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--script", o.scriptFile, "JSON-lines input script (headless)")->check(CLI::ExistingFile);
    app.add_option("--trace", o.traceFile, "Write the JSON-lines trace here");
    app.add_option("--until", o.until, "Stop after this many seconds of game time")->check(AtLeast(0, "0 or more seconds"));
    app.add_option("--sound-file", o.soundFile, "FILE.wav: record what the player hears (headless)");
    app.add_option("--scene", o.scene, "Start in this scene instead of the first of the list");
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots, "T=FILE.png: write what the player sees at time T (repeatable)");
    std::string autoplay;
    // A bare --autoplay stores "perfect", --autoplay=human stores "human", and leaving it out
    // keeps the text empty, which means no bot.
    app.add_flag("--autoplay{perfect}", autoplay,
                 "The bot plays: digs, builds the wall, rides the dinosaur, level after level; "
                 "--autoplay=human plays with a person's reaction time, aim and knowledge");
    app.add_option("--levels", o.levels, "With --autoplay: stop once N levels are won (headless default 1)")
        ->check(AtLeast(1, "1 or more levels"));
    std::vector<std::string> momentShots;
    app.add_option("--screenshot-on", momentShots,
                   "MOMENT[+S]=FILE.png: with --autoplay, write what the player sees S seconds after the bot's "
                   "first MOMENT (" +
                       MomentList() + "; repeatable)");
    app.add_flag("--start-up-time", o.startUpTime,
                 "In the window: print how long the game took from its start to the first frame shown");
    CLI::App* validate = app.add_subcommand("validate", "Check scene, template and level files; non-zero on errors");
    validate->add_option("files", o.validateFiles, "Files to check")->required();
    // Lets the main options follow the subcommand, as in "validate a.json --assets DIR".
    validate->fallthrough();
    CLI::App* sounds = app.add_subcommand("sounds", "Write every sound of the game as FOLDER/NAME.wav");
    sounds->add_option("folder", o.soundsFolder, "Folder to write to")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        // Must come before ParseError, its base class, which would otherwise catch it and answer
        // with the help.
        exitCode = 0;
        message = e.what();
        return false;
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a call for help as an error with code 0; other codes are real refusals.
        if (e.get_exit_code() != 0) return Refuse(e.what(), message, exitCode);
        exitCode = 0;
        message = app.help();
        return false;
    }
    for (const std::string& s : shots) {
        Screenshot shot;
        if (!ParseScreenshot(s, shot)) {
            return Refuse("--screenshot: expected T=FILE.png with T in seconds, got \"" + s + "\"", message, exitCode);
        }
        o.screenshots.push_back(shot);
    }
    for (const std::string& s : momentShots) {
        MomentShot shot;
        if (!ParseMomentShot(s, shot)) {
            return Refuse("--screenshot-on: expected MOMENT=FILE.png or MOMENT+SECONDS=FILE.png with MOMENT one of " +
                              MomentList() + ", got \"" + s + "\"",
                          message, exitCode);
        }
        o.momentShots.push_back(shot);
    }
    if (!autoplay.empty() && autoplay != "perfect" && autoplay != "human")
        return Refuse("--autoplay: expected perfect or human, got \"" + autoplay + "\"", message, exitCode);
    o.autoplay = !autoplay.empty();
    o.humanPlay = autoplay == "human";
    // Without the bot no moment would ever come, so the pictures would silently be missing.
    if (!o.momentShots.empty() && !o.autoplay) return Refuse("--screenshot-on needs --autoplay", message, exitCode);
    // The subcommands leave only these flags and their arguments; running them is up to the
    // caller.
    o.validate = validate->parsed();
    o.exportSounds = sounds->parsed();
    return true;
}

bool ParseOptionsOrSay(int argc, char** argv, Options& options, int& exitCode) {
    std::string message;
    if (ParseOptions(argc, argv, options, message, exitCode)) return true;
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
    return false;
}

}  // namespace dt
