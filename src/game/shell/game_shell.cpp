#include "game/shell/game_shell.h"

#include <cstdlib>
#include <utility>

#include "config/digit_grouping.h"
#include "core/saturating.h"
#include "game/screens/actions.h"
#include "game/shell/shell_screens.h"

namespace pellora::game {
namespace {

constexpr std::string_view kSoundKey = "sound";
constexpr std::string_view kMusicKey = "music";
constexpr std::string_view kMarksKey = "marks";

map::MapHost mapHost(GameShell& shell, const ShellEnv& env) {
  map::MapHost host;
  host.progress = [&shell]() -> const SaveRecord& { return shell.record(); };
  host.seed = env.look.seed;
  host.prop = [picture = env.picture](std::string_view name) {
    return picture("art/map/" + std::string(name) + ".webp");
  };
  host.cardOpen = [&shell] { return shell.cardOpen(); };
  host.onMap = [&shell] { return shell.mode() == Mode::map; };
  host.unlock = [&sound = env.sound] { sound.unlock(); };
  host.showStart = [&shell](int level) { shell.showStart(level, false); };
  host.play = [&sound = env.sound](SoundEffect effect) { sound.play(effect); };
  return host;
}

}  // namespace

GameShell::GameShell(ShellEnv env)
    : env_(std::move(env)),
      record_(SaveRecord::defaults(boosters())),
      map_(mapHost(*this, env_)),
      hud_(env_.kit, stacking::kHud),
      cards_(env_.kit, stacking::kCards),
      timers_(env_.timers) {
  auto dispatcher = [this](const ui::Action& action) { dispatch(action); };
  hud_.setDispatcher(dispatcher);
  cards_.setDispatcher(dispatcher);
  cards_.setVisible(false);
  separator_ = env_.thousandsSeparator ? env_.thousandsSeparator() : localeThousandsSeparator();
}

GameShell::~GameShell() = default;

// ---------------------------------------------------------------------------------------
// Boot steps
// ---------------------------------------------------------------------------------------

void GameShell::loadSaveRecord() {
  record_ = SaveRecord::load(env_.store.get(saveKey(env_.look)), boosters());
}

void GameShell::centreMap() {
  map_.focusLevel(record_.top);
}

void GameShell::renderMapHud() {
  hud_.setRoot(mapHudFor(*this, env_));
  env_.requestFrame();
}

void GameShell::renderPlayHud() {
  if (!board_) return;
  hud_.setRoot(playHudFor(*this, env_));
  env_.requestFrame();
}

// ---------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------

void GameShell::resize(double width, double height) {
  width_ = width;
  height_ = height;
  map_.setView(map::MapView{width, height});
  hud_.resize({width, height});
  cards_.resize({width, height});
  if (board_) board_->layout(width, height, kTopBand, kBottomBand);
}

bool GameShell::advanceMap() {
  return map_.advance(nowSeconds());
}

void GameShell::paintMap(gfx::Canvas& canvas) const {
  map_.paint(canvas, env_.text);
}

bool GameShell::advanceBoard(double dt) {
  if (!board_) return false;
  if (hud_.keyFocused() != nullptr) board_->dropKeyFocus();  // one ring at a time
  board_->advance(dt);
  // Still moving: a pour, a shake, sparks or words. Otherwise the picture stands until input
  // or a timer changes something.
  return board_->busy() || board_->shake().has_value() || !board_->sparks().empty() ||
         !board_->words().empty();
}

void GameShell::paintBoard(gfx::Canvas& canvas) const {
  if (board_) board_->paint(canvas);
}

double GameShell::nowSeconds() const {
  return static_cast<double>(env_.clock.now()) / 1000.0;
}

// ---------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------

void GameShell::surfaceInput(const InputEvent& event) {
  const bool toBoard = mode_ == Mode::play && board_ && !ended_ && !cardOpen();
  // The pointer and the wheel change the map or the board, which tell the frame where their
  // picture changed: they wake a frame that draws only that. A move with no button held
  // changes nothing at all and asks for no frame.
  const auto wake = [this] {
    if (env_.wakeFrame) env_.wakeFrame();
  };
  if (const auto* down = std::get_if<PointerDown>(&event)) {
    if (down->button != 0) return;
    hud_.dropKeyFocus();  // the pointer is in use: the keyboard's rings go
    if (board_) board_->dropKeyFocus();
    map_.pointerDown(down->x, down->y, nowSeconds());
    if (toBoard) board_->pointer(PointerPhase::down, down->x, down->y);
    wake();
  } else if (const auto* move = std::get_if<PointerMove>(&event)) {
    if (!move->pressed) return;  // hovering: nothing on the map or the board follows it
    if (mode_ == Mode::map) {
      map_.pointerMove(move->x, move->y);
    } else if (toBoard) {
      board_->pointer(PointerPhase::move, move->x, move->y);
    }
    wake();
  } else if (const auto* up = std::get_if<PointerUp>(&event)) {
    if (up->button != 0) return;
    // In either mode: a press during play starts a drag on the map too, and a drag left
    // standing would have the map redraw every frame once it is shown again.
    map_.pointerUp(up->x, up->y, nowSeconds());
    if (toBoard) board_->pointer(PointerPhase::up, up->x, up->y);
    wake();
  } else if (const auto* wheel = std::get_if<Wheel>(&event)) {
    if (mode_ == Mode::map) {
      map_.wheel(wheel->dy);
      wake();
    }
  } else if (const auto* key = std::get_if<KeyDown>(&event)) {
    this->key(*key);
    env_.requestFrame();
  }
}

void GameShell::dispatch(const ui::Action& action) {
  env_.sound.unlock();
  env_.sound.play(SoundEffect::ui);
  if (env_.hubAction && env_.hubAction(action)) return;
  static_cast<void>(actions().run(*this, action));  // an unknown name runs nothing
}

std::vector<std::string_view> GameShell::actionNames() {
  return actions().names();
}

// One row for each action of game/screens/actions.h.
const ui::ActionTable<GameShell>& GameShell::actions() {
  namespace a = screens::actions;
  static const ui::ActionTable<GameShell> table{
      {a::kPlay, [](GameShell& s, const std::string&) { s.showStart(s.record_.top, false); }},
      {a::kGo,
       [](GameShell& s, const std::string& level) {
         if (const int n = std::atoi(level.c_str()); n >= 1) s.start(n, false);
       }},
      {a::kDaily, [](GameShell& s, const std::string&) { s.showStart(0, true); }},
      {a::kGoDaily, [](GameShell& s, const std::string&) { s.start(0, true); }},
      {a::kClose, [](GameShell& s, const std::string&) { s.close(); }},
      {a::kNext, [](GameShell& s, const std::string&) { s.nextLevel(); }},
      {a::kRetry, [](GameShell& s, const std::string&) { s.retry(); }},
      {a::kPause, [](GameShell& s, const std::string&) { s.pause(); }},
      {a::kMap, [](GameShell& s, const std::string&) { s.toMap(); }},
      {a::kSettings, [](GameShell& s, const std::string&) { s.showSettings(); }},
      {a::kHow, [](GameShell& s, const std::string&) { s.showCard(howToCardFor(s, s.env_)); }},
      {a::kToggle, [](GameShell& s, const std::string& key) { s.toggleSetting(key); }},
      {a::kLooks, [](GameShell& s, const std::string&) { s.showCard(looksCardFor(s, s.env_)); }},
      {a::kSetLook, [](GameShell& s, const std::string& id) { s.setLook(id); }},
      {a::kBoost, [](GameShell& s, const std::string& id) { s.boosterPress(id); }},
      // The results cards' share button belongs to the hub, whose actions come first; without
      // a hub it does nothing.
      {a::kShare, [](GameShell&, const std::string&) {}},
  };
  return table;
}

void GameShell::toggleSetting(std::string_view key) {
  if (key == kSoundKey) record_.settings.sound = !record_.settings.sound;
  if (key == kMusicKey) record_.settings.music = !record_.settings.music;
  if (key == kMarksKey) record_.settings.marks = !record_.settings.marks;
  writeRecord();
  env_.sound.setSound(record_.settings.sound);
  env_.sound.setMusic(record_.settings.music);
  if (!record_.settings.music) env_.sound.stopMusic();
  showSettings();
}

void GameShell::setLook(std::string_view id) {
  if (findLook(id) != nullptr) {
    static_cast<void>(env_.store.set(kVariantKey, std::string(id)));  // a failed write is ignored
    env_.reload();
  }
}

// ---------------------------------------------------------------------------------------
// The flow
// ---------------------------------------------------------------------------------------

Level GameShell::levelRecord(int level, bool daily) const {
  return daily ? dailyLevelFor(env_.today(), env_.look) : levelFor(level, env_.look);
}

void GameShell::showStart(int level, bool daily) {
  showCard(daily ? dailyCardFor(*this, env_, levelRecord(0, true))
                 : levelCardFor(*this, env_, level, levelRecord(level, false)));
}

void GameShell::start(int level, bool daily) {
  hideCard();
  level_ = daily ? 0 : level;
  daily_ = daily;
  ended_ = false;
  cancelRecheck();  // it belongs to the board this level replaces
  record_.games = saturatingAdd(record_.games, 1);
  current_ = levelRecord(level_, daily_);

  BoardHost host = hostForLook(env_.look);
  host.changed = [this] { onChanged(); };
  host.sound = [&sound = env_.sound](SoundEffect effect, double arg) { sound.play(effect, arg); };
  host.art = env_.art;
  if (env_.dressBoard) env_.dressBoard(host);
  host.marks = record_.settings.marks;
  host.scene = [picture = env_.picture, id = std::string(env_.look.id)] {
    return picture("art/" + id + "/scene.webp");
  };
  BoardServices services = env_.boardServices;
  // The board's delayed steps (the win bonus) call back into the shell: they are its timers.
  services.setTimeout = [this](int ms, std::function<void()> fn) {
    timers_.setTimeout(ms, std::move(fn));
  };
  board_ = std::make_shared<BoardController>(current_, std::move(host), env_.look.balls,
                                             std::move(services), &env_.text);
  board_->layout(width_, height_, kTopBand, kBottomBand);
  board_->showKeyHints(keyHints_);
  setMode(Mode::play);
  renderPlayHud();
  env_.sound.startMusic();
  env_.sound.play(SoundEffect::start);
}

void GameShell::dropBoard() {
  board_.reset();  // delayed steps of an ended level keep their own reference
  cancelRecheck();
}

void GameShell::cancelRecheck() {
  if (recheck_ != 0) {
    timers_.cancel(recheck_);
    recheck_ = 0;
  }
}

void GameShell::setMode(Mode mode) {
  mode_ = mode;
  if (mode == Mode::play) map_.dropSprites();  // not painted under the board
  if (env_.modeChanged) env_.modeChanged(mode);
  env_.requestFrame();
}

void GameShell::toMap() {
  hideCard();
  setMode(Mode::map);
  dropBoard();
  env_.sound.stopMusic();
  map_.focusLevel(record_.top);
  renderMapHud();
}

void GameShell::nextLevel() {
  hideCard();
  setMode(Mode::map);
  dropBoard();
  renderMapHud();
  map_.focusLevel(record_.top);
  showStart(record_.top, false);
}

void GameShell::retry() {
  if (daily_) {
    start(0, true);
  } else {
    start(level_, false);
  }
}

void GameShell::close() {
  if (mode_ == Mode::play && board_ && !ended_) {
    hideCard();
  } else {
    toMap();
  }
}

void GameShell::pause() {
  showCard(pauseCardFor(*this, env_));
}

void GameShell::boosterPress(std::string_view id) {
  if (board_ && !ended_ && record_.boosterCount(id) >= 1 && !board_->busy()) {
    if (board_->boost(id)) {
      spendBooster(record_, id);
      writeRecord();
    }
  }
  renderPlayHud();
}

void GameShell::onChanged() {
  if (ended_ || !board_) return;
  renderPlayHud();
  if (board_->busy()) {
    if (recheck_ == 0) {
      recheck_ = timers_.setTimeout(kRecheckMs, [this, busy = std::weak_ptr(board_)] {
        recheck_ = 0;
        if (auto b = busy.lock(); b && b == board_) onChanged();
      });
    }
    return;
  }
  if (board_->won()) {
    ended_ = true;
    winSequence();
  } else if (board_->moves() <= 0) {
    ended_ = true;
    // Outlives leaving the play screen: the lose card comes even when the player has gone back
    // to the map meanwhile (it holds the ended board). Only the shell's end cancels it.
    timers_.setTimeout(kLoseDelayMs,
                       [this, b = board_, daily = daily_] { loseSequence(b, daily); });
  }
}

void GameShell::winSequence() {
  env_.sound.play(SoundEffect::win);
  board_->word(board_->moves() > 0 ? rushWord(env_.look) : "Level complete!", true);
  // Outlives leaving the play screen, as the bonus after it does: the win is recorded and its
  // card shown even when the player has gone back to the map meanwhile. Only the shell's end
  // cancels them.
  timers_.setTimeout(kBonusStepMs, [this, b = board_, level = level_, daily = daily_] {
    b->bonus([this, b, level, daily] { finishWin(b, level, daily); });
  });
}

void GameShell::finishWin(const BoardRef& board, int level, bool daily) {
  WinResult win;
  win.level = level;
  win.daily = daily;
  win.stars = board->stars();
  win.score = board->score();
  const std::vector<std::string> awards =
      recordResult(record_, win, env_.today(), boosters(), env_.points);
  writeRecord();
  env_.sound.stopMusic();
  ui::Element card = winCardFor(*this, env_, win, awards);
  if (env_.decorateResults) env_.decorateResults(card);
  showCard(std::move(card));
  for (int i = 0; i < win.stars; ++i) {
    timers_.setTimeout(kFirstStarMs + kStarStepMs * i,
                       [&sound = env_.sound, i] { sound.play(SoundEffect::star, i); });
  }
}

void GameShell::loseSequence(const BoardRef& board, bool daily) {
  env_.sound.play(SoundEffect::lose);
  env_.sound.stopMusic();
  ui::Element card = loseCardFor(*this, env_, board->goals(), daily);
  if (env_.decorateResults) env_.decorateResults(card);
  showCard(std::move(card));
}

// ---------------------------------------------------------------------------------------
// Cards and the record
// ---------------------------------------------------------------------------------------

void GameShell::showCard(ui::Element card) {
  hud_.dropKeyFocus();  // the keys are the card's now
  cards_.setRoot(std::move(card));
  cards_.setVisible(true);
  cards_.setOrder(stacking::kCardsShown);
  env_.requestFrame();
}

void GameShell::hideCard() {
  cards_.clear();
  cards_.setVisible(false);
  cards_.setOrder(stacking::kCards);
  env_.requestFrame();
}

bool GameShell::cardOpen() const {
  return cards_.visible() && cards_.root() != nullptr;
}

void GameShell::showSettings() {
  showCard(settingsCardFor(*this, env_));
}

void GameShell::writeRecord() {
  static_cast<void>(env_.store.set(saveKey(env_.look), record_.serialize()));
}

}  // namespace pellora::game
