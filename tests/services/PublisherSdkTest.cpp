// The analytics SDK: initialisation once per run, and where each report goes.
#include "platform/data/SceneManager.h"
#include "platform/services/PublisherSdk.h"
#include "tests/services/TraceLines.h"
#include "tests/support/TestEngine.h"

#include <sstream>

using namespace dt;

class PublisherSdkTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static because Count is handed over as a plain function, so it outlives
        // the fixture and must be set back before each test.
        raised = 0;
    }
    static void Count() { ++raised; }
    static inline int raised = 0;

    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(test::ReadFile(data_->path() + "/analytics.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(PublisherSdkTest, InitialisesOnceARunAfterItsDelay) {
    PublisherSdk::BeginRun(0.5f);
    MakeEngine();
    PublisherSdk::OnInitialized().Add(&Count);
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_FALSE(PublisherSdk::IsInitialized());
    Frames(1);
    EXPECT_TRUE(PublisherSdk::IsInitialized()) << "up 0.5 s after the run began";
    EXPECT_EQ(raised, 1);

    engine_->NewEmptyScene("Again");
    Frames(60);
    MakeEngine();  // another engine within the same run
    Frames(60);
    EXPECT_TRUE(PublisherSdk::IsInitialized());
    EXPECT_EQ(raised, 1) << "once per run, across scenes and engines";

    PublisherSdk::BeginRun(0);
    EXPECT_FALSE(PublisherSdk::IsInitialized());
    EXPECT_EQ(PublisherSdk::OnInitialized().Count(), 0u) << "a new run starts without subscribers";
    // BeginRun dropped the earlier subscription, so Count has to be added again, and before the
    // frame that raises the event.
    PublisherSdk::OnInitialized().Add(&Count);
    Frames(1);
    EXPECT_EQ(raised, 2) << "a delay of 0 brings it up in the next frame";
}

TEST_F(PublisherSdkTest, UnsubscribedHandlersAreNotCalled) {
    MakeEngine();
    PublisherSdk::OnInitialized().Add(&Count);
    PublisherSdk::OnInitialized().Remove(&Count);
    Frames(1);
    EXPECT_TRUE(PublisherSdk::IsInitialized());
    EXPECT_EQ(raised, 0);
}

TEST_F(PublisherSdkTest, EachReportGoesToTheFileAndTheTrace) {
    MakeEngine();
    test::TraceLines trace;
    // No frame has run yet, so the SDK is not up. The report is dropped and not kept for later,
    // which is why four reports are expected below and not five.
    PublisherSdk::LevelStarted("3");
    EXPECT_TRUE(trace.Of("report").empty()) << "reports before initialisation are dropped";
    Frames(1);

    PublisherSdk::GameplayStarted();
    PublisherSdk::LevelStarted("12");
    PublisherSdk::LevelFailed();
    PublisherSdk::LevelCompleted();
    struct Expected {
        const char* kind;
        const char* level;
    } expected[] = {{"gameplay_started", nullptr}, {"level_started", "12"}, {"level_failed", nullptr},
                    {"level_completed", nullptr}};

    auto traced = trace.Of("report");
    auto written = FileLines();
    ASSERT_EQ(traced.size(), 4u);
    ASSERT_EQ(written.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The same checks run on the trace line and the file line at position i, so both must keep
        // the order of the calls. A null level means that the key must be absent, not empty.
        for (const auto* line : {&traced[i], &written[i]}) {
            EXPECT_EQ((*line)["kind"], expected[i].kind);
            if (expected[i].level)
                EXPECT_EQ((*line)["level"], expected[i].level);
            else
                EXPECT_FALSE(line->contains("level")) << *line;
        }
    }
}

TEST_F(PublisherSdkTest, AnUnwritableFileIsLoggedOnceAndPlayGoesOn) {
    test::WriteFile(data_->path() + "/analytics.jsonl/blocker", "");  // a folder where the file should be
    MakeEngine();
    test::TraceLines trace;
    // This frame brings the SDK up. Without it both reports would be dropped, the file would not
    // be tried and no error could be logged.
    Frames(1);
    PublisherSdk::LevelFailed();
    PublisherSdk::LevelFailed();
    EXPECT_TRUE(Logged("analytics.jsonl"));
    int errors = 0;
    for (auto& [level, text] : log_) errors += level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // The failure of the file must not hold back the trace, so both reports arrive there although
    // only one error is logged.
    EXPECT_EQ(trace.Of("report").size(), 2u) << "the trace still records both";
}

TEST_F(PublisherSdkTest, AReportsTimeIsTheTimeSinceTheRunBegan) {
    PublisherSdk::BeginRun(0.5f);
    MakeEngine();
    Frames(30);
    PublisherSdk::LevelStarted("1");
    Frames(90);
    PublisherSdk::LevelFailed();
    auto written = FileLines();
    ASSERT_EQ(written.size(), 2u);
    // 30 frames are 0.5 s and 120 frames are 2.0 s, counted from BeginRun. Counting from the
    // moment the SDK came up would give 0 and 1.5 instead.
    EXPECT_NEAR(written[0]["time"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(written[1]["time"].get<double>(), 2.0, 1e-3);
}

TEST_F(PublisherSdkTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    test::TempDir outside;
    test::WriteFile(outside.path() + "/victim", "keep me");
    // The link is there before the first report, so a writer that followed it would add a line to
    // victim, and the comparison below would fail.
    std::filesystem::create_symlink(outside.path() + "/victim", data_->path() + "/analytics.jsonl");
    MakeEngine();
    Frames(1);
    PublisherSdk::LevelFailed();
    EXPECT_EQ(test::ReadFile(outside.path() + "/victim"), "keep me");
    EXPECT_TRUE(Logged("analytics.jsonl"));
}
