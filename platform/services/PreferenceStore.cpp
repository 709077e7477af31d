#include "platform/services/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dt {

namespace fs = std::filesystem;

namespace {
const SystemRegistration kRegistration(100, [](Engine& e) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<PreferenceStore>(e.dataDir());
});
}  // namespace

PreferenceStore::PreferenceStore(std::string folder)
    : folder_(std::move(folder)), path_((fs::path(folder_) / kFileName).string()) {
    Load();
}

PreferenceStore::~PreferenceStore() { Save(); }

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

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    std::string error;
    if (!WriteFileAtomically(path_, doc.dump(2) + "\n", error)) {
        // Kept dirty to try again next frame; reported once until a save works.
        if (!errorReported_) Log::Error("preferences not saved: " + error);
        errorReported_ = true;
        return false;
    }
    dirty_ = false;
    errorReported_ = false;
    return true;
}

PreferenceStore& PlayerPrefs::Store() { return *Engine::Current().GetSystem<PreferenceStore>(); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace dt
