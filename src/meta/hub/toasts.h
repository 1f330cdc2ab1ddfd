// Toasts: short messages in a column at the top of the window, at most two at a time. A new
// toast pushes out the oldest while two stand; each fades out and rises 8 px over 0.4 s from
// 2600 ms after it appeared and is gone at 3100 ms.
#pragma once

#include <string>
#include <vector>

#include "platform/time/timer_queue.h"
#include "ui/layer.h"

namespace pellora::meta {

inline constexpr int kMostToasts = 2;
inline constexpr Millis kToastFadeMs = 2600;
inline constexpr Millis kToastGoneMs = 3100;

class Toasts {
 public:
  // Shows its toasts on `layer` (which never takes input) with timers of `timers`.
  Toasts(ui::Layer& layer, TimerQueue& timers);
  ~Toasts();
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  void show(std::string text);
  // The texts shown now, oldest first.
  [[nodiscard]] std::vector<std::string> texts() const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::string text;
    TimerId timer = 0;
  };
  void rebuild();
  void removeId(std::uint64_t id);

  ui::Layer& layer_;
  TimerQueue& timers_;
  std::vector<Entry> shown_;
  std::uint64_t next_ = 1;
};

// The one toast as drawn (#0e1222 at 94 %, 1.5 px light border, radius 14, white 14 px).
[[nodiscard]] ui::Element toastElement(std::string text);

// The full-window notice: a dark overlay over everything with a spinner, the text in bold and
// the line "This takes a few seconds. Your progress is safe.".
[[nodiscard]] ui::Element noticeElement(std::string text);

}  // namespace pellora::meta
