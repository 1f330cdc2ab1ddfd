// SplashLayer: the start-up screen. A column centred on the page background: the maker's
// logo, and 18 px below it "a brenvo game" followed by "by norbeck". It covers the window
// until it starts to fade, fades to nothing over 0.45 s, and is then taken away.
#pragma once

#include <string_view>
#include <utility>

#include "app/layers/layer.h"
#include "app/splash/splash_line.h"
#include "assets/asset_store.h"
#include "gfx/picture.h"
#include "platform/time/clock.h"

namespace pellora::app {

// The logo, drawn when the game is built at the widths it is shown at: 340 px (its widest at
// pixel ratio 1) and twice that; the line (see splash_line.h) at pixel ratios 1 and 2.
inline constexpr std::string_view kLogoPath = "/brenvo-logo.webp";
inline constexpr std::string_view kLogoPath2x = "/brenvo-logo@2x.webp";
inline constexpr std::string_view kSplashLinePath = "/splash-line.webp";
inline constexpr std::string_view kSplashLinePath2x = "/splash-line@2x.webp";
inline constexpr double kSplashTextGap = 18;  // from the logo's bottom to the text's top
inline constexpr double kLogoShare = 0.62;    // of the window's width
inline constexpr double kLogoMaxWidth = 340;

// Everything the splash draws, decoded. Any of them may be empty (a missing or broken file):
// without its first picture the logo or the line is left out, without its second the first
// serves at every scale. Copies share the pixels.
struct SplashPictures {
  gfx::Picture logo, logo2x;
  gfx::Picture line, line2x;
};
// Which of them to decode: the doubles are needed only where a logical pixel takes more than
// one device pixel, so a window at pixel ratio 1 can show the splash before they are ready.
enum class SplashSizes { Both, Natural, Doubles };
// Decodes them from the store (the others are left empty); no text engine needed, so it can
// run before the fonts are ready and on any thread.
[[nodiscard]] SplashPictures loadSplashPictures(const AssetStore& assets,
                                                SplashSizes sizes = SplashSizes::Both);
// `doubles`' doubles added to `pictures`.
void addDoubles(SplashPictures& pictures, const SplashPictures& doubles);

// Where the splash puts its logo and its line in a window of a given size.
struct SplashPlacement {
  gfx::Rect logo;   // empty when there is no logo to draw
  gfx::Point text;  // the line's top centre
};
// `logoAspect` is height / width of the logo (0 when it is missing); `textHeight` the line's.
[[nodiscard]] SplashPlacement placeSplash(gfx::Size window, double logoAspect, double textHeight);

class SplashLayer final : public Layer {
 public:
  SplashLayer(const Clock& clock, SplashPictures pictures)
      : clock_(clock), pictures_(std::move(pictures)) {}

  void startFading();  // from now on it fades out and stops taking input
  void takeAway();     // gone for good
  [[nodiscard]] bool fading() const { return fadeStart_ >= 0; }
  [[nodiscard]] bool gone() const { return gone_; }
  // The opacity by the clock now; the splash paints with the one its last tick took.
  [[nodiscard]] double opacity() const;

  [[nodiscard]] int order() const override { return stacking::kSplash; }
  [[nodiscard]] bool visible() const override { return !gone_ && shown_ > 0; }
  [[nodiscard]] bool takesInput() const override { return !gone_ && !fading(); }
  [[nodiscard]] bool hitTest(gfx::Point) const override { return true; }  // covers everything
  bool input(const InputEvent&) override { return true; }
  void tick(double) override { shown_ = opacity(); }
  void draw(gfx::Canvas& canvas, gfx::Size window) override;
  [[nodiscard]] bool wantsFrame() const override { return fading() && visible(); }
  // Until it starts fading it is drawn fully opaque over the page background.
  [[nodiscard]] bool coversWindow() const override { return !gone_ && !fading(); }

 private:
  const Clock& clock_;
  SplashPictures pictures_;
  Millis fadeStart_ = -1;
  bool gone_ = false;
  double shown_ = 1;  // the opacity it paints with, taken at the last tick
};

// Paints `splash` alone over the whole of `canvas`, a window of `window` logical pixels at
// pixel ratio `ratio`: the window's first frame, shown before the game is set up behind it.
// The boot's first frame paints the same pixels, so nothing moves when it takes over.
void paintSplashAlone(gfx::Canvas& canvas, SplashLayer& splash, gfx::Size window, double ratio);

}  // namespace pellora::app
