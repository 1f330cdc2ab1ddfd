/*
 * Drives an audio output by hand: samples come only when the test pulls them, so the clock, the
 * frame count and the renderer's calls can be compared exactly, held or resumed.
 */
#include "platform/audio/offline_output.h"

#include <gtest/gtest.h>

#include "frame_counter.h"

namespace pellora {
namespace {

TEST(OfflineOutput, StandsStillUntilResumedThenCountsEveryFrame) {
  FrameCounter counter;
  OfflineOutput output(counter, 48000);
  EXPECT_TRUE(output.suspended());
  EXPECT_TRUE(output.pull(480).empty());
  EXPECT_EQ(output.currentTime(), 0);
  EXPECT_EQ(counter.calls(), 0);

  output.resume();
  const auto first = output.pull(480);
  const auto second = output.pull(96);
  ASSERT_EQ(first.size(), 480u);
  ASSERT_EQ(second.size(), 96u);
  EXPECT_EQ(first[0], frameSample(0));
  // Frame 480 sounds just like frame 0, since frameSample repeats every 480 frames; only gaps()
  // below shows that the second pull did not start over.
  EXPECT_EQ(second[0], frameSample(480));
  EXPECT_EQ(counter.gaps(), 0);
  EXPECT_DOUBLE_EQ(output.currentTime(), 576.0 / 48000);
  EXPECT_TRUE(output.pull(0).empty());
  EXPECT_EQ(output.frames(), 576);
}

TEST(OfflineOutput, TheOpenerShowsEachOutputItMakes) {
  FrameCounter counter;
  OfflineOutput* seen = nullptr;
  const AudioOutputOpener open = offlineOpener([&](OfflineOutput& made) { seen = &made; });
  const auto output = open(counter, 44100);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(seen, output.get());
  EXPECT_EQ(output->sampleRate(), 44100);
}

}  // namespace
}  // namespace pellora
