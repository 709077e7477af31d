// Integer preferences that survive the app: the player's progress and wallet.
// Kept in prefs.json in the data folder, written atomically at the end of
// every frame in which something changed, and when the engine ends.
#pragma once

#include "platform/core/Engine.h"

#include <map>
#include <string>

namespace dt {

class PreferenceStore : public EngineSystem {
public:
    explicit PreferenceStore(std::string folder);
    ~PreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes now when something changed; false (and an error in the log) when it cannot.
    bool Save();

    const std::string& filePath() const { return path_; }
    static constexpr const char* kFileName = "prefs.json";

    void EndFrame() override { Save(); }
    void Shutdown() override { Save(); }

private:
    void Load();

    std::string folder_, path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool errorReported_ = false;
};

// The running engine's store, for game code.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();

private:
    static PreferenceStore& Store();
};

}  // namespace dt
