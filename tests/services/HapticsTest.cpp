// Haptic presets: played into the trace where supported, nothing otherwise.
#include "platform/services/Haptics.h"
#include "tests/services/TraceLines.h"
#include "tests/support/TestEngine.h"

using namespace dt;

class HapticsTest : public test::EngineTest {};

TEST_F(HapticsTest, SupportedHeadlessEachPresetIsTracedByName) {
    MakeEngine();
    // The collector is the trace sink for as long as it is in scope, so it has to exist before the
    // first Play.
    test::TraceLines trace;
    ASSERT_TRUE(Haptics::IsSupported()) << "on by default in headless runs";
    const std::pair<HapticPreset, const char*> presets[] = {{HapticPreset::LightImpact, "LightImpact"},
                                                            {HapticPreset::MediumImpact, "MediumImpact"},
                                                            {HapticPreset::HeavyImpact, "HeavyImpact"},
                                                            {HapticPreset::Success, "Success"},
                                                            {HapticPreset::Failure, "Failure"}};
    for (auto& [preset, name] : presets) Haptics::Play(preset);
    auto played = trace.Of("haptic");
    // An ASSERT, because the loop below indexes five entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(played.size(), 5u);
    // Compared by position, so the trace must hold the presets in the order of the Play calls, not
    // just once each.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(played[i]["type"], presets[i].second);
}

TEST_F(HapticsTest, UnsupportedPlaysNothing) {
    MakeEngine();
    test::TraceLines trace;
    Haptics::SetSupported(false);
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Play(HapticPreset::HeavyImpact);
    EXPECT_TRUE(trace.Of("haptic").empty());

    MakeEngine();
    EXPECT_TRUE(Haptics::IsSupported()) << "the setting belongs to the engine it was made for";
}
