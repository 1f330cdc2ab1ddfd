// The flow of a level, driven as the player drives it: presses on the head-up display and the
// cards (found by their actions), taps on the tubes and virtual time.
#include "game/shell/game_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "assets/asset_store.h"
#include "game/screens/actions.h"
#include "support/assertion.h"
#include "support/shortest_solution.h"
#include "ui/query.h"

namespace pellora::game {
namespace {

struct Played {
  std::string name;
  double arg;
  Millis at;
};

class RecordingSound final : public Sound {
 public:
  explicit RecordingSound(const Clock& clock) : clock_(clock) {}
  void unlock() override {}
  void setSound(bool on) override { effects = on; }
  void setMusic(bool on) override {
    music = on;
    if (!on) musicPlaying = false;
  }
  void play(SoundEffect effect, double arg) override {
    played.push_back({std::string(soundEffectName(effect)), arg, clock_.now()});
  }
  void startMusic() override { musicPlaying = music; }
  void stopMusic() override { musicPlaying = false; }
  void tone(const Tone&) override {}

  [[nodiscard]] std::vector<Played> named(std::string_view name) const {
    std::vector<Played> out;
    for (const Played& p : played)
      if (p.name == name) out.push_back(p);
    return out;
  }

  std::vector<Played> played;
  bool effects = true, music = true, musicPlaying = false;

 private:
  const Clock& clock_;
};

using testing::Pour;
using testing::shortestSolution;

class GameShellFlow : public ::testing::Test {
 protected:
  GameShellFlow()
      : timers(clock), sound(clock), text(gfx::TextEngine::create(embeddedAssets())), kit(*text) {}

  void SetUp() override {
    ShellEnv env{store, timers, clock, sound, *text, kit, resolveLook("sort")};
    env.picture = [](std::string_view) { return gfx::Picture{}; };
    env.art = env.picture;
    env.today = [this] { return today; };
    env.requestFrame = [] {};
    env.reload = [this] { ++reloads; };
    env.points = [this](int p) { points.push_back(p); };
    env.thousandsSeparator = [] { return std::string(","); };
    env.boardServices.random = [] { return 0.5; };
    shell = std::make_unique<GameShell>(std::move(env));
    shell->resize(1100, 800);
    shell->loadSaveRecord();
    shell->centreMap();
    shell->renderMapHud();
  }

  // Moves virtual time on in frames of 16 ms, running timers as they fall due.
  void advance(Millis ms) {
    for (Millis done = 0; done < ms; done += 16) {
      clock.advance(16);
      timers.runDue();
      if (shell->mode() != Mode::play) continue;
      shell->advanceBoard(0.016);  // a frame: advance, then paint
      shell->paintBoard(canvas);
    }
  }

  // Presses the element with this action (and argument) on the card layer when a card is up,
  // else on the head-up display. False when there is none.
  bool press(std::string_view action, std::optional<std::string_view> arg = std::nullopt) {
    ui::Layer& layer = shell->cardOpen() ? shell->cards() : shell->hud();
    layer.advance(1);  // let any entrance motion finish so the press lands where it shows
    canvas.clear(gfx::Color{});
    layer.draw(canvas);
    const ui::Element* root = layer.root();
    if (!root) return false;
    const ui::Element* e = ui::findByAction(*root, action, arg);
    return e && layer.press(*e);
  }

  [[nodiscard]] std::string cardText() const {
    const ui::Element* root = shell->cards().root();
    return shell->cardOpen() && root ? ui::allText(*root) : std::string();
  }
  [[nodiscard]] std::string hudText() const {
    const ui::Element* root = shell->hud().root();
    return root ? ui::allText(*root) : std::string();
  }

  void tap(int tube) {
    BoardController& board = *shell->board();
    const gfx::Point rest = board.places().pos.at(tube);
    const double y = rest.y - board.places().th / 2;
    shell->surfaceInput(PointerDown{rest.x, y, 0});
    shell->surfaceInput(PointerUp{rest.x, y, 0});
  }

