// The real program in a real (virtual) X server: its window, its splash, its minimum size,
// closing it, and what it does without any display.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "x_session.h"

namespace pellora::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

std::map<std::string, std::string> baseEnvironment(const fs::path& data) {
  std::map<std::string, std::string> env = {{"PELLORA_DATA_DIR", data.string()}};
  addTestSettings(env);
  for (const char* keep : {"PATH", "HOME", "LANG"}) {
    if (const char* value = std::getenv(keep)) env[keep] = value;
  }
  return env;
}

// The side of the window's icon: the embedded 64 px picture the Linux program sets, or the
// size the program under test is to take from its system (PELLORA_E2E_ICON_SIZE: Windows' own
// icon size, 32 px under wine).
int expectedIconSize() {
  const char* size = std::getenv("PELLORA_E2E_ICON_SIZE");
  return size != nullptr && *size != '\0' ? std::atoi(size) : 64;
}

struct Rgb {
  int r, g, b;
};
Rgb pixel(cairo_surface_t* image, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::uint32_t p = 0;
  std::memcpy(&p, data + y * stride + x * 4, 4);
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// Whether `p` is `colour` laid over the page colour at an opacity of at least 0.3 (the
// splash may be fading by the time the screenshot is taken).
bool fadedFrom(Rgb p, Rgb colour) {
  const Rgb page{0x13, 0x18, 0x24};
  const double t = static_cast<double>(p.g - page.g) / (colour.g - page.g);
  if (t < 0.3 || t > 1.02) return false;
  auto expect = [t](int from, int to) { return from + (to - from) * t; };
  return std::abs(p.r - expect(page.r, colour.r)) <= 10 &&
         std::abs(p.b - expect(page.b, colour.b)) <= 10;
}

// What of the splash a picture of the window shows: pixels of its grey and blue words (at
// any opacity from 0.3 up) and bright pixels of the logo, all in the window's middle.
struct SplashInk {
  int grey = 0, blue = 0, logo = 0;
};
SplashInk splashInk(const Capture& window) {
  SplashInk ink;
  for (int y = 250; y < 550; ++y) {
    for (int x = 300; x < 800; ++x) {
      const unsigned long v = window.at(x, y);
      const Rgb p{static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                  static_cast<int>(v & 0xFF)};
      ink.grey += fadedFrom(p, {0x98, 0xa2, 0xb3});
      ink.blue += fadedFrom(p, {0x5c, 0xbd, 0xe0});
      ink.logo += p.r > 0x60 && p.g > 0x60 && p.b > 0x60;
    }
  }
  return ink;
}

class WindowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() /
           ("pellora-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(data);
    ASSERT_TRUE(screen.ready()) << "Xvfb did not start";
    auto env = baseEnvironment(data);
    env["DISPLAY"] = screen.name();
    game = std::make_unique<Child>(programCommand(PELLORA_PROGRAM), env);
    ASSERT_GT(game->pid(), 0);
    ASSERT_TRUE(
        waitFor([this] { return (window = findWindow(screen.x(), "pellora")).has_value(); }, 30s))
        << "no window titled \"pellora\" appeared";
  }
  void TearDown() override {
    game.reset();
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }

  void closeAndExpectStatusZero() {
    requestClose(screen.x(), *window);
    const std::optional<int> status = game->waitExit(15s);
    ASSERT_TRUE(status) << "still running after the window was closed";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }

  fs::path data;
  VirtualDisplay screen{kScreenWidth, kScreenHeight};
  std::unique_ptr<Child> game;
  std::optional<Window> window;
};

TEST_F(WindowE2E, OpensCentredShowingTheSplashOnThePageColourAndClosesWithStatusZero) {
  const Geometry at = geometryOf(screen.x(), *window);
  EXPECT_EQ(at.width, 1100);
  EXPECT_EQ(at.height, 800);
  EXPECT_EQ(at.x, (kScreenWidth - 1100) / 2);
  EXPECT_EQ(at.y, (kScreenHeight - 800) / 2);
  // The icon comes with the first frame, so that the window opens without waiting for it.
  std::optional<std::pair<long, long>> icon;
  ASSERT_TRUE(waitFor([&] { return (icon = iconSize(screen.x(), *window)).has_value(); }, 30s))
      << "the window carries the program's icon";
  EXPECT_EQ(icon->first, expectedIconSize());

  // The window shows the page colour from the start; the first frame brings the splash.
  Capture first;
  ASSERT_TRUE(waitFor(
      [&] {
        first = capture(screen.x(), *window);
        return first.width == 1100 && splashInk(first).logo > 500;
      },
      30s))
      << "the splash never appeared";
  for (auto [dx, dy] : {std::pair{2, 2}, {1097, 2}, {2, 797}, {1097, 797}, {550, 60}}) {
    EXPECT_EQ(first.at(dx, dy), 0x131824u)
        << "the page colour around the splash at " << dx << "," << dy;
  }
  const SplashInk ink = splashInk(first);
  EXPECT_GT(ink.grey, 30) << "\"a brenvo game\" on the splash";
  EXPECT_GT(ink.blue, 30) << "\"by norbeck\" on the splash";

  // The same seen from outside, as a screenshot of the whole screen.
  const fs::path shot = data / "screen.png";
  const std::string command =
      "import -display " + screen.name() + " -window root " + shot.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(image);
  Capture screenshot{1100, 800, {}};
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1100; ++x) {
      const Rgb p = pixel(image, at.x + x, at.y + y);
      screenshot.pixels.push_back(static_cast<unsigned long>(p.r << 16 | p.g << 8 | p.b));
    }
  }
  cairo_surface_destroy(image);
  const SplashInk seen = splashInk(screenshot);
  EXPECT_GT(seen.logo, 500) << "the screenshot shows the splash's logo";
  EXPECT_GT(seen.blue, 30) << "and its line";

  closeAndExpectStatusZero();
}

