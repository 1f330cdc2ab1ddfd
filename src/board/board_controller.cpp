/*
 * Runs the board as a small state machine: a tap selects a tube, a second one pours, and the pour
 * is applied to the session at once while the picture catches up. During that animation a copy of
 * the old tubes is drawn, with units moved over step by step, and taps and boosters are refused.
 * Advancing time ends the pour, which marks a completed tube, throws sparks and tells the host
 * last. Painting only reads this state. Tubes need a layout before they have places to be drawn or
 * hit.
 */
#include "board/board_controller.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "board/board_painter.h"
#include "board/tube_painter.h"
#include "config/digit_grouping.h"

namespace pellora {
namespace {

// The defaults of whatever the shell left out.
BoardServices withDefaults(BoardServices services) {
  if (!services.setTimeout)
    services.setTimeout = [](int, std::function<void()> fn) {
      if (fn) fn();
    };
  if (!services.random)
    services.random = [engine = std::mt19937{std::random_device{}()}]() mutable {
      return std::uniform_real_distribution<double>(0, 1)(engine);
    };
  if (!services.thousandsSeparator) services.thousandsSeparator = localeThousandsSeparator;
  return services;
}

}  // namespace

BoardController::BoardController(Level level, BoardHost host, bool balls, BoardServices services,
                                 gfx::TextEngine* text)
    : session_(std::move(level)),
      host_(std::move(host)),
      services_(withDefaults(std::move(services))),
      balls_(balls),
      painter_(std::make_unique<BoardPainter>(text)) {
  // Pictures are fetched once, here, one per palette colour and in palette order, so index k
  // serves both lists.
  if (balls_ && host_.art) {
    imgs_.reserve(host_.colors.size());
    for (std::size_t k = 0; k < host_.colors.size(); ++k)
      imgs_.push_back(host_.art("./art/t" + std::to_string(k) + ".webp"));
  }
}

BoardController::~BoardController() = default;

void BoardController::layout(double W, double H, double top, double bottom) {
  // Sizes come from the window; anything but a finite size counts as none.
  const auto size = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
  // Kept so that the extra-tube booster can lay the board out again without asking the window.
  size_ = {size(W), size(H), size(top), size(bottom)};
  places_ = placeTubes(static_cast<int>(session_.tubes().size()), balls_, size_);
}

int BoardController::sel() const {
  return sel_ >= 0 && sel_ < static_cast<int>(session_.tubes().size()) ? sel_ : -1;
}

const TubeState& BoardController::shownTubes() const {
  // The session already holds the result of a running pour; showing it now would fill the target
  // before the stream reaches it.
  return anim_ ? anim_->before : session_.tubes();
}

gfx::Color BoardController::paletteColor(Colour c) const {
  return c < host_.colors.size() ? host_.colors[c] : gfx::Color::white();
}

void BoardController::playSound(SoundEffect effect, double level) const {
  if (host_.sound) host_.sound(effect, level);
}

void BoardController::notifyChanged() const {
  if (host_.changed) host_.changed();
}

// ---- Taps ----

void BoardController::pointer(PointerPhase phase, double x, double y) {
  if (phase != PointerPhase::down || anim_ || session_.won() || session_.moves() <= 0) return;
  tap({x, y});
}

void BoardController::tap(gfx::Point p) {
  tapAt(hitTube(places_, static_cast<int>(session_.tubes().size()), p));
}

// With nothing selected, a filled tube becomes the source. With a source, the same tube lets go of
// it, a legal target starts a pour, and a refused target shakes and, unless empty, becomes the new
// source.
void BoardController::tapAt(int hit) {
  const TubeState& tubes = session_.tubes();
  if (hit < 0) {
    sel_ = -1;
    return;
  }
  const int source = sel();
  if (source < 0) {
    if (!tubes[hit].empty()) {
      sel_ = hit;
      playSound(SoundEffect::swap);
    }
    return;
  }
  sel_ = -1;
  if (hit == source) return;
  if (!canPour(tubes, source, hit)) {
    shake_ = Shake{hit, 0};
    playSound(SoundEffect::nope);
    if (!tubes[hit].empty()) sel_ = hit;
    return;
  }
  // A copy, not a reference: pour() changes the session's tubes, and both the animation and the
  // colour need them as they were.
  TubeState before = tubes;
  const Colour colour = before[source].top();
  const int moved = session_.pour(source, hit);
  anim_ = PourAnim{source, hit, moved, colour, 0, std::move(before)};
  playSound(SoundEffect::pop, 2);
}

// ---- What a frame shows ----

std::vector<TubeDraw> BoardController::tubeDraws() const {
  const TubeState& tubes = shownTubes();
  // Tubes and places can differ in number until the next layout; only tubes that have a place are
  // drawn.
  const int count = static_cast<int>(std::min(tubes.size(), places_.pos.size()));
  const double tw = places_.tw;
  const double th = places_.th;
  const double p = anim_ ? pourProgress(anim_->t) : 0;
  const int moved = anim_ ? unitsMoved(p, anim_->n) : 0;
  std::vector<TubeDraw> draws;
  draws.reserve(count);
  for (int k = 0; k < count; ++k) {
    TubeDraw d{k, places_.pos[k], 0, tubes[k], done_.contains(k), std::nullopt, 0, true};
    if (k == sel() && !anim_) d.at.y -= 0.7 * tw;
    if (shake_ && shake_->i == k) {
      // A sine whose 5 pixel reach fades evenly to zero at 0.3 s: halfway, at 0.15 s, it is down
      // to 2.5 pixels.
      d.at.x += std::sin(50 * shake_->t) * 5 * (1 - shake_->t / kShakeSeconds);
      d.still = false;
    }
    if (anim_ && k == anim_->a && anim_->b < count) {
      const gfx::Point target = places_.pos[anim_->b];
      const SourcePose pose = sourcePose(p, d.at, target, tw, th);
      d.at = pose.at;
      d.angle = pose.angle;
      d.still = false;
      // The source loses as many units as the target gains below, both worked out from the copy on
      // every call, so drawing twice moves nothing twice.
      for (int i = 0; i < moved && !d.units.empty(); ++i)
        d.units.pop();
      if (streamShows(p)) {
        d.stream = streamLine(pose, target, tw, th);
        d.streamColor = anim_->color;
      }
    } else if (anim_ && k == anim_->b) {
      for (int i = 0; i < moved && !d.units.full(); ++i)
        d.units.push(anim_->color);
    }
    draws.push_back(std::move(d));
  }
  return draws;
}

// ---- The frame: advancing, then painting ----

void BoardController::advance(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;  // time never runs backwards or away
  // The pour goes first, so sparks and words born at its end are already aged by this same dt
  // below.
  advancePour(dt);
  if (shake_) {
    shake_->t += dt;
    // Dropped past its time, since the fading factor in tubeDraws would turn negative.
    if (shake_->t > kShakeSeconds) shake_.reset();
  }
  for (Spark& spark : sparks_)
    pellora::advance(spark, dt);  // the spark's own step (effects.h)
  dropSpent(sparks_);
  for (FloatingWord& w : words_)
    w.t += dt;
  dropSpent(words_);
}

void BoardController::paint(gfx::Canvas& canvas) const {
  const gfx::Picture scene = host_.scene ? host_.scene() : gfx::Picture{};
  painter_->paintBackground(canvas, size_.W, size_.H, host_.bg, scene);

  if (host_.plate) BoardPainter::paintPlate(canvas, places_, *host_.plate);
  TubeLook look{places_.tw, places_.th, host_.colors, balls_, imgs_, host_.marks};
  look.golden = host_.sparkle.value_or(kGoldOutline);
  // Built once and shared, so the tubes and the keyboard's ring agree on every position.
  const std::vector<TubeDraw> draws = tubeDraws();
  painter_->paintTubes(canvas, look, draws);
  paintKeys(canvas, draws);

  for (const Spark& spark : sparks_)
    BoardPainter::paintSpark(canvas, spark);
  canvas.setGlobalAlpha(1);

  for (const FloatingWord& w : words_)
    painter_->paintWord(canvas, w, size_.W, size_.H);
  canvas.setGlobalAlpha(1);
}

void BoardController::advancePour(double dt) {
  if (!anim_) return;
  anim_->t += dt;
  if (anim_->t >= kPourSeconds) endOfPour();
}

void BoardController::endOfPour() {
  // Read before the reset, which destroys the animation they belong to.
  const int target = anim_->b;
  const Colour colour = anim_->color;
  anim_.reset();
  const TubeState& tubes = session_.tubes();
  // A tube already marked gets no second burst or sound.
  if (target < static_cast<int>(tubes.size()) && isComplete(tubes[target]) &&
      !done_.contains(target)) {
    done_.insert(target);
    playSound(SoundEffect::make);
    if (target < static_cast<int>(places_.pos.size())) {
      const gfx::Point rest = places_.pos[target];
      throwBurst(sparks_, {rest.x, rest.y - places_.th},
                 host_.sparkle.value_or(paletteColor(colour)), services_.random);
    }
  }
  // The hint is for a game still open: not won, moves left, yet no pour to make.
  if (!session_.won() && session_.moves() > 0 && session_.stuck())
    word(std::string(kStuckWord), false);
  // Comes last, so a host that reads the board here finds it no longer busy and its gold marks up
  // to date.
  notifyChanged();
}

// ---- Boosters, bonus, words ----

bool BoardController::boost(std::string_view id) {
  if (anim_) return false;
  if (id == "undo") {
    if (!session_.undo()) return false;
    session_.giveMoveBack();
    // Rebuilt from the tubes, as an undo may break up a completed one; no sparks are thrown for
    // those that stay complete.
    done_.clear();
    const TubeState& tubes = session_.tubes();
    for (int k = 0; k < static_cast<int>(tubes.size()); ++k)
      if (isComplete(tubes[k])) done_.insert(k);
    playSound(SoundEffect::swap);
    notifyChanged();
    return true;
  }
  if (id == "tube") {
    if (session_.tubes().size() >= kMostTubes) return false;
    session_.addTube();
    // The new tube has no place until all are placed again in the remembered size.
    layout(size_.W, size_.H, size_.top, size_.bottom);
    playSound(SoundEffect::make);
    return true;
  }
  return false;
}

void BoardController::bonus(std::function<void()> callback) {
  std::string text = "+";
  // Widened before multiplying, so a large count can't overflow int; 12 moves give "+1,200" with a
  // comma as separator.
  text +=
      groupDigits(static_cast<long long>(session_.moves()) * 100, services_.thousandsSeparator());
  word(std::move(text), true);
  // The timer holds only the callback, so it may fire after the board is gone.
  services_.setTimeout(kBonusDelayMs, [cb = std::move(callback)] {
    if (cb) cb();
  });
}

void BoardController::word(std::string text, bool big) {
  words_.push_back({std::move(text), 0, big});
}

}  // namespace pellora
