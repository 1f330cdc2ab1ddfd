// WorldMap: the game's home screen, an endless path of level nodes winding up through the
// worlds. It keeps the scroll, takes the pointer and the wheel, opens level cards on taps and
// draws itself only when something moved or its pulse is due.
//
//   MapHost    what the game shell hands the map: progress, look, pictures, sound, cards
//   WorldMap   focusLevel, the pointer and wheel handlers, advance and paint
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "config/game_config.h"
#include "config/sound_effect.h"
#include "game/map/map_geometry.h"
#include "game/map/map_scroll.h"
#include "game/map/map_sprites.h"
#include "game/map/node_painter.h"
#include "game/progress/save_record.h"
#include "gfx/canvas.h"
#include "gfx/damage.h"
#include "gfx/picture.h"
#include "gfx/text.h"

namespace pellora::map {

struct MapHost {
  // The current look's progress (top level and stars); must be set.
  std::function<const SaveRecord&()> progress;
  int seed = 0;  // the look's seed: the world of levels 1 to 20
  std::span<const World> worlds = gameConfig().worlds;
  // The prop picture of a name ("art/map/{name}.webp"); empty while not loaded. Once loaded, a
  // name must keep giving the same picture (the map keeps copies). None: no props.
  std::function<gfx::Picture(std::string_view name)> prop;
  std::function<bool()> cardOpen;            // none: no card is ever open
  std::function<bool()> onMap;               // mode is "map"; none: always
  std::function<void()> unlock;              // the sound's unlock, at every press
  std::function<void(int level)> showStart;  // opens the level's card
  std::function<void(SoundEffect)> play;     // a sound effect (nope)
};

inline constexpr double kNodeShakeSeconds = 0.3;  // a locked node's shake, as a tube's
inline constexpr double kPulseSlack = 0.001;      // s: a pulse frame comes this much late

// How far a shaken node stands from its place `t` seconds into its shake: a quick wobble of
// 5 px that dies away.
[[nodiscard]] double nodeShakeDx(double t);

class WorldMap {
 public:
  explicit WorldMap(MapHost host);

  // The view's logical size; call on every resize.
  void setView(MapView view) { view_ = view; }
  [[nodiscard]] MapView view() const { return view_; }

  // Scrolls so that level n stands at 0.55 of the view's height, as far as the range allows.
  void focusLevel(int n);

  // Pointer down, in either mode. Unlocks the sound; then, unless a card is open, starts a drag
  // and stops any fling. True when the map took the press: the caller captures the pointer.
  bool pointerDown(double x, double y, double now);
  // Pointer move: follows an ongoing drag on the map. Pass moves only while the pointer is
  // pressed (captured): hovering must not scroll the map.
  void pointerMove(double x, double y);
  // Pointer up, in either mode: on the map it ends a drag as a fling, or as a tap that opens
  // the card of the unlocked level hit, or plays "nope" for a locked one and shakes its node.
  // During play it only ends the drag its press began, so the map is still when shown again.
  void pointerUp(double x, double y, double now);
  // Wheel on the map, `deltaY` in pixels: positive moves towards level 1.
  void wheel(double deltaY);

  // Advancing, once per frame while the map is shown: when the redraw rule says so (the map
  // moved, or the current node's pulse is due), moves on to `now` (clock seconds). True when
  // the picture changed: the caller paints it then, where `damage` says.
  bool advance(double now);
  // Where the last advance changed the picture: nothing when it returned false; only the
  // current node's box when nothing but its pulse moved; else everything.
  [[nodiscard]] const gfx::Damage& damage() const { return damage_; }
  // Moves the fling on by dt seconds and takes `now` as the time the next paint shows (the
  // current node's pulse, a shaken node's place), whatever the redraw rule says.
  void advanceBy(double dt, double now);
  // Painting: draws the whole map as the last advance left it. It changes nothing but pixels
  // and the sprites kept of pieces that never change, so it may run again at any time.
  void paint(gfx::Canvas& canvas, gfx::TextEngine& text) const;
  // Lets go of the pictures kept of the map's pieces while something else is shown; the next
  // paint makes them again.
  void dropSprites() { sprites_.clear(); }

  // Whether the map wants every frame at `now`: it flings, is dragged or a node shakes.
  [[nodiscard]] bool moving(double now) const;
  // While the map rests: the clock time at which the current node's pulse next shows another
  // step, no sooner than the redraw rule allows. None while that node is out of view, so a
  // map at rest with nothing to change needs no frame at all.
  [[nodiscard]] std::optional<double> nextPulseDraw() const;
  // The locked node shaken by the last tap on it, and how far it stands from its place.
  struct NodeShake {
    int level = 0;
    double since = 0;  // clock seconds when the tap came
  };
  [[nodiscard]] const std::optional<NodeShake>& shake() const { return shake_; }

  [[nodiscard]] const MapScroll& scroll() const { return scroll_; }
  [[nodiscard]] double offset() const { return scroll_.offset(); }

 private:
  [[nodiscard]] int top() const;
  [[nodiscard]] bool onMap() const { return !host_.onMap || host_.onMap(); }
  // Where the current node stands at the present offset; every pixel it may cover there, and
  // whether any is in view.
  [[nodiscard]] gfx::Point currentCentre() const;
  [[nodiscard]] gfx::Rect currentReach() const;
  // Every pixel it covers at the pulse's clock time t.
  [[nodiscard]] gfx::Rect currentReach(double t) const;
  [[nodiscard]] bool pulseInView() const;
  // The pulse step the last advance left for painting; the middle one while the node is out
  // of view.
  [[nodiscard]] PulseStep shownPulse() const;

  MapHost host_;
  MapView view_;
  MapScroll scroll_;
  std::optional<NodeShake> shake_;
  // What the last advance left for painting: its time and where a shaken node stands.
  struct ShownShake {
    int level = 0;
    double dx = 0;
  };
  double shownAt_ = 0;
  std::optional<ShownShake> shownShake_;
  // What the picture before the last advance rested on, to tell a pulse from a move.
  struct Shown {
    MapView view;
    double offset = 0;
    int top = 0;
    bool shaken = false;
    PulseStep pulse;  // the current node's pulse step
    // Both at rest in the same place: only the pulse can tell them apart.
    [[nodiscard]] bool samePlace(const Shown& o) const {
      return view == o.view && offset == o.offset && top == o.top && !shaken && !o.shaken;
    }
  };
  std::optional<Shown> shown_;
  gfx::Damage damage_;
  mutable SpriteCache sprites_;  // pictures of still pieces: a paint may add to them
};

}  // namespace pellora::map
