#include "platform/services/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/data/JsonText.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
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

namespace {
constexpr size_t kMaxFileSize = 1 << 20;  // far more than any player's keys

enum class FileRead { Missing, Read, Failed };

// The file's text. Only a missing file is a first start; anything else that
// cannot be read, a folder, a FIFO, a device, a file too large, fails with
// why. Never waits: a FIFO is opened without blocking.
FileRead ReadPreferenceFile(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        problem = std::strerror(errno);
        return FileRead::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
        problem = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (text.size() > kMaxFileSize) {
                problem = "larger than " + std::to_string(kMaxFileSize) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return problem.empty() ? FileRead::Read : FileRead::Failed;
}

// The problem with the text, or "" when every value is a whole number that fits.
std::string ReadValues(const std::string& text, std::map<std::string, int>& values) {
    nlohmann::json doc;
    JsonFault fault;
    if (!ParseJsonText(text, doc, fault)) return (fault.path.empty() ? "/" : fault.path) + ": " + fault.message;
    if (!doc.is_object()) return "/: expected an object of whole numbers";
    for (auto& [key, value] : doc.items()) {
        if (!value.is_number_integer()) return "/" + key + ": expected a whole number";
        if (!FitsInt(value)) return "/" + key + ": number out of range";
        values[key] = value.get<int>();
    }
    return "";
}

// Moves a corrupt file aside under the first free name, so that an earlier
// corrupt file is kept too: prefs.json.corrupt, prefs.json.corrupt-2, …
std::string MoveAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".corrupt" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    return "";
}
// Removes what writers killed mid-save left: their temporary files. A file a
// minute old is no save under way (another copy of the game may be saving).
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& path) {
    const std::string prefix = fs::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    auto oldest = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        if (entry.path().filename().string().starts_with(prefix) && entry.is_regular_file(entryError) &&
            entry.last_write_time(entryError) < oldest && !entryError)
            fs::remove(entry.path(), entryError);
    }
}
}  // namespace

void PreferenceStore::Load() {
    RemoveStaleTemporaryFiles(folder_, path_);
    std::string text, problem;
    FileRead read = ReadPreferenceFile(path_, text, problem);
    if (read == FileRead::Missing) return;  // no file yet: an empty store
    if (read == FileRead::Failed) {
        // Saving now would replace progress that may still be there.
        readOnly_ = true;
        Log::Error("cannot read " + path_ + ": " + problem +
                   "; playing with default preferences, and the file is left as it is");
        return;
    }
    problem = ReadValues(text, values_);
    if (problem.empty()) return;
    values_.clear();
    std::string aside = MoveAside(path_);
    Log::Error(path_ + ": " + problem + (aside.empty() ? "; could not move it aside" : "; moved aside as " + aside) +
               ", starting with empty preferences");
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

int PreferenceStore::GetCount(const std::string& key, int defaultValue) const {
    int value = GetInt(key, defaultValue);
    if (value >= 0) return value;
    if (corruptKeys_.insert(key).second)
        Log::Error(path_ + ": /" + key + ": " + std::to_string(value) + " can never be negative; using " +
                   std::to_string(defaultValue));
    return defaultValue;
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
    if (!dirty_ || readOnly_) return;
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
    return !dirty_ || readOnly_;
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
int Preferences::GetCount(const std::string& key, int defaultValue) { return Store().GetCount(key, defaultValue); }
void Preferences::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::Save() { Store().Save(); }

}  // namespace dt
