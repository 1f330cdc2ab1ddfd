#include "app/boot/boot.h"

#include <algorithm>
#include <set>

#include "app/frame/frame_math.h"
#include "app/layers/damage.h"
#include "app/layers/drawing_surface.h"
#include "app/layers/layer_stack.h"
#include "app/splash/splash_layer.h"
#include "config/game_config.h"
#include "config/product.h"
#include "gfx/damage.h"
#include "gfx/pixels.h"
#include "platform/net/http_client.h"

namespace pellora::app {

// Everything of one run of the boot. The parts are declared last so that they are dropped
// first, while the layers, timers and pictures they may point at still exist.
struct Boot::Run {
  Run(Boot& boot, const Look& chosen)
      : timers(boot.env_.clock),
        pictures(boot.env_.assets),
        look(chosen),
        boardLook(defaultBoardLook(chosen)),
        splash(boot.env_.clock, boot.env_.splashPictures ? *boot.env_.splashPictures
                                                         : loadSplashPictures(boot.env_.assets)),
        context{boot.env_.store, boot.env_.clock, timers, boot.env_.assets, pictures,
                boot.env_.text,  layers,          state,  chosen,           boot,
                nullptr,         &boardLook} {}

  TimerQueue timers;
  FrameState state;
  gfx::PictureCache pictures;
  LayerStack layers;
  const Look& look;
  BoardLook boardLook;
  SplashLayer splash;
  std::vector<std::string> picturesToLoad;  // in the order asked for
  bool resizeAttached = false;
  bool inputAttached = false;
  bool animating = false;  // the map or the board asked for the next frame
  // Whether anything still wanted frames once the last one was shown; when nothing did, the
  // loop slept and the next frame starts its animations from rest.
  bool wantedMore = true;
  gfx::Damage damage = gfx::Damage::everything();  // of the last frame
  // With a layer over a still scene shown at the last frame: that layer, and the frame's
  // damage split at it (beneath it, its own boxes, above it).
  Layer* overlay = nullptr;
  LayerStack::SplitDamage split;
  // What lies beneath the overlay, kept while it is shown: the map or the board and the
  // layers under it, at the window's pixel size.
  std::unique_ptr<gfx::Canvas> scene;
  int framesDrawn = 0;
  BootContext context;

