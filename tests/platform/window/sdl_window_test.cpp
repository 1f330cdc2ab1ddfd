// The window on SDL's offscreen driver, asked for by name: what it shows first, how it turns
// SDL's events into the game's, and that it keeps its minimum size.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sdl/key_names.h"
#include "platform/sdl/system_services.h"

namespace pellora {
namespace {

// The tests below rely on these numbers: 1100 by 800 to start with, a minimum of 360 by 520, and
// the page colour 0x131824.
const WindowSpec kSpec{"pellora", 1100, 800, 360, 520, 0x131824, true, {}};

TEST(SdlWindowOpen, FailsWithoutADisplayUnlessAHeadlessDriverIsAskedFor) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  // With no display to reach, SDL can still start on a driver that shows nothing, so open has to
  // return a null window and an error text instead of reporting success.
  SdlWindow::Opened none = SdlWindow::open(kSpec);
  EXPECT_EQ(none.window, nullptr) << "SDL's silent fallback must not count as a window";
  EXPECT_FALSE(none.error.empty());

  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlWindow::Opened opened = SdlWindow::open(kSpec);
  ASSERT_NE(opened.window, nullptr) << opened.error;
  EXPECT_EQ(opened.window->width(), 1100);
  EXPECT_EQ(opened.window->height(), 800);
  EXPECT_DOUBLE_EQ(opened.window->pixelRatio(), 1.0);
  const FrameBuffer first = opened.window->frameBuffer();
  ASSERT_NE(first.data, nullptr);
  ASSERT_EQ(first.width, 1100);
  // Two opposite corners and the middle stand for the whole page. Rows are stepped by the stride,
  // which may be larger than width x 4, and each pixel takes 4 bytes.
  for (auto [x, y] : {std::pair{0, 0}, {1099, 799}, {550, 400}}) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, first.data + y * first.stride + x * 4, 4);
    // The mask leaves out the top byte, which carries no part of the colour.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x131824u) << "the page colour before any frame";
  }
}

class SdlWindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow::Opened opened = SdlWindow::open(kSpec);
    ASSERT_NE(opened.window, nullptr) << opened.error;
    window = std::move(opened.window);
    window->waitEvents(0);  // drop what opening the window queued
  }

  // Sends one event through SDL's real queue and returns what the window makes of it, waiting up
  // to 100 ms. Window events get the id of the window under test here, so callers need not fill it
  // in. The event is passed by value, so a caller can go on to reuse its own copy.
  std::vector<InputEvent> deliver(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    if (event.type == SDL_WINDOWEVENT) event.window.windowID = SDL_GetWindowID(window->handle());
    SDL_PushEvent(&event);
    return window->waitEvents(100);
  }
  // The event is zeroed first, so the fields a test does not set have a known value; deliver adds
  // the timestamp and the window id.
  SDL_Event windowEvent(SDL_WindowEventID id, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }

  std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowEvents, PointerWheelKeysAndTouchArriveInLogicalPixels) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  // The values follow the field order of SDL's button event: type, timestamp, window, mouse,
  // button, state, clicks, padding, then x and y, so the press is at (10, 20).
  down.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 10, 20};
  auto got = deliver(down);
  ASSERT_EQ(got.size(), 1u);
  const auto& press = std::get<PointerDown>(got[0]);
  // SDL counts buttons from 1, with left as 1 and right as 3; the game's events use 0 for left
  // and, further down, 2 for right.
  EXPECT_EQ(std::tuple(press.x, press.y, press.button), std::tuple(10.0, 20.0, 0));

  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_RIGHT;
  got = deliver(up);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<PointerUp>(got[0]).button, 2);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;  // turned away from the player: the content goes up
  wheel.wheel.preciseY = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  got = deliver(wheel);
  ASSERT_EQ(got.size(), 1u);
  // Only the sign is checked: a positive y from SDL has to come out as a negative dy.
  EXPECT_LT(std::get<Wheel>(got[0]).dy, 0);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  got = deliver(key);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<KeyDown>(got[0]).key, "Enter");
  EXPECT_FALSE(std::get<KeyDown>(got[0]).ctrl);

  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL | KMOD_LSHIFT;
  got = deliver(paste);
  ASSERT_EQ(got.size(), 1u);
  // The name stays a lower-case "v" although Shift is held; the modifiers travel in their own
  // flags.
  EXPECT_EQ(std::get<KeyDown>(got[0]).key, "v");
  EXPECT_TRUE(std::get<KeyDown>(got[0]).ctrl);
  EXPECT_TRUE(std::get<KeyDown>(got[0]).shift);

  SDL_Event finger{};
  finger.type = SDL_FINGERUP;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  got = deliver(finger);
  ASSERT_EQ(got.size(), 1u);
  const auto& touch = std::get<Touch>(got[0]);
  EXPECT_EQ(touch.phase, TouchPhase::end);
  // SDL gives finger positions as fractions of the window, so 0.5 x 1100 is 550 and 0.25 x 800 is
  // 200.
  EXPECT_EQ(std::tuple(touch.id, touch.x, touch.y), std::tuple(7, 550.0, 200.0));
}

