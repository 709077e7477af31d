// The animation tests' fixture: an engine over tests/fixtures and a scene
// built from JSON text.
#pragma once

#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "tests/anim/AnimProbe.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace dt::test {

class AnimTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        AnimProbe::Calls().clear();
    }

    Scene& Load(const std::string& json) {
        return LoadJson(json);
    }

    int LoggedCount(const std::string& fragment) const {
        int n = 0;
        for (auto& [level, text] : log_) n += text.find(fragment) != std::string::npos;
        return n;
    }
};

}  // namespace dt::test
