// Skins: the first skin at every start, ChangeSkin re-dressing every live
// element and the character, elements made later, destroyed ones, a second
// manager, indices the list does not hold, and the data the validator refuses.
#include "game/feel/CharacterOutfit.h"
#include "game/feel/Skin.h"
#include "game/feel/SkinManager.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Material.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/GameRun.h"

#include <string>
#include <vector>

using namespace dt;

// Plays the real game scene and compares the skin data with what is on screen. The tests start the
// game, select a skin through the manager, and then the fixture's helpers gather the awake
// elements and hold each one, and the character's renderers, against the chosen SkinData. The
// helpers read the running engine, so StartGame has to come before them. The last test needs no
// running game: it feeds bad files to the validator and the loader and reads their messages.
class Skins : public test::GameRun {
protected:
    SkinManager& Manager() const { return *SkinManager::Instance(); }
    // The result is dereferenced unchecked, so index must be one the list holds, 0 to 3 with the
    // game's four skins.
    const SkinData& SkinNumber(int index) const { return *Manager().SkinAt(index); }

    // Every element that follows the skin and is awake, so listening.
    std::vector<Skin*> LiveElements() const {
        std::vector<Skin*> live;
        // The roots all add to one vector; false leaves out inactive objects, which are not
        // expected to show the skin yet.
        for (GameObject* root : engine_->activeScene()->Roots()) root->GetComponentsInChildren(live, false);
        return live;
    }
    // What an element shows is the skin's look, the sprite at its natural size.
    void ExpectDressedIn(const Skin& element, const SkinData& skin) const {
        SCOPED_TRACE(element.gameObject().Path());
        // A text element takes only a colour from the skin, so it is settled here, before the
        // Image lookup below.
        if (element.uiType == UIType::Text) {
            EXPECT_EQ(element.GetComponent<Text>()->color, skin.playButtonColor);
            return;
        }
        const Image& image = *element.GetComponent<Image>();
        // Coin is the one sprite type told apart; an element of another type is expected to show
        // the play button's sprite.
        EXPECT_EQ(image.sprite, element.spriteType == SpriteType::Coin ? skin.coin : skin.playButton);
        EXPECT_EQ(image.GetComponent<RectTransform>()->sizeDelta, image.sprite->size);
    }
    void ExpectCharacterIn(const SkinData& skin) const {
        const CharacterOutfit& outfit = *Find("Player").GetComponent<CharacterOutfit>();
        // Each part's renderer list is paired by address with its colour, so the loop reads the
        // outfit's own lists.
        for (auto [part, color] : {std::pair{&outfit.helmet, skin.helmetColor}, std::pair{&outfit.shirt, skin.shirtColor},
                                   std::pair{&outfit.pickaxe, skin.pickaxeColor}}) {
            // An empty part would let the inner loop pass with nothing compared. The assertion
            // leaves only this helper; the calling test goes on.
            ASSERT_FALSE(part->empty());
            for (const Ref<MeshRenderer>& renderer : *part)
                EXPECT_EQ(renderer->material()->color, color) << renderer->gameObject().Path();
        }
    }
};

TEST_F(Skins, EveryStartSelectsTheFirstSkinWhateverWasStored) {
    // 0 and 2 are indices the list holds, 7 and -3 are not; all four must end at 0.
    for (int stored : {0, 2, 7, -3}) {
        SCOPED_TRACE(stored);
        DestroyEngine();  // the last engine saves its preferences as it goes
        // Only SkinIndex is stored. An owned SkinChoice would be worn again at start-up, as the
        // shop's tests show, and the index would not stay at 0.
        test::WriteFile(data_->path() + "/prefs.json", R"({"SkinIndex": )" + std::to_string(stored) + "}");
        StartGame();
        RunUntil(1.0);  // the play button has popped in
        EXPECT_EQ(Preferences::GetInt("SkinIndex"), 0);
        EXPECT_EQ(Manager().SelectedSkin(), &SkinNumber(0));
        // Without a minimum, a scene with no live elements would pass the loop below unchecked.
        ASSERT_GE(LiveElements().size(), 2u);
        for (Skin* element : LiveElements()) ExpectDressedIn(*element, SkinNumber(0));
        ExpectCharacterIn(SkinNumber(0));
    }
}

// The first skin is the game's first look: the character's own materials.
TEST_F(Skins, TheFirstSkinDressesTheCharacterAsItsMaterialsDo) {
    StartGame();
    RunUntil(0.1);
    const SkinData& classic = SkinNumber(0);
    std::string error;
    EXPECT_EQ(classic.helmetColor, Assets::Load<Material>("materials/player/Helmet.json", error)->color);
    // The shirt is held against the Jacket material and the pickaxe against Steel, so a new colour
    // in either file needs the same change in the first skin.
    EXPECT_EQ(classic.shirtColor, Assets::Load<Material>("materials/player/Jacket.json", error)->color);
    EXPECT_EQ(classic.pickaxeColor, Assets::Load<Material>("materials/player/Steel.json", error)->color);
}

