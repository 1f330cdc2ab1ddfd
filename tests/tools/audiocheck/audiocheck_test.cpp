// The game's sound on the real SDL device: pellora-audiocheck runs with SDL's disk driver,
// which writes every frame the device plays to a file, and the file is listened to here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "signal_probe.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
constexpr double kRate = 48000;
constexpr double kStep = 60.0 / 72.0 / 2.0;

struct Heard {
  bool exitedCleanly = false;
  std::string printed;
  std::vector<float> played;  // empty when the device never opened
};

// Runs the tool with `driver` as SDL's audio driver and returns what it printed and played.
Heard listen(const std::string& driver, const std::string& args) {
  const fs::path dir =
      fs::temp_directory_path() / ("pellora-audiocheck-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path capture = dir / "played.raw";
  const fs::path out = dir / "printed.txt";
  const std::string command = "SDL_AUDIODRIVER=" + driver + " SDL_DISKAUDIOFILE='" +
                              capture.string() + "' '" PELLORA_AUDIOCHECK "' " + args + " > '" +
                              out.string() + "' 2>/dev/null";
  Heard run;
  run.exitedCleanly = std::system(command.c_str()) == 0;
  std::stringstream printed;
  printed << std::ifstream(out).rdbuf();
  run.printed = printed.str();
  run.played = readCapture(capture.string());
  fs::remove_all(dir);
  return run;
}

TEST(AudioCheck, NothingPlaysBeforeTheFirstInput) {
  const Heard run = listen("disk", "--no-unlock --wait 300 --listen 300");
  EXPECT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "");
  // The output is only opened by the first unlock: no capture at all, or only silence.
  EXPECT_EQ(firstSound(run.played), run.played.size());
}

TEST(AudioCheck, TheTuneStartsAfterTheFirstInput) {
  const Heard run = listen("disk", "--wait 200 --listen 2200");
  ASSERT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "output: 48000 Hz\n");
  // Silence from the moment the output opened until the first note, 0.1 s on the audio clock
  // after the unlock (plus whatever the held device wrote before it woke).
  const std::size_t onset = firstSound(run.played) - 1;  // notes begin at 0, on their way up
  ASSERT_LT(onset, run.played.size());
  EXPECT_GE(onset, 4800u);
  EXPECT_LE(onset, 9600u);
  ASSERT_GE(run.played.size(), onset + static_cast<std::size_t>(1.8 * kRate));

  // The first steps: A minor, melody A5 C6 E6 C6 over the bass A1 on even steps.
  const std::vector<double> melodyNotes{392, 440, 493.88, 523.25, 587.33, 659.26, 698.46, 783.99};
  const std::vector<double> bassNotes{49, 55, 65.41, 73.42};
  const std::vector<double> melody{440, 523.25, 659.26, 523.25};
  for (std::size_t k = 0; k < melody.size(); ++k) {
    const auto at = onset + static_cast<std::size_t>((k * kStep + 0.02) * kRate);
    EXPECT_EQ(strongestOf(run.played, at, 4800, melodyNotes, kRate), melody[k]) << "step " << k;
    if (k % 2 == 0) {
      EXPECT_EQ(strongestOf(run.played, at, 19200, bassNotes, kRate), 55) << "step " << k;
    }
  }
}

TEST(AudioCheck, AnEffectSoundsAtTheUnlock) {
  const Heard run = listen("disk", "--wait 100 --listen 1500 --play pop:2");  // room under load
  ASSERT_TRUE(run.exitedCleanly);
  const std::size_t onset = firstSound(run.played) - 1;
  ASSERT_LT(onset + 4800, run.played.size());
  // The pop's sine alone for its first 20 ms: 583.44 Hz rising towards 875.16 Hz at 90 ms.
  const double t0 = static_cast<double>(onset) / kRate;
  const Glide g = measureGlide(run.played, t0, t0 + 0.018, kRate);
  EXPECT_NEAR(g.startHz, 583.44, 0.6);
  const double endHz = g.startHz * std::pow(g.endHz / g.startHz, 0.09 / 0.018);
  EXPECT_NEAR(endHz, 875.16, 1.5);
}

TEST(AudioCheck, WithoutAnAudioDriverTheGameGoesOnSilently) {
  const Heard run = listen("no-such-driver", "--wait 50 --listen 300 --play win");
  EXPECT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "output: none\n");
  EXPECT_TRUE(run.played.empty());
}

}  // namespace
}  // namespace pellora
