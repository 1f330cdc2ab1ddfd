/*
 * Keeps the short list of toasts on its layer and builds the full-window notice. show adds an
 * entry and starts its timer, the timer calls removeId, and both then rebuild the layer's whole
 * tree from shown_. The layer and the timer queue are held by reference and must outlive the
 * Toasts object.
 */
#include "meta/hub/toasts.h"

#include <numbers>
#include <utility>

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// Motion takes seconds, so 2600 ms becomes 2.6. The fade ends at 3.0 s and the timer removes the
// toast at 3.1 s, when it is already invisible.
constexpr double kToastFade = static_cast<double>(kToastFadeMs) / 1000.0;
constexpr Motion kToastLeaves =
    Motion::leave(Pose{0, 1, 0, 0, -8}, kToastFade, 0.4, Easing::ease());
constexpr Color kSpinnerTrack = "#ffffff26"_rgb;
constexpr Color kSpinnerHead = "#ffd166"_rgb;

// Paints a still picture; the turning comes from the spin motion set in noticeElement. In the 36
// px box the radius is 16, so the 4 px stroke runs from 14 to 18 and just touches the edge without
// being cut.
void spinner(gfx::Canvas& canvas, Rect box) {
  const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  const double r = box.width / 2 - 2;  // the ring's middle: 36 px across, 4 px thick
  gfx::StrokeStyle ring{4};
  canvas.beginPath();
  canvas.arc(cx, cy, r, 0, 2 * std::numbers::pi);
  canvas.stroke(gfx::Paint(kSpinnerTrack), ring);
  canvas.beginPath();
  // The bright part is a quarter of the ring, from -135 to -45 degrees, centred on the top.
  canvas.arc(cx, cy, r, -3 * std::numbers::pi / 4, -std::numbers::pi / 4);
  canvas.stroke(gfx::Paint(kSpinnerHead), ring);
}

}  // namespace

Element toastElement(std::string text) {
  return stack(ui::text(std::move(text)).textAlign(TextAlign::Center))
      .padding(10, 14)
      .radius(14)
      .background("#0e1222f0"_rgb)
      .border(1.5, "#ffffff33"_rgb)
      .shadow(Shadow::drop(0, 8, 20, "#00000059"_rgb))
      .color(Color::white())
      .fontSize(14)
      .semibold()
      .alignSelf(Align::Stretch)
      .tag("toast");
}

Element noticeElement(std::string text) {
  return stack(column(Element().size(36, 36).paint(spinner).motion(Motion::spin(1)).name("spinner"),
                      ui::text(std::move(text)).bold().fontSize(20).textAlign(TextAlign::Center),
                      ui::text("This takes a few seconds. Your progress is safe.")
                          .fontSize(14)
                          .color("#aab4d8"_rgb)
                          .textAlign(TextAlign::Center))
                   .gap(14)
                   .align(Align::Center)
                   .padding(24))
      .background("#050812d9"_rgb)
      .color("#eef2ff"_rgb)
      .blockInput()
      .name("notice");
}

Toasts::Toasts(Layer& layer, TimerQueue& timers) : layer_(layer), timers_(timers) {
  layer_.setInputEnabled(false);
}

Toasts::~Toasts() {
  // The pending callbacks hold `this`, so they must not fire after the object is gone.
  for (const Entry& e : shown_)
    timers_.cancel(e.timer);
}

void Toasts::show(std::string text) {
  // Makes room before adding, so the limit holds after the push. The dropped toast's timer goes
  // with it.
  while (static_cast<int>(shown_.size()) >= kMostToasts) {
    timers_.cancel(shown_.front().timer);
    shown_.erase(shown_.begin());
  }
  // The timer finds its toast by id, not by position, because positions shift when an older toast
  // leaves.
  const std::uint64_t id = next_++;
  const TimerId timer = timers_.setTimeout(kToastGoneMs, [this, id] { removeId(id); });
  shown_.push_back({id, std::move(text), timer});
  rebuild();
}

std::vector<std::string> Toasts::texts() const {
  std::vector<std::string> out;
  for (const Entry& e : shown_)
    out.push_back(e.text);
  return out;
}

void Toasts::removeId(std::uint64_t id) {
  std::erase_if(shown_, [id](const Entry& e) { return e.id == id; });
  rebuild();
}

void Toasts::rebuild() {
  if (shown_.empty()) {
    layer_.clear();
    return;
  }
  Element column = ui::column().gap(8).align(Align::Center).name("toasts");
  // The key comes from the id, so a toast keeps the same key through rebuilds even when it moves
  // up.
  for (const Entry& e : shown_)
    column.add(toastElement(e.text).key("toast-" + std::to_string(e.id)).motion(kToastLeaves));
  // Centred at the top: 12 px down, as wide as 92 % of the window but never past 460 px.
  layer_.setRoot(ui::column(std::move(column).width(vw(0.92)).maxWidth(460))
                     .align(Align::Center)
                     .padding(Insets{12, 0, 0, 0})
                     .name("toast-area"));
}

}  // namespace pellora::meta
