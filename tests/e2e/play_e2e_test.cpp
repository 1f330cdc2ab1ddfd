// The real program played by mouse: Water level 1 opened from the map, poured tube by tube with
// clicks on the real window, its results card shown and recorded; and closing it in each mode.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "board/tube_layout.h"
#include "config/game_config.h"
#include "game/progress/progression.h"
#include "support/shortest_solution.h"
#include "x_session.h"

namespace pellora::e2e {
namespace {

namespace fs = std::filesystem;

// Where the buttons of a 1100 × 800 window stand (window coordinates).
constexpr int kPlayLevelX = 485, kPlayLevelY = 758;  // "Play level 1" on the map HUD
constexpr int kCardPlayX = 550, kCardPlayY = 489;    // "Play" on the level card

// Turns on the meta layer's debug switch in the program's store before it starts, so the
// daily gift does not open over the map by itself and take the first click, and turns the
// season's falling particles off, so a still window shows the same picture from frame to frame.
bool quietMetaLayer(const fs::path& db) {
  sqlite3* handle = nullptr;
  const bool ok =
      sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK &&
      sqlite3_exec(handle,
                   "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY NOT NULL, v TEXT NOT NULL);"
                   "INSERT OR REPLACE INTO kv (k, v) VALUES ('brenvo.debug', '0');"
                   "INSERT OR REPLACE INTO kv (k, v) VALUES ('brenvo.bm.pellora', "
                   "'{\"v\":1,\"fx\":\"off\"}');",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(handle);
  return ok;
}

// The text stored under `key` in the program's store, read the way the program writes it.
std::optional<std::string> stored(const fs::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return std::nullopt;
  }
  std::optional<std::string> value;
  sqlite3_stmt* statement = nullptr;
  const char* sql = "SELECT v FROM kv WHERE k = ?1";
  if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return value;
}

class PlayE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("pellora-play-e2e-" + std::to_string(::getpid()));
    fs::create_directories(data);
    ASSERT_TRUE(quietMetaLayer(data / "pellora.db"));
    ASSERT_TRUE(screen.ready()) << "Xvfb did not start";
    ASSERT_NO_FATAL_FAILURE(startGame());
  }
  // Starts the program (its sound on SDL's dummy device, which plays in real time) and waits
  // for its window: generously, since the checking build's program starts several times slower
  // and the suite runs beside load tests.
  void startGame() {
    std::map<std::string, std::string> env = {{"PELLORA_DATA_DIR", data.string()},
                                              {"DISPLAY", screen.name()},
                                              {"SDL_AUDIODRIVER", "dummy"}};
    addTestSettings(env);
    for (const char* keep : {"PATH", "HOME", "LANG"})
      if (const char* value = std::getenv(keep)) env[keep] = value;
    game = std::make_unique<Child>(programCommand(PELLORA_PROGRAM), env);
    ASSERT_TRUE(
        waitFor([this] { return (window = findWindow(screen.x(), "pellora")).has_value(); }, 90s));
    where = geometryOf(screen.x(), *window);
  }
  void TearDown() override {
    game.reset();
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }

  // A click of the primary button at a point of the window.
  void click(double x, double y) {
    Child xdotool({"xdotool", "mousemove", "--sync", std::to_string(where.x + static_cast<int>(x)),
                   std::to_string(where.y + static_cast<int>(y)), "click", "1"},
                  {{"DISPLAY", screen.name()}, {"PATH", std::getenv("PATH")}});
    ASSERT_TRUE(xdotool.waitExit(10s).has_value());
  }

  // A key pressed and released on the window, as xdotool names it ("1", "Escape", "ctrl+t").
  void key(const std::string& name) {
    Child xdotool({"xdotool", "key", "--clearmodifiers", name},
                  {{"DISPLAY", screen.name()}, {"PATH", std::getenv("PATH")}});
    ASSERT_TRUE(xdotool.waitExit(10s).has_value());
  }