TEST_F(WindowE2E, CannotBeMadeSmallerThan360By520) {
  struct Case {
    unsigned asked[2];
    int kept[2];
  };
  const Case cases[] = {{{200, 200}, {360, 520}},
                        {{300, 900}, {360, 900}},
                        {{1000, 400}, {1000, 520}},
                        {{700, 600}, {700, 600}}};
  for (const Case& c : cases) {
    XResizeWindow(screen.x(), *window, c.asked[0], c.asked[1]);
    XFlush(screen.x());
    Geometry now;
    const bool settled = waitFor(
        [&] {
          now = geometryOf(screen.x(), *window);
          return now.width == c.kept[0] && now.height == c.kept[1];
        },
        10s);
    EXPECT_TRUE(settled) << "asked " << c.asked[0] << "x" << c.asked[1] << ", got " << now.width
                         << "x" << now.height;
  }
  closeAndExpectStatusZero();
}

// Two copies on one data folder would write their records over each other: the second start
// says so and leaves, and the first plays on; once the first has gone, a new one starts.
TEST_F(WindowE2E, ASecondCopyOnTheSameDataFolderSaysSoAndLeaves) {
  auto env = baseEnvironment(data);
  env["DISPLAY"] = screen.name();
  Child second(programCommand(PELLORA_PROGRAM), env, /*captureOutput=*/true);
  const std::optional<int> status = second.waitExit(30s);
  ASSERT_TRUE(status) << "the second copy must leave at once";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(second.outputText(), "pellora is already running\n");
  EXPECT_FALSE(game->waitExit(0ms)) << "the first copy goes on";
  EXPECT_EQ(geometryOf(screen.x(), *window).width, 1100);

  // A copy on another data folder is another player's game and runs beside it.
  const fs::path otherData = data / "other";
  fs::create_directories(otherData);
  auto otherEnv = baseEnvironment(otherData);
  otherEnv["DISPLAY"] = screen.name();
  Child other(programCommand(PELLORA_PROGRAM), otherEnv);
  EXPECT_FALSE(other.waitExit(3s)) << "a copy on another folder must run";

  // The first copy killed outright leaves no lock behind.
  ::kill(game->pid(), SIGKILL);
  ASSERT_TRUE(game->waitExit(10s));
  Child third(programCommand(PELLORA_PROGRAM), env, /*captureOutput=*/true);
  EXPECT_FALSE(third.waitExit(3s)) << "the folder is free again once the first copy has gone";
}

// On a desktop scaled by 2 the window has the same apparent size, twice the device pixels,
// and the game draws at a pixel ratio of 2: the splash's logo, at most 340 logical pixels
// wide, spans more device pixels than that.
TEST(HighDpiDesktop, PellorasScaleOfTwoDoublesTheWindowAndItsDrawing) {
  const fs::path data =
      fs::temp_directory_path() / ("pellora-e2e-scale-" + std::to_string(::getpid()));
  VirtualDisplay screen(2560, 1800);
  ASSERT_TRUE(screen.ready()) << "Xvfb did not start";
  auto env = baseEnvironment(data);
  env["DISPLAY"] = screen.name();
  env["PELLORA_SCALE"] = "2";
  Child game(programCommand(PELLORA_PROGRAM), env);
  std::optional<Window> window;
  ASSERT_TRUE(
      waitFor([&] { return (window = findWindow(screen.x(), "pellora")).has_value(); }, 30s));
  const Geometry at = geometryOf(screen.x(), *window);
  EXPECT_EQ(std::pair(at.width, at.height), std::pair(2200, 1600));
  EXPECT_EQ(std::pair(at.x, at.y), std::pair((2560 - 2200) / 2, (1800 - 1600) / 2));

  int left = at.width, right = -1;
  ASSERT_TRUE(waitFor(
      [&] {
        const Capture shown = capture(screen.x(), *window);
        if (shown.width != 2200) return false;
        left = shown.width;
        right = -1;
        for (int y = 500; y < 1100; ++y) {
          for (int x = 0; x < shown.width; ++x) {
            const unsigned long v = shown.at(x, y);
            if ((v >> 16 & 0xFF) > 0x60 && (v >> 8 & 0xFF) > 0x60 && (v & 0xFF) > 0x60) {
              left = std::min(left, x);
              right = std::max(right, x);
            }
          }
        }
        return right > left;
      },
      30s))
      << "the splash never appeared";
  EXPECT_GT(right - left, 400) << "the logo is drawn at twice its logical size";
  EXPECT_NEAR((left + right) / 2.0, 1100, 12) << "and centred in the window";

  requestClose(screen.x(), *window);
  EXPECT_TRUE(game.waitExit(15s));
  std::error_code ignored;
  fs::remove_all(data, ignored);
}

TEST(NoDisplay, PrintsTheFatalMessageAndExitsWithStatusOne) {
  const fs::path data =
      fs::temp_directory_path() / ("pellora-e2e-nodisplay-" + std::to_string(::getpid()));
  Child game(programCommand(PELLORA_PROGRAM), baseEnvironment(data), /*captureOutput=*/true);
  const std::optional<int> status = game.waitExit(30s);
  ASSERT_TRUE(status) << "it must give up at once, not wait for a display";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(game.outputText().find("pellora could not start: "), std::string::npos);
  std::error_code ignored;
  fs::remove_all(data, ignored);
}

}  // namespace
}  // namespace pellora::e2e
