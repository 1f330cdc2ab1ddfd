// The real program's sound, captured through SDL's disk driver (every frame the device plays
// goes to a file): silence until the player's first input, then the tune.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "signal_probe.h"
#include "x_session.h"

namespace pellora::e2e {
namespace {

namespace fs = std::filesystem;
constexpr double kRate = 48000;

TEST(SoundE2E, SilentUntilTheFirstClickThenTheTune) {
  const fs::path data =
      fs::temp_directory_path() / ("pellora-sound-e2e-" + std::to_string(::getpid()));
  fs::create_directories(data);
  const fs::path capture = data / "played.raw";
  VirtualDisplay screen(1280, 1024);
  ASSERT_TRUE(screen.ready());
  std::map<std::string, std::string> env = {{"PELLORA_DATA_DIR", data.string()},
                                            {"DISPLAY", screen.name()},
                                            {"SDL_AUDIODRIVER", "disk"},
                                            {"SDL_DISKAUDIOFILE", capture.string()}};
  addTestSettings(env);
  for (const char* keep : {"PATH", "HOME", "LANG"})
    if (const char* value = std::getenv(keep)) env[keep] = value;
  Child game(programCommand(PELLORA_PROGRAM), env);
  std::optional<Window> window;
  ASSERT_TRUE(
      waitFor([&] { return (window = findWindow(screen.x(), "pellora")).has_value(); }, 30s));
  std::this_thread::sleep_for(2000ms);

  // Before any input the audio output is not even opened.
  const std::vector<float> before = readCapture(capture.string());
  EXPECT_EQ(firstSound(before), before.size());

  // A click on an empty part of the map: the first input unlocks the sound and starts the tune.
  const Geometry where = geometryOf(screen.x(), *window);
  Child click({"xdotool", "mousemove", "--sync", std::to_string(where.x + 900),
               std::to_string(where.y + 450), "click", "1"},
              {{"DISPLAY", screen.name()}, {"PATH", std::getenv("PATH")}});
  ASSERT_TRUE(click.waitExit(10s).has_value());
  std::this_thread::sleep_for(2500ms);
  requestClose(screen.x(), *window);
  ASSERT_TRUE(game.waitExit(15s).has_value());

  const std::vector<float> played = readCapture(capture.string());
  const std::size_t onset = firstSound(played);
  ASSERT_LT(onset + static_cast<std::size_t>(1.0 * kRate), played.size()) << "no tune was heard";
  // The tune's first melody note is A5, over the bass A1.
  const std::vector<double> melodyNotes{392, 440, 493.88, 523.25, 587.33, 659.26, 698.46, 783.99};
  const std::vector<double> bassNotes{49, 55, 65.41, 73.42};
  const std::size_t at = onset + static_cast<std::size_t>(0.02 * kRate);
  EXPECT_EQ(strongestOf(played, at, 4800, melodyNotes, kRate), 440);
  EXPECT_EQ(strongestOf(played, at, 19200, bassNotes, kRate), 55);

  std::error_code ignored;
  fs::remove_all(data, ignored);
}

}  // namespace
}  // namespace pellora::e2e