TEST_F(Skins, ChangeSkinRedressesEveryLiveElementAndTheCharacter) {
    StartGame();
    RunUntil(1.0);  // the play button has popped in
    Find("Canvas/HUDPanel").SetActive(true);  // its coin too
    Frame();
    Manager().ChangeSkin(1);
    EXPECT_EQ(Preferences::GetInt("SkinIndex"), 1);
    // One more than at a plain start, since the HUD's coin was switched on above.
    ASSERT_GE(LiveElements().size(), 3u);
    for (Skin* element : LiveElements()) ExpectDressedIn(*element, SkinNumber(1));
    ExpectCharacterIn(SkinNumber(1));
    // The character's own copies: the shared materials keep the first look.
    std::string error;
    EXPECT_EQ(Assets::Load<Material>("materials/player/Steel.json", error)->color, SkinNumber(0).pickaxeColor);
    EXPECT_TRUE(Traced(R"("ev":"skin","index":1)"));
}

TEST_F(Skins, AnElementMadeAfterTheChangeShowsTheSkinFromItsFirstFrame) {
    StartGame();
    RunUntil(0.1);
    // The change comes before the card exists, so the card cannot learn of it from the change
    // event and has to take up the current skin by itself.
    Manager().ChangeSkin(2);
    std::string error;
    GameObject* card = Instantiate(*Assets::LoadTemplate("templates/shop/SkinCard.json", error), &Find("Canvas").transform());
    Frame();
    std::vector<Skin*> coins;
    card->GetComponentsInChildren(coins, false);
    // Guards coins[0] below and fixes that the card holds a single live element that follows the
    // skin.
    ASSERT_EQ(coins.size(), 1u);
    ExpectDressedIn(*coins[0], SkinNumber(2));
}

TEST_F(Skins, ADestroyedElementStopsListening) {
    StartGame();
    RunUntil(1.0);
    // The total depends on the scene, so the test keeps the count from before and checks only the
    // difference.
    const size_t listening = SkinManager::OnChange.Count();
    GameObject& label = Find("Canvas/HomePanel/PlayButton/Label");
    Destroy(&label);
    Frame();
    EXPECT_EQ(SkinManager::OnChange.Count(), listening - 1);
    // With the label gone, a change must still run through the remaining listeners and dress them.
    Manager().ChangeSkin(3);
    for (Skin* element : LiveElements()) ExpectDressedIn(*element, SkinNumber(3));
}

TEST_F(Skins, ASecondManagerRemovesItsObjectAndLeavesTheSelection) {
    StartGame();
    RunUntil(0.1);
    Manager().ChangeSkin(2);
    SkinManager* first = SkinManager::Instance();
    // The Ref turns false once its object is destroyed, which is how the test sees that the whole
    // copied object went, not just its component.
    Ref<GameObject> second = Instantiate(Find("SkinManager"));
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(SkinManager::Instance(), first);
    // Skin 2 was chosen beforehand because a second manager that ran the start-up selection would
    // put the index back to 0.
    EXPECT_EQ(Preferences::GetInt("SkinIndex"), 2);
    EXPECT_EQ(CountTraced(R"("ev":"skin")"), 2) << "the start and the change, no more";
}

TEST_F(Skins, AnIndexOutsideTheListKeepsTheSkinAndLogsIt) {
    StartGame();
    RunUntil(0.1);
    // Starting from skin 1 tells keeping the skin apart from falling back to the first one.
    Manager().ChangeSkin(1);
    // 4 is the first index past the four skins, -1 the last one before them, and 1000 lies far
    // outside.
    for (int index : {4, -1, 1000}) {
        SCOPED_TRACE(index);
        // Clearing the log ties the message found below to this index.
        log_.clear();
        Manager().ChangeSkin(index);
        EXPECT_EQ(Preferences::GetInt("SkinIndex"), 1);
        EXPECT_TRUE(Logged("there is no skin " + std::to_string(index) + " (4 skins)"));
        for (Skin* element : LiveElements()) ExpectDressedIn(*element, SkinNumber(1));
    }
}

TEST_F(Skins, TheValidatorRefusesAManagerWithoutSkinsAndABadSkinFile) {
    MakeEngine(test::GameAssetsDir());
    const std::string scene = data_->path() + "/skins.json";
    test::WriteFile(scene, R"({"objects": [{"name": "Skins", "components": [{"type": "SkinManager", "skins": []}]}]})");
    std::vector<DataError> problems = SceneLoader::ValidateFile(scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), scene + ": /objects/0/components/0/skins: needs at least one skin");

    // Each file breaks one rule only: a misspelt key, a missing coin sprite, a negative price.
    struct Case {
        const char* file;
        std::string expected;  // the message names the file and the field
    } cases[] = {
        {R"({"skinName": "Odd", "playButton": "builtin/Pill", "coin": "builtin/Coin", "preview": "builtin/Coin", "helmetColour": "#ffffff"})",
         "/helmetColour: unknown key"},
        {R"({"skinName": "Odd", "playButton": "builtin/Pill", "preview": "builtin/Coin"})", "/coin: needs a sprite"},
        {R"({"skinName": "Odd", "playButton": "builtin/Pill", "coin": "builtin/Coin", "preview": "builtin/Coin", "price": -5})",
         "/price: must be 0 or more"},
    };
    // The data folder becomes the asset root, so "skins/Odd.json" names the file written in the
    // loop.
    MakeEngine(data_->path());  // the cases' sprites are drawn shapes: no files needed
    for (const Case& c : cases) {
        test::WriteFile(data_->path() + "/skins/Odd.json", c.file);
        std::string error;
        EXPECT_EQ(Assets::Load<SkinData>("skins/Odd.json", error), nullptr);
        EXPECT_NE(error.find("skins/Odd.json: " + c.expected), std::string::npos) << error;
        // The cases share one path, so loaded assets are dropped before the next file takes its
        // place.
        Assets::Clear();
    }
}