  static void pause(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

  // Whether the stored record of the Water look says level 1 was won.
  bool levelOneWon() {
    const auto text = stored(data / "pellora.db", "pellora.save.v1");
    return text && SaveRecord::load(*text, boosters()).top == 2;
  }

  // Waits at least `least`, then until the window shows the same picture twice 150 ms apart
  // (a pour has landed and its marks are drawn), at most 10 s: a loaded machine animates
  // slower, and a tap during a pour would be taken differently.
  void settle(std::chrono::milliseconds least) {
    pause(least);
    Capture before = capture(screen.x(), *window);
    waitFor(
        [&] {
          pause(150ms);
          Capture now = capture(screen.x(), *window);
          const bool still = now.pixels == before.pixels;
          before = std::move(now);
          return still;
        },
        10s);
  }

  fs::path data;
  VirtualDisplay screen{1280, 1024};
  std::unique_ptr<Child> game;
  std::optional<Window> window;
  Geometry where;
};

TEST_F(PlayE2E, WaterLevelOnePlayedToAWinByMouse) {
  ASSERT_EQ(where.width, 1100);
  ASSERT_EQ(where.height, 800);
  pause(2500ms);  // the splash is gone after 1.7 s
  click(kPlayLevelX, kPlayLevelY);
  pause(800ms);
  click(kCardPlayX, kCardPlayY);
  pause(800ms);

  const Level level = levelFor(1, resolveLook("sort"));
  const TubeLayout places =
      placeTubes(static_cast<int>(level.tubes.size()), false, BoardFrame{1100, 800, 134, 84});
  for (const auto& [s, t] : testing::shortestSolution(level.tubes)) {
    for (int tube : {s, t})
      click(places.pos[tube].x, places.pos[tube].y - places.th / 2);
    settle(800ms);  // the pour takes 0.75 s
  }

  // The win plays its words and bonus, records the result and shows the results card.
  ASSERT_TRUE(waitFor([&] { return levelOneWon(); }, 15s)) << "the win was not recorded";
  pause(1000ms);

  // The card stands in the middle of the window on its violet gradient.
  Child import({"import", "-window", "root", (data / "won.png").string()},
               {{"DISPLAY", screen.name()}, {"PATH", std::getenv("PATH")}});
  ASSERT_TRUE(import.waitExit(20s).has_value());
  cairo_surface_t* shot = cairo_image_surface_create_from_png((data / "won.png").c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  const unsigned char* pixels = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  auto blueish = [&](int x, int y) {
    std::uint32_t p = 0;
    std::memcpy(&p, pixels + y * stride + x * 4, 4);
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return b > 120 && b > r + 40 && b > g + 60;  // the card's violet, not the dimmed board
  };
  int violet = 0;
  for (int y = where.y + 300; y < where.y + 500; y += 10)
    for (int x = where.x + 420; x < where.x + 680; x += 10)
      violet += blueish(x, y) ? 1 : 0;
  cairo_surface_destroy(shot);
  EXPECT_GT(violet, 200) << "no results card in the middle of the window";
}

// The keyboard reaches the game in the real window: Escape pauses and closes the pause card,
// and the level is won by the digit keys alone once a click has started it.
TEST_F(PlayE2E, WaterLevelOneWonByDigitKeys) {
  pause(2500ms);  // the splash is gone after 1.7 s
  click(kPlayLevelX, kPlayLevelY);
  pause(800ms);
  click(kCardPlayX, kCardPlayY);
  settle(800ms);

  const Capture playing = capture(screen.x(), *window);
  key("Escape");  // the pause card comes up over the board
  settle(500ms);
  EXPECT_NE(capture(screen.x(), *window).pixels, playing.pixels) << "Escape did not pause";
  key("Escape");  // and goes again
  settle(500ms);
  EXPECT_EQ(capture(screen.x(), *window).pixels, playing.pixels) << "Escape did not go back";

  const Level level = levelFor(1, resolveLook("sort"));
  for (const auto& [s, t] : testing::shortestSolution(level.tubes)) {
    key(std::to_string(s + 1));
    key(std::to_string(t + 1));
    settle(800ms);  // the pour takes 0.75 s
  }
  EXPECT_TRUE(waitFor([&] { return levelOneWon(); }, 15s)) << "the win was not recorded";
}

// Closing the window ends the program cleanly whatever it is doing: the tune playing on the
// map, a card up, a pour under way, the pause card up during a level.
TEST_F(PlayE2E, ClosingInEveryModeEndsWithStatusZero) {
  const TubeLayout places = placeTubes(6, false, BoardFrame{1100, 800, 134, 84});
  auto tapTube = [&](int tube) { click(places.pos[tube].x, places.pos[tube].y - places.th / 2); };
  auto startLevel = [&] {
    click(kPlayLevelX, kPlayLevelY);
    pause(800ms);
    click(kCardPlayX, kCardPlayY);
    pause(800ms);
  };
  struct Case {
    const char* name;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"map with the tune", [&] { click(60, 400); }},
      {"level card", [&] { click(kPlayLevelX, kPlayLevelY); }},
      {"mid-pour",
       [&] {
         startLevel();
         tapTube(0);
         tapTube(4);  // the pour takes 750 ms: the window closes during it
       }},
      {"pause card",
       [&] {
         startLevel();
         click(40, 36);
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    if (!game) {
      ASSERT_NO_FATAL_FAILURE(startGame());
    }
    // A synchronous move waits for the pointer to move: never ask for the spot it is on.
    Child away({"xdotool", "mousemove", std::to_string(where.x + 3 + static_cast<int>(i)),
                std::to_string(where.y + 3)},
               {{"DISPLAY", screen.name()}, {"PATH", std::getenv("PATH")}});
    ASSERT_TRUE(away.waitExit(10s).has_value());
    pause(2500ms);  // the splash is gone after 1.7 s
    c.reach();
    pause(200ms);
    requestClose(screen.x(), *window);
    const std::optional<int> status = game->waitExit(15s);
    ASSERT_TRUE(status) << "still running after the window was closed";
    EXPECT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    game.reset();
  }
}

}  // namespace
}  // namespace pellora::e2e