TEST_F(SdlWindowEvents, VisibilityIsReportedOncePerChangeAndCloseEndsTheGame) {
  struct Step {
    SDL_WindowEventID id;
    // Empty means that the step must produce no event at all.
    std::optional<bool> reported;
  };
  // The order matters, since each step starts from the state the one before it left. Minimizing
  // already makes the window invisible, so the hide after it is silent, and likewise the show
  // after a restore. The last two steps are real changes again, so each is reported.
  const Step steps[] = {{SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_HIDDEN, std::nullopt},
                        {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_SHOWN, std::nullopt},
                        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_SHOWN, true}};
  for (const Step& step : steps) {
    const auto got = deliver(windowEvent(step.id));
    if (step.reported) {
      ASSERT_EQ(got.size(), 1u) << int(step.id);
      EXPECT_EQ(std::get<Visibility>(got[0]).visible, *step.reported);
    } else {
      EXPECT_TRUE(got.empty()) << int(step.id);
    }
  }
  const auto closed = deliver(windowEvent(SDL_WINDOWEVENT_CLOSE));
  ASSERT_FALSE(closed.empty());
  EXPECT_TRUE(std::holds_alternative<CloseRequested>(closed[0]));
}

TEST_F(SdlWindowEvents, ASizeBelowTheMinimumIsPutBack) {
  // The window system reports sizes it chose itself (a window manager that ignores the
  // minimum); SDL's own resizing already respects it, so these come as bare events.
  struct Case {
    // Width and height as the window system claims them, then as the window must hold them.
    int reported[2];
    int kept[2];
  };
  // Each axis is raised on its own: both are too small, then only the width (300 becomes 360, 900
  // stays), then only the height.
  const Case cases[] = {
      {{200, 200}, {360, 520}}, {{300, 900}, {360, 900}}, {{1000, 100}, {1000, 520}}};
  for (const Case& c : cases) {
    const auto got =
        deliver(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.reported[0], c.reported[1]));
    EXPECT_EQ(window->width(), c.kept[0]) << c.reported[0] << "x" << c.reported[1];
    EXPECT_EQ(window->height(), c.kept[1]) << c.reported[0] << "x" << c.reported[1];
    ASSERT_FALSE(got.empty());
    // The first event must already carry the corrected size, so the game is not told of 200 by 200
    // first.
    const auto* resized = std::get_if<Resized>(&got[0]);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(std::pair(resized->width, resized->height), std::pair(c.kept[0], c.kept[1]));
    // Left in the queue, that report would be mixed into the next case's answer, where the first
    // event is the one checked.
    window->waitEvents(0);  // SDL's own report of the size put back
  }
  // A size at or above the minimum stays as it is.
  SDL_SetWindowSize(window->handle(), 700, 600);
  const auto got = window->waitEvents(100);
  EXPECT_EQ(std::pair(window->width(), window->height()), std::pair(700, 600));
  ASSERT_FALSE(got.empty());
  // Other events may come ahead of the resize, so the last one is examined.
  EXPECT_TRUE(std::holds_alternative<Resized>(got.back()));
}

