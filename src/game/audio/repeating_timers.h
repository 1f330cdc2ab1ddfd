// RepeatingTimers: the interface thread's repeating timers, as the music sequencer needs
// them. The game's timer queue serves them in the program; tests drive virtual time.
#pragma once

#include <cstdint>
#include <functional>

namespace pellora {

class RepeatingTimers {
 public:
  using Id = std::uint64_t;

  virtual ~RepeatingTimers() = default;
  // Calls `fn` every `ms` milliseconds on the interface thread, the first time `ms` from now.
  virtual Id every(int ms, std::function<void()> fn) = 0;
  virtual void cancel(Id id) = 0;  // no further calls; unknown ids are ignored
};

}  // namespace pellora
