// The chest room's Best prize: the first skin not yet owned, which becomes
// the player's when the prize is counted, or, with every skin owned, a large
// coin prize.
#include "game/economy/Chest.h"
#include "game/economy/SkinPrize.h"
#include "game/feel/SkinManager.h"
#include "game/flow/ChestPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

class SkinPrizeRoom : public test::GameRun {
protected:
    // The room with a Best prize in every chest, the first chest tapped at 1.0 s
    // and its prize counted 2.9 s later.
    const Prize& OpenFirstChest(const std::string& prefs) {
        DestroyEngine();  // the last engine saves its preferences as it goes
        test::WriteFile(data_->path() + "/prefs.json", prefs);
        StartGame();
        RunUntil(0.2);
        ChestPanel& room = *Find("Canvas/ChestPanel").GetComponent<ChestPanel>();
        room.bestPrizeCount = 9;
        GameManager::Instance()->panelManager()->ChangeState(Panels::ChestPanel, true, 0.3f);
        Script(R"({"t": 1.0, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": 0})");
        RunUntil(4.2);
        return *room.chests[0]->prize();
    }
};

TEST_F(SkinPrizeRoom, ABestPrizeUnlocksExactlyTheFirstSkinNotOwned) {
    const Prize& prize = OpenFirstChest(R"({"Coin": 40, "SkinsOwned": 2})");  // the second skin bought
    const SkinPrize& skin = *prize.skinPrize;
    EXPECT_TRUE(skin.skinLook->activeSelf());
    EXPECT_FALSE(skin.coinLook->activeSelf());
    EXPECT_EQ(skin.preview->sprite, SkinManager::Instance()->SkinAt(2)->preview);
    EXPECT_EQ(Preferences::GetInt("SkinsOwned"), 2 | 4);
    EXPECT_EQ(Preferences::GetInt("Coin"), 40) << "a skin pays nothing";
    EXPECT_EQ(Preferences::GetInt("SkinIndex"), 0) << "owned, not worn";
}

TEST_F(SkinPrizeRoom, WithEverySkinOwnedTheBestPrizePaysALargeAmount) {
    const Prize& prize = OpenFirstChest(R"({"Coin": 40, "SkinsOwned": 14})");
    const SkinPrize& skin = *prize.skinPrize;
    EXPECT_FALSE(skin.skinLook->activeSelf());
    EXPECT_TRUE(skin.coinLook->activeSelf());
    EXPECT_GE(prize.coin(), 200);
    EXPECT_LT(prize.coin(), 301);
    EXPECT_EQ(Preferences::GetInt("Coin"), 40 + prize.coin());
    EXPECT_TRUE(Traced(R"(/Jackpot/Amount","value":")" + std::to_string(prize.coin())))
        << TraceText();
}
