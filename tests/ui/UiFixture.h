// A UI scene built from JSON on a screen of a chosen size, with taps and
// drags through the input queue, and a component that counts button clicks.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/input/Input.h"
#include "platform/ui/Rect.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

namespace dt::test {

// Records the argument of every Hit and counts Ping.
class ClickCounter : public Component {
public:
    std::vector<int> hits;
    int pings = 0;
    void Hit(int n) { hits.push_back(n); }
    void Ping() { ++pings; }
    static void Reflect(Fields<ClickCounter>& f);
};

class UiTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Scene& Load(const std::string& json);
    GameObject& Obj(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        T* c = Obj(path).GetComponent<T>();
        EXPECT_TRUE(c) << path;
        return *c;
    }
    // The element's area on the screen, in pixels, after the last layout.
    Rect ScreenRect(const std::string& path);
    void Down(Vec2 p, int finger = 0);
    void Move(Vec2 p, int finger = 0);
    void Up(Vec2 p, int finger = 0);
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
};

}  // namespace dt::test
