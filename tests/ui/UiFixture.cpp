/*
 * Runs a UI scene for a test on a 1080 by 1920 screen without safe-area margins. Loading builds
 * the scene from JSON, makes it the engine's active one and steps a frame; lookups by path search
 * that active scene, so they need a load first. Each finger event is queued and followed by one
 * frame, so its effects can be checked on return.
 */
#include "tests/ui/UiFixture.h"

#include "platform/core/Screen.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace dt::test {

void ClickCounter::Reflect(Fields<ClickCounter>& f) { f.Op("Hit", &ClickCounter::Hit).Op("Ping", &ClickCounter::Ping); }
DT_COMPONENT(ClickCounter);

void UiTest::SetUp() {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaMargins(Vec4(0.0f));
    MakeEngine();
}

void UiTest::TearDown() {
    EngineTest::TearDown();
    // Undoes any screen size or margins a test has set, so the next suite starts from these.
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaMargins(Vec4(0.0f));
}

Scene& UiTest::Load(const std::string& json) {
    std::vector<DataError> errors;
    auto scene = SceneLoader::BuildScene("UiTest", "ui.json", json, errors);
    for (auto& e : errors) ADD_FAILURE() << e.Text();
    // Taken before the move below, which empties the owning pointer.
    Scene* s = scene.get();
    engine_->ReplaceScene(std::move(scene));
    s->FinishConstruction(s->Roots());
    Frames(1);
    return *s;
}

GameObject& UiTest::Obj(const std::string& path) {
    GameObject* o = engine_->activeScene()->FindByPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
}

Rect UiTest::ScreenRect(const std::string& path) {
    Vec3 c[4];
    Get<RectTransform>(path).GetWorldCorners(c);
    return Rect::MinMax(Vec2(c[0]), Vec2(c[2]));
}

void UiTest::Down(Vec2 p, int finger) {
    Input::Current().QueueDown(finger, p);
    Frames(1);
}
void UiTest::Move(Vec2 p, int finger) {
    Input::Current().QueueMove(finger, p);
    Frames(1);
}
void UiTest::Up(Vec2 p, int finger) {
    Input::Current().QueueUp(finger, p);
    Frames(1);
}

}  // namespace dt::test