  // Pours s into t by two taps and waits for the animation to end.
  void pour(Pour p) {
    tap(p.first);
    tap(p.second);
    ASSERT_TRUE(shell->board()->busy()) << p.first << " -> " << p.second;
    advance(800);
  }

  void key(std::string name, bool ctrl = false, bool shift = false, bool repeat = false) {
    shell->surfaceInput(KeyDown{std::move(name), repeat, ctrl, shift});
  }

  // Starts the level through its card, as the player does.
  void startLevel(int n) {
    shell->showStart(n, false);
    ASSERT_TRUE(press("go", std::to_string(n)));
  }

  ManualClock clock;
  TimerQueue timers;
  MemoryStore store;
  RecordingSound sound;
  std::unique_ptr<gfx::TextEngine> text;
  ui::Toolkit kit;
  gfx::Canvas canvas = gfx::Canvas::image(1100, 800);
  std::unique_ptr<GameShell> shell;
  std::string today = "2024-03-09";
  int reloads = 0;
  std::vector<int> points;
};

TEST_F(GameShellFlow, PlayButtonOpensTheLevelCardAndGoStartsIt) {
  EXPECT_NE(hudText().find("Play level 1"), std::string::npos);
  ASSERT_TRUE(press("play"));
  EXPECT_NE(cardText().find("Level 1"), std::string::npos);
  EXPECT_EQ(shell->mode(), Mode::map);
  ASSERT_TRUE(press("go", "1"));
  EXPECT_FALSE(shell->cardOpen());
  EXPECT_EQ(shell->mode(), Mode::play);
  EXPECT_EQ(shell->record().games, 1);
  EXPECT_EQ(shell->current(), levelFor(1, resolveLook("sort")));
  EXPECT_EQ(sound.named("start").size(), 1u);
  EXPECT_EQ(sound.named("ui").size(), 2u);  // every enabled press
  EXPECT_TRUE(sound.musicPlaying);
  EXPECT_NE(hudText().find("26"), std::string::npos);  // the moves badge
  EXPECT_FALSE(store.get("pellora.save.v1"));          // a start writes nothing
}

TEST_F(GameShellFlow, WinWithStarsRecordsAndShowsTheResults) {
  startLevel(1);
  const std::vector<Pour> solution = shortestSolution(shell->current().tubes);
  ASSERT_FALSE(solution.empty());
  for (std::size_t i = 0; i + 1 < solution.size(); ++i)
    pour(solution[i]);
  tap(solution.back().first);
  tap(solution.back().second);
  while (!shell->ended() && shell->board()->busy())
    advance(16);
  ASSERT_TRUE(shell->ended());
  const Millis won = clock.now();
  EXPECT_EQ(sound.named("win").size(), 1u);
  ASSERT_FALSE(shell->board()->words().empty());
  EXPECT_EQ(shell->board()->words().front().text, "Colour rush!");

  // The bonus step runs 700 ms after the win and the results come 700 ms after that.
  while (!shell->cardOpen() && clock.now() - won < 3000)
    advance(16);
  ASSERT_TRUE(shell->cardOpen());
  const Millis shown = clock.now();
  EXPECT_NEAR(static_cast<double>(shown - won), 1400, 20);
  const int stars = shell->board()->stars();
  EXPECT_NE(cardText().find("Level 1 complete!"), std::string::npos);
  EXPECT_EQ(shell->record().top, 2);
  EXPECT_EQ(shell->record().starsOf(1), stars);
  EXPECT_EQ(points, std::vector<int>{2 + stars});
  EXPECT_FALSE(sound.musicPlaying);
  const auto saved = SaveRecord::load(store.get("pellora.save.v1"), boosters());
  EXPECT_EQ(saved.top, 2);

  advance(1000);
  const auto starSounds = sound.named("star");
  ASSERT_EQ(starSounds.size(), static_cast<std::size_t>(stars));
  for (int i = 0; i < stars; ++i) {
    EXPECT_EQ(starSounds[i].arg, i);
    EXPECT_NEAR(static_cast<double>(starSounds[i].at - shown), 250 + 280 * i, 16);
  }
}

TEST_F(GameShellFlow, TheLastMoveWinsWithLevelComplete) {
  startLevel(1);
  const int budget = shell->board()->moves();
  std::vector<Pour> solution = shortestSolution(shell->current().tubes);
  // The first pour goes into an empty tube e; shuttle that plain run between e and the other
  // empty tube f until exactly the remaining pours are left.
  pour(solution.front());
  int e = solution.front().second;
  int f = e == 4 ? 5 : 4;
  int burn = budget - static_cast<int>(solution.size());
  for (int i = 0; i < burn; ++i) {
    pour({e, f});
    std::swap(e, f);
  }
  for (std::size_t i = 1; i < solution.size(); ++i) {
    Pour p = solution[i];
    if (burn % 2 == 1) {  // the run now stands in the other empty tube
      if (p.first == f)
        p.first = e;
      else if (p.first == e)
        p.first = f;
      if (p.second == f)
        p.second = e;
      else if (p.second == e)
        p.second = f;
    }
    pour(p);
  }
  EXPECT_EQ(shell->board()->moves(), 0);
  EXPECT_TRUE(shell->board()->won());
  ASSERT_TRUE(shell->ended());
  EXPECT_EQ(shell->board()->words().front().text, "Level complete!");
  advance(1600);
  EXPECT_NE(cardText().find("Level 1 complete!"), std::string::npos);
  EXPECT_EQ(shell->record().starsOf(1), 1);
}

TEST_F(GameShellFlow, OneRecheckHoweverManyNotifications) {
  startLevel(1);
  const Pour first = shortestSolution(shell->current().tubes).front();
  tap(first.first);
  tap(first.second);
  ASSERT_TRUE(shell->board()->busy());
  const std::size_t before = timers.pending();
  for (int i = 0; i < 5; ++i)
    shell->onChanged();
  EXPECT_EQ(timers.pending(), before + 1);
  advance(160);
  EXPECT_EQ(timers.pending(), before + 1);  // still busy: the re-check set one more
  advance(800);
  EXPECT_FALSE(shell->ended());
}

// A re-check pending for the board a restart replaces goes with it, as it does when the
// player leaves for the map: otherwise the new board's first notification while busy would
// find the old one still pending and arm none of its own.
TEST_F(GameShellFlow, StartingALevelCancelsThePendingRecheck) {
  startLevel(1);
  const Pour first = shortestSolution(shell->current().tubes).front();
  const std::size_t idle = timers.pending();
  tap(first.first);
  tap(first.second);
  ASSERT_TRUE(shell->board()->busy());
  shell->onChanged();
  ASSERT_EQ(timers.pending(), idle + 1);

  ASSERT_TRUE(press("pause"));
  ASSERT_TRUE(press("retry"));  // "Start again"
  ASSERT_EQ(shell->mode(), Mode::play);
  EXPECT_EQ(timers.pending(), idle);

  tap(first.first);
  tap(first.second);
  ASSERT_TRUE(shell->board()->busy());
  shell->onChanged();
  EXPECT_EQ(timers.pending(), idle + 1);  // the new board's own re-check
}

TEST_F(GameShellFlow, OutOfMovesShowsTheLoseCardEvenAfterPauseAndKeepPlaying) {
  startLevel(1);
  const Pour first = shortestSolution(shell->current().tubes).front();
  pour(first);
  int e = first.second, f = e == 4 ? 5 : 4;
  while (shell->board()->moves() > 0) {
    pour({e, f});
    std::swap(e, f);
  }
  ASSERT_TRUE(shell->ended());
  EXPECT_FALSE(shell->board()->won());
  advance(100);
  ASSERT_TRUE(press("pause"));
  EXPECT_NE(cardText().find("Paused"), std::string::npos);
  ASSERT_TRUE(press("close"));  // "Keep playing" after the level ended leads to the map
  EXPECT_EQ(shell->mode(), Mode::map);
  EXPECT_FALSE(shell->cardOpen());
  advance(500);
  ASSERT_TRUE(shell->cardOpen());
  EXPECT_NE(cardText().find("Out of moves"), std::string::npos);
  EXPECT_NE(cardText().find("So close! Still to do:"), std::string::npos);
  EXPECT_EQ(sound.named("lose").size(), 1u);
  EXPECT_EQ(shell->record().top, 1);
  EXPECT_TRUE(points.empty());
  ASSERT_TRUE(press("retry"));
  EXPECT_EQ(shell->mode(), Mode::play);
  EXPECT_EQ(shell->level(), 1);
  EXPECT_EQ(shell->record().games, 2);
}

// Every delayed step of the shell captures it: when the shell goes, they go with it, from
// wherever the flow stands, and nothing of it runs afterwards.
TEST_F(GameShellFlow, TheShellsDelayedStepsGoWithIt) {
  struct Case {
    const char* name;
    std::function<void()> reach;
  };
  const auto playToTheEnd = [this](bool win) {
    startLevel(1);
    const std::vector<Pour> solution = shortestSolution(shell->current().tubes);
    if (win) {
      for (const Pour& p : solution)
        pour(p);
      return;
    }
    pour(solution.front());
    int e = solution.front().second, f = e == 4 ? 5 : 4;
    while (shell->board()->moves() > 0) {
      pour({e, f});
      std::swap(e, f);
    }
  };
  const Case cases[] = {
      {"a re-check pending",
       [this] {
         startLevel(1);
         const Pour first = shortestSolution(shell->current().tubes).front();
         tap(first.first);
         tap(first.second);
         shell->onChanged();
       }},
      {"the win's bonus step pending", [&] { playToTheEnd(true); }},
      {"the bonus's results pending",
       [&] {
         playToTheEnd(true);
         advance(720);
       }},
      {"the star sounds pending",
       [&] {
         playToTheEnd(true);
         while (!shell->cardOpen())
           advance(16);
       }},
      {"the lose card pending", [&] { playToTheEnd(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh shell
    c.reach();
    ASSERT_GT(timers.pending(), 0u);
    const std::size_t sounds = sound.played.size();
    shell.reset();
    EXPECT_EQ(timers.pending(), 0u);
    clock.advance(5000);
    timers.runDue();
    EXPECT_EQ(sound.played.size(), sounds);
  }
}

TEST_F(GameShellFlow, NextLevelAfterAReplayOpensTheCardOfTop) {
  startLevel(1);
  for (const Pour& p : shortestSolution(shell->current().tubes))
    pour(p);
  advance(1600);
  ASSERT_TRUE(press("next"));
  EXPECT_EQ(shell->mode(), Mode::map);
  EXPECT_NE(cardText().find("Level 2"), std::string::npos);
  EXPECT_NE(hudText().find("Play level 2"), std::string::npos);

  startLevel(1);  // a replay below the top
  for (const Pour& p : shortestSolution(shell->current().tubes))
    pour(p);
  advance(1600);
  EXPECT_EQ(cardText().find("Reward:"), std::string::npos);
  ASSERT_TRUE(press("next"));
  EXPECT_NE(cardText().find("Level 2"), std::string::npos);
  EXPECT_EQ(shell->record().top, 2);
  EXPECT_EQ(shell->record().games, 2);
}

TEST_F(GameShellFlow, BoostersCountAndWriteOnlyWhenUsed) {
  startLevel(1);
  ASSERT_TRUE(press("boost", "undo"));  // nothing to undo: refused, nothing spent
  EXPECT_EQ(shell->record().boosterCount("undo"), 5);
  EXPECT_FALSE(store.get("pellora.save.v1"));
  ASSERT_TRUE(press("boost", "tube"));
  EXPECT_EQ(shell->record().boosterCount("tube"), 1);
  EXPECT_EQ(shell->board()->session().tubes().size(), 7u);
  EXPECT_EQ(SaveRecord::load(store.get("pellora.save.v1"), boosters()).boosterCount("tube"), 1);
  ASSERT_TRUE(press("boost", "tube"));
  EXPECT_EQ(shell->record().boosterCount("tube"), 0);
  // At 0 the button is disabled: pressing it plays nothing.
  const std::size_t uiSounds = sound.named("ui").size();
  press("boost", "tube");
  EXPECT_EQ(sound.named("ui").size(), uiSounds);
  EXPECT_EQ(shell->board()->session().tubes().size(), 8u);
}

TEST_F(GameShellFlow, DailyLevelStartsAgainAsTheDailyLevel) {
  ASSERT_TRUE(press("daily"));
  EXPECT_NE(cardText().find("Daily level"), std::string::npos);
  EXPECT_NE(cardText().find("same for everyone today"), std::string::npos);
  ASSERT_TRUE(press("godaily"));
  EXPECT_TRUE(shell->daily());
  EXPECT_EQ(shell->level(), 0);
  EXPECT_EQ(shell->current().seed, 946746051);
  ASSERT_TRUE(press("pause"));
  ASSERT_TRUE(press("godaily"));  // "Start again" on the daily level
  EXPECT_TRUE(shell->daily());
  EXPECT_EQ(shell->record().games, 2);
  for (const Pour& p : shortestSolution(shell->current().tubes))
    pour(p);
  advance(1600);
  EXPECT_NE(cardText().find("Daily level done!"), std::string::npos);
  EXPECT_EQ(shell->record().daily.streak, 1);
  EXPECT_EQ(shell->record().top, 1);
  EXPECT_EQ(points, std::vector<int>{5});
  ASSERT_TRUE(press("close"));
  EXPECT_EQ(shell->mode(), Mode::map);
  EXPECT_NE(hudText().find("Daily \u00B7 1\U0001F525"), std::string::npos);
}

TEST_F(GameShellFlow, SettingsSwitchesWriteTheRecordAndSetTheSound) {
  ASSERT_TRUE(press("settings"));
  ASSERT_TRUE(press("toggle", "music"));
  EXPECT_FALSE(shell->record().settings.music);
  EXPECT_FALSE(sound.music);
  EXPECT_NE(cardText().find("Settings"), std::string::npos);
  EXPECT_FALSE(SaveRecord::load(store.get("pellora.save.v1"), boosters()).settings.music);
  ASSERT_TRUE(press("toggle", "sound"));
  EXPECT_FALSE(sound.effects);
  ASSERT_TRUE(press("how"));
  EXPECT_NE(cardText().find("Tap a tube, then tap another tube to pour."), std::string::npos);
}

TEST_F(GameShellFlow, TheColourMarksSwitchIsStoredAndMarksTheNextBoard) {
  ASSERT_TRUE(press("settings"));
  ASSERT_TRUE(press("toggle", "marks"));
  EXPECT_TRUE(shell->record().settings.marks);
  EXPECT_TRUE(sound.music);  // the sound switches are left alone
  EXPECT_TRUE(sound.effects);
  EXPECT_NE(cardText().find("Colour marks"), std::string::npos);
  EXPECT_TRUE(SaveRecord::load(store.get("pellora.save.v1"), boosters()).settings.marks);
  ASSERT_TRUE(press("close"));
  startLevel(1);
  ASSERT_NE(shell->board(), nullptr);
  const auto drawn = [this] {
    // A liquid unit's band centre, beside the glint: white where a mark is drawn.
    shell->paintBoard(canvas);
    const BoardController& b = *shell->board();
    const double c = unitHeight(b.places().tw, b.places().th);
    const gfx::Point rest = b.places().pos[0];
    return canvas.pixelAt(static_cast<int>(rest.x), static_cast<int>(rest.y - 3 - 0.5 * c));
  };
  const gfx::Color marked = drawn();
  EXPECT_GE(std::min({marked.r, marked.g, marked.b}), 225) << marked.toHex();

  ASSERT_TRUE(press("pause"));
  ASSERT_TRUE(press("map"));
  ASSERT_TRUE(press("settings"));
  ASSERT_TRUE(press("toggle", "marks"));
  EXPECT_FALSE(SaveRecord::load(store.get("pellora.save.v1"), boosters()).settings.marks);
  ASSERT_TRUE(press("close"));
  startLevel(1);
  const gfx::Color plain = drawn();
  EXPECT_LT(std::min({plain.r, plain.g, plain.b}), 225) << plain.toHex();
}

TEST_F(GameShellFlow, ChoosingALookStoresItAndReloads) {
  ASSERT_TRUE(press("looks"));
  ASSERT_TRUE(press("setlook", "sort"));  // even the current look restarts the game
  EXPECT_EQ(store.get("pellora.variant"), "sort");
  ASSERT_TRUE(press("setlook", "balls"));
  EXPECT_EQ(store.get("pellora.variant"), "balls");
  EXPECT_EQ(reloads, 2);
}

TEST(GameShellActions, TheTableRunsEveryActionOfTheScreensAndNoOther) {
  std::vector<std::string_view> names = GameShell::actionNames();
  std::vector<std::string_view> all(screens::actions::kAll.begin(), screens::actions::kAll.end());
  std::ranges::sort(names);
  std::ranges::sort(all);
  EXPECT_EQ(names, all);
}

TEST_F(GameShellFlow, AnActionWithoutARowIsAFaultAndChangesNothing) {
  ASSERT_TRUE(press("play"));
  const std::string card = cardText();
  for (const char* name : {"Play", "play ", "godaly", ""})
    EXPECT_ASSERTION(shell->dispatch(ui::Action{name, ""}), "without a row");
  EXPECT_EQ(cardText(), card);
  EXPECT_EQ(shell->mode(), Mode::map);
  EXPECT_EQ(shell->record().games, 0);
}

TEST_F(GameShellFlow, ClosingACardOnTheMapFocusesTop) {
  ASSERT_TRUE(press("play"));
  ASSERT_TRUE(press("close"));
  EXPECT_FALSE(shell->cardOpen());
  EXPECT_EQ(shell->mode(), Mode::map);
}

// ---- Keys ----

TEST_F(GameShellFlow, DigitKeysTapTubesInReadingOrderAndShowTheirHints) {
  startLevel(1);  // six tubes in one row
  BoardController* board = shell->board();
  EXPECT_FALSE(board->keyHintsShown());
  key("0");  // tube 10 is not there
  EXPECT_EQ(board->sel(), -1);
  EXPECT_TRUE(board->keyHintsShown()) << "from the first digit key on";
  const Pour first = shortestSolution(shell->current().tubes).front();
  key(std::to_string(first.first + 1));
  EXPECT_EQ(board->sel(), first.first);
  key(std::to_string(first.first + 1), false, false, true);  // held down: acts once
  EXPECT_EQ(board->sel(), first.first);
  key(std::to_string(first.second + 1));  // a second digit pours
  ASSERT_TRUE(board->busy());
  EXPECT_EQ(board->anim()->a, first.first);
  EXPECT_EQ(board->anim()->b, first.second);
  advance(800);
  EXPECT_EQ(board->moves(), 25);

  // The hints stay on for the levels that follow.
  ASSERT_TRUE(press("pause"));
  ASSERT_TRUE(press("retry"));
  EXPECT_TRUE(shell->board()->keyHintsShown());
  EXPECT_TRUE(shell->keyHints());
}

TEST_F(GameShellFlow, BoosterKeysUseTheBoostersAsTheirButtonsDo) {
  startLevel(1);
  key("z", true);  // nothing to undo yet: refused, nothing spent
  EXPECT_EQ(shell->record().boosterCount("undo"), 5);
  pour(shortestSolution(shell->current().tubes).front());
  ASSERT_EQ(shell->board()->moves(), 25);
  key("z", true);
  EXPECT_EQ(shell->record().boosterCount("undo"), 4);
  EXPECT_EQ(shell->board()->moves(), 26);
  key("z");  // without Control it is no key of ours
  EXPECT_EQ(shell->record().boosterCount("undo"), 4);

  struct Case {
    std::string name;
    bool ctrl, shift;
    std::size_t tubes;  // after the key
  };
  // Two extra tubes in stock: Ctrl+T and plus spend them, then the button is disabled.
  for (const Case& c : {Case{"t", false, false, 6}, Case{"t", true, false, 7},
                        Case{"+", false, false, 8}, Case{"=", false, true, 8}}) {
    key(c.name, c.ctrl, c.shift);
    EXPECT_EQ(shell->board()->session().tubes().size(), c.tubes) << c.name << c.ctrl << c.shift;
  }
  EXPECT_EQ(shell->record().boosterCount("tube"), 0);
  // As their buttons: "Play", the two undo keys and two extra tubes sound; the spent booster's
  // key, like its disabled button, does not.
  EXPECT_EQ(sound.named("ui").size(), 5u);
}

TEST_F(GameShellFlow, ThePlusKeyAndShiftEqualsAddATube) {
  for (const bool shifted : {false, true}) {
    startLevel(1);
    const int stock = shell->record().boosterCount("tube");
    ASSERT_GE(stock, 1);
    key(shifted ? "=" : "+", false, shifted);
    EXPECT_EQ(shell->board()->session().tubes().size(), 7u) << shifted;
    EXPECT_EQ(shell->record().boosterCount("tube"), stock - 1) << shifted;
    ASSERT_TRUE(press("pause"));
    ASSERT_TRUE(press("map"));
  }
}

TEST_F(GameShellFlow, ArrowKeysMoveARingOverTheTubesAndEnterTapsIt) {
  startLevel(1);
  BoardController* board = shell->board();
  EXPECT_EQ(board->keyFocus(), std::nullopt);
  key("ArrowRight");
  EXPECT_EQ(board->keyFocus(), 0) << "the ring shows up on the first tube";
  key("ArrowLeft");
  EXPECT_EQ(board->keyFocus(), 5) << "round from the first to the last";
  key("ArrowRight");
  EXPECT_EQ(board->keyFocus(), 0);
  key("ArrowUp");  // one row: nowhere to go
  EXPECT_EQ(board->keyFocus(), 0);

  const Pour first = shortestSolution(shell->current().tubes).front();
  for (int i = 0; i < first.first; ++i)
    key("ArrowRight");
  key("Enter");
  EXPECT_EQ(board->sel(), first.first);
  for (int i = first.first; i < first.second; ++i)
    key("ArrowRight", false, false, true);  // a held arrow keeps moving
  key(" ");                                 // Space taps as Enter does
  ASSERT_TRUE(board->busy());
  EXPECT_EQ(board->anim()->b, first.second);
  EXPECT_FALSE(board->keyHintsShown()) << "only digit keys bring the hints";
}

TEST_F(GameShellFlow, ArrowsUpAndDownChangeRowsToTheNearestTube) {
  startLevel(1);
  key("t", true);
  key("t", true);  // eight tubes: two rows of four
  BoardController* board = shell->board();
  ASSERT_EQ(board->session().tubes().size(), 8u);
  key("ArrowRight");
  key("ArrowRight");  // tube 2 of the top row
  ASSERT_EQ(board->keyFocus(), 1);
  key("ArrowDown");
  EXPECT_EQ(board->keyFocus(), 5);
  key("ArrowDown");  // no row below
  EXPECT_EQ(board->keyFocus(), 5);
  key("ArrowRight");
  key("ArrowUp");
  EXPECT_EQ(board->keyFocus(), 2);
  key("ArrowLeft");
  key("ArrowLeft");
  key("ArrowLeft");
  EXPECT_EQ(board->keyFocus(), 7) << "left from the first runs round to the last";
}

TEST_F(GameShellFlow, EscapePausesAndCardsTakeTheKeysWhileUp) {
  startLevel(1);
  key("Escape");
  ASSERT_TRUE(shell->cardOpen());
  EXPECT_NE(cardText().find("Paused"), std::string::npos);
  key("1");  // the board waits under the card
  key("z", true);
  EXPECT_EQ(shell->board()->sel(), -1);
  EXPECT_FALSE(shell->board()->keyHintsShown());
  key("Escape");  // as "Keep playing"
  EXPECT_FALSE(shell->cardOpen());
  EXPECT_EQ(shell->mode(), Mode::play);
  key("1");
  EXPECT_EQ(shell->board()->sel(), 0);
}

// With a card up, Escape does what its close or back button does and Enter or Space what its
// main button does, on every card.
TEST_F(GameShellFlow, EscapeClosesTheCardAndEnterOrSpacePressItsMainButton) {
  struct Case {
    std::string name;
    std::function<void()> open;
    std::string key;
    Mode mode;  // afterwards
    bool cardOpen;
    std::string cardShows;  // part of the card's text, when one is open afterwards
  };
  const auto levelCard = [this] { ASSERT_TRUE(press("play")); };
  const auto pauseCard = [this] {
    startLevel(1);
    key("Escape");
  };
  const auto winCard = [this] {
    startLevel(1);
    for (const Pour& p : shortestSolution(shell->current().tubes))
      pour(p);
    advance(1600);
    ASSERT_NE(cardText().find("Level 1 complete!"), std::string::npos);
  };
  const auto settingsCard = [this] { ASSERT_TRUE(press("settings")); };
  const std::vector<Case> cases = {
      {"level card, Enter plays", levelCard, "Enter", Mode::play, false, ""},
      {"level card, Space plays", levelCard, " ", Mode::play, false, ""},
      {"level card, Escape goes back", levelCard, "Escape", Mode::map, false, ""},
      {"pause card, Enter keeps playing", pauseCard, "Enter", Mode::play, false, ""},
      {"pause card, Escape keeps playing", pauseCard, "Escape", Mode::play, false, ""},
      {"win card, Enter: next level", winCard, "Enter", Mode::map, true, "Level 2"},
      {"win card, Escape: the map", winCard, "Escape", Mode::map, false, ""},
      {"settings, Enter: no main button", settingsCard, "Enter", Mode::map, true, "Settings"},
      {"settings, Escape closes", settingsCard, "Escape", Mode::map, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.open();
    ASSERT_TRUE(shell->cardOpen());
    key(c.key);
    EXPECT_EQ(shell->mode(), c.mode);
    EXPECT_EQ(shell->cardOpen(), c.cardOpen);
    if (c.cardOpen) {
      EXPECT_NE(cardText().find(c.cardShows), std::string::npos) << cardText();
    }
  }
}

TEST_F(GameShellFlow, TheLoseCardTakesEnterAsTryAgain) {
  startLevel(1);
  const Pour first = shortestSolution(shell->current().tubes).front();
  pour(first);
  int e = first.second, f = e == 4 ? 5 : 4;
  while (shell->board()->moves() > 0) {
    pour({e, f});
    std::swap(e, f);
  }
  advance(600);
  ASSERT_NE(cardText().find("Out of moves"), std::string::npos);
  key("1");  // the level is over: no tube is picked, no card pressed
  EXPECT_TRUE(shell->cardOpen());
  key("Enter");
  EXPECT_FALSE(shell->cardOpen());
  EXPECT_EQ(shell->mode(), Mode::play);
  EXPECT_EQ(shell->record().games, 2);
}

TEST_F(GameShellFlow, OnTheMapTheKeysOfPlayDoNothing) {
  for (const char* name : {"1", "0", "Escape", "Enter", " ", "ArrowLeft", "+"}) {
    key(name);
    key(name, true);
  }
  EXPECT_EQ(shell->mode(), Mode::map);
  EXPECT_FALSE(shell->cardOpen());
  EXPECT_EQ(shell->board(), nullptr);
  EXPECT_TRUE(sound.played.empty());
  EXPECT_FALSE(shell->keyHints());
}

}  // namespace
}  // namespace pellora::game
