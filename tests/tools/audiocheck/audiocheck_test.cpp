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

// The pop's sine: 583.44 Hz at the start of its glide, rising by half again over 90 ms. Its
// second tone enters 20 ms after the start, so the sine sounds alone until then.
constexpr double kPopHz = 583.44;
constexpr double kPopRise = 1.5;
constexpr double kPopGlide = 0.09;
constexpr double kPopAlone = 0.022;  // the second tone enters at 20 ms, from a near-silent gain

double popHzAt(double sinceStart) {
  return kPopHz * std::pow(kPopRise, sinceStart / kPopGlide);
}
double popTimeAt(double hz) {
  return kPopGlide * std::log(hz / kPopHz) / std::log(kPopRise);
}

// How far into its glide the sine was at `t0`, when it began to sound: each half period of
// its first `span` seconds names, by its pitch, the moment of the glide it belongs to.
double secondsIntoGlide(const std::vector<float>& played, double t0, double span) {
  const auto from = static_cast<std::size_t>(t0 * kRate);
  const std::vector<double> z =
      zeroCrossings(played, from, from + static_cast<std::size_t>(span * kRate), kRate);
  double sum = 0;
  for (std::size_t i = 1; i < z.size(); ++i) {
    const double mid = (z[i] + z[i - 1]) / 2;
    sum += popTimeAt(1 / (2 * (z[i] - z[i - 1]))) - (mid - t0);
  }
  return z.size() > 1 ? sum / static_cast<double>(z.size() - 1) : -1;
}

// The device renders a buffer at a time. An effect queued while a buffer is being rendered
// reaches the synthesizer with the next one, a buffer late, and the synthesizer starts it where
// its glide stands by then, as an audio clock does. How late depends on the machine's load,
// so the glide is measured from wherever it begins to sound: how far into its glide the sine
// starts tells when the glide began, and over the rest of its time alone the pitch must follow
// the glide from that moment.
TEST(AudioCheck, AnEffectSoundsAtTheUnlock) {
  // Two buffers late or more leaves the sine too little time alone to measure; that takes
  // a machine so loaded that the next capture is very likely in time.
  for (int attempt = 1;; ++attempt) {
    const Heard run = listen("disk", "--wait 100 --listen 1500 --play pop:2");
    ASSERT_TRUE(run.exitedCleanly);
    const std::size_t onset = firstSound(run.played) - 1;
    ASSERT_LT(onset + 4800, run.played.size());
    const double t0 = static_cast<double>(onset) / kRate;
    const double late = secondsIntoGlide(run.played, t0, 0.005);
    EXPECT_GT(late, -0.0005) << "nothing sounds before its glide starts";
    const double alone = kPopAlone - late;
    if (alone < 0.008 && attempt < 4) continue;
    ASSERT_GE(alone, 0.008) << "the pop sounded " << late * 1000 << " ms into its glide";
    EXPECT_LT(late, 0.015) << "it sounds at the unlock, at most a device buffer late";

    const double t1 = t0 + alone;
    const Glide g = measureGlide(run.played, t0, t1, kRate);
    EXPECT_NEAR(g.startHz, popHzAt(late), 0.6);
    EXPECT_NEAR(g.endHz, popHzAt(late + (t1 - t0)), 0.6);
    // Carried on to the end of the glide, the measured pitch lands on 875.16 Hz.
    const double endHz = g.startHz * std::pow(g.endHz / g.startHz, (kPopGlide - late) / (t1 - t0));
    EXPECT_NEAR(endHz, kPopHz * kPopRise, 2.0);
    return;
  }
}

TEST(AudioCheck, WithoutAnAudioDriverTheGameGoesOnSilently) {
  const Heard run = listen("no-such-driver", "--wait 50 --listen 300 --play win");
  EXPECT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "output: none\n");
  EXPECT_TRUE(run.played.empty());
}

}  // namespace
}  // namespace pellora
