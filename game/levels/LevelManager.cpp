#include "game/levels/LevelManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

namespace dt {

void LevelManager::Reflect(Fields<LevelManager>& f) {
    f.Field("levels", &LevelManager::levels)
        .Field("bonusLevels", &LevelManager::bonusLevels)
        .Field("randomIndex", &LevelManager::randomIndex)
        .Field("hasBonusLevel", &LevelManager::hasBonusLevel)
        .Field("bonusLevelStep", &LevelManager::bonusLevelStep);
}

// Scene data that would leave the level choice without an answer.
void LevelManager::Validate(DataProblems& problems) const {
    int n = static_cast<int>(levels.size());
    if (n >= 2 && (randomIndex < 0 || randomIndex > n - 2))
        problems.push_back({"randomIndex", "must be 0 to " + std::to_string(n - 2) +
                                               " so that a level other than the last one played can be drawn"});
    if (hasBonusLevel && bonusLevels.empty())
        problems.push_back({"bonusLevels", "must hold at least one level when hasBonusLevel is true"});
}

void LevelManager::Start() { SpawnLevel(); }

// Remainder truncated toward zero; a step of 0 leaves the session itself.
bool LevelManager::IsBonusSession(int session) const {
    int r = bonusLevelStep == 0 ? session : (bonusLevelStep == -1 ? 0 : session % bonusLevelStep);
    return r == 0;
}

void LevelManager::SpawnLevel() {
    if (levels.empty()) return;
    const std::vector<TemplateRef>* source = &levels;
    if (hasBonusLevel) {
        isBonusLevel = IsBonusSession(GetSession());
        // A bonus session without bonus levels plays the regular level instead.
        if (isBonusLevel && bonusLevels.empty()) isBonusLevel = false;
        if (isBonusLevel) source = &bonusLevels;
    } else {
        isBonusLevel = false;
    }
    if (!isBonusLevel && Preferences::GetInt("LevelIndex", 0) >= static_cast<int>(levels.size()))
        Log::Error("LevelIndex " + std::to_string(Preferences::GetInt("LevelIndex", 0)) + " is not a level of " +
                   std::to_string(levels.size()) + "; playing the first level");
    int index = FindLevelIndex();
    if (index < 0 || index >= static_cast<int>(source->size())) {
        Log::Error("LevelIndex " + std::to_string(index) + " is not a level of " + std::to_string(source->size()) +
                   "; playing the first level");
        index = 0;
    }
    const TemplateRef& level = (*source)[static_cast<size_t>(index)];
    if (level) Instantiate(*level, Vec3(0.0f), math::kIdentity);
}

bool LevelManager::CheckBonusLevel() {
    isBonusLevel = hasBonusLevel && IsBonusSession(GetSession());
    return isBonusLevel;
}

int LevelManager::FindLevelIndex() {
    if (isBonusLevel) return Random::Range(0, static_cast<int>(bonusLevels.size()));
    return GetLevelIndex();
}

// The stored index when it names a level, else 0 (logged as the level is
// chosen), so that the next save writes the index that was played, plus one.
int LevelManager::GetLevelIndex() const {
    int stored = Preferences::GetCount("LevelIndex", 0);
    return stored < static_cast<int>(levels.size()) ? stored : 0;
}

// Draws until the index differs from the one just played; when the pool has
// no other index, the stored one is kept.
int LevelManager::GenerateRandomIndex() const {
    int n = static_cast<int>(levels.size());
    int stored = GetLevelIndex();
    int lo = std::max(0, randomIndex);
    if (n - lo <= 0) return stored;
    if (n - lo == 1) return lo == stored ? stored : lo;
    int i;
    do i = Random::Range(lo, n);
    while (i == stored);
    return i;
}

void LevelManager::SaveLevel() {
    if (!isBonusLevel) {
        Preferences::SetInt("Level", math::SaturatingAdd(GetLevel(), 1));
        int n = GetLevel();
        int next = n > static_cast<int>(levels.size()) ? GenerateRandomIndex() : GetLevelIndex() + 1;
        Preferences::SetInt("LevelIndex", next);
    }
    Preferences::SetInt("Session", math::SaturatingAdd(GetSession(), 1));
    Preferences::SetInt("LevelUp", 1);
}

int LevelManager::GetSession() const { return Preferences::GetCount("Session", 1); }
int LevelManager::GetLevel() const { return Preferences::GetCount("Level", 1); }
void LevelManager::LevelUp(bool state) { Preferences::SetInt("LevelUp", state ? 1 : 0); }
bool LevelManager::IsLevelUp() const { return Preferences::GetInt("LevelUp", 0) == 1; }

DT_COMPONENT(LevelManager);

}  // namespace dt
