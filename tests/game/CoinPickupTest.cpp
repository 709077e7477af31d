// A coin lying in the level counts once, with one medium tap, when the
// character lands on it.
#include "game/economy/Coin.h"
#include "game/economy/Wallet.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/GameRun.h"

using namespace dt;

// Drops two bodies in turn on the same coin: first an untagged crate, which must leave the wallet
// alone, then one tagged as the player, which must be paid once. Both run through the real physics
// step, so the pickup comes from contact and not from a direct call. The tap is counted from the
// trace.
class CoinPickup : public test::GameRun {
protected:
    GameObject& Spawn(const std::string& name, const Vec3& at) {
        Scene& scene = *engine_->activeScene();
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(at);
        return *o;
    }
};

TEST_F(CoinPickup, CountsOnceWithOneMediumTapAndIsGoneAfterAMoment) {
    StartGame();
    RunUntil(0.1);
    Vec3 spot(40, 0, 40);  // away from the level

    GameObject& coin = Spawn("Coin", spot + Vec3(0, 0.5f, 0));
    coin.AddComponent<BoxCollider>();
    coin.AddComponent<Coin>();
    coin.scene().FinishConstruction(coin);

    GameObject& stranger = Spawn("Crate", spot + Vec3(0, 1.6f, 0));
    stranger.AddComponent<RigidBody>();
    stranger.AddComponent<BoxCollider>();
    stranger.scene().FinishConstruction(stranger);
    RunUntil(1.0);
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 0) << "only the character picks coins up";
    // The crate has to go, since the walker is dropped from the same point.
    Destroy(&stranger);

    GameObject& walker = Spawn("Walker", spot + Vec3(0, 1.6f, 0));
    walker.tag = "Player";
    walker.AddComponent<RigidBody>();
    walker.AddComponent<BoxCollider>();
    walker.scene().FinishConstruction(walker);
    // A plain reference cannot tell that its object was destroyed; this handle turns false.
    Ref<GameObject> coinRef = &coin;
    // Marks the trace so that only lines written after this point are searched for taps.
    size_t before = trace().size();
    RunUntil(1.3);
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 1);
    EXPECT_EQ(Wallet::Instance()->GetTotalCoin(), 0) << "the wallet waits for the payout";
    RunUntil(2.0);
    EXPECT_FALSE(coinRef) << "gone 0.45 s after the touch";
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 1) << "staying on it counts nothing more";
    int taps = 0;
    for (size_t i = before; i < trace().size(); ++i) taps += trace()[i].find(R"("ev":"haptic","type":"MediumImpact")") != std::string::npos;
    EXPECT_EQ(taps, 1);
}
