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
        std::vector<DataError> errors;
        auto scene = SceneLoader::BuildScene("Test", "test.json", json, errors);
        for (auto& e : errors) ADD_FAILURE() << e.Text();
        Scene* s = scene.get();
        engine_->ReplaceScene(std::move(scene));
        s->FinishConstruction(s->Roots());
        return *s;
    }

    int LoggedCount(const std::string& fragment) const {
        int n = 0;
        for (auto& [level, text] : log_) n += text.find(fragment) != std::string::npos;
        return n;
    }
};

}  // namespace dt::test
