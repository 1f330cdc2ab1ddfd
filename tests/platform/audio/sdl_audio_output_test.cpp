// The real SDL device, through SDL's disk driver (it writes what the device plays to a file)
// and through a driver name SDL does not know (no output at all).
#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frame_counter.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SdlAudioOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    capture_ = fs::temp_directory_path() / (std::string("pellora-") + test->name() + "-" +
                                            std::to_string(std::random_device{}()) + ".raw");
    SDL_setenv("SDL_DISKAUDIOFILE", capture_.string().c_str(), 1);
  }
  void TearDown() override {
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    std::error_code ignored;
    fs::remove(capture_, ignored);
  }

  [[nodiscard]] std::vector<float> captured() const {
    std::ifstream in(capture_, std::ios::binary);
    std::vector<float> samples;
    float s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
      samples.push_back(s);
    return samples;
  }

  fs::path capture_;
};

// Waits (a few seconds at most) until `done` holds.
template <typename F>
bool eventually(F done) {
  for (int i = 0; i < 500 && !done(); ++i)
    std::this_thread::sleep_for(10ms);
  return done();
}

TEST_F(SdlAudioOutputTest, WithoutADriverThereIsNoOutputAndTheNextTryCanSucceed) {
  FrameCounter counter;
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(openSdlAudioOutput(counter, 48000), nullptr);
  EXPECT_EQ(openSdlAudioOutput(counter, 48000), nullptr);
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  EXPECT_NE(openSdlAudioOutput(counter, 48000), nullptr);
}

TEST_F(SdlAudioOutputTest, OpensHeldAndPlaysEveryRenderedFrameOnceResumed) {
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  FrameCounter counter;
  {
    const auto output = openSdlAudioOutput(counter, 48000);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->sampleRate(), 48000);
    EXPECT_TRUE(output->suspended());
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(output->currentTime(), 0);  // a held output's clock stands
    EXPECT_EQ(counter.calls(), 0);

    output->resume();
    EXPECT_FALSE(output->suspended());
    ASSERT_TRUE(eventually([&] { return output->currentTime() >= 0.25; }));
  }  // closing waits for the device's thread; the file is complete now
  EXPECT_EQ(counter.gaps(), 0);

  const std::vector<float> file = captured();
  // While held the device wrote silence; after that, the frames in the order rendered.
  std::size_t at = 0;
  while (at < file.size() && file[at] == 0)
    ++at;
  ASSERT_LT(at, file.size());
  ASSERT_EQ(static_cast<std::int64_t>(file.size() - at), counter.frames());
  for (std::size_t i = at; i < file.size(); ++i) {
    ASSERT_EQ(file[i], frameSample(static_cast<std::int64_t>(i - at))) << "sample " << i - at;
  }
}

}  // namespace
}  // namespace pellora
