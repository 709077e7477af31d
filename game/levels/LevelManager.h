// Decides which level template this load plays, spawns it, and keeps the
// player's progress: "Level", "LevelIndex", "Session" and "LevelUp".
// Every third session (by default) plays a bonus level instead.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class LevelManager : public Component {
public:
    std::vector<TemplateRef> levels;
    std::vector<TemplateRef> bonusLevels;
    int randomIndex = 0;
    bool hasBonusLevel = false;
    int bonusLevelStep = 3;

    bool IsBonusLevel() const { return isBonusLevel; }

    void Start() override;

    void SpawnLevel();
    bool CheckBonusLevel();
    int FindLevelIndex();
    int GetLevelIndex() const;
    int GenerateRandomIndex() const;
    void SaveLevel();
    int GetSession() const;
    int GetLevel() const;
    void LevelUp(bool state);
    bool IsLevelUp() const;

    static void Reflect(Fields<LevelManager>& f);
    void Validate(DataProblems& problems) const;

private:
    bool IsBonusSession(int session) const;

    bool isBonusLevel = false;
};

}  // namespace dt
