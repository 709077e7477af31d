// Integer preferences that survive the app: the player's progress and wallet.
// Kept in prefs.json in the data folder. The end of every frame in which
// something changed hands a copy of the values to a writer thread, which
// replaces the file atomically, so no frame waits for the disk. Flush (and
// the engine's end) returns once the newest values are on disk.
//
// A folder that takes no files is found when the values are handed over; a
// write that fails on the disk is reported by the first frame after it. Each
// is logged once, on the main thread, until a save works; the values stay in
// memory and every frame tries again.
//
// A file that exists but cannot be read (no permission, not a regular file,
// too large) is logged, and the store runs on defaults and never writes over
// it. A file that does not hold whole numbers that fit is moved aside under a
// name of its own (prefs.json.corrupt, prefs.json.corrupt-2, …).
#pragma once

#include "platform/core/Engine.h"
#include "platform/services/BackgroundFileWriter.h"

#include <map>
#include <set>
#include <string>

namespace dt {

class PreferenceStore : public EngineSystem {
public:
    explicit PreferenceStore(std::string folder);
    ~PreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // A value that can never be negative (a level, a coin total): a negative
    // one in the file is corrupt, logged once, and the default is used; the
    // file keeps it until the next SetInt of the key.
    int GetCount(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Hands the values to the writer when something changed; does not wait.
    void Save();
    // Saves and waits until the values are on disk; false (and an error in
    // the log) when they could not be written.
    bool Flush();

    const std::string& filePath() const { return path_; }
    static constexpr const char* kFileName = "prefs.json";

    void EndFrame() override { Save(); }
    void Shutdown() override { Flush(); }

private:
    void Load();
    void CollectWrites();
    bool FolderTakesFiles(std::string& error) const;
    void Report(const std::string& error);

    std::string folder_, path_;
    std::map<std::string, int> values_;
    std::string text_;  // the file's content, rebuilt in place for each save
    BackgroundFileWriter writer_;
    BackgroundFileWriter::Result result_;
    uint64_t lastTicket_ = 0;
    bool dirty_ = false;
    bool errorReported_ = false;
    bool readOnly_ = false;  // the file could not be read: it is kept as it is
    mutable std::set<std::string> corruptKeys_;  // logged by GetCount already
};

// The running engine's store, for game code.
class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static int GetCount(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();

private:
    static PreferenceStore& Store();
};

}  // namespace dt