// Where the window system leaves scaling to the program (X11; here the offscreen driver),
// the window takes logical size x scale in device pixels and reports the scale as its ratio,
// while sizes, pointer positions and the minimum stay in logical pixels.
TEST(SdlWindowScale, SizesAndRatioForEachScaleSetting) {
  struct Case {
    double setScale;         // 0: the desktop's, from the environment
    const char* ownSetting;  // PELLORA_SCALE; null: unset
    const char* gdkSetting;  // GDK_SCALE; null: unset
    double ratio;
    int pixels[2];
  };
  // The cases fix the order of precedence: a scale in the spec beats PELLORA_SCALE, which beats
  // GDK_SCALE, and with none of them the ratio is 1. Text that is not a number counts as no
  // setting. With "1.5" against "2", for example, the ratio is 1.5 and 1100 by 800 becomes 1650 by
  // 1200 device pixels.
  const Case cases[] = {
      {0, nullptr, nullptr, 1.0, {1100, 800}},    {0, "2", nullptr, 2.0, {2200, 1600}},
      {0, "1.5", "2", 1.5, {1650, 1200}},         {0, nullptr, "2", 2.0, {2200, 1600}},
      {0, "nonsense", nullptr, 1.0, {1100, 800}}, {2, "1", nullptr, 2.0, {2200, 1600}},
  };
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.setScale) + " " +
                             (c.ownSetting ? c.ownSetting : "-") + " " +
                             (c.gdkSetting ? c.gdkSetting : "-");
    for (auto [name, value] :
         {std::pair{"PELLORA_SCALE", c.ownSetting}, {"GDK_SCALE", c.gdkSetting}}) {
      // A null value actively removes the variable, so a setting from the shell running the tests
      // cannot change the result.
      if (value) {
        ::setenv(name, value, 1);
      } else {
        ::unsetenv(name);
      }
    }
    WindowSpec wanted = kSpec;
    wanted.scale = c.setScale;
    SdlWindow::Opened opened = SdlWindow::open(wanted);
    ::unsetenv("PELLORA_SCALE");
    ::unsetenv("GDK_SCALE");
    // Both variables are already cleared at this point, so a failed assertion that leaves the test
    // early does not pass them on to later tests.
    ASSERT_NE(opened.window, nullptr) << opened.error;
    SdlWindow& window = *opened.window;
    // Empties the queue of what opening produced, so that the single event expected below can only
    // be the press.
    window.waitEvents(0);
    EXPECT_EQ(std::pair(window.width(), window.height()), std::pair(1100, 800)) << what;
    EXPECT_DOUBLE_EQ(window.pixelRatio(), c.ratio) << what;
    EXPECT_EQ(window.pixelSize(), (std::array{c.pixels[0], c.pixels[1]})) << what;
    const FrameBuffer pixels = window.frameBuffer();
    EXPECT_EQ(std::pair(pixels.width, pixels.height), std::pair(c.pixels[0], c.pixels[1])) << what;

    // The pointer at device pixel (300, 150) is at logical (300, 150) / ratio.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button = {
        SDL_MOUSEBUTTONDOWN, SDL_GetTicks(), 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 300, 150};
    SDL_PushEvent(&down);
    const auto got = window.waitEvents(100);
    ASSERT_EQ(got.size(), 1u) << what;
    const auto& press = std::get<PointerDown>(got[0]);
    // At ratio 1.5, for example, the press arrives at (200, 100).
    EXPECT_DOUBLE_EQ(press.x, 300 / c.ratio) << what;
    EXPECT_DOUBLE_EQ(press.y, 150 / c.ratio) << what;

    // The minimum holds in logical pixels too.
    SDL_SetWindowSize(window.handle(), 100, 100);
    window.waitEvents(50);
    // The request for 100 by 100 is below the minimum at every ratio; at ratio 2 the window keeps
    // 720 by 1040 device pixels, which is still 360 by 520 logical.
    EXPECT_EQ(std::pair(window.width(), window.height()), std::pair(360, 520)) << what;
  }
}

TEST_F(SdlWindowEvents, TheClipboardTakesTextWhileTheWindowSystemRuns) {
  // The check mark at the end takes several bytes in UTF-8, so the round trip covers more than
  // ASCII.
  const std::string text = "pellora: level 7 in 12 moves \u2713";
  EXPECT_TRUE(writeClipboard(text));
  char* held = SDL_GetClipboardText();
  EXPECT_EQ(std::string(held), text);
  // SDL allocated this text, so it has to be released with SDL_free, after the comparison has made
  // its own copy.
  SDL_free(held);
  // Dropping the only owner destroys the window; from then on writeClipboard must return false.
  window.reset();
  EXPECT_FALSE(writeClipboard("after the window")) << "no window system, no clipboard";
}

TEST(DataFolder, TheSettingOverridesTheSystemsFolder) {
  ::setenv("PELLORA_DATA_DIR", "some/where", 1);
  EXPECT_EQ(dataFolder(), std::filesystem::path("some/where"));
  // The system's per-user folder, here under a temporary home for data.
  const auto home = std::filesystem::temp_directory_path() / "pellora-xdg-data";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::setenv("PELLORA_DATA_DIR", "", 1);
  // An empty setting counts as no setting, so this call falls through to the system's folder.
  const auto fallback = dataFolder();
  ::unsetenv("PELLORA_DATA_DIR");
  ASSERT_TRUE(fallback);
  EXPECT_TRUE(std::filesystem::is_directory(*fallback)) << "the system's folder is made";
  // The variable is now removed instead of empty, and the folder already exists; neither may
  // change the answer.
  EXPECT_EQ(dataFolder(), fallback);
  EXPECT_TRUE(fallback->string().starts_with(home.string()));
  std::filesystem::remove_all(home);
}

TEST(KeyNames, AreTheNamesTheGamesHandlersUse) {
  struct Case {
    SDL_Keycode code;
    std::string name;
  };
  // Keypad keys share the names of their main-keyboard twins, so a handler needs one case for
  // both, and the space bar is named by a single blank, not a word.
  const Case cases[] = {{SDLK_RETURN, "Enter"},  {SDLK_KP_ENTER, "Enter"},
                        {SDLK_ESCAPE, "Escape"}, {SDLK_LEFT, "ArrowLeft"},
                        {SDLK_SPACE, " "},       {SDLK_a, "a"},
                        {SDLK_z, "z"},           {SDLK_5, "5"},
                        {SDLK_F1, "F1"},         {SDLK_TAB, "Tab"},
                        {SDLK_KP_7, "7"},        {SDLK_KP_0, "0"},
                        {SDLK_KP_PLUS, "+"},     {SDLK_PLUS, "+"},
                        {SDLK_EQUALS, "="}};
  for (const Case& c : cases)
    EXPECT_EQ(keyName(c.code), c.name) << c.name;
}

}  // namespace
}  // namespace pellora
