// The skin shop and the player's skins: buying spends the price once or
// changes nothing, the choice survives a reload and a restart, and a stored
// choice the list cannot wear keeps the first skin on.
#include "game/feel/SkinManager.h"
#include "game/flow/GameManager.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

class SkinShop : public test::GameRun {
protected:
    // The play scene over stored preferences, the shop opened at 1.0 s.
    void OpenShop(const std::string& prefs) {
        DestroyEngine();  // the last engine saves its preferences as it goes
        test::WriteFile(data_->path() + "/prefs.json", prefs);
        StartGame();
        Script(R"({"t": 1.0, "do": "click", "path": "Canvas/HomePanel/SkinsButton"})");
        RunUntil(1.2);
        ASSERT_TRUE(Find("Canvas/SkinPanel").activeInHierarchy());
    }
    void TapCard(double t, int skin) {
        Script(R"({"t": )" + std::to_string(t) + R"(, "do": "click", "path": "Canvas/SkinPanel/Cards/Card)" +
               std::to_string(skin) + "\"}");
    }
    const Asset<Sprite>& PlayButtonSprite() const {
        return Find("Canvas/HomePanel/PlayButton").GetComponent<Image>()->sprite;
    }
};

TEST_F(SkinShop, BuyingSpendsThePriceOnceOrChangesNothing) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{149, false}, {150, true}, {400, true}};  // the second skin costs 150
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        OpenShop(R"({"Coin": )" + std::to_string(c.coins) + "}");
        TapCard(1.5, 1);
        RunUntil(1.7);
        SkinManager& skins = *SkinManager::Instance();
        EXPECT_EQ(skins.IsOwned(1), c.bought);
        EXPECT_EQ(Preferences::GetInt("Coin"), c.bought ? c.coins - 150 : c.coins);
        EXPECT_EQ(CountTraced(R"("key":"Coin")"), c.bought ? 1 : 0) << "one wallet change";
        EXPECT_EQ(Preferences::GetInt("SkinIndex"), c.bought ? 1 : 0);
        EXPECT_EQ(Preferences::GetInt("SkinChoice"), c.bought ? 1 : 0);
        EXPECT_EQ(Preferences::GetInt("SkinsOwned"), c.bought ? 2 : 0);
    }
}

// A choice is worn again after the scene reloads and after the game starts anew on the same data folder.
TEST_F(SkinShop, TheChosenSkinSurvivesAReloadAndARestart) {
    OpenShop(R"({"Coin": 1000})");
    TapCard(1.5, 3);  // bought and worn
    TapCard(2.0, 0);
    TapCard(2.5, 3);  // owned: worn again, for nothing
    RunUntil(2.7);
    EXPECT_EQ(Preferences::GetInt("Coin"), 500);
    const SkinData& chosen = *SkinManager::Instance()->SkinAt(3);

    GameManager::Instance()->SetState(GameState::Replay);
    RunUntil(3.0);
    ASSERT_EQ(CountTraced(R"("ev":"scene","name":"Play")"), 2) << "reloaded";
    RunUntil(4.0);
    EXPECT_EQ(Preferences::GetInt("SkinIndex"), 3);
    EXPECT_EQ(PlayButtonSprite(), chosen.playButton);

    StartGame();
    RunUntil(1.0);
    // "SkinIndex" goes to 0 at start-up, then to the choice.
    EXPECT_LT(TimeOf(R"("key":"SkinIndex","value":0)"), 0.001);
    EXPECT_LT(TimeOf(R"("key":"SkinIndex","value":3)"), 0.001);
    EXPECT_EQ(Preferences::GetInt("SkinIndex"), 3);
    EXPECT_EQ(Preferences::GetInt("Coin"), 500);
    EXPECT_EQ(PlayButtonSprite(), SkinManager::Instance()->SkinAt(3)->playButton);
}

TEST_F(SkinShop, AStoredChoiceTheListCannotWearKeepsTheFirstSkin) {
    struct Case {
        const char* prefs;
        std::string logged;
    } cases[] = {
        {R"({"SkinChoice": 9, "SkinsOwned": 1022})", "\"SkinChoice\" 9 names no skin"},
        {R"({"SkinChoice": -2, "SkinsOwned": 14})", "\"SkinChoice\" -2 names no skin"},
        {R"({"SkinChoice": 2, "SkinsOwned": 2})", "\"SkinChoice\" 2 is not an owned skin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        log_.clear();
        OpenShop(c.prefs);
        EXPECT_EQ(Preferences::GetInt("SkinIndex"), 0);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(PlayButtonSprite(), SkinManager::Instance()->SkinAt(0)->playButton);
    }
}