  std::unique_ptr<SoundPort> sound;
  std::unique_ptr<HubPort> hub;
  std::unique_ptr<GameShellPort> shell;
  std::unique_ptr<UsagePingPort> ping;
};

namespace {

template <typename Port, typename Standin, typename Maker, typename... Args>
std::unique_ptr<Port> make(const Maker& maker, Args&... args) {
  std::unique_ptr<Port> made = maker ? maker(args...) : nullptr;
  return made ? std::move(made) : std::make_unique<Standin>();
}

// The look's backdrop and every map prop of any world, each once, in the order named.
std::vector<std::string> pictureList(const Look& look) {
  std::vector<std::string> paths = {"art/" + std::string(look.id) + "/scene.webp"};
  std::set<std::string_view> seen;
  for (const World& world : gameConfig().worlds) {
    for (std::string_view prop : world.props) {
      if (seen.insert(prop).second) paths.push_back("art/map/" + std::string(prop) + ".webp");
    }
  }
  return paths;
}

constexpr std::array<std::string_view, 4> kButtonSkins = {"ui-round", "btn-yellow", "btn-green",
                                                          "btn-blue"};

}  // namespace

Boot::Boot(BootEnv env, BootParts parts) : env_(env), parts_(std::move(parts)) {}

Boot::~Boot() = default;

void Boot::start() {
  reloadPending_ = false;
  frameRequested_ = false;
  frameWoken_ = false;
  run_.reset();  // the old game goes entirely before the new one starts
  ++runs_;

  // 1. The sound engine, silent until unlocked by input (see handle).
  auto sound = make<SoundPort, SilentSound>(parts_.sound);
  // 2. The hub object, idle until started.
  auto hub = make<HubPort, IdleHub>(parts_.hub);
  // 3. The current look.
  const Look& look = resolveLook(env_.store.get(kVariantKey));
  run_ = std::make_unique<Run>(*this, look);
  Run& run = *run_;
  run.state.lastFrame = env_.clock.now();
  run.sound = std::move(sound);
  run.hub = std::move(hub);
  run.context.hub = run.hub.get();
  run.layers.add(run.splash);  // shown from the very first moment
  run.shell = make<GameShellPort, EmptyGameShell>(parts_.shell, run.context);
  if (Layer* hud = run.shell->hudLayer()) run.layers.add(*hud);
  if (Layer* cards = run.shell->cardLayer()) run.layers.add(*cards);

  // 4. Game shell set-up.
  run.shell->loadSaveRecord();
  run.picturesToLoad = pictureList(look);
  for (std::string_view skin : kButtonSkins) {
    run.picturesToLoad.push_back("art/" + std::string(skin) + ".webp");
  }
  const GameShellPort::SoundSwitches switches = run.shell->soundSwitches();
  run.sound->setSwitches(switches.effects, switches.music);
  run.resizeAttached = true;
  run.shell->attachInput();
  run.inputAttached = true;
  Run* self = &run;
  run.hub->start(makeHubStartRecord(
                     look, run.boardLook, [self] { return self->state.mode == Mode::map; },
                     [self] { self->shell->buildMapHud(); }),
                 run.context);
  resizeHandler();
  run.shell->centreMap();
  run.shell->buildMapHud();
  requestFrame();
  run.timers.setTimeout(kDailyCheckMs, [self] {
    if (self->state.mode == Mode::map) self->hub->autoDaily();
  });
  run.state.debug = debugSwitch(env_.store.get(kDebugKey));
  const SplashTiming splash = splashTiming(run.state.debug);
  run.timers.setTimeout(splash.fadeAt, [this, self] {
    self->splash.startFading();
    requestFrame();
  });
  run.timers.setTimeout(splash.goneAt, [this, self] {
    self->splash.takeAway();
    self->layers.remove(self->splash);
    requestFrame();
  });

  // 5. The daily usage ping decides by itself whether to send anything.
  run.ping = make<UsagePingPort, NoUsagePing>(parts_.ping, run.context);
  run.ping->run(product::kGameId);
}

void Boot::resizeHandler() {
  Run& run = *run_;
  run.state.width = env_.viewport.width();
  run.state.height = env_.viewport.height();
  run.state.ratio = cappedRatio(env_.viewport.pixelRatio());
  run.shell->resize(run.state.width, run.state.height);
  run.layers.resize({run.state.width, run.state.height});
  requestFrame();
}

void Boot::handle(const InputEvent& event) {
  if (!run_) return;
  Run& run = *run_;
  if (unlocksSound(event)) run.sound->unlock();
  if (std::holds_alternative<Resized>(event)) {
    if (run.resizeAttached) resizeHandler();
  } else if (const auto* shown = std::get_if<Visibility>(&event)) {
    visible_ = shown->visible;  // no frames while hidden; the next one comes on showing
    run.hub->visibilityChanged(shown->visible);
    if (shown->visible) requestFrame();
  } else if (std::holds_alternative<Exposed>(event)) {
    requestFrame();
  } else if (!std::holds_alternative<CloseRequested>(event) && run.inputAttached) {
    if (!run.layers.dispatch(event)) run.shell->surfaceInput(event);
  }
  reloadIfAsked();
}

void Boot::runTimers() {
  if (!run_) return;
  if (env_.network != nullptr) env_.network->deliver();
  run_->timers.runDue();
  reloadIfAsked();
}

void Boot::reloadIfAsked() {
  if (reloadPending_) start();
}

std::optional<Millis> Boot::nextFrameAt() const {
  if (!run_ || !visible_) return std::nullopt;
  const bool wanted =
      frameRequested_ || frameWoken_ || run_->animating || run_->layers.wantsFrame();
  if (!wanted) return std::nullopt;
  // The first frame goes out at once; later ones keep to the frame period.
  if (run_->framesDrawn == 0) return env_.clock.now();
  return run_->state.lastFrame + kFramePeriodMs;
}

bool Boot::frameDue() const {
  const std::optional<Millis> at = nextFrameAt();
  return at && env_.clock.now() >= *at;
}

std::optional<Millis> Boot::nextWake() const {
  if (!run_) return std::nullopt;
  std::optional<Millis> wake = run_->timers.nextDue();
  if (const std::optional<Millis> frameAt = nextFrameAt()) {
    wake = wake ? std::min(*wake, *frameAt) : *frameAt;
  }
  return wake;
}

void Boot::frame() {
  if (!run_) return;
  Run& run = *run_;
  const bool asked = frameRequested_ || run.framesDrawn == 0;
  frameRequested_ = false;
  frameWoken_ = false;
  const Millis now = env_.clock.now();
  // The first frame measures from set-up; one after the loop slept takes a single step.
  const double dt = frameStep(run.state.lastFrame, now, run.framesDrawn > 0 && !run.wantedMore);
  run.state.lastFrame = now;
  // Everything advances, the map or the board, then the layers over them, and tells where its
  // picture changed; compose paints there.
  Advanced surface;
  if (run.state.mode == Mode::map) {
    surface = run.shell->advanceMap(dt);
  } else if (run.state.board != nullptr) {
    surface = run.state.board->advance(dt);
  }
  run.layers.tick(dt);
  run.overlay = fullRepaint_ ? nullptr : run.layers.overlay();
  gfx::Damage damage;
  if (run.overlay != nullptr) {
    LayerStack::SplitDamage split = run.layers.takeDamage(*run.overlay);
    split.beneath.add(surface.damage);
    if (asked) split.beneath.addEverything();
    const bool changed = !split.beneath.none() || !split.boxes.empty() || !split.above.none();
    // A blurred backdrop (see below) repaints the whole window, and the kept scene too when
    // that changed.
    if (asked || (changed && run.layers.readsBeneath())) {
      if (!split.beneath.none()) split.beneath.addEverything();
      split.above.addEverything();
    }
    damage.add(split.beneath);
    damage.add(split.above);
    for (const gfx::Rect& box : split.boxes)
      damage.add(box);
    run.split = std::move(split);
  } else {
    damage = run.layers.takeDamage();
    damage.add(surface.damage);
    // A blurred backdrop reads what lies beneath all of its box, and that box is under the
    // layer's own old pixels outside the damage: any change at all repaints everything.
    if (asked || fullRepaint_ || (!damage.none() && run.layers.readsBeneath()))
      damage.addEverything();
  }
  run.damage = std::move(damage);
  run.animating = surface.moving;
  ++run.framesDrawn;
}

const gfx::Damage& Boot::damage() const {
  static const gfx::Damage kWhole = gfx::Damage::everything();
  return run_ ? run_->damage : kWhole;
}

namespace {

// Runs `paint` on `target` scaled from logical to device pixels by sx, sy, under a clip of
// `boxes`. Cairo directly: the clip, whole device pixels, must leave no path behind for the
// frame's drawing, and the canvas' clip keeps its path after clipping (as an HTML canvas' does).
template <typename Paint>
void underClip(gfx::Canvas& target, const std::vector<PixelBox>& boxes, double sx, double sy,
               Paint paint) {
  cairo_t* cr = target.native();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (const PixelBox& box : boxes)
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  target.resetTransform();
  target.scale(sx, sy);
  paint();
  target.resetTransform();
  cairo_restore(cr);
}

}  // namespace

void Boot::paintSurface(gfx::Canvas& target) {
  Run& run = *run_;
  const FrameState& state = run.state;
  gfx::CanvasSave saved(target);
  target.fillRect({0, 0, state.width, state.height}, kPageBackground);
  if (state.mode == Mode::map) {
    run.shell->paintMap(target);
  } else if (state.board != nullptr) {
    state.board->paint(target);
  }
}

std::vector<PixelBox> Boot::compose(gfx::Canvas& target, const gfx::Damage& damage) {
  if (!run_ || run_->state.width <= 0 || run_->state.height <= 0) return {};
  Run& run = *run_;
  const gfx::Size window{run.state.width, run.state.height};
  // The window's pixels at the frame's ratio, or any other size stretched to it.
  const auto [sx, sy] = deviceScale(window.width, window.height, run.state.ratio,
                                    {target.pixelWidth(), target.pixelHeight()});
  std::vector<PixelBox> pixels =
      deviceBoxes(damage, sx, sy, target.pixelWidth(), target.pixelHeight());
  if (pixels.empty()) return pixels;
  underClip(target, pixels, sx, sy, [&] {
    // While a layer (the splash) covers the window, nothing beneath it is painted, so the
    // first frame costs the splash alone.
    if (!run.layers.covered()) paintSurface(target);
    run.layers.draw(target, window);
  });
  return pixels;
}

std::vector<PixelBox> Boot::composeFrame(gfx::Canvas& target, bool fresh) {
  if (!run_ || run_->state.width <= 0 || run_->state.height <= 0) return {};
  Run& run = *run_;
  Layer* overlay = run.overlay;
  if (overlay == nullptr || overlay != run.layers.overlay()) {
    run.scene.reset();  // nothing falls: the frame is painted where it changed, as it stands
    return compose(target, fresh || overlay != nullptr ? gfx::Damage::everything() : run.damage);
  }
  const gfx::Size window{run.state.width, run.state.height};
  const int width = target.pixelWidth(), height = target.pixelHeight();
  const auto [sx, sy] = deviceScale(window.width, window.height, run.state.ratio, {width, height});
  const LayerStack::SplitDamage& split = run.split;
  // 1. The kept scene, brought up to date where it changed (all of it when new).
  const bool newScene =
      !run.scene || run.scene->pixelWidth() != width || run.scene->pixelHeight() != height;
  if (newScene) run.scene = std::make_unique<gfx::Canvas>(gfx::opaqueCanvas(width, height));
  std::vector<PixelBox> sceneBoxes =
      deviceBoxes(newScene ? gfx::Damage::everything() : split.beneath, sx, sy, width, height);
  if (!sceneBoxes.empty()) {
    underClip(*run.scene, sceneBoxes, sx, sy, [&] {
      paintSurface(*run.scene);
      run.layers.drawBeneath(*run.scene, window, *overlay);
    });
  }
  // 2. What the window shows anew: where the scene changed, the overlay's own boxes and where
  // the layers above it changed.
  std::vector<PixelBox> boxes;
  if (fresh || split.above.whole() || split.beneath.whole()) {
    boxes = deviceBoxes(gfx::Damage::everything(), sx, sy, width, height);
  } else {
    boxes = newScene ? deviceBoxes(split.beneath, sx, sy, width, height) : std::move(sceneBoxes);
    addDeviceBoxes(boxes, split.above.boxes(), sx, sy, width, height);
    addDeviceBoxes(boxes, split.boxes, sx, sy, width, height);
  }
  if (boxes.empty()) return boxes;
  // 3. Those boxes put back from the scene, then the overlay and the layers above it there.
  gfx::copyPixelBoxes(target, *run.scene, boxes);
  underClip(target, boxes, sx, sy, [&] { run.layers.drawFrom(target, window, *overlay); });
  return boxes;
}

void Boot::shown() {
  if (!run_) return;
  run_->wantedMore = frameRequested_ || run_->animating || run_->layers.wantsFrame();
}

bool Boot::loadOnePicture() {
  if (!run_ || run_->picturesToLoad.empty()) return false;
  const std::string path = run_->picturesToLoad.front();
  run_->picturesToLoad.erase(run_->picturesToLoad.begin());
  static_cast<void>(run_->pictures.get(path));
  if (!run_->picturesToLoad.empty()) return true;
  requestFrame();  // all in: the map may now draw what it had to leave out
  return false;
}

const FrameState& Boot::state() const {
  return run_->state;
}
BootContext& Boot::context() {
  return run_->context;
}
const SplashLayer& Boot::splash() const {
  return run_->splash;
}
const BoardLook& Boot::boardLook() const {
  return run_->boardLook;
}

}  // namespace pellora::app
