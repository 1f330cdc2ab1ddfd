// BoardPainter: the board's drawing, layer by layer, in the order a frame paints them:
// background gradient and backdrop, tubes (with the stream of a pour), sparks, words.
//
// The background and backdrop do not change between resizes, so they are painted once into a
// picture at the surface's own resolution and copied in every frame; the result is the same as
// painting them afresh.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "board/effects.h"
#include "board/pour_timeline.h"
#include "board/tube_layout.h"
#include "board/tube_painter.h"
#include "board/tube_sprites.h"
#include "core/tube.h"
#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/picture.h"

namespace pellora {

namespace gfx {
class TextEngine;
}

inline constexpr gfx::Color kWordFill = gfx::Color::rgb(0xff, 0xe4, 0x8a);
inline constexpr gfx::Color kWordOutline = gfx::Color::rgb(40, 10, 60, 0.75);

// One tube as a frame draws it: where, how turned, with which units; and the stream poured
// from it, drawn just before it.
struct TubeDraw {
  int k = 0;
  gfx::Point at;  // bottom centre
  double angle = 0;
  Tube units;
  bool golden = false;
  std::optional<StreamLine> stream;
  Colour streamColor = 0;
  bool still = true;  // neither shaking nor pouring: it may come from a sprite
};

// Where the backdrop goes: S by S, S the larger of W and 0.62 H, its top 0.3 H - 0.6 S.
[[nodiscard]] gfx::Rect backdropPlace(double W, double H);

class BoardPainter {
 public:
  // `text` draws the words and must outlive the painter; none: words are not drawn.
  explicit BoardPainter(gfx::TextEngine* text) : text_(text) {}

  // Fills W by H with the vertical gradient bg[0] to bg[1], then the backdrop when loaded.
  void paintBackground(gfx::Canvas& canvas, double W, double H, std::array<gfx::Color, 2> bg,
                       const gfx::Picture& scene);
  // The same, painted without the cache.
  static void paintBackgroundAfresh(gfx::Canvas& canvas, double W, double H,
                                    std::array<gfx::Color, 2> bg, const gfx::Picture& scene);
  // The tubes in order, each after its stream; still, unturned tubes come from sprites.
  void paintTubes(gfx::Canvas& canvas, const TubeLook& look, std::span<const TubeDraw> tubes);
  // A pour's stream: a straight line in the poured colour.
  static void paintStream(gfx::Canvas& canvas, const StreamLine& line, gfx::Color colour);
  // A 6 by 6 square centred on the spark, at its opacity.
  static void paintSpark(gfx::Canvas& canvas, const Spark& spark);
  // The plate of an equipped board look behind the tubes at rest: the colour at 75 % in a
  // rounded box around them, with a soft glow and a lighter edge.
  static void paintPlate(gfx::Canvas& canvas, const TubeLayout& places, gfx::Color colour);
  // A tube's key: the digit on a small dark disc centred at `centre`.
  void paintKeyHint(gfx::Canvas& canvas, std::string_view digit, gfx::Point centre);
  // The word centred on W / 2 at its height, outlined then filled, at its opacity.
  void paintWord(gfx::Canvas& canvas, const FloatingWord& word, double W, double H);

 private:
  struct SceneKey {
    int pixelWidth = 0, pixelHeight = 0;
    gfx::Transform transform;
    double W = 0, H = 0;
    std::array<gfx::Color, 2> bg{};
    cairo_surface_t* scene = nullptr;  // identity of the backdrop picture (kept in cachedScene_)
    bool operator==(const SceneKey&) const = default;
  };

  // Copies the cached background into the surface rectangle `from` to `to` (surface pixels).
  void copyBackground(gfx::Canvas& canvas, gfx::Point from, gfx::Point to) const;

  gfx::TextEngine* text_ = nullptr;
  TubeSprites sprites_;
  SceneKey cachedKey_;
  gfx::Picture cached_;       // the background at the surface's resolution, for cachedKey_
  gfx::Picture cachedScene_;  // held, so no other picture can come to have its identity
};

}  // namespace pellora
