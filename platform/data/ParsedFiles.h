// JSON files parsed before, by asset path, with the text they came from, so
// that a load parses a file again only when its text has changed: every level
// reloads the play scene, and the scene prefetch parses what a scene names on
// worker threads while the scene builds. Only valid documents are kept; a
// load that finds none parses the text itself, with its own error messages.
// Safe to use from any thread; forgotten when the engine ends (Assets::Clear).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace dt {

class ParsedFiles {
public:
    // The document kept for file, when it was parsed from this very text. A
    // parse of the file that a worker has begun is waited for; one expected
    // but not begun yet is left to the caller, which parses the text itself.
    static std::shared_ptr<const nlohmann::json> Find(const std::string& file, const std::string& text);
    // Whether some text of file was parsed and kept.
    static bool Contains(const std::string& file);
    // The document kept for file, whatever text it came from; null when none is.
    static std::shared_ptr<const nlohmann::json> Document(const std::string& file);
    static void Keep(const std::string& file, std::string text, std::shared_ptr<const nlohmann::json> doc);
    static void Forget();

    // A parse that a worker is to do: Expect it (null when the file is kept or
    // expected already), Begin it on the worker (false when a load has taken
    // it over meanwhile), and Finish it, kept or not.
    class Expected;
    static std::shared_ptr<Expected> Expect(const std::string& file);
    static bool Begin(Expected& parse);
    static void Finish(Expected& parse);
};

}  // namespace dt
