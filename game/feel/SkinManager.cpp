/*
 * Keeps the worn skin's index in the preference store and raises OnChange each time ChangeSkin
 * accepts one. Awake claims the single instance, selects skin 0 and then puts on the stored
 * choice. ChangeSkin checks only that the index is in the list; ownership, and saving the player's
 * choice, are handled by Choose.
 */
#include "game/feel/SkinManager.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

#include <string>

namespace dt {

namespace {
constexpr const char* kIndexKey = "SkinIndex";
constexpr const char* kOwnedKey = "SkinsOwned";
constexpr const char* kChoiceKey = "SkinChoice";
}  // namespace

Event SkinManager::OnChange = Event::StartingWithANoOp();

// Wakes before the elements that follow the skin start.
void SkinManager::Reflect(Fields<SkinManager>& f) { f.Order(-900).Field("skins", &SkinManager::skins); }

void SkinManager::Validate(DataProblems& problems) const {
    if (skins.empty()) problems.push_back({"skins", "needs at least one skin"});
    if (SkinCount() > kMostSkins)
        problems.push_back({"skins", "holds " + std::to_string(SkinCount()) + " skins; \"SkinsOwned\" keeps at most " +
                                         std::to_string(kMostSkins)});
}

void SkinManager::Awake() {
    // A duplicate returns before touching the selection, so the live manager's skin stays on.
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    // Overwrites whatever index an earlier run left, which might lie outside the present list.
    // Listeners hear a second change right after this one when an owned choice other than 0 is
    // stored.
    ChangeSkin(0);
    WearStoredChoice();
}

const SkinData* SkinManager::SkinAt(int index) const {
    if (index < 0 || index >= SkinCount()) return nullptr;
    return skins[static_cast<size_t>(index)].get();
}

int SkinManager::SelectedIndex() const { return Preferences::GetInt(kIndexKey, 0); }

void SkinManager::ChangeSkin(int index) {
    if (!SkinAt(index)) {
        Log::Error("SkinManager: there is no skin " + std::to_string(index) + " (" + std::to_string(SkinCount()) +
                   " skins); the skin stays as it is");
        return;
    }
    Preferences::SetInt(kIndexKey, index);
    Trace::Event("skin").Int("index", index).Emit();
    OnChange.Invoke();
}

bool SkinManager::IsOwned(int index) const {
    if (!SkinAt(index)) return false;
    // The shift binds tighter than the &. With 5 stored (binary 101), index 2 gives 5 >> 2 = 1,
    // owned, while index 1 gives 2, whose lowest bit is 0, locked.
    return index == 0 || (Preferences::GetInt(kOwnedKey, 0) >> index & 1) != 0;
}

int SkinManager::FirstLocked() const {
    for (int i = 0; i < SkinCount(); ++i)
        if (!IsOwned(i)) return i;
    return -1;
}

void SkinManager::Unlock(int index) {
    if (!SkinAt(index) || IsOwned(index)) return;
    // The new bit is merged into the old ones: 4 stored and index 1 gives 4 | 2 = 6, so skin 2
    // stays owned.
    Preferences::SetInt(kOwnedKey, Preferences::GetInt(kOwnedKey, 0) | 1 << index);
    Preferences::Save();
}

int SkinManager::ChosenIndex() const { return Preferences::GetInt(kChoiceKey, 0); }

bool SkinManager::Choose(int index) {
    // An index outside the list also counts as not owned, so ChangeSkin below cannot refuse it and
    // the saved choice names a real skin.
    if (!IsOwned(index)) return false;
    ChangeSkin(index);
    Preferences::SetInt(kChoiceKey, index);
    Preferences::Save();
    return true;
}

// A choice the list no longer holds (a skin removed since, a hand-edited
// file) or a skin not owned keeps the first skin on.
void SkinManager::WearStoredChoice() {
    int choice = ChosenIndex();
    // Awake has already put skin 0 on, so selecting it again would only raise a needless event.
    if (choice == 0) return;
    if (!IsOwned(choice)) {
        Log::Error("SkinManager: the stored \"SkinChoice\" " + std::to_string(choice) +
                   (SkinAt(choice) ? " is not an owned skin" : " names no skin") + "; wearing skin 0");
        return;
    }
    ChangeSkin(choice);
}

DT_COMPONENT(SkinManager);

}  // namespace dt
