#include "platform/services/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace dt {

namespace fs = std::filesystem;

namespace {
const SystemRegistration kRegistration(100, [](Engine& e) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<PreferenceStore>(e.dataDir());
});
}  // namespace

PreferenceStore::PreferenceStore(std::string folder)
    : folder_(folder.empty() ? "." : std::move(folder)),
      path_((fs::path(folder_) / kFileName).string()),
      writer_(path_) {
    Load();
}

PreferenceStore::~PreferenceStore() { Flush(); }

void PreferenceStore::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: an empty store
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string problem;
    try {
        auto doc = nlohmann::json::parse(ss.str());
        if (!doc.is_object()) throw std::runtime_error("expected an object of whole numbers");
        for (auto& [key, value] : doc.items()) {
            if (!value.is_number_integer()) {
                problem = "/" + key + ": expected a whole number";
                break;
            }
            auto n = value.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) {
                problem = "/" + key + ": number out of range";
                break;
            }
            values_[key] = static_cast<int>(n);
        }
    } catch (const std::exception& e) {
        problem = std::string(": ") + e.what();
    }
    if (problem.empty()) return;
    values_.clear();
    std::error_code ec;
    std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    Log::Error(path_ + problem + (ec ? "; could not move it aside" : "; moved aside as " + aside) +
               ", starting with empty preferences");
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Trace::Event("pref").Str("key", key).Int("value", value).Emit();
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    Trace::Event("pref").Str("key", key).Bool("deleted", true).Emit();
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void PreferenceStore::Save() {
    CollectWrites();
    if (!dirty_) return;
    std::string error;
    if (!FolderTakesFiles(error)) {
        Report(error);
        return;
    }
    // The same text as a two-space indented JSON dump, keys in order.
    text_.clear();
    text_ += '{';
    const char* separator = "\n  ";
    for (auto& [key, value] : values_) {
        text_ += separator;
        separator = ",\n  ";
        Trace::AppendEscaped(text_, key);
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_ += ": ";
        text_.append(digits, end);
    }
    text_ += values_.empty() ? "}\n" : "\n}\n";
    lastTicket_ = writer_.Write(text_);
    dirty_ = false;
}

bool PreferenceStore::Flush() {
    Save();
    writer_.WaitUntilIdle();
    CollectWrites();
    return !dirty_;
}

void PreferenceStore::CollectWrites() {
    if (!writer_.TakeResult(result_)) return;
    if (result_.ok) {
        errorReported_ = false;
        return;
    }
    // Newer values on their way carry these too; otherwise try again.
    if (result_.ticket == lastTicket_) dirty_ = true;
    Report(result_.error);
}

bool PreferenceStore::FolderTakesFiles(std::string& error) const {
    // A check that needs no disk wait, so that a folder that takes no files
    // is reported in the frame that saves.
    if (::access(folder_.c_str(), W_OK | X_OK) == 0) return true;
    if (errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec) {
            error = "cannot make folder " + folder_ + ": " + ec.message();
            return false;
        }
        if (::access(folder_.c_str(), W_OK | X_OK) == 0) return true;
    }
    error = "cannot write in " + folder_ + ": " + std::strerror(errno);
    return false;
}

void PreferenceStore::Report(const std::string& error) {
    if (!errorReported_) Log::Error("preferences not saved: " + error);
    errorReported_ = true;
}

PreferenceStore& Preferences::Store() { return *Engine::Current().GetSystem<PreferenceStore>(); }
int Preferences::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Preferences::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::Save() { Store().Save(); }

}  // namespace dt
