// The skins and which one the game wears. The selection is the preference
// "SkinIndex"; every start of the scene selects the first skin, then puts on
// the player's own choice again. The player's skins are kept beside it:
//
//   "SkinsOwned"  a bit set, bit i for skin i (skin 0 is always owned, so 31
//                 skins at most: the sign bit is never used)
//   "SkinChoice"  the index of the skin the player wears (missing: 0)
//
// One manager is live at a time: a second one removes its own object.
// OnChange is raised on every change of the selection; elements that follow
// the skin listen to it.
#pragma once

#include "game/feel/SkinData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class SkinManager : public Component {
public:
    // Raised after every change of the selection; it never runs empty.
    static Event OnChange;

    std::vector<Asset<SkinData>> skins;  // the selection is an index into it

    static constexpr int kMostSkins = 31;

    // The live manager, or null while there is none.
    static SkinManager* Instance() { return instance.Get(); }

    void Awake() override;

    int SkinCount() const { return static_cast<int>(skins.size()); }
    // The skin at index, or null outside the list.
    const SkinData* SkinAt(int index) const;
    int SelectedIndex() const;
    // The selected skin; null when "SkinIndex" names none.
    const SkinData* SelectedSkin() const { return SkinAt(SelectedIndex()); }
    // Selects a skin and tells every element. An index outside the list keeps
    // the current skin and logs an error.
    void ChangeSkin(int index);

    bool IsOwned(int index) const;
    // The first skin the player does not own, or -1 when they own them all.
    int FirstLocked() const;
    // The skin is the player's from now on; saved at once.
    void Unlock(int index);
    int ChosenIndex() const;
    // Wears an owned skin and keeps it as the player's choice; false (and
    // nothing changes) for a skin the player does not own.
    bool Choose(int index);

    static void Reflect(Fields<SkinManager>& f);
    void Validate(DataProblems& problems) const;

private:
    void WearStoredChoice();

    static inline Ref<SkinManager> instance;
};

}  // namespace dt
