// Render tests build small scenes from JSON text and step the engine.
#pragma once

#include "platform/data/SceneLoader.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace dt::test {

class SceneTest : public EngineTest {
protected:
    Scene& Load(const std::string& json) {
        if (!engine_) MakeEngine();
        return LoadJson(json);
    }
    GameObject& Get(const std::string& path) {
        GameObject* o = engine_->activeScene()->FindByPath(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
};

}  // namespace dt::test
