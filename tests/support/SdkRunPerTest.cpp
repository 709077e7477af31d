// Every test is a run of the app of its own, with the publisher's SDK up in
// its first frame. Linked into the tests of the modules that have the SDK
// (services and everything above it).
#include "platform/services/PublisherSdk.h"

#include <gtest/gtest.h>

namespace {

class SdkRunPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { dt::PublisherSdk::BeginRun(0); }
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SdkRunPerTest);
    return true;
}();

}  // namespace
